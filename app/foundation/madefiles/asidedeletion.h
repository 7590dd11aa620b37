#pragma once
// Deleting old files while new ones are written: each file or folder taken is moved at once
// into a fresh ".zvtmp-" folder (a bin) beside it (a quick change of names), and what was
// proved of it is deleted on threads of their own (each taken folder on one, the loose files
// of each folder on one: deletes in one folder wait for each other) while the caller writes;
// finish() waits for them, on the window thread letting paint and timer events run, so that
// a big deletion never stops the window. Only the paths named when an entry was taken go:
// files unlinked, folders removed once empty; anything else that is in a bin keeps the bin.
// The caller writes the bin's record before it takes anything, so that what a killed run
// leaves in a bin is proved by it (see TakeMadeFilesAside).

#include "platform/fs/fsresult.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace zv {

class AsideDeletion
{
public:
    AsideDeletion();
    AsideDeletion(const AsideDeletion&) = delete;
    AsideDeletion& operator=(const AsideDeletion&) = delete;
    ~AsideDeletion() { finish(); }

    // The bin for entries of the folder, made when there is none yet; its path in *bin.
    FsResult binFor(const QString& folder, QString* bin);
    // Moves the file or folder into its folder's bin; of it only the files and folders named
    // (paths as they were before the move, a folder before what it holds) will be deleted.
    // Its path and the system's reason on failure.
    FsResult take(const QString& path, const QStringList& files, const QStringList& folders);
    // Starts deleting what was taken (again after more was taken).
    void start();
    // Waits until everything taken is gone, then removes each bin with its record once
    // nothing else is in it; the first failure (a bin that keeps something names it), or
    // success. On the window thread its paint, timer and posted events run meanwhile (no user
    // input).
    FsResult finish();

private:
    struct Taken
    {
        QStringList files;
        QStringList folders;
    };
    struct Bin
    {
        QString folder;           // where the taken entries came from
        QString path;             // the ".zvtmp-" folder they went into
        std::vector<Taken> trees; // taken folders, one thread each
        Taken loose;              // taken files, deleted on one thread
    };
    void run(const std::function<FsResult()>& job);
    // Returns once every thread started has ended.
    void waitForThreads();

    // How many of the threads still delete; shared with them.
    struct Running;
    std::shared_ptr<Running> m_running;
    std::vector<Bin> m_bins;
    std::vector<std::thread> m_threads;
    std::vector<std::unique_ptr<FsResult>> m_results;
};

} // namespace zv
