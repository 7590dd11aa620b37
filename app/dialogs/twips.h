#pragma once
// Places and sizes of the window layouts are in twips (1440 to the inch); these
// convert them to screen pixels with the platform's factor (15 at 96 DPI).

class QWidget;

namespace zv {

// A length or place in twips as whole pixels (rounded half to even).
int twipsToPixels(double twips);
double pixelsToTwips(int pixels);

// Places the widget at a rectangle given in twips (its parent's coordinates).
void placeTwips(QWidget* w, double left, double top, double width, double height);

} // namespace zv
