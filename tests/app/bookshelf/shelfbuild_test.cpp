// Building a shelf from a folder tree: albums made by the real control, plain picture
// folders, empty and information folders, the stock, cancel, adding one folder, renewal
// and deleting a shelf.

#include "app/bookshelf/bookfiles.h"
#include "app/bookshelf/shelffoldersearch.h"
#include "app/foundation/albumfiles.h"
#include "app/foundation/folderlisting.h"
#include "app/foundation/toolrecords.h"
#include "app/foundation/trashinfofile.h"
#include "control/album/ORVI.h"
#include "control/base/derivednames.h"
#include "control/base/readtexts.h"
#include "control/base/recordreader.h"
#include "control/stock/stockinfofile.h"
#include "platform/drives/fakedriveservice.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/text/cp932.h"
#include "shelffixture.h"
#include "tests/app/testcontrol.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace zv::test {
namespace {

// Holds the workers of a shelf search at the folders F100 and after until released.
struct SearchGate
{
    static inline std::mutex mutex;
    static inline std::condition_variable changed;
    static inline bool open = false;
    static inline std::atomic<bool> reached{false};

    static void reset()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        open = false;
        reached = false;
    }
    static void hold(const QString& folder)
    {
        const QString name = QFileInfo(folder).fileName();
        if (!name.startsWith(QLatin1Char('F')) || name.mid(1).toInt() < 100)
            return;
        reached = true;
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [] { return open; });
    }
    static void release()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            open = true;
        }
        changed.notify_all();
    }
};

class ShelfBuildTest : public ShelfTest
{
protected:
    void SetUp() override
    {
        ShelfTest::SetUp();
        drives.fake.addDrive(QStringLiteral("/"), DriveType::Fixed, 0x1234, QStringLiteral("DISK"));
        orvi::IORVI& c = control;
        prepareControl(c, base + QStringLiteral("/data"), base);
        c.setB_AviExcuteEnable(0);
        c.SetLeedSavePicType(ImagingComponent::kSaveCodeJpeg);
    }

    // An album made by the control: the pictures, opened as a new album, titled, closed.
    QString makeAlbum(const QString& folder, int pictures, const QString& title)
    {
        makePictures(folder, pictures);
        orvi::IORVI& c = control;
        c.AlbumOpen(folder, true, true, true);
        EXPECT_EQ(c.PicN(), pictures) << folder.toStdString();
        c.setAlbTitle(title);
        EXPECT_TRUE(c.AlbumClose(QString(), QString(), true));
        EXPECT_TRUE(exists(folder + QStringLiteral("/sFolder/PicInfo3.afi"))) << folder.toStdString();
        return folder;
    }

    // The stock root's table with one row: the folder's information in StocFolder<folderNo>.
    bool writeStockTable(const QString& folder, int folderNo) const
    {
        orvi::StockInfoFile::Table table;
        table.capacity = 3;
        table.count = 1;
        table.rows.resize(3);
        table.rows[0].FolderName = folder;
        table.rows[0].DriveType = orvi::kFixedDrive;
        table.rows[0].FolderNo = int16_t(folderNo);
        return writeFile(stockRoot + QStringLiteral("/StockInfo.afi"), *orvi::StockInfoFile::encode(table));
    }

    int bookOf(const clsBookShelf& shelf, const QString& folder) const
    {
        for (int i = 0; i < shelf.BookN(); ++i) {
            if (shelf.AlbFolder(i) == folder)
                return i;
        }
        return -1;
    }

    QStringList shelfFiles(int slot = 0) const
    {
        return QDir(shelfFolder(slot)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    ScopedFakeDrives drives;
    orvi::ORVI control;
};

TEST_F(ShelfBuildTest, EachKindOfFolderBecomesItsKindOfBook)
{
    makeAlbum(root, 1, QStringLiteral("根"));
    const QString trip = makeAlbum(root + QStringLiteral("/Trip"), 3, QStringLiteral("旅行"));
    const QString plain = makePictures(root + QStringLiteral("/Trip/Plain"), 2);
    QDir().mkpath(root + QStringLiteral("/Empty/Deeper"));
    makePictures(root + QStringLiteral("/.hidden"), 1);
    makePictures(root + QStringLiteral("/Other/pFolder"), 1);
    // An album without pictures.
    const QString none = root + QStringLiteral("/None");
    QDir().mkpath(none);
    orvi::AlbumInfo album;
    album.AlbTitle = QStringLiteral("空");
    album.IndexPicNo = -1;
    auto pictures = std::make_unique<orvi::PictureTable>();
    ASSERT_TRUE(SaveAlbumInfo(none, album, *pictures));

    auto shelf = newShelf();
    shelf->BookShelfOpen(0, QStringLiteral("本棚"), root, QStringLiteral("AlbFolder"), true, 0);
    ASSERT_TRUE(shelf->BookShelfOpened()) << shelf->ErrorMsg().toStdString();
    ASSERT_EQ(shelf->BookN(), 4);
    EXPECT_EQ(shelf->BookShelfTotalPicN(), 1 + 3 + 2);
    EXPECT_FALSE(shelf->ProcessCanceled());
    EXPECT_FALSE(shelf->SearchDoing());
    EXPECT_EQ(shelf->BookShelVolumeName(), QStringLiteral("DISK"));
    // Folder order by last name: Albums (the root), None, Plain, Trip.
    EXPECT_EQ(shelf->AlbFolder(0), root);
    EXPECT_EQ(shelf->AlbFolder(1), none);
    EXPECT_EQ(shelf->AlbFolder(2), plain);
    EXPECT_EQ(shelf->AlbFolder(3), trip);
    // The search numbered the files in folder-list order: the root first.
    EXPECT_EQ(shelf->ThumbFileNo(0), 0);

    const int t = 3;
    EXPECT_EQ(shelf->PicInfoNo(t), 1);
    EXPECT_EQ(shelf->AlbTitle(t), QStringLiteral("旅行"));
    EXPECT_EQ(shelf->PicN(t), 3);
    EXPECT_GT(shelf->TotalSize(t), 0);
    EXPECT_TRUE(shelf->ThumbnailFileName(t).startsWith(trip + QStringLiteral("/sFolder/")));
    EXPECT_TRUE(exists(shelf->ThumbnailFileName(t) + QStringLiteral("j.jpg")));
    EXPECT_GT(shelf->ThumbW(t), 1);
    const int n = shelf->ThumbFileNo(t);
    EXPECT_EQ(readFile(BookFiles::thumbCopy(shelfFolder(0), n, QStringLiteral(".jpg"))),
              readFile(shelf->ThumbnailFileName(t) + QStringLiteral("j.jpg")));
    EXPECT_EQ(readFile(BookFiles::infoCopy(shelfFolder(0), n, 1)),
              readFile(trip + QStringLiteral("/sFolder/PicInfo3.afi")));

    const int p = 2;
    EXPECT_EQ(shelf->PicInfoNo(p), kPlainFolderInfoNo);
    EXPECT_EQ(shelf->ThumbnailFileName(p), QString());
    EXPECT_EQ(QList<int>({shelf->ThumbL(p), shelf->ThumbT(p), shelf->ThumbW(p), shelf->ThumbH(p)}),
              QList<int>({0, 0, 1, 1}));
    EXPECT_EQ(shelf->PicN(p), 2);
    EXPECT_GT(shelf->AlbDate(p), 0);

    const int e = 1;
    EXPECT_EQ(shelf->AlbTitle(e), QStringLiteral("空"));
    EXPECT_EQ(shelf->PicN(e), 0);
    EXPECT_EQ(shelf->TotalSize(e), 0);
    EXPECT_EQ(shelf->ThumbW(e), 1);

    // Copies only for the two albums with pictures: a thumbnail and an information file each.
    EXPECT_EQ(shelfFiles().size(), 4) << shelfFiles().join(QLatin1Char(' ')).toStdString();
    for (int b : {e, p}) {
        for (int k = 1; k <= 6; ++k)
            EXPECT_FALSE(exists(BookFiles::infoCopy(shelfFolder(0), shelf->ThumbFileNo(b), k)));
    }
}

TEST_F(ShelfBuildTest, AnAlbumKeptInTheStockGetsItsCopiesFromThere)
{
    const QString kept = makePictures(root + QStringLiteral("/Kept"), 1);
    const QString own = makeAlbum(root + QStringLiteral("/Own"), 1, QStringLiteral("自分"));
    // The stock table names Kept; its information lies in StocFolder0007.
    const QString stock = stockRoot + QStringLiteral("/StocFolder0007");
    orvi::AlbumInfo album;
    album.AlbTitle = QStringLiteral("在庫");
    album.PicN = 1;
    album.TotalSize = 1234;
    auto pictures = std::make_unique<orvi::PictureTable>();
    (*pictures)[0].FileName = QStringLiteral("P1.jpg");
    (*pictures)[0].ThumbW = 40;
    (*pictures)[0].ThumbH = 30;
    QDir().mkpath(stock);
    ASSERT_TRUE(SaveAlbumInfo(stock, album, *pictures));
    ASSERT_TRUE(writeFile(stock + QStringLiteral("/sFolder/P1jpgsj.jpg"), tinyJpeg(8, 6)));
    ASSERT_TRUE(writeStockTable(kept, 7));

    auto shelf = builtShelf(QStringLiteral("AlbFolder"));
    ASSERT_EQ(shelf->BookN(), 2);
    EXPECT_EQ(shelf->AlbFolder(0), kept);
    EXPECT_EQ(shelf->AlbTitle(0), QStringLiteral("在庫"));
    EXPECT_EQ(shelf->PicInfoNo(0), 1);
    EXPECT_EQ(shelf->ThumbnailFileName(0), stock + QStringLiteral("/sFolder/P1jpgs"));
    EXPECT_EQ(shelf->ThumbW(0), 40);
    EXPECT_EQ(readFile(BookFiles::infoCopy(shelfFolder(0), shelf->ThumbFileNo(0), 1)),
              readFile(stock + QStringLiteral("/sFolder/PicInfo3.afi")));
    EXPECT_TRUE(exists(BookFiles::thumbCopy(shelfFolder(0), shelf->ThumbFileNo(0), QStringLiteral(".jpg"))));
    // The next folder uses its own information, not the stock's.
    EXPECT_EQ(shelf->AlbFolder(1), own);
    EXPECT_EQ(shelf->AlbTitle(1), QStringLiteral("自分"));
    EXPECT_TRUE(shelf->ThumbnailFileName(1).startsWith(own));
}

TEST_F(ShelfBuildTest, ACanceledSearchKeepsWhatItFoundAndIsRebuiltAtTheNextOpen)
{
    makePictures(root + QStringLiteral("/A"), 1);
    makePictures(root + QStringLiteral("/B"), 1);
    auto shelf = newShelf();
    QMetaObject::invokeMethod(
        qApp, [&] { shelf->setProcessCancel(true); }, Qt::QueuedConnection);
    shelf->BookShelfOpen(0, QStringLiteral("本棚"), root, QString(), false, -1);
    ASSERT_TRUE(shelf->BookShelfOpened());
    EXPECT_TRUE(shelf->ProcessCanceled());
    EXPECT_EQ(shelf->BookN(), 0);
    shelf->BookShelfClose();

    auto again = newShelf();
    again->BookShelfOpen(0, QStringLiteral("本棚"), root, QString(), false, -1);
    ASSERT_TRUE(again->BookShelfOpened());
    EXPECT_FALSE(again->ProcessCanceled());
    EXPECT_EQ(again->BookN(), 2);
}

TEST_F(ShelfBuildTest, AddingOneFolderTakesOnlyNewFoldersBelowTheRoot)
{
    makePictures(root + QStringLiteral("/A"), 1);
    auto shelf = builtShelf(QStringLiteral("AlbFolder"));
    ASSERT_EQ(shelf->BookN(), 1);
    const QString b = makeAlbum(root + QStringLiteral("/B"), 2, QStringLiteral("B"));
    makePictures(base + QStringLiteral("/AlbumsX"), 1);
    makePictures(base + QStringLiteral("/Outside"), 1);
    const struct
    {
        QString folder;
        bool added;
    } cases[] = {
        {root, false},
        {base + QStringLiteral("/AlbumsX"), false},
        {base + QStringLiteral("/Outside"), false},
        {root + QStringLiteral("/a"), false}, // already on the shelf, compared ignoring case
        {b + QStringLiteral("/sFolder"), false},
        {root + QStringLiteral("/Missing"), false},
        {b, true},
        {b, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shelf->NewPicFolderAdd(c.folder), c.added) << c.folder.toStdString();
    ASSERT_EQ(shelf->BookN(), 2);
    EXPECT_EQ(shelf->AlbFolder(1), b);
    EXPECT_EQ(shelf->ThumbFileNo(1), 1);
    EXPECT_EQ(shelf->BookShelfTotalPicN(), 3);
    EXPECT_FALSE(shelf->ShelfChanged());
    EXPECT_TRUE(exists(BookFiles::infoCopy(shelfFolder(0), 1, 1)));
}

TEST_F(ShelfBuildTest, RenewalRebuildsAndDeletingAShelfRemovesItsFiles)
{
    makeAlbum(root + QStringLiteral("/A"), 1, QStringLiteral("A"));
    auto shelf = builtShelf();
    ASSERT_EQ(shelf->BookN(), 1);
    ASSERT_FALSE(shelfFiles().isEmpty());
    writeFile(shelfFolder(0) + QStringLiteral("/BThumbnail-00042.jpg"), "stale");

    // Through what the main window holds: the renewal and deletion reach the shelf.
    BookShelfAccess& access = *shelf;
    EXPECT_FALSE(access.RenewalBookShelfInfo(QStringLiteral("Nonsense")));
    EXPECT_EQ(shelf->BookOrder(), QStringLiteral("AlbDate"));
    EXPECT_TRUE(exists(shelfFolder(0) + QStringLiteral("/BThumbnail-00042.jpg")));

    makePictures(root + QStringLiteral("/B"), 4);
    EXPECT_TRUE(access.RenewalBookShelfInfo(QStringLiteral("AlbPicN")));
    EXPECT_TRUE(shelf->ErrorMsg().isEmpty());
    EXPECT_TRUE(shelf->RootFolderDetected());
    ASSERT_EQ(shelf->BookN(), 2);
    EXPECT_EQ(shelf->AlbFolder(0), root + QStringLiteral("/B"));
    EXPECT_FALSE(exists(shelfFolder(0) + QStringLiteral("/BThumbnail-00042.jpg")));
    auto reread = newShelf();
    reread->BookShelfOpen(0);
    EXPECT_EQ(reread->BookN(), 2);
    EXPECT_EQ(reread->BookOrder(), QStringLiteral("AlbPicN"));

    EXPECT_TRUE(access.DeleteBookShelf());
    EXPECT_FALSE(shelf->BookShelfOpened());
    EXPECT_FALSE(access.RenewalBookShelfInfo(QStringLiteral("AlbPicN")));
    EXPECT_FALSE(exists(shelfFile(0)));
    EXPECT_TRUE(shelfFiles().isEmpty());
    EXPECT_TRUE(exists(shelfFolder(0)));
}

TEST_F(ShelfBuildTest, AMissingRootGivesAnEmptyShelfThatReadsAsAbsent)
{
    auto shelf = newShelf();
    shelf->BookShelfOpen(1, QStringLiteral("本棚"), base + QStringLiteral("/Gone"), QString(), true, -1);
    ASSERT_TRUE(shelf->BookShelfOpened());
    EXPECT_EQ(shelf->BookN(), 0);
    EXPECT_FALSE(shelf->RootFolderDetected());
    QDir().mkpath(base + QStringLiteral("/Gone"));
    shelf->RootFolderDetect();
    EXPECT_TRUE(shelf->RootFolderDetected());
}

} // namespace
} // namespace zv::test

namespace zv::test {
namespace {

TEST_F(ShelfBuildTest, ARemovableDiskShelfKnowsItsOwnDisk)
{
    drives.fake.addDrive(root, DriveType::Removable, 0x77, QStringLiteral("CARD1"));
    makePictures(root + QStringLiteral("/DCIM"), 1);
    auto shelf = newShelf();
    shelf->BookShelfOpen(2, QStringLiteral("card1"), root, QString(), true, -1);
    ASSERT_TRUE(shelf->BookShelfOpened());
    EXPECT_EQ(shelf->BookShelVolumeName(), QStringLiteral("CARD1"));
    EXPECT_TRUE(shelf->RootFolderDetected());

    // Another card in the drive: absent; the books stay usable from the shelf.
    drives.fake.addDrive(root, DriveType::Removable, 0x78, QStringLiteral("CARD2"));
    shelf->RootFolderDetect();
    EXPECT_FALSE(shelf->RootFolderDetected());
    EXPECT_EQ(shelf->BookN(), 1);
    // An album from that card is not taken into the shelf.
    BookInfo album;
    album.AlbFolder = root + QStringLiteral("/Other");
    album.PicN = 1;
    shelf->NewBookAdd(QStringLiteral("CARD2"), album);
    EXPECT_EQ(shelf->BookN(), 1);

    drives.fake.addDrive(root, DriveType::Removable, 0x77, QStringLiteral("CARD1"));
    shelf->RootFolderDetect();
    EXPECT_TRUE(shelf->RootFolderDetected());
}

} // namespace
} // namespace zv::test

namespace zv::test {
namespace {

TEST_F(ShelfBuildTest, AnIndexPictureOutsideTheAlbumGivesABookWithoutThumbnail)
{
    const QString folder = makePictures(root + QStringLiteral("/Odd"), 1);
    orvi::AlbumInfo album;
    album.AlbTitle = QStringLiteral("索引外");
    album.AlbDate = 40000;
    album.PicN = 1;
    album.IndexPicNo = 250; // a record beyond the pictures in use
    auto pictures = std::make_unique<orvi::PictureTable>();
    (*pictures)[0].FileName = QStringLiteral("P1.jpg");
    ASSERT_TRUE(SaveAlbumInfo(folder, album, *pictures));

    auto shelf = builtShelf();
    ASSERT_EQ(shelf->BookN(), 1);
    EXPECT_EQ(shelf->AlbTitle(0), QStringLiteral("索引外"));
    EXPECT_EQ(shelf->PicInfoNo(0), 1);
    EXPECT_EQ(shelf->ThumbnailFileName(0), QString());
    EXPECT_EQ(shelf->ThumbW(0), 1);
    EXPECT_TRUE(exists(BookFiles::infoCopy(shelfFolder(0), 0, 1)));
}

} // namespace
} // namespace zv::test

namespace zv::test {
namespace {

// Reads `count` counted texts that each hold a byte that is no CP932 character, as a
// renewal over many albums would.
void readOtherDamagedTexts(int count)
{
    QByteArray bytes;
    for (int n = 0; n < count; ++n) {
        const QByteArray text = QByteArray::number(n) + "\x80\xFD";
        bytes += char(text.size()) + QByteArray(1, '\0') + text;
    }
    orvi::RecordReader in(bytes);
    for (int n = 0; n < count; ++n)
        ASSERT_TRUE(in.readText().contains(QChar(QChar::ReplacementCharacter)));
}

// The books of a saved shelf file as (folder, title bytes), read from its bytes on their own.
QList<std::pair<QString, QByteArray>> shelfTitles(const QByteArray& file)
{
    qsizetype at = 35; // the signature
    bool ok = true;
    const auto take = [&](qsizetype n) {
        if (!ok || n < 0 || at + n > file.size()) {
            ok = false;
            return QByteArray();
        }
        const QByteArray part = file.mid(at, n);
        at += n;
        return part;
    };
    const auto int16 = [&] {
        const QByteArray b = take(2);
        return ok ? int16_t(uint8_t(b[0]) | (uint8_t(b[1]) << 8)) : int16_t(0);
    };
    const auto text = [&] { return take(uint16_t(int16())); };
    const auto variant = [&] {
        switch (int16()) {
        case 0:
        case 1:
            break;
        case 2:
            take(2);
            break;
        case 3:
            take(4);
            break;
        case 8:
            text();
            break;
        default:
            ok = false;
        }
    };
    int16(); // instance
    text();  // name
    text();  // root
    const int bookN = int16();
    take(4); // pictures
    text();  // order
    int16(); // title display
    text();  // volume
    QList<std::pair<QString, QByteArray>> books;
    for (int i = 0; ok && i < bookN; ++i) {
        const QString folder = QString::fromUtf8(text());
        text(); // thumbnail
        take(12);
        const QByteArray title = text();
        text();   // comment
        take(18); // date, pictures, size, index picture, read-only
        variant();
        variant();
        books.append({folder, title});
    }
    EXPECT_TRUE(ok) << "the shelf file ends early";
    return books;
}

// Two albums whose damaged titles read alike (each damaged byte becomes U+FFFD) but differ
// in their bytes: the shelf built on them is saved with each album's own bytes, however many
// other damaged texts were read before and between.
TEST_F(ShelfBuildTest, TwoAlbumsWhoseDamagedTitlesReadAlikeKeepTheirOwnBytesOnTheShelf)
{
    const QByteArray first("\x82\xA0\x80\x80");
    const QByteArray second("\x82\xA0\xFD\xFD");
    const QString a = makeAlbum(root + QStringLiteral("/A"), 1, QStringLiteral("#T#T"));
    const QString b = makeAlbum(root + QStringLiteral("/B"), 1, QStringLiteral("#T#T"));
    for (const auto& [folder, title] : {std::pair{a, first}, std::pair{b, second}}) {
        const QString afi = folder + QStringLiteral("/sFolder/PicInfo3.afi");
        QByteArray bytes = readFile(afi);
        ASSERT_EQ(bytes.count("#T#T"), 1);
        ASSERT_TRUE(writeFile(afi, bytes.replace("#T#T", title)));
        QFile::remove(folder + QStringLiteral("/TextPicInfo3.txt"));
    }
    ASSERT_EQ(fromCp932(first), fromCp932(second));

    readOtherDamagedTexts(10000);
    auto shelf = builtShelf(QStringLiteral("AlbFolder"));
    ASSERT_EQ(shelf->BookN(), 2);
    EXPECT_EQ(shelf->AlbTitle(0), fromCp932(first));
    EXPECT_EQ(shelf->AlbTitle(1), fromCp932(second));
    readOtherDamagedTexts(10000);
    shelf->BookShelfClose();
    EXPECT_TRUE(shelf->ErrorMsg().isEmpty()) << shelf->ErrorMsg().toStdString();

    const auto books = shelfTitles(readFile(shelfFile(0)));
    ASSERT_EQ(books.size(), 2);
    EXPECT_EQ(books[0], std::pair(a, first));
    EXPECT_EQ(books[1], std::pair(b, second));
}

// One byte that is no CP932 character in an album's own file, copied into a book (by the
// shelf's folder search and from the open album's values), into a trash entry and back into
// the album's files: every save goes through and writes the bytes as they were read, also
// after many other damaged texts were read meanwhile.
TEST_F(ShelfBuildTest, ADamagedAlbumTitleCopiedIntoOtherFilesIsWrittenWithItsBytes)
{
    const QByteArray damaged("\x81\x20\x80\xFD");
    const QByteArray damagedTitle("\x82\xA0\x81\x20"); // "あ" before the damage
    const QString trip = makeAlbum(root + QStringLiteral("/Trip"), 2, QStringLiteral("#T#T"));
    orvi::IORVI& c = control;
    c.AlbumOpen(trip, true, true, true);
    c.setTitle(0, QStringLiteral("#P#P"));
    ASSERT_TRUE(c.AlbumClose(QString(), QString(), true));
    const QString afi = trip + QStringLiteral("/sFolder/PicInfo3.afi");
    QByteArray bytes = readFile(afi);
    bytes.replace("#T#T", damaged);
    bytes.replace("#P#P", damagedTitle);
    ASSERT_TRUE(writeFile(afi, bytes));

    auto shelf = builtShelf(QStringLiteral("AlbFolder"));
    ASSERT_EQ(shelf->BookN(), 1);
    ASSERT_TRUE(shelf->AlbTitle(0).contains(QChar(QChar::ReplacementCharacter)));

    // The album opened in the control: its values taken into a book of another shelf and
    // its picture into the trash, as the main window takes them.
    c.AlbumOpen(trip, true, true, true);
    ASSERT_EQ(c.PicN(), 2);
    ASSERT_TRUE(c.AlbTitle().contains(QChar(QChar::ReplacementCharacter)));
    auto other = builtShelf(QStringLiteral("AlbFolder"), 1);
    other->BookDelete(0);
    ASSERT_EQ(other->BookN(), 0);
    ShelfBook book;
    book.VolumeName = other->BookShelVolumeName();
    book.AlbFolder = trip;
    book.Title = c.AlbTitle();
    book.Comment = c.AlbComment();
    book.PicN = c.PicN();
    book.IndexPicNo = c.IndexPicNo();
    book.readTexts = c.AlbumReadTexts();
    other->NewBookAdd(book, false, QStringLiteral("Writable"));
    ASSERT_EQ(other->BookN(), 1);
    TrashNumbers numbers{};
    TrashEntries entries(kTrashCapacity);
    entries[0] = TrashEntry{trip, ToolRecordProcedures(c).GetPictureRecord(0)};

    // Other damaged texts read since change nothing: the records keep their own bytes.
    readOtherDamagedTexts(10000);

    for (auto* s : {shelf.get(), other.get()}) {
        s->BookShelfClose();
        EXPECT_FALSE(s->BookShelfOpened());
        EXPECT_TRUE(s->ErrorMsg().isEmpty()) << s->ErrorMsg().toStdString();
    }
    EXPECT_TRUE(readFile(shelfFile(0)).contains(QByteArray("\x04\x00", 2) + damaged));
    EXPECT_TRUE(readFile(shelfFile(1)).contains(QByteArray("\x04\x00", 2) + damaged));

    const auto trash = TrashInfoFile::encode(1, numbers, entries);
    ASSERT_TRUE(trash.has_value());
    EXPECT_TRUE(trash->contains(QByteArray("\x04\x00", 2) + damagedTitle));
    const auto text = TrashInfoFile::text(QStringLiteral("/t/TextTarshInfo.txt"), 45000, 1, numbers, entries);
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->contains(toCp932(QStringLiteral("タイトル:")).value() + damagedTitle + "\r\n"));

    // The album saved again with another title changed keeps the damaged bytes in its files.
    c.setTitle(1, QStringLiteral("二枚目"));
    ASSERT_TRUE(c.AlbumClose(QString(), QString(), true));
    bytes = readFile(afi);
    EXPECT_TRUE(bytes.contains(QByteArray("\x04\x00", 2) + damaged));
    EXPECT_TRUE(bytes.contains(QByteArray("\x04\x00", 2) + damagedTitle));
    EXPECT_TRUE(bytes.contains(toCp932(QStringLiteral("二枚目")).value()));
    EXPECT_TRUE(readFile(trip + QStringLiteral("/TextPicInfo3.txt")).contains(damagedTitle + "\r\n"));
}

} // namespace
} // namespace zv::test

#include "app/foundation/journal/operationjournal.h"
#include "platform/fs/attributes.h"
#include "platform/fs/safewrite.h"
#include "tests/platform/exif/exiffixture.h"

#include <QCryptographicHash>
#include <QTimer>

#include <cstdlib>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zv::test {
namespace {

// A shelf built on a fixed tree writes the same bytes in its file and its shelf folder as it
// always has: the digests below were taken from the shelf built one folder after another
// with every copy flushed on its own. Every path in those files starts with the tree's
// folder, made here with a name of fixed length so that the files differ only in its last
// six characters, which the digests read as "GOLDEN". The list of the shelf folder's files
// takes hidden ones in: a copy of a hidden information file is listed in no ".hidden".
class ShelfBytesTest : public ShelfBuildTest
{
protected:
    void SetUp() override
    {
        ShelfBuildTest::SetUp();
        QByteArray name("/tmp/zvshelf-XXXXXX");
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        tree = QString::fromLatin1(name);
        root = tree + QStringLiteral("/Albums");
        stockRoot = tree + QStringLiteral("/Stock");
        QDir().mkpath(root);
        QDir().mkpath(stockRoot);
    }
    void TearDown() override
    {
        QDir(tree).removeRecursively();
        ShelfBuildTest::TearDown();
    }

    // An album's files written with fixed values: pictures, the index thumbnail (".jpg",
    // ".bmp" or none) and the information files.
    void writeAlbum(const QString& folder, int pictures, int index, const QString& thumbKind, double date)
    {
        orvi::AlbumInfo album;
        album.AlbTitle = QStringLiteral("題 ") + GetLastFolderName(folder);
        album.AlbComment = QStringLiteral("説明");
        album.AlbDate = date;
        album.PicN = int16_t(pictures);
        album.IndexPicNo = int16_t(index);
        album.ExAlbInfo0 = QStringLiteral("spare");
        auto table = std::make_unique<orvi::PictureTable>();
        QDir().mkpath(folder);
        for (int p = 0; p < pictures; ++p) {
            orvi::PictureInfo& rec = (*table)[size_t(p)];
            rec.FileName = QStringLiteral("P%1.jpg").arg(p + 1);
            rec.TakeDate = date + p;
            rec.FileSize = 1000 + p;
            rec.ThumbL = int16_t(p);
            rec.ThumbT = 2;
            rec.ThumbW = 150;
            rec.ThumbH = int16_t(100 + p);
            album.TotalSize += rec.FileSize;
            ASSERT_TRUE(writeFile(folder + QLatin1Char('/') + rec.FileName, "picture " + rec.FileName.toLatin1()));
        }
        ASSERT_TRUE(SaveAlbumInfo(folder, album, *table));
        if (pictures > 0 && !thumbKind.isEmpty()) {
            const QString base = orvi::GetThumbnailBasePath(folder, (*table)[size_t(index)]);
            ASSERT_TRUE(writeFile(base + thumbKind, "thumbnail of " + folder.toUtf8()));
        }
    }

    static QByteArray md5(const QByteArray& bytes)
    {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
    }

    // The file's bytes with the tree's folder read as the fixed name.
    QByteArray canonical(const QString& path) const
    {
        QByteArray bytes = readFile(path);
        return bytes.replace(tree.toLatin1(), QByteArrayLiteral("/tmp/zvshelf-GOLDEN"));
    }

    QString tree;
};

TEST_F(ShelfBytesTest, AShelfBuiltOnAFixedTreeWritesTheBytesItAlwaysWrote)
{
    writeAlbum(root, 2, 1, QStringLiteral("j.jpg"), 41000.25);
    writeAlbum(root + QStringLiteral("/Trip"), 3, 2, QStringLiteral("j.jpg"), 42000.5);
    writeAlbum(root + QStringLiteral("/Trip/Day2"), 1, 0, QStringLiteral(".bmp"), 42001.5);
    writeAlbum(root + QStringLiteral("/NoThumb"), 2, 0, QString(), 40000);
    writeAlbum(root + QStringLiteral("/Empty album"), 0, -1, QString(), 39000);
    // Only the text information file: information number 2.
    writeAlbum(root + QStringLiteral("/TextOnly"), 1, 0, QStringLiteral("j.jpg"), 43000);
    ASSERT_TRUE(QFile::remove(root + QStringLiteral("/TextOnly/sFolder/PicInfo3.afi")));
    // Plain folders: one with a shooting date in its first picture, one inside an information
    // folder and one hidden, which are not listed.
    const QByteArray exif = jpegOf(exifApp1(TiffBuilder(false).tiff("2004:05:06 07:08:09")));
    ASSERT_TRUE(writeFile(root + QStringLiteral("/Plain/A.jpg"), exif));
    ASSERT_TRUE(writeFile(root + QStringLiteral("/Plain/B.jpg"), exif + "more"));
    ASSERT_TRUE(writeFile(root + QStringLiteral("/Trip/pFolder/C.jpg"), exif));
    ASSERT_TRUE(writeFile(root + QStringLiteral("/.hidden folder/D.jpg"), exif));
    QDir().mkpath(root + QStringLiteral("/Nothing/Deeper"));
    // An album whose information lies in the stock.
    const QString kept = root + QStringLiteral("/Kept");
    ASSERT_TRUE(writeFile(kept + QStringLiteral("/P1.jpg"), exif));
    writeAlbum(stockRoot + QStringLiteral("/StocFolder0003"), 1, 0, QStringLiteral("j.jpg"), 44000);
    QFile::remove(stockRoot + QStringLiteral("/StocFolder0003/P1.jpg"));
    ASSERT_TRUE(writeStockTable(kept, 3));
    // A read-only information file gives a copy the shelf can replace.
    ASSERT_TRUE(QFile::setPermissions(root + QStringLiteral("/Trip/sFolder/PicInfo3.afi"), QFile::ReadOwner));
    // What an earlier shelf left in the shelf folder goes.
    ASSERT_TRUE(writeFile(shelfFolder(0) + QStringLiteral("/BThumbnail-00042.jpg"), "stale"));

    auto shelf = builtShelf();
    ASSERT_EQ(shelf->BookN(), 8);
    shelf->BookShelfClose();

    QStringList files;
    for (const QString& name : shelfFiles())
        files << name + QLatin1Char(' ') +
                     QString::fromLatin1(md5(canonical(shelfFolder(0) + QLatin1Char('/') + name)));
    for (const QString& name : shelfFiles())
        EXPECT_TRUE(QFileInfo(shelfFolder(0) + QLatin1Char('/') + name).permission(QFile::WriteOwner))
            << name.toStdString();
    EXPECT_EQ(md5(canonical(shelfFile(0))).toStdString(), "56e91c976a0053ae277db883d8c75435");
    EXPECT_EQ(files.join(QLatin1Char('\n')).toStdString(), "BThumbnail-00000.jpg 5fdc605adad1b85c45bc9d1e0fb0cbe3\n"
                                                           "BThumbnail-00002.jpg d9f6d64d8a10dec87190b36b50f62d76\n"
                                                           "BThumbnail-00005.jpg e6d2d137f807139809e350c8ee343911\n"
                                                           "BThumbnail-00006.jpg fc27b3dd642552b76a67dd2fd957b108\n"
                                                           "BThumbnail-00007.bmp 18259908b01a36fd070cc7d48442259e\n"
                                                           "PicInfo-000003.afi e3e61a94ea72bb80c58acda4b384e05a\n"
                                                           "PicInfo-000023.afi 3d97facb5d7640c730f5819dfcac25c0\n"
                                                           "PicInfo-000033.afi fb794d9c21ffdf2d04477d68744458a8\n"
                                                           "PicInfo-000063.afi 2a70ddec7fde5d84a771bd51fd3004f9\n"
                                                           "PicInfo-000073.afi 31c9ac0da91b669172178d47bc34bb03\n"
                                                           "TextPicInfo-000053.txt a4805c001862b0800a2218dc96becd7b");
}

// Many folders read on all cores: each book's copies are its own album's files under the
// number its folder has in folder order, whatever order the workers finished in.
TEST_F(ShelfBytesTest, ManyFoldersReadAtOnceEachGetTheirOwnCopiesInFolderOrder)
{
    QStringList albums;
    for (int a = 0; a < 60; ++a) {
        const QString folder = root + QStringLiteral("/G%1/A%2").arg(a / 10).arg(a, 3, 10, QLatin1Char('0'));
        if (a % 7 == 3) {
            ASSERT_TRUE(writeFile(folder + QStringLiteral("/P.jpg"), "plain"));
        } else {
            writeAlbum(folder, 1 + a % 3, 0, QStringLiteral("j.jpg"), 40000 + (a * 37) % 60);
            albums << folder;
        }
    }
    auto shelf = builtShelf(QStringLiteral("AlbDate"));
    ASSERT_EQ(shelf->BookN(), 60);
    EXPECT_FALSE(shelf->ProcessCanceled());
    QStringList folders;
    ListSubFolders(root, folders);
    folders.removeAll(root);
    for (int g = 0; g < 6; ++g)
        folders.removeAll(root + QStringLiteral("/G%1").arg(g));
    for (int b = 0; b < shelf->BookN(); ++b) {
        const QString folder = shelf->AlbFolder(b);
        const int n = shelf->ThumbFileNo(b);
        EXPECT_EQ(n, folders.indexOf(folder)) << folder.toStdString();
        if (!albums.contains(folder)) {
            EXPECT_EQ(shelf->PicInfoNo(b), kPlainFolderInfoNo);
            EXPECT_FALSE(exists(BookFiles::thumbCopy(shelfFolder(0), n, QStringLiteral(".jpg"))));
            continue;
        }
        EXPECT_EQ(readFile(BookFiles::infoCopy(shelfFolder(0), n, 1)),
                  readFile(folder + QStringLiteral("/sFolder/PicInfo3.afi")))
            << folder.toStdString();
        EXPECT_EQ(readFile(BookFiles::thumbCopy(shelfFolder(0), n, QStringLiteral(".jpg"))),
                  readFile(shelf->ThumbnailFileName(b) + QStringLiteral("j.jpg")))
            << folder.toStdString();
    }
}

// The window's events run while the search works, which shows its progress; a stop asked for
// then keeps the books of the folders before some folder, with no gap, and their copies.
TEST_F(ShelfBytesTest, AStopDuringTheSearchKeepsTheBooksOfTheFirstFolders)
{
    for (int a = 0; a < 400; ++a)
        ASSERT_TRUE(writeFile(root + QStringLiteral("/F%1/P.jpg").arg(a, 3, 10, QLatin1Char('0')), "plain"));
    writeAlbum(root + QStringLiteral("/F000"), 1, 0, QStringLiteral("j.jpg"), 40000);
    auto shelf = newShelf();
    // The search is held at the folders from F100 on until the stop has been asked for and
    // the search has looked for it, so the stop always comes in the middle of the folders.
    SearchGate::reset();
    setShelfFolderHookForTests(&SearchGate::hold);
    QList<double> seen;
    int ticksSinceStop = -1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (shelf->SearchDoing() && (seen.isEmpty() || shelf->PercentDone() != seen.last()))
            seen << shelf->PercentDone();
        if (ticksSinceStop < 0 && SearchGate::reached) {
            shelf->setProcessCancel(true);
            ticksSinceStop = 0;
        } else if (ticksSinceStop >= 0 && ++ticksSinceStop == 2) {
            // The search has polled the stop between two ticks: what it runs now finishes.
            SearchGate::release();
        }
    });
    poll.start(0);
    shelf->BookShelfOpen(0, QStringLiteral("本棚"), root, QStringLiteral("AlbFolder"), false, -1);
    poll.stop();
    SearchGate::release();
    setShelfFolderHookForTests(nullptr);
    ASSERT_TRUE(shelf->BookShelfOpened());
    ASSERT_TRUE(shelf->ProcessCanceled());
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GE(seen.first(), 0.05);
    // Every folder before the held ones was read; the folders after the stop were not.
    ASSERT_LT(shelf->BookN(), 400);
    ASSERT_GE(shelf->BookN(), 100);
    // In folder order, so the books are F000 ... up to where the stop took effect.
    for (int b = 0; b < shelf->BookN(); ++b) {
        EXPECT_EQ(shelf->AlbFolder(b), root + QStringLiteral("/F%1").arg(b, 3, 10, QLatin1Char('0')));
        EXPECT_EQ(shelf->ThumbFileNo(b), b);
    }
    EXPECT_EQ(shelf->PicInfoNo(0), 1);
    EXPECT_TRUE(exists(BookFiles::infoCopy(shelfFolder(0), 0, 1)));
}

// The tree is listed on all cores from the listings themselves: the folders are still exactly
// those the one-by-one listing gives, in its order (by name ignoring case, each folder before
// its sub-folders), without information folders of any spelling, hidden folders (dot names
// or listed in ".hidden"), links to folders or what lies below them.
TEST_F(ShelfBytesTest, TheFoldersAreNumberedInTheOrderOfTheFolderListing)
{
    const QStringList folders = {QStringLiteral("b"),          QStringLiteral("B"),
                                 QStringLiteral("a"),          QStringLiteral("a/Z"),
                                 QStringLiteral("a/y"),        QStringLiteral("a/y/x"),
                                 QStringLiteral("C"),          QStringLiteral("C/SFOLDER/in info"),
                                 QStringLiteral("C/rfolder"),  QStringLiteral("C/pFolder"),
                                 QStringLiteral(".dot/under"), QStringLiteral("listed/under"),
                                 QStringLiteral("写真"),       QStringLiteral("_first")};
    for (const QString& f : folders)
        makePictures(root + QLatin1Char('/') + f, 1);
    makePictures(root, 1);
    ASSERT_TRUE(setHiddenListed(root, QStringLiteral("listed"), true).ok());
    ASSERT_EQ(::symlink(QFile::encodeName(root + QStringLiteral("/a")).constData(),
                        QFile::encodeName(root + QStringLiteral("/link")).constData()),
              0);
    ASSERT_TRUE(writeFile(root + QStringLiteral("/file"), "not a folder"));

    QStringList listed;
    ListSubFolders(root, listed);
    auto shelf = builtShelf(QStringLiteral("AlbFolder"));
    QStringList numbered(shelf->BookN());
    for (int b = 0; b < shelf->BookN(); ++b) {
        ASSERT_GE(shelf->ThumbFileNo(b), 0);
        ASSERT_LT(shelf->ThumbFileNo(b), shelf->BookN());
        numbered[shelf->ThumbFileNo(b)] = shelf->AlbFolder(b).mid(root.size());
    }
    // Every listed folder holds a picture and is a book.
    QStringList expected;
    for (const QString& f : std::as_const(listed))
        expected << f.mid(root.size());
    EXPECT_EQ(numbered.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
    EXPECT_EQ(expected.join(QLatin1Char(' ')).toStdString(), " /_first /a /a/y /a/y/x /a/Z /B /b /C /写真");
}

// The copies are made in a temporary folder beside the shelf folder, which takes the shelf
// folder's place only once they are all on the disk: a build killed while it copies leaves the
// shelf folder without copies and that temporary, which the next start removes; the next build
// is whole.
TEST_F(ShelfBytesTest, ABuildKilledWhileCopyingLeavesOnlyATemporaryTheNextStartRemoves)
{
    for (int a = 0; a < 30; ++a)
        writeAlbum(root + QStringLiteral("/A%1").arg(a, 2, 10, QLatin1Char('0')), 1, 0, QStringLiteral("j.jpg"),
                   40000 + a);
    const pid_t pid = ::fork();
    if (pid == 0) {
        static std::atomic<int> steps{0};
        setFileStepHookForTests([] {
            if (++steps == 25)
                ::kill(::getpid(), SIGKILL);
        });
        auto shelf = newShelf();
        shelf->BookShelfOpen(0, QStringLiteral("本棚"), root, QStringLiteral("AlbDate"), true, 0);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the build ended before its 25th copy";

    EXPECT_TRUE(shelfFiles().isEmpty()) << shelfFiles().join(' ').toStdString();
    EXPECT_FALSE(exists(shelfFile(0)));
    const QStringList temporaries =
        QDir(shelves).entryList({QStringLiteral(".zvtmp-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    ASSERT_EQ(temporaries.size(), 1);
    EXPECT_GE(QDir(shelves + QLatin1Char('/') + temporaries.first()).entryList(QDir::Files).size(), 20);

    RecoveryContext start;
    start.dataFolder = base + QStringLiteral("/data");
    recoverAtStart(start);
    EXPECT_TRUE(QDir(shelves).entryList({QStringLiteral(".zvtmp-*")}, QDir::Dirs | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QFileInfo(shelfFolder(0)).isDir());

    auto shelf = builtShelf();
    ASSERT_EQ(shelf->BookN(), 30);
    EXPECT_EQ(shelfFiles().size(), 60);
    EXPECT_TRUE(QDir(shelves).entryList({QStringLiteral(".zvtmp-*")}, QDir::Dirs | QDir::Hidden).isEmpty());
}

// The copies' folder takes the place of an empty shelf folder; a shelf folder that holds a
// folder of its own, or that is a link to a folder elsewhere, gets the copies moved into it.
TEST_F(ShelfBytesTest, AShelfFolderWithAFolderInItOrALinkGetsTheCopiesInIt)
{
    for (int a = 0; a < 3; ++a)
        writeAlbum(root + QStringLiteral("/A%1").arg(a), 1, 0, QStringLiteral("j.jpg"), 40000 + a);
    const QString elsewhere = tree + QStringLiteral("/elsewhere");
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link" : "a folder in it");
        QDir(shelfFolder(0)).removeRecursively();
        QFile::remove(shelfFolder(0));
        QFile::remove(shelfFile(0));
        if (link) {
            QDir().mkpath(elsewhere);
            ASSERT_TRUE(QFile::link(elsewhere, shelfFolder(0)));
        } else {
            ASSERT_TRUE(writeFile(shelfFolder(0) + QStringLiteral("/own/kept.txt"), "kept"));
        }
        auto shelf = builtShelf();
        ASSERT_EQ(shelf->BookN(), 3);
        EXPECT_EQ(shelfFiles().size(), 6) << shelfFiles().join(' ').toStdString();
        EXPECT_EQ(readFile(BookFiles::infoCopy(shelfFolder(0), shelf->ThumbFileNo(0), 1)),
                  readFile(shelf->AlbFolder(0) + QStringLiteral("/sFolder/PicInfo3.afi")));
        if (link) {
            EXPECT_TRUE(QFileInfo(shelfFolder(0)).isSymLink());
            EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files).size(), 6);
        } else {
            EXPECT_EQ(readFile(shelfFolder(0) + QStringLiteral("/own/kept.txt")), "kept");
        }
        EXPECT_TRUE(QDir(shelves).entryList({QStringLiteral(".zvtmp-*")}, QDir::Dirs | QDir::Hidden).isEmpty());
    }
}

} // namespace
} // namespace zv::test
