// The shelf file's bytes, its round trip through a shelf, and damaged or foreign files.

#include "app/bookshelf/bookshelffile.h"
#include "control/base/olevariant.h"
#include "platform/text/cp932.h"
#include "shelffixture.h"

#include <QtEndian>

namespace zv::test {
namespace {

// An empty book record: four empty texts, eight 2-byte numbers, the date, the size,
// two empty variants.
constexpr int kEmptyBookBytes = 2 + 2 + 6 * 2 + 2 + 2 + 8 + 2 + 4 + 2 + 2 + 2 + 2;

// Reads a little-endian 16-bit number at byte offset at; the caller keeps at + 2 within b.
int16_t i16(const QByteArray& b, int at)
{
    return qFromLittleEndian<int16_t>(b.constData() + at);
}
// The 32-bit counterpart of i16, for the total picture count and the book size.
int32_t i32(const QByteArray& b, int at)
{
    return qFromLittleEndian<int32_t>(b.constData() + at);
}

// A one-book shelf whose texts all fit CP932, with the table grown to kBookMax records so that
// every record is encoded.
BookShelfFile::Content sampleContent()
{
    BookShelfFile::Content c;
    c.header.BookShelfInstanceNo = 2;
    c.header.BookShelfName = QStringLiteral("本棚");
    c.header.BookShelfRootFolder = QStringLiteral("/a");
    c.header.BookN = 1;
    // 70000 does not fit 16 bits, so this field shows the 4-byte form.
    c.header.BookShelfTotalPicN = 70000;
    c.header.BookOrder = QStringLiteral("AlbPicN");
    c.header.BookShelfTitleDisp = 1;
    c.header.BookShelVolumeName = QStringLiteral("V");
    c.books.resize(kBookMax);
    // Only record 0 is filled; records 1 onward keep default values and encode as empty records.
    BookInfo& b = c.books[0];
    b.AlbFolder = QStringLiteral("/a/旅");
    // An empty text encodes as its 2-byte count of zero alone.
    b.ThumbnailFileName = QString();
    // ThumbL through ThumbFileNo take 1 to 5, so a field written in the wrong place changes the
    // expected bytes.
    b.ThumbL = 1;
    b.ThumbT = 2;
    b.ThumbW = 3;
    b.ThumbH = 4;
    b.ThumbFileNo = 5;
    b.PicInfoNo = kPlainFolderInfoNo;
    b.AlbTitle = QStringLiteral("T");
    b.AlbComment = QString();
    b.AlbDate = 36526.5;
    b.PicN = 7;
    // A negative size shows the 4-byte field is signed.
    b.TotalSize = -2;
    b.IndexPicNo = 6;
    b.ReadOnlyAlb = true;
    b.ExAlbInfo0 = QVariant(QStringLiteral("x"));
    // A short variant is written as its tag followed by two bytes.
    b.ExAlbInfo1 = QVariant::fromValue<short>(9);
    c.processCanceled = true;
    return c;
}

// Encodes the sample, compares the header and record 0 byte for byte, checks the size and content
// of the remaining records, then decodes the bytes back.
TEST(BookShelfFile, WritesTheLayoutByteForByte)
{
    const auto bytes = BookShelfFile::encode(sampleContent());
    ASSERT_TRUE(bytes.has_value());
    const QByteArray& f = *bytes;
    // The signature is 35 bytes, trailing blanks included, and every offset below counts from
    // there.
    QByteArray expectHead = "Zendravolist 98 By Velmoran        ";
    expectHead += QByteArray::fromHex("0200");                      // slot 2
    // A text is a 2-byte byte count followed by CP932 bytes, so two double-byte characters give a
    // count of 4.
    expectHead += QByteArray::fromHex("0400") + "\x96\x7b\x92\x49"; // "本棚" in CP932
    expectHead += QByteArray::fromHex("0200") + "/a";
    expectHead += QByteArray::fromHex("0100");     // BookN
    expectHead += QByteArray::fromHex("70110100"); // 70000
    expectHead += QByteArray::fromHex("0700") + "AlbPicN";
    expectHead += QByteArray::fromHex("0100");
    expectHead += QByteArray::fromHex("0100") + "V";
    ASSERT_EQ(f.left(expectHead.size()), expectHead);

    int at = int(expectHead.size());
    // "旅" takes two CP932 bytes, so "/a/旅" has a count of 5.
    QByteArray book = QByteArray::fromHex("0500") + "/a/\x97\xb7"; // "/a/旅"
    book += QByteArray::fromHex("0000");                           // no thumbnail
    book += QByteArray::fromHex("0100020003000400"
                                "0500"
                                "fdff"); // box, file number, -3
    book += QByteArray::fromHex("0100") + "T" + QByteArray::fromHex("0000");
    double date = 36526.5;
    // The date is the double's 8 bytes as the host stores them.
    book += QByteArray(reinterpret_cast<const char*>(&date), 8);
    book += QByteArray::fromHex("0700"
                                "feffffff"
                                "0600"
                                "ffff"); // PicN, -2, index, true
    book += QByteArray::fromHex("0800"
                                "0100") +
            "x"; // text variant
    book += QByteArray::fromHex("0200"
                                "0900"); // 16-bit variant
    // Comparing hex strings makes a failure print the differing bytes readably.
    ASSERT_EQ(f.mid(at, book.size()).toHex().toStdString(), book.toHex().toStdString());
    at += int(book.size());

    // The other 6,399 records are written empty, then the canceled flag.
    EXPECT_EQ(f.size(), at + (kBookMax - 1) * kEmptyBookBytes + 2);
    // Only the first free record is checked for all zero bytes.
    EXPECT_EQ(f.mid(at, kEmptyBookBytes), QByteArray(kEmptyBookBytes, '\0'));
    // The last 2 bytes are the canceled flag, with true written as -1.
    EXPECT_EQ(i16(f, int(f.size()) - 2), -1);

    BookShelfFile::Content back;
    ASSERT_EQ(BookShelfFile::decode(f, back), BookShelfFile::ReadStatus::Read);
    EXPECT_EQ(back.header.BookShelfName, QStringLiteral("本棚"));
    EXPECT_EQ(back.header.BookShelfTotalPicN, 70000);
    EXPECT_EQ(back.books[0].AlbFolder, QStringLiteral("/a/旅"));
    // The variant comes back as a short, so it compares equal to the value written.
    EXPECT_EQ(back.books[0].ExAlbInfo1, QVariant::fromValue<short>(9));
    EXPECT_EQ(back.books[0].TotalSize, -2);
    EXPECT_TRUE(back.processCanceled);
    // The offset is 49 = 35 signature + 2 slot + 6 name + 4 root + 2 BookN, where the 4-byte total
    // picture count sits.
    EXPECT_EQ(i32(f, 35 + 2 + 6 + 4 + 2), 70000);
}

// A character outside CP932 makes encode return no bytes at all, not a file with the character
// lost.
TEST(BookShelfFile, RefusesTextsTheFileCannotHold)
{
    BookShelfFile::Content c = sampleContent();
    c.books[0].AlbFolder = QStringLiteral("/a/\U0001F600");
    EXPECT_FALSE(BookShelfFile::encode(c).has_value());
}

// Each case spoils a good file one way, and decode must name the fault and leave its output
// untouched.
TEST(BookShelfFile, DamagedAndForeignFilesAreRefused)
{
    const QByteArray good = *BookShelfFile::encode(sampleContent());
    struct Case
    {
        const char* what;
        QByteArray bytes;
        BookShelfFile::ReadStatus status;
    };
    QByteArray foreign = good;
    // One changed signature byte leaves a well-formed file that decode reports as Foreign, not
    // Damaged.
    foreign[3] = 'X';
    QByteArray tooMany = good;
    // BookN sits at 47 = 35 + 2 + 6 + 4; one above kBookMax exceeds the table.
    qToLittleEndian<int16_t>(kBookMax + 1, tooMany.data() + 35 + 2 + 6 + 4); // BookN
    QByteArray badNumber = good;
    // The header takes 35+2+6+4+2+4+9+2+3 = 67 bytes; book 0's folder (2+5), empty thumbnail name
    // (2) and four box numbers (8) then lead to its file number at 84.
    const int fileNoAt = 35 + 2 + 6 + 4 + 2 + 4 + 9 + 2 + 3 + 7 + 2 + 8;
    ASSERT_EQ(i16(badNumber, fileNoAt), 5);
    qToLittleEndian<int16_t>(-7, badNumber.data() + fileNoAt);
    QByteArray badTag = good;
    // After the file number come the information number, the title (2+1), the empty comment, the
    // date, PicN, the size, the index and the read-only flag, reaching ExAlbInfo0's tag at 111.
    const int tagAt = fileNoAt + 2 + 2 + 3 + 2 + 8 + 2 + 4 + 2 + 2;
    ASSERT_EQ(i16(badTag, tagAt), 8);
    qToLittleEndian<int16_t>(99, badTag.data() + tagAt);
    const Case cases[] = {
        {"truncated in the books", good.left(good.size() / 2), BookShelfFile::ReadStatus::Damaged},
        {"canceled flag cut", good.left(good.size() - 1), BookShelfFile::ReadStatus::Damaged},
        {"shorter than the signature", good.left(20), BookShelfFile::ReadStatus::Damaged},
        {"other signature", foreign, BookShelfFile::ReadStatus::Foreign},
        {"book count above the table", tooMany, BookShelfFile::ReadStatus::Damaged},
        {"file number outside 0..6399", badNumber, BookShelfFile::ReadStatus::Damaged},
        {"unknown variant tag", badTag, BookShelfFile::ReadStatus::Damaged},
    };
    for (const Case& c : cases) {
        BookShelfFile::Content out;
        // A name set before decode shows whether a failed read wrote anything into out.
        out.header.BookShelfName = QStringLiteral("untouched");
        EXPECT_EQ(BookShelfFile::decode(c.bytes, out), c.status) << c.what;
        EXPECT_EQ(out.header.BookShelfName, QStringLiteral("untouched")) << c.what;
    }
}

// The file's bytes with the text `marker` (found once) replaced by bytes of the same length.
QByteArray patched(QByteArray bytes, const QByteArray& marker, const QByteArray& with)
{
    // Exactly one match keeps the replacement away from other fields; equal length keeps every
    // later offset and length prefix valid.
    EXPECT_EQ(bytes.count(marker), 1) << marker.constData();
    EXPECT_EQ(marker.size(), with.size());
    return bytes.replace(marker, with);
}

// Bytes that are no CP932 character (a lead byte before a blank, undefined single bytes)
// and a character CP932 holds twice (NEC's copy of an IBM extension).
const QByteArray kDamaged = QByteArray("\x81\x20\x80\xFD");
// These bytes come back unchanged only if the reader keeps the bytes it read, which the next test
// checks.
const QByteArray kTwice = QByteArray("\xED\x40\xED\x40");

// Texts read from a file are written back with the exact bytes read while unchanged, even where
// decoding could not keep them; a text set afterwards is encoded anew.
TEST(BookShelfFile, TextsReadAreWrittenBackWithTheirBytes)
{
    BookShelfFile::Content c = sampleContent();
    c.header.BookN = 2;
    c.header.BookShelfName = QStringLiteral("#A#A");
    c.books[0].AlbTitle = QStringLiteral("#B#B");
    c.books[1].AlbFolder = QStringLiteral("/a/b");
    // Book 1 gets its own file number 6 and information number 1, so the reader's record checks
    // pass.
    c.books[1].ThumbFileNo = 6;
    c.books[1].PicInfoNo = 1;
    c.books[1].ExAlbInfo0 = QVariant(QStringLiteral("#C#C"));
    c.books[1].AlbComment = QStringLiteral("#D#D");
    QByteArray file = *BookShelfFile::encode(c);
    file = patched(file, "#A#A", kDamaged);
    file = patched(file, "#B#B", kTwice);
    file = patched(file, "#C#C", kDamaged);
    // A valid character before a cut lead byte puts sound and damaged bytes in one text.
    file = patched(file, "#D#D", "\x82\xA0" + kDamaged.left(2)); // "あ" before the damage

    BookShelfFile::Content read;
    ASSERT_EQ(BookShelfFile::decode(file, read), BookShelfFile::ReadStatus::Read);
    // Undecodable bytes read as U+FFFD, so the text alone cannot give the original bytes back.
    EXPECT_TRUE(read.header.BookShelfName.contains(QChar(QChar::ReplacementCharacter)));
    const auto again = BookShelfFile::encode(read);
    ASSERT_TRUE(again.has_value());
    // Re-encoding the unchanged read gives the very same file, damaged and duplicated bytes
    // included.
    EXPECT_EQ(again->toHex().toStdString(), file.toHex().toStdString());

    // A text changed since is written as it is now; one CP932 cannot hold is still refused.
    read.books[1].AlbComment = QStringLiteral("あ");
    const auto changed = BookShelfFile::encode(read);
    ASSERT_TRUE(changed.has_value());
    // The name and the variant still carry their kept damaged bytes.
    EXPECT_TRUE(changed->contains(kDamaged));
    // The new comment replaces the old bytes with the encoding of "あ" alone.
    EXPECT_FALSE(changed->contains("\x82\xA0" + kDamaged.left(2)));
    read.books[0].AlbTitle = QStringLiteral("\U0001F600");
    // A text with no CP932 form is refused even while other texts keep their read bytes.
    EXPECT_FALSE(BookShelfFile::encode(read).has_value());
}

class ShelfFileOnDisk : public ShelfTest
{
};

// A file whose damaged text lies beyond BookN still opens, saves and closes, and free records are
// then written empty.
TEST_F(ShelfFileOnDisk, ADamagedByteInAFreeRecordNeitherStopsARetitleNorTheClose)
{
    // Book 100 of 2 holds a byte that is no CP932 character.
    BookShelfFile::Content c = sampleContent();
    c.header.BookShelfRootFolder = root;
    c.header.BookN = 101;
    c.books[1].AlbFolder = root + QStringLiteral("/b");
    c.books[1].ThumbFileNo = 6;
    c.books[1].PicInfoNo = 1;
    c.books[100].AlbTitle = QStringLiteral("#Z");
    // The 02 00 length prefix in the marker ties the match to the 2-byte title field.
    QByteArray file =
        patched(*BookShelfFile::encode(c), QByteArray("\x02\x00#Z", 4), QByteArray("\x02\x00\x81\x20", 4));
    // BookN follows the signature, the slot, the 6-byte name and the root with its 2-byte count;
    // the root's length depends on the temporary path, hence toCp932.
    const int bookNAt = 35 + 2 + 6 + 2 + int(toCp932(root)->size());
    ASSERT_EQ(i16(file, bookNAt), 101);
    // Lowering BookN to 2 makes record 100, with its damaged title, a free record.
    qToLittleEndian<int16_t>(2, file.data() + bookNAt);
    ASSERT_TRUE(writeFile(shelfFile(0), file));

    auto shelf = newShelf();
    shelf->BookShelfOpen(0);
    ASSERT_TRUE(shelf->BookShelfOpened()) << shelf->ErrorMsg().toStdString();
    ASSERT_EQ(shelf->BookN(), 2);
    shelf->setAlbTitle(1, QStringLiteral("新しい題"));
    shelf->UpdateSaveBookShelfInfo();
    EXPECT_TRUE(shelf->ErrorMsg().isEmpty()) << shelf->ErrorMsg().toStdString();
    // The save clears ShelfChanged despite the damaged free record.
    EXPECT_FALSE(shelf->ShelfChanged());
    shelf->setAlbTitle(0, QStringLiteral("二つ目の題"));
    // Closing saves the second edit, made after the explicit save.
    shelf->BookShelfClose();
    EXPECT_FALSE(shelf->BookShelfOpened());
    EXPECT_TRUE(shelf->ErrorMsg().isEmpty());

    BookShelfFile::Content back;
    ASSERT_EQ(BookShelfFile::load(shelfFile(0), back), BookShelfFile::ReadStatus::Read);
    EXPECT_EQ(back.books[0].AlbTitle, QStringLiteral("二つ目の題"));
    EXPECT_EQ(back.books[1].AlbTitle, QStringLiteral("新しい題"));
    EXPECT_EQ(back.books[100].AlbTitle, QString());
    // The damaged bytes are gone because the free record was written empty, not copied from the
    // old file.
    EXPECT_FALSE(readFile(shelfFile(0)).contains("\x81\x20"));
}

// A built shelf's file alone holds what reopening needs: name, root, order, slot and titles.
TEST_F(ShelfFileOnDisk, ABuiltShelfIsSavedAndReadBackFromItsFileAlone)
{
    makePictures(root + QStringLiteral("/Trip"), 2);
    {
        auto shelf = builtShelf(QStringLiteral("AlbFolder"), 3);
        ASSERT_EQ(shelf->BookN(), 1);
        // A freshly built shelf counts as unchanged until an edit.
        EXPECT_FALSE(shelf->ShelfChanged());
        shelf->setAlbTitle(0, QStringLiteral("夏の旅"));
        EXPECT_TRUE(shelf->ShelfChanged());
        shelf->BookShelfClose();
        EXPECT_FALSE(shelf->BookShelfOpened());
        EXPECT_TRUE(shelf->ErrorMsg().isEmpty());
        // A closed shelf reads empty although it still holds its table.
        EXPECT_EQ(shelf->BookN(), 0);
        EXPECT_EQ(shelf->AlbFolder(0), QString());
    }
    EXPECT_TRUE(exists(shelfFile(3)));
    // The size the file system reports equals the bytes read, so the file is complete once the
    // shelf is closed.
    EXPECT_EQ(QFileInfo(shelfFile(3)).size(), readFile(shelfFile(3)).size());

    auto again = newShelf();
    again->BookShelfOpen(3, QString(), QString(), QString(), true, 2);
    ASSERT_TRUE(again->BookShelfOpened());
    EXPECT_EQ(again->BookShelfName(), QStringLiteral("本棚"));
    EXPECT_EQ(again->BookShelfRootFolder(), root);
    EXPECT_EQ(again->BookOrder(), QStringLiteral("AlbFolder"));
    EXPECT_EQ(again->BookShelfTitleDisp(), 0); // the file's value, not the argument
    EXPECT_EQ(again->BookShelfInstanceNo(), 3);
    EXPECT_EQ(again->AlbTitle(0), QStringLiteral("夏の旅"));
    EXPECT_EQ(again->AlbFolder(0), root + QStringLiteral("/Trip"));
    EXPECT_TRUE(again->RootFolderDetected());

    // Unchanged: the periodic save leaves the file alone; forced, it writes it.
    QFile::remove(shelfFile(3));
    again->UpdateSaveBookShelfInfo();
    EXPECT_FALSE(exists(shelfFile(3)));
    again->UpdateSaveBookShelfInfo(true);
    EXPECT_TRUE(exists(shelfFile(3)));
}

// A file that fails to decode is reported and left as it is on disk; only a name and a root make
// the shelf rebuild over it.
TEST_F(ShelfFileOnDisk, ADamagedFileIsRefusedAndLeftInPlace)
{
    makePictures(root + QStringLiteral("/Trip"), 1);
    builtShelf()->BookShelfClose();
    const QByteArray good = readFile(shelfFile(0));
    // Cutting the last 100 bytes shortens the final records, so the read reports Damaged.
    const QByteArray damaged = good.left(good.size() - 100);
    ASSERT_TRUE(writeFile(shelfFile(0), damaged));

    auto shelf = newShelf();
    shelf->BookShelfOpen(0, QString(), QString(), QString(), true, -1);
    EXPECT_FALSE(shelf->BookShelfOpened());
    EXPECT_FALSE(shelf->RootFolderDetected());
    EXPECT_EQ(shelf->ErrorMsg(), QStringLiteral("本棚オープンでエラーを起こしました。"));
    EXPECT_EQ(readFile(shelfFile(0)), damaged);

    // Another signature is refused the same way.
    QByteArray foreign = good;
    // Twelve other bytes of the same length keep the layout but change the signature.
    foreign.replace(0, 12, "Someone else");
    ASSERT_TRUE(writeFile(shelfFile(0), foreign));
    shelf->BookShelfOpen(0, QString(), QString(), QString(), true, -1);
    EXPECT_FALSE(shelf->BookShelfOpened());
    EXPECT_EQ(readFile(shelfFile(0)), foreign);

    // Given a name and a root, the shelf is built anew from the folders instead.
    shelf->BookShelfOpen(0, QStringLiteral("本棚"), root, QString(), false, -1);
    ASSERT_TRUE(shelf->BookShelfOpened());
    EXPECT_EQ(shelf->BookN(), 1);
    // With an empty order argument, the rebuilt shelf sorts by AlbDate.
    EXPECT_EQ(shelf->BookOrder(), QStringLiteral("AlbDate"));
}

// A stored file is kept when the name matches and the root matches apart from letter case; a
// different name rebuilds the shelf from the folders.
TEST_F(ShelfFileOnDisk, OpeningKeepsOrRebuildsByNameRootAndCanceledFlag)
{
    makePictures(root + QStringLiteral("/A"), 1);
    builtShelf()->BookShelfClose();
    // This folder is made after the file was saved, so only a rebuild can turn it into a book.
    makePictures(root + QStringLiteral("/B"), 1); // seen only by a rebuild

    auto kept = newShelf();
    kept->BookShelfOpen(0, QStringLiteral("本棚"), root.toUpper(), QString(), false, -1);
    ASSERT_TRUE(kept->BookShelfOpened());
    EXPECT_EQ(kept->BookN(), 1);
    // The stored root keeps its own letter case, not the argument's.
    EXPECT_EQ(kept->BookShelfRootFolder(), root);
    // Opening an open shelf again changes nothing.
    kept->BookShelfOpen(0, QStringLiteral("Other"), root, QString(), false, -1);
    // The open shelf keeps its name; the second open's arguments are not applied.
    EXPECT_EQ(kept->BookShelfName(), QStringLiteral("本棚"));
    kept->BookShelfClose();

    auto renamed = newShelf();
    renamed->BookShelfOpen(0, QStringLiteral("Other"), root, QStringLiteral("AlbPicN"), false, -1);
    ASSERT_TRUE(renamed->BookShelfOpened());
    // Two books show the rebuild scanned folder B.
    EXPECT_EQ(renamed->BookN(), 2);
    EXPECT_EQ(renamed->BookOrder(), QStringLiteral("AlbDate")); // the file's order, not the argument
    renamed->BookShelfClose();

    // No valid file and no name: stays closed.
    QFile::remove(shelfFile(0));
    auto none = newShelf();
    none->BookShelfOpen(0);
    EXPECT_FALSE(none->BookShelfOpened());
    // Slot 7 is beyond the five slots, so even a name and a root leave the shelf closed.
    none->BookShelfOpen(7, QStringLiteral("x"), root);
    EXPECT_FALSE(none->BookShelfOpened());
}

// Setters store only real changes to books within BookN: repeated values, indexes out of range and
// a folder differing only in letter case leave ShelfChanged false.
TEST_F(ShelfFileOnDisk, LetsStoreOnlyRealChangesOnValidBooks)
{
    makePictures(root + QStringLiteral("/A"), 1);
    auto shelf = builtShelf();
    shelf->setBookShelfName(QStringLiteral("本棚"));
    // With one book, -1 and 1 are both out of range.
    shelf->setAlbTitle(-1, QStringLiteral("x"));
    shelf->setAlbTitle(1, QStringLiteral("x"));
    // The folder is compared without letter case, unlike titles and comments in the next test.
    shelf->setAlbFolder(0, shelf->AlbFolder(0).toUpper());
    shelf->setExAlbInfo0(0, QVariant(QString()));
    shelf->setBookShelfTitleDisp(0);
    EXPECT_FALSE(shelf->ShelfChanged());
    EXPECT_EQ(shelf->AlbTitle(1), QString());
    // Reads out of range give 0 or an empty text.
    EXPECT_EQ(shelf->PicN(-1), 0);
    shelf->setPicN(0, 5);
    EXPECT_TRUE(shelf->ShelfChanged());
    EXPECT_EQ(shelf->PicN(0), 5);
}

// A correction of letter case in a book's title or comment is the user's edit: it is stored and
// saved, where the same text again changes nothing.
TEST_F(ShelfFileOnDisk, ACorrectionOfLetterCaseInABooksTextsIsStored)
{
    makePictures(root + QStringLiteral("/A"), 1);
    auto shelf = builtShelf();
    shelf->setAlbTitle(0, QStringLiteral("paris"));
    shelf->setAlbComment(0, QStringLiteral("the louvre"));
    // The save clears ShelfChanged, so the checks after it see only new edits.
    shelf->UpdateSaveBookShelfInfo();
    ASSERT_FALSE(shelf->ShelfChanged());
    shelf->setAlbTitle(0, QStringLiteral("paris"));
    EXPECT_FALSE(shelf->ShelfChanged());
    shelf->setAlbTitle(0, QStringLiteral("Paris"));
    shelf->setAlbComment(0, QStringLiteral("The Louvre"));
    EXPECT_TRUE(shelf->ShelfChanged());
    // Closing saves, so the file read back holds the corrected case.
    shelf->BookShelfClose();
    BookShelfFile::Content back;
    ASSERT_EQ(BookShelfFile::load(shelfFile(0), back), BookShelfFile::ReadStatus::Read);
    EXPECT_EQ(back.books[0].AlbTitle, QStringLiteral("Paris"));
    EXPECT_EQ(back.books[0].AlbComment, QStringLiteral("The Louvre"));
}

} // namespace
} // namespace zv::test
