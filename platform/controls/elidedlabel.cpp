/*
 * Draws a label's text on one line, cut at its end with an ellipsis to fit the room inside the
 * margins, and shows the whole text as a tooltip only while it is cut. shownText is the one place
 * the cut is worked out, so painting and the tooltip agree on it.
 */
#include "platform/controls/elidedlabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace zv {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Only the ellipsis and the margins on both sides, so a long text cannot force the layout
    // wider.
    const QMargins m = contentsMargins();
    return {fontMetrics().horizontalAdvance(QChar(0x2026)) + m.left() + m.right() + 2 * margin(),
            QLabel::minimumSizeHint().height()};
}

QString ElidedLabel::shownText() const
{
    // When the margins take more than the width, the negative room is held at 0.
    const int room = contentsRect().width() - 2 * margin();
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, room));
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, room, int(alignment()) | Qt::TextSingleLine, palette(), isEnabled(), shownText(),
                          foregroundRole());
}

// The whole text in a tooltip, only while it is cut.
bool ElidedLabel::event(QEvent* event)
{
    // An explicit tooltip set on the label is left to QLabel; the event is consumed either way in
    // this branch.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        const QString shown = shownText();
        if (shown != text())
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

} // namespace zv
