#pragma once
// Reducing a picture to a palette, for the palette depths of BMP, GIF and PNG. A picture
// that has no more colours than the palette holds keeps them exactly; otherwise 256 colours
// come from Qt's colour cube with error diffusion, 16 from the standard 16-colour palette and
// 2 are black and white.

#include <QImage>

#include <optional>

namespace zv {

// An Indexed8 image with at most maxColours entries (2, 16 or 256) in its colour table.
// With a transparent colour, pixels of exactly that colour get an entry of their own with
// alpha 0 (the others share at most maxColours - 1 entries).
QImage toPalette(const QImage& image, int maxColours, std::optional<QRgb> transparent = {});

} // namespace zv
