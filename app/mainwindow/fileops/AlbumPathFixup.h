#pragma once
// AlbumPathFixup: brings the five bookshelves and the three album lists in line with
// the disk after a folder delete, move or copy (MoveBookAndList): books and list
// entries of deleted folders go, those of moved folders follow them, and albums and
// picture folders that arrive under a shelf's root folder are put on that shelf. Only
// the objects in memory change; their own change flags get them saved later.
// UI thread only.

#include "app/foundation/pathhelpers.h"

#include <QList>
#include <QString>

namespace zv {

class AlbumShelves;
class NavigationHost;
class clsListView;
struct OpenAlbumState;
struct ShelfBook;

// One folder the operation touched.
struct AffectedFolder
{
    QString oldPath;
    // True: an album whose information lies in the folder itself; false: a folder of
    // pictures, or an album whose information lies in a stock folder.
    bool ownInfo = false;
    QString newPath; // after a move or copy; not read for a delete
};

class AlbumPathFixup
{
public:
    static constexpr int kDeleted = 1;
    static constexpr int kMoved = 2;
    static constexpr int kCopied = 3;

    // All references are kept (owned by the main window). album gives AlbVolumeName, the
    // volume label a new book is offered with; host is told which lists to redraw.
    AlbumPathFixup(AlbumShelves& shelves, clsListView& lists, const OpenAlbumState& album, NavigationHost& host,
                   const PictureTypes& types)
        : m_shelves(shelves), m_lists(lists), m_album(album), m_host(host), m_types(types)
    {
    }

    // Operation 1 deleted, 2 moved, 3 copied; any other does nothing. Only the folders
    // for which the operation really happened count (a deleted one is gone; a moved one
    // is gone and stands at its new path; a copied one stands at its new path).
    void MoveBookAndList(int Operation, const QList<AffectedFolder>& folders);

    // An album whose pictures and information were moved from f.oldPath to f.newPath (a
    // move the start-up completed after a kill): its books and list entries follow it as
    // after a folder move, also when the old folder stays with other files in it.
    void AlbumMoved(const AffectedFolder& f);

    // After renaming the folder renamedPath: on every open shelf whose root begins that
    // path, the first book of each folder's old path gets its new path; in each list the
    // first entry of each old path gets the new path. Nothing is added or removed.
    void RenameBookAndList(const QString& renamedPath, const QList<AffectedFolder>& folders);

    // True when path is the root folder or lies below it.
    static bool withinShelfRoot(const QString& path, const QString& root);

private:
    void deleted(const AffectedFolder& f);
    void moved(const AffectedFolder& f);
    void copied(const AffectedFolder& f);
    int findBook(int slot, const QString& folder);
    void addBook(int slot, const AffectedFolder& f);
    void offer(int slot, const QString& folder, ShelfBook& book, bool thumbChange);

    AlbumShelves& m_shelves;
    clsListView& m_lists;
    const OpenAlbumState& m_album;
    NavigationHost& m_host;
    const PictureTypes& m_types;
};

} // namespace zv
