/*
 * Saves an album's records into two information files and opens it from whichever file reads
 * first. A save refuses a non-stock open unless forced, forms the binary bytes, finds or makes the
 * subfolder, replaces the binary file, forms and replaces the text file and hides it, and only
 * then deletes the older files of both kinds. Opening tries six readers, newest first, trying the
 * binary ones only when the subfolder exists. The first that reads fills the records and sets the
 * returned code.
 */
#include "control/model/albuminfofiles.h"

#include "control/model/binaryinfofile.h"
#include "control/model/infofileaccess.h"
#include "control/model/oldinfofiles.h"
#include "control/model/textinfofile.h"
#include "platform/fs/attributes.h"
#include "platform/fs/fileops.h"
#include "platform/prompt/prompt.h"

namespace orvi {

namespace {

SaveResult failed(SaveStatus status)
{
    // AfiFailed gets the binary file's message; every other status gets the text file's.
    return {status, status == SaveStatus::AfiFailed ? kSaveFailedAfi : kSaveFailedTxt};
}

// Clears the attributes of an existing entry that has any (mask 2: hidden ones found too).
bool makePlainIfFound(const QString& folder, const QString& name)
{
    const QString found = infofile::lookUp(folder, name, 2);
    if (found.isEmpty())
        return true;
    const QString path = folder + QLatin1Char('/') + found;
    // An entry whose attributes are already 0 needs no change.
    return zv::fileAttributes(path) == 0 || infofile::makePlain(path);
}

} // namespace

SaveResult SaveAlbumInfo(const QString& infoFolder, AlbumInfo& album, PictureTable& pictures, bool force,
                         const InfoFileOptions& options)
{
    if (!force && options.nonStockOpen) {
        zv::msgBox(QStringLiteral("NonStockOpenなのセーブしようとしました。"), zv::MsgButtons::OK,
                   QStringLiteral("SaveAlbumInfo"));
        return {SaveStatus::RefusedNonStockOpen, {}};
    }
    // Form every byte first: a text that cannot be stored unaltered fails the save
    // before any file is touched.
    const auto afiBytes = encodePicInfo3(album, pictures);
    if (!afiBytes)
        return failed(SaveStatus::AfiFailed);

    const QString folder = infofile::trimFolder(infoFolder);
    QString sFolderName = infofile::lookUp(folder, kSFolderName, 18);
    if (sFolderName.isEmpty()) {
        if (!zv::makeFolder(folder + QLatin1Char('/') + kSFolderName).ok())
            return failed(SaveStatus::AfiFailed);
        sFolderName = kSFolderName;
    }
    const QString sFolder = folder + QLatin1Char('/') + sFolderName;
    if (!makePlainIfFound(sFolder, kPicInfo3Name))
        return failed(SaveStatus::AfiFailed);
    if (!infofile::replaceFile(infofile::entryPath(sFolder, kPicInfo3Name, 2), *afiBytes))
        return failed(SaveStatus::AfiFailed);

    // Formed after the binary file is written, so that file keeps the spare values the text
    // encoder may empty in the records.
    const auto txtBytes = encodeTextPicInfo3(album, pictures, options.keepSpareValues);
    if (!makePlainIfFound(folder, kTextPicInfo3Name))
        return failed(SaveStatus::AfiFailed);
    const QString txtPath = infofile::entryPath(folder, kTextPicInfo3Name, 2);
    bool created = false;
    if (!txtBytes || !infofile::replaceFile(txtPath, *txtBytes, &created))
        return failed(created || !txtBytes ? SaveStatus::TxtFailed : SaveStatus::AfiFailed);
    if (!infofile::makeHiddenOnly(txtPath))
        return failed(SaveStatus::TxtFailed);

    // The older files go only after both new files are in place; a failed deletion does not fail
    // the save.
    for (const QString& name : {kPicInfo2Name, kPicInfo1Name}) {
        if (const QString found = infofile::lookUp(sFolder, name, 2); !found.isEmpty())
            infofile::deleteQuietly(sFolder + QLatin1Char('/') + found);
    }
    for (const QString& name : {kTextPicInfo2Name, kTextPicInfo1Name}) {
        if (const QString found = infofile::lookUp(folder, name, 2); !found.isEmpty())
            infofile::deleteQuietly(folder + QLatin1Char('/') + found);
    }
    return {};
}

int16_t OpenAlbumInfo(const QString& infoFolder, AlbumInfo& album, PictureTable& pictures, bool& oldAlbum,
                      const InfoFileOptions& options)
{
    const QString folder = infofile::trimFolder(infoFolder);
    const bool sFolderFound = !infofile::lookUp(folder, kSFolderName, 18).isEmpty();
    int16_t code = kInfoNone;
    if (sFolderFound && ReadPicInfo3(folder, album, pictures, options))
        code = kInfoPicInfo3;
    else if (ReadTextPicInfo3(folder, album, pictures))
        code = kInfoTextPicInfo3;
    else if (sFolderFound && ReadPicInfo2(folder, album, pictures, options))
        code = kInfoPicInfo2;
    else if (ReadTextPicInfo2(folder, album, pictures, options))
        code = kInfoTextPicInfo2;
    else if (sFolderFound && ReadPicInfo1(folder, album, pictures, options))
        code = kInfoPicInfo1;
    else if (ReadTextPicInfo1(folder, album, pictures, options))
        code = kInfoTextPicInfo1;
    // No file read: the album is marked empty with no index picture, and oldAlbum is left as the
    // caller had it.
    if (code == kInfoNone) {
        album.PicN = 0;
        album.IndexPicNo = -1;
        return kInfoNone;
    }
    // oldAlbum is set only when some file was read.
    oldAlbum = code > kInfoTextPicInfo3;
    return code;
}

} // namespace orvi
