#pragma once
// StockMaintenance: keeps the stock in bounds and in step with the media: trimming it to a
// size limit and removing stray folders (StockOverDelete), clearing it whole
// (StockAllDelete), deleting one album's stock folder (DeleteBmodeAlbInfoThumbF) and
// moving the stock-kept information of all albums under a folder back into their album
// folders (ConvertAlbInfoBtoA). Progress goes to the control's progress bar; questions and
// notices through the prompt service. UI thread only.

#include "control/base/controlstate.h"
#include "control/base/progressreporter.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>

namespace orvi {

class StockMaintenance
{
public:
    StockMaintenance(ControlState& state, ProgressReporter& progress) : m_state(state), m_progress(progress) {}

    // Deletes stray folders and files of the stock root, compacts the table and empties the
    // information sub-folders of the albums closed longest ago until the stock's size is
    // at most MaxStockSize; saves the table. Stray folders are deleted only when the stock
    // table was read or saved successfully in this run and the root is a stock root
    // ("TmpOpenStockFolder33"). False when the root is no stock root or a step failed.
    bool StockOverDelete(const QVariant& MaxStockSize);

    // After the user's OK: deletes every stock folder and folder of the stock roots (the
    // current user's, and the all-users one when in use) and saves an empty table in each.
    void StockAllDelete();

    // Deletes the stock folder and row of an album folder (all rows that identify it, or
    // only row extStockNo); nothing while an album is open.
    void DeleteBmodeAlbInfoThumbF(const QString& AlbFolder, int16_t extStockNo = -1);

    // The stock-to-album move of the opening step with its comparison switched on:
    // (album folder, row) -> true when the information is back in the album folder.
    using MoveBack = std::function<bool(const QString& albumFolder, int16_t& row)>;

    // Moves the stock-kept information of RootPath and every folder below it back into the
    // album folders, after checking that the drive has room for all of it.
    void ConvertAlbInfoBtoA(const QString& RootPath, const MoveBack& moveStockInfoToAlbum);

private:
    void setProgress(double percent);
    // The three jobs of StockOverDelete: entries of the root that no row uses (false when
    // the root cannot be listed), rows without a folder name (the open album's row index
    // follows its row), and the information folders of the rows from the last one up while the stock is too
    // large (false when a folder's text information file is missing; total follows).
    bool deleteStrayEntries(const QString& root);
    void dropNamelessRows();
    bool trimToSize(double maxSize, double& total);

    ControlState& m_state;
    ProgressReporter& m_progress;
};

} // namespace orvi
