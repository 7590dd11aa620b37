#pragma once
// frmMainPictureEdits: the main window's picture edit commands: the display flags, the
// comment and shooting dates, the file names of one and of all pictures, the delete into
// the internal trash, the wallpaper and the picture editing (rotation, correction, trimmed
// and reduced copies). It owns the commands and the internal trash,
// connects their menu items and the picture-delete timer (tmrPicDel), and answers their
// PictureEditHost questions with frmMain's navigation, viewing and status bar. frmMain
// creates it at the end of its load, after the viewing. UI thread only.

#include "app/foundation/busycursor.h"
#include "app/foundation/internaltrash.h"
#include "app/foundation/pathhelpers.h"
#include "app/mainwindow/commands/DateCommentCommands.h"
#include "app/mainwindow/commands/DisplayFlagCommands.h"
#include "app/mainwindow/commands/PictureEditingCommands.h"
#include "app/mainwindow/commands/PictureRename.h"
#include "app/mainwindow/commands/PictureRenameAll.h"
#include "app/mainwindow/commands/TrashDeleteCommand.h"
#include "app/mainwindow/commands/TrashRestoreCommand.h"
#include "app/mainwindow/commands/WallpaperCommand.h"
#include "app/mainwindow/commands/pictureedithost.h"

#include <QObject>

#include <memory>

namespace zv {

class frmMain;

class frmMainPictureEdits : public QObject, public PictureEditHost
{
    Q_OBJECT

public:
    explicit frmMainPictureEdits(frmMain& window);
    ~frmMainPictureEdits() override;

    DisplayFlagCommands& displayFlags() { return m_flags; }
    DateCommentCommands& dateComments() { return m_dates; }
    PictureRename& rename() { return m_rename; }
    PictureRenameAll& renameAll() { return m_renameAll; }
    TrashDeleteCommand& trashDelete() { return m_trashDelete; }
    WallpaperCommand& wallpaper() { return m_wallpaper; }
    PictureEditingCommands& editing() { return m_editing; }
    InternalTrash& trash() { return m_trash; }
    // The trash box's restore of the entries at these positions to their albums.
    void restoreFromTrash(const QList<int>& restoreNos);

    // PictureEditHost
    void RefreshViews(bool keepPainted) override;
    void setBusy(bool busy) override;
    void ArrangeWindowLayout() override;
    void UpdateAlbumRecords(bool thumbChange) override;
    bool fullFrameVisible() const override;
    int displayType() const override;
    void leaveFullFrame() override;
    void ShowFocusPicture() override;
    void DrawFittedPicture(int picNo) override;
    int slideState() const override;
    void explain(const QString& caption, const QString& text, int& flag) override;
    double inputTakeDate(double current, double fileDate, double cameraDate, int focusPicNo) override;
    void ProgressDisp(const QString& msg, int value, int max, int startStop) override;
    void ProgressDispWithin(const QString& msg, int value, int max, double part) override;
    QSize screenPixels() const override;

private:
    void connectMenus();
    PictureEditingCommands::Setup editingSetup();
    TrashRestoreCommand::Setup trashRestoreSetup();

    frmMain& m_window;
    PictureTypes m_types;
    TrashFolders m_trashFolders;
    InternalTrash m_trash;
    PictureEditContext m_ctx;
    DisplayFlagCommands m_flags;
    DateCommentCommands m_dates;
    PictureRename m_rename;
    PictureRenameAll m_renameAll;
    TrashDeleteCommand m_trashDelete;
    WallpaperCommand m_wallpaper;
    PictureEditingCommands m_editing;
    BusyCursor m_busy;
};

} // namespace zv
