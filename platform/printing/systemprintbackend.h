#pragma once
// The system's printers (CUPS through Qt's print support). A document for a printer the
// system does not know, or when no printer is installed, is written as a PDF file into
// the documents folder under a new name ("印刷-yyyyMMdd-HHmmss.pdf"), so nothing is lost.

#include "platform/printing/printbackend.h"

namespace zv {

// A queue that writes files instead of paper, told by its name or its model.
bool isVirtualQueue(const QString& name, const QString& makeAndModel);

class SystemPrintBackend : public PrintBackend
{
public:
    QStringList printerNames() override;
    QString defaultPrinter() override;
    int defaultPaper(const QString& printer) override;
    bool printerDialog(PrintSetup& setup, QWidget* parent) override;
    PaperEdges paperEdges(const PrintSetup& setup) override;
    QString documentFile(const PrintSetup& setup) override;
    PrintOutcome print(const PrintSetup& setup, const std::vector<PrintPage>& pages, const QString& title) override;

    // The file a document goes to when it is not printed: the first free name in the folder,
    // with the setup's part ("印刷-yyyyMMdd-HHmmss-p03.pdf").
    static QString pdfFileFor(const QString& folder, const QString& part = QString());
};

} // namespace zv
