#pragma once
// What the album folder commands (the edit lock, the information delete and the folder
// rename) ask of the main window: its views and menus, the album opening and records
// of navigation, and the folder tree. frmMainFolderCommands implements it with frmMain's
// parts; tests record the calls. UI thread only.

#include <QString>

namespace zv {

class AlbumFolderHost
{
public:
    virtual ~AlbumFolderHost() = default;

    // --- Views and menus ---
    // The full-frame pane (fraFullFrame) covers the thumbnails.
    virtual bool fullFrameShown() const = 0;
    // True: the thumbnail area and the list pane keep their drawing under boxes.
    virtual void RefreshViews(bool keep) = 0;
    virtual void ArrangeWindowLayout(bool redraw) = 0;
    // The hourglass pointer, or back to normal.
    virtual void setBusy(bool busy) = 0;
    // m_ThumbSize = 1 (small thumbnails).
    virtual void useSmallThumbnails() = 0;
    virtual void setMenuEnabled(const QString& name, bool enabled) = 0;
    // frmExpMsgBox with the "don't show again" check box and OK only; shown only while
    // flag is 1, and a ticked box sets flag to 0.
    virtual void explain(const QString& caption, const QString& text, int& flag) = 0;

    // --- Navigation ---
    // AlbumOpening::OpenAlbum: 0 when the album is open afterwards.
    virtual int OpenAlbum(const QString& folder, bool newMake, bool tempMode, bool readOnlyMode) = 0;
    virtual void DeleteAlbumInfoFromRecords(const QString& folder) = 0;

    // --- Folder tree (nothing when the tree has no such node) ---
    // select 0 deselects; kind -1: the folder's present kind.
    virtual void UpdateFolderNodeImage(const QString& folder, int select, int kind) = 0;
    // The node keyed oldPath and its sub-tree take the new path as keys and texts; the
    // parent of the renamed node is filled anew (placeholder child, expanded).
    virtual void renameTreeNode(const QString& oldPath, const QString& newPath) = 0;
};

} // namespace zv
