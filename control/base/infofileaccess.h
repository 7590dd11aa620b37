#pragma once
// The file access of the album information files, in one place: look-ups with an
// attribute mask, attributes, whole-file reads and replacing writes. Internal to the
// information-file code of orvi_core.

#include "control/base/orviexport.h"
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace orvi::infofile {

// The name on disk of the entry of that name (case ignored) in the folder, when the
// look-up with the mask finds it; empty otherwise.
QString lookUp(const QString& folder, const QString& name, int mask);

// True when the look-up of the folder's own path with the mask finds it.
ORVI_EXPORT bool folderFound(const QString& folder, int mask);

// The path of the entry: folder + "/" + the name found on disk, or the fixed name when
// there is none yet.
QString entryPath(const QString& folder, const QString& name, int mask);

// The path of the entry found by the look-up with the mask; empty when it is not found.
QString foundPath(const QString& folder, const QString& name, int mask);

// The path of the plain file (mask 0) of that name in the folder's sFolder (mask 18);
// empty when either is not found.
ORVI_EXPORT QString sFolderFilePath(const QString& folder, const QString& name);

// The folder path without trailing "/" (the root stays "/").
QString trimFolder(const QString& folder);

// The bytes of a file; nothing when it cannot be read or is larger than maxBytes.
ORVI_EXPORT std::optional<QByteArray> readFile(const QString& path, qint64 maxBytes);

// No album information file is larger (300 records of five 65,535-byte texts); the
// readers refuse a larger file.
constexpr qint64 kMaxInfoFileBytes = 256LL * 1024 * 1024;

// A reader's answer: -1 when the path is not empty, the file can be read and decode
// takes its bytes; 0 otherwise.
int16_t readWith(const QString& path, const std::function<bool(const QByteArray&)>& decode);

// Writes the bytes to a ".zvtmp-" file beside the target, flushes it and renames it
// into place. False (and the target untouched) when any step fails, the system's reason
// then in zv::lastWriteFailure(); created tells whether the temporary file could be
// created at all.
ORVI_EXPORT bool replaceFile(const QString& path, const QByteArray& bytes, bool* created = nullptr);

// Gives a folder that the user owns but may not write into (an album copied from a
// read-only medium with its modes kept) owner write permission: a folder's read-only mark
// never kept the information from being written into it. Another user's folder is left as
// it is. False when the folder is missing or the permission cannot be given.
bool makeFolderWritable(const QString& folder);

// Clears the read-only mark of an existing file and leaves its hidden mark as it is.
bool clearReadOnly(const QString& path);

// Removes the temporary files that a save killed half-way left in a folder: only regular
// files named exactly like the temporaries of the information writers ("PicInfo3.afi",
// "TextPicInfo3.txt" or ".hidden", a dot and six letters or digits).
void removeStrayTemporaries(const QString& folder);

// Clears read-only and hidden; sets hidden alone. False on failure.
bool makePlain(const QString& path);
ORVI_EXPORT bool makeHiddenOnly(const QString& path);

// Clears the attributes and deletes the file; failures are ignored.
void deleteQuietly(const QString& path);

} // namespace orvi::infofile
