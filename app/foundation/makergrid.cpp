/*
 * Serves the makers' photo grids. It hit-tests an entry's row band and the header row, builds the
 * texts of date and file-name cells, loads thumbnails, and installs Qt event filters for in-place
 * editing. CellEditorFilter sits on the edit box and sends Enter, focus loss and double click to
 * callbacks, with Tab going through TabToNextCell. TabOnGrid and TypingStartsEditing sit on the
 * grid, and EscapeCancelsEdit sits on the editor. Each filter is parented to the object it
 * watches, so it is deleted with it. The shared state is the grid's chosen cell, which chooseCell
 * moves by sending the grid its own arrow keys.
 */
#include "app/foundation/makergrid.h"

#include "app/foundation/typedtext.h"
#include "platform/grid/flexgrid.h"
#include "platform/text/datevalue.h"
#include "platform/text/linebreaking.h"
#include "platform/threads/paralleljobs.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace zv {

// Bands start at row 1's top and all have row 1's height. Example: top 300 and height 200 put y =
// 650 in band 1, which spans 500 to 700. y = 500 lies on an edge and falls in no band. The scan is
// linear over entryCount.
int GridEntryAt(const FlexGrid& grid, int entryCount, int c1, int c2, double x, double y)
{
    // The grid needs at least a header row and one entry row, and both columns must be in range.
    if (entryCount < 1 || grid.rows() < 2 || c1 < 0 || c2 >= grid.cols())
        return -1;
    const double l = grid.colPos(c1);
    const double r = grid.colPos(c2) + grid.colWidth(c2);
    const double t = grid.rowPos(1);
    const double h = grid.rowHeight(1);
    if (!(l < x && x < r) || h <= 0)
        return -1;
    for (int i = 0; i < entryCount; ++i) {
        if (t + i * h < y && y < t + (i + 1) * h)
            return i;
    }
    return -1;
}

// Uses the same strict bounds as GridEntryAt, applied to row 0.
bool GridHeaderAt(const FlexGrid& grid, int c1, int c2, double x, double y)
{
    if (grid.rows() < 1 || c1 < 0 || c2 >= grid.cols())
        return false;
    const double l = grid.colPos(c1);
    const double r = grid.colPos(c2) + grid.colWidth(c2);
    const double t = grid.rowPos(0);
    return l < x && x < r && t < y && y < t + grid.rowHeight(0);
}

// CR is dropped first, so CR LF and lone LF both become one LF. Example: "a\r\nb" gives "a\r\nb"
// with lines and "ab" without.
QString OpenEditorText(const QPlainTextEdit& box, bool lines)
{
    QString text = box.toPlainText();
    text.remove(QLatin1Char('\r'));
    if (lines)
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    else
        text.remove(QLatin1Char('\n'));
    // Unstorable characters are removed before StoredFormOf, both for free text.
    return StoredFormOf(withoutUnstorableCharacters(text, TypedKind::FreeText), TypedKind::FreeText);
}

// The date and the 24-hour time go on two lines joined by CR LF.
QString TakeDateCellText(double date)
{
    const QDateTime dt = dateTimeFromValue(date);
    return dt.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral("\r\n") + dt.toString(QStringLiteral("HH:mm:ss"));
}

// The width comes from the header cell's text rectangle in that column, and text is measured in
// the grid's font.
QString FileNameCellText(const FlexGrid& grid, int col, const QString& name)
{
    const QFontMetrics metrics(grid.font());
    const std::vector<QString> lines = BreakFileName(name, grid.cellTextRect(0, col).width(),
                                                     [&](const QString& t) { return metrics.horizontalAdvance(t); });
    return QStringList(lines.begin(), lines.end()).join(QStringLiteral("\r\n"));
}

// j.jpg wins over .bmp when both exist. A failed load leaves a null image.
QImage LoadMakerThumbnail(const QString& thumbnailBase)
{
    QImage picture;
    if (thumbnailBase.isEmpty())
        return picture;
    if (QFileInfo(thumbnailBase + QStringLiteral("j.jpg")).isFile())
        picture.load(thumbnailBase + QStringLiteral("j.jpg"));
    else if (QFileInfo(thumbnailBase + QStringLiteral(".bmp")).isFile())
        picture.load(thumbnailBase + QStringLiteral(".bmp"));
    return picture;
}

std::vector<QImage> LoadMakerThumbnails(const QStringList& thumbnailBases)
{
    // The vector is sized up front so that each job writes only its own slot.
    std::vector<QImage> thumbnails(size_t(thumbnailBases.size()));
    runParallelJobs(int(thumbnailBases.size()), [&](int e) {
        thumbnails[size_t(e)] = LoadMakerThumbnail(thumbnailBases[e]);
        return true;
    });
    return thumbnails;
}

CellEditorFilter::CellEditorFilter(QObject* parent, std::function<bool()> onEnter, std::function<void()> onFocusOut,
                                   std::function<void()> onDoubleClick, TextCells cells)
    : QObject(parent), m_enter(std::move(onEnter)), m_focusOut(std::move(onFocusOut)),
      m_doubleClick(std::move(onDoubleClick)), m_cells(std::move(cells))
{
}

// The scan first covers the rest of the starting row in the given direction. It then takes each
// following row from its first (or, going back, its last) non-fixed column. Example: forward from
// (2, last) it tries (3, first) onward. Fixed rows end the scan, and an empty takesText finds
// nothing.
CellPlace NextTextCell(const FlexGrid& grid, int row, int col, bool back, const CellTakesText& takesText)
{
    if (!takesText)
        return {};
    const int first = grid.fixedCols(), last = grid.cols() - 1;
    const int step = back ? -1 : 1;
    int r = row, c = col + step;
    for (; r >= grid.fixedRows() && r < grid.rows(); r += step, c = back ? last : first) {
        for (; c >= first && c <= last; c += step) {
            if (takesText(r, c))
                return {r, c};
        }
    }
    return {};
}

namespace {

// The key is taken only for printable text without Ctrl, Alt or Meta, so Shift still types.
// Everything else reaches the grid unchanged.
class TypingStartsEditing : public QObject
{
public:
    TypingStartsEditing(FlexGrid* grid, std::function<QPlainTextEdit*()> open) : QObject(grid), m_open(std::move(open))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        const bool types = !text.isEmpty() && text.at(0).isPrint() &&
                           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (!types)
            return QObject::eventFilter(watched, event);
        // When open gives no editor or a hidden one, the key goes on to the grid as usual.
        QPlainTextEdit* editor = m_open();
        if (!editor || editor->isHidden())
            return QObject::eventFilter(watched, event);
        // A copy of the key is sent to the editor, then the original is consumed so the grid never
        // sees it.
        QKeyEvent again(key->type(), key->key(), key->modifiers(), text, key->isAutoRepeat(), ushort(key->count()));
        QApplication::sendEvent(editor, &again);
        return true;
    }

private:
    std::function<QPlainTextEdit*()> m_open;
};

} // namespace

// The filter is parented to the grid and lives as long as it.
void StartEditingOnTyping(FlexGrid* grid, std::function<QPlainTextEdit*()> open)
{
    grid->installEventFilter(new TypingStartsEditing(grid, std::move(open)));
}

void ReturnKeysToGrid(QPlainTextEdit* editor, FlexGrid* grid)
{
    // Only where the editor had the keys: a commit because the user went elsewhere leaves the
    // keys there.
    if (editor->window()->focusWidget() == editor && grid->isVisible())
        grid->setFocus(Qt::OtherFocusReason);
}

bool FocusGoesToOwnMenu(const QObject* box, const QEvent* event)
{
    // Any other event or focus reason returns false, so an ordinary loss of focus still commits.
    if (event->type() != QEvent::FocusOut || static_cast<const QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        return false;
    // The menu that opens is the active popup as the box loses the focus; the box's own is its
    // child (a window of its own).
    for (const QObject* o = QApplication::activePopupWidget(); o; o = o->parent())
        if (o == box)
            return true;
    return false;
}

namespace {

// Shift+Tab can arrive either as Key_Backtab or as Tab with Shift, and both count as back. Tabs
// with Ctrl, Alt or Meta are left alone.
bool isTab(const QEvent* event, bool& back)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
        return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
    return true;
}

// The grid's own arrow keys move its chosen cell, so that it scrolls to it and takes its
// selection along as at any key.
void chooseCell(FlexGrid* grid, CellPlace to)
{
    const auto press = [grid](Qt::Key k) {
        QKeyEvent move(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(grid, &move);
    };
    // Each loop is capped at the grid's row or column count, so a key that does not move the cell
    // cannot loop forever. Example: going from row 2 to row 5 takes three Down presses.
    for (int n = grid->rows(); grid->row() != to.row && n > 0; --n)
        press(grid->row() < to.row ? Qt::Key_Down : Qt::Key_Up);
    for (int n = grid->cols(); grid->col() != to.col && n > 0; --n)
        press(grid->col() < to.col ? Qt::Key_Right : Qt::Key_Left);
    // A key that moves the cell leaves one cell chosen; one that does not move it, too.
    if (grid->rowSel() != grid->row() || grid->colSel() != grid->col()) {
        // Collapses any range selection to the chosen cell.
        grid->setRowSel(grid->row());
        grid->setColSel(grid->col());
    }
}

// With no next text cell, the Tab passes on and the focus leaves the grid as usual.
class TabOnGrid : public QObject
{
public:
    explicit TabOnGrid(const TextCells& cells) : QObject(cells.grid), m_cells(cells) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        bool back = false;
        if (!isTab(event, back))
            return QObject::eventFilter(watched, event);
        FlexGrid* grid = m_cells.grid;
        const CellPlace to = NextTextCell(*grid, grid->row(), grid->col(), back, m_cells.takesText);
        if (to.row < 0)
            return QObject::eventFilter(watched, event);
        chooseCell(grid, to);
        return true;
    }

private:
    TextCells m_cells;
};

} // namespace

bool TabToNextCell(const QEvent* event, const std::function<bool()>& commit, const TextCells& cells)
{
    bool back = false;
    if (!isTab(event, back))
        return false;
    FlexGrid* grid = cells.grid;
    // The edited cell is the grid's chosen one; a commit may fill the grid again.
    const CellPlace from = grid ? CellPlace{grid->row(), grid->col()} : CellPlace{};
    // The key is consumed even when the commit fails or leaves the box open, so a tab never enters
    // the box. The cell is not moved in that case.
    if (!commit || !commit() || !grid || !grid->isVisible())
        return true;
    grid->setFocus(Qt::OtherFocusReason);
    const CellPlace to = NextTextCell(*grid, from.row, from.col, back, cells.takesText);
    // Past the last (or first) text cell, the chosen cell returns to the cell that was edited.
    chooseCell(grid, to.row >= 0 ? to : from);
    return true;
}

void TabBetweenTextCells(const TextCells& cells)
{
    cells.grid->installEventFilter(new TabOnGrid(cells));
}

namespace {

class EscapeCancelsEdit : public QObject
{
public:
    // Parented to the editor, so the filter goes with it.
    EscapeCancelsEdit(QPlainTextEdit* editor, FlexGrid* grid) : QObject(editor), m_editor(editor), m_grid(grid) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Escape on a hidden editor is ignored.
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape ||
            m_editor->isHidden())
            return QObject::eventFilter(watched, event);
        // Hidden first: the focus it then loses commits nothing.
        m_editor->hide();
        if (m_grid->isVisible())
            m_grid->setFocus(Qt::OtherFocusReason);
        return true;
    }

private:
    QPlainTextEdit* m_editor;
    FlexGrid* m_grid;
};

} // namespace

void CancelEditOnEscape(QPlainTextEdit* editor, FlexGrid* grid)
{
    editor->installEventFilter(new EscapeCancelsEdit(editor, grid));
}

// key is only dereferenced for KeyPress, by the order of the conditions.
bool CellEditorFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod) {
        // Typed into: a double click from here on is one on the box.
        m_shown.invalidate();
        const auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            m_enter && m_enter())
            return true;
        // Tab leaves the box as going elsewhere does.
        auto* box = qobject_cast<QWidget*>(watched);
        // The commit runs the focus-out handler, or Enter's when there is none. It counts as done
        // only when the box is hidden afterwards.
        if (TabToNextCell(
                event,
                [this, box] {
                    if (m_focusOut)
                        m_focusOut();
                    else if (m_enter)
                        m_enter();
                    return !box || box->isHidden();
                },
                m_cells))
            return true;
    } else if (event->type() == QEvent::FocusOut) {
        // Focus lost to the box's own menu commits nothing.
        if (m_focusOut && !FocusGoesToOwnMenu(watched, event))
            m_focusOut();
    } else if (event->type() == QEvent::Show) {
        // Times the box from its showing, for the double-click test below.
        m_shown.start();
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        // The second click of a double click on the cell, which the first one opened.
        if (m_shown.isValid() && m_shown.elapsed() < QApplication::doubleClickInterval())
            return true;
        if (m_doubleClick)
            m_doubleClick();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zv
