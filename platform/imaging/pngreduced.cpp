#include "platform/imaging/pngreduced.h"

#include "platform/imaging/boxreduce.h"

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

} // namespace

qint64 reducedPeakBytes(QSize size, int factor, bool interlaced)
{
    // Our 8-bit row, and libpng's row and previous row of up to 16-bit RGBA; the inflater's
    // window and tables are far smaller.
    const qint64 rowBytes = qint64(size.width()) * (4 + 8 + 8);
    const qint64 boxes = interlaced ? BoxAccumulator::bytesFor(size.width(), size.height(), factor)
                                    : BoxReducer::bytesFor(size.width(), size.height(), factor);
    return boxes + rowBytes + (qint64(1) << 20);
}

ImageLoad decodeReduced(QIODevice* device, int factor)
{
    factor = std::max(1, factor);
    ReadState state;
    state.device = device;
    if (!device->seek(0))
        return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("picture cannot be read"));
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning);
    if (!png)
        return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("PNG reader cannot start"));
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("PNG reader cannot start"));
    }
    // Everything that lives across the jump is made before it (a jump skips destructors).
    std::vector<png_byte> row;
    std::optional<BoxReducer> reducer;
    std::optional<BoxAccumulator> accumulator;
    QImage image;
    QSize fullSize;
    bool interlaced = false;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return ImageLoad::failure(
            ImageStatus::NotAPicture,
            state.cut ? QStringLiteral("picture data ends early") : QString::fromLatin1(state.message), fullSize);
    }
    png_set_read_fn(png, &state, readData);
    // The pixel limit is ours, checked by the caller from the header; libpng's own is lower.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    fullSize = QSize(int(width), int(height));
    interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    if (imageSizeAllowed(width, height)) {
        // Every row as 8-bit RGBA, whatever the file holds.
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
        // Without libpng's interlace handling an interlaced file gives the rows of its seven
        // passes as they are stored, each a sparse row of the picture: they are summed into
        // the boxes of the whole result, never into a picture of the full size.
        png_read_update_info(png, info);
        row.resize(size_t(width) * 4);
        if (!interlaced) {
            reducer.emplace(int(width), int(height), factor);
            if (reducer->ok()) {
                for (png_uint_32 y = 0; y < height; ++y) {
                    png_read_row(png, row.data(), nullptr);
                    reducer->addRow(row.data(), BoxReducer::Alpha::Straight);
                }
                png_read_end(png, nullptr);
                image = reducer->take();
            }
        } else {
            accumulator.emplace(int(width), int(height), factor);
            if (accumulator->ok()) {
                for (int pass = 0; pass < 7; ++pass) {
                    const png_uint_32 cols = PNG_PASS_COLS(width, pass);
                    const png_uint_32 rows = PNG_PASS_ROWS(height, pass);
                    if (cols == 0 || rows == 0)
                        continue;
                    for (png_uint_32 r = 0; r < rows; ++r) {
                        png_read_row(png, row.data(), nullptr);
                        accumulator->addPixels(int(PNG_ROW_FROM_PASS_ROW(r, pass)), int(PNG_PASS_START_COL(pass)),
                                               1 << PNG_PASS_COL_SHIFT(pass), row.data(), int(cols));
                    }
                }
                png_read_end(png, nullptr);
                image = accumulator->take();
            }
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!imageSizeAllowed(width, height))
        return ImageLoad::failure(ImageStatus::TooLarge, QStringLiteral("picture is too large"), fullSize);
    if (image.isNull())
        return ImageLoad::failure(ImageStatus::TooLarge, QStringLiteral("no memory for the picture"), fullSize);
    ImageLoad load;
    load.fullSize = fullSize;
    load.image = std::move(image);
    return load;
}

} // namespace zv::png
