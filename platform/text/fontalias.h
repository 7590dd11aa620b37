#pragma once
// The font faces named by the Windows program, mapped to the fonts this platform
// installs (fonts-noto-cjk): the proportional Japanese gothic faces to "Noto Sans CJK JP",
// the fixed-pitch ones to "Noto Sans Mono CJK JP". Other faces pass through unchanged.

#include <QString>

namespace zv {

QString fontFamilyFor(const QString& face);

} // namespace zv
