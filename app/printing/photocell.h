#pragma once
// One printed copy of a photo in its cell: the picture loaded from the maker's work
// folder, trimmed to the cell's aspect when the difference is small or else fitted whole,
// turned a quarter when it lies the other way than the cell, its captions drawn into its
// pixels, the guide frames drawn, ready to be painted in the preview or printed. The fit is
// widget-free arithmetic (ComputeCellFit); the rendering runs in an imaging component.
// UI thread (fonts).

#include "control/base/pictureinfo.h"
#include "platform/fs/fsresult.h"
#include "platform/imaging/imageresult.h"
#include "platform/printing/pagerenderer.h"
#include "platform/printing/printpage.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zv {

class DrawingSurface;
class PictureCanvas;
class PrintControl;

class ImagingComponent;

struct CellFit
{
    bool turned = false; // the photo lies turned by a quarter in its cell
    bool trim = false;
    QRectF crop;           // the part of the loaded picture kept when trimming (loaded pixels)
    double tw = 0, th = 0; // photo size on paper in twips, in its own orientation
    double dw = 0, dh = 0; // the size shown on paper (tw x th turned when turned)
};

// cellW x cellH twips, the loaded picture pw x ph pixels.
CellFit ComputeCellFit(double cellW, double cellH, int pw, int ph, int aspectTrim, float maxOverScan);

// The captions and frames of a cell.
struct CellStyle
{
    int TitleDisp = 1, CommentDisp = 1, DateDisp = 1, TimeDisp = 1, NengoDisp = 1, WeekDisp = 1;
    int TitlePoint = 14, CommentPoint = 12, DatePoint = 12;
    int32_t TitleColor = 0xFFFFFF, CommentColor = 0xFFFFFF, DateColor = 0xFFFFFF;
    int TitleBold = 1, CommentBold = 0, DateBold = 0;
    double TextShift = 2;
    int AspectTrim = 1;
    float MaxOverScan = 1.2f;
    double CutMargin = 2; // mm
    int CuttingLine = 1;
};

enum class CellUse { Preview, Print };

struct CellRequest
{
    QString path;                // the picture in the work folder
    orvi::PictureInfo record;    // title, comment, shooting date
    double cellW = 0, cellH = 0; // twips
    double cellCut = 0;          // twips
    bool borderless = false;
    CellStyle style;
    CellUse use = CellUse::Preview;
    // Preview: pixels of the working picture per twip of paper. Print: worked out from the
    // picture (its own resolution, kept within 600 and 1440 dots per inch).
    double previewPixelsPerTwip = 1.0 / 15;
};

struct CellPicture
{
    // Null: the cell stays blank (missing or empty picture). For print the quarter turn is
    // left to the drawing (fit.turned): the image keeps the photo's own orientation.
    QImage image;
    CellFit fit;
    QSize loaded; // the loaded picture's size
    double pixelsPerTwip = 1;
    // The rows of the photo (before any quarter turn) between the title's last line and the
    // first line of the captions below it, where a mark over the photo covers none of them.
    double freeTop = 0, freeBottom = 0;
};

// Loads a maker's work copy into the component: its own loader for ico, bmp, tif, tiff and
// png, the picture loader for the others. missing is set, and nothing loaded, when there
// is no such file.
ImageResult LoadCellPicture(ImagingComponent& lead, const QString& path, bool& missing);

// LoadCellPicture, giving the loaded picture's size; drawable is false when there is
// nothing to draw (no such file, or an empty picture).
ImageResult LoadSizedCellPicture(ImagingComponent& lead, const QString& path, QSize& loaded, bool& drawable);

// A work copy about to be printed. A JPEG is only read and measured (its header): it is
// decoded by CropAndScaleCellPicture once its printed size is known, reduced inside the
// decoder as far as that size allows. Other pictures are loaded into the component as
// LoadSizedCellPicture does. `loaded` is the picture's own size either way.
struct CellSource
{
    QByteArray jpeg; // empty: the picture is in the component
    QSize loaded;
};
ImageResult LoadCellSource(ImagingComponent& lead, const QString& path, CellSource& source, bool& drawable);

// Crops the loaded picture to crop (loaded pixels) when trim is set, then brings it to
// w x h pixels; fails when the imaging fails. With a JPEG source the picture is decoded
// first, at the DCT scale that still covers w x h of the part kept, and cut without a copy.
ImageResult CropAndScaleCellPicture(ImagingComponent& lead, bool trim, const QRectF& crop, double w, double h);
ImageResult CropAndScaleCellPicture(ImagingComponent& lead, const CellSource& source, bool trim, const QRectF& crop,
                                    double w, double h);

// The resolution a photo is printed at: its own pixels per twip of paper, kept within 600
// and 1440 dots per inch.
double PrintPixelsPerTwip(double ownPixelsPerTwip);
// A length on paper in pixels at that resolution, at least one: the size a photo is made at,
// the same whether it is planned or made.
double PrintedPixels(double twips, double pixelsPerTwip);

// Makes the pictures of a page printed on printer (its document open) on all cores while the
// window paints: make(lead, i) for i from 0 to count - 1, each in an imaging component of its
// own. Jobs start in order and none starts after one failed, so every picture before the first
// failure is made. Answers the first that was not made (count when all were) and, in reason,
// why. Stopped by the program's end before all were made, it takes the document back from the
// printer unprinted and answers -1: a sheet reaches the printer whole or not at all.
int MakeOnAllCores(PrintControl& printer, int count, const std::function<ImageResult(ImagingComponent&, int)>& make,
                   QString& reason);

// Fails when the picture cannot be read or the imaging fails.
ImageResult RenderCellPicture(ImagingComponent& lead, const CellRequest& request, CellPicture& out);

// A printed photo planned without being made: its fit from the picture's size (a JPEG's
// header; another picture is loaded to be measured and let go of), and the photo itself made
// as DrawPrintedCell makes it only when its page is drawn (a PictureSource), on the thread that
// draws it. source is null when there is nothing to draw (no such file, an empty picture). Fails
// when the picture cannot be read.
struct PlannedCell
{
    CellFit fit;
    std::shared_ptr<const PictureSource> source;
};
ImageResult PlanPrintedCell(const CellRequest& request, PlannedCell& out);

// A picture made when drawn by a function: make(draw, reason) as PictureSource::make, or
// made whole by a function answering it (null with a reason when it cannot be made, null
// without one when there is nothing to draw).
class MadeWhenDrawn : public PictureSource
{
public:
    MadeWhenDrawn(std::function<bool(const Draw&, QString&)> make, QSize size, qint64 bytes)
        : m_make(std::move(make)), m_size(size), m_bytes(bytes)
    {
    }
    MadeWhenDrawn(const std::function<QImage(QString&)>& whole, QSize size);
    bool make(const Draw& draw, QString& reason) const override { return m_make(draw, reason); }
    QSize size() const override { return m_size; }
    qint64 bytesHeld() const override { return m_bytes; }

private:
    std::function<bool(const Draw&, QString&)> m_make;
    QSize m_size;
    qint64 m_bytes = 0;
};

// A work copy as the planning of a print reads it without making it: its size (a JPEG's
// header; another picture is loaded to be measured and let go of) and how it is stored.
struct PrintedHeader
{
    QSize loaded;               // empty: nothing to draw
    bool jpeg = false;          // a JPEG, its pixels not yet decoded
    bool multipleScans = false; // a JPEG of several scans (progressive)
    qint64 fileBytes = 0;
};
ImageResult PrintedPictureHeader(const QString& path, PrintedHeader& header);

// The memory a printed photo holds at most while it is made and drawn, the copy brought to
// w x h pixels of its part crop (when trim) as DrawCellPictureInBands does it: a band (with
// what its coding in the document keeps beside it) and the file's bytes when it is read in bands, else the picture
// decoded whole (and the printed copy too when that is resized from it).
qint64 PrintedPhotoBytes(const PrintedHeader& header, bool trim, const QRectF& crop, double w, double h);

// The loaded source brought to w x h pixels as CropAndScaleCellPicture does, and decorate(lead)
// drawn into it: the photo made whole in the lead's bitmap.
ImageResult MakeCellPictureWhole(ImagingComponent& lead, const CellSource& source, bool trim, const QRectF& crop,
                                 double w, double h, const std::function<void(ImagingComponent&)>& decorate);

// The loaded source brought to w x h pixels as CropAndScaleCellPicture does, decorate(lead)
// drawn into it, and handed to draw: in bands of rows read straight from a JPEG of one scan
// when no resize is needed (the lead's bitmap a band at a time, its first row set, so that
// decorate draws into each band the pixels it would draw into the whole photo), else whole.
// Fails when the picture cannot be read (part way for a band) or the imaging fails.
ImageResult DrawCellPictureInBands(ImagingComponent& lead, const CellSource& source, bool trim, const QRectF& crop,
                                   double w, double h, const std::function<void(ImagingComponent&)>& decorate,
                                   const PictureSource::Draw& draw);

// The printed photo of the request (CellUse::Print) as RenderCellPicture makes it, handed to
// draw whole or in bands (DrawCellPictureInBands); not at all when there is nothing to draw.
ImageResult DrawPrintedCell(ImagingComponent& lead, const CellRequest& request, const PictureSource::Draw& draw);

// What a maker says when a photo or document could not be made for lack of memory.
QString OutOfMemoryReason();

// A photo that could not be made: its file, and why in the user's words.
QString PhotoFailure(const QString& path, const ImageResult& result);

// A printed photo made and drawn by make in an imaging component of its own; false with the
// reason when it cannot be made (running out of memory among the reasons).
bool MakePrintedPhoto(const std::function<ImageResult(ImagingComponent&)>& make, const QString& path, QString& reason);

// A document of a run (one a sheet or page) that becomes a PDF file of its own.
struct DocumentFile
{
    int page = 0;
    QString path;
    QString title; // the PDF's Title, the job's name
};

// The files the documents of the pages become (PrintBackend::documentFile), each named as
// it is printed (its title and pageNamePart(page, count)); none when they go to a printer.
std::vector<DocumentFile> DocumentFilesFor(PrintControl& control, const std::vector<int>& pages, int count,
                                           const std::function<QString(int)>& title);

// One document of a run that becomes a PDF file of its own (PrintBackend::documentFile).
struct RunDocument
{
    QString path;
    QString title; // the PDF's Title
    std::vector<PrintPage> pages;
    // What the writing did: the file written or why not, and how far its pages were drawn.
    FsResult written = FsResult::success();
    PagePainted painted;
};

// Writes the documents into their files on all cores while the window paints, `parallel` at
// once, after removing what an earlier run left in their folders. A document that runs out of
// memory fails with its reason. written (when given) is told on the window thread how many
// are done, and how far they are drawn: the done ones count whole, one under way by the part
// of its pictures made.
void WriteRunDocuments(std::vector<RunDocument>& documents, int parallel,
                       const std::function<void(int done, double drawn)>& written = {});

// How many of the documents are written at once: as many as the most their pictures hold
// (PictureSource::bytesHeld) lets within the makers' budget for photos in memory (PhotosAtOnce).
int DocumentsAtOnce(const std::vector<RunDocument>& documents);

// The memory a photo of the table's first count takes at most while it is loaded whole: its
// pixels at 4 bytes each (the records' sizes).
qint64 PhotoBytesOf(const orvi::PictureTable& pics, int count);
// How many photos of photoBytes each are made at once within the makers' budget for photos
// in memory (192 MB), at least one and at most one a core.
int PhotosAtOnce(qint64 photoBytes);

// How much the preview's photo is enlarged against its recorded pixel width shown one
// picture pixel per screen pixel; the loaded size serves when the record has none or its
// aspect is not the copy's (a corrected copy turned, for example).
double EnlargementRatio(double tw, const orvi::PictureInfo& record, QSize loaded, double twipsPerPixelX);

// Prints the text as PrintAlignedTextWithin, its font shrunk from fontSize to maxWidth, but
// only where it can still be read there (6 points, no taller than maxHeight); else prints
// nothing and returns false.
bool PrintReadableTextWithin(DrawingSurface& surface, const QString& text, int32_t x, int32_t y, int anchor,
                             double fontSize, double maxWidth, double maxHeight, int32_t color, int bold);

// Draws the preview's warning of an enlarged photo over the picture (in the canvas's units):
// a red frame inset inside it (at most a quarter of its smaller side, so that it stays inside
// a small picture), the two lines of the warning in the frame, or the ratio alone where the
// two cannot be read there, and a red cross above twice. Answers the warning's second line.
QString DrawEnlargementWarning(PictureCanvas& canvas, const QRectF& picture, double inset, double ratio);

} // namespace zv
