#pragma once
// Direct use of libjpeg(-turbo) where Qt's JPEG plugin is not enough: decoding reduced by the
// DCT scaling (the fast road to thumbnails), showing data cut short as far as it decodes,
// refusing cut and oversized headers before allocating, and encoding at a chosen libjpeg
// quality. Thread-safe (no shared state).

#include "platform/imaging/imageresult.h"
#include "platform/imaging/jpeg/jpegscanbytes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QIODevice>

#include <QImage>
#include <QRect>

#include <memory>
#include <optional>

namespace zv::jpeg {

// True when the bytes start with a JPEG start-of-image marker.
bool looksLikeJpeg(QByteArrayView bytes);

// The libjpeg quality (1..100) for the imaging component's quality factor, which runs from
// 2 (best) to 255 (smallest file): round(100 - (factor - 2) / 2.53), limited to 1..100.
int qualityFromFactor(int factor);

// The picture's size from its header, read by libjpeg from the device's position up to the
// first scan, as Qt's JPEG plugin reads it; with no plugin to load. Nothing when libjpeg
// refuses the header (why, when given, says why).
std::optional<QSize> headerSize(QIODevice* device, QString* why = nullptr);

// What the header tells before the pixels: the size, and whether the data comes in more than
// one scan (a progressive file among them), which libjpeg decodes only holding the
// coefficients of the whole picture.
struct Header
{
    QSize size;
    bool multipleScans = false;
    // A file of several scans that the scan reader reads (progressive, Huffman-coded, 8-bit
    // samples in YCbCr, grey or inks); any other of several scans libjpeg reads holding every
    // coefficient, coefficientBytes of them.
    bool scanReaderReads = false;
    qint64 coefficientBytes = 0;
};
std::optional<Header> readHeader(QIODevice* device, QString* why = nullptr);

// The size decode(bytes, minimumSize) gives a picture of fullSize.
QSize decodedSize(QSize fullSize, QSize minimumSize);

// A progressive file whose coefficients (2 bytes a sample) would take more than this is never
// decoded by libjpeg, which holds them all: it is read in bands of bounded memory, each
// exact (jpegprogressivebands.h). Its eighth is always read from the DC coefficients alone.
constexpr qint64 kMaxProgressiveCoefficientBytes = qint64(128) << 20;

// Decodes a JPEG to QImage::Format_RGB32. With a valid minimumSize the picture is reduced by
// 1/2, 1/4 or 1/8 inside the decoder as far as the result still covers minimumSize in both
// directions, a large progressive file in bands (see above); ImageLoad::fullSize is always the
// picture's own size. Data that ends early after the first scan began gives what decoded, the
// rest grey as libjpeg fills it, with ImageLoad::incomplete saying so; data the decoder finds
// corrupt and reads on past (up to its end-of-image marker) gives what decoded, noted as
// dataDamaged(); data damaged past reading, a header cut short, sizes beyond the limits, scans past kMaxBlockPasses and
// another form of several scans whose coefficients would pass kMaxProgressiveCoefficientBytes give a failure
// (NotAPicture or TooLarge).
ImageLoad decode(QByteArrayView bytes, QSize minimumSize = {});
// The same read through the scan reader's source (bytes held, or a file read in parts).
ImageLoad decode(ScanBytes& bytes, QSize minimumSize = {});
// The same from an open file, read as the decoder goes and never past the picture's end (a
// motion photo's video after it is never read); a file changed meanwhile fails.
ImageLoad decodeFile(QFile& file, QSize minimumSize = {});

// The reason given for a file of several scans in a form libjpeg alone reads whose
// coefficients would pass kMaxProgressiveCoefficientBytes.
QString tooMuchMemory();

// Reads the part keep of the picture decode(bytes, minimumSize) gives (keep in its pixels),
// the same pixels, in bands of rows from keep's top down, holding only a few rows of the
// picture: the columns outside keep are hardly decoded and the rows above it are skipped.
// Only a file of one scan is read so (Header::multipleScans); the bytes must outlive the
// reader. One thread at a time.
class BandReader
{
public:
    BandReader();
    ~BandReader();
    BandReader(const BandReader&) = delete;
    BandReader& operator=(const BandReader&) = delete;

    // Fails as decode() does, and for a file of several scans or a keep outside the picture.
    ImageResult open(QByteArrayView bytes, QSize minimumSize, QRect keep);
    // The same from a device at the file's start, read as the rows are (the device must
    // outlive the reader): neither the file nor the picture is held whole.
    ImageResult open(QIODevice* device, QSize minimumSize, QRect keep);
    // The next count rows of keep into the band's rows from row (an RGB32 image as wide as
    // keep). Damaged data fails here, and every read after it; rows past the data's end are
    // grey, as libjpeg fills them (incomplete() says so).
    ImageResult read(QImage& band, int row, int count);
    // The rows of keep read so far.
    int rowsRead() const;
    // Whether the data ended before the rows read so far (they show grey from there).
    bool incomplete() const;
    // The note of the picture (ImageLoad::incomplete), whichever part is kept: the rows after
    // keep are passed over (entropy-decoded only) and the data read to its end-of-image marker
    // to tell whether it is corrupt (dataDamaged(), told as soon as it shows) or ends early
    // (endsEarly()); empty for a sound picture. Fails where the data fails past the kept rows
    // (the whole picture fails so too). No row is read after it.
    ImageResult pictureNote(QString* note);

private:
    ImageResult start(int headerStep, QSize fullSize, QSize minimumSize, QRect keep);
    struct State;
    std::unique_ptr<State> m;
};

// Encodes an image as a baseline JFIF at a libjpeg quality of 1..100 (colour, 24 bits).
std::optional<QByteArray> encode(const QImage& image, int quality);

} // namespace zv::jpeg
