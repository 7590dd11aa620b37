#include "control/album/autosave.h"

#include "control/album/albumclose.h"

#include "control/base/infofileoptions.h"
#include "control/base/pathhelpers.h"
#include "platform/drives/foldermark.h"
#include "platform/text/crlf.h"
#include "platform/text/textcompare.h"

#include <QDir>

#include <algorithm>
#include <utility>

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

// The album's information files of every version, remembered by their bytes (their absence too).
QStringList infoFiles(const OpenedAlbum& s)
{
    QStringList files;
    const QString sFolder = childPath(s.AlbInfoFolder, kSFolderName);
    for (const QString& name : {kPicInfo3Name, kPicInfo2Name, kPicInfo1Name})
        files << childPath(sFolder, name);
    for (const QString& name : kTextInfoNames)
        files << childPath(s.AlbInfoFolder, name);
    return files;
}

// The picture files the album's records name, remembered by size and time.
QStringList pictureFiles(const OpenedAlbum& s)
{
    QStringList files;
    for (int i = 0; i < s.Album.PicN && i < int(s.Pictures.size()); ++i)
        files << childPath(s.OpenAlbFolder, s.Pictures[size_t(i)].FileName);
    return files;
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
    // Left its file system: the bare mount folder (nothing is ever written there), or another
    // card holding something in the folder's place.
    if (state.AlbumDrive && !state.AlbumDrive->inPlace())
        return QDir(state.OpenAlbFolder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                   ? SaveTest::Away
                   : SaveTest::Other;
    const std::optional<DriveIdentity> now = services.driveIdentity(state.OpenAlbFolder);
    // A drive that cannot be read now (a removed disk) is not written to; the edits wait.
    if (!now)
        return SaveTest::Skip;
    if (now->type != 2 &&
        (now->serialNumber != state.SerialNumber || !zv::equalsIgnoreCase(now->volumeName, state.VolumeName)))
        return SaveTest::Other;
    // Whatever the drive's name says (none at all for some cards, the same label on two), a card
    // that came back is written into only once the album there proves to be this one.
    if (state.AlbumMark && !state.AlbumMark->stillTheOne())
        return SaveTest::Other;
    return SaveTest::Save;
}

std::shared_ptr<zv::FolderMark> AutoSave::markAlbum(const OpenedAlbum& state)
{
    auto mark = std::make_shared<zv::FolderMark>(state.OpenAlbFolder);
    mark->remember(infoFiles(state), pictureFiles(state));
    return mark;
}

void AutoSave::remember(const OpenedAlbum& state)
{
    if (state.AlbumMark)
        state.AlbumMark->remember(infoFiles(state), pictureFiles(state));
}

void AutoSave::saved(ControlState& state)
{
    state.Edited = false;
    m_failureReported = false;
    m_otherAlbumTold = false;
    m_notReadySinceTry = false;
    remember(state);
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
        this->saved(state);
        return;
    }
    reportFailureOnce(state, services, album);
}

bool AutoSave::saveOnDriveBack(ControlState& state, AlbumServices& services)
{
    if (!state.AlbOpened || !state.Edited || (!isWritable(state) && !isStockTemporary(state)))
        return false;
    const SaveTest test = saveTest(state, services);
    if (test != SaveTest::Save) {
        if (test == SaveTest::Other)
            tellOtherAlbum(state, services);
        else
            m_otherAlbumTold = false;
        m_notReadySinceTry = true;
        return true;
    }
    // The user was told the edits wait; a failure now has another reason and is told, once for
    // each return of the drive. The edits wait on after it (a write-protected card put back may
    // come back writable).
    if (std::exchange(m_notReadySinceTry, false))
        m_failureReported = false;
    saveEdits(state, services);
    return state.Edited;
}

void AutoSave::startDriveWait()
{
    m_notReadySinceTry = true;
    if (m_startDriveWait)
        m_startDriveWait();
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
    if (services.saveAlbumInfo(state, state.AlbInfoFolder))
        saved(state);
    else
        services.raiseErrOccur(state.ErrMsg);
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
        saved(state);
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
    startDriveWait();
    if (test == SaveTest::Other) {
        tellOtherAlbum(state, services);
        return;
    }
    m_otherAlbumTold = false;
    if (test != SaveTest::Away)
        return;
    state.ErrMsg = driveAwayMessage(state.OpenAlbFolder);
    reportFailureOnce(state, services, state.OpenAlbFolder);
}

void AutoSave::tellOtherAlbum(ControlState& state, AlbumServices& services)
{
    if (std::exchange(m_otherAlbumTold, true))
        return;
    state.ErrMsg = otherAlbumMessage(state);
    services.raiseErrOccur(state.ErrMsg);
}

QString AutoSave::otherAlbumMessage(const OpenedAlbum& state)
{
    QStringList disk;
    if (!state.VolumeName.isEmpty())
        disk << QStringLiteral("ボリュームラベル \"%1\"").arg(state.VolumeName);
    if (state.SerialNumber != 0)
        disk << QStringLiteral("シリアル番号 %1-%2")
                    .arg(quint32(state.SerialNumber) >> 16, 4, 16, QLatin1Char('0'))
                    .arg(quint32(state.SerialNumber) & 0xffff, 4, 16, QLatin1Char('0'))
                    .toUpper();
    QString text = QStringLiteral("このフォルダには、開いているアルバムとは別のディスクまたはアルバムがあるため、") +
                   QStringLiteral("編集されたアルバム情報を保存していません。") + zv::kCrLf +
                   QStringLiteral("編集内容は、アルバムを開いたディスクが戻るのを待って保存します。") + zv::kCrLf +
                   QStringLiteral("フォルダ: ") + state.OpenAlbFolder + zv::kCrLf;
    if (!state.Album.AlbTitle.isEmpty())
        text += QStringLiteral("アルバムのタイトル: ") + state.Album.AlbTitle + zv::kCrLf;
    text += QStringLiteral("待っているディスク: ") +
            (disk.isEmpty() ? QStringLiteral("(ボリュームラベル、シリアル番号なし)") : disk.join(QStringLiteral("、")));
    return text;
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
