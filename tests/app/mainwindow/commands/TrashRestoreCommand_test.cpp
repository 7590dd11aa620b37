// The trash box's restore on real albums: the files, thumbnails and records that come
// back, the trash entries that leave, the questions about destinations, and the entries
// that stay when their album cannot take them.

#include "app/foundation/albumfiles.h"
#include "app/foundation/internaltrash.h"
#include "app/mainwindow/commands/TrashDeleteCommand.h"
#include "app/mainwindow/commands/TrashRestoreCommand.h"
#include "control/base/albuminfofiles.h"
#include "control/base/derivednames.h"
#include "tests/app/mainwindow/commands/pictureeditfixture.h"

#include <QFile>
#include <QFileInfo>

namespace zv::test {
namespace {

// Fixture for restores: beside the trash, it gives the restore command hooks that log each folder
// dialog, album reopen and folder-tree refresh, so the tests can check them.
class TrashRestoreTest : public PictureEditAlbum
{
protected:
    void SetUp() override
    {
        PictureEditAlbum::SetUp();
        folders = TrashFolders::inDataFolder(dataFolder);
        numbers.fill(int16_t(TrashInfoFile::kFreeNumber));
        types.PicExt = {"jpg", "gif", "bmp", "png", "jpeg", "tif", "tiff"};
        trash = std::make_unique<InternalTrash>(folders, numbers, types);
        settings.TrashMoveDescription = 0;
    }
    // Deletes the focus picture of the open album into the trash.
    void trashFocus(int picNo)
    {
        state.FocusPicNo = picNo;
        prompt().queueAnswer(MsgResult::OK);
        TrashDeleteCommand(*ctx, *trash, folders).mnuEditDeleteInAlb_Click();
        prompt().clear();
    }
    void restore(const QList<int>& nos)
    {
        TrashRestoreCommand::Setup setup;
        setup.types = types;
        // Each dialog records the folder it starts from and returns the next queued folder, or an
        // empty string (a cancel) once the queue is empty.
        setup.chooseFolder = [this](const QString& start) {
            starts << start;
            return chosen.isEmpty() ? QString() : chosen.takeFirst();
        };
        // The album really is reopened, so the tests can read its pictures after the restore.
        setup.reopenAlbum = [this](const QString& folder) {
            reopened << folder;
            orvi().AlbumOpen(folder, true);
        };
        setup.refreshFolderTree = [this] { ++treeRefreshed; };
        // The trash entries are synced with the trash folder before each restore; the first test
        // depends on this to pick up files written straight into that folder.
        trash->SyncTrashInfo();
        TrashRestoreCommand(*ctx, *trash, folders, setup).restore(nos);
    }
    InternalTrash reread()
    {
        InternalTrash t(folders, numbers2, types);
        t.LoadTrashInfo();
        return t;
    }
    QString inTrash(const QString& name) const { return folders.TrashFolder + QLatin1Char('/') + name; }
    QStringList recordNames(const QString& infoFolder)
    {
        auto a = std::make_unique<orvi::AlbumInfo>();
        auto t = std::make_unique<orvi::PictureTable>();
        bool old = false;
        QStringList names;
        // A failed read (a result of 0 or less) yields an empty list.
        if (orvi::OpenAlbumInfo(infoFolder, *a, *t, old) > 0)
            for (int i = 0; i < a->PicN; ++i)
                names << (*t)[size_t(i)].FileName;
        return names;
    }

    TrashFolders folders;
    TrashNumbers numbers{}, numbers2{};
    PictureTypes types;
    std::unique_ptr<InternalTrash> trash;
    QStringList chosen, starts, reopened;
    int treeRefreshed = 0;
};

TEST_F(TrashRestoreTest, AFoundPictureGoesBackWithThumbnailsAndRecordAndLeavesTheTrash)
{
    openAlbum(1);
    orvi().AlbumClose(QString(), QString(), true);
    // A picture lying in the trash without information: it has no origin, so M1 asks.
    QDir().mkpath(folders.TrashSFolder);
    // The file name carries number 0005, and no trash record exists for it, so the entry has no
    // origin and restore asks M1.
    ASSERT_TRUE(writeFile(inTrash("IMG_0001{0005}.JPG"), tinyJpeg(40, 30)));
    const QString thumb = orvi::GetThumbnailBasePath(folders.TrashFolder, QStringLiteral("IMG_0001{0005}.JPG"));
    ASSERT_TRUE(writeFile(thumb + QStringLiteral(".jpg"), tinyJpeg(8, 6)));
    ASSERT_TRUE(writeFile(inTrash("IMG_0002{0001}.JPG"), tinyJpeg(40, 30)));
    trash->SyncTrashInfo();
    ASSERT_EQ(trash->TrashN(), 2);
    // The order in which sync lists the two entries is not assumed; the entry numbered 5 is picked
    // out.
    const int entry = trash->TrashNos()[0] == 5 ? 0 : 1;
    ASSERT_EQ(trash->TrashNos()[size_t(entry)], 5);
    const QString other = base + QStringLiteral("/other");
    QDir().mkpath(other);
    // Yes to M1 opens the folder dialog, which then returns `other`.
    prompt().queueAnswer(MsgResult::Yes); // M1: choose a folder
    chosen << other;
    restore({entry});

    ASSERT_GE(prompt().shown().size(), 1);
    // The question names the file by its name without the trash number.
    EXPECT_TRUE(
        prompt().shown()[0].text.startsWith(QStringLiteral("ファイル名 : IMG_0001.JPG\r\nの戻し先のフォルダ : ")));
    EXPECT_TRUE(exists(other + QStringLiteral("/IMG_0001.JPG")));
    EXPECT_FALSE(exists(inTrash("IMG_0001{0005}.JPG")));
    // The thumbnail moves with its picture and takes the restored name at the destination.
    EXPECT_TRUE(exists(orvi::GetThumbnailBasePath(other, QStringLiteral("IMG_0001.JPG")) + QStringLiteral(".jpg")));
    EXPECT_FALSE(exists(thumb + QStringLiteral(".jpg")));
    // The destination, which had no information before, now holds a record for the restored
    // picture alone.
    EXPECT_EQ(recordNames(other), QStringList{QStringLiteral("IMG_0001.JPG")});
    InternalTrash t = reread();
    ASSERT_EQ(t.TrashN(), 1);
    EXPECT_EQ(t.Entries()[0].PicInfo.FileName, QStringLiteral("IMG_0002.JPG"));
    // The trash's text listing also drops the restored entry and keeps the other one.
    const QByteArray text = readFile(folders.TrashFolder + QStringLiteral("/TextTarshInfo.txt"));
    EXPECT_FALSE(text.contains("IMG_0001"));
    EXPECT_TRUE(text.contains("IMG_0002"));
    EXPECT_EQ(treeRefreshed, 1);
    // No album was open on `other`, so nothing is reopened.
    EXPECT_TRUE(reopened.isEmpty());
}

TEST_F(TrashRestoreTest, RestoringIntoTheOpenAlbumReopensItWithTheRecords)
{
    openAlbum(3);
    orvi().setTitle(1, QStringLiteral("山"));
    trashFocus(1);
    // After the first delete, IMG_0003 moved up to position 1.
    trashFocus(1); // IMG_0003, now second
    ASSERT_EQ(orvi().PicN(), 1);
    ASSERT_EQ(trash->TrashN(), 2);
    restore({0, 1});
    // The album is reopened only once, for both entries.
    EXPECT_EQ(reopened, QStringList{album});
    ASSERT_TRUE(orvi().AlbOpened());
    EXPECT_EQ(fileNames(), (QStringList{"IMG_0001.jpg", "IMG_0002.jpg", "IMG_0003.jpg"}));
    // The title travels through the trash record and back into the album.
    EXPECT_EQ(orvi().Title(1), QStringLiteral("山"));
    EXPECT_EQ(reread().TrashN(), 0);
    EXPECT_TRUE(prompt().shown().isEmpty());
}

TEST_F(TrashRestoreTest, AFailedAlbumSaveKeepsEntryAndFileInTheTrash)
{
    openAlbum(2);
    trashFocus(0);
    orvi().AlbumClose(QString(), QString(), true);
    // Clearing this makes the restore treat the album as not open.
    state.OpenAlbFolder.clear();
    // Where the information file goes stands a folder: the save cannot replace it.
    const QString info = album + QStringLiteral("/sFolder/PicInfo3.afi");
    QFile::remove(info);
    // The folder has content, so it is not empty and cannot simply be replaced by the file.
    ASSERT_TRUE(QDir().mkpath(info + QStringLiteral("/keep")));
    restore({0});
    EXPECT_TRUE(exists(inTrash("IMG_0001{0000}.jpg")));
    // The picture is not left in the album without its record.
    EXPECT_FALSE(exists(path("IMG_0001.jpg")));
    EXPECT_EQ(reread().TrashN(), 1);
    ASSERT_FALSE(prompt().shown().isEmpty());
    EXPECT_TRUE(prompt().shown().last().text.contains(QStringLiteral("保存できませんでした")));
}

TEST_F(TrashRestoreTest, DestinationRefusalsFlagEntriesAndNameEachOnce)
{
    openAlbum(3);
    trashFocus(0);
    trashFocus(0);
    trashFocus(0);
    orvi().AlbumClose(QString(), QString(), true);
    state.OpenAlbFolder.clear();
    // Entry 0 finds a non-empty file of its name (M2, No), entry 1 an empty one (replaced
    // silently), entry 2's origin is gone (M1, then the dialog is cancelled).
    ASSERT_TRUE(writeFile(path("IMG_0001.jpg"), "user's own"));
    ASSERT_TRUE(writeFile(path("IMG_0002.jpg"), QByteArray()));
    trash->SyncTrashInfo();
    // Entry 2's origin is pointed at a folder that does not exist, and the change is saved so the
    // restore reads it.
    trash->Entries()[2].OriginFolder = base + QStringLiteral("/gone");
    trash->SaveTrashInfo();
    prompt().queueAnswer(MsgResult::No);  // M2
    prompt().queueAnswer(MsgResult::Yes); // M1
    restore({0, 1, 2});

    const auto& shown = prompt().shown();
    // Three prompts: M2, M1 and a single summary that names both refused files.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("に存在します。")));
    EXPECT_TRUE(shown[1].text.contains(QStringLiteral("が見つかりません。")));
    EXPECT_EQ(shown[2].text, QStringLiteral("ファイル名 : \r\n\r\nIMG_0001.jpg\r\nIMG_0003.jpg\r\n\r\n"
                                            "は元に戻す事が出来ませんでした。"));
    // Only one folder dialog was opened, starting from the album folder, which is the origin that
    // the remaining first entry still holds.
    EXPECT_EQ(starts, QStringList{trash->Entries()[0].OriginFolder});
    // The user's non-empty file is left untouched.
    EXPECT_EQ(readFile(path("IMG_0001.jpg")), QByteArray("user's own"));
    // The empty file was overwritten by the restored picture.
    EXPECT_GT(QFileInfo(path("IMG_0002.jpg")).size(), 0);
    InternalTrash t = reread();
    ASSERT_EQ(t.TrashN(), 2);
    EXPECT_EQ(t.Entries()[0].PicInfo.FileName, QStringLiteral("IMG_0001.jpg"));
    EXPECT_EQ(t.Entries()[1].PicInfo.FileName, QStringLiteral("IMG_0003.jpg"));
}

TEST_F(TrashRestoreTest, LockedAlbumAsksOnceAndFlagsTheNextWithoutAQuestion)
{
    openAlbum(2);
    trashFocus(0);
    trashFocus(0);
    // The lock is set while the album is open, and the album is then closed, so the restore meets
    // a locked album that is not open.
    orvi().setReadOnlyAlb(true);
    orvi().AlbumClose(QString(), QString(), true);
    state.OpenAlbFolder.clear();
    prompt().queueAnswer(MsgResult::No); // M7
    restore({0, 1});
    const auto& shown = prompt().shown();
    // Only one question is asked for both entries, followed by the summary; both entries stay in
    // the trash.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("が編集不可に設定されていますので")));
    EXPECT_TRUE(shown[1].text.startsWith(QStringLiteral("ファイル名 : ")));
    EXPECT_EQ(reread().TrashN(), 2);
}

} // namespace
} // namespace zv::test
