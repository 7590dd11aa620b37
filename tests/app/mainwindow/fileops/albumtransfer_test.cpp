// Moving and copying the open album as a whole (File menu).

#include "albumcommandfixture.h"

#include "app/foundation/journal/operationjournal.h"
#include "app/foundation/stocklookup.h"
#include "app/mainwindow/fileops/AlbumTransferCommand.h"
#include "app/mainwindow/fileops/ShellOperations.h"
#include "app/mainwindow/fileops/albumtransferrules.h"
#include "app/mainwindow/state/appfolders.h"
#include "control/base/albuminfofiles.h"
#include "control/stock/stockinfofile.h"
#include "platform/fs/attributes.h"
#include "platform/fs/fileops.h"
#include "platform/fs/safewrite.h"
#include "tests/support/handover.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zv;
using namespace zv::test;

namespace {

// This extension list is handed both to the transfer command and to every recoverAtStart call, so
// both work from the same list.
const QStringList kPicExt{"jpg", "gif", "bmp", "wmf", "ico", "cur", "tif", "png", "jpeg", "tiff"};

class AlbumTransferTest : public AlbumCommandTest
{
protected:
    void SetUp() override
    {
        AlbumCommandTest::SetUp();
        appFolders.MyDocumentsPath = base + QStringLiteral("/docs");
        // The journal and the trash live here; an empty folder would put them beside
        // whatever the process runs in, shared with every other test.
        appFolders.DataFolder = dataFolder;
        photos = base + QStringLiteral("/Photos");
        albums = base + QStringLiteral("/Albums");
        QDir().mkpath(photos);
        QDir().mkpath(albums);
        albumHost.chosenFolder = albums;
    }

    // Photos/Trip with `count` pictures, opened as the album and recorded in the lists.
    QString openTrip(int count)
    {
        const QString trip = openPictures(QStringLiteral("Photos/Trip"), count);
        // The album is put into the recently opened lists directly, skipping the tree, so that
        // listed() can find it. The call is then cleared from the log.
        records.UpdateAlbumRecords(false, true);
        albumHost.calls.clear();
        return trip;
    }
    QStringList files(const QString& folder) const
    {
        // Hidden files are listed too, so leftovers that are hidden are still counted.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    bool listed(const QString& folder)
    {
        // Searches all three lists that the records keep. The count of 3 is fixed here.
        for (int list = 0; list < 3; ++list)
            for (int i = 0; i < lists.ListN(list); ++i)
                if (lists.AlbFolder(list, i) == folder)
                    return true;
        return false;
    }

    AppFolders appFolders;
    QString photos, albums;
    ShellOperations shell{control, album, tempDir() + QStringLiteral("/data")};
    // Declared after appFolders and shell, which it takes by reference, so that both are already
    // constructed when it is built.
    AlbumTransferCommand transfer{control, album, settings, appFolders, kPicExt, shell, albumHost};
};

struct RefusalCase
{
    const char* what;
    AlbumTransfer kind;
    AlbumTransferFacts facts;
    const char* text;
    bool shortTitle;
};

} // namespace

TEST(AlbumTransferRules, RefusalsComeInTheirOrderWithTheirTitles)
{
    using K = AlbumTransfer;
    // Reading down the table, each case clears the fact that decided the case above it. The first
    // fact that holds therefore picks the refusal. The same facts give the pictures message for a
    // move and the same-name folder message for a copy. shortTitle is true only for the album
    // itself and its parent.
    const RefusalCase cases[] = {
        {"accepted", K::Move, {}, "", false},
        {"limited rights outside documents",
         K::Copy,
         {true, false, true, true, true, false, true},
         "コピー先は書き込みの権限がありません。",
         false},
        {"the album itself",
         K::Move,
         {false, true, true, true, true, false, true},
         "自分自身の下には移動できません。",
         true},
        {"the album's parent",
         K::Copy,
         {false, true, false, true, true, false, true},
         "コピー先がコピー元と同じです。",
         true},
        {"pictures in the target",
         K::Move,
         {false, true, false, false, true, false, true},
         "このフォルダには既に画像ファイルが存在します。\r\n移動は出来ません。",
         false},
        {"files in the target",
         K::Copy,
         {false, true, false, false, true, false, true},
         "このフォルダには同名のフォルダが既に存在します。",
         false},
        {"not writable",
         K::Move,
         {false, true, false, false, false, false, true},
         "このドライブは書き込み出来ません。",
         false},
        {"no room",
         K::Copy,
         {false, true, false, false, false, true, true},
         "このドライブの空き容量は不足しています。",
         false},
    };
    for (const RefusalCase& c : cases) {
        const AlbumTransferRefusal r = albumTransferRefusal(c.kind, c.facts);
        EXPECT_EQ(r.text, QString::fromUtf8(c.text)) << c.what;
        EXPECT_EQ(r.shortTitle, c.shortTitle) << c.what;
    }
}

TEST(AlbumTransferRules, TheTargetAndTheOldFolderRules)
{
    // The target is the chosen folder plus the last name of the album folder. A root parent gives
    // /Trip with no doubled slash, and withoutTrailingSlash keeps a lone root slash.
    EXPECT_EQ(albumTransferTarget(QStringLiteral("/e/Albums"), QStringLiteral("/d/Photos/Trip")),
              QStringLiteral("/e/Albums/Trip"));
    EXPECT_EQ(albumTransferTarget(QStringLiteral("/"), QStringLiteral("/d/Trip")), QStringLiteral("/Trip"));
    EXPECT_EQ(withoutTrailingSlash(QStringLiteral("/e/Albums/")), QStringLiteral("/e/Albums"));
    EXPECT_EQ(withoutTrailingSlash(QStringLiteral("/")), QStringLiteral("/"));
    // In these cases the old folder is removable only when both flags are false and nothing
    // remains but THUMBS.DB and hidden files. Any other file, such as notes.txt, keeps it.
    EXPECT_TRUE(oldAlbumFolderRemovable(false, false, {}));
    EXPECT_TRUE(oldAlbumFolderRemovable(false, false, {QStringLiteral("THUMBS.DB"), QStringLiteral(".hidden")}));
    EXPECT_FALSE(oldAlbumFolderRemovable(false, false, {QStringLiteral("notes.txt")}));
    EXPECT_FALSE(oldAlbumFolderRemovable(false, true, {}));
    EXPECT_FALSE(oldAlbumFolderRemovable(true, false, {}));
    // The [ExpertMode] mark appears in the copy's explanation given false, and it is absent from
    // the move's explanation given true.
    EXPECT_FALSE(albumTransferExplanation(AlbumTransfer::Move, true).contains(QStringLiteral("[ExpertMode]")));
    EXPECT_TRUE(albumTransferExplanation(AlbumTransfer::Copy, false).contains(QStringLiteral("[ExpertMode]")));
}

TEST_F(AlbumTransferTest, AMovedAlbumIsOpenedAtItsNewPlaceAndLeavesTheListsAndItsOldFolder)
{
    const QString trip = openTrip(4);
    control.setAlbTitle(QStringLiteral("旅"));
    ASSERT_TRUE(listed(trip));
    // Four pictures go from Photos/Trip to Albums/Trip. The album reopens there with its title and
    // its information in a hidden sFolder, and the lists now point only to the new folder.
    transfer.mnuAlbumMove_Click();

    const QString moved = albums + QStringLiteral("/Trip");
    EXPECT_FALSE(QFileInfo::exists(trip));
    EXPECT_EQ(album.OpenAlbFolder, moved);
    EXPECT_TRUE(control.AlbOpened());
    EXPECT_EQ(control.PicN(), 4);
    EXPECT_EQ(control.AlbTitle(), QStringLiteral("旅"));
    EXPECT_TRUE(QFileInfo::exists(moved + QStringLiteral("/sFolder/PicInfo3.afi")));
    EXPECT_TRUE(fileAttributes(moved + QStringLiteral("/sFolder")) & Attr::Hidden);
    EXPECT_FALSE(listed(trip));
    EXPECT_TRUE(listed(moved));
    // Progress starts at 0/7 in mode 1, reaches 7/7 in mode 2, and ends at 0/7 in mode 0. Four
    // pictures give seven steps here, and two pictures give five in the copy test, so the count is
    // three more than the pictures in both cases.
    EXPECT_EQ(albumHost.progress.first(), QStringLiteral("移動中: 0/7 1"));
    EXPECT_TRUE(albumHost.progress.contains(QStringLiteral("移動中: 7/7 2")));
    EXPECT_EQ(albumHost.progress.last(), QStringLiteral("移動中: 0/7 0"));
    EXPECT_TRUE(albumHost.calls.contains(QStringLiteral("Reveal ") + moved));
    EXPECT_TRUE(prompt().shown().isEmpty());
    // The remembered target is the chosen parent folder, not the album's new path.
    EXPECT_EQ(transfer.LastAlbTargetFolder(), albums);
}

TEST_F(AlbumTransferTest, TheOldFolderStaysWhileItHoldsAnotherFileOrASubFolderAndGoesWithOnlyThumbsDb)
{
    const QString trip = openTrip(1);
    writeFile(trip + QStringLiteral("/notes.txt"), "mine");
    QDir().mkpath(trip + QStringLiteral("/Raw"));
    // A foreign file and a subfolder keep the old folder, which is left with only notes.txt. That
    // file is not carried to the target.
    transfer.mnuAlbumMove_Click();
    EXPECT_EQ(files(trip), QStringList{QStringLiteral("notes.txt")});
    EXPECT_TRUE(QFileInfo::exists(trip + QStringLiteral("/Raw")));
    EXPECT_FALSE(QFileInfo::exists(albums + QStringLiteral("/Trip/notes.txt")));

    albumHost.chosenFolder = photos;
    const QString back = photos + QStringLiteral("/Trip");
    // For the move back, Photos/Trip is first removed so the target is free. A Thumbs.db placed in
    // the album's current folder does not stop that folder from going after the move.
    QDir(trip).removeRecursively();
    writeFile(albums + QStringLiteral("/Trip/Thumbs.db"), "cache");
    transfer.mnuAlbumMove_Click();
    EXPECT_EQ(album.OpenAlbFolder, back);
    EXPECT_FALSE(QFileInfo::exists(albums + QStringLiteral("/Trip")));
}

TEST_F(AlbumTransferTest, ThePicturesPlaceTakenInTheTargetKeepsThePictureInTheOldFolder)
{
    const QString trip = openTrip(3);
    // A hidden file the checks do not see stands at the second picture's place.
    writeFile(albums + QStringLiteral("/Trip/IMG_0002.jpg"), "someone else's");
    ASSERT_TRUE(setFileAttributes(albums + QStringLiteral("/Trip/IMG_0002.jpg"), Attr::Hidden).ok());
    const QByteArray second = readFile(trip + QStringLiteral("/IMG_0002.jpg"));
    transfer.mnuAlbumMove_Click();

    // The move leaves the second picture in the old folder and does not overwrite the hidden file,
    // while the first and third pictures do arrive.
    EXPECT_EQ(readFile(trip + QStringLiteral("/IMG_0002.jpg")), second);
    EXPECT_EQ(readFile(albums + QStringLiteral("/Trip/IMG_0002.jpg")), QByteArray("someone else's"));
    EXPECT_TRUE(QFileInfo::exists(albums + QStringLiteral("/Trip/IMG_0001.jpg")));
    EXPECT_TRUE(QFileInfo::exists(albums + QStringLiteral("/Trip/IMG_0003.jpg")));
}

TEST_F(AlbumTransferTest, TheAlbumItselfItsParentAndAFolderWithPicturesAreRefused)
{
    const QString trip = openTrip(1);
    // Three refusals run in a row. The first targets the album folder itself, the second copies
    // into its parent written with a trailing slash, and the third moves into an Albums/Trip that
    // already holds a picture.
    albumHost.chosenFolder = trip;
    transfer.mnuAlbumMove_Click();
    albumHost.chosenFolder = photos + QLatin1Char('/');
    transfer.mnuAlbumCopy_Click();
    writeFile(albums + QStringLiteral("/Trip/old.jpg"), "picture");
    albumHost.chosenFolder = albums;
    transfer.mnuAlbumMove_Click();

    ASSERT_EQ(prompt().shown().size(), 3);
    EXPECT_EQ(prompt().shown()[0].text, QStringLiteral("自分自身の下には移動できません。"));
    EXPECT_EQ(prompt().shown()[0].title, QStringLiteral("アルバム移動"));
    EXPECT_EQ(prompt().shown()[0].icon, MsgIcon::Information);
    EXPECT_EQ(prompt().shown()[1].text, QStringLiteral("コピー先がコピー元と同じです。"));
    EXPECT_EQ(prompt().shown()[1].title, QStringLiteral("アルバムコピー"));
    // The third refusal uses the full command title, which fits shortTitle being false for
    // pictures in the target in the rules table.
    EXPECT_EQ(prompt().shown()[2].title, QStringLiteral("アルバム全体を移動"));
    EXPECT_TRUE(prompt().shown()[2].text.startsWith(QStringLiteral("このフォルダには既に画像ファイル")));
    EXPECT_EQ(album.OpenAlbFolder, trip);
    EXPECT_TRUE(control.AlbOpened());
    // The dialog of the next command opens where the last one was pointed, refused or not.
    EXPECT_EQ(albumHost.chooserCalls.first().section(QLatin1Char('|'), 0, 0), trip);
    EXPECT_EQ(albumHost.chooserCalls[1].section(QLatin1Char('|'), 0, 0), trip);
    // The third chooser starts at photos without the slash, although the second was pointed at
    // photos/, so the trailing slash is dropped from the remembered target.
    EXPECT_EQ(albumHost.chooserCalls[2].section(QLatin1Char('|'), 0, 0), photos);
}

TEST_F(AlbumTransferTest, ACopyGoesOnlyIntoAnEmptyTargetAndNoLeavesTheSourceOpen)
{
    const QString trip = openTrip(2);
    // A single non-picture file in Albums/Trip is enough to refuse a copy with the same-name
    // folder message.
    writeFile(albums + QStringLiteral("/Trip/readme.txt"), "x");
    transfer.mnuAlbumCopy_Click();
    EXPECT_EQ(prompt().shownTexts(), QStringList{QStringLiteral("このフォルダには同名のフォルダが既に存在します。")});

    prompt().clear();
    QFile::remove(albums + QStringLiteral("/Trip/readme.txt"));
    // With the target emptied the copy runs. Answering No to the open question keeps the source
    // open, with two pictures in each folder and the copy holding its own information file.
    prompt().queueAnswer(MsgResult::No);
    transfer.mnuAlbumCopy_Click();
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown()[0].text, albumCopiedQuestion());
    EXPECT_EQ(prompt().shown()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(album.OpenAlbFolder, trip);
    EXPECT_TRUE(albumHost.calls.contains(QStringLiteral("RefreshNode ") + albums));
    EXPECT_EQ(files(albums + QStringLiteral("/Trip")).filter(QStringLiteral("IMG_")).size(), 2);
    EXPECT_TRUE(QFileInfo::exists(albums + QStringLiteral("/Trip/sFolder/PicInfo3.afi")));
    EXPECT_EQ(files(trip).filter(QStringLiteral("IMG_")).size(), 2);
    // Two pictures give five steps here.
    EXPECT_EQ(albumHost.progress.first(), QStringLiteral("ｺﾋﾟｰ中: 0/5 1"));
}

// A full disk stopping a plain copy at any step is told with the system's reason, and the
// copy is not offered for opening; the source keeps its pictures and information.
TEST_F(AlbumTransferTest, ACopyStoppedByAFullDiskIsToldWithItsReason)
{
    const QString trip = openTrip(3);
    // These are static so that the hook, a captureless lambda, can reach them.
    static int steps = 0;
    static int failAt = 0;
    setFileStepHookForTests([] {
        if (++steps == failAt)
            setWriteFailureForTests(ENOSPC);
    });
    bool whole = false;
    // failAt climbs from the first file step, and each run copies into a fresh copyN parent, until
    // one run completes. From the failAt-th step on, writes fail with ENOSPC until the failure is
    // reset after the run.
    for (failAt = 1; failAt < 60 && !whole; ++failAt) {
        SCOPED_TRACE(failAt);
        albumHost.chosenFolder = base + QStringLiteral("/copy%1").arg(failAt);
        QDir().mkpath(albumHost.chosenFolder);
        prompt().clear();
        prompt().queueAnswer(MsgResult::No);
        steps = 0;
        transfer.mnuAlbumCopy_Click();
        // The failure is cleared after every run so that it does not reach the checks or the next
        // run.
        setWriteFailureForTests(0);
        ASSERT_EQ(prompt().shown().size(), 1);
        EXPECT_EQ(album.OpenAlbFolder, trip);
        EXPECT_EQ(files(trip).filter(QStringLiteral("IMG_")).size(), 3);
        EXPECT_TRUE(QFileInfo::exists(trip + QStringLiteral("/sFolder/PicInfo3.afi")));
        // A run counts as whole when its only box is the open-the-copy question. Any other box
        // must be the copy failure text followed by the system's reason for ENOSPC.
        whole = prompt().shown()[0].text == albumCopiedQuestion();
        if (!whole)
            EXPECT_EQ(prompt().shown()[0].text, albumTransferFailure(AlbumTransfer::Copy) + QStringLiteral("\r\n\r\n") +
                                                    systemReasonText(ENOSPC));
    }
    setFileStepHookForTests(nullptr);
    EXPECT_TRUE(whole);
    // The loop increment runs once more after the whole run. So failAt > 3 means the first whole
    // run came at step 3 or later, after at least two stopped runs. chosenFolder still names the
    // whole run's parent.
    EXPECT_GT(failAt, 3);
    const QString copy = albumHost.chosenFolder + QStringLiteral("/Trip");
    EXPECT_EQ(files(copy).filter(QStringLiteral("IMG_")).size(), 3);
    EXPECT_TRUE(QFileInfo::exists(copy + QStringLiteral("/sFolder/PicInfo3.afi")));
}

TEST_F(AlbumTransferTest, YesOpensTheCopyAndRevealsItInTheTree)
{
    openTrip(2);
    control.setAlbComment(QStringLiteral("写し"));
    // Yes opens the copy, and the comment set just before copying is found there.
    prompt().queueAnswer(MsgResult::Yes);
    transfer.mnuAlbumCopy_Click();
    const QString copy = albums + QStringLiteral("/Trip");
    EXPECT_EQ(album.OpenAlbFolder, copy);
    // Pending edits were saved before the copy was made.
    EXPECT_EQ(control.AlbComment(), QStringLiteral("写し"));
    EXPECT_TRUE(albumHost.calls.contains(QStringLiteral("RefreshNode ") + albums));
    // Revealing the copy in the tree is the last host call.
    EXPECT_EQ(albumHost.calls.last(), QStringLiteral("Reveal ") + copy);
}

TEST_F(AlbumTransferTest, TheExplanationTickedInTheCopySilencesTheMoveAndALockedAlbumDoesNotMove)
{
    openTrip(1);
    // With ticking on, the copy's explanation is shown and ticked off, which leaves
    // AlbumCopyDescription at 0. The move afterwards shows no explanation, though both commands
    // still reach the chooser.
    albumHost.explainTicks = true;
    albumHost.chosenFolder.clear();
    transfer.mnuAlbumCopy_Click();
    EXPECT_EQ(settings.AlbumCopyDescription, 0);
    transfer.mnuAlbumMove_Click();
    EXPECT_EQ(albumHost.explained.size(), 1);
    EXPECT_EQ(albumHost.chooserCalls.size(), 2);

    // A read-only album stops the move before the chooser and before any host call.
    control.setReadOnlyAlb(true);
    albumHost.calls.clear();
    transfer.mnuAlbumMove_Click();
    EXPECT_TRUE(albumHost.calls.isEmpty());
    EXPECT_EQ(albumHost.chooserCalls.size(), 2);
}

TEST_F(AlbumTransferTest, TooLittleRoomIsRefusedForACopyButAMoveOnTheSameDriveDoesNotAsk)
{
    const QString trip = openTrip(1);
    // A free space of 1000 refuses the copy and creates nothing, yet the move under the same free
    // space still completes.
    drives.fake.setFreeSpace(1000);
    transfer.mnuAlbumCopy_Click();
    EXPECT_EQ(prompt().shownTexts(), QStringList{QStringLiteral("このドライブの空き容量は不足しています。")});
    EXPECT_FALSE(QFileInfo::exists(albums + QStringLiteral("/Trip")));

    transfer.mnuAlbumMove_Click();
    EXPECT_EQ(album.OpenAlbFolder, albums + QStringLiteral("/Trip"));
    EXPECT_FALSE(QFileInfo::exists(trip));
}

// The stock entry follows the album before the pictures move. Wherever a full disk stops
// the move (taken back at once, or left for the next start to complete, as after a kill),
// the album ends in one place, finds its stock entry there and keeps its title.
class StockKeptAlbumMove : public AlbumTransferTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(StockKeptAlbumMove, StoppedByAFullDiskKeepsItsInformation)
{
    // A fake fixed drive covers base. With ABMode[2] set to 1, the opened album gets AlbBMode 1.
    drives.fake.addDrive(base, DriveType::Fixed, 0x1234ABCD, QStringLiteral("DISK"));
    settings.ABMode[2] = 1;
    const QString moved = albums + QStringLiteral("/Trip");
    static int steps = 0;
    static int failAt = 0;
    failAt = GetParam();
    const QString trip = openTrip(3);
    ASSERT_EQ(album.AlbBMode, 1);
    control.setAlbTitle(QStringLiteral("倉庫"));
    steps = 0;
    // Cross-device handling, the step hook and the write failure are all reset right after the
    // move, so the checks and recovery run without them.
    setForceCrossDeviceForTests(true);
    setFileStepHookForTests([] {
        if (++steps == failAt)
            setWriteFailureForTests(ENOSPC);
    });
    transfer.mnuAlbumMove_Click();
    setFileStepHookForTests(nullptr);
    setWriteFailureForTests(0);
    setForceCrossDeviceForTests(false);
    // A stop that left a journal is finished by recoverAtStart, as the next start would do. In
    // every case, no journal may remain afterwards.
    if (journalPending(appFolders.DataFolder))
        recoverAtStart({appFolders.DataFolder, TrashFolders::inDataFolder(appFolders.DataFolder), {kPicExt, 0}, {}});
    EXPECT_FALSE(journalPending(appFolders.DataFolder));
    // Three files in the new folder mean the move completed; otherwise the album must be whole in
    // the old folder. The stock entry must be found for that folder and not for the other.
    const bool there = QDir(moved).entryList(QDir::Files).size() == 3;
    const QString home = there ? moved : trip;
    EXPECT_EQ(QDir(home).entryList(QDir::Files).size(), 3);
    EXPECT_NE(control.SearchStockFolder(home), QString());
    EXPECT_EQ(control.SearchStockFolder(there ? trip : moved), QString());
    // If the window lost the album, or holds it somewhere else, the album is reopened at its home
    // folder, and the title must come back from its information.
    if (!control.AlbOpened() || album.OpenAlbFolder != home) {
        if (!control.AlbOpened())
            album.OpenAlbFolder.clear(); // the window's next start opens nothing yet
        ASSERT_EQ(opening.OpenAlbum(home, false, false, false), AlbumOpening::kOpened);
    }
    EXPECT_EQ(control.AlbTitle(), QStringLiteral("倉庫"));
}

// This runs steps 1 to 12, because Range excludes its end.
INSTANTIATE_TEST_SUITE_P(AtEachStep, StockKeptAlbumMove, ::testing::Range(1, 13));

// Killed after the journal is written but before the stock table is saved: the next start
// completes the move, and the stock row follows the album to its new folder, so that the
// moved album finds its title.
TEST_F(AlbumTransferTest, AStockKeptAlbumMoveKilledBeforeTheStockTableIsSavedTakesItsRowAlong)
{
    drives.fake.addDrive(base, DriveType::Fixed, 0x1234ABCD, QStringLiteral("DISK"));
    settings.ABMode[2] = 1;
    // The data folder is put under base, so the journal the child watches lies inside the test
    // folder.
    appFolders.DataFolder = base + QStringLiteral("/data");
    const QString trip = openTrip(3);
    ASSERT_EQ(album.AlbBMode, 1);
    control.setAlbTitle(QStringLiteral("倉庫"));
    control.ReSaveAlbumInfo();
    // The stock root is the parent of the album's information folder, and StockInfo.afi there
    // holds the rows.
    const QString stockRoot = QFileInfo(album.AlbumInfoFolder).path();
    const QString moved = albums + QStringLiteral("/Trip");
    auto table = [&] { return orvi::StockInfoFile::decode(readFile(stockRoot + QStringLiteral("/StockInfo.afi"))); };
    ASSERT_TRUE(table());
    ASSERT_GE(FindStockEntry(trip, table()->count, table()->rows), 0);
    // The row count before the move. Recovery must keep it, so the row is moved and not added.
    const int rows = table()->count;

    // Static so that the captureless hook in the forked child can read it.
    static QString journal;
    journal = journalPath(appFolders.DataFolder);
    const pid_t pid = ::fork();
    // Only the child runs the move. Its hook kills it at the first file step that finds the
    // journal present, and _exit(0) is reached only if no such step comes.
    if (pid == 0) {
        // The first file step once the journal is in place is the stock table's save.
        setFileStepHookForTests([] {
            if (QFileInfo::exists(journal))
                ::raise(SIGKILL);
        });
        transfer.mnuAlbumMove_Click();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The child must have died by signal, with the journal still pending and the old row still in
    // the table, which shows it stopped before the table was saved.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(journalPending(appFolders.DataFolder));
    ASSERT_GE(FindStockEntry(trip, table()->count, table()->rows), 0) << "stopped after the stock table was saved";

    // After recovery the pictures sit in the new folder and the old row is gone with the count
    // unchanged. The row for the moved folder leads to information holding the title and three
    // pictures.
    recoverAtStart({appFolders.DataFolder, TrashFolders::inDataFolder(appFolders.DataFolder), {kPicExt, 0}, {}});
    EXPECT_FALSE(journalPending(appFolders.DataFolder));
    EXPECT_EQ(QDir(moved).entryList(QDir::Files).size(), 3);
    EXPECT_FALSE(QFileInfo::exists(trip));
    const auto after = table();
    ASSERT_TRUE(after);
    EXPECT_EQ(FindStockEntry(trip, after->count, after->rows), -1);
    EXPECT_EQ(after->count, rows);
    const QString stockFolder = GetStockFolder(stockRoot, moved, after->count, after->rows);
    ASSERT_NE(stockFolder, QString());
    orvi::AlbumInfo info;
    auto pictures = std::make_unique<orvi::PictureTable>();
    bool old = false;
    EXPECT_EQ(orvi::OpenAlbumInfo(stockFolder, info, *pictures, old), orvi::kInfoPicInfo3);
    EXPECT_EQ(info.AlbTitle, QStringLiteral("倉庫"));
    EXPECT_EQ(info.PicN, 3);
}

// Killed after the old folder was removed and before the journal was: the next start
// finishes the move (cleaning the moved album's temporaries), and the album moves again.
TEST_F(AlbumTransferTest, AMoveKilledAfterItsOldFolderWentIsFinishedAndTheAlbumMovesAgain)
{
    const QString trip = openTrip(3);
    control.setAlbTitle(QStringLiteral("旅"));
    control.ReSaveAlbumInfo();
    const QString moved = albums + QStringLiteral("/Trip");
    // Static so that the captureless hook in the forked child can use them.
    static QString journal, oldFolder;
    journal = journalPath(appFolders.DataFolder);
    oldFolder = trip;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The journal's removal is the first file step once the old folder is gone: the
        // journal is put back as it stood and the process dies, as a kill between the two.
        setFileStepHookForTests([] {
            // While the journal exists, every step re-reads it, so kept holds its latest content.
            static QByteArray kept;
            if (QFileInfo::exists(journal)) {
                kept = readFile(journal);
            } else if (!kept.isEmpty() && !QFileInfo::exists(oldFolder)) {
                writeFile(journal, kept);
                ::raise(SIGKILL);
            }
        });
        transfer.mnuAlbumMove_Click();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(journalPending(appFolders.DataFolder));
    ASSERT_FALSE(QFileInfo::exists(trip));
    ASSERT_EQ(QDir(moved).entryList({QStringLiteral("*.jpg")}, QDir::Files).size(), 3);
    // A leftover temporary is planted in the moved sFolder, so that recovery's cleanup of it can
    // be checked.
    ASSERT_TRUE(writeFile(moved + QStringLiteral("/sFolder/.zvtmp-00000000009c"), "half a save"));

    recoverAtStart({appFolders.DataFolder, TrashFolders::inDataFolder(appFolders.DataFolder), {kPicExt, 0}, {}});
    EXPECT_FALSE(journalPending(appFolders.DataFolder));
    // Recovery must leave no damaged-marked file in the data folder and must show no box.
    EXPECT_TRUE(QDir(appFolders.DataFolder).entryList({QStringLiteral("*.damaged-*")}).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(moved + QStringLiteral("/sFolder/.zvtmp-00000000009c")));
    EXPECT_TRUE(prompt().shown().isEmpty());

    // This process still holds the album as it was before the move.
    ASSERT_TRUE(control.AlbumClose(QString(), QString(), true));
    album.OpenAlbFolder.clear();
    ASSERT_EQ(opening.OpenAlbum(moved, false, false, false), AlbumOpening::kOpened);
    EXPECT_EQ(control.AlbTitle(), QStringLiteral("旅"));
    albumHost.chosenFolder = photos;
    // Moving back to Photos must complete without any box, so recovery left nothing in the way.
    transfer.mnuAlbumMove_Click();
    EXPECT_EQ(album.OpenAlbFolder, trip);
    EXPECT_EQ(control.PicN(), 3);
    EXPECT_EQ(control.AlbTitle(), QStringLiteral("旅"));
    EXPECT_FALSE(QFileInfo::exists(moved));
    EXPECT_TRUE(prompt().shown().isEmpty()) << prompt().shownTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(AlbumTransferTest, AStockKeptAlbumTakesItsStockEntryAlongAndCopiesGetTheirOwnInformation)
{
    drives.fake.addDrive(base, DriveType::Fixed, 0x1234ABCD, QStringLiteral("DISK"));
    settings.ABMode[2] = 1;
    const QString trip = openTrip(2);
    ASSERT_EQ(album.AlbBMode, 1);
    ASSERT_NE(album.AlbumInfoFolder, trip);
    control.setAlbTitle(QStringLiteral("倉庫"));
    transfer.mnuAlbumMove_Click();

    const QString moved = albums + QStringLiteral("/Trip");
    ASSERT_EQ(album.OpenAlbFolder, moved);
    EXPECT_EQ(control.AlbTitle(), QStringLiteral("倉庫"));
    EXPECT_EQ(control.SearchStockFolder(trip), QString());
    EXPECT_NE(control.SearchStockFolder(moved), QString());
    // The stock-kept album has no sFolder in its picture folder after the move.
    EXPECT_FALSE(QFileInfo::exists(moved + QStringLiteral("/sFolder")));
    EXPECT_FALSE(QFileInfo::exists(trip));

    // The copy of an album the stock keeps gets a stock entry and stock folder of its own.
    ASSERT_EQ(album.AlbumOpenMode, QStringLiteral("Temporary"));
    prompt().queueAnswer(MsgResult::No);
    albumHost.chosenFolder = photos;
    transfer.mnuAlbumCopy_Click();
    const QString copy = photos + QStringLiteral("/Trip");
    EXPECT_EQ(QDir(copy).entryList(QDir::Files).size(), 2);
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("/sFolder")));
    // The copy's stock folder differs from the moved album's and holds its own PicInfo3.afi.
    // Because No was answered, the moved album stays open.
    const QString copyStock = control.SearchStockFolder(copy);
    ASSERT_NE(copyStock, QString());
    EXPECT_NE(copyStock, control.SearchStockFolder(moved));
    EXPECT_TRUE(QFileInfo::exists(copyStock + QStringLiteral("/sFolder/PicInfo3.afi")));
    EXPECT_EQ(album.OpenAlbFolder, moved);
}

// The copy of an album the stock keeps makes its own stock entry before its pictures
// travel, under the journal. Killed at any step, the next start leaves either the whole
// copy with its stock entry and the album's title, or no copy and no entry for it; the
// source keeps its pictures and its entry.
TEST_F(AlbumTransferTest, AStockKeptAlbumCopyKilledAtAnyStepIsWholeOrGoneAfterTheNextStart)
{
    drives.fake.addDrive(base, DriveType::Fixed, 0x1234ABCD, QStringLiteral("DISK"));
    settings.ABMode[2] = 1;
    appFolders.DataFolder = base + QStringLiteral("/data");
    const QString trip = openTrip(3);
    ASSERT_EQ(album.AlbumOpenMode, QStringLiteral("Temporary"));
    control.setAlbTitle(QStringLiteral("倉庫"));
    control.ReSaveAlbumInfo();
    const QString stockRoot = QFileInfo(album.AlbumInfoFolder).path();
    static long steps = 0;
    static long killAt = -1;
    // One copy into `parent` in a child process, killed at step `at` (-1: never); the
    // number of steps of a whole copy.
    auto copyInto = [&](const QString& parent, long at) {
        QDir().mkpath(parent);
        const QString report = parent + QStringLiteral("-steps");
        const pid_t pid = ::fork();
        if (pid == 0) {
            steps = 0;
            killAt = at;
            setFileStepHookForTests([] {
                if (++steps == killAt)
                    ::raise(SIGKILL);
            });
            albumHost.chosenFolder = parent;
            prompt().queueAnswer(MsgResult::No);
            transfer.mnuAlbumCopy_Click();
            handOver(report, QByteArray::number(qlonglong(steps)));
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFSIGNALED(status) ? -1L : readFile(report).toLong();
    };
    // A run with no kill gives the total step count and shows that a whole copy gets a stock row.
    const long total = copyInto(base + QStringLiteral("/whole"), -1);
    ASSERT_GT(total, 3);
    auto stockRowOf = [&](const QString& folder) {
        const auto table = orvi::StockInfoFile::decode(readFile(stockRoot + QStringLiteral("/StockInfo.afi")));
        return table ? FindStockEntry(folder, table->count, table->rows) : -1;
    };
    ASSERT_GE(stockRowOf(base + QStringLiteral("/whole/Trip")), 0);

    // Each step from 1 to total is killed in turn, each in its own copyN parent, and then
    // recovered. The copy must either have a row, three files and the title, or have no row and no
    // folder.
    for (long at = 1; at <= total; ++at) {
        SCOPED_TRACE(at);
        const QString parent = base + QStringLiteral("/copy%1").arg(at);
        ASSERT_EQ(copyInto(parent, at), -1L);
        recoverAtStart({appFolders.DataFolder, TrashFolders::inDataFolder(appFolders.DataFolder), {kPicExt, 0}, {}});
        EXPECT_FALSE(journalPending(appFolders.DataFolder));
        const QString copy = parent + QStringLiteral("/Trip");
        // After every run the source keeps its three files, counting hidden ones, and its stock
        // row.
        EXPECT_EQ(files(trip).size(), 3);
        EXPECT_GE(stockRowOf(trip), 0);
        if (stockRowOf(copy) < 0) {
            EXPECT_FALSE(QFileInfo::exists(copy)) << "a copy without its entry";
            continue;
        }
        EXPECT_EQ(QDir(copy).entryList(QDir::Files).size(), 3) << "an entry without its whole copy";
        const auto table = orvi::StockInfoFile::decode(readFile(stockRoot + QStringLiteral("/StockInfo.afi")));
        const QString stockFolder = GetStockFolder(stockRoot, copy, table->count, table->rows);
        orvi::AlbumInfo info;
        auto pictures = std::make_unique<orvi::PictureTable>();
        bool old = false;
        EXPECT_EQ(orvi::OpenAlbumInfo(stockFolder, info, *pictures, old), orvi::kInfoPicInfo3);
        EXPECT_EQ(info.AlbTitle, QStringLiteral("倉庫"));
        EXPECT_EQ(info.PicN, 3);
    }
}
