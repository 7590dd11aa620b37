#include "app/mainwindow/shell/frmMain.h"

#include "app/dialogs/typedfield.h"
#include "app/foundation/starttables.h"
#include "app/foundation/startupvalues.h"
#include "app/mainwindow/navigation/clsListView.h"
#include "app/mainwindow/shell/frmMainViewing.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "app/mainwindow/shell/shellrules.h"
#include "control/album/ORVI.h"
#include "platform/printing/printcontrol.h"
#include "platform/prompt/prompt.h"
#include "platform/text/datevalue.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QThreadPool>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace zv {

namespace {

const char* const kTimerNames[] = {
    "Timer1", "Timer2",  "Timer3",  "Timer4",           "Timer5",    "Timer6",     "Timer7",    "Timer8",
    "Timer9", "Timer10", "Timer11", "tmrOpenNodeReset", "tmrListOn", "tmrListOff", "tmrPicDel", "tmrSelectedPicMove"};

} // namespace

frmMain::frmMain(StartupValues& startup, StartTables& tables, QSettings& registry, BookShelfFactory shelves,
                 QWidget* parent)
    : QMainWindow(parent), m_startup(startup), m_tables(tables), m_registry(registry),
      m_shelfFactory(std::move(shelves))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Zendravolist "));
    // The window's painting hands parts of its large images to Qt's shared pool and waits for
    // them. Its threads ended after half a minute without work, and the next painting waited
    // for new ones to start (a trace at load 35 showed the window's thread asleep 232 ms until
    // a new thread of that pool ran its part). Once made, they stay.
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    // Every input box the program shows takes what is typed or pasted as every other box.
    InstallTypedInputBoxes();
    buildWindow();
}

frmMain::~frmMain()
{
    // The parts beside the window (navigation, thumbnail view ...) hold pointers to its
    // widgets: they go first, while the widgets still exist.
    const QObjectList children = this->children();
    for (QObject* child : children) {
        if (!child->isWidgetType() && !qobject_cast<QTimer*>(child) && !qobject_cast<QLayout*>(child) &&
            !qobject_cast<QAction*>(child))
            delete child;
    }
}

orvi::IORVI& frmMain::ORVI1()
{
    return *m_orvi;
}

void frmMain::buildWindow()
{
    m_menus = std::make_unique<MainMenus>(*this);
    buildToolBar();
    buildStatusBar();

    // The client area has no layout manager: ArrangeWindowLayout places the tab strip, the
    // left pane, the thumbnail view and the picture pane in it, so that the pane can lie
    // over the thumbnails.
    m_displayArea = new QWidget(this);
    m_displayArea->setObjectName(QStringLiteral("displayArea"));
    m_displayArea->setAutoFillBackground(true);
    m_displayArea->setMinimumSize(320, 240);
    m_listPane = new QWidget(m_displayArea);
    m_listPane->setObjectName(QStringLiteral("fraListView"));
    setCentralWidget(m_displayArea);

    // The control: invisible, placed over status panel 2 by the album open while it works.
    m_orvi = new orvi::ORVI(this);
    m_orvi->setObjectName(QStringLiteral("ORVI1"));
    m_orvi->hide();
    connect(m_orvi, &orvi::ORVI::ErrOccur, this, [](const QString& Msg) {
        msgBox(QStringLiteral("ORVI1 Error Message : ") + Msg, MsgButtons::OK, QStringLiteral("Zendravolist"));
    });

    m_printer = new PrintControl(this);
    m_printer->setObjectName(QStringLiteral("VSPrinter1"));
    m_printer->hide();

    for (const char* name : kTimerNames) {
        auto* t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        m_timers.append(t);
    }
    connect(m_menus->item(QStringLiteral("mnuFileExit")), &QAction::triggered, this, &QWidget::close);
}

void frmMain::buildToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("tbToolBar"));
    m_toolBar->setObjectName(QStringLiteral("tbToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(24, 24));
    struct Button
    {
        int group;
        const char* key;
        const char* tip;
        QStyle::StandardPixmap icon;
    };
    static const Button buttons[] = {
        {1, "新規アルバム作成", "新規アルバム作成", QStyle::SP_FileDialogNewFolder},
        {1, "アルバムを開く", "アルバムを開く", QStyle::SP_DirOpenIcon},
        {2, "アルバムに写真を追加", "アルバムに写真を追加", QStyle::SP_FileIcon},
        {2, "スキャナー使用写真追加", "スキャナー使用写真追加", QStyle::SP_DriveCDIcon},
        {3, "本棚を開く", "本棚を開く", QStyle::SP_DirHomeIcon},
        {3, "アルバムリスト", "アルバムリスト表示/非表示", QStyle::SP_FileDialogListView},
        {4, "前スライド", "前スライド", QStyle::SP_MediaSeekBackward},
        {4, "停止", "停止", QStyle::SP_MediaStop},
        {4, "次スライド", "スライドショースタート", QStyle::SP_MediaPlay},
        {4, "一時停止", "一時停止", QStyle::SP_MediaPause},
        {5, "現スライドから", "現スライドから", QStyle::SP_MediaSkipForward},
        {5, "選択スライドのみ", "選択スライドのみ", QStyle::SP_DialogApplyButton},
        {6, "プリントメーカー", "プリントメーカーを開く", QStyle::SP_ComputerIcon},
        {7, "表示画面枚数", "全画面表示", QStyle::SP_DesktopIcon},
    };
    int group = 1;
    for (const Button& b : buttons) {
        if (b.group != group) {
            m_toolBar->addSeparator();
            group = b.group;
        }
        QAction* a = m_toolBar->addAction(style()->standardIcon(b.icon), QString::fromUtf8(b.key));
        a->setObjectName(QString::fromUtf8(b.key));
        a->setToolTip(QString::fromUtf8(b.tip));
    }
    m_realSizeMag = new QComboBox(m_toolBar);
    m_realSizeMag->setObjectName(QStringLiteral("cmbRealSizeMag"));
    m_realSizeMag->setToolTip(QStringLiteral("倍率指定表示"));
    m_realSizeMag->addItem(QStringLiteral("100%"));
    m_toolBar->addWidget(m_realSizeMag)->setObjectName(QStringLiteral("cmbRealSizeMagAction"));
    m_toolBar->actions().last()->setVisible(false);
}

namespace {

// A panel is as tall empty as with a line of text: a text put in (the open's "ﾌｧｲﾙｵｰﾌﾟﾝ中")
// never makes the status bar taller, which would lay the whole window out again and make its
// canvases afresh as the open starts.
void holdLineHeight(QLabel* label)
{
    label->setText(QStringLiteral("ﾌｧｲﾙｵｰﾌﾟﾝ中 300/300"));
    label->setMinimumHeight(label->minimumSizeHint().height());
    label->clear();
}

} // namespace

void frmMain::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("sbStatusBar"));
    bar->setSizeGripEnabled(true);
    // Panel widths in pixels: the counter, the progress panel, then two that stretch.
    const int widths[] = {90, 150, 0, 0};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(bar);
        label->setObjectName(QStringLiteral("sbStatusBarPanel%1").arg(i + 1));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        if (widths[i] > 0)
            label->setMinimumWidth(widths[i]);
        holdLineHeight(label);
        bar->addWidget(label, widths[i] > 0 ? 0 : 1);
        m_panels.append(label);
    }
    m_progress = new QProgressBar(bar);
    m_progress->setObjectName(QStringLiteral("prgProgress"));
    m_progress->setTextVisible(false);
    m_progress->setRange(0, 100);
    m_progress->hide();
}

QStatusBar* frmMain::sbStatusBar() const
{
    return const_cast<frmMain*>(this)->statusBar();
}

QString frmMain::panelText(int panel) const
{
    return panel >= 1 && panel <= m_panels.size() ? m_panels[panel - 1]->text() : QString();
}

void frmMain::setPanelText(int panel, const QString& text)
{
    if (panel >= 1 && panel <= m_panels.size())
        m_panels[panel - 1]->setText(text);
}

int frmMain::panelCount() const
{
    return int(m_panels.size());
}

QTimer* frmMain::timer(const QString& name) const
{
    for (QTimer* t : m_timers) {
        if (t->objectName() == name)
            return t;
    }
    return nullptr;
}

void frmMain::SetDisplayModeButton(int mode)
{
    static const char* const tips[] = {"全画面表示", "１枚/頁表",  "２枚/頁表示", "４枚/頁表示",
                                       "",           "ﾌﾙﾌﾚｰﾑ表示", "倍率指定表示"};
    static const char* const captions[] = {"ﾌﾙｽｸﾘｰﾝ表示", "１枚表示",    "２枚表示", "４枚表示", "",
                                           "ﾌﾙﾌﾚｰﾑ表示",  "倍率指定表示"};
    if (mode < 0 || mode > 6)
        return;
    const QString grid =
        QString::number(m_settings.FreeDispXN) + QStringLiteral("×") + QString::number(m_settings.FreeDispYN);
    const QString tip = mode == 4 ? QStringLiteral("自由枚数表示") + grid : QString::fromUtf8(tips[mode]);
    m_DispModeCaption = mode == 4 ? QStringLiteral("F:") + grid : QString::fromUtf8(captions[mode]);
    for (QAction* a : m_toolBar->actions()) {
        if (a->objectName() == QStringLiteral("表示画面枚数")) {
            a->setToolTip(tip);
            a->setText(m_settings.ToolCaption == 1 ? m_DispModeCaption : QStringLiteral("表示画面枚数"));
        }
        if (a->objectName() == QStringLiteral("cmbRealSizeMagAction"))
            a->setVisible(mode == 6);
    }
    if (m_settings.ToolCaption == 1)
        m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void frmMain::ShowFocusPicture()
{
    if (auto* viewing = findChild<frmMainViewing*>())
        viewing->ShowFocusPicture();
}

void frmMain::ProgressDisp(const QString& Msg, int Valuei, int Maxi, int StartStop)
{
    const ProgressShown shown = progressShown(Msg, Valuei, Maxi, m_progress->minimum(), m_progress->maximum());
    switch (StartStop) {
    case 1: {
        m_keptPanel1 = panelText(1);
        m_keptPanel2 = panelText(2);
        setPanelText(1, shown.text);
        m_progress->setValue(shown.value);
        // Over panel 2: 30 twips in from its left, 45 below the bar's top, 60 narrower.
        const QRect p2 = m_panels[1]->geometry();
        const int dx = int(30 / m_shell.TwipsPerPixelX + 0.5), dy = int(45 / m_shell.TwipsPerPixelY + 0.5);
        const int dw = int(60 / m_shell.TwipsPerPixelX + 0.5);
        m_progress->setGeometry(p2.left() + dx, dy, std::max(1, p2.width() - dw), int(195 / m_shell.TwipsPerPixelY));
        m_progress->show();
        m_progress->raise();
        break;
    }
    case 2:
        setPanelText(1, shown.text);
        m_progress->setValue(shown.value);
        break;
    case 0:
        setPanelText(1, m_keptPanel1);
        setPanelText(2, m_keptPanel2);
        m_progress->hide();
        break;
    default:
        break;
    }
    m_progress->repaint();
    statusBar()->repaint();
}

void frmMain::ProgressDispWithin(const QString& Msg, int Valuei, int Maxi, double part)
{
    const ProgressShown shown = progressShown(Msg, Valuei, Maxi, m_progress->minimum(), m_progress->maximum());
    const int span = m_progress->maximum() - m_progress->minimum();
    const double done = Maxi > 0 ? (std::clamp(Valuei, 1, Maxi) - 1 + std::clamp(part, 0.0, 1.0)) / Maxi : 0;
    const int value = m_progress->minimum() + int(done * span);
    if (panelText(1) != shown.text)
        setPanelText(1, shown.text);
    else if (value == m_progress->value())
        return;
    m_progress->setValue(value);
    m_progress->repaint();
    statusBar()->repaint();
}

void frmMain::closeEvent(QCloseEvent* event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    // A close while the shutdown runs is the shutdown's own business.
    if (m_shell.m_Unloading || !Form_Unload()) {
        event->ignore();
        return;
    }
    m_closed = true;
    event->accept();
}

void frmMain::showBookShelfWindow()
{
    // main() gives the opener before the window shows; without it the program is mis-composed.
    if (!m_bookShelfOpener)
        qFatal("The bookshelf window's opener was not given");
    BookShelfWindowState state;
    for (int slot = 0; slot < 5; ++slot)
        state.BookShelfObj[size_t(slot)] = m_shelves[size_t(slot)].get();
    state.BookShelfN = m_settings.BookShelfN;
    state.BookShelfNo = m_settings.BookShelfNo;
    state.ShelfInstanceNos = m_settings.ShelfInstanceNos;
    state.ShelfRootFolders = m_settings.ShelfRootFolders;
    state.OpenAlbFolder = m_openAlbum.OpenAlbFolder;
    state.AlbumOpenMode = m_openAlbum.AlbumOpenMode;
    state.AlbumInfoFolder = m_openAlbum.AlbumInfoFolder;
    state.StockRootFolder = m_folders.StockRootFolder;
    state.MyDocumentsPath = m_folders.MyDocumentsPath;
    state.Tables = &m_tables;
    state.Store = &m_store;
    state.Types = PictureTypes{m_tables.PicExt, m_settings.AviExcuteEnable};
    state.OpenAlbumRequest = m_openAlbum.OpenAlbumRequest;
    state.OpenAlbumRequestPicNo = m_openAlbum.OpenAlbumRequestPicNo;
    state.ShelfNewAlbTitle = m_openAlbum.ShelfNewAlbTitle;
    state.ShelfAlbTitleChanged = m_openAlbum.ShelfAlbTitleChanged;

    m_bookShelfOpener(state, this);

    m_settings.BookShelfN = state.BookShelfN;
    m_settings.BookShelfNo = state.BookShelfNo;
    m_settings.ShelfInstanceNos = state.ShelfInstanceNos;
    m_settings.ShelfRootFolders = state.ShelfRootFolders;
    m_openAlbum.OpenAlbumRequest = state.OpenAlbumRequest;
    m_openAlbum.OpenAlbumRequestPicNo = state.OpenAlbumRequestPicNo;
    m_openAlbum.ShelfNewAlbTitle = state.ShelfNewAlbTitle;
    m_openAlbum.ShelfAlbTitleChanged = state.ShelfAlbTitleChanged;
}

} // namespace zv
