/*
 * Decides protection by tests on the path text: fixed system folders, trash and lost+found names,
 * and Windows names below the disk's mount root. Each test is applied to the path as given and
 * then to its canonical form. The two notices share one list of folders. RenameBareAviFiles
 * renames extensionless files that IsAviFile recognises by their header.
 */
#include "app/mainwindow/navigation/ProtectedFolders.h"

#include "control/base/pathhelpers.h"
#include "platform/drives/driveservice.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"
#include "platform/fs/regularfile.h"
#include "platform/prompt/prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace zv {

namespace {

// True when path is folder itself or lies below it.
bool liesIn(const QString& path, const QString& folder)
{
    // An empty folder contains nothing; "/" contains every path.
    if (folder.isEmpty())
        return false;
    if (folder == QLatin1String("/"))
        return true;
    // The added "/" keeps "/usr" from matching "/usrdata".
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// Case-insensitive form for Windows disks; its callers never pass an empty folder.
bool liesInIgnoringCase(const QString& path, const QString& folder)
{
    return path.compare(folder, Qt::CaseInsensitive) == 0 ||
           path.startsWith(folder + QLatin1Char('/'), Qt::CaseInsensitive);
}

QString withoutTrailingSlash(QString path)
{
    // Removes every trailing slash but keeps a lone "/": "/var//" becomes "/var".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

bool ProtectedFolders::isProtectedPath(const QString& given) const
{
    const QString path = withoutTrailingSlash(given);
    static const char* const systemFolders[] = {"/bin",  "/boot", "/dev", "/etc", "/proc",
                                                "/sbin", "/sys",  "/usr", "/var"};
    for (const char* s : systemFolders)
        if (liesIn(path, QLatin1String(s)))
            return true;
    // /lib, /lib32, /lib64, /libx32 ...
    if (path.startsWith(QLatin1Char('/')) && path.section(QLatin1Char('/'), 1, 1).startsWith(QLatin1String("lib")))
        return true;
    // /run/media and everything below it are left open; the rest of /run is protected.
    if (liesIn(path, QStringLiteral("/run")) && !liesIn(path, QStringLiteral("/run/media")))
        return true;
    // An empty trash folder matches nothing, since liesIn refuses an empty folder.
    if (liesIn(path, withoutTrailingSlash(m_trashFolder)))
        return true;
    // Any component of the path counts, at any depth: "/media/u/d/.Trash-1000/x" is protected.
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts)
        if (part == QLatin1String(".Trash") || part.startsWith(QLatin1String(".Trash-")) ||
            part == QLatin1String("lost+found"))
            return true;
    // The Windows rules, for disks written by Windows: the recycle bins by name anywhere,
    // the system folders below the disk's own root, whatever its mount point.
    if (path.contains(QLatin1String("RECYCLER"), Qt::CaseInsensitive) ||
        path.contains(QLatin1String("$RECYCLE.BIN"), Qt::CaseInsensitive))
        return true;
    // The disk's mount root from the drive service. For "/" the base is empty, so the tested
    // folder is "/Windows", not "//Windows". Example: root /media/u/W protects
    // /media/u/W/windows/x, case ignored.
    const QString root = withoutTrailingSlash(drives().driveName(path));
    if (!root.isEmpty() && liesIn(path, root)) {
        const QString base = root == QLatin1String("/") ? QString() : root;
        for (const char* s : {"Windows", "Program Files", "System Volume Information"})
            if (liesInIgnoringCase(path, base + QLatin1Char('/') + QLatin1String(s)))
                return true;
    }
    return false;
}

bool ProtectedFolders::isProtected(const QString& folder) const
{
    if (folder.isEmpty())
        return false;
    if (isProtectedPath(folder))
        return true;
    // canonicalFilePath is empty for a path that does not exist, and is tested only when it
    // differs from the given one.
    const QString real = QFileInfo(folder).canonicalFilePath();
    return !real.isEmpty() && real != folder && isProtectedPath(real);
}

bool ProtectedFolders::isRootOrHome(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QString home = withoutTrailingSlash(QDir::homePath());
    const QString realHome = QFileInfo(home).canonicalFilePath();
    // Equality only, so the home folder's sub-folders are not matched; "/home/u/" cleans to
    // "/home/u".
    for (const QString& path : {withoutTrailingSlash(QDir::cleanPath(folder)), QFileInfo(folder).canonicalFilePath()}) {
        if (path.isEmpty())
            continue;
        if (path == QLatin1String("/") || path == home || (!realHome.isEmpty() && path == realHome))
            return true;
    }
    return false;
}

namespace {
// The folders named in the notices, as a user knows them.
QString protectedList()
{
    // One list shared by both notices, so they name the same folders.
    return QStringLiteral(
        "ルートフォルダ (/)、ホームフォルダそのもの、システムのフォルダ (/usr, /etc, /var など)、ゴミ箱");
}
} // namespace

QString ProtectedFolders::newAlbumRefusedNotice()
{
    // Empty strings become blank lines once joined with CRLF.
    return QStringList{QStringLiteral("このフォルダには新規アルバムを作成できません。"),
                       QString(),
                       QStringLiteral("このプログラムでは安全のため以下のフォルダ内には"),
                       QStringLiteral("アルバム情報を書き込みません。"),
                       QString(),
                       protectedList(),
                       QString(),
                       QStringLiteral("(アルバムにするフォルダを作成するか、別のフォルダを選んでください)")}
        .join(QStringLiteral("\r\n"));
}

bool ProtectedFolders::RefuseNewAlbum(const QString& Folder) const
{
    // No notice when the folder is allowed; true only after the notice was shown.
    if (!isProtectedForAlbum(Folder))
        return false;
    msgBox(newAlbumRefusedNotice(), MsgButtons::OK, QStringLiteral("フォルダ書き込み/削除の制限"));
    return true;
}

QString ProtectedFolders::protectedNotice()
{
    return QStringList{QStringLiteral("このフォルダはノンストックオープンで開かれます。"),
                       QString(),
                       QStringLiteral("このプログラムでは安全のため以下のフォルダ内は書き込み/削除"),
                       QString(),
                       QStringLiteral("できませんので、アルバム情報を保存しないモードでしか開けません。"),
                       QString(),
                       protectedList(),
                       QString(),
                       QStringLiteral("(通常に開くにはファイルマネージャを使用して別のフォルダに移動してください)")}
        .join(QStringLiteral("\r\n"));
}

bool ProtectedFolders::CheckProtectedFolder(const QString& Folder) const
{
    // Same test as RefuseNewAlbum, with the notice about opening without information.
    if (!isProtectedForAlbum(Folder))
        return false;
    msgBox(protectedNotice(), MsgButtons::OK, QStringLiteral("フォルダ書き込み/削除の制限"));
    return true;
}

void ProtectedFolders::RenameBareAviFiles(const QString& Folder)
{
    QList<DirEntry> files;
    // A folder that cannot be listed is left as it is.
    if (!dirList(childPath(Folder, QStringLiteral("*.*")), orvi::kMaskFiles, files).ok())
        return;
    for (const DirEntry& f : files) {
        const QString path = childPath(Folder, f.name);
        // Only files without an extension are opened; a failed rename is passed over.
        if (orvi::GetExtension(f.name).isEmpty() && IsAviFile(path))
            renameNoReplace(path, path + QStringLiteral(".avi"));
    }
}

bool ProtectedFolders::IsAviFile(const QString& Path)
{
    QFile file(Path);
    if (!openRegularFile(file))
        return false;
    // Seventeen bytes are read but twelve suffice: bytes 0-3 "RIFF", 4-7 the size, 8-11 "AVI ".
    const QByteArray head = file.read(17);
    return head.size() >= 12 && head.startsWith("RIFF") && head.mid(8, 4) == "AVI ";
}

} // namespace zv
