#pragma once
// Records and crafted information files for the information-file tests.

#include "control/base/albuminfo.h"
#include "control/base/pictureinfo.h"
#include "control/base/recordwriter.h"
#include "control/base/signature.h"
#include "platform/text/cp932.h"
#include "platform/text/datevalue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace orvi::test {

// The album of the worked example: 旅行, day 38113, 2 pictures, 1,234,567 bytes.
inline AlbumInfo tripAlbum()
{
    AlbumInfo a;
    a.AlbTitle = QStringLiteral("旅行");
    a.AlbDate = 38113.0;
    a.PicN = 2;
    a.TotalSize = 1234567;
    a.IndexPicNo = 0;
    a.ExAlbInfo0 = QString(QLatin1String(""));
    a.ExAlbInfo1 = QString(QLatin1String(""));
    return a;
}

// The first 69 bytes of its PicInfo3.afi: the signature and the album record.
inline QByteArray workedExampleBytes()
{
    return QByteArray("Zendravolist 98 By Velmoran") + QByteArray(8, ' ') +
           QByteArray::fromHex("0400"             // byte count of AlbTitle
                               "97b78d73"         // 旅行
                               "0000"             // empty AlbComment
                               "00000000209ce240" // AlbDate 38113.0
                               "0200"             // PicN
                               "87d61200"         // TotalSize 1,234,567
                               "0000"             // IndexPicNo
                               "0000"             // ReadOnlyAlb false
                               "08000000"         // ExAlbInfo0: an empty text
                               "08000000");       // ExAlbInfo1 likewise
}

inline PictureInfo samplePicture(int n)
{
    PictureInfo p;
    p.FileName = n == 0 ? QStringLiteral("a,b.jpg") : QStringLiteral("IMG_%1.JPG").arg(n, 4, 10, QLatin1Char('0'));
    p.FileType = QStringLiteral("jpg");
    p.OriginFileName = QStringLiteral("元写真%1.jpg").arg(n);
    p.ModifiedDate = 38113.0 + (12 * 3600 + 34 * 60 + 56) / 86400.0;
    p.TakeDate = 38113.0 + n;
    p.PicWidth = 640;
    p.PicHeight = 480;
    p.FileSize = 600000 + n;
    p.ModFileSize = n;
    p.Title = QStringLiteral("海の写真%1").arg(n);
    p.Comment = QStringLiteral("コメント: 晴れ, 25℃");
    p.Selected = n % 2 == 1;
    p.ThumbL = 0;
    p.ThumbT = 7;
    p.ThumbW = 80;
    p.ThumbH = 45;
    p.Fliped = n == 1;
    p.RotAngle = n == 1 ? -9000 : 0;
    p.Intensity = -10;
    p.Contrast = 20;
    p.Gamma = 30;
    p.Hue = 40;
    p.Saturation = -50;
    p.Sharpen = 60;
    p.Triming = true;
    p.TrimBackColor = kButtonFaceColor;
    p.PicModified = n == 1;
    p.NonOverScan = false;
    p.OpPicInfo0 = QVariant::fromValue<short>(1);
    p.OpPicInfo1 = QVariant::fromValue<short>(1);
    p.OpPicInfo2 = QVariant::fromValue<int>(-25);
    p.OpPicInfo3 = QStringLiteral("x");
    return p;
}

inline std::unique_ptr<PictureTable> sampleTable(int count)
{
    auto table = std::make_unique<PictureTable>();
    for (int i = 0; i < count; ++i)
        (*table)[i] = samplePicture(i);
    return table;
}

// A signature holding an index number in characters 33 to 35, as the older files have it.
inline QByteArray oldSignature(const char* index)
{
    QByteArray s = signatureBytes();
    const QByteArray digits(index);
    s.replace(32, digits.size(), digits);
    return s;
}

// One record of the older binary files.
struct OldPicture
{
    QString name = QStringLiteral("P1.JPG");
    double modified = 38000.5;
    double taken = 38001.25;
    int16_t rotFlip = 0;
    int16_t width = 640;
    int16_t height = 480;
    float kb = 1.5f;
    QString title = QStringLiteral("古い題");
    QString comment = QStringLiteral("古いコメント");
    int16_t thumb[4] = {0, 7, 80, 45};
    int16_t v2[5] = {0, 0, 0, 0, 0}; // A (intensity), B (contrast), C (gamma), D (saturation), E (hue)
};

// The count stored is the number of pictures unless one is given.
inline QByteArray oldBinaryFile(int version, const QList<OldPicture>& pictures, const char* index = "  1",
                                std::optional<int16_t> count = std::nullopt)
{
    RecordWriter w;
    w.writeFixed(oldSignature(index));
    w.writeInt16(count.value_or(int16_t(pictures.size())));
    for (int i = 0; i < 300; ++i) {
        const OldPicture p = i < pictures.size() ? pictures[i] : OldPicture{};
        w.writeText(p.name);
        w.writeDate(p.modified);
        w.writeDate(p.taken);
        w.writeInt16(p.rotFlip);
        w.writeInt16(p.width);
        w.writeInt16(p.height);
        w.writeSingle(p.kb);
        w.writeText(p.title);
        w.writeText(p.comment);
        for (int16_t t : p.thumb)
            w.writeInt16(t);
        if (version == 2) {
            for (int16_t v : p.v2)
                w.writeInt16(v);
        }
    }
    return w.data();
}

// An older text file: signature, a line not examined, then per picture 8 (second
// version) or 7 lines, each value behind the separators the readers look for.
inline QByteArray oldTextFile(int version, const QList<OldPicture>& pictures, const char* index = "  1")
{
    QStringList lines{QString::fromLatin1(oldSignature(index)), QStringLiteral("写真枚数 これは読まない")};
    for (const OldPicture& p : pictures) {
        lines << QStringLiteral("ファイル名:") + p.name;
        lines
            << QStringLiteral("変更日時=%1,撮影日時=%2").arg(zv::dateValueText(p.modified), zv::dateValueText(p.taken));
        lines << QStringLiteral("回転=%1,幅=%2,高さ=%3,容量(KB)=%4")
                     .arg(p.rotFlip)
                     .arg(p.width)
                     .arg(p.height)
                     .arg(double(p.kb));
        lines << QStringLiteral("タイトル：") + p.title;
        lines << QStringLiteral("コメント：") + p.comment;
        lines << QStringLiteral("%1,%2,%3,%4").arg(p.thumb[0]).arg(p.thumb[1]).arg(p.thumb[2]).arg(p.thumb[3]);
        if (version == 2)
            lines << QStringLiteral("%1,%2,%3,%4,%5").arg(p.v2[0]).arg(p.v2[1]).arg(p.v2[2]).arg(p.v2[3]).arg(p.v2[4]);
        lines << QStringLiteral("----");
    }
    return *zv::toCp932(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

} // namespace orvi::test
