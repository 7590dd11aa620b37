// The left pane inside the real main window: the folder tree's nodes and a click that
// opens an album, the expansion kept across runs, the album cards as rendered, a card
// click, the favourites reorder drag and the menu state after an open.

#include "app/foundation/starttables.h"
#include "app/foundation/startupvalues.h"
#include "app/mainwindow/navigation/albumlistview.h"
#include "app/mainwindow/navigation/clsListView.h"
#include "app/mainwindow/navigation/foldertreeview.h"
#include "app/mainwindow/navigation/newfoldercommand.h"
#include "app/mainwindow/navigation/treeexpandfile.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainLeftPane.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "control/IORVI.h"
#include "platform/drives/fakedriveservice.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSettings>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>

using namespace zv;

namespace {

// Unlike the other fixtures, this one leaves ExpertMode as it was loaded, so the popup test can
// first see the normal item set and then switch.
struct Window : test::MainWindowUnderTest
{
    frmMainLeftPane* pane = nullptr;
    frmMainNavigation* nav = nullptr;
    bool load()
    {
        if (!window->Form_Load())
            return false;
        pane = window->findChild<frmMainLeftPane*>();
        nav = window->findChild<frmMainNavigation*>();
        window->settings().NewAlbumMakeDescription = 0;
        return pane && nav;
    }
};

QString docs()
{
    return QDir::homePath() + QStringLiteral("/Documents");
}

// Writes `pictures` tiny JPEGs named P1.jpg, P2.jpg and so on into the folder; a count of 2 gives
// P1.jpg and P2.jpg, and 0 writes nothing.
void makeAlbumFolder(const QString& folder, int pictures)
{
    for (int i = 1; i <= pictures; ++i)
        test::writeFile(folder + QStringLiteral("/P%1.jpg").arg(i), test::tinyJpeg(64, 48, 0x2040c0));
}

// Returns the labels of the direct children in tree order, so comparing the result also checks the
// sort order.
QStringList childTexts(QTreeWidgetItem* node)
{
    QStringList out;
    for (int i = 0; i < node->childCount(); ++i)
        out.append(node->child(i)->text(0));
    return out;
}

// The buttons state is NoButton on a release and the pressed button otherwise; a move passed
// Qt::NoButton carries no button at all. Only Shift-like modifiers reach the view through mods.
void mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers mods = {})
{
    QMouseEvent e(type, p, w->mapToGlobal(p), button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button, mods);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(frmMainLeftPane, TreeShowsFixedNodesDrivesAndOpensAnAlbumOnClick)
{
    QDir().mkpath(docs() + QStringLiteral("/Zoo"));
    // The dot folder must not appear among the Documents children checked below.
    QDir().mkpath(docs() + QStringLiteral("/.secret"));
    makeAlbumFolder(docs() + QStringLiteral("/album"), 2);
    // Photos holds only sFolder, and the check further down expects Photos to show no children, so
    // sFolder is not listed.
    QDir().mkpath(docs() + QStringLiteral("/Photos/sFolder"));
    Window w;
    ASSERT_TRUE(w.load());
    FolderTreeView* tree = w.pane->tree();
    ASSERT_EQ(tree->objectName(), QStringLiteral("TreeView1"));
    QTreeWidgetItem* desk = tree->node(TreeKey::DeskTop);
    ASSERT_NE(desk, nullptr);
    // The desktop's four fixed children are compared in order: documents, computer, trash and the
    // program's own trash.
    EXPECT_EQ(childTexts(desk), (QStringList{QStringLiteral("Documents"), QStringLiteral("マイコンピュータ"),
                                             QStringLiteral("ゴミ箱"), QStringLiteral("ｾﾞﾝﾄﾞﾗﾎﾞﾘｽﾄ内のゴミ箱")}));
    QTreeWidgetItem* computer = tree->node(TreeKey::MyComputer);
    ASSERT_NE(computer, nullptr);
    ASSERT_GE(computer->childCount(), 1);
    EXPECT_EQ(FolderTreeView::keyOf(computer->child(0)), QStringLiteral("/"));
    EXPECT_TRUE(computer->child(0)->text(0).endsWith(QStringLiteral(" (/)")));

    // Expanding the documents node lists its shown sub-folders, sorted.
    QTreeWidgetItem* docNode = tree->node(docs());
    ASSERT_NE(docNode, nullptr);
    docNode->setExpanded(true);
    // The order is album, Photos, Zoo, with lower-case album first. Plain code-point order would
    // put it last, because 'P' and 'Z' sort before 'a'.
    EXPECT_EQ(childTexts(docNode),
              (QStringList{QStringLiteral("album"), QStringLiteral("Photos"), QStringLiteral("Zoo")}));
    QTreeWidgetItem* album = tree->node(docs() + QStringLiteral("/album"));
    ASSERT_NE(album, nullptr);
    // Before the click the folder counts as an album folder by its pictures, but it still shows
    // the plain picture-folder image.
    EXPECT_EQ(tree->imageKeyOf(album, false), QStringLiteral("CloseFolder_Pic"));
    EXPECT_EQ(tree->nodeKind(album), TreeNodeKind::AlbumFolder);
    EXPECT_EQ(tree->node(docs() + QStringLiteral("/Photos"))->childCount(), 0) << "only sFolder below";

    // A left click on the picture folder opens it; its node then shows the album mark.
    tree->setCurrentItem(album);
    // A click is a press followed by a release, given to the pane directly; the album opens only
    // after both.
    w.pane->treePressed(album, Qt::LeftButton);
    w.pane->treeReleased(album, Qt::LeftButton, {});
    EXPECT_TRUE(w.window->ORVI1().AlbOpened());
    EXPECT_EQ(w.window->openAlbum().OpenAlbFolder, docs() + QStringLiteral("/album"));
    // The node is looked up again, so the check holds even if opening the album rebuilt it.
    album = tree->node(docs() + QStringLiteral("/album"));
    EXPECT_EQ(tree->imageKeyOf(album, false), QStringLiteral("CloseFolder_Alb"));
    EXPECT_EQ(tree->imageKeyOf(album, true), QStringLiteral("OpenFolder_Alb"));
    EXPECT_EQ(tree->currentItem(), album);

    // A click on a plain folder closes the open album.
    QTreeWidgetItem* zoo = tree->node(docs() + QStringLiteral("/Zoo"));
    // Pressing and releasing on a folder with no pictures closes the album that is open.
    w.pane->treePressed(zoo, Qt::LeftButton);
    w.pane->treeReleased(zoo, Qt::LeftButton, {});
    EXPECT_FALSE(w.window->ORVI1().AlbOpened());
    w.window->Form_Unload();
}

TEST(frmMainLeftPane, PopupItemsFollowExpertMode)
{
    makeAlbumFolder(docs() + QStringLiteral("/album"), 1);
    Window w;
    ASSERT_TRUE(w.load());
    FolderTreeView* tree = w.pane->tree();
    tree->node(docs())->setExpanded(true);
    QTreeWidgetItem* album = tree->node(docs() + QStringLiteral("/album"));
    ASSERT_NE(album, nullptr);
    // popupItemsFor reads the settings on every call, so changing ExpertMode after load takes
    // effect without reloading.
    TreePopupItems normal = w.pane->popupItemsFor(album);
    EXPECT_TRUE(normal.open);
    EXPECT_FALSE(normal.makeFolders);
    // In normal mode the trash node gets no popup at all; in expert mode it offers open.
    EXPECT_FALSE(w.pane->popupItemsFor(tree->node(TreeKey::TrashBox)).popup);
    w.window->settings().ExpertMode = 1;
    const TreePopupItems expert = w.pane->popupItemsFor(album);
    EXPECT_TRUE(expert.makeFolders && expert.rename && expert.remove && expert.cut);
    EXPECT_TRUE(w.pane->popupItemsFor(tree->node(TreeKey::TrashBox)).open);
    w.window->Form_Unload();
}

TEST(frmMainLeftPane, ExpansionIsWrittenAtExitAndRestoredAtStart)
{
    QDir().mkpath(docs() + QStringLiteral("/A/B/C"));
    QString file;
    {
        Window w;
        ASSERT_TRUE(w.load());
        // The expansion file is written at unload only when ReproduceTreeView is on. The path is
        // taken from DataFolder before unloading, so the second window can read the same file.
        w.window->settings().ReproduceTreeView = 1;
        FolderTreeView* tree = w.pane->tree();
        tree->node(docs())->setExpanded(true);
        tree->node(docs() + QStringLiteral("/A"))->setExpanded(true);
        tree->node(docs() + QStringLiteral("/A/B"))->setExpanded(true);
        file = TreeExpandFilePath(w.window->folders().DataFolder);
        ASSERT_TRUE(w.window->Form_Unload());
    }
    const QStringList saved = ReadTreeExpandFile(file);
    EXPECT_TRUE(saved.contains(docs() + QStringLiteral("/A/B")));
    // A folder is saved before its descendants, so a restore can expand the outer node first and
    // the inner node exists when it is reached.
    EXPECT_LT(saved.indexOf(docs()), saved.indexOf(docs() + QStringLiteral("/A/B")));
    {
        Window w;
        // The fixture's settings store is synced before loading, so values stored by the first
        // window are read.
        w.registry->sync();
        ASSERT_TRUE(w.load());
        w.window->settings().ReproduceOnlyHDD = 0;
        w.pane->RestoreTreeExpandState();
        FolderTreeView* tree = w.pane->tree();
        QTreeWidgetItem* b = tree->node(docs() + QStringLiteral("/A/B"));
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isExpanded());
        // C exists only because B was expanded by the restore and its sub-folders were read.
        ASSERT_NE(tree->node(docs() + QStringLiteral("/A/B/C")), nullptr);
        w.window->Form_Unload();
    }
}

TEST(frmMainLeftPane, CardsAreRenderedTabsSwitchCardsOpenAndFavouritesReorder)
{
    const QString a = docs() + QStringLiteral("/Alpha"), b = docs() + QStringLiteral("/Beta");
    makeAlbumFolder(a, 2);
    makeAlbumFolder(b, 3);
    Window w;
    ASSERT_TRUE(w.load());
    w.window->resize(1000, 700);
    w.window->show();
    // Overlay is turned off and the layout applied again, so the card pane sits beside the body
    // and is visible for the grab.
    w.window->settings().m_ListOverlay = false;
    w.pane->ApplyListPaneLayout();
    ASSERT_EQ(w.nav->opening().OpenAlbum(a, false, false, false), 0);
    ASSERT_EQ(w.nav->opening().OpenAlbum(b, false, false, false), 0);
    clsListView* lists = w.window->ListObj();
    // List 1 holds the opened albums. Tab 2 shows list 1 and tab 1 shows list 0, the favourites,
    // as the later checks confirm.
    ASSERT_EQ(lists->ListN(1), 2);
    // Both in the favourites too.
    for (const QString& f : {a, b})
        lists->AddList(0, f, QString(), 0, 2, QString(), 0, 0, 80, 60);
    ASSERT_EQ(lists->ListN(0), 2);

    // The tab button is pressed through the pane handler, not by a mouse event on the strip.
    w.pane->cmdListItem_MouseDown(2, Qt::LeftButton);
    AlbumListView* view = w.pane->listView();
    EXPECT_EQ(view->tab(), 2);
    EXPECT_TRUE(view->isVisible());
    const QImage shown = view->grab().toImage();
    // The open album (Beta, the newest entry) is card 0 with the wide blue bar.
    EXPECT_EQ(lists->AlbFolder(1, 0), b);
    // The alpha byte is masked off, so only the RGB value is compared. Only the open album's card
    // gets the blue bar, which is why the same spot beside the second card is not blue.
    EXPECT_EQ(shown.pixel(10 - 3, 13 + 30) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(shown.pixel(10 + 7, 13 + 30) & 0xFFFFFF, 0u) << "frame";
    EXPECT_EQ(shown.pixel(119, 13 + 30) & 0xFFFFFF, 0u) << "second card's strip";
    EXPECT_NE(shown.pixel(119 - 3, 13 + 30) & 0xFFFFFF, 0x0000FFu);

    // A click on the second card's frame opens it.
    mouse(view, QEvent::MouseButtonPress, QPoint(170, 40), Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, QPoint(170, 40), Qt::LeftButton);
    EXPECT_EQ(w.window->openAlbum().OpenAlbFolder, a);

    // Tab 1: a Shift-drag moves favourite 0 to place 1.
    w.pane->cmdListItem_MouseDown(1, Qt::LeftButton);
    EXPECT_EQ(view->tab(), 1);
    const QString first = lists->AlbFolder(0, 0);
    // Shift held on the move and the release makes this a reorder drag, not a click. The favourite
    // that was first ends at index 1 and no album opens.
    mouse(view, QEvent::MouseButtonPress, QPoint(60, 40), Qt::LeftButton);
    mouse(view, QEvent::MouseMove, QPoint(80, 40), Qt::NoButton, Qt::ShiftModifier);
    mouse(view, QEvent::MouseButtonRelease, QPoint(170, 40), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(lists->AlbFolder(0, 1), first);
    EXPECT_EQ(w.window->openAlbum().OpenAlbFolder, a) << "a reorder opens nothing";

    // Tab 0 shows the tree again.
    w.pane->cmdListItem_MouseDown(0, Qt::LeftButton);
    EXPECT_TRUE(w.pane->tree()->isVisible());
    EXPECT_FALSE(view->isVisible());
    w.window->Form_Unload();
}

TEST(frmMainLeftPane, MenusFollowTheOpenAlbum)
{
    const QString a = docs() + QStringLiteral("/Alpha");
    makeAlbumFolder(a, 1);
    Window w;
    ASSERT_TRUE(w.load());
    ASSERT_EQ(w.nav->opening().OpenAlbum(a, false, false, false), 0);
    const MainMenus& m = w.window->menus();
    EXPECT_TRUE(m.item(QStringLiteral("mnuFileAddPicture"))->isEnabled());
    EXPECT_TRUE(m.item(QStringLiteral("mnuEditRotation"))->isEnabled());
    // The album is closed before it is opened again, so the read-only open starts from no open
    // album.
    w.window->menus().item(QStringLiteral("mnuFileClose"))->trigger();
    // With the last argument true the album opens read-only. Adding and rotating are then
    // disabled, while select-all stays enabled.
    ASSERT_EQ(w.nav->opening().OpenAlbum(a, false, false, true), 0);
    EXPECT_EQ(w.window->ORVI1().AlbOpenMode(), QStringLiteral("ReadOnly"));
    EXPECT_FALSE(m.item(QStringLiteral("mnuFileAddPicture"))->isEnabled());
    EXPECT_FALSE(m.item(QStringLiteral("mnuEditRotation"))->isEnabled());
    EXPECT_TRUE(m.item(QStringLiteral("mnuEditAllSelect"))->isEnabled());
    // The toolbar action is found by an object name that is its Japanese label.
    auto* add = w.window->tbToolBar()->findChild<QAction*>(QStringLiteral("アルバムに写真を追加"));
    ASSERT_NE(add, nullptr);
    EXPECT_FALSE(add->isEnabled());
    w.window->Form_Unload();
}

TEST(frmMainLeftPane, PanePlacementSwitchesAndAutoHide)
{
    const QString a = docs() + QStringLiteral("/Alpha"), b = docs() + QStringLiteral("/Beta");
    makeAlbumFolder(a, 1);
    makeAlbumFolder(b, 1);
    Window w;
    ASSERT_TRUE(w.load());
    w.window->resize(1000, 700);
    w.window->show();
    ASSERT_EQ(w.nav->opening().OpenAlbum(a, false, false, false), 0);
    ASSERT_EQ(w.nav->opening().OpenAlbum(b, false, false, false), 0);
    QMenu* view = w.window->menus().menu(QStringLiteral("mnuView"));
    auto* overlay = view->findChild<QAction*>(QStringLiteral("mnuViewOveray"));
    QAction* display = w.window->menus().item(QStringLiteral("mnuViewListDisplay"));
    ASSERT_NE(overlay, nullptr);
    QWidget* body = w.window->listPane();
    auto* strip = w.window->findChild<QWidget*>(QStringLiteral("fraListItem"));
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(display->isChecked());
    EXPECT_TRUE(overlay->isChecked());
    EXPECT_TRUE(overlay->isEnabled());

    // Hidden: no pane, no tab strip, the overlay switch disabled.
    display->trigger();
    EXPECT_FALSE(w.window->listPane()->isVisible());
    EXPECT_FALSE(strip->isVisible());
    EXPECT_FALSE(overlay->isEnabled());
    display->trigger();
    EXPECT_TRUE(w.window->listPane()->isVisible());
    EXPECT_TRUE(strip->isVisible());

    // Overlaid: a card that opens its album hides the body; the slide-in shows it again.
    w.pane->cmdListItem_MouseDown(2, Qt::LeftButton);
    AlbumListView* cards = w.pane->listView();
    mouse(cards, QEvent::MouseButtonPress, QPoint(170, 40), Qt::LeftButton);
    mouse(cards, QEvent::MouseButtonRelease, QPoint(170, 40), Qt::LeftButton);
    EXPECT_EQ(w.window->openAlbum().OpenAlbFolder, a);
    EXPECT_FALSE(body->isVisible());
    // The timer handlers are called directly instead of waiting for the timers. The slide-in shows
    // the body, and the slide-out hides it only when the pointer is far enough from the pane.
    w.pane->tmrListOn_Timer();
    EXPECT_TRUE(body->isVisible());
    QWidget* pane = w.window->listPane();
    // 5 px right of the pane keeps the body shown, while 40 px right hides it.
    QCursor::setPos(pane->mapToGlobal(QPoint(pane->width() + 5, 20)));
    w.pane->tmrListOff_Timer();
    EXPECT_TRUE(body->isVisible()) << "the pointer is still beside the pane";
    QCursor::setPos(pane->mapToGlobal(QPoint(pane->width() + 40, 20)));
    w.pane->tmrListOff_Timer();
    EXPECT_FALSE(body->isVisible());

    // Side by side the body stays.
    overlay->trigger();
    EXPECT_FALSE(w.window->settings().m_ListOverlay);
    EXPECT_TRUE(body->isVisible());
    w.pane->tmrListOff_Timer();
    EXPECT_TRUE(body->isVisible());
    auto* button = strip->findChild<QWidget*>(QStringLiteral("cmdListVisible"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), QStringLiteral("並べて表示/ｵｰﾊﾞｰﾚｲ"));
    // The button's picture follows the placement: beside (white right of the pane),
    // overlaid (the pane's shadow there).
    auto picturePixel = [button] {
        return static_cast<QToolButton*>(button)->icon().pixmap(16, 16).toImage().pixel(8, 5) & 0xFFFFFF;
    };
    EXPECT_EQ(picturePixel(), 0xFFFFFFu);
    overlay->trigger();
    EXPECT_EQ(picturePixel(), 0x969696u);
    // Any mouse button on the button switches the placement.
    mouse(button, QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton);
    EXPECT_FALSE(w.window->settings().m_ListOverlay);
    EXPECT_EQ(picturePixel(), 0xFFFFFFu);
    w.window->Form_Unload();
}

TEST(frmMainLeftPane, CardMenuRemovesTheEntryFromTheList)
{
    const QString a = docs() + QStringLiteral("/Alpha"), b = docs() + QStringLiteral("/Beta");
    makeAlbumFolder(a, 1);
    makeAlbumFolder(b, 1);
    Window w;
    ASSERT_TRUE(w.load());
    w.window->show();
    ASSERT_EQ(w.nav->opening().OpenAlbum(a, false, false, false), 0);
    ASSERT_EQ(w.nav->opening().OpenAlbum(b, false, false, false), 0);
    w.pane->cmdListItem_MouseDown(2, Qt::LeftButton);
    AlbumListView* cards = w.pane->listView();
    // A right press on the second card (Alpha) opens the card menu, whose delete item names that
    // folder.
    mouse(cards, QEvent::MouseButtonPress, QPoint(170, 40), Qt::RightButton);
    auto* menu = w.window->findChild<QMenu*>(QStringLiteral("mnuFolderTreeEdit"));
    ASSERT_NE(menu, nullptr);
    auto* del = menu->findChild<QAction*>(QStringLiteral("mnuDelList"));
    ASSERT_NE(del, nullptr);
    EXPECT_EQ(del->text(), QStringLiteral("リスト削除 : ") + a);
    // The menu is hidden before the item is triggered, so its removal runs as it would after the
    // menu closes.
    menu->hide();
    del->trigger();
    EXPECT_EQ(w.window->ListObj()->ListN(1), 1);
    EXPECT_EQ(w.window->ListObj()->AlbFolder(1, 0), b);
    // The removal resets the tab's drawn marker to -1.
    EXPECT_EQ(w.window->shellState().m_ListDrawn[1], -1) << "the list was drawn again";
    w.window->Form_Unload();
}

TEST(FolderTreeViewDrives, RemovableDriveNodeFollowsItsMedium)
{
    // The fake drives stay in place only while `drives` is alive, and this tree is built on its
    // own without a main window.
    ScopedFakeDrives drives;
    drives.fake.addDrive(QStringLiteral("/"), DriveType::Removable, 0x1234, QStringLiteral("CAM"));
    // The callback returns 0 for every path it is asked about.
    FolderTreeView tree(docs(), QString(), [](const QString&) { return 0; });
    tree.BuildTreeRoot();
    QTreeWidgetItem* root = tree.node(QStringLiteral("/"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), QStringLiteral("CAM (/)"));
    // ExpandHandler is called directly each time; it reads the drive's state again, so changes to
    // the fake show up on the next call.
    tree.ExpandHandler(root);
    ASSERT_GT(root->childCount(), 0);
    EXPECT_FALSE(FolderTreeView::keyOf(root->child(0)).isEmpty()) << "filled";

    // The medium is swapped for one with another label: the node is renewed.
    drives.fake.addDrive(QStringLiteral("/"), DriveType::Removable, 0x5678, QStringLiteral("OTHER"));
    tree.ExpandHandler(root);
    EXPECT_EQ(root->text(0), QStringLiteral("OTHER (/)"));
    // Without a medium it shows its type name and nothing below it.
    drives.fake.setReady(QStringLiteral("/"), false);
    tree.ExpandHandler(root);
    EXPECT_EQ(root->text(0), QStringLiteral("リムーバブルディスク (/)"));
    EXPECT_EQ(root->childCount(), 0);
}

TEST(frmMainLeftPane, SpaceKeyOpensTheSelectedAlbumNode)
{
    makeAlbumFolder(docs() + QStringLiteral("/album"), 1);
    Window w;
    ASSERT_TRUE(w.load());
    FolderTreeView* tree = w.pane->tree();
    tree->node(docs())->setExpanded(true);
    tree->setCurrentItem(tree->node(docs() + QStringLiteral("/album")));
    // The key event carries the text " " as well as the key code, as a real key press would.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(tree, &space);
    EXPECT_EQ(w.window->openAlbum().OpenAlbFolder, docs() + QStringLiteral("/album"));
    w.window->Form_Unload();
}
