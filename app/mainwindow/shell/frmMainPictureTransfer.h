#pragma once
// frmMainPictureTransfer: the picture transfer in the main window. It owns the transfer
// (delete into the recycle bin, move and copy between albums) and its commands, connects
// the Edit menu's items to them, and answers their PictureTransferHost questions with
// frmMain's parts (navigation's opening and records, the left pane's folder tree, the
// pending paste state, the status-bar progress). The folder tree's drops and pastes and
// the album cards reach the transfer through transfer() and commands(). frmMain creates
// it after the other parts of its load. UI thread only.

#include "app/foundation/pathhelpers.h"
#include "app/mainwindow/fileops/PictureTransferHost.h"
#include "app/mainwindow/navigation/ProtectedFolders.h"

#include <QObject>
#include <QPoint>

#include <memory>

namespace zv {

class AlbumListView;
class FolderTreeView;
class PictureTransfer;
class PictureTransferCommands;
class frmMain;
class frmMainNavigation;
struct PendingPasteState;

class frmMainPictureTransfer : public QObject, public PictureTransferHost
{
    Q_OBJECT

public:
    explicit frmMainPictureTransfer(frmMain& window);
    ~frmMainPictureTransfer() override;

    PictureTransfer& transfer() { return *m_transfer; }
    PictureTransferCommands& commands() { return *m_commands; }

    // Dragged thumbnails over an album card of the folder (empty: no card): the drop
    // effect, which also becomes the pending PasteOperation (12 move, 13 copy, 0 none).
    Qt::DropAction picturesOverAlbumCard(const QString& albumFolder, Qt::KeyboardModifiers modifiers);
    // Dragged thumbnails dropped on the album card of the folder; a right-button drag
    // shows the drop popup at the point.
    void picturesDroppedOnAlbumCard(const QString& albumFolder, QPoint globalPos);

    // PictureTransferHost
    void setBusy(bool busy) override;
    void RefreshViews(bool covered) override;
    void ProgressDisp(const QString& msg, int value, int max, int mode) override;
    void ArrangeWindowLayout(bool redraw) override;
    void UpdateMainCaption() override;
    QString chooseFolder(const QString& initDir, const QString& caption) override;
    bool explainWithCheck(const QString& caption, const QString& text, int& checkValue) override;
    bool IsEditLockedAlbum(const QString& folder) override;
    int OpenAlbum(const QString& folder) override;
    void UpdateAlbumRecords(bool thumbChange, bool skipTree) override;
    void markListStale(int list) override;
    void refreshTreeNode(const QString& folder) override;
    void UpdateFolderNodeImage(const QString& folder) override;
    void SelectNodeByKey(const QString& folder) override;
    void pictureTransferEnded() override;
    void setReleaseItemEnabled(bool enabled) override;

private:
    void connectMenus();
    void addCardPasteItems(AlbumListView* cards);
    frmMainNavigation* navigation() const;
    FolderTreeView* tree() const;
    bool fullFrameShown() const;
    PendingPasteState& paste();

    frmMain& m_window;
    PictureTypes m_types;
    ProtectedFolders m_protected;
    std::unique_ptr<PictureTransfer> m_transfer;
    std::unique_ptr<PictureTransferCommands> m_commands;
};

} // namespace zv
