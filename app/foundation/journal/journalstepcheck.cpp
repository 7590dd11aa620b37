// The look a running journaled operation takes before each file step: are its folders still on
// the file systems its journal recorded.

#include "app/foundation/journal/journalidentity.h"
#include "app/foundation/journal/operationjournal.h"
#include "platform/fs/creationrecord.h"
#include "platform/fs/entryhelpers.h"

#include <QDir>
#include <QFileInfo>

namespace zv {

namespace {

// The folder a link on the way leads to; empty where none does (or it leads nowhere).
QString linkedFolder(const QString& folder)
{
    const QString real = QFileInfo(folder).canonicalFilePath();
    return real.isEmpty() || real == QDir::cleanPath(folder) ? QString() : real;
}

bool atOrBelow(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

} // namespace

OperationDriveCheck::OperationDriveCheck(const QString& dataFolder) : m_dataFolder(dataFolder)
{
    const std::optional<OperationJournal> j = dataFolder.isEmpty() ? std::nullopt : readJournal(dataFolder);
    if (!j || !j->identified)
        return;
    const auto add = [&](const FileIdentity& recorded, const QString& folder) {
        if (!recorded.present() || folder.isEmpty())
            return;
        // A link (or a link on the way) stays on its own disk when the drive it leads to goes:
        // the folder it leads to now is the one watched.
        if (const QString real = linkedFolder(folder); !real.isEmpty()) {
            const FileIdentity now = fs::entryIdentity(real);
            if (now.present())
                m_folders.append({real, now, now, QDir::cleanPath(folder)});
            return;
        }
        m_folders.append({folder, recorded, recorded});
    };
    add(j->sourceRoot, j->sourceFolder);
    // A target the operation makes after its journal lies where the folder that holds it is.
    if (j->targetRoot.present())
        add(j->targetRoot, j->targetFolder);
    else
        add(j->targetParent, parentOf(j->targetFolder));
    if (!m_folders.isEmpty())
        m_placements.emplace(this);
}

OperationDriveCheck::~OperationDriveCheck() = default;

bool OperationDriveCheck::here()
{
    if (m_stopped)
        return false;
    for (Folder& f : m_folders) {
        const FileIdentity now = fs::entryIdentity(f.path, fs::Naming::WithoutFileSystem);
        if (now.state == f.seen.state && now.device == f.seen.device && now.inode == f.seen.inode)
            continue;
        // Another device (or no folder there): the recovery's own answer, which looks at the mount table.
        if (journal::driveAway(f.recorded, f.path)) {
            m_stopped = true;
            return false;
        }
        const std::lock_guard lock(m_lock);
        f.seen = now;
    }
    return true;
}

bool OperationDriveCheck::allows(const QString& path, quint64 device) const
{
    const std::lock_guard lock(m_lock);
    const Folder* watched = nullptr;
    qsizetype longest = -1;
    for (const Folder& f : m_folders)
        for (const QString& named : {f.path, f.named})
            if (!named.isEmpty() && named.size() > longest && atOrBelow(path, named)) {
                watched = &f;
                longest = named.size();
            }
    return !watched || placedOnDrive(path, device, path.left(longest), watched->seen.device);
}

bool OperationDriveCheck::waitForDrive(const QString& what, const QString& title)
{
    // The recovery looks at its drives itself (one back under another device number is there).
    m_placements.reset();
    if (m_dataFolder.isEmpty() || !journalPending(m_dataFolder))
        return false;
    // The recovery finds the drive away and parks the journal, as at a start; were the drive
    // back meanwhile, it completes the operation.
    const RecoveryReport report =
        recoverPendingOperation({m_dataFolder, TrashFolders::inDataFolder(m_dataFolder), {}, {}});
    if (report.finished)
        return true;
    refusedForPendingOperation(
        m_dataFolder,
        QStringLiteral("%1の途中で、操作するフォルダのドライブが見つからなくなったため、中断しました。").arg(what),
        title);
    return false;
}

QString albumClosedWithItsDriveText(const QString& albumFolder)
{
    return QStringLiteral("アルバムのドライブが見つからなくなったため、アルバムを閉じました。") +
           QStringLiteral("\r\n") + albumFolder + QStringLiteral("\r\n\r\n") +
           QStringLiteral("ドライブが元の場所に戻るまで、このフォルダには何も書き込みません。");
}

} // namespace zv
