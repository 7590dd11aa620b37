/*
 * Carries out the folder tree's move, copy, remove and paste of folders, and the tree's own folder
 * drag onto tree nodes and album cards, for the main window. The constructor builds
 * FolderOperations and FolderTreeCommands from frmMain's parts and passes this object as their
 * host. It then wires the menu items and filters the tree viewport's and the album list's events,
 * so the left pane must already exist. A press on the viewport records its point, and a move past
 * the drag distance starts a QDrag. Drops made during that drag only record what was dropped and
 * where; startFolderDrag runs the commands after exec returns. frmMain's PendingPasteState
 * (DragSource, m_HitNode, PasteOperation, m_TreeButton) is the state shared by every step.
 */
#include "app/mainwindow/shell/frmMainFolderOperations.h"

#include "app/dialogs/frmExpMsgBox.h"
#include "app/foundation/pathhelpers.h"
#include "app/foundation/starttables.h"
#include "app/mainwindow/commands/selectednumbers.h"
#include "app/mainwindow/fileops/FolderOperations.h"
#include "app/mainwindow/fileops/FolderTreeCommands.h"
#include "app/mainwindow/fileops/PictureTransfer.h"
#include "app/mainwindow/fileops/PictureTransferCommands.h"
#include "app/mainwindow/navigation/albumcardpane.h"
#include "app/mainwindow/navigation/albumlistview.h"
#include "app/mainwindow/navigation/clsListView.h"
#include "app/mainwindow/navigation/foldertreeview.h"
#include "app/mainwindow/navigation/treedragrules.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainFolderCommands.h"
#include "app/mainwindow/shell/frmMainLeftPane.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "app/mainwindow/shell/frmMainPictureTransfer.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "app/mainwindow/state/PendingPasteState.h"
#include "app/mainwindow/thumbnails/thumbcanvas.h"
#include "control/IORVI.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTimer>

namespace zv {

namespace {

// The drag of a tree folder carries no file list: the folder is known by the pressed node.
const QString kFolderDragFormat = QStringLiteral("application/x-zendravolist-tree-folder");

// The Trash folder under the platform's generic data location, kept in m_protected and passed to
// FolderOperations.
QString userTrashFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
}

} // namespace

frmMainFolderOperations::frmMainFolderOperations(frmMain& window, frmMainNavigation* navigation)
    : QObject(&window), m_window(window),
      m_navigation(navigation), m_types{window.startTables().PicExt, window.settings().AviExcuteEnable},
      m_protected(userTrashFolder()), m_facts(window.ORVI1(), m_types)
{
    setObjectName(QStringLiteral("frmMainFolderOperations"));
    const AppFolders& f = window.folders();
    // FolderOperations answers back through *this. Its folder paths and the limited-rights flag
    // are read once here from AppFolders, so later changes there are not seen.
    const FolderOperations::Context ctx{window.ORVI1(),        window.openAlbum(),
                                        window.pendingPaste(), m_facts,
                                        m_protected,           *this,
                                        f.MyDocumentsPath,     f.MoveWorkFolderPath,
                                        f.StockRootFolder,     f.ExcludeFileNames,
                                        f.LimitedRightsUser,   nullptr,
                                        f.DataFolder};
    // m_operations must exist before m_commands, which holds a reference to it.
    m_operations = std::make_unique<FolderOperations>(ctx, this);
    m_commands = std::make_unique<FolderTreeCommands>(window.ORVI1(), window.openAlbum(), window.settings(),
                                                      window.pendingPaste(), *m_operations, *this);
    connectMenus();
    connectTree();
}

frmMainFolderOperations::~frmMainFolderOperations() = default;

void frmMainFolderOperations::connectMenus()
{
    // Items are looked up by object name anywhere under the window, and a missing item is skipped
    // without notice. Before each command runs, the current AviExcuteEnable setting is copied into
    // m_types, so a change made after construction still counts.
    auto on = [this](const char* name, void (FolderTreeCommands::*handler)()) {
        if (auto* a = m_window.findChild<QAction*>(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, [this, handler] {
                m_types.AviExcuteEnable = m_window.settings().AviExcuteEnable;
                (m_commands.get()->*handler)();
            });
    };
    on("mnuSetMoveFolder", &FolderTreeCommands::mnuSetMoveFolder);
    on("mnuSetCopyFolder", &FolderTreeCommands::mnuSetCopyFolder);
    on("mnuRemoveFolder", &FolderTreeCommands::mnuRemoveFolder);
    on("mnuDoFolderMove", &FolderTreeCommands::mnuDoFolderMove);
    // The tree popup shows its paste item for a pending mark that fits the pressed node.
    if (auto* popup = m_window.findChild<QMenu*>(QStringLiteral("mnuFolderTreePopUp")))
        connect(popup, &QMenu::aboutToShow, this, &frmMainFolderOperations::showPasteItem);
}

// Runs just before the tree popup opens. It gathers facts about the pressed node (m_HitNode) and
// the pending mark, and TreePopupVisibility decides from them. The paste item's visibility and
// caption change only when the result decides them; otherwise they keep their last state, as they
// also do when there is no pressed node.
void frmMainFolderOperations::showPasteItem()
{
    FolderTreeView* t = tree();
    auto* paste = m_window.findChild<QAction*>(QStringLiteral("mnuDoFolderMove"));
    const PendingPasteState& pending = m_window.pendingPaste();
    QTreeWidgetItem* node = t ? t->node(pending.m_HitNode) : nullptr;
    if (!node || !paste)
        return;
    TreePopupInput in;
    in.kind = t->nodeKind(node);
    in.key = FolderTreeView::keyOf(node);
    in.expertMode = m_window.settings().ExpertMode != 0;
    orvi::IORVI& c = m_window.ORVI1();
    in.isOpenAlbum = c.AlbOpened() && in.key == m_window.openAlbum().OpenAlbFolder;
    in.isOpenAlbumWithoutStock = in.isOpenAlbum && c.NonStockOpen();
    in.MoveSetMode = pending.MoveSetMode;
    in.hasMarkedNode = !pending.m_MarkedNode.isEmpty();
    in.markedKey = pending.m_MarkedNode;
    QTreeWidgetItem* marked = t->node(pending.m_MarkedNode);
    // True when the pressed node is the marked node or the marked node's direct parent. For
    // example, with C:/A/B marked, pressing C:/A or C:/A/B gives true, and pressing C:/ gives
    // false.
    in.isMarkedOrItsParent = in.hasMarkedNode && (in.key == pending.m_MarkedNode ||
                                                  (marked && marked->parent() && marked->parent() == node));
    in.selectedNumbers = selectedNumbersText();
    const TreePopupItems items = TreePopupVisibility(in);
    if (items.pasteDecided)
        paste->setVisible(items.paste);
    if (!items.pasteCaption.isEmpty())
        paste->setText(items.pasteCaption);
}

frmMainNavigation* frmMainFolderOperations::navigation() const
{
    return m_navigation;
}

FolderTreeView* frmMainFolderOperations::tree() const
{
    auto* pane = m_window.findChild<frmMainLeftPane*>(QString(), Qt::FindDirectChildrenOnly);
    return pane ? pane->tree() : nullptr;
}

void frmMainFolderOperations::connectTree()
{
    FolderTreeView* t = tree();
    if (!t)
        return;
    // Drops must be accepted on the viewport as well as on the tree, because the viewport is the
    // widget that receives the drag events this filter handles.
    t->setAcceptDrops(true);
    t->viewport()->setAcceptDrops(true);
    t->viewport()->installEventFilter(this);
    // A tree folder dragged onto an album card goes into that album's folder.
    auto* pane = m_window.findChild<frmMainLeftPane*>(QString(), Qt::FindDirectChildrenOnly);
    if (pane && pane->listView())
        pane->listView()->installEventFilter(this);
}

// m_ListIndexNo 1 to 3 stands for album lists 0 to 2; tab 0 and any other value give an empty
// folder. For example, m_ListIndexNo 2 hit-tests list 1 using its card count, the card height
// setting and the view's scroll position.
QString frmMainFolderOperations::cardFolderAt(QPoint at) const
{
    auto* pane = m_window.findChild<frmMainLeftPane*>(QString(), Qt::FindDirectChildrenOnly);
    const int list = m_window.settings().m_ListIndexNo - 1;
    clsListView* lists = m_window.ListObj();
    if (!pane || !pane->listView() || !lists || list < 0 || list > 2)
        return QString();
    bool onCard = false;
    bool onTitle = false;
    const int n = AlbumCardHitTest(at.x(), at.y(), lists->ListN(list), m_window.settings().m_ListViewHN,
                                   pane->listView()->scrollY(), onCard, onTitle);
    return n < 0 ? QString() : lists->AlbFolder(list, n);
}

// Handles drag events on the album list. It takes only the tree's own folder drag, and otherwise
// returns false so the list view gets the event. Dropping onto the dragged folder itself, onto the
// open album or onto empty space is refused. Ctrl without Shift copies; any other modifier state
// moves.
bool frmMainFolderOperations::cardEvent(QEvent* event)
{
    PendingPasteState& pending = m_window.pendingPaste();
    auto* de = static_cast<QDropEvent*>(event);
    if (pending.DragSource != PendingPasteState::DragFolder || !ownDrag(de))
        return false;
    const QString folder = cardFolderAt(de->position().toPoint());
    const bool refused = folder.isEmpty() || folder == pending.m_HitNode ||
                         (m_window.ORVI1().AlbOpened() && folder == m_window.openAlbum().OpenAlbFolder);
    // A Drop is consumed even when refused. Only an accepted drop during the running drag records
    // the card's folder, which startFolderDrag acts on after exec returns.
    if (event->type() == QEvent::Drop) {
        if (!refused && m_ownDragRunning) {
            de->acceptProposedAction();
            m_ownCardDrop = folder;
        }
        return true;
    }
    const bool copy = (de->modifiers() & Qt::ControlModifier) && !(de->modifiers() & Qt::ShiftModifier);
    pending.PasteOperation = refused ? PendingPasteState::PasteNone
                             : copy  ? PendingPasteState::PasteFolderCopy
                                     : PendingPasteState::PasteFolderMove;
    if (refused) {
        de->ignore();
        return true;
    }
    de->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
    de->accept();
    return true;
}

// A drag made with button 1 moves or copies at once. With button 2 the target is stored and a
// popup asks first, captioned for example "Photos をここに移動". Any other button value, or a
// PasteOperation that is neither a folder move nor a copy, does nothing.
void frmMainFolderOperations::folderDroppedOnCard(const QString& folder)
{
    PendingPasteState& pending = m_window.pendingPaste();
    const int op = pending.PasteOperation;
    if (op != PendingPasteState::PasteFolderMove && op != PendingPasteState::PasteFolderCopy)
        return;
    if (pending.m_TreeButton == 1) {
        m_operations->MoveCopyDeleteFolder(op, pending.m_HitNode, folder);
    } else if (pending.m_TreeButton == 2) {
        pending.m_DropTargetFolder = folder;
        showDropPopup(GetLastFolderName(pending.m_HitNode) + (op == PendingPasteState::PasteFolderMove
                                                                  ? QStringLiteral(" をここに移動")
                                                                  : QStringLiteral(" をここにコピー")));
    }
}

bool frmMainFolderOperations::eventFilter(QObject* watched, QEvent* event)
{
    // Any watched object other than the viewport is the album list, whose drag events go to
    // cardEvent. When the tree is gone, every event falls through to the base filter.
    FolderTreeView* t = tree();
    if (t && watched != t->viewport() &&
        (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop))
        return cardEvent(event) || QObject::eventFilter(watched, event);
    if (!t || watched != t->viewport())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_pressAt = static_cast<QMouseEvent*>(event)->position().toPoint();
        break;
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        PendingPasteState& pending = m_window.pendingPaste();
        // A drag needs a button held, the pending state's m_TreeDragReady, and ExpertMode exactly
        // 1.
        if (me->buttons() == Qt::NoButton || !pending.m_TreeDragReady || m_window.settings().ExpertMode != 1)
            break;
        // A press that only trembles stays a click (it opens the album on release).
        if ((me->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
            break;
        startFolderDrag();
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* de = static_cast<QDropEvent*>(event);
        if (dragOver(de))
            de->acceptProposedAction();
        else
            de->ignore();
        return true;
    }
    case QEvent::Drop:
        dropped(static_cast<QDropEvent*>(event));
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// QDrag::exec runs a nested event loop until the drop. m_ownDragRunning is true only inside it,
// which makes ownDrag accept the folder format and makes drop handlers record facts instead of
// acting. The commands then run once the drag has finished.
void frmMainFolderOperations::startFolderDrag()
{
    FolderTreeView* t = tree();
    PendingPasteState& pending = m_window.pendingPaste();
    QTreeWidgetItem* node = t->node(pending.m_HitNode);
    const bool mayStart = node && TreeDragMayStart(true, t->nodeKind(node));
    // The pending state learns of the attempt even when it is refused, for example for a node kind
    // TreeDragMayStart rejects.
    pending.treeDragStarting(mayStart);
    if (!mayStart)
        return;
    auto* data = new QMimeData;
    // The payload is empty; the format alone marks the drag as the tree's own.
    data->setData(kFolderDragFormat, QByteArray());
    auto* drag = new QDrag(t);
    drag->setMimeData(data);
    // Facts left over from an earlier drag are cleared so they cannot be acted on twice.
    m_ownDrop.reset();
    m_ownCardDrop.reset();
    m_ownDragRunning = true;
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    m_ownDragRunning = false;
    if (m_ownDrop) {
        const FolderTreeCommands::DropFacts drop = *m_ownDrop;
        // Each stored drop is reset before its command runs, so a command that starts another drag
        // does not repeat this one.
        m_ownDrop.reset();
        m_commands->TreeView1_OLEDragDrop(drop);
    }
    if (m_ownCardDrop) {
        const QString folder = *m_ownCardDrop;
        m_ownCardDrop.reset();
        folderDroppedOnCard(folder);
    }
    // The end of a drag the tree started clears every pending mark.
    pending.dragCompleted();
    setReleaseItemEnabled(pending.ReleaseSetEnabled);
}

// Fills TreeDragOverInput from the node under the pointer, and TreeDragOver decides. An effect of
// 0 refuses, 1 copies and any other value moves. PasteOperation is written even for a refusal, so
// it always matches the last position the drag passed over.
bool frmMainFolderOperations::dragOver(QDropEvent* event)
{
    PendingPasteState& pending = m_window.pendingPaste();
    if (!ownDrag(event))
        return false;
    FolderTreeView* t = tree();
    QTreeWidgetItem* node = t->itemAt(event->position().toPoint());
    TreeDragOverInput in;
    in.hasNode = node != nullptr;
    in.kind = t->nodeKind(node);
    const QString key = FolderTreeView::keyOf(node);
    in.isDraggedNode = node && key == pending.m_HitNode;
    in.isOpenFolder = node && m_window.ORVI1().AlbOpened() && key == m_window.openAlbum().OpenAlbFolder;
    in.DragSource = pending.DragSource;
    in.shift = event->modifiers() & Qt::ShiftModifier;
    in.ctrl = event->modifiers() & Qt::ControlModifier;
    const TreeDragOverResult r = TreeDragOver(in);
    pending.PasteOperation = r.PasteOperation;
    if (r.effect == 0)
        return false;
    event->setDropAction(r.effect == 1 ? Qt::CopyAction : Qt::MoveAction);
    return true;
}

bool frmMainFolderOperations::ownDrag(const QDropEvent* event) const
{
    // A press on a tree node leaves DragSource at "folder" until a drag completes, so a
    // drag from another program must not be taken for the pressed folder: only the
    // tree's own folder drag and the program's thumbnail drags count.
    const int source = m_window.pendingPaste().DragSource;
    // Drags from other programs carry no source widget within this application.
    if (!event->source())
        return false;
    if (source == PendingPasteState::DragFolder)
        return m_ownDragRunning && event->mimeData()->hasFormat(kFolderDragFormat);
    return source == PendingPasteState::DragPictures;
}

// Keys the drop by the node under the pointer, or an empty key and text over empty space, and also
// gives the pressed node's parent key. During the tree's own drag the facts wait in m_ownDrop. Any
// other accepted drag, such as pictures dragged from the thumbnails, runs the command at once.
void frmMainFolderOperations::dropped(QDropEvent* event)
{
    if (!ownDrag(event)) {
        event->ignore();
        return;
    }
    FolderTreeView* t = tree();
    PendingPasteState& pending = m_window.pendingPaste();
    QTreeWidgetItem* node = t->itemAt(event->position().toPoint());
    FolderTreeCommands::DropFacts drop;
    drop.dropKey = FolderTreeView::keyOf(node);
    drop.dropText = node ? node->text(0) : QString();
    QTreeWidgetItem* hit = t->node(pending.m_HitNode);
    drop.hitParentKey = hit && hit->parent() ? FolderTreeView::keyOf(hit->parent()) : QString();
    event->acceptProposedAction();
    if (m_ownDragRunning)
        m_ownDrop = drop;
    else
        m_commands->TreeView1_OLEDragDrop(drop);
}

void frmMainFolderOperations::setBusy(bool busy)
{
    if (m_navigation)
        m_navigation->setBusy(busy);
}

void frmMainFolderOperations::ArrangeWindowLayout(bool redraw)
{
    // The end of a folder's move, copy or deletion: a new canvas is made as the window paints.
    const CanvasBesideWindow beside;
    if (m_navigation)
        m_navigation->ArrangeWindowLayout(redraw);
}

void frmMainFolderOperations::ProgressDisp(const QString& msg, int value, int max, int startStop)
{
    m_window.ProgressDisp(msg, value, max, startStop);
}

void frmMainFolderOperations::setReleaseItemEnabled(bool enabled)
{
    if (QAction* a = m_window.menus().item(QStringLiteral("mnuEditReleseSet")))
        a->setEnabled(enabled);
}

bool frmMainFolderOperations::explain(const QString& caption, const QString& text, int& flag)
{
    return frmExpMsgBox::explain(&m_window, caption, text, true, flag);
}

// The popup is built on first use and kept for later drops; only the move item's caption changes
// each time. exec blocks until an item is chosen or the popup is dismissed, and dismissing it
// triggers neither command.
void frmMainFolderOperations::showDropPopup(const QString& pasteCaption)
{
    if (!m_dropPopup) {
        m_dropPopup = new QMenu(&m_window);
        m_dropPopup->setObjectName(QStringLiteral("mnuFolderTreeEdit"));
        QAction* move = m_dropPopup->addAction(QString());
        move->setObjectName(QStringLiteral("mnuFTMove"));
        m_dropPopup->addSeparator()->setObjectName(QStringLiteral("mnuFTSep1"));
        QAction* cancel = m_dropPopup->addAction(QStringLiteral("キャンセル(&C)"));
        cancel->setObjectName(QStringLiteral("mnuFTCancel"));
        connect(move, &QAction::triggered, this, [this] { m_commands->mnuFTMove(); });
        connect(cancel, &QAction::triggered, this, [this] { m_commands->mnuFTCancel(); });
    }
    m_dropPopup->findChild<QAction*>(QStringLiteral("mnuFTMove"))->setText(pasteCaption);
    m_dropPopup->exec(QCursor::pos());
}

bool frmMainFolderOperations::treeVisible() const
{
    FolderTreeView* t = tree();
    // Tab 0 is the folder tree, so the tree counts as shown only on that tab.
    return t && t->isVisible() && m_window.settings().m_ListIndexNo == 0;
}

// Maps tabs 1 to 3 to list indexes 0 to 2. For example, tab 3 gives 2, and tab 0 gives -1.
int frmMainFolderOperations::shownAlbumList() const
{
    const int tab = m_window.settings().m_ListIndexNo;
    return tab >= 1 && tab <= 3 ? tab - 1 : -1;
}

void frmMainFolderOperations::markListStale(int list)
{
    if (m_navigation)
        m_navigation->markListStale(list);
}

int frmMainFolderOperations::OpenAlbum(const QString& folder)
{
    return m_navigation ? m_navigation->opening().OpenAlbum(folder, false, false, false)
                        : AlbumOpening::kControlRefused;
}

// frmMainFolderCommands is looked up each call, so this does nothing when it is absent or was
// built without navigation (pathFixup null).
void frmMainFolderOperations::MoveBookAndList(int operation, const QList<AffectedFolder>& folders)
{
    auto* commands = m_window.findChild<frmMainFolderCommands*>(QString(), Qt::FindDirectChildrenOnly);
    if (commands && commands->pathFixup())
        commands->pathFixup()->MoveBookAndList(operation, folders);
}

bool frmMainFolderOperations::IsEditLockedAlbum(const QString& folder)
{
    // Without the folder commands object, no album counts as edit-locked.
    auto* commands = m_window.findChild<frmMainFolderCommands*>(QString(), Qt::FindDirectChildrenOnly);
    return commands && commands->editLock().IsEditLockedAlbum(folder);
}

bool frmMainFolderOperations::hasTreeNode(const QString& key) const
{
    FolderTreeView* t = tree();
    return t && t->node(key);
}

void frmMainFolderOperations::removeTreeNode(const QString& key)
{
    FolderTreeView* t = tree();
    if (QTreeWidgetItem* node = t ? t->node(key) : nullptr)
        t->RemoveNodeChildren(node, false);
}

void frmMainFolderOperations::refreshTreeNode(const QString& key)
{
    if (FolderTreeView* t = tree())
        t->ReloadNodeChildren(t->node(key));
}

// An empty list, or no picture-transfer object, moves nothing. The count passed along is the
// list's size.
void frmMainFolderOperations::MoveCopyDeletePictures(int operation, const QList<int16_t>& picNos, const QString& target)
{
    auto* pictures = m_window.findChild<frmMainPictureTransfer*>(QString(), Qt::FindDirectChildrenOnly);
    if (pictures && !picNos.isEmpty())
        pictures->transfer().MoveCopyDeletePictures(operation, int(picNos.size()), picNos, target);
}

void frmMainFolderOperations::pastePictureMark(const QString& target)
{
    if (auto* pictures = m_window.findChild<frmMainPictureTransfer*>(QString(), Qt::FindDirectChildrenOnly))
        pictures->commands().PastePictureMark(target);
}

QList<int16_t> frmMainFolderOperations::selectedAndFocusPictures() const
{
    auto* pictures = m_window.findChild<frmMainPictureTransfer*>(QString(), Qt::FindDirectChildrenOnly);
    return pictures ? pictures->transfer().selectedAndFocus() : QList<int16_t>{};
}

QString frmMainFolderOperations::selectedNumbersText() const
{
    return FormatSelectedNumbers(m_window.ORVI1(), m_window.openAlbum().FocusPicNo, 80);
}

// The deletion is left to the window's tmrPicDel timer, started with a 30 ms interval; if that
// timer is missing, nothing happens.
void frmMainFolderOperations::deleteIntoInternalTrashLater()
{
    if (QTimer* t = m_window.timer(QStringLiteral("tmrPicDel")))
        t->start(30);
}

} // namespace zv
