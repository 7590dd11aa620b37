#include "platform/text/olecolor.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

struct SystemColor
{
    int index;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Windows system colour indices and the palette roles that play their part here.
constexpr SystemColor kSystemColors[] = {
    {0, QPalette::Active, QPalette::Button},             // scroll bar
    {1, QPalette::Active, QPalette::Window},             // desktop
    {2, QPalette::Active, QPalette::Highlight},          // active caption
    {3, QPalette::Inactive, QPalette::Highlight},        // inactive caption
    {4, QPalette::Active, QPalette::Window},             // menu
    {5, QPalette::Active, QPalette::Base},               // window background
    {6, QPalette::Active, QPalette::Shadow},             // window frame
    {7, QPalette::Active, QPalette::WindowText},         // menu text
    {8, QPalette::Active, QPalette::Text},               // window text
    {9, QPalette::Active, QPalette::HighlightedText},    // caption text
    {10, QPalette::Active, QPalette::Window},            // active border
    {11, QPalette::Inactive, QPalette::Window},          // inactive border
    {12, QPalette::Active, QPalette::Dark},              // application workspace
    {13, QPalette::Active, QPalette::Highlight},         // highlight
    {14, QPalette::Active, QPalette::HighlightedText},   // highlighted text
    {15, QPalette::Active, QPalette::Button},            // button face
    {16, QPalette::Active, QPalette::Dark},              // button shadow
    {17, QPalette::Disabled, QPalette::Text},            // grey text
    {18, QPalette::Active, QPalette::ButtonText},        // button text
    {19, QPalette::Inactive, QPalette::HighlightedText}, // inactive caption text
    {20, QPalette::Active, QPalette::Light},             // button highlight
    {21, QPalette::Active, QPalette::Shadow},            // 3D dark shadow
    {22, QPalette::Active, QPalette::Midlight},          // 3D light
    {23, QPalette::Active, QPalette::ToolTipText},       // tooltip text
    {24, QPalette::Active, QPalette::ToolTipBase},       // tooltip background
    {26, QPalette::Active, QPalette::Link},              // hot-tracked item
    {27, QPalette::Active, QPalette::Highlight},         // gradient of the active caption
    {28, QPalette::Inactive, QPalette::Highlight},       // gradient of the inactive caption
    {29, QPalette::Active, QPalette::Highlight},         // menu highlight
    {30, QPalette::Active, QPalette::Window},            // menu bar
};

} // namespace

bool isSystemColor(int32_t value)
{
    return (uint32_t(value) & 0x80000000u) != 0;
}

QColor oleColorToQColor(int32_t value)
{
    return oleColorToQColor(value, QGuiApplication::palette());
}

QColor oleColorToQColor(int32_t value, const QPalette& palette)
{
    const auto v = uint32_t(value);
    if (isSystemColor(value)) {
        const int index = int(v & 0xFFu);
        for (const SystemColor& s : kSystemColors) {
            if (s.index == index)
                return palette.color(s.group, s.role);
        }
        return QColor(Qt::black);
    }
    return QColor(int(v & 0xFFu), int((v >> 8) & 0xFFu), int((v >> 16) & 0xFFu));
}

int32_t qColorToOleColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return int32_t(uint32_t(rgb.red()) | (uint32_t(rgb.green()) << 8) | (uint32_t(rgb.blue()) << 16));
}

double contrastRatio(const QColor& a, const QColor& b)
{
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableBackground(const QColor& text, const QColor& background)
{
    // Below 3 a sample text cannot be read.
    const auto contrast = contrastRatio;
    if (contrast(text, background) >= 3.0)
        return background;
    const QColor black(Qt::black), white(Qt::white);
    return contrast(text, black) >= contrast(text, white) ? black : white;
}

} // namespace zv
