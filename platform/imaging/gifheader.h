#pragma once
// The parts of a GIF file read by ourselves before Qt's reader: the screen size, and whether
// the first picture's data is all there. Qt's reader fills what is missing at the end of a cut
// file, and allocates the whole screen before it finds that the data is short.

#include <QByteArrayView>
#include <QSize>

#include <optional>

namespace zv::gif {

// The logical screen size from the first 10 bytes; nothing when they are no GIF header.
std::optional<QSize> screenSize(QByteArrayView head);

// The size of the picture a GIF file gives: its screen, where a screen side of 0 takes the
// first image's right or bottom edge instead (as decoders do). Needs the file up to its first
// image when a side is 0; nothing when the bytes are no GIF header.
std::optional<QSize> pictureSize(QByteArrayView file);

// Whether the file holds its first picture up to the end of its pixel data, and that data,
// followed through its LZW codes without producing pixels, yields at least one value for
// every pixel of the picture's rectangle.
bool firstImageComplete(QByteArrayView file);

} // namespace zv::gif
