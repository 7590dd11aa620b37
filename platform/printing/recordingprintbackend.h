#pragma once
// A print backend for tests: a made-up list of printers, scripted printer-dialog answers,
// and every printed document kept with its setup and pages, so a test reads what would
// have been printed as operations in twips (describe()). Nothing reaches a printer.

#include "platform/printing/printbackend.h"

#include <QList>

#include <optional>

namespace zv {

class RecordingPrintBackend : public PrintBackend
{
public:
    struct Document
    {
        PrintSetup setup;
        QString title;
        std::vector<PrintPage> pages;
    };

    QStringList printers{QStringLiteral("Test Printer")};
    QString defaultName = QStringLiteral("Test Printer");
    int defaultPaperCode = 9;
    // The next print fails with this text when it is not empty.
    QString failNextPrint;
    // What paperEdges() answers.
    PaperEdges edges;

    // The next printer dialog confirms (with the given choice, or the setup as it stands) or
    // is cancelled. With nothing queued a dialog is cancelled.
    void queueDialog(bool confirm, std::optional<PrintSetup> choice = {});
    int dialogsShown() const { return m_dialogsShown; }

    const QList<Document>& documents() const { return m_documents; }
    // "page N" before each page's operations.
    QStringList operations(int document) const;
    void clear() { m_documents.clear(); }

    QStringList printerNames() override { return printers; }
    QString defaultPrinter() override { return defaultName; }
    int defaultPaper(const QString&) override { return defaultPaperCode; }
    bool printerDialog(PrintSetup& setup, QWidget* parent) override;
    PaperEdges paperEdges(const PrintSetup&) override { return edges; }
    QString documentFile(const PrintSetup&) override { return {}; }
    PrintOutcome print(const PrintSetup& setup, const std::vector<PrintPage>& pages, const QString& title) override;

private:
    struct Answer
    {
        bool confirm;
        std::optional<PrintSetup> choice;
    };
    QList<Answer> m_answers;
    QList<Document> m_documents;
    int m_dialogsShown = 0;
};

} // namespace zv
