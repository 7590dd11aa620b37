#include "platform/imaging/bmpreduced.h"
#include "platform/imaging/gifreduced.h"
#include "platform/imaging/icoentry.h"
#include "platform/imaging/pngheader.h"
#include "platform/imaging/pngreduced.h"
#include "platform/imaging/regionreaders.h"
#include "platform/imaging/tiffheader.h"
#include "platform/imaging/tiffreduced.h"

namespace zv::region {

namespace {

// A type whose row reader keeps only the rectangle's part of each row (or strip, or tile), and
// where its header claims a size its data may not cover, the check made before any row is
// decoded. Each reader takes the picture's size from the file itself.
struct RowType
{
    ImageType type;
    RowReader read;
    bool (*dataCoversHeader)(QIODevice*);
};

constexpr RowType kRowTypes[] = {
    {ImageType::Png, png::readPixels, png::dataCoversHeader},
    {ImageType::Tiff, tiff::readPixels, tiff::dataCoversHeader},
    {ImageType::Gif, gif::readPixels, gif::dataCoversHeader},
    {ImageType::Bmp, bmp::readPixels, nullptr},
    {ImageType::Ico, ico::readPixels, ico::dataCoversHeader},
    {ImageType::Cur, ico::readPixels, ico::dataCoversHeader},
};

} // namespace

std::optional<ImageLoad> readRowRegion(ImageType type, const QString& path, QRect region)
{
    for (const RowType& row : kRowTypes)
        if (row.type == type)
            return readRegion(path, region, row.read, row.dataCoversHeader);
    return std::nullopt;
}

} // namespace zv::region
