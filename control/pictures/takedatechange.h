#pragma once
// Changing the shooting date (TakeDate) of every picture of the open album at once. The
// picture files are never changed.

#include "control/base/controlstate.h"
#include "control/pictures/picopresult.h"

#include <QString>

#include <optional>

namespace orvi {

// Request (case ignored): "ExifHeadder" takes each file's Exif shooting date, or its
// modification time when it has none; "ModifiedDate" the modification time; "Shift" adds
// ShiftDate (days, negative for earlier). Any other request changes nothing. Edited is set.
// A failure (a file gone, a date out of range) stops at that picture, the ones before it
// keep their new dates, Edited stays, and ErrMsg is Request + "の撮影日時一斉変更でエラーを
// 起こしました". Refused when no album is open or it is "ReadOnly".
PicOpStatus ChangeTakeDate(ControlState& state, const QString& Request, double ShiftDate = 0);

// The file's modification time as a date value; nothing when it cannot be read.
std::optional<double> FileModifiedDate(const QString& path);

} // namespace orvi
