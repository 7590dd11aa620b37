/*
 * Builds the caption for a movie's thumbnails from its name, its length in seconds and its byte
 * size.
 */
#include "control/pictures/moviecaption.h"

#include "platform/text/rounding.h"

#include <cmath>

namespace orvi {

namespace {

// "###,###,##0": a whole number, thousands separated by commas.
QString groupedThousands(qint64 value)
{
    QString digits = QString::number(value < 0 ? -value : value);
    // Commas go in from the right every three digits of the absolute value, so 1234567 becomes
    // 1,234,567, and the sign is put back in front.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

} // namespace

QString MovieCaption(const QString& name, float seconds, int32_t fileSize)
{
    const double minutes = std::floor(double(seconds) / 60.0);
    // Fractions are dropped: 95.7 seconds gives minutes 1 and rest 35. The size rounds half-even,
    // so 12,500,000 bytes shows as 12MB.
    const double rest = std::floor(double(seconds) - minutes * 60.0);
    QString caption = name + QStringLiteral("\r\n(");
    if (minutes != 0)
        caption += QString::number(qint64(minutes)) + QStringLiteral("分");
    caption += QString::number(qint64(rest)) + QStringLiteral("秒 ");
    caption += groupedThousands(qint64(zv::roundHalfEven(double(fileSize) / 1000000.0))) + QStringLiteral("MB)");
    return caption;
}

} // namespace orvi
