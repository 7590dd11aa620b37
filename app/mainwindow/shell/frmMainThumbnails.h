#pragma once
// frmMainThumbnails: the thumbnail view in the main window. It owns the view's state and its
// ThumbnailPane, places picDisplay and vsbDisplay in frmMain's display area, answers the
// pane's ThumbnailPaneHost questions with frmMain's status bar, folders and open-album
// state, and follows album navigation's layout requests. frmMain creates it after album
// navigation, at the end of its load. UI thread only.

#include "app/foundation/mousewheel.h"
#include "app/mainwindow/state/thumbviewstate.h"
#include "app/mainwindow/thumbnails/thumbnailpanehost.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace zv {

class frmMain;
class frmMainLeftPane;
struct ThumbGridInput;
struct ThumbGridPlan;
class frmMainNavigation;
class ThumbnailPane;

class frmMainThumbnails : public QObject, public ThumbnailPaneHost
{
    Q_OBJECT

public:
    // navigation may be null (no album opens then).
    frmMainThumbnails(frmMain& window, frmMainNavigation* navigation);
    ~frmMainThumbnails() override;

    ThumbnailPane& pane() { return *m_pane; }
    ThumbViewState& state() { return m_state; }

    // ArrangeWindowLayout: the view's state taken from the window's settings and open album,
    // the tab strip, the left pane, the view and its scroll bar placed, then the grid laid
    // out (redraw: every cell drawn again), the cards, the tree node and the menus after.
    void arrange(bool redraw);
    void ArrangeWindowLayout(bool redraw) { arrange(redraw); }
    // SwitchWheelTarget: pane 0 neither, 1 the thumbnails, 2 the left pane.
    void SwitchWheelTarget(int pane);
    // Timer6: the positions the wheel asked for go to the scroll bars or the magnification.
    void Timer6_Timer();

    // ThumbnailPaneHost
    void setPictureCounter(const QString& text) override;
    void focusPictureChanged(int picNo) override;
    void showFocusPicture() override;
    QString openAlbumFolder() const override;
    QString dataFolder() const override;
    void albumEdited() override;
    bool albumEditedFlag() const override;
    bool explainDrop(const QString& text, bool& dontShowAgain) override;
    void popupMenu(Menu menu, QPoint globalPos, const EditMenuFlags& flags) override;
    void progressDisp(const QString& caption, int value, int maximum, int mode) override;
    void dragCompleted() override;
    void dropStarted() override;
    void wheelTargetThumbnails() override;
    void hideOverlaidPane() override;
    void showOverlaidPane() override;
    bool overlaidPaneMouseMove(double x, double y) override;
    // The picture commands' AddDroppedFiles and MovePicturesInAlbum.
    void addDroppedFiles(const QStringList& files) override;
    void movePicturesInAlbum(int from, int to) override;
    // The Edit menu's picture information (mnuEditPropaty).
    void showPictureProperty() override;
    // The camera information window of a picture whose file carries an Exif shooting date.
    void showCameraInfo(int picNo) override;
    // The window's OpenAlbum(folder, False, False, False) and UpdateAlbumRecords(True, False).
    int openAlbum(const QString& folder) override;
    void updateAlbumRecords() override;
    QString askPasteName(const QString& tempPath, const QString& proposedName, QPoint placeTwips) override;
    // A dialog or tool window of the program is shown (the browser window aside).
    bool otherWindowOpen() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void copySettingsToState();
    ThumbGridInput gridInput(bool sideBySide, bool paneVisible, double tpp) const;
    void placeWindowParts(const ThumbGridPlan& plan, bool sideBySide, double tpp, frmMainLeftPane* left);
    bool fullFrameVisible() const;

    frmMain& m_window;
    QPointer<frmMainNavigation> m_navigation;
    ThumbViewState m_state;
    std::unique_ptr<ThumbnailPane> m_pane;
    MouseWheelHook m_hook;
    bool m_WheelSwitching = false;
};

} // namespace zv
