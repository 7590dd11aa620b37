#pragma once
// What the editor window's source files share among themselves: the twip conversion, the
// button-face system colour of the grids' picture cells and the message line end.

#include <QString>

#include <cstdint>

namespace zv::vizarado {

constexpr double kTwipsPerPixel = 15.0;
constexpr int32_t kButtonFace = int32_t(0x8000000F);

inline QString crLf()
{
    return QStringLiteral("\r\n");
}

inline int px(double twips)
{
    return int(twips / kTwipsPerPixel + 0.5);
}

} // namespace zv::vizarado
