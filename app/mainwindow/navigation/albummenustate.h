#pragma once
// UpdateAlbumMenuState as a function: from the state of the open album to the Enabled
// values of the main window's menu items and two tool-bar buttons. Only the items it
// names are set; an item it leaves out keeps its state. Tool-bar buttons are named by
// their key. Widget-free; frmMain applies the result in order (a later value wins).

#include <QList>
#include <QPair>
#include <QString>

namespace zv {

struct AlbumMenuInput
{
    bool BatchRunning = false;
    bool AlbOpened = false;
    QString AlbOpenMode; // "Writable", "ReadOnly" or "Temporary", any case
    bool WritableDisk = false;
    bool RenameAbleFolder = false;
    bool ReadOnlyAlb = false;
    bool NonStockOpen = false;
    bool renamedPicture = false; // some picture's FileName differs from OriginFileName
    bool exhibitionSite = false; // AlbSFolder/pdsinfo.afi exists
};

using MenuEnableList = QList<QPair<QString, bool>>;

// The tool-bar keys of the two buttons the procedure sets.
inline const QString kToolAddPicture = QStringLiteral("アルバムに写真を追加");
inline const QString kToolScanner = QStringLiteral("スキャナー使用写真追加");

// In setting order; a name may appear twice (the later value holds).
MenuEnableList UpdateAlbumMenuState(const AlbumMenuInput& in);

// True when some picture's file name differs from its original, ignoring letter case.
bool AnyPictureRenamed(const QList<QPair<QString, QString>>& fileAndOriginNames);

} // namespace zv
