#pragma once
// The folder work of the main window's start-up: making the folders it needs, emptying
// the work folders, and the disk sizes behind the stock limit.

#include <QString>

namespace zv {

// "Makes" a folder: creates it when missing and un-hides it when hidden. A symbolic
// link or a file in its place is left alone (false). `why`, when given, receives the
// reason of a failure.
bool makeStartFolder(const QString& path, QString* why = nullptr);

// Deletes the files directly in a work folder (sub-folders stay; failures are ignored),
// but only when it is a real folder (not a symbolic link) directly under dataFolder.
// False when the folder was not touched for that reason (given in `why`).
bool emptyWorkFolder(const QString& workFolder, const QString& dataFolder, QString* why = nullptr);

// Total size and free space for the user of the disk that holds the path; 10,000,000,000
// when it cannot be read.
double QueryDiskTotalSize(const QString& path);
double QueryDiskFreeSpace(const QString& path);

// 300 MB plus 1 % of the disk, rounded down to a multiple of 100 MB.
double stockSizeDefault(double diskTotalBytes);

} // namespace zv
