#pragma once
// Running the independent jobs of a maker (one picture's outputs each) on all cores while
// the window that started them keeps painting. The calling thread waits as window work does
// (platform/threads/windowwork.h): paint, timer and posted events run, user input is dropped,
// so the window shows its progress and takes no command until the work is done.
//
// An end the system asks for meanwhile stops the runs: no further job starts, the running
// ones finish, and the maker that started them ends its command quietly; the window is
// closed once that command has returned.

#include "platform/threads/paralleljobs.h"
#include "platform/threads/windowwork.h"

#include <QStringList>

namespace zv {

// Runs the jobs as runParallelJobs does, with no job started after one fails and the
// windows painting while the calling (window) thread waits; the options' whileWaiting runs
// after the window's events. Starts nothing once an end was asked for (windowJobsEnding()).
QList<bool> runWindowJobs(int count, const std::function<bool(int)>& work, ParallelJobsOptions options = {});

// Runs the jobs as runWindowJobs does, each with its own progress that its steps fill
// (platform/threads/workprogress.h); shown(part) is called on the calling thread while it
// waits, part (0..1) the mean of the jobs' progress, and once more at the end.
QList<bool> runWindowJobsShowing(int count, const std::function<bool(int)>& work,
                                 const std::function<void(double part)>& shown, ParallelJobsOptions options = {});

// Flushes the file system of path (syncFileSystemOf) on a thread of the jobs while the
// window paints: a slow disk never stops the window. False with the system's reason in *why
// when the flush failed, or was not run as the program ends.
bool flushBesideWindow(const QString& path, QString* why = nullptr);
// Flushes the entries of each folder (syncFolder: the names of files each flushed by
// itself, without waiting for every other program's writes as a flush of the disk would) in
// the same way. As the program ends the flush is made on the calling thread instead, so that
// files already on the disk are not left without their names.
bool flushFoldersBesideWindow(const QStringList& folders, QString* why = nullptr);

} // namespace zv
