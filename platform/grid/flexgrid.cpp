/*
 * Shows a cell grid, kept by a model in twips, on a scroll area, turning twips into pixels with
 * the screen's twips per pixel. The scroll bars mirror the model's top row and left column, and
 * m_syncingBars keeps their own signals from writing back while updateScrollBars sets them. Mouse
 * and key events become twip positions and Windows-style button and shift codes. They pass through
 * pressAt, dragTo and releaseAt or keyPressEvent to move the model's current cell and selection,
 * after which noteSelection repaints and raises the change signals. Painting lays out each cell's
 * text with the same wrap rules that fitRowToText measures with.
 */
#include "platform/grid/flexgrid.h"

#include "platform/picturebox/picturebox.h"
#include "platform/picturebox/screentwips.h"
#include "platform/text/fontalias.h"
#include "platform/text/olecolor.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>
#include <utility>
#include <vector>

namespace zv {

namespace {

// General is drawn as LeftCenter; the final return also covers any value outside the enum.
Qt::Alignment qtAlignment(GridAlign align)
{
    switch (align) {
    case GridAlign::LeftTop:
        return Qt::AlignLeft | Qt::AlignTop;
    case GridAlign::LeftCenter:
    case GridAlign::General:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case GridAlign::LeftBottom:
        return Qt::AlignLeft | Qt::AlignBottom;
    case GridAlign::CenterTop:
        return Qt::AlignHCenter | Qt::AlignTop;
    case GridAlign::CenterCenter:
        return Qt::AlignCenter;
    case GridAlign::CenterBottom:
        return Qt::AlignHCenter | Qt::AlignBottom;
    case GridAlign::RightTop:
        return Qt::AlignRight | Qt::AlignTop;
    case GridAlign::RightCenter:
        return Qt::AlignRight | Qt::AlignVCenter;
    case GridAlign::RightBottom:
        return Qt::AlignRight | Qt::AlignBottom;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// Top-left corner at which an item of the given size sits in area. For area left 10 and width 100
// with an item 40 wide, centred gives 10 + 30 = 40 and right gives right() 109 + 1 − 40 = 70. An
// item larger than area starts before its edge, and paintCell clips it.
QPoint alignedOrigin(const QRect& area, QSize size, GridAlign align)
{
    const Qt::Alignment a = qtAlignment(align);
    int x = area.left();
    int y = area.top();
    if (a & Qt::AlignHCenter)
        x = area.left() + (area.width() - size.width()) / 2;
    else if (a & Qt::AlignRight)
        x = area.right() + 1 - size.width();
    if (a & Qt::AlignVCenter)
        y = area.top() + (area.height() - size.height()) / 2;
    else if (a & Qt::AlignBottom)
        y = area.bottom() + 1 - size.height();
    return {x, y};
}

// Text padding inside a cell, pixels.
constexpr int kPadX = 2;
constexpr int kPadY = 1;

// The extra pixel on the right and bottom keeps text off the grid lines that paintCell draws on a
// cell's last pixel column and row; a 100 by 20 cell gives a 95 by 17 text area.
QRect textArea(const QRect& cell)
{
    return cell.adjusted(kPadX, kPadY, -kPadX - 1, -kPadY - 1);
}

// Wrapped cells break at blanks. A word wider than the cell (a file or model name) is
// broken inside as well, so that no part of it is cut off; a word whose ink reaches no
// further than into the cell's padding (a date just wider than its column) is not.
bool wordsFit(const QFont& font, const QString& text, int width)
{
    const QFontMetrics fm(font);
    // A positive right bearing of the last letter is subtracted, so blank space after the ink does
    // not count; callers pass the text width plus kPadX.
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        if (fm.horizontalAdvance(word) - std::max(0, fm.rightBearing(word.back())) > width)
            return false;
    return true;
}

QTextOption cellTextOption(Qt::Alignment align, bool wrap, bool anywhere)
{
    QTextOption option(align);
    // Breaking inside words is allowed only when some word is too wide, so ordinary text still
    // breaks at blanks.
    option.setWrapMode(!wrap      ? QTextOption::NoWrap
                       : anywhere ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                  : QTextOption::WordWrap);
    return option;
}

QString shownText(const QString& text)
{
    QString shown = text;
    // Each Windows line end becomes a single break, so measuring and drawing see one break per
    // line end.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

// The height of a cell text laid out as paintCell draws it, pixels.
int wrappedTextHeight(const QFont& font, const QString& text, int width, bool wrap)
{
    QString laid = shownText(text);
    // Line separators force a line break in QTextLayout; drawFirstLines converts the same way, so
    // measuring and drawing agree.
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laid, font);
    layout.setTextOption(cellTextOption(Qt::AlignLeft, wrap, !wordsFit(font, laid, width + kPadX)));
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Unwrapped, a very wide line leaves only the separators to break it, so the height is one
        // line per text line.
        line.setLineWidth(wrap ? std::max(1, width) : 1e6);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return int(std::ceil(height));
}

// The start and length of each wrapped line that fits whole into the height.
std::vector<std::pair<int, int>> wholeLines(const QFont& font, const QString& laid, const QTextOption& option,
                                            const QSizeF& box)
{
    QTextLayout layout(laid, font);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<std::pair<int, int>> lines;
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max<qreal>(1, box.width()));
        // The first line that would cross the bottom ends the list, so a partly visible line is
        // never drawn.
        if (height + line.height() > box.height())
            break;
        line.setPosition(QPointF(0, height));
        height += line.height();
        lines.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

// A wrapped text taller than its cell: the lines that fit whole from the top, the last one
// ending in an ellipsis, so that no line is cut through and the cell shows the text's start.
// False when not even one line fits.
bool drawFirstLines(QPainter& painter, const QString& shown, const QRectF& box, const QTextOption& option)
{
    QString laid = shown;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const auto lines = wholeLines(painter.font(), laid, option, box.size());
    if (lines.empty())
        return false;
    const QFontMetricsF fm(painter.font());
    // Lines are placed top-down in font-height steps, so the vertical alignment is dropped and the
    // text's start stays at the top of the cell.
    const Qt::Alignment across = (option.alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    qreal y = box.top();
    for (size_t i = 0; i < lines.size(); ++i) {
        QString text = laid.mid(lines[i].first, lines[i].second);
        if (i + 1 == lines.size()) {
            // The rest of the text, on one line; cut with the mark that more follows only where
            // something is left out.
            text = laid.mid(lines[i].first);
            text.replace(QChar::LineSeparator, QLatin1Char(' '));
            text = text.simplified();
            if (fm.horizontalAdvance(text) > box.width())
                text = fm.elidedText(text + QChar(0x2026), Qt::ElideRight, box.width());
        }
        // Separators left inside a line are removed rather than drawn.
        text.remove(QChar::LineSeparator);
        painter.drawText(QRectF(box.left(), y, box.width(), fm.height()), across, text.trimmed());
        y += fm.height();
    }
    return true;
}

} // namespace

FlexGrid::FlexGrid(QWidget* parent) : QAbstractScrollArea(parent), m_twipsPerPixel(screenTwipsPerPixel())
{
    QFont f(fontFamilyFor(QStringLiteral("ＭＳ Ｐゴシック")));
    f.setPixelSize(12); // 9 points at 96 DPI
    setFont(f);
    // One line of the font as it is drawn (its whole line box, which for the project's
    // Japanese face is much taller than the point size: a row of the point size alone cut
    // underscores and descenders) and the cell's padding.
    m_model.setDefaultRowHeight((QFontMetrics(f).height() + 2 * kPadY + 1) * m_twipsPerPixel);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    setMouseTracking(true);
    // m_syncingBars is set while updateScrollBars moves the bars, so their valueChanged does not
    // loop back into setTopRow or setLeftCol.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (!m_syncingBars)
            setTopRow(v);
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (!m_syncingBars)
            setLeftCol(v);
    });
    updateScrollBars();
}

// The current cell's own colour when it has one, otherwise the fixed or normal default; the
// selection colour is not considered here.
int32_t FlexGrid::cellBackColor() const
{
    const auto& c = m_model.currentCell().backColor;
    return c ? *c : (row() < fixedRows() || col() < fixedCols() ? m_backColorFixed : m_backColor);
}

int32_t FlexGrid::cellForeColor() const
{
    const auto& c = m_model.currentCell().foreColor;
    return c ? *c : (row() < fixedRows() || col() < fixedCols() ? m_foreColorFixed : m_foreColor);
}

void FlexGrid::changed()
{
    updateScrollBars();
    viewport()->update();
}

// Turning drawing back on refreshes the scroll bars and repaints once for everything changed in
// the meantime.
void FlexGrid::setRedraw(bool on)
{
    viewport()->setUpdatesEnabled(on);
    if (on)
        changed();
}

void FlexGrid::setToolTipText(const QString& text)
{
    m_toolTip = text;
    // Set on the viewport, where the cells are, as well as on the control itself.
    setToolTip(text);
    viewport()->setToolTip(text);
}

// Offset of the viewport inside the control, in twips; hit tests subtract it to get grid
// coordinates.
double FlexGrid::originX() const
{
    return viewport()->geometry().left() * m_twipsPerPixel;
}

double FlexGrid::originY() const
{
    return viewport()->geometry().top() * m_twipsPerPixel;
}

int FlexGrid::px(double twips) const
{
    return int(std::nearbyint(twips / m_twipsPerPixel));
}

void FlexGrid::setTopRow(int row)
{
    // Clamped to the highest top row that still fills the view; scroll is emitted only when the
    // model actually changed.
    if (m_model.setTopRow(std::min(row, m_model.maxTopRow(viewport()->height() * m_twipsPerPixel)))) {
        updateScrollBars();
        viewport()->update();
        emit scroll();
    }
}

void FlexGrid::setLeftCol(int col)
{
    if (m_model.setLeftCol(std::min(col, m_model.maxLeftCol(viewport()->width() * m_twipsPerPixel)))) {
        updateScrollBars();
        viewport()->update();
        emit scroll();
    }
}

void FlexGrid::updateScrollBars()
{
    m_syncingBars = true;
    const int maxTop = m_model.maxTopRow(viewport()->height() * m_twipsPerPixel);
    const int maxLeft = m_model.maxLeftCol(viewport()->width() * m_twipsPerPixel);
    // After a resize the top row or left column can exceed the new maximum, so they are pulled
    // back first, each emitting scroll.
    if (m_model.topRow() > maxTop && m_model.setTopRow(maxTop))
        emit scroll();
    if (m_model.leftCol() > maxLeft && m_model.setLeftCol(maxLeft))
        emit scroll();
    // The bars start at the first scrolled row or column, since fixed ones never scroll; with
    // nothing to scroll the range is a single value.
    verticalScrollBar()->setRange(fixedRows(), std::max(fixedRows(), maxTop));
    // A page is 5 rows when there is room to scroll and 1 otherwise; the horizontal bar keeps its
    // default page step.
    verticalScrollBar()->setPageStep(std::max(1, maxTop > fixedRows() ? 5 : 1));
    verticalScrollBar()->setValue(m_model.topRow());
    horizontalScrollBar()->setRange(fixedCols(), std::max(fixedCols(), maxLeft));
    horizontalScrollBar()->setValue(m_model.leftCol());
    m_syncingBars = false;
}

void FlexGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void FlexGrid::scrollContentsBy(int, int)
{
    // The scroll bars' own signals move TopRow and LeftCol.
}

QRect FlexGrid::cellRect(int row, int col) const
{
    const double x = m_model.colPos(col);
    const double y = m_model.rowPos(row);
    const int left = px(x);
    const int top = px(y);
    // Each edge is rounded on its own and the size is taken as their difference, so neighbouring
    // cells share edges with no gap or overlap. At 15 twips per pixel, a column at 10 twips and 20
    // wide spans px(10) = 1 to px(30) = 2.
    return QRect(left, top, px(x + m_model.colWidth(col)) - left, px(y + m_model.rowHeight(row)) - top);
}

QRect FlexGrid::cellTextRect(int row, int col) const
{
    return textArea(cellRect(row, col));
}

double FlexGrid::textColWidth(const QString& text, bool bold) const
{
    QFont f = font();
    f.setBold(bold);
    const QFontMetrics fm(f);
    // The widest of the text's lines counts. At 15 twips per pixel, a 50-pixel line gives ceil((50
    // + 4 + 2) × 15) = 840 twips.
    int widest = 0;
    for (const QString& line : shownText(text).split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    // The padding on both sides, the grid line, and a pixel the twips may round away.
    return std::ceil((widest + 2 * kPadX + 2) * m_twipsPerPixel);
}

void FlexGrid::fitRowToText(int row, int onlyCol)
{
    // A row outside the grid is ignored.
    if (row < 0 || row >= rows())
        return;
    int need = 0;
    for (int c = 0; c < cols(); ++c) {
        // A negative onlyCol measures every column.
        if (onlyCol >= 0 && c != onlyCol)
            continue;
        const GridCell& cell = m_model.cell(row, c);
        // Empty cells and zero-width columns add no height.
        if (cell.text.isEmpty() || m_model.colWidth(c) <= 0)
            continue;
        QFont f = font();
        f.setBold(cell.bold);
        // Measured with the cell's own boldness and the same text width that paintCell lays out
        // in.
        need = std::max(need, wrappedTextHeight(f, cell.text, cellTextRect(row, c).width(), m_model.wordWrap()));
    }
    // With no text to fit, the row is left as it is.
    if (need == 0)
        return;
    // The text height plus padding and grid line, back in twips: 30 pixels of text become 33, or
    // 495 twips at 15 per pixel. The row only ever grows.
    const double twips = (need + 2 * kPadY + 1) * m_twipsPerPixel;
    if (twips > m_model.rowHeight(row))
        setRowHeight(row, std::ceil(twips));
}

void FlexGrid::paintCell(QPainter& painter, int row, int col, const QRect& rect) const
{
    const GridCell& cell = m_model.cell(row, col);
    const bool fixed = row < fixedRows() || col < fixedCols();
    // single means the selection is just the current cell, which the focus frame shows instead of
    // a highlight.
    const bool single = m_model.row() == m_model.rowSel() && m_model.col() == m_model.colSel();
    const bool current = row == m_model.row() && col == m_model.col();
    // The selection colour leaves out fixed cells and the current cell.
    const bool highlighted = !fixed && !single && !current && m_model.isSelected(row, col);

    int32_t back = fixed ? m_backColorFixed : m_backColor;
    // A cell's own back colour wins over the selection highlight.
    if (cell.backColor)
        back = *cell.backColor;
    else if (highlighted)
        back = m_backColorSel;
    painter.fillRect(rect, oleColorToQColor(back));

    if (!cell.picture.isNull()) {
        painter.save();
        painter.setClipRect(rect);
        // The picture is clipped to the cell, so a larger one shows only its aligned part.
        painter.drawImage(alignedOrigin(rect, cell.picture.size(), cell.pictureAlignment), cell.picture);
        painter.restore();
    }
    if (!cell.text.isEmpty()) {
        int32_t fore = fixed ? m_foreColorFixed : m_foreColor;
        if (cell.foreColor)
            fore = *cell.foreColor;
        else if (highlighted && !cell.backColor)
            fore = m_foreColorSel; // the selection's text colour only on the selection's back colour
        QFont f = font();
        f.setBold(cell.bold);
        painter.setFont(f);
        painter.setPen(oleColorToQColor(fore));
        const QRect inner = textArea(rect);
        painter.save();
        painter.setClipRect(rect);
        const QString shown = shownText(cell.text);
        const QTextOption option = cellTextOption(qtAlignment(m_model.cellAlignmentAt(row, col)), m_model.wordWrap(),
                                                  !wordsFit(f, shown, inner.width() + kPadX));
        // Only wrapped text taller than its area is cut to whole lines; unwrapped text is drawn in
        // one go and clipped.
        const bool over = m_model.wordWrap() && wrappedTextHeight(f, cell.text, inner.width(), true) > inner.height();
        // When not even one line fits, the text is drawn in full and the clip cuts it.
        if (!over || !drawFirstLines(painter, shown, QRectF(inner), option))
            painter.drawText(QRectF(inner), shown, option);
        painter.restore();
    }
    painter.setPen(oleColorToQColor(fixed ? m_gridColorFixed : m_gridColor));
    // Each cell draws only its right and bottom lines, so every line between two cells is drawn
    // once.
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    // The dotted frame marks the current cell only while the grid has focus.
    if (current && hasFocus()) {
        QPen pen(oleColorToQColor(m_foreColor), 1, Qt::DotLine);
        painter.setPen(pen);
        painter.drawRect(rect.adjusted(1, 1, -2, -2));
    }
}

void FlexGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), oleColorToQColor(m_backColorBkg));
    const QRect view = viewport()->rect();
    auto visibleRows = [&] {
        std::vector<int> list;
        for (int r = 0; r < fixedRows(); ++r)
            list.push_back(r);
        // Fixed rows always come first, then scrolled rows from the top row until one starts below
        // the view; a row that starts inside but runs past the bottom is drawn and clipped.
        for (int r = m_model.topRow(); r < rows() && px(m_model.rowPos(r)) < view.height(); ++r)
            list.push_back(r);
        return list;
    }();
    std::vector<int> visibleCols;
    for (int c = 0; c < fixedCols(); ++c)
        visibleCols.push_back(c);
    for (int c = m_model.leftCol(); c < cols() && px(m_model.colPos(c)) < view.width(); ++c)
        visibleCols.push_back(c);
    // Scrolled cells first, fixed ones over them.
    for (int pass = 0; pass < 2; ++pass) {
        for (int r : visibleRows) {
            for (int c : visibleCols) {
                const bool fixed = r < fixedRows() || c < fixedCols();
                // Pass 0 paints scrolled cells and pass 1 fixed ones, so a fixed cell covers any
                // scrolled cell reaching under it.
                if (fixed == (pass == 1))
                    paintCell(painter, r, c, cellRect(r, c));
            }
        }
    }
}

GridHit FlexGrid::hitAtControl(double x, double y) const
{
    return m_model.hitTest(x - originX(), y - originY());
}

void FlexGrid::noteSelection(int oldRow, int oldCol, int oldRowSel, int oldColSel)
{
    // Compared with values taken before the change: rowColChange fires only when the current cell
    // moved, and selChange fires when it or either end of the selection moved.
    const bool cellMoved = oldRow != row() || oldCol != col();
    const bool selMoved = cellMoved || oldRowSel != rowSel() || oldColSel != colSel();
    viewport()->update();
    if (cellMoved)
        emit rowColChange();
    if (selMoved)
        emit selChange();
}

void FlexGrid::pressAt(double x, double y, int button, int shift)
{
    m_mouse = hitAtControl(x, y);
    const int r0 = row(), c0 = col(), rs0 = rowSel(), cs0 = colSel();
    // A press outside any cell changes no selection but still counts as pressed and raises
    // mouseDown; bit 1 of shift extends the selection.
    if (m_mouse.row >= 0 && m_mouse.col >= 0)
        m_model.pressCell(m_mouse.row, m_mouse.col, (shift & 1) != 0);
    m_pressed = true;
    noteSelection(r0, c0, rs0, cs0);
    emit mouseDown(button, shift, x, y);
}

void FlexGrid::dragTo(double x, double y, int button, int shift)
{
    m_mouse = hitAtControl(x, y);
    // Selecting needs the left button held after a press that this control received.
    const bool selecting = m_pressed && (button & 1);
    // A drag below the view or up over the fixed rows scrolls the rows one at a time.
    if (selecting) {
        const double local = y - originY();
        const double bottom = viewport()->height() * m_twipsPerPixel;
        double fixedHeight = 0;
        for (int r = 0; r < fixedRows(); ++r)
            fixedHeight += rowHeight(r);
        // The grid scrolls one row per move event, so holding the mouse still stops scrolling;
        // scrolling up stops at the first scrolled row.
        if (local >= bottom)
            setTopRow(topRow() + 1);
        else if (local < fixedHeight && topRow() > fixedRows())
            setTopRow(topRow() - 1);
        // The hit point is then pulled into the scrolled rows, just inside the view, so the
        // selection reaches the row at the edge rather than a fixed row or nothing.
        if (local >= bottom || local < fixedHeight)
            m_mouse = hitAtControl(x, originY() + std::clamp(local, fixedHeight, bottom - 1));
    }
    if (selecting && m_mouse.row >= 0 && m_mouse.col >= 0) {
        const int r0 = row(), c0 = col(), rs0 = rowSel(), cs0 = colSel();
        m_model.pressCell(m_mouse.row, m_mouse.col, true);
        noteSelection(r0, c0, rs0, cs0);
    }
    emit mouseMove(button, shift, x, y);
}

void FlexGrid::releaseAt(double x, double y, int button, int shift)
{
    m_mouse = hitAtControl(x, y);
    // click follows mouseUp only for a press this control saw, and the flag is cleared before any
    // handler runs.
    const bool wasPressed = m_pressed;
    m_pressed = false;
    emit mouseUp(button, shift, x, y);
    if (wasPressed)
        emit click();
}

void FlexGrid::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    // Positions are mapped from the viewport into the control and converted to twips, the
    // coordinates that the mouse signals and hit tests use.
    const QPointF p = viewport()->mapTo(this, event->position().toPoint());
    pressAt(p.x() * m_twipsPerPixel, p.y() * m_twipsPerPixel, PictureBox::windowsButton(event->button()),
            PictureBox::windowsShift(event->modifiers()));
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p = viewport()->mapTo(this, event->position().toPoint());
    int buttons = 0;
    // All held buttons are merged into one code, since several can be down during a move.
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        if (event->buttons() & b)
            buttons |= PictureBox::windowsButton(b);
    }
    dragTo(p.x() * m_twipsPerPixel, p.y() * m_twipsPerPixel, buttons, PictureBox::windowsShift(event->modifiers()));
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF p = viewport()->mapTo(this, event->position().toPoint());
    releaseAt(p.x() * m_twipsPerPixel, p.y() * m_twipsPerPixel, PictureBox::windowsButton(event->button()),
              PictureBox::windowsShift(event->modifiers()));
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // dblClick is raised first, then the second press runs as an ordinary one, with its own
    // mouseDown and selection change.
    emit dblClick();
    mousePressEvent(event);
}

void FlexGrid::ensureVisible(int row, int col)
{
    const double viewH = viewport()->height() * m_twipsPerPixel;
    const double viewW = viewport()->width() * m_twipsPerPixel;
    bool moved = false;
    if (row >= fixedRows()) {
        // Scrolling up jumps straight to the row. Scrolling down moves one row at a time until the
        // row's bottom fits in the view or the row becomes the top row. Fixed rows and columns
        // never scroll.
        if (row < m_model.topRow())
            moved |= m_model.setTopRow(row);
        while (m_model.topRow() < row && m_model.rowPos(row) + m_model.rowHeight(row) > viewH)
            moved |= m_model.setTopRow(m_model.topRow() + 1);
    }
    if (col >= fixedCols()) {
        if (col < m_model.leftCol())
            moved |= m_model.setLeftCol(col);
        while (m_model.leftCol() < col && m_model.colPos(col) + m_model.colWidth(col) > viewW)
            moved |= m_model.setLeftCol(m_model.leftCol() + 1);
    }
    // Only a real move updates the bars and emits scroll; the repaint comes from the caller's
    // noteSelection.
    if (moved) {
        updateScrollBars();
        emit scroll();
    }
}

void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    int r = row();
    int c = col();
    switch (event->key()) {
    case Qt::Key_Up:
        --r;
        break;
    case Qt::Key_Down:
        ++r;
        break;
    case Qt::Key_Left:
        --c;
        break;
    case Qt::Key_Right:
        ++c;
        break;
    case Qt::Key_PageUp:
        // A page is as many rows as the view holds at the current row's height, at least one: a
        // 300-pixel view of 4500 twips over 285-twip rows moves 15 rows.
        r -= std::max(1, int(viewport()->height() * m_twipsPerPixel / std::max(1.0, rowHeight(r))));
        break;
    case Qt::Key_PageDown:
        r += std::max(1, int(viewport()->height() * m_twipsPerPixel / std::max(1.0, rowHeight(r))));
        break;
    // Home and End move only within the current row.
    case Qt::Key_Home:
        c = fixedCols();
        break;
    case Qt::Key_End:
        c = cols() - 1;
        break;
    // Other keys go to the scroll area unchanged.
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // With no scrolled rows or columns there is no cell to move to, and the clamps below would get
    // an empty range.
    if (rows() <= fixedRows() || cols() <= fixedCols())
        return;
    // The move stays inside the scrolled cells, so pressing past an edge stays on that edge.
    r = std::clamp(r, fixedRows(), rows() - 1);
    c = std::clamp(c, fixedCols(), cols() - 1);
    const int r0 = row(), c0 = col(), rs0 = rowSel(), cs0 = colSel();
    m_model.setRow(r);
    m_model.setCol(c);
    ensureVisible(r, c);
    noteSelection(r0, c0, rs0, cs0);
}

} // namespace zv
