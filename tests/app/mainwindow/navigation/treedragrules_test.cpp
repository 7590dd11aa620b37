// The folder tree's drag rules: which nodes may be dragged, and the effect and pending
// operation over each kind of node for each modifier state.

#include "app/mainwindow/navigation/treedragrules.h"

#include <gtest/gtest.h>

using namespace zv;
using K = TreeNodeKind;

// Only album and plain folders may start a drag, and only when the first argument is true; every
// other kind is refused even then.
TEST(TreeDragRules, OnlyFoldersAreDraggedAndOnlyInExpertMode)
{
    for (K k : {K::AlbumFolder, K::PlainFolder}) {
        EXPECT_TRUE(TreeDragMayStart(true, k));
        EXPECT_FALSE(TreeDragMayStart(false, k));
    }
    for (K k : {K::DeskTop, K::MyComputer, K::Drive, K::MyDocuments, K::TrashBox, K::AlbTrashBox})
        EXPECT_FALSE(TreeDragMayStart(true, k)) << int(k);
}

// DragSource 2 is a folder drag, 12 a thumbnail drag and 0 files from another program, as the case
// names say. Folder drags move with no key or shift (effect 2, operation 2), copy with ctrl alone
// (1, 3), and go back to moving with ctrl and shift. Thumbnails with ctrl give 2 and 12 over
// either trash but 1 and 13 over a folder; other programs' files get effect 2 with no operation.
TEST(TreeDragRules, EffectAndOperationOverNodes)
{
    struct Case
    {
        const char* what;
        TreeDragOverInput in;
        int effect, operation;
    };
    auto in = [](K kind, int source, bool shift, bool ctrl) {
        TreeDragOverInput i;
        i.hasNode = true;
        i.kind = kind;
        i.DragSource = source;
        i.shift = shift;
        i.ctrl = ctrl;
        return i;
    };
    // The dragged node itself, the open album and empty space all give effect 0 and operation 0.
    TreeDragOverInput self = in(K::PlainFolder, 2, false, false);
    self.isDraggedNode = true;
    TreeDragOverInput open = in(K::AlbumFolder, 12, false, false);
    open.isOpenFolder = true;
    TreeDragOverInput none = in(K::PlainFolder, 2, false, false);
    none.hasNode = false;
    const Case cases[] = {
        {"folder over itself", self, 0, 0},
        {"over the desktop", in(K::DeskTop, 2, false, false), 0, 0},
        {"over the computer", in(K::MyComputer, 12, false, false), 0, 0},
        {"folder over the internal trash", in(K::AlbTrashBox, 2, false, false), 0, 0},
        {"over the open album", open, 0, 0},
        {"over empty space", none, 0, 0},
        {"folder, no key", in(K::PlainFolder, 2, false, false), 2, 2},
        {"folder, shift", in(K::AlbumFolder, 2, true, false), 2, 2},
        {"folder, ctrl", in(K::AlbumFolder, 2, false, true), 1, 3},
        {"folder, ctrl and shift", in(K::AlbumFolder, 2, true, true), 2, 2},
        {"thumbnails, ctrl over the recycle bin", in(K::TrashBox, 12, false, true), 2, 12},
        {"thumbnails, ctrl over the internal trash", in(K::AlbTrashBox, 12, false, true), 2, 12},
        {"thumbnails, ctrl over a folder", in(K::AlbumFolder, 12, false, true), 1, 13},
        {"files of another program", in(K::PlainFolder, 0, false, false), 2, 0},
        {"folder over the recycle bin", in(K::TrashBox, 2, false, false), 2, 2},
    };
    for (const Case& c : cases) {
        const TreeDragOverResult r = TreeDragOver(c.in);
        EXPECT_EQ(r.effect, c.effect) << c.what;
        EXPECT_EQ(r.PasteOperation, c.operation) << c.what;
    }
}
