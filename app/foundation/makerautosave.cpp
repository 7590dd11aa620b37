#include "app/foundation/makerautosave.h"

#include "app/foundation/paralleljobs.h"
#include "platform/threads/windowwork.h"

#include <QTimer>

#include <chrono>

namespace zv {

MakerAutoSave::MakerAutoSave(const QString& maker, Snapshot snapshot, QObject* parent)
    : QObject(parent), m_snapshot(std::move(snapshot)), m_report(maker)
{
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("MakerAutoSaveTimer"));
    m_timer->setInterval(kIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &MakerAutoSave::check);
}

MakerAutoSave::~MakerAutoSave()
{
    // The window goes: the write in flight still reaches the disk whole.
    if (m_thread.joinable())
        m_thread.join();
}

void MakerAutoSave::start(bool writeNow)
{
    m_written.clear();
    if (!writeNow) {
        for (const MakerFileWrite& file : m_snapshot()) {
            if (file.refusal.isEmpty())
                m_written.insert(file.path, file.body);
        }
    }
    m_timer->start();
    if (writeNow)
        check();
}

void MakerAutoSave::rebase()
{
    settle();
    m_written.clear();
    for (const MakerFileWrite& file : m_snapshot()) {
        if (file.refusal.isEmpty())
            m_written.insert(file.path, file.body);
    }
}

void MakerAutoSave::stop()
{
    m_timer->stop();
    settle();
}

void MakerAutoSave::settle()
{
    if (!m_thread.joinable())
        return;
    // One file's write; the window paints meanwhile. As the program ends it is waited for here.
    if (!m_shared->done && onWindowThread() && !windowJobsEnding()) {
        runWindowJobs(1, [shared = m_shared](int) {
            while (!shared->done)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return true;
        });
    }
    // The write's own call to the window thread may have joined it while the window waited.
    if (m_thread.joinable())
        m_thread.join();
    ended();
}

MakerAutoSave::Hold::Hold(MakerAutoSave* save) : m_save(save)
{
    if (!m_save)
        return;
    ++m_save->m_holds;
    m_save->settle();
}

MakerAutoSave::Hold::~Hold()
{
    if (m_save)
        --m_save->m_holds;
}

void MakerAutoSave::check()
{
    // A write in flight ends first; the window's own jobs (a list being filled beside the
    // window) and a command writing the files itself come before a look at them.
    if (m_thread.joinable() || m_holds > 0 || windowJobsRunning() || windowJobsEnding())
        return;
    std::vector<MakerFileWrite> changed;
    for (MakerFileWrite& file : m_snapshot()) {
        const auto it = m_written.constFind(file.path);
        if (file.refusal.isEmpty() && it != m_written.cend() && *it == file.body)
            continue;
        changed.push_back(std::move(file));
    }
    if (changed.empty())
        return;
    m_shared = std::make_shared<Shared>();
    m_shared->files = std::move(changed);
    m_thread = std::thread([shared = m_shared, self = this] {
        shared->failures.resize(shared->files.size());
        for (size_t k = 0; k < shared->files.size(); ++k) {
            QString why;
            if (!WriteMakerFileBytes(shared->files[k], &why))
                shared->failures[k] = why.isEmpty() ? QStringLiteral("書き込めませんでした。") : why;
        }
        shared->done = true;
        // Told on the window thread; a window gone meanwhile joined this thread itself, and
        // the call posted to it goes with it.
        QMetaObject::invokeMethod(
            self,
            [self] {
                if (self->m_thread.joinable() && self->m_shared && self->m_shared->done) {
                    self->m_thread.join();
                    self->ended();
                }
            },
            Qt::QueuedConnection);
    });
}

void MakerAutoSave::ended()
{
    if (!m_shared)
        return;
    const std::shared_ptr<Shared> shared = std::move(m_shared);
    bool failed = false;
    for (size_t k = 0; k < shared->files.size(); ++k) {
        const MakerFileWrite& file = shared->files[k];
        const QString& why = shared->failures[k];
        if (why.isEmpty()) {
            m_written.insert(file.path, file.body);
            m_report.note(true, file.what);
        } else {
            // Written again at the next look; told once until it is written.
            m_written.remove(file.path);
            m_report.noteFailure(file.what, why);
            failed = true;
        }
    }
    if (failed && m_holds == 0)
        m_report.tell();
}

bool MakerAutoSave::settled() const
{
    if (m_thread.joinable())
        return false;
    for (const MakerFileWrite& file : m_snapshot()) {
        const auto it = m_written.constFind(file.path);
        if (it == m_written.cend() || *it != file.body)
            return false;
    }
    return true;
}

} // namespace zv
