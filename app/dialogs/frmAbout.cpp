/*
 * Builds the about box by hand at fixed twip positions: icon, bold title, version, description
 * paragraphs, an etched separator, the newer-version notice and two buttons. Every geometry goes
 * through twipsToPixels, so the whole layout follows that conversion. The texts come from
 * SplashAboutTexts. The system-information button only shows a message box.
 */
#include "app/dialogs/frmAbout.h"

#include "app/dialogs/splashabouttexts.h"
#include "app/dialogs/twips.h"
#include "platform/prompt/prompt.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace zv {

namespace {

// Labels are top-left aligned and word-wrapped, so longer texts grow downward inside their fixed
// box.
QLabel* makeLabel(const char* name, QWidget* parent, int left, int top, int width, int height)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setWordWrap(true);
    l->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
    return l;
}

QFrame* makeLine(const char* name, QWidget* parent, int y, int x1, int x2, const QColor& colour, int thickness)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, colour);
    line->setPalette(p);
    // Both ends are converted separately and then subtracted, so the line ends exactly where x2
    // lands; thickness is already in pixels.
    line->setGeometry(twipsToPixels(x1), twipsToPixels(y), twipsToPixels(x2) - twipsToPixels(x1), thickness);
    return line;
}

} // namespace

frmAbout::frmAbout(QWidget* parent, const QString& nowVersion) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The fixed size keeps the twip layout below from being squeezed or stretched.
    setFixedSize(twipsToPixels(5865), twipsToPixels(3525));
    setWindowTitle(SplashAboutTexts::aboutCaption());

    picIcon = makeLabel("picIcon", this, 240, 240, 540, 540);
    // Falls back to a standard style icon when the application has no window icon.
    const QIcon icon = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_DesktopIcon)
                                                           : QApplication::windowIcon();
    picIcon->setPixmap(icon.pixmap(twipsToPixels(540), twipsToPixels(540)));

    lblTitle = makeLabel("lblTitle", this, 1050, 240, 4092, 480);
    lblTitle->setText(QString::fromLatin1(SplashAboutTexts::kProductName));
    QFont titleFont = lblTitle->font();
    // The title is 1.5 times the label's font size, in bold.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    lblVersion = makeLabel("lblVersion", this, 1050, 780, 4092, 225);
    // The version stays on one line; makeLabel had switched wrapping on.
    lblVersion->setWordWrap(false);
    lblVersion->setText(SplashAboutTexts::aboutVersion());
    lblDescription = makeLabel("lblDescription", this, 1050, 1125, 4092, 1170);
    // The design's empty line between the two paragraphs, drawn as a smaller gap: this
    // platform's Japanese font has more line spacing than the design's, and the text must
    // stay above the separator.
    const QStringList paragraphs = SplashAboutTexts::aboutDescription().split(QStringLiteral("\n\n"));
    QString html;
    for (const QString& paragraph : paragraphs)
        html += QStringLiteral("<p style=\"margin-top:%1px; margin-bottom:0px\">%2</p>")
                    .arg(html.isEmpty() ? 0 : 6)
                    .arg(paragraph.toHtmlEscaped());
    lblDescription->setTextFormat(Qt::RichText);
    lblDescription->setText(html);

    makeLine("Line1(1)", this, 2430, 225, 5657, QColor(0x80, 0x80, 0x80), 1);
    makeLine("Line1(0)", this, 2445, 240, 5657, Qt::white, 2);

    lblDisclaimer = makeLabel("lblDisclaimer", this, 135, 2625, 4110, 825);
    const QString notice = SplashAboutTexts::newerVersionNotice(nowVersion);
    lblDisclaimer->setText(notice);
    // The notice is empty when no newer version was announced; only a non-empty notice is coloured
    // magenta.
    if (!notice.isEmpty()) {
        QPalette p = lblDisclaimer->palette();
        p.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0xFF));
        lblDisclaimer->setPalette(p);
    }

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twipsToPixels(4245), twipsToPixels(2625), twipsToPixels(1467), twipsToPixels(345));
    // OK is the default button, so Enter closes the box. The other button has autoDefault off, so
    // focusing it does not take Enter.
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("システム情報"), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setAutoDefault(false);
    cmdSysInfo->setGeometry(twipsToPixels(4260), twipsToPixels(3075), twipsToPixels(1452), twipsToPixels(345));

    // Escape closes the box too (QDialog's reject), as the OK button is also the cancel button.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
}

void frmAbout::StartSysInfo()
{
    // Always shows the unavailable message, titled with the application name.
    msgBox(SplashAboutTexts::sysInfoUnavailable(), MsgButtons::OK, QApplication::applicationName());
}

} // namespace zv
