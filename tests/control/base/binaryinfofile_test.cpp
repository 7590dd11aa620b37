/*
 * Tests for writing and reading the binary album information file, kept as PicInfo3.afi in the
 * album's sFolder. Each test builds an album and a picture table from the shared fixtures and then
 * does one of two things. Some save through SaveAlbumInfo and read back with ReadPicInfo3. Others
 * call encodePicInfo3 and decodePicInfo3 directly on bytes. Together they pin down the byte
 * layout, round-tripping, how spare values and out-of-range picture counts behave, signature
 * matching, file attributes, overwriting and the main program's options.
 */
#include "control/base/albuminfofiles.h"
#include "control/base/binaryinfofile.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/text/cp932.h"
#include "tests/control/base/infofixtures.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace orvi;
using namespace orvi::test;

namespace {

// Builds the path of the binary file that SaveAlbumInfo writes into the album's sFolder.
QString afiPath(const QString& folder)
{
    return folder + QStringLiteral("/sFolder/PicInfo3.afi");
}

QString albumFolder()
{
    // The folder is created here so a save can write into it.
    const QString folder = zv::test::tempDir() + QStringLiteral("/Trip");
    QDir().mkpath(folder);
    return folder;
}

} // namespace

TEST(PicInfo3, WorkedExampleIsByteExactOnDisk)
{
    const QString folder = albumFolder();
    AlbumInfo album = tripAlbum();
    auto pictures = sampleTable(2);
    ASSERT_TRUE(SaveAlbumInfo(folder, album, *pictures, false).ok());

    const QByteArray bytes = zv::test::readFile(afiPath(folder));
    const QByteArray expected = workedExampleBytes();
    // The 35 bytes of signature and padding plus the 34-byte album record make 69
    // (2+4+2+8+2+4+2+2+4+4 for the album record).
    EXPECT_EQ(bytes.left(69).toHex(' '), expected.toHex(' '));
    // Then picture 0's FileName: "a,b.jpg", 7 bytes.
    EXPECT_EQ(bytes.mid(69, 9), QByteArray::fromHex("0700") + QByteArray("a,b.jpg"));
    // All 300 records follow; 298 of them are empty ones of 96 bytes.
    const auto encoded = encodePicInfo3(tripAlbum(), *sampleTable(2));
    ASSERT_TRUE(encoded.has_value());
    EXPECT_EQ(bytes, *encoded);
    // The file ends with records in the fixed empty form, so its last 96 bytes match those of an
    // encoding with no pictures at all.
    EXPECT_EQ(bytes.right(96), encodePicInfo3(AlbumInfo{}, PictureTable{})->right(96));
}

TEST(PicInfo3, SavedAlbumReadsBackFieldForField)
{
    const QString folder = albumFolder();
    AlbumInfo album = tripAlbum();
    album.AlbComment = QStringLiteral("一行目\r\n二行目");
    album.ReadOnlyAlb = true;
    album.ExAlbInfo0 = QVariant::fromValue<short>(7);
    auto pictures = sampleTable(2);
    (*pictures)[2] = samplePicture(9); // beyond PicN: written as the empty record, never read back
    const AlbumInfo savedAlbum = album;
    // Copies taken before encoding, so the checks compare against the values as they were handed
    // in.
    const auto savedPictures = std::make_unique<PictureTable>(*pictures);

    const QByteArray bytes = *encodePicInfo3(album, *pictures);
    // The picture placed beyond PicN must not reach the bytes; its Title would show up in CP932 if
    // it did.
    EXPECT_FALSE(bytes.contains(*zv::toCp932(samplePicture(9).Title)));
    EXPECT_EQ(bytes.size(), encodePicInfo3(album, *savedPictures)->size());
    AlbumInfo back;
    auto table = std::make_unique<PictureTable>();
    (*table)[2].Title = QStringLiteral("keep");
    ASSERT_TRUE(decodePicInfo3(bytes, back, *table));
    EXPECT_EQ(back, savedAlbum);
    // Equality alone would not show the stored type, so the Short type of the spare album value is
    // checked separately.
    EXPECT_EQ(back.ExAlbInfo0.typeId(), QMetaType::Short);
    EXPECT_EQ((*table)[0], (*savedPictures)[0]);
    EXPECT_EQ((*table)[1], (*savedPictures)[1]);
    EXPECT_EQ((*table)[2].Title, QStringLiteral("keep"));
    EXPECT_EQ((*table)[1].OpPicInfo3.toString(), QStringLiteral("x")); // a binary read keeps the stored type
}

TEST(PicInfo3, SaveEmptiesTheSpareValuesTheTextFileLeavesOut)
{
    const QString folder = albumFolder();
    AlbumInfo album = tripAlbum();
    album.ExAlbInfo0 = QVariant::fromValue<short>(7);
    album.ExAlbInfo1 = QVariant::fromValue<int>(8);
    auto pictures = sampleTable(3); // picture 2 is beyond PicN
    ASSERT_TRUE(SaveAlbumInfo(folder, album, *pictures, false).ok());
    // After the save, the spare values in use have been replaced by empty texts in the caller's
    // own records.
    EXPECT_EQ(album.ExAlbInfo0, QVariant(QString(QLatin1String(""))));
    EXPECT_EQ(album.ExAlbInfo1, QVariant(QString(QLatin1String(""))));
    EXPECT_EQ((*pictures)[0].OpPicInfo3, QVariant(QString(QLatin1String(""))));
    EXPECT_EQ((*pictures)[1].OpPicInfo3, QVariant(QString(QLatin1String(""))));
    EXPECT_EQ((*pictures)[2].OpPicInfo3, QVariant(QStringLiteral("x"))); // not in use: left alone
    // OpPicInfo2 is not one of the emptied values.
    EXPECT_EQ((*pictures)[1].OpPicInfo2.toInt(), -25);

    // The binary file written before still holds the values as they were.
    AlbumInfo back;
    auto table = std::make_unique<PictureTable>();
    // ReadPicInfo3 returns -1 when it reads the file, as these tests expect. The binary file from
    // the first save still holds 7 and "x", so it was written before the values were emptied.
    ASSERT_EQ(ReadPicInfo3(folder, back, *table), -1);
    EXPECT_EQ(back.ExAlbInfo0, QVariant::fromValue<short>(7));
    EXPECT_EQ((*table)[1].OpPicInfo3, QVariant(QStringLiteral("x")));

    // A second save stores empty texts for them.
    ASSERT_TRUE(SaveAlbumInfo(folder, album, *pictures, false).ok());
    ASSERT_EQ(ReadPicInfo3(folder, back, *table), -1);
    EXPECT_EQ(back.ExAlbInfo0, QVariant(QString(QLatin1String(""))));
    // The emptied spare value comes back as a Short holding 0, not as text.
    EXPECT_EQ((*table)[1].OpPicInfo3.typeId(), QMetaType::Short); // empty text read back as the default 0
}

TEST(PicInfo3, EmptySpareValuesReadBackAsTheirDefaults)
{
    AlbumInfo album = tripAlbum();
    auto pictures = sampleTable(2);
    // Null QVariants encode as empty values and decode to per-field defaults: 1 for OpPicInfo0 and
    // 1, and 0 for OpPicInfo2 and 3. A stored text such as "0" keeps its text type.
    for (PictureInfo& p : *pictures)
        p.OpPicInfo0 = p.OpPicInfo1 = p.OpPicInfo2 = p.OpPicInfo3 = QVariant();
    (*pictures)[1].OpPicInfo0 = QStringLiteral("0");
    AlbumInfo back;
    auto table = std::make_unique<PictureTable>();
    ASSERT_TRUE(decodePicInfo3(*encodePicInfo3(album, *pictures), back, *table));
    EXPECT_EQ((*table)[0].OpPicInfo0, QVariant::fromValue<short>(1));
    EXPECT_EQ((*table)[0].OpPicInfo1, QVariant::fromValue<short>(1));
    EXPECT_EQ((*table)[0].OpPicInfo2, QVariant::fromValue<short>(0));
    EXPECT_EQ((*table)[0].OpPicInfo3, QVariant::fromValue<short>(0));
    EXPECT_EQ((*table)[1].OpPicInfo0, QVariant(QStringLiteral("0")));
}

TEST(PicInfo3, PicNOutsideTheTableIsNotReadButFillsTheAlbumRecord)
{
    // Both 301 and -1 lie outside the table. The album record is still decoded, PicN included, but
    // no picture is read and decoding reports failure.
    for (int16_t picN : {int16_t(301), int16_t(-1)}) {
        AlbumInfo album = tripAlbum();
        album.PicN = picN;
        AlbumInfo back;
        auto table = std::make_unique<PictureTable>();
        EXPECT_FALSE(decodePicInfo3(*encodePicInfo3(album, *sampleTable(2)), back, *table)) << picN;
        EXPECT_EQ(back.AlbTitle, QStringLiteral("旅行"));
        EXPECT_EQ(back.PicN, picN);
        EXPECT_TRUE((*table)[0].FileName.isEmpty());
    }
    AlbumInfo empty = tripAlbum();
    empty.PicN = 0;
    AlbumInfo back;
    auto table = std::make_unique<PictureTable>();
    // A count of zero is valid: decoding succeeds and reads no pictures.
    EXPECT_TRUE(decodePicInfo3(*encodePicInfo3(empty, *sampleTable(2)), back, *table));
    EXPECT_TRUE((*table)[0].FileName.isEmpty());
}

TEST(PicInfo3, SignatureComparesOnlyItsFirst27CharactersIgnoringCase)
{
    const QByteArray good = *encodePicInfo3(tripAlbum(), *sampleTable(2));
    AlbumInfo back;
    auto table = std::make_unique<PictureTable>();
    QByteArray upper = good;
    // Upper-casing the first 12 signature characters still decodes, since the comparison ignores
    // case.
    upper.replace(0, 12, "ZENDRAVOLIST");
    EXPECT_TRUE(decodePicInfo3(upper, back, *table));
    QByteArray tail = good;
    // Bytes 27 to 34 are padding that is not compared, so they may hold anything without changing
    // the result.
    tail.replace(27, 8, "WORD 123");
    AlbumInfo tailBack;
    auto tailTable = std::make_unique<PictureTable>();
    EXPECT_TRUE(decodePicInfo3(tail, tailBack, *tailTable));
    EXPECT_EQ(tailBack, back);
    EXPECT_EQ((*tailTable)[1], (*table)[1]);
    QByteArray other = good;
    // Changing byte 26, the last of the 27 compared characters, makes the file unreadable.
    other[26] = 'x';
    EXPECT_FALSE(decodePicInfo3(other, back, *table));
}

TEST(PicInfo3, ReaderFindsOnlyAPlainFileAndTheSaveMakesItPlain)
{
    const QString folder = albumFolder();
    AlbumInfo album = tripAlbum();
    auto pictures = sampleTable(2);
    ASSERT_TRUE(SaveAlbumInfo(folder, album, *pictures, false).ok());
    AlbumInfo back;
    auto table = std::make_unique<PictureTable>();
    ASSERT_EQ(ReadPicInfo3(folder, back, *table), -1);

    ASSERT_TRUE(zv::setFileAttributes(afiPath(folder), zv::Attr::Hidden | zv::Attr::ReadOnly).ok());
    // A hidden, read-only file is not found, and ReadPicInfo3 returns 0. The next save then leaves
    // the file with no attributes, so it reads again.
    EXPECT_EQ(ReadPicInfo3(folder, back, *table), 0);

    album.AlbTitle = QStringLiteral("新しい題");
    ASSERT_TRUE(SaveAlbumInfo(folder, album, *pictures, false).ok());
    EXPECT_EQ(zv::fileAttributes(afiPath(folder)), 0);
    ASSERT_EQ(ReadPicInfo3(folder, back, *table), -1);
    EXPECT_EQ(back.AlbTitle, QStringLiteral("新しい題"));
}

TEST(PicInfo3, SavingOverALongerFileLeavesNoOldTail)
{
    const QString folder = albumFolder();
    QDir().mkpath(folder + QStringLiteral("/sFolder"));
    // A 100000-byte file already in place must be cut down to exactly the new encoding.
    ASSERT_TRUE(zv::test::writeFile(afiPath(folder), QByteArray(100000, 'z')));
    AlbumInfo album = tripAlbum();
    auto pictures = sampleTable(2);
    ASSERT_TRUE(SaveAlbumInfo(folder, album, *pictures, false).ok());
    EXPECT_EQ(zv::test::readFile(afiPath(folder)), *encodePicInfo3(tripAlbum(), *sampleTable(2)));
}

TEST(PicInfo3, MainProgramVariantsReadAGivenFileAndSkipHiddenAlbumFolders)
{
    const QString folder = albumFolder();
    AlbumInfo album = tripAlbum();
    auto pictures = sampleTable(2);
    ASSERT_TRUE(SaveAlbumInfo(folder, album, *pictures, false).ok());
    ASSERT_TRUE(zv::setFileAttributes(folder, zv::Attr::Hidden).ok());

    AlbumInfo back;
    auto table = std::make_unique<PictureTable>();
    const InfoFileOptions program = InfoFileOptions::mainProgram({});
    // With its default options the control reads a hidden album folder; options from
    // InfoFileOptions::mainProgram make the same read return 0.
    EXPECT_EQ(ReadPicInfo3(folder, back, *table), -1);         // the control accepts a hidden album folder
    EXPECT_EQ(ReadPicInfo3(folder, back, *table, program), 0); // the main program does not

    const QString copy = zv::test::tempDir() + QStringLiteral("/elsewhere.afi");
    ASSERT_TRUE(QFile::copy(afiPath(folder), copy));
    // Given an explicit file path, the main-program read ignores the empty folder and reads that
    // file.
    EXPECT_EQ(ReadPicInfo3(QString(), back, *table, program, copy), -1);
    EXPECT_EQ(back.AlbTitle, QStringLiteral("旅行"));
}
