#pragma once
// StockFolderMover: keeps the stock in step when the main program moves or copies one
// whole album into a chosen folder (MoveStockFolder; mode 1 before a delete, 2 moved,
// 3 copied). Works on whole stock folders, merges nothing, writes the open album's
// information first when it is the copied source, and puts new rows at the front of the
// table. The table is saved once at the end of a call that changed it. UI thread only.

#include "control/base/controlstate.h"
#include "control/stock/stockidentity.h"

#include <QString>

namespace orvi {

class StockFolderMover
{
public:
    explicit StockFolderMover(ControlState& state) : m_state(state) {}

    // False only after the "Error" notice (empty source, the open album involved, Cancel
    // in mode 2, a failure); the table is then not saved by this call.
    bool MoveStockFolder(int Mode, const QString& srcAlbum, const QString& dstAlbum = QString(), bool OverWrite = false,
                         double srcAlbumDate = -1);

private:
    // Mode 1: moves the text information file and the information sub-folders of the stock
    // folder into the album folder; true when all of them arrived.
    bool bringHome(const QString& stockFolder, const QString& srcAlbum);
    bool moved(const QString& srcAlbum, const QString& dstAlbum, bool overWrite, double srcAlbumDate);
    bool copied(const QString& srcAlbum, const QString& dstAlbum, bool overWrite);
    bool copiedOver(const QString& srcAlbum, const QString& dstAlbum, int s, const QString& srcFolder);
    bool writeOpenAlbum(const QString& srcAlbum);
    int freeNumberForFront(int protectedRow, int sourceRow);

    ControlState& m_state;
    StockIdentity::FolderIdentity m_dst;
    bool m_changed = false;
};

} // namespace orvi
