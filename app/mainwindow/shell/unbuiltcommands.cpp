#include "app/mainwindow/shell/unbuiltcommands.h"

#include "app/foundation/notbuilt.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/mainmenus.h"

#include <QAction>
#include <QToolBar>

namespace zv {

namespace {

const UnbuiltCommand kUnbuilt[] = {
    {"mnuFileScanner", "スキャナー使用写真追加"},
    {"スキャナー使用写真追加", "スキャナー使用写真追加"},
};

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
