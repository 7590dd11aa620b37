#pragma once
// A surface that texts are measured on and printed to, in the surface's own scale units
// (twips or pixels): picture boxes and the printed page both offer it, so the program's
// text helpers are written once for either. Colours are &HBBGGRR values, system colours
// included. Used on the UI thread.

#include <QColor>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>

class QPainter;

namespace zv {

class DrawingSurface
{
public:
    virtual ~DrawingSurface() = default;

    virtual QString fontName() const = 0;
    virtual void setFontName(const QString& face) = 0;
    virtual double fontSize() const = 0; // points
    virtual void setFontSize(double points) = 0;
    virtual bool fontBold() const = 0;
    virtual void setFontBold(bool bold) = 0;
    virtual int32_t foreColor() const = 0;
    virtual void setForeColor(int32_t colour) = 0;

    virtual double currentX() const = 0;
    virtual double currentY() const = 0;
    virtual void setCurrentX(double x) = 0;
    virtual void setCurrentY(double y) = 0;

    // Width of the widest line and height of all lines (lines end at CR LF or LF).
    virtual double textWidth(const QString& text) const = 0;
    virtual double textHeight(const QString& text) const = 0;
    // Draws the text with its top-left corner at the current position in the current font
    // and colour. Every line after a line break starts at the left edge (0; the left margin
    // on paper). Afterwards the current position is the start of the next line (the left
    // edge, below the text), or, with keepLine, the end of the last line.
    virtual void printText(const QString& text, bool keepLine = false) = 0;

    // Scale units of one device pixel (15 for twips at 96 DPI, 1 for pixels).
    virtual double unitsPerPixel() const = 0;
    // Runs the function with a painter on the surface's pixels (device pixels, the current
    // drawing layer); false when the surface has no pixels of its own.
    virtual bool paintPixels(const std::function<void(QPainter&)>& paint)
    {
        (void)paint;
        return false;
    }
    // Notes a text drawn through paintPixels (where its ink fell, in device pixels, and its
    // colour), so that what the surface shows is known as texts as well as pixels.
    virtual void notePaintedText(const QString& text, const QRectF& inkPixels, const QColor& colour)
    {
        (void)text;
        (void)inkPixels;
        (void)colour;
    }
};

} // namespace zv
