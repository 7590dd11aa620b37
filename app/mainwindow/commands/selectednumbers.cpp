/*
 * Collects, in ascending order, each index below PicN that is selected or equals include, and
 * passes the list with limit to FormatNumberRanges. With no album open the text is empty.
 */
#include "app/mainwindow/commands/selectednumbers.h"

#include "app/foundation/formatting.h"
#include "control/IORVI.h"

namespace zv {

QString FormatSelectedNumbers(orvi::IORVI& orvi, int include, int limit)
{
    if (!orvi.AlbOpened())
        return {};
    QList<int16_t> numbers;
    const int16_t picN = orvi.PicN();
    for (int16_t i = 0; i < picN; ++i)
        if (i == include || orvi.Selected(i))
            numbers.append(i);
    return FormatNumberRanges(numbers, limit);
}

} // namespace zv
