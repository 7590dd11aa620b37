#pragma once
// The record of one album, field for field as the information files store it.
// Value semantics: copying a record copies its texts and spare values.

#include "control/base/readtexts.h"

#include <QString>
#include <QVariant>

#include <cstdint>

namespace orvi {

struct AlbumInfo
{
    QString AlbTitle;
    QString AlbComment;
    double AlbDate = 0;     // date value: days since 1899-12-30
    int16_t PicN = 0;       // pictures in use, 0..300
    int32_t TotalSize = 0;  // bytes of the picture files themselves
    int16_t IndexPicNo = 0; // 0-based index picture, -1 for none
    bool ReadOnlyAlb = false;
    QVariant ExAlbInfo0; // spare values: stored, copied and read back, never interpreted
    QVariant ExAlbInfo1;
    // Not a field of the file: the bytes the record's texts were read with, where they would
    // be written otherwise (a damaged byte), so a save keeps them.
    ReadTexts readTexts{};

    bool operator==(const AlbumInfo&) const = default;
};

} // namespace orvi
