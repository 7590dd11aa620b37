/*
 * Builds the display settings dialog by hand, fills it from MainSettings in Form_Load, and writes
 * it back in Store. While the dialog is open, the background colour, the three caption colours and
 * the magnify flag live in working members, so colour choices and Check2 clicks reach the settings
 * only through Store. Defaults resets only the widgets and those working copies. m_loading keeps
 * colourChosen from acting while code, not the user, sets the colour combos. Each widget array's
 * index matches the order of the settings arrays in Form_Load, Store and Defaults.
 */
#include "app/mainwindow/shell/frmDisplaySet.h"

#include "app/mainwindow/shell/settingsrules.h"
#include "app/mainwindow/shell/shellrules.h"
#include "app/mainwindow/state/mainsettings.h"
#include "platform/controls/choiceservice.h"
#include "platform/prompt/prompt.h"
#include "platform/text/olecolor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zv {

namespace {

QCheckBox* check(const QString& name, const QString& caption, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QComboBox* combo(const QString& name, bool editable, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(editable);
    return box;
}

QGroupBox* frame(const QString& name, const QString& caption, QWidget* parent)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// Only the value 1 checks the box; any other value, such as 2 or -1, leaves it unchecked, and
// state() writes it back as 0.
void setChecked(QCheckBox* box, int value)
{
    box->setChecked(value == 1);
}

int state(const QCheckBox* box)
{
    return box->isChecked() ? 1 : 0;
}

// Converts a stored colour through the widget's palette and returns its "#rrggbb" name for a style
// sheet.
QString colourCss(int32_t colour, const QWidget* widget)
{
    return oleColorToQColor(colour, widget->palette()).name();
}

} // namespace

frmDisplaySet::frmDisplaySet(MainSettings& settings, QString& takeDateFormat, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_takeDateFormat(takeDateFormat)
{
    setObjectName(QStringLiteral("frmDisplaySet"));
    setWindowTitle(QStringLiteral("表示設定"));
    // Together with SetFixedSize after Form_Load, the dialog cannot be resized.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* grid = new QGridLayout(this);

    // Display mode, with the full-screen task bar switch on top.
    QGroupBox* frame1 = frame(QStringLiteral("Frame1"), QStringLiteral("表示方式"), this);
    auto* f1 = new QVBoxLayout(frame1);
    Check7 = check(QStringLiteral("Check7"), QStringLiteral("タスクバー表示"), frame1);
    f1->addWidget(Check7);
    const char* const modes[] = {"全面表示",     "１枚表示",   "２枚表示",    "４枚表示",
                                 "自由枚数表示", "ﾌﾙﾌﾚｰﾑ表示", "倍率指定表示"};
    // Option1[i] stands for DisplayType i; Form_Load checks by that index and Store writes back
    // the index of the checked button.
    for (int i = 0; i < 7; ++i) {
        Option1[size_t(i)] = new QRadioButton(QString::fromUtf8(modes[i]), frame1);
        Option1[size_t(i)]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        f1->addWidget(Option1[size_t(i)]);
    }
    f1->addStretch();
    grid->addWidget(frame1, 0, 0, 3, 1);

    QGroupBox* frame7 = frame(QStringLiteral("Frame7"), QStringLiteral("小さい画像の拡大"), this);
    auto* f7 = new QVBoxLayout(frame7);
    Check2 = check(QStringLiteral("Check2"), QStringLiteral("拡大表示する"), frame7);
    f7->addWidget(Check2);
    grid->addWidget(frame7, 3, 0);

    // One-picture and full-screen captions.
    QGroupBox* frame4 = frame(QStringLiteral("Frame4"), QStringLiteral("全画面表示時の設定"), this);
    auto* f4 = new QGridLayout(frame4);
    f4->addWidget(new QLabel(QStringLiteral("ﾌﾙｽｸﾘｰﾝ表示時のｵｰﾊﾞｰｽｷｬﾝ比"), frame4), 0, 0, 1, 2);
    Combo3 = combo(QStringLiteral("Combo3"), true, frame4);
    f4->addWidget(Combo3, 0, 2);
    Check8 = check(QStringLiteral("Check8"), QStringLiteral("高画質ディスプレー画像"), frame4);
    f4->addWidget(Check8, 0, 3, 1, 3);
    const char* const captions[] = {"タイトル表示", "コメント表示", "撮影年月日表示", "撮影時刻表示",
                                    "年号表示",     "曜日表示",     "ﾌｧｲﾙ名表示"};
    // Check5 follows the order of the captions arrays in Form_Load and Store: title, comment,
    // date, time, era, weekday, file name. Its grid placement differs from that order.
    for (int i = 0; i < 7; ++i)
        Check5[size_t(i)] = check(QStringLiteral("Check5(%1)").arg(i), QString::fromUtf8(captions[i]), frame4);
    // Rows: title, comment, date (with time, era, weekday); the file-name switch under the comment.
    f4->addWidget(Check5[0], 1, 0);
    f4->addWidget(Check5[1], 2, 0);
    f4->addWidget(Check5[2], 3, 0);
    auto* dateExtras = new QHBoxLayout;
    dateExtras->addWidget(Check5[3]);
    dateExtras->addWidget(Check5[4]);
    dateExtras->addWidget(Check5[5]);
    dateExtras->addWidget(Check5[6]);
    dateExtras->addStretch();
    f4->addLayout(dateExtras, 4, 0, 1, 6);
    const QList<TextColourEntry> table = SettingsRules::colourTable();
    // Three rows, in the order title, comment and date of Form_Load, each with a point size combo,
    // a sample label, a colour combo and a bold box. The size combo lists 9 to 30, so its index is
    // the point minus 9: 14 points is index 5.
    for (int row = 0; row < 3; ++row) {
        f4->addWidget(new QLabel(QStringLiteral("ﾌｫﾝﾄｻｲｽﾞ"), frame4), row + 1, 1);
        Combo4[size_t(row)] = combo(QStringLiteral("Combo4(%1)").arg(row), false, frame4);
        for (int p = 9; p <= 30; ++p)
            Combo4[size_t(row)]->addItem(QString::number(p));
        f4->addWidget(Combo4[size_t(row)], row + 1, 2);
        Label6[size_t(row)] = new QLabel(QStringLiteral("文字色"), frame4);
        Label6[size_t(row)]->setObjectName(QStringLiteral("Label6(%1)").arg(row));
        Label6[size_t(row)]->setAlignment(Qt::AlignCenter);
        Label6[size_t(row)]->setAutoFillBackground(true);
        f4->addWidget(Label6[size_t(row)], row + 1, 3);
        Combo5[size_t(row)] = combo(QStringLiteral("Combo5(%1)").arg(row), false, frame4);
        // colourChosen takes indices 0 to 8 from this same table and opens a colour chooser for
        // index 9.
        for (const TextColourEntry& e : table)
            Combo5[size_t(row)]->addItem(e.text);
        f4->addWidget(Combo5[size_t(row)], row + 1, 4);
        Check6[size_t(row)] = check(QStringLiteral("Check6(%1)").arg(row), QStringLiteral("太字"), frame4);
        f4->addWidget(Check6[size_t(row)], row + 1, 5);
        // activated is emitted only on a user choice, so Form_Load and Defaults setting the index
        // do not reach colourChosen through it.
        connect(Combo5[size_t(row)], &QComboBox::activated, this, [this, row](int index) { colourChosen(row, index); });
        // A click on the bold box redraws that row's sample in bold or normal.
        connect(Check6[size_t(row)], &QCheckBox::clicked, this, [this, row] { showSample(row); });
    }
    auto* back = new QHBoxLayout;
    back->addWidget(new QLabel(QStringLiteral("画像の空き部分の色"), frame4));
    Picture1 = new QLabel(frame4);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFixedSize(48, 20);
    Picture1->setFrameShape(QFrame::Box);
    Picture1->setAutoFillBackground(true);
    Picture1->setCursor(Qt::PointingHandCursor);
    // Clicks on the background swatch are caught in eventFilter.
    Picture1->installEventFilter(this);
    back->addWidget(Picture1);
    back->addStretch();
    f4->addLayout(back, 5, 0, 1, 6);
    grid->addWidget(frame4, 0, 1, 1, 2);

    // Multi-picture captions and gaps.
    QGroupBox* frame3 = frame(QStringLiteral("Frame3"), QStringLiteral("マルチ画像表示時の設定"), this);
    auto* f3 = new QGridLayout(frame3);
    const char* const multi[] = {"マルチ画面のタイトル表示",
                                 "マルチ画面のコメント表示",
                                 "マルチ画面の撮影年月日示",
                                 "マルチ画面の撮影時刻表示",
                                 "年号表示",
                                 "曜日表示",
                                 "ﾌｧｲﾙ名表示"};
    // Created in the order of the multi arrays in Form_Load and Store; the grid below places them
    // out of that order.
    for (int i = 0; i < 7; ++i)
        Check1[size_t(i)] = check(QStringLiteral("Check1(%1)").arg(i), QString::fromUtf8(multi[i]), frame3);
    f3->addWidget(Check1[0], 0, 0);
    f3->addWidget(Check1[1], 1, 0);
    f3->addWidget(Check1[6], 1, 1);
    f3->addWidget(Check1[2], 2, 0);
    f3->addWidget(Check1[4], 2, 1);
    f3->addWidget(Check1[5], 2, 2);
    f3->addWidget(Check1[3], 3, 0);
    Check3 = check(QStringLiteral("Check3"), QStringLiteral("ﾀｲﾄﾙ等を写真の外に表示"), frame3);
    f3->addWidget(Check3, 0, 1, 1, 2);
    const char* const gaps[] = {"写真間横隙間", "写真間縦隙間"};
    for (int i = 0; i < 2; ++i) {
        f3->addWidget(new QLabel(QString::fromUtf8(gaps[i]), frame3), i, 3);
        Combo6[size_t(i)] = combo(QStringLiteral("Combo6(%1)").arg(i), false, frame3);
        // Item text equals its index, so Store writes the current index as the gap: index 4 is a
        // gap of 4.
        for (int g = 0; g <= 32; ++g)
            Combo6[size_t(i)]->addItem(QString::number(g));
        f3->addWidget(Combo6[size_t(i)], i, 4);
    }
    grid->addWidget(frame3, 1, 1, 1, 2);

    // Free-count grid and slide show.
    QGroupBox* frame2 = frame(QStringLiteral("Frame2"), QStringLiteral("自由枚数表示の設定"), this);
    auto* f2 = new QGridLayout(frame2);
    f2->addWidget(new QLabel(QStringLiteral("写真枚数設定"), frame2), 0, 0, 2, 1);
    Combo1 = combo(QStringLiteral("Combo1"), false, frame2);
    Combo2 = combo(QStringLiteral("Combo2"), false, frame2);
    // Item n sits at index n - 1; Form_Load and Store convert with that offset.
    for (int n = 1; n <= 10; ++n) {
        Combo1->addItem(QString::number(n));
        Combo2->addItem(QString::number(n));
    }
    f2->addWidget(new QLabel(QStringLiteral("横並び枚数"), frame2), 0, 1);
    f2->addWidget(Combo1, 0, 2);
    f2->addWidget(new QLabel(QStringLiteral("縦並び枚数"), frame2), 1, 1);
    f2->addWidget(Combo2, 1, 2);
    grid->addWidget(frame2, 2, 1);

    QGroupBox* frame6 = frame(QStringLiteral("Frame6"), QStringLiteral("スライドショー"), this);
    auto* f6 = new QGridLayout(frame6);
    f6->addWidget(new QLabel(QStringLiteral("提示時間　　　(秒)"), frame6), 0, 0);
    Combo7 = combo(QStringLiteral("Combo7"), true, frame6);
    // Editable: any typed text is parsed by Store, which accepts values from 0 to 2000000.
    for (int s = 0; s <= 30; ++s)
        Combo7->addItem(QString::number(s));
    f6->addWidget(Combo7, 0, 1);
    f6->addWidget(new QLabel(QStringLiteral("ｴﾝﾄﾞﾚｽ"), frame6), 0, 2);
    Check4 = check(QStringLiteral("Check4"), QString(), frame6);
    f6->addWidget(Check4, 0, 3);
    Check9 = check(QStringLiteral("Check9"), QStringLiteral("連写表示する"), frame6);
    f6->addWidget(Check9, 1, 0);
    f6->addWidget(new QLabel(QStringLiteral("連写時間"), frame6), 1, 1);
    Combo8 = combo(QStringLiteral("Combo8"), true, frame6);
    // Items run from "0.0" to "1.0" in steps of 0.1; for example, j = 3 gives "0.3".
    for (int j = 0; j <= 10; ++j)
        Combo8->addItem(QStringLiteral("%1.%2").arg(j / 10).arg(j % 10));
    f6->addWidget(Combo8, 1, 2, 1, 2);
    grid->addWidget(frame6, 2, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const char* const names[] = {"設定", "ｷｬﾝｾﾙ", "ヘルプ", "初期値に戻す"};
    for (int i = 0; i < 4; ++i) {
        Command1[size_t(i)] = new QPushButton(QString::fromUtf8(names[i]), this);
        Command1[size_t(i)]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        Command1[size_t(i)]->setAutoDefault(false);
        buttons->addWidget(Command1[size_t(i)]);
    }
    grid->addLayout(buttons, 3, 1, 1, 2);
    // Cancel rejects without touching the settings, because only Store writes them.
    connect(Command1[0], &QPushButton::clicked, this, &frmDisplaySet::Store);
    connect(Command1[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(Command1[2], &QPushButton::clicked, this, &frmDisplaySet::Help);
    connect(Command1[3], &QPushButton::clicked, this, &frmDisplaySet::Defaults);
    // Check2 clicks go to the working copy at once; Store copies it into MagDisplay.
    connect(Check2, &QCheckBox::clicked, this, [this] { m_magDisplay = state(Check2); });

    // Must run after every combo has its items, since it selects by index into them.
    Form_Load();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void frmDisplaySet::Form_Load()
{
    const MainSettings& s = m_settings;
    m_backColor = s.DispBackColor;
    m_textColors = {s.TitleFontColor, s.CommentFontColor, s.TakeDateFontColor};
    setChecked(Check8, s.HeightGradeDispPicture);
    Check7->setChecked(s.FullScreenTaskBar);
    // A DisplayType outside 0 to 6 leaves every radio unchecked; Store then finds none checked and
    // keeps the old value.
    if (s.DisplayType >= 0 && s.DisplayType <= 6)
        Option1[size_t(s.DisplayType)]->setChecked(true);
    m_magDisplay = s.MagDisplay;
    setChecked(Check2, s.MagDisplay);

    const QStringList entries = SettingsRules::overScanEntries();
    Combo3->addItems(entries);
    // An over-scan value that is not among the entries is added as an extra entry, so it shows and
    // survives Store.
    int index = SettingsRules::overScanIndex(entries, s.OverScan);
    if (index < 0) {
        Combo3->addItem(SettingsRules::numberText(s.OverScan));
        index = Combo3->count() - 1;
    }
    Combo3->setCurrentIndex(index);

    const int captions[] = {s.TitleDisplay,  s.CommentDisplay, s.TakeDateDisplay,   s.TakeTimeDisplay,
                            s.TakeDateNengo, s.TakeDateWeek,   s.CommentFileNameAdd};
    for (int i = 0; i < 7; ++i)
        setChecked(Check5[size_t(i)], captions[i]);
    const int points[] = {s.TitleFontPoint, s.CommentFontPoint, s.TakeDateFontPoint};
    const int bolds[] = {s.TitleFontBold, s.CommentFontBold, s.TakeDateFontBold};
    // Guards the programmatic colour selection below; the samples are drawn directly by
    // showSample.
    m_loading = true;
    for (int row = 0; row < 3; ++row) {
        // A point size outside 9 to 30 gives an index outside the list and no current item; Store
        // then keeps the old size.
        Combo4[size_t(row)]->setCurrentIndex(points[row] - 9);
        Combo5[size_t(row)]->setCurrentIndex(SettingsRules::colourIndex(m_textColors[size_t(row)]));
        setChecked(Check6[size_t(row)], bolds[row]);
        // showSample reads m_textColors and Check6, so both must be set first.
        showSample(row);
    }
    m_loading = false;
    showBackColour();

    const int multi[] = {s.MultiTitleDisplay, s.MultiCommentDisplay, s.MultiTakeDateDisplay,   s.MultiTakeTimeDisplay,
                         s.MultiDateNengo,    s.MultiTakeDateWeek,   s.MultiCommentFileNameAdd};
    for (int i = 0; i < 7; ++i)
        setChecked(Check1[size_t(i)], multi[i]);
    setChecked(Check3, s.MultiTextDisplayOuter);
    // The gaps are used directly as indices; a value above 32 leaves no current item, and Store
    // keeps it.
    Combo6[0]->setCurrentIndex(s.WSpace);
    Combo6[1]->setCurrentIndex(s.HSpace);
    Combo1->setCurrentIndex(s.FreeDispXN - 1);
    Combo2->setCurrentIndex(s.FreeDispYN - 1);
    // The editable combos are set by text, so a value not in the list still appears as edit text.
    Combo7->setCurrentText(SettingsRules::numberText(s.SlideDurationTime));
    Combo8->setCurrentText(SettingsRules::numberText(s.csSlideDurationTime));
    setChecked(Check4, s.SlideRoopShow);
    setChecked(Check9, s.ContShotEnable);
}

// Draws one row's sample label in its working text colour over a background from sampleBackground,
// passed through readableBackground, with the bold of its Check6.
void frmDisplaySet::showSample(int row)
{
    QLabel* label = Label6[size_t(row)];
    const int32_t colour = m_textColors[size_t(row)];
    const QColor text = oleColorToQColor(colour, label->palette());
    const QColor background =
        readableBackground(text, oleColorToQColor(SettingsRules::sampleBackground(colour), label->palette()));
    label->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background-color: %2; }").arg(text.name(), background.name()));
    QFont font = label->font();
    font.setBold(Check6[size_t(row)]->isChecked());
    label->setFont(font);
}

void frmDisplaySet::showBackColour()
{
    Picture1->setStyleSheet(QStringLiteral("QLabel { background-color: %1; }").arg(colourCss(m_backColor, Picture1)));
}

// Ignored while m_loading. Indices 0 to 8 take the table's colour, 9 asks chooseColourOrKeep, and
// any other index leaves the working colour as it was; the sample is redrawn in every case.
void frmDisplaySet::colourChosen(int row, int index)
{
    if (m_loading)
        return;
    const QList<TextColourEntry> table = SettingsRules::colourTable();
    int32_t colour = m_textColors[size_t(row)];
    if (index >= 0 && index <= 8)
        colour = table[index].colour;
    else if (index == 9)
        colour = chooseColourOrKeep(colour, QString(), this);
    m_textColors[size_t(row)] = colour;
    showSample(row);
}

bool frmDisplaySet::eventFilter(QObject* watched, QEvent* event)
{
    // A mouse release on the swatch opens the chooser; returning true keeps the label from
    // handling the event itself.
    if (watched == Picture1 && event->type() == QEvent::MouseButtonRelease) {
        m_backColor = chooseColourOrKeep(m_backColor, QString(), this);
        showBackColour();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmDisplaySet::Store()
{
    MainSettings& s = m_settings;
    s.HeightGradeDispPicture = state(Check8);
    s.FullScreenTaskBar = Check7->isChecked();
    // The first checked button wins; with none checked, DisplayType stays as it was.
    for (int i = 0; i < 7; ++i) {
        if (Option1[size_t(i)]->isChecked()) {
            s.DisplayType = i;
            break;
        }
    }
    // The current over-scan is passed as the fallback for text parseOverScan cannot use.
    s.OverScan = SettingsRules::parseOverScan(Combo3->currentText(), s.OverScan);
    s.MagDisplay = m_magDisplay;
    int* captions[] = {&s.TitleDisplay,  &s.CommentDisplay, &s.TakeDateDisplay,   &s.TakeTimeDisplay,
                       &s.TakeDateNengo, &s.TakeDateWeek,   &s.CommentFileNameAdd};
    for (int i = 0; i < 7; ++i)
        *captions[i] = state(Check5[size_t(i)]);
    int* points[] = {&s.TitleFontPoint, &s.CommentFontPoint, &s.TakeDateFontPoint};
    int* colours[] = {&s.TitleFontColor, &s.CommentFontColor, &s.TakeDateFontColor};
    int* bolds[] = {&s.TitleFontBold, &s.CommentFontBold, &s.TakeDateFontBold};
    for (int row = 0; row < 3; ++row) {
        // The point size is read from the item text, and only when an item is current.
        if (Combo4[size_t(row)]->currentIndex() >= 0)
            *points[row] = Combo4[size_t(row)]->currentText().toInt();
        *colours[row] = m_textColors[size_t(row)];
        *bolds[row] = state(Check6[size_t(row)]);
    }
    s.DispBackColor = m_backColor;
    int* multi[] = {&s.MultiTitleDisplay, &s.MultiCommentDisplay, &s.MultiTakeDateDisplay,   &s.MultiTakeTimeDisplay,
                    &s.MultiDateNengo,    &s.MultiTakeDateWeek,   &s.MultiCommentFileNameAdd};
    for (int i = 0; i < 7; ++i)
        *multi[i] = state(Check1[size_t(i)]);
    s.MultiTextDisplayOuter = state(Check3);
    if (Combo6[0]->currentIndex() >= 0)
        s.WSpace = Combo6[0]->currentIndex();
    if (Combo6[1]->currentIndex() >= 0)
        s.HSpace = Combo6[1]->currentIndex();
    if (Combo1->currentIndex() >= 0)
        s.FreeDispXN = Combo1->currentIndex() + 1;
    if (Combo2->currentIndex() >= 0)
        s.FreeDispYN = Combo2->currentIndex() + 1;
    // Slide times: a text that is no number, or a negative time, keeps the time as it was.
    const std::optional<double> slide = SettingsRules::number(Combo7->currentText());
    // The upper bound rejects values above 2000000 as well; for example, "abc" gives no number and
    // "-1" fails the lower bound, so both keep the old time.
    if (slide && *slide >= 0 && *slide <= 2000000)
        s.SlideDurationTime = float(*slide);
    const std::optional<double> shot = SettingsRules::number(Combo8->currentText());
    if (shot && *shot >= 0 && *shot <= 2000000)
        s.csSlideDurationTime = float(*shot);
    s.ContShotEnable = state(Check9);
    s.SlideRoopShow = state(Check4);
    // The caller's date format string is rebuilt from the just-stored date and time flags.
    m_takeDateFormat = takeDateFormat(s.TakeDateDisplay, s.TakeTimeDisplay);
    // accept() comes after every write, so the caller sees the new settings when exec returns.
    accept();
}

void frmDisplaySet::Help()
{
    msgBox(QStringLiteral("「高画質ディスプレー画像」にチェックマークが入っていると\r\n"
                          "大きい画像を表示するのに最初にかかる時間が長くなります。\r\n"
                          "画質との兼ね合いでどちらかを選択してください。\r\n"
                          "\r\n"
                          "横、縦の写真枚数を設定してください。範囲は 1～10 です。\r\n"
                          "\r\n"
                          "小さい画像の拡大にチェックマークが入っていると、\r\n"
                          "表示画面よりも画像が小さい場合に２ないし３倍に\r\n"
                          "拡大されて表示されます。"),
           MsgButtons::OK, QStringLiteral("自由表示設定"));
}

// Resets widgets and working copies only; MainSettings changes only if Store follows.
void frmDisplaySet::Defaults()
{
    Option1[0]->setChecked(true);
    Check7->setChecked(true);
    Check2->setChecked(true);
    m_magDisplay = 1;
    Combo3->setCurrentIndex(SettingsRules::overScanIndex(SettingsRules::overScanEntries(), 1.2f));
    Check8->setChecked(false);
    const int captions[] = {1, 1, 1, 1, 1, 1, 0};
    for (int i = 0; i < 7; ++i)
        setChecked(Check5[size_t(i)], captions[i]);
    const int points[] = {20, 14, 14};
    m_loading = true;
    for (int row = 0; row < 3; ++row) {
        Combo4[size_t(row)]->setCurrentIndex(points[row] - 9);
        // The stored colour and combo index 8 are set together while m_loading is true, so
        // colourChosen does not act and the sample follows m_textColors.
        m_textColors[size_t(row)] = 0xFFFFFF;
        Combo5[size_t(row)]->setCurrentIndex(8);
        Check6[size_t(row)]->setChecked(row == 0);
        showSample(row);
    }
    m_loading = false;
    const int multi[] = {1, 1, 1, 0, 1, 1, 1};
    for (int i = 0; i < 7; ++i)
        setChecked(Check1[size_t(i)], multi[i]);
    Check3->setChecked(false);
    Combo6[0]->setCurrentIndex(4);
    Combo6[1]->setCurrentIndex(4);
    // Index 2 stands for 3 pictures across and 3 down.
    Combo1->setCurrentIndex(2);
    Combo2->setCurrentIndex(2);
    // Set as text: 3 seconds per slide and 0.2 for the continuous-shot time.
    Combo7->setCurrentText(QStringLiteral("3"));
    Combo8->setCurrentText(QStringLiteral("0.2"));
    Check4->setChecked(false);
    Check9->setChecked(true);
}

} // namespace zv
