#pragma once
// Conversion between QString and CP932 (the Windows form of Shift_JIS), the code page of
// every information file. Encoding never alters a text: a character CP932 cannot hold
// makes the conversion fail, and the caller decides what to do. Thread-safe.

#include <QByteArray>
#include <QString>

#include <optional>

namespace zv {

// The CP932 bytes of a text, or nothing when some character has no CP932 form of its
// own (a character that would read back as a different one counts as none).
std::optional<QByteArray> toCp932(const QString& text);

// True when toCp932 would succeed.
bool isCp932Encodable(const QString& text);

// The text of CP932 bytes. Bytes that are no CP932 character (a damaged file) each
// become U+FFFD, so the rest of the text is kept.
QString fromCp932(const QByteArray& bytes);

} // namespace zv
