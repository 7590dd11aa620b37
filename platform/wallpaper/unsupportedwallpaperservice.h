#pragma once
// The wallpaper service of desktops whose wallpaper setting the program does not know:
// every request answers NotSupported and changes nothing.

#include "platform/wallpaper/wallpaperservice.h"

namespace zv {

class UnsupportedWallpaperService : public WallpaperService
{
public:
    WallpaperResult recordWallpaper(const QString& path) override;
    WallpaperResult showWallpaper(const QString& path) override;
};

} // namespace zv
