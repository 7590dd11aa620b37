#pragma once
// The order of the open album's pictures: moving a run of pictures to another place, and
// sorting all of them by one key. Whole records move (selection marks, titles, corrections);
// the changed-file marks (InvDispFile) stay at their positions. Nothing is written to disk.

#include "control/base/controlstate.h"
#include "control/pictures/picopresult.h"

#include <QString>

#include <cstdint>

namespace orvi {

// Moves the MovePicN pictures from PuNo on to InsNo: towards the start the run begins where
// the picture at InsNo stood, towards the end it ends there. Refused when no album is open,
// it is "ReadOnly", a position lies outside 0..PicN-1, or InsNo lies inside the run. A run
// shorter than 1 or reaching past PicN fails with "順番変更でエラーを起こしました".
PicOpStatus MoveOrder(ControlState& state, int16_t PuNo, int16_t& InsNo, int16_t& MovePicN);

// Sorts by Request ("FileName", "ModifiedDate", "TakeDate", "FileSize", "PicArea",
// "Extension", "Title", "Comment"; case ignored), ascending or, with Reverse, descending;
// pictures with equal keys keep their relative order, the index picture stays the index
// picture. An unknown key changes nothing but marks the album edited. Refused when no album
// is open or it is "ReadOnly".
PicOpStatus ChangeOrder(ControlState& state, const QString& Request, bool Reverse = false);

} // namespace orvi
