#pragma once
// The explanation box sizes itself to its text once, before it is shown: the window
// is as wide as the longest line (with a minimum that depends on the Cancel button)
// and the check box and buttons sit under the text. All values in twips; the window
// sizes are of its inner area.

namespace zv {

struct ExpMsgBoxLayout
{
    static constexpr int kLabelLeft = 120;
    static constexpr int kLabelTop = 120;
    static constexpr int kCheckLeft = 240;
    static constexpr int kOkLeft = 3120;
    static constexpr int kButtonGap = 1335; // from the OK button's left to the Cancel button's
    static constexpr int kMinWidthWithCancel = 5895;
    static constexpr int kMinWidthWithoutCancel = 4680;

    int clientWidth = 0;
    int clientHeight = 0;
    int checkTop = 0;
    int okLeft = kOkLeft;
    int okTop = 0;
    int cancelLeft = 4440; // its design place, kept while Cancel is hidden
    int cancelTop = 840;

    // The layout for a label of the given size (twips) with or without Cancel.
    static ExpMsgBoxLayout compute(double labelWidth, double labelHeight, bool cancelVisible);
};

} // namespace zv
