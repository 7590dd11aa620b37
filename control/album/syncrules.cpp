/*
 * Rules for matching an album's picture records against the files in its folder, with the Japanese
 * texts of the prompts and notices they lead to. checkRecord classifies a record by comparing its
 * stored modified date and length with the file's, using hourDistance and quarterHourRemainder on
 * whole seconds; isRenameCandidate applies the same tests to a file under another name. Both read
 * a pixel size through the given reader only when cheaper tests leave the answer open. The other
 * helpers build records, compact tables, list names an info folder keeps and sum sizes.
 */
#include "control/album/syncrules.h"

#include "control/base/filetime.h"
#include "control/base/pathhelpers.h"
#include "platform/text/crlf.h"

#include <QLocale>

#include <cmath>
#include <limits>
#include <optional>

namespace orvi {

namespace {

using zv::kCrLf;

// Rounds toward minus infinity: -1 / 3600 gives -1 where C++ division gives 0, so a second before
// an hour mark falls in the earlier hour.
int64_t floorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

int64_t SyncRules::wholeSeconds(double date)
{
    return FileTime::wholeSeconds(date);
}

int64_t SyncRules::hourDistance(double a, double b)
{
    // Counts hour marks crossed, not elapsed time: 3599 and 3600 seconds are 1 apart, 0 and 86399
    // are 23.
    const int64_t ha = floorDiv(wholeSeconds(a), 3600);
    const int64_t hb = floorDiv(wholeSeconds(b), 3600);
    return ha > hb ? ha - hb : hb - ha;
}

int SyncRules::quarterHourRemainder(double fileTime, double stored)
{
    const int64_t diff = wholeSeconds(fileTime) - wholeSeconds(stored);
    // Brought into 0..899: a difference of -100 leaves -100, which becomes 800.
    int64_t rem = diff % 900;
    if (rem < 0)
        rem += 900;
    return int(rem);
}

RecordCheck SyncRules::checkRecord(const PictureInfo& rec, qint64 length, double modified, bool picExtension,
                                   bool oldAlbum, const PixelSizeReader& pixelSize)
{
    // Missing is decided before the file's length is looked at: a zero recorded size or a
    // non-picture extension.
    if (rec.FileSize == 0 || !picExtension)
        return RecordCheck::Missing;
    // An editor or a copy that died while writing leaves the name without its picture: the
    // record and its texts wait for the picture to come back.
    if (length == 0)
        return RecordCheck::Unreadable;
    if (FileTime::sameSecond(modified, rec.ModifiedDate) && length == rec.FileSize)
        return RecordCheck::Unchanged;
    // For an old album any other difference still counts as unchanged, and no pixel size is read.
    if (oldAlbum)
        return RecordCheck::Unchanged;
    // The outer optional tells whether the reader has run and the inner holds its answer, so
    // pixelSize runs at most once.
    std::optional<std::optional<QSize>> read;
    const auto size = [&]() -> const std::optional<QSize>& {
        if (!read)
            read = pixelSize();
        return *read;
    };
    // What the file under the name is now, when it is not the recorded picture: another
    // picture (read again as a new one) or nothing that can be read.
    const auto changed = [&] { return size() ? RecordCheck::Replaced : RecordCheck::Unreadable; };
    // A day or more of hour marks apart always counts as changed.
    if (hourDistance(modified, rec.ModifiedDate) >= 24)
        return changed();
    const int rem = quarterHourRemainder(modified, rec.ModifiedDate);
    // A whole number of quarter hours is a change of time zone or summer time, not an edit.
    if (rem == 0 && length == rec.FileSize)
        return RecordCheck::Unchanged;
    // rec.FileSize is nonzero here; e.g. 1,000,000 recorded against 1,150,000 now gives 0.15.
    const double change = std::fabs(double(length - rec.FileSize)) / double(rec.FileSize);
    // A small size change plus 1 to 9 seconds past a whole number of quarter hours, e.g. 12:15:05
    // against 12:00:00 (905 s, remainder 5), gives Resaved for the same pixel size and Rotated for
    // a swapped one.
    if (change < 0.2 && rem >= 1 && rem <= 9 && size()) {
        if (size()->width() == rec.PicWidth && size()->height() == rec.PicHeight)
            return RecordCheck::Resaved;
        if (size()->width() == rec.PicHeight && size()->height() == rec.PicWidth)
            return RecordCheck::Rotated;
    }
    return changed();
}

bool SyncRules::isRenameCandidate(const PictureInfo& rec, const FolderFile& file, const PixelSizeReader& pixelSize)
{
    // The cheap tests come first, so the pixel size is read only for a file of the exact recorded
    // size within a day and a whole number of quarter hours.
    if (file.size != rec.FileSize)
        return false;
    if (hourDistance(file.modified, rec.ModifiedDate) >= 24)
        return false;
    if (quarterHourRemainder(file.modified, rec.ModifiedDate) != 0)
        return false;
    const std::optional<QSize> size = pixelSize();
    return size && size->width() == rec.PicWidth && size->height() == rec.PicHeight;
}

QString SyncRules::renameTitle()
{
    return QStringLiteral("変更ファイル名選択");
}

QString SyncRules::renamePrompt(const PictureInfo& rec, const QString& modifiedText, const QStringList& candidates)
{
    QStringList lines;
    lines << QStringLiteral("ファイル名       : ") + rec.FileName;
    lines << QStringLiteral("ファイル変更日時 : ") + modifiedText;
    lines << QStringLiteral("ファイル容量     : ") + QString::number(rec.FileSize);
    lines << QStringLiteral("のファイルが見つかりません。");
    // The desktop's file manager stands where the Windows texts named Explorer.
    lines << QStringLiteral("ファイルマネージャでファイル名が変更されたと思われます。");
    lines << QStringLiteral("以下の候補ファイルが見つかりました。");
    lines << QStringLiteral("その内のどれにするか番号を入力して下さい。");
    lines << QString();
    // Candidates are numbered from 1, the numbers parseRenameAnswer expects.
    for (int n = 0; n < candidates.size(); ++n)
        lines << QString::number(n + 1) + QStringLiteral(" : ") + candidates[n];
    lines << QString();
    lines << QStringLiteral("キャンセルをクリックした場合には、");
    lines << QStringLiteral("新しく追加されたファイルとして扱われますので、");
    lines << QStringLiteral("タイトルやコメントなどの情報は引き継がれません。");
    return lines.join(kCrLf);
}

QString SyncRules::notNumberMessage()
{
    return QStringLiteral("数値を半角で入力して下さい。");
}

QString SyncRules::rangeMessage(int candidateCount)
{
    return QStringLiteral("範囲オーバーです。") + kCrLf + kCrLf + QStringLiteral("1 ～ ") +
           QString::number(candidateCount) + QStringLiteral(" の範囲にして下さい。");
}

SyncRules::RenameAnswer SyncRules::parseRenameAnswer(const QString& text, int candidateCount)
{
    const QString trimmed = text.trimmed();
    // Blank input, whitespace only included, is a cancel.
    if (trimmed.isEmpty())
        return {AnswerKind::Cancelled, -1};
    // Only half-width digits count as a number; a full-width "１" gets the half-width notice.
    for (const QChar c : trimmed) {
        if (c.unicode() > 0x7f)
            return {AnswerKind::NotNumber, -1};
    }
    bool ok = false;
    // Parsed with the C locale, so a decimal point is read the same on every system.
    const double value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return {AnswerKind::NotNumber, -1};
    // The range is checked before rounding: with 3 candidates 0.6 is out of range, while 3.4
    // passes and rounds to index 2.
    if (value < 1 || value > candidateCount)
        return {AnswerKind::OutOfRange, -1};
    // Halves go to the even neighbour (the default rounding mode).
    const int index = int(std::nearbyint(value - 1));
    return {AnswerKind::Chosen, index};
}

QString SyncRules::changedFilesTitle()
{
    return QStringLiteral("ほかのプログラムで変更された写真");
}

QString SyncRules::changedFilesMessage(const QStringList& readAgain, const QStringList& unreadable)
{
    QStringList lines;
    // Each section appears only when its list has names, with a blank line between the two; two
    // empty lists give an empty string.
    if (!readAgain.isEmpty()) {
        lines << QStringLiteral("次の写真はファイルがほかのプログラムで変更されていたため、");
        lines << QStringLiteral("新しい写真として読み直し、アルバムの最後に移しました。");
        lines << QStringLiteral("タイトルとコメントは引き継いでいます。");
        lines << QString();
        lines << readAgain;
    }
    if (!unreadable.isEmpty()) {
        if (!lines.isEmpty())
            lines << QString();
        lines << QStringLiteral("次の写真はファイルが空になったか、読めなくなっています。");
        lines << QStringLiteral("アルバムの中の位置、タイトルとコメントはそのまま残しています。");
        lines << QString();
        lines << unreadable;
    }
    return lines.join(kCrLf);
}

QString SyncRules::limitTitle()
{
    return QStringLiteral("写真枚数オーバー");
}

QString SyncRules::limitMessage(bool writableDisk, int picNoInFolder)
{
    QStringList lines;
    lines << QStringLiteral("写真ファイル枚数がこのプログラムでサポートしている");
    lines << QStringLiteral("３００枚を超えていますので、最初に検出された３００枚");
    lines << QStringLiteral("のみを、NonStockOpenで開きます。");
    lines << QString();
    if (writableDisk) {
        lines << QStringLiteral("写真を別のフォルダに移動して、それぞれ３００枚以下に");
        lines << QStringLiteral("なるようにしてください。");
    } else {
        lines << QStringLiteral("フォルダ全体を固定ディスクなどにコピーし、更にフォル");
        lines << QStringLiteral("ダを分割して、それぞれ３００枚以下になるようにしてく");
        lines << QStringLiteral("ださい。");
    }
    lines << QString();
    lines << QStringLiteral("写真ファイル数 : ") + QString::number(picNoInFolder);
    return lines.join(kCrLf);
}

void SyncRules::sortByTakeDate(QList<NewPicture>& entries, const std::function<int(double, double)>& compare)
{
    // Exchange sort: after pass p slot p holds the earliest remaining date by compare; equal dates
    // may change order.
    for (qsizetype p = 0; p < entries.size(); ++p) {
        for (qsizetype q = p + 1; q < entries.size(); ++q) {
            if (compare(entries[p].takeDate, entries[q].takeDate) > 0)
                entries.swapItemsAt(p, q);
        }
    }
}

PictureInfo SyncRules::newRecord(const NewPicture& entry, QSize pixelSize)
{
    PictureInfo rec;
    rec.OriginFileName = entry.name;
    rec.FileName = entry.name;
    rec.FileType = entry.fileType;
    rec.ModifiedDate = entry.modified;
    rec.TakeDate = entry.takeDate;
    rec.Selected = false;
    rec.TrimBackColor = kButtonFaceColor;
    rec.PicModified = false;
    rec.NonOverScan = false;
    // The 32-bit length field and the 16-bit pixel fields hold the largest value they can
    // rather than a wrapped one.
    rec.FileSize = int32_t(std::min<qint64>(entry.size, std::numeric_limits<int32_t>::max()));
    rec.PicWidth = int16_t(std::clamp(pixelSize.width(), 0, int(std::numeric_limits<int16_t>::max())));
    rec.PicHeight = int16_t(std::clamp(pixelSize.height(), 0, int(std::numeric_limits<int16_t>::max())));
    rec.OpPicInfo0 = QVariant::fromValue<short>(1);
    rec.OpPicInfo1 = QVariant::fromValue<short>(1);
    return rec;
}

int SyncRules::compact(PictureTable& pictures, InvDispFlags& invDisp, const SlotMarks& keep, int count)
{
    // invDisp is compacted with the same marks first, so its slots stay aligned with the pictures;
    // the count returned is the pictures table's.
    compactSlots(invDisp, keep, count);
    return compactSlots(pictures, keep, count);
}

bool SyncRules::isBlankOriginName(const QString& name)
{
    // Empty, one half-width space or one full-width space counts as blank.
    return name.isEmpty() || name == QStringLiteral(" ") || name == QStringLiteral("　");
}

QSet<QString> SyncRules::sFolderNames(const QStringList& thumbNames)
{
    QSet<QString> names;
    names.reserve(thumbNames.size() * 2);
    for (const QString& base : thumbNames) {
        if (base.isEmpty())
            continue;
        // Each base expects a thumbnail with and without a trailing j; names are case-folded so
        // lookups ignore case, and empty bases are skipped.
        names.insert((base + QStringLiteral("j.jpg")).toCaseFolded());
        names.insert((base + QStringLiteral(".jpg")).toCaseFolded());
    }
    return names;
}

QSet<QString> SyncRules::rFolderNames(const QStringList& rotatedNames)
{
    QSet<QString> names;
    names.reserve(rotatedNames.size());
    for (const QString& name : rotatedNames) {
        if (!name.isEmpty())
            names.insert(name.toCaseFolded());
    }
    return names;
}

bool SyncRules::keepInSFolder(const QString& fileName, const QSet<QString>& expected)
{
    // Any .afi file is kept; other names must be in expected, which has to be case-folded like the
    // sets built above.
    return sameName(GetExtension(fileName), QStringLiteral("afi")) || expected.contains(fileName.toCaseFolded());
}

bool SyncRules::keepInRFolder(const QString& fileName, const QSet<QString>& expected)
{
    return expected.contains(fileName.toCaseFolded());
}

int32_t SyncRules::totalSize(const PictureTable& pictures, int count)
{
    int64_t sum = 0;
    for (int i = 0; i < count && i < kMaxPictures; ++i)
        sum += pictures[i].FileSize;
    // Summed in 64 bits, then clamped: two records of 2,000,000,000 give 2,147,483,647 rather than
    // a wrapped value.
    return int32_t(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace orvi
