/*
 * Turns a picture's Exif tag lists and lens information into the texts of two windows.
 * CameraInfoRules builds the single picture's item and value rows, with its caption, clipboard and
 * help texts. CameraTableRules builds one row of the camera table per picture, with its headers,
 * widths, colours, clipboard and help texts. Both read numbers through CameraInfoRules::number,
 * which takes plain or rational Exif values, and both name flash settings from the one kFlash
 * table; the table's version breaks each text onto two lines. Apertures come from APEX values,
 * short exposure times are written as fractions, and Exif date strings are rebuilt with slashes
 * before parseDateValueText reads them.
 */
#include "app/picturetools/camera/camerainforules.h"

#include "platform/text/crlf.h"
#include "platform/text/datevalue.h"

#include <QFileInfo>

#include <cmath>

namespace zv {

namespace {

// Exif tag numbers (Exif 2.2, table of the Exif IFD) the windows show.
namespace t {
// Make, Model and Software are read from tags.ifd0 below, all the others from tags.exif.
constexpr uint16_t Make = 271, Model = 272, Software = 305;
constexpr uint16_t ExposureTime = 33434, FNumber = 33437, IsoSpeed = 34855, Oecf = 34856;
constexpr uint16_t DateTimeOriginal = 36867, DateTimeDigitized = 36868, CompressedBits = 37122;
constexpr uint16_t ShutterSpeed = 37377, Aperture = 37378, MaxAperture = 37381, Flash = 37385, FocalLength = 37386;
constexpr uint16_t PixelX = 40962, PixelY = 40963, FocalLength35 = 41989;
} // namespace t

// One entry of kFlash: an Exif flash value and its text, found by knownFlash with a linear scan.
struct FlashText
{
    int value;
    const char* text;
};

// The window's texts; the table breaks each after its first word.
constexpr FlashText kFlash[] = {
    {0, "オフ"},
    {1, "発光"},
    {5, "発光(ストロボ反射光非検出)"},
    {7, "発光(ストロボ反射光検出)"},
    {9, "発光(常時発光)"},
    {13, "発光(常時発光､反射光非検出)"},
    {15, "発光(常時発光､反射光検出)"},
    {16, "オフ(常時発光)"},
    {24, "オフ(自動)"},
    {25, "発光(自動)"},
    {29, "発光(自動､反射光非検出)"},
    {31, "発光(自動､反射光検出)"},
    {32, "フラッシュ機能なし"},
    {65, "発光(赤目補正)"},
    {69, "発光 (赤目補正､反射光非検出)"},
    {71, "発光(赤目補正､反射光検出)"},
    {73, "発光(常時発光､赤目補正)"},
    {77, "発光(常時発光､赤目補正､反射光非検出)"},
    {79, "発光 (常時発光､赤目補正､反射光検出)"},
    {89, "発光(自動､赤目補正)"},
    {93, "発光(自動､反射光非検出､赤目補正)"},
    {95, "発光(自動､反射光検出､赤目補正)"},
};

// The value is trimmed and read as an integer. Text that is no integer, or a value missing from
// kFlash such as 3, gives nothing, so each caller adds its own unknown-value text.
std::optional<QString> knownFlash(const QString& value)
{
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    for (const FlashText& f : kFlash) {
        if (f.value == n)
            return QString::fromUtf8(f.text);
    }
    return std::nullopt;
}

QString joinPresent(const QString& a, const QString& b)
{
    // The separator goes in only when both sides are present: "100" and "" give "100", while "100"
    // and "2" give "100, 2".
    return a + (!a.isEmpty() && !b.isEmpty() ? QStringLiteral(", ") : QString()) + b;
}

// The label of a row made of two tags: both, only one, or the first when neither.
QString pairLabel(bool first, bool second, const char* both, const char* firstOnly, const char* secondOnly)
{
    if (first && second)
        return QString::fromUtf8(both);
    if (second)
        return QString::fromUtf8(secondOnly);
    return QString::fromUtf8(firstOnly);
}

QString numberText(const QString& text, int decimals)
{
    // Empty whenever the text is no number, so the callers' empty checks also cover unreadable
    // tags.
    const auto v = CameraInfoRules::number(text);
    return v ? fixedText(*v, decimals) : QString();
}

} // namespace

// Reads a plain number or a rational "n/d": "1/250" gives 0.004 and "28" gives 28. A zero or
// unreadable denominator, an unreadable numerator or a non-finite result gives nothing.
std::optional<float> CameraInfoRules::number(const QString& text)
{
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    bool ok = false;
    if (slash < 0) {
        const float v = text.trimmed().toFloat(&ok);
        return ok && std::isfinite(v) ? std::optional<float>(v) : std::nullopt;
    }
    bool okD = false;
    const float n = text.left(slash).trimmed().toFloat(&ok);
    const float d = text.mid(slash + 1).trimmed().toFloat(&okD);
    if (!ok || !okD || d == 0)
        return std::nullopt;
    const float q = n / d;
    return std::isfinite(q) ? std::optional<float>(q) : std::nullopt;
}

QString CameraInfoRules::apertureFromApex(float apex)
{
    // The APEX aperture value is 2·log2(F), so F = 2^(apex/2): an APEX 5 gives 2^2.5 ≈ 5.657,
    // written with one decimal after "F".
    const QString f = fixedText(std::pow(2.0, double(apex) / 2.0), 1);
    return f.isEmpty() ? QString() : QStringLiteral("F") + f;
}

QString CameraInfoRules::exposureText(float seconds)
{
    // The single-precision time compared with the double 0.2: one fifth lies just above it.
    if (double(seconds) > 0.2)
        return fixedText(seconds, 2);
    // A zero time would divide by zero below, so it shows nothing.
    if (seconds == 0)
        return {};
    // Shorter times are written as their inverse: 0.004 gives 250 with no decimals, hence "1/250".
    const QString inverse = fixedText(1.0f / seconds, 0);
    return inverse.isEmpty() ? QString() : QStringLiteral("1/") + inverse;
}

QString CameraInfoRules::caption(const QString& path)
{
    return QStringLiteral("カメラ撮影情報 : ") + QFileInfo(path).fileName();
}

// Splits after each slash not followed by another, the slash ending its line: "/a/b.jpg" gives
// "/", "a/" and "b.jpg". In "//" only the second slash splits. The last character is never a split
// point, so an empty path gives one empty line.
QStringList CameraInfoRules::pathLines(const QString& path)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i + 1 < path.size(); ++i) {
        if (path[i] == QLatin1Char('/') && path[i + 1] != QLatin1Char('/')) {
            lines << path.mid(start, i + 1 - start);
            start = i + 1;
        }
    }
    lines << path.mid(start);
    return lines;
}

QString CameraInfoRules::flashText(const QString& value)
{
    if (value.isEmpty())
        return {};
    // An unknown value keeps its raw text after the unknown prefix, on the same line.
    return knownFlash(value).value_or(QStringLiteral("不明 : ") + value);
}

// Rebuilds an Exif date "2004:05:06 07:08:09" for parseDateValueText. The first three colons or
// blanks become slashes between the parts: index 4 gives "2004", 7 adds "/05" and 10 adds "/06".
// The rest from the third separator on is then appended, giving "2004/05/06 07:08:09". Text
// without separators is passed as it is; with one or two, only the parts before the last separator
// are kept. A failed parse, like empty text, gives 0.
double CameraInfoRules::ExifDateToDate(const QString& text)
{
    if (text.isEmpty())
        return 0;
    QString built;
    qsizetype previous = -1;
    int separators = 0;
    qsizetype restFrom = text.size();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char(':') && text[i] != QLatin1Char(' '))
            continue;
        ++separators;
        if (separators == 1)
            built = text.left(i);
        else
            built += QLatin1Char('/') + text.mid(previous + 1, i - previous - 1);
        previous = i;
        if (separators == 3) {
            restFrom = i;
            break;
        }
    }
    if (separators == 3)
        built += text.mid(restFrom);
    else if (separators == 0)
        built = text;
    return parseDateValueText(built).value_or(0);
}

// The rows' order is fixed: the header row comes first and the file name second, which
// clipboardText relies on at index 1. Empty rows stand in for a missing lens, so only the zoom row
// changes the count.
QList<CameraInfoRow> CameraInfoRules::rows(const exif::ExifTagLists& tags, const LensInfo& lens, const QString& zoom,
                                           const QString& path)
{
    const exif::IfdList& x = tags.exif;
    QList<CameraInfoRow> r;
    r << CameraInfoRow{QStringLiteral("項目"), QStringLiteral("値")};
    r << CameraInfoRow{QStringLiteral("▼写真ファイル名▼"), pathLines(path).join(kCrLf)};
    r << CameraInfoRow{};
    r << CameraInfoRow{QStringLiteral("▼カメラ情報▼"), QString()};
    r << CameraInfoRow{QStringLiteral("メーカー名"), tags.ifd0.value(t::Make)};
    r << CameraInfoRow{QStringLiteral("機種"), tags.ifd0.value(t::Model)};
    r << CameraInfoRow{QStringLiteral("ソフトウエア"), tags.ifd0.value(t::Software)};
    const auto maxAperture = number(x.value(t::MaxAperture));
    r << CameraInfoRow{QStringLiteral("開放F値"), maxAperture ? apertureFromApex(*maxAperture) : QString()};
    if (lens.ok && !lens.modelName.isEmpty())
        r << CameraInfoRow{QStringLiteral("レンズ型名"), lens.modelName};
    else
        r << CameraInfoRow{};
    r << (lens.ok ? CameraInfoRow{lens.title, lens.text} : CameraInfoRow{});
    r << CameraInfoRow{QStringLiteral("▼撮影情報▼"), QString()};

    // Each row built from two tags joins whichever are present, and pairLabel names them to match.
    const bool iso = x.has(t::IsoSpeed), oecf = x.has(t::Oecf);
    r << CameraInfoRow{pairLabel(iso, oecf, "ISO感度, 光電変換関数(OECF)", "ISO感度", "光電変換関数(OECF)"),
                       joinPresent(x.value(t::IsoSpeed), x.value(t::Oecf))};
    r << CameraInfoRow{QStringLiteral("フラッシュ"), flashText(x.value(t::Flash))};
    if (!zoom.isEmpty())
        r << CameraInfoRow{QStringLiteral("ディジタルズーム倍率"), zoom};

    const bool has35 = x.has(t::FocalLength35);
    // "(mm)" is appended even when the focal length cannot be read; with a 35 mm value of 75 it
    // becomes "[75](mm)" after the focal length.
    r << CameraInfoRow{
        QStringLiteral("レンズ焦点距離") + (has35 ? QStringLiteral("[35mm換算値]") : QString()),
        numberText(x.value(t::FocalLength), 2) +
            (has35 ? QLatin1Char('[') + x.value(t::FocalLength35) + QStringLiteral("](mm)") : QStringLiteral("(mm)"))};

    const bool apex = x.has(t::Aperture), fNumber = x.has(t::FNumber);
    const auto apexValue = number(x.value(t::Aperture));
    const QString fText = numberText(x.value(t::FNumber), 1);
    r << CameraInfoRow{pairLabel(apex, fNumber, "ﾚﾝｽﾞ絞り値, F値", "レンズ絞り値", "F値"),
                       joinPresent(apexValue ? apertureFromApex(*apexValue) : QString(),
                                   fText.isEmpty() ? QString() : QStringLiteral("F") + fText)};

    const bool time = x.has(t::ExposureTime), speed = x.has(t::ShutterSpeed);
    const auto seconds = number(x.value(t::ExposureTime));
    r << CameraInfoRow{
        pairLabel(time, speed, "露出時間, ｼｬｯﾀｰｽﾋﾟｰﾄﾞ(APEX値)", "露出時間", "シャッタースピード(APEX値)"),
        joinPresent(seconds ? exposureText(*seconds) : QString(), numberText(x.value(t::ShutterSpeed), 2))};

    // The unit is appended even when the tag is missing.
    r << CameraInfoRow{QStringLiteral("有効な画像の幅"), x.value(t::PixelX) + QStringLiteral("(pixel)")};
    r << CameraInfoRow{QStringLiteral("有効な画像の高さ"), x.value(t::PixelY) + QStringLiteral("(pixel)")};
    const QString bits = x.value(t::CompressedBits);
    r << CameraInfoRow{QStringLiteral("画像圧縮率"), bits.isEmpty() ? QString() : bits + QStringLiteral("(bit/pixel)")};
    // A present date that cannot be parsed is formatted from the 0 that ExifDateToDate returns.
    auto dateRow = [&](const char* item, uint16_t tagNo) {
        const QString text = x.value(tagNo);
        return CameraInfoRow{QString::fromUtf8(item), text.isEmpty() ? QString() : dateValueText(ExifDateToDate(text))};
    };
    r << dateRow("オリジナル撮影日時", t::DateTimeOriginal);
    r << dateRow("ディジタル化日時", t::DateTimeDigitized);
    return r;
}

// The title line is followed by an empty line, since each row starts with CRLF. Row 1, the file
// name, has its line breaks taken out so that it stays on one line.
QString CameraInfoRules::clipboardText(const QList<CameraInfoRow>& rows)
{
    QString text = QStringLiteral("--- カメラ撮影情報 ---") + kCrLf;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QString value = rows[i].value;
        if (i == 1)
            value.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        text += kCrLf + rows[i].item + QStringLiteral(" : ") + value;
    }
    return text + kCrLf;
}

QString CameraInfoRules::helpText()
{
    return QStringList{QStringLiteral("「ｸﾘｯﾌﾟﾎﾞｰﾄﾞｺﾋﾟｰ」をクリックすると、"),
                       QStringLiteral("すべての項目をクリップボードにコピーできます。"), QString(),
                       QStringLiteral("各項目をクリックすると個別にクリップボードに"),
                       QStringLiteral("コピーすることが可能になります。")}
        .join(kCrLf);
}

// ---- the camera data table ----

QString CameraTableRules::caption(bool selOnly)
{
    return selOnly ? QStringLiteral("カメラ撮影情報一覧(選択画像のみ)") : QStringLiteral("カメラ撮影情報一覧");
}

QList<int> CameraTableRules::chooseRows(const CameraTableInput& in)
{
    // PicN is clamped so that AlbumPics is never indexed beyond kMaxPictures or below zero.
    const int n = std::clamp<int>(in.AlbumRecord.PicN, 0, orvi::kMaxPictures);
    QList<int> rows;
    for (int i = 0; i < n; ++i) {
        if (!in.CameraTableSelOnly || in.AlbumPics[size_t(i)].Selected)
            rows << i;
    }
    // When only selected pictures are asked for and none is selected, the info window's picture is
    // listed alone if its number is in range; otherwise the list stays empty.
    if (in.CameraTableSelOnly && rows.isEmpty() && in.InfoPicNo >= 0 && in.InfoPicNo < n)
        rows << in.InfoPicNo;
    return rows;
}

QString CameraTableRules::tooManyText()
{
    // Both occurrences of %1 are replaced by kAskAbove.
    return QStringLiteral("表示枚数が%1を超えていますがよろしいですか？表示枚数が多いと表示に時間がかかります。"
                          "キャンセルをクリックした場合には表示枚数を%1に制限します。")
        .arg(kAskAbove);
}

// Grows by 900 per row from a base of 3630, kept between 7500 and 90 % of fullScreenHeight times
// 15. With 5 rows and a height of 1080, 8130 lies between 7500 and 14580 and is returned; with 2
// rows, 5430 gives 7500.
int CameraTableRules::windowHeight(int rows, int fullScreenHeight)
{
    const double limit = std::round(fullScreenHeight * 15 * 0.9);
    const double wanted = 7500 - 3870 + 900.0 * rows;
    if (wanted > 7500 && wanted < limit)
        return int(wanted);
    if (wanted > limit)
        return int(limit);
    return 7500;
}

QString CameraTableRules::flashText(const QString& value)
{
    if (value.isEmpty())
        return {};
    const auto known = knownFlash(value);
    // An unknown value goes under the prefix, on a line of its own.
    if (!known)
        return QStringLiteral("不明 : ") + kCrLf + value;
    QString text = *known;
    text.remove(QLatin1Char(' ')); // the window's two texts with a blank after the first word
    // The text is broken before its first parenthesis so that it fits a narrow column on two
    // lines; a text without one stays whole.
    const qsizetype paren = text.indexOf(QLatin1Char('('));
    return paren < 0 ? text : text.left(paren) + kCrLf + text.mid(paren);
}

CameraRowTexts CameraTableRules::rowTexts(const exif::ExifTagLists& tags, const LensInfo& lens)
{
    const exif::IfdList& x = tags.exif;
    CameraRowTexts row;
    row.model = tags.ifd0.value(t::Model);
    row.lens = lens.modelName;
    // The lens text goes on a second line, in brackets; a lens without a model name then starts
    // with a line break.
    if (!lens.text.isEmpty())
        row.lens += kCrLf + QLatin1Char('[') + lens.text + QLatin1Char(']');
    if (x.has(t::FocalLength)) {
        const QString focal = numberText(x.value(t::FocalLength), 2);
        row.focal = focal.isEmpty() ? QString() : focal + kCrLf + QStringLiteral("(mm)");
    }
    row.flash = flashText(x.value(t::Flash));
    row.iso = joinPresent(x.value(t::IsoSpeed), x.value(t::Oecf));
    // The F-number is preferred; the APEX aperture is used only when no F-number tag exists.
    if (x.has(t::FNumber)) {
        const QString f = numberText(x.value(t::FNumber), 1);
        row.aperture = f.isEmpty() ? QString() : QStringLiteral("F") + f;
    } else if (const auto apex = CameraInfoRules::number(x.value(t::Aperture))) {
        row.aperture = CameraInfoRules::apertureFromApex(*apex);
    }
    if (const auto seconds = CameraInfoRules::number(x.value(t::ExposureTime)))
        row.shutter = CameraInfoRules::exposureText(*seconds);
    if (x.has(t::ShutterSpeed)) {
        // The APEX time value wins over the exposure time.
        row.shutter.clear();
        // An unreadable APEX value leaves the shutter cell empty, even when the exposure time was
        // readable.
        if (const auto tv = CameraInfoRules::number(x.value(t::ShutterSpeed))) {
            // The APEX time value is log2(1/t) and 2.321928 is log2(5), so larger values are times
            // shorter than a fifth of a second, written "1/n": 8 gives 256 and so "1/256". Smaller
            // ones are written in seconds: 1 gives 2^-1 = 0.5 with two decimals.
            if (double(*tv) > 2.321928) {
                const QString n = fixedText(std::pow(2.0, double(*tv)), 0);
                row.shutter = n.isEmpty() ? QString() : QStringLiteral("1/") + n;
            } else {
                row.shutter = fixedText(std::pow(2.0, -double(*tv)), 2);
            }
        }
    }
    return row;
}

QString CameraTableRules::sizeText(const orvi::PictureInfo& p)
{
    // For a picture of 4000 by 3000 this gives "4000 *3000".
    return QString::number(p.PicWidth) + QStringLiteral(" *") + QString::number(p.PicHeight);
}

QString CameraTableRules::takeDateText(double takeDate)
{
    return dateValueText(takeDate);
}

// Each line is column 0 followed by columns 2 to 12, skipping column 1, the thumbnail of
// headers(). A missing column gives an empty cell.
QString CameraTableRules::clipboardText(const QString& albumInfoFolder, const QList<QStringList>& rows)
{
    QString text =
        QStringLiteral("カメラ撮影情報一覧") + kCrLf + QStringLiteral("フォルダ名 : ") + albumInfoFolder + kCrLf;
    for (const QStringList& row : rows) {
        text += row.value(0);
        for (int c = 2; c <= 12; ++c) {
            QString cell = row.value(c);
            const qsizetype crlf = cell.indexOf(kCrLf);
            // Only a cell's first CRLF is removed, which joins the two-line texts built by
            // rowTexts and flashText.
            if (crlf >= 0)
                cell.remove(crlf, 2);
            text += QStringLiteral(", ") + cell;
        }
        text += kCrLf;
    }
    return text;
}

QString CameraTableRules::helpTitle(const QString& caption, int rows)
{
    return caption + QStringLiteral("(表示写真枚数 : %1)").arg(rows);
}

QString CameraTableRules::helpText(bool selOnly)
{
    QStringList lines{QStringLiteral("各写真の撮影情報が一覧表示されています。"),
                      QString(),
                      QStringLiteral("各項目はクリックするとクリップボードコピーが可能になります。"),
                      QString(),
                      QStringLiteral("サムネールの部分をクリックするとその写真のみの"),
                      QStringLiteral("カメラ撮影情報が表示されます。"),
                      QString()};
    // The line about changing the selection is left out when only selected pictures are listed.
    if (!selOnly)
        lines << QStringLiteral("番号部分をクリックすると選択/非選択の変更ができます。") << QString();
    lines << QStringLiteral("表の印刷、表全体のクリップボードへのコピーができます。") << QString()
          << QStringLiteral("(一眼レフカメラのレンズ型名の表示は特定のカメラのみです)");
    return lines.join(kCrLf);
}

QStringList CameraTableRules::headers()
{
    return {QStringLiteral("No"),
            QStringLiteral("サムネール"),
            QStringLiteral("ファイル名"),
            QStringLiteral("撮影日時"),
            QStringLiteral("画像サイズ"),
            QString(),
            QStringLiteral("カメラ型名"),
            QStringLiteral("レンズ型名") + kCrLf + QStringLiteral("[焦点距離範囲]"),
            QStringLiteral("焦点距離"),
            QStringLiteral("フラッシュ"),
            QStringLiteral("ISO") + kCrLf + QStringLiteral("感度"),
            QStringLiteral("絞り") + kCrLf + QStringLiteral("F値"),
            QStringLiteral("ｼｬｯﾀｰ") + kCrLf + QStringLiteral("ｽﾋﾟｰﾄﾞ")};
}

// The constants hold red in the low byte and blue in the high one, as kRed and kBlue show. An
// unselected cell gets kRed for an index or 0 otherwise, with kButtonFace; a selected cell gets
// light red or white, with kBlue.
CameraTableRules::NumberCellColours CameraTableRules::numberCellColours(bool selected, bool index)
{
    constexpr int32_t kBlue = 0xFF0000;
    constexpr int32_t kButtonFace = int32_t(0x8000000F);
    constexpr int32_t kRed = 0x0000FF;
    constexpr int32_t kLightRed = 0xA0A0FF;
    constexpr int32_t kWhite = 0xFFFFFF;
    if (!selected)
        return {index ? kRed : 0, kButtonFace};
    return {index ? kLightRed : kWhite, kBlue};
}

// Thirteen widths, one for each entry of headers(); the 15 goes to the column with the empty
// header.
QList<int> CameraTableRules::columnWidths()
{
    // The shutter column holds "1/4000" on one line; the lens column, whose names wrap
    // anyway, gives up that room.
    return {360, 1200, 1440, 1000, 600, 15, 1200, 1680, 840, 1050, 600, 600, 720};
}

// Twelve headers: those of headers() without the thumbnail column, matched one to one by the
// twelve widths of printWidths.
QStringList CameraTableRules::printHeaders()
{
    return {QStringLiteral("No"),
            QStringLiteral("ファイル名"),
            QStringLiteral("撮影日時"),
            QStringLiteral("画像ｻｲｽﾞ"),
            QString(),
            QStringLiteral("カメラ型名"),
            QStringLiteral("レンズ型名[焦点距離範囲]"),
            QStringLiteral("撮影時焦点距離"),
            QStringLiteral("フラッシュ"),
            QStringLiteral("撮影時ISO感度"),
            QStringLiteral("撮影時Fナンバー"),
            QStringLiteral("シャッタースピード")};
}

QList<int> CameraTableRules::printWidths()
{
    return {360, 1440, 1000, 600, 15, 1200, 1770, 840, 1050, 600, 600, 630};
}

} // namespace zv
