// The folder tree popup menu: the visibility table for normal and expert mode, and the
// paste item's visibility and caption for pending folder and picture operations.

#include "app/mainwindow/navigation/treepopupmenu.h"

#include <gtest/gtest.h>

using namespace zv;
using K = TreeNodeKind;

namespace {

// open, cut, copy, make folders, rename, delete
QString row(const TreePopupItems& i)
{
    // A kind with no menu at all reads as the single word "none".
    if (!i.popup)
        return QStringLiteral("none");
    QString s;
    // The seventh flag, after the six named above, is properties.
    for (bool b : {i.open, i.cut, i.copy, i.makeFolders, i.rename, i.remove, i.properties})
        s += b ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

} // namespace

// Normal mode shows open and properties on the internal trash, drives, documents and album
// folders, only properties on a plain folder, and no menu on the recycle bin. Expert mode adds
// make folders on drives and documents, every item on album folders and all but open on plain
// folders. No pending operation is set, so paste stays hidden in both modes.
TEST(TreePopupMenu, VisibilityTableForNormalAndExpertMode)
{
    struct Case
    {
        K kind;
        const char* normal;
        const char* expert;
    };
    const Case cases[] = {
        {K::AlbTrashBox, "1000001", "1000001"}, {K::TrashBox, "none", "1000001"},
        {K::Drive, "1000001", "1001001"},       {K::MyDocuments, "1000001", "1001001"},
        {K::AlbumFolder, "1000001", "1111111"}, {K::PlainFolder, "0000001", "0111111"},
    };
    for (const Case& c : cases) {
        TreePopupInput in;
        in.kind = c.kind;
        in.key = QStringLiteral("/x/y");
        EXPECT_EQ(row(TreePopupVisibility(in)), QLatin1String(c.normal)) << int(c.kind);
        EXPECT_FALSE(TreePopupVisibility(in).paste);
        in.expertMode = true;
        EXPECT_EQ(row(TreePopupVisibility(in)), QLatin1String(c.expert)) << int(c.kind);
    }
    // Cut is hidden on the open album opened without stock information.
    TreePopupInput in;
    in.expertMode = true;
    in.kind = K::AlbumFolder;
    in.isOpenAlbumWithoutStock = true;
    // Everything but cut, the second flag.
    EXPECT_EQ(row(TreePopupVisibility(in)), QStringLiteral("1011111"));
}

// Modes 2 and 3 are folder move and copy and 13 a picture copy, as the captions below show. A
// folder move is hidden over the marked folder or its parent and over the internal trash, while a
// folder copy is hidden over both trashes. Mode 12 is shown over the internal trash but not over
// drives, documents, the recycle bin or the open album; mode 0 never shows paste.
TEST(TreePopupMenu, PasteFollowsThePendingOperation)
{
    struct Case
    {
        int mode;
        K kind;
        bool markedOrParent;
        bool openAlbum;
        bool shown;
    };
    const Case cases[] = {
        {0, K::PlainFolder, false, false, false}, {2, K::Drive, true, false, true},
        {2, K::PlainFolder, true, false, false},  {2, K::AlbTrashBox, false, false, false},
        {2, K::TrashBox, false, false, true},     {2, K::MyDocuments, false, false, true},
        {3, K::TrashBox, false, false, false},    {3, K::AlbTrashBox, false, false, false},
        {3, K::AlbumFolder, false, false, true},  {12, K::Drive, false, false, false},
        {12, K::AlbumFolder, false, true, false}, {12, K::MyDocuments, false, false, false},
        {12, K::TrashBox, false, false, false},   {12, K::AlbTrashBox, false, false, true},
        {13, K::PlainFolder, false, false, true},
    };
    for (const Case& c : cases) {
        TreePopupInput in;
        in.expertMode = true;
        in.kind = c.kind;
        in.key = QStringLiteral("/data/Target");
        in.MoveSetMode = c.mode;
        in.hasMarkedNode = true;
        in.markedKey = QStringLiteral("/data/Trip");
        in.isMarkedOrItsParent = c.markedOrParent;
        in.isOpenAlbum = c.openAlbum;
        in.selectedNumbers = QStringLiteral("1, 3-5");
        EXPECT_EQ(TreePopupVisibility(in).paste, c.shown) << c.mode << " " << int(c.kind);
    }
    TreePopupInput in;
    in.expertMode = true;
    in.key = QStringLiteral("/data/Target");
    in.hasMarkedNode = true;
    in.markedKey = QStringLiteral("/data/Trip");
    in.MoveSetMode = 2;
    // Folder captions name the last component of markedKey; the picture caption names
    // selectedNumbers and the last component of key.
    EXPECT_EQ(TreePopupVisibility(in).pasteCaption, QStringLiteral("フォルダ「Trip」をここに貼り付け(移動)"));
    in.MoveSetMode = 3;
    EXPECT_EQ(TreePopupVisibility(in).pasteCaption, QStringLiteral("フォルダ「Trip」をここに貼り付け(コピー)"));
    in.MoveSetMode = 13;
    in.selectedNumbers = QStringLiteral("1, 3-5");
    EXPECT_EQ(TreePopupVisibility(in).pasteCaption, QStringLiteral("選択写真「1, 3-5」を「Target」に貼り付け(コピー)"));
    // A folder mode with no marked folder leaves the paste item as it was.
    in.MoveSetMode = 2;
    in.hasMarkedNode = false;
    EXPECT_FALSE(TreePopupVisibility(in).pasteDecided);
}
