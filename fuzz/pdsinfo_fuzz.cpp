// Feeds arbitrary bytes to the exhibition settings file's reader (pdsinfo.afi) and checks the
// round trip: records that read are written again (a damaged byte included), the written file
// reads back as what was read, and writing that gives the same bytes.
#include "app/web/exhibition/records/pdsinfofile.h"
#include "fuzz/roundtrip.h"

#include <cstddef>
#include <cstdint>

using namespace zv;
using zv::fuzz::require;
using zv::fuzz::sameBits;

namespace {

// Each compares the numbers of floating point by their bits, then the rest with ==.
bool same(PdsSettings a, PdsSettings b)
{
    if (!sameBits(a.AlbumTitleFontPercent, b.AlbumTitleFontPercent) || !sameBits(a.SpareSingle, b.SpareSingle) ||
        !sameBits(a.SizeExponent, b.SizeExponent))
        return false;
    a.AlbumTitleFontPercent = b.AlbumTitleFontPercent = a.SpareSingle = b.SpareSingle = 0;
    a.SizeExponent = b.SizeExponent = 0;
    return a == b;
}

bool same(PdsPictureSetting a, PdsPictureSetting b)
{
    if (!sameBits(a.TitleFontPercent, b.TitleFontPercent) || !sameBits(a.CommentFontPercent, b.CommentFontPercent) ||
        !sameBits(a.FrameAspect, b.FrameAspect))
        return false;
    a.TitleFontPercent = b.TitleFontPercent = a.FrameAspect = b.FrameAspect = 0;
    a.CommentFontPercent = b.CommentFontPercent = {};
    return a == b;
}

bool same(const PdsRecords& a, const PdsRecords& b)
{
    if (!same(a.PdsInfo, b.PdsInfo) || a.PageCount != b.PageCount || a.PdsPages != b.PdsPages ||
        a.ReadSignature != b.ReadSignature)
        return false;
    for (size_t i = 0; i < a.PdsPictures.size(); ++i) {
        if (!same(a.PdsPictures[i], b.PdsPictures[i]))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto read = DecodePdsInfo(bytes);
    if (!read)
        return 0;
    const auto written = EncodePdsInfo(*read);
    require(written.has_value()); // what the editor read it can always save
    // The bytes themselves come back unless a damaged text was read: the bytes the first text
    // of a value was read with then stand for every text of that value.
    require(!read->ReadBytes.isEmpty() || *written == bytes.left(written->size()));
    const auto back = DecodePdsInfo(*written);
    require(back && same(*read, *back));
    const auto rewritten = EncodePdsInfo(*back);
    require(rewritten && *rewritten == *written);
    return 0;
}
