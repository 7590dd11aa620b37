// The program's start, with no album, until its main window is on the screen, against the
// floor measured right before and right after it in the same round: a minimal Qt Widgets
// window with a menu bar and a status bar (minimalwindow), started and timed the same way.
// Each is started as a new process with a home folder of the benchmark's own (the first,
// uncounted start makes the program's data folder), timed until its main window can be used:
// the X server has mapped a normal top-level window of it (the splash screen does not count)
// that has its title, and the window has drawn its menu bar (the row through the middle of
// the menu bar's texts holds more than one colour). Then it is ended with SIGTERM. The
// medians of the rounds, the ratio of each round to its floor, the processor time of each
// process until then, and the shared libraries it had loaded are printed with the machine
// load. Needs an X server: run it under xvfb-run.
// Usage: startup_bench [rounds (9)] [program (the one built here)]

#include "bench/common/benchsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

struct Start
{
    bool ok = false;
    double wall = 0;   // seconds from the fork to the main window's answer
    double cpu = 0;    // the process's processor time by then
    int libraries = 0; // shared libraries mapped by then
};

class Screen
{
public:
    bool open()
    {
        m_x = xcb_connect(nullptr, nullptr);
        if (!m_x || xcb_connection_has_error(m_x))
            return false;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_x)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_x, m_root, XCB_CW_EVENT_MASK, &mask);
        m_type = atom("_NET_WM_WINDOW_TYPE");
        m_normal = atom("_NET_WM_WINDOW_TYPE_NORMAL");
        m_name = atom("_NET_WM_NAME");
        m_utf8 = atom("UTF8_STRING");
        m_pid = atom("_NET_WM_PID");
        xcb_flush(m_x);
        return true;
    }

    // Waits until a normal top-level window of the process is mapped, has a title and has drawn
    // its menu bar; false when the process ended first or the guard passed. Every mapped window
    // of the process is a candidate until it is unmapped, not only the first one seen, and
    // windows of other processes on the screen are none. The guard only stops a hang: on a
    // machine whose disk is busy with other writers a start's synced writes take long, and a
    // slow start is the figure, not a failure.
    bool waitForMainWindow(pid_t pid, int guardMs)
    {
        QElapsedTimer timer;
        timer.start();
        QSet<xcb_window_t> candidates;
        while (timer.elapsed() < guardMs) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_x)) {
                const uint8_t type = event->response_type & 0x7f;
                if (type == XCB_MAP_NOTIFY && isNormal(event) &&
                    ownerOf(reinterpret_cast<xcb_map_notify_event_t*>(event)->window) == pid)
                    candidates.insert(reinterpret_cast<xcb_map_notify_event_t*>(event)->window);
                else if (type == XCB_UNMAP_NOTIFY)
                    candidates.remove(reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window);
                else if (type == XCB_DESTROY_NOTIFY)
                    candidates.remove(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
                std::free(event);
            }
            for (const xcb_window_t window : std::as_const(candidates))
                if (hasTitle(window) && menuBarDrawn(window))
                    return true;
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                m_ended = true;
                std::fprintf(stderr, "the process ended before its window came (status %d)\n", status);
                return false;
            }
            pollfd fd{xcb_get_file_descriptor(m_x), POLLIN, 0};
            ::poll(&fd, 1, candidates.isEmpty() ? 20 : 2);
        }
        std::fprintf(stderr, "no window of the process came in %d s (%d mapped and not drawn)\n", guardMs / 1000,
                     int(candidates.size()));
        return false;
    }

    // Whether the last wait ended with the process (then it is reaped already).
    bool ended() const { return m_ended; }
    void clearEnded() { m_ended = false; }

    // Events of the previous process's windows are not this one's.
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

    bool isNormal(xcb_generic_event_t* event)
    {
        const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
        if (map->override_redirect)
            return false;
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(m_x, xcb_get_property(m_x, 0, map->window, m_type, XCB_ATOM_ATOM, 0, 16), nullptr);
        bool normal = false;
        if (reply) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
                normal = normal || atoms[i] == m_normal;
            std::free(reply);
        }
        return normal;
    }

    // The process that made a window, from the _NET_WM_PID Qt sets on it (0: not told).
    pid_t ownerOf(xcb_window_t window)
    {
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(m_x, xcb_get_property(m_x, 0, window, m_pid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        pid_t owner = 0;
        if (reply && xcb_get_property_value_length(reply) == 4)
            owner = pid_t(*static_cast<const uint32_t*>(xcb_get_property_value(reply)));
        std::free(reply);
        return owner;
    }

    bool hasTitle(xcb_window_t window)
    {
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(m_x, xcb_get_property(m_x, 0, window, m_name, m_utf8, 0, 256), nullptr);
        const bool titled = reply && xcb_get_property_value_length(reply) > 0;
        std::free(reply);
        return titled;
    }

    // The row 10 pixels from the window's top, through the menu bar's texts, holds more than
    // one colour once the window has drawn itself.
    bool menuBarDrawn(xcb_window_t window)
    {
        xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(m_x, xcb_get_geometry(m_x, window), nullptr);
        if (!geometry)
            return false;
        const uint16_t width = geometry->width;
        const bool tall = geometry->height > 10;
        std::free(geometry);
        if (!tall)
            return false;
        xcb_get_image_reply_t* image = xcb_get_image_reply(
            m_x, xcb_get_image(m_x, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 10, width, 1, ~0u), nullptr);
        if (!image)
            return false;
        const auto* pixels = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image));
        const int count = xcb_get_image_data_length(image) / 4;
        bool varied = false;
        for (int i = 1; i < count && !varied; ++i)
            varied = (pixels[i] & 0xffffff) != (pixels[0] & 0xffffff);
        std::free(image);
        return varied;
    }

    xcb_connection_t* m_x = nullptr;
    xcb_atom_t m_name = XCB_ATOM_NONE;
    xcb_atom_t m_utf8 = XCB_ATOM_NONE;
    xcb_window_t m_root = 0;
    xcb_atom_t m_type = XCB_ATOM_NONE;
    xcb_atom_t m_normal = XCB_ATOM_NONE;
    xcb_atom_t m_pid = XCB_ATOM_NONE;
    bool m_ended = false;
};

// User and system time of a process so far, from /proc (all its threads).
double processCpu(pid_t pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = f.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // Fields 14 and 15 of the line; the list starts at field 3.
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(::sysconf(_SC_CLK_TCK));
}

int sharedLibraries(pid_t pid)
{
    QFile f(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    QSet<QByteArray> paths;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash > 0 && line.contains(".so"))
            paths.insert(line.mid(slash));
    }
    return int(paths.size());
}

// How long a start may take before it is taken for a hang: far beyond any start seen, as the
// start's synced writes wait behind every other writer of a busy disk.
constexpr int kStartGuardMs = 5 * 60 * 1000;

Start startOnce(Screen& screen, const char* program, const QString& home)
{
    screen.drain();
    Start out;
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const QByteArray h = QFile::encodeName(home);
        ::setenv("HOME", h.constData(), 1);
        ::setenv("XDG_CONFIG_HOME", (h + "/.config").constData(), 1);
        ::setenv("XDG_DATA_HOME", (h + "/.local/share").constData(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::execl(program, program, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (pid < 0)
        return out;
    screen.clearEnded();
    out.ok = screen.waitForMainWindow(pid, kStartGuardMs);
    out.wall = double(timer.nsecsElapsed()) / 1e9;
    if (screen.ended())
        return out;
    out.cpu = processCpu(pid);
    out.libraries = sharedLibraries(pid);
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return out;
        ::usleep(50000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = std::max(1, argc > 1 ? std::atoi(argv[1]) : 9);
    const char* const program = argc > 2 ? argv[2] : ZV_PROGRAM;
    Screen screen;
    if (!screen.open()) {
        std::fprintf(stderr, "no X server: run under xvfb-run -a\n");
        return 1;
    }
    const QString home = QDir::tempPath() + QStringLiteral("/zv-bench-start-%1").arg(::getpid());
    QDir().mkpath(home);
    std::printf("start to the main window, no album, %d rounds; %s\n", rounds, qPrintable(zvbench::machineLoad()));
    const Start warmProgram = startOnce(screen, program, home);
    const Start warmFloor = startOnce(screen, ZV_MINIMAL_WINDOW, home);
    if (!warmProgram.ok || !warmFloor.ok) {
        std::fprintf(stderr, "a window did not come (program %d, minimal window %d)\n", warmProgram.ok, warmFloor.ok);
        return 1;
    }
    QList<double> figures, floors, ratios, cpus, floorCpus, cpuRatios;
    int libraries = 0, floorLibraries = 0;
    for (int r = 0; r < rounds; ++r) {
        const Start before = startOnce(screen, ZV_MINIMAL_WINDOW, home);
        const Start figure = startOnce(screen, program, home);
        const Start after = startOnce(screen, ZV_MINIMAL_WINDOW, home);
        if (!before.ok || !figure.ok || !after.ok) {
            std::fprintf(stderr, "round %d: a window did not come\n", r + 1);
            continue;
        }
        const double floor = (before.wall + after.wall) / 2;
        const double floorCpu = (before.cpu + after.cpu) / 2;
        figures << figure.wall;
        floors << floor;
        ratios << figure.wall / floor;
        cpus << figure.cpu;
        floorCpus << floorCpu;
        cpuRatios << (floorCpu > 0 ? figure.cpu / floorCpu : 0);
        libraries = figure.libraries;
        floorLibraries = before.libraries;
    }
    QDir(home).removeRecursively();
    if (figures.isEmpty())
        return 1;
    std::printf("program %.0f ms (%d shared libraries), minimal window %.0f ms (%d); ratio %.2f (rounds %.2f-%.2f)\n",
                zvbench::median(figures) * 1e3, libraries, zvbench::median(floors) * 1e3, floorLibraries,
                zvbench::median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
    std::printf("processor time until then: program %.0f ms, minimal window %.0f ms; ratio %.2f\n",
                zvbench::median(cpus) * 1e3, zvbench::median(floorCpus) * 1e3, zvbench::median(cpuRatios));
    return 0;
}
