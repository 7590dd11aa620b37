/*
 * Widget-free rules of the trimming window. They parse the aspect, fixed-size and output-length
 * entries into values or retry messages, hit test and drag the trim rectangle on a zoomed working
 * copy, and convert that rectangle to full-size pixels and output sizes. hitTestTrimRect gives a
 * part from 0 to 9, and resizeTrimRect applies a drag in working-copy pixels to that part.
 * fullSizeRect scales the result to the picture, where clampTrimRect fits it. Every computed
 * length passes through clampToInt16.
 */
#include "app/picturetools/editing/trimrules.h"

#include "app/foundation/typedtext.h"
#include "control/base/pathhelpers.h"
#include "platform/text/rounding.h"

#include <QSize>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

const QString kRetry = QStringLiteral("\r\n入力をやりなおしてください。");

int N(double v)
{
    return clampToInt16(v);
}

} // namespace

QString entryText(const QString& text)
{
    // Cuts from the first parenthesis, so a listed entry such as "16/9(wide)" parses as "16/9".
    const qsizetype at = text.indexOf(QLatin1Char('('));
    return at < 0 ? text : text.left(at);
}

TrimEntry ParseAspectRatio(const QString& text)
{
    // Empty text gives an empty entry with no message.
    if (text.isEmpty())
        return {};
    const QString formatMsg = QStringLiteral("アスペクト比の入力が形式に合っていません。") + kRetry;
    double ratio = 0;
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        const auto a = TypedDecimal(text.left(slash));
        const auto b = TypedDecimal(text.mid(slash + 1));
        if (!a || !b)
            return {0, formatMsg};
        // The parts of a fraction are rounded to whole numbers before dividing, while a plain
        // number is kept as typed; "4/3" gives 1.333. A zero or unroundable denominator returns an
        // empty entry silently.
        const auto na = roundToInt16(*a);
        const auto nb = roundToInt16(*b);
        if (!na || !nb || *nb == 0)
            return {};
        ratio = double(*na) / double(*nb);
    } else {
        const auto a = TypedDecimal(text);
        if (!a)
            return {0, formatMsg};
        ratio = *a;
    }
    // The 0.1 to 10 range is tested in float.
    const float r = float(ratio);
    if (r < 0.1f || r > 10.0f)
        return {0, QStringLiteral("アスペクト比が範囲外です。\r\n範囲は 0.1～10 です。") + kRetry};
    return {ratio, {}};
}

TrimSizeEntry ParseTrimSize(const QString& text)
{
    if (text.isEmpty())
        return {};
    const QString formatMsg = QStringLiteral("画像サイズの入力が形式に合っていません。") + kRetry;
    // A comma is required. Both parts are rounded and must lie within 10 to 2400: "640,480" gives
    // 640x480, and "5,480" gives the range message.
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0)
        return {0, 0, formatMsg};
    const auto a = TypedDecimal(text.left(comma));
    const auto b = TypedDecimal(text.mid(comma + 1));
    if (!a || !b)
        return {0, 0, formatMsg};
    const auto w = roundToInt16(*a);
    const auto h = roundToInt16(*b);
    if (!w || !h)
        return {};
    if (*w < 10 || *w > 2400 || *h < 10 || *h > 2400)
        return {0, 0, QStringLiteral("画像サイズが範囲外です。\r\n範囲は 10～2400 です。") + kRetry};
    return {*w, *h, {}};
}

TrimEntry ParseOutputLength(const QString& text, bool isWidth)
{
    const QString what = isWidth ? QStringLiteral("幅") : QStringLiteral("高さ");
    // Empty text is not special-cased here; it goes to TypedDecimal. Lengths must round into 10 to
    // 3072.
    const auto v = TypedDecimal(text);
    if (!v)
        return {0, what + QStringLiteral("出力サイズ入力が形式に合っていません。") + kRetry};
    const auto n = roundToInt16(*v);
    if (!n)
        return {};
    if (*n < 10 || *n > 3072)
        return {0, what + QStringLiteral("出力サイズが範囲外です。\r\n範囲は 10～3072 です。") + kRetry};
    return {double(*n), {}};
}

int hitTestTrimRect(double x, double y, const TrimRect& rect, const TrimView& view)
{
    // Screen position is the view offset plus zoom times the working-copy coordinate: left 20 at
    // zoom 2 with view.left 10 gives x0 = 50.
    const double x0 = view.left + view.zoom * rect.left;
    const double y0 = view.top + view.zoom * rect.top;
    const double x1 = x0 + view.zoom * rect.width;
    const double y1 = y0 + view.zoom * rect.height;
    auto near = [](double c, double v) { return v - 5 < c && c < v + 5; };
    auto between = [](double c, double v, double w) { return v + 5 < c && c < w - 5; };
    // Parts: 1 top-left, 2 bottom-right, 3 top-right, 4 bottom-left, 5 top, 6 bottom, 7 left, 8
    // right, 9 inside, 0 none. Corners are tested first, so they win. Each grip is the open band
    // within 5 pixels of an edge, and the side and inside tests stop 5 pixels short of the
    // corners.
    if (near(x, x0) && near(y, y0))
        return 1;
    if (near(x, x1) && near(y, y1))
        return 2;
    if (near(x, x1) && near(y, y0))
        return 3;
    if (near(x, x0) && near(y, y1))
        return 4;
    if (between(x, x0, x1) && near(y, y0))
        return 5;
    if (between(x, x0, x1) && near(y, y1))
        return 6;
    if (near(x, x0) && between(y, y0, y1))
        return 7;
    if (near(x, x1) && between(y, y0, y1))
        return 8;
    if (between(x, x0, x1) && between(y, y0, y1))
        return 9;
    return 0;
}

namespace {

// The whole rectangle dragged: moved by (dx, dy), kept inside the working copy.
TrimRect moveTrimRect(const TrimRect& s, double dx, double dy, const TrimConstraints& c)
{
    TrimRect r = s;
    // The bounds use the unchanged size, so a move never resizes; left stays within 0 to workWidth
    // minus width.
    r.left = N(s.left + dx);
    if (r.left < 0)
        r.left = 0;
    else if (r.left > c.workWidth - s.width)
        r.left = c.workWidth - s.width;
    r.top = N(s.top + dy);
    if (r.top < 0)
        r.top = 0;
    else if (r.top > c.workHeight - s.height)
        r.top = c.workHeight - s.height;
    return r;
}

// A side dragged freely: the length grows by the drag away from the fixed side, at least
// the least side, at most up to the working copy's edge (toEdge).
int freeSideLength(int length, double drag, int toEdge, double m)
{
    // E.g. length 100 with minSide 20: a drag of -30 gives 70, and a drag of -90 gives 10, which
    // is raised to 20. The edge cap applies only at or above the minimum.
    const int n = N(length + drag);
    return n >= m ? std::min(n, toEdge) : N(m);
}

// A corner or side dragged with width and height free: each dragged side follows alone.
QSize freeResize(int part, const TrimRect& s, double dx, double dy, const TrimConstraints& c)
{
    const bool left = part == 1 || part == 4 || part == 7;
    const bool right = part == 2 || part == 3 || part == 8;
    const bool top = part == 1 || part == 3 || part == 5;
    const bool bottom = part == 2 || part == 4 || part == 6;
    int W = s.width, H = s.height;
    // Left and top drags pass the negated offset, since moving that edge left or up grows the
    // rectangle. Each cap is the distance from the fixed side to the copy's edge.
    if (left)
        W = freeSideLength(s.width, -dx, s.left + s.width, c.minSide);
    else if (right)
        W = freeSideLength(s.width, dx, c.workWidth - s.left, c.minSide);
    if (top)
        H = freeSideLength(s.height, -dy, s.top + s.height, c.minSide);
    else if (bottom)
        H = freeSideLength(s.height, dy, c.workHeight - s.top, c.minSide);
    return {W, H};
}

// A corner or side dragged with the aspect locked: the dragged length sets the other,
// then both are held between the least side and the working copy's edges.
QSize lockedResize(int part, const TrimRect& s, double dx, double dy, const TrimConstraints& c)
{
    const bool leftSide = part == 1 || part == 4 || part == 7;
    const bool topSide = part == 1 || part == 3 || part == 5;
    const double m = c.minSide;
    // A zero or negative aspect falls back to 1.
    const double R = c.aspect > 0 ? c.aspect : 1.0;
    int W = 0, H = 0;
    // Top and bottom drags set the height and derive the width; every other part sets the width
    // and derives the height, e.g. width 300 at aspect 1.5 gives height 200.
    if (part == 5 || part == 6) {
        H = N(part == 5 ? s.height - dy : s.height + dy);
        W = N(H * R);
    } else {
        W = N(leftSide ? s.width - dx : s.width + dx);
        H = N(W / R);
    }
    const int wMax = leftSide ? s.left + s.width : c.workWidth - s.left;
    const int hMax = topSide ? s.top + s.height : c.workHeight - s.top;
    // Below the minimum, the short side is raised and the other derived. Otherwise width is capped
    // first and then height, which re-derives a width no larger, so both lie within the edges at
    // aspect R up to rounding.
    if (W < m) {
        W = N(m);
        H = N(W / R);
    } else if (H < m) {
        H = N(m);
        W = N(H * R);
    } else {
        if (W > wMax) {
            W = wMax;
            H = N(W / R);
        }
        if (H > hMax) {
            H = hMax;
            W = N(H * R);
        }
    }
    return {W, H};
}

} // namespace

TrimRect resizeTrimRect(int part, const TrimRect& s, double dx, double dy, const TrimConstraints& c)
{
    const double m = c.minSide;
    TrimRect r = s;
    if (part == 9) {
        r = moveTrimRect(s, dx, dy, c);
    } else if (part >= 1 && part <= 8) {
        // Size mode keeps the ratio in c.aspect while dragging, just as aspect mode does.
        const bool locked = c.mode == kTrimAspect || c.mode == kTrimSize;
        const QSize size = locked ? lockedResize(part, s, dx, dy, c) : freeResize(part, s, dx, dy, c);
        // The side opposite the dragged one stays where it was.
        const bool leftSide = part == 1 || part == 4 || part == 7;
        const bool topSide = part == 1 || part == 3 || part == 5;
        r.width = size.width();
        r.height = size.height();
        // E.g. dragging the left side of a rectangle at left 100 and width 200 to width 250 moves
        // left to 50, so the right side stays at 300.
        r.left = leftSide ? s.left + s.width - r.width : s.left;
        r.top = topSide ? s.top + s.height - r.height : s.top;
    }
    // Parts outside 1 to 9, including 0, leave the rectangle unchanged apart from this minimum.
    if (r.width < m)
        r.width = N(m);
    if (r.height < m)
        r.height = N(m);
    return r;
}

TrimRect clampTrimRect(TrimRect r, int workWidth, int workHeight)
{
    // Size first, then position, so a rectangle reaching past the picture is moved back in: left
    // 990 width 20 in a 1000-wide picture becomes left 980. A zero or negative picture size leaves
    // 1x1 at 0,0.
    r.width = std::clamp(r.width, 1, std::max(1, workWidth));
    r.height = std::clamp(r.height, 1, std::max(1, workHeight));
    r.left = std::clamp(r.left, 0, std::max(0, workWidth - r.width));
    r.top = std::clamp(r.top, 0, std::max(0, workHeight - r.height));
    return r;
}

TrimRect defaultTrimRect(int w, int h)
{
    // The middle 60 percent of each side: 1000x500 gives left 200, top 100 and 600x300.
    return {N(0.2 * w), N(0.2 * h), N(0.6 * w), N(0.6 * h)};
}

QSize trimOutputSize(const TrimOutput& o, int W, int H)
{
    switch (o.mode) {
    case kTrimWidth:
        // Width and height modes keep the cut's aspect: output width 800 for a 400x300 cut gives
        // 800x600. The 64-bit product keeps large sides from overflowing int.
        return {o.outWidth, W > 0 ? N(double(qint64(o.outWidth) * H) / W) : 0};
    case kTrimHeight:
        return {H > 0 ? N(double(qint64(o.outHeight) * W) / H) : 0, o.outHeight};
    case kTrimSize:
        return {o.sizeWidth, o.sizeHeight};
    default:
        return {W, H};
    }
}

double trimMagnification(const TrimOutput& o, const TrimRect& rect, double scale)
{
    // scale maps working-copy pixels to full size, and size mode judges by width alone. E.g. width
    // mode 800, rect width 200, scale 2: 800 / 200 / 2 = 2.
    if (rect.width <= 0 || rect.height <= 0 || scale <= 0)
        return 1;
    switch (o.mode) {
    case kTrimWidth:
        return o.outWidth / double(rect.width) / scale;
    case kTrimHeight:
        return o.outHeight / double(rect.height) / scale;
    case kTrimSize:
        return o.sizeWidth / double(rect.width) / scale;
    default:
        return 1;
    }
}

TrimRect fullSizeRect(const TrimRect& r, double scale)
{
    // E.g. 10,10,100,50 at scale 2.5 gives 25,25,250,125.
    return {N(r.left * scale), N(r.top * scale), N(r.width * scale), N(r.height * scale)};
}

QString defaultTrimFile(const QString& folder, const QString& fileName)
{
    // Only the last extension is dropped: "a.b.png" gives "a.b-t.jpg", and a name without a dot
    // keeps its whole text.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return folder + QLatin1Char('/') + (dot < 0 ? fileName : fileName.left(dot)) + QStringLiteral("-t.jpg");
}

QString withDefaultJpg(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // Appends ".jpg" unless the last dot follows the last slash: "/a/x.png" is kept, while
    // "/a.v/x" becomes "/a.v/x.jpg".
    return dot <= slash ? path + QStringLiteral(".jpg") : path;
}

QString withJpgExtension(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // "a.png" becomes "a.jpg", and a path without a dot gets ".jpg" appended.
    return (dot < 0 ? path + QLatin1Char('.') : path.left(dot + 1)) + QStringLiteral("jpg");
}

bool hasJpgExtension(const QString& path)
{
    // Compared with "jpg" only, ignoring case, so ".JPG" counts.
    return orvi::GetExtension(path).compare(QStringLiteral("jpg"), Qt::CaseInsensitive) == 0;
}

} // namespace zv
