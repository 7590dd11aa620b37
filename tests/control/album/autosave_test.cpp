#include "control/album/albumclose.h"
#include "control/album/autosave.h"
#include "platform/drives/foldermark.h"
#include "platform/fs/creationrecord.h"
#include "tests/control/album/fakealbumservices.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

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
    EXPECT_EQ(svc.errors, QStringList{AutoSave::otherAlbumMessage(s)}) << "told once which disk the edits wait for";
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

namespace {

// The saves of typed texts at the given edit times (ms) as the control's one timer makes them:
// each edit asks the schedule how long until the save, with the save still due or not. For each
// edit, how long it waited for the save that took it.
QList<qint64> waitsOfEdits(const QList<qint64>& edits)
{
    TextSaveSchedule schedule;
    std::optional<qint64> due;
    QList<qint64> unsaved, waits;
    const auto saveUntil = [&](qint64 now) {
        if (!due || *due > now)
            return;
        for (const qint64 edit : unsaved)
            waits << *due - edit;
        unsaved.clear();
        due.reset();
    };
    for (const qint64 t : edits) {
        saveUntil(t);
        unsaved << t;
        due = t + schedule.edited(t, due.has_value());
    }
    saveUntil(std::numeric_limits<qint64>::max());
    return waits;
}

QList<qint64> steady(qint64 every, qint64 until)
{
    QList<qint64> edits;
    for (qint64 t = 0; t <= until; t += every)
        edits << t;
    return edits;
}

} // namespace

// However steadily the user types (a cell every 1.3-1.8 s in a table that hands its texts back,
// or a key every 100 ms), nothing typed waits for its save longer than the deadline; typing that
// pauses is saved once the quiet period has passed.
TEST(TextSaveSchedule, NothingTypedWaitsLongerThanTheDeadlineHoweverSteadilyTheUserTypes)
{
    struct Case
    {
        const char* name;
        QList<qint64> edits;
    };
    QList<qint64> mixed;
    for (qint64 t = 0, step = 1300; t < 30000; t += step, step = step == 1300 ? 1800 : 1300)
        mixed << t;
    const QList<Case> cases{{"a cell every 1.3 s", steady(1300, 20000)},
                            {"a cell every 1.8 s", steady(1800, 20000)},
                            {"cells every 1.3 and 1.8 s by turns", mixed},
                            {"a key every 100 ms", steady(100, 20000)},
                            {"a hand-back every 2 s", steady(2000, 20000)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<qint64> waits = waitsOfEdits(c.edits);
        ASSERT_EQ(waits.size(), c.edits.size());
        EXPECT_LE(*std::max_element(waits.begin(), waits.end()), TextSaveSchedule::kDeadlineMs);
        EXPECT_GE(*std::min_element(waits.begin(), waits.end()), 0);
    }
    // A lone edit, and the last of a burst, are saved once the typing has paused.
    EXPECT_EQ(waitsOfEdits({5000}), QList<qint64>{TextSaveSchedule::kQuietMs});
    const QList<qint64> burst = waitsOfEdits({0, 300, 600, 900, 1200});
    EXPECT_EQ(burst.last(), TextSaveSchedule::kDeadlineMs - 1200);
    // The deadline runs from the first edit not yet saved: an edit after a save starts anew.
    EXPECT_EQ(waitsOfEdits({0, 10000, 10500}), (QList<qint64>{TextSaveSchedule::kQuietMs, 2500, 2000}));
}

// Edits that wait for their drive (another disk in it, or none) start the wait, and are saved at
// the first look once the drive is back, without another edit, however it came back in between;
// a closed or saved album ends it.
TEST_F(AutoSaveTest, EditsThatWaitForTheirDriveAreSavedAtTheFirstLookOnceItIsBack)
{
    int waits = 0;
    autoSave.setDriveWait([&] { ++waits; });
    svc.drive = std::nullopt; // the card taken out
    autoSave.saveAfterTextEdit(s, svc);
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(svc.saves, 0);
    EXPECT_TRUE(autoSave.saveOnDriveBack(s, svc)) << "still away: the wait goes on";
    svc.drive = DriveIdentity{1, 0x1234, QStringLiteral("OTHER")}; // another card in the reader
    EXPECT_TRUE(autoSave.saveOnDriveBack(s, svc));
    EXPECT_TRUE(autoSave.saveOnDriveBack(s, svc));
    EXPECT_EQ(svc.saves, 0);
    EXPECT_EQ(svc.errors, QStringList{AutoSave::otherAlbumMessage(s)}) << "told once which disk the edits wait for";
    svc.drive = DriveIdentity{1, 0x1234, QStringLiteral("DISK")};
    EXPECT_FALSE(autoSave.saveOnDriveBack(s, svc)) << "saved: nothing waits any more";
    EXPECT_EQ(svc.saveFolders, QStringList{s.OpenAlbFolder});
    EXPECT_FALSE(s.Edited);
    svc.errors.clear();

    // The timer's save and a requested one start the wait too.
    s.Edited = true;
    svc.drive = std::nullopt;
    s.AutoSaveTick = 8;
    autoSave.tick(s, svc);
    autoSave.ReSaveAlbumInfo(s, svc);
    EXPECT_EQ(waits, 3);
    // A save that fails once the drive is back (a write-protected card) is told with its reason,
    // once for each return; the edits stay and the wait goes on, so that the card put back
    // writable gets them.
    const QString failed = QStringLiteral("アルバム情報保存でエラーを起こしました(afi)");
    svc.drive = DriveIdentity{1, 0x1234, QStringLiteral("DISK")};
    svc.failSave = true;
    const int saves = svc.saves;
    for (int look = 0; look < 3; ++look)
        EXPECT_TRUE(autoSave.saveOnDriveBack(s, svc)) << "the wait goes on";
    EXPECT_EQ(svc.saves, saves + 3) << "tried at every look";
    EXPECT_TRUE(s.Edited);
    EXPECT_EQ(svc.errors, QStringList{failed});
    svc.drive = std::nullopt; // pulled again
    EXPECT_TRUE(autoSave.saveOnDriveBack(s, svc));
    svc.drive = DriveIdentity{1, 0x1234, QStringLiteral("DISK")}; // back, still protected
    EXPECT_TRUE(autoSave.saveOnDriveBack(s, svc));
    EXPECT_EQ(svc.errors, (QStringList{failed, failed}));
    svc.drive = std::nullopt;
    EXPECT_TRUE(autoSave.saveOnDriveBack(s, svc));
    svc.failSave = false; // back writable
    svc.drive = DriveIdentity{1, 0x1234, QStringLiteral("DISK")};
    EXPECT_FALSE(autoSave.saveOnDriveBack(s, svc)) << "saved: nothing waits any more";
    EXPECT_FALSE(s.Edited);
    EXPECT_EQ(svc.errors.size(), 2);

    // Nothing waits in an album closed, or one that saves nothing.
    for (const QString& mode : {kModeReadOnly, kModeWritable}) {
        s.AlbOpenMode = mode;
        s.AlbOpened = mode == kModeReadOnly;
        EXPECT_FALSE(autoSave.saveOnDriveBack(s, svc)) << mode.toStdString();
    }
}

// The album's folder gone from the file system it was opened on (its card pulled, the mount
// folder left standing): the user is told once that the edits wait for the card, and they are
// saved once the folder is back on it.
TEST_F(AutoSaveTest, AnAlbumWhoseFolderLeftItsDriveIsToldOnceThatTheEditsWaitForIt)
{
    const QString folder = zv::test::tempDir() + QStringLiteral("/card/album");
    ASSERT_TRUE(QDir().mkpath(folder));
    s.OpenAlbFolder = s.AlbInfoFolder = folder;
    s.AlbumDrive = std::make_shared<const zv::FolderOnItsDrive>(folder);
    int waits = 0;
    autoSave.setDriveWait([&] { ++waits; });
    ASSERT_TRUE(QDir(folder).removeRecursively());
    autoSave.saveAfterTextEdit(s, svc);
    autoSave.saveAfterTextEdit(s, svc);
    EXPECT_EQ(svc.errors, QStringList{AutoSave::driveAwayMessage(folder)});
    EXPECT_TRUE(svc.errors.first().contains(QStringLiteral("ディスクが戻るのを待って保存します")));
    EXPECT_EQ(waits, 2);
    EXPECT_TRUE(autoSave.saveOnDriveBack(s, svc));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(autoSave.saveOnDriveBack(s, svc));
    EXPECT_EQ(svc.saves, 1);
    EXPECT_FALSE(s.Edited);
}

namespace {

// An album on disk as a card holds it: its information file and two pictures.
struct AlbumFiles
{
    QByteArray info;
    QByteArray pictureA;
    QByteArray pictureB;
};

bool writeAlbum(const QString& folder, const AlbumFiles& files)
{
    const auto put = [&](const QString& name, const QByteArray& bytes) {
        QFile file(folder + QLatin1Char('/') + name);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    return QDir().mkpath(folder + QStringLiteral("/sFolder")) &&
           (files.info.isEmpty() || put(QStringLiteral("sFolder/PicInfo3.afi"), files.info)) &&
           put(QStringLiteral("a.jpg"), files.pictureA) && put(QStringLiteral("b.jpg"), files.pictureB);
}

// The saves write the album's information file (its bytes telling the save's number), as the
// real writer would: what the album holds changes with each save of ours.
class WritingServices : public FakeAlbumServices
{
public:
    bool saveAlbumInfo(ControlState& state, const QString& folder) override
    {
        if (!FakeAlbumServices::saveAlbumInfo(state, folder))
            return false;
        QFile file(folder + QStringLiteral("/sFolder/PicInfo3.afi"));
        return file.open(QIODevice::WriteOnly) && file.write(QByteArray("saved ") + QByteArray::number(saves)) > 0;
    }
};

// An album open from a folder of its own, remembered by what it holds (as the open does); the
// folder is replaced by others, as another card put into the card's mount folder.
class CardAlbumTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = zv::test::tempDir() + QStringLiteral("/cards");
        folder = root + QStringLiteral("/album");
        QDir(root).removeRecursively();
        ASSERT_TRUE(writeAlbum(folder, mine));
        s.AlbOpened = true;
        s.AlbOpenMode = kModeWritable;
        s.OpenAlbFolder = s.AlbInfoFolder = folder;
        s.DriveType = 1;
        s.VolumeName = QStringLiteral("CAMERA");
        s.Album.AlbTitle = QStringLiteral("運動会");
        s.Album.PicN = 2;
        s.Pictures[0].FileName = QStringLiteral("a.jpg");
        s.Pictures[1].FileName = QStringLiteral("b.jpg");
        svc.drive = DriveIdentity{1, 0, QStringLiteral("CAMERA")};
        s.AlbumMark = AutoSave::markAlbum(s);
        autoSave.setDriveWait([this] { ++waits; });
        zv::test::prompt().clear();
    }
    // The album's folder taken away (kept aside) and `other` put in its place ("=": the album's
    // own information), its pictures of the times of the album's.
    void putInItsPlace(AlbumFiles other)
    {
        if (other.info == "=")
            other.info = infoOnDisk();
        const QString aside = root + QStringLiteral("/aside");
        ASSERT_TRUE(QDir().rename(folder, aside));
        ASSERT_TRUE(writeAlbum(folder, other));
        for (const QString& name : {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}) {
            QFile file(folder + QLatin1Char('/') + name);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(QFileInfo(aside + QLatin1Char('/') + name).lastModified(),
                                         QFileDevice::FileModificationTime));
        }
    }
    void putItBack()
    {
        ASSERT_TRUE(QDir(folder).removeRecursively());
        ASSERT_TRUE(QDir().rename(root + QStringLiteral("/aside"), folder));
    }
    QByteArray infoOnDisk() const
    {
        QFile file(folder + QStringLiteral("/sFolder/PicInfo3.afi"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    const AlbumFiles mine{"my records", "picture A", "picture B!"};
    QString root, folder;
    ControlState s;
    WritingServices svc;
    AutoSave autoSave;
    int waits = 0;
};

} // namespace

// Another folder in the album's place (another card in the same mount folder, the drive's name
// alike or none at all) is never written into, whatever differs: its information, or, with the
// very information, one picture's size or time; the user is told once which album and card the
// edits wait for, and the wait goes on until the album itself is back, which then gets them. A
// copy alike in every byte and time is taken for it.
TEST_F(CardAlbumTest, AnotherAlbumInTheCardsPlaceGetsNothingAndTheEditsWaitForTheAlbumItself)
{
    const struct
    {
        const char* name;
        AlbumFiles other;
        bool agedA = false; // a.jpg of another time
    } cases[] = {{"another album", {"other records", "their A", "their B"}},
                 {"no information", {"", "picture A", "picture B!"}},
                 {"a picture of another size", {"=", "picture A", "picture B"}},
                 {"a picture of another time", {"=", "picture A", "picture B!"}, true},
                 {"no pictures", {"=", "", ""}},
                 {"its very pictures, their information not", {"other records", "picture A", "picture B!"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.Edited = true;
        waits = 0;
        zv::test::prompt().clear();
        svc.errors.clear();
        const int saves = svc.saves;
        putInItsPlace(c.other);
        const QString pictureA = folder + QStringLiteral("/a.jpg");
        if (c.agedA) {
            QFile file(pictureA);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(
                file.setFileTime(QDateTime::currentDateTime().addSecs(-7200), QFileDevice::FileModificationTime));
        } else if (c.other.pictureA.isEmpty()) {
            ASSERT_TRUE(QFile::remove(pictureA) && QFile::remove(folder + QStringLiteral("/b.jpg")));
        }
        const QByteArray theirs = infoOnDisk();

        autoSave.saveAfterTextEdit(s, svc);
        s.AutoSaveTick = 8;
        autoSave.tick(s, svc);
        autoSave.ReSaveAlbumInfo(s, svc);
        EXPECT_TRUE(autoSave.saveOnDriveBack(s, svc)) << "the wait goes on";
        EXPECT_EQ(svc.saves, saves) << "nothing written";
        EXPECT_EQ(infoOnDisk(), theirs);
        EXPECT_TRUE(s.Edited);
        EXPECT_GE(waits, 1);
        ASSERT_EQ(svc.errors.size(), 1) << "told once";
        EXPECT_EQ(svc.errors.first(), AutoSave::otherAlbumMessage(s));
        for (const QString& part :
             {folder, QStringLiteral("運動会"), QStringLiteral("CAMERA"), QStringLiteral("戻るのを待って保存します")})
            EXPECT_TRUE(svc.errors.first().contains(part)) << part.toStdString();

        putItBack();
        EXPECT_FALSE(autoSave.saveOnDriveBack(s, svc)) << "the album itself is back: saved";
        EXPECT_EQ(svc.saves, saves + 1);
        EXPECT_FALSE(s.Edited);
        EXPECT_EQ(svc.errors.size(), 1);
    }

    // What our own saves wrote is the album's now: the album as it was before them is another.
    s.Edited = true;
    ASSERT_TRUE(QDir().rename(folder, root + QStringLiteral("/aside")));
    ASSERT_TRUE(writeAlbum(folder, mine));
    EXPECT_EQ(AutoSave::saveTest(s, svc), AutoSave::SaveTest::Other);
    putItBack();
    EXPECT_EQ(AutoSave::saveTest(s, svc), AutoSave::SaveTest::Save);

    // A copy alike in every byte and time proves to be the album.
    const QString copy = root + QStringLiteral("/copy");
    ASSERT_TRUE(QDir().mkpath(copy + QStringLiteral("/sFolder")));
    for (const QString& name :
         {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("sFolder/PicInfo3.afi")}) {
        ASSERT_TRUE(QFile::copy(folder + QLatin1Char('/') + name, copy + QLatin1Char('/') + name));
        QFile file(copy + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QFileInfo(folder + QLatin1Char('/') + name).lastModified(),
                                     QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(QDir().rename(folder, root + QStringLiteral("/aside")));
    ASSERT_TRUE(QDir().rename(copy, folder));
    EXPECT_EQ(AutoSave::saveTest(s, svc), AutoSave::SaveTest::Save);
}

// The close of an album whose folder holds another album now writes nothing there: edits that
// wait are asked about as for an exchanged disk (Cancel keeps the album open, No closes without
// them), and an album without information removes nothing of the other album's.
TEST_F(CardAlbumTest, ACloseWritesAndRemovesNothingInAnotherAlbumInTheCardsPlace)
{
    const AlbumFiles other{"other records", "their A", "their B"};
    putInItsPlace(other);
    const QByteArray theirs = infoOnDisk();
    s.Edited = true;
    zv::test::prompt().queueAnswer(zv::MsgResult::Cancel);
    EXPECT_FALSE(AlbumClose::run(s, svc, QString(), QString(), true));
    EXPECT_TRUE(s.AlbOpened);
    ASSERT_EQ(zv::test::prompt().shown().size(), 1);
    EXPECT_EQ(zv::test::prompt().shown()[0].title, AlbumClose::diskQuestionTitle());
    zv::test::prompt().queueAnswer(zv::MsgResult::No);
    EXPECT_TRUE(AlbumClose::run(s, svc, QString(), QString(), true));
    EXPECT_EQ(svc.saves, 0);
    EXPECT_EQ(infoOnDisk(), theirs);

    // An album with nothing in it, closed while another album stands in its place.
    s.AlbOpened = true;
    s.Edited = false;
    s.Album = AlbumInfo();
    putItBack();
    s.AlbumMark = AutoSave::markAlbum(s);
    putInItsPlace(other);
    EXPECT_TRUE(AlbumClose::run(s, svc, QString(), QString(), true));
    EXPECT_TRUE(svc.deletedFolders.isEmpty()) << svc.deletedFolders.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(infoOnDisk(), theirs);
}
