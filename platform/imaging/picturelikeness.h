#pragma once
// Whether a reduced preview shows the picture it came with: both are reduced to a small grid
// of mean colours and compared cell by cell. A camera's own preview differs from its picture
// only by its compression and reduction, a few levels a cell; the preview of another picture
// (a file whose data was replaced, a copy that kept another file's preview) differs far more
// in most cells. A preview of another proportion than its picture is taken both as the whole
// picture squeezed and as the picture within bars; the closer reading counts.

#include <QImage>

namespace zv {

// The mean difference of the two pictures' grids, in levels of 0..255 over the three colours.
double previewDifference(const QImage& preview, const QImage& picture);

// The difference below which a preview is taken for its picture's own.
constexpr double kPreviewLikenessLimit = 28.0;

// True when the preview shows the picture (both non-empty).
bool previewShowsPicture(const QImage& preview, const QImage& picture);

} // namespace zv
