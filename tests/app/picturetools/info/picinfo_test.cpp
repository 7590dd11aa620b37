/*
 * Checks the picture-information rules directly: row layouts, value texts, display-flag toggles,
 * commits by row, captions, paths and help. It then checks the frmPicInfomation window built over
 * an album or trash place. dv, samplePicture and albumPlace build one fixed record and place that
 * every case reuses, so expected texts such as "2005/03/04 10:20:30" and "640×480" follow from
 * them. The window fills its grid only after construction, so each window test calls waitFilled
 * first. Rows are then pressed through the grid's pressAt and releaseAt at points inside the
 * content column.
 */
#include "app/dialogs/twips.h"
#include "app/picturetools/info/frmPicInfomation.h"
#include "app/picturetools/info/picinforules.h"
#include "control/base/derivednames.h"
#include "control/base/olevariant.h"
#include "control/pictures/takedate.h"
#include "platform/grid/flexgrid.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imagereasons.h"
#include "platform/text/datevalue.h"
#include "platform/threads/paralleljobs.h"
#include "tests/app/dialogs/dialogtest.h"
#include "tests/support/testenv.h"
#include "tests/support/textchecks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>

using namespace zv;
using zv::test::child;

namespace {

double dv(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    // Whole seconds only, so any value compared against dv carries no milliseconds.
    return joinDateValue(QDate(y, mo, d), QTime(h, mi, s).msecsSinceStartOfDay());
}

// The fixed record. modified decides whether the processing rows are laid out: 14 rows without
// them, 28 with them, as RowLayouts shows.
orvi::PictureInfo samplePicture(bool modified)
{
    orvi::PictureInfo p;
    p.FileName = QStringLiteral("IMG_0001.JPG");
    p.OriginFileName = QStringLiteral("DSC00001.JPG");
    p.TakeDate = dv(2005, 3, 4, 10, 20, 30);
    p.ModifiedDate = dv(2005, 3, 5);
    p.PicWidth = 640;
    p.PicHeight = 480;
    p.FileSize = 1234567;
    p.Title = QStringLiteral("京都");
    p.Comment = QStringLiteral("清水寺にて");
    p.PicModified = modified;
    // 9000 is shown as "90.00", the angle being kept in hundredths of a degree.
    p.RotAngle = 9000;
    // The button-face constant is written as "フォームの色" in the processing rows.
    p.TrimBackColor = orvi::kButtonFaceColor;
    return p;
}

// InfoPicNo is zero-based: 4 is shown as picture number 5 in the caption. Both folders point at
// the given one, where the window looks for the picture and its thumbnails.
PicInfoPlace albumPlace(const QString& folder, const QString& mode = QStringLiteral("Writable"))
{
    PicInfoPlace place;
    place.PicInfoSource = QStringLiteral("Album");
    place.InfoPicNo = 4;
    place.AlbumOpenMode = mode;
    place.OpenAlbFolder = folder;
    place.AlbumInfoFolder = folder;
    return place;
}

} // namespace

// The rows of the four layouts: with or without processing values and an Exif date.
TEST(PicInfoRules, RowLayouts)
{
    // rows is the expected count. originRow is where the original file name lands and emptyRow is
    // a blank separator row. headRow is the processing heading. -1 marks a row that a layout
    // lacks.
    struct Case
    {
        bool modified, exif;
        int rows, originRow, emptyRow, headRow;
    } cases[] = {{false, false, 14, 11, 13, -1},
                 {false, true, 14, 12, -1, -1},
                 {true, true, 28, 12, 14, 15},
                 {true, false, 28, 11, 13, 14}};
    // For example, modified with Exif: row 11 holds the Exif date, which pushes the original name
    // to row 12. Row 14 is blank and the heading sits at row 15, with the rest running down to 28
    // rows.
    for (const Case& c : cases) {
        orvi::PictureInfo p = samplePicture(c.modified);
        // The Exif flag is passed in and not read from a file. The camera date given (10:20:00)
        // differs from TakeDate, so row 2 below shows the record's own seconds.
        const auto rows = PicInfoRules::rows(p, c.exif, dv(2005, 3, 4, 10, 20, 0), false);
        ASSERT_EQ(rows.size(), c.rows);
        EXPECT_EQ(rows[0].item, QStringLiteral("項　目"));
        EXPECT_EQ(rows[2].content, QStringLiteral("2005/03/04 10:20:30"));
        EXPECT_EQ(rows[5].content, QStringLiteral("640×480"));
        // Only the start is fixed. What the grouped byte count is followed by inside the
        // parentheses is not compared.
        EXPECT_TRUE(rows[6].content.startsWith(QStringLiteral("1,234,567 ( "))) << rows[6].content.toStdString();
        EXPECT_EQ(rows[7].content, QStringLiteral("2005/03/05"));
        EXPECT_EQ(rows[9].content, QStringLiteral("ファイル名表示「する」"));
        // Row 11 is the Exif row when the flag is set; otherwise it is the original file name.
        EXPECT_EQ(rows[11].item,
                  c.exif ? QStringLiteral("カメラの撮影日時(Exif)") : QStringLiteral("オリジナルファイル名"));
        EXPECT_EQ(rows[c.originRow].content, QStringLiteral("DSC00001.JPG"));
        if (c.emptyRow >= 0)
            EXPECT_TRUE(rows[c.emptyRow].item.isEmpty() && rows[c.emptyRow].content.isEmpty()) << c.emptyRow;
        if (c.headRow >= 0) {
            EXPECT_EQ(rows[c.headRow].content, QStringLiteral("加工数値"));
            EXPECT_TRUE(rows[c.headRow].buttonFace);
            // Two rows below the heading is the rotation, from RotAngle 9000; eleven rows below it
            // is the trim colour.
            EXPECT_EQ(rows[c.headRow + 2].content, QStringLiteral("90.00"));
            EXPECT_EQ(rows[c.headRow + 11].content, QStringLiteral("フォームの色"));
            EXPECT_EQ(rows[c.headRow + 12].item, QStringLiteral("　加工写真のファイルサイズ(Byte)"));
        }
        // Only the 14-row layout without Exif is bound to end on an empty content cell.
        EXPECT_TRUE(rows.last().content.isEmpty() || c.rows == 28 || c.exif);
    }
}

TEST(PicInfoRules, ValueTexts)
{
    // Rotation prints with two decimals and its sign, for example -4550 as "-45.50". Colours are
    // named for button face, white and black, and written as a number otherwise. Byte counts are
    // grouped by threes with commas, and 0 stays "0".
    EXPECT_EQ(PicInfoRules::rotAngleText(9000), QStringLiteral("90.00"));
    EXPECT_EQ(PicInfoRules::rotAngleText(-4550), QStringLiteral("-45.50"));
    EXPECT_EQ(PicInfoRules::trimBackColorText(orvi::kButtonFaceColor), QStringLiteral("フォームの色"));
    EXPECT_EQ(PicInfoRules::trimBackColorText(0xFFFFFF), QStringLiteral("白"));
    EXPECT_EQ(PicInfoRules::trimBackColorText(0), QStringLiteral("黒"));
    EXPECT_EQ(PicInfoRules::trimBackColorText(255), QStringLiteral("指定色(255)"));
    EXPECT_EQ(PicInfoRules::groupedNumber(0), QStringLiteral("0"));
    EXPECT_EQ(PicInfoRules::groupedNumber(1234567890), QStringLiteral("1,234,567,890"));
}

// An empty colour balance becomes the 16-bit 0 once the processing rows are filled.
TEST(PicInfoRules, EmptyColourBalanceBecomesZero)
{
    orvi::PictureInfo p = samplePicture(true);
    // rows writes back into the record it is given. It sets OpPicInfo2 only when it builds the
    // processing rows, so the plain record's value stays invalid.
    PicInfoRules::rows(p, false, 0, false);
    // variantTag reports the stored type tag, so this checks for the 16-bit integer tag and not
    // only for a value equal to zero.
    EXPECT_EQ(orvi::variantTag(p.OpPicInfo2), std::optional<uint16_t>(orvi::kVtI2));
    EXPECT_EQ(p.OpPicInfo2.toInt(), 0);
    orvi::PictureInfo plain = samplePicture(false);
    PicInfoRules::rows(plain, false, 0, false);
    EXPECT_FALSE(plain.OpPicInfo2.isValid());
}

// The display flags: empty or 1 shows; a press turns empty into 0 and 0 into 1, kept as
// the record's integer types; a damaged text value turns into "shown".
TEST(PicInfoRules, DisplayFlagToggles)
{
    orvi::PictureInfo p;
    // A default record's display flag is empty, and empty counts as shown.
    EXPECT_TRUE(PicInfoRules::displayShown(p.OpPicInfo0));
    // The first press turns empty into 0 with the 16-bit tag, and the second turns 0 into 1.
    PicInfoRules::toggle(p, PicInfoRules::CellAction::ToggleFileName);
    EXPECT_EQ(orvi::variantTag(p.OpPicInfo0), std::optional<uint16_t>(orvi::kVtI2));
    EXPECT_EQ(p.OpPicInfo0.toInt(), 0);
    EXPECT_FALSE(PicInfoRules::displayShown(p.OpPicInfo0));
    PicInfoRules::toggle(p, PicInfoRules::CellAction::ToggleFileName);
    EXPECT_EQ(p.OpPicInfo0.toInt(), 1);

    // The date flag gets the 32-bit tag, unlike the file-name flag.
    PicInfoRules::toggle(p, PicInfoRules::CellAction::ToggleDate);
    EXPECT_EQ(orvi::variantTag(p.OpPicInfo1), std::optional<uint16_t>(orvi::kVtI4));
    EXPECT_EQ(p.OpPicInfo1.toInt(), 0);

    // A text in the flag counts as not shown, yet a press turns it into 1 and not 0.
    p.OpPicInfo1 = QStringLiteral("x");
    EXPECT_FALSE(PicInfoRules::displayShown(p.OpPicInfo1));
    PicInfoRules::toggle(p, PicInfoRules::CellAction::ToggleDate);
    EXPECT_EQ(p.OpPicInfo1.toInt(), 1);

    // Over-scan is a plain bool on the record, not a variant flag.
    PicInfoRules::toggle(p, PicInfoRules::CellAction::ToggleOverScan);
    EXPECT_TRUE(p.NonOverScan);
}

TEST(PicInfoRules, CommitsByRow)
{
    orvi::PictureInfo p = samplePicture(false);
    // Row 2 is the take date. Month 13 is refused as BadDate and TakeDate keeps its old value.
    EXPECT_EQ(PicInfoRules::commit(p, 2, QStringLiteral("2005/13/01")), PicInfoRules::Commit::BadDate);
    EXPECT_EQ(p.TakeDate, dv(2005, 3, 4, 10, 20, 30));
    // Single-digit parts are accepted: 2006/1/2 3:04:05 gives 2006-01-02 03:04:05.
    EXPECT_EQ(PicInfoRules::commit(p, 2, QStringLiteral("2006/1/2 3:04:05")), PicInfoRules::Commit::Done);
    EXPECT_EQ(p.TakeDate, dv(2006, 1, 2, 3, 4, 5));
    // Row 3 is the title, stored as given with its trailing space.
    EXPECT_EQ(PicInfoRules::commit(p, 3, QStringLiteral("題 ")), PicInfoRules::Commit::Done);
    EXPECT_EQ(p.Title, QStringLiteral("題 "));
    // Row 1 is the file name, which is never committed.
    EXPECT_EQ(PicInfoRules::commit(p, 1, QStringLiteral("other.jpg")), PicInfoRules::Commit::NotEditable);
    EXPECT_EQ(p.FileName, QStringLiteral("IMG_0001.JPG"));
}

TEST(PicInfoRules, CaptionsAndPaths)
{
    // PicInfoSource is given in lower case here and "Trash" elsewhere. Both are recognised as the
    // trash.
    PicInfoPlace trash;
    trash.PicInfoSource = QStringLiteral("trash");
    trash.InfoPicNo = 2;
    trash.TrashN = 10;
    trash.TrashNo = 7;
    trash.TrashFolder = QStringLiteral("/d/TrashPicFolder3");
    // InfoPicNo 2 of TrashN 10 is shown as "3/10".
    EXPECT_EQ(PicInfoRules::caption(trash, QStringLiteral("a.jpg")),
              QStringLiteral("        ゴミ箱写真情報    写真番号 : 3/10    ファイル名 : a.jpg"));
    // The trash file name carries TrashNo 7 as four digits in braces before the extension.
    EXPECT_EQ(PicInfoRules::pictureFilePath(trash, QStringLiteral("a.jpg")),
              QStringLiteral("/d/TrashPicFolder3/a{0007}.jpg"));
    // Three thumbnail names are tried for a trash entry and four for an album picture.
    EXPECT_EQ(PicInfoRules::thumbnailCandidates(trash, QStringLiteral("a.jpg")).size(), 3);
    const PicInfoPlace album = albumPlace(QStringLiteral("/p/album"));
    EXPECT_EQ(PicInfoRules::caption(album, QStringLiteral("a.jpg")),
              QStringLiteral("                        写真情報    写真番号 : 5    ファイル名 : a.jpg"));
    EXPECT_EQ(PicInfoRules::thumbnailCandidates(album, QStringLiteral("a.jpg")).size(), 4);
    // A record's name that is no plain file name touches no path.
    EXPECT_TRUE(PicInfoRules::pictureFilePath(album, QStringLiteral("../x.jpg")).isEmpty());
    EXPECT_TRUE(PicInfoRules::thumbnailCandidates(album, QStringLiteral("a/b.jpg")).isEmpty());
}

TEST(PicInfoRules, HelpByMode)
{
    PicInfoPlace album = albumPlace(QStringLiteral("/p"), QStringLiteral("ReadOnly"));
    // A read-only album gives one line of help. With Exif, a sentence on camera information ends
    // the text, with lines joined by CR LF.
    EXPECT_EQ(PicInfoRules::helpText(album, false),
              QStringLiteral("Zendravolistで管理されている写真情報が表示されています。"));
    EXPECT_TRUE(PicInfoRules::helpText(album, true).endsWith(QStringLiteral("カメラ情報を見ることが\r\n出来ます。")));
    album.AlbumOpenMode = QStringLiteral("Temporary");
    // A Temporary album's help runs to ten CR LF separated lines.
    EXPECT_EQ(PicInfoRules::helpText(album, false).split(QStringLiteral("\r\n")).size(), 10);
    PicInfoPlace trash;
    trash.PicInfoSource = QStringLiteral("Trash");
    EXPECT_EQ(PicInfoRules::helpTitle(trash), QStringLiteral("ゴミ箱写真情報"));
    // The trash help is one line that ends with its own CR LF.
    EXPECT_EQ(PicInfoRules::helpText(trash, false), QStringLiteral("ゴミ箱にある写真情報が表示されています。\r\n"));
}

// Shared helpers for the window tests. All of them address the grid by its object name.
class PicInfoWindow : public ::testing::Test
{
protected:
    // Presses the content cell of a row.
    static void pressRow(FlexGrid& grid, int row)
    {
        // 100 and 60 are offsets in the grid's own position units from the cell's top-left,
        // landing inside the content column of the row.
        grid.pressAt(grid.colPos(1) + 100, grid.rowPos(row) + 60);
        grid.releaseAt(grid.colPos(1) + 100, grid.rowPos(row) + 60);
    }
    static void waitFilled(frmPicInfomation& w)
    {
        auto* grid = child<FlexGrid>(w, "MSFlexGrid1");
        // Filling is done after construction. Row 1's content, the file name, turning non-empty
        // marks the grid as filled, and up to 30 seconds are allowed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !grid->textMatrix(1, 1).isEmpty(); }, 30000));
    }
};

TEST_F(PicInfoWindow, FillsGridAndThumbnailFromTheAlbum)
{
    const QString folder = test::tempDir();
    // A tiny readable JPEG under the record's file name, and a red 160×120 thumbnail at the
    // thumbnail base path plus ".jpg".
    ASSERT_TRUE(test::writeFile(folder + QStringLiteral("/IMG_0001.JPG"), test::tinyJpeg(64, 48)));
    QImage thumb(160, 120, QImage::Format_RGB32);
    thumb.fill(Qt::red);
    QDir().mkpath(folder + QStringLiteral("/sFolder"));
    ASSERT_TRUE(
        thumb.save(orvi::GetThumbnailBasePath(folder, QStringLiteral("IMG_0001.JPG")) + QStringLiteral(".jpg")));

    frmPicInfomation w(albumPlace(folder), samplePicture(false));
    waitFilled(w);
    auto* grid = child<FlexGrid>(w, "MSFlexGrid1");
    // A record that is not modified and has no Exif date gives the 14-row layout.
    EXPECT_EQ(grid->rows(), 14);
    EXPECT_EQ(grid->textMatrix(3, 1), QStringLiteral("京都"));
    EXPECT_FALSE(w.ExifFound());
    // The third Command1 button is the camera button, hidden when no Exif date was found.
    EXPECT_FALSE(child<QPushButton>(w, "Command1", 2)->isVisibleTo(&w));
    // CurPicture holds the thumbnail loaded from the album folder.
    EXPECT_FALSE(w.CurPicture().isNull()) << "thumbnail not found";
    // 160 x 120 pixels: 2398 x 1799 twips, at left 1 and top 720.
    EXPECT_EQ(child<QLabel>(w, "Image1")->width(), twipsToPixels(2398));
    EXPECT_EQ(child<QLabel>(w, "Image1")->height(), twipsToPixels(1799));
    EXPECT_EQ(child<QLabel>(w, "Image1")->x(), twipsToPixels(1));
}

// The picture itself is looked at beside the window: one that cannot be read says so and why
// under the thumbnail, in a window grown to hold it; a good one says nothing.
TEST_F(PicInfoWindow, SaysWhenThePictureCannotBeShown)
{
    // said tells whether the label must give a reason. The second case keeps only the first 100
    // bytes of the good JPEG.
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool said;
    };
    const QByteArray good = test::tinyJpeg(64, 48);
    const Case cases[] = {{"good", good, false}, {"cutInItsHeader", good.left(100), true}};
    for (const Case& c : cases) {
        // Each case gets its own folder, so the two pictures never share a path.
        const QString folder = test::tempDir() + QLatin1Char('/') + QLatin1String(c.name);
        ASSERT_TRUE(test::writeFile(folder + QStringLiteral("/IMG_0001.JPG"), c.bytes));
        frmPicInfomation w(albumPlace(folder), samplePicture(false));
        waitFilled(w);
        auto* label = child<QLabel>(w, "lblPictureState");
        if (!c.said) {
            // The check's answer is in once its job has ended and the answer it queued has run.
            ASSERT_TRUE(jobThreadPool().waitForDone(60000)) << c.name;
            QCoreApplication::sendPostedEvents();
            EXPECT_TRUE(w.pictureState().isEmpty()) << c.name;
            EXPECT_FALSE(label->isVisibleTo(&w)) << c.name;
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.pictureState().isEmpty(); }, 60000)) << c.name;
        // The expected reason comes from loading the same file again, so the check follows
        // whatever reason loadImage gives for it.
        const ImageLoad load = loadImage(folder + QStringLiteral("/IMG_0001.JPG"));
        EXPECT_EQ(label->text(), QStringLiteral("この写真は表示できません\n") + imageReasonForUser(load.result));
        EXPECT_TRUE(label->isVisibleTo(&w));
        // The window grows to hold the label: its height reaches at least the label's bottom edge.
        EXPECT_GE(w.height(), label->geometry().bottom());
    }
}

// Presses on rows 8 to 10 toggle the record at once and show the new text after the delay.
TEST_F(PicInfoWindow, PressesToggleDisplayFlags)
{
    frmPicInfomation w(albumPlace(test::tempDir()), samplePicture(false));
    waitFilled(w);
    auto* grid = child<FlexGrid>(w, "MSFlexGrid1");
    // Row 9 is the file-name flag. The record changes at the press, but the grid text only after a
    // delay, hence the poll.
    pressRow(*grid, 9);
    EXPECT_EQ(w.CurPicInfo().OpPicInfo0.toInt(), 0);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return grid->textMatrix(9, 1) == QStringLiteral("ファイル名表示「しない」"); }, 30000));
    pressRow(*grid, 9);
    EXPECT_EQ(w.CurPicInfo().OpPicInfo0.toInt(), 1);
    // Row 8 is over-scan and row 10 is the date flag. The grid text for row 8 is only checked at
    // the end, after the same delay.
    pressRow(*grid, 8);
    EXPECT_TRUE(w.CurPicInfo().NonOverScan);
    pressRow(*grid, 10);
    EXPECT_EQ(w.CurPicInfo().OpPicInfo1.toInt(), 0);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return grid->textMatrix(8, 1) == QStringLiteral("ｵｰﾊﾞｰｽｷｬﾝ「しない」"); }, 30000));
}

// The title box is editable after the read-only file-name box; Enter commits it, and in a
// read-only box Enter changes nothing.
TEST_F(PicInfoWindow, BoxesEditTitleAndDate)
{
    frmPicInfomation w(albumPlace(test::tempDir()), samplePicture(false));
    // Shown, so that isVisible reflects the box itself and not a hidden window.
    w.show();
    waitFilled(w);
    auto* grid = child<FlexGrid>(w, "MSFlexGrid1");
    auto* box = child<QPlainTextEdit>(w, "Text1");
    // Row 1 opens the box read-only with the file name, and Enter there leaves it open.
    pressRow(*grid, 1);
    ASSERT_TRUE(box->isVisible());
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(box->toPlainText(), QStringLiteral("IMG_0001.JPG"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(box->isVisible());

    pressRow(*grid, 3);
    ASSERT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isReadOnly());
    // Enter commits the title: the box hides, and the record and grid show the new text.
    box->setPlainText(QStringLiteral("嵐山"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(w.CurPicInfo().Title, QStringLiteral("嵐山"));
    EXPECT_EQ(grid->textMatrix(3, 1), QStringLiteral("嵐山"));

    // A bad date with Enter: the message, the box stays open.
    pressRow(*grid, 2);
    box->setPlainText(QStringLiteral("2005/13/01"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(box->isVisible());
    ASSERT_FALSE(test::prompt().shown().isEmpty());
    EXPECT_EQ(test::prompt().shown().last().text, QStringLiteral("日付の入力形式があっていません。"));
    // Left by a press in the grid: the message again, the box hidden, the date kept.
    const auto before = test::prompt().shown().size();
    pressRow(*grid, 4);
    EXPECT_EQ(test::prompt().shown().size(), before + 1);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(w.CurPicInfo().TakeDate, dv(2005, 3, 4, 10, 20, 30));

    // A good date commits when the box is left by a press on another row.
    pressRow(*grid, 2);
    box->setPlainText(QStringLiteral("2001/02/03 04:05:06"));
    pressRow(*grid, 7);
    EXPECT_EQ(w.CurPicInfo().TakeDate, dv(2001, 2, 3, 4, 5, 6));
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->isReadOnly());
}

// A read-only album and the trash: presses change nothing and open no box.
TEST_F(PicInfoWindow, ReadOnlyAndTrashIgnorePresses)
{
    PicInfoPlace trash;
    trash.PicInfoSource = QStringLiteral("Trash");
    trash.AlbumOpenMode = QStringLiteral("Writable");
    trash.TrashFolder = test::tempDir();
    trash.TrashN = 3;
    // The same checks run for a read-only album and for the trash. The trash is given Writable,
    // which shows that the source alone blocks edits.
    for (const PicInfoPlace& place : {albumPlace(test::tempDir(), QStringLiteral("ReadOnly")), trash}) {
        const orvi::PictureInfo before = samplePicture(false);
        frmPicInfomation w(place, before);
        w.show();
        waitFilled(w);
        auto* grid = child<FlexGrid>(w, "MSFlexGrid1");
        for (int row : {1, 3, 8, 9, 10})
            pressRow(*grid, row);
        // Past the delay after which a press shows its change: none shows.
        QTest::qWait(300);
        EXPECT_FALSE(child<QPlainTextEdit>(w, "Text1")->isVisible());
        // The whole record is compared with the untouched sample, so no press changed any field.
        EXPECT_EQ(w.CurPicInfo(), before);
        EXPECT_EQ(grid->textMatrix(9, 1), QStringLiteral("ファイル名表示「する」"));
    }
}

// A picture whose file carries a camera date shows the camera button and the Exif row.
TEST_F(PicInfoWindow, ExifDateShowsCameraButton)
{
    // ZV_TESTDATA names a folder whose exif subfolder holds sample JPEGs. The first one that
    // ReadTakeDate accepts is used; with none, the test is skipped, not failed.
    const QString sample = QString::fromLocal8Bit(qgetenv("ZV_TESTDATA"));
    QDir dir(sample + QStringLiteral("/exif"));
    QString jpeg;
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.jpg"), QStringLiteral("*.JPG")}, QDir::Files)) {
        double date = 0;
        if (orvi::ReadTakeDate(f.absoluteFilePath(), date)) {
            jpeg = f.absoluteFilePath();
            break;
        }
    }
    if (jpeg.isEmpty())
        GTEST_SKIP() << "no sample with a camera date";
    orvi::PictureInfo p = samplePicture(false);
    // The picture's own name and folder are used, so the window reads this file's camera date.
    p.FileName = QFileInfo(jpeg).fileName();
    frmPicInfomation w(albumPlace(QFileInfo(jpeg).absolutePath()), p);
    waitFilled(w);
    EXPECT_TRUE(w.ExifFound());
    EXPECT_TRUE(child<QPushButton>(w, "Command1", 2)->isVisibleTo(&w));
    // Row 11's item cell, column 0, becomes the Exif row, as in RowLayouts.
    EXPECT_EQ(child<FlexGrid>(w, "MSFlexGrid1")->textMatrix(11, 0), QStringLiteral("カメラの撮影日時(Exif)"));
}

// Tool tips over the content column: the editable rows and the over-scan row, in album mode
// only (also when the album is read-only).
TEST_F(PicInfoWindow, ToolTipsOverContentRows)
{
    PicInfoPlace trash;
    trash.PicInfoSource = QStringLiteral("Trash");
    trash.TrashFolder = test::tempDir();
    // tips tells whether the tip texts are expected. When it is false, the grid's tip must stay at
    // the "-" set before each move.
    const struct
    {
        PicInfoPlace place;
        bool tips;
    } cases[] = {{albumPlace(test::tempDir()), true},
                 {albumPlace(test::tempDir(), QStringLiteral("ReadOnly")), true},
                 {trash, false}};
    for (const auto& c : cases) {
        frmPicInfomation w(c.place, samplePicture(false));
        waitFilled(w);
        auto* grid = child<FlexGrid>(w, "MSFlexGrid1");
        const struct
        {
            int row;
            double col;
            const char* tip;
        } moves[] = {{3, 1, "クリックすると編集できます"},
                     {8, 1, "クリックするとオーバースキャン「する」⇔「しない」に変わります"},
                     {3, 0, ""},
                     {12, 1, ""}};
        for (const auto& m : moves) {
            // "-" first, so that an expected empty tip still proves the move set the text.
            grid->setToolTipText(QStringLiteral("-"));
            // The column is stored as a double in the table and cast back for colPos.
            grid->dragTo(grid->colPos(int(m.col)) + 100, grid->rowPos(m.row) + 60, 0);
            EXPECT_EQ(grid->toolTipText(), c.tips ? QString::fromUtf8(m.tip) : QStringLiteral("-")) << m.row;
        }
    }
}

// A long file name and a comment longer than its three lines are shown whole: their rows
// grow, and the window with them.
TEST_F(PicInfoWindow, LongNameAndCommentAreShownWhole)
{
    const QString folder = test::tempDir();
    orvi::PictureInfo p = samplePicture(false);
    p.FileName = QStringLiteral("IMG_0002_Casio_Long-File-Name-For-Thumbnail.jpg");
    p.Comment = QStringLiteral("早朝六時に到着。観光客が少なく、竹林の奥まで光が差し込む瞬間を待って撮影。"
                               "露出はマイナス0.7補正、ISO感度は200、絞りF8で手持ち撮影しました。"
                               "帰りに嵯峨野のトロッコ列車にも乗りました。");
    ASSERT_TRUE(test::writeFile(folder + QLatin1Char('/') + p.FileName, test::tinyJpeg(64, 48)));
    frmPicInfomation w(albumPlace(folder), p);
    w.show();
    waitFilled(w);
    // Lets pending layout work run, so rows and window have grown before the texts are checked.
    QApplication::processEvents();
    const QStringList faults = test::textFaults(&w);
    // On failure, each fault textFaults reported is printed on its own line.
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}
