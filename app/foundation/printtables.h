#pragma once
// The print tables that the print maker, the page maker and the main window read: photo
// sizes, paper sizes and page layouts (row order is part of the stored state: callers
// keep row numbers), and the placing of a text at an anchored point of a printed page.

#include "platform/picturebox/drawingsurface.h"

#include <QPointF>
#include <QString>

#include <array>
#include <cstdint>

namespace zv {

struct PrintSizeEntry
{
    QString Name;
    float Width = 0;  // mm
    float Height = 0; // mm
    int16_t PerPage = 0;
};

struct PaperSizeEntry
{
    QString Name;
    int32_t Width = 0; // mm
    int32_t Height = 0;
};

struct PageLayoutEntry
{
    QString Name;
    int16_t Orientation = 0; // 0 upright, 1 on its side
    int16_t XN = 0;
    int16_t YN = 0;
};

struct PrintTables
{
    std::array<PrintSizeEntry, 16> PrintSizes{}; // row 15 exists but is not offered
    int16_t PrintSizeN = 0;
    std::array<PaperSizeEntry, 30> PaperSizes{};
    int16_t PaperN = 0;
    std::array<PageLayoutEntry, 10> PageLayouts{};

    void InitPrintSizeTable();
    void InitPaperSizeTable();
    void InitPageLayoutTable();
};

// Where a text of the given size (twips) starts so that its anchor point lies at (x, y):
// anchors 1-3 left edge, 4-6 right edge, 7-9 horizontal centre; within each group top,
// middle, bottom. Any other anchor gives (0, 0).
QPointF alignedTextOrigin(double x, double y, int anchor, double width, double height);

// Prints the text with its anchor point at (x, y) twips on the printing control (any
// drawing surface); bold 0 or 1 switches bold, other values keep it. Afterwards the font
// size is 9 and the colour the window text. The same procedure as the anchored text of
// the picture boxes.
void PrintAlignedTextOnPrinter(DrawingSurface& printer, const QString& text, int32_t x, int32_t y, int anchor,
                               int points, int32_t color, int bold);

} // namespace zv
