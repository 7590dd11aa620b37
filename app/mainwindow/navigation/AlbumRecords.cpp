/*
 * Keeps the album bookshelves and the three album lists in step with albums. UpdateAlbumRecords
 * builds one ShelfBook from the control's open album, adds it to every shelf slot, opening closed
 * ones, and refreshes the lists. RemoveAlbumFromRecords and DeleteAlbumInfoFromRecords take a
 * folder out again. The two timer handlers save open shelves and lists and report shelf progress.
 */
#include "app/mainwindow/navigation/AlbumRecords.h"

#include "app/foundation/typedtext.h"

#include "app/mainwindow/navigation/AlbumShelves.h"
#include "app/mainwindow/navigation/NavigationHost.h"
#include "app/mainwindow/navigation/albumfolderpath.h"
#include "app/mainwindow/navigation/clsListView.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "control/IORVI.h"
#include "control/base/derivednames.h"
#include "control/base/pathhelpers.h"
#include "platform/prompt/prompt.h"
#include "platform/text/rounding.h"

#include <cmath>

namespace zv {

// Prefers the current thumbnail base when its "j.jpg" or ".bmp" file exists, then the old-layout
// base when its ".bmp" exists; otherwise returns empty, meaning no thumbnail.
QString AlbumRecords::indexThumbnailBase()
{
    const QString name = m_control.FileName(m_control.IndexPicNo());
    const QString base = orvi::GetThumbnailBasePath(m_album.AlbumInfoFolder, name);
    if (!base.isEmpty() && (!orvi::SafeDir(base + QStringLiteral("j.jpg"), orvi::kMaskFiles).isEmpty() ||
                            !orvi::SafeDir(base + QStringLiteral(".bmp"), orvi::kMaskFiles).isEmpty()))
        return base;
    const QString old = orvi::GetOldThumbnailBasePath(m_album.AlbumInfoFolder, name);
    if (!old.isEmpty() && !orvi::SafeDir(old + QStringLiteral(".bmp"), orvi::kMaskFiles).isEmpty())
        return old;
    return QString();
}

// Copies the control's current album facts, with the thumbnail rectangle of the given index
// picture, into a book.
ShelfBook AlbumRecords::shelfBook(orvi::IORVI& control, int16_t index, const QString& volumeName,
                                  const QString& albFolder, const QString& thumbnailBase)
{
    ShelfBook book;
    book.VolumeName = volumeName;
    book.AlbFolder = albFolder;
    book.ThumbnailBase = thumbnailBase;
    book.ThumbL = control.ThumbL(index);
    book.ThumbT = control.ThumbT(index);
    book.ThumbW = control.ThumbW(index);
    book.ThumbH = control.ThumbH(index);
    book.Title = control.AlbTitle();
    book.Comment = control.AlbComment();
    book.Date = control.AlbDate();
    book.PicN = control.PicN();
    book.TotalSize = control.TotalSize();
    book.IndexPicNo = index;
    book.ReadOnly = control.ReadOnlyAlb();
    book.ExAlbInfo0 = control.ExAlbInfo0();
    book.ExAlbInfo1 = control.ExAlbInfo1();
    book.readTexts = control.AlbumReadTexts();
    return book;
}

// Does nothing without an open album. ThumbChange is passed to every shelf and list;
// SkipTreeRefresh leaves the tree parent unrefreshed.
void AlbumRecords::UpdateAlbumRecords(bool ThumbChange, bool SkipTreeRefresh)
{
    if (!m_control.AlbOpened())
        return;
    const int16_t n = m_control.IndexPicNo();
    const QString base = indexThumbnailBase();
    // The refusal notice appears once per folder: m_unlistableTold remembers the last folder it
    // was shown for, and a later call for that folder stays silent.
    if (m_unlistableTold != m_album.OpenAlbFolder) {
        const QString refusal = UnstorableFolderMessage(
            m_album.OpenAlbFolder, QStringLiteral("このアルバムはアルバムリストと本棚に載せることができません。"));
        if (!refusal.isEmpty()) {
            m_unlistableTold = m_album.OpenAlbFolder;
            msgBox(refusal, MsgButtons::OK, QStringLiteral("アルバムリスト"), MsgIcon::Exclamation);
        }
    }

    const ShelfBook book = shelfBook(m_control, n, m_album.AlbVolumeName, m_album.OpenAlbFolder, base);
    // A closed slot is opened first; a slot that still will not open is skipped.
    for (int slot = 0; slot < AlbumShelves::kSlots; ++slot) {
        if (!m_shelves.BookShelfOpened(slot))
            m_shelves.BookShelfOpen(slot, QString(), QString(), QString(), true, -1);
        if (m_shelves.BookShelfOpened(slot))
            m_shelves.NewBookAdd(slot, book, ThumbChange, m_album.AlbumOpenMode);
    }

    auto add = [&](int list) {
        m_lists.AddList(list, book.AlbFolder, book.Title, book.Date, book.PicN, base, book.ThumbL, book.ThumbT,
                        book.ThumbW, book.ThumbH, ThumbChange, false, book.readTexts);
    };
    // List 0 is refreshed only when it already holds the open folder; lists 1 and 2 always receive
    // it.
    for (int i = 0; i < m_lists.ListN(0); ++i)
        if (sameAlbumFolder(m_lists.AlbFolder(0, i), m_album.OpenAlbFolder))
            add(0);
    m_host.markListStale(0);
    for (int list = 1; list <= 2; ++list) {
        add(list);
        m_host.markListStale(list);
    }

    if (!SkipTreeRefresh)
        m_host.refreshTreeParentOf(m_album.OpenAlbFolder);
}

// Opens closed shelves so the album leaves them too. Only the first matching book in each slot and
// the first matching entry in each list are removed.
void AlbumRecords::RemoveAlbumFromRecords(const QString& folder)
{
    for (int slot = 0; slot < AlbumShelves::kSlots; ++slot) {
        if (!m_shelves.BookShelfOpened(slot))
            m_shelves.BookShelfOpen(slot, QString(), QString(), QString(), true, -1);
        if (!m_shelves.BookShelfOpened(slot))
            continue;
        for (int b = 0; b < m_shelves.BookN(slot); ++b)
            if (sameAlbumFolder(m_shelves.AlbFolder(slot, b), folder)) {
                m_shelves.BookDelete(slot, b);
                break;
            }
    }
    for (int list = 0; list < 3; ++list)
        for (int i = 0; i < m_lists.ListN(list); ++i)
            if (sameAlbumFolder(m_lists.AlbFolder(list, i), folder)) {
                m_lists.RemoveList(list, i);
                break;
            }
}

// Runs only while no album is open. Closed shelves are left alone. Each list that loses an entry
// is marked stale.
void AlbumRecords::DeleteAlbumInfoFromRecords(const QString& folder)
{
    if (m_control.AlbOpened())
        return;
    for (int slot = 0; slot < AlbumShelves::kSlots; ++slot) {
        if (!m_shelves.BookShelfOpened(slot))
            continue;
        for (int b = 0; b < m_shelves.BookN(slot); ++b)
            if (sameAlbumFolder(m_shelves.AlbFolder(slot, b), folder)) {
                m_shelves.BookInfoDelete(slot, b);
                break;
            }
    }
    for (int list = 0; list < 3; ++list)
        for (int i = 0; i < m_lists.ListN(list); ++i)
            if (sameAlbumFolder(m_lists.AlbFolder(list, i), folder)) {
                m_lists.RemoveList(list, i);
                m_host.markListStale(list);
                break;
            }
}

// Saves every open shelf and the lists; the false argument is passed unchanged to each save.
void AlbumRecords::Timer10_Timer()
{
    for (int slot = 0; slot < AlbumShelves::kSlots; ++slot)
        if (m_shelves.BookShelfOpened(slot))
            m_shelves.UpdateSaveBookShelfInfo(slot, false);
    if (m_lists.ListOpened())
        m_lists.UpdateSaveListInfo(false);
}

// An out-of-range slot is ignored. The fraction done becomes a whole percent, rounded half to
// even: 0.125 gives 12.5, which gives 12.
void AlbumRecords::Timer11_Timer(int shelfSlot)
{
    if (shelfSlot < 0 || shelfSlot >= AlbumShelves::kSlots)
        return;
    const int percent = int(roundHalfEven(m_shelves.PercentDone(shelfSlot) * 100));
    m_host.ProgressDisp(QStringLiteral("本棚更新中:"), percent, 100, 2);
}

} // namespace zv
