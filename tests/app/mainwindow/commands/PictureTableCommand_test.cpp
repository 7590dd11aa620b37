// The Edit menu's picture table on a real album: the table is shown with the album's
// records and what it changed reaches the control; nothing opens without pictures.

#include "app/foundation/internaltrash.h"
#include "app/mainwindow/commands/PictureTableCommand.h"
#include "app/foundation/toolrecords.h"
#include "tests/app/mainwindow/commands/pictureeditfixture.h"

namespace zv::test {
namespace {

// run opens the table through a function that counts its calls, copies the input it was given and
// notes whether the host was busy while it was shown, then applies edit.
class PictureTableCommandTest : public PictureEditAlbum
{
protected:
    void run(std::function<void(PicsTableInput&)> edit)
    {
        PictureTableCommand command(*ctx, records, nullptr, [&](PicsTableInput& in) {
            ++opened;
            shown = in;
            busyWhileShown = host.busy;
            edit(in);
        });
        command.mnuEditTableList_Click();
    }
    ToolRecords records;
    PicsTableInput shown;
    int opened = 0;
    bool busyWhileShown = false;
};

// The edits go through the TablePics and TableAlbum pointers into records, and the command must
// carry them back to the control. Because of the full-frame view and FocusPicNo 2, the picture is
// drawn again as DrawFittedPicture(2). In album mode, command captions 2 and 3 are empty.
TEST_F(PictureTableCommandTest, ShowsTheAlbumAndWritesBackTheEdits)
{
    openAlbum(3);
    host.fullFrame = true;
    state.FocusPicNo = 2;
    run([](PicsTableInput& in) {
        (*in.TablePics)[1].Title = QStringLiteral("紅葉の道");
        (*in.TablePics)[2].Comment = QStringLiteral("夕方");
        in.TableAlbum->AlbTitle = QStringLiteral("秋の旅");
    });
    ASSERT_EQ(opened, 1);
    EXPECT_TRUE(busyWhileShown);
    EXPECT_EQ(shown.PicInfoSource, QStringLiteral("Album"));
    EXPECT_EQ(shown.TableCaption, QStringLiteral("アルバム情報一覧"));
    EXPECT_EQ(shown.TableCmdCaption[0], QStringLiteral("表印刷"));
    EXPECT_EQ(shown.TableCmdCaption[1], QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞ  ｺﾋﾟｰ"));
    EXPECT_TRUE(shown.TableCmdCaption[2].isEmpty() && shown.TableCmdCaption[3].isEmpty());
    EXPECT_EQ(shown.AlbumInfoFolder, state.AlbumInfoFolder);
    // The records were filled from the album before the table was shown: PicN is 3.
    EXPECT_EQ(records.TableAlbum.PicN, 3);
    EXPECT_EQ(orvi().Title(1), QStringLiteral("紅葉の道"));
    EXPECT_EQ(orvi().Comment(2), QStringLiteral("夕方"));
    EXPECT_EQ(orvi().AlbTitle(), QStringLiteral("秋の旅"));
    // The host is busy only while the table is shown and is free again afterwards.
    EXPECT_TRUE(state.AlbEdited);
    EXPECT_TRUE(host.has("UpdateAlbumRecords(1)"));
    EXPECT_TRUE(host.has("ArrangeWindowLayout"));
    EXPECT_TRUE(host.has("DrawFittedPicture(2)"));
    EXPECT_FALSE(host.busy);
}

// An unchanged table leads to no host call at all, not even a refresh.
TEST_F(PictureTableCommandTest, UnchangedTableLeavesTheAlbumAlone)
{
    openAlbum(2);
    run([](PicsTableInput&) {});
    ASSERT_EQ(opened, 1);
    EXPECT_FALSE(state.AlbEdited);
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_FALSE(host.busy);
}

// With no album opened, the table function is never called.
TEST_F(PictureTableCommandTest, NothingWithoutAnOpenAlbum)
{
    run([](PicsTableInput&) {});
    EXPECT_EQ(opened, 0);
}

TEST_F(PictureTableCommandTest, TrashBoxListsThePicturesFoundInTheTrash)
{
    const TrashFolders folders = TrashFolders::inDataFolder(dataFolder);
    // Every trash number starts out free, so the only entry can come from the file written below.
    TrashNumbers numbers{};
    numbers.fill(int16_t(TrashInfoFile::kFreeNumber));
    PictureTypes types{{"jpg"}, 0};
    InternalTrash trash(folders, numbers, types);
    // A picture left in the trash folder without an entry is taken in before the table shows.
    ASSERT_TRUE(writeFile(folders.TrashFolder + QStringLiteral("/紅葉.jpg"), tinyJpeg(32, 24)));
    PictureTableCommand command(*ctx, records, nullptr, [&](PicsTableInput& in) {
        ++opened;
        shown = in;
    });
    // setTrash must come before mnuFileTrashBox_Click, which shows the table in trash mode with
    // one entry and the empty-trash command in caption 2.
    command.setTrash(&trash, &folders);
    command.mnuFileTrashBox_Click();
    ASSERT_EQ(opened, 1);
    EXPECT_TRUE(shown.trashMode());
    EXPECT_EQ(shown.TableCaption, QStringLiteral("ゴミ箱写真情報一覧"));
    EXPECT_EQ(shown.TableCmdCaption[2], QStringLiteral("　ゴミ箱を　　空にする"));
    ASSERT_EQ(shown.TrashN, 1);
    EXPECT_EQ((*shown.Entries)[0].PicInfo.FileName, QStringLiteral("紅葉.jpg"));
    EXPECT_EQ(shown.TrashFolder, folders.TrashFolder);
}

} // namespace
} // namespace zv::test
