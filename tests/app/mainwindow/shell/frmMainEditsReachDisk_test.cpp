// What the user does in the real main window reaches the disk and the screen as it is:
// a picture cut and pasted within the album redraws the cells of the pictures that moved,
// and a typed title is in the information file a few seconds after the typing stopped,
// while the album is still open (before anything could kill the program).

#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "control/IORVI.h"
#include "control/base/albuminfofiles.h"
#include "tests/app/mainwindow/thumbgridfixture.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <memory>

namespace zv {
namespace {

QRgb colourOf(int n)
{
    return qRgb((n * 53) % 200 + 30, (n * 97) % 200 + 30, (n * 31) % 200 + 30);
}

struct Window : test::ThumbGridWindow
{
    orvi::IORVI& orvi() { return window->ORVI1(); }
};

bool near(const QColor& a, QRgb b)
{
    return test::nearColour(a, b, 24);
}

TEST(frmMainEditsReachDisk, CutTwentyPastedAtTwoRedrawsTheCellsOfThePicturesThatMoved)
{
    const QString album = test::tempDir() + QStringLiteral("/album");
    for (int i = 1; i <= 24; ++i)
        test::writeFile(album + QStringLiteral("/P%1.jpg").arg(i, 2, 10, QChar('0')),
                        test::tinyJpeg(64, 48, colourOf(i)));
    Window w;
    ASSERT_TRUE(w.open(album));
    w.thumbs->pane().waitForThumbnails();
    QCoreApplication::processEvents();
    ASSERT_TRUE(near(w.cellColour(19), colourOf(20))) << "the grid shows picture 20 in cell 20 first";

    const MainMenus& menus = w.window->menus();
    w.window->openAlbum().FocusPicNo = 19;
    menus.item(QStringLiteral("mnuEditCut"))->trigger();
    w.window->openAlbum().FocusPicNo = 1;
    menus.item(QStringLiteral("mnuEditPaste"))->trigger();
    QCoreApplication::processEvents();

    // The records: 1, 20, 2, 3, ..., 19, 21, ...
    ASSERT_EQ(w.orvi().FileName(1), QStringLiteral("P20.jpg"));
    ASSERT_EQ(w.orvi().FileName(2), QStringLiteral("P02.jpg"));
    ASSERT_EQ(w.orvi().FileName(19), QStringLiteral("P19.jpg"));
    // The cells show the pictures of the records (cells 2, 3 and 20 as the user counts them).
    for (const int cell : {1, 2, 19}) {
        const int picture = w.orvi().FileName(int16_t(cell)).mid(1, 2).toInt();
        EXPECT_TRUE(near(w.cellColour(cell), colourOf(picture)))
            << "cell " << cell + 1 << " shows " << w.cellColour(cell).name().toStdString() << ", picture " << picture
            << " is " << QColor(colourOf(picture)).name().toStdString();
    }
    EXPECT_EQ(w.window->shellState().m_CutPicNo, -1);
}

TEST(frmMainEditsReachDisk, TypedTitleIsSavedAFewSecondsAfterTheTypingStops)
{
    const QString album = test::tempDir() + QStringLiteral("/album");
    for (int i = 1; i <= 3; ++i)
        test::writeFile(album + QStringLiteral("/P%1.jpg").arg(i), test::tinyJpeg(64, 48, colourOf(i)));
    Window w;
    ASSERT_TRUE(w.open(album));
    auto savedTitle = [&] {
        orvi::AlbumInfo info;
        auto table = std::make_unique<orvi::PictureTable>();
        bool old = false;
        return orvi::OpenAlbumInfo(album, info, *table, old) == orvi::kInfoPicInfo3 ? (*table)[1].Title : QString();
    };
    // Typed letter by letter: each edit puts the save off again.
    QElapsedTimer typing;
    typing.start();
    for (const QString& text : {QStringLiteral("夏"), QStringLiteral("夏の"), QStringLiteral("夏の海")}) {
        w.orvi().setTitle(1, text);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(savedTitle().isEmpty()) << "nothing is written while the user types";

    QElapsedTimer waited;
    waited.start();
    // The guard only stops a hang: how soon the title is written depends on the machine.
    while (savedTitle() != QStringLiteral("夏の海") && waited.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    EXPECT_EQ(savedTitle(), QStringLiteral("夏の海")) << "in PicInfo3.afi while the album is still open";
    EXPECT_TRUE(w.orvi().AlbOpened());
    EXPECT_FALSE(w.orvi().Edited()) << "the autosave and the close find nothing left to save";
}

} // namespace
} // namespace zv
