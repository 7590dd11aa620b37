/*
 * Runs OpenAlbumInfo and SaveAlbumInfo with the options taken from the control state; an empty
 * information folder returns at once.
 */
#include "control/stock/stockalbuminfo.h"

#include "control/base/albuminfofiles.h"
#include "control/base/controlsetup.h"

namespace orvi {

int16_t StockAlbumInfo::open(ControlState& state, const QString& infoFolder, AlbumInfo& album, PictureTable& pictures)
{
    if (infoFolder.isEmpty())
        return kInfoNone;
    // OldAlbum goes through a local copy and back, so the state ends with the value OpenAlbumInfo
    // left.
    bool oldAlbum = state.OldAlbum;
    const int16_t version = OpenAlbumInfo(infoFolder, album, pictures, oldAlbum, infoFileOptions(state));
    state.OldAlbum = oldAlbum;
    return version;
}

bool StockAlbumInfo::save(ControlState& state, const QString& infoFolder, AlbumInfo& album, PictureTable& pictures,
                          bool force)
{
    if (infoFolder.isEmpty())
        return false;
    const SaveResult result = SaveAlbumInfo(infoFolder, album, pictures, force, infoFileOptions(state));
    // A successful save leaves any earlier ErrMsg as it was.
    if (!result.ok())
        state.ErrMsg = result.errMsg;
    return result.ok();
}

} // namespace orvi
