#pragma once
// The content, sizes, selection and geometry of the grid control, without a window:
// rows and columns with fixed rows at the top and fixed columns at the left, sizes in
// twips, cell texts, pictures, alignment, colours and bold, the current cell (Row, Col)
// and the selection's far corner (RowSel, ColSel), and the scroll position (TopRow,
// LeftCol). Positions are twips from the top-left corner of the cell area, as shown at
// the current scroll position; rows above TopRow and columns left of LeftCol lie before
// the fixed ones. Cell formatting (CellAlignment ... CellFontBold) applies to the
// current cell, or to the whole selection when FillStyle is Repeat.
// Value type, UI thread.

#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace zv {

// The grid's alignment numbers: horizontal part left, centre, right; vertical top, centre,
// bottom. General shows texts left and centred vertically.
enum class GridAlign {
    LeftTop = 0,
    LeftCenter = 1,
    LeftBottom = 2,
    CenterTop = 3,
    CenterCenter = 4,
    CenterBottom = 5,
    RightTop = 6,
    RightCenter = 7,
    RightBottom = 8,
    General = 9
};

struct GridCell
{
    QString text;
    QImage picture;
    GridAlign pictureAlignment = GridAlign::LeftTop;
    std::optional<GridAlign> alignment; // the column's alignment when not set
    std::optional<int32_t> backColor;   // &HBBGGRR, system colours included
    std::optional<int32_t> foreColor;
    bool bold = false;
};

struct GridHit
{
    int row = -1;
    int col = -1;
};

class GridModel
{
public:
    static constexpr double kDefaultColWidth = 960;
    enum class FillStyle { Single = 0, Repeat = 1 };

    GridModel();

    int rows() const { return int(m_rowHeights.size()); }
    int cols() const { return int(m_colWidths.size()); }
    // Growing adds empty rows or columns; shrinking drops them. The current cell and the
    // fixed parts are kept inside the new size.
    void setRows(int rows);
    void setCols(int cols);
    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }
    void setFixedRows(int n);
    void setFixedCols(int n);

    // Widths and heights in twips; -1 gives the default (a row: the default row height,
    // at least RowHeightMin).
    double colWidth(int col) const;
    void setColWidth(int col, double twips);
    double rowHeight(int row) const;
    void setRowHeight(int row, double twips);
    double rowHeightMin() const { return m_rowHeightMin; }
    void setRowHeightMin(double twips) { m_rowHeightMin = std::max(0.0, twips); }
    // The height of a row left at its default (set by the window from its font).
    void setDefaultRowHeight(double twips) { m_defaultRowHeight = twips; }
    GridAlign colAlignment(int col) const;
    void setColAlignment(int col, GridAlign align);
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on) { m_wordWrap = on; }
    FillStyle fillStyle() const { return m_fillStyle; }
    void setFillStyle(FillStyle style) { m_fillStyle = style; }

    // Cell access by position; positions outside the grid read an empty cell and are not written.
    const GridCell& cell(int row, int col) const;
    QString textMatrix(int row, int col) const { return cell(row, col).text; }
    void setTextMatrix(int row, int col, const QString& text);
    GridAlign cellAlignmentAt(int row, int col) const;
    // Empties every cell's text, picture and formatting; sizes and selection stay.
    void clear();

    // The current cell. Setting Row or Col collapses the selection to the current cell in
    // that direction, as the Windows control does.
    int row() const { return m_row; }
    int col() const { return m_col; }
    int rowSel() const { return m_rowSel; }
    int colSel() const { return m_colSel; }
    void setRow(int row);
    void setCol(int col);
    void setRowSel(int row);
    void setColSel(int col);
    bool isSelected(int row, int col) const;

    // The current cell's properties (Text, CellAlignment, CellPicture ...).
    QString text() const { return textMatrix(m_row, m_col); }
    void setText(const QString& text);
    void setCellAlignment(GridAlign align);
    void setCellPicture(const QImage& picture);
    void setCellPictureAlignment(GridAlign align);
    void setCellBackColor(int32_t colour);
    void setCellForeColor(int32_t colour);
    void setCellFontBold(bool bold);
    GridCell currentCell() const { return cell(m_row, m_col); }

    // Scrolling: the first scrollable row and column shown.
    int topRow() const { return m_topRow; }
    int leftCol() const { return m_leftCol; }
    // Clamped to the scrollable rows; true when the position changed.
    bool setTopRow(int row);
    bool setLeftCol(int col);
    // The largest TopRow and LeftCol that still fill a view of the given size.
    int maxTopRow(double viewHeight) const;
    int maxLeftCol(double viewWidth) const;

    // Geometry at the current scroll position.
    double colPos(int col) const;
    double rowPos(int row) const;
    double totalWidth() const;  // right edge of the last column as shown
    double totalHeight() const; // bottom edge of the last row as shown
    double cellLeft() const { return colPos(m_col); }
    double cellTop() const { return rowPos(m_row); }
    double cellWidth() const { return colWidth(m_col); }
    double cellHeight() const { return rowHeight(m_row); }
    // The cell under a point of the cell area; -1 parts outside the cells.
    GridHit hitTest(double x, double y) const;

    // A mouse press on a cell: a fixed column selects the row across, a fixed row the column
    // down, the fixed corner everything; a plain cell becomes the current cell. With extend,
    // the selection grows to the cell instead (a drag or a Shift click).
    void pressCell(int row, int col, bool extend);

private:
    GridCell* cellForWrite(int row, int col);
    template <typename F> void forTargets(F apply);
    void clampCurrent();

    int m_fixedRows = 1;
    int m_fixedCols = 1;
    std::vector<double> m_colWidths;
    std::vector<double> m_rowHeights;
    std::vector<GridAlign> m_colAlign;
    std::vector<std::vector<GridCell>> m_cells; // [row][col]
    double m_rowHeightMin = 0;
    double m_defaultRowHeight = 240;
    bool m_wordWrap = false;
    FillStyle m_fillStyle = FillStyle::Single;
    int m_row = 1;
    int m_col = 1;
    int m_rowSel = 1;
    int m_colSel = 1;
    int m_topRow = 1;
    int m_leftCol = 1;
    bool m_pressWholeRow = false;
    bool m_pressWholeCol = false;
};

} // namespace zv
