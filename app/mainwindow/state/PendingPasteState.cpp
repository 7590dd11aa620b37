/*
 * Carries out each event's changes to the pending mark, drag and paste fields. The events only
 * assign fields. Callers read those fields, together with pictureMarked and folderMarked, to
 * decide what a paste or drop does.
 */
#include "app/mainwindow/state/PendingPasteState.h"

#include "app/mainwindow/state/treekeys.h"

namespace zv {

void PendingPasteState::markFolder(bool copy)
{
    // Without a pressed node nothing is marked. The pressed node moves to the mark and is cleared,
    // so a later press cannot change what is marked.
    if (m_HitNode.isEmpty())
        return;
    m_MarkedNode = m_HitNode;
    m_HitNode.clear();
    MoveSetMode = copy ? FolderCopy : FolderMove;
}

void PendingPasteState::markPictures(bool copy)
{
    MoveSetMode = copy ? PictureCopy : PictureMove;
    ReleaseSetEnabled = true;
}

void PendingPasteState::releaseMark()
{
    MoveSetMode = NoMark;
    ReleaseSetEnabled = false;
}

void PendingPasteState::treeNodePressed(const QString& key, int button)
{
    // The desktop and computer nodes cannot be dragged or marked, so a press on them counts as a
    // press beside the nodes.
    if (key.isEmpty() || key == TreeKey::DeskTop || key == TreeKey::MyComputer) {
        m_HitNode.clear();
        m_TreeDragReady = false;
        return;
    }
    m_HitNode = key;
    m_TreeButton = button;
    m_TreeDragReady = true;
    DragSource = DragFolder;
}

void PendingPasteState::treeDragStarting(bool ordinaryFolder)
{
    m_TreeDragReady = false;
    if (!ordinaryFolder) {
        m_HitNode.clear();
        DragSource = DragNone;
    }
}

void PendingPasteState::droppedBesideTreeNodes()
{
    m_HitNode.clear();
    DragSource = DragNone;
    PasteOperation = PasteNone;
    ReleaseSetEnabled = false;
}

void PendingPasteState::folderDeleteStarting()
{
    // The node being deleted replaces any folder mark in m_MarkedNode; folderDeleteEnded then
    // drops the mark mode as well.
    m_MarkedNode = m_HitNode;
    PasteOperation = PasteFolderDelete;
}

void PendingPasteState::folderDeleteEnded()
{
    m_MarkedNode.clear();
    m_HitNode.clear();
    MoveSetMode = NoMark;
    ReleaseSetEnabled = false;
}

void PendingPasteState::takeDropNodeAsTarget(bool treeVisible)
{
    if (treeVisible && !m_DropNode.isEmpty())
        m_DropTargetFolder = m_DropNode;
}

void PendingPasteState::dropPasteDone()
{
    PasteOperation = PasteNone;
    m_HitNode.clear();
}

void PendingPasteState::treePasteDone(bool markConsumed)
{
    if (markConsumed) {
        MoveSetMode = NoMark;
        ReleaseSetEnabled = false;
    }
    m_HitNode.clear();
}

void PendingPasteState::treeFolderCommandDone()
{
    PasteOperation = PasteNone;
    m_MarkedNode.clear();
    m_HitNode.clear();
}

void PendingPasteState::thumbnailDragStarting(int button)
{
    DragSource = DragPictures;
    m_TreeButton = button;
}

void PendingPasteState::droppedOnThumbnails()
{
    DragSource = DragNone;
    m_TreeDragReady = false;
}

bool PendingPasteState::albumCardRightPressed(const QString& albumFolder)
{
    if (!pictureMarked())
        return false;
    // The picture mark codes equal the paste codes (12 move, 13 copy), so the mark becomes the
    // operation directly.
    PasteOperation = MoveSetMode;
    m_DropTargetFolder = albumFolder;
    return true;
}

void PendingPasteState::cancel()
{
    // Besides ending the drag, a cancel also drops a tree drag that was ready but not started.
    dragCompleted();
    m_TreeDragReady = false;
}

void PendingPasteState::dragCompleted()
{
    PasteOperation = PasteNone;
    DragSource = DragNone;
    MoveSetMode = NoMark;
    m_PicDragging = false;
    m_HitNode.clear();
    m_MarkedNode.clear();
    ReleaseSetEnabled = false;
}

void PendingPasteState::albumOpened()
{
    PasteOperation = PasteNone;
    DragSource = DragNone;
    MoveSetMode = NoMark;
    m_PicDragging = false;
    m_TreeDragReady = false;
    m_HitNode.clear();
}

void PendingPasteState::folderTransferEnded()
{
    // Ending a folder transfer drops the marked node but leaves MoveSetMode as it is.
    m_MarkedNode.clear();
    PasteOperation = PasteNone;
    ReleaseSetEnabled = false;
}

void PendingPasteState::pictureTransferEnded()
{
    // Ending a picture transfer leaves MoveSetMode and m_MarkedNode as they are.
    PasteOperation = PasteNone;
    ReleaseSetEnabled = false;
}

} // namespace zv
