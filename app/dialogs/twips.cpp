#include "app/dialogs/twips.h"

#include "platform/picturebox/screentwips.h"
#include "platform/text/rounding.h"

namespace zv {

int twipsToPixels(double twips)
{
    return clampToInt32(twips / screenTwipsPerPixel());
}

double pixelsToTwips(int pixels)
{
    return pixels * screenTwipsPerPixel();
}

} // namespace zv
