#pragma once
// StockInfoMover: brings an album's information in line between its album folder and its
// stock folder while the album opens. The information items of a folder are sFolder,
// rFolder, pFolder and the first text information file present. Only AlbumOpener uses
// it; it works on the control's state (stock table, StockNo, TotalStockSize,
// AlbInfoFolder) and asks nothing but the notices of ConvertAlbumToStock. UI thread only.

#include "control/album/openservices.h"
#include "control/base/controlstate.h"
#include "control/base/progressreporter.h"
#include "platform/fs/dirlookup.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace orvi {

class StockInfoMover
{
public:
    StockInfoMover(ControlState& state, OpenServices& services, ProgressReporter& progress);

    // Who moves information back: the open of the album, or the stock maintenance while
    // no album is open.
    enum class Caller { AlbumOpen, StockMaintenance };

    // A mode: moves row s's stock information back into the album folder, removes the
    // stock folder and the row (the table file is written by the next save) and sets s
    // to -1. A stock folder without sFolder is read through AlbInfoFolder only by the
    // open. False when the album's drive lacks room, a move fails, or the information
    // did not all arrive; what was moved stays moved and the stock folder and row are kept.
    bool MoveStockInfoToAlbum(const QString& albumFolder, int16_t& s, bool bothSides, Caller caller);

    // B mode: moves the album folder's information into row s's stock folder (a new row
    // without bothSides), reconciles it with the folder's picture files and saves it
    // there. True with AlbInfoFolder the stock folder; false with a notice otherwise, or
    // without one and with nothing done when the stock table cannot hold the folder's
    // path or its drive's label.
    bool ConvertAlbumToStock(const QString& albumFolder, int16_t& s, bool bothSides);

    // Deletes the information items of a folder; nothing for the open album's folder.
    void DeleteAlbumSideInfo(const QString& folder);

    // Deletes row s's stock folder and the row, and writes the table. False for a row
    // outside 0..StockN-1 or a failed deletion (deletions done stay done).
    bool DeleteStockEntry(int16_t s);

    // The first text information file of a folder: "TextPicInfo3.txt" (hidden too), then
    // "TextPicInfo2.txt" and "TextPicInfo.txt" (not hidden); empty when none.
    static QString textInfoFileName(const QString& folder);

    // The row a new stock entry of the open goes into: slot StockN (StockN grows by one),
    // or the last slot, overwritten, when the table is full; the slot before it when the
    // last one is keptRow (the open album's own row). -1 without a table.
    static int16_t takeNextRow(StockState& state, int keptRow = -1);

private:
    // Room on the album's drive for the information of source (checked only when the
    // drive is short of room).
    bool roomForInfo(const QString& source, const QString& text, const QString& albumFolder);
    // Everything moved is in the album folder and nothing of the information is left in
    // the stock folder.
    bool allArrived(const QStringList& moved, const QString& text, const QString& albumFolder, const QString& stock,
                    const QString& stockText);
    // The stock row of a conversion: taken and filled (a new row), refreshed (both sides
    // equal), or none needed because the stock side is the newer one and the album side
    // was deleted.
    enum class RowStep { Ready, StockIsCurrent, Failed };
    RowStep prepareRow(const QString& albumFolder, int16_t& s, bool bothSides);
    // Moves sFolder, rFolder, the text information file and pFolder into the stock folder.
    bool moveInfoItems(const QString& albumFolder, const QString& target);
    // Drops the records whose file is gone and appends the new picture files; false when
    // the table cannot hold them all.
    bool reconcileWithFiles(const QString& albumFolder, AlbumInfo& album, PictureTable& pictures);
    // Sets the file's values in the record (the rest of the record stays as it is).
    void fillNewRecord(PictureInfo& rec, const QString& albumFolder, const zv::DirEntry& file);
    bool failConvert();
    void refreshRow(int16_t row, const QString& albumFolder);

    ControlState& m_state;
    OpenServices& m_services;
    ProgressReporter& m_progress;
};

} // namespace orvi
