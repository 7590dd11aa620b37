#pragma once
// The set-as-wallpaper commands' two calls: record the picture file as the user's desktop
// wallpaper, then have the desktop show it (only after the record succeeded). Both go
// through the installed wallpaper service (platform/wallpaper). UI thread.

#include <QString>

namespace zv {

// False when no plain file of that path exists, or when the desktop's wallpaper setting
// cannot be written (also on desktops whose setting the program does not know).
bool SetWallpaperRegistry(const QString& filePath);
// True when the desktop shows the file; callers ignore the result.
bool SetDesktopWallpaper(const QString& filePath);

} // namespace zv
