/*
 * Reduces a picture to an Indexed8 image of at most a given number of table entries. The picture's
 * own colours are kept when they fit; otherwise it is dithered to black and white, to the standard
 * 16 colours, or to Qt's 256-colour table. A transparent colour stays out of that choice and is
 * then given the last entry, with alpha 0, and its pixels are pointed at it.
 */
#include "platform/imaging/palette.h"

#include "platform/imaging/imagefile.h"

#include <QHash>

namespace zv {

namespace {

// The standard 16 colours of a Windows palette.
const QList<QRgb>& standard16()
{
    static const QList<QRgb> colours = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
    };
    return colours;
}

// The distinct colours of the picture when there are at most limit of them, in order of appearance.
std::optional<QList<QRgb>> exactColours(const QImage& rgb, int limit, std::optional<QRgb> skip)
{
    QHash<QRgb, int> seen;
    QList<QRgb> colours;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            // Alpha is forced opaque, so colours that differ only in alpha merge, and they match
            // the transparent colour, which toPalette makes opaque too.
            const QRgb c = line[x] | 0xff000000u;
            if ((skip && c == *skip) || seen.contains(c))
                continue;
            // Reached only by a new colour: with limit 2 the third distinct colour returns
            // nothing, and with limit 0 any pixel not of the skipped colour does.
            if (colours.size() == limit)
                return std::nullopt;
            seen.insert(c, int(colours.size()));
            colours.append(c);
        }
    }
    return colours;
}

} // namespace

QImage toPalette(const QImage& image, int maxColours, std::optional<QRgb> transparent)
{
    const QImage rgb = toRgb32(image);
    if (rgb.isNull())
        return {};
    if (transparent)
        transparent = *transparent | 0xff000000u;
    const int room = transparent ? maxColours - 1 : maxColours;

    QImage indexed;
    if (auto colours = exactColours(rgb, room, transparent)) {
        // Every pixel was the transparent colour; one entry keeps the table non-empty for the
        // conversion.
        if (colours->isEmpty())
            colours->append(qRgb(0, 0, 0));
        indexed = rgb.convertToFormat(QImage::Format_Indexed8, *colours, Qt::ThresholdDither | Qt::AvoidDither);
    } else if (maxColours <= 2) {
        indexed =
            rgb.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither).convertToFormat(QImage::Format_Indexed8);
    } else if (maxColours <= 16) {
        QList<QRgb> table = standard16();
        if (transparent)
            table.removeLast(); // keep room for the transparent entry; white stays reachable as light grey
        indexed = rgb.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
    } else {
        indexed = rgb.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
    }
    if (indexed.isNull() || !transparent)
        return indexed;

    // Give the transparent colour its own entry and point its pixels at it.
    QList<QRgb> table = indexed.colorTable();
    // With maxColours 2 and a two-entry mono table, the table shrinks to one entry and clear is 1,
    // so pixels that were index 1 are moved to index 0.
    if (table.size() >= maxColours)
        table.resize(maxColours - 1);
    const int clear = int(table.size());
    table.append(*transparent & 0x00ffffffu);
    indexed.setColorTable(table);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* dst = indexed.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            if ((src[x] | 0xff000000u) == *transparent)
                dst[x] = uchar(clear);
            else if (dst[x] >= clear)
                dst[x] = uchar(clear - 1);
        }
    }
    return indexed;
}

} // namespace zv
