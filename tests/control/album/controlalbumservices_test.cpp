/*
 * Runs the real album services against folders written on disk: syncing a folder into album
 * records, making and checking thumbnails under sFolder, recording picture types and dates, and
 * saving or closing while the album's drive changes. CountingServices wraps ControlAlbumServices
 * and counts each header or date read and each thumbnail or corrected-copy job, so a test can
 * prove that work was skipped or redone. RealSyncTest writes pictures with chosen file times,
 * builds a writable state and runs AlbumSync::SyncAlbumWithFolder, then compares the records, the
 * derived files and the folder's bytes. Tests needing sample files from ZV_TESTDATA skip without
 * it; one only leaves the camera file out.
 */
#include "control/album/albumclose.h"
#include "control/album/albumsync.h"
#include "control/album/autosave.h"
#include "control/album/controlalbumservices.h"
#include "control/base/derivednames.h"
#include "platform/drives/fakedriveservice.h"
#include "platform/fs/attributes.h"
#include "tests/control/album/fakealbumservices.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <atomic>

#include <sys/stat.h>

using namespace orvi;

namespace {

// Common file time for written pictures; tests order pictures by offsetting from it, since a
// folder without shooting dates is sorted by file time.
const QDateTime kBase(QDate(2024, 7, 1), QTime(9, 0, 0));

// The real services, counting the calls that read or write pictures.
class CountingServices : public ControlAlbumServices
{
public:
    // Atomic so that calls made from more than one thread still add up; derivedJobs is a plain
    // int.
    std::atomic<int> pictureReads{0};
    int derivedJobs = 0;
    QStringList errors;

    // The first hook collects each error message the services report, so tests can compare errors
    // with exact message lists.
    CountingServices() : ControlAlbumServices(Hooks{[this](const QString& m) { errors << m; }, {}, nullptr}) {}
    std::optional<QSize> pixelSize(ControlState& s, const QString& p) override
    {
        // Each of these four overrides bumps the same counter before delegating, so a zero count
        // means no header, size or date was read through them.
        ++pictureReads;
        return ControlAlbumServices::pixelSize(s, p);
    }
    bool isRightPicFile(ControlState& s, const QString& p) override
    {
        ++pictureReads;
        return ControlAlbumServices::isRightPicFile(s, p);
    }
    std::optional<QSize> fileInfoSize(const QString& p) override
    {
        ++pictureReads;
        return ControlAlbumServices::fileInfoSize(p);
    }
    std::optional<double> readTakeDate(const QString& p) override
    {
        ++pictureReads;
        return ControlAlbumServices::readTakeDate(p);
    }
    void makeCorrectedCopy(ControlState& s, int slot) override
    {
        // Corrected copies and thumbnails both count as derived jobs; makeThumbnails adds one per
        // picture number asked for, not one per call.
        ++derivedJobs;
        ControlAlbumServices::makeCorrectedCopy(s, slot);
    }
    QList<bool> makeThumbnails(ControlState& s, const QList<int>& picNos,
                               const std::function<void(int)>& progress) override
    {
        derivedJobs += int(picNos.size());
        return ControlAlbumServices::makeThumbnails(s, picNos, progress);
    }
};

// Each channel mixes x, y and the seed and is masked to 0..255, so every pixel differs and
// different seeds give different pictures; saved as JPEG at quality 85 into memory.
QByteArray photo(int w, int h, int seed)
{
    // A picture with detail, so that thumbnails made on different threads can differ if wrong.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgb((x * 7 + seed) & 255, (y * 5 + seed * 3) & 255, ((x ^ y) + seed) & 255);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

class RealSyncTest : public ::testing::Test
{
protected:
    // Starts from the shared writable-album state and sets the two fields these tests rely on.
    ControlState openState(const QString& folder)
    {
        ControlState s = orvi::test::writableAlbumState(folder);
        s.LeedSavePicType = 98;
        s.DriveType = 2;
        return s;
    }
    // The modification time is set after writing, because sync orders pictures without shooting
    // dates by it and compares it on a later open.
    void write(const QString& path, const QByteArray& bytes, const QDateTime& time = kBase)
    {
        ASSERT_TRUE(zv::test::writeFile(path, bytes));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
    }
    // Maps each file's path relative to the folder, hidden ones included and subfolders walked, to
    // its bytes, so two folders or one folder before and after compare with a single equality.
    static QMap<QString, QByteArray> tree(const QString& folder)
    {
        QMap<QString, QByteArray> out;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            out.insert(QDir(folder).relativeFilePath(p), zv::test::readFile(p));
        }
        return out;
    }
};

} // namespace

TEST_F(RealSyncTest, FreshFolderGetsRecordsThumbnailsAndInformation)
{
    const QString album = zv::test::tempDir() + QStringLiteral("/trip");
    // a.jpg is written 60 s later than b.jpg, which is why b.jpg becomes picture 0.
    write(album + QStringLiteral("/a.jpg"), zv::test::tinyJpeg(640, 480), kBase.addSecs(60));
    write(album + QStringLiteral("/b.jpg"), zv::test::tinyJpeg(3000, 2000), kBase);
    ControlState s = openState(album);
    CountingServices svc;
    ASSERT_TRUE(AlbumSync::SyncAlbumWithFolder(s, svc, s.AlbOpenMode));
    ASSERT_EQ(s.Album.PicN, 2);
    // No Exif: ordered by file time, b first.
    EXPECT_EQ(s.Pictures[0].FileName, QStringLiteral("b.jpg"));
    EXPECT_EQ(s.Pictures[0].PicWidth, 3000);
    // The 3000 by 2000 picture fits an 80 by 60 box as 80 by 53 (2000·80/3000 ≈ 53.3), set 4
    // pixels down in the 7 spare; the 640 by 480 one fills the box at 0,0.
    EXPECT_EQ((QList<int>{s.Pictures[0].ThumbL, s.Pictures[0].ThumbT, s.Pictures[0].ThumbW, s.Pictures[0].ThumbH}),
              (QList<int>{0, 4, 80, 53}));
    EXPECT_EQ((QList<int>{s.Pictures[1].ThumbL, s.Pictures[1].ThumbT, s.Pictures[1].ThumbW, s.Pictures[1].ThumbH}),
              (QList<int>{0, 0, 80, 60}));
    // The larger thumbnail ends in "s.jpg", the smaller in "sj.jpg", both named from the file name
    // with its dot dropped; 160 by 106 is twice the small size.
    EXPECT_EQ(QImage(album + QStringLiteral("/sFolder/bjpgs.jpg")).size(), QSize(160, 106));
    EXPECT_EQ(QImage(album + QStringLiteral("/sFolder/ajpgsj.jpg")).size(), QSize(80, 60));
    EXPECT_TRUE(QFile::exists(album + QStringLiteral("/sFolder/PicInfo3.afi")));
    EXPECT_EQ(QFileInfo(album + QStringLiteral("/sFolder/PicInfo3.afi")).size(), 28895);
    EXPECT_FALSE(s.Edited);
    EXPECT_EQ(s.Album.IndexPicNo, 0);
    // TotalSize is the sum of the recorded file sizes of all pictures.
    EXPECT_EQ(s.Album.TotalSize, s.Pictures[0].FileSize + s.Pictures[1].FileSize);
}

TEST_F(RealSyncTest, ReopeningAnUnchangedAlbumTouchesNoPicture)
{
    const QString album = zv::test::tempDir() + QStringLiteral("/trip");
    for (int i = 0; i < 4; ++i)
        write(album + QStringLiteral("/p%1.jpg").arg(i), photo(320, 240, i), kBase.addSecs(i));
    ControlState first = openState(album);
    CountingServices svc;
    ASSERT_TRUE(AlbumSync::SyncAlbumWithFolder(first, svc, first.AlbOpenMode));
    const QMap<QString, QByteArray> before = tree(album);
    const QDateTime infoTime = QFileInfo(album + QStringLiteral("/sFolder/PicInfo3.afi")).lastModified();

    // A second open starts from the records as the information file holds them.
    ControlState again = openState(album);
    // Copying the first open's records stands for what reading the information file would give a
    // second open.
    again.Album = first.Album;
    again.Pictures = first.Pictures;
    CountingServices quiet;
    ASSERT_TRUE(AlbumSync::SyncAlbumWithFolder(again, quiet, again.AlbOpenMode));
    // Zero reads and zero jobs, an identical tree and an unchanged information-file time together
    // show the reopen neither read a picture nor rewrote anything.
    EXPECT_EQ(quiet.pictureReads.load(), 0);
    EXPECT_EQ(quiet.derivedJobs, 0);
    EXPECT_EQ(tree(album), before);
    EXPECT_EQ(QFileInfo(album + QStringLiteral("/sFolder/PicInfo3.afi")).lastModified(), infoTime);
    EXPECT_FALSE(again.Edited);
}

TEST_F(RealSyncTest, ParallelThumbnailsEqualOneByOne)
{
    ControlState states[2];
    QString folders[2];
    // Run 0 uses one thread and run 1 eight; the same pictures in both must give equal records and
    // equal thumbnail bytes.
    for (int run = 0; run < 2; ++run) {
        folders[run] = zv::test::tempDir() + QStringLiteral("/album%1").arg(run);
        for (int i = 0; i < 12; ++i) {
            // Every third picture is portrait, so both fit directions are made in parallel.
            const QSize size = i % 3 == 0 ? QSize(300, 400) : QSize(400, 300);
            // Times go back by i seconds, so img11 is the oldest and becomes picture 0.
            write(folders[run] + QStringLiteral("/img%1.jpg").arg(i, 2, 10, QLatin1Char('0')),
                  photo(size.width(), size.height(), i), kBase.addSecs(-i));
        }
        // This file is not a picture and is left out, which keeps PicN at 12.
        write(folders[run] + QStringLiteral("/broken.jpg"), QByteArray("\xff\xd8\xff\xe0 not a picture"));
        states[run] = openState(folders[run]);
        CountingServices svc;
        svc.setThreadCount(run == 0 ? 1 : 8);
        ASSERT_TRUE(AlbumSync::SyncAlbumWithFolder(states[run], svc, kModeWritable));
    }
    ASSERT_EQ(states[0].Album.PicN, 12);
    for (int i = 0; i < 12; ++i) {
        PictureInfo a = states[0].Pictures[i];
        PictureInfo b = states[1].Pictures[i];
        EXPECT_EQ(a, b) << i;
    }
    EXPECT_EQ(states[0].Pictures[0].FileName, QStringLiteral("img11.jpg"));
    QMap<QString, QByteArray> one = tree(folders[0] + QStringLiteral("/sFolder"));
    QMap<QString, QByteArray> many = tree(folders[1] + QStringLiteral("/sFolder"));
    one.remove(QStringLiteral("PicInfo3.afi"));
    many.remove(QStringLiteral("PicInfo3.afi"));
    // 12 pictures with two thumbnails each give 24 files once the information file is removed from
    // the map.
    EXPECT_EQ(one.size(), 24);
    EXPECT_EQ(one, many);
}

// The real services with each new picture's thumbnails left to makeThumbnails: the file is
// then read again for them, as it was before one reading served all.
class SeparateThumbnails : public CountingServices
{
public:
    QList<NewFileProbe> probeNewFiles(ControlState& s, const QStringList& paths, const QList<bool>&,
                                      const std::function<void(int)>& progress) override
    {
        // Passing an empty list in place of the caller's flags is what leaves the new pictures'
        // thumbnails to makeThumbnails, which then counts them in derivedJobs.
        return CountingServices::probeNewFiles(s, paths, {}, progress);
    }
};

// A new picture is read once: its record and both thumbnails come from that reading, and they
// are the same as when the thumbnails are made afterwards from the file.
TEST_F(RealSyncTest, NewPicturesAreReadOnceForRecordAndThumbnails)
{
    // Without ZV_TESTDATA the camera file is not written and the expected count drops by one.
    const QString data = qEnvironmentVariable("ZV_TESTDATA");
    ControlState states[2];
    QString folders[2];
    for (int run = 0; run < 2; ++run) {
        folders[run] = zv::test::tempDir() + QStringLiteral("/once%1").arg(run);
        for (int i = 0; i < 6; ++i) {
            const QSize size = i % 3 == 0 ? QSize(300, 400) : QSize(640, 480);
            write(folders[run] + QStringLiteral("/img%1.jpg").arg(i), photo(size.width(), size.height(), i),
                  kBase.addSecs(-i));
        }
        // A camera file with its own reduced picture and shooting date.
        if (!data.isEmpty())
            write(folders[run] + QStringLiteral("/Canon.jpg"),
                  zv::test::readFile(data + QStringLiteral("/exif/Canon.jpg")), kBase);
        write(folders[run] + QStringLiteral("/broken.jpg"), QByteArray("\xff\xd8\xff\xe0 not a picture"));
        // The first 900 bytes of a JPEG: cut short, yet it still joins the album.
        write(folders[run] + QStringLiteral("/cut.jpg"), photo(640, 480, 9).left(900));
        states[run] = openState(folders[run]);
    }
    CountingServices once;
    ASSERT_TRUE(AlbumSync::SyncAlbumWithFolder(states[0], once, kModeWritable));
    // The counters stay at zero because new files are read only through probeNewFiles, which this
    // class does not count.
    EXPECT_EQ(once.pictureReads.load(), 0) << "no second reading of a header or date";
    // The cut picture joins with the thumbnails of what it holds; the broken one is left out.
    EXPECT_EQ(once.derivedJobs, 0) << "no picture's thumbnails are tried again";
    SeparateThumbnails separate;
    ASSERT_TRUE(AlbumSync::SyncAlbumWithFolder(states[1], separate, kModeWritable));
    // More than 6 jobs shows the thumbnails were made after probing, from the files.
    EXPECT_GT(separate.derivedJobs, 6);

    // Six pictures and the cut one make 7; the camera file makes 8; the broken file is never
    // counted.
    ASSERT_EQ(states[0].Album.PicN, data.isEmpty() ? 7 : 8);
    ASSERT_EQ(states[0].Album.PicN, states[1].Album.PicN);
    for (int i = 0; i < states[0].Album.PicN; ++i)
        EXPECT_EQ(states[0].Pictures[i], states[1].Pictures[i]) << i;
    QMap<QString, QByteArray> one = tree(folders[0] + QStringLiteral("/sFolder"));
    QMap<QString, QByteArray> two = tree(folders[1] + QStringLiteral("/sFolder"));
    one.remove(QStringLiteral("PicInfo3.afi"));
    two.remove(QStringLiteral("PicInfo3.afi"));
    // Two thumbnails for each recorded picture; equality with the other run shows reading once
    // gives the same bytes.
    EXPECT_EQ(one.size(), 2 * states[0].Album.PicN);
    EXPECT_EQ(one, two);
}

// Thumbnails are written without a sync; one cut short by a crash (empty, or with no readable
// header) is made again at the next open, and the whole ones are left alone.
TEST_F(RealSyncTest, BrokenThumbnailsAreMadeAgainAtTheNextOpen)
{
    const QString album = zv::test::tempDir() + QStringLiteral("/crash");
    for (int i = 0; i < 3; ++i)
        write(album + QStringLiteral("/p%1.jpg").arg(i), photo(320, 240, i), kBase.addSecs(i));
    ControlState s = openState(album);
    CountingServices first;
    ASSERT_TRUE(AlbumSync::SyncAlbumWithFolder(s, first, s.AlbOpenMode));
    ASSERT_EQ(s.Album.PicN, 3);
    const QString sf = album + QStringLiteral("/sFolder/");
    // Kept to prove the whole thumbnail is left byte for byte.
    const QByteArray whole = zv::test::readFile(sf + QStringLiteral("p2jpgsj.jpg"));
    // The small thumbnail of p0 is emptied and the large one of p1 filled with zeros, the two
    // crash shapes the next open must repair.
    ASSERT_TRUE(QFile::resize(sf + QStringLiteral("p0jpgsj.jpg"), 0));
    ASSERT_TRUE(zv::test::writeFile(sf + QStringLiteral("p1jpgs.jpg"), QByteArray(2048, '\0')));

    s.AlbOpened = false;
    CountingServices again;
    ASSERT_TRUE(AlbumSync::SyncAlbumWithFolder(s, again, s.AlbOpenMode));
    // Exactly the two broken thumbnails are remade; the intact ones cost no job.
    EXPECT_EQ(again.derivedJobs, 2);
    EXPECT_EQ(s.Album.PicN, 3);
    EXPECT_EQ(QImage(sf + QStringLiteral("p0jpgsj.jpg")).size(), QSize(80, 60));
    EXPECT_EQ(QImage(sf + QStringLiteral("p1jpgs.jpg")).size(), QSize(160, 120));
    EXPECT_EQ(zv::test::readFile(sf + QStringLiteral("p2jpgsj.jpg")), whole);
}

// A derived file is kept when it is a regular file whose picture header reads, small or large,
// whatever its type; anything else is made again, and a special file is never waited on.
TEST_F(RealSyncTest, DerivedFilesAreIntactOnlyWhenTheirHeaderReads)
{
    const QString sf = zv::test::tempDir() + QStringLiteral("/derived");
    ASSERT_TRUE(QDir().mkpath(sf));
    const QByteArray jpeg = photo(160, 120, 1);
    // Zero padding pushes the file past 256 KiB, so the case checks a large file whose header
    // still reads.
    QByteArray large = photo(1600, 1200, 2);
    large.append(QByteArray(300 * 1024, '\0'));
    QByteArray bmp;
    {
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        QImage(80, 60, QImage::Format_RGB32).save(&buffer, "BMP");
    }
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool intact;
    };
    // Each case's file is written under its name and paired with whether derivedFilesIntact must
    // report it intact.
    const QList<Case> cases{
        {"thumbnail.jpg", jpeg, true},
        {"large.jpg", large, true},
        {"bitmap.bmp", bmp, true},
        {"empty.jpg", QByteArray(), false},
        {"zeros.jpg", QByteArray(2048, '\0'), false},
        {"cut.jpg", jpeg.left(100), false},
        {"brokenlarge.jpg", QByteArray("\xff\xd8\xff") + QByteArray(300 * 1024, '\0'), false},
    };
    QStringList paths;
    QList<bool> expected;
    for (const Case& c : cases) {
        ASSERT_TRUE(zv::test::writeFile(sf + QLatin1Char('/') + QLatin1String(c.name), c.bytes));
        paths << sf + QLatin1Char('/') + QLatin1String(c.name);
        expected << c.intact;
    }
    // Guards that the large case really exceeds 256 KiB, or it would test only a small file.
    ASSERT_GT(large.size(), 256 * 1024);
    // A named pipe: opening it for reading could block, so the check must reject it without
    // opening it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(sf + QStringLiteral("/pipe.jpg")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(sf + QStringLiteral("/folder.jpg")));
    // A symbolic link to an intact thumbnail is reported intact, like its target.
    ASSERT_TRUE(QFile::link(sf + QStringLiteral("/thumbnail.jpg"), sf + QStringLiteral("/link.jpg")));
    paths << sf + QStringLiteral("/pipe.jpg") << sf + QStringLiteral("/folder.jpg") << sf + QStringLiteral("/gone.jpg")
          << sf + QStringLiteral("/link.jpg") << sf + QStringLiteral("/movie.avi");
    // pipe, folder and missing file are false; the link and movie.avi are true, though nothing was
    // written under movie.avi.
    expected << false << false << false << true << true;

    ControlAlbumServices services;
    EXPECT_EQ(services.derivedFilesIntact(paths), expected);
}

TEST_F(RealSyncTest, FilesHiddenByTheFolderListAreMissing)
{
    const QString album = zv::test::tempDir() + QStringLiteral("/trip");
    write(album + QStringLiteral("/a.jpg"), zv::test::tinyJpeg(64, 48));
    write(album + QStringLiteral("/b.jpg"), zv::test::tinyJpeg(64, 48));
    // Marks b.jpg hidden in the folder's listing; sync then treats it as not there.
    ASSERT_TRUE(zv::setHiddenListed(album, QStringLiteral("b.jpg"), true).ok());
    ControlState s = openState(album);
    CountingServices svc;
    ASSERT_TRUE(AlbumSync::SyncAlbumWithFolder(s, svc, s.AlbOpenMode));
    ASSERT_EQ(s.Album.PicN, 1);
    EXPECT_EQ(s.Pictures[0].FileName, QStringLiteral("a.jpg"));
}

TEST_F(RealSyncTest, SummerTimeShiftAndReadOnlyStrayOnDisk)
{
    const QString album = zv::test::tempDir() + QStringLiteral("/trip");
    write(album + QStringLiteral("/a.jpg"), zv::test::tinyJpeg(64, 48));
    ControlState s = openState(album);
    CountingServices svc;
    ASSERT_TRUE(AlbumSync::SyncAlbumWithFolder(s, svc, s.AlbOpenMode));
    // The stored date from the first sync, compared after the file's time moves back one hour.
    const double stored = s.Pictures[0].ModifiedDate;

    write(album + QStringLiteral("/a.jpg"), zv::test::tinyJpeg(64, 48), kBase.addSecs(-3600));
    const QString stray = album + QStringLiteral("/sFolder/oldjpgsj.jpg");
    // A thumbnail with no picture behind it, given file attributes, must still be removed.
    write(stray, QByteArray("x"));
    ASSERT_TRUE(zv::setFileAttributes(stray, 1).ok());
    s.AlbOpened = false;
    CountingServices again;
    ASSERT_TRUE(AlbumSync::SyncAlbumWithFolder(s, again, s.AlbOpenMode));
    // An hour's shift keeps the stored date and remakes no thumbnail, so derivedJobs stays 0.
    EXPECT_EQ(s.Pictures[0].ModifiedDate, stored);
    EXPECT_EQ(again.derivedJobs, 0);
    EXPECT_FALSE(QFile::exists(stray));
}

TEST_F(RealSyncTest, ClosingAnEmptyAlbumRemovesItsInformationFolders)
{
    // Scoped fake drives stand in for the drive service while this test runs.
    zv::ScopedFakeDrives drives;
    const QString album = zv::test::tempDir() + QStringLiteral("/empty");
    ControlState s = openState(album);
    // Leftover information folder and text file that closing an empty album must clear.
    QDir().mkpath(album + QStringLiteral("/pFolder"));
    write(album + QStringLiteral("/TextPicInfo3.txt"), QByteArray("x"));
    ASSERT_TRUE(zv::setFileAttributes(album + QStringLiteral("/TextPicInfo3.txt"), 2).ok());
    CountingServices svc;
    ASSERT_TRUE(AlbumSync::SyncAlbumWithFolder(s, svc, s.AlbOpenMode));
    EXPECT_EQ(s.Album.PicN, 0);
    // With no pictures the index picture number is -1, against 0 when the album has pictures.
    EXPECT_EQ(s.Album.IndexPicNo, -1);
    ASSERT_TRUE(AlbumClose::run(s, svc, QString(), QString(), false));
    EXPECT_FALSE(QFileInfo::exists(album + QStringLiteral("/sFolder")));
    EXPECT_FALSE(QFileInfo::exists(album + QStringLiteral("/rFolder")));
    EXPECT_FALSE(QFileInfo::exists(album + QStringLiteral("/pFolder")));
    EXPECT_FALSE(QFileInfo::exists(album + QStringLiteral("/TextPicInfo3.txt")));
    // Only the information folders and text file go; the album folder itself stays.
    EXPECT_TRUE(QFileInfo::exists(album));
}

TEST_F(RealSyncTest, SavesFollowTheDriveOfTheAlbum)
{
    zv::ScopedFakeDrives drives;
    const QString root = zv::test::tempDir() + QStringLiteral("/usb");
    const QString album = root + QStringLiteral("/trip");
    // The album's root is a removable drive with serial 0x1234 named CARD, matching the state set
    // below, so saves are allowed.
    drives.fake.addDrive(root, zv::DriveType::Removable, 0x1234, QStringLiteral("CARD"));
    write(album + QStringLiteral("/a.jpg"), zv::test::tinyJpeg(64, 48));
    ControlState s = openState(album);
    s.DriveType = 1;
    s.SerialNumber = 0x1234;
    s.VolumeName = QStringLiteral("CARD");
    CountingServices svc;
    ASSERT_TRUE(AlbumSync::SyncAlbumWithFolder(s, svc, s.AlbOpenMode));
    const QString info = album + QStringLiteral("/sFolder/PicInfo3.afi");
    const QByteArray saved = zv::test::readFile(info);

    AutoSave autoSave;
    s.Album.AlbTitle = QStringLiteral("海辺");
    s.Edited = true;
    // Registering the same root again under another name stands for another disk put in the drive.
    drives.fake.addDrive(root, zv::DriveType::Removable, 0x1234, QStringLiteral("OTHER"));
    autoSave.ReSaveAlbumInfo(s, svc);
    // The other disk is not written, the edits stay and one message names the disk they wait for.
    EXPECT_EQ(zv::test::readFile(info), saved) << "another disk in the drive is not written to";
    EXPECT_TRUE(s.Edited);
    const QStringList told{AutoSave::otherAlbumMessage(s)};
    EXPECT_EQ(svc.errors, told) << "the user hears which disk the edits wait for";

    // The album's own disk back: the next requested save writes and clears the edit flag.
    drives.fake.addDrive(root, zv::DriveType::Removable, 0x1234, QStringLiteral("CARD"));
    autoSave.ReSaveAlbumInfo(s, svc);
    EXPECT_NE(zv::test::readFile(info), saved);
    EXPECT_FALSE(s.Edited);

    // The disk is taken out while edits wait: the close asks for it; Cancel keeps the album open.
    s.Edited = true;
    // Drive not ready means the disk was taken out; the close then asks for it through the queued
    // prompt answer.
    drives.fake.setReady(root, false);
    zv::test::prompt().queueAnswer(zv::MsgResult::Cancel);
    EXPECT_FALSE(AlbumClose::run(s, svc, QString(), QString(), false));
    EXPECT_TRUE(s.AlbOpened);
    EXPECT_EQ(svc.errors, told);
    // Given up: the close goes on and says what was lost.
    zv::test::prompt().queueAnswer(zv::MsgResult::No);
    EXPECT_TRUE(AlbumClose::run(s, svc, QString(), QString(), false));
    EXPECT_FALSE(s.AlbOpened);
    // Giving up adds exactly one message about the unreadable drive to the earlier one.
    EXPECT_EQ(svc.errors, told + QStringList{AlbumClose::unreadableDriveMessage(album)});
}

TEST_F(RealSyncTest, CameraPicturesAreOrderedByTheirShootingDates)
{
    const QString data = qEnvironmentVariable("ZV_TESTDATA");
    if (data.isEmpty())
        GTEST_SKIP() << "ZV_TESTDATA is not set";
    const QString album = zv::test::tempDir() + QStringLiteral("/cameras");
    // Shooting dates: Casio 2000-03-31, Nikon 2001-05-19, Canon 2003-12-04 (Exif). The PNG has
    // none and takes its file time, 2002-01-01, between them.
    const QDateTime late(QDate(2024, 1, 1), QTime(12, 0));
    for (const char* name : {"Canon.jpg", "Casio.jpg", "Nikon.jpg"})
        write(album + QLatin1Char('/') + QString::fromLatin1(name),
              zv::test::readFile(data + QStringLiteral("/exif/") + QString::fromLatin1(name)), late);
    // The PNG has no shooting date, so its file time places it between Nikon and Canon.
    write(album + QStringLiteral("/Sample.png"), zv::test::readFile(data + QStringLiteral("/formats/PNG.png")),
          QDateTime(QDate(2002, 1, 1), QTime(0, 0)));
    ControlState s = openState(album);
    CountingServices svc;
    ASSERT_TRUE(AlbumSync::SyncAlbumWithFolder(s, svc, s.AlbOpenMode));
    QStringList names;
    for (int i = 0; i < s.Album.PicN; ++i)
        names << s.Pictures[i].FileName;
    EXPECT_EQ(names, (QStringList{"Casio.jpg", "Nikon.jpg", "Sample.png", "Canon.jpg"}));
    // The album date is the first picture's shooting date.
    EXPECT_EQ(s.Album.AlbDate, s.Pictures[0].TakeDate);
    EXPECT_EQ(s.Pictures[2].FileType, QStringLiteral("png"));
    // ModifiedDate holds the file time in fileTimeValue's form, not the shooting date.
    EXPECT_EQ(s.Pictures[0].ModifiedDate, ControlAlbumServices::fileTimeValue(album + QStringLiteral("/Casio.jpg")));
}

TEST_F(RealSyncTest, MoviesGetTheirCaptionThumbnailsBesidePictures)
{
    const QString data = qEnvironmentVariable("ZV_TESTDATA");
    if (data.isEmpty())
        GTEST_SKIP() << "ZV_TESTDATA is not set";
    const QString album = zv::test::tempDir() + QStringLiteral("/movies");
    write(album + QStringLiteral("/clip.AVI"), zv::test::readFile(data + QStringLiteral("/formats/Pentax.avi")));
    for (int i = 0; i < 3; ++i)
        write(album + QStringLiteral("/p%1.jpg").arg(i), photo(200, 150, i), kBase.addSecs(i + 1));
    ControlState s = openState(album);
    // Set to 1 so that movie files are taken into the album.
    s.B_AviExcuteEnable = 1;
    CountingServices svc;
    ASSERT_TRUE(AlbumSync::SyncAlbumWithFolder(s, svc, s.AlbOpenMode));
    ASSERT_EQ(s.Album.PicN, 4);
    // The movie keeps the default time, earlier than the pictures' kBase plus 1 to 3 s, so it
    // comes first.
    EXPECT_EQ(s.Pictures[0].FileName, QStringLiteral("clip.AVI"));
    EXPECT_EQ(s.Pictures[0].FileType, QStringLiteral("avi"));
    EXPECT_EQ((QList<int>{s.Pictures[0].ThumbW, s.Pictures[0].ThumbH}), (QList<int>{80, 60}));
    // Derived names keep the file name's letter case, here clipAVIsj.jpg.
    EXPECT_TRUE(QFile::exists(album + QStringLiteral("/sFolder/clipAVIsj.jpg")));
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(QFile::exists(album + QStringLiteral("/sFolder/p%1jpgsj.jpg").arg(i - 1))) << i;
}

TEST_F(RealSyncTest, RecordsTakeTheLetterCaseOfTheFilesOnDisk)
{
    const QString album = zv::test::tempDir() + QStringLiteral("/case");
    for (int i = 1; i <= 2; ++i)
        write(album + QStringLiteral("/IMG_%1.JPG").arg(i), photo(320, 240, i));
    ControlState s = openState(album);
    CountingServices first;
    ASSERT_TRUE(AlbumSync::SyncAlbumWithFolder(s, first, s.AlbOpenMode));
    ASSERT_EQ(s.Album.PicN, 2);
    s.Pictures[0].Title = QStringLiteral("一");
    s.Pictures[1].Title = QStringLiteral("二");

    // Both files are renamed in letter case only; the second is re-saved as well, so its
    // thumbnails must be made again from the file under its new name.
    ASSERT_TRUE(QFile::rename(album + QStringLiteral("/IMG_1.JPG"), album + QStringLiteral("/img_1.jpg")));
    QByteArray resaved = zv::test::readFile(album + QStringLiteral("/IMG_2.JPG"));
    // Growing the file by a twentieth in zeros and giving it a new time makes it a changed picture
    // whose thumbnails must be remade.
    resaved.append(QByteArray(resaved.size() / 20, '\0'));
    ASSERT_TRUE(QFile::remove(album + QStringLiteral("/IMG_2.JPG")));
    write(album + QStringLiteral("/img_2.jpg"), resaved, kBase.addSecs(2));

    s.AlbOpened = false;
    CountingServices again;
    ASSERT_TRUE(AlbumSync::SyncAlbumWithFolder(s, again, s.AlbOpenMode));
    // Both pictures survive with their titles; the flag below is set only for the re-saved one.
    ASSERT_EQ(s.Album.PicN, 2) << "no picture is dropped";
    EXPECT_EQ(s.Pictures[0].FileName, QStringLiteral("img_1.jpg"));
    EXPECT_EQ(s.Pictures[1].FileName, QStringLiteral("img_2.jpg"));
    EXPECT_EQ(s.Pictures[0].Title, QStringLiteral("一"));
    EXPECT_EQ(s.Pictures[1].Title, QStringLiteral("二"));
    EXPECT_FALSE(s.InvDispFile[0]);
    EXPECT_TRUE(s.InvDispFile[1]);
    // One job: only the changed picture's thumbnails were made again.
    EXPECT_EQ(again.derivedJobs, 1) << "the unchanged picture's thumbnails were renamed, not made";
    for (const char* name : {"img_1jpgs.jpg", "img_1jpgsj.jpg", "img_2jpgs.jpg", "img_2jpgsj.jpg"})
        EXPECT_FALSE(QImage(album + QStringLiteral("/sFolder/") + QString::fromLatin1(name)).isNull()) << name;
    // The thumbnail under the old upper-case name must be gone.
    EXPECT_FALSE(QFileInfo::exists(album + QStringLiteral("/sFolder/IMG_1JPGsj.jpg")));
    EXPECT_FALSE(s.Edited) << "the new names were saved";
}

TEST_F(RealSyncTest, EveryPictureTypeOfTheFolderIsRecorded)
{
    const QString data = qEnvironmentVariable("ZV_TESTDATA");
    if (data.isEmpty())
        GTEST_SKIP() << "ZV_TESTDATA is not set";
    const QString album = zv::test::tempDir() + QStringLiteral("/types");
    QStringList expected;
    for (const char* name : {"BMP.bmp", "ExifTool.tif", "GIF.gif", "ICO.ico", "PNG.png"}) {
        write(album + QLatin1Char('/') + QString::fromLatin1(name),
              zv::test::readFile(data + QStringLiteral("/formats/") + QString::fromLatin1(name)));
        expected << QString::fromLatin1(name);
    }
    write(album + QStringLiteral("/JPEG.jpeg"), zv::test::tinyJpeg(64, 48));
    expected << QStringLiteral("JPEG.jpeg");
    ControlState s = openState(album);
    CountingServices svc;
    ASSERT_TRUE(AlbumSync::SyncAlbumWithFolder(s, svc, s.AlbOpenMode));
    QStringList names;
    for (int i = 0; i < s.Album.PicN; ++i) {
        names << s.Pictures[i].FileName;
        // Each type must give a width and a readable small thumbnail at GetThumbnailBasePath plus
        // j.jpg.
        EXPECT_GT(s.Pictures[i].PicWidth, 0) << s.Pictures[i].FileName.toStdString();
        const QString base = GetThumbnailBasePath(album, s.Pictures[i]);
        EXPECT_FALSE(QImage(base + QStringLiteral("j.jpg")).isNull()) << s.Pictures[i].FileName.toStdString();
    }
    // Sorted ignoring case because the album orders pictures by time, not by name.
    names.sort(Qt::CaseInsensitive);
    expected.sort(Qt::CaseInsensitive);
    EXPECT_EQ(names, expected);
}

TEST_F(RealSyncTest, ThumbnailInAnotherLetterCaseIsMadeAgain)
{
    const QString album = zv::test::tempDir() + QStringLiteral("/thumbcase");
    write(album + QStringLiteral("/a.jpg"), photo(320, 240, 1));
    ControlState s = openState(album);
    CountingServices first;
    ASSERT_TRUE(AlbumSync::SyncAlbumWithFolder(s, first, s.AlbOpenMode));
    const QString small = album + QStringLiteral("/sFolder/ajpgsj.jpg");
    // The thumbnail renamed to upper case no longer opens at the path the album derives, so the
    // next open makes it again.
    ASSERT_TRUE(QFile::rename(small, album + QStringLiteral("/sFolder/AJPGSJ.JPG")));

    s.AlbOpened = false;
    CountingServices again;
    ASSERT_TRUE(AlbumSync::SyncAlbumWithFolder(s, again, s.AlbOpenMode));
    EXPECT_EQ(again.derivedJobs, 1) << "the thumbnail does not open at its own path";
    EXPECT_FALSE(QImage(small).isNull());
}
