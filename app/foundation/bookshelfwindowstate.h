#pragma once
// What the bookshelf window shares with the main window: the five shelves and the shelf
// positions in use, the open album, and the hand-over of the album to open afterwards.
// The main window fills it before it shows the window and takes the results back after
// the window has closed. UI thread only.

#include "app/foundation/bookshelfaccess.h"
#include "app/foundation/pathhelpers.h"

#include <QString>

#include <array>
#include <functional>

class QWidget;

namespace zv {
class SettingsStore;
struct StartTables;
} // namespace zv

namespace zv {

struct BookShelfWindowState
{
    std::array<BookShelfAccess*, 5> BookShelfObj{}; // by slot 0..4
    int BookShelfN = 0;                             // shelf positions in use, 0..5
    int BookShelfNo = -1;                           // position shown last, -1 none
    std::array<int, 5> ShelfInstanceNos{};          // slot of each position
    std::array<QString, 5> ShelfRootFolders;        // root folder of each position

    QString OpenAlbFolder;   // the album open in the main window; empty for none
    QString AlbumOpenMode;   // "Writable", "ReadOnly" or "Temporary"
    QString AlbumInfoFolder; // where the open album's information lies (album or stock folder)
    QString StockRootFolder;
    QString MyDocumentsPath;
    // The picture search's items, its last item and result maximum, and the picture
    // extensions; they live for the program's run.
    StartTables* Tables = nullptr;
    SettingsStore* Store = nullptr; // for the folder dialog's recent folders
    PictureTypes Types;             // what the folder dialog counts as pictures

    // Results.
    QString OpenAlbumRequest;
    int OpenAlbumRequestPicNo = -1;
    QString ShelfNewAlbTitle;
    bool ShelfAlbTitleChanged = false;
};

// Shows the bookshelf window modally over parent.
using BookShelfOpener = std::function<void(BookShelfWindowState& state, QWidget* parent)>;

} // namespace zv
