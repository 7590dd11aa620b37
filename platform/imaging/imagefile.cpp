#include "platform/imaging/imagefile.h"

#include "platform/imaging/jpegcodec.h"
#include "platform/imaging/wmfreader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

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

// Qt's BMP and GIF readers fill what is missing at the end of a cut file and report success;
// a cut picture is no picture to us, as with every other type.

// An uncompressed BMP holds every row its header promises.
bool bmpComplete(QIODevice* device)
{
    const QByteArray h = device->peek(32);
    if (h.size() < 26)
        return false;
    const auto* p = reinterpret_cast<const uchar*>(h.constData());
    const quint32 offset = qFromLittleEndian<quint32>(p + 10);
    const quint32 headerSize = qFromLittleEndian<quint32>(p + 14);
    qint64 width = 0, height = 0, bits = 0;
    if (headerSize == 12) { // OS/2 core header, never compressed
        width = qFromLittleEndian<quint16>(p + 18);
        height = qFromLittleEndian<quint16>(p + 20);
        bits = qFromLittleEndian<quint16>(p + 24);
    } else {
        if (h.size() < 32)
            return false;
        const quint32 compression = qFromLittleEndian<quint32>(p + 30);
        if (compression != 0 && compression != 3 && compression != 6)
            return true; // run-length and embedded data: the decoder checks those itself
        width = qFromLittleEndian<qint32>(p + 18);
        height = qAbs(qint64(qFromLittleEndian<qint32>(p + 22)));
        bits = qFromLittleEndian<quint16>(p + 28);
    }
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide)
        return true; // the size checks that follow refuse it
    const qint64 stride = ((width * bits + 31) / 32) * 4;
    return device->size() >= qint64(offset) + stride * height;
}

// A GIF holds its first picture up to the end of its pixel data.
bool gifComplete(QIODevice* device)
{
    const QByteArray all = device->peek(device->size());
    const auto* p = reinterpret_cast<const uchar*>(all.constData());
    const qint64 n = all.size();
    auto tableSize = [](uchar packed) { return (packed & 0x80) ? 3 * (qint64(2) << (packed & 7)) : 0; };
    auto skipSubBlocks = [&](qint64 at) -> qint64 {
        while (at < n && p[at] != 0)
            at += 1 + p[at];
        return at < n ? at + 1 : -1;
    };
    if (n < 13)
        return false;
    qint64 at = 13 + tableSize(p[10]);
    while (at >= 0 && at < n) {
        if (p[at] == 0x21) { // extension: label, then sub-blocks
            at = at + 2 <= n ? skipSubBlocks(at + 2) : -1;
        } else if (p[at] == 0x2c) { // image: descriptor, colour table, code size, sub-blocks
            if (at + 10 > n)
                return false;
            at += 10 + tableSize(p[at + 9]) + 1;
            return at <= n && skipSubBlocks(at) > 0;
        } else {
            return false;
        }
    }
    return false;
}

// Decodes a Qt-read type from a device; the header's size is checked before the pixels are read.
ImageLoad readWithQt(QIODevice* device, ImageType type)
{
    allowLargePictures();
    ImageLoad load;
    // Checked while the device still stands at the file's start.
    if ((type == ImageType::Bmp && !bmpComplete(device)) || (type == ImageType::Gif && !gifComplete(device))) {
        load.result = notAPicture(QStringLiteral("picture data ends early"));
        return load;
    }
    QImageReader reader(device, qtFormat(type));
    reader.setAutoTransform(false);
    if (!reader.canRead()) {
        load.result = notAPicture(reader.errorString());
        return load;
    }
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
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        load.result = notAPicture(reader.errorString());
        return load;
    }
    if (!imageSizeAllowed(image.width(), image.height())) {
        load.result = tooLarge(image.size());
        return load;
    }
    load.fullSize = image.size();
    load.image = toRgb32(image);
    if (load.image.isNull())
        load.result = tooLarge(image.size());
    return load;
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
    if (!opened.file.open(QIODevice::ReadOnly)) {
        opened.result = ImageResult::failure(ImageStatus::FileMissing, opened.file.errorString());
        return;
    }
    if (opened.file.size() > kMaxFileBytes) {
        opened.result = ImageResult::failure(ImageStatus::TooLarge, QStringLiteral("file is too large"));
        return;
    }
    const QByteArray head = opened.file.peek(kSniffBytes);
    opened.type = sniffImageType(head);
    if (opened.type == ImageType::Unknown)
        opened.result =
            notAPicture(head.isEmpty() ? QStringLiteral("empty file") : QStringLiteral("unknown file type"));
}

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
    if (!image.hasAlphaChannel())
        return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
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
    ImageInfo info;
    OpenedFile opened;
    openPicture(path, opened);
    info.type = opened.type;
    if (!opened.result.ok()) {
        info.result = opened.result;
        return info;
    }
    if (opened.type == ImageType::Wmf) {
        const auto size = wmf::pixelSize(opened.file.readAll());
        if (size)
            info.size = *size;
        else
            info.result = notAPicture(QStringLiteral("damaged Windows metafile"));
        return info;
    }
    allowLargePictures();
    QImageReader reader(&opened.file, qtFormat(opened.type) ? qtFormat(opened.type) : "jpeg");
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        info.result = notAPicture(reader.errorString());
    else
        info.size = size;
    return info;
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
    if (opened.type == ImageType::Jpeg || opened.type == ImageType::Wmf)
        return loadImageData(opened.file.readAll(), minimumSize);
    return readWithQt(&opened.file, opened.type);
}

ImageLoad loadImageData(QByteArrayView bytes, QSize minimumSize)
{
    allowLargePictures(); // also for the PNG that a metafile is drawn through
    const ImageType type = sniffImageType(bytes.first(std::min<qsizetype>(bytes.size(), kSniffBytes)));
    switch (type) {
    case ImageType::Jpeg:
        return jpeg::decode(bytes, minimumSize);
    case ImageType::Wmf:
        return wmf::render(bytes);
    case ImageType::Unknown: {
        ImageLoad load;
        load.result = notAPicture(bytes.isEmpty() ? QStringLiteral("empty file") : QStringLiteral("unknown file type"));
        return load;
    }
    default: {
        QByteArray copy = bytes.toByteArray();
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        return readWithQt(&buffer, type);
    }
    }
}

} // namespace zv
