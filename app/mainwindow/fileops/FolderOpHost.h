#pragma once
// What the folder transfer and the folder tree's paste, delete and drop commands ask of
// the main window: pointer and layout, the album opening and the bookshelf and list
// fix-up, the folder tree, the explanation box and the drop popup, the edit-lock test and
// the picture transfer. frmMainFolderOperations implements it with frmMain's parts;
// tests record the calls. UI thread only.

#include "app/mainwindow/fileops/AlbumPathFixup.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace zv {

class FolderOpHost
{
public:
    virtual ~FolderOpHost() = default;

    // --- Window ---
    virtual void setBusy(bool busy) = 0;
    virtual void ArrangeWindowLayout(bool redraw) = 0;
    virtual void ProgressDisp(const QString& msg, int value, int max, int startStop) = 0;
    // The Edit menu's "移動/コピー設定解除" item.
    virtual void setReleaseItemEnabled(bool enabled) = 0;
    // frmExpMsgBox with Cancel (focused) and the "don't show again" check box, shown only
    // while flag is 1; false when cancelled; a ticked box sets flag to 0.
    virtual bool explain(const QString& caption, const QString& text, int& flag) = 0;
    // Shows the drop popup mnuFolderTreeEdit with the paste item's caption (its paste and
    // cancel items only) and runs the chosen item before it returns.
    virtual void showDropPopup(const QString& pasteCaption) = 0;
    // The folder tree is the page shown in the left pane.
    virtual bool treeVisible() const = 0;
    // The album list shown in the left pane (0..2), or -1 for the folder tree.
    virtual int shownAlbumList() const = 0;
    virtual void markListStale(int list) = 0;

    // --- Navigation and records ---
    // AlbumOpening::OpenAlbum(folder, not new, not temporary, not read-only): 0 when the
    // album is open afterwards.
    virtual int OpenAlbum(const QString& folder) = 0;
    virtual void MoveBookAndList(int operation, const QList<AffectedFolder>& folders) = 0;
    virtual bool IsEditLockedAlbum(const QString& folder) = 0;

    // --- Folder tree (nothing when there is no such node) ---
    virtual bool hasTreeNode(const QString& key) const = 0;
    // RemoveNodeChildren(node, False): the node goes with everything below it.
    virtual void removeTreeNode(const QString& key) = 0;
    // The node loses its children, gets the placeholder child and is expanded.
    virtual void refreshTreeNode(const QString& key) = 0;

    // --- Picture transfer (the open album's pictures) ---
    virtual void MoveCopyDeletePictures(int operation, const QList<int16_t>& picNos, const QString& target) = 0;
    // The tree popup's paste of a picture mark onto the folder (the picture transfer's).
    virtual void pastePictureMark(const QString& target) = 0;
    // The pictures that are selected or are the focus picture, ascending.
    virtual QList<int16_t> selectedAndFocusPictures() const = 0;
    // FormatSelectedNumbers(FocusPicNo, 80).
    virtual QString selectedNumbersText() const = 0;
    // The internal-trash command "写真削除(内部ゴミ箱移動)", a moment after the drop.
    virtual void deleteIntoInternalTrashLater() = 0;
};

} // namespace zv
