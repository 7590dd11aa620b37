#pragma once
// ThumbnailPaneHost: what the thumbnail view asks of the rest of the main window: the
// status bar's picture counter, showing a picture, the picture commands and menus, the
// album opening and the dialogs. frmMainThumbnails answers for the real window; tests
// give their own. UI thread.

#include "app/mainwindow/thumbnails/thumbmenurules.h"

#include <QPoint>
#include <QString>
#include <QStringList>

namespace zv {

class ThumbnailPaneHost
{
public:
    enum class Menu { Album, Edit, FileName };

    virtual ~ThumbnailPaneHost() = default;

    // Status-bar panel 1 ("3/25").
    virtual void setPictureCounter(const QString& text) = 0;
    // ShowFocusPicture, after the slide state was stopped.
    virtual void showFocusPicture() = 0;
    // AddDroppedFiles: copies the files into the album under their own names with its checks.
    virtual void addDroppedFiles(const QStringList& files) = 0;
    // The window's OpenAlbum(folder, 0, 0, 0): 0 opened, 1 nothing open afterwards, 2 the old
    // album stays. An album the view closed in the control counts as closed for the window.
    virtual int openAlbum(const QString& folder) = 0;
    // UpdateAlbumRecords(True, 0) before an album is closed for a dropped folder.
    virtual void updateAlbumRecords() = 0;
    // The open album's folder (OpenAlbFolder), "" when none, and the data folder.
    virtual QString openAlbumFolder() const = 0;
    virtual QString dataFolder() const = 0;
    // AlbEdited = -1 (a selection changed in an album that saves).
    virtual void albumEdited() = 0;
    // True while the open album's information was changed (AlbEdited).
    virtual bool albumEditedFlag() const = 0;
    // MovePicturesInAlbum(from, to).
    virtual void movePicturesInAlbum(int from, int to) = 0;
    // mnuEditPropaty, and the camera information window of a picture.
    virtual void showPictureProperty() = 0;
    virtual void showCameraInfo(int picNo) = 0;
    // The album, edit and file-name menus at a screen point, for the focus picture; the edit
    // menu's items enabled as flags says (the six on/off items are enabled again after it).
    virtual void popupMenu(Menu menu, QPoint globalPos, const EditMenuFlags& flags) = 0;
    // frmAddPicNaming for a pasted picture held in tempPath, proposing proposedName, with its
    // top-left corner at placeTwips (screen twips); the accepted name (ending in ".jpg") or ""
    // when cancelled.
    virtual QString askPasteName(const QString& tempPath, const QString& proposedName, QPoint placeTwips) = 0;
    // The explanation box before dropped pictures are added; false when cancelled.
    // dontShowAgain is set when its check box was ticked.
    virtual bool explainDrop(const QString& text, bool& dontShowAgain) = 0;
    // True while a dialog or tool window other than the main window is open.
    virtual bool otherWindowOpen() const = 0;
    // FocusPicNo changed in the view (a key, a press); the new number, -1 for none.
    virtual void focusPictureChanged(int picNo) = 0;
    // SwitchWheelTarget(1): the wheel moves the thumbnails.
    virtual void wheelTargetThumbnails() = 0;
    // The view was scrolled: an overlaid album-list pane that is shown hides.
    virtual void hideOverlaidPane() = 0;
    // Pictures are dragged towards the albums: an overlaid album-list pane that is hidden
    // is shown, so that its albums can take the drop.
    virtual void showOverlaidPane() = 0;
    // The pointer moved over the view at (x, y): while the album-list pane is overlaid, the
    // host hides or reveals it (ThumbMenuRules::revealsListPane) and answers true; false
    // when the pane is not overlaid, and the wheel then moves the thumbnails.
    virtual bool overlaidPaneMouseMove(double x, double y) = 0;
    // The drop started: the pending move or copy set-up is released (mnuEditReleseSet,
    // m_TreeDragReady).
    virtual void dropStarted() = 0;
    // A drag started in the view ended (dropped or cancelled): the Edit menu's release
    // item is disabled.
    virtual void dragCompleted() = 0;
    // ProgressDisp of the copies a drag makes.
    virtual void progressDisp(const QString& caption, int value, int maximum, int mode) = 0;
};

} // namespace zv
