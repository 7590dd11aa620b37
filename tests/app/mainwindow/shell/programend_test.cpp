// The real program ending while workers hold pictures of a camera album for their check (held
// by the test's hook far longer than anyone waits): its process ends promptly once its window
// is gone, whether it was asked to end or killed, and its next start on the album checks what
// was left, making the damaged picture's thumbnail again from its data.

#include "app/foundation/settingsstore.h"
#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <signal.h>

namespace {

constexpr QRgb kPicture = 0x2040c0;    // blue
constexpr QRgb kOwnPreview = 0x3050b0; // the picture's own preview: near it, as a camera's is

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/VELMORAN/Zendravolist");
}

QString checksFolder()
{
    return dataFolder() + QStringLiteral("/PreviewChecks");
}

QStringList records()
{
    return QDir(checksFolder()).entryList(QDir::Files);
}

int distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The mean colour of the upper quarter of a thumbnail file, which a damaged picture's data
// still shows.
QRgb upperMean(const QString& path)
{
    const QImage image(path);
    qint64 r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < image.height() / 4; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
            ++n;
        }
    return n ? qRgb(int(r / n), int(g / n), int(b / n)) : qRgb(255, 255, 255);
}

bool fromData(const QString& thumbnail)
{
    return distance(upperMean(thumbnail), kPicture) < distance(upperMean(thumbnail), kOwnPreview);
}

bool waitUntil(const std::function<bool()>& done, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QThread::msleep(50);
    return done();
}

TEST(ProgramEnd, TheProcessEndsAtOnceBesideHeldChecksAndTheNextStartTakesThemUp)
{
    // The user asked no more to be told what a new album's information is, as the box offers.
    zv::SettingsStore settings(dataFolder() + QStringLiteral("/SettingInfo.afi"));
    settings.SetSettingValue(QStringLiteral("NewAlbumMakeDescription"), QVariant::fromValue<int16_t>(0));
    QDir().mkpath(dataFolder());
    ASSERT_TRUE(settings.SaveSettingInfo());
    for (const int sig : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(sig == SIGTERM ? "asked to end" : "killed");
        const QString album = zv::test::tempDir() + (sig == SIGTERM ? "/asked" : "/killed");
        const QByteArray sound = zv::test::photoWithPreview(kPicture, kOwnPreview);
        for (int i = 0; i < 6; ++i)
            ASSERT_TRUE(zv::test::writeFile(album + QStringLiteral("/IMG_%1.jpg").arg(i + 1),
                                            i == 3 ? zv::test::withZeroedSector(sound) : sound));
        const QString damaged = album + QStringLiteral("/sFolder/IMG_4jpgs.jpg");

        QProcess first;
        QProcessEnvironment held = QProcessEnvironment::systemEnvironment();
        held.insert(QStringLiteral("ZV_PREVIEW_CHECK_HOLD_MS"), QStringLiteral("600000"));
        first.setProcessEnvironment(held);
        first.start(QStringLiteral(ZV_PROGRAM), {album});
        ASSERT_TRUE(first.waitForStarted(10000));
        // The checks are recorded once the album's thumbnails are made from the previews.
        ASSERT_TRUE(waitUntil([] { return !records().isEmpty(); }, 60000)) << "no checks recorded";
        ASSERT_TRUE(QFileInfo::exists(damaged));
        EXPECT_FALSE(fromData(damaged));
        QThread::msleep(500); // the workers take their pictures

        QElapsedTimer clock;
        clock.start();
        ::kill(pid_t(first.processId()), sig);
        ASSERT_TRUE(first.waitForFinished(120000));
        // The checks are held for ten minutes: a process that waited for them would outlive its
        // window by that much. The end's own saves take seconds, more on a loaded machine.
        EXPECT_LT(clock.elapsed(), 60000) << "the process outlived its window by " << clock.elapsed() << " ms";
        if (sig == SIGTERM)
            EXPECT_EQ(std::pair(first.exitStatus(), first.exitCode()), std::pair(QProcess::NormalExit, 0));
        EXPECT_EQ(records().size(), 1) << "what is still to check stays recorded";
        EXPECT_FALSE(fromData(damaged));

        // The next start, at once: it runs (not ended as a second instance) and checks the rest.
        QProcess next;
        next.start(QStringLiteral(ZV_PROGRAM), {album});
        ASSERT_TRUE(next.waitForStarted(10000));
        EXPECT_TRUE(waitUntil([&] { return fromData(damaged); }, 60000)) << "the damaged picture was not made again";
        EXPECT_TRUE(waitUntil([] { return records().isEmpty(); }, 60000)) << "the record outlived its checks";
        EXPECT_EQ(next.state(), QProcess::Running);
        next.terminate();
        if (!next.waitForFinished(30000))
            next.kill();
        next.waitForFinished(10000);
    }
}

} // namespace
