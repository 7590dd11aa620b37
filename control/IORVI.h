#pragma once
// IORVI: the dispatch interface of the album information control, one pure virtual
// member per slot, in slot order (the host depends on names, parameters and order).
// Property gets are `T Name(index...)`, lets `void setName(index..., value)`; the
// write-only lets whose names begin with "Set" keep their names.
// Types: text QString, date double (days since 1899-12-30), 16-bit int16_t, 32-bit
// int32_t, boolean bool, variant QVariant keeping its type (short, int, QString or
// invalid for empty). Parameters passed by reference that a member does not write back
// are const references, so that they can carry defaults; the ones written back
// (SearchStockFolder's StockNo, ReadTakeDate's TakeDate) are plain references.
// Used on the UI thread only.

#include "control/base/orviexport.h"
#include "control/base/readtexts.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>

namespace orvi {

class ORVI_EXPORT IORVI
{
public:
    virtual ~IORVI() = default;

    // Set-up and open-album state.
    virtual void SetCurrentUserFolder(const QString& value) = 0; // 1
    virtual void SetAllUsersFolder(const QString& value) = 0;    // 2
    virtual void setMyDocumentFolder(const QString& value) = 0;  // 3
    virtual bool UseAllUsersFolder() = 0;                        // 4
    virtual void setB_Mode(int16_t value) = 0;                   // 5
    virtual void setB_AviExcuteEnable(int16_t value) = 0;        // 6
    virtual void setLimitOfRightsUser(bool value) = 0;           // 7
    virtual bool AlbOpened() = 0;                                // 8
    virtual QString AlbOpenMode() = 0;                           // 9
    virtual bool TempReadOnly() = 0;                             // 10
    virtual int16_t DriveType() = 0;                             // 11
    virtual int32_t SerialNumber() = 0;                          // 12
    virtual bool DrvDirect() = 0;                                // 13
    virtual QString VolumeName() = 0;                            // 14
    virtual void SetLeedSavePicType(int32_t value) = 0;          // 15
    virtual bool IsPicExtension(const QString& FileName) = 0;    // 16
    virtual bool OldAlbum() = 0;                                 // 17

    // Stock table.
    virtual int16_t StockNMax() = 0;                                                           // 18
    virtual void setStockNMax(int16_t value) = 0;                                              // 19
    virtual int16_t StockNo() = 0;                                                             // 20
    virtual bool NonStockOpen() = 0;                                                           // 21
    virtual int16_t PicNoInFolder() = 0;                                                       // 22
    virtual int16_t StockN() = 0;                                                              // 23
    virtual QString STFolderName(int16_t iStockNo) = 0;                                        // 24
    virtual int32_t STSerialNumber(int16_t iStockNo) = 0;                                      // 25
    virtual QString STVolumeName(int16_t iStockNo) = 0;                                        // 26
    virtual int16_t STFolderNo(int16_t iStockNo) = 0;                                          // 27
    virtual QVariant TotalStockSize() = 0;                                                     // 28
    virtual void setTotalStockSize(const QVariant& value) = 0;                                 // 29
    virtual QString AlbInfoFolder() = 0;                                                       // 30
    virtual void ReOpenStockInfo() = 0;                                                        // 31
    virtual void ReSaveStockInfo() = 0;                                                        // 32
    virtual void StockAllDelete() = 0;                                                         // 33
    virtual QString SearchStockFolder(const QString& AlbFolder, int16_t& StockNo) = 0;         // 34
    virtual bool ChangeVolumeName(const QString& PathName, const QString& New_VolumeName) = 0; // 35

    // Album properties.
    virtual QString AlbTitle() = 0;                        // 36
    virtual void setAlbTitle(const QString& value) = 0;    // 37
    virtual QString AlbComment() = 0;                      // 38
    virtual void setAlbComment(const QString& value) = 0;  // 39
    virtual double AlbDate() = 0;                          // 40
    virtual void setAlbDate(double value) = 0;             // 41
    virtual int16_t PicN() = 0;                            // 42
    virtual int32_t TotalSize() = 0;                       // 43
    virtual int16_t IndexPicNo() = 0;                      // 44
    virtual void setIndexPicNo(int16_t value) = 0;         // 45
    virtual bool ReadOnlyAlb() = 0;                        // 46
    virtual void setReadOnlyAlb(bool value) = 0;           // 47
    virtual QVariant ExAlbInfo0() = 0;                     // 48
    virtual void setExAlbInfo0(const QVariant& value) = 0; // 49
    virtual QVariant ExAlbInfo1() = 0;                     // 50
    virtual void setExAlbInfo1(const QVariant& value) = 0; // 51
    virtual bool WritableDisk() = 0;                       // 52
    virtual bool RenameAbleFolder() = 0;                   // 53
    virtual bool PicInfoAfiBeeing() = 0;                   // 54
    virtual bool MatchSpace() = 0;                         // 55

    // Picture properties, indexed by picture number 0..PicN-1.
    virtual QString OriginFileName(int16_t PicNo) = 0;                       // 56
    virtual void setOriginFileName(int16_t PicNo, const QString& value) = 0; // 57
    virtual QString FileName(int16_t PicNo) = 0;                             // 58
    virtual QString FileType(int16_t PicNo) = 0;                             // 59
    virtual double ModifiedDate(int16_t PicNo) = 0;                          // 60
    virtual double TakeDate(int16_t PicNo) = 0;                              // 61
    virtual void setTakeDate(int16_t PicNo, double value) = 0;               // 62
    virtual int16_t PicWidth(int16_t PicNo) = 0;                             // 63
    virtual int16_t PicHeight(int16_t PicNo) = 0;                            // 64
    virtual int32_t FileSize(int16_t PicNo) = 0;                             // 65
    virtual int32_t ModFileSize(int16_t PicNo) = 0;                          // 66
    virtual QString Title(int16_t PicNo) = 0;                                // 67
    virtual void setTitle(int16_t PicNo, const QString& value) = 0;          // 68
    virtual QString Comment(int16_t PicNo) = 0;                              // 69
    virtual void setComment(int16_t PicNo, const QString& value) = 0;        // 70
    virtual bool Selected(int16_t PicNo) = 0;                                // 71
    virtual void setSelected(int16_t PicNo, bool value) = 0;                 // 72
    virtual int16_t ThumbL(int16_t PicNo) = 0;                               // 73
    virtual int16_t ThumbT(int16_t PicNo) = 0;                               // 74
    virtual int16_t ThumbW(int16_t PicNo) = 0;                               // 75
    virtual int16_t ThumbH(int16_t PicNo) = 0;                               // 76
    virtual bool Fliped(int16_t PicNo) = 0;                                  // 77
    virtual int32_t RotAngle(int16_t PicNo) = 0;                             // 78
    virtual int32_t Intensity(int16_t PicNo) = 0;                            // 79
    virtual int32_t Contrast(int16_t PicNo) = 0;                             // 80
    virtual int32_t Gamma(int16_t PicNo) = 0;                                // 81
    virtual int32_t Hue(int16_t PicNo) = 0;                                  // 82
    virtual int32_t Saturation(int16_t PicNo) = 0;                           // 83
    virtual int32_t Sharpen(int16_t PicNo) = 0;                              // 84
    virtual bool Triming(int16_t PicNo) = 0;                                 // 85
    virtual int32_t TrimBackColor(int16_t PicNo) = 0;                        // 86
    virtual bool PicModified(int16_t PicNo) = 0;                             // 87
    virtual bool NonOverScan(int16_t PicNo) = 0;                             // 88
    virtual void setNonOverScan(int16_t PicNo, const bool& value) = 0;       // 89
    virtual QVariant OpPicInfo0(int16_t PicNo) = 0;                          // 90
    virtual void setOpPicInfo0(int16_t PicNo, const QVariant& value) = 0;    // 91
    virtual QVariant OpPicInfo1(int16_t PicNo) = 0;                          // 92
    virtual void setOpPicInfo1(int16_t PicNo, const QVariant& value) = 0;    // 93
    virtual QVariant OpPicInfo2(int16_t PicNo) = 0;                          // 94
    virtual void setOpPicInfo2(int16_t PicNo, const QVariant& value) = 0;    // 95
    virtual QVariant OpPicInfo3(int16_t PicNo) = 0;                          // 96
    virtual void setOpPicInfo3(int16_t PicNo, const QVariant& value) = 0;    // 97
    virtual bool InvDispFile(int16_t PicNo) = 0;                             // 98
    virtual bool Edited() = 0;                                               // 99
    virtual void setTemporaryOpenMsgDisp(const int16_t& value) = 0;          // 100
    virtual int16_t TemporaryOpenMsgDisp() = 0;                              // 101
    virtual QString ErrMsg() = 0;                                            // 102

    // Album methods.
    virtual void AlbumOpen(const QString& FolderName, bool RenameAbleFolder, const bool& NewMake = false,
                           const bool& Silent = false, bool TempMode = false, bool ReadOnlyMode = false,
                           bool NonStockOpenMode = false) = 0;                                           // 103
    virtual void DeleteBmodeAlbInfoThumbF(const QString& AlbFolder, const int16_t& extStockNo = -1) = 0; // 104
    virtual bool AlbumClose(const QString& Msg = QString(), const QString& Title = QString(),
                            const bool& Silent = false) = 0; // 105
    virtual void ReSaveAlbumInfo() = 0;                      // 106

    // Picture methods.
    virtual void AddNewPicFile(int16_t SelPicN, const QList<QString>& FileName) = 0; // 107
    virtual void
    AddPicFileWithInfo(int16_t SelPicN, const QList<QString>& FileName, const QList<QString>& FileType,
                       const QList<double>& ModifiedDate, const QList<double>& TakeDate, const QList<int16_t>& PicWidth,
                       const QList<int16_t>& PicHeight, const QList<int32_t>& FileSize,
                       const QList<int32_t>& ModFileSize, const QList<QString>& Title, const QList<QString>& Comment,
                       const QList<bool>& Selected, const QList<int16_t>& ThumbL, const QList<int16_t>& ThumbT,
                       const QList<int16_t>& ThumbW, const QList<int16_t>& ThumbH, const QList<bool>& Fliped,
                       const QList<int32_t>& RotAngle, const QList<int32_t>& Intensity, const QList<int32_t>& Contrast,
                       const QList<int32_t>& Gamma, const QList<int32_t>& Hue, const QList<int32_t>& Saturation,
                       const QList<int32_t>& Sharpen, const QList<bool>& Triming, const QList<int32_t>& TrimBackColor,
                       const QList<bool>& PicModified,
                       const QList<bool>& NonOverScan) = 0;                          // 108
    virtual void RemovePicFile(int16_t SelPicN, const QList<int16_t>& SelPicNo) = 0; // 109
    virtual void RemovePicInfo(int16_t SelPicN, const QList<int16_t>& SelPicNo,
                               const bool& ThumbNotErase = false) = 0; // 110
    virtual void CompenSation(int16_t PicNo, bool Fliped, int32_t RotAngle, int32_t Intensity, int32_t Contrast,
                              int32_t Gamma, int32_t Hue, int32_t ToneBalance, int32_t Satulation, int32_t Sharpen,
                              bool Triming, int32_t TrimBackColor) = 0;                          // 111
    virtual void PicFileRename(int16_t PicNo, const QString& sNewFileName) = 0;                  // 112
    virtual void MoveOrder(int16_t PuNo, const int16_t& InsNo, const int16_t& MovePicN = 1) = 0; // 113
    virtual void ChangeOrder(const QString& Request, bool Reverse = false) = 0;                  // 114
    virtual void ChangeTakeDate(const QString& Request, double ShiftDate = 0) = 0;               // 115
    virtual bool IsRightPicFile(const QVariant& PicPath, const bool& PicXCheck = false) = 0;     // 116

    // Helpers.
    virtual QString OnlyFolderName2(const QString& PathName) = 0;             // 117
    virtual QString OnlyDriveName(const QString& PathName) = 0;               // 118
    virtual bool ReadTakeDate(const QString& FilePath, double& TakeDate) = 0; // 119

    // Album information with folder operations, and stock maintenance.
    virtual bool MoveAlbInfo(int32_t Mode, const QString& srcAlbum, const QString& dstAlbum = QString(),
                             bool OverWrite = false, const double& srcAlbumDate = -1,
                             const QString& dstCSAlbInfoFile = QString()) = 0; // 120
    virtual bool MoveStockFolder(int32_t Mode, const QString& srcAlbum, const QString& dstAlbum = QString(),
                                 bool OverWrite = false, const double& srcAlbumDate = -1) = 0;  // 121
    virtual void ChangeStockFolderName(const QString& oldFolder, const QString& NewFolder) = 0; // 122
    virtual bool StockOverDelete(const QVariant& MaxStockSize) = 0;                             // 123
    virtual void ConvertAlbInfoBtoA(const QString& RootPath) = 0;                               // 124

    // Not slots: the bytes the open album's records were read with, for a record the program
    // makes from them (a book, a list or trash entry, a tool's copy), so that a copied text
    // holding a damaged byte is saved as this album read it. Empty while no album is open or
    // PicNo lies outside 0..PicN-1.
    virtual ReadTexts AlbumReadTexts() = 0;
    virtual ReadTexts PictureReadTexts(int16_t PicNo) = 0;

    // Not a slot: PicFileRename (112) of each PicNo[i] to NewFileName[i] in turn, each failure
    // reported as its own, with the folders read once for the whole run instead of several
    // times a picture.
    virtual void PicFileRenames(const QList<int16_t>& PicNo, const QList<QString>& NewFileName) = 0;

    // Not a slot: told on the window thread of each picture whose thumbnail files the control
    // made again by itself after they were shown (a picture whose thumbnails came from its Exif
    // preview, its data found damaged afterwards), so that a view showing its thumbnails reads
    // them again. One handler; an empty one tells nobody.
    virtual void setThumbnailRemadeHandler(std::function<void(int16_t PicNo)> handler) = 0;

    // The optional StockNo of slot 34 left out: the row found is not wanted.
    QString SearchStockFolder(const QString& AlbFolder)
    {
        int16_t row = -1;
        return SearchStockFolder(AlbFolder, row);
    }
};

} // namespace orvi
