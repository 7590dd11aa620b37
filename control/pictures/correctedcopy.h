#pragma once
// Corrected copies: a picture mirrored, tone-corrected, hue/saturation/sharpness-changed,
// rotated and trimmed as its record says, saved in the information folder's rFolder (for a
// movie a plain copy of the file). The picture file itself is never changed.

#include "control/base/controlstate.h"
#include "control/pictures/picopresult.h"

#include <cstdint>

namespace orvi {

// Builds picture PicNo's corrected copy from the values in its record, updates PicWidth,
// PicHeight, PicModified and ModFileSize, and makes its thumbnails from the corrected bitmap.
// True when the thumbnails were made; false on any failure (reports nothing itself).
bool MakeCorrectedCopy(ControlState& state, int PicNo);

// Stores a picture's rotation and correction values. Any value off neutral (TrimBackColor
// does not count) makes the corrected copy; all neutral deletes it, resets the copy's fields
// and re-makes the thumbnail when there was a copy. On a failure the copy is deleted, all
// values reset, the thumbnail re-made and ErrMsg is "画像回転/画質補正でエラーを起こしました。"
// (Edited unchanged). Refused when no album is open, it is "ReadOnly" or PicNo names no picture.
PicOpStatus CompenSation(ControlState& state, int16_t PicNo, bool Fliped, int32_t RotAngle, int32_t Intensity,
                         int32_t Contrast, int32_t Gamma, int32_t Hue, int32_t ToneBalance, int32_t Satulation,
                         int32_t Sharpen, bool Triming, int32_t TrimBackColor);

// The colour balance kept in OpPicInfo2; an empty value (or empty text) counts as 0.
int32_t ToneBalanceOf(const PictureInfo& rec);

} // namespace orvi
