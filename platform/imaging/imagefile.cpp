#include "platform/imaging/imagefile.h"

#include "platform/fs/regularfile.h"
#include "platform/imaging/bmpheader.h"
#include "platform/imaging/bmpreduced.h"
#include "platform/imaging/boxreduce.h"
#include "platform/imaging/gifheader.h"
#include "platform/imaging/gifreduced.h"
#include "platform/imaging/icoentry.h"
#include "platform/imaging/jpeg/jpegcodec.h"
#include "platform/imaging/jpeg/jpegeighth.h"
#include "platform/imaging/jpeg/jpegprogressivebands.h"
#include "platform/imaging/pngheader.h"
#include "platform/imaging/pngreduced.h"
#include "platform/imaging/tiffheader.h"
#include "platform/imaging/tiffreduced.h"
#include "platform/imaging/wmfreader.h"
#include "platform/threads/paralleljobs.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <mutex>

namespace zv {

namespace {

// Files larger than this are no pictures of ours (the pixel limit caps every real one far below).
constexpr qint64 kMaxFileBytes = qint64(1) << 30;
// Bytes read to tell a file's type.
constexpr qint64 kSniffBytes = 64;

const char* qtFormat(ImageType type)
{
    switch (type) {
    case ImageType::Png:
        return "png";
    case ImageType::Gif:
        return "gif";
    case ImageType::Bmp:
        return "bmp";
    case ImageType::Ico:
    case ImageType::Cur:
        return "ico";
    case ImageType::Tiff:
        return "tiff";
    default:
        return nullptr;
    }
}

void allowLargePictures()
{
    // Qt refuses images above 128 MiB by default; our own limit is checked before every read.
    static std::once_flag once;
    std::call_once(once, [] { QImageReader::setAllocationLimit(int((kMaxImagePixels * 4) / (1024 * 1024)) + 64); });
}

ImageResult notAPicture(const QString& why)
{
    return ImageResult::failure(ImageStatus::NotAPicture, why);
}

ImageResult tooLarge(QSize size)
{
    return ImageResult::failure(
        ImageStatus::TooLarge,
        QStringLiteral("picture of %1 x %2 pixels is too large").arg(size.width()).arg(size.height()));
}

// The size of a BMP, GIF or PNG from our own reading of its header (Qt's BMP reader reports a
// top-down picture's height as negative; its PNG reader unpacks every compressed text chunk
// before the pixels to tell the size); nothing for other types or a header too short.
std::optional<QSize> ownHeaderSize(QIODevice* device, ImageType type)
{
    if (type == ImageType::Ico || type == ImageType::Cur) {
        // An icon whose picture is a PNG has that PNG's size, whatever its directory says.
        const std::optional<ico::PngEntry> entry = ico::firstPngEntry(device);
        if (!entry)
            return std::nullopt;
        const std::unique_ptr<QIODevice> png = ico::entryDevice(device, *entry);
        const auto header = png::readHeader(png.get());
        return header ? header->size : QSize();
    }
    if (type == ImageType::Png) {
        const auto header = png::readHeader(device);
        return header ? header->size : QSize();
    }
    if (type == ImageType::Bmp) {
        const auto header = bmp::readHeader(device->peek(bmp::kHeaderBytes));
        return header ? std::optional(header->size()) : std::optional(QSize());
    }
    if (type == ImageType::Gif) {
        const auto screen = gif::screenSize(device->peek(10));
        if (screen && screen->isEmpty()) // a side taken from the first image, read as it streams in
            return gif::rowReadSize(device).value_or(QSize());
        return screen.value_or(QSize());
    }
    return std::nullopt;
}

// Qt's BMP and GIF readers fill what is missing at the end of a cut file and report success,
// and allocate the whole picture first: a file whose data cannot cover its header is refused
// before. A cut picture is no picture to us, as with every other type. The device is left
// at the position it had.
bool dataCoversHeader(QIODevice* device, ImageType type)
{
    if (type == ImageType::Bmp) {
        const auto header = bmp::readHeader(device->peek(bmp::kHeaderBytes));
        if (!header)
            return false;
        if (const auto bytes = bmp::uncompressedBytes(*header))
            return *bytes > 0 && device->size() - qint64(header->dataOffset) >= *bytes;
        return bmp::dataCoversHeader(device->peek(device->size()), *header);
    }
    if (type == ImageType::Gif)
        return gif::firstImageComplete(device->peek(device->size()));
    // Qt's PNG and TIFF readers allocate the whole picture before they read its data: a
    // kilobyte claiming 14000 x 14000 pixels would take 750 MB.
    if (type == ImageType::Png)
        return png::dataCoversHeader(device);
    if (type == ImageType::Tiff)
        return tiff::dataCoversHeader(device);
    return true;
}

// A TIFF cut short before its directory (libtiff writes it after the pixels) is refused as such,
// not as a file whose header gives no size.
std::optional<ImageResult> tiffCutBeforeDirectory(QIODevice* device, ImageType type)
{
    if (type == ImageType::Tiff && tiff::endsBeforeDirectory(device))
        return notAPicture(tiff::endsBeforeItsDirectory());
    return std::nullopt;
}

// Decodes a Qt-read type from a device; the header's size is checked before the pixels are read.
ImageLoad readWithQt(QIODevice* device, ImageType type)
{
    allowLargePictures();
    // Qt's PNG reader unpacks every compressed text chunk, which the pixels never need.
    std::optional<png::WithoutTextChunks> withoutTexts;
    if (type == ImageType::Png)
        device = &withoutTexts.emplace(device);
    ImageLoad load;
    if (std::optional<ImageResult> cut = tiffCutBeforeDirectory(device, type)) {
        load.result = *cut;
        return load;
    }
    // Read while the device still stands at the file's start.
    const std::optional<QSize> ownSize = ownHeaderSize(device, type);
    if (ownSize) {
        load.fullSize = *ownSize;
        if (ownSize->isEmpty()) {
            load.result = notAPicture(QStringLiteral("picture header gives no size"));
            return load;
        }
        if (!imageSizeAllowed(ownSize->width(), ownSize->height())) {
            load.result = tooLarge(*ownSize);
            return load;
        }
        if (!dataCoversHeader(device, type)) {
            load.result = notAPicture(QStringLiteral("picture data ends early"));
            return load;
        }
    }
    QImageReader reader(device, qtFormat(type));
    reader.setAutoTransform(false);
    if (!reader.canRead()) {
        load.result = notAPicture(reader.errorString());
        return load;
    }
    if (!ownSize) {
        const QSize size = reader.size();
        load.fullSize = size;
        if (!size.isValid() || size.isEmpty()) {
            load.result = notAPicture(QStringLiteral("picture header gives no size"));
            return load;
        }
        if (!imageSizeAllowed(size.width(), size.height())) {
            load.result = tooLarge(size);
            return load;
        }
        if (!dataCoversHeader(device, type)) {
            load.result = notAPicture(QStringLiteral("picture data cannot cover its size"));
            return load;
        }
    }
    QImage image;
    if (type == ImageType::Bmp) {
        // Qt's reader leaves the pixels a run-length picture skips (its end-of-line, delta and
        // end-of-picture codes) as it found the memory; it reads into a picture of the right
        // size and kind, so one cleared first gives them colour 0, as on a cleared bitmap.
        const auto header = bmp::readHeader(device->peek(bmp::kHeaderBytes));
        if (header && (header->compression == 1 || header->compression == 2)) {
            image = QImage(load.fullSize, reader.imageFormat());
            if (!image.isNull())
                image.fill(0);
        }
    }
    if (!reader.read(&image) || image.isNull()) {
        load.result = notAPicture(reader.errorString());
        return load;
    }
    if (!imageSizeAllowed(image.width(), image.height())) {
        load.result = tooLarge(image.size());
        return load;
    }
    if (ownSize && image.size() != *ownSize) {
        load.result = notAPicture(QStringLiteral("picture differs from its header"));
        return load;
    }
    load.fullSize = image.size();
    load.image = toRgb32(image);
    if (load.image.isNull())
        load.result = tooLarge(image.size());
    return load;
}

// How a picture is read row by row: its size and the whole-number reduction. Nothing when the
// whole-picture road (Qt's readers) is to be taken: no reduction to make, a type read whole,
// or a header that road tells the fault of. Where Qt's readers misread a form or hold more
// than the size wanted, our row readers read it also whole, so that every road gives the same
// pixels: every PNG (and an icon's PNG picture), every GIF whose first image has pixels, every
// BMP of a form read here (see bmp::readByRowsWhole), and every TIFF our reader converts (a
// damaged strip or tile is filled there, where Qt's reader refuses the picture whole).
struct ReducedRead
{
    QSize size;
    int factor = 1;
    bool interlaced = false;
};

std::optional<ReducedRead> reducedReadFor(QIODevice* device, ImageType type, QSize minimumSize)
{
    ReducedRead read;
    bool qtMisreads = false;
    if (type == ImageType::Ico || type == ImageType::Cur) {
        // An icon whose picture is a PNG is read by the PNG row reader on every road.
        const std::optional<ico::PngEntry> entry = ico::firstPngEntry(device);
        if (!entry)
            return std::nullopt;
        const std::unique_ptr<QIODevice> png = ico::entryDevice(device, *entry);
        return reducedReadFor(png.get(), ImageType::Png, minimumSize);
    }
    if (type == ImageType::Png) {
        const auto header = png::readHeader(device);
        if (!header)
            return std::nullopt;
        read.size = header->size;
        read.interlaced = header->interlaced;
        // Every PNG is read here: Qt's reader misreads a 16-bit one with a tRNS chunk, and
        // inflates IDAT data that runs on past the last row to its end (gigabytes of zeros).
        qtMisreads = true;
    } else if (type == ImageType::Tiff) {
        const auto directory = tiff::readDirectory(device);
        if (!directory)
            return std::nullopt;
        read.size = directory->size;
        // Qt's reader also takes associated alpha at its word: colours larger than their alpha
        // (written unmultiplied) wrap when laid on white, where ours clamps them.
        // Qt's reader refuses a file cut short whole, where ours shows the strips or tiles held.
        // Qt's reader holds floating-point samples whole at 16 bytes a pixel, misreads them in
        // planes apart and refuses them in grey, where ours reads them as the other TIFFs.
        // Qt's reader inflates deflate data with libdeflate, which takes a damaged strip or tile
        // that runs past its end for whole without writing its last bytes, so that they show
        // what its buffer held before; ours inflates with zlib, which writes them or fails.
        // Qt's reader refuses a file with one damaged strip or tile whole, where ours shows the
        // others and fills it, and decodes PackBits runs that cross a row's end otherwise than
        // ours: so every TIFF our reader converts is read here, on every road alike.
        qtMisreads = true;
    } else if (type == ImageType::Bmp) {
        const auto header = bmp::readHeader(device->peek(bmp::kHeaderBytes));
        if (!header)
            return std::nullopt;
        read.size = header->size();
        qtMisreads = bmp::readByRowsWhole(device);
    } else if (type == ImageType::Gif) {
        // Every GIF whose first image has pixels is read here (see gif::rowReadSize).
        const std::optional<QSize> size = gif::rowReadSize(device);
        if (!size)
            return std::nullopt;
        read.size = *size;
        qtMisreads = true;
    } else {
        return std::nullopt;
    }
    if (read.size.isEmpty())
        return std::nullopt;
    read.factor = minimumSize.isValid() && !minimumSize.isEmpty() ? reductionFor(read.size, minimumSize) : 1;
    if (read.factor <= 1 && !qtMisreads)
        return std::nullopt;
    return read;
}

// A PNG, TIFF, BMP or GIF for a copy much smaller than itself is read row by row and reduced
// as it is read (a thumbnail of a 14000 x 14000 picture takes a few rows, not 750 MB; a view
// of it on the screen its reduced size); a form Qt misreads, also whole (see reducedReadFor). Nothing when the
// whole-picture road is to be taken (see reducedReadFor; also a TIFF libtiff cannot convert or with huge tiles, a BMP
// of a form not read here, a GIF with an empty first image). The device is left at its start.
std::optional<ImageLoad> readReduced(QIODevice* device, ImageType type, QSize minimumSize)
{
    if (type == ImageType::Ico || type == ImageType::Cur) {
        const std::optional<ico::PngEntry> entry = ico::firstPngEntry(device);
        if (!entry)
            return std::nullopt;
        const std::unique_ptr<QIODevice> png = ico::entryDevice(device, *entry);
        std::optional<ImageLoad> load = readReduced(png.get(), ImageType::Png, minimumSize);
        device->seek(0);
        return load;
    }
    const std::optional<ReducedRead> read = reducedReadFor(device, type, minimumSize);
    if (!read)
        return std::nullopt;
    ImageLoad load;
    load.fullSize = read->size;
    if (!imageSizeAllowed(read->size.width(), read->size.height())) {
        load.result = tooLarge(read->size);
        return load;
    }
    // The BMP reader finds data that ends early itself, before it makes the picture.
    const bool covers = type == ImageType::Gif                              ? gif::dataCoversHeader(device)
                        : type == ImageType::Png || type == ImageType::Tiff ? dataCoversHeader(device, type)
                                                                            : true;
    if (!covers) {
        load.result = notAPicture(QStringLiteral("picture data cannot cover its size"));
        return load;
    }
    switch (type) {
    case ImageType::Png:
        load = png::decodeReduced(device, read->factor);
        break;
    case ImageType::Tiff:
        load = tiff::decodeReduced(device, read->factor);
        break;
    case ImageType::Bmp:
        load = bmp::decodeReduced(device, read->factor);
        break;
    default:
        load = gif::decodeReduced(device, read->factor);
        break;
    }
    device->seek(0);
    if (load.result.status == ImageStatus::BadArgument)
        return std::nullopt;
    return load;
}

// The peak memory of readReduced, or nothing when the picture is read whole.
std::optional<qint64> reducedPeakBytes(QIODevice* device, ImageType type, QSize minimumSize)
{
    if (type == ImageType::Ico || type == ImageType::Cur) {
        const std::optional<ico::PngEntry> entry = ico::firstPngEntry(device);
        if (!entry)
            return std::nullopt;
        const std::unique_ptr<QIODevice> png = ico::entryDevice(device, *entry);
        return reducedPeakBytes(png.get(), ImageType::Png, minimumSize);
    }
    const std::optional<ReducedRead> read = reducedReadFor(device, type, minimumSize);
    if (!read)
        return std::nullopt;
    switch (type) {
    case ImageType::Png:
        return png::reducedPeakBytes(read->size, read->factor, read->interlaced);
    case ImageType::Bmp:
        return bmp::reducedPeakBytes(read->size, read->factor);
    case ImageType::Gif:
        return gif::reducedPeakBytes(read->size, read->factor);
    default:
        return tiff::reducedPeakBytes(device, read->factor);
    }
}

struct OpenedFile
{
    QFile file;
    ImageType type = ImageType::Unknown;
    ImageResult result;
};

// Opens the file and tells its type from its first bytes.
void openPicture(const QString& path, OpenedFile& opened)
{
    opened.file.setFileName(path);
    if (!openRegularFile(opened.file)) {
        opened.result = ImageResult::failure(ImageStatus::FileMissing, QStringLiteral("not a readable file"));
        return;
    }
    const QByteArray head = opened.file.peek(kSniffBytes);
    opened.type = sniffImageType(head);
    if (opened.file.size() > (opened.type == ImageType::Wmf ? wmf::kMaxFileBytes : kMaxFileBytes)) {
        opened.result = ImageResult::failure(ImageStatus::TooLarge, QStringLiteral("file is too large"));
        return;
    }
    if (opened.type == ImageType::Unknown)
        opened.result =
            notAPicture(head.isEmpty() ? QStringLiteral("empty file") : QStringLiteral("unknown file type"));
}

// Whether a JPEG's first frame header is a progressive one (SOF2, SOF6, SOF10, SOF14),
// found by walking the markers from the start; true when none is found before the data ends.
bool jpegIsProgressive(QIODevice& file)
{
    qint64 at = 2; // after SOI
    for (int n = 0; n < 1000; ++n) {
        if (!file.seek(at))
            return true;
        const QByteArray head = file.read(4);
        if (head.size() < 4 || uchar(head[0]) != 0xFF)
            return true;
        const uchar marker = uchar(head[1]);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) { // no length
            at += 2;
            continue;
        }
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
        if (marker == 0xDA || marker == 0xD9)
            return true;
        at += 2 + ((uchar(head[2]) << 8) | uchar(head[3]));
    }
    return true;
}

// The header's size of an opened picture of a known type, the device at its start.
ImageInfo infoOf(QIODevice* device, ImageType type)
{
    ImageInfo info;
    info.type = type;
    if (type == ImageType::Wmf) {
        const auto size = wmf::pixelSize(device->readAll());
        if (size)
            info.size = *size;
        else
            info.result = notAPicture(QStringLiteral("damaged Windows metafile"));
        return info;
    }
    if (const auto own = ownHeaderSize(device, type)) {
        if (own->isEmpty())
            info.result = notAPicture(QStringLiteral("picture header gives no size"));
        else
            info.size = *own;
        return info;
    }
    // The header of a JPEG, the pictures of nearly every album, is read without Qt's image
    // plugins, whose first use in a process loads a dozen libraries.
    if (type == ImageType::Jpeg) {
        QString why;
        if (const std::optional<QSize> size = jpeg::headerSize(device, &why))
            info.size = *size;
        else
            info.result = notAPicture(why);
        return info;
    }
    if (std::optional<ImageResult> cut = tiffCutBeforeDirectory(device, type)) {
        info.result = *cut;
        return info;
    }
    allowLargePictures();
    QImageReader reader(device, qtFormat(type) ? qtFormat(type) : "jpeg");
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        info.result = notAPicture(reader.errorString());
    else
        info.size = size;
    return info;
}

// A read-only device over bytes held elsewhere (no copy is made).
class BytesDevice
{
public:
    explicit BytesDevice(QByteArrayView bytes)
        : m_bytes(QByteArray::fromRawData(bytes.data(), bytes.size())), m_buffer(&m_bytes)
    {
        m_buffer.open(QIODevice::ReadOnly);
    }
    QBuffer* device() { return &m_buffer; }

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
};

} // namespace

ImageType sniffImageType(QByteArrayView head)
{
    auto starts = [head](const char* magic, qsizetype n) {
        return head.size() >= n && std::equal(magic, magic + n, head.data());
    };
    if (jpeg::looksLikeJpeg(head))
        return ImageType::Jpeg;
    if (starts("\x89PNG\r\n\x1a\n", 8))
        return ImageType::Png;
    if (starts("GIF87a", 6) || starts("GIF89a", 6))
        return ImageType::Gif;
    if (starts("BM", 2) && head.size() >= 18)
        return ImageType::Bmp;
    if (starts("II*\0", 4) || starts("MM\0*", 4))
        return ImageType::Tiff;
    if (starts("\0\0\1\0", 4) && head.size() >= 6 && (uchar(head[4]) | uchar(head[5])) != 0)
        return ImageType::Ico;
    if (starts("\0\0\2\0", 4) && head.size() >= 6 && (uchar(head[4]) | uchar(head[5])) != 0)
        return ImageType::Cur;
    if (wmf::looksLikeWmf(head))
        return ImageType::Wmf;
    return ImageType::Unknown;
}

QImage toRgb32(const QImage& image)
{
    if (image.isNull())
        return {};
    if (image.format() == QImage::Format_RGB32)
        return image;
    // A conversion's parts queue on Qt's shared pool before the window's painting.
    awaitWindowsTurn();
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage flat(image.size(), QImage::Format_RGB32);
    if (flat.isNull())
        return {};
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat;
}

ImageInfo readImageInfo(const QString& path)
{
    OpenedFile opened;
    openPicture(path, opened);
    if (!opened.result.ok()) {
        ImageInfo info;
        info.type = opened.type;
        info.result = opened.result;
        return info;
    }
    return infoOf(&opened.file, opened.type);
}

ImageInfo readImageInfoData(QByteArrayView bytes)
{
    const ImageType type = sniffImageType(bytes.first(std::min<qsizetype>(bytes.size(), kSniffBytes)));
    if (type == ImageType::Unknown || bytes.size() > (type == ImageType::Wmf ? wmf::kMaxFileBytes : kMaxFileBytes)) {
        ImageInfo info;
        info.type = type;
        info.result =
            type == ImageType::Unknown
                ? notAPicture(bytes.isEmpty() ? QStringLiteral("empty file") : QStringLiteral("unknown file type"))
                : ImageResult::failure(ImageStatus::TooLarge, QStringLiteral("file is too large"));
        return info;
    }
    BytesDevice device(bytes);
    return infoOf(device.device(), type);
}

ImageLoad loadImage(const QString& path)
{
    return loadImageForSize(path, QSize());
}

ImageLoad loadImageForSize(const QString& path, QSize minimumSize)
{
    OpenedFile opened;
    openPicture(path, opened);
    if (!opened.result.ok()) {
        ImageLoad load;
        load.result = opened.result;
        return load;
    }
    // A JPEG is read as it is decoded, up to its picture's end, never held whole.
    if (opened.type == ImageType::Jpeg)
        return jpeg::decodeFile(opened.file, minimumSize);
    if (opened.type == ImageType::Wmf)
        return loadImageData(opened.file.readAll(), minimumSize);
    if (auto reduced = readReduced(&opened.file, opened.type, minimumSize))
        return std::move(*reduced);
    return readWithQt(&opened.file, opened.type);
}

qint64 decodeMemoryEstimate(ImageType type, QSize fullSize, QSize minimumSize, bool progressiveJpeg)
{
    if (fullSize.isEmpty())
        return 0;
    const qint64 pixels = qint64(fullSize.width()) * fullSize.height();
    switch (type) {
    case ImageType::Jpeg: {
        // The frame reduced by 1/2, 1/4 or 1/8 as far as it still covers minimumSize; a
        // progressive file keeps 2 bytes a sample of up to three full-size components.
        int scale = 1;
        while (scale < 8 && minimumSize.isValid() && fullSize.width() / (scale * 2) >= minimumSize.width() &&
               fullSize.height() / (scale * 2) >= minimumSize.height())
            scale *= 2;
        const qint64 w = (fullSize.width() + scale - 1) / scale;
        const qint64 h = (fullSize.height() + scale - 1) / scale;
        // An eighth of a progressive file is read from its DC coefficients and a few AC ones
        // of reduced chroma (jpegeighth.h); a file of more coefficients than libjpeg is given
        // holds a band of them and the masks, an eighth of them (jpegprogressivebands.h).
        if (!progressiveJpeg)
            return w * h * 4;
        if (scale == 8)
            return w * h * 4 + jpeg::progressiveEighthBytes(fullSize);
        const qint64 coefficients = pixels * 6;
        return w * h * 4 + (coefficients > jpeg::kMaxProgressiveCoefficientBytes
                                ? jpeg::kBandCoefficientBytes + coefficients / 16
                                : coefficients);
    }
    case ImageType::Wmf: {
        const QSize drawn = wmf::renderSize(fullSize, minimumSize.isValid() ? minimumSize : fullSize);
        return qint64(drawn.width()) * drawn.height() * 4 * 2;
    }
    default:
        return pixels * 4 * 2;
    }
}

namespace {

// What a JPEG refused from its header holds: its header's tables.
constexpr qint64 kRefusedJpegBytes = qint64(1) << 20;

// The estimate for a picture on `device`: a PNG or TIFF read row by row counts what that
// read holds, not the whole frame.
qint64 estimateOn(QIODevice& device, const ImageInfo& info, QSize minimumSize)
{
    bool progressive = false;
    if (info.type == ImageType::Jpeg) {
        progressive = jpegIsProgressive(device);
        device.seek(0);
        // A file of several scans in a form libjpeg alone reads holds every coefficient, or
        // is refused before it would hold more than the bound.
        const std::optional<jpeg::Header> header = jpeg::readHeader(&device);
        if (header && header->multipleScans && !header->scanReaderReads) {
            if (header->coefficientBytes > jpeg::kMaxProgressiveCoefficientBytes)
                return kRefusedJpegBytes;
            return decodeMemoryEstimate(info.type, info.size, minimumSize, false) + header->coefficientBytes;
        }
    }
    if (info.type == ImageType::Png || info.type == ImageType::Tiff || info.type == ImageType::Bmp ||
        info.type == ImageType::Gif || info.type == ImageType::Ico || info.type == ImageType::Cur) {
        if (const auto reduced = reducedPeakBytes(&device, info.type, minimumSize))
            return *reduced;
    }
    return decodeMemoryEstimate(info.type, info.size, minimumSize, progressive);
}

} // namespace

qint64 decodeMemoryEstimate(const QString& path, QSize minimumSize)
{
    const ImageInfo info = readImageInfo(path);
    if (!info.ok())
        return -1;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return decodeMemoryEstimate(info.type, info.size, minimumSize, true);
    return estimateOn(file, info, minimumSize);
}

qint64 decodeMemoryEstimateData(QByteArrayView bytes, QSize minimumSize)
{
    const ImageInfo info = readImageInfoData(bytes);
    if (!info.ok())
        return -1;
    BytesDevice device(bytes);
    return estimateOn(*device.device(), info, minimumSize);
}

ImageLoad loadImageData(QByteArrayView bytes, QSize minimumSize)
{
    allowLargePictures(); // also for the PNG that a metafile is drawn through
    const ImageType type = sniffImageType(bytes.first(std::min<qsizetype>(bytes.size(), kSniffBytes)));
    switch (type) {
    case ImageType::Jpeg:
        return jpeg::decode(bytes, minimumSize);
    case ImageType::Wmf:
        return wmf::render(bytes, minimumSize);
    case ImageType::Unknown: {
        ImageLoad load;
        load.result = notAPicture(bytes.isEmpty() ? QStringLiteral("empty file") : QStringLiteral("unknown file type"));
        return load;
    }
    default: {
        {
            BytesDevice device(bytes);
            if (auto reduced = readReduced(device.device(), type, minimumSize))
                return std::move(*reduced);
        }
        QByteArray copy = bytes.toByteArray();
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        return readWithQt(&buffer, type);
    }
    }
}

} // namespace zv
