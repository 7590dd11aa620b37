#pragma once
// Renaming one picture of the open album together with its derived files (large, small and
// older small thumbnail, corrected copy). The rename succeeds or fails as a whole: no file is
// ever replaced, a clash (letter case ignored) with any existing file refuses it before
// anything moves, and a failure part-way puts back what was renamed.

#include "control/base/controlstate.h"
#include "control/pictures/picopresult.h"

#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>

namespace orvi {

// Renames picture PicNo's file to sNewFileName, a typed name (one without "/", "\", NUL and
// not "." or ".."); a name without extension gets the old one in lower case. Refused when no
// album is open, it is "ReadOnly", or PicNo names no picture; nothing happens for a name that
// equals the current one ignoring case. Fails with "拡張子は変更できません。" for another
// extension, and with "<PicNo + 1>番のファイルのリネームでエラーを起こしました" for any other
// failure (FileName and Edited then unchanged). On success FileName is the new name, Edited
// is set and ErrMsg empty.
PicOpStatus PicFileRename(ControlState& state, int16_t PicNo, const QString& sNewFileName);

// The entries of the folders a run of renames works in: each folder is listed once, at its
// first question, and then follows the run's own renames. Without it every rename lists the
// album folder and the thumbnail folder several times over to find names in any case, which
// for an album of hundreds of pictures is most of a run's time. What another program names
// meanwhile is not seen; the rename itself still never replaces a file.
class RenameNames
{
public:
    // The path of the entry spelled as on disk, as FindExisting gives it with the mask.
    QString find(const QString& path, int mask);
    // The entry at `from` now stands at `to`, both in folders already asked about.
    void moved(const QString& from, const QString& to);

private:
    struct Entry
    {
        QString name;
        int attributes = 0;
    };
    // Each folder's entries by their name folded one character at a time, as the look-up
    // matches names; those of one key in listing order.
    using Folder = QHash<QString, QList<Entry>>;
    Folder& folder(const QString& path);
    QHash<QString, Folder> m_folders;
};

// PicFileRename with the names the run has already read: for a run over many pictures.
PicOpStatus PicFileRename(ControlState& state, int16_t PicNo, const QString& sNewFileName, RenameNames& names);

} // namespace orvi
