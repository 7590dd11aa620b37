// The multi-file operations killed between any two of their file steps, and the next
// start: the real main window moves pictures to another album, deletes pictures into the
// internal trash, moves the open album to another file system, moves an album folder onto a
// same-named album of another file system (a merge that replaces one picture), or moves an
// album folder to another file system, in a child process that stops itself at a chosen
// step (as kill -9 would). The moved folders hold a symbolic link. The folder move and
// merge go to a tmpfs mounted for the test in a mount namespace of its own where the machine
// allows it (the test runs again there), so that they cross two real file systems; the
// other moves, and those two where no mount is allowed, are made to cross file systems (the
// machine's other file systems are system folders the program refuses to write to). The
// start-up's recovery (for the folders the real window's
// start, which merges the information too) must then leave every picture in exactly one
// place (found by its bytes) with its title and comment, the link in one place, every
// information file readable, no record without its file, and no journal, temporary, backup
// or probe. The same runs with a disk that fills up at a chosen step instead: nothing is
// lost and the user is told.
//
// ZV_KILL_PICTURES (default 16) and ZV_KILL_POINTS (default 5 per operation and case; the
// folder move always takes at least 60, the merge 60 on two real file systems and 200 on
// one) set the size of the run; 300 and 200 give the long run.

#include "tests/app/mainwindow/fileops/killrecoveryfixture.h"

#include <chrono>
#include <thread>

namespace zv::test {
namespace {

TEST_F(KillRecovery, PicturesMovedToAnotherAlbum)
{
    exercise(Op::PictureMove, Stop::Kill);
}

TEST_F(KillRecovery, PicturesDeletedIntoTheTrash)
{
    exercise(Op::TrashDelete, Stop::Kill);
}

TEST_F(KillRecovery, AlbumMovedToAnotherFileSystem)
{
    exercise(Op::AlbumMove, Stop::Kill);
}

TEST_F(KillRecovery, FolderMergedIntoASameNamedAlbumOfAnotherFileSystem)
{
    exercise(Op::FolderMerge, Stop::Kill);
}

TEST_F(KillRecovery, FolderMovedToAnotherFileSystem)
{
    exercise(Op::FolderMove, Stop::Kill);
}

// A move to another file system killed while a file of a plain sub-folder stands there under a
// temporary name, each time such a temporary stands there (before and after each of its
// renames): the next start completes the move, and no temporary is left in any sub-folder.
TEST_F(KillRecovery, AFolderMoveKilledWhileASubFolderFileIsOnItsWayLeavesNoTemporary)
{
    const bool crossDevice = otherMount().isEmpty();
    int killed = 0;
    for (int nth = 1; nth <= 4; ++nth) {
        SCOPED_TRACE(nth);
        const QString run = freshRun(Op::FolderMove, QStringLiteral("docs%1").arg(nth));
        g_killWhenTemporaryIn = otherSide(run) + QStringLiteral("/moved/src/docs");
        g_temporarySeen = 0;
        g_killAtTemporary = nth;
        const ChildEnd end = runChild(Op::FolderMove, run, -1, Stop::Kill, crossDevice);
        g_killWhenTemporaryIn.clear();
        if (!end.killed)
            break;
        ++killed;
        startAndCheck(Op::FolderMove, run, QStringLiteral("killed with a temporary in docs/"));
        EXPECT_EQ(readFile(otherSide(run) + QStringLiteral("/moved/src") + kReadme), kReadmeBytes);
        if (HasFailure())
            return;
    }
    EXPECT_GE(killed, 1) << "a temporary stood in the sub-folder at a step of the move";
}

// The program's start in a child process, killed (as kill -9 would) once the delay passed since
// it began, wherever it is then; true when the kill came before the start ended.
bool startKilledAfter(const QString& run, std::chrono::microseconds delay)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        qputenv("XDG_DATA_HOME", (run + QStringLiteral("/xdg")).toLocal8Bit());
        std::thread([delay] {
            std::this_thread::sleep_for(delay);
            ::kill(::getpid(), SIGKILL);
        }).detach();
        {
            MainWindowUnderTest m;
            m.window->Form_Load();
            m.window->close();
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// About when a start here, now, ends the recovery of the run's pending operation: starts killed
// ever later until one came after it (each may get further than the one before).
std::chrono::microseconds recoveryEnd(const QString& run)
{
    const QString data = run + QStringLiteral("/xdg/VELMORAN/Zendravolist");
    auto delay = std::chrono::microseconds(1000);
    while (delay < std::chrono::seconds(10) && startKilledAfter(run, delay) && journalPending(data))
        delay *= 2;
    return delay;
}

// A picture move killed while it writes its target's records, before a picture went (the start
// takes it back), and a folder merge killed half-way (the start completes it, its information
// too); then the start that recovers either, itself killed twice at random moments of its run,
// as kill -9 would. The start after them says nothing and leaves every picture in one place
// with its title, no temporary and no journal set aside (none blames the user for a folder the
// program itself removed), and the album opens.
TEST_F(KillRecovery, StartsKilledAtRandomMomentsWhileTheyRecoverLoseNothing)
{
    const struct
    {
        Op op;
        const char* name;
        int rounds;
        const char* album; // the album that must open afterwards
    } cases[] = {{Op::PictureMove, "taken-back", 15, "/dst"}, {Op::FolderMerge, "merged", 60, "/merge/src"}};
    const bool crossDevice = otherMount().isEmpty();
    QRandomGenerator random(106);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QLatin1String(c.name);
        const ChildEnd whole =
            runChild(c.op, freshRun(c.op, name + QStringLiteral("-counted")), -1, Stop::Kill, crossDevice);
        ASSERT_GT(whole.steps, 6);
        // The kills fall anywhere from a start's beginning to about its recovery's end. How long
        // the recovery takes follows the machine's load, which changes over the run: it is
        // measured again every few rounds.
        int timings = 0;
        const auto measureSpan = [&] {
            const QString timed = freshRun(c.op, name + QStringLiteral("-timed%1").arg(timings++));
            const bool killed =
                runChild(c.op, timed, c.op == Op::PictureMove ? 3 : whole.steps / 2, Stop::Kill, crossDevice).killed;
            EXPECT_TRUE(killed);
            const qint64 span = killed ? recoveryEnd(timed).count() : 0;
            return span;
        };
        qint64 span = measureSpan();
        ASSERT_GT(span, 0);
        // The picture move's steps before its journal's phase 1 (its target's records).
        long firstSteps = 1;
        while (c.op == Op::PictureMove && firstSteps < whole.steps) {
            const QString probe = freshRun(c.op, name + QStringLiteral("-probe%1").arg(firstSteps + 1));
            runChild(c.op, probe, firstSteps + 1, Stop::Kill, crossDevice);
            const std::optional<OperationJournal> j = readJournal(probe + QStringLiteral("/xdg/VELMORAN/Zendravolist"));
            if (j && j->phase != 0)
                break;
            ++firstSteps;
        }
        int killedBeforeTheEnd = 0;
        for (int round = 0; round < c.rounds; ++round) {
            if (round > 0 && round % 10 == 0) {
                span = measureSpan();
                ASSERT_GT(span, 0);
            }
            const QString run = freshRun(c.op, name + QString::number(round));
            const QString data = run + QStringLiteral("/xdg/VELMORAN/Zendravolist");
            const long stopAt =
                c.op == Op::PictureMove ? 2 + long(random.bounded(quint32(firstSteps - 1))) : whole.steps / 2;
            ASSERT_TRUE(runChild(c.op, run, stopAt, Stop::Kill, crossDevice).killed);
            const std::optional<OperationJournal> j = readJournal(data);
            ASSERT_TRUE(j);
            if (c.op == Op::PictureMove) {
                ASSERT_EQ(j->phase, 0) << "killed before a picture went";
            }
            for (int kill = 0; kill < 2; ++kill) {
                const auto delay = std::chrono::microseconds(random.bounded(span));
                SCOPED_TRACE(
                    QStringLiteral("step %1, a start killed %2 µs in").arg(stopAt).arg(delay.count()).toStdString());
                if (startKilledAfter(run, delay) && journalPending(data)) {
                    ++killedBeforeTheEnd;
                } else if (kill == 0) {
                    // The round's first start got past the recovery's end before its kill: the span,
                    // measured up to twice as long and on a machine whose load has changed since, is
                    // brought halfway down to that moment, which the recovery now takes less than.
                    span = std::max<qint64>((span + delay.count()) / 2, 1);
                }
            }
            const QStringList shown = startProgram(run);
            EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(QDir(data).entryList({QStringLiteral("OperationJournal*")}, QDir::Files | QDir::Hidden),
                      QStringList())
                << "nothing set aside";
            checkPictures(c.op, run);
            qputenv("XDG_DATA_HOME", (run + QStringLiteral("/xdg")).toLocal8Bit());
            {
                MainWindowUnderTest m;
                ASSERT_TRUE(m.window->Form_Load());
                const QString album = otherSide(run) + QLatin1String(c.album);
                EXPECT_EQ(m.window->findChild<frmMainNavigation*>()->opening().OpenAlbum(album, false, false, false),
                          AlbumOpening::kOpened)
                    << album.toStdString() << ": " << prompt().shownTexts().join(QLatin1Char('\n')).toStdString();
                m.window->close();
            }
            if (HasFailure())
                return;
            QDir(run).removeRecursively();
        }
        EXPECT_GT(killedBeforeTheEnd, c.rounds / 2) << "the kills came before the recovery ended";
    }
}

// The program's start in a child process, killed (as kill -9 would) at its nth file step
// (a file made, renamed or removed); true when the kill came before the start ended.
bool startKilledAtStep(const QString& run, long nth)
{
    static long steps = 0;
    static long killAt = 0;
    const pid_t pid = ::fork();
    if (pid == 0) {
        qputenv("XDG_DATA_HOME", (run + QStringLiteral("/xdg")).toLocal8Bit());
        steps = 0;
        killAt = nth;
        setFileStepHookForTests([] {
            if (++steps == killAt)
                ::raise(SIGKILL);
        });
        {
            MainWindowUnderTest m;
            m.window->Form_Load();
            m.window->close();
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Pictures moved into a new album (a folder the move makes) or an existing one, on the same disk
// and across file systems, the move killed at each step before a picture went (while it makes
// the target's folders, hides them and writes its records), then the next start: nothing is said,
// every picture is in one place with its title, no temporary is left, and the target opens where
// it stands (the new one as the empty album it was made for). A move into a new album on the same
// disk is also taken back by a start killed at each of its own steps first: a hundred and more
// runs, a test of its own.
class NewAlbumKills : public KillRecovery
{
protected:
    // target: "/new" or "/dst"; killStarts: before the start that takes the move back, one killed
    // at its first step, then one at its second, and so on until one gets to the end.
    void takenBackAtEachStep(const QString& target, bool crossDevice, bool killStarts)
    {
        const QString name = QStringLiteral("new%1%2%3")
                                 .arg(target.mid(1), crossDevice ? QStringLiteral("-across") : QString(),
                                      killStarts ? QStringLiteral("-starts") : QString());
        SCOPED_TRACE(name.toStdString());
        targetAlbum = target;
        int takenBack = 0;
        for (long step = 1;; ++step) {
            bool pending = true;
            for (long startStep = killStarts ? 1 : 0; pending; ++startStep) {
                SCOPED_TRACE(QStringLiteral("move step %1, start step %2").arg(step).arg(startStep).toStdString());
                const QString run =
                    freshRun(Op::PictureMove, QStringLiteral("%1-%2-%3").arg(name).arg(step).arg(startStep));
                const QString data = run + QStringLiteral("/xdg/VELMORAN/Zendravolist");
                ASSERT_TRUE(runChild(Op::PictureMove, run, step, Stop::Kill, crossDevice).killed);
                const std::optional<OperationJournal> j = readJournal(data);
                // Killed before its journal was in place (then nothing changed), or once it
                // promised the pictures to the target (then the start completes the move).
                if (!j && step < 4) {
                    QDir(run).removeRecursively();
                    break;
                }
                if (!j || j->phase != 0) {
                    QDir(run).removeRecursively();
                    step = -1;
                    break;
                }
                pending = startStep > 0 && startKilledAtStep(run, startStep) && journalPending(data);
                const QStringList shown = startProgram(run);
                EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
                checkPictures(Op::PictureMove, run);
                // A move killed before it made its new folder leaves none.
                const QString album = run + targetAlbum;
                qputenv("XDG_DATA_HOME", (run + QStringLiteral("/xdg")).toLocal8Bit());
                if (QFileInfo::exists(album)) {
                    MainWindowUnderTest m;
                    ASSERT_TRUE(m.window->Form_Load());
                    EXPECT_EQ(
                        m.window->findChild<frmMainNavigation*>()->opening().OpenAlbum(album, false, false, false),
                        AlbumOpening::kOpened)
                        << album.toStdString() << ": " << prompt().shownTexts().join(QLatin1Char('\n')).toStdString();
                    m.window->close();
                }
                if (HasFailure())
                    return;
                ++takenBack;
                QDir(run).removeRecursively();
            }
            if (step < 0)
                break;
        }
        EXPECT_GT(takenBack, 3) << "the move was taken back at several steps";
    }
};

TEST_F(NewAlbumKills, AMoveIntoANewAlbumKilledBeforeAPictureWentIsTakenBackToAnAlbumThatOpens)
{
    const struct
    {
        const char* target;
        bool crossDevice;
    } cases[] = {{"/new", true}, {"/dst", false}, {"/dst", true}};
    for (const auto& c : cases) {
        takenBackAtEachStep(QLatin1String(c.target), c.crossDevice, false);
        if (HasFailure())
            return;
    }
}

TEST_F(NewAlbumKills, AMoveIntoANewAlbumKilledBeforeAPictureWentIsTakenBackThroughAStartKilledAtEachOfItsSteps)
{
    takenBackAtEachStep(QStringLiteral("/new"), false, true);
}

TEST_F(KillRecovery, PicturesRestoredFromTheTrash)
{
    exercise(Op::TrashRestore, Stop::Kill);
}

// An album whose folder is a card or partition mounted there: pictures moved into it, and
// pictures deleted out of it into the trash.
TEST_F(KillRecovery, AlbumsThatAreMountPoints)
{
    if (!inRunWithDisks())
        return;
    for (const auto& [op, album] : {std::pair{Op::PictureMove, "/dst"}, std::pair{Op::TrashDelete, "/src"}}) {
        SCOPED_TRACE(album);
        mountedAlbum = QLatin1String(album);
        exercise(op, Stop::Kill);
        if (HasFailure())
            return;
    }
}

// The lists remember the album under its old folder when a kill stops its move or merge;
// the start that completes it brings them to the new folder, and they are saved so.
TEST_F(KillRecovery, AMoveCompletedAtTheStartTakesTheListsAlong)
{
    const struct
    {
        Op op;
        const char* newFolder;
    } cases[] = {{Op::AlbumMove, "/moved/src"}, {Op::FolderMerge, "/merge/src"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.op));
        const QString run = killedHalfWayWithAList(c.op, QStringLiteral("listed%1").arg(int(c.op)));
        const QString data = run + QStringLiteral("/xdg/VELMORAN/Zendravolist");
        const QString newFolder = run + QLatin1String(c.newFolder);
        qputenv("XDG_DATA_HOME", (run + QStringLiteral("/xdg")).toLocal8Bit());
        {
            MainWindowUnderTest m;
            ASSERT_TRUE(m.window->Form_Load());
            EXPECT_FALSE(journalPending(data));
            EXPECT_FALSE(QFileInfo::exists(run + QStringLiteral("/src")));
            ASSERT_EQ(m.window->ListObj()->ListN(0), 1);
            EXPECT_EQ(m.window->ListObj()->AlbFolder(0, 0).toStdString(), newFolder.toStdString());
            m.window->close();
        }
        clsListView saved(data);
        saved.ListOpen();
        ASSERT_EQ(saved.ListN(0), 1);
        EXPECT_EQ(saved.AlbFolder(0, 0).toStdString(), newFolder.toStdString());
        EXPECT_EQ(saved.AlbTitle(0, 0), QStringLiteral("旅"));
        saved.ListClose();
        if (c.op == Op::FolderMerge)
            checkPictures(c.op, run);
    }
}

// The merge's drive was not there at the start, so its journal waited and the start said
// nothing; once the drive is back, the settle that every operation makes first completes
// the merge with its information and lists in the running window.
TEST_F(KillRecovery, AMergeWhoseDriveComesBackIsSettledWholeWhileTheWindowRuns)
{
    LoopDisk disk;
    const QString run = mergeKilledHalfWayOnADrive(disk, QStringLiteral("waiting"));
    if (!m_unprepared.isEmpty())
        GTEST_SKIP() << "No loop device may be mounted here (" << m_unprepared.toStdString() << ").";
    const QString data = run + QStringLiteral("/xdg/VELMORAN/Zendravolist");
    const QString newFolder = run + QStringLiteral("/merge/src");
    ASSERT_TRUE(disk.detach());

    qputenv("XDG_DATA_HOME", (run + QStringLiteral("/xdg")).toLocal8Bit());
    {
        MainWindowUnderTest m;
        ASSERT_TRUE(m.window->Form_Load());
        EXPECT_TRUE(prompt().shown().isEmpty()) << "the start says nothing";
        EXPECT_TRUE(operationPending(data));
        ASSERT_TRUE(disk.mountAgain());
        EXPECT_TRUE(settlePendingOperation(data));
        EXPECT_FALSE(operationPending(data));
        ASSERT_EQ(m.window->ListObj()->ListN(0), 1);
        EXPECT_EQ(m.window->ListObj()->AlbFolder(0, 0).toStdString(), newFolder.toStdString());
        m.window->close();
    }
    EXPECT_TRUE(prompt().shown().isEmpty());
    checkPictures(Op::FolderMerge, run);
}

// An album of a merge whose drive is not there does not open (it is split over two
// folders); once the drive is back, opening it settles the merge first.
TEST_F(KillRecovery, AnAlbumOfAMergeWaitingForItsDriveOpensOnlyOnceTheMergeIsSettled)
{
    LoopDisk disk;
    const QString run = mergeKilledHalfWayOnADrive(disk, QStringLiteral("opening"));
    if (!m_unprepared.isEmpty())
        GTEST_SKIP() << "No loop device may be mounted here (" << m_unprepared.toStdString() << ").";
    const QString data = run + QStringLiteral("/xdg/VELMORAN/Zendravolist");
    ASSERT_TRUE(disk.detach());

    qputenv("XDG_DATA_HOME", (run + QStringLiteral("/xdg")).toLocal8Bit());
    {
        MainWindowUnderTest m;
        ASSERT_TRUE(m.window->Form_Load());
        AlbumOpening& opening = m.window->findChild<frmMainNavigation*>()->opening();
        EXPECT_NE(opening.OpenAlbum(run + QStringLiteral("/src"), false, false, false), AlbumOpening::kOpened);
        EXPECT_FALSE(m.window->ORVI1().AlbOpened());
        EXPECT_TRUE(operationPending(data));
        ASSERT_EQ(prompt().shown().size(), 1);
        EXPECT_TRUE(prompt().shown().first().text.contains(QStringLiteral("このアルバムを開けません")))
            << prompt().shown().first().text.toStdString();
        // Nor is its folder, or the folder holding it, deleted from the tree meanwhile.
        for (const QString& folder : {run + QStringLiteral("/src"), run}) {
            m.window->findChild<frmMainFolderOperations*>()->operations().MoveCopyDeleteFolder(
                FolderOperations::kDelete, folder, QString());
            EXPECT_TRUE(QFileInfo(run + QStringLiteral("/src")).isDir());
            EXPECT_TRUE(prompt().shown().last().text.contains(QStringLiteral("このフォルダは操作できません")))
                << prompt().shown().last().text.toStdString();
        }
        EXPECT_TRUE(operationPending(data));

        ASSERT_TRUE(disk.mountAgain());
        EXPECT_EQ(opening.OpenAlbum(run + QStringLiteral("/merge/src"), false, false, false), AlbumOpening::kOpened);
        EXPECT_FALSE(operationPending(data));
        EXPECT_EQ(m.window->ORVI1().PicN(), pictureCount + 3) << "the merged album holds every picture";
        m.window->close();
    }
    EXPECT_EQ(prompt().shown().size(), 3);
    checkPictures(Op::FolderMerge, run);
}

// The disk fills up once a merge's files have moved, before the information of its albums is
// merged: the window that opens the moved album at once and a start before the disk is freed
// keep the journal and say why; the start after the disk is freed merges every title.
TEST_F(KillRecovery, AMergeWhoseInformationMeetsAFullDiskWaitsUntilTheDiskIsFreed)
{
    const QString run = freshRun(Op::FolderMerge, QStringLiteral("fullinfo"));
    const QString data = run + QStringLiteral("/xdg/VELMORAN/Zendravolist");
    qputenv("XDG_DATA_HOME", (run + QStringLiteral("/xdg")).toLocal8Bit());
    // Every box that says something could not be done says why: the disk is full (the drive is
    // there, and no box asks to connect it or names no reason).
    auto everyBoxSaysWhy = [](qsizetype from) {
        for (qsizetype i = from; i < prompt().shown().size(); ++i) {
            const QString text = prompt().shown()[i].text;
            if (text.contains(QStringLiteral("できません")) || text.contains(QStringLiteral("エラー")))
                EXPECT_TRUE(text.contains(systemReasonText(ENOSPC))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("ドライブを接続"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("Err.Number"))) << text.toStdString();
        }
    };
    {
        MainWindowUnderTest m;
        ASSERT_TRUE(m.window->Form_Load());
        AlbumOpening& opening = m.window->findChild<frmMainNavigation*>()->opening();
        ASSERT_EQ(opening.OpenAlbum(run + QStringLiteral("/src"), false, false, false), AlbumOpening::kOpened);
        setForceCrossDeviceForTests(otherMount().isEmpty());
        g_fillWhenEmpty = run + QStringLiteral("/src");
        setFileStepHookForTests(&fillWhenEmpty);
        prompt().queueAnswer(MsgResult::Yes); // replace the picture of the same name
        m.window->findChild<frmMainFolderOperations*>()->operations().MoveCopyDeleteFolder(
            FolderOperations::kMove, run + QStringLiteral("/src"), otherSide(run) + QStringLiteral("/merge"));
        setFileStepHookForTests(nullptr);
        setForceCrossDeviceForTests(false);
        EXPECT_TRUE(journalPending(data)) << "the re-opening of the moved album kept the journal";
        m.window->close();
    }
    everyBoxSaysWhy(0);
    const qsizetype before = prompt().shown().size();
    {
        MainWindowUnderTest m;
        m.window->Form_Load();
        m.window->close();
    }
    EXPECT_TRUE(journalPending(data)) << "a start before the disk is freed keeps it";
    EXPECT_GT(prompt().shown().size(), before) << "and says so";
    everyBoxSaysWhy(before);
    setWriteFailureForTests(0);

    const QStringList shown = startProgram(run);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
    checkPictures(Op::FolderMerge, run);
}

// The merge's drive goes while the information of its albums is merged: the box says the drive
// went (not that the disk is full), the journal stays, and once the drive is back the next start
// merges every title.
TEST_F(KillRecovery, AMergeWhoseDriveGoesDuringItsInformationStepSaysSoAndIsCompletedOnceItIsBack)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "Loop devices need the administrator: the drive that goes away is not tried.";
    const QString run = freshRun(Op::FolderMerge, QStringLiteral("drivegoes"));
    const QString data = run + QStringLiteral("/xdg/VELMORAN/Zendravolist");
    qputenv("XDG_DATA_HOME", (run + QStringLiteral("/xdg")).toLocal8Bit());
    const QString merge = otherSide(run) + QStringLiteral("/merge");
    LoopDisk disk;
    if (const QString why = putOnDrive(disk, merge); !why.isEmpty())
        GTEST_SKIP() << "No loop device may be mounted here (" << why.toStdString() << ").";
    {
        MainWindowUnderTest m;
        ASSERT_TRUE(m.window->Form_Load());
        setForceCrossDeviceForTests(otherMount().isEmpty());
        g_fillWhenEmpty = run + QStringLiteral("/src");
        g_unplug = merge;
        setFileStepHookForTests(&unplugWhenEmpty);
        prompt().queueAnswer(MsgResult::Yes); // replace the picture of the same name
        m.window->findChild<frmMainFolderOperations*>()->operations().MoveCopyDeleteFolder(
            FolderOperations::kMove, run + QStringLiteral("/src"), merge);
        setFileStepHookForTests(nullptr);
        setForceCrossDeviceForTests(false);
        m.window->close();
    }
    ASSERT_TRUE(g_unplug.isEmpty() && !QFileInfo::exists(merge + QStringLiteral("/src")))
        << "the drive went during the operation";
    EXPECT_TRUE(prompt().shownTexts().join(QLatin1Char('\n')).contains(QStringLiteral("ドライブを接続")))
        << prompt().shownTexts().join(QLatin1Char('\n')).toStdString();
    for (const QString& text : prompt().shownTexts()) {
        EXPECT_FALSE(text.contains(QStringLiteral("ディスクの空き"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Err.Number"))) << text.toStdString();
    }
    EXPECT_TRUE(operationPending(data)) << "the journal waits for the drive";

    ASSERT_TRUE(disk.mountAgain());
    const QStringList shown = startProgram(run);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
    checkPictures(Op::FolderMerge, run);
}

// The merge's drive is away at the next start, but the folder it is mounted on stays: the
// journal waits and nothing moves into that folder; once the drive is back all is completed.
TEST_F(KillRecovery, AMergeWaitsForItsDriveThoughTheFolderItIsMountedOnStays)
{
    if (!inRunWithDisks())
        return;
    // Names of their own in each repeat: the other file system outlives a run.
    static int repeat = 0;
    const QString name = QStringLiteral("away%1").arg(++repeat);
    const ChildEnd whole =
        runChild(Op::FolderMerge, freshRun(Op::FolderMerge, name + QStringLiteral("-counted")), -1, Stop::Kill, false);
    const QString run = freshRun(Op::FolderMerge, name);
    const QString data = run + QStringLiteral("/xdg/VELMORAN/Zendravolist");
    const QString merge = otherSide(run) + QStringLiteral("/merge"), disk = otherSide(run) + QStringLiteral("/disk");
    // The merge's folder is a drive of its own, which keeps its files while it is not mounted.
    ASSERT_TRUE(QDir().mkpath(disk));
    ASSERT_TRUE(mountDisk(disk));
    ASSERT_TRUE(copyTree(merge + QStringLiteral("/src"), disk + QStringLiteral("/src")));
    ASSERT_TRUE(deleteTree(merge + QStringLiteral("/src")));
    auto plugIn = [&] {
        return ::mount(QFile::encodeName(disk).constData(), QFile::encodeName(merge).constData(), nullptr, MS_BIND,
                       nullptr) == 0;
    };
    ASSERT_TRUE(plugIn());
    ASSERT_TRUE(runChild(Op::FolderMerge, run, whole.steps / 2, Stop::Kill, false).killed);
    ASSERT_TRUE(journalPending(data));

    ASSERT_EQ(::umount2(QFile::encodeName(merge).constData(), 0), 0);
    QStringList shown = startProgram(run);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(operationPending(data)) << "the journal waits for the drive";
    EXPECT_TRUE(QDir(merge).isEmpty()) << "nothing moved into the folder the drive is mounted on";

    ASSERT_TRUE(plugIn());
    shown = startProgram(run);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
    checkPictures(Op::FolderMerge, run);
}

// A merge killed in the middle of its files on a drive that is then unmounted and mounted again
// at the same place from another device (its device number changes): the drive is back, and
// the next start completes the merge with every title.
TEST_F(KillRecovery, AMergeOnADriveMountedAgainFromAnotherDeviceIsCompletedAtTheNextStart)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "Loop devices need the administrator: the case of a drive mounted again is not tried.";
    LoopDisk disk;
    const QString drive = tempDir() + QStringLiteral("/remount");
    if (const QString why = disk.mountOn(drive); !why.isEmpty())
        GTEST_SKIP() << "No loop device may be mounted here (" << why.toStdString()
                     << "): the case of a drive mounted again is not tried.";
    const ChildEnd whole =
        runChild(Op::FolderMerge, freshRun(Op::FolderMerge, QStringLiteral("remount-counted")), -1, Stop::Kill, true);
    ASSERT_GT(whole.steps, 3);
    // Both albums, and the data folder, on the drive.
    const QString run = freshRun(Op::FolderMerge, QStringLiteral("remount/albums"));
    const QString data = run + QStringLiteral("/xdg/VELMORAN/Zendravolist");
    ASSERT_TRUE(runChild(Op::FolderMerge, run, whole.steps / 2, Stop::Kill, true).killed);
    ASSERT_TRUE(journalPending(data));
    struct stat before = {}, after = {};
    ASSERT_EQ(::stat(QFile::encodeName(run).constData(), &before), 0);

    const QString why = disk.mountAgainFromAnotherDevice();
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    ASSERT_EQ(::stat(QFile::encodeName(run).constData(), &after), 0);
    ASSERT_NE(before.st_dev, after.st_dev) << "the drive came back under another device number";
    ASSERT_TRUE(journalPending(data));

    const QStringList shown = startProgram(run);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(QFileInfo::exists(run + QStringLiteral("/src"))) << "the merge was completed";
    checkPictures(Op::FolderMerge, run);
}

// An album move killed before its information folder moved, and a folder of that name made at
// the target since by someone else: the information is completed into it from the source, and
// no title or comment is lost.
TEST_F(KillRecovery, AnAlbumMovesInformationIntoAFolderOfItsNameThatItDidNotMake)
{
    const QString info = QStringLiteral("/") + orvi::kSFolderName;
    // The first step at which the journal stands: the pictures move first, the information last.
    QString run, data;
    for (long stopAt = 1; stopAt < 40 && !journalPending(data); ++stopAt) {
        run = freshRun(Op::AlbumMove, QStringLiteral("foreigninfo%1").arg(stopAt));
        data = run + QStringLiteral("/xdg/VELMORAN/Zendravolist");
        ASSERT_TRUE(runChild(Op::AlbumMove, run, stopAt, Stop::Kill, true).killed);
    }
    ASSERT_TRUE(journalPending(data));
    ASSERT_TRUE(QFileInfo(run + QStringLiteral("/src") + info).isDir()) << "killed before the information moved";
    ASSERT_TRUE(QDir().mkpath(run + QStringLiteral("/moved/src") + info));

    const QStringList shown = startProgram(run);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(journalPending(data));
    EXPECT_FALSE(QFileInfo::exists(run + QStringLiteral("/src"))) << "the move was completed";
    checkPictures(Op::AlbumMove, run);
}

TEST_F(KillRecovery, DiskFillsUpDuringEachOperation)
{
    for (Op op : {Op::PictureMove, Op::TrashDelete, Op::AlbumMove}) {
        SCOPED_TRACE(int(op));
        exercise(op, Stop::DiskFull);
        if (HasFailure())
            return;
    }
}

} // namespace
} // namespace zv::test
