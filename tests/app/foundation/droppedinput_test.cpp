// Input given while the window waits for work is dropped, never run afterwards: real clicks,
// keys, a shortcut and the close box, sent through an X server while each kind of wait
// runs. What the user gives once the wait is over is taken as usual.

#include "app/foundation/paralleljobs.h"
#include "tests/support/eventwait.h"
#include "tests/support/xserver.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>

using namespace zv;

namespace {

// Asks the window to close as a window manager does when its close box is clicked: a
// WM_DELETE_WINDOW message from another client of the server.
bool closeBoxClicked(const QWidget& window)
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    const auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    };
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window.winId());
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    // The server has sent it on once it answers a later request.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
    return true;
}

class MakerWindow : public QWidget
{
public:
    MakerWindow()
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(&edit);
        layout->addWidget(&make);
        make.setText(QStringLiteral("作成"));
        // The keys go to the edit box throughout: a key that reached the window shows there.
        make.setFocusPolicy(Qt::NoFocus);
        QObject::connect(&make, &QPushButton::clicked, [this] {
            ++makes;
            if (wait)
                wait();
        });
        auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+M")), this);
        QObject::connect(shortcut, &QShortcut::activated, [this] { ++shortcuts; });
        setGeometry(100, 100, 300, 120);
    }

    void closeEvent(QCloseEvent* event) override
    {
        ++closes;
        event->accept();
    }

    QLineEdit edit;
    QPushButton make;
    std::function<void()> wait;
    int makes = 0;
    int shortcuts = 0;
    int closes = 0;
};

// What a user does while the make runs: clicks 作成 again (once and twice quickly), types,
// presses the shortcut, clicks the close box.
void impatientUser(const MakerWindow& window)
{
    test::xdotool(test::clickOn(window.make));
    test::xdotool(test::clickOn(window.make) + QStringLiteral(" click --repeat 2 1"));
    test::xdotool(QStringLiteral("type abc"));
    test::xdotool(QStringLiteral("key ctrl+m Return"));
    closeBoxClicked(window);
}

struct WaitKind
{
    const char* name;
    // Runs the user's input as the wait's work, with the window waiting as it does.
    std::function<void(const std::function<void()>& input)> run;
    std::string testName() const { return name; }
};

void PrintTo(const WaitKind& kind, std::ostream* out)
{
    *out << kind.name;
}

class DroppedInput : public ::testing::TestWithParam<WaitKind>
{
};

TEST_P(DroppedInput, ClicksKeysAndTheCloseBoxGivenDuringAWaitNeverRunAndLaterInputIsTaken)
{
    ASSERT_TRUE(test::ownXServerRunning()) << "no X server for real input";
    MakerWindow window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(test::runEventsUntil([&] { return window.isActiveWindow(); }, 20000));
    window.edit.setFocus();

    bool busyCursorShown = false;
    window.wait = [&] {
        GetParam().run([&] {
            impatientUser(window);
            const QCursor* cursor = QGuiApplication::overrideCursor();
            busyCursorShown = cursor && cursor->shape() == Qt::WaitCursor;
        });
    };
    ASSERT_TRUE(test::xdotool(test::clickOn(window.make)));
    ASSERT_TRUE(test::runEventsUntil([&] { return window.makes > 0; }, 20000));
    window.wait = nullptr;

    // Input given now comes after anything held from the wait: once it arrived, whatever
    // the wait left would have run.
    ASSERT_TRUE(test::xdotool(QStringLiteral("type z")));
    ASSERT_TRUE(test::runEventsUntil([&] { return window.edit.text().contains(QLatin1Char('z')); }, 20000));
    EXPECT_EQ(window.makes, 1);
    EXPECT_EQ(window.edit.text(), QStringLiteral("z"));
    EXPECT_EQ(window.shortcuts, 0);
    EXPECT_EQ(window.closes, 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(busyCursorShown);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    ASSERT_TRUE(test::xdotool(test::clickOn(window.make) + QStringLiteral(" key ctrl+m")));
    ASSERT_TRUE(test::runEventsUntil([&] { return window.shortcuts == 1; }, 20000));
    EXPECT_EQ(window.makes, 2);
}

// The user's input is given on the thread the kind of wait waits on: on a job's thread while
// the window thread handles its events, or on the window thread itself, between two
// handlings of the window's events, where it stays with the X server until the work ends.
INSTANTIATE_TEST_SUITE_P(EveryWait, DroppedInput,
                         ::testing::Values(WaitKind{"WindowJobs",
                                                    [](const std::function<void()>& input) {
                                                        ParallelJobsOptions options;
                                                        runWindowJobs(
                                                            2,
                                                            [&](int i) {
                                                                if (i == 0)
                                                                    input();
                                                                return true;
                                                            },
                                                            options);
                                                    }},
                                           WaitKind{"BesideWindow",
                                                    [](const std::function<void()>& input) {
                                                        WindowWork work;
                                                        runBesideWindow(work, input);
                                                    }},
                                           WaitKind{"OnTheWindowThread",
                                                    [](const std::function<void()>& input) {
                                                        WindowWork work;
                                                        input();
                                                        work.handleWindowEvents();
                                                    }}),
                         [](const ::testing::TestParamInfo<WaitKind>& info) { return info.param.testName(); });

} // namespace
