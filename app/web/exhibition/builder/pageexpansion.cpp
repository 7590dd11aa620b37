/*
 * Replaces each "<<n>>" placeholder of a template with entry n of a value list, copying the text
 * between placeholders as it stands. Scanning always resumes in the template after the closing
 * ">>", so inserted values are never searched again. The first placeholder whose inner text is not
 * a number, or names an index at or past the list's end, stops the expansion with ok false.
 */
#include "app/web/exhibition/builder/pageexpansion.h"

namespace zv::exhibition {

namespace {

// The entry number of a placeholder's inner text: decimal digits with blanks around them.
std::optional<qsizetype> entryNumber(QStringView inner)
{
    const QStringView digits = inner.trimmed();
    // At most nine digits, so n stays below 1,000,000,000 and the sum cannot overflow.
    if (digits.isEmpty() || digits.size() > 9)
        return std::nullopt;
    qsizetype n = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

} // namespace

Expansion ExpandTemplate(const QString& templateText, const QStringList& values)
{
    Expansion result;
    QString& out = result.text;
    out.reserve(templateText.size());
    qsizetype pos = 0;
    const QLatin1String open("<<");
    const QLatin1String close(">>");
    for (;;) {
        const qsizetype start = templateText.indexOf(open, pos);
        // The search for ">>" starts after "<<", so "<<>>" gives an empty inner text, which is
        // rejected.
        const qsizetype end = start < 0 ? -1 : templateText.indexOf(close, start + 2);
        if (start < 0 || end < 0) {
            out += QStringView(templateText).mid(pos);
            return result;
        }
        out += QStringView(templateText).mid(pos, start - pos);
        const QStringView inner = QStringView(templateText).mid(start + 2, end - start - 2);
        const auto n = entryNumber(inner);
        if (!n || *n >= values.size()) {
            result.ok = false;
            result.placeholder = QStringView(templateText).mid(start, end + 2 - start).toString();
            return result;
        }
        out += values.at(*n);
        pos = end + 2;
    }
}

} // namespace zv::exhibition
