#pragma once
// The Edit menu's picture table (mnuEditTableList): copies the open album's records out of
// the control, shows them in frmPicsTable and writes back into the control whatever the
// table changed (dates, titles, comments, display flags, album title and comment), then
// renews the album's lists and views; the File menu's trash box lists the internal trash
// in the same window. UI thread only.

#include "app/mainwindow/commands/pictureedithost.h"
#include "app/picturetools/info/picstablerules.h"

#include <functional>

class QWidget;

namespace zv {

struct ToolRecords;
class InternalTrash;
class PrintControl;
struct TrashFolders;

class PictureTableCommand
{
public:
    // Shows the table modally on the input; the default shows frmPicsTable over parent.
    using ShowTable = std::function<void(PicsTableInput& input)>;

    PictureTableCommand(PictureEditContext& context, ToolRecords& records, QWidget* parent, ShowTable show = nullptr);

    void mnuEditTableList_Click();
    // The File menu's trash box (mnuFileTrashBox): the internal trash, brought in line with
    // its folder, listed in the table. Nothing without a trash given here.
    void setTrash(InternalTrash* trash, const TrashFolders* folders)
    {
        m_trash = trash;
        m_trashFolders = folders;
    }
    void mnuFileTrashBox_Click();
    // What restores the entries the table returned (the trash box's second half).
    void setRestore(std::function<void(const QList<int>& restoreNos)> restore) { m_restore = std::move(restore); }
    // The printing control that prints the album's table, and its borderless switch.
    void setPrinter(PrintControl* printer, int* nonEdgePrint)
    {
        m_printer = printer;
        m_nonEdgePrint = nonEdgePrint;
    }

private:
    PictureEditContext& m_ctx;
    ToolRecords& m_records;
    QWidget* m_parent;
    ShowTable m_show;
    InternalTrash* m_trash = nullptr;
    const TrashFolders* m_trashFolders = nullptr;
    std::function<void(const QList<int>&)> m_restore;
    PrintControl* m_printer = nullptr;
    int* m_nonEdgePrint = nullptr;
};

} // namespace zv
