/*
 * Sets and clears an album's edit lock and deletes its album information. IsEditLockedAlbum reads
 * a folder's information files without opening the album. The lock handlers ask first; changeLock
 * then sets the control's flag and reopens the album so its open mode follows. The delete handler
 * asks through askAlbumDelete, after which deleteAlbumInfo closes the album and moves the
 * information into the desktop's trash. All of them share the control, the OpenAlbumState and the
 * host.
 */
#include "app/mainwindow/fileops/AlbumEditLock.h"

#include "app/foundation/folderlisting.h"
#include "app/mainwindow/fileops/AlbumFolderHost.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "control/IORVI.h"
#include "control/base/albuminfo.h"
#include "control/base/albuminfofiles.h"
#include "control/base/infofileoptions.h"
#include "control/base/pathhelpers.h"
#include "control/base/pictureinfo.h"
#include "platform/fs/attributes.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"

#include <memory>

namespace zv {

namespace {

// Open-mode names as AlbOpenMode reports them; sameMode compares them ignoring case.
const QString kWritable = QStringLiteral("Writable");
const QString kReadOnly = QStringLiteral("ReadOnly");
const QString kTemporary = QStringLiteral("Temporary");

bool sameMode(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString lines(const QStringList& l)
{
    return l.join(kCrLf);
}

// The record's lock, when an information file of the folder could be read.
bool lockedInfo(const QString& infoFolder)
{
    if (infoFolder.isEmpty())
        return false;
    orvi::AlbumInfo album;
    // OpenAlbumInfo also fills a picture table, which is made on the heap and dropped; only
    // ReadOnlyAlb is read.
    auto pictures = std::make_unique<orvi::PictureTable>();
    bool old = false;
    // Only a positive result counts as read, so an unreadable or missing file means no lock. The
    // old flag is filled and ignored.
    return orvi::OpenAlbumInfo(infoFolder, album, *pictures, old) > 0 && album.ReadOnlyAlb;
}

// The closing paragraph of every delete question except the one about the album's own information:
// what is lost, and that the picture files stay.
const QStringList kTail{QStringLiteral("アルバム情報を削除すると、撮影日時、タイトル、"),
                        QStringLiteral("コメント、回転や画質調整などがすべて失われます。"),
                        QString(),
                        QStringLiteral("しかし、元画像ファイルはそのまま残っています。"),
                        QStringLiteral("このプログラム(Zendravolist)で開く前の、フォル"),
                        QStringLiteral("ダに写真ファイルが入っているだけの状態に戻りま"),
                        QStringLiteral("す。")};

} // namespace

bool AlbumEditLock::IsEditLockedAlbum(const QString& Folder) const
{
    if (Folder.isEmpty())
        return false;
    // The folder's own information is checked first, then the stock folder the control finds for
    // it. An empty stock path gives false.
    if (lockedInfo(Folder))
        return true;
    return lockedInfo(m_control.SearchStockFolder(Folder));
}

void AlbumEditLock::mnuAlbumEditDisable_Click()
{
    // Nothing happens without an open album, while the full frame covers the thumbnails, or when
    // the album is already open read-only.
    if (!m_control.AlbOpened() || m_host.fullFrameShown() || sameMode(m_control.AlbOpenMode(), kReadOnly))
        return;
    m_host.RefreshViews(true);
    const MsgResult answer = msgBox(
        lines({QStringLiteral("このアルバムを編集不可に設定できます。"), QString(),
               QStringLiteral("編集不可に設定すると、リードオンリーの状態でしか"),
               QStringLiteral("オープンできなくなります。"), QStringLiteral("再び編集可能に戻すには、この次のメニュー"),
               QStringLiteral("「編集可能に設定」をクリックして下さい。")}),
        MsgButtons::OKCancel, QStringLiteral("アルバムの編集設定(編集不可にする)"), MsgIcon::None, 2);
    m_host.RefreshViews(false);
    if (answer != MsgResult::OK)
        return;
    changeLock(true);
}

void AlbumEditLock::mnuAlbumEditEnable_Click()
{
    if (!m_control.AlbOpened() || !m_control.ReadOnlyAlb() || m_host.fullFrameShown())
        return;
    m_host.RefreshViews(true);
    const MsgResult answer =
        msgBox(lines({QStringLiteral("このアルバムは編集不可に設定されています。"), QString(),
                      QStringLiteral("このアルバムを編集可能に戻しますか？。")}),
               MsgButtons::OKCancel, QStringLiteral("アルバムの編集設定(編集可能にする)"), MsgIcon::None, 2);
    m_host.RefreshViews(false);
    if (answer != MsgResult::OK)
        return;
    changeLock(false);
}

void AlbumEditLock::changeLock(bool lock)
{
    const QString title = lock ? QStringLiteral("アルバムの編集設定(編集不可にする)")
                               : QStringLiteral("アルバムの編集設定(編集可能にする)");
    m_host.setBusy(true);
    m_control.setReadOnlyAlb(lock);
    // The flag is read back because the control may keep its old value; only then does the open
    // mode follow and the album reopen.
    if (m_control.ReadOnlyAlb() == lock) {
        m_album.AlbumOpenMode = m_control.AlbOpenMode();
        // A read-only open of an old album switches to the small thumbnails.
        if (sameMode(m_album.AlbumOpenMode, kReadOnly) && m_control.OldAlbum())
            m_host.useSmallThumbnails();
        m_host.ArrangeWindowLayout(true);
        m_host.setBusy(false);
        // The lock is saved with the album's information when it closes; the album is
        // then opened again in the mode the lock allows.
        const QString folder = m_album.OpenAlbFolder;
        // The flag is set again just before AlbumClose. The folder is cleared before OpenAlbum
        // reopens it with no new, temporary or read-only request.
        m_control.setReadOnlyAlb(lock);
        m_control.AlbumClose();
        m_album.OpenAlbFolder.clear();
        // A reopened album ends the handler here; the menu items below change only when it did not
        // open again.
        if (m_host.OpenAlbum(folder, false, false, false) != 0)
            return;
    }
    m_host.setBusy(false);
    // Reached when the control refused the flag or the reopen failed; a flag still unequal to lock
    // is reported as unchanged.
    if (m_control.ReadOnlyAlb() != lock) {
        msgBox(QStringLiteral("変更できませんでした。"), MsgButtons::OK, title);
        return;
    }
    m_host.setMenuEnabled(QStringLiteral("mnuAlbumEditEnable"), lock);
    m_host.setMenuEnabled(QStringLiteral("mnuAlbumEditDisable"), !lock);
}

QString AlbumEditLock::head(const QString& first) const
{
    // The opening lines of the delete questions: the label, a blank line, the indented folder path
    // passed through WrapMyDocumentsPath, and two blank lines.
    return lines({first, QString(), QStringLiteral("  ") + WrapMyDocumentsPath(m_album.OpenAlbFolder, m_documentsName),
                  QString(), QString()});
}

void AlbumEditLock::mnuAlbumDelete_Click()
{
    // Deleting needs an open album that is neither read-only nor locked, with the full frame
    // hidden.
    if (!m_control.AlbOpened() || sameMode(m_control.AlbOpenMode(), kReadOnly) || m_control.ReadOnlyAlb() ||
        m_host.fullFrameShown())
        return;
    m_host.RefreshViews(true);
    const QString title = QStringLiteral("アルバム情報削除");
    // These values are copied before the questions because deleteAlbumInfo closes the album and
    // clears OpenAlbFolder.
    const QString mode = m_album.AlbumOpenMode;
    const QString folder = m_album.OpenAlbFolder;
    const int bMode = m_album.AlbBMode;
    bool alsoOwnInfo = false;
    const MsgResult answer = askAlbumDelete(mode, folder, bMode, alsoOwnInfo);
    m_host.RefreshViews(false);
    if (answer != MsgResult::Yes)
        return;
    // Only modes other than Temporary need the album's disk to be writable.
    if (!sameMode(mode, kTemporary) && !m_control.WritableDisk()) {
        msgBox(QStringLiteral("このドライブは書き換えできません。"), MsgButtons::OK, title);
        return;
    }

    deleteAlbumInfo(mode, folder, bMode, alsoOwnInfo);
}

// The questions before the information goes; Yes when the user agreed to all of them.
MsgResult AlbumEditLock::askAlbumDelete(const QString& mode, const QString& folder, int bMode, bool& alsoOwnInfo)
{
    const QString title = QStringLiteral("アルバム情報削除");
    // Every box of the deletion carries the same title; the icon is Information unless another is
    // given.
    auto ask = [&](const QString& text, MsgButtons buttons, int defaultButton, MsgIcon icon = MsgIcon::Information) {
        return msgBox(text, buttons, title, icon, defaultButton);
    };
    // Cleared only for a Temporary album with bMode 0, whose single question is enough.
    bool confirmAgain = true;
    MsgResult answer = MsgResult::No;
    if (sameMode(mode, kWritable)) {
        answer = ask(head(QStringLiteral("現在開いているアルバム : ")) + kCrLf +
                         lines(QStringList{QStringLiteral("のアルバム情報を削除しまか？"), QString()} + kTail),
                     MsgButtons::YesNo, 2);
    } else if (sameMode(mode, kTemporary) && bMode != 0) {
        // The album's own information counts only on a writable disk: a PicInfo3.afi in the
        // kSFolderName sub-folder, or the hidden kTextPicInfo3Name file in the folder.
        const bool ownInfoThere =
            m_control.WritableDisk() &&
            (!orvi::SafeDir(childPath(childPath(folder, orvi::kSFolderName), QStringLiteral("PicInfo3.afi")),
                            orvi::kMaskFiles)
                  .isEmpty() ||
             !orvi::SafeDir(childPath(folder, orvi::kTextPicInfo3Name), orvi::kMaskHiddenFiles).isEmpty());
        if (ownInfoThere) {
            answer = ask(head(QStringLiteral("このアルバム : ")) + kCrLf +
                             lines({QStringLiteral("には\"A\"方式で開かれたアルバム情報も存在しまが、"),
                                    QStringLiteral("まとめて全て削除しますか？"), QString(),
                                    QStringLiteral("「いいえ」をクリックした場合には、システムのアルバ"),
                                    QStringLiteral("ム情報のみが削除されます。"), QString(),
                                    QStringLiteral("\"A\"方式のアルバム情報を確認したい場合には、先ず"),
                                    QStringLiteral("システムにあるアルバム情報のみを削除し、次にもう一"),
                                    QStringLiteral("度このアルバムを開いてください。そうすると、Aのアル"),
                                    QStringLiteral("バム情報によって開かれますので、必要なければ次は、"),
                                    QStringLiteral("\"A\"方式のアルバムをまとめて削除してください。")}),
                         MsgButtons::YesNoCancel, 3);
            // Cancel stops everything. Yes also deletes the own information and No deletes only
            // the system's; both go on to the final check as Yes.
            if (answer == MsgResult::Cancel)
                return answer;
            alsoOwnInfo = answer == MsgResult::Yes;
            answer = MsgResult::Yes;
        } else {
            answer = ask(head(QStringLiteral("このアルバム : ")) + kCrLf +
                             lines(QStringList{QStringLiteral("のアルバム情報を削除しますか？"), QString()} + kTail),
                         MsgButtons::YesNo, 2);
        }
    } else if (sameMode(mode, kTemporary)) {
        answer = ask(head(QStringLiteral("このアルバム : ")) + kCrLf +
                         lines(QStringList{QStringLiteral("はテンポラリーで開かれていますが、アルバム情報"),
                                           QStringLiteral("は一時フォルダに保存されています。"),
                                           QStringLiteral("この保存情報を削除しますか？"), QString()} +
                               kTail),
                     MsgButtons::YesNo, 2);
        confirmAgain = false;
    }
    // Any other mode leaves answer at No, so nothing is deleted.
    if (answer == MsgResult::Yes && confirmAgain)
        answer = ask(lines({QStringLiteral("再度確認です。"), QString(),
                            QStringLiteral("本当にアルバム情報を削除してよろしいですか？"), QString(),
                            QStringLiteral("復元は出来ませんので慎重に実行して下さい。")}),
                     MsgButtons::YesNo, 2, MsgIcon::None);
    return answer;
}

void AlbumEditLock::deleteAlbumInfo(const QString& mode, const QString& folder, int bMode, bool alsoOwnInfo)
{
    m_host.setBusy(true);
    // The album is closed and its folder forgotten before any of its files are touched.
    m_control.AlbumClose(QString(), QString(), true);
    m_album.OpenAlbFolder.clear();
    if (sameMode(mode, kTemporary))
        m_control.DeleteBmodeAlbInfoThumbF(folder);
    // Into the desktop's trash, so the user can still take the information back. What the
    // trash refuses stays where it is, and is named to the user.
    QStringList refused;
    auto trash = [&](const QString& path) {
        // A failed move counts as refused only while the path still has attributes; a path that is
        // gone anyway is not named.
        if (!path.isEmpty() && !moveToTrash(path).ok() && fileAttributes(path) >= 0)
            refused.append(path);
    };
    auto found = [&](const QString& name, int mask) {
        // An empty SafeDir result means nothing to trash, and trash skips an empty path.
        const QString onDisk = orvi::SafeDir(childPath(folder, name), mask);
        return onDisk.isEmpty() ? QString() : childPath(folder, onDisk);
    };
    // The information sub-folders go only for a Writable album with bMode 0, or for bMode 1 when
    // the user chose to delete the own information as well.
    if ((sameMode(mode, kWritable) && bMode == 0) || (bMode == 1 && alsoOwnInfo)) {
        for (const QString& sub : orvi::kInfoSubFolderNames)
            trash(found(sub, orvi::kMaskHiddenFolders));
        trash(found(orvi::kTextPicInfo3Name, orvi::kMaskHiddenFiles));
    }
    trash(found(orvi::kTextPicInfo3Name, orvi::kMaskHiddenFiles));

    // Information left behind still makes the folder an album: it stays in the records.
    if (refused.isEmpty()) {
        m_host.UpdateFolderNodeImage(folder, 0, -1);
        m_host.DeleteAlbumInfoFromRecords(folder);
    }
    m_host.setBusy(false);
    if (!refused.isEmpty())
        msgBox(QStringLiteral("次のファイルはデスクトップのゴミ箱に移動できませんでした。") + kCrLf + kCrLf +
                   refused.join(kCrLf),
               MsgButtons::OK, QStringLiteral("アルバム情報削除"), MsgIcon::Exclamation);
    // Layout and views return to normal on every path through the deletion.
    m_host.ArrangeWindowLayout(false);
    m_host.RefreshViews(false);
}

} // namespace zv
