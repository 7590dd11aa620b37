// Feeds arbitrary bytes to the Exif reader through every public path: as a JPEG in both
// segment layouts and as a bare TIFF structure, walking every directory and every value. A
// shooting date that parses formats back to a text that parses as the same date.
#include "platform/exif/exifreader.h"
#include "platform/exif/shootingdate.h"

#include <cstddef>
#include <cstdint>

using namespace zv::exif;

namespace {

void walk(const ExifReader& reader)
{
    for (Ifd ifd : {Ifd::Ifd0, Ifd::Exif, Ifd::Gps, Ifd::Interop, Ifd::Ifd1}) {
        for (const Entry& entry : reader.entries(ifd)) {
            (void)reader.valueBytes(entry);
            (void)reader.ascii(entry);
            for (uint32_t i = 0; i < 4; ++i) {
                (void)reader.integer(entry, i);
                (void)reader.rational(entry, i);
            }
            (void)reader.integer(entry, entry.count - 1);
            (void)reader.rational(entry, entry.count - 1);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    walk(ExifReader::fromJpeg(bytes, JpegLayout::AnySegment));
    walk(ExifReader::fromJpeg(bytes, JpegLayout::FirstOrAfterApp0));
    walk(ExifReader::fromTiff(bytes));
    (void)exifThumbnail(bytes);
    if (const auto date = parseShootingDate(shootingDateText(bytes))) {
        const QString text = date->date().toString(u"yyyy:MM:dd") + date->time().toString(u" HH:mm:ss");
        const auto again = parseShootingDate(text.toLatin1());
        if (!again || again->date() != date->date() || again->time() != date->time())
            __builtin_trap();
    }
    return 0;
}
