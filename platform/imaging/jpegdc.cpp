#include "platform/imaging/jpegdc.h"

#include "platform/imaging/jpegscans.h"

#include <algorithm>
#include <cstdint>

namespace zv::jpeg {

namespace {

// The picture at an eighth, as libjpeg's one-pixel inverse DCT gives each block.
QImage eighthPicture(const ScanFrame& frame)
{
    const int outW = (frame.width + 7) / 8;
    const int outH = (frame.height + 7) / 8;
    QImage image(outW, outH, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    auto sample = [](const ScanComponent& c, int bx, int by) {
        const int value = ((int(c.dc[size_t(by) * size_t(c.paddedWide) + size_t(bx)]) * c.quant[0] + 4) >> 3) + 128;
        return std::clamp(value, 0, 255);
    };
    // Each component's block under an output pixel: its own sampling over the largest.
    auto blockX = [&frame](const ScanComponent& c, int x) { return std::min(x * c.h / frame.maxH, c.blocksWide - 1); };
    auto blockY = [&frame](const ScanComponent& c, int y) { return std::min(y * c.v / frame.maxV, c.blocksHigh - 1); };
    for (int y = 0; y < outH; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (frame.components.size() == 1) {
            const ScanComponent& g = frame.components[0];
            for (int x = 0; x < outW; ++x) {
                const int s = sample(g, blockX(g, x), blockY(g, y));
                line[x] = qRgb(s, s, s);
            }
            continue;
        }
        const ScanComponent& cy = frame.components[0];
        const ScanComponent& cb = frame.components[1];
        const ScanComponent& cr = frame.components[2];
        for (int x = 0; x < outW; ++x) {
            // libjpeg's fixed-point conversion (jdcolor.c), so that the colours are its own.
            const int l = sample(cy, blockX(cy, x), blockY(cy, y));
            const int b = sample(cb, blockX(cb, x), blockY(cb, y)) - 128;
            const int r = sample(cr, blockX(cr, x), blockY(cr, y)) - 128;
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
    hooks.readAc = false; // an eighth is the DC values alone
    hooks.frameRead = [](ScanFrame& frame) {
        for (ScanComponent& c : frame.components)
            c.keepDc = true;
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
