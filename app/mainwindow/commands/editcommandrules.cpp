#include "app/mainwindow/commands/editcommandrules.h"

#include "app/foundation/formatting.h"
#include "control/IORVI.h"
#include "platform/text/rounding.h"

#include <algorithm>
#include <cmath>

namespace zv {

bool isMovieType(const QString& fileType)
{
    return fileType.compare(QStringLiteral("avi"), Qt::CaseInsensitive) == 0 ||
           fileType.compare(QStringLiteral("avi2"), Qt::CaseInsensitive) == 0;
}

QList<int16_t> CollectEditPictures(orvi::IORVI& orvi, int focusPicNo)
{
    QList<int16_t> list;
    const int n = orvi.PicN();
    for (int p = 0; p < n && list.size() < orvi::kMaxPictures; ++p)
        if ((orvi.Selected(int16_t(p)) || p == focusPicNo) && !isMovieType(orvi.FileType(int16_t(p))))
            list << int16_t(p);
    return list;
}

QString editAllQuestion(const QList<int16_t>& pictures, int focusPicNo, const QString& what, const QString& lastLine)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("選択されている画像すべて、") + crlf + crlf + QStringLiteral("番号 : ") +
           FormatNumberRanges(pictures, 600) + crlf + crlf + QStringLiteral("をフォーカス写真(") +
           QString::number(focusPicNo + 1) + QStringLiteral("番)と同じ") + what + QStringLiteral("しますか？") + crlf +
           QStringLiteral("「いいえ」をクリックした場合には") + crlf + lastLine;
}

QSize workPictureSize(QSize picture, QSize screen, double& factor)
{
    factor = 1.0;
    const int w = picture.width();
    const int h = picture.height();
    if (!(screen.width() < w && screen.height() < h) || h <= 0 || screen.height() <= 0)
        return picture;
    const float screenAspect = float(screen.width()) / float(screen.height());
    const float pictureAspect = float(w) / float(h);
    int nw = 0, nh = 0;
    if (pictureAspect > screenAspect) {
        nh = screen.height();
        nw = int(roundHalfEven(pictureAspect * nh));
    } else {
        nw = screen.width();
        nh = int(roundHalfEven(nw / pictureAspect));
    }
    factor = double(float(w) / float(nw));
    return {nw, nh};
}

QString formatFreeBytes(double bytes)
{
    QString digits = QString::number(qint64(std::llround(std::max(0.0, bytes))));
    while (digits.size() < 7)
        digits.prepend(QLatin1Char('0'));
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

QString freeSpaceWarning(double freeBytes)
{
    if (freeBytes >= 3000000.0)
        return {};
    return QStringLiteral(
               "空き容量が少ないディスクの場合には、容量不足になった可能性があります。\r\n\r\n現在の空き容量は ") +
           formatFreeBytes(freeBytes) + QStringLiteral(" バイトです。");
}

orvi::PictureInfo newCopyRecord(const QString& fileName, double modifiedDate, int32_t fileSize,
                                const orvi::PictureInfo& source)
{
    orvi::PictureInfo rec;
    rec.FileName = fileName;
    rec.FileType = QStringLiteral("jpg");
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        rec.FileType = fileName.mid(dot + 1).toLower();
    rec.OriginFileName = fileName;
    rec.ModifiedDate = modifiedDate;
    rec.TakeDate = source.TakeDate;
    rec.FileSize = fileSize;
    rec.Title = source.Title;
    rec.Comment = source.Comment;
    rec.TrimBackColor = orvi::kButtonFaceColor;
    rec.OpPicInfo0 = int16_t(1);
    rec.OpPicInfo1 = int16_t(1);
    rec.OpPicInfo2 = int16_t(0);
    rec.OpPicInfo3 = int16_t(0);
    return rec;
}

QList<int16_t> replacedRecords(const QStringList& names, const QList<int16_t>& copies)
{
    QList<int16_t> removal;
    for (qsizetype p = 0; p < names.size(); ++p) {
        if (copies.contains(int16_t(p)))
            continue;
        for (int16_t c : copies)
            if (c >= 0 && c < names.size() && names[c].compare(names[p], Qt::CaseInsensitive) == 0) {
                removal << int16_t(p);
                break;
            }
    }
    return removal;
}

} // namespace zv
