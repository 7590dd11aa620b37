#include "platform/imaging/imageops.h"

#include "platform/imaging/imagefile.h"
#include "platform/imaging/imageresult.h"
#include "platform/threads/paralleljobs.h"
#include "platform/threads/workprogress.h"

#include <QPainter>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace zv {

namespace {

// A quarter turn clockwise (1), a half turn (2) or a quarter turn anticlockwise (3).
QImage quarterTurns(const QImage& src, int turns)
{
    if (turns == 2)
        return src.mirrored(true, true);
    const int w = src.width();
    const int h = src.height();
    QImage dst(h, w, QImage::Format_RGB32);
    if (dst.isNull())
        return {};
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (turns == 1)
                reinterpret_cast<QRgb*>(dst.scanLine(x))[h - 1 - y] = line[x];
            else
                reinterpret_cast<QRgb*>(dst.scanLine(w - 1 - x))[y] = line[x];
        }
        reportRows(y + 1, h);
    }
    return dst;
}

} // namespace

QImage mirrored(const QImage& image)
{
    return toRgb32(image).mirrored(true, false);
}

QSize rotatedSize(QSize size, int hundredths)
{
    const int a = ((hundredths % 36000) + 36000) % 36000;
    if (a % 9000 == 0)
        return (a / 9000) % 2 ? size.transposed() : size;
    const double rad = a * std::numbers::pi / 18000.0;
    const double c = std::abs(std::cos(rad));
    const double s = std::abs(std::sin(rad));
    // The tiny tolerance keeps sizes that are whole numbers in exact arithmetic from rounding up.
    const double w = size.width() * c + size.height() * s - 1e-9;
    const double h = size.width() * s + size.height() * c - 1e-9;
    return QSize(std::max(1, int(std::nearbyint(w))), std::max(1, int(std::nearbyint(h))));
}

QImage rotated(const QImage& image, int hundredths, QRgb fill)
{
    const QImage src = toRgb32(image);
    if (src.isNull())
        return {};
    const int a = ((hundredths % 36000) + 36000) % 36000;
    if (a % 9000 == 0)
        return a == 0 ? src : quarterTurns(src, a / 9000);

    const QSize size = rotatedSize(src.size(), a);
    if (!imageSizeAllowed(size.width(), size.height()))
        return {};
    QImage dst(size, QImage::Format_RGB32);
    if (dst.isNull())
        return {};
    QTransform t;
    t.translate(size.width() / 2.0, size.height() / 2.0);
    t.rotate(a / 100.0); // y points down, so a positive angle turns clockwise on screen
    t.translate(-src.width() / 2.0, -src.height() / 2.0);
    // Filled and drawn in bands of rows, so that the work's progress moves through a huge
    // picture (the first touch of its memory alone takes a good part of the time).
    constexpr int kBandRows = 512;
    for (int y = 0; y < size.height(); y += kBandRows) {
        const int rows = std::min(kBandRows, size.height() - y);
        QImage band(dst.scanLine(y), size.width(), rows, dst.bytesPerLine(), QImage::Format_RGB32);
        band.fill(QColor::fromRgb(fill));
        QPainter painter(&band);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(t * QTransform::fromTranslate(0, -y));
        painter.drawImage(QPointF(0, 0), src);
        painter.end();
        reportRows(y + rows, size.height());
    }
    return dst;
}

QImage resized(const QImage& image, int width, int height)
{
    if (image.isNull() || !imageSizeAllowed(width, height))
        return {};
    const QImage src = toRgb32(image);
    if (src.size() == QSize(width, height))
        return src;
    // Qt splits a smooth scale into parts on its shared pool, where the window's painting
    // queues behind them.
    awaitWindowsTurn();
    return src.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

QRect croppedRect(QSize size, const QRectF& rect)
{
    if (size.isEmpty() || !std::isfinite(rect.x()) || !std::isfinite(rect.y()) || !std::isfinite(rect.width()) ||
        !std::isfinite(rect.height()))
        return {};
    auto whole = [](double v) { return std::clamp(std::nearbyint(v), -1e9, 1e9); };
    const QRect area(int(whole(rect.x())), int(whole(rect.y())), int(whole(rect.width())), int(whole(rect.height())));
    return area.intersected(QRect(QPoint(0, 0), size));
}

QImage cropped(const QImage& image, const QRectF& rect)
{
    const QRect inside = croppedRect(image.size(), rect);
    if (inside.isEmpty())
        return {};
    return toRgb32(image).copy(inside);
}

QImage croppedInPlace(const QImage& image, const QRectF& rect)
{
    const QRect inside = croppedRect(image.size(), rect);
    if (inside.isEmpty())
        return {};
    auto* owner = new QImage(toRgb32(image));
    if (owner->isNull()) {
        delete owner;
        return {};
    }
    // The owner shares the pixels with the caller's image; once that one is gone they are the
    // part's alone, so drawing into the part never copies the picture.
    auto* bits = const_cast<uchar*>(owner->constBits()) + qsizetype(inside.y()) * owner->bytesPerLine() +
                 qsizetype(inside.x()) * 4;
    return QImage(
        bits, inside.width(), inside.height(), owner->bytesPerLine(), QImage::Format_RGB32,
        [](void* info) { delete static_cast<QImage*>(info); }, owner);
}

} // namespace zv
