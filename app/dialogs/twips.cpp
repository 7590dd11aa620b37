#include "app/dialogs/twips.h"

#include "platform/text/rounding.h"

#include <QGuiApplication>
#include <QScreen>

namespace zv {

double twipsPerPixel()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

int twipsToPixels(double twips)
{
    return clampToInt32(twips / twipsPerPixel());
}

double pixelsToTwips(int pixels)
{
    return pixels * twipsPerPixel();
}

} // namespace zv
