/*
 * Deletes the selected pictures' files, or only their derived files, and then compacts the picture
 * table. removePictures serves both RemovePicFile and RemovePicInfo. It first reduces the
 * selection to distinct valid numbers, then has deleteFiles handle each one; in Files mode a
 * picture whose file stays is dropped from the selection. One pass then shifts the remaining
 * entries down, moves IndexPicNo with its entry, sums the removed FileSize and clears the freed
 * tail. A StockSizeMeter made before any deletion and committed afterwards adds the information
 * folder's size change to the stock total.
 */
#include "control/pictures/pictureremoval.h"

#include "control/base/derivednames.h"
#include "control/base/pathhelpers.h"
#include "control/pictures/fileprobe.h"
#include "control/pictures/stocksizemeter.h"
#include "platform/fs/fileops.h"

#include <set>

namespace orvi {

namespace {

// Files deletes the picture file itself; Info deletes the corrected copy and, unless
// thumbNotErase, the two thumbnails, leaving the picture file alone.
enum class Removal { Files, Info };

// The selected picture numbers that name a picture, each once.
std::set<int> selection(const OpenedAlbum& state, int16_t selPicN, const QList<int16_t>& selPicNo)
{
    std::set<int> chosen;
    // Only the first selPicN numbers are read, never more than the list holds, and a negative
    // count reads none; e.g. selPicN 5 with a list of 3 reads 3.
    const qsizetype n = std::min<qsizetype>(qMax<int16_t>(selPicN, 0), selPicNo.size());
    for (qsizetype i = 0; i < n; ++i) {
        // Numbers outside 0..PicN-1 are skipped; the set drops duplicates and yields the rest in
        // ascending order.
        if (selPicNo[i] >= 0 && selPicNo[i] < state.Album.PicN)
            chosen.insert(selPicNo[i]);
    }
    return chosen;
}

// Deletes what belongs to one entry; false with a reason when something could not go.
bool deleteFiles(const ControlState& state, const PictureInfo& rec, Removal mode, bool thumbNotErase, QString& why)
{
    if (!IsPlainFileName(rec.FileName))
        return true; // such a name cannot stand for a file of the album: only the entry goes
    if (mode == Removal::Files) {
        // An empty result means no matching file exists, which counts as already removed.
        const QString found = FindExisting(childPath(state.OpenAlbFolder, rec.FileName), kMaskFiles);
        if (found.isEmpty())
            return true;
        const zv::FsResult removed = zv::removeFile(found);
        // why takes the operation's text whatever the outcome; only a failure puts it into the
        // report.
        why = removed.text;
        return removed.ok();
    }
    bool ok = true;
    if (!thumbNotErase) {
        const QString base = GetThumbnailBasePath(state.AlbInfoFolder, rec);
        for (const char* suffix : {".jpg", "j.jpg"})
            ok = DeleteIfExists(base + QLatin1String(suffix), kMaskHiddenFiles, &why) && ok;
    }
    ok =
        DeleteIfExists(GetRotatedFilePath(state.AlbInfoFolder, rec, state.B_AviExcuteEnable), kMaskHiddenFiles, &why) &&
        ok;
    return ok;
}

PicOpStatus removePictures(ControlState& state, int16_t selPicN, const QList<int16_t>& selPicNo, Removal mode,
                           bool thumbNotErase)
{
    if (!state.AlbOpened)
        return PicOpStatus::Refused;
    // Made before any deletion so that commit can measure what the removals changed.
    StockSizeMeter meter(state);
    std::set<int> chosen = selection(state, selPicN, selPicNo);

    // Files first: an entry whose picture file stays on disk stays in the album.
    QStringList failures;
    // Erasing through the returned iterator keeps the loop valid while dropping pictures whose
    // files remain; in Info mode a failure is only reported and the entry still goes.
    for (auto it = chosen.begin(); it != chosen.end();) {
        QString why;
        const bool ok = deleteFiles(state, state.Pictures[size_t(*it)], mode, thumbNotErase, why);
        if (!ok)
            failures << QString::number(*it + 1) + QStringLiteral("番: ") + why;
        if (!ok && mode == Removal::Files)
            it = chosen.erase(it);
        else
            ++it;
    }

    const int picN = state.Album.PicN;
    const int index = state.Album.IndexPicNo;
    int w = 0;
    qint64 removedSize = 0;
    // Compacts in place: w is the next free slot and never exceeds j, so copying j to w never
    // overwrites an unread entry. Example: PicN 5 with {1,3} chosen copies 0→0, 2→1, 4→2, and w
    // ends at 3.
    for (int j = 0; j < picN; ++j) {
        if (chosen.count(j)) {
            // A removed index picture makes picture 0 the index; a surviving index picture instead
            // gets its new slot w.
            if (j == index)
                state.Album.IndexPicNo = 0;
            removedSize += state.Pictures[size_t(j)].FileSize;
            continue;
        }
        if (w != j)
            state.Pictures[size_t(w)] = state.Pictures[size_t(j)];
        if (j == index)
            state.Album.IndexPicNo = int16_t(w);
        ++w;
    }
    // Slots from w up to the old PicN are reset to empty records, so no stale copy is left past
    // the new count.
    for (int j = w; j < picN; ++j)
        state.Pictures[size_t(j)] = PictureInfo();
    state.Album.PicN = int16_t(w);
    // The total is computed in 64 bits and then narrowed back to the 32-bit field.
    state.Album.TotalSize = int32_t(qint64(state.Album.TotalSize) - removedSize);
    state.Edited = true;
    // Committed once the table has changed, also when some deletions failed.
    meter.commit();

    if (failures.isEmpty())
        return PicOpStatus::Done;
    state.ErrMsg = QStringLiteral("ファイルを削除できませんでした") + QStringLiteral("\r\n") +
                   failures.join(QStringLiteral("\r\n"));
    return PicOpStatus::Failed;
}

} // namespace

PicOpStatus RemovePicFile(ControlState& state, int16_t SelPicN, const QList<int16_t>& SelPicNo)
{
    return removePictures(state, SelPicN, SelPicNo, Removal::Files, false);
}

PicOpStatus RemovePicInfo(ControlState& state, int16_t SelPicN, const QList<int16_t>& SelPicNo, bool ThumbNotErase)
{
    return removePictures(state, SelPicN, SelPicNo, Removal::Info, ThumbNotErase);
}

} // namespace orvi
