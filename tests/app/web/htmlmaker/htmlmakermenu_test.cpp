// The HTML page maker as a user reaches it: through the Tools menu of the real main
// window, on the pictures selected in the open album.
#include "app/mainwindow/shell/mainmenus.h"
#include "app/toolwindows.h"
#include "app/web/htmlmaker/frmHtmlPageMaker.h"
#include "app/web/htmlmaker/htmloriginals.h"
#include "control/IORVI.h"
#include "tests/app/mainwindow/endbysignal.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/testenv.h"
#include "tests/support/treedigest.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <memory>

using namespace zv;

namespace {

QString makeAlbum(const QString& name, const QStringList& files)
{
    const QString folder = test::tempDir() + QLatin1Char('/') + name;
    for (const QString& f : files)
        test::writeFile(folder + QLatin1Char('/') + f, test::tinyJpeg(32, 24));
    return folder;
}

// Opens the maker through a menu item and closes it once its start-up ran; its caption.
QString openAndClose(test::MainWindowUnderTest& p, const char* item)
{
    QString caption;
    std::function<void()> poll;
    poll = [&] {
        auto* maker = qobject_cast<frmHtmlPageMaker*>(QApplication::activeModalWidget());
        if (maker && maker->started()) {
            caption = maker->windowTitle();
            maker->reject();
        } else {
            QTimer::singleShot(20, poll);
        }
    };
    QTimer::singleShot(0, poll);
    p.window->menus().item(QString::fromLatin1(item))->trigger();
    return caption;
}

} // namespace

TEST(HtmlPageMakerMenu, ToolsMenuOpensTheMakerOnTheSelectedPictures)
{
    const QString albumA =
        makeAlbum(QStringLiteral("A"), {QStringLiteral("IMG_0001.JPG"), QStringLiteral("IMG_0002.JPG")});
    test::MainWindowUnderTest p;
    registerToolWindows(*p.window);
    ASSERT_TRUE(p.window->Form_Load());
    p.window->settings().NewAlbumMakeDescription = 0;
    p.openAtStart(albumA);
    ASSERT_EQ(p.window->openAlbum().OpenAlbFolder, albumA);

    p.window->ORVI1().setSelected(0, true);
    p.window->ORVI1().setSelected(1, true);
    EXPECT_EQ(openAndClose(p, "mnuToolsNewPhotopage"),
              QStringLiteral("HTMLページメーカー　写真枚数 : 2　HTMLページ : "));
    const QString work = p.window->folders().DataFolder + QStringLiteral("/HtmlMaker3/originalbum/");
    // The pictures' files are recorded as chosen until the work album holds its copies.
    EXPECT_TRUE(QFileInfo::exists(work + QStringLiteral("sFolder/HtmlOriginals.json")) ||
                QDir(work).entryList({QStringLiteral("*.JPG")}, QDir::Files).size() == 2);
    EXPECT_TRUE(QFileInfo::exists(work + QStringLiteral("sFolder/HtmlInfo.afi")));

    // Continuing with nothing selected shows the same page; a new page asks first.
    p.window->ORVI1().setSelected(0, false);
    p.window->ORVI1().setSelected(1, false);
    EXPECT_EQ(openAndClose(p, "mnuToolsPhotopage"), QStringLiteral("HTMLページメーカー　写真枚数 : 2　HTMLページ : "));
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::Yes);
    EXPECT_EQ(openAndClose(p, "mnuToolsNewPhotopage"),
              QStringLiteral("HTMLページメーカー　写真枚数 : 0　HTMLページ : "));
    ASSERT_FALSE(test::prompt().shown().isEmpty());
    EXPECT_EQ(test::prompt().shown().first().title, QStringLiteral("新規HTMLページ作成"));
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("sFolder/HtmlOriginals.json")));
    EXPECT_FALSE(test::prompt().shownTexts().join(QString()).contains(QStringLiteral("組み込まれていません")));
}

// Where the maker opened from the main window would put its page, the files it did not make
// stay: the open album is refused, and a folder of the user's (named as the maker names its
// own files) and the user's own page of that name go only to the trash, after a question
// that names them.
TEST(HtmlPageMakerMenu, TheOpenAlbumAndTheUsersOwnFilesKeepEveryByte)
{
    const QString album =
        makeAlbum(QStringLiteral("trip"), {QStringLiteral("IMG_0001.JPG"), QStringLiteral("IMG_0002.JPG")});
    const QString pages = test::tempDir() + QStringLiteral("/pages");
    test::writeFile(pages + QStringLiteral("/mine/index.htm"), "<html>mine</html>");
    test::writeFile(pages + QStringLiteral("/mine/image/holiday.jpg"), test::tinyJpeg(16, 12));
    test::writeFile(pages + QStringLiteral("/mine/originalbum/mine.jpg"), test::tinyJpeg(12, 16));
    test::writeFile(pages + QStringLiteral("/mine.htm"), "<html>my page</html>");
    test::MainWindowUnderTest p;
    registerToolWindows(*p.window);
    ASSERT_TRUE(p.window->Form_Load());
    p.window->settings().NewAlbumMakeDescription = 0;
    p.openAtStart(album);
    ASSERT_EQ(p.window->openAlbum().OpenAlbFolder, album);
    p.window->ORVI1().setSelected(0, true);
    p.window->ORVI1().setSelected(1, true);
    const auto before = test::treeDigest(album);
    ASSERT_GE(before.size(), 2);
    const auto mine = test::treeDigest(pages);

    QStringList albumTold, asked;
    bool albumMade = true, cancelledMade = true, made = false;
    std::function<void()> poll;
    poll = [&] {
        auto* maker = qobject_cast<frmHtmlPageMaker*>(QApplication::activeModalWidget());
        if (!maker || !maker->started()) {
            QTimer::singleShot(20, poll);
            return;
        }
        auto setPage = [&](const QString& folder, const QString& name) {
            maker->findChild<QLineEdit*>(QStringLiteral("txtPageFolder"))->setText(folder);
            maker->findChild<QLineEdit*>(QStringLiteral("txtPageName"))->setText(name);
        };
        // Root folder: the folder above the album; page name: the album folder's name.
        setPage(test::tempDir(), QStringLiteral("trip"));
        test::prompt().clear();
        test::prompt().queueAnswer(MsgResult::OK);
        albumMade = maker->CreateHtmlPage();
        albumTold = test::prompt().shownTexts();
        setPage(pages, QStringLiteral("mine"));
        test::prompt().clear();
        test::prompt().queueAnswer(MsgResult::Cancel);
        cancelledMade = maker->CreateHtmlPage();
        asked = test::prompt().shownTexts();
        test::prompt().clear();
        test::prompt().queueAnswer(MsgResult::OK);
        made = maker->CreateHtmlPage();
        maker->reject();
    };
    QTimer::singleShot(0, poll);
    p.window->menus().item(QStringLiteral("mnuToolsNewPhotopage"))->trigger();
    EXPECT_FALSE(albumMade);
    const QString shown = albumTold.join(QStringLiteral("|"));
    EXPECT_TRUE(shown.contains(album)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("アルバムのフォルダにはHTMLページを作成できません。")))
        << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("すべて削除して作り直します"))) << shown.toStdString();
    EXPECT_EQ(test::treeDigest(album), before);

    EXPECT_FALSE(cancelledMade);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(pages + QStringLiteral("/mine.htm\r\n") + pages + QStringLiteral("/mine\r\n")))
        << asked[0].toStdString();
    EXPECT_TRUE(asked[0].contains(QStringLiteral("ファイル 4 個とフォルダ 3 個"))) << asked[0].toStdString();
    EXPECT_FALSE(asked[0].contains(QStringLiteral("既に存在します"))) << asked[0].toStdString();
    // OK: the page is made, and the user's files are in the trash byte for byte.
    EXPECT_TRUE(made);
    QMap<QString, QByteArray> trashed;
    const auto inTrash = test::treeDigest(test::desktopTrashFiles());
    for (auto it = mine.begin(); it != mine.end(); ++it)
        trashed.insert(it.key(), inTrash.value(it.key()));
    EXPECT_EQ(trashed, mine);
    EXPECT_TRUE(QFileInfo::exists(pages + QStringLiteral("/mine/originalbum/IMG_0001JPG.JPG")));
}

// SIGTERM while the page's pictures are made: the jobs are stopped and joined before the
// maker's window saves and closes, no failure is told for the stopped run, and the main
// window then ends the program; the maker's work files read back whole.
TEST(HtmlPageMakerMenu, ASignalWhileThePageIsMadeStopsTheJobsBeforeTheWindowsClose)
{
    const int n = 40;
    test::MainWindowUnderTest p;
    registerToolWindows(*p.window);
    ASSERT_TRUE(p.window->Form_Load());
    test::openPhotoAlbum(p, n);
    const QString out = test::tempDir() + QStringLiteral("/pages");
    QDir().mkpath(out);
    test::prompt().clear();

    const test::SignalEnd end = test::endBySignalDuringJobs(
        p, QStringLiteral("mnuToolsNewPhotopage"),
        [](QWidget& w) {
            auto* maker = qobject_cast<frmHtmlPageMaker*>(&w);
            return maker && maker->started();
        },
        [&](QWidget& w) {
            w.findChild<QLineEdit*>(QStringLiteral("txtPageFolder"))->setText(out);
            w.findChild<QLineEdit*>(QStringLiteral("txtPageName"))->setText(QStringLiteral("trip"));
            w.findChild<QPushButton*>(QStringLiteral("Command1_3"))->click();
        });
    EXPECT_TRUE(end.signalSent);
    EXPECT_TRUE(end.makerClosed);
    EXPECT_FALSE(end.jobsRanAtClose) << "the maker closed while its jobs ran";
    EXPECT_TRUE(end.mainClosed);
    const QString shown = test::prompt().shownTexts().join(QStringLiteral("|"));
    EXPECT_FALSE(shown.contains(QStringLiteral("エラー"))) << shown.toStdString();

    const HtmlMakerPaths paths = HtmlMakerPaths::forDataFolder(p.window->folders().DataFolder);
    HtmlPageCondition cond;
    LoadHtmlCondition(paths, cond);
    EXPECT_EQ(cond.PageName, QStringLiteral("trip"));
    auto list = std::make_unique<HtmlEntryList>();
    LoadHtmlInfo(paths, *list);
    EXPECT_EQ(list->EntryN, n);
}

// SIGTERM while the maker copies the 60 pictures chosen as it opens: the copies are stopped,
// no failure is told for them, and the list keeps all of the chosen pictures or none, never
// a part; the program then ends.
TEST(HtmlPageMakerMenu, ASignalWhileThePicturesAreAddedTakesAllOrNoneAndTellsNothing)
{
    const int n = 60;
    test::MainWindowUnderTest p;
    registerToolWindows(*p.window);
    ASSERT_TRUE(p.window->Form_Load());
    test::openPhotoAlbum(p, n);
    test::prompt().clear();

    const test::SignalEnd end = test::endBySignalDuringJobs(
        p, QStringLiteral("mnuToolsNewPhotopage"),
        [](QWidget& w) { return qobject_cast<frmHtmlPageMaker*>(&w) != nullptr; }, [](QWidget&) {});
    EXPECT_TRUE(end.signalSent);
    EXPECT_TRUE(end.makerClosed);
    EXPECT_FALSE(end.jobsRanAtClose) << "the maker closed while its jobs ran";
    EXPECT_TRUE(end.mainClosed);
    const QString shown = test::prompt().shownTexts().join(QStringLiteral("|"));
    EXPECT_FALSE(shown.contains(QStringLiteral("コピーできません"))) << shown.toStdString();

    const HtmlMakerPaths paths = HtmlMakerPaths::forDataFolder(p.window->folders().DataFolder);
    auto list = std::make_unique<HtmlEntryList>();
    LoadHtmlInfo(paths, *list);
    EXPECT_TRUE(list->EntryN == 0 || list->EntryN == n) << list->EntryN << " of " << n << " pictures kept";
    // Each entry kept has its picture: copied into the work album, or recorded to be taken from
    // the album at 作成; no copy stays without its entry.
    const PendingOriginals pending = LoadPendingOriginals(paths);
    int held = 0;
    for (int i = 0; i < list->EntryN; ++i) {
        const QString name = list->EntryPics[size_t(i)].FileName;
        held += QFileInfo::exists(paths.WorkAlbumFolder + QLatin1Char('/') + name) || pending.contains(name);
    }
    EXPECT_EQ(held, list->EntryN) << "entries without their pictures";
    const int copies = int(QDir(paths.WorkAlbumFolder).entryList(QDir::Files).size());
    EXPECT_LE(copies, list->EntryN) << "copies left without their entries";
}
