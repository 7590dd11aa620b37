/*
 * Implements the bounds-checked Exif reading: it finds the APP1 segment that carries "Exif\0\0" in
 * a JPEG by one of two layouts, copies its TIFF payload into an ExifReader, and reads directories,
 * entries and values from that copy in the byte order the TIFF header names. locateExifBlock is
 * the shared rule behind the FirstOrAfterApp0 layout, while payloadAnySegment walks markers up to
 * the start of the scan. Offsets are checked against the buffer in 64-bit arithmetic before any
 * byte is indexed, and a failure yields nullopt or an empty array. Nothing is cached: ifdOffset,
 * find and entries walk the directories again on each call.
 */
#include "platform/exif/exifreader.h"

namespace zv::exif {

namespace {

// Six bytes, so sizeof gives both the compared length and the distance from the length field to
// the TIFF header.
constexpr char kExifIdentifier[6] = {'E', 'x', 'i', 'f', '\0', '\0'};

// JPEG markers (ITU T.81, table B.1).
constexpr uint8_t kSoi = 0xD8;
constexpr uint8_t kEoi = 0xD9;
constexpr uint8_t kSos = 0xDA;
constexpr uint8_t kApp0 = 0xE0;
constexpr uint8_t kApp1 = 0xE1;

// No bounds check of its own: every caller has already checked that i lies inside the view. The
// cast to unsigned keeps the shifts in the readers from sign-extending.
uint8_t byteAt(QByteArrayView bytes, qsizetype i)
{
    return static_cast<uint8_t>(bytes[i]);
}

// JPEG segment lengths are big-endian whatever the TIFF byte order is. The 64-bit sum cannot wrap
// for an offset derived from a 16-bit length.
std::optional<uint16_t> bigEndian16(QByteArrayView bytes, uint64_t offset)
{
    if (offset + 2 > uint64_t(bytes.size()))
        return std::nullopt;
    return uint16_t(byteAt(bytes, qsizetype(offset)) << 8 | byteAt(bytes, qsizetype(offset + 1)));
}

bool hasExifIdentifier(QByteArrayView bytes, uint64_t offset)
{
    if (offset + sizeof kExifIdentifier > uint64_t(bytes.size()))
        return false;
    return bytes.sliced(qsizetype(offset), sizeof kExifIdentifier) == QByteArrayView(kExifIdentifier, 6);
}

// The payload of an APP1 segment whose marker lies at markerPos, clipped to the file's end
// (a truncated file still gives what it holds).
QByteArray app1Payload(QByteArrayView jpeg, uint64_t markerPos)
{
    // The length counts its own two bytes but not the marker, so it must cover 2 + 6 bytes for the
    // identifier. With the marker at 2 and a length of 0x1000, the payload runs from 12 to
    // min(4098, file size).
    const auto length = bigEndian16(jpeg, markerPos + 2);
    if (!length || *length < 2 + sizeof kExifIdentifier || !hasExifIdentifier(jpeg, markerPos + 4))
        return {};
    const uint64_t begin = markerPos + 4 + sizeof kExifIdentifier;
    const uint64_t end = std::min<uint64_t>(markerPos + 2 + *length, uint64_t(jpeg.size()));
    // A length of exactly 8, or a file cut inside the identifier, leaves no payload, which counts
    // as none.
    if (begin >= end)
        return {};
    return jpeg.sliced(qsizetype(begin), qsizetype(end - begin)).toByteArray();
}

QByteArray payloadFirstOrAfterApp0(QByteArrayView jpeg)
{
    // The same placement rule as the shooting-date writer, so both see one segment.
    const auto place = locateExifBlock(jpeg);
    if (!place || !place->found || place->tiffBegin >= place->tiffEnd)
        return {};
    return jpeg.sliced(place->tiffBegin, place->tiffEnd - place->tiffBegin).toByteArray();
}

QByteArray payloadAnySegment(QByteArrayView jpeg)
{
    // Starts after the two SOI bytes.
    uint64_t pos = 2;
    const uint64_t size = uint64_t(jpeg.size());
    while (pos + 2 <= size) {
        // A byte other than 0xFF where a marker must stand means a broken structure, and no
        // further marker is searched for.
        if (byteAt(jpeg, qsizetype(pos)) != 0xFF)
            return {};
        const uint8_t marker = byteAt(jpeg, qsizetype(pos + 1));
        // Runs of 0xFF before a marker are skipped one byte at a time.
        if (marker == 0xFF) { // fill byte before a marker
            ++pos;
            continue;
        }
        // Exif data after the start of the scan is not looked for.
        if (marker == kSos || marker == kEoi)
            return {};
        // TEM and RST0–RST7 stand alone, so they are stepped over with no length read.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // markers without a length
            pos += 2;
            continue;
        }
        const auto length = bigEndian16(jpeg, pos + 2);
        // A length below 2 cannot cover its own bytes, and the walk ends there.
        if (!length || *length < 2)
            return {};
        // An APP1 with some other payload is stepped over like any other segment.
        if (marker == kApp1 && hasExifIdentifier(jpeg, pos + 4))
            return app1Payload(jpeg, pos);
        // The next marker stands at pos + 2 + length, because the length counts itself but not the
        // marker.
        pos += 2 + uint64_t(*length);
    }
    return {};
}

} // namespace

// The 0 for an unknown type makes valueSize nullopt, and callers treat that as an unreadable
// value.
int fieldTypeSize(uint16_t type)
{
    switch (static_cast<FieldType>(type)) {
    case FieldType::Byte:
    case FieldType::Ascii:
    case FieldType::SByte:
    case FieldType::Undefined:
        return 1;
    case FieldType::Short:
    case FieldType::SShort:
        return 2;
    case FieldType::Long:
    case FieldType::SLong:
    case FieldType::Float:
        return 4;
    case FieldType::Rational:
    case FieldType::SRational:
    case FieldType::Double:
        return 8;
    }
    return 0;
}

std::optional<uint64_t> Entry::valueSize() const
{
    const int unit = fieldTypeSize(type);
    if (unit == 0)
        return std::nullopt;
    return uint64_t(count) * uint64_t(unit); // at most 2^32 x 8: no overflow in 64 bits
}

// A value of four bytes or fewer lies in the entry's last four bytes, at entryOffset + 8. For
// example, Short x 2 is inline, but Short x 3 (6 bytes) lies at valueField. An unknown type also
// falls back to valueField.
uint32_t Entry::valueOffset() const
{
    const auto size = valueSize();
    if (size && *size <= 4)
        return entryOffset + 8;
    return valueField;
}

std::optional<ExifBlockPlace> locateExifBlock(QByteArrayView jpeg)
{
    // Needs at least SOI plus one marker.
    if (jpeg.size() < 4 || byteAt(jpeg, 0) != 0xFF || byteAt(jpeg, 1) != kSoi)
        return std::nullopt;
    ExifBlockPlace place;
    place.segment = 2;
    // Read as one big-endian word, so 0xFFE1 means an APP1 marker right after SOI.
    const auto first = bigEndian16(jpeg, 2);
    bool app1 = first == (0xFF00 | kApp1);
    if (first == (0xFF00 | kApp0)) {
        const auto app0Length = bigEndian16(jpeg, 4);
        if (!app0Length || *app0Length < 2)
            return std::nullopt;
        // The APP0 length sits at 4, so the next segment starts at 2 + 2 + length. A 16-byte APP0
        // puts it at 20. If that lies past the end, the length read below fails and found stays
        // false.
        place.segment = 2 + 2 + qsizetype(*app0Length);
        // The APP1 marker itself is not looked at after an APP0: only the identifier tells.
        app1 = true;
    }
    const auto length = bigEndian16(jpeg, uint64_t(place.segment) + 2);
    if (app1 && length && *length >= 2 + sizeof kExifIdentifier &&
        hasExifIdentifier(jpeg, uint64_t(place.segment) + 4)) {
        place.found = true;
        place.tiffBegin = place.segment + 4 + qsizetype(sizeof kExifIdentifier);
        // Clipped to the file, so a truncated segment still gives the bytes present.
        place.tiffEnd = std::min<qsizetype>(place.segment + 2 + qsizetype(*length), jpeg.size());
    }
    return place;
}

QByteArray findExifPayload(QByteArrayView jpeg, JpegLayout layout)
{
    if (jpeg.size() < 4 || byteAt(jpeg, 0) != 0xFF || byteAt(jpeg, 1) != kSoi)
        return {};
    return layout == JpegLayout::AnySegment ? payloadAnySegment(jpeg) : payloadFirstOrAfterApp0(jpeg);
}

ExifReader ExifReader::fromJpeg(QByteArrayView jpeg, JpegLayout layout)
{
    // No segment, or one with no payload bytes, gives an invalid reader.
    const QByteArray payload = findExifPayload(jpeg, layout);
    if (payload.isEmpty())
        return {};
    return fromTiff(payload);
}

ExifReader ExifReader::fromTiff(QByteArrayView tiff)
{
    ExifReader reader;
    if (tiff.size() < 8)
        return reader;
    // The reader owns its own copy of the bytes, so the view may die after this.
    reader.m_tiff = tiff.toByteArray();
    // "MM" in either letter case is big-endian; anything else is read as little-endian, as
    // cameras that write a damaged order mark mostly mean Intel order.
    reader.m_bigEndian = (tiff[0] == 'M' || tiff[0] == 'm') && (tiff[1] == 'M' || tiff[1] == 'm');
    // Valid only means an 8-byte header is present; the IFD0 offset is checked later, by
    // ifdOffset.
    reader.m_valid = true;
    return reader;
}

std::optional<uint16_t> ExifReader::read16(uint64_t offset) const
{
    if (offset + 2 > uint64_t(m_tiff.size()))
        return std::nullopt;
    const uint8_t a = byteAt(m_tiff, qsizetype(offset));
    const uint8_t b = byteAt(m_tiff, qsizetype(offset + 1));
    return m_bigEndian ? uint16_t(a << 8 | b) : uint16_t(b << 8 | a);
}

std::optional<uint32_t> ExifReader::read32(uint64_t offset) const
{
    if (offset + 4 > uint64_t(m_tiff.size()))
        return std::nullopt;
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t b = byteAt(m_tiff, qsizetype(offset + i));
        value |= m_bigEndian ? b << (8 * (3 - i)) : b << (8 * i);
    }
    return value;
}

std::optional<uint32_t> ExifReader::ifdOffset(Ifd ifd) const
{
    if (!m_valid)
        return std::nullopt;
    const auto ifd0 = read32(4);
    // An IFD0 offset of 0 or beyond the buffer means the data has no directories.
    if (!ifd0 || *ifd0 == 0 || *ifd0 >= uint64_t(m_tiff.size()))
        return std::nullopt;
    auto pointer = [this](Ifd parent, uint16_t tagNo) -> std::optional<uint32_t> {
        const auto entry = find(parent, tagNo);
        // Neither the pointer entry's type nor its count is checked: the raw last four bytes are
        // taken as the sub-directory's offset, and 0 counts as absent.
        if (!entry || entry->valueField == 0 || entry->valueField >= uint64_t(m_tiff.size()))
            return std::nullopt;
        return entry->valueField;
    };
    switch (ifd) {
    case Ifd::Ifd0:
        return ifd0;
    case Ifd::Exif:
        return pointer(Ifd::Ifd0, tag::ExifIfdPointer);
    case Ifd::Gps:
        return pointer(Ifd::Ifd0, tag::GpsIfdPointer);
    case Ifd::Interop:
        return pointer(Ifd::Exif, tag::InteropIfdPointer);
    case Ifd::Ifd1: {
        // IFD1 is reached through the next-directory link that follows IFD0's n 12-byte entries.
        // With n = 10 the link is read at ifd0 + 122.
        const auto n = read16(*ifd0);
        if (!n)
            return std::nullopt;
        const auto next = read32(uint64_t(*ifd0) + 2 + 12 * uint64_t(*n));
        // A next-directory link back to IFD0 would make IFD1 the same directory.
        if (!next || *next == 0 || *next == *ifd0 || *next >= uint64_t(m_tiff.size()))
            return std::nullopt;
        return next;
    }
    }
    return std::nullopt;
}

std::vector<Entry> ExifReader::entriesAt(uint32_t offset) const
{
    std::vector<Entry> result;
    const auto n = read16(offset);
    if (!n)
        return result;
    // The entry count may promise up to 65535 entries; the list stops at the first one that does
    // not lie wholly inside the buffer. That check also makes the dereferences below succeed.
    for (uint64_t k = 0; k < *n; ++k) {
        const uint64_t at = uint64_t(offset) + 2 + 12 * k;
        if (at + 12 > uint64_t(m_tiff.size()))
            break;
        Entry entry;
        entry.tag = *read16(at);
        entry.type = *read16(at + 2);
        entry.count = *read32(at + 4);
        entry.valueField = *read32(at + 8);
        entry.entryOffset = uint32_t(at);
        result.push_back(entry);
    }
    return result;
}

std::vector<Entry> ExifReader::entries(Ifd ifd) const
{
    const auto offset = ifdOffset(ifd);
    return offset ? entriesAt(*offset) : std::vector<Entry>{};
}

std::optional<Entry> ExifReader::find(Ifd ifd, uint16_t tagNo) const
{
    // Each call walks from the header again: for a sub-directory that means IFD0, then the pointer
    // entry, then the target directory.
    for (const Entry& entry : entries(ifd)) {
        if (entry.tag == tagNo)
            return entry;
    }
    return std::nullopt;
}

std::optional<QByteArray> ExifReader::valueBytes(const Entry& entry) const
{
    const auto size = entry.valueSize();
    if (!size)
        return std::nullopt;
    const uint64_t begin = entry.valueOffset();
    // valueOffset is 32-bit and the size is at most 2^35, so the 64-bit sum cannot wrap.
    if (begin + *size > uint64_t(m_tiff.size()))
        return std::nullopt;
    return m_tiff.mid(qsizetype(begin), qsizetype(*size));
}

std::optional<QByteArray> ExifReader::ascii(const Entry& entry) const
{
    auto bytes = valueBytes(entry);
    if (!bytes)
        return std::nullopt;
    // Without a zero byte the whole value comes back.
    const qsizetype zero = bytes->indexOf('\0');
    if (zero >= 0)
        bytes->truncate(zero);
    return bytes;
}

std::optional<int64_t> ExifReader::integer(const Entry& entry, uint32_t index) const
{
    // Only the index is checked against the count; each single read below does its own bounds
    // check.
    if (index >= entry.count)
        return std::nullopt;
    // Ascii, Rational, Float and Double reach the default case and give nullopt.
    const uint64_t unit = uint64_t(fieldTypeSize(entry.type));
    const uint64_t at = uint64_t(entry.valueOffset()) + unit * index;
    switch (static_cast<FieldType>(entry.type)) {
    case FieldType::Byte:
    case FieldType::Undefined:
        if (at >= uint64_t(m_tiff.size()))
            return std::nullopt;
        return byteAt(m_tiff, qsizetype(at));
    case FieldType::SByte:
        if (at >= uint64_t(m_tiff.size()))
            return std::nullopt;
        return int8_t(byteAt(m_tiff, qsizetype(at)));
    case FieldType::Short:
        if (const auto v = read16(at))
            return *v;
        return std::nullopt;
    case FieldType::SShort:
        if (const auto v = read16(at))
            return int16_t(*v);
        return std::nullopt;
    case FieldType::Long:
        if (const auto v = read32(at))
            return *v;
        return std::nullopt;
    case FieldType::SLong:
        if (const auto v = read32(at))
            return int32_t(*v);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<Rational> ExifReader::rational(const Entry& entry, uint32_t index) const
{
    const auto type = static_cast<FieldType>(entry.type);
    if ((type != FieldType::Rational && type != FieldType::SRational) || index >= entry.count)
        return std::nullopt;
    // Each rational is two 32-bit numbers, numerator first.
    const uint64_t at = uint64_t(entry.valueOffset()) + 8 * uint64_t(index);
    const auto num = read32(at);
    const auto den = read32(at + 4);
    if (!num || !den)
        return std::nullopt;
    // The signed type reinterprets both 32-bit halves as two's complement.
    if (type == FieldType::SRational)
        return Rational{int32_t(*num), int32_t(*den)};
    return Rational{*num, *den};
}

QByteArray exifThumbnail(QByteArrayView jpeg)
{
    // Uses the AnySegment layout, so an Exif segment anywhere before the scan is found.
    const ExifReader reader = ExifReader::fromJpeg(jpeg);
    const auto offsetEntry = reader.find(Ifd::Ifd1, tag::JpegInterchangeFormat);
    const auto lengthEntry = reader.find(Ifd::Ifd1, tag::JpegInterchangeFormatLength);
    if (!offsetEntry || !lengthEntry)
        return {};
    // The thumbnail offset counts from the TIFF header, like every offset in the reader.
    const auto offset = reader.integer(*offsetEntry);
    const auto length = reader.integer(*lengthEntry);
    if (!offset || !length || *offset <= 0 || *length <= 0)
        return {};
    // Both values come from at most 32-bit fields and are positive here, so the sum cannot wrap.
    const uint64_t end = uint64_t(*offset) + uint64_t(*length);
    if (end > uint64_t(reader.tiff().size()))
        return {};
    return reader.tiff().mid(qsizetype(*offset), qsizetype(*length));
}

} // namespace zv::exif
