/*
 * Wires the picture commands into the main window. The constructor builds PictureCommands and a
 * ScannerCommand over the window's control, open album, shell state and settings, connects menu
 * items and two tool-bar actions to them, and filters the window's drag events into the thumbnail
 * view. The remaining methods answer PictureCommandsHost. The calls that need the navigation,
 * thumbnails, viewing or left pane look that part up with findChild on every call and skip their
 * work when it is not found. ArrangeWindowLayout is the exception: it falls back to the
 * thumbnails.
 */
#include "app/mainwindow/shell/frmMainPictureCommands.h"

#include "app/dialogs/frmFileSelectBox.h"
#include "app/foundation/starttables.h"
#include "app/mainwindow/commands/PictureCommands.h"
#include "app/mainwindow/commands/ScannerCommand.h"
#include "app/mainwindow/navigation/albumlistview.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainLeftPane.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "app/mainwindow/shell/frmMainThumbnails.h"
#include "app/mainwindow/shell/frmMainViewing.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "app/mainwindow/thumbnails/thumbnailpane.h"
#include "app/mainwindow/viewing/PicturePane.h"
#include "app/picturetools/info/frmChangeOrder.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QScreen>
#include <QToolBar>

namespace zv {

frmMainPictureCommands::frmMainPictureCommands(frmMain& window) : QObject(&window), m_window(window)
{
    setObjectName(QStringLiteral("frmMainPictureCommands"));
    // m_commands has this object as its Qt parent, so it is deleted along with it. The scanner is
    // owned by m_scanner, and its name callback brings the scanner's file dialog back through
    // chooseScanName.
    m_commands = new PictureCommands(window.ORVI1(), window.openAlbum(), window.shellState(), window.settings(),
                                     window.startTables().PicExt, *this, this);
    m_scanner = std::make_unique<ScannerCommand>(
        window.ORVI1(), window.openAlbum(), window.shellState(), window.settings(), *this,
        [this](const QString& folder) { return chooseScanName(folder); }, &window);
    // connectMenus must run after both commands exist, because its connections use m_commands and
    // m_scanner.
    connectMenus();
    // Files dropped anywhere on the window go to the thumbnail view's drop handling.
    window.setAcceptDrops(true);
    // The filter receives every event the window gets; eventFilter lets everything except the
    // three drag event types pass through untouched.
    window.installEventFilter(this);
}

frmMainPictureCommands::~frmMainPictureCommands()
{
    // Releases any busy state left on by a command that did not finish, so it does not outlive
    // this object.
    setBusy(false);
}

void frmMainPictureCommands::connectMenus()
{
    const MainMenus& menus = m_window.menus();
    // A name that MainMenus does not know is skipped silently, so a misspelt item simply stays
    // unconnected.
    auto on = [&](const char* name, void (PictureCommands::*handler)()) {
        if (QAction* a = menus.item(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, m_commands, handler);
    };
    on("mnuFileAddPicture", &PictureCommands::mnuFileAddPicture_Click);
    on("mnuEditCut", &PictureCommands::mnuEditCut_Click);
    on("mnuEditPaste", &PictureCommands::mnuEditPaste_Click);
    on("mnuEditAllSelect", &PictureCommands::mnuEditAllSelect_Click);
    on("mnuEditAllRelese", &PictureCommands::mnuEditAllRelese_Click);
    on("mnuEditIndex", &PictureCommands::mnuEditIndex_Click);
    on("mnuEditOrder", &PictureCommands::mnuEditOrder_Click);
    // The menu item and the tool-bar button share this one lambda, so both start the same scanner
    // command.
    auto scan = [this] { m_scanner->mnuFileScanner_Click(); };
    if (QAction* a = menus.item(QStringLiteral("mnuFileScanner")))
        connect(a, &QAction::triggered, this, scan);
    if (QToolBar* bar = m_window.tbToolBar()) {
        // Tool-bar actions are found by their object names. When the tool bar or an action is
        // missing, that button stays unconnected.
        if (auto* add = bar->findChild<QAction*>(QStringLiteral("アルバムに写真を追加")))
            connect(add, &QAction::triggered, m_commands, &PictureCommands::mnuFileAddPicture_Click);
        if (auto* scanner = bar->findChild<QAction*>(QStringLiteral("スキャナー使用写真追加")))
            connect(scanner, &QAction::triggered, this, scan);
    }
}

bool frmMainPictureCommands::eventFilter(QObject* watched, QEvent* event)
{
    // Only events aimed at the main window itself are handled here; events for its children go on
    // to them.
    if (watched != &m_window)
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* thumbs = m_window.findChild<frmMainThumbnails*>();
    auto* drag = static_cast<QDropEvent*>(event);
    // A drop is always consumed. It goes to the thumbnail pane when there is one and is discarded
    // otherwise, and returning true stops the window from handling it a second time.
    if (type == QEvent::Drop) {
        if (thumbs)
            thumbs->pane().dragDrop(*drag);
        return true;
    }
    // The window takes copies of dropped files, never while its own thumbnails are dragged.
    const bool offered = drag->mimeData() && drag->mimeData()->hasUrls() && (drag->possibleActions() & Qt::CopyAction);
    // All four conditions must hold. For example, a drag from another program that offers only a
    // move, or one made while m_PicDragging is set, is ignored.
    if (thumbs && offered && !m_window.pendingPaste().m_PicDragging) {
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
    } else {
        drag->ignore();
    }
    return true;
}

void frmMainPictureCommands::UpdateAlbumRecords(bool thumbChange, bool skipTreeRefresh)
{
    // Records are updated by the navigation's AlbumRecords; nothing happens before the navigation
    // exists.
    if (auto* navigation = m_window.findChild<frmMainNavigation*>())
        navigation->records().UpdateAlbumRecords(thumbChange, skipTreeRefresh);
}

void frmMainPictureCommands::ArrangeWindowLayout(bool redraw)
{
    // Before the navigation exists, the thumbnails lay themselves out directly with the same
    // redraw flag.
    if (auto* navigation = m_window.findChild<frmMainNavigation*>())
        navigation->ArrangeWindowLayout(redraw);
    else if (auto* thumbs = m_window.findChild<frmMainThumbnails*>())
        thumbs->arrange(redraw);
}

void frmMainPictureCommands::UpdateMainCaption()
{
    // The caption is rebuilt in full from mainCaption rather than patched.
    if (auto* navigation = m_window.findChild<frmMainNavigation*>())
        navigation->setCaption(navigation->mainCaption());
}

void frmMainPictureCommands::RefreshViews(bool keep)
{
    if (auto* navigation = m_window.findChild<frmMainNavigation*>())
        navigation->RefreshViews(keep);
}

void frmMainPictureCommands::ReloadAlbumLists()
{
    // Both the left pane and its list view may be missing; either case skips the reload.
    if (auto* left = m_window.findChild<frmMainLeftPane*>())
        if (AlbumListView* lists = left->listView())
            lists->ReloadAlbumLists();
}

void frmMainPictureCommands::DrawThumbnailCells(int fromPicNo, int toPicNo)
{
    if (auto* thumbs = m_window.findChild<frmMainThumbnails*>()) {
        // The cells are drawn first and the view is painted afterwards, so the painted view
        // includes the new cells.
        thumbs->pane().DrawThumbnailCells(fromPicNo, toPicNo);
        thumbs->pane().PaintThumbnailView();
    }
}

void frmMainPictureCommands::RedrawNumberBars()
{
    if (auto* thumbs = m_window.findChild<frmMainThumbnails*>()) {
        thumbs->pane().RedrawNumberBars();
        thumbs->pane().PaintThumbnailView();
    }
}

bool frmMainPictureCommands::fullFrameShown() const
{
    auto* viewing = m_window.findChild<frmMainViewing*>();
    return viewing && viewing->state().FullFrameShown;
}

void frmMainPictureCommands::leaveFullFrameView()
{
    auto* viewing = m_window.findChild<frmMainViewing*>();
    // Returns quietly when no full-frame view is open. After closing it, the left pane brings the
    // album menu state up to date.
    if (!viewing || !viewing->state().FullFrameShown)
        return;
    viewing->pane().CloseFullFrame();
    if (auto* left = m_window.findChild<frmMainLeftPane*>())
        left->UpdateAlbumMenuState();
}

void frmMainPictureCommands::ProgressDisp(const QString& caption, int value, int maximum, int startStop)
{
    m_window.ProgressDisp(caption, value, maximum, startStop);
}

void frmMainPictureCommands::setBusy(bool busy)
{
    m_busy.set(busy);
}

void frmMainPictureCommands::setStatusPanelText(int panel, const QString& text)
{
    m_window.setPanelText(panel, text);
}

void frmMainPictureCommands::setMenuEnabled(const QString& name, bool enabled)
{
    if (QAction* item = m_window.menus().item(name))
        item->setEnabled(enabled);
}

PictureCommandsHost::ChosenFiles frmMainPictureCommands::chooseFiles(const QString& filter, const QString& initDir,
                                                                     const QString& caption)
{
    // The dialog allows several files, starts on filter index 1, and is shown modally, centred on
    // the window's screen.
    frmFileSelectBox box(m_window.settingStore(), m_window.shellState().PicFilePattern, &m_window);
    box.setFilter(filter);
    box.setFilterIndex(1);
    box.setMultiSelect(true);
    box.setInitDir(initDir);
    box.setWindowTitle(caption);
    box.adjustSize();
    if (const QScreen* screen = m_window.screen()) {
        const QRect area = screen->geometry();
        // Example: on a screen with left 0 and width 1920, a box 600 wide is placed at x = 0 +
        // (1920 − 600) / 2 = 660.
        box.move(area.left() + (area.width() - box.width()) / 2, area.top() + (area.height() - box.height()) / 2);
    }
    // exec's return value is not checked. The result is simply whatever Folder and FileCount
    // report after the dialog closes.
    box.exec();
    ChosenFiles chosen;
    chosen.folder = box.Folder();
    for (int i = 0; i < box.FileCount(); ++i)
        chosen.files.append(box.File(i));
    return chosen;
}

QString frmMainPictureCommands::chooseScanName(const QString& folder)
{
    frmFileSelectBox box(m_window.settingStore(), m_window.shellState().PicFilePattern, &m_window);
    box.setFilter(QStringLiteral("JPGファイル(*.jpg)|*.jpg"));
    box.setFilterIndex(1);
    box.setInitDir(folder);
    // The folder is fixed and new folders cannot be made, so only a file name inside the album
    // folder can be chosen.
    box.setFolderFix(true);
    box.setMakeFolder(false);
    box.setWindowTitle(QStringLiteral("ファイル名を入力してください(ドライブ、フォルダは変えられません)"));
    box.adjustSize();
    if (const QScreen* screen = m_window.screen()) {
        const QRect area = screen->geometry();
        box.move(area.left() + (area.width() - box.width()) / 2, area.top() + (area.height() - box.height()) / 2);
    }
    box.exec();
    // Returns the first chosen file, or an empty string when none was chosen.
    return box.FileCount() > 0 ? box.File(0) : QString();
}

QString frmMainPictureCommands::chooseOrder(const QString& lastKey, bool lastDescend, bool& descend)
{
    return frmChangeOrder::ChooseOrder(lastKey, lastDescend, descend, &m_window);
}

} // namespace zv
