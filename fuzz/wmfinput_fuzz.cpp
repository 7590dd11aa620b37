// Feeds arbitrary bytes to the checks every metafile passes before the metafile library (in
// the drawing helper) sees it, and to the bitmap size chosen from the size the helper reports.
#include "platform/imaging/wmfheader.h"

#include <QtEndian>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)zv::wmf::looksLikeWmf(bytes);
    (void)zv::wmf::checkInput(bytes);
    if (size >= 16) {
        // Sizes as the helper may report them, and any size a caller may ask for.
        const auto word = [data](int at) { return int(qFromLittleEndian<qint32>(data + at)); };
        const QSize full(word(0), word(4));
        const QSize wanted(word(8), word(12));
        const QSize bitmap = zv::wmf::renderSize(full, wanted);
        if (!bitmap.isEmpty() &&
            (bitmap.width() > zv::wmf::kMaxRenderSide || bitmap.height() > zv::wmf::kMaxRenderSide))
            __builtin_trap();
    }
    return 0;
}
