// What the user reads of a picture that cannot be shown whole: the readers' reasons for real
// damaged files of every type come out in Japanese, never in the readers' English.

#include "platform/imaging/imagefile.h"
#include "platform/imaging/imagereasons.h"
#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace zv {
namespace {

// Only the names of the file types stay in Latin letters.
bool readsAsJapanese(const QString& text)
{
    QString rest = text;
    rest.remove(QRegularExpression(QStringLiteral("JPEG|PNG|GIF|BMP|TIFF")));
    return !text.isEmpty() && !rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
}

QImage gradient(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 7 + y) & 255, (y * 5) & 255, (x * y) & 255));
    return image;
}

struct DamagedFile
{
    const char* name;
    const char* extension;
    std::function<QByteArray()> bytes;
};

class DamagedFileReason : public ::testing::TestWithParam<DamagedFile>
{
};

TEST_P(DamagedFileReason, IsToldInTheUsersWords)
{
    const DamagedFile& f = GetParam();
    const QString path = test::tempDir() + QStringLiteral("/damaged.") + QLatin1String(f.extension);
    ASSERT_TRUE(test::writeFile(path, f.bytes()));
    for (const bool reduced : {false, true}) {
        const ImageLoad load = reduced ? loadImageForSize(path, QSize(64, 48)) : loadImage(path);
        if (load.ok()) {
            // A reader that shows what decoded says why the rest is missing.
            ASSERT_FALSE(load.incomplete.isEmpty()) << "a damaged file read as whole, reduced " << reduced;
            const QString said = incompleteReasonForUser(load.incomplete);
            EXPECT_TRUE(said.startsWith(QStringLiteral("不完全な画像: "))) << said.toStdString();
            EXPECT_TRUE(readsAsJapanese(said.mid(8))) << load.incomplete.toStdString();
        } else {
            const QString said = imageReasonForUser(load.result);
            EXPECT_TRUE(readsAsJapanese(said)) << load.result.message.toStdString();
            // The reader's own reason is in the table, not left to the fallback of its status.
            if (load.result.message != QLatin1String("picture cannot be read"))
                EXPECT_NE(said, imageReasonForUser(ImageResult::failure(load.result.status, QString())))
                    << load.result.message.toStdString() << " reduced " << reduced;
        }
    }
}

QByteArray cut(const QByteArray& whole, int percent)
{
    return whole.left(whole.size() * percent / 100);
}

INSTANTIATE_TEST_SUITE_P(
    Types, DamagedFileReason,
    ::testing::Values(
        DamagedFile{"jpegCut", "jpg", [] { return cut(test::encodedByQt(gradient(320, 240), "jpeg", 90), 30); }},
        DamagedFile{"progressiveJpegCut", "jpg",
                    [] { return cut(test::progressiveCopy(test::encodedByQt(gradient(320, 240), "jpeg", 90)), 40); }},
        DamagedFile{"jpegHeaderOnly", "jpg", [] { return test::encodedByQt(gradient(320, 240), "jpeg").left(200); }},
        DamagedFile{"jpegClaimingHuge", "jpg",
                    [] { return test::jpegClaimingSize(test::tinyJpeg(16, 16), 65000, 65000); }},
        DamagedFile{"pngCut", "png", [] { return cut(test::encodedByQt(gradient(320, 240), "png"), 50); }},
        DamagedFile{"pngClaimingHuge", "png", [] { return test::pngHeaderClaiming(60000, 60000); }},
        DamagedFile{"gifCut", "gif",
                    [] { return cut(test::fileOfType(QStringLiteral("gif"), gradient(320, 240)), 50); }},
        DamagedFile{"bmpCut", "bmp", [] { return cut(test::encodedByQt(gradient(320, 240), "bmp"), 50); }},
        DamagedFile{"bmpClaimingHuge", "bmp", [] { return test::bmpHeaderClaiming(60000, 60000); }},
        DamagedFile{"tiffCut", "tif", [] { return cut(test::encodedByQt(gradient(320, 240), "tiff"), 50); }},
        DamagedFile{"emptyFile", "jpg", [] { return QByteArray(); }},
        DamagedFile{"textFile", "jpg", [] { return QByteArray("not a picture at all, only words\n"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A PNG with a byte of its data damaged (its chunk's check no longer holds) shows the rows
// before it, and says it is damaged.
QByteArray pngWithADamagedByte()
{
    QByteArray png = test::encodedByQt(gradient(320, 240), "png");
    const qsizetype idat = png.indexOf("IDAT");
    png[idat + 4 + 4000] = char(png[idat + 4 + 4000] ^ 0x10);
    return png;
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedFileReason,
                         ::testing::Values(DamagedFile{"pngByteDamaged", "png", pngWithADamagedByte}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImageReasons, ReaderTextsAndTheirFallbacks)
{
    struct Case
    {
        ImageResult result;
        const char* said;
    };
    const Case cases[] = {
        // A number after the reader's words does not hide them.
        {ImageResult::failure(ImageStatus::TooLarge, QStringLiteral("picture of 70000 x 9 pixels is too large")),
         "画像が大きすぎます"},
        {ImageResult::failure(ImageStatus::NotAPicture,
                              QStringLiteral("the JPEG has too many scans (more than 100; a picture needs far fewer)")),
         "JPEG のスキャンが多すぎます"},
        {ImageResult::failure(ImageStatus::NotAPicture,
                              QStringLiteral("JPEG data is damaged: DCT coefficient out of range")),
         "JPEG のデータが壊れています"},
        {ImageResult::failure(ImageStatus::NotAPicture, QStringLiteral("Premature end of JPEG file")),
         "JPEG のデータが途中で終わっています"},
        // A text the table does not know falls back on what its status says.
        {ImageResult::failure(ImageStatus::FileMissing, QStringLiteral("something new")),
         "ファイルが見つからないか、読むことができません"},
        {ImageResult::failure(ImageStatus::TooLarge, QStringLiteral("something new")), "画像が大きすぎて読めません"},
        {ImageResult::failure(ImageStatus::NotAPicture, QStringLiteral("something new")), "画像を読むことができません"},
        {ImageResult::success(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(imageReasonForUser(c.result), QString::fromUtf8(c.said)) << c.result.message.toStdString();
    // A maker's failure: a reader's text put in the user's words, the maker's own kept.
    EXPECT_EQ(imageFailureForUser(ImageResult::failure(ImageStatus::NotAPicture, QStringLiteral("damaged GIF"))),
              QStringLiteral("GIF のデータが壊れています"));
    EXPECT_EQ(
        imageFailureForUser(ImageResult::failure(ImageStatus::TooLarge, QStringLiteral("メモリーが不足しています。"))),
        QStringLiteral("メモリーが不足しています。"));
    EXPECT_EQ(imageFailureForUser(ImageResult::failure(ImageStatus::NotAPicture, QStringLiteral("something new"))),
              QStringLiteral("画像を読むことができません"));
    EXPECT_EQ(
        imageFailureForUser(ImageResult::failure(ImageStatus::WriteFailed, QStringLiteral("No space left on device"))),
        QStringLiteral("No space left on device"));
    EXPECT_EQ(imageFailureForUser(ImageResult::success()), QString());
    EXPECT_EQ(incompleteReasonForUser(QStringLiteral("JPEG data ends early")),
              QStringLiteral("不完全な画像: JPEG のデータが途中で終わっています"));
    EXPECT_EQ(incompleteReasonForUser(QStringLiteral("something new")), QStringLiteral("不完全な画像です"));
    EXPECT_EQ(incompleteReasonForUser(QString()), QString());
}

} // namespace
} // namespace zv
