#include "control/base/readtexts.h"

#include <QHash>
#include <QMutex>
#include <QStringList>

#include <algorithm>
#include <deque>
#include <vector>

namespace orvi {

namespace {

struct Table
{
    QMutex mutex;
    QHash<QString, QByteArray> bytes;
    std::deque<QString> order; // the texts in the order they were kept, oldest first
    qsizetype size = 0;        // bytes held, texts and read bytes
};

qsizetype sizeOf(const QString& text, const QByteArray& bytes)
{
    return text.size() * qsizetype(sizeof(QChar)) + bytes.size();
}

Table& table()
{
    static Table t;
    return t;
}

// The damaged texts kept that occur in `line`, longest first, so that a text holding a
// shorter one is put back whole.
std::vector<std::pair<QString, QByteArray>> textsIn(const QString& line, const ReadTexts* own)
{
    std::vector<std::pair<QString, QByteArray>> found;
    if (own) {
        for (const auto& [text, bytes] : own->texts()) {
            if (line.contains(text))
                found.emplace_back(text, bytes);
        }
    }
    Table& t = table();
    QMutexLocker lock(&t.mutex);
    for (auto it = t.bytes.cbegin(); it != t.bytes.cend(); ++it) {
        if (line.contains(it.key()))
            found.emplace_back(it.key(), it.value());
    }
    // A record's own bytes first among texts of one length.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    return found;
}

// One line of a text file with the kept damaged texts in it put back.
std::optional<QByteArray> encodeLine(const QString& line, const ReadTexts* own)
{
    if (auto bytes = zv::toCp932(line))
        return bytes;
    const auto texts = textsIn(line, own);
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

void DamagedTexts::keep(const QString& text, const QByteArray& bytes)
{
    if (text.isEmpty() || zv::isCp932Encodable(text))
        return;
    const qsizetype size = sizeOf(text, bytes);
    if (size > kMaxBytes)
        return;
    Table& t = table();
    QMutexLocker lock(&t.mutex);
    if (t.bytes.contains(text))
        return;
    // The texts read longest ago make room: a text is copied soon after it was read.
    while (!t.order.empty() && (t.bytes.size() >= kMaxTexts || t.size + size > kMaxBytes)) {
        const auto oldest = t.bytes.constFind(t.order.front());
        t.size -= sizeOf(oldest.key(), oldest.value());
        t.bytes.erase(oldest);
        t.order.pop_front();
    }
    t.bytes.insert(text, bytes);
    t.order.push_back(text);
    t.size += size;
}

std::optional<QByteArray> DamagedTexts::bytesOf(const QString& text)
{
    Table& t = table();
    QMutexLocker lock(&t.mutex);
    const auto it = t.bytes.constFind(text);
    if (it == t.bytes.cend())
        return std::nullopt;
    return *it;
}

std::optional<QByteArray> DamagedTexts::encode(const QString& text, const ReadTexts* own)
{
    if (auto bytes = zv::toCp932(text))
        return bytes;
    // Line by line: a text read from a record never spans a line break of the files
    // written here, and a short line is cheap to search.
    QByteArray out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto line = encodeLine(lines[i], own);
        if (!line)
            return std::nullopt;
        out += *line;
        if (i + 1 < lines.size())
            out += '\n';
    }
    return out;
}

} // namespace orvi
