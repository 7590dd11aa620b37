/*
 * Loads thumbnail images on a thread pool and caches them by the first candidate path of each
 * request. request splits the list into chunks; each worker looks for the first existing
 * candidate, skips an entry unchanged since it was loaded, or loads it again. It then posts its
 * results back to the store's thread, where deliver emits ready and, after the last chunk,
 * settled. A generation counter, raised by request, clear and the destructor, makes older chunks
 * stop and their deliveries be ignored. m_entries is shared between the threads under m_mutex.
 */
#include "app/mainwindow/thumbnails/thumbnailstore.h"

#include "platform/imaging/imagefile.h"
#include "platform/threads/paralleljobs.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>

#include <sys/stat.h>

namespace zv {

namespace {
// Chunks per worker thread: small enough that the first rows show early.
constexpr int kChunksPerThread = 4;
} // namespace

ThumbnailStore::ThumbnailStore(QObject* parent) : QObject(parent)
{
    // At least two worker threads, even with one usable core.
    m_pool.setMaxThreadCount(std::max(2, usableCores()));
}

ThumbnailStore::~ThumbnailStore()
{
    // Running workers see the new generation and stop at their next request, so the wait ends
    // soon.
    ++m_generation;
    m_pool.waitForDone();
}

bool ThumbnailStore::cached(const Request& request, Result& out) const
{
    if (request.candidates.isEmpty())
        return false;
    QMutexLocker lock(&m_mutex);
    // The key is the first candidate even when a later candidate was the file found.
    const auto it = m_entries.constFind(request.candidates.first());
    if (it == m_entries.constEnd())
        return false;
    out.picNo = request.picNo;
    out.state = it->state;
    out.image = it->image;
    return true;
}

void ThumbnailStore::request(const QList<Request>& requests)
{
    const int generation = ++m_generation;
    m_pending = 0;
    if (requests.isEmpty())
        return;
    // With 100 requests and 4 threads: chunks = min(100, 16) = 16 and per = ceil(100/16) = 7. The
    // loop therefore starts 15 chunks (14 of 7 and one of 2), and m_pending counts those 15.
    const int chunks = std::max(1, std::min<int>(int(requests.size()), m_pool.maxThreadCount() * kChunksPerThread));
    const int per = int((requests.size() + chunks - 1) / chunks);
    for (int start = 0; start < requests.size(); start += per) {
        const QList<Request> chunk = requests.mid(start, per);
        ++m_pending;
        m_pool.start([this, generation, chunk] { work(generation, chunk); });
    }
}

void ThumbnailStore::work(int generation, const QList<Request>& chunk)
{
    QList<Result> results;
    for (const Request& req : chunk) {
        if (generation != m_generation)
            return; // a newer request replaced this one; its results would be dropped
        if (req.candidates.isEmpty())
            continue;
        QString found;
        qint64 stamp = 0;
        for (const QString& candidate : req.candidates) {
            // The file's own time, never converted to local time: Qt's conversion takes a lock
            // of the whole process, which these threads held so often that the window's
            // thread waited behind one the machine's load had taken off its processor.
            struct stat st = {};
            if (::stat(QFile::encodeName(candidate).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
                found = candidate;
                // Milliseconds of the modification time XOR the size shifted 20 bits, so a change
                // of either usually changes the stamp.
                stamp = (qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000) ^ (qint64(st.st_size) << 20);
                break;
            }
        }
        const QString& key = req.candidates.first();
        {
            QMutexLocker lock(&m_mutex);
            const auto it = m_entries.constFind(key);
            if (it != m_entries.constEnd() && it->path == found && it->stamp == stamp)
                continue; // unchanged since it was loaded
        }
        Entry entry;
        entry.path = found;
        entry.stamp = stamp;
        if (!found.isEmpty()) {
            const ImageLoad load = loadImage(found);
            if (load.ok()) {
                entry.state = State::Shown;
                entry.image = load.image;
            } else {
                entry.state = State::Broken;
            }
        }
        {
            QMutexLocker lock(&m_mutex);
            m_entries.insert(key, entry);
        }
        results.append(Result{req.picNo, entry.state, entry.image});
    }
    // The list is posted even when empty, so that deliver still lowers m_pending and can emit
    // settled.
    QMetaObject::invokeMethod(
        this, [this, generation, results] { deliver(generation, results); }, Qt::QueuedConnection);
}

void ThumbnailStore::deliver(int generation, const QList<Result>& results)
{
    if (generation != m_generation)
        return;
    --m_pending;
    if (!results.isEmpty())
        emit ready(results);
    if (m_pending == 0)
        emit settled();
}

void ThumbnailStore::waitForDone()
{
    m_pool.waitForDone();
    // Queued deliveries run now, so ready and settled are emitted before this returns.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void ThumbnailStore::clear()
{
    ++m_generation;
    m_pool.waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    m_pending = 0;
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
}

} // namespace zv
