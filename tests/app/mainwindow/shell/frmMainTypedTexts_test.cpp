// A text typed or pasted into the real main window's input boxes that the album's CP932 files
// cannot hold: real keys and a real clipboard through an X server of the test's own into the
// real boxes, which leave out what cannot be stored as it comes and name it beside the box. An
// answer given whole (through the scripted prompt, or a folder name) is refused naming the
// field and every such character, and the box comes back with everything typed, the first of
// them selected, so that the user changes only it.

#include "app/dialogs/typedfield.h"
#include "app/foundation/starttables.h"
#include "app/foundation/startupvalues.h"
#include "app/mainwindow/navigation/foldertreeview.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainLeftPane.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "control/IORVI.h"
#include "platform/prompt/qtprompt.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/eventwait.h"
#include "tests/support/testenv.h"
#include "tests/support/treedigest.h"
#include "tests/support/xserver.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace zv {
namespace {

class TypedTexts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        album = test::tempDir() + QStringLiteral("/album");
        for (int i = 1; i <= 2; ++i)
            ASSERT_TRUE(test::writeFile(album + QStringLiteral("/IMG_%1.jpg").arg(i),
                                        test::tinyJpeg(8, 6, 0x102030u * unsigned(i))));
        w = std::make_unique<test::MainWindowUnderTest>();
        ASSERT_TRUE(w->window->Form_Load());
        ASSERT_NO_FATAL_FAILURE(test::openAlbumInWindow(*w->window, album));
    }
    void TearDown() override
    {
        setPromptService(&test::prompt());
        if (w) {
            w->window->ORVI1().AlbumClose(QString(), QString(), true);
            w->window->Form_Unload();
        }
        w.reset();
    }
    void run(const char* menuItem) { w->window->menus().item(QString::fromLatin1(menuItem))->trigger(); }

    QString album;
    std::unique_ptr<test::MainWindowUnderTest> w;
};

// A user at the real input box of a command, with real keys: types `typed` over what the box
// holds, pastes what the clipboard holds with Ctrl+V where paste is set, waits until the box
// shows `shown`, reads the note beside it and presses Enter. An input box that comes back after
// that is counted and cancelled.
class UserAtTheBox
{
public:
    UserAtTheBox(const QString& typed, bool paste, const QString& shown)
        : m_typed(typed), m_paste(paste), m_shown(shown)
    {
        m_poll.setInterval(20);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { look(); });
        m_poll.start();
    }

    QStringList messages;
    QString boxText; // as the keys and the paste left it
    QString note;
    int boxesAgain = 0;

private:
    void look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == m_acting)
            return;
        // With no window manager on the server, a box gets the keys once it is activated.
        if (!modal->isActiveWindow()) {
            modal->activateWindow();
            return;
        }
        m_acting = modal;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages << box->text();
            test::xdotool(QStringLiteral("key Return"));
            return;
        }
        auto* input = qobject_cast<QInputDialog*>(modal);
        auto* field = input ? input->findChild<QLineEdit*>() : nullptr;
        if (!field)
            return;
        if (m_answered) {
            ++boxesAgain;
            test::xdotool(QStringLiteral("key Escape"));
            return;
        }
        m_answered = true;
        test::xdotool(QStringLiteral("key ctrl+a type --delay 20 '") + m_typed + QLatin1Char('\''));
        if (m_paste)
            test::xdotool(QStringLiteral("key ctrl+v"));
        // The keys have reached the box once its text holds them.
        test::runEventsUntil([&] { return input->textValue() == m_shown; }, 60000);
        boxText = input->textValue();
        note = ShownTypedNote(field);
        test::xdotool(QStringLiteral("key Return"));
    }

    QString m_typed;
    bool m_paste;
    QString m_shown;
    QTimer m_poll;
    QPointer<QWidget> m_acting; // the box the keys went to last
    bool m_answered = false;
};

// The file's bytes, or nothing where it cannot be read.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The real input boxes of the window's commands take what is typed and pasted as every other box
// of the program: a character the album's CP932 files cannot hold is left out at its key and
// named in the note, no message box takes the keyboard; a control character pasted is left out
// (a tab between two characters becomes a space) and the title is stored without one, in both
// information files.
TEST_F(TypedTexts, TheInputBoxesLeaveOutWhatTheFilesCannotHoldAsItIsTypedOrPasted)
{
    ASSERT_TRUE(test::ownXServerRunning()) << "no X server for real input";
    // xdotool reads what it types in the locale's encoding. (The accented letters are on keys
    // of the server's keyboard: tests/support/xserver.h.)
    qputenv("LC_ALL", "C.UTF-8");
    QtPrompt realBoxes;
    setPromptService(&realBoxes);
    w->window->show();
    w->window->activateWindow();
    ASSERT_TRUE(test::runEventsUntil([&] { return w->window->isActiveWindow(); }, 20000));
    orvi::IORVI& control = w->window->ORVI1();

    const struct
    {
        const char* menuItem;
        QString typed;
        QString pasted; // none: no paste
        QString kept;
        QStringList named; // in the note
        std::function<QString()> read;
    } cases[] = {
        {"mnuEditComment",
         QStringLiteral("Gen\u00e8ve \u00e0 midi"),
         {},
         QStringLiteral("Genve  midi"),
         {QStringLiteral("「\u00e8」"), QStringLiteral("「\u00e0」")},
         [&] { return control.Comment(0); }},
        {"mnuChangeAlbTitle",
         QStringLiteral("Caf\u00e9 du Lac"),
         {},
         QStringLiteral("Caf du Lac"),
         {QStringLiteral("「\u00e9」")},
         [&] { return control.AlbTitle(); }},
        {"mnuEditTitle",
         QStringLiteral("abc"),
         QStringLiteral("P\tQ\x1bR\x07S\r\nT"),
         QStringLiteral("abcP QRST"),
         {QStringLiteral("「制御文字 U+001B」"), QStringLiteral("「制御文字 U+0007」"), QStringLiteral("「改行」")},
         [&] { return control.Title(0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menuItem);
        std::optional<test::SelectionOwner> clipboard;
        if (!c.pasted.isEmpty()) {
            clipboard.emplace(c.pasted, "CLIPBOARD");
            ASSERT_TRUE(clipboard->owns());
        }
        UserAtTheBox user(c.typed, !c.pasted.isEmpty(), c.kept);
        run(c.menuItem);
        EXPECT_TRUE(user.messages.isEmpty()) << user.messages.join(u'|').toStdString();
        EXPECT_EQ(user.boxesAgain, 0);
        EXPECT_EQ(user.boxText, c.kept);
        for (const QString& named : c.named)
            EXPECT_TRUE(user.note.contains(named)) << named.toStdString() << " in " << user.note.toStdString();
        EXPECT_FALSE(user.note.contains(QStringLiteral("タブ"))) << "a tab between two characters is no loss";
        EXPECT_EQ(c.read(), c.kept);
    }

    // Both information files hold the title without a control character, its line in the text
    // file whole, within the seconds an edit takes to reach the disk.
    const QString binary = album + QStringLiteral("/sFolder/PicInfo3.afi");
    const QString text = album + QStringLiteral("/TextPicInfo3.txt");
    const QByteArray title("abcP QRST");
    EXPECT_TRUE(
        test::runEventsUntil([&] { return bytesOf(binary).contains(title) && bytesOf(text).contains(title); }, 60000))
        << bytesOf(text).toStdString();
    for (const QString& file : {binary, text}) {
        const QByteArray bytes = bytesOf(file);
        for (const char* part : {"abcP\t", "Q\x1b", "R\x07", "S\r\nT", "S\nT"})
            EXPECT_FALSE(bytes.contains(part)) << file.toStdString();
    }
}

// The folder tree's label editor with real keys and the real message box: a folder name with
// a character the program's CP932 files cannot hold renames nothing, the refusal names it, and
// the editor comes back on the folder holding what was typed with the character selected, so
// that typing over it renames the folder.
TEST_F(TypedTexts, ARefusedFolderNameComesBackInTheTreeEditorWithTheCharacterSelected)
{
    ASSERT_TRUE(test::ownXServerRunning()) << "no X server for real input";
    qputenv("LC_ALL", "C.UTF-8");
    QtPrompt realBoxes;
    setPromptService(&realBoxes);
    const QString docs = QDir::homePath() + QStringLiteral("/Documents");
    const QString trips = docs + QStringLiteral("/Trips");
    ASSERT_TRUE(test::writeFile(trips + QStringLiteral("/Summer/P1.jpg"), test::tinyJpeg(8, 6, 0x2040c0)));
    const QMap<QString, QByteArray> before = test::treeDigest(trips);
    w->window->show();
    w->window->activateWindow();
    ASSERT_TRUE(test::runEventsUntil([&] { return w->window->isActiveWindow(); }, 20000));
    auto* pane = w->window->findChild<frmMainLeftPane*>();
    ASSERT_NE(pane, nullptr);
    // The tree's popup offers the rename in expert mode; the left pane shows the tree's tab.
    w->window->settings().ExpertMode = 1;
    if (!w->window->settings().m_ListDisplay)
        run("mnuViewListDisplay");
    pane->cmdListItem_MouseDown(0, Qt::LeftButton);
    FolderTreeView* tree = pane->tree();
    ASSERT_TRUE(test::runEventsUntil([&] { return tree->isVisible(); }, 10000));
    tree->ReloadNodeChildren(tree->node(docs));
    QTreeWidgetItem* node = tree->node(trips);
    ASSERT_NE(node, nullptr);
    tree->scrollToItem(node);
    // The tree lays the node out where the click below goes.
    ASSERT_TRUE(test::runEventsUntil(
        [&] {
            const QRect at = tree->visualItemRect(node);
            return at.isValid() && tree->viewport()->rect().contains(at.center());
        },
        20000));

    // The user: clicks 名前変更(&M) in the tree's popup menu, and reads each message and
    // closes it with Enter.
    QStringList messages;
    QPointer<QWidget> handled;
    int menuTicks = 0;
    QTimer user;
    user.setInterval(20);
    QObject::connect(&user, &QTimer::timeout, [&] {
        // The menu takes the click once the server shows it: the click again while it stays open.
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            auto* item = menu->findChild<QAction*>(QStringLiteral("mnuFTEditName"));
            if (!(item && menu->windowHandle() && menu->windowHandle()->isExposed()))
                ++menuTicks;
            if (item && menu->windowHandle() && menu->windowHandle()->isExposed() && ++menuTicks % 25 == 1) {
                const QPoint on = menu->mapToGlobal(menu->actionGeometry(item).center());
                test::xdotool(QStringLiteral("mousemove %1 %2 click 1").arg(on.x()).arg(on.y()));
            }
            if (menuTicks > 500) // the clicks never reached it: the test fails instead of waiting
                menu->close();
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == handled)
            return;
        if (!box->isActiveWindow()) { // no window manager: the box gets the keys once activated
            box->activateWindow();
            return;
        }
        handled = box;
        messages << box->text();
        test::xdotool(QStringLiteral("key Return"));
    });
    user.start();
    auto editor = [&]() -> QLineEdit* {
        for (QLineEdit* e : tree->findChildren<QLineEdit*>())
            if (!e->isHidden())
                return e;
        return nullptr;
    };
    const QPoint at = tree->viewport()->mapToGlobal(tree->visualItemRect(node).center());
    ASSERT_TRUE(test::xdotool(QStringLiteral("mousemove %1 %2 click 3").arg(at.x()).arg(at.y())));
    ASSERT_TRUE(test::runEventsUntil([&] { return editor() && editor()->hasFocus(); }, 20000));
    QPointer<QLineEdit> first = editor();
    ASSERT_TRUE(test::xdotool(QStringLiteral("key ctrl+a type --delay 20 'Caf\u00e9'")));
    ASSERT_TRUE(test::runEventsUntil([&] { return first && first->text() == QStringLiteral("Caf\u00e9"); }, 60000))
        << (first ? first->text().toStdString() : "gone");
    ASSERT_TRUE(test::xdotool(QStringLiteral("key Return")));
    ASSERT_TRUE(test::runEventsUntil([&] { return !messages.isEmpty() && editor() && editor() != first; }, 20000));

    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("「フォルダ名」には保存できない文字「\u00e9」")))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("入力した内容はそのまま戻します")));
    EXPECT_EQ(test::treeDigest(trips), before);
    EXPECT_FALSE(QFileInfo::exists(docs + QStringLiteral("/Caf\u00e9")));
    QLineEdit* again = editor();
    EXPECT_EQ(tree->itemWidget(tree->node(trips), 0), again);
    EXPECT_EQ(again->text(), QStringLiteral("Caf\u00e9"));
    EXPECT_EQ(again->selectedText(), QStringLiteral("\u00e9"));

    // With no window manager the window is activated again as a user's click would.
    if (!w->window->isActiveWindow())
        w->window->activateWindow();
    ASSERT_TRUE(test::runEventsUntil([&] { return again->hasFocus(); }, 20000));
    ASSERT_TRUE(test::xdotool(QStringLiteral("type --delay 20 'e'")));
    ASSERT_TRUE(test::runEventsUntil([&] { return again->text() == QStringLiteral("Cafe"); }, 60000));
    ASSERT_TRUE(test::xdotool(QStringLiteral("key Return")));
    const QString cafe = docs + QStringLiteral("/Cafe");
    EXPECT_TRUE(
        test::runEventsUntil([&] { return QFileInfo::exists(cafe + QStringLiteral("/Summer/P1.jpg")); }, 20000));
    EXPECT_FALSE(QFileInfo::exists(trips));
    ASSERT_NE(tree->node(cafe), nullptr);
    EXPECT_EQ(tree->node(cafe)->text(0), QStringLiteral("Cafe"));
    EXPECT_EQ(messages.size(), 1);
}

// Every command of the window that asks for a text going into a CP932 file: the refused
// answer comes back in the box with its first refused character selected, and the corrected
// one is stored.
TEST_F(TypedTexts, EveryTypedTextRefusedComesBackAsTypedAndTheCorrectedOneIsStored)
{
    orvi::IORVI& control = w->window->ORVI1();
    const struct
    {
        const char* menuItem;
        QString field;
        QString refused; // the character, at place 2 of the answer
        QString corrected;
        std::function<QString()> read;
        QString stored;
    } cases[] = {
        {"mnuEditTitle", QStringLiteral("タイトル"), QStringLiteral("\u00e9"), QStringLiteral("海辺"),
         [&] { return control.Title(0); }, QStringLiteral("海辺")},
        {"mnuEditComment", QStringLiteral("コメント"), QStringLiteral("😀"), QStringLiteral("晴れ"),
         [&] { return control.Comment(0); }, QStringLiteral("晴れ")},
        {"mnuChangeAlbTitle", QStringLiteral("アルバムタイトル"), QStringLiteral("\u00fc"), QStringLiteral("旅行"),
         [&] { return control.AlbTitle(); }, QStringLiteral("旅行")},
        {"mnuChangeAlbComment", QStringLiteral("アルバムコメント"), QStringLiteral("\uD55C"), QStringLiteral("夏"),
         [&] { return control.AlbComment(); }, QStringLiteral("夏")},
        {"mnuChangeFileName", QStringLiteral("ファイル名"), QStringLiteral("\u00e9"), QStringLiteral("浜辺"),
         [&] { return control.FileName(0); }, QStringLiteral("浜辺.jpg")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menuItem);
        test::prompt().clear();
        const QString typed = QStringLiteral("ab") + c.refused + QStringLiteral("cd");
        test::prompt().queueInput(typed);
        test::prompt().queueInput(c.corrected);
        run(c.menuItem);
        EXPECT_EQ(c.read(), c.stored);
        QList<ScriptedPrompt::Shown> inputs, messages;
        for (const ScriptedPrompt::Shown& s : test::prompt().shown())
            (s.isInput ? inputs : messages).append(s);
        ASSERT_EQ(inputs.size(), 2);
        const QString refusal = QStringLiteral("「") + c.field + QStringLiteral("」には保存できない文字「") +
                                c.refused + QStringLiteral("」");
        EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [&](const ScriptedPrompt::Shown& m) {
            return m.text.startsWith(refusal);
        })) << test::prompt().shownTexts().join(u'|').toStdString();
        EXPECT_EQ(inputs[1].defaultText, typed);
        EXPECT_EQ(inputs[1].selectionStart, 2);
        EXPECT_EQ(inputs[1].selectionLength, c.refused.size());
        EXPECT_EQ(inputs[1].title, inputs[0].title);
        EXPECT_EQ(inputs[1].text, inputs[0].text);
    }
}

// The album menu's rename in the real window: a name refused only once its box has closed (one
// the program keeps for itself, one already there) comes back in the box as typed, after the
// refusal; the next name renames the open album's folder, and the album stays open there.
TEST_F(TypedTexts, AnAlbumFolderNameRefusedAfterItsBoxClosedComesBackAsTyped)
{
    const QString parent = QFileInfo(album).absolutePath();
    ASSERT_TRUE(QDir().mkpath(parent + QStringLiteral("/Taken")));
    const struct
    {
        QString typed;
        QString refusal;
        QString next;
    } cases[] = {
        {QStringLiteral(" rFolder"), QStringLiteral("このフォルダ名 : rFolder は"), QStringLiteral("Trip")},
        {QStringLiteral("Taken"), QStringLiteral("このフォルダ名 : Taken と同じ名前"), QStringLiteral("Summer")},
    };
    w->window->settings().AlbumNameChangeDescription = 0; // the explanation before the box is not this test's
    QString now = album;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        test::prompt().clear();
        test::prompt().queueInput(c.typed);
        test::prompt().queueInput(c.next);
        run("mnuAlbumFolderRename");
        QList<ScriptedPrompt::Shown> inputs, messages;
        for (const ScriptedPrompt::Shown& s : test::prompt().shown())
            (s.isInput ? inputs : messages).append(s);
        ASSERT_EQ(inputs.size(), 2) << test::prompt().shownTexts().join(u'|').toStdString();
        EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [&](const ScriptedPrompt::Shown& m) {
            return m.text.startsWith(c.refusal);
        })) << test::prompt().shownTexts().join(u'|').toStdString();
        EXPECT_EQ(inputs[1].defaultText, c.typed) << "everything typed comes back";
        const QString renamed = parent + QLatin1Char('/') + c.next;
        EXPECT_TRUE(QFileInfo(renamed + QStringLiteral("/IMG_1.jpg")).isFile());
        EXPECT_FALSE(QFileInfo::exists(now));
        EXPECT_EQ(w->window->openAlbum().OpenAlbFolder, renamed);
        EXPECT_TRUE(w->window->ORVI1().AlbOpened());
        now = renamed;
    }
    EXPECT_TRUE(QDir(parent + QStringLiteral("/Taken")).isEmpty()) << "the folder of that name is left alone";
}

} // namespace
} // namespace zv
