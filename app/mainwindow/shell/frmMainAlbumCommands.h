#pragma once
// The main window's album-level file commands: the album's title, comment and date, the
// copies of selected pictures, and the move and copy of the open album. It owns the
// commands, connects their menu items, and answers their AlbumCommandHost questions with
// frmMain's parts (navigation's opening and records, the left pane's folder tree, the
// viewing state, the status-bar progress). frmMain creates it after the other parts of
// its load. UI thread only.

#include "app/mainwindow/fileops/AlbumCommandHost.h"
#include "app/mainwindow/fileops/AlbumDateCommand.h"
#include "app/mainwindow/fileops/AlbumTextCommand.h"
#include "app/mainwindow/fileops/AlbumTransferCommand.h"
#include "app/mainwindow/fileops/IndexDateCommand.h"
#include "app/mainwindow/fileops/PictureSendCommand.h"
#include "app/mainwindow/fileops/ResizedAlbumCommand.h"
#include "app/mainwindow/fileops/ShellOperations.h"

#include <QObject>

namespace zv {

class FolderTreeView;
class frmMain;
class frmMainNavigation;

class frmMainAlbumCommands : public QObject, public AlbumCommandHost
{
    Q_OBJECT

public:
    explicit frmMainAlbumCommands(frmMain& window);

    AlbumTextCommand& textCommand() { return m_text; }
    AlbumDateCommand& dateCommand() { return m_date; }
    IndexDateCommand& indexDateCommand() { return m_indexDate; }
    PictureSendCommand& sendCommand() { return m_send; }
    AlbumTransferCommand& transferCommand() { return m_transfer; }
    ResizedAlbumCommand& resizeCommand() { return m_resize; }

    // AlbumCommandHost
    bool fullFrameShown() const override;
    int slideState() const override;
    void RefreshViews(bool keep) override;
    void ArrangeWindowLayout(bool force) override;
    void setBusy(bool busy) override;
    void ProgressDisp(const QString& msg, int value, int max, int mode) override;
    void explain(const QString& caption, const QString& text, int& flag) override;
    QString chooseFolder(const QString& initDir, bool makeFolder, const QString& caption) override;
    int OpenAlbum(const QString& folder, bool newMake, bool tempMode, bool readOnlyMode) override;
    bool isProtectedForAlbum(const QString& folder) const override;
    void UpdateAlbumRecords(bool thumbChange, bool skipTree) override;
    void RemoveAlbumFromRecords(const QString& folder) override;
    int listIndexNo() const override;
    void SelectOpenAlbumNode() override;
    void RevealFolderInTree(const QString& folder) override;
    void refreshTreeNode(const QString& folder) override;

private:
    void connectMenus();
    frmMainNavigation* navigation() const;
    FolderTreeView* tree() const;
    // IsEditLockedAlbum of the folder commands' edit lock.
    bool isEditLocked(const QString& folder) const;

    frmMain& m_window;
    AlbumTextCommand m_text;
    AlbumDateCommand m_date;
    IndexDateCommand m_indexDate;
    PictureSendCommand m_send;
    ShellOperations m_shell;
    AlbumTransferCommand m_transfer;
    // The size entry of the resized album offered next time, for the window's life.
    QString m_LastResizeEntry;
    ResizedAlbumCommand m_resize;
};

} // namespace zv
