// Feeds arbitrary bytes to the shooting-date writer and checks its promise: the result has
// the same length, and a write changes nothing outside the 19 characters of the value,
// which the reader then finds holding the new date.
#include "platform/exif/exifdatewriter.h"
#include "platform/exif/shootingdate.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace zv::exif;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QDateTime date(QDate(2001, 2, 3), QTime(4, 5, 6));
    QByteArray output = input;
    const DateWriteResult result = rewriteDateTimeOriginal(output, date);
    if (output.size() != input.size())
        std::abort();
    if (result != DateWriteResult::Written) {
        if (output != input)
            std::abort();
        return 0;
    }
    const auto pos = dateTimeOriginalPosition(input);
    if (!pos || output.left(*pos) != input.left(*pos) || output.mid(*pos + 19) != input.mid(*pos + 19) ||
        output.mid(*pos, 19) != "2001:02:03 04:05:06")
        std::abort();
    return 0;
}
