/*
 * Feeds libjpeg from ScanBytes. The installed callbacks hand over views of up to 64 KiB, skip
 * ahead, and at the data's end supply an end-of-image marker. `next` is the offset just past the
 * bytes handed over, and limitScanSource cuts both it and the buffer back.
 */
#include "platform/imaging/jpeg/jpegscansource.h"

#include <jerror.h>

#include <algorithm>

namespace zv::jpeg {

namespace {

boolean fillFromBytes(j_decompress_ptr cinfo)
{
    // The cast holds because pub is ScanSource's first member.
    auto* src = reinterpret_cast<ScanSource*>(cinfo->src);
    size_t count = 0;
    const uint8_t* data = src->bytes->view(src->next, size_t(64) << 10, &count);
    if (!data) {
        // As libjpeg's own sources do at the data's end.
        static const JOCTET kEnd[2] = {0xFF, JPEG_EOI};
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->pub.next_input_byte = kEnd;
        src->pub.bytes_in_buffer = 2;
        return TRUE;
    }
    src->pub.next_input_byte = data;
    src->pub.bytes_in_buffer = count;
    src->next += count;
    return TRUE;
}

void skipInBytes(j_decompress_ptr cinfo, long count)
{
    auto* src = reinterpret_cast<ScanSource*>(cinfo->src);
    if (count <= 0)
        return;
    if (size_t(count) <= src->pub.bytes_in_buffer) {
        src->pub.next_input_byte += count;
        src->pub.bytes_in_buffer -= size_t(count);
        return;
    }
    // Past the buffer: with 10 bytes buffered and a skip of 100, next moves 90 further and the
    // buffer empties, so the next fill reads from there.
    src->next += size_t(count) - src->pub.bytes_in_buffer;
    src->pub.bytes_in_buffer = 0;
}

} // namespace

void useScanSource(jpeg_decompress_struct& cinfo, ScanSource& source, ScanBytes& bytes)
{
    source.bytes = &bytes;
    source.next = 0;
    source.pub.init_source = [](j_decompress_ptr) {};
    source.pub.fill_input_buffer = fillFromBytes;
    source.pub.skip_input_data = skipInBytes;
    source.pub.resync_to_restart = jpeg_resync_to_restart;
    source.pub.term_source = [](j_decompress_ptr) {};
    source.pub.bytes_in_buffer = 0;
    source.pub.next_input_byte = nullptr;
    cinfo.src = &source.pub;
}

void limitScanSource(ScanSource& source, size_t end)
{
    source.bytes->limit(end);
    if (source.next <= end)
        return;
    // bufferStart is where the buffer already handed over began. With next 1000, 200 buffered and
    // end 900, libjpeg keeps 100 bytes and next becomes 900.
    const size_t bufferStart = source.next - source.pub.bytes_in_buffer;
    source.pub.bytes_in_buffer = end > bufferStart ? end - bufferStart : 0;
    source.next = std::max(end, bufferStart);
}

} // namespace zv::jpeg
