/*
 * Checks the frame chooser's helpers and its dialog. profileOf and indexAt let every frame pixel
 * of a drawn preview name the profile row it came from, so the preview test can check edges, the
 * mitred corner and the inside colour pixel by pixel. The dialog tests pass a FrameSelection to
 * frmFrameSelect and read it once the dialog is destroyed. Its out-of-range colour is already
 * clamped during construction, Cancel leaves OK false, and confirm writes shape, width, mat, hue
 * and aspect.
 */
#include "app/web/exhibition/editor/frmFrameSelect.h"

#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

using namespace zv;

namespace {

// Handed to every dialog as its second argument; ZV_SOURCE_DIR is a compile-time path to the
// source tree.
const QString kProgram = QStringLiteral(ZV_SOURCE_DIR "/data");

// A profile of b pixels, each a different grey, so that every drawn pixel tells its index.
QImage profileOf(int b)
{
    QImage p(1, b, QImage::Format_RGB32);
    // Row y gets red and green y with blue 255. qRgb keeps only the low 8 bits of each channel, so
    // the indices stay distinct only for b up to 256; the tests use 1 and 101.
    for (int y = 0; y < b; ++y)
        p.setPixel(0, y, qRgb(y, y, 255));
    return p;
}

int indexAt(const QImage& image, int x, int y)
{
    const QRgb c = image.pixel(x, y);
    // A white pixel also has blue 255 and would read as index 255, so white is checked by
    // comparing the pixel itself.
    return qBlue(c) == 255 ? qRed(c) : -1; // -1: not the frame
}

} // namespace

TEST(FrameSelect, PreviewDrawsEdgesAndAMitredCorner)
{
    const QSize surface(161, 121);
    // With a one-pixel profile and a mat, only the outermost row and column are frame; (80,1) and
    // the centre show the 0x00FF00 mat instead.
    const QImage thin = DrawFramePreview(profileOf(1), surface, true, 0x00FF00);
    EXPECT_EQ(indexAt(thin, 80, 0), 0);
    EXPECT_EQ(indexAt(thin, 0, 60), 0);
    EXPECT_EQ(indexAt(thin, 80, 1), -1); // one pixel thick
    EXPECT_EQ(thin.pixel(80, 60), qRgb(0, 255, 0));

    const QImage wide = DrawFramePreview(profileOf(101), surface, false, 0x00FF00);
    // Inside the 101-pixel top-left corner square a point takes the smaller of its x and y as
    // index: (100,100) gives 100, and (30,70) and (70,30) both give 30, which makes the mitre
    // along the diagonal.
    EXPECT_EQ(indexAt(wide, 100, 100), 100); // the 101-pixel corner's inner end
    EXPECT_EQ(indexAt(wide, 30, 70), 30);    // below the diagonal: the column's index
    EXPECT_EQ(indexAt(wide, 70, 30), 30);    // above it: the row's index
    // 161 − 101 leaves 60 columns and 121 − 101 leaves 20 rows beside the corner squares.
    EXPECT_EQ(indexAt(wide, 101, 40), 40);   // the top edge, 60 pixels long
    EXPECT_EQ(indexAt(wide, 160, 100), 100);
    EXPECT_EQ(indexAt(wide, 40, 101), 40); // the left edge, 20 pixels long
    EXPECT_EQ(indexAt(wide, 100, 120), 100);
    EXPECT_EQ(wide.pixel(150, 120), qRgb(255, 255, 255)); // white without mat
}

TEST(FrameSelect, RatiosAndMatColoursAreKeptInRange)
{
    struct Case
    {
        const char* typed;
        bool taken;
    };
    // Only numbers from 0.1 to 10 inclusive are taken; a leading space is allowed, while a word
    // and the empty string are refused.
    for (const Case& c : {Case{"0.1", true}, Case{"10", true}, Case{" 2.5", true}, Case{"0.09", false},
                          Case{"10.01", false}, Case{"x", false}, Case{"", false}})
        EXPECT_EQ(AcceptFrameRatio(QString::fromLatin1(c.typed)).has_value(), c.taken) << c.typed;
    // Below zero clamps to 0 and above 0xFFFFFF to 0xFFFFFF; in-range values pass unchanged.
    EXPECT_EQ(ClampMatColour(int32_t(0x80000005)), 0);
    EXPECT_EQ(ClampMatColour(0x1000000), 0xFFFFFF);
    EXPECT_EQ(ClampMatColour(0x123456), 0x123456);
}

TEST(FrameSelect, ConfirmReturnsTheChoicesAndCancelOnlyTheClampedColour)
{
    FrameSelection sel;
    sel.MatColor = 0x1000000;
    sel.NoMat = -1;
    {
        frmFrameSelect dialog(sel, kProgram);
        // The clamp happens in the constructor, before any button is pressed.
        EXPECT_EQ(sel.MatColor, 0xFFFFFF);
        EXPECT_FALSE(dialog.preview().isNull());
        dialog.findChild<QPushButton*>(QStringLiteral("Command1_1"))->click();
    }
    // Cancel leaves OK false; the colour clamped at construction is the change that stays.
    EXPECT_FALSE(sel.OK);
    EXPECT_EQ(sel.ShapeNo, 3);

    {
        frmFrameSelect dialog(sel, kProgram);
        dialog.findChild<QPushButton*>(QStringLiteral("Image1_5"))->click();
        dialog.findChild<QComboBox*>(QStringLiteral("Combo1"))->setCurrentIndex(25);
        dialog.findChild<QRadioButton*>(QStringLiteral("Option1_0"))->click();
        dialog.findChild<QSlider*>(QStringLiteral("Slider1_1"))->setValue(-45); // keyboard: no redraw
        // Each queued answer feeds the next input prompt: 0.09 is below the 0.1 floor, so the
        // first chooseRatio leaves the aspect as it was and only 2.5 is stored.
        test::prompt().queueInput(QStringLiteral("0.09"));
        dialog.findChild<QPushButton*>(QStringLiteral("Label13"))->setEnabled(true);
        dialog.chooseRatio();
        test::prompt().queueInput(QStringLiteral("2.5"));
        dialog.chooseRatio();
        dialog.confirm();
    }
    EXPECT_TRUE(sel.OK);
    EXPECT_EQ(sel.ShapeNo, 5);
    EXPECT_EQ(sel.WidthMm, 25);
    EXPECT_EQ(sel.NoMat, 0);
    EXPECT_EQ(sel.Hue, -45);
    EXPECT_EQ(sel.Aspect, 2.5f);
}
