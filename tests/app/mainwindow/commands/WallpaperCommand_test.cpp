// The focus picture as desktop wallpaper: the confirmation, the bitmap fitted to the
// screen, the corrected copy of a rotated picture, and nothing handed over when the
// picture cannot be read.

#include "app/mainwindow/commands/WallpaperCommand.h"
#include "platform/wallpaper/fakewallpaperservice.h"
#include "tests/app/mainwindow/commands/pictureeditfixture.h"

#include <QImage>

namespace zv::test {
namespace {

// Each test installs the fixture's fake wallpaper service, so the command's hand-over is recorded
// instead of reaching the desktop.
class WallpaperTest : public PictureEditAlbum
{
protected:
    void SetUp() override
    {
        PictureEditAlbum::SetUp();
        setWallpaperService(&service);
    }
    void TearDown() override
    {
        // The service is a member of the fixture, so it is uninstalled before the fixture is
        // destroyed; otherwise later code would be left holding a pointer to it.
        setWallpaperService(nullptr);
        PictureEditAlbum::TearDown();
    }
    // The path of the bitmap the command writes in the data folder. The tests read it back to
    // check its pixel size.
    QString bitmap() const { return dataFolder + QStringLiteral("/tmpWallBmp.bmp"); }
    FakeWallpaperService service;
};

TEST_F(WallpaperTest, ConfirmedPictureBecomesAScreenSizedBitmap)
{
    addPicture(QStringLiteral("wide.jpg"), 300, 200);
    addPicture(QStringLiteral("small.jpg"), 80, 60);
    openAlbum(0);
    host.screen = QSize(102, 76);
    // The focus is looked up by file name, so the test does not depend on the order in which the
    // album lists its pictures.
    state.FocusPicNo = int(fileNames().indexOf(QStringLiteral("wide.jpg")));
    prompt().queueAnswer(MsgResult::OK);
    WallpaperCommand(*ctx).mnuEditWall_Click();
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown()[0].title, QStringLiteral("デスクトップの壁紙に設定"));
    // The message counts pictures from 1, so the 0-based focus index is shown plus one.
    EXPECT_EQ(prompt().shown()[0].text,
              QStringLiteral("この %1 番の写真を\r\nデスクトップの壁紙に設定します。\r\nよろしいですか？")
                  .arg(state.FocusPicNo + 1));
    EXPECT_EQ(prompt().shown()[0].defaultButton, 2);
    const QImage image(bitmap());
    // A 300 by 200 picture on a 102 by 76 screen gives a bitmap of exactly the screen's size.
    EXPECT_EQ(image.size(), QSize(102, 76));
    EXPECT_EQ(service.recorded(), QStringList{bitmap()});
    EXPECT_EQ(service.shown(), QStringList{bitmap()});
    // Setting the wallpaper does not mark the album as edited.
    EXPECT_FALSE(state.AlbEdited);

    state.FocusPicNo = int(fileNames().indexOf(QStringLiteral("small.jpg")));
    // Calling SetWallpaperPicture directly skips the confirmation. The same bitmap path is written
    // again, and an 80 by 60 picture on the 102 by 76 screen keeps its own size.
    ASSERT_TRUE(WallpaperCommand(*ctx).SetWallpaperPicture(state.FocusPicNo));
    EXPECT_EQ(QImage(bitmap()).size(), QSize(80, 60));
}

TEST_F(WallpaperTest, CancelLeavesEverything)
{
    openAlbum(1);
    prompt().queueAnswer(MsgResult::Cancel);
    WallpaperCommand(*ctx).mnuEditWall_Click();
    EXPECT_FALSE(exists(bitmap()));
    EXPECT_TRUE(service.recorded().isEmpty());
    // After a cancel, the last host call recorded is a view refresh with argument 0.
    EXPECT_EQ(host.calls.last(), QStringLiteral("RefreshViews(0)"));
}

TEST_F(WallpaperTest, RotatedPictureUsesItsCorrectedCopy)
{
    addPicture(QStringLiteral("tall.jpg"), 40, 80);
    openAlbum(0);
    // Once this call has marked picture 0 as modified, its corrected copy is used. On a 1000 by
    // 1000 screen, nothing is scaled, so the 40 by 80 file comes out 80 by 40.
    orvi().CompenSation(0, false, 9000, 0, 0, 0, 0, 0, 0, 0, false, 0);
    ASSERT_TRUE(orvi().PicModified(0));
    host.screen = QSize(1000, 1000);
    ASSERT_TRUE(WallpaperCommand(*ctx).SetWallpaperPicture(0));
    EXPECT_EQ(QImage(bitmap()).size(), QSize(80, 40));
}

TEST_F(WallpaperTest, UnreadablePictureHandsNothingOver)
{
    openAlbum(1);
    // An older wallpaper file is not set again in its place.
    ASSERT_TRUE(writeFile(bitmap(), "old"));
    // The album's one picture is overwritten with bytes that cannot be read as an image.
    ASSERT_TRUE(writeFile(path("IMG_0001.jpg"), "not a picture"));
    prompt().queueAnswer(MsgResult::OK);
    WallpaperCommand(*ctx).mnuEditWall_Click();
    EXPECT_TRUE(service.recorded().isEmpty());
    EXPECT_EQ(readFile(bitmap()), QByteArray("old"));
}

} // namespace
} // namespace zv::test
