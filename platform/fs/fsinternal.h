#pragma once
// Pieces shared by the file-system modules of this folder; not for use elsewhere.

#include "platform/fs/entryhelpers.h"
#include "platform/fs/fsresult.h"
#include "platform/fs/pathjoin.h"

#include <QByteArray>
#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

#include <functional>

namespace zv::fsinternal {

inline QByteArray enc(const QString& path)
{
    return QFile::encodeName(path);
}

// Which native attribute store a folder's file system offers.
enum class NativeAttrs { None, Fat, Ntfs };
NativeAttrs nativeAttrsOf(const QString& folder);
// The same for an open folder.
NativeAttrs nativeAttrsOfFd(int folderFd);
// The type of the file system of an open file (statfs's f_type); 0 when it cannot be asked.
long fileSystemTypeOfFd(int fd);
// The native hidden attribute of an entry; false where it cannot be read.
bool nativeHidden(NativeAttrs kind, const QString& path);
// Sets or clears the native hidden attribute where the file system has one.
void setNativeHidden(NativeAttrs kind, const QString& path, bool hidden);

// What decides hiddenness inside one folder.
struct FolderHidden
{
    QSet<QString> listed;
    NativeAttrs native = NativeAttrs::None;
    bool isHidden(const QString& folder, const QString& name) const;
};
FolderHidden folderHidden(const QString& folder);

bool listedHidden(const QString& path);
// Keeps a ".hidden" mark with an entry that moved or was copied: adds the target's name
// to its folder's list when the source was listed (and, for a move, drops the source's).
void carryHiddenMark(const QString& source, const QString& target, bool sourceGone);
// Drops the mark of an entry that no longer exists (best effort).
void forgetHiddenMark(const QString& path);

// The identity of a folder, to remember which ones a walk has seen.
struct FileId
{
    quint64 dev = 0;
    quint64 ino = 0;
    bool operator==(const FileId& o) const { return dev == o.dev && ino == o.ino; }
};
inline size_t qHash(const FileId& id, size_t seed = 0)
{
    return ::qHash(id.ino, seed) ^ ::qHash(id.dev, seed);
}
inline FileId fileIdOf(const struct stat& st)
{
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

// A fresh ".zvtmp-" name beside target, for an entry that is created exclusively and
// renamed to target once it is complete.
QString freshSibling(const QString& target);
bool lstatOf(const QString& path, struct stat& st);
// Calls visit with the folder's open descriptor for every name in it, "." and ".." left out,
// in the order the system gives them.
FsResult readNames(const QString& folder, const std::function<void(int dirFd, const char* name)>& visit);
// The same with each entry's type as the folder gives it (DT_DIR, DT_REG, DT_LNK; DT_UNKNOWN
// where the file system does not say). When `native` is given it receives the folder's file
// system's native attributes, from the look at the file system the read takes anyway.
FsResult readTypedNames(const QString& folder,
                        const std::function<void(int dirFd, const char* name, unsigned char type)>& visit,
                        NativeAttrs* native = nullptr);
// A folder held open so that the folders directly inside it are read relative to it, with
// the native attributes of its file system.
struct OpenParent
{
    int fd = -1;
    NativeAttrs native = NativeAttrs::None;
    long fsType = 0; // statfs's f_type; 0 unknown
};
// Opens the folder at `path` below the open folder (names joined by "/", no "." or ".."), only
// when the way down crosses no mount point and no link; -1 with errno otherwise (EXDEV,
// ELOOP, ENOTDIR, EINVAL, ENOSYS...).
int openBelowOnSameMount(int parentFd, const char* path);
// readTypedNames of `folder`, which lies at `path` below the open parent: opened through it
// and given the parent's native attributes where the way down stays on its mount; read by
// its path as readTypedNames does otherwise. The same names and attributes either way.
FsResult readBelowTypedNames(const OpenParent& parent, const QString& folder, const QByteArray& path,
                             const std::function<void(int dirFd, const char* name, unsigned char type)>& visit,
                             NativeAttrs* native = nullptr);
// The order of a folder's listing: names ignoring case, names differing only in case in
// their own order.
bool precedesInListing(const QString& a, const QString& b);
// The native attributes of a file system of this type (statfs's f_type).
NativeAttrs nativeAttrsOfType(long fsType);
// The names in a folder, "." and ".." left out.
QStringList entriesOf(const QString& folder, FsResult& result);
// Copies a file to a target that does not exist; carryMark keeps a ".hidden" mark (not
// wanted inside a tree, whose ".hidden" files come along). direct: written under the target's
// own name, with no temporary of its own, for a target that is itself a temporary or lies in one.
FsResult copyFileNew(const QString& source, const QString& target, bool carryMark, bool durable = true,
                     bool direct = false);
bool forceCrossDevice();
// The recorder of the calling thread told of an entry about to be created at path, and of one
// created there (its lstat); success where none is installed.
FsResult recordPlanned(const QString& path);
FsResult recordPlannedAhead(const QStringList& paths);
FsResult recordMade(const QString& path, const struct stat& st);
void recordAbandoned(const QString& path);
// The entry just made at path (st: its fstat or lstat) may stand there (CheckPlacements); where
// it may not, it is removed, only while path still leads to that very entry, and the failure
// (NotReady) is returned.
FsResult checkPlaced(const QString& path, const struct stat& st);
// The folder an entry is to be made in or renamed into, opened once (O_PATH) and proved where
// every placement check in force allows its entries; the entry is then made or renamed relative
// to this handle (fd() and name()), so that a card pulled after the proof fails the step across
// devices instead of putting the entry into the mount folder it left standing. With no check in
// force nothing is opened: fd() is AT_FDCWD and name() the whole path.
class ProvedFolder
{
public:
    explicit ProvedFolder(const QString& entry);
    ~ProvedFolder();
    ProvedFolder(const ProvedFolder&) = delete;
    ProvedFolder& operator=(const ProvedFolder&) = delete;
    // NotReady where a check refuses the folder, the system's error where it cannot be opened.
    const FsResult& result() const { return m_result; }
    // The same as the system's error code (ENODEV where refused); 0 where proved.
    int error() const { return m_error; }
    int fd() const { return m_fd; }
    const char* name() const { return m_name.constData(); }
    // Another entry of the same folder (a temporary beside the entry), relative to fd().
    QByteArray siblingName(const QString& sibling) const;

private:
    int m_fd;
    bool m_own = false;
    QByteArray m_name;
    FsResult m_result;
    int m_error = 0;
};
// The error every new file fails with while a test fills the disk (0: none).
int injectedWriteError();
// Counts a write that failed for lack of room or a disk fault (other errors are not counted).
void noteWriteFailure(int err);
// Marks a point between two steps of a file operation (a test may stop the process there).
void fileStep();
// Tells the rename witness (setRenameWitness) that the temporary is about to take target's name.
void beforeRename(const QString& temporary, const QString& target);
// Tells the placed witness (setPlacedWitness) that a temporary took target's name.
void afterRename(const QString& target);

} // namespace zv::fsinternal
