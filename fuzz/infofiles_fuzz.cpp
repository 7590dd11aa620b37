// Feeds arbitrary bytes to every reader of the album information files: the text forms (with
// their date fields), the binary forms and the stock table.
#include "control/base/binaryinfofile.h"
#include "control/base/oldinfofiles.h"
#include "control/base/textinfofile.h"
#include "control/stock/stockinfofile.h"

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
    for (int version : {1, 2}) {
        (void)decodeOldTextInfo(bytes, version, album, *pictures, {});
        (void)decodeOldBinaryInfo(bytes, version, album, *pictures, {});
    }
    (void)decodePicInfo3(bytes, album, *pictures);
    (void)StockInfoFile::decode(bytes);
    (void)StockInfoFile::decodeOld(bytes);
    return 0;
}
