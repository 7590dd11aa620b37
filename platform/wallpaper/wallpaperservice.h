#pragma once
// WallpaperService: the desktop wallpaper of the user's session. The program writes the
// picture to a file first; the service records that file as the wallpaper (kept for later
// sessions) and has the desktop show it. One service is installed for the process: the
// GNOME one where the session is a GNOME desktop with gsettings, else one that answers
// NotSupported; tests install a fake. UI thread.

#include <QString>

namespace zv {

enum class WallpaperResult {
    Done,
    NotSupported, // the desktop has no wallpaper setting this program knows how to change
    Failed,
};

class WallpaperService
{
public:
    virtual ~WallpaperService() = default;
    // Records the picture file (an absolute path) as the user's wallpaper.
    virtual WallpaperResult recordWallpaper(const QString& path) = 0;
    // Makes the desktop show the picture file now.
    virtual WallpaperResult showWallpaper(const QString& path) = 0;
};

// The installed service; until one is installed, the one that suits the session.
WallpaperService& wallpaper();
// Installs a service (not owned); nullptr restores the default.
void setWallpaperService(WallpaperService* service);

} // namespace zv
