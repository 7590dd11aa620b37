/*
 * Connects the main window to its thumbnail pane: it builds a ThumbnailPane in the display area
 * and serves as that pane's host, answering its callbacks through the window, the navigation part,
 * PictureCommands and small dialogs. arrange() copies the window's settings into the pane's own
 * state m_state, asks ThumbGridPlan and WindowPlacement where the grid, list pane and canvas go,
 * and falls back to an overlaid pane or a smaller big-thumbnail limit when a layout fails. The
 * mouse wheel's target is switched through the hook, and Timer6 then applies the moves the hook
 * stored in the shell's shared wheel state. The overlaid list pane is shown and hidden by pointer
 * position and by timers.
 */
#include "app/mainwindow/shell/frmMainThumbnails.h"

#include "app/dialogs/frmAddPicNaming.h"
#include "app/dialogs/frmExpMsgBox.h"
#include "app/foundation/toolrecords.h"
#include "app/mainwindow/commands/PictureCommands.h"
#include "app/mainwindow/navigation/foldertreeview.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainLeftPane.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "app/mainwindow/shell/frmMainViewing.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "app/mainwindow/thumbnails/thumbnailpane.h"
#include "app/mainwindow/thumbnails/thumbnailview.h"
#include "app/mainwindow/thumbnails/wheeltarget.h"
#include "app/mainwindow/thumbnails/windowplacement.h"
#include "app/mainwindow/viewing/PicturePane.h"
#include "app/picturetools/camera/frmCameraInfo.h"
#include "control/IORVI.h"
#include "control/base/derivednames.h"
#include "platform/picturebox/picturebox.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>

namespace zv {

// The window is the QObject parent, so this object is deleted with it; the hook works on the
// shell's wheel state, which the pane also receives by pointer below.
frmMainThumbnails::frmMainThumbnails(frmMain& window, frmMainNavigation* navigation)
    : QObject(&window), m_window(window), m_navigation(navigation), m_hook(window.shellState().wheel)
{
    setObjectName(QStringLiteral("frmMainThumbnails"));
    QWidget* area = window.displayArea();
    m_pane = std::make_unique<ThumbnailPane>(window.ORVI1(), m_state, window.pendingPaste(), area, *this,
                                             &window.shellState().wheel);
    // The canvas stays hidden until an album is open or navigation reports that the thumbnail view
    // is shown.
    m_pane->picDisplay()->hide();
    // The window's Resize: the client area is laid out again; only a change of columns
    // redraws the grid.
    area->installEventFilter(this);
    // The wheel's deferred moves.
    if (QTimer* t6 = window.timer(QStringLiteral("Timer6"))) {
        // While a wheel target other than 0 is active, Timer6 applies the stored wheel moves every
        // 100 ms; SwitchWheelTarget starts and stops it.
        t6->setInterval(100);
        connect(t6, &QTimer::timeout, this, &frmMainThumbnails::Timer6_Timer);
    }
    if (QTimer* t = window.timer(QStringLiteral("tmrSelectedPicMove")))
        connect(t, &QTimer::timeout, m_pane.get(), &ThumbnailPane::scrollToFirstSelected);
    // The View menu's two switches change the grid and lay it out again.
    const MainMenus& menus = window.menus();
    if (QAction* big = menus.item(QStringLiteral("mnuBigThumb")))
        connect(big, &QAction::triggered, this, [this](bool checked) {
            // Thumb size 2 is big and 1 is small; the menu's check state is also kept in the
            // settings, and arrange(true) redraws because every cell changes size.
            m_window.shellState().m_ThumbSize = checked ? 2 : 1;
            m_window.settings().mnuBigThumbChecked = checked;
            QApplication::setOverrideCursor(Qt::WaitCursor);
            arrange(true);
            QApplication::restoreOverrideCursor();
        });
    if (QAction* names = menus.item(QStringLiteral("mnuViewFileName")))
        connect(names, &QAction::triggered, this, [this](bool checked) {
            m_window.shellState().m_ThumbFileNameDisp = checked;
            m_window.settings().mnuViewFileNameChecked = checked;
            QApplication::setOverrideCursor(Qt::WaitCursor);
            arrange(true);
            QApplication::restoreOverrideCursor();
        });
    if (navigation) {
        connect(navigation, &frmMainNavigation::layoutRequested, this, &frmMainThumbnails::arrange);
        connect(navigation, &frmMainNavigation::wheelTargetRequested, this, &frmMainThumbnails::SwitchWheelTarget);
        // Before an album opens the canvas is hidden so that it shows no old grid.
        connect(navigation, &frmMainNavigation::viewsResetBeforeOpen, this, [this] { m_pane->picDisplay()->hide(); });
        connect(navigation, &frmMainNavigation::thumbnailViewShown, this, [this] {
            m_pane->picDisplay()->show();
            m_pane->picDisplay()->setFocus();
        });
        connect(navigation, &frmMainNavigation::thumbScrollReset, this, [this] {
            // Both the stored scroll offset and the scroll bar go back to the top together, so the
            // two do not disagree.
            m_state.m_ThumbScrollY = 0;
            m_pane->vsbDisplay()->setValue(0);
        });
    }
}

frmMainThumbnails::~frmMainThumbnails() = default;

// Makes at most three passes, each a plan then a placement. Example: side by side does not fit, so
// the pane is overlaid and pass two plans without it; if the canvas still cannot be made, the
// lowered big limit is kept and pass three retries. If the third pass also fails the loop just
// ends, and layoutFinished is still called.
void frmMainThumbnails::arrange(bool redraw)
{
    const ShellState& shell = m_window.shellState();
    MainSettings& settings = m_window.settings();
    const OpenAlbumState& album = m_window.openAlbum();
    // Done first so that gridInput and the pane read the current thumb size and limits.
    copySettingsToState();
    m_pane->setAlbumFolders(album.OpenAlbFolder, album.AlbumInfoFolder, m_window.folders().DataFolder);
    if (album.isOpen())
        m_pane->picDisplay()->show();

    frmMainLeftPane* left = m_window.findChild<frmMainLeftPane*>();
    // Without a measured value, 15 twips per pixel is assumed.
    const double tpp = shell.TwipsPerPixelX > 0 ? shell.TwipsPerPixelX : 15;
    // The pane keeps the visibility the slide-in and the hide gave it.
    const bool paneVisible = left && left->bodyVisible();
    // Two fallbacks may lay the window out again: the pane overlaid when side by side
    // does not fit, small thumbnails when the big canvas cannot be made.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Recomputed each pass, because a fallback below sets m_ListOverlay.
        const bool sideBySide = settings.m_ListDisplay && !settings.m_ListOverlay;
        const ThumbGridPlan plan = ThumbGridPlan::compute(gridInput(sideBySide, paneVisible, tpp));
        if (plan.switchToOverlay) {
            // The overlay command lays the window out by itself; then once more here.
            QAction* overlay = m_window.menus().menu(QStringLiteral("mnuView"))
                                   ? m_window.menus()
                                         .menu(QStringLiteral("mnuView"))
                                         ->findChild<QAction*>(QStringLiteral("mnuViewOveray"))
                                   : nullptr;
            if (overlay)
                overlay->trigger();
            // Without the pane's command (or when it changed nothing) the placement is set here.
            settings.m_ListOverlay = true;
            continue;
        }
        // A new list height clears the drawn-list marks so the list is drawn again, except while
        // the full frame covers it.
        if (plan.listViewHN != settings.m_ListViewHN) {
            settings.m_ListViewHN = plan.listViewHN;
            if (!fullFrameVisible())
                m_window.shellState().m_ListDrawn.fill(0);
        }
        placeWindowParts(plan, sideBySide, tpp, left);
        // arrangeGrid returns false when the canvas could not be made; that leads to a fallback.
        if (m_pane->arrangeGrid(plan, redraw))
            break;
        // The canvas could not be made: beside the pane the pane is overlaid; overlaid the
        // lowered limit of big thumbnails stays for the run and is saved at exit.
        if (sideBySide)
            settings.m_ListOverlay = true;
        else
            settings.LargeThumbMax = m_state.LargeThumbMax;
        redraw = true;
    }
    if (left)
        left->layoutFinished();
}

// The pane's own copy of the settings it reads while drawing and handling the mouse.
void frmMainThumbnails::copySettingsToState()
{
    const ShellState& shell = m_window.shellState();
    const MainSettings& settings = m_window.settings();
    const OpenAlbumState& album = m_window.openAlbum();
    m_state.m_ThumbSize = shell.m_ThumbSize;
    m_state.m_ThumbFileNameDisp = shell.m_ThumbFileNameDisp;
    m_state.LargeThumbMax = settings.LargeThumbMax;
    m_state.ExpertMode = settings.ExpertMode;
    m_state.TakeDateCopyEnable = settings.TakeDateCopyEnable;
    m_state.DropFileAddDescription = settings.DropFileAddDescription;
    m_state.AviExcuteEnable = settings.AviExcuteEnable;
    m_state.MailPicWidth = settings.MailPicWidth;
    m_state.MailPicHeight = settings.MailPicHeight;
    m_state.CellularWidth = settings.CellularWidth;
    m_state.CellularHeight = settings.CellularHeight;
    m_state.CellularRotation = settings.CellularRotation;
    // The focused picture comes from the open album, so the pane draws its focus where the window
    // has it.
    m_state.FocusPicNo = album.FocusPicNo;
}

ThumbGridInput frmMainThumbnails::gridInput(bool sideBySide, bool paneVisible, double tpp) const
{
    const MainSettings& settings = m_window.settings();
    QWidget* area = m_window.displayArea();
    ThumbGridInput in;
    in.formWidth = area->width();
    in.formHeight = area->height();
    // The outer frame width is given in twips, e.g. 1000 px × 15 = 15000.
    in.outerWidthTwips = m_window.frameGeometry().width() * tpp;
    in.twipsPerPixel = tpp;
    if (const QScreen* screen = m_window.screen())
        in.screenWidth = screen->geometry().width();
    in.pictureCount = m_window.ORVI1().PicN();
    in.thumbSize = m_state.m_ThumbSize;
    in.largeThumbMax = m_state.LargeThumbMax;
    in.fileNames = m_state.m_ThumbFileNameDisp;
    in.sideBySide = sideBySide;
    in.paneVisible = paneVisible;
    in.listViewHN = settings.m_ListViewHN;
    return in;
}

// The list pane, the thumbnail canvas and its scroll bar where the plan puts them.
void frmMainThumbnails::placeWindowParts(const ThumbGridPlan& plan, bool sideBySide, double tpp, frmMainLeftPane* left)
{
    const MainSettings& settings = m_window.settings();
    WindowPlacementInput pin;
    pin.width = plan.width;
    pin.height = plan.height;
    pin.twipsPerPixel = tpp;
    pin.listDisplay = settings.m_ListDisplay;
    pin.sideBySide = sideBySide;
    pin.listViewHN = settings.m_ListViewHN;
    pin.listIndexNo = settings.m_ListIndexNo;
    const WindowPlacement placement = WindowPlacement::compute(pin);
    // The second argument is true when the pane is overlaid rather than beside the canvas.
    if (left)
        left->placeListPane(placement, !sideBySide);
    m_pane->picDisplay()->setGeometry(placement.picDisplay);
    m_pane->vsbDisplay()->setGeometry(placement.vsbDisplay);
    // The canvas goes to the bottom so an overlaid list pane stays above it; a visible full frame
    // is then raised above everything.
    m_pane->picDisplay()->lower();
    if (fullFrameVisible())
        if (QWidget* frame = m_window.findChild<QWidget*>(QStringLiteral("fraFullFrame")))
            frame->raise();
}

bool frmMainThumbnails::fullFrameVisible() const
{
    auto* frame = m_window.findChild<QWidget*>(QStringLiteral("fraFullFrame"));
    // isHidden looks only at the frame itself, so a frame not explicitly hidden counts as visible
    // even while its parent is hidden.
    return frame && !frame->isHidden();
}

bool frmMainThumbnails::eventFilter(QObject* watched, QEvent* event)
{
    // Resizes are ignored while minimized and before the pane reports m_LayoutReady;
    // arrange(false) redraws only when the column count changes.
    if (watched == m_window.displayArea() && event->type() == QEvent::Resize && !m_window.isMinimized() &&
        m_state.m_LayoutReady)
        arrange(false);
    // The event is never consumed, so the display area still handles its own resize.
    return QObject::eventFilter(watched, event);
}

void frmMainThumbnails::SwitchWheelTarget(int pane)
{
    // A call arriving while a switch is still running, or before the layout is ready, does
    // nothing.
    if (!m_state.m_LayoutReady || m_WheelSwitching)
        return;
    const MainSettings& s = m_window.settings();
    WheelTargetInput in;
    in.pane = pane;
    auto* viewing = m_window.findChild<frmMainViewing*>();
    QWidget* picture = viewing ? viewing->pane().picFullFrame() : nullptr;
    // The magnified frame counts only with DisplayType 6 and a visible full-frame picture.
    in.magnifiedFrameShown = s.DisplayType == 6 && picture && picture->isVisible();
    in.fullScreenShown = viewing && viewing->state().FullScreenShown;
    in.fullFrameShown = viewing && viewing->state().FullFrameShown;
    in.listDisplay = s.m_ListDisplay;
    in.listOverlay = s.m_ListOverlay;
    in.listIndexNo = s.m_ListIndexNo;
    frmMainLeftPane* left = m_window.findChild<frmMainLeftPane*>();
    in.paneVisible = left && left->bodyVisible();
    const WheelTargetChoice choice = WheelTargetChoice::choose(in);
    WheelState& wheel = m_window.shellState().wheel;
    // An ignored choice or an unchanged target leaves the hook, focus and timer as they are.
    if (choice.ignored || choice.target == wheel.WheelTarget)
        return;
    m_WheelSwitching = true;
    wheel.WheelTarget = int16_t(choice.target);
    // A focus that cannot move is left where it is.
    if (choice.focus == WheelTargetChoice::Focus::TreeView && left && left->tree()->isVisible())
        left->tree()->setFocus();
    else if (choice.focus == WheelTargetChoice::Focus::ThumbnailView && m_pane->picDisplay()->isVisible())
        m_pane->picDisplay()->setFocus();
    QTimer* t6 = m_window.timer(QStringLiteral("Timer6"));
    // Target 0 releases the hook and stops Timer6; any other target hooks the wheel on the window
    // and starts polling.
    if (choice.target != 0) {
        m_hook.HookMouseWheel(&m_window);
        if (t6)
            t6->start();
    } else {
        m_hook.UnhookMouseWheel();
        if (t6)
            t6->stop();
    }
    m_WheelSwitching = false;
}

void frmMainThumbnails::Timer6_Timer()
{
    const WheelState& wheel = m_window.shellState().wheel;
    // 1 moves the thumbnails, 2 the list's scroll bar and 3 the real-size magnification; other
    // targets are ignored.
    switch (wheel.WheelTarget) {
    case 1:
        m_pane->applyWheelPosition();
        break;
    case 2:
        if (auto* bar = m_window.findChild<QScrollBar*>(QStringLiteral("vsbListView"));
            bar && bar->value() != wheel.WheelListPos)
            bar->setValue(wheel.WheelListPos);
        break;
    case 3: {
        QComboBox* combo = m_window.cmbRealSizeMag();
        auto* viewing = m_window.findChild<frmMainViewing*>();
        // The magnification in its shortest decimal form, as the box shows it.
        const QString text = QString::number(wheel.RealSizeMag, 'g', 7) + QLatin1Char('%');
        if (combo && viewing && combo->currentText().compare(text, Qt::CaseInsensitive) != 0) {
            combo->setEditText(text);
            // Running the box's lost-focus handler applies the new text as if the user had typed
            // it.
            viewing->pane().cmbRealSizeMag_LostFocus();
        }
        break;
    }
    default:
        break;
    }
}

void frmMainThumbnails::wheelTargetThumbnails()
{
    SwitchWheelTarget(1);
}

void frmMainThumbnails::showOverlaidPane()
{
    const MainSettings& s = m_window.settings();
    frmMainLeftPane* left = m_window.findChild<frmMainLeftPane*>();
    // Acts only in overlay mode and only when the pane is not already shown; hideOverlaidPane
    // below is the mirror case.
    if (left && s.m_ListDisplay && s.m_ListOverlay && !left->bodyVisible())
        left->showPane(true);
}

void frmMainThumbnails::hideOverlaidPane()
{
    const MainSettings& s = m_window.settings();
    frmMainLeftPane* left = m_window.findChild<frmMainLeftPane*>();
    if (left && s.m_ListDisplay && s.m_ListOverlay && left->bodyVisible())
        left->showPane(false);
}

bool frmMainThumbnails::overlaidPaneMouseMove(double x, double y)
{
    // Any pointer move cancels a pending show.
    if (QTimer* on = m_window.timer(QStringLiteral("tmrListOn")))
        on->stop();
    const MainSettings& s = m_window.settings();
    frmMainLeftPane* left = m_window.findChild<frmMainLeftPane*>();
    // Returning false tells the caller that the overlay is not in use, so the move is its own to
    // handle.
    if (!s.m_ListDisplay || !s.m_ListOverlay || !left)
        return false;
    if (left->bodyVisible()) {
        // The pointer went away from the pane over the thumbnails: it hides shortly.
        QWidget* pane = m_window.listPane();
        // For example, with a 200 px pane, x = 211 starts the 300 ms hide timer.
        if (x > pane->width() + 10)
            if (QTimer* off = m_window.timer(QStringLiteral("tmrListOff"))) {
                off->setInterval(300);
                off->start();
            }
    } else if (ThumbMenuRules::revealsListPane(s.m_ListIndexNo, x, y)) {
        OpenAlbumState& album = m_window.openAlbum();
        // The tree reveal of the open album's folder is put off until the tree index is first
        // shown, then done once.
        if (s.m_ListIndexNo == 0 && album.m_TreeRevealPending) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            left->tree()->RevealFolderInTree(album.OpenAlbFolder);
            album.m_TreeRevealPending = false;
            QApplication::restoreOverrideCursor();
        }
        left->showPane(true);
    }
    return true;
}

void frmMainThumbnails::setPictureCounter(const QString& text)
{
    m_window.setPanelText(1, text);
}

void frmMainThumbnails::focusPictureChanged(int picNo)
{
    m_window.openAlbum().FocusPicNo = picNo;
}

void frmMainThumbnails::showFocusPicture()
{
    // A picture the user asks for stops a slide show that may still be marked running.
    m_window.shellState().SlideState = 0;
    m_window.ShowFocusPicture();
}

QString frmMainThumbnails::openAlbumFolder() const
{
    return m_window.openAlbum().OpenAlbFolder;
}

QString frmMainThumbnails::dataFolder() const
{
    return m_window.folders().DataFolder;
}

void frmMainThumbnails::albumEdited()
{
    m_window.openAlbum().AlbEdited = true;
}

bool frmMainThumbnails::albumEditedFlag() const
{
    return m_window.openAlbum().AlbEdited;
}

bool frmMainThumbnails::explainDrop(const QString& text, bool& dontShowAgain)
{
    frmExpMsgBox box(&m_window);
    box.setExpMsg(text);
    box.setCheckBox(true);
    box.setCheckValue(0);
    box.setCancelButtonVisible(true);
    box.setCancelFocus(true);
    box.setWindowTitle(QStringLiteral("ドラッグ－ドロップによる画像ファイル追加"));
    box.placeAtExplanationPoint();
    box.exec();
    // A cancel returns false and leaves dontShowAgain untouched.
    if (box.CancelPressed())
        return false;
    dontShowAgain = box.CheckValue() == 1;
    if (dontShowAgain)
        m_window.settings().DropFileAddDescription = 0;
    return true;
}

QString frmMainThumbnails::askPasteName(const QString& tempPath, const QString& proposedName, QPoint placeTwips)
{
    frmAddPicNaming dialog(&m_window);
    dialog.setPicFilePath(tempPath);
    dialog.setpicFileName(proposedName);
    // Twips are turned into pixels at a fixed 15 per pixel, e.g. (3000, 1500) becomes (200, 100).
    dialog.move(placeTwips / 15);
    dialog.exec();
    // The dialog's name is returned however the dialog was closed.
    return dialog.picFileName();
}

int frmMainThumbnails::openAlbum(const QString& folder)
{
    // Without the navigation part nothing is opened.
    if (!m_navigation)
        return AlbumOpening::kNothingOpened;
    // A drop may have closed the album in the control: the window then holds no album
    // either, so that the open goes all the way and records what the control opens.
    OpenAlbumState& album = m_window.openAlbum();
    if (album.isOpen() && !m_window.ORVI1().AlbOpened())
        album.OpenAlbFolder.clear();
    // The three false flags are passed as given to the navigation's OpenAlbum.
    return m_navigation->opening().OpenAlbum(folder, false, false, false);
}

void frmMainThumbnails::updateAlbumRecords()
{
    if (m_navigation)
        m_navigation->records().UpdateAlbumRecords(true, false);
}

bool frmMainThumbnails::otherWindowOpen() const
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget* w : windows) {
        // The main window and hidden windows never count as open.
        if (w == &m_window || !w->isVisible())
            continue;
        // Menus, tool tips and the splash are not windows a user works in.
        const Qt::WindowType type = w->windowType();
        if (type != Qt::Window && type != Qt::Dialog)
            continue;
        // A window named frmBrowser, in any letter case, does not count as open.
        if (w->objectName().compare(QLatin1String("frmBrowser"), Qt::CaseInsensitive) == 0)
            continue;
        return true;
    }
    return false;
}

void frmMainThumbnails::popupMenu(Menu menu, QPoint globalPos, const EditMenuFlags& flags)
{
    const MainMenus& menus = m_window.menus();
    // Album and Edit map to their own menus; anything else is the file-name edit menu.
    const char* name = menu == Menu::Album ? "mnuAlbum" : menu == Menu::Edit ? "mnuEdit" : "mnuEditFileName";
    QMenu* popup = menus.menu(QString::fromLatin1(name));
    if (!popup)
        return;
    auto enable = [&menus](const char* item, bool on) {
        if (QAction* action = menus.item(QString::fromLatin1(item)))
            action->setEnabled(on);
    };
    const std::pair<const char*, bool> pairs[] = {
        {"mnuNonOverScan", flags.mnuNonOverScan},   {"mnuDoOverScan", flags.mnuDoOverScan},
        {"mnuDispFileName", flags.mnuDispFileName}, {"mnuNoDispFileName", flags.mnuNoDispFileName},
        {"mnuDispDate", flags.mnuDispDate},         {"mnuNoDispDate", flags.mnuNoDispDate},
    };
    // Only the Edit menu has its six display items set from the flags, and after the popup closes
    // they are all enabled again.
    if (menu == Menu::Edit)
        for (const auto& [item, on] : pairs)
            enable(item, on);
    // The back-file-name item is set for both edit menus and is not reset afterwards.
    if (menu != Menu::Album)
        enable("mnuBackFileName", flags.mnuBackFileName);
    // exec blocks until the popup closes, so the re-enabling below runs only after the user's
    // choice.
    popup->exec(globalPos);
    if (menu == Menu::Edit)
        for (const auto& [item, on] : pairs)
            enable(item, true);
}

void frmMainThumbnails::progressDisp(const QString& caption, int value, int maximum, int mode)
{
    m_window.ProgressDisp(caption, value, maximum, mode);
}

void frmMainThumbnails::dragCompleted()
{
    // A finished drag and a started drop (below) both disable this item.
    if (QAction* release = m_window.menus().item(QStringLiteral("mnuEditReleseSet")))
        release->setEnabled(false);
}

void frmMainThumbnails::dropStarted()
{
    if (QAction* release = m_window.menus().item(QStringLiteral("mnuEditReleseSet")))
        release->setEnabled(false);
}

void frmMainThumbnails::addDroppedFiles(const QStringList& files)
{
    if (auto* commands = m_window.findChild<PictureCommands*>())
        commands->AddDroppedFiles(files);
}

void frmMainThumbnails::movePicturesInAlbum(int from, int to)
{
    if (auto* commands = m_window.findChild<PictureCommands*>())
        commands->MovePicturesInAlbum(from, to);
}

void frmMainThumbnails::showPictureProperty()
{
    if (QAction* info = m_window.menus().item(QStringLiteral("mnuEditPropaty")))
        info->trigger();
}

void frmMainThumbnails::showCameraInfo(int picNo)
{
    orvi::IORVI& control = m_window.ORVI1();
    // Out-of-range picture numbers or a closed album show nothing.
    if (!control.AlbOpened() || picNo < 0 || picNo >= control.PicN())
        return;
    ToolRecords& records = m_window.toolRecords();
    ToolRecordProcedures(control).LoadCurrentPictureRecord(records, picNo);
    // Only a plain file name is joined to the album folder; any other name shows nothing.
    if (!orvi::IsPlainFileName(records.CurPicInfo.FileName))
        return;
    frmCameraInfo::showFor(m_window.openAlbum().OpenAlbFolder + QLatin1Char('/') + records.CurPicInfo.FileName,
                           &m_window);
}

} // namespace zv
