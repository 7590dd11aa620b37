/*
 * Converts the binary PicInfo3.afi between bytes and records, and reads it from disk.
 * encodePicInfo3 and decodePicInfo3 share one layout: the signature, the album record, then all
 * kMaxPictures picture records. ReadPicInfo3 finds the file and hands its bytes to decodePicInfo3
 * through infofile::readWith.
 */
#include "control/base/binaryinfofile.h"

#include "control/base/infofileaccess.h"
#include "control/base/recordcodec.h"
#include "control/base/recordreader.h"
#include "control/base/signature.h"

#include <memory>

namespace orvi {

std::optional<QByteArray> encodePicInfo3(const AlbumInfo& album, const PictureTable& pictures,
                                         RecordWriter::Error* error)
{
    RecordWriter out;
    out.writeFixed(signatureBytes());
    writeAlbumInfo(out, album);
    // Entries from PicN on are not the album's: whatever a table still holds there (an
    // earlier album's pictures) is written as the empty record, never carried into the file.
    const PictureInfo empty;
    for (int i = 0; i < kMaxPictures; ++i)
        writePictureInfo(out, i < album.PicN ? pictures[i] : empty);
    // The writer's error is passed back whether or not the encoding failed.
    if (error)
        *error = out.error();
    if (!out.ok())
        return std::nullopt;
    return out.data();
}

bool decodePicInfo3(const QByteArray& bytes, AlbumInfo& album, PictureTable& pictures)
{
    RecordReader in(bytes);
    // The signature is checked before anything else is read, so a foreign file leaves both the
    // album and the pictures untouched.
    if (!signatureMatches(in.readFixedText(kSignatureLength)) || !in.ok())
        return false;
    AlbumInfo read;
    readAlbumInfo(in, read);
    album = read;
    if (!in.ok())
        return false;
    // Every record is read into a separate heap table first, so pictures changes only after the
    // whole file and the range of PicN have passed; with PicN 5, only entries 0..4 are replaced.
    auto buffer = std::make_unique<PictureTable>();
    for (PictureInfo& p : *buffer)
        readPictureInfo(in, p);
    if (!in.ok() || album.PicN < 0 || album.PicN > kMaxPictures)
        return false;
    for (int i = 0; i < album.PicN; ++i) {
        pictures[i] = std::move((*buffer)[i]);
        pictures[i].applySpareDefaults();
    }
    return true;
}

int16_t ReadPicInfo3(const QString& infoFolder, AlbumInfo& album, PictureTable& pictures,
                     const InfoFileOptions& options, const QString& filePath)
{
    QString path = filePath;
    // With a filePath given, the folder look-ups are skipped entirely.
    if (path.isEmpty()) {
        if (!infofile::folderFound(infoFolder, options.albumFolderMask))
            return 0;
        path = infofile::sFolderFilePath(infoFolder, kPicInfo3Name);
    }
    return infofile::readWith(path, [&](const QByteArray& bytes) { return decodePicInfo3(bytes, album, pictures); });
}

} // namespace orvi
