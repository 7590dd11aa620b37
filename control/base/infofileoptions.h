#pragma once
// What the album information files' readers and writer take from their caller: the
// control passes its own state (NonStockOpen, PicExt with B_AviExcuteEnable), the main
// program its variants (folder mask 16, size factor 1000, spare values kept).

#include <QString>
#include <QStringList>

#include <functional>

namespace orvi {

// Fixed names of an information folder (matched ignoring case on disk).
inline const QString kSFolderName = QStringLiteral("sFolder");
inline const QString kRFolderName = QStringLiteral("rFolder");
inline const QString kPFolderName = QStringLiteral("pFolder");
// The information sub-folders an album's information consists of, besides its text file.
inline const QStringList kInfoSubFolderNames{kSFolderName, kRFolderName, kPFolderName};
inline const QString kPicInfo3Name = QStringLiteral("PicInfo3.afi");
inline const QString kPicInfo2Name = QStringLiteral("PicInfo2.afi");
inline const QString kPicInfo1Name = QStringLiteral("PicInfo.afi");
inline const QString kTextPicInfo3Name = QStringLiteral("TextPicInfo3.txt");
inline const QString kTextPicInfo2Name = QStringLiteral("TextPicInfo2.txt");
inline const QString kTextPicInfo1Name = QStringLiteral("TextPicInfo.txt");
// The text information files of all versions, newest first.
inline const QStringList kTextInfoNames{kTextPicInfo3Name, kTextPicInfo2Name, kTextPicInfo1Name};

// The save failures' messages (ErrMsg).
inline const QString kSaveFailedAfi = QStringLiteral("アルバム情報保存でエラーを起こしました(afi)");
inline const QString kSaveFailedTxt = QStringLiteral("アルバム情報保存でエラーを起こしました(txt)");

struct InfoFileOptions
{
    // The control's NonStockOpen: unforced saves are refused.
    bool nonStockOpen = false;
    // GetFileType for the pictures converted from older files; empty types when unset.
    std::function<QString(const QString& fileName)> fileType;
    // Bytes per kilobyte of the older files' FileSizeKB: 1024 (control) or 1000 (main program).
    double sizeFactor = 1024;
    // Mask of ReadPicInfo3's look-up of the information folder: 18 (control, hidden
    // folders too) or 16 (main program).
    int albumFolderMask = 18;
    // The main program's text writer writes ExAlbInfo0/1 and OpPicInfo3 as they stand;
    // the control's empties them in the records while it writes.
    bool keepSpareValues = false;

    // The main program's variants with its own file-type helper.
    static InfoFileOptions mainProgram(std::function<QString(const QString&)> fileType)
    {
        InfoFileOptions o;
        o.fileType = std::move(fileType);
        o.sizeFactor = 1000;
        o.albumFolderMask = 16;
        o.keepSpareValues = true;
        return o;
    }
};

} // namespace orvi
