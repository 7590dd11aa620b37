// The disk backup against what a user can do to its destination: a folder of the user's that
// its owner closed (each way), dropped where the copy goes, with and without the record of an
// earlier copy; a read-only album; a copy killed before it wrote its record. The copy runs as
// a user without privileges where permissions matter.
#include "app/backup/frmDiskBackupMaker.h"

#include "app/foundation/madefiles/maderecordfile.h"
#include "app/foundation/settingsstore.h"
#include "platform/fs/safewrite.h"
#include "platform/grid/flexgrid.h"
#include "tests/app/backup/backupfixture.h"
#include "tests/control/spareuser.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zv;
using namespace zv::test;

namespace {

struct Folders
{
    QString base = tempDir();
    QString source, stock, destination;

    Folders()
    {
        source = makeSixFolderSource(base);
        stock = base + "/stock";
        writeStockTable(stock, {});
        destination = base + "/D";
        QDir().mkpath(destination);
    }
};

// Makes the table of the source with one disk of 650 MB and starts the copy into the
// destination; the answers are queued by the caller. Never shown: a forked child must not paint.
void copyOnce(const Folders& f)
{
    SettingsStore store;
    DiskBackupInput input;
    input.store = &store;
    input.StockRootFolder = f.stock;
    input.types = backupPictureTypes();
    frmDiskBackupMaker dialog(input);
    dialog.setExplainer([](const QString&, const QString&) {});
    makeBackupTable(dialog, f.source, "650", "1");
    dialog.findChild<QLineEdit*>("Text1_1")->setText(f.destination);
    dialog.findChild<QPushButton*>("Command1_1")->click();
}

long g_steps = 0;
long g_killAt = -1;

void killAtStep()
{
    if (++g_steps == g_killAt)
        ::raise(SIGKILL);
}

// The copy run in a child that is killed at its stopAt-th file step, as kill -9 would; true
// when it was killed there.
bool copyKilledAt(const Folders& f, long stopAt)
{
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        g_steps = 0;
        g_killAt = stopAt;
        setFileStepHookForTests(&killAtStep);
        copyOnce(f);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

mode_t modeOf(const QString& path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

struct Closed
{
    mode_t mode;
    bool recorded;
};

class BackupClosedFolder : public testing::TestWithParam<Closed>
{
};

} // namespace

// The user's folder is asked about: with no record, the question names the destination; with
// an earlier copy's record, it names the folder among what it refuses. It is never emptied,
// never opened up; Cancel leaves every picture as it was.
TEST_P(BackupClosedFolder, IsAskedAboutOrRefusedAndKeepsEveryPicture)
{
    const Closed c = GetParam();
    Folders f;
    if (c.recorded) {
        // The earlier copy is the user's own, as the copy below (a change of owner would
        // change what its record says of its files).
        bool copied = false;
        if (!orvi::test::runUnprivileged(
                QFileInfo(f.base).absolutePath(), [&] { copyOnce(f); }, copied))
            GTEST_SKIP() << "the test's folders cannot be given to a user without privileges";
        ASSERT_TRUE(copied);
        ASSERT_TRUE(QFileInfo::exists(f.destination + "/BK001/f/p.jpg"));
    }
    const QString folder = f.destination + (c.recorded ? "/BK001/f/mine" : "/BK001");
    const QStringList pictures{folder + "/holiday.jpg", folder + "/2020/beach.jpg"};
    for (const QString& picture : pictures)
        ASSERT_TRUE(writeFile(picture, "the user's picture"));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.mode), 0);
    prompt().clear();

    bool passed = false;
    const bool ran = orvi::test::runUnprivileged(
        QFileInfo(f.base).absolutePath(),
        [&] {
            prompt().queueAnswer(MsgResult::Cancel);
            copyOnce(f);
            ASSERT_EQ(prompt().shown().size(), 1);
            const QString told = prompt().shown()[0].text;
            if (c.recorded)
                EXPECT_TRUE(told.contains(QStringLiteral("\r\n  ") + folder + QStringLiteral("\r\n")))
                    << told.toStdString();
            else
                EXPECT_TRUE(told.startsWith(f.destination + "\r\n") && told.contains(QStringLiteral("ごみ箱")))
                    << told.toStdString();
        },
        passed);
    if (!ran)
        GTEST_SKIP() << "the test's folders cannot be given to a user without privileges";
    EXPECT_TRUE(passed);
    EXPECT_EQ(modeOf(folder), c.mode);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    for (const QString& picture : pictures)
        EXPECT_EQ(readFile(picture), QByteArray("the user's picture")) << picture.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryMode, BackupClosedFolder,
                         testing::Values(Closed{0000, false}, Closed{0100, false}, Closed{0300, false},
                                         Closed{0500, false}, Closed{0600, false}, Closed{0000, true},
                                         Closed{0100, true}, Closed{0300, true}, Closed{0500, true},
                                         Closed{0600, true}),
                         [](const testing::TestParamInfo<Closed>& info) {
                             return "mode" + QString::number(info.param.mode, 8).toStdString() +
                                    (info.param.recorded ? "_recorded" : "_unrecorded");
                         });

// An album of read-only pictures (from a CD, say): the copy's own files are its owner's to
// write, so a second copy into the same place replaces them after its usual question.
TEST(BackupSafety, AReadOnlyAlbumLeavesCopiesTheNextCopyReplaces)
{
    Folders f;
    for (const char* folder : {"/f", "/a"}) {
        ASSERT_EQ(::chmod(QFile::encodeName(f.source + folder + "/p.jpg").constData(), 0444), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(f.source + folder).constData(), 0555), 0);
    }
    bool passed = false;
    const bool ran = orvi::test::runUnprivileged(
        QFileInfo(f.base).absolutePath(),
        [&] {
            copyOnce(f);
            EXPECT_TRUE(modeOf(f.destination + "/BK001/f/p.jpg") & S_IWUSR);
            prompt().clear();
            prompt().queueAnswer(MsgResult::OK);
            copyOnce(f);
            ASSERT_EQ(prompt().shown().size(), 1);
            EXPECT_TRUE(prompt().shown()[0].text.startsWith(
                QStringLiteral("作成するルートフォルダには既にファイルが存在します。")))
                << prompt().shown()[0].text.toStdString();
            EXPECT_EQ(readFile(f.destination + "/BK001/a/p.jpg"), readFile(f.source + "/a/p.jpg"));
        },
        passed);
    if (!ran)
        GTEST_SKIP() << "the test's folders cannot be given to a user without privileges";
    EXPECT_TRUE(passed);
    for (const char* folder : {"/f", "/a"})
        ::chmod(QFile::encodeName(f.source + folder).constData(), 0755);
}

// A copy killed part way (kill -9) leaves its partial output proved by its record, each entry
// as it was made, never what the user later puts into it: pictures the user copies into the
// half-made disk folder are refused by name at the next copy and keep their bytes; once the
// user took them away, the next copy replaces the partial output. Run as an ordinary user.
TEST(BackupSafety, AKilledCopysPartialOutputNeverProvesWhatTheUserPutsIntoIt)
{
    Folders f;
    bool passed = false;
    const bool ran = orvi::test::runUnprivileged(
        QFileInfo(f.base).absolutePath(),
        [&] {
            // Killed once an album's folder holds a copied picture.
            QString album;
            for (long stopAt = 1; stopAt < 60 && album.isEmpty(); ++stopAt) {
                QDir(f.destination).removeRecursively();
                QDir().mkpath(f.destination);
                ASSERT_TRUE(copyKilledAt(f, stopAt));
                for (const QString& name : QDir(f.destination + "/BK001").entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                    if (QFileInfo::exists(f.destination + "/BK001/" + name + "/p.jpg"))
                        album = f.destination + "/BK001/" + name;
            }
            ASSERT_FALSE(album.isEmpty());
            const QStringList mine{album + "/mine/holiday.jpg", album + "/mine/2020/beach.jpg", album + "/aqua.jpg",
                                   f.destination + "/BK001/Alb02/mine/sea.jpg"};
            for (const QString& picture : mine)
                ASSERT_TRUE(writeFile(picture, "the user's picture"));
            // The question names what it refuses; Cancel keeps it all where it is.
            prompt().clear();
            prompt().queueAnswer(MsgResult::Cancel);
            copyOnce(f);
            ASSERT_GE(prompt().shown().size(), 1);
            const QString told = prompt().shown()[0].text;
            // Each entry named, under the reason it is refused for.
            QList<std::pair<QString, QString>> named;
            QString reason;
            for (const QString& line : told.split(QStringLiteral("\r\n"))) {
                if (line.startsWith(QStringLiteral("  /")))
                    named.append({line.mid(2), reason});
                else if (!line.isEmpty())
                    reason = line;
            }
            EXPECT_FALSE(named.isEmpty()) << told.toStdString();
            // Beside the user's pictures, only a file the copy was putting in place on another
            // thread when it was killed, known from before it took its name: the copy's bytes.
            const QString below = f.destination + QStringLiteral("/BK001/");
            for (const auto& [entry, why] : named) {
                const bool users = std::any_of(mine.begin(), mine.end(), [&](const QString& p) {
                    return p == entry || p.startsWith(entry + "/");
                });
                const bool interrupted = why.startsWith(madefile::interruptedReason()) && entry.startsWith(below) &&
                                         readFile(entry) == readFile(f.source + "/" + entry.mid(below.size()));
                EXPECT_TRUE(users || interrupted) << entry.toStdString() << "\n" << told.toStdString();
            }
            EXPECT_TRUE(told.contains(QStringLiteral("このプログラムで作成したものではない"))) << told.toStdString();
            for (const QString& picture : mine)
                EXPECT_EQ(readFile(picture), QByteArray("the user's picture")) << picture.toStdString();

            // Taken away, the partial output is the copy's own to replace.
            QDir(album + "/mine").removeRecursively();
            QDir(f.destination + "/BK001/Alb02").removeRecursively();
            QFile::remove(album + "/aqua.jpg");
            prompt().clear();
            prompt().queueAnswer(MsgResult::OK);
            copyOnce(f);
            EXPECT_EQ(readFile(f.destination + "/BK001/f/p.jpg"), readFile(f.source + "/f/p.jpg"))
                << prompt().shownTexts().join('|').toStdString();
        },
        passed);
    if (!ran)
        GTEST_SKIP() << "the test's folders cannot be given to a user without privileges";
    EXPECT_TRUE(passed);
}
