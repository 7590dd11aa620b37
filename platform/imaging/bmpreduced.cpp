#include "platform/imaging/bmpreduced.h"

#include "platform/imaging/bmpheader.h"
#include "platform/imaging/bmprunlength.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <vector>

namespace zv::bmp {

namespace {

// The Windows header (40 bytes and its later, longer forms); the OS/2 ones are left to Qt.
constexpr quint32 kInfoHeaderSize = 40;
constexpr quint32 kV4HeaderSize = 108; // with colour and alpha masks in it
// Rows are read in bands of about this many bytes.
constexpr qint64 kBandBytes = qint64(4) << 20;
// The header bytes read: the information header's first 40 bytes and the colour masks after
// or inside it.
constexpr qsizetype kHeadBytes = 14 + 40 + 16;

constexpr quint32 kNone = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;

// One colour of a 16-bit pixel: its bits, and their value scaled to 0..255 (v * 255 / max,
// rounded), so that a field of all ones is 255 whatever its width.
struct Field
{
    quint32 mask = 0;
    int shift = 0;
    quint32 max = 0;

    explicit Field(quint32 m = 0) : mask(m), shift(m ? std::countr_zero(m) : 0), max(m >> shift) {}
    int of(quint32 pixel) const { return max ? int((quint64((pixel & mask) >> shift) * 255 + max / 2) / max) : 0; }
};

// How the pixels of a BMP are stored, of the forms read here.
struct Form
{
    enum Kind { Rows, RunLength } kind = Rows;
    Field red, green, blue, alpha; // of a 16-bit picture, or a 32-bit one with masks
    bool masked = false;           // a 32-bit picture's colours are taken through the masks
    qint64 masksAfterHeader = 0;   // bytes of colour masks between the header and the colour table
};

// The form of a BMP read here, or nothing for one left to the reader of whole pictures: 1,
// 4, 8, 24 and 32 bits a pixel uncompressed, 16 and 32 bits with their own colour masks (and
// one for alpha in a longer header; a V4 or V5 header's masks stand for a 32-bit picture
// without compression too, as the whole-picture reader takes them), 16 bits 5-5-5, and
// run-length pictures of 8 and 4 bits.
std::optional<Form> formOf(const Header& header, quint32 infoSize, QByteArrayView head)
{
    const int bits = header.bitsPerPixel;
    if (infoSize < kInfoHeaderSize)
        return std::nullopt;
    Form form;
    if (bits == 32 && (header.compression == kNone || header.compression == kBitFields)) {
        const auto* p = reinterpret_cast<const uchar*>(head.data()) + 54;
        if (infoSize >= kV4HeaderSize) {
            if (head.size() < kHeadBytes)
                return std::nullopt;
            const quint32 red = qFromLittleEndian<quint32>(p), green = qFromLittleEndian<quint32>(p + 4),
                          blue = qFromLittleEndian<quint32>(p + 8);
            const bool noColourMasks = (red | green | blue) == 0;
            form.red = Field(header.compression == kNone && noColourMasks ? 0x00FF0000 : red);
            form.green = Field(header.compression == kNone && noColourMasks ? 0x0000FF00 : green);
            form.blue = Field(header.compression == kNone && noColourMasks ? 0x000000FF : blue);
            form.alpha = Field(qFromLittleEndian<quint32>(p + 12));
            form.masked = true;
            return form;
        }
        if (header.compression == kNone)
            return form;
        // Bit fields: the masks follow a 40-byte header; a longer one holds them, and one for alpha.
        const bool inside = infoSize > kInfoHeaderSize;
        if (head.size() < 14 + 40 + 12 || (inside && infoSize < 52) || (infoSize >= 56 && head.size() < kHeadBytes))
            return std::nullopt;
        if (infoSize >= 56)
            form.alpha = Field(qFromLittleEndian<quint32>(p + 12));
        form.red = Field(qFromLittleEndian<quint32>(p));
        form.green = Field(qFromLittleEndian<quint32>(p + 4));
        form.blue = Field(qFromLittleEndian<quint32>(p + 8));
        form.masksAfterHeader = inside ? 0 : 12;
        form.masked = true;
        return form;
    }
    if ((header.compression == kRle8 && bits == 8) || (header.compression == kRle4 && bits == 4)) {
        form.kind = Form::RunLength;
        return form;
    }
    if (bits == 16 && header.compression == kNone) {
        form.red = Field(0x7C00);
        form.green = Field(0x03E0);
        form.blue = Field(0x001F);
        return form;
    }
    if (bits == 16 && header.compression == kBitFields) {
        // The masks follow a 40-byte header; a longer one holds them, and one for alpha.
        const bool inside = infoSize > kInfoHeaderSize;
        if (head.size() < 14 + 40 + 12 || (inside && infoSize < 52) || (infoSize >= 56 && head.size() < kHeadBytes))
            return std::nullopt;
        const auto* p = reinterpret_cast<const uchar*>(head.data()) + 54;
        if (infoSize >= 56)
            form.alpha = Field(qFromLittleEndian<quint32>(p + 12));
        form.red = Field(qFromLittleEndian<quint32>(p));
        form.green = Field(qFromLittleEndian<quint32>(p + 4));
        form.blue = Field(qFromLittleEndian<quint32>(p + 8));
        form.masksAfterHeader = inside ? 0 : 12;
        return form;
    }
    if (header.compression != kNone || (bits != 1 && bits != 4 && bits != 8 && bits != 24))
        return std::nullopt;
    return form;
}

// `count` pixels of a stored row, the first `skip` pixels into `in`, as finished pixels. An
// index beyond the palette is black, or white in a two-colour picture, as a picture decoded
// whole shows it.
void expandPixels(const uchar* in, int skip, int count, int bits, const std::vector<QRgb>& palette, const Form& form,
                  QRgb* out)
{
    const auto colour = [&palette, bits](int index) {
        if (index < int(palette.size()))
            return palette[size_t(index)];
        return bits == 1 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    };
    switch (bits) {
    case 16:
        in += size_t(skip) * 2;
        for (int x = 0; x < count; ++x, in += 2) {
            const quint32 v = quint32(in[0]) | quint32(in[1]) << 8;
            // Transparent parts laid on white, as a picture decoded whole is.
            out[x] = form.alpha.mask ? onWhite8(form.red.of(v), form.green.of(v), form.blue.of(v), form.alpha.of(v))
                                     : qRgb(form.red.of(v), form.green.of(v), form.blue.of(v));
        }
        break;
    case 32:
        if (form.masked) {
            in += size_t(skip) * 4;
            for (int x = 0; x < count; ++x, in += 4) {
                const quint32 v = qFromLittleEndian<quint32>(in);
                out[x] = form.alpha.mask ? onWhite8(form.red.of(v), form.green.of(v), form.blue.of(v), form.alpha.of(v))
                                         : qRgb(form.red.of(v), form.green.of(v), form.blue.of(v));
            }
            break;
        }
        [[fallthrough]];
    case 24: {
        const int step = bits / 8;
        in += size_t(skip) * step;
        for (int x = 0; x < count; ++x, in += step)
            out[x] = qRgb(in[2], in[1], in[0]);
        break;
    }
    case 8:
        for (int x = 0; x < count; ++x)
            out[x] = colour(in[skip + x]);
        break;
    case 4:
        for (int x = skip; x < skip + count; ++x)
            *out++ = colour((in[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F);
        break;
    case 1:
        for (int x = skip; x < skip + count; ++x)
            *out++ = colour((in[x / 8] >> (7 - x % 8)) & 1);
        break;
    }
}

// A run-length picture's wanted rows, top row first, each decoded from its own codes (a
// top-down one, which the format does not foresee, is read as its rows come, as before). Codes
// that stop early (a file cut short, or an end-of-picture mark before the last row) leave the
// rows they do not cover kMissingPixel (of the row they end in, the pixels from the last one
// they place on), and the picture says it is incomplete; codes that cover
// no row whole, or too few to be the start of a picture this large, are no picture.
ImageLoad readRunLength(QIODevice* device, const Header& header, qint64 dataStart, const std::vector<QRgb>& palette,
                        const SinkMaker& makeSink)
{
    const QSize size = header.size();
    const int width = size.width(), height = size.height();
    RunLengthRows rows(device, dataStart, width, height, header.compression == kRle4);
    if (rows.failed())
        return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("picture cannot be read"), size);
    // Codes that stop early are shown only when they are plausibly the start of this picture:
    // they cover a 16th of its rows (a flat picture's runs are few), or their bytes, at the
    // densest run (255 pixels for 2 bytes), could cover it all (as the other readers' data must
    // be able to expand to their size). A few bytes claiming 14000 x 14000 pixels make no
    // picture of 784 MB. Codes that reach the last row may skip any rows by deltas, as before.
    const qint64 codeBytes = std::max<qint64>(0, device->size() - dataStart);
    const bool plausible = qint64(rows.heldRows()) * 16 >= height || codeBytes * 255 >= qint64(width) * height * 2;
    if (rows.heldRows() == 0 || (!rows.coversRows() && !plausible))
        return ImageLoad::failure(ImageStatus::NotAPicture, dataEndsEarly(), size);
    const std::unique_ptr<PixelSink> sink = makeSink(size, true);
    if (std::optional<ImageLoad> refused = sinkRefusal(sink.get(), size))
        return *refused;
    const QRect want = sink->wanted();
    std::vector<uchar> indexes(static_cast<size_t>(width));
    std::vector<QRgb> pixels(size_t(want.width()));
    const Form eightBits;
    for (int y = want.top(); y <= want.bottom(); ++y) {
        const int stored = header.topDown ? y : height - 1 - y;
        if (stored >= rows.heldRows() && stored != rows.cutRow()) {
            std::fill(pixels.begin(), pixels.end(), kMissingPixel);
        } else {
            int decided = width;
            if (!rows.readRow(stored, indexes.data(), &decided))
                return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("picture cannot be read"), size);
            expandPixels(indexes.data(), want.left(), want.width(), 8, palette, eightBits, pixels.data());
            // The row the file ends in shows what its codes placed, the rest as missing.
            std::fill(pixels.begin() + std::clamp(decided - want.left(), 0, want.width()), pixels.end(), kMissingPixel);
        }
        sink->addPixels(y, want.left(), 1, pixels.data(), want.width());
    }
    device->seek(0);
    ImageLoad load = loadFromSink(*sink, size);
    if (load.ok() && !rows.coversRows())
        load.incomplete = dataEndsEarly();
    return load;
}

} // namespace

qint64 reducedPeakBytes(QSize size, int factor)
{
    const qint64 stride = (qint64(size.width()) * 32 + 31) / 32 * 4;
    const qint64 band = std::max(stride, kBandBytes / stride * stride);
    return boxSinkBytes(size, factor, true) + band + qint64(size.width()) * 4 +
           RunLengthRows::bytesFor(size.width(), size.height());
}

ImageLoad readPixels(QIODevice* device, const SinkMaker& makeSink)
{
    if (!device->seek(0))
        return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("picture cannot be read"));
    const QByteArray head = device->peek(kHeadBytes);
    const auto header = readHeader(head);
    if (!header)
        return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("damaged BMP header"));
    const QSize size = header->size();
    const auto* p = reinterpret_cast<const uchar*>(head.constData());
    const quint32 infoSize = qFromLittleEndian<quint32>(p + 14);
    const int bits = header->bitsPerPixel;
    const std::optional<Form> form = formOf(*header, infoSize, head);
    if (!form)
        return ImageLoad::failure(ImageStatus::BadArgument, QStringLiteral("this BMP form is read whole"), size);
    if (head.size() < 14 + qsizetype(kInfoHeaderSize))
        return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("damaged BMP header"), size);
    if (!imageSizeAllowed(header->width, header->height))
        return ImageLoad::failure(ImageStatus::TooLarge, QStringLiteral("picture is too large"), size);
    const qint64 tableStart = qint64(14) + infoSize + form->masksAfterHeader;
    std::vector<QRgb> palette;
    if (bits <= 8) {
        // A count beyond what the bits can index is no count: the full table, as far as it
        // stands before the pixel data where that is said to start after the table's start.
        const quint32 used = qFromLittleEndian<quint32>(p + 46);
        int colours = used == 0 || used > (1u << bits) ? 1 << bits : int(used);
        if (used > (1u << bits) && header->dataOffset >= tableStart + 4)
            colours = int(std::min<qint64>(colours, (qint64(header->dataOffset) - tableStart) / 4));
        if (!device->seek(tableStart))
            return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("picture data ends early"), size);
        const QByteArray table = device->read(qint64(colours) * 4);
        if (table.size() < colours * 4)
            return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("picture data ends early"), size);
        for (int i = 0; i < colours; ++i) {
            const auto* e = reinterpret_cast<const uchar*>(table.constData()) + i * 4;
            palette.push_back(qRgb(e[2], e[1], e[0]));
        }
    }
    // Pixel data said to start inside the header or the colour table starts after them, as
    // for a picture decoded whole (Qt's reader never reads back).
    const qint64 dataStart = std::max<qint64>(header->dataOffset, tableStart + qint64(palette.size()) * 4);
    if (form->kind == Form::RunLength)
        return readRunLength(device, *header, dataStart, palette, makeSink);
    const int width = size.width(), height = size.height();
    const qint64 stride = (qint64(width) * bits + 31) / 32 * 4;
    // A row's pixels, without the padding to 4 bytes that the last row may lack.
    const qint64 pixelBytes = (qint64(width) * bits + 7) / 8;
    // A file cut short (a transfer that stopped) shows the rows it holds, the rest plainly; one
    // without a whole row is no picture.
    if (device->size() - dataStart < pixelBytes)
        return ImageLoad::failure(ImageStatus::NotAPicture, dataEndsEarly(), size);
    const bool cut = device->size() - dataStart < stride * (height - 1) + pixelBytes;
    const qint64 availableRows = (device->size() - dataStart - pixelBytes) / stride + 1;
    const std::unique_ptr<PixelSink> sink = makeSink(size, true);
    if (std::optional<ImageLoad> refused = sinkRefusal(sink.get(), size))
        return *refused;
    const QRect want = sink->wanted();
    // The bytes of a row that hold the wanted columns, and the pixels of them before the first.
    const qint64 firstByte = qint64(want.left()) * bits / 8;
    const qint64 spanBytes = (qint64(want.right() + 1) * bits + 7) / 8 - firstByte;
    const int skip = want.left() - int(firstByte * 8 / bits);
    const bool wholeRows = want.width() == width;
    // Whole rows are read a band at a time; parts of rows one at a time, straight from their place.
    const int bandRows = wholeRows ? int(std::clamp<qint64>(kBandBytes / stride, 1, want.height())) : 1;
    const qint64 rowBytes = wholeRows ? stride : spanBytes;
    std::vector<QRgb> pixels(size_t(want.width()));
    QByteArray band;
    for (int top = want.top(); top <= want.bottom(); top += bandRows) {
        const int rows = std::min(bandRows, want.bottom() + 1 - top);
        // The band's rows as the file keeps them: a bottom-up file holds them in reverse.
        const int firstStored = header->topDown ? top : height - top - rows;
        // Rows past the end of a cut file are missing (a buffer cannot even seek there).
        const qint64 at = dataStart + qint64(firstStored) * stride + (wholeRows ? 0 : firstByte);
        band.clear();
        if (at < device->size() && !device->seek(at))
            return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("picture cannot be read"), size);
        if (at < device->size())
            band = device->read(wholeRows ? stride * rows : spanBytes);
        if (band.size() != std::min(wholeRows ? stride * rows : spanBytes, device->size() - at) && !cut)
            return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("the file changed while it was read"),
                                      size);
        for (int i = 0; i < rows; ++i) {
            const int stored = header->topDown ? i : rows - 1 - i;
            // A row counts only when the file holds all of it, whichever part is read.
            if (firstStored + stored < availableRows &&
                qint64(stored) * rowBytes + (wholeRows ? pixelBytes : spanBytes) <= band.size()) {
                const auto* row = reinterpret_cast<const uchar*>(band.constData()) + qint64(stored) * rowBytes;
                expandPixels(row, skip, want.width(), bits, palette, *form, pixels.data());
            } else {
                std::fill(pixels.begin(), pixels.end(), kMissingPixel);
            }
            sink->addPixels(top + i, want.left(), 1, pixels.data(), want.width());
        }
    }
    device->seek(0);
    ImageLoad load = loadFromSink(*sink, size);
    if (load.ok() && cut)
        load.incomplete = dataEndsEarly();
    return load;
}

bool readByRowsWhole(QIODevice* device)
{
    const QByteArray head = device->peek(kHeadBytes);
    const auto header = readHeader(head);
    if (!header || head.size() < 18)
        return false;
    const std::optional<Form> form = formOf(*header, qFromLittleEndian<quint32>(head.constData() + 14), head);
    return form.has_value();
}

ImageLoad decodeReduced(QIODevice* device, int factor)
{
    return readPixels(device, boxSinks(std::max(1, factor)));
}

} // namespace zv::bmp
