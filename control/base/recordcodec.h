#pragma once
// The stored forms of AlbumInfo and PictureInfo in the binary record layout: each field
// in declaration order, packed. A record with empty texts and empty variants is 26 bytes
// (album) and 96 bytes (picture). A record is read with its own readTexts (the bytes of
// texts that would not be written back as read) and written with them.

#include "control/base/albuminfo.h"
#include "control/base/orviexport.h"
#include "control/base/pictureinfo.h"
#include "control/base/recordreader.h"
#include "control/base/recordwriter.h"

namespace orvi {

void writeAlbumInfo(RecordWriter& out, const AlbumInfo& album);
ORVI_EXPORT void writePictureInfo(RecordWriter& out, const PictureInfo& picture);

// Read into the record given; check in.ok() afterwards (fields after a failure are zero).
void readAlbumInfo(RecordReader& in, AlbumInfo& album);
ORVI_EXPORT void readPictureInfo(RecordReader& in, PictureInfo& picture);

} // namespace orvi
