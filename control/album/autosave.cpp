#include "control/album/autosave.h"

#include "control/album/albumclose.h"

#include "platform/text/crlf.h"
#include "platform/text/textcompare.h"

#include <algorithm>

namespace orvi {

namespace {

bool isWritable(const ControlState& state)
{
    return zv::equalsIgnoreCase(state.AlbOpenMode, kModeWritable);
}

// A temporary album opened from its stock folder keeps its edits there.
bool isStockTemporary(const ControlState& state)
{
    return zv::equalsIgnoreCase(state.AlbOpenMode, kModeTemporary) && !state.NonStockOpen;
}

} // namespace

qint64 TextSaveSchedule::edited(qint64 now, bool pending)
{
    if (!pending || !m_firstUnsaved)
        m_firstUnsaved = now;
    return std::clamp(*m_firstUnsaved + kDeadlineMs - now, qint64(0), kQuietMs);
}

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
    if (!isWritable(state) && !isStockTemporary(state))
        return;
    if (const SaveTest test = saveTest(state, services); test != SaveTest::Save) {
        driveNotReady(test, state, services);
        return;
    }
    saveEdits(state, services);
}

void AutoSave::saveEdits(ControlState& state, AlbumServices& services)
{
    const QString album = state.OpenAlbFolder;
    const bool writable = isWritable(state);
    const bool saved = services.saveAlbumInfo(state, writable ? state.OpenAlbFolder : state.AlbInfoFolder);
    if (!writable)
        services.saveStockInfo(state);
    if (saved) {
        state.Edited = false;
        m_failureReported = false;
        return;
    }
    reportFailureOnce(state, services, album);
}

bool AutoSave::saveOnDriveBack(ControlState& state, AlbumServices& services)
{
    if (!state.AlbOpened || !state.Edited || (!isWritable(state) && !isStockTemporary(state)))
        return false;
    if (saveTest(state, services) != SaveTest::Save)
        return true;
    // The user was told the edits wait; a failure now has another reason and is told.
    m_failureReported = false;
    saveEdits(state, services);
    return false;
}

void AutoSave::ReSaveAlbumInfo(ControlState& state, AlbumServices& services)
{
    if (zv::equalsIgnoreCase(state.AlbOpenMode, kModeReadOnly) || !state.AlbOpened || !state.Edited ||
        state.NonStockOpen)
        return;
    if (const SaveTest test = saveTest(state, services); test != SaveTest::Save) {
        driveNotReady(test, state, services);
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
        driveNotReady(test, state, services);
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

void AutoSave::driveNotReady(SaveTest test, ControlState& state, AlbumServices& services)
{
    // The wait starts before the box, so that the card put back while the box is up is written.
    if (m_startDriveWait)
        m_startDriveWait();
    if (test != SaveTest::Away)
        return;
    state.ErrMsg = driveAwayMessage(state.OpenAlbFolder);
    reportFailureOnce(state, services, state.OpenAlbFolder);
}

QString AutoSave::driveAwayMessage(const QString& folder)
{
    return QStringLiteral("ディスクを読み取れないため、編集されたアルバム情報をまだ保存できません。") + zv::kCrLf +
           QStringLiteral("編集内容はディスクが戻るのを待って保存します。") + zv::kCrLf + folder;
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
