#include "platform/prompt/qtprompt.h"
#include "platform/text/linebreaking.h"

#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace zv {

namespace {

struct ButtonSpec
{
    QMessageBox::StandardButton qt;
    MsgResult result;
};

std::vector<ButtonSpec> buttonsOf(MsgButtons buttons)
{
    using B = QMessageBox;
    switch (buttons) {
    case MsgButtons::OK:
        return {{B::Ok, MsgResult::OK}};
    case MsgButtons::OKCancel:
        return {{B::Ok, MsgResult::OK}, {B::Cancel, MsgResult::Cancel}};
    case MsgButtons::AbortRetryIgnore:
        return {{B::Abort, MsgResult::Abort}, {B::Retry, MsgResult::Retry}, {B::Ignore, MsgResult::Ignore}};
    case MsgButtons::YesNoCancel:
        return {{B::Yes, MsgResult::Yes}, {B::No, MsgResult::No}, {B::Cancel, MsgResult::Cancel}};
    case MsgButtons::YesNo:
        return {{B::Yes, MsgResult::Yes}, {B::No, MsgResult::No}};
    case MsgButtons::RetryCancel:
        return {{B::Retry, MsgResult::Retry}, {B::Cancel, MsgResult::Cancel}};
    }
    return {{B::Ok, MsgResult::OK}};
}

QMessageBox::Icon iconOf(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The widest a message box grows, by Qt's own rule: the screen less 480 pixels, at most
// 1000; the whole of a screen of 1024 or less.
int messageBoxWidthLimit(const QScreen* screen)
{
    const int width = screen ? screen->availableGeometry().width() : 1024;
    return width <= 1024 ? width : std::min(width - 480, 1000);
}

// A line shorter than this many characters that ends a sentence is a tail left by a break
// laid out for another font ("くだ" / "さい。"); alone it reads as a stray.
constexpr qsizetype kShortTail = 4;

bool endsASentence(const QString& line)
{
    static const QString kSentenceEnds = QStringLiteral("。、．，！？）」』");
    return !line.isEmpty() && kSentenceEnds.contains(line.back());
}

bool isShortTail(const QString& line)
{
    return line.size() < kShortTail && endsASentence(line);
}

// The line broken into lines no wider than the width by the program's one line-breaking
// rule. Where that leaves a short tail alone on the last line, the lines are evened out:
// broken at the narrowest width that still gives as many lines.
QStringList brokenToWidth(const QString& line, const QFontMetrics& metrics, int width)
{
    const TextMeasure measure = [&](const QString& t) { return double(metrics.horizontalAdvance(t)); };
    std::vector<QString> lines = BreakIntoLines(line, width, measure);
    if (lines.size() > 1 && lines.back().size() < kShortTail) {
        int lo = 1, hi = width;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (BreakIntoLines(line, mid, measure).size() <= lines.size())
                hi = mid;
            else
                lo = mid + 1;
        }
        lines = BreakIntoLines(line, hi, measure);
    }
    return QStringList(lines.begin(), lines.end());
}

// The text's lines laid out for a box whose text may be width wide: a short tail that its
// own break left alone ("さい。") joins the line before it where the two fit together, and
// a line wider than the box is broken inside it.
QString laidOutForWidth(const QString& text, const QFontMetrics& metrics, int width)
{
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (!lines.isEmpty() && isShortTail(line) && !lines.last().isEmpty() && !endsASentence(lines.last()) &&
            metrics.horizontalAdvance(lines.last() + line) <= width)
            lines.last() += line;
        else
            lines << line;
    }
    QStringList out;
    for (const QString& line : lines)
        out << (metrics.horizontalAdvance(line) > width ? brokenToWidth(line, metrics, width) : QStringList{line});
    return out.join(QLatin1Char('\n'));
}

// The width a box needs for its own title to show whole in the window's frame, with the
// frame's icon and buttons beside it, within what a box may grow to on the screen.
int widthForTitle(const QString& title, const QScreen* screen)
{
    // The frame's title font is not known here: the application's, bold, stands in for it.
    QFont font = QApplication::font();
    font.setBold(true);
    constexpr int kFrameButtonsAndIcon = 140;
    return std::min(QFontMetrics(font).horizontalAdvance(title) + kFrameButtonsAndIcon, messageBoxWidthLimit(screen));
}

// Our messages carry their own line breaks, laid out for a wide box; the platform box
// wraps at about 500 pixels and leaves a lone character on a line of its own. Let the
// text be as wide as its widest line, up to what the box leaves it beside its margins and
// icon: a longer line wraps inside the box rather than running past its edge, and one
// with no blank to wrap at (a long file name) is broken inside, where names that differ
// only near their end can still be told apart. A box narrower than its own title has the
// title cut by the window's frame ("サムネールペー… フォルダー設定"): the text is given the
// room that makes the box as wide as the title.
void keepLinesWhole(QMessageBox& box, const QString& text)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return;
    const QFontMetrics metrics(label->font());
    // Beside the text: the margins, the icon, the gap of 7 or 15 pixels Qt keeps before the
    // text and the layout's spacing on either side of that gap.
    int besides = 15;
    if (const QLayout* layout = box.layout()) {
        const QMargins margins = layout->contentsMargins();
        besides += margins.left() + margins.right();
        const int spacing =
            layout->spacing() >= 0 ? layout->spacing() : box.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
        besides += 2 * std::max(spacing, 6);
    }
    if (const auto* icon = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
        icon && !icon->pixmap().isNull())
        besides += icon->sizeHint().width();
    const int limit = messageBoxWidthLimit(box.screen()) - besides;
    const QString laidOut = laidOutForWidth(text, metrics, limit);
    int widest = 0;
    for (const auto& line : laidOut.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    label->setMinimumWidth(std::max(std::min(widest + metrics.averageCharWidth(), limit),
                                    widthForTitle(box.windowTitle(), box.screen()) - besides));
    if (laidOut != text)
        box.setText(laidOut);
}

// A title longer than the box is cut short by the window's frame ("Fコメン…更"): the box is
// made as wide as its title with the frame's icon and buttons beside it, within the screen.
// The box's layout sets its size from its parts, so the text field is what grows.
void keepTitleWhole(QInputDialog& box, const QString& title)
{
    const int wanted = widthForTitle(title, box.screen());
    int besides = 0;
    if (const QLayout* layout = box.layout()) {
        const QMargins margins = layout->contentsMargins();
        besides = margins.left() + margins.right();
    }
    if (auto* field = box.findChild<QLineEdit*>())
        field->setMinimumWidth(wanted - besides);
}

// A prompt quoting a long title or comment made the box as wide as its longest line (2,100
// pixels for a title of 250 characters), its buttons off the screen: a line longer than the
// box may grow is broken inside the box instead.
void keepPromptWithinScreen(QInputDialog& box)
{
    auto* label = box.findChild<QLabel*>();
    if (!label)
        return;
    int besides = 0;
    if (const QLayout* layout = box.layout()) {
        const QMargins margins = layout->contentsMargins();
        besides = margins.left() + margins.right();
    }
    const int limit = messageBoxWidthLimit(box.screen()) - besides;
    const QFontMetrics metrics(label->font());
    label->setText(laidOutForWidth(label->text(), metrics, limit));
}

InputFieldGate& inputFieldGate()
{
    static InputFieldGate gate;
    return gate;
}

} // namespace

MsgResult QtPrompt::messageBox(const MessageBoxRequest& request)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(request.title.isEmpty() ? QApplication::applicationName() : request.title);
    // Messages quote file names and downloaded texts: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    const QString text = QString(request.text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    box.setText(text);
    box.setIcon(iconOf(request.icon));
    keepLinesWhole(box, text);
    const auto specs = buttonsOf(request.buttons);
    for (const auto& s : specs)
        box.addButton(s.qt);
    const int def = std::clamp(request.defaultButton, 1, int(specs.size())) - 1;
    box.setDefaultButton(specs[def].qt);
    // Closing the box with the title bar answers like Cancel where there is one.
    box.setEscapeButton(specs.back().qt);
    box.exec();
    for (const auto& s : specs)
        if (box.clickedButton() == box.button(s.qt))
            return s.result;
    return specs.back().result;
}

std::unique_ptr<QInputDialog> QtPrompt::makeInputBox(const InputBoxRequest& request)
{
    auto box = std::make_unique<QInputDialog>(QApplication::activeWindow());
    box->setWindowTitle(request.title.isEmpty() ? QApplication::applicationName() : request.title);
    box->setLabelText(QString(request.prompt).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    box->setTextEchoMode(QLineEdit::Normal);
    box->setTextValue(request.defaultText);
    keepTitleWhole(*box, box->windowTitle());
    keepPromptWithinScreen(*box);
    if (request.positionTwips) {
        constexpr int kTwipsPerPixel = 15;
        box->move(request.positionTwips->x() / kTwipsPerPixel, request.positionTwips->y() / kTwipsPerPixel);
    }
    if (auto* field = box->findChild<QLineEdit*>(); field && inputFieldGate())
        inputFieldGate()(field, request);
    return box;
}

QString QtPrompt::inputBox(const InputBoxRequest& request)
{
    const std::unique_ptr<QInputDialog> box = makeInputBox(request);
    // The box selects all its text as it shows: the part asked for is selected after that.
    if (request.selectionLength > 0)
        QTimer::singleShot(0, box.get(), [&box, &request] {
            if (auto* field = box->findChild<QLineEdit*>())
                field->setSelection(int(request.selectionStart), int(request.selectionLength));
        });
    return box->exec() == QDialog::Accepted ? box->textValue() : QString();
}

void setInputFieldGate(InputFieldGate gate)
{
    inputFieldGate() = std::move(gate);
}

} // namespace zv
