#include "app/mainwindow/fileops/PictureFileTransfer.h"

#include "app/foundation/derivednames.h"
#include "app/foundation/folderlisting.h"
#include "app/foundation/paralleljobs.h"
#include "app/foundation/pathhelpers.h"
#include "control/base/derivednames.h"
#include "control/base/infofileoptions.h"
#include "control/base/pathhelpers.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/safewrite.h"

#include <QFileInfo>

namespace zv {

namespace {

// Space kept free on the target drive beyond what the transfer needs.
constexpr qint64 kSpareBytes = 100000;

bool hasWildcard(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// Makes a missing information sub-folder, hidden; true when it exists afterwards.
bool ensureHiddenFolder(const QString& folder, QList<QString>& created)
{
    if (isFolder(folder))
        return true;
    QString parent, name;
    splitLastPart(folder, parent, name);
    const QString found = dirFirst(folder, Attr::Hidden | Attr::Directory);
    if (!found.isEmpty() && isFolder(childPath(parent, found)))
        return true; // there in another letter case
    if (!makeFolder(folder).ok())
        return false;
    created.append(folder);
    setFileAttributes(folder, Attr::Hidden);
    return true;
}

// Removes a derived file that stands in the way; false when it is still there.
bool clearTarget(const QString& target)
{
    if (fileAttributes(target) < 0)
        return true;
    if (isFolder(target))
        return false;
    setFileAttributes(target, fileAttributes(target) & Attr::Hidden);
    return removeFile(target).ok();
}

} // namespace

PictureFileTransfer::PictureFileTransfer(PictureOp op, const TransferFolders& folders, const QStringList& sourceNames,
                                         const QStringList& destinationNames, int aviExcuteEnable)
    : m_op(op), m_f(folders), m_sourceNames(sourceNames), m_destinationNames(destinationNames), m_avi(aviExcuteEnable)
{
}

QString PictureFileTransfer::existingFile(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const int attributes = fileAttributes(path);
    if (attributes >= 0)
        return (attributes & Attr::Directory) ? QString() : path;
    QString folder, last;
    splitLastPart(path, folder, last);
    if (last.isEmpty() || hasWildcard(last))
        return QString();
    const QString found = dirFirst(path, Attr::Hidden);
    return found.isEmpty() ? QString() : childPath(folder, found);
}

void PictureFileTransfer::addFile(int listPos, PlannedFile::Kind kind, const QString& source, const QString& target,
                                  bool countNeeded)
{
    const QString existing = existingFile(source);
    if (existing.isEmpty() || target.isEmpty())
        return;
    PlannedFile f;
    f.listPos = listPos;
    f.kind = kind;
    f.source = existing;
    f.target = target;
    f.readOnly = fileAttributes(existing) & Attr::ReadOnly;
    f.size = std::max<qint64>(0, fileLength(existing));
    m_files.append(f);
    if (countNeeded)
        m_needed += f.size;
    if (m_stockDirection != 0 && (kind == PlannedFile::Kind::Thumbnail || kind == PlannedFile::Kind::Corrected))
        m_stockBytes += f.size;
}

void PictureFileTransfer::plan()
{
    // Hundreds of pictures' files are looked up on a thread of the jobs while the window paints.
    WindowWork work;
    runBesideWindow(work, [this] { planFiles(); });
}

void PictureFileTransfer::planFiles()
{
    // Nothing is written while the plan is made: each folder is listed once for the names of
    // every picture's derived files, not once a name it does not hold.
    const FolderListingScope listings;
    m_files.clear();
    m_unusable.clear();
    m_needed = 0;
    m_stockBytes = 0;
    const bool move = m_op == PictureOp::Move;
    if (move)
        m_stockDirection = m_f.targetInStock && !m_f.sourceInStock   ? 1
                           : m_f.sourceInStock && !m_f.targetInStock ? 2
                                                                     : 0;
    else
        m_stockDirection = m_f.targetInStock ? 1 : 0;
    // A move within one file system is a rename: only what crosses to another drive, or
    // what leaves the stock for the target's own folder, takes room there.
    const bool otherDrive = GetDriveName(m_f.targetFolder) != GetDriveName(m_f.sourceFolder);
    const bool pictureCounts = !move || otherDrive;
    const bool derivedCount = !move || (otherDrive ? !m_f.targetInStock : (m_f.sourceInStock && !m_f.targetInStock));
    const bool displayTravels = !m_f.targetInStock;
    for (int i = 0; i < m_sourceNames.size() && i < m_destinationNames.size(); ++i) {
        const QString& from = m_sourceNames[i];
        const QString& to = m_destinationNames[i];
        if (!orvi::IsPlainFileName(from) || !orvi::IsPlainFileName(to)) {
            m_unusable.append(i); // a record's name that cannot stand for a file touches nothing
            continue;
        }
        addFile(i, PlannedFile::Kind::Picture, childPath(m_f.sourceFolder, from), childPath(m_f.targetFolder, to),
                pictureCounts);
        const QString fromThumb = orvi::GetThumbnailBasePath(m_f.sourceInfoFolder, from);
        const QString toThumb = orvi::GetThumbnailBasePath(m_f.targetInfoFolder, to);
        for (const char* suffix : {".jpg", "j.jpg", ".bmp"})
            addFile(i, PlannedFile::Kind::Thumbnail, fromThumb + QLatin1String(suffix), toThumb + QLatin1String(suffix),
                    derivedCount);
        addFile(i, PlannedFile::Kind::Corrected, orvi::GetRotatedFilePath(m_f.sourceInfoFolder, from, m_avi),
                orvi::GetRotatedFilePath(m_f.targetInfoFolder, to, m_avi), derivedCount);
        if (!displayTravels && move)
            continue;
        const QString display = FindDerivedFile(m_f.sourcePFolder, from);
        if (display.isEmpty())
            continue;
        // A renamed picture's display copy is named after its new name, so that it can
        // never stand in for the target's own picture of the old name.
        QString displayName = orvi::GetFileName(display);
        const QString oldPrefix = orvi::GetFileBaseName(from) + orvi::GetExtension(from);
        const QString newPrefix = orvi::GetFileBaseName(to) + orvi::GetExtension(to);
        if (from != to && displayName.startsWith(oldPrefix, Qt::CaseInsensitive))
            displayName = newPrefix + displayName.mid(oldPrefix.size());
        const QString target =
            displayTravels ? childPath(childPath(m_f.targetFolder, orvi::kPFolderName), displayName) : QString();
        if (displayTravels)
            addFile(i, PlannedFile::Kind::Display, display, target, derivedCount);
        else if (!move) // the copy's estimate counts it although a stock target takes none
            m_needed += std::max<qint64>(0, fileLength(display));
    }
}

qint64 PictureFileTransfer::stockDelta() const
{
    qint64 bytes = 0;
    for (const PlannedFile& f : m_done)
        if (f.kind == PlannedFile::Kind::Thumbnail || f.kind == PlannedFile::Kind::Corrected)
            bytes += f.size;
    return m_stockDirection == 1 ? bytes : m_stockDirection == 2 ? -bytes : 0;
}

TransferRefusal PictureFileTransfer::spaceRefusal(qint64 availableBytes) const
{
    const qint64 shortage = m_needed + kSpareBytes - std::max<qint64>(0, availableBytes);
    if (shortage <= 0)
        return {};
    const bool move = m_op == PictureOp::Move;
    const QString where = move ? QStringLiteral("移動") : QStringLiteral("コピー");
    return {where + QStringLiteral("先の空き容量が不足しています。") + QStringLiteral("\r\n") +
                QStringLiteral("不足容量 : ") + FormatByteSize(double(shortage)),
            where + QStringLiteral("先のフォルダ確認")};
}

bool PictureFileTransfer::prepareTarget()
{
    if (fileAttributes(m_f.targetFolder) < 0) {
        if (!makeFolder(m_f.targetFolder).ok())
            return false;
        m_createdFolders.append(m_f.targetFolder);
    }
    if (!isFolder(m_f.targetFolder))
        return false;
    bool ok = ensureHiddenFolder(childPath(m_f.targetInfoFolder, orvi::kSFolderName), m_createdFolders) &&
              ensureHiddenFolder(childPath(m_f.targetInfoFolder, orvi::kRFolderName), m_createdFolders);
    if (ok && m_op == PictureOp::Move && !m_f.targetInStock)
        ok = ensureHiddenFolder(childPath(m_f.targetFolder, orvi::kPFolderName), m_createdFolders);
    return ok;
}

FsResult PictureFileTransfer::carry(const PlannedFile& file)
{
    const bool picture = file.kind == PlannedFile::Kind::Picture;
    if (file.kind == PlannedFile::Kind::Display) {
        const QString pFolder = childPath(m_f.targetFolder, orvi::kPFolderName);
        if (!ensureHiddenFolder(pFolder, m_createdFolders))
            return FsResult::failure(FsError::Io, pFolder + QStringLiteral(" を作成できません。"));
    }
    // A picture never replaces a file; a derived file replaces a stale one.
    if (picture && fileAttributes(file.target) >= 0)
        return FsResult::failure(FsError::Exists, QStringLiteral("同じ名前のファイルが既にあります。"));
    if (!picture && !clearTarget(file.target))
        return FsResult::failure(FsError::Exists, file.target + QStringLiteral(" を置き換えられません。"));
    if (m_op == PictureOp::Copy)
        return copyFile(file.source, file.target);
    const int attributes = fileAttributes(file.source);
    if (file.readOnly)
        setFileAttributes(file.source, attributes & ~Attr::ReadOnly);
    const FsResult moved = shellOperation(ShellOp::Move, file.source, file.target);
    if (file.readOnly)
        setFileAttributes(moved.ok() ? file.target : file.source, attributes);
    return moved;
}

QList<bool> PictureFileTransfer::run(const std::function<void(int)>& progress, const std::function<bool()>& stepAllowed)
{
    m_done.clear();
    m_stopped = false;
    m_arrived = QList<bool>(m_sourceNames.size(), true);
    m_why = QList<FsResult>(m_sourceNames.size());
    for (int i : m_unusable) {
        m_arrived[i] = false;
        m_why[i] = FsResult::failure(FsError::Invalid, QStringLiteral("ファイル名として使えない名前です。"));
    }
    int shown = -1;
    WindowWork work;
    for (const PlannedFile& file : m_files) {
        if (!m_arrived[file.listPos])
            continue; // the picture itself stayed: its derived files stay with it
        if (stepAllowed && !stepAllowed()) {
            m_stopped = true;
            const FsResult away = FsResult::failure(FsError::NotReady, QStringLiteral("ドライブが見つかりません。"));
            QList<int> carried;
            for (const PlannedFile& done : std::as_const(m_done))
                if (done.kind == PlannedFile::Kind::Picture)
                    carried.append(done.listPos);
            for (const PlannedFile& rest : std::as_const(m_files))
                if (rest.kind == PlannedFile::Kind::Picture && !carried.contains(rest.listPos)) {
                    m_arrived[rest.listPos] = false;
                    m_why[rest.listPos] = away;
                }
            break;
        }
        if (progress && file.listPos != shown) {
            shown = file.listPos;
            progress(file.listPos + 1);
        }
        FsResult carried;
        runBesideWindow(work, [&] { carried = carry(file); });
        if (carried.ok()) {
            m_done.append(file);
        } else if (file.kind == PlannedFile::Kind::Picture) {
            m_arrived[file.listPos] = false;
            m_why[file.listPos] = carried;
        }
    }
    // A last step that failed because its drive went is a stop too.
    if (stepAllowed && !m_stopped && m_arrived.contains(false) && !stepAllowed())
        m_stopped = true;
    return m_arrived;
}

QList<bool> PictureFileTransfer::planned() const
{
    QList<bool> flags(m_sourceNames.size(), true);
    for (int i : m_unusable)
        flags[i] = false;
    return flags;
}

QStringList PictureFileTransfer::failedNames() const
{
    QStringList names;
    for (int i = 0; i < m_arrived.size(); ++i)
        if (!m_arrived[i])
            names.append(m_sourceNames[i]);
    return names;
}

QStringList PictureFileTransfer::failedNamesWithReasons() const
{
    QStringList lines;
    for (int i = 0; i < m_arrived.size(); ++i)
        if (!m_arrived[i])
            lines.append(failureReason(m_why.value(i)).isEmpty()
                             ? m_sourceNames[i]
                             : failureNaming(m_sourceNames[i], m_why.value(i), QStringLiteral(" : ")));
    return lines;
}

bool PictureFileTransfer::rollBack()
{
    bool back = true;
    for (auto it = m_done.crbegin(); it != m_done.crend(); ++it) {
        if (m_op == PictureOp::Copy) {
            setFileAttributes(it->target, 0);
            removeFile(it->target);
        } else {
            const int attributes = fileAttributes(it->target);
            if (it->readOnly)
                setFileAttributes(it->target, attributes & ~Attr::ReadOnly);
            const bool moved = shellOperation(ShellOp::Move, it->target, it->source).ok();
            if (moved && it->readOnly)
                setFileAttributes(it->source, attributes);
            // A derived file can be made again; a picture that cannot go back must not lose its record.
            back = back && (moved || it->kind != PlannedFile::Kind::Picture);
        }
    }
    m_done.clear();
    // Folders this run made are removed again when they are empty. One that stays keeps the
    // mark it had: a new album folder that cannot go (a picture stayed in it) is never hidden.
    for (auto it = m_createdFolders.crbegin(); it != m_createdFolders.crend(); ++it) {
        QString parent, name;
        splitLastPart(*it, parent, name);
        const bool listed = hiddenList(parent).contains(name);
        if (listed)
            setHiddenListed(parent, name, false);
        if (!removeFolder(*it).ok() && listed)
            setHiddenListed(parent, name, true);
    }
    m_createdFolders.clear();
    return back;
}

} // namespace zv
