#include "app/mainwindow/shell/unbuiltcommands.h"

#include "app/foundation/notbuilt.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/mainmenus.h"

#include <QAction>
#include <QToolBar>
#include <array>

namespace zv {

namespace {

// Every command of the menus and the tool bar is built now; the list stays for the next
// one that is not.
const std::array<UnbuiltCommand, 0> kUnbuilt{};

} // namespace

std::span<const UnbuiltCommand> unbuiltCommands()
{
    return kUnbuilt;
}

void connectUnbuiltCommands(frmMain& window)
{
    for (const UnbuiltCommand& command : kUnbuilt) {
        const QString objectName = QString::fromUtf8(command.objectName);
        QAction* action = window.menus().item(objectName);
        if (!action && window.tbToolBar())
            action = window.tbToolBar()->findChild<QAction*>(objectName);
        if (!action)
            continue;
        const QString name = QString::fromUtf8(command.name);
        QObject::connect(action, &QAction::triggered, &window, [name] { showNotBuilt(name); });
    }
}

} // namespace zv
