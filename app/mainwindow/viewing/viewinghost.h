#pragma once
// ViewingHost: what the picture views ask of the rest of the main window: the status
// bar, menu items and tool buttons by name, the thumbnail view's focus frame, the album
// list's tab frame, the picture commands run from a right click, the camera information
// asked for by a Ctrl+click, and the records handed to the full-screen window. frmMain's
// viewing part implements it; tests record it.

#include <QString>

namespace zv {

class ViewingHost
{
public:
    virtual ~ViewingHost() = default;

    virtual void setPanelText(int panel, const QString& text) = 0;
    virtual QString panelText(int panel) const = 0;
    // A menu item (mnu...) or a tool button (by its key) enabled or not.
    virtual void setMenuEnabled(const QString& name, bool enabled) = 0;
    virtual void setToolButtonEnabled(const QString& key, bool enabled) = 0;
    virtual void setToolButtonTip(const QString& key, const QString& tip) = 0;
    // The thumbnail view's focus frame and a redraw at its scroll position.
    virtual void MoveFocusFrame(int oldPicNo, int newPicNo) = 0;
    virtual void SetFocusFrame(int picNo) = 0;
    virtual void redrawThumbnails() = 0;
    // The left pane's tab frame fraListItem shown or hidden (shown only while the
    // album-list pane is on).
    virtual void showListItemFrame(bool shown) = 0;
    // Runs a menu command as from the menu (mnuEditTitle, mnuEditComment, mnuEditDate,
    // mnuEditWall); false when there is none.
    virtual bool runCommand(const QString& name) = 0;
    // UpdateAlbumRecords after a picture command changed the album.
    virtual void updateAlbumRecords() = 0;
    // A Ctrl+click on the shown picture: the camera information window when its file
    // carries a shooting date, the picture information window otherwise.
    virtual void showCameraInfoOrProperty(int picNo) = 0;
};

} // namespace zv
