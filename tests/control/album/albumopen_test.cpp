// Opening an album: the folder checks, A mode, the rights test, read-only requests, the
// guards of the stock deletions and the texts of the boxes (fake drive service, scripted
// prompts). B mode: albumopen_bmode_test; the decision tables: albumopen_modes_test. What
// the open learns of the folder itself: albumfolderprobe_test. The synchronisation that
// ends an open is replaced by a recorder here; its own tests cover it.

#include "control/album/ORVI.h"
#include "control/album/albumopener.h"
#include "control/album/controlopenservices.h"
#include "control/album/openmessages.h"
#include "control/album/stockinfomover.h"
#include "control/base/albuminfofiles.h"
#include "control/base/binaryinfofile.h"
#include "control/base/signature.h"
#include "control/stock/stockidentity.h"
#include "control/stock/stockinfofile.h"
#include "control/stock/stockrows.h"
#include "platform/drives/fakedriveservice.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/text/cp932.h"
#include "tests/control/album/albumopenfixture.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTimer>

#include <sys/stat.h>

#include <algorithm>
#include <tuple>

using namespace orvi;
using zv::DriveType;
using zv::MsgResult;

namespace {

using namespace orvi::opentest;

// ---- Folder checks ----

TEST_F(AlbumOpenTest, EmptyNameRaisesTheCurrentText)
{
    // With an empty name, the text already in ErrMsg is raised as the event, unchanged; no new
    // text is made.
    control.state().ErrMsg = QStringLiteral("earlier");
    open(QString());
    EXPECT_EQ(events, QStringList{QStringLiteral("earlier")});
    EXPECT_FALSE(control.AlbOpened());
}

TEST_F(AlbumOpenTest, SecondOpenIsRefusedAndTheOpenAlbumStays)
{
    const QString a = makeAlbum(base + QStringLiteral("/a"), 1);
    const QString b = makeAlbum(base + QStringLiteral("/b"), 1);
    // The first open must succeed, so that the second one meets an album that is already open.
    open(a);
    ASSERT_TRUE(control.AlbOpened());
    open(b);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0], OpenMessages::albumAlreadyOpen());
    // The message breaks its lines with CRLF.
    EXPECT_TRUE(events[0].contains(QStringLiteral("\r\n")));
    // The refused open leaves OpenAlbFolder on the first album.
    EXPECT_EQ(control.state().OpenAlbFolder, a);
    EXPECT_EQ(control.ErrMsg(), OpenMessages::albumAlreadyOpen());
}

TEST_F(AlbumOpenTest, MissingFolderIsReportedNotReplacedByItsParent)
{
    // The parent folder exists and holds a picture, yet the open must report the missing child
    // path instead of opening the parent.
    makeAlbum(base + QStringLiteral("/photos"), 1);
    const QString missing = base + QStringLiteral("/photos/trip");
    open(missing);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0], QStringLiteral("フォルダーが見つかりません。\r\n") + missing);
    EXPECT_FALSE(control.AlbOpened());
}

TEST_F(AlbumOpenTest, HiddenFolderIsNotFound)
{
    // A dot-named folder and a folder carrying the Hidden attribute are both reported as not
    // found, giving one event each.
    const QString dotted = makeAlbum(base + QStringLiteral("/.secret"), 1);
    open(dotted);
    const QString listed = makeAlbum(base + QStringLiteral("/listed"), 1);
    ASSERT_TRUE(zv::setFileAttributes(listed, zv::Attr::Hidden));
    open(listed);
    ASSERT_EQ(events.size(), 2);
    EXPECT_TRUE(events[0].startsWith(QStringLiteral("フォルダーが見つかりません。")));
    EXPECT_TRUE(events[1].startsWith(QStringLiteral("フォルダーが見つかりません。")));
    EXPECT_FALSE(control.AlbOpened());
}

TEST_F(AlbumOpenTest, PictureFileTrailingSlashAndNulNameTheirFolder)
{
    const QString a = makeAlbum(base + QStringLiteral("/trip"), 2);
    // albumFolderOf maps a picture file to its folder, drops a trailing slash and cuts at an
    // embedded NUL. A file that does not exist gives an empty result.
    EXPECT_EQ(AlbumOpener::albumFolderOf(a + QStringLiteral("/IMG_0001.jpg")), a);
    EXPECT_EQ(AlbumOpener::albumFolderOf(a + QStringLiteral("/")), a);
    EXPECT_EQ(AlbumOpener::albumFolderOf(a + QChar(u'\0') + QStringLiteral("garbage")), a);
    EXPECT_TRUE(AlbumOpener::albumFolderOf(a + QStringLiteral("/nothing.jpg")).isEmpty());

    // Opening by a picture's path opens its folder.
    open(a + QStringLiteral("/IMG_0001.jpg"));
    EXPECT_TRUE(control.AlbOpened());
    EXPECT_EQ(control.state().OpenAlbFolder, a);
}

// ---- A mode ----

TEST_F(AlbumOpenTest, AModeWritableFixedDiskOpensInPlace)
{
    // No title is passed, so the folder has no information before the open.
    const QString a = makeAlbum(base + QStringLiteral("/fresh"), 2);
    // A stale ErrMsg must be cleared by a successful open.
    control.state().ErrMsg = QStringLiteral("old");
    // In order: silent, temp, readOnly, nonStock, all off.
    open(a, false, false, false, false);
    ASSERT_TRUE(control.AlbOpened());
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Writable"));
    EXPECT_EQ(control.AlbInfoFolder(), a);
    // Both information folders lie inside the album folder; PicInfo3.afi lies in sFolder, and the
    // text file lies in the album folder itself.
    EXPECT_EQ(control.state().InfoSFolder, a + QStringLiteral("/sFolder"));
    EXPECT_EQ(control.state().InfoRFolder, a + QStringLiteral("/rFolder"));
    EXPECT_EQ(control.state().PicInfoFile, a + QStringLiteral("/sFolder/PicInfo3.afi"));
    EXPECT_EQ(control.state().TextInfoFile, a + QStringLiteral("/TextPicInfo3.txt"));
    EXPECT_TRUE(hidden(a + QStringLiteral("/sFolder")));
    EXPECT_TRUE(hidden(a + QStringLiteral("/rFolder")));
    EXPECT_TRUE(control.WritableDisk());
    EXPECT_TRUE(control.MatchSpace());
    // False because no information file existed before this open.
    EXPECT_FALSE(control.PicInfoAfiBeeing());
    EXPECT_EQ(control.PicNoInFolder(), 2);
    EXPECT_EQ(control.StockNo(), -1);
    EXPECT_EQ(control.DriveType(), 2);
    EXPECT_TRUE(control.ErrMsg().isEmpty());
    EXPECT_FALSE(control.Edited());
    EXPECT_EQ(control.state().WorkPicNo, -1);
    // A Writable open starts timer1 and is handed to the synchronisation recorder once, as
    // "Writable".
    EXPECT_TRUE(control.timer1()->isActive());
    EXPECT_EQ(services.syncedModes, QStringList{QStringLiteral("Writable")});
    EXPECT_TRUE(events.isEmpty());
}

// The album folder's ".hidden" is written once in a first open: both information folders and
// the text information file the save will write are listed together, so the save finds its
// file listed and leaves the list alone.
TEST_F(AlbumOpenTest, FirstOpenWritesTheFolderListOfHiddenNamesOnce)
{
    const QString a = makeAlbum(base + QStringLiteral("/first"), 1);
    // An entry that was listed before the open must survive the open's additions.
    ASSERT_TRUE(zv::setHiddenListed(a, QStringLiteral("private.jpg"), true).ok());
    open(a);
    ASSERT_TRUE(control.AlbOpened());
    // The earlier entry comes first, followed by both information folders and the text information
    // file.
    EXPECT_EQ(zv::hiddenList(a), (QStringList{QStringLiteral("private.jpg"), QStringLiteral("sFolder"),
                                              QStringLiteral("rFolder"), QStringLiteral("TextPicInfo3.txt")}));
    // Each write of the list puts a new file in place.
    const auto inodeOf = [](const QString& path) {
        struct stat st = {};
        // Returns the file's inode, or 0 when stat fails. A replacement file gets a new inode, so
        // an unchanged inode shows that the list was not rewritten.
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const QString list = a + QStringLiteral("/.hidden");
    const ino_t inode = inodeOf(list);
    ASSERT_NE(inode, ino_t(0));

    PictureTable table;
    AlbumInfo album;
    // A save with an empty album and table; it must find TextPicInfo3.txt already listed.
    ASSERT_TRUE(SaveAlbumInfo(a, album, table, true).ok());
    EXPECT_TRUE(hidden(a + QStringLiteral("/TextPicInfo3.txt")));
    EXPECT_EQ(inodeOf(list), inode) << "the save did not replace the list";
}

TEST_F(AlbumOpenTest, InformationFolderNamedInCapitalsIsUsedAsItIs)
{
    // Titled "T" so the information can be seen to be read. The rename leaves only a capitalised
    // SFOLDER in the folder.
    const QString a = makeAlbum(base + QStringLiteral("/windows"), 1, QStringLiteral("T"));
    ASSERT_TRUE(QDir(a).rename(QStringLiteral("sFolder"), QStringLiteral("SFOLDER")));
    open(a);
    ASSERT_TRUE(control.AlbOpened()) << control.ErrMsg().toStdString();
    EXPECT_EQ(control.AlbTitle(), QStringLiteral("T"));
    // The open uses SFOLDER as found, creates no lower-case sFolder, and marks SFOLDER hidden.
    EXPECT_EQ(control.state().InfoSFolder, a + QStringLiteral("/SFOLDER"));
    EXPECT_EQ(control.state().PicInfoFile, a + QStringLiteral("/SFOLDER/PicInfo3.afi"));
    EXPECT_FALSE(QFileInfo::exists(a + QStringLiteral("/sFolder")));
    EXPECT_TRUE(hidden(a + QStringLiteral("/SFOLDER")));
}

TEST_F(AlbumOpenTest, AModeReadOnlyMarkOpensReadOnlyWithoutFolders)
{
    const QString a = makeAlbum(base + QStringLiteral("/marked"), 1, QStringLiteral("T"), true);
    // rFolder is removed so the test can show that a ReadOnly open creates no folders.
    QDir(a).rmdir(QStringLiteral("rFolder"));
    open(a);
    ASSERT_TRUE(control.AlbOpened());
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("ReadOnly"));
    EXPECT_FALSE(control.TempReadOnly());
    EXPECT_EQ(control.AlbTitle(), QStringLiteral("T"));
    EXPECT_FALSE(QFileInfo::exists(a + QStringLiteral("/rFolder")));
    // ReadOnly: no timer and no synchronisation.
    EXPECT_FALSE(control.timer1()->isActive());
    EXPECT_TRUE(services.syncedModes.isEmpty());
}

TEST_F(AlbumOpenTest, FailedSynchronisationIsAnErrorEnd)
{
    const QString a = makeAlbum(base + QStringLiteral("/bad"), 1);
    // The recorder reports failure. The open then ends as an error: the preset ErrMsg is raised
    // unchanged, no album is open, and timer1 stays stopped.
    services.syncResult = false;
    control.state().ErrMsg = QStringLiteral("sync failed");
    open(a);
    EXPECT_FALSE(control.AlbOpened());
    EXPECT_EQ(events, QStringList{QStringLiteral("sync failed")});
    EXPECT_FALSE(control.timer1()->isActive());
}

TEST_F(AlbumOpenTest, StockKeptAlbumMovesBackWhenTheFolderHasRoom)
{
    const QString a = makeAlbum(base + QStringLiteral("/moved"), 2);
    // The folder has no information of its own, only a row on a fixed disk without serial number
    // or label.
    const int row = addStockRow(a, QStringLiteral("from stock"), 2, DriveType::Fixed, 0, QString());
    const QString stock = StockRows::stockFolderOfRow(control.state(), row);
    ASSERT_EQ(control.StockN(), 1);

    // With room in the folder, the information moves back: the row and its stock folder are gone,
    // and PicInfo3.afi is in the album folder.
    open(a);
    ASSERT_TRUE(control.AlbOpened());
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Writable"));
    EXPECT_EQ(control.AlbInfoFolder(), a);
    EXPECT_EQ(control.AlbTitle(), QStringLiteral("from stock"));
    EXPECT_EQ(control.StockN(), 0);
    EXPECT_EQ(control.StockNo(), -1);
    EXPECT_FALSE(QFileInfo::exists(stock));
    EXPECT_TRUE(QFileInfo::exists(a + QStringLiteral("/sFolder/PicInfo3.afi")));
}

TEST_F(AlbumOpenTest, StockKeptAlbumStaysWhenTheDriveIsShortOfRoom)
{
    const QString a = makeAlbum(base + QStringLiteral("/tight"), 2);
    const int row = addStockRow(a, QStringLiteral("kept"), 2, DriveType::Fixed, 0, QString());
    const QString stock = StockRows::stockFolderOfRow(control.state(), row);
    // 1000 bytes free is too little room, so the information stays in the stock and the album
    // opens Temporary from there.
    drives.fake.setFreeSpace(1000);

    open(a);
    ASSERT_TRUE(control.AlbOpened());
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Temporary"));
    EXPECT_FALSE(control.MatchSpace());
    EXPECT_EQ(control.AlbInfoFolder(), stock);
    EXPECT_EQ(control.StockNo(), row);
    EXPECT_EQ(control.AlbTitle(), QStringLiteral("kept"));
    // The stock folder's sFolder is hidden, while the stock folder itself is not.
    EXPECT_TRUE(hidden(stock + QStringLiteral("/sFolder")));
    EXPECT_FALSE(hidden(stock));
}

TEST_F(AlbumOpenTest, StockKeptAlbumKeepsItsRowWhenItsInformationDoesNotArrive)
{
    const QString a = makeAlbum(base + QStringLiteral("/lost"), 2);
    const int row = addStockRow(a, QStringLiteral("kept"), 2, DriveType::Fixed, 0, QString());
    const QString stock = StockRows::stockFolderOfRow(control.state(), row);
    // With movesReportOnly set on the services, the move back leaves the information in the stock
    // folder. The open must then keep the row rather than lose the information.
    services.movesReportOnly = true;

    open(a);
    ASSERT_TRUE(control.AlbOpened());
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Temporary"));
    EXPECT_EQ(control.AlbInfoFolder(), stock);
    EXPECT_EQ(control.StockNo(), row);
    EXPECT_EQ(control.StockN(), 1);
    EXPECT_EQ(control.AlbTitle(), QStringLiteral("kept"));
    EXPECT_TRUE(QFileInfo::exists(stock + QStringLiteral("/sFolder/PicInfo3.afi")));
}

// The stock maintenance moves a trimmed stock folder (its text information file alone)
// back as it is: the information folder the album closed last left has nothing of it.
TEST_F(AlbumOpenTest, ConvertBtoABringsBackATrimmedStockFolder)
{
    const QString closed = makeAlbum(base + QStringLiteral("/closed"), 1);
    // An album is opened and closed first, so there is an information folder left by the last
    // close.
    open(closed);
    ASSERT_TRUE(control.AlbOpened());
    ASSERT_TRUE(control.AlbumClose());
    const QString a = makeAlbum(base + QStringLiteral("/root/a"), 2);
    const int row = addStockRow(a, QStringLiteral("trimmed"), 2, DriveType::Fixed, 0, QString());
    const QString stock = StockRows::stockFolderOfRow(control.state(), row);
    // Trims the stock folder to its text information file alone, as the next two asserts confirm.
    ASSERT_TRUE(control.StockOverDelete(QVariant::fromValue<double>(0)));
    ASSERT_FALSE(QFileInfo::exists(stock + QStringLiteral("/sFolder")));
    ASSERT_TRUE(QFileInfo::exists(stock + QStringLiteral("/TextPicInfo3.txt")));

    // The conversion over /root removes the row and its stock folder and restores the title
    // "trimmed" into the album folder from the text file alone.
    control.ConvertAlbInfoBtoA(base + QStringLiteral("/root"));
    EXPECT_EQ(control.StockN(), 0);
    EXPECT_FALSE(QFileInfo::exists(stock));
    AlbumInfo album;
    auto table = std::make_unique<PictureTable>();
    bool old = false;
    EXPECT_GT(OpenAlbumInfo(a, album, *table, old), 0);
    EXPECT_EQ(album.AlbTitle, QStringLiteral("trimmed"));
}

TEST_F(AlbumOpenTest, EqualCopiesInFolderAndStockDropTheStockRow)
{
    // Folder and row both carry the title "same" and two pictures, so the stock copy is redundant
    // and its row and folder are deleted.
    const QString a = makeAlbum(base + QStringLiteral("/both"), 2, QStringLiteral("same"));
    const int row = addStockRow(a, QStringLiteral("same"), 2, DriveType::Fixed, 0, QString());
    const QString stock = StockRows::stockFolderOfRow(control.state(), row);
    open(a);
    ASSERT_TRUE(control.AlbOpened());
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Writable"));
    EXPECT_EQ(control.StockNo(), -1);
    EXPECT_EQ(control.StockN(), 0);
    EXPECT_FALSE(QFileInfo::exists(stock));
}

TEST_F(AlbumOpenTest, TooManyPicturesOpenWithoutSaving)
{
    // 301 pictures: one more than the 300 record slots of an information file (the whole-open
    // tests below count 2 records plus 298 empty ones). The album still opens, but only without
    // saving.
    const QString a = makeAlbum(base + QStringLiteral("/many"), 301);
    open(a);
    ASSERT_TRUE(control.AlbOpened());
    EXPECT_EQ(control.PicNoInFolder(), 301);
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Temporary"));
    EXPECT_TRUE(control.NonStockOpen());
}

TEST_F(AlbumOpenTest, SilentOpensOnlyWhatEndsWritable)
{
    const QString a = makeAlbum(base + QStringLiteral("/quiet"), 1, QStringLiteral("T"));
    // A silent read-only request, then a silent temporary request: neither opens, and neither
    // shows a box or raises an event.
    open(a, true, false, true);
    EXPECT_FALSE(control.AlbOpened());
    open(a, true, true);
    EXPECT_FALSE(control.AlbOpened());
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(zv::test::prompt().shown().isEmpty());
    // The plain silent open ends Writable and is the only one of the three that opens.
    open(a, true);
    EXPECT_TRUE(control.AlbOpened());
}

TEST_F(AlbumOpenTest, UndecidableModeShowsItsMessageWithoutEvent)
{
    const QString a = makeAlbum(base + QStringLiteral("/mode"), 1);
    // B_Mode 2 is neither A nor B mode, so no mode can be decided. A box titled AlbumOpen is shown
    // and no event is raised.
    control.setB_Mode(2);
    open(a);
    EXPECT_FALSE(control.AlbOpened());
    EXPECT_TRUE(events.isEmpty());
    ASSERT_EQ(zv::test::prompt().shown().size(), 1);
    EXPECT_EQ(zv::test::prompt().shown()[0].text, QStringLiteral("開くモードが決められません。"));
    EXPECT_EQ(zv::test::prompt().shown()[0].title, QStringLiteral("AlbumOpen"));
    // A silent open shows no further box.
    open(a, true);
    EXPECT_EQ(zv::test::prompt().shown().size(), 1);
}

struct RightsCase
{
    const char* folder;
    bool keepsSaving;
};

class RightsTest : public AlbumOpenTest, public ::testing::WithParamInterface<RightsCase>
{
};

// A limited user keeps saving only in Docs itself or below it. "/DocsOld" shares the prefix but is
// not inside, and "/docs/trip" differs in case, so both open without saving.
TEST_P(RightsTest, LimitedUserSavesOnlyInsideDocuments)
{
    const QString docs = base + QStringLiteral("/Docs");
    QDir().mkpath(docs);
    const QString a = makeAlbum(base + QString::fromLatin1(GetParam().folder), 1);
    control.setLimitOfRightsUser(true);
    control.setMyDocumentFolder(docs);
    open(a);
    ASSERT_TRUE(control.AlbOpened());
    EXPECT_EQ(control.NonStockOpen(), !GetParam().keepsSaving);
    EXPECT_EQ(control.WritableDisk(), GetParam().keepsSaving);
    EXPECT_EQ(control.MatchSpace(), GetParam().keepsSaving);
}

INSTANTIATE_TEST_SUITE_P(Folders, RightsTest,
                         ::testing::Values(RightsCase{"/Docs", true}, RightsCase{"/Docs/trip", true},
                                           RightsCase{"/DocsOld", false}, RightsCase{"/trip", false},
                                           RightsCase{"/docs/trip", false}));

TEST_F(AlbumOpenTest, ReadOnlyRequestWithoutInformationInTheFolder)
{
    // A mode with room: the album opens "Writable" after the notice.
    const QString a = makeAlbum(base + QStringLiteral("/plain"), 1);
    // Read-only request, not silent. The notice box comes first; then A mode with room opens the
    // album Writable in place.
    open(a, false, false, true);
    ASSERT_TRUE(control.AlbOpened());
    ASSERT_EQ(zv::test::prompt().shown().size(), 1);
    EXPECT_EQ(zv::test::prompt().shown()[0].text, QStringLiteral("アルバム情報が読み出しできませんでした。"));
    EXPECT_EQ(zv::test::prompt().shown()[0].title, QStringLiteral("AlbumOpen"));
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Writable"));
    EXPECT_EQ(control.AlbInfoFolder(), a);
}

TEST_F(AlbumOpenTest, ReadOnlyRequestOfAStockKeptAlbumKeepsItsStockInformation)
{
    const QString media = base + QStringLiteral("/card");
    // Serial number 42 and label CARD; the row added below carries the same values.
    drives.fake.addDrive(media, DriveType::Removable, 42, QStringLiteral("CARD"));
    const QString a = makeAlbum(media + QStringLiteral("/DCIM"), 1);
    const int row = addStockRow(a, QStringLiteral("titled"), 1, DriveType::Removable, 42, QStringLiteral("CARD"));
    control.state().StockTable[row].DateCreated = StockIdentity::GetFolderDriveInfo(a).dateCreated;
    control.setB_Mode(1);
    // In B mode, a read-only request for an album kept in the stock opens Temporary on the stock
    // information, with the row's title and picture count.
    open(a, false, false, true);
    ASSERT_TRUE(control.AlbOpened());
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Temporary"));
    EXPECT_EQ(control.AlbInfoFolder(), StockRows::stockFolderOfRow(control.state(), row));
    EXPECT_EQ(control.AlbTitle(), QStringLiteral("titled"));
    EXPECT_EQ(control.PicN(), 1);
}

TEST_F(AlbumOpenTest, StockEntryAndSideInfoDeletionGuards)
{
    const QString a = makeAlbum(base + QStringLiteral("/guard"), 1, QStringLiteral("own"));
    StockInfoMover mover(control.state(), services, control);
    // With no row added, both -1 and 0 are rejected.
    EXPECT_FALSE(mover.DeleteStockEntry(-1));
    EXPECT_FALSE(mover.DeleteStockEntry(0));

    open(a);
    ASSERT_TRUE(control.AlbOpened());
    // The information of the album that is open is left in place.
    mover.DeleteAlbumSideInfo(a);
    EXPECT_TRUE(QFileInfo::exists(a + QStringLiteral("/sFolder/PicInfo3.afi")));

    const QString other = makeAlbum(base + QStringLiteral("/other"), 1, QStringLiteral("x"));
    // For an album that is not open, sFolder and the text information file are removed, while its
    // pictures stay.
    mover.DeleteAlbumSideInfo(other);
    EXPECT_FALSE(QFileInfo::exists(other + QStringLiteral("/sFolder")));
    EXPECT_FALSE(QFileInfo::exists(other + QStringLiteral("/TextPicInfo3.txt")));
    EXPECT_TRUE(QFileInfo::exists(other + QStringLiteral("/IMG_0000.jpg")));
}

// ---- The texts of the boxes, as the user reads them ----

TEST(OpenMessageTexts, QuestionsAndNoticesReadAsWritten)
{
    // Whole texts, compared character for character, with CRLF line breaks.
    EXPECT_EQ(OpenMessages::newAlbumQuestion(),
              QStringLiteral("このディスクにはシリアル番号が無く、ボリウムラベルもありません。\r\n"
                             "更にフルパス名が６文字以内なので、アルバム情報を特定することが\r\n"
                             "困難なので通常のモードでは開くことができません。\r\n\r\n"
                             "ディスクを特定するために他のディスクと重ならないようなユニークな\r\n"
                             "ボリウムラベルを付けるか、フォルダ名を長くすることをお勧めします。\r\n"
                             "(ボリウムラベルは、フォルダツリーでディスクを右クリックし、プロパティ\r\n"
                             "を表示させると変更できます)\r\n\r\n"
                             "それともかまわずアルバム情報を保存しないモードで開きますか？"));
    EXPECT_EQ(OpenMessages::unidentifiableDiskText(),
              QStringLiteral("このディスクは、ボリウムラベルもシリアル番号も無く、\r\n"
                             "フォルダのパス名が６文字以下ですので、アルバム情報の\r\n"
                             "特定にエラーが起こりやすいので、変換できません。\r\n\r\n"
                             "Aモードのまま開かれます。\r\n\r\n"
                             "ディスクに他のディスクと重ならないようなユニークなボ\r\n"
                             "リウムラベルを付けるか、ルートのフォルダに入れるか、\r\n"
                             "フォルダ名を長くするか、いずれかの方法で、修正してくだ\r\n"
                             "さい。"));
    const QString mismatch = OpenMessages::mismatchQuestion(false);
    EXPECT_TRUE(
        mismatch.startsWith(QStringLiteral("このドライブはリムーバブルディスク又はリムーバブルドライブであり、\r\n"
                                           "このアルバムの画像ファイルはアルバム情報と一致していません。\r\n\r\n")));
    // Split at CRLF, the question has 17 lines.
    EXPECT_EQ(mismatch.split(QStringLiteral("\r\n")).size(), 17);
    EXPECT_TRUE(mismatch.contains(QStringLiteral("\r\n    ----    ----    ----    ----    ----    ----\r\n")));
    EXPECT_TRUE(mismatch.endsWith(QStringLiteral("写真のアルバム情報は失われます。")));
    // Passing true appends the note after one blank line.
    EXPECT_EQ(OpenMessages::mismatchQuestion(true),
              mismatch +
                  QStringLiteral("\r\n\r\n(*** このアルバムは編集不可に設定されていますが、Yで解除されます ***)"));
}

TEST_F(AlbumOpenTest, NewMakeChangesNothing)
{
    const QString a = makeAlbum(base + QStringLiteral("/nm"), 1);
    // Called on the control directly rather than through the fixture's open(). The album still
    // ends Writable, and RenameAbleFolder stays false.
    control.AlbumOpen(a, false, true);
    ASSERT_TRUE(control.AlbOpened());
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Writable"));
    EXPECT_FALSE(control.RenameAbleFolder());
}

} // namespace

namespace {

// The whole road of an open through the control's own services: a fresh writable folder
// of two pictures opens "Writable" with its information made and saved.
TEST(AlbumOpenWhole, FreshFolderOfTwoPicturesIsSavedInPlace)
{
    // No fixture here: a real ORVI with its own services on a fresh data folder. The two pictures
    // are 640×480 and 3000×2000.
    const QString base = zv::test::tempDir();
    QDir().mkpath(base + QStringLiteral("/data"));
    const QString a = base + QStringLiteral("/fresh");
    QDir().mkpath(a);
    ASSERT_TRUE(zv::test::writeFile(a + QStringLiteral("/a.jpg"), zv::test::tinyJpeg(640, 480)));
    ASSERT_TRUE(zv::test::writeFile(a + QStringLiteral("/b.jpg"), zv::test::tinyJpeg(3000, 2000)));

    ORVI control;
    QStringList events;
    QObject::connect(&control, &ORVI::ErrOccur, [&events](const QString& msg) { events.append(msg); });
    // The setup sets the data folder, the stock limit of 3000 rows and a reloaded stock, all
    // before A mode is chosen and the album is opened.
    control.SetCurrentUserFolder(base + QStringLiteral("/data"));
    control.setStockNMax(3000);
    control.ReOpenStockInfo();
    control.setB_Mode(0);
    control.AlbumOpen(a, true);

    ASSERT_TRUE(control.AlbOpened()) << control.ErrMsg().toStdString();
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Writable"));
    EXPECT_EQ(control.PicN(), 2);
    EXPECT_FALSE(control.Edited());
    EXPECT_TRUE(control.timer1()->isActive());
    // fileAttributes returns a negative value on failure, so each check tests both success and the
    // Hidden bit.
    const int sAttr = zv::fileAttributes(a + QStringLiteral("/sFolder"));
    const int rAttr = zv::fileAttributes(a + QStringLiteral("/rFolder"));
    EXPECT_TRUE(sAttr >= 0 && (sAttr & zv::Attr::Hidden));
    EXPECT_TRUE(rAttr >= 0 && (rAttr & zv::Attr::Hidden));
    // Two records with five-character names, their thumbnail boxes and pixel sizes, in
    // listing order.
    EXPECT_EQ(QFileInfo(a + QStringLiteral("/sFolder/PicInfo3.afi")).size(), 28895);
    const int textAttr = zv::fileAttributes(a + QStringLiteral("/TextPicInfo3.txt"));
    EXPECT_TRUE(textAttr >= 0 && (textAttr & zv::Attr::Hidden));
    struct Expected
    {
        const char* name;
        int width, height, l, t, w, h;
    };
    // The numbers fit an 80×60 box. 640×480 fills it at 0,0. For 3000×2000, 80·2000/3000 = 53.3
    // gives height 53, and (60−53)/2 = 3.5 gives top 4.
    const Expected expected[] = {{"a.jpg", 640, 480, 0, 0, 80, 60}, {"b.jpg", 3000, 2000, 0, 4, 80, 53}};
    AlbumInfo saved;
    auto table = std::make_unique<PictureTable>();
    bool oldAlbum = true;
    // Returns 1 for information written by this open, and oldAlbum must come back false.
    ASSERT_EQ(OpenAlbumInfo(a, saved, *table, oldAlbum), 1);
    EXPECT_FALSE(oldAlbum);
    ASSERT_EQ(saved.PicN, 2);
    for (int i = 0; i < 2; ++i) {
        const Expected& e = expected[i];
        const PictureInfo& rec = (*table)[i];
        EXPECT_EQ(rec.FileName, QLatin1String(e.name));
        EXPECT_EQ(rec.FileType, QStringLiteral("jpg"));
        EXPECT_EQ(rec.FileSize, int32_t(QFileInfo(a + QLatin1Char('/') + QLatin1String(e.name)).size()));
        EXPECT_EQ(rec.TakeDate, rec.ModifiedDate) << e.name; // no Exif shooting date
        EXPECT_EQ(std::tuple(rec.PicWidth, rec.PicHeight), std::tuple(int16_t(e.width), int16_t(e.height))) << e.name;
        EXPECT_EQ(std::tuple(rec.ThumbL, rec.ThumbT, rec.ThumbW, rec.ThumbH),
                  std::tuple(int16_t(e.l), int16_t(e.t), int16_t(e.w), int16_t(e.h)))
            << e.name;
        EXPECT_EQ(control.PicWidth(int16_t(i)), e.width);
        EXPECT_EQ(control.ThumbH(int16_t(i)), e.h);
        // Thumbnail names are the file name without its dot plus "s.jpg" at twice the box, or
        // "sj.jpg" at the box size. So a.jpg gives ajpgs.jpg (160×120) and ajpgsj.jpg (80×60).
        const QString thumb = a + QStringLiteral("/sFolder/") + QString::fromLatin1(e.name).remove(QLatin1Char('.'));
        EXPECT_EQ(QImage(thumb + QStringLiteral("s.jpg")).size(), QSize(2 * e.w, 2 * e.h)) << e.name;
        EXPECT_EQ(QImage(thumb + QStringLiteral("sj.jpg")).size(), QSize(e.w, e.h)) << e.name;
    }
    // The album's total size is the sum of the two records' file sizes, and the control reports
    // the same value.
    EXPECT_EQ(saved.TotalSize, (*table)[0].FileSize + (*table)[1].FileSize);
    EXPECT_EQ(control.TotalSize(), saved.TotalSize);

    // Closing stops timer1 and leaves no album open.
    EXPECT_TRUE(control.AlbumClose());
    EXPECT_FALSE(control.AlbOpened());
    EXPECT_FALSE(control.timer1()->isActive());
}

} // namespace

namespace {

// A control of its own on a fresh data folder, opening albums through its real services.
class WholeOpenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Same setup as the whole-open test above: its own data folder, a stock limit of 3000, a
        // reloaded stock and A mode.
        base = zv::test::tempDir();
        QDir().mkpath(base + QStringLiteral("/data"));
        control.SetCurrentUserFolder(base + QStringLiteral("/data"));
        control.setStockNMax(3000);
        control.ReOpenStockInfo();
        control.setB_Mode(0);
    }

    // The two-picture folder whose information file is 28,895 bytes when written fresh.
    QString twoPictureFolder(const QString& name)
    {
        // Two pictures, 640×480 and 3000×2000, as in the whole-open test above.
        const QString a = base + QLatin1Char('/') + name;
        QDir().mkpath(a);
        EXPECT_TRUE(zv::test::writeFile(a + QStringLiteral("/a.jpg"), zv::test::tinyJpeg(640, 480)));
        EXPECT_TRUE(zv::test::writeFile(a + QStringLiteral("/b.jpg"), zv::test::tinyJpeg(3000, 2000)));
        return a;
    }

    // The records behind the first two must each be the empty record.
    static void expectEmptyRecordsFromTheThird(const QByteArray& afi)
    {
        // 96 bytes is the size of one record. The empty record is taken from the tail of an
        // encoding of an empty album and table. Slots 2 to 299 are compared in hex, so a failure
        // shows the bytes and the record number.
        constexpr int kEmptyRecord = 96;
        const QByteArray empty = encodePicInfo3(AlbumInfo{}, PictureTable{})->right(kEmptyRecord);
        const QByteArray tail = afi.right(298 * kEmptyRecord);
        for (int i = 0; i < 298; ++i)
            ASSERT_EQ(tail.mid(i * kEmptyRecord, kEmptyRecord).toHex(), empty.toHex()) << "record " << i + 2;
    }

    QString base;
    ORVI control;
};

TEST_F(WholeOpenTest, AlbumWrittenAfterAFullOneCarriesNoneOfItsRecords)
{
    const QString full = base + QStringLiteral("/full");
    QDir().mkpath(full);
    // 300 pictures, enough to fill every record slot of the information file.
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(zv::test::writeFile(full + QStringLiteral("/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')),
                                        zv::test::tinyJpeg(8, 6)));
    control.AlbumOpen(full, true);
    ASSERT_TRUE(control.AlbOpened()) << control.ErrMsg().toStdString();
    ASSERT_EQ(control.PicN(), 300);
    for (int16_t i = 0; i < 300; ++i) {
        // Each record gets a title and a comment, so that any leftover of them would show in a
        // later file.
        control.setTitle(i, QStringLiteral("前の題%1").arg(i));
        control.setComment(i, QStringLiteral("前の説明"));
    }
    ASSERT_TRUE(control.AlbumClose());
    // The last title must be in the saved file, encoded in CP932, or the checks below would prove
    // nothing.
    ASSERT_TRUE(zv::test::readFile(full + QStringLiteral("/sFolder/PicInfo3.afi"))
                    .contains(*zv::toCp932(QStringLiteral("前の題299"))));

    const QString small = twoPictureFolder(QStringLiteral("small"));
    control.AlbumOpen(small, true);
    ASSERT_TRUE(control.AlbOpened()) << control.ErrMsg().toStdString();
    EXPECT_EQ(control.PicN(), 2);
    // Index 2 lies past the two pictures and must read empty, not as an earlier album's record.
    EXPECT_TRUE(control.Title(2).isEmpty());
    ASSERT_TRUE(control.AlbumClose());

    const QByteArray afi = zv::test::readFile(small + QStringLiteral("/sFolder/PicInfo3.afi"));
    // The fresh size of a two-picture file, and no names or titles from the full album.
    EXPECT_EQ(afi.size(), 28895);
    EXPECT_FALSE(afi.contains("IMG_"));
    EXPECT_FALSE(afi.contains(*zv::toCp932(QStringLiteral("前の"))));
    expectEmptyRecordsFromTheThird(afi);
}

TEST_F(WholeOpenTest, StaleRecordsBehindPicNAreDroppedAtTheNextSave)
{
    const QString a = twoPictureFolder(QStringLiteral("stale"));
    // A file written by an earlier version: PicN says 2, yet records 2 and 3 hold an
    // album's pictures that were never this one's.
    AlbumInfo album;
    // IndexPicNo -1 and PicN 4, so the encoder writes four records.
    album.IndexPicNo = -1;
    album.PicN = 4;
    auto table = std::make_unique<PictureTable>();
    const char* names[] = {"a.jpg", "b.jpg", "OLD_1.jpg", "OLD_2.jpg"};
    for (int i = 0; i < 4; ++i) {
        (*table)[i].FileName = QLatin1String(names[i]);
        (*table)[i].FileType = QStringLiteral("jpg");
        (*table)[i].Title = i < 2 ? QString() : QStringLiteral("古い題");
    }
    QByteArray crafted = *encodePicInfo3(album, *table);
    // PicN lies after the signature, two empty texts (two bytes each) and an 8-byte date. Its byte
    // is patched from 4 to 2, while records 2 and 3 stay in the file.
    const int picNAt = kSignatureLength + 2 + 2 + 8; // after the signature, two empty texts and the date
    ASSERT_EQ(crafted.at(picNAt), 4);
    crafted[picNAt] = 2;
    ASSERT_TRUE(crafted.contains("OLD_2.jpg"));
    QDir().mkpath(a + QStringLiteral("/sFolder"));
    ASSERT_TRUE(zv::test::writeFile(a + QStringLiteral("/sFolder/PicInfo3.afi"), crafted));

    // The open must trust the patched PicN and see two pictures.
    control.AlbumOpen(a, true);
    ASSERT_TRUE(control.AlbOpened()) << control.ErrMsg().toStdString();
    ASSERT_EQ(control.PicN(), 2);
    // The title is changed before the close; the close's save rewrites the file, which must keep
    // nothing of records 2 and 3.
    control.setAlbTitle(QStringLiteral("旅"));
    ASSERT_TRUE(control.AlbumClose());

    const QByteArray afi = zv::test::readFile(a + QStringLiteral("/sFolder/PicInfo3.afi"));
    EXPECT_FALSE(afi.contains("OLD_"));
    EXPECT_FALSE(afi.contains(*zv::toCp932(QStringLiteral("古い題"))));
    expectEmptyRecordsFromTheThird(afi);
}

} // namespace
