/*
 * Opens a folder as an album in a fixed order: OpenAlbum resolves the path, mayOpen runs every
 * check and question before anything changes, closeOpenAlbum closes the album already open, the
 * control opens the folder, recordOpenAlbum copies the control's answers into OpenAlbumState, and
 * refreshAfterOpen brings records, lists, layout, status bar, tree and display copies up to date.
 * Each way out goes through giveUp, which leaves the earlier album open, or failedOpen, which
 * leaves no album open. The slow folder listings run through runBesideWindow so the window keeps
 * painting.
 */
#include "app/mainwindow/navigation/AlbumOpening.h"

#include "app/foundation/journal/operationjournal.h"
#include "app/foundation/paralleljobs.h"
#include "app/foundation/pathhelpers.h"
#include "app/mainwindow/navigation/AlbumRecords.h"
#include "app/mainwindow/navigation/FolderFacts.h"
#include "app/mainwindow/navigation/NavigationHost.h"
#include "app/mainwindow/navigation/ProtectedFolders.h"
#include "app/mainwindow/navigation/albumfolderpath.h"
#include "app/mainwindow/navigation/clsListView.h"
#include "app/mainwindow/state/mainsettings.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "app/mainwindow/thumbnails/thumbcanvas.h"
#include "control/IORVI.h"
#include "control/base/derivednames.h"
#include "control/base/pathhelpers.h"
#include "platform/drives/driveservice.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace zv {

namespace {

// Shows a one-button notice titled with the open's title.
void message(const QString& text)
{
    msgBox(text, MsgButtons::OK, AlbumOpening::title());
}

} // namespace

AlbumOpening::AlbumOpening(orvi::IORVI& control, OpenAlbumState& album, MainSettings& settings,
                           const PictureTypes& types, const QString& dataFolder, clsListView& lists,
                           AlbumRecords& records, const ProtectedFolders& protectedFolders, NavigationHost& host)
    : m_control(control), m_album(album), m_settings(settings), m_types(types), m_dataFolder(dataFolder),
      m_lists(lists), m_records(records), m_protected(protectedFolders), m_host(host)
{
}

// Picks the reason line by drive type. Any value without its own case, such as DriveType::Unknown
// or the 0 passed when the drive cannot be looked up, gets the two-line default reason. The result
// is the headline, a blank line and the reason.
QString AlbumOpening::notFoundMessage(int driveType)
{
    QString reason;
    switch (driveType) {
    case int(DriveType::Fixed):
        reason = QStringLiteral("移動されたか、削除された可能性があります。");
        break;
    case int(DriveType::Network):
        reason = QStringLiteral("ネットワーク ドライブが切断された可能性があります。");
        break;
    case int(DriveType::Removable):
    case int(DriveType::CdRom):
        reason = QStringLiteral("ディスクが抜かれた可能性があります。");
        break;
    case int(DriveType::RamDisk):
        reason = QStringLiteral("RAMディスクがディスク変更された可能性があります。");
        break;
    default:
        reason = QStringLiteral("リムーバブルドライブの場合には取り外された可能性があります。") + kCrLf +
                 QStringLiteral("ネットワークの場合は、切断された可能性があります。");
    }
    return QStringLiteral("アルバムが見つかりません。") + kCrLf + kCrLf + reason;
}

// bMode 0 chooses the wording for album information written under the folder itself; any other
// mode chooses the wording for the system folder. The lines are joined with CR LF.
QString AlbumOpening::explanationText(int bMode)
{
    const bool inFolder = bMode == 0;
    const QStringList lines{
        QStringLiteral("このフォルダにはアルバム情報がありません。"),
        QString(),
        inFolder ? QStringLiteral("アルバム情報とサムネール画像が、が同一フォルダ")
                 : QStringLiteral("アルバム情報とサムネール画像が、システムのフォルダに"),
        inFolder ? QStringLiteral("の下に書き込まれ、このプログラムで管理される")
                 : QStringLiteral("書き込まれ、このプログラムで管理されるアルバムになり"),
        inFolder ? QStringLiteral("アルバムになります。") : QStringLiteral("ます。"),
        QString(),
        QStringLiteral("このフォルダを開きますか？"),
        QString(),
        QString(),
        QStringLiteral("「今後はこの説明を表示しない」をチェックすると"),
        QStringLiteral("この確認は次回からされなくなります。"),
    };
    return lines.join(kCrLf);
}

// Names the user's documents folder as a place to copy the album to before closing.
QString AlbumOpening::closeMessage()
{
    const QString documents = documentsFolderName();
    return QStringList{QStringLiteral("アルバムを閉じると編集された情報は失われます。"), QString(),
                       QStringLiteral("編集情報を保存したい場合には、閉じる前に ") + documents +
                           QStringLiteral(" などに"),
                       QStringLiteral("アルバムをコピーしてください。")}
        .join(kCrLf);
}

// For example, an existing "/a/b/c.jpg" gives its folder, "/a/b//" gives "/a/b", and "/" stays "/"
// because the loop keeps at least one character.
QString AlbumOpening::folderToOpen(const QString& path)
{
    // A missing path stays itself, so that it is reported missing rather than its parent
    // folder being offered as the album.
    const QFileInfo info(path);
    if (info.exists() && !info.isDir())
        return GetFolderOfPath(path);
    QString folder = path;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

// Clears the busy state and reports kNothingOpened; whatever album was open before stays open.
int AlbumOpening::giveUp()
{
    m_host.setBusy(false);
    return kNothingOpened;
}

// Returns on the first hit: each enabled picture extension is tried as a "*.ext" pattern, then
// "*.avi". As a last resort, only the first file of any name is tested as an AVI file.
bool AlbumOpening::folderHasPictures(const QString& folder) const
{
    for (const QString& ext : m_types.PicExt)
        if (!orvi::SafeDir(childPath(folder, QStringLiteral("*.") + ext), orvi::kMaskFiles).isEmpty())
            return true;
    // Movies count here whether or not they are enabled.
    if (!orvi::SafeDir(childPath(folder, QStringLiteral("*.avi")), orvi::kMaskFiles).isEmpty())
        return true;
    // SafeDir returns a matched name, or empty when nothing matches.
    const QString first = orvi::SafeDir(childPath(folder, QStringLiteral("*")), orvi::kMaskFiles);
    return !first.isEmpty() && ProtectedFolders::IsAviFile(childPath(folder, first));
}

// The candidates run from the newest information layout to the oldest. Only a found name equal to
// the candidate's own file name, ignoring case, counts. When none matches, an information folder
// the control can find elsewhere for the folder also counts.
bool AlbumOpening::folderHasInformation(const QString& folder) const
{
    struct Candidate
    {
        const char* name;
        int mask;
    };
    // Only TextPicInfo3.txt is looked for among hidden files.
    static const Candidate candidates[] = {
        {"sFolder/Picinfo3.afi", orvi::kMaskFiles}, {"TextPicInfo3.txt", orvi::kMaskHiddenFiles},
        {"sFolder/Picinfo2.afi", orvi::kMaskFiles}, {"TextPicInfo2.txt", orvi::kMaskFiles},
        {"sFolder/Picinfo.afi", orvi::kMaskFiles},  {"TextPicInfo.txt", orvi::kMaskFiles},
    };
    for (const Candidate& c : candidates) {
        const QString wanted = orvi::GetFileName(QLatin1String(c.name));
        const QString found = orvi::SafeDir(childPath(folder, QLatin1String(c.name)), c.mask);
        if (found.compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return !m_control.SearchStockFolder(folder).isEmpty();
}

// The notice is shown by ProtectedFolders; callers add no message of their own.
bool AlbumOpening::refusesNewAlbum(const QString& folder) const
{
    return m_protected.RefuseNewAlbum(folder);
}

// Returns kOpened, kControlRefused when the control or the window failed and no album is open, or
// kNothingOpened when the open stopped before the earlier album was closed. An empty argument
// returns at once.
int AlbumOpening::OpenAlbum(const QString& FolderArg, bool NewMake, bool TempMode, bool ReadOnlyMode)
{
    if (FolderArg.isEmpty())
        return giveUp();
    m_host.setBusy(true);
    const QString Folder = folderToOpen(FolderArg);
    m_host.setBusy(false);
    if (Folder.isEmpty())
        return giveUp();

    // Filled by mayOpen from the drive type; 0 when the type has no configured mode.
    int bMode = 0;
    if (!mayOpen(Folder, NewMake, TempMode, ReadOnlyMode, bMode))
        return giveUp();

    // The open's long work (the pictures read, their thumbnails made: seconds for a new
    // album) runs on all cores while the window paints and shows its progress, taking no
    // input; a question asked on the way takes its own.
    WindowWork work;
    m_host.setBusy(true);
    if (m_host.statusBarVisible()) {
        m_host.setStatusPanelText(1, QStringLiteral("ﾌｧｲﾙｵｰﾌﾟﾝ中"));
        m_host.showControlProgress(true);
    }

    // Stays empty when no album was open, so that no tree node is reset afterwards.
    QString closedFolder;
    // A cancelled close gives up with the earlier album still open.
    if (!closeOpenAlbum(closedFolder))
        return giveUp();

    m_host.resetViewsBeforeOpen();

    // The protected-folder result is passed to the control and also stops bare AVI files from
    // being renamed below.
    const bool nonStock = m_protected.CheckProtectedFolder(Folder);
    // The mode is kept in the window's state and given to the control before the control opens the
    // album.
    m_album.AlbBMode = bMode;
    m_control.setB_Mode(int16_t(bMode));
    // An interrupted move into or out of this album is finished first, and what a killed
    // run left in its folders goes before the album is read. Both list the whole folder.
    runBesideWindow(work, [&] {
        if (m_settings.AviExcuteEnable == 1 && !nonStock)
            ProtectedFolders::RenameBareAviFiles(Folder);
        prepareFolderForOpen(m_dataFolder, Folder);
    });
    m_control.AlbumOpen(Folder, CanChangeFolderAttributes(Folder), true, false, TempMode, ReadOnlyMode, nonStock);

    m_host.resetEditAfterOpen();

    // The control refused the folder; the window state is cleared to match.
    if (!m_control.AlbOpened())
        return failedOpen();

    // Must come before refreshAfterOpen, which reads the folders and mode stored here.
    recordOpenAlbum(Folder);
    if (!refreshAfterOpen(closedFolder)) {
        // Window and control must agree: an album the window cannot show is closed again.
        m_control.AlbumClose(QString(), QString(), true);
        return failedOpen();
    }
    return kOpened;
}

// The checks and questions before anything changes; false when the folder is not opened.
bool AlbumOpening::mayOpen(const QString& Folder, bool NewMake, bool TempMode, bool ReadOnlyMode, int& bMode)
{
    // Opening the folder that is already open does nothing, unless it switches modes: ReadOnly
    // with a Temporary request, or Temporary with a ReadOnly request. For example, ReadOnly open
    // with TempMode true passes; ReadOnly open with ReadOnlyMode true returns false without a
    // message.
    if (m_album.isOpen() && sameAlbumFolder(Folder, m_album.OpenAlbFolder)) {
        const bool switchMode = (m_album.AlbumOpenMode == QLatin1String("ReadOnly") && TempMode) ||
                                (m_album.AlbumOpenMode == QLatin1String("Temporary") && ReadOnlyMode);
        if (!switchMode)
            return false;
    }

    // An album that an interrupted operation moves or fills is finished first; while that
    // cannot be done (its other drive is not there) the album stays closed, as every other
    // operation waits.
    // Why it stays pending (a drive that is not there, or a step that failed: a full disk) is
    // told; a wait for a drive the user may end.
    if (!settleOrAskToStopWaiting(
            m_dataFolder, [&] { return settleOperationOnFolder(m_dataFolder, Folder); },
            QStringLiteral("前回中断されたファイル操作を完了できないため、このアルバムを開けません。") + kCrLf +
                QStringLiteral("  ") + Folder,
            AlbumOpening::title()))
        return false;

    // Treated as missing when no folder entry is listed or the path is not a directory.
    if (orvi::SafeDir(Folder, orvi::kMaskFolders).isEmpty() || !QFileInfo(Folder).isDir()) {
        // The drive of a missing folder is not looked up; a network path names itself.
        const bool network = Folder.startsWith(QLatin1String("//"));
        message(notFoundMessage(network ? int(DriveType::Network) : int(DriveType::Unknown)));
        return false;
    }

    // For a new album only; the refusal shows its own notice.
    if (NewMake && refusesNewAlbum(Folder))
        return false;

    // Indexes the per-drive-type ABMode table; a type below 0 or past the table's end gives mode
    // 0. For example, type 2 with a five-entry table takes ABMode[2].
    const int driveType = FolderFacts::GetFolderDriveInfo(Folder);
    bMode = driveType >= 0 && driveType < int(m_settings.ABMode.size()) ? m_settings.ABMode[driveType] : 0;

    // A new album skips the search, since its folder need hold neither pictures nor information
    // yet.
    if (!NewMake) {
        // Each look lists the folder, which may hold thousands of pictures.
        bool pictures = false;
        bool information = false;
        {
            WindowWork work;
            m_host.setBusy(true);
            runBesideWindow(work, [&] {
                pictures = folderHasPictures(Folder);
                information = folderHasInformation(Folder);
            });
            m_host.setBusy(false);
        }
        // A folder with neither pictures nor information is reported as not found, with the
        // drive's real type when it can be looked up.
        if (!information) {
            if (!pictures) {
                const DriveResult drive = drives().drive(Folder);
                message(notFoundMessage(drive.ok() ? int(drive.info.type) : 0));
                return false;
            }
            // A hidden TmpOpenStockFolder3 in the data folder suppresses the explanation.
            const bool oldStockLayout =
                !orvi::SafeDir(childPath(m_dataFolder, QStringLiteral("TmpOpenStockFolder3")), orvi::kMaskHiddenFolders)
                     .isEmpty();
            // The explanation is asked only while NewAlbumMakeDescription is 1. The setting goes
            // to the prompt together with the text, which offers the do-not-show-again check.
            // Declining stops the open.
            if (m_settings.NewAlbumMakeDescription == 1 && !oldStockLayout &&
                !m_host.explain(title(), explanationText(bMode), m_settings.NewAlbumMakeDescription))
                return false;
        }
    }

    // Checked last, after every question, just before the album is opened.
    if (!IsDriveReady(Folder)) {
        message(QStringLiteral("ドライブが準備されていません。"));
        return false;
    }
    return true;
}

// The album open before, closed through the control (which may ask and cancel).
bool AlbumOpening::closeOpenAlbum(QString& closedFolder)
{
    // With no album open this succeeds at once and closedFolder stays empty.
    if (m_control.AlbOpened()) {
        // The control may ask with this message and the user may cancel. On cancel, the progress
        // display and the first status panel are cleared and false is returned.
        if (!m_control.AlbumClose(closeMessage(), QStringLiteral("アルバムを閉じる"))) {
            m_host.showControlProgress(false);
            m_host.setStatusPanelText(1, QString());
            return false;
        }
        // Read before recordOpenAlbum overwrites OpenAlbFolder.
        closedFolder = m_album.OpenAlbFolder;
    }
    return true;
}

// The information folders are derived from the control's information folder: sFolder, rFolder and
// pFolder beneath it, PicInfo3.afi in sFolder, and TextPicInfo3.txt beside them.
void AlbumOpening::recordOpenAlbum(const QString& folder)
{
    m_album.OpenAlbFolder = folder;
    m_album.AlbumOpenMode = m_control.AlbOpenMode();
    // An old-layout album opened read-only switches the window to small thumbnails.
    if (m_control.OldAlbum() && m_control.AlbOpenMode() == QLatin1String("ReadOnly"))
        m_host.useSmallThumbnails();
    m_album.AlbumInfoFolder = m_control.AlbInfoFolder();
    m_album.AlbSFolder = childPath(m_album.AlbumInfoFolder, QStringLiteral("sFolder"));
    m_album.AlbRFolder = childPath(m_album.AlbumInfoFolder, QStringLiteral("rFolder"));
    m_album.AlbPFolder = childPath(m_album.AlbumInfoFolder, QStringLiteral("pFolder"));
    m_album.AlbPicInfoFile = childPath(m_album.AlbSFolder, QStringLiteral("PicInfo3.afi"));
    m_album.AlbTextInfoFile = childPath(m_album.AlbumInfoFolder, QStringLiteral("TextPicInfo3.txt"));
    m_album.AlbOldInfo = m_control.OldAlbum();
    m_album.AlbVolumeName = m_control.VolumeName();
    // A fresh album starts focused on its first picture, unedited, with no pending operations.
    m_album.FocusPicNo = 0;
    m_album.AlbEdited = false;
    m_host.clearPendingOperations();
}

// Resets the caption to its base, empties status panels 1 and 2 and the thumbnail canvas, lays the
// window out again and clears the busy state; returns kControlRefused.
int AlbumOpening::failedOpen()
{
    m_album.OpenAlbFolder.clear();
    m_host.showControlProgress(false);
    m_host.setCaption(m_host.captionBase());
    m_host.setStatusPanelText(1, QString());
    m_host.setStatusPanelText(2, QString());
    m_host.clearThumbCanvas();
    m_host.ArrangeWindowLayout(true);
    m_host.setBusy(false);
    return kControlRefused;
}

// Returns false only when the control gave no information folder; every later step succeeds
// without a check.
bool AlbumOpening::refreshAfterOpen(const QString& closedFolder)
{
    // Everything below reads and cleans the information folder: without one the
    // window cannot show the album.
    if (m_album.AlbumInfoFolder.isEmpty())
        return false;

    // The tree is refreshed further down, so UpdateAlbumRecords skips its own tree refresh.
    m_records.UpdateAlbumRecords(true, true);
    m_host.resetThumbScroll();
    // Each of the three lists remembers the index of the open album's entry, or -1 when it holds
    // none.
    for (int list = 0; list < 3; ++list) {
        m_album.m_ListFocusNo[list] = -1;
        for (int j = 0; j < m_lists.ListN(list); ++j)
            if (sameAlbumFolder(m_lists.AlbFolder(list, j), m_album.OpenAlbFolder)) {
                m_album.m_ListFocusNo[list] = j;
                break;
            }
    }
    {
        // The first grid's canvas (tens of megabytes for 300 pictures) is made as the window paints.
        const CanvasBesideWindow beside;
        m_host.ArrangeWindowLayout(true);
    }
    m_host.showThumbnailView();
    m_album.LastTrimFile = m_album.OpenAlbFolder;
    m_host.showControlProgress(false);
    // FocusPicNo is 0 here, so a 40-picture album shows "1/40".
    m_host.setStatusPanelText(1, QStringLiteral("%1/%2").arg(m_album.FocusPicNo + 1).arg(m_control.PicN()));
    m_host.setStatusPanelText(2, m_control.AlbComment());
    m_host.centreFullFrameScroll();

    // With list display on and list index 0, the folder is revealed in the tree at once. With the
    // list as an overlay, the reveal is deferred through m_TreeRevealPending instead.
    if (m_settings.m_ListDisplay && m_settings.m_ListIndexNo == 0) {
        if (m_settings.m_ListOverlay)
            m_album.m_TreeRevealPending = true;
        else
            m_host.RevealFolderInTree(m_album.OpenAlbFolder);
    }
    if (m_settings.m_ListDisplay && m_settings.m_ListOverlay)
        m_host.hideListPaneFrame();

    // The recent-album menu shows at most the first five entries of list 1.
    QStringList recent;
    for (int i = 0; i < qMin(5, m_lists.ListN(1)); ++i)
        recent.append(m_lists.AlbFolder(1, i));
    m_host.setRecentAlbums(recent);

    // Display copies are not touched in a read-only album.
    if (m_album.AlbumOpenMode != QLatin1String("ReadOnly"))
        cleanDisplayCopies();

    // The node of the album just closed gets its plain image back before the new album's node is
    // marked as an album folder.
    if (!closedFolder.isEmpty())
        m_host.UpdateFolderNodeImage(closedFolder, 0, -1);
    m_host.UpdateFolderNodeImage(m_album.OpenAlbFolder, -1, kAlbumFolder);
    m_host.scrollToSelection();
    // Panel 5 shows the stock number over its folder number, for example "3/7".
    if (m_settings.StockNoDisp == 1) {
        const int16_t stockNo = m_control.StockNo();
        m_host.setStatusPanelText(5, QStringLiteral("%1/%2").arg(stockNo).arg(m_control.STFolderNo(stockNo)));
    }
    m_host.setBusy(false);
    m_album.TrapeCornerPicNo = -1;
    m_host.stopSlideShow();
    return true;
}

// Deletes every file in the album's pFolder that is not the display copy of a current picture,
// then the kept copy of each picture the control marks with InvDispFile. Both steps delete files,
// so the folder must be a real directory.
void AlbumOpening::cleanDisplayCopies()
{
    const QString pFolder = m_album.AlbPFolder;
    // Only a real folder of the album's own is cleaned: a link could lead the deletions
    // anywhere.
    const QFileInfo info(pFolder);
    if (!info.isDir() || info.isSymLink())
        return;

    const int16_t n = m_control.PicN();
    // One slot per picture; it stays empty when the name is not plain or no copy is found.
    QStringList copyOf(n);
    QStringList keep;
    for (int16_t i = 0; i < n; ++i) {
        const QString name = m_control.FileName(i);
        if (!orvi::IsPlainFileName(name))
            continue;
        // A copy's name starts with the picture's base name and extension run together; SafeDir
        // gives one matching name per picture, and only that one is kept.
        const QString pattern = orvi::GetFileBaseName(name) + orvi::GetExtension(name) + QStringLiteral("*.*");
        copyOf[i] = orvi::SafeDir(childPath(pFolder, pattern), orvi::kMaskFiles);
        if (!copyOf[i].isEmpty())
            keep.append(copyOf[i]);
    }

    QList<DirEntry> files;
    // When the folder cannot be listed, this pass deletes nothing.
    if (dirList(childPath(pFolder, QStringLiteral("*.*")), orvi::kMaskFiles, files).ok())
        for (const DirEntry& f : files)
            if (!keep.contains(f.name, Qt::CaseInsensitive))
                removeFile(childPath(pFolder, f.name));

    // The existence check skips copies the first pass already removed.
    for (int16_t i = 0; i < n; ++i)
        if (m_control.InvDispFile(i) && !copyOf[i].isEmpty() && QFileInfo::exists(childPath(pFolder, copyOf[i])))
            removeFile(childPath(pFolder, copyOf[i]));
}

} // namespace zv
