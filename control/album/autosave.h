#pragma once
// AutoSave: the saves of an open album other than the close: the tick of Timer1, which
// saves an edited album on the 9th tick after the open and then on every 10th, and
// ReSaveAlbumInfo on the host's request. Neither saves to a drive that is not a fixed disk
// while it shows another serial number or label than at the open, nor to a drive whose
// identity cannot be read, nor into an album folder whose card came back unless what stands
// there proves to be the album opened (AlbumMark), whatever the drive's name says. A failed
// save keeps Edited set so the edits are tried again; the timer reports a run of failed saves
// through ErrOccur once, at its first failure. Edits that wait for their drive (a card pulled,
// another card in its place) are saved as soon as it is back, without another edit: the control
// looks every second while they wait (saveOnDriveBack), until they are written or the album
// closes, however the card comes back in between (a write-protected card, another card).
// The control owns one AutoSave beside its state. UI thread.

#include "control/album/albumservices.h"
#include "control/base/controlstate.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zv {
class FolderMark;
}

namespace orvi {

// When the save after a typed text is due: a quiet period after the latest edit, but never later
// than a deadline after the first edit the save has not taken yet, so that a user who types on
// steadily (a tool window hands its texts back every couple of seconds) is saved too. Times are
// milliseconds on a steady clock.
class TextSaveSchedule
{
public:
    static constexpr qint64 kQuietMs = 2000;
    static constexpr qint64 kDeadlineMs = 3000;

    // An edit at now; pending: a save is due already (an earlier edit not yet saved). How long
    // until the save.
    qint64 edited(qint64 now, bool pending);

private:
    std::optional<qint64> m_firstUnsaved;
};

class AutoSave
{
public:
    // Away: the album's folder left the file system it was opened on (its card pulled, the
    // mount folder left standing): nothing is written, the edits wait and the user hears once.
    // Other: another disk stands there (another serial number or label), or the folder there does
    // not prove to be the album opened (its information or its pictures are not the ones
    // remembered): nothing is written, the edits wait, and the user hears once which album and
    // card they wait for. Skip: the drive cannot be read; the edits wait.
    enum class SaveTest { Save, Skip, Away, Other };

    // Advances AutoSaveTick (0..9); true when this tick is a saving one.
    static bool advanceTick(int16_t& tick);
    // Whether the album's drive may be saved to now.
    static SaveTest saveTest(const OpenedAlbum& state, AlbumServices& services);
    // The open album's folder remembered by what it holds now (at the open); remember() takes
    // what it holds again after a save of ours.
    static std::shared_ptr<zv::FolderMark> markAlbum(const OpenedAlbum& state);
    static void remember(const OpenedAlbum& state);

    // One tick of Timer1.
    void tick(ControlState& state, AlbumServices& services);
    // The ReSaveAlbumInfo member.
    void ReSaveAlbumInfo(ControlState& state, AlbumServices& services);
    // The save a few seconds after the last typed title or comment: as ReSaveAlbumInfo,
    // but a run of failures (with the timer's) is reported once, at its first failure.
    void saveAfterTextEdit(ControlState& state, AlbumServices& services);

    // One look while edits wait for their drive: saved once it is back (a failure then is told
    // anew). False once nothing waits any more (saved, or the album closed or unchanged).
    bool saveOnDriveBack(ControlState& state, AlbumServices& services);
    // Called whenever a save finds the album's drive away or another disk in it while edits
    // wait, before the user is told: the control starts looking for the drive's return.
    void setDriveWait(std::function<void()> startWaiting) { m_startDriveWait = std::move(startWaiting); }
    // The wait starts (a close kept open because the drive is away).
    void startDriveWait();

    // True while the timer has reported a failure that no save has ended yet.
    bool failureReported() const { return m_failureReported; }

    // The message of a save that waits for the album's drive: the edits stay in memory until
    // the drive is back.
    static QString driveAwayMessage(const QString& folder);
    // The message of edits that wait because another disk, or another album, stands where the
    // album was: the album's folder and title and the disk they wait for, as far as known.
    static QString otherAlbumMessage(const OpenedAlbum& state);

private:
    // The saving tick's save: the album's information (and a temporary album's stock table).
    void saveEdits(ControlState& state, AlbumServices& services);
    // A save test that did not pass: the wait for the drive starts (the user told of an away one).
    void driveNotReady(SaveTest test, ControlState& state, AlbumServices& services);
    // Raises the save failure unless this run of failures of the album was reported already.
    void reportFailureOnce(ControlState& state, AlbumServices& services, const QString& album);
    // The user hears once, while it stands there, that another disk or album took the album's place.
    void tellOtherAlbum(ControlState& state, AlbumServices& services);
    // A save that was written.
    void saved(ControlState& state);
    bool m_failureReported = false;
    QString m_failingAlbum; // the album whose run of failures was reported
    bool m_otherAlbumTold = false;
    // The wait found the drive not ready since its last save: a failure at its return is told.
    bool m_notReadySinceTry = false;
    std::function<void()> m_startDriveWait;
};

} // namespace orvi
