/*
 * Judges whether a preview shows a picture by reducing each to an 8 by 6 grid of mean colours with
 * gridOf, then counting with difference the cells whose mean channel difference passes
 * kPreviewCellLimit. previewDifference compares the whole preview and, when the proportions
 * differ, also the centred part of the preview in the picture's proportions, keeping the lower
 * share. previewShowsPicture compares that share with kPreviewDifferingShare.
 */
#include "platform/imaging/picturelikeness.h"

#include <QRectF>

#include <algorithm>
#include <array>
#include <cmath>

namespace zv {

namespace {

constexpr int kColumns = 8;
constexpr int kRows = 6;

using Grid = std::array<std::array<double, 3>, size_t(kColumns* kRows)>;

// The mean colour of each cell of the part of the image given.
Grid gridOf(const QImage& source, const QRectF& part)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    Grid sums{};
    std::array<double, size_t(kColumns * kRows)> counts{};
    // The part's edges are widened to whole pixels and clamped to the image, with bottom and right
    // never above top and left, so an empty part or one outside the image adds nothing.
    const int top = std::clamp(int(std::floor(part.top())), 0, image.height());
    const int bottom = std::clamp(int(std::ceil(part.bottom())), top, image.height());
    const int left = std::clamp(int(std::floor(part.left())), 0, image.width());
    const int right = std::clamp(int(std::ceil(part.right())), left, image.width());
    for (int y = top; y < bottom; ++y) {
        // A pixel's centre is placed by its share of the part: with top 20 and height 120, row y
        // 20 gives cell row 0, and y 139 gives 5.975, which is row 5.
        const int row = std::clamp(int((y + 0.5 - part.top()) * kRows / part.height()), 0, kRows - 1);
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = left; x < right; ++x) {
            const int column = std::clamp(int((x + 0.5 - part.left()) * kColumns / part.width()), 0, kColumns - 1);
            const size_t cell = size_t(row * kColumns + column);
            sums[cell][0] += qRed(line[x]);
            sums[cell][1] += qGreen(line[x]);
            sums[cell][2] += qBlue(line[x]);
            counts[cell] += 1;
        }
    }
    for (size_t cell = 0; cell < sums.size(); ++cell) {
        for (double& c : sums[cell])
            c = counts[cell] > 0 ? c / counts[cell] : 0;
    }
    return sums;
}

// The share of the cells whose colours differ by more than kCellLimit.
double difference(const Grid& a, const Grid& b)
{
    int differing = 0;
    for (size_t cell = 0; cell < a.size(); ++cell) {
        double levels = 0;
        for (size_t c = 0; c < 3; ++c)
            levels += std::fabs(a[cell][c] - b[cell][c]);
        if (levels / 3 > kPreviewCellLimit)
            ++differing;
    }
    return double(differing) / double(a.size());
}

} // namespace

double previewDifference(const QImage& preview, const QImage& picture)
{
    if (preview.isNull() || picture.isNull())
        return 1;
    const Grid pictureGrid = gridOf(picture, QRectF(0, 0, picture.width(), picture.height()));
    const QRectF whole(0, 0, preview.width(), preview.height());
    double best = difference(gridOf(preview, whole), pictureGrid);
    // The picture within bars: the middle of the preview in the picture's proportions.
    const double pictureAspect = double(picture.width()) / picture.height();
    const double previewAspect = double(preview.width()) / preview.height();
    if (std::fabs(pictureAspect - previewAspect) > 0.01) {
        QRectF inner = whole;
        // For example, a 4:3 picture in a 160 by 160 preview gives a 160 by 120 inner part,
        // centred from y 20 to 140.
        if (pictureAspect > previewAspect)
            inner.setHeight(preview.width() / pictureAspect);
        else
            inner.setWidth(preview.height() * pictureAspect);
        inner.moveCenter(whole.center());
        best = std::min(best, difference(gridOf(preview, inner), pictureGrid));
    }
    return best;
}

bool previewShowsPicture(const QImage& preview, const QImage& picture)
{
    // With 48 cells, a share below 0.125 means at most five cells differ.
    return previewDifference(preview, picture) < kPreviewDifferingShare;
}

} // namespace zv
