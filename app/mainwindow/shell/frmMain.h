#pragma once
// frmMain: the main window. It owns the program's named state (folders, settings, start
// values, the open album, the tool records), the album information control ORVI1 used
// through orvi::IORVI&, the menus, the tool bar and the status bar; its load carries out
// the start-up in 21 steps and its unload the shutdown. The parts beside it (album
// navigation, thumbnail view, viewing, commands) get references to the state they need
// and attach their widgets to listPane() and displayArea(). UI thread only.

#include "app/foundation/bookshelfaccess.h"
#include "app/foundation/bookshelfwindowstate.h"
#include "app/foundation/settingsstore.h"
#include "app/foundation/toolrecords.h"
#include "app/foundation/toolwindowfactory.h"
#include "app/mainwindow/state/PendingPasteState.h"
#include "app/mainwindow/state/appfolders.h"
#include "app/mainwindow/state/mainsettings.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "app/mainwindow/state/shellstate.h"

#include <QMainWindow>

#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QProgressBar;
class QSettings;
class QStatusBar;
class QTimer;
class QToolBar;

namespace orvi {
class IORVI;
class ORVI;
} // namespace orvi

namespace zv {

class clsListView;
class MainMenus;
class PrintControl;
struct StartTables;
struct StartupValues;

class frmMain : public QMainWindow
{
    Q_OBJECT

public:
    // startup and tables come from the start procedure, which read the registry values
    // and built the start tables before creating the window. shelves makes the five
    // bookshelf objects (none: shelves never open).
    frmMain(StartupValues& startup, StartTables& tables, QSettings& registry, BookShelfFactory shelves = {},
            QWidget* parent = nullptr);
    ~frmMain() override;

    // The load event: steps 1 to 21 of the start-up. False when it stopped at a step
    // (the window then runs without settings, shelves or lists).
    bool Form_Load();
    // The unload event (shutdown steps 1 to 13); false when the close was refused.
    bool Form_Unload();

    // ProgressDisp: StartStop 1 start, 2 update, 0 end; other values only repaint.
    void ProgressDisp(const QString& Msg, int Valuei, int Maxi, int StartStop);
    // ProgressDisp's update for an item whose own work moves the bar: panel 1 counts Valuei
    // of Maxi, the bar stands part (0..1) of the way from Valuei - 1 to Valuei.
    void ProgressDispWithin(const QString& Msg, int Valuei, int Maxi, double part);

    // The state the parts share.
    orvi::IORVI& ORVI1();
    AppFolders& folders() { return m_folders; }
    MainSettings& settings() { return m_settings; }
    SettingsStore& settingStore() { return m_store; }
    ShellState& shellState() { return m_shell; }
    StartupValues& startupValues() { return m_startup; }
    StartTables& startTables() { return m_tables; }
    OpenAlbumState& openAlbum() { return m_openAlbum; }
    ToolRecords& toolRecords() { return m_toolRecords; }
    // The tool windows' openers (registered by the program's start before Form_Load) and
    // the values the tool windows share with their launchers.
    ToolWindowFactory& toolWindows() { return m_toolWindows; }
    ToolShared& toolShared() { return m_toolShared; }
    // The bookshelf window's opener, handed over by the program's start; without one the
    // window is not part of this build.
    void setBookShelfOpener(BookShelfOpener opener) { m_bookShelfOpener = std::move(opener); }
    // Shows the bookshelf window over the shelves and the open album and takes back the
    // shown position and the album to open or retitle (OpenAlbumState's hand-over).
    void showBookShelfWindow();
    // What is marked for a paste and what a drag carries: shared by the tree, the lists,
    // the thumbnails and the picture and folder commands.
    PendingPasteState& pendingPaste() { return m_pendingPaste; }
    clsListView* ListObj() { return m_listObj.get(); }
    BookShelfAccess* BookShelfObj(int slot) { return slot >= 0 && slot < 5 ? m_shelves[size_t(slot)].get() : nullptr; }
    const MainMenus& menus() const { return *m_menus; }

    // The left pane fraListView (album lists and folder tree), and the client area below
    // the tool bar where the tab strip, the pane, the thumbnail view and the full-frame
    // pane are placed by ArrangeWindowLayout.
    QWidget* listPane() const { return m_listPane; }
    QWidget* displayArea() const { return m_displayArea; }
    QToolBar* tbToolBar() const { return m_toolBar; }
    QStatusBar* sbStatusBar() const;
    QProgressBar* prgProgress() const { return m_progress; }
    QComboBox* cmbRealSizeMag() const { return m_realSizeMag; }
    // The main window's printing control (never shown), for the print settings and the makers.
    PrintControl& VSPrinter1() const { return *m_printer; }
    // Status bar panels 1 to 5.
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);
    int panelCount() const;
    // Timer1 ... Timer11, tmrOpenNodeReset, tmrListOn, tmrListOff, tmrPicDel, tmrSelectedPicMove.
    QTimer* timer(const QString& name) const;

    // The tooltip and caption of the display-type button for a display type.
    void SetDisplayModeButton(int mode);
    // Adds the fifth status-bar panel (the stock number) once, or removes it.
    void showStockNoPanel(bool shown);
    // ShowFocusPicture: shows FocusPicNo in the current display type (picture viewing).
    void ShowFocusPicture();

signals:
    // Step 18 lays the album-list pane out; step 9 of the shutdown saves the tree state
    // after "ReproduceTreeView". Navigation connects to these.
    void applyListPaneLayout();
    void saveTreeExpandState();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void buildToolBar();
    void buildStatusBar();
    bool loadFoldersAndControl();            // steps 2 to 9
    bool prepareProgramFolders();            // the data and work folders; false when one cannot be made
    MainSettingsDefaults settingsDefaults(); // the machine's defaults of the settings
    void openStockTable();                   // the stock table, trusted only when readable
    bool startStepFailed(const QString& step, const QString& folder, const QString& reason); // tells; false
    void placeWindow();                                                                      // step 10
    void applyViewSettings(bool keepShelves);                                                // steps 11 to 13
    void openShelvesAndLists();                                                              // steps 14 and 15
    void applyDisplayAndPrintSettings();                                                     // steps 16 and 17
    void finishLoad();                                                                       // steps 18 to 21
    void SearchNewAlbums();
    void showStockCleanupNotice(bool shown);
    bool closeAlbumForExit();
    void closeWindowsAndLists();
    void saveSettingsAtExit();
    void cleanStockAtExit();

    StartupValues& m_startup;
    StartTables& m_tables;
    QSettings& m_registry;
    BookShelfFactory m_shelfFactory;

    AppFolders m_folders;
    MainSettings m_settings;
    SettingsStore m_store;
    ShellState m_shell;
    OpenAlbumState m_openAlbum;
    ToolRecords m_toolRecords;
    ToolWindowFactory m_toolWindows;
    ToolShared m_toolShared;
    BookShelfOpener m_bookShelfOpener;
    PendingPasteState m_pendingPaste;

    orvi::ORVI* m_orvi = nullptr;
    PrintControl* m_printer = nullptr;
    std::unique_ptr<MainMenus> m_menus;
    std::array<std::unique_ptr<BookShelfAccess>, 5> m_shelves;
    std::unique_ptr<clsListView> m_listObj;

    QWidget* m_listPane = nullptr;
    QWidget* m_displayArea = nullptr;
    QToolBar* m_toolBar = nullptr;
    QComboBox* m_realSizeMag = nullptr;
    QProgressBar* m_progress = nullptr;
    QList<QLabel*> m_panels;
    QList<QLabel*> m_cleanupNotice;
    QList<QTimer*> m_timers;
    QString m_keptPanel1, m_keptPanel2;
    QString m_DispModeCaption;
    bool m_closed = false;
    bool m_keepShelves = false;
};

} // namespace zv
