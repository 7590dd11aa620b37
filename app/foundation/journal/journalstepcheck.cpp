// The look a running journaled operation takes before each file step: are its folders still on
// the file systems its journal recorded.

#include "app/foundation/journal/journalidentity.h"
#include "app/foundation/journal/operationjournal.h"
#include "platform/fs/entryhelpers.h"

namespace zv {

OperationDriveCheck::OperationDriveCheck(const QString& dataFolder) : m_dataFolder(dataFolder)
{
    const std::optional<OperationJournal> j = dataFolder.isEmpty() ? std::nullopt : readJournal(dataFolder);
    if (!j || !j->identified)
        return;
    const auto add = [&](const FileIdentity& recorded, const QString& folder) {
        if (recorded.present() && !folder.isEmpty())
            m_folders.append({folder, recorded, recorded});
    };
    add(j->sourceRoot, j->sourceFolder);
    // A target the operation makes after its journal lies where the folder that holds it is.
    if (j->targetRoot.present())
        add(j->targetRoot, j->targetFolder);
    else
        add(j->targetParent, parentOf(j->targetFolder));
}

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
        f.seen = now;
    }
    return true;
}

bool OperationDriveCheck::waitForDrive(const QString& what, const QString& title)
{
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

} // namespace zv
