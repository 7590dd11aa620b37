/*
 * Holds the value rules of the display and system settings dialogs as static functions, with no
 * widgets. Typed text goes through number, which trims blanks and drops every comma, and then on
 * to wholeNumber and sizePair. grouped writes numbers back for the lists and messages with
 * thousands separators. The clamp functions return the limited value together with a message that
 * is empty when nothing changed.
 */
#include "app/mainwindow/shell/settingsrules.h"

#include "platform/text/rounding.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

// The C locale omits group separators by default; DefaultNumberOptions turns them on, so 1234567
// prints as "1,234,567" on any system.
QLocale grouping()
{
    QLocale c(QLocale::C);
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c;
}

} // namespace

// For example, 1 + 3 * 0.05 as a double is 1.1500000000000001; through float with seven
// significant digits it prints "1.15".
QString SettingsRules::numberText(double value)
{
    // A single holds about seven digits: its shortest text is that of the value rounded there.
    return QString::number(double(float(value)), 'g', 7);
}

QStringList SettingsRules::overScanEntries()
{
    QStringList entries;
    // Eleven entries, from 1 to 1.5; each one is computed from i, so no rounding adds up from step
    // to step.
    for (int i = 0; i <= 10; ++i)
        entries.append(numberText(1 + i * 0.05));
    return entries;
}

int SettingsRules::overScanIndex(const QStringList& entries, float overScan)
{
    for (int i = 0; i < entries.size(); ++i) {
        // Each entry is read back as a float and compared exactly, so a setting such as 1.12 that
        // is not on the list gives -1.
        if (entries[i].toFloat() == overScan)
            return i;
    }
    return -1;
}

float SettingsRules::parseOverScan(const QString& text, float current)
{
    const std::optional<double> v = number(text);
    // Text that is no number, or a value outside 1.0..1.5, keeps the current ratio. Commas are
    // dropped first, so "1,2" reads as 12 and is refused.
    if (!v || *v < 1.0 || *v > 1.5)
        return current;
    return float(*v);
}

QList<TextColourEntry> SettingsRules::colourTable()
{
    // The order matters: colourIndex searches only entries 0..8, so the colour 0 of entry 9 never
    // matches and black always finds entry 1.
    return {{QStringLiteral("ﾌｫｰﾑの色"), kButtonFaceColor},
            {QStringLiteral("黒"), 0},
            {QStringLiteral("赤"), 0xFF},
            {QStringLiteral("緑"), 0xFF00},
            {QStringLiteral("黄 "), 0xFFFF},
            {QStringLiteral("青"), 0xFF0000},
            {QStringLiteral("マゼンタ"), 0xFF00FF},
            {QStringLiteral("シアン"), 0xFFFF00},
            {QStringLiteral("白"), 0xFFFFFF},
            {QStringLiteral("色指定"), 0}};
}

int SettingsRules::colourIndex(int32_t colour)
{
    const QList<TextColourEntry> table = colourTable();
    for (int i = 0; i <= 8; ++i) {
        if (table[i].colour == colour)
            return i;
    }
    // Any colour not among the first nine, such as 0x808080, selects the free-choice entry 9.
    return 9;
}

int32_t SettingsRules::sampleBackground(int32_t textColour)
{
    // Button-face text gets a white sample background, and any other text gets button face.
    return textColour == kButtonFaceColor ? 0xFFFFFF : kButtonFaceColor;
}

QString SettingsRules::grouped(double value, int decimals)
{
    return grouping().toString(value, 'f', decimals);
}

std::optional<double> SettingsRules::number(const QString& text)
{
    // Commas are removed wherever they stand, so "1,2,3" reads as 123; blank text and infinite or
    // NaN results give nothing.
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<int> SettingsRules::wholeNumber(const QString& text)
{
    const std::optional<double> v = number(text);
    if (!v)
        return std::nullopt;
    // roundToInt16 gives nothing when the value does not fit, so "40,000" is refused rather than
    // clamped.
    const std::optional<int16_t> n = roundToInt16(*v);
    if (!n)
        return std::nullopt;
    return int(*n);
}

std::optional<QPair<int, int>> SettingsRules::sizePair(const QString& text)
{
    // Each half still has its commas removed, so "1,024,768" gives width 1024 and height 768; text
    // with no comma is refused.
    const qsizetype comma = text.lastIndexOf(QLatin1Char(','));
    if (comma < 0)
        return std::nullopt;
    const std::optional<int> w = wholeNumber(text.left(comma)), h = wholeNumber(text.mid(comma + 1));
    if (!w || !h)
        return std::nullopt;
    return QPair<int, int>(*w, *h);
}

ClampedValue SettingsRules::clampStockCapacity(int n)
{
    if (n < 5000)
        return {5000, QStringLiteral("ストック数が規定の最小値以下なにっていますので、5000に変更されます。")};
    // Values from 5000 to 10000 come back unchanged with an empty message.
    if (n > 10000)
        return {10000, QStringLiteral("ストック数が規定の最大値以上なにっていますので、") + grouped(10000) +
                           QStringLiteral("に変更されます。")};
    return {double(n), QString()};
}

ClampedValue SettingsRules::clampStockSize(double bytes, double stockSizeDefault)
{
    if (bytes < 300000000.0)
        return {300000000.0,
                QStringLiteral("ストック容量が規定の最小値以下なにっていますので、300 MB に変更されます。")};
    // The upper limit follows the disk: a default of 1.3e9 bytes caps the size at 2.6e9, and the
    // message reads "2,600 MB".
    if (bytes > 2 * stockSizeDefault)
        return {2 * stockSizeDefault, QStringLiteral("ストック容量が規定の最大値以上なにっていますので、") +
                                          grouped(2 * stockSizeDefault / 1000000) +
                                          QStringLiteral(" MB に変更されます。")};
    return {bytes, QString()};
}

QString SettingsRules::stockTotalText(double bytes)
{
    if (bytes == 0)
        return QStringLiteral("0 B");
    // Below ten million the total is shown in bytes; above that it is shown in MB with one
    // decimal, so 12345678 gives "12.3 MB".
    if (bytes < 10000000)
        return grouped(bytes) + QStringLiteral(" B");
    return grouped(bytes / 1000000, 1) + QStringLiteral(" MB");
}

QStringList SettingsRules::stockSizeEntries(double stockSizeDefault)
{
    QStringList entries;
    const double top = 2 * stockSizeDefault / 1000000;
    // The list ends at the last 100 MB step not above the top: a default of 1.32e9 gives a top of
    // 2640, so the last entry is "2,600". A top under 300 gives an empty list.
    for (int mb = 300; mb <= top; mb += 100)
        entries.append(grouped(mb));
    return entries;
}

QString SettingsRules::stockSizeRangeText(double stockSizeDefault)
{
    return QStringLiteral("設定範囲は 300 MB ～ ") + grouped(2 * stockSizeDefault / 1000000) +
           QStringLiteral(" MB です。\n初期値 : ") + grouped(stockSizeDefault / 1000000) + QStringLiteral(" MB");
}

bool SettingsRules::stockTrimNeeded(double oldLimit, double newLimit, double totalStockSize)
{
    // Both conditions must hold. Lowering 1e9 to 9.5e8 while 9.8e8 is stored trims; a drop of
    // exactly 100,000 never trims.
    return oldLimit - newLimit > 100000 && totalStockSize > newLimit;
}

WindowPlace SettingsRules::formSizeReset(const QRectF& work, double tppX)
{
    // n counts the 168-pixel columns that fit in 80 % of the work width after the fixed borders.
    // The width is n columns plus 226 pixels, the height keeps the work area's aspect ratio, and
    // 70 % of the spare room goes before the window.
    const int n = int(std::floor((work.width() / tppX * 0.8 - 46 - 8 - 4 - 168 / 2.0) / 168));
    WindowPlace p;
    p.width = (n * 168 + 226) * tppX;
    p.height = work.height() * p.width / work.width();
    p.left = (work.width() - p.width) * 0.7 + work.left();
    p.top = (work.height() - p.height) * 0.7 + work.top();
    return p;
}

QPoint SettingsRules::fitIntoWorkArea(const QRect& w, const QRect& a)
{
    // The edges are checked in the order left, right, top, bottom, and only the first one that
    // applies moves the window. An edge counts only when the work area is larger than the window
    // on that axis, so a window wider than the area keeps its left.
    const bool wider = a.width() > w.width(), taller = a.height() > w.height();
    if (w.left() < a.left() && wider)
        return {a.left(), w.top()};
    if (w.left() + w.width() > a.left() + a.width() && wider)
        return {a.left() + a.width() - w.width(), w.top()};
    if (w.top() < a.top() && taller)
        return {w.left(), a.top()};
    if (w.top() + w.height() > a.top() + a.height() && taller)
        return {w.left(), a.top() + a.height() - w.height()};
    return w.topLeft();
}

} // namespace zv
