/*
 * Tests AlbumClose::run against a ControlState built in SetUp and a FakeAlbumServices that records
 * timer calls, saves, deletions, drive queries and reported errors. A fixture test puts the state
 * into a mode (writable in the album folder, temporary or read-only with information in a stock
 * folder), optionally adds two picture records and edits, then closes and checks both the state
 * left behind and what the fake was asked to do. Answers queued on the shared test prompt drive
 * the questions about a non-saving album and about an exchanged or unreadable disk. A
 * parameterized suite checks the reason lines nonSavingNotice gives for each mix of mode,
 * renameable folder and information mismatch.
 */
#include "control/album/albumclose.h"
#include "tests/control/album/fakealbumservices.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace orvi;
using orvi::test::FakeAlbumServices;

namespace {

// Builds a stock-table row with only its folder name and folder number set; the tests compare rows
// through their FolderName alone, by way of stockFolders().
StockEntry row(const char* folder, int16_t no)
{
    StockEntry e;
    e.FolderName = QString::fromLatin1(folder);
    e.FolderNo = no;
    return e;
}

class AlbumCloseTest : public ::testing::Test
{
protected:
    // The control starts open on a fixed disk (DriveType 2, while removableDisk sets 1) with
    // serial 0x1234 and label DISK, four stock rows /a to /d, and StockNo -1 so that no row is the
    // open album until openTemporary picks one. WorkPicture is made non-null so that expectClosed
    // can see the close release it.
    void SetUp() override
    {
        album = zv::test::tempDir() + QStringLiteral("/album");
        // The stock folder lies under the stock root; openTemporary and the read-only test put the
        // album's information here instead of in the album folder.
        stock = zv::test::tempDir() + QStringLiteral("/stock/StocFolder0002");
        QDir().mkpath(album);
        QDir().mkpath(stock);
        s.OpenAlbFolder = album;
        s.AlbOpened = true;
        s.DriveType = 2;
        s.SerialNumber = 0x1234;
        s.VolumeName = QStringLiteral("DISK");
        s.StockRootFolder = zv::test::tempDir() + QStringLiteral("/stock");
        s.StockNMax = 3000;
        s.StockTable = {row("/a", 0), row("/b", 1), row("/c", 2), row("/d", 3)};
        s.StockN = 4;
        s.StockNo = -1;
        s.WorkPicture = QImage(4, 4, QImage::Format_RGB32);
    }

    void openWritable()
    {
        s.AlbOpenMode = kModeWritable;
        setInfoFolder(album);
    }
    // The row number chosen here is the row the close later drops (empty album) or moves to the
    // front (album with pictures).
    void openTemporary(int16_t stockNo)
    {
        s.AlbOpenMode = kModeTemporary;
        s.StockNo = stockNo;
        setInfoFolder(stock);
    }
    // The sFolder and rFolder subfolders are really made on disk, so a close that deletes an empty
    // album's information has folders to remove, which the test then checks are gone.
    void setInfoFolder(const QString& folder)
    {
        s.AlbInfoFolder = folder;
        s.InfoSFolder = folder + QStringLiteral("/sFolder");
        s.InfoRFolder = folder + QStringLiteral("/rFolder");
        QDir().mkpath(s.InfoSFolder);
        QDir().mkpath(s.InfoRFolder);
    }
    // Setting PicN to 2 makes the album non-empty, so a close saves its information instead of
    // deleting it.
    void withPictures()
    {
        s.Album.PicN = 2;
        s.Pictures[0].FileName = QStringLiteral("a.jpg");
        s.Pictures[1].FileName = QStringLiteral("b.jpg");
    }
    void removableDisk() { s.DriveType = 1; }
    // A closed control made to hold an open album again, for a second close in one test.
    void reopen()
    {
        // Only the open flag and the drive identity the disk check compares with are put back; the
        // caller sets mode, pictures and information folder again.
        s.AlbOpened = true;
        s.SerialNumber = 0x1234;
        s.VolumeName = QStringLiteral("DISK");
    }

    // Runs the close on the fixture's state and fake services; by default with no message, no
    // title and not silent.
    bool close(const QString& msg = QString(), const QString& title = QString(), bool silent = false)
    {
        return AlbumClose::run(s, svc, msg, title, silent);
    }
    // Three marks of a finished close: the open flag cleared, the picture count reset to zero and
    // the work picture released.
    void expectClosed()
    {
        EXPECT_FALSE(s.AlbOpened);
        EXPECT_EQ(s.Album.PicN, 0);
        EXPECT_TRUE(s.WorkPicture.isNull());
    }
    // Reads FolderName from the first StockN rows in order, so a test sees both a removed row and
    // a row moved to the front.
    QStringList stockFolders() const
    {
        QStringList out;
        for (int i = 0; i < s.StockN; ++i)
            out << s.StockTable[i].FolderName;
        return out;
    }

    QString album;
    QString stock;
    ControlState s;
    FakeAlbumServices svc;
};

} // namespace

// With nothing open the close answers false, yet it still switches the timer off once; nothing is
// saved or deleted.
TEST_F(AlbumCloseTest, NothingOpenAnswersFalseWithTheTimerOff)
{
    s.AlbOpened = false;
    EXPECT_FALSE(close());
    EXPECT_EQ(svc.timerCalls, QList<bool>{false});
    EXPECT_EQ(svc.saves, 0);
    EXPECT_TRUE(svc.deletedFolders.isEmpty());
}

// PicN is still 0 from SetUp, so even with Edited set the album's information is deleted rather
// than saved.
TEST_F(AlbumCloseTest, EmptyWritableAlbumRemovesItsInformation)
{
    openWritable();
    QDir().mkpath(album + QStringLiteral("/pFolder"));
    FakeAlbumServices::touch(album + QStringLiteral("/TextPicInfo3.txt"));
    FakeAlbumServices::touch(album + QStringLiteral("/TextPicInfo2.txt"));
    s.Edited = true;
    EXPECT_TRUE(close());
    expectClosed();
    EXPECT_EQ(svc.saves, 0);
    // The deletions come in this order: sFolder, rFolder, then pFolder beside the pictures.
    EXPECT_EQ(svc.deletedFolders, (QStringList{s.InfoSFolder, s.InfoRFolder, album + QStringLiteral("/pFolder")}));
    EXPECT_EQ(svc.deletedInfoFiles, QStringList{album + QStringLiteral("/TextPicInfo3.txt")});
    EXPECT_FALSE(QDir(s.InfoSFolder).exists());
    EXPECT_TRUE(QFile::exists(album + QStringLiteral("/TextPicInfo2.txt"))) << "only the first text file goes";
}

// A successful close also clears an earlier ErrMsg, as the later check shows.
TEST_F(AlbumCloseTest, WritableAlbumSavesItsEdits)
{
    openWritable();
    s.Album.AlbTitle = QStringLiteral("夏");
    s.Edited = true;
    s.ErrMsg = QStringLiteral("earlier");
    EXPECT_TRUE(close());
    expectClosed();
    EXPECT_EQ(svc.saveFolders, QStringList{album});
    EXPECT_TRUE(s.ErrMsg.isEmpty());
    EXPECT_TRUE(svc.deletedFolders.isEmpty());
    EXPECT_EQ(svc.driveQueries, 0) << "a fixed disk needs no disk test";
}

// Each pass runs a failing close and then a succeeding one, for silent and non-silent closes
// alike; the save error is reported in both, so silence never hides a failed save.
TEST_F(AlbumCloseTest, FailedSaveIsReportedAndTheAlbumStaysOpenWithItsEdits)
{
    for (const bool silent : {false, true}) {
        openWritable();
        withPictures();
        // The previous pass ended with the album closed, so the open flag is set again by hand.
        s.AlbOpened = true;
        s.Edited = true;
        svc.failSave = true;
        svc.errors.clear();
        EXPECT_FALSE(close(QString(), QString(), silent));
        EXPECT_TRUE(s.AlbOpened) << "silent " << silent;
        EXPECT_TRUE(s.Edited);
        EXPECT_NE(s.Album.PicN, 0) << "the records stay for a later save";
        EXPECT_EQ(svc.errors, QStringList{QStringLiteral("アルバム情報保存でエラーを起こしました(afi)")})
            << "silent " << silent;
        // Once the disk has room again, the next close saves and closes.
        svc.failSave = false;
        svc.errors.clear();
        EXPECT_TRUE(close(QString(), QString(), silent));
        expectClosed();
        EXPECT_TRUE(svc.errors.isEmpty());
    }
}

// An empty temporary album: its stock folder is deleted and row 1 (/b) removed, leaving three
// rows, and the stock table is written once.
TEST_F(AlbumCloseTest, EmptyTemporaryAlbumDropsItsStockFolderAndRow)
{
    openTemporary(1);
    EXPECT_TRUE(close());
    expectClosed();
    EXPECT_EQ(svc.deletedFolders, QStringList{stock});
    EXPECT_EQ(s.StockN, 3);
    EXPECT_EQ(stockFolders(), (QStringList{"/a", "/c", "/d"}));
    EXPECT_EQ(svc.stockSaves, 1);
}

// Row 2 (/c) goes to the front and the rows before it shift down one: /a /b /c /d becomes /c /a /b
// /d.
TEST_F(AlbumCloseTest, TemporaryAlbumSavesAndMovesItsRowToTheFront)
{
    openTemporary(2);
    withPictures();
    s.Edited = true;
    EXPECT_TRUE(close());
    expectClosed();
    EXPECT_EQ(svc.saveFolders, QStringList{stock});
    EXPECT_EQ(stockFolders(), (QStringList{"/c", "/a", "/b", "/d"}));
    EXPECT_EQ(svc.stockSaves, 1);
}

TEST_F(AlbumCloseTest, NonSavingTemporaryAlbumExplainsBeforeDropping)
{
    openTemporary(3);
    withPictures();
    s.NonStockOpen = true;
    s.Edited = true;
    zv::test::prompt().queueAnswer(zv::MsgResult::Cancel);
    EXPECT_FALSE(close(QStringLiteral("ホストの行"), QStringLiteral("閉じる")));
    EXPECT_TRUE(s.AlbOpened) << "Cancel keeps the album open";
    ASSERT_EQ(zv::test::prompt().shown().size(), 1);
    const auto& box = zv::test::prompt().shown()[0];
    EXPECT_EQ(box.title, QStringLiteral("閉じる"));
    EXPECT_EQ(box.buttons, zv::MsgButtons::OKCancel);
    EXPECT_EQ(box.defaultButton, 2);
    EXPECT_EQ(box.icon, zv::MsgIcon::Information);
    EXPECT_EQ(box.text.split(QStringLiteral("\r\n"))[5], QStringLiteral("ホストの行"));

    // The second close gives no message; on OK the stock row 3 is dropped through the services and
    // nothing is saved.
    zv::test::prompt().queueAnswer(zv::MsgResult::OK);
    EXPECT_TRUE(close(QString(), QStringLiteral("閉じる")));
    expectClosed();
    EXPECT_EQ(svc.deletedStockRows, QList<int>{3});
    EXPECT_EQ(svc.saves, 0);
}

// When silent, no notice is shown and nothing saved, yet row 3 (/d) still moves to the front: /d
// /a /b /c.
TEST_F(AlbumCloseTest, SilentNonSavingCloseKeepsTheRowInRecentOrder)
{
    openTemporary(3);
    withPictures();
    s.NonStockOpen = true;
    s.Edited = true;
    EXPECT_TRUE(close(QString(), QString(), true));
    expectClosed();
    EXPECT_TRUE(zv::test::prompt().shown().isEmpty());
    EXPECT_EQ(svc.saves, 0);
    EXPECT_EQ(stockFolders(), (QStringList{"/d", "/a", "/b", "/c"}));
}

// On a removable disk the close queries the drive and compares it with the stored serial 0x1234
// and label DISK before saving.
TEST_F(AlbumCloseTest, ExchangedDiskQuestion)
{
    removableDisk();
    openWritable();
    withPictures();
    s.Edited = true;
    const DriveIdentity other{1, 0x9999, QStringLiteral("OTHER")};
    const DriveIdentity same{1, 0x1234, QStringLiteral("disk")};

    // Cancel: the album stays open and the timer off.
    svc.drive = other;
    zv::test::prompt().queueAnswer(zv::MsgResult::Cancel);
    EXPECT_FALSE(close());
    EXPECT_TRUE(s.AlbOpened);
    EXPECT_EQ(svc.timerCalls, QList<bool>{false});
    const auto& box = zv::test::prompt().shown()[0];
    EXPECT_EQ(box.title, QStringLiteral("ディスク交換確認"));
    EXPECT_EQ(box.buttons, zv::MsgButtons::YesNoCancel);
    EXPECT_EQ(box.icon, zv::MsgIcon::Critical);
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("ディスクが交換されたと思われます。\r\n\r\n")));

    // Yes while still exchanged asks again; Yes with the disk back saves (labels ignore case).
    svc.driveSequence = {other, other, same};
    // Traced: the first query gives other, so the question is asked and answered Yes; the second
    // query again gives other, so it is asked again and answered Yes; the third gives same, whose
    // label disk matches DISK when case is ignored, so the save runs. Together with the box from
    // the Cancel part that makes three boxes.
    zv::test::prompt().queueAnswer(zv::MsgResult::Yes);
    zv::test::prompt().queueAnswer(zv::MsgResult::Yes);
    EXPECT_TRUE(close());
    EXPECT_EQ(zv::test::prompt().shown().size(), 3);
    EXPECT_EQ(svc.saves, 1);
    expectClosed();
}

// The serial matches but the label differs, which counts as an exchanged disk; No closes without
// saving.
TEST_F(AlbumCloseTest, ExchangedDiskAnsweredNoClosesWithoutSaving)
{
    removableDisk();
    openWritable();
    withPictures();
    s.Edited = true;
    svc.drive = DriveIdentity{1, 0x1234, QStringLiteral("NEWLABEL")};
    zv::test::prompt().queueAnswer(zv::MsgResult::No);
    EXPECT_TRUE(close(QString(), QString(), true)) << "the disk question is asked even when silent";
    EXPECT_EQ(zv::test::prompt().shown().size(), 1);
    EXPECT_EQ(svc.saves, 0);
    expectClosed();
}

// A drive query that gives no identity (nullopt) stands for a drive that cannot be read.
TEST_F(AlbumCloseTest, UnreadableDriveWithEditsAsksForTheDiskAndNeverDropsEditsSilently)
{
    removableDisk();
    openWritable();
    withPictures();
    s.Edited = true;
    svc.drive = std::nullopt;

    // Cancel: the album stays open with its edits; nothing is reported yet.
    zv::test::prompt().queueAnswer(zv::MsgResult::Cancel);
    EXPECT_FALSE(close());
    EXPECT_TRUE(s.AlbOpened);
    EXPECT_TRUE(s.Edited);
    EXPECT_TRUE(svc.errors.isEmpty());
    ASSERT_EQ(zv::test::prompt().shown().size(), 1);
    EXPECT_EQ(zv::test::prompt().shown()[0].title, AlbumClose::diskQuestionTitle());

    // Yes with the disk back in: the edits are saved as usual.
    zv::test::prompt().queueAnswer(zv::MsgResult::Yes);
    // The sequence gives nullopt for the query made before the question and then the stored
    // identity for the check after Yes, so the second check matches and the save runs.
    svc.driveSequence = {std::nullopt, DriveIdentity{1, s.SerialNumber, s.VolumeName}};
    EXPECT_TRUE(close());
    EXPECT_EQ(svc.saves, 1);
    expectClosed();
}

// For both silent settings, No gives up the disk: the album closes without saving, ErrMsg holds
// unreadableDriveMessage, and only the non-silent close also passes that message to the services.
TEST_F(AlbumCloseTest, UnreadableDriveGivenUpClosesAndReportsTheLostEdits)
{
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "silent" : "not silent");
        svc.errors.clear();
        // The previous pass left the control closed, so it is made open again before the mode is
        // set.
        reopen();
        removableDisk();
        openWritable();
        withPictures();
        s.Edited = true;
        svc.drive = std::nullopt;
        zv::test::prompt().queueAnswer(zv::MsgResult::No);
        EXPECT_TRUE(close(QString(), QString(), silent));
        expectClosed();
        EXPECT_EQ(svc.saves, 0);
        EXPECT_EQ(s.ErrMsg, AlbumClose::unreadableDriveMessage(album));
        EXPECT_EQ(svc.errors, silent ? QStringList{} : QStringList{AlbumClose::unreadableDriveMessage(album)});
    }

    // A non-saving album has nothing to lose: it closes without a question.
    zv::test::prompt().clear();
    reopen();
    removableDisk();
    openTemporary(0);
    withPictures();
    s.Edited = true;
    s.NonStockOpen = true;
    svc.drive = std::nullopt;
    EXPECT_TRUE(close(QString(), QString(), true));
    expectClosed();
    EXPECT_TRUE(zv::test::prompt().shown().isEmpty());
}

// Three closes run one after another on the same fixture; svc.saves accumulates over them, so its
// final value of 2 shows the third close saved nothing.
TEST_F(AlbumCloseTest, ReadOnlyAlbums)
{
    // Marked read-only, information in a stock folder: saved there, row to the front.
    s.AlbOpenMode = kModeReadOnly;
    s.Album.ReadOnlyAlb = true;
    s.TempReadOnly = true;
    s.StockNo = 1;
    setInfoFolder(stock);
    withPictures();
    s.Edited = true;
    s.ErrMsg = QStringLiteral("x");
    EXPECT_TRUE(close());
    EXPECT_EQ(svc.saveFolders, QStringList{stock});
    // Row 1 (/b) moves to the front: /b /a /c /d.
    EXPECT_EQ(stockFolders(), (QStringList{"/b", "/a", "/c", "/d"}));
    EXPECT_TRUE(s.ErrMsg.isEmpty());

    // Marked read-only in its own writable folder: saved there.
    s.AlbOpened = true;
    s.TempReadOnly = false;
    s.WritableDisk = true;
    s.Edited = true;
    setInfoFolder(album);
    EXPECT_TRUE(close());
    EXPECT_EQ(svc.saveFolders, (QStringList{stock, album}));

    // Opened read-only on request: nothing is saved or deleted.
    s.AlbOpened = true;
    s.Album.ReadOnlyAlb = false;
    s.Album.PicN = 0;
    s.Edited = true;
    EXPECT_TRUE(close());
    EXPECT_EQ(svc.saves, 2);
    EXPECT_TRUE(svc.deletedFolders.isEmpty());
}

// One notice case: mode, renameAble and mismatch are copied into a fresh state; reason lists the
// lines expected from index 8 on.
struct NoticeCase
{
    const char* what;
    QString mode;
    bool renameAble;
    bool mismatch;
    QStringList reason;
};

class NonSavingNoticeTest : public ::testing::TestWithParam<NoticeCase>
{
};

TEST_P(NonSavingNoticeTest, ReasonLines)
{
    const NoticeCase& c = GetParam();
    ControlState s;
    s.AlbOpenMode = c.mode;
    s.RenameAbleFolder = c.renameAble;
    s.InfoMismatchOpen = c.mismatch;
    const QStringList lines = AlbumClose::nonSavingNotice(s, QStringLiteral("M")).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines[0], QStringLiteral("現在このアルバムは"));
    EXPECT_EQ(lines[2], QStringLiteral("    \"--- 編集情報を保存しないテンポラリーモード ---\""));
    EXPECT_EQ(lines[5], QStringLiteral("M"));
    EXPECT_EQ(lines[7], QStringLiteral("      ----    ----    ----    ----    ----    ----"));
    EXPECT_EQ(lines.mid(8), c.reason) << c.what;
}

// The two opening lines shared by the reasons that are not about a mismatch.
const QString kFirst = QStringLiteral("\"編集情報を保存しないテンポラリーモード\"で開かれるのは、");
const QString kSecond = QStringLiteral("リムーバブルのディスク、またはドライブでシリアル番号、ボリ");

// Traced from the cases: a renameable folder gives the renameable reason even when mismatch is
// also set; without a renameable folder, mismatch gives its own two lines, and neither gives
// kFirst with the no-rights line. The two renameable cases differ only in where the third line
// breaks, one character later in the read-only case.
INSTANTIATE_TEST_SUITE_P(
    AlbumClose, NonSavingNoticeTest,
    ::testing::Values(
        NoticeCase{"temporary, renameable",
                   kModeTemporary,
                   true,
                   false,
                   {kFirst, kSecond, QStringLiteral("ウムラベルが無く、フォルダのパス名の文字数が６文字以下の"),
                    QStringLiteral("場合などです。")}},
        NoticeCase{"read-only, renameable",
                   kModeReadOnly,
                   true,
                   true,
                   {kFirst, kSecond, QStringLiteral("ウムラベルが無く、フォルダのパス名の文字数が６文字以下の場"),
                    QStringLiteral("合などです。")}},
        NoticeCase{"mismatch",
                   kModeTemporary,
                   false,
                   true,
                   {QStringLiteral("フォルダ内のファイルとアルバム情報が一致しないために、"),
                    QStringLiteral("確認のために開いています。")}},
        NoticeCase{"no rights",
                   kModeTemporary,
                   false,
                   false,
                   {kFirst, QStringLiteral("書き込み権限がないフォルダを開いた場合などです。")}}));
