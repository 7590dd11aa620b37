/*
 * Walks a folder tree depth-first with an explicit stack instead of recursion, and serves two
 * users of that walk. walkTree keeps one Frame per open folder, holding the sub-folder paths still
 * to enter. enter() lists and visits a folder and pushes its frame, and the loop pops a frame only
 * after all its children are done, which is when onLeave runs. A set of device and inode pairs,
 * shared by the whole walk, stops it from entering any folder twice. listWalkedSubFolders lists
 * one folder's sub-folders straight from its directory entries, and treeSize sums file sizes
 * through walkTree's callbacks while timing each folder.
 */
#include "platform/fs/treewalk.h"

#include "platform/fs/attributes.h"
#include "platform/fs/fsinternal.h"

#include <QElapsedTimer>
#include <QSet>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <vector>

namespace zv {

using namespace fsinternal;

namespace {

using FolderId = QPair<quint64, quint64>;

// Marks a folder as visited; false when it was visited before (a loop) or is gone.
bool firstVisit(QSet<FolderId>& seen, const QString& path)
{
    struct stat st = {};
    // stat follows links, so a folder reached by two paths gives the same pair; a failing stat is
    // let through so that dirList reports the real error.
    if (::stat(enc(path).constData(), &st) != 0)
        return true; // the listing will report it
    const FolderId id{quint64(st.st_dev), quint64(st.st_ino)};
    if (seen.contains(id))
        return false;
    seen.insert(id);
    return true;
}

} // namespace

FsResult walkTree(const QString& folder, int mask, const WalkCallbacks& cb)
{
    struct Frame
    {
        QString path;
        int depth;
        QStringList children;
        int next = 0;
    };
    std::vector<Frame> stack;
    QSet<FolderId> seen;

    // Lists and visits one folder; pushes a frame for its children. False ends the walk.
    FsResult ended;
    auto enter = [&](const QString& path, int depth) -> bool {
        // A folder seen before is skipped silently: it gets no visit and no frame, and so no
        // onLeave.
        if (!firstVisit(seen, path))
            return true;
        WalkFolder wf;
        wf.path = path;
        wf.depth = depth;
        FsResult r;
        // The start folder has depth 0, so depths 0 to kMaxWalkDepth are listed and the first
        // folder at kMaxWalkDepth + 1 fails.
        if (depth > kMaxWalkDepth)
            r = FsResult::failure(FsError::Invalid, path + QStringLiteral(": folders nested too deep"));
        else
            r = dirList(childPath(path, QStringLiteral("*")), mask, wf.entries);
        if (!r) {
            // An error the callback skips pushes no frame, so onLeave is not called for that
            // folder either.
            if (cb.onError && cb.onError(path, r))
                return true;
            ended = r;
            return false;
        }
        const WalkStep step = cb.visit ? cb.visit(wf) : WalkStep::Continue;
        if (step == WalkStep::Stop)
            return false;
        // SkipChildren still pushes a frame, with no children, so onLeave runs for that folder as
        // for any other.
        Frame f{path, depth, {}};
        if (step == WalkStep::Continue) {
            for (const DirEntry& e : std::as_const(wf.entries)) {
                // Links to folders are never entered; a null descend accepts every folder.
                if ((e.attributes & Attr::Directory) && !e.isSymlink && (!cb.descend || cb.descend(wf, e)))
                    f.children.append(childPath(path, e.name));
            }
        }
        stack.push_back(std::move(f));
        return true;
    };

    if (!enter(folder, 0))
        return ended;
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < top.children.size()) {
            // The child path and depth are copied before enter(), because pushing a new frame can
            // move the vector and leave top dangling; the loop then starts again from the new top.
            const QString child = top.children.at(top.next++);
            const int depth = top.depth + 1;
            if (!enter(child, depth))
                return ended;
            continue;
        }
        // Copied for the same reason: pop_back destroys the frame that top refers to.
        const QString done = top.path;
        stack.pop_back();
        if (cb.onLeave)
            cb.onLeave(done);
    }
    return FsResult::success();
}

FsResult listWalkedSubFolders(const QString& folder, SubFolderListing& out,
                              const std::function<bool(const QString& name)>& wanted)
{
    // out is reset first, so on any failure the caller sees no names and a zero identity.
    out = SubFolderListing();
    struct stat st = {};
    if (::stat(enc(folder).constData(), &st) != 0)
        return FsResult::fromErrno(errno, folder);
    out.device = quint64(st.st_dev);
    out.inode = quint64(st.st_ino);
    bool hasHiddenList = false;
    FolderHidden hidden;
    const FsResult r = readTypedNames(
        folder,
        [&](int dfd, const char* raw, unsigned char type) {
            // A dot name is hidden.
            if (raw[0] == '.') {
                // Dot names are never listed, but a .hidden file among them is noted, so the
                // hidden list is read only where it exists.
                hasHiddenList = hasHiddenList || std::strcmp(raw, ".hidden") == 0;
                return;
            }
            bool isFolder = type == DT_DIR;
            // When the file system gives no kind, fstatat without following links decides, so a
            // link to a folder is not taken for a folder.
            if (type == DT_UNKNOWN) {
                struct stat entry = {};
                isFolder = ::fstatat(dfd, raw, &entry, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(entry.st_mode);
            }
            if (isFolder) {
                QString name = QFile::decodeName(raw);
                if (!wanted || wanted(name))
                    out.names.append(std::move(name));
            }
        },
        &hidden.native);
    if (!r)
        return r;
    // With no names there is nothing to filter, so the hidden list is not read.
    if (!out.names.isEmpty()) {
        if (hasHiddenList) {
            const QStringList listed = hiddenList(folder);
            hidden.listed = QSet<QString>(listed.begin(), listed.end());
        }
        out.names.removeIf([&](const QString& name) { return hidden.isHidden(folder, name); });
        std::sort(out.names.begin(), out.names.end(), precedesInListing);
    }
    return FsResult::success();
}

TreeSizeResult treeSize(const QString& folder, double timeLimitSeconds, double sizeLimit, bool& limitReached)
{
    TreeSizeResult out;
    double elapsed = 0;
    // orEqual is false while walking, so a limit stops the walk only once it is passed; the final
    // check uses >=, so reaching a limit exactly still sets limitReached. A limit of 0 is never
    // tested.
    auto passed = [&](bool orEqual) {
        const double total = double(out.size);
        if (orEqual)
            return (timeLimitSeconds != 0 && elapsed >= timeLimitSeconds) || (sizeLimit != 0 && total >= sizeLimit);
        return (timeLimitSeconds != 0 && elapsed > timeLimitSeconds) || (sizeLimit != 0 && total > sizeLimit);
    };

    // Each folder's step times itself with its sub-folders and adds that to the elapsed
    // time when it ends, as the recursive walk did.
    std::vector<QElapsedTimer> timers;
    WalkCallbacks cb;
    cb.visit = [&](const WalkFolder& wf) {
        if (passed(false))
            return WalkStep::Stop;
        for (const DirEntry& e : wf.entries) {
            if (!(e.attributes & Attr::Directory) && !e.isSymlink)
                out.size += e.size;
        }
        return WalkStep::Continue;
    };
    cb.descend = [&](const WalkFolder&, const DirEntry&) { return true; };
    // Each timer belongs to the innermost open folder: one is pushed for every visit that does not
    // stop, walkTree pushes a frame for exactly those visits, and popping that frame calls
    // onLeave.
    cb.onLeave = [&](const QString&) {
        if (!timers.empty()) {
            elapsed += double(timers.back().nsecsElapsed()) / 1e9;
            timers.pop_back();
        }
    };
    auto visit = cb.visit;
    // The first visit is captured by value, because capturing cb.visit by reference would call
    // this wrapper itself. The timer starts after the sizes are summed, and only when the walk
    // goes on.
    cb.visit = [&, visit](const WalkFolder& wf) {
        const WalkStep step = visit(wf);
        if (step != WalkStep::Stop) {
            timers.emplace_back();
            timers.back().start();
        }
        return step;
    };
    // No onError is set, so an unreadable folder ends the walk with its failure in out.result.
    out.result = walkTree(folder, Attr::Directory | Attr::Hidden, cb);
    if (passed(true))
        limitReached = true;
    return out;
}

} // namespace zv
