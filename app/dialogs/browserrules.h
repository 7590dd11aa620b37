#pragma once
// The rules of the built-in browser window, apart from the window: where it is
// placed, where the page starts under the toolbar and address bar, and the address
// history of its address box. Lengths in twips.

#include <QRect>
#include <QStringList>

namespace zv {

// What a caller hands the browser window when it asks for a page.
struct BrowserRequest
{
    QString BrowserURL;             // a web address or the path of a page file; empty: no page
    bool BrowserToolsShown = false; // the toolbar and the address box
    int BrowserWidth = 0;           // not more than a tenth of the screen: default placement
    int BrowserHeight = 0;
    int BrowserLeft = 0;
    int BrowserTop = 0;
};

struct BrowserRules
{
    // The window's place and size on a screen of the given size.
    static QRect placement(const BrowserRequest& request, double screenWidth, double screenHeight);

    // The page's top edge: under whatever of the toolbar and the address bar is shown.
    // When only the address bar is shown it moves up to the toolbar's place.
    static int pageTop(bool toolbarShown, int toolbarTop, int toolbarHeight, bool addressShown, int addressTop,
                       int addressHeight);

    // The address list after a visit: an equal entry (exact comparison) leaves its
    // place, and the address becomes the first entry.
    static QStringList visited(const QStringList& history, const QString& address);
};

} // namespace zv
