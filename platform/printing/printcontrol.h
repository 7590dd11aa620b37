#pragma once
// The printing and preview control: the program's one way to print. It holds the printer,
// paper, orientation and margins, builds a document page by page in the page model
// (lines, boxes, pictures, texts, tables that break over pages), and when the document
// ends either keeps it for the preview it shows itself (Preview on) or hands it to the
// installed print backend (Preview off). Lengths are twips from the paper's top-left
// corner; colours &HBBGGRR or system colours. As a DrawingSurface, texts print at
// CurrentX/CurrentY and the next line starts at the left margin.
//
// Drawing with no document open starts one. Starting a document while one is open drops
// the open one. Pages of the last document stay readable (pageCount, pages, pageImage)
// until the next start. UI thread.

#include "platform/picturebox/drawingsurface.h"
#include "platform/printing/printbackend.h"
#include "platform/printing/printtable.h"

#include <QWidget>

#include <functional>

#include <memory>

namespace zv {

class PrintControl : public QWidget, public DrawingSurface
{
    Q_OBJECT
public:
    explicit PrintControl(QWidget* parent = nullptr);
    ~PrintControl() override;

    // The backend used; the installed one (printBackend()) unless one is given here.
    void setBackend(PrintBackend* backend) { m_backend = backend; }
    PrintBackend& backend() const;

    // Printer and paper. Until set, the default printer and its paper.
    QString deviceName() const;
    void setDeviceName(const QString& name);
    QStringList printerNames() const { return backend().printerNames(); }
    int orientation() const;
    void setOrientation(int orientation); // 0 upright, other values on its side
    int paperSize() const;                // Windows paper number
    void setPaperSize(int code);
    double paperWidth() const;  // twips, as oriented
    double paperHeight() const; // twips, as oriented
    // The printer dialog: true when the user confirmed; the printer, paper and orientation
    // are then the user's choice.
    bool printerDialog();
    // True when the printer prints the chosen paper to its edges (printsBorderless).
    bool paperBorderless() const { return printsBorderless(setup().paperCode, backend().paperEdges(setup())); }

    double marginLeft() const { return m_marginLeft; }
    double marginRight() const { return m_marginRight; }
    double marginTop() const { return m_marginTop; }
    double marginBottom() const { return m_marginBottom; }
    void setMarginLeft(double twips) { m_marginLeft = twips; }
    void setMarginRight(double twips) { m_marginRight = twips; }
    void setMarginTop(double twips) { m_marginTop = twips; }
    void setMarginBottom(double twips) { m_marginBottom = twips; }
    void setMargins(double left, double right, double top, double bottom);

    bool preview() const { return m_preview; }
    void setPreview(bool on) { m_preview = on; }
    // The print job's name, and the Title of a PDF the document becomes.
    QString documentTitle() const { return m_title; }
    void setDocumentTitle(const QString& title) { m_title = title; }
    // Joined to the name of a PDF the document becomes (PrintSetup::pdfNamePart).
    QString pdfNamePart() const { return m_pdfNamePart; }
    void setPdfNamePart(const QString& part) { m_pdfNamePart = part; }

    // Documents. endDoc returns false when the document could not be printed (lastError()).
    void startDoc();
    bool endDoc();
    bool isDocOpen() const { return m_docOpen; }
    // Ends the document and hands its pages over instead of printing them (a run of documents
    // written into files on workers); no pages stay with the control.
    std::vector<PrintPage> takeDoc();
    void newPage();
    QString lastError() const { return m_lastError; }
    // The file a document ended now would become (PrintBackend::documentFile), empty when it
    // would go to a printer.
    QString documentFile() const { return backend().documentFile(setup()); }
    // The PDF written when the backend put the document into a file instead of on paper.
    QString lastOutputFile() const { return m_lastOutputFile; }

    // Drawing.
    void setPenColor(int32_t colour) { m_penColor = colour; }
    void setPenWidth(double twips) { m_penWidth = twips; }
    void setBrushColor(std::optional<int32_t> colour) { m_brushColor = colour; }
    void drawLine(double x1, double y1, double x2, double y2);
    // A rectangle in the pen (outline) and the brush (fill, when one is set).
    void drawRectangle(double x1, double y1, double x2, double y2);
    // The picture stretched into the rectangle; turned, it lies on its side in it (PrintPicture).
    void drawPicture(const QImage& picture, double x, double y, double width, double height, bool turned = false);
    // A picture made only when the page is drawn (PictureSource).
    void drawPicture(const std::shared_ptr<const PictureSource>& source, double x, double y, double width,
                     double height, bool turned = false);

    // Text settings beyond the DrawingSurface ones.
    bool fontItalic() const { return m_font.italic; }
    void setFontItalic(bool on) { m_font.italic = on; }
    bool fontUnderline() const { return m_font.underline; }
    void setFontUnderline(bool on) { m_font.underline = on; }
    int32_t textColor() const { return m_textColor; }
    void setTextColor(int32_t colour) { m_textColor = colour; }
    PrintFont currentFont() const { return m_font; }

    // DrawingSurface.
    QString fontName() const override { return m_font.name; }
    void setFontName(const QString& face) override { m_font.name = face; }
    double fontSize() const override { return m_font.size; }
    void setFontSize(double points) override { m_font.size = points; }
    bool fontBold() const override { return m_font.bold; }
    void setFontBold(bool bold) override { m_font.bold = bold; }
    int32_t foreColor() const override { return m_textColor; }
    void setForeColor(int32_t colour) override { m_textColor = colour; }
    double currentX() const override { return m_currentX; }
    double currentY() const override { return m_currentY; }
    void setCurrentX(double x) override { m_currentX = x; }
    void setCurrentY(double y) override { m_currentY = y; }
    double textWidth(const QString& text) const override;
    double textHeight(const QString& text) const override;
    void printText(const QString& text, bool keepLine = false) override;
    double unitsPerPixel() const override { return 1.0; }

    // Tables: start, define (rows and columns from 1; a cell's text takes the current font
    // and text colour), end. Ending lays the table out from CurrentY between the margins,
    // breaking it over pages, and leaves CurrentY below it.
    void startTable();
    void setTableSize(int cols, int rows);
    void setTableColWidth(int col, double twips);
    void setTableCellText(int row, int col, const QString& text);
    void setTableCellSpan(int row, int col, int cols);
    void setTableCellAlign(int row, int col, TableAlign align);
    void setTableCellBold(int row, int col, bool bold);
    void setTableBorder(int bits);
    void endTable();
    bool isTableOpen() const { return m_table != nullptr; }

    // Pages of the current or last document.
    int pageCount() const { return int(m_pages.size()); }
    const std::vector<PrintPage>& pages() const { return m_pages; }
    QImage pageImage(int page, double dotsPerInch) const; // page from 1
    // The page the preview shows, from 1; kept within the pages.
    int previewPage() const { return m_previewPage; }
    void setPreviewPage(int page);

signals:
    void previewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PrintPage& page();
    void ensureDoc();
    void ensureSetup() const;
    PrintSetup setup() const;

    PrintBackend* m_backend = nullptr;
    mutable bool m_setupKnown = false;
    mutable PrintSetup m_setup;
    double m_marginLeft = 1440;
    double m_marginRight = 1440;
    double m_marginTop = 1440;
    double m_marginBottom = 1440;
    bool m_preview = true;
    QString m_title;
    QString m_pdfNamePart;
    bool m_docOpen = false;
    std::vector<PrintPage> m_pages;
    QString m_lastError;
    QString m_lastOutputFile;
    int32_t m_penColor = 0;
    double m_penWidth = 0;
    std::optional<int32_t> m_brushColor;
    PrintFont m_font;
    int32_t m_textColor = 0;
    double m_currentX = 0;
    double m_currentY = 0;
    std::unique_ptr<PrintTable> m_table;
    int m_previewPage = 1;
};

// Names the documents printed through a control while it lives (the job's name and the PDF's
// Title, and the part of a PDF's file name), and puts the control's earlier names back: the
// main window's control is shared by the windows.
class DocumentNaming
{
public:
    DocumentNaming(PrintControl& control, const QString& title, const QString& pdfNamePart = QString());
    ~DocumentNaming();
    DocumentNaming(const DocumentNaming&) = delete;
    DocumentNaming& operator=(const DocumentNaming&) = delete;
    void set(const QString& title, const QString& pdfNamePart = QString());

private:
    PrintControl& m_control;
    QString m_title;
    QString m_part;
};

// "p03" for page index 2 of 12: the page number from 1, zero-padded to the digits of the
// count (at least two).
QString pageNamePart(int index, int count);

// Sends one document built by `build` straight to the printer through a control that
// other windows share (the main window's), under the job name title: its preview switch,
// margins and names are put back as they were afterwards. True when the document was printed.
bool printOnSharedControl(PrintControl& control, const QString& title, const std::function<void(PrintControl&)>& build);

// Builds the document by `build` as a preview on control, on the paper of the printer's
// control when one is given (its device, paper size and orientation), and shows its first
// page. The number of pages; -1 when the document could not be made.
int previewOnPaperOf(PrintControl& control, const PrintControl* printer,
                     const std::function<void(PrintControl&)>& build);

} // namespace zv
