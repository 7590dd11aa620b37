#pragma once
// Typed free texts (titles, comments) as the Windows code page stores them. Linux input
// methods type six JIS characters with the code points of JIS X 0208, where Windows uses
// look-alikes of its own: the wave dash, the double vertical line, the minus sign and the
// cent, pound and not signs. They are mapped onto the Windows forms before a text is
// checked against CP932, so the user's character is stored as the Windows program stores
// it. Never used for file or folder names, which must stay exactly as they are on disk.

#include <QString>

namespace zv {

// The text with U+301C, U+2016, U+2212, U+00A2, U+00A3 and U+00AC replaced by U+FF5E,
// U+2225, U+FF0D, U+FFE0, U+FFE1 and U+FFE2; every other character unchanged.
QString toWindowsLookAlikes(const QString& text);

} // namespace zv
