#pragma once
// Display copies: screen-size JPEG copies of pictures of more than 1.67 times the screen's
// pixels, kept in the album's hidden pFolder and shared by the fitted view and the
// full-screen window. planDisplayCopy decides whether a copy is wanted and at what size;
// loadForView gives the picture to draw, making the copy on first use (decoded at the
// DCT scale that just covers the copy) and reusing it only while it is not older than its
// source (the picture, or its corrected copy). A read-only album never gets copies.
// A new copy is written after loadForView returns, by a writer thread of this module;
// loadForView may run on any thread.

#include "platform/imaging/imageresult.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace zv {

// What the plan needs to know of the screen, the settings and the open album.
struct DisplayCopyContext
{
    QString albumOpenMode; // "ReadOnly" never gets copies
    int heightGradeDispPicture = 0;
    double copyThreshold = 0; // screen pixels x 1.67: larger pictures get a copy
    int fullScreenWidth = 0, fullScreenHeight = 0;
    float overScan = 1.2f;
    QString pFolder; // <information folder>/pFolder
};

struct DisplayCopyPlan
{
    bool wanted = false;
    int width = 0, height = 0;
    QString path;   // empty when no copy is wanted
    QString prefix; // the picture's name without its dot: the start of all its copies' names
};

DisplayCopyPlan planDisplayCopy(const DisplayCopyContext& context, int picWidth, int picHeight, bool nonOverScan,
                                const QString& fileName);

// The file a picture is shown from: its corrected copy (the current name, else the older
// one) when it is marked corrected, else the picture in the album folder. Empty when a
// corrected picture has neither copy.
QString viewSourcePath(const QString& albumFolder, const QString& infoFolder, const QString& fileName, bool picModified,
                       int aviExcuteEnable);

struct ViewPicture
{
    QImage image;    // what to draw (possibly reduced by the decoder)
    QSize pixelSize; // the size the layout works with: the copy's, else the picture's own
    // Only an overview of a picture too large to hold at the magnification shown: what is
    // visible is read in rectangles (ActualSizeRegions).
    bool overview = false;
    // Why there is no picture (the reader's result; Ok with no image when nothing was read).
    ImageResult result;
    // Non-empty when the image holds only what decoded of a damaged or cut-short file.
    QString incomplete;
    bool ok() const { return !image.isNull() && !pixelSize.isEmpty(); }
};

// Why the picture cannot be shown, in the user's words (empty when it can).
QString viewFailureReason(const ViewPicture& picture);

// Loads the picture for a screen of coverSize pixels through the plan: the copy when it is
// there and not older than the source, else the source (making the copy when the plan
// wants one: the picture is returned at once and the copy written in the background;
// until it is on disk, a copy still waiting is handed out from memory). Without a plan the source is decoded at the
// smallest DCT scale that still covers coverSize (an empty coverSize decodes at full size), or where that would
// hold too much, the size it is drawn at fitted in coverSize (see fittedViewCover).
ViewPicture loadForView(const DisplayCopyPlan& plan, const QString& sourcePath, QSize coverSize);

// The picture for the actual-size view at magnification `factor`: below 1 decoded only as
// large as it is drawn, from 1 up whole. pixelSize is the picture's own size (the drawn size
// of a metafile decoded whole). A picture of a type read in rectangles that would take more
// than kActualSizeWholeBytes so is decoded only to cover paneSize, as an overview.
ViewPicture loadForActualSize(const QString& sourcePath, double factor, QSize paneSize);

// Whether the picture's type is read in rectangles (loadImageRegion) without being decoded whole.
bool readInRegions(const QString& sourcePath);

// Waits until every display copy made so far is written (or has failed): before the
// copies are deleted or the window goes.
void finishDisplayCopies();

} // namespace zv
