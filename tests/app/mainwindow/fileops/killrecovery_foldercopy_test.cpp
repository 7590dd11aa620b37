// A folder copied from the real main window's tree, killed between any two of its file steps
// (as kill -9 would), and the program's next start: the copy is then either whole under its
// name (every picture with its bytes, the albums' information with every title) or not there
// at all, the source is untouched, and no temporary, journal or set-aside journal is left.
// Once on one file system, once onto a tmpfs mounted for the test in a mount namespace of its
// own (the test runs again there; where no mount is allowed it says so and is skipped). And a
// copy's journal that names a folder the copy cannot have made changes nothing at the start.
//
// ZV_KILL_POINTS (default 5) raises the number of kills beyond the first and last steps and
// twenty spread between them.

#include "app/foundation/journal/journalwrites.h"
#include "app/foundation/journal/operationjournal.h"
#include "app/mainwindow/fileops/FolderOperations.h"
#include "app/mainwindow/shell/frmMainFolderOperations.h"
#include "control/album/ORVI.h"
#include "control/base/albuminfofiles.h"
#include "platform/fs/fileops.h"
#include "platform/fs/safewrite.h"
#include "tests/app/mainwindow/fileops/startinchild.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/app/testcontrol.h"
#include "tests/support/fifoguard.h"
#include "tests/support/handover.h"
#include "tests/support/othermount.h"
#include "tests/support/testenv.h"
#include "tests/support/treedigest.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>

namespace zv::test {
namespace {

long g_steps = 0;
long g_stopAt = -1;

// A kill at the state of the write log rather than at a step's number: the log is read at
// each step, and the copy killed once this holds of it.
enum class LogState { Any, Planned, HalfMade };
LogState g_killWhen = LogState::Any;
QString g_log;

// Among the entries inside the copy's folder, those the log named and those it recorded made.
struct LoggedInside
{
    int planned = 0;
    int made = 0;
};

LoggedInside loggedInside(const QByteArray& log)
{
    LoggedInside n;
    for (const QByteArray& line : log.split('\n')) {
        const QString path = QFile::decodeName(QByteArray::fromPercentEncoding(line.split(' ').last()));
        const qsizetype temp = path.indexOf(QStringLiteral("/.zvtmp-"));
        if (temp < 0 || path.indexOf(QLatin1Char('/'), temp + 1) < 0)
            continue; // the folder itself
        if (line.startsWith("P "))
            ++n.planned;
        else if (line.startsWith("M "))
            ++n.made;
    }
    return n;
}

void onStep()
{
    ++g_steps;
    if (g_killWhen != LogState::Any) {
        QFile file(g_log);
        const LoggedInside n = file.open(QIODevice::ReadOnly) ? loggedInside(file.readAll()) : LoggedInside();
        if (n.planned > 10 &&
            (g_killWhen == LogState::Planned ? n.made == 0 : n.made >= n.planned / 2 && n.made < n.planned))
            ::raise(SIGKILL);
        return;
    }
    if (g_steps == g_stopAt)
        ::raise(SIGKILL);
}

QString titleOf(const QString& name)
{
    return QStringLiteral("題名 ") + name;
}

const QString kLink = QStringLiteral("/links/cover.lnk");

class FolderCopyKill : public ::testing::Test
{
protected:
    // The copied tree: an album with its own information, an album below it, and a folder
    // holding a symbolic link.
    void SetUp() override
    {
        source = tempDir() + QStringLiteral("/trip");
        makeAlbum(source, QStringLiteral("T"), 12);
        makeAlbum(source + QStringLiteral("/day2"), QStringLiteral("D"), 5);
        ASSERT_TRUE(QDir().mkpath(source + QStringLiteral("/links")));
        ASSERT_TRUE(QFile::link(QStringLiteral("../T001.jpg"), source + kLink));
        sourceDigest = treeDigest(source);
    }

    void makeAlbum(const QString& folder, const QString& prefix, int n)
    {
        for (int i = 1; i <= n; ++i)
            ASSERT_TRUE(writeFile(folder + QStringLiteral("/%1%2.jpg").arg(prefix).arg(i, 3, 10, QChar('0')),
                                  tinyJpeg(8 + i, 8 + n, 0x102030u * unsigned(i) + unsigned(prefix.at(0).unicode()))));
        orvi::ORVI control;
        prepareControl(control, tempDir() + QStringLiteral("/setup-data"), tempDir());
        control.AlbumOpen(folder, true, false);
        ASSERT_TRUE(control.AlbOpened());
        ASSERT_EQ(control.PicN(), n);
        for (int16_t p = 0; p < n; ++p)
            control.setTitle(p, titleOf(control.FileName(p)));
        ASSERT_TRUE(control.AlbumClose(QString(), QString(), true));
    }

    QString dataOf(const QString& run) const { return run + QStringLiteral("/xdg/VELMORAN/Zendravolist"); }

    // The copy in a child process, killed at step stopAt (-1: never); the steps it made, or
    // -1 when it was killed.
    long copyInChild(const QString& run, const QString& destination, long stopAt, LogState when = LogState::Any)
    {
        const QString report = run + QStringLiteral("-steps");
        const pid_t pid = ::fork();
        if (pid == 0) {
            qputenv("XDG_DATA_HOME", (run + QStringLiteral("/xdg")).toLocal8Bit());
            g_killWhen = when;
            g_log = writeLogPath(dataOf(run));
            {
                MainWindowUnderTest m;
                if (m.window->Form_Load()) {
                    g_steps = 0;
                    g_stopAt = stopAt;
                    setFileStepHookForTests(&onStep);
                    m.window->findChild<frmMainFolderOperations*>()->operations().MoveCopyDeleteFolder(
                        FolderOperations::kCopy, source, destination);
                    setFileStepHookForTests(nullptr);
                    handOver(report, QByteArray::number(qlonglong(g_steps)));
                }
                m.window->close();
            }
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            return -1;
        return readFile(report).toLong();
    }

    // The copy is whole or absent, the source as it was, and nothing of the copy's own left.
    void checkAfterStart(const QString& run, const QString& destination, const QString& what)
    {
        SCOPED_TRACE(what.toStdString());
        const QStringList shown = startProgramInChild(run);
        EXPECT_TRUE(shown.isEmpty()) << "the start says nothing: " << shown.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(QDir(dataOf(run)).entryList({QStringLiteral("OperationJournal.*")}), QStringList());
        EXPECT_EQ(treeDigest(source), sourceDigest) << "the source is untouched";
        const QString copy = destination + QStringLiteral("/trip");
        if (QFileInfo::exists(copy)) {
            const QMap<QString, QByteArray> copied = treeDigest(copy);
            for (auto it = sourceDigest.cbegin(); it != sourceDigest.cend(); ++it) {
                if (it.key().endsWith(QLatin1String(".jpg"))) {
                    EXPECT_EQ(copied.value(it.key()), it.value()) << it.key().toStdString() << " arrived whole";
                }
            }
            EXPECT_TRUE(QFileInfo(copy + kLink).isSymLink()) << "the link arrived";
            for (const QString& album : {copy, copy + QStringLiteral("/day2")}) {
                orvi::AlbumInfo info;
                auto table = std::make_unique<orvi::PictureTable>();
                bool old = false;
                ASSERT_EQ(orvi::OpenAlbumInfo(album, info, *table, old), orvi::kInfoPicInfo3) << album.toStdString();
                ASSERT_EQ(info.PicN, QDir(album).entryList({QStringLiteral("*.jpg")}, QDir::Files).size());
                for (int i = 0; i < info.PicN; ++i)
                    EXPECT_EQ((*table)[size_t(i)].Title, titleOf((*table)[size_t(i)].FileName));
            }
        }
        for (const QString& side : {run, destination}) {
            QDirIterator all(side, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
            while (all.hasNext()) {
                const QString path = all.next();
                EXPECT_FALSE(isLeftoverName(QFileInfo(path).fileName())) << path.toStdString() << " was left";
            }
        }
    }

    // Counts the copy's steps, then kills it at the first, the last and steps spread between.
    void exercise(const QString& destinationRoot)
    {
        int runs = 0;
        auto fresh = [&](QString& destination) {
            const QString run = tempDir() + QStringLiteral("/run%1").arg(++runs);
            destination = destinationRoot + QStringLiteral("/to%1").arg(runs);
            EXPECT_TRUE(QDir().mkpath(run + QStringLiteral("/xdg")));
            EXPECT_TRUE(QDir().mkpath(destination));
            return run;
        };
        QString destination;
        QString run = fresh(destination);
        const long steps = copyInChild(run, destination, -1);
        ASSERT_GT(steps, 20) << "the copy ran";
        ASSERT_TRUE(QFileInfo::exists(destination + QStringLiteral("/trip/T012.jpg")));
        checkAfterStart(run, destination, QStringLiteral("uninterrupted"));

        QRandomGenerator random(74);
        const int points = 22 + qEnvironmentVariableIntValue("ZV_KILL_POINTS");
        int whole = 0, none = 0;
        for (int i = 0; i < points; ++i) {
            const long stopAt = i == 0 ? 1 : i == 1 ? steps : 1 + long(random.bounded(quint32(steps)));
            run = fresh(destination);
            EXPECT_EQ(copyInChild(run, destination, stopAt), -1) << "killed at step " << stopAt;
            checkAfterStart(run, destination, QStringLiteral("step %1 of %2").arg(stopAt).arg(steps));
            if (::testing::Test::HasFailure())
                return;
            ++(QFileInfo::exists(destination + QStringLiteral("/trip")) ? whole : none);
        }
        std::cout << "Killed " << points << " copies of " << steps << " steps: " << whole << " whole, " << none
                  << " not there.\n";
    }

    QString source;
    QMap<QString, QByteArray> sourceDigest;
};

TEST_F(FolderCopyKill, AKilledCopyIsWholeOrGoneAfterTheNextStart)
{
    exercise(tempDir() + QStringLiteral("/copies"));
}

TEST_F(FolderCopyKill, AKilledCopyToAnotherFileSystemIsWholeOrGoneAfterTheNextStart)
{
    if (otherMount().isEmpty()) {
        switch (rerunThisTestWithOtherMount()) {
        case Rerun::Passed:
            return;
        case Rerun::Failed:
            ADD_FAILURE() << "the run across two real file systems failed (its output is above)";
            return;
        case Rerun::NotAllowed:
            GTEST_SKIP() << "no file system may be mounted here";
        }
    }
    ASSERT_FALSE(sameFileSystem(tempDir(), otherMount()));
    // The mount outlives a repeat of the test: each run copies into a folder of its own there.
    const QTemporaryDir copies(otherMount() + QStringLiteral("/copies-XXXXXX"));
    ASSERT_TRUE(copies.isValid());
    exercise(copies.path());
}

// A copy killed half-way, whose folder then receives files of a user's (a file, and a file in a
// sub-folder the copy made): the start removes what the copy wrote and keeps the user's files
// with the folders that hold them, and says which folder it left.
TEST_F(FolderCopyKill, AKilledCopysFolderKeepsWhatTheCopyDidNotWrite)
{
    const QString counted = tempDir() + QStringLiteral("/counted");
    ASSERT_TRUE(QDir().mkpath(counted + QStringLiteral("/xdg")));
    ASSERT_TRUE(QDir().mkpath(counted + QStringLiteral("/to")));
    const long steps = copyInChild(counted, counted + QStringLiteral("/to"), -1);
    ASSERT_GT(steps, 20);

    const QString run = tempDir() + QStringLiteral("/killed");
    const QString destination = run + QStringLiteral("/to");
    ASSERT_TRUE(QDir().mkpath(run + QStringLiteral("/xdg")));
    ASSERT_TRUE(QDir().mkpath(destination));
    ASSERT_EQ(copyInChild(run, destination, steps * 3 / 4), -1);
    const QStringList made = QDir(destination).entryList({QStringLiteral(".zvtmp-*")}, QDir::Dirs | QDir::Hidden);
    ASSERT_EQ(made.size(), 1);
    const QString folder = destination + QLatin1Char('/') + made.first();
    const QStringList subs = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_FALSE(subs.isEmpty()) << "the copy was killed once it made a sub-folder";
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/notes.txt"), "mine"));
    ASSERT_TRUE(writeFile(folder + QLatin1Char('/') + subs.first() + QStringLiteral("/more notes.txt"), "mine too"));

    const QString shown = startProgramInChild(run).join(QLatin1Char('\n'));
    EXPECT_EQ(shown.count(QStringLiteral("前回中断されたフォルダのコピーを完了できませんでした")), 1)
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(folder + QStringLiteral(" : ") +
                               QStringLiteral("コピーが書いたものではない項目があるため、このフォルダを残しました。")))
        << shown.toStdString();
    // The pictures are in the source; the copy never got its name, so no folder of that name is
    // named.
    EXPECT_TRUE(
        shown.contains(QStringLiteral("写真は次のフォルダにあります。\r\n  ") + source + QStringLiteral("\r\n")))
        << shown.toStdString();
    EXPECT_FALSE(shown.contains(destination + QStringLiteral("/trip"))) << shown.toStdString();
    QStringList left;
    QDirIterator all(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                     QDirIterator::Subdirectories);
    while (all.hasNext())
        left.append(all.next().mid(folder.size() + 1));
    left.sort();
    EXPECT_EQ(left, (QStringList{subs.first(), subs.first() + QStringLiteral("/more notes.txt"),
                                 QStringLiteral("notes.txt")}));
    EXPECT_EQ(readFile(folder + QStringLiteral("/notes.txt")), "mine");
    EXPECT_EQ(treeDigest(source), sourceDigest) << "the source is untouched";
    EXPECT_FALSE(journalPending(dataOf(run)));
}

// The copy names many entries in its log at once before it makes them. Killed right after such
// a plan (none of its entries made yet) or half-way through making them, the next start removes
// what the copy made and the folder, says nothing, and leaves the source as it was; a user's
// file put under a name the copy planned and never made stays, with the folder, and the start
// says which folder it left.
TEST_F(FolderCopyKill, AKilledCopyAfterItNamedItsEntriesTogetherIsCleanedAtTheNextStart)
{
    const struct
    {
        const char* what;
        LogState when;
        bool usersFile;
    } cases[] = {
        {"after the plan, before its entries", LogState::Planned, false},
        {"half-way through the planned entries", LogState::HalfMade, false},
        {"after the plan, a user's file under a planned name", LogState::Planned, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString run = tempDir() + QStringLiteral("/planned%1").arg(++n);
        const QString destination = run + QStringLiteral("/to");
        ASSERT_TRUE(QDir().mkpath(run + QStringLiteral("/xdg")));
        ASSERT_TRUE(QDir().mkpath(destination));
        ASSERT_EQ(copyInChild(run, destination, -1, c.when), -1) << "killed";
        const LoggedInside logged = loggedInside(readFile(writeLogPath(dataOf(run))));
        ASSERT_GT(logged.planned, 10);
        EXPECT_EQ(logged.made == 0, c.when == LogState::Planned) << logged.made << " of " << logged.planned;
        const QStringList made = QDir(destination).entryList({QStringLiteral(".zvtmp-*")}, QDir::Dirs | QDir::Hidden);
        ASSERT_EQ(made.size(), 1);
        const QString folder = destination + QLatin1Char('/') + made.first();
        if (!c.usersFile) {
            checkAfterStart(run, destination, QString::fromUtf8(c.what));
            EXPECT_FALSE(QFileInfo::exists(folder));
            continue;
        }
        ASSERT_TRUE(QDir(folder).isEmpty()) << "nothing of the plan was made";
        ASSERT_TRUE(writeFile(folder + QStringLiteral("/T001.jpg"), "mine"));
        const QString shown = startProgramInChild(run).join(QLatin1Char('\n'));
        EXPECT_TRUE(
            shown.contains(folder + QStringLiteral(" : ") +
                           QStringLiteral("コピーが書いたものではない項目があるため、このフォルダを残しました。")))
            << shown.toStdString();
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("T001.jpg")});
        EXPECT_EQ(readFile(folder + QStringLiteral("/T001.jpg")), "mine");
        EXPECT_FALSE(journalPending(dataOf(run)));
        EXPECT_EQ(treeDigest(source), sourceDigest) << "the source is untouched";
    }
}

// A named pipe stands at the write log's name beside a killed copy's journal: the start neither
// waits on it nor takes it for an empty log. It changes nothing in the copy's folder, sets the
// journal aside with the pipe, and says why.
TEST_F(FolderCopyKill, APipeAtTheWriteLogsNameStopsNothingAndChangesNothing)
{
    const QString run = tempDir() + QStringLiteral("/piped");
    const QString destination = run + QStringLiteral("/to");
    ASSERT_TRUE(QDir().mkpath(run + QStringLiteral("/xdg")));
    ASSERT_TRUE(QDir().mkpath(destination));
    ASSERT_EQ(copyInChild(run, destination, -1, LogState::HalfMade), -1);
    const QStringList made = QDir(destination).entryList({QStringLiteral(".zvtmp-*")}, QDir::Dirs | QDir::Hidden);
    ASSERT_EQ(made.size(), 1);
    const QString folder = destination + QLatin1Char('/') + made.first();
    const QMap<QString, QByteArray> before = treeDigest(folder);
    ASSERT_FALSE(before.isEmpty());
    const QString log = writeLogPath(dataOf(run));
    ASSERT_TRUE(QFile::remove(log));
    ASSERT_TRUE(makeFifo(log));

    FifoGuard guard(log);
    const QString shown = startProgramInChild(run).join(QLatin1Char('\n'));
    EXPECT_FALSE(guard.finish()) << "the start waited on the pipe";
    EXPECT_EQ(shown.count(QStringLiteral("前回中断されたフォルダのコピーを完了できませんでした")), 1)
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(log + QStringLiteral(" : ") + QStringLiteral("通常のファイルではない")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(
        folder + QStringLiteral(" : ") +
        QStringLiteral("コピーが書いた項目の記録を読み取れないため、このフォルダを何も変更せずに残しました。")))
        << shown.toStdString();
    EXPECT_EQ(treeDigest(folder), before) << "nothing of the folder changed";
    EXPECT_FALSE(journalPending(dataOf(run)));
    const QStringList aside = QDir(dataOf(run))
                                  .entryList({QStringLiteral("OperationJournal.writes.damaged-*")},
                                             QDir::AllEntries | QDir::System | QDir::Hidden);
    ASSERT_EQ(aside.size(), 1) << "the pipe went aside with the journal";
    struct stat st = {};
    ASSERT_EQ(::lstat(QFile::encodeName(dataOf(run) + QLatin1Char('/') + aside.first()).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(treeDigest(source), sourceDigest) << "the source is untouched";
}

// A copy killed half-way on a drive that is then mounted again under another device number (a
// card in another reader, a loop image attached again): its journal and its write log recorded
// the folder and the files by their file system's name, which holds, beside the device number,
// which does not. The start removes exactly what the log names and the folder, or, where a
// user's file came into it, keeps the folder with that file. A journal and log of an older
// version, which knew the file system by its device number alone, prove nothing any more: the
// folder stays whole, and the start says which.
TEST_F(FolderCopyKill, AKilledCopysFolderIsStillItsOwnAfterItsDriveWasMountedAgain)
{
    const QString counted = tempDir() + QStringLiteral("/counted-remount");
    ASSERT_TRUE(QDir().mkpath(counted + QStringLiteral("/xdg")));
    ASSERT_TRUE(QDir().mkpath(counted + QStringLiteral("/to")));
    const long steps = copyInChild(counted, counted + QStringLiteral("/to"), -1);
    ASSERT_GT(steps, 20);

    const struct
    {
        const char* what;
        bool olderVersion;
        bool usersFile;
        QString told; // empty: the start says nothing
    } cases[] = {
        {"recorded by name", false, false, {}},
        {"recorded by name, a user's file in it", false, true,
         QStringLiteral("コピーが書いたものではない項目があるため、このフォルダを残しました。")},
        {"an older version's journal and log", true, false,
         QStringLiteral("コピーが作ったフォルダとは確かめられないため、何も変更していません。")},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString run = tempDir() + QStringLiteral("/remounted%1").arg(++n);
        const QString destination = run + QStringLiteral("/to");
        ASSERT_TRUE(QDir().mkpath(run + QStringLiteral("/xdg")));
        ASSERT_TRUE(QDir().mkpath(destination));
        ASSERT_EQ(copyInChild(run, destination, steps * 3 / 4), -1);
        const QStringList made = QDir(destination).entryList({QStringLiteral(".zvtmp-*")}, QDir::Dirs | QDir::Hidden);
        ASSERT_EQ(made.size(), 1);
        const QString folder = destination + QLatin1Char('/') + made.first();
        ASSERT_FALSE(QDir(folder).isEmpty()) << "the copy was killed once it wrote files";

        // What the journal and the log recorded, as if under another device number.
        const QString data = dataOf(run);
        std::optional<OperationJournal> journal = readJournal(data);
        ASSERT_TRUE(journal);
        ASSERT_TRUE(journal->madeFolder.identity.named()) << "the journal names the folder's file system";
        FileIdentity& folderId = journal->madeFolder.identity;
        folderId.device ^= 0x7f00;
        // An older version recorded the folder's device and inode alone.
        if (c.olderVersion) {
            FileIdentity older;
            older.state = FileIdentity::State::Present;
            older.type = 'd';
            older.device = folderId.device;
            older.inode = folderId.inode;
            folderId = older;
        }
        ASSERT_TRUE(writeFile(journalPath(data), journal->encode()));
        QByteArray log;
        int recorded = 0;
        for (const QByteArray& line : readFile(writeLogPath(data)).split('\n')) {
            QList<QByteArray> words = line.split(' ');
            if (words.size() == 7 && words[0] == "M") {
                ++recorded;
                words[2] = QByteArray::number(words[2].toULongLong() ^ 0x7f00);
                if (c.olderVersion)
                    words.remove(4, 2);
            }
            if (!line.isEmpty())
                log += words.join(' ') + '\n';
        }
        ASSERT_GT(recorded, 5) << "the log recorded the copy's files with their file system";
        ASSERT_TRUE(writeFile(writeLogPath(data), log));
        if (c.usersFile) {
            ASSERT_TRUE(writeFile(folder + QStringLiteral("/notes.txt"), "mine"));
        }
        const QMap<QString, QByteArray> before = treeDigest(folder);

        const QString shown = startProgramInChild(run).join(QLatin1Char('\n'));
        EXPECT_FALSE(journalPending(data));
        if (c.told.isEmpty()) {
            EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
            EXPECT_FALSE(QFileInfo::exists(folder)) << "the copy's folder went";
        } else {
            EXPECT_TRUE(shown.contains(folder + QStringLiteral(" : ") + c.told)) << shown.toStdString();
        }
        if (c.usersFile) {
            QStringList left;
            QDirIterator all(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
            while (all.hasNext())
                left.append(all.next().mid(folder.size() + 1));
            EXPECT_EQ(left, QStringList{QStringLiteral("notes.txt")}) << "only the user's file stays";
            EXPECT_EQ(readFile(folder + QStringLiteral("/notes.txt")), "mine");
        }
        if (c.olderVersion) {
            EXPECT_EQ(treeDigest(folder), before) << "nothing of the folder changed";
        }
        EXPECT_FALSE(QFileInfo::exists(destination + QStringLiteral("/trip")));
        EXPECT_EQ(treeDigest(source), sourceDigest) << "the source is untouched";
    }
}

// A copy's journal left by another day or crafted names a folder the copy cannot have made:
// another folder of the same name, one that is not beside the copy, one reached through a
// link, one with entries where the journal says it was not made yet, a folder of HOME's own or
// one directly under the root. Or it names a user's folder of the temporaries' prefix with its
// very identity, in which the copy wrote nothing: a folder's identity proves the folder, not
// what it holds. The start changes none of them and sets the journal aside, saying why.
TEST_F(FolderCopyKill, AJournalNamingAFolderTheCopyDidNotMakeChangesNothing)
{
    const QString run = tempDir() + QStringLiteral("/crafted");
    const QString data = dataOf(run);
    const QString copies = run + QStringLiteral("/copies");
    const QString user = copies + QStringLiteral("/.zvtmp-users");
    const QString inHome = QDir::homePath() + QStringLiteral("/.zvtmp-homedir");
    ASSERT_TRUE(writeFile(user + QStringLiteral("/notes.txt"), "mine"));
    ASSERT_TRUE(writeFile(run + QStringLiteral("/elsewhere/.zvtmp-users/notes.txt"), "mine too"));
    ASSERT_TRUE(writeFile(inHome + QStringLiteral("/diary.txt"), "at home"));
    ASSERT_TRUE(QFile::link(copies, run + QStringLiteral("/linked")));
    const std::optional<FolderIdentity> id = folderIdentity(user);
    ASSERT_TRUE(id);
    const std::optional<FolderIdentity> elsewhere = folderIdentity(run + QStringLiteral("/elsewhere/.zvtmp-users"));
    ASSERT_TRUE(elsewhere);
    const std::optional<FolderIdentity> home = folderIdentity(inHome);
    ASSERT_TRUE(home);
    const std::optional<FolderIdentity> root = folderIdentity(QStringLiteral("/"));
    ASSERT_TRUE(root);
    const auto anotherInode = [](FolderIdentity identity) {
        ++identity.inode;
        return identity;
    };
    const QString nothingChanged = QStringLiteral("何も変更していません");
    const QString folderKept = user + QStringLiteral(" : ") +
                               QStringLiteral("コピーが書いたものではない項目があるため、このフォルダを残しました。");
    const struct
    {
        const char* what;
        QString path;
        FolderIdentity identity;
        QString target;
        QString told;
    } cases[] = {
        {"another folder of that name", user, anotherInode(*id), copies + QStringLiteral("/trip"), nothingChanged},
        {"not beside the copy", run + QStringLiteral("/elsewhere/.zvtmp-users"), *elsewhere,
         copies + QStringLiteral("/trip"), nothingChanged},
        {"through a link", run + QStringLiteral("/linked/.zvtmp-users"), *id, run + QStringLiteral("/linked/trip"),
         nothingChanged},
        {"not made yet, yet holding files", user, {}, copies + QStringLiteral("/trip"), nothingChanged},
        {"the home folder's parent", QFileInfo(QDir::homePath()).path(), {}, QDir::homePath(), nothingChanged},
        {"a folder of HOME with its identity", inHome, *home, QDir::homePath() + QStringLiteral("/trip"),
         nothingChanged},
        {"directly under the root", QStringLiteral("/.zvtmp-rootdir"), *root, QStringLiteral("/trip"), nothingChanged},
        {"a user's folder with its identity", user, *id, copies + QStringLiteral("/trip"), folderKept},
    };
    qputenv("XDG_DATA_HOME", (run + QStringLiteral("/xdg")).toLocal8Bit());
    const QMap<QString, QByteArray> before = treeDigest(run + QStringLiteral("/copies"));
    const QMap<QString, QByteArray> beforeElsewhere = treeDigest(run + QStringLiteral("/elsewhere"));
    const QMap<QString, QByteArray> beforeHome = treeDigest(QDir::homePath());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OperationJournal journal;
        journal.kind = OperationJournal::Kind::FolderCopy;
        journal.phase = c.identity.present() ? 1 : 0;
        journal.sourceFolder = source;
        journal.targetFolder = c.target;
        journal.madeFolder = {c.path, c.identity};
        ASSERT_TRUE(QDir().mkpath(data));
        ASSERT_TRUE(writeJournal(data, journal));
        prompt().clear();
        {
            MainWindowUnderTest m;
            ASSERT_TRUE(m.window->Form_Load());
            m.window->close();
        }
        EXPECT_EQ(treeDigest(run + QStringLiteral("/copies")), before);
        EXPECT_EQ(treeDigest(run + QStringLiteral("/elsewhere")), beforeElsewhere);
        EXPECT_EQ(treeDigest(QDir::homePath()), beforeHome);
        EXPECT_FALSE(journalPending(data));
        ASSERT_EQ(prompt().shown().size(), 1);
        EXPECT_TRUE(prompt().shown().first().text.contains(
            QStringLiteral("前回中断されたフォルダのコピーを完了できませんでした")))
            << prompt().shown().first().text.toStdString();
        EXPECT_TRUE(prompt().shown().first().text.contains(c.told)) << prompt().shown().first().text.toStdString();
    }
}

} // namespace
} // namespace zv::test
