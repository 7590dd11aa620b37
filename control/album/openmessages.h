#pragma once
// OpenMessages: the texts that opening an album shows or leaves in ErrMsg, and the
// titles of its boxes. Lines are joined with CR LF, as every box of the control.

#include <QString>

namespace orvi {

class OpenMessages
{
public:
    static inline const QString kTitleAlbumOpen = QStringLiteral("AlbumOpen");
    static inline const QString kTitleNewAlbum = QStringLiteral("新規アルバムオープン");
    static inline const QString kTitleMismatch = QStringLiteral("アルバム情報不一致確認");
    static inline const QString kTitleFileMatch = QStringLiteral("アルバム情報とファイル名の一致確認");
    static inline const QString kTitleAtoB = QStringLiteral("A→B変換");
    static inline const QString kTitleConvert = QStringLiteral("AlbInfoToBmodeConvert");
    static inline const QString kConvertError = QStringLiteral("Error");

    static QString albumAlreadyOpen();
    // The folder is missing or hidden; the path follows on a line of its own.
    static QString folderNotFound(const QString& path);
    static QString modeUndecided();
    static QString infoUnreadable();
    // B mode, a disk without serial number and label and a short path.
    static QString newAlbumQuestion();
    // Files of a removable disk do not match the stock information; readOnly adds the
    // note that Yes lifts the read-only mark.
    static QString mismatchQuestion(bool readOnly);
    // The detail box of the file check.
    static QString countMismatch(int recordCount, int fileCount);
    static QString missingFilesHead();
    static QString missingFileLine(int number, const QString& fileName);
    static QString missingFilesMore();
    // The "A→B変換" notice.
    static QString unidentifiableDiskText();
    // The stock table cannot hold the folder's path or its drive's label: the album opens
    // without saving. The path follows on a line of its own.
    static QString unstorableFolderText(const QString& path);
};

} // namespace orvi
