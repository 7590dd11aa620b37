#include "app/mainwindow/viewing/actualsizeregions.h"

#include "app/mainwindow/viewing/viewlayout.h"
#include "platform/imaging/imageops.h"
#include "platform/imaging/imageregion.h"
#include "platform/threads/paralleljobs.h"

#include <QThreadPool>

#include <cmath>
#include <mutex>

namespace zv {

// The way back from a job thread: the owner, or nothing once it is gone.
struct ActualSizeRegions::Channel
{
    std::mutex mutex;
    ActualSizeRegions* owner = nullptr;
};

ActualSizeRegions::ActualSizeRegions(QObject* parent) : QObject(parent), m_channel(std::make_shared<Channel>())
{
    m_channel->owner = this;
}

ActualSizeRegions::~ActualSizeRegions()
{
    // A result posted before this is dropped with the object's posted events.
    const std::lock_guard lock(m_channel->mutex);
    m_channel->owner = nullptr;
}

void ActualSizeRegions::setPicture(const QString& path, QSize fullSize, double scale)
{
    scale = std::min(scale, 1.0);
    if (path == m_path && fullSize == m_fullSize && scale == m_scale)
        return;
    clear();
    m_path = path;
    m_fullSize = fullSize;
    m_scale = scale;
}

void ActualSizeRegions::clear()
{
    ++m_generation;
    m_path.clear();
    m_fullSize = {};
    m_scale = 1;
    m_held = {};
    m_heldRect = {};
    m_waiting = {};
    m_failed = false;
}

std::optional<ActualSizeRegions::Piece> ActualSizeRegions::pieceFor(const QRectF& visible)
{
    if (!active() || visible.isEmpty())
        return std::nullopt;
    // The layout rounds the start and the width of what is visible each, so it may reach a
    // pixel past the picture: no rectangle holds that pixel, and reads would follow forever.
    const QRectF inside = visible.intersected(QRectF(QPointF(0, 0), QSizeF(m_fullSize)));
    if (inside.isEmpty())
        return std::nullopt;
    if (!m_held.isNull() && QRectF(m_heldRect).contains(inside)) {
        const double sx = double(m_held.width()) / m_heldRect.width();
        const double sy = double(m_held.height()) / m_heldRect.height();
        return Piece{m_held, QRectF((visible.x() - m_heldRect.x()) * sx, (visible.y() - m_heldRect.y()) * sy,
                                    visible.width() * sx, visible.height() * sy)};
    }
    if (m_failed)
        return std::nullopt;
    if (m_reading) {
        // The read running brings it: wait for that; else read it next.
        const bool coming = m_readingGeneration == m_generation && QRectF(m_readingRect).contains(inside);
        m_waiting = coming ? QRectF() : inside;
        return std::nullopt;
    }
    startRead(actualSizeRegion(m_fullSize, inside.toAlignedRect()));
    return std::nullopt;
}

void ActualSizeRegions::startRead(const QRect& rect)
{
    if (rect.isEmpty())
        return;
    m_reading = true;
    m_readingGeneration = m_generation;
    m_readingRect = rect;
    m_waiting = {};
    const quint64 generation = m_generation;
    const std::shared_ptr<Channel> channel = m_channel;
    const QString path = m_path;
    const double scale = m_scale;
    // On the program's own job threads: Qt's shared pool paints the windows.
    jobThreadPool().start([channel, path, rect, scale, generation] {
        ImageLoad load = loadImageRegion(path, rect);
        if (load.ok() && scale < 1)
            load.image = resized(load.image, std::max(1, int(std::lround(rect.width() * scale))),
                                 std::max(1, int(std::lround(rect.height() * scale))));
        const QString why = load.ok() ? QString() : load.result.message;
        const std::lock_guard lock(channel->mutex);
        if (ActualSizeRegions* owner = channel->owner)
            QMetaObject::invokeMethod(
                owner,
                [owner, generation, rect, image = load.image, why] { owner->finished(generation, rect, image, why); },
                Qt::QueuedConnection);
    });
}

void ActualSizeRegions::finished(quint64 generation, const QRect& rect, const QImage& image, const QString& why)
{
    m_reading = false;
    const bool current = generation == m_generation && active();
    if (current && !image.isNull()) {
        m_held = image;
        m_heldRect = rect;
    } else if (current) {
        m_failed = true;
    }
    if (active() && !m_failed) {
        if (!m_waiting.isEmpty() && !(!m_held.isNull() && QRectF(m_heldRect).contains(m_waiting)))
            startRead(actualSizeRegion(m_fullSize, m_waiting.toAlignedRect()));
    }
    if (current && image.isNull())
        emit failed(why.isEmpty() ? QStringLiteral("the picture could not be read") : why);
    else if (current)
        emit arrived();
}

} // namespace zv
