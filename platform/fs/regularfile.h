#pragma once
// Opening a file found by listing a folder: a named pipe, a socket or a device under a
// picture's or an information file's name would block a plain open (a pipe waits for a
// writer) or give endless bytes. These open only regular files, and never wait.

#include <QFile>
#include <QString>

namespace zv {

// True when the path (its symbolic links followed) is a regular file.
bool isRegularFile(const QString& path);

// Opens `file` (its name already set) for reading when it names a regular file: the
// open does not block, the type is checked on the opened descriptor, and the file then
// reads as usual. False, with nothing opened, for anything else or a failure.
bool openRegularFile(QFile& file);

} // namespace zv
