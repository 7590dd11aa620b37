#pragma once
// Where printed documents go: the printers of the system, the printer dialog, and the
// output of a finished document. One backend is installed for the process (the system's
// printers by default); tests install a RecordingPrintBackend so nothing reaches paper.
// UI thread.

#include "platform/printing/printpage.h"

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

namespace zv {

// The printer, paper and orientation a document is printed with. Papers carry the Windows
// paper numbers (9 A4, 8 A3, 11 A5, 13 B5, 12 B4, 1 Letter ...); orientation 0 upright,
// 1 on its side.
struct PrintSetup
{
    QString deviceName;
    int paperCode = 9;
    int orientation = 0;
    // A file chosen in the printer dialog instead of a printer: every document goes to a PDF
    // of that name, numbered when the name is taken ("photo.pdf", "photo-2.pdf" ...).
    QString outputFile;
    // Joined to the name of a PDF the document becomes ("-p03"), so that the files of a run
    // of documents (one a page) sort in the run's order.
    QString pdfNamePart;
    bool operator==(const PrintSetup&) const = default;
};

// The paper's size in twips as oriented; an unknown number gives A4.
QSizeF paperSizeTwips(int paperCode, int orientation);

// The path itself when nothing is there, else the first free "<stem>-N.pdf" beside it (N from 2).
QString numberedPdfPath(const QString& path);

// What a print queue reports about the edges of a paper.
struct PaperEdges
{
    bool zeroMargins = false;  // no unprintable margin is reported for the paper
    bool virtualQueue = false; // the queue writes files (a PDF printer), it has no paper
};

// True for the papers made for borderless photo prints (Ｌ, 2Ｌ, KG, postcards, cards, 六切)
// and the photo-paper numbers of the older printer drivers (257, 259, 270).
bool isPhotoPaper(int paperCode);
// A paper is printed to its edges only on photo paper in a real printer that reports no
// margin for it: a PDF queue reports none for every paper, and no office paper is meant
// to be printed borderless.
bool printsBorderless(int paperCode, const PaperEdges& edges);

struct PrintOutcome
{
    bool ok = false;
    QString text;       // the reason of a failure
    QString outputFile; // the PDF written when the document went to a file
};

class PrintBackend
{
public:
    virtual ~PrintBackend() = default;
    virtual QStringList printerNames() = 0;
    virtual QString defaultPrinter() = 0;
    virtual int defaultPaper(const QString& printer) = 0;
    // The printer dialog, opened on the setup; true when confirmed, the setup then holding
    // the user's printer, paper and orientation.
    virtual bool printerDialog(PrintSetup& setup, QWidget* parent) = 0;
    // What the setup's printer reports about the edges of the setup's paper.
    virtual PaperEdges paperEdges(const PrintSetup& setup) = 0;
    // The PDF file a document printed with the setup becomes when the backend puts documents
    // into files (no such printer, or a file chosen in the printer dialog): the first free
    // name now, as print() would take it. Empty when documents go to a printer (or are kept,
    // as a test's backend keeps them). Such a document may be written by writeRunPrintPdf on
    // any thread instead of through print().
    virtual QString documentFile(const PrintSetup& setup) = 0;
    // Prints the pages as one document.
    virtual PrintOutcome print(const PrintSetup& setup, const std::vector<PrintPage>& pages, const QString& title) = 0;
};

PrintBackend& printBackend();
// Installs a backend (not owned); nullptr returns to the system's printers.
void setPrintBackend(PrintBackend* backend);

} // namespace zv
