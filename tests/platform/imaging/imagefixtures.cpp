/*
 * Builds image files and byte streams for imaging tests. Some are small hand-assembled WMF, JPEG,
 * PNG, TIFF, BMP, GIF, ICO and CUR files, many claiming dimensions their data does not hold;
 * others are full files written through Qt, libjpeg, libpng and libtiff. fileOfType picks an
 * encoder by extension, and the libjpeg writers share MemoryCompressor. Little-endian fields go
 * through put16/put32, while PNG chunks are big-endian with a CRC computed here.
 * loadForSizeInChild runs one load in a forked process and sends its outcome and peak memory back
 * through a pipe. boxMean and meanDifference score how close a decoded picture is to an expected
 * one.
 */
#include "tests/platform/imaging/imagefixtures.h"

#include "platform/imaging/bmpwriter.h"
#include "platform/imaging/gifwriter.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/imaging/littleendian.h"
#include "platform/imaging/palette.h"
#include "tests/support/tiffwriting.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <sys/wait.h>
#include <unistd.h>

namespace zv::test {

namespace {

using zv::le::put16;
using zv::le::put32;

// The peak resident memory of this process (VmHWM), in bytes.
qint64 peakMemory()
{
    // Reading /proc/self/status makes this Linux-only; -1 means the file could not be opened or
    // had no VmHWM line.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The line reads like "VmHWM:   12345 kB": mid(6) drops the label, and trimming and splitting
    // leave the number, which is in kilobytes, so 12345 becomes 12641280 bytes.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

} // namespace

// Width comes from the first row, so rows must be non-empty and every row as long as the first.
// Alpha is forced opaque, so callers can write plain 0xRRGGBB values.
QImage pixels(const QList<QList<QRgb>>& rows)
{
    QImage image(int(rows.first().size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < rows[y].size(); ++x)
            image.setPixel(x, y, rows[y][x] | 0xff000000u);
    return image;
}

// Alpha is forced to 0xff here too, so pixels from formats with and without alpha compare equal.
QList<QList<QRgb>> rowsOf(const QImage& image)
{
    QList<QList<QRgb>> rows;
    for (int y = 0; y < image.height(); ++y) {
        QList<QRgb> row;
        for (int x = 0; x < image.width(); ++x)
            row.append(image.pixel(x, y) | 0xff000000u);
        rows.append(row);
    }
    return rows;
}

// A negative quality leaves the writer's default. A failed write is not reported and yields an
// empty or partial array.
QByteArray encodedByQt(const QImage& image, const char* format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// The extension is matched case-insensitively, and an unknown one gives an empty array. png, bmp
// and ico are passed straight through as Qt format names.
QByteArray fileOfType(const QString& extension, const QImage& image)
{
    const QString ext = extension.toLower();
    if (ext == "jpg" || ext == "jpeg")
        return encodedByQt(image, "jpeg", 95);
    if (ext == "png" || ext == "bmp" || ext == "ico")
        return encodedByQt(image, ext.toLatin1().constData());
    if (ext == "tif" || ext == "tiff")
        return encodedByQt(image, "tiff");
    // Qt's ICO output becomes a cursor by rewriting its directory, so the pixels stay Qt's.
    if (ext == "cur")
        return cursorFromIcon(encodedByQt(image, "ico"));
    // GIF needs indexed colour, so the picture is reduced to a palette of at most 256 entries
    // first.
    if (ext == "gif")
        return *gif::encode(toPalette(image, 256));
    // The WMF is one rectangle filled with the top-left pixel's colour. COLORREF keeps red in the
    // low byte, so qRgb(0x12, 0x34, 0x56) becomes 0x563412.
    if (ext == "wmf") {
        const QRgb c = image.pixel(0, 0);
        return tinyWmf(image.width(), image.height(), quint32(qRed(c) | qGreen(c) << 8 | qBlue(c) << 16));
    }
    return {};
}

// The size field counts 16-bit words, including the 3-word header made of the 4-byte size and the
// 2-byte function. Two parameters give 5 words, or 10 bytes.
QByteArray wmfRecord(quint16 function, const QList<quint16>& params)
{
    QByteArray out;
    put32(out, quint32(3 + params.size()));
    put16(out, function);
    for (quint16 p : params)
        put16(out, p);
    return out;
}

// The 22-byte placeable header comes first, then the 9-word standard header, then the records
// followed by an end record.
QByteArray placeableWmf(int width, int height, int unitsPerInch, const QList<QByteArray>& records)
{
    QByteArray out;
    put32(out, 0x9AC6CDD7); // placeable key
    put16(out, 0);          // handle
    put16(out, 0);          // bounding box: left, top, right, bottom
    put16(out, 0);
    put16(out, quint16(width));
    put16(out, quint16(height));
    put16(out, quint16(unitsPerInch));
    put32(out, 0); // reserved
    quint16 checksum = 0;
    // The checksum is the XOR of the ten 16-bit words written so far, the first 20 bytes of the
    // placeable header.
    for (int i = 0; i < 20; i += 2)
        checksum ^= qFromLittleEndian<quint16>(out.constData() + i);
    put16(out, checksum);

    const QList<QByteArray> all = records + QList<QByteArray>{wmfRecord(0x0000, {})}; // META_EOF
    // The file size in words starts with the 9-word header. For tinyWmf the records are 5+5+7+4+7
    // words plus the 3-word end record, giving 40 words in all and a largest record of 7.
    qsizetype words = 9;
    qsizetype largest = 0;
    for (const QByteArray& r : all) {
        words += r.size() / 2;
        largest = std::max(largest, r.size() / 2);
    }
    put16(out, 1);      // in memory
    put16(out, 9);      // header words
    put16(out, 0x0300); // version
    put32(out, quint32(words));
    // One object, which matches the single brush tinyWmf creates and selects as object 0.
    put16(out, 1); // objects
    put32(out, quint32(largest));
    put16(out, 0);
    for (const QByteArray& r : all)
        out.append(r);
    return out;
}

// The window extent equals the placeable bounding box, so the rectangle spans the whole picture.
// The colour is split into its low and high 16-bit words for the brush record.
QByteArray tinyWmf(int width, int height, quint32 colorref, int unitsPerInch)
{
    return placeableWmf(
        width, height, unitsPerInch,
        {wmfRecord(0x020B, {0, 0}),                                                      // META_SETWINDOWORG y, x
         wmfRecord(0x020C, {quint16(height), quint16(width)}),                           // META_SETWINDOWEXT h, w
         wmfRecord(0x02FC, {0, quint16(colorref & 0xffff), quint16(colorref >> 16), 0}), // META_CREATEBRUSHINDIRECT
         wmfRecord(0x012D, {0}),                                                         // META_SELECTOBJECT 0
         wmfRecord(0x041B, {quint16(height), quint16(width), 0, 0})});                   // META_RECTANGLE b, r, t, l
}

// Expects a complete icon directory: a 6-byte header holding the entry count at offset 4, then
// 16-byte entries. The type word at offset 2 goes from icon to cursor. In a cursor, the fields at
// entry offsets 4 and 6 hold the hot spot, so setting both to zero puts it at the top-left.
QByteArray cursorFromIcon(const QByteArray& ico)
{
    QByteArray cur = ico;
    qToLittleEndian<quint16>(2, cur.data() + 2);
    const int count = qFromLittleEndian<quint16>(cur.constData() + 4);
    for (int i = 0; i < count; ++i) {
        char* entry = cur.data() + 6 + i * 16;
        qToLittleEndian<quint16>(0, entry + 4); // hot spot x
        qToLittleEndian<quint16>(0, entry + 6); // hot spot y
    }
    return cur;
}

QByteArray jpegWithExifThumbnail(const QByteArray& mainJpeg, const QByteArray& thumbnail)
{
    // TIFF header, IFD0 without entries, IFD1 with the thumbnail's offset and length.
    QByteArray tiff("II*\0", 4);
    // IFD0 starts right after the 8-byte header. It has zero entries (2 bytes) and a 4-byte next
    // pointer, so IFD1 begins at 8 + 2 + 4 = 14.
    put32(tiff, 8);
    put16(tiff, 0);
    put32(tiff, 14); // next IFD: IFD1
    put16(tiff, 2);
    // The thumbnail's bytes follow IFD1: its 2-byte count, two 12-byte entries and a 4-byte next
    // pointer, so they start at 44, counted from the TIFF header as Exif offsets are.
    const quint32 thumbOffset = 14 + 2 + 2 * 12 + 4;
    // Each tag is type 4 (LONG) with count 1: first the thumbnail's offset, then its byte length.
    put16(tiff, 0x0201);
    put16(tiff, 4);
    put32(tiff, 1);
    put32(tiff, thumbOffset);
    put16(tiff, 0x0202);
    put16(tiff, 4);
    put32(tiff, 1);
    put32(tiff, quint32(thumbnail.size()));
    put32(tiff, 0);
    tiff.append(thumbnail);

    QByteArray app1("\xFF\xE1", 2);
    // The APP1 length is big-endian and counts its own two bytes, "Exif\0\0" and the TIFF block,
    // but not the marker. Only 16 bits are written, so the thumbnail must keep the segment below
    // 65536 bytes.
    const int length = 2 + 6 + int(tiff.size());
    app1.append(char(length >> 8));
    app1.append(char(length & 0xff));
    app1.append(QByteArray("Exif\0\0", 6));
    app1.append(tiff);
    // The segment goes right after the 2-byte SOI marker, ahead of everything else in the main
    // JPEG.
    return mainJpeg.left(2) + app1 + mainJpeg.mid(2);
}

QByteArray photoWithPreview(QRgb colour, QRgb previewColour, QSize size)
{
    QImage photo(size, QImage::Format_RGB32);
    // A fixed seed keeps the noise, and so the encoded bytes, the same on every run.
    uint32_t seed = 11;
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const auto noisy = [&seed](int c) {
                // Linear congruential step. The top five bits give 0..31, so each channel moves by
                // -16..15 and is then clamped to 0..255.
                seed = seed * 1103515245 + 12345;
                return std::clamp(c + int(seed >> 27) - 16, 0, 255);
            };
            line[x] = qRgb(noisy(qRed(colour)), noisy(qGreen(colour)), noisy(qBlue(colour)));
        }
    }
    // The 160×120 flat preview differs in size and content from the main photo, so a test can tell
    // which of the two was decoded.
    QImage preview(160, 120, QImage::Format_RGB32);
    preview.fill(previewColour);
    return jpegWithExifThumbnail(encodedByQt(photo, "jpeg", 90), encodedByQt(preview, "jpeg", 80));
}

QByteArray withZeroedSector(QByteArray jpeg)
{
    // The last SOS marker is used, so in a progressive file the final scan is hit. The file must
    // contain one.
    const qsizetype sos = jpeg.lastIndexOf("\xFF\xDA");
    // The SOS segment length is big-endian and includes its own two bytes, so this lands on the
    // first byte of entropy-coded data.
    const qsizetype data = sos + 2 + ((uchar(jpeg[sos + 2]) << 8) | uchar(jpeg[sos + 3]));
    // The midpoint of the data is rounded down to a 512-byte file offset. With data at 600 in a
    // 20600-byte file, the midpoint 10600 becomes 10240, and 4096 bytes from there are zeroed.
    const qsizetype at = (data + (jpeg.size() - data) / 2) & ~qsizetype(511);
    return jpeg.replace(at, 4096, QByteArray(4096, '\0'));
}

QByteArray libjpegFile(int width, int height, int components, int colorSpace, const QByteArray& row,
                       const std::function<void(jpeg_compress_struct*)>& options)
{
    // Every scanline is the same row, which must hold width × components bytes. Capturing by
    // reference is fine because the inner call finishes before this returns.
    return libjpegFile(
        width, height, components, colorSpace, [&row](int) { return row; }, options);
}

namespace {

// A libjpeg compressor writing into memory.
struct MemoryCompressor
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    // jpeg_mem_dest allocates this buffer with malloc and grows it while compressing; size holds
    // the bytes written. Both are valid only after finish(), and the destructor frees the buffer.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;

    MemoryCompressor()
    {
        // With the standard error manager, a libjpeg error ends the process instead of returning
        // to the caller.
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_compress(&cinfo);
        jpeg_mem_dest(&cinfo, &buffer, &size);
    }
    ~MemoryCompressor()
    {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
    }
    // Call once, after every scanline or the coefficients have been written. The bytes are copied
    // out, so the result outlives this object.
    QByteArray finish()
    {
        jpeg_finish_compress(&cinfo);
        return QByteArray(reinterpret_cast<const char*>(buffer), qsizetype(size));
    }
};

} // namespace

QByteArray libjpegFile(int width, int height, int components, int colorSpace,
                       const std::function<QByteArray(int)>& rowAt,
                       const std::function<void(jpeg_compress_struct*)>& options)
{
    MemoryCompressor out;
    jpeg_compress_struct& cinfo = out.cinfo;
    // Size and input colour space are set before jpeg_set_defaults, which picks its defaults from
    // in_color_space. options runs afterwards so it can override those defaults.
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = components;
    cinfo.in_color_space = J_COLOR_SPACE(colorSpace);
    jpeg_set_defaults(&cinfo);
    if (options)
        options(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // rowAt is called once per scanline, in order from 0. Each row must hold width ×
        // components bytes and stays alive while it is written.
        QByteArray line = rowAt(int(cinfo.next_scanline));
        JSAMPROW r = reinterpret_cast<JSAMPROW>(line.data());
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    return out.finish();
}

namespace {

// The JPEG's coefficients written again in the scans `script` sets.
QByteArray rescanned(const QByteArray& jpeg, const std::function<void(jpeg_compress_struct&)>& script)
{
    // The DCT coefficients are copied losslessly, without decoding to pixels. Only the scan layout
    // that script sets changes.
    jpeg_decompress_struct in{};
    jpeg_error_mgr inErr{};
    in.err = jpeg_std_error(&inErr);
    jpeg_create_decompress(&in);
    jpeg_mem_src(&in, reinterpret_cast<const unsigned char*>(jpeg.data()), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&in, TRUE);
    jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&in);
    QByteArray result;
    {
        MemoryCompressor out;
        // This copies image size, sampling and quantisation tables from the source; script then
        // replaces its scan defaults.
        jpeg_copy_critical_parameters(&in, &out.cinfo);
        script(out.cinfo);
        jpeg_write_coefficients(&out.cinfo, coefficients);
        result = out.finish();
    }
    jpeg_finish_decompress(&in);
    jpeg_destroy_decompress(&in);
    return result;
}

} // namespace

QByteArray progressiveCopy(const QByteArray& jpeg)
{
    return rescanned(jpeg, [](jpeg_compress_struct& cinfo) { jpeg_simple_progression(&cinfo); });
}

QByteArray scanPerComponentCopy(const QByteArray& jpeg)
{
    // The vector is declared outside the lambda because cinfo.scan_info points into it and is
    // still read when jpeg_write_coefficients runs, after the lambda returns.
    std::vector<jpeg_scan_info> scans;
    return rescanned(jpeg, [&scans](jpeg_compress_struct& cinfo) {
        for (int c = 0; c < cinfo.num_components; ++c) {
            // One sequential scan per component, covering the full spectrum 0..63. Value
            // initialisation leaves Ah and Al at zero.
            jpeg_scan_info scan{};
            scan.comps_in_scan = 1;
            scan.component_index[0] = c;
            scan.Ss = 0;
            scan.Se = DCTSIZE2 - 1;
            scans.push_back(scan);
        }
        cinfo.scan_info = scans.data();
        cinfo.num_scans = int(scans.size());
    });
}

QByteArray jpegClaimingSize(const QByteArray& jpeg, int width, int height)
{
    QByteArray out = jpeg;
    // The search starts after SOI and stops at the first SOF0 or SOF2 marker. The i + 9 bound
    // keeps both fields inside the array. The bytes are scanned without walking segments, so a
    // frame header inside an earlier segment, such as an embedded thumbnail, is the one changed.
    // With no match the copy is returned unchanged.
    for (int i = 2; i + 9 < out.size(); ++i) {
        const uchar m = uchar(out[i + 1]);
        if (uchar(out[i]) == 0xFF && (m == 0xC0 || m == 0xC2)) {
            // A SOF segment holds marker (2), length (2) and precision (1), then big-endian height
            // and width, at offsets 5 and 7.
            qToBigEndian<quint16>(quint16(height), out.data() + i + 5);
            qToBigEndian<quint16>(quint16(width), out.data() + i + 7);
            break;
        }
    }
    return out;
}

// Only the header can be trusted: the file holds no pixel data.
QByteArray pngHeaderClaiming(quint32 width, quint32 height)
{
    QByteArray chunk("IHDR");
    char be[4];
    qToBigEndian(width, be);
    chunk.append(be, 4);
    qToBigEndian(height, be);
    chunk.append(be, 4);
    chunk.append("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter, no interlace
    // This is the reflected CRC-32 PNG uses, over the chunk type and data. 0u - (crc & 1) is all
    // ones when the low bit is set, so the polynomial is XORed in only then.
    quint32 crc = 0xffffffffu;
    for (char c : chunk) {
        crc ^= uchar(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xffffffffu;
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    // The IHDR length counts the 13 data bytes, not the type or the CRC.
    qToBigEndian(quint32(13), be);
    out.append(be, 4);
    out.append(chunk);
    qToBigEndian(crc, be);
    out.append(be, 4);
    // An empty IDAT and the IEND chunk, so that a reader finds the header complete.
    out.append(QByteArray("\0\0\0\0IDAT\x35\xaf\x06\x1e\0\0\0\0IEND\xae\x42\x60\x82", 24));
    return out;
}

namespace {

quint32 crc32Of(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (char c : bytes) {
        crc ^= uchar(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

void appendBigEndian32(QByteArray& out, quint32 v)
{
    char be[4];
    qToBigEndian(v, be);
    out.append(be, 4);
}

// type must point to 4 characters. The length counts only data, while the CRC covers type and
// data.
void appendChunk(QByteArray& out, const char* type, const QByteArray& data)
{
    appendBigEndian32(out, quint32(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    out.append(typed);
    appendBigEndian32(out, crc32Of(typed));
}

} // namespace

QByteArray pngChunk(const char* type, const QByteArray& data)
{
    QByteArray out;
    appendChunk(out, type, data);
    return out;
}

// idat is the chunk payload as given, already compressed and filtered by the caller. Bit depth is
// fixed at 8.
QByteArray pngWithData(quint32 width, quint32 height, const QByteArray& idat, int colourType)
{
    QByteArray ihdr;
    appendBigEndian32(ihdr, width);
    appendBigEndian32(ihdr, height);
    ihdr.append(char(8));
    ihdr.append(char(colourType));
    ihdr.append(QByteArray(3, '\0')); // deflate, adaptive filters, no interlace
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    appendChunk(out, "IHDR", ihdr);
    appendChunk(out, "IDAT", idat);
    appendChunk(out, "IEND", {});
    return out;
}

QByteArray tiffWithStrip(quint32 width, quint32 height, quint16 compression, const QByteArray& data,
                         qint64 claimedBytes)
{
    QByteArray out("II*\0", 4);
    // The strip sits at offset 8 and is padded to even length. The three BitsPerSample shorts
    // follow it, then the directory. With 101 data bytes, bitsAt is 110 and the directory is at
    // 116.
    const quint32 bitsAt = quint32(8 + data.size() + data.size() % 2); // the directory's parts start on even offsets
    put32(out, bitsAt + 6);
    out.append(data);
    if (data.size() % 2)
        out.append('\0');
    for (int i = 0; i < 3; ++i)
        put16(out, 8); // BitsPerSample values
    struct Field
    {
        quint16 tag, type;
        quint32 value;
    };
    // Tags are in ascending order as TIFF needs. RowsPerStrip equals height, so there is one strip
    // at offset 8. A negative claimedBytes writes the real strip size; any other value lets a test
    // claim more or fewer bytes than exist.
    const Field fields[] = {
        {256, 4, width},       {257, 4, height},
        {258, 3, bitsAt},                   // three values, at this offset
        {259, 3, compression}, {262, 3, 2}, // RGB
        {273, 4, 8},           {277, 3, 3},
        {278, 4, height},      {279, 4, quint32(claimedBytes < 0 ? data.size() : claimedBytes)},
    };
    put16(out, quint16(std::size(fields)));
    for (const Field& f : fields) {
        put16(out, f.tag);
        put16(out, f.type);
        // BitsPerSample has 3 SHORTs, 6 bytes, too many for the entry, so its value is the offset
        // bitsAt. Other SHORTs are written left-justified in the 4-byte field with zero padding.
        put32(out, f.tag == 258 ? 3 : 1);
        if (f.type == 3 && f.tag != 258) {
            put16(out, quint16(f.value));
            put16(out, 0);
        } else {
            put32(out, f.value);
        }
    }
    put32(out, 0); // no next directory
    return out;
}

// A PackBits header byte n in -127..-1 repeats the next byte 1 - n times, so 0x81 gives 128 zeros.
// For 300 bytes this gives two 128-byte runs, then char(-43) for the last 44. A remainder of 1
// gives header 0, a one-byte literal zero. Zero or negative input gives an empty array.
QByteArray packBitsZeros(qint64 bytes)
{
    QByteArray out;
    for (; bytes >= 128; bytes -= 128)
        out.append("\x81\x00", 2);
    if (bytes > 0) {
        out.append(char(1 - bytes));
        out.append('\0');
    }
    return out;
}

QByteArray bmpHeaderClaiming(qint32 width, qint32 height)
{
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(Qt::white);
    // The real 1×1 24-bit file is kept. Only the info header's width and height, at offsets 18 and
    // 22, are overwritten, so the pixel data still holds one pixel. A negative height claims
    // top-down rows.
    QByteArray out = *bmp::encode(one, 24);
    qToLittleEndian(width, out.data() + 18); // BITMAPINFOHEADER width and height
    qToLittleEndian(height, out.data() + 22);
    return out;
}

QByteArray gifHeaderClaiming(quint16 width, quint16 height)
{
    // The logical screen and the image descriptor both claim width × height, while the image data
    // stays fixed and tiny.
    QByteArray out("GIF89a", 6);
    put16(out, width);
    put16(out, height);
    out.append("\x80\x00\x00", 3);             // a global table of 2 colours
    out.append("\x00\x00\x00\xff\xff\xff", 6); // black, white
    out.append('\x2c');                        // image descriptor
    put16(out, 0);
    put16(out, 0);
    put16(out, width);
    put16(out, height);
    // Packed byte 0: no local colour table, not interlaced.
    out.append('\x00');
    out.append("\x02\x02\x44\x01\x00\x3b", 6); // LZW size 2, one block, end, trailer
    return out;
}

QByteArray tiffHeaderClaiming(quint32 width, quint32 height)
{
    struct Entry
    {
        quint16 tag, type;
        quint32 count, value;
    };
    const QList<Entry> entries{{256, 4, 1, width}, {257, 4, 1, height}, {258, 3, 1, 8}, {259, 3, 1, 1},
                               {262, 3, 1, 2},     {273, 4, 1, 0},      {277, 3, 1, 3}, {278, 4, 1, height},
                               {279, 4, 1, 3},     {284, 3, 1, 1}};
    // The directory is 2 + 10 × 12 + 4 = 126 bytes, so the strip starts at 134.
    const quint32 ifdSize = 2 + quint32(entries.size()) * 12 + 4;
    const quint32 stripOffset = 8 + ifdSize;
    QByteArray out("II*\0", 4);
    put32(out, 8);
    put16(out, quint16(entries.size()));
    for (const Entry& e : entries) {
        put16(out, e.tag);
        put16(out, e.type);
        put32(out, e.count);
        // StripOffsets is filled in when written, since its value depends on the directory size.
        const quint32 value = e.tag == 273 ? stripOffset : e.value;
        if (e.type == 3) {
            put16(out, quint16(value));
            put16(out, 0);
        } else {
            put32(out, value);
        }
    }
    put32(out, 0); // no next IFD
    // StripByteCounts is 3, so whatever size is claimed, the data is one RGB pixel.
    out.append("\x10\x20\x30", 3);
    return out;
}

QByteArray icoWithPngClaiming(quint32 width, quint32 height)
{
    const QByteArray png = pngHeaderClaiming(width, height);
    QByteArray out;
    put16(out, 0);                     // reserved
    put16(out, 1);                     // icon
    put16(out, 1);                     // one entry
    out.append("\x00\x00\x00\x00", 4); // 256 x 256, no palette, reserved
    put16(out, 1);                     // planes
    put16(out, 32);                    // bits per pixel
    put32(out, quint32(png.size()));
    // The PNG starts right after the 6-byte header and the single 16-byte entry.
    put32(out, 22);
    out.append(png);
    return out;
}

ChildLoad loadForSizeInChild(const QString& path, QSize minimumSize)
{
    // The pipe is made before forking so both processes hold its ends. On pipe or fork failure a
    // default ChildLoad comes back.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return {};
    }
    // The child loads, sends five qint64 values (ok flag, width, height, top-right pixel, peak
    // memory) and leaves with _exit, so no exit handlers or destructors copied from the parent
    // run.
    if (child == 0) {
        ::close(pipeFds[0]);
        ImagingComponent lead;
        const ImageResult r = lead.loadForSize(path, minimumSize);
        // The top-right pixel is read only when a bitmap exists; otherwise 0 is sent.
        const qint64 report[5] = {r.ok() ? 1 : 0, lead.bitmapWidth(), lead.bitmapHeight(),
                                  lead.hasBitmap() ? qint64(lead.bitmap().pixel(lead.bitmapWidth() - 1, 0)) : 0,
                                  peakMemory()};
        (void)!::write(pipeFds[1], report, sizeof report);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    // The parent closes its write end first, so if the child dies before writing, read sees end of
    // file instead of blocking.
    qint64 report[5] = {};
    size_t got = 0;
    // A pipe read can return fewer bytes than asked, so reading loops until all 40 bytes arrive,
    // or until end of file or an error.
    while (got < sizeof report) {
        const ssize_t n = ::read(pipeFds[0], reinterpret_cast<char*>(report) + got, sizeof report - got);
        if (n <= 0)
            break;
        got += size_t(n);
    }
    ::close(pipeFds[0]);
    // waitpid reaps the child; its exit status is not looked at.
    int status = 0;
    ::waitpid(child, &status, 0);
    ChildLoad load;
    // A short report, for example from a child that crashed, leaves reported false and the other
    // fields at their defaults.
    if (got != sizeof report)
        return load;
    load.reported = true;
    load.ok = report[0] == 1;
    load.size = QSize(int(report[1]), int(report[2]));
    load.topRight = QRgb(report[3]);
    load.peakBytes = report[4];
    return load;
}

// Writes a PNG with libpng, one row at a time, so that even a huge picture is never held.
// row(y, bytes) fills the row in the file's own layout.
bool writePngFile(const QString& path, int width, int height, int colourType, int bitDepth, bool interlaced,
                  const std::function<void(int, unsigned char*)>& row, int compression,
                  const QList<quint16>& transparent)
{
    // The file is opened before libpng is set up, so each later failure path must also close it.
    FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by longjmp to this point. Any failing call after it lands here, frees
    // the structs and closes the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, compression);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), bitDepth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Palette images get four fixed entries, so rows should hold only indices 0..3.
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
        png_set_PLTE(png, info, palette, 4);
    }
    // The values fill both the grey and the RGB slots of tRNS, and libpng uses the one that fits
    // the colour type: the first value for grey, all three for RGB.
    if (!transparent.isEmpty()) {
        png_color_16 colour{};
        colour.gray = transparent.value(0);
        colour.red = transparent.value(0);
        colour.green = transparent.value(1);
        colour.blue = transparent.value(2);
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_write_info(png, info);
    // libpng sizes the buffer from width, depth and colour type, so row must fill exactly that
    // layout.
    std::vector<png_byte> bytes(png_get_rowbytes(png, info));
    // With Adam7, png_set_interlace_handling gives 7 passes, and each pass takes every full row
    // again. row is therefore called 7 × height times and must give the same bytes each time.
    const int passes = interlaced ? png_set_interlace_handling(png) : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            row(y, bytes.data());
            png_write_row(png, bytes.data());
        }
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The fclose result is returned so a failed final flush also counts as failure.
    return std::fclose(f) == 0;
}

// A BMP with a 40-byte header of 1, 4, 8, 24 or 32 bits a pixel, its rows bottom-up or
// top-down. The palette of an indexed one is the picture's colour table.
QByteArray bmpFile(const QImage& picture, int bits, bool topDown)
{
    // Indexed output reads pixelIndex, so for 8 bits or fewer the picture must already be indexed.
    // Deeper output goes through RGB32.
    const QImage image = bits <= 8 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    const int width = image.width(), height = image.height();
    const int colours = bits <= 8 ? 1 << bits : 0;
    // Rows are padded to 4 bytes. Width 5 at 4 bits is 20 bits, giving 4 bytes; at 24 bits it is
    // 120 bits, giving 16 bytes.
    const qint64 stride = (qint64(width) * bits + 31) / 32 * 4;
    // 54 is the 14-byte file header plus the 40-byte info header. The palette holds 4 bytes per
    // colour.
    const quint32 offset = 54 + colours * 4;
    // The buffer starts zeroed, so compression (none), image size and palette entries past
    // colorCount are left as zeros.
    QByteArray file(offset + stride * height, '\0');
    auto* p = reinterpret_cast<uchar*>(file.data());
    p[0] = 'B';
    p[1] = 'M';
    qToLittleEndian<quint32>(quint32(file.size()), p + 2);
    qToLittleEndian<quint32>(offset, p + 10);
    qToLittleEndian<quint32>(40, p + 14);
    qToLittleEndian<qint32>(width, p + 18);
    qToLittleEndian<qint32>(topDown ? -height : height, p + 22);
    qToLittleEndian<quint16>(1, p + 26);
    qToLittleEndian<quint16>(quint16(bits), p + 28);
    // Palette entries are stored blue, green, red, with the fourth byte left zero.
    for (int i = 0; i < colours && i < image.colorCount(); ++i) {
        const QRgb c = image.color(i);
        p[54 + i * 4] = uchar(qBlue(c));
        p[55 + i * 4] = uchar(qGreen(c));
        p[56 + i * 4] = uchar(qRed(c));
    }
    for (int y = 0; y < height; ++y) {
        uchar* row = p + offset + (topDown ? y : height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            // Only blue, green and red are written, so at 32 bits the fourth byte of each pixel
            // stays zero.
            if (bits > 8) {
                const QRgb c = image.pixel(x, y);
                uchar* px = row + x * (bits / 8);
                px[0] = uchar(qBlue(c));
                px[1] = uchar(qGreen(c));
                px[2] = uchar(qRed(c));
                continue;
            }
            // Pixels are packed most significant bits first. At 4 bits, x = 0 shifts by 4 into the
            // high nibble and x = 1 by 0 into the low one. Masking keeps an index inside the bit
            // depth.
            const int index = image.pixelIndex(x, y) & (colours - 1);
            const int bit = x * bits;
            row[bit / 8] |= uchar(index << (8 - bits - bit % 8));
        }
    }
    return file;
}

// Waves of colour and blocks, as an Indexed8 picture of 256 colours (a GIF's or an
// 8-bit BMP's) or in full colour.
QImage pictureOf(int width, int height, bool indexed)
{
    // Red is a sine of x and green a cosine of y, both in 7..247. Blue steps in 0, 30, 60 across
    // 23×17 blocks.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           qRgb(int(127 + 120 * std::sin(x * 0.05)), int(127 + 120 * std::cos(y * 0.07)),
                                ((x / 23 + y / 17) % 3) * 30));
    // Threshold dithering keeps the conversion free of error diffusion.
    return indexed ? image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither) : image;
}

// Where a GIF's first image descriptor starts (after the screen, its table and extensions).
qsizetype gifImageAt(const QByteArray& file)
{
    const auto* p = reinterpret_cast<const uchar*>(file.constData());
    // The 13 bytes are the signature and the screen descriptor. If bit 0x80 of the packed byte is
    // set, a global table of 3 × (2 << n) bytes follows; n = 7 gives 768 bytes, so the search
    // starts at 781.
    qsizetype at = 13 + ((p[10] & 0x80) ? 3 * (2 << (p[10] & 7)) : 0);
    // Each extension is skipped: the 0x21 introducer and its label, then length-prefixed
    // sub-blocks up to the zero terminator. The result is the descriptor's offset, or the file
    // size if none is found.
    while (at < file.size() && p[at] == 0x21) {
        at += 2;
        while (at < file.size() && p[at] != 0)
            at += 1 + p[at];
        ++at;
    }
    return at;
}

// A GIF of the indexed picture, its rows stored interlaced when asked.
QByteArray gifFile(const QImage& indexed, bool interlaced)
{
    if (!interlaced)
        return gif::encode(indexed).value_or(QByteArray());
    // Rows are put in interlaced storage order: every 8th from 0, every 8th from 4, every 4th from
    // 2, then every 2nd from 1. Height 10 stores 0, 8, 4, 2, 6, 1, 3, 5, 7, 9. The copy is width
    // bytes per row, one byte per Indexed8 pixel.
    QImage stored = indexed.copy();
    int n = 0;
    for (const auto& [start, step] : {std::pair{0, 8}, std::pair{4, 8}, std::pair{2, 4}, std::pair{1, 2}})
        for (int y = start; y < indexed.height(); y += step, ++n)
            std::memcpy(stored.scanLine(n), indexed.constScanLine(y), size_t(indexed.width()));
    QByteArray file = gif::encode(stored).value_or(QByteArray());
    const qsizetype at = gifImageAt(file);
    // The packed byte is 9 bytes into the descriptor, after the separator and four 16-bit fields.
    // Bit 0x40 marks the rows as interlaced without re-encoding.
    file[at + 9] = char(uchar(file[at + 9]) | 0x40);
    return file;
}

QImage boxMean(const QImage& image, int factor)
{
    // The output size is rounded up. Edge blocks hold fewer pixels and are averaged over only
    // those, so width 5 with factor 2 gives 3 columns, the last from one source column.
    QImage out((image.width() + factor - 1) / factor, (image.height() + factor - 1) / factor, QImage::Format_RGB32);
    for (int oy = 0; oy < out.height(); ++oy) {
        for (int ox = 0; ox < out.width(); ++ox) {
            long sum[3] = {};
            long n = 0;
            for (int y = oy * factor; y < std::min(image.height(), (oy + 1) * factor); ++y) {
                for (int x = ox * factor; x < std::min(image.width(), (ox + 1) * factor); ++x) {
                    const QRgb p = image.pixel(x, y);
                    sum[0] += qRed(p), sum[1] += qGreen(p), sum[2] += qBlue(p), ++n;
                }
            }
            // Adding n / 2 before dividing rounds each mean to nearest instead of down.
            out.setPixel(ox, oy, qRgb(int((sum[0] + n / 2) / n), int((sum[1] + n / 2) / n), int((sum[2] + n / 2) / n)));
        }
    }
    return out;
}

double meanDifference(const QImage& a, const QImage& b)
{
    // Images that differ in size, or are null, score 255, the largest mean difference a channel
    // can have.
    if (a.size() != b.size() || a.isNull())
        return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    // The result is the mean absolute difference per channel, alpha ignored, in 0..255.
    return sum / (3.0 * a.width() * a.height());
}

QByteArray rgbRow(int width, int y, const std::function<QRgb(int, int)>& colourAt)
{
    // Packed 8-bit RGB, 3 bytes a pixel, the scanline layout for three components used by
    // libjpegFile and writeTiffFile.
    QByteArray row(qsizetype(width) * 3, '\0');
    for (int x = 0; x < width; ++x) {
        const QRgb c = colourAt(x, y);
        row[x * 3] = char(qRed(c));
        row[x * 3 + 1] = char(qGreen(c));
        row[x * 3 + 2] = char(qBlue(c));
    }
    return row;
}

QByteArray rleBmpFile(const QImage& picture, int bits)
{
    const int width = picture.width(), height = picture.height();
    // The picture must be indexed, and only 4 or 8 bits are handled; the mask keeps each index
    // inside that depth.
    const int mask = (1 << bits) - 1;
    QByteArray data;
    // BMP rows are stored bottom-up, so encoding starts at the last row.
    for (int y = height - 1; y >= 0; --y) {
        const auto at = [&](int x) { return picture.pixelIndex(x, y) & mask; };
        for (int x = 0; x < width;) {
            int same = 1;
            while (x + same < width && same < 255 && at(x + same) == at(x))
                ++same;
            // Runs of 3 or more, and any pixel with fewer than 3 left in the row, use encoded
            // mode. Absolute mode needs a count of at least 3, because 0, 1 and 2 after a zero
            // byte are escapes. At 4 bits the index fills both nibbles, so every pixel of the run
            // has it.
            if (same >= 3 || width - x < 3) {
                const int count = same >= 3 ? same : 1;
                data.append(char(count)).append(char(bits == 8 ? at(x) : at(x) << 4 | at(x)));
                x += count;
                continue;
            }
            // The literal stretch grows until three equal pixels start, which become a run next,
            // or until 254 pixels. Row 1, 2, 3, 4 gives 0, 4, then four index bytes.
            int count = 3;
            while (x + count < width && count < 254 &&
                   !(x + count + 2 < width && at(x + count) == at(x + count + 1) && at(x + count) == at(x + count + 2)))
                ++count;
            data.append('\0').append(char(count));
            QByteArray literal;
            for (int i = 0; i < count; ++i) {
                if (bits == 8)
                    literal.append(char(at(x + i)));
                else if (i % 2 == 0)
                    literal.append(char(at(x + i) << 4));
                else
                    literal.back() = char(literal.back() | at(x + i));
            }
            data.append(literal);
            // Absolute data must end on a 16-bit boundary, so odd-length literals are padded.
            if (literal.size() % 2)
                data.append('\0');
            x += count;
        }
        // 0,0 ends each row and 0,1 ends the bitmap.
        data.append("\0\0", 2);
    }
    data.append("\0\1", 2);
    const int colours = 1 << bits;
    QByteArray out("BM", 2);
    put32(out, quint32(54 + colours * 4 + data.size()));
    put32(out, 0);
    put32(out, quint32(54 + colours * 4));
    put32(out, 40);
    put32(out, width);
    put32(out, height);
    put16(out, 1);
    put16(out, quint16(bits));
    // Compression 1 is RLE8 and 2 is RLE4. The image size field holds the encoded data's length.
    put32(out, bits == 8 ? 1 : 2);
    put32(out, quint32(data.size()));
    put32(out, 2835);
    put32(out, 2835);
    put32(out, quint32(colours));
    put32(out, 0);
    for (int i = 0; i < colours; ++i)
        put32(out, i < picture.colorCount() ? picture.color(i) & 0xFFFFFF : 0);
    return out + data;
}

QByteArray tiffDirectoryFirst(const QString& path)
{
    // The first directory's strips or tiles are copied raw, without decoding, into a new file. The
    // directory comes right after the header, then long values, then the data. Tags not listed
    // below are dropped. The result is empty if the file can't be opened or a raw read comes up
    // short.
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "r");
    if (!tif)
        return {};
    uint32_t width = 0, height = 0, rowsPerStrip = 0, tileWidth = 0, tileLength = 0;
    uint16_t samples = 1, bits = 8, photometric = 0, compression = 1, planar = 1, predictor = 1;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    // Photometric is read without a default, so a file lacking it gets 0.
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PREDICTOR, &predictor);
    const bool tiled = TIFFIsTiled(tif);
    if (tiled) {
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileLength);
    } else {
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    }
    std::vector<QByteArray> units(tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif));
    for (uint32_t i = 0; i < units.size(); ++i) {
        units[i].resize(qsizetype(TIFFGetStrileByteCount(tif, i)));
        const tmsize_t n = tiled ? TIFFReadRawTile(tif, i, units[i].data(), units[i].size())
                                 : TIFFReadRawStrip(tif, i, units[i].data(), units[i].size());
        if (n != units[i].size()) {
            TIFFClose(tif);
            return {};
        }
    }
    TIFFClose(tif);
    struct Field
    {
        quint16 tag, type;
        std::vector<quint32> values;
    };
    // Placeholder offsets and counts already have their final length, so the layout pass below
    // sizes their values correctly before the real numbers are known.
    std::vector<quint32> offsets(units.size()), counts(units.size());
    std::vector<Field> fields{
        {256, 4, {width}},       {257, 4, {height}},      {258, 3, std::vector<quint32>(samples, bits)},
        {259, 3, {compression}}, {262, 3, {photometric}}, {277, 3, {samples}},
        {284, 3, {planar}}};
    if (predictor != 1)
        fields.push_back({317, 3, {predictor}});
    if (tiled) {
        fields.push_back({322, 4, {tileWidth}});
        fields.push_back({323, 4, {tileLength}});
    } else {
        fields.push_back({278, 4, {rowsPerStrip}});
    }
    const quint16 offsetsTag = tiled ? 324 : 273, countsTag = tiled ? 325 : 279;
    fields.push_back({offsetsTag, 4, offsets});
    fields.push_back({countsTag, 4, counts});
    // TIFF needs directory entries in ascending tag order.
    std::sort(fields.begin(), fields.end(), [](const Field& a, const Field& b) { return a.tag < b.tag; });
    // The directory, then the values too long for their entry, then the data.
    quint32 at = 8 + 2 + 12 * quint32(fields.size()) + 4;
    std::vector<quint32> valuesAt(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        const quint32 bytes = quint32(fields[i].values.size()) * (fields[i].type == 3 ? 2 : 4);
        // Values over 4 bytes go out of line at an even offset; valuesAt 0 means inline, and no
        // real out-of-line offset can be 0. Three BitsPerSample shorts are 6 bytes and go out of
        // line.
        valuesAt[i] = bytes > 4 ? at : 0;
        at += bytes > 4 ? (bytes + 1) / 2 * 2 : 0;
    }
    for (size_t i = 0; i < units.size(); ++i) {
        offsets[i] = at;
        counts[i] = quint32(units[i].size());
        // Each data unit is padded to even length, matching the padding added when it is written
        // out.
        at += quint32(units[i].size() + units[i].size() % 2);
    }
    for (Field& f : fields) {
        if (f.tag == offsetsTag)
            f.values = offsets;
        if (f.tag == countsTag)
            f.values = counts;
    }
    QByteArray out("II*\0", 4);
    put32(out, 8);
    put16(out, quint16(fields.size()));
    const auto putValues = [&out](const Field& f) {
        for (const quint32 v : f.values)
            f.type == 3 ? put16(out, quint16(v)) : put32(out, v);
    };
    for (size_t i = 0; i < fields.size(); ++i) {
        put16(out, fields[i].tag);
        put16(out, fields[i].type);
        put32(out, quint32(fields[i].values.size()));
        if (valuesAt[i]) {
            put32(out, valuesAt[i]);
            continue;
        }
        const qsizetype before = out.size();
        putValues(fields[i]);
        // Inline values are left-justified and zero-padded to the 4-byte field.
        out.append(QByteArray(4 - (out.size() - before), '\0'));
    }
    put32(out, 0); // no next directory
    for (size_t i = 0; i < fields.size(); ++i) {
        if (!valuesAt[i])
            continue;
        putValues(fields[i]);
        if (out.size() % 2)
            out.append('\0');
    }
    for (const QByteArray& unit : units) {
        out.append(unit);
        if (unit.size() % 2)
            out.append('\0');
    }
    return out;
}

bool writeTiffFile(const QString& path, int width, int height, int compression,
                   const std::function<QByteArray(int)>& rowAt, int rowsPerStrip, int tileSide)
{
    // The image is 8-bit RGB with three samples, and each row from rowAt must be width × 3 bytes.
    TIFF* tif = createTiff(path, uint32_t(width), uint32_t(height), 3, 8, PHOTOMETRIC_RGB, uint16_t(compression));
    if (!tif)
        return false;
    if (compression == COMPRESSION_ADOBE_DEFLATE)
        TIFFSetField(tif, TIFFTAG_ZIPQUALITY, 1);
    bool ok = true;
    if (tileSide == 0) {
        // rowsPerStrip of 0 or less uses libtiff's default strip size.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP,
                     rowsPerStrip > 0 ? uint32_t(rowsPerStrip) : TIFFDefaultStripSize(tif, 0));
        for (int y = 0; y < height && ok; ++y) {
            QByteArray row = rowAt(y);
            ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) >= 0;
        }
    } else {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, uint32_t(tileSide));
        TIFFSetField(tif, TIFFTAG_TILELENGTH, uint32_t(tileSide));
        // Each tile is tileSide² RGB pixels. Tiles past the right or bottom edge keep zeros where
        // there is no picture.
        QByteArray tile(qsizetype(tileSide) * tileSide * 3, '\0');
        for (int ty = 0; ty < height && ok; ty += tileSide) {
            for (int tx = 0; tx < width && ok; tx += tileSide) {
                tile.fill('\0');
                const int columns = std::min(tileSide, width - tx);
                // rowAt is called again for each tile column, so it must return the same row on
                // every call.
                for (int y = ty; y < std::min(height, ty + tileSide); ++y)
                    std::memcpy(tile.data() + qsizetype(y - ty) * tileSide * 3, rowAt(y).constData() + tx * 3,
                                size_t(columns) * 3);
                ok = TIFFWriteTile(tif, tile.data(), uint32_t(tx), uint32_t(ty), 0, 0) >= 0;
            }
        }
    }
    // The file is closed even after a failed write; the loops stop at the first failure.
    TIFFClose(tif);
    return ok;
}

} // namespace zv::test
