/*
 * Supplies helpers for the edit commands: choosing the pictures an edit works on, the confirmation
 * and free-space texts, fitting a work picture to the screen, and recording new copies in a
 * folder's album information. RecordCopiesInFolder opens the folder's information, or its stock
 * folder's, and then takes one of two paths. It either replaces matching records through
 * addCopiesToAlbum or, when no information exists, writes a new album of just the copies. Both
 * paths build each record from the written file via copyRecord and newCopyRecord.
 */
#include "app/mainwindow/commands/editcommandrules.h"

#include "app/foundation/albumfiles.h"
#include "app/foundation/exifdateblock.h"
#include "app/foundation/formatting.h"
#include "app/picturetools/editing/editcopies.h"
#include "control/IORVI.h"
#include "control/base/albuminfofiles.h"
#include "platform/fs/fileops.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/imaging/stdpicture.h"
#include "platform/text/crlf.h"
#include "platform/text/datevalue.h"
#include "platform/text/rounding.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace zv {

// Both "avi" and "avi2" count as movies, in any letter case.
bool isMovieType(const QString& fileType)
{
    return fileType.compare(QStringLiteral("avi"), Qt::CaseInsensitive) == 0 ||
           fileType.compare(QStringLiteral("avi2"), Qt::CaseInsensitive) == 0;
}

QList<int16_t> CollectEditPictures(orvi::IORVI& orvi, int focusPicNo)
{
    QList<int16_t> list;
    const int n = orvi.PicN();
    // The list stops at kMaxPictures entries, and movies are left out even when selected or
    // focused.
    for (int p = 0; p < n && list.size() < orvi::kMaxPictures; ++p)
        if ((orvi.Selected(int16_t(p)) || p == focusPicNo) && !isMovieType(orvi.FileType(int16_t(p))))
            list << int16_t(p);
    return list;
}

QString editAllQuestion(const QList<int16_t>& pictures, int focusPicNo, const QString& what, const QString& lastLine)
{
    // The numbers shown are 1-based ranges cut after 600 characters; "what" names the change, and
    // lastLine says what "No" does.
    return QStringLiteral("選択されている画像すべて、") + kCrLf + kCrLf + QStringLiteral("番号 : ") +
           FormatNumberRanges(pictures, 600) + kCrLf + kCrLf + QStringLiteral("をフォーカス写真(") +
           QString::number(focusPicNo + 1) + QStringLiteral("番)と同じ") + what + QStringLiteral("しますか？") + kCrLf +
           QStringLiteral("「いいえ」をクリックした場合には") + kCrLf + lastLine;
}

QSize workPictureSize(QSize picture, QSize screen, double& factor)
{
    factor = 1.0;
    const int w = picture.width();
    const int h = picture.height();
    // Only a picture larger than the screen in both width and height is reduced; a picture that is
    // wider but not taller stays as it is, as does one with a zero height.
    if (!(screen.width() < w && screen.height() < h) || h <= 0 || screen.height() <= 0)
        return picture;
    const float screenAspect = float(screen.width()) / float(screen.height());
    const float pictureAspect = float(w) / float(h);
    int nw = 0, nh = 0;
    // The side that fills the screen is picked by aspect: a 4000x2000 picture on a 1920x1080
    // screen has aspect 2.0, above 1.78, so its height becomes 1080 and its width 2160.
    if (pictureAspect > screenAspect) {
        nh = screen.height();
        nw = int(roundHalfEven(pictureAspect * nh));
    } else {
        nw = screen.width();
        nh = int(roundHalfEven(nw / pictureAspect));
    }
    // factor is the reduction from the original size, here 4000/2160, about 1.85; it stays 1.0
    // when nothing is reduced.
    factor = double(float(w) / float(nw));
    return {nw, nh};
}

bool loadWorkPicture(const QString& path, QSize screen, StdPicture& picture, double& factor)
{
    factor = 1.0;
    // The header tells the work size, so that a huge picture is never decoded whole for it.
    const ImageInfo info = readImageInfo(path);
    double unused = 1.0;
    // The reduction target is passed on only when it differs from the header's size; otherwise an
    // empty size is passed.
    const QSize work = info.ok() ? workPictureSize(info.size, screen, unused) : QSize();
    ImagingComponent lead;
    if (!loadCopySource(lead, path, work == info.size ? QSize() : work))
        return false;
    // The size is worked out again from the loaded full size, and only this second call sets
    // factor; the bitmap is resized only when it differs from that size.
    const QSize size = workPictureSize(lead.fullSize(), screen, factor);
    if (size != QSize(lead.bitmapWidth(), lead.bitmapHeight()) && !lead.resize(size.width(), size.height()).ok())
        return false;
    picture = lead.picture();
    return !picture.isNull();
}

QString formatFreeBytes(double bytes)
{
    // Negative values become 0, and the digits are padded to seven, so 12345 is shown as
    // "0,012,345".
    QString digits = QString::number(qint64(std::llround(std::max(0.0, bytes))));
    while (digits.size() < 7)
        digits.prepend(QLatin1Char('0'));
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes before every digit that starts a group of three, counted from the right.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

QString freeSpaceWarning(double freeBytes)
{
    // 3,000,000 bytes or more gives an empty text, which means no warning.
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
    // The type is the text after the last dot, in lower case: "IMG.JPG" gives "jpg", and a name
    // without a dot keeps "jpg".
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        rec.FileType = fileName.mid(dot + 1).toLower();
    rec.OriginFileName = fileName;
    rec.ModifiedDate = modifiedDate;
    rec.TakeDate = source.TakeDate;
    rec.FileSize = fileSize;
    rec.Title = source.Title;
    rec.Comment = source.Comment;
    // The copy's title and comment keep the bytes the source's were read with.
    rec.readTexts.keepFrom(source.readTexts, rec.Title);
    rec.readTexts.keepFrom(source.readTexts, rec.Comment);
    // The trim color and the display switches start fresh rather than being taken from the source.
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
        // Only records outside the copies are candidates, and each is listed at most once: names
        // a.jpg, b.jpg, A.JPG with copies [2] give [0].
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

namespace {

// The record of a copy written in the folder, its texts and date from its source.
orvi::PictureInfo copyRecord(const QString& folder, const QString& name, const orvi::PictureInfo& source)
{
    const QString path = folder + QLatin1Char('/') + name;
    // A negative file length counts as 0, and lengths beyond INT32_MAX are capped.
    const qint64 length = std::max<qint64>(0, fileLength(path));
    return newCopyRecord(name, dateValueFromDateTime(modificationTime(path)),
                         int32_t(std::min<qint64>(length, INT32_MAX)), source);
}

// The copies join an album's information. A copy that replaced a picture of the album
// takes its record's place; the index picture keeps naming the same picture (a replaced
// one: its new record).
bool addCopiesToAlbum(orvi::AlbumInfo& album, orvi::PictureTable& table, const QString& infoFolder,
                      const QString& folder, const QStringList& names, const QList<orvi::PictureInfo>& sources)
{
    // The index picture's name is taken before any record moves, so it can be found again after
    // the shift.
    const QString indexName =
        album.IndexPicNo >= 0 && album.IndexPicNo < album.PicN ? table[size_t(album.IndexPicNo)].FileName : QString();
    for (const QString& name : names)
        for (int p = 0; p < album.PicN; ++p)
            if (table[size_t(p)].FileName.compare(name, Qt::CaseInsensitive) == 0) {
                album.TotalSize -= table[size_t(p)].FileSize;
                for (int q = p; q + 1 < album.PicN; ++q)
                    table[size_t(q)] = table[size_t(q + 1)];
                --album.PicN;
                break;
            }
    // The capacity check comes after the removals, so replaced records free their places; when it
    // fails, nothing is saved.
    if (album.PicN + names.size() > orvi::kMaxPictures)
        return false;
    for (int i = 0; i < names.size(); ++i) {
        table[size_t(album.PicN + i)] = copyRecord(folder, names[i], sources[i]);
        album.TotalSize += table[size_t(album.PicN + i)].FileSize;
    }
    album.PicN = int16_t(album.PicN + names.size());
    // If the index picture was replaced, its name now finds the new record among the appended
    // copies.
    if (!indexName.isEmpty())
        for (int p = 0; p < album.PicN; ++p)
            if (table[size_t(p)].FileName.compare(indexName, Qt::CaseInsensitive) == 0) {
                album.IndexPicNo = int16_t(p);
                break;
            }
    return SaveAlbumInfo(infoFolder, album, table);
}

// A folder without album information gets a new one holding just the copies.
bool makeAlbumOfCopies(const QString& folder, const QStringList& names, const QList<orvi::PictureInfo>& sources,
                       bool writeDates)
{
    // More copies than an album can hold are refused before anything is written.
    if (names.size() > orvi::kMaxPictures)
        return false;
    orvi::AlbumInfo album;
    auto table = std::make_unique<orvi::PictureTable>();
    for (int i = 0; i < names.size(); ++i) {
        // When asked, the source's shooting date is written into each copy before its record is
        // read from the file.
        if (writeDates)
            WriteCopyTakeDate(folder + QLatin1Char('/') + names[i], dateTimeFromValue(sources[i].TakeDate));
        (*table)[size_t(i)] = copyRecord(folder, names[i], sources[i]);
        album.TotalSize += (*table)[size_t(i)].FileSize;
    }
    album.PicN = int16_t(names.size());
    // The first copy becomes the index picture.
    album.IndexPicNo = 0;
    return SaveAlbumInfo(folder, album, *table);
}

} // namespace

bool RecordCopiesInFolder(orvi::IORVI& orvi, const QString& folder, const QStringList& names,
                          const QList<orvi::PictureInfo>& sources, bool writeDates)
{
    orvi::AlbumInfo album;
    orvi::PictureTable table{};
    bool old = false;
    QString infoFolder = folder;
    int code = orvi::OpenAlbumInfo(folder, album, table, old);
    // A folder without readable information is looked up again in its stock folder, when the
    // control names one.
    if (code <= 0) {
        const QString stock = orvi.SearchStockFolder(folder);
        if (!stock.isEmpty()) {
            code = orvi::OpenAlbumInfo(stock, album, table, old);
            infoFolder = stock;
        }
    }
    // Information that is there but cannot be read is never written over.
    if (code <= 0 && HoldsAlbumInformation(infoFolder))
        return false;
    // Only readable information takes the copies in; otherwise a new album is written in the
    // folder itself, not in the stock folder.
    if (code > 0)
        return addCopiesToAlbum(album, table, infoFolder, folder, names, sources);
    return makeAlbumOfCopies(folder, names, sources, writeDates);
}

} // namespace zv
