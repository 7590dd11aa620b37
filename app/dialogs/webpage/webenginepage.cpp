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
};

} // namespace

extern "C" Q_DECL_EXPORT zv::BrowserPage* zvMakeBrowserPage(QWidget* parent, const zv::BrowserPage::Events& events)
{
    return new WebEnginePage(parent, events);
}
