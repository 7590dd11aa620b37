/*
 * Converts between the stored colour layout and Qt's, composes the test picture preview and lays
 * out the comment dialog. The dialog layout first recomputes picture p's class F framed size into
 * p through recomputeClassFSize. It then reads the requested class's sizes from p's per-class
 * arrays, turns them into twips and keeps the box inside the work area. The test picture scales
 * the class F image by the class's base over 860 and draws it over a colour fill and, when given,
 * background tiles.
 */
#include "app/web/exhibition/editor/previewrules.h"

#include "platform/imaging/imageops.h"
#include "platform/text/rounding.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

constexpr double kTwipsPerPixel = 15.0;

// Rounds a half to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; every size here goes
// through it.
int nearest(double value)
{
    return int(roundHalfEven(value));
}

// Any class other than "E" or "L", an empty one included, picks index 0, the class F entry.
int classIndexOf(const QString& screenClass)
{
    return screenClass == QLatin1String("E") ? 1 : screenClass == QLatin1String("L") ? 2 : 0;
}

// The class F framed size of picture p from its millimetres, as the comment dialog and the
// display page see it; unchanged when a size it divides by is zero.
void recomputeClassFSize(PdsPictureSetting& p, const PdsSettings& site, int picWidth, int picHeight)
{
    const double R = site.ReferenceSize;
    const double X = site.SizeExponent;
    // A zero or negative reference or picture size would divide by zero below, so p keeps its
    // stored sizes.
    if (R <= 0 || picWidth <= 0 || picHeight <= 0)
        return;
    const double W = picWidth, H = picHeight;
    // A square picture counts as portrait: only a height below the width is landscape.
    const bool landscape = picHeight < picWidth;
    // Frame without mat: the long side L comes from the picture's millimetres, and the edge e
    // scales with L in mode 1 or with 860 otherwise. Example: R 500, X 1, picture 250 gives L 430;
    // edge 10 in mode 1 gives e 9; a 600x400 picture gives 448 x 305.
    if (p.FramePicNo == 0 && p.NoMat == 1) {
        const int L = nearest(std::pow(p.PicSizeMm / R, X) * 860);
        const int e = site.FrameWidthMode == 1 ? nearest(p.FrameWidthMm * L / R) : nearest(p.FrameWidthMm * 860 / R);
        p.FramedW[0] = int16_t(landscape ? L + 2 * e : nearest(L * W / H + 2 * e));
        p.FramedH[0] = int16_t(landscape ? nearest(2 * e + L * H / W) : L + 2 * e);
        return;
    }
    // Every other case sizes from the frame's millimetres, so a zero frame size leaves p
    // unchanged.
    if (p.FrameSizeMm <= 0)
        return;
    const int L = nearest(std::pow(p.FrameSizeMm / R, X) * 860);
    // For an album frame or a frame fitted to the picture, the aspect is derived, with s the
    // short-over-long ratio: 1 / (1 - pic/frame * (1 - s)). For s 0.75, picture 200 and frame 400
    // it is 1 / 0.875, about 1.143.
    if (p.FramePicNo != 0 || p.FitFrameToPicture == 1) {
        const double s = landscape ? H / W : W / H;
        const double denominator = 1 - (double(p.PicSizeMm) / p.FrameSizeMm) * (1 - s);
        if (denominator == 0)
            return;
        p.FrameAspect = float(1 / denominator);
    }
    if (p.FrameAspect == 0)
        return;
    // L is the long side and the short side is L over the aspect: 430 / 1.143 gives 376.
    const int shorter = nearest(L / double(p.FrameAspect));
    p.FramedW[0] = int16_t(landscape ? L : shorter);
    p.FramedH[0] = int16_t(landscape ? shorter : L);
}

} // namespace

// Red comes from the low byte, green from the next and blue from the third; the top byte is
// ignored.
QRgb PdsColourToRgb(int32_t colour)
{
    return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

int32_t RgbToPdsColour(QRgb rgb)
{
    return pdsRgb(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

QSize TestBackgroundTile(const QImage& background)
{
    // Pixels over dots per metre give metres, and times 100000 give hundredths of a millimetre. A
    // picture with no resolution uses 3780 dots per metre.
    auto mm100 = [](int pixels, int dotsPerMeter) {
        return pixels * 100000.0 / (dotsPerMeter > 0 ? dotsPerMeter : 3780);
    };
    return {nearest(mm100(background.width(), background.dotsPerMeterX()) / 26.47557),
            nearest(mm100(background.height(), background.dotsPerMeterY()) / 26.47557)};
}

QImage PrepareTestPicture(const QImage& classF, const QString& screenClass, int32_t backColour,
                          const QImage& background)
{
    if (classF.isNull())
        return {};
    // Only the three classes scale; each factor is the class's base over the class F base of 860.
    double factor = 0;
    if (screenClass == QLatin1String("F"))
        factor = 1;
    else if (screenClass == QLatin1String("E"))
        factor = 668.0 / 860.0;
    else if (screenClass == QLatin1String("L"))
        factor = 500.0 / 860.0;
    else
        return {};
    const int w = nearest(classF.width() * factor);
    const int h = nearest(classF.height() * factor);
    // At factor 1 the image is used as it is, with no resample.
    const QImage picture = factor == 1 ? classF : resized(classF, w, h);
    QImage surface(w + 60, h + 60, QImage::Format_RGB32);
    surface.fill(PdsColourToRgb(backColour));
    QPainter painter(&surface);
    const QSize tile = TestBackgroundTile(background);
    // A null background or a zero-sized tile leaves only the colour fill.
    if (!background.isNull() && tile.width() > 0 && tile.height() > 0) {
        // The tile counts are rounded and the loops include them, so one extra row and column
        // cover the rounding. Example: a surface 500 wide and a tile 120 wide give across 4, with
        // tiles at 0 to 480.
        const int across = nearest(double(surface.width()) / tile.width());
        const int down = nearest(double(surface.height()) / tile.height());
        for (int a = 0; a <= across; ++a) {
            for (int b = 0; b <= down; ++b)
                painter.drawImage(QRect(QPoint(tile.width() * a, tile.height() * b), tile), background);
        }
    }
    // Drawn last so the picture lies over the tiles.
    painter.drawImage(QRect(30, 30, w, h), picture);
    return surface;
}

CommentDialogLayout CommentDialogFor(PdsPictureSetting& p, const PdsSettings& site, int picWidth, int picHeight,
                                     const QString& screenClass, const CommentDialogPlace& place)
{
    recomputeClassFSize(p, site, picWidth, picHeight);
    CommentDialogLayout out;
    // The comment goes below when the class F framed height is under 602 or the picture is
    // landscape; otherwise it goes beside the picture.
    out.below = p.FramedH[0] < 602 || picHeight < picWidth;
    const int k = classIndexOf(screenClass);
    static constexpr int kBases[] = {860, 668, 500};
    const double B = kBases[k];
    const double P = p.CommentWidthPercent[size_t(k)];
    const double FW = p.FramedW[size_t(k)];
    const double FH = p.FramedH[size_t(k)];
    const double t = kTwipsPerPixel;
    double w = 0, h = 0;
    // Below: the width is the larger of the comment's share of the base and the framed width, and
    // the height is the room under the picture, at least 2400. Beside: the width is the share
    // minus the framed width, at least 240, and the height is the framed height.
    if (out.below) {
        w = nearest(std::max(P * B / 100, FW) * t);
        h = std::max(nearest((B - FH) * t), 2400);
    } else {
        w = std::max(nearest((P * B / 100 - FW) * t), 240);
        h = nearest(FH * t);
    }
    // Turns the text area into the dialog's outer size: w of 12900 gives 12900 / 1.075 + 600 =
    // 12600.
    const int width = nearest(w / 1.075 + 240 + 360);
    const int height = nearest(h / 1.35 + 1200 + 360);
    const double workRight = place.workLeft + place.workWidth;
    const double workBottom = place.workTop + place.workHeight;
    // The dialog opens left of the comment cell, never left of 0, and is then pulled back within
    // the work area's right edge.
    double left = std::max(0, nearest(place.gridLeft + place.cellLeft - width));
    if (left + width > workRight)
        left = workRight - width;
    // It opens 150 above the cell's top, kept below the work area's top; the bottom limit is
    // applied last and wins.
    double top = nearest(place.gridTop + place.cellTop - 150);
    if (top < place.workTop)
        top = place.workTop;
    if (workBottom < top + height)
        top = workBottom - height;
    out.twips = QRect(int(left), int(top), width, height);
    // The class's percentage of 12 points: 150 gives 18.
    out.fontPoints = double(p.CommentFontPercent[size_t(k)]) * 12 / 100;
    const int hpos = p.CommentHPos[0];
    // CommentHPos 1 becomes 2 and 2 becomes 1, other values 0; the first entry is read for every
    // class.
    out.alignment = hpos == 1 ? 2 : hpos == 2 ? 1 : 0;
    return out;
}

} // namespace zv
