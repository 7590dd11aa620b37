// The first open of a camera album makes each thumbnail from its picture's Exif preview at once;
// the data of those pictures is checked afterwards on workers that wait while the user's work
// runs, a damaged picture, or one whose preview shows another picture, gets its thumbnails made
// again from what decodes and the host is told, and a close stops the checks: nothing is
// written into the album after it. What a close or another open stops is kept in the program's
// data folder and taken up by the album's next open.

#include "control/album/ORVI.h"
#include "control/album/previewcheckrecord.h"
#include "platform/threads/detachedwork.h"
#include "platform/threads/windowwork.h"
#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/eventwait.h"
#include "tests/support/loopdisk.h"
#include "tests/support/rerun.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <memory>
#include <optional>

#include <unistd.h>

namespace orvi {
namespace {

constexpr QRgb kPicture = 0x2040c0;      // blue
constexpr QRgb kOwnPreview = 0x3050b0;   // the picture's own preview: near it, as a camera's is
constexpr QRgb kOtherPreview = 0xd02020; // the preview of another picture: red

// The mean colour of the image's upper quarter, which a damaged picture's data still shows.
QRgb upperMean(const QImage& image)
{
    qint64 r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < image.height() / 4; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
            ++n;
        }
    }
    return n ? qRgb(int(r / n), int(g / n), int(b / n)) : 0;
}

int distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// Which the thumbnail was made from: the preview, or the picture's data.
bool fromPreview(const QImage& image)
{
    return !image.isNull() && distance(upperMean(image), kOwnPreview) < distance(upperMean(image), kPicture);
}
bool fromData(const QImage& image)
{
    return !image.isNull() && distance(upperMean(image), kPicture) < distance(upperMean(image), kOwnPreview);
}

// Set in the re-run that has a mount namespace of its own.
constexpr char kPrivateMounts[] = "ZV_TEST_PRIVATE_MOUNTS";

bool canMakeMountNamespace()
{
    QProcess probe;
    probe.start(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("true")});
    return probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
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

    // A folder of camera pictures named p00.jpg, p01.jpg, ..., each with its own preview; those
    // numbered in `damaged` damaged in their data, those in `cut` cut short, those in `other`
    // carrying another picture's preview.
    QString album(int pictures, const QList<int>& damaged, const QList<int>& cut = {}, const QList<int>& other = {},
                  const QString& name = QStringLiteral("album"))
    {
        const QString folder = base + QLatin1Char('/') + name;
        const QByteArray sound = zv::test::photoWithPreview(kPicture, kOwnPreview, QSize(1280, 960));
        const QByteArray bad = zv::test::withZeroedSector(sound);
        const QByteArray another = zv::test::photoWithPreview(kPicture, kOtherPreview, QSize(1280, 960));
        for (int i = 0; i < pictures; ++i)
            EXPECT_TRUE(zv::test::writeFile(folder + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QLatin1Char('0')),
                                            damaged.contains(i) ? bad
                                            : cut.contains(i)   ? sound.left(sound.size() * 6 / 10)
                                            : other.contains(i) ? another
                                                                : sound));
        return folder;
    }
    // The names the album's record of checks still holds.
    QStringList recorded(const QString& folder, const QString& infoFolder)
    {
        QStringList names;
        for (const CheckedFile& f : PreviewCheckRecord(base + QStringLiteral("/data"), folder, infoFolder).entries())
            names << f.name;
        names.sort();
        return names;
    }
    QStringList recordFiles()
    {
        return QDir(base + QStringLiteral("/data/PreviewChecks")).entryList(QDir::Files | QDir::Hidden);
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

// A damaged picture, one cut short (whose first bytes alone are read at the open) and one that
// carries another picture's preview alike; the record of what is to check ends with the checks.
TEST_F(PreviewChecksTest, ThumbnailsComeFromThePreviewsAtOnceAndADamagedPictureIsMadeAgainAfterItsCheck)
{
    const QString folder = album(5, {1}, {3}, {4});
    {
        // The user's work started meanwhile: the checks start no picture while it runs.
        zv::WindowWork usersWork;
        control.AlbumOpen(folder, true);
        ASSERT_TRUE(control.AlbOpened()) << control.ErrMsg().toStdString();
        ASSERT_EQ(control.PicN(), 5);
        for (int n = 0; n < 4; ++n)
            EXPECT_TRUE(fromPreview(large(n))) << "picture " << n << " from its preview at once";
        // Time in which a check would start and end, were the checks not held back.
        runEvents(500);
        EXPECT_TRUE(control.previewChecksPending());
        EXPECT_TRUE(told.isEmpty());
        EXPECT_TRUE(fromPreview(large(1)));
        EXPECT_EQ(recorded(folder, control.AlbInfoFolder()),
                  (QStringList{"p00.jpg", "p01.jpg", "p02.jpg", "p03.jpg", "p04.jpg"}));
    }
    ASSERT_TRUE(waitForChecks());
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told, (QList<int16_t>{1, 3, 4}));
    EXPECT_TRUE(fromPreview(large(0)));
    EXPECT_TRUE(fromPreview(large(2)));
    for (const int n : {1, 3, 4}) {
        EXPECT_TRUE(fromData(large(n))) << "what picture " << n << "'s data decodes to";
        EXPECT_EQ(large(n).size(), QSize(160, 120));
        EXPECT_EQ(std::tuple(control.ThumbW(int16_t(n)), control.ThumbH(int16_t(n)), control.PicWidth(int16_t(n))),
                  std::tuple(int16_t(80), int16_t(60), int16_t(1280)));
    }
    // Once every picture is checked the record is gone: what was checked leaves it a moment
    // after its check.
    zv::test::runEventsUntil([&] { return recordFiles().isEmpty(); }, 60000);
    EXPECT_EQ(recordFiles(), QStringList());
    EXPECT_TRUE(control.AlbumClose());
}

// What a close, or another album's open, stops before the checks reach a damaged picture is
// taken up by the album's next open, whichever way it stopped; the other album's checks run too.
TEST_F(PreviewChecksTest, WhatACloseOrAnotherOpenStopsIsCheckedAtTheNextOpen)
{
    for (const bool switchAlbums : {false, true}) {
        SCOPED_TRACE(switchAlbums ? "another album opened" : "closed");
        const QString name = switchAlbums ? QStringLiteral("switched") : QStringLiteral("closed");
        const QString folder = album(6, {4}, {}, {}, name);
        const QString other = album(2, {1}, {}, {}, name + QStringLiteral("-other"));
        QString infoFolder;
        {
            zv::WindowWork usersWork;
            control.AlbumOpen(folder, true);
            ASSERT_TRUE(control.AlbOpened());
            infoFolder = control.AlbInfoFolder();
            ASSERT_TRUE(control.AlbumClose());
            if (switchAlbums) {
                control.AlbumOpen(other, true);
                ASSERT_TRUE(control.AlbOpened());
            }
        }
        if (switchAlbums) {
            ASSERT_TRUE(waitForChecks());
            EXPECT_TRUE(fromData(large(1))) << "the other album's own check";
            ASSERT_TRUE(control.AlbumClose());
        }
        // Time for a stopped check to write, were it to: the record keeps every picture.
        runEvents(500);
        EXPECT_EQ(recorded(folder, infoFolder).size(), 6);
        EXPECT_TRUE(fromPreview(QImage(infoFolder + QStringLiteral("/sFolder/p04jpgs.jpg"))));

        told.clear();
        control.AlbumOpen(folder, true);
        ASSERT_TRUE(control.AlbOpened());
        ASSERT_TRUE(waitForChecks());
        EXPECT_EQ(told, QList<int16_t>{4});
        EXPECT_TRUE(fromData(large(4)));
        EXPECT_TRUE(fromPreview(large(0)));
        zv::test::runEventsUntil([&] { return recorded(folder, infoFolder).isEmpty(); }, 60000);
        EXPECT_EQ(recorded(folder, infoFolder), QStringList());
        EXPECT_TRUE(control.AlbumClose());
        told.clear();
    }
    EXPECT_EQ(recordFiles(), QStringList());
}

// The card pulled while the user's work kept the checks from its album's damaged picture: the
// checks find nothing to check meanwhile, and once the card is back the album's next open
// checks what they could not.
TEST_F(PreviewChecksTest, WhatAPulledCardStopsIsCheckedAtTheNextOpenOnceItIsBack)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "Loop devices need the administrator: the pulled card is not tried.";
    if (qEnvironmentVariable(kPrivateMounts) != zv::test::thisTestFilter()) {
        if (!canMakeMountNamespace())
            GTEST_SKIP() << "No mount namespace may be made here: the pulled card is not tried.";
        EXPECT_EQ(zv::test::rerunTests(zv::test::thisTestFilter(), zv::test::ownMountNamespace(),
                                       {{QLatin1String(kPrivateMounts), zv::test::thisTestFilter()}}),
                  zv::test::Rerun::Passed);
        return;
    }
    zv::test::LoopDisk card;
    if (const QString why = card.mountOn(base + QStringLiteral("/card")); !why.isEmpty())
        GTEST_SKIP() << "No loop device may be mounted here (" << why.toStdString() << ").";
    const QString folder = album(4, {2}, {}, {}, QStringLiteral("card/DCIM"));
    {
        zv::WindowWork usersWork;
        control.AlbumOpen(folder, true);
        ASSERT_TRUE(control.AlbOpened());
        ASSERT_TRUE(card.detach());
    }
    ASSERT_TRUE(waitForChecks());
    EXPECT_TRUE(told.isEmpty());
    ASSERT_TRUE(card.mountAgain());
    ASSERT_TRUE(control.AlbumClose());
    EXPECT_EQ(recorded(folder, folder), (QStringList{"p00.jpg", "p01.jpg", "p02.jpg", "p03.jpg"}));

    control.AlbumOpen(folder, true);
    ASSERT_TRUE(control.AlbOpened());
    ASSERT_TRUE(waitForChecks());
    EXPECT_EQ(told, QList<int16_t>{2});
    EXPECT_TRUE(fromData(large(2)));
    EXPECT_TRUE(fromPreview(large(0)));
    zv::test::runEventsUntil([&] { return recordFiles().isEmpty(); }, 60000);
    EXPECT_EQ(recordFiles(), QStringList());
    EXPECT_TRUE(control.AlbumClose());
}

// Another folder put in the album's place while the user's work held the checks back (a copy of
// the card's pictures put in the same mount folder) is not the album: the checks write none of its thumbnails there,
// and the album's next open, where it is found again, checks what they could not.
TEST_F(PreviewChecksTest, AnotherFolderInTheAlbumsPlaceGetsNothingFromTheChecks)
{
    const QString folder = album(3, {0, 1, 2});
    const QString away = base + QStringLiteral("/away");
    QMap<QString, QByteArray> others;
    {
        zv::WindowWork usersWork;
        control.AlbumOpen(folder, true);
        ASSERT_TRUE(control.AlbOpened());
        ASSERT_TRUE(QDir().rename(folder, away));
        // The same pictures, times kept (a copy of the card), but none of the album's records.
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const QString& name : QDir(away).entryList({QStringLiteral("*.jpg")}, QDir::Files))
            ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("--preserve=timestamps"),
                                                               away + QLatin1Char('/') + name, folder}),
                      0);
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            others.insert(f.fileName(), f.readAll());
        }
    }
    ASSERT_TRUE(waitForChecks());
    EXPECT_TRUE(told.isEmpty());
    QMap<QString, QByteArray> after;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        after.insert(f.fileName(), f.readAll());
    }
    EXPECT_EQ(after.keys(), others.keys());
    EXPECT_TRUE(after == others) << "a file of the other folder was written";
    control.AlbumClose(QString(), QString(), true);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QDir().rename(away, folder));
    EXPECT_EQ(recorded(folder, folder).size(), 3);
}

// An entry proves only the file it names: a file that is not the one recorded (replaced since,
// here by another size and time) is not taken for it, and its entry goes.
TEST_F(PreviewChecksTest, AnEntryOfAnotherFileIsDroppedUnchecked)
{
    const QString folder = album(3, {0, 1});
    {
        zv::WindowWork usersWork;
        control.AlbumOpen(folder, true);
        ASSERT_TRUE(control.AlbOpened());
        ASSERT_TRUE(control.AlbumClose());
    }
    const QString infoFolder = folder;
    PreviewCheckRecord record(base + QStringLiteral("/data"), folder, infoFolder);
    QList<CheckedFile> entries = record.entries();
    ASSERT_EQ(entries.size(), 3);
    std::sort(entries.begin(), entries.end(),
              [](const CheckedFile& a, const CheckedFile& b) { return a.name < b.name; });
    const auto changed = [](CheckedFile f, bool size) {
        (size ? f.size : f.modifiedNs) += 1;
        return f;
    };
    ASSERT_TRUE(record.remove({entries[0], entries[1]}));
    ASSERT_TRUE(record.add({changed(entries[0], true), changed(entries[1], false)}));

    control.AlbumOpen(folder, true);
    ASSERT_TRUE(control.AlbOpened());
    ASSERT_TRUE(waitForChecks());
    EXPECT_TRUE(told.isEmpty());
    EXPECT_TRUE(fromPreview(large(0)));
    EXPECT_TRUE(fromPreview(large(1)));
    zv::test::runEventsUntil([&] { return recordFiles().isEmpty(); }, 60000);
    EXPECT_EQ(recordFiles(), QStringList());
    EXPECT_TRUE(control.AlbumClose());
}

// The control goes (the program's end) while a worker holds a picture far longer than anyone
// waits: it goes at once, and the record keeps every picture for the next start.
TEST_F(PreviewChecksTest, AControlThatGoesNeverWaitsForItsChecks)
{
    const QString folder = album(2, {1});
    qputenv("ZV_PREVIEW_CHECK_HOLD_MS", "60000");
    auto held = std::make_unique<ORVI>();
    held->SetCurrentUserFolder(base + QStringLiteral("/data"));
    held->setStockNMax(3000);
    held->ReOpenStockInfo();
    held->setB_Mode(0);
    held->SetLeedSavePicType(98);
    held->AlbumOpen(folder, true);
    ASSERT_TRUE(held->AlbOpened());
    ASSERT_TRUE(held->AlbumClose());
    runEvents(300);
    QElapsedTimer clock;
    clock.start();
    held.reset();
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(recorded(folder, folder), (QStringList{"p00.jpg", "p01.jpg"}));
}

TEST_F(PreviewChecksTest, AClosedAlbumGetsNothingWrittenByTheChecksStartedForIt)
{
    QList<int> all;
    for (int i = 0; i < 40; ++i)
        all << i;
    const QString folder = album(40, all);
    const int othersRunning = zv::detachedWorkRunning(); // of earlier tests, still ending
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
    // Every worker finishes the picture in hand and ends; then whatever one handed over is run.
    EXPECT_TRUE(zv::test::runEventsUntil([&] { return zv::detachedWorkRunning() <= othersRunning; }, 60000))
        << "a worker of the closed album's checks still runs";
    QCoreApplication::processEvents();
    EXPECT_EQ(told.size(), toldAtClose);
    EXPECT_EQ(contents(), closed);
}

} // namespace
} // namespace orvi
