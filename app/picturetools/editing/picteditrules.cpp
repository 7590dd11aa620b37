/*
 * Pure rules shared by the rotation and correction windows, with angles held in hundredths of a
 * degree. optionForAngle and angleForOption convert between option buttons and angles;
 * parseAngleEntry and formatAngle convert between angles and the text field; angleAfterMirror and
 * rotationResult cover the mirror box and the values returned on execute. diagonalFit and
 * squareFit size preview bases, applyCorrections applies tone tables and then hue, saturation and
 * sharpness, and tailPoints feeds autoLevelsFor to derive automatic contrast and brightness from a
 * histogram. No function keeps state.
 */
#include "app/picturetools/editing/picteditrules.h"

#include "app/foundation/typedtext.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/text/rounding.h"

#include <algorithm>
#include <cmath>

namespace zv {

AngleOption optionForAngle(int32_t angle)
{
    // Every angle that is not a multiple of a quarter turn is Free; a multiple outside the listed
    // cases, such as 27000, falls to Free as well.
    if (angle % 9000 != 0)
        return AngleOption::Free;
    switch (angle) {
    case 0:
        return AngleOption::Reset;
    case 9000:
        return AngleOption::Right;
    case -9000:
        return AngleOption::Left;
    case 18000:
    case -18000:
        return AngleOption::Half;
    default:
        return AngleOption::Free;
    }
}

int32_t angleForOption(AngleOption option, int32_t current)
{
    switch (option) {
    case AngleOption::Right:
        return 9000;
    case AngleOption::Left:
        return -9000;
    case AngleOption::Half:
        return 18000;
    case AngleOption::Reset:
        return 0;
    case AngleOption::Free:
        break;
    }
    return current;
}

std::optional<int32_t> parseAngleEntry(const QString& text)
{
    const std::optional<double> degrees = TypedDecimal(text);
    if (!degrees || *degrees < -180.0 || *degrees > 180.0)
        return std::nullopt;
    // For example, "-45.5" becomes -4550. Mapping -18000 to 18000 gives the half turn a single
    // stored form.
    auto angle = int32_t(roundHalfEven(*degrees * 100.0));
    if (angle == -18000)
        angle = 18000;
    return angle;
}

int32_t angleAfterMirror(AngleOption option, int32_t angle)
{
    switch (option) {
    case AngleOption::Right:
        return -9000;
    case AngleOption::Left:
        return 9000;
    case AngleOption::Free:
        return -angle;
    // Half and Reset keep their angle.
    default:
        return angle;
    }
}

QString formatAngle(int32_t angle)
{
    return QString::number(angle * 0.01, 'f', 2);
}

RotationValues rotationResult(int32_t angle, bool mirror, bool trim, int32_t backColour)
{
    // 0 and ±18000 count as quarter-turn multiples too.
    const bool quarter = angle % 9000 == 0;
    RotationValues v;
    v.RotationAngle = angle;
    v.RotationFliped = mirror;
    v.RotationTriming = trim && !quarter;
    v.RotationTrimBackColor = (trim || quarter) ? kFormColour : backColour;
    return v;
}

int nextHairlineDivs(int divs)
{
    const int next = divs * 2;
    // Doubling 32 gives 64, which wraps back to 2.
    return next > 32 ? 2 : next;
}

QSize diagonalFit(int t, double w, double h)
{
    const double d = std::sqrt(w * w + h * h);
    // A zero-size picture returns an invalid size, which LayoutRotationForm checks before
    // resizing.
    if (d <= 0)
        return {};
    return {std::max(1, int(roundHalfEven(t * w / d))), std::max(1, int(roundHalfEven(t * h / d)))};
}

QSize squareFit(int t, int w, int h)
{
    if (w <= 0 || h <= 0)
        return {};
    const double r = double(w) / h;
    // For example, 400 x 200 with t = 100 gives r = 2 and a size of 100 x 50; each computed side
    // is at least 1.
    if (r > 1)
        return {t, std::max(1, int(roundHalfEven(t / r)))};
    return {std::max(1, int(roundHalfEven(t * r))), t};
}

bool applyCorrections(ImagingComponent& lead, const CompenValues& v, int base, bool withLevels)
{
    const int b = withLevels ? v.CompenIntensity : 0;
    const int c = withLevels ? v.CompenContrast : 0;
    // With no colour balance, one table for all channels is used, and it is skipped when
    // brightness, contrast and gamma are all zero. Otherwise, blue, green and red each get a table
    // with the balance applied as minus, zero and plus.
    if (v.CompenColorBalance == 0) {
        if (b != 0 || c != 0 || v.CompenGamma != 0) {
            lead.setToneTable(buildToneTable(b, c, v.CompenGamma, 0, base));
            if (!lead.applyTone(ToneChannel::All).ok())
                return false;
        }
    } else {
        const struct
        {
            int sign;
            ToneChannel channel;
        } tables[] = {{-1, ToneChannel::Blue}, {0, ToneChannel::Green}, {1, ToneChannel::Red}};
        for (const auto& t : tables) {
            lead.setToneTable(buildToneTable(b, c, v.CompenGamma, t.sign * v.CompenColorBalance, base));
            if (!lead.applyTone(t.channel).ok())
                return false;
        }
    }
    // Each step runs only when its value is non-zero. The first failure returns false and leaves
    // the earlier steps applied to the bitmap.
    if (v.CompenHue != 0 && !lead.changeHue(-v.CompenHue).ok())
        return false;
    if (v.CompenSaturation != 0 && !lead.changeSaturation(v.CompenSaturation).ok())
        return false;
    if (v.CompenSharpen != 0 && !lead.sharpen(v.CompenSharpen).ok())
        return false;
    return true;
}

TailPoints tailPoints(const Histogram& counts, double f)
{
    Histogram cumulative{};
    int64_t sum = 0;
    for (int i = 0; i < 256; ++i) {
        sum += counts[size_t(i)];
        cumulative[size_t(i)] = sum;
    }
    const auto n = double(sum);
    // For example, with N = 1000 and f = 0.05, lower is 50 and upper is 950; low is the first
    // level whose cumulative count exceeds 50.
    const auto lower = int64_t(roundHalfEven(float(f) * n));
    const auto upper = int64_t(roundHalfEven((1.0f - float(f)) * n));
    TailPoints p;
    for (int i = 0; i < 256; ++i)
        if (cumulative[size_t(i)] > lower) {
            p.low = i;
            break;
        }
    for (int i = 255; i >= 0; --i)
        if (cumulative[size_t(i)] < upper) {
            p.high = i;
            break;
        }
    return p;
}

AutoLevels autoLevelsFor(int low, int high)
{
    auto limit = [](double v) { return int32_t(std::clamp(roundHalfEven(v), -1000.0, 1000.0)); };
    AutoLevels a;
    const float spread = (0.95f - 0.05f) * 256.0f;
    // The 5 %–95 % spread is 230.4 levels. For low 20 and high 220, contrast = (230.4 / 200 - 1) x
    // 1000 = 152 and brightness = (12.8 - 1.152 x 20) x 1000 / 256 = -40. Equal points give the
    // full contrast of 1000.
    a.contrast = high - low != 0 ? limit((spread / float(high - low) - 1.0f) * 1000.0f) : 1000;
    a.brightness = limit((0.05f * 256.0f - (a.contrast / 1000.0f + 1.0f) * float(low)) * 1000.0f / 256.0f);
    return a;
}

} // namespace zv
