#pragma once
// A text box's own menu and a grid's cells as a user reaches them, through the test's own X
// server (tests/support/xserver.h, which the including program takes in with this header): a
// right click on the box, the item clicked with the pointer; the middle of a cell to click.

#include "platform/grid/flexgrid.h"
#include "tests/support/eventwait.h"
#include "tests/support/gridclicks.h"
#include "tests/support/xserver.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>

namespace zv::test {

// The text a box of any of the three kinds holds.
inline QString boxText(const QWidget* box)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(box))
        return plain->toPlainText();
    if (const auto* rich = qobject_cast<const QTextEdit*>(box))
        return rich->toPlainText();
    return {};
}

// The xdotool arguments that move the pointer to a global point and click a button there.
inline QStringList clickAt(QPoint at, int button = 1)
{
    return {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
            QString::number(button)};
}

// The item of a text box's standard menu that Qt names qtText ("&Paste", "&Undo"), in whatever
// language the program shows it (its actions have no names).
inline QAction* standardMenuItem(const QMenu& menu, const char* qtText)
{
    for (const char* context : {"QLineEdit", "QWidgetTextControl"}) {
        const QString text = QCoreApplication::translate(context, qtText);
        for (QAction* action : menu.actions())
            if (action->text().startsWith(text))
                return action;
    }
    return nullptr;
}

// Right-clicks the middle of the box and clicks the item of its own menu that Qt names qtText;
// true once the menu has closed. (The box's window must hold the keyboard.)
inline bool chooseFromBoxMenu(const QWidget& box, const char* qtText)
{
    if (!xdotoolBesideWindow(clickAt(box.mapToGlobal(box.rect().center()), 3)))
        return false;
    QMenu* menu = nullptr;
    if (!runEventsUntil(
            [&] {
                menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                return menu && menu->isVisible() && menu->windowHandle() && menu->windowHandle()->isExposed();
            },
            20000))
        return false;
    QAction* item = standardMenuItem(*menu, qtText);
    if (!item || !item->isEnabled())
        return false;
    if (!xdotoolBesideWindow(clickAt(menu->mapToGlobal(menu->actionGeometry(item).center()))))
        return false;
    return runEventsUntil([] { return !QApplication::activePopupWidget(); }, 20000);
}

// The global point in the middle of a grid's cell (scrolled into view first).
inline QPoint cellCentre(FlexGrid& grid, int row, int col)
{
    return grid.mapToGlobal(cellMiddle(grid, row, col));
}

} // namespace zv::test
