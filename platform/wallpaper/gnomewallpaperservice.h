#pragma once
// The GNOME desktop's wallpaper: the keys picture-uri and picture-uri-dark of the schema
// org.gnome.desktop.background, set by running gsettings with an argument list (no shell,
// so no character of the path can change the command). GNOME shows a changed key at once
// and keeps it for later sessions, so showing the picture only checks that the key holds it.

#include "platform/wallpaper/wallpaperservice.h"

#include <QStringList>

namespace zv {

class GnomeWallpaperService : public WallpaperService
{
public:
    // `gsettingsProgram`: the gsettings executable (tests pass a stand-in).
    explicit GnomeWallpaperService(QString gsettingsProgram);

    WallpaperResult recordWallpaper(const QString& path) override;
    WallpaperResult showWallpaper(const QString& path) override;

    // The file URI that the keys hold for a path.
    static QString uriOf(const QString& path);

private:
    // Runs gsettings; false when it cannot start, times out or exits with an error.
    bool run(const QStringList& arguments, QByteArray* output = nullptr) const;

    QString m_program;
};

} // namespace zv
