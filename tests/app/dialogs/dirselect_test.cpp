/*
 * Tests the folder-choosing dialog and the helpers it rests on: the recent-path lists kept in a
 * SettingsStore as a prefix plus Count key and numbered entries, the back list filled by Up steps,
 * the sorting of a folder into album, picture or plain folder, and frmDirSelectBox itself. Each
 * dialog test seeds the fixture's store, opens the dialog at a start folder, acts on controls
 * found by name from inside the modal loop through execWith, and then checks Folder() and what the
 * store holds afterwards. Tests that raise messages or input boxes queue their answers on the test
 * prompt before exec, so nothing waits on a person.
 */
#include "app/dialogs/backlist.h"
#include "app/dialogs/folderbuttons.h"
#include "app/dialogs/folderkind.h"
#include "app/dialogs/folderlistbox.h"
#include "app/dialogs/frmDirSelectBox.h"
#include "app/dialogs/recentpaths.h"
#include "app/dialogs/twips.h"
#include "app/foundation/pathhelpers.h"
#include "app/foundation/settingsstore.h"
#include "tests/app/dialogs/dialogtest.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace zv;
using zv::test::child;
using zv::test::execWith;

namespace {

// Only jpg and jpeg count as pictures; the FolderKind test still expects its upper-case .JPG files
// to count, so the extension match is expected to ignore case.
PictureTypes jpegTypes()
{
    PictureTypes t;
    t.PicExt = {QStringLiteral("jpg"), QStringLiteral("jpeg")};
    return t;
}

// Returns the path so a folder can be made and named in one expression; the result of mkpath is
// ignored, so a folder that could not be made shows up only as a failed expectation later.
QString makeDir(const QString& path)
{
    QDir().mkpath(path);
    return path;
}

} // namespace

// Ten choices fill the list newest first. Choosing "/P/3" replaces "/p/3" at the top instead of
// adding a second entry, so the size stays 10. An eleventh distinct path then pushes out the
// oldest, "/p/0".
TEST(RecentPaths, NewestFirstCaseInsensitiveDuplicatesMoveEleventhDropped)
{
    QStringList list;
    for (int i = 0; i < 10; ++i)
        list = RecentPaths::chosen(list, QStringLiteral("/p/%1").arg(i));
    EXPECT_EQ(list.first(), QStringLiteral("/p/9"));
    EXPECT_EQ(list.last(), QStringLiteral("/p/0"));
    list = RecentPaths::chosen(list, QStringLiteral("/P/3"));
    EXPECT_EQ(list.size(), 10);
    EXPECT_EQ(list.first(), QStringLiteral("/P/3"));
    EXPECT_FALSE(list.contains(QStringLiteral("/p/3")));
    list = RecentPaths::chosen(list, QStringLiteral("/p/new"));
    EXPECT_EQ(list.size(), 10);
    EXPECT_FALSE(list.contains(QStringLiteral("/p/0"))) << "the eleventh is lost";

    // save writes the count under prefix plus "Count" and each entry under prefix plus its index,
    // with the newest at index 0. load reads them back as the same list.
    SettingsStore store;
    RecentPaths::save(store, QStringLiteral("DBeforePath"), list);
    EXPECT_EQ(store.GetSettingValue(QStringLiteral("DBeforePathCount")).toInt(), 10);
    EXPECT_EQ(store.GetSettingValue(QStringLiteral("DBeforePath0")).toString(), QStringLiteral("/p/new"));
    EXPECT_EQ(RecentPaths::load(store, QStringLiteral("DBeforePath")), list);
}

// One entry the settings file (CP932) cannot hold costs only that entry at the next start,
// for both lists, whether the file was written by this save or by an older one that stored
// the full count with the entry missing. The count is an Integer (variant tag 2).
TEST(RecentPaths, AnEntryTheSettingsFileCannotHoldIsLeftOutAndTheRestComeBack)
{
    // The first path is the entry the comment above says the file cannot hold, so after a reload
    // only the other two are expected, in their order.
    const QStringList typed{QStringLiteral("/home/u/Café"), QStringLiteral("/home/u/Photos/2024"),
                            QStringLiteral("/home/u/旅行")};
    const QStringList kept{QStringLiteral("/home/u/Photos/2024"), QStringLiteral("/home/u/旅行")};
    // Both recent lists go through the same steps, and each pass writes its file to the same path.
    for (const QString prefix : {QStringLiteral("DBeforePath"), QStringLiteral("FBeforePath")}) {
        SCOPED_TRACE(prefix.toStdString());
        const QString path = zv::test::tempDir() + QStringLiteral("/SettingInfo.afi");
        {
            // The inner scope ends this store before the bytes are read and a second store loads
            // the same file.
            SettingsStore store(path);
            RecentPaths::save(store, prefix, typed);
            ASSERT_TRUE(store.SaveSettingInfo());
        }
        const QByteArray bytes = zv::test::readFile(path);
        const QByteArray countKey = (prefix + QStringLiteral("Count")).toLatin1();
        // The raw file is searched for the Count key name. The four bytes after it are expected to
        // be the tag 2 and then a count of 2, each a 16-bit little-endian word. The save counts
        // only the two entries it could store, not the three it was given.
        const qsizetype at = bytes.indexOf(countKey);
        ASSERT_GE(at, 0);
        EXPECT_EQ(bytes.mid(at + countKey.size(), 4), QByteArray("\x02\x00\x02\x00", 4));
        SettingsStore next(path);
        next.LoadSettingInfo();
        EXPECT_EQ(RecentPaths::load(next, prefix), kept);

        // The older form: the count says three, the first entry is absent.
        SettingsStore older;
        // The count is written as qint16 so it carries the same Integer type a save gives it.
        // Index 0 is left out on purpose, and load is expected to skip the gap and return the two
        // entries that are present.
        older.SetSettingValue(prefix + QStringLiteral("Count"), qint16(3));
        older.SetSettingValue(prefix + QStringLiteral("1"), kept[0]);
        older.SetSettingValue(prefix + QStringLiteral("2"), kept[1]);
        EXPECT_EQ(RecentPaths::load(older, prefix), kept);
    }
}

// Each up returns the parent folder and records the folder it left. back returns the recorded
// folders newest first until none are left.
TEST(BackList, UpThreeTimesAndBackThreeTimes)
{
    BackList b;
    EXPECT_EQ(*b.up(QStringLiteral("/a/b/c")), QStringLiteral("/a/b"));
    EXPECT_EQ(*b.up(QStringLiteral("/a/b")), QStringLiteral("/a"));
    EXPECT_EQ(*b.up(QStringLiteral("/a")), QStringLiteral("/"));
    // Up from the root returns nothing and records no step, because the first back afterwards
    // yields "/a" and not "/".
    EXPECT_FALSE(b.up(QStringLiteral("/"))) << "nothing above the root";
    EXPECT_EQ(*b.back(), QStringLiteral("/a"));
    EXPECT_EQ(*b.back(), QStringLiteral("/a/b"));
    EXPECT_EQ(*b.back(), QStringLiteral("/a/b/c"));
    EXPECT_FALSE(b.canGoBack());
    EXPECT_FALSE(b.back());
}

// The path has 30 "/d" levels, so 25 ups all succeed and try to record 25 steps. The depth is
// expected to stop at kSize - 1, which keeps only the newest steps, and back then walks exactly
// that many before returning nothing.
TEST(BackList, DeepFoldersForgetTheOldestStep)
{
    QString path;
    for (int i = 0; i < 30; ++i)
        path += QStringLiteral("/d");
    BackList b;
    for (int i = 0; i < 25; ++i)
        path = *b.up(path);
    EXPECT_EQ(b.depth(), BackList::kSize - 1);
    int backs = 0;
    while (b.back())
        ++backs;
    EXPECT_EQ(backs, BackList::kSize - 1);
}

// Four folders are built. album has the sFolder/PicInfo3.afi marker and 12 jpg files and is
// expected to be kind 1. pictures has 12 .JPG files plus a hidden jpg and a text file and is
// expected to be kind 2 with a count of 12, so neither extra file is counted. plain is empty and
// is kind 0. textinfo holds only TextPicInfo2.txt and is still kind 1.
TEST(FolderKind, AlbumPictureAndPlainFolders)
{
    const QString root = zv::test::tempDir();
    const QString album = makeDir(root + QStringLiteral("/album"));
    zv::test::writeFile(album + QStringLiteral("/sFolder/PicInfo3.afi"), "x");
    const QString pictures = makeDir(root + QStringLiteral("/pictures"));
    for (int i = 0; i < 12; ++i) {
        zv::test::writeFile(album + QStringLiteral("/p%1.jpg").arg(i), "x");
        zv::test::writeFile(pictures + QStringLiteral("/p%1.JPG").arg(i), "x");
    }
    zv::test::writeFile(pictures + QStringLiteral("/.hidden.jpg"), "x");
    zv::test::writeFile(pictures + QStringLiteral("/notes.txt"), "x");
    const QString plain = makeDir(root + QStringLiteral("/plain"));
    const QString textInfo = makeDir(root + QStringLiteral("/textinfo"));
    zv::test::writeFile(textInfo + QStringLiteral("/TextPicInfo2.txt"), "x");

    const PictureTypes types = jpegTypes();
    int n = 0;
    EXPECT_EQ(GetFolderKind(album, n, types), 1);
    EXPECT_EQ(folderKindText(1, n), QStringLiteral("ｱﾙﾊﾞﾑﾌｫﾙﾀﾞ　画像数 : 12"));
    n = 0;
    EXPECT_EQ(GetFolderKind(pictures, n, types), 2);
    EXPECT_EQ(folderKindText(2, n), QStringLiteral("画像ﾌｫﾙﾀﾞ　画像数 : 12"));
    n = 0;
    EXPECT_EQ(GetFolderKind(plain, n, types), 0);
    EXPECT_EQ(folderKindText(0, n), QStringLiteral("フォルダ"));
    // With n at -1 before the call, only the kind is checked here. It is expected to be 2 whatever
    // value n starts with.
    n = -1;
    EXPECT_EQ(GetFolderKind(pictures, n, types), 2);
    n = 0;
    EXPECT_EQ(GetFolderKind(textInfo, n, types), 1);
}

// Each test gets a fresh store and jpeg-only types. The dialog writes its recent list into this
// same store, because the tests read the list back from it after the dialog closes.
class frmDirSelectBoxTest : public ::testing::Test
{
protected:
    SettingsStore store;
    PictureTypes types = jpegTypes();
};

// The recent list holds "/x" and the start folder spelled as "/TRIP". Opening "/Trip" keeps the
// count at 2, puts the opened spelling at index 0 and moves "/x" down, so the case-different
// duplicate is replaced and not added. Command1(0) is the open button, and Text2 shows the
// plain-folder kind text for the empty folder.
TEST_F(frmDirSelectBoxTest, OpenMovesTheFolderToTheTopOfTheRecentList)
{
    const QString root = zv::test::tempDir();
    const QString a = makeDir(root + QStringLiteral("/Trip"));
    store.SetSettingValue(QStringLiteral("DBeforePathCount"), 2);
    store.SetSettingValue(QStringLiteral("DBeforePath0"), QStringLiteral("/x"));
    store.SetSettingValue(QStringLiteral("DBeforePath1"), root + QStringLiteral("/TRIP"));
    frmDirSelectBox dlg(store, types);
    dlg.setInitDir(a);
    dlg.setWindowTitle(QStringLiteral("アルバムを選択してください"));
    execWith(dlg, [&] {
        EXPECT_EQ(child<QComboBox>(dlg, "Combo1")->currentText(), a);
        EXPECT_EQ(child<QLineEdit>(dlg, "Text2")->text(), QStringLiteral("フォルダ"));
        child<QPushButton>(dlg, "Command1", 0)->click();
    });
    EXPECT_EQ(dlg.Folder(), a);
    EXPECT_EQ(store.GetSettingValue(QStringLiteral("DBeforePathCount")).toInt(), 2);
    EXPECT_EQ(store.GetSettingValue(QStringLiteral("DBeforePath0")).toString(), a);
    EXPECT_EQ(store.GetSettingValue(QStringLiteral("DBeforePath1")).toString(), QStringLiteral("/x"));
}

TEST_F(frmDirSelectBoxTest, CancelAndCloseBoxLeaveTheListAndReturnNothing)
{
    store.SetSettingValue(QStringLiteral("DBeforePathCount"), 1);
    store.SetSettingValue(QStringLiteral("DBeforePath0"), QStringLiteral("/x"));
    // The Command1(1) button and the close box are each expected to leave Folder() empty and the
    // stored list untouched.
    for (bool closeBox : {false, true}) {
        frmDirSelectBox dlg(store, types);
        dlg.setInitDir(zv::test::tempDir());
        execWith(dlg, [&] {
            if (closeBox)
                dlg.close();
            else
                child<QPushButton>(dlg, "Command1", 1)->click();
        });
        EXPECT_TRUE(dlg.Folder().isEmpty());
        EXPECT_EQ(store.GetSettingValue(QStringLiteral("DBeforePath0")).toString(), QStringLiteral("/x"));
        EXPECT_EQ(store.GetSettingValue(QStringLiteral("DBeforePathCount")).toInt(), 1);
    }
}

// Starting at tempDir/a/b/c, three clicks on Command2(0) reach tempDir, and the back picture
// switches to Dn2dir.bmp while steps are recorded. Three clicks on Command2(1) return to the deep
// folder, and the picture goes back to Dn1dir.bmp once the list is empty.
TEST_F(frmDirSelectBoxTest, UpBackAndAMissingRecentEntry)
{
    const QString deep = makeDir(zv::test::tempDir() + QStringLiteral("/a/b/c"));
    store.SetSettingValue(QStringLiteral("DBeforePathCount"), 1);
    store.SetSettingValue(QStringLiteral("DBeforePath0"), QStringLiteral("/no/such/folder"));
    frmDirSelectBox dlg(store, types);
    dlg.setInitDir(deep);
    execWith(dlg, [&] {
        auto* dir = child<FolderListBox>(dlg, "Dir1");
        FolderButtons* buttons = dlg.folderButtons();
        for (int i = 0; i < 3; ++i)
            child<QToolButton>(dlg, "Command2", 0)->click();
        EXPECT_EQ(dir->path(), zv::test::tempDir());
        EXPECT_EQ(buttons->backPicture(), QStringLiteral("Dn2dir.bmp"));
        for (int i = 0; i < 3; ++i)
            child<QToolButton>(dlg, "Command2", 1)->click();
        EXPECT_EQ(dir->path(), deep);
        EXPECT_EQ(buttons->backPicture(), QStringLiteral("Dn1dir.bmp"));
        // A folder opened otherwise empties the back list.
        child<QToolButton>(dlg, "Command2", 0)->click();
        dir->setPath(zv::test::tempDir());
        child<QToolButton>(dlg, "Command2", 1)->click();
        EXPECT_EQ(dir->path(), zv::test::tempDir());

        auto* combo = child<QComboBox>(dlg, "Combo1");
        // Choosing the recent entry that does not exist puts a notice in the combo text and leaves
        // the list on its current folder. Command2(2) stays hidden because setMakeFolder was not
        // called.
        emit combo->activated(0);
        EXPECT_EQ(combo->currentText(), QStringLiteral("このフォルダは見つかりません"));
        EXPECT_EQ(dir->path(), zv::test::tempDir());
        EXPECT_FALSE(child<QToolButton>(dlg, "Command2", 2)->isVisible()) << "MakeFolder is off";
        child<QPushButton>(dlg, "Command1", 0)->click();
    });
    EXPECT_EQ(dlg.Folder(), zv::test::tempDir());
}

// The queue answers five prompts in order: the name input ("sFolder"), OK to the reserved-name
// refusal, the input again ("existing"), OK to the taken-name message, and the input a third time
// ("SFOLDER"). "existing" clashes with "Existing", so the taken-name check ignores case. "SFOLDER"
// is accepted while "sFolder" was refused, so the reserved-name check does not. The new folder is
// then opened, which makes it what Open returns.
TEST_F(frmDirSelectBoxTest, NewFolderRefusesReservedAndTakenNames)
{
    const QString root = zv::test::tempDir();
    makeDir(root + QStringLiteral("/Existing"));
    frmDirSelectBox dlg(store, types);
    dlg.setInitDir(root);
    dlg.setMakeFolder(true);
    auto& p = zv::test::prompt();
    p.queueInput(QStringLiteral("sFolder"));
    p.queueAnswer(MsgResult::OK);
    p.queueInput(QStringLiteral("existing"));
    p.queueAnswer(MsgResult::OK);
    p.queueInput(QStringLiteral("SFOLDER"));
    execWith(dlg, [&] {
        child<QToolButton>(dlg, "Command2", 2)->click();
        child<QPushButton>(dlg, "Command1", 0)->click();
    });
    const auto& shown = p.shown();
    ASSERT_EQ(shown.size(), 5);
    EXPECT_EQ(shown[0].defaultText, QStringLiteral("新しいフォルダ"));
    EXPECT_EQ(shown[1].title, QStringLiteral("フォルダ作成"));
    EXPECT_EQ(
        shown[1].text,
        QStringLiteral("このフォルダ名 : sFolder は\nゼンドラボリストでは使用できません。\n\n名前を変えてください。"));
    EXPECT_EQ(shown[2].text, shown[1].text) << "the refusal becomes the prompt";
    // After a refusal, the next input box shows the refusal text as its prompt and offers the
    // refused name as its default.
    EXPECT_EQ(shown[2].defaultText, QStringLiteral("sFolder"));
    EXPECT_EQ(shown[3].text, QStringLiteral("同名のフォルダが既に存在します。\n名前を変更してください。"));
    EXPECT_EQ(dlg.Folder(), root + QStringLiteral("/SFOLDER"));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/SFOLDER")).isDir());
}

TEST_F(frmDirSelectBoxTest, NeverSmallerThanItsMinimum)
{
    frmDirSelectBox dlg(store, types);
    dlg.setInitDir(zv::test::tempDir());
    execWith(dlg, [&] {
        // A resize far below the minimum is expected to be held at 8085 by 4935 twips or larger.
        dlg.resize(50, 50);
        child<QPushButton>(dlg, "Command1", 1)->click();
    });
    EXPECT_GE(dlg.width(), twipsToPixels(8085));
    EXPECT_GE(dlg.height(), twipsToPixels(4935));
}

// Without a start folder the dialog opens in the home folder, never in "/".
TEST_F(frmDirSelectBoxTest, WithoutAStartFolderItOpensInTheHomeFolder)
{
    // No setInitDir call is made, so the combo is expected to show QDir::homePath().
    frmDirSelectBox dlg(store, types);
    execWith(dlg, [&] {
        EXPECT_EQ(child<QComboBox>(dlg, "Combo1")->currentText(), QDir::homePath());
        child<QPushButton>(dlg, "Command1", 1)->click();
    });
}

// A path typed in the box is the choice when it names an existing folder (absolute,
// relative to the open folder, or from "~"); anything else is refused with a message and
// the dialog stays open with the list's folder unchosen.
TEST_F(frmDirSelectBoxTest, ATypedExistingFolderIsTheChoiceAndAMissingOneIsRefused)
{
    const QString root = zv::test::tempDir();
    const QString start = makeDir(root + QStringLiteral("/start"));
    const QString target = makeDir(root + QStringLiteral("/start/Typed Album"));
    // A real folder is made under the home folder so that the "~" case has something to resolve
    // to.
    const QString homeChild = makeDir(QDir::homePath() + QStringLiteral("/Pictures/2024"));
    const struct
    {
        QString typed;
        QString chosen;
    } cases[] = {
        {target, target},
        {target + QStringLiteral("/"), target},
        {QStringLiteral("Typed Album"), target},
        {QStringLiteral("~/Pictures/2024"), homeChild},
        {root + QStringLiteral("/missing"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The prompt record is cleared for each case, so shown()[0] is the message this case
        // raised.
        zv::test::prompt().clear();
        frmDirSelectBox dlg(store, types);
        dlg.setInitDir(start);
        execWith(dlg, [&] {
            child<QComboBox>(dlg, "Combo1")->setEditText(c.typed);
            child<QPushButton>(dlg, "Command1", 0)->click();
            // For a missing folder, Open is expected to leave the dialog visible and show one
            // message that contains the typed text. Cancel then closes the dialog, and Folder()
            // stays empty.
            if (c.chosen.isEmpty()) {
                EXPECT_TRUE(dlg.isVisible());
                ASSERT_EQ(zv::test::prompt().shown().size(), 1);
                EXPECT_TRUE(zv::test::prompt().shown()[0].text.contains(c.typed));
                child<QPushButton>(dlg, "Command1", 1)->click();
            }
        });
        EXPECT_EQ(dlg.Folder(), c.chosen);
    }
}

// A typed path that begins a recent entry is not completed to it: 開く takes what was typed.
TEST_F(frmDirSelectBoxTest, OpenTakesTheTypedPathNotARecentEntryItBegins)
{
    const QString root = zv::test::tempDir();
    const QString typed = makeDir(root + QStringLiteral("/rotest"));
    const QString deeper = makeDir(typed + QStringLiteral("/RoAlb"));
    const QString start = makeDir(root + QStringLiteral("/start"));
    store.SetSettingValue(QStringLiteral("DBeforePathCount"), 1);
    // The recent entry is a subfolder of the folder about to be typed, so the typed text is a
    // prefix of it, and any completion in the combo would show up here.
    store.SetSettingValue(QStringLiteral("DBeforePath0"), deeper);
    frmDirSelectBox dlg(store, types);
    dlg.setInitDir(start);
    execWith(dlg, [&] {
        QLineEdit* box = child<QComboBox>(dlg, "Combo1")->lineEdit();
        ASSERT_NE(box, nullptr);
        // The key clicks go to the focused widget, so the window has to be active and the edit
        // focused before typing. selectAll makes the typing replace the start folder's text.
        dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, typed);
        EXPECT_EQ(box->text(), typed);
        child<QPushButton>(dlg, "Command1", 0)->click();
    });
    EXPECT_EQ(dlg.Folder(), typed);
}
