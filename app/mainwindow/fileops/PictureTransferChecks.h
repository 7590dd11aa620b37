#pragma once
// PictureTransferChecks: the refusals before pictures of the open album are moved or
// copied into another folder, and the names they get there. The rules work on facts
// gathered beforehand (TransferFacts), so that a table of cases can test them without
// disk or window; gather() reads those facts from the disk and the control. Nothing here
// changes a file. UI thread for gather(); the rest is pure.

#include "control/base/pictureinfo.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace orvi {
class IORVI;
}

namespace zv {

struct PictureTypes;

// Operations of the picture transfer.
enum class PictureOp { Delete = 1, Move = 2, Copy = 3 };

// What the checks need to know of the source and the target folder.
struct TransferFacts
{
    // Source (the open album).
    bool sourceWritable = true;
    bool sourceNonStockOpen = false;
    int sourcePicNoInFolder = 0;
    bool sourceLocked = false;
    // Target.
    bool targetParentWritable = true;
    bool targetExists = false;
    bool targetDriveWithoutIdentity = false;
    bool targetWritable = true;
    bool targetLocked = false;
    // The target's disk said it is full when its folder (or its parent) was probed: the
    // free-space refusal tells the user, not that the drive cannot be written.
    bool targetFull = false;
    // The target's picture files (plain files, not hidden), and every other name the
    // folder holds (hidden files and folders), which a picture must not take either.
    QStringList targetPictureNames;
    QStringList targetOtherNames;
    // The target's album information: OpenAlbumInfo's result (-1 none, -2 unreadable)
    // and its picture count.
    int targetInfoRead = -1;
    int targetInfoPicN = 0;
};

// A refusal: the message and its title; empty when the check passed.
struct TransferRefusal
{
    QString text;
    QString title;
    bool refused() const { return !text.isEmpty(); }
};

struct DestinationNames
{
    QStringList names;      // one per picture, in list order
    int firstNumbered = -1; // list position of the first picture that got a numbered name
};

class PictureTransferChecks
{
public:
    static constexpr int kMaxPictures = orvi::kMaxPictures;

    // The refusals of a move or a copy in their order, up to the count check. sameFolder:
    // the target is the source folder (or empty).
    static TransferRefusal check(PictureOp op, bool sameFolder, int count, const TransferFacts& facts);

    // The pictures' names in the target: a source name that clashes (ignoring case) with a
    // name in the target, or with a name given to an earlier picture of the list, gets the
    // first free numbered form (IMG_0001.JPG -> IMG_0001[1].JPG, X[7].JPG -> X[8].JPG).
    static DestinationNames destinationNames(const QStringList& sourceNames, const QStringList& takenNames);
    // The numbered form of a name with the number n: stem + "[" + n + "]." + extension,
    // where a base ending in "[digits]" has those removed from the stem; firstNumber
    // receives the number that stands first (digits + 1, else 1).
    static QString numberedStem(const QString& name, qint64& firstNumber);

    // The question after numbering, naming the first numbered picture.
    static QString renameQuestion(PictureOp op, const QString& sourceName, const QString& destinationName);
    static QString renameTitle() { return QStringLiteral("同名確認と名前変更"); }

    // The refusal for a protected target folder and its title.
    static QString protectedTargetText();
    static QString protectedTargetTitle() { return QStringLiteral("ファイルの移動/コピーの制限"); }

    // The facts of a move or copy from the disk and the control: writability by probe
    // files, the edit lock by isLocked, the target's picture files by types, its
    // information from its stock folder or itself. A target that does not exist gets no
    // further look-ups.
    // The source is probed for a move only.
    static TransferFacts gather(PictureOp op, orvi::IORVI& control, const QString& sourceFolder,
                                const QString& targetFolder, const PictureTypes& types,
                                const std::function<bool(const QString&)>& isLocked);

    // The target's parent: the text before its last "/", the folder itself for "/".
    static QString targetParent(const QString& targetFolder);
};

} // namespace zv
