#pragma once
// The rules and texts of copying selected pictures out of the open album (the File menu's
// "選択写真をコピー" and "選択写真の元画像をコピー"): which file each copy comes from and what
// it is called, when a destination folder is refused, and the boxes of the command.
// Pure functions; paths are POSIX paths.

#include <QDateTime>
#include <QString>

namespace zv {

// mnuPicSend copies what the album shows (the corrected copy where there is one) and
// writes the shooting date into JPEG copies; mnuFileSend copies the picture files.
enum class SendKind { Shown, Source };

QString sendTitle(SendKind kind);
QString sendExplanation(SendKind kind);
QString sendFolderCaption();
QString sendNothingSelectedText();

// True when the folder is the documents folder itself or lies inside it (letter case
// ignored): the only place a user with limited rights may write to.
bool insideDocumentsFolder(const QString& folder, const QString& myDocumentsPath);

// What the destination check found, in the order it is made.
struct SendTargetFacts
{
    bool limitedRightsUser = false;
    bool insideDocuments = true;
    bool sameAsAlbum = false;
    bool writable = true;
    bool editLocked = false;
};
// The refusal of the first failing check, or an empty text when the folder is accepted.
QString sendTargetRefusal(const SendTargetFacts& facts);

// The question when the destination would hold more than 300 pictures; empty when the
// total is at most 300.
QString sendOverLimitQuestion(int existingPictures, int selectedPictures);

// One picture's copy: where it comes from, the copy's name and whether the shooting date
// is written into it.
struct SendItem
{
    QString source;
    QString name;
    bool writeDate = false;
};
// correctedCopy is the picture's corrected copy in the information folder (used only when
// picModified); takeDateCopyEnable is the setting's value.
SendItem planSendItem(SendKind kind, const QString& albumFolder, const QString& fileName, bool picModified,
                      const QString& correctedCopy, int takeDateCopyEnable);

// "1,235": bytes in thousands, rounded, thousands grouped with commas.
QString kiloBytesText(qint64 bytes);
QString sendReadOnlyText(const QString& name);
QString sendHiddenText(const QString& name);
QString sendCopyErrorText(const QString& name);
QString sendOverwriteTitle();
QString sendOverwriteQuestion(const QString& name, qint64 existingSize, const QDateTime& existingTime, qint64 newSize,
                              const QDateTime& newTime);

} // namespace zv
