#pragma once
// The text box of the text input dialog fills the window below the buttons with a
// margin of 120 twips; it never gets narrower or lower than 240 twips.

namespace zv {

struct TextInputLayout
{
    static constexpr int kBoxLeft = 120;
    static constexpr int kBoxTop = 600;
    static constexpr int kMinimum = 240;

    int boxWidth = 0;
    int boxHeight = 0;

    // From the window's inner size, in twips.
    static TextInputLayout compute(double clientWidth, double clientHeight);
};

} // namespace zv
