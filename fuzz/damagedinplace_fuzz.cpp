// Pictures damaged in place, as bit rot on an old CD or card leaves them: the mutator only
// flips bits, overwrites a few bytes or zeroes a run (a sector) of a valid TIFF, PNG or JPEG,
// never changing its length. Every road then shows the same: the whole picture, the one
// reduced for a view (each box the mean of the whole picture's) and rectangles at full
// resolution (the whole picture's pixels) agree on whether it is a picture and on its note.
// Of a JPEG the thumbnail, the view and rectangles agree with the whole picture on its note
// (their pixels under damage are the progressive target's to compare).
#include "fuzz/samepixels.h"
#include "platform/imaging/boxreduce.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imageregion.h"
#include "platform/imaging/pngreduced.h"
#include "platform/imaging/tiffreduced.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <random>

using namespace zv;

namespace {

// Larger pictures are legal but slow to decode several times over.
constexpr qint64 kMaxFuzzPixels = 1'000'000;

// The mean of each factor x factor box of the whole picture is the reduced picture's pixel,
// within one step of rounding.
bool isBoxMean(const QImage& whole, const QImage& reduced, int factor)
{
    for (int by = 0; by < reduced.height(); ++by) {
        for (int bx = 0; bx < reduced.width(); ++bx) {
            int sum[3] = {}, n = 0;
            for (int y = by * factor; y < std::min(whole.height(), (by + 1) * factor); ++y) {
                for (int x = bx * factor; x < std::min(whole.width(), (bx + 1) * factor); ++x, ++n) {
                    const QRgb p = whole.pixel(x, y);
                    sum[0] += qRed(p), sum[1] += qGreen(p), sum[2] += qBlue(p);
                }
            }
            const QRgb q = reduced.pixel(bx, by);
            const int got[3] = {qRed(q), qGreen(q), qBlue(q)};
            for (int c = 0; c < 3; ++c)
                if (n == 0 || std::abs(got[c] * n - sum[c]) > n + n / 2)
                    return false;
        }
    }
    return true;
}

// The roads of a JPEG: the thumbnail's and the view's reduced decodes and rectangles at full
// size (read from a file, as the view reads them) say what the whole picture says.
void jpegRoadsAgree(QByteArrayView bytes, QSize size)
{
    const ImageLoad whole = loadImageData(bytes);
    const int w = size.width(), h = size.height();
    const auto agrees = [&whole](const ImageLoad& load) {
        return load.ok() == whole.ok() && load.incomplete == whole.incomplete;
    };
    if (!agrees(loadImageData(bytes, QSize((w + 7) / 8, (h + 7) / 8))) ||
        !agrees(loadImageData(bytes, QSize((w + 1) / 2, (h + 1) / 2))))
        __builtin_trap();
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.jpg"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes.data(), bytes.size()) != bytes.size())
        return;
    file.close();
    // A rectangle of a progressive file may be refused where the whole picture shows (a
    // coefficient its one-scan form cannot carry); one shown is the picture's, note and all.
    for (const QRect rect : {QRect(0, 0, w, (h + 3) / 4), QRect(w / 3, h / 2, w - w / 3, h - h / 2)}) {
        const ImageLoad load = loadImageRegion(path, rect);
        if (load.ok() && !agrees(load))
            __builtin_trap();
    }
}

} // namespace

// Damage in place only: the file keeps its length, as on a medium that rots.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t, unsigned int seed)
{
    if (size == 0)
        return 0;
    std::minstd_rand random(seed);
    const auto at = [&](size_t span) { return size_t(random() % std::max<size_t>(span, 1)); };
    switch (random() % 3) {
    case 0: // a bit flipped
        data[at(size)] ^= uint8_t(1u << (random() % 8));
        break;
    case 1: // a few bytes overwritten
        for (size_t i = 0, n = 1 + at(4); i < n; ++i)
            data[at(size)] = uint8_t(random());
        break;
    default: { // a run zeroed: a sector on its boundary, or a shorter run anywhere
        const bool sector = random() % 2 == 0 && size > 512;
        const size_t from = sector ? at(size) / 512 * 512 : at(size);
        const size_t length = sector ? 512 : 1 + at(64);
        std::fill(data + from, data + std::min(size, from + length), uint8_t(0));
        break;
    }
    }
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const ImageType type = sniffImageType(bytes.first(std::min<qsizetype>(bytes.size(), 64)));
    if (type != ImageType::Tiff && type != ImageType::Png && type != ImageType::Jpeg)
        return 0;
    const ImageInfo info = readImageInfoData(bytes);
    if (!info.ok() || qint64(info.size.width()) * info.size.height() > kMaxFuzzPixels)
        return 0;
    if (type == ImageType::Jpeg) {
        jpegRoadsAgree(bytes, info.size);
        return 0;
    }
    const ImageLoad whole = loadImageData(bytes);
    const int w = info.size.width(), h = info.size.height();
    // Reduced for a view of half the picture's size: by two where the picture is read row by row.
    const ImageLoad reduced = loadImageData(bytes, QSize((w + 1) / 2, (h + 1) / 2));
    if (whole.ok() != reduced.ok() || whole.incomplete != reduced.incomplete)
        __builtin_trap();
    if (!whole.ok())
        return 0;
    if (whole.image.size() != info.size)
        return 0; // a form read whole by another road
    if (reduced.image.size() == QSize((w + 1) / 2, (h + 1) / 2) && w > 1 && h > 1 &&
        !isBoxMean(whole.image, reduced.image, 2))
        __builtin_trap();
    const RowReader reader = type == ImageType::Tiff ? tiff::readPixels : png::readPixels;
    for (const QRect rect :
         {QRect(0, 0, w, h), QRect(w / 2, h / 2, w - w / 2, h - h / 2), QRect(0, h / 3, w / 2 + 1, 1)}) {
        QByteArray copy = bytes.toByteArray();
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        const ImageLoad load = reader(&buffer, regionSinks(rect));
        if (load.result.status == ImageStatus::BadArgument)
            continue; // a form this reader leaves to the whole decode
        // A rectangle agrees with the whole picture: shown, with its pixels and its note.
        if (!load.ok() || load.incomplete != whole.incomplete || !fuzz::samePixels(whole.image.copy(rect), load.image))
            __builtin_trap();
    }
    return 0;
}
