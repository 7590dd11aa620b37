// The print maker printing: sheets made as PDFs and read back, failures within a run, and
// long runs measured for memory and for the window answering.

#include "printmakerfixture.h"

#include "platform/picturebox/picturebox.h"
#include "platform/printing/systemprintbackend.h"
#include "platform/threads/paralleljobs.h"
#include "tests/support/pdftools.h"
#include "tests/support/peakrss.h"
#include "tests/support/windowgap.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QProgressBar>

using namespace zv;
using namespace zv::test::printmaker;

TEST(frmPrintMaker, FourLSizePhotosOnA4PrintAsOnePdfWithCuttingLines)
{
    if (!havePdfRenderer())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    SystemPrintBackend system;
    Maker m;
    m.printer.setBackend(&system);
    m.select(4);
    auto w = m.open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("プリントメーカー  写真数 : 4"));
    test::prompt().queueAnswer(MsgResult::OK);
    w->Command1_Click(3);
    ASSERT_EQ(test::prompt().shown().size(), 2) << "one sheet: no page input";
    EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("印刷実行"));
    EXPECT_EQ(test::prompt().shown()[0].defaultButton, 2);
    const QStringList pdfs = pdfsIn(documents());
    ASSERT_EQ(pdfs.size(), 1);
    // Without a printer the user learns where the sheet went.
    EXPECT_EQ(test::prompt().shown()[1].title, QStringLiteral("印刷実行"));
    EXPECT_EQ(test::prompt().shown()[1].text,
              QStringLiteral("印刷した用紙はPDFファイルとして次のフォルダに保存しました。\r\n\r\n  ") + documents() +
                  QStringLiteral("\r\n\r\nファイル数 : 1"));
    const QImage page = renderPdf(documents() + QLatin1Char('/') + pdfs[0], 254);
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width(), 2100, 2);
    const QPoint centres[] = {{500, 700}, {1450, 700}, {500, 2000}, {1450, 2000}};
    const QPointF corners[] = {{5, 5}, {100, 5}, {5, 138}, {100, 138}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(bluish(page.pixel(centres[i])));
        const QRectF photo = photoAround(page, centres[i]);
        EXPECT_NEAR(photo.left(), corners[i].x(), 0.3);
        EXPECT_NEAR(photo.top(), corners[i].y(), 0.3);
        EXPECT_NEAR(photo.width(), 93, 0.3);
        EXPECT_NEAR(photo.height(), 131, 0.3);
    }
    for (double y : {7.0, 134.0, 140.0, 267.0})
        EXPECT_TRUE(darkNear(page, 99, y)) << "cutting line at y " << y;
    EXPECT_FALSE(darkNear(page, 99, 70)) << "the space between the photos is blank elsewhere";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w->list().PrintedCopies[size_t(i)], 1);
}

TEST(frmPrintMaker, BorderlessOnLPaperFillsTheSheet)
{
    if (!havePdfRenderer())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    SystemPrintBackend system;
    Maker m;
    m.printer.setBackend(&system);
    m.host.PaperSizecx = 89;
    m.host.PaperSizecy = 127;
    m.select(1);
    auto w = m.open();
    auto* borderless = w->findChild<QCheckBox*>(QStringLiteral("chkNonEdge"));
    ASSERT_NE(borderless, nullptr);
    w->Command1_Click(1);
    borderless->click();
    EXPECT_EQ(m.host.NonEdgePrint, 1);
    EXPECT_TRUE(w->findChild<QLabel*>(QStringLiteral("lblPaperSize"))->text().startsWith(QStringLiteral("ﾌﾁﾅｼ印刷:")));
    // The preview's green frame is the sheet's edge, on all four sides.
    w->Command1_Click(2);
    const QImage shown = w->findChild<PictureBox*>(QStringLiteral("picPreview"))->canvas().screen();
    const auto green = [&](int x, int y) {
        const QRgb p = shown.pixel(x, y);
        return qGreen(p) > 200 && qRed(p) < 80 && qBlue(p) < 80;
    };
    const int cx = shown.width() / 2, cy = shown.height() / 2;
    EXPECT_TRUE(green(0, cy) && green(shown.width() - 1, cy) && green(cx, 0) && green(cx, shown.height() - 1));
    test::prompt().queueAnswer(MsgResult::OK);
    w->Command1_Click(3);
    const QStringList pdfs = pdfsIn(documents());
    ASSERT_EQ(pdfs.size(), 1);
    const QImage page = renderPdf(documents() + QLatin1Char('/') + pdfs[0], 254);
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(bluish(page.pixel(445, 635)));
    const QRectF photo = photoAround(page, QPoint(445, 635));
    EXPECT_NEAR(photo.left(), 0, 0.3);
    EXPECT_NEAR(photo.top(), 0, 0.3);
    EXPECT_NEAR(photo.right(), 89, 0.3);
    EXPECT_NEAR(photo.bottom(), 127, 0.3);
    EXPECT_EQ(m.session.PrintCond.SizeNo, 5) << "the size of the paper was chosen";
}

// A long comment under a long title rises into the room the title leaves free and, where it
// still does not fit, loses its last lines, never its first: on the printed sheet the first
// line ("■■■■", a solid red block in the red comment colour) is there.
TEST(frmPrintMaker, ALongCommentUnderALongTitleKeepsItsFirstLineOnThePrintedSheet)
{
    if (!havePdfRenderer())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    SystemPrintBackend system;
    Maker m;
    m.printer.setBackend(&system);
    m.select(1, QSize(300, 400));
    auto w = m.open();
    m.session.PrintCond.TitleDisp = m.session.PrintCond.CommentDisp = 1;
    m.session.PrintCond.DateDisp = m.session.PrintCond.TimeDisp = 0;
    m.session.PrintCond.CommentColor = 0x0000FF;
    w->list().PrintPics[0].Title =
        QStringLiteral("北アルプス穂高連峰涸沢カール紅葉最盛期テント場から見上げた夜明け").repeated(3);
    QStringList lines{QStringLiteral("■■■■")};
    for (int i = 0; i < 40; ++i)
        lines << QStringLiteral("二行目からあとは長い説明が続きます。");
    w->list().PrintPics[0].Comment = lines.join(QStringLiteral("\r\n"));
    test::prompt().queueAnswer(MsgResult::OK);
    w->Command1_Click(3);
    const QStringList pdfs = pdfsIn(documents());
    ASSERT_EQ(pdfs.size(), 1);
    const QImage page = renderPdf(documents() + QLatin1Char('/') + pdfs[0], 254);
    ASSERT_FALSE(page.isNull());
    auto red = [&](int x, int y) {
        const QRgb p = page.pixel(x, y);
        return qRed(p) > 200 && qGreen(p) < 90 && qBlue(p) < 90;
    };
    // A red square of 12 x 12 pixels (1.2 mm): only the filled blocks hold one.
    constexpr int kSide = 12;
    bool block = false;
    for (int y = 0; y + kSide < page.height() && !block; y += 3) {
        for (int x = 0; x + kSide < page.width() && !block; x += 3) {
            if (!red(x, y))
                continue;
            bool all = true;
            for (int dy = 0; dy < kSide && all; ++dy)
                for (int dx = 0; dx < kSide && all; ++dx)
                    all = red(x + dx, y + dy);
            block = all;
        }
    }
    EXPECT_TRUE(block) << "the comment's first line is printed";
}

TEST(frmPrintMaker, ChosenSheetsOfTwelvePrintOnePdfEach)
{
    SystemPrintBackend system;
    Maker m;
    m.printer.setBackend(&system);
    m.select(3, QSize(40, 30));
    auto w = m.open();
    for (int i = 0; i < 3; ++i)
        w->list().PrintCopies[size_t(i)] = 16;
    test::prompt().queueAnswer(MsgResult::OK);
    test::prompt().queueInput(QStringLiteral("13"));
    test::prompt().queueAnswer(MsgResult::OK);
    test::prompt().queueInput(QStringLiteral("1,,2"));
    test::prompt().queueAnswer(MsgResult::OK);
    test::prompt().queueInput(QStringLiteral("1-3,5,7,12"));
    test::prompt().queueAnswer(MsgResult::Yes);
    w->Command1_Click(3);
    EXPECT_EQ(w->layout().SheetN, 12);
    const auto& shown = test::prompt().shown();
    ASSERT_EQ(shown.size(), 8);
    EXPECT_TRUE(shown[1].isInput);
    EXPECT_EQ(shown[1].defaultText, QStringLiteral("1 - 12"));
    EXPECT_EQ(shown[2].text, QStringLiteral("指定ページが範囲外です。"));
    EXPECT_EQ(shown[4].text, QStringLiteral("数値を入力したください。"));
    EXPECT_EQ(shown[5].defaultText, QStringLiteral("1 - 12")) << "the same proposal every time";
    EXPECT_TRUE(shown[6].text.contains(QStringLiteral("\r\n  1 - 3, 5, 7, 12\r\n")));
    EXPECT_TRUE(shown[6].text.contains(QStringLiteral("印刷枚数 : 6 枚です。")));
    EXPECT_EQ(shown[6].defaultButton, 3);
    const QStringList pdfs = pdfsIn(documents());
    ASSERT_EQ(pdfs.size(), 6);
    EXPECT_TRUE(shown[7].text.endsWith(QStringLiteral("ファイル数 : 6")));
    EXPECT_EQ(w->lastPrintedSheets(), (std::vector<int>{0, 1, 2, 4, 6, 11}));
    // In name order the files are in sheet order, each named and titled by its sheet.
    const int sheets[] = {1, 2, 3, 5, 7, 12};
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(pdfs[i].endsWith(QStringLiteral("-p%1.pdf").arg(sheets[i], 2, 10, QLatin1Char('0'))))
            << pdfs[i].toStdString();
        EXPECT_EQ(test::pdfTitle(documents() + QLatin1Char('/') + pdfs[i]),
                  QStringLiteral("プリントメーカー 用紙 %1/12").arg(sheets[i]));
    }
    // Sheets 1 to 3 hold twelve copies of the first entry, 5 and 7 four each of the second.
    EXPECT_EQ(w->list().PrintedCopies[0], 12);
    EXPECT_EQ(w->list().PrintedCopies[1], 8);
    EXPECT_EQ(w->list().PrintedCopies[2], 4);
}

TEST(frmPrintMaker, PrintedCopiesReachTheListFileWhenTheWindowCloses)
{
    Maker m;
    m.select(5, QSize(40, 30));
    {
        auto w = m.open();
        test::prompt().queueAnswer(MsgResult::OK);
        test::prompt().queueAnswer(MsgResult::Yes); // the proposal "1 - 2" is taken as it stands
        w->Command1_Click(3);
        EXPECT_EQ(test::printer().documents().size(), 2);
        EXPECT_FALSE(w->listChanged());
        w->close();
    }
    auto list = std::make_unique<PrintList>();
    ReadPrintInfo(PrintMakerPaths::forDataFolder(m.host.DataFolder), *list);
    ASSERT_EQ(list->PrintN, 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list->PrintedCopies[size_t(i)], 1);
    // Opening again keeps the list and adds no picture twice.
    auto again = m.open();
    EXPECT_EQ(again->list().PrintN, 5);
}

TEST(frmPrintMaker, AFailingCellEndsItsSheetCountsWhatPrintedAndIsNamed)
{
    Maker m;
    m.select(4, QSize(40, 30));
    auto w = m.open();
    // The third copy's work picture is damaged.
    const QString third = m.host.DataFolder + QStringLiteral("/PrintMaker3/") + w->list().PrintPics[2].FileName;
    test::writeFile(third, QByteArray("\xFF\xD8\xFF\xE0 not a picture", 20));
    test::prompt().queueAnswer(MsgResult::OK);
    test::prompt().queueAnswer(MsgResult::OK);
    w->Command1_Click(3);
    EXPECT_EQ(w->list().PrintedCopies[0] + w->list().PrintedCopies[1] + w->list().PrintedCopies[2] +
                  w->list().PrintedCopies[3],
              2);
    EXPECT_EQ(w->lastFailedSheets(), std::vector<int>{0});
    ASSERT_EQ(test::prompt().shown().size(), 2);
    EXPECT_EQ(test::prompt().shown()[1].title, QStringLiteral("印刷実行"));
    EXPECT_TRUE(test::prompt().shown()[1].text.contains(QStringLiteral("  1")));
    // The photo that failed, and why in the user's words.
    EXPECT_TRUE(test::prompt().shown()[1].text.contains(third)) << test::prompt().shown()[1].text.toStdString();
    EXPECT_TRUE(test::prompt().shown()[1].text.contains(QStringLiteral("JPEG のデータが途中で終わっています")))
        << test::prompt().shown()[1].text.toStdString();
    EXPECT_EQ(test::printer().documents().size(), 1) << "what was drawn is sent";
}

// Without a printer the sheets become files written at once, each photo made as its sheet is
// written. A photo that cannot be made, whether its header is damaged or cut short (one cut in
// its data shows what decoded, as on the screen), ends its sheet there as on a printer: the
// sheet's file holds the photos before it, only those count as printed, the
// sheet is named in the report with the files, and the other sheet is whole.
TEST(frmPrintMaker, AFailingPhotoEndsItsSheetFileAndTheOtherSheetIsWhole)
{
    const QByteArray good = test::tinyJpeg(400, 300, 0x00ff00);
    const qsizetype scan = good.indexOf(QByteArray("\xFF\xDA", 2));
    ASSERT_GT(scan, 0);
    const QByteArray large = test::noisyJpeg(4000, 3000);
    const struct
    {
        const char* what;
        QByteArray bytes;
        bool bandsDrawn;
    } cases[] = {{"damaged header", QByteArray("\xFF\xD8\xFF\xE0 not a picture", 20), false},
                 {"scan header cut short", good.left(scan + 8), false},
                 {"a large photo's scan header cut short", large.left(large.indexOf("\xFF\xDA") + 8), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& old : pdfsIn(documents()))
            QFile::remove(documents() + QLatin1Char('/') + old);
        SystemPrintBackend system;
        Maker m;
        m.printer.setBackend(&system);
        m.select(8);
        auto w = m.open();
        w->Command1_Click(2);
        ASSERT_EQ(w->layout().SheetN, 2);
        // The third copy of the first sheet.
        const QString third = m.host.DataFolder + QStringLiteral("/PrintMaker3/") + w->list().PrintPics[2].FileName;
        ASSERT_TRUE(test::writeFile(third, c.bytes));
        // The list and its counts are kept from one case to the next.
        const auto copiesBefore = w->list().PrintedCopies;
        test::prompt().clear();
        test::prompt().queueAnswer(MsgResult::OK);
        test::prompt().queueInput(QStringLiteral("1-2"));
        test::prompt().queueAnswer(MsgResult::Yes);
        test::prompt().queueAnswer(MsgResult::OK);
        w->Command1_Click(3);
        int copies = 0;
        for (size_t i = 0; i < 8; ++i)
            copies += w->list().PrintedCopies[i] - copiesBefore[i];
        EXPECT_EQ(copies, 6);
        EXPECT_EQ(w->lastFailedSheets(), std::vector<int>{0});
        const QStringList made = pdfsIn(documents());
        ASSERT_EQ(made.size(), 2);
        EXPECT_TRUE(made[0].endsWith(QStringLiteral("-p01.pdf"))) << made[0].toStdString();
        EXPECT_TRUE(test::keptWhatWasDrawn(documents() + QLatin1Char('/') + made[0], 2, c.bandsDrawn))
            << test::pdfImageCount(documents() + QLatin1Char('/') + made[0]);
        EXPECT_EQ(test::pdfImageCount(documents() + QLatin1Char('/') + made[1]), 4);
        EXPECT_EQ(test::pdfTitle(documents() + QLatin1Char('/') + made[1]),
                  QStringLiteral("プリントメーカー 用紙 2/2"));
        const QString report = test::prompt().shownTexts().value(3);
        EXPECT_TRUE(report.startsWith(QStringLiteral("次のページは印刷できませんでした。\r\n\r\n  1\r\n\r\n")))
            << report.toStdString();
        EXPECT_TRUE(report.contains(QStringLiteral("ファイル数 : 2"))) << report.toStdString();
        EXPECT_TRUE(report.contains(third)) << "the photo that failed is named";
        EXPECT_TRUE(QDir(documents()).entryList({QStringLiteral(".zvtmp-*")}, QDir::Files | QDir::Hidden).isEmpty());
    }
}

// Twenty A4 sheets of 12-megapixel photos in the L size (four a sheet, each printed at the
// photo's own resolution, about 800 dots per inch) print within 224 MB of their own: the
// sheets are written at once on all cores, each photo read, captioned and drawn a band of
// rows at a time. Measured in a child process.
TEST(frmPrintMaker, TwentySheetsOfTwelveMegapixelPhotosPrintWithinTheMemoryBudget)
{
    const QByteArray jpeg = test::noisyJpeg(4000, 3000);
    ASSERT_FALSE(jpeg.isEmpty());
    Maker m;
    m.select(80);
    for (int i = 0; i < 80; ++i)
        ASSERT_TRUE(test::writeFile(m.host.OpenAlbFolder + QStringLiteral("/P%1.jpg").arg(i + 1), jpeg));
    for (int i = 0; i < 80; ++i) {
        (*m.pics)[size_t(i)].PicWidth = 4000;
        (*m.pics)[size_t(i)].PicHeight = 3000;
        (*m.pics)[size_t(i)].Title = QStringLiteral("題名");
    }
    SystemPrintBackend system;
    m.printer.setBackend(&system);
    auto w = m.open();
    w->Command1_Click(2);
    ASSERT_EQ(w->layout().SheetN, 20);
    // The forked child has no thread but the forking one: it would wait forever for a write of
    // the work files still in flight (a loaded machine's), and for the pool's idle threads.
    w->workSave().settle();
    jobThreadPool().waitForDone();
    const auto peak = test::runMeasuringPeak([&] {
        test::prompt().queueAnswer(MsgResult::OK);
        test::prompt().queueInput(QStringLiteral("1-20"));
        test::prompt().queueAnswer(MsgResult::Yes);
        w->Command1_Click(3);
        EXPECT_EQ(pdfsIn(documents()).size(), 20);
        EXPECT_TRUE(w->lastFailedSheets().empty());
    });
    ASSERT_TRUE(peak.has_value());
    // The run's own memory: what the child held before it (the program, and here what the
    // earlier tests of this process left) comes on top. Eight workers took 185-188 MB.
    EXPECT_LT(peak->growth(), qint64(224) * 1024 * 1024) << "the run took " << peak->growth() / (1024 * 1024) << " MB";
}

// Twenty sheets of 12-megapixel photos printed to files: the window handles its events all
// through the run (its jobs leave Qt's pool to the window's painting), and a bar in the place
// of the preview tabs counts the sheets written; it is gone after the run.
TEST(frmPrintMaker, TwentySheetsPrintWhileTheWindowAnswersAndCountsThem)
{
    const QByteArray jpeg = test::noisyJpeg(4000, 3000);
    Maker m;
    m.select(80);
    for (int i = 0; i < 80; ++i) {
        ASSERT_TRUE(test::writeFile(m.host.OpenAlbFolder + QStringLiteral("/P%1.jpg").arg(i + 1), jpeg));
        (*m.pics)[size_t(i)].PicWidth = 4000;
        (*m.pics)[size_t(i)].PicHeight = 3000;
    }
    SystemPrintBackend system;
    m.printer.setBackend(&system);
    auto w = m.open();
    w->show();
    w->Command1_Click(2);
    ASSERT_EQ(w->layout().SheetN, 20);
    frmPrintMaker* window = w.get();
    test::PrintRunBarSeen seen;
    test::WindowGapProbe probe(
        [window, &seen] { return seen.look(window->findChild<QProgressBar*>(QStringLiteral("prgPrintRun")), 20); });
    test::prompt().queueAnswer(MsgResult::OK);
    test::prompt().queueInput(QStringLiteral("1-20"));
    test::prompt().queueAnswer(MsgResult::Yes);
    probe.start();
    w->Command1_Click(3);
    probe.stop();
    EXPECT_EQ(pdfsIn(documents()).size(), 20);
    EXPECT_TRUE(w->lastFailedSheets().empty());
    EXPECT_TRUE(probe.answered());
    EXPECT_GE(probe.progressValuesSeen(), 5);
    EXPECT_TRUE(seen.withinASheet) << "the bar moved only from sheet to sheet";
    EXPECT_TRUE(seen.badTexts.isEmpty()) << seen.badTexts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->findChild<QProgressBar*>(QStringLiteral("prgPrintRun")), nullptr);
}
