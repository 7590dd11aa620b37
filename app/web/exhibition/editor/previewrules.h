#pragma once
// The editor's preview rules that need no widget: the framed test picture as the viewer
// shows it (scaled to the user's screen class and laid on its background with a margin)
// and the place, size and font of the comment dialog of the comment layout table.

#include "app/web/exhibition/records/pdsrecords.h"

#include <QImage>
#include <QRect>
#include <QString>

namespace zv {

// A colour stored with red in the low byte, as a QColor's rgb value and back.
QRgb PdsColourToRgb(int32_t colour);
int32_t RgbToPdsColour(QRgb rgb);

// The class F image scaled to screenClass ("F" unchanged, "E" by 668/860, "L" by 500/860)
// on a surface 60 pixels larger each way: filled with backColour, or, when background is
// not null, covered by that picture in tiles of its own size from its resolution. The
// image lies 30 pixels in. Null for another class or an empty image.
QImage PrepareTestPicture(const QImage& classF, const QString& screenClass, int32_t backColour,
                          const QImage& background = QImage());

// The tile size of a background picture in pixels: its size in hundredths of a millimetre
// (from its resolution, 96 dpi when it has none) over 26.47557, rounded.
QSize TestBackgroundTile(const QImage& background);

// What the comment dialog is placed by, in twips: the grid's left and top on the screen
// (the window's edge included), the comment cell's left and top within the grid, and the
// work area.
struct CommentDialogPlace
{
    double gridLeft = 0, gridTop = 0;
    double cellLeft = 0, cellTop = 0;
    double workLeft = 0, workTop = 0, workWidth = 0, workHeight = 0;
};

struct CommentDialogLayout
{
    QRect twips;            // left, top, width and height on the screen
    double fontPoints = 12; // the comment font of the screen class, 12 points at 100 %
    int alignment = 0;      // frmTextInput's: 0 left, 1 right, 2 centre
    bool below = true;      // the comment lies below the picture on the display page
};

// The comment dialog of picture p for screenClass: the class F framed size is recomputed
// from the sizes and stored into p first (as the display page will see it); picWidth and
// picHeight are the album picture's pixel size.
CommentDialogLayout CommentDialogFor(PdsPictureSetting& p, const PdsSettings& site, int picWidth, int picHeight,
                                     const QString& screenClass, const CommentDialogPlace& place);

} // namespace zv
