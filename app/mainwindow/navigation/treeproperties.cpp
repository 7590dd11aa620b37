/*
 * Gathers what the Properties box shows for a folder and turns it into text. The facts are the
 * folder's direct contents, the size of its whole tree from a walk bounded in time and bytes, the
 * album title, comment and date, and the creation time. The album information comes from the
 * folder itself or, failing that, from its stock folder. The text functions only format these
 * facts into lines joined with CRLF.
 */
#include "app/mainwindow/navigation/treeproperties.h"

#include "app/foundation/folderlisting.h"
#include "control/IORVI.h"
#include "control/base/albuminfofiles.h"
#include "platform/drives/driveservice.h"
#include "platform/fs/treewalk.h"
#include "platform/text/crlf.h"
#include "platform/text/datevalue.h"

#include <QLocale>

#include <memory>

namespace zv {

namespace {

// Bounds handed to treeSize; kSizeLimit is also printed as the floor of the total when it
// overflows.
constexpr double kSizeLimit = 1000000000.0;
constexpr double kTimeLimit = 10.0;

// Fills only title, comment and dateText, and only when OpenAlbumInfo returns more than zero; on
// failure the facts stay as they were. The picture table is needed by the call but is dropped
// unused.
bool readInfo(const QString& folder, FolderPropertyFacts& f)
{
    orvi::AlbumInfo album;
    auto pictures = std::make_unique<orvi::PictureTable>();
    bool old = false;
    if (orvi::OpenAlbumInfo(folder, album, *pictures, old) <= 0)
        return false;
    f.title = album.AlbTitle;
    f.comment = album.AlbComment;
    f.dateText = dateValueText(album.AlbDate);
    return true;
}

} // namespace

FolderPropertyFacts GatherFolderProperties(const QString& folder, const QString& documentsName, orvi::IORVI& control,
                                           const PictureTypes& types)
{
    FolderPropertyFacts f;
    f.path = folder;
    f.documentsName = documentsName;
    f.pictureCount = CountFolderContents(folder, f.fileCount, f.pictureBytes, f.hasSubFolders, types);
    bool limit = false;
    const TreeSizeResult size = treeSize(folder, kTimeLimit, kSizeLimit, limit);
    f.totalBytes = size.size;
    f.totalAtLimit = limit;
    // Overflow means the size went past the byte bound without the walk reporting its limit, so
    // totalAtLimit and totalOverflow are never both true.
    f.totalOverflow = size.size > kSizeLimit && !limit;
    f.hasAlbum = readInfo(folder, f);
    // With no readable information in the folder itself, the stock folder found by
    // SearchStockFolder is tried; stockInfo records that the text came from there. stockNo is not
    // used afterwards.
    if (!f.hasAlbum) {
        int16_t stockNo = -1;
        const QString stock = control.SearchStockFolder(folder, stockNo);
        if (!stock.isEmpty() && readInfo(stock, f))
            f.hasAlbum = f.stockInfo = true;
    }
    const QDateTime created = drives().folderCreated(folder);
    // An invalid creation time is shown as "0".
    f.createdText = created.isValid() ? QLocale::system().toString(created, QLocale::ShortFormat) : QStringLiteral("0");
    return f;
}

QString FolderPropertiesTitle(const QString& folder)
{
    return GetLastFolderName(folder) + QStringLiteral(" のプロパティ");
}

QString FolderPropertiesText(const FolderPropertyFacts& f)
{
    QStringList lines;
    // Breaks the path after the documents folder's name. For example, with path
    // "C:/Users/a/Documents/Pics" and name "Documents", hit is 11 and end is 20; the character at
    // 20 is '/', so the lines are "…C:/Users/a/Documents" and "Pics" indented 16 spaces. An empty
    // name, no match, or a path that ends at the name gives one line.
    const qsizetype hit = f.documentsName.isEmpty() ? -1 : f.path.indexOf(f.documentsName, 0, Qt::CaseInsensitive);
    const qsizetype end = hit + f.documentsName.size();
    if (hit >= 0 && end < f.path.size()) {
        lines << QStringLiteral("フルパス : ") + f.path.left(end)
              << QString(16, QLatin1Char(' ')) + f.path.mid(f.path.at(end) == QLatin1Char('/') ? end + 1 : end);
    } else {
        lines << QStringLiteral("フルパス : ") + f.path;
    }
    lines << QString();
    if (f.hasAlbum) {
        lines << QStringLiteral("アルバムフォルダ") + (f.stockInfo ? QStringLiteral("(B)") : QString())
              << QStringLiteral("    タイトル : ") + f.title << QStringLiteral("     コメント : ") + f.comment
              << QStringLiteral("     日付   : ") + f.dateText << QString();
    }
    // pictureCount -1 means the folder could not be read, so all the counts and sizes are left
    // out.
    if (f.pictureCount != -1) {
        lines << QStringLiteral("      画像ファイル数 : ") + QString::number(f.pictureCount)
              << QStringLiteral("全画像ファイル容量 : ") + FormatByteSize(f.pictureBytes)
              << QStringLiteral("         全ファイル数 : ") + QString::number(f.fileCount)
              << (f.hasSubFolders ? QStringLiteral("         下位フォルダ : あり(隠しフォルダ含む)")
                                  : QStringLiteral("         下位フォルダ : なし"))
              << QString();
        if (f.totalOverflow) {
            lines << QStringLiteral("下位のフォルダを含む全ファイル容量 : ") + FormatByteSize(kSizeLimit) +
                         QStringLiteral(" 以上(隠しフォルダ含む)")
                  << QStringLiteral("(ファイル容量が大きすぎてオーバーフローしました。)");
        } else {
            lines << QStringLiteral("下位のフォルダを含む全ファイル容量 : ") + FormatByteSize(double(f.totalBytes)) +
                         (f.totalAtLimit ? QStringLiteral(" 以上") : QString()) + QStringLiteral("(隠しフォルダ含む)");
        }
    }
    lines << QString() << QStringLiteral("作成日時 : ") + f.createdText << QString();
    return lines.join(kCrLf);
}

QString TrashPropertiesText(int trashN, qint64 bytes)
{
    // A negative byte count is shown as unknown rather than formatted.
    return QStringLiteral("内部ゴミ箱の画像ファイル数 : ") + QString::number(trashN) + kCrLf + kCrLf +
           QStringLiteral("全容量 : ") + (bytes < 0 ? QStringLiteral("不明") : FormatByteSize(double(bytes))) + kCrLf;
}

} // namespace zv
