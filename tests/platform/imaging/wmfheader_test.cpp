/*
 * Checks that wmf::checkInput refuses broken or oversized metafile bytes, giving a reason, and
 * that wmf::renderSize picks the pixel size to draw at. Each table row is one named test: bytes
 * with the expected verdict, or a full size and minimum with the expected result.
 */
#include "platform/imaging/wmfheader.h"

#include "tests/platform/imaging/imagefixtures.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// The 24-byte metafile whose header claims a largest record of 2^31 words: the metafile
// library allocated 4 GiB for it, in the size reader too.
QByteArray recordSizeBomb()
{
    return QByteArray::fromHex("0100090000030c0000000000ffffff7f0000030000000000");
}

struct InputCase
{
    const char* name;
    QByteArray bytes;
    bool accepted;
};

class WmfInput : public ::testing::TestWithParam<InputCase>
{
};

TEST_P(WmfInput, IsCheckedBeforeTheLibrarySeesIt)
{
    const QString why = wmf::checkInput(GetParam().bytes);
    // An empty reason means accepted; printing the reason shows why a case was refused.
    EXPECT_EQ(why.isEmpty(), GetParam().accepted) << why.toStdString();
}

// Writes value little-endian over size bytes starting at at, into a copy: 0x10000 with size 4
// becomes 00 00 01 00.
QByteArray withWord(QByteArray bytes, int at, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xff);
    return bytes;
}

const QByteArray kGood = test::tinyWmf(12, 8, 0xff);
// Length of the placeable header that precedes the plain metafile header, so kPlaceable + 12 is
// the largest-record field and kPlaceable + 18 the first record's size.
constexpr int kPlaceable = 22;

INSTANTIATE_TEST_SUITE_P(
    Cases, WmfInput,
    ::testing::Values(InputCase{"Whole", kGood, true}, InputCase{"PlainHeaderOnly", kGood.sliced(kPlaceable), true},
                      InputCase{"RecordSizeBomb", recordSizeBomb(), false},
                      InputCase{"LargestRecordBeyondTheFile",
                                withWord(kGood, kPlaceable + 12, quint32(kGood.size()), 4), false},
                      InputCase{"RecordRunsPastTheEnd", withWord(kGood, kPlaceable + 18, 0x10000, 4), false},
                      InputCase{"RecordOfNoSize", withWord(kGood, kPlaceable + 18, 0, 4), false},
                      InputCase{"NoEndOfFileRecord", kGood.first(kGood.size() - 6), false},
                      InputCase{"CutInsideARecord", kGood.first(kGood.size() - 9), false},
                      InputCase{"ZeroUnitsPerInch", withWord(kGood, 14, 0, 2), false},
                      InputCase{"EmptyBoundingBox", withWord(kGood, 10, 0, 2), false},
                      InputCase{"NotAMetafile", QByteArray("GIF89a and more bytes than a header"), false}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty minimum asks for the whole picture.
struct SizeCase
{
    QSize full;
    QSize minimum;
    QSize expected;
};

class WmfRenderSize : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P(WmfRenderSize, CoversTheWantedSizeWithinTheCap)
{
    // The scale makes both sides reach the minimum: 3000 x 1000 against 160 x 120 scales by 0.12
    // to 360 x 120. The cap limits the longer side, as 20000 x 5000 becomes 4096 x 1024.
    EXPECT_EQ(wmf::renderSize(GetParam().full, GetParam().minimum), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, WmfRenderSize,
                         ::testing::Values(SizeCase{{12, 8}, {}, {12, 8}},                   // whole picture
                                           SizeCase{{12, 8}, {160, 120}, {12, 8}},           // never enlarged
                                           SizeCase{{1600, 1200}, {160, 120}, {160, 120}},   // thumbnail
                                           SizeCase{{3000, 1000}, {160, 120}, {360, 120}},   // covers both sides
                                           SizeCase{{14142, 14142}, {}, {4096, 4096}},       // capped
                                           SizeCase{{14142, 14142}, {160, 120}, {160, 160}}, // thumbnail of it
                                           SizeCase{{20000, 5000}, {}, {4096, 1024}},        // capped, proportions kept
                                           SizeCase{{60000, 3}, {}, {4096, 1}},              // never below one pixel
                                           SizeCase{{0, 10}, {}, {}}));                      // no picture

} // namespace
} // namespace zv
