#include "app/mainwindow/navigation/albumfolderpath.h"

#include "control/stock/stockidentity.h"
#include "platform/drives/driveservice.h"

namespace zv {

bool sameAlbumFolder(const QString& a, const QString& b)
{
    if (a.compare(b, Qt::CaseInsensitive) != 0)
        return false;
    if (a == b)
        return true;
    // Same letters in other case: the file system decides. A path whose drive cannot be
    // read (a medium taken out) is compared exactly.
    const DriveResult drive = drives().drive(a);
    return orvi::StockIdentity::samePath(a, b, drive.ok() ? drive.info.fileSystem : QString());
}

} // namespace zv
