#pragma once
// frmMainPictureCommands: the picture commands in the main window. It owns PictureCommands,
// connects the File menu's and tool bar's adding of pictures (from files or the scanner) and the Edit menu's cut,
// paste, select, release, index and order items to it, takes file drops on the main window
// outside the thumbnail view to the view's drop handling, and answers PictureCommandsHost
// with frmMain's navigation, thumbnail view, picture pane, status bar and dialogs. frmMain
// creates it after the thumbnail view and the viewing. UI thread only.

#include "app/foundation/busycursor.h"
#include "app/mainwindow/commands/PictureCommandsHost.h"

#include <QObject>

#include <memory>

namespace zv {

class frmMain;
class PictureCommands;
class ScannerCommand;

class frmMainPictureCommands : public QObject, public PictureCommandsHost
{
    Q_OBJECT

public:
    explicit frmMainPictureCommands(frmMain& window);
    ~frmMainPictureCommands() override;

    PictureCommands& commands() { return *m_commands; }
    ScannerCommand& scanner() { return *m_scanner; }

    // PictureCommandsHost
    void UpdateAlbumRecords(bool thumbChange, bool skipTreeRefresh) override;
    void ArrangeWindowLayout(bool redraw) override;
    void UpdateMainCaption() override;
    void RefreshViews(bool keep) override;
    void ReloadAlbumLists() override;
    void DrawThumbnailCells(int fromPicNo, int toPicNo) override;
    void RedrawNumberBars() override;
    bool fullFrameShown() const override;
    void leaveFullFrameView() override;
    void ProgressDisp(const QString& caption, int value, int maximum, int startStop) override;
    void setBusy(bool busy) override;
    void setStatusPanelText(int panel, const QString& text) override;
    void setMenuEnabled(const QString& name, bool enabled) override;
    ChosenFiles chooseFiles(const QString& filter, const QString& initDir, const QString& caption) override;
    QString chooseOrder(const QString& lastKey, bool lastDescend, bool& descend) override;

protected:
    // Form_OLEDragOver and Form_OLEDragDrop of the main window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectMenus();
    // frmFileSelectBox for the scanned picture's name in the fixed album folder.
    QString chooseScanName(const QString& folder);

    frmMain& m_window;
    PictureCommands* m_commands = nullptr;
    std::unique_ptr<ScannerCommand> m_scanner;
    BusyCursor m_busy;
};

} // namespace zv
