/*
 * Splits texts into lines, and gives the line height and baseline from a font's pixel size.
 */
#include "platform/picturebox/textlines.h"

namespace zv {

QStringList splitTextLines(const QString& text)
{
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(current);
            current.clear();
            // CR LF is one break, and a lone CR or LF ends a line, so "a\r\r\nb" gives "a", "",
            // "b".
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            current.append(c);
        }
    }
    lines.append(current);
    return lines;
}

double textLineHeight(const QFont& font)
{
    // Without a pixel size, points are converted at 96 DPI: 9 points gives 12.
    return font.pixelSize() > 0 ? double(font.pixelSize()) : font.pointSizeF() * 96.0 / 72.0;
}

double textBaseline(const QFont& font)
{
    return textLineHeight(font) * 0.88;
}

} // namespace zv
