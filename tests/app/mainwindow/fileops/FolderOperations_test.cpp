// The folder delete, move and copy on real folder trees: refusals leave the tree alone,
// moves and copies carry albums with their information, the open album is handed over
// and opened again, and a transfer that fails half-way loses nothing.

#include "app/foundation/journal/operationjournal.h"
#include "app/mainwindow/fileops/FolderOpFollowUp.h"
#include "app/mainwindow/fileops/FolderTransferShell.h"
#include "app/mainwindow/shell/startupfolders.h"
#include "control/base/albuminfofiles.h"
#include "platform/fs/fileops.h"
#include "platform/fs/safewrite.h"
#include "tests/app/mainwindow/fileops/folderopsfixture.h"

#include <cerrno>
#include <cstring>

namespace zv::test {
namespace {

// Each test starts from the fixture's folder tree under base, with an empty Target folder beside
// it that serves as the usual destination for moves and copies.
class FolderOperationsTest : public FolderOpsTest
{
protected:
    void SetUp() override
    {
        FolderOpsTest::SetUp();
        target = base + QStringLiteral("/Target");
        QDir().mkpath(target);
    }
    QString target;
};

// A three-picture album is moved into Target. The test checks the files on disk and every call the
// folder tree host logged: the old node is removed, the destination is refreshed, and a
// MoveBookAndList call with mode 2 runs from the old path to the new one.
TEST_F(FolderOperationsTest, MovesAnAlbumWithItsInformationAndFixesTreeAndRecords)
{
    const QString trip = makeAlbum(QStringLiteral("Trip"), 3);
    // The relative file list is taken before the move so the moved tree can be compared file for
    // file, information files included.
    const QStringList before = treeFiles(trip);
    // Host nodes and pending state are set the way a tree paste would leave them, so the test can
    // see the operation clear them at its end.
    folderHost.nodes = {trip, target};
    pending.m_MarkedNode = trip;
    pending.PasteOperation = PendingPasteState::PasteFolderMove;
    FolderOperations ops(context());
    ops.MoveCopyDeleteFolder(FolderOperations::kMove, trip, target);

    EXPECT_FALSE(exists(trip));
    EXPECT_EQ(treeFiles(target + QStringLiteral("/Trip")), before);
    // A nested information file under sFolder must arrive as well, so the move carries subfolders
    // and not only the pictures.
    EXPECT_TRUE(exists(target + QStringLiteral("/Trip/sFolder/PicInfo3.afi")));
    EXPECT_TRUE(folderHost.calls.contains(QStringLiteral("removeNode ") + trip));
    EXPECT_TRUE(folderHost.calls.contains(QStringLiteral("refreshNode ") + target));
    EXPECT_TRUE(folderHost.calls.contains(QStringLiteral("MoveBookAndList 2 ") + trip + QStringLiteral("->") + target +
                                          QStringLiteral("/Trip*")));
    // A plain move may show no message box at all; if one appears, its texts are printed to
    // explain the failure.
    EXPECT_TRUE(prompt().shown().isEmpty()) << prompt().shownTexts().join(QLatin1Char('\n')).toStdString();
    // The normal end: pending state cleared, window laid out, pointer back.
    EXPECT_TRUE(pending.m_MarkedNode.isEmpty());
    EXPECT_EQ(pending.PasteOperation, 0);
    EXPECT_TRUE(folderHost.calls.contains(QStringLiteral("Arrange(0)")));
    EXPECT_FALSE(folderHost.busy);
}

// Each refusal must show exactly one box with its own title and leave the same file list under
// base.
TEST_F(FolderOperationsTest, RefusalsLeaveTheTreeUntouched)
{
    const QString trip = makePictures(QStringLiteral("Trip"), 2);
    QDir().mkpath(trip + QStringLiteral("/Sub"));
    // The snapshot covers all of base, so a refusal that created or moved anything anywhere under
    // it fails the check.
    const QStringList before = treeFiles(base);
    struct Case
    {
        const char* what;
        int mode;
        QString destination;
        QString title;
    };
    // Case one moves Trip into its own parent, so it would land where it already is. Case two
    // copies Trip into its own Sub folder, placing it inside itself. Case three targets a trash
    // files folder under tempDir. The first two expect the same title and the third expects a
    // title of its own.
    const Case cases[] = {
        {"into its own parent", FolderOperations::kMove, base, QStringLiteral("移動/コピー不可")},
        {"into its own sub-folder", FolderOperations::kCopy, trip + QStringLiteral("/Sub"),
         QStringLiteral("移動/コピー不可")},
        {"into a protected folder", FolderOperations::kMove, tempDir() + QStringLiteral("/Trash/files"),
         QStringLiteral("フォルダ削除/移動/コピーの制限")},
    };
    // The protected folder is created first, so its refusal comes from its protection and not from
    // its absence.
    QDir().mkpath(tempDir() + QStringLiteral("/Trash/files"));
    FolderOperations ops(context());
    for (const Case& c : cases) {
        // The prompt log is cleared for each case so the count of one refers only to that case.
        prompt().clear();
        ops.MoveCopyDeleteFolder(c.mode, trip, c.destination);
        ASSERT_EQ(prompt().shown().size(), 1) << c.what;
        EXPECT_EQ(prompt().shown().first().title, c.title) << c.what;
        EXPECT_EQ(treeFiles(base), before) << c.what;
        EXPECT_FALSE(folderHost.busy) << c.what;
    }
}

// A single Deep/setup.exe anywhere in the tree refuses the whole move: the file stays and no
// partial Trip appears in Target.
TEST_F(FolderOperationsTest, AnExcludedSystemFileRefusesTheMove)
{
    const QString trip = makePictures(QStringLiteral("Trip"), 1);
    writeFile(trip + QStringLiteral("/Deep/setup.exe"), "MZ");
    FolderOperations ops(context());
    ops.MoveCopyDeleteFolder(FolderOperations::kMove, trip, target);
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown().first().title, QStringLiteral("フォルダ削除/移動/コピー"));
    EXPECT_TRUE(exists(trip + QStringLiteral("/Deep/setup.exe")));
    EXPECT_FALSE(exists(target + QStringLiteral("/Trip")));
}

// The fake drive reports 1000 as its free space, which the copy's space check must find too small.
// The copy is refused before any Trip folder is made.
TEST_F(FolderOperationsTest, ACopyWithoutRoomIsRefusedBeforeAnythingIsCopied)
{
    const QString trip = makePictures(QStringLiteral("Trip"), 2);
    drives.fake.setFreeSpace(1000);
    FolderOperations ops(context());
    ops.MoveCopyDeleteFolder(FolderOperations::kCopy, trip, target);
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown().first().title, QStringLiteral("コピー先ドライブの空き容量確認"));
    EXPECT_FALSE(exists(target + QStringLiteral("/Trip")));
}

// A delete of an album that holds a file outside the album asks about that file first, naming it
// as "ファイル : memo.txt" with default button 2. Cancel there keeps everything, and OK leads on to
// the trash question.
TEST_F(FolderOperationsTest, DeleteAsksAboutOtherFilesAndGoesToTheTrash)
{
    const QString trip = makeAlbum(QStringLiteral("Trip"), 2);
    writeFile(trip + QStringLiteral("/memo.txt"), "notes");
    folderHost.nodes = {trip};
    FolderOperations ops(context());

    // Cancel in the question about the other files: nothing goes.
    prompt().queueAnswer(MsgResult::Cancel);
    ops.MoveCopyDeleteFolder(FolderOperations::kDelete, trip, QString());
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown().first().title, QStringLiteral("同時に削除されるファイル/フォルダの確認"));
    EXPECT_TRUE(prompt().shown().first().text.contains(QStringLiteral("ファイル : memo.txt")));
    EXPECT_EQ(prompt().shown().first().defaultButton, 2);
    EXPECT_TRUE(exists(trip));

    // OK, then the trash's own question: the folder goes to the desktop's trash.
    prompt().clear();
    // Answers are used in the order the boxes appear: OK for the question about other files, then
    // Yes for the trash question.
    prompt().queueAnswer(MsgResult::OK);
    prompt().queueAnswer(MsgResult::Yes);
    ops.MoveCopyDeleteFolder(FolderOperations::kDelete, trip, QString());
    EXPECT_FALSE(exists(trip));
    // The deleted folder is expected in the desktop trash, under GenericDataLocation in the
    // Trash/files/<name> layout, with both the extra file and the pictures.
    const QString trashed =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files/Trip");
    EXPECT_TRUE(exists(trashed + QStringLiteral("/memo.txt")));
    EXPECT_TRUE(exists(trashed + QStringLiteral("/IMG_0001.jpg")));
    EXPECT_TRUE(folderHost.calls.contains(QStringLiteral("removeNode ") + trip));
    // For a delete, the records call uses mode 1 and has no destination before the star.
    EXPECT_TRUE(folderHost.calls.contains(QStringLiteral("MoveBookAndList 1 ") + trip + QStringLiteral("->*")));
}

// The album is opened first so the delete must close it. Answering No to the trash question must
// then keep the files and the tree node and open the album again at the same folder.
TEST_F(FolderOperationsTest, ADeclinedTrashQuestionReopensTheOpenAlbum)
{
    const QString trip = makeAlbum(QStringLiteral("Trip"), 2);
    ASSERT_EQ(opening.OpenAlbum(trip, false, false, false), AlbumOpening::kOpened);
    folderHost.nodes = {trip};
    prompt().queueAnswer(MsgResult::No);
    FolderOperations ops(context());
    ops.MoveCopyDeleteFolder(FolderOperations::kDelete, trip, QString());
    EXPECT_TRUE(exists(trip + QStringLiteral("/IMG_0002.jpg")));
    EXPECT_FALSE(folderHost.calls.contains(QStringLiteral("removeNode ") + trip));
    EXPECT_TRUE(control.AlbOpened());
    EXPECT_EQ(album.OpenAlbFolder, trip);
}

// The open album is closed for the move and then opened at Target/Trip, still holding its two
// pictures.
TEST_F(FolderOperationsTest, MovingTheOpenAlbumClosesItAndOpensItAtItsNewPlace)
{
    const QString trip = makeAlbum(QStringLiteral("Trip"), 2);
    ASSERT_EQ(opening.OpenAlbum(trip, false, false, false), AlbumOpening::kOpened);
    FolderOperations ops(context());
    ops.MoveCopyDeleteFolder(FolderOperations::kMove, trip, target);
    EXPECT_FALSE(exists(trip));
    EXPECT_TRUE(control.AlbOpened());
    EXPECT_EQ(album.OpenAlbFolder, target + QStringLiteral("/Trip"));
    EXPECT_EQ(control.PicN(), 2);
}

// The title is changed only on the open album. The copy's information file must still carry that
// title, so the copy takes the open album's current information. Cancel in the final question
// keeps the original album open.
TEST_F(FolderOperationsTest, CopyingTheOpenAlbumAsksWhetherToOpenTheCopy)
{
    const QString trip = makeAlbum(QStringLiteral("Trip"), 2);
    ASSERT_EQ(opening.OpenAlbum(trip, false, false, false), AlbumOpening::kOpened);
    control.setAlbTitle(QStringLiteral("夏の旅"));
    prompt().queueAnswer(MsgResult::Cancel);
    FolderOperations ops(context());
    ops.MoveCopyDeleteFolder(FolderOperations::kCopy, trip, target);
    ASSERT_FALSE(prompt().shown().isEmpty());
    EXPECT_EQ(prompt().shown().last().title, QStringLiteral("アルバムコピー"));
    EXPECT_EQ(album.OpenAlbFolder, trip);
    // The copy carries the information the open album had when it was copied.
    orvi::AlbumInfo info;
    auto pictures = std::make_unique<orvi::PictureTable>();
    bool old = false;
    // A positive return from OpenAlbumInfo is taken as a successful read of the copy's
    // information.
    ASSERT_GT(orvi::OpenAlbumInfo(target + QStringLiteral("/Trip"), info, *pictures, old), 0);
    EXPECT_EQ(info.AlbTitle, QStringLiteral("夏の旅"));
    // A copy logs its records call with mode 3, from the source path to the new path.
    EXPECT_TRUE(folderHost.calls.contains(QStringLiteral("MoveBookAndList 3 ") + trip + QStringLiteral("->") + target +
                                          QStringLiteral("/Trip*")));
}

// The source has IMG_0001 to IMG_0003, and Target/Trip already has IMG_0001.jpg and keep.txt.
// Exactly one name collides, so the question says 1. After Yes, the merge holds four files and the
// colliding file is replaced.
TEST_F(FolderOperationsTest, AMoveOntoASameNamedFolderMergesAfterAskingAboutReplacedFiles)
{
    const QString trip = makePictures(QStringLiteral("Trip"), 3);
    writeFile(target + QStringLiteral("/Trip/IMG_0001.jpg"), "old picture");
    writeFile(target + QStringLiteral("/Trip/keep.txt"), "theirs");
    prompt().queueAnswer(MsgResult::Yes);
    FolderOperations ops(context());
    ops.MoveCopyDeleteFolder(FolderOperations::kMove, trip, target);
    ASSERT_FALSE(prompt().shown().isEmpty());
    EXPECT_TRUE(prompt().shown().first().text.contains(QStringLiteral("同じ名前のファイルが 1 個")));
    EXPECT_FALSE(exists(trip));
    EXPECT_EQ(treeFiles(target + QStringLiteral("/Trip")),
              (QStringList{"IMG_0001.jpg", "IMG_0002.jpg", "IMG_0003.jpg", "keep.txt"}));
    EXPECT_NE(readFile(target + QStringLiteral("/Trip/IMG_0001.jpg")), QByteArray("old picture"));
}

// Source Trip has a folder Sub where Target/Trip has a file named Sub, so the merge cannot be
// made. The box titled フォルダ移動 is shown and both trees keep their lists, so the conflict is found
// before anything moves.
TEST_F(FolderOperationsTest, AMergeThatCannotBeDoneIsRefusedBeforeAnythingMoves)
{
    const QString trip = makePictures(QStringLiteral("Trip"), 2);
    writeFile(trip + QStringLiteral("/Sub/a.jpg"), "a");
    // A file stands where the merge needs a folder.
    writeFile(target + QStringLiteral("/Trip/Sub"), "a file");
    const QStringList sourceBefore = treeFiles(trip);
    const QStringList targetBefore = treeFiles(target);
    FolderOperations ops(context());
    ops.MoveCopyDeleteFolder(FolderOperations::kMove, trip, target);
    ASSERT_FALSE(prompt().shown().isEmpty());
    EXPECT_EQ(prompt().shown().last().title, QStringLiteral("フォルダ移動"));
    EXPECT_EQ(treeFiles(trip), sourceBefore);
    EXPECT_EQ(treeFiles(target), targetBefore);
}

// A merge whose third file fails: everything it did is taken back.
class FailingShell : public FolderTransferShell
{
public:
    // The number of the transferFile call that fails, counting from 1. count counts every call,
    // including the failing one.
    int failAt = 3;
    int count = 0;

protected:
    FsResult transferFile(const QString& source, const QString& target, bool move) override
    {
        // With the pre-increment, the third call sees count 3 and returns ENOSPC for its target
        // without transferring. Any other call goes through the base class.
        if (++count == failAt)
            return FsResult::fromErrno(ENOSPC, target);
        return FolderTransferShell::transferFile(source, target, move);
    }
};

TEST_F(FolderOperationsTest, AMergeFailingHalfWayIsTakenBackWithoutLoss)
{
    for (const bool move : {true, false}) {
        const QString name = move ? QStringLiteral("TripM") : QStringLiteral("TripC");
        const QString trip = makePictures(name, 4);
        writeFile(target + QLatin1Char('/') + name + QStringLiteral("/IMG_0001.jpg"), "theirs");
        const QStringList sourceBefore = treeFiles(trip);
        const QByteArray theirs = readFile(target + QLatin1Char('/') + name + QStringLiteral("/IMG_0001.jpg"));
        // A new shell for each run restarts count at 0, so each run fails at its own third
        // transfer.
        FailingShell shell;
        prompt().clear();
        // Yes answers the question about replacing the same-named IMG_0001.jpg.
        prompt().queueAnswer(MsgResult::Yes);
        FolderOperations ops(context(&shell));
        ops.MoveCopyDeleteFolder(move ? FolderOperations::kMove : FolderOperations::kCopy, trip, target);
        EXPECT_EQ(treeFiles(trip), sourceBefore) << move;
        EXPECT_EQ(treeFiles(target + QLatin1Char('/') + name), QStringList{"IMG_0001.jpg"}) << move;
        EXPECT_EQ(readFile(target + QLatin1Char('/') + name + QStringLiteral("/IMG_0001.jpg")), theirs) << move;
        ASSERT_FALSE(prompt().shown().isEmpty());
        // The file and the reason, in the user's words rather than the system's.
        const QString told = prompt().shown().last().text;
        // Only the IMG_000 prefix is checked, because which file is the third transfer depends on
        // the order of the transfers.
        EXPECT_TRUE(told.contains(target + QLatin1Char('/') + name + QStringLiteral("/IMG_000"))) << told.toStdString();
        // The reason must be the app's own text for ENOSPC, and the raw C library text must not
        // appear.
        EXPECT_TRUE(told.contains(systemReasonText(ENOSPC))) << told.toStdString();
        EXPECT_FALSE(told.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << told.toStdString();
    }
}

// The disk fills once the files of a merge have moved: the information of the album it
// joined cannot be written. That album's own titles and comments stay in the journal, the
// user is told why, and the next start merges them.
class FillingShell : public FolderTransferShell
{
public:
    // The real folder move is done first and its result is returned unchanged. Only afterwards are
    // all writes made to fail with ENOSPC, so the merge's files arrive but the joined album's
    // information cannot be written.
    Result moveFolder(const QString& source, const QString& newFolder, bool overwrite) override
    {
        const Result r = FolderTransferShell::moveFolder(source, newFolder, overwrite);
        setWriteFailureForTests(ENOSPC);
        return r;
    }
};

// Both albums are titled first: Trip's pictures with the prefix 旅 and the joined album's own
// pictures with 元. After the failed write, the journal must hold one album with saved information.
// The next start must then produce an album in which every picture keeps the title from its own
// album.
TEST_F(FolderOperationsTest, AMergeWhoseInformationCannotBeSavedKeepsEveryTitleForTheNextStart)
{
    const QString trip = makeAlbum(QStringLiteral("Trip"), 2);
    const QString joined = target + QStringLiteral("/Trip");
    for (int i = 1; i <= 2; ++i)
        writeFile(joined + QStringLiteral("/OWN_%1.jpg").arg(i), tinyJpeg(12, 16, 0x405060u * unsigned(i)));
    // The lambda opens the folder as an album, titles each picture with the prefix plus its file
    // name, and closes it, which must succeed. It then clears OpenAlbFolder so the next open
    // starts with no album open.
    auto titleAll = [&](const QString& folder, const QString& prefix) {
        ASSERT_EQ(opening.OpenAlbum(folder, false, false, false), AlbumOpening::kOpened);
        for (int16_t i = 0; i < control.PicN(); ++i)
            control.setTitle(i, prefix + control.FileName(i));
        ASSERT_TRUE(control.AlbumClose(QString(), QString(), true));
        album.OpenAlbFolder.clear();
    };
    titleAll(trip, QStringLiteral("旅 "));
    titleAll(joined, QStringLiteral("元 "));
    const QString data = base + QStringLiteral("/data");

    FillingShell shell;
    prompt().queueAnswer(MsgResult::Yes); // its information files replace the joined album's
    {
        FolderOperations ops(context(&shell));
        ops.MoveCopyDeleteFolder(FolderOperations::kMove, trip, target);
    }
    // The write failure has to be switched off here, or it would still be in force for the
    // recovery and the album open below.
    setWriteFailureForTests(0);

    EXPECT_FALSE(exists(trip));
    ASSERT_FALSE(prompt().shown().isEmpty());
    const QString told = prompt().shown().last().text;
    EXPECT_EQ(prompt().shown().last().title, QStringLiteral("フォルダ移動"));
    EXPECT_TRUE(told.contains(joined)) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("ディスクの空き容量が不足しています。"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("次回の起動時に結合します。"))) << told.toStdString();
    // The journal keeps the album's own information.
    ASSERT_TRUE(journalPending(data));
    const std::optional<OperationJournal> kept = readJournal(data);
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->albums.size(), 1);
    EXPECT_FALSE(kept->albums[0].saved.isEmpty());
    // Exactly one file, the saved copy of the joined album's information, must stay in the work
    // folder until the start.
    EXPECT_EQ(treeFiles(moveWork).size(), 1) << "the saved copy stays until the start";

    // The next start: the recovery, then the information with the control.
    RecoveredMergeFollower follower(control, moveWork, {}, nullptr);
    // Recovery runs on the data folder and its trash folders. It must report finished and leave no
    // pending journal.
    const RecoveryReport report = recoverPendingOperation({data, TrashFolders::inDataFolder(data), {}, {}});
    EXPECT_TRUE(report.finished);
    EXPECT_FALSE(journalPending(data));

    ASSERT_EQ(opening.OpenAlbum(joined, false, false, false), AlbumOpening::kOpened);
    QStringList titles;
    for (int16_t i = 0; i < control.PicN(); ++i)
        titles.append(control.FileName(i) + QLatin1Char('=') + control.Title(i));
    // The titles are sorted because the order of pictures in the album is not what this test
    // checks.
    titles.sort();
    EXPECT_EQ(titles, (QStringList{"IMG_0001.jpg=旅 IMG_0001.jpg", "IMG_0002.jpg=旅 IMG_0002.jpg",
                                   "OWN_1.jpg=元 OWN_1.jpg", "OWN_2.jpg=元 OWN_2.jpg"}));
}

// A copy onto an album of the same name whose information cannot be joined on a full disk:
// the user is sent to the saved copy of that album's own information, which the next start's
// emptying of the work folder keeps.
class FillingCopyShell : public FolderTransferShell
{
public:
    Result copyFolder(const QString& source, const QString& newFolder, bool merge) override
    {
        const Result r = FolderTransferShell::copyFolder(source, newFolder, merge);
        setWriteFailureForTests(ENOSPC);
        return r;
    }
};

// The path of the saved information is read from the final message, from after the marker up to
// the first CRLF. It must name an existing file that the start's emptying of the work folder keeps
// byte for byte.
TEST_F(FolderOperationsTest, TheSavedInformationACopyNamesOutlivesTheNextStart)
{
    const QString trip = makeAlbum(QStringLiteral("Trip"), 2);
    const QString joined = target + QStringLiteral("/Trip");
    writeFile(joined + QStringLiteral("/OWN_1.jpg"), tinyJpeg(12, 16, 0x405060u));
    ASSERT_EQ(opening.OpenAlbum(joined, false, false, false), AlbumOpening::kOpened);
    control.setTitle(0, QStringLiteral("元の題"));
    ASSERT_TRUE(control.AlbumClose(QString(), QString(), true));
    album.OpenAlbFolder.clear();

    FillingCopyShell shell;
    prompt().clear();
    prompt().queueAnswer(MsgResult::Yes); // its information files replace the joined album's
    {
        FolderOperations ops(context(&shell));
        ops.MoveCopyDeleteFolder(FolderOperations::kCopy, trip, target);
    }
    setWriteFailureForTests(0);

    ASSERT_FALSE(prompt().shown().isEmpty());
    const QString told = prompt().shown().last().text;
    const QString marker = QStringLiteral("元の情報のファイル : ");
    const qsizetype at = told.indexOf(marker);
    ASSERT_GE(at, 0) << told.toStdString();
    // section takes the text up to the first line break, or all the rest if there is none.
    const QString saved = told.mid(at + marker.size()).section(QStringLiteral("\r\n"), 0, 0);
    ASSERT_TRUE(QFileInfo(saved).isFile()) << saved.toStdString();
    const QByteArray bytes = readFile(saved);

    ASSERT_TRUE(emptyWorkFolder(moveWork, base + QStringLiteral("/data")));
    EXPECT_EQ(readFile(saved), bytes) << saved.toStdString();
}

// A merge whose information arrives: no journal and no saved copy stays behind.
TEST_F(FolderOperationsTest, AMergeThatCompletesLeavesNoSavedInformationBehind)
{
    const QString trip = makeAlbum(QStringLiteral("Trip"), 2);
    const QString joined = target + QStringLiteral("/Trip");
    writeFile(joined + QStringLiteral("/OWN_1.jpg"), tinyJpeg(12, 16, 0x405060u));
    ASSERT_EQ(opening.OpenAlbum(joined, false, false, false), AlbumOpening::kOpened);
    control.setTitle(0, QStringLiteral("元の題"));
    ASSERT_TRUE(control.AlbumClose(QString(), QString(), true));
    album.OpenAlbFolder.clear();

    prompt().queueAnswer(MsgResult::Yes); // its information files replace the joined album's
    FolderOperations ops(context());
    ops.MoveCopyDeleteFolder(FolderOperations::kMove, trip, target);

    EXPECT_FALSE(exists(trip));
    EXPECT_FALSE(journalPending(base + QStringLiteral("/data")));
    // The listing includes hidden entries, so even a hidden leftover in the work folder fails the
    // check.
    EXPECT_EQ(QDir(moveWork).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    ASSERT_EQ(opening.OpenAlbum(joined, false, false, false), AlbumOpening::kOpened);
    ASSERT_EQ(control.PicN(), 3);
    bool found = false;
    for (int16_t i = 0; i < control.PicN(); ++i)
        found = found ||
                (control.FileName(i) == QStringLiteral("OWN_1.jpg") && control.Title(i) == QStringLiteral("元の題"));
    EXPECT_TRUE(found);
}

// A move the shell left half done: some folders moved, the rest not.
class HalfMoveShell : public FolderTransferShell
{
public:
    // The overwrite flag is ignored. The shell creates the destination, moves only Big into it and
    // reports Partial, so the pictures and the information stay at the source.
    Result moveFolder(const QString& source, const QString& newFolder, bool) override
    {
        QDir().mkpath(newFolder);
        moveEntry(source + QStringLiteral("/Big"), newFolder + QStringLiteral("/Big"));
        return {Outcome::Partial, QStringLiteral("the medium went away")};
    }
};

TEST_F(FolderOperationsTest, AMoveLeftHalfDoneIsRepairedAndFollowedUp)
{
    const QString trip = makeAlbum(QStringLiteral("Trip"), 1);
    writeFile(trip + QStringLiteral("/Big/huge.jpg"), QByteArray(50000, 'x'));
    ASSERT_EQ(opening.OpenAlbum(trip, false, false, false), AlbumOpening::kOpened);
    HalfMoveShell shell;
    FolderOperations ops(context(&shell));
    ops.MoveCopyDeleteFolder(FolderOperations::kMove, trip, target);

    // Every file is in one place or the other, none lost, none twice.
    QStringList all;
    for (const QString& f : treeFiles(trip))
        all.append(f);
    for (const QString& f : treeFiles(target + QStringLiteral("/Trip")))
        all.append(f);
    all.sort();
    // removeDuplicates returns how many entries it removed, so 0 means no file is in both places.
    // The two contains checks show that neither known file was lost.
    EXPECT_EQ(all.removeDuplicates(), 0);
    EXPECT_TRUE(all.contains(QStringLiteral("Big/huge.jpg")));
    EXPECT_TRUE(all.contains(QStringLiteral("IMG_0001.jpg")));
    // The album was closed for the move and is open again where it now lies.
    EXPECT_TRUE(control.AlbOpened());
    // The album may lie at either place after the repair, so the test checks for its picture
    // wherever OpenAlbFolder now points.
    EXPECT_TRUE(exists(album.OpenAlbFolder + QStringLiteral("/IMG_0001.jpg")));
}

// A copy into a same-named folder that the shell left half done.
class HalfCopyShell : public FolderTransferShell
{
public:
    // The copy writes only IMG_0001.jpg into the destination and then reports Partial.
    Result copyFolder(const QString& source, const QString& newFolder, bool) override
    {
        copyFile(source + QStringLiteral("/IMG_0001.jpg"), newFolder + QStringLiteral("/IMG_0001.jpg"));
        return {Outcome::Partial, QStringLiteral("the medium went away")};
    }
};

// Target/Trip existed before the copy and held theirs.jpg. Undoing the half-done copy must keep
// that file and leave the source complete.
TEST_F(FolderOperationsTest, TheRepairNeverTouchesAFolderThatStoodAtTheDestination)
{
    const QString trip = makePictures(QStringLiteral("Trip"), 2);
    writeFile(target + QStringLiteral("/Trip/theirs.jpg"), tinyJpeg(16, 12));
    HalfCopyShell shell;
    FolderOperations ops(context(&shell));
    ops.MoveCopyDeleteFolder(FolderOperations::kCopy, trip, target);
    // The destination's own picture stays; the source is whole.
    EXPECT_TRUE(exists(target + QStringLiteral("/Trip/theirs.jpg")));
    EXPECT_EQ(treeFiles(trip), (QStringList{"IMG_0001.jpg", "IMG_0002.jpg"}));
}

} // namespace
} // namespace zv::test
