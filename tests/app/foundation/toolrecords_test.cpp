/*
 * Tests that ToolRecordProcedures copy album and picture records out of an ORVI control and write
 * edited records back into it, along with the free helpers that resize and append picture tables.
 * Before each test the fixture writes ten small JPEGs into a temporary album and gives the control
 * its user data folder and stock settings. Each test that needs an open album calls open() first;
 * the first test deliberately skips it. The write-back tests check which edited fields reach the
 * control and that a save returns true only when something was written.
 */
#include "app/foundation/toolrecords.h"

#include "control/IORVI.h"
#include "control/album/ORVI.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using namespace zv;

namespace {

class ToolRecordsOnAnAlbum : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString base = test::tempDir();
        QDir().mkpath(base + QStringLiteral("/data"));
        album = base + QStringLiteral("/album");
        // Sizes 8..17 by 6 and a colour scaled by the index make every one of the ten files
        // different.
        for (int i = 0; i < 10; ++i)
            test::writeFile(album + QStringLiteral("/IMG_%1.jpg").arg(i),
                            test::tinyJpeg(8 + i, 6, 0x112233u * unsigned(i + 1)));
        // The user folder and stock info are set up here, before any test opens the album.
        control.SetCurrentUserFolder(base + QStringLiteral("/data"));
        control.setStockNMax(100);
        control.ReOpenStockInfo();
    }
    // Tests reach the control through its IORVI interface, the same type ToolRecordProcedures is
    // built from.
    orvi::IORVI& orvi() { return control; }
    void open()
    {
        orvi().AlbumOpen(album, true);
        // A fatal assertion inside a helper only returns from the helper, so a failed open still
        // lets the calling test go on.
        ASSERT_TRUE(orvi().AlbOpened());
    }

    QString album;
    orvi::ORVI control;
    ToolRecords records;
};

} // namespace

// With no album open, both getters return default-constructed records, loading leaves the target
// untouched, and both GetAllRecords and SaveTableRecords report false.
TEST_F(ToolRecordsOnAnAlbum, WithoutAnAlbumTheGettersAreEmptyAndNothingIsWritten)
{
    ToolRecordProcedures procs(orvi());
    EXPECT_EQ(procs.GetPictureRecord(0), orvi::PictureInfo());
    EXPECT_EQ(procs.GetAlbumRecord(), orvi::AlbumInfo());
    records.CurPicInfo.Title = QStringLiteral("old");
    procs.LoadCurrentPictureRecord(records, 0);
    EXPECT_EQ(records.CurPicInfo.Title, QStringLiteral("old"));
    orvi::AlbumInfo a;
    EXPECT_FALSE(procs.GetAllRecords(a, records.AlbumPics));
    EXPECT_FALSE(procs.SaveTableRecords(records));
}

// After the album opens, GetAllRecords fills the album record, including PicN of 10, and each
// picture entry mirrors the control's own getters for that index.
TEST_F(ToolRecordsOnAnAlbum, CopiesEveryFieldOfTheControl)
{
    open();
    orvi().setTitle(3, QStringLiteral("三"));
    orvi().setAlbTitle(QStringLiteral("旅"));
    ToolRecordProcedures procs(orvi());
    ASSERT_TRUE(procs.GetAllRecords(records.AlbumRecord, records.AlbumPics));
    EXPECT_EQ(records.AlbumRecord.PicN, 10);
    EXPECT_EQ(records.AlbumRecord.AlbTitle, QStringLiteral("旅"));
    EXPECT_EQ(records.AlbumPics[3].Title, QStringLiteral("三"));
    EXPECT_EQ(records.AlbumPics[3].FileName, orvi().FileName(3));
    EXPECT_EQ(records.AlbumPics[3].PicWidth, orvi().PicWidth(3));
    EXPECT_EQ(records.AlbumPics[3].OpPicInfo0, orvi().OpPicInfo0(3));
    procs.LoadCurrentPictureRecord(records, 3);
    EXPECT_EQ(records.CurPicInfo, records.AlbumPics[3]);
}

// A file name differing in letter case alone is the same file; a title corrected in letter
// case is the user's edit.
TEST_F(ToolRecordsOnAnAlbum, TableWriteBackKeepsACaseCorrectionOfATextAndRenamesThroughTheControl)
{
    open();
    orvi().setTitle(0, QStringLiteral("Title"));
    ToolRecordProcedures procs(orvi());
    procs.LoadTableRecords(records);
    EXPECT_FALSE(procs.SaveTableRecords(records)); // unchanged: nothing written

    // Upper-casing a file name counts as no change, so the save still returns false.
    records.TablePics[1].FileName = orvi().FileName(1).toUpper();
    EXPECT_FALSE(procs.SaveTableRecords(records));
    // A title that differs only in letter case is written back and makes the save return true.
    records.TablePics[0].Title = QStringLiteral("TITLE");
    EXPECT_TRUE(procs.SaveTableRecords(records));
    EXPECT_EQ(orvi().Title(0), QStringLiteral("TITLE"));

    // Several kinds of edits go into one save: the index picture, a rename, a comment and a
    // selection flag.
    records.TableAlbum.IndexPicNo = 4;
    records.TablePics[2].FileName = QStringLiteral("renamed.jpg");
    records.TablePics[5].Comment = QStringLiteral("新しい");
    records.TablePics[6].Selected = true;
    int busy = 0;
    // Only calls with true are counted, so busy ends up as the number of times the busy pointer
    // was switched on.
    procs.busyPointer = [&](bool on) { busy += on ? 1 : 0; };
    EXPECT_TRUE(procs.SaveTableRecords(records));
    EXPECT_EQ(orvi().IndexPicNo(), 4);
    EXPECT_EQ(orvi().FileName(2), QStringLiteral("renamed.jpg"));
    // The rename also moves the file on disk, not just the record.
    EXPECT_TRUE(QFileInfo::exists(album + QStringLiteral("/renamed.jpg")));
    EXPECT_EQ(orvi().Comment(5), QStringLiteral("新しい"));
    EXPECT_TRUE(orvi().Selected(6));
    EXPECT_EQ(busy, 1);
}

// BuildSelectedRecords gathers the three picked indices into SelAlbum and SelPics, in the order
// given.
TEST_F(ToolRecordsOnAnAlbum, SelectedRecordsAndThePutBackOfTheFullScreen)
{
    open();
    orvi().setTakeDate(2, 40000.5);
    ToolRecordProcedures procs(orvi());
    const int16_t picked[] = {2, 5, 9};
    procs.BuildSelectedRecords(3, picked, records.SelAlbum, records.SelPics);
    EXPECT_EQ(records.SelAlbum.PicN, 3);
    EXPECT_EQ(records.SelAlbum.TotalSize, orvi().FileSize(2) + orvi().FileSize(5) + orvi().FileSize(9));
    // The album date is taken from the take date set on picture 2, the first picked entry.
    EXPECT_EQ(records.SelAlbum.AlbDate, 40000.5);
    EXPECT_EQ(records.SelAlbum.ExAlbInfo0, QVariant(QString()));
    EXPECT_EQ(records.SelPics[1].FileName, orvi().FileName(5));

    // GetAllPictureRecords refills SelPics from every picture in the control, replacing the three
    // selected entries.
    procs.GetAllPictureRecords(records.SelPics);
    records.SelPics[7].Title = QStringLiteral("全画面");
    records.SelPics[7].FileName = QStringLiteral("not written.jpg");
    records.SelPics[8].Selected = true;
    // The put-back writes the title and selection flag but leaves the file name in the control as
    // it was.
    procs.PutBackPictureRecords(records.SelPics);
    EXPECT_EQ(orvi().Title(7), QStringLiteral("全画面"));
    EXPECT_NE(orvi().FileName(7), QStringLiteral("not written.jpg"));
    EXPECT_TRUE(orvi().Selected(8));
}

// A 3000x2000 picture in a 640x480 box is scaled by 640/3000, so its height becomes 2000*640/3000
// = 426.7, stored as 427.
TEST(ToolRecords, ResizedRecordsAreNamedAfterTheBox)
{
    orvi::PictureTable pics{};
    pics[0].FileName = QStringLiteral("IMG_0001.JPG");
    pics[0].PicWidth = 3000;
    pics[0].PicHeight = 2000;
    pics[0].RotAngle = 9000;
    pics[1].FileName = QStringLiteral("small.png");
    pics[1].PicWidth = 600;
    pics[1].PicHeight = 400;
    pics[1].RotAngle = 9000;
    pics[2] = pics[1];
    pics[2].PicModified = true;
    pics[2].Title = QStringLiteral("kept");
    std::array<bool, orvi::kMaxPictures> resized{};
    PrepareResizedRecords(3, pics, 640, 480, resized);
    EXPECT_TRUE(resized[0]);
    EXPECT_EQ(pics[0].FileName, QStringLiteral("IMG_0001-640-480.jpg"));
    EXPECT_EQ(pics[0].FileType, QStringLiteral("jpg"));
    EXPECT_EQ(pics[0].PicWidth, 640);
    EXPECT_EQ(pics[0].PicHeight, 427);
    EXPECT_EQ(pics[0].RotAngle, 0);
    EXPECT_EQ(pics[0].TrimBackColor, orvi::kButtonFaceColor);
    // A 600x400 picture already fits the box, so it is not resized and keeps its name and
    // rotation.
    EXPECT_FALSE(resized[1]);
    EXPECT_EQ(pics[1].FileName, QStringLiteral("small.png"));
    EXPECT_EQ(pics[1].RotAngle, 9000);
    // The fitting copy marked as modified still has its rotation cleared and its modified flag
    // reset, while its title is kept.
    EXPECT_EQ(pics[2].RotAngle, 0);
    EXPECT_FALSE(pics[2].PicModified);
    EXPECT_EQ(pics[2].Title, QStringLiteral("kept"));
    // A tall picture is fitted to the box's height.
    pics[3].FileName = QStringLiteral("tall.jpg");
    pics[3].PicWidth = 1000;
    pics[3].PicHeight = 3000;
    // 1000x3000 is scaled by 480/3000, giving a width of 160.
    PrepareResizedRecords(4, pics, 640, 480, resized);
    EXPECT_EQ(pics[3].PicWidth, 160);
    EXPECT_EQ(pics[3].PicHeight, 480);
}

// Appending copies the source pictures after the target's current count and updates the target
// album's totals.
TEST(ToolRecords, AppendingToEmptyAndFilledTargets)
{
    orvi::AlbumInfo source;
    orvi::PictureTable sourcePics{};
    source.PicN = 5;
    for (int i = 0; i < 5; ++i) {
        sourcePics[size_t(i)].FileName = QStringLiteral("s%1.jpg").arg(i);
        sourcePics[size_t(i)].FileSize = 100;
        sourcePics[size_t(i)].TakeDate = 41000 + i;
    }
    orvi::AlbumInfo empty;
    empty.AlbTitle = QStringLiteral("title stays");
    empty.ExAlbInfo0 = 7;
    orvi::PictureTable emptyPics{};
    // On an empty target, PicN becomes 5, AlbDate comes from the first source take date (41000),
    // TotalSize becomes 5*100, and ExAlbInfo0 is cleared while the title is kept.
    AppendPictureRecords(empty, emptyPics, source, sourcePics);
    EXPECT_EQ(empty.PicN, 5);
    EXPECT_EQ(empty.AlbDate, 41000);
    EXPECT_EQ(empty.TotalSize, 500);
    EXPECT_EQ(empty.ExAlbInfo0, QVariant(QString()));
    EXPECT_EQ(empty.AlbTitle, QStringLiteral("title stays"));

    orvi::AlbumInfo filled;
    filled.PicN = 10;
    filled.AlbDate = 39000;
    filled.TotalSize = 1000;
    orvi::PictureTable filledPics{};
    // On a filled target, the new entries land at 10..14, AlbDate stays 39000, and TotalSize grows
    // by 500.
    AppendPictureRecords(filled, filledPics, source, sourcePics);
    EXPECT_EQ(filled.PicN, 15);
    EXPECT_EQ(filled.AlbDate, 39000);
    EXPECT_EQ(filledPics[14].FileName, QStringLiteral("s4.jpg"));
    EXPECT_EQ(filled.TotalSize, 1500);

    // The table never runs past its 300 entries.
    orvi::AlbumInfo full;
    // 298 + 5 would pass the limit, so the count stops at 300.
    full.PicN = 298;
    AppendPictureRecords(full, filledPics, source, sourcePics);
    EXPECT_EQ(full.PicN, 300);
}
