#pragma once
// PictureRename: the Edit menu's renaming of the focus picture's file (mnuChangeFileName)
// and the return to the name it had when it entered the album (mnuBackFileName). The
// control renames the picture with its thumbnails and corrected copy; a name that is
// taken or cannot be a file name is refused before anything is renamed. UI thread.

#include "app/mainwindow/commands/pictureedithost.h"

namespace zv {

class PictureRename
{
public:
    explicit PictureRename(PictureEditContext& context) : m_ctx(context) {}

    void mnuChangeFileName_Click();
    void mnuBackFileName_Click();

    // The path of a picture's file as it is spelled on disk; empty when it is not there.
    static QString pictureFilePath(const QString& albumFolder, const QString& fileName);
    // The read-only question of the file-name commands: true when the file may be renamed
    // (it was not read-only, or the user let its attributes be cleared and they were).
    // False when the user said No or the file is missing or its attributes cannot be set.
    static bool clearReadOnly(const QString& path, const QString& title);

private:
    // The input loop; the new name, or empty when the user gave up.
    QString askNewName(int focus, const QString& current);

    PictureEditContext& m_ctx;
};

} // namespace zv
