/*
 * Computes the keystone correction and its helpers. TrapeRun::plan checks a setting and fixes the
 * output size and offsets; a TrapeMapping then turns output positions, normalised to the corrected
 * rectangle, into source positions through stretch polynomials, pincushion terms and a bilinear
 * patch through the four corners. The order is plan, then mapping() for each job, then setColumn
 * for a column before locate and settle for each of its rows. runCorrection fills a background
 * array band by band of columns on the window's jobs with bilinear samples and a brightness slope.
 * The preview repeats the mapping in preview pixels with nearest-pixel samples; the remaining
 * functions estimate aspect and stretch, keep stretch coefficients in step with the scroll bars
 * and sum brightness profiles.
 */
#include "app/picturetools/trapezoid/trapezoidtransform.h"

#include "app/foundation/paralleljobs.h"

#include "platform/text/rounding.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <new>

namespace zv {

namespace {

// Polynomial with the powers in double and the sum stored as single precision.
float stretch(float c3, float c2, float c1, float t)
{
    // stretch(0) is always 0 and stretch(1) is c1 + c2 + c3, so coefficients summing to 1 keep
    // both edges of the rectangle in place; c1 = 1 with the others 0 returns t unchanged.
    const double d = t;
    return float(double(c3) * d * d * d + double(c2) * d * d + double(c1) * d);
}

float quotient(double numerator, double denominator)
{
    // Divides in double and rounds once to float. A zero denominator is kept out of runs by
    // trapeRunRefusal and out of the preview by previewFrame.
    return float(numerator / denominator);
}

uint32_t scaled(uint32_t pixel, float factor)
{
    // trapeChannel rounds and clamps each product, so a factor of 1.1 on a channel of 240 gives
    // 255 rather than 264. The fourth byte is dropped.
    const auto r = trapeChannel(factor * float((pixel >> 16) & 0xFF));
    const auto g = trapeChannel(factor * float((pixel >> 8) & 0xFF));
    const auto b = trapeChannel(factor * float(pixel & 0xFF));
    return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}

float distance(int32_t ax, int32_t ay, int32_t bx, int32_t by)
{
    const double dx = double(bx) - ax;
    const double dy = double(by) - ay;
    // Differences are taken in double so int32 corners cannot overflow; (0,0) to (3,4) gives 5.
    return float(std::sqrt(dx * dx + dy * dy));
}

// Read on the job threads and set by tests, hence atomic; null means no hook.
std::atomic<void (*)(int)> g_bandHook{nullptr};

// The largest output a run may make (a correction never needs more than a few times the source).
constexpr double kMaxOutputPixels = 100.0e6;

} // namespace

std::optional<int32_t> trapeNearest(double value)
{
    // Empty when roundToInt32 gives no value, which trapeOutputSize treats as no output size.
    return roundToInt32(value);
}

TrapeCorners defaultTrapeCorners(int picWidth, int picHeight)
{
    // Quarter and three-quarter points, rounded half to even: a width of 10 puts the left corners
    // at 2 (2.5 rounds down) and the right ones at 8 (7.5 rounds up).
    const auto at = [](int size, double f) { return int32_t(roundHalfEven(size * f)); };
    TrapeCorners c;
    c.P1X = c.P3X = at(picWidth, 0.25);
    c.P2X = c.P4X = at(picWidth, 0.75);
    c.P1Y = c.P2Y = at(picHeight, 0.25);
    c.P3Y = c.P4Y = at(picHeight, 0.75);
    return c;
}

int32_t pinLimitFor(int picWidth)
{
    // Five per cent of the width, half to even: 1000 gives 50, 30 gives 2.
    return int32_t(roundHalfEven(picWidth * 0.05));
}

bool keptCornersValid(const TrapeShared& kept, int picWidth, int picHeight, int focusPicNo)
{
    // Bounds are inclusive (a corner may sit on the far edge). The order tests read P1 and P2 as
    // the top pair and P3 and P4 as the bottom pair, left before right. The kept corners also
    // count only for the same picture number.
    const TrapeCorners& c = kept.corners;
    for (int32_t x : {c.P1X, c.P2X, c.P3X, c.P4X})
        if (x < 0 || x > picWidth)
            return false;
    for (int32_t y : {c.P1Y, c.P2Y, c.P3Y, c.P4Y})
        if (y < 0 || y > picHeight)
            return false;
    return c.P1X < c.P2X && c.P3X < c.P4X && c.P1Y < c.P3Y && c.P2Y < c.P4Y && kept.TrapeCornerPicNo == focusPicNo;
}

TrapeMapping::TrapeMapping(const TrapeParams& params, int32_t d, int32_t e) : m_p(params), m_d(float(d)), m_e(float(e))
{
    // kL and kT are the slopes of the left and top sides. kCx and kCy measure how far P4 lies from
    // the parallelogram through P1, P2 and P3, and are 0 for one. With a rectangle all four are 0,
    // and map reduces to xs = P1X + aspectX·X and ys = P1Y + aspectY·Y.
    const TrapeCorners& c = params.corners;
    const double w = double(c.P2X) - c.P1X;
    const double h = double(c.P3Y) - c.P1Y;
    m_kL = quotient(double(c.P3X) - c.P1X, h);
    m_kT = quotient(double(c.P2Y) - c.P1Y, w);
    m_kCx = quotient(double(c.P4X) - c.P2X - c.P3X + c.P1X, h * w);
    m_kCy = quotient(double(c.P4Y) - c.P2Y - c.P3Y + c.P1Y, h * w);
    // Pins are scaled by 2/d so that the middle of a side moves by exactly Pin output units (see
    // map).
    m_pL = quotient(2.0 * params.PinL, d);
    m_pR = quotient(2.0 * params.PinR, d);
    m_pT = quotient(2.0 * params.PinT, e);
    m_pB = quotient(2.0 * params.PinB, e);
}

void TrapeMapping::setColumn(float u)
{
    // Caches the stretched u and sin(π·u1) for every row of the column, so map gives stale results
    // unless setColumn came first. The sine is 0 at u1 = 0 and 1 and peaks at 0.5.
    const StretchValues& s = m_p.stretch;
    m_u1 = stretch(s.StretchH3, s.StretchH2, s.StretchH1, u);
    m_sinU1 = float(std::sin(double(kTrapePi * m_u1)));
}

void TrapeMapping::map(float v, float& xs, float& ys) const
{
    const StretchValues& s = m_p.stretch;
    const float v1 = stretch(s.StretchV3, s.StretchV2, s.StretchV1, v);
    // Pincushion: u2 moves toward 0.5 by (0.5 − u1)·k·sin(π·v1), most at mid-height and not at all
    // on the top and bottom edges. With PinL 10 and d 100, pL = 0.2; at u1 = 0 and v1 = 0.5, u2 =
    // 0.1, so X = 10 and the middle of the left edge samples 10 output units inside. u1 below 0.5
    // takes the left pin, otherwise the right; rows work the same way with the column's sine.
    const float kH = m_u1 < 0.5f ? m_pL : m_pR;
    const float u2 = m_u1 + (0.5f - m_u1) * kH * float(std::sin(double(kTrapePi * v1)));
    const float kV = v1 < 0.5f ? m_pT : m_pB;
    const float v2 = v1 + (0.5f - v1) * kV * m_sinU1;
    const float X = m_d * u2;
    const float Y = m_e * v2;
    const float ax = m_p.aspectX;
    const float ay = m_p.aspectY;
    // Bilinear patch: at u2 = v2 = 0 this gives P1. At X = d and Y = e the terms add up to P1X +
    // (P2X − P1X) + (P3X − P1X) + (P4X − P2X − P3X + P1X) = P4X, so the unit corners reach the
    // four corners, up to the rounding of d and e.
    xs = float(m_p.corners.P1X) + ax * X + Y * (ay * m_kL + ax * ay * m_kCx * X);
    ys = float(m_p.corners.P1Y) + ax * m_kT * X + Y * (ay + ax * ay * m_kCy * X);
}

bool trapeOutputSize(const TrapeParams& params, int32_t& d, int32_t& e)
{
    const TrapeCorners& c = params.corners;
    // The rectangle's spans divided by the aspects: a 600-pixel top with aspectX 1.5 gives d =
    // 400.
    const auto dd = trapeNearest((double(c.P2X) - c.P1X) / double(params.aspectX));
    const auto ee = trapeNearest((double(c.P3Y) - c.P1Y) / double(params.aspectY));
    if (!dd || !ee)
        return false;
    d = *dd;
    e = *ee;
    return true;
}

float trapeBrightness(int32_t slopeX, float slopeY, int32_t ox, int32_t oy, int32_t cx, int32_t cy, int32_t half)
{
    // The product is taken in int64 before it becomes a float. With SlopeX 10, a pixel 100 right
    // of the centre and half 200, the factor is 1 + 0.005·1000/200 = 1.025.
    const float sum = float(int64_t(slopeX) * (int64_t(ox) - cx)) + slopeY * float(int64_t(oy) - cy);
    return 1.0f + 0.005f * sum / float(half);
}

uint8_t trapeChannel(float value)
{
    // The negated test also sends NaN to 0. Rounding is half to even, so 2.5 gives 2 and 255.4
    // gives 255.
    if (!(value > -0.5f))
        return 0;
    if (value < 255.5f)
        return uint8_t(roundHalfEven(value));
    return 255;
}

uint32_t SampleBilinear(const PixelArray& source, int x0, int r0, float fx, float fr, float m)
{
    // Rows r0 and r0 + 1 of a bottom-up array. settle keeps x0 ≤ W − 2 and r0 ≤ H − 2, so all four
    // reads stay inside.
    return sampleCell(source.at(x0, r0), source.at(x0 + 1, r0), source.at(x0, r0 + 1), source.at(x0 + 1, r0 + 1), x0,
                      r0, fx, fr, m);
}

uint32_t sampleCell(uint32_t A, uint32_t B, uint32_t C, uint32_t D, int x0, int r0, float fx, float fr, float m)
{
    // A and B lie on row r0, C and D on row r0 + 1. Each channel is mixed along x, then along r,
    // then scaled by m. Channels 100 and 200 at tx 0.25 give 125 on both rows and 125 in the
    // result when m is 1. The top byte stays 0.
    const float tx = fx - float(x0);
    const float tr = fr - float(r0);
    uint32_t result = 0;
    for (int shift : {16, 8, 0}) {
        const auto ch = [shift](uint32_t p) { return float((p >> shift) & 0xFF); };
        const float first = ch(A) + tx * (ch(B) - ch(A));
        const float second = ch(C) + tx * (ch(D) - ch(C));
        result |= uint32_t(trapeChannel(m * (first + tr * (second - first)))) << shift;
    }
    return result;
}

QString trapeRunRefusal(const TrapeParams& params, int W, int H, bool full)
{
    const TrapeCorners& c = params.corners;
    // The reasons are short fixed strings; empty means the run may go. The earlier tests keep the
    // divisors of the mapping and of trapeOutputSize away from 0.
    if (W < 1 || H < 1)
        return QStringLiteral("empty source");
    if (c.P2X == c.P1X || c.P3Y == c.P1Y)
        return QStringLiteral("corners on one line");
    if (!std::isfinite(params.aspectX) || !std::isfinite(params.aspectY) || params.aspectX == 0.0f ||
        params.aspectY == 0.0f)
        return QStringLiteral("aspect divisor");
    int32_t d = 0, e = 0;
    if (!trapeOutputSize(params, d, e) || d < 2 || e < 1)
        return QStringLiteral("output too small");
    // The cap is the smaller of four times the source and kMaxOutputPixels: a 2000 × 1500 source
    // allows 12e6, and its full canvas of 2200 × 1650 = 3.63e6 passes. d·e is checked even with
    // full, since the mapping still spans d by e.
    const double cap = std::min(4.0 * W * H, kMaxOutputPixels);
    const double out = full ? double(roundHalfEven(1.1 * W)) * roundHalfEven(1.1 * H) : double(d) * e;
    if (double(d) * e > cap || out > cap)
        return QStringLiteral("output too large");
    return {};
}

std::optional<TrapeRun> TrapeRun::plan(const TrapeParams& params, int W, int H, bool full)
{
    // The reason is dropped; callers get only nullopt.
    if (!trapeRunRefusal(params, W, H, full).isEmpty())
        return std::nullopt;
    TrapeRun r;
    r.params = params;
    r.W = W;
    r.H = H;
    trapeOutputSize(params, r.d, r.e);
    // Without full, the output is the corrected rectangle itself. With full, the canvas is 1.1
    // times the source, and the rectangle's origin is P1 shifted by half the margin: a 1000-wide
    // source gives outW 1100 and ox0 = 50 + P1X.
    r.outW = r.d;
    r.outH = r.e;
    if (full) {
        r.outW = int32_t(roundHalfEven(1.1 * W));
        r.outH = int32_t(roundHalfEven(1.1 * H));
        r.ox0 = int32_t(roundHalfEven((double(r.outW) - W) / 2 + params.corners.P1X));
        r.oy0 = int32_t(roundHalfEven((double(r.outH) - H) / 2 + params.corners.P1Y));
    }
    // cx and cy are the rectangle's centre and half its output width; brightness is measured from
    // them.
    r.cx = int32_t(roundHalfEven(double(r.d) / 2 + r.ox0));
    r.cy = int32_t(roundHalfEven(double(r.e) / 2 + r.oy0));
    r.half = int32_t(roundHalfEven(double(r.d) / 2));
    return r;
}

TrapeMapping TrapeRun::mapping() const
{
    return TrapeMapping(params, d, e);
}

void TrapeRun::setColumn(TrapeMapping& mapping, int32_t x) const
{
    // u runs from 0 at the rectangle's left edge to 1 at its right. On the full canvas it leaves
    // that range and the polynomials extrapolate.
    mapping.setColumn(float(x - ox0) / float(d));
}

bool TrapeRun::locate(const TrapeMapping& mapping, int32_t y, Cell& c) const
{
    mapping.map(float(y - oy0) / float(e), c.xs, c.ys);
    // ys is a top-down source row; fr turns it into a bottom-up one. The bounds require the cell's
    // second column and row to exist as well.
    c.fr = float(H - 1) - c.ys;
    // Row 0 and the last column are never a cell's first corner; NaN fails both tests.
    return c.xs >= 0.0f && c.xs < float(W - 1) && c.fr >= 0.0f && c.fr < float(H - 1);
}

void TrapeRun::settle(int32_t x, int32_t y, Cell& c) const
{
    // The min keeps the 2 × 2 cell inside the array. m depends only on the output position, so
    // settling a stored xs and fr gives the same cell as settling right after locate.
    c.x0 = std::min(int(std::floor(c.xs)), W - 2);
    c.r0 = std::min(int(std::floor(c.fr)), H - 2);
    c.m = trapeBrightness(params.SlopeX, params.SlopeY, x, y, cx, cy, half);
}

void trapeBandHook(int band)
{
    if (const auto hook = g_bandHook.load())
        hook(band);
}

namespace {

std::optional<PixelArray> runCorrection(const PixelArray& source, const TrapeParams& params, bool full,
                                        const TrapeProgress& progress, QString* failure)
{
    // A refused setting returns without touching *failure.
    const std::optional<TrapeRun> run = TrapeRun::plan(params, source.width, source.height, full);
    if (!run)
        return std::nullopt;
    const int32_t outW = run->outW, outH = run->outH;
    // A huge picture's output takes a good part of a second to fill: beside the window too.
    std::optional<PixelArray> made;
    // An empty `made` after the job counts as a lack of memory, unless windowJobsEnding() reports
    // the program's end.
    runWindowJobs(1, [&](int) {
        made.emplace(outW, outH, kTrapeBackground);
        return true;
    });
    if (!made) {
        if (failure && !windowJobsEnding())
            *failure = QStringLiteral("メモリが不足しています。");
        return std::nullopt;
    }
    PixelArray& out = *made;
    // Each output column depends on its own position only: bands of columns run on all
    // cores while the window that asked keeps painting.
    constexpr int32_t kBand = 32;
    // Rounded up: outW 100 makes 4 bands, the last covering columns 96 to 99.
    const int bands = int((outW + kBand - 1) / kBand);
    // Why a band could not be computed (the first one told), for the user.
    std::mutex failureMutex;
    QString bandFailure;
    const auto noteFailure = [&](const QString& why) {
        const std::lock_guard<std::mutex> lock(failureMutex);
        if (bandFailure.isEmpty())
            bandFailure = why;
    };
    const auto computeBand = [&](int b) {
        trapeBandHook(b);
        TrapeMapping mapping = run->mapping();
        for (int32_t x = b * kBand; x < std::min(outW, (b + 1) * kBand); ++x) {
            run->setColumn(mapping, x);
            // Rows whose point falls outside the source keep the background. Output row y is
            // top-down and is stored at outH − 1 − y, since the array is bottom-up.
            for (int32_t y = 0; y < outH; ++y) {
                TrapeRun::Cell cell;
                if (!run->locate(mapping, y, cell))
                    continue;
                run->settle(x, y, cell);
                out.at(x, outH - 1 - y) = SampleBilinear(source, cell.x0, cell.r0, cell.xs, cell.fr, cell.m);
            }
        }
    };
    const auto band = [&](int b) {
        try {
            computeBand(b);
            return true;
        } catch (const std::bad_alloc&) {
            noteFailure(QStringLiteral("メモリが不足しています。"));
        } catch (...) {
            noteFailure(QStringLiteral("補正画像の計算を最後まで行えませんでした。"));
        }
        return false;
    };
    ParallelJobsOptions options;
    if (progress)
        options.onDone = [&](int done) { progress(10 + int(85.0 * done / bands)); };
    // A band that failed (or was never started after it) leaves background in its columns:
    // such a picture is no correction and is not handed out. A run stopped by the program's
    // end says nothing.
    const QList<bool> done = runWindowJobs(bands, band, options);
    if (done.contains(false)) {
        if (failure && !windowJobsEnding())
            *failure =
                bandFailure.isEmpty() ? QStringLiteral("補正画像の計算を最後まで行えませんでした。") : bandFailure;
        return std::nullopt;
    }
    return made;
}

} // namespace

std::optional<PixelArray> MakeTrapeCorrected(const PixelArray& source, const TrapeParams& params,
                                             const TrapeProgress& progress, QString* failure)
{
    return runCorrection(source, params, false, progress, failure);
}

std::optional<PixelArray> MakeTrapeCorrectedFull(const PixelArray& source, const TrapeParams& params,
                                                 const TrapeProgress& progress, QString* failure)
{
    return runCorrection(source, params, true, progress, failure);
}

void setTrapeBandHookForTests(void (*hook)(int band))
{
    g_bandHook = hook;
}

void trapeSideRatios(const TrapeCorners& c, float& rH, float& rV)
{
    // rH is right over left and rV bottom over top. A side of length 0 gives infinity or NaN,
    // which both callers test for.
    const float left = distance(c.P1X, c.P1Y, c.P3X, c.P3Y);
    const float right = distance(c.P2X, c.P2Y, c.P4X, c.P4Y);
    const float top = distance(c.P1X, c.P1Y, c.P2X, c.P2Y);
    const float bottom = distance(c.P3X, c.P3Y, c.P4X, c.P4Y);
    rH = right / left;
    rV = bottom / top;
}

void estimateTrapeAspect(const TrapeCorners& c, float& aspectX, float& aspectY)
{
    float rH = 0, rV = 0;
    trapeSideRatios(c, rH, rV);
    if (!std::isfinite(rH) || !std::isfinite(rV) || rH <= 0 || rV <= 0)
        return; // a side of length 0: nothing to estimate from
    // Only a side ratio below 1 sets the aspect: rH 0.8 and rV 0.5 give aspectX 1.6 and aspectY 1,
    // and swapping them gives aspectY 1.6. Otherwise the aspects are left as passed in.
    if (rH < 1.0f || rV < 1.0f) {
        if (rH >= rV) {
            aspectX = rH / rV;
            aspectY = 1.0f;
        } else {
            aspectX = 1.0f;
            aspectY = rV / rH;
        }
    }
    // Any aspect outside 1 to 2.5 resets both to 1: rH 0.9 with rV 0.3 would give 3.
    if (aspectX < 1.0f || aspectX > 2.5f || aspectY < 1.0f || aspectY > 2.5f)
        aspectX = aspectY = 1.0f;
}

void estimateTrapeStretch(const TrapeCorners& c, StretchValues& s)
{
    float rH = 0, rV = 0;
    trapeSideRatios(c, rH, rV);
    if (!std::isfinite(rH) || !std::isfinite(rV) || rH <= 0 || rV <= 0)
        return;
    // A quadratic with c1 + c2 = 1, so both ends stay fixed. Ratio 1 gives the identity (c2 = 0,
    // c1 = 1); ratio 2 gives c2 ≈ 0.667 and c1 ≈ 0.333.
    s.StretchHRatio = rH;
    s.StretchVRatio = rV;
    s.StretchH3 = s.StretchV3 = 0.0f;
    s.StretchH2 = 2.0f * (rH - 1.0f) / (rH + 1.0f);
    s.StretchV2 = 2.0f * (rV - 1.0f) / (rV + 1.0f);
    s.StretchH1 = 1.0f - s.StretchH2;
    s.StretchV1 = 1.0f - s.StretchV2;
}

bool previewFrame(const TrapeParams& params, const PreviewGeometry& g, int& corrX0, int& corrY0, int& corrW, int& corrH)
{
    const TrapeCorners& c = params.corners;
    const float ps = g.PreviewScale;
    // The corrected rectangle in preview pixels. With scale 0.5, ox 10 and P1X 200, x0 is 110; a
    // span of 600 with aspectX 1.5 gives a width of 200. Any value beyond int16 fails the frame.
    const auto x0 = roundToInt16(float(g.ox) + ps * float(c.P1X));
    const auto y0 = roundToInt16(float(g.oy) + ps * float(c.P1Y));
    const auto w = roundToInt16(ps * float(double(c.P2X) - c.P1X) / params.aspectX);
    const auto h = roundToInt16(ps * float(double(c.P3Y) - c.P1Y) / params.aspectY);
    if (!x0 || !y0 || !w || !h)
        return false;
    corrX0 = *x0;
    corrY0 = *y0;
    corrW = *w;
    corrH = *h;
    // The frame is valid only with two nonzero corner spans, at least one pixel each way and a
    // positive scale.
    return c.P2X != c.P1X && c.P3Y != c.P1Y && corrW >= 1 && corrH >= 1 && ps > 0.0f;
}

uint32_t SamplePreviewPixel(uint32_t pixel, const TrapeParams& params, int i, int j, int corrX0, int corrY0, int corrW,
                            int corrH)
{
    // 0.01/corrW equals trapeBrightness's 0.005/half with half = corrW/2. With corrW 200, SlopeX
    // 10 and i − cx = 50, the factor is 1 + 0.01·500/200 = 1.025.
    const int cx = int(roundHalfEven(corrW / 2.0 + corrX0));
    const int cy = int(roundHalfEven(corrH / 2.0 + corrY0));
    const float t =
        1.0f + 0.01f * (params.SlopeY * float(j - cy) + float(int64_t(params.SlopeX) * (i - cx))) / float(corrW);
    return scaled(pixel, t);
}

PreviewResult TransformPreview(const PixelArray& capture, const TrapeParams& params, const PreviewGeometry& g)
{
    PreviewResult r;
    // Negative preview sizes become 0. An invalid frame returns all background with valid false.
    r.output = PixelArray(std::max(0, g.pw), std::max(0, g.ph), kTrapeBackground);
    r.valid = previewFrame(params, g, r.CorrX0, r.CorrY0, r.CorrW, r.CorrH);
    if (!r.valid)
        return r;
    const TrapeCorners& c = params.corners;
    const float ps = g.PreviewScale;
    const float ax = params.aspectX;
    const float ay = params.aspectY;
    const double w = double(c.P2X) - c.P1X;
    const double h = double(c.P3Y) - c.P1Y;
    const float kL = quotient(double(c.P3X) - c.P1X, h);
    const float kT = quotient(double(c.P2Y) - c.P1Y, w);
    // dX·dY carry the scale squared while the other terms carry it once, so one ps is taken out of
    // the cross terms.
    const float kCx = quotient(double(c.P4X) - c.P2X - c.P3X + c.P1X, h * w) / ps;
    const float kCy = quotient(double(c.P4Y) - c.P2Y - c.P3Y + c.P1Y, h * w) / ps;
    const float X0 = float(g.ox) + ps * float(c.P1X);
    const float Y0 = float(g.oy) + ps * float(c.P1Y);
    const float cw = float(r.CorrW);
    const float ch = float(r.CorrH);
    // Since cw is about ps·d, 2·ps·Pin/cw matches the run's 2·Pin/d.
    const float pL = 2.0f * ps * float(params.PinL) / cw;
    const float pR = 2.0f * ps * float(params.PinR) / cw;
    const float pT = 2.0f * ps * float(params.PinT) / ch;
    const float pB = 2.0f * ps * float(params.PinB) / ch;
    const StretchValues& s = params.stretch;
    // xs and ys index capture directly: the scaled corner without the g.ox and g.oy offsets. dw
    // and dh keep the reads inside both the captured area and the array.
    const float sx = ps * float(c.P1X);
    const float sy = ps * float(c.P1Y);
    const int dw = std::min(g.dw, capture.width);
    const int dh = std::min(g.dh, capture.height);
    for (int i = 0; i < g.pw; ++i) {
        // u, its stretch, its sine and the pin side depend only on the column, so they are
        // computed once for each column, as setColumn does for runs.
        const float u = (float(i) - X0) / cw;
        const float u1 = stretch(s.StretchH3, s.StretchH2, s.StretchH1, u);
        const float sinU1 = float(std::sin(double(kTrapePi * u1)));
        const float kH = u1 < 0.5f ? pL : pR;
        for (int j = 0; j < g.ph; ++j) {
            const float v = (float(j) - Y0) / ch;
            const float v1 = stretch(s.StretchV3, s.StretchV2, s.StretchV1, v);
            const float u2 = u1 + float(std::sin(double(kTrapePi * v1))) * (0.5f - u1) * kH;
            const float v2 = v1 + sinU1 * (0.5f - v1) * (v1 < 0.5f ? pT : pB);
            const float dX = cw * u2;
            const float dY = ch * v2;
            const float xs = sx + ax * dX + ay * kL * dY + ax * ay * kCx * dX * dY;
            const float ys = sy + ax * kT * dX + ay * dY + ax * ay * kCy * dX * dY;
            // Nearest-pixel sampling. A position that cannot be rounded or falls off the capture
            // leaves the background.
            const auto xi = roundToInt32(xs);
            const auto yi = roundToInt32(ys);
            if (xi && yi && *xi >= 0 && *xi < dw && *yi >= 0 && *yi < dh)
                r.output.at(i, j) =
                    SamplePreviewPixel(capture.at(*xi, *yi), params, i, j, r.CorrX0, r.CorrY0, r.CorrW, r.CorrH);
        }
    }
    return r;
}

namespace {

void squareChanged(float& c1, float& c2, float c3, float& ratio, bool syncing, int value, bool horizontal)
{
    // The bar value over 1000 is the square term. Horizontally it is capped at 0.9999, with c1 = 1
    // − c2 − c3. Vertically c1 is instead floored at 0.001.
    c2 = float(value) / 1000.0f;
    if (horizontal) {
        if (c2 > 0.9999f)
            c2 = 0.9999f;
        c1 = 1.0f - c2 - c3;
    } else {
        c1 = 1.0f - c2 - c3;
        if (c1 < 0.001f)
            c1 = 0.001f;
    }
    if (!syncing) {
        // The ratio is the slope at t = 1 over the slope at 0, (c1 + 2c2 + 3c3)/c1: c2 = 0.5 and
        // c3 = 0 give c1 = 0.5 and a ratio of 3. While syncing is set, the ratio is left
        // unchanged.
        const float r = (2.0f * c2 + c1 + 3.0f * c3) / c1;
        if (std::isfinite(r)) // a linear term of 0 leaves the last usable ratio
            ratio = r;
    }
}

void cubeChanged(float& c1, float& c2, float& c3, float ratio, bool& syncing, int value, int& squareBar)
{
    // A bar value of 1000 gives a cube term of 0.2.
    c3 = float(value) / 1000.0f * 0.2f;
    // Solves the ratio formula for c2 with c1 = 1 − c2 − c3, so the slope ratio is kept: ratio 3
    // and c3 0.1 give c2 0.375 and c1 0.525, and (0.525 + 0.75 + 0.3)/0.525 = 3.
    float c2n = (ratio - 1.0f - (ratio + 2.0f) * c3) / (ratio + 1.0f);
    if (std::isfinite(c2n))
        c2 = std::clamp(c2n, -1.0f, 1.0f);
    c1 = 1.0f - c2 - c3;
    // Setting syncing keeps any later squareChanged from changing the ratio. squareBar is c2 as a
    // bar value: 0.375 gives 375.
    syncing = true;
    squareBar = int(roundHalfEven(1000.0 * c2));
}

} // namespace

void HScroll1Changed(StretchValues& s, int value)
{
    // The horizontal pair takes the branch that caps the square term, and the vertical pair the
    // one that floors the linear term.
    squareChanged(s.StretchH1, s.StretchH2, s.StretchH3, s.StretchHRatio, s.StretchHSyncing, value, true);
}

void HScroll2Changed(StretchValues& s, int value, int& squareBar)
{
    cubeChanged(s.StretchH1, s.StretchH2, s.StretchH3, s.StretchHRatio, s.StretchHSyncing, value, squareBar);
}

void VScroll1Changed(StretchValues& s, int value)
{
    squareChanged(s.StretchV1, s.StretchV2, s.StretchV3, s.StretchVRatio, s.StretchVSyncing, value, false);
}

void VScroll2Changed(StretchValues& s, int value, int& squareBar)
{
    cubeChanged(s.StretchV1, s.StretchV2, s.StretchV3, s.StretchVRatio, s.StretchVSyncing, value, squareBar);
}

void AddBrightnessProfiles(const PixelArray& preview, const GuideRect& guide, int corrX0, int corrY0, int corrW,
                           int corrH, BrightnessProfiles& profiles)
{
    const auto place = [](double v) { return roundToInt32(v).value_or(0); };
    // Guide fractions of the corrected rectangle become preview pixel bounds [a, b) and [c, d). An
    // empty or inverted span adds nothing.
    const int a = place(corrW * double(guide.L) + corrX0);
    const int b = place(corrW * double(guide.R) + corrX0);
    const int c = place(corrH * double(guide.T) + corrY0);
    const int d = place(corrH * double(guide.B) + corrY0);
    if (b <= a || d <= c)
        return;
    // Each pixel's R + G + B is added to the bin of its column and to the bin of its row; with gx
    // 12.5, column a + 30 goes to bin 2. Pixels off the preview are skipped, and the profiles are
    // only added to, never cleared here.
    const float gx = float(b - a) / float(kProfileBins);
    const float gy = float(d - c) / float(kProfileBins);
    for (int i = std::max(a, 0); i < std::min(b, preview.width); ++i) {
        const int bx = std::clamp(int(std::floor(float(i - a) / gx)), 0, kProfileBins - 1);
        for (int j = std::max(c, 0); j < std::min(d, preview.height); ++j) {
            const uint32_t p = preview.at(i, j);
            const double sum = double((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
            profiles.x[bx] += sum;
            profiles.y[std::clamp(int(std::floor(float(j - c) / gy)), 0, kProfileBins - 1)] += sum;
        }
    }
}

bool profileRange(const BrightnessProfiles& profiles, int picWidth, int picHeight, double& lowest, double& highest)
{
    highest = 0;
    // lowest starts at the picture's largest possible channel total split over the bins, 765 being
    // three channels of 255; an empty bin brings it to 0. The result is true when the bins across
    // both profiles differ by at least 1.
    lowest = double(picWidth) * 765.0 * double(picHeight) / kProfileBins;
    for (const double* bins : {profiles.x, profiles.y})
        for (int k = 0; k < kProfileBins; ++k) {
            highest = std::max(highest, bins[k]);
            lowest = std::min(lowest, bins[k]);
        }
    return highest - lowest >= 1.0;
}

} // namespace zv
