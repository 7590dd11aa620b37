/*
 * Runs the batch creation of album information for every suitable folder under a chosen root, and
 * handles the request to stop it. mnuAlbumAllThumb_Click checks the root (a folder, a ready drive,
 * writable, and not a whole drive) before run. run keeps only the folders that classify gives kind
 * 2 and that are renamable, then opens and closes each through the control. Window events are
 * processed before each folder, so mnuAlbumQuit_Click can set m_quit mid-run. m_started blocks a
 * second start while a run is in progress, and m_done and m_total report the last run.
 */
#include "app/mainwindow/commands/BatchAlbumCommand.h"

#include "app/foundation/pathhelpers.h"
#include "app/mainwindow/commands/batchalbumrules.h"
#include "control/IORVI.h"
#include "control/base/pathhelpers.h"
#include "platform/fs/entryhelpers.h"
#include "platform/prompt/prompt.h"

namespace zv {

namespace {

const QString kProgress = QStringLiteral("処理中:");

} // namespace

void BatchAlbumCommand::mnuAlbumQuit_Click()
{
    // This is read in run's loop, after pending window events have been processed.
    m_quit = true;
}

void BatchAlbumCommand::mnuAlbumAllThumb_Click()
{
    orvi::IORVI& c = m_ctx.orvi;
    // m_started prevents the command from being started again while run is processing window
    // events.
    if (m_ctx.host.fullFrameVisible() || m_started)
        return;
    // An album opened in non-stock mode ends the command silently. Any other open album gets a
    // message.
    if (c.AlbOpened() && c.NonStockOpen())
        return;
    const QString title = BatchAlbumRules::title();
    if (c.AlbOpened()) {
        msgBox(QStringLiteral("現在開いているアルバムを閉じてからにして下さい。"), MsgButtons::OK, title);
        return;
    }
    // Every early return below clears m_started again.
    m_started = true;
    m_ctx.host.RefreshViews(true);
    QString root = m_setup.chooseFolder
                       ? m_setup.chooseFolder(m_setup.recentAlbum ? m_setup.recentAlbum() : QString(),
                                              QStringLiteral("ルートディレクトリ指定(書き込み可能のドライブのみ)"))
                       : QString();
    m_ctx.host.RefreshViews(false);
    // Trailing slashes are trimmed, but a lone "/" is kept. An empty or non-folder result ends
    // without a message.
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    if (root.isEmpty() || !isFolder(root)) {
        m_started = false;
        return;
    }
    if (m_setup.driveReady && !m_setup.driveReady(root)) {
        msgBox(QStringLiteral("ドライブが準備されていません。"), MsgButtons::OK, title);
        m_started = false;
        return;
    }
    if (!orvi::IsFolderWritable(root)) {
        msgBox(QStringLiteral("書き込みできないドライブなのでこの操作は出来ません。"), MsgButtons::OK, title);
        m_started = false;
        return;
    }
    if (m_setup.wholeDrive && m_setup.wholeDrive(root)) {
        msgBox(QStringLiteral("固定ディスクの場合とネッワークの場合は、ドライブ全体を\r\n") +
                   QStringLiteral("開くことはできませんので、フォルダ毎に行ってください。"),
               MsgButtons::OK, title);
        m_started = false;
        return;
    }
    run(root);
}

void BatchAlbumCommand::run(const QString& root)
{
    orvi::IORVI& c = m_ctx.orvi;
    // The counts are reset so that the completion text reflects this run only.
    m_done = 0;
    m_total = 0;
    if (m_setup.setRunning)
        m_setup.setRunning(true);
    if (m_setup.drawText)
        m_setup.drawText(BatchAlbumRules::noticeText(root));
    m_ctx.host.ProgressDisp(kProgress, 1, 100, 1);
    m_ctx.host.setBusy(true);

    QStringList pictureFolders;
    for (const QString& folder : BatchAlbumRules::listFolders(root)) {
        // Renamability is looked at, never tried: the folder keeps its name all along.
        if (m_setup.classify && m_setup.classify(folder) == 2 && BatchAlbumRules::folderRenamable(folder))
            pictureFolders << folder;
    }
    m_total = int(pictureFolders.size());

    // Both stop flags are cleared before the loop, so a request left from an earlier run does not
    // stop this one.
    m_quit = false;
    if (m_setup.clearQuit)
        m_setup.clearQuit();
    bool stopped = false;
    for (int j = 0; j < m_total; ++j) {
        if (m_setup.processEvents)
            m_setup.processEvents();
        // On a stop, m_done is j, the number of folders already finished.
        if (m_quit || (m_setup.quitRequested && m_setup.quitRequested())) {
            stopped = true;
            m_done = j;
            break;
        }
        m_ctx.host.ProgressDisp(kProgress, j + 1, m_total, 2);
        // The album opened for the previous folder is closed before the next is opened.
        if (c.AlbOpened())
            c.AlbumClose();
        const QString& folder = pictureFolders[j];
        c.AlbumOpen(folder, CanChangeFolderAttributes(folder), true, true);
        m_done = j + 1;
    }
    // This closes the album of the last folder processed.
    if (c.AlbOpened())
        c.AlbumClose();
    m_ctx.host.ProgressDisp(kProgress, m_total, m_total, 0);
    Q_UNUSED(stopped);

    // The shelves are renewed and the tree is rebuilt even after a stop, because earlier folders
    // may have changed.
    if (m_setup.renewOverlappingShelves)
        m_setup.renewOverlappingShelves(root);
    if (m_setup.rebuildTree)
        m_setup.rebuildTree();

    if (m_setup.setRunning)
        m_setup.setRunning(false);
    m_ctx.host.RefreshViews(false);
    if (c.AlbOpened())
        c.AlbumClose();
    m_started = false;
    if (m_setup.drawText)
        m_setup.drawText(BatchAlbumRules::completionText(root, m_done, m_total));
    m_ctx.host.setBusy(false);
}

} // namespace zv
