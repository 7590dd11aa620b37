#pragma once
// Breaking the program's own texts (captions, table cells) into lines for a width, and
// fitting a text onto one line, measured by the caller's font: one rule for every surface.

#include <QString>

#include <functional>
#include <vector>

namespace zv {

using TextMeasure = std::function<double(const QString&)>;

// Offsets where the characters of a text end, so that a cut never splits a surrogate pair.
std::vector<qsizetype> CharacterEnds(const QString& text);

// The text cut at its end so that it with "…" after it is no wider than maxWidth ("…" alone
// when no character fits).
QString CutToWidth(const QString& text, double maxWidth, const TextMeasure& measure);

// The text on one line: each line break (CR LF, CR or LF) read as a blank.
QString JoinedToOneLine(const QString& text);

// The text on one line (JoinedToOneLine), cut at its end with "…" where it is wider than
// maxWidth as measured ("…" alone when nothing else fits).
QString FitOneLine(const QString& text, double maxWidth, const TextMeasure& measure);

// The text broken into lines no wider than the width as measured: at CR LF, and before the
// character that would make a line too wide, except that a word (a run of Latin letters,
// digits and their marks such as "1/4000" or "35.0116N", of full-width letters and digits
// such as "１２３４５", or of half-width katakana such as "ｻｲｽﾞ") goes whole to the next line
// where it does not start its line, and a closing mark ("。", "、", "）"…)
// never starts a line: the character before it goes down with it. A character wider than
// the width makes a line of its own.
std::vector<QString> BreakIntoLines(const QString& text, double width, const TextMeasure& measure);

// A file name broken into lines no wider than the width as measured, at its separators: after
// a blank, "_" or "-", before "(" or an extension's dot, and between Japanese characters;
// never inside a run of Latin letters or digits ("8000x500", "jpg"). Where no such place
// keeps a line within the width, that line is the last, cut at its end with "…".
std::vector<QString> BreakFileName(const QString& name, double width, const TextMeasure& measure);

// The first maxLines lines; when lines are left out, the last one kept ends in "…" (cut
// so that it stays within the width), so that a reader sees that the text goes on.
std::vector<QString> KeepFirstLines(std::vector<QString> lines, int maxLines, double width, const TextMeasure& measure);

} // namespace zv
