// The picture table: its rules as tables, and the window's rows and cells for a small
// album and trash made by the test (thumbnails, index marking, edits, marks, resizing).

#include "app/dialogs/typedfield.h"
#include "app/foundation/albumhandback.h"
#include "app/foundation/internaltrash.h"
#include "app/picturetools/info/frmPicsTable.h"
#include "app/picturetools/info/picstablerules.h"
#include "app/picturetools/info/trashtablerules.h"
#include "control/base/derivednames.h"
#include "platform/fs/attributes.h"
#include "platform/grid/flexgrid.h"
#include "platform/printing/printcontrol.h"
#include "platform/printing/recordingprintbackend.h"
#include "platform/printing/systemprintbackend.h"
#include "platform/text/datevalue.h"
#include "tests/app/dialogs/dialogtest.h"
#include "tests/support/pdftools.h"
#include "tests/support/printedtext.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <memory>

using namespace zv;
using zv::test::child;

namespace {

// Up to 10,000,000 bytes the size is in KB, rounded at 500 bytes: 499 gives 0 KB and 500 gives 1
// KB. One byte more switches to MB, as 12,345,678 gives 12 MB. Both are grouped with commas.
TEST(PicsTableRules, AlbumSizeText)
{
    const struct
    {
        qint64 bytes;
        const char* text;
    } rows[] = {{0, "0 KB"},           {499, "0 KB"},           {500, "1 KB"},
                {1234567, "1,235 KB"}, {10000000, "10,000 KB"}, {10000001, "10 MB"},
                {12345678, "12 MB"},   {1500000000, "1,500 MB"}};
    for (const auto& r : rows)
        EXPECT_EQ(PicsTableRules::albumSizeText(r.bytes), QString::fromUtf8(r.text)) << r.bytes;
}

// Only the title and comment columns follow the grid width: columns 4 and 5 for an album, and 5
// and 6 for the trash, where the selection column comes first.
TEST(PicsTableRules, FlexibleColumnsFollowTheGridWidth)
{
    const struct
    {
        bool trash;
        double width;
        int w1, w2;
    } rows[] = {
        {false, 8655, 1650, 2820},  {false, 11050, 1650, 2820}, {false, 11051, 1650, 2820}, // half rounds to even
        {false, 11053, 1652, 2822}, {false, 13050, 2650, 3820}, {true, 12555, 2250 - 270 + 2, 3422},
        {true, 12000, 1980, 3420},
    };
    for (const auto& r : rows) {
        const auto w = PicsTableRules::flexWidths(r.trash, r.width, 270);
        EXPECT_EQ(w.col1, r.trash ? 5 : 4);
        EXPECT_EQ(w.col2, r.trash ? 6 : 5);
        EXPECT_EQ(w.width1, r.w1) << r.width;
        EXPECT_EQ(w.width2, r.w2) << r.width;
    }
}

TEST(PicsTableRules, ButtonsAndToolTips)
{
    using Caps = std::array<QString, 4>;
    // The help button follows the last shown caption: 4080 after two captions, 5400 after three,
    // 1440 with none. An empty caption's left is -1.
    const auto album = PicsTableRules::buttonPlaces(Caps{"a", "b", "", ""});
    EXPECT_EQ(album.helpLeft, 4080);
    EXPECT_EQ(album.lefts[2], -1);
    EXPECT_EQ(PicsTableRules::buttonPlaces(Caps{"a", "b", "c", ""}).helpLeft, 5400);
    EXPECT_EQ(PicsTableRules::buttonPlaces(Caps{"", "", "", ""}).helpLeft, 1440);
    // A hidden first button leaves the second at its own place.
    EXPECT_EQ(PicsTableRules::buttonPlaces(Caps{"", "b", "", ""}).lefts[1], 2760);

    // lefts are column boundaries. Before 360 there is no tip; [360, 1560) opens the
    // single-picture info; [1560, 3000) offers copy; [3000, 9000) is editable; from 9000 on, copy
    // again. Both 3000 and 8999 are inside the editable span.
    const std::array<double, 4> lefts{360, 1560, 3000, 9000};
    const struct
    {
        double x;
        const char* tip;
    } tips[] = {{100, ""},
                {400, "クリックすると個別の写真情報が表示されます"},
                {2000, "クリックするとクリップボードコピーが可能になります"},
                {3000, "クリックすると編集できます"},
                {8999, "クリックすると編集できます"},
                {9500, "クリックするとクリップボードコピーが可能になります"}};
    for (const auto& t : tips)
        EXPECT_EQ(PicsTableRules::toolTipAt(t.x, lefts), QString::fromUtf8(t.tip)) << t.x;

    // A null answer, the cancelled input, gives no value. One half-width or one full-width space
    // clears the text to empty. Two spaces are kept as given.
    EXPECT_FALSE(PicsTableRules::statusAnswer(QString()).has_value());
    EXPECT_EQ(*PicsTableRules::statusAnswer(QStringLiteral(" ")), QString());
    EXPECT_EQ(*PicsTableRules::statusAnswer(QStringLiteral("　")), QString());
    EXPECT_EQ(*PicsTableRules::statusAnswer(QStringLiteral("  ")), QStringLiteral("  "));
}

TEST(PicsTableRules, CaptionsAndInformationBox)
{
    // IndexPicNo is zero-based, so -1 is shown as index number 0. 12,345,678 bytes become 12 MB
    // through albumSizeText.
    orvi::AlbumInfo a;
    a.PicN = 2;
    a.TotalSize = 12345678;
    a.AlbDate = joinDateValue(QDate(2004, 5, 6), 0);
    a.IndexPicNo = -1;
    EXPECT_EQ(PicsTableRules::albumCaption(QStringLiteral("アルバム情報一覧"), a),
              QStringLiteral("アルバム情報一覧  写真枚数:2(12 MB)　日付:2004/05/06　ｲﾝﾃﾞｯｸｽ写真番号:0"));
    EXPECT_EQ(PicsTableRules::infoBoxText(QStringLiteral("/a/b"), a),
              QStringLiteral("/a/b\r\n写真枚数 : 2    ファイル容量 : 12 MB\r\n日付 : 2004/05/06    ｲﾝﾃﾞｯｸｽ写真番号:0"));
    EXPECT_EQ(PicsTableRules::trashCaption(QStringLiteral("ゴミ箱写真情報一覧"), 0),
              QStringLiteral("ゴミ箱写真情報一覧  写真枚数 : 0"));
}

// Three pictures under a temp album folder, with picture 1 as the index picture, shown as number
// 2. The window edits pics and album in place through pointers in PicsTableInput, so tests read
// them back to see what was stored.
class PicsTableWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = test::tempDir() + QStringLiteral("/album");
        album.PicN = 3;
        album.TotalSize = 1234567;
        album.IndexPicNo = 1;
        album.AlbTitle = QStringLiteral("秋の旅");
        album.AlbComment = QStringLiteral("京都と奈良");
        album.AlbDate = joinDateValue(QDate(2004, 5, 6), 0);
        const char* names[3] = {"a.jpg", "b.jpg", "c.jpg"};
        for (int i = 0; i < 3; ++i) {
            auto& p = pics[size_t(i)];
            p.FileName = QString::fromLatin1(names[i]);
            // One day and one hour apart: 2004/05/06 0:00, 05/07 1:00 and 05/08 2:00. A midnight
            // time is shown without its time part.
            p.TakeDate = joinDateValue(QDate(2004, 5, 6 + i), i * 3600000);
            p.PicWidth = 640;
            p.PicHeight = 480;
        }
        // A long title, so that row 1 needs more height than the 900 a thumbnail row gets.
        pics[0].Title = QStringLiteral("金閣寺の庭園と池に映る紅葉がとても美しかった日の午後");
        pics[2].Comment = QStringLiteral("奈良公園");
        // Thumbnails of the first two pictures: the small one and the older bitmap name.
        ASSERT_TRUE(test::writeFile(orvi::GetThumbnailBasePath(folder, pics[0]) + QStringLiteral("j.jpg"),
                                    test::tinyJpeg(60, 45)));
        QImage bmp(40, 30, QImage::Format_RGB32);
        bmp.fill(Qt::red);
        const QString old = orvi::GetOldThumbnailBasePath(folder, pics[1].FileName) + QStringLiteral(".bmp");
        ASSERT_TRUE(test::writeFile(old, {}));
        ASSERT_TRUE(bmp.save(old, "BMP"));

        in.PicInfoSource = QStringLiteral("album");
        in.TableCaption = QStringLiteral("アルバム情報一覧");
        // Empty captions hide their buttons: Command1 index 3 stays hidden. Index 1 is table
        // printing and index 2 is the clipboard copy.
        in.TableCmdCaption = {QStringLiteral("表印刷"), QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞ  ｺﾋﾟｰ"), QString(), QString()};
        in.AlbumInfoFolder = folder;
        in.OpenAlbFolder = folder;
        in.AlbumOpenMode = QStringLiteral("Writable");
        in.TableAlbum = &album;
        in.TablePics = &pics;
    }

    // A press and release in the middle of a cell.
    static void click(FlexGrid& g, int row, int col)
    {
        // The middle of the cell, from its column and row positions and sizes.
        const double x = g.colPos(col) + g.colWidth(col) / 2;
        const double y = g.rowPos(row) + g.rowHeight(row) / 2;
        g.pressAt(x, y);
        g.releaseAt(x, y);
    }
    static void enter(QWidget* w)
    {
        // A press alone, with no release, sent straight to the widget.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }

    QString folder;
    orvi::AlbumInfo album;
    orvi::PictureTable pics{};
    PicsTableInput in;
};

TEST_F(PicsTableWindow, AlbumRowsAndCells)
{
    frmPicsTable w(in);
    auto* g = child<FlexGrid>(w, "MSFlexGrid1");
    ASSERT_TRUE(g);
    EXPECT_EQ(w.windowTitle(),
              QStringLiteral("アルバム情報一覧  写真枚数:3(1,235 KB)　日付:2004/05/06　ｲﾝﾃﾞｯｸｽ写真番号:2"));
    // One heading row plus the three pictures.
    ASSERT_EQ(g->rows(), 4);
    ASSERT_EQ(g->cols(), 7);
    const QStringList headings = {"No", "サムネール", "ファイル名", "撮影日時", "タイトル", "コメント", "画像ｻｲｽﾞ"};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(g->textMatrix(0, c), headings[c]);
        EXPECT_EQ(g->model().cellAlignmentAt(0, c), GridAlign::CenterCenter);
    }
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(g->textMatrix(r, 0), QString::number(r));
        // A row is as high as its thumbnail, or as its texts need where they need more.
        if (r == 1)
            EXPECT_GT(g->rowHeight(r), 900);
        else
            EXPECT_EQ(g->rowHeight(r), 900);
        // The grid writes the size as "640 *480". The clipboard writes "640×480" and the box
        // "640*\n480".
        EXPECT_EQ(g->textMatrix(r, 6), QStringLiteral("640 *480"));
        EXPECT_EQ(g->textMatrix(r, 3), dateValueText(pics[size_t(r - 1)].TakeDate));
        // Only the index picture's number is red and bold.
        const GridCell& no = g->model().cell(r, 0);
        // Row 2 is picture 1, the index picture.
        EXPECT_EQ(no.bold, r == 2) << r;
        EXPECT_EQ(no.foreColor.value_or(0), r == 2 ? 0x0000FF : 0) << r;
    }
    EXPECT_EQ(g->textMatrix(1, 3), QStringLiteral("2004/05/06"));
    // The hour has no leading zero in the grid: "1:00:00".
    EXPECT_EQ(g->textMatrix(2, 3), QStringLiteral("2004/05/07 1:00:00"));
    // The thumbnail, from the small file or the older bitmap; none for the third picture.
    EXPECT_FALSE(g->model().cell(1, 1).picture.isNull());
    EXPECT_FALSE(g->model().cell(2, 1).picture.isNull());
    EXPECT_TRUE(g->model().cell(3, 1).picture.isNull());
    EXPECT_EQ(g->textMatrix(3, 5), QStringLiteral("奈良公園"));
    // A long Japanese title goes in whole: the grid breaks it at the column's width of the
    // moment, which follows the window.
    EXPECT_EQ(g->textMatrix(1, 4), pics[0].Title);
    EXPECT_TRUE(child<QWidget>(w, "Command1", 1)->isVisibleTo(&w));
    EXPECT_FALSE(child<QWidget>(w, "Command1", 3)->isVisibleTo(&w));
    const QString info = child<QTextEdit>(w, "Text2")->toPlainText();
    EXPECT_TRUE(info.startsWith(folder));
    EXPECT_TRUE(info.contains(QStringLiteral("写真枚数 : 3    ファイル容量 : 1,235 KB")));
    EXPECT_TRUE(info.contains(QStringLiteral("日付 : 2004/05/06    ｲﾝﾃﾞｯｸｽ写真番号:2")));
    EXPECT_EQ(child<QLabel>(w, "Panel1")->text(), QStringLiteral("秋の旅"));
    EXPECT_EQ(child<QLabel>(w, "Panel2")->text(), QStringLiteral("京都と奈良"));
}

TEST_F(PicsTableWindow, WideningWidensTitleAndCommentOnly)
{
    frmPicsTable w(in);
    w.show();
    auto* g = child<FlexGrid>(w, "MSFlexGrid1");
    EXPECT_EQ(g->colWidth(4), 1650);
    EXPECT_EQ(g->colWidth(5), 2820);
    w.resize(13050 / 15, w.height());
    EXPECT_EQ(g->colWidth(4), 2650);
    EXPECT_EQ(g->colWidth(5), 3820);
    // The file-name column keeps its fixed 1440 while the flexible ones grow.
    EXPECT_EQ(g->colWidth(2), 1440);
    // 300×200 is below the least window size, so the columns return to 1650 and the info box keeps
    // at least 4335 twips at 15 per pixel.
    w.resize(300, 200); // never below the least sizes
    EXPECT_EQ(g->colWidth(4), 1650);
    EXPECT_GE(child<QWidget>(w, "Text2")->width(), 4335 / 15);
}

TEST_F(PicsTableWindow, EditingTitleDateAndComment)
{
    frmPicsTable w(in);
    w.show();
    auto* g = child<FlexGrid>(w, "MSFlexGrid1");
    auto* box = child<QPlainTextEdit>(w, "Text1");
    // Row 2, column 4 is picture 1's title. Its number cell is bold as the index picture and must
    // stay so after the redraw.
    click(*g, 2, 4);
    ASSERT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isReadOnly());
    box->setPlainText(QStringLiteral("東大寺"));
    enter(box);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(pics[1].Title, QStringLiteral("東大寺"));
    EXPECT_EQ(g->textMatrix(2, 4), QStringLiteral("東大寺"));
    EXPECT_TRUE(g->model().cell(2, 0).bold); // the number cell kept its marking

    // A date that is no date: the message, the old date kept, the box still open.
    const double before = pics[0].TakeDate;
    // Column 3 is the date. "きのう" is no date: one message, the old date kept, the box open. A
    // valid date then commits on Enter.
    click(*g, 1, 3);
    box->setPlainText(QStringLiteral("きのう"));
    enter(box);
    EXPECT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(pics[0].TakeDate, before);
    EXPECT_TRUE(box->isVisible());
    box->setPlainText(QStringLiteral("2003/01/02"));
    enter(box);
    EXPECT_EQ(pics[0].TakeDate, joinDateValue(QDate(2003, 1, 2), 0));
    EXPECT_EQ(g->textMatrix(1, 3), QStringLiteral("2003/01/02"));

    // An open comment edit is stored by a click on another cell.
    click(*g, 3, 5);
    box->setPlainText(QStringLiteral("鹿"));
    click(*g, 1, 6);
    EXPECT_EQ(pics[2].Comment, QStringLiteral("鹿"));
    EXPECT_TRUE(box->isVisible()); // the size, ready to copy
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(box->toPlainText(), QStringLiteral("640*\n480"));
    // Edits to pictures leave the album's own title as it was.
    EXPECT_EQ(album.AlbTitle, QStringLiteral("秋の旅"));
}

// The album's information file holds titles and comments in CP932: a character it cannot
// hold, typed, pasted or committed by an input method, is left out alone and named with the
// column in a note beside the box (no message box), and the rest is what the album keeps,
// also when the user leaves the cell by clicking another; the look-alikes of the Japanese
// signs are stored as the file's own.
TEST_F(PicsTableWindow, ATitleOrCommentTheFileCannotHoldKeepsItsStorableRest)
{
    frmPicsTable w(in);
    w.show();
    auto* g = child<FlexGrid>(w, "MSFlexGrid1");
    auto* box = child<QPlainTextEdit>(w, "Text1");
    // The three ways text reaches the box: pasted through the clipboard, committed by an input
    // method, and typed key by key. Each case uses one.
    const auto paste = [box](const QString& text) {
        QApplication::clipboard()->setText(text);
        box->paste();
    };
    const auto commit = [box](const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(box, &event);
    };
    const struct
    {
        int col;
        QString given, kept, field;
        QStringList characters; // named in the note: every one left out since the box took the keyboard
        // A pointer to member, so one loop checks either Title or Comment.
        QString orvi::PictureInfo::*text;
        std::function<void(const QString&)> give;
    } cases[] = {
        {4,
         QStringLiteral("Café du Lac"),
         QStringLiteral("Caf du Lac"),
         QStringLiteral("タイトル"),
         {QStringLiteral("é")},
         &orvi::PictureInfo::Title,
         paste},
        {5,
         QStringLiteral("紅葉🍁の寺"),
         QStringLiteral("紅葉の寺"),
         QStringLiteral("コメント"),
         {QStringLiteral("🍁")},
         &orvi::PictureInfo::Comment,
         commit},
        {4,
         QStringLiteral("Genève à midi"),
         QStringLiteral("Genve  midi"),
         QStringLiteral("タイトル"),
         {QStringLiteral("è"), QStringLiteral("à")},
         &orvi::PictureInfo::Title,
         [box](const QString& t) { test::typeInto(box, t); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        test::prompt().clear();
        click(*g, 2, c.col);
        // Selecting all first makes the given text replace the cell's old content.
        box->selectAll();
        c.give(c.given);
        EXPECT_EQ(box->toPlainText(), c.kept);
        // No message box may appear. The recorded texts, joined by "|", are printed on failure.
        EXPECT_TRUE(test::prompt().shown().isEmpty()) << test::prompt().shownTexts().join(u'|').toStdString();
        // The note names the column in 「」, then every dropped character in its own brackets, in
        // order.
        EXPECT_TRUE(ShownTypedNote(box).startsWith(QStringLiteral("「") + c.field +
                                                   QStringLiteral("」に保存できない文字「") +
                                                   c.characters.join(QStringLiteral("」「")) + QStringLiteral("」")))
            << ShownTypedNote(box).toStdString();
        EXPECT_TRUE(box->isVisible());
        // Left by a click on another cell: what was kept is stored.
        click(*g, 3, 2);
        EXPECT_EQ(pics[1].*c.text, c.kept);
        EXPECT_EQ(g->textMatrix(2, c.col), c.kept);
    }
    click(*g, 2, 4);
    // Enter commits the title with the sign replaced by the form the file holds.
    box->setPlainText(QStringLiteral("10〜12月"));
    enter(box);
    EXPECT_EQ(pics[1].Title, QStringLiteral("10～12月"));
    EXPECT_FALSE(box->isVisible());
}

TEST_F(PicsTableWindow, ClosingStoresTheOpenEdit)
{
    frmPicsTable w(in);
    w.show();
    auto* g = child<FlexGrid>(w, "MSFlexGrid1");
    auto* box = child<QPlainTextEdit>(w, "Text1");
    click(*g, 3, 4);
    box->setPlainText(QStringLiteral("法隆寺"));
    // Closing commits the open title edit to record 2, row 3.
    w.close();
    EXPECT_EQ(pics[2].Title, QStringLiteral("法隆寺"));
}

// What is typed goes to the album while the table stays open: a committed cell at once, the
// cell still being typed at the next look, as its text stands, the box left open with its
// cursor where it was; the table's own record changes only at the commit. A half-typed date
// is no date; nothing unchanged is handed again.
TEST_F(PicsTableWindow, WhatIsTypedGoesToTheAlbumWhileTheTableStaysOpen)
{
    // handed counts WriteBack calls, while last and lastAlbum keep the newest arguments handed.
    int handed = 0;
    orvi::AlbumInfo lastAlbum;
    auto last = std::make_unique<orvi::PictureTable>();
    in.WriteBack = [&](const orvi::AlbumInfo& a, const orvi::PictureTable& p) {
        ++handed;
        lastAlbum = a;
        *last = p;
    };
    frmPicsTable w(in);
    w.show();
    // A writable album has a hand-back; a read-only one has none, as ReadOnlyAlbumRefusesEdits
    // shows.
    ASSERT_TRUE(w.handBack());
    auto* g = child<FlexGrid>(w, "MSFlexGrid1");
    auto* box = child<QPlainTextEdit>(w, "Text1");
    // check hands back only what differs from what was last handed, so with no change nothing
    // goes.
    w.handBack()->check();
    EXPECT_EQ(handed, 0) << "nothing changed yet";

    click(*g, 1, 4);
    QTest::keyClicks(box, QStringLiteral("Lac"));
    // Leaving the title cell commits it, and the commit is handed at once, without a check.
    click(*g, 2, 4); // leaves the first cell: stored and handed at once
    EXPECT_EQ(handed, 1);
    EXPECT_EQ((*last)[0].Title, pics[0].Title);
    EXPECT_TRUE(pics[0].Title.contains(QStringLiteral("Lac")));

    // The box now holds row 2's title. The cursor is moved to 2 to prove that check leaves it
    // there and keeps focus in the box.
    test::typeInto(box, QStringLiteral("Geneve"));
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(2);
    box->setTextCursor(cursor);
    w.handBack()->check();
    EXPECT_EQ(handed, 2);
    EXPECT_EQ((*last)[1].Title, QStringLiteral("Geneve"));
    // The handed table has the typed text, but the window's record waits for the commit.
    EXPECT_EQ(pics[1].Title, QString()) << "the record changes at the commit";
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(w.focusWidget(), box);
    EXPECT_EQ(box->textCursor().position(), 2);
    w.handBack()->check();
    EXPECT_EQ(handed, 2) << "the same text is not handed again";

    const double date = pics[2].TakeDate;
    click(*g, 3, 3);
    // "2003/01/" is no date, so the handed table keeps the old date. The full date is taken at the
    // next check.
    box->setPlainText(QStringLiteral("2003/01/"));
    w.handBack()->check();
    EXPECT_EQ((*last)[2].TakeDate, date);
    box->setPlainText(QStringLiteral("2003/01/02"));
    w.handBack()->check();
    EXPECT_EQ((*last)[2].TakeDate, joinDateValue(QDate(2003, 1, 2), 0));

    // A click on Panel1 asks for the album title. The queued input answers it, and the new title
    // is handed with the album.
    test::prompt().queueInput(QStringLiteral("湖の旅"));
    QTest::mouseClick(child<QLabel>(w, "Panel1"), Qt::LeftButton);
    EXPECT_EQ(lastAlbum.AlbTitle, QStringLiteral("湖の旅"));
    w.close();
}

// A date box opened and left as it showed changes nothing: the cell shows whole seconds, and the
// date keeps the fraction it had, neither handed to the album nor stored at the commit; a date
// typed over it is taken.
TEST_F(PicsTableWindow, ADateBoxOpenedAndLeftChangesNothing)
{
    // 37.4 seconds after midnight: the box shows 0:00:37 without the fraction.
    pics[0].TakeDate = joinDateValue(QDate(2004, 5, 6), 37 * 1000 + 400);
    const double exact = pics[0].TakeDate;
    int handed = 0;
    in.WriteBack = [&](const orvi::AlbumInfo&, const orvi::PictureTable&) { ++handed; };
    frmPicsTable w(in);
    w.show();
    auto* g = child<FlexGrid>(w, "MSFlexGrid1");
    auto* box = child<QPlainTextEdit>(w, "Text1");
    click(*g, 1, 3);
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->toPlainText(), QStringLiteral("2004/05/06 0:00:37"));
    w.handBack()->check();
    // Leaving commits the unchanged text, yet the 0.4 seconds survive and nothing is handed.
    click(*g, 2, 4); // the date cell left: its commit
    EXPECT_EQ(handed, 0) << "nothing changed";
    EXPECT_EQ(pics[0].TakeDate, exact);

    click(*g, 1, 3);
    box->setPlainText(QStringLiteral("2004/05/06 0:00:38"));
    click(*g, 2, 4);
    EXPECT_EQ(handed, 1);
    // A typed 0:00:38 is stored as exactly 38,000 ms, with no fraction kept.
    EXPECT_EQ(pics[0].TakeDate, joinDateValue(QDate(2004, 5, 6), 38 * 1000));
}

TEST_F(PicsTableWindow, ClipboardCopyAndHelp)
{
    // A title with a comma and CR LF, to show the copy writes it without quoting.
    pics[1].Title = QStringLiteral("東大寺, 大仏\r\n殿");
    frmPicsTable w(in);
    w.show();
    QTest::mouseClick(child<QPushButton>(w, "Command1", 2), Qt::LeftButton);
    const QString text = QGuiApplication::clipboard()->text();
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 9);
    EXPECT_EQ(lines[0], QStringLiteral("写真一覧表"));
    EXPECT_EQ(lines[1], QStringLiteral("フォルダ名 : ") + folder);
    EXPECT_EQ(lines[2], QStringLiteral("写真枚数 : 3    ファイル容量 : 1,235 KB"));
    EXPECT_EQ(lines[3], QStringLiteral("ｲﾝﾃﾞｯｸｽ写真番号:2"));
    EXPECT_EQ(lines[4], QString());
    // Fields are joined by ", ". Picture 0 has no comment, which leaves ", ," before the size.
    EXPECT_EQ(lines[6], QStringLiteral("1, a.jpg, 2004/05/06, ") + pics[0].Title + QStringLiteral(", , 640×480"));
    // Titles go in as they are, commas and line breaks included; the text ends with CR LF.
    EXPECT_TRUE(text.contains(QStringLiteral("2, b.jpg, 2004/05/07 1:00:00, 東大寺, 大仏\r\n殿, , 640×480\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("3, c.jpg, 2004/05/08 2:00:00, , 奈良公園, 640×480\r\n")));

    // Command1 index 5 is the help button. Its title drops the size from the window caption.
    QTest::mouseClick(child<QPushButton>(w, "Command1", 5), Qt::LeftButton);
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("アルバム情報一覧  写真枚数:3　日付:2004/05/06"));
    EXPECT_TRUE(test::prompt().shown()[0].text.startsWith(QStringLiteral("現在開いているアルバム")));
}

TEST_F(PicsTableWindow, ReadOnlyAlbumRefusesEdits)
{
    in.AlbumOpenMode = QStringLiteral("ReadOnly");
    // Any hand-back fails the test. A read-only album has no hand-back object at all.
    in.WriteBack = [](const orvi::AlbumInfo&, const orvi::PictureTable&) { FAIL() << "nothing to hand back"; };
    frmPicsTable w(in);
    w.show();
    EXPECT_FALSE(w.handBack());
    auto* g = child<FlexGrid>(w, "MSFlexGrid1");
    auto* box = child<QPlainTextEdit>(w, "Text1");
    // Title, date and comment open no box. The file name, column 2, opens read-only.
    for (int col : {3, 4, 5}) {
        click(*g, 1, col);
        EXPECT_FALSE(box->isVisible()) << col;
    }
    click(*g, 1, 2);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->isReadOnly());
    // The answer to the Panel1 question is not stored for a read-only album.
    test::prompt().queueInput(QStringLiteral("new"));
    QTest::mouseClick(child<QLabel>(w, "Panel1"), Qt::LeftButton);
    EXPECT_EQ(album.AlbTitle, QStringLiteral("秋の旅"));
}

TEST_F(PicsTableWindow, StatusBarTakesAlbumTitleAndComment)
{
    frmPicsTable w(in);
    w.show();
    // A single full-width space clears the title and its panel. A null answer, the cancelled
    // input, keeps the comment.
    test::prompt().queueInput(QStringLiteral("　"));
    QTest::mouseClick(child<QLabel>(w, "Panel1"), Qt::LeftButton);
    EXPECT_EQ(album.AlbTitle, QString());
    EXPECT_EQ(child<QLabel>(w, "Panel1")->text(), QString());
    test::prompt().queueInput(QString());
    QTest::mouseClick(child<QLabel>(w, "Panel2"), Qt::LeftButton);
    EXPECT_EQ(album.AlbComment, QStringLiteral("京都と奈良"));
}

// A correction of letter case is a change of the user's too.
TEST_F(PicsTableWindow, InformationWindowTakesBackChangesOfLetterCaseToo)
{
    frmPicsTable w(in);
    w.show();
    // The title is changed after construction, and the window refills from the table.
    pics[0].Title = QStringLiteral("Kyoto");
    w.FillPicsTable(0);
    PicInfoPlace seen;
    // The callback stands in for the information window. What it returns is taken back into the
    // table.
    w.setInfoWindow([&](const PicInfoPlace& place, const orvi::PictureInfo& p) {
        seen = place;
        orvi::PictureInfo changed = p;
        // Only the case differs, "Kyoto" against "KYOTO", yet it must count as a change.
        changed.Title = QStringLiteral("KYOTO");
        changed.Comment = QStringLiteral("雨");
        changed.NonOverScan = !p.NonOverScan;
        return changed;
    });
    auto* g = child<FlexGrid>(w, "MSFlexGrid1");
    // The thumbnail cell of row 1 opens picture index 0.
    click(*g, 1, 1);
    EXPECT_EQ(seen.InfoPicNo, 0);
    EXPECT_EQ(pics[0].Title, QStringLiteral("KYOTO"));
    EXPECT_EQ(pics[0].Comment, QStringLiteral("雨"));
    EXPECT_TRUE(pics[0].NonOverScan);
    EXPECT_EQ(g->textMatrix(1, 5), QStringLiteral("雨"));
}

TEST_F(PicsTableWindow, TrashRowsAndMarks)
{
    // Capacity-sized entries of which two are used, with trash numbers 7 and 8.
    TrashEntries entries(kTrashCapacity);
    TrashNumbers numbers{};
    for (int i = 0; i < 2; ++i) {
        entries[size_t(i)].OriginFolder = QStringLiteral("/home/u/写真/旅行%1").arg(i);
        entries[size_t(i)].PicInfo = pics[size_t(i)];
        numbers[size_t(i)] = int16_t(7 + i);
    }
    PicsTableInput t;
    t.PicInfoSource = QStringLiteral("Trash");
    t.TableCaption = QStringLiteral("ゴミ箱写真情報一覧");
    t.TableCmdCaption = {QStringLiteral("元に戻す"), QStringLiteral("選択削除"),
                         QStringLiteral("　ゴミ箱を　　空にする"), QString()};
    t.TrashN = 2;
    t.Entries = &entries;
    t.TrashNos = &numbers;
    frmPicsTable w(t);
    w.show();
    auto* g = child<FlexGrid>(w, "MSFlexGrid1");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ゴミ箱写真情報一覧  写真枚数 : 2"));
    ASSERT_EQ(g->rows(), 3);
    // Eight columns: the selection column at 1 pushes the album columns right, and column 2 is the
    // origin folder.
    ASSERT_EQ(g->cols(), 8);
    EXPECT_GT(w.SelColWidth(), 0);
    EXPECT_EQ(g->colWidth(1), w.SelColWidth());
    EXPECT_EQ(g->textMatrix(0, 2), QStringLiteral("元アルバム(元フォルダ)"));
    EXPECT_EQ(g->textMatrix(2, 3), QStringLiteral("b.jpg"));
    EXPECT_EQ(g->textMatrix(1, 7), QStringLiteral("640 *480"));
    EXPECT_FALSE(child<QStatusBar>(w, "StatusBar1")->isVisible());
    EXPECT_FALSE(child<QWidget>(w, "Text2")->isVisible());
    EXPECT_EQ(w.TrashRestoreN(), 0);

    // A click on the selection column toggles the mark between -1 and 0, and the cell's back
    // colour follows it.
    click(*g, 2, 1);
    EXPECT_EQ(w.TrashSelected(1), -1);
    EXPECT_EQ(g->model().cell(2, 1).backColor.value_or(0), int32_t(0x8000000D));
    click(*g, 2, 1);
    EXPECT_EQ(w.TrashSelected(1), 0);
    EXPECT_EQ(g->model().cell(2, 1).backColor.value_or(0), int32_t(0x80000005));

    // The row's number cell opens the entry's information; nothing flows back.
    PicInfoPlace seen;
    w.setInfoWindow([&](const PicInfoPlace& place, const orvi::PictureInfo& p) {
        seen = place;
        orvi::PictureInfo changed = p;
        changed.Title = QStringLiteral("x");
        return changed;
    });
    click(*g, 2, 0);
    // Row 2's number cell opens entry 1 with its trash number 8. The changed title returned is not
    // stored, and the mark is untouched.
    EXPECT_EQ(seen.InfoPicNo, 1);
    EXPECT_EQ(seen.TrashNo, 8);
    EXPECT_EQ(w.TrashSelected(1), 0);
    EXPECT_EQ(entries[1].PicInfo.Title, pics[1].Title);

    // A cell opens read-only; Enter changes nothing.
    auto* box = child<QPlainTextEdit>(w, "Text1");
    // Row 1, column 2 opens read-only with entry 0's origin folder.
    click(*g, 1, 2);
    ASSERT_TRUE(box->isVisible());
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(box->toPlainText(), entries[0].OriginFolder);
}

TEST_F(PicsTableWindow, EmptyTrash)
{
    TrashEntries entries(kTrashCapacity);
    PicsTableInput t;
    // "TRASH" in capitals still selects the trash, which gives one heading row and a count of 0.
    t.PicInfoSource = QStringLiteral("TRASH");
    t.TableCaption = QStringLiteral("ゴミ箱写真情報一覧");
    t.Entries = &entries;
    frmPicsTable w(t);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ゴミ箱写真情報一覧  写真枚数 : 0"));
    EXPECT_EQ(child<FlexGrid>(w, "MSFlexGrid1")->rows(), 1);
    // The help button stands where the first command button would.
    EXPECT_EQ(child<QWidget>(w, "Command1", 5)->x(), 1440 / 15);
}

TEST(TrashTableRules, ChosenEntriesAndQuestions)
{
    const struct
    {
        // marks holds one value per entry, -1 when marked. col and row are the press, rowSel the
        // drag's other end. chosen lists zero-based entries, one less than the row.
        QList<int> marks;
        int col, row, rowSel;
        QList<int> chosen;
    } cases[] = {
        {{0, -1, 0, -1, 0}, 2, 1, 1, {1, 3}},      // marks only
        {{0, 0, 0, 0, 0}, 1, 2, 2, {}},            // a single row adds nothing beyond its mark
        {{0, 0, 0, 0, 0}, 1, 2, 4, {1, 2, 3}},     // a drag down, both ends
        {{-1, 0, 0, 0, 0}, 1, 4, 2, {0, 1, 2, 3}}, // a drag up, with a mark
        {{0, 0, 0, 0, 0}, 3, 2, 4, {}},            // a drag outside the selection column
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrashTableRules::chosenEntries(c.marks, 5, c.col, c.row, c.rowSel), c.chosen) << c.row << c.rowSel;

    // Numbers are one-based, with runs joined: entries 0, 1, 2 become 1-3; 4 becomes 5; 6 and 7
    // become 7-8.
    EXPECT_TRUE(TrashTableRules::restoreQuestion({0, 1, 2, 4, 6, 7})
                    .startsWith(QStringLiteral("選択されている写真、\r\n\r\n 1-3, 5, 7-8\r\n\r\nを元に戻します。")));
    QList<int> many;
    for (int i = 0; i < 60; i += 2)
        many << i;
    // Thirty numbers make the third line too long. It keeps a leading space and 80 characters,
    // then ", ･･･", 5 characters.
    const QString cut = TrashTableRules::restoreQuestion(many).split(QStringLiteral("\r\n"))[2];
    EXPECT_EQ(cut.size(), 1 + 80 + 5);
    EXPECT_TRUE(cut.endsWith(QStringLiteral(", ･･･")));

    QList<int> fortyFive;
    for (int i = 0; i < 45; ++i)
        fortyFive << i;
    const QStringList lines = TrashTableRules::deleteQuestion(fortyFive).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[1].split(QStringLiteral(", ")).size(), 20);
    EXPECT_EQ(lines[2].split(QStringLiteral(", ")).first(), QStringLiteral("21"));
    EXPECT_EQ(lines[3], QStringLiteral("41, 42, 43, 44, 45"));
    EXPECT_EQ(lines[6], QStringLiteral("(永久削除されると復元は出来ません)"));
}

TEST(PicsTableRules, PrintedCells)
{
    orvi::PictureInfo p;
    p.FileName = QStringLiteral("IMG_0002.JPG");
    p.TakeDate = joinDateValue(QDate(2004, 5, 7), 0);
    p.PicWidth = 480;
    p.PicHeight = 640;
    // Index 1 prints as "2". Date and time split by CR LF, with the time given a two-digit hour.
    // The size goes as width, CR LF, then " *" and height.
    EXPECT_EQ(PicsTableRules::printCells(1, p),
              (QStringList{"2", "IMG_0002.JPG", "2004/05/07\r\n00:00:00", "", "", "480\r\n *640"}));
    EXPECT_EQ(PicsTableRules::printTitle(QStringLiteral("/home/u/F")), QStringLiteral("アルバム情報一覧(/home/u/F)"));
}

// A trash of five entries numbered 0..4 made on disk, shown by the window.
class TrashTableWindow : public ::testing::Test
{
protected:
    // Five entries, numbered 0 to 4, each with a picture file and a thumbnail, saved to the trash
    // information file. Every other slot is free.
    void SetUp() override
    {
        folders = TrashFolders::inDataFolder(test::tempDir() + QStringLiteral("/data"));
        numbers.fill(int16_t(TrashInfoFile::kFreeNumber));
        trash = std::make_unique<InternalTrash>(folders, numbers, types);
        QDir().mkpath(folders.TrashSFolder);
        for (int i = 0; i < 5; ++i) {
            const QString name = QStringLiteral("P%1.jpg").arg(i);
            // Entry i's trash number is i, so file(i) names entry i's picture.
            trash->TrashNos()[size_t(i)] = int16_t(i);
            trash->Entries()[size_t(i)].OriginFolder = QStringLiteral("/album");
            trash->Entries()[size_t(i)].PicInfo.FileName = name;
            // Only the thumbnail's existence matters, hence its one-byte content.
            ASSERT_TRUE(test::writeFile(file(i), test::tinyJpeg(8, 6)));
            ASSERT_TRUE(test::writeFile(
                orvi::GetThumbnailBasePath(folders.TrashFolder, InternalTrash::GetTrashFileName(i, name)) + "j.jpg",
                "t"));
        }
        trash->setTrashN(5);
        ASSERT_TRUE(trash->SaveTrashInfo());
        in.PicInfoSource = QStringLiteral("Trash");
        in.TableCaption = QStringLiteral("ゴミ箱写真情報一覧");
        in.TableCmdCaption = {QStringLiteral("元に戻す"), QStringLiteral("選択削除"),
                              QStringLiteral("　ゴミ箱を　　空にする"), QString()};
        in.TrashFolder = folders.TrashFolder;
        in.TrashN = trash->TrashN();
        in.Entries = &trash->Entries();
        in.TrashNos = &trash->TrashNos();
        in.Trash = trash.get();
    }
    QString file(int n) const
    {
        return folders.TrashFolder + QLatin1Char('/') +
               InternalTrash::GetTrashFileName(n, QStringLiteral("P%1.jpg").arg(n));
    }
    // Presses the selection column of a row. Row r marks entry r - 1.
    static void mark(FlexGrid& g, int row)
    {
        const double x = g.colPos(1) + g.colWidth(1) / 2;
        const double y = g.rowPos(row) + g.rowHeight(row) / 2;
        g.pressAt(x, y);
        g.releaseAt(x, y);
    }

    TrashFolders folders;
    TrashNumbers numbers{};
    PictureTypes types{{"jpg"}, 0};
    std::unique_ptr<InternalTrash> trash;
    // A separate number array for a second InternalTrash that reads the saved file back.
    TrashNumbers numbers2{};
    PicsTableInput in;
};

TEST_F(TrashTableWindow, DeleteForGoodKeepsTheOthersWithTheirFiles)
{
    frmPicsTable w(in);
    w.show();
    auto* g = child<FlexGrid>(w, "MSFlexGrid1");
    // Nothing chosen: the message, nothing else.
    w.Command1_Click(2);
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown()[0].text, QStringLiteral("永久削除する写真が選定されていません。"));
    // Rows 2 and 4, entries 1 and 3.
    mark(*g, 2);
    mark(*g, 4);
    // Cancel changes nothing.
    test::prompt().queueAnswer(MsgResult::Cancel);
    w.Command1_Click(2);
    EXPECT_EQ(trash->TrashN(), 5);
    EXPECT_EQ(w.TrashSelected(1), -1);

    test::prompt().queueAnswer(MsgResult::OK);
    w.Command1_Click(2);
    const auto& shown = test::prompt().shown();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[2].title, QStringLiteral("選択写真を永久削除"));
    // The question names them one-based: 2 and 4.
    EXPECT_EQ(shown[2].text.split(QStringLiteral("\r\n"))[1], QStringLiteral("2, 4"));
    ASSERT_EQ(trash->TrashN(), 3);
    // The remaining entries close up at the front, keeping their numbers 0, 2 and 4, and the
    // fourth slot is freed.
    EXPECT_EQ((QList<int>{trash->TrashNos()[0], trash->TrashNos()[1], trash->TrashNos()[2]}), (QList<int>{0, 2, 4}));
    EXPECT_EQ(trash->TrashNos()[3], TrashInfoFile::kFreeNumber);
    for (int n : {0, 2, 4})
        EXPECT_TRUE(QFile::exists(file(n))) << n;
    for (int n : {1, 3})
        EXPECT_FALSE(QFile::exists(file(n))) << n;
    EXPECT_FALSE(QFile::exists(
        orvi::GetThumbnailBasePath(folders.TrashFolder, InternalTrash::GetTrashFileName(1, "P1.jpg")) + "j.jpg"));
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral("  写真枚数 : 3")));
    // One heading row plus the three entries left, with every mark cleared.
    EXPECT_EQ(g->rows(), 4);
    EXPECT_EQ(w.TrashSelected(0) + w.TrashSelected(1) + w.TrashSelected(2), 0);
    EXPECT_TRUE(w.isVisible());
    // The file agrees with what is left.
    InternalTrash again(folders, numbers2, types);
    again.LoadTrashInfo();
    EXPECT_EQ(again.TrashN(), 3);
}

TEST_F(TrashTableWindow, AnEntryWhoseFileCannotGoStays)
{
    // Where entry 1's picture is, a folder with something in it stands: it cannot be deleted.
    QFile::remove(file(1));
    ASSERT_TRUE(QDir().mkpath(file(1) + QStringLiteral("/inside")));
    frmPicsTable w(in);
    w.show();
    auto* g = child<FlexGrid>(w, "MSFlexGrid1");
    mark(*g, 2);
    mark(*g, 3);
    test::prompt().queueAnswer(MsgResult::OK);
    w.Command1_Click(2);
    // Entry 2, row 3, goes. Entry 1 stays with its name, and a second message names P1.jpg.
    ASSERT_EQ(trash->TrashN(), 4);
    EXPECT_EQ(trash->Entries()[1].PicInfo.FileName, QStringLiteral("P1.jpg"));
    EXPECT_FALSE(QFile::exists(file(2)));
    ASSERT_EQ(test::prompt().shown().size(), 2);
    EXPECT_TRUE(test::prompt().shown()[1].text.contains(QStringLiteral("P1.jpg")));
}

TEST_F(TrashTableWindow, RestoreReturnsTheChosenAndEmptyingClearsEverything)
{
    {
        frmPicsTable w(in);
        w.show();
        auto* g = child<FlexGrid>(w, "MSFlexGrid1");
        // Rows 1, 2, 3 and 5 mark entries 0, 1, 2 and 4, shown one-based as " 1-3, 5".
        for (int row : {1, 2, 3, 5})
            mark(*g, row);
        test::prompt().queueAnswer(MsgResult::OK);
        w.Command1_Click(1);
        EXPECT_EQ(test::prompt().shown().last().text.split(QStringLiteral("\r\n"))[2], QStringLiteral(" 1-3, 5"));
        // TrashRestoreNos receives entry indices, and the window is accepted.
        EXPECT_EQ(in.TrashRestoreNos, (QList<int>{0, 1, 2, 4}));
        EXPECT_EQ(w.TrashRestoreN(), 4);
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    // Cleared, so that emptying is seen to add nothing to it.
    in.TrashRestoreNos.clear();
    frmPicsTable w(in);
    test::prompt().queueAnswer(MsgResult::OK);
    // Index 3 empties the trash after its question.
    w.Command1_Click(3);
    EXPECT_EQ(test::prompt().shown().last().title, QStringLiteral("ゴミ箱を空にする"));
    EXPECT_TRUE(in.TrashRestoreNos.isEmpty());
    EXPECT_EQ(trash->TrashN(), 0);
    EXPECT_EQ(trash->TrashNos()[0], TrashInfoFile::kFreeNumber);
    // Only the list that keeps the trash's information folders hidden stays.
    EXPECT_EQ(QDir(folders.TrashFolder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral(".hidden")});
    EXPECT_TRUE(hiddenList(folders.TrashFolder).contains(QStringLiteral("sFolder")));
    EXPECT_TRUE(QDir(folders.TrashSFolder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QDir(folders.TrashSFolder).exists());
    InternalTrash again(folders, numbers2, types);
    // A fresh read of the trash information after emptying finds no entries.
    again.SyncTrashInfo();
    EXPECT_EQ(again.TrashN(), 0);
}

TEST_F(PicsTableWindow, TablePreviewPagesAndPrint)
{
    // 300 pictures make a preview of several pages; the page buttons wrap around.
    album.PicN = 300;
    for (int i = 0; i < 300; ++i) {
        pics[size_t(i)].FileName = QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0'));
        pics[size_t(i)].Title = QStringLiteral("題%1").arg(i);
    }
    RecordingPrintBackend backend;
    PrintControl printer;
    printer.setBackend(&backend);
    // Set to 1 so that the preview is seen to set it to 0.
    int nonEdge = 1;
    in.Printer = &printer;
    in.NonEdgePrint = &nonEdge;
    frmPicsTable w(in);
    w.show();
    auto* button = child<QPushButton>(w, "Command1", 1);
    // The first press shows the preview and renames the button. A second press asks whether to
    // print.
    w.Command1_Click(1);
    EXPECT_EQ(nonEdge, 0);
    EXPECT_EQ(button->text(), QStringLiteral("表印刷実行？"));
    PrintControl* preview = w.previewControl();
    ASSERT_TRUE(preview->isVisible());
    EXPECT_FALSE(child<FlexGrid>(w, "MSFlexGrid1")->isVisible());
    const int pages = preview->pageCount();
    ASSERT_GE(pages, 3);
    auto* label = child<QLabel>(w, "Label1");
    EXPECT_EQ(label->text(), QStringLiteral("1/%1").arg(pages));
    EXPECT_TRUE(child<QWidget>(w, "Frame1")->isVisible());
    // Command2_Click(0) steps back from page 1 and wraps to the last page, and Command2_Click(1)
    // wraps back to 1.
    w.Command2_Click(0);
    EXPECT_EQ(label->text(), QStringLiteral("%1/%1").arg(pages));
    w.Command2_Click(1);
    EXPECT_EQ(label->text(), QStringLiteral("1/%1").arg(pages));
    EXPECT_TRUE(test::prompt().shown().isEmpty());

    // No to the question: back to the grid without printing.
    test::prompt().queueAnswer(MsgResult::No);
    w.Command1_Click(1);
    EXPECT_EQ(test::prompt().shown().last().text, QStringLiteral("印刷を実行しますか？"));
    EXPECT_EQ(button->text(), QStringLiteral("表印刷"));
    EXPECT_TRUE(child<FlexGrid>(w, "MSFlexGrid1")->isVisible());
    EXPECT_FALSE(preview->isVisible());
    EXPECT_EQ(test::prompt().shown().size(), 1);
    EXPECT_TRUE(backend.documents().isEmpty());

    // Yes prints on the caller's control, every page, with no error box.
    w.Command1_Click(1);
    test::prompt().queueAnswer(MsgResult::Yes);
    w.Command1_Click(1);
    ASSERT_EQ(backend.documents().size(), 1);
    EXPECT_EQ(int(backend.documents()[0].pages.size()), pages);
    // The title heads the first page whole; a long folder path breaks over lines of its cell.
    EXPECT_EQ(test::firstPrintedText(backend.operations(0)), QStringLiteral("アルバム情報一覧(") + folder + ")");
    EXPECT_EQ(test::prompt().shown().size(), 2);
    EXPECT_TRUE(printer.preview());
}

TEST_F(PicsTableWindow, WithoutAPrinterTheTableBecomesAPdfTheUserIsToldOf)
{
    SystemPrintBackend system;
    PrintControl printer;
    printer.setBackend(&system);
    // A printer name that does not exist, so the system backend writes a PDF into the Documents
    // folder.
    printer.setDeviceName(QStringLiteral("ZV test: no such printer"));
    in.Printer = &printer;
    frmPicsTable w(in);
    w.show();
    w.Command1_Click(1);
    // Cleared, so the question is message 0 and the PDF notice message 1.
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::Yes);
    w.Command1_Click(1);
    const QString pdf = printer.lastOutputFile();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(pdf.startsWith(documents + QLatin1Char('/')));
    ASSERT_EQ(test::prompt().shown().size(), 2);
    EXPECT_EQ(test::prompt().shown()[1].text,
              QStringLiteral("印刷した用紙はPDFファイルとして次のフォルダに保存しました。\r\n\r\n  ") + documents +
                  QStringLiteral("\r\n\r\nファイル数 : 1"));
    const QString title = QStringLiteral("アルバム情報一覧(") + folder + QLatin1Char(')');
    EXPECT_EQ(test::pdfTitle(pdf), title);
    const QString text = test::pdfText(pdf);
    for (const QString& word : {QStringLiteral("奈良公園"), QStringLiteral("01:00:00"), QStringLiteral("c.jpg")})
        EXPECT_TRUE(text.contains(word)) << word.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(printer.documentTitle().isEmpty()) << "the shared control keeps its own name";
}

} // namespace
