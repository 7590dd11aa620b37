#pragma once
// The picture an icon or cursor file gives (its first entry, page 0) where that entry is a PNG,
// as icons have held since Windows Vista: read by our own PNG row reader, bounded by the size
// wanted, never by Qt's icon reader, which decodes such an entry whole whatever its size
// (a 195 KB icon of 14000 x 14000 PNG entries took 978 MB). An entry of the older bitmap form
// (at most 256 x 256 pixels) is left to Qt's icon reader. Thread-safe (no shared state).

#include "platform/imaging/boxreduce.h"
#include "platform/imaging/imageresult.h"

#include <QIODevice>

#include <memory>
#include <optional>

namespace zv::ico {

// Where the first entry's data lies in the file on `device` when it is a PNG: from its
// offset for the length the directory gives, as far as the file holds it. Nothing when the
// file is no icon or cursor, or its first entry is no PNG. The device's position is restored.
struct PngEntry
{
    qint64 offset = 0;
    qint64 length = 0;
};
std::optional<PngEntry> firstPngEntry(QIODevice* device);

// A read-only device over the entry's bytes of `source`, which must outlive it; open for reading
// as it is made, at its start.
std::unique_ptr<QIODevice> entryDevice(QIODevice* source, PngEntry entry);

// The row reader of an icon or cursor whose first entry is a PNG (the PNG row reader over the
// entry's bytes); BadArgument for any other icon, which is decoded whole.
ImageLoad readPixels(QIODevice* device, const SinkMaker& makeSink);

// Whether a PNG entry's data can cover the size its header claims (true for any other icon).
bool dataCoversHeader(QIODevice* device);

} // namespace zv::ico
