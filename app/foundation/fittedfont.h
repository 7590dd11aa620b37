#pragma once
// A control whose place was drawn for a narrower face than the project's fonts: its font
// is made smaller, in half points, until its text fits the width it has.

class QWidget;
class QString;

namespace zv {

// Sets w's font to the largest size, not above its own and not below 6 points, at which
// text is no wider than room pixels.
void fitFontToWidth(QWidget* w, const QString& text, int room);

} // namespace zv
