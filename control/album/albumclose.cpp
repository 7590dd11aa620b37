#include "control/album/albumclose.h"

#include "control/base/infofileoptions.h"
#include "control/base/pathhelpers.h"
#include "control/stock/stockrows.h"
#include "platform/drives/foldermark.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"
#include "platform/text/textcompare.h"

#include <QStringList>

#include <algorithm>
#include <functional>

namespace orvi {

namespace {

using zv::kCrLf;

enum class DiskCheck {
    Same,       // the disk of the open is in the drive (or needs no check)
    SkipSaving, // "No": close without saving
    Cancelled,  // "Cancel": the album stays open
    Unreadable, // the drive's identity cannot be read and nothing waits to be saved
    Gone,       // the drive cannot be read, edits wait, and the user chose to close without them
};

// Until `inPlace` holds, edits that wait are asked about as for an exchanged disk: the card put
// back (Yes: looked at again), the edits given up (No: `givenUp`), or the album kept open
// (Cancel), its saves refused until the card is back. Nothing waits: Unreadable.
DiskCheck askUntilInPlace(const std::function<bool()>& inPlace, bool editsWait, DiskCheck givenUp)
{
    for (;;) {
        if (inPlace())
            return DiskCheck::Same;
        if (!editsWait)
            return DiskCheck::Unreadable;
        // Enter keeps the album open: it never gives up what was typed.
        const zv::MsgResult answer = zv::msgBox(AlbumClose::diskQuestionText(), zv::MsgButtons::YesNoCancel,
                                                AlbumClose::diskQuestionTitle(), zv::MsgIcon::Critical, 3);
        if (answer == zv::MsgResult::No)
            return givenUp;
        if (answer != zv::MsgResult::Yes)
            return DiskCheck::Cancelled;
    }
}

// The album's folder no longer on the file system it was opened on (a card pulled, its mount
// folder left standing): nothing may be written there.
DiskCheck folderLeftTest(const OpenedAlbum& s, bool editsWait)
{
    return askUntilInPlace([&s] { return s.AlbumDrive->inPlace(); }, editsWait, DiskCheck::Gone);
}

// The album's card came back and what stands in its folder does not prove to be the album
// opened (another card in the same mount folder): nothing is written there, not even the removal
// of an album's empty information.
DiskCheck otherAlbumTest(const OpenedAlbum& s, bool editsWait)
{
    return askUntilInPlace([&s] { return s.AlbumMark->stillTheOne(); }, editsWait, DiskCheck::SkipSaving);
}

// The close test: only for an edited album on a drive that is not a fixed disk, or one whose
// folder left its file system or whose card came back with another album in its place.
DiskCheck closeTest(const OpenedAlbum& s, AlbumServices& svc, bool editsWait)
{
    if (s.AlbumDrive && !s.AlbumDrive->inPlace())
        return folderLeftTest(s, editsWait);
    if (s.AlbumMark && !s.AlbumMark->stillTheOne()) {
        if (const DiskCheck other = otherAlbumTest(s, editsWait); other != DiskCheck::Same)
            return other;
    }
    if (s.DriveType == kFixedDrive || !s.Edited)
        return DiskCheck::Same;
    for (;;) {
        const std::optional<DriveIdentity> now = svc.driveIdentity(s.OpenAlbFolder);
        if (!now && !editsWait)
            return DiskCheck::Unreadable;
        if (now && now->serialNumber == s.SerialNumber && zv::equalsIgnoreCase(now->volumeName, s.VolumeName))
            return DiskCheck::Same;
        // A disk taken out is asked about like an exchanged one: the user can put it back
        // (Yes), give up the edits (No) or keep the album open (Cancel).
        const zv::MsgResult answer = zv::msgBox(AlbumClose::diskQuestionText(), zv::MsgButtons::YesNoCancel,
                                                AlbumClose::diskQuestionTitle(), zv::MsgIcon::Critical);
        if (answer == zv::MsgResult::No)
            return now ? DiskCheck::SkipSaving : DiskCheck::Gone;
        if (answer != zv::MsgResult::Yes)
            return DiskCheck::Cancelled;
    }
}

// Whether this close would write edits that exist only in memory.
bool editsWaiting(const OpenedAlbum& s)
{
    if (!s.Edited)
        return false;
    if (zv::equalsIgnoreCase(s.AlbOpenMode, kModeWritable))
        return AlbumClose::AlbumHasInfo(s);
    if (zv::equalsIgnoreCase(s.AlbOpenMode, kModeTemporary))
        return AlbumClose::AlbumHasInfo(s) && !s.NonStockOpen;
    if (zv::equalsIgnoreCase(s.AlbOpenMode, kModeReadOnly) && s.Album.ReadOnlyAlb)
        return s.TempReadOnly ? !s.NonStockOpen : s.WritableDisk;
    return false;
}

bool hasStockRow(const StockState& s)
{
    return s.StockNo >= 0 && s.StockNo < s.StockN && s.StockNo < s.StockTable.size();
}

class CloseRun
{
public:
    CloseRun(ControlState& state, AlbumServices& services, const QString& msg, const QString& title, bool silent)
        : s(state), svc(services), m_msg(msg), m_title(title), m_silent(silent)
    {
    }

    // nullopt: go on to the reset; a value: answer it without resetting.
    std::optional<bool> closeMode();

private:
    // A failed save (a full disk) is reported also in a silent close, and the album stays
    // open with its edits so that a later save or close can try again.
    bool save(const QString& folder)
    {
        if (svc.saveAlbumInfo(s, folder))
            return true;
        svc.raiseErrOccur(s.ErrMsg);
        svc.setTimerEnabled(true);
        return false;
    }
    bool askNonSaving()
    {
        const zv::MsgResult answer = zv::msgBox(AlbumClose::nonSavingNotice(s, m_msg), zv::MsgButtons::OKCancel,
                                                m_title, zv::MsgIcon::Information, 2);
        return answer == zv::MsgResult::OK;
    }
    void keepRowRecent()
    {
        AlbumClose::moveRowToFront(s);
        svc.saveStockInfo(s);
    }
    std::optional<bool> writable();
    std::optional<bool> temporary();
    std::optional<bool> readOnly();

    ControlState& s;
    AlbumServices& svc;
    QString m_msg;
    QString m_title;
    bool m_silent;
};

std::optional<bool> CloseRun::writable()
{
    if (AlbumClose::AlbumHasInfo(s)) {
        if (s.Edited && !save(s.OpenAlbFolder))
            return false;
        s.ErrMsg.clear();
        return std::nullopt;
    }
    // An album without any information leaves nothing behind; a failed delete ends the close.
    const QStringList folders{s.InfoSFolder, s.InfoRFolder, childPath(s.OpenAlbFolder, kPFolderName)};
    for (const QString& folder : folders) {
        if (!svc.deleteFolder(folder))
            return std::nullopt;
    }
    const QString textFile = svc.findTextInfoFile(s.OpenAlbFolder);
    if (!textFile.isEmpty())
        svc.deleteInfoFile(textFile);
    return std::nullopt;
}

std::optional<bool> CloseRun::temporary()
{
    if (AlbumClose::AlbumHasInfo(s)) {
        if (!m_silent && s.NonStockOpen) {
            if (!askNonSaving())
                return false;
            svc.deleteStockEntry(s, s.StockNo);
            return std::nullopt;
        }
        if (s.Edited && !s.NonStockOpen && !save(s.AlbInfoFolder))
            return false;
        keepRowRecent();
        return std::nullopt;
    }
    // The stock's total counted this folder while it stood: what goes is taken off it.
    const std::optional<qint64> size = svc.treeSize(s.AlbInfoFolder);
    if (!svc.deleteFolder(s.AlbInfoFolder))
        return std::nullopt;
    if (hasStockRow(s)) {
        if (size)
            StockRows::addToTotal(s, -double(*size));
        StockRows::removeRow(s, s.StockNo);
        svc.saveStockInfo(s);
    }
    return std::nullopt;
}

std::optional<bool> CloseRun::readOnly()
{
    if (!(s.Album.ReadOnlyAlb && (s.TempReadOnly || s.WritableDisk)))
        return std::nullopt;
    if (s.TempReadOnly) {
        if (!m_silent && s.NonStockOpen && !askNonSaving())
            return false;
        if (s.Edited && !s.NonStockOpen && !save(s.AlbInfoFolder))
            return false;
        keepRowRecent();
    } else if (s.WritableDisk && s.Edited && !save(s.OpenAlbFolder)) {
        return false;
    }
    s.ErrMsg.clear();
    return std::nullopt;
}

std::optional<bool> CloseRun::closeMode()
{
    const bool isWritable = zv::equalsIgnoreCase(s.AlbOpenMode, kModeWritable);
    const bool isTemporary = zv::equalsIgnoreCase(s.AlbOpenMode, kModeTemporary);
    const bool isMarkedReadOnly =
        zv::equalsIgnoreCase(s.AlbOpenMode, kModeReadOnly) && s.Album.ReadOnlyAlb && (s.TempReadOnly || s.WritableDisk);
    if (!isWritable && !isTemporary && !isMarkedReadOnly)
        return std::nullopt;

    switch (closeTest(s, svc, editsWaiting(s))) {
    case DiskCheck::Cancelled:
        return false;
    case DiskCheck::SkipSaving:
    case DiskCheck::Unreadable:
        return std::nullopt;
    case DiskCheck::Gone:
        // The edits existed only in memory: the close goes on, but never as if nothing were lost.
        s.ErrMsg = AlbumClose::unreadableDriveMessage(s.OpenAlbFolder);
        if (!m_silent)
            svc.raiseErrOccur(s.ErrMsg);
        return std::nullopt;
    case DiskCheck::Same:
        break;
    }
    if (isWritable)
        return writable();
    if (isTemporary)
        return temporary();
    return readOnly();
}

} // namespace

bool AlbumClose::run(ControlState& state, AlbumServices& services, const QString& msg, const QString& title,
                     bool silent)
{
    services.setTimerEnabled(false);
    if (!state.AlbOpened)
        return false;
    CloseRun close(state, services, msg, title, silent);
    if (const std::optional<bool> answer = close.closeMode())
        return *answer;
    state.WorkPicture = QImage();
    // Nothing of this album may remain for the next one to read or save.
    state.Pictures.fill(PictureInfo{});
    state.InvDispFile.fill(false);
    state.Album.PicN = 0;
    state.AlbOpened = false;
    state.AlbumDrive.reset();
    state.AlbumMark.reset();
    return true;
}

bool AlbumClose::AlbumHasInfo(const OpenedAlbum& state)
{
    return state.AlbOpened &&
           (!state.Album.AlbTitle.isEmpty() || !state.Album.AlbComment.isEmpty() || state.Album.PicN != 0);
}

void AlbumClose::moveRowToFront(StockState& state)
{
    if (!hasStockRow(state))
        return;
    std::rotate(state.StockTable.begin(), state.StockTable.begin() + state.StockNo,
                state.StockTable.begin() + state.StockNo + 1);
    state.StockNo = 0;
}

QString AlbumClose::diskQuestionTitle()
{
    return QStringLiteral("ディスク交換確認");
}

QString AlbumClose::diskQuestionText()
{
    const QStringList lines{QStringLiteral("ディスクが交換されたと思われます。"),
                            QString(),
                            QStringLiteral("元のディスクを挿入し、「はい」ボタンをクリックしてください。"),
                            QString(),
                            QStringLiteral("編集されたアルバム情報を保存しないで終了したい場合には"),
                            QStringLiteral("「いいえ」ボタンをクリックしてください。")};
    return lines.join(kCrLf);
}

QString AlbumClose::nonSavingNotice(const OpenedAlbum& state, const QString& msg)
{
    QStringList lines{QStringLiteral("現在このアルバムは"),
                      QString(),
                      QStringLiteral("    \"--- 編集情報を保存しないテンポラリーモード ---\""),
                      QString(),
                      QStringLiteral("で開かれています。"),
                      msg,
                      QString(),
                      QStringLiteral("      ----    ----    ----    ----    ----    ----")};
    const QString firstReason = QStringLiteral("\"編集情報を保存しないテンポラリーモード\"で開かれるのは、");
    const bool temporary = zv::equalsIgnoreCase(state.AlbOpenMode, kModeTemporary);
    const bool readOnly = zv::equalsIgnoreCase(state.AlbOpenMode, kModeReadOnly);
    if (state.RenameAbleFolder && (temporary || readOnly)) {
        lines << firstReason << QStringLiteral("リムーバブルのディスク、またはドライブでシリアル番号、ボリ");
        if (temporary) {
            lines << QStringLiteral("ウムラベルが無く、フォルダのパス名の文字数が６文字以下の")
                  << QStringLiteral("場合などです。");
        } else {
            lines << QStringLiteral("ウムラベルが無く、フォルダのパス名の文字数が６文字以下の場")
                  << QStringLiteral("合などです。");
        }
    } else if (state.InfoMismatchOpen) {
        lines << QStringLiteral("フォルダ内のファイルとアルバム情報が一致しないために、")
              << QStringLiteral("確認のために開いています。");
    } else {
        lines << firstReason << QStringLiteral("書き込み権限がないフォルダを開いた場合などです。");
    }
    return lines.join(kCrLf);
}

QString AlbumClose::unreadableDriveMessage(const QString& folder)
{
    return QStringLiteral("ディスクを読み取れないため、編集されたアルバム情報を保存できません。") + kCrLf + folder;
}

} // namespace orvi
