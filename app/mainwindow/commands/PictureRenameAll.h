#pragma once
// PictureRenameAll: the Album menu's renaming of every picture of the album: numbered
// names (mnuEditAllNameChange), names with the shooting date (mnuEditDateFileName) and
// the return of every picture to the name it had when it entered the album
// (mnuEditAllNameBack). Every rename goes through the control, which never replaces a
// file; the two naming commands pass through temporary names so that the new names may
// be names the pictures have now. UI thread.

#include "app/mainwindow/commands/pictureedithost.h"
#include "app/mainwindow/commands/renamerules.h"

#include <QList>

namespace zv {

class PictureRenameAll
{
public:
    explicit PictureRenameAll(PictureEditContext& context) : m_ctx(context) {}

    void mnuEditAllNameChange_Click() { renameAll(false); }
    void mnuEditDateFileName_Click() { renameAll(true); }
    void mnuEditAllNameBack_Click();

private:
    enum class Step { Go, Stop, Failed };
    void renameAll(bool dated);
    // The read-only step over the given pictures.
    Step readOnlyStep(const QList<int>& picNos, const QString& title);
    // The input loop; false when the user gave up.
    bool askAnswer(bool dated, const QString& title, BulkRenameAnswer& answer, int& start);
    bool confirm(bool dated, bool perDate, const QString& title, const BulkRenameAnswer& answer, int start);
    void endQuietly();
    // Whether dated names are numbered per shooting day; false when the user cancelled.
    bool askPerDate(const QString& title, bool& perDate);
    // Renames every picture of the album as the answer says.
    void renamePictures(bool dated, bool perDate, const BulkRenameAnswer& answer, int start, const QStringList& dates);

    PictureEditContext& m_ctx;
};

} // namespace zv
