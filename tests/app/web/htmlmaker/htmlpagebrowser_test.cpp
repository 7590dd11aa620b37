// The page's browser after 作成: a process of its own, started while the maker's window keeps
// answering, on the page just made; the maker's program never loads the web engine.
#include "app/dialogs/browserprocess.h"
#include "tests/app/web/htmlmaker/pagemaker.h"
#include "tests/support/eventwait.h"
#include "tests/support/testenv.h"
#include "tests/support/windowgap.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>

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

} // namespace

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
