/*
 * Keeps the grid's content and geometry in plain vectors: column widths, row heights and column
 * alignments, plus cells stored [row][col], where the lengths of the width and height vectors are
 * cols() and rows(). Every resize or change of the fixed parts ends in clampCurrent, which keeps
 * the current cell, the selection corner and the scroll position inside the new size. Cell
 * formatting setters go through forTargets, which writes either the current cell or the whole
 * selection rectangle, depending on FillStyle. Geometry lays the fixed parts first and the
 * scrollable parts from LeftCol and TopRow on. pressCell turns a press into a selection and
 * remembers whether it chose a whole row or a whole column, so that later extending presses grow
 * only in that direction.
 */
#include "platform/grid/gridmodel.h"

#include <algorithm>

namespace zv {

namespace {

// Out-of-range reads return a reference to this shared, never-written default cell, so cell()
// needs no allocation or null check.
const GridCell& emptyCell()
{
    static const GridCell cell;
    return cell;
}

} // namespace

GridModel::GridModel()
{
    setCols(2);
    setRows(2);
}

void GridModel::setRows(int rows)
{
    rows = std::max(0, rows);
    // New rows get -1 (the default height) and as many empty cells as there are columns now.
    m_rowHeights.resize(size_t(rows), -1.0);
    m_cells.resize(size_t(rows), std::vector<GridCell>(size_t(cols())));
    m_fixedRows = std::min(m_fixedRows, rows);
    clampCurrent();
}

void GridModel::setCols(int cols)
{
    cols = std::max(0, cols);
    m_colWidths.resize(size_t(cols), -1.0);
    m_colAlign.resize(size_t(cols), GridAlign::General);
    for (auto& r : m_cells)
        r.resize(size_t(cols));
    m_fixedCols = std::min(m_fixedCols, cols);
    clampCurrent();
}

void GridModel::setFixedRows(int n)
{
    m_fixedRows = std::clamp(n, 0, rows());
    clampCurrent();
}

void GridModel::setFixedCols(int n)
{
    m_fixedCols = std::clamp(n, 0, cols());
    clampCurrent();
}

void GridModel::clampCurrent()
{
    // std::clamp needs lo <= hi. With zero rows (hi = -1) or with every row fixed (TopRow range
    // fixedRows..rows-1 is empty), this lambda returns lo instead. For example, rows 1 and
    // fixedRows 1 give TopRow 1.
    auto clampTo = [](int v, int lo, int hi) { return hi < lo ? lo : std::clamp(v, lo, hi); };
    m_row = clampTo(m_row, 0, rows() - 1);
    m_col = clampTo(m_col, 0, cols() - 1);
    m_rowSel = clampTo(m_rowSel, 0, rows() - 1);
    m_colSel = clampTo(m_colSel, 0, cols() - 1);
    m_topRow = clampTo(m_topRow, m_fixedRows, rows() - 1);
    m_leftCol = clampTo(m_leftCol, m_fixedCols, cols() - 1);
}

double GridModel::colWidth(int col) const
{
    if (col < 0 || col >= cols())
        return 0;
    const double w = m_colWidths[size_t(col)];
    // A stored -1 means the default width of 960 twips.
    return w < 0 ? kDefaultColWidth : w;
}

void GridModel::setColWidth(int col, double twips)
{
    if (col >= 0 && col < cols())
        m_colWidths[size_t(col)] = twips < 0 ? -1.0 : twips;
}

double GridModel::rowHeight(int row) const
{
    if (row < 0 || row >= rows())
        return 0;
    const double h = m_rowHeights[size_t(row)];
    // RowHeightMin also raises rows set explicitly. A row set to 100 with a minimum of 200 reads
    // as 200.
    return std::max(h < 0 ? m_defaultRowHeight : h, m_rowHeightMin);
}

void GridModel::setRowHeight(int row, double twips)
{
    if (row >= 0 && row < rows())
        m_rowHeights[size_t(row)] = twips < 0 ? -1.0 : twips;
}

GridAlign GridModel::colAlignment(int col) const
{
    return col >= 0 && col < cols() ? m_colAlign[size_t(col)] : GridAlign::General;
}

void GridModel::setColAlignment(int col, GridAlign align)
{
    if (col >= 0 && col < cols())
        m_colAlign[size_t(col)] = align;
}

const GridCell& GridModel::cell(int row, int col) const
{
    if (row < 0 || row >= rows() || col < 0 || col >= cols())
        return emptyCell();
    return m_cells[size_t(row)][size_t(col)];
}

GridCell* GridModel::cellForWrite(int row, int col)
{
    if (row < 0 || row >= rows() || col < 0 || col >= cols())
        return nullptr;
    return &m_cells[size_t(row)][size_t(col)];
}

void GridModel::setTextMatrix(int row, int col, const QString& text)
{
    if (GridCell* c = cellForWrite(row, col))
        c->text = text;
}

GridAlign GridModel::cellAlignmentAt(int row, int col) const
{
    const GridCell& c = cell(row, col);
    // A cell's own alignment overrides its column's alignment. Out-of-range cells have none set,
    // so they fall back to General.
    return c.alignment ? *c.alignment : colAlignment(col);
}

void GridModel::clear()
{
    // Only cell contents are reset. Widths, heights, column alignments and the selection stay as
    // they are.
    for (auto& r : m_cells)
        std::fill(r.begin(), r.end(), GridCell());
}

void GridModel::setRow(int row)
{
    // max(0, ...) keeps the clamp range valid when there are no rows. RowSel follows, which
    // collapses the selection vertically.
    m_row = std::clamp(row, 0, std::max(0, rows() - 1));
    m_rowSel = m_row;
}

void GridModel::setCol(int col)
{
    m_col = std::clamp(col, 0, std::max(0, cols() - 1));
    m_colSel = m_col;
}

void GridModel::setRowSel(int row)
{
    m_rowSel = std::clamp(row, 0, std::max(0, rows() - 1));
}

void GridModel::setColSel(int col)
{
    m_colSel = std::clamp(col, 0, std::max(0, cols() - 1));
}

bool GridModel::isSelected(int row, int col) const
{
    // The selection is the inclusive rectangle between the current cell and the far corner, in
    // either order.
    return row >= std::min(m_row, m_rowSel) && row <= std::max(m_row, m_rowSel) && col >= std::min(m_col, m_colSel) &&
           col <= std::max(m_col, m_colSel);
}

template <typename F> void GridModel::forTargets(F apply)
{
    // Single writes only the current cell, even when the selection is larger.
    if (m_fillStyle == FillStyle::Single) {
        if (GridCell* c = cellForWrite(m_row, m_col))
            apply(*c);
        return;
    }
    for (int r = std::min(m_row, m_rowSel); r <= std::max(m_row, m_rowSel); ++r) {
        for (int c = std::min(m_col, m_colSel); c <= std::max(m_col, m_colSel); ++c) {
            // cellForWrite skips positions that fall outside the grid.
            if (GridCell* cell = cellForWrite(r, c))
                apply(*cell);
        }
    }
}

void GridModel::setText(const QString& text)
{
    forTargets([&](GridCell& c) { c.text = text; });
}

void GridModel::setCellAlignment(GridAlign align)
{
    forTargets([&](GridCell& c) { c.alignment = align; });
}

void GridModel::setCellPicture(const QImage& picture)
{
    forTargets([&](GridCell& c) { c.picture = picture; });
}

void GridModel::setCellPictureAlignment(GridAlign align)
{
    forTargets([&](GridCell& c) { c.pictureAlignment = align; });
}

void GridModel::setCellBackColor(int32_t colour)
{
    forTargets([&](GridCell& c) { c.backColor = colour; });
}

void GridModel::setCellForeColor(int32_t colour)
{
    forTargets([&](GridCell& c) { c.foreColor = colour; });
}

void GridModel::setCellFontBold(bool bold)
{
    forTargets([&](GridCell& c) { c.bold = bold; });
}

bool GridModel::setTopRow(int row)
{
    const int before = m_topRow;
    // With no scrollable rows, TopRow sits at fixedRows, one past the last row. The returned flag
    // lets the caller react only when the position actually moved.
    m_topRow = rows() > m_fixedRows ? std::clamp(row, m_fixedRows, rows() - 1) : m_fixedRows;
    return before != m_topRow;
}

bool GridModel::setLeftCol(int col)
{
    const int before = m_leftCol;
    m_leftCol = cols() > m_fixedCols ? std::clamp(col, m_fixedCols, cols() - 1) : m_fixedCols;
    return before != m_leftCol;
}

int GridModel::maxTopRow(double viewHeight) const
{
    double fixed = 0;
    for (int r = 0; r < m_fixedRows; ++r)
        fixed += rowHeight(r);
    const double room = viewHeight - fixed;
    // This walks back from the last row, adding rows while they still fit in the room below the
    // fixed rows. Example: 10 rows of 240 twips, 1 fixed row and a view of 1000 twips give room
    // 760. Rows 9, 8 and 7 fit (720 twips), so the result is 7.
    int top = rows();
    double used = 0;
    while (top - 1 >= m_fixedRows && used + rowHeight(top - 1) <= room) {
        used += rowHeight(top - 1);
        --top;
    }
    // If not even the last row fits, that row still becomes the largest TopRow.
    if (top == rows())
        top = rows() - 1;
    return std::max(m_fixedRows, top);
}

int GridModel::maxLeftCol(double viewWidth) const
{
    double fixed = 0;
    for (int c = 0; c < m_fixedCols; ++c)
        fixed += colWidth(c);
    const double room = viewWidth - fixed;
    int left = cols();
    double used = 0;
    // This is the same backward walk as maxTopRow, done over column widths.
    while (left - 1 >= m_fixedCols && used + colWidth(left - 1) <= room) {
        used += colWidth(left - 1);
        --left;
    }
    if (left == cols())
        left = cols() - 1;
    return std::max(m_fixedCols, left);
}

double GridModel::colPos(int col) const
{
    double x = 0;
    // Fixed columns always sit at their unscrolled places, counted from 0.
    if (col < m_fixedCols) {
        for (int c = 0; c < col; ++c)
            x += colWidth(c);
        return x;
    }
    for (int c = 0; c < m_fixedCols; ++c)
        x += colWidth(c);
    for (int c = m_leftCol; c < col; ++c)
        x += colWidth(c);
    // A column left of LeftCol gets a position before the end of the fixed area. Example: fixed
    // width 960, LeftCol 3 and col 1 give x = 960 - w1 - w2.
    for (int c = col; c < m_leftCol; ++c)
        x -= colWidth(c);
    return x;
}

double GridModel::rowPos(int row) const
{
    double y = 0;
    if (row < m_fixedRows) {
        for (int r = 0; r < row; ++r)
            y += rowHeight(r);
        return y;
    }
    for (int r = 0; r < m_fixedRows; ++r)
        y += rowHeight(r);
    for (int r = m_topRow; r < row; ++r)
        y += rowHeight(r);
    for (int r = row; r < m_topRow; ++r)
        y -= rowHeight(r);
    return y;
}

double GridModel::totalWidth() const
{
    // This is measured at the current scroll position, so the total shrinks as LeftCol grows.
    return cols() == 0 ? 0 : colPos(cols() - 1) + colWidth(cols() - 1);
}

double GridModel::totalHeight() const
{
    return rows() == 0 ? 0 : rowPos(rows() - 1) + rowHeight(rows() - 1);
}

GridHit GridModel::hitTest(double x, double y) const
{
    GridHit hit;
    if (x >= 0) {
        for (int c = 0; c < cols(); ++c) {
            // Columns scrolled off to the left would overlap the fixed columns' positions, so they
            // are skipped. A negative x leaves col at -1.
            if (c >= m_fixedCols && c < m_leftCol)
                continue;
            const double left = colPos(c);
            if (x >= left && x < left + colWidth(c)) {
                hit.col = c;
                break;
            }
        }
    }
    if (y >= 0) {
        for (int r = 0; r < rows(); ++r) {
            if (r >= m_fixedRows && r < m_topRow)
                continue;
            const double top = rowPos(r);
            if (y >= top && y < top + rowHeight(r)) {
                hit.row = r;
                break;
            }
        }
    }
    return hit;
}

void GridModel::pressCell(int row, int col, bool extend)
{
    // An out-of-range press changes nothing, including the whole-row and whole-column flags.
    if (row < 0 || col < 0 || row >= rows() || col >= cols())
        return;
    const bool fixedRow = row < m_fixedRows;
    const bool fixedCol = col < m_fixedCols;
    if (extend) {
        // After a press on a fixed column, extending changes only RowSel, so whole rows stay
        // selected. max() keeps a drag into the fixed rows from selecting them.
        if (m_pressWholeRow) {
            m_rowSel = std::max(row, m_fixedRows);
        } else if (m_pressWholeCol) {
            m_colSel = std::max(col, m_fixedCols);
        } else {
            m_rowSel = std::max(row, m_fixedRows);
            m_colSel = std::max(col, m_fixedCols);
        }
        return;
    }
    // The flags are recorded even when nothing is selectable, so a later extend still follows this
    // press's kind.
    m_pressWholeRow = fixedCol && !fixedRow;
    m_pressWholeCol = fixedRow && !fixedCol;
    if (rows() <= m_fixedRows || cols() <= m_fixedCols)
        return; // nothing selectable
    if (fixedRow && fixedCol) {
        // A press on the fixed corner selects every scrollable cell.
        m_row = m_fixedRows;
        m_col = m_fixedCols;
        m_rowSel = rows() - 1;
        m_colSel = cols() - 1;
    } else if (fixedCol) {
        // A press on a fixed column selects that row across every scrollable column. A press on a
        // fixed row does the same for a column down.
        m_row = m_rowSel = row;
        m_col = m_fixedCols;
        m_colSel = cols() - 1;
    } else if (fixedRow) {
        m_col = m_colSel = col;
        m_row = m_fixedRows;
        m_rowSel = rows() - 1;
    } else {
        m_row = m_rowSel = row;
        m_col = m_colSel = col;
    }
}

} // namespace zv
