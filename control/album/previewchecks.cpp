#include "control/album/previewchecks.h"

#include "control/album/paralleljobs.h"
#include "control/pictures/thumbnailmaker.h"
#include "platform/drives/foldermark.h"
#include "platform/threads/detachedwork.h"
#include "platform/threads/windowwork.h"

#include <QThread>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace orvi {

namespace {

// How often a worker looks again whether it may start its next picture.
constexpr unsigned long kWaitStepMs = 50;
// How soon what was checked leaves the record.
constexpr int kWriteCheckedMs = 500;

// Work the user started (a run of window work, the control's workers, an open): the checks
// take no processor, disk or decode memory from it.
bool userWorkRunning()
{
    return ParallelJobs::running() || zv::windowJobsRunning();
}

// Pictures in check now, of every album and control: at most half the cores.
std::atomic<int> g_checking{0};

int maxChecking()
{
    return std::max(1, QThread::idealThreadCount() / 2);
}

bool takeCheckingSlot()
{
    int now = g_checking.load();
    while (now < maxChecking()) {
        if (g_checking.compare_exchange_weak(now, now + 1))
            return true;
    }
    return false;
}

// Where the workers hand their findings: an object of the window thread that is never
// destroyed, so that a worker posting after its control is gone posts to something that
// exists (the finding then finds no owner and is dropped).
QObject* findingsPost()
{
    static QObject* post = new QObject;
    return post;
}

// The record still asks for the thumbnails that were checked: the user changed nothing of how
// its thumbnails are made since (a change made them again from the picture itself).
bool sameLook(const PictureInfo& a, const PictureInfo& b)
{
    return a.FileName == b.FileName && a.PicModified == b.PicModified && a.Fliped == b.Fliped &&
           a.RotAngle == b.RotAngle && a.Intensity == b.Intensity && a.Contrast == b.Contrast && a.Gamma == b.Gamma &&
           a.Hue == b.Hue && a.Saturation == b.Saturation && a.Sharpen == b.Sharpen && a.Triming == b.Triming;
}

// The calling thread at the lowest priority the system gives without a privilege (nice 19): it
// yields the processors to every other thread of any program, yet is not starved forever on a
// machine kept busy (as a thread of the idle class would be).
void lowestPriority()
{
    ::setpriority(PRIO_PROCESS, id_t(::gettid()), 19);
}

} // namespace

struct PreviewChecks::Run
{
    ControlState album; // a copy of the state the checks were started in
    PreviewCheckRecord record{QString(), QString(), QString()};
    QList<PictureInfo> records;
    QList<CheckedFile> files; // each record's file as recorded
    int holdMs = 0;
    std::atomic<int> next{0};
    std::atomic<int> left{0}; // records not yet checked, or whose finding waits for the window
    std::atomic<bool> stopped{false};
    // Window thread only: the control the findings go to (none once stopped), and the files
    // checked that are still in the record.
    PreviewChecks* owner = nullptr;
    QList<CheckedFile> checked;
};

struct PreviewChecks::Found
{
    PreviewedPictureCheck check;
    CheckedFile after; // the file as it stood after its check
};

PreviewChecks::PreviewChecks(ControlState& state, QObject* parent) : QObject(parent), m_state(state)
{
    m_writeChecked.setSingleShot(true);
    m_writeChecked.setInterval(kWriteCheckedMs);
    connect(&m_writeChecked, &QTimer::timeout, this, &PreviewChecks::writeChecked);
    findingsPost();
}

PreviewChecks::~PreviewChecks()
{
    // The program's end never waits for a worker: what it holds is checked at the next open.
    stop();
}

int PreviewChecks::holdMs()
{
    return qEnvironmentVariableIntValue("ZV_PREVIEW_CHECK_HOLD_MS");
}

void PreviewChecks::start(const QStringList& fileNames)
{
    if (!m_state.AlbOpened || fileNames.isEmpty())
        return;
    PreviewCheckRecord record = PreviewCheckRecord::of(m_state);
    QList<CheckedFile> files;
    for (const QString& name : fileNames)
        files.append(record.identify(name));
    record.add(files);
    startRun(record, files);
}

void PreviewChecks::resume(const QStringList& fileNames)
{
    if (!m_state.AlbOpened)
        return;
    PreviewCheckRecord record = PreviewCheckRecord::of(m_state);
    QList<CheckedFile> files;
    for (const QString& name : fileNames)
        files.append(record.identify(name));
    QList<CheckedFile> replaced;
    for (const CheckedFile& entry : record.entries()) {
        if (fileNames.contains(entry.name))
            continue;
        // A file replaced since is not the one recorded: it was taken as new by the open.
        if (record.identify(entry.name) == entry)
            files.append(entry);
        else
            replaced.append(entry);
    }
    record.remove(replaced);
    record.add(files);
    startRun(record, files);
}

void PreviewChecks::startRun(const PreviewCheckRecord& record, const QList<CheckedFile>& files)
{
    writeChecked();
    std::erase_if(m_runs, [](const std::shared_ptr<Run>& run) { return run->stopped || run->left == 0; });
    auto run = std::make_shared<Run>();
    run->album = m_state;
    run->record = record;
    run->owner = this;
    run->holdMs = holdMs();
    QList<CheckedFile> notInAlbum;
    for (const CheckedFile& file : files) {
        bool found = false;
        for (int n = 0; n < m_state.Album.PicN && n < kMaxPictures && !found; ++n) {
            if (m_state.Pictures[size_t(n)].FileName == file.name) {
                run->records.append(m_state.Pictures[size_t(n)]);
                run->files.append(file);
                found = true;
            }
        }
        // A picture the album left out has nothing to check.
        if (!found)
            notInAlbum.append(file);
    }
    run->record.remove(notInAlbum);
    if (run->records.isEmpty())
        return;
    run->left = int(run->records.size());
    m_runs.push_back(run);
    const int workers = std::min(int(run->records.size()), maxChecking());
    for (int w = 0; w < workers; ++w) {
        // The worker holds the run alone: nothing of the control, which may be gone before it.
        zv::startDetached([run] {
            lowestPriority();
            for (int i = run->next++; i < run->records.size(); i = run->next++) {
                for (;;) {
                    if (run->stopped)
                        return;
                    if (!userWorkRunning() && takeCheckingSlot())
                        break;
                    QThread::msleep(kWaitStepMs);
                }
                Found found;
                if (run->holdMs > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(run->holdMs));
                found.check = CheckPreviewedPicture(run->album, run->records[i]);
                found.after = run->record.identify(run->records[i].FileName);
                --g_checking;
                if (run->stopped)
                    return;
                QMetaObject::invokeMethod(
                    findingsPost(),
                    [run, i, found = std::move(found)] {
                        if (run->owner)
                            run->owner->deliver(run, i, found);
                    },
                    Qt::QueuedConnection);
            }
        });
    }
}

void PreviewChecks::stop()
{
    writeChecked();
    for (const std::shared_ptr<Run>& run : m_runs) {
        run->stopped = true;
        run->owner = nullptr;
    }
    m_runs.clear();
}

bool PreviewChecks::pending() const
{
    return std::any_of(m_runs.cbegin(), m_runs.cend(),
                       [](const std::shared_ptr<Run>& run) { return !run->stopped && run->left > 0; });
}

void PreviewChecks::writeChecked()
{
    m_writeChecked.stop();
    for (const std::shared_ptr<Run>& run : m_runs) {
        run->record.remove(run->checked);
        run->checked.clear();
    }
}

void PreviewChecks::deliver(const std::shared_ptr<Run>& run, int index, const Found& found)
{
    --run->left;
    if (run->stopped)
        return;
    const CheckedFile& recorded = run->files[index];
    // The finding is of the file recorded only; one changed meanwhile is taken as new by the
    // next open.
    if (found.after != recorded)
        return;
    const auto checked = [&] {
        run->checked.append(recorded);
        if (!m_writeChecked.isActive())
            m_writeChecked.start();
    };
    if (!found.check.remade) {
        checked();
        return;
    }
    ControlState& s = m_state;
    // Nothing is written once the checks stopped (the album closed, another opening), nor into
    // a folder whose card is gone or that is not provably the album any more (another card in
    // its mount folder): the record keeps the picture for the next open.
    if (!s.AlbOpened || s.OpenAlbFolder != run->album.OpenAlbFolder || s.AlbInfoFolder != run->album.AlbInfoFolder ||
        (s.AlbumDrive && !s.AlbumDrive->inPlace()) || (s.AlbumMark && !s.AlbumMark->stillTheOne()))
        return;
    const PictureInfo& checkedRec = run->records[index];
    for (int n = 0; n < s.Album.PicN && n < kMaxPictures; ++n) {
        PictureInfo& rec = s.Pictures[size_t(n)];
        if (rec.FileName != checkedRec.FileName)
            continue;
        if (!sameLook(rec, checkedRec))
            return;
        const PictureInfo before = rec;
        if (!SaveRemadeThumbnails(s, rec, *found.check.remade))
            return;
        checked();
        if (rec.ThumbL != before.ThumbL || rec.ThumbT != before.ThumbT || rec.ThumbW != before.ThumbW ||
            rec.ThumbH != before.ThumbH || rec.PicWidth != before.PicWidth || rec.PicHeight != before.PicHeight)
            s.Edited = true;
        if (m_remade)
            m_remade(int16_t(n), found.check.note);
        return;
    }
}

} // namespace orvi
