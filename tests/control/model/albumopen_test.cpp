// Opening an album: the folder checks, the rights test, the A-mode and B-mode decisions
// with drives of every kind (fake drive service), the questions (scripted prompts), the
// moves of information between album folder and stock, and the file check of removable
// disks. The synchronisation that ends an open is replaced by a recorder here; its own
// tests cover it.

#include "control/model/ORVI.h"
#include "control/model/albumfolderprobe.h"
#include "control/model/albuminfofiles.h"
#include "control/model/albumopener.h"
#include "control/model/controlopenservices.h"
#include "control/model/openmessages.h"
#include "control/model/stockinfomover.h"
#include "control/stock/stockidentity.h"
#include "control/stock/stockrows.h"
#include "platform/drives/fakedriveservice.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>

using namespace orvi;
using zv::DriveType;
using zv::MsgResult;

namespace {

// The real services, with the synchronisation recorded instead of run.
class RecordingServices : public ControlOpenServices
{
public:
    bool syncAlbumWithFolder(ControlState& state, const QString& mode) override
    {
        syncedModes.append(mode);
        syncedFolders.append(state.AlbInfoFolder);
        return syncResult;
    }
    double treeSize(const QString& folder) override
    {
        return fixedTreeSize >= 0 ? fixedTreeSize : ControlOpenServices::treeSize(folder);
    }
    QStringList syncedModes;
    QStringList syncedFolders;
    bool syncResult = true;
    double fixedTreeSize = -1; // every folder tree measures this much when set
};

class AlbumOpenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        base = zv::test::tempDir();
        QDir().mkpath(base + QStringLiteral("/data"));
        control.setOpenServices(&services);
        control.SetCurrentUserFolder(base + QStringLiteral("/data"));
        control.setStockNMax(3000);
        control.ReOpenStockInfo();
        QObject::connect(&control, &ORVI::ErrOccur, [this](const QString& msg) { events.append(msg); });
    }

    // A folder with pictures (tiny JPEGs) and, when wanted, album information of its own.
    QString makeAlbum(const QString& path, int pictures, const QString& title = QString(), bool readOnly = false)
    {
        QDir().mkpath(path);
        for (int i = 0; i < pictures; ++i)
            zv::test::writeFile(path + QStringLiteral("/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')),
                                zv::test::tinyJpeg(8, 6));
        if (!title.isNull())
            writeInfo(path, title, readOnly, pictures);
        return path;
    }

    void writeInfo(const QString& infoFolder, const QString& title, bool readOnly, int pictures)
    {
        AlbumInfo album;
        album.AlbTitle = title;
        album.ReadOnlyAlb = readOnly;
        album.IndexPicNo = -1;
        album.PicN = int16_t(pictures);
        auto table = std::make_unique<PictureTable>();
        for (int i = 0; i < pictures; ++i) {
            (*table)[i].FileName = QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
            (*table)[i].FileType = QStringLiteral("jpg");
        }
        ASSERT_TRUE(SaveAlbumInfo(infoFolder, album, *table, true).ok());
    }

    // A stock row for the album whose stock folder holds information of its own.
    int addStockRow(const QString& albumFolder, const QString& title, int pictures, DriveType type, int32_t serial,
                    const QString& label)
    {
        ControlState& s = control.state();
        StockEntry row;
        row.FolderName = albumFolder;
        row.DriveType = int16_t(type);
        row.SerialNumber = serial;
        row.VolumeName = label;
        row.DateCreated = -1;
        row.FolderNo = int16_t(StockRows::freeFolderNo(s));
        const int index = StockRows::appendRow(s, row);
        const QString stock = StockRows::stockFolderOfRow(s, index);
        QDir().mkpath(stock);
        writeInfo(stock, title, false, pictures);
        return index;
    }

    void open(const QString& folder, bool silent = false, bool temp = false, bool readOnly = false,
              bool nonStock = false)
    {
        control.AlbumOpen(folder, true, false, silent, temp, readOnly, nonStock);
    }

    bool hidden(const QString& path) const
    {
        const int a = zv::fileAttributes(path);
        return a >= 0 && (a & zv::Attr::Hidden);
    }

    zv::ScopedFakeDrives drives;
    RecordingServices services;
    ORVI control;
    QString base;
    QStringList events;
};

// ---- Folder checks ----

TEST_F(AlbumOpenTest, EmptyNameRaisesTheCurrentText)
{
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
    open(b);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0], OpenMessages::albumAlreadyOpen());
    EXPECT_TRUE(events[0].contains(QStringLiteral("\r\n")));
    EXPECT_EQ(control.state().OpenAlbFolder, a);
    EXPECT_EQ(control.ErrMsg(), OpenMessages::albumAlreadyOpen());
}

TEST_F(AlbumOpenTest, MissingFolderIsReportedNotReplacedByItsParent)
{
    makeAlbum(base + QStringLiteral("/photos"), 1);
    const QString missing = base + QStringLiteral("/photos/trip");
    open(missing);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0], QStringLiteral("フォルダーが見つかりません。\r\n") + missing);
    EXPECT_FALSE(control.AlbOpened());
}

TEST_F(AlbumOpenTest, HiddenFolderIsNotFound)
{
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
    EXPECT_EQ(AlbumOpener::albumFolderOf(a + QStringLiteral("/IMG_0001.jpg")), a);
    EXPECT_EQ(AlbumOpener::albumFolderOf(a + QStringLiteral("/")), a);
    EXPECT_EQ(AlbumOpener::albumFolderOf(a + QChar(u'\0') + QStringLiteral("garbage")), a);
    EXPECT_TRUE(AlbumOpener::albumFolderOf(a + QStringLiteral("/nothing.jpg")).isEmpty());

    open(a + QStringLiteral("/IMG_0001.jpg"));
    EXPECT_TRUE(control.AlbOpened());
    EXPECT_EQ(control.state().OpenAlbFolder, a);
}

// ---- A mode ----

TEST_F(AlbumOpenTest, AModeWritableFixedDiskOpensInPlace)
{
    const QString a = makeAlbum(base + QStringLiteral("/fresh"), 2);
    control.state().ErrMsg = QStringLiteral("old");
    open(a, false, false, false, false);
    ASSERT_TRUE(control.AlbOpened());
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Writable"));
    EXPECT_EQ(control.AlbInfoFolder(), a);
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
    EXPECT_EQ(control.DriveType(), 2);
    EXPECT_TRUE(control.ErrMsg().isEmpty());
    EXPECT_FALSE(control.Edited());
    EXPECT_EQ(control.state().WorkPicNo, -1);
    EXPECT_TRUE(control.timer1()->isActive());
    EXPECT_EQ(services.syncedModes, QStringList{QStringLiteral("Writable")});
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(AlbumOpenTest, InformationFolderNamedInCapitalsIsUsedAsItIs)
{
    const QString a = makeAlbum(base + QStringLiteral("/windows"), 1, QStringLiteral("T"));
    ASSERT_TRUE(QDir(a).rename(QStringLiteral("sFolder"), QStringLiteral("SFOLDER")));
    open(a);
    ASSERT_TRUE(control.AlbOpened()) << control.ErrMsg().toStdString();
    EXPECT_EQ(control.AlbTitle(), QStringLiteral("T"));
    EXPECT_EQ(control.state().InfoSFolder, a + QStringLiteral("/SFOLDER"));
    EXPECT_EQ(control.state().PicInfoFile, a + QStringLiteral("/SFOLDER/PicInfo3.afi"));
    EXPECT_FALSE(QFileInfo::exists(a + QStringLiteral("/sFolder")));
    EXPECT_TRUE(hidden(a + QStringLiteral("/SFOLDER")));
}

TEST_F(AlbumOpenTest, AModeReadOnlyMarkOpensReadOnlyWithoutFolders)
{
    const QString a = makeAlbum(base + QStringLiteral("/marked"), 1, QStringLiteral("T"), true);
    QDir(a).rmdir(QStringLiteral("rFolder"));
    open(a);
    ASSERT_TRUE(control.AlbOpened());
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("ReadOnly"));
    EXPECT_FALSE(control.TempReadOnly());
    EXPECT_EQ(control.AlbTitle(), QStringLiteral("T"));
    EXPECT_FALSE(QFileInfo::exists(a + QStringLiteral("/rFolder")));
    EXPECT_FALSE(control.timer1()->isActive());
    EXPECT_TRUE(services.syncedModes.isEmpty());
}

TEST_F(AlbumOpenTest, FailedSynchronisationIsAnErrorEnd)
{
    const QString a = makeAlbum(base + QStringLiteral("/bad"), 1);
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
    const int row = addStockRow(a, QStringLiteral("from stock"), 2, DriveType::Fixed, 0, QString());
    const QString stock = StockRows::stockFolderOfRow(control.state(), row);
    ASSERT_EQ(control.StockN(), 1);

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
    drives.fake.setFreeSpace(1000);

    open(a);
    ASSERT_TRUE(control.AlbOpened());
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Temporary"));
    EXPECT_FALSE(control.MatchSpace());
    EXPECT_EQ(control.AlbInfoFolder(), stock);
    EXPECT_EQ(control.StockNo(), row);
    EXPECT_EQ(control.AlbTitle(), QStringLiteral("kept"));
    EXPECT_TRUE(hidden(stock + QStringLiteral("/sFolder")));
    EXPECT_FALSE(hidden(stock));
}

TEST_F(AlbumOpenTest, EqualCopiesInFolderAndStockDropTheStockRow)
{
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
    open(a, true, false, true);
    EXPECT_FALSE(control.AlbOpened());
    open(a, true, true);
    EXPECT_FALSE(control.AlbOpened());
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(zv::test::prompt().shown().isEmpty());
    open(a, true);
    EXPECT_TRUE(control.AlbOpened());
}

TEST_F(AlbumOpenTest, UndecidableModeShowsItsMessageWithoutEvent)
{
    const QString a = makeAlbum(base + QStringLiteral("/mode"), 1);
    control.setB_Mode(2);
    open(a);
    EXPECT_FALSE(control.AlbOpened());
    EXPECT_TRUE(events.isEmpty());
    ASSERT_EQ(zv::test::prompt().shown().size(), 1);
    EXPECT_EQ(zv::test::prompt().shown()[0].text, QStringLiteral("開くモードが決められません。"));
    EXPECT_EQ(zv::test::prompt().shown()[0].title, QStringLiteral("AlbumOpen"));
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

// ---- B mode ----

TEST_F(AlbumOpenTest, BModeUnidentifiableDiskAsksFirst)
{
    const QString media = base + QStringLiteral("/media");
    drives.fake.addDrive(media, DriveType::Removable, 0, QString());
    const QString a = makeAlbum(media + QStringLiteral("/a"), 1);
    control.setB_Mode(1);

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
    EXPECT_TRUE(QFileInfo::exists(control.state().StockRootFolder + QStringLiteral("/StockInfo.afi")));
}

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
    control.state().AlbOpened = false;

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
    qint64 freeBytes;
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

TEST_F(AlbumOpenTest, ReadOnlyRequestWithoutInformationInTheFolder)
{
    // A mode with room: the album opens "Writable" after the notice.
    const QString a = makeAlbum(base + QStringLiteral("/plain"), 1);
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
    drives.fake.addDrive(media, DriveType::Removable, 42, QStringLiteral("CARD"));
    const QString a = makeAlbum(media + QStringLiteral("/DCIM"), 1);
    const int row = addStockRow(a, QStringLiteral("titled"), 1, DriveType::Removable, 42, QStringLiteral("CARD"));
    control.state().StockTable[row].DateCreated = StockIdentity::GetFolderDriveInfo(a).dateCreated;
    control.setB_Mode(1);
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
    EXPECT_FALSE(mover.DeleteStockEntry(-1));
    EXPECT_FALSE(mover.DeleteStockEntry(0));

    open(a);
    ASSERT_TRUE(control.AlbOpened());
    mover.DeleteAlbumSideInfo(a);
    EXPECT_TRUE(QFileInfo::exists(a + QStringLiteral("/sFolder/PicInfo3.afi")));

    const QString other = makeAlbum(base + QStringLiteral("/other"), 1, QStringLiteral("x"));
    mover.DeleteAlbumSideInfo(other);
    EXPECT_FALSE(QFileInfo::exists(other + QStringLiteral("/sFolder")));
    EXPECT_FALSE(QFileInfo::exists(other + QStringLiteral("/TextPicInfo3.txt")));
    EXPECT_TRUE(QFileInfo::exists(other + QStringLiteral("/IMG_0000.jpg")));
}

// ---- The file check of removable disks ----

TEST_F(AlbumOpenTest, FileCheckIsSilentOnAFixedDisk)
{
    const QString a = makeAlbum(base + QStringLiteral("/fixed"), 1);
    AlbumInfo album;
    album.PicN = 5;
    auto table = std::make_unique<PictureTable>();
    EXPECT_FALSE(AlbumFolderProbe::CheckAlbumInfoFileMatch(control.state(), a, album, *table));
    EXPECT_TRUE(zv::test::prompt().shown().isEmpty());
}

TEST_F(AlbumOpenTest, FileCheckListsAtMostEightMissingFiles)
{
    const QString media = base + QStringLiteral("/usb");
    drives.fake.addDrive(media, DriveType::Removable, 7, QStringLiteral("U"));
    const QString a = makeAlbum(media + QStringLiteral("/album"), 9);
    AlbumInfo album;
    album.PicN = 9;
    auto table = std::make_unique<PictureTable>();
    for (int i = 0; i < 9; ++i)
        (*table)[i].FileName = QStringLiteral("gone%1.jpg").arg(i);

    EXPECT_TRUE(AlbumFolderProbe::CheckAlbumInfoFileMatch(control.state(), a, album, *table));
    ASSERT_EQ(zv::test::prompt().shown().size(), 1);
    QString expected = QStringLiteral("以下のファイルがありません。\r\n\r\n番号 : 存在しないファイル\r\n"
                                      "   --------------------------------\r\n");
    for (int i = 0; i < 8; ++i)
        expected += QStringLiteral("%1 : gone%2.jpg\r\n").arg(i + 1).arg(i);
    expected += QStringLiteral("    ･･･\r\n");
    EXPECT_EQ(zv::test::prompt().shown()[0].text, expected);
    EXPECT_EQ(zv::test::prompt().shown()[0].title, QStringLiteral("アルバム情報とファイル名の一致確認"));

    // A record whose name differs only in case still has its file.
    album.PicN = 9;
    for (int i = 0; i < 9; ++i)
        (*table)[i].FileName = QStringLiteral("img_%1.JPG").arg(i, 4, 10, QLatin1Char('0'));
    EXPECT_FALSE(AlbumFolderProbe::CheckAlbumInfoFileMatch(control.state(), a, album, *table));

    album.PicN = 4;
    EXPECT_TRUE(AlbumFolderProbe::CheckAlbumInfoFileMatch(control.state(), a, album, *table));
    EXPECT_EQ(zv::test::prompt().shown().last().text,
              QStringLiteral("写真枚数が一致していません。\r\n\r\nアルバム情報の写真枚数 : 4\r\n"
                             "フォルダ内写真ファイル数  : 9"));
}

struct MismatchCase
{
    MsgResult answer;
    bool opened;
    bool nonStock;
};

class MismatchTest : public AlbumOpenTest, public ::testing::WithParamInterface<MismatchCase>
{
};

TEST_P(MismatchTest, AnswerDecidesHowTheStockAlbumOpens)
{
    const QString media = base + QStringLiteral("/card");
    drives.fake.addDrive(media, DriveType::Removable, int32_t(0x1234ABCD), QStringLiteral("PHOTO"));
    const QString a = makeAlbum(media + QStringLiteral("/DCIM"), 3);
    const int row =
        addStockRow(a, QStringLiteral("stock"), 2, DriveType::Removable, int32_t(0x1234ABCD), QStringLiteral("PHOTO"));
    control.state().StockTable[row].DateCreated = StockIdentity::GetFolderDriveInfo(a).dateCreated;
    control.setB_Mode(1);

    zv::test::prompt().queueAnswer(MsgResult::OK); // the detail box
    zv::test::prompt().queueAnswer(GetParam().answer);
    open(a);
    const auto& shown = zv::test::prompt().shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].title, QStringLiteral("アルバム情報とファイル名の一致確認"));
    EXPECT_EQ(shown[1].title, QStringLiteral("アルバム情報不一致確認"));
    EXPECT_EQ(shown[1].text, OpenMessages::mismatchQuestion(false));
    EXPECT_EQ(shown[1].buttons, zv::MsgButtons::YesNoCancel);
    EXPECT_EQ(shown[1].defaultButton, 3);
    EXPECT_EQ(control.AlbOpened(), GetParam().opened);
    if (GetParam().opened) {
        EXPECT_EQ(control.NonStockOpen(), GetParam().nonStock);
        EXPECT_EQ(control.state().InfoMismatchOpen, GetParam().nonStock);
        // A non-saving open works on a copy in a row of its own.
        if (GetParam().nonStock) {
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

TEST_F(AlbumOpenTest, NewMakeChangesNothing)
{
    const QString a = makeAlbum(base + QStringLiteral("/nm"), 1);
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
    const int sAttr = zv::fileAttributes(a + QStringLiteral("/sFolder"));
    const int rAttr = zv::fileAttributes(a + QStringLiteral("/rFolder"));
    EXPECT_TRUE(sAttr >= 0 && (sAttr & zv::Attr::Hidden));
    EXPECT_TRUE(rAttr >= 0 && (rAttr & zv::Attr::Hidden));
    // Two records with five-character names, their thumbnail boxes and pixel sizes.
    EXPECT_EQ(QFileInfo(a + QStringLiteral("/sFolder/PicInfo3.afi")).size(), 28895);
    QList<int> widths{control.PicWidth(0), control.PicWidth(1)};
    std::sort(widths.begin(), widths.end());
    EXPECT_EQ(widths, QList<int>({640, 3000}));
    EXPECT_GT(control.ThumbW(0), 0);
    EXPECT_GT(control.ThumbW(1), 0);
    EXPECT_EQ(control.TotalSize(),
              int32_t(QFileInfo(a + QStringLiteral("/a.jpg")).size() + QFileInfo(a + QStringLiteral("/b.jpg")).size()));

    EXPECT_TRUE(control.AlbumClose());
    EXPECT_FALSE(control.AlbOpened());
    EXPECT_FALSE(control.timer1()->isActive());
}

} // namespace
