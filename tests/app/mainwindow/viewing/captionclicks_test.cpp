// The full-screen view's caption box in the real main window, with real keys and clicks through
// an X server of the test's own: a title typed, then a click beside the box (on the picture, on
// the next-picture button) stores it on its own picture, in the album's files within seconds
// while the view stays open; the click that leaves the box closes nothing. Escape alone drops
// what was typed.

#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/viewing/frmFullscreen.h"
#include "control/IORVI.h"
#include "control/base/albuminfofiles.h"
#include "platform/picturebox/picturebox.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/eventwait.h"
#include "tests/support/testenv.h"
#include "tests/support/xserver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

namespace zv {
namespace {

enum class Leave { ClickOnPicture, ClickOnNextButton, Escape };

const char* leaveName(Leave l)
{
    return l == Leave::ClickOnPicture      ? "a click on the picture"
           : l == Leave::ClickOnNextButton ? "a click on the next-picture button"
                                           : "Escape";
}

// The title of a picture as the album's files hold it now.
QString titleOnDisk(const QString& album, int picture)
{
    orvi::AlbumInfo info;
    auto pictures = std::make_unique<orvi::PictureTable>();
    bool old = false;
    if (orvi::OpenAlbumInfo(album, info, *pictures, old) != orvi::kInfoPicInfo3)
        return QStringLiteral("(unreadable)");
    return (*pictures)[size_t(picture)].Title;
}

bool click(QWidget& widget, QPoint at, int button)
{
    const QPoint global = widget.mapToGlobal(at);
    return test::xdotoolBesideWindow({QStringLiteral("mousemove"), QString::number(global.x()),
                                      QString::number(global.y()), QStringLiteral("click"), QString::number(button)});
}

bool drawn(const frmFullscreen& view, const QString& text)
{
    for (const PictureCanvas::PrintedText& t : view.Picture1()->canvas().printedTexts())
        if (t.text.contains(text))
            return true;
    return false;
}

class CaptionClicks : public ::testing::TestWithParam<Leave>
{
protected:
    void SetUp() override
    {
        album = test::tempDir() + QStringLiteral("/album");
        for (int i = 1; i <= 2; ++i)
            ASSERT_TRUE(test::writeFile(album + QStringLiteral("/IMG_%1.jpg").arg(i),
                                        test::tinyJpeg(160, 120, 0x204060u * unsigned(i))));
        w = std::make_unique<test::MainWindowUnderTest>();
        ASSERT_TRUE(w->window->Form_Load());
        ASSERT_NO_FATAL_FAILURE(test::openAlbumInWindow(*w->window, album));
        w->window->openAlbum().AlbumOpenMode = QStringLiteral("Writable");
        w->window->settings().DisplayType = 0;
        w->window->settings().TitleDisplay = 1;
    }
    void TearDown() override
    {
        if (w) {
            w->window->ORVI1().AlbumClose(QString(), QString(), true);
            w->window->Form_Unload();
        }
        w.reset();
    }

    // Shows the focus picture full screen and runs the user's steps once it has drawn; the view
    // is closed afterwards if the steps left it open (a failure), so that the test goes on.
    void inFullScreen(const std::function<void(frmFullscreen&)>& steps)
    {
        bool ran = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* view = qobject_cast<frmFullscreen*>(QApplication::activeModalWidget());
            if (ran || !view || view->drawing() || view->Command1(1)->isHidden())
                return;
            ran = true;
            poll.stop();
            steps(*view);
            if (view->isVisible()) {
                ADD_FAILURE() << "the view was left open";
                static_cast<QDialog*>(view)->reject();
            }
        });
        poll.start();
        w->window->ShowFocusPicture();
        poll.stop();
        EXPECT_TRUE(ran);
    }

    QString album;
    std::unique_ptr<test::MainWindowUnderTest> w;
};

TEST_P(CaptionClicks, AClickBesideTheBoxStoresTheTitleOnlyEscapeDropsIt)
{
    ASSERT_TRUE(test::ownXServerRunning()) << "no X server for real input";
    const Leave leave = GetParam();
    const QString typed = QStringLiteral("Lac Leman");
    orvi::IORVI& control = w->window->ORVI1();
    inFullScreen([&](frmFullscreen& view) {
        view.activateWindow();
        ASSERT_TRUE(test::runEventsUntil([&] { return view.isActiveWindow(); }, 20000));
        // A right click on the title's place opens its box.
        const CaptionBoxes& b = view.boxes();
        ASSERT_TRUE(
            click(*view.Picture1(), QPoint((b.titleLeft + b.titleRight) / 2, (b.titleTop + b.titleHitBottom) / 2), 3));
        QPlainTextEdit* box = view.Text1();
        ASSERT_TRUE(test::runEventsUntil([&] { return box->isVisible() && box->hasFocus(); }, 20000));
        test::KeysRead read(box);
        ASSERT_TRUE(test::xdotoolBesideWindow(
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("--"), typed}));
        ASSERT_TRUE(read.arrived(typed.right(1))) << read.text.toStdString();

        switch (leave) {
        case Leave::ClickOnPicture:
            // On the picture just below the box (the box covers the picture's upper half).
            ASSERT_TRUE(click(*view.Picture1(),
                              QPoint((b.titleLeft + b.titleRight) / 2, (b.commentTop + b.commentHitTop) / 2), 1));
            break;
        case Leave::ClickOnNextButton:
            ASSERT_TRUE(click(*view.Command1(2), view.Command1(2)->rect().center(), 1));
            break;
        case Leave::Escape:
            ASSERT_TRUE(test::xdotoolBesideWindow({QStringLiteral("key"), QStringLiteral("Escape")}));
            break;
        }
        ASSERT_TRUE(test::runEventsUntil([&] { return box->isHidden(); }, 20000));
        const QString kept = leave == Leave::Escape ? QString() : typed;
        EXPECT_EQ(control.Title(0).toStdString(), kept.toStdString());
        EXPECT_EQ(control.Title(1).toStdString(), "");
        if (leave == Leave::ClickOnNextButton)
            EXPECT_TRUE(test::runEventsUntil([&] { return w->window->openAlbum().FocusPicNo == 1; }, 20000));
        else
            EXPECT_EQ(drawn(view, typed), leave != Leave::Escape) << "the title as the view shows it";
        // The click that left the box closed nothing.
        test::runEventsUntil([] { return false; }, 300);
        EXPECT_TRUE(view.isVisible());
        // In the album's files within seconds, the view still open.
        if (leave != Leave::Escape)
            EXPECT_TRUE(test::runEventsUntil([&] { return titleOnDisk(album, 0) == typed; }, 60000))
                << titleOnDisk(album, 0).toStdString();
        // The next click on the picture ends the view as before.
        ASSERT_TRUE(click(*view.Picture1(), view.Picture1()->rect().center(), 1));
        EXPECT_TRUE(test::runEventsUntil([&] { return !view.isVisible(); }, 20000));
    });
    EXPECT_EQ(control.Title(0).toStdString(), leave == Leave::Escape ? std::string() : typed.toStdString());
    EXPECT_TRUE(test::runEventsUntil([&] { return titleOnDisk(album, 0) == control.Title(0); }, 60000))
        << titleOnDisk(album, 0).toStdString();
    EXPECT_EQ(titleOnDisk(album, 1).toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(EveryWayOfLeaving, CaptionClicks,
                         ::testing::Values(Leave::ClickOnPicture, Leave::ClickOnNextButton, Leave::Escape),
                         [](const auto& info) {
                             std::string name = leaveName(info.param);
                             std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return name;
                         });

} // namespace
} // namespace zv
