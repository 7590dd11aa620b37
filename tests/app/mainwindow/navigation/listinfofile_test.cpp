/*
 * Checks the codec for the album list information file: encode writes a 35-byte signature, three
 * little-endian 16-bit counts, and then 96 records, which are 3 lists of 32 slots each, with the
 * list index changing fastest. Decode reads the same layout, and save and load move it to and from
 * disk. Each record holds a counted CP932 folder, a counted title, an 8-byte date, a 16-bit
 * picture count, a counted thumbnail name and six 16-bit thumbnail numbers, so an empty record
 * takes 2+2+8+2+2+12 = 28 bytes. The tests cover the empty file, one record's bytes, round trips,
 * damaged input that leaves the target lists untouched, text CP932 cannot hold, and raw bytes
 * carried through unchanged.
 */
#include "app/mainwindow/navigation/listinfofile.h"

#include "control/base/signature.h"
#include "platform/text/cp932.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QtEndian>

using namespace zv;

namespace {

// Each tail field gets a distinct small value, so the test can find each 16-bit number by its
// position in the record.
ListEntry sampleEntry()
{
    ListEntry e;
    e.AlbFolder = QStringLiteral("/home/u/写真/旅行");
    e.AlbTitle = QStringLiteral("夏");
    e.AlbDate = 45000.5;
    e.PicN = 3;
    e.ThumbnailFileName = QStringLiteral("/home/u/写真/旅行/sFolder/IMG_0001JPGs");
    e.ThumbL = 1;
    e.ThumbT = 2;
    e.ThumbW = 78;
    e.ThumbH = 58;
    e.ListReserved = 7;
    e.ThumbFileNo = 4;
    return e;
}

// Reads a little-endian signed 16-bit number at a byte offset, the form used for every count and
// number in the file.
int16_t int16At(const QByteArray& b, int offset)
{
    return qFromLittleEndian<int16_t>(b.constData() + offset);
}

} // namespace

TEST(ListInfoFile, ThreeEmptyListsMake2729BytesBehindTheSignature)
{
    QByteArray bytes;
    ASSERT_EQ(ListInfoFile::encode(AlbumLists(), bytes), ListInfoFile::Status::Ok);
    // 2729 = 35 signature bytes + 3 counts of 2 bytes + 96 empty records of 28 bytes.
    EXPECT_EQ(bytes.size(), 2729);
    EXPECT_EQ(bytes.left(35), orvi::signatureBytes());
    for (int i = 35; i < bytes.size(); ++i)
        ASSERT_EQ(bytes.at(i), '\0') << "offset " << i;
}

TEST(ListInfoFile, RecordsRunListFastestWithCountedCp932Texts)
{
    AlbumLists lists;
    lists.count = {0, 1, 0};
    lists.entries[1][0] = sampleEntry();
    QByteArray bytes;
    ASSERT_EQ(ListInfoFile::encode(lists, bytes), ListInfoFile::Status::Ok);
    // The three counts follow the signature at offsets 35, 37 and 39; records start at 41.
    EXPECT_EQ(int16At(bytes, 35), 0);
    EXPECT_EQ(int16At(bytes, 37), 1);
    EXPECT_EQ(int16At(bytes, 39), 0);
    // Slot 0 of list 0 is an empty record of 28 bytes; slot 0 of list 1 follows it.
    int at = 41 + 28;
    // The folder in CP932: the ASCII part stays as it is and each of the four other characters
    // takes two bytes, 17 bytes in all.
    const QByteArray folder = QByteArray("/home/u/") + QByteArray("\x8e\xca\x90\x5e/\x97\xb7\x8d\x73");
    ASSERT_EQ(int16At(bytes, at), folder.size());
    EXPECT_EQ(bytes.mid(at + 2, folder.size()), folder);
    at += 2 + folder.size();
    EXPECT_EQ(int16At(bytes, at), 2);
    EXPECT_EQ(bytes.mid(at + 2, 2), QByteArray("\x89\xc4"));
    at += 4;
    EXPECT_EQ(qFromLittleEndian<double>(bytes.constData() + at), 45000.5);
    at += 8;
    EXPECT_EQ(int16At(bytes, at), 3);
    at += 2;
    // Skips the counted thumbnail name by its own length field.
    at += 2 + int16At(bytes, at);
    const int16_t tail[] = {1, 2, 78, 58, 7, 4};
    for (int16_t v : tail) {
        EXPECT_EQ(int16At(bytes, at), v);
        at += 2;
    }
    // The file grows by this record's length, at - 69, less the 28 bytes its empty form took,
    // which is at - 97.
    EXPECT_EQ(bytes.size(), 2729 + (at - (41 + 28 + 28)));
}

TEST(ListInfoFile, ReadsBackWhatItWroteAndIgnoresTrailingBytes)
{
    AlbumLists lists;
    lists.count = {1, 0, 2};
    lists.entries[0][0] = sampleEntry();
    lists.entries[2][1] = sampleEntry();
    lists.entries[2][1].AlbTitle = QStringLiteral("冬");
    QByteArray bytes;
    ASSERT_EQ(ListInfoFile::encode(lists, bytes), ListInfoFile::Status::Ok);
    AlbumLists back;
    // 500 bytes after the last record must not stop the decode.
    ASSERT_EQ(ListInfoFile::decode(bytes + QByteArray(500, 'x'), back), ListInfoFile::Status::Ok);
    EXPECT_EQ(back.count, lists.count);
    EXPECT_EQ(back.entries[0][0], sampleEntry());
    EXPECT_EQ(back.entries[2][1].AlbTitle, QStringLiteral("冬"));
}

TEST(ListInfoFile, DamagedFilesFailWithoutTouchingTheLists)
{
    AlbumLists lists;
    lists.count = {1, 0, 0};
    lists.entries[0][0] = sampleEntry();
    QByteArray good;
    ASSERT_EQ(ListInfoFile::encode(lists, good), ListInfoFile::Status::Ok);

    struct Case
    {
        const char* what;
        QByteArray bytes;
        ListInfoFile::Status expected;
    };
    QByteArray countTooBig = good;
    // Sets list 1's count to 33, one above the 32 slots each list has.
    qToLittleEndian<int16_t>(33, countTooBig.data() + 37);
    QByteArray countNegative = good;
    qToLittleEndian<int16_t>(-1, countNegative.data() + 39);
    // Keeps the first record's folder length field, 17, but only one byte of the text it counts.
    QByteArray textRunsPastEnd = good.left(41 + 2);
    textRunsPastEnd.append(char(0x7f));
    QByteArray otherSignature = good;
    otherSignature[3] = 'X';
    QByteArray laterSignatureChars = good;
    laterSignatureChars[30] = '7'; // only the first 27 characters are compared
    const Case cases[] = {
        {"truncated after the counts", good.left(100), ListInfoFile::Status::Damaged},
        {"count above 32", countTooBig, ListInfoFile::Status::Damaged},
        {"negative count", countNegative, ListInfoFile::Status::Damaged},
        {"text length past the end", textRunsPastEnd, ListInfoFile::Status::Damaged},
        {"other signature", otherSignature, ListInfoFile::Status::BadSignature},
        {"shorter than a signature", QByteArray("Zendra"), ListInfoFile::Status::BadSignature},
        {"signature tail differs", laterSignatureChars, ListInfoFile::Status::Ok},
    };
    for (const Case& c : cases) {
        AlbumLists target;
        // The 5 in list 1 is a marker: any failed decode must leave it in place.
        target.count = {0, 5, 0};
        const ListInfoFile::Status s = ListInfoFile::decode(c.bytes, target);
        EXPECT_EQ(s, c.expected) << c.what;
        if (s != ListInfoFile::Status::Ok) {
            EXPECT_EQ(target.count[1], 5) << c.what;
        }
    }
}

TEST(ListInfoFile, UnencodableTextLeavesTheFileOnDiskAsItWas)
{
    const QString path = test::tempDir() + QStringLiteral("/ListInfo.afi");
    AlbumLists lists;
    lists.count = {1, 0, 0};
    lists.entries[0][0] = sampleEntry();
    ASSERT_EQ(ListInfoFile::save(path, lists), ListInfoFile::Status::Ok);
    const QByteArray before = test::readFile(path);
    // A title that CP932 cannot hold makes save fail before the file on disk is changed.
    lists.entries[0][0].AlbTitle = QStringLiteral("Café \U0001F600");
    EXPECT_EQ(ListInfoFile::save(path, lists), ListInfoFile::Status::Unencodable);
    EXPECT_EQ(test::readFile(path), before);
    AlbumLists back;
    ASSERT_EQ(ListInfoFile::load(path, back), ListInfoFile::Status::Ok);
    EXPECT_EQ(back.entries[0][0], sampleEntry());
}

TEST(ListInfoFile, TextsReadAreWrittenBackWithTheirBytesAndFreeSlotsEmpty)
{
    // Bytes that are no CP932 character, in a slot in use and in a slot beyond the count.
    const QByteArray damaged("\x81\x20\x80\xFD");
    AlbumLists lists;
    lists.count = {1, 0, 21};
    lists.entries[0][0] = sampleEntry();
    lists.entries[0][0].AlbTitle = QStringLiteral("#A#A");
    lists.entries[2][20] = sampleEntry();
    lists.entries[2][20].AlbTitle = QStringLiteral("#B#B");
    QByteArray file;
    ASSERT_EQ(ListInfoFile::encode(lists, file), ListInfoFile::Status::Ok);
    // The placeholders are as long as the raw bytes, so no length field or offset moves.
    file.replace("#A#A", damaged);
    file.replace("#B#B", damaged);
    lists.count = {1, 0, 0};
    // Setting list 2's count to 0 in the file puts slot 20 beyond the count; decode then leaves
    // that slot empty.
    qToLittleEndian<int16_t>(0, file.data() + 39);

    AlbumLists read;
    ASSERT_EQ(ListInfoFile::decode(file, read), ListInfoFile::Status::Ok);
    EXPECT_EQ(read.entries[0][0].AlbTitle, fromCp932(damaged));
    EXPECT_EQ(read.entries[2][20], ListEntry());
    QByteArray again;
    ASSERT_EQ(ListInfoFile::encode(read, again), ListInfoFile::Status::Ok);
    // The raw bytes are written again only once: the slot in use keeps them, and the freed slot is
    // written empty.
    EXPECT_EQ(again.count(damaged), 1);
    // Slot 20 of list 2 is written empty: without its folder (17 bytes), title (4) and thumbnail (38).
    EXPECT_EQ(again.size(), file.size() - (17 + 4 + 38));

    AlbumLists back;
    ASSERT_EQ(ListInfoFile::decode(again, back), ListInfoFile::Status::Ok);
    EXPECT_EQ(back.count, read.count);
    // A second round trip gives back the same counts and records, so nothing drifts across
    // repeated saves.
    EXPECT_EQ(back.entries, read.entries);
}
