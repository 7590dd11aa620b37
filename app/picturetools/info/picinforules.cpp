/*
 * Turns one picture's record and its place (album or trash) into the texts of the picture
 * information window, and applies the window's edits back to that record. rows builds the grid,
 * and its first ten content rows are fixed, so actionOf, boxText and commit address cells by those
 * same row numbers. toggle flips the over-scan and display flags in the record in place.
 * pictureFilePath and thumbnailCandidates derive paths from the place, going through the trash's
 * name mapping in trash mode. caption, helpTitle and helpText vary with trashMode, and helpText
 * also with the open mode and whether Exif data was found.
 */
#include "app/picturetools/info/picinforules.h"

#include "app/foundation/folderlisting.h"
#include "app/foundation/internaltrash.h"
#include "control/base/derivednames.h"
#include "control/base/olevariant.h"
#include "platform/text/crlf.h"
#include "platform/text/datevalue.h"

#include <QLocale>

#include <cmath>

namespace zv {

namespace {

// Width and height joined by a multiplication sign, e.g. 640 and 480 give "640×480"; the table
// window's sizeText uses " *" instead.
QString sizeText(const orvi::PictureInfo& p)
{
    return QString::number(p.PicWidth) + QStringLiteral("×") + QString::number(p.PicHeight);
}

// The number a display flag holds; a value that is no number counts as 0.
int flagNumber(const QVariant& value)
{
    bool ok = false;
    const double n = orvi::variantText(value).toDouble(&ok);
    // std::lround rounds a half away from zero, so "1.4" gives 1, "1.5" gives 2 and "-0.5" gives
    // -1; infinity and NaN fall back to 0 like non-numbers.
    return ok && std::isfinite(n) ? int(std::lround(n)) : 0;
}

// Fixed English words for the flip and trimming flags in the processing section, whatever the UI
// language.
QString truth(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

// Only "Trash" in any letter case selects trash mode; an empty or other source counts as album
// mode.
bool PicInfoPlace::trashMode() const
{
    return PicInfoSource.compare(QStringLiteral("Trash"), Qt::CaseInsensitive) == 0;
}

// Only "ReadOnly" matches, so "Writable", "Temporary" and an empty mode all count as writable
// here.
bool PicInfoPlace::readOnly() const
{
    return AlbumOpenMode.compare(QStringLiteral("ReadOnly"), Qt::CaseInsensitive) == 0;
}

QString PicInfoRules::caption(const PicInfoPlace& place, const QString& fileName)
{
    // Picture numbers are shown 1-based, so InfoPicNo 0 shows as 1; trash mode also shows the
    // count, e.g. "1/5" with TrashN 5.
    if (place.trashMode())
        return QStringLiteral("        ゴミ箱写真情報    写真番号 : ") + QString::number(place.InfoPicNo + 1) +
               QLatin1Char('/') + QString::number(place.TrashN) + QStringLiteral("    ファイル名 : ") + fileName;
    return QStringLiteral("                        写真情報    写真番号 : ") + QString::number(place.InfoPicNo + 1) +
           QStringLiteral("    ファイル名 : ") + fileName;
}

QString PicInfoRules::dateText(double value)
{
    return dateValueText(value);
}

// A fixed en_US locale keeps the comma grouping independent of the system locale, e.g. 1234567
// gives "1,234,567"; the default number options leave the group separators switched on.
QString PicInfoRules::groupedNumber(qint64 n)
{
    QLocale c(QLocale::English, QLocale::UnitedStates);
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(n);
}

// Hundredths of a degree to two decimals, e.g. 4550 gives "45.50" and -125 gives "-1.25".
QString PicInfoRules::rotAngleText(int32_t hundredths)
{
    return QString::number(double(hundredths) / 100.0, 'f', 2);
}

QString PicInfoRules::trimBackColorText(int32_t colour)
{
    // The form-colour constant is tested before white (0xFFFFFF) and black (0); any other value is
    // shown as its decimal number inside "指定色(...)".
    if (colour == orvi::kButtonFaceColor)
        return QStringLiteral("フォームの色");
    if (colour == 0xFFFFFF)
        return QStringLiteral("白");
    if (colour == 0)
        return QStringLiteral("黒");
    return QStringLiteral("指定色(") + QString::number(colour) + QLatin1Char(')');
}

bool PicInfoRules::displayShown(const QVariant& value)
{
    // An unset flag counts as shown. Otherwise the text must parse as exactly 1.0, so "1" and
    // "1.0" show, while "0", "2" or non-numeric text hide.
    if (orvi::isEmptyVariant(value))
        return true;
    bool ok = false;
    const double n = orvi::variantText(value).toDouble(&ok);
    return ok && n == 1.0;
}

QList<PicInfoRow> PicInfoRules::rows(orvi::PictureInfo& p, bool exifFound, double exifDate, bool readOnlyFile)
{
    // The list is pre-sized by rowCount and filled by index. Without Exif, the first section ends
    // one row early and the spare default row stays blank: row 13 when unmodified, row 27 when
    // modified.
    QList<PicInfoRow> r(rowCount(p));
    r[0] = {QStringLiteral("項　目"), QStringLiteral("内　容")};
    int n = 1;
    // Every row after the headings goes through this lambda, which advances n; only the title and
    // comment ask for left-top alignment.
    auto add = [&](const QString& item, const QString& content, bool leftTop = false) {
        r[n++] = {item, content, leftTop, false};
    };
    add(QStringLiteral("写真ファイル名"), p.FileName);
    add(QStringLiteral("撮影日時"), dateText(p.TakeDate));
    add(QStringLiteral("タイトル"), p.Title, true);
    add(QStringLiteral("コメント"), p.Comment, true);
    add(QStringLiteral("写真ファイルの幅×高さ(ピクセル)"), sizeText(p));
    add(QStringLiteral("写真ファイルサイズ(Byte)"),
        groupedNumber(p.FileSize) + QStringLiteral(" ( ") + FormatByteSize(p.FileSize) + QLatin1Char(')'));
    add(QStringLiteral("写真ファイル変更日時"), dateText(p.ModifiedDate));
    add(QStringLiteral("オーバースキャン"),
        p.NonOverScan ? QStringLiteral("ｵｰﾊﾞｰｽｷｬﾝ「しない」") : QStringLiteral("ｵｰﾊﾞｰｽｷｬﾝ「する」"));
    add(QStringLiteral("ファイル名表示"), displayShown(p.OpPicInfo0) ? QStringLiteral("ファイル名表示「する」")
                                                                     : QStringLiteral("ファイル名表示「しない」"));
    add(QStringLiteral("日時表示"),
        displayShown(p.OpPicInfo1) ? QStringLiteral("日時表示「する」") : QStringLiteral("日時表示「しない」"));
    // The Exif row is optional, so the rows after it move by one; that is why actionOf handles
    // only rows 1 to 10, which come before it.
    if (exifFound)
        add(QStringLiteral("カメラの撮影日時(Exif)"), dateText(exifDate));
    add(QStringLiteral("オリジナルファイル名"), p.OriginFileName);
    add(QStringLiteral("リードオンリー属性"), readOnlyFile ? QStringLiteral("リードオンリー属性") : QString());
    // An unprocessed picture stops here, and rows 13 or 14 onward are never written.
    if (!p.PicModified)
        return r;

    ++n; // one empty row before the processing values
    // The heading of the processing section is the only row built with buttonFace set, so the grid
    // can paint it differently.
    r[n++] = {QStringLiteral("画像加工あり"), QStringLiteral("加工数値"), false, true};
    // Writing 0 back into the record means the colour balance row shows "0" instead of an empty
    // text, and the record keeps that value afterwards.
    if (orvi::isEmptyVariant(p.OpPicInfo2))
        p.OpPicInfo2 = QVariant::fromValue<short>(0);
    add(QStringLiteral("　鏡像反転"), truth(p.Fliped));
    add(QStringLiteral("　回転角度"), rotAngleText(p.RotAngle));
    add(QStringLiteral("　明るさ補正値"), QString::number(p.Intensity));
    add(QStringLiteral("　コントラスト補正値"), QString::number(p.Contrast));
    add(QStringLiteral("　ガンマ補正値"), QString::number(p.Gamma));
    add(QStringLiteral("　カラーバランス補正値"), orvi::variantText(p.OpPicInfo2));
    add(QStringLiteral("　ヒュー補正値"), QString::number(p.Hue));
    add(QStringLiteral("　色飽和度補正値"), QString::number(p.Saturation));
    add(QStringLiteral("　シャープネス補正値"), QString::number(p.Sharpen));
    add(QStringLiteral("　回転時トリミングあり"), truth(p.Triming));
    add(QStringLiteral("　回転時の余白の色"), trimBackColorText(p.TrimBackColor));
    add(QStringLiteral("　加工写真のファイルサイズ(Byte)"), groupedNumber(p.ModFileSize));
    return r;
}

// Row numbers match the fixed first section of rows: rows 1 and 5 to 7 open a read-only box, 2 to
// 4 an edit box, and 8 to 10 toggle a flag. Every other row, including Exif and the processing
// values, does nothing.
PicInfoRules::CellAction PicInfoRules::actionOf(int row)
{
    switch (row) {
    case 1:
    case 5:
    case 6:
    case 7:
        return CellAction::ReadOnlyBox;
    case 2:
    case 3:
    case 4:
        return CellAction::EditBox;
    case 8:
        return CellAction::ToggleOverScan;
    case 9:
        return CellAction::ToggleFileName;
    case 10:
        return CellAction::ToggleDate;
    default:
        return CellAction::None;
    }
}

// Returns the plain value for the in-place box of rows 1 to 7 and empty for any other row.
QString PicInfoRules::boxText(const orvi::PictureInfo& p, int row)
{
    switch (row) {
    case 1:
        return p.FileName;
    case 2:
        return dateText(p.TakeDate);
    case 3:
        return p.Title;
    case 4:
        return p.Comment;
    case 5:
        return sizeText(p);
    case 6:
        // Ungrouped byte count, unlike the grid's "1,234 ( … )" text, so a copied value is a bare
        // number.
        return QString::number(p.FileSize);
    case 7:
        return dateText(p.ModifiedDate);
    default:
        return {};
    }
}

PicInfoRules::Commit PicInfoRules::commit(orvi::PictureInfo& p, int row, const QString& text)
{
    switch (row) {
    case 2: {
        // Surrounding blanks are dropped before parsing. A text that is no date leaves TakeDate
        // untouched and reports BadDate, so the caller can show badDateMessage.
        const auto date = parseDateValueText(text.trimmed());
        if (!date)
            return Commit::BadDate;
        p.TakeDate = *date;
        return Commit::Done;
    }
    case 3:
        // Title and comment are stored exactly as typed, without trimming.
        p.Title = text;
        return Commit::Done;
    case 4:
        p.Comment = text;
        return Commit::Done;
    default:
        return Commit::NotEditable;
    }
}

void PicInfoRules::toggle(orvi::PictureInfo& p, CellAction action)
{
    switch (action) {
    case CellAction::ToggleOverScan:
        p.NonOverScan = !p.NonOverScan;
        break;
    case CellAction::ToggleFileName: {
        // An unset flag counts as 1 (shown, as in displayShown), so the first toggle hides it.
        const int v = orvi::isEmptyVariant(p.OpPicInfo0) ? 1 : flagNumber(p.OpPicInfo0);
        // ((v + 1) % 2 + 2) % 2 maps any integer to 0 or 1 with the parity flipped: 1 gives 0, 0
        // gives 1, 2 gives 1, and -3 gives 0 (C++ % keeps the sign, hence the + 2).
        p.OpPicInfo0 = QVariant::fromValue<short>(short(((v + 1) % 2 + 2) % 2));
        break;
    }
    case CellAction::ToggleDate: {
        const int v = orvi::isEmptyVariant(p.OpPicInfo1) ? 1 : flagNumber(p.OpPicInfo1);
        // Same flip as the file-name flag, but the value is stored as int here rather than short.
        p.OpPicInfo1 = QVariant::fromValue<int>(((v + 1) % 2 + 2) % 2);
        break;
    }
    default:
        break;
    }
}

QString PicInfoRules::pictureFilePath(const PicInfoPlace& place, const QString& fileName)
{
    // A name that fails IsPlainFileName yields an empty path, so no path is built from it.
    if (!orvi::IsPlainFileName(fileName))
        return {};
    if (place.trashMode()) {
        // In trash mode the stored file name is looked up through the trash number; if no trash
        // name comes back, the result is empty rather than a bare folder.
        const QString trashName = InternalTrash::GetTrashFileName(place.TrashNo, fileName);
        return trashName.isEmpty() ? QString() : place.TrashFolder + QLatin1Char('/') + trashName;
    }
    return place.OpenAlbFolder + QLatin1Char('/') + fileName;
}

QStringList PicInfoRules::thumbnailCandidates(const PicInfoPlace& place, const QString& fileName)
{
    if (!orvi::IsPlainFileName(fileName))
        return {};
    QStringList files;
    QString base;
    // In trash mode the thumbnail base comes from the trash folder and the entry's trash name; in
    // album mode it comes from the album information folder and the plain file name.
    if (place.trashMode())
        base = orvi::GetThumbnailBasePath(place.TrashFolder, InternalTrash::GetTrashFileName(place.TrashNo, fileName));
    else
        base = orvi::GetThumbnailBasePath(place.AlbumInfoFolder, fileName);
    // Tried in this order: base.jpg, then basej.jpg, then base.bmp.
    if (!base.isEmpty())
        files << base + QStringLiteral(".jpg") << base + QStringLiteral("j.jpg") << base + QStringLiteral(".bmp");
    // The old-style .bmp thumbnail is only looked for in album mode, and it comes last.
    if (!place.trashMode()) {
        const QString old = orvi::GetOldThumbnailBasePath(place.AlbumInfoFolder, fileName);
        if (!old.isEmpty())
            files << old + QStringLiteral(".bmp");
    }
    return files;
}

QString PicInfoRules::toolTipFor(bool insideRows2to4, bool insideRow8)
{
    // Rows 2 to 4 take precedence if both flags are set.
    if (insideRows2to4)
        return QStringLiteral("クリックすると編集できます");
    if (insideRow8)
        return QStringLiteral("クリックするとオーバースキャン「する」⇔「しない」に変わります");
    return {};
}

QString PicInfoRules::helpTitle(const PicInfoPlace& place)
{
    return place.trashMode() ? QStringLiteral("ゴミ箱写真情報") : QStringLiteral("写真情報");
}

QString PicInfoRules::helpText(const PicInfoPlace& place, bool exifFound)
{
    QStringList lines;
    const QStringList exifLines = {
        QStringLiteral("デジカメで撮られたファイルであれば、「カメラ撮影情報」の"),
        QStringLiteral("ボタンが現れます。クリックするとExifフォーマットで"),
        place.trashMode() ? QStringLiteral("ファイルヘッダーに書き込まれているカメラ撮影情報を見ることが")
                          : QStringLiteral("ファイルヘッダーに書き込まれているカメラ情報を見ることが"),
        QStringLiteral("出来ます。"),
    };
    // Trash help has no editing lines; the Exif paragraph follows right after the blank line, or
    // the text ends there.
    if (place.trashMode()) {
        lines << QStringLiteral("ゴミ箱にある写真情報が表示されています。") << QString();
        if (exifFound)
            lines << exifLines;
        return lines.join(kCrLf);
    }
    lines << QStringLiteral("Zendravolistで管理されている写真情報が表示されています。");
    const QString mode = place.AlbumOpenMode;
    // Editing instructions appear only for "Writable" or "Temporary" (any case); "ReadOnly" or any
    // other mode gets just the first line and the optional Exif paragraph.
    if (mode.compare(QStringLiteral("Writable"), Qt::CaseInsensitive) == 0 ||
        mode.compare(QStringLiteral("Temporary"), Qt::CaseInsensitive) == 0)
        lines << QString() << QStringLiteral("撮影日時、タイトル、コメントはクリックすると編集できます。")
              << QStringLiteral("キーインしてからEnterキーを押すか、ダブルクリックすると")
              << QStringLiteral("確定できます。") << QString()
              << QStringLiteral("オーバースキャン、ファイル名表示、日時表示の項目は")
              << QStringLiteral("クリックすると「する」/「しない」に変更できます。") << QString()
              << QStringLiteral("その他の項目もクリックするとクリップボードコピーが可能です。");
    if (exifFound)
        lines << QString() << exifLines;
    return lines.join(kCrLf);
}

} // namespace zv
