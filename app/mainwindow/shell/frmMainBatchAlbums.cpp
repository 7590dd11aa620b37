/*
 * Hosts the batch album command. It hides that command's two menu items and their separator,
 * connects the items, and builds the Setup callbacks through which the command reaches navigation,
 * the thumbnail state, the bookshelves, the folder tree and the drive helpers. Each callback finds
 * its part by a recursive findChild at call time. The running flag is copied to m_running and to
 * the thumbnail state, and the album menu state is refreshed with it. Text from the command
 * appears on a label laid over the picDisplay widget, and an event filter on that widget hides the
 * label after the run.
 */
#include "app/mainwindow/shell/frmMainBatchAlbums.h"

#include "app/foundation/bookshelfaccess.h"

#include "app/foundation/pathhelpers.h"
#include "app/foundation/starttables.h"
#include "app/mainwindow/commands/batchalbumrules.h"
#include "app/mainwindow/navigation/FolderFacts.h"
#include "app/mainwindow/navigation/clsListView.h"
#include "app/mainwindow/navigation/foldertreeview.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "app/mainwindow/shell/frmMainThumbnails.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "app/mainwindow/state/thumbviewstate.h"
#include "control/IORVI.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace zv {

// setup() runs inside the initializer list; its lambdas capture this and touch members only when
// called, not during construction.
frmMainBatchAlbums::frmMainBatchAlbums(frmMain& window, PictureEditContext& context)
    : QObject(&window), m_window(window), m_command(context, setup())
{
    setObjectName(QStringLiteral("frmMainBatchAlbums"));
    const MainMenus& menus = window.menus();
    // The items and their separator stay out of sight; nothing shows them.
    for (const char* name : {"mnuAlbumBar6", "mnuAlbumAllThumb", "mnuAlbumQuit"})
        if (QAction* a = menus.item(QString::fromLatin1(name)))
            a->setVisible(false);
    if (QAction* a = menus.item(QStringLiteral("mnuAlbumAllThumb")))
        connect(a, &QAction::triggered, this, [this] { m_command.mnuAlbumAllThumb_Click(); });
    if (QAction* a = menus.item(QStringLiteral("mnuAlbumQuit")))
        connect(a, &QAction::triggered, this, [this] { m_command.mnuAlbumQuit_Click(); });
}

BatchAlbumCommand::Setup frmMainBatchAlbums::setup()
{
    BatchAlbumCommand::Setup s;
    s.chooseFolder = [this](const QString& start, const QString& caption) {
        auto* navigation = m_window.findChild<frmMainNavigation*>();
        // Passes false for makeFolder. Unlike the album commands, this lookup searches the whole
        // child tree, not only direct children.
        return navigation ? navigation->chooseFolder(start, false, caption) : QString();
    };
    // The dialog starts at the album opened last; with no recent album, or one whose folder
    // is gone, the dialog falls back to its own start folder.
    s.recentAlbum = [this] {
        const clsListView* lists = m_window.ListObj();
        return lists ? lists->AlbFolder(1, 0) : QString();
    };
    s.setRunning = [this](bool running) {
        // The event filter reads m_running, so the notice stays up for as long as a run goes on.
        m_running = running;
        if (auto* thumbnails = m_window.findChild<frmMainThumbnails*>())
            thumbnails->state().BatchRunning = running;
        if (auto* navigation = m_window.findChild<frmMainNavigation*>())
            navigation->UpdateAlbumMenuState();
    };
    s.quitRequested = [this] {
        auto* thumbnails = m_window.findChild<frmMainThumbnails*>();
        return thumbnails && thumbnails->state().BatchQuit;
    };
    s.clearQuit = [this] {
        if (auto* thumbnails = m_window.findChild<frmMainThumbnails*>())
            thumbnails->state().BatchQuit = false;
    };
    s.drawText = [this](const QString& text) { drawText(text); };
    s.classify = [this](const QString& folder) {
        // The classifier is rebuilt on each call from the current PicExt and AviExcuteEnable, so a
        // change to the setting is seen by the next folder.
        const PictureTypes types{m_window.startTables().PicExt, m_window.settings().AviExcuteEnable};
        return FolderFacts(m_window.ORVI1(), types).ClassifyFolder(folder);
    };
    s.processEvents = [] { QApplication::processEvents(); };
    // The open bookshelves whose root overlaps the batch's root take the new albums up
    // at once, in their own order.
    s.renewOverlappingShelves = [this](const QString& root) {
        // The five slots are BookShelfObj's whole range. Empty slots return null and are skipped,
        // as are shelves that are not opened.
        for (int slot = 0; slot < 5; ++slot) {
            BookShelfAccess* shelf = m_window.BookShelfObj(slot);
            if (shelf && shelf->BookShelfOpened() && BatchAlbumRules::shelfOverlaps(shelf->BookShelfRootFolder(), root))
                shelf->RenewalBookShelfInfo(shelf->BookOrder());
        }
    };
    s.rebuildTree = [this] {
        if (auto* tree = m_window.findChild<FolderTreeView*>())
            tree->BuildTreeRoot();
    };
    // A root counts as a whole drive only when it is its own drive name and that drive is fixed.
    s.wholeDrive = [](const QString& root) { return GetDriveName(root) == root && IsFixedDrive(root); };
    s.driveReady = [](const QString& root) { return IsDriveReady(root); };
    return s;
}

void frmMainBatchAlbums::drawText(const QString& text)
{
    QWidget* view = m_window.findChild<QWidget*>(QStringLiteral("picDisplay"));
    if (!view)
        return;
    // The label is created once, as a child of the view, so the view owns it; the filter is
    // installed alongside it only that one time.
    if (!m_notice) {
        m_notice = new QLabel(view);
        m_notice->setObjectName(QStringLiteral("lblBatchNotice"));
        QFont font = m_notice->font();
        font.setPointSize(16);
        font.setBold(true);
        m_notice->setFont(font);
        m_notice->setStyleSheet(QStringLiteral("color: #0000FF; background: white;"));
        m_notice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_notice->setAttribute(Qt::WA_TransparentForMouseEvents);
        view->installEventFilter(this);
    }
    // CRLF becomes LF so that each break shows as one line: "a\r\nb" shows as two lines. The label
    // covers the whole view and lets mouse events pass through, so clicks reach the view and its
    // filter.
    m_notice->setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_notice->setGeometry(view->rect());
    m_notice->show();
    m_notice->raise();
    // repaint paints at once, so the text appears before control returns to the event loop.
    view->repaint();
}

bool frmMainBatchAlbums::eventFilter(QObject* watched, QEvent* event)
{
    // The notice goes with the next click on the view, or once an album is shown there.
    if (m_notice && m_notice->isVisible() && !m_running &&
        (event->type() == QEvent::MouseButtonPress || (event->type() == QEvent::Paint && m_window.ORVI1().AlbOpened())))
        m_notice->hide();
    return QObject::eventFilter(watched, event);
}

} // namespace zv
