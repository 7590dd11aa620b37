#pragma once
// Dotted version texts ("5.2.9": major, minor, revision) and the running version.

#include <QString>

#include <optional>

namespace zv {

// The version of this program.
inline constexpr char kRunningVersion[] = "5.2.9";

// True when the text names a newer version than the running one; nothing when a
// component cannot be read as a number (the caller treats that as a failed check).
std::optional<bool> IsNewerVersion(const QString& version);
// 1 when a is newer, -1 when older, 0 when equal or unreadable, -2 when either is empty.
int CompareVersionStrings(const QString& a, const QString& b);
// The text up to its second dot (unless that dot ends the text).
QString GetMajorMinorVersion(const QString& version);

} // namespace zv
