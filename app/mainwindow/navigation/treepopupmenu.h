#pragma once
// Which items of the folder tree's popup menu mnuFolderTreePopUp appear on which node,
// and the caption of its paste item, as a function of the node kind, the expert mode
// and the pending cut, copy or picture move. Widget-free; the tree applies the result.

#include <QString>

namespace zv {

enum class TreeNodeKind { DeskTop, MyComputer, Drive, MyDocuments, TrashBox, AlbTrashBox, AlbumFolder, PlainFolder };

struct TreePopupInput
{
    TreeNodeKind kind = TreeNodeKind::PlainFolder;
    QString key;
    bool expertMode = false;
    // Cut stays hidden on the open album when it was opened without stock information.
    bool isOpenAlbumWithoutStock = false;
    bool isOpenAlbum = false;
    int MoveSetMode = 0;
    // For folder operations: the marked node's key and whether this node is it or its parent.
    bool hasMarkedNode = false;
    QString markedKey;
    bool isMarkedOrItsParent = false;
    // For picture operations: FormatSelectedNumbers(FocusPicNo, 80).
    QString selectedNumbers;
};

struct TreePopupItems
{
    bool popup = true; // false: no menu at all (the recycle bin without expert mode)
    bool open = false; // mnuFTEOpen with mnuFTESep1
    bool cut = false;
    bool copy = false;        // mnuSetCopyFolder with mnuFTESep2
    bool makeFolders = false; // mnuMakeFolder, mnuMakeAlbFolder, mnuFTESep3
    bool rename = false;
    bool remove = false; // mnuRemoveFolder with mnuFTESep4
    bool properties = true;
    // mnuDoFolderMove: shown, and whether this call decides it (false: keep as it was).
    bool pasteDecided = true;
    bool paste = false;
    QString pasteCaption; // empty: keep the caption
};

TreePopupItems TreePopupVisibility(const TreePopupInput& in);

} // namespace zv
