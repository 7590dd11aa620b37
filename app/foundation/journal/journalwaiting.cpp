// An operation that waits for its drive waits under a name of its own beside the journal, so
// that the journal's one place is free for the operations on other albums meanwhile.
//
// The journal and its write log move with two renames, the log first when it goes aside and
// last when it comes back: a kill between them leaves the pending journal without its log and
// the log under the waiting name without a journal of that name, which the next start joins
// again. A write log is never left without its journal, which would remove it.

#include "app/foundation/journal/journalrecovery.h"
#include "app/foundation/journal/journalwrites.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace zv::journal {

namespace {

const QString kWaiting = QStringLiteral(".waiting-");

// The suffix of a waiting journal's file (".waiting-<n>").
QString suffixOf(const QString& dataFolder, const QString& waiting)
{
    const QString base = journalPath(dataFolder);
    return waiting.startsWith(base + kWaiting) ? waiting.mid(base.size()) : QString();
}

// The program numbers the waiting journals from 1 up: a journal waiting again keeps its number,
// a new one takes the lowest free. A name past kMaxWaiting is none it gave.
constexpr int kMaxWaiting = 99999;

// The number of the waiting journal last brought back (0: none), which it waits under again.
int g_lastUnparked = 0;

int numberOf(const QString& suffix)
{
    bool ok = false;
    const int n = suffix.mid(kWaiting.size()).toInt(&ok);
    return ok && n > 0 && n <= kMaxWaiting ? n : 0;
}

// The waiting names in use (of journals and of logs), by their numbers.
QList<int> waitingNumbers(const QString& dataFolder, const QString& file)
{
    QList<int> numbers;
    const QStringList names =
        QDir(dataFolder).entryList({file + kWaiting + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        if (const int n = numberOf(name.mid(file.size())); n > 0)
            numbers.append(n);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

} // namespace

bool parkPendingJournal(const QString& dataFolder, QString& waiting)
{
    const QString journal = journalPath(dataFolder), log = writeLogPath(dataFolder);
    const QList<int> used = waitingNumbers(dataFolder, QFileInfo(journal).fileName()) +
                            waitingNumbers(dataFolder, QFileInfo(log).fileName());
    // The number it waited under before, where it was brought back from one; else the lowest free.
    int n = std::exchange(g_lastUnparked, 0);
    if (n <= 0 || used.contains(n))
        for (n = 1; used.contains(n);)
            ++n;
    if (n > kMaxWaiting)
        return false;
    const QString suffix = kWaiting + QString::number(n);
    if (pathExists(log) && !renameNoReplace(log, log + suffix).ok())
        return false;
    if (!renameNoReplace(journal, journal + suffix).ok()) {
        if (pathExists(log + suffix))
            renameNoReplace(log + suffix, log);
        return false;
    }
    waiting = journal + suffix;
    return true;
}

bool unparkJournal(const QString& dataFolder, const QString& waiting)
{
    const QString suffix = suffixOf(dataFolder, waiting);
    const QString journal = journalPath(dataFolder), log = writeLogPath(dataFolder);
    if (suffix.isEmpty() || pathExists(journal) || pathExists(log) || !renameNoReplace(waiting, journal).ok())
        return false;
    g_lastUnparked = numberOf(suffix);
    if (pathExists(log + suffix))
        renameNoReplace(log + suffix, log);
    return true;
}

void repairWaitingLogs(const QString& dataFolder)
{
    const QString journal = journalPath(dataFolder), log = writeLogPath(dataFolder);
    const QString logName = QFileInfo(log).fileName();
    for (const int n : waitingNumbers(dataFolder, logName)) {
        const QString suffix = kWaiting + QString::number(n);
        if (pathExists(journal + suffix))
            continue;
        // Its journal went aside, or came back, without it.
        if (pathExists(journal) && !pathExists(log))
            renameNoReplace(log + suffix, log);
    }
}

QStringList changedFolders(const OperationJournal& j)
{
    QStringList named;
    for (const QString& each : {j.targetFolder, j.targetInfoFolder})
        named << each;
    // A copy never changes its source.
    if (!j.copies())
        named << j.sourceFolder << j.sourceInfoFolder;
    if (j.kind == OperationJournal::Kind::FolderCopy && !j.madeFolder.path.isEmpty())
        named << j.madeFolder.path;
    named.removeAll(QString());
    named.removeDuplicates();
    return named;
}

bool journalChangesFolder(const OperationJournal& j, const QString& folder, FolderReach reach)
{
    const QString f = QDir::cleanPath(folder);
    for (const QString& each : changedFolders(j)) {
        const QString n = QDir::cleanPath(each);
        if (f == n || (j.movesFolderTree() && f.startsWith(n + QLatin1Char('/'))) ||
            (reach == FolderReach::Tree && n.startsWith(f + QLatin1Char('/'))))
            return true;
    }
    return false;
}

} // namespace zv::journal

namespace zv {

bool addAlbumRecords(const QString& infoFolder, const QList<orvi::PictureInfo>& records, QString& failure)
{
    journal::clearStepFailure();
    if (journal::addRecords(infoFolder, records, false))
        return true;
    failure = journal::stepFailure();
    return false;
}

QStringList waitingJournals(const QString& dataFolder)
{
    QStringList files;
    if (dataFolder.isEmpty())
        return files;
    const QString journal = journalPath(dataFolder);
    for (const int n : journal::waitingNumbers(dataFolder, QFileInfo(journal).fileName()))
        files.append(journal + QStringLiteral(".waiting-") + QString::number(n));
    return files;
}

} // namespace zv
