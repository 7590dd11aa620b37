/*
 * Opens a local file in the desktop's browser through a file URL.
 */
#include "app/foundation/pageopener.h"

#include <QDesktopServices>
#include <QUrl>

namespace zv {

bool DesktopPageOpener::openPage(const QString& path)
{
    // An empty path fails here without reaching the desktop.
    if (path.isEmpty())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace zv
