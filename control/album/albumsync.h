#pragma once
// AlbumSync: the step of an open that brings the album's records into line with the picture
// files of its folder: records of unchanged, re-saved, rotated and renamed files are kept (a
// record whose file differs only in letter case takes the name on disk, its derived files
// follow), gone ones and duplicates dropped, new picture files appended in shooting-date order (at
// most 300 pictures), missing or stale thumbnails and corrected copies made (in parallel; a
// new picture whose thumbnail cannot be made is left out, a known one keeps its record),
// stray derived files deleted, the total size recomputed and the information saved when
// anything changed. Works on the control's state; the rest of the control and the platform
// are reached through AlbumServices. UI thread; the rename question is a modal input box.

#include "control/album/albumservices.h"
#include "control/base/controlstate.h"

#include <QString>

namespace orvi {

class AlbumSync
{
public:
    // Runs the synchronisation for an album being opened in `mode` ("Writable" or
    // "Temporary"; any other mode does nothing and answers false). True: the album may be
    // used and AlbOpened is set. False: a file operation failed; the records stay as far as
    // they were changed, AlbOpened stays false and nothing is reported (the open does).
    static bool SyncAlbumWithFolder(ControlState& state, AlbumServices& services, const QString& mode);
};

} // namespace orvi
