// Feeds arbitrary bytes to every reader of the album information files: the text forms (with
// their date fields), the binary forms and the stock table. An old album form that reads
// converts: the records it gives are saved as the current information file, which reads
// back as what was converted.
#include "control/base/binaryinfofile.h"
#include "control/base/oldinfofiles.h"
#include "control/base/textinfofile.h"
#include "control/stock/stockinfofile.h"
#include "fuzz/roundtrip.h"

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace orvi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact copy, so that a read past the end is seen.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    AlbumInfo album;
    auto pictures = std::make_unique<PictureTable>();
    (void)decodeTextPicInfo3(bytes, album, *pictures);
    const auto converts = [](const AlbumInfo& old, const PictureTable& oldPictures) {
        const auto written = encodePicInfo3(old, oldPictures);
        zv::fuzz::require(written.has_value()); // a damaged byte of an old form never blocks the save
        AlbumInfo back;
        auto backPictures = std::make_unique<PictureTable>();
        zv::fuzz::require(decodePicInfo3(*written, back, *backPictures) && zv::fuzz::sameRecord(old, back) &&
                          zv::fuzz::sameRecords(oldPictures, *backPictures, old.PicN));
    };
    for (int version : {1, 2}) {
        if (decodeOldTextInfo(bytes, version, album, *pictures, {}))
            converts(album, *pictures);
        if (decodeOldBinaryInfo(bytes, version, album, *pictures, {}))
            converts(album, *pictures);
    }
    (void)decodePicInfo3(bytes, album, *pictures);
    (void)StockInfoFile::decode(bytes);
    (void)StockInfoFile::decodeOld(bytes);
    return 0;
}
