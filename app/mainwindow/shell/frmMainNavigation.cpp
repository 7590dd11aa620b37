/*
 * Connects the main window's album menus, tool-bar buttons and timers to the navigation's command
 * objects, and answers those objects' callbacks by reaching into the window: its status bar,
 * caption, menus, scroll bars, dialogs, and the left pane's tree and list view. The constructor
 * wires one shared set of objects: records, opening, commands and startup all work on the window's
 * control, open-album state and list object. Each of them is also handed this object to call back
 * through. Tree and list callbacks do nothing while m_leftPane is null, and several callbacks only
 * emit a signal for the window to act on.
 */
#include "app/mainwindow/shell/frmMainNavigation.h"

#include "app/dialogs/frmDirSelectBox.h"
#include "app/dialogs/frmExpMsgBox.h"
#include "app/foundation/starttables.h"
#include "app/mainwindow/navigation/albumlistview.h"
#include "app/mainwindow/navigation/clsListView.h"
#include "app/mainwindow/navigation/foldertreeview.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainLeftPane.h"
#include "app/mainwindow/shell/frmMainViewing.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "app/mainwindow/viewing/PicturePane.h"
#include "control/IORVI.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace zv {

namespace {

// The per-user trash folder under the generic data location, given to m_protected.
QString userTrashFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
}

} // namespace

// Several members take references to members before them: m_opening gets m_records, and m_commands
// and m_startup get m_opening. Their declaration order must keep that sequence. The list object is
// dereferenced here, so it must exist before this object is built.
frmMainNavigation::frmMainNavigation(frmMain& window, const QString& commandLine)
    : QObject(&window), m_window(window),
      m_commandLine(commandLine), m_types{window.startTables().PicExt, window.settings().AviExcuteEnable},
      m_shelves([&window](int slot) { return window.BookShelfObj(slot); }), m_protected(userTrashFolder()),
      m_facts(window.ORVI1(), m_types),
      m_records(window.ORVI1(), window.openAlbum(), *window.ListObj(), m_shelves, *this),
      m_opening(window.ORVI1(), window.openAlbum(), window.settings(), m_types, window.folders().DataFolder,
                *window.ListObj(), m_records, m_protected, *this),
      m_commands(window.ORVI1(), window.openAlbum(), window.settings(), m_types, *window.ListObj(), m_opening, *this),
      m_startup(window.openAlbum(), window.settings(), m_types, *window.ListObj(), m_facts, m_opening, *this)
{
    connectCommands();
}

frmMainNavigation::~frmMainNavigation()
{
    // Clears the busy state when the navigation goes away.
    setBusy(false);
}

void frmMainNavigation::connectCommands()
{
    const MainMenus& menus = m_window.menus();
    // Missing menu items are skipped. Each connected handler first copies the current movie
    // setting into the shared picture types.
    auto on = [&](const char* name, auto handler) {
        if (QAction* a = menus.item(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, [this, handler] {
                syncPictureTypes();
                handler();
            });
    };
    on("mnuFileNew", [this] { m_commands.mnuFileNew_Click(); });
    on("mnuFileOpen", [this] { m_commands.mnuFileOpen_Click(); });
    on("mnuFileClose", [this] { m_commands.mnuFileClose_Click(); });
    on("mnuFileReOpen", [this] { m_commands.mnuFileReOpen_Click(); });
    on("mnuFileBookShelf", [this] { m_commands.mnuFileBookShelf_Click(); });
    on("mnuFileListClear", [this] { m_commands.mnuFileListClear_Click(); });
    on("mnuFileListTitleDisp", [this] { m_commands.mnuFileListTitleDisp_Click(); });
    on("mnuEditFavorits", [this] { m_commands.mnuEditFavorits_Click(); });
    // Recent items 1 to 5 pass their caption, which setRecentAlbums sets to the folder.
    for (int i = 1; i <= 5; ++i)
        if (QAction* a = menus.mru(i))
            connect(a, &QAction::triggered, this, [this, a] {
                syncPictureTypes();
                m_commands.mnuFileMRU_Click(a->text());
            });

    // The tool-bar buttons of the same commands.
    if (QToolBar* bar = m_window.tbToolBar()) {
        // Tool-bar actions are found by object name, and these handlers run without the
        // picture-type sync.
        auto button = [&](const QString& key, auto handler) {
            if (auto* a = bar->findChild<QAction*>(key))
                connect(a, &QAction::triggered, this, handler);
        };
        button(QStringLiteral("新規アルバム作成"), [this] { m_commands.mnuFileNew_Click(); });
        button(QStringLiteral("アルバムを開く"), [this] { m_commands.mnuFileOpen_Click(); });
        button(QStringLiteral("本棚を開く"), [this] { m_commands.mnuFileBookShelf_Click(); });
    }

    if (QTimer* t4 = m_window.timer(QStringLiteral("Timer4")))
        connect(t4, &QTimer::timeout, this, [this, t4] {
            // Timer4 stops itself at its first timeout, so startup runs once with the command
            // line.
            t4->stop();
            syncPictureTypes();
            m_startup.Timer4_Timer(m_commandLine);
        });
    if (QTimer* t10 = m_window.timer(QStringLiteral("Timer10"))) {
        connect(t10, &QTimer::timeout, this, [this] { m_records.Timer10_Timer(); });
        // An interval of 65535 ms, just over 65 seconds; the timer starts here.
        t10->setInterval(65535);
        t10->start();
    }
    if (QTimer* t11 = m_window.timer(QStringLiteral("Timer11")))
        connect(t11, &QTimer::timeout, this, [this] {
            const MainSettings& s = m_window.settings();
            const int position = s.BookShelfNo;
            // A shelf position from 0 to 4 picks that position's instance number; any other
            // position passes -1.
            m_records.Timer11_Timer(position >= 0 && position < 5 ? s.ShelfInstanceNos[size_t(position)] : -1);
        });
    if (QTimer* t = m_window.timer(QStringLiteral("tmrSelectedPicMove")))
        t->setSingleShot(true);
}

void frmMainNavigation::syncPictureTypes()
{
    // The system settings dialog may switch movies on or off between two commands.
    m_types.AviExcuteEnable = m_window.settings().AviExcuteEnable;
}

void frmMainNavigation::setBusy(bool busy)
{
    m_busy.set(busy);
}

bool frmMainNavigation::statusBarVisible() const
{
    return m_window.sbStatusBar() && !m_window.sbStatusBar()->isHidden();
}

int frmMainNavigation::statusPanelCount() const
{
    return m_window.panelCount();
}

void frmMainNavigation::setStatusPanelText(int panel, const QString& text)
{
    // Only a panel above panelCount is ignored; a panel equal to the count is passed on.
    if (panel <= m_window.panelCount())
        m_window.setPanelText(panel, text);
}

void frmMainNavigation::showControlProgress(bool shown)
{
    auto* control = m_window.findChild<QWidget*>(QStringLiteral("ORVI1"));
    if (!control)
        return;
    if (!shown) {
        control->hide();
        return;
    }
    // Over status panel 2, two pixels in from its edges (30 and 45 twips in the original
    // placement), 13 pixels high.
    if (auto* panel = m_window.findChild<QLabel*>(QStringLiteral("sbStatusBarPanel2"))) {
        const QPoint topLeft = panel->mapTo(&m_window, QPoint(0, 0));
        // For example, a panel at (200, 580) and 120 wide puts the control at (202, 583), 116 by
        // 13; a panel narrower than 14 still gives a width of 10.
        control->setGeometry(topLeft.x() + 2, topLeft.y() + 3, qMax(panel->width() - 4, 10), 13);
    }
    control->raise();
    control->show();
    // The repaint shows the raised control at once.
    m_window.repaint();
}

QString frmMainNavigation::captionBase() const
{
    return m_window.shellState().m_CaptionBase;
}

void frmMainNavigation::setCaption(const QString& caption)
{
    m_window.setWindowTitle(caption);
}

QString frmMainNavigation::mainCaption()
{
    orvi::IORVI& control = m_window.ORVI1();
    const OpenAlbumState& album = m_window.openAlbum();
    // Without an album folder, or with the control reporting no album open, the caption is the
    // base alone.
    if (album.OpenAlbFolder.isEmpty() || !control.AlbOpened())
        return captionBase();
    const QString caption = AlbumCommands::albumCaption(captionBase(), album.OpenAlbFolder, control.PicN(),
                                                        control.AlbTitle(), QStringLiteral("Writable"));
    return caption +
           openModeWords(album.AlbumOpenMode, control.AlbOpenMode(), control.TempReadOnly(), control.NonStockOpen());
}

// For example, album mode "readonly" with tempReadOnly true and control mode "ReadOnly" gives
// "(OpenMode:ReadOnly/T)", and nonStockOpen then appends "[NonStockOpen]". The comparison ignores
// case. A read-only album mode without tempReadOnly falls through to the control mode test.
QString frmMainNavigation::openModeWords(const QString& albumOpenMode, const QString& controlOpenMode,
                                         bool tempReadOnly, bool nonStockOpen)
{
    QString words;
    const auto readOnly = [](const QString& mode) {
        return mode.compare(QLatin1String("ReadOnly"), Qt::CaseInsensitive) == 0;
    };
    // Writable and temporary albums get no mode words.
    if (readOnly(albumOpenMode) && tempReadOnly)
        words = QStringLiteral("(OpenMode:") + controlOpenMode + QStringLiteral("/T)");
    else if (readOnly(controlOpenMode))
        words = QStringLiteral("(OpenMode:") + controlOpenMode + QLatin1Char(')');
    if (nonStockOpen)
        words += QStringLiteral("[NonStockOpen]");
    return words;
}

void frmMainNavigation::resetViewsBeforeOpen()
{
    // Big thumbnails give size 2 and small ones size 1, set before the signal goes out.
    m_window.shellState().m_ThumbSize = m_window.settings().mnuBigThumbChecked ? 2 : 1;
    emit viewsResetBeforeOpen();
}

void frmMainNavigation::resetEditAfterOpen()
{
    // -1 means no picture is cut, so paste is disabled to match, and magnification returns to 100
    // in both the combo box and the wheel state.
    m_window.shellState().m_CutPicNo = -1;
    if (QAction* paste = m_window.menus().item(QStringLiteral("mnuEditPaste")))
        paste->setEnabled(false);
    if (QComboBox* mag = m_window.cmbRealSizeMag())
        mag->setCurrentText(QStringLiteral("100%"));
    m_window.shellState().wheel.RealSizeMag = 100;
}

void frmMainNavigation::centreFullFrameScroll()
{
    // A large picture first shows its centre in the magnified view.
    for (const char* name : {"hsbFullFrame", "vsbFullFrame"})
        if (auto* bar = m_window.findChild<QScrollBar*>(QString::fromLatin1(name))) {
            // The blocker keeps valueChanged from firing while centring; a range of 0 to 1000
            // gives 500.
            const QSignalBlocker quiet(bar);
            bar->setValue((bar->minimum() + bar->maximum()) / 2);
        }
}

// Returns whether a full frame was closed, false when no viewing exists or no frame shows.
bool frmMainNavigation::leaveFullFrameView()
{
    auto* viewing = m_window.findChild<frmMainViewing*>();
    if (!viewing || !viewing->pane().frameVisible())
        return false;
    viewing->pane().CloseFullFrame();
    return true;
}

void frmMainNavigation::useSmallThumbnails()
{
    m_window.shellState().m_ThumbSize = 1;
}

void frmMainNavigation::clearPendingOperations()
{
    if (QAction* release = m_window.menus().item(QStringLiteral("mnuEditReleseSet")))
        release->setEnabled(false);
    emit pendingOperationsCleared();
}

void frmMainNavigation::scrollToSelection()
{
    if (QTimer* t = m_window.timer(QStringLiteral("tmrSelectedPicMove")))
        t->start();
}

void frmMainNavigation::stopSlideShow()
{
    m_window.shellState().SlideState = 0;
    emit slideShowStopRequested();
}

void frmMainNavigation::ArrangeWindowLayout(bool redraw)
{
    setCaption(mainCaption());
    emit layoutRequested(redraw);
}

void frmMainNavigation::setRecentAlbums(const QStringList& folders)
{
    const MainMenus& menus = m_window.menus();
    // The separator shows only when there is at least one recent album. Item i gets the i-th
    // folder or an empty text and shows only while i is below the count; folders past the fifth
    // are ignored.
    if (QAction* bar = menus.item(QStringLiteral("mnuFileBar8")))
        bar->setVisible(!folders.isEmpty());
    for (int i = 0; i < 5; ++i)
        if (QAction* item = menus.mru(i + 1)) {
            item->setText(folders.value(i));
            item->setVisible(i < folders.size());
        }
}

void frmMainNavigation::setListTitleDisplay(bool checked)
{
    if (QAction* item = m_window.menus().item(QStringLiteral("mnuFileListTitleDisp")))
        item->setChecked(checked);
}

bool frmMainNavigation::explain(const QString& caption, const QString& text, int& flag)
{
    return frmExpMsgBox::explain(&m_window, caption, text, true, flag);
}

QString frmMainNavigation::chooseFolder(const QString& initDir, bool makeFolder, const QString& caption)
{
    frmDirSelectBox box(m_window.settingStore(), m_types, &m_window);
    box.setInitDir(initDir);
    box.setMakeFolder(makeFolder);
    box.setWindowTitle(caption);
    // Centred on the screen once it has laid itself out.
    QTimer::singleShot(0, &box, [&box] {
        if (const QScreen* screen = box.screen())
            box.move(screen->geometry().center() - QPoint(box.width() / 2, box.height() / 2));
    });
    box.exec();
    // Whatever Folder() holds is returned, however the box was closed.
    return box.Folder();
}

void frmMainNavigation::markListStale(int list)
{
    // Only lists 0 to 2 have drawn marks here; any other number is ignored.
    if (list >= 0 && list < 3)
        m_window.shellState().m_ListDrawn[size_t(list)] = 0;
}

void frmMainNavigation::ProgressDisp(const QString& msg, int value, int max, int startStop)
{
    m_window.ProgressDisp(msg, value, max, startStop);
}

void frmMainNavigation::RevealFolderInTree(const QString& folder)
{
    if (m_leftPane)
        m_leftPane->tree()->RevealFolderInTree(folder);
}

void frmMainNavigation::RefreshTreeAtPath(const QString& folder)
{
    if (!m_leftPane)
        return;
    FolderTreeView* tree = m_leftPane->tree();
    QTreeWidgetItem* node = tree->node(folder);
    // A drive or the documents folder is rebuilt; any other folder only loses its mark.
    if (tree->nodeKind(node) == TreeNodeKind::Drive || tree->nodeKind(node) == TreeNodeKind::MyDocuments ||
        folder == m_window.folders().MyDocumentsPath) {
        tree->RefreshFolderTree(QString());
    } else if (node) {
        node->setSelected(false);
    }
}

void frmMainNavigation::UpdateFolderNodeImage(const QString& folder, int select, int kind)
{
    if (m_leftPane)
        m_leftPane->tree()->UpdateFolderNodeImage(folder, select, kind);
}

void frmMainNavigation::refreshTreeParentOf(const QString& folder)
{
    if (!m_leftPane)
        return;
    // Only an album the tree shows; the desktop's children are fixed.
    FolderTreeView* tree = m_leftPane->tree();
    QTreeWidgetItem* node = tree->node(folder);
    QTreeWidgetItem* parent = node ? node->parent() : nullptr;
    // A node without a parent, or whose parent is the desktop, reloads nothing.
    if (!parent || FolderTreeView::keyOf(parent) == TreeKey::DeskTop)
        return;
    tree->ReloadNodeChildren(parent);
}

void frmMainNavigation::reloadTreeNode(const QString& key)
{
    if (m_leftPane)
        m_leftPane->tree()->ReloadNodeChildren(m_leftPane->tree()->node(key));
}

void frmMainNavigation::showBookShelf()
{
    // The window answers at once (a direct connection): the command reads the request
    // fields the bookshelf window wrote back as soon as this returns.
    emit bookShelfRequested();
}

void frmMainNavigation::buildFolderTree(bool restoreExpansion)
{
    if (!m_leftPane)
        return;
    // With restoreExpansion, RestoreTreeExpandState rebuilds the root once more whenever it read
    // any keys.
    m_leftPane->tree()->BuildTreeRoot();
    if (restoreExpansion)
        m_leftPane->RestoreTreeExpandState();
}

void frmMainNavigation::showListPaneFrame(bool shown)
{
    if (m_leftPane)
        m_leftPane->showPane(shown);
}

void frmMainNavigation::redrawAllListCards()
{
    // Every drawn mark is cleared before the lists reload.
    m_window.shellState().m_ListDrawn.fill(0);
    if (m_leftPane)
        m_leftPane->listView()->ReloadAlbumLists();
}

void frmMainNavigation::showSearchingText(bool shown)
{
    // Earlier labels are deleted first, so repeated calls never stack text. A QPointer is null for
    // a label already destroyed, and deleting null does nothing.
    for (const QPointer<QWidget>& text : std::as_const(m_searchTexts))
        delete text.data();
    m_searchTexts.clear();
    auto* view = m_window.findChild<QWidget*>(QStringLiteral("picDisplay"));
    if (!shown || !view)
        return;
    const char* const lines[] = {"新しいアルバムをサーチしています。", "しばらくお待ちください。"};
    const int tops[] = {100, 135};
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(QString::fromUtf8(lines[i]), view);
        label->setObjectName(QStringLiteral("searchingText%1").arg(i));
        QFont font = label->font();
        font.setPointSize(18);
        font.setBold(true);
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("color: #00ff00;"));
        label->adjustSize();
        // Two labels at x 50, at heights 100 and 135.
        label->move(50, tops[i]);
        label->show();
        m_searchTexts.append(label);
    }
    // Repainting shows the text at once instead of at the next pass of the event loop.
    view->repaint();
}

void frmMainNavigation::UpdateAlbumMenuState()
{
    if (m_leftPane)
        m_leftPane->UpdateAlbumMenuState();
}

} // namespace zv
