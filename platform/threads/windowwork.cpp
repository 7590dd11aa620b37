#include "platform/threads/windowwork.h"

#include "platform/threads/paralleljobs.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace zv {

namespace {

// Only changed on the window thread; atomic because a stop poll may read them elsewhere.
std::atomic<int> g_waiting{0};
std::atomic<bool> g_ending{false};

// The window thread's living WindowWorks, innermost last.
std::vector<WindowWork*> g_works;

// The pace of a work's handling of the window's events: a twentieth of a second since any work
// last handled them, so that a work that starts (a step of an open, a nested one) answers the
// window at once instead of a pace later.
constexpr qint64 kEventsPaceMs = 50;
// The longest wait of the window thread for a step beside it, between its looks at the calls
// handed to it.
constexpr qint64 kLongestWaitMs = 40;
QElapsedTimer g_eventsHandled; // window thread only; invalid before the first handling

// How long until a work handles the window's events again: 0 when it is due.
qint64 msUntilEventsDue()
{
    return g_eventsHandled.isValid() ? std::max<qint64>(0, kEventsPaceMs - g_eventsHandled.elapsed()) : 0;
}

// Calls handed to the window thread by work beside it, and the wake of the waits for them.
struct WindowCall
{
    const std::function<void()>* call;
    bool done = false;
    std::exception_ptr failure;
};
std::mutex g_callsMutex;
std::condition_variable g_callsChanged;
// A step beside the window that ends wakes its wait through g_callsChanged too.
std::deque<WindowCall*> g_calls;

// Runs the calls handed to the window thread so far. Window thread only.
void serveWindowCalls()
{
    for (;;) {
        WindowCall* next = nullptr;
        {
            std::lock_guard<std::mutex> lock(g_callsMutex);
            if (g_calls.empty())
                return;
            next = g_calls.front();
            g_calls.pop_front();
        }
        try {
            (*next->call)();
        } catch (...) {
            next->failure = std::current_exception();
        }
        std::lock_guard<std::mutex> lock(g_callsMutex);
        next->done = true;
        g_callsChanged.notify_all();
    }
}

// Eats the user's input to the program's windows while installed on the application.
class InputEater : public QObject
{
public:
    InputEater()
    {
        m_modalAtStart = QApplication::activeModalWidget();
        m_heldButtons = QGuiApplication::mouseButtons();
    }

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
            // A button held as the wait began is let go: the window saw its press.
            if (const auto button = static_cast<QMouseEvent*>(event)->button(); m_heldButtons & button) {
                m_heldButtons &= ~button;
                return false;
            }
            return eat(receiver, event);
        case QEvent::ShortcutOverride:
            // Accepted, the key is the focus widget's, so no shortcut runs; its press is eaten.
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
            return eat(receiver, event);
        case QEvent::Close:
            // The close box; the program's own closes (the system's end) are not spontaneous.
            if (event->spontaneous() && !forDialogOpenedSince(receiver)) {
                event->ignore();
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    bool eat(QObject* receiver, QEvent* event)
    {
        if (forDialogOpenedSince(receiver))
            return false;
        event->accept();
        return true;
    }

    // A dialog opened during the wait (a question) takes its own input.
    bool forDialogOpenedSince(QObject* receiver) const
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == m_modalAtStart)
            return false;
        QWidget* popup = QApplication::activePopupWidget();
        if (auto* widget = qobject_cast<QWidget*>(receiver))
            return widget->window() == modal || (popup && widget->window() == popup);
        if (auto* window = qobject_cast<QWindow*>(receiver))
            return window == modal->windowHandle() || (popup && window == popup->windowHandle());
        return false;
    }

    QPointer<QWidget> m_modalAtStart;
    Qt::MouseButtons m_heldButtons;
};

int g_dropDepth = 0;
InputEater* g_eater = nullptr;
bool g_cursorSet = false;

// A message the program sends itself through the X server: the server queues it behind
// every event it made before, so once it arrives, all input given until then has been read.
class XMarker : public QAbstractNativeEventFilter
{
public:
    explicit XMarker(xcb_connection_t* connection) : m_connection(connection)
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        static const char kName[] = "_ZV_INPUT_MARKER";
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(kName)), kName), nullptr);
        if (!screen || !reply) {
            std::free(reply);
            return;
        }
        m_atom = reply->atom;
        std::free(reply);
        // An input-only window nobody sees: an event sent to it with no mask goes to us.
        m_window = xcb_generate_id(connection);
        xcb_create_window(connection, 0, m_window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool usable() const { return m_window != 0; }

    // Sends a marker and handles the window's events (input eaten) until it came back, for
    // two seconds at most (a server that does not answer).
    void roundTrip()
    {
        xcb_client_message_event_t message;
        std::memset(&message, 0, sizeof message);
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = m_window;
        message.type = m_atom;
        message.data.data32[0] = ++m_sent;
        xcb_send_event(m_connection, 0, m_window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(m_connection);
        QEventLoop loop;
        m_loop = &loop;
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        if (m_seen != m_sent)
            loop.exec();
        m_loop = nullptr;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (client->window != m_window || client->type != m_atom)
            return false;
        m_seen = client->data.data32[0];
        if (m_loop && m_seen == m_sent)
            m_loop->quit();
        return true;
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_window = 0;
    xcb_atom_t m_atom = 0;
    uint32_t m_sent = 0;
    uint32_t m_seen = 0;
    QEventLoop* m_loop = nullptr;
};

XMarker* xMarker()
{
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    // Made once; kept to the program's end with the connection it serves.
    static XMarker* const marker = new XMarker(x11->connection());
    return marker->usable() ? marker : nullptr;
}

// Reads and eats what input the window system still holds for the program.
void eatHeldInput()
{
    if (XMarker* marker = xMarker())
        marker->roundTrip();
    // What Qt read but has not delivered yet goes to the eater too.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Ends the program, naming the caller that handled the window's events off their thread.
[[noreturn]] void calledOffItsThread(const char* what, const char* thread, const char* callerFile, unsigned callerLine)
{
    qFatal("%s called on a thread other than %s, at %s:%u", what, thread, callerFile, callerLine);
}

} // namespace

bool onWindowThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Input reaches only a widgets application's windows; a program with none (a bench, a tool run
// without a screen) has nothing to drop, and the widgets' queries would crash there.
InputDropped::InputDropped()
    : m_active(onWindowThread() && qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
{
    if (!m_active || g_dropDepth++ > 0)
        return;
    g_eater = new InputEater;
    QCoreApplication::instance()->installEventFilter(g_eater);
    g_cursorSet = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (g_cursorSet)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

InputDropped::~InputDropped()
{
    if (!m_active)
        return;
    if (g_dropDepth == 1)
        eatHeldInput();
    if (--g_dropDepth > 0)
        return;
    delete g_eater; // removes itself from the application's filters
    g_eater = nullptr;
    if (g_cursorSet)
        QGuiApplication::restoreOverrideCursor();
    g_cursorSet = false;
}

WindowWork::WindowWork() : m_counted(onWindowThread()), m_madeOn(QThread::currentThread())
{
    m_input.emplace();
    if (m_counted) {
        ++g_waiting;
        g_works.push_back(this);
    }
}

WindowWork::WindowWork(std::function<void()> ownEvents)
    : m_ownEvents(std::move(ownEvents)), m_counted(onWindowThread()), m_madeOn(QThread::currentThread())
{
    if (m_counted) {
        ++g_waiting;
        g_works.push_back(this);
    }
}

WindowWork::~WindowWork()
{
    // The input still held is eaten while the work counts: the system's end waits for it.
    m_input.reset();
    if (!m_counted)
        return;
    std::erase(g_works, this);
    --g_waiting;
}

bool WindowWork::handleWindowEvents(const char* callerFile, unsigned callerLine)
{
    if (QThread::currentThread() != m_madeOn)
        calledOffItsThread("WindowWork::handleWindowEvents", "the one that made the WindowWork", callerFile,
                           callerLine);
    if (m_counted)
        serveWindowCalls();
    if (m_counted && m_ownEvents) {
        m_ownEvents();
    } else if (m_counted && msUntilEventsDue() == 0) {
        handleWindowEventsUnpaced(callerFile, callerLine);
    }
    return !g_ending.load();
}

qint64 WindowWork::msUntilEvents() const
{
    // A window that handles its events itself does so at every wait.
    return m_counted && !m_ownEvents ? std::min<qint64>(kLongestWaitMs, msUntilEventsDue()) : kLongestWaitMs;
}

void handleEventsOfInnermostWork()
{
    if (onWindowThread() && !g_works.empty())
        g_works.back()->handleWindowEvents();
}

void handleWindowEventsUnpaced(const char* callerFile, unsigned callerLine)
{
    if (!onWindowThread())
        calledOffItsThread("handleWindowEventsUnpaced", "the window thread", callerFile, callerLine);
    // Jobs hold back their font and image work meanwhile; paint, timer and posted events for a
    // bounded time, as the caller goes back to its work or its jobs.
    const WindowGoesFirst fonts;
    serveWindowCalls();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 30);
    g_eventsHandled.start();
}

void runOnWindowThread(const std::function<void()>& call)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || onWindowThread()) {
        call();
        return;
    }
    WindowCall handed{&call};
    {
        std::lock_guard<std::mutex> lock(g_callsMutex);
        g_calls.push_back(&handed);
    }
    g_callsChanged.notify_all();
    // A window thread in its event loop, not waiting beside the window, takes it there.
    QMetaObject::invokeMethod(app, &serveWindowCalls, Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(g_callsMutex);
    g_callsChanged.wait(lock, [&] { return handed.done; });
    if (handed.failure)
        std::rethrow_exception(handed.failure);
}

void runBesideWindow(WindowWork& work, const std::function<void()>& step)
{
    if (!onWindowThread()) {
        step();
        return;
    }
    // A thread of the steps' own pool, not of the jobs' one: the jobs the step runs go on all
    // cores. Its threads stay once made: a move runs a step for every file.
    static QThreadPool* const steps = [] {
        auto* pool = new QThreadPool;
        pool->setObjectName(QStringLiteral("zv-beside-window"));
        pool->setExpiryTimeout(-1);
        // A question the step asks may start another step beside the window meanwhile; past
        // these, a step runs on a thread made for it.
        pool->setMaxThreadCount(8);
        return pool;
    }();
    static const pid_t poolProcess = ::getpid();
    bool ended = false;
    std::exception_ptr failure;
    const auto run = [&] {
        try {
            step();
        } catch (...) {
            failure = std::current_exception();
        }
        // Told under the lock: the window thread, once it sees the end, may return and the
        // program end, its condition variable destroyed with it before a later signal.
        std::lock_guard<std::mutex> lock(g_callsMutex);
        ended = true;
        g_callsChanged.notify_all();
    };
    // A thread of its own where the pool has none free: each of the pool's threads may wait
    // for a step nested in its own (a question that started a step), so a step that waited
    // for one would wait for ever. A forked child (a test's) has none of the pool's threads,
    // which the pool still counts.
    std::thread own;
    if (::getpid() != poolProcess || !steps->tryStart(run))
        own = std::thread(run);
    // The window's events are handled also as a short step ends: a run of many short steps
    // (the files of a move) is one long wait for the window.
    for (bool last = false; !last;) {
        {
            std::unique_lock<std::mutex> lock(g_callsMutex);
            // At most until the window's events are due, which the first wait of a step may be at once.
            const qint64 waitMs = work.msUntilEvents();
            g_callsChanged.wait_for(lock, std::chrono::milliseconds(waitMs), [&] { return ended || !g_calls.empty(); });
            last = ended && g_calls.empty();
        }
        serveWindowCalls();
        work.handleWindowEvents();
    }
    if (own.joinable())
        own.join();
    if (failure)
        std::rethrow_exception(failure);
}

bool windowJobsRunning()
{
    return g_waiting.load() > 0;
}

void endWindowJobs()
{
    g_ending = true;
}

void clearWindowJobsEnd()
{
    g_ending = false;
}

bool windowJobsEnding()
{
    return g_ending.load();
}

} // namespace zv
