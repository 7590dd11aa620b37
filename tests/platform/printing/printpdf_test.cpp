/*
 * Tests writing print pages to PDF and how the system backend chooses output files. Most tests
 * render the written PDF back with the poppler tools through test helpers, then measure what
 * landed where; they are skipped when pdftoppm is missing. The others check several file rules:
 * writing never replaces an existing file, leftovers of a killed run are removed, and the result
 * gets ordinary permissions. They also check how names are built for printers that do not exist,
 * for parts of a run and for documents not yet printed.
 */
#include "platform/printing/pagerenderer.h"
#include "platform/printing/printcontrol.h"
#include "platform/printing/recordingprintbackend.h"
#include "platform/printing/systemprintbackend.h"
#include "tests/support/pdftools.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>

#include <sys/stat.h>

namespace zv {
namespace {

// Twips per millimetre: 1440 twips to the inch over 25.4 mm to the inch.
constexpr double kMm = 1440.0 / 25.4;

// Returns the smallest rectangle holding every pixel darker than grey 128, or an empty rectangle
// when there is none.
QRect darkBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// A picture handed over in bands of `rows` rows, each one row taller but the last.
class BandedPicture : public PictureSource
{
public:
    // The image is held whole and handed out in row bands by make.
    BandedPicture(QImage image, int rows) : m_image(std::move(image)), m_rows(rows) {}
    // Calls draw once for each step of m_rows rows, passing the band, its top row and the full
    // height. Each band but the last also takes the next row; the last takes only what remains.
    bool make(const Draw& draw, QString&) const override
    {
        for (int top = 0; top < m_image.height(); top += m_rows)
            draw(m_image.copy(0, top, m_image.width(), std::min(m_rows + 1, m_image.height() - top)), top,
                 m_image.height());
        return true;
    }
    QSize size() const override { return m_image.size(); }
    qint64 bytesHeld() const override { return 0; }

private:
    QImage m_image;
    int m_rows;
};

// A picture drawn in bands of rows shows as the picture drawn whole: upright or turned, each
// band lands in its part of the place. The document holds the bands, each but the last one
// row taller than its share, the row the next band is drawn over, so that no viewer leaves
// a line of paper between two bands.
TEST(PrintPdf, APictureInBandsShowsAsTheWholeWithoutSeams)
{
    if (!test::havePdfTool(QStringLiteral("pdftoppm")))
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    // A smooth gradient, so a seam or a misplaced band shows as a jump in colour.
    QImage picture(1200, 900, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(40 + x / 8, 60 + y / 6, 160 - x / 16));
    }
    const QRectF place(20 * kMm, 30 * kMm, 120 * kMm, 90 * kMm);
    for (const bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "turned" : "upright");
        // A turned picture fills its place with width and height swapped.
        const QRectF target = turned ? QRectF(place.topLeft(), place.size().transposed()) : place;
        const QSizeF a4(210 * kMm, 297 * kMm);
        // The whole page carries the image itself. The banded page carries no image, only a source
        // that draws it in bands.
        const PrintPage whole{a4, {PrintPicture{picture, target, turned, nullptr}}};
        const PrintPage banded{a4,
                               {PrintPicture{QImage(), target, turned, std::make_shared<BandedPicture>(picture, 64)}}};
        const QString wholePdf = test::tempDir() + QStringLiteral("/whole%1.pdf").arg(turned);
        const QString bandedPdf = test::tempDir() + QStringLiteral("/banded%1.pdf").arg(turned);
        ASSERT_TRUE(writePrintPdf({whole}, wholePdf).ok());
        ASSERT_TRUE(writePrintPdf({banded}, bandedPdf).ok());
        const int dpi = 150;
        const QImage a = test::renderPdf(wholePdf, dpi, 1), b = test::renderPdf(bandedPdf, dpi, 1);
        ASSERT_FALSE(a.isNull());
        ASSERT_EQ(a.size(), b.size());
        // The target in pixels at 150 dpi, shrunk by 2 pixels on each side so edge blending is not
        // counted.
        const QRect inside = QRectF(target.x() * dpi / 1440, target.y() * dpi / 1440, target.width() * dpi / 1440,
                                    target.height() * dpi / 1440)
                                 .toRect()
                                 .adjusted(2, 2, -2, -2);
        int largest = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            }
        }
        // Inside the target, the two renderings may differ by at most 8 in any channel.
        EXPECT_LE(largest, 8);
        // 15 bands: 14 of 65 rows and the last of 60.
        const QString list = test::runPdfTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), bandedPdf});
        int images = 0, rows = 0;
        // pdfimages -list prints two header lines, then one line per image with its width in field
        // 3 and its height in field 4.
        for (const QString& line : list.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2)) {
            const QStringList f = line.simplified().split(QLatin1Char(' '));
            ++images;
            EXPECT_EQ(f.value(3).toInt(), 1200);
            rows += f.value(4).toInt();
        }
        EXPECT_EQ(images, 15);
        // Steps of 64 rows over 900 rows give 15 bands. The 14 bands before the last each carry
        // one extra row, so the rows add up to 900 + 14.
        EXPECT_EQ(rows, 900 + 14);
    }
}

TEST(PrintPdf, SquareLandsWhereItWasPlacedOnA4)
{
    if (!test::havePdfTool(QStringLiteral("pdftoppm")))
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    RecordingPrintBackend backend;
    PrintControl printer;
    printer.setBackend(&backend);
    printer.setPaperSize(9);
    printer.setOrientation(0);
    printer.setMargins(0, 0, 0, 0);
    printer.setPreview(false);
    printer.startDoc();
    printer.setBrushColor(0);
    // The square runs from 10 to 20 mm on both axes, about pixels 118 to 236 at 300 dpi.
    printer.drawRectangle(10 * kMm, 10 * kMm, 20 * kMm, 20 * kMm);
    ASSERT_TRUE(printer.endDoc());

    const QString pdf = test::tempDir() + QStringLiteral("/square.pdf");
    ASSERT_TRUE(writePrintPdf(backend.documents().at(0).pages, pdf, "square").ok());
    const int dpi = 300;
    const QImage page = test::renderPdf(pdf, dpi, 1);
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width(), 210 / 25.4 * dpi, 2);
    EXPECT_NEAR(page.height(), 297 / 25.4 * dpi, 2);
    const QRect square = darkBounds(page);
    const double mmPerPixel = 25.4 / dpi;
    EXPECT_NEAR(square.left() * mmPerPixel, 10, 0.3);
    EXPECT_NEAR(square.top() * mmPerPixel, 10, 0.3);
    // right() is the last dark column, so one is added to reach the square's far edge.
    EXPECT_NEAR((square.right() + 1) * mmPerPixel, 20, 0.3);
    EXPECT_NEAR((square.bottom() + 1) * mmPerPixel, 20, 0.3);
}

TEST(PrintPdf, EveryPageOfALandscapeDocumentAndNoReplacing)
{
    if (!test::havePdfTool(QStringLiteral("pdftoppm")))
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    RecordingPrintBackend backend;
    PrintControl printer;
    printer.setBackend(&backend);
    printer.setOrientation(1);
    printer.setMargins(0, 0, 0, 0);
    printer.startDoc();
    printer.setFontSize(36);
    printer.printText("1");
    printer.newPage();
    printer.setBrushColor(0);
    printer.drawRectangle(0, 0, 20 * kMm, 5 * kMm);
    printer.endDoc();

    const QString pdf = test::tempDir() + QStringLiteral("/two.pdf");
    ASSERT_TRUE(writePrintPdf(printer.pages(), pdf).ok());
    // Page 2 is rendered at 100 dpi, and landscape makes it wider than tall.
    const QImage second = test::renderPdf(pdf, 100, 2);
    ASSERT_FALSE(second.isNull());
    EXPECT_GT(second.width(), second.height()) << "on its side";
    const QRect bar = darkBounds(second);
    // The bar is 20 mm wide, about 79 pixels at 100 dpi.
    EXPECT_NEAR(bar.width() * 25.4 / 100, 20, 0.6);
    EXPECT_FALSE(darkBounds(test::renderPdf(pdf, 100, 1)).isEmpty()) << "the text of page 1";

    const QByteArray before = test::readFile(pdf);
    // Writing to a path that exists fails with Exists and leaves the file byte for byte as it was.
    const FsResult again = writePrintPdf(printer.pages(), pdf);
    EXPECT_EQ(again.error, FsError::Exists);
    EXPECT_EQ(test::readFile(pdf), before);
    // No file whose name contains ".two.pdf" is left beside the result.
    EXPECT_EQ(QDir(test::tempDir()).entryList(QDir::Files | QDir::Hidden).filter(".two.pdf").size(), 0)
        << "no temporary file left behind";
}

// A PDF is written under the program's own temporary name, so that one a killed run left
// is found again (here, by the next PDF written into the folder), and it gets the same
// permissions as the program's other files, not a private temporary's.
TEST(PrintPdf, TheTemporaryOfAKilledRunIsRemovedAndThePdfIsReadableAsOtherFiles)
{
    const QString folder = test::tempDir() + QStringLiteral("/pdfs");
    ASSERT_TRUE(QDir().mkpath(folder));
    // A file under the program's temporary name, as a killed run would leave it, sits beside a
    // user's file that must stay.
    ASSERT_TRUE(test::writeFile(folder + QStringLiteral("/.zvtmp-0000005e1f00"), "half a PDF"));
    ASSERT_TRUE(test::writeFile(folder + QStringLiteral("/notes.txt"), "the user's"));
    RecordingPrintBackend backend;
    PrintControl printer;
    printer.setBackend(&backend);
    printer.startDoc();
    printer.printText("1");
    printer.endDoc();

    // Under a umask of 022 an ordinary new file gets 0666 & ~022 = 0644, which the PDF must match.
    // The old mask is restored right after writing.
    const mode_t mask = ::umask(022);
    const FsResult written = writePrintPdf(printer.pages(), folder + QStringLiteral("/one.pdf"));
    ::umask(mask);
    ASSERT_TRUE(written.ok()) << written.text.toStdString();
    // Only the user's file and the new PDF remain, so the old temporary was removed.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("notes.txt"), QStringLiteral("one.pdf")}));
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(folder + QStringLiteral("/one.pdf")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(PrintPdf, DocumentForAnUnknownPrinterGoesToAFileInTheDocumentsFolder)
{
    SystemPrintBackend system;
    PrintControl printer;
    printer.setBackend(&system);
    // No system queue has this name, so the backend writes a PDF file instead of printing.
    printer.setDeviceName(QStringLiteral("ZV no such printer"));
    printer.setPreview(false);
    printer.startDoc();
    printer.drawLine(0, 0, 1440, 1440);
    ASSERT_TRUE(printer.endDoc()) << printer.lastError().toStdString();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The file goes into the user's documents folder under the fixed prefix, and its content
    // starts with the PDF signature.
    EXPECT_TRUE(printer.lastOutputFile().startsWith(documents + QStringLiteral("/印刷-")));
    EXPECT_TRUE(test::readFile(printer.lastOutputFile()).startsWith("%PDF"));
}

TEST(PrintPdf, ThePartOfARunGoesIntoThePdfName)
{
    SystemPrintBackend system;
    PrintControl printer;
    printer.setBackend(&system);
    printer.setDeviceName(QStringLiteral("ZV no such printer"));
    printer.setPreview(false);
    // pageNamePart takes a zero-based index, so index 1 of 3 yields "p02".
    printer.setPdfNamePart(pageNamePart(1, 3));
    printer.startDoc();
    printer.drawLine(0, 0, 1440, 1440);
    ASSERT_TRUE(printer.endDoc()) << printer.lastError().toStdString();
    EXPECT_TRUE(printer.lastOutputFile().endsWith(QStringLiteral("-p02.pdf")))
        << printer.lastOutputFile().toStdString();

    // A file chosen in the print dialog gets the part before its extension, never over an
    // earlier file.
    PrintSetup setup;
    setup.outputFile = test::tempDir() + QStringLiteral("/photo.pdf");
    setup.pdfNamePart = QStringLiteral("p03");
    const std::vector<PrintPage> pages{printer.pages()};
    // Both prints go to the same chosen file. The part goes before the extension, and because the
    // first file then exists, the second gets "-2" added.
    const PrintOutcome first = system.print(setup, pages, QStringLiteral("t"));
    const PrintOutcome second = system.print(setup, pages, QStringLiteral("t"));
    EXPECT_EQ(first.outputFile, test::tempDir() + QStringLiteral("/photo-p03.pdf"));
    EXPECT_EQ(second.outputFile, test::tempDir() + QStringLiteral("/photo-p03-2.pdf"));
}

TEST(PrintPdf, PageNumbersArePaddedToTheDigitsOfTheCount)
{
    // Numbers count from 1 and are padded to the digits of the count, with at least two: index 6
    // of 300 becomes "p007".
    EXPECT_EQ(pageNamePart(0, 1), QStringLiteral("p01"));
    EXPECT_EQ(pageNamePart(8, 12), QStringLiteral("p09"));
    EXPECT_EQ(pageNamePart(11, 12), QStringLiteral("p12"));
    EXPECT_EQ(pageNamePart(6, 300), QStringLiteral("p007"));
}

TEST(PrintPdf, UnprintedDocumentsGetAFreshFileName)
{
    const QString folder = test::tempDir();
    // pdfFileFor picks a name not yet taken in the folder. Once the first name is written, the
    // next call returns another.
    const QString first = SystemPrintBackend::pdfFileFor(folder);
    EXPECT_TRUE(first.startsWith(folder + QStringLiteral("/印刷-")));
    EXPECT_TRUE(first.endsWith(".pdf"));
    ASSERT_TRUE(test::writeFile(first, "taken"));
    const QString second = SystemPrintBackend::pdfFileFor(folder);
    EXPECT_NE(second, first);
    EXPECT_FALSE(QFile::exists(second));
}

} // namespace
} // namespace zv
