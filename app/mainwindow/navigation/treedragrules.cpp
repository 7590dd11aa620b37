/*
 * Pure rules for the folder tree's drag and drop: whether a folder drag may start, and which
 * effect and paste operation a hover offers.
 */
#include "app/mainwindow/navigation/treedragrules.h"

namespace zv {

bool TreeDragMayStart(bool expertMode, TreeNodeKind kind)
{
    return expertMode && (kind == TreeNodeKind::AlbumFolder || kind == TreeNodeKind::PlainFolder);
}

TreeDragOverResult TreeDragOver(const TreeDragOverInput& in)
{
    using K = TreeNodeKind;
    TreeDragOverResult out;
    if (!in.hasNode || in.isDraggedNode || in.kind == K::DeskTop || in.kind == K::MyComputer || in.isOpenFolder ||
        (in.kind == K::AlbTrashBox && in.DragSource == 2))
        return out;
    const bool trash = in.kind == K::TrashBox || in.kind == K::AlbTrashBox;
    // Ctrl alone copies, except thumbnails over a trash box, which always move; a copy maps
    // DragSource 2 to 3 and 12 to 13.
    if (in.ctrl && !in.shift && !(in.DragSource == 12 && trash))
        out.effect = 1;
    else
        out.effect = 2;
    if (out.effect == 1)
        out.PasteOperation = in.DragSource == 2 ? 3 : in.DragSource == 12 ? 13 : in.DragSource;
    else
        out.PasteOperation = in.DragSource;
    return out;
}

} // namespace zv
