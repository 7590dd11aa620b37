#pragma once
// The rules of the shelf settings dialog without its widgets: the order keys of its lists,
// the checks of the five rows before OK, and which shelf slot each new position keeps, so
// that a shelf that stays (or only changes its order) keeps its books. Names, folders and
// keys compare without regard to case. Stateless.

#include <QList>
#include <QString>

#include <array>
#include <functional>

namespace zv {

// One row of the dialog: shelf name, root folder, order index 0..3, title switch 0 or 1.
struct ShelfSettingsRow
{
    QString name;
    QString root;
    int order = 0;
    int titleDisp = 1;
};

// A shelf of a position in use before the dialog: its slot and its values.
struct ShelfInUse
{
    int slot = -1;
    QString name;
    QString root;
    QString order;
};

// What OK writes for the five positions.
struct ShelfSettingsResult
{
    int BookShelfN = 0;
    std::array<int, 5> ShelfInstanceNos{-1, -1, -1, -1, -1};
    std::array<QString, 5> ShelfRootFolders;
    std::array<QString, 5> ShelfNames;
    std::array<QString, 5> ShelfOrders;
    std::array<int, 5> ShelfTitleDisps{1, 1, 1, 1, 1};
};

// "AlbDate", "AlbFolder", "AlbPicN", "AlbTotalSize" of the list index; the index of a key
// (0 for another key).
QString ShelfOrderKey(int index);
int ShelfOrderIndex(const QString& key);

// The root without one trailing "/" (the file system root stays "/").
QString TrimmedShelfRoot(const QString& root);

// The first refusal of the rows (whole drive, a name without root or a root without name,
// two equal rows), as the message text; empty when the rows pass. wholeDrive tells
// whether a root is a whole fixed or network drive.
QString CheckShelfRows(const QList<ShelfSettingsRow>& rows, const std::function<bool(const QString&)>& wholeDrive);

// The rows with a root moved up to positions 0, 1, ..., with slots: first the old shelf
// with the same name, root and order, then one with the same name and root whose own
// position is not yet served, then the lowest free slot.
ShelfSettingsResult AssignShelfSlots(const QList<ShelfSettingsRow>& rows, const QList<ShelfInUse>& old);

} // namespace zv
