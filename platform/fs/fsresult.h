#pragma once
// The result of a file-system operation: a kind of failure plus a readable text
// (the path and the system's reason). Operations never throw.

#include <QString>

namespace zv {

enum class FsError {
    None,
    NotFound,     // the named file or folder (or a parent) does not exist
    Exists,       // the target exists and the operation never replaces
    Permission,   // the system refused access, or the entry is read-only
    NoSpace,      // the disk or the quota is full
    NotEmpty,     // a folder to remove still holds entries
    Invalid,      // the path or name cannot be used (empty, NUL, separator in a name...)
    NotReady,     // the drive or medium cannot be read
    NotSupported, // the platform cannot do this (setting a volume label)
    CrossDevice,  // a rename between two file systems (moveEntry copies instead)
    SourceLeft,   // a move arrived complete but part of the source could not be removed
    Cancelled,    // the user declined
    Io            // any other failure of the system
};

struct FsResult
{
    FsError error = FsError::None;
    QString text;
    // The system's error code of a failed system call (0 when the failure had none), so that
    // the reason can be told in the user's words (failureReason).
    int code = 0;

    bool ok() const { return error == FsError::None; }
    explicit operator bool() const { return ok(); }

    static FsResult success() { return {}; }
    static FsResult failure(FsError error, const QString& text) { return {error, text, 0}; }
    // The result of a failed system call: maps errno to a kind and names the path.
    static FsResult fromErrno(int err, const QString& path);
};

} // namespace zv
