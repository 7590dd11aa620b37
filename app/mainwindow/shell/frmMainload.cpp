// The load and unload events of frmMain: the start-up steps and the shutdown steps.

#include "app/foundation/journal/operationjournal.h"
#include "app/foundation/pathhelpers.h"
#include "app/foundation/starttables.h"
#include "app/foundation/startupvalues.h"
#include "app/foundation/versionnumbers.h"
#include "app/mainwindow/fileops/FolderOpFollowUp.h"
#include "app/mainwindow/navigation/FolderFacts.h"
#include "app/mainwindow/navigation/StartupOpen.h"
#include "app/mainwindow/navigation/clsListView.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainAlbumCommands.h"
#include "app/mainwindow/shell/frmMainFolderCommands.h"
#include "app/mainwindow/shell/frmMainFolderOperations.h"
#include "app/mainwindow/shell/frmMainLeftPane.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "app/mainwindow/shell/frmMainPictureCommands.h"
#include "app/mainwindow/shell/frmMainPictureEdits.h"
#include "app/mainwindow/shell/frmMainPictureTransfer.h"
#include "app/mainwindow/shell/frmMainShellCommands.h"
#include "app/mainwindow/shell/frmMainThumbnails.h"
#include "app/mainwindow/shell/frmMainViewing.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "app/mainwindow/shell/newalbumsearch.h"
#include "app/mainwindow/shell/shellrules.h"
#include "app/mainwindow/shell/startupfolders.h"
#include "app/mainwindow/viewing/slidesteps.h"
#include "control/album/ORVI.h"
#include "control/base/olevariant.h"
#include "control/stock/stockinfofile.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/picturebox/screentwips.h"
#include "platform/printing/printcontrol.h"
#include "platform/prompt/prompt.h"
#include "platform/text/datevalue.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace zv {

namespace {

QRectF workAreaTwips(const QScreen* screen, double tppX, double tppY)
{
    const QRect r = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
    return QRectF(r.left() * tppX, r.top() * tppY, r.width() * tppX, r.height() * tppY);
}

// Whole millimetres of a length in twips, as the printer set-up rounds them.
int twipsToMm(double twips)
{
    return int(std::lround(twips / 56.666668));
}

} // namespace

bool frmMain::Form_Load()
{
    // Step 1: a second main-window object does no start-up work at all.
    if (++m_startup.MainLoadCount > 1)
        return false;
    if (!loadFoldersAndControl())
        return false;
    // A folder merge or move the journal's recovery completes, now or while the window runs,
    // takes the information of its albums and the lists along.
    auto* mergeFollower = new RecoveredMergeFollower(
        ORVI1(), m_folders.MoveWorkFolderPath,
        [this] {
            auto* commands = findChild<frmMainFolderCommands*>();
            return commands ? commands->pathFixup() : nullptr;
        },
        this);
    // A file operation that a kill interrupted is completed or taken back before anything opens.
    const RecoveryReport recovered = recoverAtStart({m_folders.DataFolder,
                                                     TrashFolders::inDataFolder(m_folders.DataFolder),
                                                     {m_tables.PicExt, m_settings.AviExcuteEnable},
                                                     m_folders.StockRootFolder});
    // A completed move of a stock-kept album may have given its stock row to the new folder.
    if (!recovered.movedAlbumTo.isEmpty() && !recovered.movedAlbumOwnInfo)
        ORVI1().ReOpenStockInfo();
    placeWindow();
    applyViewSettings(m_keepShelves);
    openShelvesAndLists();
    applyDisplayAndPrintSettings();
    finishLoad();
    // The lists and shelves follow an album move or a folder merge the recovery completed.
    if (auto* commands = findChild<frmMainFolderCommands*>(); commands && commands->pathFixup())
        commands->pathFixup()->AlbumMoved(
            {recovered.movedAlbumFrom, recovered.movedAlbumOwnInfo, recovered.movedAlbumTo});
    if (!recovered.mergedAlbums.isEmpty())
        mergeFollower->albumsMoved(recovered.mergedAlbums);
    m_shell.m_LoadCompleted = true;
    return true;
}

bool frmMain::startStepFailed(const QString& step, const QString& folder, const QString& reason)
{
    msgBox(startStepFailureText(step, folder, reason), MsgButtons::OK, QStringLiteral("Zendravolist"),
           MsgIcon::Critical);
    return false;
}

bool frmMain::loadFoldersAndControl()
{
    if (!prepareProgramFolders())
        return false;

    // Step 5: the control's folders and rights.
    orvi::IORVI& control = ORVI1();
    control.SetCurrentUserFolder(m_folders.DataFolder);
    control.setLimitOfRightsUser(m_folders.LimitedRightsUser);
    m_folders.StockRootFolder =
        childPath(control.UseAllUsersFolder() && !m_folders.AllUsersDataFolder.isEmpty() ? m_folders.AllUsersDataFolder
                                                                                         : m_folders.DataFolder,
                  QStringLiteral("TmpOpenStockFolder33"));
    control.setMyDocumentFolder(m_folders.MyDocumentsPath);

    // Step 6: the start counter, after an installation or an upgrade from before 5.0.0.
    const bool startedBefore = QFileInfo::exists(childPath(m_folders.DataFolder, QStringLiteral("StartupNo.afi")));
    if (CompareVersionStrings(m_startup.BeforRunVersion, QStringLiteral("5.0.0")) < 0)
        CountStartup(m_folders.DataFolder, m_startup, m_registry);

    // Step 7: the settings store.
    m_store.setFilePath(childPath(m_folders.DataFolder, QStringLiteral("SettingInfo.afi")));
    m_store.LoadSettingInfo();
    if (!m_store.keptUnreadableAs().isEmpty())
        msgBox(settingsKeptAsideText(m_store.keptUnreadableAs()), MsgButtons::OK, QStringLiteral("Zendravolist"),
               MsgIcon::Exclamation);

    // Step 8: every settings key (their machine defaults first), then the stock table.
    // The bookshelves and lists of the previous run are kept after a run of this version,
    // and when only the registry file was lost.
    m_keepShelves = keepShelvesAtStart(m_startup, startedBefore);
    MainSettingsIo::load(m_settings, m_store, settingsDefaults(), m_keepShelves);
    openStockTable();
    // Step 9: the trash paths are part of the folders; nothing is created here.
    return true;
}

bool frmMain::prepareProgramFolders()
{
    // Steps 2 and 3: the folders of the program. A step that cannot be done on its folder
    // ends the start: a window whose commands cannot reach their folders would do nothing.
    const QString dataFolder = AppFolders::standardDataFolder();
    QString user = qEnvironmentVariable("USER");
    m_folders = AppFolders::forDataFolder(dataFolder,
                                          QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), user);
    QString why;
    if (const QString reason = makeFolderPath(QFileInfo(dataFolder).path()); !reason.isEmpty())
        return startStepFailed(QStringLiteral("データフォルダの準備"), QFileInfo(dataFolder).path(), reason);
    if (!makeStartFolder(dataFolder, &why))
        return startStepFailed(QStringLiteral("データフォルダの準備"), dataFolder, why);

    // Step 4: the work folders, emptied only when they are real folders of the data folder.
    for (const QString& work : {m_folders.WorkFolderPath, m_folders.MoveWorkFolderPath}) {
        if (!makeStartFolder(work, &why) || !emptyWorkFolder(work, dataFolder, &why))
            return startStepFailed(QStringLiteral("作業フォルダの準備"), work, why);
    }
    return true;
}

MainSettingsDefaults frmMain::settingsDefaults()
{
    // The machine's own values: the window's first place, the stock's share of its disk,
    // the printer's paper and today.
    m_shell.TwipsPerPixelX = m_shell.TwipsPerPixelY = screenTwipsPerPixel();
    const QRectF work = workAreaTwips(QGuiApplication::primaryScreen(), m_shell.TwipsPerPixelX, m_shell.TwipsPerPixelY);
    const WindowPlace place = defaultWindowPlace(work, m_shell.TwipsPerPixelX);
    MainSettingsDefaults defaults;
    defaults.MainLeft = float(place.left);
    defaults.MainTop = float(place.top);
    defaults.MainWidth = float(place.width);
    defaults.MainHeight = float(place.height);
    m_shell.StockSizeDefault = stockSizeDefault(QueryDiskTotalSize(m_folders.StockRootFolder));
    defaults.StockSizeDefault = m_shell.StockSizeDefault;
    defaults.PrinterDevice = m_printer->deviceName();
    defaults.PaperSizecx = twipsToMm(m_printer->paperWidth());
    defaults.PaperSizecy = twipsToMm(m_printer->paperHeight());
    defaults.Now = dateValueFromDateTime(QDateTime::currentDateTime());
    return defaults;
}

void frmMain::openStockTable()
{
    orvi::IORVI& control = ORVI1();
    control.setStockNMax(int16_t(std::clamp(m_settings.StockNMax, -32768, 32767)));
    // A stock table that is there but cannot be read is never written over at exit.
    const QString stockFile = childPath(m_folders.StockRootFolder, orvi::StockInfoFile::kFileName);
    if (QFileInfo::exists(stockFile)) {
        QFile file(stockFile);
        m_shell.m_StockTableTrusted =
            file.open(QIODevice::ReadOnly) && orvi::StockInfoFile::decode(file.readAll()).has_value();
    }
    control.ReOpenStockInfo();
}

void frmMain::placeWindow()
{
    const double tx = m_shell.TwipsPerPixelX, ty = m_shell.TwipsPerPixelY;
    const QRectF work = workAreaTwips(QGuiApplication::primaryScreen(), tx, ty);
    WindowPlace place{m_settings.MainLeft, m_settings.MainTop, m_settings.MainWidth, m_settings.MainHeight};
    place = limitWindowPlace(place, work);
    m_settings.MainLeft = float(place.left);
    m_settings.MainTop = float(place.top);
    resize(int(place.width / tx), int(place.height / ty));
    move(int(place.left / tx), int(place.top / ty));
    setWindowState(m_settings.MeWindowState == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
}

void frmMain::applyViewSettings(bool keepShelves)
{
    const MainMenus& m = *m_menus;
    // Step 11: a previous run of another version starts the shelves and lists afresh.
    if (!keepShelves) {
        for (const QString& name : {QStringLiteral("BookShelf3"), QStringLiteral("ListFolder3")}) {
            const QString path = childPath(m_folders.DataFolder, name);
            if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
                deleteTree(path);
        }
    }
    m.item(QStringLiteral("mnuFileListTitleDisp"))->setChecked(m_settings.mnuFileListTitleDispChecked);

    // Step 12: view and system settings.
    m.item(QStringLiteral("mnuBigThumb"))->setChecked(m_settings.mnuBigThumbChecked);
    m_shell.m_ThumbSize = m_settings.mnuBigThumbChecked ? 2 : 1;
    m.item(QStringLiteral("mnuViewFileName"))->setChecked(m_settings.mnuViewFileNameChecked);
    m_shell.m_ThumbFileNameDisp = m_settings.mnuViewFileNameChecked;
    m.item(QStringLiteral("mnuViewToolbar"))->setChecked(m_settings.mnuViewToolbarChecked);
    m_toolBar->setVisible(m_settings.mnuViewToolbarChecked);
    m.item(QStringLiteral("mnuViewStatusBar"))->setChecked(m_settings.mnuViewStatusBarChecked);
    statusBar()->setVisible(m_settings.mnuViewStatusBarChecked);
    ORVI1().setB_AviExcuteEnable(int16_t(m_settings.AviExcuteEnable));
    ORVI1().SetLeedSavePicType(98);
    m_shell.PicFilePattern = picFilePattern(m_tables.PicExt, m_settings.AviExcuteEnable);
    const bool expert = m_settings.ExpertMode == 1;
    for (const char* name : {"mnuEditMoveSetMove", "mnuEditMoveSetCopy", "mnuEditReleseSet"})
        m.item(QString::fromLatin1(name))->setVisible(expert);
    for (const char* name : {"mnuEditMoveMove", "mnuEditMoveCopy"})
        m.item(QString::fromLatin1(name))->setVisible(!expert);
    m_shell.m_CaptionBase = captionBase(m_settings.ExpertMode, m_folders.LimitedRightsUser);
    setWindowTitle(m_shell.m_CaptionBase);
    m_shell.m_ListDrawn = {0, 0, 0};
    m_shell.m_ListViewVN = listViewRows(m_settings.m_ListViewHN);
    m_shell.m_LayoutReady = true;

    // Step 13: the control's temporary-open notice and the stock-number panel.
    ORVI1().setTemporaryOpenMsgDisp(int16_t(m_settings.TemporaryOpenMsgDispDescription));
    if (m_settings.StockNoDisp == 1)
        showStockNoPanel(true);
}

void frmMain::showStockNoPanel(bool shown)
{
    if (shown && m_panels.size() < 5) {
        auto* label = new QLabel(statusBar());
        label->setObjectName(QStringLiteral("sbStatusBarPanel5"));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        label->setFixedWidth(int(960 / m_shell.TwipsPerPixelX));
        statusBar()->addWidget(label);
        label->show();
        m_panels.append(label);
    } else if (!shown && m_panels.size() == 5) {
        delete m_panels.takeLast();
    }
}

void frmMain::openShelvesAndLists()
{
    // Step 14: the five bookshelves.
    makeStartFolder(m_folders.ShelvesFolder);
    for (const QString& folder : m_folders.ShelfFolders)
        makeStartFolder(folder);
    for (int slot = 0; slot < 5; ++slot)
        m_shelves[size_t(slot)] = m_shelfFactory ? m_shelfFactory(slot) : nullptr;
    int opened = 0;
    for (int n = 0; n < 5; ++n) {
        const int s = m_settings.ShelfInstanceNos[size_t(n)];
        QString& root = m_settings.ShelfRootFolders[size_t(n)];
        if (root.isEmpty() || s < 0 || s > 4)
            continue;
        BookShelfAccess* shelf = m_shelves[size_t(s)].get();
        if (shelf)
            shelf->BookShelfOpen(s, QString(), QString(), QString(), true, -1);
        if (shelf && shelf->BookShelfOpened())
            ++opened;
        else
            root.clear();
    }
    m_settings.BookShelfN = opened;

    // Step 15: the album lists and the recently opened albums of the File menu.
    makeStartFolder(m_folders.ListsFolder);
    for (const QString& folder : m_folders.ListThumbFolders)
        makeStartFolder(folder);
    m_listObj = std::make_unique<clsListView>(m_folders.DataFolder);
    m_listObj->ListOpen();
    const int k = std::min(m_listObj->ListN(1), 5);
    m_menus->item(QStringLiteral("mnuFileBar8"))->setVisible(k > 0);
    for (int i = 0; i < 5; ++i) {
        QAction* item = m_menus->mru(i + 1);
        item->setText(i < k ? m_listObj->AlbFolder(1, i) : QString());
        item->setVisible(i < k);
    }
}

void frmMain::applyDisplayAndPrintSettings()
{
    // Step 16: display settings.
    m_realSizeMag->clear();
    for (int16_t mag : m_tables.RealSizeMagList)
        m_realSizeMag->addItem(QString::number(mag) + QLatin1Char('%'));
    m_shell.RealSizeMagNo = 4;
    m_realSizeMag->setCurrentIndex(m_shell.RealSizeMagNo);
    SetDisplayModeButton(m_settings.DisplayType);
    QTimer* t1 = timer(QStringLiteral("Timer1"));
    t1->setInterval(slideStepInterval(m_settings.SlideDurationTime));
    timer(QStringLiteral("Timer2"))->setInterval(countdownInterval(t1->interval()));
    m_shell.TakeDateFormat = takeDateFormat(m_settings.TakeDateDisplay, m_settings.TakeTimeDisplay);
    m_shell.MultiTakeDateFormat = takeDateFormat(m_settings.MultiTakeDateDisplay, m_settings.MultiTakeTimeDisplay);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? (m_settings.FullScreenTaskBar ? screen->availableGeometry() : screen->geometry())
                              : QRect(0, 0, 1280, 1024);
    m_shell.FullScreenWidth = int(std::lround((area.width() * m_shell.TwipsPerPixelX + 120) / m_shell.TwipsPerPixelX));
    m_shell.FullScreenHeight =
        int(std::lround((area.height() * m_shell.TwipsPerPixelY + 120) / m_shell.TwipsPerPixelY));
    QPalette pal = m_displayArea->palette();
    pal.setColor(QPalette::Window, QColor(m_settings.DispBackColor & 0xff, (m_settings.DispBackColor >> 8) & 0xff,
                                          (m_settings.DispBackColor >> 16) & 0xff));
    m_displayArea->setPalette(pal);

    // Step 17: print settings and the printer's paper.
    m_shell.NonEdgePrint = 0;
    m_tables.print.InitPrintSizeTable();
    if (!m_settings.PrinterDevice.isEmpty()) {
        for (const QString& name : m_printer->printerNames()) {
            if (name.compare(m_settings.PrinterDevice, Qt::CaseInsensitive) == 0)
                m_printer->setDeviceName(name);
        }
    }
    m_settings.PrinterDevice = m_printer->deviceName();
    m_settings.PaperOrientation = m_printer->orientation() == 0 ? 0 : 1;
    const int w = twipsToMm(m_printer->paperWidth()), h = twipsToMm(m_printer->paperHeight());
    m_shell.PaperIndex = matchPaper(m_tables.print, w, h);
    if (m_shell.PaperIndex >= 0) {
        m_shell.PaperName = m_tables.print.PaperSizes[size_t(m_shell.PaperIndex)].Name;
        m_settings.PaperSizecx = w;
        m_settings.PaperSizecy = h;
    }
    m_printer->setMargins(0, 0, 0, 0);
    if (m_shell.PaperIndex < 0)
        m_shell.PaperName = QStringLiteral("---");
}

void frmMain::finishLoad()
{
    // Step 18: the album-list pane's layout belongs to the navigation.
    emit applyListPaneLayout();
    // Step 19.
    m_shell.DispCopyAreaRatio = 1.67 / (m_shell.TwipsPerPixelX * m_shell.TwipsPerPixelY);
    m_shell.m_CutPicNo = -1;
    m_menus->item(QStringLiteral("mnuEditPaste"))->setEnabled(false);
    m_shell.SlideState = 0;
    m_shell.SlideInStepN = 10;
    // Step 20: the version check runs at most once a day.
    if (versionCheckDue(m_startup.NetVerifiedDate, dateValueFromDateTime(QDateTime::currentDateTime()))) {
        QTimer* t9 = timer(QStringLiteral("Timer9"));
        t9->setInterval(54936);
        t9->start();
    }
    // Step 21.
    SearchNewAlbums();
    // Album navigation: the File menu's album commands, the records and the start-up open.
    frmMainNavigation* navigation = nullptr;
    if (m_listObj)
        navigation = new frmMainNavigation(*this, QCoreApplication::arguments().mid(1).join(QLatin1Char(' ')));
    if (navigation)
        connect(navigation, &frmMainNavigation::bookShelfRequested, this, &frmMain::showBookShelfWindow);
    // The thumbnail view follows navigation's layout requests.
    new frmMainThumbnails(*this, navigation);
    // The left pane: folder tree, album-list cards, pane switches and the menu state.
    new frmMainLeftPane(*this, navigation);
    // The picture pane, the full-screen window and the slide show.
    new frmMainViewing(*this);
    // Help, view switches, settings dialogs, printer margins, tool launchers, version check.
    new frmMainShellCommands(*this);
    // Adding pictures, moving them within the album, selection, index picture and order.
    new frmMainPictureCommands(*this);
    // Display flags, comments and dates, file names, the internal-trash delete, the wallpaper.
    new frmMainPictureEdits(*this);
    // The album's title, comment and date, copies of selected pictures, album move and copy.
    new frmMainAlbumCommands(*this);
    // The edit lock, the information delete and the renames of album folders.
    new frmMainFolderCommands(*this, navigation);
    // The folder delete, move and copy, and the folder tree's paste, delete and drops.
    new frmMainFolderOperations(*this, navigation);
    // Pictures deleted into the desktop's trash, moved and copied into other albums.
    new frmMainPictureTransfer(*this);
    QTimer* t4 = timer(QStringLiteral("Timer4"));
    // The start-up open runs once the window is on the screen; until it has, the window
    // takes no input that it could undo.
    new StartupInputHold(*this, *t4);
    t4->setInterval(10);
    t4->start();
}

void frmMain::SearchNewAlbums()
{
    std::array<BookShelfAccess*, 5> shelves{};
    for (int i = 0; i < 5; ++i)
        shelves[size_t(i)] = m_shelves[size_t(i)].get();
    const PictureTypes types{m_tables.PicExt, m_settings.AviExcuteEnable};
    const FolderFacts facts(ORVI1(), types);
    NewAlbumSearch search(
        shelves, m_settings.BookShelfN, [&](const QString& folder) { return facts.ClassifyFolder(folder); },
        [](const QString& folder) { return FolderFacts::GetFolderDriveInfo(folder); });
    for (int list = 0; list < 3; ++list)
        search.addListFirstAlbum(m_listObj ? m_listObj->AlbFolder(list, 0) : QString());
    search.run();
}

bool frmMain::Form_Unload()
{
    // Step 1.
    if (m_shell.m_Unloading)
        return false;
    m_shell.m_Unloading = true;
    // Step 2: never while the version information is being fetched.
    if (m_shell.m_Downloading) {
        QCoreApplication::processEvents();
        setPanelText(
            2, QStringLiteral("インターネットにアクセス中です。しばらくお待って再度終了してください(最大２０秒間)"));
        repaint();
        m_shell.m_Unloading = false;
        return false;
    }
    // Step 3: the open album is closed through the control, which may ask and cancel.
    if (!closeAlbumForExit()) {
        m_shell.m_Unloading = false;
        return false;
    }
    closeWindowsAndLists(); // steps 4 to 7
    // Step 8: the stock table, unless it was there and could not be read.
    if (m_shell.m_LoadCompleted && m_shell.m_StockTableTrusted)
        ORVI1().ReSaveStockInfo();
    saveSettingsAtExit(); // step 9
    // Step 10: a reset of all settings asked for in the system settings.
    if (m_shell.ResetSettingsAtExit) {
        deleteRegistrySection(m_registry);
        m_store.clearAll();
    }
    // Step 11.
    QApplication::restoreOverrideCursor();
    m_store.SaveSettingInfo();
    // Steps 12 and 13: the stock clean-up every 30 days or past twice its size limit.
    if (!m_shell.m_LoadCompleted)
        return true;
    cleanStockAtExit();
    return true;
}

// False when the user kept the album open.
bool frmMain::closeAlbumForExit()
{
    orvi::IORVI& control = ORVI1();
    if (!control.AlbOpened()) {
        m_settings.m_LastOpenAlbum.clear();
    } else {
        const QString msg = QStringLiteral("編集情報を保つには、前もって ") + documentsFolderName() +
                            QStringLiteral(" などにアルバムを") + QStringLiteral("\r\n") +
                            QStringLiteral("コピーしてください。");
        if (!control.AlbumClose(msg, QStringLiteral("開いているアルバムを閉じる")))
            return false;
        m_settings.m_LastOpenAlbum = m_openAlbum.OpenAlbFolder;
    }
    return true;
}

void frmMain::closeWindowsAndLists()
{
    // Step 4 and 5.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (QTimer* t : m_timers) {
        if (t->objectName() != QStringLiteral("tmrSelectedPicMove"))
            t->stop();
    }
    // Step 6: every other window of the program.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != this && w->isVisible())
            w->close();
    }
    // Step 7.
    for (auto& shelf : m_shelves) {
        if (shelf && shelf->BookShelfOpened())
            shelf->BookShelfClose();
    }
    if (m_listObj && m_listObj->ListOpened())
        m_listObj->ListClose();
}

// The settings, with the tree state and the registry values after the start-up keys.
void frmMain::saveSettingsAtExit()
{
    const bool normal = !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    if (normal) {
        // The frame's position, as move() placed it at start, and the inner size, as resize() set it.
        const QRect g(pos(), size());
        m_settings.MainLeft = float(g.left() * m_shell.TwipsPerPixelX);
        m_settings.MainTop = float(g.top() * m_shell.TwipsPerPixelY);
        m_settings.MainWidth = float(g.width() * m_shell.TwipsPerPixelX);
        m_settings.MainHeight = float(g.height() * m_shell.TwipsPerPixelY);
    }
    m_settings.MeWindowState = (windowState() & Qt::WindowMaximized)   ? 2
                               : (windowState() & Qt::WindowMinimized) ? 1
                                                                       : 0;
    m_settings.mnuFileListTitleDispChecked = m_menus->item(QStringLiteral("mnuFileListTitleDisp"))->isChecked();
    m_settings.mnuBigThumbChecked = m_menus->item(QStringLiteral("mnuBigThumb"))->isChecked();
    m_settings.mnuViewFileNameChecked = m_menus->item(QStringLiteral("mnuViewFileName"))->isChecked();
    m_settings.mnuViewToolbarChecked = m_menus->item(QStringLiteral("mnuViewToolbar"))->isChecked();
    m_settings.mnuViewStatusBarChecked = m_menus->item(QStringLiteral("mnuViewStatusBar"))->isChecked();
    if (m_shell.m_LoadCompleted) {
        MainSettingsIo::save(m_settings, m_store, normal, [this] {
            if (m_settings.ReproduceTreeView == 1)
                emit saveTreeExpandState();
            m_startup.writeAtExit(m_registry);
        });
    }
}

// The stock clean-up every 30 days or past twice its size limit.
void frmMain::cleanStockAtExit()
{
    orvi::IORVI& control = ORVI1();
    const double now = dateValueFromDateTime(QDateTime::currentDateTime());
    const double total = control.TotalStockSize().toDouble();
    if (now - m_settings.StockCheckDate > 30 || total > 2 * m_settings.StockSize) {
        m_settings.StockCheckDate = now;
        m_store.SetSettingValue(QStringLiteral("StockCheckDate"), QVariant::fromValue(orvi::OleDate{now}));
        QApplication::setOverrideCursor(Qt::BusyCursor);
        showStockCleanupNotice(true);
        if (m_shell.m_StockTableTrusted)
            control.StockOverDelete(m_settings.StockSize);
        showStockCleanupNotice(false);
        QApplication::restoreOverrideCursor();
        m_store.SaveSettingInfo();
    }
}

void frmMain::showStockCleanupNotice(bool shown)
{
    if (!shown) {
        qDeleteAll(m_cleanupNotice);
        m_cleanupNotice.clear();
        return;
    }
    const char* const lines[] = {"ストック情報を整理しています。", "しばらくお待ちください。"};
    const int tops[] = {100, 135};
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(QString::fromUtf8(lines[i]), m_displayArea);
        QFont font = label->font();
        font.setPointSize(18);
        font.setBold(true);
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("color: #0000ff;"));
        label->adjustSize();
        label->move(50, tops[i]);
        label->show();
        m_cleanupNotice.append(label);
    }
    m_displayArea->repaint();
}

} // namespace zv
