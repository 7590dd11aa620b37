#pragma once
// frmMainThumbnails: the thumbnail view in the main window. It owns the view's state and its
// ThumbnailPane, places picDisplay and vsbDisplay in frmMain's display area, answers the
// pane's ThumbnailPaneHost questions with frmMain's status bar, folders and open-album
// state, and follows album navigation's layout requests. frmMain creates it after album
// navigation, at the end of its load. UI thread only.

#include "app/mainwindow/thumbnails/thumbnailpanehost.h"
#include "app/mainwindow/thumbnails/thumbviewstate.h"

#include <QObject>

#include <memory>

namespace zv {

class frmMain;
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

    // ArrangeWindowLayout's share of the view: the state taken from the window's settings
    // and open album, then the grid laid out (redraw: every cell drawn again).
    void arrange(bool redraw);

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
    // The picture commands' AddDroppedFiles and MovePicturesInAlbum.
    void addDroppedFiles(const QStringList& files) override;
    void movePicturesInAlbum(int from, int to) override;

private:
    frmMain& m_window;
    ThumbViewState m_state;
    std::unique_ptr<ThumbnailPane> m_pane;
};

} // namespace zv
