#pragma once
// The tests with which the picture operations refuse a call: no album open, or an album
// open "ReadOnly" (the mode compared without regard to case).

#include "control/base/controlstate.h"
#include "platform/text/textcompare.h"

namespace orvi {

inline bool IsReadOnlyMode(const ControlState& state)
{
    return zv::equalsIgnoreCase(state.AlbOpenMode, kModeReadOnly);
}

// An album is open and may be changed.
inline bool AlbumChangeable(const ControlState& state)
{
    return state.AlbOpened && !IsReadOnlyMode(state);
}

inline bool IsPictureNumber(const ControlState& state, int picNo)
{
    return picNo >= 0 && picNo < state.Album.PicN && picNo < kMaxPictures;
}

} // namespace orvi
