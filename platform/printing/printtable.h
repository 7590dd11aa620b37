#pragma once
// A printed table: column widths in twips, cells with text (several lines at CR LF, and
// wrapped to the column), spans across columns, alignment and bold, and borders; laid
// out from a starting height down the page and broken over pages between rows, so no
// row is lost or split. Rows and columns count from 1, as the printed tables are
// described. Each cell keeps the font and colour that were current when its text was
// set. Widget-free value type.

#include "platform/printing/printpage.h"

#include <vector>

namespace zv {

// Cell alignment settings: horizontal in groups of three (left, right, centre), vertical
// within each group (top, middle, bottom). 7 centres both ways; 0 is the default.
enum class TableAlign {
    LeftTop = 0,
    LeftMiddle = 1,
    LeftBottom = 2,
    RightTop = 3,
    RightMiddle = 4,
    RightBottom = 5,
    CentreTop = 6,
    CentreMiddle = 7,
    CentreBottom = 8
};

// Border settings are bits: 1 the outline, 2 lines between rows, 4 lines between columns;
// 7 draws every line around and between the cells.
enum TableBorderBits { BorderOutline = 1, BorderRows = 2, BorderColumns = 4 };

struct TableCell
{
    QString text;
    PrintFont font;
    int32_t colour = 0;
    int span = 1;
    TableAlign align = TableAlign::LeftTop;
    std::optional<bool> bold; // set on the cell itself, over the font's
};

class PrintTable
{
public:
    static constexpr double kPadX = 60; // twips between a cell's edge and its text
    static constexpr double kPadY = 30;

    explicit PrintTable(const PrintFont& font = {}, int32_t colour = 0);

    void setSize(int cols, int rows);
    int cols() const { return int(m_widths.size()); }
    int rows() const { return int(m_cells.size()); }
    void setColWidth(int col, double twips);
    double colWidth(int col) const;
    // The text in the given font and colour (the current ones of the printing control).
    void setText(int row, int col, const QString& text, const PrintFont& font, int32_t colour);
    void setSpan(int row, int col, int cols);
    void setAlign(int row, int col, TableAlign align);
    void setBold(int row, int col, bool bold);
    void setBorder(int bits) { m_border = bits; }
    int border() const { return m_border; }
    const TableCell* cell(int row, int col) const;

    // The lines of a cell's text as printed in a column of the given width.
    static QStringList wrapText(const QString& text, const PrintFont& font, double width);

    struct Placement
    {
        double left = 0;       // the table's left edge
        double top = 0;        // where the first row goes on the current page
        double pageTop = 0;    // where rows start on a new page
        double pageBottom = 0; // rows end above it
    };
    struct Layout
    {
        std::vector<std::vector<PrintOp>> pages; // the first goes on the current page
        double bottom = 0;                       // below the last row, on the last page
        std::vector<int> rowPage;                // per row (0-based): the page it is on
    };
    Layout layout(const Placement& place) const;

private:
    TableCell* cellForWrite(int row, int col);
    PrintFont effectiveFont(const TableCell& cell) const;
    double rowHeight(int row) const;
    double spanWidth(int row, int col) const;

    PrintFont m_font;
    int32_t m_colour;
    std::vector<double> m_widths;
    std::vector<std::vector<TableCell>> m_cells; // [row][col], 0-based inside
    int m_border = 0;
};

} // namespace zv
