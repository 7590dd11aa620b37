#pragma once
// The folder tree's side of drag and drop as rules: which pressed nodes may start a
// folder drag, and what effect and pending operation a drag over a node offers.
// Effects: 0 none, 1 copy, 2 move. DragSource: 0 nothing or another program, 2 a tree
// folder, 12 thumbnails. Widget-free.

#include "app/mainwindow/navigation/treepopupmenu.h"

namespace zv {

// A folder drag starts only in expert mode, from a folder node (not the trash boxes,
// the desktop, the computer, a drive or the documents folder).
bool TreeDragMayStart(bool expertMode, TreeNodeKind kind);

struct TreeDragOverInput
{
    bool hasNode = false; // a node lies under the pointer
    TreeNodeKind kind = TreeNodeKind::PlainFolder;
    bool isDraggedNode = false; // the node is the dragged folder (m_HitNode)
    bool isOpenFolder = false;  // the node is the open album's folder
    int DragSource = 0;
    bool shift = false;
    bool ctrl = false;
};

struct TreeDragOverResult
{
    int effect = 0;
    int PasteOperation = 0;
};

TreeDragOverResult TreeDragOver(const TreeDragOverInput& in);

} // namespace zv
