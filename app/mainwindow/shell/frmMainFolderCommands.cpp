#include "app/mainwindow/shell/frmMainFolderCommands.h"

#include "app/dialogs/frmExpMsgBox.h"
#include "app/foundation/pathhelpers.h"
#include "app/mainwindow/navigation/foldertreeview.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainLeftPane.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "app/mainwindow/shell/frmMainViewing.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "app/mainwindow/state/PendingPasteState.h"
#include "app/mainwindow/viewing/PicturePane.h"
#include "platform/drives/driveservice.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QPointer>
#include <QTimer>
#include <QTreeWidgetItem>

namespace zv {

frmMainFolderCommands::frmMainFolderCommands(frmMain& window, frmMainNavigation* navigation)
    : QObject(&window), m_window(window), m_navigation(navigation),
      m_documentsName(GetLastFolderName(window.folders().MyDocumentsPath)),
      m_lock(window.ORVI1(), window.openAlbum(), *this, m_documentsName)
{
    setObjectName(QStringLiteral("frmMainFolderCommands"));
    if (m_navigation && m_window.ListObj()) {
        m_fixup = std::make_unique<AlbumPathFixup>(m_navigation->shelves(), *m_window.ListObj(), m_window.openAlbum(),
                                                   *m_navigation, m_navigation->pictureTypes());
        m_rename = std::make_unique<AlbumFolderRename>(m_window.ORVI1(), m_window.openAlbum(), m_window.settings(),
                                                       m_navigation->facts(), *m_fixup, m_window.pendingPaste(), *this,
                                                       m_window.folders().WorkFolderPath);
        // Opening an album forgets the pending paste, drag and pressed node.
        connect(m_navigation, &frmMainNavigation::pendingOperationsCleared, this,
                [this] { m_window.pendingPaste().albumOpened(); });
    }
    connectMenus();
    connectTree();
}

frmMainFolderCommands::~frmMainFolderCommands() = default;

void frmMainFolderCommands::connectMenus()
{
    const MainMenus& menus = m_window.menus();
    auto on = [&](const char* name, auto handler) {
        if (QAction* a = menus.item(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, handler);
    };
    on("mnuAlbumEditDisable", [this] { m_lock.mnuAlbumEditDisable_Click(); });
    on("mnuAlbumEditEnable", [this] { m_lock.mnuAlbumEditEnable_Click(); });
    on("mnuAlbumDelete", [this] { m_lock.mnuAlbumDelete_Click(); });
    on("mnuAlbumFolderRename", [this] {
        if (m_rename)
            m_rename->mnuAlbumFolderRename_Click();
    });
}

FolderTreeView* frmMainFolderCommands::tree() const
{
    auto* pane = m_window.findChild<frmMainLeftPane*>(QString(), Qt::FindDirectChildrenOnly);
    return pane ? pane->tree() : nullptr;
}

void frmMainFolderCommands::connectTree()
{
    FolderTreeView* t = tree();
    if (!t)
        return;
    if (auto* item = t->findChild<QAction*>(QStringLiteral("mnuFTEditName")))
        connect(item, &QAction::triggered, this, &frmMainFolderCommands::mnuFTEditName_Click);
    connect(t, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (m_editedKey.isEmpty() || FolderTreeView::keyOf(item) != m_editedKey)
            return;
        const QString key = m_editedKey;
        const QString text = item->text(0);
        endLabelEdit();
        // The rename rebuilds parts of the tree: it runs after the editor has let go of
        // the node.
        QTimer::singleShot(0, this, [this, key, text] { treeLabelEdited(key, text); });
    });
    connect(t->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { endLabelEdit(); });
}

void frmMainFolderCommands::mnuFTEditName_Click()
{
    FolderTreeView* t = tree();
    QTreeWidgetItem* node = t ? t->node(m_window.pendingPaste().m_HitNode) : nullptr;
    if (!node)
        return;
    m_editedKey = FolderTreeView::keyOf(node);
    m_editedText = node->text(0);
    {
        const QSignalBlocker quiet(t);
        node->setFlags(node->flags() | Qt::ItemIsEditable);
    }
    t->setCurrentItem(node);
    t->editItem(node, 0);
}

void frmMainFolderCommands::endLabelEdit()
{
    if (m_editedKey.isEmpty())
        return;
    if (FolderTreeView* t = tree()) {
        if (QTreeWidgetItem* node = t->node(m_editedKey)) {
            const QSignalBlocker quiet(t);
            node->setFlags(node->flags() & ~Qt::ItemIsEditable);
        }
    }
    m_editedKey.clear();
}

bool frmMainFolderCommands::treeLabelEdited(const QString& key, const QString& newText)
{
    FolderTreeView* t = tree();
    QTreeWidgetItem* node = t ? t->node(key) : nullptr;
    const TreeNodeKind kind = node ? t->nodeKind(node) : TreeNodeKind::PlainFolder;
    // The documents folder, the fixed nodes and drive roots keep their names.
    const bool refused = !m_rename || key.isEmpty() || key == m_window.folders().MyDocumentsPath ||
                         isFixedTreeKey(key) || kind == TreeNodeKind::Drive || kind == TreeNodeKind::MyDocuments ||
                         drives().driveName(key) == key;
    if (!refused && m_rename->RenameAlbumFolder(key, newText)) {
        PendingPasteState& pending = m_window.pendingPaste();
        pending.cancel();
        setMenuEnabled(QStringLiteral("mnuEditReleseSet"), pending.ReleaseSetEnabled);
        return true;
    }
    // The old label comes back.
    if (QTreeWidgetItem* back = t ? t->node(key) : nullptr) {
        const QSignalBlocker quiet(t);
        back->setText(0, GetLastFolderName(key));
    }
    return false;
}

bool frmMainFolderCommands::fullFrameShown() const
{
    auto* viewing = m_window.findChild<frmMainViewing*>(QString(), Qt::FindDirectChildrenOnly);
    const QWidget* frame = viewing ? viewing->pane().fraFullFrame() : nullptr;
    return frame && frame->isVisibleTo(&m_window);
}

void frmMainFolderCommands::RefreshViews(bool keep)
{
    if (m_navigation)
        m_navigation->RefreshViews(keep);
}

void frmMainFolderCommands::ArrangeWindowLayout(bool redraw)
{
    if (m_navigation)
        m_navigation->ArrangeWindowLayout(redraw);
}

void frmMainFolderCommands::setBusy(bool busy)
{
    if (m_navigation)
        m_navigation->setBusy(busy);
}

void frmMainFolderCommands::useSmallThumbnails()
{
    if (m_navigation)
        m_navigation->useSmallThumbnails();
}

void frmMainFolderCommands::setMenuEnabled(const QString& name, bool enabled)
{
    if (QAction* a = m_window.menus().item(name))
        a->setEnabled(enabled);
}

void frmMainFolderCommands::explain(const QString& caption, const QString& text, int& flag)
{
    frmExpMsgBox::explain(&m_window, caption, text, false, flag);
}

int frmMainFolderCommands::OpenAlbum(const QString& folder, bool newMake, bool tempMode, bool readOnlyMode)
{
    return m_navigation ? m_navigation->opening().OpenAlbum(folder, newMake, tempMode, readOnlyMode)
                        : AlbumOpening::kControlRefused;
}

void frmMainFolderCommands::DeleteAlbumInfoFromRecords(const QString& folder)
{
    if (m_navigation)
        m_navigation->records().DeleteAlbumInfoFromRecords(folder);
}

void frmMainFolderCommands::UpdateFolderNodeImage(const QString& folder, int select, int kind)
{
    if (m_navigation)
        m_navigation->UpdateFolderNodeImage(folder, select, kind);
}

void frmMainFolderCommands::renameTreeNode(const QString& oldPath, const QString& newPath)
{
    FolderTreeView* t = tree();
    if (!t)
        return;
    if (QTreeWidgetItem* node = t->node(oldPath))
        t->RenameNodeKeys(node, newPath);
    QTreeWidgetItem* node = t->node(newPath);
    QTreeWidgetItem* parent = node ? node->parent() : nullptr;
    if (!parent)
        return;
    // The parent lists its sub-folders anew, in their new order.
    const QString parentKey = FolderTreeView::keyOf(parent);
    QPointer<FolderTreeView> guard(t);
    QTimer::singleShot(0, this, [guard, parentKey, newPath] {
        QTreeWidgetItem* p = guard ? guard->node(parentKey) : nullptr;
        if (!p)
            return;
        guard->ReloadNodeChildren(p);
        guard->SelectNodeByKey(newPath);
    });
}

} // namespace zv
