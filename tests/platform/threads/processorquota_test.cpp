/*
 * Checks how the processor limit is worked out from Linux control groups.
 * controlGroupProcessorLimit is given a folder below which it reads /proc/self/mountinfo for the
 * cgroup mounts and /proc/self/cgroup for the process's groups. It then takes the smallest quota
 * over each group and its ancestors in the v1 cpu and unified hierarchies, with 0 meaning no
 * limit. coresWithinLimit turns that limit and an affinity count into a core count. The last test,
 * run only where a v1 cpu group may be made, forks a child into a real group and reads its answer
 * through a pipe.
 */
#include "platform/threads/processorquota.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>

namespace zv {
namespace {

// A machine's control groups as files below a folder: path (from the root) to contents.
struct GroupTree
{
    // Names the tree in failure messages.
    const char* description;
    // Absolute paths, each written below a fresh temporary folder, with the bytes that file holds.
    std::map<QString, QByteArray> files;
    // Processors expected: the smallest quota over period found, or 0 when nothing limits.
    double limit;
};

// In a mountinfo line, fields[3] is the hierarchy's root that is mounted and fields[4] is the
// mount point; after the lone dash come the type (cgroup2, the unified hierarchy) and the source.
const QByteArray kUnifiedMount = "30 22 0:26 / /sys/fs/cgroup rw,nosuid - cgroup2 cgroup2 rw\n";
// A v1 hierarchy whose super options hold both cpu and cpuacct, mounted at a folder named after
// both.
const QByteArray kV1CpuMount = "32 31 0:29 / /sys/fs/cgroup/cpu,cpuacct rw,relatime - cgroup cgroup rw,cpu,cpuacct\n";
// A hybrid layout: v1 cpu and memory hierarchies beside a unified one at /sys/fs/cgroup/unified,
// all on a tmpfs.
const QByteArray kHybridMounts = "31 22 0:28 / /sys/fs/cgroup rw - tmpfs tmpfs rw,mode=755\n"
                                 "32 31 0:29 / /sys/fs/cgroup/cpu rw shared:9 - cgroup cgroup rw,cpu\n"
                                 "35 31 0:32 / /sys/fs/cgroup/memory rw - cgroup cgroup rw,memory\n"
                                 "41 31 0:38 / /sys/fs/cgroup/unified rw - cgroup2 cgroup2 rw\n";

class ControlGroupLimit : public testing::TestWithParam<GroupTree>
{
};

TEST_P(ControlGroupLimit, IsTheSmallestQuotaOfEveryGroupAndAncestorInBothHierarchies)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Each file's parent folders are made before it is written, so a tree may hold paths of any
    // depth.
    for (const auto& [path, contents] : GetParam().files) {
        const QString file = root.path() + path;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(contents);
    }
    EXPECT_DOUBLE_EQ(controlGroupProcessorLimit(root.path()), GetParam().limit) << GetParam().description;
}

// Limits are quota over period. Tree 0 gives 200000/100000 = 2 from the group, and its parent's
// max adds nothing. Tree 1 takes the parent's 50000/100000 = 0.5, which lies below the group's 4.
// In tree 3 the mount's root /docker/abc is the process's group, so the quota is read at the mount
// point itself, giving 1.5. In tree 7, 12x, a zero period, abc and a lone number are all skipped,
// which leaves the unified top's 3. In tree 9, \040 is the escaped space of /srv/cg root.
INSTANTIATE_TEST_SUITE_P(
    Trees, ControlGroupLimit,
    testing::Values(GroupTree{"unified, the process's own group",
                              {{"/proc/self/mountinfo", kUnifiedMount},
                               {"/proc/self/cgroup", "0::/app.slice/run\n"},
                               {"/sys/fs/cgroup/app.slice/run/cpu.max", "200000 100000\n"},
                               {"/sys/fs/cgroup/app.slice/cpu.max", "max 100000\n"}},
                              2.0},
                    GroupTree{"unified, an ancestor's quota below the group's own",
                              {{"/proc/self/mountinfo", kUnifiedMount},
                               {"/proc/self/cgroup", "0::/app.slice/run\n"},
                               {"/sys/fs/cgroup/app.slice/run/cpu.max", "400000 100000\n"},
                               {"/sys/fs/cgroup/app.slice/cpu.max", "50000 100000\n"}},
                              0.5},
                    GroupTree{"v1 cpu hierarchy (with cpuacct), quota on the group's parent",
                              {{"/proc/self/mountinfo", kV1CpuMount},
                               {"/proc/self/cgroup", "5:memory:/jobs/one\n4:cpu,cpuacct:/jobs/one\n0::/\n"},
                               {"/sys/fs/cgroup/cpu,cpuacct/jobs/one/cpu.cfs_quota_us", "-1\n"},
                               {"/sys/fs/cgroup/cpu,cpuacct/jobs/one/cpu.cfs_period_us", "100000\n"},
                               {"/sys/fs/cgroup/cpu,cpuacct/jobs/cpu.cfs_quota_us", "100000\n"},
                               {"/sys/fs/cgroup/cpu,cpuacct/jobs/cpu.cfs_period_us", "100000\n"}},
                              1.0},
                    GroupTree{"v1 in a container: the mount's top is the process's group",
                              {{"/proc/self/mountinfo",
                                "40 31 0:29 /docker/abc /sys/fs/cgroup/cpu ro - cgroup cgroup rw,cpu,cpuacct\n"},
                               {"/proc/self/cgroup", "4:cpu,cpuacct:/docker/abc\n"},
                               {"/sys/fs/cgroup/cpu/cpu.cfs_quota_us", "150000\n"},
                               {"/sys/fs/cgroup/cpu/cpu.cfs_period_us", "100000\n"}},
                              1.5},
                    GroupTree{"hybrid: the v1 quota is smaller than the unified one",
                              {{"/proc/self/mountinfo", kHybridMounts},
                               {"/proc/self/cgroup", "4:memory:/\n1:cpu:/work\n0::/work\n"},
                               {"/sys/fs/cgroup/cpu/work/cpu.cfs_quota_us", "100000\n"},
                               {"/sys/fs/cgroup/cpu/work/cpu.cfs_period_us", "100000\n"},
                               {"/sys/fs/cgroup/unified/work/cpu.max", "300000 100000\n"}},
                              1.0},
                    GroupTree{"hybrid: the unified quota is smaller than the v1 one",
                              {{"/proc/self/mountinfo", kHybridMounts},
                               {"/proc/self/cgroup", "1:cpu:/work\n0::/work\n"},
                               {"/sys/fs/cgroup/cpu/work/cpu.cfs_quota_us", "300000\n"},
                               {"/sys/fs/cgroup/cpu/work/cpu.cfs_period_us", "100000\n"},
                               {"/sys/fs/cgroup/unified/cpu.max", "200000 100000\n"}},
                              2.0},
                    GroupTree{"no quota anywhere: max and -1",
                              {{"/proc/self/mountinfo", kHybridMounts},
                               {"/proc/self/cgroup", "1:cpu:/work\n0::/work\n"},
                               {"/sys/fs/cgroup/cpu/work/cpu.cfs_quota_us", "-1\n"},
                               {"/sys/fs/cgroup/cpu/work/cpu.cfs_period_us", "100000\n"},
                               {"/sys/fs/cgroup/unified/work/cpu.max", "max 100000\n"}},
                              0.0},
                    GroupTree{"malformed files limit nothing; a sound one beside them still does",
                              {{"/proc/self/mountinfo", kHybridMounts + QByteArray("garbage line\n - cgroup2\n")},
                               {"/proc/self/cgroup", "1:cpu:/work/a\n0::/work/a\nnonsense\n"},
                               {"/sys/fs/cgroup/cpu/work/a/cpu.cfs_quota_us", "12x\n"},
                               {"/sys/fs/cgroup/cpu/work/a/cpu.cfs_period_us", "100000\n"},
                               {"/sys/fs/cgroup/cpu/work/cpu.cfs_quota_us", "100000\n"},
                               {"/sys/fs/cgroup/cpu/work/cpu.cfs_period_us", "0\n"},
                               {"/sys/fs/cgroup/unified/work/a/cpu.max", "abc 100000\n"},
                               {"/sys/fs/cgroup/unified/work/cpu.max", "100000\n"},
                               {"/sys/fs/cgroup/unified/cpu.max", "300000 100000\n"}},
                              3.0},
                    GroupTree{"a group path that climbs out of its mount is not read",
                              {{"/proc/self/mountinfo", kUnifiedMount},
                               {"/proc/self/cgroup", "0::/../x\n"},
                               {"/sys/x/cpu.max", "100000 100000\n"}},
                              0.0},
                    GroupTree{"a mount path with an escaped space",
                              {{"/proc/self/mountinfo", "30 22 0:26 / /srv/cg\\040root rw - cgroup2 cgroup2 rw\n"},
                               {"/proc/self/cgroup", "0::/g\n"},
                               {"/srv/cg root/g/cpu.max", "250000 100000\n"}},
                              2.5},
                    GroupTree{"no control group files at all", {}, 0.0}),
    [](const testing::TestParamInfo<GroupTree>& info) { return "tree" + std::to_string(info.index); });

TEST(CoresWithinLimit, TakesTheSmallerCountingAStartedProcessorWhole)
{
    // Processors the affinity allows, the control-group limit (0 for none), and the cores
    // expected.
    struct Case
    {
        int affinity;
        double limit;
        int cores;
    };
    // A fractional limit counts a started processor whole, so 1.5 gives 2 and 0.2 gives 1. The
    // smaller of that and the affinity wins, and at least 1 is given even for an affinity of 0.
    for (const Case c : {Case{8, 0, 8}, Case{8, 1, 1}, Case{8, 1.5, 2}, Case{2, 4, 2}, Case{8, 0.2, 1}, Case{0, 0, 1}})
        EXPECT_EQ(coresWithinLimit(c.affinity, c.limit), c.cores) << c.affinity << " cores held to " << c.limit;
}

// Where the kernel's v1 "cpu" hierarchy is mounted, or empty.
QString v1CpuMount()
{
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (!mounts.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-");
        // dash > 4 makes fields[3] and fields[4] exist, and dash + 3 < size makes the type and
        // super options exist. Only a mount of the hierarchy's top (root /) is taken, so paths
        // below the mount point are paths from that top.
        if (dash > 4 && dash + 3 < fields.size() && fields[dash + 1] == "cgroup" &&
            fields[dash + 3].split(',').contains("cpu") && fields[3] == "/")
            return QString::fromUtf8(fields[4]);
    }
    return {};
}

bool writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    // Flushing pushes the bytes out before returning, so a value the kernel refuses shows as false
    // here rather than going unseen on close.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush();
}

// A process in a group without a quota, below a group held to one processor, is told one.
// Needs a v1 "cpu" hierarchy it may make groups in (root); elsewhere it says what it skipped.
TEST(RealControlGroup, HeldToOneProcessorByItsParent)
{
    const QString mount = v1CpuMount();
    // The process id in the name keeps separate runs of the test apart.
    const QString parent = mount + QStringLiteral("/zv-quota-test-%1").arg(::getpid());
    // mkdir fails both without the right to make groups and without a hierarchy; either case skips
    // the test.
    if (mount.isEmpty() || !QDir().mkdir(parent)) {
        std::printf("SKIPPED: the real control group check (no v1 cpu hierarchy to make a group in)\n");
        GTEST_SKIP() << "no v1 cpu hierarchy this test may make a group in";
    }
    const QString inner = parent + QStringLiteral("/inner");
    // Removed however the test ends (a group with no process in it may be removed).
    const struct Groups
    {
        QString inner, parent;
        ~Groups()
        {
            ::rmdir(inner.toLocal8Bit().constData());
            ::rmdir(parent.toLocal8Bit().constData());
        }
    } groups{inner, parent};
    ASSERT_TRUE(QDir().mkdir(inner));
    ASSERT_TRUE(writeFile(parent + QStringLiteral("/cpu.cfs_period_us"), "100000"));
    // Quota equal to period (100000/100000 = 1) is the limit the child must report.
    ASSERT_TRUE(writeFile(parent + QStringLiteral("/cpu.cfs_quota_us"), "100000"));
    // Carries the child's answer back as the raw bytes of one double.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        double limit = -1;
        // Writing 0 to cgroup.procs moves the writing child into inner, which has no quota, so a
        // limit read after the move can only come from the parent; if the move fails, -1 is sent
        // instead. The _exit below keeps the child from running the test's cleanup, Groups
        // included.
        if (writeFile(inner + QStringLiteral("/cgroup.procs"), "0"))
            limit = controlGroupProcessorLimit();
        (void)!::write(pipeEnds[1], &limit, sizeof limit);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    // -2 stays when nothing arrives, and like -1 it fails the check against 1.0.
    double limit = -2;
    // The parent has closed its own write end, so a child that dies without writing makes read
    // return 0 rather than block.
    const ssize_t got = ::read(pipeEnds[0], &limit, sizeof limit);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Checked after waitpid, so the child is reaped even when no answer came.
    ASSERT_EQ(got, ssize_t(sizeof limit));
    EXPECT_DOUBLE_EQ(limit, 1.0);
}

} // namespace
} // namespace zv
