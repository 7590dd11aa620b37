#pragma once
// ImagingComponent: the stand-in for one instance of the imaging control (the control and the
// tools name them LEAD1, LEAD2). It holds one bitmap and the state that the callers' sequences
// of calls rely on: the size found by the last file information, the tone table being filled,
// the last histogram, the pen, the text settings and the transparent colour for saving.
// Operations that can fail answer an ImageResult; after a failure the bitmap is unchanged.
// Plain value object, no widget; one instance is used on one thread at a time.

#include "platform/imaging/imagecolour.h"
#include "platform/imaging/imagesave.h"
#include "platform/imaging/stdpicture.h"

#include <QColor>
#include <QFont>
#include <QRectF>

#include <optional>
#include <vector>

namespace zv {

class ImagingComponent
{
public:
    // The save format codes that the hosts pass for JPEG and for BMP.
    static constexpr int kSaveCodeJpeg = 98;
    static constexpr int kSaveCodeBmp = 6;
    // The format of a save format code; nothing for a code that stands for no format we write.
    static std::optional<SaveFormat> saveFormatFromCode(int code);

    // File information: reads the picture's pixel size from the file's header without loading
    // it; infoWidth()/infoHeight() then tell it. The bitmap is not touched.
    ImageResult fileInfo(const QString& path);
    int infoWidth() const { return m_info.width(); }
    int infoHeight() const { return m_info.height(); }

    // Preview load: the reduced picture (Exif thumbnail) stored in a JPEG file becomes the
    // bitmap; a failure when the file carries none, when it is no JPEG or its header claims
    // more than a preview's pixels (it is never decoded then), and when the picture's own data
    // ends early (its scans walked, nothing decoded: the preview would show what the picture no
    // longer holds). Data damaged inside the scans is not looked for: that takes a decode of
    // the picture, which the thumbnail maker's callers run afterwards, off the first screen.
    ImageResult loadPreview(const QString& path);
    // The same from the file's first bytes alone (its first kPreviewHeadBytes, or all of a
    // shorter file): the picture's data is not looked at, so the preview of a picture whose data
    // ends early serves too; the caller checks the data afterwards.
    ImageResult loadPreviewHead(QByteArrayView head);
    // Where a file's preview is looked for: its first bytes.
    static constexpr qint64 kPreviewHeadBytes = 160 * 1024;
    // The preview's pixel size from its header, with the same checks but the last, nothing
    // decoded; previewWidth()/previewHeight() then tell it.
    ImageResult previewInfo(const QString& path);
    ImageResult previewInfoData(QByteArrayView bytes);
    int previewWidth() const { return m_preview.width(); }
    int previewHeight() const { return m_preview.height(); }
    // Load: the picture's page 0 becomes the bitmap, at 24 or 32 bits per pixel (both held as
    // opaque 32-bit pixels).
    ImageResult load(const QString& path, int bitsPerPixel = 24);
    // Load for a copy of at least minimumSize (thumbnails): a JPEG is decoded reduced.
    // fullSize() tells the picture's own size afterwards.
    ImageResult loadForSize(const QString& path, QSize minimumSize);
    QSize fullSize() const { return m_fullSize; }
    // The three above from a picture file's bytes read whole, so that a file is read once.
    ImageResult fileInfoData(QByteArrayView bytes);
    ImageResult loadPreviewData(QByteArrayView bytes);
    ImageResult loadForSizeData(QByteArrayView bytes, QSize minimumSize);

    // Picture in and out.
    void setBitmap(const QImage& image);
    void setPicture(const StdPicture& picture) { setBitmap(picture.image()); }
    const QImage& bitmap() const { return m_bitmap; }
    StdPicture picture() const { return StdPicture(m_bitmap); }
    bool hasBitmap() const { return !m_bitmap.isNull(); }
    int bitmapWidth() const { return m_bitmap.width(); }
    int bitmapHeight() const { return m_bitmap.height(); }

    ImageResult mirror();
    // Turns by hundredths of a degree, positive clockwise; the canvas grows to the bounding box
    // and the uncovered corners take fill. Quarter turns are exact.
    ImageResult rotate(int hundredthsOfDegree, QColor fill);
    ImageResult resize(double width, double height);
    ImageResult crop(double left, double top, double width, double height);

    // The tone table: entries are set one by one, then applied to a channel (0 all, 1 red,
    // 2 green, 3 blue). The table keeps its entries between applications.
    void setToneEntry(int index, int value);
    void setToneTable(const ToneTable& table) { m_tone = table; }
    const ToneTable& toneTable() const { return m_tone; }
    ImageResult applyTone(ToneChannel channel);

    ImageResult changeHue(int degrees);
    ImageResult changeSaturation(int amount);
    ImageResult changeContrast(int amount);
    ImageResult sharpen(int amount);

    // Histogram of a channel of the bitmap; histogramCount(level) reads it afterwards.
    ImageResult computeHistogram(ToneChannel channel);
    int64_t histogramCount(int level) const;

    // The bitmap as a band of a taller picture, its rows from firstRow down: rectangles, lines
    // and texts are then placed in the picture's coordinates. A rectangle draws into the band
    // exactly the pixels it draws into the whole picture; a text (or a sloping line) that the
    // band's first row cuts may come out a little differently (Qt's scan conversion starts
    // from the cut), so a caller keeps texts whole inside a band (setTextsPlacedOnly tells
    // where they lie). 0 (the bitmap is the picture) unless set.
    void setFirstRow(int firstRow) { m_firstRow = firstRow; }
    int firstRow() const { return m_firstRow; }

    // Drawing into the bitmap with the pen.
    void setPenColour(QColor colour) { m_pen = colour; }
    void setPenWidth(int width) { m_penWidth = std::max(1, width); }
    ImageResult drawRectangle(double left, double top, double width, double height);
    ImageResult drawLine(double x1, double y1, double x2, double y2);

    // Texts drawn into the bitmap: font size in points (at 96 dots per inch), bold, colour and
    // an optional edging colour around the letters; measure, place the text rectangle, draw.
    void setFont(double points, bool bold);
    // Picture pixels per font point (96 / 72 unless set): a caller working at k pixels per
    // twip of paper sets 20 k, so that measuring and drawing are in paper points.
    void setPixelsPerPoint(double pixels) { m_pixelsPerPoint = pixels > 0 ? pixels : 96.0 / 72.0; }
    double pixelsPerPoint() const { return m_pixelsPerPoint; }
    void setFontFamily(const QString& family) { m_font.setFamily(family); }
    void setTextColour(QColor colour) { m_textColour = colour; }
    void setTextEdge(std::optional<QColor> colour) { m_textEdge = colour; }
    double textWidth(const QString& text) const;
    double textHeight(const QString& text) const;
    void setTextRect(const QRectF& rect) { m_textRect = rect; }
    ImageResult drawText(const QString& text);
    // While a list is set, texts are placed but not drawn: drawText adds the rectangle the
    // text covers (its edging included, in the picture's coordinates) to the list, so that a
    // caller learns which rows its texts cover before it draws them. Null: texts are drawn.
    void setTextsPlacedOnly(std::vector<QRectF>* placed) { m_placed = placed; }

    // Saving: GIF and palette PNG save pixels of the transparent colour transparent while it is on.
    void setTransparentColour(QColor colour) { m_transparentColour = colour; }
    void setTransparent(bool on) { m_transparent = on; }
    ImageResult save(const QString& path, SaveFormat format, int bitsPerPixel, int qualityFactor) const;

private:
    ImageResult replace(QImage image, const QString& what);
    ImageResult loadPreviewFrom(QByteArrayView head);

    QImage m_bitmap;
    QSize m_info;
    QSize m_preview;
    QSize m_fullSize;
    ToneTable m_tone{};
    Histogram m_histogram{};
    QColor m_pen = Qt::black;
    int m_penWidth = 1;
    int m_firstRow = 0;
    QFont m_font;
    double m_pixelsPerPoint = 96.0 / 72.0;
    QColor m_textColour = Qt::black;
    std::optional<QColor> m_textEdge;
    QRectF m_textRect;
    std::vector<QRectF>* m_placed = nullptr;
    QColor m_transparentColour = Qt::white;
    bool m_transparent = false;
};

} // namespace zv
