#include "control/pictures/picturerename.h"

#include "control/base/derivednames.h"
#include "control/base/pathhelpers.h"
#include "control/pictures/albumguards.h"
#include "control/pictures/fileprobe.h"
#include "platform/fs/fileops.h"

#include <QList>

#include <utility>

namespace orvi {

namespace {

using Move = std::pair<QString, QString>; // from, to

// Renames each pair in order; on a failure renames the done ones back, last first.
bool renameAll(const QList<Move>& moves)
{
    for (qsizetype i = 0; i < moves.size(); ++i) {
        if (zv::renameNoReplace(moves[i].first, moves[i].second).ok())
            continue;
        for (qsizetype k = i - 1; k >= 0; --k)
            zv::renameNoReplace(moves[k].second, moves[k].first);
        return false;
    }
    return true;
}

} // namespace

PicOpStatus PicFileRename(ControlState& state, int16_t PicNo, const QString& sNewFileName)
{
    if (!AlbumChangeable(state) || !IsPictureNumber(state, PicNo))
        return PicOpStatus::Refused;
    state.ErrMsg = QString::number(PicNo + 1) + QStringLiteral("番のファイルのリネームでエラーを起こしました");
    PictureInfo& rec = state.Pictures[size_t(PicNo)];
    if (!IsTypedFileName(sNewFileName) || !IsPlainFileName(rec.FileName))
        return PicOpStatus::Failed;

    QString newName = sNewFileName;
    const QString oldExtension = GetExtension(rec.FileName).toLower();
    const QString newExtension = GetExtension(newName).toLower();
    if (newExtension.isEmpty()) {
        if (!oldExtension.isEmpty())
            newName += QLatin1Char('.') + oldExtension;
    } else if (newExtension != oldExtension) {
        state.ErrMsg = QStringLiteral("拡張子は変更できません。");
        return PicOpStatus::Failed;
    }
    if (newName.compare(rec.FileName, Qt::CaseInsensitive) == 0)
        return PicOpStatus::Done;

    const QString folder = state.OpenAlbFolder;
    const QString source = FindExisting(childPath(folder, rec.FileName), kMaskHiddenFiles);
    const QString target = childPath(folder, newName);
    if (source.isEmpty() || !FindExisting(target, kMaskAll).isEmpty())
        return PicOpStatus::Failed;
    QList<Move> moves{{source, target}};

    PictureInfo renamed = rec;
    renamed.FileName = newName;
    const QString info = state.AlbInfoFolder;
    const QString oldBase = GetThumbnailBasePath(info, rec);
    const QString newBase = GetThumbnailBasePath(info, renamed);
    QList<Move> derived;
    for (const char* suffix : {".jpg", "j.jpg", ".bmp"})
        derived.append({oldBase + QLatin1String(suffix), newBase + QLatin1String(suffix)});
    derived.append({GetRotatedFilePath(info, rec, state.B_AviExcuteEnable),
                    GetRotatedFilePath(info, renamed, state.B_AviExcuteEnable)});
    for (const Move& move : derived) {
        const QString from = FindExisting(move.first, kMaskHiddenFiles);
        if (from.isEmpty())
            continue;
        if (!FindExisting(move.second, kMaskAll).isEmpty())
            return PicOpStatus::Failed; // a stray file already has the derived file's new name
        moves.append({from, move.second});
    }
    if (!renameAll(moves))
        return PicOpStatus::Failed;

    rec.FileName = newName;
    state.Edited = true;
    state.ErrMsg.clear();
    return PicOpStatus::Done;
}

} // namespace orvi
