// The disk backup's copy killed between any two of its file steps, as kill -9 would: a
// child process makes the table and starts "コピー開始" into a destination that still
// holds an earlier backup (the user agrees to its deletion) and stops itself at a chosen
// step. Whatever the step, every file of the source keeps its bytes; the destination
// holds only whole copies of source files, what it held before, or the program's own
// temporaries; and a new copy into it completes.
#include "app/backup/frmDiskBackupMaker.h"
#include "app/foundation/madefiles/maderecord.h"
#include "app/foundation/madefiles/maderecordfile.h"
#include "app/foundation/settingsstore.h"
#include "platform/fs/safewrite.h"
#include "platform/grid/flexgrid.h"
#include "tests/app/backup/backupfixture.h"
#include "tests/support/handover.h"
#include "tests/support/inplacewrite.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zv;
using namespace zv::test;

namespace {

long g_steps = 0;
long g_stopAt = -1;

void onStep()
{
    if (++g_steps == g_stopAt)
        ::raise(SIGKILL);
}

struct Folders
{
    QString base, source, destination, stock;
};

// Makes the table of the source and copies it into the destination, saying OK to the
// deletion of its old content (and to as many questions more). True when every disk came out
// complete.
bool backUp(const Folders& f, int moreOks = 0)
{
    SettingsStore store;
    DiskBackupInput input;
    input.store = &store;
    input.StockRootFolder = f.stock;
    input.types = backupPictureTypes();
    // Never shown: a forked child must not paint (the painter's helper threads stayed
    // behind in the parent).
    frmDiskBackupMaker dialog(input);
    makeBackupTable(dialog, f.source, "1", "998");
    dialog.findChild<QLineEdit*>("Text1_1")->setText(f.destination);
    for (int i = 0; i <= moreOks; ++i)
        prompt().queueAnswer(MsgResult::OK);
    dialog.findChild<QPushButton*>("Command1_1")->click();
    const bool complete = dialog.table().allDone();
    prompt().queueAnswer(MsgResult::OK);
    dialog.findChild<QPushButton*>("Command1_4")->click();
    return complete;
}

struct ChildEnd
{
    bool killed = false;
    long steps = 0;
};

ChildEnd runChild(const Folders& f, long stopAt)
{
    const QString report = f.base + "/report";
    QFile::remove(report);
    const pid_t pid = ::fork();
    if (pid == 0) {
        g_steps = 0;
        g_stopAt = stopAt;
        setFileStepHookForTests(&onStep);
        const bool complete = backUp(f);
        setFileStepHookForTests(nullptr);
        handOver(report, QByteArray::number(qlonglong(complete ? g_steps : -1)));
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ChildEnd end;
    end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    end.steps = end.killed ? 0 : readFile(report).toLong();
    return end;
}

bool isLeftoverPath(const QString& relative)
{
    for (const QString& part : relative.split(QLatin1Char('/'))) {
        if (isLeftoverName(part))
            return true;
    }
    return false;
}

} // namespace

TEST(BackupKill, AKilledCopyNeverTouchesTheSourceAndLeavesOnlyWholeFilesBehind)
{
    Folders f;
    f.base = tempDir();
    f.source = makeSixFolderSource(f.base);
    // An album with its information, thumbnails and a corrected picture: folder copies too.
    const QString album = makeAlbumFolder(f.source + "/g", {"g1.jpg", "g2.jpg"}, 60000);
    writeFile(album + "/rFolder/g1jpgr.jpg", jpegOfLength(7000));
    f.stock = f.base + "/stock";
    writeStockTable(f.stock, {});
    f.destination = f.base + "/D";
    const QString earlier = f.base + "/earlier";
    // An earlier backup's disk folders, which the copy replaces.
    writeFile(earlier + "/BK998/x/old.jpg", jpegOfLength(3000, 0x112233));
    writeFile(earlier + "/BK005/y/TextPicInfo3.txt", "old");

    const auto source = treeContents(f.source);
    const auto old = treeContents(earlier);
    const auto restoreDestination = [&] {
        QDir(f.destination).removeRecursively();
        for (auto it = old.begin(); it != old.end(); ++it)
            writeFile(f.destination + "/" + it.key(), it.value());
    };

    const MadeScope destination{f.destination, f.destination + "/.zvmade", {}, true};
    // The record names each file with its time and place on the disk, which a new copy changes.
    const auto withoutRecord = [](QMap<QString, QByteArray> contents) {
        contents.remove(QStringLiteral(".zvmade"));
        return contents;
    };

    restoreDestination();
    const ChildEnd whole = runChild(f, -1);
    ASSERT_FALSE(whole.killed);
    ASSERT_GT(whole.steps, 20) << "the copy goes through the file steps";
    const auto finished = treeContents(f.destination);

    for (long stopAt = 1; stopAt <= whole.steps; ++stopAt) {
        SCOPED_TRACE(stopAt);
        restoreDestination();
        ASSERT_TRUE(runChild(f, stopAt).killed);
        EXPECT_EQ(treeContents(f.source), source);
        const auto left = treeContents(f.destination);
        for (auto it = left.begin(); it != left.end(); ++it) {
            if (isLeftoverPath(it.key()))
                continue;
            if (old.contains(it.key())) {
                EXPECT_EQ(it.value(), old.value(it.key())) << it.key().toStdString();
                continue;
            }
            // BKnnn/album/... holds the bytes of S/album/... ; the copy's record of what it
            // wrote proves it all the copy's own (below).
            ASSERT_TRUE(finished.contains(it.key())) << it.key().toStdString();
            if (it.key() == QStringLiteral(".zvmade"))
                continue;
            EXPECT_EQ(it.value(), finished.value(it.key())) << it.key().toStdString();
            const QString inSource = it.key().section(QLatin1Char('/'), 1);
            EXPECT_EQ(it.value(), source.value(inSource)) << it.key().toStdString();
        }
        // What the killed copy wrote is recorded as it came: the next copy asks only its own
        // question, never the one for files of no record. The copies run side by side, so a
        // kill may land while another file is taking its name, before its change time was
        // recorded: such a file is named as interrupted, and OK moves it to the trash.
        const MadeCheck check = CheckMadeFiles(destination);
        const bool onlyInterrupted =
            check.state == MadeCheck::Foreign &&
            std::all_of(check.refused.begin(), check.refused.end(), [&](const MadeCheck::Refusal& r) {
                const QString relative = QDir(f.destination).relativeFilePath(r.path);
                return r.why == madefile::interruptedReason() && left.value(relative) == finished.value(relative);
            });
        EXPECT_TRUE(check.state == MadeCheck::Made || check.state == MadeCheck::DeleteWithoutAsking || onlyInterrupted)
            << check.state << " " << check.foreign.toStdString() << check.why.toStdString();
        // The next copy into the half-made destination completes.
        prompt().clear();
        ASSERT_TRUE(backUp(f, onlyInterrupted ? 1 : 0)) << prompt().shownTexts().join('|').toStdString();
        EXPECT_EQ(withoutRecord(treeContents(f.destination)), withoutRecord(finished));
        EXPECT_EQ(CheckMadeFiles(destination).state, MadeCheck::Made);
    }
}

namespace {

// The files the record names as finished (with their change time), in the order written.
QStringList finishedInRecord(const QString& record)
{
    QStringList paths;
    for (const QByteArray& line : readFile(record).split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 6 && fields[0] == "F")
            paths << QString::fromUtf8(QByteArray::fromPercentEncoding(fields.last()));
    }
    return paths;
}

} // namespace

// A killed copy's record names a file it finished twice: as it was about to take its name
// (size, time and inode, not yet the change time its rename gives it) and as it stood. The first
// line alone once proved whatever of that size and time stood there, so that a user's file
// written in place at that name with its time put back went with the next copy. The finished
// line is the later word on its path: such a file is refused, named, whatever step the copy was
// killed at.
TEST(BackupKill, AUsersFileWrittenOverAKilledCopysFileKeepingItsLengthAndTimeIsRefused)
{
    Folders f;
    f.base = tempDir();
    f.source = makeSixFolderSource(f.base);
    f.stock = f.base + "/stock";
    writeStockTable(f.stock, {});
    f.destination = f.base + "/D";
    const MadeScope destination{f.destination, f.destination + "/.zvmade", {}, true};

    QDir().mkpath(f.destination);
    const ChildEnd whole = runChild(f, -1);
    ASSERT_FALSE(whole.killed);
    int tried = 0;
    for (long stopAt = 1; stopAt <= whole.steps; ++stopAt) {
        SCOPED_TRACE(stopAt);
        QDir(f.destination).removeRecursively();
        QDir().mkpath(f.destination);
        ASSERT_TRUE(runChild(f, stopAt).killed);
        const QStringList finished = finishedInRecord(destination.recordPath);
        if (finished.isEmpty())
            continue;
        const QString users = f.destination + "/" + finished.last();
        if (!QFileInfo(users).isFile())
            continue;
        ASSERT_TRUE(overwriteKeepingLengthAndTime(users));
        const QByteArray bytes = readFile(users);
        ++tried;
        const MadeCheck check = CheckMadeFiles(destination);
        ASSERT_EQ(check.state, MadeCheck::Foreign) << users.toStdString();
        EXPECT_TRUE(std::any_of(check.refused.begin(), check.refused.end(), [&](const MadeCheck::Refusal& r) {
            return r.path == users;
        })) << check.foreign.toStdString();
        // Declined, the next copy changes nothing.
        prompt().clear();
        prompt().queueAnswer(MsgResult::Cancel);
        EXPECT_FALSE(backUp(f));
        EXPECT_EQ(readFile(users), bytes);
    }
    EXPECT_GT(tried, 0) << "some killed copy had finished a file";
}
