#include "app/mainwindow/shell/frmMainFolderCommands.h"

#include "app/dialogs/frmExpMsgBox.h"
#include "app/foundation/pathhelpers.h"
#include "app/foundation/typedtext.h"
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
#include <QLineEdit>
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
    // Enter, or the editor losing the focus, ends the edit with the editor's text, changed or
    // not: a name given back after its refusal and taken again unchanged is refused again.
    connect(t->itemDelegate(), &QAbstractItemDelegate::commitData, this, [this](QWidget* editor) {
        FolderTreeView* t = tree();
        QTreeWidgetItem* node = t && !m_editedKey.isEmpty() ? t->node(m_editedKey) : nullptr;
        auto* box = qobject_cast<QLineEdit*>(editor);
        if (!node || !box || t->itemWidget(node, 0) != editor)
            return;
        const QString key = m_editedKey;
        const QString text = box->text();
        endLabelEdit();
        if (text == m_editedText) {
            putLabelBack(key);
            return;
        }
        // The rename rebuilds parts of the tree: it runs after the editor has let go of
        // the node.
        QTimer::singleShot(0, this, [this, key, text] { treeLabelEdited(key, text); });
    });
    // Closed without its text taken (Escape): the old label comes back.
    connect(t->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        if (m_editedKey.isEmpty())
            return;
        const QString key = m_editedKey;
        endLabelEdit();
        putLabelBack(key);
    });
}

void frmMainFolderCommands::mnuFTEditName_Click()
{
    FolderTreeView* t = tree();
    QTreeWidgetItem* node = t ? t->node(m_window.pendingPaste().m_HitNode) : nullptr;
    if (!node)
        return;
    const QString key = FolderTreeView::keyOf(node);
    m_editedText = node->text(0);
    // Chosen in the tree's popup, which keeps the tree from input while it runs and gives the
    // focus back as it closes: the editor opens once the popup has gone, so that it takes the
    // keys and is not ended by that focus change.
    QTimer::singleShot(0, this, [this, key] { editLabel(key, m_editedText, UnstorablePart{0, m_editedText.size()}); });
}

void frmMainFolderCommands::editLabel(const QString& key, const QString& text, UnstorablePart selected)
{
    FolderTreeView* t = tree();
    QTreeWidgetItem* node = t ? t->node(key) : nullptr;
    if (!node)
        return;
    m_editedKey = key;
    {
        const QSignalBlocker quiet(t);
        node->setFlags(node->flags() | Qt::ItemIsEditable);
        node->setText(0, text);
    }
    t->setCurrentItem(node);
    t->editItem(node, 0);
    auto* box = qobject_cast<QLineEdit*>(t->itemWidget(node, 0));
    if (!box)
        return;
    box->setSelection(selected.start, selected.length);
    // An editor the tree ends by itself (its node gone, another made current) sends no end of
    // the edit: the edit ends with it, the old label back.
    m_editor = box;
    connect(box, &QObject::destroyed, this, [this, box] {
        if (m_editor != box)
            return;
        m_editor = nullptr;
        if (m_editedKey.isEmpty())
            return;
        const QString key = m_editedKey;
        endLabelEdit();
        putLabelBack(key);
    });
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

void frmMainFolderCommands::putLabelBack(const QString& key)
{
    FolderTreeView* t = tree();
    if (QTreeWidgetItem* back = t ? t->node(key) : nullptr) {
        const QSignalBlocker quiet(t);
        back->setText(0, m_editedText.isEmpty() ? GetLastFolderName(key) : m_editedText);
    }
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
    if (refused) {
        putLabelBack(key);
        return false;
    }
    const QString caption = QStringLiteral("フォルダ名変更");
    // The folder's path goes into the stock table, the album lists and the shelves, which
    // hold it in CP932: a name with a character they cannot hold renames nothing, and the
    // editor comes back holding what was typed with that character selected.
    if (!IsStorableTypedText(newText, TypedKind::FileName)) {
        putLabelBack(key);
        const UnstorablePart part =
            RefuseTypedTextGivenBack(QStringLiteral("フォルダ名"), newText, newText, TypedKind::FileName, caption);
        editLabel(key, newText, part);
        return false;
    }
    switch (m_rename->RenameAlbumFolder(key, newText)) {
    case FolderRenameResult::Renamed: {
        PendingPasteState& pending = m_window.pendingPaste();
        pending.cancel();
        setMenuEnabled(QStringLiteral("mnuEditReleseSet"), pending.ReleaseSetEnabled);
        return true;
    }
    case FolderRenameResult::NameRefused:
        // Another name may do: the editor comes back holding the one typed.
        putLabelBack(key);
        editLabel(key, newText, UnstorablePart{0, newText.size()});
        return false;
    case FolderRenameResult::Refused:
        break;
    }
    putLabelBack(key);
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
