/*
 * Appends pictures at the table positions from PicN onward, either from files already in the album
 * folder or from records the host supplies. Each call fills the entries first and only then raises
 * PicN, adds the file sizes to TotalSize and sets Edited, so an early failure returns before those
 * totals change. AddNewPicFile collects the names it cannot store and shows them through
 * NoticeUnstorableNames after it commits. Its StockSizeMeter is committed only on that success
 * path.
 */
#include "control/pictures/pictureadd.h"

#include "control/base/derivednames.h"
#include "control/base/pathhelpers.h"
#include "control/pictures/albumguards.h"
#include "control/pictures/correctedcopy.h"
#include "control/pictures/fileprobe.h"
#include "control/pictures/stocksizemeter.h"
#include "control/pictures/takedate.h"
#include "control/pictures/takedatechange.h"
#include "control/pictures/thumbnailmaker.h"
#include "platform/fs/fileops.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/prompt/prompt.h"
#include "platform/text/cp932.h"
#include "platform/text/crlf.h"
#include "platform/text/rounding.h"

namespace orvi {

namespace {

// Fills record n for the file; false on any failure.
bool fillNewRecord(ControlState& state, int n, const QString& name)
{
    // The record is reset to defaults before it is filled, so nothing remains of a picture that
    // once sat at this position.
    PictureInfo& rec = state.Pictures[size_t(n)];
    rec = PictureInfo();
    rec.FileName = name;
    rec.OriginFileName = name;
    rec.FileType = GetFileType(name, state.PicExt, state.B_AviExcuteEnable);
    const QString path = childPath(state.OpenAlbFolder, name);
    const auto modified = FileModifiedDate(path);
    if (!modified)
        return false;
    rec.ModifiedDate = *modified;
    double takeDate = 0;
    // TakeDate falls back to the modification date when no shooting date can be read.
    rec.TakeDate = ReadTakeDate(path, takeDate) ? takeDate : rec.ModifiedDate;
    // Movies are not decoded here; they get a fixed 160 x 120 size.
    if (IsMoviePicture(state, rec)) {
        rec.PicWidth = 160;
        rec.PicHeight = 120;
    } else {
        zv::ImagingComponent lead;
        if (!lead.fileInfo(path).ok())
            return false;
        const auto width = zv::roundToInt16(lead.infoWidth());
        const auto height = zv::roundToInt16(lead.infoHeight());
        // A width or height that the rounding cannot give as a 16-bit value fails the record.
        if (!width || !height)
            return false;
        rec.PicWidth = *width;
        rec.PicHeight = *height;
    }
    const qint64 size = zv::fileLength(path);
    // A negative length, or one above INT32_MAX, fails instead of being stored in the 32-bit
    // FileSize.
    if (size < 0 || size > INT32_MAX)
        return false;
    rec.FileSize = int32_t(size);
    rec.OpPicInfo0 = QVariant::fromValue<short>(1);
    rec.OpPicInfo1 = QVariant::fromValue<short>(1);
    // ToneBalanceOf reads OpPicInfo2 as the colour balance, so a new picture starts at balance 0.
    rec.OpPicInfo2 = QVariant::fromValue<short>(0);
    MakeThumbnail(state, n);
    return true;
}

// A picture in this state is served by its thumbnails alone, with no corrected copy.
bool isUncorrected(const PictureInfo& rec)
{
    return !rec.Fliped && rec.RotAngle == 0 && rec.Intensity == 0 && rec.Contrast == 0 && rec.Gamma == 0 &&
           rec.Hue == 0 && rec.Saturation == 0 && rec.Sharpen == 0 && !rec.Triming &&
           rec.TrimBackColor == kButtonFaceColor;
}

} // namespace

PicOpStatus AddNewPicFile(ControlState& state, int16_t SelPicN, const QStringList& FileName)
{
    // The call is refused before anything is touched: SelPicN 5 with PicN 298 gives 303, which is
    // above kMaxPictures, and nothing changes.
    if (SelPicN <= 0 || !AlbumChangeable(state) || state.Album.PicN + SelPicN > kMaxPictures)
        return PicOpStatus::Refused;
    const auto failed = [&state] {
        state.ErrMsg = QStringLiteral("AddNewPicFile Error");
        return PicOpStatus::Failed;
    };
    if (FileName.size() < SelPicN)
        return failed();
    StockSizeMeter meter(state);
    const int picN = state.Album.PicN;
    // With an empty album, the index picture is set to position 0, which the first new picture
    // will fill.
    if (picN == 0)
        state.Album.IndexPicNo = 0;
    int added = 0;
    qint64 sum = 0;
    QStringList leftOut;
    QStringList tooLong;
    // Skipped names leave no gap: added counts only stored pictures, so the next stored picture
    // takes position picN + added.
    for (int i = 0; i < SelPicN; ++i) {
        const QString name = GetFileName(FileName[i]);
        if (!IsPlainFileName(name))
            return failed();
        if (!zv::isCp932Encodable(name)) {
            leftOut << name;
            continue;
        }
        if (!DerivedNamesFit(name)) {
            tooLong << name;
            continue;
        }
        if (!fillNewRecord(state, picN + added, name))
            return failed();
        sum += state.Pictures[size_t(picN + added)].FileSize;
        ++added;
    }
    // An undated album takes the first picture's date, but only when the album was empty before
    // this call.
    if (state.Album.AlbDate == 0 && picN == 0 && added > 0)
        state.Album.AlbDate = state.Pictures[0].TakeDate;
    state.Album.PicN = int16_t(picN + added);
    // The sum is added in double and clamped, so TotalSize stops at the int32 limit instead of
    // wrapping.
    state.Album.TotalSize = zv::clampToInt32(double(state.Album.TotalSize) + double(sum));
    state.Edited = true;
    meter.commit();
    NoticeUnstorableNames(leftOut, tooLong);
    return PicOpStatus::Done;
}

void NoticeUnstorableNames(const QStringList& names, const QStringList& tooLong)
{
    if (names.isEmpty() && tooLong.isEmpty())
        return;
    QString text;
    if (!names.isEmpty())
        text = QStringLiteral("次のファイルは名前に使えない文字を含むため、アルバムに加えませんでした。") + zv::kCrLf +
               names.join(zv::kCrLf);
    // When both lists are present, they share one box, separated by a blank line.
    if (!tooLong.isEmpty()) {
        if (!text.isEmpty())
            text += zv::kCrLf + zv::kCrLf;
        text += QStringLiteral("次のファイルは名前が長すぎるため、アルバムに加えませんでした。") + zv::kCrLf +
                tooLong.join(zv::kCrLf);
    }
    zv::msgBox(text, zv::MsgButtons::OK, QStringLiteral("写真の追加"), zv::MsgIcon::Exclamation);
}

PicOpStatus AddPicFileWithInfo(ControlState& state, int16_t SelPicN, const QList<PictureInfo>& records,
                               const std::function<void(int)>& progress)
{
    if (!AlbumChangeable(state) || state.Album.PicN + SelPicN > kMaxPictures || SelPicN < 0)
        return PicOpStatus::Refused;
    const auto failed = [&state] {
        state.ErrMsg = QStringLiteral("AddPicFileWithInfo Error");
        return PicOpStatus::Failed;
    };
    if (records.size() < SelPicN)
        return failed();
    // SelPicN 0 is allowed here: only progress(0) is sent, and the call still sets Edited.
    if (progress)
        progress(0);
    const int picN = state.Album.PicN;
    qint64 sum = 0;
    for (int i = 0; i < SelPicN; ++i) {
        if (progress)
            progress((i + 1) * 50 / SelPicN + 50);
        const int n = picN + i;
        PictureInfo& rec = state.Pictures[size_t(n)];
        // The slot's old record is kept so that OriginFileName and OpPicInfo0..3 survive the copy
        // of the host's record.
        const PictureInfo kept = rec;
        rec = records[i];
        rec.OriginFileName = kept.OriginFileName;
        rec.OpPicInfo0 = kept.OpPicInfo0;
        rec.OpPicInfo1 = kept.OpPicInfo1;
        rec.OpPicInfo2 = kept.OpPicInfo2;
        rec.OpPicInfo3 = kept.OpPicInfo3;
        if (!IsPlainFileName(rec.FileName))
            return failed();
        if (isUncorrected(rec)) {
            const QString base = GetThumbnailBasePath(state.AlbInfoFolder, rec);
            // If either thumbnail (base.jpg or basej.jpg) is missing, MakeThumbnail makes them
            // again.
            if (FindExisting(base + QStringLiteral(".jpg"), kMaskHiddenFiles).isEmpty() ||
                FindExisting(base + QStringLiteral("j.jpg"), kMaskHiddenFiles).isEmpty())
                MakeThumbnail(state, n);
            rec.PicModified = false;
        } else {
            const QString copy = GetRotatedFilePath(state.AlbInfoFolder, rec, state.B_AviExcuteEnable);
            // An existing corrected copy is reused. Only a missing copy is made, and if making it
            // fails the call returns before PicN changes.
            if (FindExisting(copy, kMaskHiddenFiles).isEmpty() && !MakeCorrectedCopy(state, n))
                return failed();
            rec.PicModified = true;
        }
        sum += rec.FileSize;
    }
    state.Album.PicN = int16_t(picN + SelPicN);
    state.Album.TotalSize = zv::clampToInt32(double(state.Album.TotalSize) + double(sum));
    state.Edited = true;
    return PicOpStatus::Done;
}

} // namespace orvi
