// The journal's whole numbers (phase, trash numbers, picture indexes) are read only when the
// JSON number is one an int holds exactly; any other makes the journal damaged.
#include "app/foundation/journal/operationjournal.h"

#include <gtest/gtest.h>

#include <QByteArray>

using namespace zv;

namespace {

struct NumberCase
{
    const char* text; // the JSON number
    bool reads;       // an int holds it
    int value;        // then its value
};

const NumberCase kNumbers[] = {
    {"0", true, 0},
    {"2147483647", true, 2147483647},
    {"-2147483648", true, -2147483647 - 1},
    {"2147483648", false, 0},
    {"-2147483649", false, 0},
    {"4294967296", false, 0},
    {"1e300", false, 0},
    {"-1e300", false, 0},
    {"2.5", false, 0},
    {"-0.5", false, 0},
};

QByteArray journalWith(const char* phase, const char* trashNo, const char* picture)
{
    return QByteArray(R"({"kind":"trashDelete","phase":)") + phase +
           R"(,"source":"/a","sourceInfo":"/a","target":"/t","targetInfo":"/t",)"
           R"("pictures":[{"name":"L1.jpg","dest":"L1.jpg","trashNo":)" +
           trashNo + R"(}],"files":[{"from":"/a/L1.jpg","to":"/t/L1.jpg","picture":)" + picture +
           R"(,"derived":false}]})";
}

class JournalNumber : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(JournalNumber, ReadsOnlyWhatAnIntHolds)
{
    const NumberCase& c = GetParam();
    ASSERT_TRUE(OperationJournal::decode(journalWith("1", "2", "0"))) << "the journal around the number reads";
    for (int field = 0; field < 3; ++field) {
        const auto j = OperationJournal::decode(
            journalWith(field == 0 ? c.text : "1", field == 1 ? c.text : "2", field == 2 ? c.text : "0"));
        ASSERT_EQ(j.has_value(), c.reads) << c.text << " in field " << field;
        if (!j)
            continue;
        const int read = field == 0 ? j->phase : field == 1 ? j->pictures[0].trashNo : j->files[0].picture;
        EXPECT_EQ(read, c.value) << field;
    }
}

INSTANTIATE_TEST_SUITE_P(Numbers, JournalNumber, ::testing::ValuesIn(kNumbers));

} // namespace
