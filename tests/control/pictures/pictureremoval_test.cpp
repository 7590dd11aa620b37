/*
 * Tests the two ways a set of pictures leaves an open album. RemovePicFile deletes the picture
 * files along with their entries. RemovePicInfo drops only the entries and the derived files. Each
 * test opens a five-picture album through the fixture, and some plant derived files with
 * makeDerived. Each then checks the compacted list, the index picture number, the counters and
 * what remains on disk.
 */
#include "control/base/derivednames.h"
#include "control/pictures/pictureremoval.h"
#include "tests/control/pictures/albumfixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

using namespace orvi;
using zv::test::namesOf;
using zv::test::openAlbum;

namespace {

const QStringList kFive{"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"};

// Plants the large and small thumbnails and the corrected copy of picture n. For b.jpg they land
// as sFolder/bjpgs.jpg, sFolder/bjpgsj.jpg and rFolder/bjpgr.jpg, the paths the later checks use.
void makeDerived(const ControlState& state, int n)
{
    const QString base = GetThumbnailBasePath(state.AlbInfoFolder, state.Pictures[size_t(n)]);
    zv::test::writeFile(base + ".jpg", "L");
    zv::test::writeFile(base + "j.jpg", "S");
    zv::test::writeFile(GetRotatedFilePath(state.AlbInfoFolder, state.Pictures[size_t(n)], 0), "R");
}

bool exists(const QString& path)
{
    return QFileInfo::exists(path);
}

TEST(RemovePicFile, CompactsKeepsOrderAndFollowsTheIndex)
{
    ControlState state = openAlbum(kFive, true);
    state.Album.IndexPicNo = 4;
    makeDerived(state, 1);
    const int32_t total = state.Album.TotalSize;
    // Removing d (3) and b (1) moves the index picture e.jpg down two places, from slot 4 to slot
    // 2, and the list of numbers need not be sorted. In every call here the second argument equals
    // that list's length.
    ASSERT_EQ(RemovePicFile(state, 2, {3, 1}), PicOpStatus::Done);
    EXPECT_EQ(namesOf(state), "a.jpg c.jpg e.jpg");
    EXPECT_EQ(state.Album.IndexPicNo, 2);
    EXPECT_EQ(state.Album.PicN, 3);
    // The test expects b.jpg and d.jpg to account for 200 and 400 of the album's total size.
    EXPECT_EQ(state.Album.TotalSize, total - 200 - 400);
    // The list keeps its length: the slots left behind by compaction are reset to a default
    // PictureInfo.
    EXPECT_EQ(state.Pictures[3], PictureInfo());
    EXPECT_EQ(state.Pictures[4], PictureInfo());
    EXPECT_TRUE(state.Edited);
    EXPECT_FALSE(exists(state.OpenAlbFolder + "/b.jpg"));
    EXPECT_FALSE(exists(state.OpenAlbFolder + "/d.jpg"));
    EXPECT_TRUE(exists(state.OpenAlbFolder + "/c.jpg"));
    // Its thumbnails and corrected copy stay.
    EXPECT_TRUE(exists(state.AlbInfoFolder + "/sFolder/bjpgs.jpg"));
    EXPECT_TRUE(exists(state.AlbInfoFolder + "/rFolder/bjpgr.jpg"));
}

TEST(RemovePicFile, RemovingTheIndexPictureMakesItZero)
{
    ControlState state = openAlbum(kFive, true);
    state.Album.IndexPicNo = 2;
    ASSERT_EQ(RemovePicFile(state, 1, {2}), PicOpStatus::Done);
    EXPECT_EQ(state.Album.IndexPicNo, 0);
    EXPECT_EQ(namesOf(state), "a.jpg b.jpg d.jpg e.jpg");
}

TEST(RemovePicFile, AFileThatCannotBeDeletedKeepsItsEntry)
{
    ControlState state = openAlbum(kFive, true);
    QFile::setPermissions(state.OpenAlbFolder + "/c.jpg", QFile::ReadOwner); // read-only: Kill refuses it
    // b.jpg is removed before c.jpg fails, so the call reports Failed yet keeps that earlier
    // removal.
    EXPECT_EQ(RemovePicFile(state, 2, {1, 2}), PicOpStatus::Failed);
    EXPECT_EQ(namesOf(state), "a.jpg c.jpg d.jpg e.jpg");
    EXPECT_TRUE(exists(state.OpenAlbFolder + "/c.jpg"));
    EXPECT_FALSE(state.ErrMsg.isEmpty());
}

TEST(RemovePicInfo, DeletesDerivedFilesButNotThePicture)
{
    ControlState state = openAlbum(kFive, true, kModeReadOnly); // allowed in "ReadOnly" too
    makeDerived(state, 0);
    makeDerived(state, 1);
    ASSERT_EQ(RemovePicInfo(state, 1, {0}), PicOpStatus::Done);
    EXPECT_EQ(namesOf(state), "b.jpg c.jpg d.jpg e.jpg");
    EXPECT_TRUE(exists(state.OpenAlbFolder + "/a.jpg"));
    EXPECT_FALSE(exists(state.AlbInfoFolder + "/sFolder/ajpgs.jpg"));
    EXPECT_FALSE(exists(state.AlbInfoFolder + "/sFolder/ajpgsj.jpg"));
    EXPECT_FALSE(exists(state.AlbInfoFolder + "/rFolder/ajpgr.jpg"));

    // Numbers refer to the list as it now stands, so slot 0 is b.jpg after the first call. With
    // the trailing true, b's corrected copy goes but both of its thumbnails stay.
    ASSERT_EQ(RemovePicInfo(state, 1, {0}, true), PicOpStatus::Done);
    EXPECT_EQ(namesOf(state), "c.jpg d.jpg e.jpg");
    EXPECT_TRUE(exists(state.AlbInfoFolder + "/sFolder/bjpgs.jpg"));
    EXPECT_TRUE(exists(state.AlbInfoFolder + "/sFolder/bjpgsj.jpg"));
    EXPECT_FALSE(exists(state.AlbInfoFolder + "/rFolder/bjpgr.jpg"));
}

TEST(RemovePicInfo, NothingWithoutAnOpenAlbumAndBadNumbersAreIgnored)
{
    ControlState state = openAlbum(kFive);
    state.AlbOpened = false;
    EXPECT_EQ(RemovePicInfo(state, 1, {0}), PicOpStatus::Refused);
    EXPECT_EQ(state.Album.PicN, 5);
    state.AlbOpened = true;
    // The duplicate 1 is removed once, and 9 and -1, which lie outside the list, are skipped.
    ASSERT_EQ(RemovePicInfo(state, 4, {1, 1, 9, -1}), PicOpStatus::Done);
    EXPECT_EQ(namesOf(state), "a.jpg c.jpg d.jpg e.jpg");
}

} // namespace
