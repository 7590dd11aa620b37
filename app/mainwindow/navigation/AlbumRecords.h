#pragma once
// Carries the open album into the bookshelves and the album lists after every change
// (UpdateAlbumRecords), takes an album out of them after a move or after its
// information was deleted, and does the periodic save of shelves and lists (Timer10)
// and the shelf-renewal progress (Timer11). UI thread only.

#include "app/foundation/bookshelfaccess.h"

#include <QString>

#include <cstdint>

namespace orvi {
class IORVI;
}

namespace zv {

class AlbumShelves;
class NavigationHost;
class clsListView;
struct OpenAlbumState;

class AlbumRecords
{
public:
    AlbumRecords(orvi::IORVI& control, OpenAlbumState& album, clsListView& lists, AlbumShelves& shelves,
                 NavigationHost& host)
        : m_control(control), m_album(album), m_lists(lists), m_shelves(shelves), m_host(host)
    {
    }

    // Nothing while the control has no album open. ThumbChange: shelves and lists take
    // the thumbnail again even when no value changed. SkipTreeRefresh: the folder tree
    // is left alone (the album open updates it itself). An album whose folder path the
    // list and shelf files cannot hold is left out of them, and the user is told so once.
    void UpdateAlbumRecords(bool ThumbChange, bool SkipTreeRefresh);
    void RemoveAlbumFromRecords(const QString& folder);
    void DeleteAlbumInfoFromRecords(const QString& folder);

    // The shelf entry of the album open in control: its record's values and the box of
    // picture index (the index picture); where it lies and its thumbnail base come from
    // the caller, since they differ between the open album and a transfer's source.
    static ShelfBook shelfBook(orvi::IORVI& control, int16_t index, const QString& volumeName, const QString& albFolder,
                               const QString& thumbnailBase);

    // The thumbnail base of the open album's index picture: the new form when its small
    // or .bmp thumbnail exists, else the oldest form when its .bmp exists, else empty.
    QString indexThumbnailBase();

    void Timer10_Timer();
    // shelfSlot: ShelfInstanceNos(BookShelfNo); outside 0..4 nothing is shown.
    void Timer11_Timer(int shelfSlot);

private:
    orvi::IORVI& m_control;
    OpenAlbumState& m_album;
    clsListView& m_lists;
    AlbumShelves& m_shelves;
    NavigationHost& m_host;
    // The album whose folder the lists cannot hold that the user was told of, so that he
    // is told once per album and not at every change.
    QString m_unlistableTold;
};

} // namespace zv
