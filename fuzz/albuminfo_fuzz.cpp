// Feeds arbitrary bytes to the album information files of a folder, PicInfo3.afi and
// TextPicInfo3.txt, and checks each round trip: records that read and can be written read
// back from what was written as what was read, and writing them again gives the same bytes;
// the text written from records read from the binary file reads back.
#include "control/base/binaryinfofile.h"
#include "control/base/textinfofile.h"
#include "fuzz/roundtrip.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

using namespace orvi;

namespace {

std::unique_ptr<PictureTable> newTable()
{
    return std::make_unique<PictureTable>();
}

// The text form keeps a date to the second and a spare value as its text: those compare so,
// every other field exactly.
bool closeDates(double a, double b)
{
    return std::fabs(a - b) <= 1.0 / 86400.0 + 1e-9;
}

bool sameInText(AlbumInfo a, AlbumInfo b)
{
    if (!closeDates(a.AlbDate, b.AlbDate) || a.ExAlbInfo0.toString() != b.ExAlbInfo0.toString() ||
        a.ExAlbInfo1.toString() != b.ExAlbInfo1.toString())
        return false;
    a.AlbDate = b.AlbDate = 0;
    a.ExAlbInfo0 = a.ExAlbInfo1 = b.ExAlbInfo0 = b.ExAlbInfo1 = QVariant();
    return a == b;
}

bool sameInText(PictureInfo a, PictureInfo b)
{
    if (!closeDates(a.ModifiedDate, b.ModifiedDate) || !closeDates(a.TakeDate, b.TakeDate))
        return false;
    for (auto [x, y] : {std::pair{&a.OpPicInfo0, &b.OpPicInfo0}, std::pair{&a.OpPicInfo1, &b.OpPicInfo1},
                        std::pair{&a.OpPicInfo2, &b.OpPicInfo2}, std::pair{&a.OpPicInfo3, &b.OpPicInfo3}}) {
        if (x->toString() != y->toString())
            return false;
        *x = *y = QVariant();
    }
    a.ModifiedDate = b.ModifiedDate = a.TakeDate = b.TakeDate = 0;
    return a == b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    AlbumInfo album;
    auto pictures = newTable();
    if (decodePicInfo3(bytes, album, *pictures)) {
        if (const auto written = encodePicInfo3(album, *pictures)) {
            AlbumInfo album2;
            auto pictures2 = newTable();
            if (!decodePicInfo3(*written, album2, *pictures2) || !zv::fuzz::sameRecord(album, album2) ||
                !zv::fuzz::sameRecords(*pictures, *pictures2, album.PicN))
                __builtin_trap();
            const auto rewritten = encodePicInfo3(album2, *pictures2);
            if (!rewritten || *rewritten != *written)
                __builtin_trap();
            // The pair: the text file written from the same records names the same files.
            if (const auto text = encodeTextPicInfo3(album2, *pictures2, true)) {
                AlbumInfo fromText;
                auto textTable = newTable();
                // A line break in a text shifts the lines: such a file is not read, by design.
                if (decodeTextPicInfo3(*text, fromText, *textTable)) {
                    static const QString separator = QStringLiteral(",FileType:");
                    for (int i = 0; i < album2.PicN && i < kMaxPictures; ++i) {
                        const PictureInfo& p = (*pictures2)[i];
                        if (p.FileType.contains(separator) || p.FileName.contains(QLatin1Char('\r')))
                            continue; // a type holding the separator itself cannot be told apart
                        if ((*textTable)[i].FileName != p.FileName || (*textTable)[i].FileType != p.FileType)
                            __builtin_trap();
                    }
                }
            }
        }
    }

    AlbumInfo textAlbum;
    auto textPictures = newTable();
    if (decodeTextPicInfo3(bytes, textAlbum, *textPictures)) {
        const auto written = encodeTextPicInfo3(textAlbum, *textPictures, true);
        if (!written)
            return 0; // a damaged byte read as U+FFFD: the control refuses to store it altered
        AlbumInfo album2;
        auto pictures2 = newTable();
        if (!decodeTextPicInfo3(*written, album2, *pictures2) || !sameInText(textAlbum, album2))
            __builtin_trap();
        for (int i = 0; i < textAlbum.PicN && i < kMaxPictures; ++i) {
            if (!sameInText((*textPictures)[i], (*pictures2)[i]))
                __builtin_trap();
        }
        const auto rewritten = encodeTextPicInfo3(album2, *pictures2, true);
        if (!rewritten)
            __builtin_trap();
        AlbumInfo album3;
        auto pictures3 = newTable();
        if (!decodeTextPicInfo3(*rewritten, album3, *pictures3))
            __builtin_trap();
        for (int i = 0; i < album2.PicN && i < kMaxPictures; ++i) {
            if ((*pictures2)[i].FileName != (*pictures3)[i].FileName ||
                (*pictures2)[i].FileType != (*pictures3)[i].FileType)
                __builtin_trap(); // a picture's file name never drifts from save to save
        }
    }
    return 0;
}
