#pragma once
// ListInfo.afi, the file of the three album lists: the information-file signature
// (35 bytes), the three counts (16-bit), then 96 ListEntry records in the order slot 0
// of lists 0, 1, 2, slot 1 of lists 0, 1, 2 ... Texts are a 16-bit byte count and CP932
// bytes, the date an 8-byte double, the integers 16-bit, all little-endian, no padding.
// Three empty lists make 2,729 bytes. Bytes after the last record are ignored.
// Slots beyond a list's count carry no meaning: they are written empty and read as empty.
// A text read from the file and not changed since is written back with the bytes it was
// read with (the entry's readTexts), so only a text given since can make a save fail.

#include "control/base/readtexts.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace zv {

struct ListEntry
{
    QString AlbFolder;
    QString AlbTitle;
    double AlbDate = 0;
    int16_t PicN = 0;
    QString ThumbnailFileName;
    int16_t ThumbL = 0;
    int16_t ThumbT = 0;
    int16_t ThumbW = 0;
    int16_t ThumbH = 0;
    int16_t ListReserved = 0;
    int16_t ThumbFileNo = 0;
    // Not a field of the file: the bytes the entry's texts were read with, where they would
    // be written otherwise (a damaged byte).
    orvi::ReadTexts readTexts{};

    bool operator==(const ListEntry&) const = default;
};

constexpr int kListItemMax = 3;
constexpr int kListNmax = 32;

struct AlbumLists
{
    std::array<int, kListItemMax> count{0, 0, 0};
    std::array<std::array<ListEntry, kListNmax>, kListItemMax> entries{};
};

class ListInfoFile
{
public:
    enum class Status { Ok, BadSignature, Damaged, Unencodable, WriteFailed };

    // The file's bytes. Unencodable when a text of a slot in use cannot be written in CP932
    // or is too long, or a count lies outside 0..32; nothing is ever stored altered.
    static Status encode(const AlbumLists& lists, QByteArray& out);
    // Reads exactly the structure above. A wrong signature, a file that ends early or a
    // count outside 0..32 fails, and then `lists` is left unchanged.
    static Status decode(const QByteArray& bytes, AlbumLists& lists);

    // Writes the file through a temporary file renamed into place, so a full disk or a
    // crash leaves the earlier file whole.
    static Status save(const QString& path, const AlbumLists& lists);
    // A missing file is Ok and leaves `lists` unchanged.
    static Status load(const QString& path, AlbumLists& lists);
};

} // namespace zv
