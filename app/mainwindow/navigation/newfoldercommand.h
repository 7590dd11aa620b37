#pragma once
// The folder tree's two creation commands: a new plain folder, or a new album folder
// that gets empty album information at once (sFolder/PicInfo3.afi and TextPicInfo3.txt).
// Asks for the name through the prompt service and keeps asking until a usable name is
// given or the user cancels. The typed name must be one file name that FAT, NTFS and
// Linux media accept. The tree refreshes its node afterwards. UI thread.

#include <QString>

namespace zv {

// Creates the folder under parent (a drive root or folder path); album: also the album
// information. Returns the new folder's path, or empty when nothing was created.
QString MakeTreeFolder(const QString& parent, bool album);

} // namespace zv
