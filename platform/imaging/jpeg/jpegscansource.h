#pragma once
// libjpeg reading a JPEG through the scan reader's source (jpegscanbytes.h), a part at a time:
// the bytes held in memory, or a file read through a window of bounded size, so that neither
// the file nor what follows its picture (a motion photo's video) is held whole. At the data's
// end libjpeg gets end-of-image markers, as from its own sources, and is warned that the data
// ends early.

#include "platform/imaging/jpeg/jpegscanbytes.h"

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

namespace zv::jpeg {

struct ScanSource
{
    jpeg_source_mgr pub;
    ScanBytes* bytes;
    size_t next;
};

// Sets the source of a decompressor created already, reading bytes from their start; the
// source and the bytes must outlive its reading.
void useScanSource(jpeg_decompress_struct& cinfo, ScanSource& source, ScanBytes& bytes);

// Ends the source's data at `end` (ScanBytes::limit), also the part handed to libjpeg already.
void limitScanSource(ScanSource& source, size_t end);

} // namespace zv::jpeg
