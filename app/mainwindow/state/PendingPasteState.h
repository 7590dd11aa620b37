#pragma once
// PendingPasteState: what the user marked for a later paste (a folder of the tree, or
// the selected pictures of the open album), what a drag in progress carries, and which
// operation a paste or drop on the current target performs. frmMain owns the one
// instance and hands it by reference to the folder tree, the album lists, the
// thumbnail view, the picture commands and the file operations; each event below is
// the one place that sets or clears the fields for it. In use only while ExpertMode is
// 1 (the callers check). UI thread only.
//
// Tree nodes are named by their keys (folder paths, or the fixed keys of TreeKey); an
// empty key is "no node". ReleaseSetEnabled mirrors the Edit menu's "移動/コピー設定解除"
// item (mnuEditReleseSet); the window applies it after an event.

#include <QString>

namespace zv {

struct PendingPasteState
{
    // A marked cut or copy waiting for a paste.
    enum : int { NoMark = 0, FolderMove = 2, FolderCopy = 3, PictureMove = 12, PictureCopy = 13 };
    // What the drag in progress carries.
    enum : int { DragNone = 0, DragFolder = 2, DragPictures = 12 };
    // What a paste or drop performs.
    enum : int {
        PasteNone = 0,
        PasteFolderDelete = 1,
        PasteFolderMove = 2,
        PasteFolderCopy = 3,
        PastePictureDelete = 11,
        PastePictureMove = 12,
        PastePictureCopy = 13
    };

    int MoveSetMode = NoMark;
    int DragSource = DragNone;
    int PasteOperation = PasteNone;
    QString m_HitNode;          // node under the last press on the tree: drag source, popup target
    QString m_MarkedNode;       // node marked by cut or copy; the node being deleted while a delete runs
    QString m_DropNode;         // node under the last drop on the tree
    QString m_DropTargetFolder; // target folder of a paste chosen from the drop popup
    int m_TreeButton = 0;       // button that started the drag: 1 left, 2 right
    bool m_PicDragging = false;
    bool m_TreeDragReady = false;
    bool ReleaseSetEnabled = false;

    // --- Marks ---
    // mnuSetMoveFolder / mnuSetCopyFolder: the pressed node becomes the mark (nothing
    // without one); the release item is not touched.
    void markFolder(bool copy);
    // "選択写真を他のアルバムに移動(コピー)に設定": the release item is enabled.
    void markPictures(bool copy);
    // "移動/コピー設定解除".
    void releaseMark();

    // --- The tree ---
    // A mouse press: key empty for a press beside the nodes. button 1 left, 2 right.
    void treeNodePressed(const QString& key, int button);
    // The first move after a draggable press: an ordinary folder starts the folder drag,
    // any other node is dropped as a drag source.
    void treeDragStarting(bool ordinaryFolder);
    // A drop on the tree beside the nodes.
    void droppedBesideTreeNodes();
    // mnuRemoveFolder: the pressed node is the one deleted while the delete runs; at its
    // end (or cancel) the marks go.
    void folderDeleteStarting();
    void folderDeleteEnded();
    // mnuFTMove: the drop node becomes the paste target while the tree is visible; once
    // performed the operation and the pressed node go.
    void takeDropNodeAsTarget(bool treeVisible);
    void dropPasteDone();
    // The tree popup's paste of a picture mark: markConsumed when it performed the mark
    // or found no picture selected.
    void treePasteDone(bool markConsumed);
    // The tree popup's open, new folder and new album folder.
    void treeFolderCommandDone();

    // --- Drags and drops of the thumbnails and the album lists ---
    void thumbnailDragStarting(int button);
    void droppedOnThumbnails();
    // A right press on an album-list card: with a picture mark pending the card's album
    // becomes the paste target and the drop popup is to be shown (true).
    bool albumCardRightPressed(const QString& albumFolder);

    // --- Ends ---
    // mnuFTCancel, and a successful rename of a tree folder by label edit.
    void cancel();
    // The end of any drag started in the thumbnails, the album lists or the tree.
    void dragCompleted();
    // Opening an album (the marked node and the release item stay).
    void albumOpened();
    void folderTransferEnded();
    void pictureTransferEnded();

    bool pictureMarked() const { return MoveSetMode == PictureMove || MoveSetMode == PictureCopy; }
    bool folderMarked() const { return MoveSetMode == FolderMove || MoveSetMode == FolderCopy; }
};

} // namespace zv
