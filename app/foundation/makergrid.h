#pragma once
// The photo tables of the picture makers (print maker, HTML page maker): the hit test of an
// entry's row band, the shooting-date cell, the thumbnail of a work-folder entry and the
// in-place edit box's commit events. UI thread.

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QPlainTextEdit;

namespace zv {

class FlexGrid;

// The entry whose row band (the rows taken as equal bands of row 1's height, from row 1's
// top) holds (x, y) strictly inside, horizontally between the left edge of column c1 and
// the right edge of column c2, in the grid's scrolled twips; -1 for none. A point on an
// edge belongs to no band.
int GridEntryAt(const FlexGrid& grid, int entryCount, int c1, int c2, double x, double y);
// True when (x, y) lies strictly inside the header row between those columns.
bool GridHeaderAt(const FlexGrid& grid, int c1, int c2, double x, double y);

// "yyyy/mm/dd" CR LF "hh:mm:ss" of a date value.
QString TakeDateCellText(double date);

// A file name for a cell of column col: broken at its separators into lines of the column's
// text width in the grid's font (BreakFileName), never inside a word or a number ("jp" / "g").
QString FileNameCellText(const FlexGrid& grid, int col, const QString& name);

// The thumbnail of a work-folder entry: base + "j.jpg", else base + ".bmp"; a null image
// when neither exists or the base is empty.
QImage LoadMakerThumbnail(const QString& thumbnailBase);
// The thumbnails of many entries (LoadMakerThumbnail of each base), decoded on all cores: 300
// of them took the window thread a quarter of a second one by one.
std::vector<QImage> LoadMakerThumbnails(const QStringList& thumbnailBases);

// The text of an in-place edit box still open, as its commit would store it in a work file:
// one line (its breaks dropped) or, for lines, each ending CR LF; the characters the file
// cannot hold left out. The periodic save takes it as the cell's value, the box left as it is.
QString OpenEditorText(const QPlainTextEdit& box, bool lines);

// Which cells of a grid take text (a click opens an editor on them): the cells Tab moves
// between, never landing on one that would drop what is typed next.
using CellTakesText = std::function<bool(int row, int col)>;

// A grid and the cells of it that take text.
struct TextCells
{
    FlexGrid* grid = nullptr;
    CellTakesText takesText;
};

// A grid's cell; row -1 for none.
struct CellPlace
{
    int row = -1;
    int col = -1;
};

// The cell a Tab (back: Shift+Tab) on (row, col) moves to: the next (previous) cell that takes
// text along the row, else the first (last) one of a following (preceding) row; none past the
// grid's last (first) one.
CellPlace NextTextCell(const FlexGrid& grid, int row, int col, bool back, const CellTakesText& takesText);

// Watches an in-place edit box: every Enter press goes to onEnter (which returns true when
// it consumed the key), a loss of focus to onFocusOut and a double click to onDoubleClick. A
// double click whose first click opened the box (on the cell below it, nothing typed since) is a
// double click on the cell: it leaves the box open. The box's own menu (a right click) takes the
// focus for a moment and is no loss of it: the box stays open for its paste and undo. Tab leaves
// the box as a click elsewhere does (onFocusOut) and moves on among cells (TabToNextCell).
class CellEditorFilter : public QObject
{
public:
    CellEditorFilter(QObject* parent, std::function<bool()> onEnter, std::function<void()> onFocusOut,
                     std::function<void()> onDoubleClick, TextCells cells = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> m_enter;
    std::function<void()> m_focusOut;
    std::function<void()> m_doubleClick;
    TextCells m_cells;
    QElapsedTimer m_shown;
};

// Escape in an in-place editor of grid drops what was typed in it: the editor closes, storing
// nothing, the keys go back to the grid and the window stays.
void CancelEditOnEscape(QPlainTextEdit* editor, FlexGrid* grid);

// True for the loss of focus of an in-place edit box (event, sent to box) to the box's own menu,
// which gives the focus back as it closes: it commits nothing and closes nothing.
bool FocusGoesToOwnMenu(const QObject* box, const QEvent* event);

// A Tab (Shift+Tab backwards) typed into a grid's in-place edit box, which is on the grid's
// chosen cell: the box commits (commit, true where it did and closed) and the chosen cell moves
// to NextTextCell, the keys at the grid; past the last (first) such cell it stays where it is.
// True where event is such a key: it never puts a tab into the box.
bool TabToNextCell(const QEvent* event, const std::function<bool()>& commit, const TextCells& cells);

// Tab (Shift+Tab) on a grid with no editor open moves its chosen cell to NextTextCell; past
// the last (first) one the keys leave the grid as usual.
void TabBetweenTextCells(const TextCells& cells);

// Typing on a grid's chosen cell with no editor open starts editing it: a key that types text
// opens the cell's editor (open does what a click on the cell does and gives the editor, or
// none where the cell has none) and goes into it.
void StartEditingOnTyping(FlexGrid* grid, std::function<QPlainTextEdit*()> open);

// After a commit by a key in an in-place editor, the keys go back to its grid, on the chosen
// cell, rather than to the hidden editor.
void ReturnKeysToGrid(QPlainTextEdit* editor, FlexGrid* grid);

} // namespace zv
