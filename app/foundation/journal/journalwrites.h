#pragma once
// The write log of a journaled operation: every entry its copies and moves create (a file, a
// folder or a link, under a temporary name or inside a temporary folder) is appended to
// <dataFolder>/OperationJournal.writes by its exact path, flushed to the disk, before it is made,
// and again with its identity once it exists, before anything is written into it: its type,
// its inode and birth time, and its file system by name (which survives a mount under another
// device number) beside the device number it had then. A kill at any instant therefore leaves
// a log that names everything the operation may have made, and the recovery removes exactly
// those entries, each only while it is still the one recorded, on its file system however that
// was mounted since. The log lives beside the journal and goes with it.

#include "platform/fs/creationrecord.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace zv {

// <dataFolder>/OperationJournal.writes
QString writeLogPath(const QString& dataFolder);

// Appends what the file operations of a thread create (install it there with RecordCreations).
class JournalWriteLog : public CreationRecorder
{
public:
    // fresh: a new operation begins, and what an earlier one left in the log is dropped (its
    // journal is gone); else the recovery of the pending operation appends its own entries.
    JournalWriteLog(const QString& dataFolder, bool fresh);
    ~JournalWriteLog() override;
    JournalWriteLog(const JournalWriteLog&) = delete;
    JournalWriteLog& operator=(const JournalWriteLog&) = delete;

    // False when the log could not be opened (anything but a regular file at its name is refused,
    // never waited on): nothing may be created then. failure() says why.
    bool isOpen() const { return m_fd >= 0; }
    FsResult failure() const { return m_failure; }

    FsResult planned(const QString& path) override;
    // All of them in one write and one flush of the log; planned() then keeps nothing more for
    // each of them.
    FsResult plannedAhead(const QStringList& paths) override;
    FsResult made(const QString& path, char type, quint64 device, quint64 inode) override;
    void abandoned(const QString& path) override;

private:
    FsResult append(const QByteArray& line, bool durable);

    QString m_path;
    QHash<quint64, QByteArray> m_fileSystems; // the file systems' names by device number, looked up once
    QSet<QString> m_ahead;                    // named by plannedAhead, not yet made
    int m_fd = -1;
    FsResult m_failure;
};

// The log removed with its journal, or set aside beside it (suffix: the set-aside journal's).
void removeWriteLog(const QString& dataFolder);
void setWriteLogAside(const QString& dataFolder, const QString& suffix);

namespace journal {

// What the recovery did with the entries the log names.
struct LoggedRemoval
{
    int removed = 0;
    // Why the log could not be read whole (too large, unreadable); empty when it was.
    QString unreadable;
    // The first entry the log names that is still there but could not be removed, and why.
    QString failed;
};

// Removes, the deepest and the latest first, each entry the log names below `within` (not `within` itself) that
// is still the one it recorded: the same type, file system (by name; by device number where the
// log has none), inode and, where both have one, birth time; an entry named before it was
// made and never recorded since only while it is an empty file or folder. A folder goes only
// once empty. temporariesOnly: only entries of the program's temporary names (".zvtmp-"). An
// entry reached through a link, or outside `within`, is never touched.
LoggedRemoval removeLoggedEntries(const QString& dataFolder, const QString& within, bool temporariesOnly);

} // namespace journal

} // namespace zv
