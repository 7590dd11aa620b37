// The real main window opening a camera album: the grid shows every picture's Exif preview at
// once, and once the check of the pictures' data (which waits while the user's work runs) finds
// one damaged, its cell shows the thumbnail made again from what its data decodes. A close, or
// another album opened, before the checks reach it leaves the picture to the album's next open.

#include "control/IORVI.h"
#include "platform/threads/windowwork.h"
#include "tests/app/mainwindow/thumbgridfixture.h"
#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <optional>

namespace zv {
namespace {

constexpr QRgb kPicture = 0x2040c0;    // blue
constexpr QRgb kOwnPreview = 0x3050b0; // the picture's own preview: near it, as a camera's is

// A damaged picture's lower half is what its damage decodes to: the upper rows of its cell tell
// which thumbnail is drawn.
QColor cellTop(test::ThumbGridWindow& w, int picNo)
{
    return w.cellColour(picNo, 21);
}

int distance(const QColor& a, QRgb b)
{
    return std::abs(a.red() - qRed(b)) + std::abs(a.green() - qGreen(b)) + std::abs(a.blue() - qBlue(b));
}

// The cell drawn from the picture's preview, or from its data.
bool showsPreview(test::ThumbGridWindow& w, int picNo)
{
    const QColor c = cellTop(w, picNo);
    return c.isValid() && distance(c, kOwnPreview) < distance(c, kPicture);
}
bool showsData(test::ThumbGridWindow& w, int picNo)
{
    const QColor c = cellTop(w, picNo);
    return c.isValid() && distance(c, kPicture) < distance(c, kOwnPreview);
}

// A camera album of four pictures, the third damaged.
QString cameraAlbum(const QString& name)
{
    const QString album = test::tempDir() + QLatin1Char('/') + name;
    const QByteArray sound = test::photoWithPreview(kPicture, kOwnPreview);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(test::writeFile(album + QStringLiteral("/IMG_%1.jpg").arg(i + 1),
                                    i == 2 ? test::withZeroedSector(sound) : sound));
    return album;
}

// Runs the window's events until the damaged cell shows its data; false after a minute.
bool waitForData(test::ThumbGridWindow& w, int picNo)
{
    const QDeadlineTimer deadline(60000);
    while (!showsData(w, picNo) && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return showsData(w, picNo);
}

bool openAgain(test::ThumbGridWindow& w, const QString& album)
{
    auto* nav = w.window->findChild<frmMainNavigation*>();
    return nav && nav->opening().OpenAlbum(album, false, false, false) == 0;
}

TEST(PreviewRemade, TheGridShowsThePreviewsAtOnceAndADamagedPictureFromItsDataAfterTheCheck)
{
    const QString album = cameraAlbum(QStringLiteral("camera"));
    test::ThumbGridWindow w;
    // The checks wait while the user's work runs: the grid is drawn from the previews first.
    std::optional<WindowWork> usersWork(std::in_place);
    ASSERT_TRUE(w.open(album));
    ASSERT_EQ(w.window->ORVI1().PicN(), 4);
    w.thumbs->pane().waitForThumbnails();
    QCoreApplication::processEvents();
    for (int n = 0; n < 4; ++n)
        EXPECT_TRUE(showsPreview(w, n)) << "cell " << n << ": " << cellTop(w, n).name().toStdString();

    usersWork.reset();
    EXPECT_TRUE(waitForData(w, 2)) << cellTop(w, 2).name().toStdString();
    for (const int n : {0, 1, 3})
        EXPECT_TRUE(showsPreview(w, n)) << "cell " << n << ": " << cellTop(w, n).name().toStdString();
    w.window->ORVI1().AlbumClose(QString(), QString(), true);
}

// The album closed, or another opened, while the user's work kept the checks from the damaged
// picture: its next open shows the picture from its data.
TEST(PreviewRemade, ADamagedPictureThatACloseOrASwitchLeftUncheckedIsMadeAgainAtTheNextOpen)
{
    for (const bool switchAlbums : {false, true}) {
        SCOPED_TRACE(switchAlbums ? "another album opened" : "closed");
        const QString album = cameraAlbum(switchAlbums ? QStringLiteral("switched") : QStringLiteral("closed"));
        const QString other = test::tempDir() + QStringLiteral("/other");
        ASSERT_TRUE(test::writeFile(other + QStringLiteral("/a.jpg"), test::photoWithPreview(kPicture, kOwnPreview)));
        test::ThumbGridWindow w;
        {
            WindowWork usersWork;
            ASSERT_TRUE(w.open(album));
            w.thumbs->pane().waitForThumbnails();
            if (switchAlbums)
                ASSERT_TRUE(openAgain(w, other));
            else
                w.window->findChild<frmMainNavigation*>()->commands().mnuFileClose_Click();
            ASSERT_EQ(w.window->ORVI1().AlbOpened(), switchAlbums);
        }
        ASSERT_TRUE(openAgain(w, album));
        ASSERT_EQ(w.window->ORVI1().PicN(), 4);
        w.thumbs->pane().waitForThumbnails();
        EXPECT_TRUE(waitForData(w, 2)) << cellTop(w, 2).name().toStdString();
        for (const int n : {0, 1, 3})
            EXPECT_TRUE(showsPreview(w, n)) << "cell " << n << ": " << cellTop(w, n).name().toStdString();
        w.window->ORVI1().AlbumClose(QString(), QString(), true);
    }
}

} // namespace
} // namespace zv
