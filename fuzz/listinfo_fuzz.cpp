// Feeds arbitrary bytes to the album lists' reader (ListInfo.afi) and checks the round trip:
// lists that read are written again, read back as what was read (every field of every
// slot), and write the same bytes; a file
// that does not read leaves the lists untouched.
#include "app/mainwindow/navigation/listinfofile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace zv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    AlbumLists marker;
    marker.count = {1, 2, 3};
    marker.entries[1][1].AlbTitle = QStringLiteral("untouched");
    AlbumLists read = marker;
    if (ListInfoFile::decode(bytes, read) != ListInfoFile::Status::Ok) {
        if (!(read.count == marker.count && read.entries == marker.entries))
            __builtin_trap();
        return 0;
    }
    QByteArray written;
    if (ListInfoFile::encode(read, written) != ListInfoFile::Status::Ok)
        __builtin_trap(); // lists read from their file must always be saveable
    AlbumLists again;
    if (ListInfoFile::decode(written, again) != ListInfoFile::Status::Ok || again.count != read.count)
        __builtin_trap();
    for (int item = 0; item < kListItemMax; ++item) {
        for (int slot = 0; slot < kListNmax; ++slot) {
            ListEntry a = read.entries[item][slot];
            ListEntry b = again.entries[item][slot];
            // Every field; a NaN date compares by its bits.
            if (std::memcmp(&a.AlbDate, &b.AlbDate, 8) != 0)
                __builtin_trap();
            a.AlbDate = b.AlbDate = 0;
            if (!(a == b))
                __builtin_trap();
        }
    }
    QByteArray rewritten;
    if (ListInfoFile::encode(again, rewritten) != ListInfoFile::Status::Ok || rewritten != written)
        __builtin_trap();
    return 0;
}
