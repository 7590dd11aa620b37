/*
 * Pure geometry and parsing for the picture views, with every pixel value passed through roundPx.
 * captionBoxes splits a text frame into title, date, comment and wallpaper boxes. fitInPane and
 * fullscreenPicture choose magnification or shrinking and the caption frame. The
 * magnification-text functions parse zoom entries. The actual-size helpers size what is read of a
 * large picture against kActualSizeWholeBytes and map scroll values to source and destination
 * rectangles. The page-grid functions and placeCellTexts lay out pages of several pictures.
 */
#include "app/mainwindow/viewing/viewlayout.h"

#include "platform/text/rounding.h"

#include <algorithm>
#include <cmath>

namespace zv {

int roundPx(double value)
{
    return clampToInt32(value);
}

CaptionBoxes captionBoxes(int frameLeft, int frameTop, int frameWidth, int frameHeight, int margin, int dateWidth)
{
    const int cl = frameLeft, ct = frameTop, cw = frameWidth, ch = frameHeight, m = margin;
    CaptionBoxes b;
    b.titleLeft = m + cl;
    b.titleRight = cl + cw - m;
    b.titleTop = ct + m;
    // The title box covers the top half and its hit area the top quarter. For example, ct 0 and ch
    // 400 give titleBottom 200 and titleHitBottom 100.
    b.titleBottom = roundPx(ch / 2.0 + ct);
    b.titleHitBottom = roundPx(ch / 4.0 + ct);
    // The date box is placed only for a non-zero width under 70% of the frame width. With cw 500,
    // a date 360 wide fails because 350 > 360 is false.
    const bool datePlaced = cw * 0.7 > dateWidth && dateWidth != 0;
    if (datePlaced) {
        b.dateLeft = cl + cw - dateWidth - m;
        b.dateRight = cl + cw - m;
        b.dateTop = roundPx(ch / 2.0 + ct);
        b.dateBottom = ch + ct - m;
        b.dateHitTop = roundPx(ch * 3.0 / 4.0 + ct);
    }
    b.commentLeft = m + cl;
    // The comment box stops one margin short of the date box. With cl 0, cw 500, m 6 and dateWidth
    // 120, dateLeft is 374 and commentRight is 368.
    b.commentRight = b.dateLeft != 0 ? cl + cw - dateWidth - 2 * m : cl + cw - m;
    b.commentTop = roundPx(ch / 2.0 + ct);
    b.commentBottom = ch + ct - m;
    b.commentHitTop = roundPx(ch * 3.0 / 4.0 + ct);
    // The wallpaper box is the middle fifth of the frame in each direction, from 40% to 60%.
    b.wallLeft = roundPx(cw * 0.4 + cl);
    b.wallTop = roundPx(ch * 0.4 + ct);
    b.wallRight = roundPx(cw * 0.6 + cl);
    b.wallBottom = roundPx(ch * 0.6 + ct);
    return b;
}

void widenCaptionSpan(int& start, int& length, int areaStart, int areaLength)
{
    // A span shorter than two thirds of the area grows to two thirds, centred on its old centre
    // and clamped inside the area. In an area 900 long, the span 400..500 becomes 150..750, and
    // 800..900 becomes 300..900.
    const int least = areaLength * 2 / 3;
    if (length >= least)
        return;
    const int centre = start + length / 2;
    length = least;
    start = std::clamp(centre - least / 2, areaStart, areaStart + areaLength - least);
}

bool insideBox(double x, double y, int left, int top, int right, int bottom)
{
    // The comparisons are strict, so a point on an edge is outside.
    return left < x && x < right && top < y && y < bottom;
}

FittedLayout fitInPane(int areaW, int areaH, int pictureW, int pictureH, int magDisplay)
{
    FittedLayout f;
    const double A = areaW, B = areaH;
    const int pw = pictureW, ph = pictureH;
    // Magnification 3 or 2 applies only when magDisplay is 1 and the picture is under a third (or
    // a half) of the area in both directions, so a magnified picture always fits.
    if (magDisplay == 1 && A / 3 > pw && B / 3 > ph)
        f.magnification = 3;
    else if (magDisplay == 1 && A / 2 > pw && B / 2 > ph)
        f.magnification = 2;
    if (f.magnification > 1) {
        f.drawWidth = pw * f.magnification;
        f.drawHeight = ph * f.magnification;
    } else if (pw < areaW && ph < areaH) {
        f.drawWidth = pw;
        f.drawHeight = ph;
    } else if (pw > 0 && ph > 0) {
        const float pa = float(pw) / float(ph), aa = float(A / B);
        if (pa > aa) {
            f.drawWidth = areaW;
            f.drawHeight = roundPx(A / pa);
        } else {
            f.drawHeight = areaH;
            f.drawWidth = roundPx(B * pa);
        }
        f.shrunk = true;
    }
    f.left = roundPx((A - f.drawWidth) / 2);
    f.top = roundPx((B - f.drawHeight) / 2);
    // The caption frame is the drawn area clipped to the pane, then widened to at least two thirds
    // of the pane each way.
    f.frameWidth = f.drawWidth > areaW ? areaW : f.drawWidth;
    f.frameLeft = f.drawWidth > areaW ? 0 : f.left;
    f.frameHeight = f.drawHeight > areaH ? areaH : f.drawHeight;
    f.frameTop = f.drawHeight > areaH ? 0 : f.top;
    widenCaptionSpan(f.frameLeft, f.frameWidth, 0, areaW);
    widenCaptionSpan(f.frameTop, f.frameHeight, 0, areaH);
    // The margin is 0.5% of the frame width plus 4, so a frame 800 wide gives 8.
    f.margin = roundPx(f.frameWidth * 0.005 + 4);
    return f;
}

std::optional<double> readMagnificationFactor(const QString& comboText)
{
    // Only text ending in '%' is read. Values are clamped to a factor of 0.1 to 16, so "150 %"
    // gives 1.5.
    if (comboText.isEmpty() || !comboText.endsWith(QLatin1Char('%')))
        return std::nullopt;
    bool ok = false;
    const double n = comboText.left(comboText.size() - 1).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(n))
        return std::nullopt;
    if (n < 10)
        return 0.1;
    if (n > 1600)
        return 16.0;
    return n / 100.0;
}

MagnificationApply applyMagnificationText(const QString& text, int realSizeMagNo)
{
    MagnificationApply a;
    // Clamped to 0..10 so it always indexes kRealSizeMagList. select also records the entry's
    // index and its canonical text.
    a.realSizeMagNo = std::clamp(realSizeMagNo, 0, 10);
    auto select = [&a](int entry) {
        a.selectEntry = true;
        a.entry = entry;
        a.realSizeMagNo = entry; // the entry's Click records its index
        a.text = QString::number(kRealSizeMagList[entry]) + QLatin1Char('%');
    };
    // Empty or bare '%' text re-selects the current entry.
    if (text.isEmpty() || text == QLatin1String("%")) {
        select(a.realSizeMagNo);
        return a;
    }
    QString rest = text;
    if (rest.endsWith(QLatin1Char('%')))
        rest.chop(1);
    bool ok = false;
    const double n = rest.trimmed().toDouble(&ok);
    // Unreadable text re-selects the current entry, below 10 selects entry 0 and above 1600
    // selects entry 10. A value in range keeps the user's number with '%' appended and selects no
    // entry.
    if (!ok || !std::isfinite(n))
        select(a.realSizeMagNo);
    else if (n < 10)
        select(0);
    else if (n > 1600)
        select(10);
    else
        a.text = rest + QLatin1Char('%');
    // realSizeMag is read back from the final text, so both paths agree. It is the percentage
    // number, for example 150 for "150%".
    QString number = a.text;
    number.chop(1);
    a.realSizeMag = number.trimmed().toDouble();
    return a;
}

QSize actualSizeCover(QSize fullSize, double factor)
{
    // Only a reduction below 1 gives a cover; an empty size means none. Sides are rounded up with
    // a minimum of 1, so 4000x3000 at 0.25 gives 1000x750.
    if (!(factor < 1) || fullSize.isEmpty())
        return {};
    return QSize(std::max(1, int(std::ceil(fullSize.width() * factor))),
                 std::max(1, int(std::ceil(fullSize.height() * factor))));
}

bool actualSizeHeldWhole(QSize fullSize, double factor)
{
    const QSize held = factor < 1 ? actualSizeCover(fullSize, factor) : fullSize;
    // Four bytes per pixel, computed in 64 bits so that large pictures do not overflow int.
    return qint64(held.width()) * held.height() * 4 <= kActualSizeWholeBytes;
}

QSize fittedViewCover(QSize fullSize, QSize pane)
{
    if (fullSize.isEmpty() || pane.isEmpty())
        return pane;
    const qint64 w = fullSize.width(), h = fullSize.height();
    // k is the whole-number reduction at which the picture still covers the pane. For 8000x6000 on
    // a 1000x800 pane, k is min(8, 7) = 7, and the reduced 1143x858 image is checked against the
    // byte limit.
    const qint64 k = std::max<qint64>(1, std::min(w / pane.width(), h / pane.height()));
    if (((w + k - 1) / k) * ((h + k - 1) / k) * 4 <= kActualSizeWholeBytes)
        return pane;
    const qint64 pw = pane.width(), ph = pane.height();
    // Wider than the pane: its width, the height in proportion (rounded up), and so the other way.
    if (w * ph > h * pw)
        return QSize(int(pw), int(std::max<qint64>(1, (h * pw + w - 1) / w)));
    return QSize(int(std::max<qint64>(1, (w * ph + h - 1) / h)), int(ph));
}

QRect actualSizeRegion(QSize fullSize, const QRect& visible)
{
    // The visible rectangle is clipped to the picture first; no overlap gives an empty region.
    const QRect seen = visible.intersected(QRect(QPoint(0, 0), fullSize));
    if (seen.isEmpty())
        return {};
    // One direction: the start and length of the read around [start, start + length).
    auto grown = [](int start, int length, int full) {
        // want is three times the seen length, capped at kActualSizeRegionSide but never below the
        // seen length or above the picture side. The extra is split evenly on both sides, and the
        // start is clamped inside the picture.
        const int want = std::min(full, std::max(length, std::min(kActualSizeRegionSide, 3 * length)));
        const int from = std::clamp(start - (want - length) / 2, 0, full - want);
        return std::pair(from, want);
    };
    const auto [x, w] = grown(seen.x(), seen.width(), fullSize.width());
    const auto [y, h] = grown(seen.y(), seen.height(), fullSize.height());
    return QRect(x, y, w, h);
}

ActualSizeLayout layoutActualSize(double pictureW, double pictureH, double factor, int frameW, int frameH, int bar,
                                  int hValue, int hMax, int vValue, int vMax)
{
    ActualSizeLayout l;
    const double pw = pictureW, ph = pictureH, r = factor;
    const double dw = r * pw, dh = r * ph;
    // aw and ah are the frame less a scroll bar; vw and vh are the source extent that fits there.
    const double aw = frameW - bar, ah = frameH - bar;
    const double vw = aw / r, vh = ah / r;
    // The scroll position as a fraction, 0 when a bar has no range.
    const double hFrac = hMax > 0 ? double(hValue) / hMax : 0, vFrac = vMax > 0 ? double(vValue) / vMax : 0;
    if (dw <= aw && dh <= ah) {
        l.kind = ActualSizeLayout::Centred;
        l.boxWidth = frameW;
        l.boxHeight = frameH;
        l.srcW = roundPx(pw);
        l.srcH = roundPx(ph);
        l.dstX = (frameW - dw) / 2;
        l.dstY = (frameH - dh) / 2;
        l.dstW = dw;
        l.dstH = dh;
    } else if (dw <= aw) {
        l.kind = ActualSizeLayout::VerticalBar;
        l.vBar = true;
        l.boxWidth = frameW - bar;
        l.boxHeight = frameH;
        const double vh2 = frameH / r;
        l.srcY = roundPx((ph - vh2) * vFrac);
        l.srcW = roundPx(pw);
        l.srcH = roundPx(vh2);
        l.dstX = (aw - dw) / 2;
        l.dstW = dw;
        l.dstH = frameH;
        l.pannable = true;
    } else if (dh > ah) {
        l.kind = ActualSizeLayout::BothBars;
        l.hBar = l.vBar = true;
        l.boxWidth = frameW - bar;
        l.boxHeight = frameH - bar;
        l.srcX = roundPx((pw - vw) * hFrac);
        l.srcY = roundPx((ph - vh) * vFrac);
        l.srcW = roundPx(vw);
        l.srcH = roundPx(vh);
        l.dstW = aw;
        l.dstH = ah;
        l.pannable = true;
    } else {
        l.kind = ActualSizeLayout::HorizontalBar;
        l.hBar = true;
        l.boxWidth = frameW;
        l.boxHeight = frameH - bar;
        const double vw2 = l.boxWidth / r;
        l.srcX = roundPx((pw - vw2) * hFrac);
        l.srcW = roundPx(vw2);
        l.srcH = roundPx(ph);
        l.dstY = (ah - dh) / 2;
        l.dstW = l.boxWidth;
        l.dstH = dh;
        l.pannable = true;
    }
    return l;
}

FullscreenGeometry fullscreenGeometry(int areaPixelsW, int areaPixelsH, double twipsPerPixelX, double twipsPerPixelY,
                                      float overScan)
{
    FullscreenGeometry g;
    // 60 twips per side converted to pixels. At 15 twips per pixel this is -4, and 1920 pixels
    // become an area (28800 + 120) / 15 = 1928 wide.
    g.boxOffsetX = roundPx(-60 / twipsPerPixelX);
    g.boxOffsetY = roundPx(-60 / twipsPerPixelY);
    g.rimX = -g.boxOffsetX;
    g.rimY = -g.boxOffsetY;
    g.areaWidth = roundPx((areaPixelsW * twipsPerPixelX + 120) / twipsPerPixelX);
    g.areaHeight = roundPx((areaPixelsH * twipsPerPixelY + 120) / twipsPerPixelY);
    g.overScanWidth = roundPx(g.areaWidth * double(overScan));
    g.overScanHeight = roundPx(g.areaHeight * double(overScan));
    return g;
}

FullscreenPictureLayout fullscreenPicture(const FullscreenGeometry& g, int pictureW, int pictureH, int magDisplay,
                                          float overScan, bool nonOverScan, int rim)
{
    FullscreenPictureLayout l;
    const int W = g.areaWidth, H = g.areaHeight;
    const int w0 = pictureW, h0 = pictureH;
    // The width thresholds, 3.45 and 2.3, are larger than the height thresholds of 3 and 2.
    if (magDisplay == 1 && W / 3.45 > w0 && H / 3.0 > h0)
        l.magnification = 3;
    else if (magDisplay == 1 && W / 2.3 > w0 && H / 2.0 > h0)
        l.magnification = 2;
    if (l.magnification > 1) {
        l.drawWidth = w0 * l.magnification;
        l.drawHeight = h0 * l.magnification;
    } else if (w0 < W && h0 < H) {
        l.drawWidth = w0;
        l.drawHeight = h0;
    } else if (w0 > 0 && h0 > 0 && g.overScanHeight > 0) {
        l.fitted = true;
        const float C = float(w0) / float(h0);
        const float A = float(g.overScanWidth) / float(g.overScanHeight);
        const float D = C / A;
        // The picture fills the area, cropping, when the aspect mismatch D and 1/D are both within
        // overScan and nonOverScan is off. With overScan 1.2, C 1.5 and A 1.333, D is 1.125, so
        // the height is H and the width 1.5H.
        if (1 / D <= overScan && D <= overScan && !nonOverScan) {
            if (C > A) {
                l.drawHeight = H;
                l.drawWidth = roundPx(double(C) * H);
            } else {
                l.drawWidth = W;
                l.drawHeight = roundPx(W / double(C));
            }
        } else if (C > float(W) / float(H)) {
            l.drawWidth = W;
            l.drawHeight = roundPx(W / double(C));
        } else {
            l.drawHeight = H;
            l.drawWidth = roundPx(double(C) * H);
        }
    }
    l.drawLeft = roundPx((W - l.drawWidth) / 2.0);
    l.drawTop = roundPx((H - l.drawHeight) / 2.0);
    // A picture wider than the area less the rim gets a text frame that runs from the rim to the
    // area's right edge.
    if (l.drawWidth > W - rim) {
        l.textLeft = rim;
        l.textWidth = W - rim;
    } else {
        l.textLeft = roundPx((W - l.drawWidth) / 2.0);
        l.textWidth = l.drawWidth;
    }
    if (l.drawHeight > H - rim) {
        l.textTop = rim;
        l.textHeight = H - rim;
    } else {
        l.textTop = roundPx((H - l.drawHeight) / 2.0);
        l.textHeight = l.drawHeight;
    }
    widenCaptionSpan(l.textLeft, l.textWidth, 0, W);
    widenCaptionSpan(l.textTop, l.textHeight, 0, H);
    return l;
}

int multiFontPoint(int fontPoint, int columns, int minimum)
{
    // The font shrinks with the square root of the column count, so 12 points over 4 columns gives
    // 6, but never below minimum.
    const int p = roundPx(fontPoint / std::sqrt(double(std::max(1, columns))));
    return std::max(minimum, p);
}

PageGrid pageGrid(const FullscreenGeometry& g, int columns, int rows, int wSpace, int hSpace, int titleRow,
                  int bottomRow)
{
    PageGrid p;
    columns = std::max(1, columns);
    rows = std::max(1, rows);
    p.titleRow = titleRow;
    p.bottomRow = bottomRow;
    // The area width plus the two negative box offsets, less the spaces around the columns,
    // divided among the columns. The cell height also loses the title and bottom rows.
    p.cellWidth = roundPx(double(2 * g.boxOffsetX + g.areaWidth - (columns + 1) * wSpace) / columns);
    p.cellHeight = roundPx(double(2 * g.boxOffsetY + g.areaHeight - (rows + 1) * hSpace) / rows) - titleRow - bottomRow;
    return p;
}

int cellX(const FullscreenGeometry& g, const PageGrid& grid, int column, int wSpace)
{
    return wSpace - g.boxOffsetX + column * (wSpace + grid.cellWidth);
}

int cellY(const FullscreenGeometry& g, const PageGrid& grid, int row, int hSpace)
{
    // Each row step covers the bottom row, the cell, the space and the next title row.
    return hSpace - g.boxOffsetY + grid.titleRow + row * (grid.bottomRow + grid.cellHeight + hSpace + grid.titleRow);
}

CellPicture cellPicture(int cellW, int cellH, int cellLeft, int cellTop, int pictureW, int pictureH, int magDisplay)
{
    CellPicture c;
    const int w0 = pictureW, h0 = pictureH, cw = cellW, ch = cellH;
    if (magDisplay == 1 && cw / 3.0 > w0 && ch / 3.0 > h0)
        c.magnification = 3;
    else if (magDisplay == 1 && cw / 2.0 > w0 && ch / 2.0 > h0)
        c.magnification = 2;
    if (c.magnification > 1) {
        c.width = w0 * c.magnification;
        c.height = h0 * c.magnification;
    } else if (w0 > 0 && h0 > 0 && ch > 0) {
        const float pa = float(w0) / float(h0), ca = float(cw) / float(ch);
        // When both sides overflow, the aspect ratios pick the limiting side; when one side
        // overflows, that side is fitted. If ch is 0 or less, no size is set here.
        if (w0 > cw && h0 > ch) {
            if (pa > ca) {
                c.width = cw;
                c.height = roundPx(cw / double(pa));
            } else {
                c.height = ch;
                c.width = roundPx(ch * double(pa));
            }
        } else if (w0 > cw) {
            c.width = cw;
            c.height = roundPx(cw / double(pa));
        } else if (h0 > ch) {
            c.height = ch;
            c.width = roundPx(ch * double(pa));
        } else {
            c.width = w0;
            c.height = h0;
        }
    }
    c.left = roundPx((cw - c.width) / 2.0 + cellLeft);
    c.top = roundPx((ch - c.height) / 2.0 + cellTop);
    return c;
}

CellRoom captionRoom(const CellPicture& pic, int cellLeft, int cellW, bool outer)
{
    // Outer captions may use the whole cell width; otherwise they are limited to the picture's
    // width.
    return outer ? CellRoom{cellLeft, cellW} : CellRoom{pic.left, pic.width};
}

CellTexts placeCellTexts(const CellPicture& pic, int cellW, int cellLeft, int commentWidth, int dateWidth,
                         int commentLength, bool outer, int dateWidthMeasured,
                         const std::function<double(int)>& widthOf)
{
    CellTexts t;
    const int cW = commentWidth, dW = dateWidth, cw = cellW, cx = cellLeft;
    t.commentChars = commentLength;
    // Cases in order: comment and date fit under the picture, fit in the cell, only the date fits
    // so the comment is cut, or the date alone is too wide.
    if (cW + dW < pic.width) {
        t.commentX = roundPx((pic.width - dW) / 2.0 + pic.left);
        t.dateX = pic.width + pic.left;
    } else if (cW + dW < cw) {
        t.commentX = roundPx((cw - dW) / 2.0 + cx);
        t.dateX = cx + cw;
    } else if (dW < cw) {
        t.dateX = cx + cw;
        const double limit = cw - (outer ? dateWidthMeasured : dW);
        int nc = commentLength;
        // Lowers the character count until widthOf reports a width under limit. It can reach 0.
        while (nc > 0 && !(widthOf(nc) < limit))
            --nc;
        t.commentChars = nc;
        t.commentX = roundPx((cw - dW) / 2.0 + cx);
    } else {
        // A date as wide as the cell leaves no room, so no comment characters are shown.
        t.commentChars = 0;
        t.dateX = cx + cw;
        t.commentX = roundPx((cw - dW) / 2.0 + cx);
    }
    return t;
}

} // namespace zv
