// The file steps of a journaled operation brought to their end or taken back.

#include "app/foundation/journal/journalidentity.h"
#include "app/foundation/journal/journalrecovery.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/safewrite.h"

#include <QDir>

#include <cerrno>

namespace zv {

namespace journal {

namespace {
// The recovery runs on the UI thread, one at a time.
QString g_failure;
bool g_transient = false;
} // namespace

void clearStepFailure()
{
    g_failure.clear();
    g_transient = false;
}

bool stepFailureIsTransient()
{
    return g_transient;
}

QString stepFailure()
{
    return g_failure;
}

bool stepFailed(const QString& text)
{
    if (g_failure.isEmpty())
        g_failure = text;
    return false;
}

bool stepDone(const FsResult& r)
{
    if (r.ok())
        return true;
    if (r.error == FsError::NoSpace || r.error == FsError::NotReady || r.code == EROFS || r.code == EIO ||
        r.code == ENODEV || r.code == ENXIO)
        g_transient = true;
    return stepFailed(failureText(r));
}

bool saveFailed(const QString& where, const QString& reason)
{
    return stepFailed(where + QStringLiteral(" : ") +
                      (reason.isEmpty() ? QStringLiteral("情報を保存できませんでした。") : reason));
}

bool moveKeepingMarks(const QString& from, const QString& to)
{
    const int a = fileAttributes(from);
    const bool readOnly = a >= 0 && (a & Attr::ReadOnly) && !(a & Attr::Directory);
    if (readOnly)
        setFileAttributes(from, a & ~Attr::ReadOnly);
    const bool moved = stepDone(moveEntry(from, to));
    if (readOnly)
        setFileAttributes(moved ? to : from, a);
    return moved;
}

namespace {

// A folder step completed from its source into the folder that stands where it goes: that may
// be the complete copy a move across file systems renamed there before it removed the source,
// or a folder the operation never made, whose entries stay as they are. Each entry of the
// source moves in where its name is free, goes where the same file is there already, and
// stays (with the failure kept) where another one is; the source goes once empty.
bool completeFolderInto(const QString& from, const QString& to)
{
    bool ok = true;
    const QStringList names =
        QDir(from).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString source = childPath(from, name), target = childPath(to, name);
        const FileIdentity there = identityOf(target), here = identityOf(source);
        if (there.state == FileIdentity::State::Absent) {
            ok = moveKeepingMarks(source, target) && ok;
        } else if (here.type == 'd' && there.type == 'd') {
            ok = completeFolderInto(source, target) && ok;
        } else if (here.type == 'f' && there.type == 'f' && sameFileContent(source, target)) {
            setFileAttributes(source, 0);
            ok = stepDone(removeFile(source)) && ok;
        } else {
            ok = stepFailed(differentFileThere(JournalFile{source, target})) && ok;
        }
    }
    return ok && stepDone(removeFolder(from));
}

} // namespace

// One file step of a move brought to its end. A file that exists under the target's name is
// complete (copies get their names only after they arrived), so a source still beside
// it is the half of a move whose delete did not happen. A picture never replaces another
// file: where the two differ, both stay.
bool finishMove(const JournalFile& f)
{
    if (!pathExists(f.from))
        return true;
    if (!removeStepTemporary(f))
        return false;
    if (pathExists(f.to)) {
        // A folder of information: completed from the source, whatever folder stands there;
        // a folder and a file of one name both stay.
        if (isRealFolder(f.from) && isRealFolder(f.to))
            return completeFolderInto(f.from, f.to);
        if (isFolder(f.from) || isFolder(f.to))
            return stepFailed(differentFileThere(f));
        if (f.derived) {
            // A stale derived file of the same name, or the complete copy: either way the
            // source's is the one the records belong to.
            setFileAttributes(f.to, 0);
            if (!stepDone(removeFile(f.to)))
                return false;
            return moveKeepingMarks(f.from, f.to);
        }
        if (!sameFileContent(f.from, f.to))
            return stepFailed(differentFileThere(f));
        setFileAttributes(f.from, 0);
        return stepDone(removeFile(f.from));
    }
    if (!pathExists(parentOf(f.to)) && !stepDone(makeFolder(parentOf(f.to))))
        return false;
    return moveKeepingMarks(f.from, f.to);
}

QString differentFileThere(const JournalFile& f)
{
    return f.to + QStringLiteral(" : ") + systemReasonText(EEXIST) + QStringLiteral(" (") + f.from +
           QStringLiteral(" とは内容が異なります)");
}

bool finishCopy(const JournalFile& f)
{
    if (!pathExists(f.from) || pathExists(f.to))
        return true;
    if (!pathExists(parentOf(f.to)) && !stepDone(makeFolder(parentOf(f.to))))
        return false;
    return stepDone(copyFile(f.from, f.to));
}

void removeRecordedTemporaries(const OperationJournal& j)
{
    for (const QString& temp : j.temporaries)
        if (identityOf(temp).type == 'f')
            removeFile(temp);
}

// A step taken back before any record promised the pictures elsewhere.
bool takeBackMove(const JournalFile& f)
{
    if (!pathExists(f.to))
        return true;
    if (pathExists(f.from) || !stepArrived(f))
        return true; // the move never happened: what stands at the target is not ours
    return moveKeepingMarks(f.to, f.from);
}

} // namespace journal

} // namespace zv
