// The settings page of frmPrintMaker: print sizes, captions, trimming, spaces, cut margins,
// cutting lines, borderless printing and the printer set-up.
#include "app/dialogs/frmExpMsgBox.h"
#include "app/dialogs/twips.h"
#include "app/printing/printmaker/frmPrintMaker.h"
#include "platform/controls/choiceservice.h"
#include "platform/printing/printcontrol.h"
#include "platform/prompt/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>

#include <cmath>

namespace zv {

// Builds the settings page as child widgets placed in twips and connects them to handlers that
// write fields of m_session.PrintCond, m_host or a print-size row, then set
// m_layout.LayoutChanged. Photo space, cut margin and cutting line handlers call computeArea and
// refresh only when it returns true; borderless and printer changes always call computeArea and
// refresh. Both refresh the display through UpdatePrintSizeCaptions(0), which shows the stored
// conditions back in the controls. The choice lists must be filled once, by a call with a non-zero
// argument, before any index is shown. Each combo index maps to a value by a fixed step, used the
// same way when showing and when reading back.
void frmPrintMaker::buildSettingsPanel()
{
    fraSizeSet = new QGroupBox(this);
    fraSizeSet->setObjectName(QStringLiteral("fraSizeSet"));
    auto* sizes = new QGroupBox(QStringLiteral("写真サイズ"), fraSizeSet);
    placeTwips(sizes, 60, 60, 4050, 4860);
    // Sixteen size buttons, index i for print size i; index 15 is hidden and shares the row of
    // index 14, because rows stop at 14.
    for (int i = 0; i < 16; ++i) {
        auto* o = new QRadioButton(sizes);
        o->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        placeTwips(o, 120, 300 + std::min(i, 14) * 300, 3450, 285);
        connect(o, &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
        Option1[size_t(i)] = o;
    }
    Option1[15]->hide();
    const QStringList userCaptions{QStringLiteral("１"), QStringLiteral("２"), QStringLiteral("３")};
    for (int j = 0; j < 3; ++j) {
        auto* b = new QPushButton(userCaptions[j], sizes);
        b->setObjectName(QStringLiteral("Command2(%1)").arg(j));
        b->setAutoDefault(false);
        b->setToolTip(QStringLiteral("ユーザープリントサイズ入力"));
        // The three user-size buttons sit at the right end of size rows 12 to 14, the rows whose
        // sizes Command2_Click edits.
        placeTwips(b, 3600, 300 + (12 + j) * 300, 360, 285);
        connect(b, &QPushButton::clicked, this, [this, j] { Command2_Click(j); });
        Command2[size_t(j)] = b;
    }

    auto* captions = new QGroupBox(QStringLiteral("印刷時の写真内表示"), fraSizeSet);
    placeTwips(captions, 4200, 60, 5160, 2520);
    const QStringList rowNames{QStringLiteral("タイトル"), QStringLiteral("コメント"), QStringLiteral("撮影日")};
    for (int k = 0; k < 3; ++k) {
        // Title, comment and date each get a row 420 twips apart, holding show, point size, colour
        // and bold controls at the same index k.
        const double top = 300 + k * 420;
        Check3[size_t(k)] = new QCheckBox(rowNames[k], captions);
        placeTwips(Check3[size_t(k)], 120, top, 1080, 330);
        auto* points = new QLabel(QStringLiteral("ﾌｫﾝﾄﾎﾟｲﾝﾄ"), captions);
        placeTwips(points, 1200, top + 30, 900, 300);
        Combo3[size_t(k)] = new QComboBox(captions);
        placeTwips(Combo3[size_t(k)], 2100, top, 660, 330);
        Label10[size_t(k)] = new QLabel(QStringLiteral("文字色"), captions);
        placeTwips(Label10[size_t(k)], 2820, top + 30, 600, 300);
        Combo4[size_t(k)] = new QComboBox(captions);
        placeTwips(Combo4[size_t(k)], 3420, top, 960, 330);
        Check4[size_t(k)] = new QCheckBox(QStringLiteral("太字"), captions);
        placeTwips(Check4[size_t(k)], 4410, top, 690, 330);
    }
    const QStringList more{QStringLiteral("撮影時刻"), QStringLiteral("年号表示"), QStringLiteral("曜日表示")};
    // Time, era and weekday share one lower row and continue Check3 at indices 3 to 5, in the
    // order of the display fields.
    for (int k = 3; k < 6; ++k) {
        Check3[size_t(k)] = new QCheckBox(more[k - 3], captions);
        placeTwips(Check3[size_t(k)], 120 + (k - 3) * 1260, 1560, 1200, 330);
    }
    auto* shift = new QLabel(QStringLiteral("文字の内側へのシフト(%)"), captions);
    placeTwips(shift, 120, 2010, 2280, 300);
    Combo5 = new QComboBox(captions);
    Combo5->setObjectName(QStringLiteral("Combo5"));
    placeTwips(Combo5, 2400, 1980, 660, 330);
    Command3[0] = new QPushButton(QStringLiteral("設定を初期値に戻す"), captions);
    placeTwips(Command3[0], 3240, 1980, 1800, 360);

    auto labelAt = [this](const QString& text, double l, double t, double w) {
        auto* label = new QLabel(text, fraSizeSet);
        placeTwips(label, l, t, w, 300);
        return label;
    };
    Check1 = new QCheckBox(QStringLiteral("アスペクト合わせトリミング"), fraSizeSet);
    Check1->setObjectName(QStringLiteral("Check1"));
    placeTwips(Check1, 4260, 2700, 3000, 330);
    labelAt(QStringLiteral("最大ｵｰﾊﾞｰｽｷｬﾝ比"), 4500, 3090, 1800);
    Combo1 = new QComboBox(fraSizeSet);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    placeTwips(Combo1, 6300, 3060, 840, 330);
    labelAt(QStringLiteral("写真間ｽﾍﾟｰｽ(mm)"), 4260, 3480, 2040);
    labelAt(QStringLiteral("カットマージン(mm)"), 4260, 3870, 2040);
    for (int i = 0; i < 2; ++i) {
        Combo2[size_t(i)] = new QComboBox(fraSizeSet);
        placeTwips(Combo2[size_t(i)], 6300, 3450 + i * 390, 840, 330);
    }
    Check2 = new QCheckBox(QStringLiteral("ｶｯﾃｨﾝｸﾞﾗｲﾝ印刷"), fraSizeSet);
    Check2->setObjectName(QStringLiteral("Check2"));
    placeTwips(Check2, 4260, 4260, 2400, 330);
    Label11 = new QLabel(fraSizeSet);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setAlignment(Qt::AlignCenter);
    Label11->setFrameShape(QFrame::Panel);
    placeTwips(Label11, 7380, 2760, 1860, 960);
    Command3[1] = new QPushButton(QStringLiteral("ﾌﾟﾘﾝﾀｰ設定の説明"), fraSizeSet);
    placeTwips(Command3[1], 7380, 3840, 1860, 360);

    auto* printer = new QGroupBox(QStringLiteral("プリンター"), fraSizeSet);
    placeTwips(printer, 60, 4920, 9240, 810);
    cmdPrinterSet[0] = new QPushButton(QStringLiteral("プリンター設定"), printer);
    placeTwips(cmdPrinterSet[0], 120, 300, 1560, 390);
    chkNonEdge = new QCheckBox(QStringLiteral("縁なし印刷"), printer);
    chkNonEdge->setObjectName(QStringLiteral("chkNonEdge"));
    placeTwips(chkNonEdge, 1800, 330, 1380, 330);
    cmdPrinterSet[1] = new QPushButton(QStringLiteral("説明"), printer);
    cmdPrinterSet[1]->setToolTip(QStringLiteral("縁なし印刷の説明"));
    placeTwips(cmdPrinterSet[1], 3180, 300, 660, 390);
    lblPrinterDevice = new QLabel(printer);
    lblPrinterDevice->setObjectName(QStringLiteral("lblPrinterDevice"));
    placeTwips(lblPrinterDevice, 4020, 240, 5100, 270);
    lblPaperSize = new QLabel(printer);
    lblPaperSize->setObjectName(QStringLiteral("lblPaperSize"));
    placeTwips(lblPaperSize, 4020, 510, 5100, 270);

    // Naming and connecting are done after both members of each pair exist, since Command3[1] and
    // cmdPrinterSet[1] are created in other groups.
    for (int i = 0; i < 2; ++i) {
        Command3[size_t(i)]->setObjectName(QStringLiteral("Command3(%1)").arg(i));
        Command3[size_t(i)]->setAutoDefault(false);
        connect(Command3[size_t(i)], &QPushButton::clicked, this, [this, i] { Command3_Click(i); });
        cmdPrinterSet[size_t(i)]->setObjectName(QStringLiteral("cmdPrinterSet(%1)").arg(i));
        cmdPrinterSet[size_t(i)]->setAutoDefault(false);
        connect(cmdPrinterSet[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdPrinterSet_Click(i); });
        Combo2[size_t(i)]->setObjectName(QStringLiteral("Combo2(%1)").arg(i));
        connect(Combo2[size_t(i)], &QComboBox::activated, this, [this, i] { Combo2_Click(i); });
    }
    for (int k = 0; k < 3; ++k) {
        Combo3[size_t(k)]->setObjectName(QStringLiteral("Combo3(%1)").arg(k));
        Combo4[size_t(k)]->setObjectName(QStringLiteral("Combo4(%1)").arg(k));
        Check4[size_t(k)]->setObjectName(QStringLiteral("Check4(%1)").arg(k));
        Label10[size_t(k)]->setObjectName(QStringLiteral("Label10(%1)").arg(k));
        // Handlers are connected to activated and clicked, which Qt emits only for user actions,
        // so values set from code do not run them.
        connect(Combo3[size_t(k)], &QComboBox::activated, this, [this, k] { Combo3_Click(k); });
        connect(Combo4[size_t(k)], &QComboBox::activated, this, [this, k] { Combo4_Click(k); });
        connect(Check4[size_t(k)], &QCheckBox::clicked, this, [this, k] { Check4_Click(k); });
    }
    for (int k = 0; k < 6; ++k) {
        Check3[size_t(k)]->setObjectName(QStringLiteral("Check3(%1)").arg(k));
        connect(Check3[size_t(k)], &QCheckBox::clicked, this, [this, k] { Check3_Click(k); });
    }
    connect(Check1, &QCheckBox::clicked, this, &frmPrintMaker::Check1_Click);
    connect(Check2, &QCheckBox::clicked, this, &frmPrintMaker::Check2_Click);
    connect(chkNonEdge, &QCheckBox::clicked, this, &frmPrintMaker::chkNonEdge_Click);
    connect(Combo1, &QComboBox::activated, this, &frmPrintMaker::Combo1_Click);
    connect(Combo5, &QComboBox::activated, this, &frmPrintMaker::Combo5_Click);
}

// The panel's choice lists.
void frmPrintMaker::fillSettingsLists()
{
    // Items are appended without clearing, so the lists are filled only once. Index i of Combo1
    // stands for 1 + 0.05 i, giving 11 items from 1 to 1.5.
    for (int i = 0; i <= 10; ++i)
        Combo1->addItem(ShortNumber(1 + 0.05 * i));
    for (auto* combo : Combo2) {
        // Space and margin run from 0 to 2 mm in half-millimetre steps, so index 3 is 1.5 mm.
        for (int i = 0; i <= 4; ++i)
            combo->addItem(ShortNumber(0.5 * i));
    }
    for (auto* combo : Combo3) {
        // Point sizes run from 9 to 30, and the index is the size minus 9.
        for (int i = 0; i <= 21; ++i)
            combo->addItem(QString::number(i + 9));
    }
    for (auto* combo : Combo4) {
        for (const QString& name : ColorNames)
            combo->addItem(name);
    }
    // Text shift runs from 0 to 10 percent, and the index equals the value.
    for (int i = 0; i <= 10; ++i)
        Combo5->addItem(QString::number(i));
}

// Each print size with its photos per sheet (magenta when none fits), the chosen one
// checked; a borderless print has no choice of size.
void frmPrintMaker::showPrintSizeChoices()
{
    const PrintTables& t = *m_host.tables;
    // Captions go only to the first 15 sizes, or fewer when the table is shorter.
    for (int i = 0; i < std::min<int>(t.PrintSizeN, 15); ++i) {
        const PrintSizeEntry& row = t.PrintSizes[size_t(i)];
        Option1[size_t(i)]->setText(PrintSizeCaption(row));
        Option1[size_t(i)]->setStyleSheet(row.PerPage > 0 ? QString() : ColourLabelStyle(0xFF00FF));
    }
    // Borderless printing disables all 15 visible size buttons and the user-size buttons together.
    const bool borderless = m_host.NonEdgePrint == 1;
    for (int i = 0; i < 15; ++i)
        Option1[size_t(i)]->setEnabled(!borderless);
    for (auto* b : Command2)
        b->setEnabled(!borderless);
    const int size = EffectiveSizeNo(m_session.PrintCond, paper());
    const QSignalBlocker block(Option1[size_t(size)]);
    // Checking the chosen button unchecks the others in the same group box, since Qt radio buttons
    // are exclusive within their parent.
    Option1[size_t(size)]->setChecked(true);
}

void frmPrintMaker::UpdatePrintSizeCaptions(int FillLists)
{
    PrintCondition& c = m_session.PrintCond;
    const QSignalBlocker b1(Combo1);
    // A non-zero FillLists fills the choice lists first; later calls pass 0 so that items are not
    // added twice.
    if (FillLists != 0)
        fillSettingsLists();
    showPrintSizeChoices();
    // Sets an index with the combo's signals blocked, clamped to the list: a stored cut margin of
    // 3 mm gives index 6 and shows as the last item, 2 mm.
    auto setIndex = [](QComboBox* combo, int index) {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(std::clamp(index, 0, combo->count() - 1));
    };
    Check1->setChecked(c.AspectTrim == 1);
    // This is the inverse of Combo1_Click: a ratio of 1.2 gives (1.2 - 1) × 20 = 4, the fifth
    // item.
    setIndex(Combo1, int(std::nearbyint((c.MaxOverScan - 1) * 20)));
    Check2->setChecked(c.CuttingLine == 1);
    // The cutting line is printed in the space between photos, so the check can be used only while
    // that space is non-zero.
    Check2->setEnabled(c.PicSpace != 0);
    // Space and margin are doubled into indices, so 1.5 mm gives index 3.
    setIndex(Combo2[0], int(std::nearbyint(c.PicSpace * 2)));
    setIndex(Combo2[1], int(std::nearbyint(c.CutMargin * 2)));
    // The six display flags follow Check3's order, and only a stored 1 ticks a box.
    const int16_t disp[6] = {c.TitleDisp, c.CommentDisp, c.DateDisp, c.TimeDisp, c.NengoDisp, c.WeekDisp};
    for (int k = 0; k < 6; ++k)
        Check3[size_t(k)]->setChecked(disp[k] == 1);
    const int16_t points[3] = {c.TitlePoint, c.CommentPoint, c.DatePoint};
    const int32_t colours[3] = {c.TitleColor, c.CommentColor, c.DateColor};
    const int16_t bold[3] = {c.TitleBold, c.CommentBold, c.DateBold};
    for (int k = 0; k < 3; ++k) {
        // Point sizes map back by subtracting 9, so 12 points is index 3; ColorChoiceIndex finds
        // the colour's list position, and the label takes the stored colour.
        setIndex(Combo3[size_t(k)], points[k] - 9);
        setIndex(Combo4[size_t(k)], ColorChoiceIndex(ColorValues, colours[k]));
        Label10[size_t(k)]->setStyleSheet(ColourLabelStyle(colours[k]));
        Check4[size_t(k)]->setChecked(bold[k] == 1);
    }
    setIndex(Combo5, int(std::nearbyint(c.TextShift)));
    // The printable area is shown as width × height in mm, from the last layout figures.
    Label11->setText(QStringLiteral("印刷可能範囲\r\n") + QString::number(m_layout.PrintAreaWidth) + QChar(0x00D7) +
                     QString::number(m_layout.PrintAreaHeight) + QStringLiteral("\r\n mm"));
}

void frmPrintMaker::Check1_Click()
{
    // Each check handler stores 1 for ticked and 0 for clear, then marks the layout to be redone.
    m_session.PrintCond.AspectTrim = Check1->isChecked() ? 1 : 0;
    m_layout.LayoutChanged = true;
}

void frmPrintMaker::Check3_Click(int index)
{
    PrintCondition& c = m_session.PrintCond;
    // The index runs from 0 to 5 in the order the boxes were created, so Check3(k) writes the k-th
    // field.
    int16_t* fields[6] = {&c.TitleDisp, &c.CommentDisp, &c.DateDisp, &c.TimeDisp, &c.NengoDisp, &c.WeekDisp};
    *fields[index] = Check3[size_t(index)]->isChecked() ? 1 : 0;
    m_layout.LayoutChanged = true;
}

void frmPrintMaker::Check4_Click(int index)
{
    PrintCondition& c = m_session.PrintCond;
    int16_t* fields[3] = {&c.TitleBold, &c.CommentBold, &c.DateBold};
    *fields[index] = Check4[size_t(index)]->isChecked() ? 1 : 0;
    m_layout.LayoutChanged = true;
}

void frmPrintMaker::Combo5_Click()
{
    m_session.PrintCond.TextShift = float(Combo5->currentIndex());
    m_layout.LayoutChanged = true;
}

void frmPrintMaker::Combo3_Click(int index)
{
    PrintCondition& c = m_session.PrintCond;
    int16_t* fields[3] = {&c.TitlePoint, &c.CommentPoint, &c.DatePoint};
    // The index converts back to points, so index 3 becomes 12; an unchanged size leaves the
    // layout flag alone.
    const int points = Combo3[size_t(index)]->currentIndex() + 9;
    if (points == *fields[index])
        return;
    *fields[index] = int16_t(points);
    m_layout.LayoutChanged = true;
}

void frmPrintMaker::Combo1_Click()
{
    // Index 2 gives 1.1; an unchanged ratio returns without marking the layout.
    const float value = float(1 + 0.05 * Combo1->currentIndex());
    if (value == m_session.PrintCond.MaxOverScan)
        return;
    m_session.PrintCond.MaxOverScan = value;
    m_layout.LayoutChanged = true;
}

void frmPrintMaker::Combo2_Click(int index)
{
    PrintCondition& c = m_session.PrintCond;
    // Index 0 edits the photo space and index 1 the cut margin, both in 0.5 mm steps.
    float& field = index == 0 ? c.PicSpace : c.CutMargin;
    const float value = float(0.5 * Combo2[size_t(index)]->currentIndex());
    if (value == field)
        return;
    field = value;
    // Only the photo space decides whether the cutting-line check can be used.
    if (index == 0)
        Check2->setEnabled(c.PicSpace != 0);
    // The captions and the layout flag are refreshed only when computeArea returns true.
    if (computeArea()) {
        UpdatePrintSizeCaptions(0);
        m_layout.LayoutChanged = true;
    }
}

void frmPrintMaker::Check2_Click()
{
    m_session.PrintCond.CuttingLine = Check2->isChecked() ? 1 : 0;
    // Changing the cutting line is also followed by computeArea, with the same refresh rule as
    // space and margin.
    if (computeArea()) {
        UpdatePrintSizeCaptions(0);
        m_layout.LayoutChanged = true;
    }
}

void frmPrintMaker::Combo4_Click(int index)
{
    // Does nothing until FormReady is set.
    if (!FormReady)
        return;
    PrintCondition& c = m_session.PrintCond;
    int32_t* fields[3] = {&c.TitleColor, &c.CommentColor, &c.DateColor};
    const int pos = Combo4[size_t(index)]->currentIndex();
    // Item 9 opens the colour dialog, and items 0 to 8 take the matching entry of ColorValues. Any
    // other index, such as -1, keeps the colour.
    if (pos == 9) {
        // Opens on the colour the line has and keeps it when the dialog is cancelled.
        *fields[index] = chooseColourOrKeep(*fields[index], QString(), this);
    } else if (pos >= 0 && pos <= 8) {
        *fields[index] = ColorValues[size_t(pos)];
    }
    // The label beside the line shows whatever colour is now stored.
    Label10[size_t(index)]->setStyleSheet(ColourLabelStyle(*fields[index]));
    m_layout.LayoutChanged = true;
}

void frmPrintMaker::chkNonEdge_Click()
{
    if (!FormReady)
        return;
    // NonEdgePrint follows the check box before either branch runs, so the box alone decides the
    // direction.
    m_host.NonEdgePrint = chkNonEdge->isChecked() ? 1 : 0;
    if (m_host.NonEdgePrint == 0) {
        // The user's size comes back; the whole sheet when it is not known.
        const int rows = std::min<int>(m_host.tables->PrintSizeN, 15);
        // A remembered size is restored only if it lies within the shown rows. It is then cleared,
        // so the next switch starts afresh.
        const int back = SizeBeforeBorderless >= 0 && SizeBeforeBorderless < rows ? SizeBeforeBorderless : 11;
        SizeBeforeBorderless = -1;
        m_session.PrintCond.SizeNo = int16_t(back);
        paperLabel();
        computeArea();
        UpdatePrintSizeCaptions(0);
        m_layout.LayoutChanged = true;
        // Turning borderless printing off also withdraws the one-time fuller explanation.
        NonEdgeExplain = false;
        return;
    }
    // Turning it on keeps SizeNo unchanged and remembers it for turning off; the fuller
    // explanation is armed only when NonEdgeDescription is 1.
    SizeBeforeBorderless = m_session.PrintCond.SizeNo;
    if (m_host.NonEdgeDescription == 1)
        NonEdgeExplain = true;
    paperLabel();
    computeArea();
    UpdatePrintSizeCaptions(0);
    m_layout.LayoutChanged = true;
}

void frmPrintMaker::Option1_Click(int index)
{
    // Clicking the size already chosen does nothing.
    if (!FormReady || index == m_session.PrintCond.SizeNo)
        return;
    m_session.PrintCond.SizeNo = int16_t(index);
    m_layout.LayoutChanged = true;
    // A size that fits no photo on a sheet stays chosen; the message only warns.
    if (m_host.tables->PrintSizes[size_t(index)].PerPage == 0) {
        msgBox(QStringLiteral(
                   "印刷可能範囲が不足していますので、このサイズの\r\n印刷は出来ません。\r\n\r\n"
                   "プリンターの印刷可能範囲が不十分な場合には、\r\n写真間スペース、カットマージンなどを\r\n"
                   "変更して、サイズに入るようにしてください。\r\n\r\n"
                   "カッティングラインは写真間スペースの部分に\r\n印刷されますので、スペースを\"0\"に設定した\r\n"
                   "場合にはカッティンラインは無くなります。"),
               MsgButtons::OK, QStringLiteral("プリントサイズ選択"));
    }
    // The printable-area label is rewritten after every new choice.
    Label11->setText(QStringLiteral("印刷可能範囲\r\n") + QString::number(m_layout.PrintAreaWidth) + QChar(0x00D7) +
                     QString::number(m_layout.PrintAreaHeight) + QStringLiteral("\r\n mm"));
}

void frmPrintMaker::Command2_Click(int j)
{
    const QString title = QStringLiteral("ユーザープリントサイズ入力");
    // User sizes j = 0 to 2 are rows 12 to 14 of the size table, edited in place.
    PrintSizeEntry& row = m_host.tables->PrintSizes[size_t(12 + j)];
    QString proposal = ShortNumber(row.Width) + QLatin1Char(',') + ShortNumber(row.Height);
    const QString prompt =
        QStringLiteral("プリントサイズを入力してください。\r\n\r\n入力形式は、幅,縦(mm) です。\r\n") +
        QStringLiteral("(範囲 : 20 ～ 600 mm)\r\n\r\n元の値は") + ShortNumber(row.Width) + QChar(0x00D7) +
        ShortNumber(row.Height) + QStringLiteral(" mmです。");
    // Asks repeatedly until the user confirms a size; an empty answer ends with nothing changed.
    for (;;) {
        const QString answer = inputBox(prompt, title, proposal);
        if (answer.isEmpty())
            return;
        double w = 0, h = 0;
        // Text that ParseUserPrintSize rejects is asked for again, with the last proposal shown.
        if (!ParseUserPrintSize(answer, w, h))
            continue;
        // A parsed size becomes the proposal for any later repeat of the question.
        proposal = ShortNumber(w) + QLatin1Char(',') + ShortNumber(h);
        int count = 0;
        // A size that does not fit can still be kept after OK, with count as CountPerPageForSize
        // left it; Cancel asks for the size again.
        if (!CountPerPageForSize(m_layout, m_session.PrintCond, w, h, count)) {
            if (msgBox(QStringLiteral("指定の印刷の大きさは印刷可能範囲を\r\n越えていますので、割り当てできませんが\r\n"
                                      "よろしいですか？"),
                       MsgButtons::OKCancel, title) != MsgResult::OK)
                continue;
        }
        // The confirmation repeats the width and height as typed, split at the first space, comma,
        // full-width space, × or slash.
        const int at = int(answer.indexOf(QRegularExpression(QStringLiteral("[ ,\u3000\u00D7/]"))));
        const QString typedW = answer.left(at).trimmed(), typedH = answer.mid(at + 1).trimmed();
        if (msgBox(row.Name + QStringLiteral("の印刷サイズを") + typedW + QChar(0x00D7) + typedH +
                       QStringLiteral(" mm に設定します。\r\n\r\nよろしいですか？"),
                   MsgButtons::OKCancel, title, MsgIcon::None, 2) != MsgResult::OK)
            return;
        // The size is stored in the table and in the session's user sizes; the caption turns
        // magenta when no photo fits.
        row.Width = float(w);
        row.Height = float(h);
        row.PerPage = int16_t(count);
        m_session.UserPrintSizes[size_t(j)] = row;
        Option1[size_t(12 + j)]->setText(PrintSizeCaption(row));
        Option1[size_t(12 + j)]->setStyleSheet(count > 0 ? QString() : ColourLabelStyle(0xFF00FF));
        m_layout.LayoutChanged = true;
        return;
    }
}

void frmPrintMaker::cmdPrinterSet_Click(int index)
{
    if (index == 1) {
        const QString title = QStringLiteral("縁なし印刷について");
        // The fuller box with a check box appears once after borderless printing is turned on
        // while descriptions are enabled; otherwise the plain message appears.
        if (m_host.NonEdgeDescription == 1 && NonEdgeExplain) {
            // Centres a 6000 by 5000 twip box on the primary screen: at 1024 by 768 pixels and 15
            // twips per pixel it starts at 4680, 3260 twips.
            const double tpp = m_host.TwipsPerPixelX > 0 ? m_host.TwipsPerPixelX : 15;
            QScreen* screen = QGuiApplication::primaryScreen();
            const QSize px = screen ? screen->geometry().size() : QSize(1024, 768);
            frmExpMsgBox box(this);
            box.setExpMsg(BorderlessExplanation());
            box.setCheckBox(true);
            box.setCheckValue(0);
            box.setCancelButtonVisible(false);
            box.setCancelFocus(false);
            box.setWindowTitle(title);
            box.move(twipsToPixels((px.width() * tpp - 6000) / 2), twipsToPixels((px.height() * tpp - 5000) / 2));
            runModal(box);
            // A ticked box turns the description off, so later requests get the plain message.
            if (box.CheckValue() == 1)
                m_host.NonEdgeDescription = 0;
            NonEdgeExplain = false;
        } else {
            msgBox(BorderlessExplanation(), MsgButtons::OK, title);
        }
        return;
    }
    PrintControl* printer = m_host.VSPrinter1;
    // Without a printer control nothing happens; a cancelled printer dialog also changes nothing.
    if (!printer)
        return;
    printer->setOrientation(m_host.PaperOrientation);
    if (!printer->printerDialog())
        return;
    const int orientation = TakeChosenPaper(m_host, *printer);
    lblPrinterDevice->setText(m_host.PrinterDevice);
    const PrintTables& t = *m_host.tables;
    m_host.PaperOrientation = orientation;
    m_layout.LayoutChanged = true;
    // Borderless printing is switched off first; unticking the box through chkNonEdge_Click brings
    // back the size used before it.
    m_host.NonEdgePrint = 0;
    if (chkNonEdge->isChecked()) {
        chkNonEdge->setChecked(false);
        chkNonEdge_Click();
    }
    // All size buttons become usable again, since borderless printing is now off.
    for (int i = 0; i < std::min<int>(t.PrintSizeN, 15); ++i)
        Option1[size_t(i)]->setEnabled(true);
    for (auto* b : Command2)
        b->setEnabled(true);
    computeArea();
    UpdatePrintSizeCaptions(0);
    paperLabel();
    // A printer that can print to the paper's edge reports no unprintable margin for it.
    m_host.NonEdgeDescription = printer->paperBorderless() ? 1 : 0;
    // When the new paper reports borderless printing, the box is ticked again through
    // chkNonEdge_Click, which remembers the current size and arms the fuller explanation.
    if (m_host.NonEdgeDescription == 1 && !chkNonEdge->isChecked()) {
        chkNonEdge->setChecked(true);
        chkNonEdge_Click();
    }
}

} // namespace zv
