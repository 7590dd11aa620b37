#include "platform/threads/processorquota.h"

#include "platform/drives/linuxdriveservice.h"

#include <QFile>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

// A hierarchy of control groups as this process sees it.
enum class Hierarchy { Unified, CpuV1 };

// A mount of a hierarchy: the group shown at its top (a container sees its own group there)
// and the folder it is mounted on.
struct GroupMount
{
    Hierarchy hierarchy;
    QString top;
    QString folder;
};

// /proc files are read to their end: their size is given as 0. Bounded, as every reader is.
QString readSmallFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.read(1 << 20));
}

// The mounts of the unified hierarchy and of the older one holding the "cpu" controller (a v1
// hierarchy names its controllers among the file system's own options).
QList<GroupMount> groupMounts(const QString& root)
{
    QList<GroupMount> mounts;
    for (const LinuxDriveService::Mount& m : LinuxDriveService::readMountTable(root)) {
        Hierarchy hierarchy;
        if (m.fileSystem == u"cgroup2")
            hierarchy = Hierarchy::Unified;
        else if (m.fileSystem == u"cgroup" && m.superOptions.split(',').contains(QByteArray("cpu")))
            hierarchy = Hierarchy::CpuV1;
        else
            continue;
        mounts.append({hierarchy, m.root, m.mountPoint});
    }
    return mounts;
}

// The process's group in a hierarchy, from lines "id:controllers:/path" ("0::/path" for
// the unified one); empty where it has none.
QString ownGroup(const QString& root, Hierarchy hierarchy)
{
    const QStringList lines = readSmallFile(root + QStringLiteral("/proc/self/cgroup")).split(u'\n');
    for (const QString& line : lines) {
        const qsizetype first = line.indexOf(u':');
        const qsizetype second = first < 0 ? -1 : line.indexOf(u':', first + 1);
        if (second < 0)
            continue;
        const QString controllers = line.mid(first + 1, second - first - 1);
        const bool matches = hierarchy == Hierarchy::Unified ? line.left(first) == u"0" && controllers.isEmpty()
                                                             : controllers.split(u',').contains(QStringLiteral("cpu"));
        if (matches)
            return line.mid(second + 1);
    }
    return {};
}

double parsedNumber(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : -1;
}

// One group's quota in processors; 0 where it sets none or its files make no sense.
double groupQuota(const QString& folder, Hierarchy hierarchy)
{
    double quota = -1;
    double period = -1;
    if (hierarchy == Hierarchy::Unified) {
        // "max 100000" (none) or "150000 100000".
        const QStringList fields = readSmallFile(folder + QStringLiteral("/cpu.max")).split(u' ', Qt::SkipEmptyParts);
        if (fields.size() == 2) {
            quota = parsedNumber(fields[0]);
            period = parsedNumber(fields[1].trimmed());
        }
    } else {
        // -1: none.
        quota = parsedNumber(readSmallFile(folder + QStringLiteral("/cpu.cfs_quota_us")).trimmed());
        period = parsedNumber(readSmallFile(folder + QStringLiteral("/cpu.cfs_period_us")).trimmed());
    }
    return quota > 0 && period > 0 ? quota / period : 0;
}

// The smallest quota of a group and its ancestors up to the top of the mount, in processors;
// 0 where none is set. A group outside what the mount shows is not read.
double smallestQuotaUpward(const QString& root, const GroupMount& mount, const QString& group)
{
    if (!group.startsWith(u'/') || group.split(u'/').contains(QStringLiteral("..")))
        return 0;
    const QString top = mount.top == u"/" ? QString() : mount.top;
    if (!top.isEmpty() && group != top && !group.startsWith(top + u'/'))
        return 0;
    QStringList below = group.mid(top.size()).split(u'/', Qt::SkipEmptyParts);
    double smallest = 0;
    for (;;) {
        const QString folder = root + mount.folder + (below.isEmpty() ? QString() : u'/' + below.join(u'/'));
        const double quota = groupQuota(folder, mount.hierarchy);
        if (quota > 0 && (smallest == 0 || quota < smallest))
            smallest = quota;
        if (below.isEmpty())
            return smallest;
        below.removeLast();
    }
}

} // namespace

double controlGroupProcessorLimit(const QString& root)
{
    const QString base = root == u"/" ? QString() : root;
    double smallest = 0;
    for (const GroupMount& mount : groupMounts(root)) {
        const QString group = ownGroup(base, mount.hierarchy);
        if (group.isEmpty())
            continue;
        const double quota = smallestQuotaUpward(base, mount, group);
        if (quota > 0 && (smallest == 0 || quota < smallest))
            smallest = quota;
    }
    return smallest;
}

int coresWithinLimit(int affinityCores, double limit)
{
    int cores = std::max(1, affinityCores);
    if (limit > 0)
        cores = std::min(cores, int(std::ceil(limit)));
    return std::max(1, cores);
}

} // namespace zv
