/*
 * Looks for new album folders near recently opened albums and adds them to the bookshelves they
 * belong to. run() first takes the parent folder of each first album, and if it is on a drive of
 * type 2 and below a shelf root, lists its subfolders and hands them to examine(). Then, for each
 * shelf, it lists the folder around that shelf's first album and examines what the first pass did
 * not. examine() adds folders classified 1 or 2 and reorders the shelf once if anything was added.
 */
#include "app/mainwindow/shell/newalbumsearch.h"

#include "app/foundation/folderlisting.h"
#include "app/foundation/pathhelpers.h"

#include <QElapsedTimer>

namespace zv {

NewAlbumSearch::NewAlbumSearch(std::array<BookShelfAccess*, 5> shelves, int bookShelfN, Classify classify,
                               DriveType driveType)
    : m_shelves(shelves), m_bookShelfN(std::clamp(bookShelfN, 0, 5)), m_classify(std::move(classify)),
      m_driveType(std::move(driveType))
{
}

// Case-insensitive strict containment: with root "D:/Pics", "d:/pics/Trip" is below, but "D:/Pics"
// itself and "D:/Pictures" are not.
bool NewAlbumSearch::below(const QString& folder, const QString& root) const
{
    if (root.isEmpty())
        return false;
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return folder.size() > root.size() && folder.startsWith(prefix, Qt::CaseInsensitive);
}

void NewAlbumSearch::examine(BookShelfAccess& shelf, const QStringList& folders, const QStringList& skip,
                             QStringList* examined)
{
    QElapsedTimer clock;
    clock.start();
    bool added = false;
    for (const QString& folder : folders) {
        if (skip.contains(folder, Qt::CaseInsensitive))
            continue;
        // The limit is measured from the start of this call, so a long list is cut off and the
        // remaining folders are not examined.
        if (double(clock.elapsed()) / 1000.0 > kLimitSeconds)
            break;
        const int kind = m_classify(folder);
        if ((kind == 1 || kind == 2) && shelf.NewPicFolderAdd(folder))
            added = true;
        if (examined)
            examined->append(folder);
    }
    // One reorder after the loop instead of one per added folder.
    if (added)
        shelf.BookReOrder(shelf.BookOrder());
}

void NewAlbumSearch::run()
{
    if (m_bookShelfN == 0)
        return;
    QStringList searchedBases, examined;
    for (const QString& firstAlbum : m_listFirstAlbums) {
        const QString base = GetParentPath(firstAlbum);
        // searchedBases keeps two albums in the same folder from listing that folder twice.
        if (base.isEmpty() || searchedBases.contains(base, Qt::CaseInsensitive) || m_driveType(base) != 2)
            continue;
        BookShelfAccess* shelf = nullptr;
        // The first shelf in index order whose root contains the base wins.
        for (int i = 0; i < m_bookShelfN && !shelf; ++i) {
            if (m_shelves[size_t(i)] && below(base, m_shelves[size_t(i)]->BookShelfRootFolder()))
                shelf = m_shelves[size_t(i)];
        }
        if (!shelf)
            continue;
        searchedBases.append(base);
        QStringList folders;
        double used = 0;
        // A listing that failed or timed out is still examined when it returned some folders.
        if (!ListSubFoldersTimed(base, folders, kLimitSeconds, used).ok() && folders.isEmpty())
            continue;
        examine(*shelf, folders, {}, &examined);
    }
    for (int i = 0; i < m_bookShelfN; ++i) {
        BookShelfAccess* shelf = m_shelves[size_t(i)];
        if (!shelf)
            continue;
        const QString book = shelf->AlbFolder(0);
        const QString root = shelf->BookShelfRootFolder();
        if (book.isEmpty() || m_driveType(book) != 2 || book.compare(root, Qt::CaseInsensitive) == 0)
            continue;
        QString base = GetParentPath(book);
        // When the parent path is still longer than the root, one more level up is taken, so a
        // book two levels below the root is listed from its grandparent.
        if (base.size() > root.size())
            base = GetParentPath(base);
        QStringList folders;
        double used = 0;
        ListSubFoldersTimed(base, folders, kLimitSeconds, used);
        // Folders that the first pass examined are skipped here.
        examine(*shelf, folders, examined, nullptr);
    }
}

} // namespace zv
