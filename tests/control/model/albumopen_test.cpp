// Opening an album: the folder checks, the rights test, the A-mode and B-mode decisions
// with drives of every kind (fake drive service), the questions (scripted prompts) and the
// moves of information between album folder and stock (what the open learns of the folder
// itself: albumfolderprobe_test). The synchronisation that ends an open is replaced by a recorder here; its own
// tests cover it.

#include "control/model/ORVI.h"
#include "control/model/albuminfofiles.h"
#include "control/model/albumopener.h"
#include "control/model/controlopenservices.h"
#include "control/model/openmessages.h"
#include "control/model/stockinfomover.h"
#include "control/stock/stockidentity.h"
#include "control/stock/stockinfofile.h"
#include "control/stock/stockrows.h"
#include "platform/drives/fakedriveservice.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "tests/control/model/albumopenfixture.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTimer>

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
    // The open with an empty name reports only the text already in ErrMsg and opens nothing.
    control.state().ErrMsg = QStringLiteral("earlier");
    open(QString());
    EXPECT_EQ(events, QStringList{QStringLiteral("earlier")});
    EXPECT_FALSE(control.AlbOpened());
}

TEST_F(AlbumOpenTest, SecondOpenIsRefusedAndTheOpenAlbumStays)
{
    const QString a = makeAlbum(base + QStringLiteral("/a"), 1);
    const QString b = makeAlbum(base + QStringLiteral("/b"), 1);
    open(a);
    ASSERT_TRUE(control.AlbOpened());
    // The second open is refused while the first album stays open, and the refusal is reported
    // once.
    open(b);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0], OpenMessages::albumAlreadyOpen());
    // The refusal text spans more than one line.
    EXPECT_TRUE(events[0].contains(QStringLiteral("\r\n")));
    EXPECT_EQ(control.state().OpenAlbFolder, a);
    EXPECT_EQ(control.ErrMsg(), OpenMessages::albumAlreadyOpen());
}

TEST_F(AlbumOpenTest, MissingFolderIsReportedNotReplacedByItsParent)
{
    makeAlbum(base + QStringLiteral("/photos"), 1);
    const QString missing = base + QStringLiteral("/photos/trip");
    // The parent folder exists, but the open names the missing folder itself in the message, after
    // a CR LF.
    open(missing);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0], QStringLiteral("フォルダーが見つかりません。\r\n") + missing);
    EXPECT_FALSE(control.AlbOpened());
}

TEST_F(AlbumOpenTest, HiddenFolderIsNotFound)
{
    // A name starting with a dot and a folder carrying the hidden attribute are both treated as
    // missing.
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
    // A picture's path gives its folder, a trailing slash is dropped, and a NUL ends the path; a
    // file that does not exist gives an empty result.
    EXPECT_EQ(AlbumOpener::albumFolderOf(a + QStringLiteral("/IMG_0001.jpg")), a);
    EXPECT_EQ(AlbumOpener::albumFolderOf(a + QStringLiteral("/")), a);
    EXPECT_EQ(AlbumOpener::albumFolderOf(a + QChar(u'\0') + QStringLiteral("garbage")), a);
    EXPECT_TRUE(AlbumOpener::albumFolderOf(a + QStringLiteral("/nothing.jpg")).isEmpty());

    // Opening a picture's path opens its folder.
    open(a + QStringLiteral("/IMG_0001.jpg"));
    EXPECT_TRUE(control.AlbOpened());
    EXPECT_EQ(control.state().OpenAlbFolder, a);
}

// ---- A mode ----

TEST_F(AlbumOpenTest, AModeWritableFixedDiskOpensInPlace)
{
    const QString a = makeAlbum(base + QStringLiteral("/fresh"), 2);
    control.state().ErrMsg = QStringLiteral("old");
    // The four flags are silent, temporary, read-only and non-saving, as in the mode table below;
    // all off asks for an ordinary open.
    open(a, false, false, false, false);
    ASSERT_TRUE(control.AlbOpened());
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Writable"));
    EXPECT_EQ(control.AlbInfoFolder(), a);
    // Writable opens in place: the information folders sFolder and rFolder are made in the album
    // folder and hidden, with PicInfo3.afi inside sFolder and the text file next to the pictures.
    EXPECT_EQ(control.state().InfoSFolder, a + QStringLiteral("/sFolder"));
    EXPECT_EQ(control.state().InfoRFolder, a + QStringLiteral("/rFolder"));
    EXPECT_EQ(control.state().PicInfoFile, a + QStringLiteral("/sFolder/PicInfo3.afi"));
    EXPECT_EQ(control.state().TextInfoFile, a + QStringLiteral("/TextPicInfo3.txt"));
    EXPECT_TRUE(hidden(a + QStringLiteral("/sFolder")));
    EXPECT_TRUE(hidden(a + QStringLiteral("/rFolder")));
    EXPECT_TRUE(control.WritableDisk());
    EXPECT_TRUE(control.MatchSpace());
    EXPECT_FALSE(control.PicInfoAfiBeeing());
    EXPECT_EQ(control.PicNoInFolder(), 2);
    EXPECT_EQ(control.StockNo(), -1);
    // The drive type is reported as a number: 2 for this fixed disk, 1 for a removable one and 3
    // for a network share in the tests below.
    EXPECT_EQ(control.DriveType(), 2);
    // A successful open clears the earlier error text.
    EXPECT_TRUE(control.ErrMsg().isEmpty());
    EXPECT_FALSE(control.Edited());
    EXPECT_EQ(control.state().WorkPicNo, -1);
    EXPECT_TRUE(control.timer1()->isActive());
    // Only modes other than ReadOnly end in the synchronisation, which the recorder logs.
    EXPECT_EQ(services.syncedModes, QStringList{QStringLiteral("Writable")});
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(AlbumOpenTest, InformationFolderNamedInCapitalsIsUsedAsItIs)
{
    const QString a = makeAlbum(base + QStringLiteral("/windows"), 1, QStringLiteral("T"));
    // The folder is renamed in capitals to check that the open finds it whatever its case.
    ASSERT_TRUE(QDir(a).rename(QStringLiteral("sFolder"), QStringLiteral("SFOLDER")));
    open(a);
    ASSERT_TRUE(control.AlbOpened()) << control.ErrMsg().toStdString();
    EXPECT_EQ(control.AlbTitle(), QStringLiteral("T"));
    // The folder is used under its existing name; no second, lower-case folder is made.
    EXPECT_EQ(control.state().InfoSFolder, a + QStringLiteral("/SFOLDER"));
    EXPECT_EQ(control.state().PicInfoFile, a + QStringLiteral("/SFOLDER/PicInfo3.afi"));
    EXPECT_FALSE(QFileInfo::exists(a + QStringLiteral("/sFolder")));
    EXPECT_TRUE(hidden(a + QStringLiteral("/SFOLDER")));
}

TEST_F(AlbumOpenTest, AModeReadOnlyMarkOpensReadOnlyWithoutFolders)
{
    // The last argument marks the album's information as read-only.
    const QString a = makeAlbum(base + QStringLiteral("/marked"), 1, QStringLiteral("T"), true);
    // rFolder is removed first, to show that a ReadOnly open makes no folders.
    QDir(a).rmdir(QStringLiteral("rFolder"));
    open(a);
    ASSERT_TRUE(control.AlbOpened());
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("ReadOnly"));
    EXPECT_FALSE(control.TempReadOnly());
    EXPECT_EQ(control.AlbTitle(), QStringLiteral("T"));
    EXPECT_FALSE(QFileInfo::exists(a + QStringLiteral("/rFolder")));
    // A ReadOnly open neither starts the timer nor synchronises.
    EXPECT_FALSE(control.timer1()->isActive());
    EXPECT_TRUE(services.syncedModes.isEmpty());
}

TEST_F(AlbumOpenTest, FailedSynchronisationIsAnErrorEnd)
{
    const QString a = makeAlbum(base + QStringLiteral("/bad"), 1);
    // The recorder reports a failed synchronisation; the open then reports the ErrMsg text and
    // ends unopened with the timer stopped.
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
    // A stock row for the album on a fixed disk, with serial 0 and no label.
    const int row = addStockRow(a, QStringLiteral("from stock"), 2, DriveType::Fixed, 0, QString());
    const QString stock = StockRows::stockFolderOfRow(control.state(), row);
    ASSERT_EQ(control.StockN(), 1);

    // With room on the drive the stock information moves back into the album folder, and its row
    // and stock folder are deleted.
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
    // 1000 free bytes is too little, so the information stays in the stock and the album opens
    // Temporary from there.
    drives.fake.setFreeSpace(1000);

    open(a);
    ASSERT_TRUE(control.AlbOpened());
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Temporary"));
    EXPECT_FALSE(control.MatchSpace());
    EXPECT_EQ(control.AlbInfoFolder(), stock);
    EXPECT_EQ(control.StockNo(), row);
    EXPECT_EQ(control.AlbTitle(), QStringLiteral("kept"));
    // Only the information folder inside the stock folder is hidden, not the stock folder itself.
    EXPECT_TRUE(hidden(stock + QStringLiteral("/sFolder")));
    EXPECT_FALSE(hidden(stock));
}

TEST_F(AlbumOpenTest, StockKeptAlbumKeepsItsRowWhenItsInformationDoesNotArrive)
{
    const QString a = makeAlbum(base + QStringLiteral("/lost"), 2);
    const int row = addStockRow(a, QStringLiteral("kept"), 2, DriveType::Fixed, 0, QString());
    const QString stock = StockRows::stockFolderOfRow(control.state(), row);
    // The moved information does not reach the album folder here.
    services.movesReportOnly = true;

    // The open falls back on the stock copy: the row and its files stay, and the album opens
    // Temporary.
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
    open(closed);
    ASSERT_TRUE(control.AlbOpened());
    ASSERT_TRUE(control.AlbumClose());
    const QString a = makeAlbum(base + QStringLiteral("/root/a"), 2);
    const int row = addStockRow(a, QStringLiteral("trimmed"), 2, DriveType::Fixed, 0, QString());
    const QString stock = StockRows::stockFolderOfRow(control.state(), row);
    // The stock maintenance with 0 trims the stock folder down to its text file, as the asserts
    // check.
    ASSERT_TRUE(control.StockOverDelete(QVariant::fromValue<double>(0)));
    ASSERT_FALSE(QFileInfo::exists(stock + QStringLiteral("/sFolder")));
    ASSERT_TRUE(QFileInfo::exists(stock + QStringLiteral("/TextPicInfo3.txt")));

    // The B-to-A conversion under the root moves the trimmed folder back to its album and deletes
    // the row.
    control.ConvertAlbInfoBtoA(base + QStringLiteral("/root"));
    EXPECT_EQ(control.StockN(), 0);
    EXPECT_FALSE(QFileInfo::exists(stock));
    AlbumInfo album;
    auto table = std::make_unique<PictureTable>();
    bool old = false;
    // The album reads its title from the text file that came back.
    EXPECT_GT(OpenAlbumInfo(a, album, *table, old), 0);
    EXPECT_EQ(album.AlbTitle, QStringLiteral("trimmed"));
}

TEST_F(AlbumOpenTest, EqualCopiesInFolderAndStockDropTheStockRow)
{
    const QString a = makeAlbum(base + QStringLiteral("/both"), 2, QStringLiteral("same"));
    const int row = addStockRow(a, QStringLiteral("same"), 2, DriveType::Fixed, 0, QString());
    const QString stock = StockRows::stockFolderOfRow(control.state(), row);
    // When the folder and the stock hold equal information, the stock copy and its row are dropped
    // and the album opens in place.
    open(a);
    ASSERT_TRUE(control.AlbOpened());
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Writable"));
    EXPECT_EQ(control.StockNo(), -1);
    EXPECT_EQ(control.StockN(), 0);
    EXPECT_FALSE(QFileInfo::exists(stock));
}

TEST_F(AlbumOpenTest, TooManyPicturesOpenWithoutSaving)
{
    // 301 pictures, one more than the 300 records the text reader accepts, open Temporary without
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
    // Silent opens give up quietly wherever a non-writable result would follow, here a read-only
    // or a temporary request.
    open(a, true, false, true);
    EXPECT_FALSE(control.AlbOpened());
    open(a, true, true);
    EXPECT_FALSE(control.AlbOpened());
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(zv::test::prompt().shown().isEmpty());
    // A plain silent open that ends Writable goes ahead.
    open(a, true);
    EXPECT_TRUE(control.AlbOpened());
}

TEST_F(AlbumOpenTest, UndecidableModeShowsItsMessageWithoutEvent)
{
    const QString a = makeAlbum(base + QStringLiteral("/mode"), 1);
    // B mode 2 leaves the mode undecidable.
    control.setB_Mode(2);
    open(a);
    EXPECT_FALSE(control.AlbOpened());
    EXPECT_TRUE(events.isEmpty());
    ASSERT_EQ(zv::test::prompt().shown().size(), 1);
    // This is shown in a box rather than raised as an error.
    EXPECT_EQ(zv::test::prompt().shown()[0].text, QStringLiteral("開くモードが決められません。"));
    EXPECT_EQ(zv::test::prompt().shown()[0].title, QStringLiteral("AlbumOpen"));
    // A silent open shows no second box.
    open(a, true);
    EXPECT_EQ(zv::test::prompt().shown().size(), 1);
}

struct RightsCase
{
    // The album folder, below the temporary base.
    const char* folder;
    // Whether a user with limited rights keeps saving there.
    bool keepsSaving;
};

class RightsTest : public AlbumOpenTest, public ::testing::WithParamInterface<RightsCase>
{
};

TEST_P(RightsTest, LimitedUserSavesOnlyInsideDocuments)
{
    const QString docs = base + QStringLiteral("/Docs");
    QDir().mkpath(docs);
    const QString a = makeAlbum(base + QString::fromLatin1(GetParam().folder), 1);
    // With limited rights, saving is kept only for folders inside the documents folder; elsewhere
    // the album opens without saving.
    control.setLimitOfRightsUser(true);
    control.setMyDocumentFolder(docs);
    open(a);
    ASSERT_TRUE(control.AlbOpened());
    EXPECT_EQ(control.NonStockOpen(), !GetParam().keepsSaving);
    EXPECT_EQ(control.WritableDisk(), GetParam().keepsSaving);
    EXPECT_EQ(control.MatchSpace(), GetParam().keepsSaving);
}

// "/DocsOld" only shares a prefix and "/docs" differs in case, so neither counts as inside
// "/Docs".
INSTANTIATE_TEST_SUITE_P(Folders, RightsTest,
                         ::testing::Values(RightsCase{"/Docs", true}, RightsCase{"/Docs/trip", true},
                                           RightsCase{"/DocsOld", false}, RightsCase{"/trip", false},
                                           RightsCase{"/docs/trip", false}));

// ---- B mode ----

TEST_F(AlbumOpenTest, BModeUnidentifiableDiskAsksFirst)
{
    const QString media = base + QStringLiteral("/media");
    // A removable drive with serial 0 and no label, with the album at a short path, cannot be
    // identified.
    drives.fake.addDrive(media, DriveType::Removable, 0, QString());
    const QString a = makeAlbum(media + QStringLiteral("/a"), 1);
    control.setB_Mode(1);

    // A cancelled question leaves the album closed and raises no error.
    zv::test::prompt().queueAnswer(MsgResult::Cancel);
    open(a);
    EXPECT_FALSE(control.AlbOpened());
    EXPECT_TRUE(events.isEmpty());
    ASSERT_EQ(zv::test::prompt().shown().size(), 1);
    const auto& box = zv::test::prompt().shown()[0];
    EXPECT_EQ(box.title, QStringLiteral("新規アルバムオープン"));
    EXPECT_EQ(box.text, OpenMessages::newAlbumQuestion());
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("このディスクにはシリアル番号が無く、")));
    EXPECT_EQ(box.buttons, zv::MsgButtons::OKCancel);
    // The default button is the second one, Cancel.
    EXPECT_EQ(box.defaultButton, 2);
    EXPECT_EQ(box.icon, zv::MsgIcon::Information);

    // Agreeing opens the album Temporary, without saving.
    zv::test::prompt().queueAnswer(MsgResult::OK);
    open(a);
    ASSERT_TRUE(control.AlbOpened());
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Temporary"));
    EXPECT_TRUE(control.NonStockOpen());
}

TEST_F(AlbumOpenTest, BModeLongerPathOnUnlabelledDiskIsSavedWithoutQuestion)
{
    const QString media = base + QStringLiteral("/media");
    drives.fake.addDrive(media, DriveType::Removable, 0, QString());
    // The longer path identifies the album even without serial and label, so it is kept in a new
    // stock row without a question.
    const QString a = makeAlbum(media + QStringLiteral("/photos"), 1);
    control.setB_Mode(1);
    open(a);
    ASSERT_TRUE(control.AlbOpened());
    EXPECT_TRUE(zv::test::prompt().shown().isEmpty());
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Temporary"));
    EXPECT_FALSE(control.NonStockOpen());
    EXPECT_EQ(control.StockN(), 1);
    EXPECT_EQ(control.StockNo(), 0);
    EXPECT_EQ(control.STFolderName(0), a);
    EXPECT_EQ(control.AlbInfoFolder(), StockRows::stockFolderOfRow(control.state(), 0));
    EXPECT_TRUE(QFileInfo::exists(control.AlbInfoFolder() + QStringLiteral("/sFolder")));
    // Adding the row writes the stock table file under the stock root.
    EXPECT_TRUE(QFileInfo::exists(control.state().StockRootFolder + QStringLiteral("/StockInfo.afi")));
}

TEST_F(AlbumOpenTest, BModeLimitedUserIsNotAskedAboutAnUnidentifiableDisk)
{
    const QString media = base + QStringLiteral("/media");
    drives.fake.addDrive(media, DriveType::Removable, 0, QString());
    const QString a = makeAlbum(media + QStringLiteral("/a"), 1);
    control.setB_Mode(1);
    // A user with limited rights is not asked, and the album opens without saving.
    control.setLimitOfRightsUser(true);
    control.setMyDocumentFolder(base + QStringLiteral("/Docs"));
    open(a);
    EXPECT_TRUE(zv::test::prompt().shown().isEmpty());
    ASSERT_TRUE(control.AlbOpened());
    EXPECT_TRUE(control.NonStockOpen());
}

TEST_F(AlbumOpenTest, BModeMovesTheAlbumsOwnInformationIntoTheStock)
{
    const QString media = base + QStringLiteral("/card");
    // A card with both serial and label identifies its albums.
    drives.fake.addDrive(media, DriveType::Removable, int32_t(0x1234ABCD), QStringLiteral("PHOTO"));
    const QString a = makeAlbum(media + QStringLiteral("/DCIM"), 2, QStringLiteral("own"));
    control.setB_Mode(1);
    open(a);
    ASSERT_TRUE(control.AlbOpened()) << control.ErrMsg().toStdString();
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Temporary"));
    EXPECT_EQ(control.StockNo(), 0);
    EXPECT_EQ(control.AlbInfoFolder(), StockRows::stockFolderOfRow(control.state(), 0));
    EXPECT_EQ(control.AlbTitle(), QStringLiteral("own"));
    EXPECT_EQ(control.PicN(), 2);
    // The album's own information has moved into the stock and its sFolder is gone from the card.
    EXPECT_FALSE(QFileInfo::exists(a + QStringLiteral("/sFolder")));
    // The new row and the open album both carry the card's serial and label.
    EXPECT_EQ(control.STSerialNumber(0), int32_t(0x1234ABCD));
    EXPECT_EQ(control.STVolumeName(0), QStringLiteral("PHOTO"));
    EXPECT_EQ(control.SerialNumber(), int32_t(0x1234ABCD));
    EXPECT_EQ(control.VolumeName(), QStringLiteral("PHOTO"));
    EXPECT_EQ(control.DriveType(), 1);
}

TEST_F(AlbumOpenTest, BModeNetworkShareWithoutIdentityButLongPathIsKeptInTheStock)
{
    const QString share = base + QStringLiteral("/share");
    drives.fake.addDrive(share, DriveType::Network, 0, QString());
    const QString a = makeAlbum(share + QStringLiteral("/photos"), 1, QStringLiteral("net"));
    control.setB_Mode(1);
    open(a);
    ASSERT_TRUE(control.AlbOpened()) << control.ErrMsg().toStdString();
    EXPECT_TRUE(zv::test::prompt().shown().isEmpty());
    // A network share reports drive type 3.
    EXPECT_EQ(control.DriveType(), 3);
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Temporary"));
    EXPECT_FALSE(control.NonStockOpen());
    EXPECT_EQ(control.AlbTitle(), QStringLiteral("net"));
    // The long path alone is enough to keep the album in the stock, so its information leaves the
    // share.
    EXPECT_FALSE(QFileInfo::exists(a + QStringLiteral("/sFolder")));
}

TEST_F(AlbumOpenTest, BModeConversionRefusedForAShortPathOnAnUnidentifiableDisk)
{
    const QString media = base + QStringLiteral("/stick");
    drives.fake.addDrive(media, DriveType::Removable, 0, QString());
    // "abc" is a 6-character path in the mode table below, short enough for the conversion to be
    // refused.
    const QString a = makeAlbum(media + QStringLiteral("/abc"), 1, QStringLiteral("own"));
    control.setB_Mode(1);
    open(a);
    ASSERT_TRUE(control.AlbOpened());
    ASSERT_EQ(zv::test::prompt().shown().size(), 1);
    // The refusal is shown once under the conversion title, and the album stays Writable in A
    // mode, in place and with no row.
    EXPECT_EQ(zv::test::prompt().shown()[0].title, QStringLiteral("A→B変換"));
    EXPECT_EQ(zv::test::prompt().shown()[0].text, OpenMessages::unidentifiableDiskText());
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Writable"));
    EXPECT_EQ(control.AlbInfoFolder(), a);
    EXPECT_EQ(control.StockN(), 0);
}

TEST_F(AlbumOpenTest, BModeFindsTheRowAgainOnACdRom)
{
    const QString cd = base + QStringLiteral("/cdrom");
    drives.fake.addDrive(cd, DriveType::CdRom, int32_t(0x1234ABCD), QStringLiteral("PHOTO"));
    const QString a = makeAlbum(cd + QStringLiteral("/2004"), 2);
    control.setB_Mode(1);
    open(a);
    ASSERT_TRUE(control.AlbOpened());
    const QString stock = control.AlbInfoFolder();
    // The stock copy is retitled so the second open can show it came from the same row.
    writeInfo(stock, QStringLiteral("cd"), false, 2);
    // Clearing the flag allows a second open without closing.
    control.state().AlbOpened = false;

    // The CD-ROM's serial and label find the same row again: no new row, no question.
    open(a);
    ASSERT_TRUE(control.AlbOpened());
    EXPECT_EQ(control.StockN(), 1);
    EXPECT_EQ(control.AlbInfoFolder(), stock);
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Temporary"));
    EXPECT_EQ(control.AlbTitle(), QStringLiteral("cd"));
    EXPECT_TRUE(zv::test::prompt().shown().isEmpty());
}

struct RoomCase
{
    // The free bytes the drive reports.
    qint64 freeBytes;
    // Whether the stock information is expected to move back.
    bool movesBack;
};

class RoomTest : public AlbumOpenTest, public ::testing::WithParamInterface<RoomCase>
{
};

// Below 1,000,000,000 free bytes the move back checks the room the stock information needs.
TEST_P(RoomTest, MoveBackChecksRoomOnlyBelowOneGigabyte)
{
    const QString a = makeAlbum(base + QStringLiteral("/big"), 1);
    const int row = addStockRow(a, QStringLiteral("stock"), 1, DriveType::Fixed, 0, QString());
    const QString stock = StockRows::stockFolderOfRow(control.state(), row);
    drives.fake.setFreeSpace(GetParam().freeBytes);
    // The size reported for the stock information tree. At 1,000,000,000 free bytes no check is
    // made; at 500,000,000 the move back is refused even though this size is smaller.
    services.fixedTreeSize = 499900001;
    open(a);
    ASSERT_TRUE(control.AlbOpened());
    EXPECT_EQ(control.AlbTitle(), QStringLiteral("stock"));
    if (GetParam().movesBack) {
        EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Writable"));
        EXPECT_EQ(control.StockN(), 0);
        EXPECT_FALSE(QFileInfo::exists(stock));
    } else {
        EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Temporary"));
        EXPECT_EQ(control.AlbInfoFolder(), stock);
        EXPECT_EQ(control.StockN(), 1);
        EXPECT_TRUE(QFileInfo::exists(stock + QStringLiteral("/sFolder/PicInfo3.afi")));
    }
}

// One case at one gigabyte and one below it.
INSTANTIATE_TEST_SUITE_P(FreeBytes, RoomTest,
                         ::testing::Values(RoomCase{1000000000, true}, RoomCase{500000000, false}));

TEST_F(AlbumOpenTest, BModeConversionReconcilesTheRecordsWithTheFolder)
{
    const QString media = base + QStringLiteral("/card");
    drives.fake.addDrive(media, DriveType::Removable, 42, QStringLiteral("CARD"));
    const QString a = makeAlbum(media + QStringLiteral("/DCIM"), 1);
    AlbumInfo album;
    album.PicN = 2;
    // -1 for the index picture number.
    album.IndexPicNo = -1;
    album.TotalSize = 1000;
    auto table = std::make_unique<PictureTable>();
    (*table)[0].FileName = QStringLiteral("gone.jpg");
    (*table)[0].Title = QStringLiteral("lost");
    (*table)[1].FileName = QStringLiteral("img_0000.JPG");
    (*table)[1].Title = QStringLiteral("kept");
    // The information is saved into the album folder itself, which has one picture; a new picture
    // is added next.
    ASSERT_TRUE(SaveAlbumInfo(a, album, *table, true).ok());
    const QByteArray fresh = zv::test::tinyJpeg(32, 24);
    zv::test::writeFile(a + QStringLiteral("/new.jpg"), fresh);
    control.setB_Mode(1);

    open(a);
    ASSERT_TRUE(control.AlbOpened()) << control.ErrMsg().toStdString();
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Temporary"));
    ASSERT_EQ(control.PicN(), 2);
    // The missing file's record is dropped, and the matched record keeps its title.
    EXPECT_EQ(control.Title(0), QStringLiteral("kept"));
    // The new file gets a fresh record with its name, type, byte size and the JPEG's pixel size.
    EXPECT_EQ(control.FileName(1), QStringLiteral("new.jpg"));
    EXPECT_EQ(control.FileType(1), QStringLiteral("jpg"));
    EXPECT_EQ(control.FileSize(1), fresh.size());
    EXPECT_EQ(control.PicWidth(1), 32);
    EXPECT_EQ(control.PicHeight(1), 24);
    EXPECT_NE(control.ModifiedDate(1), 0.0);
    // Without an Exif date, the taking date is the modified date.
    EXPECT_EQ(control.TakeDate(1), control.ModifiedDate(1));
    // The new record gets the spare default 1 for spare 0.
    EXPECT_EQ(control.OpPicInfo0(1), QVariant::fromValue<short>(1));
    // The dropped record is not subtracted: the synchronisation recomputes the total.
    EXPECT_EQ(control.TotalSize(), 1000 + fresh.size());
}

TEST_F(AlbumOpenTest, BModeConversionReusesTheLastRowOfAFullTable)
{
    ControlState& s = control.state();
    // Fills the table to 3000 rows, the size used elsewhere in these tests.
    for (int i = 0; i < 3000; ++i) {
        StockEntry row;
        row.FolderName = QStringLiteral("/elsewhere/%1").arg(i);
        row.DriveType = 2;
        row.FolderNo = int16_t(i);
        ASSERT_EQ(StockRows::appendRow(s, row), i);
    }
    const QString a = makeAlbum(base + QStringLiteral("/full"), 1, QStringLiteral("own"));
    control.setB_Mode(1);
    open(a);
    ASSERT_TRUE(control.AlbOpened()) << control.ErrMsg().toStdString();
    // With the table full the conversion reuses row 2999 for this album, so the count stays at
    // 3000.
    EXPECT_EQ(control.StockN(), 3000);
    EXPECT_EQ(control.StockNo(), 2999);
    EXPECT_EQ(control.STFolderName(2999), a);
    EXPECT_EQ(control.AlbTitle(), QStringLiteral("own"));
}

// A folder whose path or drive label the stock table (CP932) cannot hold. Kept in the
// stock, its row would be written blank and the information lost after a restart: it
// opens without saving, after a notice, unless it opens in place.
struct UnstorableCase
{
    // The case name.
    const char* what;
    // 0 for A mode, 1 for B mode.
    int16_t bMode;
    // The album folder's name directly under the card.
    const char* folderName;
    // The card's volume label.
    const char* label;
    bool roomy;     // the drive has room for the information in the album folder
    bool nonSaving; // the album opens without saving
};

// Prints the case name when gtest reports a failure.
void PrintTo(const UnstorableCase& c, std::ostream* os)
{
    *os << c.what;
}

class UnstorableTest : public AlbumOpenTest, public ::testing::WithParamInterface<UnstorableCase>
{
};

TEST_P(UnstorableTest, OpensWithoutSavingWhereItWouldBeKeptInTheStock)
{
    const UnstorableCase& c = GetParam();
    const QString media = base + QStringLiteral("/card");
    drives.fake.addDrive(media, DriveType::Removable, 42, QString::fromUtf8(c.label));
    const QString a = makeAlbum(media + QLatin1Char('/') + QString::fromUtf8(c.folderName), 2, QStringLiteral("own"));
    if (!c.roomy)
        drives.fake.setFreeSpace(1000);
    control.setB_Mode(c.bMode);
    open(a);
    ASSERT_TRUE(control.AlbOpened()) << control.ErrMsg().toStdString();
    EXPECT_EQ(control.AlbTitle(), QStringLiteral("own"));
    EXPECT_TRUE(events.isEmpty());
    // The album's own information stays where it is, and no row is stored blank.
    EXPECT_TRUE(QFileInfo::exists(a + QStringLiteral("/sFolder/PicInfo3.afi")));
    // No row in the table may hold something the stock file cannot store.
    for (int i = 0; i < control.StockN(); ++i)
        EXPECT_TRUE(StockInfoFile::rowStorable(control.state().StockTable[i])) << i;

    // An A-mode open in place needs no row, so it saves normally and shows no box.
    if (!c.nonSaving) {
        EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Writable"));
        EXPECT_EQ(control.AlbInfoFolder(), a);
        EXPECT_TRUE(zv::test::prompt().shown().isEmpty());
        return;
    }
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Temporary"));
    EXPECT_TRUE(control.NonStockOpen());
    EXPECT_NE(control.AlbInfoFolder(), a);
    // The notice is a single OK box titled like the open.
    ASSERT_EQ(zv::test::prompt().shown().size(), 1);
    EXPECT_EQ(zv::test::prompt().shown()[0].title, QStringLiteral("AlbumOpen"));
    EXPECT_EQ(zv::test::prompt().shown()[0].text, OpenMessages::unstorableFolderText(a));
    EXPECT_EQ(zv::test::prompt().shown()[0].buttons, zv::MsgButtons::OK);
}

// In B mode, a name or label the table cannot hold gives the notice; in A mode only the case
// without room, which would need the stock, does.
INSTANTIATE_TEST_SUITE_P(Cases, UnstorableTest,
                         ::testing::Values(UnstorableCase{"BModeFolderName", 1, "Café", "CARD", true, true},
                                           UnstorableCase{"BModeVolumeLabel", 1, "DCIM", "한국", true, true},
                                           UnstorableCase{"AModeWithoutRoom", 0, "Café", "CARD", false, true},
                                           UnstorableCase{"AModeInPlace", 0, "Café", "CARD", true, false}),
                         [](const ::testing::TestParamInfo<UnstorableCase>& info) {
                             return std::string(info.param.what);
                         });

TEST_F(AlbumOpenTest, ReadOnlyRequestWithoutInformationInTheFolder)
{
    // A mode with room: the album opens "Writable" after the notice.
    const QString a = makeAlbum(base + QStringLiteral("/plain"), 1);
    // Only the read-only flag is set, and the folder holds no information to read.
    open(a, false, false, true);
    ASSERT_TRUE(control.AlbOpened());
    // The notice is the only box; the album then opens Writable in place.
    ASSERT_EQ(zv::test::prompt().shown().size(), 1);
    EXPECT_EQ(zv::test::prompt().shown()[0].text, QStringLiteral("アルバム情報が読み出しできませんでした。"));
    EXPECT_EQ(zv::test::prompt().shown()[0].title, QStringLiteral("AlbumOpen"));
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Writable"));
    EXPECT_EQ(control.AlbInfoFolder(), a);
}

TEST_F(AlbumOpenTest, ReadOnlyRequestOfAStockKeptAlbumKeepsItsStockInformation)
{
    const QString media = base + QStringLiteral("/card");
    drives.fake.addDrive(media, DriveType::Removable, 42, QStringLiteral("CARD"));
    const QString a = makeAlbum(media + QStringLiteral("/DCIM"), 1);
    const int row = addStockRow(a, QStringLiteral("titled"), 1, DriveType::Removable, 42, QStringLiteral("CARD"));
    // The creation date completes the folder's identity, so the row matches the folder.
    control.state().StockTable[row].DateCreated = StockIdentity::GetFolderDriveInfo(a).dateCreated;
    control.setB_Mode(1);
    // Despite the read-only request, a B-mode album with a stock row opens Temporary from that
    // row, with its title and picture count.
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
    // With an empty table, row -1 and row 0 are both refused.
    EXPECT_FALSE(mover.DeleteStockEntry(-1));
    EXPECT_FALSE(mover.DeleteStockEntry(0));

    open(a);
    ASSERT_TRUE(control.AlbOpened());
    // The open album's own information is not deleted.
    mover.DeleteAlbumSideInfo(a);
    EXPECT_TRUE(QFileInfo::exists(a + QStringLiteral("/sFolder/PicInfo3.afi")));

    const QString other = makeAlbum(base + QStringLiteral("/other"), 1, QStringLiteral("x"));
    // For any other folder, the information folder and the text file are deleted and the pictures
    // stay.
    mover.DeleteAlbumSideInfo(other);
    EXPECT_FALSE(QFileInfo::exists(other + QStringLiteral("/sFolder")));
    EXPECT_FALSE(QFileInfo::exists(other + QStringLiteral("/TextPicInfo3.txt")));
    EXPECT_TRUE(QFileInfo::exists(other + QStringLiteral("/IMG_0000.jpg")));
}

// ---- The texts of the boxes, as the user reads them ----

TEST(OpenMessageTexts, QuestionsAndNoticesReadAsWritten)
{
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
    // The mismatch question is 17 lines long and includes a row of dashes.
    EXPECT_EQ(mismatch.split(QStringLiteral("\r\n")).size(), 17);
    EXPECT_TRUE(mismatch.contains(QStringLiteral("\r\n    ----    ----    ----    ----    ----    ----\r\n")));
    EXPECT_TRUE(mismatch.endsWith(QStringLiteral("写真のアルバム情報は失われます。")));
    // For a read-only album the question gains a closing note after an empty line.
    EXPECT_EQ(OpenMessages::mismatchQuestion(true),
              mismatch +
                  QStringLiteral("\r\n\r\n(*** このアルバムは編集不可に設定されていますが、Yで解除されます ***)"));
}

// ---- The decision tables, row by row ----

// The disk an album lies on: a fixed disk, a card with serial number and label, a stick
// with neither, a CD-ROM with both, a network share with neither.
enum class Disk { Fixed, Card, BareStick, CdRom, BareShare };
// What the stock holds for the album: nothing, the same information as the album folder,
// or other information.
enum class Stock { None, Same, Other };

struct ModeCase
{
    const char* what;
    // 0 for A mode, 1 for B mode.
    int16_t bMode;
    Disk disk;
    const char* name; // the album folder's name directly under the disk's root
    bool ownInfo;     // the album folder holds information titled "own"
    Stock stock;      // a stock row for the album (title "own" when Same, "stock" when Other)
    bool writable;    // a test file can be written into the album folder
    bool room;        // the disk has room for the information
    // The open request: temporary, read-only and non-saving flags and silence, passed in that
    // order after the folder.
    bool temp, readOnly, nonStock, silent;
    // Expected:
    bool opened;
    // The open mode expected, such as "Writable"; empty when the album stays closed.
    const char* mode;
    bool nonStockOpen;
    bool infoInStock; // AlbInfoFolder is the stock folder of StockNo, else the album folder
    // The title expected after the open; empty where none was written.
    const char* title;
    const char* box; // title of the first box shown, or ""
};

class ModeTable : public AlbumOpenTest, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P(ModeTable, OpensAsTheRowSays)
{
    const ModeCase& c = GetParam();
    const QString root = base + QStringLiteral("/disk");
    QDir().mkpath(root);
    // Each kind of disk is a fake drive rooted at the folder; none is added for Fixed.
    switch (c.disk) {
    case Disk::Fixed:
        break;
    case Disk::Card:
        drives.fake.addDrive(root, DriveType::Removable, int32_t(0x1234ABCD), QStringLiteral("PHOTO"));
        break;
    case Disk::BareStick:
        drives.fake.addDrive(root, DriveType::Removable, 0, QString());
        break;
    case Disk::CdRom:
        drives.fake.addDrive(root, DriveType::CdRom, int32_t(0x0BADCAFE), QStringLiteral("CD"));
        break;
    case Disk::BareShare:
        drives.fake.addDrive(root, DriveType::Network, 0, QString());
        break;
    }
    const QString a =
        makeAlbum(root + QLatin1Char('/') + QLatin1String(c.name), 2, c.ownInfo ? QStringLiteral("own") : QString());
    int row = -1;
    if (c.stock != Stock::None) {
        // The row is given the folder's own drive type, serial, label and creation date, so the
        // open can find it.
        const StockIdentity::FolderIdentity id = StockIdentity::GetFolderDriveInfo(a);
        row = addStockRow(a, c.stock == Stock::Same ? QStringLiteral("own") : QStringLiteral("stock"), 2,
                          DriveType(id.driveType), id.serialNumber, id.volumeName);
        control.state().StockTable[row].DateCreated = id.dateCreated;
    }
    // The folder is put on the fixture's list of folders that cannot be written.
    if (!c.writable)
        services.unwritable.append(a);
    if (!c.room)
        drives.fake.setFreeSpace(1000);
    control.setB_Mode(c.bMode);
    // One OK is queued so that any single question is answered.
    zv::test::prompt().queueAnswer(MsgResult::OK);

    open(a, c.silent, c.temp, c.readOnly, c.nonStock);

    ASSERT_EQ(control.AlbOpened(), c.opened) << c.what << ": " << control.ErrMsg().toStdString();
    EXPECT_TRUE(events.isEmpty()) << c.what;
    const auto& shown = zv::test::prompt().shown();
    // Only the first box's title is compared; an empty title means no box was shown.
    EXPECT_EQ(shown.isEmpty() ? QString() : shown[0].title, QString::fromUtf8(c.box)) << c.what;
    if (!c.opened)
        return;
    EXPECT_EQ(control.AlbOpenMode(), QString::fromUtf8(c.mode)) << c.what;
    EXPECT_EQ(control.NonStockOpen(), c.nonStockOpen) << c.what;
    EXPECT_EQ(control.AlbTitle(), QString::fromUtf8(c.title)) << c.what;
    if (c.infoInStock) {
        ASSERT_NE(control.StockNo(), -1) << c.what;
        EXPECT_EQ(control.AlbInfoFolder(), StockRows::stockFolderOfRow(control.state(), control.StockNo())) << c.what;
    } else {
        EXPECT_EQ(control.AlbInfoFolder(), a) << c.what;
        // A Writable open in place leaves no row selected.
        if (QString::fromUtf8(c.mode) == QStringLiteral("Writable")) {
            EXPECT_EQ(control.StockNo(), -1) << c.what;
        }
    }
    // ReadOnly alone skips synchronisation and the timer.
    const bool synced = QString::fromUtf8(c.mode) != QStringLiteral("ReadOnly");
    EXPECT_EQ(services.syncedModes, synced ? QStringList{QString::fromUtf8(c.mode)} : QStringList()) << c.what;
    EXPECT_EQ(control.timer1()->isActive(), synced) << c.what;
    // For a new row, the album's sFolder may stay only where there was information and the folder
    // could not be written.
    if (c.stock == Stock::None && c.infoInStock && !c.nonStockOpen) {
        // A new stock row: the album's own information was moved there where it could be.
        EXPECT_EQ(QFileInfo::exists(a + QStringLiteral("/sFolder")), c.ownInfo && !c.writable) << c.what;
    }
    // Equal copies in B mode keep the stock one, so the album folder's copy is deleted.
    if (c.bMode == 1 && c.stock == Stock::Same) {
        // Equal copies in B mode: the album folder's own is dropped.
        EXPECT_FALSE(QFileInfo::exists(a + QStringLiteral("/sFolder"))) << c.what;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, ModeTable, ::testing::Values(
    //        what                                  B  disk              name      own    stock         wr     room   temp   ro     nonSt  silent  opened mode         nonSt  stock  title    box
    ModeCase{"A1 non-saving request",               0, Disk::Fixed,     "photos", true,  Stock::None,  true,  true,  false, false, true,  false,  true,  "Temporary", true,  true,  "own",   ""},
    ModeCase{"A2 temporary request, silent",        0, Disk::Fixed,     "photos", true,  Stock::None,  true,  true,  true,  false, false, true,   false, "",          false, false, "",      ""},
    ModeCase{"A3 read-only request",                0, Disk::Card,      "photos", true,  Stock::None,  true,  true,  false, true,  false, false,  true,  "ReadOnly",  false, false, "own",   ""},
    ModeCase{"A4 no row, room",                     0, Disk::Fixed,     "photos", false, Stock::None,  true,  true,  false, false, false, false,  true,  "Writable",  false, false, "",      ""},
    ModeCase{"A5 no row, no room",                  0, Disk::Fixed,     "photos", true,  Stock::None,  true,  false, false, false, false, false,  true,  "Temporary", false, true,  "own",   ""},
    ModeCase{"A5 no row, CD-ROM",                   0, Disk::CdRom,     "photos", true,  Stock::None,  false, true,  false, false, false, false,  true,  "Temporary", false, true,  "own",   ""},
    ModeCase{"A6 row, no information in folder",    0, Disk::Fixed,     "photos", false, Stock::Other, true,  true,  false, false, false, false,  true,  "Writable",  false, false, "stock", ""},
    ModeCase{"A7 row, no room",                     0, Disk::Fixed,     "photos", true,  Stock::Other, true,  false, false, false, false, false,  true,  "Temporary", false, true,  "stock", ""},
    ModeCase{"A8 row differs, silent",              0, Disk::Fixed,     "photos", true,  Stock::Other, true,  true,  false, false, false, true,   false, "",          false, false, "",      ""},
    ModeCase{"A9 row equals the folder",            0, Disk::Fixed,     "photos", true,  Stock::Same,  true,  true,  false, false, false, false,  true,  "Writable",  false, false, "own",   ""},
    ModeCase{"A short path on a bare stick",        0, Disk::BareStick, "a",      false, Stock::None,  true,  true,  false, false, false, false,  true,  "Writable",  false, false, "",      ""},
    ModeCase{"B1 non-saving request",               1, Disk::Card,      "photos", true,  Stock::None,  true,  true,  false, false, true,  false,  true,  "Temporary", true,  true,  "own",   ""},
    ModeCase{"B2 read-only request",                1, Disk::Card,      "photos", true,  Stock::None,  true,  true,  false, true,  false, false,  true,  "ReadOnly",  false, false, "own",   ""},
    ModeCase{"B2 read-only request, silent",        1, Disk::Card,      "photos", true,  Stock::None,  true,  true,  false, true,  false, true,   false, "",          false, false, "",      ""},
    ModeCase{"B3 no row, own information",          1, Disk::Card,      "photos", true,  Stock::None,  true,  true,  false, false, false, false,  true,  "Temporary", false, true,  "own",   ""},
    ModeCase{"B3 temporary request ignored",        1, Disk::Card,      "photos", true,  Stock::None,  true,  true,  true,  false, false, false,  true,  "Temporary", false, true,  "own",   ""},
    ModeCase{"B3 bare stick, 6-character path",    1, Disk::BareStick, "abc",    true,  Stock::None,  true,  true,  false, false, false, false,  true,  "Writable",  false, false, "own",   "A→B変換"},
    ModeCase{"B3 bare stick, 7-character path",    1, Disk::BareStick, "abcd",   true,  Stock::None,  true,  true,  false, false, false, false,  true,  "Temporary", false, true,  "own",   ""},
    ModeCase{"B4 bare stick, short path",           1, Disk::BareStick, "a",      false, Stock::None,  true,  true,  false, false, false, false,  true,  "Temporary", true,  true,  "",      "新規アルバムオープン"},
    ModeCase{"B4 bare stick, short path, silent",   1, Disk::BareStick, "a",      false, Stock::None,  true,  true,  false, false, false, true,   false, "",          false, false, "",      ""},
    ModeCase{"B5 bare share, long path",            1, Disk::BareShare, "photos", false, Stock::None,  true,  true,  false, false, false, false,  true,  "Temporary", false, true,  "",      ""},
    ModeCase{"B5 fixed disk, short path",           1, Disk::Fixed,     "a",      false, Stock::None,  true,  true,  false, false, false, false,  true,  "Temporary", false, true,  "",      ""},
    ModeCase{"B5 CD-ROM with own information",      1, Disk::CdRom,     "photos", true,  Stock::None,  false, true,  false, false, false, false,  true,  "Temporary", false, true,  "own",   ""},
    ModeCase{"B6 row, no information in folder",    1, Disk::Card,      "photos", false, Stock::Other, true,  true,  false, false, false, false,  true,  "Temporary", false, true,  "stock", ""},
    ModeCase{"B7 row, CD-ROM",                      1, Disk::CdRom,     "photos", true,  Stock::Other, false, true,  false, false, false, false,  true,  "Temporary", false, true,  "stock", ""},
    ModeCase{"B8 row equals the folder",            1, Disk::Card,      "photos", true,  Stock::Same,  true,  true,  false, false, false, false,  true,  "Temporary", false, true,  "own",   ""},
    ModeCase{"A8 row differs, folder as complete",  0, Disk::Fixed,     "photos", true,  Stock::Other, true,  true,  false, false, false, false,  true,  "Writable",  false, false, "own",   ""},
    ModeCase{"B9 row differs",                      1, Disk::Card,      "photos", true,  Stock::Other, true,  true,  false, false, false, false,  true,  "Temporary", false, true,  "own",   ""},
    ModeCase{"B8 row equals, silent",               1, Disk::Card,      "photos", true,  Stock::Same,  true,  true,  false, false, false, true,   false, "",          false, false, "",      ""}));
// clang-format on

struct MismatchCase
{
    // The answer given to the mismatch question.
    MsgResult answer;
    // Whether the album opens.
    bool opened;
    // Whether it opens without saving.
    bool nonStock;
};

class MismatchTest : public AlbumOpenTest, public ::testing::WithParamInterface<MismatchCase>
{
};

TEST_P(MismatchTest, AnswerDecidesHowTheStockAlbumOpens)
{
    const QString media = base + QStringLiteral("/card");
    drives.fake.addDrive(media, DriveType::Removable, int32_t(0x1234ABCD), QStringLiteral("PHOTO"));
    // Three pictures on the card against a row recording two make folder and information disagree.
    const QString a = makeAlbum(media + QStringLiteral("/DCIM"), 3);
    const int row =
        addStockRow(a, QStringLiteral("stock"), 2, DriveType::Removable, int32_t(0x1234ABCD), QStringLiteral("PHOTO"));
    control.state().StockTable[row].DateCreated = StockIdentity::GetFolderDriveInfo(a).dateCreated;
    control.setB_Mode(1);

    // The first box shows the details and is answered with OK; the second asks the question.
    zv::test::prompt().queueAnswer(MsgResult::OK); // the detail box
    zv::test::prompt().queueAnswer(GetParam().answer);
    open(a);
    const auto& shown = zv::test::prompt().shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].title, QStringLiteral("アルバム情報とファイル名の一致確認"));
    EXPECT_EQ(shown[1].title, QStringLiteral("アルバム情報不一致確認"));
    EXPECT_EQ(shown[1].text, OpenMessages::mismatchQuestion(false));
    EXPECT_EQ(shown[1].buttons, zv::MsgButtons::YesNoCancel);
    // The default is the third button, Cancel.
    EXPECT_EQ(shown[1].defaultButton, 3);
    EXPECT_EQ(control.AlbOpened(), GetParam().opened);
    if (GetParam().opened) {
        EXPECT_EQ(control.NonStockOpen(), GetParam().nonStock);
        // Only the non-saving answer marks the open as a mismatch open.
        EXPECT_EQ(control.state().InfoMismatchOpen, GetParam().nonStock);
        // A non-saving open works on a copy in a row of its own.
        if (GetParam().nonStock) {
            // No opens a copy in a new row, leaving the album's row alone, so the table holds two
            // rows.
            EXPECT_NE(control.StockNo(), row);
            EXPECT_EQ(control.StockN(), 2);
            EXPECT_EQ(control.AlbTitle(), QStringLiteral("stock"));
        } else {
            EXPECT_EQ(control.StockNo(), row);
        }
    }
    EXPECT_TRUE(events.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Answers, MismatchTest,
                         ::testing::Values(MismatchCase{MsgResult::Yes, true, false},
                                           MismatchCase{MsgResult::No, true, true},
                                           MismatchCase{MsgResult::Cancel, false, false}));

// A non-saving open works on a copy in a row of its own. With a full table whose last row
// is the album's own, that row and its stock folder stay: the copy takes the row before.
TEST_F(AlbumOpenTest, WorkingCopyInAFullTableNeverTakesTheAlbumsOwnRow)
{
    const QString media = base + QStringLiteral("/card");
    drives.fake.addDrive(media, DriveType::Removable, int32_t(0x1234ABCD), QStringLiteral("PHOTO"));
    const QString a = makeAlbum(media + QStringLiteral("/DCIM"), 3);
    ControlState& s = control.state();
    for (int i = 0; i < 2999; ++i) {
        StockEntry row;
        row.FolderName = QStringLiteral("/elsewhere/%1").arg(i);
        row.DriveType = 2;
        // The numbers start at 1, leaving stock folder number 0 free for the album's own row.
        row.FolderNo = int16_t(i + 1);
        ASSERT_EQ(StockRows::appendRow(s, row), i);
    }
    // The album's own row is the last one and has the lowest stock folder number.
    const int own =
        addStockRow(a, QStringLiteral("stock"), 2, DriveType::Removable, int32_t(0x1234ABCD), QStringLiteral("PHOTO"));
    ASSERT_EQ(own, 2999);
    ASSERT_EQ(s.StockTable[own].FolderNo, 0);
    s.StockTable[own].DateCreated = StockIdentity::GetFolderDriveInfo(a).dateCreated;
    const QString ownFolder = StockRows::stockFolderOfRow(s, own);
    control.setB_Mode(1);

    zv::test::prompt().queueAnswer(MsgResult::OK); // the detail box
    zv::test::prompt().queueAnswer(MsgResult::No); // open without saving
    open(a);
    ASSERT_TRUE(control.AlbOpened()) << control.ErrMsg().toStdString();
    EXPECT_TRUE(control.NonStockOpen());
    // The table is full, so the working copy takes row 2998 rather than the album's row 2999.
    EXPECT_EQ(control.StockNo(), 2998);
    EXPECT_EQ(control.STFolderName(int16_t(own)), a);
    // The album's row keeps its folder name and number, and its stock folder keeps its
    // information.
    EXPECT_EQ(control.STFolderNo(int16_t(own)), 0);
    EXPECT_TRUE(QFileInfo::exists(ownFolder + QStringLiteral("/sFolder/PicInfo3.afi")));
    EXPECT_NE(control.AlbInfoFolder(), ownFolder);
    EXPECT_EQ(control.AlbTitle(), QStringLiteral("stock"));
}

TEST_F(AlbumOpenTest, NewMakeChangesNothing)
{
    const QString a = makeAlbum(base + QStringLiteral("/nm"), 1);
    // Opened with the third argument set, the album still opens Writable, and its folder is not
    // renameable.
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
    const QString base = zv::test::tempDir();
    QDir().mkpath(base + QStringLiteral("/data"));
    const QString a = base + QStringLiteral("/fresh");
    QDir().mkpath(a);
    ASSERT_TRUE(zv::test::writeFile(a + QStringLiteral("/a.jpg"), zv::test::tinyJpeg(640, 480)));
    ASSERT_TRUE(zv::test::writeFile(a + QStringLiteral("/b.jpg"), zv::test::tinyJpeg(3000, 2000)));

    ORVI control;
    QStringList events;
    QObject::connect(&control, &ORVI::ErrOccur, [&events](const QString& msg) { events.append(msg); });
    // The user folder under data holds the stock.
    control.SetCurrentUserFolder(base + QStringLiteral("/data"));
    control.setStockNMax(3000);
    control.ReOpenStockInfo();
    control.setB_Mode(0);
    // A silent open; with B mode 0 and a writable folder it ends Writable.
    control.AlbumOpen(a, true);

    ASSERT_TRUE(control.AlbOpened()) << control.ErrMsg().toStdString();
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Writable"));
    EXPECT_EQ(control.PicN(), 2);
    EXPECT_FALSE(control.Edited());
    EXPECT_TRUE(control.timer1()->isActive());
    const int sAttr = zv::fileAttributes(a + QStringLiteral("/sFolder"));
    const int rAttr = zv::fileAttributes(a + QStringLiteral("/rFolder"));
    // Each attribute value must not be negative, and it must include Hidden.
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
    // Thumbnails fit an 80 by 60 box. 640x480 fills it. 3000x2000 scales by 80/3000 to 80 by 53,
    // since 2000 * 80 / 3000 = 53.3; its top is (60 - 53) / 2 = 3.5, which gives 4.
    const Expected expected[] = {{"a.jpg", 640, 480, 0, 0, 80, 60}, {"b.jpg", 3000, 2000, 0, 4, 80, 53}};
    AlbumInfo saved;
    auto table = std::make_unique<PictureTable>();
    bool oldAlbum = true;
    // The information is read back from the album folder; 1 is what this read returns here, and
    // the album is not old.
    ASSERT_EQ(OpenAlbumInfo(a, saved, *table, oldAlbum), 1);
    EXPECT_FALSE(oldAlbum);
    ASSERT_EQ(saved.PicN, 2);
    for (int i = 0; i < 2; ++i) {
        const Expected& e = expected[i];
        const PictureInfo& rec = (*table)[i];
        EXPECT_EQ(rec.FileName, QLatin1String(e.name));
        EXPECT_EQ(rec.FileType, QStringLiteral("jpg"));
        EXPECT_EQ(rec.FileSize, int32_t(QFileInfo(a + QLatin1Char('/') + QLatin1String(e.name)).size()));
        // Neither test JPEG has a shooting date.
        EXPECT_EQ(rec.TakeDate, rec.ModifiedDate) << e.name; // no Exif shooting date
        EXPECT_EQ(std::tuple(rec.PicWidth, rec.PicHeight), std::tuple(int16_t(e.width), int16_t(e.height))) << e.name;
        EXPECT_EQ(std::tuple(rec.ThumbL, rec.ThumbT, rec.ThumbW, rec.ThumbH),
                  std::tuple(int16_t(e.l), int16_t(e.t), int16_t(e.w), int16_t(e.h)))
            << e.name;
        EXPECT_EQ(control.PicWidth(int16_t(i)), e.width);
        EXPECT_EQ(control.ThumbH(int16_t(i)), e.h);
        // A thumbnail file is named after the picture without its dot, so a.jpg gives "ajpg".
        const QString thumb = a + QStringLiteral("/sFolder/") + QString::fromLatin1(e.name).remove(QLatin1Char('.'));
        // "s.jpg" holds the thumbnail at twice the box size, "sj.jpg" at the box size.
        EXPECT_EQ(QImage(thumb + QStringLiteral("s.jpg")).size(), QSize(2 * e.w, 2 * e.h)) << e.name;
        EXPECT_EQ(QImage(thumb + QStringLiteral("sj.jpg")).size(), QSize(e.w, e.h)) << e.name;
    }
    // The total is the sum of the two file sizes, held both in the saved information and in the
    // open control.
    EXPECT_EQ(saved.TotalSize, (*table)[0].FileSize + (*table)[1].FileSize);
    EXPECT_EQ(control.TotalSize(), saved.TotalSize);

    // Closing clears the open flag and stops the timer.
    EXPECT_TRUE(control.AlbumClose());
    EXPECT_FALSE(control.AlbOpened());
    EXPECT_FALSE(control.timer1()->isActive());
}

} // namespace
