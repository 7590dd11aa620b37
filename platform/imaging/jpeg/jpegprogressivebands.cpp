/*
 * Decodes a progressive JPEG one band of MCU rows at a time. Each pass prepares a CoefficientRect
 * over the band plus one MCU row above and below it, reads every scan keeping those coefficients,
 * and turns the band's rows into pixels of the shared image. The first pass sets the band height
 * from bandBytes, creates the image and its note, and fills the ScanIndex that later passes follow
 * so they read only their rows.
 */
#include "platform/imaging/jpeg/jpegprogressivebands.h"

#include "platform/imaging/jpeg/jpegcoefficientrect.h"

#include <algorithm>

namespace zv::jpeg {

std::optional<ImageLoad> decodeProgressiveInBands(QByteArrayView bytes, unsigned scaleNumerator, qint64 bandBytes)
{
    ScanBytes source(reinterpret_cast<const uint8_t*>(bytes.data()), size_t(bytes.size()));
    return decodeProgressiveInBands(source, scaleNumerator, bandBytes);
}

std::optional<ImageLoad> decodeProgressiveInBands(ScanBytes& source, unsigned scaleNumerator, qint64 bandBytes)
{
    ScanIndex index;
    ImageLoad load;
    int bandRows = 0; // MCU rows a band, with the one above and below it
    for (int top = 0;;) {
        CoefficientRect kept;
        const CoefficientRect::Step prepared = kept.prepare(source, [&](const McuLayout& layout) {
            if (bandRows == 0) {
                // Each MCU row holds mcusWide × blocksPerMcu blocks of 64 two-byte coefficients:
                // 1000 MCUs of 6 blocks give 768000 bytes, so 32 MiB leaves 43 rows, minus the 2
                // around the band, 41.
                const qint64 rowBytes = qint64(layout.mcuCount.width()) * layout.blocksPerMcu * 64 * 2;
                bandRows = int(std::clamp<qint64>(bandBytes / rowBytes - 2, 1, layout.mcuCount.height()));
            }
            // One MCU row above and below the band feeds the chroma upsampling at its edges.
            return QRect(0, top - 1, layout.mcuCount.width(), bandRows + 2);
        });
        // Another form is reported as nothing only on the first pass; a later pass meeting it
        // means the bytes changed, and it fails instead.
        if (prepared == CoefficientRect::Step::NotThisForm && top == 0)
            return std::nullopt;
        const McuLayout& layout = kept.layout();
        if (prepared != CoefficientRect::Step::Done)
            return ImageLoad::failure(ImageStatus::TooLarge, kept.reason(), layout.picture);
        ScanHooks hooks;
        hooks.frameRead = [&kept](ScanFrame& frame) { return kept.keepIn(frame); };
        hooks.index = &index;
        ScanFrame frame;
        const ScanOutcome outcome = readScans(source, hooks, frame);
        for (ScanComponent& component : frame.components)
            component.nonzero.reset();
        if (outcome == ScanOutcome::NotThisForm && top == 0)
            return std::nullopt;
        if (outcome != ScanOutcome::Read && outcome != ScanOutcome::EndsEarly) {
            const ImageResult failed = scanFailure(outcome);
            return ImageLoad::failure(failed.status, failed.message, layout.picture);
        }
        // Pixel rows per MCU row at this scale: a 16-row MCU at 2/8 gives 4.
        const int rowsPerMcu = layout.mcuSize.height() * int(scaleNumerator) / 8;
        if (top == 0) {
            load.fullSize = layout.picture;
            // Sizes round up, as libjpeg's scaled output does: width 1001 at 1/8 gives 126.
            load.image = freshImage(QSize(int((qint64(layout.picture.width()) * scaleNumerator + 7) / 8),
                                          int((qint64(layout.picture.height()) * scaleNumerator + 7) / 8)));
            if (load.image.isNull())
                return ImageLoad::failure(ImageStatus::TooLarge, QStringLiteral("no memory for the picture"),
                                          layout.picture);
            load.incomplete = scanNote(outcome, frame);
        }
        const int firstRow = top * rowsPerMcu;
        // The last band stops at the image's bottom, so it can be shorter than bandRows.
        const int rows = std::min(bandRows * rowsPerMcu, load.image.height() - firstRow);
        // Skips the context rows kept above the band, so the band's own first row lands at
        // firstRow.
        const QRect from(0, (top - kept.mcus().top()) * rowsPerMcu, load.image.width(), rows);
        if (kept.decode(frame, scaleNumerator, from, load.image, QPoint(0, firstRow)) != CoefficientRect::Step::Done)
            return ImageLoad::failure(ImageStatus::NotAPicture, kept.reason(), layout.picture);
        top += bandRows;
        if (top >= layout.mcuCount.height())
            return load;
    }
}

} // namespace zv::jpeg
