#include "app/mainwindow/viewing/viewplaceholder.h"

#include "app/foundation/textdrawing.h"
#include "platform/picturebox/picturecanvas.h"

#include <algorithm>

namespace zv {

namespace {

// A mid grey reads on a black or a white screen alike; the text is white, outlined in black.
constexpr int32_t kPanelColour = 0x808080;
constexpr int32_t kPanelEdge = 0x5A5A5A;
constexpr int32_t kTextColour = 0xFFFFFF;

} // namespace

QSize placeholderSize(QSize area, int pictureW, int pictureH)
{
    if (area.isEmpty() || pictureW <= 0 || pictureH <= 0)
        return area;
    return QSize(pictureW, pictureH).scaled(area, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QString placeholderText(const QString& reason)
{
    const QString head = QStringLiteral("この写真は表示できません");
    return reason.isEmpty() ? head : head + QStringLiteral("\r\n") + reason;
}

void drawPicturePlaceholder(PictureCanvas& canvas, const QRect& place, const QString& reason)
{
    if (place.isEmpty())
        return;
    canvas.box(place.left(), place.top(), place.right(), place.bottom(), kPanelColour, true);
    canvas.box(place.left(), place.top(), place.right(), place.bottom(), kPanelEdge, false);
    // The size follows the panel, so that a small cell of a page still holds its lines.
    const double points = std::clamp(place.width() / 36.0, 8.0, 16.0);
    const int margin = std::max(2, place.width() / 40);
    PrintOutlinedLines(canvas, placeholderText(reason), place.left() + margin, place.top() + margin,
                       place.width() - 2 * margin, place.height() - 2 * margin, 1, 1, points, kTextColour, 0);
}

} // namespace zv
