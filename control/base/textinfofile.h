#pragma once
// The text information file "TextPicInfo3.txt" of an information folder: the same album
// and picture records as PicInfo3.afi in readable lines (CP932, every line ended by
// CR LF): an 11-line album header, then one 17-line block per picture in use.

#include "control/base/albuminfo.h"
#include "control/base/infofileoptions.h"
#include "control/base/orviexport.h"
#include "control/base/pictureinfo.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace orvi {

// The file's bytes. Unless keepSpareValues is set, ExAlbInfo0, ExAlbInfo1 and the
// OpPicInfo3 of every picture in use are set to an empty text in the records given just
// before their lines are formed, so they are written empty. A text a record keeps read
// bytes for (its readTexts) is written with them; nothing when another text cannot be held
// in CP932.
std::optional<QByteArray> encodeTextPicInfo3(AlbumInfo& album, PictureTable& pictures, bool keepSpareValues);

// Reads the file's bytes as ReadTextPicInfo3 does: true when read. Values read before a
// failure stay in the records.
bool decodeTextPicInfo3(const QByteArray& bytes, AlbumInfo& album, PictureTable& pictures);

// ReadTextPicInfo3: -1 when the information folder's TextPicInfo3.txt (hidden or not)
// was read into the records, 0 when not. With a filePath (main program) that file is read.
ORVI_EXPORT int16_t ReadTextPicInfo3(const QString& infoFolder, AlbumInfo& album, PictureTable& pictures,
                                     const QString& filePath = QString());

} // namespace orvi
