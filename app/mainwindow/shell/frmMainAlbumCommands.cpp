/*
 * Builds the album commands over the window's album control and open-album state, ties each to its
 * menu item, and answers the commands' host calls by forwarding them to sibling parts that are
 * looked up among the window's direct children at the moment of each call. Navigation supplies
 * folder choice, album opening, records, busy state and layout. The left pane supplies the folder
 * tree, viewing supplies the full-frame pane, and the folder commands supply the edit-lock test.
 * When a sibling is absent, a forward does nothing or returns a fixed fallback: an empty folder,
 * AlbumOpening::kControlRefused, or "protected".
 */
#include "app/mainwindow/shell/frmMainAlbumCommands.h"

#include "app/dialogs/frmExpMsgBox.h"
#include "app/foundation/starttables.h"
#include "app/mainwindow/navigation/foldertreeview.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainFolderCommands.h"
#include "app/mainwindow/shell/frmMainLeftPane.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "app/mainwindow/shell/frmMainViewing.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "app/mainwindow/viewing/PicturePane.h"
#include "control/IORVI.h"

#include <QAction>
#include <QTreeWidgetItem>

namespace zv {

// m_transfer is given m_shell and m_resize is given m_LastResizeEntry; both are declared above
// them, so they are already constructed here. The edit-lock test goes in as a lambda and finds the
// folder commands only when it is called, so it still works if that part is made after this one.
frmMainAlbumCommands::frmMainAlbumCommands(frmMain& window)
    : QObject(&window), m_window(window), m_text(window.ORVI1(), window.openAlbum(), *this),
      m_date(window.ORVI1(), window.openAlbum(), *this), m_indexDate(window.ORVI1(), window.openAlbum(), *this),
      m_send(window.ORVI1(), window.openAlbum(), window.settings(), window.folders(), window.startTables().PicExt,
             *this, [this](const QString& folder) { return isEditLocked(folder); }),
      m_shell(window.ORVI1(), window.openAlbum(), window.folders().StockRootFolder),
      m_transfer(window.ORVI1(), window.openAlbum(), window.settings(), window.folders(), window.startTables().PicExt,
                 m_shell, *this),
      m_resize(window.ORVI1(), window.openAlbum(), window.settings(), window.folders(), m_LastResizeEntry, *this,
               [this](const QString& folder) { return isEditLocked(folder); })
{
    setObjectName(QStringLiteral("frmMainAlbumCommands"));
    connectMenus();
}

void frmMainAlbumCommands::connectMenus()
{
    const MainMenus& menus = m_window.menus();
    // A name that MainMenus does not know is skipped silently, leaving that command with no
    // trigger. Using this object as the connection context ends the connections when it is
    // destroyed.
    auto on = [&](const char* name, auto handler) {
        if (QAction* a = menus.item(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, handler);
    };
    on("mnuChangeAlbTitle", [this] { m_text.mnuChangeAlbTitle_Click(); });
    on("mnuChangeAlbComment", [this] { m_text.mnuChangeAlbComment_Click(); });
    on("mnuChangeAlbDate", [this] { m_date.mnuChangeAlbDate_Click(); });
    on("mnuMatchToIndexDate", [this] { m_indexDate.mnuMatchToIndexDate_Click(); });
    on("mnuPicSend", [this] { m_send.mnuPicSend_Click(); });
    on("mnuFileSend", [this] { m_send.mnuFileSend_Click(); });
    on("mnuAlbumMove", [this] { m_transfer.mnuAlbumMove_Click(); });
    on("mnuAlbumCopy", [this] { m_transfer.mnuAlbumCopy_Click(); });
    on("mnuAlbumResize", [this] { m_resize.mnuAlbumResize_Click(); });
}

frmMainNavigation* frmMainAlbumCommands::navigation() const
{
    // Only parts parented directly to the window are found. The result is null before navigation
    // is created or after it is gone, and every caller checks for that.
    return m_window.findChild<frmMainNavigation*>(QString(), Qt::FindDirectChildrenOnly);
}

FolderTreeView* frmMainAlbumCommands::tree() const
{
    auto* pane = m_window.findChild<frmMainLeftPane*>(QString(), Qt::FindDirectChildrenOnly);
    return pane ? pane->tree() : nullptr;
}

bool frmMainAlbumCommands::isEditLocked(const QString& folder) const
{
    // The folder commands own the one edit lock test; they may be made after this part.
    auto* folderCommands = m_window.findChild<frmMainFolderCommands*>(QString(), Qt::FindDirectChildrenOnly);
    // Without the folder commands part, no folder counts as edit-locked.
    return folderCommands && folderCommands->editLock().IsEditLockedAlbum(folder);
}

bool frmMainAlbumCommands::fullFrameShown() const
{
    auto* viewing = m_window.findChild<frmMainViewing*>(QString(), Qt::FindDirectChildrenOnly);
    const QWidget* frame = viewing ? viewing->pane().fraFullFrame() : nullptr;
    // isVisibleTo the window follows the pane's own shown state and ignores whether the main
    // window itself is currently visible.
    return frame && frame->isVisibleTo(&m_window);
}

int frmMainAlbumCommands::slideState() const
{
    return m_window.shellState().SlideState;
}

void frmMainAlbumCommands::RefreshViews(bool keep)
{
    if (frmMainNavigation* nav = navigation())
        nav->RefreshViews(keep);
}

void frmMainAlbumCommands::ArrangeWindowLayout(bool force)
{
    if (frmMainNavigation* nav = navigation())
        nav->ArrangeWindowLayout(force);
}

void frmMainAlbumCommands::setBusy(bool busy)
{
    if (frmMainNavigation* nav = navigation())
        nav->setBusy(busy);
}

void frmMainAlbumCommands::ProgressDisp(const QString& msg, int value, int max, int mode)
{
    m_window.ProgressDisp(msg, value, max, mode);
}

void frmMainAlbumCommands::explain(const QString& caption, const QString& text, int& flag)
{
    frmExpMsgBox::explain(&m_window, caption, text, false, flag);
}

QString frmMainAlbumCommands::chooseFolder(const QString& initDir, bool makeFolder, const QString& caption)
{
    frmMainNavigation* nav = navigation();
    return nav ? nav->chooseFolder(initDir, makeFolder, caption) : QString();
}

int frmMainAlbumCommands::OpenAlbum(const QString& folder, bool newMake, bool tempMode, bool readOnlyMode)
{
    frmMainNavigation* nav = navigation();
    // With no navigation part, the caller gets kControlRefused, the same as a refusal by the
    // control.
    return nav ? nav->opening().OpenAlbum(folder, newMake, tempMode, readOnlyMode) : AlbumOpening::kControlRefused;
}

bool frmMainAlbumCommands::isProtectedForAlbum(const QString& folder) const
{
    const frmMainNavigation* nav = navigation();
    // A missing navigation part makes every folder count as protected, so a command that checks
    // before writing is refused rather than let through.
    return !nav || nav->protectedFolders().isProtectedForAlbum(folder);
}

void frmMainAlbumCommands::UpdateAlbumRecords(bool thumbChange, bool skipTree)
{
    if (frmMainNavigation* nav = navigation())
        nav->records().UpdateAlbumRecords(thumbChange, skipTree);
}

void frmMainAlbumCommands::RemoveAlbumFromRecords(const QString& folder)
{
    if (frmMainNavigation* nav = navigation())
        nav->records().RemoveAlbumFromRecords(folder);
}

int frmMainAlbumCommands::listIndexNo() const
{
    return m_window.settings().m_ListIndexNo;
}

void frmMainAlbumCommands::SelectOpenAlbumNode()
{
    FolderTreeView* t = tree();
    // The node is selected only when an album is open and the tree would be visible in the window;
    // otherwise the tree is left as it is.
    if (t && m_window.ORVI1().AlbOpened() && t->isVisibleTo(&m_window))
        t->SelectNodeByKey(m_window.openAlbum().OpenAlbFolder);
}

void frmMainAlbumCommands::RevealFolderInTree(const QString& folder)
{
    if (FolderTreeView* t = tree())
        t->RevealFolderInTree(folder);
}

void frmMainAlbumCommands::refreshTreeNode(const QString& folder)
{
    // Only the children under the folder's node are reloaded, not the whole tree.
    if (FolderTreeView* t = tree())
        t->ReloadNodeChildren(t->node(folder));
}

} // namespace zv
