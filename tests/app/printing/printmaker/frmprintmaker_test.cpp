#include "printmakerfixture.h"

#include "app/dialogs/typedfield.h"

#include "control/base/signature.h"
#include "platform/fs/safewrite.h"
#include "platform/grid/flexgrid.h"
#include "platform/picturebox/picturebox.h"
#include "platform/text/cp932.h"
#include "tests/app/dialogs/givenrefused.h"
#include "tests/support/textchecks.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace zv;
using namespace zv::test::printmaker;

TEST(frmPrintMaker, AFreshDataFolderGetsTheDefaultSettingsAndAnEmptyListWhenTheWindowCloses)
{
    Maker m;
    ASSERT_FALSE(QFileInfo::exists(m.host.DataFolder + QStringLiteral("/PrintMaker3")));
    m.open()->close();
    const PrintMakerPaths paths = PrintMakerPaths::forDataFolder(m.host.DataFolder);
    // Size Ｌ; six captions on; 14, 12, 12 points; white thrice; the title bold; a 2 % shift;
    // trimming; overscan 1.2; 2 mm spaces; cutting lines; 2 mm cut margins.
    const QByteArray record = QByteArray::fromHex("0500"
                                                  "010001000100010001000100"
                                                  "0E000C000C00"
                                                  "FFFFFF00FFFFFF00FFFFFF00"
                                                  "010000000000"
                                                  "00000040"
                                                  "0100"
                                                  "9A99993F"
                                                  "00000040"
                                                  "0100"
                                                  "00000040");
    const QByteArray written = test::readFile(paths.PrintConditionPath);
    EXPECT_EQ(written.size(), 93);
    EXPECT_EQ(written, orvi::signatureBytes() + record);
    EXPECT_EQ(QFileInfo(paths.PrintInfoPath).size(), 31237);
}

// What a killed print maker left in its folders (a temporary of each of its files, a merge
// backup) is gone when it opens again; the user's own files there stay.
TEST(frmPrintMaker, OpeningRemovesTheTemporariesAKilledRunLeft)
{
    Maker m;
    const PrintMakerPaths paths = PrintMakerPaths::forDataFolder(m.host.DataFolder);
    const QStringList left{paths.PrintFolder + QStringLiteral("/.zvtmp-0000001a2b3c"),
                           paths.PrintInfoFolder + QStringLiteral("/.zvtmp-0000004d5e6f"),
                           paths.PrintFolder + QStringLiteral("/FDWC1234.TMP")};
    const QString own = paths.PrintFolder + QStringLiteral("/memo.txt");
    for (const QString& f : left + QStringList{own})
        ASSERT_TRUE(test::writeFile(f, "x"));
    auto w = m.open();
    for (const QString& f : left)
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    EXPECT_EQ(test::readFile(own), QByteArray("x"));
    w->close();
}

// A work folder that cannot be made (a file holds its name) is told once with the folder and
// the system's reason, not as a missing file for every picture; the file stays as it was.
TEST(frmPrintMaker, AWorkFolderThatCannotBeMadeIsToldOnceWithItsReason)
{
    Maker m;
    m.select(3, QSize(40, 30));
    const PrintMakerPaths paths = PrintMakerPaths::forDataFolder(m.host.DataFolder);
    ASSERT_TRUE(test::writeFile(paths.PrintFolder, "not a folder"));
    auto w = m.open();
    ASSERT_EQ(test::prompt().shown().size(), 1) << test::prompt().shownTexts().join('|').toStdString();
    const QString text = test::prompt().shown()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("プリントメーカーの作業フォルダーを作成できませんでした。")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(paths.PrintFolder)) << text.toStdString();
    EXPECT_TRUE(text.contains(systemReasonText(EEXIST))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("写真のファイルがありません。")));
    EXPECT_EQ(w->list().PrintN, 0);
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::Yes); // close without saving
    w->close();
    EXPECT_EQ(test::readFile(paths.PrintFolder), QByteArray("not a folder"));
}

// Every file write fails as on a full disk while it lives.
struct FullDisk
{
    FullDisk() { setWriteFailureForTests(ENOSPC); }
    ~FullDisk() { setWriteFailureForTests(0); }
};

TEST(frmPrintMaker, AListThatCannotBeSavedIsToldOnceKeptAndWrittenAtTheClose)
{
    Maker m;
    m.select(3, QSize(40, 30));
    const PrintMakerPaths paths = PrintMakerPaths::forDataFolder(m.host.DataFolder);
    auto w = m.open();
    // The window's own saves are told here: the writes beside the window every two seconds,
    // which a loaded machine's slow page turns let in, tell their failures in a box of theirs.
    w->workSave().timer()->stop();
    // The open wrote the pictures just added beside the window, a write a loaded machine may
    // still be in; once it is done its file goes, so that what is found at the end is the
    // window's own save.
    w->workSave().settle();
    ASSERT_TRUE(QFile::remove(paths.PrintInfoPath));
    {
        FullDisk full;
        w->Command1_Click(1);
        ASSERT_EQ(test::prompt().shown().size(), 1);
        EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("プリントメーカー"));
        EXPECT_EQ(test::prompt().shown()[0].text,
                  QStringLiteral("次の情報を保存できませんでした。\r\n\r\n  印刷写真一覧\r\n\r\n") +
                      systemReasonText(ENOSPC) +
                      QStringLiteral("\r\n\r\n変更した内容は、次の保存と終了の時に改めて保存します。"));
        // The same failure again is not told at every page turn.
        w->Command1_Click(2);
        w->Command1_Click(1);
        EXPECT_EQ(test::prompt().shown().size(), 1);
        EXPECT_FALSE(QFileInfo::exists(paths.PrintInfoPath));
    }
    // The edits stayed in the window; the next save writes them.
    w->Command1_Click(0);
    w->Command1_Click(1);
    EXPECT_EQ(test::prompt().shown().size(), 1);
    auto list = std::make_unique<PrintList>();
    ReadPrintInfo(paths, *list);
    EXPECT_EQ(list->PrintN, 3);
}

TEST(frmPrintMaker, SavesFailingAtTheCloseAreToldWithTheReasonAndLeaveTheOldFilesAsTheyWere)
{
    Maker m;
    m.select(2, QSize(40, 30));
    const PrintMakerPaths paths = PrintMakerPaths::forDataFolder(m.host.DataFolder);
    m.open()->close();
    test::prompt().clear();
    m.select(4, QSize(40, 30));
    auto w = m.open();
    // The open wrote the pictures just added beside the window, a write a loaded machine
    // may still be in; the files the close must leave as they were are those it left.
    w->workSave().timer()->stop();
    w->workSave().settle();
    const QByteArray before = test::readFile(paths.PrintInfoPath);
    FullDisk full;
    test::prompt().queueAnswer(MsgResult::Yes); // close without saving
    w->close();
    ASSERT_EQ(test::prompt().shown().size(), 1);
    const QString text = test::prompt().shown()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("プリントメーカーの情報を保存できませんでした。")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(systemReasonText(ENOSPC))) << text.toStdString();
    EXPECT_EQ(test::readFile(paths.PrintInfoPath), before);
}

// A text with a damaged byte in the maker's own files (a user size's name, the album folder
// of an entry) is written back with the bytes it was read with: the close saves without a
// question, and the files keep what they held.
TEST(frmPrintMaker, DamagedTextsInItsFilesAreSavedAsTheyWereRead)
{
    Maker m;
    m.select(2, QSize(40, 30));
    m.open()->close();
    const PrintMakerPaths paths = PrintMakerPaths::forDataFolder(m.host.DataFolder);
    const auto damage = [](const QString& path, const QByteArray& text) {
        QByteArray bytes = test::readFile(path);
        const qsizetype at = bytes.indexOf(text);
        EXPECT_GT(at, 0) << path.toStdString();
        bytes[at + text.size() - 2] = char(0x81); // a lead byte followed by a byte no character has
        bytes[at + text.size() - 1] = char(0x20);
        EXPECT_TRUE(test::writeFile(path, bytes));
        return bytes;
    };
    const QByteArray sizes = damage(paths.UserPrintSizePath, QByteArray("\xD5\xB0\xBB\xDE\xB0\x32"));
    const QByteArray list = damage(paths.PrintInfoPath, QFile::encodeName(m.host.OpenAlbFolder));
    m.host.SelPicN = 0;
    test::prompt().clear();
    auto w = m.open();
    w->close();
    EXPECT_TRUE(test::prompt().shownTexts().isEmpty()) << test::prompt().shownTexts().join('|').toStdString();
    EXPECT_EQ(test::readFile(paths.UserPrintSizePath), sizes);
    EXPECT_EQ(test::readFile(paths.PrintInfoPath), list);
}

TEST(frmPrintMaker, PreviewWarnsOfStrongEnlargementWithARedCross)
{
    Maker m;
    m.select(1, QSize(240, 180));
    auto w = m.open();
    w->Command1_Click(2);
    auto* pic = w->findChild<PictureBox*>(QStringLiteral("picPreview"));
    ASSERT_TRUE(pic && pic->isVisible());
    const QImage shown = pic->canvas().screen();
    // The preview box keeps the sheet's proportions.
    EXPECT_NEAR(double(pic->width()) / pic->height(), 210.0 / 297, 0.01);
    // The red cross runs along both diagonals of the red frame, 360 preview twips inside the
    // photo (which fills its cell).
    const QRectF cell(w->layout().CellL(0, 0), w->layout().CellT(0, 0), w->layout().CellW, w->layout().CellH);
    const double scale = pic->canvas().scaleWidth() / w->layout().SheetW;
    const double tpp = pic->canvas().twipsPerPixel();
    const QRectF frame = QRectF(cell.topLeft() * scale, cell.size() * scale).adjusted(360, 360, -360, -360);
    int red = 0;
    for (double t : {0.15, 0.2, 0.25, 0.3, 0.7, 0.75, 0.8, 0.85}) {
        for (const QPointF& p : {frame.topLeft() + t * (frame.bottomRight() - frame.topLeft()),
                                 frame.bottomLeft() + t * (frame.topRight() - frame.bottomLeft())}) {
            bool found = false;
            for (int dx = -1; dx <= 1 && !found; ++dx) {
                for (int dy = -1; dy <= 1 && !found; ++dy) {
                    const QRgb px = shown.pixel(int(p.x() / tpp) + dx, int(p.y() / tpp) + dy);
                    found = qRed(px) > 200 && qGreen(px) < 80 && qBlue(px) < 80;
                }
            }
            red += found;
        }
    }
    const QPointF c = cell.center() * scale / tpp;
    EXPECT_EQ(red, 16);
    EXPECT_EQ(w->previewWarnings(), QStringList{QStringLiteral("ため画質が低下します。(拡大率:2.1)")});
    // A click on the photo shows it at its actual size.
    w->picPreview_MouseDown(1, 0, c.x() * tpp, c.y() * tpp);
    ASSERT_EQ(m.modals.size(), 1);
    EXPECT_TRUE(m.modals[0].startsWith(QStringLiteral("frmActualSize|実寸表示")));
    // Outside every cell nothing opens.
    w->picPreview_MouseDown(1, 0, 10, 10);
    EXPECT_EQ(m.modals.size(), 1);
}

// The preview's magenta size label stands clear of the captions written on the photo: a long
// comment rises past the photo's middle, where the label stood over its first lines. On a photo
// turned a quarter to fit its cell the free rows are columns: the label keeps within them, or
// is left out where they cannot hold it.
class PreviewSizeLabel : public testing::TestWithParam<QSize>
{
};

TEST_P(PreviewSizeLabel, KeepsOffTheCaptions)
{
    const QSize size = GetParam();
    const bool upright = size.height() > size.width();
    Maker m;
    m.select(1, size, 0x808080);
    (*m.pics)[0].Title = QStringLiteral("嵐山の竹林");
    (*m.pics)[0].Comment = QStringLiteral("この写真は三脚を立てて長時間露光で撮影しました。").repeated(5);
    auto w = m.open();
    w->Command1_Click(2);
    auto* pic = w->findChild<PictureBox*>(QStringLiteral("picPreview"));
    ASSERT_TRUE(pic && pic->isVisible());
    const QImage shown = pic->canvas().screen();
    QRectF label;
    for (const PictureCanvas::PrintedText& t : pic->canvas().printedTexts())
        if (t.text == QStringLiteral("指定の印刷の大きさ"))
            label = t.ink;
    EXPECT_TRUE(!upright || !label.isEmpty()) << "the label of an upright photo is left out";
    // The captions' letters are white on the grey photo: none under the label.
    int letters = 0;
    const QRect under = label.toAlignedRect().intersected(shown.rect());
    for (int y = under.top(); y <= under.bottom(); ++y)
        for (int x = under.left(); x <= under.right(); ++x) {
            const QRgb c = shown.pixel(x, y);
            letters += qRed(c) > 220 && qGreen(c) > 220 && qBlue(c) > 220;
        }
    EXPECT_EQ(letters, 0) << "caption letters under the label at " << under.x() << "," << under.y();
}

INSTANTIATE_TEST_SUITE_P(UprightAndTurned, PreviewSizeLabel, testing::Values(QSize(1200, 1600), QSize(1600, 1200)));

TEST(frmPrintMaker, OnASheetOfSmallPicturesTheNoticesKeepInsideTheirOwnCellsAndTheRatioIsShown)
{
    // 48 licence-size photos (30×24 mm) a sheet, each enlarged 1.8 times. In the window's
    // first size a frame 360 preview twips inside the picture would turn inside out and no
    // text can be read in a cell; in a large window the ratio can, the two lines cannot.
    const struct
    {
        QSize windowSize;
        bool ratioShown;
    } cases[] = {{QSize(), false}, {QSize(1700, 1040), true}};
    for (const auto& [windowSize, ratioShown] : cases) {
        SCOPED_TRACE(testing::Message() << "window " << windowSize.width() << "x" << windowSize.height());
        Maker m;
        m.select(48, QSize(70, 52), 0x808080);
        auto w = m.open();
        if (windowSize.isValid())
            w->resize(windowSize);
        w->Command1_Click(1);
        auto* size = w->findChild<QRadioButton*>(QStringLiteral("Option1(10)"));
        ASSERT_TRUE(size);
        size->click();
        w->Command1_Click(2);
        auto* pic = w->findChild<PictureBox*>(QStringLiteral("picPreview"));
        ASSERT_TRUE(pic && pic->isVisible());
        const PrintLayout& l = w->layout();
        ASSERT_EQ(l.CellXN * l.CellYN, 48);
        EXPECT_EQ(w->previewWarnings().size(), 48);
        EXPECT_EQ(w->previewWarnings().value(0), QStringLiteral("ため画質が低下します。(拡大率:1.8)"));
        const QImage shown = pic->canvas().screen();
        const double toPixels = pic->canvas().scaleWidth() / l.SheetW / pic->canvas().twipsPerPixel();
        auto isRed = [](QRgb px) { return qRed(px) > 200 && qGreen(px) < 80 && qBlue(px) < 80; };
        auto isMagenta = [](QRgb px) { return qRed(px) > 200 && qGreen(px) < 80 && qBlue(px) > 200; };
        std::vector<QRect> cells;
        for (int y = 0; y < l.CellYN; ++y)
            for (int x = 0; x < l.CellXN; ++x)
                cells.push_back(
                    QRectF(l.CellL(y, x) * toPixels, l.CellT(y, x) * toPixels, l.CellW * toPixels, l.CellH * toPixels)
                        .toAlignedRect());
        // No red or magenta outside the cells: nothing runs over a neighbour or past the last column.
        int strays = 0;
        for (int j = 0; j < shown.height(); ++j) {
            for (int i = 0; i < shown.width(); ++i) {
                const QRgb px = shown.pixel(i, j);
                if ((isRed(px) || isMagenta(px)) &&
                    std::none_of(cells.begin(), cells.end(), [&](const QRect& c) { return c.contains(i, j); }))
                    ++strays;
            }
        }
        EXPECT_EQ(strays, 0);
        for (size_t k = 0; k < cells.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "cell " << k);
            const QRect& c = cells[k];
            // The frame encloses the middle of the picture: red on all four sides of it, at
            // least a quarter of the cell away from each other.
            int left = c.right(), right = c.left(), top = c.bottom(), bottom = c.top();
            for (int i = c.left(); i <= c.right(); ++i) {
                if (isRed(shown.pixel(i, c.center().y()))) {
                    left = std::min(left, i);
                    right = std::max(right, i);
                }
            }
            for (int j = c.top(); j <= c.bottom(); ++j) {
                if (isRed(shown.pixel(c.center().x(), j))) {
                    top = std::min(top, j);
                    bottom = std::max(bottom, j);
                }
            }
            EXPECT_GE(right - left, c.width() / 4);
            EXPECT_GE(bottom - top, c.height() / 4);
            // Red text across its middle: a row crossing at least four red strokes (the
            // frame's sides alone are two, a side of the frame one).
            bool text = false;
            for (int j = c.top() + c.height() / 3; j <= c.bottom() - c.height() / 3 && !text; ++j) {
                int strokes = 0;
                for (int i = c.left(); i <= c.right(); ++i)
                    strokes += isRed(shown.pixel(i, j)) && !isRed(shown.pixel(i - 1, j));
                text = strokes >= 4;
            }
            EXPECT_EQ(text, ratioShown);
        }
    }
}

TEST(frmPrintMaker, CopiesFromTheMenuRoundHalfToEvenAndRefuseBelowOne)
{
    Maker m;
    m.select(1, QSize(40, 30));
    auto w = m.open();
    w->setPointed(0, 0, 0);
    test::prompt().queueInput(QStringLiteral("0.5"));
    test::prompt().queueAnswer(MsgResult::OK);
    test::prompt().queueInput(QStringLiteral("2.5"));
    w->mnuMultiCopyN_Click();
    EXPECT_EQ(w->list().PrintCopies[0], 2);
    ASSERT_EQ(test::prompt().shown().size(), 3);
    EXPECT_EQ(test::prompt().shown()[1].text, QStringLiteral("範囲を超えています。\r\n範囲:(1～300)"));
    EXPECT_EQ(w->layout().TotalCopies, 2);

    // A comment of one full-width blank clears it; an empty answer keeps it.
    w->list().PrintPics[0].Comment = QStringLiteral("旧");
    test::prompt().queueInput(QStringLiteral("　"));
    w->mnuCommentEdit_Click();
    EXPECT_TRUE(w->list().PrintPics[0].Comment.isEmpty());
    w->list().PrintPics[0].Comment = QStringLiteral("旧");
    test::prompt().queueInput(QString());
    w->mnuCommentEdit_Click();
    EXPECT_EQ(w->list().PrintPics[0].Comment, QStringLiteral("旧"));
}

TEST(frmPrintMaker, AnEmptyListPrintsNothingAndAsksNothing)
{
    Maker m;
    auto w = m.open();
    w->Command1_Click(3);
    EXPECT_TRUE(test::prompt().shown().isEmpty());
    EXPECT_TRUE(test::printer().documents().isEmpty());
}

TEST(frmPrintMaker, SettingsPanelStoresChangesAndThePrinterSetUpRecordsThePaper)
{
    Maker m;
    m.select(2, QSize(40, 30));
    auto w = m.open();
    w->Command1_Click(1);
    auto* space = w->findChild<QComboBox*>(QStringLiteral("Combo2(0)"));
    auto* overscan = w->findChild<QComboBox*>(QStringLiteral("Combo1"));
    auto* cutting = w->findChild<QCheckBox*>(QStringLiteral("Check2"));
    ASSERT_TRUE(space && overscan && cutting);
    // Choosing the value already stored changes nothing.
    const_cast<PrintLayout&>(w->layout()).LayoutChanged = false;
    overscan->setCurrentIndex(4);
    emit overscan->activated(4);
    EXPECT_FALSE(w->layout().LayoutChanged);
    // No space between photos: nowhere to print cutting lines, but the tick stays.
    space->setCurrentIndex(0);
    emit space->activated(0);
    EXPECT_EQ(m.session.PrintCond.PicSpace, 0.0f);
    EXPECT_FALSE(cutting->isEnabled());
    EXPECT_TRUE(cutting->isChecked());
    EXPECT_TRUE(w->layout().LayoutChanged);
    space->setCurrentIndex(2);
    emit space->activated(2);
    EXPECT_TRUE(cutting->isEnabled());
    // The colour dialog opens on the line's colour; cancelled, the colour stays.
    auto* colour = w->findChild<QComboBox*>(QStringLiteral("Combo4(1)"));
    ASSERT_NE(colour, nullptr);
    m.session.PrintCond.CommentColor = 0x123456;
    test::choices().queueColour(std::nullopt);
    colour->setCurrentIndex(9);
    emit colour->activated(9);
    ASSERT_EQ(test::choices().shown().size(), 1);
    EXPECT_EQ(m.session.PrintCond.CommentColor, 0x123456);

    // A postcard chosen lying on its side on a photo printer that prints to the edge.
    const int usersSize = m.session.PrintCond.SizeNo;
    test::printer().edges = PaperEdges{true, false};
    test::printer().queueDialog(true, PrintSetup{QStringLiteral("Photo Printer"), 43, 1, QString()});
    w->cmdPrinterSet_Click(0);
    EXPECT_EQ(m.host.PrinterDevice, QStringLiteral("Photo Printer"));
    EXPECT_EQ(m.host.PaperSizecx, 100);
    EXPECT_EQ(m.host.PaperSizecy, 148);
    EXPECT_EQ(m.host.PaperOrientation, 1);
    EXPECT_EQ(m.host.PaperName, QStringLiteral("葉書"));
    EXPECT_EQ(m.host.NonEdgeDescription, 1);
    EXPECT_EQ(m.host.NonEdgePrint, 1);
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblPaperSize"))->text(),
              QStringLiteral("ﾌﾁﾅｼ印刷:葉書(100×148 mm)"));
    // The explanation comes once with its check box, then as a plain message.
    w->cmdPrinterSet_Click(1);
    ASSERT_EQ(m.modals.size(), 1);
    EXPECT_EQ(m.modals[0], QStringLiteral("frmExpMsgBox|縁なし印刷について"));
    test::prompt().clear();
    w->cmdPrinterSet_Click(1);
    EXPECT_EQ(m.modals.size(), 1);
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("縁なし印刷について"));
    // Another printer without borderless papers unticks it.
    test::printer().edges = PaperEdges{};
    test::printer().queueDialog(true, PrintSetup{QStringLiteral("Office"), 9, 0, QString()});
    w->cmdPrinterSet_Click(0);
    EXPECT_EQ(m.host.NonEdgeDescription, 0);
    EXPECT_EQ(m.host.NonEdgePrint, 0);
    EXPECT_EQ(m.session.PrintCond.SizeNo, usersSize) << "unticking gives back the size the user had";
    // A cancelled dialog changes nothing.
    w->cmdPrinterSet_Click(0);
    EXPECT_EQ(m.host.PrinterDevice, QStringLiteral("Office"));
}

// The caption colour samples of the photo-size panel: the default white captions are shown
// where white can be read, and a dark colour stays on the form.
TEST(frmPrintMaker, CaptionColourSamplesCanBeRead)
{
    Maker m;
    m.select(1);
    auto w = m.open();
    w->Command1_Click(1);
    for (int k = 0; k < 3; ++k) {
        auto* sample = w->findChild<QLabel*>(QStringLiteral("Label10(%1)").arg(k));
        ASSERT_NE(sample, nullptr);
        EXPECT_GE(test::inkContrast(sample->grab().toImage()), 100) << k;
    }
}

// The title and comment cells: a character the list's file cannot hold, typed, pasted or
// committed by an input method, is left out alone with a note beside the box, no message box
// takes the keys after it, and the rest is what the entry stores.
TEST(frmPrintMaker, ACellKeepsWhatWasGivenButTheRefusedCharacters)
{
    Maker m;
    m.select(2, QSize(40, 30));
    auto w = m.open();
    auto* grid = w->findChild<FlexGrid*>(QStringLiteral("msfTable"));
    auto* editor = w->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    ASSERT_TRUE(grid && editor);
    for (const int col : {4, 5}) {
        SCOPED_TRACE(col);
        grid->setRow(1);
        grid->setCol(col);
        grid->setRowSel(1);
        grid->setColSel(col);
        w->msfTable_Click();
        ASSERT_TRUE(editor->isVisible());
        editor->selectAll();
        test::prompt().clear();
        test::giveWithRefusedCharacters(editor);
        EXPECT_EQ(editor->toPlainText(), test::kGivenKept);
        EXPECT_TRUE(editor->isVisible());
        EXPECT_TRUE(test::prompt().shown().isEmpty()) << test::prompt().shownTexts().join('|').toStdString();
        EXPECT_TRUE(ShownTypedNote(editor).contains(test::kGivenLastLeftOut)) << ShownTypedNote(editor).toStdString();
        w->commitText1();
        settleTimers(w.get());
        EXPECT_EQ(col == 4 ? w->list().PrintPics[0].Title : w->list().PrintPics[0].Comment, test::kGivenKept);
    }
}

TEST(frmPrintMaker, GridEditsCopiesDeletesRowsAndMovesEntries)
{
    Maker m;
    m.select(6, QSize(40, 30));
    auto w = m.open();
    auto* grid = w->findChild<FlexGrid*>(QStringLiteral("msfTable"));
    auto* editor = w->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    ASSERT_TRUE(grid && editor);
    ASSERT_EQ(grid->rows(), 7);
    auto editCell = [&](int row, int col, const QString& text) {
        grid->setRow(row);
        grid->setCol(col);
        grid->setRowSel(row);
        grid->setColSel(col);
        w->msfTable_Click();
        EXPECT_TRUE(editor->isVisible());
        editor->setPlainText(text);
        w->commitText1();
        settleTimers(w.get());
    };
    editCell(1, 6, QStringLiteral("2.5"));
    EXPECT_EQ(w->list().PrintCopies[0], 2);
    EXPECT_EQ(grid->textMatrix(1, 6), QStringLiteral("2"));
    EXPECT_EQ(grid->textMatrix(6, 8), QStringLiteral("2")) << "the later pages follow";
    editCell(1, 6, QStringLiteral("abc"));
    editCell(1, 6, QStringLiteral("301"));
    EXPECT_EQ(w->list().PrintCopies[0], 2);
    w->list().PrintPics[1].Title = QStringLiteral("Fuji");
    editCell(2, 4, QStringLiteral("FUJI"));
    EXPECT_EQ(w->list().PrintPics[1].Title, QStringLiteral("FUJI")) << "a correction of letter case only is stored";

    // Shift-dragging the first thumbnail onto the fourth.
    const double x = grid->colPos(1) + 100;
    auto rowY = [&](int entry) { return grid->rowPos(1) + entry * grid->rowHeight(1) + 100; };
    emit grid->mouseDown(1, 1, x, rowY(0));
    emit grid->mouseMove(1, 1, x, rowY(3));
    emit grid->mouseUp(1, 1, x, rowY(3));
    QStringList order;
    for (int i = 0; i < 4; ++i)
        order << w->list().PrintFileNames[size_t(i)];
    EXPECT_EQ(order, QStringList({"P2.jpg", "P3.jpg", "P4.jpg", "P1.jpg"}));
    // Without Shift nothing moves.
    emit grid->mouseDown(1, 0, x, rowY(0));
    emit grid->mouseUp(1, 0, x, rowY(3));
    EXPECT_EQ(w->list().PrintFileNames[0], QStringLiteral("P2.jpg"));

    // Rows 5 up to 3 over the number column.
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::OK);
    grid->setRow(5);
    grid->setRowSel(3);
    grid->setCol(1);
    grid->setColSel(8);
    w->msfTable_Click();
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_TRUE(test::prompt().shown()[0].text.startsWith(QStringLiteral("3 番から 5 番までの写真を削除します。")));
    EXPECT_EQ(w->list().PrintN, 3);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("プリントメーカー  写真数 : 3"));
    settleTimers(w.get());
    EXPECT_EQ(grid->rows(), 4);
}

TEST(frmPrintMaker, PicturesThatCannotBeTakenAreLeftOutAndNamedAndTheRestAreAdded)
{
    Maker m;
    m.select(5);
    // One picture deleted after it was chosen, one whose record names a file with "\".
    QFile::remove(m.host.OpenAlbFolder + QStringLiteral("/P2.jpg"));
    (*m.pics)[3].FileName = QStringLiteral("a\\b.jpg");
    test::prompt().clear();
    auto w = m.open();

    ASSERT_EQ(w->list().PrintN, 3);
    EXPECT_EQ(w->list().PrintFileNames[0], QStringLiteral("P1.jpg"));
    EXPECT_EQ(w->list().PrintFileNames[1], QStringLiteral("P3.jpg"));
    EXPECT_EQ(w->list().PrintFileNames[2], QStringLiteral("P5.jpg"));
    ASSERT_EQ(test::prompt().shown().size(), 1);
    const auto& shown = test::prompt().shown()[0];
    EXPECT_EQ(shown.title, QStringLiteral("プリントメーカー写真追加"));
    EXPECT_TRUE(shown.text.contains(QStringLiteral("P2.jpg: 写真のファイルがありません。")))
        << shown.text.toStdString();
    EXPECT_TRUE(shown.text.contains(QStringLiteral("a\\b.jpg: ファイル名に使えない文字が含まれています。")))
        << shown.text.toStdString();
    EXPECT_FALSE(shown.text.contains(QStringLiteral("P1.jpg")));
}

// A queue reporting no margin ticks borderless printing only for photo paper in a real
// printer; a PDF queue on plain A4 leaves the user's size and every size choice alone, and
// a tick taken back gives the user's size back.
TEST(frmPrintMaker, BorderlessIsTickedOnlyForPhotoPaperInARealPrinterAndUntickingKeepsTheUsersSize)
{
    Maker m;
    m.select(2, QSize(40, 30));
    auto w = m.open();
    w->Command1_Click(1);
    auto* borderless = w->findChild<QCheckBox*>(QStringLiteral("chkNonEdge"));
    auto* size = w->findChild<QRadioButton*>(QStringLiteral("Option1(2)"));
    ASSERT_TRUE(borderless && size);
    size->click();
    ASSERT_EQ(m.session.PrintCond.SizeNo, 2);

    struct Case
    {
        const char* queue;
        int paper;
        PaperEdges edges;
        bool ticked;
    };
    const Case cases[] = {
        {"PDF", 9, {true, true}, false},      // a PDF queue on A4
        {"Office", 9, {true, false}, false},  // zero margins reported for office paper
        {"PDF", 43, {true, true}, false},     // a PDF queue never has photo paper
        {"Photo", 43, {false, false}, false}, // a photo printer that keeps a margin
        {"Photo", 43, {true, false}, true},   // a photo printer on a postcard
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.queue) + " " + std::to_string(c.paper));
        test::printer().edges = c.edges;
        test::printer().queueDialog(true, PrintSetup{QString::fromLatin1(c.queue), c.paper, 0, QString()});
        w->cmdPrinterSet_Click(0);
        EXPECT_EQ(borderless->isChecked(), c.ticked);
        EXPECT_EQ(m.host.NonEdgePrint, c.ticked ? 1 : 0);
        EXPECT_EQ(size->isEnabled(), !c.ticked);
        if (!c.ticked) {
            EXPECT_EQ(m.session.PrintCond.SizeNo, 2);
        }
    }
    // The user takes the tick back: the size chosen before comes back, not the whole sheet.
    borderless->click();
    EXPECT_EQ(m.host.NonEdgePrint, 0);
    EXPECT_EQ(m.session.PrintCond.SizeNo, 2);
    EXPECT_TRUE(size->isEnabled());
    EXPECT_TRUE(size->isChecked());
    test::printer().edges = PaperEdges{};
}

// A picture's title or comment typed with a character CP932 cannot hold: refused with the
// field and the character named, the box back with what was typed; the close then writes the
// session's other edits.
class PrintMakerTyped : public ::testing::TestWithParam<std::tuple<bool, const char*>>
{
};

TEST_P(PrintMakerTyped, IsRefusedWhereItIsTypedAndTheOtherEditsAreWritten)
{
    const auto [title, bad] = GetParam();
    Maker m;
    m.select(2, QSize(40, 30));
    PrintMakerPaths paths;
    {
        auto w = m.open();
        paths = w->paths();
        w->setPointed(1, 0, 0);
        test::prompt().queueInput(QStringLiteral("秋の旅"));
        w->mnuTitleEdit_Click(); // another edit of the session
        ASSERT_EQ(w->list().PrintPics[1].Title, QStringLiteral("秋の旅"));
        w->setPointed(0, 0, 0);
        const orvi::PictureInfo before = w->list().PrintPics[0];
        test::prompt().clear();
        const QString typed = QStringLiteral("野家") + QString::fromUtf8(bad);
        test::prompt().queueInput(typed);
        test::prompt().queueInput(QString()); // Cancel when the box comes back
        title ? w->mnuTitleEdit_Click() : w->mnuCommentEdit_Click();
        // The input box, the refusal, the box again holding what was typed, the character selected.
        ASSERT_EQ(test::prompt().shown().size(), 3);
        const QString shown = test::prompt().shown()[1].text;
        EXPECT_EQ(test::prompt().shown()[2].defaultText, typed);
        EXPECT_EQ(test::prompt().shown()[2].selectionStart, 2);
        EXPECT_EQ(test::prompt().shown()[2].selectionLength, QString::fromUtf8(bad).size());
        EXPECT_TRUE(shown.startsWith(title ? QStringLiteral("「タイトル」") : QStringLiteral("「コメント」")))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("「") + QString::fromUtf8(bad) + QStringLiteral("」")));
        EXPECT_EQ(w->list().PrintPics[0].Title, before.Title);
        EXPECT_EQ(w->list().PrintPics[0].Comment, before.Comment);
        test::prompt().clear();
        w->close();
        EXPECT_TRUE(test::prompt().shown().isEmpty()) << test::prompt().shownTexts().join('|').toStdString();
    }
    EXPECT_TRUE(test::readFile(paths.PrintInfoPath).contains(*toCp932(QStringLiteral("秋の旅"))));
}

INSTANTIATE_TEST_SUITE_P(Fields, PrintMakerTyped, ::testing::Combine(::testing::Bool(), ::testing::Values("😀", "é")));

// Emptying the list tells of a picture copy of the maker's that could not be deleted, naming
// it with the reason; the list is emptied and the other copies go.
TEST(frmPrintMaker, AllDeleteTellsOfACopyThatCouldNotBeDeleted)
{
    Maker m;
    m.select(2, QSize(40, 30));
    auto w = m.open();
    ASSERT_EQ(w->list().PrintN, 2);
    const QString locked = w->paths().PrintFolder + QLatin1Char('/') + w->list().PrintPics[0].FileName;
    const QString other = w->paths().PrintFolder + QLatin1Char('/') + w->list().PrintPics[1].FileName;
    ASSERT_TRUE(QFileInfo::exists(locked) && QFileInfo::exists(other));
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner));
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::OK);
    w->mnuAllDelete_Click();
    ASSERT_EQ(test::prompt().shown().size(), 2);
    const auto& told = test::prompt().shown()[1];
    EXPECT_EQ(told.title, QStringLiteral("印刷写真削除"));
    EXPECT_TRUE(told.text.contains(locked)) << told.text.toStdString();
    EXPECT_TRUE(told.text.contains(failureReason(FsResult::failure(FsError::Permission, locked))))
        << told.text.toStdString();
    EXPECT_EQ(w->list().PrintN, 0);
    EXPECT_TRUE(QFileInfo::exists(locked));
    EXPECT_FALSE(QFileInfo::exists(other));
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner);
}
