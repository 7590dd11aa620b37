/*
 * Tests the settings file kept in an album's information folder: the defaults built from the
 * album's pictures, the bytes SavePdsInfo writes, and how LoadPdsInfo fits stored settings to an
 * album whose pictures have since changed. TestAlbum builds a temporary album, and its PdsAlbum
 * points into its own record and picture table. Most tests save defaults, rename or reorder the
 * album with setPictures, then load into fresh records and compare. LoadPdsInfo and SavePdsInfo
 * return 0 on success and 1 on failure. A failed load must leave the records untouched, and a
 * failed save must leave the earlier file in place.
 */
#include "app/web/exhibition/records/pdsinfofile.h"

#include "control/base/signature.h"
#include "platform/fs/safewrite.h"
#include "platform/text/cp932.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <memory>

using namespace zv;

namespace {

// An album of named pictures with an information folder of its own.
struct TestAlbum
{
    // album.AlbumRecord points here, so a copy of TestAlbum would still point at the original's
    // record; SavePdsInfo writes AlbComment through it.
    orvi::AlbumInfo record;
    // album.AlbumPics points into this table, so it must outlive every call that is given album.
    std::unique_ptr<orvi::PictureTable> pics = std::make_unique<orvi::PictureTable>();
    PdsAlbum album;

    explicit TestAlbum(const QStringList& names)
    {
        // Both folders sit under the test's temporary directory; only AlbSFolder is created, and
        // the settings file is written there.
        album.AlbSFolder = test::tempDir() + QStringLiteral("/album/sFolder");
        album.PdsBaseFolder = test::tempDir() + QStringLiteral("/docs");
        QDir().mkpath(album.AlbSFolder);
        setPictures(names);
        album.AlbumRecord = &record;
        album.AlbumPics = pics.get();
    }
    // Can be called again after a save to stand for pictures renamed, reordered or removed in the
    // album; PicN limits how many entries the reader looks at.
    void setPictures(const QStringList& names)
    {
        record.PicN = int16_t(names.size());
        for (int i = 0; i < names.size(); ++i) {
            (*pics)[size_t(i)].FileName = names[i];
            (*pics)[size_t(i)].FileType = names[i].section(QLatin1Char('.'), -1);
        }
    }
    // The file SavePdsInfo writes and LoadPdsInfo reads for this album.
    QString path() const { return PdsInfoPath(album.AlbSFolder); }
};

// Zero-padded to two digits, so 10 gives p01.jpg to p10.jpg, which sort in album order.
QStringList numbered(int n)
{
    QStringList names;
    for (int i = 1; i <= n; ++i)
        names << QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
    return names;
}

// Built on the heap and handed out by pointer, the same way every test here holds a PdsRecords.
std::unique_ptr<PdsRecords> defaultsFor(const TestAlbum& a)
{
    auto r = std::make_unique<PdsRecords>();
    SetDefaultPdsSettings(*r, a.album);
    return r;
}

// Only the first PageCount pages are read; later pages may still hold stored values.
std::vector<int> thumbCounts(const PdsRecords& r)
{
    std::vector<int> counts;
    for (int p = 0; p < r.PageCount; ++p)
        counts.push_back(r.PdsPages[size_t(p)].ThumbCount);
    return counts;
}

// Lists the names of the exhibited pictures in order, which is the album's order after a load.
QStringList exhibited(const PdsRecords& r)
{
    QStringList names;
    for (int k = 0; k < r.PdsInfo.PicCount; ++k)
        names << r.PdsPictures[size_t(k)].FileName;
    return names;
}

// ASSERT_EQ returns from this helper only; the calling test is marked failed but keeps running.
void save(PdsRecords& r, const TestAlbum& a)
{
    bool edited = false;
    ASSERT_EQ(SavePdsInfo(r, a.album, edited), 0);
}

} // namespace

TEST(PdsRecords, DefaultsOfTenPicturesAreWrittenWithTheirBytes)
{
    TestAlbum a(numbered(10));
    auto r = defaultsFor(a);
    EXPECT_EQ(r->PdsInfo.PicCount, 10);
    // Eight thumbnails fit on a page, so 10 pictures fill one page and put 2 on a second: {8, 2}.
    EXPECT_EQ(r->PageCount, 2);
    EXPECT_EQ(thumbCounts(*r), (std::vector<int>{8, 2}));
    EXPECT_EQ(r->PdsPages[0].ThumbsPerRow, 4);
    // Each page's row width is capped by its own count: 2 thumbnails give a row of 2.
    EXPECT_EQ(r->PdsPages[1].ThumbsPerRow, 2);
    EXPECT_EQ(r->PdsPages[2].ThumbCount, 0);
    EXPECT_EQ(toCp932(r->PdsPages[0].SubTitle), QByteArray::fromHex("82BB82CC817C8250"));
    EXPECT_EQ(r->PdsPages[11].ButtonTitle, QStringLiteral("その－１２"));
    EXPECT_EQ(r->PdsInfo.RootFolder, a.album.PdsBaseFolder + QStringLiteral("/My HomePages"));
    EXPECT_EQ(r->PdsInfo.FilePrefix, QStringLiteral("pic-"));
    EXPECT_EQ(r->PdsInfo.CopyrightText, QStringLiteral(" @ *** *** All Rights Reserved."));
    const PdsPictureSetting& first = r->PdsPictures[0];
    EXPECT_EQ(first.FileName, QStringLiteral("p01.jpg"));
    EXPECT_EQ(first.PicSizeMm, 320);
    EXPECT_EQ(first.FrameSizeMm, 450);
    // The size name's CP932 form is checked by its byte count, not by its characters.
    EXPECT_EQ(toCp932(first.SizeName)->size(), 12);
    // Entries past PicCount and PageCount must equal the empty values, even as far as page 150.
    EXPECT_EQ(r->PdsPictures[10], EmptyPdsPicture());
    EXPECT_EQ(r->PdsPages[150], EmptyPdsPage());

    save(*r, a);
    const QByteArray file = test::readFile(a.path());
    ASSERT_GT(file.size(), 100);
    EXPECT_EQ(file.left(35), orvi::signatureBytes());
    // The first text after the signature is RootFolder, with its 2-byte count.
    const QByteArray root = *toCp932(r->PdsInfo.RootFolder);
    // Text fields begin with a little-endian 16-bit byte count, so a 30-byte root is stored as 1E
    // 00 at offsets 35 and 36.
    EXPECT_EQ(uint8_t(file[35]) | (uint8_t(file[36]) << 8), root.size());
    EXPECT_EQ(file.mid(37, root.size()), root);
    // Two 2-byte values lie between the root's bytes and the prefix's bytes; with a 30-byte root,
    // "pic-" starts at 37 + 30 + 4 = 71.
    EXPECT_EQ(file.mid(37 + root.size() + 2 + 2, 4), QByteArrayLiteral("pic-"));
    // EncodePdsInfo must produce exactly the bytes that SavePdsInfo put on disk.
    EXPECT_EQ(EncodePdsInfo(*r), file);

    auto back = std::make_unique<PdsRecords>();
    ASSERT_EQ(LoadPdsInfo(*back, a.album), 0);
    EXPECT_EQ(back->PdsInfo, r->PdsInfo);
    EXPECT_EQ(back->PageCount, r->PageCount);
    EXPECT_EQ(back->PdsPages, r->PdsPages);
    EXPECT_EQ(back->PdsPictures, r->PdsPictures);
}

TEST(PdsRecords, AMovieEndsTheExhibitionAndAnEmptyAlbumHasNoPages)
{
    TestAlbum a({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("m.avi"), QStringLiteral("c.jpg")});
    auto r = defaultsFor(a);
    // The exhibition stops at the first movie, so c.jpg after m.avi is left out and 2 pictures
    // remain.
    EXPECT_EQ(r->PdsInfo.PicCount, 2);
    EXPECT_EQ(thumbCounts(*r), (std::vector<int>{2}));

    TestAlbum empty({});
    auto e = defaultsFor(empty);
    EXPECT_EQ(e->PdsInfo.PicCount, 0);
    EXPECT_EQ(e->PageCount, 0);
}

TEST(PdsRecords, ReaderFitsStoredSettingsToTheAlbumsPictures)
{
    struct Case
    {
        const char* what;
        QStringList stored;
        QStringList album;
        QStringList exhibited;
        std::vector<int> pages;
    };
    // In each case the stored names are saved, the album is changed to the album names, and the
    // reload must show the exhibited names on the listed pages.
    const QStringList abc{"A", "B", "C"};
    const std::vector<Case> cases{
        {"unchanged", abc, abc, abc, {3}},
        {"all renamed: defaults for every picture", abc, {"X", "Y", "Z", "W"}, {"X", "Y", "Z", "W"}, {4}},
        {"one renamed: the walk goes on past it", abc, {"A", "B2", "C", "D"}, {"A", "B2", "C", "D"}, {4}},
        {"one inserted", abc, {"A", "X", "B", "C", "D"}, {"A", "X", "B", "C"}, {4}},
        {"last deleted", abc, {"A", "C"}, {"A", "C"}, {2}},
        {"appended pictures stay out", abc, {"A", "B", "C", "D"}, abc, {3}},
        {"last of ten deleted", numbered(10), numbered(9), numbered(9), {8, 1}},
        {"added pictures fill the last page, then new ones",
         numbered(7),
         QStringList{"x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8", "x9", "x10", "x11", "x12"},
         {"x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8", "x9", "x10", "x11", "x12"},
         {8, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestAlbum a(c.stored);
        auto r = defaultsFor(a);
        // After the reload, only a picture named like the first stored one may carry 123; every
        // other picture must have the default 320.
        r->PdsPictures[0].PicSizeMm = 123; // marks the first stored setting
        save(*r, a);
        a.setPictures(c.album);
        auto fitted = std::make_unique<PdsRecords>();
        ASSERT_EQ(LoadPdsInfo(*fitted, a.album), 0);
        EXPECT_EQ(exhibited(*fitted), c.exhibited);
        EXPECT_EQ(thumbCounts(*fitted), c.pages);
        for (int k = 0; k < fitted->PdsInfo.PicCount; ++k) {
            const bool firstStored = fitted->PdsPictures[size_t(k)].FileName == c.stored[0];
            EXPECT_EQ(fitted->PdsPictures[size_t(k)].PicSizeMm, firstStored ? 123 : 320) << k;
        }
    }
}

// The stored pages hold 2 and 1. Of the 11 new pictures, 7 fill page 1 up to 8, and the 1 left
// over opens page 2: {2, 8, 1}.
TEST(PdsRecords, ReaderAddsPicturesToTheLastPageAndBeyondWithFourInARow)
{
    // 3 stored on pages of 2 and 1; the album's names all changed, so 11 pictures join.
    TestAlbum a({"A", "B", "C"});
    auto r = defaultsFor(a);
    r->PdsPages[0].ThumbCount = 2;
    r->PdsPages[0].ThumbsPerRow = 2;
    r->PdsPages[1].ThumbCount = 1;
    r->PdsPages[1].ThumbsPerRow = 1;
    r->PdsPages[2].SubTitle = QStringLiteral("kept");
    r->PageCount = 2;
    save(*r, a);
    QStringList renamed;
    for (int i = 0; i < 11; ++i)
        renamed << QStringLiteral("n%1").arg(i);
    a.setPictures(renamed);
    auto fitted = std::make_unique<PdsRecords>();
    ASSERT_EQ(LoadPdsInfo(*fitted, a.album), 0);
    EXPECT_EQ(thumbCounts(*fitted), (std::vector<int>{2, 8, 1}));
    EXPECT_EQ(fitted->PdsPages[0].ThumbsPerRow, 2);
    // Page 1 had a row of 1 but now holds 8, so it is given the default row of 4.
    EXPECT_EQ(fitted->PdsPages[1].ThumbsPerRow, 4);
    EXPECT_EQ(fitted->PdsPages[2].ThumbsPerRow, 4);
    // A page that becomes used again keeps the stored text it had beyond PageCount.
    EXPECT_EQ(fitted->PdsPages[2].SubTitle, QStringLiteral("kept"));
}

// Picture numbers start at 1. The save records each referenced picture by name, and the load turns
// each name into the picture's number in the new order.
TEST(PdsRecords, ReaderRenumbersPicturesByTheirStoredNames)
{
    TestAlbum a({"A", "B", "C", "D"});
    auto r = defaultsFor(a);
    r->PdsInfo.ThumbLogoPicNo = 2; // B
    r->PdsInfo.DispLogoPicNo = 7;  // a logo beyond the album: its name is kept
    r->PdsInfo.DispLogoFile = QStringLiteral("pic-7.gif");
    r->PdsPages[0].BgPicNo = 3;       // C
    r->PdsPictures[0].FramePicNo = 4; // D
    r->PdsPictures[1].BgPicNo = 1;    // A
    save(*r, a);
    // SavePdsInfo fills the name fields in r itself.
    EXPECT_EQ(r->PdsInfo.ThumbLogoFile, QStringLiteral("B"));
    EXPECT_EQ(r->PdsInfo.DispLogoFile, QStringLiteral("pic-7.gif"));
    EXPECT_EQ(r->PdsPages[0].BgPicFile, QStringLiteral("C"));
    EXPECT_EQ(r->PdsPictures[0].FramePicFile, QStringLiteral("D"));

    a.setPictures({"D", "C", "B", "A"});
    auto back = std::make_unique<PdsRecords>();
    ASSERT_EQ(LoadPdsInfo(*back, a.album), 0);
    EXPECT_EQ(back->PdsInfo.ThumbLogoPicNo, 3);
    EXPECT_EQ(back->PdsInfo.DispLogoPicNo, 7);
    EXPECT_EQ(back->PdsPages[0].BgPicNo, 2);
    // Pictures follow the album's order: entry 0 is now D's setting.
    EXPECT_EQ(exhibited(*back), (QStringList{"D", "C", "B", "A"}));
    // A's setting (stored entry 0) is now entry 3, and its frame D is now picture 1.
    EXPECT_EQ(back->PdsPictures[3].FramePicNo, 1);
    // B's setting is now entry 2, and its background A is now picture 4.
    EXPECT_EQ(back->PdsPictures[2].BgPicNo, 4);
}

// Every damaged copy starts from the good file, so each case breaks one thing only.
TEST(PdsRecords, UnreadableFilesLeaveTheRecordsUntouched)
{
    TestAlbum a(numbered(10));
    auto good = defaultsFor(a);
    save(*good, a);
    const QByteArray whole = test::readFile(a.path());

    QByteArray foreignSignature = whole;
    foreignSignature[3] = 'X';
    QByteArray otherTail = whole; // the signature's last 8 characters are not compared
    otherTail[30] = 'Q';
    QByteArray zeroPages = whole; // pictures to add but no page to put them on
    {
        auto r = defaultsFor(a);
        r->PageCount = 0;
        r->PdsInfo.PicCount = 3;
        for (int k = 0; k < 3; ++k)
            r->PdsPictures[size_t(k)].FileName = QStringLiteral("gone%1").arg(k);
        // EncodePdsInfo gives a value that is dereferenced here to get its bytes.
        zeroPages = *EncodePdsInfo(*r);
    }
    QByteArray hugeText = whole; // RootFolder claims more bytes than the file has
    hugeText[35] = char(0xFF);
    hugeText[36] = char(0xFF);
    QByteArray badSum = whole; // pages holding more pictures than stored
    {
        auto r = defaultsFor(a);
        // The pages now add up to 8 + 5 = 13 against 10 stored pictures.
        r->PdsPages[1].ThumbCount = 5;
        badSum = *EncodePdsInfo(*r);
    }

    struct Case
    {
        const char* what;
        QByteArray bytes;
        int result;
    };
    const std::vector<Case> cases{
        {"a text file", QByteArrayLiteral("hello, this is just some text in a file\r\n"), 1},
        {"another signature", foreignSignature, 1},
        {"cut inside the picture records", whole.left(whole.size() - 10), 1},
        {"cut inside the signature", whole.left(20), 1},
        {"a text longer than the file", hugeText, 1},
        {"no pages for the pictures", zeroPages, 1},
        {"pages that do not add up", badSum, 1},
        {"the signature's tail differs", otherTail, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(test::writeFile(a.path(), c.bytes));
        auto r = std::make_unique<PdsRecords>();
        r->PdsInfo.FilePrefix = QStringLiteral("untouched");
        // A result of 1 must leave even FilePrefix, which comes early in the file, unchanged.
        EXPECT_EQ(LoadPdsInfo(*r, a.album), c.result);
        if (c.result == 1) {
            EXPECT_EQ(r->PdsInfo.FilePrefix, QStringLiteral("untouched"));
        }
    }

    // A missing file and an empty folder path both give 1.
    QFile::remove(a.path());
    auto r = std::make_unique<PdsRecords>();
    EXPECT_EQ(LoadPdsInfo(*r, a.album), 1);
    a.album.AlbSFolder.clear();
    EXPECT_EQ(LoadPdsInfo(*r, a.album), 1);
    // With no folder, pdstpr_pn gives an empty string instead of a count.
    EXPECT_EQ(pdstpr_pn(*r, a.album), QString());
}

// edited reports whether the album's record was changed, so the caller can save the album too.
TEST(PdsRecords, SaveCopiesTheFirstPagesCommentIntoAnAlbumWithoutOne)
{
    TestAlbum a(numbered(3));
    auto r = defaultsFor(a);
    bool edited = false;
    ASSERT_EQ(SavePdsInfo(*r, a.album, edited), 0);
    EXPECT_FALSE(edited); // both empty

    r->PdsPages[0].TopComment = QStringLiteral("春の庭");
    ASSERT_EQ(SavePdsInfo(*r, a.album, edited), 0);
    EXPECT_TRUE(edited);
    EXPECT_EQ(a.record.AlbComment, QStringLiteral("春の庭"));

    // The flag is cleared by hand, because the second save set it.
    edited = false;
    r->PdsPages[0].TopComment = QStringLiteral("夏");
    ASSERT_EQ(SavePdsInfo(*r, a.album, edited), 0);
    EXPECT_FALSE(edited); // the album has its own comment now
    EXPECT_EQ(a.record.AlbComment, QStringLiteral("春の庭"));
}

TEST(PdsRecords, FailedSavesKeepTheEarlierFile)
{
    TestAlbum a(numbered(4));
    auto r = defaultsFor(a);
    save(*r, a);
    const QByteArray before = test::readFile(a.path());

    bool edited = false;
    r->PdsInfo.FilePrefix = QStringLiteral("new-");
    // The write is made to fail while the test's failure value is set, and 0 turns this off again.
    setWriteFailureForTests(28); // a full disk
    EXPECT_EQ(SavePdsInfo(*r, a.album, edited), 1);
    setWriteFailureForTests(0);
    EXPECT_EQ(test::readFile(a.path()), before);

    // A save that cannot encode must not touch the file, and no temporary file may be left in the
    // folder.
    r->PdsPictures[1].BgPicNo = 301; // no picture number can be that
    EXPECT_EQ(SavePdsInfo(*r, a.album, edited), 1);
    EXPECT_EQ(test::readFile(a.path()), before);
    r->PdsPictures[1].BgPicNo = 0;

    r->PdsInfo.TopLinkFile = QStringLiteral("😀"); // no CP932 form
    EXPECT_EQ(SavePdsInfo(*r, a.album, edited), 1);
    EXPECT_EQ(test::readFile(a.path()), before);
    EXPECT_FALSE(QDir(a.album.AlbSFolder).entryList(QDir::Files | QDir::Hidden).join(',').contains("zvtmp"));

    // With no folder, the save returns 1.
    a.album.AlbSFolder.clear();
    EXPECT_EQ(SavePdsInfo(*r, a.album, edited), 1);
}

// A text the load cannot decode but no one edits must be written back byte for byte, not replaced.
TEST(PdsRecords, AnUnchangedDamagedTextIsWrittenBackWithItsBytes)
{
    TestAlbum a(numbered(2));
    auto r = defaultsFor(a);
    r->PdsInfo.CopyrightText = QStringLiteral("ABCD");
    save(*r, a);
    QByteArray bytes = test::readFile(a.path());
    const qsizetype at = bytes.indexOf("ABCD");
    ASSERT_GT(at, 0);
    // Offset at is 'A', so the damaged pair takes the places of B and C.
    bytes[at + 1] = char(0x81); // a lead byte followed by a byte no character has
    bytes[at + 2] = char(0x20);
    ASSERT_TRUE(test::writeFile(a.path(), bytes));

    auto back = std::make_unique<PdsRecords>();
    ASSERT_EQ(LoadPdsInfo(*back, a.album), 0);
    save(*back, a);
    EXPECT_EQ(test::readFile(a.path()), bytes);
}

// Only the signature's first characters tell the file; the rest is the file's own and a save
// keeps it (in any letter case).
TEST(PdsRecords, ASaveKeepsTheSignatureItRead)
{
    // The signature is 35 bytes: the first 27 are compared without regard to case, and the last 8
    // are the file's own.
    TestAlbum a(numbered(2));
    auto r = defaultsFor(a);
    save(*r, a);
    QByteArray bytes = test::readFile(a.path());
    const QByteArray signature = bytes.left(35);
    ASSERT_TRUE(signature.endsWith("        "));
    // Lowercased leading bytes and a changed tail together must still load, and the save must
    // write them back exactly.
    bytes.replace(0, 35, signature.left(27).toLower() + "Own word");
    ASSERT_TRUE(test::writeFile(a.path(), bytes));

    auto back = std::make_unique<PdsRecords>();
    ASSERT_EQ(LoadPdsInfo(*back, a.album), 0);
    save(*back, a);
    EXPECT_EQ(test::readFile(a.path()), bytes);
}

// pdstpr_pn reads the file and gives the stored picture count as text; it also loads the stored
// settings over the records it is given.
TEST(PdsRecords, StoredPictureCountIsReadWithTheStoredSettings)
{
    TestAlbum a(numbered(5));
    auto r = defaultsFor(a);
    r->PdsInfo.FilePrefix = QStringLiteral("ten-");
    save(*r, a);
    auto other = defaultsFor(a);
    other->PdsInfo.FilePrefix = QStringLiteral("edited-");
    EXPECT_EQ(pdstpr_pn(*other, a.album), QStringLiteral("5"));
    EXPECT_EQ(other->PdsInfo.FilePrefix, QStringLiteral("ten-"));
}
