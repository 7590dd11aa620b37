/*
 * Implements the page step's stateless text helpers: trimming, CR LF to "<br />", colour clamping,
 * HTML escaping, and number texts without needless decimals. It also estimates a comment block's
 * pixel height from per-class width constants, a character count per line and a CR that ends a
 * line.
 */
#include "app/web/exhibition/builder/sitetext.h"

#include "app/foundation/formatting.h"
#include "platform/text/rounding.h"

#include <cmath>

namespace zv::exhibition {

namespace {

bool isBlankOrBreak(QChar c, bool ideographicToo)
{
    // U+3000 (ideographic space) counts as a blank only when ideographicToo is set.
    return c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n') ||
           (ideographicToo && c == QChar(0x3000));
}

QString trimmed(const QString& text, bool ideographicToo)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankOrBreak(text.at(begin), ideographicToo))
        ++begin;
    while (end > begin && isBlankOrBreak(text.at(end - 1), ideographicToo))
        --end;
    return text.mid(begin, end - begin);
}

// The characters per line and the test width of a class (pixels at a table width of 100 %).
struct ClassWidths
{
    double fitTest;
    double lineBelow;
    double lineBeside;
};

// An unknown class leaves out untouched and returns false; CommentTextHeight then returns 20.
bool classWidths(const QString& screenClass, ClassWidths& out)
{
    if (screenClass == QLatin1String("F"))
        out = {999, 860, 999};
    else if (screenClass == QLatin1String("E"))
        out = {807, 807, 807};
    else if (screenClass == QLatin1String("L"))
        out = {500, 639, 639};
    else
        return false;
    return true;
}

} // namespace

QString TrimBlanks(const QString& text)
{
    return trimmed(text, true);
}

QString TrimHalfWidthBlanks(const QString& text)
{
    return trimmed(text, false);
}

QString LineBreaksToHtml(const QString& text)
{
    QString out = TrimHalfWidthBlanks(text);
    out.replace(QLatin1String("\r\n"), QLatin1String("<br />"));
    return out;
}

QString ColorToHashHex(int32_t& color)
{
    // The clamped value is written back through the reference, so the caller's record ends up
    // holding it.
    if (color < 0)
        color = 0;
    else if (color > 0xFFFFFF)
        color = 0xFFFFFF;
    return ColorToHtml(color);
}

QString HtmlText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString NumberText(int64_t value)
{
    return QString::number(value);
}

QString NumberText(double value)
{
    // Whole values below 1e15 in magnitude go through int64, so no exponent or ".0" appears: 100.0
    // gives "100". A value such as 82.5 falls through to 'g' with 15 digits, giving "82.5".
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(int64_t(value));
    return QString::number(value, 'g', 15);
}

QString NumberText(float value)
{
    // For example, 100.0f gives "100", while 1.3106796f takes the 7-digit 'g' path.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e9f)
        return QString::number(int64_t(value));
    // Seven significant digits: what a single-precision value holds.
    return QString::number(double(value), 'g', 7);
}

int CommentTextHeight(const CommentMetrics& metrics, const QString& text, const QString& screenClass, bool below)
{
    ClassWidths widths{};
    if (!classWidths(screenClass, widths))
        return 20;
    // Worked example: fontPercent 100 gives charWidth 21. For class F below the image, with cw 98
    // and iw 800: 800 <= 98*999*0.01 = 979.02, so lineWidth = 98*860*0.01 - 10 = 832.8. Then
    // perLine = roundHalfEven(39.66) = 40.
    const float charWidth = metrics.fontPercent * 21.0f * 0.01f;
    const double cw = metrics.commentWidth;
    const double iw = metrics.imageWidth;
    double lineWidth;
    if (below)
        lineWidth = iw <= cw * widths.fitTest * 0.01 ? cw * widths.lineBelow * 0.01 - 10 : iw - 10;
    else
        lineWidth = cw * widths.lineBeside * 0.01 - iw - 10;
    double perLine = charWidth > 0 ? roundHalfEven(lineWidth / double(charWidth)) : 0;
    // A width that leaves no character per line would never end the count: one per line.
    const qsizetype n = perLine < 1 ? 1 : qsizetype(std::min(perLine, 1e9));

    const qsizetype length = text.size();
    qsizetype remaining = length;
    int lines = 0;
    // The do-while counts at least one line, even for empty text. For example, 50 characters
    // without a CR and n = 40 take two passes (40, then 10), giving 2 lines and a height of
    // round(2*22.366 + 20) = 65.
    do {
        const qsizetype start = length - remaining;
        const qsizetype window = std::min(remaining, n);
        // Only CR ends a line early. It is consumed with the characters before it, so an LF after
        // it counts as a character of the next line.
        const qsizetype cr = QStringView(text).mid(start, window).indexOf(QLatin1Char('\r'));
        if (cr >= 0)
            remaining -= cr + 1;
        else
            remaining -= window;
        ++lines;
    } while (remaining > 0);

    const float lineHeight = metrics.fontPercent * 22.366f * 0.01f;
    return int(roundHalfEven(double(lines) * double(lineHeight) + 20));
}

} // namespace zv::exhibition
