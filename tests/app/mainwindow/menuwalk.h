#pragma once
// The commands a user reaches from the main window: every item of its six menus (in
// submenus too) and every named tool-bar button. Tests that go through all of them take
// them from here, so that a command added to the menus is covered without a test edit.

#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/mainmenus.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <QToolBar>

namespace zv::test {

inline void collectMenuItems(QMenu* menu, QList<QAction*>& out)
{
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        if (a->menu())
            collectMenuItems(a->menu(), out);
        else
            out.append(a);
    }
}

// The menu items in menu order, then the tool-bar buttons (the magnification box is no
// command). A menu that is missing is left out; callers that need all six check them.
inline QList<QAction*> menuCommands(frmMain& window)
{
    QList<QAction*> items;
    for (const char* name : {"mnuFile", "mnuAlbum", "mnuEdit", "mnuView", "mnuToolS", "mnuHelp"})
        if (QMenu* menu = window.menus().menu(QString::fromLatin1(name)))
            collectMenuItems(menu, items);
    for (QAction* button : window.tbToolBar()->actions())
        if (!button->isSeparator() && !button->objectName().isEmpty() &&
            button->objectName() != QStringLiteral("cmbRealSizeMagAction"))
            items.append(button);
    return items;
}

} // namespace zv::test
