#pragma once
// Windows metafiles (.wmf), which Qt cannot read: recognised by their header and drawn at the
// screen's 96 dots per inch, so that a metafile in an album gets a bitmap like any other
// picture. The metafile library is old and not hardened against hostile files, so it runs in a
// helper process of ours (zv-wmf-render) under a memory, CPU-time, wall-clock and output
// limit; a metafile that breaks a limit is "not a picture". Calls share nothing: metafiles are
// drawn on several threads at once and a slow one holds up no other.

#include "platform/imaging/imageresult.h"
#include "platform/imaging/wmfheader.h"

#include <QByteArrayView>

#include <chrono>
#include <optional>

namespace zv::wmf {

struct HelperLimits
{
    std::chrono::milliseconds wallTime{10'000};
    int cpuSeconds = 10;
    int memoryMiB = 512;
};
HelperLimits helperLimits();
void setHelperLimits(const HelperLimits& limits);

// Where the helper program is: the file named by ZV_WMF_HELPER when set; else beside the
// running program, in the installed helper folder, or in the build tree, the first that exists.
QString helperPath();

// The pixel size of the metafile's picture at 96 dots per inch, from its header and a scan of
// its records; nothing when it is no readable metafile or breaks a limit.
std::optional<QSize> pixelSize(QByteArrayView bytes);

// Draws the metafile into a QImage::Format_RGB32 bitmap on white: as small as still covers
// minimumSize (the whole picture without one), at most kMaxRenderSide pixels a side.
// ImageLoad::fullSize is the picture's own size.
ImageLoad render(QByteArrayView bytes, QSize minimumSize = {});

} // namespace zv::wmf
