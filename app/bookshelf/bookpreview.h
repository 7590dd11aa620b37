#pragma once
// The widget-free rules of the album preview window frmBook: where the album's
// information is read from, the window's size and place near the mouse, the layout of its
// text and thumbnail area, where each thumbnail goes, and its texts. Lengths are twips
// unless named pixels. Stateless.

#include <QList>
#include <QPoint>
#include <QString>

#include <cstdint>

namespace zv {

// The folder the preview reads the album's information from: with a stock folder, the
// main window's information folder when the album is the one open there, else the stock
// folder; without one, the album folder itself. Whole paths compare exactly.
QString PreviewInfoFolder(const QString& albumFolder, const QString& stockFolder, const QString& openAlbFolder,
                          const QString& albumInfoFolder);

struct PreviewRect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};
// The window at the wanted point (x, y): about 30 % of the screen, at least three
// thumbnail columns wide; moved left or up by its own size where it would leave the screen.
PreviewRect PreviewWindowRect(int32_t wantedX, int32_t wantedY, int32_t screenWidth, int32_t screenHeight);

// The text box and thumbnail area for the window's inner size, and how many whole cells
// fit (the drawing adds one more row and column, cut off at the edges).
struct PreviewLayout
{
    int32_t textWidth = 0;
    int32_t thumbsWidth = 0;
    int32_t thumbsHeight = 0;
    int columns = 0; // whole cells across, c
    int rows = 0;    // whole cells down, r
};
PreviewLayout PreviewLayoutFor(int32_t innerWidth, int32_t innerHeight);

// The top-left corner in pixels of picture m's cell, row by row over columns 0..c and rows
// 0..r; pictures beyond the last cell get none. The thumbnail's own box (ThumbL, ThumbT)
// is added by the caller.
QList<QPoint> PreviewCellCorners(const PreviewLayout& layout, int picN);

// "<title> <folder name>" and the text box's two lines.
QString PreviewCaption(const QString& albTitle, const QString& albumFolder);
QString PreviewText(const QString& albumFolder, int picN, double albDate);

// The note over a plain folder's thumbnails, which were made when it was opened read-only.
QString PreviewTemporaryNote();

// The preview's cell size in pixels and twips.
constexpr int kPreviewCellW = 84;
constexpr int kPreviewCellH = 64;
constexpr int kPreviewCellWTwips = 1260;
constexpr int kPreviewCellHTwips = 960;

} // namespace zv
