#pragma once
// What the picture transfer (delete into the recycle bin, move and copy of pictures into
// another album) asks of the main window: pointer and progress, the views under its
// boxes, the folder dialog, the edit-lock test, the album opening and records of
// navigation, the folder tree, and the pending paste state at its end.
// frmMainPictureTransfer implements it with frmMain's parts (a window without a tree
// skips the tree there); tests record the calls. UI thread.

#include <QString>

namespace zv {

class PictureTransferHost
{
public:
    virtual ~PictureTransferHost() = default;

    // --- Window ---
    // The hourglass pointer, or back to normal.
    virtual void setBusy(bool busy) = 0;
    // True: the thumbnail area and the list pane keep their drawing under boxes.
    virtual void RefreshViews(bool covered) = 0;
    // Status-bar progress: mode 1 start, 2 update, 0 end.
    virtual void ProgressDisp(const QString& msg, int value, int max, int mode) = 0;
    virtual void ArrangeWindowLayout(bool redraw) = 0;
    virtual void UpdateMainCaption() = 0;
    // frmDirSelectBox centred on the screen, allowed to make folders; empty when cancelled.
    virtual QString chooseFolder(const QString& initDir, const QString& caption) = 0;

    // frmExpMsgBox with its "don't show again" check box (ticked when checkValue is 1) and a
    // focused Cancel button, at the explanation point; false when cancelled, else
    // checkValue receives the box's state.
    virtual bool explainWithCheck(const QString& caption, const QString& text, int& checkValue) = 0;

    // --- Album information ---
    // True when the folder's album information (its own or its stock copy) carries the
    // edit lock.
    virtual bool IsEditLockedAlbum(const QString& folder) = 0;

    // --- Navigation ---
    // OpenAlbum(folder, not new, not temporary, not read-only): 0 when it is open afterwards.
    virtual int OpenAlbum(const QString& folder) = 0;
    virtual void UpdateAlbumRecords(bool thumbChange, bool skipTree) = 0;
    // m_ListDrawn(list) = False.
    virtual void markListStale(int list) = 0;

    // --- Folder tree (nothing when there is no such node) ---
    // The node loses its children, gets the placeholder child and is expanded.
    virtual void refreshTreeNode(const QString& folder) = 0;
    // The folder's node images after its album changed, without selecting it.
    virtual void UpdateFolderNodeImage(const QString& folder) = 0;
    virtual void SelectNodeByKey(const QString& folder) = 0;

    // --- Pending paste state ---
    // The end of every transfer, also of a refused one: PasteOperation 0 and the Edit
    // menu's mnuEditReleseSet disabled.
    virtual void pictureTransferEnded() = 0;
    // The Edit menu's mnuEditReleseSet after a mark was set, released or pasted.
    virtual void setReleaseItemEnabled(bool enabled) = 0;
};

} // namespace zv
