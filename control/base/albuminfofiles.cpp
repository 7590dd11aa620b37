/*
 * Writes an album's information files and chooses which one to read. SaveAlbumInfo encodes the
 * binary file before touching the disk, writes it into sFolder, then writes the hidden text file
 * beside it and finally deletes the older versions. Each step returns a SaveResult whose errMsg
 * names the file at fault. HoldsAlbumInformation only tests whether any version is present.
 * OpenAlbumInfo tries the readers newest first and reports which version it read.
 */
#include "control/base/albuminfofiles.h"

#include "control/base/binaryinfofile.h"
#include "control/base/infofileaccess.h"
#include "control/base/oldinfofiles.h"
#include "control/base/pathhelpers.h"
#include "control/base/textinfofile.h"
#include "platform/fs/attributes.h"
#include "platform/fs/fileops.h"
#include "platform/fs/safewrite.h"
#include "platform/prompt/prompt.h"

#include <cerrno>

namespace orvi {

namespace {

const QString kUnstorableText = QStringLiteral("保存できない文字が含まれているか、長すぎる文字列があります。");

SaveResult failed(SaveStatus status, const QString& reason)
{
    // The message follows the status: kSaveFailedAfi for AfiFailed, and kSaveFailedTxt for
    // TxtFailed and every other status.
    return {status, status == SaveStatus::AfiFailed ? kSaveFailedAfi : kSaveFailedTxt, reason};
}

// A file's marks or its folder's write permission could not be changed.
QString noRights()
{
    return zv::systemReasonText(EACCES);
}

// Clears the attributes of an existing entry that has any (mask 2: hidden ones found too).
bool makePlainIfFound(const QString& folder, const QString& name)
{
    // A missing entry has nothing to clear and counts as success, and an entry whose attributes
    // are already 0 is left untouched.
    const QString path = infofile::foundPath(folder, name, 2);
    if (path.isEmpty())
        return true;
    return zv::fileAttributes(path) == 0 || infofile::makePlain(path);
}

} // namespace

SaveResult SaveAlbumInfo(const QString& infoFolder, AlbumInfo& album, PictureTable& pictures, bool force,
                         const InfoFileOptions& options)
{
    // The refusal reports RefusedNonStockOpen, which ok() counts as success, so a caller that
    // tests only the boolean carries on as if the album were saved.
    if (!force && options.nonStockOpen) {
        zv::msgBox(QStringLiteral("NonStockOpenなのセーブしようとしました。"), zv::MsgButtons::OK,
                   QStringLiteral("SaveAlbumInfo"));
        return {SaveStatus::RefusedNonStockOpen, {}};
    }
    // Form every byte first: a text that cannot be stored unaltered fails the save
    // before any file is touched.
    const auto afiBytes = encodePicInfo3(album, pictures);
    if (!afiBytes)
        return failed(SaveStatus::AfiFailed, kUnstorableText);

    const QString folder = infofile::trimFolder(infoFolder);
    // sFolder is looked up with mask 18. When it is absent it is created, and a failure to create
    // it stops the save with the system's reason.
    QString sFolder = infofile::foundPath(folder, kSFolderName, 18);
    if (sFolder.isEmpty()) {
        sFolder = infofile::entryPath(folder, kSFolderName, 18);
        if (const zv::FsResult made = zv::makeFolder(sFolder); !made.ok())
            return failed(SaveStatus::AfiFailed, zv::failureReason(made));
    }
    // The folder must be writable, and an existing PicInfo3.afi must be plain, before the file is
    // replaced; either failure is reported as missing rights.
    if (!infofile::makeFolderWritable(sFolder) || !makePlainIfFound(sFolder, kPicInfo3Name))
        return failed(SaveStatus::AfiFailed, noRights());
    if (!infofile::replaceFile(infofile::entryPath(sFolder, kPicInfo3Name, 2), *afiBytes))
        return failed(SaveStatus::AfiFailed, zv::lastWriteFailure());

    const auto txtBytes = encodeTextPicInfo3(album, pictures, options.keepSpareValues);
    // The text file keeps its hidden mark throughout: a save cut short must not leave it
    // visible. Only its read-only mark is cleared.
    const QString txtFound = infofile::foundPath(folder, kTextPicInfo3Name, 2);
    if (!infofile::makeFolderWritable(folder) || (!txtFound.isEmpty() && !infofile::clearReadOnly(txtFound)))
        return failed(SaveStatus::AfiFailed, noRights());
    const QString txtPath = infofile::entryPath(folder, kTextPicInfo3Name, 2);
    bool created = false;
    // PicInfo3.afi has already been replaced by this point, so an unstorable text here reports
    // TxtFailed and leaves the binary file newer than the text file.
    if (!txtBytes)
        return failed(SaveStatus::TxtFailed, kUnstorableText);
    // A failed write counts as TxtFailed only when replaceFile reports created; otherwise it is
    // reported as AfiFailed.
    if (!infofile::replaceFile(txtPath, *txtBytes, &created))
        return failed(created ? SaveStatus::TxtFailed : SaveStatus::AfiFailed, zv::lastWriteFailure());
    if (!infofile::makeHiddenOnly(txtPath))
        return failed(SaveStatus::TxtFailed, noRights());

    // Older versions are removed only once both new files are in place. The deletions are not
    // checked, and a save that failed earlier leaves those files where they are.
    const std::pair<QString, QString> older[] = {
        {sFolder, kPicInfo2Name}, {sFolder, kPicInfo1Name}, {folder, kTextPicInfo2Name}, {folder, kTextPicInfo1Name}};
    for (const auto& [in, name] : older) {
        if (const QString path = infofile::foundPath(in, name, 2); !path.isEmpty())
            infofile::deleteQuietly(path);
    }
    return {};
}

bool HoldsAlbumInformation(const QString& folder)
{
    const QString sFolder = infofile::lookUp(folder, kSFolderName, kMaskHiddenFolders);
    if (!sFolder.isEmpty()) {
        // Any binary version inside sFolder is enough; whether it can be read is not checked.
        for (const QString& name : {kPicInfo3Name, kPicInfo2Name, kPicInfo1Name}) {
            if (!infofile::lookUp(childPath(folder, sFolder), name, kMaskHiddenFiles).isEmpty())
                return true;
        }
    }
    for (const QString& name : kTextInfoNames) {
        if (!infofile::lookUp(folder, name, kMaskHiddenFiles).isEmpty())
            return true;
    }
    return false;
}

int16_t OpenAlbumInfo(const QString& infoFolder, AlbumInfo& album, PictureTable& pictures, bool& oldAlbum,
                      const InfoFileOptions& options)
{
    const QString folder = infofile::trimFolder(infoFolder);
    // The binary readers are tried only when sFolder is found with mask 18, while the text readers
    // are tried either way.
    const bool sFolderFound = !infofile::lookUp(folder, kSFolderName, 18).isEmpty();
    int16_t code = kInfoNone;
    // Each reader answers nonzero when it read its file, so the first success in this order wins:
    // a readable PicInfo3.afi beats every text file, and TextPicInfo3 beats every older binary.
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
    // When nothing could be read, oldAlbum is left untouched and only PicN and IndexPicNo are
    // reset.
    if (code == kInfoNone) {
        album.PicN = 0;
        album.IndexPicNo = -1;
        return kInfoNone;
    }
    // Codes 3 to 6 mark an older version: an album read from TextPicInfo2 gives code 4 and sets
    // oldAlbum to true.
    oldAlbum = code > kInfoTextPicInfo3;
    return code;
}

} // namespace orvi
