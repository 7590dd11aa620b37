// The page's browser after 作成: a process of its own, started while the maker's window keeps
// answering, on the page just made; the maker's program never loads the web engine.
#include "app/dialogs/browserprocess.h"
#include "tests/app/web/htmlmaker/pagemaker.h"
#include "tests/support/eventwait.h"
#include "tests/support/testenv.h"
#include "tests/support/windowgap.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointer>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

using namespace zv;

namespace {

bool webEngineLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngine");
}

QString told()
{
    return test::prompt().shownTexts().join(QStringLiteral("|"));
}

// The maker with the page "album" of the two pictures made.
struct MadeAlbumPage : test::MadePage
{
    frmHtmlPageMaker maker{host, session};

    bool make()
    {
        maker.show();
        maker.Timer2_Timer();
        test::setPage(maker, out, QStringLiteral("album"));
        test::prompt().clear();
        const bool made = maker.CreateHtmlPage();
        session.workCopies->finish();
        return made;
    }
};

// The processes below pid (its children, theirs...), from /proc.
QList<qint64> descendantsOf(qint64 pid)
{
    QHash<qint64, qint64> parents;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 id = entry.toLongLong(&number);
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!number || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            parents.insert(id, fields[1].toLongLong());
    }
    QList<qint64> found{pid};
    for (qsizetype k = 0; k < found.size(); ++k) {
        for (auto it = parents.cbegin(); it != parents.cend(); ++it) {
            if (it.value() == found[k] && !found.contains(it.key()))
                found << it.key();
        }
    }
    return found.mid(1);
}

// Running: there and no zombie waiting for a parent to collect it.
bool running(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2, 1) != "Z";
}

} // namespace

// Killed (kill -9), the program takes its page's browser with it, and the browser its
// engine's processes: nothing of the browser stays running.
TEST(HtmlPageBrowser, AKilledProgramTakesItsBrowserAndItsEngineWithIt)
{
    MadeAlbumPage p;
    ASSERT_TRUE(p.make()) << told().toStdString();
    if (BrowserProcess::helperPath().isEmpty())
        GTEST_SKIP() << "the browser's helper is not built";
    const QString page = p.out + QStringLiteral("/album.htm");
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    std::fflush(stdout);
    const pid_t program = ::fork();
    if (program == 0) {
        ::close(report[0]);
        BrowserRequest request;
        request.BrowserURL = page;
        request.BrowserWidth = 640;
        request.BrowserHeight = 480;
        QPointer<BrowserProcess> browser = BrowserProcess::open(request, nullptr);
        const bool shown =
            test::runEventsUntil([&] { return !browser || browser->pageAddress() == page; }, 120000) && browser;
        const qint64 pid = shown ? browser->processId() : 0;
        if (::write(report[1], &pid, sizeof pid) != sizeof pid)
            ::_exit(2);
        for (;;)
            ::pause();
    }
    ::close(report[1]);
    qint64 helper = 0;
    ASSERT_EQ(::read(report[0], &helper, sizeof helper), ssize_t(sizeof helper));
    ::close(report[0]);
    const QList<qint64> engine = descendantsOf(helper);
    ::kill(program, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    ASSERT_GT(helper, 0) << "the browser never showed the page";
    EXPECT_FALSE(engine.isEmpty()) << "the engine runs processes of its own";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto anyRunning = [&] {
        return running(helper) || std::any_of(engine.begin(), engine.end(), [](qint64 pid) { return running(pid); });
    };
    while (anyRunning() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(running(helper)) << "zv-browser stayed";
    for (const qint64 pid : engine)
        EXPECT_FALSE(running(pid)) << "engine process " << pid << " stayed";
    p.maker.reject();
}

// The engine's start (its libraries, its own work and its waits for its helper processes) is
// the browser's process's: the maker's window answers within a quarter second of its own time
// from the click until the page is shown, and a second click shows the page again in one
// browser.
TEST(HtmlPageBrowser, ThePagesBrowserStartsWhileTheMakerKeepsAnswering)
{
    MadeAlbumPage p;
    ASSERT_TRUE(p.make()) << told().toStdString();
    const QString page = p.out + QStringLiteral("/album.htm");
    test::WindowGapProbe probe;
    probe.start();
    p.maker.Command1_Click(3);
    QPointer<BrowserProcess> browser = p.maker.pageBrowser();
    ASSERT_FALSE(browser.isNull()) << told().toStdString();
    ASSERT_TRUE(test::runEventsUntil([&] { return !browser || browser->pageAddress() == page; }, 120000));
    probe.stop();
    ASSERT_FALSE(browser.isNull()) << told().toStdString();
    EXPECT_TRUE(browser->shown());
    EXPECT_TRUE(probe.answered());
    EXPECT_FALSE(webEngineLoaded());
    EXPECT_TRUE(test::prompt().shown().isEmpty()) << told().toStdString();

    p.maker.Command1_Click(3);
    QPointer<BrowserProcess> again = p.maker.pageBrowser();
    ASSERT_FALSE(again.isNull());
    EXPECT_NE(again.data(), browser.data());
    EXPECT_TRUE(test::runEventsUntil([&] { return browser.isNull(); }));
    ASSERT_TRUE(test::runEventsUntil([&] { return !again || again->pageAddress() == page; }, 120000));
    ASSERT_FALSE(again.isNull());
    again->close();
    EXPECT_TRUE(test::runEventsUntil([&] { return again.isNull(); }));
    EXPECT_TRUE(test::prompt().shown().isEmpty()) << told().toStdString();
    p.maker.reject();
}

// Without the engine's own helper program no browser starts, and the user is told.
TEST(HtmlPageBrowser, WithoutTheEnginesHelperTheUserIsTold)
{
    MadeAlbumPage p;
    ASSERT_TRUE(p.make()) << told().toStdString();
    const QByteArray before = qgetenv("QTWEBENGINEPROCESS_PATH");
    qputenv("QTWEBENGINEPROCESS_PATH", QFile::encodeName(test::tempDir() + QStringLiteral("/missing")));
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::OK);
    p.maker.Command1_Click(3);
    if (before.isEmpty())
        qunsetenv("QTWEBENGINEPROCESS_PATH");
    else
        qputenv("QTWEBENGINEPROCESS_PATH", before);
    EXPECT_EQ(p.maker.pageBrowser(), nullptr);
    EXPECT_EQ(test::prompt().shownTexts(), QStringList{QStringLiteral("ページを表示するブラウザを起動できません。")});
    p.maker.reject();
}
