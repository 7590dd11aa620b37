#pragma once
// PictureCommandsHost: what the picture commands ask of the rest of the main window: the
// album records, the layout and views, the full-frame pane, the status bar, menu items and
// the dialogs they open. frmMainPictureCommands answers for the real window; tests give
// their own. The defaults do nothing and cancel every dialog. UI thread.

#include <QString>
#include <QStringList>

namespace zv {

class PictureCommandsHost
{
public:
    virtual ~PictureCommandsHost() = default;

    // UpdateAlbumRecords: the open album into the bookshelves and album lists.
    virtual void UpdateAlbumRecords(bool thumbChange, bool skipTreeRefresh)
    {
        (void)thumbChange;
        (void)skipTreeRefresh;
    }
    // ArrangeWindowLayout (redraw: every cell drawn again) and UpdateMainCaption.
    virtual void ArrangeWindowLayout(bool redraw) { (void)redraw; }
    virtual void UpdateMainCaption() {}
    // RefreshViews: true before a dialog covers the views, false after it.
    virtual void RefreshViews(bool keep) { (void)keep; }
    // The album lists drawn again (ReloadAlbumLists).
    virtual void ReloadAlbumLists() {}
    // The thumbnail cells between two pictures (either order) and every number bar redrawn.
    virtual void DrawThumbnailCells(int fromPicNo, int toPicNo)
    {
        (void)fromPicNo;
        (void)toPicNo;
    }
    virtual void RedrawNumberBars() {}
    // True while the full-frame pane covers the thumbnails.
    virtual bool fullFrameShown() const { return false; }
    // The return from the full-frame view to the thumbnails (slide show stopped, menus
    // renewed, status panels 1 and 2 emptied); nothing when the pane is not shown.
    virtual void leaveFullFrameView() {}
    // ProgressDisp: 1 start, 2 update, 0 end.
    virtual void ProgressDisp(const QString& caption, int value, int maximum, int startStop)
    {
        (void)caption;
        (void)value;
        (void)maximum;
        (void)startStop;
    }
    // The hourglass pointer on or off.
    virtual void setBusy(bool busy) { (void)busy; }
    virtual void setStatusPanelText(int panel, const QString& text)
    {
        (void)panel;
        (void)text;
    }
    virtual void setMenuEnabled(const QString& name, bool enabled)
    {
        (void)name;
        (void)enabled;
    }

    // frmFileSelectBox with several files allowed: the chosen folder and names (no names
    // when cancelled).
    struct ChosenFiles
    {
        QString folder;
        QStringList files;
    };
    virtual ChosenFiles chooseFiles(const QString& filter, const QString& initDir, const QString& caption)
    {
        (void)filter;
        (void)initDir;
        (void)caption;
        return {};
    }
    // frmChangeOrder, preselecting the last sort: the chosen key ("" when cancelled) and
    // the direction.
    virtual QString chooseOrder(const QString& lastKey, bool lastDescend, bool& descend)
    {
        (void)lastKey;
        (void)lastDescend;
        (void)descend;
        return {};
    }
};

} // namespace zv
