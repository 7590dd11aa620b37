#pragma once
// What the TIFF reader (tiffreduced.cpp) and its check of every part (tiffdamage.cpp) share:
// libtiff reading a device of ours, the picture's samples, where each strip or tile stands, and
// the PackBits rows decoded as libtiff decodes a strip whole. Internal to the TIFF reader.

#include "platform/imaging/tiffheader.h"

#include <QIODevice>
#include <QString>

#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zv::tiff {

// The largest single buffer libtiff may take for this reader (a strip's compressed data
// read whole); a real picture's strips are far smaller.
constexpr tmsize_t kMaxSingleAlloc = tmsize_t(192) << 20;

// The device libtiff reads, and what it says of it.
struct Client
{
    QIODevice* device = nullptr;
    QString error; // libtiff's first message of an error
    // Past the file's end, up to padTo, reads give zeros: an uncompressed strip cut short is
    // read as if whole, its rows in the file kept. 0: the file as it is.
    qint64 padTo = 0;
    qint64 pos = 0; // the position, when padded
    // Read in place of the file's own bytes (the byte counts of the parts cut short, made to end
    // at the file's end, so that a decoder is given no byte the file does not hold).
    std::optional<CountsRewrite> rewrite;
};

struct TiffCloser
{
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};

using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

// The TIFF on client's device, from its start, for reading; libtiff's messages go to client.
TiffHandle openTiff(Client& client);

// The picture's samples as the readers take them.
struct Form
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t samples = 0;
    uint16_t bits = 0;
    uint16_t photometric = 0;
    uint16_t alpha = 0; // EXTRASAMPLE_ASSOCALPHA or EXTRASAMPLE_UNASSALPHA; 0: none
    bool contig = true;
    // Of floating-point samples, which libtiff's RGBA reader does not convert: the colours,
    // 1 (grey) or 3 (RGB). 0: libtiff's RGBA reader converts the picture.
    int floatColours = 0;
};

// The rows a strip or a row of tiles holds.
uint32_t rowsPerUnit(TIFF* tif, uint32_t height);

// Where each strip or tile stands: whole in the file, cut by its end (a transfer that stopped),
// past it, or held whole but damaged (bit rot on a card or disk: its data does not decode, or
// its deflate stream's checksum fails). A damaged part is shown in the plain fill on every
// road, as one past the end is.
class Parts
{
public:
    enum Held : uint8_t { Whole, Cut, Missing, Damaged };

    Parts(TIFF* tif, qint64 fileSize)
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
            m_anyMissing = m_anyMissing || m_held[i] == Missing;
        }
        recount();
    }

    // Marks the parts held whole that `damaged` names (true) as damaged.
    void markDamaged(const std::vector<bool>& damaged)
    {
        for (size_t i = 0; i < std::min(damaged.size(), m_held.size()); ++i) {
            if (damaged[i] && m_held[i] == Whole) {
                m_held[i] = Damaged;
                m_anyDamaged = true;
            }
        }
        recount();
    }

    // Whether a part runs past the file's end.
    bool cut() const { return m_cut; }
    // Whether a part lies wholly past it.
    bool anyMissing() const { return m_anyMissing; }
    // Whether a part held whole is damaged.
    bool anyDamaged() const { return m_anyDamaged; }
    // Whether some part is not whole and sound: the picture is read part by part.
    bool anyNotWhole() const { return m_cut || m_anyDamaged; }
    // Whether any part has bytes in the file, or all of them whole and sound.
    bool anyHeld() const { return m_anyHeld; }
    bool anyWhole() const { return m_anyWhole; }
    uint32_t count() const { return uint32_t(m_held.size()); }
    Held held(uint32_t part) const { return part < m_held.size() ? m_held[part] : Missing; }

private:
    void recount()
    {
        m_anyWhole = std::find(m_held.begin(), m_held.end(), Whole) != m_held.end();
        m_anyHeld = m_anyWhole || std::find(m_held.begin(), m_held.end(), Cut) != m_held.end();
    }

    std::vector<Held> m_held;
    bool m_cut = false;
    bool m_anyMissing = false;
    bool m_anyDamaged = false;
    bool m_anyHeld = false;
    bool m_anyWhole = false;
};

// Whether the strips are PackBits data that PackBitsRows decodes (in the usual bit order).
bool ownPackBits(TIFF* tif);

// The PackBits data of a strip (count bytes at offset) decoded as one stream, a row at a time,
// read from the file in pieces: a run that crosses a row's end (a writer that packs a strip
// whole, or damage) goes on into the next row, as libtiff decodes a strip or tile whole, where
// its scanline reader would cut the run at the row's end and read the rest as codes.
class PackBitsRows
{
public:
    PackBitsRows(QIODevice* device, uint64_t offset, uint64_t count, size_t rowBytes)
        : m_device(device), m_pos(qint64(offset)), m_left(qint64(count)), m_rowBytes(rowBytes)
    {
    }

    // The next row into `row`; false when the data ends (or cannot be read) before it is whole.
    bool next(uint8_t* row);

private:
    static constexpr qint64 kPiece = qint64(64) << 10;

    bool refill();
    int byte();

    QIODevice* m_device;
    qint64 m_pos;
    qint64 m_left;
    size_t m_rowBytes;
    std::vector<uint8_t> m_buffer;
    size_t m_at = 0;
    size_t m_repeat = 0;
    size_t m_literal = 0;
    uint8_t m_value = 0;
};

// The buffer for one decoded row, large enough for the row the conversion reads even where it
// differs from the decoded row's size (a damaged or unusual directory).
std::vector<uint8_t> lineBuffer(TIFF* tif, const Form& form);

} // namespace zv::tiff
