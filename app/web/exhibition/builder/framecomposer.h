#pragma once
// The framed display image of one picture at screen class F: a ready-made frame without a
// mat, a ready-made frame around a mat with a bevel, or another album picture stretched as
// frame and mat with a bevel. Sizes follow the picture's and the frame's millimetres
// against the site's reference size raised to its size exponent. Widget-free; the ready-made
// frame's moulding comes from the program folder's "pds_frame<n>.bmp" through the imaging
// component. One call at a time (UI thread).

#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>

namespace zv::exhibition {

enum class FrameKind { NoMat, Mat, FramePicture };

// What the composers read of the site settings and of the picture's settings.
struct FrameInputs
{
    int referenceSizeMm = 650;
    float sizeExponent = 0.5f;
    int frameWidthMode = 0; // 1: frame and bevel widths grow with the picture's size
    int picSizeMm = 320;
    int frameSizeMm = 450;
    int matBevelMm = 3;
    int32_t matBevelColor = 0xC0C0C0;
    int32_t backColor = 0xEEEEEE;
    int frameShapeNo = 3;
    int frameWidthMm = 17;
    int fitToPicture = 1;
    float frameAspect = 1.33f;
    int frameHue = 0;
    int frameSaturation = 0;
    int frameContrast = 0;
    int32_t matColor = 0xEEEEEE;
    // The picture's size as its record gives it (landscape when height < width).
    int picWidth = 0;
    int picHeight = 0;
    // The frame picture's record size (frame-picture kind only).
    int framePicWidth = 0;
    int framePicHeight = 0;
};

// The sizes a composer stores in the picture's settings.
struct FrameSizes
{
    int16_t imageWidth = 0; // ImageWidthF
    int16_t imageHeight = 0;
    bool hasInner = false; // InnerWidthF/InnerHeightF are set (mat and frame-picture kinds)
    int16_t innerWidth = 0;
    int16_t innerHeight = 0;
    std::optional<float> frameAspect; // the new FrameAspect when the composer rewrites it
    int frameWidth = 0;               // W, the ready-made frame's width in pixels
    int bevelWidth = 0;               // B
    int pictureX = 0;                 // where the picture lies on the canvas
    int pictureY = 0;
};

// The sizes alone; a text in *why when a value does not fit its field or a size is zero.
std::optional<FrameSizes> frameSizes(FrameKind kind, const FrameInputs& in, QString* why = nullptr);

// The light and dark colours of a mat bevel (red in the low byte).
struct BevelColours
{
    int32_t light = 0;
    int32_t dark = 0;
};
BevelColours bevelColours(int32_t bevelColor);

struct Composition
{
    QImage canvas; // RGB32, imageWidth x imageHeight; null on failure
    FrameSizes sizes;
    bool sizesKnown = false; // the sizes were computed (they are stored even when drawing failed)
    QString error;           // why the composition failed
    QString file;            // the file it failed on, when one
    bool ok() const { return !canvas.isNull(); }
};

// Composes the class F image. framePicture is used by the frame-picture kind only.
Composition composeFramedImage(FrameKind kind, const FrameInputs& in, const QImage& source, const QImage& framePicture,
                               const QString& programFolder);

} // namespace zv::exhibition
