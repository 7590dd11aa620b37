/*
 * Builds the program's folder and file paths as children of a given data folder, taking the trash
 * paths from TrashFolders so that the trash alone decides their names. standardDataFolder supplies
 * the usual data folder, which a caller can pass to forDataFolder.
 */
#include "app/mainwindow/state/appfolders.h"

#include "app/foundation/internaltrash.h"
#include "platform/fs/pathjoin.h"

#include <QStandardPaths>

namespace zv {

AppFolders AppFolders::forDataFolder(const QString& dataFolder, const QString& documentsFolder, const QString& userName)
{
    AppFolders f;
    f.LoginUserName = userName;
    f.ExcludeFileNames = {QStringLiteral("USER.DAT"), QStringLiteral("NTUSER.DAT"), QStringLiteral("*.CFG"),
                          QStringLiteral("*.SYS"), QStringLiteral("*.EXE")};
    // ExcludeFileN mirrors the list's length, 5 here, and must follow any change to the list.
    f.ExcludeFileN = int(f.ExcludeFileNames.size());
    f.DataFolder = dataFolder;
    f.MyDocumentsPath = documentsFolder;
    // The documents folder serves as both MyDocumentsPath and the PDS base.
    f.PdsBaseFolder = documentsFolder;
    f.WorkFolderPath = childPath(dataFolder, QStringLiteral("WorkFolder"));
    f.MoveWorkFolderPath = childPath(dataFolder, QStringLiteral("MoveWorkFolder"));
    f.StockRootFolder = childPath(dataFolder, QStringLiteral("TmpOpenStockFolder3") + QStringLiteral("3"));
    // The internal trash names its own folders.
    const TrashFolders trash = TrashFolders::inDataFolder(dataFolder);
    f.TrashFolder = trash.TrashFolder;
    f.TrashSFolder = trash.TrashSFolder;
    f.TrashRFolder = trash.TrashRFolder;
    f.TrashInfoFile = trash.TrashInfoFile;
    f.ShelvesFolder = childPath(dataFolder, QStringLiteral("BookShelf") + QStringLiteral("3"));
    // The bound of 5 matches both arrays; n = 2 gives BookShelf-2 and BookShelfInfo-2.afi inside
    // ShelvesFolder.
    for (int n = 0; n < 5; ++n) {
        f.ShelfFolders[size_t(n)] = childPath(f.ShelvesFolder, QStringLiteral("BookShelf-%1").arg(n));
        f.ShelfInfoFiles[size_t(n)] = childPath(f.ShelvesFolder, QStringLiteral("BookShelfInfo-%1.afi").arg(n));
    }
    f.ListsFolder = childPath(dataFolder, QStringLiteral("ListFolder") + QStringLiteral("3"));
    // Three list thumbnail folders, ListThumbFolder-0 to ListThumbFolder-2, matching the array
    // size of 3.
    for (int n = 0; n < 3; ++n)
        f.ListThumbFolders[size_t(n)] = childPath(f.ListsFolder, QStringLiteral("ListThumbFolder-%1").arg(n));
    return f;
}

QString AppFolders::standardDataFolder()
{
    // Qt returns an empty string when it cannot determine this location.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return childPath(childPath(base, QStringLiteral("VELMORAN")), QStringLiteral("Zendravolist"));
}

} // namespace zv
