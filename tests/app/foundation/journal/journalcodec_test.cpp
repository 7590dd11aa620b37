// Each record of the journal read alone, as the program writes it and as older versions did:
// a field of another type, or one the program always writes left out, makes the record none.

#include "app/foundation/journal/journalcodec.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <functional>

namespace zv {
namespace {

using namespace journal;

// Wraps the text in brackets so that fromJson accepts a bare string or number as well as an object
// or array, then takes that single element back out.
QJsonValue json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

// One table row: the label printed on failure, a reader reduced to whether it produced a record,
// the JSON text, and whether the reader is expected to accept it.
struct RecordCase
{
    const char* what;
    std::function<bool(const QJsonValue&)> reads;
    const char* text;
    bool valid;
};

// Each lambda turns its reader's optional into a bool, so that all four readers fit the one
// std::function type in RecordCase.
const auto identity = [](const QJsonValue& v) { return readIdentity(v).has_value(); };
const auto step = [](const QJsonValue& v) { return readFileStep(v).has_value(); };
const auto folder = [](const QJsonValue& v) { return readFolder(v).has_value(); };
const auto album = [](const QJsonValue& v) { return readAlbum(v).has_value(); };

// Rows for the older form omit fields, and the table expects them to be accepted. Rows with a
// wrong type or a dropped required field expect rejection. Identities with five or eleven parts
// are accepted, and one with six is rejected. "absent" is accepted as an identity but not as a
// folder's second element. An asideSize is accepted only when an aside is also present.
const RecordCase kRecords[] = {
    {"identity of now", identity, R"("f:2049:12:100:5:6:7:1000:uuid:ab:cd")", true},
    {"identity of an older version", identity, R"("f:2049:12:100:5")", true},
    {"identity absent", identity, R"("absent")", true},
    {"identity device 0", identity, R"("f:0:12:100:5")", false},
    {"identity of six parts", identity, R"("f:2049:12:100:5:6")", false},
    {"identity as a number", identity, "12", false},
    {"step", step, R"({"from":"/a/L1.jpg","to":"/b/L1.jpg","picture":0,"derived":false,"fromId":"f:1:2:3:4"})", true},
    {"step of an older version", step, R"({"from":"/a","to":"/b","picture":-1,"derived":true})", true},
    {"step with its aside size", step,
     R"({"from":"/a","to":"/b","picture":-1,"derived":false,"aside":"/b.zvold","asideSize":4})", true},
    {"step with a size and no aside", step, R"({"from":"/a","to":"/b","picture":-1,"derived":false,"asideSize":4})",
     false},
    {"step without derived", step, R"({"from":"/a","to":"/b","picture":0})", false},
    {"step with a path as a number", step, R"({"from":1,"to":"/b","picture":0,"derived":false})", false},
    {"folder", folder, R"(["/t/a","d:1:2:0:0"])", true},
    {"folder not recorded", folder, R"(["/t/a","absent"])", false},
    {"folder of one part", folder, R"(["/t/a"])", false},
    {"album", album,
     R"({"folder":"/a","destination":"/b","existed":true,"created":45000,"savedName":"s.afi","saved":"QUJD","ownInfo":true})",
     true},
    {"album of an older version", album,
     R"({"folder":"/a","destination":"/b","existed":false,"created":-1,"savedName":"","saved":""})", true},
    {"album whose saved bytes are no base64", album,
     R"({"folder":"/a","destination":"/b","existed":true,"created":1,"savedName":"s","saved":"Q$$"})", false},
    {"album whose records are no information", album,
     R"({"folder":"/a","destination":"/b","existed":true,"created":1,"savedName":"s","saved":"","records":"QUJD"})",
     false},
    {"album without existed", album, R"({"folder":"/a","destination":"/b","created":1,"savedName":"s","saved":""})",
     false},
};

// The fixture adds nothing; it exists so that TEST_P can take a RecordCase parameter.
class JournalRecord : public ::testing::TestWithParam<RecordCase>
{
};

TEST_P(JournalRecord, ReadsWhatTheProgramWritesAndNothingElse)
{
    const RecordCase& c = GetParam();
    // Streaming c.what names the failing row, since all rows share one test name.
    EXPECT_EQ(c.reads(json(c.text)), c.valid) << c.what;
}

// ValuesIn runs the test once for each row of kRecords.
INSTANTIATE_TEST_SUITE_P(Records, JournalRecord, ::testing::ValuesIn(kRecords));

// The readers together: a journal's records come back as they were written.
TEST(JournalRecord, AStepAndAnAlbumComeBackAsWritten)
{
    // The eleven-part fromId checks where fields land: the asserts below expect the inode from its
    // third part and the file system "uuid:x" rejoined from its last two parts.
    const auto f = readFileStep(json(
        R"({"from":"/a/L1.jpg","to":"/b/L1.jpg","picture":3,"derived":false,"fromId":"f:9:8:7:6:5:4:1000:uuid:x"})"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->from, QStringLiteral("/a/L1.jpg"));
    EXPECT_EQ(f->picture, 3);
    // With no aside in the JSON, asideSize is expected to read as -1.
    EXPECT_EQ(f->asideSize, -1);
    EXPECT_EQ(f->source.inode, 8u);
    EXPECT_EQ(f->source.fileSystem, QStringLiteral("uuid:x"));
    EXPECT_FALSE(f->replaced.present());
    const auto a = readAlbum(json(
        R"({"folder":"/a","destination":"/b","existed":true,"created":45000.5,"savedName":"s.afi","saved":"QUJD"})"));
    ASSERT_TRUE(a);
    // The base64 text "QUJD" is expected to come back as the bytes "ABC".
    EXPECT_EQ(a->saved, QByteArray("ABC"));
    // A fractional created value keeps its fraction rather than being truncated.
    EXPECT_EQ(a->created, 45000.5);
    // The JSON has no ownInfo key, so the record is expected to read it as false.
    EXPECT_FALSE(a->ownInfo);
}

} // namespace
} // namespace zv
