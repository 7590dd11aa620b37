#include "control/stock/stockalbuminfo.h"

#include "control/model/albuminfofiles.h"
#include "control/model/pathhelpers.h"

namespace orvi {

namespace {

InfoFileOptions optionsOf(const ControlState& state)
{
    InfoFileOptions options;
    options.nonStockOpen = state.NonStockOpen;
    const QStringList picExt = state.PicExt;
    const int avi = state.B_AviExcuteEnable;
    options.fileType = [picExt, avi](const QString& name) { return GetFileType(name, picExt, avi); };
    return options;
}

} // namespace

int16_t StockAlbumInfo::open(ControlState& state, const QString& infoFolder, AlbumInfo& album, PictureTable& pictures)
{
    if (infoFolder.isEmpty())
        return kInfoNone;
    bool oldAlbum = state.OldAlbum;
    const int16_t version = OpenAlbumInfo(infoFolder, album, pictures, oldAlbum, optionsOf(state));
    state.OldAlbum = oldAlbum;
    return version;
}

bool StockAlbumInfo::save(ControlState& state, const QString& infoFolder, AlbumInfo& album, PictureTable& pictures,
                          bool force)
{
    if (infoFolder.isEmpty())
        return false;
    const SaveResult result = SaveAlbumInfo(infoFolder, album, pictures, force, optionsOf(state));
    if (!result.ok())
        state.ErrMsg = result.errMsg;
    return result.ok();
}

} // namespace orvi
