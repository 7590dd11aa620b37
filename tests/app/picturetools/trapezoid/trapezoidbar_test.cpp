// The keystone window's bar through the full-size save of a huge JPEG: its decode, its
// transform and its encode move it, from its start to its end.

#include "app/foundation/settingsstore.h"
#include "app/picturetools/trapezoid/frmMakeTrapeComp.h"
#include "platform/prompt/scriptedprompt.h"
#include "tests/support/barwatch.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>

#include <memory>

namespace zv {
namespace {

TEST(TrapezoidSaveBar, MovesThroughTheSaveOfAHugePicture)
{
    // 24 megapixels: about a second of work on two cores.
    const QString folder = test::tempDir() + QStringLiteral("/alb");
    QDir().mkpath(folder);
    ASSERT_TRUE(test::writeFile(folder + QStringLiteral("/huge.jpg"), test::tinyJpeg(6000, 4000, 0x405060u)));
    SettingsStore settings;
    TrapeShared shared;
    TrapeInput input;
    input.CurPicInfo.FileName = QStringLiteral("huge.jpg");
    input.CurPicInfo.FileType = QStringLiteral("jpg");
    input.CurPicInfo.PicWidth = 6000;
    input.CurPicInfo.PicHeight = 4000;
    QImage work(600, 400, QImage::Format_RGB32);
    work.fill(qRgb(0x40, 0x50, 0x60));
    input.CurPicture = StdPicture(work);
    input.OpenAlbFolder = folder;
    input.AlbumInfoFolder = folder;
    input.TrapeAlbOpenMode = QStringLiteral("Writable");
    input.TrapeAlbPicN = 1;
    test::prompt().clear();
    frmMakeTrapeComp w(input, shared, &settings);
    w.show();
    w.resize(900, 600);
    QCoreApplication::processEvents();
    w.setFullOutput(true);
    w.Command2_Click(1);
    ASSERT_TRUE(w.PreviewCurrent());
    const QString target = folder + QStringLiteral("/huge-trf.jpg");
    w.setFileChooser([&](const QString&) { return target; });

    test::BarWatch watch([&w] { return w.findChild<QProgressBar*>(QStringLiteral("ProgressBar1")); });
    w.Command1_MouseDown(0);
    ASSERT_EQ(w.TrapeResultFile(), target);
    watch.expectMovedToTheEnd();
    EXPECT_FALSE(QImageReader(target).size().isEmpty());
}

} // namespace
} // namespace zv
