#include "control/album/previewchecks.h"

#include "control/album/paralleljobs.h"
#include "control/pictures/thumbnailmaker.h"
#include "platform/threads/windowwork.h"

#include <QThread>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace orvi {

namespace {

// How often a worker looks again whether the user's work has ended.
constexpr unsigned long kWaitStepMs = 50;

// Work the user started (a run of window work, the control's workers, an open): the checks
// take no processor, disk or decode memory from it.
bool userWorkRunning()
{
    return ParallelJobs::running() || zv::windowJobsRunning();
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
    QList<PictureInfo> records;
    std::atomic<int> next{0};
    std::atomic<int> left{0}; // records not yet checked, or whose finding waits for the window
    std::atomic<bool> stopped{false};
};

struct PreviewChecks::Found
{
    PictureInfo checked;
    PreviewedPictureCheck check;
};

PreviewChecks::PreviewChecks(ControlState& state, QObject* parent) : QObject(parent), m_state(state)
{
    m_pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount() / 2));
}

PreviewChecks::~PreviewChecks()
{
    stop();
    // The program's end: a worker finishes the picture in hand, a decode of an eighth.
    m_pool.waitForDone();
}

void PreviewChecks::start(const QStringList& fileNames)
{
    std::erase_if(m_runs, [](const std::shared_ptr<Run>& run) { return run->stopped || run->left == 0; });
    auto run = std::make_shared<Run>();
    run->album = m_state;
    for (const QString& name : fileNames) {
        for (int n = 0; n < m_state.Album.PicN && n < kMaxPictures; ++n) {
            if (m_state.Pictures[size_t(n)].FileName == name) {
                run->records.append(m_state.Pictures[size_t(n)]);
                break;
            }
        }
    }
    if (run->records.isEmpty())
        return;
    run->left = int(run->records.size());
    m_runs.push_back(run);
    const int workers = std::min(int(run->records.size()), m_pool.maxThreadCount());
    for (int w = 0; w < workers; ++w) {
        m_pool.start([this, run] {
            lowestPriority();
            for (int i = run->next++; i < run->records.size() && !run->stopped; i = run->next++) {
                while (!run->stopped && userWorkRunning())
                    QThread::msleep(kWaitStepMs);
                if (run->stopped)
                    return;
                Found found{run->records[i], CheckPreviewedPicture(run->album, run->records[i])};
                if (!found.check.remade || run->stopped) {
                    --run->left;
                    continue;
                }
                QMetaObject::invokeMethod(
                    this, [this, run, found = std::move(found)] { deliver(run, found); }, Qt::QueuedConnection);
            }
        });
    }
}

void PreviewChecks::stop()
{
    for (const std::shared_ptr<Run>& run : m_runs)
        run->stopped = true;
    m_runs.clear();
}

bool PreviewChecks::pending() const
{
    return std::any_of(m_runs.cbegin(), m_runs.cend(),
                       [](const std::shared_ptr<Run>& run) { return !run->stopped && run->left > 0; });
}

void PreviewChecks::deliver(const std::shared_ptr<Run>& run, const Found& found)
{
    --run->left;
    ControlState& s = m_state;
    // Nothing is written once the checks stopped (the album closed, another opening), nor into
    // a folder whose card is gone.
    if (run->stopped || !s.AlbOpened || s.OpenAlbFolder != run->album.OpenAlbFolder ||
        s.AlbInfoFolder != run->album.AlbInfoFolder || (s.AlbumDrive && !s.AlbumDrive->inPlace()))
        return;
    for (int n = 0; n < s.Album.PicN && n < kMaxPictures; ++n) {
        PictureInfo& rec = s.Pictures[size_t(n)];
        if (rec.FileName != found.checked.FileName)
            continue;
        if (!sameLook(rec, found.checked))
            return;
        const PictureInfo before = rec;
        if (!SaveRemadeThumbnails(s, rec, *found.check.remade))
            return;
        if (rec.ThumbL != before.ThumbL || rec.ThumbT != before.ThumbT || rec.ThumbW != before.ThumbW ||
            rec.ThumbH != before.ThumbH || rec.PicWidth != before.PicWidth || rec.PicHeight != before.PicHeight)
            s.Edited = true;
        if (m_remade)
            m_remade(int16_t(n), found.check.note);
        return;
    }
}

} // namespace orvi
