/*
 * Both requests ignore the path and answer NotSupported without changing any setting.
 */
#include "platform/wallpaper/unsupportedwallpaperservice.h"

namespace zv {

WallpaperResult UnsupportedWallpaperService::recordWallpaper(const QString&)
{
    return WallpaperResult::NotSupported;
}

WallpaperResult UnsupportedWallpaperService::showWallpaper(const QString&)
{
    return WallpaperResult::NotSupported;
}

} // namespace zv
