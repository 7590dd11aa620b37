/*
 * Each call appends its path to its own list, so a test can check order and repeats, then returns
 * the result the test set.
 */
#include "platform/wallpaper/fakewallpaperservice.h"

namespace zv {

WallpaperResult FakeWallpaperService::recordWallpaper(const QString& path)
{
    m_recorded << path;
    return m_result;
}

WallpaperResult FakeWallpaperService::showWallpaper(const QString& path)
{
    m_shown << path;
    return m_result;
}

} // namespace zv
