#pragma once
// ExifReader: a bounds-checked reader of the Exif data of a JPEG file (or of a bare TIFF
// structure). It never trusts a byte: every offset and count is checked in 64-bit arithmetic
// against the TIFF buffer before it is used, so any input gives either values or "nothing".
// Value type; it owns a copy of the TIFF bytes. Safe to use from any thread.
//
// Offsets handed in and out count from the first byte of the TIFF header (the "II"/"MM"),
// as the Exif format does.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace zv::exif {

// Tag numbers of the TIFF and Exif formats that the program uses.
namespace tag {
constexpr uint16_t DateTime = 0x0132;
constexpr uint16_t ExifIfdPointer = 0x8769;
constexpr uint16_t GpsIfdPointer = 0x8825;
constexpr uint16_t InteropIfdPointer = 0xA005;
constexpr uint16_t DateTimeOriginal = 0x9003;
constexpr uint16_t DateTimeDigitized = 0x9004;
constexpr uint16_t JpegInterchangeFormat = 0x0201;       // IFD1: offset of the thumbnail JPEG
constexpr uint16_t JpegInterchangeFormatLength = 0x0202; // IFD1: its length in bytes
} // namespace tag

// TIFF field types (TIFF 6.0, section 2).
enum class FieldType : uint16_t {
    Byte = 1,
    Ascii = 2,
    Short = 3,
    Long = 4,
    Rational = 5,
    SByte = 6,
    Undefined = 7,
    SShort = 8,
    SLong = 9,
    SRational = 10,
    Float = 11,
    Double = 12,
};

// Byte size of one value of a field type; 0 for a type the TIFF format does not define.
int fieldTypeSize(uint16_t type);

enum class Ifd { Ifd0, Exif, Gps, Interop, Ifd1 };

// Where to look for the Exif APP1 segment in a JPEG file.
enum class JpegLayout {
    AnySegment,       // walk the segments from the start of the image to the start of the scan
    FirstOrAfterApp0, // only APP1 as the first segment, or one APP0 directly followed by APP1
};

struct Entry
{
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    uint32_t valueField = 0;  // the entry's last 4 bytes as a number in the file's byte order
    uint32_t entryOffset = 0; // where the 12-byte entry itself lies
    // Where the value's bytes lie: inside the entry when they fit 4 bytes, else valueField.
    uint32_t valueOffset() const;
    // Bytes of the whole value (count x type size); nullopt when the type is unknown or it overflows.
    std::optional<uint64_t> valueSize() const;
};

struct Rational
{
    int64_t numerator = 0;
    int64_t denominator = 0;
};

// One walked directory as the camera windows read it: the tag numbers in file order and a
// ready-made text of each value ("" when the value could not be read).
struct IfdList
{
    QList<uint16_t> tags;
    QStringList values;
    // The text of the first entry with the tag; "" when there is none.
    QString value(uint16_t tagNo) const;
    bool has(uint16_t tagNo) const { return !value(tagNo).isEmpty(); }
};

// What the camera windows take from a picture's Exif data: the lists of IFD0, the Exif
// directory, the interoperability directory and IFD1, the camera's Make, Model and Software
// texts, and the raw maker note with its place in the TIFF data.
struct ExifTagLists
{
    IfdList ifd0;
    IfdList exif;
    IfdList interop;
    IfdList ifd1;
    QString make;
    QString model;
    QString software;
    QByteArray makerNote;
    int64_t makerNoteOffset = 0; // index of its first byte in the TIFF data
    bool intelOrder = false;     // the TIFF data is least significant byte first ("II")
};

// How value texts are joined: the window's single lines, or the table's, where every
// further value of a number starts a new line and groups of bytes are set off by " -".
enum class TagTextStyle { Window, Table };

// The byte readers of the tag lists and the maker notes: numbers composed in the given
// order; a byte outside the buffer (before it or past its end) counts as 0, so a value
// that runs out comes back incomplete and nothing fails.
int32_t readTiffLong(bool intelOrder, int64_t position, QByteArrayView bytes);
int32_t readTiffSShort(bool intelOrder, int64_t position, QByteArrayView bytes);
uint16_t readTiffShort(bool intelOrder, int64_t position, QByteArrayView bytes);

class ExifReader
{
public:
    // The camera windows' reading: the Exif segment must be the file's first segment or
    // follow one APP0. Fills the lists directory by directory; false when the file has no
    // usable Exif data or its structure breaks a limit (more than 600 entries in a
    // directory, a directory outside the data, a pointer that is no number). What was filled
    // before a failure stays filled; every call starts from empty lists. The file reader
    // reads no more than the segments it needs.
    static bool ReadExifTags(const QString& path, ExifTagLists& out, TagTextStyle style = TagTextStyle::Window);
    static bool parseExifTags(QByteArrayView jpeg, ExifTagLists& out, TagTextStyle style = TagTextStyle::Window);

    ExifReader() = default;
    // Reads the Exif APP1 segment of a JPEG file's bytes; an invalid reader when there is none.
    static ExifReader fromJpeg(QByteArrayView jpeg, JpegLayout layout = JpegLayout::AnySegment);
    // Takes a bare TIFF structure (the Exif payload after "Exif\0\0", or a TIFF file).
    static ExifReader fromTiff(QByteArrayView tiff);

    bool isValid() const { return m_valid; }
    bool bigEndian() const { return m_bigEndian; }
    const QByteArray& tiff() const { return m_tiff; }

    // Numbers in the file's byte order; nullopt when the bytes do not lie inside the buffer.
    std::optional<uint16_t> read16(uint64_t offset) const;
    std::optional<uint32_t> read32(uint64_t offset) const;

    // Offset of a directory (0 / nullopt when the file has none or it lies outside the buffer).
    std::optional<uint32_t> ifdOffset(Ifd ifd) const;
    // The entries of the directory at an offset: those that lie wholly inside the buffer.
    std::vector<Entry> entriesAt(uint32_t ifdOffset) const;
    std::vector<Entry> entries(Ifd ifd) const;
    // The first entry with this tag in the directory.
    std::optional<Entry> find(Ifd ifd, uint16_t tagNo) const;

    // The value's raw bytes when they lie wholly inside the buffer.
    std::optional<QByteArray> valueBytes(const Entry& entry) const;
    // An ASCII value up to its first zero byte.
    std::optional<QByteArray> ascii(const Entry& entry) const;
    // The index-th value of an integer type (Byte, Short, Long and their signed forms).
    std::optional<int64_t> integer(const Entry& entry, uint32_t index = 0) const;
    // The index-th value of a Rational or SRational.
    std::optional<Rational> rational(const Entry& entry, uint32_t index = 0) const;

private:
    QByteArray m_tiff;
    bool m_bigEndian = false;
    bool m_valid = false;
};

// Where the Exif block of a JPEG lies as the album's shooting date is read and written: the
// APP1 segment that is the first segment, or the one directly after a leading APP0.
struct ExifBlockPlace
{
    // Where that segment's marker stands (or where an Exif block would be put): 2, or the end
    // of the leading APP0.
    qsizetype segment = 0;
    // An APP1 segment with the Exif identifier stands there.
    bool found = false;
    // Its TIFF data (what follows "Exif\0\0"), clipped to the bytes present; when found.
    qsizetype tiffBegin = 0;
    qsizetype tiffEnd = 0;
};
// Nothing for bytes that are no JPEG, or whose leading APP0 is damaged (a length below the two
// bytes of the length itself): what lies inside such a segment is no Exif block. The one rule
// of the album control, the camera windows and the shooting-date writers.
std::optional<ExifBlockPlace> locateExifBlock(QByteArrayView jpeg);

// The TIFF payload of the Exif APP1 segment of a JPEG file (what follows "Exif\0\0"),
// or an empty array when the file has none where the layout looks.
QByteArray findExifPayload(QByteArrayView jpeg, JpegLayout layout = JpegLayout::AnySegment);

// The thumbnail JPEG that the Exif data's IFD1 carries, or an empty array when there is
// none or it does not lie wholly inside the segment.
QByteArray exifThumbnail(QByteArrayView jpeg);

} // namespace zv::exif
