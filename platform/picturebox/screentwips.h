#pragma once
// Twips (1440 to the inch) and screen pixels: the factor comes from the primary screen's
// logical DPI, 15 twips a pixel at 96 DPI (the tests fix 96 DPI). Without a screen the
// factor is 15.

namespace zv {

double screenTwipsPerPixel();

} // namespace zv
