#pragma once
// StockCompare: compares an album folder's information with the copy in its stock folder.
// Both copies are read into scratch records; the open album's records are never touched.
// Neither comparison fails: a missing folder or unreadable information answers
// "no match" (false) or "stock is more complete" (-1). UI thread only.

#include "control/base/albuminfo.h"
#include "control/base/controlstate.h"
#include "control/base/pictureinfo.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace orvi {

class StockCompare
{
public:
    // True when the album folder's information equals that of row `row`'s stock folder
    // (selection marks, thumbnail boxes and TotalSize not compared).
    static bool StockMatchesAlbum(ControlState& state, const QString& albumFolder, int row);

    // 0: the album folder's information is at least as complete as the stock's;
    // 1: equal in pictures but the stock has a title or comment the album lacks;
    // -1: the stock's is more complete, or no comparison is possible.
    static int16_t CompareAlbumWithStock(ControlState& state, const QString& albumFolder, int row);

    // The record comparison of StockMatchesAlbum on records already read.
    static bool recordsMatch(const AlbumInfo& albumA, const PictureTable& picturesA, const AlbumInfo& albumB,
                             const PictureTable& picturesB);

    // One side of CompareAlbumWithStock: its records and, per listed picture file, whether
    // that side's rFolder holds the file's corrected copy.
    struct Side
    {
        const AlbumInfo* album = nullptr;
        const PictureTable* pictures = nullptr;
        QList<bool> corrected;
    };
    // The decision of CompareAlbumWithStock on records already read; `fileNames` are the
    // names (without folder) of the album folder's picture files, in listing order.
    static int16_t decide(const QStringList& fileNames, const Side& albumSide, const Side& stockSide);
};

} // namespace orvi
