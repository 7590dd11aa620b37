#include "app/mainwindow/fileops/FolderTransferShell.h"

#include "app/foundation/journal/journalwrites.h"
#include "app/foundation/paralleljobs.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/safewrite.h"
#include "platform/fs/treewalk.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"

#include <QFileInfo>

#include <memory>
#include <vector>

namespace zv {

namespace {

// A fresh write log for the operation about to begin; none, with why, when it cannot be opened
// (nothing may then be made).
std::unique_ptr<JournalWriteLog> openWriteLog(const QString& journalFolder, QString& failure)
{
    auto log = std::make_unique<JournalWriteLog>(journalFolder, true);
    if (log->isOpen())
        return log;
    failure = QStringLiteral("操作の記録を保存できませんでした。") + kCrLf + failureText(log->failure());
    return nullptr;
}

const QString kHiddenList = QStringLiteral(".hidden");

// A fresh name beside path under which a file about to be replaced waits.
QString backupNameFor(const QString& path)
{
    const QString folder = parentOf(path);
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    for (int n = 0;; ++n) {
        const QString candidate = childPath(folder, QStringLiteral(".zv-replaced-%1-").arg(n) + name);
        if (!pathExists(candidate))
            return candidate;
    }
}

// The path with its folder's links resolved (as it is where the folder is missing).
QString withRealParent(const QString& path)
{
    const QString real = QFileInfo(parentOf(path)).canonicalFilePath();
    return real.isEmpty() ? path : childPath(real, path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
}

// One merged file: where it came from, where it went, and the replaced file's backup with
// the size the replaced file had when the merge was planned.
struct Step
{
    QString source;
    QString target;
    QString backup;
    qint64 backupSize = -1;
};

// The plan of a merge: every folder and file of the source, relative to it.
FsResult planMerge(const QString& source, QStringList& folders, QStringList& files)
{
    WalkCallbacks walk;
    walk.visit = [&](const WalkFolder& f) {
        const QString rel = f.path.mid(source.size() + 1);
        if (f.depth > 0)
            folders.append(rel);
        for (const DirEntry& e : f.entries) {
            const bool folder = (e.attributes & Attr::Directory) && !e.isSymlink;
            if (!folder && e.name != kHiddenList)
                files.append(rel.isEmpty() ? e.name : rel + QLatin1Char('/') + e.name);
        }
        return WalkStep::Continue;
    };
    walk.onError = [](const QString&, const FsResult&) { return false; };
    return walkTree(source, Attr::Hidden | Attr::System | Attr::Directory, walk);
}

// Why a merge cannot start (a file where a folder must be made, or a folder where a file
// goes); empty when it can, with the number of files it would replace.
QString mergeClash(const QString& target, const QStringList& folders, const QStringList& files, int& replaced)
{
    for (const QString& rel : std::as_const(folders)) {
        const QString dst = childPath(target, rel);
        if (pathExists(dst) && !isRealFolder(dst))
            return dst + QStringLiteral(" : 同じ名前のファイルがあるため、フォルダを作れません。");
    }
    replaced = 0;
    for (const QString& rel : std::as_const(files)) {
        const QString dst = childPath(target, rel);
        if (isRealFolder(dst))
            return dst + QStringLiteral(" : 同じ名前のフォルダがあるため、置き換えられません。");
        if (pathExists(dst))
            ++replaced;
    }
    return QString();
}

// A failed merge taken back: the steps done undone in reverse, the folders it made removed.
FolderTransferShell::Result takeBackMerge(const std::vector<Step>& steps, const QStringList& created, bool move,
                                          const QString& why)
{
    using Outcome = FolderTransferShell::Outcome;
    QStringList left;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        const FsResult back = move ? moveEntry(it->target, it->source) : deleteTree(it->target);
        if (!back) {
            left.append(it->target);
            continue;
        }
        if (!it->backup.isEmpty() && !renameNoReplace(it->backup, it->target))
            left.append(it->backup);
    }
    for (auto it = created.crbegin(); it != created.crend(); ++it)
        removeEmptyFolder(*it);
    if (left.isEmpty())
        return {Outcome::NothingDone, why};
    return {Outcome::Partial, why + kCrLf + QStringLiteral("元に戻せなかったファイル : ") + left.join(kCrLf)};
}

// A complete merge: the replaced files go for good, and a moved source leaves no empty folders
// (emptySource).
void finishMerge(const std::vector<Step>& steps, const QString& source, const QStringList& folders, bool emptySource)
{
    for (const Step& s : steps)
        if (!s.backup.isEmpty())
            deleteTree(s.backup);
    if (emptySource) {
        for (auto it = folders.crbegin(); it != folders.crend(); ++it)
            removeEmptyFolder(childPath(source, *it));
        removeEmptyFolder(source);
    }
}

} // namespace

QString FolderTransferShell::trashQuestion(const QString& folder)
{
    return QStringLiteral("フォルダ '") + folder +
           QStringLiteral("' とその内容をすべてデスクトップのゴミ箱に移動しますか？");
}

QString FolderTransferShell::deleteForGoodQuestion(const QString& folder, const QString& reason)
{
    return QStringLiteral("フォルダ '") + folder + QStringLiteral("' はデスクトップのゴミ箱に移動できません。") +
           kCrLf + reason + kCrLf + kCrLf + QStringLiteral("完全に削除しますか？ 元に戻すことはできません。");
}

QString FolderTransferShell::replaceQuestion(int replaced, bool move)
{
    return QStringLiteral("移動/コピー先のフォルダには、同じ名前のファイルが %1 個あります。").arg(replaced) + kCrLf +
           kCrLf +
           (move ? QStringLiteral("移動するファイルで置き換えますか？")
                 : QStringLiteral("コピーするファイルで置き換えますか？")) +
           kCrLf + kCrLf + QStringLiteral("(いいえ : 同じ名前のファイルは置き換えずに残します)");
}

FolderTransferShell::Result FolderTransferShell::deleteFolder(const QString& folder)
{
    const QString title = QStringLiteral("フォルダの削除");
    if (msgBox(trashQuestion(folder), MsgButtons::YesNo, title, MsgIcon::Question, 1) != MsgResult::Yes)
        return {Outcome::NothingDone, QString()};
    const FsResult trashed = moveToTrash(folder);
    if (trashed)
        return {Outcome::Done, QString()};
    if (!pathExists(folder))
        return {Outcome::Done, QString()};
    if (msgBox(deleteForGoodQuestion(folder, failureText(trashed)), MsgButtons::YesNo, title, MsgIcon::Exclamation,
               2) != MsgResult::Yes)
        return {Outcome::NothingDone, QString()};
    const FsResult removed = deleteTree(folder);
    if (removed)
        return {Outcome::Done, QString()};
    // deleteTree stops at the first entry it cannot remove; what is gone stays gone.
    return {Outcome::Partial, failureText(removed)};
}

FolderTransferShell::Result FolderTransferShell::moveFolder(const QString& source, const QString& newFolder, bool merge)
{
    if (merge)
        return this->merge(source, newFolder, true);
    // Under a journal the tree goes file by file into a folder made for it: a kill is then
    // completed at the next start and leaves no copy of the tree behind.
    if (!m_journalFolder.isEmpty())
        return this->merge(source, newFolder, true, true);
    const FsResult r = moveEntry(source, newFolder);
    if (r)
        return {Outcome::Done, QString()};
    // A verified copy whose source could not be removed completely: both sides stand.
    if (r.error == FsError::SourceLeft)
        return {Outcome::Partial, failureText(r)};
    return {Outcome::NothingDone, failureText(r)};
}

FolderTransferShell::Result FolderTransferShell::copyFolder(const QString& source, const QString& newFolder, bool merge)
{
    if (merge)
        return this->merge(source, newFolder, false);
    // The tree goes into a temporary folder beside the new one and takes its name when it is
    // complete; under a journal the folder is recorded first, so that the next start removes
    // a killed copy's folder, and only it. A failed copy removes what it made.
    const bool journaled = !m_journalFolder.isEmpty() && m_journal.kind == OperationJournal::Kind::FolderCopy;
    OperationJournal journal = m_journal;
    QString notRecorded;
    auto record = [&](const QString& temp, const FolderIdentity& made) {
        journal.madeFolder = {temp, made};
        journal.phase = made.present() ? 1 : 0;
        if (writeJournal(m_journalFolder, journal))
            return FsResult::success();
        notRecorded = QStringLiteral("操作の記録を保存できませんでした。") + kCrLf + lastWriteFailure();
        return FsResult::failure(FsError::Io, notRecorded);
    };
    TemporaryFolderRecord recorder;
    if (journaled) {
        recorder.planned = [&](const QString& temp) { return record(temp, FolderIdentity()); };
        recorder.made = record;
    }
    // The journal names the folders by their real paths: its recovery follows no link.
    const QString target = withRealParent(newFolder);
    journal.sourceFolder = source;
    journal.targetFolder = target;
    // Every entry the copy makes in the folder is logged before it is made: the folder's
    // identity proves the folder, not what later appears in it.
    std::unique_ptr<JournalWriteLog> log;
    QString logFailure;
    if (journaled && !(log = openWriteLog(m_journalFolder, logFailure)))
        return {Outcome::NothingDone, logFailure};
    FsResult r;
    WindowWork work;
    runBesideWindow(work, [&] {
        const RecordCreations logged(log.get());
        r = copyTreeThroughTemporary(source, target, recorder);
    });
    if (journaled && !pathExists(journal.madeFolder.path))
        removeJournal(m_journalFolder);
    if (r)
        return {Outcome::Done, QString()};
    return {Outcome::NothingDone, notRecorded.isEmpty() ? failureText(r) : notRecorded};
}

void FolderTransferShell::setMergeJournal(const QString& dataFolder, const OperationJournal& journal)
{
    m_journalFolder = dataFolder;
    m_journal = journal;
}

FsResult FolderTransferShell::transferFile(const QString& source, const QString& target, bool move)
{
    return move ? moveEntry(source, target) : copyTree(source, target);
}

FolderTransferShell::Result FolderTransferShell::merge(const QString& source, const QString& target, bool move,
                                                       bool makeTarget)
{
    QStringList folders;
    QStringList files;
    const FsResult walked = planMerge(source, folders, files);
    if (!walked)
        return {Outcome::NothingDone, failureText(walked)};
    // Every destination path is checked before anything moves.
    int replaced = 0;
    if (const QString clash = mergeClash(target, folders, files, replaced); !clash.isEmpty())
        return {Outcome::NothingDone, clash};
    bool replace = true;
    if (replaced > 0) {
        const MsgResult answer =
            msgBox(replaceQuestion(replaced, move), MsgButtons::YesNoCancel,
                   move ? QStringLiteral("フォルダ移動") : QStringLiteral("フォルダコピー"), MsgIcon::Question, 3);
        if (answer == MsgResult::Cancel)
            return {Outcome::NothingDone, QString()};
        replace = answer == MsgResult::Yes;
    }

    // Every step with the backup name of the file it replaces, known before anything moves.
    std::vector<Step> plan;
    for (const QString& rel : std::as_const(files)) {
        Step step{childPath(source, rel), childPath(target, rel), QString()};
        if (pathExists(step.target)) {
            if (!replace)
                continue;
            step.backup = backupNameFor(step.target);
            step.backupSize = entrySize(step.target);
        }
        plan.push_back(step);
    }
    const bool journaled = move && !m_journalFolder.isEmpty();
    // What the moves make on the way (a copy across file systems under a temporary name, in
    // whatever sub-folder) is logged before it is made, so that a kill leaves nothing unnamed.
    std::unique_ptr<JournalWriteLog> log;
    QString logFailure;
    if (journaled && !(log = openWriteLog(m_journalFolder, logFailure)))
        return {Outcome::NothingDone, logFailure};
    const RecordCreations logged(log.get());
    OperationJournal journal = m_journal;
    if (journaled) {
        journal.files.clear();
        for (const Step& s : plan)
            journal.files.append(JournalFile{s.source, s.target, -1, false, s.backup, s.backupSize});
        if (!writeJournal(m_journalFolder, journal))
            return {Outcome::NothingDone,
                    QStringLiteral("操作の記録を保存できませんでした。") + kCrLf + lastWriteFailure()};
    }

    QStringList created;
    std::vector<Step> steps;
    if (makeTarget) {
        const FsResult made = makeFolder(target);
        if (!made) {
            if (journaled)
                removeJournal(m_journalFolder);
            return {Outcome::NothingDone, failureText(made)};
        }
        created.append(target);
        if (fileAttributes(source) & Attr::Hidden)
            setFileAttributes(target, Attr::Hidden);
    }
    auto takeBack = [&](const QString& why) {
        Result r = takeBackMerge(steps, created, move, why);
        if (journaled && r.outcome == Outcome::NothingDone)
            removeJournal(m_journalFolder);
        return r;
    };

    for (const QString& rel : std::as_const(folders)) {
        const QString dst = childPath(target, rel);
        if (pathExists(dst))
            continue;
        const FsResult made = makeFolder(dst);
        if (!made)
            return takeBack(failureText(made));
        created.append(dst);
        const QString src = childPath(source, rel);
        if (fileAttributes(src) & Attr::Hidden)
            setFileAttributes(dst, Attr::Hidden);
    }
    // Each step runs beside the window, which paints meanwhile; the steps run one after
    // another in the journal's order (the program's end waits for them). Before each, the
    // folders are looked at: a drive that went stops the move, which then takes nothing back
    // (that would reach the folder the drive left standing) and waits for it.
    OperationDriveCheck drives(journaled ? m_journalFolder : QString());
    WindowWork work;
    for (const Step& step : plan) {
        if (!drives.here())
            break;
        if (!step.backup.isEmpty()) {
            const FsResult aside = renameNoReplace(step.target, step.backup);
            if (!aside && !drives.here())
                break;
            if (!aside)
                return takeBack(failureText(aside));
            // The journal lets the next start delete the backup only at the size it names.
            if (entrySize(step.backup) != step.backupSize) {
                renameNoReplace(step.backup, step.target);
                return takeBack(step.target + QStringLiteral(" : 移動の途中でファイルが変更されました。"));
            }
        }
        FsResult done;
        runBesideWindow(work, [&] {
            const RecordCreations loggedHere(log.get());
            done = transferFile(step.source, step.target, move);
        });
        if (!done && !drives.here())
            break; // it failed because its drive went: a stop, not a failure
        if (!done) {
            if (!step.backup.isEmpty())
                renameNoReplace(step.backup, step.target);
            return takeBack(failureText(done));
        }
        steps.push_back(step);
    }
    if (drives.stopped()) {
        drives.waitForDrive(QStringLiteral("フォルダの移動"), QStringLiteral("フォルダ移動"));
        return {Outcome::Waiting, QString()};
    }

    // The journal says that every file arrived before the emptied source goes: a kill while the
    // information follows leaves a start that knows the missing folder for the move's own removal.
    // Where it cannot say so, the emptied folders stay.
    finishMerge(steps, source, folders, move && (!journaled || recordFilesDone(m_journalFolder, journal)));
    return {Outcome::Done, QString()};
}

} // namespace zv
