#pragma once
// A tool window's copies of the open album's records handed back to the album while the window
// stays open, so that a title, a comment or a date typed there is on the disk within seconds,
// as one typed in the main window: every couple of seconds (and at once on a commit) the window
// gives its copies as they stand now, an editor still open taken as its cell's value; when they
// differ from what was handed last, the launcher writes them into the album through the control,
// which saves them a few seconds later (and says once when it cannot). The launcher writes back
// at the window's close as before. Window thread.

#include "control/base/albuminfo.h"
#include "control/base/pictureinfo.h"

#include <QObject>

#include <functional>
#include <memory>

class QTimer;

namespace zv {

class AlbumRecordsHandBack : public QObject
{
public:
    // Fills the copies as they stand now; false while the window's records are in the middle
    // of a change (nothing is handed then).
    using Snapshot = std::function<bool(orvi::AlbumInfo& album, orvi::PictureTable& pictures)>;
    // Writes the copies into the open album (the launcher's, through the control).
    using Write = std::function<void(const orvi::AlbumInfo& album, const orvi::PictureTable& pictures)>;
    static constexpr int kIntervalMs = 2000;

    // Nothing is handed without a write (a window opened without a launcher, as in a test).
    AlbumRecordsHandBack(Snapshot snapshot, Write write, QObject* parent);
    ~AlbumRecordsHandBack() override;

    // The records as they are now count as handed; the timer runs from here.
    void start();
    void stop();
    // One look now: the copies handed when they differ from the last ones.
    void check();
    QTimer* timer() const { return m_timer; }

private:
    Snapshot m_snapshot;
    Write m_write;
    QTimer* m_timer = nullptr;
    orvi::AlbumInfo m_album;
    std::unique_ptr<orvi::PictureTable> m_pictures;
};

} // namespace zv
