// Feeds arbitrary bytes, a date value in front, to the Exif date block a copy without one is
// given, and checks the round trip: the block goes in before the segment where the readers
// look, everything else stays, the shooting date reads back as written, a second block is
// never added, and the date writer finds the date already there. A date that has no form of
// its own there (no date, a year beyond four digits) leaves the bytes as they were.
#include "app/foundation/exifdateblock.h"
#include "platform/exif/exifdatewriter.h"
#include "platform/exif/exifreader.h"
#include "platform/exif/shootingdate.h"
#include "platform/text/datevalue.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace zv;

namespace {

void require(bool ok)
{
    if (!ok)
        __builtin_trap();
}

// The first byte chooses the date: odd, the next eight bytes are a date value as a record
// stores it (any double); even, the next four count days and four the seconds of a day, so
// that most inputs give a valid date.
QDateTime dateOf(const uint8_t* data, size_t size, size_t& used)
{
    used = std::min<size_t>(size, 9);
    if (size < 9)
        return {};
    if (data[0] & 1) {
        double value = 0;
        std::memcpy(&value, data + 1, 8);
        return dateTimeFromValue(value);
    }
    uint32_t days = 0, seconds = 0;
    std::memcpy(&days, data + 1, 4);
    std::memcpy(&seconds, data + 5, 4);
    // 100-01-01 to 9999-12-31, as the date values run.
    const double value = double(int64_t(days % 3615900u) - 657434) + double(seconds % 86400u) / 86400.0;
    return dateTimeFromValue(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t used = 0;
    const QDateTime date = dateOf(data, size, used);
    const QByteArray jpeg(reinterpret_cast<const char*>(data + used), qsizetype(size - used));
    const QByteArray out = withExifDateBlock(jpeg, date);
    if (out == jpeg)
        return 0;
    require(date.isValid());
    const auto place = exif::locateExifBlock(jpeg);
    require(place && !place->found);
    const qsizetype at = place->segment;
    const qsizetype added = out.size() - jpeg.size();
    require(added > 0 && out.left(at) == jpeg.left(at) && out.mid(at + added) == jpeg.mid(at));
    // The date reads back where the album control and the writer look for it.
    const QByteArray text = date.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toLatin1();
    require(exif::shootingDateText(out) == text);
    const auto found = exif::locateExifBlock(out);
    require(found && found->found && found->segment == at);
    require(withExifDateBlock(out, date) == out);
    QByteArray again = out;
    require(exif::rewriteDateTimeOriginal(again, date) == exif::DateWriteResult::AlreadyEqual && again == out);
    return 0;
}
