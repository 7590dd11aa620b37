// The folder commands inside the real main window: the folder tree's rename item starts
// a label edit on the pressed node, and its end renames the folder on disk, carries the
// open album along and clears the pending paste state; a refused name comes back in the
// editor as typed. The Album menu's lock commands are connected.

#include "app/foundation/starttables.h"
#include "app/foundation/startupvalues.h"
#include "app/mainwindow/navigation/foldertreeview.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainFolderCommands.h"
#include "app/mainwindow/shell/frmMainLeftPane.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "control/IORVI.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/testenv.h"
#include "tests/support/treedigest.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSettings>
#include <QTimer>

using namespace zv;

namespace {

struct Window : test::MainWindowUnderTest
{
    frmMainLeftPane* pane = nullptr;
    frmMainFolderCommands* commands = nullptr;
    bool load()
    {
        if (!window->Form_Load())
            return false;
        pane = window->findChild<frmMainLeftPane*>();
        commands = window->findChild<frmMainFolderCommands*>();
        window->settings().NewAlbumMakeDescription = 0;
        window->settings().ExpertMode = 1;
        return pane && commands;
    }
};

QString docs()
{
    return QDir::homePath() + QStringLiteral("/Documents");
}

void makeAlbumFolder(const QString& folder, int pictures)
{
    for (int i = 1; i <= pictures; ++i)
        test::writeFile(folder + QStringLiteral("/P%1.jpg").arg(i), test::tinyJpeg(64, 48, 0x2040c0));
}

// A right press on the node, as the user starts the tree's popup menu.
void pressOn(FolderTreeView* tree, QTreeWidgetItem* node)
{
    tree->scrollToItem(node);
    const QPoint p = tree->visualItemRect(node).center();
    QMouseEvent e(QEvent::MouseButtonPress, p, tree->viewport()->mapToGlobal(p), Qt::RightButton, Qt::RightButton,
                  Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &e);
}

// The label editor open on the tree. The editor of an earlier edit may wait for its deferred
// deletion, hidden: the one the user types into is the one not hidden.
QLineEdit* openEditor(FolderTreeView* tree)
{
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : tree->findChildren<QLineEdit*>())
        if (!e->isHidden())
            editor = e;
    return editor;
}

// A key pressed in the editor, and what the window does about it.
void press(QLineEdit* editor, Qt::Key key)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(editor, &e);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Types the new label into the open editor and ends the edit with Enter. The rename item
// opens the editor from the event loop, once its menu has gone.
bool typeLabel(FolderTreeView* tree, const QString& text)
{
    QCoreApplication::processEvents();
    QLineEdit* editor = openEditor(tree);
    if (!editor)
        return false;
    editor->setText(text);
    press(editor, Qt::Key_Return);
    return true;
}

} // namespace

TEST(frmMainFolderCommands, TheTreeRenamesAFolderByLabelEdit)
{
    makeAlbumFolder(docs() + QStringLiteral("/Trips/Summer"), 2);
    Window w;
    ASSERT_TRUE(w.load());
    w.window->show();
    FolderTreeView* tree = w.pane->tree();
    tree->node(docs())->setExpanded(true);
    tree->node(docs() + QStringLiteral("/Trips"))->setExpanded(true);
    const QString summer = docs() + QStringLiteral("/Trips/Summer");
    ASSERT_EQ(w.commands->OpenAlbum(summer, false, false, false), 0);
    PendingPasteState& pending = w.window->pendingPaste();
    pending.MoveSetMode = PendingPasteState::FolderCopy;
    pending.m_MarkedNode = summer;

    QTreeWidgetItem* trips = tree->node(docs() + QStringLiteral("/Trips"));
    ASSERT_NE(trips, nullptr);
    pressOn(tree, trips);
    EXPECT_EQ(pending.m_HitNode, docs() + QStringLiteral("/Trips"));
    auto* rename = tree->findChild<QAction*>(QStringLiteral("mnuFTEditName"));
    ASSERT_NE(rename, nullptr);
    rename->trigger();
    ASSERT_TRUE(typeLabel(tree, QStringLiteral("Journeys")));

    const QString journeys = docs() + QStringLiteral("/Journeys");
    EXPECT_FALSE(QFileInfo::exists(docs() + QStringLiteral("/Trips")));
    EXPECT_TRUE(QFileInfo::exists(journeys + QStringLiteral("/Summer/P1.jpg")));
    QTreeWidgetItem* node = tree->node(journeys);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(0), QStringLiteral("Journeys"));
    EXPECT_EQ(tree->node(docs() + QStringLiteral("/Trips")), nullptr);
    EXPECT_FALSE(node->flags() & Qt::ItemIsEditable) << "the tree does not edit labels by itself";
    EXPECT_TRUE(w.window->ORVI1().AlbOpened());
    EXPECT_EQ(w.window->openAlbum().OpenAlbFolder, journeys + QStringLiteral("/Summer"));
    EXPECT_EQ(pending.MoveSetMode, 0);
    EXPECT_TRUE(pending.m_MarkedNode.isEmpty());
    EXPECT_TRUE(pending.m_HitNode.isEmpty());
    EXPECT_TRUE(test::prompt().shown().isEmpty());

    // The documents folder is never renamed from the tree.
    test::prompt().clear();
    pressOn(tree, tree->node(docs()));
    rename->trigger();
    QCoreApplication::processEvents();
    if (openEditor(tree))
        typeLabel(tree, QStringLiteral("Papers"));
    EXPECT_TRUE(QFileInfo::exists(docs()));
    EXPECT_EQ(tree->node(docs())->text(0), QFileInfo(docs()).fileName());
    w.window->Form_Unload();
}

// A name refused in the label editor renames nothing and says why, naming what is refused;
// the editor comes back on the node holding what was typed, the part to change selected, so
// that nothing typed is lost. Escape there puts the old label back; a corrected name renames.
TEST(frmMainFolderCommands, ARefusedLabelComesBackInTheEditorAsTyped)
{
    const QString trips = docs() + QStringLiteral("/Trips");
    const QString summer = trips + QStringLiteral("/Summer");
    makeAlbumFolder(summer, 2);
    ASSERT_TRUE(QDir().mkpath(docs() + QStringLiteral("/Taken")));
    Window w;
    ASSERT_TRUE(w.load());
    w.window->show();
    FolderTreeView* tree = w.pane->tree();
    tree->node(docs())->setExpanded(true);
    tree->node(trips)->setExpanded(true);
    ASSERT_EQ(w.commands->OpenAlbum(summer, false, false, false), 0);
    auto* rename = tree->findChild<QAction*>(QStringLiteral("mnuFTEditName"));
    ASSERT_NE(rename, nullptr);
    const QMap<QString, QByteArray> before = test::treeDigest(trips);
    const QStringList folders = QDir(docs()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);

    const struct
    {
        QString typed;
        QString message; // how the refusal begins
        QString selected;
    } cases[] = {
        // Characters the program's CP932 files cannot hold: each is named, the first selected.
        {QStringLiteral("Caf\u00e9"), QStringLiteral("「フォルダ名」には保存できない文字「\u00e9」が含まれて"),
         QStringLiteral("\u00e9")},
        {QStringLiteral("旅\U0001F600と\U0001F30A"),
         QStringLiteral("「フォルダ名」には保存できない文字「\U0001F600」「\U0001F30A」が含まれて"),
         QStringLiteral("\U0001F600")},
        // Names refused for themselves: the whole name is selected.
        {QStringLiteral("rFolder"),
         QStringLiteral("このフォルダ名 : rFolder は\r\nゼンドラボリストでは使用できません。"),
         QStringLiteral("rFolder")},
        {QStringLiteral("a:b"), QStringLiteral("このフォルダ名 : a:b はフォルダ名として不適当です。"),
         QStringLiteral("a:b")},
        {QStringLiteral("Taken"),
         QStringLiteral("このフォルダ名 : Taken と同じ名前のフォルダまたはファイルが既にあります。"),
         QStringLiteral("Taken")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        test::prompt().clear();
        pressOn(tree, tree->node(trips));
        rename->trigger();
        test::prompt().queueAnswer(MsgResult::OK);
        ASSERT_TRUE(typeLabel(tree, c.typed));
        ASSERT_EQ(test::prompt().shown().size(), 1);
        EXPECT_EQ(test::prompt().shown().first().title, QStringLiteral("フォルダ名変更"));
        EXPECT_TRUE(test::prompt().shown().first().text.startsWith(c.message))
            << test::prompt().shown().first().text.toStdString();
        EXPECT_EQ(test::treeDigest(trips), before);
        EXPECT_EQ(QDir(docs()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), folders);
        EXPECT_TRUE(w.window->ORVI1().AlbOpened());
        EXPECT_EQ(w.window->openAlbum().OpenAlbFolder, summer);

        QTreeWidgetItem* node = tree->node(trips);
        ASSERT_NE(node, nullptr);
        QLineEdit* editor = openEditor(tree);
        ASSERT_NE(editor, nullptr) << "the editor comes back";
        EXPECT_EQ(tree->itemWidget(node, 0), editor);
        EXPECT_EQ(editor->text(), c.typed);
        EXPECT_EQ(editor->selectedText(), c.selected);
        press(editor, Qt::Key_Escape);
        EXPECT_EQ(openEditor(tree), nullptr);
        EXPECT_EQ(node->text(0), QStringLiteral("Trips"));
        EXPECT_FALSE(node->flags() & Qt::ItemIsEditable);
        EXPECT_EQ(test::prompt().shown().size(), 1) << "Escape ends the rename without a word";
    }

    // An editor the tree ends by itself (another node made current by the program) ends the
    // rename: the old label back, nothing renamed, and the tree edits no label by itself after.
    test::prompt().clear();
    pressOn(tree, tree->node(trips));
    rename->trigger();
    test::prompt().queueAnswer(MsgResult::OK);
    ASSERT_TRUE(typeLabel(tree, QStringLiteral("Caf\u00e9")));
    ASSERT_NE(openEditor(tree), nullptr);
    tree->setCurrentItem(tree->node(docs()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(openEditor(tree), nullptr);
    ASSERT_NE(tree->node(trips), nullptr);
    EXPECT_EQ(tree->node(trips)->text(0), QStringLiteral("Trips"));
    EXPECT_FALSE(tree->node(trips)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(test::treeDigest(trips), before);
    EXPECT_EQ(test::prompt().shown().size(), 1);

    // The refused character typed over in the editor that came back: the folder is renamed,
    // its album carried along.
    test::prompt().clear();
    pressOn(tree, tree->node(trips));
    rename->trigger();
    test::prompt().queueAnswer(MsgResult::OK);
    ASSERT_TRUE(typeLabel(tree, QStringLiteral("Caf\u00e9")));
    QLineEdit* editor = openEditor(tree);
    ASSERT_NE(editor, nullptr);
    editor->insert(QStringLiteral("e"));
    press(editor, Qt::Key_Return);
    const QString cafe = docs() + QStringLiteral("/Cafe");
    EXPECT_FALSE(QFileInfo::exists(trips));
    EXPECT_TRUE(QFileInfo::exists(cafe + QStringLiteral("/Summer/P1.jpg")));
    ASSERT_NE(tree->node(cafe), nullptr);
    EXPECT_EQ(tree->node(cafe)->text(0), QStringLiteral("Cafe"));
    EXPECT_EQ(w.window->openAlbum().OpenAlbFolder, cafe + QStringLiteral("/Summer"));
    EXPECT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(openEditor(tree), nullptr);
    w.window->Form_Unload();
}

// A right click on a node shows the popup menu with its items enabled, while the tree
// itself takes no mouse input; the tree takes input again when the menu has closed.
TEST(frmMainFolderCommands, TheTreePopupCanBeUsedWhileTheTreeWaits)
{
    makeAlbumFolder(docs() + QStringLiteral("/Trip"), 1);
    Window w;
    ASSERT_TRUE(w.load());
    w.window->show();
    FolderTreeView* tree = w.pane->tree();
    tree->node(docs())->setExpanded(true);
    QTreeWidgetItem* trip = tree->node(docs() + QStringLiteral("/Trip"));
    ASSERT_NE(trip, nullptr);
    tree->scrollToItem(trip);
    const QPoint p = tree->visualItemRect(trip).center();
    pressOn(tree, trip);
    // The menu comes up after the release, from the event loop; it is looked at while open.
    QMouseEvent release(QEvent::MouseButtonRelease, p, tree->viewport()->mapToGlobal(p), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &release);
    bool shown = false, menuEnabled = false, openEnabled = false, treeTakesMouse = true;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        shown = menu->objectName() == QStringLiteral("mnuFolderTreePopUp");
        menuEnabled = menu->isEnabled();
        QAction* open = tree->findChild<QAction*>(QStringLiteral("mnuFTEOpen"));
        openEnabled = open && open->isVisible() && open->isEnabled() && menu->actionGeometry(open).isValid();
        treeTakesMouse = tree->viewport()->isEnabled();
        menu->close();
    });
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(menuEnabled) << "a disabled popup offers nothing to choose";
    EXPECT_TRUE(openEnabled);
    EXPECT_FALSE(treeTakesMouse);
    EXPECT_TRUE(tree->viewport()->isEnabled());
    EXPECT_TRUE(tree->isEnabled());
    w.window->Form_Unload();
}

TEST(frmMainFolderCommands, TheAlbumMenuLocksTheOpenAlbum)
{
    makeAlbumFolder(docs() + QStringLiteral("/Album"), 1);
    Window w;
    ASSERT_TRUE(w.load());
    ASSERT_EQ(w.commands->OpenAlbum(docs() + QStringLiteral("/Album"), false, false, false), 0);
    QAction* lock = w.window->menus().item(QStringLiteral("mnuAlbumEditDisable"));
    ASSERT_NE(lock, nullptr);
    test::prompt().queueAnswer(MsgResult::OK);
    lock->setEnabled(true);
    lock->trigger();
    EXPECT_EQ(w.window->ORVI1().AlbOpenMode(), QStringLiteral("ReadOnly"));
    EXPECT_TRUE(w.commands->editLock().IsEditLockedAlbum(docs() + QStringLiteral("/Album")));
    EXPECT_TRUE(w.window->menus().item(QStringLiteral("mnuAlbumEditEnable"))->isEnabled());
    w.window->Form_Unload();
}
