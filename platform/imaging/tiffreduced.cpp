#include "platform/imaging/tiffreduced.h"

#include "platform/imaging/boxreduce.h"
#include "platform/imaging/tiffdamage.h"
#include "platform/imaging/tiffheader.h"
#include "platform/imaging/tiffparts.h"

#include <QFloat16>
#include <QHash>

#include <tiffio.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zv::tiff {

namespace {

// A band of rows converted at once by libtiff (a row of tiles, or strips of separate
// planes) may take this much; a picture whose one row of tiles takes more is read whole.
constexpr qint64 kMaxBandBytes = qint64(64) << 20;
// Bands are made of several strips or tile rows up to about this size, so that libtiff sets
// up its buffers a few hundred times for a huge picture, not once a row.
constexpr qint64 kBandBytes = qint64(4) << 20;

// An uncompressed strip cut short is read with its missing bytes given, up to this many of them.
constexpr qint64 kMaxPadBytes = qint64(64) << 20;

// Pixels of libtiff's RGBA reader (A << 24 | B << 16 | G << 8 | R, colour multiplied by
// alpha) laid on white.
void finishPixels(const uint32_t* abgr, int count, QRgb* out)
{
    for (int i = 0; i < count; ++i)
        out[i] = onWhitePremultiplied(TIFFGetR(abgr[i]), TIFFGetG(abgr[i]), TIFFGetB(abgr[i]), TIFFGetA(abgr[i]));
}

// The conversion of a picture's samples to pixels: libtiff's RGBA reader, or ours for
// floating-point samples, which it refuses.
class Conversion
{
public:
    Conversion() = default;
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;
    ~Conversion()
    {
        if (m_begun)
            TIFFRGBAImageEnd(&m_img);
    }

    // False, with the reason, when neither converts the picture.
    bool begin(TIFF* tif, QString* why)
    {
        uint16_t format = SAMPLEFORMAT_UINT;
        TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
        if (format == SAMPLEFORMAT_IEEEFP)
            return beginFloating(tif, why);
        char message[1024] = {};
        if (!TIFFRGBAImageOK(tif, message) || !TIFFRGBAImageBegin(&m_img, tif, 1, message)) {
            *why = QString::fromLatin1(message);
            return false;
        }
        m_begun = true;
        // The rows as stored: libtiff turns nothing when the asked orientation is the file's own.
        m_img.req_orientation = m_img.orientation;
        m_form.width = m_img.width;
        m_form.height = m_img.height;
        m_form.samples = m_img.samplesperpixel;
        m_form.bits = m_img.bitspersample;
        m_form.photometric = m_img.photometric;
        m_form.alpha = uint16_t(m_img.alpha);
        m_form.contig = m_img.isContig != 0;
        return true;
    }

    const Form& form() const { return m_form; }
    bool floating() const { return m_form.floatColours > 0; }
    TIFFRGBAImage& rgba() { return m_img; }

private:
    bool beginFloating(TIFF* tif, QString* why)
    {
        Form f;
        uint16_t planar = PLANARCONFIG_CONTIG;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &f.width);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &f.height);
        TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &f.samples);
        TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &f.bits);
        TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
        if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &f.photometric))
            f.photometric = f.samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
        f.contig = planar == PLANARCONFIG_CONTIG;
        f.floatColours = f.photometric == PHOTOMETRIC_RGB ? 3 : f.photometric == PHOTOMETRIC_MINISBLACK ? 1 : 0;
        if (f.floatColours == 0 || f.samples < f.floatColours || (f.bits != 16 && f.bits != 32 && f.bits != 64)) {
            *why = QStringLiteral("floating-point samples of %1 bits in this colour model are not read").arg(f.bits);
            return false;
        }
        uint16_t extras = 0;
        const uint16_t* kinds = nullptr;
        if (f.samples > f.floatColours && TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extras, &kinds) && extras > 0 &&
            (kinds[0] == EXTRASAMPLE_ASSOCALPHA || kinds[0] == EXTRASAMPLE_UNASSALPHA))
            f.alpha = kinds[0];
        m_form = f;
        return true;
    }

    TIFFRGBAImage m_img{};
    bool m_begun = false;
    Form m_form;
};

float floatSample(const uint8_t* p, uint16_t bits)
{
    if (bits == 32) {
        float v = 0;
        std::memcpy(&v, p, 4);
        return v;
    }
    if (bits == 64) {
        double v = 0;
        std::memcpy(&v, p, 8);
        return float(v);
    }
    qfloat16 v;
    std::memcpy(&v, p, 2);
    return float(v);
}

// A pixel of floating-point samples (sample[k] the k-th: the colours, then any alpha): each
// value taken within 0..1 (not a number: 0), laid on white, and rounded to 8 bits.
QRgb floatPixel(const Form& f, const uint8_t* const* sample)
{
    const auto within = [](float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; };
    float c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = within(floatSample(sample[f.floatColours == 3 ? i : 0], f.bits));
    if (f.alpha != 0) {
        const float a = within(floatSample(sample[f.floatColours], f.bits));
        for (float& v : c)
            v = f.alpha == EXTRASAMPLE_UNASSALPHA ? v * a + (1 - a) : std::min(1.0f, v + (1 - a));
    }
    return qRgb(int(c[0] * 255 + 0.5f), int(c[1] * 255 + 0.5f), int(c[2] * 255 + 0.5f));
}

// The samples the float conversion takes: the colours and any alpha.
int floatSamplesUsed(const Form& f)
{
    return f.floatColours + (f.alpha != 0 ? 1 : 0);
}

using TakeRow = std::function<void(uint32_t, const uint8_t*)>;

// The rows of the strips cut short that the file's own bytes decide. An uncompressed strip's
// are the rows whose bytes are all in the file. A strip of PackBits, LZW or Deflate data is
// decoded from its bytes in the file alone (its byte count made to end at the file's end):
// each of those decoders gives a row only once every code that makes it is there, so a row
// comes out only if nothing past the end could change it (a back-reference of deflate data or
// a code of LZW data past the end of the file makes no row). Of another compression no row of
// a strip cut short is shown.
class CutStrips
{
public:
    CutStrips(QIODevice* device, TIFF* tif, uint32_t stripRows, uint32_t height)
        : m_device(device), m_tif(tif), m_stripRows(std::max<uint32_t>(1, stripRows)), m_height(height)
    {
        TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &m_compression);
    }

    // Rows first..last of the strip (cut short; first its first row) that the file decides,
    // each handed to `take`; how many.
    uint32_t read(uint32_t strip, uint32_t first, uint32_t last, std::vector<uint8_t>& line, const TakeRow& take)
    {
        const uint32_t rows = readRows(strip, first, last, line, take);
        // Whether all its rows are decided is known once it stopped short or reached its end.
        const uint32_t stripLast = std::min(first + m_stripRows, m_height) - 1;
        if (rows < last - first + 1 || last == stripLast)
            m_allDecided[strip] = rows == stripLast - first + 1;
        return rows;
    }

    // Whether the file decides every row of every strip of `parts` cut short: nothing of them
    // is filled.
    bool everyRowDecided(const Parts& parts, std::vector<uint8_t>& line)
    {
        for (uint32_t strip = 0; strip < parts.count(); ++strip) {
            if (parts.held(strip) != Parts::Cut)
                continue;
            if (!m_allDecided.contains(strip)) {
                const uint32_t first = strip * m_stripRows;
                if (first >= m_height)
                    return false;
                read(strip, first, std::min(first + m_stripRows, m_height) - 1, line, [](uint32_t, const uint8_t*) {});
            }
            if (!m_allDecided.value(strip))
                return false;
        }
        return true;
    }

private:
    bool uncompressed() const { return m_compression == COMPRESSION_NONE; }

    // The file seen so that its strips cut short decode only what its bytes decide: an
    // uncompressed one whole, its missing bytes zeros (of which no row kept is made); another
    // ending at the file's end. Opened once for every strip cut short; null when none can be.
    TIFF* cutView()
    {
        if (m_opened)
            return m_cut.get();
        m_opened = true;
        m_client.device = m_device;
        const qint64 fileSize = m_device->size();
        if (uncompressed()) {
            const uint32_t count = TIFFNumberOfStrips(m_tif);
            uint64_t end = 0;
            for (uint32_t i = 0; i < count; ++i)
                end = std::max(end, TIFFGetStrileOffset(m_tif, i) + TIFFGetStrileByteCount(m_tif, i));
            m_client.padTo = qint64(std::min<uint64_t>(end, uint64_t(fileSize + kMaxPadBytes)));
        } else if (m_compression == COMPRESSION_PACKBITS || m_compression == COMPRESSION_LZW ||
                   m_compression == COMPRESSION_ADOBE_DEFLATE || m_compression == COMPRESSION_DEFLATE) {
            m_client.rewrite = countsEndingAtFileEnd(m_device);
        }
        if (m_client.padTo > 0 || m_client.rewrite)
            m_cut = openTiff(m_client);
        m_device->seek(0);
        return m_cut.get();
    }

    uint32_t readRows(uint32_t strip, uint32_t first, uint32_t last, std::vector<uint8_t>& line, const TakeRow& take)
    {
        const uint64_t offset = TIFFGetStrileOffset(m_tif, strip);
        const uint64_t bytes = TIFFGetStrileByteCount(m_tif, strip);
        const qint64 fileSize = m_device->size();
        const tmsize_t lineBytes = TIFFScanlineSize(m_tif);
        TIFF* cut = lineBytes > 0 && offset < uint64_t(fileSize) ? cutView() : nullptr;
        uint32_t most = last - first + 1;
        if (uncompressed())
            most = std::min<uint64_t>(most, (uint64_t(fileSize) - offset) / uint64_t(std::max<tmsize_t>(lineBytes, 1)));
        const uint64_t expected = uncompressed() ? bytes : uint64_t(fileSize) - offset;
        uint32_t rows = 0;
        if (ownPackBits(m_tif) && lineBytes > 0 && offset < uint64_t(fileSize)) {
            PackBitsRows packed(m_device, offset, uint64_t(fileSize) - offset, size_t(lineBytes));
            for (; rows < most && packed.next(line.data()); ++rows)
                take(first + rows, line.data());
            m_device->seek(0);
            return rows;
        }
        // The same strip as the file read as it is, or none.
        if (cut && !TIFFIsTiled(cut) && TIFFComputeStrip(cut, first, 0) == strip &&
            TIFFGetStrileOffset(cut, strip) == offset && TIFFGetStrileByteCount(cut, strip) == expected &&
            TIFFScanlineSize(cut) == lineBytes) {
            for (; rows < most; ++rows) {
                if (TIFFReadScanline(cut, line.data(), first + rows, 0) < 0)
                    break;
                take(first + rows, line.data());
            }
        }
        m_device->seek(0);
        return rows;
    }

    QIODevice* m_device;
    TIFF* m_tif;
    uint32_t m_stripRows;
    uint32_t m_height;
    uint16_t m_compression = COMPRESSION_NONE;
    Client m_client;
    TiffHandle m_cut;
    bool m_opened = false;
    QHash<uint32_t, bool> m_allDecided;
};

// Whether the first strip cut short gives a row from its own bytes (tiles, and strips read in
// bands, give none of a part cut short).
bool firstCutGivesARow(CutStrips& cutStrips, TIFF* tif, const Form& form, const Parts& parts,
                       std::vector<uint8_t>& line)
{
    const uint32_t stripRows = std::max<uint32_t>(1, rowsPerUnit(tif, form.height));
    for (uint32_t top = 0; top < form.height; top += stripRows) {
        const uint32_t strip = TIFFComputeStrip(tif, top, 0);
        if (parts.held(strip) == Parts::Cut)
            return cutStrips.read(strip, top, top, line, [](uint32_t, const uint8_t*) {}) > 0;
    }
    return false;
}

// The reason for a picture shown with damaged parts filled (ImageLoad::incomplete), or refused
// when none of it decodes.
QString partsDamaged()
{
    return QStringLiteral("damaged TIFF data");
}

// A picture in strips with its samples together: the wanted rows through libtiff's scanline
// reader, which starts at the strip that holds the first, each row converted by the
// conversion libtiff's RGBA reader chose for it (or ours, of floating-point samples). Of a file
// cut short, a strip past its end is missing, and of a strip cut by it the rows its bytes
// decide show, the rest missing.
bool readRows(QIODevice* device, TIFF* tif, Conversion& conversion, const Parts& parts, CutStrips& cutStrips,
              PixelSink& sink)
{
    const bool packBits = ownPackBits(tif);
    const Form& form = conversion.form();
    TIFFRGBAImage& img = conversion.rgba();
    if (TIFFScanlineSize(tif) <= 0)
        return false;
    std::vector<uint8_t> line = lineBuffer(tif, form);
    std::vector<uint32_t> rgba(form.width);
    const QRect want = sink.wanted();
    std::vector<QRgb> pixels(size_t(want.width()));
    // 16-bit grey is taken to 8 bits rounded, as a picture decoded whole is (libtiff cuts it).
    const bool grey16 =
        form.photometric == PHOTOMETRIC_MINISBLACK && form.bits == 16 && form.samples == 1 && !conversion.floating();
    // 16-bit colour (or grey) with alpha not multiplied into it is laid on white at 16 bits, as
    // every 16-bit picture with alpha is; libtiff would take each sample to 8 bits first.
    const int colours = form.photometric == PHOTOMETRIC_RGB ? 3 : form.photometric == PHOTOMETRIC_MINISBLACK ? 1 : 0;
    const bool unassociated16 = form.bits == 16 && form.alpha == EXTRASAMPLE_UNASSALPHA && colours > 0 &&
                                form.samples > colours && !conversion.floating();
    const size_t floatBytes = form.bits / 8;
    const auto take = [&](uint32_t y, const uint8_t* row) {
        if (y < uint32_t(want.top()))
            return;
        if (conversion.floating()) {
            const uint8_t* sample[4] = {};
            for (int i = 0; i < want.width(); ++i) {
                const uint8_t* pixel = row + (size_t(want.left()) + size_t(i)) * form.samples * floatBytes;
                for (int k = 0; k < floatSamplesUsed(form); ++k)
                    sample[k] = pixel + size_t(k) * floatBytes;
                pixels[size_t(i)] = floatPixel(form, sample);
            }
        } else if (unassociated16) {
            const int step = form.samples;
            for (int i = 0; i < want.width(); ++i) {
                uint16_t v[4] = {};
                std::memcpy(v, row + (size_t(want.left()) + size_t(i)) * step * 2, size_t(colours + 1) * 2);
                pixels[size_t(i)] =
                    colours == 3 ? onWhite16(v[0], v[1], v[2], v[3]) : onWhite16(v[0], v[0], v[0], v[1]);
            }
        } else if (grey16) {
            for (int i = 0; i < want.width(); ++i) {
                uint16_t v = 0;
                std::memcpy(&v, row + (size_t(want.left()) + size_t(i)) * 2, 2);
                pixels[size_t(i)] = onWhite16(v, v, v, 65535);
            }
        } else {
            img.put.contig(&img, rgba.data(), 0, y, img.width, 1, 0, 0, const_cast<uint8_t*>(row));
            finishPixels(rgba.data() + want.left(), want.width(), pixels.data());
        }
        sink.addPixels(int(y), want.left(), 1, pixels.data(), want.width());
    };
    std::vector<QRgb> missing(size_t(want.width()), kMissingPixel);
    // Most compressions cannot skip rows inside a strip: the strip is read from its first row.
    const uint32_t stripRows = std::max<uint32_t>(1, rowsPerUnit(tif, form.height));
    for (uint32_t top = uint32_t(want.top()) / stripRows * stripRows; top <= uint32_t(want.bottom());
         top += stripRows) {
        const uint32_t last = std::min<uint32_t>(top + stripRows - 1, uint32_t(want.bottom()));
        const uint32_t strip = TIFFComputeStrip(tif, top, 0);
        uint32_t y = top;
        if (parts.held(strip) == Parts::Whole && packBits) {
            PackBitsRows packed(device, TIFFGetStrileOffset(tif, strip), TIFFGetStrileByteCount(tif, strip),
                                size_t(TIFFScanlineSize(tif)));
            for (; y <= last; ++y) {
                if (!packed.next(line.data()))
                    return false;
                take(y, line.data());
            }
        } else if (parts.held(strip) == Parts::Whole) {
            for (; y <= last; ++y) {
                if (TIFFReadScanline(tif, line.data(), y, 0) < 0)
                    return false;
                take(y, line.data());
            }
        } else if (parts.held(strip) == Parts::Cut) {
            y += cutStrips.read(strip, top, last, line, take);
        }
        for (y = std::max(y, uint32_t(want.top())); y <= last; ++y)
            sink.addPixels(int(y), want.left(), 1, missing.data(), want.width());
    }
    return true;
}

// The rows of a band for the band reader: whole tile rows or strips, up to about kBandBytes;
// nothing when one tile row or strip alone would take more than kMaxBandBytes, or (of
// floating-point samples, which are decoded a part of each plane at a time, at up to 8 bytes a
// sample) its parts decoded would.
std::optional<uint32_t> bandRowsFor(TIFF* tif, const Form& form)
{
    const uint32_t unit = rowsPerUnit(tif, form.height);
    const qint64 rowBytes = qint64(form.width) * 4;
    if (unit == 0 || rowBytes * unit > kMaxBandBytes)
        return std::nullopt;
    if (form.floatColours > 0) {
        const qint64 decoded = TIFFIsTiled(tif) ? qint64(TIFFTileSize64(tif)) : qint64(TIFFStripSize64(tif));
        if (decoded <= 0 || decoded * (form.contig ? 1 : form.samples) > kMaxBandBytes)
            return std::nullopt;
    }
    return unit * uint32_t(std::max<qint64>(1, kBandBytes / (rowBytes * unit)));
}

// Whether every part that holds the pixels of rows top.. and columns left.. of the cell (of
// each sample, where they are stored apart) is whole in the file.
bool cellWhole(TIFF* tif, const Form& form, const Parts& parts, uint32_t top, uint32_t left)
{
    const uint16_t planes = form.contig ? 1 : form.samples;
    for (uint16_t sample = 0; sample < planes; ++sample) {
        const uint32_t part =
            TIFFIsTiled(tif) ? TIFFComputeTile(tif, left, top, 0, sample) : TIFFComputeStrip(tif, top, sample);
        if (parts.held(part) != Parts::Whole)
            return false;
    }
    return true;
}

// The pixels of rows top.. and columns left.. (on the parts' edges) of floating-point samples
// in tiles or in strips of samples apart, each part decoded whole (of each plane, into
// `units`); `out` rows of `columns` pixels.
bool floatCells(TIFF* tif, const Form& form, uint32_t top, uint32_t left, uint32_t columns, uint32_t rows, QRgb* out,
                std::vector<std::vector<uint8_t>>& units)
{
    const bool tiled = TIFFIsTiled(tif);
    uint32_t unitWidth = form.width;
    if (tiled)
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &unitWidth);
    const uint32_t unitRows = rowsPerUnit(tif, form.height);
    const tmsize_t unitBytes = tiled ? TIFFTileSize(tif) : TIFFStripSize(tif);
    const int planes = form.contig ? 1 : form.samples;
    if (unitWidth == 0 || unitRows == 0 || unitBytes <= 0)
        return false;
    units.resize(size_t(planes));
    for (std::vector<uint8_t>& unit : units)
        unit.resize(size_t(unitBytes));
    const size_t bytes = form.bits / 8;
    const size_t pixelBytes = form.contig ? form.samples * bytes : bytes;
    const size_t lineBytes = size_t(unitWidth) * pixelBytes;
    const int used = floatSamplesUsed(form);
    for (uint32_t y = top; y < top + rows; y += unitRows) {
        const uint32_t cellRows = std::min(unitRows, top + rows - y);
        for (uint32_t x = left; x < left + columns; x += unitWidth) {
            const uint32_t cellColumns = std::min(unitWidth, left + columns - x);
            // The part's rows and columns needed, at least.
            const tmsize_t needed = tmsize_t((cellRows - 1) * lineBytes + cellColumns * pixelBytes);
            for (int p = 0; p < planes; ++p) {
                // A damaged part may decode to fewer bytes than libtiff says: the rest is zeros,
                // not the part before, so that every road shows it alike.
                std::fill(units[size_t(p)].begin(), units[size_t(p)].end(), uint8_t(0));
                const tmsize_t got = tiled ? TIFFReadEncodedTile(tif, TIFFComputeTile(tif, x, y, 0, uint16_t(p)),
                                                                 units[size_t(p)].data(), unitBytes)
                                           : TIFFReadEncodedStrip(tif, TIFFComputeStrip(tif, y, uint16_t(p)),
                                                                  units[size_t(p)].data(), unitBytes);
                if (got < needed)
                    return false;
            }
            const uint8_t* sample[4] = {};
            for (uint32_t r = 0; r < cellRows; ++r) {
                for (uint32_t c = 0; c < cellColumns; ++c) {
                    const size_t at = r * lineBytes + c * pixelBytes;
                    for (int k = 0; k < used; ++k)
                        sample[k] =
                            form.contig ? units[0].data() + at + size_t(k) * bytes : units[size_t(k)].data() + at;
                    out[size_t(y - top + r) * columns + (x - left + c)] = floatPixel(form, sample);
                }
            }
        }
    }
    return true;
}

// Tiles, separate planes and subsampled YCbCr: band after band of whole tile rows or strips
// through libtiff's RGBA reader (or ours, of floating-point samples), from the one that holds
// the first wanted row to the one that holds the last; of tiles only the columns that cross
// the wanted ones. Nothing when one band would be too large. A band that lacks a part (cut
// short, past the file's end, or damaged) is read a tile (or a strip) at a time, and the parts
// not whole and sound are missing.
std::optional<bool> readBands(TIFF* tif, Conversion& conversion, const Parts& parts, PixelSink& sink)
{
    const Form& form = conversion.form();
    const std::optional<uint32_t> bandRowsFound = bandRowsFor(tif, form);
    if (!bandRowsFound)
        return std::nullopt;
    const uint32_t bandRows = *bandRowsFound;
    const QRect want = sink.wanted();
    // The band's columns on the tiles' edges, so that libtiff reads each tile from its start.
    uint32_t left = 0, right = form.width;
    uint32_t tileWidth = 0;
    if (TIFFIsTiled(tif) && TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth) && tileWidth > 0) {
        left = uint32_t(want.left()) / tileWidth * tileWidth;
        right = uint32_t(std::min<qint64>(form.width, (qint64(want.right()) / tileWidth + 1) * tileWidth));
    }
    const uint32_t cellWidth = TIFFIsTiled(tif) && tileWidth > 0 ? tileWidth : form.width;
    const uint32_t bandWidth = right - left;
    std::vector<QRgb> band(size_t(bandWidth) * bandRows);
    std::vector<QRgb> cell;
    std::vector<std::vector<uint8_t>> units; // the parts of floating-point samples, decoded
    // The finished pixels of the cells of rows top.. and columns left.. into `out`.
    const auto readCells = [&](uint32_t top, uint32_t left, uint32_t columns, uint32_t rows, QRgb* out) {
        if (conversion.floating())
            return floatCells(tif, form, top, left, columns, rows, out, units);
        TIFFRGBAImage& img = conversion.rgba();
        img.row_offset = int(top);
        img.col_offset = int(left);
        auto* abgr = reinterpret_cast<uint32_t*>(out);
        if (!TIFFRGBAImageGet(&img, abgr, columns, rows))
            return false;
        finishPixels(abgr, int(size_t(columns) * rows), out);
        return true;
    };
    std::vector<uint8_t> absent; // of a band read cell by cell: the pixels no whole part gives
    std::vector<QRgb> pixels(size_t(want.width()));
    const uint32_t unit = rowsPerUnit(tif, form.height);
    for (uint32_t top = uint32_t(want.top()) / unit * unit; top <= uint32_t(want.bottom()); top += bandRows) {
        const uint32_t rows = std::min(bandRows, uint32_t(want.bottom()) + 1 - top);
        bool whole = true;
        if (parts.anyNotWhole()) {
            for (uint32_t y = top; whole && y < top + rows; y += unit)
                for (uint32_t x = left; whole && x < right; x += cellWidth)
                    whole = cellWhole(tif, form, parts, y, x);
        }
        if (whole) {
            absent.clear();
            if (!readCells(top, left, bandWidth, rows, band.data()))
                return false;
        } else {
            absent.assign(band.size(), 1);
            for (uint32_t y = top; y < top + rows; y += unit) {
                const uint32_t cellRows = std::min(unit, top + rows - y);
                for (uint32_t x = left; x < right; x += cellWidth) {
                    if (!cellWhole(tif, form, parts, y, x))
                        continue;
                    const uint32_t columns = std::min(cellWidth, right - x);
                    cell.resize(size_t(columns) * cellRows);
                    if (!readCells(y, x, columns, cellRows, cell.data()))
                        return false;
                    for (uint32_t r = 0; r < cellRows; ++r) {
                        const size_t at = size_t(y - top + r) * bandWidth + (x - left);
                        std::memcpy(band.data() + at, cell.data() + size_t(r) * columns, size_t(columns) * 4);
                        std::memset(absent.data() + at, 0, columns);
                    }
                }
            }
        }
        for (uint32_t y = std::max(top, uint32_t(want.top())); y < top + rows; ++y) {
            const size_t at = size_t(y - top) * bandWidth + (uint32_t(want.left()) - left);
            std::memcpy(pixels.data(), band.data() + at, pixels.size() * sizeof(QRgb));
            if (!absent.empty())
                for (int i = 0; i < want.width(); ++i)
                    if (absent[at + size_t(i)])
                        pixels[size_t(i)] = kMissingPixel;
            sink.addPixels(int(y), want.left(), 1, pixels.data(), want.width());
        }
    }
    return true;
}

// Subsampled YCbCr (JPEG data excepted, which libtiff turns into RGB) and old-style JPEG come
// in blocks of rows that only the band reader handles.
bool readsByRows(TIFF* tif, const Form& form)
{
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    return !TIFFIsTiled(tif) && form.contig && form.photometric != PHOTOMETRIC_YCBCR &&
           compression != COMPRESSION_OJPEG;
}

// The largest compressed strip or tile, which libtiff may read whole, within its cap.
qint64 largestStoredUnit(TIFF* tif)
{
    const uint32_t count = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    qint64 largest = 0;
    for (uint32_t i = 0; i < count; ++i)
        largest = std::max<qint64>(largest, qint64(TIFFGetStrileByteCount(tif, i)));
    return std::min<qint64>(largest, kMaxSingleAlloc);
}

} // namespace

std::optional<qint64> reducedPeakBytes(QIODevice* device, int factor)
{
    Client client;
    client.device = device;
    const TiffHandle tif = openTiff(client);
    device->seek(0);
    if (!tif)
        return std::nullopt;
    Conversion conversion;
    QString why;
    if (!conversion.begin(tif.get(), &why))
        return std::nullopt;
    const Form& form = conversion.form();
    const qint64 kept = BoxReducer::bytesFor(int(std::min<uint32_t>(form.width, INT_MAX)),
                                             int(std::min<uint32_t>(form.height, INT_MAX)), factor);
    const qint64 stored = largestStoredUnit(tif.get());
    const Parts parts(tif.get(), device->size());
    device->seek(0);
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_COMPRESSION, &compression);
    const bool deflate = compression == COMPRESSION_ADOBE_DEFLATE || compression == COMPRESSION_DEFLATE;
    const bool unchecked = compression == COMPRESSION_NONE || compression == COMPRESSION_OJPEG;
    // LZW codes are followed through a piece of the file at a time before they are decoded.
    const qint64 codes = compression == COMPRESSION_LZW ? kInflatePiece + (qint64(16) << 10) : 0;
    if (readsByRows(tif.get(), form)) {
        const qint64 line =
            std::max<qint64>(TIFFScanlineSize64(tif.get()), qint64(form.width) * form.samples * ((form.bits + 7) / 8));
        // A strip cut short is read again beside the file's own reader, its byte counts
        // rewritten.
        const qint64 again = parts.cut() ? stored + qint64(parts.count()) * 8 : 0;
        // Every strip is checked beside the read: inflated in pieces, or decoded a row at a
        // time by a reader of its own.
        const qint64 check = unchecked ? 0 : deflate ? 2 * kInflatePiece : stored + line + codes;
        return kept + line + qint64(form.width) * 4 + stored + again + check;
    }
    const std::optional<uint32_t> bandRows = bandRowsFor(tif.get(), form);
    // Floating-point samples in parts too large for a band are refused before anything is held.
    if (!bandRows && conversion.floating())
        return 0;
    if (!bandRows)
        return std::nullopt;
    const qint64 decodedUnit = TIFFIsTiled(tif.get()) ? TIFFTileSize64(tif.get()) : TIFFStripSize64(tif.get());
    // Floating-point samples in planes apart keep a decoded part of each.
    const qint64 unitsKept = conversion.floating() && !form.contig ? form.samples : 1;
    // A band short of a part (cut, or found damaged) is read a tile or a strip at a time, with a
    // note of its pixels missing.
    const qint64 cells = qint64(form.width) * 5 * *bandRows;
    // Every part is checked beside the read: inflated in pieces, or decoded whole by a reader
    // of its own.
    const qint64 check = unchecked ? 0 : deflate ? 2 * kInflatePiece : stored + decodedUnit + codes;
    return kept + qint64(form.width) * 4 * *bandRows + decodedUnit * unitsKept + stored + cells + check;
}

ImageLoad readPixels(QIODevice* device, const SinkMaker& makeSink)
{
    if (endsBeforeDirectory(device))
        return ImageLoad::failure(ImageStatus::NotAPicture, endsBeforeItsDirectory());
    Client client;
    client.device = device;
    const TiffHandle tif = openTiff(client);
    const auto error = [&client](const char* fallback) {
        return client.error.isEmpty() ? QString::fromLatin1(fallback) : client.error;
    };
    if (!tif)
        return ImageLoad::failure(ImageStatus::NotAPicture, error("damaged TIFF"));
    uint32_t width = 0, height = 0;
    TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height);
    const QSize fullSize(int(std::min<uint32_t>(width, INT_MAX)), int(std::min<uint32_t>(height, INT_MAX)));
    if (width == 0 || height == 0)
        return ImageLoad::failure(ImageStatus::NotAPicture, QStringLiteral("picture header gives no size"), fullSize);
    if (!imageSizeAllowed(width, height))
        return ImageLoad::failure(ImageStatus::TooLarge, QStringLiteral("picture is too large"), fullSize);
    Conversion conversion;
    QString why;
    if (!conversion.begin(tif.get(), &why))
        return ImageLoad::failure(ImageStatus::BadArgument, why, fullSize);
    const Form& form = conversion.form();
    const bool byRows = readsByRows(tif.get(), form);
    if (!byRows && !bandRowsFor(tif.get(), form)) {
        // Qt's reader would hold floating-point samples whole at 16 bytes a pixel, and misreads
        // them in planes apart.
        if (conversion.floating())
            return ImageLoad::failure(ImageStatus::TooLarge,
                                      QStringLiteral("floating-point samples in parts too large to read in bands"),
                                      fullSize);
        return ImageLoad::failure(ImageStatus::BadArgument, QStringLiteral("tiles too large to read in bands"),
                                  fullSize);
    }
    Parts parts(tif.get(), device->size());
    // Every part is checked, whichever is wanted, so that each road fills the same ones and
    // gives the same note.
    const Damage damage = findDamage(device, tif.get(), form, byRows, parts);
    parts.markDamaged(damage.parts);
    // The parts this handle reads are held whole, and of deflate data now known to inflate soundly
    // to their checksum, to exactly their rows: libdeflate, libtiff's faster inflater where it
    // reads a part whole, gives their very bytes (a part cut short is read through a view of
    // its own, by zlib; of a part that runs on past its rows libdeflate may leave the last
    // bytes unwritten).
    if (damage.exactDeflate)
        TIFFSetField(tif.get(), TIFFTAG_DEFLATE_SUBCODEC, DEFLATE_SUBCODEC_LIBDEFLATE);
    CutStrips cutStrips(device, tif.get(), rowsPerUnit(tif.get(), form.height), form.height);
    std::vector<uint8_t> line = lineBuffer(tif.get(), form);
    // A file that holds no row is no picture, whichever part of it is asked.
    if (!parts.anyHeld() ||
        (!parts.anyWhole() && !(byRows && firstCutGivesARow(cutStrips, tif.get(), form, parts, line))))
        return ImageLoad::failure(ImageStatus::NotAPicture, parts.cut() ? dataEndsEarly() : partsDamaged(), fullSize);
    const std::unique_ptr<PixelSink> sink = makeSink(fullSize, true);
    if (std::optional<ImageLoad> refused = sinkRefusal(sink.get(), fullSize))
        return *refused;
    const bool read = byRows ? readRows(device, tif.get(), conversion, parts, cutStrips, *sink)
                             : readBands(tif.get(), conversion, parts, *sink).value_or(false);
    if (!read)
        return ImageLoad::failure(ImageStatus::NotAPicture, error("damaged TIFF data"), fullSize);
    ImageLoad load = loadFromSink(*sink, fullSize);
    // Incomplete where a pixel of the picture, wanted or not, is filled: a part past the end,
    // or a row of a part cut short that the file does not decide (tiles and strips read in
    // bands show none of a part cut short), or a damaged part.
    const bool cutFilled = parts.anyMissing() || (parts.cut() && (!byRows || !cutStrips.everyRowDecided(parts, line)));
    if (load.ok() && (cutFilled || parts.anyDamaged()))
        load.incomplete = cutFilled ? dataEndsEarly() : partsDamaged();
    return load;
}

ImageLoad decodeReduced(QIODevice* device, int factor)
{
    return readPixels(device, boxSinks(factor));
}

} // namespace zv::tiff
