#include "app/dialogs/textinputlayout.h"

#include "platform/text/rounding.h"

#include <algorithm>

namespace zv {

TextInputLayout TextInputLayout::compute(double clientWidth, double clientHeight)
{
    TextInputLayout l;
    l.boxWidth = clampToInt32(std::max(clientWidth - kBoxLeft - 120, double(kMinimum)));
    // A window lower than the box's top keeps a small box rather than a negative one.
    l.boxHeight = clampToInt32(std::max(clientHeight - kBoxTop - 120, double(kMinimum)));
    return l;
}

} // namespace zv
