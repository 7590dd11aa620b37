// Feeds arbitrary bytes to the camera windows' Exif reading in both text styles and hands
// whatever it gives to the maker-note lens decoding (both variants) and the digital-zoom
// decoding. Each input is also tried as the maker note of every maker the decoders know,
// so their rules see arbitrary bytes even when the input is no JPEG. The two styles differ in
// their value texts only: both read or fail alike and list the same tags, a text for each.
#include "app/picturetools/camera/makernotes.h"
#include "platform/exif/exifreader.h"

#include <cstddef>
#include <cstdint>
#include <utility>

using namespace zv;

namespace {

void decode(const exif::ExifTagLists& tags)
{
    (void)DecodeMakerNoteLens(tags, LensVariant::Window);
    (void)DecodeMakerNoteLens(tags, LensVariant::Table);
    (void)DecodeDigitalZoom(tags);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    exif::ExifTagLists window, table;
    const bool windowRead = exif::ExifReader::parseExifTags(bytes, window, exif::TagTextStyle::Window);
    const bool tableRead = exif::ExifReader::parseExifTags(bytes, table, exif::TagTextStyle::Table);
    if (windowRead != tableRead || window.make != table.make || window.model != table.model ||
        window.software != table.software || window.makerNote != table.makerNote ||
        window.makerNoteOffset != table.makerNoteOffset || window.intelOrder != table.intelOrder)
        __builtin_trap();
    for (auto [a, b] : {std::pair{&window.ifd0, &table.ifd0}, std::pair{&window.exif, &table.exif},
                        std::pair{&window.interop, &table.interop}, std::pair{&window.ifd1, &table.ifd1}}) {
        if (a->tags != b->tags || a->values.size() != a->tags.size() || b->values.size() != b->tags.size())
            __builtin_trap();
    }
    if (windowRead) {
        decode(window);
        decode(table);
    }
    static const struct
    {
        const char* make;
        const char* model;
        const char* software;
    } makers[] = {
        {"Canon", "", ""},
        {"NIKON CORPORATION", "", ""},
        {"NIKON", "E995", ""},
        {"NIKON", "E900", ""},
        {"OLYMPUS CORPORATION    ", "", ""},
        {"OLYMPUS IMAGING CORP.  ", "", ""},
        {"OLYMPUS IMAGING CORP.", "", ""},
        {"FUJIFILM", "", ""},
        {"PENTAX             ", "PENTAX Q           ", ""},
        {"MINOLTA", "", ""},
        {"Casio", "", ""},
    };
    exif::ExifTagLists tags;
    tags.makerNote = bytes.toByteArray();
    tags.intelOrder = size > 0 && (data[0] & 1);
    tags.makerNoteOffset = size > 1 ? int8_t(data[1]) * 97 : 0;
    for (const auto& m : makers) {
        tags.make = QString::fromLatin1(m.make);
        tags.model = QString::fromLatin1(m.model);
        tags.software = QString::fromLatin1(m.software);
        decode(tags);
    }
    return 0;
}
