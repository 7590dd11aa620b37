#include "control/base/readtexts.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace orvi {

namespace {

// The read texts that occur in `line`, longest first, so that a text holding a shorter one
// is put back whole.
std::vector<std::pair<QString, QByteArray>> textsIn(const QString& line, const ReadTexts* read)
{
    std::vector<std::pair<QString, QByteArray>> found;
    if (read) {
        for (const auto& [text, bytes] : read->texts()) {
            if (line.contains(text))
                found.emplace_back(text, bytes);
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    return found;
}

// One line of a text file with the read texts in it put back.
std::optional<QByteArray> encodeLine(const QString& line, const ReadTexts* read)
{
    if (auto bytes = zv::toCp932(line))
        return bytes;
    const auto texts = textsIn(line, read);
    QByteArray out;
    qsizetype from = 0;
    while (from < line.size()) {
        // The earliest kept text from here on; the longest of those starting there.
        qsizetype at = -1;
        const std::pair<QString, QByteArray>* hit = nullptr;
        for (const auto& text : texts) {
            const qsizetype i = line.indexOf(text.first, from);
            if (i >= 0 && (at < 0 || i < at)) {
                at = i;
                hit = &text;
            }
        }
        const auto plain = zv::toCp932(line.mid(from, hit ? at - from : -1));
        if (!plain)
            return std::nullopt;
        out += *plain;
        if (!hit)
            break;
        out += hit->second;
        from = at + hit->first.size();
    }
    // A damaged text ending in a lone first byte would join the next character: such a line
    // would read back as another text, so it is not written.
    if (zv::fromCp932(out) != line)
        return std::nullopt;
    return out;
}

} // namespace

std::optional<QByteArray> encodeWithReadTexts(const QString& text, const ReadTexts* read)
{
    if (auto bytes = zv::toCp932(text))
        return bytes;
    // Line by line: a text read from a record never spans a line break of the files
    // written here, and a short line is cheap to search.
    QByteArray out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto line = encodeLine(lines[i], read);
        if (!line)
            return std::nullopt;
        out += *line;
        if (i + 1 < lines.size())
            out += '\n';
    }
    return out;
}

} // namespace orvi
