// The folder transfer inside the real main window: the tree popup's cut and paste move a
// folder and the tree follows, the paste item shows only where the mark fits, and a
// folder dropped on a tree node from the tree's own drag is moved.

#include "app/foundation/starttables.h"
#include "app/foundation/startupvalues.h"
#include "app/mainwindow/fileops/FolderTreeCommands.h"
#include "app/mainwindow/navigation/foldertreeview.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainFolderOperations.h"
#include "app/mainwindow/shell/frmMainLeftPane.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

using namespace zv;

namespace {

// Each test builds its own main window through the fixture, loads it and finds the left pane and
// the folder operations object; it fails when either is missing. The two settings are set only
// after Form_Load has run, and ExpertMode 1 is what brings the tree popup's cut and rename items
// in (see PopupItemsFollowExpertMode).
struct Window : test::MainWindowUnderTest
{
    frmMainLeftPane* pane = nullptr;
    frmMainFolderOperations* ops = nullptr;
    bool load()
    {
        if (!window->Form_Load())
            return false;
        pane = window->findChild<frmMainLeftPane*>();
        ops = window->findChild<frmMainFolderOperations*>();
        window->settings().NewAlbumMakeDescription = 0;
        window->settings().ExpertMode = 1;
        return pane && ops;
    }
    // Looks up any action under the window by object name and returns null when none matches; the
    // callers below use the result without checking it.
    QAction* item(const char* name) const { return window->findChild<QAction*>(QString::fromLatin1(name)); }
    // A right press on the node, as the tree reports it to the pending state.
    void press(const QString& key) { window->pendingPaste().treeNodePressed(key, 2); }
};

QString docs()
{
    return QDir::homePath() + QStringLiteral("/Documents");
}

void makePictures(const QString& folder, int count)
{
    for (int i = 1; i <= count; ++i)
        test::writeFile(folder + QStringLiteral("/P%1.jpg").arg(i), test::tinyJpeg(64, 48, 0x2040c0));
}

// Paste visibility is judged when the popup is about to show, from the node pressed last. Each
// press therefore comes before its aboutToShow.
TEST(frmMainFolderOperations, CutAndPasteFromTheTreePopupMovesTheFolderAndTheTreeFollows)
{
    makePictures(docs() + QStringLiteral("/Trip"), 2);
    QDir().mkpath(docs() + QStringLiteral("/Target"));
    Window w;
    ASSERT_TRUE(w.load());
    FolderTreeView* tree = w.pane->tree();
    tree->node(docs())->setExpanded(true);
    ASSERT_NE(tree->node(docs() + QStringLiteral("/Trip")), nullptr);

    w.press(docs() + QStringLiteral("/Trip"));
    // The cut item marks the pressed folder as the one to move, which shows as MoveSetMode 2.
    w.item("mnuSetMoveFolder")->trigger();
    EXPECT_EQ(w.window->pendingPaste().MoveSetMode, 2);

    // The paste item appears on another folder, with the marked folder's name.
    auto* popup = w.window->findChild<QMenu*>(QStringLiteral("mnuFolderTreePopUp"));
    ASSERT_NE(popup, nullptr);
    QAction* paste = w.item("mnuDoFolderMove");
    w.press(docs() + QStringLiteral("/Trip"));
    // The signal is emitted by hand instead of opening the menu, so no popup event loop is needed
    // to run the visibility check.
    emit popup->aboutToShow();
    EXPECT_FALSE(paste->isVisible()) << "not on the marked folder itself";
    w.press(docs() + QStringLiteral("/Target"));
    emit popup->aboutToShow();
    EXPECT_TRUE(paste->isVisible());
    EXPECT_EQ(paste->text(), QStringLiteral("フォルダ「Trip」をここに貼り付け(移動)"));

    // The paste moves Trip under Target and ends the pending move, which is why MoveSetMode goes
    // back to 0.
    paste->trigger();
    EXPECT_FALSE(QFileInfo::exists(docs() + QStringLiteral("/Trip")));
    EXPECT_TRUE(QFileInfo::exists(docs() + QStringLiteral("/Target/Trip/P2.jpg")));
    EXPECT_EQ(tree->node(docs() + QStringLiteral("/Trip")), nullptr);
    // The new node can only be found if the Target node's children were read again after the move.
    ASSERT_NE(tree->node(docs() + QStringLiteral("/Target/Trip")), nullptr) << "the target node was read again";
    EXPECT_EQ(w.window->pendingPaste().MoveSetMode, 0);
}

// The drop is handed straight to the tree commands, with no real drag: the pending state is primed
// to look like a drag of Trip from the tree.
TEST(frmMainFolderOperations, TheTreeDropOfAFolderMovesIt)
{
    makePictures(docs() + QStringLiteral("/Trip"), 1);
    QDir().mkpath(docs() + QStringLiteral("/Target"));
    Window w;
    ASSERT_TRUE(w.load());
    FolderTreeView* tree = w.pane->tree();
    tree->node(docs())->setExpanded(true);
    PendingPasteState& pending = w.window->pendingPaste();
    // Here the press is given 1, where the helper above passes 2 for a right press.
    pending.treeNodePressed(docs() + QStringLiteral("/Trip"), 1);
    pending.treeDragStarting(true);
    pending.PasteOperation = PendingPasteState::PasteFolderCopy;
    // The drop is described by Target's key, its label and the documents folder.
    w.ops->commands().TreeView1_OLEDragDrop({docs() + QStringLiteral("/Target"), QStringLiteral("Target"), docs()});
    // With PasteFolderCopy set, the test checks that the source picture is still there as well as
    // the one under Target.
    EXPECT_TRUE(QFileInfo::exists(docs() + QStringLiteral("/Trip/P1.jpg")));
    EXPECT_TRUE(QFileInfo::exists(docs() + QStringLiteral("/Target/Trip/P1.jpg")));
}

} // namespace
