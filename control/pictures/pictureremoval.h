#pragma once
// Removing pictures from the open album: with their files (RemovePicFile) or only their
// entries and derived files (RemovePicInfo, after the host moved or deleted the files). The
// files go first; the table is compacted afterwards, so it is never left half-compacted.
// The remaining entries keep their order; the index picture follows its entry or becomes 0
// when it is removed; freed positions become empty records.

#include "control/base/controlstate.h"
#include "control/pictures/picopresult.h"

#include <QList>

#include <cstdint>

namespace orvi {

// Deletes the picture files of the selected pictures (thumbnails and corrected copies stay)
// and removes their entries. A picture whose file cannot be deleted keeps its entry; the
// result is then Failed with ErrMsg naming it. Refused when no album is open.
PicOpStatus RemovePicFile(ControlState& state, int16_t SelPicN, const QList<int16_t>& SelPicNo);

// Removes the entries of the selected pictures and deletes their corrected copies and,
// unless ThumbNotErase, their two thumbnails; the picture files are not touched. A derived
// file that cannot be deleted makes the result Failed (the entries are removed all the same).
// Refused only when no album is open ("ReadOnly" albums too).
PicOpStatus RemovePicInfo(ControlState& state, int16_t SelPicN, const QList<int16_t>& SelPicNo,
                          bool ThumbNotErase = false);

} // namespace orvi
