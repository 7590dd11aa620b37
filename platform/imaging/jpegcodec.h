#pragma once
// Direct use of libjpeg(-turbo) where Qt's JPEG plugin is not enough: decoding reduced by the
// DCT scaling (the fast road to thumbnails), refusing truncated data and oversized headers
// before allocating, and encoding at a chosen libjpeg quality. Thread-safe (no shared state).

#include "platform/imaging/imageresult.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>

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

// Decodes a JPEG to QImage::Format_RGB32. With a valid minimumSize the picture is reduced by
// 1/2, 1/4 or 1/8 inside the decoder as far as the result still covers minimumSize in both
// directions; ImageLoad::fullSize is always the picture's own size. Truncated or damaged
// data, and sizes beyond the limits, give a failure (NotAPicture or TooLarge).
ImageLoad decode(QByteArrayView bytes, QSize minimumSize = {});

// Encodes an image as a baseline JFIF at a libjpeg quality of 1..100 (colour, 24 bits).
std::optional<QByteArray> encode(const QImage& image, int quality);

} // namespace zv::jpeg
