/*
 * Runs an external program once, with given bytes on its standard input, and collects its standard
 * output under a wall-time deadline and a size cap. run puts the input in an in-memory file and
 * spawns the helper with that file as stdin and a pipe's write end as stdout. It then closes its
 * own copies, so the pipe reports end of file once the helper is done. It reads the pipe until end
 * of file, the deadline, too much output or a reader that refuses, and then reap either waits for
 * the helper to end or kills it at once.
 */
#include "platform/imaging/helperprocess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn so the helper gets this process's environment.
extern char** environ;

namespace zv {

namespace {

using Clock = std::chrono::steady_clock;

// A file descriptor closed when it goes out of scope.
class Fd
{
public:
    // Owns one descriptor; copying is deleted, so only this object closes it.
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// The input as an unnamed in-memory file, positioned at its start: the helper reads it at its
// own pace and nothing here can block on a full pipe.
int inputFile(QByteArrayView input)
{
    // MFD_CLOEXEC keeps the file out of other programs this process starts; the helper still gets
    // it, as its stdin, through the dup2 in spawn.
    const int fd = memfd_create("zv-helper-input", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    const char* p = input.data();
    qsizetype left = input.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        // A write may be partial or interrupted: an EINTR retries, and each success continues from
        // what is left; a zero or failing write gives up so the loop cannot spin.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            return -1;
        }
        p += n;
        left -= n;
    }
    // Rewound so the helper reads from the first byte and not from the end just written.
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

pid_t spawn(const QByteArray& program, const std::vector<QByteArray>& args, int in, int out)
{
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return -1;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    // Stdin becomes the input file and stdout the pipe. Stderr goes to /dev/null, and every
    // descriptor above stderr is closed, so the helper holds neither the pipe's read end nor
    // anything else of this process.
    posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // The helper starts with no blocked signals and the default action for those its limits
    // and its pipe raise, whatever the program has set for itself.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGPIPE, SIGXCPU, SIGXFSZ, SIGSEGV, SIGBUS, SIGABRT, SIGTERM, SIGINT, SIGHUP, SIGCHLD})
        sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    // argv[0] is the program path itself.
    argv.push_back(const_cast<char*>(program.constData()));
    for (const QByteArray& a : args)
        argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // On failure the pid stays -1, which run treats as no helper.
    if (posix_spawn(&pid, program.constData(), &actions, &attributes, argv.data(), environ) != 0)
        pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for the helper's end until the deadline, then kills it; fills end and exitCode.
void reap(pid_t pid, Clock::time_point deadline, bool killNow, HelperRun& run)
{
    // killNow is set when run stopped reading for a reason of its own; the helper is then killed
    // without waiting, and run sets end itself.
    if (!killNow) {
        for (;;) {
            int status = 0;
            const pid_t r = ::waitpid(pid, &status, WNOHANG);
            if (r == pid) {
                if (WIFEXITED(status)) {
                    run.end = HelperRun::End::Exited;
                    run.exitCode = WEXITSTATUS(status);
                } else {
                    run.end = HelperRun::End::Crashed;
                }
                return;
            }
            if (r < 0 && errno != EINTR) {
                run.end = HelperRun::End::Crashed; // reaped elsewhere: its end is unknown
                return;
            }
            if (Clock::now() >= deadline) {
                run.end = HelperRun::End::TimedOut;
                break;
            }
            ::usleep(2000); // its output is closed: it is ending
        }
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    // Blocking wait after SIGKILL, retried on EINTR, so the killed helper is reaped.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

HelperProcess::HelperProcess(QString program, QStringList arguments)
    : m_program(std::move(program)), m_arguments(std::move(arguments))
{
}

HelperRun HelperProcess::run(QByteArrayView input, std::chrono::milliseconds wallTime, qint64 maxOutputBytes,
                             const Reader& reader) const
{
    HelperRun run;
    // One deadline covers both the reading and the final wait in reap.
    const Clock::time_point deadline = Clock::now() + wallTime;
    Fd in(inputFile(input));
    int pipeFds[2];
    // A setup failure returns the default HelperRun with no output.
    if (in.get() < 0 || ::pipe2(pipeFds, O_CLOEXEC) != 0)
        return run;
    Fd readEnd(pipeFds[0]);
    Fd writeEnd(pipeFds[1]);
    std::vector<QByteArray> args;
    for (const QString& a : m_arguments)
        args.push_back(a.toLocal8Bit());
    const pid_t pid = spawn(m_program.toLocal8Bit(), args, in.get(), writeEnd.get());
    // This process's copy of the write end is closed right after spawning; while it stays open,
    // read would not see end of file even after the helper exits. The input file is closed too, as
    // the helper has its own copy.
    writeEnd.reset();
    in.reset();
    if (pid <= 0)
        return run;

    std::optional<HelperRun::End> killedFor;
    char chunk[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            killedFor = HelperRun::End::TimedOut;
            break;
        }
        pollfd p{readEnd.get(), POLLIN, 0};
        // poll waits at most a second, so the timeout fits an int and the deadline is checked
        // again at least that often.
        const int ready = ::poll(&p, 1, int(std::min<long long>(left, 1000)));
        if (ready < 0 && errno != EINTR) {
            killedFor = HelperRun::End::Crashed;
            break;
        }
        // A timeout or an interrupted poll goes back to check the deadline.
        if (ready <= 0)
            continue;
        const ssize_t n = ::read(readEnd.get(), chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            break; // the helper closed its output
        // Checked before appending, so the output never passes the cap: with a cap of 100000 and
        // 65536 held, another full chunk would make 131072, so the helper is killed and that chunk
        // dropped.
        if (run.output.size() + n > maxOutputBytes) {
            killedFor = HelperRun::End::TooMuch;
            break;
        }
        run.output.append(chunk, qsizetype(n));
        // The reader sees all output so far after each chunk; false stops the helper.
        if (reader && !reader(run.output)) {
            killedFor = HelperRun::End::Stopped;
            break;
        }
    }
    reap(pid, deadline, killedFor.has_value(), run);
    // A reason for stopping replaces what reap recorded, since reap with killNow does not set end.
    if (killedFor)
        run.end = *killedFor;
    return run;
}

} // namespace zv
