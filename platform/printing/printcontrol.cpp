/*
 * A QWidget that gathers a document as PrintPage lists and then previews, prints or hands them
 * over. Printer and paper are read from the backend lazily in ensureSetup. Every drawing call goes
 * through page(), which opens a document if none is open. endDoc or takeDoc close the document,
 * laying out any open table first. Tables collect cells in a PrintTable and are spread over pages
 * only at endTable. The free helpers at the end wrap a shared control so its names, preview switch
 * and margins come back as they were.
 */
#include "platform/printing/printcontrol.h"

#include "platform/picturebox/textlines.h"
#include "platform/printing/pagerenderer.h"

#include <QPainter>

#include <algorithm>
#include <utility>

namespace zv {

PrintControl::PrintControl(QWidget* parent) : QWidget(parent) {}

PrintControl::~PrintControl() = default;

PrintBackend& PrintControl::backend() const
{
    return m_backend ? *m_backend : printBackend();
}

// Mutable state, so const readers can fill it in. The paper is the default printer's default
// paper.
void PrintControl::ensureSetup() const
{
    // Asking the system for its printers can take a moment; do it only when needed.
    if (m_setupKnown)
        return;
    m_setupKnown = true;
    m_setup.deviceName = backend().defaultPrinter();
    m_setup.paperCode = backend().defaultPaper(m_setup.deviceName);
}

// pdfNamePart is kept apart from m_setup, so the dialog overwriting m_setup cannot lose it.
PrintSetup PrintControl::setup() const
{
    ensureSetup();
    PrintSetup s = m_setup;
    s.pdfNamePart = m_pdfNamePart;
    return s;
}

QString PrintControl::deviceName() const
{
    return setup().deviceName;
}

void PrintControl::setDeviceName(const QString& name)
{
    // Each setter runs ensureSetup first. Otherwise a later lazy fill would replace the value set
    // here with the printer's default.
    ensureSetup();
    m_setup.deviceName = name;
}

int PrintControl::orientation() const
{
    return setup().orientation;
}

void PrintControl::setOrientation(int orientation)
{
    ensureSetup();
    // Any value other than 0 is stored as 1.
    m_setup.orientation = orientation == 0 ? 0 : 1;
}

int PrintControl::paperSize() const
{
    return setup().paperCode;
}

void PrintControl::setPaperSize(int code)
{
    ensureSetup();
    m_setup.paperCode = code;
}

double PrintControl::paperWidth() const
{
    return paperSizeTwips(paperSize(), orientation()).width();
}

double PrintControl::paperHeight() const
{
    return paperSizeTwips(paperSize(), orientation()).height();
}

bool PrintControl::printerDialog()
{
    ensureSetup();
    // The dialog edits a copy, so a cancelled dialog leaves the setup unchanged.
    PrintSetup chosen = m_setup;
    if (!backend().printerDialog(chosen, this))
        return false;
    m_setup = chosen;
    return true;
}

void PrintControl::setMargins(double left, double right, double top, double bottom)
{
    m_marginLeft = left;
    m_marginRight = right;
    m_marginTop = top;
    m_marginBottom = bottom;
}

void PrintControl::startDoc()
{
    // The previous document's pages, any open table, and the last outcome are all dropped here.
    m_pages.clear();
    m_table.reset();
    m_lastError.clear();
    m_lastOutputFile.clear();
    m_docOpen = true;
    // Each page records the paper size current when it was made, so changing paper between pages
    // gives pages of different sizes.
    m_pages.push_back(PrintPage{QSizeF(paperWidth(), paperHeight()), {}});
    m_currentX = m_marginLeft;
    m_currentY = m_marginTop;
    m_previewPage = 1;
}

void PrintControl::ensureDoc()
{
    if (!m_docOpen)
        startDoc();
}

PrintPage& PrintControl::page()
{
    ensureDoc();
    return m_pages.back();
}

void PrintControl::newPage()
{
    ensureDoc();
    m_pages.push_back(PrintPage{QSizeF(paperWidth(), paperHeight()), {}});
    m_currentX = m_marginLeft;
    m_currentY = m_marginTop;
}

bool PrintControl::endDoc()
{
    if (!m_docOpen)
        return false;
    // An open table is laid out into the pages before they are previewed or printed.
    if (m_table)
        endTable();
    m_docOpen = false;
    m_previewPage = 1;
    // In preview the pages are kept for paintEvent and nothing is sent. The return is true.
    if (m_preview) {
        update();
        emit previewChanged();
        return true;
    }
    const PrintOutcome outcome = backend().print(setup(), m_pages, m_title);
    // Pages stay with the control after printing, readable until the next startDoc.
    m_lastError = outcome.ok ? QString() : outcome.text;
    m_lastOutputFile = outcome.outputFile;
    return outcome.ok;
}

std::vector<PrintPage> PrintControl::takeDoc()
{
    if (!m_docOpen)
        return {};
    if (m_table)
        endTable();
    m_docOpen = false;
    m_previewPage = 1;
    m_lastError.clear();
    m_lastOutputFile.clear();
    // std::exchange leaves m_pages empty, so pageImage and the preview have nothing afterwards.
    return std::exchange(m_pages, {});
}

void PrintControl::drawLine(double x1, double y1, double x2, double y2)
{
    page().ops.push_back(PrintLine{QPointF(x1, y1), QPointF(x2, y2), m_penColor, m_penWidth});
}

void PrintControl::drawRectangle(double x1, double y1, double x2, double y2)
{
    // Normalised, so the corners may be given in any order.
    const QRectF rect = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    page().ops.push_back(PrintBox{rect, m_penColor, m_brushColor, m_penWidth});
}

void PrintControl::drawPicture(const QImage& picture, double x, double y, double width, double height, bool turned)
{
    page().ops.push_back(PrintPicture{picture, QRectF(x, y, width, height), turned, nullptr});
}

void PrintControl::drawPicture(const std::shared_ptr<const PictureSource>& source, double x, double y, double width,
                               double height, bool turned)
{
    // No image is stored. Painter asks the source for the picture each time the page is drawn.
    page().ops.push_back(PrintPicture{QImage(), QRectF(x, y, width, height), turned, source});
}

double PrintControl::textWidth(const QString& text) const
{
    double widest = 0;
    for (const QString& line : splitTextLines(text))
        widest = std::max(widest, m_font.textWidth(line));
    return widest;
}

double PrintControl::textHeight(const QString& text) const
{
    return splitTextLines(text).size() * m_font.lineHeight();
}

// Each line after the first starts at the left margin one line height lower. Empty lines advance
// the position but add no operation. Example: "ab\ncd" at (2000, 3000) with a line height of 240
// puts "cd" at (left margin, 3240). Without keepLine, the cursor ends at (left margin, 3480).
void PrintControl::printText(const QString& text, bool keepLine)
{
    PrintPage& target = page();
    const QStringList lines = splitTextLines(text);
    const double lh = m_font.lineHeight();
    double x = m_currentX;
    double y = m_currentY;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            x = m_marginLeft;
            y += lh;
        }
        if (!lines.at(i).isEmpty())
            target.ops.push_back(PrintText{QPointF(x, y), lines.at(i), m_font, m_textColor});
    }
    if (keepLine) {
        m_currentX = x + m_font.textWidth(lines.last());
        m_currentY = y;
    } else {
        m_currentX = m_marginLeft;
        m_currentY = y + lh;
    }
}

void PrintControl::startTable()
{
    ensureDoc();
    // A table already open is dropped without being laid out.
    m_table = std::make_unique<PrintTable>(m_font, m_textColor);
}

void PrintControl::setTableSize(int cols, int rows)
{
    // Table calls made while no table is open are ignored.
    if (m_table)
        m_table->setSize(cols, rows);
}

void PrintControl::setTableColWidth(int col, double twips)
{
    if (m_table)
        m_table->setColWidth(col, twips);
}

void PrintControl::setTableCellText(int row, int col, const QString& text)
{
    if (m_table)
        m_table->setText(row, col, text, m_font, m_textColor);
}

void PrintControl::setTableCellSpan(int row, int col, int cols)
{
    if (m_table)
        m_table->setSpan(row, col, cols);
}

void PrintControl::setTableCellAlign(int row, int col, TableAlign align)
{
    if (m_table)
        m_table->setAlign(row, col, align);
}

void PrintControl::setTableCellBold(int row, int col, bool bold)
{
    if (m_table)
        m_table->setBold(row, col, bold);
}

void PrintControl::setTableBorder(int bits)
{
    if (m_table)
        m_table->setBorder(bits);
}

void PrintControl::endTable()
{
    if (!m_table)
        return;
    // The table is moved out first, so isTableOpen is false from here on and the table is freed on
    // return.
    const std::unique_ptr<PrintTable> table = std::move(m_table);
    PrintTable::Placement place;
    place.left = m_marginLeft;
    // The first part goes below the cursor on the current page, and each later part starts at the
    // top margin of a new page. All parts stop at the paper height less the bottom margin.
    place.top = m_currentY;
    place.pageTop = m_marginTop;
    place.pageBottom = paperHeight() - m_marginBottom;
    const PrintTable::Layout layout = table->layout(place);
    for (size_t i = 0; i < layout.pages.size(); ++i) {
        if (i > 0)
            newPage();
        auto& ops = page().ops;
        ops.insert(ops.end(), layout.pages[i].begin(), layout.pages[i].end());
    }
    m_currentX = m_marginLeft;
    m_currentY = layout.bottom;
}

QImage PrintControl::pageImage(int pageNo, double dotsPerInch) const
{
    // Pages are numbered from 1. A number out of range gives a null image.
    if (pageNo < 1 || pageNo > pageCount())
        return {};
    return renderPrintPage(m_pages[size_t(pageNo - 1)], dotsPerInch);
}

void PrintControl::setPreviewPage(int pageNo)
{
    // With no pages the number is clamped to 1. The signal is sent only when the page actually
    // changes.
    const int clamped = std::clamp(pageNo, 1, std::max(1, pageCount()));
    if (clamped != m_previewPage) {
        m_previewPage = clamped;
        update();
        emit previewChanged();
    }
}

void PrintControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 128, 128));
    // Nothing is drawn while a document is being built, so only finished pages are previewed.
    if (m_docOpen || m_pages.empty())
        return;
    const PrintPage& shown = m_pages[size_t(std::clamp(m_previewPage, 1, pageCount()) - 1)];
    if (shown.paper.isEmpty())
        return;
    // The whole page fits the control with a small border, centred.
    const double border = 8;
    // The page is scaled to fit inside an 8-pixel border. Example: a 400 × 600 control with A4
    // (11906 × 16838 twips) gives min(384 / 11906, 584 / 16838) ≈ 0.0323.
    const double scale =
        std::min((width() - 2 * border) / shown.paper.width(), (height() - 2 * border) / shown.paper.height());
    if (scale <= 0)
        return;
    const QSizeF size = shown.paper * scale;
    const QPointF origin((width() - size.width()) / 2, (height() - size.height()) / 2);
    painter.fillRect(QRectF(origin + QPointF(3, 3), size), QColor(64, 64, 64));
    painter.fillRect(QRectF(origin, size), Qt::white);
    painter.save();
    // The clip keeps operations outside the paper off the grey background.
    painter.setClipRect(QRectF(origin, size));
    painter.translate(origin);
    painter.scale(scale, scale);
    paintPrintPage(painter, shown);
    painter.restore();
}

// The current names are read in the initialiser list, before set replaces them, so the destructor
// can put them back. Copying is deleted so they are never restored twice.
DocumentNaming::DocumentNaming(PrintControl& control, const QString& title, const QString& pdfNamePart)
    : m_control(control), m_title(control.documentTitle()), m_part(control.pdfNamePart())
{
    set(title, pdfNamePart);
}

DocumentNaming::~DocumentNaming()
{
    m_control.setDocumentTitle(m_title);
    m_control.setPdfNamePart(m_part);
}

void DocumentNaming::set(const QString& title, const QString& pdfNamePart)
{
    m_control.setDocumentTitle(title);
    m_control.setPdfNamePart(pdfNamePart);
}

QString pageNamePart(int index, int count)
{
    // Example: index 2 of 12 gives width 2 and "p03", and index 4 of 150 gives "p005". A count
    // below 1 counts as 1.
    const int width = std::max(2, int(QString::number(std::max(count, 1)).size()));
    return QStringLiteral("p") + QStringLiteral("%1").arg(index + 1, width, 10, QLatin1Char('0'));
}

bool printOnSharedControl(PrintControl& control, const QString& title, const std::function<void(PrintControl&)>& build)
{
    const DocumentNaming naming(control, title);
    const bool preview = control.preview();
    const double margins[4] = {control.marginLeft(), control.marginRight(), control.marginTop(),
                               control.marginBottom()};
    // Preview is forced off so endDoc sends the document instead of keeping it. build may change
    // the margins, and they are put back after it.
    control.setPreview(false);
    build(control);
    const bool printed = control.endDoc();
    control.setPreview(preview);
    control.setMargins(margins[0], margins[1], margins[2], margins[3]);
    // The names are restored when naming is destroyed, after this return value is taken.
    return printed;
}

int previewOnPaperOf(PrintControl& control, const PrintControl* printer,
                     const std::function<void(PrintControl&)>& build)
{
    if (printer) {
        control.setDeviceName(printer->deviceName());
        control.setPaperSize(printer->paperSize());
        control.setOrientation(printer->orientation());
    }
    control.setPreview(true);
    build(control);
    // In preview mode, endDoc fails only when build left no document open.
    if (!control.endDoc())
        return -1;
    control.setPreviewPage(1);
    return control.pageCount();
}

} // namespace zv
