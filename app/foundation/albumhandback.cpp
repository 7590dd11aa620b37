/*
 * Keeps a tool window's album records handed back to the open album while it stays open. start()
 * takes the records as they stand as the last ones handed and starts the timer; each tick runs
 * check(), which takes a fresh snapshot and passes it to the write callback only when it differs
 * from the last one handed. A failed snapshot skips that tick and keeps the old copies.
 */
#include "app/foundation/albumhandback.h"

#include <QTimer>

#include <algorithm>

namespace zv {

namespace {

// The pictures in use: the album's count, within the table.
int picturesInUse(const orvi::AlbumInfo& album)
{
    // A negative count gives 0 and a count above kMaxPictures gives kMaxPictures, so the compared
    // range stays within those bounds.
    return std::clamp<int>(album.PicN, 0, orvi::kMaxPictures);
}

} // namespace

AlbumRecordsHandBack::AlbumRecordsHandBack(Snapshot snapshot, Write write, QObject* parent)
    : QObject(parent), m_snapshot(std::move(snapshot)), m_write(std::move(write)),
      m_pictures(std::make_unique<orvi::PictureTable>())
{
    m_timer = new QTimer(this);
    m_timer->setInterval(kIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &AlbumRecordsHandBack::check);
}

AlbumRecordsHandBack::~AlbumRecordsHandBack() = default;

void AlbumRecordsHandBack::start()
{
    // Without a write, or while the records are mid-change, there is no starting copy and the
    // timer never starts.
    if (!m_write || !m_snapshot(m_album, *m_pictures))
        return;
    m_timer->start();
}

void AlbumRecordsHandBack::stop()
{
    m_timer->stop();
}

void AlbumRecordsHandBack::check()
{
    // Returns early after stop(), so a direct call then hands nothing.
    if (!m_write || !m_timer->isActive())
        return;
    orvi::AlbumInfo album;
    auto pictures = std::make_unique<orvi::PictureTable>();
    if (!m_snapshot(album, *pictures))
        return;
    // The larger count catches removed pictures: with 5 handed before and 3 now, 5 entries are
    // compared.
    const int n = std::max(picturesInUse(album), picturesInUse(m_album));
    if (album == m_album && std::equal(pictures->begin(), pictures->begin() + n, m_pictures->begin()))
        return;
    m_album = album;
    m_pictures = std::move(pictures);
    m_write(m_album, *m_pictures);
}

} // namespace zv
