// The four editing windows driven through their controls: what they hand back on execute,
// Cancel and the close box, the entries that change their state, and the copies they write.

#include "app/foundation/settingsstore.h"
#include "app/picturetools/editing/editcopies.h"
#include "app/picturetools/editing/frmMakeShrinkPicture.h"
#include "app/picturetools/editing/frmMakeTrimming.h"
#include "app/picturetools/editing/frmPicCompen.h"
#include "app/picturetools/editing/frmRotation.h"
#include "platform/imaging/imagingcomponent.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

namespace zv {
namespace {

// Red rises from 0 to 255 left to right, green from 0 to 255 top to bottom, and blue is (x + y)
// mod 256. For w = 120, column 119 gives 119 * 255 / 119 = 255. The max(1, …) keeps a one-pixel
// side from dividing by zero.
QImage gradient(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 255) / std::max(1, w - 1), (y * 255) / std::max(1, h - 1), (x + y) % 256));
    return image;
}

// A 120 x 80 gradient. The focus number 2 appears as 3 in the rotation window's title, so the
// window counts pictures from one.
PictureEditInput editInput()
{
    PictureEditInput input;
    input.CurPicture = StdPicture(gradient(120, 80));
    input.FocusPicNo = 2;
    return input;
}

// A missing widget is reported by name as a non-fatal failure, and null is returned.
template <typename T> T* child(QWidget& w, const QString& name)
{
    T* c = w.findChild<T*>(name);
    EXPECT_NE(c, nullptr) << qPrintable(name);
    return c;
}

// The windows treat Return in an entry box as committing what was typed.
void enter(QWidget* widget)
{
    QTest::keyClick(widget, Qt::Key_Return);
}

// Typing "-180" gives the same turn as 180 and is shown with two decimals, and it selects
// Option1_2. Typing "181" still leaves "180.00" in the box. Executing with Command1_0 hands the
// angle back in hundredths: 180.00 becomes 18000.
TEST(RotationWindow, TypedAnglesQuarterTurnsAndCancel)
{
    {
        frmRotation window(editInput());
        EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("写真番号 : 3")));
        auto* text = child<QLineEdit>(window, QStringLiteral("Text1"));
        text->setText(QStringLiteral("-180"));
        enter(text);
        EXPECT_EQ(text->text(), QStringLiteral("180.00"));
        EXPECT_TRUE(child<QRadioButton>(window, QStringLiteral("Option1_2"))->isChecked());
        text->setText(QStringLiteral("181"));
        enter(text);
        EXPECT_EQ(text->text(), QStringLiteral("180.00"));
        child<QPushButton>(window, QStringLiteral("Command1_0"))->click();
        EXPECT_EQ(window.values().RotationAngle, 18000);
    }
    {
        PictureEditInput input = editInput();
        // 1250 is not a multiple of 9000, so the window opens with the free-angle option Option1_3
        // selected.
        input.rotation = {1250, false, false, 0xFFFFFF};
        frmRotation window(input);
        EXPECT_TRUE(child<QRadioButton>(window, QStringLiteral("Option1_3"))->isChecked());
        // Check1 disables Combo1. Option1_0 sets 9000, and Check2 then negates the angle to -9000.
        // The selection moves to Option1_1, so the options follow the signed angle.
        child<QCheckBox>(window, QStringLiteral("Check1"))->click();
        EXPECT_FALSE(child<QComboBox>(window, QStringLiteral("Combo1"))->isEnabled());
        child<QRadioButton>(window, QStringLiteral("Option1_0"))->click();
        EXPECT_EQ(window.CurAngle(), 9000);
        child<QCheckBox>(window, QStringLiteral("Check2"))->click();
        EXPECT_EQ(window.CurAngle(), -9000);
        EXPECT_TRUE(child<QRadioButton>(window, QStringLiteral("Option1_1"))->isChecked());
        child<QRadioButton>(window, QStringLiteral("Option1_0"))->click();
        child<QPushButton>(window, QStringLiteral("Command1_0"))->click();
        // The colour comes back as kFormColour, not the 0xFFFFFF that was passed in.
        EXPECT_EQ(window.values(), (RotationValues{9000, true, false, kFormColour}));
    }
    {
        PictureEditInput input = editInput();
        input.rotation = {4500, true, true, 0};
        frmRotation window(input);
        // Cancel (Command1_1) marks the result by setting the angle to kRotationCancelled.
        child<QPushButton>(window, QStringLiteral("Command1_1"))->click();
        EXPECT_EQ(window.values().RotationAngle, kRotationCancelled);
    }
    {
        PictureEditInput input = editInput();
        input.rotation = {4500, true, true, 0};
        frmRotation window(input);
        // The window must be shown for close() to go through the close event. Closing by the close
        // box, unlike Cancel, hands back the input values unchanged.
        window.show();
        window.close();
        EXPECT_EQ(window.values(), input.rotation);
    }
}

TEST(RotationWindow, PreviewTurnsAndHairlinesCycle)
{
    frmRotation window(editInput());
    window.show();
    // The preview for the starting angle of 0 is compared with the preview after a quarter turn.
    const QImage flat = window.previewBitmap();
    child<QRadioButton>(window, QStringLiteral("Option1_0"))->click();
    const QImage turned = window.previewBitmap();
    // A quarter turn swaps the preview's width and height.
    EXPECT_EQ(turned.width(), flat.height());
    EXPECT_EQ(turned.height(), flat.width());
    // Each click goes to a point five pixels in from the window's lower right corner. After five
    // clicks the division count stands at 2.
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(window.width() - 5, window.height() - 5));
    EXPECT_EQ(window.HairlineDivs(), 2);
}

TEST(RotationWindow, CtrlClickTakesTheMarginColourOnlyAtAFreeAngle)
{
    PictureEditInput input = editInput();
    // 9000 is a quarter turn, where Ctrl-click must not take a colour.
    input.rotation = {9000, false, false, kFormColour};
    frmRotation window(input);
    window.show();
    auto* square = window.findChild<QWidget*>(QStringLiteral("Shape1"));
    ASSERT_NE(square, nullptr);
    // The centre is in Shape1's own coordinates because the click is sent to Shape1 itself.
    const QPoint centre = square->rect().center();
    QTest::mouseClick(square, Qt::LeftButton, Qt::ControlModifier, centre);
    EXPECT_EQ(window.CurBackColor(), kFormColour);
    child<QRadioButton>(window, QStringLiteral("Option1_3"))->click();
    QTest::mouseClick(square, Qt::LeftButton, Qt::ControlModifier, centre);
    // At a free angle, Ctrl-click takes a colour from the picture. Combo1 moves to entry 3, and
    // the colour differs from kFormColour.
    EXPECT_EQ(child<QComboBox>(window, QStringLiteral("Combo1"))->currentIndex(), 3);
    EXPECT_NE(window.CurBackColor(), kFormColour);
    // The stored colour has a zero top byte, even though QImage pixels carry 0xFF alpha there.
    EXPECT_EQ(window.CurBackColor() & int32_t(0xFF000000), 0);
}

TEST(CorrectionWindow, ResetsSwitchAndResults)
{
    PictureEditInput input = editInput();
    input.compen = {100, 200, 10, 20, 300, 400, 500};
    {
        frmPicCompen window(input);
        // Command2_2 puts every value back to the defaults of CompenValues{}, and Command1_0 hands
        // them back as they are.
        child<QPushButton>(window, QStringLiteral("Command2_2"))->click();
        child<QPushButton>(window, QStringLiteral("Command1_0"))->click();
        EXPECT_EQ(window.values(), CompenValues{});
    }
    {
        frmPicCompen window(input);
        // In brace order, 300 and 20 are the fifth and fourth values of input.compen. Command3
        // switches Label4_3 between them.
        auto* label = child<QLabel>(window, QStringLiteral("Label4_3"));
        EXPECT_EQ(label->text(), QStringLiteral("300"));
        child<QPushButton>(window, QStringLiteral("Command3"))->click();
        EXPECT_EQ(label->text(), QStringLiteral("20"));
        child<QPushButton>(window, QStringLiteral("Command3"))->click();
        EXPECT_EQ(label->text(), QStringLiteral("300"));
        // The automatic mode sets brightness and contrast; "元に戻す" switches it off again.
        child<QPushButton>(window, QStringLiteral("Command2_1"))->click();
        EXPECT_TRUE(window.AutoLevelOn());
        // The automatic levels have replaced the input contrast of 200.
        EXPECT_NE(window.current().CompenContrast, 200);
        // A gamma step by key counts as a click: the automatic levels follow it.
        const CompenValues before = window.current();
        QTest::keyClick(child<QSlider>(window, QStringLiteral("Slider1_2")), Qt::Key_PageUp);
        EXPECT_NE(window.current().CompenGamma, before.CompenGamma);
        EXPECT_NE(window.current(), before);
        // Command2_0 turns the automatic mode off and brings back exactly the values the window
        // was opened with.
        child<QPushButton>(window, QStringLiteral("Command2_0"))->click();
        EXPECT_FALSE(window.AutoLevelOn());
        EXPECT_EQ(window.current(), input.compen);
        // Cancel marks only the intensity with kCompenCancelled. The seventh value, sharpen (500),
        // still comes back.
        child<QPushButton>(window, QStringLiteral("Command1_1"))->click();
        EXPECT_EQ(window.values().CompenIntensity, kCompenCancelled);
        EXPECT_EQ(window.values().CompenSharpen, 500);
    }
}

// The 3 % and 97 % figures of the histogram stay in sight: beside marks far apart, and
// below the title and each other when both marks stand in the middle (a flat grey picture),
// where the title's white ground once covered them, and whole inside the panel when the marks
// stand at an end of the levels (a white or a black picture), where they were cut at its side.
TEST(CorrectionWindow, HistogramMarkFiguresStayInSight)
{
    // A picture of one grey level puts both the 3 % and 97 % marks at that level.
    auto flat = [](int level) {
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(qRgb(level, level, level));
        return image;
    };
    const QImage grey = flat(128), white = flat(255), black = flat(0);
    for (const QImage& picture : {gradient(120, 80), grey, white, black}) {
        // This label only names the failing case in messages; QImage equality picks it out.
        const char* what = picture == grey    ? "flat grey"
                           : picture == white ? "white"
                           : picture == black ? "black"
                                              : "gradient";
        PictureEditInput input = editInput();
        input.CurPicture = StdPicture(picture);
        frmPicCompen window(input);
        // Picture1's pixmap is the drawn histogram panel.
        const QImage panel = child<QLabel>(window, QStringLiteral("Picture1"))->pixmap().toImage();
        ASSERT_FALSE(panel.isNull());
        // Magenta pixels in rows of their own, away from the marks' one-pixel lines.
        auto magenta = [&](int x, int y) {
            const QRgb c = panel.pixel(x, y);
            return qRed(c) > 180 && qBlue(c) > 180 && qGreen(c) < 140;
        };
        // A column that is magenta both 10 rows above the bottom and at mid-height belongs to a
        // vertical mark line. That column and its neighbours are left out, so the magenta that
        // remains is figure text.
        QList<int> lineColumns;
        for (int x = 0; x < panel.width(); ++x)
            if (magenta(x, panel.height() - 10) && magenta(x, panel.height() / 2))
                lineColumns.append(x);
        int runs = 0, leftmost = panel.width(), rightmost = -1;
        bool inRun = false;
        // The count of separate runs of rows that hold figure ink gives the number of figure bands
        // at different heights. Two runs means the figures stand one below the other.
        for (int y = 0; y < panel.height(); ++y) {
            bool ink = false;
            for (int x = 0; x < panel.width(); ++x) {
                bool nearLine = false;
                for (int c : std::as_const(lineColumns))
                    nearLine = nearLine || std::abs(x - c) <= 1;
                if (!nearLine && magenta(x, y)) {
                    ink = true;
                    leftmost = std::min(leftmost, x);
                    rightmost = std::max(rightmost, x);
                }
            }
            runs += ink && !inRun;
            inRun = ink;
        }
        // On the gradient the figures may share rows, so one run is enough. On the flat pictures
        // the marks meet, so the figures must be stacked in two runs.
        EXPECT_GE(runs, picture == gradient(120, 80) ? 1 : 2) << what;
        // A figure cut by the panel's side has its ink up to the last column.
        EXPECT_GE(leftmost, 1) << what;
        EXPECT_LE(rightmost, panel.width() - 2) << what;
    }
}

// The histogram's figures (10 .. 90 along the top, 100 .. 25 up the left) stand clear of
// what is drawn across them: no line of the green grid or of the magenta 3 % / 97 % marks
// runs through a figure, though the marks stand on the 10 and 80 columns here.
TEST(CorrectionWindow, HistogramFiguresAreNotCrossedByLines)
{
    // Half the pixels at level 25, half at 200: the marks fall on the 10 % and near the 80 %
    // columns, and the curve rises only at those levels, away from the figures.
    QImage twoLevels(120, 80, QImage::Format_RGB32);
    // The left half of the picture is level 25 and the right half is level 200.
    for (int y = 0; y < twoLevels.height(); ++y)
        for (int x = 0; x < twoLevels.width(); ++x)
            twoLevels.setPixel(x, y, x < 60 ? qRgb(25, 25, 25) : qRgb(200, 200, 200));
    PictureEditInput input = editInput();
    input.CurPicture = StdPicture(twoLevels);
    frmPicCompen window(input);
    const QImage panel = child<QLabel>(window, QStringLiteral("Picture1"))->pixmap().toImage();
    ASSERT_FALSE(panel.isNull());
    // A pixel counts as coloured when its channels differ by more than 120, which fits the green
    // grid and the magenta marks but not grey text.
    auto coloured = [&](int x, int y) {
        const QColor c(panel.pixel(x, y));
        return std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 120;
    };
    // Figure ink is dark (grey below 110) and not coloured.
    auto ink = [&](int x, int y) { return qGray(panel.pixel(x, y)) < 110 && !coloured(x, y); };
    // The figures' rows and columns: the top band, and the left band above the floor's "0".
    auto inFigures = [&](int x, int y) { return y < 12 || (x < 16 && y < panel.height() - 10); };
    // A line through a figure has the figure's ink on both sides of it, within a digit.
    auto inkWithin = [&](int x, int y, int dx, int dy) {
        for (int k = 1; k <= 3; ++k)
            if (panel.valid(x + k * dx, y + k * dy) && ink(x + k * dx, y + k * dy))
                return true;
        return false;
    };
    // A coloured pixel inside a figure band with ink on both sides, across or up and down, counts
    // as a line crossing a figure.
    int crossed = 0;
    for (int y = 0; y < panel.height(); ++y)
        for (int x = 0; x < panel.width(); ++x)
            if (inFigures(x, y) && coloured(x, y) &&
                ((inkWithin(x, y, -1, 0) && inkWithin(x, y, 1, 0)) ||
                 (inkWithin(x, y, 0, -1) && inkWithin(x, y, 0, 1))))
                ++crossed;
    EXPECT_EQ(crossed, 0);
}

// Each test gets a trim folder holding pic.png (a 500 x 400 gradient), an input that describes it
// as writable album picture 1, and an empty record of prompts. The file on disk matters, because
// saving reads the source from there (see the missing-source test).
class TrimmingWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = test::tempDir() + QStringLiteral("/trim");
        QDir().mkpath(folder);
        source = gradient(500, 400);
        ASSERT_TRUE(source.save(folder + QStringLiteral("/pic.png")));
        input.CurPicture = StdPicture(source);
        input.CurPicInfo.FileName = QStringLiteral("pic.png");
        input.OpenAlbFolder = folder;
        input.AlbumInfoFolder = folder;
        input.TrimAlbOpenMode = QStringLiteral("Writable");
        input.TrimSrcFileName = QStringLiteral("pic.png");
        input.TrimSrcFileType = QStringLiteral("png");
        input.TrimAlbPicN = 1;
        input.PicExt = {QStringLiteral("jpg"), QStringLiteral("png")};
        test::prompt().clear();
    }
    // Reads a written copy back with the imaging component. A failed load is a non-fatal failure.
    QImage written(const QString& name)
    {
        ImagingComponent lead;
        EXPECT_TRUE(lead.load(folder + QLatin1Char('/') + name).ok());
        return lead.bitmap();
    }

    QString folder;
    QImage source;
    TrimInput input;
    // Receives the last trim file, rectangle, size and mode once a copy is saved.
    TrimKept kept;
};

TEST_F(TrimmingWindow, FirstUseCutsTheDefaultRectangle)
{
    frmMakeTrimming window(input, kept, nullptr);
    // On first use the rectangle is centred and covers three fifths of each side: 100 + 300 + 100
    // = 500 and 80 + 240 + 80 = 400.
    EXPECT_EQ(window.rect(), (TrimRect{100, 80, 300, 240}));
    // The proposed name is the source's base name with "-t" and the jpg extension.
    EXPECT_EQ(window.TrimOutFile(), folder + QStringLiteral("/pic-t.jpg"));
    EXPECT_EQ(child<QComboBox>(window, QStringLiteral("Combo2_1"))->currentText(), QStringLiteral("640"));
    EXPECT_EQ(child<QComboBox>(window, QStringLiteral("Combo2_3"))->currentText(), QStringLiteral("640,480(VGA)"));
    // The chooser accepts the proposed name as it is.
    window.setFileChooser([](const QString& proposed) { return proposed; });
    child<QPushButton>(window, QStringLiteral("Command1_0"))->click();
    ASSERT_EQ(window.TrimResultFile(), folder + QStringLiteral("/pic-t.jpg"));
    EXPECT_TRUE(test::prompt().shownTexts().isEmpty());
    const QImage out = written(QStringLiteral("pic-t.jpg"));
    // Without a fixed size the copy has the rectangle's size.
    ASSERT_EQ(out.size(), QSize(300, 240));
    // The copy shows the source from (100, 80) (JPEG keeps the colours close).
    const QColor a = out.pixelColor(150, 120), b = source.pixelColor(250, 200);
    EXPECT_NEAR(a.red(), b.red(), 12);
    EXPECT_NEAR(a.green(), b.green(), 12);
    EXPECT_EQ(kept.LastTrimFile, window.TrimResultFile());
    EXPECT_EQ(kept.LastTrimRect[2], 300);
}

TEST_F(TrimmingWindow, FixedWidthEnlargesAndShowsTheMagnification)
{
    frmMakeTrimming window(input, kept, nullptr);
    window.setRect(TrimRect{50, 50, 400, 300});
    child<QRadioButton>(window, QStringLiteral("Option1_2"))->click();
    // With fixed width (Option1_2) the default width is 640 and the rectangle is 400 wide, so 640
    // / 400 gives 160.00 %.
    EXPECT_EQ(window.magnificationText(), QStringLiteral("160.00"));
    // A typed width outside its range is refused with the message; Enter takes a good one.
    auto* width = child<QComboBox>(window, QStringLiteral("Combo2_1"));
    width->setEditText(QStringLiteral("5000"));
    enter(width->lineEdit());
    EXPECT_EQ(test::prompt().shownTexts().value(0),
              QStringLiteral("幅出力サイズが範囲外です。\r\n範囲は 10～3072 です。\r\n入力をやりなおしてください。"));
    width->setEditText(QStringLiteral("800"));
    enter(width->lineEdit());
    // 800 / 400 gives 200.00 %.
    EXPECT_EQ(window.magnificationText(), QStringLiteral("200.00"));
    width->setEditText(QStringLiteral("640"));
    enter(width->lineEdit());
    test::prompt().clear();
    // The chooser returns a name without an extension, and the window adds ".jpg".
    window.setFileChooser([this](const QString&) { return folder + QStringLiteral("/wide"); });
    child<QPushButton>(window, QStringLiteral("Command1_0"))->click();
    ASSERT_EQ(window.TrimResultFile(), folder + QStringLiteral("/wide.jpg"));
    // The height keeps the rectangle's 400 : 300 ratio: 640 * 300 / 400 = 480.
    EXPECT_EQ(written(QStringLiteral("wide.jpg")).size(), QSize(640, 480));
    EXPECT_EQ(kept.LastTrimHeight, 480);
    EXPECT_EQ(kept.LastTrimMode, kTrimWidth);
}

TEST_F(TrimmingWindow, RefusedNamesAndFailedWritesKeepTheOldFile)
{
    test::writeFile(folder + QStringLiteral("/old.jpg"), QByteArray("keep"));
    frmMakeTrimming window(input, kept, nullptr);
    window.setFileChooser([this](const QString&) { return folder + QStringLiteral("/old.jpg"); });
    // The queued Cancel answers the overwrite question, so nothing is written and no result file
    // is set.
    test::prompt().queueAnswer(MsgResult::Cancel); // overwrite question
    child<QPushButton>(window, QStringLiteral("Command1_0"))->click();
    EXPECT_TRUE(window.TrimResultFile().isEmpty());
    EXPECT_EQ(test::readFile(folder + QStringLiteral("/old.jpg")), QByteArray("keep"));
    // A name the file cannot be written under: the window says so and stays open.
    QDir().mkpath(folder + QStringLiteral("/taken.jpg"));
    window.setFileChooser([this](const QString&) { return folder + QStringLiteral("/taken.jpg"); });
    test::prompt().clear();
    child<QPushButton>(window, QStringLiteral("Command1_0"))->click();
    EXPECT_TRUE(window.TrimResultFile().isEmpty());
    EXPECT_EQ(
        test::prompt().shownTexts().value(0),
        QStringLiteral(
            "ファイル保存でエラーを起こしました。\r\nファイル名が適切かどうか確認して、\r\nやり直してください。"));
    // A copy that cannot be made leaves the file of that name as it was.
    EXPECT_FALSE(writeCopyFile(QImage(), folder + QStringLiteral("/old.jpg"), SaveFormat::Jpeg, 24, 2));
    EXPECT_EQ(test::readFile(folder + QStringLiteral("/old.jpg")), QByteArray("keep"));
}

// A JPEG source shown at half size: the saved file holds the bytes the whole picture cut and
// resized gives, the rectangle taken at full size.
TEST_F(TrimmingWindow, SavedCopyEqualsTheCutOfTheWholePicture)
{
    const QString jpeg = folder + QStringLiteral("/big.jpg");
    ASSERT_TRUE(source.save(jpeg, "JPEG", 90));
    input.TrimSrcFileName = QStringLiteral("big.jpg");
    input.TrimSrcFileType = QStringLiteral("jpg");
    // The window shows a half-size picture and is told the scale is 2.
    input.CurPicture = StdPicture(source.scaled(250, 200));
    input.TrimPicScale = 2;
    frmMakeTrimming window(input, kept, nullptr);
    // The rectangle is given in shown coordinates, and the scale doubles it to the picture's
    // coordinates.
    window.setRect(TrimRect{125, 100, 125, 100});                      // 250 x 200 at (250, 200) in the picture
    child<QRadioButton>(window, QStringLiteral("Option1_3"))->click(); // fixed height
    auto* height = child<QComboBox>(window, QStringLiteral("Combo2_2"));
    height->setEditText(QStringLiteral("120"));
    // At fixed height 120 the width follows the 250 x 200 cut: 250 * 120 / 200 = 150.
    enter(height->lineEdit());
    window.setFileChooser([this](const QString&) { return folder + QStringLiteral("/cut.jpg"); });
    test::prompt().clear();
    child<QPushButton>(window, QStringLiteral("Command1_0"))->click();
    ASSERT_EQ(window.TrimResultFile(), folder + QStringLiteral("/cut.jpg"));
    EXPECT_EQ(kept.LastTrimWidth, 150);

    // The expected file is made by cropping and resizing the full-size JPEG with the same
    // component, then writing it with the same settings. Equal bytes show the window cut from the
    // source file, not from the half-size picture it shows.
    ImagingComponent lead;
    ASSERT_TRUE(lead.load(jpeg).ok());
    ASSERT_TRUE(lead.crop(250, 200, 250, 200).ok());
    ASSERT_TRUE(lead.resize(150, 120).ok());
    const QString expected = folder + QStringLiteral("/expected.jpg");
    ASSERT_TRUE(writeCopyFile(lead.bitmap(), expected, SaveFormat::Jpeg, 24, 2));
    EXPECT_EQ(test::readFile(folder + QStringLiteral("/cut.jpg")), test::readFile(expected));
}

TEST_F(TrimmingWindow, AMissingSourceIsNamedAndNothingIsWritten)
{
    frmMakeTrimming window(input, kept, nullptr);
    // The source is removed after the window is built, so only the save finds it missing.
    QFile::remove(folder + QStringLiteral("/pic.png"));
    window.setFileChooser([this](const QString&) { return folder + QStringLiteral("/none.jpg"); });
    child<QPushButton>(window, QStringLiteral("Command1_0"))->click();
    EXPECT_TRUE(window.TrimResultFile().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/none.jpg")));
    // The message begins with the missing file's full path.
    EXPECT_EQ(test::prompt().shownTexts().value(0), folder + QStringLiteral("/pic.png\r\n画像ファイルがありません。"));
}

TEST(ShrinkWindow, ListsKeepTheStoredChoices)
{
    SettingsStore store;
    // Stored as "3/8", this ratio makes the list 9 entries long. Stored as "1/2" below, it leaves
    // 8, so a stored ratio that is not in the list is added to it.
    store.SetSettingValue(QStringLiteral("ShrinkRatio"), QStringLiteral("3/8"));
    ShrinkInput input;
    orvi::PictureInfo rec;
    rec.FileName = QStringLiteral("IMG_0001.JPG");
    input.SelPics << rec;
    input.OpenAlbFolder = test::tempDir();
    {
        frmMakeShrinkPicture window(input, &store);
        auto* ratio = child<QComboBox>(window, QStringLiteral("Combo1"));
        EXPECT_EQ(ratio->count(), 9);
        EXPECT_EQ(ratio->currentText(), QStringLiteral("3/8"));
        auto* names = child<QPlainTextEdit>(window, QStringLiteral("Text2"));
        // Each name is the picture's number, its base name with "_sr", and the extension of the
        // type chosen in Combo3.
        EXPECT_EQ(names->toPlainText(), QStringLiteral("1:IMG_0001_sr.jpg"));
        auto* type = child<QComboBox>(window, QStringLiteral("Combo3"));
        type->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the
        // test emits it by hand.
        emit type->activated(1);
        EXPECT_EQ(names->toPlainText(), QStringLiteral("1:IMG_0001_sr.bmp"));
        child<QPushButton>(window, QStringLiteral("Command1_1"))->click();
    }
    // The type chosen in the window reaches the store even though the window was left with
    // Command1_1.
    EXPECT_EQ(store.GetSettingValue(QStringLiteral("OutFileType")).toInt(), 1);
    store.SetSettingValue(QStringLiteral("ShrinkRatio"), QStringLiteral("1/2"));
    frmMakeShrinkPicture again(input, &store);
    EXPECT_EQ(child<QComboBox>(again, QStringLiteral("Combo1"))->count(), 8);
    // "1/2" is entry 3 of the 8 standard ratios.
    EXPECT_EQ(child<QComboBox>(again, QStringLiteral("Combo1"))->currentIndex(), 3);
}

// Enter typed in the output folder's box keeps the typed folder and presses no button (not
// 作成, not the folder chooser).
TEST(ShrinkWindow, EnterInTheFolderBoxPressesNoButton)
{
    SettingsStore store;
    ShrinkInput input;
    orvi::PictureInfo rec;
    rec.FileName = QStringLiteral("IMG_0001.JPG");
    input.SelPics << rec;
    input.OpenAlbFolder = test::tempDir();
    frmMakeShrinkPicture window(input, &store);
    window.show();
    QStringList pressed;
    for (QPushButton* b : window.findChildren<QPushButton*>()) {
        // In a QDialog, Return presses the default button. With no default button, Return in the
        // folder box has nothing to press.
        EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
        QObject::connect(b, &QPushButton::clicked, [&pressed, b] { pressed << b->objectName(); });
    }
    auto* folder = child<QLineEdit>(window, QStringLiteral("Text1"));
    folder->setFocus();
    folder->clear();
    QTest::keyClicks(folder, test::tempDir());
    QTest::keyClick(folder, Qt::Key_Return);
    EXPECT_TRUE(pressed.isEmpty()) << pressed.join(u' ').toStdString();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(folder->text(), test::tempDir());
    // reject() closes the window that the test showed.
    window.reject();
}

// The reduction dialog's choices reach SettingInfo.afi when it is closed by its close box,
// not only when the program ends.
TEST(ShrinkWindow, ClosingWritesTheChoicesToTheSettingsFile)
{
    const QString path = test::tempDir() + QStringLiteral("/SettingInfo.afi");
    // A store tied to a file writes nothing until it is asked to.
    SettingsStore store(path);
    ShrinkInput input;
    orvi::PictureInfo rec;
    rec.FileName = QStringLiteral("IMG_0001.JPG");
    input.SelPics << rec;
    input.OpenAlbFolder = test::tempDir();
    {
        frmMakeShrinkPicture window(input, &store);
        window.show();
        auto* type = child<QComboBox>(window, QStringLiteral("Combo3"));
        type->setCurrentIndex(1);
        emit type->activated(1);
        child<QRadioButton>(window, QStringLiteral("Option1_1"))->click();
        // The file does not exist yet, so what the test finds afterwards was written when the
        // window closed.
        ASSERT_FALSE(QFileInfo::exists(path));
        window.close();
    }
    SettingsStore onDisk(path);
    // A fresh store loads the file, so the values checked are the ones on disk, not ones held in
    // memory.
    onDisk.LoadSettingInfo();
    EXPECT_EQ(onDisk.GetSettingValue(QStringLiteral("OutFileType"), -1).toInt(), 1);
    EXPECT_EQ(onDisk.GetSettingValue(QStringLiteral("ShrinkCategory"), -1).toInt(), 1);
    for (const char* key : {"ShrinkRatio", "OutPicSize", "OutPicGrade_JPG", "OutPicGrade_BMP"})
        EXPECT_TRUE(onDisk.GetSettingValue(QString::fromLatin1(key)).isValid()) << key;
}

} // namespace
} // namespace zv
