#pragma once

// Number shapes and colours shared by the keystone window's two sources (layout and canvas).

#include "platform/text/rounding.h"

#include <QColor>
#include <QString>

#include <cmath>

namespace zv::trapecomp {

inline const QColor kBackground(236, 233, 216);

inline int rnd(double v)
{
    return roundToInt32(v).value_or(0);
}

inline QString ratioText(double v)
{
    return std::isfinite(v) ? QString::number(v, 'f', 3) : QStringLiteral("0.000");
}

inline QString singleText(float v)
{
    return QString::number(double(v), 'g', 7);
}

} // namespace zv::trapecomp
