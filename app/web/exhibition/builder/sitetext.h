#pragma once
// The small text pieces of the exhibition site's pages: full-width picture numbers, the
// trims of titles and comments, comment line breaks as HTML breaks, colours as "#RRGGBB",
// the height a comment needs on a display page, the test of the file-name prefix, the
// number texts of the pages and the escaping of the user's own texts. Stateless.

#include "app/web/exhibition/records/pdsrecords.h"

#include <QString>

#include <cstdint>

namespace zv::exhibition {

// The full-width numbers and the prefix test are the settings records' own.
using zv::IsValidFilePrefix;
using zv::ToFullWidthDigits;

// Blanks (space, ideographic space) and line breaks removed at both ends.
QString TrimBlanks(const QString& text);
// The same with space, CR and LF only: an ideographic space stays.
QString TrimHalfWidthBlanks(const QString& text);
// Trimmed as TrimHalfWidthBlanks, then every CR LF as "<br />"; a lone CR or LF stays.
QString LineBreaksToHtml(const QString& text);

// "#RRGGBB" of a colour with red in the low byte. The colour is first limited to
// 0..0xFFFFFF (a system colour gives black) and the limited value is stored back.
QString ColorToHashHex(int32_t& color);

// The user's text as HTML text: & < > and " as entities. Line breaks are left for
// LineBreaksToHtml.
QString HtmlText(const QString& text);

// The number texts of the pages: plain decimal, a minus sign when negative, a decimal
// point only when there is a fraction. A single-precision value shows its float digits
// (82.5, 100, 1.3106796).
QString NumberText(int64_t value);
QString NumberText(float value);
QString NumberText(double value);

// What CommentTextHeight reads of one picture for the class called for.
struct CommentMetrics
{
    float fontPercent = 100; // CommentFontF/E/L
    int commentWidth = 98;   // CommentWidthF/E/L, percent of the page table
    int imageWidth = 0;      // ImageWidthF/E/L, the framed display image
};

// The comment block's height in pixels for screen class "F", "E" or "L" (20 for another
// letter): lines of the class's characters per line, a CR ending a line, times the line
// height, plus 20. When the width leaves no character per line, one is counted per line.
int CommentTextHeight(const CommentMetrics& metrics, const QString& text, const QString& screenClass, bool below);

} // namespace zv::exhibition
