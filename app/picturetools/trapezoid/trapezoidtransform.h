#pragma once
// The keystone correction's own pixel arithmetic, free of widgets: the mapping of an
// output pixel through stretch, pincushion and the bilinear quadrilateral into the source,
// the full-size runs (the corrected rectangle, or a canvas 1.1 times the source) with
// bilinear sampling and a brightness slope, the screen preview with nearest-pixel
// sampling, the automatic first estimate from the corners' side lengths, the stretch
// bars' coefficients and the brightness profiles. Named quantities are single precision
// as the correction has always computed them; a run refuses, before allocating, any
// setting that would divide by zero or make an outsized picture.

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace zv {

// 32-bit pixels red * 65536 + green * 256 + blue (bytes blue, green, red, 0 in memory).
struct PixelArray
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    PixelArray() = default;
    PixelArray(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
    uint32_t& at(int x, int row) { return pixels[size_t(row) * size_t(width) + size_t(x)]; }
    uint32_t at(int x, int row) const { return pixels[size_t(row) * size_t(width) + size_t(x)]; }
};

// Red 236, green 233, blue 216: where the source does not reach.
inline constexpr uint32_t kTrapeBackground = 0xECE9D8u;
inline constexpr float kTrapePi = 3.1415927f;

// The four corners in full-size picture pixels (y downwards), kept for the program's run.
struct TrapeCorners
{
    int32_t P1X = 0, P1Y = 0, P2X = 0, P2Y = 0, P3X = 0, P3Y = 0, P4X = 0, P4Y = 0;
    bool operator==(const TrapeCorners&) const = default;
};

// The corners and aspect divisors that survive closing the window.
struct TrapeShared
{
    TrapeCorners corners;
    float TrapeAspectX = 1.0f;
    float TrapeAspectY = 1.0f;
    int TrapeCornerPicNo = -1;
};

struct StretchValues
{
    float StretchH1 = 1.0f, StretchH2 = 0.0f, StretchH3 = 0.0f, StretchHRatio = 1.0f;
    float StretchV1 = 1.0f, StretchV2 = 0.0f, StretchV3 = 0.0f, StretchVRatio = 1.0f;
    bool StretchHSyncing = false;
    bool StretchVSyncing = false;
};

struct TrapeParams
{
    TrapeCorners corners;
    float aspectX = 1.0f;
    float aspectY = 1.0f;
    StretchValues stretch;
    int32_t PinL = 0, PinR = 0, PinT = 0, PinB = 0;
    int32_t SlopeX = 0;
    float SlopeY = 0.0f;
};

// nearest() as the correction uses it: halves to even; nothing for a value that is not
// finite or does not fit 32 bits.
std::optional<int32_t> trapeNearest(double value);

// The default corners (a quarter in from each side) and the pincushion limit.
TrapeCorners defaultTrapeCorners(int picWidth, int picHeight);
int32_t pinLimitFor(int picWidth);
// Whether kept corners may be reused for the picture: inside it, in order, same picture.
bool keptCornersValid(const TrapeShared& kept, int picWidth, int picHeight, int focusPicNo);

// The mapping of output pixels into the source, with the coefficients formed once.
class TrapeMapping
{
public:
    // d, e: size of the corrected rectangle that u and v are normalised by.
    TrapeMapping(const TrapeParams& params, int32_t d, int32_t e);
    // Column terms: u normalised, before stretch.
    void setColumn(float u);
    // The source position (x, y downward) of the output row with normalised v.
    void map(float v, float& xs, float& ys) const;

private:
    TrapeParams m_p;
    float m_d, m_e;
    float m_kL, m_kT, m_kCx, m_kCy;
    float m_pL, m_pR, m_pT, m_pB;
    float m_u1 = 0;
    float m_sinU1 = 0;
};

// The output size of the corrected rectangle (d, e); nothing when it is not a number.
bool trapeOutputSize(const TrapeParams& params, int32_t& d, int32_t& e);

// Brightness factor of the full-size sampler at output pixel (ox, oy).
float trapeBrightness(int32_t slopeX, float slopeY, int32_t ox, int32_t oy, int32_t cx, int32_t cy, int32_t half);
// A channel value as a byte: 0 at or below -0.5, 255 from 255.5, else nearest.
uint8_t trapeChannel(float value);

// One output pixel from a bottom-up source (see the correction's sampler).
uint32_t SampleBilinear(const PixelArray& source, int x0, int r0, float fx, float fr, float m);
// The same from the cell's four pixels: A, B on bottom-up row r0 (columns x0, x0 + 1), C, D on
// row r0 + 1.
uint32_t sampleCell(uint32_t A, uint32_t B, uint32_t C, uint32_t D, int x0, int r0, float fx, float fr, float m);

// The geometry of a full-size run on a W x H source, and where each output pixel (x, y; y
// downward) comes from: the one arithmetic of every road that makes the full-size picture.
struct TrapeRun
{
    TrapeParams params;
    int32_t W = 0, H = 0, d = 0, e = 0, outW = 0, outH = 0, ox0 = 0, oy0 = 0, cx = 0, cy = 0, half = 1;

    // Nothing when the setting is refused (trapeRunRefusal).
    static std::optional<TrapeRun> plan(const TrapeParams& params, int W, int H, bool full);

    // The source cell of an output pixel: the point (xs, and fr counted from the bottom row),
    // the cell's first corner (x0, bottom-up row r0) and the brightness factor.
    struct Cell
    {
        float xs = 0, ys = 0, fr = 0, m = 1;
        int x0 = 0, r0 = 0;
    };
    TrapeMapping mapping() const;
    void setColumn(TrapeMapping& mapping, int32_t x) const;
    // The point of output row y (xs, ys, fr), the mapping's column set; false where the source
    // does not reach (the background).
    bool locate(const TrapeMapping& mapping, int32_t y, Cell& c) const;
    // The cell's first corner and brightness factor of a located output pixel (x, y).
    void settle(int32_t x, int32_t y, Cell& c) const;
};

// Full-size runs over a bottom-up source; the result is bottom-up. Nothing when the
// setting is refused (see trapeRunRefusal), or when a part of the picture could not be
// computed (then *failure, when given, says why in the user's words). progress gets 10 to 95
// once per column.
using TrapeProgress = std::function<void(int)>;
std::optional<PixelArray> MakeTrapeCorrected(const PixelArray& source, const TrapeParams& params,
                                             const TrapeProgress& progress = {}, QString* failure = nullptr);
std::optional<PixelArray> MakeTrapeCorrectedFull(const PixelArray& source, const TrapeParams& params,
                                                 const TrapeProgress& progress = {}, QString* failure = nullptr);
// For tests: called at the start of each band of columns a run computes, on the band's
// thread; what it throws fails the band as a lack of memory would (nullptr: none).
void setTrapeBandHookForTests(void (*hook)(int band));
// Calls that hook (when set) for a band of a run.
void trapeBandHook(int band);

// Empty when a run may start on a W x H source; else why it may not (for logs and tests).
QString trapeRunRefusal(const TrapeParams& params, int W, int H, bool full);

// ---- the screen preview ----

struct PreviewGeometry
{
    int ox = 0, oy = 0, dw = 0, dh = 0, pw = 0, ph = 0;
    float PreviewScale = 1.0f;
};

struct PreviewResult
{
    PixelArray output; // top-down, pw x ph
    int CorrX0 = 0, CorrY0 = 0, CorrW = 0, CorrH = 0;
    bool valid = false; // false: the corners give no corrected picture; all background
};

// The side ratios rH (right / left) and rV (bottom / top) of the quadrilateral.
void trapeSideRatios(const TrapeCorners& c, float& rH, float& rV);
// The automatic first estimate of the aspect divisors (kept when both ratios are >= 1).
void estimateTrapeAspect(const TrapeCorners& c, float& aspectX, float& aspectY);
// The automatic estimate of the stretch from the side ratios (cube terms 0).
void estimateTrapeStretch(const TrapeCorners& c, StretchValues& s);

// The corrected rectangle's place in the preview; false when it has none.
bool previewFrame(const TrapeParams& params, const PreviewGeometry& g, int& corrX0, int& corrY0, int& corrW,
                  int& corrH);
// The preview of a top-down capture (dw x dh) of the drawn picture.
PreviewResult TransformPreview(const PixelArray& capture, const TrapeParams& params, const PreviewGeometry& g);
// A preview pixel with the brightness slope for the preview place (i, j).
uint32_t SamplePreviewPixel(uint32_t pixel, const TrapeParams& params, int i, int j, int corrX0, int corrY0, int corrW,
                            int corrH);

// ---- the stretch bars (range -1000 to 1000) ----
// Each returns the new values; a square bar that must follow a cube change is reported
// through squareBar (the bar's new position), whose own change runs afterwards.
void HScroll1Changed(StretchValues& s, int value);
void HScroll2Changed(StretchValues& s, int value, int& squareBar);
void VScroll1Changed(StretchValues& s, int value);
void VScroll2Changed(StretchValues& s, int value, int& squareBar);

// ---- the brightness profiles ----
inline constexpr int kProfileBins = 16;
struct BrightnessProfiles
{
    double x[kProfileBins] = {};
    double y[kProfileBins] = {};
};
struct GuideRect
{
    float L = 0.2f, T = 0.2f, R = 0.8f, B = 0.8f;
};
// Adds the sums of the measurement rectangle of a top-down preview (clipped to it).
void AddBrightnessProfiles(const PixelArray& preview, const GuideRect& guide, int corrX0, int corrY0, int corrW,
                           int corrH, BrightnessProfiles& profiles);
// The highest and lowest bin over both profiles; false when nothing is to be drawn.
bool profileRange(const BrightnessProfiles& profiles, int picWidth, int picHeight, double& lowest, double& highest);

} // namespace zv
