#include "control/pictures/thumbnailmaker.h"

#include "control/base/derivedfiles.h"
#include "control/base/derivednames.h"
#include "control/base/pathhelpers.h"
#include "control/pictures/aviheader.h"
#include "control/pictures/decodebudget.h"
#include "control/pictures/moviecaption.h"
#include "control/pictures/thumbnailfit.h"
#include "control/pictures/wrappedtext.h"
#include "platform/fs/attributes.h"
#include "platform/fs/fileops.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/imaging/picturelikeness.h"
#include "platform/programfolder/programfolder.h"
#include "platform/text/fontalias.h"
#include "platform/text/olecolor.h"
#include "platform/text/rounding.h"
#include "platform/text/textcompare.h"

#include <cmath>

namespace orvi {

namespace {

constexpr int kThumbQualityFactor = 20;
constexpr double kPreviewAspectTolerance = 0.2;

// A failed save is tried once more after making the file writable and visible; the second
// result is not looked at.
void saveThumbnail(const HostSetup& state, const QImage& image, const QString& path)
{
    if (DerivedFiles::save(image, path, DerivedSaveFormat(state), 24, kThumbQualityFactor).ok())
        return;
    zv::setFileAttributes(path, 0);
    DerivedFiles::save(image, path, DerivedSaveFormat(state), 24, kThumbQualityFactor);
}

// The two thumbnails of the bitmap, the picture being width x height.
std::optional<MadeThumbnails> fit(zv::ImagingComponent& lead, int width, int height, bool resizeAlways)
{
    MadeThumbnails made;
    made.box = FitThumbnail(width, height);
    const int w = made.box.ThumbW;
    const int h = made.box.ThumbH;
    if (resizeAlways || lead.bitmapWidth() != 2 * w || lead.bitmapHeight() != 2 * h) {
        if (!lead.resize(2 * w, 2 * h).ok())
            return std::nullopt;
    }
    made.large = lead.bitmap();
    if (!lead.resize(w, h).ok())
        return std::nullopt;
    made.small = lead.bitmap();
    return made;
}

void saveMade(const HostSetup& state, PictureInfo& rec, const MadeThumbnails& made, const QString& base)
{
    saveThumbnail(state, made.large, base + QStringLiteral(".jpg"));
    saveThumbnail(state, made.small, base + QStringLiteral("j.jpg"));
    rec.ThumbL = made.box.ThumbL;
    rec.ThumbT = made.box.ThumbT;
    rec.ThumbW = made.box.ThumbW;
    rec.ThumbH = made.box.ThumbH;
}

bool fitAndSave(const HostSetup& state, PictureInfo& rec, zv::ImagingComponent& lead, int width, int height,
                const QString& base, bool resizeAlways)
{
    const std::optional<MadeThumbnails> made = fit(lead, width, height, resizeAlways);
    if (!made)
        return false;
    saveMade(state, rec, *made, base);
    return true;
}

bool noQualityCorrection(const PictureInfo& rec)
{
    return rec.RotAngle % 9000 == 0 && rec.Intensity == 0 && rec.Contrast == 0 && rec.Gamma == 0 && rec.Hue == 0 &&
           rec.Saturation == 0 && rec.Sharpen == 0;
}

enum class Way { Done, Failed, FallBack };

// A picture file: its path, and its bytes when they were read whole already (or only its first
// bytes, where headOnly: its preview is taken without looking at its data).
struct PictureFile
{
    QString path;
    std::optional<QByteArrayView> bytes;
    bool headOnly = false;
};

// The reduced picture that the file carries, when it has the picture's proportions.
Way fromPreview(const HostSetup& state, PictureInfo& rec, const PictureFile& file, const QString& base)
{
    zv::ImagingComponent lead;
    // The preview's proportions are looked at in its header first: one that cannot serve is
    // never decoded.
    if (file.bytes) {
        if (!lead.fileInfoData(*file.bytes).ok() || !lead.previewInfoData(*file.bytes).ok())
            return Way::FallBack;
    } else if (!lead.fileInfo(file.path).ok() || !lead.previewInfo(file.path).ok()) {
        return Way::FallBack;
    }
    const double infoWidth = lead.infoWidth();
    const double infoHeight = lead.infoHeight();
    if (infoWidth <= 0 || infoHeight <= 0 || lead.previewHeight() <= 0 ||
        std::fabs(double(lead.previewWidth()) / lead.previewHeight() - infoWidth / infoHeight) >
            kPreviewAspectTolerance)
        return Way::FallBack;
    const zv::ImageResult loaded = file.headOnly ? lead.loadPreviewHead(*file.bytes)
                                   : file.bytes  ? lead.loadPreviewData(*file.bytes)
                                                 : lead.loadPreview(file.path);
    if (!loaded.ok())
        return Way::FallBack;
    if (lead.bitmapHeight() <= 0)
        return Way::FallBack;
    const double previewAspect = double(lead.bitmapWidth()) / lead.bitmapHeight();
    if (std::fabs(previewAspect - infoWidth / infoHeight) > kPreviewAspectTolerance)
        return Way::FallBack;
    if (rec.RotAngle == 0) {
        rec.PicWidth = zv::clampToInt16(infoWidth);
        rec.PicHeight = zv::clampToInt16(infoHeight);
    }
    if (rec.Fliped && !lead.mirror().ok())
        return Way::Failed;
    if (rec.RotAngle != 0 && !lead.rotate(rec.RotAngle, zv::oleColorToQColor(kButtonFaceColor)).ok())
        return Way::Failed;
    const int width = lead.bitmapWidth();
    const int height = lead.bitmapHeight();
    return fitAndSave(state, rec, lead, width, height, base, false) ? Way::Done : Way::Failed;
}

// Bytes held for a picture whose header cannot be read: its decode fails early.
constexpr qint64 kUnknownDecodeBytes = 16LL * 1024 * 1024;

// The whole picture, or its corrected copy, decoded no larger than the large thumbnail needs,
// and its thumbnails; the record takes its pixel size. The decode holds its frame's bytes of the
// shared budget until the frame is gone, so the pictures decoded at once on the workers never
// take more than the budget together.
std::optional<MadeThumbnails> fullPictureThumbnails(const ControlState& state, PictureInfo& rec,
                                                    const PictureFile& file)
{
    // The bytes in hand are the picture's, never its corrected copy's.
    const bool held = file.bytes && !rec.PicModified;
    const QString source =
        rec.PicModified ? GetRotatedFilePath(state.AlbInfoFolder, rec, state.B_AviExcuteEnable) : file.path;
    const QSize wanted(2 * kThumbBoxWidth, 2 * kThumbBoxHeight);
    const qint64 estimate =
        held ? zv::decodeMemoryEstimateData(*file.bytes, wanted) : zv::decodeMemoryEstimate(source, wanted);
    const qint64 bytes = estimate >= 0 ? estimate : kUnknownDecodeBytes;
    const DecodeBudget::Lease lease(DecodeBudget::pictures(), bytes);
    zv::ImagingComponent lead;
    if (!(held ? lead.loadForSizeData(*file.bytes, wanted) : lead.loadForSize(source, wanted)).ok())
        return std::nullopt;
    const QSize full = lead.fullSize().isValid() ? lead.fullSize() : QSize(lead.bitmapWidth(), lead.bitmapHeight());
    rec.PicWidth = zv::clampToInt16(full.width());
    rec.PicHeight = zv::clampToInt16(full.height());
    return fit(lead, full.width(), full.height(), true);
}

bool fromFullPicture(const ControlState& state, PictureInfo& rec, const PictureFile& file, const QString& base)
{
    const std::optional<MadeThumbnails> made = fullPictureThumbnails(state, rec, file);
    if (!made)
        return false;
    saveMade(state, rec, *made, base);
    return true;
}

// The preview where it serves, else the whole picture.
bool fromPicture(const ControlState& state, PictureInfo& rec, const PictureFile& file, const QString& base)
{
    if (noQualityCorrection(rec)) {
        switch (fromPreview(state, rec, file, base)) {
        case Way::Done:
            // The preview serves at once; the picture's data is checked later, off the first
            // screen (CheckPreviewedPicture).
            state.PreviewsUsed->add(rec.FileName);
            return true;
        case Way::Failed:
            return false;
        case Way::FallBack:
            break;
        }
    }
    return fromFullPicture(state, rec, file, base);
}

bool drawMovieThumbnail(const ControlState& state, const QString& background, const QString& text, double widthLimit,
                        double lineGap, double x, double y, int fontSize, const QString& path)
{
    DrawingSurface surface;
    surface.image = QImage(childPath(zv::programFolder(), background)).convertToFormat(QImage::Format_RGB32);
    if (surface.image.isNull())
        return false;
    surface.font.setFamily(zv::fontFamilyFor(QStringLiteral("ＭＳ Ｐゴシック")));
    double height = 0;
    PrintWrappedText(surface, text, widthLimit, lineGap, height, x, y, 8, fontSize, Qt::black, 0);
    return DerivedFiles::save(surface.image, path, DerivedSaveFormat(state), 24, kThumbQualityFactor).ok();
}

} // namespace

zv::SaveFormat DerivedSaveFormat(const HostSetup& state)
{
    // The files are named ".jpg": a code that names no format we write still gives a JPEG.
    return zv::ImagingComponent::saveFormatFromCode(state.LeedSavePicType).value_or(zv::SaveFormat::Jpeg);
}

bool IsMoviePicture(const HostSetup& state, const PictureInfo& rec)
{
    return state.B_AviExcuteEnable == 1 && zv::equalsIgnoreCase(GetExtension(rec.FileName), u"avi");
}

bool MakeMovieThumbnail(ControlState& state, int PicNo)
{
    PictureInfo& rec = state.Pictures[size_t(PicNo)];
    const auto fail = [&rec] {
        rec.ThumbL = rec.ThumbT = rec.ThumbW = rec.ThumbH = 0;
        return false;
    };
    if (!IsPlainFileName(rec.FileName))
        return fail();
    const QString path = childPath(state.OpenAlbFolder, rec.FileName);
    int16_t width = 0;
    int16_t height = 0;
    float seconds = 0;
    if (!ReadAviHeader(path, width, height, seconds))
        return fail();
    const qint64 length = zv::fileLength(path);
    if (length < 0 || length > INT32_MAX)
        return fail();
    rec.PicWidth = width;
    rec.PicHeight = height;
    rec.ThumbL = 0;
    rec.ThumbT = 0;
    rec.ThumbW = kThumbBoxWidth;
    rec.ThumbH = kThumbBoxHeight;
    rec.FileSize = int32_t(length);
    const QString name = rec.Title.isEmpty() ? GetFileBaseName(rec) : rec.Title;
    const QString text = MovieCaption(name, seconds, rec.FileSize);
    const QString base = GetThumbnailBasePath(state.AlbInfoFolder, rec);
    if (!drawMovieThumbnail(state, QStringLiteral("AviThumb.bmp"), text, 140, 2, 80, 60, 12, base + ".jpg") ||
        !drawMovieThumbnail(state, QStringLiteral("AviThumbs.bmp"), text, 70, 1, 40, 30, 8, base + "j.jpg"))
        return fail();
    return true;
}

bool MakeThumbnail(ControlState& state, int PicNo, const QImage* corrected, QSize correctedSize)
{
    if (PicNo < 0 || PicNo >= kMaxPictures)
        return false;
    PictureInfo& rec = state.Pictures[size_t(PicNo)];
    if (IsMoviePicture(state, rec))
        return MakeMovieThumbnail(state, PicNo);
    const auto fail = [&rec] {
        rec.ThumbL = rec.ThumbT = rec.ThumbW = rec.ThumbH = 0;
        return false;
    };
    const QString base = GetThumbnailBasePath(state.AlbInfoFolder, rec);
    if (base.isEmpty() || !IsPlainFileName(rec.FileName))
        return fail();
    const QString path = childPath(state.OpenAlbFolder, rec.FileName);

    if (corrected) {
        zv::ImagingComponent lead;
        lead.setBitmap(*corrected);
        if (!lead.hasBitmap())
            return fail();
        const QSize size = correctedSize.isEmpty() ? QSize(lead.bitmapWidth(), lead.bitmapHeight()) : correctedSize;
        rec.PicWidth = zv::clampToInt16(size.width());
        rec.PicHeight = zv::clampToInt16(size.height());
        return fitAndSave(state, rec, lead, size.width(), size.height(), base, true) || fail();
    }
    return fromPicture(state, rec, PictureFile{path, std::nullopt}, base) || fail();
}

bool MakeNewPictureThumbnail(const ControlState& state, PictureInfo& rec, QByteArrayView bytes)
{
    const auto fail = [&rec] {
        rec.ThumbL = rec.ThumbT = rec.ThumbW = rec.ThumbH = 0;
        return false;
    };
    const QString base = GetThumbnailBasePath(state.AlbInfoFolder, rec);
    if (IsMoviePicture(state, rec) || base.isEmpty() || !IsPlainFileName(rec.FileName))
        return fail();
    const QString path = childPath(state.OpenAlbFolder, rec.FileName);
    return fromPicture(state, rec, PictureFile{path, bytes}, base) || fail();
}

bool MakeNewPictureThumbnailFromHead(const ControlState& state, PictureInfo& rec, QByteArrayView head)
{
    const QString base = GetThumbnailBasePath(state.AlbInfoFolder, rec);
    if (IsMoviePicture(state, rec) || base.isEmpty() || !IsPlainFileName(rec.FileName) || !noQualityCorrection(rec))
        return false;
    const PictureFile file{childPath(state.OpenAlbFolder, rec.FileName), head, true};
    if (fromPreview(state, rec, file, base) != Way::Done)
        return false;
    state.PreviewsUsed->add(rec.FileName);
    return true;
}

PreviewedPictureCheck CheckPreviewedPicture(const ControlState& state, const PictureInfo& record)
{
    PreviewedPictureCheck check;
    if (IsMoviePicture(state, record) || !IsPlainFileName(record.FileName))
        return check;
    const QString path = childPath(state.OpenAlbFolder, record.FileName);
    // The decode the thumbnail of the whole picture makes, which every road's note agrees with.
    // It takes nothing of the decode budget: it runs only while no open or other run of the
    // control's workers does, and at the lowest priority, where a lease it held would keep
    // the user's work waiting on a thread that is given no processor.
    const zv::ImageLoad load = zv::loadImageForSize(path, QSize(2 * kThumbBoxWidth, 2 * kThumbBoxHeight));
    check.decoded = load.ok();
    if (!load.ok())
        return check;
    check.note = load.incomplete;
    if (check.note.isEmpty()) {
        // Sound data: the thumbnails stand if the preview they came from shows this picture.
        // A preview that no longer loads has nothing to compare; its thumbnails stand too.
        zv::ImagingComponent preview;
        if (!preview.loadPreview(path).ok() || zv::previewShowsPicture(preview.bitmap(), load.image))
            return check;
        check.previewDiffers = true;
    }
    PictureInfo rec = record;
    check.remade = fullPictureThumbnails(state, rec, PictureFile{path, std::nullopt});
    if (check.remade)
        check.remade->pixelSize = QSize(rec.PicWidth, rec.PicHeight);
    return check;
}

bool SaveRemadeThumbnails(const ControlState& state, PictureInfo& rec, const MadeThumbnails& made)
{
    const QString base = GetThumbnailBasePath(state.AlbInfoFolder, rec);
    if (base.isEmpty() || !IsPlainFileName(rec.FileName))
        return false;
    saveMade(state, rec, made, base);
    rec.PicWidth = zv::clampToInt16(made.pixelSize.width());
    rec.PicHeight = zv::clampToInt16(made.pixelSize.height());
    return true;
}

} // namespace orvi
