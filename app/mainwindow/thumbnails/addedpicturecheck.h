#pragma once
// CheckAddedPictureFiles: whether a file about to be added to the album really is a picture
// the program can handle: its header read by the imaging component, or else the file
// loaded by the standard picture loader. Movies (avi) pass unread while movies are enabled.
// Never fails and shows nothing. Any thread.

#include <QString>

namespace zv {

// loadCheck -1 also loads a file that the imaging component recognised.
bool CheckAddedPictureFiles(const QString& filePath, int loadCheck, int aviExcuteEnable);

} // namespace zv
