#pragma once
// StockAlbumInfo: the album information files as the stock operations read and write them
// (another album's records, never the open album's unless asked), on the information-file
// code of control/base with the control's options. UI thread only.

#include "control/base/albuminfo.h"
#include "control/base/controlstate.h"
#include "control/base/pictureinfo.h"

#include <QString>

#include <cstdint>

namespace orvi {

class StockAlbumInfo
{
public:
    // OpenAlbumInfo of an information folder into scratch records: 1..6 the version read,
    // 0 or less when none was read.
    static int16_t open(ControlState& state, const QString& infoFolder, AlbumInfo& album, PictureTable& pictures);
    // SaveAlbumInfo of records into an information folder; `force` writes also while the
    // control is in the non-saving mode. False on failure (ErrMsg set).
    static bool save(ControlState& state, const QString& infoFolder, AlbumInfo& album, PictureTable& pictures,
                     bool force);
};

} // namespace orvi
