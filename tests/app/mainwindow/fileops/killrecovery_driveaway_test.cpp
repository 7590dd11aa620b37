// Operations killed half-way whose drive is then away, or whose files can no longer be proven
// (every inode number changed on a disk that keeps them), and the next start
// of the real program. A journal that waits blocks only the albums and folders its operation
// changes, its box names the drive and lets the user stop waiting; a journal set aside (the
// wait stopped, or its files not the ones recorded) changes no picture file, yet every title
// and comment goes with its picture, and a split album move is finished by moving the rest.
// The drives are ext4 images on loop devices (the administrator only; skipped elsewhere).

#include "app/foundation/journal/operationjournal.h"
#include "control/base/binaryinfofile.h"
#include "tests/app/mainwindow/fileops/killrecoveryfixture.h"
#include "tests/control/spareuser.h"
#include "tests/support/eventwait.h"
#include "tests/support/handover.h"
#include "tests/support/treedigest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <grp.h>

namespace zv::test {
namespace {

// The card mounted on g_detachFolder pulled (a lazy unmount) the nth time a picture is about to
// be made or renamed in its folder, just after that folder was proved on the card: a card pulled
// between the look at its drive and the picture's own step.
int g_picturePlacements = 0;
int g_pullAtPlacement = 0;

void pullAtPicturePlacement(const QString& entry)
{
    if (entry.startsWith(g_detachFolder + QLatin1Char('/')) && entry.endsWith(QLatin1String(".jpg")) &&
        ++g_picturePlacements == g_pullAtPlacement)
        ::umount2(QFile::encodeName(g_detachFolder).constData(), MNT_DETACH);
}

// The kinds of card an album on a card is tried on: ext4, and exFAT as a camera writes it.
struct Card
{
    LoopDisk::Kind kind;
    const char* name;
};
const Card kCards[] = {{LoopDisk::Kind::Ext4, "ext4"}, {LoopDisk::Kind::ExFat, "exfat"}};

// The question a close asks about the unsaved edits of an album whose card went, answered so
// (the test's prompt answers and records every box, this one too).
class AnswerTheDiskQuestion : public PromptService
{
public:
    explicit AnswerTheDiskQuestion(MsgResult answer) : m_answer(answer) { setPromptService(this); }
    ~AnswerTheDiskQuestion() override { setPromptService(&prompt()); }
    AnswerTheDiskQuestion(const AnswerTheDiskQuestion&) = delete;
    AnswerTheDiskQuestion& operator=(const AnswerTheDiskQuestion&) = delete;
    MsgResult messageBox(const MessageBoxRequest& request) override
    {
        if (request.title == QStringLiteral("ディスク交換確認"))
            prompt().queueAnswer(m_answer);
        return prompt().messageBox(request);
    }
    QString inputBox(const InputBoxRequest& request) override { return prompt().inputBox(request); }

private:
    MsgResult m_answer;
};

class DriveAway : public KillRecovery
{
protected:
    static QString dataOf(const QString& run) { return run + QStringLiteral("/xdg/VELMORAN/Zendravolist"); }

    // A run of the operation killed on its way (an album move while its pictures go, before its
    // information follows), its steps counted on a run of its own.
    void killHalfWay(Op op, const QString& counted, const QString& run)
    {
        const ChildEnd whole = runChild(op, counted, -1, Stop::Kill, true);
        ASSERT_GT(whole.steps, 3);
        ASSERT_TRUE(runChild(op, run, whole.steps / (op == Op::AlbumMove ? 4 : 2), Stop::Kill, true).killed);
        ASSERT_TRUE(journalPending(dataOf(run)));
        if (op == Op::AlbumMove)
            ASSERT_TRUE(QFileInfo::exists(run + sourceAlbum + QStringLiteral("/sFolder")))
                << "killed before the information went";
    }

    // Every picture once, in an album whose information gives it its own title and comment (or
    // in the internal trash, whose table the trash tests check). An album that a journal set
    // aside left may still list pictures that went (no record is dropped); opening it settles that.
    // untitled: a folder whose pictures' titles its journal keeps (they count, without titles).
    void everyTitleWithItsPicture(const QStringList& albums, const QString& trash = {}, const QString& untitled = {})
    {
        QMap<int, int> seen;
        for (const QString& name : trash.isEmpty() ? QStringList() : QDir(trash).entryList({QStringLiteral("*.jpg")}))
            ++seen[original.value(hashOf(trash + QLatin1Char('/') + name), -1)];
        for (const QString& name :
             untitled.isEmpty() ? QStringList() : QDir(untitled).entryList({QStringLiteral("*.jpg")}))
            ++seen[original.value(hashOf(untitled + QLatin1Char('/') + name), -1)];
        for (const QString& folder : albums) {
            orvi::AlbumInfo info;
            auto table = std::make_unique<orvi::PictureTable>();
            bool old = false;
            orvi::OpenAlbumInfo(folder, info, *table, old);
            for (const QString& name : QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files)) {
                const int id = original.value(hashOf(folder + QLatin1Char('/') + name), -1);
                ASSERT_GE(id, 0) << name.toStdString() << " is none of the pictures";
                ++seen[id];
                int at = -1;
                for (int i = 0; i < info.PicN && at < 0; ++i)
                    if ((*table)[size_t(i)].FileName == name)
                        at = i;
                ASSERT_GE(at, 0) << folder.toStdString() << "/" << name.toStdString() << " has no title";
                EXPECT_EQ((*table)[size_t(at)].Title, titleOf(id)) << name.toStdString();
                EXPECT_EQ((*table)[size_t(at)].Comment, commentOf(id)) << name.toStdString();
            }
        }
        for (auto it = original.cbegin(); it != original.cend(); ++it)
            if (replaced.contains(it.value()))
                EXPECT_LE(seen.value(it.value()), 1) << "picture " << it.value();
            else
                EXPECT_EQ(seen.value(it.value()), 1) << "picture " << it.value() << " is found once";
    }

    // Every inode number the journal recorded changed on a file system that keeps its numbers
    // (not a card's: those prove their files by place), as if every file had been put anew.
    static void renumberInodes(const QString& data)
    {
        std::optional<OperationJournal> j = readJournal(data);
        ASSERT_TRUE(j);
        const auto renumber = [](FileIdentity& id) {
            if (id.present())
                id.inode += 7000001;
        };
        for (FileIdentity* id : {&j->sourceRoot, &j->targetRoot, &j->targetParent})
            renumber(*id);
        for (JournalFolder& f : j->folders)
            renumber(f.identity);
        for (JournalFile& f : j->files) {
            renumber(f.source);
            renumber(f.replaced);
        }
        ASSERT_TRUE(writeFileAtomically(journalPath(data), j->encode()));
    }

    // The user moves the album at `album` into `parent` again, in the running window: it says nothing.
    void moveAlbumAgain(const QString& run, const QString& album, const QString& parent)
    {
        for (const QString& box : tryMoveAlbum(run, album, parent))
            ADD_FAILURE() << "the move says: " << box.toStdString();
    }

    // The same; the boxes it showed. edit: what the user does in the album before moving it.
    QStringList tryMoveAlbum(const QString& run, const QString& album, const QString& parent,
                             const std::function<void(orvi::IORVI&)>& edit = {})
    {
        QStringList boxes;
        qputenv("XDG_DATA_HOME", (run + QStringLiteral("/xdg")).toLocal8Bit());
        MainWindowUnderTest m;
        frmMain& w = *m.window;
        EXPECT_TRUE(w.Form_Load());
        EXPECT_EQ(w.findChild<frmMainNavigation*>()->opening().OpenAlbum(album, false, false, false),
                  AlbumOpening::kOpened);
        if (edit)
            edit(w.ORVI1());
        ShellOperations shell(w.ORVI1(), w.openAlbum(), w.folders().StockRootFolder);
        RecordingAlbumHost host;
        host.chosenFolder = parent;
        AlbumTransferCommand command(w.ORVI1(), w.openAlbum(), w.settings(), w.folders(), m.tables.PicExt, shell, host);
        const qsizetype before = prompt().shown().size();
        command.mnuAlbumMove_Click();
        for (qsizetype i = before; i < prompt().shown().size(); ++i)
            boxes.append(prompt().shown()[i].text);
        w.close();
        return boxes;
    }

    // An album move killed half-way whose files the next start cannot prove (every inode
    // renumbered): set aside, the album split over src and moved/src.
    void splitByTheStart(const QString& run)
    {
        killHalfWay(Op::AlbumMove, freshRun(Op::AlbumMove, QFileInfo(run).fileName() + QStringLiteral("-counted")),
                    run);
        if (HasFatalFailure())
            return;
        renumberInodes(dataOf(run));
        const QString shown = startProgramInChild(run).join(QLatin1Char('\n'));
        ASSERT_TRUE(shown.contains(QStringLiteral("二つのフォルダに分かれています"))) << shown.toStdString();
        ASSERT_FALSE(QDir(run + QStringLiteral("/src")).entryList({QStringLiteral("*.jpg")}).isEmpty());
        ASSERT_FALSE(QDir(run + QStringLiteral("/moved/src")).entryList({QStringLiteral("*.jpg")}).isEmpty());
    }

    // The same onto the card mounted on the run's /moved, which is taken out before the next
    // start: the move waits for it, the user stops the wait on opening the half left behind, and
    // once the card is back, opening its half gives it its titles.
    void splitOnACardTakenOut(LoopDisk& disk, const QString& run, const QString& name)
    {
        killHalfWay(Op::AlbumMove, freshRun(Op::AlbumMove, name + QStringLiteral("-counted")), run);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(disk.unmount());
        EXPECT_TRUE(startProgramInChild(run).isEmpty());
        ASSERT_EQ(waitingJournals(dataOf(run)).size(), 1) << "the move waits for the card";
        const auto open = [&](const QString& album) {
            qputenv("XDG_DATA_HOME", (run + QStringLiteral("/xdg")).toLocal8Bit());
            MainWindowUnderTest m;
            ASSERT_TRUE(m.window->Form_Load());
            m.window->settings().NewAlbumMakeDescription = 0;
            EXPECT_EQ(m.window->findChild<frmMainNavigation*>()->opening().OpenAlbum(album, false, false, false),
                      AlbumOpening::kOpened);
            m.window->close();
        };
        prompt().clear();
        prompt().queueAnswer(MsgResult::Yes); // stop waiting
        open(run + QStringLiteral("/src"));
        ASSERT_TRUE(disk.mountAgain());
        open(run + QStringLiteral("/moved/src"));
        prompt().clear();
        ASSERT_FALSE(QDir(run + QStringLiteral("/src")).entryList({QStringLiteral("*.jpg")}).isEmpty());
        ASSERT_FALSE(QDir(run + QStringLiteral("/moved/src")).entryList({QStringLiteral("*.jpg")}).isEmpty());
    }

    // The album src of a run moved into a folder of the run (folder: "/card"), as sourceAlbum says.
    static bool sourceMovedInto(const QString& run, const QString& folder)
    {
        return QDir().mkpath(run + folder) &&
               QDir().rename(run + QStringLiteral("/src"), run + folder + QStringLiteral("/src"));
    }

    static QStringList setAsideJournals(const QString& data)
    {
        return QDir(data).entryList(
            {QStringLiteral("OperationJournal.json.damaged-*"), QStringLiteral("OperationJournal.json.stopped-*")},
            QDir::Files | QDir::Hidden);
    }

    // The pictures of the folders by path (hidden ones too: what a merge set aside), with their
    // bytes' digest.
    static QMap<QString, QByteArray> picturesIn(const QStringList& folders)
    {
        QMap<QString, QByteArray> pictures;
        for (const QString& folder : folders)
            for (const QString& file : QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files | QDir::Hidden))
                pictures.insert(folder + QLatin1Char('/') + file, hashOf(folder + QLatin1Char('/') + file));
        return pictures;
    }

    static QString lastBox() { return prompt().shown().isEmpty() ? QString() : prompt().shown().last().text; }

    // The album's own record the user gave it: its title, comment, date and index picture.
    static void giveAlbumItsOwnRecord(const QString& folder, int indexPicNo)
    {
        orvi::AlbumInfo info;
        auto table = std::make_unique<orvi::PictureTable>();
        bool old = false;
        ASSERT_EQ(orvi::OpenAlbumInfo(folder, info, *table, old), orvi::kInfoPicInfo3);
        info.AlbTitle = kAlbumTitle;
        info.AlbComment = kAlbumComment;
        info.AlbDate = kAlbumDate;
        info.IndexPicNo = int16_t(indexPicNo);
        ASSERT_TRUE(orvi::SaveAlbumInfo(folder, info, *table, true).ok());
    }
    static QString pictureName(int i) { return QStringLiteral("L%1.jpg").arg(i, 3, 10, QChar('0')); }

    // The album's information in the folder holds the album's own record, its index picture the
    // one named (none: not looked at).
    static void albumsOwnRecordIn(const QString& folder, const QString& indexName)
    {
        orvi::AlbumInfo info;
        auto table = std::make_unique<orvi::PictureTable>();
        bool old = false;
        ASSERT_EQ(orvi::OpenAlbumInfo(folder, info, *table, old), orvi::kInfoPicInfo3) << folder.toStdString();
        EXPECT_EQ(info.AlbTitle, kAlbumTitle) << folder.toStdString();
        EXPECT_EQ(info.AlbComment, kAlbumComment);
        EXPECT_EQ(info.AlbDate, kAlbumDate);
        if (indexName.isEmpty())
            return;
        ASSERT_TRUE(info.IndexPicNo >= 0 && info.IndexPicNo < info.PicN);
        EXPECT_EQ((*table)[size_t(info.IndexPicNo)].FileName, indexName);
    }

    // Pictures of the merge's target named as the source's and of their very size, each with a
    // title and comment of its own (two cameras' IMG_0001.JPG): the merge replaces them.
    void sameSizedNamesakes(const QString& source, const QString& target, const QList<int>& numbers)
    {
        for (const int n : numbers) {
            QByteArray bytes = readFile(source + QLatin1Char('/') + pictureName(n));
            const qsizetype jfif = bytes.indexOf(QByteArray("JFIF\0", 5));
            ASSERT_GT(jfif, 0);
            bytes[jfif + 9] = char(bytes[jfif + 9] ^ 0x5a); // its density: other bytes, the same size
            const QString path = target + QLatin1Char('/') + pictureName(n);
            ASSERT_TRUE(writeFile(path, bytes));
            original.insert(hashOf(path), 3000 + n);
            replaced.insert(3000 + n);
        }
        orvi::ORVI control;
        prepareControl(control, tempDir() + QStringLiteral("/setup-data"), tempDir());
        control.AlbumOpen(target, true, false);
        ASSERT_TRUE(control.AlbOpened());
        for (int16_t p = 0; p < control.PicN(); ++p)
            if (const int id = original.value(hashOf(target + QLatin1Char('/') + control.FileName(p)), -1);
                id >= 3000) {
                control.setTitle(p, titleOf(id));
                control.setComment(p, commentOf(id));
            }
        ASSERT_TRUE(control.AlbumClose(QString(), QString(), true));
    }

    // The steps of a picture move's records at the target and of its first pictures.
    static constexpr long kFirstSteps = 12;

    // The program's start in a child process, killed (as kill -9 would) at the first of its file
    // steps that finds the folder's list of hidden marks written and its album information not
    // yet: the start's write of the titles into that folder half done. True when it was killed.
    static bool startKilledWritingInto(const QString& run, const QString& folder)
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            qputenv("XDG_DATA_HOME", (run + QStringLiteral("/xdg")).toLocal8Bit());
            s_writingInto = folder;
            setFileStepHookForTests(&killWhenHalfWritten);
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
    static void killWhenHalfWritten()
    {
        if (QFileInfo::exists(s_writingInto + QStringLiteral("/.hidden")) &&
            !orvi::HoldsAlbumInformation(s_writingInto))
            ::raise(SIGKILL);
    }
    inline static QString s_writingInto;

    inline static const QString kAlbumTitle = QStringLiteral("京都旅行 2024");
    inline static const QString kAlbumComment = QStringLiteral("紅葉の季節に家族で");
    static constexpr double kAlbumDate = 45580;
};

// An album moved from a drive of its own, killed half-way; the next start finds the drive away
// with its mount folder left: the journal waits, saying nothing, while another album opens and
// pictures move between two albums of the system disk. The half-moved album does not open: its
// box names the drive; the user first goes on waiting, then stops. Every title is with its
// picture, and once the drive is back the user finishes the split move.
TEST_F(DriveAway, AnAlbumMoveWaitsForItsDriveStopsOnlyItsAlbumsAndEndsWhenTheUserSays)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "Loop devices need the administrator: the drive that goes away is not tried.";
    const QString run = freshRun(Op::AlbumMove, QStringLiteral("away"));
    const QString data = dataOf(run), src = run + QStringLiteral("/src"), moved = run + QStringLiteral("/moved/src");
    giveAlbumItsOwnRecord(src, 1);
    LoopDisk disk;
    if (const QString why = putOnDrive(disk, src); !why.isEmpty())
        GTEST_SKIP() << "No loop device may be mounted here (" << why.toStdString() << ").";
    killHalfWay(Op::AlbumMove, freshRun(Op::AlbumMove, QStringLiteral("away-counted")), run);
    if (HasFatalFailure())
        return;
    ASSERT_FALSE(QDir(moved).entryList({QStringLiteral("*.jpg")}).isEmpty()) << "killed half-way";
    ASSERT_TRUE(QFileInfo::exists(moved + QLatin1Char('/') + pictureName(2))) << "the index picture went first";
    ASSERT_TRUE(disk.unmount());
    ASSERT_TRUE(QFileInfo(src).isDir()) << "the folder it was mounted on stays";

    const QStringList shown = startProgramInChild(run);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(journalPending(data));
    ASSERT_EQ(waitingJournals(data).size(), 1) << "the journal waits for the drive";

    qputenv("XDG_DATA_HOME", (run + QStringLiteral("/xdg")).toLocal8Bit());
    prompt().clear();
    {
        MainWindowUnderTest m;
        ASSERT_TRUE(m.window->Form_Load());
        AlbumOpening& opening = m.window->findChild<frmMainNavigation*>()->opening();
        ASSERT_EQ(opening.OpenAlbum(run + QStringLiteral("/dst"), false, false, false), AlbumOpening::kOpened);
        const QString other = run + QStringLiteral("/merge/src");
        m.window->findChild<frmMainPictureTransfer*>()->transfer().MoveCopyDeletePictures(2, 1, {0}, other);
        EXPECT_EQ(QDir(other).entryList({QStringLiteral("D*.jpg")}).size(), 1)
            << prompt().shownTexts().join('\n').toStdString();
        // A picture deleted into the internal trash meanwhile.
        m.window->settings().TrashMoveDescription = 0;
        orvi::IORVI& c = m.window->ORVI1();
        c.setSelected(0, true);
        m.window->openAlbum().FocusPicNo = 0;
        prompt().queueAnswer(MsgResult::OK);
        m.window->menus().item(QStringLiteral("mnuEditDeleteInAlb"))->trigger();
        EXPECT_EQ(QDir(TrashFolders::inDataFolder(data).TrashFolder).entryList({QStringLiteral("*.jpg")}).size(), 1)
            << prompt().shownTexts().join('\n').toStdString();
        EXPECT_EQ(waitingJournals(data).size(), 1);

        prompt().queueAnswer(MsgResult::No);
        EXPECT_NE(opening.OpenAlbum(moved, false, false, false), AlbumOpening::kOpened);
        EXPECT_TRUE(lastBox().contains(src)) << "the box names the drive's place: " << lastBox().toStdString();
        EXPECT_TRUE(lastBox().contains(QStringLiteral("待つのをやめますか"))) << lastBox().toStdString();
        EXPECT_EQ(waitingJournals(data).size(), 1) << "it goes on waiting";

        prompt().queueAnswer(MsgResult::Yes);
        EXPECT_EQ(opening.OpenAlbum(moved, false, false, false), AlbumOpening::kOpened);
        EXPECT_TRUE(waitingJournals(data).isEmpty());
        EXPECT_TRUE(prompt().shownTexts().join('\n').contains(moved + QStringLiteral(" : ")))
            << "the box says which album holds which pictures: " << prompt().shownTexts().join('\n').toStdString();
        m.window->close();
    }
    ASSERT_TRUE(disk.mountAgain());
    const QString trash = TrashFolders::inDataFolder(data).TrashFolder;
    everyTitleWithItsPicture({src, moved, run + QStringLiteral("/dst"), run + QStringLiteral("/merge/src")}, trash);

    // The half that went first got the album's own record from the journal (its drive was away).
    albumsOwnRecordIn(moved, pictureName(2));

    moveAlbumAgain(run, src, run + QStringLiteral("/moved"));
    EXPECT_TRUE(QDir(src).entryList({QStringLiteral("*.jpg")}).isEmpty()) << "the rest moved";
    EXPECT_EQ(QDir(moved).entryList({QStringLiteral("*.jpg")}).size(), pictureCount);
    everyTitleWithItsPicture({src, moved, run + QStringLiteral("/dst"), run + QStringLiteral("/merge/src")}, trash);
    albumsOwnRecordIn(moved, pictureName(2));
}

// A folder copy onto a drive of its own, killed half-way, and the drive away at the next start:
// the copy waits, and the album it copies from (which a copy never changes) opens meanwhile.
TEST_F(DriveAway, TheSourceOfACopyThatWaitsForItsDriveOpens)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "Loop devices need the administrator: the drive that goes away is not tried.";
    const QString counted = freshRun(Op::FolderCopy, QStringLiteral("copy-counted"));
    const QString run = freshRun(Op::FolderCopy, QStringLiteral("copy"));
    ASSERT_TRUE(QDir().mkpath(counted + QStringLiteral("/copies")));
    LoopDisk disk;
    if (const QString why = disk.mountOn(run + QStringLiteral("/copies")); !why.isEmpty())
        GTEST_SKIP() << "No loop device may be mounted here (" << why.toStdString() << ").";
    killHalfWay(Op::FolderCopy, counted, run);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(disk.unmount());

    const QStringList shown = startProgramInChild(run);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(waitingJournals(dataOf(run)).size(), 1) << "the copy waits for its drive";
    qputenv("XDG_DATA_HOME", (run + QStringLiteral("/xdg")).toLocal8Bit());
    prompt().clear();
    {
        MainWindowUnderTest m;
        ASSERT_TRUE(m.window->Form_Load());
        EXPECT_EQ(m.window->findChild<frmMainNavigation*>()->opening().OpenAlbum(run + QStringLiteral("/src"), false,
                                                                                 false, false),
                  AlbumOpening::kOpened)
            << prompt().shownTexts().join('\n').toStdString();
        m.window->close();
    }
    EXPECT_EQ(waitingJournals(dataOf(run)).size(), 1);
    // Back, the drive loses the copy's folder at the next start.
    ASSERT_TRUE(disk.mountAgain());
    EXPECT_TRUE(startProgramInChild(run).isEmpty());
    EXPECT_TRUE(waitingJournals(dataOf(run)).isEmpty());
    EXPECT_FALSE(journalPending(dataOf(run)));
}

// An album on a drive of its own merged into the same-named album of the system disk, killed
// after some of its pictures went and before its information followed. Then either the drive is
// away with its mount folder left (the journal waits until the user stops waiting, opening the
// album the merge fills), or back with every recorded inode renumbered (the start sets the journal
// aside). Either way no picture file moves, and every picture that went keeps its title and
// comment from the records the journal saved when the merge began: the source's own information
// is out of reach while its drive is away.
TEST_F(DriveAway, AMergeFromADriveKeepsEveryTitleWhenItsJournalCannotProveItsFiles)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "Loop devices need the administrator: the drive that goes away is not tried.";
    // The album lies on a card of its own, mounted at a fixed folder (a card's root is no album a
    // folder move takes).
    sourceAlbum = QStringLiteral("/card/src");
    // 0: the identities renumbered; 1: the drive away, its mount folder left; 2: and removed.
    for (const int how : {1, 2, 0}) {
        const bool away = how > 0;
        SCOPED_TRACE(how);
        const QString name = QStringLiteral("merge-%1").arg(how);
        const QString counted = freshRun(Op::FolderMerge, name + QStringLiteral("-counted"));
        const QString run = freshRun(Op::FolderMerge, name);
        ASSERT_TRUE(sourceMovedInto(counted, QStringLiteral("/card")) && sourceMovedInto(run, QStringLiteral("/card")));
        const QString data = dataOf(run), src = run + QStringLiteral("/card/src");
        const QString target = run + QStringLiteral("/merge/src");
        // Two of the source's names stand at the target at the same size, one among the pictures
        // that go first, one among those that stay (the last).
        sameSizedNamesakes(src, target, {2, pictureCount});
        sameSizedNamesakes(counted + QStringLiteral("/card/src"), counted + QStringLiteral("/merge/src"),
                           {2, pictureCount});
        LoopDisk disk;
        if (const QString why = putOnDrive(disk, run + QStringLiteral("/card")); !why.isEmpty())
            GTEST_SKIP() << "No loop device may be mounted here (" << why.toStdString() << ").";
        killHalfWay(Op::FolderMerge, counted, run);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(QFileInfo::exists(src + QStringLiteral("/sFolder/PicInfo3.afi")))
            << "killed before the information went";
        ASSERT_FALSE(QDir(target).entryList({QStringLiteral("L0*.jpg")}).isEmpty()) << "killed after pictures went";
        ASSERT_EQ(original.value(hashOf(target + QLatin1Char('/') + pictureName(2))), 2) << "it replaced one";
        const QMap<QString, QByteArray> before = picturesIn({src, target});

        if (away) {
            ASSERT_TRUE(disk.unmount());
            ASSERT_TRUE(QFileInfo(run + QStringLiteral("/card")).isDir()) << "the folder it was mounted on stays";
            if (how == 2) {
                ASSERT_TRUE(QDir().rmdir(run + QStringLiteral("/card")));
            }
            const QStringList shown = startProgramInChild(run);
            EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
            ASSERT_EQ(waitingJournals(data).size(), 1) << "the merge waits for the drive";
            qputenv("XDG_DATA_HOME", (run + QStringLiteral("/xdg")).toLocal8Bit());
            prompt().clear();
            {
                MainWindowUnderTest m;
                ASSERT_TRUE(m.window->Form_Load());
                prompt().queueAnswer(MsgResult::Yes);
                EXPECT_EQ(m.window->findChild<frmMainNavigation*>()->opening().OpenAlbum(target, false, false, false),
                          AlbumOpening::kOpened);
                EXPECT_TRUE(lastBox().contains(QStringLiteral("何も変更していません"))) << lastBox().toStdString();
                EXPECT_TRUE(lastBox().contains(target + QStringLiteral(" : ")))
                    << "the box says which album holds which pictures: " << lastBox().toStdString();
                m.window->close();
            }
            EXPECT_TRUE(waitingJournals(data).isEmpty());
            ASSERT_TRUE(QDir().mkpath(run + QStringLiteral("/card")));
            ASSERT_TRUE(disk.mountAgain());
        } else {
            renumberInodes(data);
            const QString shown = startProgramInChild(run).join(QLatin1Char('\n'));
            EXPECT_TRUE(shown.contains(QStringLiteral("何も変更していません"))) << shown.toStdString();
            EXPECT_TRUE(shown.contains(target + QStringLiteral(" : "))) << "the box names where the titles went\n"
                                                                        << shown.toStdString();
        }
        EXPECT_FALSE(journalPending(data));
        EXPECT_EQ(picturesIn({src, target}), before) << "no picture file moved";
        everyTitleWithItsPicture({src, target, run + QStringLiteral("/dst"), run + QStringLiteral("/moved/src")});
    }
}

// An album move and a folder merge killed half-way whose recorded identities no longer match
// (every inode renumbered): the start changes no picture file and sets the journal aside, yet
// every title and comment is with its picture; the split album move is finished by the user.
TEST_F(DriveAway, AJournalWhoseFilesCannotBeProvenKeepsEveryTitleWithItsPicture)
{
    for (const Op op : {Op::AlbumMove, Op::FolderMerge}) {
        SCOPED_TRACE(int(op));
        const QString name = QStringLiteral("renumbered%1").arg(int(op));
        const QString run = freshRun(op, name), counted = freshRun(op, name + QStringLiteral("-counted"));
        // A merge replaces same-named pictures of the same size, one that goes first, one that stays.
        if (op == Op::FolderMerge)
            for (const QString& each : {run, counted})
                sameSizedNamesakes(each + QStringLiteral("/src"), each + QStringLiteral("/merge/src"),
                                   {2, pictureCount});
        killHalfWay(op, counted, run);
        if (HasFatalFailure())
            return;
        if (op == Op::FolderMerge) {
            ASSERT_EQ(original.value(hashOf(run + QStringLiteral("/merge/src/") + pictureName(2))), 2)
                << "it replaced one";
        }
        const QString data = dataOf(run);
        const QString src = run + QStringLiteral("/src");
        const QString target =
            run + (op == Op::AlbumMove ? QStringLiteral("/moved/src") : QStringLiteral("/merge/src"));
        QMap<QString, QByteArray> before;
        for (const QString& folder : {src, target})
            for (const QString& file : QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files))
                before.insert(folder + QLatin1Char('/') + file, hashOf(folder + QLatin1Char('/') + file));
        renumberInodes(data);

        const QString shown = startProgramInChild(run).join(QLatin1Char('\n'));
        EXPECT_FALSE(journalPending(data));
        EXPECT_TRUE(shown.contains(QStringLiteral("何も変更していません"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(target + QStringLiteral(" : "))) << "the box names where the titles went\n"
                                                                    << shown.toStdString();
        QMap<QString, QByteArray> after;
        for (const QString& folder : {src, target})
            for (const QString& file : QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files))
                after.insert(folder + QLatin1Char('/') + file, hashOf(folder + QLatin1Char('/') + file));
        EXPECT_EQ(after, before) << "no picture file moved";
        const QStringList albums{src, run + QStringLiteral("/moved/src"), run + QStringLiteral("/merge/src"),
                                 run + QStringLiteral("/dst")};
        everyTitleWithItsPicture(albums);
        if (op != Op::AlbumMove)
            continue;
        moveAlbumAgain(run, src, run + QStringLiteral("/moved"));
        EXPECT_TRUE(QDir(src).entryList({QStringLiteral("*.jpg")}).isEmpty()) << "the rest moved";
        EXPECT_EQ(QDir(target).entryList({QStringLiteral("*.jpg")}).size(), pictureCount);
        everyTitleWithItsPicture(albums);
    }
}

// A restore from the internal trash into an album that is a card's own root folder (labelled,
// as cards are), killed half-way; the card is then taken out, its mount folder left standing
// or removed (as udisks does). The restore waits; the album it does not touch opens; the box of
// the card's album names the card by its label and the place it was mounted on, and the user
// stops waiting: every title is with its picture once the card is back.
TEST_F(DriveAway, ARestoreOntoACardWaitsNamingTheCardItWaitsFor)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "Loop devices need the administrator: the drive that goes away is not tried.";
    for (const bool folderLeft : {true, false}) {
        SCOPED_TRACE(folderLeft ? "the mount folder left" : "the mount folder removed");
        const QString name = folderLeft ? QStringLiteral("restore-left") : QStringLiteral("restore-removed");
        const QString counted = freshRun(Op::TrashRestore, name + QStringLiteral("-counted"));
        const QString run = freshRun(Op::TrashRestore, name);
        const QString data = dataOf(run), src = run + QStringLiteral("/src");
        const QString trash = TrashFolders::inDataFolder(data).TrashFolder;
        LoopDisk disk;
        if (const QString why = putOnDrive(disk, src); !why.isEmpty())
            GTEST_SKIP() << "No loop device may be mounted here (" << why.toStdString() << ").";
        ASSERT_EQ(LoopDisk::run(QStringLiteral("e2label"), {disk.device(), QStringLiteral("CARD88")}), QString());
        killHalfWay(Op::TrashRestore, counted, run);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(disk.unmount());
        if (!folderLeft) {
            ASSERT_TRUE(QDir().rmdir(src));
        }

        const QStringList shown = startProgramInChild(run);
        EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(waitingJournals(data).size(), 1) << "the restore waits for the card";
        qputenv("XDG_DATA_HOME", (run + QStringLiteral("/xdg")).toLocal8Bit());
        prompt().clear();
        {
            MainWindowUnderTest m;
            ASSERT_TRUE(m.window->Form_Load());
            AlbumOpening& opening = m.window->findChild<frmMainNavigation*>()->opening();
            EXPECT_EQ(opening.OpenAlbum(run + QStringLiteral("/dst"), false, false, false), AlbumOpening::kOpened)
                << prompt().shownTexts().join('\n').toStdString();
            // The trash, which the restore empties, neither opens (where it could be emptied of
            // the pictures the restore is to bring back) until the user stops waiting.
            const QStringList inTrash = QDir(trash).entryList({QStringLiteral("*.jpg")});
            bool tableShown = false;
            QTimer closer; // a table shown would wait for the user: it is closed, and the case fails
            closer.setSingleShot(true);
            QObject::connect(&closer, &QTimer::timeout, [&] {
                if (QWidget* table = QApplication::activeModalWidget()) {
                    tableShown = true;
                    table->close();
                }
            });
            closer.start(2000);
            prompt().queueAnswer(MsgResult::No);
            m.window->menus().item(QStringLiteral("mnuFileTrashBox"))->trigger();
            EXPECT_FALSE(tableShown) << "the trash opened while the restore waits";
            EXPECT_TRUE(lastBox().contains(QStringLiteral("CARD88")) && lastBox().contains(QStringLiteral("ゴミ箱")))
                << lastBox().toStdString();
            EXPECT_EQ(QDir(trash).entryList({QStringLiteral("*.jpg")}), inTrash);
            prompt().clear();
            prompt().queueAnswer(MsgResult::Yes);
            opening.OpenAlbum(src, false, false, false);
            const QString box = prompt().shown().size() > 0 ? prompt().shown()[0].text : QString();
            EXPECT_TRUE(box.contains(QStringLiteral("ドライブ「CARD88」 (") + src + QLatin1Char(')')))
                << "the box names the card and where it was: " << box.toStdString();
            EXPECT_TRUE(box.contains(QStringLiteral("待つのをやめますか"))) << box.toStdString();
            m.window->close();
        }
        EXPECT_TRUE(waitingJournals(data).isEmpty()) << "the user stopped waiting";
        ASSERT_TRUE(QDir().mkpath(src));
        ASSERT_TRUE(disk.mountAgain());
        everyTitleWithItsPicture({src, run + QStringLiteral("/dst"), run + QStringLiteral("/merge/src")}, trash);
    }
}

// An album that is a card's own root folder (mounted at a fixed folder) moved to the system disk,
// killed half-way; the next start finds the card where it was, untouched or put back through
// another reader (another loop device). It is the file system the journal recorded there, so the
// move is completed: every picture and title in the new place, the card's folder emptied.
TEST_F(DriveAway, AnAlbumMoveFromACardsRootIsCompletedWhenTheCardIsTheOneRecorded)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "Loop devices need the administrator: the card is not tried.";
    for (const bool reattached : {false, true}) {
        SCOPED_TRACE(reattached ? "put back through another reader" : "left in");
        const QString name = reattached ? QStringLiteral("root-reattached") : QStringLiteral("root-left");
        const QString run = freshRun(Op::AlbumMove, name);
        const QString data = dataOf(run), src = run + QStringLiteral("/src"),
                      moved = run + QStringLiteral("/moved/src");
        LoopDisk disk;
        if (const QString why = putOnDrive(disk, src); !why.isEmpty())
            GTEST_SKIP() << "No loop device may be mounted here (" << why.toStdString() << ").";
        killHalfWay(Op::AlbumMove, freshRun(Op::AlbumMove, name + QStringLiteral("-counted")), run);
        if (HasFatalFailure())
            return;
        if (reattached) {
            ASSERT_EQ(disk.mountAgainFromAnotherDevice(), QString());
        }

        const QStringList shown = startProgramInChild(run);
        EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(journalPending(data));
        EXPECT_TRUE(waitingJournals(data).isEmpty());
        EXPECT_TRUE(QDir(src).entryList({QStringLiteral("*.jpg")}).isEmpty()) << "the rest moved";
        EXPECT_EQ(QDir(moved).entryList({QStringLiteral("*.jpg")}).size(), pictureCount);
        everyTitleWithItsPicture({src, moved, run + QStringLiteral("/dst"), run + QStringLiteral("/merge/src")});
    }
}

// An album of the system disk moved onto a card, killed half-way, the card then taken out and
// the user stopping the wait: the box says where the pictures that went are (on the card) and
// that their titles follow once it is back. With the card back, the half album opens with every
// title and comment, and the user finishes the split move.
TEST_F(DriveAway, AnAlbumMoveOntoACardGivesTitlesToThePicturesThatWentOnceTheCardIsBack)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "Loop devices need the administrator: the card is not tried.";
    const QString run = freshRun(Op::AlbumMove, QStringLiteral("tocard"));
    const QString data = dataOf(run), src = run + QStringLiteral("/src"), moved = run + QStringLiteral("/moved/src");
    const QString indexName = pictureName(pictureCount - 2);
    giveAlbumItsOwnRecord(src, pictureCount - 3);
    LoopDisk disk;
    if (const QString why = putOnDrive(disk, run + QStringLiteral("/moved")); !why.isEmpty())
        GTEST_SKIP() << "No loop device may be mounted here (" << why.toStdString() << ").";
    killHalfWay(Op::AlbumMove, freshRun(Op::AlbumMove, QStringLiteral("tocard-counted")), run);
    if (HasFatalFailure())
        return;
    ASSERT_FALSE(QDir(moved).entryList({QStringLiteral("*.jpg")}).isEmpty()) << "killed half-way";
    ASSERT_TRUE(QFileInfo::exists(src + QLatin1Char('/') + indexName)) << "the index picture stayed";
    ASSERT_TRUE(disk.unmount());
    EXPECT_TRUE(startProgramInChild(run).isEmpty());
    ASSERT_EQ(waitingJournals(data).size(), 1) << "the move waits for the card";
    const QStringList albums{src, moved, run + QStringLiteral("/dst"), run + QStringLiteral("/merge/src")};

    qputenv("XDG_DATA_HOME", (run + QStringLiteral("/xdg")).toLocal8Bit());
    prompt().clear();
    {
        MainWindowUnderTest m;
        ASSERT_TRUE(m.window->Form_Load());
        prompt().queueAnswer(MsgResult::Yes);
        EXPECT_EQ(m.window->findChild<frmMainNavigation*>()->opening().OpenAlbum(src, false, false, false),
                  AlbumOpening::kOpened);
        EXPECT_TRUE(lastBox().contains(QStringLiteral("  ") + moved + QStringLiteral("\r\n")))
            << "the box names where the pictures that went are: " << lastBox().toStdString();
        EXPECT_TRUE(lastBox().contains(QStringLiteral("ドライブを接続した後"))) << lastBox().toStdString();
        EXPECT_TRUE(lastBox().contains(QStringLiteral("二つのフォルダに分かれています"))) << lastBox().toStdString();
        m.window->close();
    }
    ASSERT_TRUE(disk.mountAgain());
    prompt().clear();
    {
        MainWindowUnderTest m;
        ASSERT_TRUE(m.window->Form_Load());
        m.window->settings().NewAlbumMakeDescription = 0;
        EXPECT_EQ(m.window->findChild<frmMainNavigation*>()->opening().OpenAlbum(moved, false, false, false),
                  AlbumOpening::kOpened);
        EXPECT_TRUE(prompt().shownTexts().join('\n').contains(moved + QStringLiteral(" : ")))
            << "the box says which album got which titles: " << prompt().shownTexts().join('\n').toStdString();
        m.window->close();
    }
    everyTitleWithItsPicture(albums);
    albumsOwnRecordIn(moved, QString());

    moveAlbumAgain(run, src, run + QStringLiteral("/moved"));
    EXPECT_FALSE(QFileInfo::exists(src)) << "the emptied folder went";
    EXPECT_EQ(QDir(moved).entryList({QStringLiteral("*.jpg")}).size(), pictureCount);
    everyTitleWithItsPicture(albums);
    albumsOwnRecordIn(moved, indexName);
}

// An album moved onto a card (ext4, or exFAT as cameras write it, whose times are coarser than
// the ones recorded), killed half-way; the card away at the next start, the user stops waiting,
// the card comes back; then a picture of each half is saved again by an editor (other bytes,
// size and time). The box says the move of the rest finishes the album, and so it does: the
// pictures the journal names are the album's whatever their bytes, every picture arrives with
// its title and the album keeps its own record.
TEST_F(DriveAway, ASplitAlbumMoveOntoACardIsFinishedByHandOnEveryCardWithAPictureEditedInEachHalf)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "Loop devices need the administrator: the card is not tried.";
    for (const Card& card : kCards) {
        SCOPED_TRACE(card.name);
        const QString name = QStringLiteral("edited-") + QLatin1String(card.name);
        const QString run = freshRun(Op::AlbumMove, name);
        const QString src = run + QStringLiteral("/src"), moved = run + QStringLiteral("/moved/src");
        const QString indexName = pictureName(pictureCount - 2);
        giveAlbumItsOwnRecord(src, pictureCount - 3);
        LoopDisk disk(card.kind);
        if (const QString why = putOnDrive(disk, run + QStringLiteral("/moved"), QStringLiteral("ZVcard1"));
            !why.isEmpty()) {
            if (card.kind == LoopDisk::Kind::Ext4)
                GTEST_SKIP() << "No loop device may be mounted here (" << why.toStdString() << ").";
            // exfatprogs and exfat-fuse (scripts/setup.sh installs them) or /dev/fuse are missing.
            std::cout << "No exFAT card may be mounted here (" << why.toStdString() << "): not tried.\n";
            continue;
        }
        killHalfWay(Op::AlbumMove, freshRun(Op::AlbumMove, name + QStringLiteral("-counted")), run);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(disk.unmount());
        EXPECT_TRUE(startProgramInChild(run).isEmpty());
        ASSERT_EQ(waitingJournals(dataOf(run)).size(), 1) << "the move waits for the card";
        qputenv("XDG_DATA_HOME", (run + QStringLiteral("/xdg")).toLocal8Bit());
        prompt().clear();
        {
            MainWindowUnderTest m;
            ASSERT_TRUE(m.window->Form_Load());
            prompt().queueAnswer(MsgResult::Yes);
            EXPECT_EQ(m.window->findChild<frmMainNavigation*>()->opening().OpenAlbum(src, false, false, false),
                      AlbumOpening::kOpened);
            EXPECT_TRUE(lastBox().contains(QStringLiteral("もう一度「開いているアルバムを移動」すると")))
                << lastBox().toStdString();
            m.window->close();
        }
        ASSERT_TRUE(disk.mountAgain());
        prompt().clear();
        {
            MainWindowUnderTest m;
            ASSERT_TRUE(m.window->Form_Load());
            m.window->settings().NewAlbumMakeDescription = 0;
            EXPECT_EQ(m.window->findChild<frmMainNavigation*>()->opening().OpenAlbum(moved, false, false, false),
                      AlbumOpening::kOpened);
            m.window->close();
        }
        // An editor saves a picture of each half again, a few seconds later and a little longer
        // (as the album itself takes a picture saved again).
        for (const QString& folder : {src, moved}) {
            const QString path = folder + QLatin1Char('/') + QDir(folder).entryList({QStringLiteral("*.jpg")}).first();
            const int id = original.value(hashOf(path), -1);
            ASSERT_GE(id, 0);
            struct stat was = {};
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &was), 0);
            ASSERT_TRUE(writeFile(path, readFile(path) + QByteArray(16, '\0')));
            const struct timespec later[2] = {{0, UTIME_OMIT}, {was.st_mtim.tv_sec + 5, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), later, 0), 0);
            original.insert(hashOf(path), id);
        }

        moveAlbumAgain(run, src, run + QStringLiteral("/moved"));
        EXPECT_FALSE(QFileInfo::exists(src)) << "the emptied folder went";
        EXPECT_EQ(QDir(moved).entryList({QStringLiteral("*.jpg")}).size(), pictureCount);
        everyTitleWithItsPicture({src, moved, run + QStringLiteral("/dst"), run + QStringLiteral("/merge/src")});
        albumsOwnRecordIn(moved, indexName);
    }
}

// The same move onto a card, the wait stopped while the card is away. The card's half is the
// album's whatever appears there meanwhile: a desktop writes its own file into it, or the start
// that finds the card back is killed while it writes the titles there (the folder's hidden marks
// written, its information not yet). The next start gives every picture that went its title and
// comment and the album's own record, and the user finishes the split move.
TEST_F(DriveAway, TheCardsHalfGetsItsTitlesWhateverAppearedThereAndThroughAKilledStart)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "Loop devices need the administrator: the card is not tried.";
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "a start killed while it writes the titles" : "a desktop's file on the card");
        const QString name = killed ? QStringLiteral("carry-killed") : QStringLiteral("carry-stray");
        const QString run = freshRun(Op::AlbumMove, name);
        const QString data = dataOf(run), src = run + QStringLiteral("/src"),
                      moved = run + QStringLiteral("/moved/src");
        giveAlbumItsOwnRecord(src, pictureCount - 3);
        LoopDisk disk;
        if (const QString why = putOnDrive(disk, run + QStringLiteral("/moved")); !why.isEmpty())
            GTEST_SKIP() << "No loop device may be mounted here (" << why.toStdString() << ").";
        killHalfWay(Op::AlbumMove, freshRun(Op::AlbumMove, name + QStringLiteral("-counted")), run);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(disk.unmount());
        EXPECT_TRUE(startProgramInChild(run).isEmpty());
        ASSERT_EQ(waitingJournals(data).size(), 1) << "the move waits for the card";
        qputenv("XDG_DATA_HOME", (run + QStringLiteral("/xdg")).toLocal8Bit());
        prompt().clear();
        {
            MainWindowUnderTest m;
            ASSERT_TRUE(m.window->Form_Load());
            prompt().queueAnswer(MsgResult::Yes);
            EXPECT_EQ(m.window->findChild<frmMainNavigation*>()->opening().OpenAlbum(src, false, false, false),
                      AlbumOpening::kOpened);
            m.window->close();
        }
        ASSERT_EQ(setAsideJournals(data).size(), 1);
        ASSERT_TRUE(disk.mountAgain());
        if (killed) {
            ASSERT_FALSE(QFileInfo::exists(moved + QStringLiteral("/.hidden")));
            ASSERT_TRUE(startKilledWritingInto(run, moved)) << "killed while it wrote the titles";
        } else {
            ASSERT_TRUE(writeFile(moved + QStringLiteral("/.DS_Store"), QByteArray(6148, '\0')));
        }
        const QString shown = startProgramInChild(run).join(QLatin1Char('\n'));
        EXPECT_TRUE(shown.contains(moved + QStringLiteral(" : ")))
            << "which album got which titles: " << shown.toStdString();
        everyTitleWithItsPicture({src, moved, run + QStringLiteral("/dst"), run + QStringLiteral("/merge/src")});
        albumsOwnRecordIn(moved, QString());

        moveAlbumAgain(run, src, run + QStringLiteral("/moved"));
        EXPECT_FALSE(QFileInfo::exists(src)) << "the emptied folder went";
        EXPECT_EQ(QDir(moved).entryList({QStringLiteral("*.jpg")}).size(), pictureCount);
        everyTitleWithItsPicture({src, moved, run + QStringLiteral("/dst"), run + QStringLiteral("/merge/src")});
        albumsOwnRecordIn(moved, pictureName(pictureCount - 2));
    }
}

// An album move killed half-way whose files can no longer be proven (every inode renumbered, as
// when a FAT or exFAT card comes back): the half that went first gets the album's own record
// (title, comment, date, and its index picture where that went first), and the user's move of
// the rest keeps it, the index picture where it was too. The album's old folder goes.
TEST_F(DriveAway, ASplitAlbumMoveFinishedByHandKeepsTheAlbumsOwnRecord)
{
    for (const int index : {1, pictureCount - 3}) {
        const QString indexName = pictureName(index + 1);
        SCOPED_TRACE(indexName.toStdString());
        const QString name = QStringLiteral("own-record%1").arg(index);
        const QString run = freshRun(Op::AlbumMove, name);
        const QString data = dataOf(run), src = run + QStringLiteral("/src"),
                      moved = run + QStringLiteral("/moved/src");
        giveAlbumItsOwnRecord(src, index);
        killHalfWay(Op::AlbumMove, freshRun(Op::AlbumMove, name + QStringLiteral("-counted")), run);
        if (HasFatalFailure())
            return;
        const bool wentFirst = QFileInfo::exists(moved + QLatin1Char('/') + indexName);
        ASSERT_EQ(wentFirst, index == 1) << "the index picture went first, or stayed";
        renumberInodes(data);

        const QString shown = startProgramInChild(run).join(QLatin1Char('\n'));
        EXPECT_TRUE(shown.contains(moved + QStringLiteral(" : "))) << shown.toStdString();
        albumsOwnRecordIn(moved, wentFirst ? indexName : QString());

        moveAlbumAgain(run, src, run + QStringLiteral("/moved"));
        EXPECT_FALSE(QFileInfo::exists(src)) << "the emptied folder went";
        EXPECT_EQ(QDir(moved).entryList({QStringLiteral("*.jpg")}).size(), pictureCount);
        everyTitleWithItsPicture({src, moved, run + QStringLiteral("/dst"), run + QStringLiteral("/merge/src")});
        albumsOwnRecordIn(moved, indexName);
    }
}

// An album split by a move whose files the start could not prove: the user, sent to the half left
// behind, gives the album another title, comment and cover picture there, then finishes the move.
// The joined album keeps, field by field, what the user changed last: the typed title, comment
// and cover; the date nobody changed stays the album's.
TEST_F(DriveAway, ASplitAlbumJoinedKeepsWhatTheUserTypedInTheHalfLeftBehind)
{
    const QString run = freshRun(Op::AlbumMove, QStringLiteral("typed-rest"));
    const QString data = dataOf(run), src = run + QStringLiteral("/src"), moved = run + QStringLiteral("/moved/src");
    giveAlbumItsOwnRecord(src, 1);
    killHalfWay(Op::AlbumMove, freshRun(Op::AlbumMove, QStringLiteral("typed-rest-counted")), run);
    if (HasFatalFailure())
        return;
    renumberInodes(data);
    startProgramInChild(run);
    albumsOwnRecordIn(moved, pictureName(2));

    // A picture of the half left behind becomes the cover, at another number than the album's.
    const QStringList rest = QDir(src).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    ASSERT_GT(rest.size(), 2);
    const QString cover = rest.last();
    const QString title = QStringLiteral("北海道旅行 2025"), comment = QStringLiteral("雪まつりの夜");
    const QStringList boxes = tryMoveAlbum(run, src, run + QStringLiteral("/moved"), [&](orvi::IORVI& c) {
        c.setAlbTitle(title);
        c.setAlbComment(comment);
        for (int16_t p = 0; p < c.PicN(); ++p)
            if (c.FileName(p) == cover)
                c.setIndexPicNo(p);
        ASSERT_NE(c.IndexPicNo(), 1);
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(QFileInfo::exists(src)) << "the emptied folder went";

    orvi::AlbumInfo info;
    auto table = std::make_unique<orvi::PictureTable>();
    bool old = false;
    ASSERT_EQ(orvi::OpenAlbumInfo(moved, info, *table, old), orvi::kInfoPicInfo3);
    EXPECT_EQ(info.PicN, pictureCount);
    EXPECT_EQ(info.AlbTitle, title);
    EXPECT_EQ(info.AlbComment, comment);
    EXPECT_EQ(info.AlbDate, kAlbumDate);
    ASSERT_TRUE(info.IndexPicNo >= 0 && info.IndexPicNo < info.PicN);
    EXPECT_EQ((*table)[size_t(info.IndexPicNo)].FileName, cover);
    everyTitleWithItsPicture({src, moved, run + QStringLiteral("/dst"), run + QStringLiteral("/merge/src")});
}

// A card taken out half-way through an operation that goes into it (or into a folder on it),
// its mount folder left standing (a lazy unmount, as of a card mounted on a fixed folder): the
// operation stops before its next step, waits for the card with a box that names it, and puts
// nothing into the mount folder on the system disk. Once the card is back the next start
// completes the operation, every picture in its one place with its title.
TEST_F(DriveAway, AnOperationWhoseCardLeavesHalfWayWaitsForItAndCompletesOnceItIsBack)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "Loop devices need the administrator: the card that leaves is not tried.";
    struct Case
    {
        Op op;
        const char* name;
        const char* card; // the folder the card is mounted on, in the run
        int part;         // the card leaves after 1/part of the steps an undisturbed run makes
    };
    const Case cases[] = {
        {Op::PictureMove, "pictures-into-card", "/dst", 2}, {Op::TrashRestore, "restore-into-card", "/src", 2},
        {Op::AlbumMove, "album-onto-card", "/moved", 4},    {Op::FolderMove, "folder-onto-card", "/moved", 2},
        {Op::FolderMerge, "merge-onto-card", "/merge", 2},  {Op::TrashDelete, "delete-from-card", "/src", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        const ChildEnd whole = runChild(c.op, freshRun(c.op, name + QStringLiteral("-counted")), -1, Stop::Kill, true);
        ASSERT_GT(whole.steps, 3 * c.part);
        const QString run = freshRun(c.op, name);
        const QString data = dataOf(run), trash = TrashFolders::inDataFolder(data).TrashFolder;
        // The folders a folder moves or merges into lie on the other side.
        const bool otherSideCard = movesFolders(c.op) || c.op == Op::AlbumMove;
        const QString card = (otherSideCard ? otherSide(run) : run) + QLatin1String(c.card);
        LoopDisk disk;
        if (const QString why = putOnDrive(disk, card); !why.isEmpty())
            GTEST_SKIP() << "No loop device may be mounted here (" << why.toStdString() << ").";
        ASSERT_EQ(LoopDisk::run(QStringLiteral("e2label"), {disk.device(), QStringLiteral("CARD93")}), QString());

        g_detachFolder = card;
        const ChildEnd stopped = runChild(c.op, run, whole.steps / c.part, Stop::Detach, true);
        ASSERT_FALSE(stopped.killed);
        ASSERT_GE(stopped.steps, whole.steps / c.part) << "the card left on the way";
        const QString shown = QString::fromUtf8(readFile(run + QStringLiteral("-shown")));
        EXPECT_TRUE(shown.contains(QStringLiteral("CARD93")) && shown.contains(QStringLiteral("待つのをやめますか")))
            << "the box names the card and offers to stop waiting: " << shown.toStdString();
        EXPECT_FALSE(journalPending(data));
        ASSERT_EQ(waitingJournals(data).size(), 1) << "the operation waits for the card";
        EXPECT_EQ(QDir(card).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList())
            << "nothing went into the mount folder on the system disk";

        ASSERT_TRUE(disk.mountAgain());
        const QStringList started = startProgramInChild(run);
        EXPECT_TRUE(started.isEmpty()) << started.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(journalPending(data));
        EXPECT_TRUE(waitingJournals(data).isEmpty()) << "completed once the card is back";
        const QString src = run + QStringLiteral("/src"), moved = otherSide(run) + QStringLiteral("/moved/src");
        const QStringList jpg{QStringLiteral("*.jpg")};
        switch (c.op) {
        case Op::PictureMove:
            EXPECT_EQ(QDir(run + QStringLiteral("/dst")).entryList({QStringLiteral("L*.jpg")}).size(),
                      (pictureCount + 1) / 2);
            break;
        case Op::TrashRestore:
            EXPECT_TRUE(QDir(trash).entryList(jpg).isEmpty()) << "every picture restored";
            EXPECT_EQ(QDir(src).entryList(jpg).size(), pictureCount);
            break;
        case Op::TrashDelete:
            EXPECT_EQ(QDir(trash).entryList(jpg).size(), pictureCount / 2);
            EXPECT_EQ(QDir(src).entryList(jpg).size(), pictureCount - pictureCount / 2);
            break;
        case Op::FolderMerge:
            EXPECT_TRUE(QDir(src).entryList(jpg).isEmpty()) << "the rest moved";
            EXPECT_EQ(QDir(otherSide(run) + QStringLiteral("/merge/src")).entryList({QStringLiteral("L*.jpg")}).size(),
                      pictureCount);
            break;
        default:
            EXPECT_TRUE(QDir(src).entryList(jpg).isEmpty()) << "the rest moved";
            EXPECT_EQ(QDir(moved).entryList(jpg).size(), pictureCount);
            break;
        }
        everyTitleWithItsPicture(
            {src, run + QStringLiteral("/dst"), moved, otherSide(run) + QStringLiteral("/merge/src")}, trash);
    }
}

// A picture move out of a camera's card into an album on the system disk, the card pulled (its
// mount folder left standing) at the move's second or third file step and put back: exFAT and
// FAT number their files anew at each mount (exfat-fuse, fusefat and the kernel's drivers alike;
// ext4 beside them keeps its numbers). The next start of the real window completes the move as
// it does from ext4, every picture with its title in one album, none left split; the journal
// proves the card's files by the card, their place, size and times. A file put in place of one
// still to go while the card was away, of the same name but another size or time, is not taken
// for it: the journal is set aside changing no picture file, every title stays with its
// picture, and the box says that the file could not be proved the one recorded, never that it
// was changed, and what to do. The kernel's drivers are tried where this machine has them.
TEST_F(DriveAway, APictureMoveFromACardPulledAndPutBackCompletesOnEveryCardAndRefusesAnotherFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "Loop devices need the administrator: the card that leaves is not tried.";
    struct Card
    {
        LoopDisk::Kind kind;
        const char* name;
        bool optional; // the kernel's own driver, which this machine may lack
    };
    const Card cards[] = {{LoopDisk::Kind::Ext4, "ext4", false},
                          {LoopDisk::Kind::ExFat, "exfat-fuse", false},
                          {LoopDisk::Kind::Fat, "fusefat", false},
                          {LoopDisk::Kind::ExFatKernel, "exfat", true},
                          {LoopDisk::Kind::FatKernel, "vfat", true}};
    // What is put in place of the last picture still to go while the card is away.
    enum class PutInPlace { Nothing, OtherSize, OtherTime };
    const struct
    {
        PutInPlace put;
        const char* name;
        int step;
    } cases[] = {{PutInPlace::Nothing, "back", 2},
                 {PutInPlace::Nothing, "back", 3},
                 {PutInPlace::OtherSize, "other-size", 3},
                 {PutInPlace::OtherTime, "other-time", 2}};
    const QStringList jpg{QStringLiteral("*.jpg")};
    for (const Card& card : cards)
        for (const auto& c : cases) {
            const QString name =
                QStringLiteral("from-%1-%2-%3").arg(QLatin1String(card.name), QLatin1String(c.name)).arg(c.step);
            SCOPED_TRACE(name.toStdString());
            const QString run = freshRun(Op::PictureMove, name);
            const QString data = dataOf(run), src = run + QStringLiteral("/src"), dst = run + QStringLiteral("/dst");
            LoopDisk disk(card.kind);
            if (const QString why = putOnDrive(disk, src, QStringLiteral("CAMERA")); !why.isEmpty()) {
                if (card.optional) {
                    std::cout << "[ NOTE ] " << card.name << " not tried: " << why.toStdString() << std::endl;
                    break;
                }
                if (card.kind == LoopDisk::Kind::Ext4)
                    GTEST_SKIP() << "No loop device may be mounted here (" << why.toStdString() << ").";
                FAIL() << "no card: " << why.toStdString();
            }
            QMap<QString, quint64> inodes;
            for (const QString& file : QDir(src).entryList(jpg, QDir::Files))
                inodes.insert(file, fs::entryIdentity(src + QLatin1Char('/') + file).inode);

            g_detachFolder = src;
            const ChildEnd stopped = runChild(Op::PictureMove, run, c.step, Stop::Detach, true);
            ASSERT_FALSE(stopped.killed);
            ASSERT_EQ(waitingJournals(data).size(), 1) << "the move waits for the card";
            ASSERT_TRUE(disk.mountAgain()) << "the card is put back";
            // A look at the card, the last file first (a file manager's), each by its name before
            // any listing, which would number them in the card's own order as before: numbers
            // given anew.
            int renumbered = 0;
            for (auto it = inodes.constKeyValueEnd(); it != inodes.constKeyValueBegin();) {
                --it;
                const fs::EntryIdentity now = fs::entryIdentity(src + QLatin1Char('/') + it->first);
                renumbered += now.state == fs::EntryIdentity::State::Present && now.inode != it->second;
            }
            QStringList left = QDir(src).entryList(jpg, QDir::Files, QDir::Name | QDir::Reversed);
            EXPECT_EQ(renumbered > 0, card.kind != LoopDisk::Kind::Ext4) << renumbered << " of " << left.size();
            ASSERT_FALSE(left.isEmpty());
            const int went = int(QDir(dst).entryList({QStringLiteral("L*.jpg")}).size());
            ASSERT_LT(went, (pictureCount + 1) / 2) << "pictures were still to go";

            // The last picture still to go (the move takes every other one, the first too).
            QString other;
            for (const QString& file : std::as_const(left))
                if (other.isEmpty() && file.mid(1, 3).toInt() % 2 == 1)
                    other = src + QLatin1Char('/') + file;
            if (c.put != PutInPlace::Nothing) {
                ASSERT_FALSE(other.isEmpty());
                if (c.put == PutInPlace::OtherSize) {
                    ASSERT_TRUE(writeFile(other, readFile(other) + QByteArray("another shot")));
                } else {
                    // The same bytes' size, its time an hour later (another camera's file).
                    const qint64 at = fs::entryIdentity(other).modifiedNs / 1000000000 + 3600;
                    const struct timespec times[2] = {{time_t(at), 0}, {time_t(at), 0}};
                    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(other).constData(), times, 0), 0);
                }
            }
            QMap<QString, QByteArray> before = picturesIn({src, dst});

            const QString shown = startProgramInChild(run).join(QLatin1Char('\n'));
            EXPECT_FALSE(journalPending(data));
            EXPECT_TRUE(waitingJournals(data).isEmpty()) << "nothing waits once the card is back";
            if (c.put == PutInPlace::Nothing) {
                EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
                EXPECT_TRUE(setAsideJournals(data).isEmpty()) << "completed, not set aside";
                EXPECT_EQ(QDir(dst).entryList({QStringLiteral("L*.jpg")}).size(), (pictureCount + 1) / 2)
                    << "every picture moved";
                for (const QString& file : QDir(src).entryList(jpg, QDir::Files))
                    EXPECT_EQ(file.mid(1, 3).toInt() % 2, 0)
                        << file.toStdString() << " was to move: none is left split";
                everyTitleWithItsPicture({src, dst, otherSide(run) + QStringLiteral("/merge/src")});
                continue;
            }
            // Refused: the journal is set aside, no picture file moved, the box says why.
            EXPECT_EQ(setAsideJournals(data).size(), 1);
            EXPECT_EQ(picturesIn({src, dst}), before) << "no picture file changed";
            EXPECT_TRUE(shown.contains(other + QStringLiteral(" : "))) << shown.toStdString();
            if (qEnvironmentVariableIsSet("ZV_SHOW_BOXES"))
                std::cout << shown.toStdString() << std::endl;
            if (card.kind == LoopDisk::Kind::Ext4) {
                // Its inode says that the very file recorded was changed: so it was.
                EXPECT_TRUE(shown.contains(QStringLiteral("変更されたか"))) << shown.toStdString();
            } else {
                EXPECT_TRUE(shown.contains(QStringLiteral("同じものか確かめられませんでした")) &&
                            shown.contains(QStringLiteral("もう一度同じ操作をしてください")) &&
                            !shown.contains(QStringLiteral("変更されたか")))
                    << "the box says why and what to do, not that a file was changed\n"
                    << shown.toStdString();
            }
            // Every title is with its picture; the file put in place keeps the record of its name.
            for (const QString& folder : {src, dst}) {
                orvi::AlbumInfo info;
                auto table = std::make_unique<orvi::PictureTable>();
                bool old = false;
                ASSERT_EQ(orvi::OpenAlbumInfo(folder, info, *table, old), orvi::kInfoPicInfo3) << folder.toStdString();
                for (const QString& file : QDir(folder).entryList(jpg, QDir::Files)) {
                    const QString path = folder + QLatin1Char('/') + file;
                    const int id = path == other ? file.mid(1, 3).toInt() : original.value(hashOf(path), -1);
                    ASSERT_GE(id, 0) << file.toStdString();
                    int at = -1;
                    for (int i = 0; i < info.PicN && at < 0; ++i)
                        if ((*table)[size_t(i)].FileName == file)
                            at = i;
                    ASSERT_GE(at, 0) << path.toStdString() << " has no title";
                    EXPECT_EQ((*table)[size_t(at)].Title, titleOf(id)) << path.toStdString();
                }
            }
            EXPECT_EQ(QDir(src).entryList(jpg).size() + QDir(dst).entryList({QStringLiteral("L*.jpg")}).size(),
                      qsizetype(pictureCount))
                << "every picture in one place";
        }
}

// A picture move into an album that is a card's root, the card pulled (a lazy unmount, its
// mount folder left standing) at each step of the target's records and of the first pictures:
// also between the look at the folders and the making of a file, and while the records are
// written before the first picture. Nothing lands in the mount folder on the system disk (which
// would lie hidden under the card once it is back, and keeps an exFAT card from being mounted
// there at all): the move waits for the card and, once it is back, completes, every picture in
// its one place with its title. The same where the album folder is a symbolic link to the mount
// folder: the folder watched is the one the link leads to.
TEST_F(DriveAway, ACardPulledAsAPictureIsMadeOnItLeavesNothingUnderItsMountFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "Loop devices need the administrator: the card that leaves is not tried.";
    struct Case
    {
        Op op;
        const char* name;
        const char* card; // the folder the card is mounted on, in the run
        bool throughLink; // the album folder is a link to that folder
    };
    const Case cases[] = {
        {Op::PictureMove, "root", "/dst", false},
        {Op::PictureMove, "link", "/card", true},
        // An album move makes its folder on the card before its first picture goes.
        {Op::AlbumMove, "album", "/moved", false},
    };
    for (const Case& c : cases) {
        const ChildEnd whole = runChild(c.op, freshRun(c.op, QStringLiteral("made-counted-") + QLatin1String(c.name)),
                                        -1, Stop::Kill, true);
        ASSERT_GT(whole.steps, kFirstSteps);
        for (long step = 1; step <= kFirstSteps; ++step) {
            const QString name = QStringLiteral("made-%1-%2").arg(QLatin1String(c.name)).arg(step);
            SCOPED_TRACE(name.toStdString());
            const QString run = freshRun(c.op, name), dst = run + QStringLiteral("/dst");
            const QString card = run + QLatin1String(c.card);
            if (c.throughLink) {
                ASSERT_TRUE(QDir().rename(dst, card));
                ASSERT_TRUE(QFile::link(QStringLiteral("card"), dst));
            }
            LoopDisk disk;
            if (const QString why = putOnDrive(disk, card, QStringLiteral("ZVcard2")); !why.isEmpty())
                GTEST_SKIP() << "No loop device may be mounted here (" << why.toStdString() << ").";

            g_detachFolder = card;
            const ChildEnd stopped = runChild(c.op, run, step, Stop::Detach, true);
            ASSERT_FALSE(stopped.killed);
            EXPECT_EQ(QDir(card).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                      QStringList())
                << "nothing went into the mount folder on the system disk";
            EXPECT_FALSE(journalPending(dataOf(run)));
            // A picture move waits for the card; an album move whose folder could not be made on
            // it ended there, nothing moved.
            if (c.op == Op::PictureMove)
                ASSERT_EQ(waitingJournals(dataOf(run)).size(), 1) << "the move waits for the card";

            ASSERT_TRUE(disk.mountAgain());
            const QStringList started = startProgramInChild(run);
            EXPECT_TRUE(started.isEmpty()) << started.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(waitingJournals(dataOf(run)).isEmpty()) << "completed once the card is back";
            everyTitleWithItsPicture({run + QStringLiteral("/src"), c.throughLink ? card : dst,
                                      run + QStringLiteral("/moved/src"), run + QStringLiteral("/merge/src")});
        }
    }
}

// A picture move into an album that is a card's root, or a restore from the trash into one, the
// card pulled (a lazy unmount) at a picture's own step (its rename into the card, or the rename
// of its copy there), after the look at the card before that picture; the mount folder lies on
// the albums' own file system. With the card gone the two are one file system, where a plain
// rename of the picture would succeed. Nothing lands in the mount folder (which an exFAT card
// could not be mounted on again): the operation waits for the card and, once it is back, every
// picture is in one place with its title (an exFAT card's files, numbered anew, proved by their
// place, size and times), and no temporary is left on the card.
TEST_F(DriveAway, ACardPulledAtAPicturesOwnRenameLeavesNothingUnderItsMountFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "Loop devices need the administrator: the card that leaves is not tried.";
    struct Case
    {
        Op op;
        const char* name;
        const char* card; // the album on the card's root
    };
    const Case cases[] = {{Op::PictureMove, "move", "/dst"}, {Op::TrashRestore, "restore", "/src"}};
    for (const Card& kind : kCards)
        for (const Case& c : cases)
            for (const int step : {1, 4, 7, 10}) {
                const QString name =
                    QStringLiteral("rename-%1-%2-%3").arg(QLatin1String(kind.name), QLatin1String(c.name)).arg(step);
                SCOPED_TRACE(name.toStdString());
                const QString run = freshRun(c.op, name), card = run + QLatin1String(c.card);
                const QString data = dataOf(run), trash = TrashFolders::inDataFolder(data).TrashFolder;
                LoopDisk disk(kind.kind);
                if (const QString why = putOnDrive(disk, card, QStringLiteral("ZVPULL")); !why.isEmpty()) {
                    if (kind.kind == LoopDisk::Kind::Ext4)
                        GTEST_SKIP() << "No loop device may be mounted here (" << why.toStdString() << ").";
                    FAIL() << "no exFAT card: " << why.toStdString();
                }

                g_detachFolder = card;
                g_picturePlacements = 0;
                g_pullAtPlacement = step;
                setProvedFolderHookForTests(&pullAtPicturePlacement);
                const ChildEnd stopped = runChild(c.op, run, -1, Stop::Kill, false);
                setProvedFolderHookForTests(nullptr);
                ASSERT_FALSE(stopped.killed);
                EXPECT_EQ(QDir(card).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                          QStringList())
                    << "nothing went into the mount folder on the system disk";
                EXPECT_FALSE(journalPending(data));
                EXPECT_EQ(waitingJournals(data).size(), 1) << "the operation waits for the card";

                ASSERT_TRUE(disk.mountAgain()) << "the card goes back where it was";
                startProgramInChild(run);
                EXPECT_TRUE(waitingJournals(data).isEmpty()) << "nothing waits once the card is back";
                everyTitleWithItsPicture({run + QStringLiteral("/src"), run + QStringLiteral("/dst"),
                                          otherSide(run) + QStringLiteral("/merge/src")},
                                         trash);
                EXPECT_EQ(QDir(card).entryList({QStringLiteral(".zvtmp-*")}, QDir::AllEntries | QDir::Hidden),
                          QStringList())
                    << "no temporary is left on the card";
            }
}

// A card taken out half-way through a picture move into it or out of it, or a delete into the
// trash from it: the album the operation waits with closes, so that nothing is typed into it
// while it waits; one on the card that went closes writing nothing into the folder left
// standing, and the window says so. Titles and comments the user changed in the source since
// the operation began (there before the card came back) go with their pictures when the
// operation completes: of a picture that went before the stop and of one still to go; the
// others keep theirs.
TEST_F(DriveAway, TextsChangedSinceAnOperationBeganAreKeptWhenItCompletesOnceItsCardIsBack)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "Loop devices need the administrator: the card that leaves is not tried.";
    struct Case
    {
        Op op;
        const char* name;
        const char* card; // the folder the card is mounted on, in the run
        bool albumOnCard; // the open album is the card's: the window says it closed
    };
    const Case cases[] = {{Op::PictureMove, "typed-pictures-into-card", "/dst", false},
                          {Op::PictureMove, "typed-pictures-from-card", "/src", true},
                          {Op::TrashDelete, "typed-delete-from-card", "/src", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        const ChildEnd whole = runChild(c.op, freshRun(c.op, name + QStringLiteral("-counted")), -1, Stop::Kill, true);
        ASSERT_GT(whole.steps, 6);
        const QString run = freshRun(c.op, name);
        const QString data = dataOf(run), src = run + QStringLiteral("/src"), dst = run + QStringLiteral("/dst");
        const QString card = run + QLatin1String(c.card);
        LoopDisk disk;
        if (const QString why = putOnDrive(disk, card); !why.isEmpty())
            GTEST_SKIP() << "No loop device may be mounted here (" << why.toStdString() << ").";
        ASSERT_EQ(LoopDisk::run(QStringLiteral("e2label"), {disk.device(), QStringLiteral("FALLBACK4A")}), QString());

        g_detachFolder = card;
        g_afterOperation = [](frmMain& w, const QString& at) {
            handOver(at + QStringLiteral("-album"), w.ORVI1().AlbOpened() ? "open" : "closed");
        };
        std::optional<AnswerTheDiskQuestion> answer;
        // The selection the delete began with waits unsaved in the card's album: the user gives
        // it up when its close asks.
        answer.emplace(MsgResult::No);
        const ChildEnd stopped = runChild(c.op, run, whole.steps / 2, Stop::Detach, true);
        answer.reset();
        g_afterOperation = nullptr;
        ASSERT_FALSE(stopped.killed);
        ASSERT_EQ(waitingJournals(data).size(), 1) << "the operation waits for the card";
        EXPECT_EQ(readFile(run + QStringLiteral("-album")), QByteArray("closed"))
            << "the album the operation waits with closes";
        const QString shown = QString::fromUtf8(readFile(run + QStringLiteral("-shown")));
        EXPECT_EQ(shown.contains(albumClosedWithItsDriveText(src)), c.albumOnCard) << shown.toStdString();
        EXPECT_EQ(QDir(card).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList())
            << "nothing went into the mount folder on the system disk";
        ASSERT_TRUE(disk.mountAgain());

        // The operation's pictures: the odd numbers move to dst, the even ones go to the trash.
        const TrashFolders trash = TrashFolders::inDataFolder(data);
        QString went, toGo, untouched;
        for (int i = c.op == Op::PictureMove ? 0 : 1; i < pictureCount; i += 2) {
            const QString picture = QStringLiteral("L%1.jpg").arg(i + 1, 3, 10, QChar('0'));
            const bool gone = !QFileInfo::exists(src + QLatin1Char('/') + picture);
            QString& slot = gone ? (went.isEmpty() ? went : untouched) : toGo;
            if (slot.isEmpty())
                slot = picture;
        }
        ASSERT_FALSE(went.isEmpty()) << "a picture went before the stop";
        ASSERT_FALSE(toGo.isEmpty()) << "a picture was still to go";
        ASSERT_FALSE(untouched.isEmpty());
        const auto typedTitle = [](const QString& picture) { return QStringLiteral("後で直した ") + picture; };
        const auto typedComment = [](const QString& picture) { return QStringLiteral("雨の日 ") + picture; };
        {
            // What the window saved of the user's edits while the operation waited.
            orvi::AlbumInfo info;
            auto table = std::make_unique<orvi::PictureTable>();
            bool old = false;
            ASSERT_EQ(orvi::OpenAlbumInfo(src, info, *table, old), orvi::kInfoPicInfo3);
            for (int i = 0; i < info.PicN; ++i) {
                orvi::PictureInfo& rec = (*table)[size_t(i)];
                if (rec.FileName == went || rec.FileName == toGo) {
                    rec.Title = typedTitle(rec.FileName);
                    rec.Comment = typedComment(rec.FileName);
                }
            }
            ASSERT_TRUE(orvi::SaveAlbumInfo(src, info, *table, true).ok());
        }

        const QStringList started = startProgramInChild(run);
        EXPECT_TRUE(started.isEmpty()) << started.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(waitingJournals(data).isEmpty()) << "completed once the card is back";

        // Where each picture went, its record now.
        QMap<QString, orvi::PictureInfo> arrived;
        if (c.op == Op::PictureMove) {
            orvi::AlbumInfo info;
            auto table = std::make_unique<orvi::PictureTable>();
            bool old = false;
            ASSERT_EQ(orvi::OpenAlbumInfo(dst, info, *table, old), orvi::kInfoPicInfo3);
            for (int i = 0; i < info.PicN; ++i)
                arrived.insert((*table)[size_t(i)].FileName, (*table)[size_t(i)]);
        } else {
            TrashNumbers numbers{};
            InternalTrash bin(trash, numbers, PictureTypes{QStringList{QStringLiteral("jpg")}, 0});
            bin.LoadTrashInfo();
            for (int i = 0; i < bin.TrashN(); ++i)
                arrived.insert(bin.Entries()[size_t(i)].PicInfo.FileName, bin.Entries()[size_t(i)].PicInfo);
        }
        for (const QString& picture : {went, toGo}) {
            ASSERT_TRUE(arrived.contains(picture)) << picture.toStdString();
            EXPECT_EQ(arrived[picture].Title, typedTitle(picture)) << picture.toStdString();
            EXPECT_EQ(arrived[picture].Comment, typedComment(picture)) << picture.toStdString();
        }
        ASSERT_TRUE(arrived.contains(untouched));
        EXPECT_EQ(arrived[untouched].Title, titleOf(untouched.mid(1, 3).toInt())) << untouched.toStdString();
    }
}

// An album move split by a kill: on the system disk (its files no longer the ones recorded, as
// after a card came back), and onto an ext4 or exFAT card taken out meanwhile, the user stopping
// the wait. The user then copies pictures into both halves, one new name in the half left behind,
// one named as a picture of the album that went first, and one in the half that went first named
// as a picture still left behind, and types a title and comment for each. Moving the rest again
// asks, as a picture move does, to give the pictures whose names are taken numbered names; Cancel
// changes nothing. OK joins the halves: every picture the album had and every one the user added
// is in the album with its title and comment, none replaced, the journal retired.
TEST_F(DriveAway, ASplitAlbumJoinsWithThePicturesTheUserAddedToEitherHalf)
{
    enum class Where { SystemDisk, Ext4Card, ExFatCard };
    const struct
    {
        Where where;
        const char* name;
    } cases[] = {{Where::SystemDisk, "added-disk"}, {Where::Ext4Card, "added-ext4"}, {Where::ExFatCard, "added-exfat"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QLatin1String(c.name);
        if (c.where != Where::SystemDisk && ::geteuid() != 0) {
            std::cout << "Loop devices need the administrator: the card is not tried.\n";
            continue;
        }
        const QString run = freshRun(Op::AlbumMove, name);
        const QString data = dataOf(run), src = run + QStringLiteral("/src"),
                      moved = run + QStringLiteral("/moved/src");
        const QStringList albums{src, moved, run + QStringLiteral("/dst"), run + QStringLiteral("/merge/src")};
        giveAlbumItsOwnRecord(src, 1);
        LoopDisk disk(c.where == Where::ExFatCard ? LoopDisk::Kind::ExFat : LoopDisk::Kind::Ext4);
        if (c.where == Where::SystemDisk) {
            splitByTheStart(run);
        } else {
            if (const QString why = putOnDrive(disk, run + QStringLiteral("/moved"), QStringLiteral("ZVcard3"));
                !why.isEmpty()) {
                std::cout << "No card may be mounted here (" << why.toStdString() << "): not tried.\n";
                continue;
            }
            splitOnACardTakenOut(disk, run, name);
        }
        if (HasFatalFailure())
            return;

        // What the user copies in, each picture's bytes its own.
        const QStringList rest = QDir(src).entryList({QStringLiteral("L*.jpg")}, QDir::Files, QDir::Name);
        const QStringList went = QDir(moved).entryList({QStringLiteral("L*.jpg")}, QDir::Files, QDir::Name);
        ASSERT_FALSE(rest.isEmpty());
        ASSERT_FALSE(went.isEmpty());
        const QList<std::pair<int, QString>> added{
            {5001, src + QStringLiteral("/U001.jpg")},
            {5002, src + QLatin1Char('/') + went.first()},
            {5003, moved + QLatin1Char('/') + rest.first()},
        };
        for (const auto& [id, path] : added) {
            ASSERT_TRUE(writeFile(path, tinyJpeg(30 + id % 40, 20, 0x405060u + unsigned(id))));
            original.insert(hashOf(path), id);
        }
        // The title and comment the user types for a picture of the open album.
        const auto type = [](orvi::IORVI& album, const QString& picture, int id) {
            for (int16_t p = 0; p < album.PicN(); ++p)
                if (album.FileName(p) == picture) {
                    album.setTitle(p, titleOf(id));
                    album.setComment(p, commentOf(id));
                    return;
                }
            ADD_FAILURE() << picture.toStdString() << " is not in the album";
        };
        const auto typeTitles = [&](orvi::IORVI& album) {
            type(album, QStringLiteral("U001.jpg"), 5001);
            type(album, went.first(), 5002);
        };
        // The half that went first: its new picture gets its title there.
        qputenv("XDG_DATA_HOME", (run + QStringLiteral("/xdg")).toLocal8Bit());
        {
            MainWindowUnderTest m;
            ASSERT_TRUE(m.window->Form_Load());
            ASSERT_EQ(m.window->findChild<frmMainNavigation*>()->opening().OpenAlbum(moved, false, false, false),
                      AlbumOpening::kOpened);
            type(m.window->ORVI1(), rest.first(), 5003);
            m.window->close();
        }

        if (c.where == Where::SystemDisk) {
            const QMap<QString, QByteArray> before = picturesIn({src, moved});
            const QStringList refused = tryMoveAlbum(run, src, run + QStringLiteral("/moved"), typeTitles);
            ASSERT_EQ(refused.size(), 1) << refused.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(refused.first().contains(QStringLiteral("名前を変更します"))) << refused.first().toStdString();
            EXPECT_EQ(picturesIn({src, moved}), before) << "Cancel moves nothing";
            EXPECT_EQ(setAsideJournals(data).size(), 1) << "the split is still to be joined";
        }
        const QStringList boxes = tryMoveAlbum(run, src, run + QStringLiteral("/moved"), [&](orvi::IORVI& album) {
            typeTitles(album);
            prompt().queueAnswer(MsgResult::OK);
        });
        ASSERT_EQ(boxes.size(), 1) << boxes.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(boxes.first().contains(QStringLiteral("名前を変更します"))) << boxes.first().toStdString();
        EXPECT_FALSE(QFileInfo::exists(src)) << "the emptied folder went";
        EXPECT_EQ(QDir(moved).entryList({QStringLiteral("*.jpg")}).size(), pictureCount + added.size());
        EXPECT_EQ(original.value(hashOf(moved + QLatin1Char('/') + rest.first())), 5003)
            << "the user's picture keeps its name";
        EXPECT_EQ(original.value(hashOf(moved + QLatin1Char('/') + went.first())), went.first().mid(1, 3).toInt())
            << "so does the album's";
        everyTitleWithItsPicture(albums);
        albumsOwnRecordIn(moved, QString());
        EXPECT_TRUE(setAsideJournals(data).isEmpty()) << "the joined split's journal is retired";
    }
}

// An album on a card pulled while it is open (a lazy unmount, its mount folder left standing on
// the albums' file system): a title typed then is saved nowhere while the card is away (nothing
// lands in the mount folder, neither at the save after typing nor at a close, which keeps the
// album open when Enter answers its question), and goes onto the card once it is back.
TEST_F(DriveAway, AnAlbumWhoseCardIsPulledWritesNothingWhereItStoodAndKeepsWhatIsTyped)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "Loop devices need the administrator: the card that leaves is not tried.";
    const QString typed = QStringLiteral("カードが無い間に");
    const auto nothingIn = [](const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    for (const Card& kind : kCards) {
        SCOPED_TRACE(kind.name);
        const QString run = freshRun(Op::PictureMove, QStringLiteral("open-") + QLatin1String(kind.name));
        const QString card = run + QStringLiteral("/src");
        LoopDisk disk(kind.kind);
        if (const QString why = putOnDrive(disk, card, QStringLiteral("ZVOPEN")); !why.isEmpty()) {
            if (kind.kind == LoopDisk::Kind::Ext4)
                GTEST_SKIP() << "No loop device may be mounted here (" << why.toStdString() << ").";
            FAIL() << "no exFAT card: " << why.toStdString();
        }
        qputenv("XDG_DATA_HOME", (run + QStringLiteral("/xdg")).toLocal8Bit());
        MainWindowUnderTest m;
        frmMain& w = *m.window;
        ASSERT_TRUE(w.Form_Load());
        ASSERT_EQ(w.findChild<frmMainNavigation*>()->opening().OpenAlbum(card, false, false, false),
                  AlbumOpening::kOpened);
        orvi::IORVI& c = w.ORVI1();
        const QString picture = c.FileName(2);

        ASSERT_TRUE(disk.detach());
        const qsizetype before = prompt().shown().size();
        c.setTitle(2, typed);
        c.ReSaveAlbumInfo();
        EXPECT_EQ(nothingIn(card), QStringList()) << "the save wrote nothing into the mount folder";
        const QStringList told = prompt().shownTexts().mid(before);
        EXPECT_TRUE(told.size() == 1 && told.first().contains(QStringLiteral("保存できません")) &&
                    told.first().contains(card))
            << "the user hears once why the title is not saved: " << told.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(c.AlbumClose(QString(), QString(), true)) << "Enter keeps the album open";
        EXPECT_TRUE(c.AlbOpened());
        EXPECT_EQ(nothingIn(card), QStringList()) << "the close wrote nothing into the mount folder";

        ASSERT_TRUE(disk.mountAgain()) << "the card goes back where it was";
        EXPECT_TRUE(c.AlbumClose(QString(), QString(), true));
        orvi::AlbumInfo info;
        auto table = std::make_unique<orvi::PictureTable>();
        bool old = false;
        ASSERT_EQ(orvi::OpenAlbumInfo(card, info, *table, old), orvi::kInfoPicInfo3);
        for (int i = 0; i < info.PicN; ++i) {
            const orvi::PictureInfo& rec = (*table)[size_t(i)];
            EXPECT_EQ(rec.Title, rec.FileName == picture ? typed : titleOf(rec.FileName.mid(1, 3).toInt()))
                << rec.FileName.toStdString();
        }
        w.close();
    }
}

// A title typed just before the album's card is pulled, and a title and the album's comment typed
// while it is away: the box at the pull says the edits wait for the card; the card put back
// under another device number (another reader), the program is given no further edit, and within
// seconds all three are in the album's files on the card, where a kill (kill -9) leaves them.
TEST_F(DriveAway, WhatWaitsForAPulledCardReachesItWithinSecondsOfItsReturnWithoutAnotherEdit)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "Loop devices need the administrator: the card that leaves is not tried.";
    const QString before = QStringLiteral("抜く直前の題");
    const QString away = QStringLiteral("カードが無い間の題");
    const QString comment = QStringLiteral("カードが無い間のアルバムコメント");
    for (const Card& kind : kCards) {
        SCOPED_TRACE(kind.name);
        const QString run = freshRun(Op::PictureMove, QStringLiteral("back-") + QLatin1String(kind.name));
        const QString card = run + QStringLiteral("/src");
        LoopDisk disk(kind.kind);
        if (const QString why = putOnDrive(disk, card, QStringLiteral("ZVBACK")); !why.isEmpty()) {
            if (kind.kind == LoopDisk::Kind::Ext4)
                GTEST_SKIP() << "No loop device may be mounted here (" << why.toStdString() << ").";
            FAIL() << "no exFAT card: " << why.toStdString();
        }
        struct stat onCard = {};
        ASSERT_EQ(::stat(QFile::encodeName(card).constData(), &onCard), 0);
        const QString told = run + QStringLiteral("-told");

        // The program, in a process of its own: the typing, the pull, and the box it shows.
        std::fflush(stdout);
        const pid_t pid = ::fork();
        if (pid == 0) {
            qputenv("XDG_DATA_HOME", (run + QStringLiteral("/xdg")).toLocal8Bit());
            MainWindowUnderTest m;
            frmMain& w = *m.window;
            if (!w.Form_Load() || w.findChild<frmMainNavigation*>()->opening().OpenAlbum(card, false, false, false) !=
                                      AlbumOpening::kOpened)
                ::_exit(2);
            orvi::IORVI& c = w.ORVI1();
            const int shownBefore = int(prompt().shown().size());
            c.setTitle(1, before);
            if (::umount2(QFile::encodeName(card).constData(), MNT_DETACH) != 0)
                ::_exit(3);
            c.setTitle(2, away);
            c.setAlbComment(comment);
            runEventsUntil([&] { return prompt().shown().size() > shownBefore; }, 60000);
            // Time for a second box, which must not come.
            runEventsUntil([] { return false; }, 3000);
            // One box a record (the boxes' texts hold line breaks).
            handOver(told, prompt().shownTexts().mid(shownBefore).join(QChar(0x1e)).toUtf8());
            runEventsUntil([] { return false; }, 120000);
            ::_exit(4);
        }
        const auto childAlive = [&] { return ::waitpid(pid, nullptr, WNOHANG) == 0; };
        const std::optional<QByteArray> toldBytes = awaitHandedOver(told, 120000, {}, childAlive);
        const QString boxes = QString::fromUtf8(toldBytes.value_or(QByteArray()));
        const bool ready = toldBytes && childAlive();
        if (!ready)
            ::kill(pid, SIGKILL);
        ASSERT_TRUE(ready) << "the program ended or never told of the pull";
        EXPECT_FALSE(boxes.contains(QChar(0x1e))) << "one box: " << boxes.toStdString();
        EXPECT_TRUE(boxes.contains(QStringLiteral("ディスクが戻るのを待って保存します")) && boxes.contains(card))
            << "the box says the edits wait for the card: " << boxes.toStdString();
        EXPECT_EQ(QDir(card).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList())
            << "nothing was written into the mount folder";

        const QString first = disk.device();
        const QString why = disk.mountAgainFromAnotherDevice();
        if (!why.isEmpty())
            ::kill(pid, SIGKILL);
        ASSERT_EQ(why, QString()) << "the card goes back through another reader";
        struct stat back = {};
        EXPECT_EQ(::stat(QFile::encodeName(card).constData(), &back), 0);
        EXPECT_NE(back.st_dev, onCard.st_dev)
            << "under another device number (" << first.toStdString() << ", " << disk.device().toStdString() << ")";
        const auto allThere = [&] {
            orvi::AlbumInfo info;
            auto table = std::make_unique<orvi::PictureTable>();
            bool old = false;
            return orvi::OpenAlbumInfo(card, info, *table, old) == orvi::kInfoPicInfo3 && info.AlbComment == comment &&
                   (*table)[1].Title == before && (*table)[2].Title == away;
        };
        QElapsedTimer sinceBack;
        sinceBack.start();
        while (!allThere() && childAlive() && sinceBack.elapsed() < 60000)
            QThread::msleep(50);
        const qint64 waited = sinceBack.elapsed();
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "killed with the album open: " << status;
        EXPECT_LT(waited, 10000) << "what waited for the card reached it within seconds";

        orvi::AlbumInfo info;
        auto table = std::make_unique<orvi::PictureTable>();
        bool old = false;
        ASSERT_EQ(orvi::OpenAlbumInfo(card, info, *table, old), orvi::kInfoPicInfo3);
        EXPECT_EQ(info.AlbComment, comment);
        for (int i = 0; i < info.PicN; ++i) {
            const orvi::PictureInfo& rec = (*table)[size_t(i)];
            EXPECT_EQ(rec.Title, i == 1   ? before
                                 : i == 2 ? away
                                          : titleOf(rec.FileName.mid(1, 3).toInt()))
                << rec.FileName.toStdString();
        }
    }
}

// The titles of the album in the folder, by picture file name.
QMap<QString, QString> titlesIn(const QString& folder)
{
    QMap<QString, QString> titles;
    orvi::AlbumInfo info;
    auto table = std::make_unique<orvi::PictureTable>();
    bool old = false;
    if (orvi::OpenAlbumInfo(folder, info, *table, old) == orvi::kInfoPicInfo3)
        for (int i = 0; i < info.PicN; ++i)
            titles.insert((*table)[size_t(i)].FileName, (*table)[size_t(i)].Title);
    return titles;
}

// An album open on a card (FAT through fusefat, whose mount names no device, and exFAT through
// exfat-fuse); the card pulled and a title typed, which the box says waits for the card; then
// another card put in the same mount folder: one of the same label (another serial number)
// holding an album of its own that shares a picture's name, one of another label with other
// pictures. While it is in, for seconds of the program's looks and a save asked for, nothing is
// written on it (it keeps its own records and titles) and one box names the album's folder and
// the card the edits wait for; once the album's own card is back, the title reaches it without
// another edit.
TEST_F(DriveAway, AnotherCardInTheAlbumsMountFolderGetsNothingAndTheAlbumsOwnCardGetsTheEdits)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "Loop devices need the administrator: the card that leaves is not tried.";
    const Card cards[] = {{LoopDisk::Kind::Fat, "fusefat"}, {LoopDisk::Kind::ExFat, "exfat-fuse"}};
    const struct
    {
        const char* name;
        const char* label;
        const char* album; // the run's album the other card holds
    } others[] = {{"same-label", "ZVCARD", "/merge/src"}, {"other-label", "ZVOTHER", "/dst"}};
    const QString typed = QStringLiteral("別のカードには書かない題");
    for (const Card& kind : cards)
        for (const auto& other : others) {
            const QString name = QStringLiteral("other-%1-%2").arg(QLatin1String(kind.name), QLatin1String(other.name));
            SCOPED_TRACE(name.toStdString());
            const QString run = freshRun(Op::PictureMove, name);
            const QString card = run + QStringLiteral("/src");
            LoopDisk disk(kind.kind);
            if (const QString why = putOnDrive(disk, card, QStringLiteral("ZVCARD")); !why.isEmpty())
                FAIL() << "no card: " << why.toStdString();
            const QMap<QString, QString> mine = titlesIn(card);
            ASSERT_FALSE(mine.isEmpty());

            qputenv("XDG_DATA_HOME", (run + QStringLiteral("/xdg")).toLocal8Bit());
            MainWindowUnderTest m;
            frmMain& w = *m.window;
            ASSERT_TRUE(w.Form_Load());
            ASSERT_EQ(w.findChild<frmMainNavigation*>()->opening().OpenAlbum(card, false, false, false),
                      AlbumOpening::kOpened);
            orvi::IORVI& c = w.ORVI1();
            const QString picture = c.FileName(2);

            ASSERT_TRUE(disk.unmount());
            const qsizetype before = prompt().shown().size();
            c.setTitle(2, typed);
            c.ReSaveAlbumInfo();
            ASSERT_EQ(prompt().shown().size(), before + 1) << "the box says the edits wait for the card";

            // The other card, its album as the run holds it, in the same mount folder.
            LoopDisk otherDisk(kind.kind);
            ASSERT_EQ(otherDisk.mountOn(card, run + QStringLiteral("-other.img")), QString());
            ASSERT_EQ(otherDisk.label(QString::fromLatin1(other.label)), QString());
            const QString theirAlbum = run + QLatin1String(other.album);
            // Copied by a process of its own: the open album's own check refuses this process any
            // entry in its folder on another card.
            ASSERT_EQ(
                LoopDisk::run(QStringLiteral("cp"), {QStringLiteral("-r"), theirAlbum + QStringLiteral("/."), card}),
                QString());
            const QMap<QString, QByteArray> theirFiles = treeDigest(card);
            const QMap<QString, QString> theirs = titlesIn(card);
            ASSERT_FALSE(theirs.isEmpty());

            runEventsUntil([] { return false; }, 2500); // the program looks for the card every second
            c.ReSaveAlbumInfo();
            c.setAlbComment(typed); // typed while the other card is in: saved a few seconds later
            runEventsUntil([] { return false; }, 4000);
            // The save that finds the other card says so: once it has, nothing more is to come.
            EXPECT_TRUE(runEventsUntil([&] { return prompt().shown().size() > before + 1; }, 60000))
                << "the other card was never told";
            EXPECT_EQ(treeDigest(card), theirFiles) << "nothing was written on the other card";
            EXPECT_EQ(titlesIn(card), theirs) << "it keeps its own records and titles";
            const QStringList told = prompt().shownTexts().mid(before + 1);
            ASSERT_EQ(told.size(), 1) << "told once: " << told.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(told.first().contains(card) && told.first().contains(QStringLiteral("待っているディスク")) &&
                        told.first().contains(QStringLiteral("戻るのを待って保存します")))
                << told.first().toStdString();
            if (!c.VolumeName().isEmpty())
                EXPECT_TRUE(told.first().contains(c.VolumeName())) << "the card is named";

            ASSERT_TRUE(otherDisk.unmount());
            ASSERT_TRUE(disk.mountAgain()) << "the album's own card goes back";
            const auto savedThere = [&] {
                orvi::AlbumInfo info;
                auto table = std::make_unique<orvi::PictureTable>();
                bool old = false;
                return orvi::OpenAlbumInfo(card, info, *table, old) == orvi::kInfoPicInfo3 && info.AlbComment == typed;
            };
            EXPECT_TRUE(runEventsUntil(savedThere, 10000)) << "the edits reach the album's card within seconds";
            QMap<QString, QString> expected = mine;
            expected.insert(picture, typed);
            EXPECT_EQ(titlesIn(card), expected);
            EXPECT_TRUE(c.AlbumClose(QString(), QString(), true));
            EXPECT_EQ(prompt().shown().size(), before + 2) << "no other box";
            w.close();
        }
}

// The same with the program run by an ordinary user, who may not open the card's device, and no
// udev record of it (exfat-fuse, mounted for every user): nothing names the card but its mount
// folder. Another card of the same label put in its place gets nothing and the user is told; the
// album's own card back gets the title.
TEST_F(DriveAway, AnotherExfatCardGetsNothingFromAProgramRunByAnOrdinaryUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "Loop devices need the administrator: the card that leaves is not tried.";
    if (QFileInfo::exists(QStringLiteral("/run/udev/data")))
        GTEST_SKIP() << "udev records the devices here: every user can read the card's name.";
    const QString base = QFileInfo(tempDir()).absolutePath();
    ASSERT_EQ(::chmod(QFile::encodeName(base).constData(), 0711), 0);
    if (!orvi::test::reachableByOthers(base + QStringLiteral("/home")))
        GTEST_SKIP() << "No ordinary user can reach the test's folders here.";
    const QString run = freshRun(Op::PictureMove, QStringLiteral("other-by-user"));
    const QString card = run + QStringLiteral("/src");
    LoopDisk disk(LoopDisk::Kind::ExFat);
    if (const QString why = putOnDrive(disk, card, QStringLiteral("ZVCARD")); !why.isEmpty())
        FAIL() << "no card: " << why.toStdString();
    const QMap<QString, QString> mine = titlesIn(card);
    // Every folder of the test to the user, the card's aside (every user may write on it).
    const uid_t nobody = 65534;
    const auto give = [&](const QString& path) {
        return ::lchown(QFile::encodeName(path).constData(), nobody, nobody) == 0;
    };
    for (const char* sub : {"home", "config", "data", "tmp", "work"}) {
        const QString top = base + QLatin1Char('/') + QLatin1String(sub);
        ASSERT_TRUE(give(top));
        QDirIterator it(top, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path != card && !path.startsWith(card + QLatin1Char('/')))
                ASSERT_TRUE(give(path)) << path.toStdString();
        }
    }
    const QString typed = QStringLiteral("別のカードには書かない題");
    const auto flag = [&](const char* name) { return run + QStringLiteral("-") + QLatin1String(name); };
    // The parent's marks to the child: there, they are all it needs.
    const auto waitForFile = [](const QString& path, qint64 ms) { return awaitHandedOver(path, ms).has_value(); };

    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
            ::setresuid(nobody, nobody, nobody) != 0)
            ::_exit(2);
        qputenv("XDG_DATA_HOME", (run + QStringLiteral("/xdg")).toLocal8Bit());
        MainWindowUnderTest m;
        frmMain& w = *m.window;
        if (!w.Form_Load() ||
            w.findChild<frmMainNavigation*>()->opening().OpenAlbum(card, false, false, false) != AlbumOpening::kOpened)
            ::_exit(3);
        orvi::IORVI& c = w.ORVI1();
        const int before = int(prompt().shown().size());
        const auto tell = [&](const char* name) {
            handOver(flag(name), prompt().shownTexts().mid(before).join(QChar(0x1e)).toUtf8());
        };
        handOver(flag("picture"), c.FileName(2).toUtf8());
        if (!waitForFile(flag("pulled"), 60000))
            ::_exit(4);
        c.setTitle(2, typed);
        c.ReSaveAlbumInfo();
        tell("told");
        if (!waitForFile(flag("other-in"), 60000))
            ::_exit(5);
        runEventsUntil([] { return false; }, 2500); // the program looks for the card every second
        c.ReSaveAlbumInfo();
        c.setAlbComment(typed);
        runEventsUntil([] { return false; }, 4000);
        // The save that finds the other card says so: the parent looks at the card after it.
        runEventsUntil([&] { return prompt().shown().size() > before + 1; }, 60000);
        tell("other-seen");
        if (!waitForFile(flag("back"), 60000))
            ::_exit(6);
        runEventsUntil([&] { return !c.Edited(); }, 15000);
        c.AlbumClose(QString(), QString(), true);
        tell("closed");
        w.close();
        ::_exit(0);
    }
    const auto stop = [&] {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    };
    // Looked at without reaping it: its end status is read at the end.
    const auto childAlive = [&] {
        siginfo_t info = {};
        return ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
    };
    const auto handed = [&](const char* name) { return awaitHandedOver(flag(name), 120000, {}, childAlive); };
    const auto boxes = [&](const char* name) {
        const QString all = QString::fromUtf8(handedOver(flag(name)).value_or(QByteArray()));
        return all.isEmpty() ? QStringList() : all.split(QChar(0x1e));
    };
    const std::optional<QByteArray> pictureBytes = handed("picture");
    if (!pictureBytes || pictureBytes->isEmpty()) {
        stop();
        FAIL() << "the program did not open the album";
    }
    const QString picture = QString::fromUtf8(*pictureBytes);
    ASSERT_TRUE(disk.unmount());
    ASSERT_TRUE(handOver(flag("pulled"), ""));
    if (!handed("told")) {
        stop();
        FAIL() << "the program ended after the pull";
    }
    EXPECT_EQ(boxes("told").size(), 1) << boxes("told").join(QLatin1Char('\n')).toStdString();

    LoopDisk otherDisk(LoopDisk::Kind::ExFat);
    ASSERT_EQ(otherDisk.mountOn(card, run + QStringLiteral("-other.img")), QString());
    ASSERT_EQ(otherDisk.label(QStringLiteral("ZVCARD")), QString());
    ASSERT_EQ(LoopDisk::run(QStringLiteral("cp"), {QStringLiteral("-r"), run + QStringLiteral("/merge/src/."), card}),
              QString());
    const QMap<QString, QByteArray> theirFiles = treeDigest(card);
    const QMap<QString, QString> theirs = titlesIn(card);
    ASSERT_TRUE(handOver(flag("other-in"), ""));
    if (!handed("other-seen")) {
        stop();
        FAIL() << "the program ended with the other card in";
    }
    EXPECT_EQ(treeDigest(card), theirFiles) << "nothing was written on the other card";
    EXPECT_EQ(titlesIn(card), theirs);
    const QStringList told = boxes("other-seen");
    EXPECT_EQ(told.size(), 2) << told.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(told.last().contains(card) && told.last().contains(QStringLiteral("待っているディスク")))
        << told.last().toStdString();

    ASSERT_TRUE(otherDisk.unmount());
    ASSERT_TRUE(disk.mountAgain());
    ASSERT_TRUE(handOver(flag("back"), ""));
    int status = 0;
    QElapsedTimer guard;
    guard.start();
    while (::waitpid(pid, &status, WNOHANG) == 0 && guard.elapsed() < 60000)
        QThread::msleep(50);
    if (guard.elapsed() >= 60000)
        stop();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    QMap<QString, QString> expected = mine;
    expected.insert(picture, typed);
    EXPECT_EQ(titlesIn(card), expected) << "the title reached the album's own card";
}

// A title typed while the album's card is pulled waits for it (the box says so); the card put
// back write-protected (its lock switch) is told as such; pulled again and put back writable, the
// title is on it within seconds, without another edit, and stays through a kill (kill -9).
TEST_F(DriveAway, EditsWaitingForACardPutBackWriteProtectedReachItOnceItIsBackWritable)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "Loop devices need the administrator: the card that leaves is not tried.";
    const QString typed = QStringLiteral("書き込み禁止の間に待った題");
    for (const Card& kind : kCards) {
        SCOPED_TRACE(kind.name);
        const QString run = freshRun(Op::PictureMove, QStringLiteral("locked-") + QLatin1String(kind.name));
        const QString card = run + QStringLiteral("/src");
        LoopDisk disk(kind.kind);
        if (const QString why = putOnDrive(disk, card, QStringLiteral("ZVLOCK")); !why.isEmpty()) {
            if (kind.kind == LoopDisk::Kind::Ext4)
                GTEST_SKIP() << "No loop device may be mounted here (" << why.toStdString() << ").";
            FAIL() << "no exFAT card: " << why.toStdString();
        }
        const QString boxesFile = run + QStringLiteral("-boxes");

        // The program, in a process of its own: the typing, the pull, and the boxes it shows, one a
        // record (their texts hold line breaks), written down as they come.
        std::fflush(stdout);
        const pid_t pid = ::fork();
        if (pid == 0) {
            qputenv("XDG_DATA_HOME", (run + QStringLiteral("/xdg")).toLocal8Bit());
            MainWindowUnderTest m;
            frmMain& w = *m.window;
            if (!w.Form_Load() || w.findChild<frmMainNavigation*>()->opening().OpenAlbum(card, false, false, false) !=
                                      AlbumOpening::kOpened)
                ::_exit(2);
            orvi::IORVI& c = w.ORVI1();
            const int shownBefore = int(prompt().shown().size());
            // Unmounted whole (a moment's work of the open may hold it still), so that it can be put
            // back write-protected from the same device.
            bool pulled = false;
            for (int tries = 0; tries < 100 && !pulled; ++tries) {
                pulled = ::umount2(QFile::encodeName(card).constData(), 0) == 0;
                if (!pulled && errno != EBUSY)
                    ::_exit(3);
                if (!pulled)
                    runEventsUntil([] { return false; }, 100);
            }
            if (!pulled)
                ::_exit(3);
            for (int16_t p = 0; p < c.PicN(); ++p)
                if (c.FileName(p) == QStringLiteral("L003.jpg"))
                    c.setTitle(p, typed);
            qsizetype written = -1;
            runEventsUntil(
                [&] {
                    const QStringList boxes = prompt().shownTexts().mid(shownBefore);
                    if (boxes.size() != written) {
                        writeFileAtomically(boxesFile, boxes.join(QChar(0x1e)).toUtf8());
                        written = boxes.size();
                    }
                    return false;
                },
                120000);
            ::_exit(4);
        }
        const auto childAlive = [&] { return ::waitpid(pid, nullptr, WNOHANG) == 0; };
        const auto boxes = [&] {
            const QString all = QString::fromUtf8(readFile(boxesFile));
            return all.isEmpty() ? QStringList() : all.split(QChar(0x1e));
        };
        const auto waitFor = [&](const std::function<bool()>& done) {
            QElapsedTimer guard;
            guard.start();
            while (!done() && childAlive() && guard.elapsed() < 30000)
                QThread::msleep(50);
            return done();
        };
        const auto stop = [&] {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        };
        if (!waitFor([&] { return boxes().size() == 1; })) {
            stop();
            FAIL() << "the program never told of the pull: " << boxes().join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_TRUE(boxes().first().contains(QStringLiteral("ディスクが戻るのを待って保存します")));

        if (!disk.mountAgain(true)) {
            stop();
            FAIL() << "the card does not go back write-protected";
        }
        const bool toldLocked = waitFor([&] { return boxes().size() == 2; });
        EXPECT_TRUE(toldLocked && boxes().last().contains(QStringLiteral("ディスクが書き込み禁止になっています")))
            << boxes().join(QLatin1Char('\n')).toStdString();
        QThread::msleep(2500); // looks at the locked card, which tell nothing more
        EXPECT_EQ(boxes().size(), 2) << boxes().join(QLatin1Char('\n')).toStdString();

        const bool pulled = disk.unmount();
        QThread::msleep(1500); // the program looks for the card every second: it may see it away first

        const bool back = pulled && disk.mountAgain(false);
        if (!back) {
            stop();
            FAIL() << "the card does not go back writable";
        }
        QElapsedTimer sinceBack;
        sinceBack.start();
        const bool reached = waitFor([&] { return titlesIn(card).value(QStringLiteral("L003.jpg")) == typed; });
        const qint64 waited = sinceBack.elapsed();
        const bool alive = childAlive();
        stop();
        EXPECT_TRUE(alive) << "the program ran on";
        EXPECT_TRUE(reached) << "the title is on the card once it is back writable";
        EXPECT_LT(waited, 10000);
        EXPECT_EQ(boxes().size(), 2) << boxes().join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(disk.unmount() && disk.mountAgain()) << "what the kill left, read afresh";
        const QMap<QString, QString> titles = titlesIn(card);
        ASSERT_FALSE(titles.isEmpty());
        for (auto it = titles.cbegin(); it != titles.cend(); ++it)
            EXPECT_EQ(it.value(), it.key() == QStringLiteral("L003.jpg") ? typed : titleOf(it.key().mid(1, 3).toInt()))
                << it.key().toStdString();
    }
}

// A split album move finished by the user retires its journal: the album then moves back and
// to the same place again as any album does, whole, every picture with its title.
TEST_F(DriveAway, AFinishedSplitRetiresItsJournalAndTheAlbumMovesAgainAsAnyOther)
{
    const QString run = freshRun(Op::AlbumMove, QStringLiteral("again"));
    splitByTheStart(run);
    if (HasFatalFailure())
        return;
    const QString data = dataOf(run), src = run + QStringLiteral("/src"), moved = run + QStringLiteral("/moved/src");
    const QStringList albums{src, moved, run + QStringLiteral("/dst"), run + QStringLiteral("/merge/src")};
    moveAlbumAgain(run, src, run + QStringLiteral("/moved"));
    EXPECT_EQ(QDir(moved).entryList({QStringLiteral("*.jpg")}).size(), pictureCount);
    EXPECT_TRUE(setAsideJournals(data).isEmpty()) << "the finished split's journal is retired";

    moveAlbumAgain(run, moved, run);
    EXPECT_EQ(QDir(src).entryList({QStringLiteral("*.jpg")}).size(), pictureCount) << "moved back whole";
    moveAlbumAgain(run, src, run + QStringLiteral("/moved"));
    EXPECT_FALSE(QFileInfo::exists(src));
    EXPECT_EQ(QDir(moved).entryList({QStringLiteral("*.jpg")}).size(), pictureCount) << "and to the same place";
    everyTitleWithItsPicture(albums);
}

// Beside a split album's journal, another album (the user threw the half left behind away and
// filled its folder with other pictures) moved to the same place is refused as onto any folder
// that holds pictures: nothing of it joins the album there, nothing there changes.
TEST_F(DriveAway, AnotherAlbumIsNeverMergedIntoTheHalfOfASplitAlbum)
{
    const QString run = freshRun(Op::AlbumMove, QStringLiteral("other"));
    splitByTheStart(run);
    if (HasFatalFailure())
        return;
    const QString src = run + QStringLiteral("/src"), moved = run + QStringLiteral("/moved/src");
    ASSERT_TRUE(deleteTree(src).ok());
    ASSERT_TRUE(copyTree(run + QStringLiteral("/dst"), src));
    const QMap<QString, QByteArray> before = picturesIn({src, moved});

    const QStringList boxes = tryMoveAlbum(run, src, run + QStringLiteral("/moved"));
    ASSERT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
    EXPECT_TRUE(boxes.first().contains(QStringLiteral("このフォルダには既に画像ファイルが存在します。")))
        << boxes.first().toStdString();
    EXPECT_EQ(picturesIn({src, moved}), before);
}

// An album move killed half-way, then the user renames a folder the move's journal names, on a
// drive that is there (the system disk): the folder that held the old album, or the one the
// album went into. No drive will bring the folder back, so the real start sets the journal aside
// at once: it waits for nothing, changes no picture file, and its one box names the folder that
// is gone, speaking of no drive. What the journal saved goes where it can be proved: with the old
// album's folder gone, the half that went gets every title and comment and the album's own record
// (title, comment, date, index picture); with the new one gone, the half left keeps its own, and
// the box says that the titles and the album's record for the half that went stay in the journal,
// which keeps them.
TEST_F(DriveAway, AnAlbumMoveWhoseFolderWentFromADriveThatIsThereIsSetAsideKeepingEveryTitle)
{
    sourceAlbum = QStringLiteral("/trips/src");
    for (const bool sourceGone : {true, false}) {
        SCOPED_TRACE(sourceGone ? "the old album's folder renamed" : "the new album's folder renamed");
        const QString name = sourceGone ? QStringLiteral("gone-source") : QStringLiteral("gone-target");
        const QString counted = freshRun(Op::AlbumMove, name + QStringLiteral("-counted"));
        const QString run = freshRun(Op::AlbumMove, name);
        ASSERT_TRUE(sourceMovedInto(counted, QStringLiteral("/trips")) &&
                    sourceMovedInto(run, QStringLiteral("/trips")));
        const QString data = dataOf(run), src = run + QStringLiteral("/trips/src"),
                      moved = run + QStringLiteral("/moved/src");
        giveAlbumItsOwnRecord(src, 1);
        killHalfWay(Op::AlbumMove, counted, run);
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(QDir(moved).entryList({QStringLiteral("*.jpg")}).isEmpty()) << "killed half-way";
        ASSERT_TRUE(QFileInfo::exists(moved + QLatin1Char('/') + pictureName(2))) << "the index picture went first";
        // The user renames the folder that holds one half.
        const QString gone = sourceGone ? run + QStringLiteral("/trips") : run + QStringLiteral("/moved");
        const QString renamed = gone + QStringLiteral("-2023");
        ASSERT_TRUE(QDir().rename(gone, renamed));
        const QString left = sourceGone ? renamed + QStringLiteral("/src") : src;
        const QString went = sourceGone ? moved : renamed + QStringLiteral("/src");
        const QMap<QString, QByteArray> before = picturesIn({left, went});

        const QStringList shown = startProgramInChild(run);
        EXPECT_FALSE(journalPending(data));
        EXPECT_TRUE(waitingJournals(data).isEmpty()) << "no drive to wait for";
        const QStringList kept = setAsideJournals(data);
        ASSERT_EQ(kept.size(), 1);
        const QString box = shown.join(QLatin1Char('\n'));
        EXPECT_EQ(box.count(QStringLiteral("前回中断された")), 1) << "one box: " << box.toStdString();
        const QString goneFolder = sourceGone ? src : run + QStringLiteral("/moved");
        EXPECT_TRUE(box.contains(goneFolder + QStringLiteral(" : このフォルダがありません"))) << box.toStdString();
        EXPECT_TRUE(box.contains(QStringLiteral("何も変更していません"))) << box.toStdString();
        EXPECT_TRUE(box.contains(kept.first())) << "the box names the journal kept: " << box.toStdString();
        for (const char* drive : {"ドライブを接続", "接続を待って", "ドライブを待つ"})
            EXPECT_FALSE(box.contains(QString::fromUtf8(drive))) << box.toStdString();
        EXPECT_EQ(picturesIn({left, went}), before) << "no picture file moved";

        if (sourceGone) {
            // The half that went is the move's own folder: it gets every title and the album's record.
            EXPECT_TRUE(box.contains(moved + QStringLiteral(" : "))) << "which album holds which pictures";
            everyTitleWithItsPicture({left, moved, run + QStringLiteral("/dst"), run + QStringLiteral("/merge/src")});
            albumsOwnRecordIn(moved, pictureName(2));
            albumsOwnRecordIn(left, QString());
        } else {
            // The half left keeps its own information; the titles of the half that went and the
            // album's record stay in the journal, which the box names with the folder.
            EXPECT_TRUE(box.contains(QStringLiteral("次のフォルダはないため")) &&
                        box.contains(QStringLiteral("アルバムのタイトル、コメント、日付と表紙の写真")) &&
                        box.contains(moved) && box.contains(QStringLiteral("操作の記録に残しました")))
                << box.toStdString();
            everyTitleWithItsPicture({src, run + QStringLiteral("/dst"), run + QStringLiteral("/merge/src")}, {}, went);
            albumsOwnRecordIn(src, QString());
            const std::optional<OperationJournal> j = readJournalFile(data + QLatin1Char('/') + kept.first());
            ASSERT_TRUE(j && !j->albums.isEmpty());
            const SavedAlbum own = savedAlbum(j->albums.first().records);
            ASSERT_TRUE(own.album);
            EXPECT_EQ(own.album->AlbTitle, kAlbumTitle);
            EXPECT_EQ(own.album->AlbComment, kAlbumComment);
            EXPECT_EQ(own.album->AlbDate, kAlbumDate);
            EXPECT_EQ(own.indexName, pictureName(2));
            orvi::AlbumInfo info;
            auto table = std::make_unique<orvi::PictureTable>();
            ASSERT_TRUE(orvi::decodePicInfo3(j->albums.first().records, info, *table));
            for (const QString& file : QDir(went).entryList({QStringLiteral("*.jpg")}, QDir::Files)) {
                const int id = original.value(hashOf(went + QLatin1Char('/') + file), -1);
                bool found = false;
                for (int i = 0; i < info.PicN; ++i)
                    found =
                        found || ((*table)[size_t(i)].FileName == file && (*table)[size_t(i)].Title == titleOf(id) &&
                                  (*table)[size_t(i)].Comment == commentOf(id));
                EXPECT_TRUE(found) << file.toStdString() << "'s title and comment are kept in the journal";
            }
        }
        // Nothing is held: the album left opens, and another start says nothing.
        EXPECT_TRUE(settlePendingOperation(data));
        EXPECT_TRUE(startProgramInChild(run).isEmpty());
    }
}

// A folder merge from the album trips/src into the same-named album of another folder, killed
// after some of its pictures went; the user then renames trips, on the system disk. The real
// start sets the journal aside at once, changing no file and speaking of no drive: the pictures
// that went get their titles and comments in the album they joined from the records the journal
// saved, the rest keep theirs in the renamed folder's album, and the box names the folder gone.
TEST_F(DriveAway, AMergeWhoseSourceFolderWasRenamedOnADriveThatIsThereKeepsEveryTitle)
{
    sourceAlbum = QStringLiteral("/trips/src");
    const QString counted = freshRun(Op::FolderMerge, QStringLiteral("renamed-merge-counted"));
    const QString run = freshRun(Op::FolderMerge, QStringLiteral("renamed-merge"));
    ASSERT_TRUE(sourceMovedInto(counted, QStringLiteral("/trips")) && sourceMovedInto(run, QStringLiteral("/trips")));
    const QString data = dataOf(run), src = run + QStringLiteral("/trips/src");
    const QString target = run + QStringLiteral("/merge/src"), renamed = run + QStringLiteral("/trips-2023/src");
    killHalfWay(Op::FolderMerge, counted, run);
    if (HasFatalFailure())
        return;
    ASSERT_FALSE(QDir(target).entryList({QStringLiteral("L0*.jpg")}).isEmpty()) << "killed after pictures went";
    ASSERT_TRUE(QFileInfo::exists(src + QStringLiteral("/sFolder/PicInfo3.afi")))
        << "killed before its information went";
    ASSERT_TRUE(QDir().rename(run + QStringLiteral("/trips"), run + QStringLiteral("/trips-2023")));
    const QMap<QString, QByteArray> before = picturesIn({renamed, target});

    const QString box = startProgramInChild(run).join(QLatin1Char('\n'));
    EXPECT_FALSE(journalPending(data));
    EXPECT_TRUE(waitingJournals(data).isEmpty()) << "no drive to wait for";
    ASSERT_EQ(setAsideJournals(data).size(), 1);
    EXPECT_EQ(box.count(QStringLiteral("前回中断された")), 1) << "one box: " << box.toStdString();
    EXPECT_TRUE(box.contains(src + QStringLiteral(" : このフォルダがありません"))) << box.toStdString();
    EXPECT_TRUE(box.contains(target + QStringLiteral(" : "))) << "which album holds which pictures";
    EXPECT_FALSE(box.contains(QStringLiteral("ドライブを接続"))) << box.toStdString();
    EXPECT_EQ(picturesIn({renamed, target}), before) << "no picture file moved";
    everyTitleWithItsPicture({renamed, target, run + QStringLiteral("/dst"), run + QStringLiteral("/moved/src")});
    EXPECT_TRUE(settlePendingOperation(data));
    EXPECT_TRUE(startProgramInChild(run).isEmpty()) << "nothing is said twice";
}

} // namespace
} // namespace zv::test
