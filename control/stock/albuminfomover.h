#pragma once
// AlbumInfoMover: keeps the stock in step when the main program deletes, moves or copies
// album folders itself (MoveAlbInfo, mode 1 delete, 2 move, 3 copy), and when it renames
// one (ChangeStockFolderName). The caller has done (modes 2, 3) or is about to do (mode 1)
// the folder operation; this class moves the information and the stock rows along and
// saves the stock table once at the end of a call that changed it. UI thread only.

#include "control/base/controlstate.h"
#include "control/stock/stockidentity.h"

#include <QString>

namespace orvi {

class AlbumInfoMover
{
public:
    explicit AlbumInfoMover(ControlState& state) : m_state(state) {}

    // False after the "Error" notice (empty source, the open album involved, a new row for
    // a full table); the steps done before stay done, the table is then not saved. False
    // also, with no notice and the table saved, when the saved information of an album it
    // joined (dstCSAlbInfoFile) could not be merged: ErrMsg says why, and the saved file is
    // still needed.
    bool MoveAlbInfo(int Mode, const QString& srcAlbum, const QString& dstAlbum = QString(), bool OverWrite = false,
                     double srcAlbumDate = -1, const QString& dstCSAlbInfoFile = QString());

    // The row of oldFolder (if any) names NewFolder from now on; the table is saved then.
    // A name the table file cannot hold leaves the row as it was.
    void ChangeStockFolderName(const QString& oldFolder, const QString& NewFolder);

private:
    void merge(bool whereStock, const QString& dstAlbum, const QString& savedFile);
    void movedOverSaved(const QString& srcAlbum, const QString& dstAlbum, double srcAlbumDate,
                        const QString& savedFile);
    bool moved(const QString& srcAlbum, const QString& dstAlbum, bool overWrite, double srcAlbumDate,
               const QString& savedFile);
    bool copied(const QString& srcAlbum, const QString& dstAlbum, bool overWrite, double srcAlbumDate,
                const QString& savedFile);
    // The source row of a copy: the open non-saving album's working row (its records
    // written there first), else the folder's row.
    int sourceRowOfCopy(const QString& srcAlbum, double srcAlbumDate);
    // Copies the information of row s's stock folder into the stock folder of a new row for
    // the destination at slot StockN; false when the table is full. Nothing for a
    // destination the table file cannot hold.
    bool copyToNewRow(int s, const QString& dstAlbum);

    ControlState& m_state;
    StockIdentity::FolderIdentity m_dst;
    bool m_changed = false;
    bool m_mergeFailed = false;
};

} // namespace orvi
