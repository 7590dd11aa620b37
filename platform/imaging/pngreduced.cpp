#include "platform/imaging/pngreduced.h"

#include "platform/imaging/pngheader.h"

#include <png.h>

#include <QImage>
#include <QtEndian>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

namespace zv::png {

namespace {

// Bytes handed to libpng at a time: after the last wanted row it inflates at most what is left
// of one such piece (and after the picture's last row nothing).
constexpr qint64 kFeedBytes = qint64(16) << 10;

// The chunks the pixels need; every other chunk is skipped unread (a compressed text can
// unpack to megabytes, and libpng's push reader holds an ancillary chunk whole before it
// looks at it). The largest sound length of each, but IDAT's, which streams.
struct NeededChunk
{
    const char* type;
    quint32 maxLength;
};
constexpr NeededChunk kNeededChunks[] = {
    {"IHDR", 13}, {"PLTE", 3 * 256}, {"tRNS", 256}, {"IDAT", 0x7fffffff}, {"IEND", 0},
};

// What the push reader's callbacks share with the decoding loop.
struct PushState
{
    const Header* header = nullptr;
    PixelSink* sink = nullptr;
    std::vector<QRgb>* pixels = nullptr;
    QRect want;
    bool sixteen = false;
    int lastPass = 0;
    bool done = false;     // every wanted row is in; nothing more is inflated
    bool wholeIn = false;  // the picture's last row is decoded
    bool counting = false; // past the wanted rows, decoding on only to tell whether the picture is whole
    // Where the next row stands: its pass and its row in the pass.
    int pass = 0;
    png_uint_32 passRow = 0;
    bool anyRow = false;
    char message[160] = {};
};

// The wanted pixels of the rows from the state's next one to the last as kMissingPixel, for a
// picture whose data ends before them.
void fillMissingRows(const PushState& state)
{
    const Header& header = *state.header;
    const bool interlaced = header.interlaced;
    const png_uint_32 width = png_uint_32(header.size.width());
    const png_uint_32 height = png_uint_32(header.size.height());
    const QRect want = state.want;
    for (int pass = state.pass; pass <= state.lastPass; ++pass) {
        const png_uint_32 cols = interlaced ? PNG_PASS_COLS(width, pass) : width;
        const png_uint_32 rows = interlaced ? PNG_PASS_ROWS(height, pass) : height;
        if (cols == 0 || rows == 0)
            continue;
        const int start = interlaced ? int(PNG_PASS_START_COL(pass)) : 0;
        const int step = interlaced ? 1 << PNG_PASS_COL_SHIFT(pass) : 1;
        const int first = want.left() <= start ? 0 : (want.left() - start + step - 1) / step;
        const int last = want.right() < start ? -1 : std::min(int(cols) - 1, (want.right() - start) / step);
        if (first > last)
            continue;
        std::fill(state.pixels->begin(), state.pixels->begin() + (last - first + 1), kMissingPixel);
        for (png_uint_32 r = pass == state.pass ? state.passRow : 0; r < rows; ++r) {
            const int y = interlaced ? int(PNG_ROW_FROM_PASS_ROW(r, pass)) : int(r);
            if (pass == state.lastPass && y > want.bottom())
                break;
            if (y >= want.top())
                state.sink->addPixels(y, start + first * step, step, state.pixels->data(), last - first + 1);
        }
    }
}

// The chunks' check (CRC-32 over type and data, T.81's reflected form) and its step back over
// a byte, with which a chunk whose check fails tells where one damaged byte stands.
class ChunkCheck
{
public:
    ChunkCheck()
    {
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            m_table[n] = c;
            // The table's top bytes are all different: each tells the byte that stepped in.
            m_byTop[c >> 24] = quint8(n);
        }
    }
    quint32 add(quint32 crc, const char* data, qint64 count) const
    {
        for (qint64 i = 0; i < count; ++i)
            crc = m_table[(crc ^ quint8(data[i])) & 0xFF] ^ (crc >> 8);
        return crc;
    }
    // Where in `length` checked bytes a single damaged byte stands, given what it makes of the
    // check (the computed check xor the stored one); -1 when no single byte explains it.
    qint64 damagedByte(quint32 difference, qint64 length) const
    {
        quint32 r = difference;
        qint64 found = -1;
        for (qint64 back = 1; back <= length; ++back) {
            const quint8 in = m_byTop[r >> 24];
            r = ((r ^ m_table[in]) << 8) | in;
            if (r != 0 && r < 256)
                found = length - back; // the earliest such byte, where the damage may begin
        }
        return found;
    }

private:
    quint32 m_table[256] = {};
    quint8 m_byTop[256] = {};
};

// A chunk's check is searched for one damaged byte up to this length: past it, a damage of
// several bytes would too often pass for one elsewhere.
constexpr qint64 kMaxSearchedChunk = qint64(256) << 10;

// How far a needed chunk's bytes (from its length field) can be trusted: all of them when its
// check holds or cannot be read (the file is cut there); else up to the one damaged byte its
// check points to (the check itself when only it differs in one byte), or none.
qint64 trustedBytes(QIODevice* device, qint64 at, quint32 length, QByteArray& buffer)
{
    static const ChunkCheck check;
    const qint64 whole = 12 + qint64(length);
    if (at + whole > device->size() || !device->seek(at + 4))
        return whole;
    quint32 crc = 0xFFFFFFFFu;
    for (qint64 left = 4 + qint64(length); left > 0;) {
        const qint64 n = device->read(buffer.data(), std::min<qint64>(left, buffer.size()));
        if (n <= 0)
            return whole;
        crc = check.add(crc, buffer.constData(), n);
        left -= n;
    }
    char stored[4];
    if (device->read(stored, 4) != 4)
        return whole;
    const quint32 difference = (crc ^ 0xFFFFFFFFu) ^ qFromBigEndian<quint32>(stored);
    if (difference == 0)
        return whole;
    for (int shift = 0; shift < 32; shift += 8)
        if ((difference & ~(0xFFu << shift)) == 0)
            return 8 + qint64(length); // the check alone
    if (4 + qint64(length) > kMaxSearchedChunk)
        return 0;
    const qint64 byte = check.damagedByte(difference, 4 + qint64(length));
    return byte < 4 ? 0 : 4 + byte; // a damaged type leaves nothing of the chunk
}

// Whether a chunk's type is a name (four letters), as in a file whose chunks are walked right.
bool chunkName(QByteArrayView type)
{
    return std::all_of(type.begin(), type.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// Whether the chunks from `at` on are whole up to the end chunk: none cut by the file's end, of
// a type that is no name or a length beyond bounds, nor a needed one whose check fails.
bool wholeAfter(QIODevice* device, qint64 at, QByteArray& buffer)
{
    const qint64 fileSize = device->size();
    while (at + 12 <= fileSize) {
        char head[8];
        if (!device->seek(at) || device->read(head, 8) != 8)
            return false;
        const quint32 length = qFromBigEndian<quint32>(head);
        const QByteArrayView type(head + 4, 4);
        if (type == QByteArrayView("IEND", 4))
            return true;
        if (length > 0x7fffffffu || at + 12 + qint64(length) > fileSize || !chunkName(type))
            return false;
        const bool needed = std::any_of(std::begin(kNeededChunks), std::end(kNeededChunks),
                                        [&](const NeededChunk& c) { return type == QByteArrayView(c.type, 4); });
        if (needed && trustedBytes(device, at, length, buffer) < 12 + qint64(length))
            return false;
        at += 12 + qint64(length);
    }
    return false;
}

void onError(png_structp png, png_const_charp text)
{
    auto* state = static_cast<PushState*>(png_get_error_ptr(png));
    std::strncpy(state->message, text ? text : "damaged PNG", sizeof state->message - 1);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// The pixels [first, first + count) of a decoded row of RGBA (8 bits a sample, or 16 in the
// processor's order) laid on white.
void finishPixels(png_const_bytep row, bool sixteen, int first, int count, QRgb* out)
{
    if (sixteen) {
        const auto* p = reinterpret_cast<const uint16_t*>(row) + size_t(first) * 4;
        for (int i = 0; i < count; ++i, p += 4)
            out[i] = onWhite16(p[0], p[1], p[2], p[3]);
        return;
    }
    const auto* p = row + size_t(first) * 4;
    for (int i = 0; i < count; ++i, p += 4)
        out[i] = onWhite8(p[0], p[1], p[2], p[3]);
}

void onInfo(png_structp png, png_infop info)
{
    auto* state = static_cast<PushState*>(png_get_progressive_ptr(png));
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (QSize(int(width), int(height)) != state->header->size)
        png_error(png, "damaged PNG header");
    state->sixteen = png_get_bit_depth(png, info) == 16;
    // Every row as RGBA of 8 bits, or of 16 in the processor's order, whatever the file holds.
    png_set_expand(png);
    if (state->sixteen && Q_BYTE_ORDER == Q_LITTLE_ENDIAN)
        png_set_swap(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFFFF, PNG_FILLER_AFTER);
    // Without libpng's interlace handling an interlaced file gives the rows of its seven
    // passes as they are stored, each a sparse row of the picture: no picture of the full
    // size is ever held.
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) > size_t(width) * 8)
        png_error(png, "damaged PNG header");
}

void onRow(png_structp png, png_bytep row, png_uint_32 passRow, int pass)
{
    auto* state = static_cast<PushState*>(png_get_progressive_ptr(png));
    if (!row)
        return;
    const Header& header = *state->header;
    const bool interlaced = header.interlaced;
    const png_uint_32 width = png_uint_32(header.size.width());
    const png_uint_32 height = png_uint_32(header.size.height());
    const bool lastPass = !interlaced || pass == state->lastPass;
    const png_uint_32 passRows = interlaced ? PNG_PASS_ROWS(height, pass) : height;
    if (lastPass && passRow + 1 >= passRows)
        state->wholeIn = true;
    if (state->done || state->counting)
        return;
    state->anyRow = true;
    state->pass = pass;
    state->passRow = passRow + 1;
    const int y = interlaced ? int(PNG_ROW_FROM_PASS_ROW(passRow, pass)) : int(passRow);
    const QRect want = state->want;
    // The last pass's rows below the wanted ones are never needed; nor is anything after the
    // picture's last row (data running on past it is never inflated).
    if (lastPass && y > want.bottom()) {
        state->done = true;
        return;
    }
    const png_uint_32 cols = interlaced ? PNG_PASS_COLS(width, pass) : width;
    const int start = interlaced ? int(PNG_PASS_START_COL(pass)) : 0;
    const int step = interlaced ? 1 << PNG_PASS_COL_SHIFT(pass) : 1;
    // The pass's pixels within the wanted columns.
    const int first = want.left() <= start ? 0 : (want.left() - start + step - 1) / step;
    const int last = want.right() < start ? -1 : std::min(int(cols) - 1, (want.right() - start) / step);
    if (y >= want.top() && first <= last) {
        finishPixels(row, state->sixteen, first, last - first + 1, state->pixels->data());
        state->sink->addPixels(y, start + first * step, step, state->pixels->data(), last - first + 1);
    }
    if (state->wholeIn)
        state->done = true;
}

// Decodes every row the sink wants through libpng's push reader, which inflates the data only
// as far as the rows need: IDAT data running on past the last row (gigabytes of zeros in a
// file of megabytes) is never unpacked. The reason when the data is damaged, or cut before
// any row. Data that ends after a row and before the last leaves the rest kMissingPixel and
// says so in `incomplete`. The buffers are made before libpng's jump, which skips destructors:
// `feed` holds the bytes handed on, `pixels` a row of finished pixels.
std::optional<QString> decodeInto(QIODevice* device, const Header& header, PixelSink& sink, QByteArray& feed,
                                  std::vector<QRgb>& pixels, QString& incomplete)
{
    PushState state;
    state.header = &header;
    state.sink = &sink;
    state.pixels = &pixels;
    state.want = sink.wanted();
    const png_uint_32 width = png_uint_32(header.size.width());
    const png_uint_32 height = png_uint_32(header.size.height());
    for (int pass = 0; pass < (header.interlaced ? 7 : 1); ++pass)
        if (!header.interlaced || (PNG_PASS_COLS(width, pass) > 0 && PNG_PASS_ROWS(height, pass) > 0))
            state.lastPass = pass;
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
        // Data the decoder finds damaged (a filter or a code no encoder writes) after some
        // rows: those rows show, the rest plainly.
        if (!state.anyRow)
            return QString::fromLatin1(state.message);
        if (!state.counting)
            fillMissingRows(state);
        incomplete = dataDamaged();
        return std::nullopt;
    }
    png_set_progressive_read_fn(png, &state, onInfo, onRow, nullptr);
    // The pixel limit is ours, checked by the caller from the header; libpng's own is lower.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    // Enough is given when the wanted rows are in, or when counting, the picture's last.
    const auto enough = [&state] { return state.counting ? state.wholeIn : state.done; };
    qint64 givenTo = 0; // the file's bytes before this are given
    const auto give = [&](qint64 from, qint64 length) {
        // Bytes of the file from `from`, in pieces, until the rows are done; false when the
        // file ends first.
        if (!device->seek(from))
            return false;
        givenTo = from;
        while (length > 0 && !enough()) {
            const qint64 n = device->read(feed.data(), std::min<qint64>(length, feed.size()));
            if (n <= 0)
                return false;
            png_process_data(png, info, reinterpret_cast<png_bytep>(feed.data()), size_t(n));
            length -= n;
            givenTo += n;
        }
        return true;
    };
    // The signature, then the needed chunks (length, type, data, CRC) in the file's order.
    const qint64 fileSize = device->size();
    qint64 at = 8;
    bool more = give(0, 8);
    bool damaged = false;
    const auto walk = [&] {
        while (more && !enough() && at + 8 <= fileSize) {
            char head[8];
            if (!device->seek(at) || device->read(head, 8) != 8)
                break;
            const quint32 length = qFromBigEndian<quint32>(head);
            const QByteArrayView type(head + 4, 4);
            const auto needed = std::find_if(std::begin(kNeededChunks), std::end(kNeededChunks),
                                             [&](const NeededChunk& c) { return type == QByteArrayView(c.type, 4); });
            if (!chunkName(type) || length > 0x7fffffffu ||
                (needed != std::end(kNeededChunks) && length > needed->maxLength)) {
                damaged = true;
                break;
            }
            if (needed != std::end(kNeededChunks)) {
                // A chunk whose check fails is given only as far as its bytes are sound (bit rot
                // on a card or disk: the rows before the damaged byte show).
                const qint64 trusted = trustedBytes(device, at, length, feed);
                more = give(at, trusted);
                if (trusted < 12 + qint64(length)) {
                    damaged = true;
                    break;
                }
            }
            at += 12 + qint64(length);
        }
    };
    walk();
    // The note is the picture's, the same on every rectangle: where the wanted rows end before
    // the picture's last and the rest of the file is not plainly whole (a chunk cut or
    // damaged, no end chunk), the rest is decoded, unkept, to tell as the whole picture does.
    if (state.done && !state.wholeIn && !damaged && !wholeAfter(device, at, feed)) {
        state.counting = true;
        more = give(givenTo, at - givenTo);
        walk();
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (state.counting) {
        if (!state.wholeIn)
            incomplete = damaged ? dataDamaged() : dataEndsEarly();
        return std::nullopt;
    }
    if (damaged && state.done && !state.wholeIn) {
        incomplete = dataDamaged(); // past the wanted rows
        return std::nullopt;
    }
    if (damaged && !state.done) {
        if (!state.anyRow)
            return dataDamaged();
        fillMissingRows(state);
        incomplete = dataDamaged();
        return std::nullopt;
    }
    if (!state.done) {
        // Cut short (a transfer that stopped): what decoded shows, the rest plainly.
        if (!state.anyRow)
            return dataEndsEarly();
        fillMissingRows(state);
        incomplete = dataEndsEarly();
    }
    return std::nullopt;
}

} // namespace

qint64 reducedPeakBytes(QSize size, int factor, bool interlaced)
{
    // libpng's row and previous row of up to 16-bit RGBA and the finished row, the bytes fed;
    // the inflater's window and tables are far smaller.
    const qint64 rowBytes = qint64(size.width()) * (8 + 8 + 4);
    return boxSinkBytes(size, factor, !interlaced) + rowBytes + kFeedBytes + (qint64(1) << 20);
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
    QByteArray feed(kFeedBytes, Qt::Uninitialized);
    std::vector<QRgb> pixels(size_t(size.width()));
    QString incomplete;
    if (const std::optional<QString> why = decodeInto(device, *header, *sink, feed, pixels, incomplete))
        return ImageLoad::failure(ImageStatus::NotAPicture, *why, size);
    device->seek(0);
    ImageLoad load = loadFromSink(*sink, size);
    if (load.ok())
        load.incomplete = incomplete;
    return load;
}

ImageLoad decodeReduced(QIODevice* device, int factor)
{
    return readPixels(device, boxSinks(std::max(1, factor)));
}

} // namespace zv::png
