#pragma once
// Widget-free rules of the rotation and correction windows: the angle choice and entry,
// the mirror swap, the values returned on execute, the preview sizes, the corrections
// applied to a preview bitmap, the histogram tail points and the automatic levels.
// Stateless; UI thread (the previews use the imaging component).

#include "app/picturetools/editing/editingvalues.h"
#include "platform/imaging/imagecolour.h"

#include <QSize>
#include <QString>

#include <optional>

namespace zv {

class ImagingComponent;

// The rotation window's option buttons, in their order.
enum class AngleOption { Right = 0, Left = 1, Half = 2, Free = 3, Reset = 4 };

// The option a stored or typed angle selects.
AngleOption optionForAngle(int32_t angle);
// The angle an option click sets (Free keeps the current one).
int32_t angleForOption(AngleOption option, int32_t current);
// A typed angle in degrees: numeric and within -180..180; hundredths rounded half to even,
// -18000 becoming 18000. Nothing for any other text.
std::optional<int32_t> parseAngleEntry(const QString& text);
// The angle after the mirror box was switched, so that the mirror acts on the picture as
// shown: a quarter turn changes side, a free angle changes sign.
int32_t angleAfterMirror(AngleOption option, int32_t angle);
// "#0.00" of the angle in degrees.
QString formatAngle(int32_t angle);
// The values the rotation window hands back on execute: at a quarter-turn multiple
// (0 included) trimming is off and the margin colour is the form colour; with trimming
// ticked the margin colour is the form colour too.
RotationValues rotationResult(int32_t angle, bool mirror, bool trim, int32_t backColour);
// 2, 4, 8, 16, 32, 2, ...
int nextHairlineDivs(int divs);
// The preview base of a w x h picture whose diagonal is t pixels (each side rounded).
QSize diagonalFit(int t, double w, double h);
// A w x h picture fitted into t x t keeping its proportions (the longer side t).
QSize squareFit(int t, int w, int h);

// The tone tables, hue, saturation and sharpness of the values applied to the bitmap, with
// the tone curve's base (128 in the rotation preview, 255 elsewhere). withLevels false
// leaves brightness and contrast out (the automatic levels measure without them).
bool applyCorrections(ImagingComponent& lead, const CompenValues& values, int base, bool withLevels = true);

// The tail points of a histogram for the fraction f: the first level from 0 whose
// cumulative count exceeds f x N, the first from 255 whose count is below (1 - f) x N;
// 0 where no level qualifies.
struct TailPoints
{
    int low = 0;
    int high = 0;
};
TailPoints tailPoints(const Histogram& counts, double f);

// Contrast and brightness that put the low point at 5 % and the high one at 95 % of the
// levels, each limited to -1000..1000.
struct AutoLevels
{
    int32_t contrast = 0;
    int32_t brightness = 0;
};
AutoLevels autoLevelsFor(int low, int high);

} // namespace zv
