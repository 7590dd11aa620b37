#include "app/picturetools/info/frmChangeOrder.h"

#include "app/dialogs/twips.h"
#include "app/picturetools/info/changeorderrules.h"
#include "platform/prompt/prompt.h"

#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>

namespace zv {

namespace {

// The file-name caption is broken by runs of blanks into lines of a narrow button. A radio
// button centres its circle on all its lines, beside the middle one; so only the first line
// is the button's caption and the others stand in a label below it.
QStringList captionLines(const QString& caption)
{
    return caption.split(QStringLiteral("         "));
}

} // namespace

frmChangeOrder::frmChangeOrder(const QString& lastOrderKey, bool lastOrderDescend, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChangeOrder"));
    setWindowTitle(QStringLiteral("写真の順序変更"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Wider than the twips design by the room that the Japanese captions need here.
    setFixedSize(twipsToPixels(4515 - 90), twipsToPixels(3930 - 405));

    fraOrder = new QGroupBox(QStringLiteral("順序決定項目"), this);
    fraOrder->setObjectName(QStringLiteral("fraOrder"));
    placeTwips(fraOrder, 120, 120, 2175, 3615 - 300);
    // The tops of the order buttons; the file-name one has two more lines below it.
    const int tops[ChangeOrderRules::kKeyCount] = {300, 570, 840, 1620, 1890, 2160, 2430, 2700};
    for (int i = 0; i < ChangeOrderRules::kKeyCount; ++i) {
        QStringList lines = captionLines(ChangeOrderRules::caption(i));
        Option1[i] = new QRadioButton(lines.takeFirst(), fraOrder);
        Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        placeTwips(Option1[i], 120, tops[i], 1995, 255);
        if (lines.isEmpty())
            continue;
        QStyleOptionButton opt;
        opt.initFrom(Option1[i]);
        const int textLeft =
            Option1[i]->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, Option1[i]).left();
        const int nextTop = i + 1 < ChangeOrderRules::kKeyCount ? tops[i + 1] : 3315;
        lblOptionNote = new QLabel(lines.join(QLatin1Char('\n')), fraOrder);
        lblOptionNote->setObjectName(QStringLiteral("lblOptionNote"));
        lblOptionNote->setGeometry(Option1[i]->x() + textLeft, Option1[i]->geometry().bottom() + 1,
                                   Option1[i]->width() - textLeft,
                                   twipsToPixels(nextTop) - Option1[i]->geometry().bottom() - 1);
        lblOptionNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        lblOptionNote->installEventFilter(this);
        m_noteOption = Option1[i];
    }

    fraDirection = new QGroupBox(QStringLiteral("方向"), this);
    fraDirection->setObjectName(QStringLiteral("fraDirection"));
    placeTwips(fraDirection, 2400, 120, 1935, 1455);
    const QString directions[2] = {QStringLiteral("早い方、小さい方"), QStringLiteral("大きい方、遅い方")};
    for (int i = 0; i < 2; ++i) {
        Option2[i] = new QRadioButton(directions[i], fraDirection);
        Option2[i]->setObjectName(QStringLiteral("Option2(%1)").arg(i));
        placeTwips(Option2[i], 120, 360 + 480 * i, 1755, 375);
    }

    const QString captions[3] = {QStringLiteral("実行"), QStringLiteral("キャンセル"), QStringLiteral("ヘルプ")};
    for (int i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(captions[i], this);
        Command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        Command1[i]->setAutoDefault(false);
        placeTwips(Command1[i], 2400, 1680 + 600 * i, 1935, 495);
    }
    connect(Command1[0], &QPushButton::clicked, this, &frmChangeOrder::execute);
    connect(Command1[1], &QPushButton::clicked, this, &frmChangeOrder::cancel);
    connect(Command1[2], &QPushButton::clicked, this, &frmChangeOrder::help);

    // Closing by the close box counts as cancelling: the key stays empty.
    m_orderKey.clear();
    Option1[ChangeOrderRules::optionOf(lastOrderKey)]->setChecked(true);
    Option2[lastOrderDescend ? 1 : 0]->setChecked(true);

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

QString frmChangeOrder::ChooseOrder(const QString& lastOrderKey, bool lastOrderDescend, bool& descend, QWidget* parent)
{
    frmChangeOrder dialog(lastOrderKey, lastOrderDescend, parent);
    dialog.exec();
    if (!dialog.OrderKey().isEmpty())
        descend = dialog.OrderDescend() != 0;
    return dialog.OrderKey();
}

// The lines below a button's caption choose the button, as its caption does.
bool frmChangeOrder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblOptionNote && event->type() == QEvent::MouseButtonRelease && m_noteOption) {
        m_noteOption->setChecked(true);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmChangeOrder::execute()
{
    for (int i = 0; i < ChangeOrderRules::kKeyCount; ++i) {
        if (Option1[i]->isChecked()) {
            m_orderKey = ChangeOrderRules::key(i);
            break;
        }
    }
    if (Option2[0]->isChecked())
        m_orderDescend = ChangeOrderRules::descendValue(false);
    else if (Option2[1]->isChecked())
        m_orderDescend = ChangeOrderRules::descendValue(true);
    accept();
}

void frmChangeOrder::cancel()
{
    m_orderKey.clear();
    reject();
}

void frmChangeOrder::help()
{
    msgBox(ChangeOrderRules::helpText(), MsgButtons::OK, ChangeOrderRules::helpTitle());
}

} // namespace zv
