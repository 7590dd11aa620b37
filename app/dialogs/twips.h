#pragma once
// Twips (1440 to the inch) of the window layouts, and screen pixels: the factor comes
// from the primary screen's logical DPI (15 twips a pixel at 96 DPI).

namespace zv {

double twipsPerPixel();
// A length or place in twips as whole pixels (rounded half to even).
int twipsToPixels(double twips);
double pixelsToTwips(int pixels);

} // namespace zv
