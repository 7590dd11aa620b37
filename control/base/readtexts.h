#pragma once
// The bytes a record's texts were read with, where writing the text again would give other
// bytes: a byte that is no CP932 character (read as U+FFFD) or a character CP932 holds
// twice. A RecordWriter given them writes such a text, while it is unchanged, with the
// bytes it was read with; so one damaged byte never makes a file unsaveable, and a save
// keeps what it read. A text the user changed is no longer found and is written as it is.
// The bytes travel with the record: a record made from another (a book from an album, a
// list or trash entry, a tool's copy) takes the bytes of the texts it copies from that one,
// so what it saves never depends on what else was read, nor on another album's bytes.

#include "control/base/orviexport.h"
#include "platform/text/cp932.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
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

    // Takes the bytes `from` read `text` with, for a text copied from that record.
    void keepFrom(const ReadTexts& from, const QString& text)
    {
        if (const QByteArray* bytes = from.bytesOf(text))
            keep(text, *bytes);
    }

    // Takes every text `from` kept, for a record that copies all of another's texts.
    void keepAll(const ReadTexts& from)
    {
        for (const auto& [text, bytes] : from.m_texts)
            keep(text, bytes);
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
    const QList<std::pair<QString, QByteArray>>& texts() const { return m_texts; }

    // The bytes kept are no part of a record's value: records holding the same texts are
    // the same records, whichever bytes they were read with.
    friend bool operator==(const ReadTexts&, const ReadTexts&) { return true; }

private:
    QList<std::pair<QString, QByteArray>> m_texts;
};

// The CP932 bytes of a text file's content: each line that CP932 refuses has the texts of
// `read` in it put back with their read bytes. Nothing when a character is left that
// neither CP932 nor a read text covers.
ORVI_EXPORT std::optional<QByteArray> encodeWithReadTexts(const QString& text, const ReadTexts* read);

} // namespace orvi
