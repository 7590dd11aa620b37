#include "control/album/autosave.h"
#include "tests/control/album/fakealbumservices.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

using namespace orvi;
using orvi::test::FakeAlbumServices;

namespace {

class AutoSaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s.AlbOpened = true;
        s.AlbOpenMode = kModeWritable;
        s.OpenAlbFolder = QStringLiteral("/media/usb/album");
        s.AlbInfoFolder = s.OpenAlbFolder;
        s.DriveType = 1;
        s.SerialNumber = 0x1234;
        s.VolumeName = QStringLiteral("DISK");
        s.Edited = true;
        svc.drive = DriveIdentity{1, 0x1234, QStringLiteral("DISK")};
    }
    // Runs ticks and answers the ticks (1-based) on which a save was tried.
    QList<int> ticks(int n, bool editEachTime = true)
    {
        QList<int> saving;
        for (int t = 1; t <= n; ++t) {
            if (editEachTime)
                s.Edited = true;
            const int before = svc.saves;
            autoSave.tick(s, svc);
            if (svc.saves != before)
                saving << t;
        }
        return saving;
    }

    ControlState s;
    FakeAlbumServices svc;
    AutoSave autoSave;
};

} // namespace

TEST_F(AutoSaveTest, SavesOnTheNinthTickAndEveryTenthAfter)
{
    EXPECT_EQ(ticks(30), (QList<int>{9, 19, 29}));
    EXPECT_EQ(svc.saveFolders.first(), s.OpenAlbFolder);
    EXPECT_EQ(s.AutoSaveTick, 0);
    EXPECT_TRUE(ticks(8).isEmpty());
    EXPECT_EQ(ticks(1), QList<int>{1});
    EXPECT_FALSE(s.Edited);
}

TEST_F(AutoSaveTest, OnlyEditedOpenAlbumsOfTheSavingModesAreSaved)
{
    s.Edited = false;
    EXPECT_TRUE(ticks(9, false).isEmpty());
    s.AlbOpenMode = kModeReadOnly;
    EXPECT_TRUE(ticks(10).isEmpty());
    s.AlbOpenMode = kModeTemporary;
    s.NonStockOpen = true;
    EXPECT_TRUE(ticks(10).isEmpty());
    EXPECT_EQ(svc.stockSaves, 0);
    s.AlbOpened = false;
    s.NonStockOpen = false;
    EXPECT_TRUE(ticks(10).isEmpty());
}

TEST_F(AutoSaveTest, TemporaryAlbumSavesIntoItsStockFolderAndTheTable)
{
    s.AlbOpenMode = kModeTemporary;
    s.AlbInfoFolder = QStringLiteral("/stock/StocFolder0001");
    EXPECT_EQ(ticks(9), QList<int>{9});
    EXPECT_EQ(svc.saveFolders, QStringList{QStringLiteral("/stock/StocFolder0001")});
    EXPECT_EQ(svc.stockSaves, 1);
}

TEST_F(AutoSaveTest, FixedDiskIsSavedToWhateverItsSerial)
{
    svc.drive = DriveIdentity{2, 0x7777, QStringLiteral("OTHER")};
    EXPECT_EQ(ticks(9), QList<int>{9});
}

TEST_F(AutoSaveTest, ChangedRemovableDiskIsSkippedAndTheEditsWait)
{
    svc.drive = DriveIdentity{1, 0x1234, QStringLiteral("RELABELLED")};
    EXPECT_TRUE(ticks(9).isEmpty());
    EXPECT_TRUE(s.Edited);
    svc.drive = DriveIdentity{1, 0x4321, QStringLiteral("DISK")};
    EXPECT_TRUE(ticks(10).isEmpty());
    svc.drive = std::nullopt; // the disk was taken out
    EXPECT_TRUE(ticks(10).isEmpty());
    EXPECT_TRUE(s.Edited);
    EXPECT_TRUE(svc.errors.isEmpty());
    svc.drive = DriveIdentity{1, 0x1234, QStringLiteral("disk")};
    EXPECT_EQ(ticks(10), QList<int>{10});
    EXPECT_FALSE(s.Edited);
}

TEST_F(AutoSaveTest, FailedSavesKeepTheEditsAndAreReportedOncePerRun)
{
    svc.failSave = true;
    EXPECT_EQ(ticks(29, false), (QList<int>{9, 19, 29}));
    EXPECT_TRUE(s.Edited);
    EXPECT_EQ(svc.errors, QStringList{QStringLiteral("アルバム情報保存でエラーを起こしました(afi)")});
    EXPECT_TRUE(autoSave.failureReported());

    // A successful save ends the run; the next failure is reported again.
    svc.failSave = false;
    ticks(10, false);
    EXPECT_FALSE(s.Edited);
    svc.failSave = true;
    ticks(10);
    EXPECT_EQ(svc.errors.size(), 2);
}

TEST_F(AutoSaveTest, ReSaveAlbumInfo)
{
    s.AlbInfoFolder = QStringLiteral("/media/usb/album");
    autoSave.ReSaveAlbumInfo(s, svc);
    EXPECT_EQ(svc.saves, 1);
    EXPECT_FALSE(s.Edited);

    autoSave.ReSaveAlbumInfo(s, svc);
    EXPECT_EQ(svc.saves, 1) << "not edited";

    for (const auto& refuse : {std::pair{kModeReadOnly, false}, std::pair{kModeTemporary, true}}) {
        s.AlbOpenMode = refuse.first;
        s.NonStockOpen = refuse.second;
        s.Edited = true;
        autoSave.ReSaveAlbumInfo(s, svc);
        EXPECT_EQ(svc.saves, 1) << refuse.first.toStdString();
    }

    s.AlbOpenMode = kModeWritable;
    s.NonStockOpen = false;
    svc.failSave = true;
    autoSave.ReSaveAlbumInfo(s, svc);
    autoSave.ReSaveAlbumInfo(s, svc);
    EXPECT_TRUE(s.Edited) << "a failed save keeps the edits for the next chance";
    EXPECT_EQ(svc.errors.size(), 2) << "every requested save reports its failure";

    svc.drive = DriveIdentity{1, 0x1234, QStringLiteral("OTHER")};
    autoSave.ReSaveAlbumInfo(s, svc);
    EXPECT_EQ(svc.saves, 3) << "a changed disk is not written to";
}
