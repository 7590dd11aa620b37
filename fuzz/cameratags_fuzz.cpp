// Feeds arbitrary bytes to the camera windows' Exif reading in both text styles and hands
// whatever it gives to the maker-note lens decoding (both variants) and the digital-zoom
// decoding. Each input is also tried as the maker note of every maker the decoders know,
// so their rules see arbitrary bytes even when the input is no JPEG.
#include "app/picturetools/camera/makernotes.h"
#include "platform/exif/exifreader.h"

#include <cstddef>
#include <cstdint>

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
    for (auto style : {exif::TagTextStyle::Window, exif::TagTextStyle::Table}) {
        exif::ExifTagLists tags;
        if (exif::ExifReader::parseExifTags(bytes, tags, style))
            decode(tags);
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
