/*
 * Opens a registered tool window by kind and gives each kind its Japanese name for the user.
 */
#include "app/foundation/toolwindowfactory.h"

#include <QtGlobal>

namespace zv {

void ToolWindowFactory::open(ToolWindow kind, ToolRecords& records, ToolShared& shared, QWidget* parent) const
{
    // kind indexes the array directly; a kind with no opener ends the program through qFatal,
    // naming the window.
    const Opener& opener = m_openers[size_t(kind)];
    if (!opener)
        qFatal("No window is registered for %s", qUtf8Printable(displayName(kind)));
    opener(records, shared, parent);
}

// Every enumerator has a case; the empty string after the switch is reached only by a value
// outside the enum.
QString ToolWindowFactory::displayName(ToolWindow kind)
{
    switch (kind) {
    case ToolWindow::PrintMaker:
        return QStringLiteral("プリントメーカー");
    case ToolWindow::PageMaker:
        return QStringLiteral("ページメーカー");
    case ToolWindow::HtmlPageMaker:
        return QStringLiteral("HTMLページ作成");
    case ToolWindow::VIZarado:
        return QStringLiteral("絵の展示ページ作成");
    case ToolWindow::DiskBackupMaker:
        return QStringLiteral("ディスクバックアップ作成");
    case ToolWindow::PictureTools:
        return QStringLiteral("画像ツール");
    }
    return QString();
}

} // namespace zv
