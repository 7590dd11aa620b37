/*
 * Renames one picture file and its derived files as one unit. renamePicture checks the request and
 * builds a list of moves: the picture first, then each derived file that exists. It refuses when
 * any target name is taken, then renameAll carries the moves out and undoes them on failure.
 * Existence questions go through a find function, either FindExisting or a RenameNames cache whose
 * folders are listed once and then kept current through moved. The record's FileName changes only
 * after every file has moved.
 */
#include "control/pictures/picturerename.h"

#include "control/base/derivednames.h"
#include "control/base/pathhelpers.h"
#include "control/pictures/albumguards.h"
#include "control/pictures/fileprobe.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"

#include <QList>

#include <algorithm>
#include <functional>
#include <utility>

namespace orvi {

namespace {

using Move = std::pair<QString, QString>; // from, to

// Renames each pair in order; on a failure renames the done ones back, last first.
bool renameAll(const QList<Move>& moves)
{
    // No rename replaces an existing file. A failure at move i reverses moves 0..i-1 newest first;
    // the results of those undoing renames are not looked at.
    for (qsizetype i = 0; i < moves.size(); ++i) {
        if (zv::renameNoReplace(moves[i].first, moves[i].second).ok())
            continue;
        for (qsizetype k = i - 1; k >= 0; --k)
            zv::renameNoReplace(moves[k].second, moves[k].first);
        return false;
    }
    return true;
}

// Each UTF-16 unit is folded on its own; folder and find build their keys the same way, so names
// differing only in letter case share a key.
QString foldedKey(const QString& name)
{
    QString key = name;
    for (QChar& c : key)
        c = c.toCaseFolded();
    return key;
}

// Only '*' and '?' count here; find sends such names straight to FindExisting instead of the
// cache.
bool hasWildcards(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// One rename with its existence questions answered by `find`; `moved` hears of each file
// that moved when all went well.
PicOpStatus renamePicture(ControlState& state, int16_t PicNo, const QString& sNewFileName,
                          const std::function<QString(const QString&, int)>& find,
                          const std::function<void(const QString&, const QString&)>& moved)
{
    if (!AlbumChangeable(state) || !IsPictureNumber(state, PicNo))
        return PicOpStatus::Refused;
    // Set before any check so that every later Failed return carries it unless a specific message
    // replaces it; success clears it.
    state.ErrMsg = QString::number(PicNo + 1) + QStringLiteral("番のファイルのリネームでエラーを起こしました");
    PictureInfo& rec = state.Pictures[size_t(PicNo)];
    if (!IsTypedFileName(sNewFileName) || !IsPlainFileName(rec.FileName))
        return PicOpStatus::Failed;

    QString newName = sNewFileName;
    // Extensions are compared in lower case: renaming "IMG.JPG" to "trip" gives "trip.jpg", while
    // "trip.Jpg" is accepted and kept as typed.
    const QString oldExtension = GetExtension(rec.FileName).toLower();
    const QString newExtension = GetExtension(newName).toLower();
    // When neither name has an extension, the new name is used as typed.
    if (newExtension.isEmpty()) {
        if (!oldExtension.isEmpty())
            newName += QLatin1Char('.') + oldExtension;
    } else if (newExtension != oldExtension) {
        state.ErrMsg = QStringLiteral("拡張子は変更できません。");
        return PicOpStatus::Failed;
    }
    // Names equal apart from letter case count as no change, so a rename that only alters case
    // returns Done and does nothing.
    if (newName.compare(rec.FileName, Qt::CaseInsensitive) == 0)
        return PicOpStatus::Done;

    const QString folder = state.OpenAlbFolder;
    // The source may be hidden; the target must not match any existing entry, since kMaskAll lets
    // files, hidden ones and folders all count as a clash.
    const QString source = find(childPath(folder, rec.FileName), kMaskHiddenFiles);
    const QString target = childPath(folder, newName);
    if (source.isEmpty() || !find(target, kMaskAll).isEmpty())
        return PicOpStatus::Failed;
    QList<Move> moves{{source, target}};

    // A copy carrying the new name yields the derived files' new paths before rec itself is
    // changed.
    PictureInfo renamed = rec;
    renamed.FileName = newName;
    const QString info = state.AlbInfoFolder;
    const QString oldBase = GetThumbnailBasePath(info, rec);
    const QString newBase = GetThumbnailBasePath(info, renamed);
    QList<Move> derived;
    // Large, small and older .bmp thumbnails plus the corrected copy; derived files that are not
    // found are left out of the moves.
    for (const char* suffix : {".jpg", "j.jpg", ".bmp"})
        derived.append({oldBase + QLatin1String(suffix), newBase + QLatin1String(suffix)});
    derived.append({GetRotatedFilePath(info, rec, state.B_AviExcuteEnable),
                    GetRotatedFilePath(info, renamed, state.B_AviExcuteEnable)});
    for (const Move& move : derived) {
        const QString from = find(move.first, kMaskHiddenFiles);
        if (from.isEmpty())
            continue;
        if (!find(move.second, kMaskAll).isEmpty())
            return PicOpStatus::Failed; // a stray file already has the derived file's new name
        moves.append({from, move.second});
    }
    // The picture moves first and the derived files follow in list order, so a failure anywhere
    // also undoes the picture's rename.
    if (!renameAll(moves))
        return PicOpStatus::Failed;
    // moved hears of the moves only after the whole run succeeded, so the cache never records a
    // move that was undone.
    if (moved)
        for (const Move& move : moves)
            moved(move.first, move.second);

    rec.FileName = newName;
    state.Edited = true;
    state.ErrMsg.clear();
    return PicOpStatus::Done;
}

} // namespace

PicOpStatus PicFileRename(ControlState& state, int16_t PicNo, const QString& sNewFileName)
{
    // No callback is passed, because a single rename keeps no cache to update.
    return renamePicture(state, PicNo, sNewFileName, FindExisting, {});
}

PicOpStatus PicFileRename(ControlState& state, int16_t PicNo, const QString& sNewFileName, RenameNames& names)
{
    return renamePicture(
        state, PicNo, sNewFileName, [&names](const QString& path, int mask) { return names.find(path, mask); },
        [&names](const QString& from, const QString& to) { names.moved(from, to); });
}

RenameNames::Folder& RenameNames::folder(const QString& path)
{
    // A folder is listed only on its first request; later calls return the stored map, which moved
    // keeps current.
    auto it = m_folders.find(path);
    if (it != m_folders.end())
        return *it;
    Folder entries;
    QList<zv::DirEntry> listed;
    // A folder that cannot be listed holds nothing to clash with; the renames report it.
    zv::dirList(path + QStringLiteral("/*"), kMaskAll, listed);
    // Entries whose names fold alike share one key, kept in listing order.
    for (const zv::DirEntry& e : listed)
        entries[foldedKey(e.name)].append({e.name, e.attributes});
    // The reference returned points at the stored copy, not the local one, so moved's changes
    // reach the cache.
    return *m_folders.insert(path, entries);
}

QString RenameNames::find(const QString& path, int mask)
{
    QString parent, last;
    zv::splitLastPart(path, parent, last);
    // A name holding a wildcard character is matched exactly, as FindExisting does.
    if (last.isEmpty() || hasWildcards(last))
        return FindExisting(path, mask);
    // All entries whose names fold to the same key are candidates, e.g. "A.jpg" and "a.JPG".
    const QList<Entry> candidates = folder(parent).value(foldedKey(last));
    // An entry is refused when it is hidden and the mask lacks Hidden, or is a directory and the
    // mask lacks Directory; no other attributes matter.
    const auto accepts = [mask](const Entry& e) {
        return !((e.attributes & zv::Attr::Hidden) && !(mask & zv::Attr::Hidden)) &&
               !((e.attributes & zv::Attr::Directory) && !(mask & zv::Attr::Directory));
    };
    // The entry of exactly that name answers alone, as the look-up prefers it.
    for (const Entry& e : candidates)
        if (e.name == last)
            return accepts(e) ? childPath(parent, e.name) : QString();
    // When no entry matches exactly, the first accepted candidate in stored order wins.
    for (const Entry& e : candidates)
        if (accepts(e))
            return childPath(parent, e.name);
    return QString();
}

void RenameNames::moved(const QString& from, const QString& to)
{
    QString fromFolder, fromName, toFolder, toName;
    zv::splitLastPart(from, fromFolder, fromName);
    zv::splitLastPart(to, toFolder, toName);
    // Attributes stay 0 when from is not in the cache; otherwise they travel with the entry.
    Entry entry{toName, 0};
    // operator[] creates an empty list for a new key, so an unknown source simply adds the entry
    // at its destination.
    QList<Entry>& before = folder(fromFolder)[foldedKey(fromName)];
    for (qsizetype i = 0; i < before.size(); ++i)
        if (before[i].name == fromName) {
            entry.attributes = before[i].attributes;
            before.removeAt(i);
            break;
        }
    QList<Entry>& after = folder(toFolder)[foldedKey(toName)];
    after.append(entry);
    // Orders a key's entries case-insensitively, with ties broken by exact comparison, so find's
    // first accepted choice does not depend on the order the moves came in.
    std::sort(after.begin(), after.end(), [](const Entry& a, const Entry& b) {
        const int c = QString::compare(a.name, b.name, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.name < b.name;
    });
}

} // namespace orvi
