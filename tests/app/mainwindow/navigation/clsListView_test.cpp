#include "app/mainwindow/navigation/clsListView.h"
#include "app/mainwindow/navigation/listinfofile.h"

#include "control/base/binaryinfofile.h"
#include "platform/drives/fakedriveservice.h"
#include "platform/text/cp932.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

using namespace zv;

namespace {

class ListViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data = test::tempDir() + QStringLiteral("/data");
        albums = test::tempDir() + QStringLiteral("/albums");
        for (int i = 0; i < 3; ++i)
            QDir().mkpath(data + QStringLiteral("/ListFolder3/ListThumbFolder-%1").arg(i));
        QDir().mkpath(albums);
        list = std::make_unique<clsListView>(data);
        list->ListOpen();
        ASSERT_TRUE(list->ListOpened());
    }

    QString album(int n) const { return albums + QStringLiteral("/album%1").arg(n, 2, 10, QLatin1Char('0')); }

    // An album with a small thumbnail whose bytes name the album.
    QString thumbBase(int n) const
    {
        const QString base = album(n) + QStringLiteral("/sFolder/IMG_0001JPGs");
        test::writeFile(base + QStringLiteral("j.jpg"), QByteArray("thumb of ") + QByteArray::number(n));
        return base;
    }

    void add(int item, int n, double date = 45000, bool noOrderChange = false)
    {
        list->AddList(item, album(n), QStringLiteral("title %1").arg(n), date, n, thumbBase(n), 0, 0, 80, 60, false,
                      noOrderChange);
    }

    QStringList folders(int item) const
    {
        QStringList out;
        for (int i = 0; i < list->ListN(item); ++i)
            out.append(QFileInfo(list->AlbFolder(item, i)).fileName());
        return out;
    }

    QString data;
    QString albums;
    std::unique_ptr<clsListView> list;
};

} // namespace

TEST_F(ListViewTest, NewAlbumsStandFirstAndTheThirtyThirdDropsTheLastSlot)
{
    for (int n = 0; n < 32; ++n)
        add(1, n);
    ASSERT_EQ(list->ListN(1), 32);
    EXPECT_EQ(folders(1).first(), QStringLiteral("album31"));
    EXPECT_EQ(folders(1).last(), QStringLiteral("album00"));
    const int droppedNo = list->ThumbFileNo(1, 31);
    EXPECT_EQ(droppedNo, 0);

    add(1, 32);
    EXPECT_EQ(list->ListN(1), 32);
    EXPECT_EQ(folders(1).first(), QStringLiteral("album32"));
    EXPECT_FALSE(folders(1).contains(QStringLiteral("album00")));
    // The dropped entry's copy number was the lowest free one and is given out again,
    // its copy overwritten with the new album's thumbnail.
    EXPECT_EQ(list->ThumbFileNo(1, 0), droppedNo);
    EXPECT_EQ(test::readFile(list->listThumbPath(1, 0) + QStringLiteral(".jpg")), QByteArray("thumb of 32"));
}

TEST_F(ListViewTest, RecentListMovesAnAlbumToTheTopUnlessAskedNotTo)
{
    add(1, 1);
    add(1, 2);
    add(1, 3);
    ASSERT_EQ(folders(1), (QStringList{"album03", "album02", "album01"}));
    add(1, 1); // nothing changed, still moves
    EXPECT_EQ(folders(1), (QStringList{"album01", "album03", "album02"}));
    add(1, 2, 45000, /*noOrderChange=*/true);
    EXPECT_EQ(folders(1), (QStringList{"album01", "album03", "album02"}));
}

TEST_F(ListViewTest, NewestListKeepsDateOrderAndPutsSameSecondFirst)
{
    add(2, 1, 45000.0);
    add(2, 2, 45002.0);
    add(2, 3, 45001.0);
    EXPECT_EQ(folders(2), (QStringList{"album02", "album03", "album01"}));
    // Half a second later rounds to the same second as album03: it goes before it.
    add(2, 4, 45001.0 + 0.4 / 86400);
    EXPECT_EQ(folders(2), (QStringList{"album02", "album04", "album03", "album01"}));
    // A changed date re-sorts the list.
    add(2, 1, 45003.0);
    EXPECT_EQ(folders(2).first(), QStringLiteral("album01"));
}

TEST_F(ListViewTest, FullNewestListIgnoresAnOlderAlbumButCountsAsChanged)
{
    for (int n = 0; n < 32; ++n)
        add(2, n, 46000 + n);
    list->UpdateSaveListInfo();
    ASSERT_FALSE(list->changed());
    const QStringList before = folders(2);
    add(2, 40, 40000);
    EXPECT_EQ(folders(2), before);
    EXPECT_TRUE(list->changed());
}

TEST_F(ListViewTest, FavouritesUpdateInPlaceAndKeepTheirSpelling)
{
    add(0, 1);
    add(0, 2);
    list->AddList(0, album(1), QStringLiteral("new title"), 45000, 9, thumbBase(1), 0, 0, 80, 60);
    EXPECT_EQ(folders(0), (QStringList{"album02", "album01"}));
    EXPECT_EQ(list->AlbTitle(0, 1), QStringLiteral("new title"));
    EXPECT_EQ(list->PicN(0, 1), 9);
}

TEST_F(ListViewTest, LetterCaseOfAFolderCountsOnlyWhereTheFileSystemIgnoresIt)
{
    ScopedFakeDrives drives;
    add(1, 1);
    add(2, 1);
    const QString otherCase = album(1).toUpper().replace(albums.toUpper(), albums);
    // A Linux disk: "ALBUM01" is another album.
    list->AddList(1, otherCase, QString(), 45000, 1, QString(), 0, 0, 0, 0);
    EXPECT_EQ(list->ListN(1), 2);
    list->RemoveList(1, 0);

    // A memory card: the same album; the recent list takes the given spelling, the
    // others keep theirs.
    DriveInfo card;
    card.root = albums;
    card.fileSystem = QStringLiteral("vfat");
    card.type = DriveType::Removable;
    drives.fake.addDrive(card);
    list->AddList(1, otherCase, QStringLiteral("x"), 45000, 1, QString(), 0, 0, 0, 0);
    list->AddList(2, otherCase, QStringLiteral("x"), 45000, 1, QString(), 0, 0, 0, 0);
    EXPECT_EQ(list->ListN(1), 1);
    EXPECT_EQ(list->AlbFolder(1, 0), otherCase);
    EXPECT_EQ(list->AlbFolder(2, 0), album(1));
}

TEST_F(ListViewTest, LetsStoreOnlyRealChanges)
{
    add(0, 1);
    list->UpdateSaveListInfo();
    list->setAlbTitle(0, 0, QStringLiteral("title 1"));
    EXPECT_FALSE(list->changed());
    // A correction of letter case is the user's edit: stored, by the let and by the album's
    // entry made again.
    list->setAlbTitle(0, 0, QStringLiteral("Title 1"));
    EXPECT_TRUE(list->changed());
    EXPECT_EQ(list->AlbTitle(0, 0), QStringLiteral("Title 1"));
    list->UpdateSaveListInfo();
    list->AddList(0, album(1), QStringLiteral("TITLE 1"), list->AlbDate(0, 0), list->PicN(0, 0),
                  list->ThumbnailFileName(0, 0), list->ThumbL(0, 0), list->ThumbT(0, 0), list->ThumbW(0, 0),
                  list->ThumbH(0, 0));
    EXPECT_EQ(list->AlbTitle(0, 0), QStringLiteral("TITLE 1"));
    list->UpdateSaveListInfo();
    list->setPicN(0, 0, 1);
    EXPECT_FALSE(list->changed());
    list->setPicN(0, 0, 5);
    EXPECT_TRUE(list->changed());
    // Out of range: gets give empty values, lets do nothing.
    list->setAlbTitle(0, 1, QStringLiteral("x"));
    list->setAlbTitle(7, 0, QStringLiteral("x"));
    EXPECT_EQ(list->AlbTitle(0, 1), QString());
    EXPECT_EQ(list->AlbFolder(-1, 0), QString());
    EXPECT_EQ(list->ListN(5), 0);
}

TEST_F(ListViewTest, ThumbnailCopiesFollowTheAlbumsThumbnail)
{
    add(1, 1);
    const QString copy = list->listThumbPath(1, 0);
    EXPECT_TRUE(QFileInfo::exists(copy + ".jpg"));

    // Only an older .bmp thumbnail: the copy becomes a .bmp and the .jpg goes.
    const QString oldBase = album(1) + QStringLiteral("/sFolder/IMG_0001s");
    test::writeFile(oldBase + ".bmp", "BM old");
    list->AddList(1, album(1), QStringLiteral("title 1"), 45000, 1, oldBase, 0, 0, 80, 60);
    EXPECT_FALSE(QFileInfo::exists(copy + ".jpg"));
    EXPECT_EQ(test::readFile(copy + ".bmp"), QByteArray("BM old"));

    // No thumbnail at all: a stale copy of the number is deleted.
    list->AddList(1, album(1), QStringLiteral("title 1"), 45000, 1, QString(), 0, 0, 0, 0);
    EXPECT_FALSE(QFileInfo::exists(copy + ".jpg"));
    EXPECT_FALSE(QFileInfo::exists(copy + ".bmp"));
}

TEST_F(ListViewTest, ReorderSwapRemoveAndClear)
{
    list->AddList(0, album(3), QString(), 45000, 1, QString(), 0, 0, 0, 0);
    list->AddList(0, album(1), QStringLiteral("b"), 45002, 1, QString(), 0, 0, 0, 0);
    list->AddList(0, album(2), QStringLiteral("z"), 45001, 1, QString(), 0, 0, 0, 0);
    // An untitled album sorts by its folder among the titles ("/..." before letters).
    list->ReOrder(0, QStringLiteral("albtitle"));
    EXPECT_EQ(folders(0), (QStringList{"album03", "album01", "album02"}));
    list->ReOrder(0, QStringLiteral("AlbDate"));
    EXPECT_EQ(folders(0), (QStringList{"album01", "album02", "album03"}));
    list->ReOrder(0, QStringLiteral("AlbFolder"), true);
    EXPECT_EQ(folders(0), (QStringList{"album03", "album02", "album01"}));

    list->UpdateSaveListInfo();
    list->SwapList(0, 1, 1);
    EXPECT_FALSE(list->changed());
    list->ReOrder(0, QStringLiteral("Colour"));
    EXPECT_TRUE(list->changed());

    list->SwapList(0, 0, 2);
    EXPECT_EQ(folders(0), (QStringList{"album02", "album01", "album03"}));
    list->SwapList(0, 2, 0);
    EXPECT_EQ(folders(0), (QStringList{"album03", "album02", "album01"}));
    // Positions outside the list change nothing and do not crash.
    list->SwapList(0, -1, 40);
    list->RemoveList(0, 3);
    list->RemoveList(0, -2);
    EXPECT_EQ(list->ListN(0), 3);
    list->RemoveList(0, 1);
    EXPECT_EQ(folders(0), (QStringList{"album03", "album01"}));

    add(1, 4);
    list->DeleteAllList(1);
    EXPECT_EQ(list->ListN(1), 0);
    EXPECT_TRUE(QDir(list->thumbFolder(1)).isEmpty());
}

TEST_F(ListViewTest, ListsSurviveCloseAndReopen)
{
    add(0, 1);
    add(1, 2);
    add(2, 3);
    list->ListClose();
    EXPECT_FALSE(list->ListOpened());
    EXPECT_GT(QFileInfo(list->listFile()).size(), 2729);

    clsListView again(data);
    again.ListOpen();
    ASSERT_TRUE(again.ListOpened());
    EXPECT_EQ(again.AlbFolder(0, 0), album(1));
    EXPECT_EQ(again.AlbFolder(1, 0), album(2));
    EXPECT_EQ(again.AlbTitle(2, 0), QStringLiteral("title 3"));
}

TEST_F(ListViewTest, AWrongSignatureLeavesTheListsClosedAndTheFileAlone)
{
    test::writeFile(list->listFile(), QByteArray(2729, 'Q'));
    clsListView other(data);
    QStringList errors;
    QObject::connect(&other, &clsListView::ErrOccur, [&](const QString& msg) { errors.append(msg); });
    other.ListOpen();
    EXPECT_FALSE(other.ListOpened());
    EXPECT_EQ(errors, QStringList{QStringLiteral("ListOpen Error")});
    other.AddList(1, album(1), QString(), 45000, 1, QString(), 0, 0, 0, 0);
    other.UpdateSaveListInfo(true);
    EXPECT_EQ(test::readFile(list->listFile()), QByteArray(2729, 'Q'));
}

TEST_F(ListViewTest, AnAlbumTheListFileCannotHoldIsLeftOut)
{
    add(1, 1);
    list->AddList(1, albums + QStringLiteral("/Café \U0001F600"), QString(), 45000, 1, QString(), 0, 0, 0, 0);
    EXPECT_EQ(list->ListN(1), 1);
    list->ListClose();
    EXPECT_FALSE(list->ListOpened());
}

TEST_F(ListViewTest, ADamagedByteInAFreeSlotDoesNotStopTheListsBeingSaved)
{
    // List 2 holds one album; its slot 20 holds a byte that is no CP932 character.
    AlbumLists lists;
    lists.count = {0, 0, 21};
    for (int i = 0; i < 21; ++i)
        lists.entries[2][i].AlbFolder = album(i);
    lists.entries[2][20].AlbTitle = QStringLiteral("#Z");
    QByteArray file;
    ASSERT_EQ(ListInfoFile::encode(lists, file), ListInfoFile::Status::Ok);
    ASSERT_EQ(file.count(QByteArray("\x02\x00#Z", 4)), 1);
    file.replace(QByteArray("\x02\x00#Z", 4), QByteArray("\x02\x00\x81\x20", 4));
    qToLittleEndian<int16_t>(1, file.data() + 39);
    const QString path = list->listFile();
    list.reset();
    ASSERT_TRUE(test::writeFile(path, file));

    list = std::make_unique<clsListView>(data);
    list->ListOpen();
    ASSERT_TRUE(list->ListOpened());
    ASSERT_EQ(list->ListN(2), 1);
    list->setAlbTitle(2, 0, QStringLiteral("新しい題"));
    list->ListClose();
    EXPECT_FALSE(list->ListOpened());

    AlbumLists back;
    ASSERT_EQ(ListInfoFile::load(list->listFile(), back), ListInfoFile::Status::Ok);
    EXPECT_EQ(back.count[2], 1);
    EXPECT_EQ(back.entries[2][0].AlbTitle, QStringLiteral("新しい題"));
    EXPECT_EQ(back.entries[2][20], ListEntry());
}

// Two albums whose damaged titles read alike (each damaged byte becomes U+FFFD) but differ in
// their bytes: each entry is saved with its own album's bytes.
TEST_F(ListViewTest, AnAlbumTitleReadWithADamagedByteIsListedAndSavedWithItsBytes)
{
    // The titles as the control reads them from the albums' own files, added as the main
    // window adds the open album, with the bytes the album's record was read with.
    const QByteArray first("\x82\xA0\x80\xFD\x81\x20");
    const QByteArray second("\x82\xA0\xFD\x80\x81\x20");
    const auto readAlbum = [](const QByteArray& title) {
        orvi::AlbumInfo info;
        info.AlbTitle = QStringLiteral("#T#T#T");
        auto pictures = std::make_unique<orvi::PictureTable>();
        QByteArray afi = *orvi::encodePicInfo3(info, *pictures);
        afi.replace("#T#T#T", title);
        EXPECT_TRUE(orvi::decodePicInfo3(afi, info, *pictures));
        return info;
    };
    const orvi::AlbumInfo one = readAlbum(first);
    const orvi::AlbumInfo two = readAlbum(second);
    ASSERT_TRUE(one.AlbTitle.contains(QChar(QChar::ReplacementCharacter)));
    ASSERT_EQ(one.AlbTitle, two.AlbTitle);

    list->AddList(1, album(1), one.AlbTitle, 45000, 3, thumbBase(1), 0, 0, 80, 60, false, false, one.readTexts);
    list->AddList(1, album(2), two.AlbTitle, 45000, 3, thumbBase(2), 0, 0, 80, 60, false, false, two.readTexts);
    ASSERT_EQ(list->ListN(1), 2);
    EXPECT_EQ(list->AlbTitle(1, 0), two.AlbTitle);
    // A title given with a character CP932 cannot hold, or without the bytes it was read
    // with, is still left out.
    list->AddList(1, album(3), QStringLiteral("打") + QChar(QChar::ReplacementCharacter), 45000, 3, thumbBase(3), 0, 0,
                  80, 60, false, false, one.readTexts);
    list->AddList(1, album(4), one.AlbTitle, 45000, 3, thumbBase(4), 0, 0, 80, 60);
    EXPECT_EQ(list->ListN(1), 2);
    list->ListClose();
    EXPECT_FALSE(list->ListOpened());

    // Slot 0 of list 1 is the second album (the recent list puts it first), slot 1 the first.
    const QByteArray saved = test::readFile(list->listFile());
    EXPECT_EQ(saved.count(QByteArray("\x06\x00", 2) + first), 1);
    EXPECT_EQ(saved.count(QByteArray("\x06\x00", 2) + second), 1);
    EXPECT_LT(saved.indexOf(zv::toCp932(album(2)).value()), saved.indexOf(second));
    EXPECT_LT(saved.indexOf(second), saved.indexOf(zv::toCp932(album(1)).value()));
    EXPECT_LT(saved.indexOf(zv::toCp932(album(1)).value()), saved.indexOf(first));
    AlbumLists back;
    ASSERT_EQ(ListInfoFile::load(list->listFile(), back), ListInfoFile::Status::Ok);
    EXPECT_EQ(back.entries[1][0].AlbTitle, two.AlbTitle);
    EXPECT_EQ(back.entries[1][1].AlbTitle, one.AlbTitle);
}
