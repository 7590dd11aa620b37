#include "platform/imaging/pngreduced.h"

#include "platform/imaging/checkedfiles.h"
#include "platform/imaging/pngheader.h"

#include <png.h>
#include <zlib.h>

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

// The chunks' check (CRC-32 over type and data, in its reflected form) and its step back over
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
    // A single damaged byte that explains what the damage makes of the check (the computed
    // check xor the stored one) in `length` checked bytes: where it stands (the earliest such
    // place) and the bits flipped in it.
    struct Byte
    {
        qint64 at = -1;
        quint8 flipped = 0;
    };
    Byte damagedByte(quint32 difference, qint64 length) const
    {
        quint32 r = difference;
        Byte found;
        for (qint64 back = 1; back <= length; ++back) {
            const quint8 in = m_byTop[r >> 24];
            r = ((r ^ m_table[in]) << 8) | in;
            if (r != 0 && r < 256)
                found = {length - back, quint8(r)};
        }
        return found;
    }

private:
    quint32 m_table[256] = {};
    quint8 m_byTop[256] = {};
};

// Whether a chunk's type is a name (four letters), as in a file whose chunks are walked right.
bool chunkName(QByteArrayView type)
{
    return std::all_of(type.begin(), type.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// The pixels' data is the run of IDAT chunks from the first that holds data on, which the
// format keeps together: a chunk after the run began that is no IDAT ends it, and an IDAT after
// that end means the chunk there was data whose type is damaged (a chunk skipped as unknown
// would leave the stream short of its bytes, and the rows after it wrong). So does a chunk
// before the run whose type is an IDAT's with one bit changed. (Empty IDAT chunks before the
// data, as a streaming encoder writes them, lose nothing to a chunk after them.)
class DataRun
{
public:
    // Where the damage stands that the chunk at `at` shows, or -1.
    qint64 damageAt(qint64 at, quint32 length, QByteArrayView type)
    {
        if (type == QByteArrayView("IDAT", 4)) {
            m_started = m_started || length > 0;
            return m_endedAt;
        }
        if (!m_started)
            return idatShaped(type) ? at : -1;
        if (m_endedAt < 0)
            m_endedAt = at;
        return -1;
    }

private:
    bool m_started = false;
    qint64 m_endedAt = -1;
};

// Chunks walked for the pixels' data before giving up; a sound file has a few dozen.
constexpr int kMaxStreamChunks = 1 << 20;

// What of a needed chunk (from its length field) is given to the decoder: `give` bytes, and
// whether the chunk is trusted whole (the walk goes on after it).
struct Trust
{
    qint64 give = 0;
    bool whole = false;
};

// How far a needed chunk's bytes can be trusted, from its check and, for the pixels' data, from
// the zlib stream's own check (Adler-32 over every inflated byte). Nothing is held of the chunk
// but a block at a time, however long it is; each question reads the file through once or
// twice. The buffers are made once, before libpng's jump.
class ChunkTrust
{
public:
    ChunkTrust(QIODevice* device, const Header& header)
        : m_device(device), m_header(header), m_in(kBlockBytes, Qt::Uninitialized),
          m_out(kBlockBytes, Qt::Uninitialized)
    {
    }

    // All of the chunk at `at` when its check holds or cannot be read (the file is cut there).
    // Else, for the pixels' data, all of it when the zlib stream inflates soundly to its end
    // (the damage is in the check alone); up to the one damaged byte the check points to when
    // the stream with that byte put right is sound; up to the end of data the check finds where
    // the length field is damaged. Else the chunk's data without its check when only the check
    // differs, in one byte; or none.
    Trust of(qint64 at, quint32 length, QByteArrayView type)
    {
        const qint64 fileSize = m_device->size();
        const qint64 whole = 12 + qint64(length);
        const bool pixels = type == QByteArrayView("IDAT", 4);
        if (at + whole > fileSize) {
            // A length beyond the file: a file cut in this chunk, or a damaged length, which
            // the check found at the chunk's real end tells. A file whose end chunk follows
            // is not cut: where no check holds (a second damage in the chunk), none of its
            // data is known good.
            bool endChunkAfter = false;
            if (const std::optional<qint64> data = dataByCheck(at, &endChunkAfter))
                return {8 + std::min<qint64>(*data, length), false};
            return endChunkAfter ? Trust{0, false} : Trust{whole, true};
        }
        if (!m_device->seek(at + 4))
            return {whole, true};
        quint32 crc = 0xFFFFFFFFu;
        for (qint64 left = 4 + qint64(length); left > 0;) {
            const qint64 n = m_device->read(m_in.data(), std::min<qint64>(left, m_in.size()));
            if (n <= 0)
                return {whole, true};
            crc = m_check.add(crc, m_in.constData(), n);
            left -= n;
        }
        char stored[4];
        if (m_device->read(stored, 4) != 4)
            return {whole, true};
        const quint32 difference = (crc ^ 0xFFFFFFFFu) ^ qFromBigEndian<quint32>(stored);
        if (difference == 0)
            return {whole, true};
        if (pixels && streamSound())
            return {whole, true};
        for (int shift = 0; shift < 32; shift += 8)
            if ((difference & ~(0xFFu << shift)) == 0)
                return {8 + qint64(length), false}; // the check alone
        const ChunkCheck::Byte byte = m_check.damagedByte(difference, 4 + qint64(length));
        // A damaged type leaves nothing of the chunk. In the pixels' data, which may be long
        // enough for a damage of several bytes to pass for one elsewhere, the byte is taken
        // only when the stream is sound with it put right; the other chunks are short.
        if (byte.at >= 4 && (!pixels || streamSound(at + 4 + byte.at, byte.flipped)))
            return {4 + byte.at, false};
        if (const std::optional<qint64> data = dataByCheck(at))
            return {8 + std::min<qint64>(*data, length), false};
        return {0, false};
    }

private:
    static constexpr qint64 kBlockBytes = qint64(64) << 10;

    // Whether the pixels' data, read in the file's order with the byte at `fixAt` xor `flip`,
    // inflates to its end (zlib checks its Adler-32 there) into exactly the bytes the rows
    // need. The inflater stops at that many bytes, as a sound file's reading does. Without a
    // byte put right the answer is kept.
    bool streamSound(qint64 fixAt = -1, quint8 flip = 0)
    {
        if (fixAt < 0 && m_sound)
            return *m_sound;
        const bool sound = inflatesSoundly(fixAt, flip);
        if (fixAt < 0)
            m_sound = sound;
        return sound;
    }

    bool inflatesSoundly(qint64 fixAt, quint8 flip)
    {
        z_stream z{};
        if (inflateInit(&z) != Z_OK)
            return false;
        const qint64 expected = inflatedBytes(m_header);
        const qint64 fileSize = m_device->size();
        qint64 out = 0;
        int result = Z_OK;
        // The chunks are read in order a block at a time: a seek and a read a chunk would make a
        // file of a million empty chunks cost seconds.
        qint64 blockAt = 8; // the file's offset of the block's first byte
        qint64 have = 0;    // bytes in the block
        qint64 used = 0;    // of them, those taken
        // Up to `max` of the next bytes, in place in the block; none at the file's end.
        const auto next = [&](qint64 max) -> std::pair<char*, qint64> {
            if (used == have) {
                blockAt += have;
                used = have = 0;
                if (!m_device->seek(blockAt) || (have = m_device->read(m_in.data(), m_in.size())) <= 0) {
                    have = 0;
                    return {nullptr, 0};
                }
                if (fixAt >= blockAt && fixAt < blockAt + have)
                    m_in[fixAt - blockAt] = char(m_in[fixAt - blockAt] ^ flip);
            }
            const qint64 n = std::min(max, have - used);
            used += n;
            return {m_in.data() + used - n, n};
        };
        const auto skip = [&](qint64 n) {
            const qint64 inBlock = std::min(n, have - used);
            used += inBlock;
            if (n > inBlock) { // past the block: the next is read from there
                blockAt += have + (n - inBlock);
                used = have = 0;
            }
        };
        bool sawData = false;
        for (int n = 0; n < kMaxStreamChunks && result == Z_OK; ++n) {
            char head[8];
            qint64 headBytes = 0;
            while (headBytes < 8) {
                const auto [bytes, got] = next(8 - headBytes);
                if (got == 0)
                    break;
                std::memcpy(head + headBytes, bytes, size_t(got));
                headBytes += got;
            }
            const qint64 at = blockAt + used - headBytes;
            const quint32 length = qFromBigEndian<quint32>(head);
            const QByteArrayView type(head + 4, 4);
            if (headBytes < 8 || type == QByteArrayView("IEND", 4) || length > 0x7fffffffu ||
                at + 12 + qint64(length) > fileSize)
                break;
            if (type != QByteArrayView("IDAT", 4)) {
                if (sawData)
                    break; // the run of IDAT chunks is the data
                skip(qint64(length) + 4);
                continue;
            }
            sawData = sawData || length > 0;
            for (qint64 left = length; left > 0 && result == Z_OK;) {
                const auto [bytes, got] = next(left);
                if (got == 0) {
                    result = Z_DATA_ERROR;
                    break;
                }
                z.next_in = reinterpret_cast<Bytef*>(bytes);
                z.avail_in = uInt(got);
                while (z.avail_in > 0 && result == Z_OK) {
                    z.next_out = reinterpret_cast<Bytef*>(m_out.data());
                    z.avail_out = uInt(m_out.size());
                    result = inflate(&z, Z_NO_FLUSH);
                    out += m_out.size() - z.avail_out;
                    if (out > expected)
                        result = Z_DATA_ERROR;
                }
                left -= got;
            }
            skip(4); // the check
        }
        inflateEnd(&z);
        return result == Z_STREAM_END && out == expected;
    }

    // The length of the data of the chunk at `at` where its length field is damaged: the first
    // place after its type where the check of the bytes before it is the four bytes there and
    // the head of a chunk follows. Read through to the file's end at most; where nothing is
    // found, `endChunkAfter` (when given) tells whether a whole end chunk stands after the
    // chunk's type.
    std::optional<qint64> dataByCheck(qint64 at, bool* endChunkAfter = nullptr)
    {
        static constexpr char kEndChunk[] = "\0\0\0\0IEND\xae\x42\x60\x82";
        const qint64 fileSize = m_device->size();
        const qint64 dataFrom = at + 8;
        quint32 crc = 0xFFFFFFFFu;
        // The bytes from `from` on are read a block at a time, each block the next twelve
        // bytes longer: a place is tried with the check and the next chunk's head after it.
        for (qint64 from = at + 4; from + 12 <= fileSize;) {
            if (!m_device->seek(from))
                return std::nullopt;
            const qint64 got = m_device->read(m_in.data(), std::min<qint64>(m_in.size(), fileSize - from));
            if (got < 12)
                return std::nullopt;
            const char* bytes = m_in.constData();
            const qint64 places = got - 11; // the places tried in this block
            for (qint64 i = 0; i < places; ++i) {
                if (from + i >= dataFrom && (crc ^ 0xFFFFFFFFu) == qFromBigEndian<quint32>(bytes + i) &&
                    chunkName(QByteArrayView(bytes + i + 8, 4)))
                    return from + i - dataFrom;
                if (endChunkAfter && from + i >= dataFrom && bytes[i] == 0 &&
                    std::memcmp(bytes + i, kEndChunk, 12) == 0)
                    *endChunkAfter = true;
                crc = m_check.add(crc, bytes + i, 1);
            }
            from += places;
        }
        return std::nullopt;
    }

    QIODevice* m_device;
    const Header& m_header;
    const ChunkCheck m_check;
    QByteArray m_in;
    QByteArray m_out;
    std::optional<bool> m_sound;
};

// Whether the chunks from `at` on are whole up to the end chunk: none cut by the file's end, of
// a type that is no name or a length beyond bounds, nor a needed one not trusted whole, nor one
// the run of the pixels' data (as walked up to `at`) shows damaged.
bool wholeAfter(QIODevice* device, qint64 at, ChunkTrust& trust, DataRun run)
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
        if (length > 0x7fffffffu || at + 12 + qint64(length) > fileSize || !chunkName(type) ||
            run.damageAt(at, length, type) >= 0)
            return false;
        const bool needed = std::any_of(std::begin(kNeededChunks), std::end(kNeededChunks),
                                        [&](const NeededChunk& c) { return type == QByteArrayView(c.type, 4); });
        if (needed && !trust.of(at, length, type).whole)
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

// The picture's note found from the rows after a rectangle, by the file (empty: whole).
CheckedFiles<QString>& notesAfterRows()
{
    static CheckedFiles<QString> notes(8, qint64(64) << 10,
                                       [](const QString& note) { return qint64(note.size()) * 2 + 64; });
    return notes;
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
    ChunkTrust trust(device, header);
    std::optional<CheckedFile> file; // the file, where the rows after the wanted ones tell its note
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
    // What of a chunk whose check fails is given is decided here (see ChunkTrust): a chunk given
    // whole is sound.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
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
    qint64 trustedTo = 0; // where the bytes given of a chunk not trusted whole end
    DataRun run;
    const auto walk = [&] {
        while (more && !enough() && at + 8 <= fileSize) {
            char head[8];
            if (!device->seek(at) || device->read(head, 8) != 8)
                break;
            const quint32 length = qFromBigEndian<quint32>(head);
            const QByteArrayView type(head + 4, 4);
            if (const qint64 damageAt = run.damageAt(at, length, type); damageAt >= 0) {
                damaged = true;
                trustedTo = damageAt;
                break;
            }
            const auto needed = std::find_if(std::begin(kNeededChunks), std::end(kNeededChunks),
                                             [&](const NeededChunk& c) { return type == QByteArrayView(c.type, 4); });
            if (!chunkName(type) || length > 0x7fffffffu ||
                (needed != std::end(kNeededChunks) && length > needed->maxLength)) {
                damaged = true;
                trustedTo = at;
                break;
            }
            if (needed != std::end(kNeededChunks)) {
                // A chunk whose check fails is given only as far as its bytes are sound (bit rot
                // on a card or disk: the rows before the damaged byte show).
                const Trust trusted = trust.of(at, length, type);
                more = give(at, trusted.give);
                if (!trusted.whole) {
                    damaged = true;
                    trustedTo = at + trusted.give;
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
    // A damaged chunk past them is decoded as far as it is trusted: the rows it holds may
    // still make the picture whole. What that found is kept for the file (checkedfiles.h).
    if (state.done && !state.wholeIn)
        file = checkedFile(device);
    if (const std::optional<QString> kept = notesAfterRows().find(file)) {
        png_destroy_read_struct(&png, &info, nullptr);
        incomplete = *kept;
        return std::nullopt;
    }
    if (state.done && !state.wholeIn && (damaged || !wholeAfter(device, at, trust, run))) {
        state.counting = true;
        if (damaged) {
            give(givenTo, std::max<qint64>(0, trustedTo - givenTo));
        } else {
            more = give(givenTo, at - givenTo);
            walk();
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (state.counting && !state.wholeIn)
        incomplete = damaged ? dataDamaged() : dataEndsEarly();
    notesAfterRows().keep(device, file, incomplete);
    if (state.counting)
        return std::nullopt;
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
