/*
 * Sets every picture's TakeDate from its Exif date, from its file's modification time, or by
 * shifting its current value. ChangeTakeDate picks the source once from Request. It then walks the
 * records in order and writes each new date as soon as it is known. FileModifiedDate supplies the
 * modification time through FileTime.
 */
#include "control/pictures/takedatechange.h"

#include "control/base/derivednames.h"
#include "control/base/filetime.h"
#include "control/base/pathhelpers.h"
#include "control/pictures/albumguards.h"
#include "control/pictures/takedate.h"
#include "platform/fs/fileops.h"
#include "platform/text/datevalue.h"

#include <algorithm>

namespace orvi {

std::optional<double> FileModifiedDate(const QString& path)
{
    return FileTime::modifiedDate(path);
}

PicOpStatus ChangeTakeDate(ControlState& state, const QString& Request, double ShiftDate)
{
    if (!AlbumChangeable(state))
        return PicOpStatus::Refused;
    // An unrecognised Request leaves kind None, so the loop never runs and only Edited is set.
    enum class Kind { Exif, Modified, Shift, None } kind = Kind::None;
    if (Request.compare(QLatin1String("ExifHeadder"), Qt::CaseInsensitive) == 0)
        kind = Kind::Exif;
    else if (Request.compare(QLatin1String("ModifiedDate"), Qt::CaseInsensitive) == 0)
        kind = Kind::Modified;
    else if (Request.compare(QLatin1String("Shift"), Qt::CaseInsensitive) == 0)
        kind = Kind::Shift;

    // Clamped to 0..kMaxPictures, so a negative or oversized count cannot index past the table.
    const int picN = std::clamp<int>(state.Album.PicN, 0, kMaxPictures);
    for (int n = 0; n < picN && kind != Kind::None; ++n) {
        PictureInfo& rec = state.Pictures[size_t(n)];
        std::optional<double> date;
        if (kind == Kind::Shift) {
            const double shifted = rec.TakeDate + ShiftDate;
            // The shifted value is kept only when splitDateValue accepts it; otherwise date stays
            // empty and the run stops at this picture.
            if (zv::splitDateValue(shifted))
                date = shifted;
        } else if (IsPlainFileName(rec.FileName)) {
            const QString path = childPath(state.OpenAlbFolder, rec.FileName);
            double exifDate = 0;
            // For ExifHeadder, a file without a readable Exif date falls back to its modification
            // time.
            if (kind == Kind::Exif && ReadTakeDate(path, exifDate))
                date = exifDate;
            else
                date = FileModifiedDate(path);
        }
        if (!date) {
            state.ErrMsg = Request + QStringLiteral("の撮影日時一斉変更でエラーを起こしました");
            return PicOpStatus::Failed;
        }
        rec.TakeDate = *date;
    }
    state.Edited = true;
    return PicOpStatus::Done;
}

} // namespace orvi
