#include "platform/imaging/jpeg/jpegeighth.h"

#include "platform/imaging/jpeg/jpegcodec.h"
#include "platform/imaging/jpeg/jpegscans.h"

#include <algorithm>
#include <array>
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

// Where the coefficients of rows and columns 0, 1, 3, 5, 7 of a block go in the 5 x 5 that the
// 2 x 2 inverse DCT reads; -1 for the others.
int oddIndex(int i)
{
    return i == 0 ? 0 : (i & 1) ? (i + 1) / 2 : -1;
}

// How many AC coefficients the 2 x 2 inverse DCT reads.
constexpr size_t kTwoByTwoCount = 24;

// The AC coefficients libjpeg's 2 x 2 inverse DCT reads: rows and columns 1, 3, 5 and 7 of the
// block with row and column 0 (the even frequencies above 0 add nothing at two samples).
uint64_t twoByTwoCoefficients()
{
    uint64_t bits = 0;
    for (int k = 1; k < 64; ++k)
        if (oddIndex(kNaturalOrder[size_t(k)] / 8) >= 0 && oddIndex(kNaturalOrder[size_t(k)] % 8) >= 0)
            bits |= uint64_t(1) << k;
    return bits;
}

// libjpeg's 2 x 2 inverse DCT (jpeg_idct_2x2 of its reduced-size IDCTs: integer arithmetic with
// 13 fraction bits and 2 more kept between the passes, its shortcuts for zero terms), from the
// dequantized coefficients of rows and columns 0, 1, 3, 5, 7; out is two rows of two samples.
void inverseDct2x2(const int in[5][5], uint8_t out[2][2])
{
    constexpr int kConstBits = 13;
    constexpr int kPass1Bits = 2;
    auto fix = [](double v) { return int64_t(v * (1 << kConstBits) + 0.5); };
    auto descale = [](int64_t v, int n) { return int64_t((v + (int64_t(1) << (n - 1))) >> n); };
    auto odd = [&fix](int64_t c1, int64_t c3, int64_t c5, int64_t c7) {
        return c7 * -fix(0.720959822) + c5 * fix(0.850430095) + c3 * -fix(1.272758580) + c1 * fix(3.624509785);
    };
    // Pass 1: each column into two rows.
    int work[2][5];
    for (int col = 0; col < 5; ++col) {
        if (in[1][col] == 0 && in[2][col] == 0 && in[3][col] == 0 && in[4][col] == 0) {
            work[0][col] = work[1][col] = in[0][col] * (1 << kPass1Bits);
            continue;
        }
        const int64_t even = int64_t(in[0][col]) * (int64_t(1) << (kConstBits + 2));
        const int64_t sum = odd(in[1][col], in[2][col], in[3][col], in[4][col]);
        work[0][col] = int(descale(even + sum, kConstBits - kPass1Bits + 2));
        work[1][col] = int(descale(even - sum, kConstBits - kPass1Bits + 2));
    }
    // Pass 2: each row into two samples.
    for (int row = 0; row < 2; ++row) {
        const int* w = work[row];
        if (w[1] == 0 && w[2] == 0 && w[3] == 0 && w[4] == 0) {
            out[row][0] = out[row][1] = rangeLimit(int(descale(w[0], kPass1Bits + 3)));
            continue;
        }
        const int64_t even = int64_t(w[0]) * (int64_t(1) << (kConstBits + 2));
        const int64_t sum = odd(w[1], w[2], w[3], w[4]);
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
        : m_c(c), m_side(reducedSide(frame, c)), m_expandV(frame.maxV / (c.v * m_side)), m_out(size_t(outWidth))
    {
        // A side of 4 (chroma at a quarter both ways, which no camera writes) is not kept: its
        // DC value stands for the whole block, one sample a block.
        const int perBlock = m_side == 2 ? 2 : 1;
        const int expandH = frame.maxH / (c.h * m_side);
        const int wide = c.blocksWide * perBlock;
        for (int i = 0; i < perBlock; ++i)
            m_lines[i].resize(size_t(wide));
        m_index.resize(size_t(outWidth));
        for (int x = 0; x < outWidth; ++x)
            m_index[size_t(x)] = std::min(x / expandH * perBlock / m_side, wide - 1);
    }

    // Reads the AC coefficients a side of 2 needs.
    static bool wantsFew(const ScanFrame& frame, const ScanComponent& c) { return reducedSide(frame, c) == 2; }

    const uint8_t* row(int y)
    {
        const int sampleY = y / m_expandV;
        const int by = std::min(sampleY / m_side, m_c.blocksHigh - 1);
        if (by != m_blockRow)
            decodeRow(by);
        const std::vector<uint8_t>& line = m_lines[m_side == 2 ? sampleY % 2 : 0];
        for (size_t x = 0; x < m_out.size(); ++x)
            m_out[x] = line[size_t(m_index[x])];
        return m_out.data();
    }

private:
    void decodeRow(int by)
    {
        m_blockRow = by;
        const size_t at = size_t(by) * size_t(m_c.paddedWide);
        const uint16_t q0 = m_c.quant[0];
        if (m_side != 2) {
            // libjpeg's 1 x 1 inverse DCT.
            for (int bx = 0; bx < m_c.blocksWide; ++bx)
                m_lines[0][size_t(bx)] = rangeLimit((dequantize(m_c.dc[at + size_t(bx)], q0) + 4) >> 3);
            return;
        }
        // Where each kept coefficient (by its zigzag index) goes in the 5 x 5, and its
        // quantisation value.
        std::array<uint8_t, 64> place{};
        std::array<uint16_t, 64> quant{};
        for (uint64_t bits = m_c.chosenAc; bits; bits &= bits - 1) {
            const int k = std::countr_zero(bits);
            const int natural = kNaturalOrder[size_t(k)];
            place[size_t(k)] = uint8_t(oddIndex(natural / 8) * 5 + oddIndex(natural % 8));
            quant[size_t(k)] = m_c.quant[size_t(natural)];
        }
        for (int bx = 0; bx < m_c.blocksWide; ++bx) {
            const int dc = dequantize(m_c.dc[at + size_t(bx)], q0);
            // A coefficient once nonzero stays so: the mask says which kept ones to read.
            uint64_t present = m_c.nonzero[at + size_t(bx)] & m_c.chosenAc;
            uint8_t samples[2][2];
            if (!present) {
                // What the IDCT's shortcuts make of a DC value alone: the 1 x 1 sample.
                samples[0][0] = samples[0][1] = samples[1][0] = samples[1][1] = rangeLimit((dc + 4) >> 3);
            } else {
                const int16_t* few = &m_c.chosenValues[(at + size_t(bx)) * kTwoByTwoCount];
                int block[5][5] = {};
                block[0][0] = dc;
                for (; present; present &= present - 1) {
                    const auto k = size_t(std::countr_zero(present));
                    (&block[0][0])[place[k]] = dequantize(few[m_c.chosenSlot[k]], quant[k]);
                }
                inverseDct2x2(block, samples);
            }
            for (int r = 0; r < 2; ++r) {
                m_lines[r][size_t(bx) * 2] = samples[r][0];
                m_lines[r][size_t(bx) * 2 + 1] = samples[r][1];
            }
        }
    }

    const ScanComponent& m_c;
    int m_side;
    int m_expandV;
    std::vector<uint8_t> m_out;
    std::vector<uint8_t> m_lines[2]; // the component's samples of the current block row
    std::vector<int> m_index;        // the sample in a line under each output pixel
    int m_blockRow = -1;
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

// What libjpeg holds of the picture's coefficients in a whole decode (2 bytes each).
qint64 progressiveCoefficientBytes(const ScanFrame& frame)
{
    qint64 blocks = 0;
    for (const ScanComponent& c : frame.components)
        blocks += qint64(c.blocksWide) * c.blocksHigh;
    return blocks * 64 * 2;
}

} // namespace

std::optional<ImageLoad> decodeProgressiveEighth(QByteArrayView bytes)
{
    ScanBytes source(reinterpret_cast<const uint8_t*>(bytes.data()), size_t(bytes.size()));
    return decodeProgressiveEighth(source);
}

std::optional<ImageLoad> decodeProgressiveEighth(ScanBytes& source)
{
    ScanHooks hooks;
    hooks.readAc = false; // an eighth is the DC values, with a few AC values of reduced chroma
    hooks.frameRead = [](ScanFrame& frame) {
        if (frame.components.size() == 4)
            return false; // inks: libjpeg's
        for (ScanComponent& c : frame.components) {
            c.keepDc = true;
            // The detail scans are parsed, not kept, to tell damage in them as libjpeg does.
            c.parseAc = true;
            if (ComponentRows::wantsFew(frame, c))
                c.chosenAc = twoByTwoCoefficients();
        }
        return true;
    };
    ScanFrame frame;
    const ScanOutcome outcome = readScans(source, hooks, frame);
    const QSize fullSize(frame.width, frame.height);
    if (outcome == ScanOutcome::NotThisForm)
        return std::nullopt;
    // libjpeg reads on past some damage that the scan reader refuses; it is given the file where
    // it holds no more than it would for a whole decode. A cut file, one of too many scans or
    // of a value out of range it refuses too, only after holding every coefficient.
    if (outcome == ScanOutcome::Damaged && progressiveCoefficientBytes(frame) <= kMaxProgressiveCoefficientBytes)
        return std::nullopt;
    if (outcome != ScanOutcome::Read && outcome != ScanOutcome::EndsEarly) {
        const ImageResult failed = scanFailure(outcome);
        return ImageLoad::failure(failed.status, failed.message, fullSize);
    }
    ImageLoad load;
    load.fullSize = fullSize;
    load.incomplete = scanNote(outcome, frame);
    load.image = eighthPicture(frame);
    if (load.image.isNull())
        return std::nullopt;
    if (const int cut = frame.unreadCutComponent; cut >= 0 && !frame.corrupt) {
        // The data ends inside a scan the eighth passes over (detail of a component): the
        // picture is whole only if that scan is, which parsing its component's scans tells,
        // once the eighth's values are given back. The note is the picture's on every road.
        frame = ScanFrame{};
        ScanBytes again = source.twin();
        ScanHooks parse;
        parse.readAc = false;
        parse.frameRead = [cut](ScanFrame& parsed) {
            if (cut >= int(parsed.components.size()))
                return false;
            parsed.components[size_t(cut)].parseAc = true;
            return true;
        };
        ScanFrame parsed;
        if (readScans(again, parse, parsed) == ScanOutcome::Read)
            load.incomplete.clear();
    }
    return load;
}

qint64 progressiveEighthBytes(QSize fullSize)
{
    // A DC value of 2 bytes and a mask of 8 (its detail parsed) a block of each of three
    // components; for each of two at most a block a 16 x 16 pixels, its few values.
    const qint64 pixels = qint64(std::max(fullSize.width(), 0)) * std::max(fullSize.height(), 0);
    const qint64 few = qint64(kTwoByTwoCount) * 2;
    return pixels * 3 * (2 + 8) / 64 + pixels * 2 * few / 256;
}

} // namespace zv::jpeg
