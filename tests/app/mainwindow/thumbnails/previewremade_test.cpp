// The real main window opening a camera album: the grid shows every picture's Exif preview at
// once, and once the check of the pictures' data (which waits while the user's work runs) finds
// one damaged, its cell shows the thumbnail made again from what its data decodes.

#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "app/mainwindow/shell/frmMainThumbnails.h"
#include "app/mainwindow/thumbnails/thumbnailpane.h"
#include "control/IORVI.h"
#include "platform/threads/windowwork.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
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

struct Window : test::MainWindowUnderTest
{
    frmMainThumbnails* thumbs = nullptr;
    bool open(const QString& folder)
    {
        if (!window->Form_Load())
            return false;
        window->settings().NewAlbumMakeDescription = 0;
        window->resize(900, 700);
        window->show();
        thumbs = window->findChild<frmMainThumbnails*>();
        auto* nav = window->findChild<frmMainNavigation*>();
        return thumbs && nav && nav->opening().OpenAlbum(folder, false, false, false) == 0;
    }

    // The mean colour of the upper half of a cell's picture in the drawn grid (a damaged
    // picture's lower half is what its damage decodes to); invalid when nothing is drawn there.
    QColor cellColour(int picNo)
    {
        const QImage& canvas = thumbs->pane().picThumb();
        qint64 r = 0, g = 0, b = 0, n = 0;
        int top = -1;
        for (int y = 0; y < canvas.height(); y += 2)
            for (int x = 0; x < canvas.width(); x += 2) {
                const ThumbHit hit = thumbs->pane().ThumbnailHitTest(x, y);
                if (hit.picNo != picNo || !hit.image)
                    continue;
                top = top < 0 ? y : top;
                if (y > top + 20)
                    continue;
                const QRgb p = canvas.pixel(x, y);
                if (qRed(p) > 235 && qGreen(p) > 235 && qBlue(p) > 235)
                    continue;
                r += qRed(p);
                g += qGreen(p);
                b += qBlue(p);
                ++n;
            }
        return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
    }
};

bool near(const QColor& a, QRgb b)
{
    return a.isValid() && std::abs(a.red() - qRed(b)) < 40 && std::abs(a.green() - qGreen(b)) < 40 &&
           std::abs(a.blue() - qBlue(b)) < 40;
}

TEST(PreviewRemade, TheGridShowsThePreviewsAtOnceAndADamagedPictureFromItsDataAfterTheCheck)
{
    const QString album = test::tempDir() + QStringLiteral("/camera");
    const QByteArray sound = test::photoWithPreview(kPicture, kPreview);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(test::writeFile(album + QStringLiteral("/IMG_%1.jpg").arg(i + 1),
                                    i == 2 ? test::withZeroedSector(sound) : sound));
    Window w;
    // The checks wait while the user's work runs: the grid is drawn from the previews first.
    std::optional<WindowWork> usersWork(std::in_place);
    ASSERT_TRUE(w.open(album));
    ASSERT_EQ(w.window->ORVI1().PicN(), 4);
    w.thumbs->pane().waitForThumbnails();
    QCoreApplication::processEvents();
    for (int n = 0; n < 4; ++n)
        EXPECT_TRUE(near(w.cellColour(n), kPreview)) << "cell " << n << ": " << w.cellColour(n).name().toStdString();

    usersWork.reset();
    const QDeadlineTimer deadline(60000);
    while (!near(w.cellColour(2), kPicture) && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    EXPECT_TRUE(near(w.cellColour(2), kPicture)) << w.cellColour(2).name().toStdString();
    for (const int n : {0, 1, 3})
        EXPECT_TRUE(near(w.cellColour(n), kPreview)) << "cell " << n << ": " << w.cellColour(n).name().toStdString();
    w.window->ORVI1().AlbumClose(QString(), QString(), true);
}

} // namespace
} // namespace zv
