// The exhibition site editor's tables: the page, picture and comment tables as a user edits them.
#include "vizaradofixture.h"

#include "app/dialogs/frmTextInput.h"
#include "app/dialogs/typedfield.h"
#include "tests/app/dialogs/givenrefused.h"
#include "tests/support/textchecks.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>

#include <algorithm>
#include <functional>

using namespace zv;
using namespace zv::test::vizarado;

TEST(frmVIZarado, PageTableEditsCellsAndWholeColumns)
{
    Editor e(30);
    frmVIZarado w(e.input, e.builder);
    w.resize(1000, 700);
    w.show();
    auto* tabs = child<QTabWidget>(w, "SSTab1");
    tabs->setCurrentIndex(1);
    auto* g = child<FlexGrid>(w, "MSFlexGrid1");
    ASSERT_EQ(g->rows(), 5);
    EXPECT_EQ(g->textMatrix(0, 8), QStringLiteral("サムネール枚数"));
    EXPECT_EQ(g->textMatrix(1, 10), QStringLiteral("一色"));

    // 16 chosen for page 1's thumbnails: 16 and 14.
    pressCell(g, 1, 8);
    auto* list = child<QListWidget>(w, "List1");
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("8"));
    emit list->itemClicked(list->item(14));
    EXPECT_EQ(counts(w.records()), (std::vector<int>{16, 14}));
    EXPECT_EQ(g->rows(), 3);
    EXPECT_FALSE(list->isVisible());

    // A subtitle typed in place is stored by the next press.
    pressCell(g, 2, 2);
    auto* text = child<QLineEdit>(w, "Text9");
    ASSERT_TRUE(text->isVisible());
    EXPECT_EQ(text->text(), QStringLiteral("その－２"));
    text->setText(QStringLiteral("秋"));
    pressCell(g, 1, 0);
    EXPECT_FALSE(text->isVisible());
    EXPECT_EQ(w.records().PdsPages[1].SubTitle, QStringLiteral("秋"));
    EXPECT_EQ(g->textMatrix(2, 2), QStringLiteral("秋"));

    // The header of the thumbnail column: 7 for every page.
    test::prompt().queueInput(QStringLiteral("7"));
    pressCell(g, 0, 8);
    EXPECT_EQ(test::prompt().shown().last().title, QStringLiteral("サムネール枚数の一斉変更"));
    EXPECT_EQ(counts(w.records()), (std::vector<int>{7, 7, 7, 7, 2}));
    EXPECT_EQ(g->rows(), 6);

    // A word or Cancel changes nothing; 12.5 in a font column is 12.
    test::prompt().queueInput(QStringLiteral("many"));
    pressCell(g, 0, 8);
    EXPECT_EQ(counts(w.records()), (std::vector<int>{7, 7, 7, 7, 2}));
    test::prompt().queueInput(QString());
    pressCell(g, 0, 2);
    EXPECT_EQ(w.records().PdsPages[1].SubTitle, QStringLiteral("秋"));
    test::prompt().queueInput(QStringLiteral("12.5"));
    pressCell(g, 0, 4);
    EXPECT_EQ(w.records().PdsPages[4].TopCommentFontPercent, 12);
    EXPECT_EQ(g->textMatrix(5, 4), QStringLiteral("12"));

    // Column 10: a colour for one page; Cancel in the colour dialog changes nothing.
    pressCell(g, 2, 10);
    test::choices().queueColour(std::nullopt);
    emit list->itemClicked(list->item(0));
    EXPECT_EQ(w.records().PdsPages[1].BgColor, 0xFFFFFF);
    pressCell(g, 2, 10);
    test::choices().queueColour(0x123456);
    emit list->itemClicked(list->item(0));
    EXPECT_EQ(w.records().PdsPages[1].BgColor, 0x123456);
    pressCell(g, 2, 10);
    emit list->itemClicked(list->item(3));
    EXPECT_EQ(w.records().PdsPages[1].BgPicNo, 3);
    EXPECT_EQ(w.records().PdsPages[1].BgPicFile, QStringLiteral("p03.jpg"));
}

// The editor's own texts (a page's subtitle and a picture's title in place, the album's title):
// a character the information files cannot hold, typed, pasted or committed by an input
// method, is left out alone with a note beside the box, no message box takes the keys after
// it, and the rest is what is stored.
TEST(frmVIZarado, InPlaceTextsKeepWhatWasGivenButTheRefusedCharacters)
{
    Editor e(6);
    frmVIZarado w(e.input, e.builder);
    w.resize(1000, 700);
    w.show();
    auto* tabs = child<QTabWidget>(w, "SSTab1");
    struct Text
    {
        const char* name;
        std::function<QWidget*()> open;
        std::function<void()> commit;
        std::function<QString()> stored;
    };
    const Text texts[] = {
        {"subtitle",
         [&] {
             tabs->setCurrentIndex(1);
             pressCell(child<FlexGrid>(w, "MSFlexGrid1"), 1, 2);
             return child<QLineEdit>(w, "Text9");
         },
         [&] { pressCell(child<FlexGrid>(w, "MSFlexGrid1"), 1, 0); }, [&] { return w.records().PdsPages[0].SubTitle; }},
        {"pictureTitle",
         [&] {
             tabs->setCurrentIndex(2);
             pressCell(child<FlexGrid>(w, "MSFlexGrid2"), 1, 11);
             return child<QLineEdit>(w, "Text4");
         },
         [&] { emit child<QLineEdit>(w, "Text4")->returnPressed(); }, [&] { return e.records.AlbumPics[0].Title; }},
        {"albumTitle",
         [&] {
             tabs->setCurrentIndex(0);
             return child<QPlainTextEdit>(w, "Text3");
         },
         [] {}, [&] { return e.records.AlbumRecord.AlbTitle; }},
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.name);
        QWidget* box = t.open();
        ASSERT_TRUE(box->isVisible());
        box->setFocus();
        QMetaObject::invokeMethod(box, "selectAll");
        test::prompt().clear();
        test::giveWithRefusedCharacters(box);
        EXPECT_EQ(box->property(qobject_cast<QLineEdit*>(box) ? "text" : "plainText").toString(), test::kGivenKept);
        EXPECT_TRUE(test::prompt().shown().isEmpty()) << test::prompt().shownTexts().join('|').toStdString();
        EXPECT_TRUE(ShownTypedNote(box).contains(test::kGivenLastLeftOut)) << ShownTypedNote(box).toStdString();
        t.commit();
        EXPECT_EQ(t.stored(), test::kGivenKept);
    }
}

TEST(frmVIZarado, PictureTableEditsOnePictureOrAMarkedRange)
{
    Editor e(6);
    e.records.AlbumPics[0].Title = QStringLiteral("春");
    frmVIZarado w(e.input, e.builder);
    w.resize(1000, 700);
    w.show();
    child<QTabWidget>(w, "SSTab1")->setCurrentIndex(2);
    auto* g = child<FlexGrid>(w, "MSFlexGrid2");
    ASSERT_EQ(g->rows(), 7);
    EXPECT_EQ(g->textMatrix(1, 3), QStringLiteral("既製"));
    EXPECT_EQ(g->textMatrix(1, 11), QStringLiteral("春"));
    auto* text = child<QLineEdit>(w, "Text4");

    // A word in the picture-size cell stores 1 when the next click commits it.
    pressCell(g, 1, 2);
    ASSERT_TRUE(text->isVisible());
    text->setText(QStringLiteral("abc"));
    pressCell(g, 3, 0);
    EXPECT_EQ(w.records().PdsPictures[0].PicSizeMm, 1);
    EXPECT_EQ(g->textMatrix(1, 2), QStringLiteral("1"));

    // The editor on row 5, Shift on row 2: Enter gives pictures 1 to 4 the frame size.
    pressCell(g, 5, 5);
    text->setText(QStringLiteral("13.5"));
    g->pressAt(g->colPos(5) + 10, g->rowPos(2) + 10, 1, 1);
    g->releaseAt(g->colPos(5) + 10, g->rowPos(2) + 10, 1, 1);
    EXPECT_TRUE(text->isVisible());
    emit text->returnPressed();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(w.records().PdsPictures[size_t(i)].FrameSizeMm, i >= 1 && i <= 4 ? 14 : 450) << i;

    // A title changed in place marks the album edited; an unchanged one does not.
    e.shared.PdsAlbumEdited = false;
    pressCell(g, 1, 11);
    emit text->returnPressed();
    EXPECT_FALSE(e.shared.PdsAlbumEdited);
    pressCell(g, 1, 11);
    text->setText(QStringLiteral("春の海"));
    emit text->returnPressed();
    EXPECT_TRUE(e.shared.PdsAlbumEdited);
    EXPECT_EQ(e.records.AlbumPics[0].Title, QStringLiteral("春の海"));

    // Header of column 2: 2.5 gives 2 to every picture; a word changes nothing.
    test::prompt().queueInput(QStringLiteral("2.5"));
    pressCell(g, 0, 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(w.records().PdsPictures[size_t(i)].PicSizeMm, 2);
    test::prompt().queueInput(QStringLiteral("big"));
    pressCell(g, 0, 2);
    EXPECT_EQ(w.records().PdsPictures[5].PicSizeMm, 2);

    // A frame picture from the list: the number, no mat flag, the mat values shown again.
    w.records().PdsPictures[2].NoMat = 1;
    pressCell(g, 3, 3);
    auto* list = child<QListWidget>(w, "List2");
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->currentRow(), 0);
    emit list->itemClicked(list->item(4));
    EXPECT_EQ(w.records().PdsPictures[2].FramePicNo, 4);
    EXPECT_EQ(w.records().PdsPictures[2].FramePicFile, QStringLiteral("p04.jpg"));
    EXPECT_EQ(w.records().PdsPictures[2].NoMat, 0);
    EXPECT_EQ(g->textMatrix(3, 5), QStringLiteral("14")); // shown again, no longer "---"

    // The bevel colour: Cancel in the colour dialog changes nothing.
    pressCell(g, 2, 7);
    test::choices().queueColour(std::nullopt);
    emit list->itemClicked(list->item(0));
    EXPECT_EQ(w.records().PdsPictures[1].MatBevelColor, pdsRgb(192, 192, 192));
    EXPECT_EQ(test::prompt().shown().last().title, QStringLiteral("マットの傾斜部分の色"));
}

TEST(frmVIZarado, ABulkChangesInputBoxOpensJustRightOfThePressedColumn)
{
    Editor e(3);
    frmVIZarado w(e.input, e.builder);
    w.move(0, 0);
    w.resize(700, 500);
    w.show();
    child<QTabWidget>(w, "SSTab1")->setCurrentIndex(2);
    auto* g = child<FlexGrid>(w, "MSFlexGrid2");
    test::prompt().queueInput(QString());
    pressCell(g, 0, 2);
    ASSERT_EQ(test::prompt().shown().size(), 1);
    const auto& box = test::prompt().shown()[0];
    EXPECT_EQ(box.title, QStringLiteral("絵のサイズの一斉変更"));
    ASSERT_TRUE(box.positionTwips.has_value());
    // The box's left edge is where column 2 ends (90 twips added), its top the first picture row's.
    const QPoint grid = g->mapToGlobal(QPoint(0, 0)) * 15;
    g->setRow(1);
    g->setCol(2);
    EXPECT_GE(g->cellWidth(), 480); // wider where its header needs it
    EXPECT_EQ(box.positionTwips->x(), grid.x() + 90 + g->cellLeft() + g->cellWidth());
    EXPECT_EQ(box.positionTwips->y(), grid.y() + g->cellTop());
}

TEST(frmVIZarado, CommentTableChoosesValuesForOneOrMarkedPictures)
{
    Editor e(5);
    e.records.AlbumPics[1].Comment = QStringLiteral("夕暮れ");
    frmVIZarado w(e.input, e.builder);
    w.resize(1000, 700);
    w.show();
    child<QTabWidget>(w, "SSTab1")->setCurrentIndex(3);
    auto* g = child<FlexGrid>(w, "MSFlexGrid3");
    ASSERT_EQ(g->rows(), 6);
    EXPECT_EQ(g->textMatrix(0, 9), QStringLiteral("Eコメントフォントサイズ(%)"));
    EXPECT_EQ(g->textMatrix(2, 17), QStringLiteral("夕暮れ"));
    auto* list = child<QListWidget>(w, "List3");

    // Row 4's gap list, Shift on row 2: -100 goes to pictures 1 to 3.
    pressCell(g, 4, 5);
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("0"));
    g->pressAt(g->colPos(5) + 10, g->rowPos(2) + 10, 1, 1);
    g->releaseAt(g->colPos(5) + 10, g->rowPos(2) + 10, 1, 1);
    emit list->itemClicked(list->item(0));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w.records().PdsPictures[size_t(i)].FrameTopGapPx[0], i >= 1 && i <= 3 ? -100 : 0) << i;
    EXPECT_EQ(g->textMatrix(3, 5), QStringLiteral("-100"));

    // One picture's font size; then a header answer for every picture.
    pressCell(g, 1, 9);
    emit list->itemClicked(list->item(1));
    EXPECT_EQ(w.records().PdsPictures[0].CommentFontPercent[1], 35.0f);
    EXPECT_EQ(w.records().PdsPictures[1].CommentFontPercent[1], 100.0f);
    test::prompt().queueInput(QStringLiteral("2"));
    pressCell(g, 0, 12);
    EXPECT_EQ(test::prompt().shown().last().title, QStringLiteral("Eコメントの上中下位置(0,1,2)の一斉変更"));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w.records().PdsPictures[size_t(i)].CommentVPos[1], 2);
    EXPECT_EQ(g->textMatrix(5, 12), QStringLiteral("下"));
}

// Long texts in the three tables (a page's top comment, a picture's title and its comment)
// show whole lines from their start, none cut at the cell's top or bottom; the narrow
// columns' headers take at most three lines for each of their own; a value list shows its
// entries without a horizontal scroll bar.
TEST(frmVIZarado, TablesShowLongTextsInWholeLinesAndHeadersInFewLines)
{
    Editor e(3);
    const QString text = QStringLiteral("十一月の三連休を使って京都と奈良を巡りました。紅葉の見頃に重なり、"
                                        "どこも大変な人出でしたが、早朝を中心に撮影しています。");
    e.records.AlbumRecord.AlbComment = text;
    for (int i = 0; i < 3; ++i)
        e.records.AlbumPics[size_t(i)].Title = e.records.AlbumPics[size_t(i)].Comment = text;
    frmVIZarado w(e.input, e.builder);
    w.resize(1280, 800);
    w.show();
    const struct
    {
        int tab;
        const char* grid;
        int col;
        std::vector<int> flexible;
    } tables[] = {{1, "MSFlexGrid1", 3, {2, 3}}, {2, "MSFlexGrid2", 11, {8, 11}}, {3, "MSFlexGrid3", 17, {17}}};
    for (const auto& t : tables) {
        SCOPED_TRACE(t.grid);
        child<QTabWidget>(w, "SSTab1")->setCurrentIndex(t.tab);
        QApplication::processEvents();
        auto* g = child<FlexGrid>(w, t.grid);
        ASSERT_GT(g->rows(), 1);
        const QImage shot = g->grab().toImage();
        const QPoint origin = g->viewport()->geometry().topLeft();
        const QRect cell = g->cellTextRect(1, t.col).translated(origin);
        EXPECT_EQ(test::inkLines(shot, QRect(cell.left(), cell.top(), cell.width(), 2)), 0) << "a line cut at the top";
        EXPECT_EQ(test::inkLines(shot, QRect(cell.left(), cell.bottom() - 1, cell.width(), 2)), 0)
            << "a line cut at the bottom";
        EXPECT_GE(test::inkLines(shot, cell), 2);
        for (int c = 0; c < g->cols(); ++c) {
            const QString header = g->textMatrix(0, c);
            if (header.isEmpty() || std::find(t.flexible.begin(), t.flexible.end(), c) != t.flexible.end() ||
                g->colPos(c) + g->colWidth(c) > g->viewport()->width() * 15.0)
                continue;
            const int parts = int(header.count(QStringLiteral("\r\n"))) + 1;
            EXPECT_LE(test::inkLines(shot, g->cellTextRect(0, c).translated(origin)), 3 * parts)
                << header.toStdString();
        }
    }
    // The frame number's list over its cell.
    child<QTabWidget>(w, "SSTab1")->setCurrentIndex(2);
    QApplication::processEvents();
    auto* frames = child<FlexGrid>(w, "MSFlexGrid2");
    pressCell(frames, 1, 3);
    auto* list = child<QListWidget>(w, "List2");
    ASSERT_TRUE(list->isVisible());
    QApplication::processEvents();
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    EXPECT_LE(list->visualItemRect(list->item(3)).bottom(), list->viewport()->height()) << "four entries show";
    EXPECT_GE(list->viewport()->width(), list->fontMetrics().horizontalAdvance(QStringLiteral("既製")));
}

TEST(frmVIZarado, TheCommentDialogTakesTheClasssFontAndEndsWhereTheCommentCellBegins)
{
    Editor e(2);
    e.records.AlbumPics[0].Comment = QStringLiteral("朝");
    e.records.AlbumPics[0].PicWidth = 3000;
    e.records.AlbumPics[0].PicHeight = 2000;
    frmVIZarado w(e.input, e.builder);
    w.resize(1000, 700);
    w.show();
    child<QTabWidget>(w, "SSTab1")->setCurrentIndex(3);
    auto* g = child<FlexGrid>(w, "MSFlexGrid3");
    w.records().PdsPictures[0].CommentFontPercent[0] = 150;
    QString title;
    double points = 0;
    QRect place;
    w.setCommentDialogHook([&](frmTextInput& box) {
        title = box.DialogTitle();
        points = box.font().pointSizeF();
        place = box.geometry();
        box.setInOutText(QStringLiteral("夕"));
    });
    pressCell(g, 1, 17);
    EXPECT_EQ(title, QStringLiteral("1 番のコメント入力"));
    EXPECT_DOUBLE_EQ(points, 18.0);
    // 716 x 546 at class F with the comment below: 5049 twips, 337 pixels high.
    EXPECT_EQ(w.records().PdsPictures[0].FramedH[0], 546);
    EXPECT_EQ(place.height(), 337);
    EXPECT_EQ(e.records.AlbumPics[0].Comment, QStringLiteral("夕"));
    EXPECT_EQ(g->textMatrix(1, 17), QStringLiteral("夕"));
    EXPECT_TRUE(e.shared.PdsAlbumEdited);
}

// The comment table's tooltips say what a click on each cell does.
TEST(frmVIZarado, CommentTableTooltipsNameWhatAClickDoes)
{
    Editor e(3);
    frmVIZarado w(e.input, e.builder);
    w.resize(1000, 700);
    w.show();
    child<QTabWidget>(w, "SSTab1")->setCurrentIndex(3);
    auto* g = child<FlexGrid>(w, "MSFlexGrid3");
    ASSERT_EQ(g->cols(), 18);
    const struct
    {
        int row, col;
        QString tip;
    } cases[] = {
        {0, 1, QString()},
        {0, 2, QStringLiteral("クリックすると全体に変更できます。")},
        {0, 17, QString()},
        {2, 0, QString()},
        {2, 1, QStringLiteral("クリックすると\r\n表示ページが表示されます。")},
        {2, 16, QStringLiteral("クリックすると変更できます。")},
        {2, 17, QStringLiteral("クリックすると編集ダイアログによりコメントの編集ができます。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
        g->dragTo(g->colPos(c.col) + 20, g->rowPos(c.row) + 20, 0);
        ASSERT_EQ(g->mouseRow(), c.row);
        ASSERT_EQ(g->mouseCol(), c.col);
        EXPECT_EQ(g->toolTipText(), c.tip);
    }
}
