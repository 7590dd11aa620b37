/*
 * Reads the first directory of a TIFF file straight from the device, in the byte order its header
 * names. The results show whether the strip or tile data can fill the size the directory claims,
 * whether the file stops before its directory or tables, and how to shorten byte counts that run
 * past the file's end. parseDirectory reads the eight-byte header and the twelve-byte entries into
 * a table by tag, along with each entry's place in the file; readDirectory and
 * countsEndingAtFileEnd build on it, and dataCoversHeader on readDirectory. endsBeforeDirectory
 * walks the entries itself, since a cut directory is exactly what it looks for. Each public
 * function seeks back to the position it found the device at.
 */
#include "platform/imaging/tiffheader.h"

#include <QHash>
#include <QList>
#include <QtEndian>

#include <algorithm>

namespace zv::tiff {

namespace {

// Tags numbered as the TIFF standard numbers them; only those the checks below read.
enum Tag : quint16 {
    ImageWidth = 256,
    ImageLength = 257,
    BitsPerSample = 258,
    Compression = 259,
    Photometric = 262,
    StripOffsets = 273,
    SamplesPerPixel = 277,
    PlanarConfiguration = 284,
    StripByteCounts = 279,
    TileOffsets = 324,
    TileByteCounts = 325,
    ExtraSamples = 338,
    SampleFormat = 339,
};

// The field types whose values are read; any other type gives typeBytes 0, and its entry is
// treated as unreadable.
enum Type : quint16 { Byte = 1, Short = 3, Long = 4 };

// Strips or tiles looked at; a sound picture within the pixel limit has far fewer.
constexpr quint32 kMaxParts = 1u << 22;

// Reads ranges of the device and its 16- and 32-bit numbers in the file's byte order; the size is
// taken once, at construction, and every bound check uses it.
class Reader
{
public:
    Reader(QIODevice* device, bool bigEndian) : m_device(device), m_big(bigEndian), m_size(device->size()) {}

    qint64 fileSize() const { return m_size; }

    // Bytes at an absolute offset: an empty array when the offset is negative, past the end or
    // cannot be sought to, and fewer than `length` bytes near the end, so callers compare the size
    // they got with what they asked for.
    QByteArray at(qint64 offset, qint64 length) const
    {
        if (offset < 0 || length < 0 || offset > m_size || !m_device->seek(offset))
            return {};
        return m_device->read(length);
    }
    quint16 u16(const char* p) const { return m_big ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p); }
    quint32 u32(const char* p) const { return m_big ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p); }
    bool bigEndian() const { return m_big; }

private:
    QIODevice* m_device;
    bool m_big;
    qint64 m_size;
};

// One directory entry without its tag: the field type, the count of values and the raw value
// field, which holds the values themselves when they fit in four bytes and their offset otherwise.
struct Entry
{
    quint16 type = 0;
    quint32 count = 0;
    QByteArray value; // the value field's four bytes
};

int typeBytes(quint16 type)
{
    return type == Byte ? 1 : type == Short ? 2 : type == Long ? 4 : 0;
}

// The values of an entry of bytes, shorts or longs (at most `limit` of them); nothing when
// the entry has another type or its values lie outside the file.
std::optional<QList<quint32>> values(const Reader& r, const Entry& e, quint32 limit)
{
    const int size = typeBytes(e.type);
    // A count of zero or above the caller's limit is refused before anything is read or reserved,
    // so a damaged count cannot ask for a huge list.
    if (size == 0 || e.count == 0 || e.count > limit)
        return std::nullopt;
    const qint64 bytes = qint64(e.count) * size;
    // For example, two shorts (4 bytes) are taken from the field itself, while three shorts (6
    // bytes) are read from the offset the field holds.
    const QByteArray data = bytes <= 4 ? e.value : r.at(r.u32(e.value.constData()), bytes);
    if (data.size() < bytes)
        return std::nullopt;
    QList<quint32> out;
    out.reserve(e.count);
    for (quint32 i = 0; i < e.count; ++i) {
        const char* p = data.constData() + qint64(i) * size;
        out.append(size == 1 ? quint32(uchar(*p)) : size == 2 ? r.u16(p) : r.u32(p));
    }
    return out;
}

// Exactly one value, since values refuses any count above the limit of 1.
std::optional<quint32> single(const Reader& r, const Entry& e)
{
    const auto v = values(r, e, 1);
    return v ? std::optional(v->first()) : std::nullopt;
}

// The first directory's entries, each with where it stands in the file; nothing when the file
// is no TIFF or its directory lies past its end. The device's position is left where it is.
struct Parsed
{
    Reader r;
    QHash<quint16, Entry> tags;
    QHash<quint16, qint64> entryAt;
};

std::optional<Parsed> parseDirectory(QIODevice* device)
{
    // The big-endian mark is built with its length given because its third byte is zero; 'M' at
    // the start selects big-endian reading.
    const QByteArray head = device->seek(0) ? device->read(8) : QByteArray();
    if (head.size() < 8 || !(head.startsWith("II*\0") || head.startsWith(QByteArray("MM\0*", 4))))
        return std::nullopt;
    Parsed p{Reader(device, head.at(0) == 'M'), {}, {}};
    const quint32 ifd = p.r.u32(head.constData() + 4);
    const QByteArray countBytes = p.r.at(ifd, 2);
    if (countBytes.size() < 2)
        return std::nullopt;
    // The entry count; for example, 15 entries take 180 bytes after the two-byte count.
    const quint16 count = p.r.u16(countBytes.constData());
    const QByteArray entries = p.r.at(qint64(ifd) + 2, qint64(count) * 12);
    if (entries.size() < qint64(count) * 12)
        return std::nullopt;
    for (int i = 0; i < count; ++i) {
        const char* e = entries.constData() + i * 12;
        const quint16 tag = p.r.u16(e);
        // A tag that appears twice keeps its last entry, as QHash::insert replaces the earlier
        // one.
        p.tags.insert(tag, Entry{p.r.u16(e + 2), p.r.u32(e + 4), QByteArray(e + 8, 4)});
        // The entry's own offset, so that countsEndingAtFileEnd can find a value stored inside the
        // entry, 8 bytes in.
        p.entryAt.insert(tag, qint64(ifd) + 2 + qint64(i) * 12);
    }
    return p;
}

} // namespace

std::optional<Directory> readDirectory(QIODevice* device)
{
    // Every return goes through restore, so the caller's position survives the reads below.
    const qint64 start = device->pos();
    const auto restore = [&](std::optional<Directory> d) {
        device->seek(start);
        return d;
    };
    const std::optional<Parsed> parsed = parseDirectory(device);
    if (!parsed)
        return restore(std::nullopt);
    const Reader& r = parsed->r;
    const QHash<quint16, Entry>& tags = parsed->tags;
    // A missing tag takes its fallback (one sample, compression 1, photometric -1 so absence stays
    // distinct); a tag that is present but does not hold exactly one readable value fails the
    // whole directory.
    const auto number = [&](Tag tag, quint32 fallback) -> std::optional<quint32> {
        if (!tags.contains(tag))
            return fallback;
        return single(r, tags.value(tag));
    };
    const auto width = number(ImageWidth, 0);
    const auto height = number(ImageLength, 0);
    const auto samples = number(SamplesPerPixel, 1);
    const auto compression = number(Compression, 1);
    const auto photometric = number(Photometric, quint32(-1));
    // The dimensions must fit an int for QSize, and the sample count a 16-bit number.
    if (!width || !height || !samples || !compression || !photometric || *width == 0 || *height == 0 ||
        *width > INT32_MAX || *height > INT32_MAX || *samples == 0 || *samples > 0xFFFF)
        return restore(std::nullopt);

    Directory d;
    d.size = QSize(int(*width), int(*height));
    d.compression = int(*compression);
    d.photometric = int(*photometric);
    // One bits value stands for every sample.
    if (tags.contains(BitsPerSample)) {
        const auto bits = values(r, tags.value(BitsPerSample), 0xFFFF);
        if (!bits)
            return restore(std::nullopt);
        // For example, three samples with a single BitsPerSample value of 8 give 24 bits, because
        // indexes past the list reuse its last value.
        for (quint32 i = 0; i < *samples; ++i)
            d.bitsPerPixel += bits->at(std::min<qsizetype>(i, bits->size() - 1));
        d.bitsPerSample = int(std::min<quint32>(bits->first(), 0xFFFF));
    } else {
        // Without the tag, each sample counts as one bit.
        d.bitsPerPixel = *samples;
        d.bitsPerSample = 1;
    }
    d.planesApart = number(PlanarConfiguration, 1).value_or(1) == 2;
    // One format a sample, or one for all.
    if (tags.contains(SampleFormat)) {
        const auto formats = values(r, tags.value(SampleFormat), 0xFFFF);
        // Only the first sample's format decides.
        d.floatingPoint = formats && formats->first() == 3;
    }
    if (tags.contains(ExtraSamples)) {
        if (const auto extra = values(r, tags.value(ExtraSamples), 0xFFFF)) {
            // Extra-sample value 2 marks unassociated alpha and 1 associated alpha, as in the TIFF
            // standard.
            d.unassociatedAlpha = extra->contains(2);
            d.associatedAlpha = extra->contains(1);
        }
    }

    // A file with tile offsets is read as tiled, whatever strip tags it also has.
    const bool tiled = tags.contains(TileOffsets);
    const auto offsets = tags.contains(tiled ? TileOffsets : StripOffsets)
                             ? values(r, tags.value(tiled ? TileOffsets : StripOffsets), kMaxParts)
                             : std::nullopt;
    if (!offsets)
        return restore(std::nullopt);
    const Tag countsTag = tiled ? TileByteCounts : StripByteCounts;
    // Counts are optional, but counts that are present and unreadable fail the directory.
    std::optional<QList<quint32>> counts;
    if (tags.contains(countsTag)) {
        counts = values(r, tags.value(countsTag), kMaxParts);
        if (!counts)
            return restore(std::nullopt);
    }
    for (qsizetype i = 0; i < offsets->size(); ++i) {
        const qint64 offset = offsets->at(i);
        // The bytes from the part's offset to the file's end, or 0 for an offset past it.
        const qint64 there = std::max<qint64>(0, r.fileSize() - offset);
        // Without byte counts a reader takes the rest of the file.
        const qint64 claimed = counts ? (i < counts->size() ? qint64(counts->at(i)) : 0) : there;
        // For example, in a 10,000-byte file, a part at 9,000 claiming 4,000 adds 1,000 bytes and
        // a quarter of a part held, and marks the file cut; a part with no count adds no bytes but
        // counts as held whole.
        d.dataBytes += std::min(claimed, there);
        d.partsHeld += claimed > there ? double(there) / double(claimed) : 1.0;
        d.cut = d.cut || claimed > there;
    }
    // Parts are counted by offsets; counts beyond them are ignored.
    d.parts = offsets->size();
    return restore(d);
}

qint64 expansionRatio(int compression)
{
    switch (compression) {
    case 1:
        return 1;
    case 32773: // PackBits: two bytes give at most 128
        return 128;
    case 5: // LZW: a code of at least 9 bits gives at most 4,096 bytes
        return 3641;
    case 8:
    case 32946: // Deflate
        return 1032;
    case 7: // JPEG: an 8 x 8 block of a sample costs at least a bit
        return 512;
    default:
        // Any other code gives 0, which dataCoversHeader takes as no bound.
        return 0;
    }
}

bool dataCoversHeader(QIODevice* device)
{
    const std::optional<Directory> d = readDirectory(device);
    if (!d || d->dataBytes <= 0)
        return false;
    const qint64 ratio = expansionRatio(d->compression);
    // A compression without a known ratio passes once any data is present.
    if (ratio == 0)
        return true;
    // YCbCr pictures may store chroma for a quarter of the pixels or less: count the luma alone.
    const qint64 bits = d->photometric == 6 ? std::max<qint64>(d->bitsPerPixel / 3, 1) : d->bitsPerPixel;
    const qint64 pixels = qint64(d->size.width()) * d->size.height(); // below 2^62
    // The picture's bytes; the guard caps them at INT64_MAX / 8 where pixels times bits would
    // overflow.
    const qint64 needed = pixels > INT64_MAX / 8 / std::max<qint64>(bits, 1) ? INT64_MAX / 8 : pixels * bits / 8;
    // A little slack for each part's own header (a deflate stream's wrapper, a JPEG's tables).
    const qint64 slack = 64;
    if (!d->cut)
        return (d->dataBytes + slack) >= needed / ratio;
    constexpr qint64 kDensest = 3641; // LZW's, the largest of the ratios above
    // The picture's bytes scaled by the share of parts held: for example, 4.5 of 10 parts held
    // require 45% of them at this compression's own ratio.
    const auto held = qint64(double(needed) * std::min(1.0, d->partsHeld / double(std::max<qint64>(1, d->parts))));
    // Both bounds must hold, so a small fragment cannot pass by claiming that almost nothing of
    // the picture lies in the file.
    return (d->dataBytes + slack) >= held / ratio && (d->dataBytes + slack) >= needed / kDensest;
}

bool endsBeforeDirectory(QIODevice* device)
{
    const qint64 start = device->pos();
    const QByteArray head = device->seek(0) ? device->read(8) : QByteArray();
    // A file that is not a TIFF, or whose directory offset points into the header, counts as not
    // ending early.
    bool ends = false;
    if (head.size() == 8 && (head.startsWith("II*\0") || head.startsWith(QByteArray("MM\0*", 4)))) {
        const Reader r(device, head.at(0) == 'M');
        const qint64 ifd = r.u32(head.constData() + 4);
        const QByteArray countBytes = r.at(ifd, 2);
        // A directory at or within one byte of the end leaves no count to read.
        if (ifd >= 8 && countBytes.size() < 2) {
            ends = true;
        } else if (ifd >= 8) {
            const qint64 count = r.u16(countBytes.constData());
            // count is at most 65,535, so count * 12 cannot overflow.
            const QByteArray entries = r.at(ifd + 2, count * 12);
            ends = entries.size() < count * 12;
            // The tables the pixels need, where they stand out of the directory.
            for (qint64 i = 0; !ends && i < count; ++i) {
                const char* e = entries.constData() + i * 12;
                const quint16 tag = r.u16(e);
                if (tag != StripOffsets && tag != StripByteCounts && tag != TileOffsets && tag != TileByteCounts &&
                    tag != BitsPerSample)
                    continue;
                // Values over four bytes lie at the offset the entry holds; for example, 100 long
                // strip offsets take 400 bytes and must end within the file. A type with no known
                // size gives 0 bytes and passes.
                const qint64 bytes = qint64(r.u32(e + 4)) * typeBytes(r.u16(e + 2));
                ends = bytes > 4 && qint64(r.u32(e + 8)) + bytes > r.fileSize();
            }
        }
    }
    device->seek(start);
    return ends;
}

std::optional<CountsRewrite> countsEndingAtFileEnd(QIODevice* device)
{
    const qint64 start = device->pos();
    const auto restore = [&](std::optional<CountsRewrite> rewrite) {
        device->seek(start);
        return rewrite;
    };
    const std::optional<Parsed> parsed = parseDirectory(device);
    if (!parsed)
        return restore(std::nullopt);
    const Reader& r = parsed->r;
    const bool tiled = parsed->tags.contains(TileOffsets);
    const Tag countsTag = tiled ? TileByteCounts : StripByteCounts;
    // A missing counts tag gives a default Entry of type 0, so size is 0 and nothing is rewritten.
    const Entry counts = parsed->tags.value(countsTag);
    const int size = typeBytes(counts.type);
    const auto offsets = values(r, parsed->tags.value(tiled ? TileOffsets : StripOffsets), kMaxParts);
    const auto claimed = values(r, counts, kMaxParts);
    if (!offsets || !claimed || size == 0)
        return restore(std::nullopt);
    const qint64 bytes = qint64(counts.count) * size;
    CountsRewrite rewrite;
    // Counts of four bytes or fewer sit in the entry's value field, 8 bytes into the entry; larger
    // ones sit at the offset that field holds.
    rewrite.at = bytes <= 4 ? parsed->entryAt.value(countsTag) + 8 : qint64(r.u32(counts.value.constData()));
    // The bytes start as the counts exactly as stored, so parts that are not cut keep their
    // counts.
    rewrite.bytes = bytes <= 4 ? counts.value.first(bytes) : r.at(rewrite.at, bytes);
    bool cut = false;
    for (qsizetype i = 0; i < std::min(offsets->size(), claimed->size()); ++i) {
        const qint64 offset = offsets->at(i);
        // Parts that start past the end, or end within the file, are left alone; for example, in a
        // 10,000-byte file a part at 9,000 claiming 4,000 is rewritten to 1,000.
        if (offset >= r.fileSize() || offset + qint64(claimed->at(i)) <= r.fileSize())
            continue;
        // Smaller than the count it replaces, so it fits the count's type.
        const quint32 held = quint32(r.fileSize() - offset);
        char* at = rewrite.bytes.data() + i * size;
        for (int b = 0; b < size; ++b)
            at[r.bigEndian() ? size - 1 - b : b] = char((held >> (8 * b)) & 0xff);
        cut = true;
    }
    // Nothing is returned when no count changed, so callers read the file as it is.
    return restore(cut ? std::optional(rewrite) : std::nullopt);
}

} // namespace zv::tiff
