// The camera information window and the camera data table as a user works them: what
// they show for a picture made by the test, the clipboard, the cell clicks, the question
// above 100 rows, the selection marks, the preview's pages and the print.

#include "app/picturetools/camera/frmCameraConditionTable.h"
#include "app/picturetools/camera/frmCameraInfo.h"
#include "control/album/ORVI.h"
#include "platform/exif/exifdatewriter.h"
#include "platform/grid/flexgrid.h"
#include "platform/printing/pagerenderer.h"
#include "platform/printing/pdfnotice.h"
#include "platform/printing/printcontrol.h"
#include "platform/printing/systemprintbackend.h"
#include "platform/text/datevalue.h"
#include "tests/app/picturetools/camera/camerafixture.h"
#include "tests/support/pdftools.h"
#include "tests/support/printedtext.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>

namespace zv {
namespace {

// Looks up a push button by object name. EXPECT_NE is used because gtest's ASSERT macros only work
// in functions returning void. A missing button is reported with its name, and the pointer is
// still returned.
QPushButton* button(QWidget& w, const char* name)
{
    auto* b = w.findChild<QPushButton*>(QString::fromLatin1(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
}

// A press and release in the middle of a cell, as the mouse gives them.
void clickCell(FlexGrid& g, int row, int col)
{
    // Clicks at the horizontal middle of the column. The vertical point is the row's middle, but
    // never more than 100 below its top, so a tall row such as the path row is still hit near its
    // top.
    const double x = g.colPos(col) + g.colWidth(col) / 2;
    const double y = g.rowPos(row) + std::min(g.rowHeight(row) / 2, 100.0);
    // Press and release are sent as a pair, the way a mouse click arrives.
    g.pressAt(x, y);
    g.releaseAt(x, y);
}

TEST(CameraInfoWindow, ShowsCopiesAndOffersEachValue)
{
    // The test's camera JPEG is written to disk so the window reads a real file, the same way it
    // reads a user's picture.
    const QString path = test::tempDir() + QStringLiteral("/exif.jpg");
    ASSERT_TRUE(test::writeFile(path, test::cameraJpeg()));
    frmCameraInfo window(path);
    window.show();
    // The caption carries only the file name, not the folder.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("カメラ撮影情報 : exif.jpg"));
    auto* grid = window.findChild<FlexGrid*>(QStringLiteral("MSFlexGrid1"));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->rows(), 22);
    // Row 4, column 1 holds the maker name, which is the same value the clipboard text shows as
    // "メーカー名 : TESTCAM" below.
    EXPECT_EQ(grid->textMatrix(4, 1), QStringLiteral("TESTCAM"));
    // Row 1 holds the path broken into lines by CameraInfoRules::pathLines and joined with CR LF.
    EXPECT_EQ(grid->textMatrix(1, 1), CameraInfoRules::pathLines(path).join(QStringLiteral("\r\n")));
    // The path's lines make its row taller than the others.
    EXPECT_GT(grid->rowHeight(1), grid->rowHeight(2));

    // In this window Command1(1) is the clipboard copy.
    button(window, "Command1(1)")->click();
    const QString copied = QGuiApplication::clipboard()->text();
    // Whole lines, in this order, with the list's CR LF.
    const QStringList lines = copied.split(QStringLiteral("\r\n"));
    // at is the index just past the last line found. indexOf starts there, so each expected line
    // must come after the one before it. Because lines come from splitting on CR LF, only a whole
    // line matches. A miss returns -1 and fails the ASSERT.
    qsizetype at = 0;
    for (const char* line : {"メーカー名 : TESTCAM", "開放F値 : F2.8", "ISO感度 : 100", "フラッシュ : 発光(常時発光)",
                             "ディジタルズーム倍率 : 150/100", "レンズ焦点距離[35mm換算値] : 6.30[38](mm)",
                             "露出時間, ｼｬｯﾀｰｽﾋﾟｰﾄﾞ(APEX値) : 1/125, 7.00", "画像圧縮率 : 2/1(bit/pixel)"}) {
        const qsizetype found = lines.indexOf(QString::fromUtf8(line), at);
        ASSERT_GE(found, at) << line;
        at = found + 1;
    }
    // Equal counts mean every line feed is part of a CR LF pair.
    EXPECT_EQ(copied.count(QLatin1Char('\n')), copied.count(QStringLiteral("\r\n"))); // no bare line feed
    // The CR LF on both sides shows the path line is neither the first nor the last line of the
    // copy.
    EXPECT_TRUE(copied.contains(QStringLiteral("\r\n▼写真ファイル名▼ : ") + path + QStringLiteral("\r\n")));

    auto* box = window.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    ASSERT_NE(box, nullptr);
    // A click on a value cell shows Text1 holding that cell's full text; a click on row 10 hides
    // the box again.
    clickCell(*grid, 4, 1);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->toPlainText(), QStringLiteral("TESTCAM"));
    clickCell(*grid, 10, 1);
    EXPECT_FALSE(box->isVisible());

    // Clears the record so only the message from the next button is counted.
    test::prompt().clear();
    button(window, "Command1(2)")->click();
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("カメラ撮影情報"));
    EXPECT_TRUE(test::prompt().shown()[0].text.startsWith(QStringLiteral("「ｸﾘｯﾌﾟﾎﾞｰﾄﾞｺﾋﾟｰ」をクリックすると、\r\n")));
}

TEST(CameraInfoWindow, AFileWithoutExifLeavesTheListEmpty)
{
    const QString path = test::tempDir() + QStringLiteral("/plain.jpg");
    ASSERT_TRUE(test::writeFile(path, test::tinyJpeg(8, 6)));
    // Three inputs with no shooting data: a JPEG without Exif, an empty path and a file that does
    // not exist. Each leaves rows() empty and the grid at 2 rows. The caption still comes from
    // CameraInfoRules::caption, even for the empty path.
    for (const QString& p : {path, QString(), test::tempDir() + QStringLiteral("/missing.jpg")}) {
        frmCameraInfo window(p);
        EXPECT_TRUE(window.rows().isEmpty());
        EXPECT_EQ(window.findChild<FlexGrid*>(QStringLiteral("MSFlexGrid1"))->rows(), 2);
        EXPECT_EQ(window.windowTitle(), CameraInfoRules::caption(p));
    }
}

// A real OLYMPUS E-1 picture with its 14-54 mm lens shows the lens's whole range.
// An Exif block behind a sound APP0 is the picture's; one inside an APP0 whose length is 0 is
// part of a damaged segment: the album control takes the file's time for its date, the camera
// window shows no shooting data and the date writer leaves the file as it is.
TEST(CameraInfoWindow, AnExifBlockInsideADamagedApp0IsNoShootingDate)
{
    const QByteArray camera = test::cameraJpeg();
    // The camera JPEG must have its APP1 marker right after the two-byte start marker.
    ASSERT_TRUE(camera.mid(2).startsWith("\xFF\xE1"));
    // The big-endian length at bytes 4 and 5 counts itself but not the two marker bytes, hence the
    // 2 added. For example, bytes 0x01 0x2C give 300 and exifLength 302.
    const int exifLength = 2 + (uchar(camera[4]) << 8 | uchar(camera[5]));
    const QByteArray exif = camera.mid(2, exifLength);
    // image is the JPEG with the whole Exif segment cut out, so each case can put that segment
    // back behind its own APP0.
    const QByteArray image = camera.left(2) + camera.mid(2 + exifLength);
    const struct
    {
        const char* what;
        QByteArray app0;
        // read says whether the Exif block is expected to count as the picture's.
        bool read;
    } cases[] = {
        {"sound APP0", test::ExifBuilder::segment(0xE0, QByteArray("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14)), true},
        {"APP0 of length 0", QByteArray("\xFF\xE0\x00\x00", 4), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString album = test::tempDir() + QStringLiteral("/album");
        // A fresh album folder for each case, so the album opens with exactly this one picture.
        QDir(album).removeRecursively();
        QDir().mkpath(album);
        const QString path = album + QStringLiteral("/photo.jpg");
        // Behind the damaged APP0 the reader that does not check its length finds the block's
        // length and identifier exactly where a segment would start.
        const QByteArray bytes = image.left(2) + c.app0 + (c.read ? exif : exif.mid(2)) + image.mid(2);
        ASSERT_TRUE(test::writeFile(path, bytes));

        orvi::ORVI control;
        control.AlbumOpen(album, true);
        ASSERT_TRUE(control.AlbOpened());
        ASSERT_EQ(control.PicN(), 1);
        // Without readable Exif, the control falls back to the file's modification time as the
        // take date.
        if (c.read)
            EXPECT_NE(control.TakeDate(0), control.ModifiedDate(0));
        else
            EXPECT_EQ(control.TakeDate(0), control.ModifiedDate(0));
        EXPECT_EQ(dateValueText(control.TakeDate(0)).startsWith(QStringLiteral("2005/01/02")), c.read)
            << dateValueText(control.TakeDate(0)).toStdString();
        // The album is closed before the window reads the file and the date writer rewrites it.
        control.AlbumClose(QString(), QString(), true);

        frmCameraInfo window(path);
        EXPECT_EQ(window.rows().isEmpty(), !c.read);

        const QDateTime other(QDate(2011, 3, 4), QTime(5, 6, 7));
        // The writer reports Written only where the block was read. In the other case it must
        // leave every byte of the file unchanged.
        EXPECT_EQ(exif::writeExifTakeDate(path, other),
                  c.read ? exif::DateWriteResult::Written : exif::DateWriteResult::NotWritten);
        if (!c.read)
            EXPECT_EQ(test::readFile(path), bytes);
    }
}

TEST(CameraInfoWindow, ARealOlympusE1ShowsItsLensRange)
{
    // The picture comes from the folder named by ZV_TESTDATA; the ASSERT prints the path when the
    // file is missing.
    const QString path = qEnvironmentVariable("ZV_TESTDATA") + QStringLiteral("/exif/OlympusE1.jpg");
    ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    frmCameraInfo window(path);
    QStringList values;
    for (const CameraInfoRow& row : window.rows())
        values << row.value;
    // On failure every value is printed, joined by '|'.
    EXPECT_TRUE(values.contains(QStringLiteral("焦点距離:14 -54(mm)"))) << values.join(u'|').toStdString();
}

// Fixture: an album holding one picture with Exif and one without, plus the input record that
// describes both to the table window.
class CameraTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        album = test::tempDir() + QStringLiteral("/album");
        ASSERT_TRUE(test::writeFile(album + QStringLiteral("/exif.jpg"), test::cameraJpeg()));
        ASSERT_TRUE(test::writeFile(album + QStringLiteral("/plain.jpg"), test::tinyJpeg(8, 6)));
        // The opened folder and the folder the table reports are both the album.
        input.OpenAlbFolder = input.AlbumInfoFolder = album;
        input.FullScreenHeight = 768;
        input.AlbumRecord.IndexPicNo = 0;
        setPictures(2);
    }
    // setPictures fills PicN and the first n entries. Index 0 is exif.jpg at 640 by 480 and index
    // 1 is plain.jpg at 8 by 6, matching the files written in SetUp. Later entries are named
    // p<i>.jpg and have no file on disk.
    void setPictures(int n)
    {
        input.AlbumRecord.PicN = int16_t(n);
        for (int i = 0; i < n; ++i) {
            orvi::PictureInfo& p = input.AlbumPics[size_t(i)];
            p.FileName = i == 0   ? QStringLiteral("exif.jpg")
                         : i == 1 ? QStringLiteral("plain.jpg")
                                  : QStringLiteral("p%1.jpg").arg(i);
            // Take dates are one day apart; the .5 is what the PDF test finds as 12:00:00.
            p.TakeDate = 38354.5 + i;
            p.PicWidth = i == 0 ? 640 : 8;
            p.PicHeight = i == 0 ? 480 : 6;
        }
    }
    // Dereferences without a check, so it relies on the grid being named MSFlexGrid1.
    FlexGrid& grid(QWidget& w) { return *w.findChild<FlexGrid*>(QStringLiteral("MSFlexGrid1")); }

    QString album;
    CameraTableInput input;
};

TEST_F(CameraTable, ListsThePicturesAndCopiesTheTable)
{
    // No main printer is passed; these tests don't print.
    frmCameraConditionTable window(input, nullptr);
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("カメラ撮影情報一覧"));
    ASSERT_EQ(window.CameraRowN(), 2);
    EXPECT_TRUE(window.RowExifFound(0));
    EXPECT_FALSE(window.RowExifFound(1));
    // Text1 shows the album folder.
    EXPECT_EQ(window.findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->toPlainText(), album);
    EXPECT_FALSE(window.findChild<QWidget*>(QStringLiteral("ProgressBar1"))->isVisible());

    // In the table window the copy button is Command1(2), not Command1(1) as in the info window.
    button(window, "Command1(2)")->click();
    const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("カメラ撮影情報一覧"));
    EXPECT_EQ(lines[1], QStringLiteral("フォルダ名 : ") + album);
    // Fields are joined with ", ": the 1-based number, file name, date, size as "640 *480", then
    // Exif values. plain.jpg has only empty fields after its size.
    EXPECT_EQ(lines[3], QStringLiteral("1, exif.jpg, ") + dateValueText(38354.5) +
                            QStringLiteral(", 640 *480, , TC-1, , 6.30(mm), 発光(常時発光), 100, F2.8, 1/128"));
    EXPECT_EQ(lines[4],
              QStringLiteral("2, plain.jpg, ") + dateValueText(38355.5) + QStringLiteral(", 8 *6, , , , , , , , "));

    test::prompt().clear();
    // Command1(3) shows a message whose title carries the number of pictures listed.
    button(window, "Command1(3)")->click();
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("カメラ撮影情報一覧(表示写真枚数 : 2)"));
}

TEST_F(CameraTable, CellClicksSwitchMarksOpenTheCameraWindowOrOfferTheText)
{
    frmCameraConditionTable window(input, nullptr);
    QStringList opened;
    // The hook records the path instead of opening a real camera window, so the test can see which
    // file a click would show.
    window.setCameraInfoWindow([&](const QString& path, QWidget*) { opened << path; });
    window.show();
    FlexGrid& g = grid(window);

    // Grid row r shows picture r-1. A click in column 0 of row 2 toggles AlbumPics[1].Selected and
    // paints the cell 0xFF0000 while it is set.
    clickCell(g, 2, 0);
    EXPECT_TRUE(input.AlbumPics[1].Selected);
    EXPECT_EQ(g.model().cell(2, 0).backColor, 0xFF0000);
    clickCell(g, 2, 0);
    EXPECT_FALSE(input.AlbumPics[1].Selected);

    // Column 1 of a picture with Exif passes its full path to the hook.
    clickCell(g, 1, 1);
    EXPECT_EQ(opened, QStringList{album + QStringLiteral("/exif.jpg")});
    test::prompt().clear();
    // The same click on a picture without Exif shows a message and calls the hook no more, so
    // opened stays at one path.
    clickCell(g, 2, 1);
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown()[0].text, QStringLiteral("このファイルにはカメラ情報がありません"));
    EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("カメラ撮影情報表示"));
    EXPECT_EQ(opened.size(), 1);

    auto* box = window.findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
    // Column 6 of row 1 shows Text2 with that cell's text; a click in column 0 hides it.
    clickCell(g, 1, 6);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->toPlainText(), QStringLiteral("TC-1"));
    clickCell(g, 1, 0);
    EXPECT_FALSE(box->isVisible());
}

TEST_F(CameraTable, TheSelectedOnlyTableKeepsTheMarks)
{
    // With the selected-only flag, InfoPicNo 1 and no picture marked, the table lists picture 1
    // alone.
    input.CameraTableSelOnly = true;
    input.InfoPicNo = 1;
    frmCameraConditionTable window(input, nullptr);
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("カメラ撮影情報一覧(選択画像のみ)"));
    ASSERT_EQ(window.CameraRowPicNos(), QList<int>{1});
    // In this table a column-0 click leaves the mark as it was.
    clickCell(grid(window), 1, 0);
    EXPECT_FALSE(input.AlbumPics[1].Selected);
}

TEST_F(CameraTable, MoreThanAHundredRowsAsk)
{
    // With 150 pictures the window asks before listing. Cancel limits the table to the first 100,
    // so the last picture number is 99.
    setPictures(150);
    test::prompt().queueAnswer(MsgResult::Cancel);
    {
        frmCameraConditionTable window(input, nullptr);
        EXPECT_EQ(window.CameraRowN(), 100);
        EXPECT_EQ(window.CameraRowPicNos().last(), 99);
    }
    ASSERT_EQ(test::prompt().shown().size(), 1);
    const ScriptedPrompt::Shown& asked = test::prompt().shown()[0];
    EXPECT_EQ(asked.title, QStringLiteral("表示枚数確認"));
    EXPECT_EQ(asked.buttons, MsgButtons::OKCancel);
    EXPECT_EQ(asked.defaultButton, 2);
    EXPECT_EQ(asked.text,
              QStringLiteral("表示枚数が100を超えていますがよろしいですか？表示枚数が多いと表示に時間がかかり"
                             "ます。キャンセルをクリックした場合には表示枚数を100に制限します。"));
    // OK keeps all 150 rows.
    test::prompt().queueAnswer(MsgResult::OK);
    frmCameraConditionTable all(input, nullptr);
    EXPECT_EQ(all.CameraRowN(), 150);
}

// Enough rows of file names for three printed pages.
constexpr int kThreePages = 95;

TEST_F(CameraTable, PreviewPagesWrapAndThePrintFollowsTheQuestion)
{
    setPictures(kThreePages);
    PrintControl mainPrinter;
    mainPrinter.setPaperSize(9);
    int nonEdge = 1;
    // The window writes through this pointer: the first print click sets it from 1 to 0.
    input.NonEdgePrint = &nonEdge;
    frmCameraConditionTable window(input, &mainPrinter);
    window.show();
    QPushButton* print = button(window, "Command1(1)");
    auto* label = window.findChild<QLabel*>(QStringLiteral("Label1"));
    auto* frame2 = window.findChild<QWidget*>(QStringLiteral("Frame2"));
    auto* preview = window.findChild<PrintControl*>(QStringLiteral("VSPrinter1"));
    ASSERT_TRUE(label && frame2 && preview);

    // The first click only builds the preview. It sets the state to 1, turns the button into a
    // question, shows Frame2 in place of the grid and starts on page 1 of 3.
    print->click();
    EXPECT_EQ(nonEdge, 0);
    EXPECT_EQ(window.TablePrintState(), 1);
    EXPECT_EQ(print->text(), QStringLiteral("表印刷実行？"));
    ASSERT_EQ(preview->pageCount(), 3);
    EXPECT_TRUE(frame2->isVisible());
    EXPECT_FALSE(grid(window).isVisible());
    EXPECT_EQ(label->text(), QStringLiteral("1/3"));
    // Command2(0) from page 1 wraps to the last page. Command2(1) steps forward and wraps from 3
    // back to 1.
    button(window, "Command2(0)")->click();
    EXPECT_EQ(label->text(), QStringLiteral("3/3"));
    button(window, "Command2(1)")->click();
    EXPECT_EQ(label->text(), QStringLiteral("1/3"));
    button(window, "Command2(1)")->click();
    button(window, "Command2(1)")->click();
    EXPECT_EQ(label->text(), QStringLiteral("3/3"));
    button(window, "Command2(1)")->click();
    EXPECT_EQ(label->text(), QStringLiteral("1/3"));
    EXPECT_EQ(preview->previewPage(), 1);

    // No prints nothing and brings the table back.
    test::prompt().clear();
    // The answer is queued before the click that asks. value(0) yields an empty entry rather than
    // failing if no message was shown.
    test::prompt().queueAnswer(MsgResult::No);
    print->click();
    EXPECT_EQ(test::prompt().shown().value(0).text, QStringLiteral("印刷を実行しますか？"));
    EXPECT_EQ(test::prompt().shown().value(0).title, QStringLiteral("一覧表印刷"));
    EXPECT_TRUE(test::printer().documents().isEmpty());
    EXPECT_EQ(print->text(), QStringLiteral("表印刷"));
    EXPECT_EQ(window.TablePrintState(), 0);
    EXPECT_TRUE(grid(window).isVisible());
    EXPECT_FALSE(frame2->isVisible());

    // This click opens the preview again; the next one, with Yes queued, prints it.
    print->click();
    test::prompt().queueAnswer(MsgResult::Yes);
    print->click();
    ASSERT_EQ(test::printer().documents().size(), 1);
    const QString printed = test::printer().operations(0).join(QLatin1Char('\n'));
    // The first text printed is the title with the album folder in brackets.
    EXPECT_EQ(test::firstPrintedText(test::printer().operations(0)),
              QStringLiteral("カメラ撮影情報一覧(") + album + QLatin1Char(')'));
    EXPECT_TRUE(printed.contains(QStringLiteral("カメラ型名")));
    EXPECT_TRUE(printed.contains(QStringLiteral("TC-1")));
    EXPECT_FALSE(printed.contains(QStringLiteral("サムネール")));
    EXPECT_EQ(test::printer().documents()[0].pages.size(), 3u);

    const QString pdf = test::tempDir() + QStringLiteral("/table.pdf");
    // The recorded pages are written out as a PDF as well, and the file must start with the PDF
    // signature.
    ASSERT_TRUE(writePrintPdf(test::printer().documents()[0].pages, pdf, QStringLiteral("カメラ撮影情報一覧")).ok());
    EXPECT_TRUE(test::readFile(pdf).startsWith("%PDF"));
}

TEST_F(CameraTable, WithoutAPrinterThePdfIsToldOfAndKeepsTitleAndEveryCharacter)
{
    SystemPrintBackend system;
    PrintControl mainPrinter;
    mainPrinter.setBackend(&system);
    // A system backend with a printer name that does not exist makes the print go to a PDF file in
    // the Documents folder.
    mainPrinter.setDeviceName(QStringLiteral("ZV test: no such printer"));
    mainPrinter.setDocumentTitle(QStringLiteral("main"));
    frmCameraConditionTable window(input, &mainPrinter);
    window.show();
    QPushButton* print = button(window, "Command1(1)");
    print->click();
    // Cleared after the preview click, so message 0 is the print question and message 1 the PDF
    // notice.
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::Yes);
    print->click();
    const QString pdf = mainPrinter.lastOutputFile();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(pdf.startsWith(documents + QLatin1Char('/')));
    ASSERT_EQ(test::prompt().shown().size(), 2);
    EXPECT_EQ(test::prompt().shown()[1].text,
              QStringLiteral("印刷した用紙はPDFファイルとして次のフォルダに保存しました。\r\n\r\n  ") + documents +
                  QStringLiteral("\r\n\r\nファイル数 : 1"));
    EXPECT_EQ(mainPrinter.documentTitle(), QStringLiteral("main")) << "the shared control keeps its own name";

    // The PDF carries the table's own title, while the shared control keeps "main".
    const QString title = QStringLiteral("カメラ撮影情報一覧(") + album + QLatin1Char(')');
    EXPECT_EQ(test::pdfTitle(pdf), title);
    // The text layer holds the digits as well as the letters, so the PDF can be searched
    // (cells wrap, so only what stays on one line is looked for).
    const QString text = test::pdfText(pdf);
    for (const QString& word : {QStringLiteral("TC-1"), QStringLiteral("F2.8"), QStringLiteral("1/128"),
                                QStringLiteral("2005/01/0"), QStringLiteral("12:00:00"), QStringLiteral("6.30")})
        EXPECT_TRUE(text.contains(word)) << word.toStdString() << "\n" << text.toStdString();
}

TEST_F(CameraTable, AOnePagePreviewKeepsTheFolderBox)
{
    // Two pictures fit on one page.
    frmCameraConditionTable window(input, nullptr);
    window.show();
    button(window, "Command1(1)")->click();
    EXPECT_EQ(window.findChild<PrintControl*>(QStringLiteral("VSPrinter1"))->pageCount(), 1);
    // With a single page the page-turning frame stays hidden and the folder box stays visible.
    EXPECT_FALSE(window.findChild<QWidget*>(QStringLiteral("Frame2"))->isVisible());
    EXPECT_TRUE(window.findChild<QWidget*>(QStringLiteral("Text1"))->isVisible());
}

} // namespace
} // namespace zv
