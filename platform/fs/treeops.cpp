#include "platform/fs/fileops.h"

#include "platform/fs/creationrecord.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fsinternal.h"
#include "platform/fs/safewrite.h"
#include "platform/threads/paralleljobs.h"

#include <QDir>
#include <QSet>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <deque>
#include <thread>
#include <vector>

namespace zv {

using namespace fsinternal;

namespace {

// What was made at path is told to the thread's recorder; where that fails it goes again.
FsResult recordMadeAt(const QString& path, bool folder)
{
    struct stat st = {};
    if (!lstatOf(path, st)) {
        const FsResult r = FsResult::fromErrno(errno, path);
        folder ? ::rmdir(enc(path).constData()) : ::unlink(enc(path).constData());
        return r;
    }
    // One made where it may not stand is gone already.
    if (const FsResult placed = checkPlaced(path, st); !placed)
        return placed;
    const FsResult r = recordMade(path, st);
    if (!r)
        folder ? ::rmdir(enc(path).constData()) : ::unlink(enc(path).constData());
    return r;
}

FsResult copyLink(const QString& source, const QString& target)
{
    char buf[PATH_MAX + 1];
    const ssize_t n = ::readlink(enc(source).constData(), buf, PATH_MAX);
    if (n < 0)
        return FsResult::fromErrno(errno, source);
    buf[n] = 0;
    if (const FsResult planned = recordPlanned(target); !planned)
        return planned;
    const ProvedFolder into(target);
    if (!into.result()) {
        recordAbandoned(target);
        return into.result();
    }
    if (::symlinkat(buf, into.fd(), into.name()) != 0) {
        const int err = errno;
        recordAbandoned(target);
        return FsResult::fromErrno(err, target);
    }
    return recordMadeAt(target, false);
}

// One folder level made (a folder of the copy), recorded as copyLink records a link.
FsResult makeCopyFolder(const QString& path)
{
    if (const FsResult planned = recordPlanned(path); !planned)
        return planned;
    const ProvedFolder into(path);
    if (!into.result()) {
        recordAbandoned(path);
        return into.result();
    }
    if (::mkdirat(into.fd(), into.name(), 0700) != 0) {
        const int err = errno;
        recordAbandoned(path);
        return FsResult::fromErrno(err, path);
    }
    return recordMadeAt(path, true);
}
bool treeArrived(const QString& source, const QString& target)
{
    std::vector<std::pair<QString, QString>> stack{{source, target}};
    // The files' bytes are compared once the tree's shape is known, on several threads: a tree
    // of thousands of small files waits mostly on opening and reading them one by one.
    std::vector<std::pair<QString, QString>> files;
    QSet<FileId> seen;
    while (!stack.empty()) {
        auto [src, dst] = stack.back();
        stack.pop_back();
        struct stat s = {}, d = {};
        if (!lstatOf(src, s) || !lstatOf(dst, d))
            return false;
        if (S_ISLNK(s.st_mode)) {
            if (!S_ISLNK(d.st_mode))
                return false;
            continue;
        }
        if (S_ISREG(s.st_mode)) {
            if (!S_ISREG(d.st_mode) || s.st_size != d.st_size)
                return false;
            files.emplace_back(std::move(src), std::move(dst));
            continue;
        }
        if (!S_ISDIR(s.st_mode))
            continue; // devices, pipes and sockets are not copied
        if (!S_ISDIR(d.st_mode))
            return false;
        const FileId id = fileIdOf(s);
        if (seen.contains(id))
            continue;
        seen.insert(id);
        FsResult r;
        const QStringList names = entriesOf(src, r);
        if (!r)
            return false;
        for (const QString& n : names)
            stack.emplace_back(childPath(src, n), childPath(dst, n));
    }
    std::atomic<size_t> next{0};
    std::atomic<bool> same{true};
    const auto compare = [&] {
        for (size_t i = next++; i < files.size() && same; i = next++)
            if (!sameFileContent(files[i].first, files[i].second))
                same = false;
    };
    const size_t threads = std::min<size_t>(size_t(std::max(1, usableCores())), std::min<size_t>(files.size(), 8));
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t)
        helpers.emplace_back(compare);
    compare();
    for (std::thread& t : helpers)
        t.join();
    return same;
}
} // namespace

FsResult moveEntry(const QString& source, const QString& target)
{
    struct stat st = {};
    if (!lstatOf(source, st))
        return FsResult::fromErrno(errno, source);
    if (pathExists(target))
        return FsResult::failure(FsError::Exists, target);
    if (!forceCrossDevice()) {
        const FsResult r = renameNoReplace(source, target);
        if (r.error != FsError::CrossDevice)
            return r;
    }
    // Across file systems: a complete copy under the target's name, only then the deletion.
    // Whatever a killed run leaves is either a temporary or a complete target beside its source.
    // The temporary's name follows from the source's identity, so that the journal of a move
    // names it exactly; a name taken already (what a killed run left) gives way to a fresh one.
    TemporaryFolderRecord named;
    named.preferred = moveTemporaryName(target, st.st_dev, st.st_ino, st.st_size, fs::nanoseconds(st.st_mtim));
    FsResult r = copyTreeThroughTemporary(source, target, named);
    if (!r)
        return r;
    carryHiddenMark(source, target, false);
    r = deleteTree(source);
    if (!r)
        return FsResult::failure(FsError::SourceLeft, r.text);
    return FsResult::success();
}

namespace {
// statfs's f_type of FUSE and fuseblk mounts.
constexpr long kFuseMagic = 0x65735546;

// The entries of a copied tree named together in a recorder's log before any of them is made:
// one flush of the log for so many, instead of one for each.
constexpr size_t kPlannedTogether = 1024;

// One entry of the source tree to be made at the copy.
struct TreeEntry
{
    QString src;
    QString dst;
    mode_t mode = 0; // the source's type and permissions
};

// The source tree's entries in the order they are made: a folder before what it holds. The
// source is read ahead of the copy, a folder at a time, so that many entries can be named
// before the first of them is made.
class TreeListing
{
public:
    TreeListing(const QString& source, const QString& target, const struct stat& top)
        : m_folders{{source, target}}, m_seen{fileIdOf(top)}
    {
    }

    // Up to n entries, fewer at the end; a failure to read the source stops the listing.
    FsResult take(size_t n, std::vector<TreeEntry>& out)
    {
        out.clear();
        while (out.size() < n) {
            if (m_ahead.empty() && !readNextFolder())
                break;
            if (!m_result)
                return m_result;
            while (!m_ahead.empty() && out.size() < n) {
                out.push_back(std::move(m_ahead.front()));
                m_ahead.pop_front();
            }
        }
        return m_result;
    }

private:
    bool readNextFolder()
    {
        if (m_folders.empty() || !m_result)
            return false;
        auto [src, dst] = m_folders.back();
        m_folders.pop_back();
        const QStringList names = entriesOf(src, m_result);
        for (const QString& n : names) {
            if (!m_result)
                break;
            TreeEntry e{childPath(src, n), childPath(dst, n)};
            struct stat est = {};
            if (!lstatOf(e.src, est)) {
                m_result = FsResult::fromErrno(errno, e.src);
                break;
            }
            e.mode = est.st_mode;
            if (S_ISDIR(est.st_mode)) {
                const FileId id = fileIdOf(est);
                if (m_seen.contains(id))
                    continue;
                m_seen.insert(id);
                m_folders.emplace_back(e.src, e.dst);
            } else if (!S_ISLNK(est.st_mode) && !S_ISREG(est.st_mode)) {
                continue; // devices, pipes and sockets are not copied
            }
            m_ahead.push_back(std::move(e));
        }
        return true;
    }

    std::vector<std::pair<QString, QString>> m_folders;
    std::deque<TreeEntry> m_ahead;
    QSet<FileId> m_seen;
    FsResult m_result;
};

// madeTop: told once the target folder exists, before anything is copied into it; a failure
// there stops the copy. direct: the target is a temporary (a folder renamed into place once
// complete, or the temporary name of a moved file), so its files are written under their own
// names, with no temporary each, and the recorder of the thread is told the names of many
// entries at once before they are made.
FsResult copyTreeImpl(const QString& source, const QString& target, bool durable,
                      const std::function<void(const QString&)>& wrote = {},
                      const std::function<FsResult()>& madeTop = {}, bool direct = false)
{
    auto told = [&](const QString& path) {
        if (wrote)
            wrote(path);
    };
    struct stat st = {};
    if (!lstatOf(source, st))
        return FsResult::fromErrno(errno, source);
    if (pathExists(target))
        return FsResult::failure(FsError::Exists, target);
    if (!S_ISDIR(st.st_mode)) {
        const FsResult r =
            S_ISLNK(st.st_mode) ? copyLink(source, target) : copyFileNew(source, target, false, durable, direct);
        if (r) {
            told(target);
            carryHiddenMark(source, target, false);
        }
        return r;
    }
    const QString cleanSource = QDir::cleanPath(QDir(source).absolutePath());
    const QString cleanTarget = QDir::cleanPath(QDir(target).absolutePath());
    if (cleanTarget.startsWith(cleanSource + QLatin1Char('/')))
        return FsResult::failure(FsError::Invalid, target + QStringLiteral(": lies inside the copied folder"));

    if (const FsResult made = makeCopyFolder(target); !made)
        return made;
    if (madeTop) {
        if (const FsResult recorded = madeTop(); !recorded) {
            ::rmdir(enc(target).constData());
            return recorded;
        }
    }
    told(target);
    struct Pending
    {
        QString dst;
        mode_t mode;
    };
    std::vector<Pending> modes{{target, st.st_mode & 07777}};
    TreeListing listing(source, target, st);
    std::vector<TreeEntry> batch;
    FsResult r;
    while (r) {
        r = listing.take(direct ? kPlannedTogether : 1, batch);
        if (!r || batch.empty())
            break;
        if (direct) {
            // Named before any of them is made; a name never made is harmless to the recovery,
            // which removes only what stands there as the copy's.
            QStringList names;
            names.reserve(qsizetype(batch.size()));
            for (const TreeEntry& e : batch)
                names.append(e.dst);
            r = recordPlannedAhead(names);
            if (!r)
                break;
            fileStep();
        }
        for (const TreeEntry& e : batch) {
            if (S_ISLNK(e.mode)) {
                r = copyLink(e.src, e.dst);
            } else if (S_ISREG(e.mode)) {
                r = copyFileNew(e.src, e.dst, false, durable, direct);
                if (r)
                    told(e.dst);
            } else {
                r = makeCopyFolder(e.dst);
                if (r) {
                    told(e.dst);
                    modes.push_back({e.dst, e.mode & 07777});
                }
            }
            if (!r)
                break;
        }
    }
    if (!r) {
        deleteTree(target);
        return r;
    }
    // Folder permissions last, so that a read-only source folder could be filled.
    for (auto it = modes.rbegin(); it != modes.rend(); ++it)
        ::chmod(enc(it->dst).constData(), it->mode);
    carryHiddenMark(source, target, false);
    return FsResult::success();
}
} // namespace

FsResult copyTree(const QString& source, const QString& target)
{
    return copyTreeImpl(source, target, true);
}

FsResult copyTreeThroughTemporary(const QString& source, const QString& target, const TemporaryFolderRecord& record)
{
    if (pathExists(target))
        return FsResult::failure(FsError::Exists, target);
    struct stat taken = {};
    const QString temp =
        !record.preferred.isEmpty() && !lstatOf(record.preferred, taken) ? record.preferred : freshSibling(target);
    if (record.planned) {
        if (const FsResult r = record.planned(temp); !r)
            return r;
    }
    const auto made = [&]() -> FsResult {
        const std::optional<FolderIdentity> id = folderIdentity(temp);
        if (!id)
            return FsResult::fromErrno(errno, temp);
        return record.made ? record.made(temp, *id) : FsResult::success();
    };
    // A single file is flushed by itself. A tree's files are flushed together, once the whole
    // tree is written: it is seen only under the temporary's name until the rename below, so no
    // file of it needs to be on the disk before then. copyTreeImpl removes what it made when it
    // fails.
    // On a file system in user space (ntfs-3g, exfat-fuse on a USB disk) a flush of the file
    // system need not reach the disk, a file's own flush does: each file is flushed there.
    struct stat top = {};
    struct statfs where = {};
    const bool inUserSpace = ::statfs(enc(parentOf(target)).constData(), &where) != 0 || where.f_type == kFuseMagic;
    const bool flushTogether = lstatOf(source, top) && S_ISDIR(top.st_mode) && !inUserSpace;
    FsResult r = copyTreeImpl(source, temp, !flushTogether, {}, made, true);
    if (!r)
        return r;
    if (!treeArrived(source, temp)) {
        deleteTree(temp);
        return FsResult::failure(FsError::Io, target + QStringLiteral(": the copy differs from the source"));
    }
    if (flushTogether) {
        const int fd = ::open(enc(temp).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int err = fd < 0 ? errno : ::syncfs(fd) != 0 ? errno : 0;
        if (fd >= 0)
            ::close(fd);
        if (err != 0) {
            deleteTree(temp);
            if (err == ENOSPC || err == EIO || err == EDQUOT || err == EROFS)
                noteWriteFailure(err);
            return FsResult::fromErrno(err, target);
        }
    }
    r = renameNoReplace(temp, target);
    if (!r) {
        deleteTree(temp);
        return r;
    }
    // The name on the disk too, before a caller deletes the source of a move or forgets its
    // journal.
    if (flushTogether)
        syncFolder(parentOf(target));
    return r;
}

std::optional<FolderIdentity> folderIdentity(const QString& path)
{
    const FolderIdentity id = fs::entryIdentity(path);
    if (!id.present())
        return std::nullopt; // errno as the look left it
    if (id.type != 'd') {
        errno = ENOTDIR;
        return std::nullopt;
    }
    return id;
}

FsResult copyTreeUnsynced(const QString& source, const QString& target,
                          const std::function<void(const QString&)>& wrote)
{
    return copyTreeImpl(source, target, false, wrote);
}

FsResult deleteTree(const QString& path)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return FsResult::failure(FsError::Invalid, path);
    struct stat top = {};
    if (!lstatOf(path, top))
        return FsResult::fromErrno(errno, path);
    if (!S_ISDIR(top.st_mode)) {
        if (::unlink(enc(path).constData()) != 0)
            return FsResult::fromErrno(errno, path);
        forgetHiddenMark(path);
        fileStep();
        return FsResult::success();
    }
    // Post-order with an explicit stack: a folder is removed once its entries are gone.
    // The walk stays on the tree's own file system.
    struct Frame
    {
        QString path;
        bool expanded;
    };
    std::vector<Frame> stack{{path, false}};
    FsResult first;
    QSet<FileId> seen;
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.expanded) {
            if (::rmdir(enc(f.path).constData()) != 0 && first)
                first = FsResult::fromErrno(errno, f.path);
            stack.pop_back();
            continue;
        }
        f.expanded = true;
        const QString folder = f.path;
        struct stat fst = {};
        if (!lstatOf(folder, fst) || !S_ISDIR(fst.st_mode) || fst.st_dev != top.st_dev ||
            seen.contains(fileIdOf(fst))) {
            if (first)
                first = FsResult::failure(FsError::Io, folder + QStringLiteral(": cannot be removed"));
            stack.pop_back();
            continue;
        }
        seen.insert(fileIdOf(fst));
        // A folder its owner closed stays closed: its permissions are never changed to empty
        // it, and what cannot be listed is reported, never taken for empty.
        FsResult r;
        const QStringList names = entriesOf(folder, r);
        if (!r && first)
            first = r;
        for (const QString& n : names) {
            const QString p = childPath(folder, n);
            struct stat est = {};
            if (!lstatOf(p, est))
                continue;
            if (S_ISDIR(est.st_mode)) {
                stack.push_back({p, false});
            } else if (::unlink(enc(p).constData()) != 0) {
                if (first)
                    first = FsResult::fromErrno(errno, p);
            } else {
                fileStep();
            }
        }
    }
    if (first)
        forgetHiddenMark(path);
    return first;
}

FsResult shellOperation(ShellOp op, const QString& source, const QString& target)
{
    if (source.isEmpty() || source.contains(QChar(0)))
        return FsResult::failure(FsError::Invalid, source);
    if (!pathExists(source))
        return FsResult::failure(FsError::NotFound, source);
    if (op == ShellOp::Delete)
        return deleteTree(source);
    if (target.isEmpty() || target.contains(QChar(0)))
        return FsResult::failure(FsError::Invalid, target);
    struct stat pst = {};
    if (::stat(enc(parentOf(target)).constData(), &pst) != 0 || !S_ISDIR(pst.st_mode))
        return FsResult::failure(FsError::NotFound, parentOf(target));
    return op == ShellOp::Move ? moveEntry(source, target) : copyTree(source, target);
}
} // namespace zv
