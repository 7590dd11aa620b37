#pragma once
// Lines of text as the drawing surfaces print them.
//
// A text breaks into lines at CR LF, at a lone LF and at a lone CR; an empty text is one
// empty line. A line is one em high (the font's size in pixels, 12 pixels for 9 points at
// 96 DPI) with its baseline 0.88 em below its top, the ideographic em box of the Japanese
// faces: the Windows faces the program's layouts were made for measure so, while the
// Noto faces that stand in for them report half as much again in line spacing.

#include <QFont>
#include <QString>
#include <QStringList>

namespace zv {

QStringList splitTextLines(const QString& text);

// Height of one line and the distance from a line's top to its baseline, in the font's
// pixels (set with QFont::setPixelSize).
double textLineHeight(const QFont& font);
double textBaseline(const QFont& font);

} // namespace zv
