// Every reader of the information files over truncated and bit-flipped files: no crash,
// no read past the end (run under -fsanitize=address to see the latter).
#include "control/base/binaryinfofile.h"
#include "control/base/oldinfofiles.h"
#include "control/base/textinfofile.h"
#include "tests/control/base/infofixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace orvi;
using namespace orvi::test;

namespace {

using Decoder = std::function<bool(const QByteArray&, AlbumInfo&, PictureTable&)>;

struct ReaderCase
{
    const char* name;
    QByteArray (*valid)();
    Decoder decode;
};

QByteArray validAfi()
{
    return *encodePicInfo3(tripAlbum(), *sampleTable(3));
}

QByteArray validText()
{
    AlbumInfo a = tripAlbum();
    auto t = sampleTable(2);
    return *encodeTextPicInfo3(a, *t, true);
}

QByteArray validOld2()
{
    return oldBinaryFile(2, {OldPicture{}, OldPicture{}});
}

QByteArray validOld1()
{
    return oldBinaryFile(1, {OldPicture{}});
}

QByteArray validOldText2()
{
    OldPicture p;
    p.rotFlip = 13;
    return oldTextFile(2, {p, OldPicture{}});
}

QByteArray validOldText1()
{
    return oldTextFile(1, {OldPicture{}, OldPicture{}});
}

const ReaderCase kReaders[] = {
    {"PicInfo3", validAfi, decodePicInfo3},
    {"TextPicInfo3", validText, decodeTextPicInfo3},
    {"PicInfo2", validOld2,
     [](const QByteArray& b, AlbumInfo& a, PictureTable& t) { return decodeOldBinaryInfo(b, 2, a, t, {}); }},
    {"PicInfo1", validOld1,
     [](const QByteArray& b, AlbumInfo& a, PictureTable& t) { return decodeOldBinaryInfo(b, 1, a, t, {}); }},
    {"TextPicInfo2", validOldText2,
     [](const QByteArray& b, AlbumInfo& a, PictureTable& t) { return decodeOldTextInfo(b, 2, a, t, {}); }},
    {"TextPicInfo1", validOldText1,
     [](const QByteArray& b, AlbumInfo& a, PictureTable& t) { return decodeOldTextInfo(b, 1, a, t, {}); }},
};

class ReaderFuzz : public ::testing::TestWithParam<ReaderCase>
{
};

} // namespace

TEST_P(ReaderFuzz, ValidFileReads)
{
    AlbumInfo album;
    auto table = std::make_unique<PictureTable>();
    EXPECT_TRUE(GetParam().decode(GetParam().valid(), album, *table));
}

TEST_P(ReaderFuzz, TruncatedFilesAreNotRead)
{
    const QByteArray valid = GetParam().valid();
    AlbumInfo album;
    auto table = std::make_unique<PictureTable>();
    // Every prefix near the start and around the records in use, then a stride over the rest.
    for (qsizetype n = 0; n < valid.size(); n += (n < 2048 ? 1 : 97)) {
        const QByteArray prefix(valid.constData(), n); // exactly n bytes, so an overread is seen
        const bool read = GetParam().decode(prefix, album, *table);
        if (std::string(GetParam().name).find("Text") == std::string::npos) {
            EXPECT_FALSE(read) << "prefix " << n; // a binary file is only read whole
        }
    }
}

TEST_P(ReaderFuzz, BitFlippedFilesNeverCrash)
{
    const QByteArray valid = GetParam().valid();
    std::mt19937 random(12345);
    AlbumInfo album;
    auto table = std::make_unique<PictureTable>();
    for (int round = 0; round < 400; ++round) {
        QByteArray damaged(valid.constData(), valid.size());
        const int flips = 1 + int(random() % 8);
        for (int f = 0; f < flips; ++f) {
            // Mostly in the first kilobyte, where the counts and the album record are.
            const qsizetype at =
                qsizetype(random() % quint32(std::min<qsizetype>(damaged.size(), round % 2 ? 1024 : damaged.size())));
            damaged[at] = char(damaged[at] ^ char(1u << (random() % 8)));
        }
        if (round % 5 == 0)
            damaged.truncate(qsizetype(random() % quint32(damaged.size())));
        if (GetParam().decode(damaged, album, *table)) {
            EXPECT_GE(album.PicN, 0); // a file that reads has a usable count
            EXPECT_LE(album.PicN, kMaxPictures);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllReaders, ReaderFuzz, ::testing::ValuesIn(kReaders),
                         [](const auto& info) { return std::string(info.param.name); });
