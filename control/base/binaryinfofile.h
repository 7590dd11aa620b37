#pragma once
// The binary information file "sFolder/PicInfo3.afi": the signature, one AlbumInfo and
// all 300 PictureInfo records of the table (the unused ones too) in the binary record
// layout, nothing else. The save that writes it is SaveAlbumInfo (albuminfofiles.h).

#include "control/base/albuminfo.h"
#include "control/base/infofileoptions.h"
#include "control/base/orviexport.h"
#include "control/base/pictureinfo.h"
#include "control/base/recordwriter.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace orvi {

// The file's bytes; nothing (with the writer's error) when a text cannot be stored
// unaltered (not CP932, or longer than its 2-byte count) or a spare value has no stored form.
ORVI_EXPORT std::optional<QByteArray> encodePicInfo3(const AlbumInfo& album, const PictureTable& pictures,
                                                     RecordWriter::Error* error = nullptr);

// Reads the file's bytes as ReadPicInfo3 does: true when read. The album record is filled
// from the file also when the read then fails on PicN or later records; table entries
// 0..PicN-1 are replaced only on success (with the spare defaults), the rest keep theirs.
ORVI_EXPORT bool decodePicInfo3(const QByteArray& bytes, AlbumInfo& album, PictureTable& pictures);

// ReadPicInfo3: -1 when the information folder's PicInfo3.afi was read into the records,
// 0 when not. The folder must be found with options.albumFolderMask, its sFolder with mask
// 18 and the file as a plain one (mask 0: a hidden file is not found). With a filePath
// (main program) that file is read and the folders are not looked at.
ORVI_EXPORT int16_t ReadPicInfo3(const QString& infoFolder, AlbumInfo& album, PictureTable& pictures,
                                 const InfoFileOptions& options = {}, const QString& filePath = QString());

} // namespace orvi
