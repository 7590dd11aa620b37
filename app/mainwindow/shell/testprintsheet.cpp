/*
 * Builds the test sheet's six scales as plain line and label data, then draws them. Each scale has
 * a base line, one tick per step and a label every tenth step. scales() computes them afresh on
 * each call, and draw() walks them in order: the base, then the ticks, then the labels. All
 * coordinates are twips from the paper's top-left corner.
 */
#include "app/mainwindow/shell/testprintsheet.h"

#include "app/foundation/textdrawing.h"
#include "platform/printing/printcontrol.h"
#include "platform/text/rounding.h"

namespace zv {

namespace {

constexpr double M = TestPrintSheet::kTwipsPerMm;

int twips(double value)
{
    // Positions are rounded from fractional twips: 5 mm is 5 × 56.666668 ≈ 283.33, giving 283, and
    // 10 mm gives 567.
    return int(roundHalfEven(value));
}

// The tick's length class: 0 plain, 1 every fifth, 2 every tenth (labelled).
int tickClass(int i)
{
    // The class indexes kStraightEnds and kEdgeLengths: i = 25 gives 1, i = 30 gives 2 and i = 7
    // gives 0.
    return i % 10 == 0 ? 2 : (i % 5 == 0 ? 1 : 0);
}

QString tenths(int i)
{
    // The step count as millimetres with one decimal: i = 35 gives "3.5" and i = 200 gives "20.0".
    return QString::number(i / 10) + QLatin1Char('.') + QString::number(i % 10);
}

const int kStraightEnds[] = {2890, 2946, 3003}; // 1, 2 and 3 mm beyond the 50 mm line
const int kEdgeLengths[] = {120, 240, 360};

// Across the page, centimetres above the line.
TestSheetScale acrossScale()
{
    TestSheetScale s;
    const int y0 = 2833;
    s.base = {0, y0, 11900, y0};
    // One tick per millimetre over the 210 mm width; the labels count centimetres, so i = 50 is
    // labelled "5".
    for (int i = 0; i <= 210; ++i) {
        const int x = twips(i * M);
        s.ticks.push_back({x, y0, x, kStraightEnds[tickClass(i)]});
        if (i % 10 == 0)
            s.labels.push_back({QString::number(i / 10), x, y0, 9});
    }
    return s;
}

// Down the page, centimetres left of the line.
TestSheetScale downScale()
{
    TestSheetScale s;
    const int x0 = 2833;
    s.base = {x0, 0, x0, 16830};
    for (int i = 0; i <= 297; ++i) {
        const int y = twips(i * M);
        s.ticks.push_back({x0, y, kStraightEnds[tickClass(i)], y});
        if (i % 10 == 0)
            s.labels.push_back({QString::number(i / 10), x0, y, 5});
    }
    return s;
}

// Left edge: 0.1 mm further in at each step.
TestSheetScale leftEdgeScale()
{
    TestSheetScale s;
    s.base = {0, 2267, 567, 7934};
    for (int i = 0; i <= 100; ++i) {
        // x moves 5.67 twips (0.1 mm) per step while y moves 1 mm, so after 100 steps the tick
        // starts 10 mm (567 twips) in and 100 mm lower. The label gives that inward distance, for
        // example "3.5" at i = 35.
        const int x = twips(i * 567.0 / 100), y = twips(2267 + i * M);
        s.ticks.push_back({x, y, x + kEdgeLengths[tickClass(i)], y});
        if (i % 10 == 0)
            s.labels.push_back({tenths(i), x + 360, y, 2});
    }
    return s;
}

// Right edge.
TestSheetScale rightEdgeScale()
{
    TestSheetScale s;
    s.base = {11900, 2267, 11333, 7934};
    for (int i = 0; i <= 100; ++i) {
        const int x = twips(11900 - i * 567.0 / 100), y = twips(2267 + i * M);
        s.ticks.push_back({x, y, x - kEdgeLengths[tickClass(i)], y});
        if (i % 10 == 0)
            s.labels.push_back({tenths(i), x - 360, y, 5});
    }
    return s;
}

// Top edge.
TestSheetScale topEdgeScale()
{
    TestSheetScale s;
    s.base = {2267, 0, 7934, 567};
    for (int i = 0; i <= 100; ++i) {
        const int x = twips(2267 + i * M), y = twips(i * 567.0 / 100);
        s.ticks.push_back({x, y, x, y + kEdgeLengths[tickClass(i)]});
        if (i % 10 == 0)
            s.labels.push_back({tenths(i), x, y + 360, 7});
    }
    return s;
}

// Bottom edge: up to 20 mm.
TestSheetScale bottomEdgeScale()
{
    TestSheetScale s;
    s.base = {283, 16830, 11616, 16830 - 1133};
    for (int i = 0; i <= 200; ++i) {
        // Steps run 1 mm to the right and 1133/200 twips (0.1 mm) up, so i = 200 ends 20 mm above
        // the bottom edge, labelled "20.0".
        const int x = twips(283 + i * M), y = twips(16830 - i * 1133.0 / 200);
        s.ticks.push_back({x, y, x, y - kEdgeLengths[tickClass(i)]});
        if (i % 10 == 0)
            s.labels.push_back({tenths(i), x, y - 360, 9});
    }
    return s;
}

} // namespace

std::vector<TestSheetScale> TestPrintSheet::scales()
{
    return {acrossScale(), downScale(), leftEdgeScale(), rightEdgeScale(), topEdgeScale(), bottomEdgeScale()};
}

void TestPrintSheet::draw(PrintControl& printer)
{
    printer.setPenColor(0);
    // The pen colour is set once before the loop and holds for every line of every scale.
    for (const TestSheetScale& s : scales()) {
        printer.drawLine(s.base.x1, s.base.y1, s.base.x2, s.base.y2);
        for (const TestSheetLine& t : s.ticks)
            printer.drawLine(t.x1, t.y1, t.x2, t.y2);
        for (const TestSheetLabel& l : s.labels)
            PrintAlignedText(printer, l.text, l.x, l.y, l.anchor, 9, 0, 0);
    }
}

} // namespace zv
