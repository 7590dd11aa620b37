// The picture editing commands in the real main window: their Edit-menu items open the
// real windows (driven here through their controls), and what the windows hand back
// reaches the album: rotation and correction values, trimmed and reduced copies.

#include "app/foundation/albumfiles.h"
#include "app/foundation/starttables.h"
#include "app/foundation/startupvalues.h"
#include "app/mainwindow/commands/editcommandrules.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "app/picturetools/editing/frmMakeShrinkPicture.h"
#include "app/picturetools/editing/frmMakeTrimming.h"
#include "app/picturetools/editing/frmPicCompen.h"
#include "app/picturetools/editing/frmRotation.h"
#include "app/picturetools/trapezoid/frmMakeTrapeComp.h"
#include "control/IORVI.h"
#include "control/base/albuminfofiles.h"
#include "control/base/derivednames.h"
#include "platform/exif/exifdatewriter.h"
#include "platform/fs/safewrite.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/imaging/stdpicture.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/barwatch.h"
#include "tests/support/madeonce.h"
#include "tests/support/testenv.h"
#include "tests/support/windowgap.h"

#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>

#include <jpeglib.h>

namespace zv {
namespace {

class EditingCommands : public ::testing::Test
{
public:
    // large: the number of a picture made large (slow to reduce), or 0; largeSize its size.
    void open(int pictures, int large = 0, QSize largeSize = QSize(4800, 3600))
    {
        album = test::tempDir() + QStringLiteral("/album");
        QDir().mkpath(album);
        for (int i = 1; i <= pictures; ++i)
            test::writeFile(album + QStringLiteral("/IMG_%1.jpg").arg(i),
                            i == large ? test::tinyJpeg(largeSize.width(), largeSize.height(), 0x405060u)
                                       : test::tinyJpeg(200, 150, 0x203040u * unsigned(i)));
        openAlbum();
    }
    // An album of one picture file of that name and bytes.
    void openWith(const QString& fileName, const QByteArray& bytes)
    {
        album = test::tempDir() + QStringLiteral("/album");
        QDir().mkpath(album);
        test::writeFile(album + QLatin1Char('/') + fileName, bytes);
        openAlbum();
    }
    void openAlbum()
    {
        registry = openRegistry();
        startup.readAtStart(*registry);
        tables.InitTables();
        window = std::make_unique<test::StartedMainWindow>(startup, tables, *registry);
        ASSERT_TRUE(window->Form_Load());
        orvi::IORVI& control = window->ORVI1();
        control.AlbumOpen(album, true);
        ASSERT_TRUE(control.AlbOpened());
        OpenAlbumState& state = window->openAlbum();
        state.OpenAlbFolder = album;
        state.AlbumOpenMode = control.AlbOpenMode();
        state.AlbumInfoFolder = control.AlbInfoFolder();
        state.AlbPFolder = state.AlbumInfoFolder + QStringLiteral("/pFolder");
        state.LastTrimFile = album;
        state.FocusPicNo = 0;
        test::prompt().clear();
    }
    void TearDown() override
    {
        if (window) {
            window->ORVI1().AlbumClose(QString(), QString(), true);
            window->Form_Unload();
        }
    }
    // Runs the menu item while `drive` answers the window it opens.
    template <typename Window> bool run(const char* item, std::function<void(Window&)> drive)
    {
        // Polled: the window may take events of its own before it runs modal.
        bool seen = false;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* w = qobject_cast<Window*>(QApplication::activeModalWidget());
            if (seen || !w)
                return;
            seen = true;
            poll.stop();
            drive(*w);
        });
        poll.start();
        window->menus().item(QString::fromLatin1(item))->trigger();
        poll.stop();
        return seen;
    }
    static void click(QWidget& w, const char* name)
    {
        auto* button = w.findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    // Turns the picture a quarter right through the real rotation window: whether the main window
    // answered meanwhile; nothing when the rotation window was not seen.
    std::optional<bool> turnedRightAnswered()
    {
        test::WindowGapProbe probe;
        probe.start();
        const bool seen = run<frmRotation>("mnuEditRotation", [](frmRotation& w) {
            click(w, "Option1_0");
            click(w, "Command1_0");
        });
        probe.stop();
        return seen ? std::optional<bool>(probe.answered()) : std::nullopt;
    }
    orvi::IORVI& control() { return window->ORVI1(); }
    QStringList names()
    {
        QStringList list;
        for (int p = 0; p < control().PicN(); ++p)
            list << control().FileName(int16_t(p));
        return list;
    }

    QString album;
    std::unique_ptr<QSettings> registry;
    StartupValues startup;
    StartTables tables;
    std::unique_ptr<test::StartedMainWindow> window;
};

TEST_F(EditingCommands, RotationOfThreeSelectedPictures)
{
    open(3);
    const QString info = window->openAlbum().AlbumInfoFolder;
    QDir().mkpath(info + QStringLiteral("/pFolder"));
    for (int p = 0; p < 3; ++p) {
        control().setSelected(int16_t(p), true);
        test::writeFile(info + QStringLiteral("/pFolder/IMG_%1jpg_p_200_150.jpg").arg(p + 1), QByteArray("x"));
    }
    test::prompt().queueAnswer(MsgResult::Yes);
    ASSERT_TRUE(run<frmRotation>("mnuEditRotation", [](frmRotation& w) {
        click(w, "Option1_0");
        click(w, "Command1_0");
    }));
    EXPECT_TRUE(test::prompt().shownTexts().value(0).contains(QStringLiteral("番号 : 1-3")));
    orvi::AlbumInfo saved;
    orvi::PictureTable table{};
    bool old = false;
    ASSERT_GT(orvi::OpenAlbumInfo(info, saved, table, old), 0);
    for (int p = 0; p < 3; ++p) {
        const QString name = control().FileName(int16_t(p));
        EXPECT_EQ(control().RotAngle(int16_t(p)), 9000) << p;
        EXPECT_EQ(table[size_t(p)].RotAngle, 9000) << p;
        EXPECT_TRUE(QFile::exists(orvi::GetRotatedFilePath(info, name, 0))) << p;
        EXPECT_FALSE(QFile::exists(info + QStringLiteral("/pFolder/IMG_%1jpg_p_200_150.jpg").arg(p + 1))) << p;
    }
    // The corrected copy is turned.
    ImagingComponent lead;
    ASSERT_TRUE(lead.fileInfo(orvi::GetRotatedFilePath(info, control().FileName(0), 0)).ok());
    EXPECT_EQ(QSize(lead.infoWidth(), lead.infoHeight()), QSize(150, 200));

    // Cancel changes nothing.
    test::prompt().queueAnswer(MsgResult::No);
    ASSERT_TRUE(run<frmRotation>("mnuEditRotation", [](frmRotation& w) {
        click(w, "Option1_1");
        click(w, "Command1_1");
    }));
    EXPECT_EQ(control().RotAngle(0), 9000);
}

// A huge picture's work picture and its full-size corrected copy are made beside the window:
// opening the rotation and correction windows and their saves leave the window answering.
TEST_F(EditingCommands, AHugePicturesToolsOpenAndSaveBesideTheWindow)
{
    // 48 megapixels: decoded, turned or corrected and written whole, seconds of work.
    open(1, 1, QSize(8000, 6000));
    const QString info = window->openAlbum().AlbumInfoFolder;
    const std::optional<bool> answered = turnedRightAnswered();
    ASSERT_TRUE(answered.has_value());
    EXPECT_TRUE(*answered) << "rotation";
    ImagingComponent lead;
    ASSERT_TRUE(lead.fileInfo(orvi::GetRotatedFilePath(info, control().FileName(0), 0)).ok());
    EXPECT_EQ(QSize(lead.infoWidth(), lead.infoHeight()), QSize(6000, 8000));

    test::WindowGapProbe correction;
    correction.start();
    ASSERT_TRUE(run<frmPicCompen>("mnuEditCompen", [](frmPicCompen& w) {
        auto* brightness = w.findChild<QAbstractSlider*>(QStringLiteral("Slider1_0"));
        ASSERT_NE(brightness, nullptr);
        brightness->setValue(brightness->value() + 20);
        click(w, "Command1_0");
    }));
    correction.stop();
    EXPECT_TRUE(correction.answered()) << "correction";
    EXPECT_NE(control().Intensity(0), 0);
    EXPECT_EQ(control().RotAngle(0), 9000);
    ASSERT_TRUE(lead.fileInfo(orvi::GetRotatedFilePath(info, control().FileName(0), 0)).ok());
    EXPECT_EQ(QSize(lead.infoWidth(), lead.infoHeight()), QSize(6000, 8000));
    EXPECT_TRUE(test::prompt().shown().isEmpty());
}

// A huge picture of each type the tools take is decoded, turned and written beside the
// window: the window answers through the save, and the corrected copy is turned.
struct HugeOfType
{
    const char* name;
    const char* fileName;
    QByteArray (*bytes)(const QImage& picture);
};

class HugePictureOfType : public EditingCommands, public ::testing::WithParamInterface<HugeOfType>
{
};

TEST_P(HugePictureOfType, IsTurnedAndSavedBesideTheWindow)
{
    // 20 megapixels of gradients: seconds of decoding and encoding on two cores.
    QImage picture(5000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            row[x] = qRgb(x * 255 / picture.width(), y * 255 / picture.height(), (x ^ y) & 0xff);
    }
    openWith(QString::fromLatin1(GetParam().fileName), GetParam().bytes(picture));
    ASSERT_EQ(control().PicN(), 1);
    const std::optional<bool> answered = turnedRightAnswered();
    ASSERT_TRUE(answered.has_value());
    EXPECT_TRUE(*answered);
    EXPECT_TRUE(test::prompt().shown().isEmpty()) << test::prompt().shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(control().RotAngle(0), 9000);
    ImagingComponent copy;
    ASSERT_TRUE(
        copy.fileInfo(orvi::GetRotatedFilePath(window->openAlbum().AlbumInfoFolder, control().FileName(0), 0)).ok());
    EXPECT_EQ(QSize(copy.infoWidth(), copy.infoHeight()), QSize(4000, 5000));
}

INSTANTIATE_TEST_SUITE_P(
    Types, HugePictureOfType,
    ::testing::Values(
        HugeOfType{"Png", "IMG_1.png", [](const QImage& p) { return test::fileOfType(QStringLiteral("png"), p); }},
        HugeOfType{"Tiff", "IMG_1.tif", [](const QImage& p) { return test::fileOfType(QStringLiteral("tif"), p); }},
        HugeOfType{"Gif", "IMG_1.gif", [](const QImage& p) { return test::fileOfType(QStringLiteral("gif"), p); }},
        HugeOfType{"Bmp", "IMG_1.bmp", [](const QImage& p) { return test::fileOfType(QStringLiteral("bmp"), p); }},
        HugeOfType{"ProgressiveJpeg", "IMG_1.jpg",
                   [](const QImage& p) { return test::progressiveCopy(test::fileOfType(QStringLiteral("jpg"), p)); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct HugeSave
{
    const char* name;
    // Runs the tool on the album's one picture; true when its window was seen.
    std::function<bool(EditingCommands&)> run;
    bool ownBar; // the tool window's ProgressBar1, else the status bar's prgProgress
    int picturesAfter;
};

class HugeSaveBar : public EditingCommands, public ::testing::WithParamInterface<HugeSave>
{
};

// The save of one huge picture decoded, corrected and encoded whole takes seconds: the bar
// the window shows meanwhile moves through it, not only from one picture to the next.
TEST_P(HugeSaveBar, MovesThroughTheSaveOfOnePicture)
{
    // 36 megapixels: about a second of work on two cores.
    open(1, 1, QSize(6000, 6000));
    test::BarWatch watch([this]() -> QProgressBar* {
        if (!GetParam().ownBar)
            return window->findChild<QProgressBar*>(QStringLiteral("prgProgress"));
        QWidget* tool = QApplication::activeModalWidget();
        return tool ? tool->findChild<QProgressBar*>(QStringLiteral("ProgressBar1")) : nullptr;
    });
    ASSERT_TRUE(GetParam().run(*this));
    watch.expectMovedToTheEnd();
    EXPECT_EQ(control().PicN(), GetParam().picturesAfter)
        << test::prompt().shownTexts().join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Tools, HugeSaveBar,
    ::testing::Values(
        HugeSave{"RotationByAFreeAngle",
                 [](EditingCommands& t) {
                     return t.run<frmRotation>("mnuEditRotation", [](frmRotation& w) {
                         EditingCommands::click(w, "Option1_3");
                         w.findChild<QAbstractSlider*>(QStringLiteral("VScroll1"))->setValue(1234);
                         EditingCommands::click(w, "Command1_0");
                     });
                 },
                 false, 1},
        HugeSave{"Sharpening",
                 [](EditingCommands& t) {
                     return t.run<frmPicCompen>("mnuEditCompen", [](frmPicCompen& w) {
                         auto* sharpness = w.findChild<QAbstractSlider*>(QStringLiteral("Slider1_5"));
                         sharpness->setValue(sharpness->value() + 20);
                         EditingCommands::click(w, "Command1_0");
                     });
                 },
                 false, 1},
        HugeSave{"ReductionAtFullSize",
                 [](EditingCommands& t) {
                     test::prompt().queueAnswer(MsgResult::OK); // confirmation
                     return t.run<frmMakeShrinkPicture>("mnuEditShrink", [](frmMakeShrinkPicture& w) {
                         // 4500 a side (the limit is 5000): decoded at full size.
                         w.findChild<QComboBox*>(QStringLiteral("Combo1"))->setCurrentText(QStringLiteral("3/4"));
                         EditingCommands::click(w, "Command1_0");
                         // A refusal keeps a window open: it goes, and the test fails.
                         if (w.isVisible())
                             w.reject();
                     });
                 },
                 true, 2},
        HugeSave{"Trimming",
                 [](EditingCommands& t) {
                     return t.run<frmMakeTrimming>("mnuAlbumTrimming", [&t](frmMakeTrimming& w) {
                         w.setFileChooser([&t](const QString&) { return t.album + QStringLiteral("/cut.jpg"); });
                         EditingCommands::click(w, "Command1_0");
                         if (w.isVisible())
                             w.reject();
                     });
                 },
                 false, 2}),
    [](const ::testing::TestParamInfo<HugeSave>& info) { return std::string(info.param.name); });

// The saves of a huge picture's tools run beside the window: the corrected copy of a rotation
// or an image-quality correction, and the trimmed and keystone-corrected copies, which join the
// album with thumbnails made from a decode of the whole copy, beside the window too. With as
// many busy processes as processors beside the test, the window thread never sleeps on the
// save's jobs: a gap less its wait for a processor stays within the aim.
struct HugeSave144
{
    const char* name;
    // Runs the tool on the album's one picture (a copy goes to the file named); true when its
    // window was seen.
    std::function<bool(EditingCommands&, const QString& target)> run;
    bool copied; // a copy joins the album; else the picture's corrected copy is written
};

class HugeSaveBesideTheWindow : public EditingCommands, public ::testing::WithParamInterface<HugeSave144>
{
};

TEST_P(HugeSaveBesideTheWindow, LeavesTheWindowAnsweringOnABusyMachine)
{
    // 144 megapixels of noise, written row by row: the whole decode alone takes a good part of
    // a second.
    // Made once for the four tools, each case given a copy of its own.
    const int side = 12000;
    album = test::tempDir() + QStringLiteral("/album");
    ASSERT_TRUE(test::madeOnce(
        album + QStringLiteral("/IMG_1.jpg"), QStringLiteral("noise-144mp.jpg"),
        [](const QString& made) {
            return test::writeFile(
                made, test::libjpegFile(
                          side, side, 3, JCS_RGB,
                          [](int y) {
                              return test::rgbRow(side, y, [](int x, int row) {
                                  const quint32 noise = (quint32(x) * 2654435761u) ^ (quint32(row) * 40503u);
                                  return qRgb(int(noise >> 24), (row / 12) & 255, int((noise >> 8) & 255));
                              });
                          },
                          [](jpeg_compress_struct* c) { jpeg_set_quality(c, 85, TRUE); }));
        },
        test::Share::Copy));
    openAlbum();
    test::WindowGapProbe probe;
    {
        const test::BusyProcessors load;
        probe.start();
        ASSERT_TRUE(GetParam().run(*this, album + QStringLiteral("/copy.jpg")));
        probe.stop();
    }
    const QString shown = test::prompt().shownTexts().join(QLatin1Char('|'));
    if (GetParam().copied) {
        ASSERT_EQ(names(), (QStringList{QStringLiteral("IMG_1.jpg"), QStringLiteral("copy.jpg")}))
            << shown.toStdString();
        EXPECT_GT(control().ThumbW(1), 0);
    } else {
        ASSERT_EQ(control().PicN(), 1);
        EXPECT_TRUE(control().PicModified(0)) << shown.toStdString();
        ImagingComponent copy;
        ASSERT_TRUE(
            copy.fileInfo(orvi::GetRotatedFilePath(window->openAlbum().AlbumInfoFolder, control().FileName(0), 0))
                .ok());
        EXPECT_EQ(QSize(copy.infoWidth(), copy.infoHeight()), QSize(side, side));
    }
    EXPECT_TRUE(probe.answered());
}

INSTANTIATE_TEST_SUITE_P(
    Tools, HugeSaveBesideTheWindow,
    ::testing::Values(HugeSave144{"Rotation",
                                  [](EditingCommands& t, const QString&) {
                                      return t.run<frmRotation>("mnuEditRotation", [](frmRotation& w) {
                                          EditingCommands::click(w, "Option1_0");
                                          EditingCommands::click(w, "Command1_0");
                                      });
                                  },
                                  false},
                      HugeSave144{"Correction",
                                  [](EditingCommands& t, const QString&) {
                                      return t.run<frmPicCompen>("mnuEditCompen", [](frmPicCompen& w) {
                                          auto* brightness = w.findChild<QAbstractSlider*>(QStringLiteral("Slider1_0"));
                                          ASSERT_NE(brightness, nullptr);
                                          brightness->setValue(brightness->value() + 20);
                                          EditingCommands::click(w, "Command1_0");
                                      });
                                  },
                                  false},
                      HugeSave144{"Trimming",
                                  [](EditingCommands& t, const QString& target) {
                                      return t.run<frmMakeTrimming>("mnuAlbumTrimming", [&](frmMakeTrimming& w) {
                                          w.setFileChooser([&](const QString&) { return target; });
                                          EditingCommands::click(w, "Command1_0");
                                          if (w.isVisible())
                                              w.reject();
                                      });
                                  },
                                  true},
                      HugeSave144{"Keystone",
                                  [](EditingCommands& t, const QString& target) {
                                      return t.run<frmMakeTrapeComp>("mnuEditTrapezoid", [&](frmMakeTrapeComp& w) {
                                          w.setFileChooser([&](const QString&) { return target; });
                                          w.Command2_Click(1); // the preview
                                          w.Command1_MouseDown(0);
                                          if (w.isVisible())
                                              w.reject();
                                      });
                                  },
                                  true}),
    [](const ::testing::TestParamInfo<HugeSave144>& info) { return std::string(info.param.name); });

TEST_F(EditingCommands, CorrectionWithoutCorrectionStoresZeros)
{
    open(2);
    control().CompenSation(0, false, 0, 100, 200, 10, 20, 300, 400, 500, false, orvi::kButtonFaceColor);
    ASSERT_EQ(control().Intensity(0), 100);
    ASSERT_TRUE(run<frmPicCompen>("mnuEditCompen", [](frmPicCompen& w) {
        click(w, "Command2_2");
        click(w, "Command1_0");
    }));
    EXPECT_EQ(control().Intensity(0), 0);
    EXPECT_EQ(control().Contrast(0), 0);
    EXPECT_EQ(control().Gamma(0), 0);
    EXPECT_EQ(control().Hue(0), 0);
    EXPECT_EQ(control().OpPicInfo2(0).toInt(), 0);
    EXPECT_EQ(control().Saturation(0), 0);
    EXPECT_EQ(control().Sharpen(0), 0);
    EXPECT_FALSE(control().PicModified(0));
}

TEST_F(EditingCommands, TrimmedCopyIntoAPlainFolderGetsItsOwnInformation)
{
    open(2);
    control().setTitle(0, QStringLiteral("海"));
    const double date = control().TakeDate(0);
    const QString plain = test::tempDir() + QStringLiteral("/plain");
    QDir().mkpath(plain);
    ASSERT_TRUE(run<frmMakeTrimming>("mnuAlbumTrimming", [&](frmMakeTrimming& w) {
        w.setFileChooser([&](const QString&) { return plain + QStringLiteral("/IMG_1-t.jpg"); });
        click(w, "Command1_0");
    }));
    orvi::AlbumInfo info;
    orvi::PictureTable table{};
    bool old = false;
    ASSERT_GT(orvi::OpenAlbumInfo(plain, info, table, old), 0);
    EXPECT_TRUE(QFile::exists(plain + QStringLiteral("/sFolder/PicInfo3.afi")));
    EXPECT_TRUE(QFile::exists(plain + QStringLiteral("/TextPicInfo3.txt")));
    EXPECT_EQ(info.PicN, 1);
    EXPECT_EQ(info.IndexPicNo, 0);
    const orvi::PictureInfo& rec = table[0];
    EXPECT_EQ(rec.FileName, QStringLiteral("IMG_1-t.jpg"));
    EXPECT_EQ(rec.TrimBackColor, int32_t(0x8000000F));
    EXPECT_EQ(rec.OpPicInfo0.toInt(), 1);
    EXPECT_EQ(rec.OpPicInfo1.toInt(), 1);
    EXPECT_EQ(rec.Title, QStringLiteral("海"));
    EXPECT_DOUBLE_EQ(rec.TakeDate, date);
    EXPECT_TRUE(exif::dateTimeOriginalPosition(test::readFile(plain + QStringLiteral("/IMG_1-t.jpg"))).has_value());
    EXPECT_EQ(control().PicN(), 2);
}

TEST_F(EditingCommands, TrimmedCopyOverAPictureOfTheAlbumTakesItsPlace)
{
    open(3);
    test::prompt().queueAnswer(MsgResult::OK); // overwrite IMG_3.jpg
    ASSERT_TRUE(run<frmMakeTrimming>("mnuAlbumTrimming", [&](frmMakeTrimming& w) {
        w.setFileChooser([&](const QString&) { return album + QStringLiteral("/IMG_3.jpg"); });
        click(w, "Command1_0");
    }));
    EXPECT_EQ(names(),
              (QStringList{QStringLiteral("IMG_1.jpg"), QStringLiteral("IMG_3.jpg"), QStringLiteral("IMG_2.jpg")}));
    ImagingComponent lead;
    ASSERT_TRUE(lead.fileInfo(album + QStringLiteral("/IMG_3.jpg")).ok());
    EXPECT_EQ(QSize(lead.infoWidth(), lead.infoHeight()), QSize(120, 90));
}

TEST_F(EditingCommands, ReducedCopiesStandAfterTheirSources)
{
    open(6);
    control().setSelected(1, true);
    control().setSelected(4, true);
    window->openAlbum().FocusPicNo = 1;
    test::prompt().queueAnswer(MsgResult::OK); // confirmation
    ASSERT_TRUE(run<frmMakeShrinkPicture>("mnuEditShrink", [](frmMakeShrinkPicture& w) { click(w, "Command1_0"); }));
    ASSERT_EQ(control().PicN(), 8);
    EXPECT_EQ(control().FileName(1), QStringLiteral("IMG_2.jpg"));
    EXPECT_EQ(control().FileName(2), QStringLiteral("IMG_2_sr.jpg"));
    EXPECT_EQ(control().FileName(5), QStringLiteral("IMG_5.jpg"));
    EXPECT_EQ(control().FileName(6), QStringLiteral("IMG_5_sr.jpg"));

    // The same copies again replace the files; each name keeps one record, after its source.
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::OK); // overwrite
    test::prompt().queueAnswer(MsgResult::OK); // confirmation
    ASSERT_TRUE(run<frmMakeShrinkPicture>("mnuEditShrink", [](frmMakeShrinkPicture& w) { click(w, "Command1_0"); }));
    EXPECT_EQ(control().PicN(), 8);
    EXPECT_EQ(names().count(QStringLiteral("IMG_2_sr.jpg")), 1);
    EXPECT_EQ(control().FileName(2), QStringLiteral("IMG_2_sr.jpg"));
}

// A source gone from the disk stops the run at its picture: the copies written before it
// (here over their own sources) are recorded in their places, the album keeps its order,
// also when it is opened again, and the message names the picture that stopped the run.
TEST_F(EditingCommands, AReductionStoppedAtThePictureThreeOfFiveKeepsTheAlbumsOrder)
{
    open(5);
    for (int16_t p = 0; p < 5; ++p)
        control().setSelected(p, true);
    const QStringList before = names();
    QMap<int, QByteArray> was;
    for (const int n : {1, 2, 4, 5})
        was[n] = test::readFile(album + QStringLiteral("/IMG_%1.jpg").arg(n));
    QFile::remove(album + QStringLiteral("/IMG_3.jpg"));
    for (int i = 0; i < 4; ++i)
        test::prompt().queueAnswer(MsgResult::OK); // overwrite, confirmation
    ASSERT_TRUE(run<frmMakeShrinkPicture>("mnuEditShrink", [](frmMakeShrinkPicture& w) {
        w.findChild<QPlainTextEdit*>(QStringLiteral("Text2"))
            ->setPlainText(QStringLiteral("1:IMG_1.jpg\n2:IMG_2.jpg\n3:IMG_3.jpg\n4:IMG_4.jpg\n5:IMG_5.jpg"));
        click(w, "Command1_0");
    }));
    const QString shown = test::prompt().shownTexts().join(QStringLiteral("|"));
    EXPECT_TRUE(shown.contains(QStringLiteral("3 枚目の画像"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(album + QStringLiteral("/IMG_3.jpg"))) << shown.toStdString();
    EXPECT_EQ(names(), before);
    // The first two were made before the stop; a later one may have been made beside the
    // third as it failed. The message counts exactly the copies made.
    int made = 0;
    for (const int n : {1, 2, 4, 5}) {
        const bool remade = test::readFile(album + QStringLiteral("/IMG_%1.jpg").arg(n)) != was[n];
        if (n <= 2)
            EXPECT_TRUE(remade) << n << " was made again in place";
        made += remade;
    }
    EXPECT_TRUE(shown.contains(QStringLiteral("それまでに作成した %1 枚").arg(made))) << shown.toStdString();

    // Opened again, the album has lost only the picture gone from the disk.
    control().AlbumClose(QString(), QString(), true);
    control().AlbumOpen(album, true);
    ASSERT_TRUE(control().AlbOpened());
    QStringList expected = before;
    expected.removeAll(QStringLiteral("IMG_3.jpg"));
    EXPECT_EQ(names(), expected);
}

// The third of five pictures fails only once its copy is written (a folder holds its name),
// long after the small fourth and fifth finished beside it: each finished copy stands after
// its own source with that source's title, comment and date.
TEST_F(EditingCommands, CopiesFinishedBesideAFailedPictureKeepTheirOwnSources)
{
    // The third is large, so that it is still being reduced when the others are done.
    open(5, 3);
    QDir().mkpath(album + QStringLiteral("/IMG_3_sr.jpg/in"));
    for (int16_t p = 0; p < 5; ++p) {
        control().setSelected(p, true);
        control().setTitle(p, QStringLiteral("題%1").arg(p + 1));
        control().setComment(p, QStringLiteral("説明%1").arg(p + 1));
        control().setTakeDate(p, 40000.0 + p);
    }
    for (int i = 0; i < 4; ++i)
        test::prompt().queueAnswer(MsgResult::OK); // confirmation, the stop's message (and any question)
    ASSERT_TRUE(run<frmMakeShrinkPicture>("mnuEditShrink", [](frmMakeShrinkPicture& w) {
        w.findChild<QPlainTextEdit*>(QStringLiteral("Text2"))
            ->setPlainText(
                QStringLiteral("1:IMG_1_sr.jpg\n2:IMG_2_sr.jpg\n3:IMG_3_sr.jpg\n4:IMG_4_sr.jpg\n5:IMG_5_sr.jpg"));
        click(w, "Command1_0");
        if (w.isVisible()) { // refused: nothing ran
            ADD_FAILURE() << test::prompt().shownTexts().join(QStringLiteral("|")).toStdString();
            w.reject();
        }
    }));
    const QString shown = test::prompt().shownTexts().join(QStringLiteral("|"));
    ASSERT_TRUE(shown.contains(QStringLiteral("3 枚目の画像"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("それまでに作成した 4 枚"))) << shown.toStdString();
    // Why, in the user's words.
    EXPECT_TRUE(
        shown.contains(album + QStringLiteral("/IMG_3_sr.jpg\r\nに書き込めません。") + systemReasonText(EISDIR)))
        << shown.toStdString();
    const QStringList expected = {
        QStringLiteral("IMG_1.jpg"),    QStringLiteral("IMG_1_sr.jpg"), QStringLiteral("IMG_2.jpg"),
        QStringLiteral("IMG_2_sr.jpg"), QStringLiteral("IMG_3.jpg"),    QStringLiteral("IMG_4.jpg"),
        QStringLiteral("IMG_4_sr.jpg"), QStringLiteral("IMG_5.jpg"),    QStringLiteral("IMG_5_sr.jpg")};
    ASSERT_EQ(names(), expected);
    for (int16_t p = 0; p < control().PicN(); ++p) {
        const QString name = control().FileName(p);
        const int source = name.mid(4, 1).toInt();
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(control().Title(p), QStringLiteral("題%1").arg(source));
        EXPECT_EQ(control().Comment(p), QStringLiteral("説明%1").arg(source));
        EXPECT_DOUBLE_EQ(control().TakeDate(p), 40000.0 + source - 1);
    }
}

TEST_F(EditingCommands, AnAlbumThatCannotTakeTheCopiesKeepsItsRecords)
{
    open(2);
    const QStringList before = names();
    test::prompt().queueAnswer(MsgResult::OK); // confirmation
    ASSERT_TRUE(run<frmMakeShrinkPicture>("mnuEditShrink", [](frmMakeShrinkPicture& w) {
        // A name the album information cannot hold.
        w.findChild<QPlainTextEdit*>(QStringLiteral("Text2"))->setPlainText(QStringLiteral("1:写真\U0001F600.jpg"));
        click(w, "Command1_0");
    }));
    EXPECT_EQ(names(), before);
    EXPECT_TRUE(
        test::prompt().shownTexts().last().startsWith(QStringLiteral("縮小画像をアルバムに登録できませんでした。")));
}

TEST_F(EditingCommands, CopiesIntoAnotherAlbumJoinItsInformation)
{
    open(2);
    const QString other = test::tempDir() + QStringLiteral("/other");
    QDir().mkpath(other);
    test::writeFile(other + QStringLiteral("/IMG_1-t.jpg"), test::tinyJpeg(8, 6));
    test::writeFile(other + QStringLiteral("/keep.jpg"), test::tinyJpeg(8, 6));
    orvi::AlbumInfo info;
    orvi::PictureTable table{};
    info.PicN = 2;
    info.IndexPicNo = 1;
    table[0].FileName = QStringLiteral("IMG_1-t.jpg");
    table[0].FileSize = 1000;
    table[0].RotAngle = 9000;
    table[1].FileName = QStringLiteral("keep.jpg");
    table[1].FileSize = 2000;
    info.TotalSize = 3000;
    ASSERT_TRUE(SaveAlbumInfo(other, info, table));

    test::prompt().queueAnswer(MsgResult::OK); // overwrite IMG_1-t.jpg
    ASSERT_TRUE(run<frmMakeTrimming>("mnuAlbumTrimming", [&](frmMakeTrimming& w) {
        w.setFileChooser([&](const QString&) { return other + QStringLiteral("/IMG_1-t.jpg"); });
        click(w, "Command1_0");
    }));
    bool old = false;
    ASSERT_GT(orvi::OpenAlbumInfo(other, info, table, old), 0);
    ASSERT_EQ(info.PicN, 2);
    EXPECT_EQ(info.IndexPicNo, 0); // still keep.jpg
    EXPECT_EQ(table[0].FileName, QStringLiteral("keep.jpg"));
    EXPECT_EQ(table[1].FileName, QStringLiteral("IMG_1-t.jpg"));
    EXPECT_EQ(table[1].RotAngle, 0);
    EXPECT_EQ(info.TotalSize, 2000 + table[1].FileSize);

    // Reduced copies into a plain folder: an information file with exactly the copies,
    // each carrying its source's shooting date.
    const QString plain = test::tempDir() + QStringLiteral("/plain");
    QDir().mkpath(plain);
    control().setSelected(1, true);
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::OK); // confirmation
    ASSERT_TRUE(run<frmMakeShrinkPicture>("mnuEditShrink", [&](frmMakeShrinkPicture& w) {
        w.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(plain);
        click(w, "Command1_0");
    }));
    ASSERT_GT(orvi::OpenAlbumInfo(plain, info, table, old), 0);
    EXPECT_EQ(info.PicN, 2);
    EXPECT_EQ(info.IndexPicNo, 0);
    EXPECT_EQ(table[1].FileName, QStringLiteral("IMG_2_sr.jpg"));
    EXPECT_DOUBLE_EQ(table[1].TakeDate, control().TakeDate(1));
    EXPECT_TRUE(exif::dateTimeOriginalPosition(test::readFile(plain + QStringLiteral("/IMG_2_sr.jpg"))).has_value());
    EXPECT_EQ(control().PicN(), 2);
}

// A folder whose information exists but cannot be read keeps it byte for byte: the copies
// are made, but no new one-record information is written over the damaged file.
TEST_F(EditingCommands, CopiesIntoAFolderWithUnreadableInformationLeaveItAlone)
{
    open(2);
    const QByteArray damaged("not an information file at all");
    const struct
    {
        const char* file;
    } cases[] = {{"/sFolder/PicInfo3.afi"}, {"/TextPicInfo3.txt"}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString folder = test::tempDir() + QStringLiteral("/damaged%1").arg(n++);
        QDir().mkpath(folder + QStringLiteral("/sFolder"));
        const QString info = folder + QLatin1String(c.file);
        ASSERT_TRUE(test::writeFile(info, damaged));

        ASSERT_TRUE(run<frmMakeTrimming>("mnuAlbumTrimming", [&](frmMakeTrimming& w) {
            w.setFileChooser([&](const QString&) { return folder + QStringLiteral("/IMG_1-t.jpg"); });
            click(w, "Command1_0");
        }));
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/IMG_1-t.jpg")));
        test::prompt().clear();
        test::prompt().queueAnswer(MsgResult::OK); // confirmation
        ASSERT_TRUE(run<frmMakeShrinkPicture>("mnuEditShrink", [&](frmMakeShrinkPicture& w) {
            w.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(folder);
            click(w, "Command1_0");
        }));
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/IMG_1_sr.jpg")));
        EXPECT_EQ(test::readFile(info), damaged);
        const bool binary = info.endsWith(QStringLiteral(".afi"));
        EXPECT_EQ(QFile::exists(folder + QStringLiteral("/TextPicInfo3.txt")), !binary);
        EXPECT_EQ(QFile::exists(folder + QStringLiteral("/sFolder/PicInfo3.afi")), binary);
    }
}

TEST(EditingCommandRules, FreeSpaceAndWorkPictureSize)
{
    EXPECT_EQ(formatFreeBytes(123456), QStringLiteral("0,123,456"));
    EXPECT_EQ(formatFreeBytes(2999999), QStringLiteral("2,999,999"));
    EXPECT_TRUE(freeSpaceWarning(123456).endsWith(QStringLiteral("現在の空き容量は 0,123,456 バイトです。")));
    EXPECT_TRUE(freeSpaceWarning(3000000).isEmpty());
    double factor = 0;
    EXPECT_EQ(workPictureSize({4000, 3000}, {1024, 768}, factor), QSize(1024, 768));
    EXPECT_DOUBLE_EQ(factor, 4000.0 / 1024);
    EXPECT_EQ(workPictureSize({4000, 1000}, {1024, 768}, factor), QSize(3072, 768));
    EXPECT_EQ(workPictureSize({4000, 500}, {1024, 768}, factor), QSize(4000, 500));
    EXPECT_DOUBLE_EQ(factor, 1.0);
    EXPECT_EQ(
        replacedRecords({QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("a")}, {1}),
        (QList<int16_t>{0, 3}));
}

// The work picture the picture tools show is decoded only as large as it needs, and looks as
// the whole picture resized to its size does (the road it took before).
TEST(EditingCommandRules, WorkPictureLooksAsTheWholePictureResized)
{
    QImage picture(2400, 1800, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 255 / 2400, (y / 150) * 20, ((x / 200) + (y / 200)) % 2 ? 220 : 40));
    for (const char* format : {"jpg", "png", "bmp"}) {
        const QString path = test::tempDir() + QStringLiteral("/work.") + QLatin1String(format);
        ASSERT_TRUE(picture.save(path, format, 95)) << format;
        StdPicture work;
        double factor = 0;
        ASSERT_TRUE(loadWorkPicture(path, QSize(800, 500), work, factor)) << format;
        // 2400 x 1800 on 800 x 500: the width is the screen's, the height follows.
        EXPECT_EQ(work.image().size(), QSize(800, 600)) << format;
        EXPECT_DOUBLE_EQ(factor, 3.0) << format;
        ImagingComponent whole;
        ASSERT_TRUE(whole.load(path, 24).ok());
        ASSERT_TRUE(whole.resize(800, 600).ok());
        const QImage expected = whole.bitmap();
        double sum = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                const QRgb a = work.image().pixel(x, y), b = expected.pixel(x, y);
                sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            }
        EXPECT_LT(sum / (3.0 * 800 * 600), 3.0) << format;
    }
}

} // namespace
} // namespace zv
