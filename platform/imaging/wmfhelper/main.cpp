// zv-wmf-render: draws a Windows metafile for the program in a process of its own, so that the
// metafile library's faults, memory and time stay here (see wmfprotocol.h for the exchange).

#include "platform/imaging/wmfheader.h"
#include "platform/imaging/wmfhelper/wmfprotocol.h"
#include "platform/imaging/wmfhelper/wmfsession.h"

#include <QByteArray>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <sys/resource.h>
#include <unistd.h>

using namespace zv::wmf;

namespace {

// Lowers a limit to the value (never raises one that the program was started with).
bool limit(int resource, rlim_t value)
{
    rlimit r{};
    if (getrlimit(resource, &r) != 0)
        return false;
    if (r.rlim_max != RLIM_INFINITY && r.rlim_max < value)
        value = r.rlim_max;
    r.rlim_cur = value;
    r.rlim_max = value;
    return setrlimit(resource, &r) == 0;
}

bool toNumber(const char* text, long long maximum, long long& out)
{
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end != text && *end == '\0' && out >= 0 && out <= maximum;
}

// The whole of standard input, or nothing when it exceeds the limit or cannot be read.
bool readInput(QByteArray& bytes)
{
    char chunk[65536];
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
        if (n == 0)
            return true;
        if (n < 0)
            return false;
        if (bytes.size() + n > kMaxFileBytes)
            return false;
        bytes.append(chunk, qsizetype(n));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return protocol::Usage;
    const std::string_view mode = argv[1];
    long long memoryMiB = 0, cpuSeconds = 0, width = 0, height = 0;
    if (!toNumber(argv[2], 1 << 20, memoryMiB) || !toNumber(argv[3], 3600, cpuSeconds) || memoryMiB == 0 ||
        cpuSeconds == 0)
        return protocol::Usage;
    const bool render = mode == "render";
    if (!render && mode != "size")
        return protocol::Usage;
    if (render && (argc < 6 || !toNumber(argv[4], INT_MAX, width) || !toNumber(argv[5], INT_MAX, height)))
        return protocol::Usage;
    // The limits come before anything of the metafile is read.
    if (!limit(RLIMIT_AS, rlim_t(memoryMiB) << 20) || !limit(RLIMIT_CPU, rlim_t(cpuSeconds)) || !limit(RLIMIT_CORE, 0))
        return protocol::Usage;

    QByteArray bytes;
    if (!readInput(bytes) || !checkInput(bytes).isEmpty())
        return protocol::Refused;
    WmfSession session(std::move(bytes));
    if (!session.scanned() || session.size().isEmpty())
        return protocol::Unreadable;
    const QSize bitmap = render ? renderSize(session.size(), QSize(int(width), int(height))) : QSize(0, 0);
    std::printf("%s %d %d %d %d\n", protocol::kSizeLineTag, session.size().width(), session.size().height(),
                bitmap.width(), bitmap.height());
    if (std::fflush(stdout) != 0)
        return protocol::DrawFailed;
    if (!render)
        return protocol::Done;
    return session.writePng(bitmap, stdout) ? protocol::Done : protocol::DrawFailed;
}
