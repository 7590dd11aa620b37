#pragma once
// WallpaperCommand: the Edit menu's "focus picture as desktop wallpaper" (mnuEditWall).
// A picture that cannot be read is refused with the reason first; after a confirmation the picture (its corrected copy
// when it has processing values) is fitted to the screen, written as the 24-bit bitmap tmpWallBmp.bmp in the data
// folder and handed to the desktop. Nothing of the album changes. UI thread.

#include "app/mainwindow/commands/pictureedithost.h"

namespace zv {

class WallpaperCommand
{
public:
    explicit WallpaperCommand(PictureEditContext& context) : m_ctx(context) {}

    void mnuEditWall_Click();
    // Writes the wallpaper file for picture n and sets it; false when the picture could
    // not be read or the file not written (the desktop is then left as it was).
    bool SetWallpaperPicture(int picNo);

    // The wallpaper file: <data folder>/tmpWallBmp.bmp.
    QString wallpaperFile() const;

private:
    // The file the picture is read from (its corrected copy when it has processing values);
    // empty when its name is not a plain file name.
    QString sourceOf(int picNo) const;

    PictureEditContext& m_ctx;
};

} // namespace zv
