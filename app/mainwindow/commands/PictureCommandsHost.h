#pragma once
// PictureCommandsHost: what the picture commands ask of the rest of the main window: the
// album records, the layout and views, the full-frame pane, the status bar, menu items and
// the dialogs they open. frmMainPictureCommands answers for the real window; tests give
// their own. UI thread.

#include <QString>
#include <QStringList>

namespace zv {

class PictureCommandsHost
{
public:
    virtual ~PictureCommandsHost() = default;

    // UpdateAlbumRecords: the open album into the bookshelves and album lists.
    virtual void UpdateAlbumRecords(bool thumbChange, bool skipTreeRefresh) = 0;
    // ArrangeWindowLayout (redraw: every cell drawn again) and UpdateMainCaption.
    virtual void ArrangeWindowLayout(bool redraw) = 0;
    virtual void UpdateMainCaption() = 0;
    // RefreshViews: true before a dialog covers the views, false after it.
    virtual void RefreshViews(bool keep) = 0;
    // The album lists drawn again (ReloadAlbumLists).
    virtual void ReloadAlbumLists() = 0;
    // The thumbnail cells between two pictures (either order) and every number bar redrawn.
    virtual void DrawThumbnailCells(int fromPicNo, int toPicNo) = 0;
    virtual void RedrawNumberBars() = 0;
    // True while the full-frame pane covers the thumbnails.
    virtual bool fullFrameShown() const = 0;
    // The return from the full-frame view to the thumbnails (slide show stopped, menus
    // renewed, status panels 1 and 2 emptied); nothing when the pane is not shown.
    virtual void leaveFullFrameView() = 0;
    // ProgressDisp: 1 start, 2 update, 0 end.
    virtual void ProgressDisp(const QString& caption, int value, int maximum, int startStop) = 0;
    // The hourglass pointer on or off.
    virtual void setBusy(bool busy) = 0;
    virtual void setStatusPanelText(int panel, const QString& text) = 0;
    virtual void setMenuEnabled(const QString& name, bool enabled) = 0;

    // frmFileSelectBox with several files allowed: the chosen folder and names (no names
    // when cancelled).
    struct ChosenFiles
    {
        QString folder;
        QStringList files;
    };
    virtual ChosenFiles chooseFiles(const QString& filter, const QString& initDir, const QString& caption) = 0;
    // frmChangeOrder, preselecting the last sort: the chosen key ("" when cancelled) and
    // the direction.
    virtual QString chooseOrder(const QString& lastKey, bool lastDescend, bool& descend) = 0;
};

} // namespace zv
