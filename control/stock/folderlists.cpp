/*
 * Lists folder trees and their files and measures tree sizes, all on the platform tree walk.
 * ListAllFolders and ListSubFolders differ only in the callbacks they hand the walk: which
 * attributes are taken, whether information sub-folders are entered, and whether a folder that
 * cannot be read ends the walk. ListFilesInTree builds on ListSubFolders and lists the plain files
 * of each folder it returns.
 */
#include "control/stock/folderlists.h"

#include "control/base/infofileoptions.h"
#include "control/base/pathhelpers.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/treewalk.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"

namespace orvi {

namespace {

bool isInfoFolderName(const QString& name)
{
    // The match ignores letter case, so an information folder is found however its name is cased.
    for (const QString& info : kInfoSubFolderNames) {
        if (QString::compare(name, info, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void showDepthError()
{
    const QString text = QStringLiteral("エラーを起こしました。") + zv::kCrLf + zv::kCrLf +
                         QStringLiteral("フォルダの深さが限界を超えています。") + zv::kCrLf + zv::kCrLf +
                         QStringLiteral("フォルダを整理してください。");
    zv::msgBox(text, zv::MsgButtons::OK, QStringLiteral("全フォルダリストアップ"));
}

} // namespace

void ListAllFolders(const QString& folder, QStringList& list)
{
    zv::WalkCallbacks cb;
    cb.visit = [&list](const zv::WalkFolder& wf) {
        list.append(wf.path);
        return zv::WalkStep::Continue;
    };
    // A folder that cannot be read is still listed; its level ends with the notice.
    cb.onError = [&list](const QString& path, const zv::FsResult&) {
        list.append(path);
        showDepthError();
        // True lets the walk go on with the next folder.
        return true;
    };
    // With no descend callback, information sub-folders and everything below them are listed as
    // well.
    zv::walkTree(folder, zv::Attr::Directory | zv::Attr::Hidden, cb);
}

zv::FsResult ListSubFolders(const QString& folder, QStringList& list)
{
    zv::WalkCallbacks cb;
    cb.visit = [&list](const zv::WalkFolder& wf) {
        list.append(wf.path);
        return zv::WalkStep::Continue;
    };
    // Returning false keeps the walk out of an information sub-folder, which is then neither
    // listed nor walked.
    cb.descend = [](const zv::WalkFolder&, const zv::DirEntry& e) { return !isInfoFolderName(e.name); };
    cb.onError = [&list](const QString& path, const zv::FsResult&) {
        list.append(path);
        // False ends the walk, but the failing folder is appended first.
        return false;
    };
    return zv::walkTree(folder, zv::Attr::Directory, cb);
}

zv::FsResult ListFilesInTree(const QString& folder, QStringList& list)
{
    QStringList folders;
    zv::FsResult r = ListSubFolders(folder, folders);
    if (!r)
        return r;
    for (const QString& f : std::as_const(folders)) {
        QList<zv::DirEntry> entries;
        r = zv::dirList(childPath(f, QStringLiteral("*.*")), zv::Attr::ReadOnly | zv::Attr::Hidden | zv::Attr::System,
                        entries);
        // The first folder listing that fails is returned, and the files of earlier folders stay
        // in the list.
        if (!r)
            return r;
        for (const zv::DirEntry& e : std::as_const(entries)) {
            // Folders and symbolic links are left out, so only real files are listed.
            if (!(e.attributes & zv::Attr::Directory) && !e.isSymlink)
                list.append(childPath(f, e.name));
        }
    }
    return zv::FsResult::success();
}

double GetFolderTreeSizeLimited(const QString& folder, double timeLimit, double sizeLimit, bool& limitReached,
                                zv::FsResult* result)
{
    QString f = folder;
    // A trailing slash is dropped except on the root: "/a/b/" becomes "/a/b", and "/" stays as it
    // is.
    if (f.endsWith(QLatin1Char('/')) && f.size() > 1)
        f.chop(1);
    const zv::TreeSizeResult size = zv::treeSize(f, timeLimit, sizeLimit, limitReached);
    if (result)
        *result = size.result;
    return double(size.size);
}

} // namespace orvi
