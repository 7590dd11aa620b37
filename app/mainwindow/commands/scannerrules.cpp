/*
 * Pure rules for saving a scan: the album-folder path of a typed name, the size of the preview
 * stamp, and whether the source must be chosen again. The three functions share only the stamp
 * constants and touch no widgets.
 */
#include "app/mainwindow/commands/scannerrules.h"

#include "control/base/pathhelpers.h"
#include "platform/fs/pathjoin.h"

#include <QFileInfo>

#include <cmath>

namespace zv {

namespace {

constexpr double kPlainPixels = 640.0 * 480.0;
constexpr double kStampWidth = 160.0;
constexpr double kStampHeight = 120.0;

} // namespace

QString scannedPicturePath(const QString& albumFolder, const QString& typedName)
{
    // The chooser keeps the folder fixed; a typed path still never leaves it.
    QString name = typedName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Backslashes become slashes first, so "a\b\scan1.bmp" is also cut to "scan1.bmp". With no
    // slash, lastIndexOf gives -1 and the whole name stays.
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    if (orvi::GetExtension(name).compare(QLatin1String("jpg"), Qt::CaseInsensitive) != 0) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        name = (dot < 0 ? name : name.left(dot)) + QStringLiteral(".jpg");
    }
    return childPath(albumFolder, name);
}

std::optional<QSize> scanStampSize(double width, double height)
{
    // Two negative sides make a positive product: -1000 x -1000 passes the pixel test and is
    // stopped only by the sign checks. 1600 x 800 has ratio 2, above 4/3, so the stamp is 160 x
    // 80.
    if (width * height <= kPlainPixels || width <= 0 || height <= 0)
        return std::nullopt;
    const double ratio = width / height;
    if (ratio > kStampWidth / kStampHeight)
        return QSize(int(kStampWidth), std::max(1, int(std::lround(kStampWidth / ratio))));
    return QSize(std::max(1, int(std::lround(ratio * kStampHeight))), int(kStampHeight));
}

bool scannerChoiceNeeded(const QString& currentSource, const QString& rememberedSource)
{
    return currentSource.isEmpty() || rememberedSource.isEmpty() || currentSource != rememberedSource;
}

} // namespace zv
