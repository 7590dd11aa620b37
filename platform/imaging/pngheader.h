#pragma once
// The part of a PNG file read by ourselves before Qt's reader: whether its compressed data
// can cover the size its header claims. Qt's reader allocates the whole picture first, so
// a file of a kilobyte claiming 14000 x 14000 pixels would take 750 MB before its data ran
// out. Deflate expands by at most 1,032 : 1, so IDAT data shorter than the rows the header
// claims divided by that cannot be the picture.

#include <QByteArrayView>
#include <QIODevice>
#include <QSize>

#include <optional>
#include <vector>

namespace zv::png {

// Deflate's largest expansion (a run of 258 bytes in two bits).
constexpr qint64 kDeflateRatio = 1032;

struct Header
{
    QSize size;
    int bitDepth = 0;
    int colourType = 0;
    bool interlaced = false;
    bool transparencyChunk = false; // a tRNS chunk (one colour or palette entries transparent)
    qint64 idatBytes = 0;           // IDAT data present in the file (IDAT-shaped too), up to IEND or the file's end
};

// The header and IDAT total of the PNG file on `device` (read from its start; the position
// is restored); nothing when the file is no PNG or its first chunk is no sound IHDR.
std::optional<Header> readHeader(QIODevice* device);

// Whether a chunk's type is one bit away from IDAT's: an IDAT whose type rotted. Its bytes
// count as the pixels' data where the data's size is weighed, and as damaged data where read.
bool idatShaped(QByteArrayView type);

// Bytes the decompressed data of `header` holds at the least (rows and their filter bytes).
qint64 minimumInflatedBytes(const Header& header);

// Bytes the decompressed data of `header` holds exactly: every row's filter byte and samples,
// pass by pass for an interlaced file (a pass with no pixels has no rows).
qint64 inflatedBytes(const Header& header);

// Whether the file's IDAT data can expand to the rows its header claims.
bool dataCoversHeader(QIODevice* device);

// The PNG on a device without its text chunks (tEXt, zTXt, iTXt), for a reader that would
// unpack every compressed one before the pixels: a file of 3 MB can hold 400 such chunks of
// 7.5 MB each. The other chunks are given as they are, and so is everything from a chunk
// that cannot be walked (a damaged length) on, so that the reader sees the same faults. The
// source is read at the positions asked; it must outlive this device, which is open for
// reading as it is made.
class WithoutTextChunks final : public QIODevice
{
public:
    explicit WithoutTextChunks(QIODevice* source);

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    struct Piece
    {
        qint64 at = 0;   // where it stands in this device
        qint64 from = 0; // and in the source
        qint64 length = 0;
    };

    QIODevice* m_source;
    std::vector<Piece> m_pieces;
    qint64 m_size = 0;
};

} // namespace zv::png
