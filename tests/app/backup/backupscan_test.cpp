/*
 * Tests the scanner that sorts a folder into Album, Pictures, Mismatch or NotAlbum and fills a
 * BackupAlbum record for the table. Each test builds folders under a temporary directory with
 * fixture helpers, calls CheckBackupAlbum through the Scan helper, and compares the verdict, the
 * left-out flag and the record's fields. Stock lookups need the stock table read before the check,
 * and measureExtras is then asked about the record the check filled.
 */
#include "app/backup/backupscan.h"

#include "platform/drives/fakedriveservice.h"
#include "platform/fs/attributes.h"
#include "tests/app/backup/backupfixture.h"

#include <gtest/gtest.h>

using namespace zv;
using namespace zv::test;

namespace {

// One scanner over the backup picture types and a stock; record and leftOut are passed by
// reference to every check, so each assertion reads what the latest call left there.
struct Scan
{
    PictureTypes types = backupPictureTypes();
    BackupStock stock;
    // types and stock are declared above scanner so they are constructed before it is built from
    // them; moving this line up would hand it unconstructed members.
    BackupScanner scanner{types, stock};
    BackupAlbum record;
    bool leftOut = false;

    AlbumCheck check(const QString& folder) { return scanner.CheckBackupAlbum(folder, record, leftOut); }
};

} // namespace

TEST(BackupScan, FoldersAreClassifiedByTheirInformationAndFiles)
{
    const QString base = tempDir();
    const QStringList two{"a.jpg", "b.jpg"};
    // Each album holds a.jpg and b.jpg of 1000 bytes, which is why an agreeing album totals 2000
    // bytes.
    const auto album = [&](const QString& name) { return makeAlbumFolder(base + "/" + name, two, 1000); };

    const QString agrees = album("agrees");
    // Zero-length, unreadable and non-picture files beside the listed pictures still leave the
    // folder an Album.
    const QString extras = album("extras");
    writeFile(extras + "/empty.jpg", QByteArray());            // zero length
    writeFile(extras + "/broken.jpg", "not a picture at all"); // unreadable
    writeFile(extras + "/notes.txt", "not a picture type");
    // A picture the information does not list, a listed one deleted, or a listed one hidden each
    // make a Mismatch.
    const QString unknown = album("unknown");
    writePictures(unknown, {"new.jpg"});
    const QString missing = album("missing");
    QFile::remove(missing + "/b.jpg");
    const QString hidden = album("hidden");
    ASSERT_TRUE(setHiddenListed(hidden, "b.jpg", true).ok());
    const QString plain = base + "/plain";
    writePictures(plain, {"x.jpg", "y.gif.jpg"}, 1000);
    const QString empty = base + "/empty";
    QDir().mkpath(empty);
    writeFile(empty + "/readme.txt", "no pictures");
    // Information that lists no pictures over a folder that has one makes the folder NotAlbum, not
    // Pictures.
    const QString noPictures = base + "/zero";
    writePictures(noPictures, {"x.jpg"});
    writeAlbumInfo(noPictures, {});
    // An entry that climbs out of the folder, or a wildcard, is not followed: both folders are a
    // Mismatch.
    const QString escapes = base + "/escapes";
    writePictures(escapes, {"a.jpg"});
    writePictures(base, {"outside.jpg"});
    writeAlbumInfo(escapes, {"../outside.jpg"});
    const QString wildcard = base + "/wildcard";
    writePictures(wildcard, {"a.jpg"});
    writeAlbumInfo(wildcard, {"*.jpg"});

    const struct
    {
        QString folder;
        AlbumCheck result;
        bool leftOut;
    } cases[] = {
        {agrees, AlbumCheck::Album, false},     {extras, AlbumCheck::Album, false},
        {unknown, AlbumCheck::Mismatch, false}, {missing, AlbumCheck::Mismatch, false},
        {hidden, AlbumCheck::Mismatch, false},  {plain, AlbumCheck::Pictures, false},
        {empty, AlbumCheck::NotAlbum, false},   {noPictures, AlbumCheck::NotAlbum, false},
        {escapes, AlbumCheck::Mismatch, false}, {wildcard, AlbumCheck::Mismatch, false},
    };
    Scan s;
    for (const auto& c : cases) {
        EXPECT_EQ(s.check(c.folder), c.result) << c.folder.toStdString();
        EXPECT_EQ(s.leftOut, c.leftOut) << c.folder.toStdString();
    }

    // What an agreeing album and a plain folder of pictures carry into the table.
    ASSERT_EQ(s.check(agrees), AlbumCheck::Album);
    EXPECT_EQ(s.record.InfoFolder, agrees);
    EXPECT_EQ(s.record.PicPaths, (QStringList{agrees + "/a.jpg", agrees + "/b.jpg"}));
    EXPECT_EQ(s.record.PicFileCount, 2);
    EXPECT_EQ(s.record.AlbumBytes, 2000);
    // The agreeing album's date comes from its information; the plain folder has none, so only a
    // later date is checked.
    EXPECT_EQ(s.record.AlbumDate, 40000);
    ASSERT_EQ(s.check(plain), AlbumCheck::Pictures);
    EXPECT_TRUE(s.record.InfoFolder.isEmpty());
    EXPECT_EQ(s.record.PicFileCount, 2);
    EXPECT_EQ(s.record.AlbumBytes, 2000);
    EXPECT_GT(s.record.AlbumDate, 40000);
}

TEST(BackupScan, AFolderOfMoreThanThreeHundredPicturesIsLeftOutAndSaysSo)
{
    const QString base = tempDir();
    QStringList names;
    // Names p000 to p300 make 301 pictures; the first 300 show that exactly 300 is still accepted.
    for (int i = 0; i < 301; ++i)
        names.append(QStringLiteral("p%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
    writePictures(base + "/many", names);
    writePictures(base + "/full", names.mid(0, 300));
    Scan s;
    EXPECT_EQ(s.check(base + "/many"), AlbumCheck::NotAlbum);
    EXPECT_TRUE(s.leftOut);
    EXPECT_EQ(s.check(base + "/full"), AlbumCheck::Pictures);
    EXPECT_EQ(s.record.PicFileCount, 300);
    // A folder that cannot be read is left out too.
    EXPECT_EQ(s.check(base + "/gone"), AlbumCheck::NotAlbum);
    EXPECT_TRUE(s.leftOut);
}

TEST(BackupScan, AnAlbumKeptInTheStockIsReadFromItsStockFolder)
{
    // The fake drives let the row's fixed-drive type match the album's path.
    ScopedFakeDrives drives; // every path on one fixed drive
    const QString base = tempDir();
    const QString albumFolder = base + "/cdrom/Trip";
    writePictures(albumFolder, {"a.jpg", "b.jpg"}, 700);
    const QString stockRoot = base + "/stock";
    writeAlbumInfo(stockRoot + "/StocFolder0007", {"a.jpg", "b.jpg"}, 41000);
    orvi::StockEntry row;
    row.FolderName = albumFolder;
    row.DriveType = orvi::kFixedDrive;
    row.FolderNo = 7;
    ASSERT_TRUE(writeStockTable(stockRoot, {row}));

    Scan s;
    s.stock.rootFolder = stockRoot;
    ASSERT_TRUE(s.stock.read());
    EXPECT_EQ(s.check(albumFolder), AlbumCheck::Album);
    EXPECT_EQ(s.record.InfoFolder, stockRoot + "/StocFolder0007");
    EXPECT_EQ(s.record.AlbumDate, 41000);
    // The information comes from StocFolder0007 (date 41000), but the bytes are the album folder's
    // own pictures: 2 × 700 = 1400.
    EXPECT_EQ(s.record.AlbumBytes, 1400);
    // Its information folder is what the allocation measures.
    const AlbumExtras extras = s.scanner.measureExtras(s.record, true);
    EXPECT_FALSE(extras.infoTextMissing);
    EXPECT_GT(extras.infoTextBytes, 0);
    EXPECT_FALSE(extras.thumbFolderMissing);
    EXPECT_GT(extras.thumbFolderBytes, 0);

    // Without the stock table the folder is a folder of pictures.
    BackupStock none;
    none.rootFolder = base + "/nostock";
    EXPECT_FALSE(none.read());
    BackupScanner plain(s.types, none);
    bool left = false;
    // Without a readable stock the same folder falls back to a plain folder of pictures.
    EXPECT_EQ(plain.CheckBackupAlbum(albumFolder, s.record, left), AlbumCheck::Pictures);
}

TEST(BackupScan, MeasuresTellWhatTheInformationFolderLacks)
{
    const QString base = tempDir();
    const QString folder = makeAlbumFolder(base + "/a", {"a.jpg"});
    BackupAlbum album;
    album.FolderPath = folder;
    album.InfoFolder = folder;
    Scan s;
    QFile::remove(folder + "/TextPicInfo3.txt");
    QDir(folder + "/sFolder").removeRecursively();
    const AlbumExtras extras = s.scanner.measureExtras(album, true);
    EXPECT_TRUE(extras.infoTextMissing);
    EXPECT_TRUE(extras.thumbFolderMissing);
    // With the second argument false a removed thumbnail folder is not reported as missing.
    EXPECT_FALSE(s.scanner.measureExtras(album, false).thumbFolderMissing);
}
