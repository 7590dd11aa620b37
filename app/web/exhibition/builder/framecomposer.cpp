/*
 * Works out a framed display image's pixel layout from millimetre sizes and then paints it.
 * frameSizes checks the inputs and picks noMatSizes, for a ready-made frame straight around the
 * picture, or matSizes, for a frame or frame picture around a mat with a bevel. Each size must fit
 * a 32-bit working value or a 16-bit field, or the layout is refused as too large.
 * composeFramedImage starts from either the resized frame picture or a filled canvas with a frame
 * painted from the frame bitmap's profile. It then pastes the resized source at pictureX/pictureY
 * and, for the mat kinds, draws the bevel. Failures are returned in Composition.error, with the
 * frame bitmap's path in file.
 */
#include "app/web/exhibition/builder/framecomposer.h"

#include "platform/imaging/imageops.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/text/rounding.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zv::exhibition {

namespace {

// The pixel length given to a size equal to the reference size: with picSizeMm equal to
// referenceSizeMm, pow gives 1 and L is 860 for any exponent.
constexpr double kClassFBase = 860;

// Nearest of a 32-bit working value; nothing when it does not fit.
std::optional<int64_t> nearest32(double value)
{
    const auto r = roundToInt32(value);
    return r ? std::optional<int64_t>(*r) : std::nullopt;
}

std::optional<int16_t> field16(double value)
{
    return roundToInt16(value);
}

QRgb rgbOf(int32_t color)
{
    // The colour is read as 0xBBGGRR, low byte red: rgbOf(0x0000FF) is pure red. The top byte is
    // dropped.
    const uint32_t c = uint32_t(color) & 0xFFFFFFu;
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

bool fail(QString* why, const QString& text)
{
    // Always returns false; the callers use it in a comma expression to store the text and then
    // return nullopt.
    if (why)
        *why = text;
    return false;
}

// The profile of the ready-made frame: the frame bitmap averaged to one column of W rows,
// with the frame's hue, saturation and contrast applied; p[0] is the outer edge.
std::optional<QList<QRgb>> frameProfile(const FrameInputs& in, int width, const QString& programFolder, QString& error,
                                        QString& file)
{
    // The path is set before loading, so a failed load can still name the file to the caller.
    file = QDir(programFolder).filePath(QStringLiteral("pds_frame%1.bmp").arg(in.frameShapeNo));
    ImagingComponent lead;
    ImageResult r = lead.load(file, 24);
    // Each adjustment runs only while the one before it succeeded; the first failure's message is
    // returned.
    if (r.ok())
        r = lead.resize(1, width);
    if (r.ok())
        r = lead.changeHue(in.frameHue);
    if (r.ok())
        r = lead.changeSaturation(in.frameSaturation);
    if (r.ok())
        r = lead.changeContrast(in.frameContrast);
    if (!r.ok()) {
        error = r.message;
        return std::nullopt;
    }
    QList<QRgb> profile;
    profile.reserve(width);
    for (int y = 0; y < width; ++y)
        profile.append(lead.bitmap().pixel(0, y));
    return profile;
}

// Every pixel nearer than W to the canvas border takes the profile's colour at its
// distance: four sides facing outwards, mitred along the diagonals.
void drawFrame(QImage& canvas, const QList<QRgb>& profile)
{
    const int w = int(profile.size());
    const int width = canvas.width();
    const int height = canvas.height();
    auto paint = [&](QRgb* line, int dy, int from, int to) {
        for (int x = from; x < to; ++x) {
            // A pixel's distance is the smallest of its distances to the left, right and nearer
            // horizontal edge. With width 100, x 97 and dy 5, d is 2 and profile[2] is used; equal
            // distances give the mitred diagonals.
            const int d = std::min({x, width - 1 - x, dy});
            if (d < w)
                line[x] = profile.at(d);
        }
    };
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        const int dy = std::min(y, height - 1 - y);
        if (dy < w) {
            paint(line, dy, 0, width);
        } else {
            // Between the top and bottom bands only the pixels within W of a side change.
            paint(line, dy, 0, std::min(w, width));
            // When the canvas is narrower than 2W, the second range starts at W, so the two ranges
            // never overlap. With width 10 and W 8 they are 0–8 and 8–10.
            paint(line, dy, std::max(w, width - w), width);
        }
    }
}

void setPixel(QImage& canvas, int x, int y, QRgb colour)
{
    // Bevel rings can reach past the canvas; points outside it are skipped.
    if (x >= 0 && y >= 0 && x < canvas.width() && y < canvas.height())
        reinterpret_cast<QRgb*>(canvas.scanLine(y))[x] = colour;
}

// A one-pixel line from (x1, y1) towards (x2, y2), the end point left out.
void drawLine(QImage& canvas, int x1, int y1, int x2, int y2, QRgb colour)
{
    // Only horizontal lines (equal y) or vertical lines at x1 are drawn, and only when the end
    // coordinate is the larger one; otherwise nothing is painted.
    if (y1 == y2) {
        for (int x = x1; x < x2; ++x)
            setPixel(canvas, x, y1, colour);
    } else {
        for (int y = y1; y < y2; ++y)
            setPixel(canvas, x1, y, colour);
    }
}

void drawBevel(QImage& canvas, const FrameSizes& s, int32_t bevelColor)
{
    const BevelColours colours = bevelColours(bevelColor);
    const QRgb light = rgbOf(colours.light);
    const QRgb dark = rgbOf(colours.dark);
    const int x0 = s.pictureX;
    const int y0 = s.pictureY;
    const int x1 = x0 + s.innerWidth;
    const int y1 = y0 + s.innerHeight;
    // Ring j lies j pixels outside the picture's edge, starting on its edge: top and left dark,
    // bottom and right light. A bevel width of 0 draws nothing.
    for (int j = 0; j < s.bevelWidth; ++j) {
        drawLine(canvas, x0 - j, y0 - j, x1 + j, y0 - j, dark);
        drawLine(canvas, x0 - j, y0 - j, x0 - j, y1 + j, dark);
        drawLine(canvas, x0 - j, y1 + j, x1 + j, y1 + j, light);
        drawLine(canvas, x1 + j, y0 - j, x1 + j, y1 + j, light);
    }
}

void paintAt(QImage& canvas, const QImage& picture, int left, int top)
{
    // The picture is copied pixel by pixel without blending; rows and columns outside the canvas
    // are skipped.
    for (int y = 0; y < picture.height(); ++y) {
        const int cy = top + y;
        if (cy < 0 || cy >= canvas.height())
            continue;
        const auto* src = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        auto* dst = reinterpret_cast<QRgb*>(canvas.scanLine(cy));
        for (int x = 0; x < picture.width(); ++x) {
            const int cx = left + x;
            if (cx >= 0 && cx < canvas.width())
                dst[cx] = src[x];
        }
    }
}

QString tooLargeText()
{
    return QStringLiteral("絵または額の大きさが扱える範囲を超えています。");
}

// A ready-made frame straight around the picture: the picture's longer side L from its
// millimetres, the frame W wide on every side.
std::optional<FrameSizes> noMatSizes(const FrameInputs& in, QString* why)
{
    FrameSizes s;
    const double ref = in.referenceSizeMm;
    const bool landscape = in.picHeight < in.picWidth;
    const double picW = in.picWidth;
    const double picH = in.picHeight;
    // L = round(pow(picSizeMm / ref, exponent) × 860); a picture twice the reference size with
    // exponent 1 gives 1720.
    const auto L = nearest32(std::pow(in.picSizeMm / ref, double(in.sizeExponent)) * kClassFBase);
    if (!L)
        return fail(why, tooLargeText()), std::nullopt;
    // In mode 1 the frame width grows with L (L × frameWidthMm / ref); otherwise it is 860 pixels
    // per reference size.
    const auto W = in.frameWidthMode == 1 ? nearest32(double(*L) * in.frameWidthMm / ref)
                                          : nearest32(in.frameWidthMm * kClassFBase / ref);
    if (!W)
        return fail(why, tooLargeText()), std::nullopt;
    const double l = double(*L);
    const double w = double(*W);
    // The longer side gets L and the shorter side L × short / long, plus 2W each way. With L 860,
    // W 43 and a 400×300 picture: 946 × 731.
    const auto width = landscape ? field16(l + 2 * w) : field16(l * picW / picH + 2 * w);
    const auto height = landscape ? field16(2 * w + l * picH / picW) : field16(l + 2 * w);
    if (!width || !height)
        return fail(why, tooLargeText()), std::nullopt;
    s.imageWidth = *width;
    s.imageHeight = *height;
    s.frameWidth = int(*W);
    // A negative W gives a picture origin of 0 instead of a negative offset.
    s.pictureX = s.pictureY = int(std::max<int64_t>(*W, 0));
    return s;
}

// A frame (ready-made, or another picture) around a mat: the frame's longer side G from
// its millimetres, the picture P in the middle with a bevel B; the frame's aspect follows
// the picture's where it is fitted to it.
std::optional<FrameSizes> matSizes(FrameKind kind, const FrameInputs& in, QString* why)
{
    FrameSizes s;
    const double ref = in.referenceSizeMm;
    const bool landscape = in.picHeight < in.picWidth;
    const double picW = in.picWidth;
    const double picH = in.picHeight;
    const auto G = nearest32(std::pow(in.frameSizeMm / ref, double(in.sizeExponent)) * kClassFBase);
    if (!G)
        return fail(why, tooLargeText()), std::nullopt;
    const double g = double(*G);
    if (kind == FrameKind::Mat) {
        // Only the mat kind paints a frame, so the frame-picture kind keeps its default
        // frameWidth.
        const auto W = in.frameWidthMode == 1 ? nearest32(g * in.frameWidthMm / ref)
                                              : nearest32(in.frameWidthMm * kClassFBase / ref);
        if (!W)
            return fail(why, tooLargeText()), std::nullopt;
        s.frameWidth = int(*W);
    }
    const auto B =
        in.frameWidthMode == 1 ? field16(g * in.matBevelMm / ref) : field16(in.matBevelMm * kClassFBase / ref);
    // The picture's longer side takes the same share of G that picSizeMm is of frameSizeMm.
    const auto P = nearest32(g * in.picSizeMm / in.frameSizeMm);
    if (!B || !P)
        return fail(why, tooLargeText()), std::nullopt;
    s.bevelWidth = *B;
    float aspect = in.frameAspect;
    if (kind == FrameKind::FramePicture || in.fitToPicture == 1) {
        const double shortOverLong = landscape ? picH / picW : picW / picH;
        // This aspect makes the mat border equal on both axes. With G 1000, P 500 and a 4:3
        // picture (0.75), the frame's short side is 1000 − 500 + 375 = 875, so the aspect is
        // 1000/875.
        aspect = float(1.0 / (1.0 - (double(in.picSizeMm) / in.frameSizeMm) * (1.0 - shortOverLong)));
        s.frameAspect = aspect;
    }
    // This refuses a zero, negative or non-finite aspect, such as a frameAspect of 0 when the
    // frame is not fitted to the picture.
    if (!(aspect > 0) || !std::isfinite(aspect))
        return fail(why, QStringLiteral("額の縦横比が正しくありません。")), std::nullopt;
    const double p = double(*P);
    const auto width = landscape ? field16(g) : field16(g / double(aspect));
    const auto height = landscape ? field16(g / double(aspect)) : field16(g);
    const auto innerW = landscape ? field16(p) : field16(p * picW / picH);
    const auto innerH = landscape ? field16(p * picH / picW) : field16(p);
    if (!width || !height || !innerW || !innerH)
        return fail(why, tooLargeText()), std::nullopt;
    s.imageWidth = *width;
    s.imageHeight = *height;
    s.hasInner = true;
    s.innerWidth = *innerW;
    s.innerHeight = *innerH;
    // The picture is centred inside the frame image.
    const auto x0 = field16((double(s.imageWidth) - s.innerWidth) / 2);
    const auto y0 = field16((double(s.imageHeight) - s.innerHeight) / 2);
    s.pictureX = x0.value_or(0);
    s.pictureY = y0.value_or(0);
    return s;
}

} // namespace

std::optional<FrameSizes> frameSizes(FrameKind kind, const FrameInputs& in, QString* why)
{
    // frameSizeMm is only needed by the kinds that size a frame.
    if (in.referenceSizeMm <= 0 || in.picWidth <= 0 || in.picHeight <= 0 ||
        (kind != FrameKind::NoMat && in.frameSizeMm <= 0)) {
        fail(why, QStringLiteral("基準サイズ、額のサイズまたは絵のサイズが0です。"));
        return std::nullopt;
    }
    return kind == FrameKind::NoMat ? noMatSizes(in, why) : matSizes(kind, in, why);
}

BevelColours bevelColours(int32_t bevelColor)
{
    const uint32_t c = uint32_t(bevelColor) & 0xFFFFFFu;
    const int rgb[3] = {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)};
    float f = 1.15f;
    for (const int component : rgb) {
        // The light factor 1.15 is lowered so no channel goes past 255. A channel of 240 gives
        // 276, so f becomes 255/240 = 1.0625; a zero channel never lowers it.
        if (double(component) * double(f) > 255)
            f = float(255.0 / component);
    }
    // The dark factor keeps the 0.85 : 1.15 ratio to the light one: 1.0625 gives about 0.785.
    const float darkFactor = float(double(f) * 0.85 / 1.15);
    auto colour = [&](float factor) {
        int32_t out = 0;
        for (int k = 0; k < 3; ++k) {
            // Channels are rounded half to even, clamped and packed back as 0xBBGGRR, the same
            // layout rgbOf reads.
            const int v = std::clamp(int(roundHalfEven(double(rgb[k]) * double(factor))), 0, 255);
            out |= v << (8 * k);
        }
        return out;
    };
    return {colour(f), colour(darkFactor)};
}

Composition composeFramedImage(FrameKind kind, const FrameInputs& in, const QImage& source, const QImage& framePicture,
                               const QString& programFolder)
{
    Composition result;
    const auto sizes = frameSizes(kind, in, &result.error);
    if (!sizes)
        return result;
    result.sizes = *sizes;
    result.sizesKnown = true;
    const FrameSizes& s = *sizes;
    if (s.imageWidth <= 0 || s.imageHeight <= 0 || source.isNull()) {
        result.error = QStringLiteral("表示画像の大きさが0です。");
        return result;
    }

    QImage canvas;
    if (kind == FrameKind::FramePicture) {
        const bool pictureLandscape = s.innerWidth > s.innerHeight;
        const bool frameLandscape = in.framePicWidth > in.framePicHeight;
        QImage frame =
            pictureLandscape == frameLandscape ? framePicture : rotated(framePicture, 9000, qRgb(255, 255, 255));
        canvas = resized(frame, s.imageWidth, s.imageHeight);
        if (canvas.isNull()) {
            result.error = QStringLiteral("額にする絵を読み込めません。");
            return result;
        }
    } else {
        canvas = QImage(s.imageWidth, s.imageHeight, QImage::Format_RGB32);
        if (canvas.isNull()) {
            result.error = QStringLiteral("表示画像のメモリを確保できません。");
            return result;
        }
        // The mat kind is filled with the mat colour and the no-mat kind with white; either is
        // then covered by the frame and picture.
        canvas.fill(kind == FrameKind::Mat ? rgbOf(in.matColor) : qRgb(255, 255, 255));
        if (s.frameWidth > 0) {
            const auto profile = frameProfile(in, s.frameWidth, programFolder, result.error, result.file);
            if (!profile)
                return result;
            drawFrame(canvas, *profile);
        }
    }

    // Without a mat the picture fills what the frame leaves on each side; with a mat it takes the
    // inner size.
    const int pictureWidth = kind == FrameKind::NoMat ? s.imageWidth - 2 * s.frameWidth : s.innerWidth;
    const int pictureHeight = kind == FrameKind::NoMat ? s.imageHeight - 2 * s.frameWidth : s.innerHeight;
    const QImage picture = resized(source, pictureWidth, pictureHeight);
    if (picture.isNull()) {
        result.error = QStringLiteral("額の内側に絵を置く場所がありません。");
        return result;
    }
    paintAt(canvas, picture, s.pictureX, s.pictureY);
    // The bevel is drawn after the picture because its first ring lies on the picture's outer rows
    // and columns.
    if (kind != FrameKind::NoMat)
        drawBevel(canvas, s, in.matBevelColor);
    result.canvas = canvas;
    return result;
}

} // namespace zv::exhibition
