/*
 * Pure rules for the thumbnail popups and the overlaid pane's edge. editMenu turns the focus
 * picture's state into enabled flags, pasteDialogPlace keeps the naming dialog inside the work
 * area in twips, and revealsListPane tests the pointer against the current tab's band.
 */
#include "app/mainwindow/thumbnails/thumbmenurules.h"

namespace zv {

namespace {
// The naming dialog's size in twips, which the placement keeps on the work area.
constexpr int kDialogWidth = 4680;
constexpr int kDialogHeight = 4020;
constexpr int kBelowPointer = 720;
} // namespace

EditMenuFlags ThumbMenuRules::editMenu(bool otherSelected, bool nonOverScan, bool fileNameShown, bool dateShown,
                                       bool renamed, bool exhibitionSettings)
{
    EditMenuFlags f;
    // With another picture also selected all six items stay enabled; otherwise each pair enables
    // only the item that changes the focus picture's current state.
    if (!otherSelected) {
        f.mnuNonOverScan = !nonOverScan;
        f.mnuDoOverScan = nonOverScan;
        f.mnuDispFileName = !fileNameShown;
        f.mnuNoDispFileName = fileNameShown;
        f.mnuDispDate = !dateShown;
        f.mnuNoDispDate = dateShown;
    }
    f.mnuBackFileName = !exhibitionSettings && renamed;
    return f;
}

// Example: a press at (12000, 5000) in a work area ending at 15360 gives left 15360 - 4680 = 10680
// and top 5720, which already fits at the bottom.
QPoint ThumbMenuRules::pasteDialogPlace(QPoint pressTwips, const QRect& workAreaTwips)
{
    int left = pressTwips.x();
    int top = pressTwips.y() + kBelowPointer;
    const int right = workAreaTwips.left() + workAreaTwips.width();
    const int bottom = workAreaTwips.top() + workAreaTwips.height();
    if (right < left + kDialogWidth)
        left = right - kDialogWidth;
    if (bottom < top + kDialogHeight)
        top = bottom - kDialogHeight;
    return QPoint(left, top);
}

// The bands are about 120 pixels tall with excluded ends, so a y of 142 or 143 lies in none of
// them.
bool ThumbMenuRules::revealsListPane(int tab, double x, double y)
{
    if (x >= 8)
        return false;
    switch (tab) {
    case 0:
        return y > 22 && y < 142;
    case 1:
        return y > 143 && y < 262;
    case 2:
        return y > 263 && y < 382;
    case 3:
        return y > 383 && y < 502;
    default:
        return false;
    }
}

} // namespace zv
