/*
 * Carries the main window's shell commands: help and web pages, the about box, the toolbar and
 * status bar switches, the display and system settings dialogs, print margins and test print, tool
 * launchers and a version check fired once by Timer9. The handlers read and write frmMain's
 * MainSettings, ShellState and menus, then re-apply control switches, timers and layout. System
 * settings go out through a SystemSettingExchange, are edited by the dialog and come back in
 * numbered steps. The window is also pulled back inside the primary screen's work area when that
 * screen changes.
 */
#include "app/mainwindow/shell/frmMainShellCommands.h"

#include "app/dialogs/frmAbout.h"
#include "app/foundation/starttables.h"
#include "app/foundation/startupvalues.h"
#include "app/mainwindow/shell/frmDisplaySet.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainLeftPane.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "app/mainwindow/shell/frmSystemSetting.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "app/mainwindow/shell/printmargins.h"
#include "app/mainwindow/shell/settingsrules.h"
#include "app/mainwindow/shell/shellrules.h"
#include "app/mainwindow/shell/testprintsheet.h"
#include "app/mainwindow/shell/versioncheck.h"
#include "app/mainwindow/viewing/slidesteps.h"
#include "control/IORVI.h"
#include "platform/fs/pathjoin.h"
#include "platform/printing/pdfnotice.h"
#include "platform/printing/printcontrol.h"
#include "platform/programfolder/programfolder.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"
#include "platform/text/datevalue.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>

namespace zv {

namespace {

// Without a primary screen both helpers return a 1280 by 1024 rectangle at the origin, so callers
// always get a size to compute with.
QRect screenPixels()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1280, 1024);
}

QRect workAreaPixels()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
}

// The thirteen explanation flags in the order of the system settings dialog's boxes.
std::array<int*, 13> descriptionFields(MainSettings& s)
{
    // The order must match the exchange's Descriptions array both ways: mnuFileSystem_Click copies
    // out by index and applySystemSettings copies back by the same index, so moving one entry
    // would swap two explanation flags.
    return {&s.AlbumCopyDescription,   &s.FileCopyDescription,     &s.TrashMoveDescription,
            &s.NonEdgeDescription,     &s.DropFileAddDescription,  &s.AlbumNameChangeDescription,
            &s.AlbumResizeDescription, &s.NewAlbumMakeDescription, &s.TrashBoxFolderMoveDescription,
            &s.TrashBoxDescription,    &s.TmpOpenDescription,      &s.TrashBoxMoveDescription,
            &s.SysTrashMoveDescription};
}

} // namespace

frmMainShellCommands::frmMainShellCommands(frmMain& window) : QObject(&window), m_window(window)
{
    setObjectName(QStringLiteral("frmMainShellCommands"));
    // The launchers get this object as their host and the data and program folders for their
    // paths.
    m_launchers =
        std::make_unique<ToolLaunchers>(window.ORVI1(), window.toolRecords(), window.toolShared(), window.toolWindows(),
                                        *this, window.folders().DataFolder, programFolder());
    connectMenus();
    // Changes to either the full or the available geometry re-fit the window; without a primary
    // screen at construction nothing is watched.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        connect(screen, &QScreen::availableGeometryChanged, this, &frmMainShellCommands::FitIntoWorkArea);
        connect(screen, &QScreen::geometryChanged, this, &frmMainShellCommands::FitIntoWorkArea);
    }
}

frmMainShellCommands::~frmMainShellCommands() = default;

void frmMainShellCommands::connectMenus()
{
    const MainMenus& m = m_window.menus();
    const auto on = [&](const char* name, auto handler) {
        if (QAction* a = m.item(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, handler);
    };
    on("mnuHelpGaiyo", [this] { mnuHelpGaiyo_Click(); });
    on("mnuHelpHawtoUse", [this] { mnuHelpHawtoUse_Click(); });
    on("mnuViewWebBrowser", [this] { mnuViewWebBrowser_Click(); });
    on("mnuHelpAbout", [this] { mnuHelpAbout_Click(); });
    on("mnuViewStatusBar", [this] { mnuViewStatusBar_Click(); });
    on("mnuViewToolbar", [this] { mnuViewToolbar_Click(); });
    on("mnuViewDisplay", [this] { mnuViewDisplay_Click(); });
    on("mnuFileSystem", [this] { mnuFileSystem_Click(); });
    on("mnuFilePrintArea", [this] { mnuFilePrintArea_Click(); });
    on("mnuFileTestPrint", [this] { mnuFileTestPrint_Click(); });
    // This item only marks the settings for reset at exit; nothing else happens now.
    on("mnuToolsOptions", [this] { m_window.shellState().ResetSettingsAtExit = true; });
    on("mnuFilePrintMaker", [this] { m_launchers->mnuFilePrintMaker_Click(); });
    on("mnuToolPrintMaker", [this] { m_launchers->mnuFilePrintMaker_Click(); });
    on("mnuFilePagemaker", [this] { m_launchers->mnuFilePagemaker_Click(); });
    on("mnuToolsNewPhotopage", [this] { m_launchers->mnuToolsNewPhotopage_Click(); });
    on("mnuToolsPhotopage", [this] { m_launchers->mnuToolsPhotopage_Click(); });
    on("mnuVIZarado", [this] { m_launchers->mnuVIZarado_Click(); });
    on("mnuMakeDiskBackup", [this] { m_launchers->mnuMakeDiskBackup_Click(); });
    // The toolbar button is matched by its object name, and reaches the same launcher as both
    // print maker menu items.
    for (QAction* a : m_window.tbToolBar()->actions()) {
        if (a->objectName() == QStringLiteral("プリントメーカー"))
            connect(a, &QAction::triggered, this, [this] { m_launchers->mnuFilePrintMaker_Click(); });
    }
    // The handler stops Timer9 first, so the version check runs once per start.
    if (QTimer* t9 = m_window.timer(QStringLiteral("Timer9")))
        connect(t9, &QTimer::timeout, this, &frmMainShellCommands::Timer9_Timer);
}

QString frmMainShellCommands::versionInfoAddress()
{
    // Both addresses are read by key name from the opened registry through programAddress.
    return programAddress(*openRegistry(), QStringLiteral("VersionInfoAddress"));
}

QString frmMainShellCommands::homePageAddress()
{
    return programAddress(*openRegistry(), QStringLiteral("HomePageAddress"));
}

void frmMainShellCommands::refreshViews(bool covered)
{
    if (auto* navigation = m_window.findChild<frmMainNavigation*>())
        navigation->RefreshViews(covered);
}

void frmMainShellCommands::mnuHelpGaiyo_Click()
{
    // Worked in twips: e.g. a 1920 by 1080 screen at 15 twips per pixel gives w 28800 and h 16200,
    // so the browser is 14400 wide and 12960 high, with left 28512 - 14400 = 14112 and top 2430,
    // near the right edge.
    const double tx = m_window.shellState().TwipsPerPixelX, ty = m_window.shellState().TwipsPerPixelY;
    const QRect screen = screenPixels();
    const double w = screen.width() * tx, h = screen.height() * ty;
    BrowserRequest request;
    request.BrowserURL = childPath(programFolder(), QStringLiteral("ZendravHelp-gaiyo.htm"));
    request.BrowserToolsShown = false;
    request.BrowserWidth = int(std::lround(w / 2));
    request.BrowserHeight = int(std::lround(0.8 * h));
    request.BrowserLeft = int(std::lround(0.99 * w - request.BrowserWidth));
    request.BrowserTop = int(std::lround(0.15 * h));
    frmBrowser::showPage(m_browser, request, &m_window);
}

void frmMainShellCommands::mnuHelpHawtoUse_Click()
{
    BrowserRequest request;
    request.BrowserURL = childPath(programFolder(), QStringLiteral("ZendravFrame.htm"));
    request.BrowserToolsShown = false;
    request.BrowserWidth = 0;
    frmBrowser::showPage(m_browser, request, &m_window);
}

void frmMainShellCommands::mnuViewWebBrowser_Click()
{
    const QString address = homePageAddress();
    const QUrl url(address);
    // Only a valid http or https address is opened; an empty, malformed or other-scheme address
    // gives the not-set message.
    if (address.isEmpty() || !url.isValid() ||
        (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
        msgBox(QStringLiteral("作者のホームページのアドレスが設定されていません。"), MsgButtons::OK,
               QStringLiteral("作者のホームページ"));
        return;
    }
    if (!QDesktopServices::openUrl(url))
        showInOwnBrowser(address);
}

void frmMainShellCommands::mnuHelpAbout_Click()
{
    frmAbout about(&m_window, m_window.startupValues().NowVersion);
    about.exec();
}

void frmMainShellCommands::mnuViewStatusBar_Click()
{
    QAction* item = m_window.menus().item(QStringLiteral("mnuViewStatusBar"));
    // A checkable action toggles before it emits triggered, so isChecked is already the new state;
    // the layout is then rearranged around the shown or hidden bar. The named item must exist,
    // since it is dereferenced.
    m_window.sbStatusBar()->setVisible(item->isChecked());
    if (auto* navigation = m_window.findChild<frmMainNavigation*>())
        navigation->ArrangeWindowLayout(true);
}

void frmMainShellCommands::mnuViewToolbar_Click()
{
    QAction* item = m_window.menus().item(QStringLiteral("mnuViewToolbar"));
    m_window.tbToolBar()->setVisible(item->isChecked());
    if (auto* navigation = m_window.findChild<frmMainNavigation*>())
        navigation->ArrangeWindowLayout(true);
}

void frmMainShellCommands::FitIntoWorkArea()
{
    // Minimized, maximized and full-screen windows are left where they are.
    if (m_window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QRect frame = m_window.frameGeometry();
    // The rules give a top-left that keeps the frame inside the work area; the window moves only
    // when that differs from where it is.
    const QPoint to = SettingsRules::fitIntoWorkArea(frame, workAreaPixels());
    if (to != frame.topLeft())
        m_window.move(to);
}

void frmMainShellCommands::applySlideTimers()
{
    QTimer* t1 = m_window.timer(QStringLiteral("Timer1"));
    // Timer1 is stopped whenever the interval is set. Timer2's interval is derived from Timer1's
    // new one, so Timer1 must be set first.
    t1->stop();
    t1->setInterval(slideStepInterval(m_window.settings().SlideDurationTime));
    m_window.timer(QStringLiteral("Timer2"))->setInterval(countdownInterval(t1->interval()));
}

void frmMainShellCommands::mnuViewDisplay_Click()
{
    // Nothing opens while the full frame is shown.
    if (fullFrameShown())
        return;
    MainSettings& s = m_window.settings();
    ShellState& shell = m_window.shellState();
    frmDisplaySet dialog(s, shell.TakeDateFormat, &m_window);
    // The exec result is not read: the mode button, slide timers and full-screen size are derived
    // again from the settings after any close.
    dialog.exec();
    m_window.SetDisplayModeButton(s.DisplayType);
    applySlideTimers();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The available area, without the task bar, when FullScreenTaskBar is set; otherwise the whole
    // screen.
    const QRect area =
        screen ? (s.FullScreenTaskBar ? screen->availableGeometry() : screen->geometry()) : QRect(0, 0, 1280, 1024);
    // Adds 120 twips to each length and converts back to pixels: e.g. 1920 pixels at 15 twips per
    // pixel gives (28800 + 120) / 15 = 1928.
    shell.FullScreenWidth = int(std::lround((area.width() * shell.TwipsPerPixelX + 120) / shell.TwipsPerPixelX));
    shell.FullScreenHeight = int(std::lround((area.height() * shell.TwipsPerPixelY + 120) / shell.TwipsPerPixelY));
}

void frmMainShellCommands::mnuFileSystem_Click()
{
    orvi::IORVI& control = m_window.ORVI1();
    // The system settings are refused while an album is open.
    if (control.AlbOpened()) {
        msgBox(QStringLiteral("オープン中のアルバムを閉じてからシステム設定を") + kCrLf +
                   QStringLiteral("してください。") + kCrLf + kCrLf +
                   QStringLiteral("アルバムを閉じるには、メニューの") + kCrLf +
                   QStringLiteral("「ファイル」-「アルバムを閉じる」をクリックして") + kCrLf +
                   QStringLiteral("ください。") + kCrLf,
               MsgButtons::OK, QStringLiteral("システム設定"));
        return;
    }
    MainSettings& s = m_window.settings();
    ShellState& shell = m_window.shellState();
    const MainMenus& m = m_window.menus();
    // Each menu check mark becomes 1 or 0 for the exchange; the named items must exist, since
    // item() is dereferenced.
    const auto checked = [&](const char* name) { return m.item(QString::fromLatin1(name))->isChecked() ? 1 : 0; };
    SystemSettingExchange x;
    // FormSizeReset starts at 0, so the window is reset only when the dialog sets it to 1.
    x.FormSizeReset = 0;
    x.LISTDISPLAY = s.m_ListDisplay ? 1 : 0;
    x.LISTOVERLAY = s.m_ListOverlay ? 1 : 0;
    x.ListViewHN = s.m_ListViewHN;
    x.ChkSlideinChecked = s.ChkSlideinChecked;
    x.mnuViewToolbarChecked = checked("mnuViewToolbar");
    x.mnuViewStatusBarChecked = checked("mnuViewStatusBar");
    x.mnuBigThumbChecked = checked("mnuBigThumb");
    x.mnuViewFileNameChecked = checked("mnuViewFileName");
    const auto flags = descriptionFields(s);
    for (size_t i = 0; i < flags.size(); ++i)
        x.Descriptions[i] = *flags[i];
    x.AviExcuteEnable = s.AviExcuteEnable;
    x.TakeDateCopyEnable = s.TakeDateCopyEnable;
    x.StockSize = s.StockSize;
    x.StockNMax = control.StockNMax();
    // Kept so that applySystemSettings can tell whether the dialog changed the expert mode.
    const int expertBefore = s.ExpertMode;
    {
        // The dialog is scoped, so it is destroyed before the repaint and the apply.
        frmSystemSetting dialog({s, x, shell.ResetSettingsAtExit, shell.TakeDateFormat, shell.StockSizeDefault,
                                 m_window.folders().StockRootFolder},
                                &m_window);
        dialog.exec();
    }
    // Repaints the area the dialog covered before the settings take effect.
    m_window.repaint();
    applySystemSettings(x, expertBefore);
}

void frmMainShellCommands::applySystemSettings(const SystemSettingExchange& x, int expertBefore)
{
    MainSettings& s = m_window.settings();
    ShellState& shell = m_window.shellState();
    orvi::IORVI& control = m_window.ORVI1();

    // Step 4: expert mode.
    if (s.ExpertMode != expertBefore)
        applyExpertMode();
    // Steps 5 and 6.
    s.AviExcuteEnable = x.AviExcuteEnable;
    // The control takes a 16-bit value, so the switch is narrowed when passed on.
    control.setB_AviExcuteEnable(int16_t(s.AviExcuteEnable));
    s.TakeDateCopyEnable = x.TakeDateCopyEnable;
    // The file pattern depends on the movie switch, so it is rebuilt after the switch is stored.
    shell.PicFilePattern = picFilePattern(m_window.startTables().PicExt, s.AviExcuteEnable);
    // Step 7: back to the first-start size and place.
    if (x.FormSizeReset == 1)
        resetWindowPlace();
    // Steps 8 and 9: the album-list pane (its header follows the overlay switch when laid out).
    s.m_ListDisplay = x.LISTDISPLAY == 1;
    s.m_ListOverlay = x.LISTOVERLAY == 1;
    s.m_ListViewHN = x.ListViewHN;
    // The row count follows from the new horizontal count through listViewRows.
    shell.m_ListViewVN = listViewRows(s.m_ListViewHN);
    s.ChkSlideinChecked = x.ChkSlideinChecked;
    applyViewSwitches(x);
    // Step 13.
    const auto flags = descriptionFields(s);
    // Writes back by the same index that mnuFileSystem_Click read from.
    for (size_t i = 0; i < flags.size(); ++i)
        *flags[i] = x.Descriptions[i];
    // Step 14: the control deletes surplus stock entries itself.
    s.StockNMax = x.StockNMax;
    // Clamped to the 16-bit range the control takes: e.g. 40000 becomes 32767.
    control.setStockNMax(int16_t(std::clamp(s.StockNMax, -32768, 32767)));
    applyStockSize(x.StockSize);
    // Step 16: the stock number panel.
    m_window.showStockNoPanel(s.StockNoDisp == 1);
    // Steps 17 and 18.
    m_window.SetDisplayModeButton(s.DisplayType);
    applySlideTimers();
    // Steps 19 and 20: every list is drawn afresh by the layout.
    shell.m_ListDrawn = {0, 0, 0};
    // The layout runs with redraw after the drawn marks are cleared, and the list pane signal is
    // emitted after it.
    if (auto* navigation = m_window.findChild<frmMainNavigation*>())
        navigation->ArrangeWindowLayout(true);
    emit m_window.applyListPaneLayout();
}

void frmMainShellCommands::applyExpertMode()
{
    MainSettings& s = m_window.settings();
    ShellState& shell = m_window.shellState();
    const MainMenus& m = m_window.menus();
    const bool expert = s.ExpertMode == 1;
    // Expert mode shows the set and release items and hides the direct move and copy items; any
    // other mode does the reverse, so only one way of moving is offered.
    for (const char* name : {"mnuEditMoveSetMove", "mnuEditMoveSetCopy", "mnuEditReleseSet"})
        m.item(QString::fromLatin1(name))->setVisible(expert);
    for (const char* name : {"mnuEditMoveMove", "mnuEditMoveCopy"})
        m.item(QString::fromLatin1(name))->setVisible(!expert);
    // The title gets the caption base alone, without an album title.
    shell.m_CaptionBase = captionBase(s.ExpertMode, m_window.folders().LimitedRightsUser);
    // Only in expert mode can tree items be renamed in place, by a click on the selected item or
    // the edit key.
    if (auto* tree = m_window.findChild<QTreeWidget*>(QStringLiteral("TreeView1")))
        tree->setEditTriggers(expert ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                                     : QAbstractItemView::NoEditTriggers);
    m_window.setWindowTitle(shell.m_CaptionBase);
}

void frmMainShellCommands::resetWindowPlace()
{
    MainSettings& s = m_window.settings();
    const ShellState& shell = m_window.shellState();
    // Expert mode starts at list index 0, any other mode at 2.
    s.m_ListIndexNo = s.ExpertMode == 1 ? 0 : 2;
    const QRect work = workAreaPixels();
    // The work area is turned into twips for formSizeReset, and the result is divided back into
    // pixels; e.g. a 1920 pixel wide area at 15 twips per pixel is 28800 twips.
    const QRectF workTwips(work.left() * shell.TwipsPerPixelX, work.top() * shell.TwipsPerPixelY,
                           work.width() * shell.TwipsPerPixelX, work.height() * shell.TwipsPerPixelY);
    const WindowPlace p = SettingsRules::formSizeReset(workTwips, shell.TwipsPerPixelX);
    // Normal state first, so resize and move act on the normal geometry rather than a maximized
    // one.
    m_window.setWindowState(Qt::WindowNoState);
    m_window.resize(int(p.width / shell.TwipsPerPixelX), int(p.height / shell.TwipsPerPixelY));
    m_window.move(int(p.left / shell.TwipsPerPixelX), int(p.top / shell.TwipsPerPixelY));
}

void frmMainShellCommands::applyViewSwitches(const SystemSettingExchange& x)
{
    // Steps 10 to 12: the view switches and their menu check marks.
    ShellState& shell = m_window.shellState();
    const MainMenus& m = m_window.menus();
    m.item(QStringLiteral("mnuViewToolbar"))->setChecked(x.mnuViewToolbarChecked == 1);
    m_window.tbToolBar()->setVisible(x.mnuViewToolbarChecked == 1);
    m.item(QStringLiteral("mnuViewStatusBar"))->setChecked(x.mnuViewStatusBarChecked == 1);
    m_window.sbStatusBar()->setVisible(x.mnuViewStatusBarChecked == 1);
    m.item(QStringLiteral("mnuBigThumb"))->setChecked(x.mnuBigThumbChecked == 1);
    // The large thumbnail check gives thumbnail size 2, otherwise 1.
    shell.m_ThumbSize = x.mnuBigThumbChecked == 1 ? 2 : 1;
    m.item(QStringLiteral("mnuViewFileName"))->setChecked(x.mnuViewFileNameChecked == 1);
    shell.m_ThumbFileNameDisp = x.mnuViewFileNameChecked == 1;
}

void frmMainShellCommands::applyStockSize(double stockSize)
{
    // Step 15: a lowered size limit trims the stock at once, under a notice.
    MainSettings& s = m_window.settings();
    orvi::IORVI& control = m_window.ORVI1();
    const double total = control.TotalStockSize().toDouble();
    // The trim check weighs the old limit, the new limit and the current total; without a trim the
    // new size is just stored.
    if (!SettingsRules::stockTrimNeeded(s.StockSize, stockSize, total)) {
        s.StockSize = stockSize;
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The new size is stored before StockOverDelete, which receives it.
    s.StockSize = stockSize;
    QList<QLabel*> notice;
    const char* const texts[] = {"ストック情報を整理しています。", "しばらくお待ちください。"};
    const int tops[] = {100, 125};
    for (int i = 0; i < 2; ++i) {
        // Two bold blue labels on the display area ask the user to wait; the repaint below makes
        // them show before the blocking delete.
        auto* label = new QLabel(QString::fromUtf8(texts[i]), m_window.displayArea());
        label->setObjectName(QStringLiteral("stockTrimNotice%1").arg(i));
        QFont font = label->font();
        font.setPointSize(14);
        font.setBold(true);
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("color: #0000ff;"));
        label->adjustSize();
        label->move(100, tops[i]);
        label->show();
        notice.append(label);
    }
    m_window.displayArea()->repaint();
    control.StockOverDelete(s.StockSize);
    // The labels go and the cursor is restored before the stock information is reopened.
    qDeleteAll(notice);
    QApplication::restoreOverrideCursor();
    control.ReOpenStockInfo();
}

void frmMainShellCommands::mnuFilePrintArea_Click()
{
    // Acts only when SlideState is 0.
    if (m_window.shellState().SlideState != 0)
        return;
    MainSettings& s = m_window.settings();
    PaperMargins margins{s.PaperMarginLeft, s.PaperMarginRight, s.PaperMarginTop, s.PaperMarginBottom};
    // The callback lets the margins dialog redraw the views as covered or uncovered; the margins
    // are written back only when ask returns true.
    if (PrintMargins::ask(margins, [this](bool covered) { refreshViews(covered); })) {
        s.PaperMarginLeft = margins.left;
        s.PaperMarginRight = margins.right;
        s.PaperMarginTop = margins.top;
        s.PaperMarginBottom = margins.bottom;
    }
}

void frmMainShellCommands::mnuFileTestPrint_Click()
{
    if (m_window.shellState().SlideState != 0)
        return;
    // The views are marked covered before the message and uncovered on each way out.
    refreshViews(true);
    const QStringList text = {QStringLiteral("プリンターの印刷可能な範囲を調べるために"),
                              QStringLiteral("A4用紙にスケールを印刷します。"),
                              QStringLiteral("スケールから印刷できる範囲を読みとって"),
                              QStringLiteral("次のメニュー「印刷余白設定」で余白を設定してください。"),
                              QString(),
                              QStringLiteral("プリンターによっては印刷範囲を変えられるものもあります。"),
                              QStringLiteral("お使いのプリンターの設定を恒久的に変えてしまうためには"),
                              QStringLiteral("デスクトップのシステム設定のプリンターの設定で変更する必要があります。"),
                              QStringLiteral("この変更をした場合にはすべてのプログラムの印刷に影響します。")};
    if (msgBox(text.join(kCrLf), MsgButtons::OKCancel, QStringLiteral("プリンターの印刷可能な範囲調査用 テスト印刷"),
               MsgIcon::None, 2) != MsgResult::OK) {
        refreshViews(false);
        return;
    }
    PrintControl& printer = m_window.VSPrinter1();
    // The a4 setup runs before the printer dialog and again after it, so the document starts from
    // zero margins and the same paper and orientation.
    const auto a4 = [&printer] {
        printer.setMargins(0, 0, 0, 0);
        printer.setPaperSize(9);
        printer.setOrientation(0);
    };
    a4();
    if (!printer.printerDialog()) {
        refreshViews(false);
        return;
    }
    // The chosen device is remembered in the settings.
    m_window.settings().PrinterDevice = printer.deviceName();
    refreshViews(false);
    m_window.shellState().NonEdgePrint = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    a4();
    // The naming object lives until the method returns, so it spans the whole document.
    const DocumentNaming naming(printer, QStringLiteral("テスト印刷"));
    printer.setPreview(false);
    printer.startDoc();
    TestPrintSheet::draw(printer);
    const bool printed = printer.endDoc();
    QApplication::restoreOverrideCursor();
    // endDoc's result picks the outcome report, with this error text for a failure.
    TellPrintOutcome(printer, printed, QStringLiteral("テスト印刷でエラーを起こしました。"),
                     QApplication::applicationName());
}

void frmMainShellCommands::Timer9_Timer()
{
    if (QTimer* t9 = m_window.timer(QStringLiteral("Timer9")))
        t9->stop();
    // Passes the current date as a date value for the check.
    VersionCheck::run(m_window.startupValues(), m_window.shellState().m_Downloading, m_window.folders().DataFolder,
                      versionInfoAddress(), dateValueFromDateTime(QDateTime::currentDateTime()));
}

bool frmMainShellCommands::fullFrameShown() const
{
    // Found by object name among all descendants of the window, and judged by isVisible.
    const QWidget* frame = m_window.findChild<QWidget*>(QStringLiteral("fraFullFrame"));
    return frame && frame->isVisible();
}

void frmMainShellCommands::openHelpPage(const QString& path)
{
    // A local help page goes to the desktop's handler first.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        showInOwnBrowser(path);
}

// Where the desktop has no browser for a page, the program's own browser window shows it.
void frmMainShellCommands::showInOwnBrowser(const QString& address)
{
    BrowserRequest request;
    request.BrowserURL = address;
    request.BrowserToolsShown = true;
    request.BrowserWidth = 0;
    frmBrowser::showPage(m_browser, request, &m_window);
}

void frmMainShellCommands::albumTextsChanged()
{
    orvi::IORVI& control = m_window.ORVI1();
    // The title is the caption base followed by the album title; panel 2 gets the album comment.
    m_window.setWindowTitle(m_window.shellState().m_CaptionBase + control.AlbTitle());
    m_window.setPanelText(2, control.AlbComment());
}

void frmMainShellCommands::reopenAlbum()
{
    // Reopening goes through navigation's reopen command; without navigation nothing happens.
    if (auto* navigation = m_window.findChild<frmMainNavigation*>())
        navigation->commands().mnuFileReOpen_Click();
}

void frmMainShellCommands::updateAlbumMenuState()
{
    if (auto* pane = m_window.findChild<frmMainLeftPane*>())
        pane->UpdateAlbumMenuState();
}

QWidget* frmMainShellCommands::parentWindow()
{
    return &m_window;
}

} // namespace zv
