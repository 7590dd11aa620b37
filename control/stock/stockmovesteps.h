#pragma once
// StockMoveSteps: the steps that moving and copying album information (AlbumInfoMover)
// and whole stock folders (StockFolderMover) share: the frame of a call (guards, the
// "Error" notice, the one save at the end), the step before an album folder is deleted,
// the size of a row's stock folder, the destination's identity given to a row or to a new
// row, and the question before a destination's stock information is deleted.
// UI thread only.

#include "control/base/controlstate.h"
#include "control/stock/stockidentity.h"

#include <QString>

#include <functional>

namespace orvi {

class StockMoveSteps
{
public:
    // What a mover does in its modes; each step gives false after a failure.
    struct ModeSteps
    {
        std::function<bool()> beforeDelete; // mode 1
        std::function<bool()> moved;        // mode 2
        std::function<bool()> copied;       // mode 3
    };
    // The frame of MoveAlbInfo and MoveStockFolder: "Error" and false for an empty source
    // and while the open album is involved (mode 1 the source, mode 2 either folder, mode 3
    // the destination). Modes 2 and 3 read the destination's identity into `dst` before
    // their step. A failed step gives "Error" and false and saves nothing; otherwise the
    // table is saved when the step set `changed`. Other modes do nothing and give true.
    static bool runMove(ControlState& state, int mode, const QString& srcAlbum, const QString& dstAlbum,
                        StockIdentity::FolderIdentity& dst, const bool& changed, const ModeSteps& steps);

    // True when a stock folder still holds a text information file or a plain file in its
    // sFolder, rFolder or pFolder (or one of them cannot be listed).
    static bool holdsInformationFiles(const QString& folder);

    // Mode 1 of both movers, before the album folder is deleted: on a fixed drive the
    // information of the folder's stock row is brought back by `bringHome` (stock folder
    // -> true when all of it arrived). Only then are the stock folder deleted,
    // TotalStockSize lowered and the row removed (`blankFreedSlot` as in removeRow) and
    // `changed` set. False when the source's drive cannot be read.
    static bool bringHomeBeforeDelete(ControlState& state, const QString& srcAlbum,
                                      const std::function<bool(const QString& stockFolder)>& bringHome,
                                      bool blankFreedSlot, bool& changed);

    // Bytes of the stock folder of a row (0 when it cannot be measured).
    static double folderSize(const ControlState& state, int row);
    static double folderSizeOf(const QString& folder);

    // FolderName = folder, then date, drive type, serial number and label from `id`;
    // FolderNo stays. A path or label the table file cannot hold leaves the row as it was,
    // so that its information keeps a row.
    static void giveDestination(StockState& state, int row, const QString& folder,
                                const StockIdentity::FolderIdentity& id);

    // The table file can hold a row for the folder with `id`'s identity.
    static bool storable(const QString& folder, const StockIdentity::FolderIdentity& id);

    // An album is open and `path` is its folder.
    static bool isOpenAlbum(const OpenedAlbum& state, const QString& path);

    // "Error" titled "MoveStockAlbumInfo", OK only.
    static void showError();

    // The question before a destination's stock information is deleted, under the first
    // line naming the row (mode 2: "5:" + folder, mode 3: "5/12 : " + folder). True for OK.
    static bool askDeleteExisting(const QString& firstLine);

    // Deletes a row's stock folder for good, lowers TotalStockSize by its size and removes
    // the row.
    static void dropRowWithFolder(ControlState& state, int row);
};

} // namespace orvi
