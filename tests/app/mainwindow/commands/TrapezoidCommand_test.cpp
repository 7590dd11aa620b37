// The keystone correction from the real main window's Edit menu: the window it opens is
// driven through its buttons, and the file it writes reaches the album right after the
// focus picture, another folder's information, or nothing when that cannot be read.

#include "app/foundation/albumfiles.h"
#include "app/foundation/settingsstore.h"
#include "app/foundation/starttables.h"
#include "app/foundation/startupvalues.h"
#include "app/mainwindow/commands/editcommandrules.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "app/picturetools/trapezoid/frmMakeTrapeComp.h"
#include "control/IORVI.h"
#include "control/base/albuminfofiles.h"
#include "control/base/derivednames.h"
#include "platform/exif/exifdatewriter.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QSettings>
#include <QTimer>

#include <functional>

namespace zv {
namespace {

// 20-pixel blocks, each its own colour.
QImage gridPicture()
{
    QImage image(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            image.setPixel(x, y, qRgb(x / 20 * 12, y / 20 * 16, (x / 20 + y / 20) % 2 * 200 + 20));
    return image;
}

// A left-button press, move and release on the widget, as the mouse sends them.
void leftDrag(QWidget* area, QPoint from, QPoint to)
{
    const auto send = [area](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), area->mapToGlobal(QPointF(at)), Qt::LeftButton, held, {});
        QCoreApplication::sendEvent(area, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

class KeystoneCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        album = test::tempDir() + QStringLiteral("/album");
        QDir().mkpath(album);
        ASSERT_TRUE(gridPicture().save(album + QStringLiteral("/grid.png")));
        test::writeFile(album + QStringLiteral("/b.jpg"), test::tinyJpeg(40, 30));
        start();
        orvi::IORVI& control = window->ORVI1();
        control.AlbumOpen(album, true);
        ASSERT_TRUE(control.AlbOpened());
        OpenAlbumState& state = window->openAlbum();
        state.OpenAlbFolder = album;
        state.AlbumOpenMode = control.AlbOpenMode();
        state.AlbumInfoFolder = control.AlbInfoFolder();
        state.AlbPFolder = state.AlbumInfoFolder + QStringLiteral("/pFolder");
        // grid.png first, b.jpg after it.
        if (control.FileName(0) != QStringLiteral("grid.png"))
            control.MoveOrder(1, 0);
        ASSERT_EQ(control.FileName(0), QStringLiteral("grid.png"));
        control.setTitle(0, QStringLiteral("建物"));
        control.setComment(0, QStringLiteral("正面"));
        control.setTakeDate(0, 45000.5);
        state.FocusPicNo = 0;
        test::prompt().clear();
    }
    void start()
    {
        registry = openRegistry();
        startup = StartupValues();
        startup.readAtStart(*registry);
        tables = StartTables();
        tables.InitTables();
        window = std::make_unique<test::StartedMainWindow>(startup, tables, *registry);
        ASSERT_TRUE(window->Form_Load());
    }
    void TearDown() override
    {
        if (window) {
            window->ORVI1().AlbumClose(QString(), QString(), true);
            window->Form_Unload();
        }
    }
    // Runs the menu item while `drive` answers the keystone window.
    bool run(std::function<void(frmMakeTrapeComp&)> drive)
    {
        bool seen = false;
        // A timer of this call's own: when the window does not open, it must not fire later.
        // It looks again until the window is up: its picture loads beside the window first,
        // and on a machine with few cores the timer's first turn comes during that load.
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (auto* w = qobject_cast<frmMakeTrapeComp*>(QApplication::activeModalWidget())) {
                timer.stop();
                seen = true;
                drive(*w);
                if (w->isVisible())
                    w->reject();
            }
        });
        timer.start();
        window->menus().item(QStringLiteral("mnuEditTrapezoid"))->trigger();
        return seen;
    }
    QStringList names()
    {
        QStringList list;
        for (int p = 0; p < window->ORVI1().PicN(); ++p)
            list << window->ORVI1().FileName(int16_t(p));
        return list;
    }

    QString album;
    std::unique_ptr<QSettings> registry;
    StartupValues startup;
    StartTables tables;
    std::unique_ptr<test::StartedMainWindow> window;
};

TEST(KeystoneWorkPicture, ReducedToCoverTheScreenOnlyWhenLargerBothWays)
{
    struct Case
    {
        QSize picture, expected;
        double scale;
    } cases[] = {{{4000, 3000}, {1024, 768}, 3.90625},
                 {{4000, 2000}, {1536, 768}, 4000.0 / 1536},
                 {{2000, 600}, {2000, 600}, 1.0}};
    for (const Case& c : cases) {
        double factor = 0;
        EXPECT_EQ(workPictureSize(c.picture, QSize(1024, 768), factor), c.expected) << c.picture.width();
        EXPECT_NEAR(factor, c.scale, 1e-6) << c.picture.width();
    }
}

TEST_F(KeystoneCommand, PreviewThenCreateAddsTheCopyAfterTheFocusPicture)
{
    window->shellState().m_CutPicNo = 1; // b.jpg marked for a move
    window->menus().item(QStringLiteral("mnuEditPaste"))->setEnabled(true);
    const QString target = album + QStringLiteral("/grid-tr.jpg");
    ASSERT_TRUE(run([&](frmMakeTrapeComp& w) {
        w.setFileChooser([](const QString& proposed) { return proposed; });
        w.Command1_MouseDown(0); // before a preview: asked for one
        w.Command2_Click(1);
        w.Command1_MouseDown(0);
    }));
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_TRUE(test::prompt().shown()[0].text.contains(QStringLiteral("プレビュー画像を更新")));
    QImage out(target);
    ASSERT_EQ(out.size(), QSize(200, 150));
    const QImage source = gridPicture();
    for (int by = 0; by < 7; ++by)
        for (int bx = 0; bx < 10; ++bx) {
            const int x = 10 + 20 * bx, y = 15 + 20 * by; // block centres of the source at (100, 75)
            ASSERT_TRUE(near(out.pixel(x, y), source.pixel(100 + x, 75 + y), 4)) << x << "," << y;
        }
    EXPECT_EQ(names(),
              (QStringList{QStringLiteral("grid.png"), QStringLiteral("grid-tr.jpg"), QStringLiteral("b.jpg")}));
    orvi::IORVI& o = window->ORVI1();
    EXPECT_EQ(o.Title(1), QStringLiteral("建物"));
    EXPECT_EQ(o.Comment(1), QStringLiteral("正面"));
    EXPECT_DOUBLE_EQ(o.TakeDate(1), 45000.5);
    EXPECT_EQ(window->shellState().m_CutPicNo, -1);
    EXPECT_FALSE(window->menus().item(QStringLiteral("mnuEditPaste"))->isEnabled());
    // Written at once.
    orvi::AlbumInfo saved;
    orvi::PictureTable table{};
    bool old = false;
    ASSERT_GT(orvi::OpenAlbumInfo(window->openAlbum().AlbumInfoFolder, saved, table, old), 0);
    EXPECT_EQ(saved.PicN, 3);
}

TEST_F(KeystoneCommand, FullRangeFramesTheSourceAndTheChoiceSurvivesARestart)
{
    const QString target = album + QStringLiteral("/grid-trf.jpg");
    ASSERT_TRUE(run([&](frmMakeTrapeComp& w) {
        w.setFileChooser([](const QString& proposed) { return proposed; });
        w.setFullOutput(true);
        w.Command2_Click(1);
        w.Command1_MouseDown(0);
    }));
    QImage out(target);
    ASSERT_EQ(out.size(), QSize(440, 330));
    const QImage source = gridPicture();
    const QRgb background = qRgb(236, 233, 216);
    EXPECT_TRUE(near(out.pixel(5, 5), background, 4));
    // (The single background row 15 and column 419 are the transform tests' business: JPEG blurs them.)
    EXPECT_TRUE(near(out.pixel(435, 325), background, 4));
    for (int by = 1; by < 15; by += 3)
        for (int bx = 0; bx < 19; bx += 3) {
            const int sx = 10 + 20 * bx, sy = 10 + 20 * by;
            ASSERT_TRUE(near(out.pixel(sx + 20, sy + 15), source.pixel(sx, sy), 4)) << sx << "," << sy;
        }
    window->ORVI1().AlbumClose(QString(), QString(), true);
    window->Form_Unload();
    window.reset();
    start();
    EXPECT_EQ(window->settingStore().GetSettingValue(QStringLiteral("TrapeFullOut"), 0).toInt(), 1);
}

TEST_F(KeystoneCommand, UnreadableInformationOfAnotherFolderIsLeftAlone)
{
    const QString other = test::tempDir() + QStringLiteral("/other");
    QDir().mkpath(other + QStringLiteral("/sFolder"));
    const QByteArray damaged("not an information file at all");
    ASSERT_TRUE(test::writeFile(other + QStringLiteral("/sFolder/PicInfo3.afi"), damaged));
    ASSERT_TRUE(run([&](frmMakeTrapeComp& w) {
        w.setFileChooser([&](const QString&) { return other + QStringLiteral("/k.jpg"); });
        w.Command2_Click(1);
        w.Command1_MouseDown(0);
    }));
    EXPECT_TRUE(QFile::exists(other + QStringLiteral("/k.jpg")));
    QFile info(other + QStringLiteral("/sFolder/PicInfo3.afi"));
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    EXPECT_EQ(info.readAll(), damaged);
    EXPECT_EQ(names().size(), 2);
}

TEST_F(KeystoneCommand, APlainFolderGetsInformationWithTheCopyAlone)
{
    const QString plain = test::tempDir() + QStringLiteral("/plain");
    QDir().mkpath(plain);
    ASSERT_TRUE(run([&](frmMakeTrapeComp& w) {
        w.setFileChooser([&](const QString&) { return plain + QStringLiteral("/k.jpg"); });
        w.Command2_Click(1);
        w.Command1_MouseDown(0);
    }));
    orvi::AlbumInfo saved;
    orvi::PictureTable table{};
    bool old = false;
    ASSERT_GT(orvi::OpenAlbumInfo(plain, saved, table, old), 0);
    EXPECT_EQ(saved.PicN, 1);
    EXPECT_EQ(table[0].FileName, QStringLiteral("k.jpg"));
    EXPECT_EQ(table[0].Title, QStringLiteral("建物"));
    EXPECT_DOUBLE_EQ(table[0].TakeDate, 45000.5);
    // The shooting date is in the file too.
    const QByteArray jpeg = test::readFile(plain + QStringLiteral("/k.jpg"));
    const auto at = exif::dateTimeOriginalPosition(jpeg);
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(jpeg.mid(*at, 19), QByteArray("2023:03:15 12:00:00"));
}

// Another album receives the copy as its last picture; a record of the same name is
// replaced, and the album's index picture keeps naming the same picture.
TEST_F(KeystoneCommand, AnotherAlbumTakesTheCopyLastAndKeepsItsIndexPicture)
{
    const QString other = test::tempDir() + QStringLiteral("/other");
    QDir().mkpath(other);
    test::writeFile(other + QStringLiteral("/k.jpg"), test::tinyJpeg(8, 6));
    test::writeFile(other + QStringLiteral("/keep.jpg"), test::tinyJpeg(8, 6));
    orvi::AlbumInfo info;
    orvi::PictureTable table{};
    info.PicN = 2;
    info.IndexPicNo = 1;
    table[0].FileName = QStringLiteral("k.jpg");
    table[0].FileSize = 1000;
    table[1].FileName = QStringLiteral("keep.jpg");
    table[1].FileSize = 2000;
    info.TotalSize = 3000;
    ASSERT_TRUE(SaveAlbumInfo(other, info, table));
    test::prompt().queueAnswer(MsgResult::OK); // overwrite k.jpg
    ASSERT_TRUE(run([&](frmMakeTrapeComp& w) {
        w.setFileChooser([&](const QString&) { return other + QStringLiteral("/k.jpg"); });
        w.Command2_Click(1);
        w.Command1_MouseDown(0);
    }));
    bool old = false;
    ASSERT_GT(orvi::OpenAlbumInfo(other, info, table, old), 0);
    ASSERT_EQ(info.PicN, 2);
    EXPECT_EQ(info.IndexPicNo, 0);
    EXPECT_EQ(table[0].FileName, QStringLiteral("keep.jpg"));
    EXPECT_EQ(table[1].FileName, QStringLiteral("k.jpg"));
    EXPECT_EQ(table[1].Comment, QStringLiteral("正面"));
    EXPECT_EQ(table[1].FileSize, int32_t(QFileInfo(other + QStringLiteral("/k.jpg")).size()));
    EXPECT_EQ(info.TotalSize, 2000 + table[1].FileSize);
    EXPECT_EQ(names().size(), 2); // the open album is not touched
}

// Cancelling writes and enters nothing. An edit-locked album is open "ReadOnly": the
// window refuses it as the target with the read-only line alone, writes nothing and
// stays open.
TEST_F(KeystoneCommand, CancelledOrEditLockedNothingIsWritten)
{
    ASSERT_TRUE(run([](frmMakeTrapeComp& w) { w.Command1_MouseDown(1); }));
    EXPECT_EQ(names().size(), 2);
    EXPECT_FALSE(QFile::exists(album + QStringLiteral("/grid-tr.jpg")));
    EXPECT_TRUE(test::prompt().shown().isEmpty());

    window->ORVI1().setReadOnlyAlb(true);
    bool stayed = false;
    ASSERT_TRUE(run([&](frmMakeTrapeComp& w) {
        w.setFileChooser([](const QString& proposed) { return proposed; });
        w.Command2_Click(1);
        w.Command1_MouseDown(0);
        stayed = w.isVisible();
    }));
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(QFile::exists(album + QStringLiteral("/grid-tr.jpg")));
    EXPECT_EQ(names().size(), 2);
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shownTexts()[0],
              QStringLiteral("現在このアルバムは\"リードオンリーモード\"で開かれています。"));
    EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("台形補正"));
}

// A corrected picture is corrected further from its corrected copy, found also under the
// older name; with neither, the command says so and the window does not open.
TEST_F(KeystoneCommand, ARotatedPictureWorksFromItsCorrectedCopy)
{
    orvi::IORVI& o = window->ORVI1();
    o.CompenSation(0, false, 9000, 0, 0, 0, 0, 0, 0, 0, false, 0);
    ASSERT_TRUE(o.PicModified(0));
    const QString info = window->openAlbum().AlbumInfoFolder;
    const QString current = orvi::GetRotatedFilePath(info, QStringLiteral("grid.png"), 0);
    const QString older = orvi::GetOldRotatedFilePath(info, QStringLiteral("grid.png"));
    ASSERT_TRUE(QFile::exists(current));
    ASSERT_NE(current, older);
    // The default corners of the turned 300 x 400 picture give a 150 x 200 correction that
    // shows the copy from (75, 100) on.
    const QImage copy(current);
    ASSERT_EQ(copy.size(), QSize(300, 400));
    const auto fromCopy = [&](const QString& name) {
        const QImage out(album + QLatin1Char('/') + name);
        if (out.size() != QSize(150, 200))
            return false;
        for (int y = 10; y < 200; y += 20)
            for (int x = 15; x < 150; x += 20)
                if (!near(out.pixel(x, y), copy.pixel(75 + x, 100 + y), 6))
                    return false;
        return true;
    };
    const auto create = [&](const QString& name) {
        return run([&](frmMakeTrapeComp& w) {
            w.setFileChooser([&](const QString&) { return album + QLatin1Char('/') + name; });
            w.Command2_Click(1);
            w.Command1_MouseDown(0);
        });
    };
    ASSERT_TRUE(create(QStringLiteral("k1.jpg")));
    EXPECT_TRUE(fromCopy(QStringLiteral("k1.jpg")));

    ASSERT_TRUE(QFile::rename(current, older));
    ASSERT_TRUE(create(QStringLiteral("k2.jpg")));
    EXPECT_TRUE(fromCopy(QStringLiteral("k2.jpg")));
    EXPECT_TRUE(test::prompt().shown().isEmpty());

    ASSERT_TRUE(QFile::remove(older));
    EXPECT_FALSE(run([](frmMakeTrapeComp&) {}));
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shownTexts()[0], QStringLiteral("画像ファイルがありません。"));
    EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("台形補正ファイル作成"));
}

// The corners stay for the next opening of the window on the same picture, until an
// album is opened (the same one again too, from the File menu).
TEST_F(KeystoneCommand, KeptCornersAreForgottenWhenAnAlbumOpens)
{
    QPoint moved;
    ASSERT_TRUE(run([&](frmMakeTrapeComp& w) {
        const QPoint p1 = w.cornerOnScreen(0);
        leftDrag(w.workArea(), p1, p1 + QPoint(6, 4));
        moved = w.cornerOnScreen(0);
        ASSERT_EQ(moved, p1 + QPoint(6, 4));
    }));
    QPoint again;
    ASSERT_TRUE(run([&](frmMakeTrapeComp& w) { again = w.cornerOnScreen(0); }));
    EXPECT_EQ(again, moved);

    window->menus().item(QStringLiteral("mnuFileReOpen"))->trigger();
    ASSERT_TRUE(window->ORVI1().AlbOpened());
    window->openAlbum().FocusPicNo = 0;
    ASSERT_EQ(window->ORVI1().FileName(0), QStringLiteral("grid.png"));
    ASSERT_TRUE(run([&](frmMakeTrapeComp& w) { again = w.cornerOnScreen(0); }));
    EXPECT_EQ(again, moved - QPoint(6, 4));
}

} // namespace
} // namespace zv
