#pragma once
// Widget-free rules of the trimming window: the entries (ratio, output width or height,
// output size), the rectangle's hit test and its editing under each mode's constraints,
// the magnification, the output size and the file-name rules of the trimmed copy.
// Stateless.

#include <QSize>
#include <QString>

#include <optional>

namespace zv {

// The trimming modes (the option buttons' order).
enum TrimModes { kTrimNormal = 0, kTrimAspect = 1, kTrimWidth = 2, kTrimHeight = 3, kTrimSize = 4 };

// The rectangle in working-copy pixels.
struct TrimRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TrimRect&) const = default;
};

// An entry's value, or the message that refused it (value 0), or a silent failure (-1).
struct TrimEntry
{
    double value = -1;
    QString message;
};
struct TrimSizeEntry
{
    int width = -1;
    int height = -1;
    QString message;
};

// "4/3" (each part rounded to a whole number first) or a decimal; 0.1..10.
TrimEntry ParseAspectRatio(const QString& text);
// "w,h", each 10..2400.
TrimSizeEntry ParseTrimSize(const QString& text);
// An output width (isWidth) or height: numeric, 10..3072.
TrimEntry ParseOutputLength(const QString& text, bool isWidth);
// The text before the first "(".
QString entryText(const QString& text);

// The dragging state: the part grabbed (0 none .. 9 inside), the press point and the
// rectangle at the press; the view's placement of the working copy.
struct TrimView
{
    double left = 0;
    double top = 0;
    double zoom = 1;
};
int hitTestTrimRect(double x, double y, const TrimRect& rect, const TrimView& view);

struct TrimConstraints
{
    int mode = kTrimNormal;
    double aspect = 4.0 / 3.0; // width / height in the locked modes
    int workWidth = 0;
    int workHeight = 0;
    double minSide = 60; // working-copy pixels
};
// The rectangle after a drag of the part by (dx, dy) working-copy pixels from the press.
TrimRect resizeTrimRect(int part, const TrimRect& start, double dx, double dy, const TrimConstraints& c);
// The rectangle kept inside the working copy (moved in first, then cut to it).
TrimRect clampTrimRect(TrimRect rect, int workWidth, int workHeight);
// The default rectangle: 20 % in, 60 % of the size.
TrimRect defaultTrimRect(int workWidth, int workHeight);

// Output size and magnification of a full-size rectangle W x H.
struct TrimOutput
{
    int mode = kTrimNormal;
    int outWidth = 640;
    int outHeight = 480;
    int sizeWidth = 640;
    int sizeHeight = 480;
};
QSize trimOutputSize(const TrimOutput& o, int fullWidth, int fullHeight);
// Output width over the working rectangle's full size; 1 in the free and ratio modes.
double trimMagnification(const TrimOutput& o, const TrimRect& rect, double scale);
// The rectangle in full-size pixels.
TrimRect fullSizeRect(const TrimRect& rect, double scale);

// <folder>/<name before its last dot>-t.jpg
QString defaultTrimFile(const QString& folder, const QString& fileName);
// A path whose last component has no dot gets ".jpg".
QString withDefaultJpg(const QString& path);
// The path with everything after the last dot replaced by "jpg".
QString withJpgExtension(const QString& path);
bool hasJpgExtension(const QString& path);

} // namespace zv
