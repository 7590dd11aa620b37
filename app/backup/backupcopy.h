#pragma once
// The copy of a disk backup, without widgets: the checks before it starts (table,
// destination, its place against the source, its old content, free space) and the copy
// of every album of the table into its disk folder under the destination root. The
// source is only read; the destination's old content goes only after the user agreed and
// only when the destination lies apart from the source: the disk folders the record of an
// earlier copy names are deleted, content without a record goes to the desktop trash, and
// anything else refuses the copy. The copy records what it wrote in the destination. UI thread; the hooks
// let the caller run pending events, show progress and stop the copy.

#include "app/backup/backupplan.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace zv {

// The result of the checks: go on, or stop with a message (none after the user declined).
struct CopyCheck
{
    bool go = false;
    QString message;
};

// Checks 1 to 7 of the copy. The question about the destination's old content goes
// through the prompt service; busy(true) is called before the old content is deleted and
// before the free space is asked for. keptFolders are folders the copy reads besides the
// source or the program keeps its data in (the data folder, the stock root): a
// destination on, in or above one of them is refused, as its old content would go.
CopyCheck checkCopyStart(const BackupTable& table, const QString& sourceRoot, const QString& destinationRoot,
                         const QStringList& keptFolders, const std::function<void(bool)>& busy);

struct CopyInput
{
    QString destinationRoot;
    bool incThumbRot = true;
    double diskSizeMb = 650;
};

struct CopyHooks
{
    // Lets pending events run; false when the user asked to stop.
    std::function<bool()> events;
    // The copy starts on the j-th album (1-based) of the table.
    std::function<void(int j)> albumStarted;
    // done of the album's count pictures are copied: a large album moves the progress too.
    std::function<void(int done, int count)> picturesCopied;
};

enum class CopyEnd { Completed, Cancelled, Failed };

struct CopyOutcome
{
    CopyEnd end = CopyEnd::Completed;
    QString message;            // the failure, naming the path and the system's reason
    QStringList oversizedDisks; // disk folders that came out larger than a disk
    QStringList renamedAlbums;  // "source → disk/name(2)" for albums numbered on their disk
    bool programEnding = false; // stopped because the program ends (the system asked it to)
};

// Copies every disk of the table in order; marks each disk done after its last album
// and measures it (above the disk size it is marked over and named). A failure or a stop
// leaves the marks of the disks finished before it.
CopyOutcome copyBackupTable(BackupTable& table, const CopyInput& input, const CopyHooks& hooks);

} // namespace zv
