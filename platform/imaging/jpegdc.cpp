#include "platform/imaging/jpegdc.h"

#include "platform/imaging/jpegscans.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace zv::jpeg {

namespace {

// libjpeg's range limit after an inverse DCT: the value centred on 128 and clamped, its index
// taken modulo 1024 first (a value wildly out of range wraps, as in libjpeg's table).
uint8_t rangeLimit(int value)
{
    const int i = value & 1023;
    if (i < 128)
        return uint8_t(i + 128);
    if (i < 512)
        return 255;
    if (i < 896)
        return 0;
    return uint8_t(i - 896);
}

// libjpeg multiplies a coefficient by its quantisation value held in a short.
int dequantize(int coefficient, uint16_t quant)
{
    return coefficient * int(int16_t(quant));
}

// The side of the inverse DCT libjpeg uses for a component at an eighth: 1, and doubled while
// the component's sampling leaves room for it in both directions (jdmaster.c), so that chroma
// at half the resolution gets 2 x 2 samples a block rather than being enlarged.
int reducedSide(const ScanFrame& frame, const ScanComponent& c)
{
    int side = 1;
    while (side < 8 && frame.maxH % (c.h * side * 2) == 0 && frame.maxV % (c.v * side * 2) == 0)
        side *= 2;
    return side;
}

// The AC coefficients libjpeg's 2 x 2 inverse DCT reads: rows and columns 1, 3, 5 and 7 of the
// block with row and column 0 (the even frequencies above 0 cancel at two samples).
uint64_t twoByTwoCoefficients()
{
    uint64_t bits = 0;
    auto odd = [](int i) { return i == 0 || (i & 1) == 1; };
    for (int k = 1; k < 64; ++k)
        if (odd(kNaturalOrder[size_t(k)] / 8) && odd(kNaturalOrder[size_t(k)] % 8))
            bits |= uint64_t(1) << k;
    return bits;
}

// libjpeg's 2 x 2 inverse DCT (jpeg_idct_2x2 of its reduced-size IDCTs, integer arithmetic
// with 13 fraction bits and 2 bits kept between the passes), from dequantized coefficients in
// natural order; out is the two rows of two samples.
void inverseDct2x2(const int* in, uint8_t out[2][2])
{
    constexpr int kConstBits = 13;
    constexpr int kPass1Bits = 2;
    auto fix = [](double v) { return int64_t(v * (1 << kConstBits) + 0.5); };
    auto descale = [](int64_t v, int n) { return int64_t((v + (int64_t(1) << (n - 1))) >> n); };
    auto odd = [&fix](int64_t c1, int64_t c3, int64_t c5, int64_t c7) {
        return c7 * -fix(0.720959822) + c5 * fix(0.850430095) + c3 * -fix(1.272758580) + c1 * fix(3.624509785);
    };
    // Pass 1: the columns 0, 1, 3, 5, 7 into two rows.
    int work[2][8] = {};
    for (const int col : {0, 1, 3, 5, 7}) {
        const int* c = in + col;
        if (c[8] == 0 && c[24] == 0 && c[40] == 0 && c[56] == 0) {
            work[0][col] = work[1][col] = c[0] * (1 << kPass1Bits);
            continue;
        }
        const int64_t even = int64_t(c[0]) * (int64_t(1) << (kConstBits + 2));
        const int64_t sum = odd(c[8], c[24], c[40], c[56]);
        work[0][col] = int(descale(even + sum, kConstBits - kPass1Bits + 2));
        work[1][col] = int(descale(even - sum, kConstBits - kPass1Bits + 2));
    }
    // Pass 2: each row into two samples.
    for (int row = 0; row < 2; ++row) {
        const int* w = work[row];
        if (w[1] == 0 && w[3] == 0 && w[5] == 0 && w[7] == 0) {
            out[row][0] = out[row][1] = rangeLimit(int(descale(w[0], kPass1Bits + 3)));
            continue;
        }
        const int64_t even = int64_t(w[0]) * (int64_t(1) << (kConstBits + 2));
        const int64_t sum = odd(w[1], w[3], w[5], w[7]);
        out[row][0] = rangeLimit(int(descale(even + sum, kConstBits + kPass1Bits + 3 + 2)));
        out[row][1] = rangeLimit(int(descale(even - sum, kConstBits + kPass1Bits + 3 + 2)));
    }
}

// One component's samples under each output pixel, row by row, as libjpeg makes them at an
// eighth: each block's inverse DCT at the reduced side, then repeated over the output pixels
// its sampling covers (libjpeg does no smoothing at this scale).
class ComponentRows
{
public:
    ComponentRows(const ScanFrame& frame, const ScanComponent& c, int outWidth)
        : m_c(c), m_side(reducedSide(frame, c)), m_expandH(frame.maxH / (c.h * m_side)),
          m_expandV(frame.maxV / (c.v * m_side)), m_out(size_t(outWidth))
    {
        if (m_side == 2)
            m_pair[0].resize(size_t(c.blocksWide) * 2), m_pair[1].resize(size_t(c.blocksWide) * 2);
    }

    // Reads the AC coefficients a side of 2 needs.
    static bool wantsFew(const ScanFrame& frame, const ScanComponent& c) { return reducedSide(frame, c) == 2; }

    const uint8_t* row(int y)
    {
        const int sampleY = y / m_expandV;
        const int by = std::min(sampleY / m_side, m_c.blocksHigh - 1);
        const int width = int(m_out.size());
        if (m_side != 2) {
            // libjpeg's 1 x 1 inverse DCT. A side of 4 (chroma at a quarter both ways, which
            // no camera writes) is not kept: its DC value stands for the whole block.
            const int16_t* dc = &m_c.dc[size_t(by) * size_t(m_c.paddedWide)];
            for (int x = 0; x < width; ++x) {
                const int bx = std::min(x / m_expandH / m_side, m_c.blocksWide - 1);
                m_out[size_t(x)] = rangeLimit((dequantize(dc[bx], m_c.quant[0]) + 4) >> 3);
            }
            return m_out.data();
        }
        if (by != m_pairRow)
            decodePair(by);
        const std::vector<uint8_t>& line = m_pair[size_t(sampleY % 2)];
        for (int x = 0; x < width; ++x)
            m_out[size_t(x)] = line[std::min(size_t(x / m_expandH), line.size() - 1)];
        return m_out.data();
    }

private:
    void decodePair(int by)
    {
        m_pairRow = by;
        const size_t at = size_t(by) * size_t(m_c.paddedWide);
        for (int bx = 0; bx < m_c.blocksWide; ++bx) {
            int block[64] = {};
            block[0] = dequantize(m_c.dc[at + size_t(bx)], m_c.quant[0]);
            const int16_t* few = &m_c.few[(at + size_t(bx)) * size_t(m_c.fewCount)];
            for (uint64_t bits = m_c.fewKept; bits; bits &= bits - 1) {
                const int k = std::countr_zero(bits);
                const int natural = kNaturalOrder[size_t(k)];
                block[natural] = dequantize(few[m_c.fewSlot[size_t(k)]], m_c.quant[size_t(natural)]);
            }
            uint8_t samples[2][2];
            inverseDct2x2(block, samples);
            for (int r = 0; r < 2; ++r) {
                m_pair[r][size_t(bx) * 2] = samples[r][0];
                m_pair[r][size_t(bx) * 2 + 1] = samples[r][1];
            }
        }
    }

    const ScanComponent& m_c;
    int m_side;
    int m_expandH, m_expandV;
    std::vector<uint8_t> m_out;
    std::vector<uint8_t> m_pair[2];
    int m_pairRow = -1;
};

// The picture at an eighth, as libjpeg's reduced inverse DCTs and colour conversion give it.
QImage eighthPicture(const ScanFrame& frame)
{
    const int outW = (frame.width + 7) / 8;
    const int outH = (frame.height + 7) / 8;
    QImage image(outW, outH, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    std::vector<ComponentRows> components;
    for (const ScanComponent& c : frame.components)
        components.emplace_back(frame, c, outW);
    for (int y = 0; y < outH; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (components.size() == 1) {
            const uint8_t* g = components[0].row(y);
            for (int x = 0; x < outW; ++x)
                line[x] = qRgb(g[x], g[x], g[x]);
            continue;
        }
        const uint8_t* ys = components[0].row(y);
        const uint8_t* cbs = components[1].row(y);
        const uint8_t* crs = components[2].row(y);
        for (int x = 0; x < outW; ++x) {
            // libjpeg's fixed-point conversion (jdcolor.c), so that the colours are its own.
            const int l = ys[x];
            const int b = cbs[x] - 128;
            const int r = crs[x] - 128;
            constexpr int kBits = 16;
            constexpr int kHalf = 1 << (kBits - 1);
            auto fix = [](double v) { return int(v * (1 << kBits) + 0.5); };
            const int red = l + ((fix(1.40200) * r + kHalf) >> kBits);
            const int green = l + ((-fix(0.34414) * b - fix(0.71414) * r + kHalf) >> kBits);
            const int blue = l + ((fix(1.77200) * b + kHalf) >> kBits);
            line[x] = qRgb(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
        }
    }
    return image;
}

} // namespace

std::optional<ImageLoad> decodeProgressiveEighth(QByteArrayView bytes)
{
    ScanHooks hooks;
    hooks.readAc = false; // an eighth is the DC values, with a few AC values of reduced chroma
    hooks.frameRead = [](ScanFrame& frame) {
        for (ScanComponent& c : frame.components) {
            c.keepDc = true;
            if (ComponentRows::wantsFew(frame, c))
                c.fewKept = twoByTwoCoefficients();
        }
        return true;
    };
    ScanFrame frame;
    ScanBytes source(reinterpret_cast<const uint8_t*>(bytes.data()), size_t(bytes.size()));
    if (readScans(source, hooks, frame) != ScanOutcome::Read)
        return std::nullopt;
    ImageLoad load;
    load.fullSize = QSize(frame.width, frame.height);
    load.image = eighthPicture(frame);
    if (load.image.isNull())
        return std::nullopt;
    return load;
}

} // namespace zv::jpeg
