// The layout panel of frmPageMaker: the page layout and the user grids, the margins and
// the binding, the captions of each photo, the page title and comment, and the printer.
#include "app/dialogs/twips.h"
#include "app/printing/pagemaker/frmPageMaker.h"

#include "app/foundation/fittedfont.h"
#include "app/printing/printmaker/printlayout.h"
#include "platform/controls/choiceservice.h"
#include "platform/printing/printcontrol.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace zv {

namespace {

void select(QComboBox* combo, int index)
{
    // Signals are blocked so that setting the box from stored values does not run any handler
    // connected to it.
    const QSignalBlocker block(combo);
    // The index is clamped into the items present: 25 on a 22-item box selects 21, and an empty
    // box gets 0.
    combo->setCurrentIndex(std::clamp(index, 0, std::max(0, combo->count() - 1)));
}

void check(QCheckBox* box, int value)
{
    const QSignalBlocker block(box);
    // Only a stored 1 checks the box; 0 and every other value leave it unchecked.
    box->setChecked(value == 1);
}

} // namespace

void frmPageMaker::buildLayoutPanel()
{
    fraLayoutSet = new QGroupBox(QStringLiteral("レイアウト選択"), this);
    fraLayoutSet->setObjectName(QStringLiteral("fraLayoutSet"));
    // Label and combo placement is given in twips; labels are always 300 twips high and combos
    // 330.
    auto label = [](QWidget* parent, const QString& text, double l, double t, double w) {
        auto* lb = new QLabel(text, parent);
        placeTwips(lb, l, t, w, 300);
        return lb;
    };
    auto combo = [](QWidget* parent, const QString& name, double l, double t, double w) {
        auto* c = new QComboBox(parent);
        c->setObjectName(name);
        placeTwips(c, l, t, w, 330);
        return c;
    };

    auto* layouts = new QGroupBox(QStringLiteral("レイアウト"), fraLayoutSet);
    placeTwips(layouts, 120, 300, 4200, 2340);
    const QStringList names{QStringLiteral("V1"), QStringLiteral("V2"), QStringLiteral("V4"), QStringLiteral("V6"),
                            QStringLiteral("V7"), QStringLiteral("H1"), QStringLiteral("H2"), QStringLiteral("H4"),
                            QStringLiteral("H6"), QStringLiteral("H7")};
    // The ten layouts are laid out in two columns of five: i / 5 picks the column and i % 5 the
    // row, so option 7 is at column 1, row 2, left 2160 and top 960.
    for (int i = 0; i < 10; ++i) {
        auto* o = new QRadioButton(names[i], layouts);
        o->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        placeTwips(o, 120 + (i / 5) * 2040, 300 + (i % 5) * 330, 720, 300);
        connect(o, &QRadioButton::clicked, this, [this, i] {
            // The option's index is the stored layout number, 0 to 9.
            m_session.PageCond.LayoutNo = int16_t(i);
            LayoutChanged = true;
        });
        Option1[size_t(i)] = o;
    }
    for (int k = 0; k < 2; ++k) {
        // The user grid's columns and rows, on the line below its option.
        const double l = 240 + k * 2040, t = 1950;
        label(layouts, QStringLiteral("横"), l, t + 30, 240);
        label(layouts, QStringLiteral("縦"), l + 900, t + 30, 240);
        auto& grid = k == 0 ? Combo7 : Combo8;
        for (int j = 0; j < 2; ++j) {
            grid[size_t(j)] = combo(layouts, QStringLiteral("%1(%2)").arg(k == 0 ? "Combo7" : "Combo8").arg(j),
                                    l + 240 + j * 900, t, 600);
            // The lambda captures k and j, so one handler serves all four boxes and passes which
            // grid and which axis changed.
            connect(grid[size_t(j)], &QComboBox::activated, this,
                    [this, k, j](int pos) { userGridChanged(k, j, pos); });
        }
    }

    auto* paperBox = new QGroupBox(QStringLiteral("用紙"), fraLayoutSet);
    placeTwips(paperBox, 4440, 300, 4800, 2340);
    label(paperBox, QStringLiteral("用紙外周のマージン(mm)"), 120, 330, 2400);
    Combo5 = combo(paperBox, QStringLiteral("Combo5"), 2640, 300, 840);
    label(paperBox, QStringLiteral("写真間スペース"), 120, 720, 2400);
    Combo6 = combo(paperBox, QStringLiteral("Combo6"), 2640, 690, 840);
    Check4 = new QCheckBox(QStringLiteral("綴じ代"), paperBox);
    Check4->setObjectName(QStringLiteral("Check4"));
    placeTwips(Check4, 120, 1080, 1000, 330);
    Combo9 = combo(paperBox, QStringLiteral("Combo9"), 1200, 1080, 720);
    Combo10 = combo(paperBox, QStringLiteral("Combo10"), 2040, 1080, 720);
    label(paperBox, QStringLiteral("mm"), 2820, 1110, 400);
    Check1 = new QCheckBox(QStringLiteral("ｱｽﾍﾟｸﾄ合わせﾄﾘﾐﾝｸﾞ"), paperBox);
    Check1->setObjectName(QStringLiteral("Check1"));
    placeTwips(Check1, 120, 1470, 2400, 330);
    label(paperBox, QStringLiteral("ｵｰﾊﾞｰ　ｽｷｬﾝ比"), 2580, 1500, 1200);
    Combo1 = combo(paperBox, QStringLiteral("Combo1"), 3780, 1470, 840);
    cmdPrinter = new QPushButton(QStringLiteral("プリンタ設定"), paperBox);
    cmdPrinter->setObjectName(QStringLiteral("cmdPrinter"));
    cmdPrinter->setAutoDefault(false);
    placeTwips(cmdPrinter, 120, 1860, 1300, 330);
    lblPrinterDevice = new QLabel(paperBox);
    lblPrinterDevice->setObjectName(QStringLiteral("lblPrinterDevice"));
    placeTwips(lblPrinterDevice, 1500, 1800, 3200, 240);
    lblPaperSize = new QLabel(paperBox);
    lblPaperSize->setObjectName(QStringLiteral("lblPaperSize"));
    placeTwips(lblPaperSize, 1500, 2030, 3200, 240);

    auto* captions = new QGroupBox(QStringLiteral("各写真の文字表示"), fraLayoutSet);
    placeTwips(captions, 120, 2700, 9120, 2340);
    const QStringList positions{QStringLiteral("写真内"), QStringLiteral("写真外"),
                                QStringLiteral("写真外、日時のみは写真内")};
    for (int i = 0; i < 3; ++i) {
        Option2[size_t(i)] = new QRadioButton(positions[i], captions);
        Option2[size_t(i)]->setObjectName(QStringLiteral("Option2(%1)").arg(i));
        placeTwips(Option2[size_t(i)], 120 + i * 1400, 270, i == 2 ? 3000 : 1300, 330);
        connect(Option2[size_t(i)], &QRadioButton::clicked, this, [this, i] { textPositionChanged(i); });
    }
    QLabel* shift = label(captions, QStringLiteral("写真内表示の場合の文字の内側へのシフト(%)"), 120, 1950, 3600);
    // The label's font is shrunk until its text fits its width, so the Combo4 list beside it can
    // keep its position.
    fitFontToWidth(shift, shift->text(), shift->contentsRect().width()); // the list beside it keeps its place
    Combo4 = combo(captions, QStringLiteral("Combo4"), 3780, 1920, 780);

    auto* pageBox = new QGroupBox(QStringLiteral("ページタイトル、コメント"), fraLayoutSet);
    placeTwips(pageBox, 120, 5100, 9120, 1080);
    const QStringList rowNames{QStringLiteral("タイトル"), QStringLiteral("コメント"), QStringLiteral("撮影日"),
                               QStringLiteral("ページタイトル"), QStringLiteral("ページ　コメント")};
    // The five caption rows fill Check2 slots 0, 1, 2, 4 and 5; slots 3, 6 and 7 are the time, era
    // and weekday boxes created after the loop.
    static constexpr int kCheck2Of[5] = {0, 1, 2, 4, 5};
    for (int k = 0; k < 5; ++k) {
        // The first three rows are the photo captions in the captions box, and the last two are
        // the page title and comment in pageBox.
        QWidget* parent = k < 3 ? static_cast<QWidget*>(captions) : pageBox;
        const double top = k < 3 ? 660 + k * 420 : 270 + (k - 3) * 390;
        auto* c2 = new QCheckBox(rowNames[k], parent);
        placeTwips(c2, 120, top, 1800, 330);
        Check2[size_t(kCheck2Of[k])] = c2;
        label(parent, QStringLiteral("ﾌｫﾝﾄﾎﾟｲﾝﾄ"), 1920, top + 30, 840);
        Combo2[size_t(k)] = combo(parent, QStringLiteral("Combo2(%1)").arg(k), 2760, top, 660);
        Label10[size_t(k)] = label(parent, QStringLiteral("文字色"), 3480, top + 30, 600);
        Label10[size_t(k)]->setObjectName(QStringLiteral("Label10(%1)").arg(k));
        // Up to the bold box, so that the longest colour name fits.
        Combo3[size_t(k)] = combo(parent, QStringLiteral("Combo3(%1)").arg(k), 4080, top, 1125);
        Check3[size_t(k)] = new QCheckBox(QStringLiteral("太字"), parent);
        Check3[size_t(k)]->setObjectName(QStringLiteral("Check3(%1)").arg(k));
        placeTwips(Check3[size_t(k)], 5220, top, 720, 330);
    }
    // All eight Check2 boxes have to exist before connectCaptionHandlers runs, since it names and
    // connects each of them.
    Check2[3] = new QCheckBox(QStringLiteral("撮影時刻"), captions);
    placeTwips(Check2[3], 6060, 660 + 2 * 420, 1100, 330);
    Check2[6] = new QCheckBox(QStringLiteral("年号表示"), captions);
    placeTwips(Check2[6], 6060, 660, 1100, 330);
    Check2[7] = new QCheckBox(QStringLiteral("曜日表示"), captions);
    placeTwips(Check2[7], 6060, 660 + 420, 1100, 330);

    const QStringList resets{QStringLiteral("すべての設定を初期値に戻す"), QStringLiteral("プリンター設定の説明")};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(resets[i], pageBox);
        b->setObjectName(QStringLiteral("Command2(%1)").arg(i));
        b->setAutoDefault(false);
        placeTwips(b, 6120, 240 + i * 390, 2880, 360);
        // Command2_Click receives the button's index: 0 for the reset button and 1 for the printer
        // explanation.
        connect(b, &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
        Command2[size_t(i)] = b;
    }

    connectCaptionHandlers();
    connectPaperHandlers();
    connect(cmdPrinter, &QPushButton::clicked, this, &frmPageMaker::cmdPrinter_Click);
}

// The user grid's columns (j 0) or rows (j 1) of the upright (k 0) or lying (k 1) page.
void frmPageMaker::userGridChanged(int k, int j, int pos)
{
    PageCondition& c = m_session.PageCond;
    // Each combo lists 1 to 10, so the item index plus 1 is the stored count, and choosing the
    // count already stored does nothing.
    int16_t& field = k == 0 ? (j == 0 ? c.V12XN : c.V12YN) : (j == 0 ? c.H12XN : c.H12YN);
    if (pos + 1 == field)
        return;
    field = int16_t(pos + 1);
    // The grid tables are rebuilt on every change to a count, even while a different layout is
    // chosen.
    ApplyUserGrids(c, *m_host.tables);
    // The layout is marked changed only when the user grid of that orientation, layout 4 or 9, is
    // the one in use.
    if (c.LayoutNo == (k == 0 ? 4 : 9))
        LayoutChanged = true;
}

// Which captions show, and their points, colours and boldness.
void frmPageMaker::connectCaptionHandlers()
{
    PageCondition& c = m_session.PageCond;
    // The order of these pointers matches the Check2 slots, so box i writes display flag i.
    int16_t* displays[8] = {&c.TitleDisp,     &c.CommentDisp,     &c.DateDisp,  &c.TimeDisp,
                            &c.PageTitleDisp, &c.PageCommentDisp, &c.NengoDisp, &c.WeekDisp};
    for (int i = 0; i < 8; ++i) {
        Check2[size_t(i)]->setObjectName(QStringLiteral("Check2(%1)").arg(i));
        int16_t* field = displays[i];
        // The handlers write through pointers into m_session.PageCond, so they remain valid only
        // while PageCond keeps its address.
        connect(Check2[size_t(i)], &QCheckBox::clicked, this, [this, field](bool on) {
            *field = on ? 1 : 0;
            LayoutChanged = true;
        });
    }
    int16_t* bolds[5] = {&c.TitleBold, &c.CommentBold, &c.DateBold, &c.PageTitleBold, &c.PageCommentBold};
    int16_t* points[5] = {&c.TitlePoint, &c.CommentPoint, &c.DatePoint, &c.PageTitlePoint, &c.PageCommentPoint};
    int32_t* colours[5] = {&c.TitleColor, &c.CommentColor, &c.DateColor, &c.PageTitleColor, &c.PageCommentColor};
    for (int k = 0; k < 5; ++k) {
        int16_t* bold = bolds[k];
        int16_t* point = points[k];
        int32_t* colour = colours[k];
        connect(Check3[size_t(k)], &QCheckBox::clicked, this, [this, bold](bool on) {
            *bold = on ? 1 : 0;
            LayoutChanged = true;
        });
        connect(Combo2[size_t(k)], &QComboBox::activated, this, [this, point](int pos) {
            // The point lists start at 9, so item 4 stores 13 points; re-choosing the stored size
            // changes nothing.
            if (pos + 9 == *point)
                return;
            *point = int16_t(pos + 9);
            LayoutChanged = true;
        });
        connect(Combo3[size_t(k)], &QComboBox::activated, this, [this, k, colour](int pos) {
            // Items 0 to 8 are fixed colours from ColorValues, and item 9 opens the colour dialog;
            // nothing happens before FormReady is set.
            if (!FormReady || pos < 0 || pos > 9)
                return;
            // Cancel keeps the colour the list held; the dialog opens on it.
            *colour = pos == 9 ? chooseColourOrKeep(*colour, QString(), this) : ColorValues[size_t(pos)];
            // The sample label beside the box is recoloured to match the colour now stored.
            Label10[size_t(k)]->setStyleSheet(ColourLabelStyle(*colour));
            LayoutChanged = true;
        });
    }
}

// The paper's margins, spacing, binding, trimming and caption shift.
void frmPageMaker::connectPaperHandlers()
{
    PageCondition& c = m_session.PageCond;
    connect(Check1, &QCheckBox::clicked, this, [this](bool on) {
        m_session.PageCond.AspectTrim = on ? 1 : 0;
        LayoutChanged = true;
    });
    connect(Check4, &QCheckBox::clicked, this, [this](bool on) {
        m_session.PageCond.BindMargin = on ? 1 : 0;
        LayoutChanged = true;
    });
    connect(Combo1, &QComboBox::activated, this, [this](int pos) {
        // Item pos stands for an overscan ratio of 1 + 0.05 × pos, so item 4 is 1.2.
        const float v = float(1 + 0.05 * pos);
        if (v == m_session.PageCond.MaxOverScan)
            return;
        m_session.PageCond.MaxOverScan = v;
        LayoutChanged = true;
    });
    for (QComboBox* box : {Combo5, Combo6}) {
        // The margin and the photo spacing share one handler; the item index times 0.5 gives
        // millimetres, so item 3 is 1.5 mm.
        float* field = box == Combo5 ? &c.OuterMargin : &c.PicSpace;
        connect(box, &QComboBox::activated, this, [this, field](int pos) {
            const float v = float(0.5 * pos);
            if (v == *field)
                return;
            *field = v;
            LayoutChanged = true;
        });
    }
    connect(Combo9, &QComboBox::activated, this, [this](int pos) {
        // The binding side is stored as the item index, in the list's order: left, right, top,
        // bottom.
        if (pos == m_session.PageCond.BindSide)
            return;
        m_session.PageCond.BindSide = int16_t(pos);
        LayoutChanged = true;
    });
    connect(Combo10, &QComboBox::activated, this, [this](int pos) {
        // The binding width list runs from 0 to 35, so the item index is the width in millimetres.
        if (float(pos) == m_session.PageCond.BindWidth)
            return;
        m_session.PageCond.BindWidth = float(pos);
        LayoutChanged = true;
    });
    connect(Combo4, &QComboBox::activated, this, [this](int pos) {
        if (!FormReady)
            return;
        // Unlike the other lists, the shift is written and marks the layout changed even when the
        // value is the same.
        m_session.PageCond.TextShift = float(pos);
        LayoutChanged = true;
    });
}

void frmPageMaker::paperLabel()
{
    lblPrinterDevice->setText(m_host.PrinterDevice);
    // The paper line reads as name(width×height mm), using the host's paper size.
    lblPaperSize->setText(m_host.PaperName + QLatin1Char('(') + QString::number(m_host.PaperSizecx) + QChar(0x00D7) +
                          QString::number(m_host.PaperSizecy) + QStringLiteral(" mm)"));
}

// The panel's choice lists, filled once; false while a fill is already under way.
bool frmPageMaker::fillLayoutLists()
{
    // PanelFilling stops a call made during a fill from adding the items a second time.
    if (PanelFilling)
        return false;
    PanelFilling = true;
    for (auto* box : {Combo7[0], Combo7[1], Combo8[0], Combo8[1]}) {
        for (int i = 1; i <= 10; ++i)
            box->addItem(QString::number(i));
    }
    // Each list here is filled with the values its handler computes from the item index, so the
    // index and the stored value convert back and forth.
    for (int i = 0; i <= 10; ++i)
        Combo1->addItem(ShortNumber(1 + 0.05 * i));
    for (auto* box : {Combo5, Combo6}) {
        for (int i = 0; i <= 20; ++i)
            box->addItem(ShortNumber(0.5 * i));
    }
    for (auto* box : Combo2) {
        for (int i = 9; i <= 30; ++i)
            box->addItem(QString::number(i));
    }
    for (auto* box : Combo3) {
        for (const QString& name : ColorNames)
            box->addItem(name);
    }
    for (int i = 0; i <= 10; ++i)
        Combo4->addItem(QString::number(i));
    for (const char* side : {"左", "右", "上", "下"})
        Combo9->addItem(QString::fromUtf8(side));
    for (int i = 0; i <= 35; ++i)
        Combo10->addItem(QString::number(i));
    // m_listsFilled makes FillLayoutPanel skip this fill on every later call.
    m_listsFilled = true;
    PanelFilling = false;
    return true;
}

void frmPageMaker::FillLayoutPanel(int Mode)
{
    // Only Mode 0 fills the lists; if a fill is already under way, the controls are left unset.
    if (Mode == 0 && !m_listsFilled && !fillLayoutLists())
        return;
    paperLabel();
    const PageCondition& c = m_session.PageCond;
    select(Combo7[0], c.V12XN - 1);
    select(Combo7[1], c.V12YN - 1);
    select(Combo8[0], c.H12XN - 1);
    select(Combo8[1], c.H12YN - 1);
    // A layout number outside 0 to 9 leaves the radio buttons as they were.
    if (c.LayoutNo >= 0 && c.LayoutNo < 10) {
        const QSignalBlocker block(Option1[size_t(c.LayoutNo)]);
        Option1[size_t(c.LayoutNo)]->setChecked(true);
    }
    check(Check1, c.AspectTrim);
    // The stored values are converted back into item indexes: an overscan of 1.2 gives (1.2 − 1) ×
    // 20 = 4.
    select(Combo1, int(std::lround((c.MaxOverScan - 1) * 20)));
    select(Combo5, std::clamp(int(std::lround(c.OuterMargin * 2)), 0, 20));
    select(Combo6, std::clamp(int(std::lround(c.PicSpace * 2)), 0, 20));
    select(Combo4, int(std::lround(c.TextShift)));
    check(Check4, c.BindMargin);
    select(Combo9, c.BindSide);
    select(Combo10, int(std::lround(c.BindWidth)));
    if (c.TextPosition >= 0 && c.TextPosition <= 2) {
        const QSignalBlocker block(Option2[size_t(c.TextPosition)]);
        Option2[size_t(c.TextPosition)]->setChecked(true);
    }
    const int16_t displays[8] = {c.TitleDisp,     c.CommentDisp,     c.DateDisp,  c.TimeDisp,
                                 c.PageTitleDisp, c.PageCommentDisp, c.NengoDisp, c.WeekDisp};
    for (int i = 0; i < 8; ++i)
        check(Check2[size_t(i)], displays[i]);
    const int16_t points[5] = {c.TitlePoint, c.CommentPoint, c.DatePoint, c.PageTitlePoint, c.PageCommentPoint};
    const int32_t colours[5] = {c.TitleColor, c.CommentColor, c.DateColor, c.PageTitleColor, c.PageCommentColor};
    const int16_t bolds[5] = {c.TitleBold, c.CommentBold, c.DateBold, c.PageTitleBold, c.PageCommentBold};
    for (int k = 0; k < 5; ++k) {
        // Point sizes map back to items by subtracting 9, the first size in the list.
        select(Combo2[size_t(k)], points[k] - 9);
        select(Combo3[size_t(k)], ColorChoiceIndex(ColorValues, colours[k]));
        Label10[size_t(k)]->setStyleSheet(ColourLabelStyle(colours[k]));
        check(Check3[size_t(k)], bolds[k]);
    }
}

void frmPageMaker::textPositionChanged(int index)
{
    PageCondition& c = m_session.PageCond;
    if (index == c.TextPosition)
        return;
    const int from = c.TextPosition;
    // Only exact white or black is swapped; any other colour the user picked is kept.
    auto swap = [](int32_t& colour, int32_t a, int32_t b) {
        if (colour == a)
            colour = b;
    };
    const int32_t white = 0xFFFFFF, black = 0;
    // Captions inside the photo are white by default and those outside black; position 2 keeps
    // only the date inside, so moving between 0 and 2 swaps the title and comment, and moving
    // between 1 and 2 swaps only the date.
    if (from == 0 && index == 1) {
        for (int32_t* f : {&c.TitleColor, &c.CommentColor, &c.DateColor})
            swap(*f, white, black);
    } else if (from == 0 && index == 2) {
        for (int32_t* f : {&c.TitleColor, &c.CommentColor})
            swap(*f, white, black);
    } else if (from == 1 && index == 0) {
        for (int32_t* f : {&c.TitleColor, &c.CommentColor, &c.DateColor})
            swap(*f, black, white);
    } else if (from == 1 && index == 2) {
        swap(c.DateColor, black, white);
    } else if (from == 2 && index == 0) {
        for (int32_t* f : {&c.TitleColor, &c.CommentColor})
            swap(*f, black, white);
    } else if (from == 2 && index == 1) {
        swap(c.DateColor, white, black);
    }
    c.TextPosition = int16_t(index);
    LayoutChanged = true;
    // The panel is refilled so that the colour lists and sample labels show the swapped colours.
    FillLayoutPanel(0);
}

void frmPageMaker::cmdPrinter_Click()
{
    PrintControl* printer = m_host.VSPrinter1;
    // No printer, or a cancelled printer dialog, leaves the paper and layout untouched.
    if (!printer || !printer->printerDialog())
        return;
    // The chosen paper is copied into the host before the label is refreshed from the host's
    // fields.
    TakeChosenPaper(m_host, *printer);
    paperLabel();
    LayoutChanged = true;
}

} // namespace zv
