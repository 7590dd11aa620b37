/*
 * Turns the primary screen's logical DPI into twips per pixel (1440 / dpi): 96 DPI gives 15, and
 * 120 DPI gives 12.
 */
#include "platform/picturebox/screentwips.h"

#include <QGuiApplication>
#include <QScreen>

namespace zv {

double screenTwipsPerPixel()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

} // namespace zv
