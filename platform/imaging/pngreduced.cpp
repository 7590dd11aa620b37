#include "platform/imaging/pngreduced.h"

#include "platform/imaging/pngheader.h"

#include <png.h>

#include <QImage>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <optional>
#include <vector>

namespace zv::png {

namespace {

struct ReadState
{
    QIODevice* device = nullptr;
    bool cut = false;
    char message[160] = {};
};

void readData(png_structp png, png_bytep data, png_size_t length)
{
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    const qint64 n = state->device->read(reinterpret_cast<char*>(data), qint64(length));
    if (n != qint64(length)) {
        state->cut = true;
        png_error(png, "picture data ends early");
    }
}

void onError(png_structp png, png_const_charp text)
{
    auto* state = static_cast<ReadState*>(png_get_error_ptr(png));
    std::strncpy(state->message, text ? text : "damaged PNG", sizeof state->message - 1);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// The pixels [first, first + count) of a decoded row of RGBA (8 bits a sample, or 16 in the
// processor's order) laid on white.
void finishPixels(const uint16_t* row, bool sixteen, int first, int count, QRgb* out)
{
    if (sixteen) {
        const uint16_t* p = row + size_t(first) * 4;
        for (int i = 0; i < count; ++i, p += 4)
            out[i] = onWhite16(p[0], p[1], p[2], p[3]);
        return;
    }
    const auto* p = reinterpret_cast<const uint8_t*>(row) + size_t(first) * 4;
    for (int i = 0; i < count; ++i, p += 4)
        out[i] = onWhite8(p[0], p[1], p[2], p[3]);
}

// Decodes every row the sink wants; the reason when the data is damaged or cut. The buffers
// are made before libpng's jump, which skips destructors: row holds a row of 16-bit RGBA,
// pixels a row of finished pixels.
std::optional<QString> decodeInto(QIODevice* device, const Header& header, PixelSink& sink, std::vector<uint16_t>& row,
                                  std::vector<QRgb>& pixels)
{
    ReadState state;
    state.device = device;
    if (!device->seek(0))
        return QStringLiteral("picture cannot be read");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning);
    if (!png)
        return QStringLiteral("PNG reader cannot start");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return QStringLiteral("PNG reader cannot start");
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return state.cut ? QStringLiteral("picture data ends early") : QString::fromLatin1(state.message);
    }
    png_set_read_fn(png, &state, readData);
    // Text chunks are skipped unread: a compressed one can unpack to megabytes, and a file
    // may hold hundreds of them.
    static const png_byte kTexts[] = "tEXt\0zTXt\0iTXt";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kTexts, 3);
    // The pixel limit is ours, checked by the caller from the header; libpng's own is lower.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (QSize(int(width), int(height)) != header.size)
        png_error(png, "damaged PNG header");
    const bool sixteen = png_get_bit_depth(png, info) == 16;
    // Every row as RGBA of 8 bits, or of 16 in the processor's order, whatever the file holds.
    png_set_expand(png);
    if (sixteen && Q_BYTE_ORDER == Q_LITTLE_ENDIAN)
        png_set_swap(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFFFF, PNG_FILLER_AFTER);
    // Without libpng's interlace handling an interlaced file gives the rows of its seven
    // passes as they are stored, each a sparse row of the picture: no picture of the full
    // size is ever held.
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) > row.size() * sizeof(uint16_t))
        png_error(png, "damaged PNG header");
    const bool interlaced = header.interlaced;
    const QRect want = sink.wanted();
    int lastPass = 0;
    for (int pass = 0; pass < (interlaced ? 7 : 1); ++pass)
        if (!interlaced || (PNG_PASS_COLS(width, pass) > 0 && PNG_PASS_ROWS(height, pass) > 0))
            lastPass = pass;
    bool stopped = false;
    for (int pass = 0; pass <= lastPass && !stopped; ++pass) {
        const png_uint_32 cols = interlaced ? PNG_PASS_COLS(width, pass) : width;
        const png_uint_32 rows = interlaced ? PNG_PASS_ROWS(height, pass) : height;
        if (cols == 0 || rows == 0)
            continue;
        const int start = interlaced ? int(PNG_PASS_START_COL(pass)) : 0;
        const int step = interlaced ? 1 << PNG_PASS_COL_SHIFT(pass) : 1;
        // The pass's pixels within the wanted columns.
        const int first = want.left() <= start ? 0 : (want.left() - start + step - 1) / step;
        const int last = want.right() < start ? -1 : std::min(int(cols) - 1, (want.right() - start) / step);
        for (png_uint_32 r = 0; r < rows; ++r) {
            const int y = interlaced ? int(PNG_ROW_FROM_PASS_ROW(r, pass)) : int(r);
            // The last pass's rows below the wanted ones are never needed.
            if (pass == lastPass && y > want.bottom()) {
                stopped = true;
                break;
            }
            png_read_row(png, reinterpret_cast<png_bytep>(row.data()), nullptr);
            if (y < want.top() || first > last)
                continue;
            finishPixels(row.data(), sixteen, first, last - first + 1, pixels.data());
            sink.addPixels(y, start + first * step, step, pixels.data(), last - first + 1);
        }
    }
    if (!stopped)
        png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return std::nullopt;
}

} // namespace

qint64 reducedPeakBytes(QSize size, int factor, bool interlaced)
{
    // libpng's row and previous row of up to 16-bit RGBA, our copy of it and the finished
    // row; the inflater's window and tables are far smaller.
    const qint64 rowBytes = qint64(size.width()) * (8 + 8 + 8 + 4);
    const qint64 boxes = interlaced ? BoxAccumulator::bytesFor(size.width(), size.height(), factor)
                                    : BoxReducer::bytesFor(size.width(), size.height(), factor);
    return boxes + rowBytes + (qint64(1) << 20);
}

ImageLoad readPixels(QIODevice* device, const SinkMaker& makeSink)
{
    const std::optional<Header> header = readHeader(device);
    if (!header)
        return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("damaged PNG header"));
    const QSize size = header->size;
    if (!imageSizeAllowed(size.width(), size.height()))
        return ImageLoad::failure(ImageStatus::TooLarge, QStringLiteral("picture is too large"), size);
    const std::unique_ptr<PixelSink> sink = makeSink(size, !header->interlaced);
    if (std::optional<ImageLoad> refused = sinkRefusal(sink.get(), size))
        return *refused;
    std::vector<uint16_t> row(size_t(size.width()) * 4);
    std::vector<QRgb> pixels(size_t(size.width()));
    if (const std::optional<QString> why = decodeInto(device, *header, *sink, row, pixels))
        return ImageLoad::failure(ImageStatus::NotAPicture, *why, size);
    return loadFromSink(*sink, size);
}

ImageLoad decodeReduced(QIODevice* device, int factor)
{
    return readPixels(device, boxSinks(std::max(1, factor)));
}

} // namespace zv::png
