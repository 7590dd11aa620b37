#pragma once
// Deleting old files while new ones are written: each file or folder taken is moved at once
// into a fresh ".zvtmp-" folder beside it (a quick change of names), and those folders are
// deleted on threads of their own (each taken folder on one, the loose files of each folder
// on one: deletes in one folder wait for each other) while the caller writes; finish() waits
// for them, on the window thread letting paint and timer events run, so that a big deletion
// never stops the window. A killed run leaves the ".zvtmp-" folders to the removal of
// leftovers. The caller takes only what it proved it may delete.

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

    // Moves the file or folder aside; its path and the system's reason on failure.
    FsResult take(const QString& path);
    // Starts deleting what was taken (again after more was taken).
    void start();
    // Waits until everything taken is gone; the first failure, or success. On the window
    // thread its paint, timer and posted events run meanwhile (no user input).
    FsResult finish();

private:
    struct Bin
    {
        QString folder;    // where the taken entries came from
        QString path;      // the ".zvtmp-" folder they went into
        QStringList files; // taken files, deleted on one thread
        QStringList trees; // taken folders, one thread each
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
