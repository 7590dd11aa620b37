#pragma once
// Opening a web page (a help page, a site the program built) in the desktop's browser.
// Windows below the main window get a PageOpener handed in, so that tests can record the
// pages instead of starting a browser. The page goes to the desktop as a file URL, never
// through a command line, so no file name can turn into a command. UI thread.

#include <QString>

namespace zv {

class PageOpener
{
public:
    virtual ~PageOpener() = default;
    // True when the desktop took the page; false when no browser could show it.
    virtual bool openPage(const QString& path) = 0;
};

// The desktop's own browser (QDesktopServices with a file URL).
class DesktopPageOpener : public PageOpener
{
public:
    bool openPage(const QString& path) override;
};

} // namespace zv
