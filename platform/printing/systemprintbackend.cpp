/*
 * Prints through Qt. A PrintSetup is applied to a QPrinter for the dialog, the paper-edge check
 * and printing, and the dialog's choices are written back into it. print asks documentFile whether
 * output goes to a PDF file: if so the pages go to writePrintPdf, otherwise they are painted page
 * by page on the printer, scaled from twips to its resolution. Failures come back as Japanese text
 * in the outcome.
 */
#include "platform/printing/systemprintbackend.h"

#include "platform/printing/pagerenderer.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace zv {

namespace {

void applySetup(QPrinter& printer, const PrintSetup& setup)
{
    if (!setup.deviceName.isEmpty())
        printer.setPrinterName(setup.deviceName);
    // The paper code is read as a Windows paper id, and a code Qt does not map falls back to A4.
    // Orientation 0 is portrait; any other value is landscape.
    QPageSize::PageSizeId id = QPageSize::id(setup.paperCode);
    if (id == QPageSize::Custom)
        id = QPageSize::A4;
    printer.setPageSize(QPageSize(id));
    printer.setPageOrientation(setup.orientation == 0 ? QPageLayout::Portrait : QPageLayout::Landscape);
}

} // namespace

bool isVirtualQueue(const QString& name, const QString& makeAndModel)
{
    // CUPS-PDF and the like name themselves so in the queue's model (or the queue's name).
    for (const QString& text : {name, makeAndModel}) {
        // A case-insensitive substring match, so any name or model merely containing one of the
        // words counts.
        if (text.contains(QStringLiteral("pdf"), Qt::CaseInsensitive) ||
            text.contains(QStringLiteral("virtual"), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QStringList SystemPrintBackend::printerNames()
{
    return QPrinterInfo::availablePrinterNames();
}

QString SystemPrintBackend::defaultPrinter()
{
    return QPrinterInfo::defaultPrinterName();
}

int SystemPrintBackend::defaultPaper(const QString& printer)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    // An unknown printer, or a default size without a Windows id (0), gives 9.
    const int code = info.isNull() ? 0 : info.defaultPageSize().windowsId();
    return code > 0 ? code : 9;
}

bool SystemPrintBackend::printerDialog(PrintSetup& setup, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    applySetup(printer, setup);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Output counts as a file when the dialog chose a non-native format or set any file name. The
    // device name is then cleared, so documentFile takes the file path.
    const bool toFile = printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty();
    setup.deviceName = toFile ? QString() : printer.printerName();
    setup.outputFile = toFile ? printer.outputFileName() : QString();
    const int code = printer.pageLayout().pageSize().windowsId();
    // A paper without a Windows id keeps the earlier code.
    if (code > 0)
        setup.paperCode = code;
    setup.orientation = printer.pageLayout().orientation() == QPageLayout::Portrait ? 0 : 1;
    return true;
}

PaperEdges SystemPrintBackend::paperEdges(const PrintSetup& setup)
{
    PaperEdges edges;
    // Without an installed printer the default edges are returned untouched.
    if (setup.deviceName.isEmpty() || !printerNames().contains(setup.deviceName))
        return edges;
    const QPrinterInfo info = QPrinterInfo::printerInfo(setup.deviceName);
    edges.virtualQueue = isVirtualQueue(info.printerName(), info.makeAndModel());
    QPrinter printer(info, QPrinter::HighResolution);
    applySetup(printer, setup);
    // Null minimum margins mean the printer reaches the paper's edge.
    edges.zeroMargins = printer.pageLayout().minimumMargins().isNull();
    return edges;
}

QString SystemPrintBackend::pdfFileFor(const QString& folder, const QString& part)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // A name taken (another run in the same second) is numbered before the run's part, so
    // that the part ("p03") stays last and the files of a run still sort in its order.
    const QString tail = part.isEmpty() ? QStringLiteral(".pdf") : QLatin1Char('-') + part + QStringLiteral(".pdf");
    QString path = folder + QStringLiteral("/印刷-") + stamp + tail;
    // For example, with part "p03", when "印刷-<stamp>-p03.pdf" exists, the next names tried are
    // "印刷-<stamp>-2-p03.pdf", then "-3-p03.pdf" and so on.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder + QStringLiteral("/印刷-") + stamp + QStringLiteral("-%1").arg(n) + tail;
    return path;
}

QString SystemPrintBackend::documentFile(const PrintSetup& setup)
{
    if (!setup.outputFile.isEmpty()) {
        // One numbered file per document, never over an earlier one.
        QString wanted = setup.outputFile;
        if (QFileInfo(wanted).suffix().isEmpty())
            wanted += QStringLiteral(".pdf");
        // For example, "out.pdf" with part "p03" becomes "out-p03.pdf". completeBaseName keeps
        // inner dots, so "a.b.pdf" gives "a.b-p03.pdf".
        if (!setup.pdfNamePart.isEmpty()) {
            const QFileInfo file(wanted);
            wanted = file.path() + QLatin1Char('/') + file.completeBaseName() + QLatin1Char('-') + setup.pdfNamePart +
                     QLatin1Char('.') + file.suffix();
        }
        return numberedPdfPath(wanted);
    }
    const QString device = setup.deviceName.isEmpty() ? defaultPrinter() : setup.deviceName;
    // Empty means printing on that device. A printer that is not installed, or none at all, falls
    // back to a timestamped PDF in the Documents folder, which is created when missing.
    if (!device.isEmpty() && printerNames().contains(device))
        return {};
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(folder);
    return pdfFileFor(folder, setup.pdfNamePart);
}

PrintOutcome SystemPrintBackend::print(const PrintSetup& setup, const std::vector<PrintPage>& pages,
                                       const QString& title)
{
    PrintOutcome outcome;
    if (pages.empty()) {
        outcome.text = QStringLiteral("印刷するページがありません。");
        return outcome;
    }
    const QString path = documentFile(setup);
    // outputFile is set only when the PDF was written.
    if (!path.isEmpty()) {
        const FsResult written = writePrintPdf(pages, path, title);
        outcome.ok = written.ok();
        outcome.text = written.text;
        if (written)
            outcome.outputFile = path;
        return outcome;
    }
    const QString device = setup.deviceName.isEmpty() ? defaultPrinter() : setup.deviceName;
    QPrinter printer(QPrinter::HighResolution);
    PrintSetup used = setup;
    used.deviceName = device;
    applySetup(printer, used);
    // Full-page mode puts the painter's origin at the paper's corner, as the page model's twips
    // expect.
    printer.setFullPage(true);
    printer.setDocName(title);
    QPainter painter;
    if (!painter.begin(&printer)) {
        outcome.text = QStringLiteral("プリンター「%1」に印刷できません。").arg(device);
        return outcome;
    }
    // Twips to device dots: at 600 dpi the factor is 600/1440 ≈ 0.417, so an inch of 1440 twips
    // becomes 600 dots.
    const double scale = printer.resolution() / 1440.0;
    for (size_t i = 0; i < pages.size(); ++i) {
        // Each page after the first needs a new printer page; on failure the painter is ended so
        // the job is closed.
        if (i > 0 && !printer.newPage()) {
            outcome.text = QStringLiteral("プリンター「%1」に印刷できません。").arg(device);
            painter.end();
            return outcome;
        }
        // Saving and restoring keeps the scale from compounding from page to page.
        painter.save();
        painter.scale(scale, scale);
        paintPrintPage(painter, pages[i]);
        painter.restore();
    }
    // Ending the painter finishes the job, and its result decides success.
    outcome.ok = painter.end();
    if (!outcome.ok)
        outcome.text = QStringLiteral("プリンター「%1」に印刷できません。").arg(device);
    return outcome;
}

} // namespace zv
