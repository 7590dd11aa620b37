// The write log of a journaled operation and what the recovery does with it: it removes each
// entry the log names inside the folder it acts on while that entry is still the one recorded,
// and nothing else, however the log came to name it.

#include "app/foundation/journal/journalwrites.h"
#include "app/foundation/journal/operationjournal.h"
#include "platform/fs/fileops.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace zv::test {
namespace {

struct Stat
{
    quint64 device = 0;
    quint64 inode = 0;
};

Stat statOf(const QString& path)
{
    struct stat st = {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

// Every entry below root (relative, folders with a slash), sorted.
QStringList entriesBelow(const QString& root)
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.append(path.mid(root.size() + 1) + (it.fileInfo().isDir() && !it.fileInfo().isSymLink() ? "/" : ""));
    }
    out.sort();
    return out;
}

class WriteLog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data = tempDir() + QStringLiteral("/data");
        made = tempDir() + QStringLiteral("/copies/.zvtmp-0123456789ab");
        ASSERT_TRUE(QDir().mkpath(data));
        ASSERT_TRUE(QDir().mkpath(made));
    }

    // A file made as the copies make one: named, created, recorded, then written.
    void makeRecorded(JournalWriteLog& log, const QString& path, const QByteArray& bytes)
    {
        ASSERT_TRUE(log.planned(path));
        ASSERT_TRUE(writeFile(path, {}));
        const Stat s = statOf(path);
        ASSERT_TRUE(log.made(path, 'f', s.device, s.inode));
        ASSERT_TRUE(writeFile(path, bytes));
    }

    QString data;
    QString made;
};

TEST_F(WriteLog, TheRecoveryRemovesOnlyWhatTheLogNamesAndIsStillTheSame)
{
    const QString outside = tempDir() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(writeFile(outside + QStringLiteral("/mine.txt"), "mine"));
    ASSERT_TRUE(writeFile(outside + QStringLiteral("/deep/notes.txt"), "notes"));
    {
        JournalWriteLog log(data, true);
        ASSERT_TRUE(log.isOpen());
        // The copy's own: a folder with a file, a file, a link, and a file killed right after
        // it was made (named, empty, its identity not yet recorded).
        ASSERT_TRUE(log.planned(made + QStringLiteral("/day2")));
        ASSERT_TRUE(QDir().mkdir(made + QStringLiteral("/day2")));
        const Stat day2 = statOf(made + QStringLiteral("/day2"));
        ASSERT_TRUE(log.made(made + QStringLiteral("/day2"), 'd', day2.device, day2.inode));
        makeRecorded(log, made + QStringLiteral("/day2/D001.jpg"), "picture");
        makeRecorded(log, made + QStringLiteral("/T001.jpg"), "picture");
        ASSERT_TRUE(log.planned(made + QStringLiteral("/cover.lnk")));
        ASSERT_TRUE(QFile::link(QStringLiteral("T001.jpg"), made + QStringLiteral("/cover.lnk")));
        const Stat link = statOf(made + QStringLiteral("/cover.lnk"));
        ASSERT_TRUE(log.made(made + QStringLiteral("/cover.lnk"), 'l', link.device, link.inode));
        ASSERT_TRUE(log.planned(made + QStringLiteral("/T002.jpg")));
        ASSERT_TRUE(writeFile(made + QStringLiteral("/T002.jpg"), {}));

        // What is not, or no longer, the copy's own.
        // Named before it was made, and holding bytes: it is not known to be the copy's.
        ASSERT_TRUE(log.planned(made + QStringLiteral("/T003.jpg")));
        ASSERT_TRUE(writeFile(made + QStringLiteral("/T003.jpg"), "someone's"));
        // Recorded, then replaced by another file under its name.
        makeRecorded(log, made + QStringLiteral("/T004.jpg"), "picture");
        ASSERT_TRUE(writeFile(made + QStringLiteral("/replacing"), "another"));
        ASSERT_TRUE(renameNoReplace(made + QStringLiteral("/T004.jpg"), made + QStringLiteral("/gone")));
        ASSERT_TRUE(renameNoReplace(made + QStringLiteral("/replacing"), made + QStringLiteral("/T004.jpg")));
        ASSERT_TRUE(removeFile(made + QStringLiteral("/gone")));
        // A folder of the copy's that holds a file the log never named.
        ASSERT_TRUE(log.planned(made + QStringLiteral("/links")));
        ASSERT_TRUE(QDir().mkdir(made + QStringLiteral("/links")));
        const Stat links = statOf(made + QStringLiteral("/links"));
        ASSERT_TRUE(log.made(made + QStringLiteral("/links"), 'd', links.device, links.inode));
        ASSERT_TRUE(writeFile(made + QStringLiteral("/links/user.txt"), "user's"));
        // Entries outside the folder, and one reached through a link, each with its identity.
        const Stat mine = statOf(outside + QStringLiteral("/mine.txt"));
        ASSERT_TRUE(log.made(outside + QStringLiteral("/mine.txt"), 'f', mine.device, mine.inode));
        ASSERT_TRUE(QFile::link(outside + QStringLiteral("/deep"), made + QStringLiteral("/way")));
        const Stat notes = statOf(outside + QStringLiteral("/deep/notes.txt"));
        ASSERT_TRUE(log.made(made + QStringLiteral("/way/notes.txt"), 'f', notes.device, notes.inode));
        ASSERT_TRUE(log.made(made + QStringLiteral("/../../elsewhere/mine.txt"), 'f', mine.device, mine.inode));
    }
    // A line a kill cut short names nothing.
    {
        const Stat t3 = statOf(made + QStringLiteral("/T003.jpg"));
        QFile log(writeLogPath(data));
        ASSERT_TRUE(log.open(QIODevice::Append));
        log.write("M f " + QByteArray::number(t3.device) + ' ' + QByteArray::number(t3.inode) + ' ' +
                  QFile::encodeName(made + QStringLiteral("/T003.jpg")).toPercentEncoding());
    }

    const journal::LoggedRemoval removed = journal::removeLoggedEntries(data, made, false);
    EXPECT_TRUE(removed.unreadable.isEmpty());
    EXPECT_TRUE(removed.failed.isEmpty()) << removed.failed.toStdString();
    EXPECT_EQ(removed.removed, 5);
    EXPECT_EQ(entriesBelow(made), (QStringList{"T003.jpg", "T004.jpg", "links/", "links/user.txt", "way"}));
    EXPECT_EQ(readFile(made + QStringLiteral("/T004.jpg")), "another");
    EXPECT_EQ(entriesBelow(outside), (QStringList{"deep/", "deep/notes.txt", "mine.txt"}));

    // The log goes with its journal.
    removeJournal(data);
    EXPECT_FALSE(QFileInfo::exists(writeLogPath(data)));
}

// Where the recovery acts on a tree the operation moved into, it takes only the temporaries the
// log names; a fresh log forgets what an earlier operation logged.
TEST_F(WriteLog, AMoveTakesOnlyTemporariesAndAFreshLogStartsEmpty)
{
    const QString docs = made + QStringLiteral("/docs");
    ASSERT_TRUE(QDir().mkpath(docs));
    {
        JournalWriteLog log(data, true);
        makeRecorded(log, docs + QStringLiteral("/.zvtmp-mv-00112233"), "copy");
        makeRecorded(log, docs + QStringLiteral("/readme.txt"), "read me");
        makeRecorded(log, docs + QStringLiteral("/.zvtmp-later"), "later");
    }
    {
        // The next operation's log, which appends only once it began.
        JournalWriteLog log(data, true);
        ASSERT_TRUE(log.isOpen());
    }
    EXPECT_EQ(journal::removeLoggedEntries(data, made, true).removed, 0);
    {
        JournalWriteLog log(data, true);
        makeRecorded(log, docs + QStringLiteral("/.zvtmp-0a1b"), "copy");
        makeRecorded(log, docs + QStringLiteral("/notes.txt"), "notes");
    }
    EXPECT_EQ(journal::removeLoggedEntries(data, made, true).removed, 1);
    EXPECT_EQ(entriesBelow(docs), (QStringList{".zvtmp-later", ".zvtmp-mv-00112233", "notes.txt", "readme.txt"}));
}

// Names told together before any of them is made go to the log in one flush and once each; a
// name never made, or made and killed before its identity was recorded, proves only an empty
// entry: whatever holds bytes under it stays. A folder goes after what the copy made in it, even
// where its record came after the names below it.
TEST_F(WriteLog, NamesPlannedTogetherProveOnlyWhatWasMadeUnderThem)
{
    const QStringList plan{made + QStringLiteral("/day2"),          made + QStringLiteral("/day2/D001.jpg"),
                           made + QStringLiteral("/day2/D002.jpg"), made + QStringLiteral("/T001.jpg"),
                           made + QStringLiteral("/T002.jpg"),      made + QStringLiteral("/T003.jpg")};
    {
        JournalWriteLog log(data, true);
        ASSERT_TRUE(log.plannedAhead(plan));
        // Made as the copy makes them: each told again as it is made, which logs nothing more.
        ASSERT_TRUE(log.planned(plan[0]));
        ASSERT_TRUE(QDir().mkdir(plan[0]));
        const Stat day2 = statOf(plan[0]);
        ASSERT_TRUE(log.made(plan[0], 'd', day2.device, day2.inode));
        makeRecorded(log, plan[1], "picture");
        // Killed right after it was made, before its identity was recorded.
        ASSERT_TRUE(log.planned(plan[2]));
        ASSERT_TRUE(writeFile(plan[2], {}));
    }
    int plannedLines = 0;
    for (const QByteArray& line : readFile(writeLogPath(data)).split('\n'))
        plannedLines += line.startsWith("P ") ? 1 : 0;
    EXPECT_EQ(plannedLines, plan.size()) << "each name logged once";
    // Never made by the copy: a user's file with bytes under a planned name, and nothing at all.
    ASSERT_TRUE(writeFile(plan[4], "someone's"));

    const journal::LoggedRemoval removed = journal::removeLoggedEntries(data, made, false);
    EXPECT_TRUE(removed.unreadable.isEmpty());
    EXPECT_TRUE(removed.failed.isEmpty()) << removed.failed.toStdString();
    EXPECT_EQ(removed.removed, 3);
    EXPECT_EQ(entriesBelow(made), QStringList{"T002.jpg"});
    EXPECT_EQ(readFile(plan[4]), "someone's");
}

// Anything but a regular file at the log's name (a named pipe, a link, a folder) is neither
// opened for writing nor read: nothing waits on it, and the reason names it.
TEST_F(WriteLog, ALogThatIsNoRegularFileIsRefusedWithoutWaiting)
{
    const QString log = writeLogPath(data);
    const QString text = QStringLiteral("通常のファイルではない");
    for (const char* kind : {"pipe", "link", "folder"}) {
        SCOPED_TRACE(kind);
        QFile::remove(log);
        QDir().rmdir(log);
        if (QByteArray(kind) == "pipe") {
            ASSERT_EQ(::mkfifo(QFile::encodeName(log).constData(), 0600), 0);
        } else if (QByteArray(kind) == "link") {
            ASSERT_TRUE(writeFile(data + QStringLiteral("/elsewhere.txt"), "P x\n"));
            ASSERT_TRUE(QFile::link(data + QStringLiteral("/elsewhere.txt"), log));
        } else {
            ASSERT_TRUE(QDir().mkdir(log));
        }
        for (const bool fresh : {true, false}) {
            const JournalWriteLog writing(data, fresh);
            EXPECT_FALSE(writing.isOpen());
            EXPECT_TRUE(writing.failure().text.startsWith(log)) << writing.failure().text.toStdString();
            EXPECT_TRUE(writing.failure().text.contains(text)) << writing.failure().text.toStdString();
        }
        const journal::LoggedRemoval removed = journal::removeLoggedEntries(data, made, false);
        EXPECT_TRUE(removed.unreadable.startsWith(log)) << removed.unreadable.toStdString();
        EXPECT_TRUE(removed.unreadable.contains(text)) << removed.unreadable.toStdString();
        EXPECT_EQ(removed.removed, 0);
        // What is not the program's log stays where it is.
        removeWriteLog(data);
        struct stat st = {};
        EXPECT_EQ(::lstat(QFile::encodeName(log).constData(), &st), 0);
    }
    EXPECT_EQ(readFile(data + QStringLiteral("/elsewhere.txt")), "P x\n");
}

// How a log written on one mount of a drive is read after the drive was mounted again under
// another device number (a card in another reader, a loop image attached again).
enum class Remount { Named, OlderLog, OtherName };

// Rewrites the identities the log recorded: another device number for each, and either the
// same file-system name, none (as a log of an older version wrote them), or another one.
void remountLog(const QString& data, Remount how)
{
    QByteArray rewritten;
    for (const QByteArray& line : readFile(writeLogPath(data)).split('\n')) {
        QList<QByteArray> words = line.split(' ');
        if (words.size() == 7 && words[0] == "M") {
            EXPECT_NE(words[5], "-") << "the log names the file system";
            words[2] = QByteArray::number(words[2].toULongLong() ^ 0x7f00);
            if (how == Remount::OlderLog)
                words.remove(4, 2);
            else if (how == Remount::OtherName)
                words[5] = QByteArray("uuid:another card").toPercentEncoding();
        }
        if (!line.isEmpty())
            rewritten += words.join(' ') + '\n';
    }
    ASSERT_TRUE(writeFile(writeLogPath(data), rewritten));
}

// The entries the log recorded are the copy's on their file system however it was mounted
// since: the recovery removes them, and a folder that holds a user's file stays with it. A log
// of an older version, which named the file system by its device number alone, proves nothing
// once that number changed, nor does one that names another file system: nothing goes.
TEST_F(WriteLog, EntriesRecordedBeforeTheDriveWasMountedAgainAreStillTheCopys)
{
    const struct
    {
        const char* what;
        Remount how;
        bool usersFile;
        QStringList left;
        int removed;
    } cases[] = {
        {"named, mounted again", Remount::Named, false, {}, 3},
        {"named, a user's file in a folder", Remount::Named, true, {"day2/", "day2/user.txt"}, 2},
        {"an older log", Remount::OlderLog, false, {"T001.jpg", "day2/", "day2/D001.jpg"}, 0},
        {"another file system's name", Remount::OtherName, false, {"T001.jpg", "day2/", "day2/D001.jpg"}, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = made + QStringLiteral("/case%1").arg(++n);
        ASSERT_TRUE(QDir().mkpath(folder));
        {
            JournalWriteLog log(data, true);
            ASSERT_TRUE(log.planned(folder + QStringLiteral("/day2")));
            ASSERT_TRUE(QDir().mkdir(folder + QStringLiteral("/day2")));
            const Stat day2 = statOf(folder + QStringLiteral("/day2"));
            ASSERT_TRUE(log.made(folder + QStringLiteral("/day2"), 'd', day2.device, day2.inode));
            makeRecorded(log, folder + QStringLiteral("/day2/D001.jpg"), "picture");
            makeRecorded(log, folder + QStringLiteral("/T001.jpg"), "picture");
        }
        if (c.usersFile) {
            ASSERT_TRUE(writeFile(folder + QStringLiteral("/day2/user.txt"), "user's"));
        }
        remountLog(data, c.how);

        const journal::LoggedRemoval removed = journal::removeLoggedEntries(data, folder, false);
        EXPECT_TRUE(removed.unreadable.isEmpty());
        EXPECT_TRUE(removed.failed.isEmpty()) << removed.failed.toStdString();
        EXPECT_EQ(removed.removed, c.removed);
        EXPECT_EQ(entriesBelow(folder), c.left);
    }
}

} // namespace
} // namespace zv::test
