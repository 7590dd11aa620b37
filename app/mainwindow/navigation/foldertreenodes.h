#pragma once
// The folder tree's node model without widgets: the fixed keys of the top nodes, the
// sub-folders a folder node shows (sorted, without the album information folders and
// hidden folders, never through a symbolic link), the drives under "マイコンピュータ",
// the image keys by folder kind, and the chain of keys that leads to a folder. Keys are
// whole paths compared exactly; a drive's key is its mount point. UI thread only (a listing
// spreads its own work over the cores).

#include "app/mainwindow/state/treekeys.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace zv {

// The text of the placeholder child that makes a node expandable before it is filled.
inline const QString kTreePlaceholder = QStringLiteral("***");

// Folder kind of a path: 1 album, 2 picture folder, 0 plain (FolderFacts::ClassifyFolder).
// A listing asks it from several threads at once, each about other folders.
using FolderKindFn = std::function<int(const QString&)>;

struct TreeFolderEntry
{
    QString path; // the node key
    QString name; // the node text
    int kind = 0;
    bool hasSubFolders = false; // gets the placeholder child
};

// True for the folders no listing of sub-folders shows: "sFolder", "rFolder", "pFolder",
// "System Volume Information" and "RECYCLER", in any letter case.
bool IsLeftOutFolderName(const QString& name);

// True for the fixed keys of the desktop, computer and the two trash nodes.
bool isFixedTreeKey(const QString& key);

// The sub-folders a folder node shows, sorted by name ignoring case (equal names keep
// their order): without "sFolder", "rFolder", "pFolder", "System Volume Information",
// "RECYCLER", hidden folders and symbolic links; at most 32,767. A path that is no
// readable folder gives none. The children are looked into on all cores.
QList<TreeFolderEntry> ListTreeChildren(const QString& folder, const FolderKindFn& kindOf);

// The same in two steps: the sub-folders shown, in order, without their facts; then the
// kind and sub-folders of each of the given children of `folder` (paths set), found on all
// cores.
QList<TreeFolderEntry> ListTreeChildNames(const QString& folder);
void FindTreeChildFacts(const QString& folder, QList<TreeFolderEntry>& children, const FolderKindFn& kindOf);

// True when the folder has a sub-folder the tree would show (hidden ones and the
// information folders do not count, links are not followed).
bool HasTreeSubFolder(const QString& folder);

// The closed and open image keys of a folder kind.
void FolderImageKeys(int kind, QString& openKey, QString& closedKey);
// The base key with "_Alb" (kind 1) or "_Pic" (kind 2) added; a key that has a suffix
// loses it first.
QString KindImageKey(const QString& key, int kind);

// One drive node under the computer node.
struct TreeDrive
{
    QString root;     // mount point: the node key
    QString text;     // label (or type name) and " (" mount point ")"
    QString imageKey; // the drive's own image key: "Drive" + its number
    int driveType = 0;
};

// The type name of a drive type code (1 removable, 2 fixed, 3 network, 4 CD, 5 RAM, 0 unknown).
QString DriveTypeName(int driveType);
// "label (root)", the type name standing in for an empty label.
QString DriveNodeText(const QString& label, int driveType, const QString& root);

// The drives the computer node lists: the root file system, the home folder's file
// system and every file system mounted under /media, /run/media or /mnt, in mount order.
QList<TreeDrive> ListTreeDrives();
// The same from a mountinfo text (tests); the ready and label facts come from the drive service.
QList<TreeDrive> TreeDrivesFromMountInfo(const QByteArray& mountInfo, const QString& homeFolder);

// The keys of the nodes from the start node down to the folder, for revealing it: the
// documents folder when the folder lies in it, otherwise the deepest drive root that
// holds it. Empty when no start node holds it.
QStringList RevealKeyChain(const QString& folder, const QString& myDocumentsPath, const QStringList& driveRoots);

// The key a descendant takes when its ancestor's key changes from oldKey to newKey.
QString RenamedDescendantKey(const QString& key, const QString& oldKey, const QString& newKey);

} // namespace zv
