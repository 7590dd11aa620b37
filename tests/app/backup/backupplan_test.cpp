/*
 * Checks the backup planning functions one at a time: disk sizes and names, code page byte counts,
 * number parsing, the descending album sorts and their step callback, the next-fit packing of
 * albums into disks, numbering of same-named albums, and the time, size and name texts. The
 * helpers build BackupAlbum values with only the fields the plan reads and read each disk back as
 * a range of table indexes. `allocate` always plans disks named "BK" counted from 1, so expected
 * names start at BK001. The last test builds real folders and links to place a destination against
 * a source.
 */
#include "app/backup/backupplan.h"

#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace zv;

namespace {

// Pictures default to 1, date to 0, and an empty info folder, which marks an album with no
// information folder; such an album is never passed to the measure callback.
BackupAlbum album(const QString& path, qint64 bytes, int pictures = 1, double date = 0, const QString& info = {})
{
    BackupAlbum a;
    a.FolderPath = path;
    a.AlbumBytes = bytes;
    a.PicFileCount = pictures;
    a.AlbumDate = date;
    a.InfoFolder = info;
    return a;
}

// Folder paths in list order, so a sort's result compares as one list.
QStringList order(const QList<BackupAlbum>& albums)
{
    QStringList names;
    for (const BackupAlbum& a : albums)
        names.append(a.FolderPath);
    return names;
}

// The albums of each disk, by folder path.
QList<QStringList> disks(const BackupTable& t)
{
    QList<QStringList> out;
    for (int d = 0; d < t.diskCount(); ++d) {
        QStringList names;
        // Disk d holds the indexes from m_DiskFirst[d] up to diskEnd(d), exclusive, so each disk
        // is an unbroken run of the table order.
        for (int k = t.m_DiskFirst[d]; k < t.diskEnd(d); ++k)
            names.append(t.m_Albums[k].FolderPath);
        out.append(names);
    }
    return out;
}

// `measure` gives the extra bytes, or the missing files, of album k. `thumbs` makes thumbnail
// folders count. A `tick` returning false stops the allocation.
AllocationResult allocate(BackupTable& t, double mb, const std::function<AlbumExtras(int)>& measure = {},
                          bool thumbs = false, const std::function<bool(int)>& tick = {})
{
    return allocateAlbumsToDisks(t, {mb, QStringLiteral("BK"), 1, thumbs}, measure, tick);
}

} // namespace

TEST(BackupPlan, UsableSizeLeavesATenthAndAHundredThousandBytes)
{
    // The reserve is a tenth of the size plus 100,000 bytes: 650 MB gives 65,000,000 + 100,000 =
    // 65,100,000, leaving 650,000,000 − 65,100,000 = 584,900,000. For 1 MB it is 1,000,000 −
    // 200,000 = 800,000.
    EXPECT_DOUBLE_EQ(diskReserve(650), 65100000.0);
    EXPECT_DOUBLE_EQ(usableDiskBytes(650), 584900000.0);
    EXPECT_DOUBLE_EQ(diskReserve(4700), 470100000.0);
    EXPECT_DOUBLE_EQ(usableDiskBytes(4700), 4229900000.0);
    EXPECT_DOUBLE_EQ(usableDiskBytes(1), 800000.0);
}

TEST(BackupPlan, DiskNamesCountOnAfterNineHundredNinetyNine)
{
    // The number is the first number plus the disk index, in three digits, wrapping past 999: 998
    // + 2 gives 000.
    EXPECT_EQ(diskFolderName(QStringLiteral("BK"), 1, 0), QStringLiteral("BK001"));
    EXPECT_EQ(diskFolderName(QStringLiteral("BK"), 1, 1), QStringLiteral("BK002"));
    EXPECT_EQ(diskFolderName(QStringLiteral("BK"), 998, 0), QStringLiteral("BK998"));
    EXPECT_EQ(diskFolderName(QStringLiteral("BK"), 998, 1), QStringLiteral("BK999"));
    EXPECT_EQ(diskFolderName(QStringLiteral("BK"), 998, 2), QStringLiteral("BK000"));
    EXPECT_EQ(diskFolderName(QStringLiteral("写真"), 0, 0), QStringLiteral("写真000"));
}

TEST(BackupPlan, FolderNamesAreCountedInCodePageBytes)
{
    // Full-width characters count two bytes and half-width kana one, so eight bytes take four
    // full-width characters.
    const struct
    {
        QString text;
        int bytes;
    } cases[] = {{QString(), 0},
                 {QStringLiteral("BACKUP01"), 8},
                 {QStringLiteral("写真写真"), 8},    // four full-width characters fill the eight bytes
                 {QStringLiteral("写真写真写"), 10}, // five are too many
                 {QStringLiteral("ｼｬｼﾝ"), 4},        // half-width kana take one byte each
                 {QStringLiteral("é"), 1}};          // a character the code page lacks counts as one "?"
    for (const auto& c : cases)
        EXPECT_EQ(codePageByteCount(c.text), c.bytes) << c.text.toStdString();
}

TEST(BackupPlan, NumbersAreReadAsTheFieldsTakeThem)
{
    // v starts at −7, so each accepted text must overwrite it. Spaces around the number and
    // exponents are accepted; nan and inf are refused.
    double v = -7;
    EXPECT_TRUE(parseNumeric(QStringLiteral(" 650 "), v));
    EXPECT_EQ(v, 650);
    EXPECT_TRUE(parseNumeric(QStringLiteral("-1"), v));
    EXPECT_EQ(v, -1);
    EXPECT_TRUE(parseNumeric(QStringLiteral("4.7e3"), v));
    EXPECT_EQ(v, 4700);
    for (const char* bad : {"", "  ", "abc", "12a", "nan", "inf"})
        EXPECT_FALSE(parseNumeric(QString::fromLatin1(bad), v)) << bad;
}

TEST(BackupPlan, ExchangeSortIsDescendingAndLeavesTiesAsItsExchangesDo)
{
    // Ties of counts A1, B1, C2 come out C, B, A.
    QList<BackupAlbum> counts{album("A", 0, 1), album("B", 0, 1), album("C", 0, 2)};
    // True means the sort ran to its end. A and B tie at one picture and end as B, A.
    EXPECT_TRUE(sortBackupAlbums(counts, BackupOrder::PictureCount, {}));
    EXPECT_EQ(order(counts), (QStringList{"C", "B", "A"}));

    // Names compare as text, descending, so "2004a" comes before "2004".
    QList<BackupAlbum> names{album("/r/2003", 0), album("/r/2004", 0), album("/r/2004a", 0)};
    sortBackupAlbums(names, BackupOrder::FolderName, {});
    EXPECT_EQ(order(names), (QStringList{"/r/2004a", "/r/2004", "/r/2003"}));
    // Letter case does not count in the name order.
    QList<BackupAlbum> cased{album("/r/b", 0), album("/r/C", 0), album("/r/a", 0)};
    sortBackupAlbums(cased, BackupOrder::FolderName, {});
    EXPECT_EQ(order(cased), (QStringList{"/r/C", "/r/b", "/r/a"}));

    // Dates and sizes, too, come out largest first.
    QList<BackupAlbum> dates{album("old", 0, 1, 100), album("new", 0, 1, 300), album("mid", 0, 1, 200)};
    sortBackupAlbums(dates, BackupOrder::Date, {});
    EXPECT_EQ(order(dates), (QStringList{"new", "mid", "old"}));

    QList<BackupAlbum> sizes{album("s", 1), album("l", 3), album("m", 2)};
    sortBackupAlbums(sizes, BackupOrder::Size, {});
    EXPECT_EQ(order(sizes), (QStringList{"l", "m", "s"}));
}

TEST(BackupPlan, ASortStoppedByItsStepEndsWhereItIs)
{
    QList<BackupAlbum> sizes{album("s", 1), album("m", 2), album("l", 3)};
    int steps = 0;
    // The size order asks once per comparison: stop before the second one.
    EXPECT_FALSE(sortBackupAlbums(sizes, BackupOrder::Size, [&](int, int) { return ++steps < 2; }));
    // Only the first comparison ran: it exchanged s and m, and l was never reached.
    EXPECT_EQ(order(sizes), (QStringList{"m", "s", "l"}));
    // The other orders ask once per position.
    QList<BackupAlbum> counts{album("A", 0, 1), album("B", 0, 2), album("C", 0, 3)};
    QList<int> positions;
    // For these orders the callback gets the position as i and −1 as j, once for each of the three
    // positions.
    sortBackupAlbums(counts, BackupOrder::PictureCount, [&](int i, int j) {
        EXPECT_EQ(j, -1);
        positions.append(i);
        return true;
    });
    EXPECT_EQ(positions, (QList<int>{0, 1, 2}));
}

TEST(BackupPlan, AlbumsArePackedNextFitInTableOrder)
{
    // Usable size at 650 MB is 584,900,000. First case: 400M stands alone, since 400M + 300M
    // exceeds it. 300M + 200M = 500M fits, and adding 100M gives 600M, which opens a third disk.
    const struct
    {
        const char* what;
        double mb;
        QList<qint64> sizes;
        QList<QList<int>> disks; // album indexes per disk
        QList<bool> over;
    } cases[] = {
        {"sizes open a disk when the next does not fit",
         650,
         {400000000, 300000000, 200000000, 100000000},
         {{0}, {1, 2}, {3}},
         {false, false, false}},
        {"a disk filled exactly to the usable size is not over",
         650,
         {300000000, 284900000, 1},
         {{0, 1}, {2}},
         {false, false}},
        {"an album above the usable size gets a disk of its own",
         650,
         {600000000, 1000, 2000},
         {{0}, {1, 2}},
         {true, false}},
        {"a large album after others opens a disk and the next one another",
         650,
         {1000, 700000000, 5},
         {{0}, {1}, {2}},
         {false, true, false}},
        {"one album", 1, {5}, {{0}}, {false}},
    };
    for (const auto& c : cases) {
        BackupTable t;
        for (int i = 0; i < c.sizes.size(); ++i)
            t.m_Albums.append(album(QString::number(i), c.sizes[i]));
        // Without a measure callback the total is just the sum of album bytes.
        const AllocationResult r = allocate(t, c.mb);
        EXPECT_FALSE(r.stopped) << c.what;
        EXPECT_TRUE(t.m_Complete) << c.what;
        QList<QList<int>> got;
        for (int d = 0; d < t.diskCount(); ++d) {
            QList<int> ks;
            for (int k = t.m_DiskFirst[d]; k < t.diskEnd(d); ++k)
                ks.append(k);
            got.append(ks);
        }
        EXPECT_EQ(got, c.disks) << c.what;
        EXPECT_EQ(t.m_DiskOver, c.over) << c.what;
        double total = 0;
        for (qint64 s : c.sizes)
            total += double(s);
        EXPECT_DOUBLE_EQ(t.m_TotalBytes, total) << c.what;
    }
}

TEST(BackupPlan, InformationFilesAndThumbnailFoldersCountTowardsTheDisk)
{
    BackupTable t;
    // Album c has no info folder, so it is not measured.
    t.m_Albums = {album("a", 300000000, 1, 0, "a"), album("b", 284000000, 1, 0, "b"), album("c", 200000, 1, 0, {})};
    AlbumExtras extras;
    extras.infoTextBytes = 400000;
    extras.thumbFolderBytes = 600000;
    QList<int> measured;
    const auto measure = [&](int k) {
        measured.append(k);
        return extras;
    };
    // Without thumbnails a and b fit together: 584,400,000 bytes plus 800,000 of text files.
    allocate(t, 650, measure, false);
    EXPECT_EQ(disks(t), (QList<QStringList>{{"a", "b"}, {"c"}}));
    EXPECT_DOUBLE_EQ(t.m_DiskBytes[0], 584800000.0);
    // The folder without information is not measured.
    EXPECT_EQ(measured, (QList<int>{0, 1}));
    // With thumbnails b no longer fits beside a.
    allocate(t, 650, measure, true);
    // With thumbnails, a takes 300,000,000 + 1,000,000 and b takes 284,000,000 + 1,000,000.
    // Together that is 586,000,000, above 584,900,000, so b opens the second disk.
    EXPECT_EQ(disks(t), (QList<QStringList>{{"a"}, {"b", "c"}}));
    EXPECT_EQ(t.m_DiskNames, (QStringList{"BK001", "BK002"}));
}

TEST(BackupPlan, MissingInformationFilesStopTheAllocationWithTheirList)
{
    // Returns a measure that reports the text file missing only for the listed indexes.
    const auto missingFor = [](QList<int> ks) {
        return [ks](int k) {
            AlbumExtras e;
            e.infoTextMissing = ks.contains(k);
            return e;
        };
    };
    // Two albums without their text file: the allocation runs to the last album, then stops.
    BackupTable t;
    for (int i = 0; i < 4; ++i)
        t.m_Albums.append(album(QStringLiteral("/r/%1").arg(i), 100, 1, 0, QStringLiteral("/r/%1").arg(i)));
    AllocationResult r = allocate(t, 650, missingFor({1, 2}));
    EXPECT_TRUE(r.stopped);
    EXPECT_FALSE(t.m_Complete);
    // The message is a heading, a blank line, then each missing path ended by CRLF.
    EXPECT_EQ(r.message, QStringLiteral("以下のアルバム情報ファイルがありません。\r\n\r\n/r/1\r\n/r/2\r\n"));
    // The disk being filled is not closed.
    EXPECT_EQ(t.diskCount(), 1);
    // Nothing of the stopped disk is counted, neither in the disk's bytes nor in the total.
    EXPECT_EQ(t.m_DiskBytes[0], 0);
    EXPECT_EQ(t.m_TotalBytes, 0);

    // A tenth such album stops it at once.
    BackupTable many;
    for (int i = 0; i < 15; ++i)
        many.m_Albums.append(album(QStringLiteral("/m/%1").arg(i), 100, 1, 0, QStringLiteral("/m/%1").arg(i)));
    QList<int> ticks;
    r = allocate(many, 650, missingFor({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), false, [&](int k) {
        ticks.append(k);
        return true;
    });
    EXPECT_TRUE(r.stopped);
    // Indexes 0 to 10 lack their file; the tenth of them, index 9, stops at once. So ticks came
    // for albums 0 to 9 only and ten paths are listed.
    EXPECT_EQ(ticks.size(), 10);
    EXPECT_EQ(r.message.count(QStringLiteral("/m/")), 10);

    // A stop by the user shows the bare list of what was missing so far.
    BackupTable cancelled;
    for (int i = 0; i < 4; ++i)
        cancelled.m_Albums.append(album(QStringLiteral("/c/%1").arg(i), 100, 1, 0, QStringLiteral("/c/%1").arg(i)));
    // The tick refuses album 2. Only album 0 had been found missing, and its path comes without
    // the heading.
    r = allocate(cancelled, 650, missingFor({0}), false, [](int k) { return k < 2; });
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.message, QStringLiteral("/c/0\r\n"));
}

TEST(BackupPlan, AMissingThumbnailFolderStopsOnlyWhenThumbnailsGoAlong)
{
    BackupTable t;
    t.m_Albums = {album("/r/a", 100, 1, 0, "/r/a"), album("/r/b", 100, 1, 0, "/r/b")};
    const auto measure = [](int k) {
        AlbumExtras e;
        e.thumbFolderMissing = k == 1;
        return e;
    };
    AllocationResult r = allocate(t, 650, measure, true);
    EXPECT_TRUE(r.stopped);
    // The path comes first, then the text, joined by CRLF.
    EXPECT_EQ(r.message, QStringLiteral("/r/b\r\nのサムネールのフォルダがありません。"));
    r = allocate(t, 650, measure, false);
    EXPECT_FALSE(r.stopped);
    // Without thumbnails the same missing folder is ignored and both albums are planned.
    EXPECT_EQ(t.albumCount(), 2);
}

TEST(BackupPlan, AlbumsOfOneDiskWithTheSameNameAreNumbered)
{
    // Names compare without letter case. A repeat gets the next number not already used in the
    // list: in the third case "Trip(2)" is taken, so the second Trip becomes "Trip(3)".
    const struct
    {
        QStringList in, out;
    } cases[] = {
        {{"Trip", "Trip"}, {"Trip", "Trip(2)"}},
        {{"Trip", "trip", "TRIP"}, {"Trip", "trip(2)", "TRIP(3)"}},
        {{"Trip", "Trip", "Trip(2)"}, {"Trip", "Trip(3)", "Trip(2)"}},
        {{"a", "b"}, {"a", "b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(albumFolderNamesOnDisk(c.in), c.out) << c.in.join(',').toStdString();
}

TEST(BackupPlan, TimeTexts)
{
    // Hours are not capped at 24, and the fraction of 59.4 seconds is dropped.
    EXPECT_EQ(elapsedText(3725), QStringLiteral("01:02:05"));
    EXPECT_EQ(elapsedText(0), QStringLiteral("00:00:00"));
    EXPECT_EQ(elapsedText(59.4), QStringLiteral("00:00:59"));
    EXPECT_EQ(elapsedText(360000), QStringLiteral("100:00:00"));

    // Up to 60 seconds shows seconds; above that, minutes round half to even (150 s = 2.5 → 2;
    // 7530 s = 125.5 → 126). Only past an hour does the copy text split hours: 7530 s = 2 h + 330
    // s = 5.5 min, which gives 6.
    const struct
    {
        double seconds;
        const char* scan;
        const char* copy;
    } cases[] = {
        {40, "残り 40 秒", "残り 40 秒"},
        {60, "残り 60 秒", "残り 60 秒"},
        {150, "残り 2 分", "残り 2 分"}, // 2.5 minutes round to the even neighbour
        {3600, "残り 60 分", "残り 60 分"},
        {7530, "残り 126 分", "残り 2 時間 6 分"}, // 125.5 minutes; 5.5 minutes past the hours
        {3725, "残り 62 分", "残り 1 時間 2 分"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scanRemainingText(c.seconds), QString::fromUtf8(c.scan)) << c.seconds;
        EXPECT_EQ(copyRemainingText(c.seconds), QString::fromUtf8(c.copy)) << c.seconds;
    }
}

TEST(BackupPlan, TableTexts)
{
    // One decimal of millions of bytes, with thousands separators: 4,229,900,000 bytes gives
    // 4,229.9.
    EXPECT_EQ(megabytesText(584900000), QStringLiteral("584.9"));
    EXPECT_EQ(megabytesText(4229900000.0), QStringLiteral("4,229.9"));
    EXPECT_EQ(megabytesText(0), QStringLiteral("0.0"));
    EXPECT_EQ(megabytesText(2200000), QStringLiteral("2.2"));

    // Ten twips a character: names are added while the text is not wider than the column.
    const auto width = [](const QString& s) { return 10.0 * s.size(); };
    const QStringList names{"aaaa", "bbbb", "cccc"};
    // The width is checked before each name is added. For a 40-wide column, "aaaa" is 40, not
    // wider, so bbbb joins. "aaaa, bbbb" is 100, so cccc does not.
    EXPECT_EQ(albumNamesText(names, 40, width), QStringLiteral("aaaa, bbbb"));
    EXPECT_EQ(albumNamesText(names, 100, width), QStringLiteral("aaaa, bbbb, cccc"));
    // A first name wider than the column stands alone.
    EXPECT_EQ(albumNamesText(names, 10, width), QStringLiteral("aaaa"));
    EXPECT_EQ(albumNamesText({}, 10, width), QString());
}

TEST(BackupPlan, TheDestinationIsPlacedAgainstTheSourceByTheFoldersThemselves)
{
    // The cases include a trailing slash, "..", and links to the source and to its inner folder;
    // placement must see through them all. A missing destination is Unknown.
    const QString base = test::tempDir();
    const QString s = base + "/S";
    QDir().mkpath(s + "/inner/deep");
    QDir().mkpath(base + "/D");
    QDir().mkpath(base + "/S2");
    QFile::link(s, base + "/linkToS");
    QFile::link(s + "/inner", base + "/linkToInner");
    const struct
    {
        QString destination;
        DestinationPlace place;
    } cases[] = {
        {s, DestinationPlace::Same},
        {s + "/", DestinationPlace::Same},
        {s + "/inner/..", DestinationPlace::Same},
        {base + "/linkToS", DestinationPlace::Same},
        {s + "/inner", DestinationPlace::Inside},
        {s + "/inner/deep", DestinationPlace::Inside},
        {base + "/linkToInner", DestinationPlace::Inside},
        {base, DestinationPlace::Above},
        {QStringLiteral("/"), DestinationPlace::Above},
        {base + "/D", DestinationPlace::Apart},
        // A name that only begins with the source's name is another folder.
        {base + "/S2", DestinationPlace::Apart},
        {base + "/missing", DestinationPlace::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(placeOfDestination(s, c.destination), c.place) << c.destination.toStdString();
}
