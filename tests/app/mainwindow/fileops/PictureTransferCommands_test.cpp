/*
 * Tests the menu, paste and drop commands that start picture transfers, using the two-album
 * fixture from TransferAlbums. SetUp builds a PictureTransferCommands from the fixture's control,
 * state, transfer and host plus this class's paste state and two settings. The tests change those
 * settings and the paste state between calls and read them back, so the commands work on them in
 * place. The host records the explanation boxes shown and answers them with explainAnswer, while
 * test::prompt() queues answers to the transfer's own questions and records what was shown.
 */
#include "app/mainwindow/fileops/PictureTransferCommands.h"

#include "app/mainwindow/state/PendingPasteState.h"
#include "tests/app/mainwindow/fileops/picturetransferfixture.h"

namespace zv {
namespace {

class TransferCommands : public test::TransferAlbums
{
protected:
    void SetUp() override
    {
        TransferAlbums::SetUp();
        commands = std::make_unique<PictureTransferCommands>(PictureTransferCommands::Context{
            orvi(), state, *transfer, paste, *host, sysTrashMoveDescription, expertMode});
    }
    void TearDown() override
    {
        // commands goes first, before the base fixture tears down the objects its Context was
        // built from.
        commands.reset();
        TransferAlbums::TearDown();
    }
    void select(std::initializer_list<int16_t> pictures)
    {
        // Marks each given picture index as selected; other selections are left as they were.
        for (int16_t n : pictures)
            orvi().setSelected(n, true);
    }

    PendingPasteState paste;
    // Whether the recycle-bin explanation is shown; the delete command may rewrite it.
    int sysTrashMoveDescription = 1;
    // A picture mark is pasted only while this is 1, as the paste test shows.
    int expertMode = 1;
    std::unique_ptr<PictureTransferCommands> commands;
};

TEST(PictureTransferCommandsText, RecycleBinExplanationListsTwentyPicturesWithAlignedNumbers)
{
    QList<int16_t> numbers;
    QStringList names;
    for (int i = 0; i < 25; ++i) {
        // Stored numbers 6, 41 and 102 to 124.
        numbers.append(int16_t(i == 0 ? 6 : i == 1 ? 41 : 100 + i));
        names.append(QStringLiteral("P%1.jpg").arg(i));
    }
    const QString text = PictureTransferCommands::SysTrashExplanation(numbers, names);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], QStringLiteral("選択写真とフォーカス写真を削除します。"));
    // The dash rule is the line just above the heading of the file list.
    const int dashes = int(lines.indexOf(QStringLiteral("    削除されるファイル : "))) - 1;
    ASSERT_GT(dashes, 0);
    EXPECT_EQ(lines[dashes], QStringLiteral("  ") + QStringLiteral("- ").repeated(31) + QStringLiteral("-"));
    EXPECT_EQ(lines[dashes + 2], QString()); // the list starts after an empty line
    // Numbers are shown one higher and right-aligned in nine characters: 6 gives "        7", 41
    // gives "       42", 102 gives "      103".
    EXPECT_EQ(lines[dashes + 3], QStringLiteral("        7 : P0.jpg"));
    EXPECT_EQ(lines[dashes + 4], QStringLiteral("       42 : P1.jpg"));
    EXPECT_EQ(lines[dashes + 5], QStringLiteral("      103 : P2.jpg"));
    // Only the first 20 pictures are listed (P0 to P19); the cut mark follows, and the last line
    // gives the full count of 25.
    EXPECT_EQ(lines[dashes + 22], QStringLiteral("      120 : P19.jpg"));
    EXPECT_EQ(lines[dashes + 23], QStringLiteral("      - - - -"));
    EXPECT_EQ(lines.last(), QStringLiteral("        ---  削除されるファイル数 : 25"));
    // Five pictures: no cut mark.
    EXPECT_FALSE(PictureTransferCommands::SysTrashExplanation(numbers.mid(0, 5), names.mid(0, 5))
                     .split(QStringLiteral("\r\n"))
                     .contains(QStringLiteral("      - - - -")));
}

TEST_F(TransferCommands, RecycleBinDeleteExplainsAsTheSettingAndTheCountSay)
{
    openSource(8);
    struct Case
    {
        const char* what;
        int key;
        QList<int16_t> selected;
        bool shown;
        int checkShown;
        int answer; // -2 keeps the box as shown
        int keyAfter;
    };
    // Key 1 and one picture: shown unticked, ticking sets the key to 0. Key 0 and three
    // pictures: no box. Key 0 and six pictures: shown ticked, clearing sets the key to 1.
    const Case cases[] = {
        {"key 1, one picture", 1, {}, true, 0, 1, 0},
        {"key 0, three pictures", 0, {1, 2}, false, 0, -2, 0},
        {"key 0, six pictures", 0, {1, 2, 3, 4, 5}, true, 1, 0, 1},
    };
    int16_t deleted = 0;
    for (const Case& c : cases) {
        sysTrashMoveDescription = c.key;
        // Selection is reset for each case and the focus picture 0 is counted too, so {1, 2} makes
        // three pictures and {1..5} makes six.
        for (int16_t i = 0; i < orvi().PicN(); ++i)
            orvi().setSelected(i, c.selected.contains(i));
        state.FocusPicNo = 0;
        host->explained.clear();
        host->explainAnswer = c.answer;
        test::prompt().clear();
        test::prompt().queueAnswer(MsgResult::Cancel); // the trash question declined: nothing goes
        // false: the full-frame view is not active.
        commands->mnuEditDeleteSys_Click(false);
        ASSERT_EQ(host->explained.size(), c.shown ? 1 : 0) << c.what;
        if (c.shown) {
            EXPECT_EQ(host->explained[0].caption, QStringLiteral("デスクトップのゴミ箱移動")) << c.what;
            EXPECT_EQ(host->explained[0].checkValue, c.checkShown) << c.what;
        }
        // Ticking in the first case gives 0, clearing in the third gives 1, and the box not shown
        // in the second leaves 0.
        EXPECT_EQ(sysTrashMoveDescription, c.keyAfter) << c.what;
        // The transfer was reached: its trash question was asked.
        ASSERT_EQ(test::prompt().shown().size(), 1) << c.what;
        EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("ファイルの削除")) << c.what;
    }
    EXPECT_EQ(orvi().PicN(), 8 - deleted);

    // Cancel in the box ends the command before the transfer; the full-frame view blocks it.
    sysTrashMoveDescription = 1;
    // An answer of -1 is the cancel.
    host->explainAnswer = -1;
    test::prompt().clear();
    commands->mnuEditDeleteSys_Click(false);
    commands->mnuEditDeleteSys_Click(true);
    // Neither call reached the transfer's question, and the setting is unchanged.
    EXPECT_TRUE(test::prompt().shown().isEmpty());
    EXPECT_EQ(sysTrashMoveDescription, 1);
}

TEST_F(TransferCommands, PastedPictureMarkCopiesTheSelectionAndEnds)
{
    openSource(3);
    const QString target = base + QStringLiteral("/target");
    QDir().mkpath(target);
    select({2});
    state.FocusPicNo = 0;

    // Without expert mode the paste does nothing.
    expertMode = 0;
    // Sets the copy mark and shows the release item.
    commands->mnuEditMoveSetCopy_Click();
    EXPECT_TRUE(host->releaseItem);
    commands->PastePictureMark(target);
    EXPECT_FALSE(exists(target + QStringLiteral("/IMG_0001.jpg")));
    // The mark outlives the refused paste.
    EXPECT_EQ(paste.MoveSetMode, PendingPasteState::PictureCopy);

    expertMode = 1;
    test::prompt().queueAnswer(MsgResult::Cancel); // do not open the target
    // In these expectations picture index 0 is IMG_0001.jpg and index 2 is IMG_0003.jpg.
    commands->PastePictureMark(target);
    EXPECT_TRUE(exists(target + QStringLiteral("/IMG_0001.jpg"))); // the focus picture
    EXPECT_TRUE(exists(target + QStringLiteral("/IMG_0003.jpg"))); // the selected one
    EXPECT_FALSE(exists(target + QStringLiteral("/IMG_0002.jpg")));
    // A finished paste clears the mark and hides the release item, and the source keeps its three
    // pictures.
    EXPECT_EQ(paste.MoveSetMode, PendingPasteState::NoMark);
    EXPECT_FALSE(host->releaseItem);
    EXPECT_EQ(orvi().PicN(), 3);

    // The release item drops a mark without pasting it.
    commands->mnuEditMoveSetMove_Click();
    EXPECT_EQ(paste.MoveSetMode, PendingPasteState::PictureMove);
    commands->mnuEditReleseSet_Click();
    EXPECT_EQ(paste.MoveSetMode, PendingPasteState::NoMark);
    EXPECT_FALSE(host->releaseItem);
}

TEST_F(TransferCommands, PasteWithoutPicturesSaysSoAndEndsTheMark)
{
    openSource(0);
    commands->mnuEditMoveSetMove_Click();
    // Pasting a move mark with no pictures in the source.
    commands->PastePictureMark(base);
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("選択写真の写真移動/コピー"));
    EXPECT_EQ(test::prompt().shown()[0].text, QStringLiteral("写真が選択されていません。"));
    EXPECT_EQ(paste.MoveSetMode, PendingPasteState::NoMark);
}

TEST_F(TransferCommands, DropOnAnAlbumCardFollowsTheDragButton)
{
    openSource(3);
    select({1});
    state.FocusPicNo = 1;
    const QString target = base + QStringLiteral("/card");
    // The operation a left-button drop pastes with.
    paste.PasteOperation = PendingPasteState::PastePictureCopy;

    paste.m_TreeButton = 1;
    // Dropping on the source album itself, or on no folder, does nothing.
    EXPECT_EQ(commands->DropPicturesOnAlbum(source).kind, PictureTransferCommands::AlbumDrop::Kind::Nothing);
    EXPECT_EQ(commands->DropPicturesOnAlbum(QString()).kind, PictureTransferCommands::AlbumDrop::Kind::Nothing);
    const auto left = commands->DropPicturesOnAlbum(target);
    EXPECT_EQ(left.kind, PictureTransferCommands::AlbumDrop::Kind::Paste);
    EXPECT_EQ(left.operation, PendingPasteState::PastePictureCopy);
    test::prompt().queueAnswer(MsgResult::Cancel);
    // Cancel declines opening the target after the copy; true means PastePictures handled this
    // operation.
    EXPECT_TRUE(commands->PastePictures(left.operation, left.folder));
    // Focus and selection are the same picture 1, so one file is copied.
    EXPECT_TRUE(exists(target + QStringLiteral("/IMG_0002.jpg")));

    paste.m_TreeButton = 2;
    paste.PasteOperation = PendingPasteState::PastePictureMove;
    // A right-button drop answers with a popup instead and remembers the folder for it.
    const auto right = commands->DropPicturesOnAlbum(target);
    EXPECT_EQ(right.kind, PictureTransferCommands::AlbumDrop::Kind::Popup);
    EXPECT_EQ(paste.m_DropTargetFolder, target);
    EXPECT_EQ(commands->dropPasteCaption(right.operation),
              QStringLiteral("現在開いているアルバムの選択写真、\r\n\r\n  2\r\n\r\n をこのアルバムに移動"));
    // Other operations paste nothing.
    EXPECT_FALSE(commands->PastePictures(PendingPasteState::PasteFolderMove, target));
}

} // namespace
} // namespace zv
