#include "platform/fs/dirlookup.h"

#include "platform/fs/attributes.h"
#include "platform/fs/fsinternal.h"
#include "platform/fs/lookupdelay.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

namespace zv {

using namespace fsinternal;

namespace {

std::atomic<int> g_entryDelayUs{0};
// The innermost ListingProgress of this thread.
thread_local const std::function<void()>* t_entryRead = nullptr;

bool hasWildcards(const QString& s)
{
    return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?'));
}

bool sameChar(QChar a, QChar b)
{
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}

// The order of precedesInListing. A folder of thousands of entries is sorted on every listing:
// names of plain ASCII (most of them) are compared by their bytes folded to lower case, kept
// side by side in one buffer, which is what the general comparison gives for them, at a
// fraction of its cost.
void sortByName(QList<DirEntry>& entries)
{
    struct Keyed
    {
        qsizetype index;
        qsizetype at; // the folded name in `folded`; -1: not ASCII
        qsizetype size;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(entries.size()));
    std::vector<char> folded;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString& name = entries.at(i).name;
        const qsizetype at = qsizetype(folded.size());
        bool ascii = true;
        for (const QChar c : name) {
            const char16_t u = c.unicode();
            if (u >= 0x80) {
                ascii = false;
                break;
            }
            folded.push_back(char(u >= u'A' && u <= u'Z' ? u + 32 : u));
        }
        if (!ascii)
            folded.resize(size_t(at));
        keyed.push_back({i, ascii ? at : -1, name.size()});
    }
    const char* const keys = folded.data();
    std::sort(keyed.begin(), keyed.end(), [&entries, keys](const Keyed& a, const Keyed& b) {
        const QString& x = entries.at(a.index).name;
        const QString& y = entries.at(b.index).name;
        if (a.at < 0 || b.at < 0)
            return precedesInListing(x, y);
        if (const int c = std::memcmp(keys + a.at, keys + b.at, size_t(std::min(a.size, b.size))))
            return c < 0;
        return a.size != b.size ? a.size < b.size : x < y;
    });
    QList<DirEntry> sorted;
    sorted.reserve(entries.size());
    for (const Keyed& k : keyed)
        sorted.append(std::move(entries[k.index]));
    entries.swap(sorted);
}

bool takesAll(const QString& pattern)
{
    return pattern == QLatin1String("*") || pattern == QLatin1String("*.*");
}

bool maskAccepts(int mask, int attributes)
{
    if ((attributes & Attr::Hidden) && !(mask & Attr::Hidden))
        return false;
    if ((attributes & Attr::Directory) && !(mask & Attr::Directory))
        return false;
    return true;
}

// One entry of an open folder with its attributes, its hidden mark aside; false when it does
// not exist.
bool statEntry(int dfd, const char* raw, const QString& name, DirEntry& e)
{
    if (t_entryRead && *t_entryRead)
        (*t_entryRead)();
    if (const int delay = g_entryDelayUs.load(std::memory_order_relaxed); delay > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
    struct stat st = {};
    if (::fstatat(dfd, raw, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    e = DirEntry();
    e.name = name;
    e.isSymlink = S_ISLNK(st.st_mode);
    const auto msecs = [](const struct stat& s) {
        return qint64(s.st_mtim.tv_sec) * 1000 + s.st_mtim.tv_nsec / 1000000;
    };
    if (e.isSymlink) {
        struct stat target = {};
        if (::fstatat(dfd, raw, &target, 0) == 0) {
            e.modifiedMSecs = msecs(target);
            if (S_ISDIR(target.st_mode))
                e.attributes |= Attr::Directory;
            if (!(target.st_mode & S_IWUSR))
                e.attributes |= Attr::ReadOnly;
        }
    } else {
        e.modifiedMSecs = msecs(st);
        if (S_ISDIR(st.st_mode))
            e.attributes |= Attr::Directory;
        else
            e.size = st.st_size;
        if (!(st.st_mode & S_IWUSR))
            e.attributes |= Attr::ReadOnly;
    }
    return true;
}

bool entryAt(int dfd, const QByteArray& raw, const QString& folder, const FolderHidden& hidden, DirEntry& e)
{
    if (!statEntry(dfd, raw.constData(), QFile::decodeName(raw), e))
        return false;
    if (hidden.isHidden(folder, e.name))
        e.attributes |= Attr::Hidden;
    return true;
}

// The path of `folder` below `parent` (a name, or names joined by "/"); empty when it does not
// lie below it.
QByteArray pathBelow(const QString& parent, const QString& folder)
{
    const qsizetype at = parent.endsWith(QLatin1Char('/')) ? parent.size() : parent.size() + 1;
    if (parent.isEmpty() || folder.size() <= at || !folder.startsWith(parent) || folder.at(at - 1) != QLatin1Char('/'))
        return {};
    return enc(folder.mid(at));
}

// The entries of a folder whose names match the pattern, with their attributes, unsorted.
// Only those are looked at: a search for one name in a folder of hundreds of thumbnails
// asks for one entry's attributes, not all. Entries that vanish while the folder is read
// are left out. The folder's ".hidden" is read only when it is listed, and its file system
// asked through the open folder: a folder of thousands of small ones costs no look-up by
// path for either. A folder below the pass's open parent is opened through it.
FsResult readFromDisk(const QString& folder, const QString& pattern, ListingDetail detail, QList<DirEntry>& out,
                      const OpenParent* parent = nullptr, const QString& parentFolder = QString())
{
    const bool all = takesAll(pattern);
    const qsizetype first = out.size();
    FolderHidden hidden;
    bool hasList = false;
    const QByteArray childName = parent ? pathBelow(parentFolder, folder) : QByteArray();
    const auto read = [&](const std::function<void(int, const char*, unsigned char)>& visit) {
        return childName.isEmpty() ? readTypedNames(folder, visit, &hidden.native)
                                   : readBelowTypedNames(*parent, folder, childName, visit, &hidden.native);
    };
    const FsResult r = read([&](int dfd, const char* name, unsigned char type) {
        hasList = hasList || std::strcmp(name, ".hidden") == 0;
        const QString decoded = QFile::decodeName(name);
        if (!all && !wildcardMatch(pattern, decoded))
            return;
        DirEntry e;
        // The folder's own record of the type answers where it is sure: no look at the entry.
        if (detail == ListingDetail::Kinds && type != DT_UNKNOWN && type != DT_LNK) {
            e.name = decoded;
            if (type == DT_DIR)
                e.attributes |= Attr::Directory;
        } else if (!statEntry(dfd, name, decoded, e)) {
            return;
        }
        out.append(std::move(e));
    });
    if (hasList) {
        const QStringList names = hiddenList(folder);
        hidden.listed = QSet<QString>(names.begin(), names.end());
    }
    for (qsizetype i = first; i < out.size(); ++i) {
        if (hidden.isHidden(folder, out[i].name))
            out[i].attributes |= Attr::Hidden;
    }
    return r;
}

// One folder as a FolderListingScope keeps it: every entry, and how the read ended.
struct FolderSnapshot
{
    QString folder;
    FsResult result;
    QList<DirEntry> entries;
};

// The pass open on this thread. A few folders are enough: the questions about one folder
// come together, and the pass may cover thousands of large ones.
struct ListingPass
{
    int depth = 0;
    ListingDetail detail = ListingDetail::Full;
    OpenParent parent;            // fd -1: none
    QString parentFolder;         // this thread's own copy
    QList<FolderSnapshot> recent; // the latest first
};
thread_local ListingPass t_listing;
constexpr qsizetype kKeptFolders = 4;

// The folder as the open pass has read it; nullopt when no pass is open.
// The folder as the open pass has read it, its entries sorted by name; null when no pass is
// open. Valid until the next question of the pass.
const FolderSnapshot* snapshotOf(const QString& folder)
{
    if (t_listing.depth == 0)
        return nullptr;
    QList<FolderSnapshot>& recent = t_listing.recent;
    for (qsizetype i = 0; i < recent.size(); ++i) {
        if (recent[i].folder == folder) {
            if (i > 0)
                recent.move(i, 0);
            return &recent.first();
        }
    }
    FolderSnapshot s;
    s.folder = folder;
    s.result = readFromDisk(folder, QStringLiteral("*"), t_listing.detail, s.entries,
                            t_listing.parent.fd >= 0 ? &t_listing.parent : nullptr, t_listing.parentFolder);
    // Sorted once: each question then takes its entries in order.
    sortByName(s.entries);
    recent.prepend(std::move(s));
    if (recent.size() > kKeptFolders)
        recent.removeLast();
    return &recent.first();
}

} // namespace

ListingProgress::ListingProgress(std::function<void()> entryRead)
    : m_entryRead(std::move(entryRead)), m_outer(t_entryRead)
{
    t_entryRead = &m_entryRead;
}

ListingProgress::~ListingProgress()
{
    t_entryRead = m_outer;
}

qint64 entryCount(const QString& folder)
{
    qint64 count = 0;
    if (!readNames(folder, [&count](int, const char*) { ++count; }))
        return -1;
    return count;
}

void setEntryLookupDelayForTests(int microseconds)
{
    g_entryDelayUs = microseconds;
}

void splitLastPart(const QString& path, QString& folder, QString& last)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) {
        folder = QStringLiteral(".");
        last = path;
    } else if (slash == 0) {
        folder = QStringLiteral("/");
        last = path.mid(1);
    } else {
        folder = path.left(slash);
        last = path.mid(slash + 1);
    }
}

bool wildcardMatch(const QString& pattern, const QString& name)
{
    if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*"))
        return true;
    // Greedy match with one backtrack point: enough for * and ?.
    qsizetype p = 0, n = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == QLatin1Char('?') || sameChar(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

FsResult dirList(const QString& pattern, int mask, QList<DirEntry>& out)
{
    if (pattern.isEmpty() || pattern.contains(QChar(0)))
        return FsResult::failure(FsError::Invalid, pattern);
    QString folder, last;
    splitLastPart(pattern, folder, last);
    if (last.isEmpty())
        last = QStringLiteral("*");

    if (const FolderSnapshot* snapshot = snapshotOf(folder)) {
        if (!snapshot->result)
            return snapshot->result;
        const bool all = takesAll(last);
        if (all)
            out.reserve(out.size() + snapshot->entries.size());
        for (const DirEntry& e : snapshot->entries) {
            if (maskAccepts(mask, e.attributes) && (all || wildcardMatch(last, e.name)))
                out.append(e);
        }
        return FsResult::success();
    }
    QList<DirEntry> found;
    const FsResult r = readFromDisk(folder, last, ListingDetail::Full, found);
    if (!r)
        return r;
    found.removeIf([mask](const DirEntry& e) { return !maskAccepts(mask, e.attributes); });
    sortByName(found);
    out.append(found);
    return FsResult::success();
}

namespace {

QString firstListed(const QString& pattern, int mask)
{
    QList<DirEntry> found;
    if (!dirList(pattern, mask, found) || found.isEmpty())
        return {};
    return found.first().name;
}

} // namespace

QString dirFirst(const QString& pattern, int mask)
{
    if (pattern.isEmpty() || pattern.contains(QChar(0)))
        return {};
    QString folder, last;
    splitLastPart(pattern, folder, last);
    if (last.isEmpty() && (mask & Attr::Directory)) {
        struct stat st = {};
        if (::stat(enc(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode))
            return QStringLiteral(".");
        return {};
    }
    // A fixed name spelled as on disk needs no listing of the folder.
    if (!hasWildcards(last) && last != QLatin1String(".") && last != QLatin1String("..")) {
        if (const FolderSnapshot* snapshot = snapshotOf(folder)) {
            if (!snapshot->result)
                return {};
            for (const DirEntry& e : snapshot->entries) {
                if (e.name == last)
                    return maskAccepts(mask, e.attributes) ? e.name : QString();
            }
            return firstListed(pattern, mask);
        }
        const int dfd = ::open(enc(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd < 0)
            return {};
        DirEntry e;
        // A mask that takes hidden entries needs no look at the folder's hidden list.
        const bool exact =
            entryAt(dfd, enc(last), folder, (mask & Attr::Hidden) ? FolderHidden() : folderHidden(folder), e);
        ::close(dfd);
        if (exact)
            return maskAccepts(mask, e.attributes) ? e.name : QString();
    }
    return firstListed(pattern, mask);
}

FolderListingScope::FolderListingScope(ListingDetail detail, const OpenedFolder* parent)
{
    if (t_listing.depth++ == 0) {
        t_listing.detail = detail;
        if (parent && parent->m_fd >= 0) {
            t_listing.parent = {parent->m_fd, nativeAttrsOfType(parent->m_fsType), parent->m_fsType};
            t_listing.parentFolder = QString(parent->m_folder.constData(), parent->m_folder.size());
        }
    }
}

FolderListingScope::~FolderListingScope()
{
    if (--t_listing.depth == 0) {
        t_listing.recent.clear();
        t_listing.parent = OpenParent();
        t_listing.parentFolder.clear();
    }
}

OpenedFolder::OpenedFolder(const QString& folder) : m_folder(folder)
{
    if (folder.isEmpty() || folder.contains(QChar(0)))
        return;
    m_fd = ::open(enc(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd >= 0)
        m_fsType = fileSystemTypeOfFd(m_fd);
}

OpenedFolder::~OpenedFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

namespace fsinternal {

bool precedesInListing(const QString& a, const QString& b)
{
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

} // namespace fsinternal

} // namespace zv
