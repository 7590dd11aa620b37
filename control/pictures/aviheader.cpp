/*
 * Reads the frame size and running time of an AVI file from its first bytes for movie thumbnails,
 * in one pass with no parsing of chunks.
 */
#include "control/pictures/aviheader.h"
#include "platform/fs/regularfile.h"

#include <QFile>

namespace orvi {

namespace {

constexpr qsizetype kHeadBytes = 121;

// Builds the value from its highest byte down, so bytes 0x80 0x02 at offset give 0x0280 = 640.
uint32_t littleEndian(const QByteArray& head, qsizetype offset, int bytes)
{
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | uint8_t(head[offset + i]);
    return value;
}

} // namespace

bool ReadAviHeader(const QString& path, int16_t& width, int16_t& height, float& seconds)
{
    QFile file(path);
    if (!zv::openRegularFile(file))
        return false;
    QByteArray head = file.read(kHeadBytes);
    // Pads to exactly 121 bytes so every fixed offset read below exists even for a short or empty
    // file.
    head.append(kHeadBytes - head.size(), '\0');
    const uint32_t w = littleEndian(head, 64, 2);
    if (w >= 32768)
        return false;
    width = int16_t(w);
    const uint32_t h = littleEndian(head, 68, 2);
    if (h >= 32768)
        return false;
    height = int16_t(h);
    const uint32_t microseconds = littleEndian(head, 32, 4);
    const uint32_t frames = littleEndian(head, 48, 4);
    if (microseconds >= 0x80000000u || frames >= 0x80000000u)
        return false;
    // Example: 40000 microseconds per frame and 250 frames give 0.04 x 250 = 10 seconds.
    seconds = float(double(float(microseconds) / 1000000.0f) * double(frames));
    return true;
}

} // namespace orvi
