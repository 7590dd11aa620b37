#pragma once
// ActualSizeRegions: the sharp part of a picture too large for the actual-size view to hold
// whole. It keeps one rectangle of the picture around what is visible, read at the picture's
// own resolution by loadImageRegion on a job thread (kept reduced to the magnification below
// 100 %), and reads the next one when what is visible leaves it. One read runs at a time, so
// the memory stays at two rectangles; a read for another picture or magnification is let run
// out and its result dropped. UI thread; no widgets.

#include <QImage>
#include <QObject>
#include <QRect>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

namespace zv {

class ActualSizeRegions : public QObject
{
    Q_OBJECT
public:
    explicit ActualSizeRegions(QObject* parent = nullptr);
    ~ActualSizeRegions() override;

    // The picture read from and the scale its rectangles are kept at (the magnification
    // below 1, else 1: a rectangle at full resolution serves every magnification from 100 %
    // up). Another picture or scale drops what is held.
    void setPicture(const QString& path, QSize fullSize, double scale);
    // Holds nothing and reads nothing more.
    void clear();
    bool active() const { return !m_path.isEmpty(); }
    double scale() const { return m_scale; }

    struct Piece
    {
        QImage image;
        QRectF source; // the part of image that shows what was asked
    };
    // What shows `visible` (picture pixels): the held rectangle when it covers it. Otherwise
    // nothing, and the rectangle around it is read (after the read running, if any).
    std::optional<Piece> pieceFor(const QRectF& visible);

    bool reading() const { return m_reading; }
    // The rectangle held (picture pixels), empty when none.
    QRect held() const { return m_heldRect; }

signals:
    // A rectangle of the picture arrived: what is visible may be drawn sharp now.
    void arrived();
    // A read of the picture failed; no other is tried for it.
    void failed(const QString& why);

private:
    void startRead(const QRect& rect);
    void finished(quint64 generation, const QRect& rect, const QImage& image, const QString& why);

    struct Channel;
    std::shared_ptr<Channel> m_channel;
    QString m_path;
    QSize m_fullSize;
    double m_scale = 1;
    quint64 m_generation = 0; // counts the pictures and scales set
    QRect m_heldRect;
    QImage m_held;
    bool m_reading = false;
    quint64 m_readingGeneration = 0;
    QRect m_readingRect;
    QRectF m_waiting; // visible and not covered while a read ran: read next
    bool m_failed = false;
};

} // namespace zv
