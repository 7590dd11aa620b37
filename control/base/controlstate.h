#pragma once
// ControlState: everything the album information control knows, in four plain parts: the
// host's set-up, the open album, the stock table and the work in progress. The control
// widget (ORVI) owns one; the control's logic takes the part it reads, or the whole
// `ControlState&` when it reads several. Fields keep the control's own names; all start
// zero, empty or false except the picture extension list. UI thread only.

#include "control/base/albuminfo.h"
#include "control/base/pictureinfo.h"
#include "control/base/stockentry.h"
#include "platform/fs/creationrecord.h"

#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

namespace zv {
class FolderMark;
}

namespace orvi {

// The open modes, as the host reads them back from AlbOpenMode.
inline const QString kModeWritable = QStringLiteral("Writable");
inline const QString kModeReadOnly = QStringLiteral("ReadOnly");
inline const QString kModeTemporary = QStringLiteral("Temporary");

// The values of B_Mode: where the album's information is kept.
constexpr int16_t kBModeAlbumFolder = 0; // in the album folder itself
constexpr int16_t kBModeStock = 1;       // in a stock folder

// What the host sets up before the first album or stock member, and keeps for the
// control's life: picture extensions, movie and save options, the user's folders and the
// stock root under one of them.
struct HostSetup
{
    int16_t PicExtN = 10;
    QStringList PicExt{QStringLiteral("jpg"),  QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("wmf"),
                       QStringLiteral("ico"),  QStringLiteral("cur"), QStringLiteral("tif"), QStringLiteral("png"),
                       QStringLiteral("jpeg"), QStringLiteral("tiff")};
    int32_t LeedSavePicType = 0;
    int16_t B_Mode = kBModeAlbumFolder; // kBModeAlbumFolder or kBModeStock; set before each open
    int16_t B_AviExcuteEnable = 0;      // exactly 1 enables movies
    bool LimitOfRightsUser = false;
    int16_t TemporaryOpenMsgDisp = 0; // the host's value, kept only
    QString AllUsersFolder;
    QString CurrentUserFolder;
    QString MoveWorkFolderPath; // CurrentUserFolder + "/MoveWorkFolder"
    QString StockRootFolder;
    QString MyDocumentFolder;
    bool UseAllUsersFolder = false;
};

// The open album: its folders, record and pictures, the mode it was opened in, what the
// open learnt about its folder and drive, and whether it changed since it was saved.
struct OpenedAlbum
{
    QString OpenAlbFolder;
    QString AlbInfoFolder;     // OpenAlbFolder, or StockRootFolder + "/StocFolder" + 4-digit number
    QString InfoSFolder;       // AlbInfoFolder + "/sFolder"
    QString InfoRFolder;       // AlbInfoFolder + "/rFolder"
    QString PicInfoFile;       // InfoSFolder + "/PicInfo3.afi"
    QString TextInfoFile;      // AlbInfoFolder + "/TextPicInfo3.txt"
    bool OldAlbum = false;     // information came from an older file version
    int16_t PicNoInFolder = 0; // loadable picture files counted at open
    // Picture files of the folder not yet read for PicNoInFolder (which counts them all until
    // then): the synchronisation counts those it has not come to know itself.
    QStringList PicFilesUncounted;
    AlbumInfo Album;                              // the open album's record
    PictureTable Pictures;                        // its pictures; the first Album.PicN are in use
    std::array<bool, kMaxPictures> InvDispFile{}; // picture's file changed since the information was saved
    bool WritableDisk = false;
    bool RenameAbleFolder = false;
    bool InfoMismatchOpen = false;
    bool PicInfoAfiBeeing = false;
    bool MatchSpace = false;
    bool AlbOpened = false;
    QString AlbOpenMode;       // kModeWritable, kModeReadOnly or kModeTemporary while open
    bool TempReadOnly = false; // "ReadOnly" only by the mark; "Temporary" without it
    bool Edited = false;
    int32_t SerialNumber = 0;
    bool DrvDirect = false;
    QString VolumeName;
    int16_t DriveType = 0;
    double AlbFolderDate = 0;
    bool NonStockOpen = false;
    // The album folder bound at open to the file system it stands on: while it is open nothing
    // is written in it once its card is pulled (the mount folder left standing on the system
    // disk), and its close writes nothing there.
    std::shared_ptr<const zv::FolderOnItsDrive> AlbumDrive;
    // The album folder remembered by what it holds (its information files, its pictures' sizes
    // and times) as it was opened or last saved: once its card came back, nothing is written
    // into it unless what stands there proves to be this album, whatever the drive's name says.
    std::shared_ptr<zv::FolderMark> AlbumMark;
};

// The stock table and what is known of the stock roots.
struct StockState
{
    int16_t StockNMax = 0;
    int16_t StockN = 0;
    int16_t StockNo = 0;          // row of the open album, -1 for none
    QVariant TotalStockSize;      // bytes kept in stock folders
    QList<StockEntry> StockTable; // rows 0..StockNMax-1
    // The bytes a text total was read with (a damaged table), so that a save keeps it.
    ReadTexts TotalStockSizeTexts;

    // Stock roots whose table this control read whole (or wrote first), and those whose
    // existing table it could not read: only a trusted root's stray folders are deleted.
    QSet<QString> TrustedStockRoots;
    QSet<QString> DamagedStockRoots;
};

// The picture files whose thumbnails were made from their Exif previews, as the workers that
// make thumbnails tell them, until the control takes them to check their data. Thread-safe.
class PreviewThumbnails
{
public:
    void add(const QString& fileName)
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_names.append(fileName);
    }
    QStringList names()
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        return m_names;
    }
    QStringList take()
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        return std::exchange(m_names, {});
    }

private:
    std::mutex m_lock;
    QStringList m_names;
};

// Work in progress: the picture being worked on, the autosave's count, the last failure.
struct WorkInProgress
{
    int16_t WorkPicNo = 0;    // picture the thumbnail steps work on; -1 after every open
    QImage WorkPicture;       // working picture; emptied by AlbumClose
    int16_t AutoSaveTick = 0; // 0..9
    QString ErrMsg;
    // Shared by copies of the state: a copy made for work beside the window tells the same list.
    std::shared_ptr<PreviewThumbnails> PreviewsUsed = std::make_shared<PreviewThumbnails>();
};

// All of it. A function that reads one part takes that part; ControlState converts.
struct ControlState : HostSetup, OpenedAlbum, StockState, WorkInProgress
{
};

} // namespace orvi
