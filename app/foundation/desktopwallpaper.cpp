/*
 * Both calls hand the wallpaper service an absolute path and count only WallpaperResult::Done as
 * success.
 */
#include "app/foundation/desktopwallpaper.h"

#include "platform/fs/dirlookup.h"
#include "platform/wallpaper/wallpaperservice.h"

#include <QFileInfo>

namespace zv {

bool SetWallpaperRegistry(const QString& filePath)
{
    // Besides QFileInfo's isFile check, the path must also be found as a plain entry by dirFirst.
    if (filePath.isEmpty() || !QFileInfo(filePath).isFile() || dirFirst(filePath, Attr::Normal).isEmpty())
        return false;
    return wallpaper().recordWallpaper(QFileInfo(filePath).absoluteFilePath()) == WallpaperResult::Done;
}

bool SetDesktopWallpaper(const QString& filePath)
{
    if (filePath.isEmpty())
        return false;
    return wallpaper().showWallpaper(QFileInfo(filePath).absoluteFilePath()) == WallpaperResult::Done;
}

} // namespace zv
