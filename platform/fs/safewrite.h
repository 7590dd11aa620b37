#pragma once
// Writing a whole file so that a killed program or a full disk never leaves it half
// written, and finding again what such a write (or a move across file systems) left
// behind. Every temporary of the program is named ".zvtmp-<hex>" in the folder of the
// file it becomes; a file about to be replaced by a merge waits as
// ".zv-replaced-<n>-<name>"; the writable-folder probe is "FDWC<digits>.TMP".

#include "platform/fs/fsresult.h"

#include <QByteArray>
#include <QString>

namespace zv {

// Writes bytes to a fresh ".zvtmp-" file beside path, flushes it to the disk and renames
// it over path; the folder entry is flushed too. On failure nothing at path changed, the
// temporary is gone and errno-like code is kept for lastWriteFailure(). created (when
// given) tells whether the temporary could be created at all.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, bool* created = nullptr);

// The same for a file written piece by piece (a picture written band by band): open() makes
// the temporary, the writer writes to fd(), commit() flushes it (when durable), renames it
// over path and flushes the folder. Each step may run on a thread of its own; a failure
// (failed() for the writer's own) removes the temporary and keeps the system's reason for
// lastWriteFailure() of the thread it happened on. A write neither committed nor failed is
// removed when the object goes.
class AtomicFileWrite
{
public:
    explicit AtomicFileWrite(const QString& path, bool durable = true, const QString& temporary = QString());
    ~AtomicFileWrite();
    AtomicFileWrite(const AtomicFileWrite&) = delete;
    AtomicFileWrite& operator=(const AtomicFileWrite&) = delete;

    bool open();
    int fd() const { return m_fd; }
    bool commit();
    // The writer's failure with the system's error code: always false.
    bool failed(int err);

private:
    QString m_path;
    QString m_temporary;
    bool m_durable;
    int m_fd = -1;
};

// The same through the exact temporary name given (when nothing stands there, else a fresh
// one), for a writer whose temporary an operation's journal names before it is made.
bool writeFileAtomicallyAs(const QString& path, const QByteArray& bytes, const QString& temporary,
                           bool* created = nullptr);
// The exact temporary name of a folder's list of hidden marks while it is rewritten.
QString hiddenListTemporaryName(const QString& folder);

// The same without flushing the file or its folder to the disk: for files that can be
// made again (display copies, pages), many of which are written at once; the whole set
// is flushed by one syncFileSystemOf when it is complete. Still never half written under
// its name.
bool writeFileReplacing(const QString& path, const QByteArray& bytes);

// Flushes everything written to the file system that holds path (syncfs); false with
// lastWriteFailure() when it fails.
bool syncFileSystemOf(const QString& path);
// Flushes a folder's own entries (the names of files renamed into it), for files each
// flushed by itself; false with lastWriteFailure() when it fails.
bool syncFolder(const QString& folder);

// The system's reason of the last failed writeFileAtomically of this thread, in words
// for the user (for example that the disk is full); empty when none failed.
QString lastWriteFailure();
// How many writes of whole files or copies failed so far for lack of room or a disk
// fault, and the reason of the latest of them in the user's words: an operation compares
// the count before and after its last steps to tell the user of a failure no step reported.
int writeFailureCount();
QString lastFailedWriteReason();

// The user's words for a system error code.
QString systemReasonText(int err);

// The user's words for why a file operation failed (for a full disk, that it is full).
QString failureReason(const FsResult& result);
// What failed and why: the path the result names (when it names one) and the reason in the
// user's words, for a failure whose path the caller does not know.
QString failureText(const FsResult& result);
// The same with the path named once: the path, the separator and the reason, or the reason
// alone when it names the path already.
QString failureNaming(const QString& path, const FsResult& result, const QString& separator);
// "コピー中にエラーが発生しました。", with the reason on its own line when there is one.
QString copyErrorText(const QString& reason);

// A fresh temporary name (".zvtmp-<hex>") beside path, for a file a writer of its own
// (a PDF writer, say) fills and renameNoReplace then puts in place.
QString temporaryNameBeside(const QString& path);

// The exact name beside target (".zvtmp-mv-<hex>") of the temporary copy that a move across
// file systems makes of a source with this device, inode, size and modification time: the
// journal of an operation names it, so that its recovery removes that one and no other.
QString moveTemporaryName(const QString& target, quint64 device, quint64 inode, qint64 size, qint64 modifiedNs);

// The name a merge backup (".zv-replaced-<n>-<name>") stands for; empty for any other name.
QString backedUpName(const QString& name);

// True for a name of the exact shape the program gives only to its temporaries, backups and
// probes (the prefix and the characters the program draws); ".zvtmp-holiday" is a user's.
bool isLeftoverName(const QString& name);
// True for a temporary name exactly as temporaryNameBeside draws it (".zvtmp-" and twelve hex
// digits).
bool isDrawnTemporaryName(const QString& name);

// True for what the clean-up of leftovers deletes by itself: a temporary, or a probe file.
// A merge backup is not (only its journal proves it ours), nor a folder of a probe's name.
bool isDisposableLeftover(const QString& path);

// Removes from one folder (not its sub-folders) what an interrupted run left: temporary files
// and probes are deleted, a temporary folder (which may hold what a user put there) goes to
// the desktop trash; a merge backup goes back to its name when nothing stands there,
// else it stays (only the recovery of the journal that names it deletes it). Returns the
// number of entries dealt with.
int removeLeftovers(const QString& folder);

// Told on the writing thread just before a temporary the program wrote whole takes its
// target's name (a whole-file write, a file copy): a maker records what it is about to put
// there. One for the program; null for none.
void setRenameWitness(void (*witness)(const QString& temporary, const QString& target));
// Told on the writing thread as soon as such a temporary took its target's name, before
// anything else happens: the file stands, with the change time its rename gave it.
void setPlacedWitness(void (*witness)(const QString& target));

// For tests: every writeFileAtomically and every file copy fails with this code, as on a
// full disk (0: none).
void setWriteFailureForTests(int err);
// For tests: called between the steps of the file operations (a temporary written, a
// rename, a delete), so that a test can stop the process at any of them.
void setFileStepHookForTests(void (*hook)());

} // namespace zv
