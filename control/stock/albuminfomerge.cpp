/*
 * Merges a saved album information file into a destination album's information.
 * CompenMoveAlbumInfo finds the destination information in the album folder or its stock folder
 * and reads it. It copies the saved file into a private work folder so StockAlbumInfo::open can
 * read it there, and deletes that folder again. It then merges the two record sets with
 * mergeRecords and writes the result with SaveAlbumInfo. Each failure goes through mergeFailed,
 * which fills state.ErrMsg and returns false.
 */
#include "control/stock/albuminfomerge.h"

#include "control/base/albuminfofiles.h"
#include "control/base/controlsetup.h"
#include "control/base/infofileaccess.h"
#include "control/base/infofileoptions.h"
#include "control/base/pathhelpers.h"
#include "control/stock/stockalbuminfo.h"
#include "control/stock/stockidentity.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"
#include "platform/fs/safewrite.h"
#include "platform/prompt/prompt.h"

#include <QList>

#include <algorithm>
#include <limits>
#include <memory>

namespace orvi {

AlbumInfoMerge::Outcome AlbumInfoMerge::mergeRecords(AlbumInfo& dst, PictureTable& dstPictures, const AlbumInfo& saved,
                                                     const PictureTable& savedPictures)
{
    // Counts are clamped to 0..kMaxPictures, so a PicN out of range cannot index past either
    // table.
    const int dstCount = std::clamp<int>(dst.PicN, 0, kMaxPictures);
    const int savedCount = std::clamp<int>(saved.PicN, 0, kMaxPictures);
    QList<int> fresh;
    for (int i = 0; i < savedCount; ++i) {
        const QString& name = savedPictures[i].FileName;
        bool known = false;
        // Names match case-insensitively, so a saved picture listed in the destination under other
        // letter case is not added.
        for (int j = 0; j < dstCount && !known; ++j)
            known = dstPictures[j].FileName.compare(name, Qt::CaseInsensitive) == 0;
        if (!known)
            fresh.append(i);
    }
    const int n = int(fresh.size());
    if (n == 0)
        return Outcome::NothingNew;
    // Nothing has been changed yet, so dst and dstPictures stay as they were for this outcome and
    // for Failed.
    if (dstCount + n > kMaxPictures)
        return Outcome::TooManyPictures;

    qint64 total = dst.TotalSize;
    for (int i : fresh)
        total += savedPictures[i].FileSize;
    // The sum is kept in 64 bits so it can be checked against TotalSize's 32-bit range before any
    // record moves.
    if (total > std::numeric_limits<int32_t>::max() || total < std::numeric_limits<int32_t>::min())
        return Outcome::Failed;

    // The shift runs from the back so no entry is overwritten before it has moved: dstCount 3 and
    // n 2 move entries 2, 1, 0 to 4, 3, 2, and the two fresh ones fill 0 and 1.
    for (int i = dstCount - 1; i >= 0; --i)
        dstPictures[i + n] = dstPictures[i];
    for (int k = 0; k < n; ++k)
        dstPictures[k] = savedPictures[fresh[k]];
    dst.TotalSize = int32_t(total);
    dst.PicN = int16_t(dstCount + n);
    // The index picture stays the same picture; "none" stays none.
    if (dst.IndexPicNo >= 0)
        dst.IndexPicNo = int16_t(dst.IndexPicNo + n);
    return Outcome::Merged;
}

namespace {

// A fresh folder of this merge's own inside the work folder (made when missing). The host
// keeps its backups of other albums' information in the work folder, so nothing else there
// is read, moved or deleted.
QString privateWorkFolder(const QString& work, QString& why)
{
    // An empty work path returns empty with why unset, so mergeFailed then gives only its heading.
    if (work.isEmpty())
        return {};
    // When SafeDir finds nothing at the work path, the folder is made first.
    if (SafeDir(work, kMaskHiddenFolders).isEmpty()) {
        if (const zv::FsResult made = zv::makeFolder(work); !made.ok()) {
            why = zv::failureNaming(work, made, QStringLiteral("\r\n"));
            return {};
        }
    }
    QString made;
    if (const zv::FsResult fresh = zv::makeFreshFolder(work, QStringLiteral("merge-"), made); !fresh.ok())
        why = zv::failureNaming(work, fresh, QStringLiteral("\r\n"));
    return made;
}

bool mergeFailed(ControlState& state, const QString& why)
{
    state.ErrMsg = QStringLiteral("アルバム情報を結合できませんでした。") + QStringLiteral("\r\n") + why;
    return false;
}

} // namespace

bool AlbumInfoMerge::CompenMoveAlbumInfo(ControlState& state, bool whereStock, const QString& dstAlbum,
                                         const QString& savedFile)
{
    QString infoFolder = dstAlbum;
    if (whereStock) {
        int16_t row = -1;
        infoFolder = StockIdentity::SearchStockFolder(state, dstAlbum, row);
        if (infoFolder.isEmpty())
            return mergeFailed(state, QStringLiteral("ストックフォルダが見つかりません。") + QStringLiteral("\r\n") +
                                          dstAlbum);
    }
    AlbumInfo dst;
    auto dstPictures = std::make_unique<PictureTable>();
    // Information that is there but cannot be read is never replaced by the merge.
    if (StockAlbumInfo::open(state, infoFolder, dst, *dstPictures) <= 0 && HoldsAlbumInformation(infoFolder))
        return true;

    // The saved file's own name follows four characters of the caller's.
    const QString infoName = OnlyFolderName2(savedFile).mid(4);
    // An afi file is read from the kSFolderName sub-folder of the work folder, a txt file from the
    // work folder itself.
    const bool binary = infoName.endsWith(QStringLiteral("afi"), Qt::CaseInsensitive);
    if (infoName.isEmpty() || (!binary && !infoName.endsWith(QStringLiteral("txt"), Qt::CaseInsensitive)))
        return true; // no information file of a kind the merge knows
    QString why;
    const QString work = privateWorkFolder(state.MoveWorkFolderPath, why);
    if (work.isEmpty())
        return mergeFailed(state, why);
    // The saved file is copied, not moved: it stays where the host put it until the merge
    // has been written.
    const QString into = binary ? childPath(work, kSFolderName) : work;
    AlbumInfo saved;
    auto savedPictures = std::make_unique<PictureTable>();
    zv::FsResult copied = binary ? zv::makeFolder(into) : zv::FsResult::success();
    if (copied.ok())
        copied = zv::copyFile(savedFile, childPath(into, infoName));
    // The read is tried only after a successful copy.
    const bool read = copied.ok() && StockAlbumInfo::open(state, work, saved, *savedPictures) > 0;
    // The work folder is removed before any result is reported, on success and failure alike.
    zv::deleteTree(work);
    if (!copied.ok())
        return mergeFailed(state, zv::failureNaming(savedFile, copied, QStringLiteral("\r\n")));
    if (!read)
        return mergeFailed(state, QStringLiteral("保存しておいたアルバム情報を読み込めません。") +
                                      QStringLiteral("\r\n") + savedFile);
    switch (mergeRecords(dst, *dstPictures, saved, *savedPictures)) {
    case Outcome::TooManyPictures:
        // This outcome shows its own box and returns true, so state.ErrMsg is not set and the
        // caller does not treat it as a failure.
        zv::msgBox(QStringLiteral("写真の最大枚数を超えました。"), zv::MsgButtons::OK,
                   QStringLiteral("CompenMoveAlbumInfo"));
        return true;
    case Outcome::Merged: {
        const SaveResult result = SaveAlbumInfo(infoFolder, dst, *dstPictures, false, infoFileOptions(state));
        // True once written; otherwise mergeFailed returns false with the save error and its
        // reason.
        return result.ok() || mergeFailed(state, result.errMsg + QStringLiteral("\r\n") + result.reason);
    }
    case Outcome::Failed:
        return mergeFailed(state, QStringLiteral("写真の合計容量が大きすぎます。"));
    case Outcome::NothingNew:
        return true;
    }
    return true;
}

} // namespace orvi
