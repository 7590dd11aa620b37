#include "platform/imaging/tiffreduced.h"

#include "platform/imaging/boxreduce.h"

#include <tiffio.h>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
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

struct Client
{
    QIODevice* device = nullptr;
    QString error; // libtiff's first message of an error
};

tmsize_t readProc(thandle_t handle, void* buffer, tmsize_t size)
{
    const qint64 n = static_cast<Client*>(handle)->device->read(static_cast<char*>(buffer), qint64(size));
    return n < 0 ? tmsize_t(-1) : tmsize_t(n);
}

tmsize_t writeProc(thandle_t, void*, tmsize_t)
{
    return -1; // read only
}

toff_t seekProc(thandle_t handle, toff_t offset, int whence)
{
    QIODevice* device = static_cast<Client*>(handle)->device;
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
    return toff_t(static_cast<Client*>(handle)->device->size());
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

// A picture in strips with its samples together: the wanted rows through libtiff's scanline
// reader, which starts at the strip that holds the first and reads a strip's compressed data a
// little at a time however large the strip, each row converted by the conversion libtiff's RGBA
// reader chose for it.
bool readRows(TIFF* tif, TIFFRGBAImage& img, PixelSink& sink)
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
    // Most compressions cannot skip rows inside a strip: the strip is read from its first row.
    const uint32_t stripRows = std::max<uint32_t>(1, rowsPerUnit(tif, img));
    for (int y = int(uint32_t(want.top()) / stripRows * stripRows); y <= want.bottom(); ++y) {
        if (TIFFReadScanline(tif, line.data(), uint32_t(y), 0) < 0)
            return false;
        if (y < want.top())
            continue;
        if (unassociated16) {
            const int step = img.samplesperpixel;
            for (int i = 0; i < want.width(); ++i) {
                uint16_t v[4] = {};
                std::memcpy(v, line.data() + (size_t(want.left()) + size_t(i)) * step * 2, size_t(colours + 1) * 2);
                pixels[size_t(i)] =
                    colours == 3 ? onWhite16(v[0], v[1], v[2], v[3]) : onWhite16(v[0], v[0], v[0], v[1]);
            }
        } else if (grey16) {
            for (int i = 0; i < want.width(); ++i) {
                uint16_t v = 0;
                std::memcpy(&v, line.data() + (size_t(want.left()) + size_t(i)) * 2, 2);
                pixels[size_t(i)] = onWhite16(v, v, v, 65535);
            }
        } else {
            img.put.contig(&img, rgba.data(), 0, uint32_t(y), img.width, 1, 0, 0, line.data());
            finishPixels(rgba.data() + want.left(), want.width(), pixels.data());
        }
        sink.addPixels(y, want.left(), 1, pixels.data(), want.width());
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

// Tiles, separate planes and subsampled YCbCr: band after band of whole tile rows or strips
// through libtiff's RGBA reader, from the one that holds the first wanted row to the one that
// holds the last; of tiles only the columns that cross the wanted ones. Nothing when one band
// would be too large.
std::optional<bool> readBands(TIFF* tif, TIFFRGBAImage& img, PixelSink& sink)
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
    const uint32_t bandWidth = right - left;
    std::vector<uint32_t> band(size_t(bandWidth) * bandRows);
    std::vector<QRgb> pixels(size_t(want.width()));
    const uint32_t unit = rowsPerUnit(tif, img);
    for (uint32_t top = uint32_t(want.top()) / unit * unit; top <= uint32_t(want.bottom()); top += bandRows) {
        const uint32_t rows = std::min(bandRows, uint32_t(want.bottom()) + 1 - top);
        img.row_offset = int(top);
        img.col_offset = int(left);
        if (!TIFFRGBAImageGet(&img, band.data(), bandWidth, rows))
            return false;
        for (uint32_t y = std::max(top, uint32_t(want.top())); y < top + rows; ++y) {
            finishPixels(band.data() + size_t(y - top) * bandWidth + (uint32_t(want.left()) - left), want.width(),
                         pixels.data());
            sink.addPixels(int(y), want.left(), 1, pixels.data(), want.width());
        }
    }
    return true;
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
    if (readsByRows(tif.get(), img)) {
        const qint64 line = std::max<qint64>(TIFFScanlineSize64(tif.get()),
                                             qint64(img.width) * img.samplesperpixel * ((img.bitspersample + 7) / 8));
        return kept + line + qint64(img.width) * 4 + stored;
    }
    const std::optional<uint32_t> bandRows = bandRowsFor(tif.get(), img);
    if (!bandRows)
        return std::nullopt;
    const qint64 decodedUnit = TIFFIsTiled(tif.get()) ? TIFFTileSize64(tif.get()) : TIFFStripSize64(tif.get());
    return kept + qint64(img.width) * 4 * *bandRows + decodedUnit + stored;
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
    const std::unique_ptr<PixelSink> sink = makeSink(fullSize, true);
    if (std::optional<ImageLoad> refused = sinkRefusal(sink.get(), fullSize))
        return *refused;
    const bool read = byRows ? readRows(tif.get(), img, *sink) : readBands(tif.get(), img, *sink).value_or(false);
    if (!read)
        return ImageLoad::failure(ImageStatus::NotAPicture, error("damaged TIFF data"), fullSize);
    return loadFromSink(*sink, fullSize);
}

ImageLoad decodeReduced(QIODevice* device, int factor)
{
    return readPixels(device, boxSinks(factor));
}

} // namespace zv::tiff
