#pragma once
// AutoSave: the saves of an open album other than the close: the tick of Timer1, which
// saves an edited album on the 9th tick after the open and then on every 10th, and
// ReSaveAlbumInfo on the host's request. Neither saves to a drive that is not a fixed disk
// while it shows another serial number or label than at the open, nor to a drive whose
// identity cannot be read. A failed save keeps Edited set so the edits are tried again;
// the timer reports a run of failed saves through ErrOccur once, at its first failure.
// The control owns one AutoSave beside its state. UI thread.

#include "control/album/albumservices.h"
#include "control/base/controlstate.h"

#include <QString>

namespace orvi {

class AutoSave
{
public:
    // Away: the album's folder left the file system it was opened on (its card pulled, the
    // mount folder left standing): nothing is written, the edits wait and the user hears once.
    enum class SaveTest { Save, Skip, Away };

    // Advances AutoSaveTick (0..9); true when this tick is a saving one.
    static bool advanceTick(int16_t& tick);
    // Whether the album's drive may be saved to now.
    static SaveTest saveTest(const OpenedAlbum& state, AlbumServices& services);

    // One tick of Timer1.
    void tick(ControlState& state, AlbumServices& services);
    // The ReSaveAlbumInfo member.
    void ReSaveAlbumInfo(ControlState& state, AlbumServices& services);
    // The save a few seconds after the last typed title or comment: as ReSaveAlbumInfo,
    // but a run of failures (with the timer's) is reported once, at its first failure.
    void saveAfterTextEdit(ControlState& state, AlbumServices& services);

    // True while the timer has reported a failure that no save has ended yet.
    bool failureReported() const { return m_failureReported; }

private:
    // Raises the save failure unless this run of failures of the album was reported already.
    void reportFailureOnce(ControlState& state, AlbumServices& services, const QString& album);
    // The same for an album whose folder left its file system: its edits wait in memory.
    void reportAway(ControlState& state, AlbumServices& services);
    bool m_failureReported = false;
    QString m_failingAlbum; // the album whose run of failures was reported
};

} // namespace orvi
