/*
 * Converts the layouts' twips to screen pixels and back with the factor that screenTwipsPerPixel
 * reports.
 */
#include "app/dialogs/twips.h"

#include "platform/picturebox/screentwips.h"
#include "platform/text/rounding.h"

#include <QWidget>

namespace zv {

int twipsToPixels(double twips)
{
    // At 15 twips per pixel, 1095 twips gives 73 pixels.
    return clampToInt32(twips / screenTwipsPerPixel());
}

double pixelsToTwips(int pixels)
{
    return pixels * screenTwipsPerPixel();
}

void placeTwips(QWidget* w, double left, double top, double width, double height)
{
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

} // namespace zv
