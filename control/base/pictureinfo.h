#pragma once
// The record of one picture and the fixed table of 300 of them that an album holds.
// Entries PicN..299 of a table are unused; their content is not significant.

#include "control/base/readtexts.h"

#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>

namespace orvi {

constexpr int kMaxPictures = 300;

// The button-face system colour: margin colour filled in by the older file readers.
constexpr int32_t kButtonFaceColor = int32_t(0x8000000F);

struct PictureInfo
{
    QString FileName;
    QString FileType;
    QString OriginFileName;
    double ModifiedDate = 0;
    double TakeDate = 0;
    int16_t PicWidth = 0;
    int16_t PicHeight = 0;
    int32_t FileSize = 0;
    int32_t ModFileSize = 0;
    QString Title;
    QString Comment;
    bool Selected = false;
    int16_t ThumbL = 0;
    int16_t ThumbT = 0;
    int16_t ThumbW = 0;
    int16_t ThumbH = 0;
    bool Fliped = false;
    int32_t RotAngle = 0; // hundredths of a degree
    int32_t Intensity = 0;
    int32_t Contrast = 0;
    int32_t Gamma = 0;
    int32_t Hue = 0;
    int32_t Saturation = 0;
    int32_t Sharpen = 0;
    bool Triming = false;
    int32_t TrimBackColor = 0; // &HBBGGRR, or a system colour with the high bit set
    bool PicModified = false;
    bool NonOverScan = false;
    QVariant OpPicInfo0;
    QVariant OpPicInfo1;
    QVariant OpPicInfo2; // red-blue colour balance of the correction
    QVariant OpPicInfo3;
    // Not a field of the file: as in AlbumInfo.
    ReadTexts readTexts{};

    bool operator==(const PictureInfo&) const = default;

    // Every reader gives an empty spare value (empty variant or empty text) its
    // default: 1, 1, 0, 0 as 16-bit integers.
    void applySpareDefaults();
};

using PictureTable = std::array<PictureInfo, kMaxPictures>;

} // namespace orvi
