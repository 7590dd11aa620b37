/*
 * Tests the print control against a recording backend. That backend lists printers, answers
 * dialogs from a queue and records each printed document as lines of text. The fixture gives two
 * printers with "Office" as default and attaches the backend before each test. The tests cover
 * paper and orientation, the printer dialog, recorded operations and their units, text measuring,
 * preview pages and their images, pictures on their side, a failed print, borderless paper and how
 * file-writing queues are told apart.
 */
#include "platform/printing/printcontrol.h"

#include "platform/imaging/imageops.h"
#include "platform/printing/recordingprintbackend.h"
#include "platform/printing/systemprintbackend.h"

#include <gtest/gtest.h>

#include <QImage>

namespace zv {
namespace {

class PrintControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        backend.printers = {"Office", "Photo"};
        backend.defaultName = "Office";
        // The control reads its printer list and default from the backend, so the backend is
        // attached before any other call.
        printer.setBackend(&backend);
    }
    RecordingPrintBackend backend;
    PrintControl printer;
};

TEST_F(PrintControlTest, PrinterAndPaperFollowTheSettings)
{
    EXPECT_EQ(printer.deviceName(), "Office");
    EXPECT_EQ(printer.paperSize(), 9);
    // A4 is 210 mm wide, and 210 × 1440 / 25.4 = 11905.5 twips. Its height is 297 mm, or 16837.8
    // twips.
    EXPECT_NEAR(printer.paperWidth(), 11905.5, 0.1);
    EXPECT_NEAR(printer.paperHeight(), 16837.8, 0.1);
    printer.setOrientation(1);
    EXPECT_EQ(printer.orientation(), 1);
    // Orientation 1 swaps paper width and height.
    EXPECT_NEAR(printer.paperWidth(), 16837.8, 0.1);
    printer.setPaperSize(8); // A3
    EXPECT_NEAR(printer.paperHeight(), 297 * 1440 / 25.4, 0.1);
    printer.setPaperSize(12345); // unknown: A4
    EXPECT_NEAR(printer.paperHeight(), 11905.5, 0.1);
}

TEST_F(PrintControlTest, PrinterDialogTakesTheUsersChoiceOnlyWhenConfirmed)
{
    // A cancelled dialog returns false and leaves the printer as it was. A confirmed one applies
    // the printer, paper and orientation the dialog returns.
    backend.queueDialog(false);
    EXPECT_FALSE(printer.printerDialog());
    EXPECT_EQ(printer.deviceName(), "Office");
    backend.queueDialog(true, PrintSetup{"Photo", 11, 1});
    EXPECT_TRUE(printer.printerDialog());
    EXPECT_EQ(printer.deviceName(), "Photo");
    EXPECT_EQ(printer.paperSize(), 11);
    EXPECT_EQ(printer.orientation(), 1);
    // Both dialogs count as shown, the cancelled one too.
    EXPECT_EQ(backend.dialogsShown(), 2);
}

TEST_F(PrintControlTest, RecordingListsTheOperationsInTwips)
{
    printer.setMargins(0, 0, 0, 0);
    printer.setPreview(false);
    printer.setDeviceName("Photo");
    printer.startDoc();
    printer.drawLine(0, 2833, 11900, 2833);
    printer.setBrushColor(0);
    // The rectangle is given by two corners and recorded as position and size, rounded to two
    // places: 1133.333 − 566.666 gives 566.67.
    printer.drawRectangle(566.666, 566.666, 1133.333, 1133.333);
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(Qt::gray);
    printer.drawPicture(photo, 1000, 2000, 3000, 2250);
    printer.setFontSize(12);
    printer.setFontBold(true);
    // This text colour is recorded as the number 255.
    printer.setTextColor(0x0000FF);
    printer.setCurrentX(1440);
    printer.setCurrentY(720);
    printer.printText("Zv");
    ASSERT_TRUE(printer.endDoc());

    ASSERT_EQ(backend.documents().size(), 1);
    EXPECT_EQ(backend.documents().at(0).setup.deviceName, "Photo");
    // The document starts with a page marker, and each drawing call adds one line in twips.
    EXPECT_EQ(backend.operations(0),
              (QStringList{"page 1", "line 0 2833 11900 2833", "box 566.67 566.67 566.67 566.67 pen 0 fill 0",
                           "picture 1000 2000 3000 2250 (64x48)", "text 1440 720 12pt bold colour 255 \"Zv\""}));
    EXPECT_DOUBLE_EQ(printer.currentX(), 0) << "the next line starts at the left margin";
    // After the text, the position moves down one line height and back to the left margin, which
    // is 0 here.
    EXPECT_NEAR(printer.currentY(), 720 + printer.textHeight("Zv"), 1e-9);
}

TEST_F(PrintControlTest, MeasuringMatchesWhatIsPrinted)
{
    printer.setFontSize(9);
    const double h9 = printer.textHeight("No");
    printer.setFontSize(18);
    // Doubling the point size roughly doubles the line height, within 10 %.
    EXPECT_NEAR(printer.textHeight("No"), 2 * h9, h9 * 0.1);
    EXPECT_NEAR(printer.textHeight("a\r\nb"), 2 * printer.textHeight("a"), 1e-9);
    const double w = printer.textWidth("写真一覧");
    // At 18 points an em is 18 × 20 = 360 twips, so four full-width characters should measure near
    // 1440.
    EXPECT_GT(w, 4 * 18 * 20 * 0.8) << "four full-width characters are about four ems wide";
    EXPECT_LT(w, 4 * 18 * 20 * 1.2);
    printer.setFontBold(true);
    // The control's measure of bold text is at least its current font's own measure.
    EXPECT_GE(printer.textWidth("Zendravolist"), printer.currentFont().textWidth("Zendravolist") - 1e-9);
}

TEST_F(PrintControlTest, PreviewKeepsThePagesAndPrintsNothing)
{
    // In preview mode the pages stay in the control, and endDoc sends nothing to the backend.
    printer.setPreview(true);
    // 1133.3334 twips is 20 mm, since 20 × 1440 / 25.4 ≈ 1133.33.
    printer.setMargins(1133.3334, 0, 1133.3334, 1133.3334);
    printer.startDoc();
    printer.setCurrentY(1133.3334);
    printer.startTable();
    // Two columns and 120 rows, enough to run onto a second page.
    printer.setTableSize(2, 120);
    printer.setTableColWidth(1, 600);
    printer.setTableColWidth(2, 3000);
    for (int r = 1; r <= 120; ++r) {
        printer.setTableCellText(r, 1, QString::number(r));
        printer.setTableCellText(r, 2, QStringLiteral("行 %1").arg(r));
    }
    printer.setTableBorder(7);
    printer.endTable();
    EXPECT_TRUE(printer.endDoc());
    EXPECT_TRUE(backend.documents().isEmpty());
    ASSERT_GE(printer.pageCount(), 2);

    // The preview page is clamped to the range 1 to pageCount.
    printer.setPreviewPage(99);
    EXPECT_EQ(printer.previewPage(), printer.pageCount());
    printer.setPreviewPage(0);
    EXPECT_EQ(printer.previewPage(), 1);

    const QImage page = printer.pageImage(1, 96);
    // A4 at 96 dpi is 210 / 25.4 × 96 ≈ 794 pixels by 297 / 25.4 × 96 ≈ 1123 pixels.
    EXPECT_NEAR(page.width(), 794, 1);
    EXPECT_NEAR(page.height(), 1123, 1);
    // The table's left border at 20 mm (about 75.6 pixels) is drawn.
    bool dark = false;
    for (int x = 74; x <= 77; ++x)
        dark |= qGray(page.pixel(x, 200)) < 160;
    EXPECT_TRUE(dark);
    // There is no page 0, so its image is null.
    EXPECT_TRUE(printer.pageImage(0, 96).isNull());

    // The control shows the page it is set to.
    printer.resize(300, 400);
    const QImage shown = printer.grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(150, 200)), QColor(Qt::white));
    // Around the shown page, the control paints a grey backdrop.
    EXPECT_EQ(QColor(shown.pixel(2, 2)), QColor(128, 128, 128));
}

TEST_F(PrintControlTest, PreviewImagesShowPicturesAndTextsWhereTheyWerePlaced)
{
    printer.setMargins(0, 0, 0, 0);
    printer.startDoc();
    QImage green(4, 3, QImage::Format_RGB32);
    green.fill(Qt::green);
    // 1440 twips is 96 pixels at 96 dpi, so the picture covers x 96 to 191 and y 96 to 143. The
    // probes below fall just inside and just outside those edges.
    printer.drawPicture(green, 1440, 1440, 1440, 720); // 1 inch square-ish at (1 in, 1 in)
    printer.setFontSize(24);
    printer.setTextColor(0x0000FF);
    printer.setCurrentX(1440);
    printer.setCurrentY(4320);
    printer.printText(QStringLiteral("写"));
    printer.endDoc();
    const QImage page = printer.pageImage(1, 96);
    EXPECT_EQ(QColor(page.pixel(96 + 2, 96 + 2)), QColor(Qt::green));
    EXPECT_EQ(QColor(page.pixel(96 + 93, 96 + 45)), QColor(Qt::green));
    EXPECT_EQ(QColor(page.pixel(96 + 98, 96 + 2)), QColor(Qt::white));
    EXPECT_EQ(QColor(page.pixel(96 + 2, 96 + 50)), QColor(Qt::white));
    // The red character lies inside its measured box below (1 in, 3 in).
    int red = 0;
    // The text's top is at 4320 twips: 3 inches, or 288 pixels. The scan searches a window around
    // that point for red pixels.
    for (int y = 280; y < 300 + 40; ++y) {
        for (int x = 90; x < 150; ++x) {
            const QColor c(page.pixel(x, y));
            if (c.red() > 150 && c.green() < 100) {
                ++red;
                EXPECT_GE(x, 96 - 1);
                EXPECT_LE(x, 96 + printer.textWidth(QStringLiteral("写")) / 15 + 1);
                EXPECT_GE(y, 288 - 1);
                EXPECT_LE(y, 288 + printer.textHeight(QStringLiteral("写")) / 15 + 1);
            }
        }
    }
    EXPECT_GT(red, 20);
}

// A photo turned for its cell is drawn on its side instead of turned pixel by pixel: the
// page shows what the imaging's turn of -9000 (a quarter counterclockwise) drawn upright
// shows, each corner where that puts it.
TEST_F(PrintControlTest, APictureOnItsSideIsThePictureTurnedAQuarterCounterclockwise)
{
    QImage photo(40, 20, QImage::Format_RGB32);
    const QRgb corners[4] = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 160, 0), qRgb(250, 200, 0)};
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x)
            photo.setPixel(x, y, corners[(y < 10 ? 0 : 2) + (x < 20 ? 0 : 1)]);
    }
    printer.setMargins(0, 0, 0, 0);
    printer.setPreview(false);
    printer.startDoc();
    // The last argument asks for the picture on its side. The recorded line marks it turned and
    // keeps the unturned 40 × 20 size.
    printer.drawPicture(photo, 1440, 1440, 720, 1440, true);
    printer.newPage();
    // The second page draws the picture already rotated by the imaging function, for comparison
    // with the first.
    printer.drawPicture(rotated(photo, -9000, qRgb(0, 0, 0)), 1440, 1440, 720, 1440);
    printer.endDoc();
    ASSERT_EQ(backend.documents().size(), 1);
    EXPECT_EQ(backend.operations(0).value(1), QStringLiteral("picture 1440 1440 720 1440 (40x20 turned)"));
    // At 144 dpi one inch is 144 pixels, so the 720 × 1440 twip target is 72 × 144 pixels.
    const QImage onItsSide = printer.pageImage(1, 144);
    const QImage turned = printer.pageImage(2, 144);
    // The target is 72 x 144 pixels from (144, 144); a quarter of it around each point.
    for (const QPoint p : {QPoint(162, 180), QPoint(198, 180), QPoint(162, 252), QPoint(198, 252)}) {
        // Each probe is the centre of one quarter of the target: x is 144 + 18 or 144 + 54, and y
        // is 144 + 36 or 144 + 108.
        SCOPED_TRACE(p.x() * 1000 + p.y());
        EXPECT_EQ(onItsSide.pixel(p), turned.pixel(p));
    }
    // The picture's top left (red) ends at the bottom left, its top right (blue) at the top left.
    EXPECT_EQ(onItsSide.pixel(162, 252), corners[0]);
    EXPECT_EQ(onItsSide.pixel(162, 180), corners[1]);
}

TEST_F(PrintControlTest, FailedPrintIsReportedAndANewDocumentStartsClean)
{
    printer.setPreview(false);
    printer.startDoc();
    printer.drawLine(0, 0, 100, 100);
    // The recording backend fails the next print with this message.
    backend.failNextPrint = "out of paper";
    EXPECT_FALSE(printer.endDoc());
    EXPECT_EQ(printer.lastError(), "out of paper");
    // A failed endDoc still closes the document.
    EXPECT_FALSE(printer.isDocOpen());
    EXPECT_FALSE(printer.endDoc()) << "nothing open to end";

    printer.drawLine(0, 0, 5, 5); // drawing starts a document by itself
    EXPECT_TRUE(printer.isDocOpen());
    printer.newPage();
    printer.drawLine(1, 1, 2, 2);
    EXPECT_TRUE(printer.endDoc());
    // Page numbering starts again from 1, and the failed document's line is absent.
    EXPECT_EQ(backend.operations(0), (QStringList{"page 1", "line 0 0 5 5", "page 2", "line 1 1 2 2"}));
}

// Borderless printing is offered for photo paper in a printer that reports no margin for
// it, never for office paper or a queue that writes files.
TEST_F(PrintControlTest, OnlyPhotoPaperInARealPrinterWithoutMarginsPrintsBorderless)
{
    // Each case sets the edges the backend reports and the paper size, then reads whether
    // borderless printing is offered.
    struct Case
    {
        int paper;
        PaperEdges edges;
        bool borderless;
    };
    const Case cases[] = {
        {43, {true, false}, true},   // postcard, photo printer, no margin
        {270, {true, false}, true},  // an older driver's photo paper
        {9, {true, false}, false},   // A4
        {1, {true, false}, false},   // Letter
        {43, {true, true}, false},   // a PDF queue
        {43, {false, false}, false}, // a printer that keeps a margin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        backend.edges = c.edges;
        printer.setPaperSize(c.paper);
        EXPECT_EQ(printer.paperBorderless(), c.borderless);
    }
}

TEST(SystemPrintBackend, QueuesThatWriteFilesAreToldByTheirNameOrModel)
{
    // A queue counts as writing files when its name or its model names PDF, in either letter case.
    // An ordinary printer name and model do not.
    EXPECT_TRUE(isVirtualQueue(QStringLiteral("PDF"), QStringLiteral("Generic CUPS-PDF Printer (w/ options)")));
    EXPECT_TRUE(isVirtualQueue(QStringLiteral("Office"), QStringLiteral("Generic CUPS-PDF Printer")));
    EXPECT_TRUE(isVirtualQueue(QStringLiteral("my-pdf"), QString()));
    EXPECT_FALSE(isVirtualQueue(QStringLiteral("EPSON_EP-883A"), QStringLiteral("EPSON EP-883A Series")));
}

} // namespace
} // namespace zv
