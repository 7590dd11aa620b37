/*
 * Colour and tone adjustments. Each takes its own RGB32 copy of the picture and rewrites it pixel
 * by pixel, or from a 3 x 3 neighbourhood for sharpening. Tone and contrast changes go through a
 * 256-entry table applied per channel; hue and saturation are computed per pixel in floating
 * point. Each pass reports its progress row by row. Results are rounded and clamped to 0..255
 * through one helper.
 */
#include "platform/imaging/imagecolour.h"

#include "platform/imaging/imagefile.h"
#include "platform/threads/workprogress.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

int clamp255(double v)
{
    // nearbyint rounds under the current rounding mode, halves to even by default: 2.5 gives 2 and
    // 3.5 gives 4.
    return int(std::clamp(std::nearbyint(v), 0.0, 255.0));
}

int luminance(QRgb c)
{
    // Integer weights in thousandths; the added 500 rounds to nearest. White gives 255, pure red
    // (76245 + 500) / 1000 = 76.
    return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114 + 500) / 1000;
}

// Applies a per-pixel function to a copy of the picture.
template <typename F> QImage perPixel(const QImage& image, F f)
{
    QImage out = toRgb32(image);
    if (out.isNull())
        return {};
    // toRgb32 hands back the caller's own image when it is already RGB32, so the copy is detached
    // before its pixels are written.
    out.detach();
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = f(line[x]);
        reportRows(y + 1, out.height());
    }
    return out;
}

} // namespace

ToneTable buildToneTable(int brightness, int contrast, int gamma, int balanceTerm, int base)
{
    const float s = float((double(contrast) + 1000.0 + double(balanceTerm)) / 1000.0);
    const float o = float(double(brightness) / 1000.0 * 255.0);
    const float e = float((double(gamma) + 100.0) / 100.0);
    const double m = base;
    ToneTable table{};
    // With all values 0 and base 255, s = 1, o = 0 and e = 1, which gives the identity table.
    for (int i = 0; i < 256; ++i) {
        const double v = std::pow(i / m, double(e)) * double(s) * m + double(o);
        // A value that is not finite saturates: 0 raised to a negative exponent (gamma below -100)
        // is infinite and gives 255, and a NaN gives 0.
        table[size_t(i)] = uint8_t(std::isfinite(v) ? clamp255(v) : (v > 0 ? 255 : 0));
    }
    return table;
}

QImage toneMapped(const QImage& image, const ToneTable& t, ToneChannel channel)
{
    return perPixel(image, [&t, channel](QRgb c) {
        int r = qRed(c), g = qGreen(c), b = qBlue(c);
        if (channel == ToneChannel::All || channel == ToneChannel::Red)
            r = t[size_t(r)];
        if (channel == ToneChannel::All || channel == ToneChannel::Green)
            g = t[size_t(g)];
        if (channel == ToneChannel::All || channel == ToneChannel::Blue)
            b = t[size_t(b)];
        return qRgb(r, g, b);
    });
}

QImage hueShifted(const QImage& image, int degrees)
{
    // Brings any angle into 0..360: -90 gives 270, and 725 gives 5.
    const double shift = std::fmod(std::fmod(double(degrees), 360.0) + 360.0, 360.0);
    return perPixel(image, [shift](QRgb c) {
        const double r = qRed(c), g = qGreen(c), b = qBlue(c);
        const double max = std::max({r, g, b});
        const double min = std::min({r, g, b});
        const double chroma = max - min;
        // Greys have no hue and come back as they were.
        if (chroma == 0)
            return c;
        double h;
        // h is the hue in sextants, 0..6. In the red case the added 6 wraps the negative values
        // that come when blue exceeds green.
        if (max == r)
            h = std::fmod((g - b) / chroma + 6.0, 6.0);
        else if (max == g)
            h = (b - r) / chroma + 2.0;
        else
            h = (r - g) / chroma + 4.0;
        h = std::fmod(h + shift / 60.0, 6.0);
        // Same value (max) and chroma, new hue.
        const double x = chroma * (1.0 - std::abs(std::fmod(h, 2.0) - 1.0));
        double rr = 0, gg = 0, bb = 0;
        // The sextant picks which channels get chroma and x. For pure red, a shift of 120 gives h
        // = 2, so gg = 255 and x = 0: pure green.
        switch (int(h)) {
        case 0:
            rr = chroma, gg = x;
            break;
        case 1:
            rr = x, gg = chroma;
            break;
        case 2:
            gg = chroma, bb = x;
            break;
        case 3:
            gg = x, bb = chroma;
            break;
        case 4:
            rr = x, bb = chroma;
            break;
        default:
            rr = chroma, bb = x;
            break;
        }
        // Adding min back restores the lightest common part, so value and chroma keep their
        // original sizes.
        return qRgb(clamp255(rr + min), clamp255(gg + min), clamp255(bb + min));
    });
}

QImage saturationChanged(const QImage& image, int amount)
{
    const double k = 1.0 + std::clamp(amount, -1000, 1000) / 1000.0;
    return perPixel(image, [k](QRgb c) {
        // Unlike luminance this keeps the fraction. For (200, 100, 100) l is 129.9; at amount 1000
        // (k = 2) red becomes 270.1, clamped to 255, and green becomes 70.1, rounded to 70.
        const double l = 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
        return qRgb(clamp255(l + (qRed(c) - l) * k), clamp255(l + (qGreen(c) - l) * k),
                    clamp255(l + (qBlue(c) - l) * k));
    });
}

QImage contrastChanged(const QImage& image, int amount)
{
    const double k = 1.0 + std::clamp(amount, -1000, 1000) / 1000.0;
    ToneTable table{};
    for (int i = 0; i < 256; ++i)
        table[size_t(i)] = uint8_t(clamp255(128.0 + (i - 128.0) * k));
    return toneMapped(image, table, ToneChannel::All);
}

QImage sharpened(const QImage& image, int amount)
{
    const QImage src = toRgb32(image);
    if (src.isNull())
        return {};
    const double k = std::clamp(amount, -1000, 1000) / 1000.0;
    // A separate output is needed because every pixel reads its unchanged neighbours from src.
    QImage out(src.size(), QImage::Format_RGB32);
    if (out.isNull())
        return {};
    const int w = src.width();
    const int h = src.height();
    for (int y = 0; y < h; ++y) {
        // Rows beyond the top and bottom edges repeat the edge rows, and the column indices below
        // do the same, so border pixels average over replicated neighbours.
        const QRgb* rows[3] = {
            reinterpret_cast<const QRgb*>(src.constScanLine(std::max(0, y - 1))),
            reinterpret_cast<const QRgb*>(src.constScanLine(y)),
            reinterpret_cast<const QRgb*>(src.constScanLine(std::min(h - 1, y + 1))),
        };
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int xs[3] = {std::max(0, x - 1), x, std::min(w - 1, x + 1)};
            int sr = 0, sg = 0, sb = 0;
            for (const QRgb* row : rows) {
                for (int xx : xs) {
                    sr += qRed(row[xx]);
                    sg += qGreen(row[xx]);
                    sb += qBlue(row[xx]);
                }
            }
            const QRgb c = rows[1][x];
            // The mean includes the pixel itself. With a centre of 100, eight neighbours of 50 and
            // k = 1, the mean is 55.6 and the result 144; with k = -1 it is 56.
            dst[x] =
                qRgb(clamp255(qRed(c) + k * (qRed(c) - sr / 9.0)), clamp255(qGreen(c) + k * (qGreen(c) - sg / 9.0)),
                     clamp255(qBlue(c) + k * (qBlue(c) - sb / 9.0)));
        }
        reportRows(y + 1, h);
    }
    return out;
}

Histogram histogram(const QImage& image, ToneChannel channel)
{
    Histogram counts{};
    // A null image converts to a null one with no rows, so every count stays 0.
    const QImage src = toRgb32(image);
    for (int y = 0; y < src.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const QRgb c = line[x];
            switch (channel) {
            case ToneChannel::All:
                ++counts[size_t(luminance(c))];
                break;
            case ToneChannel::Red:
                ++counts[size_t(qRed(c))];
                break;
            case ToneChannel::Green:
                ++counts[size_t(qGreen(c))];
                break;
            case ToneChannel::Blue:
                ++counts[size_t(qBlue(c))];
                break;
            }
        }
    }
    return counts;
}

} // namespace zv
