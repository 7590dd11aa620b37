#pragma once
// The printer test sheet: on A4 portrait with no margins, two millimetre scales across and
// down the page and four diagonal scales at its edges, from which the user reads how far
// from each paper edge the printer starts to print. The sheet is computed as lines and
// labels in twips from the paper's top-left corner, then drawn on the printing control.

#include <QString>

#include <vector>

namespace zv {

class PrintControl;

struct TestSheetLine
{
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const TestSheetLine&) const = default;
};

struct TestSheetLabel
{
    QString text;
    int x = 0, y = 0;
    int anchor = 0; // the anchor codes of PrintAlignedText
};

struct TestSheetScale
{
    TestSheetLine base;
    std::vector<TestSheetLine> ticks;
    std::vector<TestSheetLabel> labels;
};

class TestPrintSheet
{
public:
    // Twips per millimetre on paper.
    static constexpr double kTwipsPerMm = 56.666668;

    // The six scales: across, down, left edge, right edge, top edge, bottom edge.
    static std::vector<TestSheetScale> scales();
    // Draws the sheet into the control's open document (labels 9 points, black, regular).
    static void draw(PrintControl& printer);
};

} // namespace zv
