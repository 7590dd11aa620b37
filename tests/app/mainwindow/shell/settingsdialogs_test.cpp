/*
 * Drives the display-settings and system-settings dialogs through their named child widgets, then
 * checks what they write into the values they were built over. Those values are a MainSettings and
 * a date-format string, plus, for the system dialog, a SystemSettingExchange and a reset flag
 * gathered in SystemDialog. Tests set controls, press a named button or call a dialog method such
 * as ApplySystemSettings, Ok or Defaults, and read the values back. Message boxes, input boxes,
 * colour dialogs and scanner choices come from the shared fakes test::prompt(), test::choices()
 * and test::scanner(): answers are queued before the action and what was shown is read after it.
 */
#include "app/mainwindow/shell/frmDisplaySet.h"
#include "app/mainwindow/shell/frmSystemSetting.h"
#include "app/mainwindow/state/mainsettings.h"
#include "tests/support/inkchecks.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

using namespace zv;

namespace {

// Searches the whole widget tree by object name; a missing widget is recorded as a failure
// carrying its name, and nullptr is still returned to the caller.
template <typename T> T* child(QWidget& w, const QString& name)
{
    T* c = w.findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

// Presses the button as a user would, so its clicked signal runs the dialog's handler; when the
// button is missing only the failure recorded by child remains.
void click(QWidget& w, const QString& name)
{
    if (auto* b = child<QAbstractButton>(w, name))
        b->click();
}

} // namespace

// --- Display settings ---------------------------------------------------------------

TEST(frmDisplaySet, ShowsTheValuesAndStoresThemOnlyWithSet)
{
    // Each value picks a visible state: 0xFF is colour-table entry 2, 0x808080 is not in the table
    // and lands on entry 9, and FreeDispXN 3 selects Combo1 index 2, the index being the value
    // less one.
    MainSettings s;
    s.OverScan = 1.33f;
    s.TitleFontColor = 0xFF;
    s.CommentFontColor = 0x808080;
    s.FreeDispXN = 3;
    // A sentinel: any write to the format by the dialog would replace it.
    QString format = QStringLiteral("unchanged");
    {
        // Scoped so the dialog is destroyed before the checks below, which therefore also cover
        // anything it does when destroyed.
        frmDisplaySet d(s, format);
        QComboBox* overScan = child<QComboBox>(d, QStringLiteral("Combo3"));
        // 1.33 has no index among the 11 over-scan entries (overScanIndex gives -1), yet the combo
        // shows it as its text and holds 12 items.
        EXPECT_EQ(overScan->count(), 12);
        EXPECT_EQ(overScan->currentText(), QStringLiteral("1.33"));
        EXPECT_EQ(child<QComboBox>(d, QStringLiteral("Combo5(0)"))->currentText(), QStringLiteral("赤"));
        EXPECT_EQ(child<QComboBox>(d, QStringLiteral("Combo5(1)"))->currentText(), QStringLiteral("色指定"));
        EXPECT_EQ(child<QComboBox>(d, QStringLiteral("Combo5(2)"))->currentText(), QStringLiteral("白"));
        EXPECT_EQ(child<QComboBox>(d, QStringLiteral("Combo1"))->currentIndex(), 2);
        EXPECT_EQ(child<QComboBox>(d, QStringLiteral("Combo4(0)"))->currentText(), QStringLiteral("20"));
        EXPECT_TRUE(child<QRadioButton>(d, QStringLiteral("Option1(0)"))->isChecked());
        // Defaults and then Cancel change nothing at all.
        click(d, QStringLiteral("Check7"));
        // Command1(3) restores defaults in the controls only; Command1(1) then closes without
        // storing, so the values below are still the ones set above.
        click(d, QStringLiteral("Command1(3)"));
        click(d, QStringLiteral("Command1(1)"));
    }
    EXPECT_FLOAT_EQ(s.OverScan, 1.33f);
    EXPECT_EQ(s.TitleFontColor, 0xFF);
    // Not set by this test, so it must keep the MainSettings default through the clicks.
    EXPECT_TRUE(s.FullScreenTaskBar);
    EXPECT_EQ(format, QStringLiteral("unchanged"));
}

TEST(frmDisplaySet, SetStoresTheControlsAndTheDateFormat)
{
    // Each row pairs an over-scan text with the value it should store, and the two format check
    // boxes with the format they produce: both give date and time joined by a space, one gives its
    // part alone, none gives an empty string.
    const struct
    {
        const char* overScan;
        // Out-of-range or unreadable text, such as 1.6 above the 1.5 maximum or abc, stores 1.2
        // instead.
        float stored;
        bool date, time;
        const char* format;
    } cases[] = {{"1.25", 1.25f, true, true, "yyyy.mm.dd hh:mm:ss"},
                 {"1.6", 1.2f, true, false, "yyyy.mm.dd"},
                 {"abc", 1.2f, false, true, "hh:mm:ss"},
                 {"1.5", 1.5f, false, false, ""}};
    for (const auto& c : cases) {
        // Fresh settings and dialog for each row, so no row sees another's stored values.
        MainSettings s;
        QString format;
        frmDisplaySet d(s, format);
        child<QComboBox>(d, QStringLiteral("Combo3"))->setCurrentText(QString::fromUtf8(c.overScan));
        child<QCheckBox>(d, QStringLiteral("Check5(2)"))->setChecked(c.date);
        child<QCheckBox>(d, QStringLiteral("Check5(3)"))->setChecked(c.time);
        // Stored values follow the control positions: Combo1 index 9 gives FreeDispXN 10,
        // Option1(4) gives DisplayType 4, and the 5 typed into Combo7 gives SlideDurationTime 5.
        child<QComboBox>(d, QStringLiteral("Combo1"))->setCurrentIndex(9);
        child<QRadioButton>(d, QStringLiteral("Option1(4)"))->setChecked(true);
        child<QComboBox>(d, QStringLiteral("Combo7"))->setCurrentText(QStringLiteral("5"));
        // Command1(0) stores the controls and accepts the dialog; nothing above reaches s before
        // it.
        click(d, QStringLiteral("Command1(0)"));
        EXPECT_FLOAT_EQ(s.OverScan, c.stored) << c.overScan;
        EXPECT_EQ(format, QString::fromUtf8(c.format)) << c.overScan;
        EXPECT_EQ(s.FreeDispXN, 10);
        EXPECT_EQ(s.DisplayType, 4);
        EXPECT_FLOAT_EQ(s.SlideDurationTime, 5);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
}

TEST(frmDisplaySet, ColoursComeFromTheTableOrTheColourDialog)
{
    MainSettings s;
    QString format;
    frmDisplaySet d(s, format);
    QComboBox* title = child<QComboBox>(d, QStringLiteral("Combo5(0)"));
    title->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which only a user's choice raises, so the signal is
    // emitted by hand; entry 2 takes 0xFF straight from the table without a colour dialog.
    emit title->activated(2); // red
    test::choices().queueColour(0x123456);
    QComboBox* comment = child<QComboBox>(d, QStringLiteral("Combo5(1)"));
    // Entry 9 opens the colour dialog, which takes the queued 0x123456.
    comment->setCurrentIndex(9);
    emit comment->activated(9);
    test::choices().queueColour(std::nullopt); // a cancelled dialog keeps the colour
    QComboBox* date = child<QComboBox>(d, QStringLiteral("Combo5(2)"));
    date->setCurrentIndex(9);
    // The date colour keeps 0xFFFFFF because this dialog was cancelled.
    emit date->activated(9);
    // The background colour: a click on Picture1.
    test::choices().queueColour(0x00FF00);
    QLabel* back = child<QLabel>(d, QStringLiteral("Picture1"));
    // A left-button release inside the label opens the background colour dialog; sendEvent
    // delivers it at once, before the Set click below.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(back, &release);
    click(d, QStringLiteral("Command1(0)"));
    EXPECT_EQ(s.TitleFontColor, 0xFF);
    EXPECT_EQ(s.CommentFontColor, 0x123456);
    EXPECT_EQ(s.TakeDateFontColor, 0xFFFFFF);
    EXPECT_EQ(s.DispBackColor, 0x00FF00);
    // Three colour dialogs were shown, for the comment, the date and the background; the table
    // choice for the title opened none.
    ASSERT_EQ(test::choices().shown().size(), 3);
    EXPECT_EQ(test::choices().shown()[0].colour, 0xFFFFFF); // the caption's colour shown first
}

// The default white captions: their sample labels are drawn where white can be read.
TEST(frmDisplaySet, WhiteCaptionSamplesAreReadable)
{
    MainSettings s;
    s.TitleFontColor = 0xFFFFFF;
    QString format;
    frmDisplaySet d(s, format);
    // Shown so the label is laid out and painted with its real background when grabbed.
    d.show();
    QLabel* sample = child<QLabel>(d, QStringLiteral("Label6(0)"));
    ASSERT_NE(sample, nullptr);
    const QRgb background = test::backgroundOf(sample->grab().toImage());
    // qGray below 128 means the background behind the white sample is dark.
    EXPECT_LT(qGray(background), 128) << QColor(background).name().toStdString();
}

// --- System settings ----------------------------------------------------------------

namespace {

// Holds everything the system dialog's Context refers to. The dialog is declared last, so it is
// destroyed first and never outlives the values it writes into.
struct SystemDialog
{
    MainSettings s;
    SystemSettingExchange x;
    bool reset = false;
    QString format;
    std::unique_ptr<frmSystemSetting> dialog;

    // The default of 1,300,000,000 bytes is what the dialog reports as its initial 1,300 MB.
    // Calling open again replaces the dialog.
    void open(double stockSizeDefault = 1300000000.0)
    {
        dialog = std::make_unique<frmSystemSetting>(
            frmSystemSetting::Context{s, x, reset, format, stockSizeDefault, test::tempDir() + "/stock"});
    }
    template <typename T> T* get(const char* name) { return child<T>(*dialog, QString::fromUtf8(name)); }
};

} // namespace

TEST(frmSystemSetting, StockCapacityIsClampedWithTheExactMessages)
{
    // Typed text may use thousands separators; values are clamped into 5000 to 10000 with a
    // message naming the bound, and a value inside the range leaves no message.
    const struct
    {
        const char* typed;
        int stored;
        const char* message;
    } cases[] = {{"4,000", 5000, "ストック数が規定の最小値以下なにっていますので、5000に変更されます。"},
                 {"12000", 10000, "ストック数が規定の最大値以上なにっていますので、10,000に変更されます。"},
                 {"7,000", 7000, nullptr}};
    for (const auto& c : cases) {
        // The prompt fake keeps what it showed across rows, so each row starts it empty.
        test::prompt().clear();
        SystemDialog t;
        // A stock size inside 300 to 2,600 MB, so its own clamp adds no second message.
        t.x.StockSize = 500000000;
        t.open();
        t.get<QComboBox>("cmbTempOpen(0)")->setCurrentText(QString::fromUtf8(c.typed));
        EXPECT_TRUE(t.dialog->ApplySystemSettings()) << c.typed;
        EXPECT_EQ(t.x.StockNMax, c.stored) << c.typed;
        if (c.message) {
            ASSERT_EQ(test::prompt().shown().size(), 1) << c.typed;
            EXPECT_EQ(test::prompt().shown()[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("ストック数変更"));
        } else {
            EXPECT_TRUE(test::prompt().shown().isEmpty()) << c.typed;
        }
    }
}

TEST(frmSystemSetting, ScannerSearchChoosesTheSourceKeptOnlyOnOk)
{
    // The fake scanner service answers a source search with m_chooses and counts the searches in
    // m_selections.
    FakeScannerService& scanner = test::scanner();
    scanner.m_chooses = QStringLiteral("test:1");
    SystemDialog t;
    t.s.TwainSoureceName = QStringLiteral("test:0");
    t.open();
    EXPECT_EQ(t.get<QLabel>("Label2")->text(), QStringLiteral("使用スキャナー : test:0"));
    // The search updates the label at once, but only ApplySystemSettings copies the choice into
    // the settings.
    t.get<QPushButton>("Command3")->click();
    EXPECT_EQ(scanner.m_selections, 1);
    EXPECT_EQ(t.get<QLabel>("Label2")->text(), QStringLiteral("使用スキャナー : test:1"));
    EXPECT_EQ(t.s.TwainSoureceName, QStringLiteral("test:0"));
    EXPECT_TRUE(t.dialog->ApplySystemSettings());
    EXPECT_EQ(t.s.TwainSoureceName, QStringLiteral("test:1"));
}

TEST(frmSystemSetting, StockSizeIsClampedAndShownInMegabytes)
{
    SystemDialog t;
    // Sizes are bytes and the combo shows millions of bytes, so 400000000 reads as 400.
    t.x.StockSize = 400000000;
    t.open();
    EXPECT_EQ(t.get<QComboBox>("cmbTempOpen(1)")->currentText(), QStringLiteral("400"));
    EXPECT_EQ(t.get<QLabel>("Label13")->text(),
              QStringLiteral("設定範囲は 300 MB ～ 2,600 MB です。\n初期値 : 1,300 MB"));
    EXPECT_EQ(t.get<QLabel>("lblTempOpenN(1)")->text(), QStringLiteral("現在 : 0 B"));
    // 200 MB is under the minimum and becomes 300 MB, with the message shown last.
    t.get<QComboBox>("cmbTempOpen(1)")->setCurrentText(QStringLiteral("200"));
    EXPECT_TRUE(t.dialog->ApplySystemSettings());
    EXPECT_EQ(t.x.StockSize, 300000000.0);
    EXPECT_EQ(test::prompt().shown().last().text,
              QStringLiteral("ストック容量が規定の最小値以下なにっていますので、300 MB に変更されます。"));
    t.get<QComboBox>("cmbTempOpen(1)")->setCurrentText(QStringLiteral("3000"));
    EXPECT_TRUE(t.dialog->ApplySystemSettings());
    EXPECT_EQ(t.x.StockSize, 2600000000.0);
    EXPECT_EQ(test::prompt().shown().last().text,
              QStringLiteral("ストック容量が規定の最大値以上なにっていますので、2,600 MB に変更されます。"));
}

TEST(frmSystemSetting, ABadNumberChangesNothingAndSaysSo)
{
    SystemDialog t;
    t.x.StockSize = 400000000;
    t.open();
    // A valid change and a size written with x instead of a comma, which sizePair rejects.
    t.get<QCheckBox>("Check3")->setChecked(false);
    t.get<QComboBox>("Combo5")->setCurrentText(QStringLiteral("640x480"));
    t.dialog->Ok();
    // Neither change is kept, not even the valid one: Ok checks the values before it stores any.
    // 1024 is the MainSettings default width.
    EXPECT_EQ(t.x.mnuViewToolbarChecked, 1);
    EXPECT_EQ(t.s.MailPicWidth, 1024);
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown()[0].text, QStringLiteral("設定値が不適当です。"));
    EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("パラメータ設定"));
}

TEST(frmSystemSetting, SizesAndListsAreSelectedOrAdded)
{
    SystemDialog t;
    t.s.MailPicWidth = 640;
    t.s.MailPicHeight = 480;
    t.x.StockSize = 400000000;
    t.open();
    QComboBox* mail = t.get<QComboBox>("Combo5");
    // The stored 640 by 480 is selected at index 4 of the five items.
    EXPECT_EQ(mail->count(), 5);
    EXPECT_EQ(mail->currentIndex(), 4);
    EXPECT_EQ(t.get<QComboBox>("Combo2")->currentText(), QStringLiteral("240,320"));
    // Typed text is read as a width,height pair; Combo4's index is stored as CellularRotation.
    mail->setCurrentText(QStringLiteral("1280,1024"));
    t.get<QComboBox>("Combo4")->setCurrentIndex(2);
    EXPECT_TRUE(t.dialog->ApplySystemSettings());
    EXPECT_EQ(t.s.MailPicWidth, 1280);
    EXPECT_EQ(t.s.MailPicHeight, 1024);
    EXPECT_EQ(t.s.CellularRotation, 2);
}

TEST(frmSystemSetting, ExpertModeMessageOnlyWhenSwitchedOn)
{
    // The message appears only when expert mode goes from off to on; when it is already on, the
    // same check stores 1 silently.
    for (int before : {0, 1}) {
        test::prompt().clear();
        SystemDialog t;
        t.s.ExpertMode = before;
        t.x.StockSize = 400000000;
        t.open();
        t.get<QCheckBox>("Check8")->setChecked(true);
        EXPECT_TRUE(t.dialog->ApplySystemSettings());
        EXPECT_EQ(t.s.ExpertMode, 1);
        EXPECT_EQ(test::prompt().shown().size(), before == 0 ? 1 : 0);
        if (before == 0)
            EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("フォルダツリーの動作設定"));
    }
}

TEST(frmSystemSetting, AllOffClearsAllThirteenFlagsAndDefaultsRequestTheWindowReset)
{
    // Values set here show which ones Defaults leaves alone: StockNMax and LargeThumbMax keep 6000
    // and 120.
    SystemDialog t;
    t.x.StockSize = 400000000;
    t.x.StockNMax = 6000;
    t.s.LargeThumbMax = 120;
    t.open();
    // comCheckAll(1) unchecks every description box, so each flag in Descriptions is then 0.
    click(*t.dialog, QStringLiteral("comCheckAll(1)"));
    EXPECT_TRUE(t.dialog->ApplySystemSettings());
    for (int f : t.x.Descriptions)
        EXPECT_EQ(f, 0);
    // Defaults resets the controls; the following apply turns the window-reset request into
    // FormSizeReset 1 and sets every description flag to 1.
    t.dialog->Defaults();
    EXPECT_TRUE(t.dialog->ApplySystemSettings());
    EXPECT_EQ(t.x.FormSizeReset, 1);
    for (int f : t.x.Descriptions)
        EXPECT_EQ(f, 1);
    EXPECT_EQ(t.x.StockNMax, 6000);
    EXPECT_EQ(t.s.LargeThumbMax, 120);
    // std::array<int, 6>{} is six zeros.
    EXPECT_EQ(t.s.ABMode, (std::array<int, 6>{}));
}

TEST(frmSystemSetting, LargeThumbMaxAsksUntilValid)
{
    SystemDialog t;
    t.x.StockSize = 400000000;
    t.open();
    // 0 and 301 are refused as out of range and abc as no number; each refusal reopens the input
    // box, and the fourth answer is taken.
    for (const char* a : {"0", "301", "abc", "150"})
        test::prompt().queueInput(QString::fromUtf8(a));
    t.dialog->ChangeLargeThumbMax();
    EXPECT_EQ(t.s.LargeThumbMax, 150);
    EXPECT_EQ(t.get<QLabel>("Label8")->text(), QStringLiteral("150"));
    // Four shown entries, one per input box, so no message box accompanied the refusals.
    EXPECT_EQ(test::prompt().shown().size(), 4);
}

TEST(frmSystemSetting, TheResetRequestAsksAndIsSetByOk)
{
    // Clicking Check15 asks first: No leaves the box unchecked and Yes checks it; the reset flag
    // changes only when Ok stores the dialog.
    for (MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
        SystemDialog t;
        t.x.StockSize = 400000000;
        t.open();
        test::prompt().queueAnswer(answer);
        click(*t.dialog, QStringLiteral("Check15"));
        EXPECT_EQ(t.get<QCheckBox>("Check15")->isChecked(), answer == MsgResult::Yes);
        t.dialog->Ok();
        EXPECT_EQ(t.reset, answer == MsgResult::Yes);
    }
}
