/*
 * Window rules with no widget state: placement keeps the requested rectangle or falls back to a
 * share of the screen, pageTop stacks the page under whatever bars are shown, and visited moves an
 * address to the front of the history.
 */
#include "app/dialogs/browserrules.h"

#include "platform/text/rounding.h"

namespace zv {

QRect BrowserRules::placement(const BrowserRequest& r, double screenWidth, double screenHeight)
{
    if (r.BrowserWidth > screenWidth / 10)
        return QRect(r.BrowserLeft, r.BrowserTop, r.BrowserWidth, r.BrowserHeight);
    // Default example: a 19200 by 12000 screen gives a 16320 by 10200 window, with its left at
    // 2592 and its top at 1188.
    const double width = screenWidth * 0.85;
    const double height = screenHeight * 0.85;
    return QRect(clampToInt32((screenWidth - width) * 0.9), clampToInt32((screenHeight - height) * 0.66),
                 clampToInt32(width), clampToInt32(height));
}

int BrowserRules::pageTop(bool toolbarShown, int toolbarTop, int toolbarHeight, bool addressShown, int addressTop,
                          int addressHeight)
{
    if (!toolbarShown && !addressShown)
        return toolbarTop;
    if (!addressShown)
        return toolbarTop + toolbarHeight;
    if (!toolbarShown)
        return toolbarTop + addressHeight;
    return addressTop + addressHeight;
}

QStringList BrowserRules::visited(const QStringList& history, const QString& address)
{
    QStringList list = history;
    // Only the first equal entry is removed, so a history built only through this function never
    // holds duplicates.
    const qsizetype at = list.indexOf(address);
    if (at >= 0)
        list.removeAt(at);
    list.prepend(address);
    return list;
}

} // namespace zv
