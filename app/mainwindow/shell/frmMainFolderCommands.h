#pragma once
// The main window's album folder commands: the edit lock and the information delete of
// the Album menu, the rename of the open album's folder, the rename of a folder by
// label edit in the folder tree, and the carrying of books and list entries after
// folder operations (pathFixup). It owns the commands, connects their menu items and
// the tree's rename item, keeps the pending paste state's pressed tree node, and
// answers their AlbumFolderHost questions with frmMain's parts. frmMain creates it
// after navigation and the left pane. UI thread only.

#include "app/foundation/typedtext.h"
#include "app/mainwindow/fileops/AlbumEditLock.h"
#include "app/mainwindow/fileops/AlbumFolderHost.h"
#include "app/mainwindow/fileops/AlbumFolderRename.h"
#include "app/mainwindow/fileops/AlbumPathFixup.h"

#include <QObject>

#include <memory>

class QTreeWidgetItem;

namespace zv {

class FolderTreeView;
class frmMain;
class frmMainNavigation;

class frmMainFolderCommands : public QObject, public AlbumFolderHost
{
    Q_OBJECT

public:
    // Without navigation (no album lists) the rename and the fix-up are not available.
    frmMainFolderCommands(frmMain& window, frmMainNavigation* navigation);
    ~frmMainFolderCommands() override;

    AlbumEditLock& editLock() { return m_lock; }
    // Null without navigation.
    AlbumFolderRename* rename() { return m_rename.get(); }
    AlbumPathFixup* pathFixup() { return m_fixup.get(); }

    // The tree popup's "名前変更(&M)": starts editing the label of the pressed node.
    void mnuFTEditName_Click();
    // The end of that label edit with the typed text (AfterLabelEdit): true when the
    // folder was renamed and the new label stays. A name refused for itself (one CP932
    // cannot hold, one the disk does not take or already there) opens the editor again
    // holding the typed text, the part to change selected; Escape there gives the old label
    // back.
    bool treeLabelEdited(const QString& key, const QString& newText);

    // AlbumFolderHost
    bool fullFrameShown() const override;
    void RefreshViews(bool keep) override;
    void ArrangeWindowLayout(bool redraw) override;
    void setBusy(bool busy) override;
    void useSmallThumbnails() override;
    void setMenuEnabled(const QString& name, bool enabled) override;
    void explain(const QString& caption, const QString& text, int& flag) override;
    int OpenAlbum(const QString& folder, bool newMake, bool tempMode, bool readOnlyMode) override;
    void DeleteAlbumInfoFromRecords(const QString& folder) override;
    void UpdateFolderNodeImage(const QString& folder, int select, int kind) override;
    void renameTreeNode(const QString& oldPath, const QString& newPath) override;

private:
    void connectMenus();
    void connectTree();
    FolderTreeView* tree() const;
    // Opens the label editor on the key's node holding text, the part selected.
    void editLabel(const QString& key, const QString& text, UnstorablePart selected);
    void endLabelEdit();
    // The node shows the label it had before the edit began.
    void putLabelBack(const QString& key);

    frmMain& m_window;
    frmMainNavigation* m_navigation;
    QString m_documentsName;
    AlbumEditLock m_lock;
    std::unique_ptr<AlbumPathFixup> m_fixup;
    std::unique_ptr<AlbumFolderRename> m_rename;
    // The key of the node whose label is being edited; empty when none is.
    QString m_editedKey;
    // The node's label when the rename began, kept while the editor comes back after refusals.
    QString m_editedText;
    // The editor of the edit under way (compared only: it may be gone).
    const QObject* m_editor = nullptr;
};

} // namespace zv
