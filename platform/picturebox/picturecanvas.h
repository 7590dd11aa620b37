#pragma once
// The drawing of a picture box without a window: an off-screen canvas measured in twips
// or pixels (ScaleMode), the box's own picture, and the drawing methods of a picture box.
//
// Two images, as on the Windows control: the persistent image (what AutoRedraw keeps,
// image()) and the shown image (screen()). With AutoRedraw on, drawing goes into the
// persistent image and the box shows it; with AutoRedraw off, drawing goes onto the shown
// image only, and cls() or refresh() return the box to the persistent image. So a page
// drawn with AutoRedraw on stays as the background of later temporary drawing.
//
// Coordinates are scale units from the top-left corner; they become pixels rounded to the
// nearest (halves to even). Colours are &HBBGGRR values, system colours included; -1 in
// place of a colour means the current ForeColor. Value type, UI thread.

#include "platform/picturebox/drawingsurface.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>

#include <algorithm>
#include <optional>

namespace zv {

class PictureCanvas : public DrawingSurface
{
public:
    enum class ScaleMode { Twips = 1, Pixels = 3 };
    enum class DrawStyle { Solid = 0, Dash = 1, Dot = 2 };

    explicit PictureCanvas(QSize pixels = {}, ScaleMode mode = ScaleMode::Twips, double twipsPerPixel = 15.0);

    // Resizing keeps what is drawn at the top-left; new parts get the back colour.
    void resize(QSize pixels);
    QSize pixelSize() const { return m_image.size(); }

    ScaleMode scaleMode() const { return m_mode; }
    void setScaleMode(ScaleMode mode) { m_mode = mode; }
    double scaleWidth() const { return m_image.width() * unitsPerPixel(); }
    double scaleHeight() const { return m_image.height() * unitsPerPixel(); }
    double unitsPerPixel() const override { return m_mode == ScaleMode::Twips ? m_twipsPerPixel : 1.0; }
    double twipsPerPixel() const { return m_twipsPerPixel; }

    bool autoRedraw() const { return m_autoRedraw; }
    void setAutoRedraw(bool on);

    // Setting the back colour clears the box, as on the Windows control.
    int32_t backColor() const { return m_backColor; }
    void setBackColor(int32_t colour);
    // The box's own picture, drawn at the top-left under every drawing; cls() returns to it.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }

    DrawStyle drawStyle() const { return m_drawStyle; }
    void setDrawStyle(DrawStyle style) { m_drawStyle = style; }
    int drawWidth() const { return m_drawWidth; }
    void setDrawWidth(int pixels) { m_drawWidth = std::max(1, pixels); }

    // Clears the drawing (see above) and puts the current position at (0, 0).
    void cls();
    // Drops temporary drawing: the box shows the persistent image again.
    void refresh();

    // A line with both end points drawn, in DrawWidth and DrawStyle.
    void line(double x1, double y1, double x2, double y2, int32_t colour = -1);
    // The outline of the box whose opposite corners are the two points, both corners inside
    // it; filled, the whole box in the colour. The current position moves to (x2, y2).
    void box(double x1, double y1, double x2, double y2, int32_t colour = -1, bool filled = false);
    void pset(double x, double y, int32_t colour = -1);
    // The colour shown at the point, -1 outside the box.
    int32_t point(double x, double y) const;

    // The picture at its own size (pixels) with its top-left corner at (x, y); with a width
    // and height it is stretched into that rectangle; with a source rectangle (in this
    // canvas's scale units, counted on the picture) only that part is drawn.
    void paintPicture(const QImage& picture, double x, double y, std::optional<double> width = {},
                      std::optional<double> height = {}, std::optional<QRectF> source = {});

    // DrawingSurface: text in FontName/FontSize/FontBold at CurrentX/CurrentY.
    QString fontName() const override { return m_fontName; }
    void setFontName(const QString& face) override { m_fontName = face; }
    double fontSize() const override { return m_fontSize; }
    void setFontSize(double points) override { m_fontSize = points; }
    bool fontBold() const override { return m_fontBold; }
    void setFontBold(bool bold) override { m_fontBold = bold; }
    int32_t foreColor() const override { return m_foreColor; }
    void setForeColor(int32_t colour) override { m_foreColor = colour; }
    double currentX() const override { return m_currentX; }
    double currentY() const override { return m_currentY; }
    void setCurrentX(double x) override { m_currentX = x; }
    void setCurrentY(double y) override { m_currentY = y; }
    double textWidth(const QString& text) const override;
    double textHeight(const QString& text) const override;
    void printText(const QString& text, bool keepLine = false) override;
    bool paintPixels(const std::function<void(QPainter&)>& paint) override;
    void notePaintedText(const QString& text, const QRectF& inkPixels, const QColor& colour) override;

    // The font that texts are drawn in (pixel size from the points at 96 DPI).
    QFont currentFont() const;

    const QImage& image() const { return m_image; }
    const QImage& screen() const { return m_screenIsImage ? m_image : m_screen; }

    // A text printed on the shown image: where its glyphs' ink fell (pixels) and its colour.
    struct PrintedText
    {
        QString text;
        QRectF ink;
        QColor colour;
    };
    // The texts printed on what is shown, oldest first, less those that a clearing, a
    // filled box or a picture has since covered: what a check of the shown texts needs to
    // find one that runs past the canvas or out of the item it belongs to.
    const QList<PrintedText>& printedTexts() const { return m_screenIsImage ? m_printed : m_screenPrinted; }

private:
    QImage& layer();
    QList<PrintedText>& printedLayer() { return m_autoRedraw ? m_printed : m_screenPrinted; }
    void coverTexts(const QRectF& pixels);
    QColor colourOf(int32_t colour) const;
    int toPixelX(double x) const;
    int toPixelY(double y) const;
    void fillBackground(QImage& image) const;

    QImage m_image;
    QImage m_screen;
    bool m_screenIsImage = true;
    QImage m_picture;
    QList<PrintedText> m_printed;
    QList<PrintedText> m_screenPrinted;
    ScaleMode m_mode;
    double m_twipsPerPixel;
    bool m_autoRedraw = true;
    int32_t m_backColor = int32_t(0x8000000F);
    int32_t m_foreColor = int32_t(0x80000012);
    DrawStyle m_drawStyle = DrawStyle::Solid;
    int m_drawWidth = 1;
    QString m_fontName = QStringLiteral("ＭＳ Ｐゴシック");
    double m_fontSize = 9.0;
    bool m_fontBold = false;
    double m_currentX = 0;
    double m_currentY = 0;
};

} // namespace zv
