#pragma once
// The main AVI header fields that the movie thumbnails show: frame size and length. The
// fields are read at their fixed places in a RIFF AVI file whose header list begins at
// offset 12 with the main header chunk right after its list type.

#include <QString>

#include <cstdint>

namespace orvi {

// Reads the first 121 bytes of the file (a shorter file reads as zeros beyond its end):
// width (16-bit LE at 64), height (at 68), microseconds per frame (32-bit LE at 32) and total
// frames (at 48); seconds = microseconds per frame / 1,000,000 x total frames. Stops at the
// first failure (file missing, a size of 32768 or more, a 32-bit value of 2^31 or more),
// leaving the results not yet set untouched; false then.
bool ReadAviHeader(const QString& path, int16_t& width, int16_t& height, float& seconds);

} // namespace orvi
