/*
 * Drives the page maker's preview window: previewStep recomputes the layout when the list or
 * layout changed and redraws the current sheet only when it differs from DrawnSheet, then may hand
 * over to printRun. DrawnSheet records which sheet the preview box holds, and setting it to -1
 * forces the next draw. The mouse handlers turn a point on the preview into a cell, band or entry
 * through PageCellFromPoint. A shift-drag is started on press and ends on release by moving the
 * list entry; other clicks open an actual-size view placed by ScreenFrame, or a menu. printRun
 * asks what to print, then writes the pages to files or sends them to the printer one at a time,
 * and reports failures and files together in one box.
 */
#include "app/printing/pagemaker/frmPageMaker.h"

// The page maker's preview: drawing a page, moving between pages, the clicks on the
// preview (a cell or band at its printed size, a shift-drag that moves an entry, the
// right-click menus) and the print run.

#include "app/dialogs/frmActualSize.h"
#include "app/dialogs/twips.h"
#include "app/foundation/busycursor.h"
#include "app/foundation/paralleljobs.h"
#include "app/foundation/textdrawing.h"
#include "app/printing/pagemaker/pagelist.h"
#include "app/printing/printerbusy.h"
#include "platform/controls/tabstrip.h"
#include "platform/picturebox/picturebox.h"
#include "platform/printing/pdfnotice.h"
#include "platform/printing/printcontrol.h"
#include "platform/prompt/prompt.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>

#include <cmath>

namespace zv {

namespace {

// Title of every message box shown during a print run.
const QString kPrintTitle = QStringLiteral("印刷実行");

// Rounds to the nearest integer in the current rounding mode, so with the default mode halves go
// to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int whole(double v)
{
    return int(std::nearbyint(v));
}

} // namespace

void frmPageMaker::previewStep(bool printing)
{
    // A changed list or layout needs new geometry before anything is drawn. When computeGeometry
    // gives 0, no page can be laid out: the preview is cleared (left as it is when printing) and
    // nothing is printed.
    if (ListChanged || LayoutChanged) {
        if (computeGeometry() == 0) {
            if (!printing)
                picPreview->cls();
            return;
        }
        ArrangePageMakerControls();
        // The picture on screen was drawn with the old geometry, so the draw below is forced.
        DrawnSheet = -1;
        // The new geometry may have fewer sheets. The current sheet then moves to the last one, or
        // to 0 when there are none.
        if (m_geo.CurSheet >= m_geo.SheetN)
            m_geo.CurSheet = std::max(0, m_geo.SheetN - 1);
        // The condition is saved only for a layout change, and the flag is cleared once it has
        // been saved.
        if (LayoutChanged) {
            saveCondition();
            LayoutChanged = false;
        }
    }
    listWrite();
    // A page beyond the last (chosen in the titles grid) shows the last page.
    if (m_geo.CurSheet >= std::max(1, m_geo.SheetN))
        m_geo.CurSheet = std::max(0, m_geo.SheetN - 1);
    // Drawing is skipped when the preview already holds this sheet.
    if (m_geo.CurSheet != DrawnSheet) {
        BusyCursor busy;
        busy.set(true);
        DrawLayoutPage(m_geo.CurSheet, 0);
        DrawnSheet = m_geo.CurSheet;
        // Tab indices are sheet + 1, so sheet 0 is tab 1. The blocker keeps this programmatic
        // selection from emitting the tab strip's change signals.
        const QSignalBlocker block(tbsPreview);
        tbsPreview->setSelectedIndex(m_geo.CurSheet + 1);
    }
    // Printing starts only after the chosen sheet is on screen.
    if (printing)
        printRun();
}

// Mode 0 draws into the preview box. Mode -1 prints the page on the host printer when there is
// one. Any other mode does nothing.
void frmPageMaker::DrawLayoutPage(int page, int mode)
{
    if (mode == 0) {
        DrawLayoutPreviewPage(*picPreview, LEAD1, drawContext(), page);
    } else if (mode == -1 && m_host.VSPrinter1) {
        const PagePrintResult r = PrintLayoutPage(*m_host.VSPrinter1, drawContext(), page);
        Q_UNUSED(r);
    }
}

void frmPageMaker::printFromPreview()
{
    // Without usable geometry the run stops with a message before the preview is touched.
    if (m_geo.GeometryOK == 0) {
        msgBox(QStringLiteral("書き込み可能な範囲が不足しています。\r\n\r\n"
                              "印刷用紙のサイズとプリンターの印刷可能範囲の\r\n"
                              "設定が不適当と思われます。"),
               MsgButtons::OK, kPrintTitle);
        return;
    }
    // The preview is shown first so that the page being printed is the one on screen. An empty
    // list has nothing to print.
    showPreviewWidgets();
    if (m_list.PageN == 0)
        return;
    previewStep(true);
}

void frmPageMaker::printRun()
{
    if (msgBox(PageMakerPrintConfirmText(), MsgButtons::OKCancel, kPrintTitle, MsgIcon::None, 2) != MsgResult::OK)
        return;
    // With a single sheet the all-pages question is skipped, and No (only the current page)
    // stands.
    MsgResult choice = MsgResult::No;
    if (m_geo.SheetN > 1)
        choice = msgBox(PageMakerAllPagesText(m_geo.CurSheet), MsgButtons::YesNoCancel, kPrintTitle, MsgIcon::None, 3);
    // The printer-busy check comes after both questions, and a refusal ends the run before
    // anything is printed.
    if (RefusedWhilePrinterBusy(kPrintTitle))
        return;
    // Cancel, or any answer other than Yes or No, ends the run here.
    if (choice != MsgResult::Yes && choice != MsgResult::No)
        return;
    std::vector<int> pages;
    if (choice == MsgResult::Yes) {
        for (int p = 0; p < m_geo.SheetN; ++p)
            pages.push_back(p);
    } else {
        pages.push_back(m_geo.CurSheet);
    }
    // m_printedPages is rebuilt on every run and lists, in order, the pages that succeeded.
    m_printedPages.clear();
    std::vector<int> failed;
    QString reason;
    QStringList pdfFiles;
    {
        // The busy guard covers only this block, so it is released before the closing message box
        // is shown.
        const PrinterBusyGuard busy;
        // Each page is a document of its own: its job and file carry its number.
        const auto title = [&](int p) {
            return QStringLiteral("ページメーカー ページ %1/%2").arg(p + 1).arg(m_geo.SheetN);
        };
        // Pages that become files are written on all cores; a printer takes its jobs one by one.
        const std::vector<DocumentFile> files = m_host.VSPrinter1
                                                    ? DocumentFilesFor(*m_host.VSPrinter1, pages, m_geo.SheetN, title)
                                                    : std::vector<DocumentFile>();
        // Only one of the two paths runs. When files is filled, every page goes through
        // PrintLayoutPagesToFiles; when it is empty, the loop below sends each page on its own.
        std::vector<PagePrintResult> written;
        PrintRunProgress progress(*tbsPreview, int(pages.size()));
        if (!files.empty())
            written = PrintLayoutPagesToFiles(*m_host.VSPrinter1, drawContext(), files,
                                              [&](int done, double drawn) { progress.done(done, drawn); });
        // written[k] and files[k] refer to the same page. Failed pages are gathered, but only the
        // first failure's reason is kept for the message.
        for (size_t k = 0; k < written.size(); ++k) {
            const PagePrintResult& r = written[k];
            // A file that several results name is listed once.
            if (!r.file.isEmpty() && !pdfFiles.contains(r.file))
                pdfFiles << r.file;
            if (r.ok) {
                m_printedPages.push_back(files[k].page);
            } else {
                failed.push_back(files[k].page);
                if (reason.isEmpty())
                    reason = r.reason;
            }
        }
        // This loop runs only with a printer and no files. windowJobsEnding is checked before each
        // page, so a program that is ending stops the run between pages.
        for (int p : pages) {
            if (!m_host.VSPrinter1 || !files.empty() || windowJobsEnding())
                break;
            // The naming object lives for this page's print, so the job and any file it makes
            // carry this page's title and name part.
            const DocumentNaming naming(*m_host.VSPrinter1, title(p), pageNamePart(p, m_geo.SheetN));
            const PagePrintResult r = PrintLayoutPage(*m_host.VSPrinter1, drawContext(), p);
            // The count includes this page: after two earlier pages, the third reports 3.
            progress.done(int(m_printedPages.size() + failed.size()) + 1);
            // The printer's output file is asked for only when the page was actually started.
            const QString file = r.printed ? m_host.VSPrinter1->lastOutputFile() : QString();
            if (!file.isEmpty() && !pdfFiles.contains(file))
                pdfFiles << file;
            if (r.ok) {
                m_printedPages.push_back(p);
            } else {
                failed.push_back(p);
                if (reason.isEmpty())
                    reason = r.reason;
            }
        }
    }
    // The program ends: the run was stopped, and nothing is asked or told.
    if (windowJobsEnding())
        return;
    // One box: the pages that failed, then where the pages went when they became files.
    QString text = failed.empty() ? QString() : PageMakerFailedText(failed, reason);
    const QString pdfs = PdfFilesText(pdfFiles);
    // The failure text and the file list are separated by a blank line only when both have text.
    if (!text.isEmpty() && !pdfs.isEmpty())
        text += QStringLiteral("\r\n\r\n");
    text += pdfs;
    if (!text.isEmpty())
        msgBox(text, MsgButtons::OK, kPrintTitle);
}

void frmPageMaker::redrawPreview()
{
    // A hidden preview is not drawn and DrawnSheet is left as it was, so a later previewStep still
    // sees the sheet as undrawn when it was -1.
    if (picPreview->isHidden())
        return;
    BusyCursor busy;
    busy.set(true);
    DrawLayoutPage(m_geo.CurSheet, 0);
    DrawnSheet = m_geo.CurSheet;
}

// Forgets the drawn sheet so that redrawPreview paints anew. The list flag set here is acted on
// only by the next previewStep.
void frmPageMaker::redrawStep(bool listChange)
{
    if (listChange)
        ListChanged = true;
    DrawnSheet = -1;
    redrawPreview();
}

void frmPageMaker::tbsPreview_Click()
{
    // The sheet comes from the tab index minus one, as set in previewStep.
    m_geo.CurSheet = tbsPreview->selectedIndex() - 1;
    if (m_geo.CurSheet == DrawnSheet)
        return;
    BusyCursor busy;
    busy.set(true);
    DrawLayoutPage(m_geo.CurSheet, 0);
    DrawnSheet = m_geo.CurSheet;
}

// ---- Preview clicks ----

// Where the window and the preview stand on the screen, in twips: the actual-size views are
// placed against it.
struct frmPageMaker::ScreenFrame
{
    // Twips per pixel; 15 unless the host gives a positive value.
    double tpp = 15;
    double wl = 0, wt = 0, ww = 0, wh = 0; // the screen's free area
    double fw = 0, fh = 0;                 // the window frame's extra width and height
    double winL = 0, winT = 0;             // the window's client area
    double picL = 0, picT = 0, picH = 0;   // the preview inside it
};

frmPageMaker::ScreenFrame frmPageMaker::screenFrame() const
{
    ScreenFrame f;
    // Every field below is a pixel value multiplied by tpp: at 15, a 1024-pixel-wide free area is
    // 15360 twips.
    f.tpp = m_host.TwipsPerPixelX > 0 ? m_host.TwipsPerPixelX : 15;
    const double tpp = f.tpp;
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a free area of 1024 x 768 pixels at the origin is assumed.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    f.wl = area.left() * tpp;
    f.wt = area.top() * tpp;
    f.ww = area.width() * tpp;
    f.wh = area.height() * tpp;
    // The difference between the frame's and the client area's size is the border and title bar,
    // which are added when the views are placed.
    f.fw = (frameGeometry().width() - width()) * tpp;
    f.fh = (frameGeometry().height() - height()) * tpp;
    f.winL = geometry().x() * tpp;
    f.winT = geometry().y() * tpp;
    f.picL = picPreview->x() * tpp;
    f.picT = picPreview->y() * tpp;
    f.picH = picPreview->height() * tpp;
    return f;
}

void frmPageMaker::picPreview_MouseDown(int button, int shift, double x, double y)
{
    // Nothing can be hit with no pages, no page width, or a grid without cells.
    if (m_list.PageN <= 0 || m_geo.PageW <= 0 || m_geo.CellXN * m_geo.CellYN == 0)
        return;
    // Text3 is hidden on every press that gets this far.
    Text3->hide();
    // Scale is preview units per page twip; PageCellFromPoint multiplies page positions by it
    // before comparing them with x and y.
    const double scale = picPreview->canvas().scaleWidth() / m_geo.PageW;
    const PageHit hit = PageCellFromPoint(m_geo, m_list.PageN, x, y, scale);
    PointedEntry = hit.entry;
    // The cell index is row-major within the sheet: with 3 columns, row 1 and column 2 give 5. A
    // point off the cells gives -1.
    PointedCell = hit.row >= 0 ? m_geo.CellXN * hit.row + hit.col : -1;
    const int cells = m_geo.CellXN * m_geo.CellYN;
    // Left button with shift starts a move. A grid of one cell has nowhere to move the entry, so
    // the press is ignored.
    if (button == 1 && shift == 1 && PointedCell >= 0 && PointedCell < cells) {
        if (cells == 1)
            return;
        startCellDrag(hit, scale, x, y);
        return;
    }
    const ScreenFrame frame = screenFrame();
    // A left click off the cells tries the bands; showBandAtActualSize does nothing unless the
    // point was on a displayed band.
    if (button == 1) {
        if (hit.row < 0)
            showBandAtActualSize(frame);
        else
            showCellAtActualSize(hit, scale, frame);
        return;
    }
    if (button == 2)
        openPreviewMenu(hit, scale, frame);
}

// A shift-press on a cell starts moving its entry: a red box follows the pointer.
void frmPageMaker::startCellDrag(const PageHit& hit, double scale, double x, double y)
{
    // DragOffset runs from the pointer to the cell's corner, so the box keeps the point where it
    // was grabbed while it follows the pointer.
    DragEntry = PointedEntry;
    const double l = scale * m_geo.CellL(hit.row, hit.col), t = scale * m_geo.CellT(hit.row, hit.col);
    DragBoxW = scale * m_geo.CellW;
    DragBoxH = scale * m_geo.CellH;
    DragOffsetX = l - x;
    DragOffsetY = t - y;
    picPreview->canvas().box(l, t, l + DragBoxW, t + DragBoxH, 0xFF0000);
    picPreview->update();
    // The override cursor is undone in picPreview_MouseUp.
    QApplication::setOverrideCursor(Qt::DragMoveCursor);
    Dragging = true;
}

// The page's title or comment band at its printed size, over the band on the preview and
// kept on the screen.
void frmPageMaker::showBandAtActualSize(const ScreenFrame& f)
{
    const PageCondition& c = m_session.PageCond;
    // -10 and -20 are the entries PageCellFromPoint gives for the title band and the comment band.
    // A band counts only while it is displayed.
    const bool titleBand = PointedEntry == -10 && c.PageTitleDisp != 0;
    const bool commentBand = PointedEntry == -20 && c.PageCommentDisp != 0;
    if (!titleBand && !commentBand)
        return;
    const double w = m_geo.BoxW, h = titleBand ? m_geo.TitleH : m_geo.CommentH;
    // The canvas is the band's size in screen pixels, at least 1 each way: a 9000-twip band at 15
    // twips per pixel is 600 pixels wide.
    PictureCanvas band(QSize(std::max(1, whole(w / f.tpp)), std::max(1, whole(h / f.tpp))),
                       PictureCanvas::ScaleMode::Twips, f.tpp);
    band.setAutoRedraw(true);
    band.setBackColor(0xFFFFFF);
    band.cls();
    // The sheet index is clamped into the range of the per-page text arrays.
    const size_t p = size_t(std::clamp(m_geo.CurSheet, 0, kMaxMakerEntries - 1));
    // As on the printed page: one line, made smaller and then cut to the band's width.
    if (titleBand)
        PrintAlignedTextInWidth(band, m_session.texts.PageTitles[p], whole(w / 2), 0, 7, c.PageTitlePoint,
                                c.PageTitlePoint * kLeastCaptionShare, w, c.PageTitleColor, c.PageTitleBold);
    else
        PrintAlignedTextInWidth(band, m_session.texts.PageComments[p], whole(w / 2), 0, 7, c.PageCommentPoint,
                                c.PageCommentPoint * kLeastCaptionShare, w, c.PageCommentColor, c.PageCommentBold);
    // The band starts at the preview's left edge on screen and is then pulled onto the free area.
    // The right limit allows 2% more than the band's width, plus the frame width: with wl 0, ww
    // 15360, fw 120 and w 9000, a left of 7000 becomes 15360 - 9180 - 120 = 6060.
    double left = whole(f.winL + f.picL);
    if (left < f.wl)
        left = f.wl;
    if (left + w * 1.02 > f.wl + f.ww - f.fw)
        left = whole(f.wl + f.ww - w * 1.02 - f.fw);
    // The title band is placed at the preview's top and the comment band just below the preview's
    // bottom; both include the frame's extra height.
    double top = titleBand ? whole(f.winT + f.fh + f.picT) : whole(f.winT + f.picT + f.picH + f.fh);
    if (top < f.wt)
        top = f.wt;
    // The bottom edge is kept above the free area's bottom, less the frame's extra height.
    if (top + h > f.wt + f.wh - f.fh)
        top = whole(f.wt + f.wh - h - f.fh);
    showActualSize(band.image(), w, h, int(left), int(top));
}

// The pointed cell at its printed size: over the cell when it fits on the screen, else the
// quarter of it that was clicked, in the middle of the screen.
void frmPageMaker::showCellAtActualSize(const PageHit& hit, double scale, const ScreenFrame& f)
{
    // A cell counts as fitting when it is 3% smaller than the free area both ways.
    const bool fits = m_geo.CellW * 1.03 <= f.ww && m_geo.CellH * 1.03 <= f.wh;
    double left, top;
    int qx = -1, qy = -1;
    if (fits) {
        // A fitting cell is placed over its own position on the preview, then clamped like the
        // bands. Its bottom keeps a further 360 twips free.
        left = whole(scale * m_geo.CellL(hit.row, hit.col) + f.picL + f.winL);
        if (left < f.wl)
            left = f.wl;
        if (left + m_geo.CellW * 1.02 > f.wl + f.ww - f.fw)
            left = whole(f.wl + f.ww - m_geo.CellW * 1.02 - f.fw);
        top = whole(scale * m_geo.CellT(hit.row, hit.col) + f.picT + f.winT);
        if (top < f.wt)
            top = f.wt;
        if (top + m_geo.CellH * 1.02 > f.wt + f.wh - 360)
            top = whole(f.wt + f.wh - m_geo.CellH * 1.02 - 360);
    } else {
        // A cell that does not fit shows only the clicked quarter, centred on the free area; qx
        // and qy tell ActualSizePageCell which quarter to crop.
        left = whole((f.ww - m_geo.CellW * 0.5) / 2 + f.wl);
        top = whole((f.wh - m_geo.CellH * 0.5) / 2 + f.wt);
        qx = hit.qx;
        qy = hit.qy;
    }
    ActualSizeCell cell;
    {
        BusyCursor busy;
        busy.set(true);
        // The busy cursor covers only the rendering, so it is gone before the modal view opens.
        cell = ActualSizePageCell(LEAD1, drawContext(), PointedEntry, qx, qy);
    }
    showActualSize(cell.image, cell.widthTwips, cell.heightTwips, int(left), int(top));
}

// A right click: the entry's or text area's menu on a cell, the bands' short menu on a band.
void frmPageMaker::openPreviewMenu(const PageHit& hit, double scale, const ScreenFrame& f)
{
    // The right-click text-area menu gets the cell's position, stored in TextEditLeft and
    // TextEditTop: the preview's offset plus the scaled cell corner.
    if (hit.row >= 0 && PointedEntry >= 0) {
        if (!IsTextArea(m_list, PointedEntry)) {
            popupMenu(*mnuEdit);
        } else {
            TextEditLeft = f.picL + scale * m_geo.CellL(hit.row, hit.col);
            TextEditTop = f.picT + scale * m_geo.CellT(hit.row, hit.col);
            popupMenu(*mnuTextArea);
        }
        return;
    }
    // On a band the entry-only items are hidden for this menu and shown again once popupMenu
    // returns.
    if (PointedEntry == -10 || PointedEntry == -20) {
        for (QAction* a : m_entryOnlyItems)
            a->setVisible(false);
        popupMenu(*mnuEdit);
        for (QAction* a : m_entryOnlyItems)
            a->setVisible(true);
    }
}

void frmPageMaker::picPreview_MouseMove(int, int, double x, double y)
{
    if (!Dragging)
        return;
    // refresh brings back the kept picture, and the box is then drawn with auto-redraw off, so it
    // is not kept; the next move erases it.
    picPreview->canvas().refresh();
    picPreview->canvas().setAutoRedraw(false);
    picPreview->canvas().box(x + DragOffsetX, y + DragOffsetY, x + DragOffsetX + DragBoxW, y + DragOffsetY + DragBoxH,
                             0xFF0000);
    picPreview->canvas().setAutoRedraw(true);
    picPreview->update();
}

void frmPageMaker::picPreview_MouseUp(int, int, double x, double y)
{
    if (!Dragging)
        return;
    // The drop point is resolved the same way as the press point.
    const double scale = picPreview->canvas().scaleWidth() / m_geo.PageW;
    const PageHit hit = PageCellFromPoint(m_geo, m_list.PageN, x, y, scale);
    // Only a drop on another existing entry moves anything. A drop on a band, off the cells, or
    // back on the dragged entry leaves the list as it was.
    if (hit.entry >= 0 && hit.entry < m_list.PageN && hit.entry != DragEntry) {
        MovePageListEntry(m_list, m_session.texts, DragEntry, hit.entry, m_paths);
        ListChanged = true;
    }
    picPreview->canvas().refresh();
    // The preview is always redrawn, which also removes the last box.
    DrawnSheet = -1;
    redrawPreview();
    // The drag ends and the cursor is restored even when nothing moved.
    Dragging = false;
    QApplication::restoreOverrideCursor();
}

void frmPageMaker::showActualSize(const QImage& image, double wTwips, double hTwips, int left, int top)
{
    frmActualSize view(this);
    // One HIMETRIC unit (0.01 mm) is about 0.567 twips, so a 1440-twip inch becomes about 2541
    // units.
    const double himetric = 0.5666667;
    view.setCurPicture(image, QSizeF(wTwips / himetric, hTwips / himetric));
    view.setActualSizeLeft(left);
    view.setActualSizeTop(top);
    // Modal: the call returns only when the view is closed.
    runModal(view);
}

} // namespace zv
