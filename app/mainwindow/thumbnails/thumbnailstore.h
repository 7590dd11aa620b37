#pragma once
// ThumbnailStore: the thumbnail files of the open album, each read once, in parallel, on
// worker threads, and kept in memory so that every later drawing of the grid paints from
// memory. Each request names a picture and its candidate files (the first that exists
// is the one shown); a worker looks the candidates up, and loads the file only when it is
// new or changed on disk since it was loaded. Results come back on the UI thread in
// batches through ready(). Owned by ThumbnailPane; its public members are UI-thread only.

#include <QHash>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThreadPool>

#include <atomic>

namespace zv {

class ThumbnailStore : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        int picNo = -1;
        QStringList candidates; // tried in order
    };
    enum class State { Shown, Missing, Broken };
    struct Result
    {
        int picNo = -1;
        State state = State::Missing;
        QImage image; // Shown only
    };

    explicit ThumbnailStore(QObject* parent = nullptr);
    ~ThumbnailStore() override;

    // What is known of a picture's candidates without touching the disk: true and the
    // result when they were looked up before.
    bool cached(const Request& request, Result& out) const;
    // Looks the candidates up again on the workers; every result that differs from the
    // cached one (or is new) comes back through ready(). Requests of an earlier call that
    // have not come back yet are dropped.
    void request(const QList<Request>& requests);
    // Waits until the last request has been answered and delivers its results.
    void waitForDone();
    // Forgets everything (another album).
    void clear();
    bool busy() const { return m_pending > 0; }

signals:
    void ready(const QList<zv::ThumbnailStore::Result>& results);
    // The last request has been answered whole (after its ready()).
    void settled();

private:
    struct Entry
    {
        QString path; // empty: no candidate existed
        qint64 stamp = 0;
        State state = State::Missing;
        QImage image;
    };
    void work(int generation, const QList<Request>& chunk);
    void deliver(int generation, const QList<Result>& results);

    mutable QMutex m_mutex;
    QHash<QString, Entry> m_entries; // key: the first candidate
    QThreadPool m_pool;
    std::atomic<int> m_generation{0};
    int m_pending = 0; // chunks of the current generation not delivered yet
};

} // namespace zv
