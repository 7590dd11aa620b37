#pragma once
// Colour and tone of pictures as plain QImage -> QImage functions (results Format_RGB32),
// the 256-entry tone table and the level histograms.

#include <QImage>

#include <array>
#include <cstdint>

namespace zv {

// Which colours a tone table or a histogram concerns: 0 all, 1 red, 2 green, 3 blue.
enum class ToneChannel { All = 0, Red = 1, Green = 2, Blue = 3 };

using ToneTable = std::array<uint8_t, 256>;
using Histogram = std::array<int64_t, 256>;

// The tone curve of the correction values: scale s = (contrast + 1000 + balanceTerm) / 1000,
// offset o = brightness / 1000 x 255 and exponent e = (gamma + 100) / 100, each held in single
// precision; entry i = (i / base)^e x s x base + o, computed in double precision, rounded
// (halves to even) and limited to 0..255. base 255 gives the stored correction, base 128 the
// curve that pivots at the middle level.
ToneTable buildToneTable(int brightness, int contrast, int gamma, int balanceTerm, int base);

// Every level of the channel (all three colours for All) mapped through the table.
QImage toneMapped(const QImage& image, const ToneTable& table, ToneChannel channel);

// Hue turned by the angle in degrees (positive: red towards yellow); greys stay.
QImage hueShifted(const QImage& image, int degrees);

// Saturation changed by -1000 (grey) .. 1000 (twice as strong): each colour moves away
// from the pixel's luminance by the factor 1 + amount / 1000.
QImage saturationChanged(const QImage& image, int amount);

// Contrast changed by -1000 (flat grey) .. 1000 (twice as steep) around the middle level 128.
QImage contrastChanged(const QImage& image, int amount);

// Sharpened (positive, up to 1000) or softened (negative, down to -1000): each pixel moves
// away from (or towards) the mean of its 3 x 3 neighbourhood by amount / 1000 of the difference.
QImage sharpened(const QImage& image, int amount);

// Pixel counts per level; for All the level is the pixel's luminance
// (0.299 R + 0.587 G + 0.114 B, rounded), so the counts add up to the number of pixels.
Histogram histogram(const QImage& image, ToneChannel channel);

} // namespace zv
