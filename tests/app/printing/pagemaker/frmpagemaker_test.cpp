#include "pagemakerfixture.h"

#include "app/dialogs/typedfield.h"

#include "app/printing/pagemaker/pagelist.h"
#include "platform/controls/tabstrip.h"
#include "platform/fs/safewrite.h"
#include "platform/grid/flexgrid.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/printing/recordingprintbackend.h"
#include "platform/printing/systemprintbackend.h"
#include "platform/text/cp932.h"
#include "tests/app/dialogs/givenrefused.h"
#include "tests/support/pdftools.h"
#include "tests/support/peakrss.h"
#include "tests/support/printbands.h"
#include "tests/support/textchecks.h"
#include "tests/support/windowgap.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProgressBar>

#include <functional>
#include <thread>

using namespace zv;
using namespace zv::test::pagemaker;

// Twenty A4 pages of six 12-megapixel photos each (each printed at the photo's own
// resolution) print within 224 MB of their own: the pages are written at once, but each
// photo is made only as its page is written, a band of rows at a time, and only as many
// pages are written at once as the photos' memory allows. Measured in a child process, forked
// before the other tests have started threads that could hold a lock at the fork.
TEST(frmPageMaker, TwentyPagesOfTwelveMegapixelPhotosPrintWithinTheMemoryBudget)
{
    const QByteArray jpeg = test::noisyJpeg(4000, 3000);
    ASSERT_FALSE(jpeg.isEmpty());
    SystemPrintBackend system;
    Maker m;
    m.printer.setBackend(&system);
    m.select(120);
    for (int i = 0; i < 120; ++i) {
        ASSERT_TRUE(test::writeFile(m.host.OpenAlbFolder + QStringLiteral("/P%1.jpg").arg(i + 1), jpeg));
        (*m.pics)[size_t(i)].PicWidth = 4000;
        (*m.pics)[size_t(i)].PicHeight = 3000;
        (*m.pics)[size_t(i)].Title = QStringLiteral("題名");
    }
    auto w = m.open();
    w->Command1_Click(3);
    ASSERT_EQ(w->pageGeometry().SheetN, 20);
    for (const QString& old : pdfsIn(documents()))
        QFile::remove(documents() + QLatin1Char('/') + old);
    // The forked child has no thread but the forking one: it would wait forever for a write of
    // the work files still in flight (a loaded machine's).
    w->workSave().settle();
    const auto peak = test::runMeasuringPeak([&] {
        test::prompt().queueAnswer(MsgResult::OK);
        test::prompt().queueAnswer(MsgResult::Yes);
        w->Command1_Click(4);
        EXPECT_EQ(pdfsIn(documents()).size(), 20);
        EXPECT_EQ(w->lastPrintedPages().size(), 20u);
    });
    ASSERT_TRUE(peak.has_value());
    // The run's own memory: what the child held before it comes on top. Eight workers took
    // 194 MB.
    EXPECT_LT(peak->growth(), qint64(224) * 1024 * 1024) << "the run took " << peak->growth() / (1024 * 1024) << " MB";
}

// A page's photo printed to a file is read in bands and captioned band by band: put back
// together the bands are, pixel for pixel, the photo a printer gets made whole, its inside
// captions (the title at the top, the date, time and comment at the bottom) where bands of
// 256 rows would cut them.
TEST(frmPageMaker, APhotoPrintedInBandsIsThePhotoAPrinterGetsWhole)
{
    RecordingPrintBackend recording;
    Maker m;
    m.printer.setBackend(&recording);
    m.select(1, QSize(3000, 2250));
    ASSERT_TRUE(test::writeFile(m.host.OpenAlbFolder + QStringLiteral("/P1.jpg"), test::noisyJpeg(3000, 2250)));
    orvi::PictureInfo& pic = (*m.pics)[0];
    pic.Title = QStringLiteral("帯の境を越える表題の行が三行に折り返して続き、まだ続いてさらに続く");
    pic.Comment = QStringLiteral("一行目\r\n二行目のコメント\r\n三行目\r\n四行目");
    pic.TakeDate = 45000.5;
    auto w = m.open();
    w->Command1_Click(3);
    PageCondition& c = m.session.PageCond;
    c.TextPosition = 0;
    c.TitleDisp = c.CommentDisp = c.DateDisp = c.TimeDisp = 1;
    c.TitlePoint = 24;
    const PageDrawContext ctx{w->pageGeometry(),     w->list(), m.session.texts, m.session.PageCond, 0,
                              w->paths().PageFolder, 15};
    ASSERT_TRUE(PrintLayoutPage(m.printer, ctx, 0).ok);
    ASSERT_EQ(recording.documents().size(), 1);
    QImage whole;
    for (const PrintOp& op : recording.documents()[0].pages.at(0).ops) {
        if (const auto* picture = std::get_if<PrintPicture>(&op))
            whole = picture->image;
    }
    ASSERT_FALSE(whole.isNull());
    // Drawn off the window's thread, as a print draws its photos: Qt keeps its fonts per
    // thread, and on a thread that has painted windows (this one, after other tests) a
    // caption's outline can fall a shade differently at its antialiased edge.
    ImageResult drawn;
    test::AssembledBands bands;
    std::thread([&] {
        ImagingComponent own;
        bands = test::assembleBands(
            [&](const PictureSource::Draw& draw) { drawn = DrawPrintedPagePhoto(own, ctx, 0, draw); });
    }).join();
    ASSERT_TRUE(drawn.ok()) << drawn.message.toStdString();
    EXPECT_GT(bands.bands, 3);
    EXPECT_TRUE(bands.tiled);
    EXPECT_TRUE(bands.image == whole);
}

TEST(frmPageMaker, ThirteenPicturesMakeThreePagesAndPrintAllOrTheOneOnShow)
{
    SystemPrintBackend system;
    Maker m;
    m.printer.setBackend(&system);
    m.select(13, QSize(40, 30));
    auto w = m.open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ページメーカー  写真数 : 13"));
    EXPECT_EQ(w->findChild<FlexGrid*>(QStringLiteral("msfTable"))->rows(), 14);

    w->Command1_Click(1);
    auto* titles = w->findChild<FlexGrid*>(QStringLiteral("msfPageTitle"));
    ASSERT_FALSE(titles->isHidden());
    ASSERT_EQ(titles->rows(), 4);
    EXPECT_EQ(titles->textMatrix(1, 4), QStringLiteral("1-6"));
    EXPECT_EQ(titles->textMatrix(2, 4), QStringLiteral("7-12"));
    EXPECT_EQ(titles->textMatrix(3, 4), QStringLiteral("13-18"));

    w->Command1_Click(3);
    auto* tabs = w->findChild<TabStrip*>(QStringLiteral("tbsPreview"));
    EXPECT_EQ(tabs->tabCount(), 3);
    tabs->setSelectedIndex(2);
    w->tbsPreview_Click();
    EXPECT_EQ(w->curSheet(), 1);

    struct Run
    {
        MsgResult choice;
        int pdfs;
        std::vector<int> pages;
    } runs[] = {{MsgResult::Yes, 3, {0, 1, 2}}, {MsgResult::No, 1, {1}}, {MsgResult::Cancel, 0, {}}};
    for (const Run& r : runs) {
        const QStringList before = pdfsIn(documents());
        test::prompt().clear();
        test::prompt().queueAnswer(MsgResult::OK);
        test::prompt().queueAnswer(r.choice);
        w->Command1_Click(4);
        ASSERT_EQ(test::prompt().shown().size(), r.pdfs > 0 ? 3 : 2);
        EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("印刷実行"));
        EXPECT_EQ(test::prompt().shown()[0].defaultButton, 2);
        EXPECT_TRUE(test::prompt().shown()[1].text.contains(QStringLiteral("ページ(2)のみを印刷します。")));
        EXPECT_EQ(test::prompt().shown()[1].defaultButton, 3);
        QStringList made = pdfsIn(documents());
        for (const QString& old : before)
            made.removeOne(old);
        ASSERT_EQ(made.size(), r.pdfs);
        if (r.choice == MsgResult::Cancel)
            continue;
        EXPECT_EQ(w->lastPrintedPages(), r.pages);
        // Without a printer the user is told where the pages went.
        EXPECT_EQ(test::prompt().shown()[2].title, QStringLiteral("印刷実行"));
        EXPECT_EQ(test::prompt().shown()[2].text,
                  QStringLiteral("印刷した用紙はPDFファイルとして次のフォルダに保存しました。\r\n\r\n  ") +
                      documents() + QStringLiteral("\r\n\r\nファイル数 : ") + QString::number(r.pdfs));
        // Each file carries its page number, so that the names sort in page order, and the
        // job's name as its Title.
        for (int i = 0; i < r.pdfs; ++i) {
            const int page = r.pages[size_t(i)] + 1;
            EXPECT_TRUE(made[i].endsWith(QStringLiteral("-p%1.pdf").arg(page, 2, 10, QLatin1Char('0'))))
                << made[i].toStdString();
            EXPECT_EQ(test::pdfTitle(documents() + QLatin1Char('/') + made[i]),
                      QStringLiteral("ページメーカー ページ %1/3").arg(page));
        }
    }
    EXPECT_TRUE(m.printer.documentTitle().isEmpty()) << "the main window's control keeps its own name";
}

TEST(frmPageMaker, SavesThatFailAreToldOnceInOneBoxAndWrittenAtTheNextSave)
{
    Maker m;
    m.select(3, QSize(40, 30));
    const PageMakerPaths paths = PageMakerPaths::forDataFolder(m.host.DataFolder);
    auto w = m.open();
    // The window's own saves are told here, not the writes beside it every two seconds. The
    // open wrote the pictures just added beside the window, a write a loaded machine may still
    // be in; once it is done its files go, so that what is found at the end is the window's.
    w->workSave().timer()->stop();
    w->workSave().settle();
    ASSERT_TRUE(QFile::remove(paths.PageInfoPath));
    ASSERT_TRUE(QFile::remove(paths.PageConditionPath));
    setWriteFailureForTests(ENOSPC);
    w->Command1_Click(3);
    w->Command1_Click(0);
    w->Command1_Click(2);
    setWriteFailureForTests(0);
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("ページメーカー"));
    EXPECT_EQ(test::prompt().shown()[0].text,
              QStringLiteral("次の情報を保存できませんでした。\r\n\r\n  ページの設定\r\n  ページ写真一覧\r\n\r\n") +
                  systemReasonText(ENOSPC) +
                  QStringLiteral("\r\n\r\n変更した内容は、次の保存と終了の時に改めて保存します。"));
    EXPECT_FALSE(QFileInfo::exists(paths.PageInfoPath));
    // Nothing changed since, yet the next save writes both.
    w->Command1_Click(0);
    EXPECT_EQ(test::prompt().shown().size(), 1);
    auto list = std::make_unique<PageList>();
    auto texts = std::make_unique<PageTexts>();
    ReadPageInfo(paths, *list, *texts);
    EXPECT_EQ(list->PageN, 3);
    EXPECT_TRUE(QFileInfo::exists(paths.PageConditionPath));
}

// A work folder that cannot be made (a file holds its name) is told once with the folder and
// the system's reason, not as a missing file for every picture; the file stays as it was.
TEST(frmPageMaker, AWorkFolderThatCannotBeMadeIsToldOnceWithItsReason)
{
    Maker m;
    m.select(3, QSize(40, 30));
    const PageMakerPaths paths = PageMakerPaths::forDataFolder(m.host.DataFolder);
    ASSERT_TRUE(test::writeFile(paths.PageFolder, "not a folder"));
    auto w = m.open();
    ASSERT_EQ(test::prompt().shown().size(), 1) << test::prompt().shownTexts().join('|').toStdString();
    const QString text = test::prompt().shown()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("ページメーカーの作業フォルダーを作成できませんでした。")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(paths.PageFolder)) << text.toStdString();
    EXPECT_TRUE(text.contains(systemReasonText(EEXIST))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("写真のファイルがありません。")));
    EXPECT_EQ(w->list().PageN, 0);
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::Yes); // close without saving
    w->close();
    EXPECT_EQ(test::readFile(paths.PageFolder), QByteArray("not a folder"));
}

TEST(frmPageMaker, TitleButtonDoesNothingWithoutTitlesOrComments)
{
    Maker m;
    m.select(2);
    m.session.PageCond.PageTitleDisp = 0;
    m.session.PageCond.PageCommentDisp = 0;
    // The settings are read at load: store them first.
    PageMakerPaths paths = PageMakerPaths::forDataFolder(m.host.DataFolder);
    paths.prepare();
    ASSERT_TRUE(WritePageCondition(paths, m.session.PageCond));
    auto w = m.open();
    w->Command1_Click(1);
    EXPECT_TRUE(w->findChild<FlexGrid*>(QStringLiteral("msfPageTitle"))->isHidden());
    EXPECT_FALSE(w->findChild<FlexGrid*>(QStringLiteral("msfTable"))->isHidden());
    EXPECT_TRUE(w->listChanged()) << "nothing written";
}

TEST(frmPageMaker, HelpResetAndPrinterHelpButtons)
{
    Maker m;
    m.host.ProgramFolder = QStringLiteral(ZV_SOURCE_DATA_DIR);
    m.select(1);
    auto w = m.open();
    const struct
    {
        int button;
        const char* title;
    } views[] = {
        {0, "印刷写真一覧"}, {1, "ページタイトル一覧"}, {2, "ページレイアウト設定"}, {3, "プレビュー/印刷実行"}};
    for (const auto& v : views) {
        w->Command1_Click(v.button);
        test::prompt().clear();
        w->Command1_Click(6);
        ASSERT_EQ(test::prompt().shown().size(), 1);
        EXPECT_EQ(test::prompt().shown()[0].title, QString::fromUtf8(v.title));
    }

    PageCondition& c = w->session().PageCond;
    c.OuterMargin = 9;
    test::prompt().queueAnswer(MsgResult::Cancel);
    w->Command2_Click(0);
    EXPECT_EQ(c.OuterMargin, 9);
    test::prompt().queueAnswer(MsgResult::OK);
    w->Command2_Click(0);
    EXPECT_EQ(c, PageCondition{});
    EXPECT_EQ(test::prompt().shown().back().defaultButton, 2);

    w->Command2_Click(1);
    ASSERT_EQ(m.modals.size(), 1);
    EXPECT_EQ(m.modals[0], QStringLiteral("frmBrowser"));
    EXPECT_TRUE(QFileInfo::exists(m.host.ProgramFolder + QStringLiteral("/PagemakerPrinterSetting.htm")));
}

namespace {

void selectCells(FlexGrid* grid, int row, int col, int rowSel, int colSel)
{
    grid->setRow(row);
    grid->setCol(col);
    grid->setRowSel(rowSel);
    grid->setColSel(colSel);
}

} // namespace

// The list's title and comment cells and a page's title and comment: a character the list's
// file cannot hold, typed, pasted or committed by an input method, is left out alone with a
// note beside the box, no message box takes the keys after it, and the rest is stored.
TEST(frmPageMaker, ACellKeepsWhatWasGivenButTheRefusedCharacters)
{
    Maker m;
    m.select(2);
    auto w = m.open();
    struct Cell
    {
        const char* grid;
        const char* box;
        int col;
        std::function<void(frmPageMaker&)> open, commit;
        std::function<QString(frmPageMaker&)> stored;
    };
    const Cell cells[] = {
        {"msfTable", "Text1", 4, [](frmPageMaker& p) { p.msfTable_Click(); }, [](frmPageMaker& p) { p.commitText1(); },
         [](frmPageMaker& p) { return p.list().PagePics[0].Title; }},
        {"msfTable", "Text1", 5, [](frmPageMaker& p) { p.msfTable_Click(); }, [](frmPageMaker& p) { p.commitText1(); },
         [](frmPageMaker& p) { return p.list().PagePics[0].Comment; }},
        {"msfPageTitle", "Text2", 2, [](frmPageMaker& p) { p.msfPageTitle_Click(); },
         [](frmPageMaker& p) { p.commitText2(); }, [](frmPageMaker& p) { return p.session().texts.PageTitles[0]; }},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.col);
        if (QLatin1String(c.grid) == QLatin1String("msfPageTitle"))
            w->Command1_Click(1);
        selectCells(w->findChild<FlexGrid*>(QString::fromLatin1(c.grid)), 1, c.col, 1, c.col);
        c.open(*w);
        auto* box = w->findChild<QPlainTextEdit*>(QString::fromLatin1(c.box));
        ASSERT_FALSE(box->isHidden());
        box->selectAll();
        test::prompt().clear();
        test::giveWithRefusedCharacters(box);
        EXPECT_EQ(box->toPlainText(), test::kGivenKept);
        EXPECT_TRUE(test::prompt().shown().isEmpty()) << test::prompt().shownTexts().join('|').toStdString();
        EXPECT_TRUE(ShownTypedNote(box).contains(test::kGivenLastLeftOut)) << ShownTypedNote(box).toStdString();
        c.commit(*w);
        EXPECT_EQ(c.stored(*w), test::kGivenKept);
    }
}

TEST(frmPageMaker, ListGridDeletesInsertsAndEditsInPlace)
{
    Maker m;
    m.select(5);
    auto w = m.open();
    auto* grid = w->findChild<FlexGrid*>(QStringLiteral("msfTable"));
    auto* text1 = w->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));

    // Rows 4 to 2 selected upward: the question names 2 first; Cancel keeps them.
    selectCells(grid, 4, 1, 2, 7);
    test::prompt().queueAnswer(MsgResult::Cancel);
    w->msfTable_Click();
    EXPECT_EQ(test::prompt().shown().back().text,
              QStringLiteral("2 番から 4 番までの写真を削除します。\r\n\r\nよろしいですか？"));
    EXPECT_EQ(w->list().PageN, 5);

    // A click on a file name inserts a text area before its entry.
    selectCells(grid, 2, 2, 2, 2);
    test::prompt().queueAnswer(MsgResult::OK);
    w->msfTable_Click();
    ASSERT_EQ(w->list().PageN, 6);
    EXPECT_TRUE(IsTextArea(w->list(), 1));
    EXPECT_EQ(grid->rows(), 7);
    EXPECT_EQ(grid->textMatrix(2, 1), QStringLiteral("テキストエリア"));

    // The text area's text keeps its line breaks; a picture's comment loses them.
    selectCells(grid, 2, 5, 2, 5);
    w->msfTable_Click();
    ASSERT_FALSE(text1->isHidden());
    text1->setPlainText(QStringLiteral("one\ntwo"));
    w->commitText1();
    EXPECT_EQ(w->session().texts.PageTextAreas[1].Text, QStringLiteral("one\r\ntwo"));
    selectCells(grid, 3, 5, 3, 5);
    w->msfTable_Click();
    text1->setPlainText(QStringLiteral("sea\nside"));
    w->commitText1();
    EXPECT_EQ(w->list().PagePics[2].Comment, QStringLiteral("seaside"));
    // A title corrected only in letter case is stored as typed.
    w->list().PagePics[2].Title = QStringLiteral("Beach");
    selectCells(grid, 3, 4, 3, 4);
    w->msfTable_Click();
    text1->setPlainText(QStringLiteral("BEACH"));
    w->commitText1();
    EXPECT_EQ(w->list().PagePics[2].Title, QStringLiteral("BEACH"));

    // All rows from the top: the question of deleting everything.
    selectCells(grid, 1, 1, 6, 7);
    test::prompt().queueAnswer(MsgResult::OK);
    w->msfTable_Click();
    EXPECT_EQ(test::prompt().shown().back().title, QStringLiteral("***ページメーカーのすべての情報削除***"));
    EXPECT_EQ(w->list().PageN, 0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ページメーカー  写真数 : 0"));
}

// The list's headers stand on one line each in their narrow columns ("位置" not as 位 / 置).
TEST(frmPageMaker, ListHeadersOfTheNarrowColumnsStandOnOneLine)
{
    Maker m;
    m.select(2);
    auto w = m.open();
    w->Command1_Click(0);
    QApplication::processEvents();
    auto* grid = w->findChild<FlexGrid*>(QStringLiteral("msfTable"));
    ASSERT_NE(grid, nullptr);
    const QImage shot = grid->grab().toImage();
    for (int c : {6, 7}) {
        const QRect cell = grid->cellTextRect(0, c).translated(grid->viewport()->geometry().topLeft());
        EXPECT_EQ(test::inkLines(shot, cell), 1) << grid->textMatrix(0, c).toStdString();
    }
}

TEST(frmPageMaker, TitleGridEditsAndDeletesPageTitles)
{
    Maker m;
    m.select(13, QSize(40, 30));
    auto w = m.open();
    PageTexts& texts = w->session().texts;
    for (int i = 0; i < 5; ++i)
        texts.PageTitles[size_t(i)] = QStringLiteral("T%1").arg(i + 1);
    w->Command1_Click(1);
    auto* grid = w->findChild<FlexGrid*>(QStringLiteral("msfPageTitle"));
    ASSERT_EQ(grid->rows(), 6) << "five titled pages, three of them beyond the list";
    auto* text2 = w->findChild<QPlainTextEdit*>(QStringLiteral("Text2"));

    selectCells(grid, 2, 2, 2, 2);
    w->msfPageTitle_Click();
    ASSERT_FALSE(text2->isHidden());
    EXPECT_EQ(text2->toPlainText(), QStringLiteral("T2"));
    EXPECT_EQ(w->curSheet(), 1);
    text2->setPlainText(QStringLiteral("Day\ntwo"));
    w->commitText2();
    EXPECT_EQ(texts.PageTitles[1], QStringLiteral("Daytwo"));

    selectCells(grid, 3, 1, 2, 4);
    test::prompt().queueAnswer(MsgResult::OK);
    w->msfPageTitle_Click();
    EXPECT_EQ(test::prompt().shown().back().text,
              QStringLiteral("2 ページから 3 ページまでのタイトル、コメントを削除します。\r\n\r\nよろしいですか？"));
    EXPECT_EQ(texts.PageTitles[1], QStringLiteral("T4"));
    EXPECT_EQ(texts.PageTitles[2], QStringLiteral("T5"));
    EXPECT_TRUE(texts.PageTitles[3].isEmpty());
    EXPECT_EQ(w->list().PageN, 13) << "the pages and their pictures stay";
}

TEST(frmPageMaker, APictureDeletedAfterItWasChosenIsNamedAndTheOthersAreAdded)
{
    Maker m;
    m.select(9);
    QFile::remove(m.host.OpenAlbFolder + QStringLiteral("/P3.jpg"));
    test::prompt().clear();
    auto w = m.open();

    EXPECT_EQ(w->list().PageN, 8);
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("ページメーカー写真追加"));
    EXPECT_TRUE(test::prompt().shown()[0].text.contains(QStringLiteral("P3.jpg: 写真のファイルがありません。")));
}

// The maker's typed texts (a picture's title and comment, a page's title and comment) and
// a text area's font name, given a character CP932 cannot hold: refused where they are
// typed or chosen, with the field and the character named; the close then writes the
// session's other edits to the list file.
struct PageMakerTypedText
{
    const char* field;
    std::function<void(frmPageMaker&)> type;
};

class PageMakerTyped : public ::testing::TestWithParam<std::tuple<int, const char*>>
{
};

TEST_P(PageMakerTyped, IsRefusedWhereItIsTypedAndTheOtherEditsAreWritten)
{
    const auto [which, bad] = GetParam();
    const QString text = QStringLiteral("野家") + QString::fromUtf8(bad);
    const PageMakerTypedText cases[] = {
        {"タイトル",
         [&](frmPageMaker& w) {
             test::prompt().queueInput(text);
             test::prompt().queueInput(QString()); // Cancel when the box comes back
             w.mnuTitleEdit_Click();
         }},
        {"コメント",
         [&](frmPageMaker& w) {
             test::prompt().queueInput(text);
             test::prompt().queueInput(QString()); // Cancel when the box comes back
             w.mnuCommentEdit_Click();
         }},
        {"ページタイトル",
         [&](frmPageMaker& w) {
             test::prompt().queueInput(text);
             test::prompt().queueInput(QString()); // Cancel when the box comes back
             w.mnuPageTitle_Click();
         }},
        {"ページコメント",
         [&](frmPageMaker& w) {
             test::prompt().queueInput(text);
             test::prompt().queueInput(QString()); // Cancel when the box comes back
             w.mnuPageComment_Click();
         }},
        // A text area's font is chosen, not typed; its name goes into the same file.
        {"フォント名",
         [&](frmPageMaker& w) {
             test::prompt().queueAnswer(MsgResult::OK);
             w.mnuInsertNullPic_Click();
             const PageTextArea area = w.session().texts.PageTextAreas[0];
             FontChoice chosen;
             chosen.name = text;
             chosen.size = area.FontSize + 8;
             test::choices().queueFont(chosen);
             w.mnuFontSelect_Click();
             EXPECT_EQ(w.session().texts.PageTextAreas[0].FontName, area.FontName);
             EXPECT_EQ(w.session().texts.PageTextAreas[0].FontSize, area.FontSize);
         }},
    };
    const PageMakerTypedText& c = cases[which];
    Maker m;
    m.select(2, QSize(40, 30));
    PageMakerPaths paths;
    {
        auto w = m.open();
        paths = w->paths();
        w->setPointed(0, 0);
        test::prompt().queueInput(QStringLiteral("秋の旅"));
        w->mnuPageTitle_Click(); // another edit of the session
        const PageList before = w->list();
        const PageTexts texts = w->session().texts;
        test::prompt().clear();
        c.type(*w);
        // The input box, the refusal, then (for a typed text) the box again holding what was
        // typed, the character selected.
        const bool typedInBox = which < 4;
        ASSERT_EQ(test::prompt().shown().size(), typedInBox ? 3 : 2);
        const QString shown = test::prompt().shown()[1].text;
        if (typedInBox) {
            EXPECT_EQ(test::prompt().shown()[2].defaultText, text);
            EXPECT_EQ(test::prompt().shown()[2].selectionStart, 2);
            EXPECT_EQ(test::prompt().shown()[2].selectionLength, QString::fromUtf8(bad).size());
        }
        EXPECT_TRUE(shown.startsWith(QStringLiteral("「") + QString::fromUtf8(c.field) + QStringLiteral("」")))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("「") + QString::fromUtf8(bad) + QStringLiteral("」")));
        EXPECT_EQ(w->list().PagePics[0].Title, before.PagePics[0].Title);
        EXPECT_EQ(w->list().PagePics[0].Comment, before.PagePics[0].Comment);
        EXPECT_EQ(w->session().texts.PageTitles[0], QStringLiteral("秋の旅"));
        EXPECT_EQ(w->session().texts.PageComments[0], texts.PageComments[0]);
        test::prompt().clear();
        w->close();
        EXPECT_TRUE(test::prompt().shown().isEmpty()) << test::prompt().shownTexts().join('|').toStdString();
    }
    EXPECT_TRUE(test::readFile(paths.PageInfoPath).contains(*toCp932(QStringLiteral("秋の旅"))));
}

INSTANTIATE_TEST_SUITE_P(Fields, PageMakerTyped,
                         ::testing::Combine(::testing::Range(0, 5), ::testing::Values("😀", "é")));

// Without a printer the pages become files written at once, each photo made as its page is
// written. A photo that cannot be made (its header cut short: one cut in its data shows what
// decoded, as on the screen) ends its page there as on a printer (the page's file holds the
// photos before it; the page is named in the report with the files); the other page is whole.
TEST(frmPageMaker, AFailingPhotoEndsItsPageFileAndTheOtherPageIsWhole)
{
    // The third photo of the first page: its header is cut short.
    const QByteArray good = test::tinyJpeg(400, 300, 0x00ff00);
    const qsizetype scan = good.indexOf(QByteArray("\xFF\xDA", 2));
    ASSERT_GT(scan, 0);
    const QByteArray large = test::noisyJpeg(3000, 2250);
    const struct
    {
        const char* what;
        QByteArray bytes;
        bool bandsDrawn;
    } cases[] = {{"scan header cut short", good.left(scan + 8), false},
                 {"a large photo's scan header cut short", large.left(large.indexOf("\xFF\xDA") + 8), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SystemPrintBackend system;
        Maker m;
        m.printer.setBackend(&system);
        m.select(12);
        m.session.PageCond.PageTitleDisp = 0;
        auto w = m.open();
        w->Command1_Click(3);
        ASSERT_EQ(w->pageGeometry().SheetN, 2);
        for (const QString& old : pdfsIn(documents()))
            QFile::remove(documents() + QLatin1Char('/') + old);
        const QString third = m.host.DataFolder + QStringLiteral("/PageMaker3/") + w->list().PagePics[2].FileName;
        ASSERT_TRUE(test::writeFile(third, c.bytes));
        test::prompt().clear();
        test::prompt().queueAnswer(MsgResult::OK);
        test::prompt().queueAnswer(MsgResult::Yes);
        test::prompt().queueAnswer(MsgResult::OK);
        w->Command1_Click(4);
        EXPECT_EQ(w->lastPrintedPages(), std::vector<int>{1});
        const QStringList made = pdfsIn(documents());
        ASSERT_EQ(made.size(), 2);
        EXPECT_TRUE(made[0].endsWith(QStringLiteral("-p01.pdf"))) << made[0].toStdString();
        EXPECT_TRUE(test::keptWhatWasDrawn(documents() + QLatin1Char('/') + made[0], 2, c.bandsDrawn))
            << test::pdfImageCount(documents() + QLatin1Char('/') + made[0]);
        EXPECT_EQ(test::pdfImageCount(documents() + QLatin1Char('/') + made[1]), 6);
        EXPECT_EQ(test::pdfTitle(documents() + QLatin1Char('/') + made[1]),
                  QStringLiteral("ページメーカー ページ 2/2"));
        const QString report = test::prompt().shownTexts().value(2);
        EXPECT_TRUE(report.startsWith(QStringLiteral("次のページを印刷できませんでした: 1\r\n\r\n")))
            << report.toStdString();
        EXPECT_TRUE(report.contains(QStringLiteral("ファイル数 : 2"))) << report.toStdString();
        EXPECT_TRUE(report.contains(third)) << "the photo that failed is named: " << report.toStdString();
    }
}

// Twenty pages of six 12-megapixel photos printed to files: the window handles its events
// all through the run (its jobs leave Qt's pool to the window's painting), and a bar in the
// place of the preview tabs counts the pages written; it is gone after the run.
TEST(frmPageMaker, TwentyPagesPrintWhileTheWindowAnswersAndCountsThem)
{
    const QByteArray jpeg = test::noisyJpeg(4000, 3000);
    SystemPrintBackend system;
    Maker m;
    m.printer.setBackend(&system);
    m.select(120);
    for (int i = 0; i < 120; ++i) {
        ASSERT_TRUE(test::writeFile(m.host.OpenAlbFolder + QStringLiteral("/P%1.jpg").arg(i + 1), jpeg));
        (*m.pics)[size_t(i)].PicWidth = 4000;
        (*m.pics)[size_t(i)].PicHeight = 3000;
    }
    auto w = m.open();
    w->show();
    w->Command1_Click(3);
    ASSERT_EQ(w->pageGeometry().SheetN, 20);
    for (const QString& old : pdfsIn(documents()))
        QFile::remove(documents() + QLatin1Char('/') + old);
    frmPageMaker* window = w.get();
    test::PrintRunBarSeen seen;
    test::WindowGapProbe probe(
        [window, &seen] { return seen.look(window->findChild<QProgressBar*>(QStringLiteral("prgPrintRun")), 20); });
    test::prompt().queueAnswer(MsgResult::OK);
    test::prompt().queueAnswer(MsgResult::Yes);
    probe.start();
    w->Command1_Click(4);
    probe.stop();
    EXPECT_EQ(pdfsIn(documents()).size(), 20);
    EXPECT_EQ(w->lastPrintedPages().size(), 20u);
    EXPECT_TRUE(probe.answered());
    EXPECT_GE(probe.progressValuesSeen(), 5);
    EXPECT_TRUE(seen.withinASheet) << "the bar moved only from page to page";
    EXPECT_TRUE(seen.badTexts.isEmpty()) << seen.badTexts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->findChild<QProgressBar*>(QStringLiteral("prgPrintRun")), nullptr);
}
