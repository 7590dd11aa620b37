#pragma once
// The one directory look-up with an attribute mask, as the Windows Dir function had it:
// a pattern is a folder path plus a last part that may hold the wildcards * and ?
// ([ and ] are ordinary characters). Names are matched ignoring letter case, so fixed
// names such as "PicInfo3.afi" are found whatever their case on disk. Results come
// sorted by name ignoring case, the same on every file system.
//
// Mask bits: 2 hidden entries too, 4 system (ignored: Linux has none), 16 folders too.
// Entries that are neither hidden nor folders (read-only ones included) always match;
// mask 0 gives plain files only. "." and ".." are never listed. Hidden follows
// attributes.h. A symbolic link is listed as what it points to (a dangling one as a
// plain file); walks (treewalk.h) never follow it.

#include "platform/fs/fsresult.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zv {

// Attribute bits of the Windows file attributes, as the program's logic uses them.
namespace Attr {
constexpr int Normal = 0;
constexpr int ReadOnly = 1;
constexpr int Hidden = 2;
constexpr int System = 4;
constexpr int Volume = 8;
constexpr int Directory = 16;
} // namespace Attr

struct DirEntry
{
    QString name;       // the name as it is on disk
    int attributes = 0; // Attr bits: ReadOnly, Hidden, Directory
    bool isSymlink = false;
    qint64 size = 0; // bytes of a file (0 for folders and links)
    // The last change, in milliseconds since 1970 (UTC), of the entry or of what a link points
    // to; nothing for a dangling link.
    std::optional<qint64> modifiedMSecs;
};

// Every entry of the pattern's folder that matches the last part and the mask, sorted
// by name ignoring case. A pattern whose last part is empty ("/a/b/") stands for "*".
// Fails (NotFound, Permission, Invalid for NUL or an empty pattern...) as a result value.
FsResult dirList(const QString& pattern, int mask, QList<DirEntry>& out);

// The name of the first entry that dirList would give; empty when none matches or the
// look-up fails. A last part without wildcards prefers the entry of exactly that name.
// A pattern ending in "/" names the folder itself as "." when the mask holds 16.
QString dirFirst(const QString& pattern, int mask);

// While one is alive on a thread, dirList and dirFirst on that thread read each folder once:
// the last few folders asked about are kept whole, with their entries' attributes and hidden
// marks, and each question is answered from them. For a read-only pass that asks several
// questions of many folders, such as the folder tree listing a folder's children (each
// child's kind, information files and sub-folders); what is written meanwhile is not seen
// until the outermost scope ends. Scopes nest; the outermost one's detail holds.
// ListingDetail::Kinds leaves out what a pass that only tells files from folders does not
// need: its entries have no size, no modified time and no ReadOnly mark, and the folder's own
// record of each entry's type is taken where the file system keeps one (one look-up fewer an
// entry, for folders of hundreds of pictures).
// A scope given an OpenedFolder reads the folders below it through it (see there).
enum class ListingDetail { Full, Kinds };
class OpenedFolder;
class FolderListingScope
{
public:
    explicit FolderListingScope(ListingDetail detail = ListingDetail::Full, const OpenedFolder* parent = nullptr);
    ~FolderListingScope();
    FolderListingScope(const FolderListingScope&) = delete;
    FolderListingScope& operator=(const FolderListingScope&) = delete;
};

// A folder held open while the folders below it are read, on any number of threads, each in
// a FolderListingScope given it: each is opened through it by its path below it, and one whose
// way down crosses no mount point is known to lie on its file system without asking. What is
// read is the same as without it. A folder that cannot be opened changes nothing.
class OpenedFolder
{
public:
    explicit OpenedFolder(const QString& folder);
    ~OpenedFolder();
    OpenedFolder(const OpenedFolder&) = delete;
    OpenedFolder& operator=(const OpenedFolder&) = delete;

    const QString& folder() const { return m_folder; }

private:
    friend class FolderListingScope;
    QString m_folder;
    int m_fd = -1;
    long m_fsType = 0; // its file system's type (statfs's f_type), 0 unknown
};

// For the progress of a long listing (a folder of thousands of pictures on a slow disk): while
// one lives on a thread, each entry that a listing on that thread reads from the disk (its
// attributes looked up) is told to it. Scopes nest; the innermost one is told.
class ListingProgress
{
public:
    explicit ListingProgress(std::function<void()> entryRead);
    ~ListingProgress();
    ListingProgress(const ListingProgress&) = delete;
    ListingProgress& operator=(const ListingProgress&) = delete;

private:
    std::function<void()> m_entryRead;
    const std::function<void()>* m_outer = nullptr;
};

// The number of entries of a folder (hidden ones and folders too) from its names alone: none of
// them is looked up, so it costs a fraction of a listing. -1 when the folder cannot be read.
qint64 entryCount(const QString& folder);

// Windows wildcard match of one name, ignoring case: * any run, ? one character.
// "*.*" matches every name, also names without a dot, as on Windows.
bool wildcardMatch(const QString& pattern, const QString& name);

// The folder part and the last part of a pattern or path, split at the last "/".
// "/a/b" gives "/a" and "b"; "/b" gives "/" and "b"; "b" gives "." and "b".
void splitLastPart(const QString& path, QString& folder, QString& last);

} // namespace zv
