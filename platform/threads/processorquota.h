#pragma once
// The processor time this process's control groups allow it. A quota may be set on the
// process's own group or on any group above it, in the unified hierarchy (cpu.max) or in the
// older "cpu" one (cpu.cfs_quota_us and cpu.cfs_period_us; a machine may mount both), and the
// smallest of them all is what the kernel holds the process to: a program that counted only
// its own group's cpu.max ran eight job threads on the one processor its parent group allowed.

#include <QString>

namespace zv {

// The smallest quota of the groups this process belongs to and of all their ancestors, in
// processors (150000 us per 100000 us is 1.5); 0 where no group limits it. The groups come
// from /proc/self/cgroup, where their hierarchies are mounted from /proc/self/mountinfo, all
// read below root: "/" on the running system, a folder of made-up files in a test. A file that
// is missing or unreadable limits nothing.
double controlGroupProcessorLimit(const QString& root = QStringLiteral("/"));

// The threads worth running on affinityCores processors (the process's affinity mask) held to
// limit processors (0: none): the smaller, a started processor counting whole, at least one.
int coresWithinLimit(int affinityCores, double limit);

} // namespace zv
