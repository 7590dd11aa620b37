#pragma once
// The internal trash's two files. TrashInfo.afi (binary, in the trash's sFolder):
//   0      35 bytes   the information-file signature's first 27 characters + "TrshInfo"
//   35     2          TrashN
//   37     2000       TrashNos: 1000 16-bit numbers
//   2037   variable   1000 entries: OriginFolder (2-byte count + CP932 text), then the
//                     PictureInfo record in the information files' record layout
// TextTarshInfo.txt (CP932, CR LF, in the trash folder): a readable copy the program never
// reads. Numbers and records from TrashN on carry no meaning: they are written as free
// (9999 and an empty record) and read as free, so nothing left in a free record can keep
// the file from being written. A text read from the file and not changed since is written
// back with the bytes it was read with (the entry's readTexts).
// Pure encoders and decoder; no state.

#include "control/base/pictureinfo.h"
#include "control/base/readtexts.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace zv {

struct TrashEntry
{
    QString OriginFolder;      // the album the picture came from; empty for a picture found in the trash
    orvi::PictureInfo PicInfo; // FileName is the name in the album, without the trash number
    // Not a field of the file: the bytes the entry's texts were read with, where they would
    // be written otherwise (a damaged byte), so a save keeps them.
    orvi::ReadTexts readTexts{};
};

constexpr int kTrashCapacity = 1000;
using TrashNumbers = std::array<int16_t, kTrashCapacity>;
using TrashEntries = std::vector<TrashEntry>; // kTrashCapacity positions

class TrashInfoFile
{
public:
    static constexpr int kFreeNumber = 9999;

    // The whole file; nothing when a text of an entry in use cannot be stored (CP932,
    // length) or trashN lies outside 0..1000.
    static std::optional<QByteArray> encode(int16_t trashN, const TrashNumbers& numbers, const TrashEntries& entries);

    struct Decoded
    {
        int16_t TrashN = 0;
        TrashNumbers TrashNos{};
        TrashEntries Entries;
    };
    // The table of a file; nothing for a foreign signature (the first 27 characters,
    // ignoring case), a short or damaged file, a count outside 0..1000, or a number of an
    // entry in use outside 0..999 or used twice.
    static std::optional<Decoded> decode(const QByteArray& bytes);

    // The text of TextTarshInfo.txt for the file's own path and the time of writing, an
    // entry's texts read from a file with the bytes they were read with; nothing when CP932
    // cannot hold it.
    static std::optional<QByteArray> text(const QString& textFilePath, double now, int16_t trashN,
                                          const TrashNumbers& numbers, const TrashEntries& entries);
};

} // namespace zv
