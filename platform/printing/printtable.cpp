/*
 * Holds a grid of cells with per-column widths and lays it out into per-page lists of PrintText
 * and PrintLine operations. setSize must come first, because every setter ignores a row or column
 * outside the grid. layout makes two passes. The first measures each row, picks its page and
 * places the wrapped text lines. The second runs only when border bits are set and draws the
 * edges, using each page's first and last rows as gathered in the first pass.
 */
#include "platform/printing/printtable.h"

#include "platform/picturebox/textlines.h"
#include "platform/text/linebreaking.h"

#include <algorithm>

namespace zv {

PrintTable::PrintTable(const PrintFont& font, int32_t colour) : m_font(font), m_colour(colour) {}

void PrintTable::setSize(int cols, int rows)
{
    // Negative sizes count as zero. Existing rows are widened first and then rows are added or
    // dropped, so every row ends with exactly cols cells. New columns start 1440 twips wide, and
    // new cells take the table's font and colour.
    cols = std::max(0, cols);
    rows = std::max(0, rows);
    m_widths.resize(size_t(cols), 1440.0);
    TableCell blank;
    blank.font = m_font;
    blank.colour = m_colour;
    for (auto& r : m_cells)
        r.resize(size_t(cols), blank);
    m_cells.resize(size_t(rows), std::vector<TableCell>(size_t(cols), blank));
}

void PrintTable::setColWidth(int col, double twips)
{
    // Out-of-range columns are ignored, and a negative width becomes 0.
    if (col >= 1 && col <= cols())
        m_widths[size_t(col - 1)] = std::max(0.0, twips);
}

double PrintTable::colWidth(int col) const
{
    return col >= 1 && col <= cols() ? m_widths[size_t(col - 1)] : 0.0;
}

TableCell* PrintTable::cellForWrite(int row, int col)
{
    if (row < 1 || row > rows() || col < 1 || col > cols())
        return nullptr;
    return &m_cells[size_t(row - 1)][size_t(col - 1)];
}

const TableCell* PrintTable::cell(int row, int col) const
{
    // Reuses the bounds check of cellForWrite, which only returns a pointer and changes nothing;
    // the result is null outside the grid.
    return const_cast<PrintTable*>(this)->cellForWrite(row, col);
}

void PrintTable::setText(int row, int col, const QString& text, const PrintFont& font, int32_t colour)
{
    if (TableCell* c = cellForWrite(row, col)) {
        c->text = text;
        c->font = font;
        c->colour = colour;
    }
}

void PrintTable::setSpan(int row, int col, int span)
{
    // The span stays within the row: at column 3 of 5 it is at most 3, and it is never below 1.
    // Cells it covers keep their contents, but layout steps over them.
    if (TableCell* c = cellForWrite(row, col))
        c->span = std::clamp(span, 1, cols() - col + 1);
}

void PrintTable::setAlign(int row, int col, TableAlign align)
{
    if (TableCell* c = cellForWrite(row, col))
        c->align = align;
}

void PrintTable::setBold(int row, int col, bool bold)
{
    if (TableCell* c = cellForWrite(row, col))
        c->bold = bold;
}

PrintFont PrintTable::effectiveFont(const TableCell& cell) const
{
    // A bold set on the cell wins over the font's; when it is unset, the font given with the text
    // decides.
    PrintFont f = cell.font;
    if (cell.bold)
        f.bold = *cell.bold;
    return f;
}

QStringList PrintTable::wrapText(const QString& text, const PrintFont& font, double width)
{
    QStringList out;
    const TextMeasure measure = [&](const QString& t) { return font.textWidth(t); };
    for (const QString& paragraph : splitTextLines(text)) {
        // An empty paragraph still yields an empty line, so blank lines take height.
        if (paragraph.isEmpty()) {
            out << QString();
            continue;
        }
        // A blank where a line was broken is dropped; a line that fits stays as written.
        const std::vector<QString> lines = BreakIntoLines(paragraph, width, measure);
        for (const QString& line : lines)
            out << (lines.size() == 1 ? line : line.trimmed());
    }
    return out;
}

double PrintTable::spanWidth(int row, int col) const
{
    const TableCell* c = cell(row, col);
    double w = 0;
    // Sums the widths of the columns the cell spans, stopping at the last column. Without a cell
    // it counts one column.
    for (int k = col; k < col + (c ? c->span : 1) && k <= cols(); ++k)
        w += colWidth(k);
    return w;
}

double PrintTable::rowHeight(int row) const
{
    // At least one line of the table's font, so a row of empty cells still has height.
    double h = m_font.lineHeight();
    for (int col = 1; col <= cols();) {
        const TableCell& c = *cell(row, col);
        const PrintFont f = effectiveFont(c);
        const QStringList lines = wrapText(c.text, f, spanWidth(row, col) - 2 * kPadX);
        // Each cell counts at least one line of its own font. For example, three lines of 180
        // twips give 540, and the padding makes the row 600. Stepping by span visits only the
        // cells that start a span.
        h = std::max(h, std::max<qsizetype>(1, lines.size()) * f.lineHeight());
        col += c.span;
    }
    return h + 2 * kPadY;
}

PrintTable::Layout PrintTable::layout(const Placement& place) const
{
    Layout out;
    out.pages.emplace_back();
    out.rowPage.assign(size_t(rows()), 0);
    double y = place.top;
    double pageStart = place.top;
    int page = 0;
    // Border edges need to know each page's first and last row.
    std::vector<std::pair<int, int>> pageRows; // first, last (1-based)
    // Indexed by 1-based row, hence the spare slot 0.
    std::vector<double> rowTops(size_t(rows()) + 1, 0.0);
    std::vector<double> rowHeights(size_t(rows()) + 1, 0.0);

    for (int row = 1; row <= rows(); ++row) {
        const double h = rowHeight(row);
        // A row that would cross pageBottom starts a new page at pageTop, unless it is already
        // first on its page. A row taller than the page therefore stays and runs past the bottom
        // instead of opening empty pages without end.
        if (y + h > place.pageBottom && y > pageStart) {
            out.pages.emplace_back();
            ++page;
            y = place.pageTop;
            pageStart = y;
        }
        // A page's entry is made by its first row; later rows only move its last.
        if (int(pageRows.size()) <= page)
            pageRows.emplace_back(row, row);
        pageRows[size_t(page)].second = row;
        out.rowPage[size_t(row - 1)] = page;
        rowTops[size_t(row)] = y;
        rowHeights[size_t(row)] = h;

        double x = place.left;
        for (int col = 1; col <= cols();) {
            const TableCell& c = *cell(row, col);
            const double w = spanWidth(row, col);
            const PrintFont f = effectiveFont(c);
            const QStringList lines = wrapText(c.text, f, w - 2 * kPadX);
            const double lh = f.lineHeight();
            const double block = lines.size() * lh;
            const int a = int(c.align);
            // For example, CentreMiddle (7) gives vertical 1 and horizontal 2, and RightBottom (5)
            // gives 2 and 1.
            const int vertical = a % 3;   // 0 top, 1 middle, 2 bottom
            const int horizontal = a / 3; // 0 left, 1 right, 2 centre
            double ty = y + kPadY;
            // Middle centres the block in the whole row height, padding included; bottom leaves
            // kPadY under it.
            if (vertical == 1)
                ty = y + (h - block) / 2;
            else if (vertical == 2)
                ty = y + h - kPadY - block;
            for (const QString& line : lines) {
                // An empty line adds no operation but still moves down one line height.
                if (!line.isEmpty()) {
                    const double lw = f.textWidth(line);
                    double tx = x + kPadX;
                    if (horizontal == 1)
                        tx = x + w - kPadX - lw;
                    else if (horizontal == 2)
                        tx = x + (w - lw) / 2;
                    out.pages[size_t(page)].push_back(PrintText{QPointF(tx, ty), line, f, c.colour});
                }
                ty += lh;
            }
            x += w;
            col += c.span;
        }
        y += h;
    }
    out.bottom = y;

    // Borders are appended after all texts, so on each page they draw over them.
    if (m_border != 0) {
        for (int row = 1; row <= rows(); ++row) {
            const int p = out.rowPage[size_t(row - 1)];
            const bool firstOnPage = pageRows[size_t(p)].first == row;
            const bool lastOnPage = pageRows[size_t(p)].second == row;
            const double top = rowTops[size_t(row)];
            const double bottom = top + rowHeights[size_t(row)];
            auto& ops = out.pages[size_t(p)];
            double x = place.left;
            for (int col = 1; col <= cols();) {
                const TableCell& c = *cell(row, col);
                const double w = spanWidth(row, col);
                const bool firstCol = col == 1;
                const bool lastCol = col + c.span > cols();
                // Left and top edges come only from the outline bit. A right edge uses the outline
                // at the last column and the columns bit elsewhere; a bottom edge uses the outline
                // on a page's last row and the rows bit elsewhere. With the outline set, the table
                // is therefore closed on every page it spans.
                auto edge = [&](bool outer) { return (m_border & (outer ? BorderOutline : 0)) != 0; };
                if (firstCol ? edge(true) : false)
                    ops.push_back(PrintLine{QPointF(x, top), QPointF(x, bottom)});
                if (lastCol ? edge(true) : (m_border & BorderColumns) != 0)
                    ops.push_back(PrintLine{QPointF(x + w, top), QPointF(x + w, bottom)});
                if (firstOnPage ? edge(true) : false)
                    ops.push_back(PrintLine{QPointF(x, top), QPointF(x + w, top)});
                if (lastOnPage ? edge(true) : (m_border & BorderRows) != 0)
                    ops.push_back(PrintLine{QPointF(x, bottom), QPointF(x + w, bottom)});
                x += w;
                col += c.span;
            }
        }
    }
    return out;
}

} // namespace zv
