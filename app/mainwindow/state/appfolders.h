#pragma once
// The folders of the main program, worked out once by frmMain's load and read by every
// part that touches files. frmMain owns the one instance and hands it out by reference.
//
// On Linux the program takes the branch of a user with full rights over his own files:
// the data folder is $XDG_DATA_HOME/VELMORAN/Zendravolist, there is no all-users folder,
// the control keeps its stock root in the data folder, and the documents folder is the
// user's own.

#include <QString>
#include <QStringList>

#include <array>

namespace zv {

struct AppFolders
{
    QString LoginUserName;
    int WinVersionCode = 25;
    QString RecycleFolderName = QStringLiteral("RECYCLER");
    QStringList ExcludeFileNames; // files the folder operations must not move
    int ExcludeFileN = 0;

    QString DataFolder;
    QString AllUsersDataFolder; // always empty here
    QString MyDocumentsPath;
    QString PdsBaseFolder;
    QString WorkFolderPath;
    QString MoveWorkFolderPath;
    bool LimitedRightsUser = false;
    QString StockRootFolder;

    QString TrashFolder;
    QString TrashSFolder;
    QString TrashRFolder;
    QString TrashInfoFile;

    QString ShelvesFolder;
    std::array<QString, 5> ShelfFolders;
    std::array<QString, 5> ShelfInfoFiles;
    QString ListsFolder;
    std::array<QString, 3> ListThumbFolders;

    // Every path from the data folder and the documents folder.
    static AppFolders forDataFolder(const QString& dataFolder, const QString& documentsFolder, const QString& userName);
    // $XDG_DATA_HOME/VELMORAN/Zendravolist.
    static QString standardDataFolder();
};

} // namespace zv
