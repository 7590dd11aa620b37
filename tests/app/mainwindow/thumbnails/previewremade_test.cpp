// The real main window opening a camera album: the grid shows every picture's Exif preview at
// once, and once the check of the pictures' data (which waits while the user's work runs) finds
// one damaged, its cell shows the thumbnail made again from what its data decodes.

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

constexpr QRgb kPicture = 0x2040c0; // blue
constexpr QRgb kPreview = 0xd02020; // red

// A damaged picture's lower half is what its damage decodes to: the upper rows of its cell tell
// which thumbnail is drawn.
QColor cellTop(test::ThumbGridWindow& w, int picNo)
{
    return w.cellColour(picNo, 21);
}

bool near(const QColor& a, QRgb b)
{
    return test::nearColour(a, b, 40);
}

TEST(PreviewRemade, TheGridShowsThePreviewsAtOnceAndADamagedPictureFromItsDataAfterTheCheck)
{
    const QString album = test::tempDir() + QStringLiteral("/camera");
    const QByteArray sound = test::photoWithPreview(kPicture, kPreview);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(test::writeFile(album + QStringLiteral("/IMG_%1.jpg").arg(i + 1),
                                    i == 2 ? test::withZeroedSector(sound) : sound));
    test::ThumbGridWindow w;
    // The checks wait while the user's work runs: the grid is drawn from the previews first.
    std::optional<WindowWork> usersWork(std::in_place);
    ASSERT_TRUE(w.open(album));
    ASSERT_EQ(w.window->ORVI1().PicN(), 4);
    w.thumbs->pane().waitForThumbnails();
    QCoreApplication::processEvents();
    for (int n = 0; n < 4; ++n)
        EXPECT_TRUE(near(cellTop(w, n), kPreview)) << "cell " << n << ": " << cellTop(w, n).name().toStdString();

    usersWork.reset();
    const QDeadlineTimer deadline(60000);
    while (!near(cellTop(w, 2), kPicture) && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    EXPECT_TRUE(near(cellTop(w, 2), kPicture)) << cellTop(w, 2).name().toStdString();
    for (const int n : {0, 1, 3})
        EXPECT_TRUE(near(cellTop(w, n), kPreview)) << "cell " << n << ": " << cellTop(w, n).name().toStdString();
    w.window->ORVI1().AlbumClose(QString(), QString(), true);
}

} // namespace
} // namespace zv
