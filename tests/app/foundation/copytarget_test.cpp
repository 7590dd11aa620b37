// The checks of a target folder for a made copy and the clean-up of what a picture of the
// same name left behind; also the shooting date written into a copy without Exif data.

#include "app/foundation/albumfiles.h"
#include "app/foundation/copytarget.h"
#include "app/foundation/exifdateblock.h"
#include "control/base/derivednames.h"
#include "platform/exif/exifdatewriter.h"
#include "platform/text/datevalue.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cmath>

namespace zv {
namespace {

class CopyTarget : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = test::tempDir();
        album = root + QStringLiteral("/Trip");
        QDir().mkpath(album);
        input.title = QStringLiteral("トリミング");
        input.readOnlyHint = QStringLiteral("ヒント");
        input.openAlbFolder = album;
        input.openMode = QStringLiteral("Writable");
        input.picN = 10;
        input.types = PictureTypes{{QStringLiteral("jpg"), QStringLiteral("png")}, 0};
        test::prompt().clear();
    }
    QString check(const QString& target)
    {
        test::prompt().clear();
        input.targetPath = target;
        const bool ok = CheckCopyTarget(input);
        const QStringList shown = test::prompt().shownTexts();
        EXPECT_EQ(ok, shown.isEmpty()) << qPrintable(target);
        return shown.value(0);
    }
    void fill(const QString& folder, int pictures, const char* pattern = "p%1.jpg")
    {
        QDir().mkpath(folder);
        for (int i = 0; i < pictures; ++i)
            QFile(folder + QLatin1Char('/') + QString::fromLatin1(pattern).arg(i)).open(QIODevice::WriteOnly);
    }

    QString root;
    QString album;
    CopyTargetInput input;
};

TEST_F(CopyTarget, OpenAlbumChecksInTheirOrder)
{
    // The open album is recognised by its exact path: a folder whose name differs only
    // in case is another album, judged by its own information.
    input.openAlbFolder = album.toUpper();
    input.picN = 300;
    EXPECT_EQ(check(album + QStringLiteral("/x.jpg")), QString());
    input.openAlbFolder = album;
    EXPECT_EQ(check(album + QStringLiteral("/x.jpg")),
              QStringLiteral("コピー先のアルバムは制限枚数の 300 枚を超えます。"));
    input.picN = 10;
    input.openMode = QStringLiteral("readonly");
    EXPECT_EQ(check(album + QStringLiteral("/x.jpg")),
              QStringLiteral("現在このアルバムは\"リードオンリーモード\"で開かれています。\r\nヒント"));
    input.readOnlyHint.clear();
    EXPECT_EQ(check(album + QStringLiteral("/x.jpg")),
              QStringLiteral("現在このアルバムは\"リードオンリーモード\"で開かれています。"));
    input.openMode = QStringLiteral("Writable");
    input.picN = 300;
    EXPECT_EQ(check(album + QStringLiteral("/x.jpg")),
              QStringLiteral("コピー先のアルバムは制限枚数の 300 枚を超えます。"));
    input.picN = 299;
    EXPECT_EQ(check(album + QStringLiteral("/x.jpg")), QString());
    input.nonStockOpen = true;
    EXPECT_EQ(
        check(album + QStringLiteral("/x.jpg")),
        QStringLiteral("このアルバムはストック情報を保存しないモードで開かれています。\r\n保存先を変更してください。"));
    // The flag concerns the open album only.
    EXPECT_EQ(check(root + QStringLiteral("/x.jpg")), QString());
}

TEST_F(CopyTarget, PlainFoldersCountTheirPictures)
{
    const QString plain = root + QStringLiteral("/plain");
    fill(plain, 299);
    fill(plain, 5, "note%1.txt");
    EXPECT_EQ(check(plain + QStringLiteral("/x.jpg")), QString());
    QFile(plain + QStringLiteral("/last.png")).open(QIODevice::WriteOnly);
    EXPECT_EQ(check(plain + QStringLiteral("/x.jpg")),
              QStringLiteral("コピー先のフォルダは制限枚数の 300 枚を超えます。"));
}

TEST_F(CopyTarget, OtherAlbumsAreJudgedByTheirInformation)
{
    const QString other = root + QStringLiteral("/Other");
    QDir().mkpath(other);
    orvi::AlbumInfo info;
    orvi::PictureTable table{};
    info.PicN = 0;
    info.ReadOnlyAlb = true;
    ASSERT_TRUE(SaveAlbumInfo(other, info, table));
    EXPECT_EQ(check(other + QStringLiteral("/x.jpg")),
              QStringLiteral("コピー先のアルバムは編集不可に設定されています。"));
    info.ReadOnlyAlb = false;
    info.PicN = 300;
    for (int i = 0; i < 300; ++i)
        table[size_t(i)].FileName = QStringLiteral("p%1.jpg").arg(i);
    info.IndexPicNo = 0;
    ASSERT_TRUE(SaveAlbumInfo(other, info, table));
    EXPECT_EQ(check(other + QStringLiteral("/x.jpg")),
              QStringLiteral("コピー先のアルバムは制限枚数の 300 枚を超えます。"));
}

TEST_F(CopyTarget, DerivedFilesOfTheNameGo)
{
    const QString base = orvi::GetThumbnailBasePath(album, QStringLiteral("IMG_0001.jpg"));
    QDir().mkpath(album + QStringLiteral("/sFolder"));
    QDir().mkpath(album + QStringLiteral("/pFolder"));
    const QStringList gone = {base + QStringLiteral(".jpg"), base + QStringLiteral("j.jpg"),
                              base + QStringLiteral(".bmp"),
                              album + QStringLiteral("/pFolder/IMG_0001jpg_p_800_600.jpg"),
                              album + QStringLiteral("/pFolder/IMG_0001jpg_ph_1024_768.jpg")};
    const QStringList stay = {album + QStringLiteral("/pFolder/IMG_0002jpg_p_800_600.jpg"),
                              album + QStringLiteral("/sFolder/IMG_0002jpgs.jpg")};
    for (const QString& f : gone + stay)
        ASSERT_TRUE(test::writeFile(f, QByteArray("x")));
    EXPECT_TRUE(DeleteTargetDerivedFiles(album + QStringLiteral("/IMG_0001.jpg"), QString()));
    for (const QString& f : gone)
        EXPECT_FALSE(QFile::exists(f)) << qPrintable(f);
    for (const QString& f : stay)
        EXPECT_TRUE(QFile::exists(f)) << qPrintable(f);
}

TEST(CopyTakeDate, ACopyWithoutExifGetsTheDate)
{
    const QString path = test::tempDir() + QStringLiteral("/copy.jpg");
    ASSERT_TRUE(test::writeFile(path, test::tinyJpeg(8, 6)));
    const QDateTime date(QDate(2004, 5, 6), QTime(7, 8, 9));
    ASSERT_TRUE(WriteCopyTakeDate(path, date));
    const auto position = exif::dateTimeOriginalPosition(test::readFile(path));
    ASSERT_TRUE(position);
    EXPECT_EQ(test::readFile(path).mid(*position, 19), QByteArray("2004:05:06 07:08:09"));
    EXPECT_FALSE(WriteCopyTakeDate(test::tempDir() + QStringLiteral("/none.jpg"), date));
}

// A copy that starts with an APP0 segment: a sound one is stepped over and the date block
// follows it; a damaged one (a length of 0 or 1, past the end, or not ending at a marker)
// leaves the copy exactly as it was instead of a block put inside the segment.
struct App0Case
{
    const char* what;
    int lengthField;   // -1: the segment's true length
    int trailingBytes; // bytes of the segment cut off or added after its length field
    bool dated;
};

class App0Table : public ::testing::TestWithParam<App0Case>
{
};

TEST_P(App0Table, TheBlockGoesOnlyAfterASoundSegment)
{
    const App0Case c = GetParam();
    const QByteArray made = test::tinyJpeg(8, 6);
    // The image after Qt's own leading APP0, from its next marker on.
    ASSERT_EQ(made.left(4), QByteArray("\xFF\xD8\xFF\xE0", 4));
    const int ownLength = (uchar(made[4]) << 8) | uchar(made[5]);
    const QByteArray image = made.mid(4 + ownLength);
    QByteArray payload("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14);
    payload.append(QByteArray(c.trailingBytes, '\0'));
    const int length = c.lengthField >= 0 ? c.lengthField : 2 + 14;
    QByteArray jpeg("\xFF\xD8\xFF\xE0", 4);
    jpeg.append(char(length >> 8)).append(char(length & 0xFF)).append(payload).append(image);

    const QDateTime date(QDate(2004, 5, 6), QTime(7, 8, 9));
    const QByteArray out = withExifDateBlock(jpeg, date);
    if (!c.dated) {
        EXPECT_EQ(out, jpeg) << c.what;
        return;
    }
    // The segment stays whole in front, the block follows it, the image after both.
    EXPECT_EQ(out.left(6 + 14 + c.trailingBytes), jpeg.left(6 + 14 + c.trailingBytes)) << c.what;
    EXPECT_EQ(out.mid(6 + 14 + c.trailingBytes, 2), QByteArray("\xFF\xE1", 2)) << c.what;
    EXPECT_TRUE(out.endsWith(image)) << c.what;
    const auto position = exif::dateTimeOriginalPosition(out);
    ASSERT_TRUE(position) << c.what;
    EXPECT_EQ(out.mid(*position, 19), QByteArray("2004:05:06 07:08:09")) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Segments, App0Table,
                         ::testing::Values(App0Case{"sound", -1, 0, true},
                                           App0Case{"sound with a longer payload", 2 + 14 + 9, 9, true},
                                           App0Case{"length 0", 0, 0, false}, App0Case{"length 1", 1, 0, false},
                                           App0Case{"running past the data", 0xFFF0, 0, false},
                                           App0Case{"ending inside the image data", 2 + 14 + 3, 0, false}));

TEST(CopyTakeDate, ACopyWithADamagedApp0IsLeftAsItWas)
{
    QByteArray damaged = test::tinyJpeg(8, 6);
    damaged[4] = 0;
    damaged[5] = 0;
    const QString path = test::tempDir() + QStringLiteral("/damaged.jpg");
    ASSERT_TRUE(test::writeFile(path, damaged));
    EXPECT_FALSE(WriteCopyTakeDate(path, QDateTime(QDate(2004, 5, 6), QTime(7, 8, 9))));
    EXPECT_EQ(test::readFile(path), damaged);
}

// A record whose shooting date is no date (a damaged value) or a year of five digits gives the
// copy no block: its entry would point past the block's end. The copy stays as it was.
TEST(CopyTakeDate, ADateWithoutItsNineteenCharactersAddsNoBlock)
{
    const QByteArray made = test::tinyJpeg(8, 6);
    for (const QDateTime& date : {dateTimeFromValue(std::nan("")), QDateTime(QDate(10000, 1, 2), QTime(3, 4, 5)),
                                  QDateTime(QDate(-5, 1, 2), QTime(3, 4, 5))}) {
        EXPECT_EQ(withExifDateBlock(made, date), made) << qPrintable(date.toString());
        const QString path = test::tempDir() + QStringLiteral("/undated.jpg");
        ASSERT_TRUE(test::writeFile(path, made));
        EXPECT_FALSE(WriteCopyTakeDate(path, date));
        EXPECT_EQ(test::readFile(path), made);
    }
}

} // namespace
} // namespace zv
