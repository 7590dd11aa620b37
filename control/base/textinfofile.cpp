/*
 * Writes and reads the text information file, keeping for each record the bytes its texts were
 * read with so that a save writes them back unchanged. encodeTextPicInfo3 forms the 11-line album
 * header and one 17-line block per picture in use, then turns each record's lines into bytes with
 * that record's own readTexts. decodeTextPicInfo3 splits the bytes into lines, checks the
 * signature, reads the header and every block, and only then records each text's read bytes.
 * ReadTextPicInfo3 finds the file and passes its bytes to the decoder. Both directions write into
 * the records they are given: the decoder as values convert, the encoder when it empties spare
 * values.
 */
#include "control/base/textinfofile.h"

#include "control/base/infofileaccess.h"
#include "control/base/infotextvalues.h"
#include "control/base/olevariant.h"
#include "control/base/readtexts.h"
#include "control/base/signature.h"
#include "platform/text/cp932.h"
#include "platform/text/crlf.h"
#include "platform/text/datevalue.h"

namespace orvi {

namespace {

using zv::kCrLf;

QString num(qint64 v)
{
    return QString::number(v);
}

QString date(double v)
{
    return zv::dateValueText(v);
}

// Forms one picture's 17 lines, the last one empty, numbered from 1 (index 0 gives "1:"). Unless
// keepSpareValues is set, OpPicInfo3 is emptied in the caller's record itself, not only in the
// line written.
QString blockText(int number, PictureInfo& p, bool keepSpareValues)
{
    using infotext::boolText;
    QString t;
    t += num(number + 1) + QLatin1Char(':') + p.FileName + QStringLiteral(",FileType:") + p.FileType + kCrLf;
    t += QStringLiteral("OriginFileName:") + p.OriginFileName + kCrLf;
    // The reader scans this line with '=' as its marker, so both labels here must end in '='
    // rather than ':'.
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

// Line 1 of a block: the number, ":", FileName, ",FileType:", FileType. The name runs from
// the first ":" to the last ",FileType:", so a name or a type holding commas or colons
// (possible here) reads back whole. On a line whose separator is damaged the type is not
// taken (it would carry the name into the next save) and the name runs to the last ",",
// or to the end of a line without one.
void readNameLine(const QString& line, PictureInfo& p)
{
    static const QString separator = QStringLiteral(",FileType:");
    // With no colon at all indexOf gives -1, so start is 0. Example: "3:a:b,FileType:c,d" gives
    // start 2, FileName "a:b" and FileType "c,d".
    const qsizetype start = line.indexOf(QLatin1Char(':')) + 1;
    const qsizetype at = line.lastIndexOf(separator);
    // The separator's own colon can be the line's first one, as in "x,FileType:y": start then lies
    // past at and the line counts as damaged.
    if (at >= start) {
        p.FileName = line.mid(start, at - start);
        p.FileType = line.mid(at + separator.size());
        return;
    }
    // Example of a damaged line: "3:a,b" gives FileName "a"; "3:ab" gives "ab".
    const qsizetype comma = line.lastIndexOf(QLatin1Char(','));
    p.FileName = comma >= start ? line.mid(start, comma - start) : line.mid(start);
    p.FileType.clear();
}

// Reads one picture block's 17 lines into the record; false when a value does not
// convert or the 17th line is not empty.
bool readBlock(const QStringList& lines, qsizetype first, PictureInfo& p)
{
    using namespace infotext;
    // n counts from 1 within the block, so line(1) is lines[first].
    const auto line = [&](int n) -> const QString& { return lines.at(first + n - 1); };
    const QChar colon(u':');
    const auto single = [&](int n, const Take& take) { return take(valueAfter(line(n), colon)); };
    // A list line gives its comma values to the Takes in atCommas and its last value to last; the
    // ExtraCommas mode is chosen per line.
    const auto list = [&](int n, QChar marker, const QList<Take>& atCommas, ExtraCommas extra, const Take& last) {
        return takeList(scanList(line(n), marker), atCommas, extra, last);
    };
    constexpr auto repeat = ExtraCommas::RepeatLast;
    constexpr auto ignored = ExtraCommas::Ignored;

    readNameLine(line(1), p);
    // The chain stops at the first value that does not convert, so fields read before it stay set
    // in the record.
    const bool read =
        single(2, into(p.OriginFileName)) &&
        list(3, QLatin1Char('='), {intoDate(p.ModifiedDate)}, repeat, intoDate(p.TakeDate)) &&
        list(4, colon, {into(p.PicWidth), into(p.PicHeight), into(p.FileSize)}, ignored, into(p.ModFileSize)) &&
        single(5, into(p.Title)) && single(6, into(p.Comment)) &&
        list(7, colon, {into(p.Selected), into(p.ThumbL), into(p.ThumbT), into(p.ThumbW)}, repeat, into(p.ThumbH)) &&
        list(8, colon, {into(p.Fliped)}, repeat, into(p.RotAngle)) &&
        list(9, colon, {into(p.Intensity), into(p.Contrast)}, ignored, into(p.Gamma)) &&
        list(10, colon, {into(p.Hue)}, repeat, into(p.Saturation)) &&
        list(11, colon, {into(p.Sharpen), into(p.Triming), into(p.TrimBackColor)}, ignored, into(p.PicModified)) &&
        single(12, into(p.NonOverScan));
    if (!read)
        return false;
    // Spare values are taken as plain text with no conversion, so they cannot fail the block.
    p.OpPicInfo0 = valueAfter(line(13), colon);
    p.OpPicInfo1 = valueAfter(line(14), colon);
    p.OpPicInfo2 = valueAfter(line(15), colon);
    p.OpPicInfo3 = valueAfter(line(16), colon);
    // A non-empty 17th line means the blocks are out of step with the count.
    return line(17).isEmpty();
}

} // namespace

// The header is the signature line, nine labelled lines and an empty line: 11 lines, the offset
// the decoder gives the first block.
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
    // Each record's lines with its own read bytes: two records whose texts read alike keep
    // their own bytes.
    auto out = encodeWithReadTexts(t, &a.readTexts);
    // Only pictures in use get a block, never more than kMaxPictures; a negative PicN writes none.
    // The loop also ends once out holds nothing.
    for (int i = 0; out && i < a.PicN && i < kMaxPictures; ++i) {
        const auto block = encodeWithReadTexts(blockText(i, pictures[i], keepSpareValues), &pictures[i].readTexts);
        // One block that cannot be encoded fails the whole file.
        if (!block)
            return std::nullopt;
        *out += *block;
    }
    return out;
}

bool decodeTextPicInfo3(const QByteArray& bytes, AlbumInfo& a, PictureTable& pictures)
{
    using namespace infotext;
    const QStringList lines = splitLines(bytes);
    if (lines.isEmpty() || !signatureMatches(lines.at(0)))
        return false;
    if (lines.size() < 11)
        return false;
    // The bytes of the values CP932 would write otherwise are kept in their own record.
    const QList<QByteArray> lineBytes = splitLineBytes(bytes);
    const auto keepBytes = [&](ReadTexts& read, const QString& value, qsizetype n) {
        if (n < lines.size() && n < lineBytes.size())
            keepReadBytes(read, value, lines.at(n), lineBytes.at(n));
    };
    const auto single = [&](int n, const Take& take) { return take(valueAfter(lines.at(n - 1), QLatin1Char(':'))); };
    // The header values are read in line order and reading stops at the first that does not
    // convert.
    if (!(single(2, into(a.AlbTitle)) && single(3, into(a.AlbComment)) && single(4, intoDate(a.AlbDate)) &&
          single(5, into(a.PicN)) && single(6, into(a.TotalSize)) && single(7, into(a.IndexPicNo)) &&
          single(8, into(a.ReadOnlyAlb))))
        return false;
    a.ExAlbInfo0 = valueAfter(lines.at(8), QLatin1Char(':'));
    a.ExAlbInfo1 = valueAfter(lines.at(9), QLatin1Char(':'));
    // Cleared first so bytes kept by an earlier read of this record do not carry over.
    a.readTexts = ReadTexts();
    keepBytes(a.readTexts, a.AlbTitle, 1);
    keepBytes(a.readTexts, a.AlbComment, 2);
    keepBytes(a.readTexts, a.ExAlbInfo0.toString(), 8);
    keepBytes(a.readTexts, a.ExAlbInfo1.toString(), 9);
    // An empty album returns here and leaves the picture table as it was.
    if (a.PicN == 0)
        return true;
    if (a.PicN < 0)
        return false; // no block can make the count match
    for (int g = 0; g < a.PicN; ++g) {
        // Blocks follow the header back to back. Example: picture g = 2 starts at line index 11 +
        // 34 = 45 and needs lines.size() of at least 62.
        const qsizetype first = 11 + qsizetype(g) * 17;
        // A count above the table size fails here instead of writing past the table.
        if (g >= kMaxPictures || first + 17 > lines.size())
            return false;
        if (!readBlock(lines, first, pictures[g]))
            return false;
    }
    // Read bytes are kept only once every block has read; a failed read leaves the pictures'
    // readTexts as they were.
    for (int g = 0; g < a.PicN; ++g) {
        PictureInfo& p = pictures[g];
        const qsizetype first = 11 + qsizetype(g) * 17;
        p.readTexts = ReadTexts();
        keepBytes(p.readTexts, p.FileName, first);
        // FileName and FileType share the block's first line, so both are kept against it.
        keepBytes(p.readTexts, p.FileType, first);
        keepBytes(p.readTexts, p.OriginFileName, first + 1);
        keepBytes(p.readTexts, p.Title, first + 4);
        keepBytes(p.readTexts, p.Comment, first + 5);
        for (int n = 0; n < 4; ++n) {
            const QVariant& spare = n == 0   ? p.OpPicInfo0
                                    : n == 1 ? p.OpPicInfo1
                                    : n == 2 ? p.OpPicInfo2
                                             : p.OpPicInfo3;
            // first + 12 + n are the block's 13th to 16th lines, the four spare values.
            keepBytes(p.readTexts, spare.toString(), first + 12 + n);
        }
        // The bytes are recorded against the spare values as read, before applySpareDefaults runs.
        p.applySpareDefaults();
    }
    return true;
}

int16_t ReadTextPicInfo3(const QString& infoFolder, AlbumInfo& album, PictureTable& pictures, const QString& filePath)
{
    // Without a filePath the file is looked up with mask 2, so a hidden one is found too; a
    // missing file gives an empty path, which readWith answers with 0.
    const QString path = filePath.isEmpty() ? infofile::foundPath(infoFolder, kTextPicInfo3Name, 2) : filePath;
    return infofile::readWith(path,
                              [&](const QByteArray& bytes) { return decodeTextPicInfo3(bytes, album, pictures); });
}

} // namespace orvi
