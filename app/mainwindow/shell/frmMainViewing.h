#pragma once
// frmMainViewing: picture viewing in the main window. It owns the views' state, the
// picture pane, the slide show and the neighbour preparation, connects the View menu's
// slide-show items and the tool bar's slide-show and display-type buttons, and answers
// the views' ViewingHost questions with frmMain's status bar, menus, tool bar and
// thumbnail view. frmMain creates it after the thumbnail view. UI thread only.

#include "app/mainwindow/state/pictureviewstate.h"
#include "app/mainwindow/viewing/viewingcontext.h"
#include "app/mainwindow/viewing/viewinghost.h"
#include "app/mainwindow/viewing/viewpreparer.h"

#include <QObject>

#include <memory>

class QAction;

namespace zv {

class frmMain;
class PicturePane;
class SlideShow;

class frmMainViewing : public QObject, public ViewingHost
{
    Q_OBJECT
public:
    explicit frmMainViewing(frmMain& window);
    ~frmMainViewing() override;

    PicturePane& pane() { return *m_pane; }
    SlideShow& slides() { return *m_slides; }
    PictureViewState& state() { return m_view; }
    SlideState& slideState() { return m_slide; }

    void ShowFocusPicture();

    // ViewingHost
    void setPanelText(int panel, const QString& text) override;
    QString panelText(int panel) const override;
    void setMenuEnabled(const QString& name, bool enabled) override;
    void setToolButtonEnabled(const QString& key, bool enabled) override;
    void setToolButtonTip(const QString& key, const QString& tip) override;
    void MoveFocusFrame(int oldPicNo, int newPicNo) override;
    void SetFocusFrame(int picNo) override;
    void redrawThumbnails() override;
    void showListItemFrame(bool shown) override;
    bool runCommand(const QString& name) override;
    void updateAlbumRecords() override;
    void showCameraInfoOrProperty(int picNo) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* toolAction(const QString& key) const;
    void connectMenus();
    void connectToolBar();
    void toolButtonClicked(const QString& key);
    void displayTypeChosen(int type);

    frmMain& m_window;
    PictureViewState m_view;
    SlideState m_slide;
    ViewPreparer m_preparer;
    std::unique_ptr<ViewingContext> m_ctx;
    PicturePane* m_pane = nullptr;
    SlideShow* m_slides = nullptr;
};

} // namespace zv
