#pragma once
// ThumbnailPaneHost: what the thumbnail view asks of the rest of the main window: the
// status bar's picture counter, showing a picture, the picture commands and menus, the
// album opening and the dialogs. frmMain overrides what it has; the defaults show the
// common dialogs where the view asks the user, and otherwise do nothing. UI thread.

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
    virtual void setPictureCounter(const QString& text) { (void)text; }
    // ShowFocusPicture, after the slide state was stopped.
    virtual void showFocusPicture() {}
    // AddDroppedFiles: copies the files into the album under their own names with its checks.
    virtual void addDroppedFiles(const QStringList& files) { (void)files; }
    // OpenAlbum(folder, 0, 0, 0): 0 opened, 1 nothing open afterwards, 2 the old album stays.
    virtual int openAlbum(const QString& folder)
    {
        (void)folder;
        return 2;
    }
    // UpdateAlbumRecords before an album is closed for a dropped folder.
    virtual void updateAlbumRecords() {}
    // The open album's folder (OpenAlbFolder), "" when none, and the data folder.
    virtual QString openAlbumFolder() const { return {}; }
    virtual QString dataFolder() const { return {}; }
    // AlbEdited = -1 (a selection changed in an album that saves).
    virtual void albumEdited() {}
    // True while the open album's information was changed (AlbEdited).
    virtual bool albumEditedFlag() const { return false; }
    // MovePicturesInAlbum(from, to).
    virtual void movePicturesInAlbum(int from, int to)
    {
        (void)from;
        (void)to;
    }
    // mnuEditPropaty, and the camera information window of a picture.
    virtual void showPictureProperty() {}
    virtual void showCameraInfo(int picNo) { (void)picNo; }
    // The album, edit and file-name menus at a screen point, for the focus picture; the edit
    // menu's items enabled as flags says (the six on/off items are enabled again after it).
    virtual void popupMenu(Menu menu, QPoint globalPos, const EditMenuFlags& flags)
    {
        (void)menu;
        (void)globalPos;
        (void)flags;
    }
    // frmAddPicNaming for a pasted picture held in tempPath, proposing proposedName, with its
    // top-left corner at placeTwips (screen twips); the accepted name (ending in ".jpg") or ""
    // when cancelled.
    virtual QString askPasteName(const QString& tempPath, const QString& proposedName, QPoint placeTwips);
    // The explanation box before dropped pictures are added; false when cancelled.
    // dontShowAgain is set when its check box was ticked.
    virtual bool explainDrop(const QString& text, bool& dontShowAgain);
    // True while a dialog or tool window other than the main window is open.
    virtual bool otherWindowOpen() const { return false; }
    // FocusPicNo changed in the view (a key, a press); the new number, -1 for none.
    virtual void focusPictureChanged(int picNo) { (void)picNo; }
    // SwitchWheelTarget(1): the wheel moves the thumbnails.
    virtual void wheelTargetThumbnails() {}
    // The view was scrolled: an overlaid album-list pane that is shown hides.
    virtual void hideOverlaidPane() {}
    // Pictures are dragged towards the albums: an overlaid album-list pane that is hidden
    // is shown, so that its albums can take the drop.
    virtual void showOverlaidPane() {}
    // The pointer moved over the view at (x, y): while the album-list pane is overlaid, the
    // host hides or reveals it (ThumbMenuRules::revealsListPane) and answers true; false
    // when the pane is not overlaid, and the wheel then moves the thumbnails.
    virtual bool overlaidPaneMouseMove(double x, double y)
    {
        (void)x;
        (void)y;
        return false;
    }
    // The drop started: the pending move or copy set-up is released (mnuEditReleseSet,
    // m_TreeDragReady).
    virtual void dropStarted() {}
    // A drag started in the view ended (dropped or cancelled): the Edit menu's release
    // item is disabled.
    virtual void dragCompleted() {}
    // ProgressDisp of the copies a drag makes.
    virtual void progressDisp(const QString& caption, int value, int maximum, int mode)
    {
        (void)caption;
        (void)value;
        (void)maximum;
        (void)mode;
    }
    // CanChangeFolderAttributes, for reopening the previous album after a failed open.
    virtual bool canChangeFolderAttributes(const QString& folder) const;
};

} // namespace zv
