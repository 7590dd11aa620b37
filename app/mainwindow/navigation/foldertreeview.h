#pragma once
// TreeView1: the folder tree of the left pane. The desktop root with the documents
// folder, "マイコンピュータ" with the drives, the desktop trash and the program's own trash;
// folder nodes are filled when first expanded. Node keys are whole paths (a drive's key
// is its mount point) or the fixed keys; the placeholder child "***" marks a node not
// filled yet. A folder node shows its children as soon as they are listed; each child's
// kind (its pictures) and whether it has sub-folders (its expand arrow) are found for the
// rows on screen before they are painted, for any child the moment something asks, and for
// the rest a slice at a time while the window keeps answering. Mouse presses and releases
// are reported as signals; the left pane decides what they do. UI thread only.

#include "app/mainwindow/navigation/foldertreenodes.h"
#include "app/mainwindow/navigation/treepopupmenu.h"

#include <QHash>
#include <QIcon>
#include <QImage>
#include <QSet>
#include <QTreeWidget>

namespace zv {

class FolderTreeView : public QTreeWidget
{
    Q_OBJECT

public:
    // kindOf classifies folders (1 album, 2 picture folder, 0 plain).
    FolderTreeView(const QString& myDocumentsPath, const QString& desktopPath, FolderKindFn kindOf,
                   QWidget* parent = nullptr);

    // Empties the tree and adds the fixed nodes and the drives.
    void BuildTreeRoot();
    // Adds the node's shown sub-folders (the caller removed the placeholder first).
    void FillNodeChildren(QTreeWidgetItem* node);
    // The expand handling: checks the computer node's drives, then replaces the
    // placeholder with the sub-folders.
    void ExpandHandler(QTreeWidgetItem* node);
    // Rebuilds the tree, expands again what was expanded and selects selectKey's node.
    void RefreshFolderTree(const QString& selectKey);
    // Fills the tree along the folder's path and selects its node; false when a node on
    // the way is missing.
    bool RevealFolderInTree(const QString& folder);
    // The node's pictures for the folder kind (-1: classify now); select sets or clears
    // its selection.
    void UpdateFolderNodeImage(const QString& path, int select, int kind);
    void SelectNodeByKey(const QString& key);
    // The node and its filled descendants take keys below newKey.
    void RenameNodeKeys(QTreeWidgetItem* node, const QString& newKey);
    // Removes the node's children; keep false removes the node itself too.
    void RemoveNodeChildren(QTreeWidgetItem* node, bool keep);
    void AddDummyChild(QTreeWidgetItem* node);
    // The node lists its sub-folders anew from the disk and is shown expanded (after a
    // folder was made, moved or copied into it). A null node: nothing.
    void ReloadNodeChildren(QTreeWidgetItem* node);

    QTreeWidgetItem* node(const QString& key) const { return m_nodes.value(key); }
    static QString keyOf(const QTreeWidgetItem* node);
    TreeNodeKind nodeKind(QTreeWidgetItem* node);
    // Keys of all expanded nodes, parents before their descendants.
    QStringList expandedKeys() const;
    // Expands the nodes of the keys in order (keys without a node are skipped).
    void expandKeys(const QStringList& keys);
    const QHash<QString, QImage>& images() const { return m_images; }
    QString imageKeyOf(QTreeWidgetItem* node, bool selected);
    // The children whose kind and sub-folders are still to be found.
    qsizetype childrenAwaitingFacts() const { return m_awaitingFacts.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, const QString& text, const QString& normalKey,
                             const QString& selectedKey);
    // A node of the tree not yet placed in it (nullptr for an empty or known key).
    QTreeWidgetItem* makeNode(const QString& key, const QString& text, const QString& normalKey,
                              const QString& selectedKey);
    void setImages(QTreeWidgetItem* node, const QString& normalKey, const QString& selectedKey);
    QIcon iconOf(const QString& imageKey);
    void showIcon(QTreeWidgetItem* node);
    void forget(QTreeWidgetItem* node);
    bool drivesChanged() const;
    // A drive that is not fixed: new text, picture and children when its medium changed.
    void refreshDriveNode(QTreeWidgetItem* node);
    // Finds the kind and sub-folders of those of the items still awaiting them.
    void findFacts(const QList<QTreeWidgetItem*>& items);
    void ensureFacts(QTreeWidgetItem* item);
    void scheduleFacts();
    void findNextFacts();

    QString m_myDocumentsPath;
    QString m_desktopPath;
    FolderKindFn m_kindOf;
    QHash<QString, QTreeWidgetItem*> m_nodes;
    QHash<QString, QImage> m_images;
    QHash<QString, QIcon> m_icons; // made from m_images as they are first shown
    QList<TreeDrive> m_drives;
    bool m_filling = false;
    QSet<QTreeWidgetItem*> m_awaitingFacts;
    // The awaiting children in the order they were listed, from m_factsNext on; an entry no
    // longer awaiting (found, or removed with its node) is passed over.
    QList<QTreeWidgetItem*> m_factsQueue;
    qsizetype m_factsNext = 0;
    bool m_factsScheduled = false;
};

} // namespace zv
