#pragma once
// StockMoveSteps: the steps that moving and copying album information (AlbumInfoMover)
// and whole stock folders (StockFolderMover) share: the size of a row's stock folder, the
// destination's identity given to a row or to a new row, the open-album guard, the
// "Error" notice and the question before a destination's stock information is deleted.
// UI thread only.

#include "control/model/controlstate.h"
#include "control/stock/stockentry.h"
#include "control/stock/stockidentity.h"

#include <QString>

namespace orvi {

class StockMoveSteps
{
public:
    // Bytes of the stock folder of a row (0 when it cannot be measured).
    static double folderSize(const ControlState& state, int row);
    static double folderSizeOf(const QString& folder);

    // FolderName = folder, then date, drive type, serial number and label from `id`;
    // FolderNo stays.
    static void giveDestination(ControlState& state, int row, const QString& folder,
                                const StockIdentity::FolderIdentity& id);
    // A row for the folder with `id`'s identity and the given stock folder number.
    static StockEntry entryFor(const QString& folder, const StockIdentity::FolderIdentity& id, int folderNo);

    // An album is open and `path` is its folder.
    static bool isOpenAlbum(const ControlState& state, const QString& path);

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
