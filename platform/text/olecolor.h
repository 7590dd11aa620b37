#pragma once
// Colour values as the records and settings store them (&HBBGGRR: red in the low byte),
// and the system colours (high bit set, the low byte a system colour index), which map
// to the roles of a QPalette.

#include <QColor>
#include <QPalette>

#include <cstdint>

namespace zv {

// The colour of a value; system colours are taken from the palette given (the
// application's palette by default). An unknown system colour index gives black.
QColor oleColorToQColor(int32_t value);
QColor oleColorToQColor(int32_t value, const QPalette& palette);

// The &HBBGGRR value of a colour (alpha dropped).
int32_t qColorToOleColor(const QColor& color);

bool isSystemColor(int32_t value);

// The contrast ratio of two colours' relative luminances (as the web's accessibility
// guidelines measure it): 1 for the same colour, 21 for black on white.
double contrastRatio(const QColor& a, const QColor& b);

// The background a colour sample (a caption colour shown as text) is drawn on: the given
// one, or black or white when the text colour would be unreadable on it (white text on a
// light button face, say).
QColor readableBackground(const QColor& text, const QColor& background);

} // namespace zv
