#include "app/picturetools/trapezoid/trapezoidpixels.h"
#include "app/picturetools/trapezoid/trapezoidtransform.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

#include <cmath>

using namespace zv;

namespace {

TrapeParams withCorners(TrapeCorners c)
{
    TrapeParams p;
    p.corners = c;
    return p;
}

// A source whose pixel encodes its own place: red = x, green = picture y, blue = 7.
PixelArray placeCoded(int w, int h)
{
    PixelArray a(w, h);
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x)
            a.at(x, row) = (uint32_t(x & 0xFF) << 16) | (uint32_t((h - 1 - row) & 0xFF) << 8) | 7u;
    return a;
}

uint32_t rgb(int r, int g, int b)
{
    return (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

} // namespace

TEST(TrapezoidTransform, OutputPixelsSampleTheQuadrilateral)
{
    const TrapeParams p = withCorners({100, 50, 300, 50, 50, 250, 350, 250});
    int32_t d = 0, e = 0;
    ASSERT_TRUE(trapeOutputSize(p, d, e));
    EXPECT_EQ(d, 200);
    EXPECT_EQ(e, 200);
    struct Case
    {
        int x, y;
        float xs, ys;
    } cases[] = {{0, 0, 100, 50}, {100, 100, 200, 150}, {0, 100, 75, 150}, {199, 199, 348.2525f, 249}};
    TrapeMapping mapping(p, d, e);
    for (const Case& c : cases) {
        mapping.setColumn(float(c.x) / float(d));
        float xs = 0, ys = 0;
        mapping.map(float(c.y) / float(e), xs, ys);
        EXPECT_NEAR(xs, c.xs, 1e-3) << c.x << "," << c.y;
        EXPECT_NEAR(ys, c.ys, 1e-3) << c.x << "," << c.y;
    }
}

TEST(TrapezoidTransform, EstimateFromSideRatiosThenMaps)
{
    // Bottom edge 1.5 times the top, left and right equally long.
    TrapeParams p = withCorners({100, 50, 300, 50, 50, 250, 350, 250});
    estimateTrapeAspect(p.corners, p.aspectX, p.aspectY);
    EXPECT_FLOAT_EQ(p.aspectX, 1.0f);
    EXPECT_FLOAT_EQ(p.aspectY, 1.0f);
    estimateTrapeStretch(p.corners, p.stretch);
    EXPECT_NEAR(p.stretch.StretchV1, 0.6f, 1e-6);
    EXPECT_NEAR(p.stretch.StretchV2, 0.4f, 1e-6);
    EXPECT_FLOAT_EQ(p.stretch.StretchV3, 0.0f);
    EXPECT_FLOAT_EQ(p.stretch.StretchH2, 0.0f);
    // Moving the bar to 400 recomputes the end-slope ratio from the bar's values.
    VScroll1Changed(p.stretch, 400);
    EXPECT_NEAR(p.stretch.StretchVRatio, 1.4f / 0.6f, 1e-5);
    TrapeMapping mapping(p, 200, 200);
    mapping.setColumn(0.5f);
    float xs = 0, ys = 0;
    mapping.map(0.5f, xs, ys);
    EXPECT_NEAR(xs, 200, 1e-3);
    EXPECT_NEAR(ys, 130, 1e-3);

    // Upside down: the horizontal divisor takes the ratio; too steep a ratio falls back to 1.
    TrapeCorners flipped{50, 50, 350, 50, 100, 250, 300, 250};
    float ax = 1, ay = 1;
    estimateTrapeAspect(flipped, ax, ay);
    EXPECT_NEAR(ax, 1.5f, 1e-5);
    EXPECT_FLOAT_EQ(ay, 1.0f);
    StretchValues s;
    estimateTrapeStretch(flipped, s);
    EXPECT_NEAR(s.StretchV2, -0.4f, 1e-5);
    TrapeCorners steep{0, 0, 1000, 0, 400, 100, 600, 100};
    ax = ay = 1;
    estimateTrapeAspect(steep, ax, ay);
    EXPECT_FLOAT_EQ(ax, 1.0f);
    EXPECT_FLOAT_EQ(ay, 1.0f);
    // A side of length 0 leaves the values alone.
    ax = 1.25f;
    estimateTrapeAspect({10, 10, 10, 10, 10, 10, 10, 10}, ax, ay);
    EXPECT_FLOAT_EQ(ax, 1.25f);
}

TEST(TrapezoidTransform, PincushionMovesTheMiddleOfAnEdge)
{
    TrapeParams p = withCorners({0, 0, 1000, 0, 0, 1000, 1000, 1000});
    p.PinL = p.PinR = 10;
    TrapeMapping mapping(p, 1000, 1000);
    float xs = 0, ys = 0;
    mapping.setColumn(0.0f);
    mapping.map(0.5f, xs, ys);
    EXPECT_NEAR(xs, 10.0f, 1e-3);
    mapping.setColumn(0.999f);
    mapping.map(0.5f, xs, ys);
    EXPECT_NEAR(xs, 989.02f, 1e-2);
    mapping.map(0.0f, xs, ys); // top row: sin 0, nothing moves
    EXPECT_NEAR(xs, 999.0f, 1e-3);
}

TEST(TrapezoidTransform, BrightnessSlopeAndChannelRounding)
{
    EXPECT_NEAR(trapeBrightness(100, 0, 199, 0, 100, 0, 100), 1.495f, 1e-5);
    EXPECT_NEAR(trapeBrightness(100, 0, 0, 0, 100, 0, 100), 0.5f, 1e-6);
    EXPECT_FLOAT_EQ(trapeBrightness(100, 0, 100, 7, 100, 0, 100), 1.0f);
    // The vertical slope is scaled by half the width too.
    EXPECT_NEAR(trapeBrightness(0, 50, 0, 200, 0, 0, 100), 1.5f, 1e-6);
    struct Case
    {
        float value;
        int byte;
    } cases[] = {{254.5f, 254}, {253.5f, 254}, {-0.5f, 0}, {-0.49f, 0}, {255.49f, 255}, {300, 255}, {NAN, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(trapeChannel(c.value), c.byte) << c.value;
}

TEST(TrapezoidTransform, RectangleCopiesAndEdgesAreBackground)
{
    const PixelArray src = placeCoded(40, 30);
    // Inside: an exact copy of the rectangle, rows stored bottom-up.
    const auto inner = MakeTrapeCorrected(src, withCorners({5, 4, 25, 4, 5, 20, 25, 20}));
    ASSERT_TRUE(inner);
    ASSERT_EQ(inner->width, 20);
    ASSERT_EQ(inner->height, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(inner->at(x, 15 - y), rgb(5 + x, 4 + y, 7)) << x << "," << y;

    // On the top row and the last column the sampler has no second cell: background.
    const auto edge = MakeTrapeCorrected(src, withCorners({20, 0, 40, 0, 20, 30, 40, 30}));
    ASSERT_TRUE(edge);
    const int e = edge->height;
    EXPECT_EQ(edge->at(3, e - 1), kTrapeBackground); // output row 0 = picture row 0
    EXPECT_EQ(edge->at(3, e - 2), rgb(23, 1, 7));    // row 1 is sampled
    EXPECT_EQ(edge->at(18, 0), rgb(38, 29, 7));      // the bottom row can be sampled
    EXPECT_EQ(edge->at(19, 0), kTrapeBackground);    // the last column cannot
}

TEST(TrapezoidTransform, FullRangeCentresTheSourceOnALargerCanvas)
{
    const PixelArray src = placeCoded(40, 20);
    const auto out = MakeTrapeCorrectedFull(src, withCorners({10, 5, 30, 5, 10, 15, 30, 15}));
    ASSERT_TRUE(out);
    ASSERT_EQ(out->width, 44);
    ASSERT_EQ(out->height, 22);
    // Output (x, y) shows source (x - 2, y - 1), whatever the corners.
    const auto at = [&](int x, int y) { return out->at(x, 21 - y); };
    EXPECT_EQ(at(0, 0), kTrapeBackground);
    EXPECT_EQ(at(5, 1), kTrapeBackground); // source row 0 is never sampled
    EXPECT_EQ(at(5, 2), rgb(3, 1, 7));
    EXPECT_EQ(at(2, 2), rgb(0, 1, 7));
    EXPECT_EQ(at(22, 16), rgb(20, 15, 7));
    EXPECT_EQ(at(40, 20), rgb(38, 19, 7));
    EXPECT_EQ(at(41, 20), kTrapeBackground); // the last column
    EXPECT_EQ(at(43, 21), kTrapeBackground);
}

// The album's grid picture at its own size, without the JPEG between: the default corners
// give the middle quarter exactly, and the full range frames the whole source with
// background, the source's top row (canvas row 15) and last column (419) included.
TEST(TrapezoidTransform, GridPictureCorrectedAndFullRange)
{
    PixelArray src(400, 300);
    for (int row = 0; row < 300; ++row)
        for (int x = 0; x < 400; ++x)
            src.at(x, row) = rgb(x / 20 * 12, (299 - row) / 20 * 16, ((x / 20 + (299 - row) / 20) % 2) * 200 + 20);
    const auto source = [&](int x, int y) { return src.at(x, 299 - y); };
    const TrapeParams p = withCorners(defaultTrapeCorners(400, 300));

    const auto tr = MakeTrapeCorrected(src, p);
    ASSERT_TRUE(tr);
    ASSERT_EQ(tr->width, 200);
    ASSERT_EQ(tr->height, 150);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(tr->at(x, 149 - y), source(100 + x, 75 + y)) << x << "," << y;

    const auto trf = MakeTrapeCorrectedFull(src, p);
    ASSERT_TRUE(trf);
    ASSERT_EQ(trf->width, 440);
    ASSERT_EQ(trf->height, 330);
    for (int y = 0; y < 330; ++y)
        for (int x = 0; x < 440; ++x) {
            const int sx = x - 20, sy = y - 15;
            const bool sampled = sx >= 0 && sx < 399 && sy >= 1 && sy < 300;
            ASSERT_EQ(trf->at(x, 329 - y), sampled ? source(sx, sy) : kTrapeBackground) << x << "," << y;
        }
    EXPECT_EQ(trf->at(100, 329 - 15), kTrapeBackground);  // row 15: the source's top row
    EXPECT_EQ(trf->at(419, 329 - 100), kTrapeBackground); // column 419: its last column
    EXPECT_EQ(trf->at(418, 329 - 16), source(398, 1));
}

// A camera-sized correction takes a second or more: the window that asked keeps painting
// (its posted and timer events run) and sees its progress rise to the end of the run.
TEST(TrapezoidTransform, ALargeCorrectionLetsTheWindowPaintWhileItRuns)
{
    const PixelArray src(3000, 2000, rgb(10, 20, 30));
    const TrapeParams p = withCorners({300, 200, 2700, 200, 100, 1800, 2900, 1800});
    for (const bool full : {false, true}) {
        QList<int> reported;
        int reportedBeforeTimer = -1;
        QTimer::singleShot(0, [&] { reportedBeforeTimer = int(reported.size()); });
        const TrapeProgress progress = [&](int v) { reported.append(v); };
        const auto out = full ? MakeTrapeCorrectedFull(src, p, progress) : MakeTrapeCorrected(src, p, progress);
        ASSERT_TRUE(out);
        EXPECT_GE(reportedBeforeTimer, 0) << "the window's events waited for the end of the run; full " << full;
        ASSERT_FALSE(reported.isEmpty());
        EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
        EXPECT_EQ(reported.last(), 95);
        QCoreApplication::processEvents();
    }
}

TEST(TrapezoidTransform, RefusedSettingsAllocateNothing)
{
    const PixelArray src = placeCoded(40, 30);
    struct Case
    {
        TrapeCorners c;
        float ax;
        const char* why;
    } cases[] = {
        {{10, 10, 10, 10, 10, 20, 30, 20}, 1, "P2x == P1x"},
        {{10, 10, 30, 10, 10, 10, 30, 20}, 1, "P3y == P1y"},
        {{10, 10, 11, 10, 10, 20, 30, 20}, 1, "d below 2"},
        {{30, 10, 10, 10, 10, 20, 30, 20}, 1, "negative width"},
        {{10, 10, 30, 10, 10, 20, 30, 20}, 0.001f, "over four times the source"},
        {{-2000000000, 0, 2000000000, 0, 0, 2000000000, 1, 1}, 1, "over the cap"},
        {{10, 10, 30, 10, 10, 20, 30, 20}, NAN, "not a number"},
    };
    for (const Case& c : cases) {
        TrapeParams p = withCorners(c.c);
        p.aspectX = c.ax;
        EXPECT_FALSE(trapeRunRefusal(p, 40, 30, false).isEmpty()) << c.why;
        EXPECT_FALSE(MakeTrapeCorrected(src, p)) << c.why;
        EXPECT_FALSE(MakeTrapeCorrectedFull(src, p)) << c.why;
    }
    // Mapped wholly outside is no error: all background.
    const auto outside = MakeTrapeCorrected(src, withCorners({1000, 1000, 1010, 1000, 1000, 1010, 1010, 1010}));
    ASSERT_TRUE(outside);
    for (uint32_t px : outside->pixels)
        ASSERT_EQ(px, kTrapeBackground);
}

TEST(TrapezoidTransform, CornersAtLoad)
{
    const TrapeCorners c = defaultTrapeCorners(4000, 3000);
    EXPECT_EQ(c, (TrapeCorners{1000, 750, 3000, 750, 1000, 2250, 3000, 2250}));
    EXPECT_EQ(pinLimitFor(4000), 200);
    EXPECT_EQ(defaultTrapeCorners(1002, 100).P1X, 250);
    EXPECT_EQ(pinLimitFor(1002), 50);

    TrapeShared kept{{0, 10, 4000, 10, 0, 3000, 4000, 3000}, 1.2f, 1.0f, 5};
    EXPECT_TRUE(keptCornersValid(kept, 4000, 3000, 5)); // on the border is fine
    EXPECT_FALSE(keptCornersValid(kept, 4000, 3000, 6));
    TrapeShared same = kept;
    same.corners.P2X = same.corners.P1X;
    EXPECT_FALSE(keptCornersValid(same, 4000, 3000, 5));
    TrapeShared outside = kept;
    outside.corners.P4Y = 3001;
    EXPECT_FALSE(keptCornersValid(outside, 4000, 3000, 5));
    outside.corners.P4Y = 3000;
    outside.corners.P3X = -1;
    EXPECT_FALSE(keptCornersValid(outside, 4000, 3000, 5));
}

TEST(TrapezoidTransform, StretchBars)
{
    StretchValues s;
    HScroll1Changed(s, 1000);
    EXPECT_FLOAT_EQ(s.StretchH2, 0.9999f);
    EXPECT_NEAR(s.StretchH1, 0.0001f, 1e-7);
    VScroll1Changed(s, 1000);
    EXPECT_FLOAT_EQ(s.StretchV2, 1.0f);
    EXPECT_FLOAT_EQ(s.StretchV1, 0.001f);

    // A cube change keeps the end-slope ratio and reports where the square bar goes.
    StretchValues t;
    HScroll1Changed(t, 400);
    const float ratio = t.StretchHRatio;
    int bar = 0;
    HScroll2Changed(t, 500, bar);
    EXPECT_NEAR(t.StretchH3, 0.1f, 1e-6);
    EXPECT_TRUE(t.StretchHSyncing);
    HScroll1Changed(t, bar);
    EXPECT_FLOAT_EQ(t.StretchHRatio, ratio);
    const float slope0 = t.StretchH1;
    const float slope1 = t.StretchH1 + 2 * t.StretchH2 + 3 * t.StretchH3;
    EXPECT_NEAR(slope1 / slope0, ratio, 0.02);
}

TEST(TrapezoidPreview, RectangleReproducesTheDrawnPicture)
{
    const PixelArray capture = placeCoded(40, 30); // top-down here: green = 29 - row
    PreviewGeometry g{5, 3, 40, 30, 50, 36, 0.5f};
    const TrapeParams p = withCorners({20, 20, 60, 20, 20, 40, 60, 40});
    const PreviewResult r = TransformPreview(capture, p, g);
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(r.CorrX0, 15);
    EXPECT_EQ(r.CorrY0, 13);
    EXPECT_EQ(r.CorrW, 20);
    EXPECT_EQ(r.CorrH, 10);
    for (int j = 0; j < g.ph; ++j)
        for (int i = 0; i < g.pw; ++i) {
            const bool inside = i >= 5 && i < 45 && j >= 3 && j < 33;
            ASSERT_EQ(r.output.at(i, j), inside ? capture.at(i - 5, j - 3) : kTrapeBackground) << i << "," << j;
        }
    // Degenerate corners give a background preview and no frame.
    const PreviewResult none = TransformPreview(capture, withCorners({20, 20, 20, 20, 20, 40, 60, 40}), g);
    EXPECT_FALSE(none.valid);
    EXPECT_EQ(none.output.at(20, 20), kTrapeBackground);
}

TEST(TrapezoidPreview, ProfilesOfAUniformPictureAreFlat)
{
    PixelArray preview(200, 200, rgb(10, 20, 30));
    BrightnessProfiles prof;
    // Measurement rectangle 64 x 32 pixels (multiples of 16) and clipped at the border.
    AddBrightnessProfiles(preview, {0.2f, 0.2f, 0.52f, 0.52f}, 10, 10, 200, 100, prof);
    for (int k = 0; k < kProfileBins; ++k) {
        EXPECT_DOUBLE_EQ(prof.x[k], 60.0 * 32 * 4);
        EXPECT_DOUBLE_EQ(prof.y[k], 60.0 * 64 * 2);
    }
    double lo = 0, hi = 0;
    EXPECT_FALSE(profileRange(prof, 4000, 3000, lo, hi)); // flat: nothing to draw
    for (int j = 0; j < 200; ++j)
        preview.at(60, j) = rgb(200, 200, 200);
    BrightnessProfiles lit;
    AddBrightnessProfiles(preview, {0.2f, 0.2f, 0.52f, 0.52f}, 10, 10, 200, 100, lit);
    ASSERT_TRUE(profileRange(lit, 4000, 3000, lo, hi));
    EXPECT_DOUBLE_EQ(hi, lit.x[2]);
    EXPECT_DOUBLE_EQ(lo, 60.0 * 32 * 4);
    BrightnessProfiles clipped;
    AddBrightnessProfiles(preview, {0.5f, 0.5f, 1.5f, 3.0f}, 10, 10, 200, 100, clipped);
    EXPECT_GT(clipped.x[0], 0.0);
}

TEST(TrapezoidPixels, RowOrders)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(1, 2, 3));
    image.setPixel(0, 1, qRgb(4, 5, 6));
    const PixelArray up = LoadImageToPixels(image);
    EXPECT_EQ(up.at(0, 0), rgb(4, 5, 6)); // the bottom-left pixel
    const PixelArray down = GetDCPixels(image);
    EXPECT_EQ(down.at(0, 0), rgb(1, 2, 3));
    EXPECT_EQ(PixelsToImage(up).pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(PutDCPixels(down).pixel(0, 1), qRgb(4, 5, 6));
}
