/*
 * A browser window whose page comes from a factory (browserPageMaker) and is made only after the
 * window is first drawn. layOut places the toolbar, address combo box, page and status bar from
 * twip sizes. Page events arrive through the m_events callbacks, which set m_busy and refresh the
 * title and address history. A 5 ms timer shows a working message while m_busy and restores the
 * page title once it clears. An address requested before the page exists waits in m_pendingUrl
 * until makePage loads it.
 */
#include "app/dialogs/frmBrowser.h"

#include "app/dialogs/twips.h"
#include "app/foundation/firstdraw.h"
#include "platform/prompt/prompt.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include <unistd.h>

namespace zv {

namespace {

QUrl urlOf(const QString& address)
{
    // A page file is given by its path; everything else is an address as typed.
    if (QFileInfo(address).isAbsolute() && QFileInfo::exists(address))
        return QUrl::fromLocalFile(address);
    // Anything else goes through QUrl::fromUserInput, which, for example, gives a bare host name
    // an http scheme.
    return QUrl::fromUserInput(address);
}

} // namespace

// This only sets an environment variable, so it has effect only if called before the web engine
// starts.
void frmBrowser::prepareApplication()
{
    // The web engine's sandbox refuses to start for the root user and takes the whole
    // process down with it; for root alone the engine runs without it (its documented
    // switch). A value the user set is left as it is.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

bool frmBrowser::engineAvailable()
{
    // Without its helper program the engine ends the process at the first page.
    const QString set = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    // An explicit QTWEBENGINEPROCESS_PATH takes precedence; otherwise the helper is looked for in
    // Qt's library-executables folder.
    const QString helper = !set.isEmpty() ? set
                                          : QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) +
                                                QStringLiteral("/QtWebEngineProcess");
    // Both an executable helper and a page factory are required.
    return QFileInfo(helper).isExecutable() && browserPageMaker();
}

bool frmBrowser::canStart()
{
    if (engineAvailable())
        return true;
    // Tells the user and returns false, so showPage creates no window.
    msgBox(QStringLiteral("ページを表示するブラウザを起動できません。"), MsgButtons::OK, QStringLiteral("Zendravolist"),
           MsgIcon::Exclamation);
    return false;
}

frmBrowser* frmBrowser::showPage(QPointer<frmBrowser>& slot, const BrowserRequest& request, QWidget* parent)
{
    // A live window skips the engine check. An empty slot, left when the window closed and deleted
    // itself, leads to a new check and a new window.
    if (!slot && !canStart())
        return nullptr;
    if (!slot) {
        slot = new frmBrowser(request, parent);
        // The window deletes itself on close, which empties the QPointer slot so the next call
        // builds a fresh window.
        slot->setAttribute(Qt::WA_DeleteOnClose);
        slot->show();
    }
    // With a live window, a later call only brings it forward; that call's request is not loaded.
    slot->raise();
    slot->activateWindow();
    return slot;
}

frmBrowser::frmBrowser(const BrowserRequest& request, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBrowser"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);

    tbToolBar = new QToolBar(this);
    tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
    tbToolBar->setIconSize(QSize(24, 24));
    struct Button
    {
        const char* key;
        const char* tip;
        QStyle::StandardPixmap icon;
    };
    // The action object names are the keys that tbToolBar_ButtonClick compares.
    const Button buttons[] = {{"Back", "戻る", QStyle::SP_ArrowBack},
                              {"Forward", "進む", QStyle::SP_ArrowForward},
                              {"Stop", "中止", QStyle::SP_BrowserStop},
                              {"Refresh", "再表示", QStyle::SP_BrowserReload}};
    for (const Button& b : buttons) {
        QAction* action = tbToolBar->addAction(style()->standardIcon(b.icon), QString::fromUtf8(b.tip));
        action->setObjectName(QString::fromLatin1(b.key));
        action->setToolTip(QString::fromUtf8(b.tip));
    }

    picAddress = new QWidget(this);
    picAddress->setObjectName(QStringLiteral("picAddress"));
    lblAddress = new QLabel(QStringLiteral("ｱﾄﾞﾚｽ(&A):"), picAddress);
    lblAddress->setObjectName(QStringLiteral("lblAddress"));
    lblAddress->adjustSize();
    lblAddress->move(twipsToPixels(45), twipsToPixels(60));
    cboAddress = new QComboBox(picAddress);
    cboAddress->setObjectName(QStringLiteral("cboAddress"));
    cboAddress->setEditable(true);
    // With NoInsert, typed addresses enter the list only through navigationCompleted, not through
    // the combo box itself.
    cboAddress->setInsertPolicy(QComboBox::NoInsert);
    lblAddress->setBuddy(cboAddress);

    // m_busy is on from load start to load finish; the timer reads it.
    m_events.loadStarted = [this] { m_busy = true; };
    m_events.loadFinished = [this] {
        m_busy = false;
        navigationCompleted();
        if (onPageLoaded)
            onPageLoaded();
    };
    // While loading, the timer owns the title, so title changes are shown only when idle.
    m_events.titleChanged = [this] {
        if (!m_busy)
            showLocationName();
    };
    // A page whose renderer ended (crashed, killed, out of memory) leaves this window empty
    // with a notice; the program goes on.
    m_events.renderProcessEnded = [this](bool normal) { renderProcessEnded(normal); };
    QString failure;
    // A null factory leaves the placeholder widget in place with a failure message, and navigate
    // then does nothing.
    m_make = browserPageMaker(&failure);
    // Placeholder for the page's widget until makePage swaps the real one in.
    brwWebBrowser = new QWidget(this);
    brwWebBrowser->setObjectName(QStringLiteral("brwWebBrowser"));
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    if (!m_make)
        StatusBar1->showMessage(QStringLiteral("ページを表示できませんでした。(") + failure + QLatin1Char(')'));

    timTimer = new QTimer(this);
    timTimer->setObjectName(QStringLiteral("timTimer"));
    timTimer->setInterval(5);
    if (m_make)
        callWhenDrawn(this, [this] { makePage(); });

    connect(timTimer, &QTimer::timeout, this, &frmBrowser::timTimer_Timer);
    connect(tbToolBar, &QToolBar::actionTriggered, this, &frmBrowser::tbToolBar_ButtonClick);
    connect(cboAddress, &QComboBox::activated, this, [this] { addressChosen(); });
    connect(cboAddress->lineEdit(), &QLineEdit::returnPressed, this, [this] { addressChosen(); });

    Form_Load(request);
}

frmBrowser::~frmBrowser()
{
    // The page goes first: what it reports while it ends still finds the whole window.
    delete brwWebBrowser;
}

void frmBrowser::Form_Load(const BrowserRequest& request)
{
    // Placement, tools, the first page.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1280 x 1024 screen is assumed for placement.
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1280, 1024);
    const QRect place =
        BrowserRules::placement(request, pixelsToTwips(screenSize.width()), pixelsToTwips(screenSize.height()));
    setGeometry(twipsToPixels(place.x()), twipsToPixels(place.y()), twipsToPixels(place.width()),
                twipsToPixels(place.height()));
    m_toolsShown = request.BrowserToolsShown;
    tbToolBar->setVisible(m_toolsShown);
    picAddress->setVisible(m_toolsShown);
    // The combo box sits 15 twips below the label inside the address strip.
    cboAddress->move(twipsToPixels(50), lblAddress->y() + lblAddress->height() + twipsToPixels(15));
    if (!request.BrowserURL.isEmpty()) {
        // m_suppress makes addressChosen ignore the combo box while it is filled in code.
        m_suppress = true;
        cboAddress->addItem(request.BrowserURL);
        cboAddress->setEditText(request.BrowserURL);
        m_suppress = false;
        if (m_make) {
            // Busy from the start: the engine's start is part of the wait for the page.
            m_busy = true;
            timTimer->start();
            // The first address waits in m_pendingUrl because the page is made only after the
            // window is drawn.
            m_pendingUrl = urlOf(request.BrowserURL);
        }
    }
    // layOut does nothing while m_loading is set; it is cleared here before the first full layout.
    m_loading = false;
    layOut();
}

void frmBrowser::makePage()
{
    // Runs once: after the page exists, or when there is no factory, a call does nothing.
    if (m_page || !m_make)
        return;
    m_page = m_make(this, m_events);
    // The placeholder is deleted only after brwWebBrowser points at the page widget, so layOut and
    // the destructor always reach a live widget.
    QWidget* area = brwWebBrowser;
    brwWebBrowser = m_page->widget();
    brwWebBrowser->setObjectName(QStringLiteral("brwWebBrowser"));
    delete area;
    layOut();
    brwWebBrowser->show();
    // Loads the address that Form_Load or navigate stored before the page existed.
    if (!m_pendingUrl.isEmpty()) {
        timTimer->start();
        m_page->load(m_pendingUrl);
        m_pendingUrl.clear();
    }
}

void frmBrowser::renderProcessEnded(bool normal)
{
    // A normal end is ignored. Any other end clears the busy state and stops the timer, so the
    // working message is replaced by the failure text.
    if (normal)
        return;
    m_busy = false;
    timTimer->stop();
    StatusBar1->showMessage(QStringLiteral("ページを表示できませんでした。"));
}

void frmBrowser::timTimer_Timer()
{
    // Every 5 ms while busy, the title and status show the working text. On the first tick after
    // m_busy clears, the timer stops and the page title returns.
    if (m_busy) {
        setWindowTitle(QStringLiteral("作業中..."));
        StatusBar1->showMessage(QStringLiteral("作業中..."));
    } else {
        timTimer->stop();
        showLocationName();
    }
}

void frmBrowser::tbToolBar_ButtonClick(QAction* action)
{
    if (!m_page)
        return;
    // The timer restarts for every button so the load shows the working text; Stop halts it again
    // at once and shows the title.
    timTimer->start();
    const QString key = action->objectName();
    if (key == QLatin1String("Back"))
        m_page->back();
    else if (key == QLatin1String("Forward"))
        m_page->forward();
    else if (key == QLatin1String("Refresh"))
        m_page->reload();
    else if (key == QLatin1String("Stop")) {
        timTimer->stop();
        m_page->stop();
        m_busy = false;
        showLocationName();
    }
}

QString frmBrowser::locationUrl() const
{
    const QUrl url = m_page ? m_page->url() : QUrl();
    // Local files appear as plain paths, which urlOf accepts back as page files.
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

QString frmBrowser::locationName() const
{
    return m_page ? m_page->title() : QString();
}

void frmBrowser::navigate(const QString& address)
{
    if (!m_make)
        return;
    timTimer->start();
    // Before the page exists, the address is stored and the window marked busy; makePage loads it
    // later.
    if (!m_page) {
        m_busy = true;
        m_pendingUrl = urlOf(address);
        return;
    }
    m_page->load(urlOf(address));
}

void frmBrowser::addressChosen()
{
    if (m_suppress)
        return;
    navigate(cboAddress->currentText());
}

void frmBrowser::showLocationName()
{
    setWindowTitle(locationName());
    StatusBar1->showMessage(locationName());
}

void frmBrowser::navigationCompleted()
{
    showLocationName();
    const QString address = locationUrl();
    if (address.isEmpty())
        return;
    // The current items and the new address go to BrowserRules::visited. Its result replaces the
    // list, and its first entry is selected with m_suppress set so no navigation follows.
    QStringList history;
    for (int i = 0; i < cboAddress->count(); ++i)
        history << cboAddress->itemText(i);
    m_suppress = true;
    cboAddress->clear();
    cboAddress->addItems(BrowserRules::visited(history, address));
    cboAddress->setCurrentIndex(0);
    m_suppress = false;
}

void frmBrowser::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layOut();
}

void frmBrowser::layOut()
{
    if (m_loading)
        return;
    const int w = width();
    const int toolbarHeight = twipsToPixels(540);
    const int addressHeight = twipsToPixels(675);
    tbToolBar->setGeometry(0, 0, w, toolbarHeight);
    // When the toolbar is hidden, the address strip moves up to the top.
    const int addressTop = tbToolBar->isVisibleTo(this) ? toolbarHeight : 0;
    picAddress->setGeometry(0, addressTop, w, addressHeight);
    const int inner = w - twipsToPixels(100);
    cboAddress->resize(inner, cboAddress->sizeHint().height());
    // pageTop receives the visibility, top and height of both strips and returns where the page
    // starts.
    const int top = BrowserRules::pageTop(tbToolBar->isVisibleTo(this), 0, toolbarHeight, picAddress->isVisibleTo(this),
                                          addressTop, addressHeight);
    const int statusHeight = StatusBar1->sizeHint().height();
    StatusBar1->setGeometry(0, height() - statusHeight, w, statusHeight);
    // The page is inset 50 twips on each side, because inner is the width less 100 twips. It fills
    // the height between the strips and the status bar, clamped at zero.
    brwWebBrowser->setGeometry(twipsToPixels(50), top, inner, std::max(0, height() - top - statusHeight));
}

} // namespace zv
