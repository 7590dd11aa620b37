#include "app/dialogs/browserrules.h"
#include "app/dialogs/frmBrowser.h"
#include "app/dialogs/twips.h"
#include "platform/programfolder/programfolder.h"
#include "tests/app/dialogs/dialogtest.h"
#include "tests/support/eventwait.h"
#include "tests/support/rerun.h"
#include "tests/support/windowgap.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace zv;
using zv::test::child;

TEST(BrowserRules, DefaultPlacementWhenTheWidthIsATenthOrLess)
{
    BrowserRequest r;
    const QRect d = BrowserRules::placement(r, 19200, 15360);
    EXPECT_EQ(d, QRect(qRound((19200 - 16320) * 0.9), qRound((15360 - 13056) * 0.66), 16320, 13056));
    r.BrowserWidth = 1920; // exactly a tenth: still the default
    EXPECT_EQ(BrowserRules::placement(r, 19200, 15360), d);
    r = {QString(), false, 9600, 12288, 9408, 2304};
    EXPECT_EQ(BrowserRules::placement(r, 19200, 15360), QRect(9408, 2304, 9600, 12288));
}

TEST(BrowserRules, PageStartsUnderWhatIsShown)
{
    EXPECT_EQ(BrowserRules::pageTop(false, 0, 540, false, 540, 675), 0);
    EXPECT_EQ(BrowserRules::pageTop(true, 0, 540, false, 540, 675), 540);
    EXPECT_EQ(BrowserRules::pageTop(false, 0, 540, true, 540, 675), 675);
    EXPECT_EQ(BrowserRules::pageTop(true, 0, 540, true, 540, 675), 1215);
}

TEST(BrowserRules, RevisitedAddressMovesToTheTopOnce)
{
    QStringList h;
    h = BrowserRules::visited(h, QStringLiteral("A"));
    h = BrowserRules::visited(h, QStringLiteral("B"));
    h = BrowserRules::visited(h, QStringLiteral("A"));
    EXPECT_EQ(h, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // Exact comparison: another letter case is another address.
    EXPECT_EQ(BrowserRules::visited(h, QStringLiteral("a")).size(), 3);
}

namespace {

// True once the window has shown the page of that path (loaded and no longer busy). The web
// engine's first start, its processes and their libraries, takes minutes on a busy machine.
bool waitForPage(frmBrowser& w, const QString& path)
{
    return QTest::qWaitFor([&] { return !w.busy() && w.locationUrl() == path && !w.locationName().isEmpty(); }, 120000);
}

bool webEngineLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngine");
}

} // namespace

TEST(frmBrowser, OpensALocalHelpPageAndKeepsTheVisitedAddresses)
{
    const QString a = programFolder() + QStringLiteral("/ZendravHelp-gaiyo.htm");
    const QString b = programFolder() + QStringLiteral("/ZendravFrame.htm");
    BrowserRequest r;
    r.BrowserURL = a;
    r.BrowserToolsShown = true;
    // The engine is a plug-in the first page loads; this test program does not link it. Only
    // a process in which no page was shown yet can show that.
    if (!test::runsAlone()) {
        EXPECT_EQ(test::rerunThisTestAlone(), test::Rerun::Passed);
        return;
    }
    ASSERT_FALSE(webEngineLoaded());
    frmBrowser w(r);
    w.show();
    ASSERT_TRUE(waitForPage(w, a));
    EXPECT_TRUE(webEngineLoaded());
    // The page's name reaches the title and the status bar from its signals or the window's timer.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return w.windowTitle() == w.locationName() &&
                   child<QStatusBar>(w, "StatusBar1")->currentMessage() == w.locationName();
        },
        30000))
        << w.windowTitle().toStdString();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ゼンドラボリスト 使い方概要"));
    EXPECT_EQ(child<QStatusBar>(w, "StatusBar1")->currentMessage(), w.windowTitle());
    EXPECT_EQ(w.locationUrl(), a);

    w.navigate(b);
    ASSERT_TRUE(waitForPage(w, b));
    w.navigate(a);
    ASSERT_TRUE(waitForPage(w, a));
    auto* box = child<QComboBox>(w, "cboAddress");
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(0), a);
    EXPECT_EQ(box->itemText(1), b);
    EXPECT_EQ(box->currentIndex(), 0);
    // The page lies under the toolbar and the address bar.
    EXPECT_EQ(child<QWidget>(w, "brwWebBrowser")->y(), twipsToPixels(540) + twipsToPixels(675));
}

namespace {

// Whether the browser's page area was the engine's view when the window was first drawn.
class PageAtFirstPaint : public QObject
{
public:
    bool painted = false;
    bool engineThen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            const auto* page = static_cast<QWidget*>(watched)->findChild<QWidget*>(QStringLiteral("brwWebBrowser"));
            engineThen = page && page->inherits("QWebEngineView");
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// A made page of the largest album, 300 thumbnails: the window is drawn before its engine
// starts, and handles its events while the engine's libraries load and while the page loads.
// (The engine's own start, a fraction of a second, must run on the window's thread.)
TEST(frmBrowser, APageOfThreeHundredPicturesOpensWhileTheWindowAnswers)
{
    QTemporaryDir dir;
    QImage thumbnail(160, 120, QImage::Format_RGB32);
    thumbnail.fill(QColor(40, 90, 140));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("imgthumb")));
    QByteArray page = "<HTML><HEAD><TITLE>album</TITLE></HEAD><BODY><TABLE>";
    for (int i = 0; i < 300; ++i) {
        const QString name = QStringLiteral("imgthumb/S_P%1JPG.jpg").arg(i + 1, 3, 10, QLatin1Char('0'));
        ASSERT_TRUE(thumbnail.save(dir.filePath(name), "JPG"));
        page += (i % 4 == 0 ? "<TR>" : "") +
                QStringLiteral("<TD><IMG src=\"%1\" width=\"160\" height=\"120\"></TD>").arg(name).toUtf8();
    }
    page += "</TABLE></BODY></HTML>";
    const QString path = dir.filePath(QStringLiteral("album.htm"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(page) == page.size());
    file.close();

    test::WindowGapProbe probe;
    probe.start();
    ASSERT_TRUE(frmBrowser::canStart());
    probe.stop();
    frmBrowser w(BrowserRequest{path, true});
    PageAtFirstPaint first;
    w.installEventFilter(&first);
    w.show();
    ASSERT_TRUE(test::runEventsUntil([&] { return child<QWidget>(w, "brwWebBrowser")->inherits("QWebEngineView"); }));
    probe.start();
    ASSERT_TRUE(test::runEventsUntil([&] { return !w.busy() && w.locationUrl() == path; }));
    probe.stop();
    EXPECT_TRUE(first.painted);
    EXPECT_FALSE(first.engineThen);
    EXPECT_TRUE(probe.answered());
    EXPECT_EQ(w.locationName(), QStringLiteral("album"));
}

TEST(frmBrowser, WithoutToolsThePageStartsAtTheTopAndAnEmptyAddressLoadsNothing)
{
    frmBrowser w(BrowserRequest{});
    w.show();
    // Time for the page to be made once the window is drawn: with no address it loads nothing.
    QTest::qWait(50);
    EXPECT_FALSE(child<QToolBar>(w, "tbToolBar")->isVisible());
    EXPECT_EQ(child<QWidget>(w, "brwWebBrowser")->y(), 0);
    EXPECT_EQ(child<QComboBox>(w, "cboAddress")->count(), 0);
    EXPECT_FALSE(w.busy());
}

TEST(frmBrowser, ASecondRequestBringsTheOpenWindowToTheFront)
{
    QPointer<frmBrowser> slot;
    frmBrowser* first = frmBrowser::showPage(slot, BrowserRequest{});
    frmBrowser* second = frmBrowser::showPage(slot, BrowserRequest{QStringLiteral("about:blank"), true});
    EXPECT_EQ(first, second);
    first->close();
    QTest::qWait(10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(slot.isNull());
}

TEST(frmBrowser, APageThatOpensAWindowShowsItInPlace)
{
    // As the built site's thumbnails do: window.open, and only without a window the page itself.
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.html"));
    const QString b = dir.filePath(QStringLiteral("b.html"));
    QFile fa(a), fb(b);
    ASSERT_TRUE(fa.open(QIODevice::WriteOnly) && fb.open(QIODevice::WriteOnly));
    fa.write("<html><head><title>A</title></head><body onload=\"setTimeout(function () { var w = "
             "window.open('b.html', 'd', 'width=300,height=200'); if (w) { w.focus(); } else { location.href = "
             "'b.html'; } }, 200);\">a</body></html>");
    fb.write("<html><head><title>B</title></head><body>b</body></html>");
    fa.close();
    fb.close();
    frmBrowser w(BrowserRequest{a, true});
    w.show();
    ASSERT_TRUE(waitForPage(w, b)) << w.locationUrl().toStdString();
    EXPECT_EQ(w.locationName(), QStringLiteral("B"));
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_EQ(std::count_if(windows.begin(), windows.end(), [](QWidget* t) { return t->isVisible(); }), 1);
}
