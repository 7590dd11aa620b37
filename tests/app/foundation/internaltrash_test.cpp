// The internal trash: trash file names, the TrashInfo.afi layout and its checks, the text
// copy, entry sizes, and the synchronisation scenarios on a real trash folder.

#include "app/foundation/internaltrash.h"

#include "platform/fs/attributes.h"
#include "platform/text/cp932.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

using namespace zv;

namespace {

// The number is inserted as four digits in braces before the last dot of the file name itself; a
// dot in a folder part is ignored, so "/x.y/readme" gets it at the end. Only 0 to 999 are
// accepted; 1000, 9999, -1 or an empty name give empty text.
TEST(TrashNames, GetTrashFileName)
{
    const struct
    {
        int n;
        const char* f;
        const char* expected;
    } cases[] = {
        {3, "IMG_0001.JPG", "IMG_0001{0003}.JPG"},
        {12, "a.b.jpg", "a.b{0012}.jpg"},
        {5, "/x.y/readme", "/x.y/readme{0005}"},
        {999, "noDot", "noDot{0999}"},
        {0, "holiday.jpg", "holiday{0000}.jpg"},
        {1000, "a.jpg", ""},
        {9999, "a.jpg", ""},
        {-1, "a.jpg", ""},
        {1, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InternalTrash::GetTrashFileName(c.n, QString::fromUtf8(c.f)), QString::fromUtf8(c.expected))
            << c.n << " " << c.f;
}

class Trash : public testing::Test
{
protected:
    // Each test gets a fresh trash folder in the temporary data folder, with every number position
    // marked free before the trash object is built on it.
    void SetUp() override
    {
        m_types.PicExt = QStringList{"jpg", "gif", "bmp", "wmf", "ico", "cur", "tif", "png", "jpeg", "tiff"};
        m_folders = TrashFolders::inDataFolder(zv::test::tempDir());
        QDir().mkpath(m_folders.TrashFolder);
        m_nos.fill(TrashInfoFile::kFreeNumber);
        m_trash = std::make_unique<InternalTrash>(m_folders, m_nos, m_types);
    }

    QString inTrash(const QString& name) const { return m_folders.TrashFolder + QLatin1Char('/') + name; }
    // Writes a small JPEG of the given size into the trash folder; its ASSERT only ends this
    // helper, not the calling test.
    void picture(const QString& name, int w = 40, int h = 30)
    {
        ASSERT_TRUE(zv::test::writeFile(inTrash(name), zv::test::tinyJpeg(w, h)));
    }
    void file(const QString& path) { ASSERT_TRUE(zv::test::writeFile(path, "derived")); }
    // Lists files only, sorted ignoring case, so the sFolder and rFolder folders do not appear and
    // TextTarshInfo.txt sorts after lower-case picture names.
    QStringList trashFiles() const
    {
        return QDir(m_folders.TrashFolder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    }

    // Adds an entry with its picture file and saves the table.
    void addEntry(int number, const QString& fileName, const QString& origin = QStringLiteral("/albums/a"))
    {
        // The new entry takes the slot at the current count, which is then raised by one; the
        // picture is written under its numbered trash name and the table is saved after every
        // call.
        const int i = m_trash->TrashN();
        m_trash->Entries()[size_t(i)].OriginFolder = origin;
        m_trash->Entries()[size_t(i)].PicInfo.FileName = fileName;
        m_trash->Entries()[size_t(i)].PicInfo.Title = QStringLiteral("題%1").arg(i);
        m_trash->TrashNos()[size_t(i)] = int16_t(number);
        m_trash->setTrashN(int16_t(i + 1));
        picture(InternalTrash::GetTrashFileName(number, fileName));
        ASSERT_TRUE(m_trash->SaveTrashInfo());
    }

    // A fresh trash object reading the saved table.
    std::unique_ptr<InternalTrash> reloaded()
    {
        // Reads the saved table into a new object with its own number array, so the checks see
        // what is on disk rather than m_trash's memory.
        auto t = std::make_unique<InternalTrash>(m_folders, m_otherNos, m_types);
        t->LoadTrashInfo();
        return t;
    }

    PictureTypes m_types;
    TrashFolders m_folders;
    TrashNumbers m_nos{};
    TrashNumbers m_otherNos{};
    std::unique_ptr<InternalTrash> m_trash;
};

// The table is fixed in size: 35 signature bytes, a 16-bit count at offset 35, 1000 16-bit numbers
// from offset 37 to 2035, and 98000 bytes for the entries, 100037 in all. Free positions hold
// 9999.
TEST_F(Trash, AnEmptyTableFileHasTheFixedLayout)
{
    ASSERT_TRUE(m_trash->SaveTrashInfo());
    const QByteArray bytes = zv::test::readFile(m_folders.TrashInfoFile);
    EXPECT_EQ(bytes.size(), 100037);
    EXPECT_EQ(bytes.left(35), QByteArray("Zendravolist 98 By VelmoranTrshInfo"));
    EXPECT_EQ(qFromLittleEndian<int16_t>(bytes.constData() + 35), 0);
    EXPECT_EQ(qFromLittleEndian<int16_t>(bytes.constData() + 37), 9999);
    EXPECT_EQ(qFromLittleEndian<int16_t>(bytes.constData() + 37 + 2 * 999), 9999);
    // Saving also marks the folder that holds the table as hidden.
    EXPECT_TRUE(fileAttributes(m_folders.TrashSFolder) & Attr::Hidden);
    // The text copy is CP932 with CRLF lines: a padded signature line, its own path, the last
    // update time, then the picture count.
    const QString text = fromCp932(zv::test::readFile(m_folders.TrashFolder + QStringLiteral("/TextTarshInfo.txt")));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("Zendravolist 98 By Velmoran        "));
    EXPECT_EQ(lines[1], QStringLiteral("ゴミ箱写真情報    ファイル名 : ") + m_folders.TrashFolder +
                            QStringLiteral("/TextTarshInfo.txt"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("最終更新日時 : ")));
    EXPECT_EQ(lines[3], QStringLiteral("写真枚数 : 0"));
}

// Entries read back in slot order with their numbers; the slot after the last one stays free at
// 9999.
TEST_F(Trash, SavedTablesReadBackAndTheTextListsEachEntry)
{
    addEntry(3, QStringLiteral("IMG_0001.JPG"));
    addEntry(0, QStringLiteral("b.png"), QStringLiteral("/albums/b"));
    auto back = reloaded();
    ASSERT_EQ(back->TrashN(), 2);
    EXPECT_EQ(back->TrashNos()[0], 3);
    EXPECT_EQ(back->TrashNos()[1], 0);
    EXPECT_EQ(back->TrashNos()[2], 9999);
    EXPECT_EQ(back->Entries()[1].OriginFolder, QStringLiteral("/albums/b"));
    EXPECT_EQ(back->Entries()[0].PicInfo.Title, QStringLiteral("題0"));
    const QStringList lines =
        fromCp932(zv::test::readFile(m_folders.TrashFolder + QStringLiteral("/TextTarshInfo.txt")))
            .split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 5 + 24);
    EXPECT_EQ(lines[3], QStringLiteral("写真枚数 : 2"));
    // The header gives the one-based slot and, in parentheses, the trash number.
    EXPECT_EQ(lines[5], QStringLiteral("1(3)  元フォルダ:/albums/a"));
    EXPECT_EQ(lines[6], QStringLiteral("ファイル名:IMG_0001.JPG,FileType:"));
    EXPECT_EQ(lines[9], QStringLiteral("タイトル:題0"));
    EXPECT_EQ(lines[11], QStringLiteral("選択:False,サムネールLeft:0,Top:0,Width:0,Height:0"));
    EXPECT_EQ(lines[16], QString());
    EXPECT_EQ(lines[17], QStringLiteral("2(0)  元フォルダ:/albums/b"));
}

TEST_F(Trash, DamagedOrForeignFilesGiveAnEmptyTrash)
{
    addEntry(1, QStringLiteral("a.jpg"));
    addEntry(2, QStringLiteral("b.jpg"));
    const QByteArray good = zv::test::readFile(m_folders.TrashInfoFile);
    // Returns a copy of the good table with one 16-bit value overwritten at the given offset.
    auto patched = [&](int offset, int16_t value) {
        QByteArray b = good;
        qToLittleEndian<int16_t>(value, b.data() + offset);
        return b;
    };
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"count above 1000", patched(35, 1001)},
        {"negative count", patched(35, -1)},
        {"number 1000", patched(37, 1000)},
        {"negative number", patched(39, -5)},
        {"duplicate number", patched(39, 1)},
        {"foreign signature", QByteArray("Another program's file          ") + good.mid(33)},
        {"truncated", good.left(good.size() - 1)},
        {"empty", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(zv::test::writeFile(m_folders.TrashInfoFile, c.bytes));
        EXPECT_EQ(reloaded()->TrashN(), 0);
    }
    // The letter case of the signature does not matter; a free position's number does not.
    QByteArray lower = patched(37 + 2 * 5, -7);
    lower.replace(0, 12, "ZENDRAVOLIST");
    ASSERT_TRUE(zv::test::writeFile(m_folders.TrashInfoFile, lower));
    EXPECT_EQ(reloaded()->TrashN(), 2);
    // With the folder holding the table gone, loading gives an empty trash.
    QDir(m_folders.TrashSFolder).removeRecursively();
    EXPECT_EQ(reloaded()->TrashN(), 0);
}

TEST_F(Trash, ADamagedByteNeitherInAFreeEntryNorInOneInUseStopsTheSave)
{
    // Entry 500 beyond the count of 2 holds a byte that is no CP932 character; entry 0's
    // title holds damaged bytes the program read and did not change.
    const QByteArray damaged("\x81\x20\x80\xFD");
    // Numbers 0 to 500 fill slots 0 to 500 so that encoding with a count of 501 writes entry 500's
    // fields too.
    TrashNumbers numbers{};
    TrashEntries entries(kTrashCapacity);
    for (int i = 0; i <= 500; ++i)
        numbers[size_t(i)] = int16_t(i);
    entries[0].OriginFolder = QStringLiteral("/albums/a");
    entries[0].PicInfo.FileName = QStringLiteral("IMG_0001.jpg");
    entries[0].PicInfo.Title = QStringLiteral("#Y#Y");
    entries[1].PicInfo.FileName = QStringLiteral("IMG_0002.jpg");
    entries[500].OriginFolder = QStringLiteral("#Z");
    QByteArray file = *TrashInfoFile::encode(501, numbers, entries);
    ASSERT_EQ(file.count("#Z"), 1);
    ASSERT_EQ(file.count("#Y#Y"), 1);
    // The two bytes before the marker are its length 2 in little-endian, so the two replacement
    // bytes keep entry 500's field length intact; the count is then set back to 2, which leaves
    // entry 500 past the count.
    file.replace(QByteArray("\x02\x00#Z", 4), QByteArray("\x02\x00\x81\x20", 4));
    file.replace("#Y#Y", damaged);
    qToLittleEndian<int16_t>(2, file.data() + 35);
    QDir().mkpath(m_folders.TrashSFolder);
    ASSERT_TRUE(zv::test::writeFile(m_folders.TrashInfoFile, file));

    // Loading accepts both entries and saving succeeds even though the title holds bytes that are
    // not CP932 text.
    m_trash->LoadTrashInfo();
    ASSERT_EQ(m_trash->TrashN(), 2);
    ASSERT_TRUE(m_trash->SaveTrashInfo());
    const QByteArray saved = zv::test::readFile(m_folders.TrashInfoFile);
    // The bytes are found exactly once after saving, carried over unchanged in entry 0's title.
    EXPECT_EQ(saved.count(damaged), 1);
    // The readable copy is written too, the title with the bytes it was read with.
    const QByteArray text = zv::test::readFile(m_folders.TrashFolder + QStringLiteral("/TextTarshInfo.txt"));
    EXPECT_TRUE(text.contains(*zv::toCp932(QStringLiteral("タイトル:")) + damaged + "\r\n"));
    const auto back = reloaded();
    ASSERT_EQ(back->TrashN(), 2);
    EXPECT_EQ(back->Entries()[0].PicInfo.Title, zv::fromCp932(damaged));
    EXPECT_EQ(back->Entries()[1].PicInfo.FileName, QStringLiteral("IMG_0002.jpg"));
    // Entry 500, past the count, comes back empty with a free number, so its damaged byte was not
    // kept.
    EXPECT_EQ(back->Entries()[500].OriginFolder, QString());
    EXPECT_EQ(back->TrashNos()[500], TrashInfoFile::kFreeNumber);

    // A title the user changes is stored as typed.
    m_trash->Entries()[0].PicInfo.Title = QStringLiteral("新しい題");
    ASSERT_TRUE(m_trash->SaveTrashInfo());
    EXPECT_EQ(reloaded()->Entries()[0].PicInfo.Title, QStringLiteral("新しい題"));
}

TEST_F(Trash, ADamagedTableIsRebuiltFromThePictures)
{
    addEntry(4, QStringLiteral("a.jpg"));
    addEntry(9, QStringLiteral("b.jpg"));
    QByteArray bytes = zv::test::readFile(m_folders.TrashInfoFile);
    // Slot 1 is given number 4 as well, which makes the table invalid, so synchronising rebuilds
    // it from the numbered picture files: a.jpg with 4, b.jpg with 9, their origin folders lost.
    qToLittleEndian<int16_t>(4, bytes.data() + 39); // two entries with number 4
    ASSERT_TRUE(zv::test::writeFile(m_folders.TrashInfoFile, bytes));
    ASSERT_TRUE(m_trash->SyncTrashInfo());
    EXPECT_EQ(trashFiles(), (QStringList{"a{0004}.jpg", "b{0009}.jpg", "TextTarshInfo.txt"}));
    auto back = reloaded();
    ASSERT_EQ(back->TrashN(), 2);
    EXPECT_EQ(back->Entries()[0].PicInfo.FileName, QStringLiteral("a.jpg"));
    EXPECT_EQ(back->TrashNos()[0], 4);
    EXPECT_EQ(back->Entries()[1].PicInfo.FileName, QStringLiteral("b.jpg"));
    EXPECT_EQ(back->TrashNos()[1], 9);
    EXPECT_TRUE(back->Entries()[0].OriginFolder.isEmpty());
}

TEST_F(Trash, AMissingMiddlePictureDropsItsEntry)
{
    addEntry(0, QStringLiteral("first.jpg"));
    addEntry(1, QStringLiteral("middle.jpg"));
    addEntry(2, QStringLiteral("last.jpg"));
    // With middle{0001}.jpg deleted, synchronising removes its entry and moves last.jpg up to slot
    // 1 with its number 2; slot 2 becomes free and empty.
    ASSERT_TRUE(QFile::remove(inTrash(QStringLiteral("middle{0001}.jpg"))));
    ASSERT_TRUE(m_trash->SyncTrashInfo());
    auto back = reloaded();
    ASSERT_EQ(back->TrashN(), 2);
    EXPECT_EQ(back->Entries()[0].PicInfo.FileName, QStringLiteral("first.jpg"));
    EXPECT_EQ(back->Entries()[1].PicInfo.FileName, QStringLiteral("last.jpg"));
    EXPECT_EQ(back->TrashNos()[1], 2);
    EXPECT_EQ(back->TrashNos()[2], 9999);
    EXPECT_TRUE(back->Entries()[2].PicInfo.FileName.isEmpty());
}

// A picture with no trash number is taken in under the lowest free number, 0, renamed to
// holiday{0000}.jpg, and its entry is filled from the file: type from the extension, size from the
// picture, dates from the file.
TEST_F(Trash, AStrayPictureBecomesAnEntryUnderTheLowestFreeNumber)
{
    picture(QStringLiteral("holiday.jpg"), 64, 48);
    ASSERT_TRUE(m_trash->SyncTrashInfo());
    EXPECT_EQ(trashFiles(), (QStringList{"holiday{0000}.jpg", "TextTarshInfo.txt"}));
    auto back = reloaded();
    ASSERT_EQ(back->TrashN(), 1);
    const TrashEntry& e = back->Entries()[0];
    EXPECT_TRUE(e.OriginFolder.isEmpty());
    EXPECT_EQ(back->TrashNos()[0], 0);
    EXPECT_EQ(e.PicInfo.FileName, QStringLiteral("holiday.jpg"));
    EXPECT_EQ(e.PicInfo.FileType, QStringLiteral("jpg"));
    EXPECT_EQ(e.PicInfo.PicWidth, 64);
    EXPECT_EQ(e.PicInfo.PicHeight, 48);
    EXPECT_GT(e.PicInfo.ModifiedDate, 40000);
    EXPECT_EQ(e.PicInfo.TakeDate, e.PicInfo.ModifiedDate); // no Exif date
}

// A stray whose braced number is free keeps it, as 7 and 12 do; other{0000}.JPG clashes with
// kept.jpg's 0 and moves to the lowest free number, 1. The stored names drop the number, and
// extension case is kept.
TEST_F(Trash, StraysWithATrashNumberKeepItWhenItIsFree)
{
    addEntry(0, QStringLiteral("kept.jpg"));
    picture(QStringLiteral("photo{0007}.jpg"));
    picture(QStringLiteral("other{0000}.JPG")); // 0 is used: renamed under the lowest free number
    picture(QStringLiteral("a.b{0012}.jpeg"));
    ASSERT_TRUE(m_trash->SyncTrashInfo());
    EXPECT_EQ(trashFiles(), (QStringList{"a.b{0012}.jpeg", "kept{0000}.jpg", "other{0001}.JPG", "photo{0007}.jpg",
                                         "TextTarshInfo.txt"}));
    auto back = reloaded();
    ASSERT_EQ(back->TrashN(), 4);
    QMap<QString, int> numbers;
    for (int i = 0; i < 4; ++i)
        numbers[back->Entries()[size_t(i)].PicInfo.FileName] = back->TrashNos()[size_t(i)];
    EXPECT_EQ(numbers, (QMap<QString, int>{{"kept.jpg", 0}, {"photo.jpg", 7}, {"other.JPG", 1}, {"a.b.jpeg", 12}}));
}

TEST_F(Trash, ARenamedStrayNeverReplacesAFile)
{
    // holiday.jpg would become holiday{0000}.jpg, which is already there (a stray itself).
    picture(QStringLiteral("holiday.jpg"), 10, 10);
    // HOLIDAY{0000}.jpg is adopted under its own 0 and the clash is found despite the different
    // letter case, so holiday.jpg moves to number 1.
    picture(QStringLiteral("HOLIDAY{0000}.jpg"), 20, 20);
    ASSERT_TRUE(m_trash->SyncTrashInfo());
    EXPECT_EQ(trashFiles(), (QStringList{"HOLIDAY{0000}.jpg", "holiday{0001}.jpg", "TextTarshInfo.txt"}));
    // The renamed file keeps the 10×10 picture's size, so the file already named HOLIDAY{0000}.jpg
    // was not overwritten.
    EXPECT_EQ(QFileInfo(inTrash(QStringLiteral("holiday{0001}.jpg"))).size(),
              qint64(zv::test::tinyJpeg(10, 10).size()));
    EXPECT_EQ(reloaded()->TrashN(), 2);
}

TEST_F(Trash, DerivedFilesOfNoEntryGoOnlyWhenTheTrashHasEntries)
{
    const QString s = m_folders.TrashSFolder + QLatin1Char('/');
    const QString r = m_folders.TrashRFolder + QLatin1Char('/');
    QDir().mkpath(m_folders.TrashSFolder);
    QDir().mkpath(m_folders.TrashRFolder);
    // The second name has its braced number in the wrong place, so it matches no entry even once
    // an entry 3 exists.
    for (const char* name : {"gone{0005}JPGs.jpg", "IMG_0001JPGs{0003}.jpg"})
        file(s + QLatin1String(name));
    file(r + QStringLiteral("gone{0005}JPGr.jpg"));
    ASSERT_TRUE(m_trash->SyncTrashInfo());
    EXPECT_EQ(QDir(m_folders.TrashSFolder).entryList(QDir::Files).size(), 2); // an empty trash keeps them
    EXPECT_EQ(QDir(m_folders.TrashRFolder).entryList(QDir::Files).size(), 1);

    // Once the trash has entry 3, derived files for other numbers or with misplaced numbers are
    // deleted, while those for IMG_0001{0003} are kept whatever their letter case or extension.
    addEntry(3, QStringLiteral("IMG_0001.JPG"));
    for (const char* name : {"IMG_0001{0003}JPGs.jpg", "img_0001{0003}jpgsj.JPG", "IMG_0001{0003}JPGs.bmp"})
        file(s + QLatin1String(name));
    file(r + QStringLiteral("IMG_0001{0003}JPGr.jpg"));
    ASSERT_TRUE(m_trash->SyncTrashInfo());
    EXPECT_EQ(
        QDir(m_folders.TrashSFolder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase),
        (QStringList{"IMG_0001{0003}JPGs.bmp", "IMG_0001{0003}JPGs.jpg", "img_0001{0003}jpgsj.JPG", "TrashInfo.afi"}));
    EXPECT_EQ(QDir(m_folders.TrashRFolder).entryList(QDir::Files), QStringList{"IMG_0001{0003}JPGr.jpg"});
}

TEST_F(Trash, AnAdoptedStrayLosesItsOlderDerivedNames)
{
    QDir().mkpath(m_folders.TrashSFolder);
    QDir().mkpath(m_folders.TrashRFolder);
    picture(QStringLiteral("pic.jpg"));
    // These names put the extension letters before the braced number and are removed once pic.jpg
    // is adopted as number 0; only the table remains in sFolder.
    file(m_folders.TrashSFolder + QStringLiteral("/picjpgs{0000}.jpg"));
    file(m_folders.TrashRFolder + QStringLiteral("/picjpgr{0000}.jpg"));
    ASSERT_TRUE(m_trash->SyncTrashInfo());
    EXPECT_EQ(QDir(m_folders.TrashSFolder).entryList(QDir::Files), QStringList{"TrashInfo.afi"});
    EXPECT_TRUE(QDir(m_folders.TrashRFolder).entryList(QDir::Files).isEmpty());
}

TEST_F(Trash, AnUnchangedTrashIsNotWritten)
{
    addEntry(2, QStringLiteral("a.jpg"));
    // Trailing bytes appended to the saved table; they survive the sync, which shows the unchanged
    // table was not rewritten.
    const QByteArray marker = zv::test::readFile(m_folders.TrashInfoFile) + "unchanged";
    ASSERT_TRUE(zv::test::writeFile(m_folders.TrashInfoFile, marker));
    ASSERT_TRUE(m_trash->SyncTrashInfo());
    EXPECT_EQ(zv::test::readFile(m_folders.TrashInfoFile), marker);
    EXPECT_EQ(m_trash->TrashN(), 1);
}

TEST_F(Trash, EntrySizeCountsThePictureAndWithoutLimitItsDerivedFiles)
{
    const QString d = m_folders.TrashFolder;
    ASSERT_TRUE(zv::test::writeFile(d + QStringLiteral("/IMG{0003}.JPG"), QByteArray(100, 'x')));
    ASSERT_TRUE(zv::test::writeFile(d + QStringLiteral("/sFolder/IMG{0003}JPGs.jpg"), QByteArray(10, 'x')));
    ASSERT_TRUE(zv::test::writeFile(d + QStringLiteral("/sFolder/IMG{0003}JPGsj.jpg"), QByteArray(20, 'x')));
    ASSERT_TRUE(zv::test::writeFile(d + QStringLiteral("/rFolder/IMG{0003}JPGr.jpg"), QByteArray(3, 'x')));
    // With an empty fourth argument the size is the picture plus its derived files, 100 + 10 + 20
    // + 3 = 133; with a folder path given only the picture's 100 counts, and number 4, which has
    // no files, gives 0.
    EXPECT_EQ(m_trash->GetTrashEntrySize(d, 3, QStringLiteral("IMG.JPG"), QString()), 133);
    EXPECT_EQ(m_trash->GetTrashEntrySize(d, 3, QStringLiteral("IMG.JPG"), QStringLiteral("/stock/StocFolder0001")),
              100);
    EXPECT_EQ(m_trash->GetTrashEntrySize(d, 4, QStringLiteral("IMG.JPG"), QString()), 0);
}

} // namespace
