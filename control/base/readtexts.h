#pragma once
// The bytes a record's texts were read with, where writing the text again would give other
// bytes: a byte that is no CP932 character (read as U+FFFD) or a character CP932 holds
// twice. A RecordWriter given them writes such a text, while it is unchanged, with the
// bytes it was read with; so one damaged byte never makes a file unsaveable, and a save
// keeps what it read. A text the user changed is no longer found and is written as it is.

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

    // Keeps the bytes a damaged text copied from another record was read with (DamagedTexts),
    // so the copy keeps them however much is read later.
    inline void keepDamaged(const QString& text);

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

// The texts read from any information file that CP932 cannot write again (a byte that is
// no character, read as U+FFFD), with the bytes they were read with. A text crosses many
// records as a plain QString (an album's title into a book, a list entry or the window's
// caption; a picture's title into a trash entry), so the bytes cannot travel beside every
// copy: the writers look a text up here when CP932 refuses it, and so a copy of a damaged
// text is written as it was read instead of blocking the save. A text the user typed is
// never found here and is still refused. The table is bounded (a file of damaged texts
// cannot make it grow without end: the texts kept longest ago give way; a record that must
// keep a copy's bytes for long takes them into its own ReadTexts) and thread-safe.
class ORVI_EXPORT DamagedTexts
{
public:
    // Keeps `bytes` for `text` when CP932 cannot write `text`; the first bytes kept stay.
    static void keep(const QString& text, const QByteArray& bytes);
    // The bytes a damaged text was read with; nothing for any other text.
    static std::optional<QByteArray> bytesOf(const QString& text);
    // The CP932 bytes of a text file's content: each line that CP932 refuses has every kept
    // damaged text in it (those of `own` too, a record's own read texts) put back with its
    // read bytes. Nothing when a character is left that neither CP932 nor a kept text covers.
    static std::optional<QByteArray> encode(const QString& text, const ReadTexts* own = nullptr);

    static constexpr int kMaxTexts = 4096;
    static constexpr qsizetype kMaxBytes = qsizetype(4) << 20;
};

void ReadTexts::keepDamaged(const QString& text)
{
    if (const auto bytes = DamagedTexts::bytesOf(text))
        keep(text, *bytes);
}

} // namespace orvi
