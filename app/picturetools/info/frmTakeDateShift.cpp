/*
 * A modal dialog that asks how the shooting dates of an album's pictures should change, and
 * returns that choice as a mode string plus, for the two shift modes, a shift in days. Four radio
 * options choose the mode; chooseMode resizes the dialog and shows the calendar frame (option 2)
 * or the time-difference frame (option 3). In calendar mode, m_newIndexDate starts at the clamped
 * index date and is moved by the calendar, the reset button and the hour/minute/second steppers;
 * UpdateShiftedDate keeps the label and the calendar in step with it. execute turns the selection
 * into m_mode and m_delta and accepts, or returns without closing when the user declines the
 * confirmation. The four command buttons act on mouse press through eventFilter rather than
 * through clicked.
 */
#include "app/picturetools/info/frmTakeDateShift.h"

#include "app/dialogs/frmBrowser.h"
#include "app/dialogs/mouseonlybuttons.h"
#include "app/dialogs/twips.h"
#include "app/dialogs/typedfield.h"
#include "app/picturetools/info/takedateshiftrules.h"
#include "platform/controls/monthcalendar.h"
#include "platform/controls/updown.h"
#include "platform/fs/pathjoin.h"
#include "platform/programfolder/programfolder.h"
#include "platform/prompt/prompt.h"
#include "platform/text/datevalue.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

namespace zv {

namespace {

QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// Labels break lines at LF only.
QString shown(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

// Wider than the twips design by the room the date boxes' Japanese captions need.
constexpr int kWidth = 5610 - 90;

} // namespace

// m_newIndexDate is first a plain copy of the index date and is replaced by the clamped value once
// the calendar exists, before any label shows it.
frmTakeDateShift::frmTakeDateShift(double shiftIndexDate, const QString& lastDateChangeMode, QWidget* parent)
    : QDialog(parent), m_shiftIndexDate(shiftIndexDate), m_newIndexDate(shiftIndexDate)
{
    setObjectName(QStringLiteral("frmTakeDateShift"));
    setWindowTitle(QStringLiteral("撮影日時の一斉変更"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    fraTakeDateShiftItem = new QGroupBox(QStringLiteral("変更方法"), this);
    fraTakeDateShiftItem->setObjectName(QStringLiteral("fraTakeDateShiftItem"));
    placeTwips(fraTakeDateShiftItem, 120, 120, 3975, 1935);
    // Checking an option emits toggled(true), which switches the visible frame and the dialog size
    // through chooseMode.
    for (int i = 0; i < TakeDateShiftRules::kModeCount; ++i) {
        Option1[i] = new QRadioButton(TakeDateShiftRules::caption(i), fraTakeDateShiftItem);
        Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        placeTwips(Option1[i], 240, 360 + 360 * i, 3615, 300);
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                chooseMode(i);
        });
    }

    const QString captions[4] = {QStringLiteral("実 行"), QStringLiteral("キャンセル"), QStringLiteral("ヘルプ"),
                                 QStringLiteral("世界の\n時差")};
    const int tops[4] = {120, 600, 1080, 1560};
    for (int i = 0; i < 4; ++i) {
        Command1[i] = new QPushButton(captions[i], this);
        Command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        Command1[i]->setAutoDefault(false);
        // They act as soon as a mouse button goes down on them, never by the keyboard.
        Command1[i]->installEventFilter(this);
        placeTwips(Command1[i], 4200, tops[i], 975, i == 3 ? 495 : 375);
    }

    // The calendar mode.
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, 120, 2160, 5355, 2775);
    Label6 = makeLabel(QStringLiteral("Label6"), QStringLiteral("インデックスのシフト量と同じだけすべてシフトします"),
                       Frame1);
    Label6->setAlignment(Qt::AlignCenter);
    placeTwips(Label6, 300, 60, 4695, 255);
    MonthView1 = new MonthCalendar(Frame1);
    MonthView1->setObjectName(QStringLiteral("MonthView1"));
    placeTwips(MonthView1, 120, 360, 2385, 2220);
    for (int i = 0; i < 2; ++i) {
        Label5[i] = makeLabel(QStringLiteral("Label5(%1)").arg(i), QString(), Frame1);
        Label5[i]->setFrameShape(QFrame::Box);
        Label5[i]->setBackgroundRole(QPalette::Window);
        placeTwips(Label5[i], 2640, 420 + 720 * i, 2715, 615);
    }
    Command2 = new QPushButton(QStringLiteral("ﾘｾｯﾄ"), Frame1);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);
    placeTwips(Command2, 2640, 1800, 615, 300);
    Label7 = makeLabel(QStringLiteral("Label7"), QStringLiteral("時間シフト"), Frame1);
    placeTwips(Label7, 3600, 1860, 1095, 255);
    const QString units[3] = {QStringLiteral("時間"), QStringLiteral("分"), QStringLiteral("秒")};
    for (int i = 0; i < 3; ++i) {
        Label3[5 + i] = makeLabel(QStringLiteral("Label3(%1)").arg(5 + i), units[i], Frame1);
        placeTwips(Label3[5 + i], 3000 + 720 * i, 2160, 615, 255);
        UpDown1[4 + i] = new UpDown(Frame1);
        UpDown1[4 + i]->setObjectName(QStringLiteral("UpDown1(%1)").arg(4 + i));
        placeTwips(UpDown1[4 + i], 3000 + 720 * i, 2400, 615, 420);
        // Index i matches the unit labels: 0 steps hours, 1 minutes, 2 seconds. The steppers
        // change m_newIndexDate and never use a buddy field.
        connect(UpDown1[4 + i], &UpDown::upClick, this, [this, i] {
            m_newIndexDate = TakeDateShiftRules::stepTime(m_newIndexDate, i, +1);
            UpdateShiftedDate();
        });
        connect(UpDown1[4 + i], &UpDown::downClick, this, [this, i] {
            m_newIndexDate = TakeDateShiftRules::stepTime(m_newIndexDate, i, -1);
            UpdateShiftedDate();
        });
    }

    // The time-difference mode.
    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Label1 = makeLabel(QStringLiteral("Label1"), QStringLiteral("時差"), Frame2);
    placeTwips(Label1, 120, 390, 435, 255);
    Label3[0] = makeLabel(QStringLiteral("Label3(0)"), QStringLiteral("+/-"), Frame2);
    // Left of the days' heading, which it ran into.
    placeTwips(Label3[0], 540, 120, 300, 255);
    Label2[0] = makeLabel(QStringLiteral("Label2(0)"), QStringLiteral("+"), Frame2);
    Label2[0]->setFrameShape(QFrame::Box);
    Label2[0]->setAlignment(Qt::AlignCenter);
    Label2[0]->installEventFilter(this);
    // The sign ends where the days' box begins (it covered its first digit), and the days'
    // box holds four digits.
    placeTwips(Label2[0], 585, 360, 255, 315);
    const int boxLefts[4] = {840, 1680, 2400, 3120};
    const int boxWidths[4] = {555, 375, 375, 375};
    const QString texts[4] = {QStringLiteral("0000"), QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("00")};
    const int maxima[4] = {9999, 23, 59, 59};
    const QString headings[4] = {QStringLiteral("日"), QStringLiteral("時間"), QStringLiteral("分"),
                                 QStringLiteral("秒")};
    for (int i = 0; i < 4; ++i) {
        Text1[i] = new TypedLineEdit(texts[i], Frame2);
        Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        placeTwips(Text1[i], boxLefts[i], 360, boxWidths[i], 315);
        UpDown1[i] = new UpDown(Frame2);
        UpDown1[i]->setObjectName(QStringLiteral("UpDown1(%1)").arg(i));
        // The up/down limits match each box's digits: up to 9999 days, 23 hours and 59 minutes or
        // seconds.
        UpDown1[i]->setRange(0, maxima[i]);
        UpDown1[i]->setBuddy(Text1[i]);
        placeTwips(UpDown1[i], boxLefts[i] + boxWidths[i], 360, 240, 315);
        Label3[1 + i] = makeLabel(QStringLiteral("Label3(%1)").arg(1 + i), headings[i], Frame2);
        placeTwips(Label3[1 + i], boxLefts[i], 120, 615, 255);
        if (i > 0) {
            Label2[i] = makeLabel(QStringLiteral("Label2(%1)").arg(i), QStringLiteral("："), Frame2);
            placeTwips(Label2[i], boxLefts[i] - 120, 390, 120, 255);
        }
    }
    // Days and hours are apart by a blank, the others by "：".
    Label2[1]->hide();
    Text2 = new TypedPlainTextEdit(Frame2);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    Text2->setPlainText(shown(TakeDateShiftRules::worldTimeText()));
    // The frame is Text2's height plus the 840-twip band above it that holds the sign, the boxes
    // and their headings.
    placeTwips(Frame2, 120, 2160, 5055, 2880 + 840);
    placeTwips(Text2, 0, 840, 5055, 2880);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // A single-shot 10 ms delay lets the calendar finish its own click or page change before its
    // value is read back through calendarDay.
    Timer1->setSingleShot(true);
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        calendarDay(MonthView1->value());
    });
    connect(MonthView1, &MonthCalendar::dateClick, this, &frmTakeDateShift::calendarDay);
    connect(MonthView1, &MonthCalendar::click, this, [this] { Timer1->start(); });
    // A month or year changed by the calendar's own heading moves the date too.
    connect(MonthView1, &QCalendarWidget::currentPageChanged, this, [this] { Timer1->start(); });
    connect(Command2, &QPushButton::clicked, this, &frmTakeDateShift::resetDate);

    fitCalendar();
    // This height is only provisional; chooseMode below sets the size for the chosen option.
    setFixedSize(twipsToPixels(kWidth) + m_calendarDx, twipsToPixels(TakeDateShiftRules::clientHeight(0)));
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Centres on the whole primary screen geometry, not on the parent window.
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    // The same clamping is used by resetDate, so Reset returns exactly to this starting state.
    m_newIndexDate = TakeDateShiftRules::clampToCalendar(m_shiftIndexDate);
    MonthView1->setValue(m_newIndexDate);
    writeLabels();
    Frame1->hide();
    Frame2->hide();
    // The mode applied last decides which option starts checked.
    const int option = TakeDateShiftRules::optionOf(lastDateChangeMode);
    Option1[option]->setChecked(true);
    chooseMode(option);
}

QString frmTakeDateShift::ChooseDateChange(double shiftIndexDate, const QString& lastDateChangeMode, double& delta,
                                           QWidget* parent)
{
    frmTakeDateShift dialog(shiftIndexDate, lastDateChangeMode, parent);
    // The seed matters: for modes 0 and 1, and on cancel, m_delta is never written, so the
    // caller's delta comes back unchanged.
    dialog.setDateShiftDelta(delta);
    dialog.exec();
    delta = dialog.DateShiftDelta();
    return dialog.DateChangeMode();
}

// Falls back to option 0 when no radio button is checked.
int frmTakeDateShift::selectedOption() const
{
    for (int i = 0; i < TakeDateShiftRules::kModeCount; ++i)
        if (Option1[i]->isChecked())
            return i;
    return 0;
}

void frmTakeDateShift::chooseMode(int option)
{
    // Only the calendar mode adds m_calendarDy, because only Frame1 grew taller in fitCalendar.
    // The extra width m_calendarDx applies in every mode.
    setFixedSize(twipsToPixels(kWidth) + m_calendarDx,
                 twipsToPixels(TakeDateShiftRules::clientHeight(option)) + (option == 2 ? m_calendarDy : 0));
    Frame1->setVisible(option == 2);
    Frame2->setVisible(option == 3);
}

void frmTakeDateShift::fitCalendar()
{
    // This platform's calendar needs more room than the design gave it: it gets its own
    // smallest size, and what stands right of it moves by as much.
    const QSize calendar = MonthView1->minimumSizeHint().expandedTo(MonthView1->size());
    m_calendarDx = calendar.width() - MonthView1->width();
    m_calendarDy = calendar.height() - MonthView1->height();
    MonthView1->resize(calendar);
    for (QWidget* w : Frame1->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w != MonthView1 && w->x() >= twipsToPixels(2640))
            w->move(w->x() + m_calendarDx, w->y());
    }
    Label6->resize(Label6->width() + m_calendarDx, Label6->height());
    Frame1->resize(Frame1->width() + m_calendarDx, Frame1->height() + m_calendarDy);
}

void frmTakeDateShift::writeLabels()
{
    // Label5[0] always shows the fixed index date and Label5[1] the shifted one.
    Label5[0]->setText(shown(TakeDateShiftRules::indexDateLabel(m_shiftIndexDate)));
    Label5[1]->setText(shown(TakeDateShiftRules::newDateLabel(m_newIndexDate)));
}

void frmTakeDateShift::calendarDay(double dayValue)
{
    // Only the day part comes from the calendar; withDay receives the current value so it can keep
    // the time already set.
    m_newIndexDate = TakeDateShiftRules::withDay(m_newIndexDate, dayValue);
    UpdateShiftedDate();
}

void frmTakeDateShift::UpdateShiftedDate()
{
    Label5[1]->setText(shown(TakeDateShiftRules::newDateLabel(m_newIndexDate)));
    // The calendar is set only when the whole-day parts differ. Stepping 45000.25 to 45000.75
    // changes only the label, while a step past midnight also moves the calendar.
    if (std::floor(MonthView1->value()) != std::floor(m_newIndexDate))
        MonthView1->setValue(m_newIndexDate);
}

void frmTakeDateShift::resetDate()
{
    m_newIndexDate = TakeDateShiftRules::clampToCalendar(m_shiftIndexDate);
    MonthView1->setValue(m_newIndexDate);
    writeLabels();
}

void frmTakeDateShift::buttonPressed(int index)
{
    switch (index) {
    case 0:
        execute();
        break;
    case 1:
        // Cancel empties the mode, which callers read as no change.
        m_mode.clear();
        reject();
        break;
    case 2:
        msgBox(TakeDateShiftRules::helpText(selectedOption()), MsgButtons::OK, TakeDateShiftRules::helpTitle());
        break;
    case 3:
        // An injected window replaces the built-in page, so tests need no browser.
        if (m_worldTime)
            m_worldTime(this);
        else
            showWorldTimePage();
        break;
    default:
        break;
    }
}

void frmTakeDateShift::showWorldTimePage()
{
#ifdef ZV_HAVE_WEBENGINE
    // Without web engine support this method does nothing. With it, the page is WorldTime.htm in
    // the program folder, shown without browser tools and only when frmBrowser can start.
    BrowserRequest request;
    request.BrowserURL = childPath(programFolder(), QStringLiteral("WorldTime.htm"));
    request.BrowserToolsShown = false;
    if (!frmBrowser::canStart())
        return;
    frmBrowser browser(request, this);
    browser.exec();
#endif
}

void frmTakeDateShift::execute()
{
    const int option = selectedOption();
    // The first two modes need no amount, so they close at once and leave m_delta untouched.
    if (option == 0 || option == 1) {
        m_mode = TakeDateShiftRules::mode(option);
        accept();
        return;
    }
    double shift = 0;
    if (option == 2) {
        // Dates count in days. An index date of 45000.5 moved to 45002.5 gives a shift of 2.0. An
        // unchanged date skips the question and closes with a shift of 0.
        shift = m_newIndexDate - m_shiftIndexDate;
        if (m_newIndexDate != m_shiftIndexDate &&
            msgBox(TakeDateShiftRules::shiftDateQuestion(m_shiftIndexDate, m_newIndexDate), MsgButtons::OKCancel,
                   QStringLiteral("日付変更シフト"), MsgIcon::None, 2) != MsgResult::OK)
            return;
    } else {
        // The sign label's text is passed as text, so whatever the sign toggle shows enters the
        // computation.
        const auto t = TakeDateShiftRules::timeShift(Label2[0]->text(), Text1[0]->text(), Text1[1]->text(),
                                                     Text1[2]->text(), Text1[3]->text());
        // A box that holds no number: nothing happens.
        if (!t)
            return;
        shift = *t;
        // Answering anything but OK returns with the dialog still open, so the user can edit the
        // amount.
        if (shift != 0 && msgBox(TakeDateShiftRules::timeShiftQuestion(shift), MsgButtons::OKCancel,
                                 QStringLiteral("時差シフト"), MsgIcon::None, 2) != MsgResult::OK)
            return;
    }
    m_delta = shift;
    m_mode = TakeDateShiftRules::mode(option);
    accept();
}

bool frmTakeDateShift::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 4; ++i)
            if (watched == Command1[i]) {
                // Returning true keeps the press from reaching the button, so clicked is never
                // emitted and the action runs only here, on press.
                buttonPressed(i);
                return true;
            }
        if (watched == Label2[0]) {
            // The sign label flips between "+" and "-" on each press, since it has no other way to
            // change.
            Label2[0]->setText(Label2[0]->text() == QStringLiteral("+") ? QStringLiteral("-") : QStringLiteral("+"));
            return true;
        }
    }
    // These buttons answer the mouse only.
    if (isClickKeyOnButton(watched, event, Command1))
        return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace zv
