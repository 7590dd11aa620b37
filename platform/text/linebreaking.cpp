#include "platform/text/linebreaking.h"

#include <algorithm>

namespace zv {

namespace {

// The kind of word a character belongs to: Latin letters, digits and their marks (a reading
// such as "1/4000", "35.0116N" or "f/5.6"), full-width letters and digits ("１２３４５"), or
// half-width katakana ("ｻｲｽﾞ"); 0 for a character a line may break beside. A line is not
// broken inside a run of one kind where that can be helped; where two kinds meet it may be.
int wordKind(QChar c)
{
    const char16_t u = c.unicode();
    if (u > 0x20 && u < 0x7F && u != u'(' && u != u'[' && u != u'{')
        return 1;
    if ((u >= 0xFF10 && u <= 0xFF19) || (u >= 0xFF21 && u <= 0xFF3A) || (u >= 0xFF41 && u <= 0xFF5A))
        return 2;
    if (u >= 0xFF66 && u <= 0xFF9F)
        return 3;
    return 0;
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
// before the word it is in, where the word fits a line of its own (a longer one would be
// broken inside anyway, and moving it down left a line of a few characters: "15" alone
// above a long word of half-width katakana), or before the character that a closing mark
// holds to.
qsizetype lineBreakBefore(const QString& text, qsizetype start, qsizetype at, double width, const TextMeasure& measure)
{
    qsizetype cut = at;
    const int kind = wordKind(text.at(cut));
    if (kind != 0 && wordKind(text.at(cut - 1)) == kind) {
        qsizetype w = cut, end = cut;
        while (w > start && wordKind(text.at(w - 1)) == kind)
            --w;
        while (end < text.size() && wordKind(text.at(end)) == kind)
            ++end;
        if (w > start && measure(text.mid(w, end - w)) <= width)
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

// Whether a file name may break between a and b: after a blank, "_" or "-", before "(" or
// the dot of an extension, and where neither is part of a run of one word kind (between
// kanji and kana, or where Latin letters meet kana); never inside "8000x500" or "jpg", nor
// before a closing mark.
bool nameBreaksBetween(QChar a, QChar b)
{
    static const QString after = QStringLiteral(" _-)]}\u3000\uFF3F\uFF0D\uFF09");
    static const QString before = QStringLiteral("([{\uFF08");
    if (after.contains(a) || before.contains(b) || (b == QLatin1Char('.') && a != QLatin1Char('.')))
        return true;
    const auto otherMark = [](QChar c) { return c.unicode() < 0x80 && !c.isLetterOrNumber(); };
    if (otherMark(a) || otherMark(b) || (wordKind(a) != 0 && wordKind(a) == wordKind(b)))
        return false;
    return !neverStartsALine(b);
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
            const qsizetype cut = lineBreakBefore(text, start, begin, width, measure);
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

std::vector<QString> BreakFileName(const QString& name, double width, const TextMeasure& measure)
{
    std::vector<QString> lines;
    const std::vector<qsizetype> ends = CharacterEnds(name);
    qsizetype start = 0;
    while (start < name.size()) {
        if (measure(name.mid(start)) <= width) {
            lines.push_back(name.mid(start));
            break;
        }
        // The last place the name may break at that leaves the line within the width.
        qsizetype cut = -1;
        for (size_t c = 0; c + 1 < ends.size(); ++c) {
            const qsizetype at = ends[c];
            if (at <= start)
                continue;
            if (measure(name.mid(start, at - start)) > width)
                break;
            if (nameBreaksBetween(name.at(at - 1), name.at(at)))
                cut = at;
        }
        if (cut < 0) {
            lines.push_back(CutToWidth(name.mid(start), width, measure));
            break;
        }
        lines.push_back(name.mid(start, cut - start));
        start = cut;
    }
    return lines;
}

} // namespace zv
