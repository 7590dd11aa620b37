// The first open of a camera album makes each thumbnail from its picture's Exif preview at once;
// the data of those pictures is checked afterwards on workers that wait while the user's work
// runs, a damaged picture gets its thumbnails made again from what decodes and the host is told,
// and a close stops the checks: nothing is written into the album after it.

#include "control/album/ORVI.h"
#include "platform/threads/windowwork.h"
#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QThread>

#include <algorithm>
#include <optional>

namespace orvi {
namespace {

constexpr QRgb kPicture = 0x2040c0; // blue
constexpr QRgb kPreview = 0xd02020; // red

bool reddish(const QImage& image)
{
    if (image.isNull())
        return false;
    const QRgb c = image.pixel(image.width() / 2, image.height() / 2);
    return qRed(c) > 150 && qBlue(c) < 100;
}

bool bluish(const QImage& image)
{
    if (image.isNull())
        return false;
    const QRgb c = image.pixel(image.width() / 4, image.height() / 4);
    return qBlue(c) > 150 && qRed(c) < 100;
}

// Runs the window's events for the time given.
void runEvents(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}

class PreviewChecksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        base = zv::test::tempDir();
        QDir().mkpath(base + QStringLiteral("/data"));
        control.SetCurrentUserFolder(base + QStringLiteral("/data"));
        control.setStockNMax(3000);
        control.ReOpenStockInfo();
        control.setB_Mode(0);
        control.SetLeedSavePicType(98);
        control.setThumbnailRemadeHandler([this](int16_t picNo) { told.append(picNo); });
    }

    // A folder of camera pictures named p00.jpg, p01.jpg, ..., those numbered in `damaged`
    // damaged in their data, those in `cut` cut short.
    QString album(int pictures, const QList<int>& damaged, const QList<int>& cut = {})
    {
        const QString folder = base + QStringLiteral("/album");
        const QByteArray sound = zv::test::photoWithPreview(kPicture, kPreview, QSize(1280, 960));
        const QByteArray bad = zv::test::withZeroedSector(sound);
        for (int i = 0; i < pictures; ++i)
            EXPECT_TRUE(zv::test::writeFile(folder + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QLatin1Char('0')),
                                            damaged.contains(i) ? bad
                                            : cut.contains(i)   ? sound.left(sound.size() * 6 / 10)
                                                                : sound));
        return folder;
    }
    QImage large(int picNo)
    {
        return QImage(control.AlbInfoFolder() + QStringLiteral("/sFolder/") +
                      control.FileName(int16_t(picNo)).remove(QLatin1Char('.')) + QStringLiteral("s.jpg"));
    }
    // False (and a failure) when the checks have not ended within a minute.
    bool waitForChecks()
    {
        const QDeadlineTimer deadline(60000);
        while (control.previewChecksPending() && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        QCoreApplication::processEvents();
        EXPECT_FALSE(control.previewChecksPending()) << "the checks did not end within a minute";
        return !control.previewChecksPending();
    }

    QString base;
    ORVI control;
    QList<int16_t> told;
};

// A damaged picture and one cut short (whose first bytes alone are read at the open) alike.
TEST_F(PreviewChecksTest, ThumbnailsComeFromThePreviewsAtOnceAndADamagedPictureIsMadeAgainAfterItsCheck)
{
    const QString folder = album(4, {1}, {3});
    {
        // The user's work started meanwhile: the checks start no picture while it runs.
        zv::WindowWork usersWork;
        control.AlbumOpen(folder, true);
        ASSERT_TRUE(control.AlbOpened()) << control.ErrMsg().toStdString();
        ASSERT_EQ(control.PicN(), 4);
        for (int n = 0; n < 4; ++n)
            EXPECT_TRUE(reddish(large(n))) << "picture " << n << " from its preview at once";
        runEvents(500);
        EXPECT_TRUE(control.previewChecksPending());
        EXPECT_TRUE(told.isEmpty());
        EXPECT_TRUE(reddish(large(1)));
    }
    ASSERT_TRUE(waitForChecks());
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told, (QList<int16_t>{1, 3}));
    EXPECT_TRUE(reddish(large(0)));
    EXPECT_TRUE(reddish(large(2)));
    for (const int n : {1, 3}) {
        EXPECT_TRUE(bluish(large(n))) << "what picture " << n << "'s data decodes to";
        EXPECT_EQ(large(n).size(), QSize(160, 120));
        EXPECT_EQ(std::tuple(control.ThumbW(int16_t(n)), control.ThumbH(int16_t(n)), control.PicWidth(int16_t(n))),
                  std::tuple(int16_t(80), int16_t(60), int16_t(1280)));
    }
    EXPECT_TRUE(control.AlbumClose());
}

TEST_F(PreviewChecksTest, AClosedAlbumGetsNothingWrittenByTheChecksStartedForIt)
{
    QList<int> all;
    for (int i = 0; i < 40; ++i)
        all << i;
    const QString folder = album(40, all);
    control.AlbumOpen(folder, true);
    ASSERT_TRUE(control.AlbOpened());
    const auto contents = [&folder] {
        QMap<QString, QByteArray> files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            files.insert(path, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1) +
                                   QByteArray::number(QFileInfo(path).lastModified().toMSecsSinceEpoch()));
        }
        return files;
    };
    ASSERT_TRUE(control.AlbumClose());
    const auto closed = contents();
    const qsizetype toldAtClose = told.size();
    EXPECT_FALSE(control.previewChecksPending());
    // Long enough for every worker to finish the picture in hand and hand it over.
    runEvents(1500);
    EXPECT_EQ(told.size(), toldAtClose);
    EXPECT_EQ(contents(), closed);
}

} // namespace
} // namespace orvi
