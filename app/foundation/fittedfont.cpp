#include "app/foundation/fittedfont.h"

#include <QFontMetrics>
#include <QString>
#include <QWidget>

namespace zv {

void fitFontToWidth(QWidget* w, const QString& text, int room)
{
    QFont font = w->font();
    double points = font.pointSizeF();
    if (points <= 0)
        return; // a pixel-sized font is left as it is
    while (points > 6 && QFontMetrics(font).horizontalAdvance(text) > room) {
        points -= 0.5;
        font.setPointSizeF(points);
    }
    w->setFont(font);
}

} // namespace zv
