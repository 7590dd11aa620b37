#pragma once
// The bytes a record's texts were read with, where writing the text again would give other
// bytes: a byte that is no CP932 character (read as U+FFFD) or a character CP932 holds
// twice. A RecordWriter given them writes such a text, while it is unchanged, with the
// bytes it was read with; so one damaged byte never makes a file unsaveable, and a save
// keeps what it read. A text the user changed is no longer found and is written as it is.

#include "platform/text/cp932.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace orvi {

class ReadTexts
{
public:
    // Keeps `bytes` for `text` (what they read as) unless writing `text` gives them anyway.
    // The first bytes kept for a text stay.
    void keep(const QString& text, const QByteArray& bytes)
    {
        if (bytes.isEmpty() || bytesOf(text))
            return;
        if (const auto written = zv::toCp932(text); written && *written == bytes)
            return;
        m_texts.append({text, bytes});
    }

    // The bytes `text` was read with, or nothing when it was not read (or reads back as written).
    const QByteArray* bytesOf(const QString& text) const
    {
        for (const auto& [read, bytes] : m_texts) {
            if (read == text)
                return &bytes;
        }
        return nullptr;
    }

    bool isEmpty() const { return m_texts.isEmpty(); }

    friend bool operator==(const ReadTexts&, const ReadTexts&) = default;

private:
    QList<std::pair<QString, QByteArray>> m_texts;
};

} // namespace orvi
