#pragma once
// What the picture edit commands (display flags, dates and comments, renames, the
// internal-trash delete, the wallpaper) need of the main window beyond the control and the
// shared state: the views around their boxes, the records after a change, the full-frame
// pane, the pointer and the dialogs that a test cannot answer through the prompt service.
// frmMainPictureEdits implements it for frmMain; tests record the calls. UI thread only.

#include <QSize>
#include <QString>

namespace orvi {
class IORVI;
}

namespace zv {

struct MainSettings;
struct OpenAlbumState;

class PictureEditHost
{
public:
    virtual ~PictureEditHost() = default;

    // RefreshViews: true before a box covers the views, false after it.
    virtual void RefreshViews(bool keepPainted) = 0;
    // The hourglass pointer (true) or the normal one (false).
    virtual void setBusy(bool busy) = 0;
    // ArrangeWindowLayout(True): the thumbnails drawn again for the album as it now is.
    virtual void ArrangeWindowLayout() = 0;
    // UpdateAlbumRecords(thumbChange, False): shelves, lists and the tree node.
    virtual void UpdateAlbumRecords(bool thumbChange) = 0;

    // The full-frame pane (fraFullFrame) and the display type it shows.
    virtual bool fullFrameVisible() const = 0;
    virtual int displayType() const = 0;
    // Leaves the full-frame pane for the thumbnails (tool tip, list frame, menus, status
    // panels, FullFrameShown).
    virtual void leaveFullFrame() = 0;
    virtual void ShowFocusPicture() = 0;
    virtual void DrawFittedPicture(int picNo) = 0;
    // SlideState: 0 when no slide show runs or is paused.
    virtual int slideState() const = 0;

    // The explanation box (no Cancel) with its "don't show again" box, shown only while
    // flag is 1; a ticked box turns flag to 0.
    virtual void explain(const QString& caption, const QString& text, int& flag) = 0;
    // InputTakeDate: the date confirmed in the shooting-date dialog, or current after Cancel.
    virtual double inputTakeDate(double current, double fileDate, double cameraDate, int focusPicNo) = 0;
    // ProgressDisp of the status bar.
    virtual void ProgressDisp(const QString& msg, int value, int max, int startStop) = 0;
    // Its update for an item whose own work moves the bar: the counter says value of max,
    // the bar stands part (0..1) of the way from value - 1 to value.
    virtual void ProgressDispWithin(const QString& msg, int value, int max, double part) = 0;
    // The screen's size in pixels (the wallpaper is made for it).
    virtual QSize screenPixels() const = 0;
};

// What every picture edit command works with.
struct PictureEditContext
{
    orvi::IORVI& orvi;
    OpenAlbumState& album;
    MainSettings& settings;
    PictureEditHost& host;
    QString dataFolder;
};

} // namespace zv
