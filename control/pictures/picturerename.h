#pragma once
// Renaming one picture of the open album together with its derived files (large, small and
// older small thumbnail, corrected copy). The rename succeeds or fails as a whole: no file is
// ever replaced, a clash (letter case ignored) with any existing file refuses it before
// anything moves, and a failure part-way puts back what was renamed.

#include "control/base/controlstate.h"
#include "control/pictures/picopresult.h"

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

} // namespace orvi
