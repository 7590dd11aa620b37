/*
 * Computes the pixel layout of the thumbnail grid for the two cell sizes: pitches, box sizes,
 * frame rectangles and cell origins. It also derives the minimum column count that keeps the
 * canvas under a height limit, the row count, and a hit test that maps a point to a picture and
 * the part of its cell.
 */
#include "app/mainwindow/thumbnails/thumbgeometry.h"

#include <cmath>

namespace zv {

namespace {
// The height the minimum column count measures the canvas against.
constexpr double kCanvasLimit = 16376.0;
} // namespace

// Only sizes 1 (80x60 box) and 2 (160x120) exist; any other value gives nullopt. Captions add 29
// pixels to the row pitch.
std::optional<ThumbGeometry> ThumbGeometry::of(int sizeInUse, bool fileNames)
{
    ThumbGeometry g;
    g.sizeInUse = sizeInUse;
    g.fileNames = fileNames;
    if (sizeInUse == 1) {
        g.columnPitch = 88;
        g.rowPitch = fileNames ? 114 : 85;
        g.boxW = 80;
        g.boxH = 60;
        g.scale = 1;
        g.columnAddend = 4;
        return g;
    }
    if (sizeInUse == 2) {
        g.columnPitch = 168;
        g.rowPitch = fileNames ? 174 : 145;
        g.boxW = 160;
        g.boxH = 120;
        g.scale = 2;
        g.columnAddend = 2;
        return g;
    }
    return std::nullopt;
}

QPoint ThumbGeometry::cellOrigin(int picNo, int columns) const
{
    if (columns <= 0)
        return QPoint(8, 8);
    // Example: size 1 with names, 5 columns, picture 7 gives (8+2*88, 8+1*114) = (184, 122).
    return QPoint(8 + (picNo % columns) * columnPitch, 8 + (picNo / columns) * rowPitch);
}

QRect ThumbGeometry::outerFrame() const
{
    // Both points are inclusive, so size 1 with names gives an 84x108 frame.
    return QRect(QPoint(0, 0), QPoint(boxW + 3, fileNames ? boxH + 47 : boxH + 18));
}

QRect ThumbGeometry::innerFrame() const
{
    return QRect(QPoint(1, 1), QPoint(boxW + 2, fileNames ? boxH + 46 : boxH + 17));
}

int minimumThumbColumns(int pictureCount, int rowPitch, int columnAddend)
{
    const double n = pictureCount;
    // This first guess spreads one picture per row over the limit. Example: 300 pictures at pitch
    // 114 give floor(2.09)+4 = 6, which gives 50 rows, and floor(6*50*114/16376)+4 = 6.
    int c = static_cast<int>(std::floor(n * rowPitch / kCanvasLimit)) + columnAddend;
    const int r = static_cast<int>(std::floor(n / c - 0.01)) + 1;
    c = static_cast<int>(std::floor(double(c) * r * rowPitch / kCanvasLimit)) + columnAddend;
    return c;
}

int thumbRows(int pictureCount, int columns)
{
    if (columns <= 0)
        return 0;
    // The 0.01 keeps exact multiples from adding a row: 10 pictures in 5 columns give 2 rows, and
    // 11 give 3.
    return static_cast<int>(std::floor(double(pictureCount) / columns - 0.01)) + 1;
}

ThumbHit thumbnailHitTest(int sizeInUse, bool fileNames, int columns, int rows, int pictureCount, int scrollY, double x,
                          double y)
{
    ThumbHit hit;
    const auto g = ThumbGeometry::of(sizeInUse, fileNames);
    if (!g)
        return hit;
    const int bottom = fileNames ? g->boxH + 47 : g->boxH + 18;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int n = r * columns + c;
            if (n >= pictureCount)
                return hit;
            const double x0 = 8 + c * g->columnPitch;
            const double y0 = 8 + r * g->rowPitch - scrollY;
            // Bounds are inclusive; a point in the gap between cells hits no picture.
            if (x < x0 || x > x0 + g->boxW + 3 || y < y0 || y > y0 + bottom)
                continue;
            const double dx = x - x0;
            const double dy = y - y0;
            hit.picNo = n;
            // Rows 16 and boxH+18 are separator lines and hit no part.
            hit.numberBar = dx >= 2 && dx <= g->boxW + 1 && dy >= 2 && dy <= 15;
            hit.image = dx >= 2 && dx <= g->boxW + 2 && dy >= 17 && dy <= g->boxH + 17;
            hit.caption = fileNames && dx >= 2 && dx <= g->boxW + 2 && dy >= g->boxH + 19 && dy <= g->boxH + 47;
            return hit;
        }
    }
    return hit;
}

} // namespace zv
