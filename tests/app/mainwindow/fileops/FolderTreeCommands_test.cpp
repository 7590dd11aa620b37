// The folder tree's cut, copy, paste and delete commands and drops on tree nodes: what
// each does with the pending state, which boxes and popups it shows, and which transfer
// it starts, on real folders.

#include "tests/app/mainwindow/fileops/folderopsfixture.h"

namespace zv::test {
namespace {

// Each test gets a two-picture Trip and an empty Target. The commands work on the same pending
// state, settings and folder host as the fixture, so each command's effect can be read back from
// them.
class FolderTreeCommandsTest : public FolderOpsTest
{
protected:
    void SetUp() override
    {
        FolderOpsTest::SetUp();
        trip = makePictures(QStringLiteral("Trip"), 2);
        target = base + QStringLiteral("/Target");
        QDir().mkpath(target);
    }

    // A press on a node, as the tree reports it (1 left, 2 right).
    void press(const QString& key, int button) { pending.treeNodePressed(key, button); }

    // A drag from the tree that the tree's drag-over turned into paste operation op.
    void dragFolder(const QString& key, int button, int op)
    {
        // The press comes first so the hit node is the dragged folder. PasteOperation is then set
        // directly to the value the drag-over would have chosen.
        press(key, button);
        pending.treeDragStarting(true);
        pending.PasteOperation = op;
    }

    // ops is declared before commands, so it is built first and is ready to be handed to commands.
    // Both are built with the fixture object, before SetUp sets trip and target.
    FolderOperations ops{context()};
    FolderTreeCommands commands{control, album, settings, pending, ops, folderHost};
    QString trip;
    QString target;
};

TEST_F(FolderTreeCommandsTest, CutThenPasteMovesTheMarkedFolder)
{
    // A right press on Trip followed by the cut command marks Trip for a folder move. A right
    // press on Target followed by paste moves Trip there, after which the mode is 0, the hit node
    // is empty and release is disabled.
    press(trip, 2);
    commands.mnuSetMoveFolder();
    EXPECT_EQ(pending.MoveSetMode, PendingPasteState::FolderMove);
    EXPECT_EQ(pending.m_MarkedNode, trip);
    press(target, 2);
    commands.mnuDoFolderMove();
    EXPECT_FALSE(exists(trip));
    EXPECT_TRUE(exists(target + QStringLiteral("/Trip/IMG_0001.jpg")));
    EXPECT_EQ(pending.MoveSetMode, 0);
    EXPECT_TRUE(pending.m_HitNode.isEmpty());
    EXPECT_FALSE(folderHost.releaseEnabled);
}

TEST_F(FolderTreeCommandsTest, CopyThenPasteKeepsTheSource)
{
    press(trip, 2);
    commands.mnuSetCopyFolder();
    press(target, 2);
    commands.mnuDoFolderMove();
    EXPECT_TRUE(exists(trip + QStringLiteral("/IMG_0002.jpg")));
    EXPECT_TRUE(exists(target + QStringLiteral("/Trip/IMG_0002.jpg")));
}

// Expert mode is turned off between marking and pasting. The paste then moves nothing but still
// clears the hit node.
TEST_F(FolderTreeCommandsTest, PasteDoesNothingOutsideExpertMode)
{
    press(trip, 2);
    commands.mnuSetMoveFolder();
    settings.ExpertMode = 0;
    press(target, 2);
    commands.mnuDoFolderMove();
    EXPECT_TRUE(exists(trip));
    EXPECT_TRUE(pending.m_HitNode.isEmpty());
}

// With a picture mark, the paste makes exactly one host call, pastePictureMark with the pressed
// node, and starts no folder transfer.
TEST_F(FolderTreeCommandsTest, PasteOfAPictureMarkGoesToThePictureTransfer)
{
    pending.markPictures(true);
    press(target, 2);
    commands.mnuDoFolderMove();
    EXPECT_EQ(folderHost.calls, QStringList{QStringLiteral("pastePictureMark ") + target});
}

// An unrelated copy mark on Target is set up first. Cancel in the question titled アルバム削除 must
// leave that mark, its mode and the album folder as they were.
TEST_F(FolderTreeCommandsTest, DeletingTheOpenAlbumAsksFirstAndCancelKeepsTheMark)
{
    ASSERT_EQ(opening.OpenAlbum(trip, false, false, false), AlbumOpening::kOpened);
    pending.MoveSetMode = PendingPasteState::FolderCopy;
    pending.m_MarkedNode = target;
    press(trip, 2);
    prompt().queueAnswer(MsgResult::Cancel);
    commands.mnuRemoveFolder();
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown().first().title, QStringLiteral("アルバム削除"));
    EXPECT_EQ(pending.m_MarkedNode, target);
    EXPECT_EQ(pending.MoveSetMode, PendingPasteState::FolderCopy);
    EXPECT_TRUE(exists(trip));
}

// The fake removable drive is added at base, so both Trip and Target lie on it. Declining the
// explanation clears every mark. Ticking it sets TrashBoxFolderMoveDescription to 0, so the third
// delete adds no explanation and the count stays at 2.
TEST_F(FolderTreeCommandsTest, DeleteOffAFixedDiskIsExplainedUntilTicked)
{
    drives.fake.addDrive(base, DriveType::Removable, 0, QStringLiteral("CARD"));
    pending.MoveSetMode = PendingPasteState::FolderMove;
    pending.m_MarkedNode = target;
    // Cancel in the explanation drops every mark.
    press(trip, 2);
    folderHost.explainProceeds = false;
    commands.mnuRemoveFolder();
    EXPECT_EQ(folderHost.explained.size(), 1);
    EXPECT_TRUE(pending.m_MarkedNode.isEmpty());
    EXPECT_EQ(pending.MoveSetMode, 0);
    EXPECT_TRUE(exists(trip));
    // Ticked once: the folder goes, and the next delete explains nothing.
    press(trip, 2);
    folderHost.explainProceeds = true;
    folderHost.explainTicks = true;
    prompt().queueAnswer(MsgResult::OK); // its pictures are other files: it has no album information
    prompt().queueAnswer(MsgResult::Yes);
    commands.mnuRemoveFolder();
    EXPECT_FALSE(exists(trip)) << prompt().shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(settings.TrashBoxFolderMoveDescription, 0);
    press(target, 2);
    prompt().queueAnswer(MsgResult::No);
    commands.mnuRemoveFolder();
    EXPECT_EQ(folderHost.explained.size(), 2);
}

struct DropCase
{
    const char* what;
    int button;
    int op;
    const char* dropKey;     // "trip-parent", "target", or a fixed key
    const char* expectTitle; // message shown, "" none
    const char* expectPopup; // popup caption, "" none
    bool moved;
};

class FolderDropTable : public FolderTreeCommandsTest, public ::testing::WithParamInterface<DropCase>
{
};

// dropKey trip-parent resolves to base and target to the Target path; any other key is passed as
// it stands. The text Parent is used only for a drop on base. hitParentKey is base in every case,
// the parent of both folders.
TEST_P(FolderDropTable, DropsAFolderOnANode)
{
    const DropCase& c = GetParam();
    dragFolder(trip, c.button, c.op);
    FolderTreeCommands::DropFacts drop;
    const QString key = QString::fromUtf8(c.dropKey);
    drop.dropKey = key == QLatin1String("trip-parent") ? base : key == QLatin1String("target") ? target : key;
    drop.dropText = drop.dropKey == base ? QStringLiteral("Parent") : QStringLiteral("node");
    drop.hitParentKey = base;
    commands.TreeView1_OLEDragDrop(drop);
    const QString title = prompt().shown().isEmpty() ? QString() : prompt().shown().first().title;
    EXPECT_EQ(title, QString::fromUtf8(c.expectTitle)) << c.what;
    // value(0) gives an empty string when no popup was shown, which matches the empty expectation.
    EXPECT_EQ(folderHost.popups.value(0), QString::fromUtf8(c.expectPopup)) << c.what;
    // Right drops only show their popup here, so in those cases Target/Trip must not exist.
    EXPECT_EQ(exists(target + QStringLiteral("/Trip")), c.moved) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderDropTable,
    ::testing::Values(DropCase{"left drop moves", 1, 2, "target", "", "", true},
                      DropCase{"left Ctrl drop copies", 1, 3, "target", "", "", true},
                      DropCase{"on its own parent", 1, 2, "trip-parent", "フォルダ移動", "", false},
                      DropCase{"on the internal trash", 1, 2, "AlbTrashBox", "アルバム内のゴミ箱", "", false},
                      DropCase{"on the computer", 1, 2, "MyComputer", "", "", false},
                      DropCase{"right drop offers a move", 2, 2, "target", "", "Trip をここに移動", false},
                      DropCase{"right drop offers a copy", 2, 3, "target", "", "Trip をここにコピー", false},
                      DropCase{"right drop on the trash", 2, 2, "TrashBox", "", "Trip をデスクトップのゴミ箱に移動",
                               false}));

TEST_F(FolderTreeCommandsTest, OwnParentDropShowsTheCriticalBoxWithTheParentsName)
{
    dragFolder(trip, 1, 2);
    // The whole box text is compared, along with its critical icon.
    commands.TreeView1_OLEDragDrop({base, QStringLiteral("/x/Parent"), base});
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown().first().text,
              QStringLiteral("Parent を移動できません。送り側と受け側のフォルダが同じです。"));
    EXPECT_EQ(prompt().shown().first().icon, MsgIcon::Critical);
}

TEST_F(FolderTreeCommandsTest, RightDropPopupPasteMovesAndCancelLeavesNothingPending)
{
    dragFolder(trip, 2, PendingPasteState::PasteFolderMove);
    // The popup choice runs during the drop. Cancel must leave Trip in place and clear the paste
    // operation, the mode and the hit node. The second drop picks move instead.
    folderHost.popupChoice = [this] { commands.mnuFTCancel(); };
    commands.TreeView1_OLEDragDrop({target, QStringLiteral("Target"), base});
    EXPECT_TRUE(exists(trip));
    EXPECT_EQ(pending.PasteOperation, 0);
    EXPECT_EQ(pending.MoveSetMode, 0);
    EXPECT_TRUE(pending.m_HitNode.isEmpty());

    dragFolder(trip, 2, PendingPasteState::PasteFolderMove);
    folderHost.popupChoice = [this] { commands.mnuFTMove(); };
    commands.TreeView1_OLEDragDrop({target, QStringLiteral("Target"), base});
    EXPECT_FALSE(exists(trip));
    EXPECT_TRUE(exists(target + QStringLiteral("/Trip/IMG_0001.jpg")));
    EXPECT_EQ(pending.PasteOperation, 0);
}

TEST_F(FolderTreeCommandsTest, DropBesideTheNodesClearsTheDragButKeepsAPictureMark)
{
    // markPictures(false) leaves a PictureMove mark, as the last check shows.
    pending.markPictures(false);
    dragFolder(trip, 1, 2);
    // Empty drop facts stand for a drop beside the nodes. The drag state is cleared, but the
    // earlier picture mark survives.
    commands.TreeView1_OLEDragDrop({});
    EXPECT_EQ(pending.PasteOperation, 0);
    EXPECT_EQ(pending.DragSource, 0);
    EXPECT_TRUE(pending.m_HitNode.isEmpty());
    EXPECT_EQ(pending.MoveSetMode, PendingPasteState::PictureMove);
    EXPECT_FALSE(folderHost.releaseEnabled);
}

struct PictureDropCase
{
    const char* what;
    int button;
    int op;
    const char* dropKey;
    const char* expectCall; // "" none
    int explanations;
};

class PictureDropTable : public FolderTreeCommandsTest, public ::testing::WithParamInterface<PictureDropCase>
{
};

TEST_P(PictureDropTable, DropsThumbnailsOnANode)
{
    const PictureDropCase& c = GetParam();
    // The album is opened and the selection is set to pictures 0 and 1. The call log is cleared
    // afterwards, so entry 0 is the drop's own first call.
    ASSERT_EQ(opening.OpenAlbum(trip, false, false, false), AlbumOpening::kOpened);
    folderHost.pictures = {0, 1};
    folderHost.calls.clear();
    pending.thumbnailDragStarting(c.button);
    pending.PasteOperation = c.op;
    const QString key = QString::fromUtf8(c.dropKey) == QLatin1String("target") ? target : QString::fromUtf8(c.dropKey);
    commands.TreeView1_OLEDragDrop({key, QStringLiteral("node"), QString()});
    // The word target in the expected call is replaced with the real Target path before comparing.
    const QString expected = QString::fromUtf8(c.expectCall).replace(QStringLiteral("target"), target);
    EXPECT_EQ(folderHost.calls.value(0), expected) << c.what;
    EXPECT_EQ(folderHost.explained.size(), c.explanations) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureDropTable,
    ::testing::Values(
        PictureDropCase{"move into an album", 1, 12, "target", "Pictures 2 [0,1] target", 0},
        PictureDropCase{"copy into an album", 1, 13, "target", "Pictures 3 [0,1] target", 0},
        PictureDropCase{"on the recycle bin after the explanation", 1, 12, "TrashBox", "Pictures 1 [0,1] TrashBox", 1},
        PictureDropCase{"a copy on the recycle bin does nothing", 1, 13, "TrashBox", "", 0},
        PictureDropCase{"on the internal trash, a moment later", 1, 12, "AlbTrashBox", "internalTrashLater", 0},
        PictureDropCase{"a copy on the internal trash does nothing", 1, 13, "AlbTrashBox", "", 0},
        PictureDropCase{"on the desktop does nothing", 1, 12, "\\\\DeskTop", "", 0}));

TEST_F(FolderTreeCommandsTest, RightDropOfThumbnailsOffersThePopup)
{
    ASSERT_EQ(opening.OpenAlbum(trip, false, false, false), AlbumOpening::kOpened);
    pending.thumbnailDragStarting(2);
    pending.PasteOperation = PendingPasteState::PastePictureCopy;
    commands.TreeView1_OLEDragDrop({target, QStringLiteral("Target"), QString()});
    // The whole popup caption, line breaks included, must match.
    EXPECT_EQ(folderHost.popups.value(0),
              QStringLiteral("現在開いているアルバムの選択写真、\r\n\r\n  1, 3-4\r\n\r\n をこのアルバムにコピー"));
}

} // namespace
} // namespace zv::test
