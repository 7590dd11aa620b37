#include "platform/imaging/tiffreduced.h"

#include "platform/imaging/boxreduce.h"

#include <tiffio.h>

#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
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

// libtiff packs a pixel as A << 24 | B << 16 | G << 8 | R: in memory R, G, B, A on a
// little-endian processor.
void toByteOrder(uint32_t* pixels, size_t count)
{
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) {
        for (size_t i = 0; i < count; ++i)
            pixels[i] = qbswap(pixels[i]);
    }
}

// A picture in strips with its samples together: row after row through libtiff's scanline
// reader, which reads a strip's compressed data a little at a time however large the strip,
// each row converted by the conversion libtiff's RGBA reader chose for it.
bool readRows(TIFF* tif, TIFFRGBAImage& img, BoxReducer& reducer)
{
    const tmsize_t lineBytes = TIFFScanlineSize(tif);
    if (lineBytes <= 0)
        return false;
    // The conversion reads a row of the samples it was chosen for; the buffer covers that even
    // where it differs from the decoded row's size (a damaged or unusual directory).
    const size_t converted = size_t(img.width) * img.samplesperpixel * std::max(1, (img.bitspersample + 7) / 8);
    std::vector<uint8_t> line(std::max(static_cast<size_t>(lineBytes), converted));
    std::vector<uint32_t> rgba(img.width);
    for (uint32_t y = 0; y < img.height; ++y) {
        if (TIFFReadScanline(tif, line.data(), y, 0) < 0)
            return false;
        img.put.contig(&img, rgba.data(), 0, y, img.width, 1, 0, 0, line.data());
        toByteOrder(rgba.data(), rgba.size());
        reducer.addRow(reinterpret_cast<const uint8_t*>(rgba.data()), BoxReducer::Alpha::Premultiplied);
    }
    return true;
}

// The rows of a band for the band reader: whole tile rows or strips, up to about kBandBytes;
// nothing when one tile row or strip alone would take more than kMaxBandBytes.
std::optional<uint32_t> bandRowsFor(TIFF* tif, const TIFFRGBAImage& img)
{
    uint32_t unit = 0;
    if (TIFFIsTiled(tif))
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &unit);
    else
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &unit);
    unit = std::min(unit, img.height);
    const qint64 rowBytes = qint64(img.width) * 4;
    if (unit == 0 || rowBytes * unit > kMaxBandBytes)
        return std::nullopt;
    return unit * uint32_t(std::max<qint64>(1, kBandBytes / (rowBytes * unit)));
}

// Tiles, separate planes and subsampled YCbCr: band after band of whole tile rows or strips
// through libtiff's RGBA reader. Nothing when one band would be too large.
std::optional<bool> readBands(TIFF* tif, TIFFRGBAImage& img, BoxReducer& reducer)
{
    const std::optional<uint32_t> bandRowsFound = bandRowsFor(tif, img);
    if (!bandRowsFound)
        return std::nullopt;
    const uint32_t bandRows = *bandRowsFound;
    std::vector<uint32_t> band(size_t(img.width) * bandRows);
    for (uint32_t top = 0; top < img.height; top += bandRows) {
        const uint32_t rows = std::min(bandRows, img.height - top);
        img.row_offset = int(top);
        img.col_offset = 0;
        if (!TIFFRGBAImageGet(&img, band.data(), img.width, rows))
            return false;
        toByteOrder(band.data(), size_t(img.width) * rows);
        for (uint32_t y = 0; y < rows; ++y)
            reducer.addRow(reinterpret_cast<const uint8_t*>(band.data() + size_t(y) * img.width),
                           BoxReducer::Alpha::Premultiplied);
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

ImageLoad decodeReduced(QIODevice* device, int factor)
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
    BoxReducer reducer(int(width), int(height), factor);
    if (!reducer.ok())
        return ImageLoad::failure(ImageStatus::TooLarge, QStringLiteral("no memory for the picture"), fullSize);
    bool read = false;
    if (readsByRows(tif.get(), img)) {
        read = readRows(tif.get(), img, reducer);
    } else {
        const std::optional<bool> banded = readBands(tif.get(), img, reducer);
        if (!banded)
            return ImageLoad::failure(ImageStatus::BadArgument, QStringLiteral("tiles too large to read in bands"),
                                      fullSize);
        read = *banded;
    }
    if (!read)
        return ImageLoad::failure(ImageStatus::NotAPicture, error("damaged TIFF data"), fullSize);
    ImageLoad load;
    load.fullSize = fullSize;
    load.image = reducer.take();
    return load;
}

} // namespace zv::tiff
