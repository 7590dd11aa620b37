// A rectangle of a progressive JPEG at full size in memory that grows with the rectangle, not
// with the picture. libjpeg decodes such a file only by holding every coefficient of the whole
// picture (600 MB for 14000 x 14000), even when asked for a part. Here every scan is read
// (jpegscans.h) keeping the whole coefficients only of the blocks under the rectangle, with one
// MCU around it for the upsampling of the chroma; of the other blocks only which coefficients
// are nonzero, which the refining scans need to parse. The kept blocks then become pixels
// through libjpeg (jpegcoefficientrect.h). The file is read through a window of bounded size: another
// program shortening or rewriting it meanwhile makes a cut or damaged picture, not a crash.

#include "platform/imaging/jpeg/jpegcoefficientrect.h"
#include "platform/imaging/regionreaders.h"

#include <QFile>

namespace zv::region {

namespace {

using jpeg::CoefficientRect;
using jpeg::ScanFrame;
using jpeg::ScanOutcome;

ImageLoad ofScans(ScanOutcome outcome, QSize fullSize)
{
    const ImageResult failed = jpeg::scanFailure(outcome);
    return ImageLoad::failure(failed.status, failed.message, fullSize);
}

} // namespace

std::optional<ImageLoad> readProgressiveJpegRegion(const QString& path, QRect region, QSize fullSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ImageLoad::failure(ImageStatus::FileMissing, QStringLiteral("not a readable file"), fullSize);
    const jpeg::ScanBytes::Stamp before = jpeg::ScanBytes::stampOf(file.handle());
    if (before.size < 4)
        return std::nullopt;
    jpeg::ScanBytes bytes(file.handle(), size_t(before.size));
    // Refused at once, before a pass over the picture's blocks for each of its scans.
    {
        jpeg::ScanBytes walked = bytes.twin();
        if (jpeg::walkScans(walked).blockPasses > jpeg::kMaxBlockPasses)
            return ImageLoad::failure(ImageStatus::TooLarge, jpeg::tooManyScans(), fullSize);
    }

    // The MCUs under the rectangle and one around them.
    CoefficientRect kept;
    const CoefficientRect::Step prepared = kept.prepare(bytes, [region](const jpeg::McuLayout& layout) {
        const QSize mcu = layout.mcuSize;
        return QRect(QPoint(region.left() / mcu.width() - 1, region.top() / mcu.height() - 1),
                     QPoint(region.right() / mcu.width() + 1, region.bottom() / mcu.height() + 1));
    });
    if (prepared == CoefficientRect::Step::NotThisForm ||
        (prepared == CoefficientRect::Step::Done && kept.layout().picture != fullSize))
        return std::nullopt;
    if (prepared != CoefficientRect::Step::Done)
        return ImageLoad::failure(ImageStatus::TooLarge, kept.reason(), fullSize);
    jpeg::ScanHooks hooks;
    hooks.frameRead = [&kept](ScanFrame& frame) { return kept.keepIn(frame); };

    ScanFrame frame;
    const ScanOutcome outcome = jpeg::readScans(bytes, hooks, frame);
    for (jpeg::ScanComponent& component : frame.components)
        component.nonzero.reset();
    const bool changed = bytes.shortened() || jpeg::ScanBytes::stampOf(file.handle()) != before;
    if (outcome == ScanOutcome::NotThisForm && !changed)
        return std::nullopt;
    if (outcome != ScanOutcome::Read && outcome != ScanOutcome::EndsEarly)
        return ofScans(changed ? ScanOutcome::Truncated : outcome, fullSize);
    if (changed)
        return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("the file changed while it was read"),
                                  fullSize);

    ImageLoad load;
    load.fullSize = fullSize;
    load.incomplete = jpeg::scanNote(outcome, frame);
    load.image = jpeg::freshImage(region.size());
    if (load.image.isNull())
        return ImageLoad::failure(ImageStatus::TooLarge, QStringLiteral("no memory for the rectangle"), fullSize);
    const QSize mcu = kept.layout().mcuSize;
    const QPoint at(region.left() - kept.mcus().left() * mcu.width(), region.top() - kept.mcus().top() * mcu.height());
    if (kept.decode(frame, 8, QRect(at, region.size()), load.image, QPoint(0, 0)) != CoefficientRect::Step::Done)
        return ImageLoad::failure(ImageStatus::NotAPicture, kept.reason(), fullSize);
    return load;
}

} // namespace zv::region
