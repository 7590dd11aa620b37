#pragma once
// libjpeg's errors for our callers: a fatal one jumps back to the setjmp of the step that
// started the work, its text kept to say why; a warning that the data ends early, or that it
// is corrupt, is noted (the picture is incomplete). Everything that needs destruction lives in the callers'
// frames, never between the setjmp and the jump. Also the pixel layout of
// QImage::Format_RGB32 in libjpeg's colour spaces and the settings of the JPEGs written.

#include <QRgb>
#include <QtGlobal>

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace zv::jpeg {

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr J_COLOR_SPACE kRgb32Space = JCS_EXT_BGRX; // QImage::Format_RGB32 is 0xffRRGGBB in memory order B G R X
#else
constexpr J_COLOR_SPACE kRgb32Space = JCS_EXT_XRGB;
#endif

struct ErrorManager
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    bool truncated = false;    // the data ended before the end-of-image marker
    bool hitMarker = false;    // the entropy decoder wanted bits past a marker (the data's end among them)
    bool tooManyScans = false; // stopped by the decode's monitor of its passes
    // Once the first scan began and before the data ran out, the decoder found the data
    // corrupt and read on past it: a code no table has, data before a marker, a restart marker
    // out of place, a scan out of order, bits wanted past a marker. Before the first scan
    // (stray bytes between header segments, common in camera files) nothing counts.
    bool corrupt = false;
    char message[JMSG_LENGTH_MAX] = {};
};

void installErrors(j_common_ptr cinfo, ErrorManager& err);

// CMYK samples of a decode (4 bytes a pixel) turned into RGB in place: C, M, Y each times K,
// their complements first unless the file had an Adobe marker (which stores them inverted).
void cmykToRgb(QRgb* pixels, JDIMENSION count, bool inverted);

// The settings of every JPEG the program writes, on a compressor with its destination set:
// QImage::Format_RGB32 rows of width x height, a libjpeg quality of 1..100, 96 dots per inch.
// Calls into libjpeg: an error jumps as the caller's errors do.
void setWriteDefaults(jpeg_compress_struct& cinfo, int width, int height, int quality);

// The same for a decompressor or a compressor.
template <typename Codec> void installErrors(Codec& cinfo, ErrorManager& err)
{
    installErrors(reinterpret_cast<j_common_ptr>(&cinfo), err);
}

} // namespace zv::jpeg
