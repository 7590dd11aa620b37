#pragma once
// The arithmetic of the picture views, free of widgets: the fitted picture of the picture
// pane, the magnified view's four layouts and its magnification box, the full-screen
// window's geometry, its single-picture fit (with over-scan and the x2/x3 rules) and the
// cells, sizes and caption places of its multi-picture pages. All results are whole
// pixels, rounded to the nearest, halves to the even neighbour; geometry is 32-bit, so
// screens of any size fit.

#include "app/mainwindow/state/captionboxes.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

namespace zv {

// Rounded to the nearest whole number, halves to even.
int roundPx(double value);

// The caption boxes within the text frame (left, top, width, height) with the margin m.
// dateWidth is the widest date line (0 when none is shown); the date box is placed only
// when it is narrower than 70 % of the frame.
CaptionBoxes captionBoxes(int frameLeft, int frameTop, int frameWidth, int frameHeight, int margin, int dateWidth);

// A side of the caption frame (start and length along the area's side) shorter than two
// thirds of the area's is widened to those two thirds about its middle, within the area: the
// thin band of a panorama, or a small picture, leaves its captions room for their lines
// (a third cut a long title after four lines while most of the screen stayed empty).
void widenCaptionSpan(int& start, int& length, int areaStart, int areaLength);

// True when (x, y) lies strictly inside the box.
bool insideBox(double x, double y, int left, int top, int right, int bottom);

// The fitted picture in the picture pane (areaW x areaH): magnified 3 or 2 times when
// smaller than a third or a half of the pane (with magDisplay 1), natural size when it
// fits, else shrunk to touch two opposite edges.
struct FittedLayout
{
    int magnification = 1;
    int drawWidth = 0, drawHeight = 0, left = 0, top = 0;
    bool shrunk = false; // fitted smaller than the picture (the high-grade setting resamples then)
    int frameLeft = 0, frameTop = 0, frameWidth = 0, frameHeight = 0, margin = 0;
};
FittedLayout fitInPane(int areaW, int areaH, int pictureW, int pictureH, int magDisplay);

// The magnified view. parseMagnification reads the box's text ("150%") as a factor:
// nothing unless it ends in "%" after a number; 0.1 below 10, 16 above 1600.
std::optional<double> readMagnificationFactor(const QString& comboText);

// What leaving the magnification box does with its text.
struct MagnificationApply
{
    bool selectEntry = false; // a list entry is selected again (entry below)
    int entry = 0;
    int realSizeMagNo = 0;             // the new index of the step last chosen
    QString text;                      // the box's text afterwards
    std::optional<double> realSizeMag; // the magnification applied, nothing when none
};
// The eleven steps in percent.
constexpr int kRealSizeMagList[11] = {10, 25, 50, 75, 100, 125, 150, 200, 400, 800, 1600};
MagnificationApply applyMagnificationText(const QString& text, int realSizeMagNo);

// The size a picture of fullSize is decoded at for the actual-size view at `factor`: below 1
// what is drawn of it (rounded up); empty from 1 up (the whole picture is needed).
QSize actualSizeCover(QSize fullSize, double factor);

// The most of one picture's pixels the actual-size view holds whole (the whole picture from
// 100 % up, below it what is drawn of it): 96 MiB, so that a 24-megapixel camera picture is
// still held whole. A larger one is shown from an overview and a rectangle read around what
// is visible (actualSizeRegion).
constexpr qint64 kActualSizeWholeBytes = qint64(96) << 20;
bool actualSizeHeldWhole(QSize fullSize, double factor);

// The size the fitted view decodes a picture of fullSize at for a pane of `pane` pixels: the
// pane itself (reduced, the picture still covers it), unless the picture reduced by a whole
// number to cover the pane would hold more than kActualSizeWholeBytes, as a panorama far wider
// than the pane would (60000 x 2000 pixels cover a 1920 x 1080 pane only unreduced: 480 MB).
// Then the size it is drawn at, fitted in the pane.
QSize fittedViewCover(QSize fullSize, QSize pane);

// The largest side of the rectangle read around what is visible, unless what is visible is
// larger (a magnification below 100 % on a large screen).
constexpr int kActualSizeRegionSide = 4096;
// The rectangle (picture pixels) read for the visible part: grown on each side by its own
// size where the picture and kActualSizeRegionSide allow, centred on it, inside the picture.
QRect actualSizeRegion(QSize fullSize, const QRect& visible);

struct ActualSizeLayout
{
    enum Kind { Centred, VerticalBar, BothBars, HorizontalBar } kind = Centred;
    bool hBar = false, vBar = false;
    int boxWidth = 0, boxHeight = 0; // the picture box, pixels
    double srcX = 0, srcY = 0, srcW = 0, srcH = 0;
    double dstX = 0, dstY = 0, dstW = 0, dstH = 0;
    bool pannable = false;
};
// frameW x frameH: the pane; bar: a scroll bar's thickness; the bars' values and maxima.
ActualSizeLayout layoutActualSize(double pictureW, double pictureH, double factor, int frameW, int frameH, int bar,
                                  int hValue, int hMax, int vValue, int vMax);

// The full-screen window: the area (work area or screen, pixels) grown by the 60-twip rim
// on every side; the picture box lies at (boxOffsetX, boxOffsetY) with the area's size.
struct FullscreenGeometry
{
    int boxOffsetX = 0, boxOffsetY = 0;
    int areaWidth = 0, areaHeight = 0;
    int overScanWidth = 0, overScanHeight = 0;
    int rimX = 0, rimY = 0; // the 60-twip rim in pixels
};
FullscreenGeometry fullscreenGeometry(int areaPixelsW, int areaPixelsH, double twipsPerPixelX, double twipsPerPixelY,
                                      float overScan);

// A single picture on the full-screen area W x H.
struct FullscreenPictureLayout
{
    int magnification = 1;
    int drawWidth = 0, drawHeight = 0, drawLeft = 0, drawTop = 0;
    bool fitted = false; // fitted or over-scanned (resampled with the high-grade setting)
    int textLeft = 0, textTop = 0, textWidth = 0, textHeight = 0;
};
FullscreenPictureLayout fullscreenPicture(const FullscreenGeometry& g, int pictureW, int pictureH, int magDisplay,
                                          float overScan, bool nonOverScan, int rim);

// Caption font sizes of the multi-picture page: the size divided by the root of the
// column count, never below the minimum.
int multiFontPoint(int fontPoint, int columns, int minimum);

// One page of pictures: the grid's cells.
struct PageGrid
{
    int cellWidth = 0, cellHeight = 0;
    int titleRow = 0, bottomRow = 0;
};
PageGrid pageGrid(const FullscreenGeometry& g, int columns, int rows, int wSpace, int hSpace, int titleRow,
                  int bottomRow);
// The top-left corner of cell (row, column).
int cellX(const FullscreenGeometry& g, const PageGrid& grid, int column, int wSpace);
int cellY(const FullscreenGeometry& g, const PageGrid& grid, int row, int hSpace);

// A picture in a cell: magnified when smaller than a third or a half of the cell,
// otherwise shrunk to fit without over-scan.
struct CellPicture
{
    int magnification = 1, width = 0, height = 0, left = 0, top = 0;
};
CellPicture cellPicture(int cellW, int cellH, int cellLeft, int cellTop, int pictureW, int pictureH, int magDisplay);

// The columns a cell's captions keep to: the cell's for captions outside the picture, the
// picture's for those written on it (their outline is made for the picture's pixels, not
// for the page's background).
struct CellRoom
{
    int left = 0, width = 0;
};
CellRoom captionRoom(const CellPicture& pic, int cellLeft, int cellW, bool outer);

// Where the comment and date go under a cell's picture, and how much of the comment is
// kept. widthOf(n) measures the first n characters of the comment.
struct CellTexts
{
    int commentX = 0, dateX = 0;
    int commentChars = 0;
};
CellTexts placeCellTexts(const CellPicture& pic, int cellW, int cellLeft, int commentWidth, int dateWidth,
                         int commentLength, bool outer, int dateWidthMeasured,
                         const std::function<double(int)>& widthOf);

} // namespace zv
