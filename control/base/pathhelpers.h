#pragma once
// The control's path and folder helpers. They keep no state; paths are POSIX paths and
// split at "/" only. SafeDir is the control's existence test: the guarded directory
// look-up with an attribute mask (platform/fs/dirlookup.h), empty on any failure.

#include "control/base/orviexport.h"
#include "platform/fs/pathjoin.h"

#include <QString>
#include <QStringList>

namespace orvi {

// Attribute masks the control passes to SafeDir.
constexpr int kMaskFiles = 0;          // normal files
constexpr int kMaskHiddenFiles = 2;    // normal and hidden files
constexpr int kMaskFolders = 16;       // normal files and folders
constexpr int kMaskHiddenFolders = 18; // files and folders, hidden ones included
constexpr int kMaskSystemFolders = 21; // files, folders and system entries, no hidden
constexpr int kMaskAll = 23;           // everything

// The name (without folder) of the first entry matching the pattern (wildcards * and ?
// in its last part, letter case ignored) and the mask; empty when none matches or the
// look-up fails.
ORVI_EXPORT QString SafeDir(const QString& pattern, int mask);

// folder + "/" + name; one "/" between them also when the folder ends in one.
using zv::childPath;

// An existing folder's path unchanged; otherwise the path without its last part and the
// "/" before it (or the text up to a NUL after that "/"); empty for a name without "/".
ORVI_EXPORT QString NormalizeFolderPath(const QString& path);

// The part after the last "/": the whole path when it has none; empty for an empty path
// and for a path ending in "/".
QString OnlyFolderName2(const QString& PathName);

// The drive part of a path: the mount point that holds it (drive service); empty for
// an empty or relative path.
ORVI_EXPORT QString OnlyDriveName(const QString& PathName);

// The extension: the text after a dot among the last five characters (so at most four
// characters), in the name's own letter case; empty when there is none.
ORVI_EXPORT QString GetExtension(const QString& name);

// The file type: the picExt entry equal to the extension (case ignored), in the list's
// spelling; "avi" for an avi file when aviExcuteEnable is exactly 1; else empty.
ORVI_EXPORT QString GetFileType(const QString& name, const QStringList& picExt, int aviExcuteEnable);

// True when a test file could be created in the folder and written: a nameless one
// (O_TMPFILE) where the file system has them, else "FDWC<seconds since midnight>.TMP"
// (exclusively, under a fresh name), written and deleted again.
ORVI_EXPORT bool IsFolderWritable(const QString& folder);

// The name of the probe file for a number of seconds since midnight: "FDWC" + "000" form
// + ".TMP". Also the form of the work folders under the stock root.
QString ProbeName(int secondsSinceMidnight);
// Seconds since midnight now, rounded to a whole number.
ORVI_EXPORT int SecondsSinceMidnight();

} // namespace orvi
