/*
 * Joins the thumbnail pane to the main window. The constructor builds a ThumbnailPane over its own
 * ThumbViewState and places the picture area and its scroll bar side by side in the window's
 * display area. It then connects to arrange: the pane's size changes, two View-menu items and
 * album navigation's signals. It also connects the timer to the pane's scroll. arrange copies the
 * window's settings and open-album values into the view state before each layout, so the pane
 * reads them from there. The remaining methods answer the pane's host calls with the window's
 * status panel, menus, progress display, open-album state and picture commands.
 */
#include "app/mainwindow/thumbnails/frmMainThumbnails.h"

#include "app/mainwindow/commands/PictureCommands.h"
#include "app/mainwindow/navigation/frmMainNavigation.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "app/mainwindow/thumbnails/thumbnailpane.h"
#include "app/mainwindow/thumbnails/thumbnailview.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>

namespace zv {

frmMainThumbnails::frmMainThumbnails(frmMain& window, frmMainNavigation* navigation)
    : QObject(&window), m_window(window)
{
    setObjectName(QStringLiteral("frmMainThumbnails"));
    QWidget* area = window.displayArea();
    // m_state is declared before m_pane, so it exists when the pane receives it and outlives the
    // pane at destruction.
    m_pane = std::make_unique<ThumbnailPane>(window.ORVI1(), m_state, area, this);
    auto* layout = new QHBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pane->picDisplay(), 1);
    // The picture area takes all the spare width (stretch 1), while the scroll bar keeps its own
    // width.
    layout->addWidget(m_pane->vsbDisplay());
    // The area stays hidden until navigation's thumbnailViewShown, or until an arrange while an
    // album is open.
    m_pane->picDisplay()->hide();
    // A new size of the view lays the grid out again; only a change of columns redraws it.
    connect(m_pane.get(), &ThumbnailPane::viewSizeChanged, this, [this] {
        if (m_window.openAlbum().isOpen())
            QTimer::singleShot(0, this, [this] { arrange(false); });
    });
    if (QTimer* t = window.timer(QStringLiteral("tmrSelectedPicMove")))
        connect(t, &QTimer::timeout, m_pane.get(), &ThumbnailPane::scrollToFirstSelected);
    // The View menu's two switches change the grid and lay it out again.
    const MainMenus& menus = window.menus();
    if (QAction* big = menus.item(QStringLiteral("mnuBigThumb")))
        connect(big, &QAction::triggered, this, [this](bool checked) {
            // Both the shell value, which arrange copies into the view state, and the setting
            // change before the full redraw.
            m_window.shellState().m_ThumbSize = checked ? 2 : 1;
            m_window.settings().mnuBigThumbChecked = checked;
            // The wait cursor covers the synchronous full redraw and is restored as soon as
            // arrange returns.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            arrange(true);
            QApplication::restoreOverrideCursor();
        });
    if (QAction* names = menus.item(QStringLiteral("mnuViewFileName")))
        connect(names, &QAction::triggered, this, [this](bool checked) {
            m_window.shellState().m_ThumbFileNameDisp = checked;
            m_window.settings().mnuViewFileNameChecked = checked;
            QApplication::setOverrideCursor(Qt::WaitCursor);
            arrange(true);
            QApplication::restoreOverrideCursor();
        });
    if (navigation) {
        // The signal's argument becomes arrange's redraw flag.
        connect(navigation, &frmMainNavigation::layoutRequested, this, &frmMainThumbnails::arrange);
        connect(navigation, &frmMainNavigation::viewsResetBeforeOpen, this, [this] { m_pane->picDisplay()->hide(); });
        connect(navigation, &frmMainNavigation::thumbnailViewShown, this, [this] {
            m_pane->picDisplay()->show();
            m_pane->picDisplay()->setFocus();
        });
        connect(navigation, &frmMainNavigation::thumbScrollReset, this, [this] {
            // The stored offset and the scroll bar are reset together, so the two never disagree.
            m_state.m_ThumbScrollY = 0;
            m_pane->vsbDisplay()->setValue(0);
        });
    }
}

frmMainThumbnails::~frmMainThumbnails() = default;

void frmMainThumbnails::arrange(bool redraw)
{
    const ShellState& shell = m_window.shellState();
    const MainSettings& settings = m_window.settings();
    const OpenAlbumState& album = m_window.openAlbum();
    m_state.m_ThumbSize = shell.m_ThumbSize;
    m_state.m_ThumbFileNameDisp = shell.m_ThumbFileNameDisp;
    m_state.LargeThumbMax = settings.LargeThumbMax;
    m_state.ExpertMode = settings.ExpertMode;
    m_state.TakeDateCopyEnable = settings.TakeDateCopyEnable;
    m_state.DropFileAddDescription = settings.DropFileAddDescription;
    m_state.AviExcuteEnable = settings.AviExcuteEnable;
    m_state.MailPicWidth = settings.MailPicWidth;
    m_state.MailPicHeight = settings.MailPicHeight;
    m_state.CellularWidth = settings.CellularWidth;
    m_state.CellularHeight = settings.CellularHeight;
    m_state.CellularRotation = settings.CellularRotation;
    // The focus is copied in here; the pane reports changes back through focusPictureChanged.
    m_state.FocusPicNo = album.FocusPicNo;
    m_pane->setAlbumFolders(album.OpenAlbFolder, album.AlbumInfoFolder, m_window.folders().DataFolder);
    if (album.isOpen())
        m_pane->picDisplay()->show();
    if (!m_pane->arrangeGrid(redraw))
        m_pane->arrangeGrid(true); // a big canvas could not be made: small thumbnails now
}

void frmMainThumbnails::setPictureCounter(const QString& text)
{
    m_window.setPanelText(1, text);
}

void frmMainThumbnails::focusPictureChanged(int picNo)
{
    // This writes to the open-album state that the other parts read; m_state's copy is refreshed
    // from it at the next arrange.
    m_window.openAlbum().FocusPicNo = picNo;
}

void frmMainThumbnails::showFocusPicture()
{
    m_window.ShowFocusPicture();
}

QString frmMainThumbnails::openAlbumFolder() const
{
    return m_window.openAlbum().OpenAlbFolder;
}

QString frmMainThumbnails::dataFolder() const
{
    return m_window.folders().DataFolder;
}

void frmMainThumbnails::albumEdited()
{
    m_window.openAlbum().AlbEdited = true;
}

bool frmMainThumbnails::albumEditedFlag() const
{
    return m_window.openAlbum().AlbEdited;
}

bool frmMainThumbnails::explainDrop(const QString& text, bool& dontShowAgain)
{
    // The base implementation gives the answer. DropFileAddDescription is turned off only when the
    // drop goes on and dontShowAgain is set, so a cancelled drop keeps the setting.
    const bool goOn = ThumbnailPaneHost::explainDrop(text, dontShowAgain);
    if (goOn && dontShowAgain)
        m_window.settings().DropFileAddDescription = 0;
    return goOn;
}

void frmMainThumbnails::popupMenu(Menu menu, QPoint globalPos, const EditMenuFlags& flags)
{
    const MainMenus& menus = m_window.menus();
    // Album maps to mnuAlbum, Edit to mnuEdit, and any other menu to mnuEditFileName.
    const char* name = menu == Menu::Album ? "mnuAlbum" : menu == Menu::Edit ? "mnuEdit" : "mnuEditFileName";
    QMenu* popup = menus.menu(QString::fromLatin1(name));
    if (!popup)
        return;
    auto enable = [&menus](const char* item, bool on) {
        if (QAction* action = menus.item(QString::fromLatin1(item)))
            action->setEnabled(on);
    };
    const std::pair<const char*, bool> pairs[] = {
        {"mnuNonOverScan", flags.mnuNonOverScan},   {"mnuDoOverScan", flags.mnuDoOverScan},
        {"mnuDispFileName", flags.mnuDispFileName}, {"mnuNoDispFileName", flags.mnuNoDispFileName},
        {"mnuDispDate", flags.mnuDispDate},         {"mnuNoDispDate", flags.mnuNoDispDate},
    };
    // Only the Edit menu has its six display items set from flags. They are enabled again once
    // exec returns, so they are left enabled outside the popup.
    if (menu == Menu::Edit)
        for (const auto& [item, on] : pairs)
            enable(item, on);
    if (menu != Menu::Album)
        enable("mnuBackFileName", flags.mnuBackFileName);
    // exec blocks until an item is chosen or the menu is dismissed.
    popup->exec(globalPos);
    if (menu == Menu::Edit)
        for (const auto& [item, on] : pairs)
            enable(item, true);
}

void frmMainThumbnails::progressDisp(const QString& caption, int value, int maximum, int mode)
{
    m_window.ProgressDisp(caption, value, maximum, mode);
}

void frmMainThumbnails::dragCompleted()
{
    // Both the end of a drag and the start of a drop disable this item.
    if (QAction* release = m_window.menus().item(QStringLiteral("mnuEditReleseSet")))
        release->setEnabled(false);
    m_window.ProgressDisp(QStringLiteral("写真ｺﾋﾟｰ中:"), 0, 0, 0);
}

void frmMainThumbnails::dropStarted()
{
    if (QAction* release = m_window.menus().item(QStringLiteral("mnuEditReleseSet")))
        release->setEnabled(false);
}

void frmMainThumbnails::addDroppedFiles(const QStringList& files)
{
    // The picture commands are looked up among the window's children on each call; if none are
    // found, the files are ignored.
    if (auto* commands = m_window.findChild<PictureCommands*>())
        commands->AddDroppedFiles(files);
}

void frmMainThumbnails::movePicturesInAlbum(int from, int to)
{
    if (auto* commands = m_window.findChild<PictureCommands*>())
        commands->MovePicturesInAlbum(from, to);
}

} // namespace zv
