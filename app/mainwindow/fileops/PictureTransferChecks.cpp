/*
 * Decides whether the open album's pictures may be moved or copied into another folder, and what
 * they are called there. gather() reads the facts once from the disk and the control into a
 * TransferFacts. check() then tests them in a fixed order and returns the first refusal with its
 * title, or an empty one when all pass. destinationNames() gives each clashing picture a free
 * numbered name through numberedStem(). The rest only build box texts; gather() is the only part
 * that reaches the disk or the control.
 */
#include "app/mainwindow/fileops/PictureTransferChecks.h"

#include "app/foundation/albumfiles.h"
#include "app/foundation/pathhelpers.h"
#include "control/IORVI.h"
#include "control/base/albuminfo.h"
#include "control/base/albuminfofiles.h"
#include "control/base/derivednames.h"
#include "control/base/infofileoptions.h"
#include "control/base/pathhelpers.h"
#include "control/base/pictureinfo.h"
#include "control/stock/stockidentity.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/pathjoin.h"
#include "platform/text/crlf.h"

#include <cerrno>
#include <memory>

namespace zv {

namespace {

// Case-insensitive linear search over the first upTo entries, or all of them when upTo is
// negative. destinationNames passes its loop index, which then equals the number of names already
// given, so the whole output list is searched.
bool containsName(const QStringList& names, const QString& name, int upTo = -1)
{
    const int n = upTo < 0 ? int(names.size()) : upTo;
    for (int i = 0; i < n; ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Takes one to nine ASCII digits and nothing else, so "[]" or "[1a]" never count as a number, and
// a number read from the brackets stays below one billion.
bool allDigits(const QString& text)
{
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The count refusal states the target's count n, the arriving count, their sum and the limit. With
// n 40 and count 3 it names a total of 43.
QString countText(PictureOp op, int n, int count)
{
    const bool move = op == PictureOp::Move;
    const QString where = move ? QStringLiteral("移動") : QStringLiteral("コピー");
    return where + QStringLiteral("先のアルバムには写真が ") + QString::number(n) + QStringLiteral("枚、") + kCrLf +
           where + QStringLiteral("予定の写真が ") + QString::number(count) + QStringLiteral("枚で、") + kCrLf +
           QStringLiteral("合計 ") + QString::number(n + count) + QStringLiteral("枚になります。") + kCrLf +
           QStringLiteral("写真枚数がこのプログラムで扱える ") + QString::number(PictureTransferChecks::kMaxPictures) +
           QStringLiteral("枚を") + kCrLf + QStringLiteral("超えますので") + where + QStringLiteral("ができません。");
}

// An exhausted quota counts as a full disk too. The answer is only as good as errno, so it must be
// asked straight after the failed probe.
bool diskFull(int err)
{
    return err == ENOSPC || err == EDQUOT;
}

QString identityText(PictureOp op)
{
    const QString where = op == PictureOp::Move ? QStringLiteral("移動") : QStringLiteral("コピー");
    return where + QStringLiteral("先のドライブは、アルバム情報を保存しない") + kCrLf +
           QStringLiteral("モードで開かれる可能性があります。その場合には") + kCrLf +
           QStringLiteral("アルバム情報が失われる可能性がありますので、") + kCrLf + QStringLiteral("ファイルを") +
           where + QStringLiteral("できません。");
}

} // namespace

// The first rule that fires is returned, so a move from an unwritable source is refused for that
// even when the target is unwritable too. Source rules run for a move only, matching the source
// facts gather() fills.
TransferRefusal PictureTransferChecks::check(PictureOp op, bool sameFolder, int count, const TransferFacts& f)
{
    const bool move = op == PictureOp::Move;
    const QString where = move ? QStringLiteral("移動") : QStringLiteral("コピー");
    const QString notWritable = QStringLiteral("このドライブは書き換えできません。");
    if (sameFolder)
        return move ? TransferRefusal{QStringLiteral("移動先が移動元と同一です"), QStringLiteral("画像ファイル移動")}
                    : TransferRefusal{QStringLiteral("コピー先がコピー元と同一です"),
                                      QStringLiteral("画像ファイルコピー")};
    if (move) {
        const QString title = QStringLiteral("移動画像のフォルダ確認");
        if (!f.sourceWritable)
            return {notWritable, title};
        // An album kept without information only because its folder holds too many
        // pictures may give some away; any other such album would lose their records.
        if (f.sourceNonStockOpen && f.sourcePicNoInFolder <= kMaxPictures)
            return {QStringLiteral("現在このアルバムはアルバム情報を") + kCrLf +
                        QStringLiteral("保存しないモードで開かれていますので、") + kCrLf +
                        QStringLiteral("画像の移動はできません。"),
                    title};
        if (f.sourceLocked)
            return {QStringLiteral("移動画像のフォルダが編集不可に") + kCrLf + QStringLiteral("設定されています。"),
                    title};
    }
    // A parent that failed its write probe only because the disk is full is not refused here.
    if (!f.targetParentWritable && !f.targetFull)
        return {where + QStringLiteral("先のドライブは書き込みできません。"),
                where + QStringLiteral("先ドライブ書き込みチェック")};
    // A target that does not exist yet passes, because gather() stopped before reading its other
    // facts and the remaining rules would see only defaults.
    if (!f.targetExists)
        return {};
    if (f.targetDriveWithoutIdentity)
        return {identityText(op), QStringLiteral("アルバム上消失の可能性チェック")};
    const QString title = where + QStringLiteral("先のフォルダ確認");
    if (!f.targetWritable && !f.targetFull)
        return {notWritable, title};
    if (f.targetLocked)
        return {(move ? QStringLiteral("移動画像") : QStringLiteral("コピー先")) +
                    QStringLiteral("のフォルダが編集不可に") + kCrLf + QStringLiteral("設定されています。"),
                title};
    // An information file that exists but cannot be read would be replaced by one that
    // holds only the arriving pictures: the target's own records would be lost.
    if (f.targetInfoRead == -2)
        return {where + QStringLiteral("先のアルバム情報を読み込めませんので、") + kCrLf +
                    QStringLiteral("ファイルを") + where + QStringLiteral("できません。"),
                title};
    // The information may list more pictures than the folder holds; the records appended
    // to it must stay within the table.
    const int n = std::max(int(f.targetPictureNames.size()), f.targetInfoRead > 0 ? f.targetInfoPicN : 0);
    if (n + count > kMaxPictures)
        return {countText(op, n, count), where + QStringLiteral("先の写真枚数確認")};
    return {};
}

// Worked case: "X[7].JPG" has the base "X[7]". The "[" is searched from three before the end, so
// at least one character must sit inside the brackets. "7" is all digits, so firstNumber becomes 8
// and the stem is "X". "IMG[1a].JPG" keeps its whole base as stem and starts at 1.
QString PictureTransferChecks::numberedStem(const QString& name, qint64& firstNumber)
{
    const QString base = orvi::GetFileBaseName(name);
    firstNumber = 1;
    if (base.endsWith(QLatin1Char(']')) && base.size() >= 3) {
        const int open = base.lastIndexOf(QLatin1Char('['), base.size() - 3);
        if (open >= 0) {
            const QString inside = base.mid(open + 1, base.size() - open - 2);
            if (allDigits(inside)) {
                firstNumber = inside.toLongLong() + 1;
                return base.left(open);
            }
        }
    }
    return base;
}

// Worked case: sources "A.JPG" and "a.jpg" with nothing taken. The first keeps its name. The
// second clashes with it ignoring case, so it becomes "a[1].jpg" and firstNumbered is 1.
// Extensions keep the source's case.
DestinationNames PictureTransferChecks::destinationNames(const QStringList& sourceNames, const QStringList& takenNames)
{
    DestinationNames out;
    for (int i = 0; i < sourceNames.size(); ++i) {
        const QString& name = sourceNames[i];
        if (!containsName(takenNames, name) && !containsName(out.names, name, i)) {
            out.names.append(name);
            continue;
        }
        qint64 number = 1;
        const QString stem = numberedStem(name, number);
        const QString ext = orvi::GetExtension(name);
        const QString tail = ext.isEmpty() ? QStringLiteral("]") : QStringLiteral("].") + ext;
        QString candidate;
        // Counts up from numberedStem's first number until a candidate is free in both lists; the
        // lists are finite, so the loop ends.
        for (;; ++number) {
            candidate = stem + QLatin1Char('[') + QString::number(number) + tail;
            if (!containsName(takenNames, candidate) && !containsName(out.names, candidate, i))
                break;
        }
        out.names.append(candidate);
        if (out.firstNumbered < 0)
            out.firstNumbered = i;
    }
    return out;
}

QString PictureTransferChecks::renameQuestion(PictureOp op, const QString& sourceName, const QString& destinationName)
{
    const bool move = op == PictureOp::Move;
    return (move ? QStringLiteral("移動先") : QStringLiteral("コピー先")) +
           QStringLiteral("に同名のファイルがありますので、名前を変更します。") + kCrLf + kCrLf +
           (move ? QStringLiteral("元のファイル名　　   : ") : QStringLiteral("元のファイル名　　 : ")) + sourceName +
           kCrLf + kCrLf + QStringLiteral("変更後のファイル名 : ") + destinationName + kCrLf + kCrLf +
           QStringLiteral("上記以外も同名のファイルは同様に変更します。") + kCrLf + kCrLf +
           QStringLiteral("よろしいですか？") + kCrLf + kCrLf +
           (move ? QStringLiteral("変更しない場合にはファイル移動は出来ません。")
                 : QStringLiteral("変更しない場合にはファイルコピーは出来ません。"));
}

QString PictureTransferChecks::protectedTargetText()
{
    // The same folders as the open's notice names, in the words of this system.
    return QStringLiteral("このフォルダには移動/コピーできません。") + kCrLf + kCrLf +
           QStringLiteral("このプログラムでは安全のため以下のフォルダへは移動/コピーできません。") + kCrLf + kCrLf +
           QStringLiteral("システムのフォルダ (/usr, /etc, /var など)、ゴミ箱") + kCrLf + kCrLf +
           QStringLiteral("(操作するにはファイルマネージャを使用してください)");
}

// When GetParentPath gives nothing, as for "/", the folder itself is probed, so the write probe
// always has a path.
QString PictureTransferChecks::targetParent(const QString& targetFolder)
{
    const QString parent = GetParentPath(targetFolder);
    return parent.isEmpty() ? targetFolder : parent;
}

TransferFacts PictureTransferChecks::gather(PictureOp op, orvi::IORVI& control, const QString& sourceFolder,
                                            const QString& targetFolder, const PictureTypes& types,
                                            const std::function<bool(const QString&)>& isLocked)
{
    TransferFacts f;
    if (op == PictureOp::Move) {
        f.sourceWritable = orvi::IsFolderWritable(sourceFolder);
        f.sourceNonStockOpen = control.NonStockOpen();
        f.sourcePicNoInFolder = control.PicNoInFolder();
        // An empty isLocked is not called; the folder then counts as unlocked.
        f.sourceLocked = isLocked && isLocked(sourceFolder);
    }
    f.targetParentWritable = orvi::IsFolderWritable(targetParent(targetFolder));
    // errno is read right after the parent probe fails. A failing probe of the target below
    // overwrites this value; a writable target keeps the parent's value.
    f.targetFull = !f.targetParentWritable && diskFull(errno);
    f.targetExists = fileAttributes(targetFolder) >= 0;
    if (!f.targetExists)
        return f;
    f.targetDriveWithoutIdentity =
        !orvi::StockIdentity::identifiable(orvi::StockIdentity::GetFolderDriveInfo(targetFolder), targetFolder);
    f.targetWritable = orvi::IsFolderWritable(targetFolder);
    if (!f.targetWritable)
        f.targetFull = diskFull(errno);
    f.targetLocked = isLocked && isLocked(targetFolder);
    ListPictureFiles(targetFolder, f.targetPictureNames, types);
    QList<DirEntry> all;
    // Hidden entries and subfolders are listed too. Each name that is not a picture file goes to
    // targetOtherNames, so the two lists together hold every name a picture must not take.
    dirList(childPath(targetFolder, QStringLiteral("*")), Attr::Hidden | Attr::Directory, all);
    for (const DirEntry& e : all)
        if (!containsName(f.targetPictureNames, e.name))
            f.targetOtherNames.append(e.name);
    const QString stock = control.SearchStockFolder(targetFolder);
    auto album = std::make_unique<orvi::AlbumInfo>();
    auto pictures = std::make_unique<orvi::PictureTable>();
    bool old = false;
    const QString infoFolder = stock.isEmpty() ? targetFolder : stock;
    f.targetInfoRead = orvi::OpenAlbumInfo(infoFolder, *album, *pictures, old);
    f.targetInfoPicN = f.targetInfoRead > 0 ? album->PicN : 0;
    // A file that none of the readers took is damaged information, not the lack of it.
    if (f.targetInfoRead == orvi::kInfoNone && HoldsAlbumInformation(infoFolder))
        f.targetInfoRead = orvi::kInfoFailure;
    return f;
}

} // namespace zv
