#include "control/base/derivedfiles.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

using namespace orvi;

namespace {

QImage picture(QRgb colour)
{
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

// A derived file replaces the old one whole, leaves no temporary name behind, and refuses to
// replace a read-only file; a failed write keeps the old file.
TEST(DerivedFiles, ReplaceWholeAndLeaveNothingBehind)
{
    const QString folder = zv::test::tempDir() + QStringLiteral("/sFolder");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/IMG_0001jpgs.jpg");
    ASSERT_TRUE(DerivedFiles::save(picture(qRgb(200, 0, 0)), path, zv::SaveFormat::Jpeg, 24, 20).ok());
    ASSERT_TRUE(DerivedFiles::save(picture(qRgb(0, 0, 200)), path, zv::SaveFormat::Jpeg, 24, 20).ok());
    const QImage back(path);
    ASSERT_FALSE(back.isNull());
    EXPECT_GT(qBlue(back.pixel(8, 6)), 150);
    EXPECT_EQ(entriesOf(folder), QStringList{QStringLiteral("IMG_0001jpgs.jpg")});

    const QByteArray before = zv::test::readFile(path);
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    EXPECT_FALSE(DerivedFiles::save(picture(qRgb(0, 200, 0)), path, zv::SaveFormat::Jpeg, 24, 20).ok());
    EXPECT_EQ(zv::test::readFile(path), before);
    // An encoding the format refuses writes nothing.
    EXPECT_FALSE(
        DerivedFiles::save(picture(qRgb(0, 200, 0)), folder + QStringLiteral("/x.jpg"), zv::SaveFormat::Jpeg, 8, 20)
            .ok());
    // A folder that is gone.
    EXPECT_FALSE(DerivedFiles::save(picture(qRgb(0, 200, 0)), folder + QStringLiteral("/gone/x.jpg"),
                                    zv::SaveFormat::Jpeg, 24, 20)
                     .ok());
    EXPECT_EQ(entriesOf(folder), QStringList{QStringLiteral("IMG_0001jpgs.jpg")});
}
