/*
 * Connects libtiff to a QIODevice through client callbacks, with two ways of reading. Without
 * padding, reads go straight to the device, with the bytes of a CountsRewrite laid over any read
 * that overlaps them. With padTo set, reads go through the client's own position over a file
 * extended with zeros to padTo bytes. openTiff installs the callbacks with handlers that keep the
 * first error message on the client, plus a cap on single allocations. PackBitsRows decodes
 * PackBits rows from the device in pieces, and the remaining helpers give rows per strip or tile
 * and a row buffer.
 */
#include "platform/imaging/tiffparts.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace zv::tiff {

namespace {

// The size libtiff sees: the device's own, or padTo when that is larger.
qint64 paddedSize(const Client& client)
{
    return std::max(client.device->size(), client.padTo);
}

// For example, a read of 100 bytes at 50 with a rewrite of 8 bytes at 120 copies those 8 bytes to
// out[70] onward; a failed read (negative count) is left alone.
void applyRewrite(const Client& client, qint64 at, char* out, qint64 count)
{
    if (!client.rewrite || count <= 0)
        return;
    const qint64 from = std::max(at, client.rewrite->at);
    const qint64 to = std::min(at + count, client.rewrite->at + client.rewrite->bytes.size());
    if (from < to)
        std::memcpy(out + (from - at), client.rewrite->bytes.constData() + (from - client.rewrite->at),
                    size_t(to - from));
}

tmsize_t readProc(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* client = static_cast<Client*>(handle);
    auto* out = static_cast<char*>(buffer);
    // Without padding, the device's own position is used.
    if (client->padTo <= 0) {
        const qint64 at = client->device->pos();
        const qint64 n = client->device->read(out, qint64(size));
        applyRewrite(*client, at, out, n);
        return n < 0 ? tmsize_t(-1) : tmsize_t(n);
    }
    const qint64 fileSize = client->device->size();
    qint64 done = 0;
    // With padding, the client's position rules, and the device is sought to it on each read.
    if (client->pos < fileSize) {
        if (!client->device->seek(client->pos))
            return tmsize_t(-1);
        done = client->device->read(out, std::min<qint64>(qint64(size), fileSize - client->pos));
        if (done < 0)
            return tmsize_t(-1);
    }
    // Zeros fill from the file's end up to padTo; for example, with a 1,000-byte file and padTo
    // 1,200, a read of 300 at 900 gives 100 bytes of file and 200 zeros.
    const qint64 pad = std::clamp<qint64>(client->padTo - (client->pos + done), 0, qint64(size) - done);
    std::memset(out + done, 0, size_t(pad));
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
        // With padding, a seek moves only the client's position and must stay between 0 and the
        // padded size.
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
    // Only the first error is kept; later ones are dropped.
    if (client->error.isEmpty()) {
        char text[256];
        // Messages longer than 255 characters are cut.
        std::vsnprintf(text, sizeof text, format, args);
        client->error = module && *module
                            ? QStringLiteral("%1: %2").arg(QString::fromLatin1(module), QString::fromLatin1(text))
                            : QString::fromLatin1(text);
    }
    return 1; // handled: nothing goes to the process-wide handlers
}

int onWarning(TIFF*, void*, const char*, const char*, va_list)
{
    // Warnings are dropped.
    return 1;
}

} // namespace

TiffHandle openTiff(Client& client)
{
    // libtiff reads the header from the device's start.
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
    // Freed whether or not the open succeeded.
    TIFFOpenOptionsFree(options);
    uint16_t compression = COMPRESSION_NONE;
    if (tif && TIFFGetFieldDefaulted(tif.get(), TIFFTAG_COMPRESSION, &compression) &&
        (compression == COMPRESSION_ADOBE_DEFLATE || compression == COMPRESSION_DEFLATE))
        // Deflate data is inflated by zlib, which gives every byte of a strip or tile or fails:
        // libdeflate, libtiff's other choice, reports success for a damaged part that runs past
        // its end without writing the part's last bytes, which then show what the buffer held
        // (the part before it on one road, another on the next).
        TIFFSetField(tif.get(), TIFFTAG_DEFLATE_SUBCODEC, DEFLATE_SUBCODEC_ZLIB);
    return tif;
}

uint32_t rowsPerUnit(TIFF* tif, uint32_t height)
{
    uint32_t unit = 0;
    if (TIFFIsTiled(tif))
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &unit);
    else
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &unit);
    // A missing RowsPerStrip, which libtiff defaults to the largest value, gives one strip of the
    // whole height; a tiled file without TileLength gives 0, which callers raise to 1.
    return std::min(unit, height);
}

bool ownPackBits(TIFF* tif)
{
    uint16_t compression = COMPRESSION_NONE, fillOrder = FILLORDER_MSB2LSB;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &fillOrder);
    // True only for PackBits in the usual bit order, which PackBitsRows reads byte by byte.
    return compression == COMPRESSION_PACKBITS && fillOrder == FILLORDER_MSB2LSB;
}

bool PackBitsRows::next(uint8_t* row)
{
    size_t filled = 0;
    while (filled < m_rowBytes) {
        // A run left over from the previous row is finished first, since PackBits runs may span
        // rows.
        if (m_repeat > 0) {
            const size_t n = std::min(m_repeat, m_rowBytes - filled);
            std::memset(row + filled, m_value, n);
            m_repeat -= n;
            filled += n;
        } else if (m_literal > 0) {
            if (m_at == m_buffer.size() && !refill())
                return false;
            const size_t n = std::min({m_literal, m_rowBytes - filled, m_buffer.size() - m_at});
            std::memcpy(row + filled, m_buffer.data() + m_at, n);
            m_at += n;
            m_literal -= n;
            filled += n;
        } else {
            const int header = byte();
            if (header < 0)
                return false;
            // The header is read as a signed byte: 0 to 127 starts a literal of n + 1 bytes, and
            // -1 to -127 repeats the next byte 1 - n times, so 0xFE (-2) repeats it 3 times.
            const int n = int(int8_t(uint8_t(header)));
            if (n >= 0) {
                m_literal = size_t(n) + 1;
            } else if (n != -128) { // -128: no operation
                const int value = byte();
                if (value < 0)
                    return false;
                m_repeat = size_t(1 - n);
                m_value = uint8_t(value);
            }
        }
    }
    return true;
}

bool PackBitsRows::refill()
{
    // Seeks to its own position on each refill, so other reads of the same device between rows
    // leave this stream where it was.
    if (m_left <= 0 || !m_device->seek(m_pos))
        return false;
    m_buffer.resize(size_t(std::min(m_left, kPiece)));
    const qint64 n = m_device->read(reinterpret_cast<char*>(m_buffer.data()), qint64(m_buffer.size()));
    // A part that ends before the row is filled makes next fail.
    if (n <= 0)
        return false;
    m_buffer.resize(size_t(n));
    m_at = 0;
    m_pos += n;
    m_left -= n;
    return true;
}

int PackBitsRows::byte()
{
    if (m_at == m_buffer.size() && !refill())
        return -1;
    return m_buffer[m_at++];
}

std::vector<uint8_t> lineBuffer(TIFF* tif, const Form& form)
{
    // Room for a row after conversion too: for example, 100 pixels of 3 samples at 16 bits take
    // 600 bytes. The buffer is the larger of that and libtiff's scanline size, and at least one
    // byte.
    const size_t converted = size_t(form.width) * form.samples * std::max(1, (form.bits + 7) / 8);
    return std::vector<uint8_t>(
        std::max({static_cast<size_t>(std::max<tmsize_t>(TIFFScanlineSize(tif), 0)), converted, size_t(1)}));
}

} // namespace zv::tiff
