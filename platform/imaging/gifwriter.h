#pragma once
// Our own GIF writer (Qt reads GIF but cannot write it): one GIF89a picture with a global
// palette of up to 256 colours, LZW-compressed, optionally with one transparent colour.

#include <QByteArray>
#include <QImage>

#include <optional>

namespace zv::gif {

// The complete file from an Indexed8 image (its colour table has 1..256 entries; an entry
// with alpha 0 becomes the transparent index). Nothing for any other input.
std::optional<QByteArray> encode(const QImage& indexed);

} // namespace zv::gif
