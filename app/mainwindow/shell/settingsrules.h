#pragma once
// The rules of the display and system settings dialogs and of applying the system
// settings, apart from the widgets: list entries, the colour table, the parsing of
// typed numbers and sizes, the stock limits with their messages, the stock trim rule,
// the first-start window size and the fitting of the window into the work area.

#include "app/mainwindow/shell/shellrules.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace zv {

// The button-face system colour (system colour 15 with the high bit set).
inline constexpr int32_t kButtonFaceColor = int32_t(0x8000000F);

struct TextColourEntry
{
    QString text;
    int32_t colour = 0;
};

// A clamped value and the message that tells the user so (empty: none).
struct ClampedValue
{
    double value = 0;
    QString message;
};

struct SettingsRules
{
    // Display settings.
    static QStringList overScanEntries(); // "1", "1.05" ... "1.5"
    static int overScanIndex(const QStringList& entries, float overScan);
    // The typed over-scan ratio when it is a number from 1.0 to 1.5, else the current one.
    static float parseOverScan(const QString& text, float current);
    static QString numberText(double value); // the shortest decimal text of a single
    // The ten entries of the text-colour lists; entry 9 "色指定" asks for any colour.
    static QList<TextColourEntry> colourTable();
    static int colourIndex(int32_t colour); // 0..8, or 9 when not in the table
    // The sample label's background for a text colour.
    static int32_t sampleBackground(int32_t textColour);

    // System settings.
    // "#,##0" and "#,##0.0" of a number.
    static QString grouped(double value, int decimals = 0);
    // A typed whole number (thousands separators allowed) within -32,768..32,767.
    static std::optional<int> wholeNumber(const QString& text);
    // A typed number (thousands separators allowed).
    static std::optional<double> number(const QString& text);
    // "width,height" split at the last comma, each a whole number.
    static std::optional<QPair<int, int>> sizePair(const QString& text);
    // The stock capacity limited to 5,000..10,000 with the message of the limit.
    static ClampedValue clampStockCapacity(int n);
    // The stock size (bytes) limited to 300 MB..twice the default, with the message.
    static ClampedValue clampStockSize(double bytes, double stockSizeDefault);
    // The stock's total size as the dialog shows it after "現在 : ".
    static QString stockTotalText(double bytes);
    // The stock size list (MB): 300 up to twice the default in steps of 100.
    static QStringList stockSizeEntries(double stockSizeDefault);
    static QString stockSizeRangeText(double stockSizeDefault);

    // Applying: a lowered size limit trims the stock at once only when lowered by more
    // than 100,000 bytes and the stock holds more than the new limit.
    static bool stockTrimNeeded(double oldLimit, double newLimit, double totalStockSize);
    // The first-start window (twips) for a work area (twips).
    static WindowPlace formSizeReset(const QRectF& workAreaTwips, double twipsPerPixelX);
    // The window's new top-left corner after a display change: the first of the four
    // rules that applies (left, right, top, bottom edge); the size never changes.
    static QPoint fitIntoWorkArea(const QRect& window, const QRect& workArea);
};

} // namespace zv
