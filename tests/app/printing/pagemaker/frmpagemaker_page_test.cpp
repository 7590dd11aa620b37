// The page maker's pages as printed: cells, photos, captions and text areas where they land.

#include "pagemakerfixture.h"

#include "app/printing/pagemaker/pagelist.h"
#include "platform/picturebox/picturebox.h"
#include "platform/printing/systemprintbackend.h"
#include "tests/support/pdftools.h"
#include "tests/support/textchecks.h"

#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace zv;
using namespace zv::test::pagemaker;

TEST(frmPageMaker, CellsAndPhotosLandWhereTheLayoutPutsThem)
{
    // The layout checks read the printed page as an image, so the test is skipped where poppler's
    // renderer is missing.
    if (!have("pdftoppm"))
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    SystemPrintBackend system;
    Maker m;
    m.printer.setBackend(&system);
    m.select(1);
    auto w = m.open();
    PageCondition& c = w->session().PageCond;
    plainPage(c);

    // V4: four text areas of a blue background show the cells themselves.
    c.LayoutNo = 2;
    // The layout number alone is not applied; markLayoutChanged makes the next print lay the page
    // out again.
    w->markLayoutChanged();
    // The one photo entry is removed first, so the four text areas inserted below fill all four
    // cells and nothing else is drawn.
    RemovePageEntry(w->list(), w->session().texts, 0, w->paths());
    PageTextArea blue = NewPageTextArea();
    blue.BackColor = 0xFF0000;
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(InsertTextArea(w->list(), w->session().texts, 0, blue, w->paths()));
    // From the checks below the image has 10 pixels a millimetre: 2100 pixels across is 210 mm of
    // paper.
    QImage page = printOnePage(*w);
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width(), 2100, 2);
    // In millimetres, two cells a row at x 8 and 106 and two rows at y 8 and 149.5, each 96 x
    // 139.5, which leaves 2 mm between cells.
    const QPointF cells[] = {{8, 8}, {106, 8}, {8, 149.5}, {106, 149.5}};
    for (const QPointF& cell : cells) {
        SCOPED_TRACE(cell.x() * 1000 + cell.y());
        // The probe point lies 20 mm inside the cell's corner; for the cell at (8, 8) it is pixel
        // (280, 280), well clear of the gaps between cells.
        expectRect(blockAround(page, QPoint(int(cell.x() * 10) + 200, int(cell.y() * 10) + 200)), cell.x(), cell.y(),
                   96, 139.5);
    }

    // V6 with one 4:3 photo: fitted to 96 x 72 in the middle of its cell's height.
    for (int i = 0; i < 4; ++i)
        RemovePageEntry(w->list(), w->session().texts, 0, w->paths());
    // The list was emptied above, so adding the one picture leaves exactly one entry, as the
    // assert after the add checks.
    PicturesToAdd add{1, m.pics.get(), m.host.OpenAlbFolder, m.host.AlbumInfoFolder};
    // A 400 x 300 file gives the 4:3 photo; its name is set on the picture record so that the add
    // finds this file.
    test::writeFile(m.host.OpenAlbFolder + QStringLiteral("/Q1.jpg"), test::tinyJpeg(400, 300, 0x0000ff));
    (*m.pics)[0].FileName = QStringLiteral("Q1.jpg");
    AddSelectedPicturesToPageList(w->list(), w->session().texts, add, w->paths(), m.host.DataFolder);
    ASSERT_EQ(w->list().PageN, 1);
    c.LayoutNo = 3;
    w->markLayoutChanged();
    page = printOnePage(*w);
    ASSERT_FALSE(page.isNull());
    // 96 mm wide at 4:3 makes 72 mm high; a top at 18.167 mm centres it in a cell that starts at 8
    // mm and is 92.333 mm tall.
    expectRect(blockAround(page, QPoint(500, 500)), 8, 18.167, 96, 72);

    // Binding on the left, 25 mm from the paper's edge: the cells move to x 30 and 117.
    c.BindMargin = 1;
    c.BindSide = 0;
    c.BindWidth = 25;
    w->markLayoutChanged();
    // The text area fills the first cell again, so both probe points below find a drawn block.
    ASSERT_TRUE(InsertTextArea(w->list(), w->session().texts, 0, blue, w->paths()));
    page = printOnePage(*w);
    ASSERT_FALSE(page.isNull());
    // Pixel (500, 300) is 50 mm across and 30 mm down, inside the first cell; pixel (1400, 500)
    // lies inside the second.
    EXPECT_NEAR(blockAround(page, QPoint(500, 300)).left(), 30, 0.3);
    EXPECT_NEAR(blockAround(page, QPoint(1400, 500)).left(), 117, 0.3);

    // H4 lies on its side: 297 x 210 paper, cells 139.5 x 96.
    c.BindMargin = 0;
    c.LayoutNo = 7;
    w->markLayoutChanged();
    page = printOnePage(*w);
    ASSERT_FALSE(page.isNull());
    // The page turns landscape: 2970 x 2100 pixels, that is 297 x 210 mm.
    EXPECT_NEAR(page.width(), 2970, 2);
    EXPECT_NEAR(page.height(), 2100, 2);
    expectRect(blockAround(page, QPoint(300, 300)), 8, 8, 139.5, 96);
}

TEST(frmPageMaker, APrintedPageCarriesItsTitleCommentAndAPhotoWithoutARecordedSize)
{
    if (!have("pdftotext") || !have("pdftoppm"))
        GTEST_SKIP() << "poppler-utils are not installed";
    SystemPrintBackend system;
    Maker m;
    m.printer.setBackend(&system);
    m.select(1);
    (*m.pics)[0].PicHeight = 0;
    auto w = m.open();
    w->session().texts.PageTitles[0] = QStringLiteral("Summer Holiday");
    w->session().texts.PageComments[0] = QStringLiteral("At the seaside");
    // The text area goes in after the photo, at entry 1, and its text is set through the session's
    // texts for that entry.
    ASSERT_TRUE(InsertTextArea(w->list(), w->session().texts, 1, NewPageTextArea(), w->paths()));
    w->session().texts.PageTextAreas[1].Text = QStringLiteral("Notes of the day");
    // The files already in the folder are listed first, so that what is left after the removal
    // below is only the file this print made.
    const QStringList before = pdfsIn(documents());
    // The OK answers the print question that Command1_Click(4) asks before printing.
    test::prompt().queueAnswer(MsgResult::OK);
    w->Command1_Click(4);
    QStringList after = pdfsIn(documents());
    for (const QString& b : before)
        after.removeAll(b);
    ASSERT_EQ(after.size(), 1);
    const QString pdf = documents() + QLatin1Char('/') + after[0];
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Summer Holiday"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("At the seaside"))) << text.toStdString();
    const QImage page = renderPdf(pdf);
    ASSERT_FALSE(page.isNull());
    int blue = 0;
    // The page is sampled every tenth pixel each way, and a sample counts when blue is strong and
    // red and green are weak.
    for (int y = 0; y < page.height(); y += 10) {
        for (int x = 0; x < page.width(); x += 10) {
            const QRgb p = page.pixel(x, y);
            if (qBlue(p) > 150 && qRed(p) < 100 && qGreen(p) < 100)
                ++blue;
        }
    }
    EXPECT_GT(blue, 1000) << "the photo whose record has no height is printed";
}

// Captions beside the photos and the page's own title and comment keep on the paper and the
// photo's captions in their own cell, however long: they shrink, then give way to an ellipsis.
TEST(frmPageMaker, LongCaptionsKeepInsideTheirCellAndOnThePaper)
{
    Maker m;
    m.select(2);
    auto w = m.open();
    PageCondition& c = w->session().PageCond;
    // With two cells a row, the first photo's captions must end before half the paper's width.
    c.LayoutNo = 2; // V4: two cells a row
    c.TextPosition = 2;
    c.TitleDisp = c.CommentDisp = 1;
    c.DateDisp = c.TimeDisp = 0;
    c.PageTitleDisp = c.PageCommentDisp = 1;
    w->markLayoutChanged();
    const QString title = QStringLiteral("嵐山の竹林で朝の光を浴びながら撮影した一枚（三脚使用・長時間露光）の表題");
    const QString comment =
        QStringLiteral("早朝の嵐山、観光客が少なく、竹林の奥まで光が差し込む時間を待って撮影しました");
    w->list().PagePics[0].Title = title;
    w->list().PagePics[0].Comment = comment;
    // Each page text is repeated three times so that it runs well past the paper's width.
    w->session().texts.PageTitles[0] = QStringLiteral("秋の京都・奈良 撮影旅行～紅葉と古都の風景～").repeated(3);
    w->session().texts.PageComments[0] = QStringLiteral("十一月の三連休を使って京都と奈良を巡りました。").repeated(3);
    test::prompt().queueAnswer(MsgResult::OK);
    test::prompt().queueAnswer(MsgResult::No);
    w->Command1_Click(4);
    ASSERT_FALSE(test::printer().documents().isEmpty());
    const PrintPage& page = test::printer().documents().last().pages.at(0);
    int captions = 0, cut = 0;
    for (const PrintOp& op : page.ops) {
        const auto* text = std::get_if<PrintText>(&op);
        if (!text)
            continue;
        SCOPED_TRACE(text->text.toStdString());
        // The right edge is taken from the font's measure of the string, since the print operation
        // records only where the text begins.
        const double left = text->topLeft.x(), right = left + text->font.textWidth(text->text);
        EXPECT_GE(left, 0);
        EXPECT_LE(right, page.paper.width());
        // A caption is recognised by its first four characters, which a shortened caption keeps
        // too.
        if (title.startsWith(text->text.left(4)) || comment.startsWith(text->text.left(4))) {
            ++captions;
            EXPECT_LE(right, page.paper.width() / 2) << "the first photo's caption reaches the second cell";
            EXPECT_TRUE(text->text == title || text->text == comment || text->text.endsWith(QChar(0x2026)))
                << "whole, or cut with the mark that more follows";
            // An ending of U+2026, the ellipsis, marks a caption that was cut.
            cut += text->text.endsWith(QChar(0x2026)) ? 1 : 0;
        }
    }
    // Exactly two: the title and the comment each come as one text, never split over several.
    EXPECT_EQ(captions, 2);
    EXPECT_GE(cut, 1) << "the title is too long for its cell even made smaller";
}

// A comment of several lines under its photo is printed on the one line its band holds,
// inside its cell: its second and third lines neither start at the paper's left edge nor lie
// on each other.
TEST(frmPageMaker, ACommentWithLineBreaksIsPrintedOnOneLineInsideItsCell)
{
    if (!have("pdftotext"))
        GTEST_SKIP() << "poppler-utils are not installed";
    SystemPrintBackend system;
    Maker m;
    m.printer.setBackend(&system);
    m.select(2);
    auto w = m.open();
    PageCondition& c = w->session().PageCond;
    plainPage(c);
    c.LayoutNo = 2; // V4: two cells a row, 96 mm wide from 8 mm and 106 mm
    c.TextPosition = 2;
    c.CommentDisp = 1;
    w->markLayoutChanged();
    // The comment belongs to the second photo, which sits in the right cell, from 106 mm to 202
    // mm.
    w->list().PagePics[1].Comment =
        QStringLiteral("一行目のコメントです。\r\n二行目は改行のあとに続きます。\r\n三行目：") +
        QStringLiteral("長い").repeated(30);
    const QStringList before = pdfsIn(documents());
    test::prompt().queueAnswer(MsgResult::OK);
    test::prompt().queueAnswer(MsgResult::No);
    w->Command1_Click(4);
    QStringList after = pdfsIn(documents());
    for (const QString& b : before)
        after.removeAll(b);
    ASSERT_EQ(after.size(), 1);
    const QList<test::PdfWord> words = test::pdfWords(documents() + QLatin1Char('/') + after[0]);
    constexpr double kPointsPerMm = 72 / 25.4;
    // With 72 / 25.4 points a millimetre, the cell runs from about 300.5 to 572.6 points.
    const double cellLeft = 106 * kPointsPerMm, cellRight = 202 * kPointsPerMm;
    QList<test::PdfWord> comment;
    QString all;
    for (const test::PdfWord& word : words) {
        // Every word goes into one string, joined by '|', so that a failure shows what the PDF
        // held.
        all += word.text + QLatin1Char('|');
        // All three lines contain 行目, so this collects each word of the comment.
        if (word.text.contains(QStringLiteral("行目")))
            comment << word;
    }
    ASSERT_FALSE(comment.isEmpty()) << "the comment is printed: " << all.toStdString();
    QString joined;
    for (const test::PdfWord& word : std::as_const(comment)) {
        SCOPED_TRACE(word.text.toStdString());
        EXPECT_GE(word.box.left(), cellLeft - 1);
        EXPECT_LE(word.box.right(), cellRight + 1);
        // Within one point of the first word's top: the three lines share one baseline.
        EXPECT_NEAR(word.box.top(), comment.first().box.top(), 1) << "on the comment's one line";
        joined += word.text;
    }
    EXPECT_TRUE(joined.contains(QStringLiteral("二行目"))) << joined.toStdString();
    // The ellipsis is compared in NFKC form, three full stops, to match however the text tool
    // writes it.
    EXPECT_TRUE(joined.endsWith(QString(QChar(0x2026)).normalized(QString::NormalizationForm_KC)))
        << joined.toStdString();
}

TEST(frmPageMaker, TooManyCellsOnAPostcardAreRefused)
{
    Maker m;
    // A postcard-sized paper of 100 x 148 mm, with a user grid of 10 x 10 cells, makes each photo
    // too small to print.
    m.host.PaperSizecx = 100;
    m.host.PaperSizecy = 148;
    m.select(1);
    auto w = m.open();
    PageCondition& c = w->session().PageCond;
    c.V12XN = c.V12YN = 10;
    ApplyUserGrids(c, m.tables);
    c.LayoutNo = 4;
    w->markLayoutChanged();
    // The list of shown messages is cleared first, so shown()[0] is the refusal the preview
    // raises.
    test::prompt().clear();
    w->Command1_Click(3);
    ASSERT_FALSE(test::prompt().shown().isEmpty());
    EXPECT_TRUE(test::prompt().shown()[0].text.startsWith(
        QStringLiteral("写真の大きさが 20 以下になっていますので、印刷ができません。")));
}

TEST(frmPageMaker, CaptionPositionSwapsWhiteAndBlack)
{
    Maker m;
    m.select(1);
    auto w = m.open();
    w->Command1_Click(2);
    PageCondition& c = w->session().PageCond;
    c.TextPosition = 0;
    c.TitleColor = 0xFFFFFF;
    c.CommentColor = 0xFFFFFF;
    c.DateColor = 0xFFFFFF;
    c.PageTitleColor = 0xFFFFFF;
    w->FillLayoutPanel(0);
    // Red is set after the panel is filled, so the swaps below must leave a colour that is neither
    // white nor black alone.
    c.CommentColor = 0x0000FF;
    auto option = [&](int i) { return w->findChild<QRadioButton*>(QStringLiteral("Option2(%1)").arg(i)); };
    // Moving from caption position 0 to 1 turns the photo captions' white to black.
    option(1)->click();
    EXPECT_EQ(c.TextPosition, 1);
    EXPECT_EQ(c.TitleColor, 0);
    EXPECT_EQ(c.CommentColor, 0x0000FF) << "red stays red";
    EXPECT_EQ(c.DateColor, 0);
    EXPECT_EQ(c.PageTitleColor, 0xFFFFFF) << "the page title is not a photo's caption";
    // Position 2 brings the date back to white while the title stays black.
    option(2)->click();
    EXPECT_EQ(c.DateColor, 0xFFFFFF);
    EXPECT_EQ(c.TitleColor, 0);
    // Back at position 0, the title and the date are both white.
    option(0)->click();
    EXPECT_EQ(c.TitleColor, 0xFFFFFF);
    EXPECT_EQ(c.DateColor, 0xFFFFFF);
}

// The colour samples of the captions stay readable whatever the colour: white (the default
// of captions inside the photo) is not drawn on the light form.
TEST(frmPageMaker, WhiteCaptionColourSamplesCanBeRead)
{
    Maker m;
    m.select(1);
    auto w = m.open();
    w->Command1_Click(2);
    PageCondition& c = w->session().PageCond;
    c.TitleColor = c.CommentColor = c.DateColor = c.PageTitleColor = 0xFFFFFF;
    // Four samples are white and one is black, so both the light and the dark case are read.
    c.PageCommentColor = 0x000000;
    w->FillLayoutPanel(0);
    for (int k = 0; k < 5; ++k) {
        auto* sample = w->findChild<QLabel*>(QStringLiteral("Label10(%1)").arg(k));
        ASSERT_NE(sample, nullptr);
        // Each sample's grab must show ink that differs from its background by at least 100.
        EXPECT_GE(test::inkContrast(sample->grab().toImage()), 100) << k;
    }
}

TEST(frmPageMaker, TextAreasFromThePreviewMenus)
{
    Maker m;
    m.select(3);
    auto w = m.open();
    w->Command1_Click(3);
    std::vector<QString> menus;
    // The hook records the menu's object name instead of showing the menu.
    w->popupMenu = [&](QMenu& menu) { menus.push_back(menu.objectName()); };

    // A right click on the second photo opens the photo's menu.
    const PageGeometry& g = w->pageGeometry();
    auto* preview = w->findChild<PictureBox*>(QStringLiteral("picPreview"));
    // s turns page units into preview coordinates; adding 300 page units puts the point inside the
    // cell rather than on its edge.
    const double s = preview->canvas().scaleWidth() / g.PageW;
    // Button 2 is the right button, and cell (0, 1) holds the second photo.
    w->picPreview_MouseDown(2, 0, s * (g.CellL(0, 1) + 300), s * (g.CellT(0, 1) + 300));
    ASSERT_EQ(menus, std::vector<QString>{QStringLiteral("mnuEdit")});

    test::prompt().queueAnswer(MsgResult::OK);
    w->mnuInsertNullPic_Click();
    EXPECT_EQ(test::prompt().shown().back().text,
              QStringLiteral("2(2)番の写真の位置に、テキストエリアを挿入します。よろしいですか？"));
    // There were three entries; the text area is inserted before the second photo, so it takes
    // index 1.
    ASSERT_EQ(w->list().PageN, 4);
    EXPECT_TRUE(IsTextArea(w->list(), 1));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ページメーカー  写真数 : 4"));

    // Now the same cell holds the text area and opens its own menu.
    w->picPreview_MouseDown(2, 0, s * (g.CellL(0, 1) + 300), s * (g.CellT(0, 1) + 300));
    EXPECT_EQ(menus.back(), QStringLiteral("mnuTextArea"));
    // 20.01 is over the 20 mm limit, so the refusal is shown, and the next call gives an allowed
    // value.
    test::prompt().queueInput(QStringLiteral("20.01"));
    w->mnuSpace_Click();
    EXPECT_EQ(test::prompt().shown().back().text, QStringLiteral("範囲は 0～20 (mm)にしてください。"));
    test::prompt().queueInput(QStringLiteral("1"));
    w->mnuSpace_Click();
    // The 1 mm given is stored as 57, not as 1.
    EXPECT_EQ(w->session().texts.PageTextAreas[1].LineSpace, 57);

    // The editor commits on two Enter presses in quick succession.
    w->mnuTextInput_Click();
    auto* editor = w->findChild<QPlainTextEdit*>(QStringLiteral("Text3"));
    ASSERT_FALSE(editor->isHidden());
    // The text already ends in a line break, as if one Enter had been typed, so one more Enter in
    // quick succession commits it.
    editor->setPlainText(QStringLiteral("Hello\n"));
    w->Text3_Enter();
    EXPECT_FALSE(editor->isHidden()) << "one Enter is a line break";
    w->Text3_Enter();
    EXPECT_TRUE(editor->isHidden());
    // The trailing line break is dropped when the text is stored.
    EXPECT_EQ(w->session().texts.PageTextAreas[1].Text, QStringLiteral("Hello"));

    // A full list refuses another text area with the adding message.
    while (w->list().PageN < kMaxMakerEntries)
        InsertTextArea(w->list(), w->session().texts, 0, NewPageTextArea(), w->paths());
    // A pointed entry is set because the insert acts at the pointed position.
    w->setPointed(0, 0);
    test::prompt().queueAnswer(MsgResult::OK);
    w->mnuInsertNullPic_Click();
    EXPECT_TRUE(test::prompt().shown().back().text.contains(QStringLiteral("最大値(300)になっています。")));
    EXPECT_EQ(w->list().PageN, kMaxMakerEntries);

    // The band menu shows only the whole-list deletion and the page's title and comment.
    w->popupMenu = [&](QMenu& menu) {
        // This second hook keeps only visible actions that are not separators, in menu order.
        QStringList visible;
        for (QAction* a : menu.actions()) {
            if (a->isVisible() && !a->isSeparator())
                visible << a->objectName();
        }
        menus.push_back(visible.join(QLatin1Char(',')));
    };
    // The preview is shown again and the scale taken anew before the band is clicked.
    w->Command1_Click(3);
    const double s2 = preview->canvas().scaleWidth() / g.PageW;
    // The point lies half a title height above the box's top, inside the page's title band.
    w->picPreview_MouseDown(2, 0, s2 * (g.BoxL + 300), s2 * (g.BoxT - g.TitleH / 2));
    EXPECT_EQ(menus.back(), QStringLiteral("mnuAllDelete,mnuPageTitle,mnuPageComment"));
}
