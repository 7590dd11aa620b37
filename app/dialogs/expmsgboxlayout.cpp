#include "app/dialogs/expmsgboxlayout.h"

#include "platform/text/rounding.h"

#include <algorithm>

namespace zv {

ExpMsgBoxLayout ExpMsgBoxLayout::compute(double labelWidth, double labelHeight, bool cancelVisible)
{
    ExpMsgBoxLayout l;
    const double minimum = cancelVisible ? kMinWidthWithCancel : kMinWidthWithoutCancel;
    l.clientWidth = clampToInt32(std::max(kLabelLeft + labelWidth + 120, minimum));
    l.clientHeight = clampToInt32(kLabelTop + labelHeight + 720);
    // The check box is placed even when hidden, so the buttons keep their height.
    l.checkTop = clampToInt32(kLabelTop + labelHeight + 240);
    l.okTop = l.checkTop - 60;
    if (cancelVisible) {
        l.cancelLeft = l.okLeft + kButtonGap;
        l.cancelTop = l.okTop;
    }
    return l;
}

} // namespace zv
