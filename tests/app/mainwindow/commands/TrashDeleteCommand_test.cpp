// The delete into the internal trash on a real album: the files and records that move,
// the numbers they get, the same-name question, the capacity, and a picture whose file
// cannot be moved staying in the album.

#include "app/foundation/internaltrash.h"
#include "app/mainwindow/commands/TrashDeleteCommand.h"
#include "tests/app/mainwindow/commands/pictureeditfixture.h"

namespace zv::test {
namespace {

// Fixture over the picture-edit album: it builds an InternalTrash on the trash folders of the
// test's data folder and runs the delete command against it, with each check of the result read
// back through a second, independent trash object.
class TrashDeleteTest : public PictureEditAlbum
{
protected:
    void SetUp() override
    {
        PictureEditAlbum::SetUp();
        folders = TrashFolders::inDataFolder(dataFolder);
        // Every number slot starts as free, so the trash begins empty; the full-trash tests later
        // overwrite slots 0 to 998 directly.
        numbers.fill(int16_t(TrashInfoFile::kFreeNumber));
        types.PicExt = {"jpg", "gif", "bmp", "wmf", "ico", "cur", "tif", "png", "jpeg", "tiff"};
        trash = std::make_unique<InternalTrash>(folders, numbers, types);
        // Zero skips the explanation shown before a delete, so the first queued answer reaches the
        // confirmation; ExplanationCancelAndRefusals sets it to 1 to see the explanation.
        settings.TrashMoveDescription = 0;
    }
    // A fresh command is built on each call, over the shared context, trash and folders.
    void run() { TrashDeleteCommand(*ctx, *trash, folders).mnuEditDeleteInAlb_Click(); }
    // A fresh view of the trash file.
    InternalTrash reread()
    {
        // A separate number table keeps this load apart from the one `trash` was built with, so
        // the result shows what was saved to the trash file.
        InternalTrash t(folders, numbers2, types);
        t.LoadTrashInfo();
        return t;
    }
    QString inTrash(const QString& name) const { return folders.TrashFolder + QLatin1Char('/') + name; }

    TrashFolders folders;
    TrashNumbers numbers{}, numbers2{};
    PictureTypes types;
    std::unique_ptr<InternalTrash> trash;
};

TEST_F(TrashDeleteTest, FocusAndSelectedPicturesMoveWithTheirInformation)
{
    openAlbum(4);
    orvi().setTitle(1, QStringLiteral("山"));
    orvi().setSelected(3, true);
    orvi().setIndexPicNo(3);
    state.FocusPicNo = 1;
    const QString info = orvi().AlbInfoFolder();
    // One OK, for the delete confirmation.
    prompt().queueAnswer(MsgResult::OK);
    run();

    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown()[0].title, QStringLiteral("写真削除(ｾﾞﾝﾄﾞﾗﾎﾞﾘｽﾄのゴミ箱に移動、復元可能)"));
    // The confirmation lists pictures counted from 1: the focus picture 1 and the selected picture
    // 3 appear as "2, 4", followed by the count.
    EXPECT_TRUE(prompt().shown()[0].text.contains(QStringLiteral("  2, 4\r\n\r\n  削除ファイル数 : 2")));
    EXPECT_EQ(fileNames(), (QStringList{"IMG_0001.jpg", "IMG_0003.jpg"}));
    // The index picture was picture 3, one of the deleted ones, so the index falls back to 0.
    EXPECT_EQ(orvi().IndexPicNo(), 0);
    EXPECT_FALSE(exists(path("IMG_0002.jpg")));
    // The trash name puts the four-digit number in braces before the extension, and numbers are
    // handed out from 0 in picture order: IMG_0002 gets 0000 and IMG_0004 gets 0001.
    EXPECT_TRUE(exists(inTrash("IMG_0002{0000}.jpg")));
    EXPECT_TRUE(exists(inTrash("IMG_0004{0001}.jpg")));
    // The thumbnail follows its picture from the album's sFolder into the trash's sFolder, under
    // the numbered name.
    EXPECT_TRUE(exists(folders.TrashSFolder + "/IMG_0002{0000}jpgs.jpg"));
    EXPECT_FALSE(exists(info + "/sFolder/IMG_0002jpgs.jpg"));

    InternalTrash t = reread();
    ASSERT_EQ(t.TrashN(), 2);
    EXPECT_EQ(t.Entries()[0].OriginFolder, album);
    EXPECT_EQ(t.Entries()[0].PicInfo.FileName, QStringLiteral("IMG_0002.jpg"));
    EXPECT_EQ(t.Entries()[0].PicInfo.Title, QStringLiteral("山"));
    EXPECT_EQ(t.TrashNos()[1], 1);
    EXPECT_TRUE(state.AlbEdited);
    EXPECT_TRUE(host.has(QStringLiteral("UpdateAlbumRecords(1)")));
    // The host records the progress display at the first step, 0 of 2, and at the last, 2 of 2.
    EXPECT_TRUE(host.has(QStringLiteral("ProgressDisp(移動中:,0,2,1)")));
    EXPECT_TRUE(host.has(QStringLiteral("ProgressDisp(移動中:,2,2,0)")));
}

TEST_F(TrashDeleteTest, ExplanationCancelAndRefusals)
{
    openAlbum(2);
    settings.TrashMoveDescription = 1;
    host.tickExplanation = true;
    prompt().queueAnswer(MsgResult::Cancel);
    // The explanation is shown and ticked, which clears the setting; then Cancel at the
    // confirmation leaves both pictures in place.
    run();
    EXPECT_EQ(host.explained.size(), 1);
    EXPECT_EQ(settings.TrashMoveDescription, 0);
    EXPECT_EQ(orvi().PicN(), 2);
    EXPECT_EQ(host.calls.last(), QStringLiteral("RefreshViews(0)"));

    // Not over the fitted view, nor in a read-only album.
    prompt().clear();
    host.fullFrame = true;
    run();
    EXPECT_TRUE(prompt().shown().isEmpty());
}

TEST_F(TrashDeleteTest, ReadOnlyAlbumIsRefusedSilently)
{
    // Nothing is asked, and no picture leaves the album.
    openAlbum(2, true);
    run();
    EXPECT_TRUE(prompt().shown().isEmpty());
    EXPECT_EQ(orvi().PicN(), 2);
}

TEST_F(TrashDeleteTest, SameNameFromTheSameAlbumIsAskedAbout)
{
    openAlbum(3);
    state.FocusPicNo = 0;
    prompt().queueAnswer(MsgResult::OK);
    run();
    // The first delete moves IMG_0001 from this album into the trash as number 0000.
    ASSERT_TRUE(exists(inTrash("IMG_0001{0000}.jpg")));
    // A new picture of the same name comes into the album.
    addPicture(QStringLiteral("IMG_0001.jpg"), 32, 32);
    // Closing and reopening makes the album list the newly written file, which brings the count
    // back to 3.
    orvi().AlbumClose(QString(), QString(), true);
    orvi().AlbumOpen(album, true);
    ASSERT_EQ(orvi().PicN(), 3);
    // The new file is found by name, because its place after the reopen is not assumed.
    const int k = int(fileNames().indexOf(QStringLiteral("IMG_0001.jpg")));
    ASSERT_GE(k, 0);
    state.FocusPicNo = k;

    prompt().clear();
    prompt().queueAnswer(MsgResult::OK);
    // The second answer goes to the same-name question; No makes the delete fail.
    prompt().queueAnswer(MsgResult::No);
    run();
    // Three prompts: the confirmation, the same-name question and the failure notice.
    ASSERT_EQ(prompt().shown().size(), 3);
    EXPECT_EQ(prompt().shown()[1].buttons, MsgButtons::YesNo);
    EXPECT_EQ(prompt().shown()[1].icon, MsgIcon::Information);
    EXPECT_TRUE(prompt().shown()[1].text.startsWith(QStringLiteral("同名のファイルが既にゴミ箱にあります。")));
    EXPECT_EQ(prompt().shown()[2].text, QStringLiteral("写真の削除が出来ませんでした。"));
    EXPECT_EQ(orvi().PicN(), 3);

    prompt().clear();
    prompt().queueAnswer(MsgResult::OK);
    prompt().queueAnswer(MsgResult::Yes);
    run();
    EXPECT_EQ(orvi().PicN(), 2);
    InternalTrash t = reread();
    ASSERT_EQ(t.TrashN(), 1);
    // The old entry went for good; the new picture took the lowest free number.
    EXPECT_EQ(t.TrashNos()[0], 0);
    // Number 0000 now holds the new 32 x 32 picture rather than the first one deleted.
    EXPECT_EQ(readFile(inTrash("IMG_0001{0000}.jpg")), tinyJpeg(32, 32));
}

TEST_F(TrashDeleteTest, FullTrashRefusesAndMovesNothing)
{
    openAlbum(2);
    orvi().setSelected(0, true);
    orvi().setSelected(1, true);
    QDir().mkpath(folders.TrashFolder);
    // Each filler entry names another origin folder, so none of them matches a picture of this
    // album.
    for (int i = 0; i < 999; ++i) {
        numbers[size_t(i)] = int16_t(i);
        trash->Entries()[size_t(i)].OriginFolder = QStringLiteral("/elsewhere");
        trash->Entries()[size_t(i)].PicInfo.FileName = QStringLiteral("P%1.jpg").arg(i);
        ASSERT_TRUE(writeFile(inTrash(InternalTrash::GetTrashFileName(i, QStringLiteral("P%1.jpg").arg(i))), "x"));
    }
    trash->setTrashN(999);
    // The filled table is saved to the trash file before the command runs.
    ASSERT_TRUE(trash->SaveTrashInfo());
    prompt().queueAnswer(MsgResult::OK);
    run();
    // The confirmation comes first, and the capacity refusal follows it: 999 entries plus 2
    // pictures would pass 1000.
    ASSERT_EQ(prompt().shown().size(), 2);
    EXPECT_EQ(
        prompt().shown()[1].text,
        QStringLiteral("ゴミ箱の容量(1000)を超えます\r\nので削除できません。\r\nゴミ箱整理を先ず行ってください。"));
    EXPECT_EQ(orvi().PicN(), 2);
    EXPECT_TRUE(exists(path("IMG_0001.jpg")));
}

TEST_F(TrashDeleteTest, RoomIsCheckedBeforeASameNamedEntryIsDeletedForGood)
{
    openAlbum(3);
    for (int i = 0; i < 3; ++i)
        orvi().setSelected(int16_t(i), true);
    QDir().mkpath(folders.TrashFolder);
    // 999 entries; the last is IMG_0001.jpg of this album, which a delete would replace.
    for (int i = 0; i < 999; ++i) {
        // Only the last entry shares both the origin and the file name with picture 0 of this
        // album.
        const bool same = i == 998;
        const QString name = same ? QStringLiteral("IMG_0001.jpg") : QStringLiteral("P%1.jpg").arg(i);
        numbers[size_t(i)] = int16_t(i);
        trash->Entries()[size_t(i)].OriginFolder = same ? album : QStringLiteral("/elsewhere");
        trash->Entries()[size_t(i)].PicInfo.FileName = name;
        ASSERT_TRUE(writeFile(inTrash(InternalTrash::GetTrashFileName(i, name)), "x"));
    }
    trash->setTrashN(999);
    ASSERT_TRUE(trash->SaveTrashInfo());
    prompt().queueAnswer(MsgResult::OK);
    run();
    // 998 + 3 do not fit: refused before the same-name question, and nothing went.
    ASSERT_EQ(prompt().shown().size(), 2);
    EXPECT_TRUE(prompt().shown()[1].text.startsWith(QStringLiteral("ゴミ箱の容量(1000)を超えます")));
    // The same-named entry's file still sits under 0998, so it was not removed before the refusal.
    EXPECT_TRUE(exists(inTrash("IMG_0001{0998}.jpg")));
    EXPECT_EQ(orvi().PicN(), 3);
    EXPECT_EQ(reread().TrashN(), 999);
}

TEST_F(TrashDeleteTest, APictureThatCannotBeMovedStaysInTheAlbum)
{
    openAlbum(3);
    orvi().setSelected(0, true);
    orvi().setSelected(2, true);
    state.FocusPicNo = 0;
    // Something that is not a trash picture stands where picture 1's trash file would go.
    ASSERT_TRUE(QDir().mkpath(inTrash("IMG_0001{0000}.jpg")));
    prompt().queueAnswer(MsgResult::OK);
    run();
    EXPECT_EQ(fileNames(), (QStringList{"IMG_0001.jpg", "IMG_0002.jpg"}));
    EXPECT_TRUE(exists(path("IMG_0001.jpg")));
    // IMG_0003 is given 0001; the failed move's number 0000 is not passed on to it.
    EXPECT_TRUE(exists(inTrash("IMG_0003{0001}.jpg")));
    ASSERT_EQ(prompt().shown().size(), 2);
    EXPECT_TRUE(prompt().shown()[1].text.startsWith(QStringLiteral("選択写真をゴミ箱に移動でエラーを起こしました。")));
    // The error lists the failed picture counted from 1, with its name.
    EXPECT_TRUE(prompt().shown()[1].text.contains(QStringLiteral("1 : IMG_0001.jpg")));
    InternalTrash t = reread();
    ASSERT_EQ(t.TrashN(), 1);
    EXPECT_EQ(t.Entries()[0].PicInfo.FileName, QStringLiteral("IMG_0003.jpg"));
}

} // namespace
} // namespace zv::test
