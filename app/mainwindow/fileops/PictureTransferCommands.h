#pragma once
// PictureTransferCommands: the commands that lead into the picture transfer: the Edit
// menu's delete into the recycle bin (mnuEditDeleteSys) with its explanation, its move
// and copy into a chosen folder (mnuEditMoveMove, mnuEditMoveCopy), the marks for a
// later paste (mnuEditMoveSetMove, mnuEditMoveSetCopy, mnuEditReleseSet), the paste of
// such a mark on a folder of the tree, and the paste or left-button drop of dragged
// thumbnails on a folder or an album card. UI thread only.

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace orvi {
class IORVI;
}

namespace zv {

class PictureTransfer;
class PictureTransferHost;
struct OpenAlbumState;
struct PendingPasteState;

class PictureTransferCommands
{
public:
    struct Context
    {
        orvi::IORVI& control;
        OpenAlbumState& album;
        PictureTransfer& transfer;
        PendingPasteState& paste;
        PictureTransferHost& host;
        int& SysTrashMoveDescription; // 1 always explain, 0 only for more than 5 pictures
        const int& ExpertMode;
    };

    explicit PictureTransferCommands(const Context& context) : m_ctx(context) {}

    // fullFrameShown: the full-frame pane covers the thumbnails (the command does nothing).
    void mnuEditDeleteSys_Click(bool fullFrameShown);
    void mnuEditMoveMove_Click();
    void mnuEditMoveCopy_Click();
    void mnuEditMoveSetMove_Click();
    void mnuEditMoveSetCopy_Click();
    void mnuEditReleseSet_Click();

    // The tree popup's paste (mnuDoFolderMove) while a picture move or copy is marked:
    // the selected pictures and the focus picture go into the folder. Nothing without
    // ExpertMode 1 or a picture mark; the pressed node is cleared in every case.
    void PastePictureMark(const QString& targetFolder);

    // A paste or drop whose PasteOperation is 12 (move) or 13 (copy) on a folder: the
    // selected pictures and the focus picture go there; other operations do nothing.
    // True when the transfer went through.
    bool PastePictures(int pasteOperation, const QString& targetFolder);

    // What a drop of dragged thumbnails on an album card does, decided when it lands (the
    // end of the drag clears the pending state before the window carries it out): a
    // left-button drag pastes the pending operation at once, a right-button drag makes the
    // card's album the paste target and shows the drop popup. The open album's own card,
    // and a drop beside the cards, take nothing.
    struct AlbumDrop
    {
        enum class Kind { Nothing, Paste, Popup };
        Kind kind = Kind::Nothing;
        int operation = 0; // PasteOperation: 12 move, 13 copy
        QString folder;
    };
    AlbumDrop DropPicturesOnAlbum(const QString& albumFolder);
    // The drop popup's paste item: "現在開いているアルバムの選択写真、" with the numbers of
    // the selected pictures and the focus picture, and what happens to them.
    QString dropPasteCaption(int operation) const;

    // The explanation before the recycle-bin delete: the numbers (0-based) and names of
    // the pictures to delete.
    static QString SysTrashExplanation(const QList<int16_t>& picNos, const QStringList& names);
    static QString SysTrashCaption() { return QStringLiteral("デスクトップのゴミ箱移動"); }

private:
    Context m_ctx;
};

} // namespace zv
