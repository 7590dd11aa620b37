#pragma once
// A maker window's work written to the disk within seconds of each change, so that a crash, a
// kill or a power cut loses seconds of work, not the session: every couple of seconds the window
// hands over what its work files would hold, and the files whose bytes differ from what was last
// written go to the disk through the safe write, on a thread of their own (a slow disk never holds
// the window). Comparing the bytes catches every change, whichever command made it. A failure is
// told once (MakerSaveReport) until that file is written again; the window keeps its work and
// writes it at its close as before. Window thread.

#include "app/foundation/makerfiles.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class QTimer;

namespace zv {

class MakerAutoSave : public QObject
{
public:
    // The files as they would be written now; nothing while the window's work is in the
    // middle of a change (a question asked half way, a list being filled).
    using Snapshot = std::function<std::vector<MakerFileWrite>()>;
    static constexpr int kIntervalMs = 2000;

    MakerAutoSave(const QString& maker, Snapshot snapshot, QObject* parent);
    ~MakerAutoSave() override;

    // Begins watching: the files as they are now count as written, unless writeNow (the
    // window changed its work as it opened, before the watch began).
    void start(bool writeNow = false);
    // The window wrote the files itself: what they hold now counts as written.
    void rebase();
    // Stops watching after the write in flight (waited for while the window paints).
    void stop();
    // Waits for the write in flight: before the window writes or deletes the work files itself.
    void settle();
    // Holds the writes while a command changes the work files itself (a reset, a page made,
    // a re-edit), after the write in flight; they go on as the hold ends.
    class Hold
    {
    public:
        explicit Hold(MakerAutoSave* save);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        MakerAutoSave* m_save;
    };

    // One look now (what the timer does): the changed files written beside the window.
    void check();
    // True when no write is in flight and the files hold what the window last handed over.
    bool settled() const;
    QTimer* timer() const { return m_timer; }

private:
    struct Shared
    {
        std::atomic<bool> done{false};
        std::vector<MakerFileWrite> files;
        std::vector<QString> failures; // per file: empty when written
    };
    void ended();

    Snapshot m_snapshot;
    MakerSaveReport m_report;
    QTimer* m_timer = nullptr;
    QHash<QString, QByteArray> m_written; // path -> body last written (or found at the start)
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
    int m_holds = 0;
    bool m_changedSinceSnapshot = false;
};

} // namespace zv
