#include "platform/text/linebreaking.h"

#include <algorithm>

namespace zv {

namespace {

// A character of a Latin word, a number, a reading such as "1/4000", "35.0116N" or "f/5.6",
// or a half-width katakana word: a line is not broken inside them where that can be helped.
bool isWordCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u > 0x20 && u < 0x7F && u != u'(' && u != u'[' && u != u'{') || (u >= 0xFF10 && u <= 0xFF19) ||
           (u >= 0xFF21 && u <= 0xFF3A) || (u >= 0xFF41 && u <= 0xFF5A) || (u >= 0xFF66 && u <= 0xFF9F);
}

// A mark that closes or sounds with what is before it: never the first of a line.
bool neverStartsALine(QChar c)
{
    static const QString marks = QStringLiteral("、。，．・：；？！゛゜ヽヾゝゞ々ー）］｝〕〉》」』】〙〗"
                                                "ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ"
                                                "｡｣､･ｧｨｩｪｫｬｭｮｯｰﾞﾟ),.!?:;]}…‥");
    return marks.contains(c);
}

// Where a line that is too wide with the character at `at` ends instead of just before it:
// before the word it is in, or before the character that a closing mark holds to.
qsizetype lineBreakBefore(const QString& text, qsizetype start, qsizetype at)
{
    qsizetype cut = at;
    if (isWordCharacter(text.at(cut - 1)) && isWordCharacter(text.at(cut))) {
        qsizetype w = cut;
        while (w > start && isWordCharacter(text.at(w - 1)))
            --w;
        if (w > start)
            cut = w;
    }
    while (cut > start + 1 && neverStartsALine(text.at(cut))) {
        const qsizetype before = text.at(cut - 1).isLowSurrogate() && cut - 2 > start ? cut - 2 : cut - 1;
        if (before <= start)
            break;
        cut = before;
    }
    return cut;
}

} // namespace

std::vector<qsizetype> CharacterEnds(const QString& text)
{
    std::vector<qsizetype> ends;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ends.push_back(i + 1);
    }
    return ends;
}

QString CutToWidth(const QString& text, double maxWidth, const TextMeasure& measure)
{
    const QString ellipsis(QChar(0x2026));
    const std::vector<qsizetype> ends = CharacterEnds(text);
    QString shown = text + ellipsis;
    for (size_t kept = ends.size(); kept > 0 && measure(shown) > maxWidth;) {
        --kept;
        shown = text.left(kept == 0 ? 0 : ends[kept - 1]) + ellipsis;
    }
    return shown;
}

QString JoinedToOneLine(const QString& text)
{
    QString one = text;
    one.replace(QLatin1String("\r\n"), QLatin1String(" "));
    one.replace(QLatin1Char('\r'), QLatin1Char(' '));
    one.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return one;
}

QString FitOneLine(const QString& text, double maxWidth, const TextMeasure& measure)
{
    const QString line = JoinedToOneLine(text);
    return measure(line) > maxWidth ? CutToWidth(line, maxWidth, measure) : line;
}

std::vector<QString> BreakIntoLines(const QString& text, double width, const TextMeasure& measure)
{
    std::vector<QString> lines;
    qsizetype start = 0;
    const std::vector<qsizetype> ends = CharacterEnds(text);
    for (size_t c = 0; c < ends.size(); ++c) {
        const qsizetype begin = c == 0 ? 0 : ends[c - 1];
        if (begin < start)
            continue; // the LF of a CR LF pair, or a character gone down with the one after it
        if (text.at(begin) == QLatin1Char('\r') && begin + 1 < text.size() && text.at(begin + 1) == QLatin1Char('\n')) {
            lines.push_back(text.mid(start, begin - start));
            start = begin + 2;
            continue;
        }
        if (begin > start && measure(text.mid(start, ends[c] - start)) > width) {
            const qsizetype cut = lineBreakBefore(text, start, begin);
            lines.push_back(text.mid(start, cut - start));
            start = cut;
            // What went down with the character may not leave it room: then it ends its line.
            if (begin > start && measure(text.mid(start, ends[c] - start)) > width) {
                lines.push_back(text.mid(start, begin - start));
                start = begin;
            }
        }
    }
    lines.push_back(text.mid(start));
    return lines;
}

std::vector<QString> KeepFirstLines(std::vector<QString> lines, int maxLines, double width, const TextMeasure& measure)
{
    if (int(lines.size()) <= maxLines)
        return lines;
    lines.resize(size_t(std::max(0, maxLines)));
    if (!lines.empty())
        lines.back() = CutToWidth(lines.back(), width, measure);
    return lines;
}

} // namespace zv
