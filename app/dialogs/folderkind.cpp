/*
 * Classifies a folder for the folder dialog and counts its picture files. It is an album folder
 * when one of several fixed album-information file names is found, a picture folder when picture
 * files are listed, and plain otherwise. hasAlbumInformation probes the names through SafeDir.
 * GetFolderKind adds the listing's picture count to the caller's count.
 */
#include "app/dialogs/folderkind.h"

#include "app/foundation/pathhelpers.h"
#include "control/base/pathhelpers.h"
#include "platform/fs/dirlookup.h"

#include <QFileInfo>

namespace zv {

namespace {

bool hasAlbumInformation(const QString& folder)
{
    using orvi::SafeDir;
    // A non-empty SafeDir result is taken as the name found, and the sub-folder path is then built
    // from that returned name.
    const QString info = SafeDir(orvi::childPath(folder, QStringLiteral("sFolder")), orvi::kMaskHiddenFolders);
    if (!info.isEmpty() && QFileInfo(orvi::childPath(folder, info)).isDir()) {
        const QString sFolder = orvi::childPath(folder, info);
        for (const char* name : {"PicInfo3.afi", "PicInfo2.afi", "PicInfo.afi"})
            if (!SafeDir(orvi::childPath(sFolder, QString::fromLatin1(name)), orvi::kMaskFiles).isEmpty())
                return true;
    }
    // The newest text name is looked up with the hidden-files mask; the two older text names use
    // the plain file mask.
    if (!SafeDir(orvi::childPath(folder, QStringLiteral("TextPicInfo3.txt")), orvi::kMaskHiddenFiles).isEmpty())
        return true;
    for (const char* name : {"TextPicInfo2.txt", "TextPicInfo.txt"})
        if (!SafeDir(orvi::childPath(folder, QString::fromLatin1(name)), orvi::kMaskFiles).isEmpty())
            return true;
    return false;
}

} // namespace

int GetFolderKind(const QString& folder, int& count, const PictureTypes& types)
{
    int kind = hasAlbumInformation(folder) ? 1 : 0;
    // With count -1, an album folder is answered without listing any files.
    if (kind == 1 && count == -1)
        return 1;
    QList<DirEntry> files;
    if (!dirList(orvi::childPath(folder, QStringLiteral("*")), Attr::Normal, files).ok())
        return kind;
    for (const DirEntry& e : files) {
        if (!types.IsPictureFile(e.name))
            continue;
        // Here kind is 0, because an album with count -1 has already returned, so the first
        // picture file decides the answer.
        if (count == -1)
            return 2;
        ++count;
    }
    // The test is on count including the caller's starting value. For example, start 0, 12
    // pictures and no album information give kind 2 and count 12, while an album stays 1.
    if (kind != 1 && count > 0)
        kind = 2;
    return kind;
}

QString folderKindText(int kind, int count)
{
    if (kind == 1)
        return QStringLiteral("ｱﾙﾊﾞﾑﾌｫﾙﾀﾞ　画像数 : ") + QString::number(count);
    if (kind == 2)
        return QStringLiteral("画像ﾌｫﾙﾀﾞ　画像数 : ") + QString::number(count);
    return QStringLiteral("フォルダ");
}

} // namespace zv
