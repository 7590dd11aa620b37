#pragma once
// The main window's album navigation: owns the opening, the album commands, the album
// records and the start-up open, answers their NavigationHost questions with frmMain's
// widgets, and connects the File and Album menu items, the recent-album items, the
// tool-bar buttons and the timers Timer4, Timer10 and Timer11 to them. frmMain creates
// it at the end of its load, before Timer4 starts. UI thread only.
//
// The views of other parts (thumbnail grid, full-frame pane, slide show) are reached
// through the signals below, so that those parts connect to them as they arrive; the
// folder tree and the album-list pane are called directly once the left pane exists.

#include "app/foundation/busycursor.h"
#include "app/foundation/pathhelpers.h"
#include "app/mainwindow/navigation/AlbumCommands.h"
#include "app/mainwindow/navigation/AlbumOpening.h"
#include "app/mainwindow/navigation/AlbumRecords.h"
#include "app/mainwindow/navigation/AlbumShelves.h"
#include "app/mainwindow/navigation/FolderFacts.h"
#include "app/mainwindow/navigation/NavigationHost.h"
#include "app/mainwindow/navigation/ProtectedFolders.h"
#include "app/mainwindow/navigation/ShelfObjects.h"
#include "app/mainwindow/navigation/StartupOpen.h"

#include <QObject>
#include <QPointer>

namespace zv {

class frmMain;
class frmMainLeftPane;

class frmMainNavigation : public QObject, public NavigationHost
{
    Q_OBJECT

public:
    // commandLine: the program's arguments joined by single blanks.
    frmMainNavigation(frmMain& window, const QString& commandLine);
    ~frmMainNavigation() override;

    AlbumOpening& opening() { return m_opening; }
    const ProtectedFolders& protectedFolders() const { return m_protected; }
    AlbumCommands& commands() { return m_commands; }
    AlbumRecords& records() { return m_records; }
    StartupOpen& startup() { return m_startup; }
    // For the folder operations, which carry books and list entries along.
    AlbumShelves& shelves() { return m_shelves; }
    const PictureTypes& pictureTypes() const { return m_types; }
    const FolderFacts& facts() const { return m_facts; }

    // The caption of the window for the open album (the base alone without one).
    QString mainCaption();
    // What the caption adds for the open mode: "(OpenMode:ReadOnly/T)" for an album the
    // program opened read-only that the control holds read-only for now, "(OpenMode:ReadOnly)"
    // for one the control opened read-only, then "[NonStockOpen]" for one without stock
    // information.
    static QString openModeWords(const QString& albumOpenMode, const QString& controlOpenMode, bool tempReadOnly,
                                 bool nonStockOpen);
    // The left pane, which takes the tree and pane calls (set by the pane itself).
    void setLeftPane(frmMainLeftPane* pane) { m_leftPane = pane; }

    // NavigationHost
    void setBusy(bool busy) override;
    bool statusBarVisible() const override;
    int statusPanelCount() const override;
    void setStatusPanelText(int panel, const QString& text) override;
    void showControlProgress(bool shown) override;
    QString captionBase() const override;
    void setCaption(const QString& caption) override;
    void resetViewsBeforeOpen() override;
    void resetEditAfterOpen() override;
    void useSmallThumbnails() override;
    void clearPendingOperations() override;
    void clearThumbCanvas() override { emit thumbCanvasCleared(); }
    void resetThumbScroll() override { emit thumbScrollReset(); }
    void showThumbnailView() override { emit thumbnailViewShown(); }
    void centreFullFrameScroll() override;
    void scrollToSelection() override;
    void stopSlideShow() override;
    void ArrangeWindowLayout(bool redraw) override;
    void RefreshViews(bool covered) override { emit viewsRefreshed(covered); }
    bool leaveFullFrameView() override;
    void setRecentAlbums(const QStringList& folders) override;
    void setListTitleDisplay(bool checked) override;
    bool explain(const QString& caption, const QString& text, int& flag) override;
    QString chooseFolder(const QString& initDir, bool makeFolder, const QString& caption) override;
    void markListStale(int list) override;
    void ProgressDisp(const QString& msg, int value, int max, int startStop) override;
    // The bookshelf window is not part of this version yet: it says so.
    void showBookShelf() override;
    // The folder tree and the album-list pane.
    void RevealFolderInTree(const QString& folder) override;
    void RefreshTreeAtPath(const QString& folder) override;
    void UpdateFolderNodeImage(const QString& folder, int select, int kind) override;
    void refreshTreeParentOf(const QString& folder) override;
    void reloadTreeNode(const QString& key) override;
    void buildFolderTree(bool restoreExpansion) override;
    void hideListPaneFrame() override { showListPaneFrame(false); }
    void showListPaneFrame(bool shown) override;
    void SwitchWheelTarget(int target) override { emit wheelTargetRequested(target); }
    void redrawAllListCards() override;
    void showSearchingText(bool shown) override;
    void UpdateAlbumMenuState() override;

signals:
    // ArrangeWindowLayout: the thumbnail view lays itself out (redraw: the cells too).
    void layoutRequested(bool redraw);
    void viewsResetBeforeOpen();
    void pendingOperationsCleared();
    void thumbCanvasCleared();
    void thumbScrollReset();
    void thumbnailViewShown();
    void slideShowStopRequested();
    void viewsRefreshed(bool covered);
    // The bookshelf window is to be shown modally; it fills OpenAlbumState's hand-over.
    void bookShelfRequested();
    // SwitchWheelTarget(pane): the thumbnail view applies it.
    void wheelTargetRequested(int pane);

private:
    void connectCommands();
    void syncPictureTypes();

    frmMain& m_window;
    QString m_commandLine;
    PictureTypes m_types;
    ShelfObjects m_shelves;
    ProtectedFolders m_protected;
    FolderFacts m_facts;
    AlbumRecords m_records;
    AlbumOpening m_opening;
    AlbumCommands m_commands;
    StartupOpen m_startup;
    BusyCursor m_busy;
    frmMainLeftPane* m_leftPane = nullptr; // cleared by the pane when it goes
    QList<QPointer<QWidget>> m_searchTexts;
};

} // namespace zv
