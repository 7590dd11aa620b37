// The window's longest pause after the click that starts an album's first open, beside a busy
// machine, as a window manager sees it: the real program (any build, given by its path) is
// started on an X server of the benchmark's own with a new album of camera pictures; the
// question before the first open is answered by a click on its OK button, and a window-manager
// ping (_NET_WM_PING) goes to the main window every 50 ms from before the click until two
// seconds after the album's name is in the window's title. A ping's answer waits for the window
// thread to handle its events: the longest wait is the pause a user sees.
//
// What the machine's load adds is left out: the window thread's scheduler figures
// (/proc/PID/task/PID/schedstat), read as each ping goes and as its answer comes, split the
// pause into its wait for a processor (the machine's) and the rest, the program's own: its work
// on the window thread and its sleeps (on a lock, a pool, the X server, a file). The figure is
// the largest own share of a pause after the click. The X server and this driver run at nice -10
// so that their own waits for a processor stay out of it; as many busy processes as processors
// (nice 0) run from a second before the click to the run's end.
//
// Runs alternate between the programs given, the first of each pair swapping every pair, each run
// in a fresh home with a fresh album (hard links of the generated pictures): 4000 x 3000 camera
// pictures without Exif previews ("plain", those of albumopen_bench) and the common case, each
// with its Exif preview ("previews", those of previewopen_bench).
//
// Usage: firstopengap_bench [--pairs N (6)] [--busy N (processors)] [--pictures N (300)]
//                           [--kind plain|previews|both (both)] [--trace] PROGRAM [PROGRAM]
// --trace samples the window thread's state, wait channel and kernel stack every 2 ms and prints
// what the samples inside the worst pause show; --perf PREFIX records the window thread's
// switches off its processor and its running, with their stacks, from a second before the click
// (perf record, PREFIX-KIND-PAIR-N.running and .switches a run; perf script --time FROM,TO with the times
// printed shows the worst pause). Needs Xvfb and xdotool.

#include "bench/common/previewpictures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMap>

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// A thread's scheduler figures so far: its time run and its time ready but waiting for a
// processor, in nanoseconds.
struct SchedTimes
{
    qint64 ranNs = 0;
    qint64 waitedNs = 0;
};

class ThreadStats
{
public:
    explicit ThreadStats(pid_t pid)
    {
        const QByteArray path = "/proc/" + QByteArray::number(pid) + "/task/" + QByteArray::number(pid) + "/schedstat";
        m_fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    }
    ~ThreadStats()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ThreadStats(const ThreadStats&) = delete;
    ThreadStats& operator=(const ThreadStats&) = delete;

    std::optional<SchedTimes> read() const
    {
        char text[128] = {};
        if (m_fd < 0 || ::pread(m_fd, text, sizeof text - 1, 0) <= 0)
            return std::nullopt;
        char* rest = nullptr;
        const unsigned long long ran = std::strtoull(text, &rest, 10);
        const unsigned long long waited = std::strtoull(rest, nullptr, 10);
        return SchedTimes{qint64(ran), qint64(waited)};
    }

private:
    int m_fd = -1;
};

// Starts a program with the environment given on top of this one's; its id, or -1. nice: the
// child's priority.
pid_t spawn(const QList<QByteArray>& argv, const QList<QByteArray>& env = {}, int nice = 0, bool quiet = false)
{
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    ::setpriority(PRIO_PROCESS, 0, nice);
    for (const QByteArray& e : env) {
        const qsizetype eq = e.indexOf('=');
        ::setenv(e.left(eq).constData(), e.mid(eq + 1).constData(), 1);
    }
    if (quiet) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
    }
    std::vector<char*> args;
    for (const QByteArray& a : argv)
        args.push_back(const_cast<char*>(a.constData()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

void endProcess(pid_t pid, int graceMs)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    for (int waited = 0; waited < graceMs; waited += 20) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        ::usleep(20000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// As many processes as asked, each spinning on a processor, as a build beside the program does.
class BusyProcesses
{
public:
    explicit BusyProcesses(int count)
    {
        for (int k = 0; k < count; ++k)
            m_children.push_back(spawn({"sh", "-c", "while :; do :; done"}));
    }
    ~BusyProcesses()
    {
        for (const pid_t child : m_children)
            ::kill(child, SIGKILL);
        for (const pid_t child : m_children)
            ::waitpid(child, nullptr, 0);
    }
    BusyProcesses(const BusyProcesses&) = delete;
    BusyProcesses& operator=(const BusyProcesses&) = delete;

private:
    std::vector<pid_t> m_children;
};

// Samples of the window thread's state every 2 ms: where it is when it is not running.
class StackSampler
{
public:
    struct Sample
    {
        qint64 at = 0;
        QByteArray where; // state, wait channel and the top of the kernel stack
    };

    void start(pid_t pid)
    {
        const QByteArray task = "/proc/" + QByteArray::number(pid) + "/task/" + QByteArray::number(pid);
        m_running = true;
        m_thread = std::thread([this, task] {
            while (m_running) {
                Sample s;
                s.at = nowNs();
                s.where = describe(task);
                {
                    const std::lock_guard<std::mutex> lock(m_lock);
                    m_samples.push_back(std::move(s));
                }
                ::usleep(2000);
            }
        });
    }
    void stop()
    {
        m_running = false;
        if (m_thread.joinable())
            m_thread.join();
    }
    ~StackSampler() { stop(); }

    // What the samples between the two times show, most frequent first.
    void print(qint64 from, qint64 to) const
    {
        QHash<QByteArray, int> counts;
        int all = 0;
        for (const Sample& s : m_samples) {
            if (s.at < from || s.at > to)
                continue;
            ++counts[s.where];
            ++all;
        }
        QList<std::pair<int, QByteArray>> sorted;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            sorted.append({it.value(), it.key()});
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::printf("    window thread sampled %d times in that pause:\n", all);
        for (qsizetype i = 0; i < std::min<qsizetype>(sorted.size(), 8); ++i)
            std::printf("      %4d  %s\n", sorted[i].first, sorted[i].second.constData());
    }

private:
    static QByteArray readFile(const QByteArray& path)
    {
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return {};
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        ::close(fd);
        return n > 0 ? QByteArray(buffer, n) : QByteArray();
    }

    static QByteArray describe(const QByteArray& task)
    {
        const QByteArray stat = readFile(task + "/stat");
        const qsizetype paren = stat.lastIndexOf(')');
        const char state = paren > 0 && paren + 2 < stat.size() ? stat[paren + 2] : '?';
        if (state == 'R')
            return "R";
        QByteArray where = QByteArray(1, state) + " " + readFile(task + "/wchan");
        // The first frames of the kernel stack beyond the scheduler's own.
        int frames = 0;
        for (const QByteArray& line : readFile(task + "/stack").split('\n')) {
            const qsizetype from = line.indexOf("] ");
            if (from < 0)
                continue;
            QByteArray frame = line.mid(from + 2);
            frame.truncate(frame.indexOf('+'));
            if (frame.startsWith("__schedule") || frame == "schedule" || frame.startsWith("schedule_"))
                continue;
            where += (frames ? " < " : " | ") + frame;
            if (++frames == 4)
                break;
        }
        return where;
    }

    std::atomic<bool> m_running{false};
    std::thread m_thread;
    std::mutex m_lock;
    std::vector<Sample> m_samples;
};

struct Diagnostics
{
    bool trace = false;
    QByteArray perfFile; // empty: none
};

struct Ping
{
    qint64 sent = 0;
    qint64 answered = -1;
    SchedTimes atSend;
    SchedTimes atAnswer;
};

// One first open: the pause figures after the click.
struct Result
{
    bool ok = false;
    QString failure;
    qint64 clickToTitleMs = -1;
    qint64 longestPauseMs = 0;     // the longest wait of a ping's answer after the click
    qint64 ownMs = 0;              // the largest pause less the window thread's wait for a processor
    qint64 ownPauseMs = 0;         // that pause in all
    qint64 ownWaitedMs = 0;        // its wait for a processor
    qint64 ownRanMs = 0;           // its time running
    qint64 ownFrom = 0, ownTo = 0; // steady clock
    qint64 clickNs = 0;
    int pings = 0;
};

class Screen
{
public:
    ~Screen()
    {
        if (m_x)
            xcb_disconnect(m_x);
    }

    bool open(const QByteArray& display)
    {
        m_x = xcb_connect(display.constData(), nullptr);
        if (!m_x || xcb_connection_has_error(m_x))
            return false;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_x)).data->root;
        // The windows mapped, and the pings' answers, which this Qt sends to the root for
        // StructureNotify and SubstructureRedirect.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_x, m_root, XCB_CW_EVENT_MASK, &mask);
        m_protocols = atom("WM_PROTOCOLS");
        m_ping = atom("_NET_WM_PING");
        m_type = atom("_NET_WM_WINDOW_TYPE");
        m_dialog = atom("_NET_WM_WINDOW_TYPE_DIALOG");
        m_name = atom("_NET_WM_NAME");
        m_utf8 = atom("UTF8_STRING");
        m_pid = atom("_NET_WM_PID");
        xcb_flush(m_x);
        return true;
    }

    Result run(pid_t pid, const QString& albumName, int busy, const Diagnostics& diagnostics,
               const QByteArray& display);

    void drain()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_x))
            std::free(event);
    }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(m_x, xcb_intern_atom(m_x, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return a;
    }

    QByteArray property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type, uint32_t longs)
    {
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(m_x, xcb_get_property(m_x, 0, window, name, type, 0, longs), nullptr);
        QByteArray value;
        if (reply)
            value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        std::free(reply);
        return value;
    }

    pid_t ownerOf(xcb_window_t window)
    {
        const QByteArray v = property(window, m_pid, XCB_ATOM_CARDINAL, 1);
        return v.size() == 4 ? pid_t(*reinterpret_cast<const uint32_t*>(v.constData())) : 0;
    }

    bool hasType(xcb_window_t window, xcb_atom_t wanted)
    {
        const QByteArray v = property(window, m_type, XCB_ATOM_ATOM, 16);
        const auto* atoms = reinterpret_cast<const xcb_atom_t*>(v.constData());
        return std::find(atoms, atoms + v.size() / 4, wanted) != atoms + v.size() / 4;
    }

    QString title(xcb_window_t window) { return QString::fromUtf8(property(window, m_name, m_utf8, 1024)); }

    void sendPing(xcb_window_t window, uint32_t seq)
    {
        xcb_client_message_event_t event = {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = m_protocols;
        event.data.data32[0] = m_ping;
        event.data.data32[1] = seq; // the time stamp field carries the ping's number back
        event.data.data32[2] = window;
        xcb_send_event(m_x, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        xcb_flush(m_x);
    }

    xcb_connection_t* m_x = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_protocols = XCB_ATOM_NONE;
    xcb_atom_t m_ping = XCB_ATOM_NONE;
    xcb_atom_t m_type = XCB_ATOM_NONE;
    xcb_atom_t m_dialog = XCB_ATOM_NONE;
    xcb_atom_t m_name = XCB_ATOM_NONE;
    xcb_atom_t m_utf8 = XCB_ATOM_NONE;
    xcb_atom_t m_pid = XCB_ATOM_NONE;
};

constexpr qint64 kMs = 1000000;
constexpr qint64 kPingNs = 50 * kMs;
constexpr qint64 kStartGuardNs = 300000 * kMs; // a start or an open this long is a hang
constexpr qint64 kBusySettleNs = 1000 * kMs;   // the load runs this long before the click
constexpr qint64 kAfterTitleNs = 2000 * kMs;   // pings go on this long after the album is shown
constexpr qint64 kLastAnswersNs = 2000 * kMs;  // and their answers are waited for this long more

Result Screen::run(pid_t pid, const QString& albumName, int busy, const Diagnostics& diagnostics,
                   const QByteArray& display)
{
    Result result;
    const ThreadStats stats(pid);
    StackSampler sampler;
    xcb_window_t mainWindow = 0;
    xcb_window_t box = 0;
    std::optional<BusyProcesses> load;
    std::vector<Ping> pings;
    qint64 nextPing = 0;
    qint64 boxSeen = -1;
    qint64 busyFrom = -1;
    qint64 click = -1;
    qint64 titled = -1;
    pid_t clicker = -1;
    pid_t perf[2] = {-1, -1};
    const qint64 started = nowNs();
    const auto fail = [&](const char* why) {
        result.failure = QString::fromLatin1(why);
        return result;
    };
    for (;;) {
        const qint64 now = nowNs();
        if (now - started > kStartGuardNs)
            return fail(box ? "the album was not shown in time" : "no question came in time");
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return fail("the program ended");
        const bool pinging = titled < 0 || now - titled <= kAfterTitleNs;
        const bool answered = std::all_of(pings.cbegin(), pings.cend(), [](const Ping& p) { return p.answered >= 0; });
        if (!pinging && (answered || now - titled > kAfterTitleNs + kLastAnswersNs))
            break;
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_x)) {
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                // The question's box, and the main window it belongs to (the splash screen is a
                // window of the program too).
                if (!box && !map->override_redirect && ownerOf(map->window) == pid && hasType(map->window, m_dialog)) {
                    const QByteArray owner = property(map->window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 1);
                    if (owner.size() == 4) {
                        box = map->window;
                        boxSeen = nowNs();
                        mainWindow = *reinterpret_cast<const xcb_window_t*>(owner.constData());
                        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
                        xcb_change_window_attributes(m_x, mainWindow, XCB_CW_EVENT_MASK, &mask);
                        xcb_flush(m_x);
                        nextPing = nowNs();
                    }
                }
            } else if (type == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                const qint64 at = nowNs();
                const uint32_t seq = message->data.data32[1];
                if (message->type == m_protocols && message->data.data32[0] == m_ping && seq < pings.size() &&
                    pings[seq].answered < 0) {
                    pings[seq].answered = at;
                    pings[seq].atAnswer = stats.read().value_or(SchedTimes{});
                }
            } else if (type == XCB_PROPERTY_NOTIFY && click >= 0 && titled < 0) {
                const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
                if (change->window == mainWindow && change->atom == m_name && title(mainWindow).contains(albumName))
                    titled = nowNs();
            }
            std::free(event);
        }
        // The box: the pointer put on its OK button, then the load, then the click.
        if (box && click < 0) {
            if (busyFrom < 0 && nowNs() - boxSeen > 300 * kMs) {
                xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(m_x, xcb_get_geometry(m_x, box), nullptr);
                if (!g)
                    return fail("the question's box went");
                // The OK button's middle: 3120 twips from the left plus half its 1215, half its
                // 375 above 540 twips from the bottom (96 dots an inch).
                const int x = g->x + 3120 / 15 + 1215 / 30;
                const int y = g->y + g->height - 540 / 15 + 375 / 30;
                std::free(g);
                const pid_t move =
                    spawn({"xdotool", "mousemove", "--sync", QByteArray::number(x), QByteArray::number(y)},
                          {"DISPLAY=" + display}, -10, true);
                ::waitpid(move, nullptr, 0);
                if (busy > 0)
                    load.emplace(busy);
                if (diagnostics.trace)
                    sampler.start(pid);
                if (!diagnostics.perfFile.isEmpty()) {
                    // The window thread's running, and every switch of it off and on a processor
                    // (which, with the stacks of the switches off, tells each sleep's length).
                    const QByteArray tid = QByteArray::number(pid);
                    perf[0] = spawn({"perf", "record", "-q", "-k", "CLOCK_MONOTONIC", "-t", tid, "-e", "cpu-clock",
                                     "-F", "500", "-m", "1024", "--call-graph", "dwarf,16384", "-o",
                                     diagnostics.perfFile + ".running"},
                                    {}, -10, true);
                    perf[1] = spawn({"perf", "record", "-q", "-k", "CLOCK_MONOTONIC", "-a", "-e", "sched:sched_switch",
                                     "--filter", "prev_pid == " + tid + " || next_pid == " + tid, "-m", "1024",
                                     "--call-graph", "dwarf,16384", "-o", diagnostics.perfFile + ".switches"},
                                    {}, -10, true);
                }
                busyFrom = nowNs();
            } else if (busyFrom >= 0 && nowNs() - busyFrom > kBusySettleNs) {
                click = nowNs();
                clicker = spawn({"xdotool", "click", "1"}, {"DISPLAY=" + display}, -10, true);
            }
        }
        if (mainWindow && pinging && nowNs() >= nextPing) {
            Ping p;
            p.sent = nowNs();
            p.atSend = stats.read().value_or(SchedTimes{});
            pings.push_back(p);
            sendPing(mainWindow, uint32_t(pings.size() - 1));
            nextPing += kPingNs;
            if (nextPing < nowNs())
                nextPing = nowNs() + kPingNs;
        }
        if (clicker > 0 && ::waitpid(clicker, nullptr, WNOHANG) == clicker)
            clicker = -1;
        const qint64 wait = mainWindow ? std::max<qint64>(0, nextPing - nowNs()) / kMs : 20;
        pollfd fd{xcb_get_file_descriptor(m_x), POLLIN, 0};
        ::poll(&fd, 1, int(std::min<qint64>(wait + 1, 20)));
    }
    const qint64 end = nowNs();
    const SchedTimes last = stats.read().value_or(SchedTimes{});
    sampler.stop();
    for (const pid_t recorder : perf) {
        if (recorder > 0) {
            ::kill(recorder, SIGINT);
            ::waitpid(recorder, nullptr, 0);
        }
    }
    load.reset();
    if (clicker > 0)
        ::waitpid(clicker, nullptr, 0);
    for (Ping& p : pings) {
        if (p.answered >= 0 && p.answered < click)
            continue;
        if (p.answered < 0) {
            p.answered = end;
            p.atAnswer = last;
        }
        ++result.pings;
        const qint64 pause = p.answered - p.sent;
        const qint64 waited = p.atAnswer.waitedNs - p.atSend.waitedNs;
        result.longestPauseMs = std::max(result.longestPauseMs, pause / kMs);
        if ((pause - waited) / kMs > result.ownMs) {
            result.ownMs = (pause - waited) / kMs;
            result.ownPauseMs = pause / kMs;
            result.ownWaitedMs = waited / kMs;
            result.ownRanMs = (p.atAnswer.ranNs - p.atSend.ranNs) / kMs;
            result.ownFrom = p.sent;
            result.ownTo = p.answered;
        }
    }
    result.clickToTitleMs = (titled - click) / kMs;
    result.ok = true;
    if (diagnostics.trace)
        sampler.print(result.ownFrom, result.ownTo);
    result.clickNs = click;
    return result;
}

// A fresh album of the generated pictures: hard links, so that every run reads the same files.
bool makeAlbum(const QString& from, const QString& to, int count)
{
    if (!QDir().mkpath(to))
        return false;
    for (int i = 0; i < count; ++i) {
        const QString name = zvbench::cameraPictureName(i);
        const QByteArray source = QFile::encodeName(from + QLatin1Char('/') + name);
        const QByteArray target = QFile::encodeName(to + QLatin1Char('/') + name);
        if (::link(source.constData(), target.constData()) != 0 &&
            !QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name))
            return false;
    }
    return true;
}

Result runOnce(Screen& screen, const QByteArray& program, const QString& pictures, int count, int busy,
               const Diagnostics& diagnostics, const QByteArray& display, const QString& scratch)
{
    QDir(scratch).removeRecursively();
    const QString home = scratch + QStringLiteral("/home");
    const QString album = scratch + QStringLiteral("/Album");
    const QString runtime = scratch + QStringLiteral("/runtime");
    QDir().mkpath(home);
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!makeAlbum(pictures, album, count)) {
        Result r;
        r.failure = QStringLiteral("could not make the album");
        return r;
    }
    ::sync();
    screen.drain();
    const QByteArray h = QFile::encodeName(home);
    const pid_t pid = spawn({program, QFile::encodeName(album)},
                            {"HOME=" + h, "XDG_CONFIG_HOME=" + h + "/.config", "XDG_DATA_HOME=" + h + "/.local/share",
                             "XDG_CACHE_HOME=" + h + "/.cache", "XDG_RUNTIME_DIR=" + QFile::encodeName(runtime),
                             "DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "QT_FONT_DPI=96"},
                            0, true);
    Result r = screen.run(pid, QStringLiteral("Album"), busy, diagnostics, display);
    endProcess(pid, 10000);
    QDir(scratch).removeRecursively();
    return r;
}

int usableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 2;
}

QString range(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    QStringList texts;
    for (const qint64 v : values)
        texts << QString::number(v);
    return texts.join(QStringLiteral(", "));
}

} // namespace

int main(int argc, char** argv)
{
    int pairs = 6;
    int busy = usableProcessors();
    int count = 300;
    bool trace = false;
    QByteArray perfPrefix;
    int xNice = -10;
    QStringList kinds{QStringLiteral("plain"), QStringLiteral("previews")};
    QList<QByteArray> programs;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        if (a == "--pairs" && i + 1 < argc)
            pairs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--busy" && i + 1 < argc)
            busy = std::max(0, std::atoi(argv[++i]));
        else if (a == "--pictures" && i + 1 < argc)
            count = std::max(1, std::atoi(argv[++i]));
        else if (a == "--kind" && i + 1 < argc) {
            const QString kind = QString::fromLatin1(argv[++i]);
            kinds = kind == QLatin1String("both") ? kinds : QStringList{kind};
        } else if (a == "--trace")
            trace = true;
        else if (a == "--x-nice" && i + 1 < argc)
            xNice = std::atoi(argv[++i]);
        else if (a == "--perf" && i + 1 < argc)
            perfPrefix = argv[++i];
        else if (!a.startsWith("--"))
            programs << a;
        else {
            std::fprintf(stderr, "unknown option %s\n", a.constData());
            return 2;
        }
    }
    if (programs.isEmpty() || programs.size() > 2) {
        std::fprintf(stderr, "usage: firstopengap_bench [--pairs N] [--busy N] [--pictures N] "
                             "[--kind plain|previews|both] [--trace] [--perf PREFIX] PROGRAM [PROGRAM]\n");
        return 2;
    }
    ::setpriority(PRIO_PROCESS, 0, -10);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    QMap<QString, QString> folders;
    for (const QString& kind : kinds) {
        const bool previews = kind == QLatin1String("previews");
        const QString folder = previews ? zvbench::previewAlbumFolder(count) : zvbench::plainAlbumFolder(count);
        const bool made =
            previews ? zvbench::ensurePreviewPictures(folder, count) : zvbench::ensureCameraPictures(folder, count);
        if (!made) {
            std::fprintf(stderr, "could not write the pictures of %s\n", qPrintable(folder));
            return 1;
        }
        folders[kind] = folder;
    }

    // An X server of our own, on a free display.
    int n = 70;
    while (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) ||
           QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
        ++n;
    const QByteArray display = ":" + QByteArray::number(n);
    const pid_t xvfb = spawn({"Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {}, xNice, true);
    Screen screen;
    bool connected = false;
    for (int tries = 0; tries < 100 && !connected; ++tries) {
        ::usleep(100000);
        connected = QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) && screen.open(display);
    }
    if (!connected) {
        std::fprintf(stderr, "no X server on %s\n", display.constData());
        endProcess(xvfb, 2000);
        return 1;
    }
    const QString scratch = QDir::tempPath() + QStringLiteral("/zv-bench-firstopengap-%1").arg(::getpid());

    std::printf("the window's longest pause after the click that starts a first open of %d pictures of 4000 x 3000, "
                "%d busy processes beside it, a ping every 50 ms; %d pairs; %s\n",
                count, busy, pairs, qPrintable(zvbench::machineLoad()));
    int status = 0;
    for (const QString& kind : kinds) {
        std::printf("\n== %s (%s)\n", qPrintable(kind), qPrintable(folders[kind]));
        QMap<QByteArray, QList<qint64>> own, pause, opened;
        for (int pair = 0; pair < pairs; ++pair) {
            QList<QByteArray> order = programs;
            if (pair % 2 == 1)
                std::reverse(order.begin(), order.end());
            for (const QByteArray& program : order) {
                Diagnostics diagnostics{trace, {}};
                if (!perfPrefix.isEmpty())
                    diagnostics.perfFile = perfPrefix + "-" + kind.toLatin1() + "-" + QByteArray::number(pair + 1) +
                                           "-" + QByteArray::number(programs.indexOf(program) + 1);
                const Result r = runOnce(screen, program, folders[kind], count, busy, diagnostics, display, scratch);
                if (!r.ok) {
                    std::printf("  pair %d %s: %s\n", pair + 1, program.constData(), qPrintable(r.failure));
                    status = 1;
                    continue;
                }
                std::printf("  pair %d %s: own %lld ms (pause %lld ms from %lld ms after the click: %lld waiting for a "
                            "processor, %lld running, %lld asleep); longest pause %lld ms; title %lld ms after the "
                            "click; %d pings; %s\n",
                            pair + 1, program.constData(), static_cast<long long>(r.ownMs),
                            static_cast<long long>(r.ownPauseMs), static_cast<long long>((r.ownFrom - r.clickNs) / kMs),
                            static_cast<long long>(r.ownWaitedMs), static_cast<long long>(r.ownRanMs),
                            static_cast<long long>(r.ownPauseMs - r.ownWaitedMs - r.ownRanMs),
                            static_cast<long long>(r.longestPauseMs), static_cast<long long>(r.clickToTitleMs), r.pings,
                            qPrintable(zvbench::machineLoad()));
                if (!diagnostics.perfFile.isEmpty())
                    std::printf("    %s: the pause from %.6f to %.6f\n", diagnostics.perfFile.constData(),
                                double(r.ownFrom) / 1e9, double(r.ownTo) / 1e9);
                own[program] << r.ownMs;
                pause[program] << r.longestPauseMs;
                opened[program] << r.clickToTitleMs;
            }
        }
        for (const QByteArray& program : programs) {
            QList<double> o;
            for (const qint64 v : own[program])
                o << double(v);
            std::printf("  %s: own share %s ms (median %.0f; aim 250); longest pauses %s ms; title after %s ms\n",
                        program.constData(), qPrintable(range(own[program])), zvbench::median(o),
                        qPrintable(range(pause[program])), qPrintable(range(opened[program])));
        }
    }
    endProcess(xvfb, 2000);
    return status;
}
