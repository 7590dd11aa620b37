// A picture that cannot be decoded, in each of the seven views of the real main window: the
// screen shows that picture's own place with the reason and its captions, the counter names
// it, the picture shown before is gone, and the good pictures of the same screen are drawn.
// The full-screen views also keep every caption clear of their counter box.

#include "app/foundation/starttables.h"
#include "app/foundation/startupvalues.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainViewing.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "app/mainwindow/viewing/PicturePane.h"
#include "app/mainwindow/viewing/frmFullscreen.h"
#include "control/IORVI.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imagereasons.h"
#include "platform/picturebox/picturebox.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace zv {
namespace {

// The five pictures' colours; the second picture's file is damaged after the album opened,
// so its colour must never be seen.
constexpr QRgb kColours[5] = {0xffd02020, 0xff20c020, 0xff2040e0, 0xffe0d020, 0xffc020c0};
constexpr int kDamaged = 1;

QByteArray solidJpeg(QRgb colour)
{
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(95);
    writer.write(image);
    return bytes;
}

int pixelsNear(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) < 28 && std::abs(qGreen(p) - qGreen(colour)) < 28 &&
                std::abs(qBlue(p) - qBlue(colour)) < 28)
                ++n;
        }
    return n;
}

QStringList printed(const PictureCanvas& canvas)
{
    QStringList texts;
    for (const PictureCanvas::PrintedText& t : canvas.printedTexts())
        texts.append(t.text);
    return texts;
}

bool anyContains(const QStringList& texts, const QString& part)
{
    for (const QString& t : texts)
        if (t.contains(part))
            return true;
    return false;
}

struct ViewCase
{
    const char* name;
    int displayType;
    int startAt;           // the picture shown first
    bool stepOnce;         // then → once (the damaged picture is on the screen after it)
    const char* counter;   // the counter of the screen checked
    QList<int> goodShown;  // the good pictures drawn on that screen
    QList<int> neverShown; // pictures of other screens (the one shown before)
};

// An album of five pictures whose second file is damaged after the album opened.
class DamagedAlbum : public ::testing::Test
{
protected:
    void SetUp() override
    {
        album = test::tempDir() + QStringLiteral("/album");
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(test::writeFile(album + QStringLiteral("/IMG_%1.jpg").arg(i + 1), solidJpeg(kColours[i])));
        w.reset(new test::MainWindowUnderTest);
        ASSERT_TRUE(w->window->Form_Load());
        orvi::IORVI& control = w->window->ORVI1();
        control.AlbumOpen(album, true);
        ASSERT_TRUE(control.AlbOpened());
        ASSERT_EQ(control.PicN(), 5);
        OpenAlbumState& state = w->window->openAlbum();
        state.OpenAlbFolder = album;
        state.AlbumOpenMode = QStringLiteral("Writable");
        state.AlbumInfoFolder = album;
        state.AlbPFolder = album + QStringLiteral("/pFolder");
        // Long titles, so that the top-right picture's runs to the counter box.
        for (int i = 0; i < 5; ++i)
            control.setTitle(int16_t(i), titleOf(i));
        // Cut inside its headers: nothing of it can be decoded.
        const QString damaged = album + QStringLiteral("/IMG_%1.jpg").arg(kDamaged + 1);
        ASSERT_TRUE(test::writeFile(damaged, solidJpeg(kColours[kDamaged]).left(120)));
        const ImageLoad load = loadImage(damaged);
        ASSERT_FALSE(load.ok());
        reason = imageReasonForUser(load.result);
        ASSERT_FALSE(reason.isEmpty());
    }
    void TearDown() override
    {
        if (w)
            w->window->ORVI1().AlbumClose(QString(), QString(), true);
        w.reset();
    }
    static QString titleOf(int i)
    {
        return QStringLiteral("写真%1 山の上から見た夕焼けの空と遠くの海と町の灯りと長い長い題名").arg(i + 1);
    }

    // The checks of a screen drawn on the canvas.
    void checkScreen(const ViewCase& c, const PictureCanvas& canvas)
    {
        const QImage shown = canvas.screen();
        const QStringList texts = printed(canvas);
        EXPECT_TRUE(anyContains(texts, QStringLiteral("この写真は表示できません"))) << texts.join('|').toStdString();
        EXPECT_TRUE(anyContains(texts, reason)) << reason.toStdString();
        if (c.displayType != 6) // the magnified view has no captions
            EXPECT_TRUE(anyContains(texts, QStringLiteral("写真%1").arg(kDamaged + 1))) << "its title";
        EXPECT_EQ(pixelsNear(shown, kColours[kDamaged]), 0);
        for (int p : c.goodShown)
            EXPECT_GT(pixelsNear(shown, kColours[p]), 100) << "picture " << p + 1 << " drawn";
        for (int p : c.neverShown)
            EXPECT_EQ(pixelsNear(shown, kColours[p]), 0) << "picture " << p + 1 << " of another screen";
    }

    QString album;
    QString reason;
    std::unique_ptr<test::MainWindowUnderTest> w;
};

class DamagedPictureView : public DamagedAlbum, public ::testing::WithParamInterface<ViewCase>
{
};

TEST_P(DamagedPictureView, ShowsItsOwnPlaceCounterAndTheGoodPictures)
{
    const ViewCase& c = GetParam();
    frmMain& window = *w->window;
    window.settings().DisplayType = c.displayType;
    window.settings().FreeDispXN = 3;
    window.settings().FreeDispYN = 1;
    window.openAlbum().FocusPicNo = c.startAt;

    if (c.displayType >= 5) {
        window.ShowFocusPicture();
        if (c.stepOnce)
            window.menus().item(QStringLiteral("mnuViewNext"))->trigger();
        EXPECT_EQ(window.openAlbum().FocusPicNo, kDamaged);
        auto* box = window.findChild<PictureBox*>(QStringLiteral("picFullFrame"));
        ASSERT_NE(box, nullptr);
        checkScreen(c, box->canvas());
        if (c.displayType == 5)
            EXPECT_EQ(window.panelText(1), QString::fromLatin1(c.counter));
        EXPECT_EQ(window.panelText(2), QStringLiteral("FileName : IMG_%1.jpg").arg(kDamaged + 1));
        if (c.displayType == 6) {
            EXPECT_TRUE(window.findChild<QWidget*>(QStringLiteral("hsbFullFrame"))->isHidden());
            EXPECT_TRUE(window.findChild<QWidget*>(QStringLiteral("vsbFullFrame"))->isHidden());
        }
        return;
    }

    // The full-screen window is modal: it is looked at from a timer once it has drawn.
    bool looked = false, stepped = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* fs = qobject_cast<frmFullscreen*>(QApplication::activeModalWidget());
        if (looked || !fs || fs->drawing() || fs->timer(3)->isActive() || fs->Command1(1)->isHidden())
            return;
        if (c.stepOnce && !stepped) {
            stepped = true;
            fs->HandleViewerKey(39, 0);
            return;
        }
        looked = true;
        poll.stop();
        checkScreen(c, fs->Picture1()->canvas());
        EXPECT_EQ(fs->Command1(1)->text(), QString::fromLatin1(c.counter));
        // No caption runs under the counter box.
        QRect counter;
        for (int i = 0; i < 3; ++i)
            counter |= fs->Command1(i)->geometry();
        counter.translate(-fs->Picture1()->pos());
        for (const PictureCanvas::PrintedText& t : fs->Picture1()->canvas().printedTexts())
            EXPECT_FALSE(t.ink.intersects(counter)) << t.text.toStdString() << " under the counter box";
        fs->Picture1_KeyDown(27, 0);
    });
    poll.start();
    window.ShowFocusPicture();
    poll.stop();
    EXPECT_TRUE(looked);
    EXPECT_EQ(window.openAlbum().FocusPicNo, c.stepOnce ? kDamaged : c.startAt);
}

INSTANTIATE_TEST_SUITE_P(SevenViews, DamagedPictureView,
                         ::testing::Values(ViewCase{"fullScreen", 0, 0, true, "2/5", {}, {0}},
                                           ViewCase{"onePicture", 1, 0, true, "2/5", {}, {0}},
                                           ViewCase{"twoPictures", 2, 1, false, "2-3", {2}, {0, 3}},
                                           ViewCase{"fourPictures", 3, 0, false, "1-4", {0, 2, 3}, {4}},
                                           ViewCase{"freeCount", 4, 0, false, "1-3", {0, 2}, {3, 4}},
                                           ViewCase{"fullFrame", 5, 0, true, "2/5", {}, {0}},
                                           ViewCase{"magnified", 6, 0, true, "", {}, {0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The fitted and magnified views stepped onto a picture whose file has gone show its place and
// say why, with its name in the status bar, not the picture before.
class MissingFileInPane : public DamagedAlbum, public ::testing::WithParamInterface<int>
{
};

TEST_P(MissingFileInPane, ShowsItsPlace)
{
    frmMain& window = *w->window;
    window.settings().DisplayType = GetParam();
    window.openAlbum().FocusPicNo = 2;
    // Gone before the pane opens: the neighbour it prepares beside the window is gone too.
    ASSERT_TRUE(QFile::remove(album + QStringLiteral("/IMG_4.jpg")));
    window.ShowFocusPicture();
    window.menus().item(QStringLiteral("mnuViewNext"))->trigger();
    EXPECT_EQ(window.openAlbum().FocusPicNo, 3);
    auto* box = window.findChild<PictureBox*>(QStringLiteral("picFullFrame"));
    ASSERT_NE(box, nullptr);
    const QStringList texts = printed(box->canvas());
    EXPECT_TRUE(anyContains(texts, QStringLiteral("この写真は表示できません")));
    EXPECT_TRUE(anyContains(texts, QStringLiteral("ファイルが見つからないか、読むことができません")));
    EXPECT_EQ(pixelsNear(box->canvas().screen(), kColours[2]), 0) << "the picture before";
    EXPECT_EQ(window.panelText(2), QStringLiteral("FileName : IMG_4.jpg"));
}

INSTANTIATE_TEST_SUITE_P(FittedAndMagnified, MissingFileInPane, ::testing::Values(5, 6));

// The wallpaper command on a picture that cannot be read, by every road (the full screen's
// band, the full frame's band, the Edit menu): told why the wallpaper cannot be set, before
// anything is asked, and nothing handed over.
enum class WallRoad { FullScreenBand, FullFrameBand, EditMenu };

class WallpaperOfDamaged : public DamagedAlbum, public ::testing::WithParamInterface<WallRoad>
{
};

TEST_P(WallpaperOfDamaged, SaysWhyBeforeAsking)
{
    frmMain& window = *w->window;
    window.openAlbum().FocusPicNo = kDamaged;
    const QString bitmap = window.folders().DataFolder + QStringLiteral("/tmpWallBmp.bmp");
    switch (GetParam()) {
    case WallRoad::FullScreenBand: {
        window.settings().DisplayType = 0;
        bool looked = false;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* fs = qobject_cast<frmFullscreen*>(QApplication::activeModalWidget());
            if (looked || !fs || fs->drawing() || fs->Command1(1)->isHidden())
                return;
            looked = true;
            poll.stop();
            const CaptionBoxes& b = fs->boxes();
            fs->Picture1_MouseDown(2, 0, (b.wallLeft + b.wallRight) / 2.0, (b.wallTop + b.wallBottom) / 2.0);
            fs->Picture1_KeyDown(27, 0);
        });
        poll.start();
        window.ShowFocusPicture();
        poll.stop();
        ASSERT_TRUE(looked);
        break;
    }
    case WallRoad::FullFrameBand: {
        window.settings().DisplayType = 5;
        window.ShowFocusPicture();
        auto* pane = window.findChild<PicturePane*>();
        auto* viewing = window.findChild<frmMainViewing*>();
        ASSERT_NE(pane, nullptr);
        ASSERT_NE(viewing, nullptr);
        ASSERT_TRUE(pane->frameVisible());
        const CaptionBoxes& b = viewing->state().m_Frame;
        pane->picFullFrame_MouseDown(2, 0, (b.wallLeft + b.wallRight) / 2.0, (b.wallTop + b.wallBottom) / 2.0);
        break;
    }
    case WallRoad::EditMenu:
        window.settings().DisplayType = 1;
        window.menus().item(QStringLiteral("mnuEditWall"))->trigger();
        break;
    }
    const QList<ScriptedPrompt::Shown>& shown = test::prompt().shown();
    ASSERT_EQ(shown.size(), 1) << shown.value(0).text.toStdString();
    EXPECT_EQ(shown[0].title, QStringLiteral("デスクトップの壁紙に設定"));
    EXPECT_EQ(shown[0].text, QStringLiteral("この写真は壁紙に設定できません。\r\n") + reason);
    EXPECT_FALSE(QFile::exists(bitmap));
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, WallpaperOfDamaged,
                         ::testing::Values(WallRoad::FullScreenBand, WallRoad::FullFrameBand, WallRoad::EditMenu),
                         [](const auto& info) {
                             switch (info.param) {
                             case WallRoad::FullScreenBand:
                                 return std::string("fullScreenBand");
                             case WallRoad::FullFrameBand:
                                 return std::string("fullFrameBand");
                             case WallRoad::EditMenu:
                                 return std::string("editMenu");
                             }
                             return std::string();
                         });

// A picture cut short (a JPEG, a run-length BMP, a TIFF) shows what it holds, the rest filled
// plainly, and says that it is incomplete: in its captions (the single views) or beside its
// number (a page's cell).
enum class CutFormat { Jpeg, RunLengthBmp, Tiff };

struct CutCase
{
    const char* name;
    int displayType;
    const char* notice; // the text that says so
    CutFormat format = CutFormat::Jpeg;
};

class CutShortPictureView : public DamagedAlbum, public ::testing::WithParamInterface<CutCase>
{
};

TEST_P(CutShortPictureView, ShowsWhatItHoldsAndSaysIncomplete)
{
    const CutCase& c = GetParam();
    // Its first half as the file stores it (the upper one; a run-length BMP's lower one) in the
    // damaged picture's colour, the other half in stripes: the cut at 40 % leaves the first
    // part only. The file keeps the album's name; its type is told by its content.
    const bool bottomUp = c.format == CutFormat::RunLengthBmp;
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(kColours[kDamaged]);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 320; ++x)
            image.setPixel(x, bottomUp ? y : 239 - y, x % 16 < 8 ? 0xff000000 : 0xffffffff);
    QByteArray bytes;
    if (c.format == CutFormat::Jpeg) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "jpeg", 95);
    } else if (c.format == CutFormat::RunLengthBmp) {
        bytes = test::rleBmpFile(image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither), 8);
    } else {
        const QString written = test::tempDir() + QStringLiteral("/written.tif");
        ASSERT_TRUE(test::writeTiffFile(
            written, 320, 240, 1,
            [&](int y) { return test::rgbRow(320, y, [&](int x, int y) { return image.pixel(x, y); }); }, 8));
        bytes = test::tiffDirectoryFirst(written);
    }
    const QString path = album + QStringLiteral("/IMG_%1.jpg").arg(kDamaged + 1);
    ASSERT_TRUE(test::writeFile(path, bytes.left(bytes.size() * 40 / 100)));
    const ImageLoad load = loadImage(path);
    // The readers of this build may still refuse a cut picture whole; the views' side of a
    // refusal is the test above.
    if (!load.ok())
        GTEST_SKIP() << "the JPEG reader refuses a cut file: " << load.result.message.toStdString();
    ASSERT_FALSE(load.incomplete.isEmpty());

    frmMain& window = *w->window;
    window.settings().DisplayType = c.displayType;
    window.openAlbum().FocusPicNo = kDamaged;
    const QString notice = QString::fromUtf8(c.notice);
    auto check = [&](const PictureCanvas& canvas) {
        const QStringList texts = printed(canvas);
        EXPECT_TRUE(anyContains(texts, notice)) << texts.join('|').toStdString();
        EXPECT_FALSE(anyContains(texts, QStringLiteral("この写真は表示できません")));
        EXPECT_GT(pixelsNear(canvas.screen(), kColours[kDamaged]), 100) << "the part that decoded";
    };
    if (c.displayType == 5) {
        window.ShowFocusPicture();
        auto* box = window.findChild<PictureBox*>(QStringLiteral("picFullFrame"));
        ASSERT_NE(box, nullptr);
        check(box->canvas());
        return;
    }
    if (c.displayType == 6) {
        // The magnified view has no captions: the status bar beside the picture's number says
        // it, and no more once the next, whole picture shows.
        window.ShowFocusPicture();
        auto* box = window.findChild<PictureBox*>(QStringLiteral("picFullFrame"));
        ASSERT_NE(box, nullptr);
        EXPECT_GT(pixelsNear(box->canvas().screen(), kColours[kDamaged]), 100) << "the part that decoded";
        EXPECT_EQ(window.panelText(1), QStringLiteral("2/5"));
        EXPECT_TRUE(window.panelText(3).startsWith(notice)) << window.panelText(3).toStdString();
        window.menus().item(QStringLiteral("mnuViewNext"))->trigger();
        EXPECT_EQ(window.panelText(1), QStringLiteral("3/5"));
        EXPECT_EQ(window.panelText(3), QString());
        return;
    }
    bool looked = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* fs = qobject_cast<frmFullscreen*>(QApplication::activeModalWidget());
        if (looked || !fs || fs->drawing() || fs->timer(3)->isActive() || fs->Command1(1)->isHidden())
            return;
        looked = true;
        poll.stop();
        check(fs->Picture1()->canvas());
        fs->Picture1_KeyDown(27, 0);
    });
    poll.start();
    window.ShowFocusPicture();
    poll.stop();
    EXPECT_TRUE(looked);
}

INSTANTIATE_TEST_SUITE_P(
    Views, CutShortPictureView,
    ::testing::Values(CutCase{"fullScreen", 0, "不完全な画像"}, CutCase{"onePicture", 1, "不完全  写真2"},
                      CutCase{"fourPictures", 3, "不完全  写真2"}, CutCase{"fullFrame", 5, "不完全な画像"},
                      CutCase{"magnified", 6, "不完全な画像"},
                      CutCase{"onePictureRunLengthBmp", 1, "不完全  写真2", CutFormat::RunLengthBmp},
                      CutCase{"onePictureTiff", 1, "不完全  写真2", CutFormat::Tiff},
                      CutCase{"fourPicturesTiff", 3, "不完全  写真2", CutFormat::Tiff}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zv
