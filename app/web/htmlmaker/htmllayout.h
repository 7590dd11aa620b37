#pragma once
// The widget-free arithmetic of the HTML page maker window: the display area and the
// thumbnails that fit in a row, the user's count per row, the settings lists' look-ups,
// the window caption, and what a click on the photo table asks for.

#include "app/web/htmlmaker/htmlrecords.h"

#include <QString>

#include <optional>

namespace zv {

// The usable area of the display: width less the browser's (and the frame's) space, less 16.
struct DisplayArea
{
    int W = 0, H = 0;
};
DisplayArea HtmlDisplayArea(const HtmlPageCondition& cond);
// "表示エリア : 848×522 ﾋﾟｸｾﾙ  (ｱｽﾍﾟｸﾄ比 : 1.62)".
QString HtmlAreaLabel(const HtmlPageCondition& cond);
// The thumbnails that fit in one row with the table's border and cell padding; nothing
// when not one fits (or the area is degenerate).
std::optional<int> HtmlThumbsThatFit(const HtmlPageCondition& cond);
// Rows of the thumbnail page: 0 for an empty list.
int HtmlThumbRows(int entryN, int perRow);

// UpdateThumbsPerRow without its display: the new count (requested, or the fitting one for
// -1) and rows written into cond; false (cond unchanged) when nothing fits.
bool UpdateThumbsPerRow(HtmlPageCondition& cond, int entryN, int requested);

// The upper bound offered by AskThumbsPerRow.
int ThumbsPerRowBound(const HtmlPageCondition& cond);
enum class PerRowAnswer { Cancelled, NotNumeric, BelowOne, AboveBound, TooLarge, Same, Accepted };
// Reads an answer to the count question; value is the whole number when Accepted.
PerRowAnswer ReadThumbsPerRow(const QString& answer, int current, int bound, int& value);

// The lists' look-ups.
int FontPointToListIndex(int points);
// The entry 0..8 of the colour list holding that colour, 9 ("色指定") for another.
int ColorListIndex(int32_t colour);
int OverScanListIndex(float overScan);

// "HTMLページメーカー　写真枚数 : n　HTMLページ : name".
QString HtmlMakerCaption(int entryN, const QString& pageName);

// What a click on the photo table means, from its current cell (row, col) and the other end
// of its selection (rowSel, colSel).
struct PhotoTableAction
{
    enum Kind { None, DeleteOne, DeleteRange, DeleteAll, Number, Insert, Edit } kind = None;
    int first = 0, last = 0; // rows (1-based) for deletions; the row for Insert and Edit
    int col = 0;             // the column for Edit
};
PhotoTableAction PhotoTableClickAction(int row, int col, int rowSel, int colSel, int entryN);

} // namespace zv
