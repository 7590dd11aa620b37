/*
 * Writes and reads the same text information file with each field converted by hand. The encoder
 * forms the 11-line header and one 17-line block per picture in use as one text and converts it to
 * CP932 in a single step, keeping no read bytes. The decoder reads the header fields in line
 * order, then each block, assigning fields as they convert, so fields read before a failure stay
 * in the records. ReadTextPicInfo3 looks the file up and reads at most kMaxTextBytes.
 */
#include "control/model/textinfofile.h"

#include "control/model/infofileaccess.h"
#include "control/model/infotextvalues.h"
#include "control/model/olevariant.h"
#include "control/model/signature.h"
#include "platform/text/cp932.h"
#include "platform/text/datevalue.h"

namespace orvi {

namespace {

// A text file longer than this is no information file (300 blocks of long texts fit easily).
constexpr qint64 kMaxTextBytes = 256LL * 1024 * 1024;

const QString kCrLf = QStringLiteral("\r\n");

QString num(qint64 v)
{
    return QString::number(v);
}

QString date(double v)
{
    return zv::dateValueText(v);
}

// Unless keepSpareValues is set, OpPicInfo3 is emptied in the caller's record before its line is
// formed.
QString blockText(int number, PictureInfo& p, bool keepSpareValues)
{
    using infotext::boolText;
    QString t;
    t += num(number + 1) + QLatin1Char(':') + p.FileName + QStringLiteral(",FileType:") + p.FileType + kCrLf;
    t += QStringLiteral("OriginFileName:") + p.OriginFileName + kCrLf;
    t += QStringLiteral("変更日時=") + date(p.ModifiedDate) + QStringLiteral(",撮影日時=") + date(p.TakeDate) + kCrLf;
    t += QStringLiteral("幅(Pixel):") + num(p.PicWidth) + QStringLiteral(",高さ(Pixel):") + num(p.PicHeight) +
         QStringLiteral(",容量(Byte):") + num(p.FileSize) + QStringLiteral(",加工後容量(Byte):") + num(p.ModFileSize) +
         kCrLf;
    t += QStringLiteral("タイトル:") + p.Title + kCrLf;
    t += QStringLiteral("コメント:") + p.Comment + kCrLf;
    t += QStringLiteral("選択:") + boolText(p.Selected) + QStringLiteral(",サムネールLeft:") + num(p.ThumbL) +
         QStringLiteral(",Top:") + num(p.ThumbT) + QStringLiteral(",Width:") + num(p.ThumbW) +
         QStringLiteral(",Height:") + num(p.ThumbH) + kCrLf;
    t += QStringLiteral("左右反転:") + boolText(p.Fliped) + QStringLiteral(",回転角度:") + num(p.RotAngle) + kCrLf;
    t += QStringLiteral("輝度補正値:") + num(p.Intensity) + QStringLiteral(",コントラスト:") + num(p.Contrast) +
         QStringLiteral(",ガンマ補正値:") + num(p.Gamma) + kCrLf;
    t += QStringLiteral("色あい補正値:") + num(p.Hue) + QStringLiteral(",色飽和度補正値:") + num(p.Saturation) + kCrLf;
    t += QStringLiteral("シャープネス:") + num(p.Sharpen) + QStringLiteral(",トリミング:") + boolText(p.Triming) +
         QStringLiteral(",回転時の余白の色:") + num(p.TrimBackColor) + QStringLiteral(",補正あり:") +
         boolText(p.PicModified) + kCrLf;
    t += QStringLiteral("オーバースキャンしない:") + boolText(p.NonOverScan) + kCrLf;
    t += QStringLiteral("予備0:") + variantText(p.OpPicInfo0) + kCrLf;
    t += QStringLiteral("予備1:") + variantText(p.OpPicInfo1) + kCrLf;
    t += QStringLiteral("予備2:") + variantText(p.OpPicInfo2) + kCrLf;
    if (!keepSpareValues)
        p.OpPicInfo3 = QString(QLatin1String(""));
    t += QStringLiteral("予備3:") + variantText(p.OpPicInfo3) + kCrLf;
    t += kCrLf;
    return t;
}

// Reads one picture block's 17 lines into the record; false when a value does not
// convert or the 17th line is not empty.
bool readBlock(const QStringList& lines, qsizetype first, PictureInfo& p)
{
    using namespace infotext;
    const auto line = [&](int n) -> const QString& { return lines.at(first + n - 1); };
    const QChar colon(u':');

    // Each comma value overwrites FileName, so the last one wins, and the text after the last
    // colon is FileType. Example: "1:a.jpg,FileType:JPEG" gives FileName "a.jpg" and FileType
    // "JPEG".
    ListValues v = scanList(line(1), colon);
    for (const QString& s : std::as_const(v.atCommas))
        p.FileName = s;
    p.FileType = v.last;
    p.OriginFileName = valueAfter(line(2), colon);

    // Scanned with '=' as marker. Example: "変更日時=X,撮影日時=Y" gives ModifiedDate X and TakeDate Y;
    // any extra comma value overwrites ModifiedDate.
    v = scanList(line(3), QLatin1Char('='));
    for (const QString& s : std::as_const(v.atCommas)) {
        const auto d = toDate(s);
        if (!d)
            return false;
        p.ModifiedDate = *d;
    }
    const auto take = toDate(v.last);
    if (!take)
        return false;
    p.TakeDate = *take;

    v = scanList(line(4), colon);
    // Only the first three comma values count: width and height as 16-bit, FileSize as 32-bit; any
    // further ones are ignored.
    for (qsizetype i = 0; i < v.atCommas.size() && i < 3; ++i) {
        if (i < 2) {
            const auto n = toInt16(v.atCommas[i]);
            if (!n)
                return false;
            (i == 0 ? p.PicWidth : p.PicHeight) = *n;
        } else {
            const auto n = toInt32(v.atCommas[i]);
            if (!n)
                return false;
            p.FileSize = *n;
        }
    }
    const auto modSize = toInt32(v.last);
    if (!modSize)
        return false;
    p.ModFileSize = *modSize;

    p.Title = valueAfter(line(5), colon);
    p.Comment = valueAfter(line(6), colon);

    v = scanList(line(7), colon);
    // Index 0 is Selected, 1 ThumbL, 2 ThumbT; index 3 and every later comma value go to ThumbW.
    for (qsizetype i = 0; i < v.atCommas.size(); ++i) {
        if (i == 0) {
            const auto b = toBool(v.atCommas[i]);
            if (!b)
                return false;
            p.Selected = *b;
            continue;
        }
        const auto n = toInt16(v.atCommas[i]);
        if (!n)
            return false;
        (i == 1 ? p.ThumbL : i == 2 ? p.ThumbT : p.ThumbW) = *n;
    }
    const auto thumbH = toInt16(v.last);
    if (!thumbH)
        return false;
    p.ThumbH = *thumbH;

    v = scanList(line(8), colon);
    // Every comma value overwrites Fliped; the last value is the rotation angle.
    for (const QString& s : std::as_const(v.atCommas)) {
        const auto b = toBool(s);
        if (!b)
            return false;
        p.Fliped = *b;
    }
    const auto rot = toInt32(v.last);
    if (!rot)
        return false;
    p.RotAngle = *rot;

    v = scanList(line(9), colon);
    // Only the first two comma values count: Intensity, then Contrast.
    for (qsizetype i = 0; i < v.atCommas.size() && i < 2; ++i) {
        const auto n = toInt32(v.atCommas[i]);
        if (!n)
            return false;
        (i == 0 ? p.Intensity : p.Contrast) = *n;
    }
    const auto gamma = toInt32(v.last);
    if (!gamma)
        return false;
    p.Gamma = *gamma;

    v = scanList(line(10), colon);
    // Every comma value overwrites Hue; the last value is Saturation.
    for (const QString& s : std::as_const(v.atCommas)) {
        const auto n = toInt32(s);
        if (!n)
            return false;
        p.Hue = *n;
    }
    const auto sat = toInt32(v.last);
    if (!sat)
        return false;
    p.Saturation = *sat;

    v = scanList(line(11), colon);
    // Index 0 is Sharpen, 1 Triming as a boolean, 2 TrimBackColor; further comma values are
    // ignored.
    for (qsizetype i = 0; i < v.atCommas.size() && i < 3; ++i) {
        if (i == 1) {
            const auto b = toBool(v.atCommas[i]);
            if (!b)
                return false;
            p.Triming = *b;
            continue;
        }
        const auto n = toInt32(v.atCommas[i]);
        if (!n)
            return false;
        (i == 0 ? p.Sharpen : p.TrimBackColor) = *n;
    }
    const auto modified = toBool(v.last);
    if (!modified)
        return false;
    p.PicModified = *modified;

    const auto overScan = toBool(valueAfter(line(12), colon));
    if (!overScan)
        return false;
    p.NonOverScan = *overScan;
    // Spare values are kept as plain text and never fail the block.
    p.OpPicInfo0 = valueAfter(line(13), colon);
    p.OpPicInfo1 = valueAfter(line(14), colon);
    p.OpPicInfo2 = valueAfter(line(15), colon);
    p.OpPicInfo3 = valueAfter(line(16), colon);
    return line(17).isEmpty();
}

} // namespace

std::optional<QByteArray> encodeTextPicInfo3(AlbumInfo& a, PictureTable& pictures, bool keepSpareValues)
{
    QString t;
    t += signatureText() + kCrLf;
    t += QStringLiteral("アルバムタイトル:") + a.AlbTitle + kCrLf;
    t += QStringLiteral("アルバムコメント:") + a.AlbComment + kCrLf;
    t += QStringLiteral("アルバム日時:") + date(a.AlbDate) + kCrLf;
    t += QStringLiteral("写真枚数:") + num(a.PicN) + kCrLf;
    t += QStringLiteral("全元写真ファイル容量(byte):") + num(a.TotalSize) + kCrLf;
    t += QStringLiteral("インデックス写真番号:") + num(a.IndexPicNo) + kCrLf;
    t += QStringLiteral("リードオンリーアルバム:") + infotext::boolText(a.ReadOnlyAlb) + kCrLf;
    if (!keepSpareValues) {
        a.ExAlbInfo0 = QString(QLatin1String(""));
        a.ExAlbInfo1 = QString(QLatin1String(""));
    }
    t += QStringLiteral("予備0:") + variantText(a.ExAlbInfo0) + kCrLf;
    t += QStringLiteral("予備1:") + variantText(a.ExAlbInfo1) + kCrLf;
    t += kCrLf;
    // Only pictures in use get a block, never more than kMaxPictures; a negative PicN writes none.
    for (int i = 0; i < a.PicN && i < kMaxPictures; ++i)
        t += blockText(i, pictures[i], keepSpareValues);
    // The whole text is converted in one step, so one text that does not convert leaves the whole
    // file without bytes.
    return zv::toCp932(t);
}

bool decodeTextPicInfo3(const QByteArray& bytes, AlbumInfo& a, PictureTable& pictures)
{
    using namespace infotext;
    const QStringList lines = splitLines(bytes);
    if (lines.isEmpty() || !signatureMatches(lines.at(0)))
        return false;
    if (lines.size() < 11)
        return false;
    const QChar colon(u':');
    // n counts from 1, so value(2) is the text after the first colon of the second line.
    const auto value = [&](int n) { return valueAfter(lines.at(n - 1), colon); };
    a.AlbTitle = value(2);
    a.AlbComment = value(3);
    const auto albDate = toDate(value(4));
    if (!albDate)
        return false;
    a.AlbDate = *albDate;
    const auto picN = toInt16(value(5));
    if (!picN)
        return false;
    a.PicN = *picN;
    const auto total = toInt32(value(6));
    if (!total)
        return false;
    a.TotalSize = *total;
    const auto index = toInt16(value(7));
    if (!index)
        return false;
    a.IndexPicNo = *index;
    const auto readOnly = toBool(value(8));
    if (!readOnly)
        return false;
    a.ReadOnlyAlb = *readOnly;
    a.ExAlbInfo0 = value(9);
    a.ExAlbInfo1 = value(10);
    // An empty album returns here and leaves the picture table untouched.
    if (a.PicN == 0)
        return true;
    if (a.PicN < 0)
        return false; // no block can make the count match
    for (int g = 0; g < a.PicN; ++g) {
        // Example: picture g = 1 starts at line index 28 and needs at least 45 lines.
        const qsizetype first = 11 + qsizetype(g) * 17;
        if (g >= kMaxPictures || first + 17 > lines.size())
            return false;
        if (!readBlock(lines, first, pictures[g]))
            return false;
    }
    // Defaults are applied only once every block has read.
    for (int g = 0; g < a.PicN; ++g)
        pictures[g].applySpareDefaults();
    return true;
}

int16_t ReadTextPicInfo3(const QString& infoFolder, AlbumInfo& album, PictureTable& pictures, const QString& filePath)
{
    QString path = filePath;
    if (path.isEmpty()) {
        const QString name = infofile::lookUp(infoFolder, kTextPicInfo3Name, 2);
        if (name.isEmpty())
            return 0;
        // The folder is trimmed so that no doubled slash joins it to the found name.
        path = infofile::trimFolder(infoFolder) + QLatin1Char('/') + name;
    }
    const auto bytes = infofile::readFile(path, kMaxTextBytes);
    if (!bytes)
        return 0;
    return decodeTextPicInfo3(*bytes, album, pictures) ? -1 : 0;
}

} // namespace orvi
