#pragma once
// What album navigation asks of the main window: the widgets, menus and the parts of
// other subsystems that an album open, close or list command touches. frmMain's
// navigation part implements every call (a window without a tree yet skips the tree
// calls there, not here); tests record the calls. UI thread only.

#include <QString>
#include <QStringList>

namespace zv {

class NavigationHost
{
public:
    virtual ~NavigationHost() = default;

    // --- Window, status bar, caption ---
    // The hourglass on the window, TreeView1, picListView and picDisplay (or back).
    virtual void setBusy(bool busy) = 0;
    virtual bool statusBarVisible() const = 0;
    virtual int statusPanelCount() const = 0;
    // Panels are numbered from 1.
    virtual void setStatusPanelText(int panel, const QString& text) = 0;
    // ORVI1 placed over status panel 2 and shown while it opens an album, or hidden.
    virtual void showControlProgress(bool shown) = 0;
    virtual QString captionBase() const = 0;
    virtual void setCaption(const QString& caption) = 0;

    // --- The views around an open ---
    // Before the control opens: thumbnail size from mnuBigThumb, CurPicture emptied,
    // picDisplay hidden, the full-frame pane left (status panels 1 and 2 emptied),
    // full-screen and full-frame flags cleared.
    virtual void resetViewsBeforeOpen() = 0;
    // After the control's open: no cut picture, mnuEditPaste off, magnification 100 %.
    virtual void resetEditAfterOpen() = 0;
    // Small thumbnails for an album of an older information version opened read-only.
    virtual void useSmallThumbnails() = 0;
    // No pending paste, drag or move set; no recycle-bin view; tree drag state cleared;
    // mnuEditReleseSet off.
    virtual void clearPendingOperations() = 0;
    virtual void clearThumbCanvas() = 0;
    virtual void resetThumbScroll() = 0;
    virtual void showThumbnailView() = 0;
    virtual void centreFullFrameScroll() = 0;
    virtual void scrollToSelection() = 0;
    // SlideState 0, then SlideShowCommand(5).
    virtual void stopSlideShow() = 0;
    virtual void ArrangeWindowLayout(bool redraw) = 0;
    virtual void RefreshViews(bool covered) = 0;
    // Leaves the full-frame view when it is shown; true when it was.
    virtual bool leaveFullFrameView() = 0;
    virtual void UpdateAlbumMenuState() = 0;

    // --- Menus ---
    // mnuFileMRU(1..5) and mnuFileBar8: the first up to five folders of the recent list.
    virtual void setRecentAlbums(const QStringList& folders) = 0;
    virtual void setListTitleDisplay(bool checked) = 0;

    // --- Dialogs ---
    // The explanation box with Cancel (focused) and the "don't show again" check box,
    // shown only when flag is 1; false when cancelled. A ticked box sets flag to 0.
    virtual bool explain(const QString& caption, const QString& text, int& flag) = 0;
    // frmDirSelectBox centred on the screen; empty when cancelled.
    virtual QString chooseFolder(const QString& initDir, bool makeFolder, const QString& caption) = 0;
    // The bookshelf window, modal; it fills the hand-over fields of OpenAlbumState.
    virtual void showBookShelf() = 0;

    // --- Folder tree and album-list pane ---
    virtual void RevealFolderInTree(const QString& folder) = 0;
    virtual void RefreshTreeAtPath(const QString& folder) = 0;
    // kind -1: the folder's present kind.
    virtual void UpdateFolderNodeImage(const QString& folder, int select, int kind) = 0;
    // Refills the tree node of the folder's parent so a new or changed album shows.
    // (UpdateAlbumRecords: only when the tree shows the album, below a folder or drive.)
    virtual void refreshTreeParentOf(const QString& folder) = 0;
    // The node loses its children, gets the placeholder and is expanded, which fills it
    // again; nothing when the tree has no such node.
    virtual void reloadTreeNode(const QString& key) = 0;
    virtual void buildFolderTree(bool restoreExpansion) = 0;
    virtual void hideListPaneFrame() = 0;
    virtual void showListPaneFrame(bool shown) = 0;
    virtual void SwitchWheelTarget(int target) = 0;
    // m_ListDrawn(list) = False: the list's cards are drawn again when next shown.
    virtual void markListStale(int list) = 0;
    virtual void redrawAllListCards() = 0;
    // The start-up search's waiting texts over the thumbnail view, or their removal.
    virtual void showSearchingText(bool shown) = 0;
    virtual void ProgressDisp(const QString& msg, int value, int max, int startStop) = 0;
};

} // namespace zv
