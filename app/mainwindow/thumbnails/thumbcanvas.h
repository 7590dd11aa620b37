#pragma once
// ThumbCanvas: the hidden thumbnail canvas picThumb of the main window, an image as high as
// the whole grid, and every drawing into it: the full drawing of the grid, the redraw of a
// range of cells, of all number strips or of one header strip, and the focus frames. Values
// are read from the control through IORVI while a cell is drawn; the thumbnail images come
// from the ThumbnailStore (painted at once when known, else when they arrive). UI thread.

#include "app/mainwindow/state/thumbviewstate.h"
#include "app/mainwindow/thumbnails/thumbgeometry.h"
#include "app/mainwindow/thumbnails/thumbnailstore.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

class QPainter;

namespace orvi {
class IORVI;
}

namespace zv {

// While one lives (the album's open lays out its first grid, a command lays out the window as
// it ends), a new canvas is made beside the window as the window handles its events (input
// dropped); elsewhere (a layout inside a resize event, which must not handle events again) the
// window thread makes it itself.
class CanvasBesideWindow
{
public:
    CanvasBesideWindow();
    ~CanvasBesideWindow();
    CanvasBesideWindow(const CanvasBesideWindow&) = delete;
    CanvasBesideWindow& operator=(const CanvasBesideWindow&) = delete;
};

// For tests: each canvas made from now on takes this much longer, as the first touch of a large
// canvas's memory does on a loaded machine (0: none).
void setCanvasMakingDelayForTests(int milliseconds);
// Whether a canvas is being made now (a test's timer tells from it that the window handled its
// events meanwhile).
bool canvasBeingMade();

class ThumbCanvas
{
public:
    ThumbCanvas(orvi::IORVI& orvi, ThumbViewState& state, ThumbnailStore& store);

    // picThumb's picture.
    const QImage& image() const { return m_image; }
    // Sizes the canvas, keeping what it holds at the top left, or for a full drawing that
    // follows (the pixels are left undefined); false when the image cannot be made.
    // A canvas given up for a smaller one is kept aside, and taken back when that size is asked
    // for again: an album closed and opened again (after a move) needs no new canvas, whose
    // first drawing of tens of megabytes costs the window a third of a second.
    bool resize(int width, int height, bool keep = false);
    // Lets the canvas kept aside go.
    void releaseSpare() { m_spare = QImage(); }
    bool hasSpare() const { return !m_spare.isNull(); }
    void clear();
    // The album's information folder, where the thumbnail files lie.
    void setInfoFolder(const QString& folder) { m_infoFolder = folder; }

    // DrawThumbnails: clears the canvas and draws every cell (or the empty-album text).
    void drawThumbnails();
    // DrawThumbnailCells: the cells of the pictures between the two numbers (either order;
    // 0, 0 all), strip, caption and image box only.
    void drawThumbnailCells(int fromPicNo, int toPicNo);
    // RedrawNumberBars: the strips, numbers and separator lines of every cell.
    void redrawNumberBars();
    // RedrawThumbnailHeader: one cell's strip and caption after its selection changed.
    void redrawThumbnailHeader(int picNo);
    // Both outlines of picture n's cell frame in the colour (nothing outside 0..PicN-1).
    void drawFocusFrame(int picNo, QColor colour);

    // Paints thumbnails that arrived from the store; returns true when any was painted.
    bool paintArrived(const QList<ThumbnailStore::Result>& results);

    // The thumbnail candidates of a picture for the cell size, in the order they are tried.
    QStringList candidates(int picNo, int sizeInUse) const;

    static QColor buttonFace();
    // The file name as the cell's caption shows it: what fits the first line, the rest on
    // the second, cut with "…" where it does not fit there either.
    static QStringList captionLines(const QString& name, int firstWidth, int secondWidth);

private:
    void drawNumberStrip(QPainter& p, const ThumbGeometry& g, QPoint origin, int n, bool indexMagenta);
    void drawCaption(QPainter& p, const ThumbGeometry& g, QPoint origin, int n);
    void paintImage(QPainter& p, const ThumbGeometry& g, int n, const ThumbnailStore::Result& result, bool marks);
    void requestImage(QPainter& p, int n, bool marks, QList<ThumbnailStore::Request>& pending);
    std::optional<ThumbGeometry> geometry() const;
    // The canvas to paint on, no longer blank.
    QImage* drawnOn()
    {
        m_blankAs.reset();
        return &m_image;
    }

    orvi::IORVI& m_orvi;
    ThumbViewState& m_state;
    ThumbnailStore& m_store;
    QImage m_image;
    QImage m_spare;
    // The colour the whole canvas holds and nothing else, as made: its full drawing need not
    // fill it again on the window thread (a canvas of 300 cells takes tens of ms).
    std::optional<QRgb> m_blankAs;
    QString m_infoFolder;
    QList<bool> m_marksWanted; // per picture: its image arrives into a full drawing
    QImage m_rotMark;
    QImage m_colorMark;
};

} // namespace zv
