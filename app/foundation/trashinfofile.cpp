/*
 * Converts the trash's record file to and from bytes, and writes a readable text listing of it.
 * encode writes a signature, the count, kTrashCapacity numbers and kTrashCapacity entries; decode
 * reads the same fixed layout back and checks it. The text listing is written in CR LF lines, with
 * each entry's texts encoded with the bytes they were read with.
 */
#include "app/foundation/trashinfofile.h"

#include "control/base/recordcodec.h"
#include "control/base/recordreader.h"
#include "control/base/recordwriter.h"
#include "control/base/signature.h"
#include "platform/text/cp932.h"
#include "platform/text/datevalue.h"

#include <QStringList>

namespace zv {

namespace {

QByteArray trashSignature()
{
    return orvi::signatureBytes().left(orvi::kSignatureCompared) + QByteArray("TrshInfo");
}

// Booleans appear as True or False in the text listing.
QString yesNo(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString num(qint64 value)
{
    return QString::number(value);
}

} // namespace

// Refuses a count outside 0..kTrashCapacity. Every slot is written, and the slots at or past
// trashN get kFreeNumber and an empty entry, so the size never depends on the count. An entries
// list shorter than trashN also gets empty entries.
std::optional<QByteArray> TrashInfoFile::encode(int16_t trashN, const TrashNumbers& numbers,
                                                const TrashEntries& entries)
{
    if (trashN < 0 || trashN > kTrashCapacity)
        return std::nullopt;
    orvi::RecordWriter out;
    out.writeFixed(trashSignature());
    out.writeInt16(trashN);
    for (int i = 0; i < kTrashCapacity; ++i)
        out.writeInt16(i < trashN ? numbers[size_t(i)] : int16_t(kFreeNumber));
    const TrashEntry empty;
    for (int i = 0; i < kTrashCapacity; ++i) {
        const TrashEntry& e = i < trashN && size_t(i) < entries.size() ? entries[size_t(i)] : empty;
        // Pairs the writer with this entry's read texts, as keepTextsIn does for the reader in
        // decode.
        out.useReadTexts(&e.readTexts);
        out.writeText(e.OriginFolder);
        orvi::writePictureInfo(out, e.PicInfo);
    }
    // A failure anywhere in the writer gives nullopt rather than partial bytes.
    if (!out.ok())
        return std::nullopt;
    return out.data();
}

std::optional<TrashInfoFile::Decoded> TrashInfoFile::decode(const QByteArray& bytes)
{
    // Input shorter than the signature, or with another signature, is rejected before anything
    // else is read.
    if (bytes.size() < orvi::kSignatureLength ||
        !orvi::signatureMatches(QString::fromLatin1(bytes.left(orvi::kSignatureLength))))
        return std::nullopt;
    orvi::RecordReader in(bytes);
    in.readFixed(orvi::kSignatureLength);
    Decoded d;
    d.TrashN = in.readInt16();
    for (int16_t& n : d.TrashNos)
        n = in.readInt16();
    d.Entries.resize(kTrashCapacity);
    for (TrashEntry& e : d.Entries) {
        in.keepTextsIn(&e.readTexts);
        e.OriginFolder = in.readText();
        orvi::readPictureInfo(in, e.PicInfo);
    }
    in.keepTextsIn(nullptr);
    // A reader failure, or a count outside 0..kTrashCapacity, gives nullopt.
    if (!in.ok() || d.TrashN < 0 || d.TrashN > kTrashCapacity)
        return std::nullopt;
    // Slots past the count are reset to kFreeNumber and empty entries, whatever the file held
    // there.
    for (int i = d.TrashN; i < kTrashCapacity; ++i) {
        d.TrashNos[size_t(i)] = kFreeNumber;
        d.Entries[size_t(i)] = TrashEntry();
    }
    // A number outside the range or used twice would name another entry's files.
    std::array<bool, kTrashCapacity> used{};
    // Example: numbers {3, 0, 3} with TrashN 3 fail at the second 3.
    for (int i = 0; i < d.TrashN; ++i) {
        const int n = d.TrashNos[size_t(i)];
        if (n < 0 || n >= kTrashCapacity || used[size_t(n)])
            return std::nullopt;
        used[size_t(n)] = true;
    }
    return d;
}

// A header of five lines (signature, file path, last update from now, count, blank line) is
// encoded without read texts, then twelve lines follow per entry, for up to trashN entries or as
// many as the list holds.
std::optional<QByteArray> TrashInfoFile::text(const QString& textFilePath, double now, int16_t trashN,
                                              const TrashNumbers& numbers, const TrashEntries& entries)
{
    QByteArray out;
    // Lines in CR LF; an entry's texts with the bytes they were read with.
    const auto add = [&out](const QStringList& lines, const orvi::ReadTexts* read) {
        QString all;
        for (const QString& line : lines)
            all += line + QStringLiteral("\r\n");
        const auto bytes = orvi::encodeWithReadTexts(all, read);
        if (bytes)
            out += *bytes;
        return bytes.has_value();
    };
    QStringList lines;
    lines << orvi::signatureText();
    lines << QStringLiteral("ゴミ箱写真情報    ファイル名 : ") + textFilePath;
    lines << QStringLiteral("最終更新日時 : ") + dateValueText(now);
    lines << QStringLiteral("写真枚数 : ") + num(trashN);
    lines << QString();
    if (!add(lines, nullptr))
        return std::nullopt;
    for (int i = 0; i < trashN && size_t(i) < entries.size(); ++i) {
        lines.clear();
        const TrashEntry& e = entries[size_t(i)];
        const orvi::PictureInfo& p = e.PicInfo;
        // Entries are numbered from 1, with their trash number in parentheses; the first entry at
        // number 7 reads "1(7)".
        lines << num(i + 1) + QLatin1Char('(') + num(numbers[size_t(i)]) + QStringLiteral(")  元フォルダ:") +
                     e.OriginFolder;
        lines << QStringLiteral("ファイル名:") + p.FileName + QStringLiteral(",FileType:") + p.FileType;
        lines << QStringLiteral("変更日時=") + dateValueText(p.ModifiedDate) + QStringLiteral(",撮影日時=") +
                     dateValueText(p.TakeDate);
        lines << QStringLiteral("幅(Pixel):") + num(p.PicWidth) + QStringLiteral(",高さ(Pixel):") + num(p.PicHeight) +
                     QStringLiteral(",容量(Byte):") + num(p.FileSize);
        lines << QStringLiteral("タイトル:") + p.Title;
        lines << QStringLiteral("コメント:") + p.Comment;
        lines << QStringLiteral("選択:") + yesNo(p.Selected) + QStringLiteral(",サムネールLeft:") + num(p.ThumbL) +
                     QStringLiteral(",Top:") + num(p.ThumbT) + QStringLiteral(",Width:") + num(p.ThumbW) +
                     QStringLiteral(",Height:") + num(p.ThumbH);
        lines << QStringLiteral("左右反転:") + yesNo(p.Fliped) + QStringLiteral(",回転角度:") + num(p.RotAngle);
        lines << QStringLiteral("輝度補正値:") + num(p.Intensity) + QStringLiteral(",コントラスト:") + num(p.Contrast) +
                     QStringLiteral(",ガンマ補正値:") + num(p.Gamma);
        lines << QStringLiteral("色あい補正値:") + num(p.Hue) + QStringLiteral(",色飽和度補正値:") + num(p.Saturation);
        lines << QStringLiteral("シャープネス:") + num(p.Sharpen) + QStringLiteral(",トリミング:") + yesNo(p.Triming) +
                     QStringLiteral(",回転時の余白の色:") + num(p.TrimBackColor) + QStringLiteral(",補正あり:") +
                     yesNo(p.PicModified);
        lines << QString();
        // Starts from the entry's read texts and adds those kept in its picture record, so texts
        // from either are encoded with their read bytes.
        orvi::ReadTexts read = e.readTexts;
        for (const auto& [text, bytes] : p.readTexts.texts())
            read.keep(text, bytes);
        // One entry that cannot be encoded drops the whole listing, not just that entry.
        if (!add(lines, &read))
            return std::nullopt;
    }
    return out;
}

} // namespace zv
