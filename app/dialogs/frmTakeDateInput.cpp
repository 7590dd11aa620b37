/*
 * Runs the dialog that edits a picture's shooting date, held as a double date value. The
 * constructor places the controls in twips and calls Form_Load, which fills the caption and date
 * texts, sets the calendar, grows the layout to this platform's sizes and centres the window.
 * Every edit works on m_working: the preset buttons, calendar picks and the hour, minute and
 * second up-downs each change it and redraw the text box and era label through showWorkingDate,
 * with TakeDateRules supplying the calculations. OK parses the text box into m_value, and
 * InputTakeDate returns TakeDateInputValue after exec.
 */
#include "app/dialogs/frmTakeDateInput.h"

#include "app/dialogs/mouseonlybuttons.h"
#include "app/dialogs/takedaterules.h"
#include "app/dialogs/twips.h"
#include "app/dialogs/typedfield.h"
#include "platform/controls/monthcalendar.h"
#include "platform/controls/updown.h"
#include "platform/prompt/prompt.h"
#include "platform/text/datevalue.h"
#include "platform/text/fontalias.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace zv {

namespace {

QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

} // namespace

// m_value is the value OK replaces; it starts as the given date, and m_working starts equal to it.
frmTakeDateInput::frmTakeDateInput(double value, double fileDate, double exifDate, int focusPicNo, QWidget* parent)
    : QDialog(parent), m_value(value), m_fileDate(fileDate), m_exifDate(exifDate), m_working(value)
{
    setObjectName(QStringLiteral("frmTakeDateInput"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twipsToPixels(4830), twipsToPixels(4605));

    const QString captions1[3] = {QStringLiteral("OK"), QStringLiteral("キャンセル"), QStringLiteral("ヘルプ")};
    for (int i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(captions1[i], this);
        Command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        Command1[i]->setAutoDefault(false);
        // They act when a mouse button goes down on them, never by the keyboard.
        Command1[i]->installEventFilter(this);
        // Example: the three buttons start at x 600, 1920 and 3240 twips.
        placeTwips(Command1[i], 600 + 1320 * i, 120, 1095, 375);
    }

    Label2 = makeLabel(QStringLiteral("Label2"), QStringLiteral("撮影日時"), this);
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    // Two lines, 撮影 over 日時, beside the text box.
    Label2->setWordWrap(true);
    placeTwips(Label2, 240, 600, 495, 480);
    Text1 = new TypedLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    QFont textFont(fontFamilyFor(QStringLiteral("ＭＳ Ｐゴシック")));
    textFont.setPointSizeF(11.25);
    Text1->setFont(textFont);
    placeTwips(Text1, 840, 600, 3855, 330);
    Label4 = makeLabel(QStringLiteral("Label4"), QString(), this);
    Label4->setFrameShape(QFrame::Box);
    // Label4 shows the era form of the working date.
    placeTwips(Label4, 840, 1020, 3855, 255 + 45);

    MonthView1 = new MonthCalendar(this);
    MonthView1->setObjectName(QStringLiteral("MonthView1"));
    placeTwips(MonthView1, 120, 1440, 2385, 2220);

    const QString captions2[3] = {QStringLiteral("元の日時に戻す"), QStringLiteral("ファイル変更日時にする"),
                                  QStringLiteral("カメラ撮影日時にする")};
    for (int i = 0; i < 3; ++i) {
        Command2[i] = new QPushButton(captions2[i], this);
        Command2[i]->setObjectName(QStringLiteral("Command2(%1)").arg(i));
        Command2[i]->setAutoDefault(false);
        placeTwips(Command2[i], 2640, 1440 + 420 * i, 2055, 300);
        connect(Command2[i], &QPushButton::clicked, this, [this, i] { takePreset(i); });
    }
    // Hidden until Form_Load finds that the camera date differs from the file date.
    Command2[2]->hide();

    Label7 = makeLabel(QStringLiteral("Label7"), QStringLiteral("時刻シフト"), this);
    Label7->setAlignment(Qt::AlignHCenter);
    placeTwips(Label7, 3120, 2760, 1095, 255);
    const QString units[3] = {QStringLiteral("時間"), QStringLiteral("分"), QStringLiteral("秒")};
    for (int i = 0; i < 3; ++i) {
        const int left = 2640 + 720 * i;
        Label3[i] = makeLabel(QStringLiteral("Label3(%1)").arg(5 + i), units[i], this);
        Label3[i]->setAlignment(Qt::AlignHCenter);
        placeTwips(Label3[i], left, 3120, 615, 255);
        UpDown1[i] = new UpDown(this);
        UpDown1[i]->setObjectName(QStringLiteral("UpDown1(%1)").arg(4 + i));
        // The wide range keeps the up-downs from stopping at a limit; their own values are never
        // read, only their up and down clicks.
        UpDown1[i]->setRange(-1'000'000, 1'000'000);
        placeTwips(UpDown1[i], left, 3360, 615, 300);
        // 4 + i is cast to TakeDateRules::Unit in shiftTime, giving 4, 5 and 6 for the hour,
        // minute and second up-downs.
        connect(UpDown1[i], &UpDown::upClick, this, [this, i] { shiftTime(4 + i, +1); });
        connect(UpDown1[i], &UpDown::downClick, this, [this, i] { shiftTime(4 + i, -1); });
    }

    Label1 = makeLabel(QStringLiteral("Label1"), QString(), this);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(Label1, 120, 3720, 4575, 735 + 120);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10);
    Timer1->setSingleShot(true);
    // A click on the calendar picks the day 10 ms later through the timer, while a day click picks
    // it at once; pickCalendarDay stops the timer first, so a pending timer does not repeat a pick
    // already made.
    connect(Timer1, &QTimer::timeout, this, &frmTakeDateInput::pickCalendarDay);
    connect(MonthView1, &MonthCalendar::dateClick, this, &frmTakeDateInput::pickCalendarDay);
    connect(MonthView1, &MonthCalendar::click, Timer1, qOverload<>(&QTimer::start));

    Form_Load(focusPicNo);
}

void frmTakeDateInput::Form_Load(int focusPicNo)
{
    setWindowTitle(TakeDateRules::caption(focusPicNo));
    Label1->setText(TakeDateRules::datesText(m_fileDate, m_exifDate));
    Command2[2]->setVisible(TakeDateRules::cameraDiffers(m_fileDate, m_exifDate));
    MonthView1->setValue(m_working);
    showWorkingDate();
    // The fit runs before centring, so the centring uses the grown size.
    fitToThisPlatform();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        // Centres the dialog on the primary screen's geometry; without a screen it keeps its
        // place.
        move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
    }
}

void frmTakeDateInput::fitToThisPlatform()
{
    // This platform's calendar and Japanese font need more room than the design gave
    // them: the calendar gets its own smallest size, what stands right of and under it
    // moves by as much, and the dates under it get the lines they need.
    const QSize calendar = MonthView1->minimumSizeHint().expandedTo(MonthView1->size());
    const int dx = calendar.width() - MonthView1->width();
    const int dy = calendar.height() - MonthView1->height();
    MonthView1->resize(calendar);
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Only widgets at or right of x 2640 and at or below y 1440 twips move, which are the
        // preset buttons and the time-shift controls; Label1 at x 120 is handled separately below.
        if (w != MonthView1 && w->x() >= twipsToPixels(2640) && w->y() >= twipsToPixels(1440))
            w->move(w->x() + dx, w->y());
    }
    for (QWidget* w : {static_cast<QWidget*>(Text1), static_cast<QWidget*>(Label4)})
        w->resize(w->width() + dx, w->height());
    Command1[2]->move(Command1[2]->x() + dx, Command1[2]->y());
    Label1->setGeometry(Label1->x(), Label1->y() + dy, Label1->width() + dx,
                        std::max(Label1->height(), Label1->heightForWidth(Label1->width() + dx)));
    // The height grows by dy, or to 120 twips below Label1's bottom edge, whichever is larger.
    setFixedSize(width() + dx, std::max(height() + dy, Label1->geometry().bottom() + twipsToPixels(120)));
}

double frmTakeDateInput::InputTakeDate(double current, double fileDate, double exifDate, int focusPicNo,
                                       QWidget* parent)
{
    frmTakeDateInput dialog(current, fileDate, exifDate, focusPicNo, parent);
    dialog.exec();
    // Returns the start value unless OK accepted a parsed date.
    return dialog.TakeDateInputValue();
}

void frmTakeDateInput::showWorkingDate()
{
    Text1->setText(dateValueText(m_working));
    Label4->setText(TakeDateRules::eraText(m_working));
}

void frmTakeDateInput::takePreset(int index)
{
    // Index 0 restores m_value, 1 takes the file date, and any other index takes the camera date.
    m_working = index == 0 ? m_value : index == 1 ? m_fileDate : m_exifDate;
    MonthView1->setValue(m_working);
    showWorkingDate();
    // Run again after a preset; once the calendar has its size, dx and dy are 0 and only Label1's
    // height and the dialog's height are checked again.
    fitToThisPlatform();
}

void frmTakeDateInput::pickCalendarDay()
{
    Timer1->stop();
    // When pickDay gives no value, the working date and its texts stay as they are.
    if (const auto picked = TakeDateRules::pickDay(m_working, MonthView1->value())) {
        m_working = *picked;
        showWorkingDate();
    }
}

void frmTakeDateInput::shiftTime(int unitIndex, int direction)
{
    // The calendar's minimum and maximum are passed on to shift along with the unit and direction.
    m_working = TakeDateRules::shift(m_working, static_cast<TakeDateRules::Unit>(unitIndex), direction,
                                     MonthView1->minValue(), MonthView1->maxValue());
    showWorkingDate();
}

void frmTakeDateInput::buttonPressed(int index)
{
    if (index == 0) {
        // OK reads the text box rather than m_working, so a typed date wins; text that does not
        // parse keeps the dialog open and shows a message.
        if (const auto typed = TakeDateRules::parse(Text1->text())) {
            m_value = *typed;
            accept();
        } else {
            msgBox(QStringLiteral("日時の入力形式が合っていません。"), MsgButtons::OK, QApplication::applicationName());
        }
    } else if (index == 1) {
        reject();
    } else {
        msgBox(TakeDateRules::helpText(m_fileDate, m_exifDate), MsgButtons::OK, windowTitle());
    }
}

bool frmTakeDateInput::eventFilter(QObject* watched, QEvent* event)
{
    // The button acts as soon as the mouse goes down, and returning true keeps the press from
    // reaching the button at all.
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 3; ++i)
            if (watched == Command1[i]) {
                buttonPressed(i);
                return true;
            }
    }
    // These buttons answer the mouse only.
    if (isClickKeyOnButton(watched, event, Command1))
        return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace zv
