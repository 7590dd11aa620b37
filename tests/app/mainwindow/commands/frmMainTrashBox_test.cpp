// The trash box, the title edit and the pending cut in the real main window, through the
// menu items a user chooses: pictures deleted into the trash come back through the table's
// restore button, the album reopens with them, and a title typed in the box is stored.

#include "app/foundation/starttables.h"
#include "app/foundation/startupvalues.h"
#include "app/mainwindow/commands/PictureCommands.h"
#include "app/mainwindow/navigation/clsListView.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "app/mainwindow/shell/frmMainPictureCommands.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "app/mainwindow/state/shellstate.h"
#include "app/picturetools/info/frmPicsTable.h"
#include "control/IORVI.h"
#include "platform/fs/attributes.h"
#include "platform/grid/flexgrid.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>

#include <functional>

namespace zv {
namespace {

class MainWindowTrashBox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        album = test::tempDir() + QStringLiteral("/album");
        for (int i = 1; i <= 4; ++i)
            test::writeFile(album + QStringLiteral("/IMG_%1.jpg").arg(i),
                            test::tinyJpeg(8, 6, 0x102030u * unsigned(i)));
        main = std::make_unique<test::MainWindowUnderTest>();
        ASSERT_TRUE(window().Form_Load());
        window().settings().TrashMoveDescription = 0;
        open();
    }
    void TearDown() override
    {
        if (main) {
            window().ORVI1().AlbumClose(QString(), QString(), true);
            window().Form_Unload();
        }
    }
    frmMain& window() { return *main->window; }
    void open()
    {
        orvi::IORVI& control = window().ORVI1();
        control.AlbumOpen(album, true);
        ASSERT_TRUE(control.AlbOpened());
        OpenAlbumState& state = window().openAlbum();
        state.OpenAlbFolder = album;
        state.AlbumOpenMode = control.AlbOpenMode();
        state.AlbumInfoFolder = control.AlbInfoFolder();
        state.FocusPicNo = 0;
    }
    QAction* item(const char* name) { return window().menus().item(QString::fromLatin1(name)); }
    QStringList names()
    {
        QStringList list;
        for (int i = 0; i < window().ORVI1().PicN(); ++i)
            list << window().ORVI1().FileName(int16_t(i));
        return list;
    }
    // Runs the action while the modal table it opens is handled by `inTable`.
    void withTable(QAction* action, std::function<void(frmPicsTable&)> inTable)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* table = qobject_cast<frmPicsTable*>(w); table && table->isVisible()) {
                    seen = true;
                    inTable(*table);
                    if (table->isVisible())
                        table->Command1_Click(0);
                }
        });
        action->trigger();
        EXPECT_TRUE(seen);
    }

    QString album;
    std::unique_ptr<test::MainWindowUnderTest> main;
};

TEST_F(MainWindowTrashBox, ThreeDeletedPicturesComeBackThroughTheTable)
{
    QString trashFolder = window().folders().DataFolder + QStringLiteral("/TrashPicFolder3");
    for (int k = 0; k < 3; ++k) {
        window().openAlbum().FocusPicNo = 0;
        test::prompt().queueAnswer(MsgResult::OK);
        item("mnuEditDeleteInAlb")->trigger();
    }
    ASSERT_EQ(names(), QStringList{QStringLiteral("IMG_4.jpg")});
    ASSERT_TRUE(QFile::exists(trashFolder + QStringLiteral("/IMG_2{0001}.jpg")));
    test::prompt().clear();

    // A pending cut of the one picture left is dropped when pictures come back.
    window().shellState().m_CutPicNo = 0;
    item("mnuEditPaste")->setEnabled(true);
    withTable(item("mnuFileTrashBox"), [&](frmPicsTable& table) {
        EXPECT_EQ(table.windowTitle(), QStringLiteral("ゴミ箱写真情報一覧  写真枚数 : 3"));
        auto* grid = table.findChild<FlexGrid*>(QStringLiteral("MSFlexGrid1"));
        ASSERT_NE(grid, nullptr);
        // A drag over the selection column from row 1 to row 2.
        grid->setCol(1);
        grid->setRow(1);
        grid->setRowSel(2);
        test::prompt().queueAnswer(MsgResult::OK);
        table.Command1_Click(1);
    });
    EXPECT_TRUE(test::prompt().shown().first().text.contains(QStringLiteral(" 1-2\r\n")));
    ASSERT_TRUE(window().ORVI1().AlbOpened());
    EXPECT_EQ(window().openAlbum().OpenAlbFolder, album);
    EXPECT_EQ(names(), (QStringList{"IMG_4.jpg", "IMG_1.jpg", "IMG_2.jpg"}));
    EXPECT_TRUE(QFile::exists(album + QStringLiteral("/IMG_1.jpg")));
    EXPECT_FALSE(QFile::exists(trashFolder + QStringLiteral("/IMG_2{0001}.jpg")));
    EXPECT_EQ(window().shellState().m_CutPicNo, -1);
    EXPECT_FALSE(item("mnuEditPaste")->isEnabled());

    // 空にする takes the last entry for good.
    test::prompt().clear();
    withTable(item("mnuFileTrashBox"), [&](frmPicsTable& table) {
        EXPECT_TRUE(table.windowTitle().endsWith(QStringLiteral(" : 1")));
        test::prompt().queueAnswer(MsgResult::OK);
        table.Command1_Click(3);
    });
    EXPECT_FALSE(QFile::exists(trashFolder + QStringLiteral("/IMG_3{0002}.jpg")));
    withTable(item("mnuFileTrashBox"),
              [&](frmPicsTable& table) { EXPECT_TRUE(table.windowTitle().endsWith(QStringLiteral(" : 0"))); });
}

// The trash's information folders stay hidden: 空にする keeps the trash folder's list of
// hidden names, and a delete into a trash whose list was lost earlier writes it again.
TEST_F(MainWindowTrashBox, EmptyingKeepsTheTrashInformationFoldersHidden)
{
    const QString trashFolder = window().folders().DataFolder + QStringLiteral("/TrashPicFolder3");
    const QStringList infoFolders{QStringLiteral("rFolder"), QStringLiteral("sFolder")};
    auto listed = [&] {
        QStringList names = hiddenList(trashFolder);
        names.sort();
        return names;
    };
    auto deleteFirst = [&] {
        window().openAlbum().FocusPicNo = 0;
        test::prompt().queueAnswer(MsgResult::OK);
        item("mnuEditDeleteInAlb")->trigger();
    };
    deleteFirst();
    ASSERT_EQ(listed(), infoFolders);

    withTable(item("mnuFileTrashBox"), [&](frmPicsTable& table) {
        test::prompt().queueAnswer(MsgResult::OK);
        table.Command1_Click(3);
    });
    EXPECT_FALSE(QFile::exists(trashFolder + QStringLiteral("/IMG_1{0000}.jpg")));
    EXPECT_EQ(listed(), infoFolders) << "after emptying";
    deleteFirst();
    EXPECT_EQ(listed(), infoFolders) << "after a new delete";

    // A trash emptied by an earlier version lost its list; the next delete writes it again.
    ASSERT_TRUE(QFile::remove(trashFolder + QStringLiteral("/.hidden")));
    deleteFirst();
    EXPECT_EQ(listed(), infoFolders) << "after a delete into a trash without its list";
    EXPECT_EQ(names().size(), 1);
}

TEST_F(MainWindowTrashBox, TitleEditTrimsAndDeletes)
{
    QAction* title = item("mnuEditTitle");
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->isEnabled());
    window().openAlbum().FocusPicNo = 1;
    const struct
    {
        QString typed;
        QString stored;
    } cases[] = {
        {QStringLiteral("abc　 "), QStringLiteral("abc")},
        {QStringLiteral("ABC"), QStringLiteral("ABC")}, // a correction of letter case is stored
        {QString(), QStringLiteral("ABC")},             // Cancel
        {QStringLiteral("　"), QString()},              // a blank deletes
        {QStringLiteral("雪\r\n\r\n"), QStringLiteral("雪")},
        // An input method's wave dash is stored as the one CP932 holds, not refused.
        {QStringLiteral("東京\u301C大阪"), QStringLiteral("東京\uFF5E大阪")},
        {QStringLiteral("雪😀"), QStringLiteral("東京\uFF5E大阪")}, // CP932 cannot hold it: refused
    };
    for (const auto& c : cases) {
        test::prompt().clear();
        test::prompt().queueInput(c.typed);
        test::prompt().queueInput(QString()); // a refused title comes back as typed: Cancel then
        title->trigger();
        EXPECT_EQ(window().ORVI1().Title(1), c.stored) << c.typed.toStdString();
        ASSERT_FALSE(test::prompt().shown().isEmpty());
        EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("タイトル編集"));
    }
    EXPECT_TRUE(test::prompt().shown()[0].text.startsWith(QStringLiteral("写真番号 2 番の\r\n")));
    ASSERT_EQ(test::prompt().shown().size(), 3); // the refusal, and the box again holding what was typed
    EXPECT_EQ(test::prompt().shown()[2].defaultText, QStringLiteral("雪😀"));
}

TEST_F(MainWindowTrashBox, AddedPictureDropsAPendingCut)
{
    auto* commands = window().findChild<frmMainPictureCommands*>();
    ASSERT_NE(commands, nullptr);
    window().openAlbum().FocusPicNo = 2;
    item("mnuEditCut")->trigger();
    ASSERT_EQ(window().shellState().m_CutPicNo, 2);
    const QString outside = test::tempDir() + QStringLiteral("/new.jpg");
    test::writeFile(outside, test::tinyJpeg(8, 6));
    commands->commands().AddDroppedFiles({outside});
    EXPECT_EQ(window().ORVI1().PicN(), 5);
    EXPECT_EQ(window().shellState().m_CutPicNo, -1);
    EXPECT_FALSE(item("mnuEditPaste")->isEnabled());
}

TEST_F(MainWindowTrashBox, BatchItemsStandHiddenAtTheEndOfTheAlbumMenu)
{
    QMenu* menu = window().menus().menu(QStringLiteral("mnuAlbum"));
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    ASSERT_GE(actions.size(), 3);
    QStringList last;
    for (QAction* a : actions.mid(actions.size() - 3)) {
        last << a->objectName();
        EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
    }
    EXPECT_EQ(last, (QStringList{"mnuAlbumBar6", "mnuAlbumAllThumb", "mnuAlbumQuit"}));
    // With an album open the batch refuses to start.
    item("mnuAlbumAllThumb")->trigger();
    ASSERT_FALSE(test::prompt().shown().isEmpty());
    EXPECT_EQ(test::prompt().shown().last().text, QStringLiteral("現在開いているアルバムを閉じてからにして下さい。"));
}

// An album in a folder whose path CP932 cannot hold: the trash table, the album lists and
// the shelves name each album in CP932. The user is told which character stops them and
// to rename the folder; nothing moves and nothing is listed under an altered name.
TEST(MainWindowUnstorableFolder, TrashListsAndFavouritesSayWhyAndChangeNothing)
{
    const QString album = test::tempDir() + QStringLiteral("/Photos/Café");
    for (int i = 1; i <= 2; ++i)
        ASSERT_TRUE(test::writeFile(album + QStringLiteral("/IMG_%1.jpg").arg(i),
                                    test::tinyJpeg(8, 6, 0x203040u * unsigned(i))));
    test::MainWindowUnderTest main;
    frmMain& w = *main.window;
    ASSERT_TRUE(w.Form_Load());
    w.settings().TrashMoveDescription = 0;
    w.settings().NewAlbumMakeDescription = 0;
    auto* nav = w.findChild<frmMainNavigation*>();
    ASSERT_NE(nav, nullptr);
    test::prompt().clear();
    auto told = [](const char* words) {
        int n = 0;
        for (const auto& box : test::prompt().shown())
            if (box.text.contains(QString::fromUtf8(words)) && box.text.contains(QStringLiteral("「é」")) &&
                box.text.contains(QStringLiteral("/Photos/Café")) &&
                box.text.contains(QStringLiteral("フォルダ名を変更")))
                ++n;
        return n;
    };

    ASSERT_EQ(nav->opening().OpenAlbum(album, false, false, false), 0);
    orvi::IORVI& c = w.ORVI1();
    ASSERT_TRUE(c.AlbOpened());
    EXPECT_EQ(told("アルバムリストと本棚に載せることができません。"), 1)
        << test::prompt().shownTexts().join(u'|').toStdString();
    // Told once for the album, not at every change of it.
    c.setTitle(0, QStringLiteral("題"));
    w.menus().item(QStringLiteral("mnuEditFavorits"))->trigger();
    EXPECT_EQ(told("「お気に入り」に追加できませんでした。"), 1)
        << test::prompt().shownTexts().join(u'|').toStdString();
    EXPECT_EQ(w.ListObj()->ListN(0), 0);
    EXPECT_EQ(told("アルバムリストと本棚に載せることができません。"), 1);

    c.setSelected(0, true);
    w.openAlbum().FocusPicNo = 0;
    w.menus().item(QStringLiteral("mnuEditDeleteInAlb"))->trigger();
    EXPECT_EQ(told("写真をｾﾞﾝﾄﾞﾗﾎﾞﾘｽﾄのゴミ箱に移動できません。"), 1)
        << test::prompt().shownTexts().join(u'|').toStdString();
    EXPECT_EQ(c.PicN(), 2);
    EXPECT_TRUE(QFileInfo::exists(album + QStringLiteral("/IMG_1.jpg")));
    const QString trash = w.folders().TrashFolder;
    EXPECT_EQ(QDir(trash).entryList({QStringLiteral("*.jpg")}, QDir::Files), QStringList());
    c.AlbumClose(QString(), QString(), true);
    w.Form_Unload();
}

} // namespace
} // namespace zv
