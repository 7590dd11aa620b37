#include "platform/printing/printbackend.h"

#include "platform/printing/systemprintbackend.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>

#include <memory>

namespace zv {

namespace {

PrintBackend* g_installed = nullptr;

} // namespace

QSizeF paperSizeTwips(int paperCode, int orientation)
{
    QPageSize::PageSizeId id = QPageSize::id(paperCode);
    if (id == QPageSize::Custom)
        id = QPageSize::A4;
    const QSizeF mm = QPageSize(id).size(QPageSize::Millimeter);
    QSizeF twips(mm.width() * 1440.0 / 25.4, mm.height() * 1440.0 / 25.4);
    if (orientation != 0)
        twips.transpose();
    return twips;
}

QString numberedPdfPath(const QString& path)
{
    if (!QFileInfo::exists(path))
        return path;
    const QFileInfo info(path);
    const QString stem = info.dir().filePath(info.completeBaseName());
    const QString suffix = info.suffix().isEmpty() ? QStringLiteral("pdf") : info.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = stem + QStringLiteral("-%1.").arg(n) + suffix;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

PrintBackend& printBackend()
{
    if (g_installed)
        return *g_installed;
    static std::unique_ptr<SystemPrintBackend> system = std::make_unique<SystemPrintBackend>();
    return *system;
}

void setPrintBackend(PrintBackend* backend)
{
    g_installed = backend;
}

} // namespace zv
