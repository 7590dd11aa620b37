/*
 * Decides which items of the folder tree's popup menu show for one node, and what the paste item
 * says, from the node's kind, the expert mode and the pending move or copy. Without expert mode
 * only the popup itself, open and paste are set, so the folder edits keep their false defaults.
 * With expert mode the folder edits follow the node kind, and MoveSetMode picks between pasting a
 * marked folder, pasting the selected pictures, or no paste.
 */
#include "app/mainwindow/navigation/treepopupmenu.h"

#include "app/foundation/pathhelpers.h"

namespace zv {

TreePopupItems TreePopupVisibility(const TreePopupInput& in)
{
    using K = TreeNodeKind;
    TreePopupItems out;
    const bool folder = in.kind == K::AlbumFolder || in.kind == K::PlainFolder;
    if (!in.expertMode) {
        if (in.kind == K::TrashBox) {
            out.popup = false;
            return out;
        }
        out.open = in.kind != K::PlainFolder;
        out.paste = false;
        return out;
    }
    out.open = in.kind != K::PlainFolder;
    out.cut = folder && !in.isOpenAlbumWithoutStock;
    out.copy = folder;
    out.makeFolders = folder || in.kind == K::Drive || in.kind == K::MyDocuments;
    out.rename = folder;
    out.remove = folder;

    // By the captions, modes 2 and 12 are moves and 3 and 13 are copies; 2 and 3 paste the marked
    // folder, 12 and 13 the selected pictures, and any other value hides paste.
    switch (in.MoveSetMode) {
    case 2:
    case 3:
        // With no marked node, pasteDecided goes false so the caller leaves the paste item as it
        // was; paste keeps its false default.
        if (!in.hasMarkedNode) {
            out.pasteDecided = false;
            break;
        }
        // The order of tests matters: a Drive takes the paste even when it is the marked node or
        // its parent, because that test only comes next.
        if (in.kind == K::Drive)
            out.paste = true;
        else if (in.isMarkedOrItsParent)
            out.paste = false;
        else if (in.MoveSetMode == 2)
            out.paste = in.kind != K::AlbTrashBox;
        else
            out.paste = in.kind != K::AlbTrashBox && in.kind != K::TrashBox;
        if (out.paste)
            out.pasteCaption = QStringLiteral("フォルダ「") + GetLastFolderName(in.markedKey) +
                               (in.MoveSetMode == 2 ? QStringLiteral("」をここに貼り付け(移動)")
                                                    : QStringLiteral("」をここに貼り付け(コピー)"));
        break;
    case 12:
    case 13:
        // Picture paste is refused on drives, the open album, the documents folder and TrashBox,
        // whatever the mode.
        out.paste = !(in.kind == K::Drive || in.isOpenAlbum || in.kind == K::MyDocuments || in.kind == K::TrashBox);
        if (out.paste)
            out.pasteCaption =
                QStringLiteral("選択写真「") + in.selectedNumbers + QStringLiteral("」を「") +
                GetLastFolderName(in.key) +
                (in.MoveSetMode == 12 ? QStringLiteral("」に貼り付け(移動)") : QStringLiteral("」に貼り付け(コピー)"));
        break;
    default:
        out.paste = false;
        break;
    }
    return out;
}

} // namespace zv
