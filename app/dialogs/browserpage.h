#pragma once
// The page area of the browser window (frmBrowser). The web engine that draws it is a
// plug-in of its own (libzv_webpage.so, beside the program's libraries), loaded when the
// first page is shown: the engine's libraries are many and large, and most sessions never
// open a page. The plug-in shares no code of ours, so this is plain C++ with callbacks.

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace zv {

class BrowserPage
{
public:
    // What the page tells its window.
    struct Events
    {
        std::function<void()> loadStarted;
        std::function<void()> loadFinished;
        std::function<void()> titleChanged;
        // The renderer ended; normal is false for a crash, a kill or lack of memory.
        std::function<void(bool normal)> renderProcessEnded;
    };

    virtual ~BrowserPage() = default;

    // The page's widget, a child of the window it was made for (which owns it).
    virtual QWidget* widget() = 0;
    virtual void load(const QUrl& url) = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
};

// The plug-in's one entry point, an extern "C" function of this name: a page inside parent.
using MakeBrowserPage = BrowserPage* (*)(QWidget* parent, const BrowserPage::Events& events);
inline constexpr char kMakeBrowserPageSymbol[] = "zvMakeBrowserPage";

// The plug-in's entry point, loaded at the first call; nullptr when it cannot be loaded, with
// the reason in failure.
MakeBrowserPage browserPageMaker(QString* failure = nullptr);
// For a program that links the engine itself (the browser helper): the entry point to use,
// with no plug-in loaded.
void useBrowserPageMaker(MakeBrowserPage maker);

} // namespace zv
