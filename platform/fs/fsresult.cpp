/*
 * Turns the errno of a failed system call into an FsResult. The kind comes from the table below,
 * the text names the path with the system's message, and the code is kept so that failureReason
 * can later give the user's words.
 */
#include "platform/fs/fsresult.h"

#include <cerrno>
#include <cstring>

namespace zv {

FsResult FsResult::fromErrno(int err, const QString& path)
{
    // Any errno not listed, such as EIO or EMFILE, stays Io.
    FsError kind = FsError::Io;
    switch (err) {
    // An errno of zero is no failure, so it yields success with an empty text and code 0.
    case 0:
        return success();
    case ENOENT:
    case ENOTDIR:
        kind = FsError::NotFound;
        break;
    case EEXIST:
        kind = FsError::Exists;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EBUSY:
        kind = FsError::Permission;
        break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        kind = FsError::NoSpace;
        break;
    case ENOTEMPTY:
        kind = FsError::NotEmpty;
        break;
    case EINVAL:
    case ENAMETOOLONG:
    case ELOOP:
        kind = FsError::Invalid;
        break;
    case EXDEV:
        kind = FsError::CrossDevice;
        break;
    case ENOMEDIUM:
    case ENODEV:
    case ENXIO:
        kind = FsError::NotReady;
        break;
    default:
        break;
    }
    // For example, ENOSPC on "/a/b" gives NoSpace with the text "/a/b: " followed by strerror's
    // message in the local encoding.
    FsResult result = failure(kind, path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err)));
    result.code = err;
    return result;
}

} // namespace zv
