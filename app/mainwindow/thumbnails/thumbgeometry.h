#pragma once
// ThumbGeometry: the cell geometry of the thumbnail grid and the hit test, in canvas or
// view pixels. Widget-free; the canvas drawing and the view both take their numbers from
// here, so a point that the view hits is the cell that the canvas drew there.

#include <QPoint>
#include <QRect>

#include <optional>

namespace zv {

// One of the four cell layouts (small or big thumbnails, with or without file names).
struct ThumbGeometry
{
    int sizeInUse = 1;      // 1 small, 2 big
    bool fileNames = false; // file-name captions under the images
    int columnPitch = 88;
    int rowPitch = 85;
    int boxW = 80;        // image box width W
    int boxH = 60;        // image height H
    int scale = 1;        // factor of ThumbL/ThumbT (which are given for the small box)
    int columnAddend = 4; // K of the minimum column count

    // The layout of a size in use; nothing for a size other than 1 or 2.
    static std::optional<ThumbGeometry> of(int sizeInUse, bool fileNames);

    // Top-left corner of picture n's cell in the canvas (margin 8).
    QPoint cellOrigin(int picNo, int columns) const;
    // Outer and inner frame outlines, relative to the cell origin (inclusive corners).
    QRect outerFrame() const;
    QRect innerFrame() const;
    // Filled number strip and image box, relative to the cell origin.
    QRect numberStrip() const { return QRect(QPoint(2, 2), QPoint(boxW + 1, 15)); }
    QRect imageBox() const { return QRect(QPoint(2, 17), QPoint(boxW + 1, 16 + boxH)); }
    // Caption box under the lower separator (file-name layouts only).
    QRect captionBox() const { return QRect(QPoint(2, boxH + 19), QPoint(boxW + 1, boxH + 45)); }
    int lowerSeparatorY() const { return 18 + boxH; }
    QPoint numberCentre() const { return QPoint(2 + boxW / 2, 9); }
    QPoint captionCentre(int line) const { return QPoint(2 + boxW / 2, 26 + boxH + 14 * line); }
    // Width the caption line fits into: W for line 0, 80 for line 1 in both sizes.
    int captionWidth(int line) const { return line == 0 ? boxW : 80; }
    // Image origin from the picture's offsets in the small box.
    QPoint imageOrigin(int thumbL, int thumbT) const { return QPoint(2 + scale * thumbL, 17 + scale * thumbT); }
    QPoint rotationMark() const { return QPoint(3, 18); }
    QPoint correctionMark() const { return QPoint(3, 8 + boxH); }
};

// Minimum column count that keeps the canvas of n pictures within 16376 pixels: a first
// pass with n pictures, a second with n rounded up to whole rows.
int minimumThumbColumns(int pictureCount, int rowPitch, int columnAddend);

// Rows of a grid: Int(n / columns - 0.01) + 1, which is 0 for no pictures.
int thumbRows(int pictureCount, int columns);

// What lies under a view point.
struct ThumbHit
{
    int picNo = -1;
    bool numberBar = false;
    bool image = false;
    bool caption = false;
};

// The picture under the view point (x, y) with the canvas scrolled up by scrollY: walks
// the cells in reading order and stops at the last picture. -1 (all flags false) for the
// gaps, for points beyond the last picture, and for a size in use other than 1 or 2.
ThumbHit thumbnailHitTest(int sizeInUse, bool fileNames, int columns, int rows, int pictureCount, int scrollY, double x,
                          double y);

} // namespace zv
