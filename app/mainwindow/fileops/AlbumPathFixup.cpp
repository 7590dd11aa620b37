/*
 * Keeps the bookshelves and album lists in memory in line with folder deletes, moves, copies and
 * renames. MoveBookAndList first decides from the disk, for each folder, whether the operation
 * happened, and then hands each such folder to deleted, moved or copied; AlbumMoved goes to moved
 * directly, and RenameBookAndList only rewrites paths. Shelf work covers open slots only, filtered
 * by each shelf's root folder, and finds a book with findBook (first match). New books are built
 * by addBook from the folder's album information or picture summary and passed through offer,
 * where the shelf may still refuse them. In each list, only the first entry with a folder's old
 * path is changed or removed, and the host marks that list stale.
 */
#include "app/mainwindow/fileops/AlbumPathFixup.h"

#include "app/foundation/folderlisting.h"
#include "app/mainwindow/navigation/AlbumShelves.h"
#include "app/mainwindow/navigation/NavigationHost.h"
#include "app/mainwindow/navigation/albumfolderpath.h"
#include "app/mainwindow/navigation/clsListView.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "control/base/albuminfo.h"
#include "control/base/albuminfofiles.h"
#include "control/base/derivednames.h"
#include "control/base/pathhelpers.h"
#include "control/base/pictureinfo.h"
#include "platform/fs/attributes.h"

#include <memory>

namespace zv {

namespace {

bool folderExists(const QString& path)
{
    // A folder must be listed by SafeDir with the folder mask, and its attributes must carry the
    // directory bit; a negative attribute value counts as absent.
    if (path.isEmpty() || orvi::SafeDir(path, orvi::kMaskFolders).isEmpty())
        return false;
    const int attrs = fileAttributes(path);
    return attrs >= 0 && (attrs & Attr::Directory);
}

bool fileExists(const QString& path)
{
    return !path.isEmpty() && !orvi::SafeDir(path, orvi::kMaskFiles).isEmpty();
}

QString withoutTrailingSeparator(QString path)
{
    // A lone '/' is kept, so the filesystem root stays itself.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// The thumbnail base of an index picture: the current form when its small or .bmp
// thumbnail exists, else the oldest form when its .bmp does, else empty.
QString indexThumbnailBase(const QString& folder, const QString& fileName)
{
    const QString base = orvi::GetThumbnailBasePath(folder, fileName);
    if (!base.isEmpty() && (fileExists(base + QStringLiteral(".bmp")) || fileExists(base + QStringLiteral("j.jpg"))))
        return base;
    const QString old = orvi::GetOldThumbnailBasePath(folder, fileName);
    if (!old.isEmpty() && fileExists(old + QStringLiteral(".bmp")))
        return old;
    return QString();
}

} // namespace

bool AlbumPathFixup::withinShelfRoot(const QString& path, const QString& root)
{
    const QString r = withoutTrailingSeparator(root);
    if (r.isEmpty())
        return false;
    // The root '/' holds every absolute path.
    if (r == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    // The prefix must match as an album folder, and the next character must be a separator: root
    // '/pics' holds '/pics' and '/pics/a' but not '/pics2'.
    if (path.size() < r.size() || !sameAlbumFolder(path.left(r.size()), r))
        return false;
    return path.size() == r.size() || path.at(r.size()) == QLatin1Char('/');
}

void AlbumPathFixup::MoveBookAndList(int Operation, const QList<AffectedFolder>& folders)
{
    if (Operation != kDeleted && Operation != kMoved && Operation != kCopied)
        return;
    // Which operations really happened is decided for all entries before any changes.
    QList<bool> happened;
    for (const AffectedFolder& f : folders) {
        const bool oldGone = !folderExists(f.oldPath);
        const bool newThere = Operation != kDeleted && folderExists(f.newPath);
        happened.append(Operation == kDeleted ? oldGone : Operation == kMoved ? oldGone && newThere : newThere);
    }
    for (qsizetype i = 0; i < folders.size(); ++i) {
        if (!happened.at(i))
            continue;
        if (Operation == kDeleted)
            deleted(folders.at(i));
        else if (Operation == kMoved)
            moved(folders.at(i));
        else
            copied(folders.at(i));
    }
}

void AlbumPathFixup::AlbumMoved(const AffectedFolder& f)
{
    // Unlike MoveBookAndList, the old folder need not be gone. An empty old path, a missing new
    // folder, or both paths naming the same folder do nothing.
    if (!f.oldPath.isEmpty() && folderExists(f.newPath) && !sameAlbumFolder(f.oldPath, f.newPath))
        moved(f);
}

void AlbumPathFixup::RenameBookAndList(const QString& renamedPath, const QList<AffectedFolder>& folders)
{
    for (int slot = 0; slot < AlbumShelves::kSlots; ++slot) {
        if (!m_shelves.BookShelfOpened(slot))
            continue;
        const QString root = withoutTrailingSeparator(m_shelves.BookShelfRootFolder(slot));
        // Only the renamed path's leading text is compared with the root, with no separator test;
        // books change only where findBook matches an old path.
        if (root.isEmpty() || renamedPath.size() < root.size() || !sameAlbumFolder(renamedPath.left(root.size()), root))
            continue;
        for (const AffectedFolder& f : folders) {
            const int b = findBook(slot, f.oldPath);
            if (b >= 0)
                m_shelves.setAlbFolder(slot, b, f.newPath);
        }
    }
    for (int list = 0; list < m_lists.ListItemMax(); ++list) {
        for (const AffectedFolder& f : folders) {
            for (int e = 0; e < m_lists.ListN(list); ++e) {
                // Only the first entry per list and old path is rewritten; each rewritten list is
                // marked stale so it is redrawn.
                if (sameAlbumFolder(m_lists.AlbFolder(list, e), f.oldPath)) {
                    m_lists.setAlbFolder(list, e, f.newPath);
                    m_host.markListStale(list);
                    break;
                }
            }
        }
    }
}

int AlbumPathFixup::findBook(int slot, const QString& folder)
{
    const int n = m_shelves.BookN(slot);
    for (int b = 0; b < n; ++b)
        if (sameAlbumFolder(m_shelves.AlbFolder(slot, b), folder))
            return b;
    // -1 when no book on the slot names the folder.
    return -1;
}

void AlbumPathFixup::deleted(const AffectedFolder& f)
{
    for (int slot = 0; slot < AlbumShelves::kSlots; ++slot) {
        if (!m_shelves.BookShelfOpened(slot))
            continue;
        // Only a book of exactly that folder goes, so a root that merely begins the
        // path's text does no harm here.
        const QString root = withoutTrailingSeparator(m_shelves.BookShelfRootFolder(slot));
        if (root.isEmpty() || f.oldPath.size() < root.size() || !sameAlbumFolder(f.oldPath.left(root.size()), root))
            continue;
        const int b = findBook(slot, f.oldPath);
        if (b >= 0)
            m_shelves.BookDelete(slot, b);
    }
    for (int list = 0; list < m_lists.ListItemMax(); ++list) {
        for (int e = 0; e < m_lists.ListN(list); ++e) {
            if (sameAlbumFolder(m_lists.AlbFolder(list, e), f.oldPath)) {
                // The loop breaks right after RemoveList, so only the first matching entry goes
                // and no shifted index is visited.
                m_lists.RemoveList(list, e);
                m_host.markListStale(list);
                break;
            }
        }
    }
}

void AlbumPathFixup::moved(const AffectedFolder& f)
{
    for (int slot = 0; slot < AlbumShelves::kSlots; ++slot) {
        if (!m_shelves.BookShelfOpened(slot))
            continue;
        const QString root = m_shelves.BookShelfRootFolder(slot);
        const bool oldWithin = withinShelfRoot(f.oldPath, root);
        const bool newWithin = withinShelfRoot(f.newPath, root);
        // With root '/s': '/s/a' to '/s/b' rewrites the book, '/s/a' to '/t/a' removes it, '/t/a'
        // to '/s/a' adds a new one, and a move outside the root does nothing.
        if (oldWithin) {
            const int b = findBook(slot, f.oldPath);
            // With no book for the old path, nothing is added either, even when the new path stays
            // under the root.
            if (b < 0)
                continue;
            if (newWithin)
                m_shelves.setAlbFolder(slot, b, f.newPath);
            else
                m_shelves.BookDelete(slot, b);
        } else if (newWithin) {
            addBook(slot, f);
        }
    }
    // Lists follow the move whatever the shelf roots are.
    for (int list = 0; list < m_lists.ListItemMax(); ++list) {
        for (int e = 0; e < m_lists.ListN(list); ++e) {
            if (sameAlbumFolder(m_lists.AlbFolder(list, e), f.oldPath)) {
                m_lists.setAlbFolder(list, e, f.newPath);
                m_host.markListStale(list);
                break;
            }
        }
    }
}

void AlbumPathFixup::copied(const AffectedFolder& f)
{
    for (int slot = 0; slot < AlbumShelves::kSlots; ++slot) {
        if (!m_shelves.BookShelfOpened(slot))
            continue;
        const QString root = m_shelves.BookShelfRootFolder(slot);
        const bool oldWithin = withinShelfRoot(f.oldPath, root);
        // A copy landing outside the shelf's root leaves the shelf alone; lists are untouched by
        // copies, since the original keeps its old path.
        if (!withinShelfRoot(f.newPath, root))
            continue;
        // A copy arriving from outside the root has no book to take over, so its book is read from
        // the disk.
        if (!oldWithin) {
            addBook(slot, f);
            continue;
        }
        const int b = findBook(slot, f.oldPath);
        if (b < 0)
            continue;
        ShelfBook book = m_shelves.Book(slot, b);
        // A copy within the root offers the original's book under the new path, keeping its
        // thumbnail fields.
        offer(slot, f.newPath, book, false);
    }
}

void AlbumPathFixup::addBook(int slot, const AffectedFolder& f)
{
    ShelfBook book;
    if (f.ownInfo) {
        orvi::AlbumInfo info;
        auto pictures = std::make_unique<orvi::PictureTable>();
        bool old = false;
        // A result below 1 means no album information could be read, and no book is offered.
        if (orvi::OpenAlbumInfo(f.newPath, info, *pictures, old) < 1)
            return;
        book.Title = info.AlbTitle;
        book.Comment = info.AlbComment;
        book.Date = info.AlbDate;
        book.PicN = info.PicN;
        book.TotalSize = info.TotalSize;
        book.IndexPicNo = info.IndexPicNo;
        book.ReadOnly = info.ReadOnlyAlb;
        book.ExAlbInfo0 = info.ExAlbInfo0;
        book.ExAlbInfo1 = info.ExAlbInfo1;
        book.readTexts = info.readTexts;
        bool thumbChange = false;
        // An index number outside the picture table gets the whole-picture frame 0,0,1,1, no
        // thumbnail base, and no thumbnail change.
        if (info.IndexPicNo < 0 || info.IndexPicNo >= orvi::kMaxPictures) {
            book.ThumbL = 0, book.ThumbT = 0, book.ThumbW = 1, book.ThumbH = 1;
        } else {
            const orvi::PictureInfo& index = (*pictures)[size_t(info.IndexPicNo)];
            book.ThumbnailBase = indexThumbnailBase(f.newPath, index.FileName);
            book.ThumbL = index.ThumbL, book.ThumbT = index.ThumbT;
            book.ThumbW = index.ThumbW, book.ThumbH = index.ThumbH;
            thumbChange = true;
        }
        offer(slot, f.newPath, book, thumbChange);
        return;
    }
    QString first;
    double date = 0;
    int count = 0;
    int32_t bytes = 0;
    // A folder without a picture summary gets no book; otherwise its first picture serves as the
    // thumbnail, with the whole-picture frame.
    if (!GetFolderPictureSummary(f.newPath, first, date, count, bytes, m_types))
        return;
    book.ThumbnailBase = first;
    book.ThumbL = 0, book.ThumbT = 0, book.ThumbW = 1, book.ThumbH = 1;
    book.Date = date;
    book.PicN = count;
    book.TotalSize = bytes;
    book.IndexPicNo = 0;
    book.ReadOnly = false;
    book.ExAlbInfo0 = QString();
    book.ExAlbInfo1 = QString();
    offer(slot, f.newPath, book, false);
}

void AlbumPathFixup::offer(int slot, const QString& folder, ShelfBook& book, bool thumbChange)
{
    book.AlbFolder = folder;
    // The shelf itself refuses a book of another volume or outside its root.
    book.VolumeName = m_album.AlbVolumeName;
    m_shelves.NewBookAdd(slot, book, thumbChange, QStringLiteral("Writable"));
}

} // namespace zv
