/*
 * Vets a target path before pictures are copied into it, and clears the derived files of a target
 * file name. CheckCopyTarget treats the open album by its open mode and count. Another folder is
 * judged by its album information, read from the folder or else from its stock folder, or else by
 * counting its picture files. Each refusal shows a message box titled input.title and gives false.
 * DeleteTargetDerivedFiles removes display copies and thumbnails in both the folder and its stock
 * folder.
 */
#include "app/foundation/copytarget.h"

#include "app/foundation/stocklookup.h"
#include "control/base/albuminfofiles.h"
#include "control/base/derivednames.h"
#include "control/base/pathhelpers.h"
#include "control/stock/stockinfofile.h"
#include "platform/prompt/prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zv {

namespace {

bool refuse(const CopyTargetInput& input, const QString& text)
{
    // Always false, so a caller can refuse and return in one statement.
    msgBox(text, MsgButtons::OK, input.title);
    return false;
}

QString albumLimitText()
{
    return QStringLiteral("コピー先のアルバムは制限枚数の %1 枚を超えます。").arg(kCopyTargetPictureLimit);
}

// Empty when there is no stock root, when its information file cannot be opened, or when it does
// not decode.
QString stockFolderOf(const QString& folder, const QString& stockRootFolder)
{
    if (stockRootFolder.isEmpty())
        return {};
    QFile file(stockRootFolder + QLatin1Char('/') + orvi::StockInfoFile::kFileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const auto table = orvi::StockInfoFile::decode(file.readAll());
    if (!table)
        return {};
    return GetStockFolder(stockRootFolder, folder, table->count, table->rows);
}

int readInfo(const QString& folder, orvi::AlbumInfo& album)
{
    orvi::PictureTable pictures;
    bool old = false;
    // Only the read code is kept, and a value above 0 means the information was read. The picture
    // table is discarded.
    return orvi::OpenAlbumInfo(folder, album, pictures, old);
}

bool removeIfThere(const QString& path)
{
    QFileInfo info(path);
    // A missing entry, or any entry that is not a plain file, is left alone and counts as removed.
    if (!info.exists() && !info.isSymLink())
        return true;
    if (!info.isFile())
        return true;
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    return QFile::remove(path);
}

} // namespace

bool DeleteDisplayCopies(const QString& infoFolder, const QString& name)
{
    bool ok = true;
    // A file in pFolder matches when it starts with this prefix followed by "_p_" or "_ph_", case
    // ignored.
    const QString prefix = orvi::GetFileBaseName(name) + orvi::GetExtension(name);
    const QDir pFolder(infoFolder + QStringLiteral("/pFolder"));
    if (!prefix.isEmpty() && pFolder.exists()) {
        const QStringList files = pFolder.entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& f : files) {
            if (!f.startsWith(prefix, Qt::CaseInsensitive))
                continue;
            const QString rest = f.mid(prefix.size());
            if (rest.startsWith(QStringLiteral("_p_"), Qt::CaseInsensitive) ||
                rest.startsWith(QStringLiteral("_ph_"), Qt::CaseInsensitive))
                ok = removeIfThere(pFolder.filePath(f)) && ok;
        }
    }
    return ok;
}

namespace {

bool removeDerived(const QString& infoFolder, const QString& name)
{
    bool ok = DeleteDisplayCopies(infoFolder, name);
    const QString base = orvi::GetThumbnailBasePath(infoFolder, name);
    if (!base.isEmpty())
        for (const char* suffix : {".jpg", "j.jpg", ".bmp"})
            ok = removeIfThere(base + QLatin1String(suffix)) && ok;
    return ok;
}

} // namespace

QString FindTargetInfoFolder(const QString& folder, const QString& stockRootFolder, int& code)
{
    orvi::AlbumInfo album;
    code = readInfo(folder, album);
    // The folder's own information wins. The stock folder is read only when that fails. If both
    // fail the result is empty and code keeps the last read's value.
    if (code > 0)
        return folder;
    const QString stock = stockFolderOf(folder, stockRootFolder);
    if (stock.isEmpty())
        return {};
    code = readInfo(stock, album);
    return code > 0 ? stock : QString();
}

bool CheckCopyTarget(const CopyTargetInput& input)
{
    const QString folder = GetFolderOfPath(input.targetPath);
    // "Trip" and "trip" are two albums on a case-sensitive file system.
    if (folder == input.openAlbFolder) {
        if (input.nonStockOpen)
            return refuse(input, QStringLiteral("このアルバムはストック情報を保存しないモードで開かれています。\r\n"
                                                "保存先を変更してください。"));
        if (!orvi::IsFolderWritable(folder))
            return refuse(input, QStringLiteral("このドライブは書き換えできません。"));
        if (input.openMode.compare(QStringLiteral("ReadOnly"), Qt::CaseInsensitive) == 0) {
            QString text = QStringLiteral("現在このアルバムは\"リードオンリーモード\"で開かれています。");
            if (!input.readOnlyHint.isEmpty())
                text += QStringLiteral("\r\n") + input.readOnlyHint;
            return refuse(input, text);
        }
        // At the limit the copy is refused, because one more picture would pass it.
        if (input.picN >= kCopyTargetPictureLimit)
            return refuse(input, albumLimitText());
        return true;
    }
    if (!orvi::IsFolderWritable(folder))
        return refuse(input, QStringLiteral("このドライブは書き換えできません。"));
    orvi::AlbumInfo album;
    int code = readInfo(folder, album);
    // The same order as FindTargetInfoFolder: the folder first, then its stock folder.
    if (code <= 0) {
        const QString stock = stockFolderOf(folder, input.stockRootFolder);
        if (!stock.isEmpty())
            code = readInfo(stock, album);
    }
    if (code > 0) {
        if (album.ReadOnlyAlb)
            return refuse(input, QStringLiteral("コピー先のアルバムは編集不可に設定されています。"));
        if (album.PicN >= kCopyTargetPictureLimit)
            return refuse(input, albumLimitText());
        return true;
    }
    // With no readable information, only picture files directly in the folder are counted, by name
    // and not in subfolders.
    const QDir dir(folder);
    int pictures = 0;
    for (const QString& name : dir.entryList(QDir::Files))
        if (input.types.IsPictureFileName(name))
            ++pictures;
    if (pictures >= kCopyTargetPictureLimit)
        return refuse(input,
                      QStringLiteral("コピー先のフォルダは制限枚数の %1 枚を超えます。").arg(kCopyTargetPictureLimit));
    return true;
}

bool DeleteTargetDerivedFiles(const QString& targetPath, const QString& stockRootFolder)
{
    const QString folder = GetFolderOfPath(targetPath);
    const QString name = QFileInfo(targetPath).fileName();
    // Without a folder or a name there is nothing to remove, which counts as success.
    if (folder.isEmpty() || name.isEmpty())
        return true;
    // The folder and the stock folder are both cleaned. False if any single removal failed.
    bool ok = removeDerived(folder, name);
    const QString stock = stockFolderOf(folder, stockRootFolder);
    if (!stock.isEmpty())
        ok = removeDerived(stock, name) && ok;
    return ok;
}

} // namespace zv
