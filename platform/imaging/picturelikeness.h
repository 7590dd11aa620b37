#pragma once
// Whether a reduced preview shows the picture it came with: both are reduced to a small grid
// of mean colours and compared cell by cell. A camera's own preview differs from its picture
// only by its compression, reduction and colour rendering, a few levels a cell; the preview of
// another picture (a file whose data was replaced, a copy that kept another file's preview)
// differs far more in some cells at least, even where the two share a background. A preview of
// another proportion than its picture is taken both as the whole picture squeezed and as the
// picture within bars; the closer reading counts.

#include <QImage>

namespace zv {

// The colour difference (the mean over red, green and blue, in levels of 0..255) past which a
// cell of the grid differs.
constexpr double kPreviewCellLimit = 24.0;
// The share of the grid's cells that differ past which a preview shows another picture.
constexpr double kPreviewDifferingShare = 0.125;

// The share of the grid's cells in which the two pictures differ (1 where either is empty).
double previewDifference(const QImage& preview, const QImage& picture);

// True when the preview shows the picture (both non-empty).
bool previewShowsPicture(const QImage& preview, const QImage& picture);

} // namespace zv
