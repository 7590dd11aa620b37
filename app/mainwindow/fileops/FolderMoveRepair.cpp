#include "app/mainwindow/fileops/FolderMoveRepair.h"

#include "app/foundation/folderlisting.h"
#include "app/foundation/pathhelpers.h"
#include "control/base/infofileoptions.h"
#include "control/base/pathhelpers.h"
#include "control/stock/folderlists.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"

namespace zv {

namespace {

// The file that keeps a folder's hidden marks. It is not one of the user's files: the
// marks travel with each moved file, and an emptied folder loses it with the folder.
const QString kHiddenList = QStringLiteral(".hidden");

bool folderExists(const QString& path)
{
    if (path.isEmpty() || orvi::SafeDir(path, orvi::kMaskHiddenFolders).isEmpty())
        return false;
    const int attrs = fileAttributes(path);
    return attrs >= 0 && (attrs & Attr::Directory);
}

bool isInfoSubFolderName(const QString& name)
{
    return orvi::kInfoSubFolderNames.contains(name, Qt::CaseInsensitive);
}

// The information sub-folder of a folder as it is spelt on disk, or the usual spelling
// when there is none.
QString infoSubFolder(const QString& folder, const QString& name)
{
    const QString found = orvi::SafeDir(childPath(folder, name), orvi::kMaskHiddenFolders);
    return childPath(folder, found.isEmpty() ? name : found);
}

// Plain and hidden files of the folder itself, in listing order.
QStringList listFiles(const QString& folder)
{
    QList<DirEntry> entries;
    dirList(childPath(folder, QStringLiteral("*.*")), Attr::Hidden, entries);
    QStringList names;
    for (const DirEntry& e : std::as_const(entries))
        if (!(e.attributes & Attr::Directory) && e.name != kHiddenList)
            names.append(e.name);
    return names;
}

bool hasSubFolder(const QString& folder)
{
    QList<DirEntry> entries;
    dirList(childPath(folder, QStringLiteral("*")), Attr::Hidden | Attr::Directory, entries);
    for (const DirEntry& e : std::as_const(entries))
        if ((e.attributes & Attr::Directory) && !e.isSymlink)
            return true;
    return false;
}

} // namespace

bool FolderMoveRepair::IsMovableFileName(const QString& FileName, const QStringList& excludeFileNames)
{
    for (const QString& entry : excludeFileNames) {
        const bool match = entry.startsWith(QLatin1Char('*'))
                               ? FileName.right(4).compare(entry.right(4), Qt::CaseInsensitive) == 0
                               : FileName.compare(entry, Qt::CaseInsensitive) == 0;
        if (match)
            return false;
    }
    return true;
}

qint64 FolderMoveRepair::sideSize(const QString& folder)
{
    qint64 size = GetFolderFilesSize(folder);
    for (const QString& name : orvi::kInfoSubFolderNames) {
        const QString sub = infoSubFolder(folder, name);
        if (!folderExists(sub))
            continue;
        bool limitReached = false;
        size += qint64(orvi::GetFolderTreeSizeLimited(sub, 0, 0, limitReached));
    }
    return size;
}

bool FolderMoveRepair::MoveingAlbumRepair(int Mode, const QStringList& SrcFolders, const QStringList& TgtFolders) const
{
    if (Mode != 2 && Mode != 3)
        return false;
    const qsizetype n = qMin(SrcFolders.size(), TgtFolders.size());
    for (qsizetype k = n - 1; k >= 0; --k) {
        const QString& src = SrcFolders.at(k);
        const QString& tgt = TgtFolders.at(k);
        if (isInfoSubFolderName(GetLastFolderName(src)))
            continue;
        if (Mode == 2)
            repairMove(src, tgt);
        else if (repairCopy(src, tgt))
            return true;
    }
    return false;
}

void FolderMoveRepair::repairMove(const QString& src, const QString& tgt) const
{
    // A folder gone from the source side has nothing left to finish or take back (its
    // information sub-folders went with it).
    if (!folderExists(src) || !folderExists(tgt))
        return;
    if (sideSize(src) < sideSize(tgt))
        moveFilesAcross(src, tgt, true, 2);
    else
        moveFilesAcross(tgt, src, false, 0);
}

void FolderMoveRepair::moveFilesAcross(const QString& from, const QString& to, bool deleteFirst, int extraSteps) const
{
    struct Item
    {
        QString source;
        QString destination;
    };
    QList<Item> items;
    for (const QString& name : listFiles(from))
        items.append({childPath(from, name), childPath(to, name)});
    for (const QString& sub : orvi::kInfoSubFolderNames) {
        const QString fromSub = infoSubFolder(from, sub);
        if (!folderExists(fromSub))
            continue;
        const QStringList names = listFiles(fromSub);
        const QString toSub = infoSubFolder(to, sub);
        if (!names.isEmpty() && !folderExists(toSub) && makeFolder(toSub))
            setFileAttributes(toSub, Attr::Hidden);
        for (const QString& name : names)
            items.append({childPath(fromSub, name), childPath(toSub, name)});
    }

    const QString caption = QStringLiteral("お待下さい:");
    if (m_progress)
        m_progress(caption, 0, int(items.size()) + extraSteps, 1);
    if (deleteFirst) {
        // The copy at the destination is the one the failed move left unfinished; the
        // source file is the original. Hidden files at the destination are left alone.
        for (const Item& item : std::as_const(items)) {
            const int attrs = fileAttributes(item.destination);
            if (attrs >= 0 && !(attrs & (Attr::Hidden | Attr::Directory)))
                shellOperation(ShellOp::Delete, item.destination);
        }
    }
    // A move never replaces: a file that stands on both sides stays where it is, and its
    // folder then is not removed.
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (m_progress)
            m_progress(caption, int(i) + 1, int(items.size()) + extraSteps, 2);
        shellOperation(ShellOp::Move, items.at(i).source, items.at(i).destination);
    }
    if (m_progress)
        m_progress(caption, 0, 0, 0);

    if (!listFiles(from).isEmpty())
        return;
    for (const QString& sub : orvi::kInfoSubFolderNames)
        removeEmptyFolder(infoSubFolder(from, sub));
    removeEmptyFolder(from);
}

bool FolderMoveRepair::repairCopy(const QString& src, const QString& tgt) const
{
    if (!folderExists(tgt))
        return false;
    if (sideSize(src) == sideSize(tgt))
        return false;
    for (const QString& sub : orvi::kInfoSubFolderNames) {
        const QString tgtSub = infoSubFolder(tgt, sub);
        if (folderExists(tgtSub))
            shellOperation(ShellOp::Delete, tgtSub);
    }
    if (!folderExists(tgt))
        return false;
    if (hasSubFolder(tgt)) {
        // The folders below stay (complete copies among them); only this folder's own
        // files were incomplete.
        for (const QString& name : listFiles(tgt)) {
            const QString path = childPath(tgt, name);
            setFileAttributes(path, Attr::Normal);
            removeFile(path);
        }
        return false;
    }
    return !shellOperation(ShellOp::Delete, tgt).ok();
}

} // namespace zv
