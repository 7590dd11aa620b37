/*
 * Checks a state object that tracks a pending copy or move: the mark mode, the drag source, the
 * paste operation, the tree nodes involved, the pressed mouse button and some drag flags. Each
 * user event is a method that clears its own set of fields. The first test runs every event on a
 * fully set state and reads the survivors as a letter string from kept(). The other tests follow
 * short event sequences: a press, then a mark, drag or drop.
 */
#include "app/mainwindow/state/PendingPasteState.h"

#include "app/mainwindow/navigation/foldertreenodes.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zv;

namespace {

// Every field set, so that a test sees exactly which ones an event clears.
PendingPasteState fullState()
{
    // Every field gets a value a default-constructed state lacks, so a cleared field always shows
    // up as a change.
    PendingPasteState s;
    s.MoveSetMode = PendingPasteState::PictureCopy;
    s.DragSource = PendingPasteState::DragPictures;
    s.PasteOperation = PendingPasteState::PastePictureMove;
    s.m_HitNode = QStringLiteral("/home/u/Hit");
    s.m_MarkedNode = QStringLiteral("/home/u/Marked");
    s.m_DropNode = QStringLiteral("/home/u/Drop");
    s.m_DropTargetFolder = QStringLiteral("/home/u/Target");
    // Any nonzero button works, as long as a cleared button differs from it.
    s.m_TreeButton = 2;
    s.m_PicDragging = true;
    s.m_TreeDragReady = true;
    s.ReleaseSetEnabled = true;
    return s;
}

// Which fields an event left as they were in fullState(): one letter per field, in the
// order M D P H K R T B G Y E (MoveSetMode, DragSource, PasteOperation, HitNode, marKed,
// dRop node, Target folder, Button, picture draGging, tree drag readY, rElease item).
QString kept(const PendingPasteState& s)
{
    const PendingPasteState f = fullState();
    QString k;
    k += s.MoveSetMode == f.MoveSetMode ? u'M' : u'-';
    k += s.DragSource == f.DragSource ? u'D' : u'-';
    k += s.PasteOperation == f.PasteOperation ? u'P' : u'-';
    k += s.m_HitNode == f.m_HitNode ? u'H' : u'-';
    k += s.m_MarkedNode == f.m_MarkedNode ? u'K' : u'-';
    k += s.m_DropNode == f.m_DropNode ? u'R' : u'-';
    k += s.m_DropTargetFolder == f.m_DropTargetFolder ? u'T' : u'-';
    k += s.m_TreeButton == f.m_TreeButton ? u'B' : u'-';
    k += s.m_PicDragging == f.m_PicDragging ? u'G' : u'-';
    k += s.m_TreeDragReady == f.m_TreeDragReady ? u'Y' : u'-';
    k += s.ReleaseSetEnabled == f.ReleaseSetEnabled ? u'E' : u'-';
    return k;
}

} // namespace

TEST(PendingPasteStateTest, EachEndClearsItsOwnFields)
{
    // One row per event: a label for the failure message, the event itself, and the expected
    // letter string.
    struct Case
    {
        const char* what;
        std::function<void(PendingPasteState&)> event;
        const char* kept;
    };
    // Example: "drop on thumbnails" expects "M-PHKRTBG-E", so only DragSource and m_TreeDragReady
    // change and every other field keeps its fullState() value.
    const Case cases[] = {
        {"cancel", [](PendingPasteState& s) { s.cancel(); }, "-----RTB---"},
        {"drag completed", [](PendingPasteState& s) { s.dragCompleted(); }, "-----RTB-Y-"},
        {"album opened", [](PendingPasteState& s) { s.albumOpened(); }, "----KRTB--E"},
        {"drop beside nodes", [](PendingPasteState& s) { s.droppedBesideTreeNodes(); }, "M---KRTBGY-"},
        {"drop on thumbnails", [](PendingPasteState& s) { s.droppedOnThumbnails(); }, "M-PHKRTBG-E"},
        {"folder delete ended", [](PendingPasteState& s) { s.folderDeleteEnded(); }, "-DP--RTBGY-"},
        {"drop paste done", [](PendingPasteState& s) { s.dropPasteDone(); }, "MD--KRTBGYE"},
        {"release", [](PendingPasteState& s) { s.releaseMark(); }, "-DPHKRTBGY-"},
        {"tree paste performed", [](PendingPasteState& s) { s.treePasteDone(true); }, "-DP-KRTBGY-"},
        {"tree paste not performed", [](PendingPasteState& s) { s.treePasteDone(false); }, "MDP-KRTBGYE"},
        {"tree folder command", [](PendingPasteState& s) { s.treeFolderCommandDone(); }, "MD---RTBGYE"},
        {"folder transfer ended", [](PendingPasteState& s) { s.folderTransferEnded(); }, "MD-H-RTBGY-"},
        {"picture transfer ended", [](PendingPasteState& s) { s.pictureTransferEnded(); }, "MD-HKRTBGY-"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh full state, so no event's clearing carries into the next
        // case.
        PendingPasteState s = fullState();
        c.event(s);
        EXPECT_EQ(kept(s), QString::fromLatin1(c.kept)) << c.what;
        // A '-' for MoveSetMode may only mean reset to 0, never a switch to another mode.
        EXPECT_TRUE(s.MoveSetMode == 0 || s.MoveSetMode == fullState().MoveSetMode) << c.what;
        EXPECT_TRUE(s.PasteOperation == 0 || s.PasteOperation == fullState().PasteOperation) << c.what;
    }
}

TEST(PendingPasteStateTest, MarksNeedAPressedNodeAndOnlyPictureMarksEnableTheRelease)
{
    PendingPasteState s;
    // Without a pressed node, a folder mark has nothing to name and leaves the mode at 0.
    s.markFolder(false);
    EXPECT_EQ(s.MoveSetMode, 0) << "no node pressed";

    s.treeNodePressed(QStringLiteral("/home/u/Trip"), 2);
    EXPECT_EQ(s.m_HitNode, QStringLiteral("/home/u/Trip"));
    EXPECT_EQ(s.DragSource, PendingPasteState::DragFolder);
    EXPECT_EQ(s.m_TreeButton, 2);
    EXPECT_TRUE(s.m_TreeDragReady);
    // Passing true gives a copy mark, and the hit node becomes the marked node; folder marks leave
    // the release disabled.
    s.markFolder(true);
    EXPECT_EQ(s.MoveSetMode, PendingPasteState::FolderCopy);
    EXPECT_EQ(s.m_MarkedNode, QStringLiteral("/home/u/Trip"));
    EXPECT_TRUE(s.m_HitNode.isEmpty());
    EXPECT_FALSE(s.ReleaseSetEnabled);
    EXPECT_TRUE(s.folderMarked());

    // markPictures(false) gives a move mark; only picture marks turn the release on.
    s.markPictures(false);
    EXPECT_EQ(s.MoveSetMode, PendingPasteState::PictureMove);
    EXPECT_TRUE(s.ReleaseSetEnabled);
    EXPECT_TRUE(s.pictureMarked());
}

TEST(PendingPasteStateTest, PressesOnTheFixedTopNodesOrBesideTheNodesHitNothing)
{
    // The two fixed top nodes and an empty key, which is a press beside every node, all count as
    // hitting nothing.
    for (const QString& key : {TreeKey::DeskTop, TreeKey::MyComputer, QString()}) {
        PendingPasteState s = fullState();
        // Zeroed first so the checks below show that such a press sets neither field, while it
        // still clears the hit node and the drag-ready flag left by fullState().
        s.DragSource = 0;
        s.m_TreeButton = 0;
        s.treeNodePressed(key, 1);
        EXPECT_TRUE(s.m_HitNode.isEmpty()) << key.toStdString();
        EXPECT_FALSE(s.m_TreeDragReady) << key.toStdString();
        EXPECT_EQ(s.DragSource, 0) << key.toStdString();
        EXPECT_EQ(s.m_TreeButton, 0) << key.toStdString();
    }
    PendingPasteState trash;
    // The trash box, unlike the other fixed nodes, counts as a folder hit.
    trash.treeNodePressed(TreeKey::TrashBox, 1);
    EXPECT_EQ(trash.m_HitNode, TreeKey::TrashBox);
    EXPECT_EQ(trash.DragSource, PendingPasteState::DragFolder);
}

TEST(PendingPasteStateTest, ADragStartDecidesTheSource)
{
    PendingPasteState folder;
    folder.treeNodePressed(QStringLiteral("/home/u/Trip"), 1);
    // A drag allowed from the pressed folder keeps the hit node and the folder source and only
    // drops the ready flag.
    folder.treeDragStarting(true);
    EXPECT_FALSE(folder.m_TreeDragReady);
    EXPECT_EQ(folder.DragSource, PendingPasteState::DragFolder);
    EXPECT_EQ(folder.m_HitNode, QStringLiteral("/home/u/Trip"));

    PendingPasteState drive;
    drive.treeNodePressed(QStringLiteral("/media/card"), 1);
    // A drag refused for the pressed node forgets the node and leaves no source.
    drive.treeDragStarting(false);
    EXPECT_EQ(drive.DragSource, 0);
    EXPECT_TRUE(drive.m_HitNode.isEmpty());

    PendingPasteState thumbs;
    thumbs.thumbnailDragStarting(2);
    EXPECT_EQ(thumbs.DragSource, PendingPasteState::DragPictures);
    EXPECT_EQ(thumbs.m_TreeButton, 2);
}

TEST(PendingPasteStateTest, CutFolderIsForgottenByAnyCompletedDragAndByAnOpen)
{
    // The cut of a folder, then a thumbnail drag dropped on the tree: nothing to paste.
    PendingPasteState s;
    s.treeNodePressed(QStringLiteral("/home/u/Trip"), 2);
    s.markFolder(false);
    s.thumbnailDragStarting(1);
    // A completed drag of any source clears the folder mark and its node, so a later paste finds
    // nothing.
    s.dragCompleted();
    EXPECT_EQ(s.MoveSetMode, 0);
    EXPECT_TRUE(s.m_MarkedNode.isEmpty());

    // The cut of a folder, then an album opened: the mark is gone, the node still named.
    PendingPasteState t;
    t.treeNodePressed(QStringLiteral("/home/u/Trip"), 2);
    t.markFolder(false);
    // Opening an album clears only the mode; the marked node stays, as the "album opened" row also
    // shows.
    t.albumOpened();
    EXPECT_EQ(t.MoveSetMode, 0);
    EXPECT_EQ(t.m_MarkedNode, QStringLiteral("/home/u/Trip"));
}

TEST(PendingPasteStateTest, DeletesAndDropTargets)
{
    PendingPasteState s;
    s.treeNodePressed(QStringLiteral("/home/u/Old"), 2);
    // Starting a delete makes the pressed node the marked node and records the delete as the paste
    // operation.
    s.folderDeleteStarting();
    EXPECT_EQ(s.m_MarkedNode, QStringLiteral("/home/u/Old"));
    EXPECT_EQ(s.PasteOperation, PendingPasteState::PasteFolderDelete);

    PendingPasteState d;
    d.m_DropNode = QStringLiteral("/home/u/Into");
    // With false the drop node is not taken as the target; with true it is copied over.
    d.takeDropNodeAsTarget(false);
    EXPECT_TRUE(d.m_DropTargetFolder.isEmpty()) << "tree hidden";
    d.takeDropNodeAsTarget(true);
    EXPECT_EQ(d.m_DropTargetFolder, QStringLiteral("/home/u/Into"));

    PendingPasteState card;
    EXPECT_FALSE(card.albumCardRightPressed(QStringLiteral("/home/u/Card")));
    EXPECT_TRUE(card.m_DropTargetFolder.isEmpty());
    // No node is pressed, so this mark does nothing; the next line forces a folder move mark
    // directly.
    card.markFolder(false);
    card.MoveSetMode = PendingPasteState::FolderMove;
    EXPECT_FALSE(card.albumCardRightPressed(QStringLiteral("/home/u/Card"))) << "folder marks do not paste on cards";
    card.markPictures(true);
    // Only a picture mark makes a right press on a card succeed; it then sets a picture-copy paste
    // into that card's folder.
    EXPECT_TRUE(card.albumCardRightPressed(QStringLiteral("/home/u/Card")));
    EXPECT_EQ(card.PasteOperation, PendingPasteState::PastePictureCopy);
    EXPECT_EQ(card.m_DropTargetFolder, QStringLiteral("/home/u/Card"));
}
