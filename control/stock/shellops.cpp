#include "control/stock/shellops.h"

#include "control/base/infofileoptions.h"
#include "control/base/pathhelpers.h"
#include "control/stock/folderlists.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace orvi {

namespace {

using zv::kCrLf;

bool existsAsFolder(const QString& path)
{
    return !SafeDir(path, kMaskHiddenFolders).isEmpty();
}

bool existsAsFile(const QString& path)
{
    return !SafeDir(path, kMaskHiddenFiles).isEmpty();
}

// The part before the last "/" ("/" for an entry of the root); empty when there is none.
QString parentPart(const QString& path)
{
    const qsizetype sep = path.lastIndexOf(QLatin1Char('/'));
    if (sep < 0)
        return {};
    return sep == 0 ? QStringLiteral("/") : path.left(sep);
}

// The same file or folder (device and inode), whatever the spelling of the paths.
bool sameEntry(const QString& a, const QString& b)
{
    struct stat sa = {}, sb = {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// True when inner is outer or lies below it (by the folders' identities).
bool within(const QString& inner, const QString& outer)
{
    QString p = QDir::cleanPath(QDir(inner).absolutePath());
    for (int i = 0; i < 4096; ++i) {
        if (sameEntry(p, outer))
            return true;
        const QString parent = parentPart(p);
        if (parent.isEmpty() || parent == p)
            return false;
        p = parent;
    }
    return false;
}

bool clearAttributes(const QString& path)
{
    const int attrs = zv::fileAttributes(path);
    if (attrs < 0)
        return false;
    if ((attrs & ~zv::Attr::Directory) == 0)
        return true;
    return zv::setFileAttributes(path, zv::Attr::Normal).ok();
}

// Clears the attributes of every file of a tree before it is deleted. Only the listing
// must succeed: a file whose mark cannot be cleared (its folder is read-only, so its
// ".hidden" cannot be written) is deleted all the same. A symbolic link named as the
// folder is deleted as a link, so the files it points to are not touched.
bool clearTreeAttributes(const QString& folder)
{
    struct stat st = {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISLNK(st.st_mode))
        return true;
    QStringList files;
    if (!ListFilesInTree(folder, files))
        return false;
    for (const QString& f : std::as_const(files))
        clearAttributes(f);
    return true;
}

// Removes an existing target folder before a move or copy replaces it.
bool removeTargetFolder(const QString& target)
{
    if (!clearTreeAttributes(target))
        return false;
    return zv::shellOperation(zv::ShellOp::Delete, target).ok();
}

bool deleteFolder(const QString& folder)
{
    if (!clearTreeAttributes(folder))
        return false;
    const int attrs = zv::fileAttributes(folder);
    if (attrs < 0)
        return false;
    if (attrs & zv::Attr::ReadOnly) {
        const QString text = QStringLiteral("このフォルダはリードオンリーに設定されているために") + kCrLf +
                             QStringLiteral("削除できません。") + kCrLf + kCrLf +
                             QStringLiteral("リードオンリーを解除して削除してもよろしいですか？");
        if (zv::msgBox(text, zv::MsgButtons::OKCancel, QStringLiteral("フォルダの削除"), zv::MsgIcon::Information, 2) !=
            zv::MsgResult::OK)
            return false;
        if (!zv::setFileAttributes(folder, zv::Attr::Normal))
            return false;
    } else if ((attrs & zv::Attr::Hidden) && !zv::setFileAttributes(folder, zv::Attr::Normal)) {
        return false;
    }
    return zv::shellOperation(zv::ShellOp::Delete, folder).ok();
}

// A fresh work folder path under the stock root that does not exist yet.
QString freshWorkFolder(const QString& stockRootFolder)
{
    const int start = SecondsSinceMidnight();
    for (int i = 0; i < 1000; ++i) {
        QString name = ProbeName(start + i);
        name.chop(4); // the work folder has no ".TMP"
        const QString path = childPath(stockRootFolder, name);
        struct stat st = {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            return path;
    }
    return {};
}

void showError(const QString& title)
{
    zv::msgBox(QStringLiteral("エラーを起こしました。"), zv::MsgButtons::OK, title);
}

} // namespace

bool FolderOperation(int mode, const QString& Folder, const QString& Target, const QString& stockRootFolder)
{
    if (Folder.isEmpty() || !existsAsFolder(Folder) || !zv::isFolder(Folder))
        return false;
    const bool movesOrCopies = mode == kModeMove || mode == kModeCopy;
    if (movesOrCopies) {
        const QString parent = parentPart(Target);
        if (Target.isEmpty() || parent.isEmpty() || !existsAsFolder(parent))
            return false;
        // Replacing the target must never delete the source itself or a folder around it.
        if (within(Folder, Target) || within(Target, Folder))
            return false;
    }

    if (mode == kModeDelete)
        return deleteFolder(Folder);

    if (mode == kModeMove) {
        if (existsAsFolder(Target) && !removeTargetFolder(Target))
            return false;
        const zv::FsResult r = zv::shellOperation(zv::ShellOp::Move, Folder, Target);
        if (r.error == zv::FsError::SourceLeft) {
            // Everything arrived; what is left of the source goes as far as it can.
            if (existsAsFolder(Folder)) {
                deleteFolder(Folder);
                zv::removeFolder(Folder);
            }
            return true;
        }
        return r.ok();
    }

    if (mode == kModeCopy) {
        const QString sourceParent = parentPart(Folder);
        if (sourceParent.isEmpty())
            return false;
        if (QString::compare(QDir::cleanPath(sourceParent), QDir::cleanPath(parentPart(Target)), Qt::CaseInsensitive) ==
            0) {
            const QString work = freshWorkFolder(stockRootFolder);
            if (work.isEmpty() || stockRootFolder.isEmpty())
                return false;
            if (!zv::shellOperation(zv::ShellOp::Copy, Folder, work)) {
                zv::deleteTree(work);
                return false;
            }
            if ((existsAsFolder(Target) && !removeTargetFolder(Target)) ||
                !zv::shellOperation(zv::ShellOp::Move, work, Target)) {
                zv::deleteTree(work);
                return false;
            }
            return true;
        }
        if (existsAsFolder(Target) && !removeTargetFolder(Target))
            return false;
        return zv::shellOperation(zv::ShellOp::Copy, Folder, Target).ok();
    }
    return true;
}

bool FileOperation(int mode, const QString& Source, const QString& Target)
{
    if (Source.isEmpty() || !existsAsFile(Source))
        return true;
    if (!Target.isEmpty()) {
        const QString parent = parentPart(Target);
        if (parent.isEmpty() || !existsAsFolder(parent))
            return true;
        if (existsAsFile(Target)) {
            // Replacing the target must never delete the source itself.
            if (sameEntry(Source, Target))
                return false;
            if (!clearAttributes(Target) || !zv::removeFile(Target))
                return false;
        }
    }
    switch (mode) {
    case kModeDelete:
        if (!clearAttributes(Source))
            return false;
        return zv::shellOperation(zv::ShellOp::Delete, Source).ok();
    case kModeMove:
        return zv::shellOperation(zv::ShellOp::Move, Source, Target).ok();
    case kModeCopy:
        return zv::shellOperation(zv::ShellOp::Copy, Source, Target).ok();
    default:
        return false; // the shell knows no such operation
    }
}

bool MoveFolderFiles(int mode, const QString& FromFolder, const QString& ToFolder)
{
    if (FromFolder.isEmpty() || !existsAsFolder(FromFolder) || !zv::isFolder(FromFolder))
        return true;
    QList<zv::DirEntry> files;
    bool ok = zv::dirList(childPath(FromFolder, QStringLiteral("*.*")), kMaskFiles, files).ok();
    if (ok && !existsAsFolder(ToFolder))
        ok = zv::makeFolder(ToFolder) && zv::setFileAttributes(ToFolder, zv::Attr::Hidden);
    for (qsizetype i = 0; ok && i < files.size(); ++i) {
        const QString& name = files.at(i).name;
        const QString from = childPath(FromFolder, name);
        const QString to = childPath(ToFolder, name);
        if (mode == kModeMove) {
            const QString plain = SafeDir(to, kMaskFiles);
            if (!plain.isEmpty())
                ok = zv::removeFile(childPath(ToFolder, plain)).ok();
            ok = ok && zv::moveEntry(from, to).ok();
        } else if (mode == kModeCopy) {
            // A hidden file of that name is not replaced, as a copy over it was refused.
            const bool hiddenThere = !SafeDir(to, kMaskHiddenFiles).isEmpty() && SafeDir(to, kMaskFiles).isEmpty();
            ok = !hiddenThere && zv::copyFile(from, to, true).ok();
        } else {
            break;
        }
    }
    if (!ok) {
        showError(QStringLiteral("srpFolderMove"));
        return false;
    }
    return true;
}

bool MoveAlbumInfoFolders(int mode, const QString& FromFolder, const QString& ToFolder)
{
    bool ok = existsAsFolder(ToFolder) || zv::makeFolder(ToFolder).ok();
    for (const QString& name : kInfoSubFolderNames) {
        if (!ok)
            break;
        ok = MoveFolderFiles(mode, childPath(FromFolder, name), childPath(ToFolder, name));
    }
    if (ok) {
        // Only the first text information file present is carried.
        struct Candidate
        {
            const QString& name;
            int mask;
        };
        for (const Candidate c : {Candidate{kTextPicInfo3Name, kMaskHiddenFiles},
                                  Candidate{kTextPicInfo2Name, kMaskFiles}, Candidate{kTextPicInfo1Name, kMaskFiles}}) {
            const QString found = SafeDir(childPath(FromFolder, c.name), c.mask);
            if (found.isEmpty())
                continue;
            const QString from = childPath(FromFolder, found);
            const QString to = childPath(ToFolder, found);
            if (mode == kModeMove) {
                const QString there = SafeDir(to, c.mask);
                if (!there.isEmpty()) {
                    const QString old = childPath(ToFolder, there);
                    // The hidden new file loses its attributes first; an older plain one is
                    // deleted as it is.
                    ok = (c.mask == kMaskFiles || clearAttributes(old)) && zv::removeFile(old).ok();
                }
                ok = ok && zv::moveEntry(from, to).ok();
            } else if (mode == kModeCopy) {
                ok = zv::copyFile(from, to, true).ok();
            }
            break;
        }
    }
    if (!ok) {
        showError(QStringLiteral("MoveBAlbInfo"));
        return false;
    }
    return true;
}

} // namespace orvi
