#pragma once
// One row of the stock table: an album kept in a numbered stock folder, with the identity of
// the drive it lies on so that it is found again under another mount point.
// Value semantics; a default-constructed row is a blank row.

#include "control/base/readtexts.h"

#include <QString>

#include <cstdint>

namespace orvi {

// The drive type code of a fixed disk (zv::DriveType::Fixed), the one drive whose identity
// never needs checking.
constexpr int16_t kFixedDrive = 2;

struct StockEntry
{
    QString FolderName;       // the album folder's path as the opening step received it
    double DateCreated = 0;   // creation date of the album folder (date value), 0 when unreadable
    int16_t DriveType = 0;    // drive type code (kFixedDrive = fixed)
    int32_t SerialNumber = 0; // volume serial number, 0 = none
    QString VolumeName;       // volume label, empty = none
    int16_t FolderNo = 0;     // number of the row's stock folder, 0..9999
    // Not a field of the file: the bytes the row's texts were read with, where they would be
    // written otherwise (a damaged byte), so that a save keeps the row as it was read.
    ReadTexts readTexts{};

    bool operator==(const StockEntry&) const = default;
};

} // namespace orvi
