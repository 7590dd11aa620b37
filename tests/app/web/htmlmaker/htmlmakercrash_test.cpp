// The program killed (kill -9) with the HTML page maker open after pictures were added and
// texts typed, the last one still in its cell's editor: the next 継続 finds every entry, text
// and copy. The program runs in a child
// forked from a run of this test alone (a child of a process that ran image work finds no
// workers in Qt's pool); this process kills it and opens the maker again.
#include "app/mainwindow/shell/mainmenus.h"
#include "app/mainwindow/state/appfolders.h"
#include "app/toolwindows.h"
#include "app/web/htmlmaker/frmHtmlPageMaker.h"
#include "app/web/htmlmaker/htmloriginals.h"
#include "control/IORVI.h"
#include "platform/grid/flexgrid.h"
#include "tests/app/dialogs/dialogtest.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/rerun.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <memory>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zv;

namespace {

const QStringList kTitles{QStringLiteral("パリ"), QStringLiteral("Lyon"), QStringLiteral("ニース")};
const QString kComment = QStringLiteral("夕方の港");
const QString kOpenComment = QStringLiteral("朝の湖"); // typed, no Return
const QString kPageTitle = QStringLiteral("夏の旅");

QString makeAlbum()
{
    const QString folder = test::tempDir() + QStringLiteral("/trip");
    for (int i = 0; i < 3; ++i)
        test::writeFile(folder + QStringLiteral("/IMG_%1.JPG").arg(i + 1), test::tinyJpeg(32 + i, 24));
    return folder;
}

// Types into a cell of the photo table as a user does: a click opens the box, Enter stores it
// (unless the user has not pressed it yet).
void typeIntoCell(frmHtmlPageMaker& maker, int row, int col, const QString& text, bool enter = true)
{
    auto* grid = maker.findChild<FlexGrid*>(QStringLiteral("msfTable"));
    auto* box = maker.findChild<QPlainTextEdit*>(QStringLiteral("Text3"));
    const double x = grid->colPos(col) + grid->colWidth(col) / 2, y = grid->rowPos(row) + grid->rowHeight(row) / 2;
    grid->pressAt(x, y);
    grid->releaseAt(x, y);
    test::typeInto(box, text);
    if (enter)
        QTest::keyClick(box, Qt::Key_Return);
}

// The maker's work files hold the three pictures with their texts.
bool workOnDisk(const HtmlMakerPaths& paths)
{
    auto list = std::make_unique<HtmlEntryList>();
    LoadHtmlInfo(paths, *list);
    HtmlPageCondition cond;
    LoadHtmlCondition(paths, cond);
    if (list->EntryN != 3 || cond.PageTitle != kPageTitle || list->EntryPics[1].Comment != kComment ||
        list->EntryPics[2].Comment != kOpenComment)
        return false;
    for (int i = 0; i < 3; ++i) {
        if (list->EntryPics[size_t(i)].Title != kTitles[i])
            return false;
    }
    return true;
}

// The child: the program on the album, the maker opened by the menu on its three pictures,
// the texts typed; then it goes on with the maker open until it is killed.
[[noreturn]] void runProgram(const QString& album, int ready)
{
    test::MainWindowUnderTest p;
    registerToolWindows(*p.window);
    if (!p.window->Form_Load())
        ::_exit(2);
    p.window->settings().NewAlbumMakeDescription = 0;
    p.openAtStart(album);
    for (int i = 0; i < 3; ++i)
        p.window->ORVI1().setSelected(i, true);
    std::function<void()> poll;
    poll = [&] {
        auto* maker = qobject_cast<frmHtmlPageMaker*>(QApplication::activeModalWidget());
        if (!maker || !maker->started()) {
            QTimer::singleShot(20, poll);
            return;
        }
        for (int i = 0; i < 3; ++i)
            typeIntoCell(*maker, i + 1, 5, kTitles[i]);
        typeIntoCell(*maker, 2, 6, kComment);
        maker->findChild<QLineEdit*>(QStringLiteral("txtT1_1"))->setText(kPageTitle);
        typeIntoCell(*maker, 3, 6, kOpenComment, false);
        const char typed = 't';
        (void)!::write(ready, &typed, 1);
    };
    QTimer::singleShot(0, poll);
    p.window->menus().item(QStringLiteral("mnuToolsNewPhotopage"))->trigger();
    ::_exit(3);
}

} // namespace

TEST(HtmlPageMakerCrash, AKillWithTheMakerOpenLosesNoEntryTextOrCopy)
{
    if (!test::runsAlone()) {
        EXPECT_EQ(test::rerunThisTestAlone(), test::Rerun::Passed);
        return;
    }
    const QString album = makeAlbum();
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    std::fflush(stdout);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        runProgram(album, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    char typed = 0;
    const bool edited = ::read(pipeFds[0], &typed, 1) == 1;
    ::close(pipeFds[0]);

    // The program goes on with the maker open; the work reaches the disk by itself (the hang
    // guard is no verdict on how soon), and the program is killed then.
    const HtmlMakerPaths paths = HtmlMakerPaths::forDataFolder(AppFolders::standardDataFolder());
    QElapsedTimer guard;
    guard.start();
    bool onDisk = false;
    while (edited && !(onDisk = workOnDisk(paths)) && guard.elapsed() < 120000)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(edited) << "the program ended before the texts were typed: " << status;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "killed with the maker open";
    EXPECT_TRUE(onDisk) << "the maker's work never reached the disk while its window was open";

    // 継続, as the user goes on after the crash, with no picture selected.
    test::MainWindowUnderTest p;
    registerToolWindows(*p.window);
    ASSERT_TRUE(p.window->Form_Load());
    p.window->settings().NewAlbumMakeDescription = 0;
    p.openAtStart(album);
    QString caption, pageTitle, comment, openComment;
    QStringList titles, held;
    std::function<void()> poll;
    poll = [&] {
        auto* maker = qobject_cast<frmHtmlPageMaker*>(QApplication::activeModalWidget());
        if (!maker || !maker->started()) {
            QTimer::singleShot(20, poll);
            return;
        }
        caption = maker->windowTitle();
        pageTitle = maker->cond().PageTitle;
        const PendingOriginals pending = LoadPendingOriginals(maker->paths());
        for (int i = 0; i < maker->entries().EntryN; ++i) {
            const orvi::PictureInfo& pic = maker->entries().EntryPics[size_t(i)];
            titles << pic.Title;
            // Each entry's picture: the work album's copy, or its file recorded as chosen.
            if (QFileInfo::exists(maker->paths().WorkAlbumFolder + QLatin1Char('/') + pic.FileName) ||
                pending.contains(pic.FileName))
                held << pic.FileName;
        }
        comment = maker->entries().EntryPics[1].Comment;
        openComment = maker->entries().EntryPics[2].Comment;
        maker->reject();
    };
    QTimer::singleShot(0, poll);
    p.window->menus().item(QStringLiteral("mnuToolsPhotopage"))->trigger();
    EXPECT_EQ(caption, QStringLiteral("HTMLページメーカー　写真枚数 : 3　HTMLページ : "));
    EXPECT_EQ(titles, kTitles);
    EXPECT_EQ(comment, kComment);
    EXPECT_EQ(openComment, kOpenComment);
    EXPECT_EQ(pageTitle, kPageTitle);
    EXPECT_EQ(held.size(), 3) << held.join(QLatin1Char(' ')).toStdString();
    // No copy stays in the work album without its entry.
    for (const QString& file : QDir(paths.WorkAlbumFolder).entryList(QDir::Files))
        EXPECT_TRUE(held.contains(file)) << file.toStdString();
}
