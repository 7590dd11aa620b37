#include "platform/wallpaper/gnomewallpaperservice.h"

#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace zv {

namespace {

const QString kSchema = QStringLiteral("org.gnome.desktop.background");
const QString kUriKey = QStringLiteral("picture-uri");
// GNOME 42 and later show this key while the dark style is on; older versions lack it.
const QString kDarkUriKey = QStringLiteral("picture-uri-dark");
constexpr int kTimeoutMs = 10000;

} // namespace

GnomeWallpaperService::GnomeWallpaperService(QString gsettingsProgram) : m_program(std::move(gsettingsProgram)) {}

QString GnomeWallpaperService::uriOf(const QString& path)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

bool GnomeWallpaperService::run(const QStringList& arguments, QByteArray* output) const
{
    QProcess process;
    process.setProgram(m_program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(kTimeoutMs))
        return false;
    if (!process.waitForFinished(kTimeoutMs)) {
        process.kill();
        process.waitForFinished(kTimeoutMs);
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

WallpaperResult GnomeWallpaperService::recordWallpaper(const QString& path)
{
    const QString uri = uriOf(path);
    if (!run({QStringLiteral("set"), kSchema, kUriKey, uri}))
        return WallpaperResult::Failed;
    // Missing on older GNOME: the light key alone is then the wallpaper.
    run({QStringLiteral("set"), kSchema, kDarkUriKey, uri});
    return WallpaperResult::Done;
}

WallpaperResult GnomeWallpaperService::showWallpaper(const QString& path)
{
    QByteArray output;
    if (!run({QStringLiteral("get"), kSchema, kUriKey}, &output))
        return WallpaperResult::Failed;
    // gsettings prints the string in GVariant text form: quoted, with ' and \ escaped.
    QString value = QString::fromUtf8(output).trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))
        value = value.mid(1, value.size() - 2).replace(QLatin1String("\\'"), QLatin1String("'"));
    return value == uriOf(path) ? WallpaperResult::Done : WallpaperResult::Failed;
}

} // namespace zv
