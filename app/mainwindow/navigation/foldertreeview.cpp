/*
 * Implements the folder tree widget on top of QTreeWidget. m_nodes maps each key to its item so
 * callers can find nodes by key; m_awaitingFacts, m_factsQueue and m_factsNext track the children
 * whose kind and sub-folders are not known yet. A node holds the placeholder child until
 * ExpandHandler removes it and FillNodeChildren lists the folder. Each new child starts with
 * plain-folder pictures and gets its real ones from findFacts in one of three ways: paintEvent for
 * the rows about to be drawn, ensureFacts when a caller reads a node's picture or kind, and
 * findNextFacts, which takes slices from the queue on zero-time timers. m_filling keeps the
 * itemExpanded handler from running while the code expands or fills nodes itself.
 */
#include "app/mainwindow/navigation/foldertreeview.h"

#include "app/mainwindow/navigation/treeimages.h"
#include "platform/drives/driveservice.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QTimer>

#include <algorithm>

namespace zv {

namespace {

// Column-0 data roles: the node key, the image keys for the normal and the selected state, and the
// drive type code. Only drive nodes get the drive type.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kNormalRole = Qt::UserRole + 1;
constexpr int kSelectedRole = Qt::UserRole + 2;
constexpr int kDriveTypeRole = Qt::UserRole + 3;

// Shows the wait cursor for the lifetime of the object. Qt stacks override cursors, so a
// BusyCursor nested inside another one (ExpandHandler called from RefreshFolderTree) restores them
// in the right order.
struct BusyCursor
{
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

FolderTreeView::FolderTreeView(const QString& myDocumentsPath, const QString& desktopPath, FolderKindFn kindOf,
                               QWidget* parent)
    : QTreeWidget(parent), m_myDocumentsPath(myDocumentsPath), m_desktopPath(desktopPath), m_kindOf(std::move(kindOf))
{
    setObjectName(QStringLiteral("TreeView1"));
    setHeaderHidden(true);
    setColumnCount(1);
    setIconSize(QSize(16, 16));
    setIndentation(16);
    // Every row is one line beside a 16-pixel picture; the view then finds a row's place
    // without adding up the heights of the thousands above it.
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Expansions the code makes itself (BuildTreeRoot, expandKeys) set m_filling, so the handler
    // does not list the same node a second time.
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (!m_filling)
            ExpandHandler(item);
    });
    // Both items are redrawn because showIcon picks the selected image key only for currentItem().
    // The item that lost the selection goes back to its normal picture.
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
        if (before)
            showIcon(before);
        if (now)
            showIcon(now);
    });
}

// The placeholder child is made without key data, so it yields an empty key, just as a null node
// does. ExpandHandler and expandedKeys rely on that empty key to recognise the placeholder.
QString FolderTreeView::keyOf(const QTreeWidgetItem* node)
{
    return node ? node->data(0, kKeyRole).toString() : QString();
}

// Returns null and adds nothing when makeNode refuses the key. A null parent makes a top-level
// item.
QTreeWidgetItem* FolderTreeView::addNode(QTreeWidgetItem* parent, const QString& key, const QString& text,
                                         const QString& normalKey, const QString& selectedKey)
{
    QTreeWidgetItem* item = makeNode(key, text, normalKey, selectedKey);
    if (item && parent)
        parent->addChild(item);
    else if (item)
        addTopLevelItem(item);
    return item;
}

// m_nodes is the only lookup by key, so a key never maps to two items: the first node made for a
// key keeps it, and any later request for the same key gets nullptr.
QTreeWidgetItem* FolderTreeView::makeNode(const QString& key, const QString& text, const QString& normalKey,
                                          const QString& selectedKey)
{
    if (key.isEmpty() || m_nodes.contains(key))
        return nullptr;
    auto* item = new QTreeWidgetItem();
    item->setText(0, text);
    item->setData(0, kKeyRole, key);
    m_nodes.insert(key, item);
    setImages(item, normalKey, selectedKey);
    return item;
}

void FolderTreeView::setImages(QTreeWidgetItem* node, const QString& normalKey, const QString& selectedKey)
{
    node->setData(0, kNormalRole, normalKey);
    node->setData(0, kSelectedRole, selectedKey);
    showIcon(node);
}

// ensureFacts runs first, so a child still awaiting its facts reports its real kind and not the
// plain-folder key it was filled with. An empty selected key falls back to the normal key, so the
// fixed nodes and drives show the same picture whether selected or not.
QString FolderTreeView::imageKeyOf(QTreeWidgetItem* node, bool selected)
{
    ensureFacts(node);
    const QString normal = node->data(0, kNormalRole).toString();
    const QString sel = node->data(0, kSelectedRole).toString();
    return selected && !sel.isEmpty() ? sel : normal;
}

// An image key missing from m_images caches an empty QIcon as well, so it is not looked up again.
// BuildTreeRoot clears m_icons whenever it rebuilds m_images.
QIcon FolderTreeView::iconOf(const QString& imageKey)
{
    // A folder of thousands of sub-folders shows a few pictures: each is made into an icon once.
    auto icon = m_icons.constFind(imageKey);
    if (icon == m_icons.cend()) {
        const QImage img = m_images.value(imageKey);
        icon = m_icons.insert(imageKey, img.isNull() ? QIcon() : QIcon(QPixmap::fromImage(img)));
    }
    return *icon;
}

void FolderTreeView::showIcon(QTreeWidgetItem* node)
{
    node->setIcon(0, iconOf(imageKeyOf(node, node == currentItem())));
}

// Only a node without children gets the placeholder. It is never added twice and never sits next
// to real children.
void FolderTreeView::AddDummyChild(QTreeWidgetItem* node)
{
    if (node && node->childCount() == 0)
        new QTreeWidgetItem(node, QStringList{kTreePlaceholder});
}

// Order matters. The old children go first, the placeholder makes ExpandHandler list the folder
// from disk again, and by the time setExpanded fires itemExpanded the placeholder is gone, so the
// folder is not listed a second time.
void FolderTreeView::ReloadNodeChildren(QTreeWidgetItem* node)
{
    if (!node)
        return;
    RemoveNodeChildren(node, true);
    AddDummyChild(node);
    ExpandHandler(node);
    node->setExpanded(true);
}

// Recursive over the subtree. A key entry is removed only when it points at this very item,
// because a folder listed twice keeps its first node under the key. Must run before the item is
// deleted: m_factsQueue may still hold the pointer, and findNextFacts passes over it only when it
// is no longer in m_awaitingFacts.
void FolderTreeView::forget(QTreeWidgetItem* node)
{
    m_awaitingFacts.remove(node);
    for (int i = 0; i < node->childCount(); ++i)
        forget(node->child(i));
    const QString key = keyOf(node);
    if (!key.isEmpty() && m_nodes.value(key) == node)
        m_nodes.remove(key);
}

// takeChildren detaches every child before it is forgotten and deleted. With keep false, the node
// itself is forgotten and deleted too, so the caller must not use it afterwards.
void FolderTreeView::RemoveNodeChildren(QTreeWidgetItem* node, bool keep)
{
    if (!node)
        return;
    const QList<QTreeWidgetItem*> children = node->takeChildren();
    for (QTreeWidgetItem* c : children) {
        forget(c);
        delete c;
    }
    if (!keep) {
        forget(node);
        delete node;
    }
}

// m_filling stays set during the whole rebuild, so expanding the desktop node does not run
// ExpandHandler. Every map, the facts queue and the icon cache are reset here. The drive list is
// read once and kept for drivesChanged and RevealFolderInTree, and the image list is built from
// that same list so each drive's image key exists.
void FolderTreeView::BuildTreeRoot()
{
    m_filling = true;
    clear();
    m_nodes.clear();
    m_awaitingFacts.clear();
    m_factsQueue.clear();
    m_factsNext = 0;
    m_drives = ListTreeDrives();
    m_images = BuildTreeImageList(m_desktopPath, m_myDocumentsPath, m_drives);
    m_icons.clear();
    QTreeWidgetItem* desk =
        addNode(nullptr, TreeKey::DeskTop, QStringLiteral("デスクトップ"), QStringLiteral("DeskTop"), {});
    // The documents folder's picture follows its kind. Kind 1, for example, gives
    // "MyDocument_Alb", and with no classifier the kind is 0.
    const QString docKey = KindImageKey(QStringLiteral("MyDocument"), m_kindOf ? m_kindOf(m_myDocumentsPath) : 0);
    const QString docText = QFileInfo(m_myDocumentsPath).fileName();
    if (QTreeWidgetItem* docs = addNode(desk, m_myDocumentsPath, docText, docKey, {}))
        AddDummyChild(docs);
    QTreeWidgetItem* computer =
        addNode(desk, TreeKey::MyComputer, QStringLiteral("マイコンピュータ"), QStringLiteral("MyComputer"), {});
    // Every drive gets its kind's picture and a placeholder whether or not it has sub-folders, so
    // it always shows an expand arrow. The stored drive type is what refreshDriveNode falls back
    // to when the medium is missing.
    for (const TreeDrive& d : m_drives) {
        const int kind = m_kindOf ? m_kindOf(d.root) : 0;
        if (QTreeWidgetItem* item = addNode(computer, d.root, d.text, KindImageKey(d.imageKey, kind), {})) {
            item->setData(0, kDriveTypeRole, d.driveType);
            AddDummyChild(item);
        }
    }
    addNode(desk, TreeKey::TrashBox, QStringLiteral("ゴミ箱"), QStringLiteral("TrashBox"), {});
    addNode(desk, TreeKey::AlbTrashBox, QStringLiteral("ｾﾞﾝﾄﾞﾗﾎﾞﾘｽﾄ内のゴミ箱"), QStringLiteral("AlbTrashBox"), {});
    if (desk)
        desk->setExpanded(true);
    m_filling = false;
}

// The fixed keys (desktop, computer, both trash nodes) are never listed from disk. Every new child
// takes the kind-0 pictures (closed as normal, open as selected), and their one icon is made once
// and shared by all of them.
void FolderTreeView::FillNodeChildren(QTreeWidgetItem* node)
{
    const QString key = keyOf(node);
    if (!node || isFixedTreeKey(key))
        return;
    // The children join the node as plain folders, all at once (one by one, the view would lay
    // itself out again for each of thousands), and await their facts: looking into each child
    // costs ten times its share of the listing.
    QString open, closed;
    FolderImageKeys(0, open, closed);
    const QIcon icon = iconOf(closed);
    const QList<TreeFolderEntry> kids = ListTreeChildNames(key);
    QList<QTreeWidgetItem*> items;
    items.reserve(kids.size());
    m_nodes.reserve(m_nodes.size() + kids.size());
    m_awaitingFacts.reserve(m_awaitingFacts.size() + kids.size());
    for (const TreeFolderEntry& e : kids) {
        // A key the tree has already (a folder listed twice) keeps its node.
        QTreeWidgetItem*& slot = m_nodes[e.path];
        if (slot)
            continue;
        auto* item = new QTreeWidgetItem();
        item->setText(0, e.name);
        item->setData(0, kKeyRole, e.path);
        item->setData(0, kNormalRole, closed);
        item->setData(0, kSelectedRole, open);
        item->setIcon(0, icon);
        slot = item;
        items.append(item);
        m_awaitingFacts.insert(item);
    }
    // The new items go into m_factsQueue in listing order. findNextFacts walks that queue, and
    // scheduleFacts starts the walk if it is not already running.
    node->addChildren(items);
    m_factsQueue.append(items);
    scheduleFacts();
}

// Runs of consecutive items with the same parent form one group. Items no longer awaiting (already
// found, or forgotten) fail the remove() and are dropped. The remove also marks each kept item as
// done before the lookup starts, so nothing looks the same item up twice.
void FolderTreeView::findFacts(const QList<QTreeWidgetItem*>& items)
{
    // The children of one folder are looked into together, through the folder held open.
    qsizetype i = 0;
    while (i < items.size()) {
        QTreeWidgetItem* parent = items[i]->parent();
        QList<QTreeWidgetItem*> group;
        QList<TreeFolderEntry> facts;
        for (; i < items.size() && items[i]->parent() == parent; ++i) {
            if (!m_awaitingFacts.remove(items[i]))
                continue;
            group.append(items[i]);
            facts.append(TreeFolderEntry{keyOf(items[i]), QString()});
        }
        // An item without a parent (a top-level node) is only taken off the awaiting set; no facts
        // are looked up for it.
        if (group.isEmpty() || !parent)
            continue;
        FindTreeChildFacts(keyOf(parent), facts, m_kindOf);
        for (qsizetype g = 0; g < group.size(); ++g) {
            // Plain folders already show as what they are.
            const int kind = facts[g].kind >= 0 && facts[g].kind < 3 ? facts[g].kind : 0;
            if (kind != 0) {
                QString open, closed;
                FolderImageKeys(kind, open, closed);
                setImages(group[g], closed, open);
            }
            if (facts[g].hasSubFolders)
                AddDummyChild(group[g]);
        }
    }
}

void FolderTreeView::ensureFacts(QTreeWidgetItem* item)
{
    if (item && m_awaitingFacts.contains(item))
        findFacts({item});
}

// At most one zero-time timer is pending at once, and none is started when no child awaits.
void FolderTreeView::scheduleFacts()
{
    if (m_factsScheduled || m_awaitingFacts.isEmpty())
        return;
    m_factsScheduled = true;
    QTimer::singleShot(0, this, &FolderTreeView::findNextFacts);
}

// Each run takes up to 1024 still-awaiting entries, starting at m_factsNext. A listing of 2500
// children, for example, is done in slices of 1024, 1024 and 452, one per turn of the event loop.
// Once the queue is used up it is cleared so it does not grow, and the run schedules another slice
// for as long as anything awaits.
void FolderTreeView::findNextFacts()
{
    // A slice takes a few milliseconds on all cores; the window answers between slices.
    constexpr qsizetype kSlice = 1024;
    m_factsScheduled = false;
    QList<QTreeWidgetItem*> slice;
    while (m_factsNext < m_factsQueue.size() && slice.size() < kSlice) {
        QTreeWidgetItem* item = m_factsQueue[m_factsNext++];
        if (m_awaitingFacts.contains(item))
            slice.append(item);
    }
    if (m_factsNext >= m_factsQueue.size()) {
        m_factsQueue.clear();
        m_factsNext = 0;
    }
    findFacts(slice);
    scheduleFacts();
}

void FolderTreeView::paintEvent(QPaintEvent* event)
{
    // The rows about to be painted show their facts, wherever the view was scrolled to.
    if (!m_awaitingFacts.isEmpty()) {
        // Brings the pending layout up to date, so itemAt and visualItemRect describe the rows
        // that are about to be painted.
        executeDelayedItemsLayout();
        const int bottom = viewport()->height();
        QList<QTreeWidgetItem*> shown;
        for (QTreeWidgetItem* item = itemAt(0, 0); item && visualItemRect(item).top() < bottom;
             item = itemBelow(item)) {
            if (m_awaitingFacts.contains(item))
                shown.append(item);
        }
        findFacts(shown);
    }
    QTreeWidget::paintEvent(event);
}

// Compares only the mount points and their order. A drive whose label changed still counts as
// unchanged.
bool FolderTreeView::drivesChanged() const
{
    const QList<TreeDrive> now = ListTreeDrives();
    if (now.size() != m_drives.size())
        return true;
    for (int i = 0; i < now.size(); ++i) {
        if (now[i].root != m_drives[i].root)
            return true;
    }
    return false;
}

// ensureFacts runs first so the node's own kind and arrow are known. On the computer node, a
// changed drive list rebuilds the whole tree and returns at once, because the node passed in was
// deleted by the rebuild. A drive node is refreshed before the placeholder check, so a placeholder
// that refreshDriveNode adds is filled in the same call.
void FolderTreeView::ExpandHandler(QTreeWidgetItem* node)
{
    if (!node)
        return;
    ensureFacts(node);
    if (keyOf(node) == TreeKey::MyComputer) {
        BusyCursor busy;
        if (drivesChanged()) {
            // A drive came or went: the tree is built anew, the computer node closed.
            BuildTreeRoot();
            return;
        }
    }
    if (node->parent() && keyOf(node->parent()) == TreeKey::MyComputer)
        refreshDriveNode(node);
    // Only the placeholder child counts here: exactly one child, with no key and the text "***". A
    // node whose only child is a real folder is not listed again.
    if (node->childCount() == 1 && keyOf(node->child(0)).isEmpty() && node->child(0)->text(0) == kTreePlaceholder) {
        BusyCursor busy;
        m_filling = true;
        delete node->takeChild(0);
        FillNodeChildren(node);
        m_filling = false;
    }
}

// The node's text, pictures and children are renewed in three cases: the drive is not ready, its
// text changed, or it has no children. Otherwise it is checked against a fresh listing of the
// mount point.
void FolderTreeView::refreshDriveNode(QTreeWidgetItem* node)
{
    // Fixed drives are never examined again; a removable medium may have been swapped.
    const QString root = keyOf(node);
    const DriveResult drive = drives().drive(root);
    // A drive without its medium keeps the type it was listed with.
    const int type = drive.ok() ? int(drive.info.type) : node->data(0, kDriveTypeRole).toInt();
    if (type == int(DriveType::Fixed))
        return;
    const QString text = DriveNodeText(drive.ok() ? drive.info.volumeName : QString(), type, root);
    bool refresh = !drive.ok() || node->text(0) != text || node->childCount() == 0;
    if (node->childCount() > 0 && keyOf(node->child(0)).isEmpty())
        refresh = false; // never filled
    if (!refresh) {
        // Every key shown under the node must still appear in a fresh listing. One missing key is
        // enough to renew the node.
        const QList<TreeFolderEntry> now = ListTreeChildren(root, {});
        for (int i = 0; i < node->childCount() && !refresh; ++i) {
            const QString key = keyOf(node->child(i));
            refresh = std::none_of(now.begin(), now.end(), [&](const TreeFolderEntry& e) { return e.path == key; });
        }
    }
    if (!refresh)
        return;
    node->setText(0, text);
    const int kind = drive.ok() && m_kindOf ? m_kindOf(root) : 0;
    // Only the picture-folder kind (2) adds its suffix to the drive's image key; any other kind
    // leaves the base key without a suffix.
    setImages(node, KindImageKey(node->data(0, kNormalRole).toString(), kind == 2 ? 2 : 0), {});
    RemoveNodeChildren(node, true);
    if (drive.ok() && HasTreeSubFolder(root))
        AddDummyChild(node);
}

// QTreeWidgetItemIterator walks the tree depth-first, so each parent comes before its descendants.
// Placeholders have an empty key and are left out. The const_cast is needed because the iterator
// only takes a non-const tree.
QStringList FolderTreeView::expandedKeys() const
{
    QStringList keys;
    QTreeWidgetItemIterator it(const_cast<FolderTreeView*>(this));
    for (; *it; ++it) {
        if ((*it)->isExpanded() && !keyOf(*it).isEmpty())
            keys.append(keyOf(*it));
    }
    return keys;
}

// The list order matters: a child's node exists only after its parent was filled by an earlier
// key. ExpandHandler may rebuild the whole tree (a drive change on the computer node), so the node
// is looked up by key again before it is expanded. m_filling keeps that expansion from running the
// handler a second time.
void FolderTreeView::expandKeys(const QStringList& keys)
{
    for (const QString& key : keys) {
        QTreeWidgetItem* item = node(key);
        if (!item)
            continue;
        if (!item->isExpanded()) {
            ExpandHandler(item);
            if (QTreeWidgetItem* again = node(key)) {
                m_filling = true;
                again->setExpanded(true);
                m_filling = false;
            }
        }
    }
}

// Updates are off during the rebuild and the re-expansion, so the tree is painted once. The
// expanded keys are read before BuildTreeRoot clears every node.
void FolderTreeView::RefreshFolderTree(const QString& selectKey)
{
    BusyCursor busy;
    setUpdatesEnabled(false);
    const QStringList keys = expandedKeys();
    BuildTreeRoot();
    expandKeys(keys);
    if (!selectKey.isEmpty())
        SelectNodeByKey(selectKey);
    setUpdatesEnabled(true);
}

// A folder that already has a node is only made current, without scrolling to it. Otherwise each
// node of the chain is looked up after the one before it was filled. For a drive mounted at
// /media/x and the folder /media/x/a/b, the chain is /media/x, /media/x/a, /media/x/a/b, and a key
// that still has no node ends the reveal with false.
bool FolderTreeView::RevealFolderInTree(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    if (QTreeWidgetItem* item = node(folder)) {
        setCurrentItem(item);
        return true;
    }
    QStringList roots;
    for (const TreeDrive& d : m_drives)
        roots.append(d.root);
    const QStringList chain = RevealKeyChain(folder, m_myDocumentsPath, roots);
    QTreeWidgetItem* last = nullptr;
    for (const QString& key : chain) {
        last = node(key);
        if (!last)
            return false;
        if (key != folder && !last->isExpanded())
            ExpandHandler(last);
    }
    if (!last)
        return false;
    setCurrentItem(last);
    scrollToItem(last);
    return true;
}

// A kind of -1 means classify the folder now. The normal key always takes the kind's suffix. The
// selected key takes it only on an ordinary folder node, and the documents folder, drives and top
// nodes keep theirs as it is. A select of 0 deselects the item but leaves currentItem unchanged.
void FolderTreeView::UpdateFolderNodeImage(const QString& path, int select, int kind)
{
    QTreeWidgetItem* item = node(path);
    if (!item)
        return;
    ensureFacts(item);
    if (kind == -1)
        kind = m_kindOf ? m_kindOf(path) : 0;
    const QString normal = KindImageKey(item->data(0, kNormalRole).toString(), kind);
    const QString sel = item->data(0, kSelectedRole).toString();
    const bool folderNode = path != m_myDocumentsPath && item->parent() && keyOf(item->parent()) != TreeKey::MyComputer;
    setImages(item, normal, folderNode && !sel.isEmpty() ? KindImageKey(sel, kind) : sel);
    if (select)
        setCurrentItem(item);
    else
        item->setSelected(false);
}

void FolderTreeView::SelectNodeByKey(const QString& key)
{
    if (QTreeWidgetItem* item = node(key))
        setCurrentItem(item);
}

// Walks the subtree with an explicit stack. Placeholders have no key and are skipped. Each key is
// rewritten against the renamed item's old key, and its text becomes the last part of the new
// path; the map entry moves along with it.
void FolderTreeView::RenameNodeKeys(QTreeWidgetItem* item, const QString& newKey)
{
    if (!item)
        return;
    const QString oldKey = keyOf(item);
    QList<QTreeWidgetItem*> stack{item};
    while (!stack.isEmpty()) {
        QTreeWidgetItem* n = stack.takeLast();
        const QString key = keyOf(n);
        if (key.isEmpty())
            continue;
        const QString renamed = RenamedDescendantKey(key, oldKey, newKey);
        m_nodes.remove(key);
        n->setData(0, kKeyRole, renamed);
        n->setText(0, QFileInfo(renamed).fileName());
        m_nodes.insert(renamed, n);
        for (int i = 0; i < n->childCount(); ++i)
            stack.append(n->child(i));
    }
}

// The checks run in order: the fixed keys, then any child of the computer node as a drive (even
// one whose key is the documents path), then the documents folder. ensureFacts makes an awaiting
// child report its real kind. The album and picture-folder kinds are recognised by their
// open-folder image keys.
TreeNodeKind FolderTreeView::nodeKind(QTreeWidgetItem* item)
{
    const QString key = keyOf(item);
    if (key == TreeKey::DeskTop)
        return TreeNodeKind::DeskTop;
    if (key == TreeKey::MyComputer)
        return TreeNodeKind::MyComputer;
    if (key == TreeKey::TrashBox)
        return TreeNodeKind::TrashBox;
    if (key == TreeKey::AlbTrashBox)
        return TreeNodeKind::AlbTrashBox;
    if (item && item->parent() && keyOf(item->parent()) == TreeKey::MyComputer)
        return TreeNodeKind::Drive;
    if (key == m_myDocumentsPath)
        return TreeNodeKind::MyDocuments;
    ensureFacts(item);
    const QString sel = item ? item->data(0, kSelectedRole).toString() : QString();
    if (sel == QLatin1String("OpenFolder_Alb") || sel == QLatin1String("OpenFolder_Pic"))
        return TreeNodeKind::AlbumFolder;
    return TreeNodeKind::PlainFolder;
}

} // namespace zv
