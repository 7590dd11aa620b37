// What the open of an album learns of its folder: the room for the information, whether
// it holds an information file, its loadable pictures, and on removable disks whether its
// picture files still match the records.

#include "control/album/albumfolderprobe.h"
#include "tests/control/album/albumopenfixture.h"

#include <gtest/gtest.h>

using namespace orvi;
using namespace orvi::opentest;
using zv::DriveType;

namespace {

// ---- What the open learns of the folder ----

struct RoomRule
{
    const char* what;
    qint64 freeBytes;
    int pictures;    // picture files in the folder (a text file beside them never counts)
    double infoSize; // bytes of each of sFolder and rFolder when they are there, else -1
    bool writable;
    bool room;
};

class HasRoomTable : public AlbumOpenTest, public ::testing::WithParamInterface<RoomRule>
{
};

// Room for the information: above 9,100,000 free bytes always; else the free bytes and what
// the information already takes must reach 20,000 a picture and 100,000 besides.
TEST_P(HasRoomTable, CountsFreeBytesInformationAndPictures)
{
    const RoomRule& c = GetParam();
    const QString a = makeAlbum(base + QStringLiteral("/room"), c.pictures);
    zv::test::writeFile(a + QStringLiteral("/notes.txt"), "x");
    if (c.infoSize >= 0) {
        QDir(a).mkdir(QStringLiteral("sFolder"));
        QDir(a).mkdir(QStringLiteral("rFolder"));
        zv::setFileAttributes(a + QStringLiteral("/sFolder"), zv::Attr::Hidden);
        services.fixedTreeSize = c.infoSize;
    }
    if (!c.writable)
        services.unwritable.append(a);
    drives.fake.setFreeSpace(c.freeBytes);
    bool writable = !c.writable;
    EXPECT_EQ(AlbumFolderProbe::HasRoomForAlbumInfo(control.state(), services, a, writable), c.room) << c.what;
    EXPECT_EQ(writable, c.writable) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Rules, HasRoomTable,
                         ::testing::Values(RoomRule{"plenty", 9100001, 300, -1, true, true},
                                           RoomRule{"at the plenty mark, counted", 9100000, 2, -1, true, true},
                                           RoomRule{"just enough for two pictures", 140000, 2, -1, true, true},
                                           RoomRule{"one byte short", 139999, 2, -1, true, false},
                                           RoomRule{"the information's own size counts", 100000, 2, 20000, true, true},
                                           RoomRule{"not writable", 9100001, 1, -1, false, false}));

TEST_F(AlbumOpenTest, EmptyFolderHasNoRoomAndLeavesTheWritableFlag)
{
    bool writable = true;
    EXPECT_FALSE(AlbumFolderProbe::HasRoomForAlbumInfo(control.state(), services, QString(), writable));
    EXPECT_TRUE(writable);
}

TEST_F(AlbumOpenTest, AlbumFolderAndPictureCount)
{
    const QString a = makeAlbum(base + QStringLiteral("/count"), 3);
    zv::test::writeFile(a + QStringLiteral("/empty.jpg"), QByteArray());
    zv::test::writeFile(a + QStringLiteral("/fake.jpg"), "not a picture");
    zv::test::writeFile(a + QStringLiteral("/.dot.jpg"), zv::test::tinyJpeg(8, 6));
    EXPECT_EQ(AlbumFolderProbe::ListPictureFiles(control.state(), services, a), 3);
    EXPECT_FALSE(AlbumFolderProbe::IsAlbumFolder(a));

    // A hidden text information file is not seen; a visible one or a binary one in sFolder is.
    zv::test::writeFile(a + QStringLiteral("/TextPicInfo3.txt"), "x");
    zv::setFileAttributes(a + QStringLiteral("/TextPicInfo3.txt"), zv::Attr::Hidden);
    EXPECT_FALSE(AlbumFolderProbe::IsAlbumFolder(a));
    zv::test::writeFile(a + QStringLiteral("/TextPicInfo.txt"), "x");
    EXPECT_TRUE(AlbumFolderProbe::IsAlbumFolder(a));
    const QString b = makeAlbum(base + QStringLiteral("/binary"), 1);
    zv::test::writeFile(b + QStringLiteral("/sFolder/PicInfo2.afi"), "x");
    zv::setFileAttributes(b + QStringLiteral("/sFolder"), zv::Attr::Hidden);
    EXPECT_TRUE(AlbumFolderProbe::IsAlbumFolder(b));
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

} // namespace
