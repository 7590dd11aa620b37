/*
 * Works out, without widgets, the page maker's layout figures from one HtmlPageCondition.
 * HtmlDisplayArea gives the area left after the browser's and frame's spacing; HtmlAreaLabel shows
 * it, and HtmlThumbsThatFit turns it into a count of thumbnail cells per row. UpdateThumbsPerRow
 * writes that count, or a requested one, back into the condition together with the rows it makes.
 * Typed counts are checked by ReadThumbsPerRow against ThumbsPerRowBound. The other functions map
 * stored values to settings-list indices and map a photo-table selection to the action it asks
 * for.
 */
#include "app/web/htmlmaker/htmllayout.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

constexpr int kFontPoints[7] = {8, 10, 12, 14, 18, 24, 36};
constexpr int32_t kColorValues[9] = {rgb(236, 233, 216), 0,        0xFF,     0xFF00,  0xFFFF,
                                     0xFF0000,           0xFF00FF, 0xFFFF00, 0xFFFFFF};

} // namespace

DisplayArea HtmlDisplayArea(const HtmlPageCondition& cond)
{
    DisplayArea a;
    // Example: DispWidth 1024 and HSpace 160 give W = 1024 - 160 - 16 = 848. The frame's spacing
    // comes off only when FrameUse is exactly 1.
    a.W = cond.DispWidth - cond.HSpace - 16;
    a.H = cond.DispHeight - cond.VSpace - 16;
    if (cond.FrameUse == 1) {
        a.W -= cond.FHSpace;
        a.H -= cond.FVSpace;
    }
    return a;
}

QString HtmlAreaLabel(const HtmlPageCondition& cond)
{
    const DisplayArea a = HtmlDisplayArea(cond);
    // A zero height gives "?" instead of dividing by zero; a negative height still yields a
    // number.
    const QString ratio = a.H != 0 ? QString::number(double(a.W) / a.H, 'f', 2) : QStringLiteral("?");
    return QStringLiteral("表示エリア : ") + QString::number(a.W) + QStringLiteral("×") + QString::number(a.H) +
           QStringLiteral(" ﾋﾟｸｾﾙ  (ｱｽﾍﾟｸﾄ比 : ") + ratio + QStringLiteral(")");
}

std::optional<int> HtmlThumbsThatFit(const HtmlPageCondition& cond)
{
    const DisplayArea a = HtmlDisplayArea(cond);
    // Each cell takes the thumbnail width, its padding on both sides and 6 more: ThumbWidth 100
    // with padding 2 gives 110.
    const double cell = double(cond.ThumbWidth) + 2.0 * cond.ThumbCellpadding + 6;
    if (a.H <= 0 || cell <= 0)
        return std::nullopt;
    // The table border on both sides and 2 more come off the width first: W 848, border 1, cell
    // 110 gives floor(844 / 110) = 7.
    const double n = std::floor((a.W - 2.0 * cond.ThumbBorder - 2) / cell);
    // The negated test also rejects NaN; the upper limit keeps the count within the int16_t that
    // ThumbsPerRow stores.
    if (!(n >= 1) || n > 32767)
        return std::nullopt;
    return int(n);
}

int HtmlThumbRows(int entryN, int perRow)
{
    if (entryN <= 0 || perRow <= 0)
        return 0;
    // Ceiling division: 7 entries at 3 per row give 6 / 3 + 1 = 3 rows.
    return (entryN - 1) / perRow + 1;
}

bool UpdateThumbsPerRow(HtmlPageCondition& cond, int entryN, int requested)
{
    const std::optional<int> n = HtmlThumbsThatFit(cond);
    if (!n)
        return false;
    // -1 takes the fitting count; any other request is used as given, even above what fits, but
    // only when at least one thumbnail fits.
    const int perRow = requested == -1 ? *n : requested;
    if (perRow < 1)
        return false;
    cond.ThumbsPerRow = int16_t(perRow);
    cond.ThumbRows = int16_t(HtmlThumbRows(entryN, perRow));
    return true;
}

int ThumbsPerRowBound(const HtmlPageCondition& cond)
{
    // Unlike HtmlDisplayArea, this takes off only 8 and ignores the border and padding, so the
    // bound can exceed HtmlThumbsThatFit.
    int a = cond.DispWidth - cond.HSpace - 8;
    if (cond.FrameUse == 1)
        a -= cond.FHSpace;
    if (cond.ThumbWidth <= 0)
        return 0;
    return int(std::floor(double(a) / cond.ThumbWidth));
}

PerRowAnswer ReadThumbsPerRow(const QString& answer, int current, int bound, int& value)
{
    if (answer.isEmpty())
        return PerRowAnswer::Cancelled;
    const QString t = answer.trimmed();
    bool ok = false;
    const double v = t.toDouble(&ok);
    bool ascii = !t.isEmpty();
    for (const QChar c : t)
        ascii = ascii && c.unicode() < 128;
    if (!ok || !ascii || !std::isfinite(v))
        return PerRowAnswer::NotNumeric;
    if (v < 1)
        return PerRowAnswer::BelowOne;
    if (v > 32767)
        return PerRowAnswer::TooLarge;
    // Rounding happens after the range checks, so 0.6 is refused as below one rather than becoming
    // 1. The rounded value is what is compared with bound and current.
    const int whole = int(std::nearbyint(v));
    if (whole > bound)
        return PerRowAnswer::AboveBound;
    if (whole == current)
        return PerRowAnswer::Same;
    value = whole;
    return PerRowAnswer::Accepted;
}

int FontPointToListIndex(int points)
{
    for (int i = 0; i < 7; ++i) {
        if (kFontPoints[i] == points)
            return i;
    }
    // A point size not in the table falls back to the first item.
    return 0;
}

int ColorListIndex(int32_t colour)
{
    for (int i = 0; i < 9; ++i) {
        if (kColorValues[i] == colour)
            return i;
    }
    // 9 is one past the table and names the custom-colour item.
    return 9;
}

int OverScanListIndex(float overScan)
{
    // Example: 1.1 gives (0.1 × 50) = 5. Values at or below 1 clamp to 0, and values from 1.2 up
    // clamp to 10.
    const double i = std::nearbyint((double(overScan) - 1) * 50);
    return int(std::clamp(i, 0.0, 10.0));
}

QString HtmlMakerCaption(int entryN, const QString& pageName)
{
    return QStringLiteral("HTMLページメーカー") + QStringLiteral("　写真枚数 : ") + QString::number(entryN) +
           QStringLiteral("　HTMLページ : ") + pageName;
}

PhotoTableAction PhotoTableClickAction(int row, int col, int rowSel, int colSel, int entryN)
{
    PhotoTableAction a;
    if (entryN < 1)
        return a;
    // The selection's two ends may come in either order.
    const int lo = std::min(row, rowSel), hi = std::max(row, rowSel);
    // A drag from column 1 to column 6 selects whole rows for deletion; the last row is clipped to
    // entryN.
    if (col == 1 && colSel == 6 && lo >= 1) {
        a.first = lo;
        a.last = std::min(hi, entryN);
        a.kind = a.first == a.last                    ? PhotoTableAction::DeleteOne
                 : (a.first == 1 && a.last == entryN) ? PhotoTableAction::DeleteAll
                                                      : PhotoTableAction::DeleteRange;
        return a;
    }
    // Numbering is offered only when column 3 covers exactly rows 1 to entryN.
    if (col == 3 && colSel == 3 && lo == 1 && hi == entryN) {
        a.kind = PhotoTableAction::Number;
        return a;
    }
    // For a single cell, column 2 inserts and columns 3 to 6 edit. Any other column still fills
    // first, last and col but leaves kind None.
    if (row == rowSel && col == colSel && row >= 1 && row <= entryN) {
        a.first = a.last = row;
        a.col = col;
        if (col == 2)
            a.kind = PhotoTableAction::Insert;
        else if (col >= 3 && col <= 6)
            a.kind = PhotoTableAction::Edit;
        return a;
    }
    return a;
}

} // namespace zv
