#pragma once
// Where a picture lies in the 80 x 60 box of its small thumbnail. The large thumbnail is
// exactly twice the small one in each direction. Pure arithmetic, in the single precision
// and the half-to-even rounding the album records were always computed with.

#include <cstdint>

namespace orvi {

constexpr int kThumbBoxWidth = 80;
constexpr int kThumbBoxHeight = 60;

struct ThumbBox
{
    int16_t ThumbL = 0;
    int16_t ThumbT = 0;
    int16_t ThumbW = 0; // small thumbnail width, 1..80
    int16_t ThumbH = 0; // small thumbnail height, 1..60

    bool operator==(const ThumbBox&) const = default;
};

// The box of a bitmap of width x height pixels: larger pictures are fitted into 80 x 60
// keeping their proportions, smaller ones keep their size; never less than 1 x 1.
ThumbBox FitThumbnail(int width, int height);

} // namespace orvi
