#pragma once
// ControlState: everything the album information control knows, in one plain struct.
// The control widget (ORVI) owns one; the control's logic (opening, synchronising,
// saving, stock table, picture operations) takes it as `ControlState&`.
// Fields keep the control's own names, in its declaration order; all start zero,
// empty or false except the picture extension list. UI thread only.

#include "control/base/albuminfo.h"
#include "control/base/pictureinfo.h"
#include "control/base/stockentry.h"

#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <cstdint>

namespace orvi {

// The open modes, as the host reads them back from AlbOpenMode.
inline const QString kModeWritable = QStringLiteral("Writable");
inline const QString kModeReadOnly = QStringLiteral("ReadOnly");
inline const QString kModeTemporary = QStringLiteral("Temporary");

// The values of B_Mode: where the album's information is kept.
constexpr int16_t kBModeAlbumFolder = 0; // in the album folder itself
constexpr int16_t kBModeStock = 1;       // in a stock folder

struct ControlState
{
    int16_t PicExtN = 10;
    QStringList PicExt{QStringLiteral("jpg"),  QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("wmf"),
                       QStringLiteral("ico"),  QStringLiteral("cur"), QStringLiteral("tif"), QStringLiteral("png"),
                       QStringLiteral("jpeg"), QStringLiteral("tiff")};
    QString OpenAlbFolder;
    QString AlbInfoFolder;     // OpenAlbFolder, or StockRootFolder + "/StocFolder" + 4-digit number
    QString InfoSFolder;       // AlbInfoFolder + "/sFolder"
    QString InfoRFolder;       // AlbInfoFolder + "/rFolder"
    QString PicInfoFile;       // InfoSFolder + "/PicInfo3.afi"
    QString TextInfoFile;      // AlbInfoFolder + "/TextPicInfo3.txt"
    int16_t WorkPicNo = 0;     // picture the thumbnail steps work on; -1 after every open
    bool OldAlbum = false;     // information came from an older file version
    QImage WorkPicture;        // working picture; emptied by AlbumClose
    int16_t AutoSaveTick = 0;  // 0..9
    int16_t PicNoInFolder = 0; // loadable picture files counted at open
    int32_t LeedSavePicType = 0;
    int16_t B_Mode = kBModeAlbumFolder; // kBModeAlbumFolder or kBModeStock
    int16_t B_AviExcuteEnable = 0;      // exactly 1 enables movies
    bool LimitOfRightsUser = false;
    AlbumInfo Album;                              // the open album's record
    PictureTable Pictures;                        // its pictures; the first Album.PicN are in use
    std::array<bool, kMaxPictures> InvDispFile{}; // picture's file changed since the information was saved
    bool WritableDisk = false;
    bool RenameAbleFolder = false;
    bool InfoMismatchOpen = false;
    bool PicInfoAfiBeeing = false;
    bool MatchSpace = false;
    bool AlbOpened = false;
    QString AlbOpenMode;              // kModeWritable, kModeReadOnly or kModeTemporary while open
    bool TempReadOnly = false;        // "ReadOnly" only by the mark; "Temporary" without it
    int16_t TemporaryOpenMsgDisp = 0; // the host's value, kept only
    bool Edited = false;
    QString ErrMsg;
    QString AllUsersFolder;
    QString CurrentUserFolder;
    QString MoveWorkFolderPath; // CurrentUserFolder + "/MoveWorkFolder"
    int16_t StockNMax = 0;
    int16_t StockN = 0;
    int16_t StockNo = 0;     // row of the open album, -1 for none
    QVariant TotalStockSize; // bytes kept in stock folders
    int32_t SerialNumber = 0;
    bool DrvDirect = false;
    QString VolumeName;
    int16_t DriveType = 0;
    double AlbFolderDate = 0;
    QString StockRootFolder;
    QString MyDocumentFolder;
    QList<StockEntry> StockTable; // rows 0..StockNMax-1
    bool NonStockOpen = false;
    bool UseAllUsersFolder = false;

    // Stock roots whose table this control read whole (or wrote first), and those whose
    // existing table it could not read: only a trusted root's stray folders are deleted.
    QSet<QString> TrustedStockRoots;
    QSet<QString> DamagedStockRoots;
};

} // namespace orvi
