/*
 * Makes the corrected copy of an album picture and keeps its outcome in the picture's record.
 * CompenSation stores the asked corrections in the record, then either has MakeCorrectedCopy build
 * the copy or, when nothing is asked, deletes any copy and restores the record's original sizes.
 * MakeCorrectedCopy copies movies unchanged; otherwise it picks the band-by-band path for JPEG
 * copies that correctableInBands accepts, or decodes the whole picture through an imaging
 * component. Both paths write the copy's size, modified flag and file size into the record, then
 * make thumbnails. Progress is split by nested ProgressStep scopes, 95% to the copy and the rest
 * to thumbnails.
 */
#include "control/pictures/correctedcopy.h"

#include "control/base/derivedfiles.h"
#include "control/base/derivednames.h"
#include "control/base/pathhelpers.h"
#include "control/pictures/albumguards.h"
#include "control/pictures/bandedcopy.h"
#include "control/pictures/fileprobe.h"
#include "control/pictures/stocksizemeter.h"
#include "control/pictures/thumbnailmaker.h"
#include "control/pictures/trimrect.h"
#include "platform/fs/attributes.h"
#include "platform/fs/fileops.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/text/olecolor.h"
#include "platform/text/rounding.h"
#include "platform/threads/workprogress.h"

#include <functional>
#include <vector>

namespace orvi {

namespace {

// The quality factor that both the banded and the whole path pass on.
constexpr int kCopyQualityFactor = 2;
// The share of a corrected copy's progress that the copy takes; its thumbnails take the rest.
constexpr double kCopyShare = 0.95;

// Marks the picture changed whenever a step was tried, even one that then failed; callers stop at
// the first false.
bool step(const zv::ImageResult& result, bool& changed)
{
    changed = true;
    return result.ok();
}

// The tone step: one table for all colours, or with a colour balance one per colour, the
// balance raising the red gain and lowering the blue one.
bool applyTone(zv::ImagingComponent& lead, const PictureInfo& rec, bool& changed)
{
    const int32_t balance = ToneBalanceOf(rec);
    if (balance == 0) {
        if (rec.Intensity == 0 && rec.Contrast == 0 && rec.Gamma == 0)
            return true;
        lead.setToneTable(zv::buildToneTable(rec.Intensity, rec.Contrast, rec.Gamma, 0, 255));
        return step(lead.applyTone(zv::ToneChannel::All), changed);
    }
    // Example: a balance of 10 gives blue a table built with -10, green with 0 and red with +10.
    const struct
    {
        int sign;
        zv::ToneChannel channel;
    } tables[] = {{-1, zv::ToneChannel::Blue}, {0, zv::ToneChannel::Green}, {1, zv::ToneChannel::Red}};
    for (const auto& t : tables) {
        lead.setToneTable(zv::buildToneTable(rec.Intensity, rec.Contrast, rec.Gamma, t.sign * balance, 255));
        // A failing channel stops the loop, leaving the channels already done applied.
        if (!step(lead.applyTone(t.channel), changed))
            return false;
    }
    return true;
}

// w and h are the picture's size before any correction, which the trim rectangle needs next to the
// rotated size.
bool correctBitmap(zv::ImagingComponent& lead, const PictureInfo& rec, int w, int h, bool& changed)
{
    // The component takes these as 16-bit values.
    const auto hue = zv::roundToInt16(-double(rec.Hue));
    const auto saturation = zv::roundToInt16(rec.Saturation);
    const auto sharpen = zv::roundToInt16(rec.Sharpen);
    // Any value outside 16 bits refuses the whole correction before a single step runs.
    if (!hue || !saturation || !sharpen)
        return false;
    // The steps the record asks for, in their order; each moves its share of the progress.
    std::vector<std::function<bool()>> steps;
    if (rec.Fliped)
        steps.push_back([&] { return step(lead.mirror(), changed); });
    if (ToneBalanceOf(rec) != 0 || rec.Intensity != 0 || rec.Contrast != 0 || rec.Gamma != 0)
        steps.push_back([&] { return applyTone(lead, rec, changed); });
    if (rec.Hue != 0)
        steps.push_back([&] { return step(lead.changeHue(*hue), changed); });
    if (rec.Saturation != 0)
        steps.push_back([&] { return step(lead.changeSaturation(*saturation), changed); });
    if (rec.Sharpen != 0)
        steps.push_back([&] { return step(lead.sharpen(*sharpen), changed); });
    if (rec.RotAngle != 0)
        steps.push_back(
            [&] { return step(lead.rotate(rec.RotAngle, zv::oleColorToQColor(rec.TrimBackColor)), changed); });
    // Trimming comes after rotation because it reads the rotated bitmap's size.
    if (rec.Triming)
        steps.push_back([&] {
            const QRectF r = InscribedTrimRect(w, h, rec.RotAngle, lead.bitmapWidth(), lead.bitmapHeight());
            return step(lead.crop(r.left(), r.top(), r.width(), r.height()), changed);
        });
    // Each step gets an equal share: with four steps, the second covers 0.25..0.5 of the enclosing
    // part. With no steps the loop never runs, so n = 0 is never divided by.
    const double n = double(steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        const zv::ProgressStep part(double(i) / n, double(i + 1) / n);
        if (!steps[i]())
            return false;
    }
    return true;
}

bool ensureRFolder(const QString& copyPath)
{
    // The folder is the copy path up to its last slash; an existing one found among hidden folders
    // is kept, else it is made and marked hidden, both of which must succeed.
    const QString folder = copyPath.left(copyPath.lastIndexOf(QLatin1Char('/')));
    if (!FindExisting(folder, kMaskHiddenFolders).isEmpty())
        return true;
    return zv::makeFolder(folder).ok() && zv::setFileAttributes(folder, zv::Attr::Hidden).ok();
}

// Keeps the size of the copy made at copyPath in the record.
bool keepCopySize(PictureInfo& rec, const QString& copyPath)
{
    const qint64 size = zv::fileLength(copyPath);
    if (size < 0)
        return false;
    // A copy over INT32_MAX bytes is kept as INT32_MAX rather than wrapping negative.
    rec.ModFileSize = int32_t(std::min<qint64>(size, INT32_MAX));
    return true;
}

// A picture too large to hold whole (and needing none of the corrections that look at more
// than a pixel): its copy is made band by band in bounded memory.
bool makeCopyInBands(ControlState& state, int PicNo, const QString& source, const QString& copyPath)
{
    PictureInfo& rec = state.Pictures[size_t(PicNo)];
    // The folder must exist before the band writer opens its temporary file there.
    if (!ensureRFolder(copyPath))
        return false;
    const BandedCopy made = [&] {
        const zv::ProgressStep part(0, kCopyShare);
        return makeCorrectedInBands(source, rec, copyPath, kCopyQualityFactor);
    }();
    const auto width = zv::roundToInt16(made.size.width());
    const auto height = zv::roundToInt16(made.size.height());
    // The record holds sizes as 16-bit values, so a copy wider or taller than that fails.
    if (!made.result.ok() || !width || !height)
        return false;
    rec.PicWidth = *width;
    rec.PicHeight = *height;
    rec.PicModified = made.changed;
    if (!keepCopySize(rec, copyPath))
        return false;
    const zv::ProgressStep thumbnails(kCopyShare, 1);
    // Passes the reduced image and the copy's full size made during the banded write to
    // MakeThumbnail.
    return MakeThumbnail(state, PicNo, &made.reduced, made.size);
}

// The whole picture decoded, corrected and encoded: decoding, correcting and encoding take
// about equal times.
bool makeCopyOfWhole(ControlState& state, int PicNo, const QString& source, const QString& copyPath)
{
    PictureInfo& rec = state.Pictures[size_t(PicNo)];
    zv::ImagingComponent lead;
    if (!lead.fileInfo(source).ok())
        return false;
    // The original size, read before loading, is what the trim rectangle is computed from.
    const auto w = zv::roundToInt16(lead.infoWidth());
    const auto h = zv::roundToInt16(lead.infoHeight());
    if (!w || !h)
        return false;
    // Load, correct and save take 0..0.35, 0.35..0.65 and 0.65..0.95 of the progress.
    if (const zv::ProgressStep part(0, 0.35); !lead.load(source, 24).ok())
        return false;
    bool changed = false;
    if (const zv::ProgressStep part(0.35, 0.65); !correctBitmap(lead, rec, *w, *h, changed))
        return false;
    const auto width = zv::roundToInt16(lead.bitmapWidth());
    const auto height = zv::roundToInt16(lead.bitmapHeight());
    if (!width || !height)
        return false;
    rec.PicWidth = *width;
    rec.PicHeight = *height;
    rec.PicModified = changed;
    if (!ensureRFolder(copyPath))
        return false;
    if (const zv::ProgressStep part(0.65, kCopyShare);
        !DerivedFiles::save(lead.bitmap(), copyPath, DerivedSaveFormat(state), 24, kCopyQualityFactor).ok())
        return false;
    if (!keepCopySize(rec, copyPath))
        return false;
    const QImage corrected = lead.bitmap();
    const zv::ProgressStep thumbnails(kCopyShare, 1);
    return MakeThumbnail(state, PicNo, &corrected);
}

// Tests the call's arguments, not the record, so a tone balance counts even before ToneBalanceOf
// could read it back.
bool anyCorrection(bool fliped, int32_t rotAngle, int32_t intensity, int32_t contrast, int32_t gamma, int32_t hue,
                   int32_t toneBalance, int32_t saturation, int32_t sharpen, bool triming)
{
    return fliped || rotAngle != 0 || intensity != 0 || contrast != 0 || gamma != 0 || hue != 0 || toneBalance != 0 ||
           saturation != 0 || sharpen != 0 || triming;
}

} // namespace

// The balance lives in OpPicInfo2 as a variant: an invalid one, an empty string or text that is
// not a whole number ("abc") gives 0, while "12" gives 12.
int32_t ToneBalanceOf(const PictureInfo& rec)
{
    const QVariant& v = rec.OpPicInfo2;
    if (!v.isValid() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
        return 0;
    bool ok = false;
    const int value = v.toInt(&ok);
    return ok ? value : 0;
}

bool MakeCorrectedCopy(ControlState& state, int PicNo)
{
    // Checks only against kMaxPictures; the album's picture count is checked by callers such as
    // CompenSation.
    if (PicNo < 0 || PicNo >= kMaxPictures)
        return false;
    PictureInfo& rec = state.Pictures[size_t(PicNo)];
    // A file name that fails IsPlainFileName is refused before any path is built from it.
    if (!IsPlainFileName(rec.FileName))
        return false;
    const QString source = childPath(state.OpenAlbFolder, rec.FileName);
    const QString copyPath = GetRotatedFilePath(state.AlbInfoFolder, rec, state.B_AviExcuteEnable);
    if (copyPath.isEmpty())
        return false;
    // Movies are copied unchanged and marked modified, with no thumbnails made here.
    if (IsMoviePicture(state, rec)) {
        if (!ensureRFolder(copyPath) || !zv::copyFile(source, copyPath, true).ok())
            return false;
        rec.PicModified = true;
        return true;
    }
    // WorkPicNo is set before either picture path runs.
    state.WorkPicNo = int16_t(PicNo);
    if (DerivedSaveFormat(state) == zv::SaveFormat::Jpeg && correctableInBands(source, rec))
        return makeCopyInBands(state, PicNo, source, copyPath);
    return makeCopyOfWhole(state, PicNo, source, copyPath);
}

PicOpStatus CompenSation(ControlState& state, int16_t PicNo, bool Fliped, int32_t RotAngle, int32_t Intensity,
                         int32_t Contrast, int32_t Gamma, int32_t Hue, int32_t ToneBalance, int32_t Satulation,
                         int32_t Sharpen, bool Triming, int32_t TrimBackColor)
{
    // Refused calls return before the record is touched.
    if (!AlbumChangeable(state) || !IsPictureNumber(state, PicNo))
        return PicOpStatus::Refused;
    // The meter is committed only on the success path below.
    StockSizeMeter meter(state);
    PictureInfo& rec = state.Pictures[size_t(PicNo)];
    rec.Fliped = Fliped;
    rec.RotAngle = RotAngle;
    rec.Intensity = Intensity;
    rec.Contrast = Contrast;
    rec.Gamma = Gamma;
    rec.Hue = Hue;
    // Stored as a 32-bit variant so ToneBalanceOf reads it back.
    rec.OpPicInfo2 = QVariant::fromValue<int32_t>(ToneBalance);
    rec.Saturation = Satulation;
    rec.Sharpen = Sharpen;
    rec.Triming = Triming;
    rec.TrimBackColor = TrimBackColor;
    const QString copyPath = GetRotatedFilePath(state.AlbInfoFolder, rec, state.B_AviExcuteEnable);
    const QString picturePath = childPath(state.OpenAlbFolder, rec.FileName);

    bool ok = true;
    if (anyCorrection(Fliped, RotAngle, Intensity, Contrast, Gamma, Hue, ToneBalance, Satulation, Sharpen, Triming)) {
        ok = MakeCorrectedCopy(state, PicNo);
    } else {
        // Even when the delete fails, the original's size is read, but ok stays false.
        ok = DeleteIfExists(copyPath, kMaskHiddenFiles);
        const qint64 size = zv::fileLength(picturePath);
        ok = ok && size >= 0 && IsPlainFileName(rec.FileName);
        if (ok) {
            const bool hadCopy = rec.PicModified;
            rec.PicModified = false;
            rec.FileSize = int32_t(std::min<qint64>(size, INT32_MAX));
            rec.ModFileSize = 0;
            rec.Triming = false;
            rec.TrimBackColor = kButtonFaceColor;
            // Thumbnails are remade only when the record had pointed at a copy.
            if (hadCopy)
                MakeThumbnail(state, PicNo);
        }
    }
    if (ok) {
        state.Edited = true;
        state.ErrMsg.clear();
        meter.commit();
        return PicOpStatus::Done;
    }

    // Failure undoes everything: any partial copy is deleted, every correction reset, the
    // original's size re-read when it still exists, and thumbnails remade from the original.
    DeleteIfExists(copyPath, kMaskHiddenFiles);
    rec.Fliped = false;
    rec.RotAngle = rec.Intensity = rec.Contrast = rec.Gamma = rec.Hue = 0;
    // Stored as a short 0, which ToneBalanceOf also reads as no balance.
    rec.OpPicInfo2 = QVariant::fromValue<short>(0);
    rec.Saturation = rec.Sharpen = 0;
    rec.Triming = false;
    rec.TrimBackColor = kButtonFaceColor;
    rec.PicModified = false;
    if (const qint64 size = zv::fileLength(picturePath); size >= 0)
        rec.FileSize = int32_t(std::min<qint64>(size, INT32_MAX));
    rec.ModFileSize = 0;
    MakeThumbnail(state, PicNo);
    state.ErrMsg = QStringLiteral("画像回転/画質補正でエラーを起こしました。");
    return PicOpStatus::Failed;
}

} // namespace orvi
