#include "control/album/autosave.h"

#include "control/album/albumclose.h"

#include "platform/text/textcompare.h"

namespace orvi {

bool AutoSave::advanceTick(int16_t& tick)
{
    tick = int16_t((tick + 1) % 10);
    return tick == 9;
}

AutoSave::SaveTest AutoSave::saveTest(const OpenedAlbum& state, AlbumServices& services)
{
    if (state.AlbumDrive && !state.AlbumDrive->inPlace())
        return SaveTest::Away;
    const std::optional<DriveIdentity> now = services.driveIdentity(state.OpenAlbFolder);
    // A drive that cannot be read now (a removed disk) is not written to; the edits wait.
    if (!now)
        return SaveTest::Skip;
    if (now->type == 2)
        return SaveTest::Save;
    if (now->serialNumber != state.SerialNumber || !zv::equalsIgnoreCase(now->volumeName, state.VolumeName))
        return SaveTest::Skip;
    return SaveTest::Save;
}

void AutoSave::tick(ControlState& state, AlbumServices& services)
{
    if (!advanceTick(state.AutoSaveTick))
        return;
    if (!state.AlbOpened || !state.Edited) {
        // Nothing waits to be saved: a later failure starts a new run.
        m_failureReported = false;
        return;
    }
    const bool writable = zv::equalsIgnoreCase(state.AlbOpenMode, kModeWritable);
    const bool temporary = zv::equalsIgnoreCase(state.AlbOpenMode, kModeTemporary) && !state.NonStockOpen;
    if (!writable && !temporary)
        return;
    const QString album = state.OpenAlbFolder;
    if (const SaveTest test = saveTest(state, services); test != SaveTest::Save) {
        if (test == SaveTest::Away)
            reportAway(state, services);
        return;
    }

    const bool saved = services.saveAlbumInfo(state, writable ? state.OpenAlbFolder : state.AlbInfoFolder);
    if (temporary)
        services.saveStockInfo(state);
    if (saved) {
        state.Edited = false;
        m_failureReported = false;
        return;
    }
    reportFailureOnce(state, services, album);
}

void AutoSave::ReSaveAlbumInfo(ControlState& state, AlbumServices& services)
{
    if (zv::equalsIgnoreCase(state.AlbOpenMode, kModeReadOnly) || !state.AlbOpened || !state.Edited ||
        state.NonStockOpen)
        return;
    if (const SaveTest test = saveTest(state, services); test != SaveTest::Save) {
        if (test == SaveTest::Away)
            reportAway(state, services);
        return;
    }
    if (services.saveAlbumInfo(state, state.AlbInfoFolder)) {
        state.Edited = false;
        m_failureReported = false;
    } else {
        services.raiseErrOccur(state.ErrMsg);
    }
}

void AutoSave::saveAfterTextEdit(ControlState& state, AlbumServices& services)
{
    if (zv::equalsIgnoreCase(state.AlbOpenMode, kModeReadOnly) || !state.AlbOpened || !state.Edited ||
        state.NonStockOpen)
        return;
    if (const SaveTest test = saveTest(state, services); test != SaveTest::Save) {
        if (test == SaveTest::Away)
            reportAway(state, services);
        return;
    }
    const QString album = state.OpenAlbFolder;
    if (services.saveAlbumInfo(state, state.AlbInfoFolder)) {
        state.Edited = false;
        m_failureReported = false;
        return;
    }
    // The user hears of it at once (a kill before the close would lose the typing), once
    // for a run of failures; the edits stay marked and are tried again at the next edit,
    // the timer's save and the close.
    reportFailureOnce(state, services, album);
}

void AutoSave::reportAway(ControlState& state, AlbumServices& services)
{
    state.ErrMsg = AlbumClose::unreadableDriveMessage(state.OpenAlbFolder);
    reportFailureOnce(state, services, state.OpenAlbFolder);
}

void AutoSave::reportFailureOnce(ControlState& state, AlbumServices& services, const QString& album)
{
    if (m_failureReported && m_failingAlbum == album)
        return;
    m_failureReported = true;
    m_failingAlbum = album;
    services.raiseErrOccur(state.ErrMsg);
}

} // namespace orvi
