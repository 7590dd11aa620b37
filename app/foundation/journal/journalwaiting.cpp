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

namespace zv::journal {

namespace {

const QString kWaiting = QStringLiteral(".waiting-");

// The suffix of a waiting journal's file (".waiting-<n>").
QString suffixOf(const QString& dataFolder, const QString& waiting)
{
    const QString base = journalPath(dataFolder);
    return waiting.startsWith(base + kWaiting) ? waiting.mid(base.size()) : QString();
}

// The program numbers the waiting journals from 1 up, one more than the highest in use: a name
// past kMaxWaiting is none it gave (one it took would leave no number after it, and the journal
// parked there would never be found again).
constexpr int kMaxWaiting = 99999;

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
    const int n = used.isEmpty() ? 1 : *std::max_element(used.cbegin(), used.cend()) + 1;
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

bool journalChangesFolder(const OperationJournal& j, const QString& folder, FolderReach reach)
{
    const QString f = QDir::cleanPath(folder);
    QStringList named{j.targetFolder, j.targetInfoFolder};
    // A copy never changes its source.
    if (!j.copies())
        named << j.sourceFolder << j.sourceInfoFolder;
    if (j.kind == OperationJournal::Kind::FolderCopy && !j.madeFolder.path.isEmpty())
        named << j.madeFolder.path;
    for (const QString& each : std::as_const(named)) {
        if (each.isEmpty())
            continue;
        const QString n = QDir::cleanPath(each);
        if (f == n || (j.movesFolderTree() && f.startsWith(n + QLatin1Char('/'))) ||
            (reach == FolderReach::Tree && n.startsWith(f + QLatin1Char('/'))))
            return true;
    }
    return false;
}

} // namespace zv::journal

namespace zv {

bool splitAlbumMove(const QString& dataFolder, const QString& source, const QString& target)
{
    if (dataFolder.isEmpty() || !isFolder(source) || !isFolder(target))
        return false;
    const QString name = QFileInfo(journalPath(dataFolder)).fileName() + QStringLiteral(".damaged-*");
    for (const QString& aside : QDir(dataFolder).entryList({name}, QDir::Files | QDir::Hidden | QDir::System)) {
        const std::optional<OperationJournal> j = readJournalFile(childPath(dataFolder, aside));
        if (j && j->kind == OperationJournal::Kind::AlbumMove &&
            QDir::cleanPath(j->sourceFolder) == QDir::cleanPath(source) &&
            QDir::cleanPath(j->targetFolder) == QDir::cleanPath(target))
            return true;
    }
    return false;
}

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
