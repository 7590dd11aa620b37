#pragma once
// Readers of the older album information files, which are only ever read (the first
// save deletes them): "sFolder/PicInfo2.afi" and "TextPicInfo2.txt" (second version),
// "sFolder/PicInfo.afi" and "TextPicInfo.txt" (first version). Each converts the old
// records into the current AlbumInfo and PictureInfo and returns -1 when it read the
// file, 0 when not. A failing reader may have written into the records already.

#include "control/base/albuminfo.h"
#include "control/base/infofileoptions.h"
#include "control/base/orviexport.h"
#include "control/base/pictureinfo.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace orvi {

// With a filePath (main program) that file is read and the folders are not looked at.
// options.fileType gives FileType, options.sizeFactor the bytes per FileSizeKB.
ORVI_EXPORT int16_t ReadPicInfo2(const QString& infoFolder, AlbumInfo& album, PictureTable& pictures,
                                 const InfoFileOptions& options = {}, const QString& filePath = QString());
ORVI_EXPORT int16_t ReadPicInfo1(const QString& infoFolder, AlbumInfo& album, PictureTable& pictures,
                                 const InfoFileOptions& options = {}, const QString& filePath = QString());
ORVI_EXPORT int16_t ReadTextPicInfo2(const QString& infoFolder, AlbumInfo& album, PictureTable& pictures,
                                     const InfoFileOptions& options = {}, const QString& filePath = QString());
ORVI_EXPORT int16_t ReadTextPicInfo1(const QString& infoFolder, AlbumInfo& album, PictureTable& pictures,
                                     const InfoFileOptions& options = {}, const QString& filePath = QString());

// The index picture number, counted from 1, held in characters 33 to 35 of an older
// file's signature; 1 when they are no number, or the number is below 1 or above count.
int16_t GetIndexNoFromSignature(const QString& signature, int count);

// The conversions of the readers above on a file's bytes (version 2 or 1); true when read.
bool decodeOldBinaryInfo(const QByteArray& bytes, int version, AlbumInfo& album, PictureTable& pictures,
                         const InfoFileOptions& options);
bool decodeOldTextInfo(const QByteArray& bytes, int version, AlbumInfo& album, PictureTable& pictures,
                       const InfoFileOptions& options);

} // namespace orvi
