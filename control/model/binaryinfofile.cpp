/*
 * Writes and reads the binary information file: the signature bytes, the album record, then a
 * record for every slot of the picture table. The decoder reads into a fresh album record and a
 * separate buffer, and copies into the caller's table only the PicN pictures in use, once the
 * whole file has read. ReadPicInfo3 finds the file in the information folder's subfolder, or takes
 * a given path, and reads at most kMaxAfiBytes.
 */
#include "control/model/binaryinfofile.h"

#include "control/model/infofileaccess.h"
#include "control/model/recordcodec.h"
#include "control/model/recordreader.h"
#include "control/model/signature.h"

#include <memory>

namespace orvi {

namespace {
// No valid file is larger: 300 records of five 65,535-byte texts and four variants.
constexpr qint64 kMaxAfiBytes = 256LL * 1024 * 1024;
} // namespace

std::optional<QByteArray> encodePicInfo3(const AlbumInfo& album, const PictureTable& pictures,
                                         RecordWriter::Error* error)
{
    RecordWriter out;
    out.writeFixed(signatureBytes());
    writeAlbumInfo(out, album);
    // Every slot of the table is written, in use or not.
    for (const PictureInfo& p : pictures)
        writePictureInfo(out, p);
    if (error)
        *error = out.error();
    if (!out.ok())
        return std::nullopt;
    return out.data();
}

bool decodePicInfo3(const QByteArray& bytes, AlbumInfo& album, PictureTable& pictures)
{
    RecordReader in(bytes);
    if (!signatureMatches(in.readFixedText(kSignatureLength)) || !in.ok())
        return false;
    AlbumInfo read;
    readAlbumInfo(in, read);
    // The album is handed over before the stream is checked, so a partly read album reaches the
    // caller.
    album = read;
    if (!in.ok())
        return false;
    // A separate buffer leaves the caller's pictures unchanged when reading fails.
    auto buffer = std::make_unique<PictureTable>();
    for (PictureInfo& p : *buffer)
        readPictureInfo(in, p);
    // PicN must lie in 0..kMaxPictures before it is used as a copy count.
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
    if (path.isEmpty()) {
        const QString folder = infofile::trimFolder(infoFolder);
        if (!infofile::folderFound(folder, options.albumFolderMask))
            return 0;
        const QString sFolder = infofile::lookUp(folder, kSFolderName, 18);
        if (sFolder.isEmpty())
            return 0;
        const QString file = infofile::lookUp(folder + QLatin1Char('/') + sFolder, kPicInfo3Name, 0);
        if (file.isEmpty())
            return 0;
        path = folder + QLatin1Char('/') + sFolder + QLatin1Char('/') + file;
    }
    const auto bytes = infofile::readFile(path, kMaxAfiBytes);
    if (!bytes)
        return 0;
    return decodePicInfo3(*bytes, album, pictures) ? -1 : 0;
}

} // namespace orvi
