/*
 * Reads the older album information files, binary records or groups of text lines in versions 1
 * and 2, and converts them into the current album and picture records. Each public reader resolves
 * a path, and infofile::readWith hands the file's bytes to decodeOldBinaryInfo or
 * decodeOldTextInfo. These check the signature, fill an OldAlbum of OldRecords and take the index
 * picture from the signature; convert then checks every file size, writes the album fields and
 * maps each record through convertRecord and, for version 2, convertCorrections. The options
 * supply the file type and the size factor; the file kind decides whether Gamma is limited.
 */
#include "control/base/oldinfofiles.h"

#include "control/base/infofileaccess.h"
#include "control/base/infotextvalues.h"
#include "control/base/recordreader.h"
#include "control/base/signature.h"
#include "platform/text/rounding.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace orvi {

namespace {

// One record of the older files; the second version adds the five correction values.
struct OldRecord
{
    QString FileName;
    double ModifiedDate = 0;
    double TakeDate = 0;
    int16_t RotFlipCode = 0;
    int16_t PicWidth = 0;
    int16_t PicHeight = 0;
    float FileSizeKB = 0;
    QString Title;
    QString Comment;
    int16_t ThumbL = 0, ThumbT = 0, ThumbW = 0, ThumbH = 0;
    int16_t V2Intensity = 0, V2Contrast = 0, V2Gamma = 0, V2Saturation = 0, V2Hue = 0;
    ReadTexts readTexts; // the bytes of its texts, for the record made from it
};

// Reads one record in the file's field order; the reader keeps the bytes of the texts read
// meanwhile in the record's readTexts and is detached at the end so later reads do not record into
// it.
void readOldRecord(RecordReader& in, int version, OldRecord& r)
{
    r.readTexts = ReadTexts();
    in.keepTextsIn(&r.readTexts);
    r.FileName = in.readText();
    r.ModifiedDate = in.readDate();
    r.TakeDate = in.readDate();
    r.RotFlipCode = in.readInt16();
    r.PicWidth = in.readInt16();
    r.PicHeight = in.readInt16();
    r.FileSizeKB = in.readSingle();
    r.Title = in.readText();
    r.Comment = in.readText();
    r.ThumbL = in.readInt16();
    r.ThumbT = in.readInt16();
    r.ThumbW = in.readInt16();
    r.ThumbH = in.readInt16();
    if (version == 2) {
        r.V2Intensity = in.readInt16();
        r.V2Contrast = in.readInt16();
        r.V2Gamma = in.readInt16();
        r.V2Saturation = in.readInt16();
        r.V2Hue = in.readInt16();
    }
    in.keepTextsIn(nullptr);
}

std::optional<int32_t> fileSizeOf(const OldRecord& r, double factor)
{
    // Example: FileSizeKB 2.5 gives 2560 bytes with factor 1024 and 2500 with 1000; nothing when
    // the product does not fit 32 bits.
    return zv::roundToInt32(double(r.FileSizeKB) * factor);
}

// What an older file held, read and ready for conversion.
enum class OldFileKind { Binary, Text }; // the text readers limit Gamma
struct OldAlbum
{
    QList<OldRecord> records; // at least indexNo of them; the first count are in use
    int count = 0;
    int version = 1;     // 2 adds the five correction values
    int16_t indexNo = 1; // the index picture, counted from 1
    OldFileKind kind = OldFileKind::Binary;
};

// The second version's correction values on the current scales; false when one is out of range.
bool convertCorrections(const OldRecord& o, OldFileKind kind, PictureInfo& p)
{
    // Example: V2Contrast 50 makes contrastCurve 3, so Contrast is limited to 1000 and, with
    // V2Intensity 0, Intensity to -1000; with V2Contrast 0, V2Intensity 10 gives Intensity 78.
    // V2Gamma 100 gives 300, limited to 100 for text files.
    const double a = o.V2Intensity, b = o.V2Contrast, c = o.V2Gamma;
    const double contrastCurve = std::pow(b / 50 + 1, 2) - 1;
    const auto intensity = zv::roundToInt32(std::clamp(a * 7.84 - contrastCurve * 500, -1000.0, 1000.0));
    const auto contrast = zv::roundToInt32(std::min(contrastCurve * 1000, 1000.0));
    double gamma = (std::pow(c / 100 + 1, 2) - 1) * 100;
    if (kind == OldFileKind::Text)
        gamma = std::min(gamma, 100.0);
    const auto gammaValue = zv::roundToInt32(gamma);
    // Multiplied as 16-bit integers: a product beyond that range fails the reader.
    const int hue = int(o.V2Hue) * 10;
    const int saturation = int(o.V2Saturation) * 10;
    if (!intensity || !contrast || !gammaValue || hue < std::numeric_limits<int16_t>::min() ||
        hue > std::numeric_limits<int16_t>::max() || saturation < std::numeric_limits<int16_t>::min() ||
        saturation > std::numeric_limits<int16_t>::max())
        return false;
    p.Intensity = *intensity;
    p.Contrast = *contrast;
    p.Gamma = *gammaValue;
    p.Hue = hue;
    p.Saturation = saturation;
    p.PicModified = o.RotFlipCode != 0 || o.V2Intensity != 0 || o.V2Contrast != 0 || o.V2Gamma != 0 ||
                    o.V2Saturation != 0 || o.V2Hue != 0;
    return true;
}

// One current record from an old one; false for a rotation code or correction out of range.
bool convertRecord(const OldRecord& o, const OldAlbum& old, const InfoFileOptions& options, PictureInfo& p)
{
    // The remainder keeps the sign, so a negative code gives negative digits and fails the check
    // below. Example: 112 gives code 12, tens 1 and units 2, so the picture is flipped and takes
    // the third rotation entry; 25 fails since tens is 2.
    const int code = o.RotFlipCode % 100; // keeps the sign, as the original's Mod
    const int tens = code / 10;
    const int units = code % 10;
    if (tens < 0 || tens > 1 || units < 0 || units > 3)
        return false;
    p.FileName = o.FileName;
    p.FileType = options.fileType ? options.fileType(o.FileName) : QString();
    p.OriginFileName = o.FileName;
    p.ModifiedDate = o.ModifiedDate;
    p.TakeDate = o.TakeDate;
    p.PicWidth = o.PicWidth;
    p.PicHeight = o.PicHeight;
    // Dereferenced unchecked because convert has already checked every record's size before
    // converting any record.
    p.FileSize = *fileSizeOf(o, options.sizeFactor);
    p.Title = o.Title;
    p.Comment = o.Comment;
    p.Selected = false;
    p.ThumbL = o.ThumbL;
    p.ThumbT = o.ThumbT;
    p.ThumbW = o.ThumbW;
    p.ThumbH = o.ThumbH;
    p.Fliped = tens == 1;
    static constexpr int32_t kRotation[] = {0, 9000, 18000, -9000};
    p.RotAngle = kRotation[units];
    p.Sharpen = 0;
    if (old.version == 1) {
        p.Intensity = p.Contrast = p.Gamma = p.Hue = p.Saturation = 0;
        p.PicModified = o.RotFlipCode != 0;
    } else if (!convertCorrections(o, old.kind, p)) {
        return false;
    }
    p.Triming = false;
    p.TrimBackColor = kButtonFaceColor;
    p.ModFileSize = 0;
    p.NonOverScan = false;
    p.OpPicInfo0 = QVariant::fromValue<short>(1);
    p.OpPicInfo1 = QVariant::fromValue<short>(1);
    p.OpPicInfo2 = QVariant::fromValue<short>(0);
    p.OpPicInfo3 = QVariant::fromValue<short>(0);
    p.readTexts = o.readTexts;
    return true;
}

// The current records from the old ones.
bool convert(const OldAlbum& old, AlbumInfo& album, PictureTable& pictures, const InfoFileOptions& options)
{
    // Sizes are summed in 64 bits, and the total must fit the 32-bit TotalSize.
    qint64 total = 0;
    for (int i = 0; i < old.count; ++i) {
        const auto size = fileSizeOf(old.records[i], options.sizeFactor);
        if (!size)
            return false;
        total += *size;
    }
    if (total > std::numeric_limits<int32_t>::max() || total < std::numeric_limits<int32_t>::min())
        return false;

    album.AlbTitle.clear();
    album.AlbComment.clear();
    album.PicN = int16_t(old.count);
    album.TotalSize = int32_t(total);
    // indexNo is at least 1 and old.records always holds a record 0, even for an empty album, so
    // the index picture's TakeDate can be read; with count 0 the default 0 is taken.
    album.AlbDate = old.records[old.indexNo - 1].TakeDate;
    album.IndexPicNo = int16_t(old.indexNo - 1);
    album.ReadOnlyAlb = false;
    album.ExAlbInfo0 = QString(QLatin1String(""));
    album.ExAlbInfo1 = QString(QLatin1String(""));

    // The album fields are written before the records, so a failing record leaves them and the
    // records before it changed.
    for (int i = 0; i < old.count; ++i) {
        if (!convertRecord(old.records[i], old, options, pictures[i]))
            return false;
    }
    return true;
}

// Bare numbers separated by ",", one into each field; false when there are fewer.
bool takeBareNumbers(const QString& line, const QList<infotext::Take>& fields)
{
    // Parts beyond the fields are ignored: "1,2,3,4,5" fills four fields, while "1,2,3" fails.
    const QStringList parts = line.split(QLatin1Char(','));
    if (parts.size() < fields.size())
        return false;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (!fields.at(i)(parts.at(i)))
            return false;
    }
    return true;
}

// The text after the line's first full-width colon; empty when it has none.
QString afterFullWidthColon(const QString& line)
{
    const qsizetype at = line.indexOf(QChar(u'\uFF1A'));
    return at < 0 ? QString() : line.mid(at + 1);
}

bool readTextGroup(const QStringList& lines, qsizetype first, int version, OldRecord& r)
{
    using namespace infotext;
    const auto line = [&](int n) -> const QString& { return lines.at(first + n - 1); };
    const auto marked = [&](int n, const QList<Take>& atCommas, const Take& last) {
        return takeList(scanList(line(n), QLatin1Char('=')), atCommas, ExtraCommas::Ignored, last);
    };
    r.FileName = valueAfter(line(1), QLatin1Char(':'));
    r.Title = afterFullWidthColon(line(4));
    r.Comment = afterFullWidthColon(line(5));
    // Example: "A=d1,B=d2" sets ModifiedDate from d1 and TakeDate from d2; the second atCommas
    // Take is used only when the line has a second comma.
    return marked(2, {intoDate(r.ModifiedDate), intoDate(r.TakeDate)}, intoDate(r.TakeDate)) &&
           marked(3, {into(r.RotFlipCode), into(r.PicWidth), into(r.PicHeight), into(r.FileSizeKB)},
                  into(r.FileSizeKB)) &&
           takeBareNumbers(line(6), {into(r.ThumbL), into(r.ThumbT), into(r.ThumbW), into(r.ThumbH)}) &&
           (version != 2 || takeBareNumbers(line(7), {into(r.V2Intensity), into(r.V2Contrast), into(r.V2Gamma),
                                                      into(r.V2Saturation), into(r.V2Hue)}));
}

int16_t readBinary(const QString& infoFolder, const QString& name, int version, AlbumInfo& album,
                   PictureTable& pictures, const InfoFileOptions& options, const QString& filePath)
{
    // Without a filePath the file is taken from the information folder's sFolder.
    const QString path = filePath.isEmpty() ? infofile::sFolderFilePath(infoFolder, name) : filePath;
    return infofile::readWith(
        path, [&](const QByteArray& bytes) { return decodeOldBinaryInfo(bytes, version, album, pictures, options); });
}

int16_t readText(const QString& infoFolder, const QString& name, int version, AlbumInfo& album, PictureTable& pictures,
                 const InfoFileOptions& options, const QString& filePath)
{
    const QString path = filePath.isEmpty() ? infofile::foundPath(infoFolder, name, 0) : filePath;
    return infofile::readWith(
        path, [&](const QByteArray& bytes) { return decodeOldTextInfo(bytes, version, album, pictures, options); });
}

} // namespace

// Example: "  5" in those characters gives 5 when count is at least 5; letters give 1, and with
// count 0 the result is always 1.
int16_t GetIndexNoFromSignature(const QString& signature, int count)
{
    const auto n = infotext::toInt16(signature.mid(32, 3));
    if (!n || *n < 1 || *n > count)
        return 1;
    return *n;
}

bool decodeOldBinaryInfo(const QByteArray& bytes, int version, AlbumInfo& album, PictureTable& pictures,
                         const InfoFileOptions& options)
{
    RecordReader in(bytes);
    const QString signature = in.readFixedText(kSignatureLength);
    if (!in.ok() || !signatureMatches(signature))
        return false;
    OldAlbum old;
    old.version = version;
    old.count = in.readInt16();
    // All kMaxPictures record slots are read whatever the count, so a file shorter than that fails
    // the ok check; a negative count or one above kMaxPictures also fails.
    old.records.resize(kMaxPictures);
    for (OldRecord& r : old.records)
        readOldRecord(in, version, r);
    if (!in.ok() || old.count < 0 || old.count > kMaxPictures)
        return false;
    old.indexNo = GetIndexNoFromSignature(signature, old.count);
    return convert(old, album, pictures, options);
}

bool decodeOldTextInfo(const QByteArray& bytes, int version, AlbumInfo& album, PictureTable& pictures,
                       const InfoFileOptions& options)
{
    const QStringList lines = infotext::splitLines(bytes);
    const QList<QByteArray> lineBytes = infotext::splitLineBytes(bytes);
    const QString signature = lines.value(0);
    // Only a missing or unmatched signature clears the album's title, comment, count and size
    // before failing.
    if (lines.isEmpty() || !signatureMatches(signature)) {
        album.AlbTitle.clear();
        album.AlbComment.clear();
        album.PicN = 0;
        album.TotalSize = 0;
        return false;
    }
    if (lines.size() < 2)
        return false;
    // Groups start at index 2, after the signature and one more line. Example for version 1: 16
    // lines hold groups at 2 and 9; with 17 lines a third group at 16 lacks lines and the read
    // fails.
    const int groupLines = version == 2 ? 8 : 7;
    OldAlbum old;
    old.version = version;
    old.kind = OldFileKind::Text;
    old.records.resize(1);
    for (qsizetype first = 2; first < lines.size(); first += groupLines) {
        if (old.count == kMaxPictures || first + groupLines > lines.size())
            return false;
        // Only the first record is preallocated; one more is appended when count reaches the
        // list's size.
        if (old.records.size() <= old.count)
            old.records.append(OldRecord{});
        OldRecord& r = old.records[old.count];
        if (!readTextGroup(lines, first, version, r))
            return false;
        r.readTexts = ReadTexts();
        for (const auto& [value, n] : {std::pair{r.FileName, first}, {r.Title, first + 3}, {r.Comment, first + 4}}) {
            if (n < lineBytes.size())
                infotext::keepReadBytes(r.readTexts, value, lines.at(n), lineBytes.at(n));
        }
        ++old.count;
    }
    old.indexNo = GetIndexNoFromSignature(signature, old.count);
    return convert(old, album, pictures, options);
}

int16_t ReadPicInfo2(const QString& infoFolder, AlbumInfo& album, PictureTable& pictures,
                     const InfoFileOptions& options, const QString& filePath)
{
    return readBinary(infoFolder, kPicInfo2Name, 2, album, pictures, options, filePath);
}

int16_t ReadPicInfo1(const QString& infoFolder, AlbumInfo& album, PictureTable& pictures,
                     const InfoFileOptions& options, const QString& filePath)
{
    return readBinary(infoFolder, kPicInfo1Name, 1, album, pictures, options, filePath);
}

int16_t ReadTextPicInfo2(const QString& infoFolder, AlbumInfo& album, PictureTable& pictures,
                         const InfoFileOptions& options, const QString& filePath)
{
    return readText(infoFolder, kTextPicInfo2Name, 2, album, pictures, options, filePath);
}

int16_t ReadTextPicInfo1(const QString& infoFolder, AlbumInfo& album, PictureTable& pictures,
                         const InfoFileOptions& options, const QString& filePath)
{
    return readText(infoFolder, kTextPicInfo1Name, 1, album, pictures, options, filePath);
}

} // namespace orvi
