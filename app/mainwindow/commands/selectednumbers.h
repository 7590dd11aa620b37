#pragma once
// FormatSelectedNumbers: the 1-based numbers of the open album's selected pictures, and of
// one picture counted as selected, as a short text of numbers and ranges ("1, 3-5") for the
// captions and questions of the picture commands. UI thread (reads the control).

#include <QString>

namespace orvi {
class IORVI;
}

namespace zv {

// include counts as selected whether or not it is (the focus picture; -1 for none); a
// limit above 0 cuts a longer text to that many characters followed by ", ･･･". Empty when
// no picture is listed.
QString FormatSelectedNumbers(orvi::IORVI& orvi, int include, int limit);

} // namespace zv
