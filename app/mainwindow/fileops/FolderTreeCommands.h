#pragma once
// FolderTreeCommands: the folder tree's cut, copy, paste and delete commands and the drop
// of a folder or of thumbnails on a tree node. They set, perform and drop the pending
// state (PendingPasteState); the folder work is FolderOperations', the pictures' the
// picture transfer's (through the host). All of it acts only in expert mode.
//
// Tree nodes are named by their keys (folder paths or the fixed keys of TreeKey). The
// drop popup (mnuFolderTreeEdit) is shown by the host and runs mnuFTMove or mnuFTCancel
// before it returns. UI thread only.

#include <QString>

namespace orvi {
class IORVI;
}

namespace zv {

class FolderOperations;
class FolderOpHost;
struct MainSettings;
struct OpenAlbumState;
struct PendingPasteState;

class FolderTreeCommands
{
public:
    // All references are kept (owned by the main window).
    FolderTreeCommands(orvi::IORVI& control, OpenAlbumState& album, MainSettings& settings, PendingPasteState& pending,
                       FolderOperations& folders, FolderOpHost& host)
        : m_control(control), m_album(album), m_settings(settings), m_pending(pending), m_folders(folders), m_host(host)
    {
    }

    // The tree popup: "切り取り(&T)", "コピー(&C)", "削除(&D)", "貼り付け(&P)".
    void mnuSetMoveFolder();
    void mnuSetCopyFolder();
    void mnuRemoveFolder();
    void mnuDoFolderMove();
    // The drop popup: its paste item (caption set by whoever shows it) and "キャンセル(&C)".
    void mnuFTMove();
    void mnuFTCancel();

    // What the tree knows about the nodes of a drop.
    struct DropFacts
    {
        QString dropKey;      // the node under the drop; empty beside the nodes
        QString dropText;     // its text
        QString hitParentKey; // the dragged folder's parent node; empty for a top node
    };
    // The drop of the program's own drag on TreeView1 (OLEDragDrop).
    void TreeView1_OLEDragDrop(const DropFacts& drop);

    // The texts of the drop popup's paste item.
    static QString picturePasteCaption(const QString& numbers, int pasteOperation);
    static QString folderDeleteExplanation();
    static QString pictureDeleteExplanation(const QString& numbers);

private:
    void dropPictures(int op, const QString& key, bool readOnlyAlbum);
    void dropFolder(int op, const QString& key, const DropFacts& drop);
    bool expert() const;
    // The question before the open album's own folder is deleted; false on Cancel.
    bool confirmOpenAlbumDelete(const QString& folder);
    // The explanation before a folder off a fixed disk is deleted for good; false on Cancel.
    bool explainPermanentDelete(const QString& folder);
    void performPictures(int pasteOperation, const QString& target);
    void applyReleaseItem();

    orvi::IORVI& m_control;
    OpenAlbumState& m_album;
    MainSettings& m_settings;
    PendingPasteState& m_pending;
    FolderOperations& m_folders;
    FolderOpHost& m_host;
};

} // namespace zv
