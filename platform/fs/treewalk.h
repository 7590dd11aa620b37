#pragma once
// Iterative walks of folder trees. They never follow symbolic links and remember the
// folders they have visited (device and inode), so neither a link loop nor a bind
// mount loop can hang them; depth is bounded by kMaxWalkDepth.

#include "platform/fs/dirlookup.h"
#include "platform/fs/fsresult.h"

#include <QString>

#include <functional>

namespace zv {

constexpr int kMaxWalkDepth = 256;

// What the visitor is told about one folder of the walk.
struct WalkFolder
{
    QString path;            // full path of the folder
    int depth = 0;           // 0 for the start folder
    QList<DirEntry> entries; // its entries that the mask lets through, sorted
};

// What the visitor answers.
enum class WalkStep { Continue, SkipChildren, Stop };

// Walks the tree below folder in pre-order: the visitor sees a folder and its listing
// (entries matching mask) before any folder below it; it descends into those entries
// that are folders (not links) and for which descend() answers true (all when null).
// onLeave, when given, is called after a folder's whole subtree is done (post-order).
// A folder that cannot be read goes to onError: returning true skips it and goes on,
// false ends the walk with that failure. A folder deeper than kMaxWalkDepth is such an
// error (Invalid).
struct WalkCallbacks
{
    std::function<WalkStep(const WalkFolder&)> visit;
    std::function<bool(const WalkFolder&, const DirEntry&)> descend;
    std::function<void(const QString&)> onLeave;
    std::function<bool(const QString&, const FsResult&)> onError;
};
FsResult walkTree(const QString& folder, int mask, const WalkCallbacks& callbacks);

// What a walk that lists each folder on its own (several at once, say) needs of one folder:
// the names of the entries a walk with mask Attr::Directory descends into (folders, not links,
// not hidden), sorted as dirList sorts them, and the folder's identity (device and inode) to
// find loops with. The entries' kinds come from the listing itself: an entry's attributes are
// read only where the file system does not tell its kind, and the hidden list only where the
// folder has one. Names that `wanted` (when given) refuses are left out before that. Any thread.
struct SubFolderListing
{
    QStringList names;
    quint64 device = 0;
    quint64 inode = 0;
};
FsResult listWalkedSubFolders(const QString& folder, SubFolderListing& out,
                              const std::function<bool(const QString& name)>& wanted = {});

// Size of a tree: the sum of the lengths of its regular files, hidden ones included.
// Limits as the program's size walk has them (0 = none): they are tested on entering a
// folder, so a walk finishes the folder in which it passes one. The elapsed time adds
// every folder's own duration, sub-folders included, so it runs ahead of the clock on
// deep trees. limitReached is only ever set to true.
struct TreeSizeResult
{
    qint64 size = 0;
    FsResult result;
};
TreeSizeResult treeSize(const QString& folder, double timeLimitSeconds, double sizeLimit, bool& limitReached);

} // namespace zv
