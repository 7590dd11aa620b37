#include "platform/imaging/jpeg/jpegerrors.h"

#include <cstring>

namespace zv::jpeg {

namespace {

void errorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void emitMessage(j_common_ptr cinfo, int level)
{
    // Data ending early, and the entropy decoder running out of bits, tell an incomplete
    // picture; so do the decoder's warnings of corrupt data once the scans began. Before them
    // (stray bytes between markers) they are common in camera files and harmless.
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level >= 0)
        return;
    const int code = cinfo->err->msg_code;
    if (code == JWRN_JPEG_EOF)
        err->truncated = true;
    if (code == JWRN_HIT_MARKER)
        err->hitMarker = true;
    const bool scanning = cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > 0;
    // The warnings libjpeg words "Corrupt JPEG data: ..." (a bad code, data before a marker,
    // a restart marker not found, bits wanted past a marker), and a progression out of order.
    const jpeg_error_mgr& messages = *cinfo->err;
    const bool corruptText = code >= 0 && code <= messages.last_jpeg_message && messages.jpeg_message_table[code] &&
                             std::strncmp(messages.jpeg_message_table[code], "Corrupt JPEG data", 17) == 0;
    // Once the data has run out, what follows (a restart marker not found, bits wanted past the
    // end) is the cut's, not damage.
    if (scanning && !err->truncated && (corruptText || code == JWRN_BOGUS_PROGRESSION || code == JWRN_NOT_SEQUENTIAL))
        err->corrupt = true;
}

} // namespace

void installErrors(j_common_ptr cinfo, ErrorManager& err)
{
    cinfo->err = jpeg_std_error(&err.pub);
    err.pub.error_exit = errorExit;
    err.pub.emit_message = emitMessage;
    err.pub.output_message = [](j_common_ptr) {};
}

void cmykToRgb(QRgb* px, JDIMENSION count, bool inverted)
{
    for (JDIMENSION x = 0; x < count; ++x) {
        const uchar* p = reinterpret_cast<const uchar*>(px + x);
        int c = p[0], m = p[1], y = p[2], k = p[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        px[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

void setWriteDefaults(jpeg_compress_struct& cinfo, int width, int height, int quality)
{
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 4;
    cinfo.in_color_space = kRgb32Space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.density_unit = 1; // dots per inch, at the screen's 96
    cinfo.X_density = 96;
    cinfo.Y_density = 96;
}

} // namespace zv::jpeg
