#pragma once
// What the album-level commands (title, comment and date, copying pictures out, moving
// and copying the open album, the resized album) ask of the main window: its views, its
// status-bar progress, its dialogs, the album opening and records of navigation, and the
// folder tree. frmMainAlbumCommands implements it with frmMain's parts; tests record the
// calls. UI thread only.

#include <QString>

namespace zv {

class AlbumCommandHost
{
public:
    virtual ~AlbumCommandHost() = default;

    // --- Views ---
    // The full-frame pane (fraFullFrame) covers the thumbnails.
    virtual bool fullFrameShown() const = 0;
    // 0 when no slide show runs; 1, 2 running; 11, 12 paused.
    virtual int slideState() const = 0;
    // True: the thumbnail area and the list pane keep their drawing under boxes; False:
    // back to ordinary drawing with the normal pointer.
    virtual void RefreshViews(bool keep) = 0;
    virtual void ArrangeWindowLayout(bool force) = 0;
    // The hourglass pointer, or back to normal.
    virtual void setBusy(bool busy) = 0;
    // Status-bar progress: mode 1 start, 2 update, 0 end.
    virtual void ProgressDisp(const QString& msg, int value, int max, int mode) = 0;

    // --- Dialogs ---
    // frmExpMsgBox with the "don't show again" check box and OK only, at the explanation
    // point; shown only while flag is 1, and a ticked box sets flag to 0.
    virtual void explain(const QString& caption, const QString& text, int& flag) = 0;
    // frmDirSelectBox centred on the screen; empty when cancelled.
    virtual QString chooseFolder(const QString& initDir, bool makeFolder, const QString& caption) = 0;

    // --- Navigation ---
    // AlbumOpening::OpenAlbum: 0 open afterwards, 1 the control refused, 2 nothing opened.
    virtual int OpenAlbum(const QString& folder, bool newMake, bool tempMode, bool readOnlyMode) = 0;
    virtual void UpdateAlbumRecords(bool thumbChange, bool skipTree) = 0;
    virtual void RemoveAlbumFromRecords(const QString& folder) = 0;
    // The album opening's rule: a folder in which no album information is ever written (a
    // system folder, a trash, the root or the home folder itself), where an album opens
    // without keeping it.
    virtual bool isProtectedForAlbum(const QString& folder) const = 0;
    // The page of the left pane: 0 the folder tree, 1 to 3 the album lists.
    virtual int listIndexNo() const = 0;

    // --- Folder tree (nothing when the tree has no such node) ---
    virtual void SelectOpenAlbumNode() = 0;
    virtual void RevealFolderInTree(const QString& folder) = 0;
    // The node keyed by the folder loses its children, gets the placeholder child and is
    // expanded, so that it lists its sub-folders anew.
    virtual void refreshTreeNode(const QString& folder) = 0;
};

} // namespace zv
