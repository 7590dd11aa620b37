#pragma once
// Windows metafiles (.wmf), which Qt cannot read: recognised by their header and rendered
// through libwmf at the screen's 96 dots per inch, so that a metafile in an album gets a
// bitmap like any other picture. Calls are serialised inside (libwmf keeps global state).

#include "platform/imaging/imageresult.h"

#include <QByteArrayView>

#include <optional>

namespace zv::wmf {

// True when the bytes start like a placeable or a plain Windows metafile.
bool looksLikeWmf(QByteArrayView bytes);

// The pixel size of the metafile's picture at 96 dots per inch, from its header and a scan
// of its records; nothing when it is no readable metafile.
std::optional<QSize> pixelSize(QByteArrayView bytes);

// Renders the metafile into a QImage::Format_RGB32 bitmap of pixelSize() on white.
ImageLoad render(QByteArrayView bytes);

} // namespace zv::wmf
