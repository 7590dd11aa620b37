/*
 * Builds the main window's picture editing commands around one shared context, m_ctx, and connects
 * them to menu items and the tmrPicDel timer. The constructor sets up the picture types, trash
 * folders and trash, then the context and the command objects; m_editing takes its Setup from
 * editingSetup. The callbacks there look up the navigation and menus only when they are called.
 * The class also creates frmMainBatchAlbums on the same context. It answers the commands' host
 * calls with the window's navigation, viewing pane, settings and dialogs, found by findChild on
 * each call.
 */
#include "app/mainwindow/shell/frmMainPictureEdits.h"

#include "app/dialogs/frmExpMsgBox.h"
#include "app/dialogs/frmTakeDateInput.h"
#include "app/foundation/starttables.h"
#include "app/mainwindow/commands/AlbInfoBtoACommand.h"
#include "app/mainwindow/commands/CameraTableCommand.h"
#include "app/mainwindow/commands/PictureInfoCommand.h"
#include "app/mainwindow/commands/PictureTableCommand.h"
#include "app/mainwindow/commands/TitleEditCommand.h"
#include "app/mainwindow/commands/TrapezoidCommand.h"
#include "app/mainwindow/commands/TrashRestoreCommand.h"
#include "app/mainwindow/navigation/AlbumOpening.h"
#include "app/mainwindow/navigation/foldertreeview.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainBatchAlbums.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "app/mainwindow/shell/frmMainViewing.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "app/mainwindow/shell/startupfolders.h"
#include "app/mainwindow/state/shellstate.h"
#include "app/mainwindow/viewing/PicturePane.h"
#include "app/picturetools/info/frmTakeDateShift.h"
#include "control/IORVI.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

namespace zv {

// m_types copies AviExcuteEnable once here; each menu command copies it from the settings again
// before it runs.
frmMainPictureEdits::frmMainPictureEdits(frmMain& window)
    : QObject(&window), m_window(window), m_types{window.startTables().PicExt, window.settings().AviExcuteEnable},
      m_trashFolders(TrashFolders::inDataFolder(window.folders().DataFolder)),
      m_trash(m_trashFolders, window.startTables().TrashNos, m_types), m_ctx{window.ORVI1(), window.openAlbum(),
                                                                             window.settings(), *this,
                                                                             window.folders().DataFolder},
      m_flags(m_ctx), m_dates(m_ctx), m_rename(m_ctx), m_renameAll(m_ctx),
      m_trashDelete(m_ctx, m_trash, m_trashFolders), m_wallpaper(m_ctx), m_editing(m_ctx, editingSetup())
{
    // Lets an editing dialog that changed a folder refresh that folder's node image in the tree.
    // It is set before connectMenus because the keystone setup copies it there.
    m_editing.dialogs().folderChanged = [this](const QString& folder) {
        if (auto* navigation = m_window.findChild<frmMainNavigation*>())
            navigation->UpdateFolderNodeImage(folder, 0, -1);
    };
    // Deleting to the trash cancels a cut through the same callback as editing, so both clear the
    // same cut number and Paste item.
    m_trashDelete.setCancelCut(m_editing.setup().cancelCut);
    // Created on the shared context; this object keeps no pointer to it.
    new frmMainBatchAlbums(window, m_ctx);
    setObjectName(QStringLiteral("frmMainPictureEdits"));
    // Called last, because it copies the callbacks from m_editing's setup and dialogs.
    connectMenus();
}

PictureEditingCommands::Setup frmMainPictureEdits::editingSetup()
{
    // The callbacks capture this and only do their work later, when a command calls them. Each one
    // looks up the navigation at that moment.
    PictureEditingCommands::Setup setup;
    setup.stockRootFolder = m_window.folders().StockRootFolder;
    setup.types = m_types;
    setup.settings = &m_window.settingStore();
    setup.parent = &m_window;
    setup.screenPixels = [this] { return screenPixels(); };
    setup.freeSpace = [](const QString& path) { return QueryDiskFreeSpace(path); };
    setup.updateCaption = [this] {
        if (auto* navigation = m_window.findChild<frmMainNavigation*>())
            navigation->setCaption(navigation->mainCaption());
    };
    // Clears the pending cut number and disables Paste in one step, so the menu always matches the
    // cut state.
    setup.cancelCut = [this] {
        m_window.shellState().m_CutPicNo = -1;
        if (QAction* paste = m_window.menus().item(QStringLiteral("mnuEditPaste")))
            paste->setEnabled(false);
    };
    return setup;
}

void frmMainPictureEdits::restoreFromTrash(const QList<int>& restoreNos)
{
    // A new TrashRestoreCommand with a fresh setup is built for each restore and dropped when it
    // finishes.
    TrashRestoreCommand(m_ctx, m_trash, m_trashFolders, trashRestoreSetup()).restore(restoreNos);
}

TrashRestoreCommand::Setup frmMainPictureEdits::trashRestoreSetup()
{
    TrashRestoreCommand::Setup setup;
    setup.types = m_types;
    setup.chooseFolder = [this](const QString& start) {
        auto* navigation = m_window.findChild<frmMainNavigation*>();
        return navigation ? navigation->chooseFolder(start, true, QStringLiteral("戻し先フォルダ選択")) : QString();
    };
    // When the navigation exists, it clears the open album folder, opens the given folder, cancels
    // any cut, updates the records with a thumbnail change, and lays the window out with a cell
    // redraw, in that order.
    setup.reopenAlbum = [this](const QString& folder) {
        auto* navigation = m_window.findChild<frmMainNavigation*>();
        if (!navigation)
            return;
        m_window.openAlbum().OpenAlbFolder.clear();
        navigation->opening().OpenAlbum(folder, false, false, false);
        m_editing.setup().cancelCut();
        navigation->records().UpdateAlbumRecords(true, false);
        navigation->ArrangeWindowLayout(true);
    };
    setup.refreshFolderTree = [this] {
        // The tree is refreshed around the open album's folder when an album is open, and with an
        // empty folder otherwise.
        if (auto* tree = m_window.findChild<FolderTreeView*>())
            tree->RefreshFolderTree(m_window.ORVI1().AlbOpened() ? m_window.openAlbum().OpenAlbFolder : QString());
    };
    return setup;
}

frmMainPictureEdits::~frmMainPictureEdits()
{
    setBusy(false);
}

void frmMainPictureEdits::connectMenus()
{
    const MainMenus& menus = m_window.menus();
    // Each command is wrapped so that AviExcuteEnable is read from the settings just before the
    // command runs.
    auto on = [&](const char* name, auto handler) {
        if (QAction* a = menus.item(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, [this, handler] {
                // The system settings may switch movies on or off between two commands.
                m_types.AviExcuteEnable = m_window.settings().AviExcuteEnable;
                handler();
            });
    };
    on("mnuDispFileName", [this] { m_flags.mnuDispFileName_Click(); });
    on("mnuNoDispFileName", [this] { m_flags.mnuNoDispFileName_Click(); });
    on("mnuDispDate", [this] { m_flags.mnuDispDate_Click(); });
    on("mnuNoDispDate", [this] { m_flags.mnuNoDispDate_Click(); });
    on("mnuDoOverScan", [this] { m_flags.mnuDoOverScan_Click(); });
    on("mnuNonOverScan", [this] { m_flags.mnuNonOverScan_Click(); });
    on("mnuEditComment", [this] { m_dates.mnuEditComment_Click(); });
    on("mnuEditTitle", [this] { TitleEditCommand(m_ctx).mnuEditTitle_Click(); });
    on("mnuEditDate", [this] { m_dates.mnuEditDate_Click(); });
    on("mnuChangeFileName", [this] { m_rename.mnuChangeFileName_Click(); });
    on("mnuBackFileName", [this] { m_rename.mnuBackFileName_Click(); });
    on("mnuEditAllNameChange", [this] { m_renameAll.mnuEditAllNameChange_Click(); });
    on("mnuEditDateFileName", [this] { m_renameAll.mnuEditDateFileName_Click(); });
    on("mnuEditAllNameBack", [this] { m_renameAll.mnuEditAllNameBack_Click(); });
    on("mnuEditDeleteInAlb", [this] { m_trashDelete.mnuEditDeleteInAlb_Click(); });
    on("mnuEditWall", [this] { m_wallpaper.mnuEditWall_Click(); });
    // The editing commands hold their own copy of the types in their setup, so m_types is copied
    // into it before each run.
    auto editing = [this](void (PictureEditingCommands::*command)()) {
        return [this, command] {
            m_editing.setup().types = m_types;
            (m_editing.*command)();
        };
    };
    on("mnuEditRotation", editing(&PictureEditingCommands::mnuEditRotation_Click));
    on("mnuEditCompen", editing(&PictureEditingCommands::mnuEditCompen_Click));
    on("mnuAlbumTrimming", editing(&PictureEditingCommands::mnuAlbumTrimming_Click));
    on("mnuEditShrink", editing(&PictureEditingCommands::mnuEditShrink_Click));
    // The keystone correction keeps its corners for the program's run.
    TrapezoidCommand::Setup trapezoid;
    trapezoid.stockRootFolder = m_window.folders().StockRootFolder;
    trapezoid.settings = &m_window.settingStore();
    trapezoid.parent = &m_window;
    trapezoid.loadWorkPicture = [this](const QString& path, StdPicture& picture, double& factor) {
        return m_editing.LoadWorkPicture(path, picture, factor);
    };
    trapezoid.cancelCut = m_editing.setup().cancelCut;
    trapezoid.updateCaption = m_editing.setup().updateCaption;
    trapezoid.folderChanged = m_editing.dialogs().folderChanged;
    // The shared_ptr is held by the menu lambda, so one TrapezoidCommand serves every click. Its
    // cancel, caption and folder callbacks are copies of m_editing's, so it behaves the same way.
    auto keystone = std::make_shared<TrapezoidCommand>(m_ctx, trapezoid);
    on("mnuEditTrapezoid", [this, keystone] {
        keystone->setup().types = m_types;
        keystone->mnuEditTrapezoid_Click();
    });
    // mnuEditDateAll waits for the bulk date dialog (setTakeDateShiftDialog).
    on("mnuEditDateAll", [this] { m_dates.mnuEditDateAll_Click(); });
    // The bulk date command gets its dialog through this callback, which returns
    // frmTakeDateShift's choice and fills delta.
    m_dates.setTakeDateShiftDialog([this](double indexDate, const QString& lastMode, double& delta) {
        return frmTakeDateShift::ChooseDateChange(indexDate, lastMode, delta, &m_window);
    });
    // The picture information window, also asked for by the thumbnails (showPictureProperty).
    auto info = std::make_shared<PictureInfoCommand>(m_ctx);
    on("mnuEditPropaty", [info] { info->mnuEditPropaty_Click(); });
    on("mnuEditTableList", [this] {
        // A new table command is built for each click, with the window's printer and the no-edge
        // print flag attached.
        PictureTableCommand table(m_ctx, m_window.toolRecords(), &m_window);
        table.setPrinter(&m_window.VSPrinter1(), &m_window.shellState().NonEdgePrint);
        table.mnuEditTableList_Click();
    });
    // The camera data tables print through the main window's printing control.
    auto cameraTable = [this] {
        return CameraTableCommand(m_ctx, m_window.toolRecords(), &m_window.VSPrinter1(),
                                  &m_window.shellState().NonEdgePrint, &m_window);
    };
    on("mnuEditCameraCondition", [cameraTable] { cameraTable().mnuEditCameraCondition_Click(); });
    on("mnuEditCameraConditionSel", [cameraTable] { cameraTable().mnuEditCameraConditionSel_Click(); });
    on("mnuAlbInfoBtoAconvert", [this] {
        AlbInfoBtoACommand::Setup setup;
        setup.chooseFolder = [this](const QString& caption) {
            auto* navigation = m_window.findChild<frmMainNavigation*>();
            return navigation ? navigation->chooseFolder(QString(), false, caption) : QString();
        };
        setup.showProgress = [this](bool shown) {
            if (auto* navigation = m_window.findChild<frmMainNavigation*>())
                navigation->showControlProgress(shown);
        };
        // Reports false when the window has no status bar.
        setup.statusBarVisible = [this] { return m_window.sbStatusBar() && m_window.sbStatusBar()->isVisible(); };
        setup.setPanel1 = [this](const QString& text) {
            m_window.setPanelText(1, text);
            // repaint paints immediately instead of at the next return to the event loop, so the
            // panel text shows right away.
            m_window.repaint();
        };
        setup.LimitedRightsUser = m_window.folders().LimitedRightsUser;
        setup.MyDocumentsPath = m_window.folders().MyDocumentsPath;
        AlbInfoBtoACommand(m_ctx, setup).mnuAlbInfoBtoAconvert_Click();
    });
    on("mnuFileTrashBox", [this] {
        PictureTableCommand table(m_ctx, m_window.toolRecords(), &m_window);
        table.setTrash(&m_trash, &m_trashFolders);
        // Restores chosen in the trash box go through restoreFromTrash, and so through
        // TrashRestoreCommand.
        table.setRestore([this](const QList<int>& restoreNos) { restoreFromTrash(restoreNos); });
        table.mnuFileTrashBox_Click();
    });

    // The picture-delete timer: started by a drop of thumbnails on the tree's trash node.
    if (QTimer* t = m_window.timer(QStringLiteral("tmrPicDel"))) {
        // Single shot after 30 ms: each start leads to one delete run, with the types refreshed
        // just as a menu command would refresh them.
        t->setInterval(30);
        t->setSingleShot(true);
        connect(t, &QTimer::timeout, this, [this, t] {
            t->stop();
            m_types.AviExcuteEnable = m_window.settings().AviExcuteEnable;
            m_trashDelete.mnuEditDeleteInAlb_Click();
        });
    }
}

void frmMainPictureEdits::RefreshViews(bool keepPainted)
{
    if (auto* navigation = m_window.findChild<frmMainNavigation*>())
        navigation->RefreshViews(keepPainted);
}

void frmMainPictureEdits::setBusy(bool busy)
{
    m_busy.set(busy);
}

void frmMainPictureEdits::ArrangeWindowLayout()
{
    if (auto* navigation = m_window.findChild<frmMainNavigation*>())
        navigation->ArrangeWindowLayout(true);
}

void frmMainPictureEdits::UpdateAlbumRecords(bool thumbChange)
{
    if (auto* navigation = m_window.findChild<frmMainNavigation*>())
        navigation->records().UpdateAlbumRecords(thumbChange, false);
}

bool frmMainPictureEdits::fullFrameVisible() const
{
    auto* viewing = m_window.findChild<frmMainViewing*>();
    // Reports false when no viewing part exists.
    return viewing && viewing->pane().frameVisible();
}

int frmMainPictureEdits::displayType() const
{
    return m_window.settings().DisplayType;
}

void frmMainPictureEdits::leaveFullFrame()
{
    // The full frame is closed without checking whether it is shown. The album menu state is
    // updated even when no viewing part exists.
    if (auto* viewing = m_window.findChild<frmMainViewing*>())
        viewing->pane().CloseFullFrame();
    if (auto* navigation = m_window.findChild<frmMainNavigation*>())
        navigation->UpdateAlbumMenuState();
}

void frmMainPictureEdits::ShowFocusPicture()
{
    m_window.ShowFocusPicture();
}

void frmMainPictureEdits::DrawFittedPicture(int picNo)
{
    if (auto* viewing = m_window.findChild<frmMainViewing*>())
        viewing->pane().DrawFittedPicture(picNo);
}

int frmMainPictureEdits::slideState() const
{
    return m_window.shellState().SlideState;
}

void frmMainPictureEdits::explain(const QString& caption, const QString& text, int& flag)
{
    frmExpMsgBox::explain(&m_window, caption, text, false, flag);
}

double frmMainPictureEdits::inputTakeDate(double current, double fileDate, double cameraDate, int focusPicNo)
{
    return frmTakeDateInput::InputTakeDate(current, fileDate, cameraDate, focusPicNo, &m_window);
}

void frmMainPictureEdits::ProgressDisp(const QString& msg, int value, int max, int startStop)
{
    m_window.ProgressDisp(msg, value, max, startStop);
}

void frmMainPictureEdits::ProgressDispWithin(const QString& msg, int value, int max, double part)
{
    m_window.ProgressDispWithin(msg, value, max, part);
}

QSize frmMainPictureEdits::screenPixels() const
{
    // Uses the window's screen, then the primary screen, and reports 1024 × 768 only when neither
    // is available.
    const QScreen* screen = m_window.screen() ? m_window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
}

} // namespace zv
