#pragma once
// The grid control of the tables: a scrolled grid of cells with fixed rows and columns,
// sizes in twips, texts (wrapped when WordWrap is on), centred or aligned cell pictures,
// per-cell alignment, colours and bold, and the Windows grid's selection rules (a press
// on a fixed column selects the row across, on a fixed row the column down; a drag grows
// the selection). Content, sizes, selection and geometry live in GridModel; the widget
// draws it and turns the mouse and keyboard into the model's selection and the events
// below. Cell geometry (CellLeft ...) and mouse positions are twips from the control's
// top-left corner, so an editor laid over a cell goes to the grid's place plus CellLeft.
// The selection is updated before mouseDown is sent; click follows mouseUp. Mouse
// buttons and shift states carry the Windows numbers. UI thread.

#include "platform/grid/gridmodel.h"

#include <QAbstractScrollArea>

namespace zv {

class FlexGrid : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);

    // Read access to everything; change through the methods below so the grid repaints.
    const GridModel& model() const { return m_model; }

    int rows() const { return m_model.rows(); }
    void setRows(int n)
    {
        m_model.setRows(n);
        changed();
    }
    int cols() const { return m_model.cols(); }
    void setCols(int n)
    {
        m_model.setCols(n);
        changed();
    }
    int fixedRows() const { return m_model.fixedRows(); }
    void setFixedRows(int n)
    {
        m_model.setFixedRows(n);
        changed();
    }
    int fixedCols() const { return m_model.fixedCols(); }
    void setFixedCols(int n)
    {
        m_model.setFixedCols(n);
        changed();
    }
    double colWidth(int col) const { return m_model.colWidth(col); }
    void setColWidth(int col, double twips)
    {
        m_model.setColWidth(col, twips);
        changed();
    }
    double rowHeight(int row) const { return m_model.rowHeight(row); }
    void setRowHeight(int row, double twips)
    {
        m_model.setRowHeight(row, twips);
        changed();
    }
    // Makes a row at least as high as the tallest text of its cells, laid out at the
    // columns' widths (a header whose texts the fixed height would cut); onlyCol >= 0
    // looks at that cell alone.
    void fitRowToText(int row, int onlyCol = -1);
    // The column width in twips in which every line of the text (lines at CR LF) stands whole,
    // in the grid's font (bold when asked): for columns whose texts a narrower width would break.
    double textColWidth(const QString& text, bool bold = false) const;
    double rowHeightMin() const { return m_model.rowHeightMin(); }
    void setRowHeightMin(double twips)
    {
        m_model.setRowHeightMin(twips);
        changed();
    }
    GridAlign colAlignment(int col) const { return m_model.colAlignment(col); }
    void setColAlignment(int col, GridAlign align)
    {
        m_model.setColAlignment(col, align);
        changed();
    }
    bool wordWrap() const { return m_model.wordWrap(); }
    void setWordWrap(bool on)
    {
        m_model.setWordWrap(on);
        changed();
    }
    void setFillStyle(GridModel::FillStyle style) { m_model.setFillStyle(style); }

    QString textMatrix(int row, int col) const { return m_model.textMatrix(row, col); }
    void setTextMatrix(int row, int col, const QString& text)
    {
        m_model.setTextMatrix(row, col, text);
        changed();
    }
    void clear()
    {
        m_model.clear();
        changed();
    }

    int row() const { return m_model.row(); }
    void setRow(int r)
    {
        m_model.setRow(r);
        changed();
    }
    int col() const { return m_model.col(); }
    void setCol(int c)
    {
        m_model.setCol(c);
        changed();
    }
    int rowSel() const { return m_model.rowSel(); }
    void setRowSel(int r)
    {
        m_model.setRowSel(r);
        changed();
    }
    int colSel() const { return m_model.colSel(); }
    void setColSel(int c)
    {
        m_model.setColSel(c);
        changed();
    }

    QString text() const { return m_model.text(); }
    void setText(const QString& text)
    {
        m_model.setText(text);
        changed();
    }
    GridAlign cellAlignment() const { return m_model.cellAlignmentAt(row(), col()); }
    void setCellAlignment(GridAlign align)
    {
        m_model.setCellAlignment(align);
        changed();
    }
    QImage cellPicture() const { return m_model.currentCell().picture; }
    void setCellPicture(const QImage& picture)
    {
        m_model.setCellPicture(picture);
        changed();
    }
    void setCellPictureAlignment(GridAlign align)
    {
        m_model.setCellPictureAlignment(align);
        changed();
    }
    int32_t cellBackColor() const;
    void setCellBackColor(int32_t colour)
    {
        m_model.setCellBackColor(colour);
        changed();
    }
    int32_t cellForeColor() const;
    void setCellForeColor(int32_t colour)
    {
        m_model.setCellForeColor(colour);
        changed();
    }
    bool cellFontBold() const { return m_model.currentCell().bold; }
    void setCellFontBold(bool bold)
    {
        m_model.setCellFontBold(bold);
        changed();
    }

    // Geometry in twips from the control's top-left corner.
    double cellLeft() const { return m_model.cellLeft() + originX(); }
    double cellTop() const { return m_model.cellTop() + originY(); }
    double cellWidth() const { return m_model.cellWidth(); }
    double cellHeight() const { return m_model.cellHeight(); }
    double colPos(int col) const { return m_model.colPos(col) + originX(); }
    double rowPos(int row) const { return m_model.rowPos(row) + originY(); }
    // Where the cell's text is drawn, pixels of the viewport as at the top-left scroll
    // position (so a caller can measure whether a text fits its cell).
    QRect cellTextRect(int row, int col) const;
    // The cell under the pointer at the last mouse event (-1 outside the cells).
    int mouseRow() const { return m_mouse.row; }
    int mouseCol() const { return m_mouse.col; }

    int topRow() const { return m_model.topRow(); }
    void setTopRow(int row);
    int leftCol() const { return m_model.leftCol(); }
    void setLeftCol(int col);

    void setToolTipText(const QString& text);
    QString toolTipText() const { return m_toolTip; }

    // Colours of the grid (&HBBGGRR or system colours).
    void setBackColor(int32_t c)
    {
        m_backColor = c;
        update();
    }
    void setBackColorFixed(int32_t c)
    {
        m_backColorFixed = c;
        update();
    }
    void setBackColorBkg(int32_t c)
    {
        m_backColorBkg = c;
        update();
    }
    void setBackColorSel(int32_t c)
    {
        m_backColorSel = c;
        update();
    }
    void setForeColor(int32_t c)
    {
        m_foreColor = c;
        update();
    }
    void setGridColor(int32_t c)
    {
        m_gridColor = c;
        update();
    }

    // Redraw off holds painting back while many cells are filled.
    void setRedraw(bool on);

    double twipsPerPixel() const { return m_twipsPerPixel; }
    // Sends the events of a press, drag or release at a point of the control in twips, as
    // the mouse does (for callers that forward clicks, and for tests).
    void pressAt(double x, double y, int button = 1, int shift = 0);
    void dragTo(double x, double y, int button = 1, int shift = 0);
    void releaseAt(double x, double y, int button = 1, int shift = 0);

signals:
    void mouseDown(int button, int shift, double x, double y);
    void mouseMove(int button, int shift, double x, double y);
    void mouseUp(int button, int shift, double x, double y);
    void click();
    void dblClick();
    void scroll();
    void rowColChange();
    void selChange();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void changed();
    void updateScrollBars();
    void ensureVisible(int row, int col);
    void noteSelection(int oldRow, int oldCol, int oldRowSel, int oldColSel);
    double originX() const;
    double originY() const;
    int px(double twips) const;
    QRect cellRect(int row, int col) const;
    void paintCell(QPainter& painter, int row, int col, const QRect& rect) const;
    GridHit hitAtControl(double x, double y) const;

    GridModel m_model;
    double m_twipsPerPixel;
    GridHit m_mouse;
    QString m_toolTip;
    bool m_syncingBars = false;
    bool m_pressed = false;
    int32_t m_backColor = int32_t(0x80000005);
    int32_t m_backColorFixed = int32_t(0x8000000F);
    int32_t m_backColorBkg = 0x808080;
    int32_t m_backColorSel = int32_t(0x8000000D);
    int32_t m_foreColor = int32_t(0x80000008);
    int32_t m_foreColorFixed = int32_t(0x80000012);
    int32_t m_foreColorSel = int32_t(0x8000000E);
    int32_t m_gridColor = 0xC0C0C0;
    int32_t m_gridColorFixed = 0x808080;
};

} // namespace zv
