#pragma once
// frmBrowser: the program's own web-browser window for its help pages, the pages it
// makes and any address the user types. A toolbar (back, forward, stop, reload), an
// address box with the visited addresses, the page, and a status bar with the page
// title or the busy text.
//
// Callers describe the page in a BrowserRequest and call showPage(): one window per
// slot; while it is open a further request only brings it to the front. A caller that
// is a modal window itself may instead construct one and exec() it.
//
// Qt WebEngine wants prepareApplication() called before the QApplication is created. The
// engine itself is loaded with the first page (browserpage.h). A browser that cannot start
// (no engine plug-in or helper, a renderer that ends) only says so.

#include "app/dialogs/browserpage.h"
#include "app/dialogs/browserrules.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QStatusBar;
class QTimer;
class QToolBar;

namespace zv {

class frmBrowser : public QDialog
{
    Q_OBJECT
public:
    explicit frmBrowser(const BrowserRequest& request, QWidget* parent = nullptr);
    ~frmBrowser() override;

    // Before the QApplication: the engine's settings (for the root user, no sandbox). Its
    // shared OpenGL context is made when the engine is loaded (browserpage.h).
    static void prepareApplication();
    // True when the web engine can start here; canStart() tells the user when not.
    static bool engineAvailable();
    static bool canStart();
    // Shows the window of the slot for the request, or brings the open one to the front;
    // nullptr, after a notice, when no browser can start.
    static frmBrowser* showPage(QPointer<frmBrowser>& slot, const BrowserRequest& request, QWidget* parent = nullptr);

    // The page's address as the browser holds it, as text; the page's title.
    QString locationUrl() const;
    QString locationName() const;
    bool busy() const { return m_busy; }

    // Goes to the address typed into or picked from the address box.
    void navigate(const QString& address);
    // Starts the engine's page before the window is shown (a window of its own process shows
    // itself once it can answer); the page asked for then loads.
    void startPageUnshown() { makePage(); }
    // Told each time a page has loaded.
    std::function<void()> onPageLoaded;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load(const BrowserRequest& request);
    // Starts the engine's page in place of the empty area, and loads the address asked for
    // meanwhile. The engine takes a good part of a second to start on this thread, so the
    // window is drawn first.
    void makePage();
    // A renderer that ended other than normally leaves the page empty with a notice.
    void renderProcessEnded(bool normal);
    void timTimer_Timer();
    void tbToolBar_ButtonClick(QAction* action);
    void layOut();
    void showLocationName();
    void navigationCompleted();
    void addressChosen();

    bool m_loading = true;
    bool m_suppress = false;
    bool m_busy = false;
    bool m_toolsShown = false;
    MakeBrowserPage m_make = nullptr;
    BrowserPage::Events m_events;
    QUrl m_pendingUrl; // the address to load once the page is made

    QToolBar* tbToolBar;
    QWidget* picAddress;
    QLabel* lblAddress;
    QComboBox* cboAddress;
    // The page (the engine's view); an empty area until it is made, or when the engine could
    // not be loaded.
    QWidget* brwWebBrowser;
    BrowserPage* m_page = nullptr;
    QStatusBar* StatusBar1;
    QTimer* timTimer;
};

} // namespace zv
