/*
 * Tests that a picture transfer plans, prepares, runs and rolls back a move or copy of pictures
 * together with the derived files kept beside them. Each test builds a PictureFileTransfer and
 * calls plan() first, then prepareTarget() and run(), and may end with rollBack(). The fixture
 * gives every picture a thumbnail, a small copy and a bitmap thumbnail in sFolder, a corrected
 * copy in rFolder and a display copy in pFolder, so one picture plans as six files. The space test
 * stops after plan() and reads only the counted bytes, the stock direction and the kinds of
 * planned files.
 */
#include "app/mainwindow/fileops/PictureFileTransfer.h"

#include "platform/drives/fakedriveservice.h"
#include "platform/fs/attributes.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace zv {
namespace {

// Two albums that keep their information in their own folders, made of plain files:
// pictures, their thumbnails and corrected copies, and display copies.
class FileTransfer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        base = test::tempDir();
        folders.sourceFolder = base + "/src";
        // The information folder is the album folder itself, so derived files sit in subfolders of
        // src rather than in a separate stock folder.
        folders.sourceInfoFolder = folders.sourceFolder;
        folders.sourcePFolder = folders.sourceFolder + "/pFolder";
        folders.targetFolder = base + "/dst";
        folders.targetInfoFolder = folders.targetFolder;
        // Only the target album folder is made here; its information subfolders are left for
        // prepareTarget to create or for a test to write into.
        QDir().mkpath(folders.targetFolder);
        for (const char* name : {"A.jpg", "B.jpg"})
            addPicture(QLatin1String(name));
    }
    void addPicture(const QString& name)
    {
        // Derived names drop the dot: for A.jpg the stem is "A" + "jpg" = "Ajpg", giving
        // sFolder/Ajpgs.jpg, rFolder/Ajpgr.jpg and pFolder/Ajpg_p_1024_768.jpg.
        const QString stem = QFileInfo(name).completeBaseName() + QFileInfo(name).suffix();
        const QString src = folders.sourceFolder;
        // The content lengths are what the space test counts: "picture A.jpg" is 13 bytes, "thumb"
        // and "small" are 5, "bitmap thumb" 12, "corrected" 9 and "display" 7.
        ASSERT_TRUE(test::writeFile(src + "/" + name, "picture " + name.toUtf8()));
        ASSERT_TRUE(test::writeFile(src + "/sFolder/" + stem + "s.jpg", "thumb"));
        ASSERT_TRUE(test::writeFile(src + "/sFolder/" + stem + "sj.jpg", "small"));
        ASSERT_TRUE(test::writeFile(src + "/sFolder/" + stem + "s.bmp", "bitmap thumb"));
        ASSERT_TRUE(test::writeFile(src + "/rFolder/" + stem + "r.jpg", "corrected"));
        ASSERT_TRUE(test::writeFile(src + "/pFolder/" + stem + "_p_1024_768.jpg", "display"));
    }
    static bool exists(const QString& path) { return QFileInfo::exists(path); }

    // Drive queries made by the transfer are answered from drives.fake, which the space test
    // resets and fills for each case.
    ScopedFakeDrives drives;
    QString base;
    TransferFolders folders;
};

TEST_F(FileTransfer, PictureWhoseTargetIsTakenMidwayStaysWithItsDerivedFiles)
{
    PictureFileTransfer t(PictureOp::Move, folders, {"A.jpg", "B.jpg"}, {"A.jpg", "B.jpg"}, 0);
    t.plan();
    // Two pictures times six files each (the picture, three in sFolder, one in rFolder, one in
    // pFolder) gives 12 planned files.
    ASSERT_EQ(t.files().size(), 2 * 6);
    ASSERT_TRUE(t.prepareTarget());
    // Another program puts a file of that name there after the checks.
    ASSERT_TRUE(test::writeFile(folders.targetFolder + "/B.jpg", "someone else's"));
    // run() returns one flag per picture in the given order; B's name is now taken, so B fails
    // while A still goes.
    const QList<bool> arrived = t.run();
    EXPECT_EQ(arrived, (QList<bool>{true, false}));
    EXPECT_EQ(t.failedNames(), QStringList{"B.jpg"});
    EXPECT_EQ(test::readFile(folders.targetFolder + "/B.jpg"), QByteArray("someone else's"));
    // A failed picture is left whole: neither the picture nor any of its derived files leave the
    // source, and the other program's file is not overwritten.
    EXPECT_EQ(test::readFile(folders.sourceFolder + "/B.jpg"), QByteArray("picture B.jpg"));
    EXPECT_TRUE(exists(folders.sourceFolder + "/sFolder/Bjpgs.jpg"));
    EXPECT_TRUE(exists(folders.sourceFolder + "/pFolder/Bjpg_p_1024_768.jpg"));
    // Each of A's six files must be in the target and gone from the source.
    for (const char* moved : {"/A.jpg", "/sFolder/Ajpgs.jpg", "/sFolder/Ajpgsj.jpg", "/sFolder/Ajpgs.bmp",
                              "/rFolder/Ajpgr.jpg", "/pFolder/Ajpg_p_1024_768.jpg"}) {
        EXPECT_TRUE(exists(folders.targetFolder + QLatin1String(moved))) << moved;
        EXPECT_FALSE(exists(folders.sourceFolder + QLatin1String(moved))) << moved;
    }
    // Undone, everything of A is back where it was.
    t.rollBack();
    EXPECT_EQ(test::readFile(folders.sourceFolder + "/A.jpg"), QByteArray("picture A.jpg"));
    EXPECT_TRUE(exists(folders.sourceFolder + "/rFolder/Ajpgr.jpg"));
    EXPECT_FALSE(exists(folders.targetFolder + "/A.jpg"));
    // rollBack only undoes what the run did, so the file written by the other program stays.
    EXPECT_EQ(test::readFile(folders.targetFolder + "/B.jpg"), QByteArray("someone else's"));
}

// A run into a folder it made, undone while another file stands in that folder: the folders it
// made in there go, and the folder stays as visible as it was (never listed hidden).
TEST_F(FileTransfer, NewTargetFolderThatCannotGoOnRollBackStaysVisible)
{
    // A target folder that does not exist yet, so prepareTarget has to create it together with its
    // information subfolders.
    folders.targetFolder = folders.targetInfoFolder = base + "/new";
    PictureFileTransfer t(PictureOp::Move, folders, {"A.jpg"}, {"A.jpg"}, 0);
    t.plan();
    ASSERT_TRUE(t.prepareTarget());
    ASSERT_TRUE(exists(folders.targetFolder + "/sFolder"));
    EXPECT_EQ(t.run(), QList<bool>{true});
    // A file the transfer did not make, which keeps the new folder from being removed on rollBack.
    ASSERT_TRUE(test::writeFile(folders.targetFolder + "/note.txt", "the user's"));
    t.rollBack();
    EXPECT_EQ(test::readFile(folders.sourceFolder + "/A.jpg"), QByteArray("picture A.jpg"));
    for (const char* made : {"/sFolder", "/rFolder", "/pFolder"})
        EXPECT_FALSE(exists(folders.targetFolder + QLatin1String(made))) << made;
    EXPECT_EQ(test::readFile(folders.targetFolder + "/note.txt"), QByteArray("the user's"));
    // hiddenList of the parent lists its hidden entries; the folder left behind must not be among
    // them.
    EXPECT_FALSE(hiddenList(base).contains("new"));
}

TEST_F(FileTransfer, RenamedPictureTakesItsDerivedFilesUnderItsNewNameAndStaysReadOnly)
{
    // The read-only attribute set on the source must survive the move.
    ASSERT_TRUE(setFileAttributes(folders.sourceFolder + "/A.jpg", Attr::ReadOnly).ok());
    // A stale thumbnail of the new name in the target is replaced.
    ASSERT_TRUE(test::writeFile(folders.targetFolder + "/sFolder/A[1]jpgs.jpg", "stale"));
    // Source A.jpg goes to the target as A[1].jpg, so every derived file takes the stem A[1]jpg.
    PictureFileTransfer t(PictureOp::Move, folders, {"A.jpg"}, {"A[1].jpg"}, 0);
    t.plan();
    ASSERT_TRUE(t.prepareTarget());
    EXPECT_EQ(t.run(), QList<bool>{true});
    EXPECT_TRUE(fileAttributes(folders.targetFolder + "/A[1].jpg") & Attr::ReadOnly);
    // The stale file now holds the source thumbnail's content.
    EXPECT_EQ(test::readFile(folders.targetFolder + "/sFolder/A[1]jpgs.jpg"), QByteArray("thumb"));
    EXPECT_TRUE(exists(folders.targetFolder + "/rFolder/A[1]jpgr.jpg"));
    // The display copy no longer stands for the target's own A.jpg.
    EXPECT_TRUE(exists(folders.targetFolder + "/pFolder/A[1]jpg_p_1024_768.jpg"));
    EXPECT_FALSE(exists(folders.targetFolder + "/pFolder/Ajpg_p_1024_768.jpg"));
    // The new information folders are hidden.
    EXPECT_TRUE(hiddenList(folders.targetFolder).contains("rFolder"));
    EXPECT_TRUE(hiddenList(folders.targetFolder).contains("pFolder"));
}

TEST_F(FileTransfer, SpaceNeededFollowsDrivesAndWhereInformationIsKept)
{
    const qint64 picture = QFileInfo(folders.sourceFolder + "/A.jpg").size();
    // 5 + 5 + 12 + 9 = 31 bytes, from the contents written in addPicture.
    const qint64 derived = 5 + 5 + 12 + 9; // thumbnails and corrected copy
    const qint64 display = 7;
    struct Case
    {
        const char* what;
        PictureOp op;
        bool otherDrive, sourceInStock, targetInStock;
        qint64 needed;
        int direction;
    };
    // As the table states, a move within one drive needs nothing, a move out of the stock on one
    // drive needs only the derived and display bytes, a move to another drive needs everything, a
    // move to another drive into the stock needs only the picture, and a copy counts everything
    // whether or not the target is in the stock.
    const Case cases[] = {
        {"move within one drive", PictureOp::Move, false, false, false, 0, 0},
        {"move out of the stock on one drive", PictureOp::Move, false, true, false, derived + display, 2},
        {"move to another drive", PictureOp::Move, true, false, false, picture + derived + display, 0},
        {"move to another drive into the stock", PictureOp::Move, true, false, true, picture, 1},
        {"copy counts everything", PictureOp::Copy, false, false, false, picture + derived + display, 0},
        {"copy into the stock", PictureOp::Copy, false, false, true, picture + derived + display, 1},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty fake, so a drive added for one case does not carry into
        // the next.
        drives.fake = FakeDriveService();
        if (c.otherDrive)
            drives.fake.addDrive(folders.targetFolder, DriveType::Fixed, 7, "OTHER");
        TransferFolders f = folders;
        f.sourceInStock = c.sourceInStock;
        f.targetInStock = c.targetInStock;
        // A target in the stock keeps its information under a separate stock folder; otherwise it
        // is kept in the album folder.
        f.targetInfoFolder = c.targetInStock ? base + "/stock/0001" : f.targetFolder;
        PictureFileTransfer t(c.op, f, {"A.jpg"}, {"A.jpg"}, 0);
        t.plan();
        EXPECT_EQ(t.neededBytes(), c.needed) << c.what;
        EXPECT_EQ(t.stockDirection(), c.direction) << c.what;
        // No refusal at needed + 100000, but a shortfall of one byte at needed + 99999, so the
        // given space must cover the need plus 100000 bytes.
        EXPECT_FALSE(t.spaceRefusal(c.needed + 100000).refused()) << c.what;
        const TransferRefusal r = t.spaceRefusal(c.needed + 99999);
        EXPECT_EQ(r.text, (c.op == PictureOp::Move ? QStringLiteral("移動") : QStringLiteral("コピー")) +
                              QStringLiteral("先の空き容量が不足しています。\r\n不足容量 : 1 バイト"))
            << c.what;
        // A target kept in the stock never receives display copies.
        bool display = false;
        // Looks through every planned file for a display copy.
        for (const PlannedFile& p : t.files())
            display = display || p.kind == PlannedFile::Kind::Display;
        EXPECT_EQ(display, !c.targetInStock) << c.what;
    }
}

TEST_F(FileTransfer, CopyIntoTheStockCountsItsDerivedBytes)
{
    TransferFolders f = folders;
    f.targetInStock = true;
    f.targetInfoFolder = base + "/stock/0001";
    // The stock information folder exists before the transfer is planned.
    QDir().mkpath(f.targetInfoFolder);
    PictureFileTransfer t(PictureOp::Copy, f, {"A.jpg", "B.jpg"}, {"A.jpg", "B.jpg"}, 0);
    t.plan();
    ASSERT_TRUE(t.prepareTarget());
    EXPECT_EQ(t.run(), (QList<bool>{true, true}));
    // stockDelta is the derived bytes landing in the stock: 31 per picture, so 62 for two; the
    // display copy is not among them.
    EXPECT_EQ(t.stockDelta(), 2 * (5 + 5 + 12 + 9));
    EXPECT_TRUE(exists(f.targetInfoFolder + "/sFolder/Bjpgsj.jpg"));
    // No pFolder appears in the target album, since a stock target gets no display copies.
    EXPECT_FALSE(exists(f.targetFolder + "/pFolder"));
    EXPECT_TRUE(exists(folders.sourceFolder + "/A.jpg")); // a copy
}

} // namespace
} // namespace zv
