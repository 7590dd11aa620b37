#include "platform/imaging/tiffreduced.h"

#include "platform/imaging/boxreduce.h"

#include <QHash>

#include <tiffio.h>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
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
// The largest single buffer libtiff may take for this reader (a strip's compressed data
// read whole); a real picture's strips are far smaller.
constexpr tmsize_t kMaxSingleAlloc = tmsize_t(192) << 20;

// A cut part given its missing bytes is decoded up to this many of them; past, it is missing.
constexpr qint64 kMaxPadBytes = qint64(64) << 20;

struct Client
{
    QIODevice* device = nullptr;
    QString error; // libtiff's first message of an error
    // Past the file's end, up to padTo, reads give padByte: a part cut short is decoded as if
    // whole, to find the rows the file's own bytes decide. 0: the file as it is.
    qint64 padTo = 0;
    char padByte = 0;
    qint64 pos = 0; // the position, when padded
};

qint64 paddedSize(const Client& client)
{
    return std::max(client.device->size(), client.padTo);
}

tmsize_t readProc(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* client = static_cast<Client*>(handle);
    if (client->padTo <= 0) {
        const qint64 n = client->device->read(static_cast<char*>(buffer), qint64(size));
        return n < 0 ? tmsize_t(-1) : tmsize_t(n);
    }
    auto* out = static_cast<char*>(buffer);
    const qint64 fileSize = client->device->size();
    qint64 done = 0;
    if (client->pos < fileSize) {
        if (!client->device->seek(client->pos))
            return tmsize_t(-1);
        done = client->device->read(out, std::min<qint64>(qint64(size), fileSize - client->pos));
        if (done < 0)
            return tmsize_t(-1);
    }
    const qint64 pad = std::clamp<qint64>(client->padTo - (client->pos + done), 0, qint64(size) - done);
    std::memset(out + done, client->padByte, size_t(pad));
    done += pad;
    client->pos += done;
    return tmsize_t(done);
}

tmsize_t writeProc(thandle_t, void*, tmsize_t)
{
    return -1; // read only
}

toff_t seekProc(thandle_t handle, toff_t offset, int whence)
{
    auto* client = static_cast<Client*>(handle);
    QIODevice* device = client->device;
    if (client->padTo > 0) {
        const qint64 base = whence == SEEK_CUR ? client->pos : whence == SEEK_END ? paddedSize(*client) : 0;
        const qint64 target = base + qint64(offset);
        if (target < 0 || target > paddedSize(*client))
            return toff_t(-1);
        client->pos = target;
        return toff_t(target);
    }
    const qint64 base = whence == SEEK_CUR ? device->pos() : whence == SEEK_END ? device->size() : 0;
    const qint64 target = base + qint64(offset);
    if (target < 0 || !device->seek(target))
        return toff_t(-1);
    return toff_t(target);
}

int closeProc(thandle_t)
{
    return 0;
}

toff_t sizeProc(thandle_t handle)
{
    return toff_t(paddedSize(*static_cast<Client*>(handle)));
}

int mapProc(thandle_t, void**, toff_t*)
{
    return 0; // never mapped: a whole file mapped would count against the memory kept small here
}

void unmapProc(thandle_t, void*, toff_t) {}

int onError(TIFF*, void* user, const char* module, const char* format, va_list args)
{
    auto* client = static_cast<Client*>(user);
    if (client->error.isEmpty()) {
        char text[256];
        std::vsnprintf(text, sizeof text, format, args);
        client->error = module && *module
                            ? QStringLiteral("%1: %2").arg(QString::fromLatin1(module), QString::fromLatin1(text))
                            : QString::fromLatin1(text);
    }
    return 1; // handled: nothing goes to the process-wide handlers
}

int onWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

struct TiffCloser
{
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};

struct RgbaEnder
{
    void operator()(TIFFRGBAImage* img) const { TIFFRGBAImageEnd(img); }
};

// Pixels of libtiff's RGBA reader (A << 24 | B << 16 | G << 8 | R, colour multiplied by
// alpha) laid on white.
void finishPixels(const uint32_t* abgr, int count, QRgb* out)
{
    for (int i = 0; i < count; ++i)
        out[i] = onWhitePremultiplied(TIFFGetR(abgr[i]), TIFFGetG(abgr[i]), TIFFGetB(abgr[i]), TIFFGetA(abgr[i]));
}

using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

// The TIFF on client's device, from its start, for reading; libtiff's messages go to client.
TiffHandle openTiff(Client& client)
{
    if (!client.device->seek(0))
        return nullptr;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options, onError, &client);
    TIFFOpenOptionsSetWarningHandlerExtR(options, onWarning, &client);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxSingleAlloc);
    // "m": never mapped.
    TiffHandle tif(TIFFClientOpenExt("picture", "rm", &client, readProc, writeProc, seekProc, closeProc, sizeProc,
                                     mapProc, unmapProc, options));
    TIFFOpenOptionsFree(options);
    return tif;
}

// The rows a strip or a row of tiles holds.
uint32_t rowsPerUnit(TIFF* tif, const TIFFRGBAImage& img)
{
    uint32_t unit = 0;
    if (TIFFIsTiled(tif))
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &unit);
    else
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &unit);
    return std::min(unit, img.height);
}

// Where each strip or tile stands against the end of a file cut short (a transfer that
// stopped): whole in the file, cut by its end, or past it. A part the file holds whole but
// that does not decode is damaged, and the picture is refused as before.
class Parts
{
public:
    enum Held : uint8_t { Whole, Cut, Missing };

    Parts(TIFF* tif, qint64 fileSize) : m_fileSize(fileSize)
    {
        const uint32_t count = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
        m_held.resize(count, Whole);
        for (uint32_t i = 0; i < count; ++i) {
            const uint64_t offset = TIFFGetStrileOffset(tif, i);
            const uint64_t bytes = TIFFGetStrileByteCount(tif, i);
            // No byte count is a damaged directory, as before; not a cut file.
            if (bytes == 0 || (bytes <= uint64_t(fileSize) && offset <= uint64_t(fileSize) - bytes))
                continue;
            m_held[i] = offset >= uint64_t(fileSize) ? Missing : Cut;
            m_cut = true;
            m_anyHeld = m_anyHeld || m_held[i] == Cut;
        }
        m_anyWhole = std::find(m_held.begin(), m_held.end(), Whole) != m_held.end();
        m_anyHeld = m_anyHeld || m_anyWhole;
    }

    // Whether a part runs past the file's end: the picture is incomplete.
    bool cut() const { return m_cut; }
    // Whether any part has bytes in the file, or all of them.
    bool anyHeld() const { return m_anyHeld; }
    bool anyWhole() const { return m_anyWhole; }
    Held held(uint32_t part) const { return part < m_held.size() ? m_held[part] : Missing; }
    // Where the part cut short would end, as far as its missing bytes are given.
    qint64 paddedEnd(TIFF* tif, uint32_t part) const
    {
        const uint64_t end = TIFFGetStrileOffset(tif, part) + TIFFGetStrileByteCount(tif, part);
        return qint64(std::min<uint64_t>(end, uint64_t(m_fileSize + kMaxPadBytes)));
    }

private:
    qint64 m_fileSize;
    std::vector<Held> m_held;
    bool m_cut = false;
    bool m_anyHeld = false;
    bool m_anyWhole = false;
};

// The rows first..last of the strip cut short `strip` that the file's own bytes decide, each
// handed to `take`; how many. The strip is decoded twice, its missing bytes given once as zeros
// and once as ones: a row that comes out alike both times needs none of them. A codec that
// gives no row of a strip it cannot read whole leaves the strip missing.
uint32_t recoverRows(QIODevice* device, TIFF* tif, uint32_t strip, uint32_t first, uint32_t last, qint64 paddedEnd,
                     std::vector<uint8_t>& line, const std::function<void(uint32_t, const uint8_t*)>& take)
{
    const uint64_t offset = TIFFGetStrileOffset(tif, strip);
    const uint64_t bytes = TIFFGetStrileByteCount(tif, strip);
    const tmsize_t lineBytes = TIFFScanlineSize(tif);
    std::vector<size_t> decided;
    uint32_t rows = 0;
    for (const char pad : {'\0', '\xff'}) {
        Client client;
        client.device = device;
        client.padTo = paddedEnd;
        client.padByte = pad;
        const TiffHandle padded = openTiff(client);
        // The same strip as the file read as it is, or none.
        if (!padded || TIFFIsTiled(padded.get()) || TIFFComputeStrip(padded.get(), first, 0) != strip ||
            TIFFGetStrileOffset(padded.get(), strip) != offset ||
            TIFFGetStrileByteCount(padded.get(), strip) != bytes || TIFFScanlineSize(padded.get()) != lineBytes)
            break;
        rows = 0;
        for (uint32_t y = first; y <= last; ++y, ++rows) {
            if (TIFFReadScanline(padded.get(), line.data(), y, 0) < 0)
                break;
            const size_t hash = qHashBits(line.data(), size_t(lineBytes));
            if (pad == '\0') {
                decided.push_back(hash);
                continue;
            }
            if (rows >= decided.size() || decided[rows] != hash)
                break;
            take(y, line.data());
        }
        if (pad != '\0') {
            device->seek(0);
            return rows;
        }
    }
    device->seek(0);
    return 0;
}

// Whether the first strip cut short gives a row from its own bytes (tiles, and strips read in
// bands, give none of a part cut short).
bool firstCutGivesARow(QIODevice* device, TIFF* tif, const TIFFRGBAImage& img, const Parts& parts, bool byRows)
{
    const uint32_t stripRows = std::max<uint32_t>(1, rowsPerUnit(tif, img));
    if (!byRows)
        return false;
    for (uint32_t top = 0; top < img.height; top += stripRows) {
        const uint32_t strip = TIFFComputeStrip(tif, top, 0);
        if (parts.held(strip) != Parts::Cut)
            continue;
        std::vector<uint8_t> line(size_t(std::max<tmsize_t>(TIFFScanlineSize(tif), 1)));
        return recoverRows(device, tif, strip, top, top, parts.paddedEnd(tif, strip), line,
                           [](uint32_t, const uint8_t*) {}) > 0;
    }
    return false;
}

// A picture in strips with its samples together: the wanted rows through libtiff's scanline
// reader, which starts at the strip that holds the first, each row converted by the
// conversion libtiff's RGBA reader chose for it. Of a file cut short, a strip past its end is
// missing, and of a strip cut by it the rows its bytes decide show, the rest missing.
bool readRows(QIODevice* device, TIFF* tif, TIFFRGBAImage& img, const Parts& parts, PixelSink& sink)
{
    const tmsize_t lineBytes = TIFFScanlineSize(tif);
    if (lineBytes <= 0)
        return false;
    // The conversion reads a row of the samples it was chosen for; the buffer covers that even
    // where it differs from the decoded row's size (a damaged or unusual directory).
    const size_t converted = size_t(img.width) * img.samplesperpixel * std::max(1, (img.bitspersample + 7) / 8);
    std::vector<uint8_t> line(std::max(static_cast<size_t>(lineBytes), converted));
    std::vector<uint32_t> rgba(img.width);
    const QRect want = sink.wanted();
    std::vector<QRgb> pixels(size_t(want.width()));
    // 16-bit grey is taken to 8 bits rounded, as a picture decoded whole is (libtiff cuts it).
    const bool grey16 =
        img.photometric == PHOTOMETRIC_MINISBLACK && img.bitspersample == 16 && img.samplesperpixel == 1;
    // 16-bit colour (or grey) with alpha not multiplied into it is laid on white at 16 bits, as
    // every 16-bit picture with alpha is; libtiff would take each sample to 8 bits first.
    const int colours = img.photometric == PHOTOMETRIC_RGB ? 3 : img.photometric == PHOTOMETRIC_MINISBLACK ? 1 : 0;
    const bool unassociated16 =
        img.bitspersample == 16 && img.alpha == EXTRASAMPLE_UNASSALPHA && colours > 0 && img.samplesperpixel > colours;
    const auto take = [&](uint32_t y, const uint8_t* row) {
        if (y < uint32_t(want.top()))
            return;
        if (unassociated16) {
            const int step = img.samplesperpixel;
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
    const uint32_t stripRows = std::max<uint32_t>(1, rowsPerUnit(tif, img));
    for (uint32_t top = uint32_t(want.top()) / stripRows * stripRows; top <= uint32_t(want.bottom());
         top += stripRows) {
        const uint32_t last = std::min<uint32_t>(top + stripRows - 1, uint32_t(want.bottom()));
        const uint32_t strip = TIFFComputeStrip(tif, top, 0);
        uint32_t y = top;
        if (parts.held(strip) == Parts::Whole) {
            for (; y <= last; ++y) {
                if (TIFFReadScanline(tif, line.data(), y, 0) < 0)
                    return false;
                take(y, line.data());
            }
        } else if (parts.held(strip) == Parts::Cut) {
            y += recoverRows(device, tif, strip, top, last, parts.paddedEnd(tif, strip), line, take);
        }
        for (y = std::max(y, uint32_t(want.top())); y <= last; ++y)
            sink.addPixels(int(y), want.left(), 1, missing.data(), want.width());
    }
    return true;
}

// The rows of a band for the band reader: whole tile rows or strips, up to about kBandBytes;
// nothing when one tile row or strip alone would take more than kMaxBandBytes.
std::optional<uint32_t> bandRowsFor(TIFF* tif, const TIFFRGBAImage& img)
{
    const uint32_t unit = rowsPerUnit(tif, img);
    const qint64 rowBytes = qint64(img.width) * 4;
    if (unit == 0 || rowBytes * unit > kMaxBandBytes)
        return std::nullopt;
    return unit * uint32_t(std::max<qint64>(1, kBandBytes / (rowBytes * unit)));
}

// Whether every part that holds the pixels of rows top.. and columns left.. of the cell (of
// each sample, where they are stored apart) is whole in the file.
bool cellWhole(TIFF* tif, const TIFFRGBAImage& img, const Parts& parts, uint32_t top, uint32_t left)
{
    const uint16_t planes = img.isContig ? 1 : img.samplesperpixel;
    for (uint16_t sample = 0; sample < planes; ++sample) {
        const uint32_t part =
            TIFFIsTiled(tif) ? TIFFComputeTile(tif, left, top, 0, sample) : TIFFComputeStrip(tif, top, sample);
        if (parts.held(part) != Parts::Whole)
            return false;
    }
    return true;
}

// Tiles, separate planes and subsampled YCbCr: band after band of whole tile rows or strips
// through libtiff's RGBA reader, from the one that holds the first wanted row to the one that
// holds the last; of tiles only the columns that cross the wanted ones. Nothing when one band
// would be too large. Of a file cut short, a band that lacks a part is read a tile (or a strip)
// at a time, and the parts not whole in the file are missing.
std::optional<bool> readBands(TIFF* tif, TIFFRGBAImage& img, const Parts& parts, PixelSink& sink)
{
    const std::optional<uint32_t> bandRowsFound = bandRowsFor(tif, img);
    if (!bandRowsFound)
        return std::nullopt;
    const uint32_t bandRows = *bandRowsFound;
    const QRect want = sink.wanted();
    // The band's columns on the tiles' edges, so that libtiff reads each tile from its start.
    uint32_t left = 0, right = img.width;
    uint32_t tileWidth = 0;
    if (TIFFIsTiled(tif) && TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth) && tileWidth > 0) {
        left = uint32_t(want.left()) / tileWidth * tileWidth;
        right = uint32_t(std::min<qint64>(img.width, (qint64(want.right()) / tileWidth + 1) * tileWidth));
    }
    const uint32_t cellWidth = TIFFIsTiled(tif) && tileWidth > 0 ? tileWidth : img.width;
    const uint32_t bandWidth = right - left;
    std::vector<uint32_t> band(size_t(bandWidth) * bandRows);
    std::vector<uint32_t> cell;
    std::vector<uint8_t> absent; // of a band read cell by cell: the pixels no whole part gives
    std::vector<QRgb> pixels(size_t(want.width()));
    const uint32_t unit = rowsPerUnit(tif, img);
    for (uint32_t top = uint32_t(want.top()) / unit * unit; top <= uint32_t(want.bottom()); top += bandRows) {
        const uint32_t rows = std::min(bandRows, uint32_t(want.bottom()) + 1 - top);
        bool whole = true;
        if (parts.cut()) {
            for (uint32_t y = top; whole && y < top + rows; y += unit)
                for (uint32_t x = left; whole && x < right; x += cellWidth)
                    whole = cellWhole(tif, img, parts, y, x);
        }
        if (whole) {
            absent.clear();
            img.row_offset = int(top);
            img.col_offset = int(left);
            if (!TIFFRGBAImageGet(&img, band.data(), bandWidth, rows))
                return false;
        } else {
            absent.assign(band.size(), 1);
            for (uint32_t y = top; y < top + rows; y += unit) {
                const uint32_t cellRows = std::min(unit, top + rows - y);
                for (uint32_t x = left; x < right; x += cellWidth) {
                    if (!cellWhole(tif, img, parts, y, x))
                        continue;
                    const uint32_t columns = std::min(cellWidth, right - x);
                    cell.resize(size_t(columns) * cellRows);
                    img.row_offset = int(y);
                    img.col_offset = int(x);
                    if (!TIFFRGBAImageGet(&img, cell.data(), columns, cellRows))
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
            finishPixels(band.data() + at, want.width(), pixels.data());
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
bool readsByRows(TIFF* tif, const TIFFRGBAImage& img)
{
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    return !TIFFIsTiled(tif) && img.isContig && img.photometric != PHOTOMETRIC_YCBCR &&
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
    char message[1024] = {};
    TIFFRGBAImage img{};
    if (!TIFFRGBAImageOK(tif.get(), message) || !TIFFRGBAImageBegin(&img, tif.get(), 1, message))
        return std::nullopt;
    const std::unique_ptr<TIFFRGBAImage, RgbaEnder> ender(&img);
    const qint64 kept = BoxReducer::bytesFor(int(std::min<uint32_t>(img.width, INT_MAX)),
                                             int(std::min<uint32_t>(img.height, INT_MAX)), factor);
    const qint64 stored = largestStoredUnit(tif.get());
    const bool cut = Parts(tif.get(), device->size()).cut();
    device->seek(0);
    if (readsByRows(tif.get(), img)) {
        const qint64 line = std::max<qint64>(TIFFScanlineSize64(tif.get()),
                                             qint64(img.width) * img.samplesperpixel * ((img.bitspersample + 7) / 8));
        // A strip cut short is read again beside the file's own reader, its missing bytes given.
        const qint64 again = cut ? stored + qint64(img.height) * qint64(sizeof(size_t)) : 0;
        return kept + line + qint64(img.width) * 4 + stored + again;
    }
    const std::optional<uint32_t> bandRows = bandRowsFor(tif.get(), img);
    if (!bandRows)
        return std::nullopt;
    const qint64 decodedUnit = TIFFIsTiled(tif.get()) ? TIFFTileSize64(tif.get()) : TIFFStripSize64(tif.get());
    // A band short of a part is read a tile or a strip at a time, with a note of its pixels missing.
    const qint64 cells = cut ? qint64(img.width) * 5 * *bandRows : 0;
    return kept + qint64(img.width) * 4 * *bandRows + decodedUnit + stored + cells;
}

ImageLoad readPixels(QIODevice* device, const SinkMaker& makeSink)
{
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
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tif.get(), message))
        return ImageLoad::failure(ImageStatus::BadArgument, QString::fromLatin1(message), fullSize);
    TIFFRGBAImage img{};
    if (!TIFFRGBAImageBegin(&img, tif.get(), 1, message))
        return ImageLoad::failure(ImageStatus::BadArgument, QString::fromLatin1(message), fullSize);
    const std::unique_ptr<TIFFRGBAImage, RgbaEnder> ender(&img);
    // The rows as stored: libtiff turns nothing when the asked orientation is the file's own.
    img.req_orientation = img.orientation;
    const bool byRows = readsByRows(tif.get(), img);
    if (!byRows && !bandRowsFor(tif.get(), img))
        return ImageLoad::failure(ImageStatus::BadArgument, QStringLiteral("tiles too large to read in bands"),
                                  fullSize);
    const Parts parts(tif.get(), device->size());
    // A file that holds no row is no picture, whichever part of it is asked.
    if (!parts.anyHeld() || (!parts.anyWhole() && !firstCutGivesARow(device, tif.get(), img, parts, byRows)))
        return ImageLoad::failure(ImageStatus::NotAPicture, dataEndsEarly(), fullSize);
    const std::unique_ptr<PixelSink> sink = makeSink(fullSize, true);
    if (std::optional<ImageLoad> refused = sinkRefusal(sink.get(), fullSize))
        return *refused;
    const bool read = byRows ? readRows(device, tif.get(), img, parts, *sink)
                             : readBands(tif.get(), img, parts, *sink).value_or(false);
    if (!read)
        return ImageLoad::failure(ImageStatus::NotAPicture, error("damaged TIFF data"), fullSize);
    ImageLoad load = loadFromSink(*sink, fullSize);
    if (load.ok() && parts.cut())
        load.incomplete = dataEndsEarly();
    return load;
}

ImageLoad decodeReduced(QIODevice* device, int factor)
{
    return readPixels(device, boxSinks(factor));
}

} // namespace zv::tiff
