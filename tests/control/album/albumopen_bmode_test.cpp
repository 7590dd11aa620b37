// Opening an album in B mode: unidentifiable disks, the moves of information between album
// folder and stock, the room check of the move back, the conversion that reconciles the
// records, and folders the stock table cannot hold (fake drive service, scripted prompts).

#include "control/album/ORVI.h"
#include "control/album/albumopener.h"
#include "control/album/controlopenservices.h"
#include "control/album/openmessages.h"
#include "control/album/stockinfomover.h"
#include "control/base/albuminfofiles.h"
#include "control/stock/stockidentity.h"
#include "control/stock/stockinfofile.h"
#include "control/stock/stockrows.h"
#include "platform/drives/fakedriveservice.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "tests/control/album/albumopenfixture.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDate>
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

// ---- B mode ----

TEST_F(AlbumOpenTest, BModeUnidentifiableDiskAsksFirst)
{
    // Serial 0 and an empty label make a disk that cannot be identified; the album folder name "a"
    // is short.
    const QString media = base + QStringLiteral("/media");
    drives.fake.addDrive(media, DriveType::Removable, 0, QString());
    const QString a = makeAlbum(media + QStringLiteral("/a"), 1);
    control.setB_Mode(1);

    // Cancel on the new-album question opens nothing and emits no events.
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
    EXPECT_EQ(box.defaultButton, 2);
    EXPECT_EQ(box.icon, zv::MsgIcon::Information);

    // OK opens the album in Temporary mode as NonStockOpen, so its edits will not be saved.
    zv::test::prompt().queueAnswer(MsgResult::OK);
    open(a);
    ASSERT_TRUE(control.AlbOpened());
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Temporary"));
    EXPECT_TRUE(control.NonStockOpen());
}

// The only difference from the previous test is the longer folder name ("photos" against "a"): now
// the album goes into stock row 0 without a question and is not NonStockOpen.
TEST_F(AlbumOpenTest, BModeLongerPathOnUnlabelledDiskIsSavedWithoutQuestion)
{
    const QString media = base + QStringLiteral("/media");
    drives.fake.addDrive(media, DriveType::Removable, 0, QString());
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
    // The information now lives in row 0's stock folder, and the stock table file is written under
    // StockRootFolder.
    EXPECT_EQ(control.AlbInfoFolder(), StockRows::stockFolderOfRow(control.state(), 0));
    EXPECT_TRUE(QFileInfo::exists(control.AlbInfoFolder() + QStringLiteral("/sFolder")));
    EXPECT_TRUE(QFileInfo::exists(control.state().StockRootFolder + QStringLiteral("/StockInfo.afi")));
}

// A limited-rights user with a documents folder gets no question; the album opens without saving.
TEST_F(AlbumOpenTest, BModeLimitedUserIsNotAskedAboutAnUnidentifiableDisk)
{
    const QString media = base + QStringLiteral("/media");
    drives.fake.addDrive(media, DriveType::Removable, 0, QString());
    const QString a = makeAlbum(media + QStringLiteral("/a"), 1);
    control.setB_Mode(1);
    control.setLimitOfRightsUser(true);
    control.setMyDocumentFolder(base + QStringLiteral("/Docs"));
    open(a);
    EXPECT_TRUE(zv::test::prompt().shown().isEmpty());
    ASSERT_TRUE(control.AlbOpened());
    EXPECT_TRUE(control.NonStockOpen());
}

// An identifiable removable disk: the album's own information moves into stock row 0, its sFolder
// leaves the album folder, and both the row and the control take the disk's serial and label;
// DriveType 1 is reported for the removable disk.
TEST_F(AlbumOpenTest, BModeMovesTheAlbumsOwnInformationIntoTheStock)
{
    const QString media = base + QStringLiteral("/card");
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
    EXPECT_FALSE(QFileInfo::exists(a + QStringLiteral("/sFolder")));
    EXPECT_EQ(control.STSerialNumber(0), int32_t(0x1234ABCD));
    EXPECT_EQ(control.STVolumeName(0), QStringLiteral("PHOTO"));
    EXPECT_EQ(control.SerialNumber(), int32_t(0x1234ABCD));
    EXPECT_EQ(control.VolumeName(), QStringLiteral("PHOTO"));
    EXPECT_EQ(control.DriveType(), 1);
}

// A network drive is reported as DriveType 3; without identity but with the longer path, the album
// is kept in the stock with no question.
TEST_F(AlbumOpenTest, BModeNetworkShareWithoutIdentityButLongPathIsKeptInTheStock)
{
    const QString share = base + QStringLiteral("/share");
    drives.fake.addDrive(share, DriveType::Network, 0, QString());
    const QString a = makeAlbum(share + QStringLiteral("/photos"), 1, QStringLiteral("net"));
    control.setB_Mode(1);
    open(a);
    ASSERT_TRUE(control.AlbOpened()) << control.ErrMsg().toStdString();
    EXPECT_TRUE(zv::test::prompt().shown().isEmpty());
    EXPECT_EQ(control.DriveType(), 3);
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Temporary"));
    EXPECT_FALSE(control.NonStockOpen());
    EXPECT_EQ(control.AlbTitle(), QStringLiteral("net"));
    EXPECT_FALSE(QFileInfo::exists(a + QStringLiteral("/sFolder")));
}

// The folder name "abc" is short on an unidentifiable disk: one message refuses the conversion and
// the album opens Writable in place with no stock row.
TEST_F(AlbumOpenTest, BModeConversionRefusedForAShortPathOnAnUnidentifiableDisk)
{
    const QString media = base + QStringLiteral("/stick");
    drives.fake.addDrive(media, DriveType::Removable, 0, QString());
    const QString a = makeAlbum(media + QStringLiteral("/abc"), 1, QStringLiteral("own"));
    control.setB_Mode(1);
    open(a);
    ASSERT_TRUE(control.AlbOpened());
    ASSERT_EQ(zv::test::prompt().shown().size(), 1);
    EXPECT_EQ(zv::test::prompt().shown()[0].title, QStringLiteral("A→B変換"));
    EXPECT_EQ(zv::test::prompt().shown()[0].text, OpenMessages::unidentifiableDiskText());
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Writable"));
    EXPECT_EQ(control.AlbInfoFolder(), a);
    EXPECT_EQ(control.StockN(), 0);
}

// The first open makes a stock row; writeInfo then puts the title "cd" into that stock folder, and
// the second open must find the same row by the CD's serial and label rather than add one.
TEST_F(AlbumOpenTest, BModeFindsTheRowAgainOnACdRom)
{
    const QString cd = base + QStringLiteral("/cdrom");
    drives.fake.addDrive(cd, DriveType::CdRom, int32_t(0x1234ABCD), QStringLiteral("PHOTO"));
    const QString a = makeAlbum(cd + QStringLiteral("/2004"), 2);
    control.setB_Mode(1);
    open(a);
    ASSERT_TRUE(control.AlbOpened());
    const QString stock = control.AlbInfoFolder();
    writeInfo(stock, QStringLiteral("cd"), false, 2);
    // Clearing the flag directly, without a close, keeps a close from saving over the information
    // just written.
    control.state().AlbOpened = false;

    open(a);
    ASSERT_TRUE(control.AlbOpened());
    EXPECT_EQ(control.StockN(), 1);
    EXPECT_EQ(control.AlbInfoFolder(), stock);
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Temporary"));
    EXPECT_EQ(control.AlbTitle(), QStringLiteral("cd"));
    EXPECT_TRUE(zv::test::prompt().shown().isEmpty());
}

// freeBytes is the drive's free space; movesBack says whether the stock information returns to the
// album folder.
struct RoomCase
{
    qint64 freeBytes;
    bool movesBack;
};

class RoomTest : public AlbumOpenTest, public ::testing::WithParamInterface<RoomCase>
{
};

// Below 1,000,000,000 free bytes the move back checks the room the stock information needs.
TEST_P(RoomTest, MoveBackChecksRoomOnlyBelowOneGigabyte)
{
    // The album has a stock row on a fixed disk with no information of its own; fixedTreeSize
    // makes the stock information measure 499,900,001 bytes.
    const QString a = makeAlbum(base + QStringLiteral("/big"), 1);
    const int row = addStockRow(a, QStringLiteral("stock"), 1, DriveType::Fixed, 0, QString());
    const QString stock = StockRows::stockFolderOfRow(control.state(), row);
    drives.fake.setFreeSpace(GetParam().freeBytes);
    services.fixedTreeSize = 499900001;
    open(a);
    ASSERT_TRUE(control.AlbOpened());
    EXPECT_EQ(control.AlbTitle(), QStringLiteral("stock"));
    // With 1,000,000,000 free bytes no room check runs: the album opens Writable, the row goes and
    // its stock folder is deleted. With 500,000,000 the check fails and the album stays Temporary
    // in its stock folder.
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

INSTANTIATE_TEST_SUITE_P(FreeBytes, RoomTest,
                         ::testing::Values(RoomCase{1000000000, true}, RoomCase{500000000, false}));

TEST_F(AlbumOpenTest, BModeConversionReconcilesTheRecordsWithTheFolder)
{
    const QString media = base + QStringLiteral("/card");
    drives.fake.addDrive(media, DriveType::Removable, 42, QStringLiteral("CARD"));
    const QString a = makeAlbum(media + QStringLiteral("/DCIM"), 1);
    AlbumInfo album;
    album.PicN = 2;
    album.IndexPicNo = -1;
    album.TotalSize = 1000;
    auto table = std::make_unique<PictureTable>();
    (*table)[0].FileName = QStringLiteral("gone.jpg");
    (*table)[0].Title = QStringLiteral("lost");
    (*table)[1].FileName = QStringLiteral("img_0000.JPG");
    (*table)[1].Title = QStringLiteral("kept");
    ASSERT_TRUE(SaveAlbumInfo(a, album, *table, true).ok());
    const QByteArray fresh = zv::test::tinyJpeg(32, 24);
    zv::test::writeFile(a + QStringLiteral("/new.jpg"), fresh);
    control.setB_Mode(1);

    open(a);
    ASSERT_TRUE(control.AlbOpened()) << control.ErrMsg().toStdString();
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Temporary"));
    ASSERT_EQ(control.PicN(), 2);
    EXPECT_EQ(control.Title(0), QStringLiteral("kept"));
    EXPECT_EQ(control.FileName(1), QStringLiteral("new.jpg"));
    EXPECT_EQ(control.FileType(1), QStringLiteral("jpg"));
    EXPECT_EQ(control.FileSize(1), fresh.size());
    EXPECT_EQ(control.PicWidth(1), 32);
    EXPECT_EQ(control.PicHeight(1), 24);
    EXPECT_NE(control.ModifiedDate(1), 0.0);
    EXPECT_EQ(control.TakeDate(1), control.ModifiedDate(1));
    EXPECT_EQ(control.OpPicInfo0(1), QVariant::fromValue<short>(1));
    // The dropped record is not subtracted: the synchronisation recomputes the total.
    EXPECT_EQ(control.TotalSize(), 1000 + fresh.size());
}

// 3000 rows fill the table; the conversion reuses the last row, 2999, for this album instead of
// adding one, so StockN stays 3000.
TEST_F(AlbumOpenTest, BModeConversionReusesTheLastRowOfAFullTable)
{
    ControlState& s = control.state();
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
    EXPECT_EQ(control.StockN(), 3000);
    EXPECT_EQ(control.StockNo(), 2999);
    EXPECT_EQ(control.STFolderName(2999), a);
    EXPECT_EQ(control.AlbTitle(), QStringLiteral("own"));
}

// A stock table that cannot be read (damaged, or lost beside its stock folders) starts the
// control with no rows, yet the stock folders on disk still hold other albums'
// information: a stock-mode open takes a number above all of them and deletes nothing.
TEST_F(AlbumOpenTest, BModeWithAnUnreadableStockTableLeavesEveryStockFolderAlone)
{
    // Each pass removes the stock root and builds it again: stock folder 0 holds another album's
    // information and folder 5 only an empty sFolder. The table is then either written as garbage
    // bytes (damaged) or left absent (lost).
    for (const bool lost : {false, true}) {
        SCOPED_TRACE(lost ? "table lost" : "table damaged");
        const QString root = control.state().StockRootFolder;
        ASSERT_FALSE(root.isEmpty());
        QDir(root).removeRecursively();
        const QString other = StockRows::stockFolderPath(root, 0);
        const QString spare = StockRows::stockFolderPath(root, 5);
        QDir().mkpath(other);
        QDir().mkpath(spare + QStringLiteral("/sFolder"));
        writeInfo(other, QStringLiteral("another album"), false, 1);
        if (!lost)
            ASSERT_TRUE(zv::test::writeFile(root + QStringLiteral("/StockInfo.afi"), QByteArray("\x01\x02damaged", 9)));
        const QByteArray before = zv::test::readFile(other + QStringLiteral("/sFolder/PicInfo3.afi"));
        ASSERT_FALSE(before.isEmpty());

        // The album is closed, the rows and this run's damaged and trusted marks cleared, and the
        // stock information read again, so the control starts from the unreadable table.
        control.AlbumClose();
        control.state().StockN = 0;
        control.state().DamagedStockRoots.clear();
        control.state().TrustedStockRoots.clear();
        control.ReOpenStockInfo();
        const QString a = makeAlbum(base + QStringLiteral("/plain%1").arg(int(lost)), 1, QStringLiteral("own"));
        control.setB_Mode(1);
        open(a);
        ASSERT_TRUE(control.AlbOpened()) << control.ErrMsg().toStdString();

        EXPECT_EQ(zv::test::readFile(other + QStringLiteral("/sFolder/PicInfo3.afi")), before);
        EXPECT_TRUE(QFileInfo::exists(spare + QStringLiteral("/sFolder")));
        ASSERT_GE(control.StockNo(), 0);
        // The new album takes folder number 6, above both 0 and 5 found on disk, and the
        // information in folder 0 is unchanged.
        EXPECT_EQ(control.STFolderNo(control.StockNo()), 6);
        EXPECT_EQ(control.AlbTitle(), QStringLiteral("own"));

        // The unreadable table is kept (or the loss marked) beside the new one, and a later
        // run that reads the new table still trusts none of the folders it does not name.
        const QString mark = root + QStringLiteral("/StockInfo.afi.") + QLatin1String(lost ? "lost-" : "damaged-") +
                             QDate::currentDate().toString(u"yyyyMMdd");
        // The mark is named StockInfo.afi. then lost- or damaged- then today's date as yyyyMMdd;
        // for a damaged table it holds the old bytes.
        ASSERT_TRUE(QFileInfo::exists(mark));
        if (!lost)
            EXPECT_EQ(zv::test::readFile(mark), QByteArray("\x01\x02damaged", 9));
        // A second reload reads the new table: it has at least one row, the root is still not
        // trusted this run, and the next free number is 7, again above every folder on disk.
        control.AlbumClose();
        control.state().DamagedStockRoots.clear();
        control.state().TrustedStockRoots.clear();
        control.ReOpenStockInfo();
        EXPECT_GE(control.StockN(), 1);
        EXPECT_FALSE(StockInfoFile::trustedThisRun(control.state(), root));
        EXPECT_EQ(StockRows::claimFreeFolderNo(control.state()), 7);
        EXPECT_EQ(zv::test::readFile(other + QStringLiteral("/sFolder/PicInfo3.afi")), before);
    }
}

// A folder whose path or drive label the stock table (CP932) cannot hold. Kept in the
// stock, its row would be written blank and the information lost after a restart: it
// opens without saving, after a notice, unless it opens in place.
struct UnstorableCase
{
    // what names the case in test names and in output; bMode is passed to setB_Mode; folderName
    // and label are UTF-8 texts for the album folder and the drive label.
    const char* what;
    int16_t bMode;
    const char* folderName;
    const char* label;
    bool roomy;     // the drive has room for the information in the album folder
    bool nonSaving; // the album opens without saving
};

// gtest calls this to print a case in failure output, so only its name appears.
void PrintTo(const UnstorableCase& c, std::ostream* os)
{
    *os << c.what;
}

class UnstorableTest : public AlbumOpenTest, public ::testing::WithParamInterface<UnstorableCase>
{
};

// In every case the album's own information file stays in the album folder and every row left in
// the stock table is one that StockInfoFile can store.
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
    for (int i = 0; i < control.StockN(); ++i)
        EXPECT_TRUE(StockInfoFile::rowStorable(control.state().StockTable[i])) << i;

    // The in-place case opens Writable on the album folder with no prompt and ends here.
    if (!c.nonSaving) {
        EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Writable"));
        EXPECT_EQ(control.AlbInfoFolder(), a);
        EXPECT_TRUE(zv::test::prompt().shown().isEmpty());
        return;
    }
    // Otherwise the album opens Temporary without saving, its information folder is not the album
    // folder, and a single OK notice names the folder.
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Temporary"));
    EXPECT_TRUE(control.NonStockOpen());
    EXPECT_NE(control.AlbInfoFolder(), a);
    ASSERT_EQ(zv::test::prompt().shown().size(), 1);
    EXPECT_EQ(zv::test::prompt().shown()[0].title, QStringLiteral("AlbumOpen"));
    EXPECT_EQ(zv::test::prompt().shown()[0].text, OpenMessages::unstorableFolderText(a));
    EXPECT_EQ(zv::test::prompt().shown()[0].buttons, zv::MsgButtons::OK);
}

// Four cases: B mode with a folder name or with a drive label the stock table cannot hold; A mode
// with only 1000 free bytes, where the information would move to the stock; and A mode with room,
// which opens in place and saves. The name generator uses what as each test's name.
INSTANTIATE_TEST_SUITE_P(Cases, UnstorableTest,
                         ::testing::Values(UnstorableCase{"BModeFolderName", 1, "Café", "CARD", true, true},
                                           UnstorableCase{"BModeVolumeLabel", 1, "DCIM", "한국", true, true},
                                           UnstorableCase{"AModeWithoutRoom", 0, "Café", "CARD", false, true},
                                           UnstorableCase{"AModeInPlace", 0, "Café", "CARD", true, false}),
                         [](const ::testing::TestParamInfo<UnstorableCase>& info) {
                             return std::string(info.param.what);
                         });

} // namespace
