// The web-engine plug-in: the browser window's page drawn by Qt WebEngine. Loaded by the
// program the first time a page is shown (app/dialogs/browserpageloader.cpp).

#include "app/dialogs/browserpage.h"

#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

class WebEnginePage final : public QWebEngineView, public zv::BrowserPage
{
public:
    WebEnginePage(QWidget* parent, const Events& events) : QWebEngineView(parent)
    {
        connect(this, &QWebEngineView::loadStarted, this, [events] {
            if (events.loadStarted)
                events.loadStarted();
        });
        connect(this, &QWebEngineView::loadFinished, this, [events] {
            if (events.loadFinished)
                events.loadFinished();
        });
        connect(this, &QWebEngineView::titleChanged, this, [events] {
            if (events.titleChanged)
                events.titleChanged();
        });
        connect(page(), &QWebEnginePage::renderProcessTerminated, this,
                [events](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                    if (events.renderProcessEnded)
                        events.renderProcessEnded(status == QWebEnginePage::NormalTerminationStatus);
                });
    }

    QWidget* widget() override { return this; }
    void load(const QUrl& url) override { QWebEngineView::load(url); }
    void back() override { QWebEngineView::back(); }
    void forward() override { QWebEngineView::forward(); }
    void reload() override { QWebEngineView::reload(); }
    void stop() override { QWebEngineView::stop(); }
    QUrl url() const override { return QWebEngineView::url(); }
    QString title() const override { return QWebEngineView::title(); }

protected:
    // A page that opens another window (the built site's thumbnails open their display page
    // so) shows it here in place: the engine has no window of its own for it and would keep
    // the click without a word.
    QWebEngineView* createWindow(QWebEnginePage::WebWindowType) override { return this; }
};

} // namespace

extern "C" Q_DECL_EXPORT zv::BrowserPage* zvMakeBrowserPage(QWidget* parent, const zv::BrowserPage::Events& events)
{
    return new WebEnginePage(parent, events);
}
