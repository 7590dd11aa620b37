#pragma once
// The main window's menu bar, built from one table: each menu and item carries its
// control name as objectName, so that every part of the main window (and every test)
// finds it by name. Handlers are connected by the parts that own the commands.

#include <QHash>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;

namespace zv {

class MainMenus
{
public:
    // Fills the window's menu bar.
    explicit MainMenus(QMainWindow& window);

    // The item of that name (nullptr when there is none).
    QAction* item(const QString& name) const { return m_items.value(name); }
    QMenu* menu(const QString& name) const { return m_menus.value(name); }
    // mnuFileMRU(index), index 1..5.
    QAction* mru(int index) const;

private:
    QHash<QString, QAction*> m_items;
    QHash<QString, QMenu*> m_menus;
};

} // namespace zv
