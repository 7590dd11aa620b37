#pragma once
// frmMainFolderOperations: the folder transfer in the main window. It owns the transfer
// and the folder tree's cut, copy, paste, delete and drop commands, connects the tree
// popup's items to them, makes the tree start folder drags (expert mode) and accept the
// program's own drops, and answers their FolderOpHost questions with frmMain's parts
// (navigation's opening, the left pane's tree, the folder commands' edit lock and
// bookshelf fix-up, the picture transfer for thumbnails dropped or pasted on the tree).
// frmMain creates it after the other parts of its load. UI thread only.

#include "app/foundation/pathhelpers.h"
#include "app/mainwindow/fileops/FolderOpHost.h"
#include "app/mainwindow/fileops/FolderTreeCommands.h"
#include "app/mainwindow/navigation/FolderFacts.h"
#include "app/mainwindow/navigation/ProtectedFolders.h"

#include <QObject>
#include <QPoint>

#include <memory>
#include <optional>

class QDropEvent;
class QMenu;
class QMouseEvent;

namespace zv {

class FolderOperations;
class FolderTreeView;
class frmMain;
class frmMainNavigation;

class frmMainFolderOperations : public QObject, public FolderOpHost
{
    Q_OBJECT

public:
    frmMainFolderOperations(frmMain& window, frmMainNavigation* navigation);
    ~frmMainFolderOperations() override;

    FolderOperations& operations() { return *m_operations; }
    FolderTreeCommands& commands() { return *m_commands; }

    // FolderOpHost
    void setBusy(bool busy) override;
    void ArrangeWindowLayout(bool redraw) override;
    void ProgressDisp(const QString& msg, int value, int max, int startStop) override;
    void setReleaseItemEnabled(bool enabled) override;
    bool explain(const QString& caption, const QString& text, int& flag) override;
    void showDropPopup(const QString& pasteCaption) override;
    bool treeVisible() const override;
    int shownAlbumList() const override;
    void markListStale(int list) override;
    int OpenAlbum(const QString& folder) override;
    void MoveBookAndList(int operation, const QList<AffectedFolder>& folders) override;
    bool IsEditLockedAlbum(const QString& folder) override;
    bool hasTreeNode(const QString& key) const override;
    void removeTreeNode(const QString& key) override;
    void refreshTreeNode(const QString& key) override;
    void MoveCopyDeletePictures(int operation, const QList<int16_t>& picNos, const QString& target) override;
    void pastePictureMark(const QString& target) override;
    QList<int16_t> selectedAndFocusPictures() const override;
    QString selectedNumbersText() const override;
    void deleteIntoInternalTrashLater() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectMenus();
    void connectTree();
    void showPasteItem();
    FolderTreeView* tree() const;
    frmMainNavigation* navigation() const;
    void startFolderDrag();
    bool dragOver(QDropEvent* event);
    void dropped(QDropEvent* event);
    // The program's own drag: the tree's folder drag or a thumbnail drag.
    bool ownDrag(const QDropEvent* event) const;
    // The album card under a point of the card pane: its album folder, empty for none.
    QString cardFolderAt(QPoint at) const;
    // A tree folder dragged over or dropped on the card pane; false for other drags.
    bool cardEvent(QEvent* event);
    void folderDroppedOnCard(const QString& folder);

    frmMain& m_window;
    frmMainNavigation* m_navigation;
    PictureTypes m_types;
    ProtectedFolders m_protected;
    FolderFacts m_facts;
    std::unique_ptr<FolderOperations> m_operations;
    std::unique_ptr<FolderTreeCommands> m_commands;
    QMenu* m_dropPopup = nullptr;
    QPoint m_pressAt;
    bool m_ownDragRunning = false;
    // The drop of the drag the tree itself started: carried out once the drag has ended,
    // so that its boxes and popup do not run inside the drag.
    std::optional<FolderTreeCommands::DropFacts> m_ownDrop;
    std::optional<QString> m_ownCardDrop;
};

} // namespace zv
