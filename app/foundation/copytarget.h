#pragma once
// The checks around a new picture file that a tool window makes from the open album's
// focus picture (a trimmed or a keystone-corrected copy): CheckCopyTarget refuses a target
// that cannot take another picture, DeleteTargetDerivedFiles removes the display copies
// and thumbnails a picture of the same name left behind, so that they are made again from
// the new file. UI thread; every refusal shows one message box through the prompt service.

#include "app/foundation/pathhelpers.h"

#include <QString>

namespace zv {

// The picture limit of an album and of a plain folder that takes copies.
inline constexpr int kCopyTargetPictureLimit = 300;

struct CopyTargetInput
{
    QString targetPath;   // the file to be written
    QString title;        // title of every message box
    QString readOnlyHint; // second line of the read-only refusal; empty for none
    QString openAlbFolder;
    bool nonStockOpen = false;
    QString openMode; // "Writable", "ReadOnly" or "Temporary"
    int picN = 0;
    QString stockRootFolder;
    PictureTypes types;
};

// True when the file may be written; false after a message box that says why.
bool CheckCopyTarget(const CopyTargetInput& input);

// The information folder of a folder that is not the open album: the folder itself when
// it holds information, else its stock folder when the stock table names one, else empty.
// code is the result of OpenAlbumInfo there (above 0: found).
QString FindTargetInfoFolder(const QString& folder, const QString& stockRootFolder, int& code);

// Removes every display copy of the name in the information folder's pFolder
// (<base><ext>_p_... and <base><ext>_ph_...); false when one could not be removed.
bool DeleteDisplayCopies(const QString& infoFolder, const QString& fileName);

// Removes the display copies (pFolder) and the thumbnails (sFolder: .jpg, j.jpg, .bmp) of
// the file's name in its folder and, when the folder keeps its information in a stock
// folder, there as well. False when a file that exists could not be removed.
bool DeleteTargetDerivedFiles(const QString& targetPath, const QString& stockRootFolder);

} // namespace zv
