/*
 * Checks MoveOrder and ChangeOrder, which reorder the album's picture records. MoveOrder moves a
 * run of r pictures starting at puNo to the place of picture insNo. A move towards the end puts
 * the run after that picture, a move towards the start puts it before, and the index picture
 * follows its record. ChangeOrder sorts by a key named in any letter case, ascending or
 * descending. Pictures with equal keys keep their order, and date keys are checked against
 * CompareDates. A read-only album refuses both calls and keeps its Edited mark.
 */
#include "control/pictures/comparedates.h"
#include "control/pictures/pictureorder.h"
#include "tests/control/pictures/albumfixture.h"

#include <gtest/gtest.h>

using namespace orvi;
using zv::test::namesOf;
using zv::test::openAlbum;

namespace {

const QStringList kABCDE{"A", "B", "C", "D", "E"};

struct MoveCase
{
    const char* what;
    int16_t puNo, insNo, r;
    const char* result;
    int16_t index; // the index picture after the move (it starts at 0, picture A)
};

class MoveOrderTable : public ::testing::TestWithParam<MoveCase>
{
};

TEST_P(MoveOrderTable, MovesTheRunAndTheIndexFollows)
{
    const MoveCase& c = GetParam();
    ControlState state = openAlbum(kABCDE);
    int16_t insNo = c.insNo;
    int16_t r = c.r;
    // A case whose result equals the starting order counts as a refused move, and it must leave
    // Edited false.
    const bool moves = QString::fromLatin1(c.result) != QLatin1String("A B C D E");
    EXPECT_EQ(MoveOrder(state, c.puNo, insNo, r), moves ? PicOpStatus::Done : PicOpStatus::Refused);
    EXPECT_EQ(namesOf(state), QString::fromLatin1(c.result)) << c.what;
    EXPECT_EQ(state.Album.IndexPicNo, c.index) << c.what;
    EXPECT_EQ(state.Edited, moves);
}

// Moving A, picture 0, to picture 3 puts it after D. Moving D to picture 0 puts it before A. A
// target inside the run, a target equal to the start, a target at or beyond PicN and a negative
// start are all refused.
INSTANTIATE_TEST_SUITE_P(Order, MoveOrderTable,
                         ::testing::Values(MoveCase{"one towards the end", 0, 3, 1, "B C D A E", 3},
                                           MoveCase{"one towards the start", 3, 0, 1, "D A B C E", 1},
                                           MoveCase{"target inside the run", 1, 2, 2, "A B C D E", 0},
                                           MoveCase{"run of two towards the end", 0, 4, 2, "C D E A B", 3},
                                           MoveCase{"run of two towards the start", 3, 1, 2, "A D E B C", 0},
                                           MoveCase{"same place", 2, 2, 1, "A B C D E", 0},
                                           MoveCase{"target beyond PicN", 0, 5, 1, "A B C D E", 0},
                                           MoveCase{"negative start", -1, 2, 1, "A B C D E", 0}));

TEST(MoveOrder, IndexPictureInsideTheRunFollowsIt)
{
    ControlState state = openAlbum(kABCDE);
    state.Album.IndexPicNo = 4; // E
    int16_t insNo = 0, r = 2;
    // D and E move before A, and the index picture E lands at 1.
    ASSERT_EQ(MoveOrder(state, 3, insNo, r), PicOpStatus::Done);
    EXPECT_EQ(namesOf(state), "D E A B C");
    EXPECT_EQ(state.Album.IndexPicNo, 1);
    EXPECT_EQ(state.Pictures[1].Title, "t4"); // the whole record travels
}

TEST(MoveOrder, BadRunFailsAndReadOnlyIsRefused)
{
    ControlState state = openAlbum(kABCDE);
    int16_t insNo = 3, r = 0;
    // A run of zero pictures and a run reaching past the end (3 + 3 > 5) both fail with an error
    // message, not a refusal.
    EXPECT_EQ(MoveOrder(state, 0, insNo, r), PicOpStatus::Failed);
    EXPECT_EQ(state.ErrMsg, QStringLiteral("順番変更でエラーを起こしました"));
    r = 3; // 3 + 3 > 5
    insNo = 0;
    EXPECT_EQ(MoveOrder(state, 3, insNo, r), PicOpStatus::Failed);
    EXPECT_EQ(namesOf(state), "A B C D E");

    ControlState readOnly = openAlbum(kABCDE, false, QStringLiteral("readonly"));
    r = 1;
    insNo = 3;
    EXPECT_EQ(MoveOrder(readOnly, 0, insNo, r), PicOpStatus::Refused);
    EXPECT_EQ(namesOf(readOnly), "A B C D E");
    EXPECT_FALSE(readOnly.Edited);
}

// Album of pictures named p0.jpg, p1.jpg and so on, titled with the given strings in order.
ControlState titled(const QStringList& titles)
{
    QStringList names;
    for (qsizetype i = 0; i < titles.size(); ++i)
        names << QStringLiteral("p%1.jpg").arg(i);
    ControlState state = openAlbum(names);
    for (qsizetype i = 0; i < titles.size(); ++i)
        state.Pictures[size_t(i)].Title = titles[i];
    return state;
}

QString titlesOf(const ControlState& state)
{
    QStringList titles;
    for (int i = 0; i < state.Album.PicN; ++i)
        titles << QLatin1Char('[') + state.Pictures[size_t(i)].Title + QLatin1Char(']');
    return titles.join(QString());
}

TEST(ChangeOrder, TitlesIgnoreCaseAndEqualKeysKeepTheirOrder)
{
    ControlState up = titled({"b", "A", "", "a"});
    up.Album.IndexPicNo = 3; // "a"
    ASSERT_EQ(ChangeOrder(up, QStringLiteral("title")), PicOpStatus::Done);
    // Letter case is ignored, and "A" stays ahead of "a" because it came first. The empty title
    // sorts first, and the index picture follows "a" to 2.
    EXPECT_EQ(titlesOf(up), "[][A][a][b]");
    EXPECT_EQ(up.Album.IndexPicNo, 2);
    EXPECT_TRUE(up.Edited);

    ControlState down = titled({"b", "A", "", "a"});
    ASSERT_EQ(ChangeOrder(down, QStringLiteral("Title"), true), PicOpStatus::Done);
    // Descending order reverses the keys, yet "A" still precedes "a".
    EXPECT_EQ(titlesOf(down), "[b][A][a][]");
}

TEST(ChangeOrder, ExtensionAndPicArea)
{
    ControlState state = openAlbum({"a.JPG", "b.bmp", "c.jpg", "d"});
    ASSERT_EQ(ChangeOrder(state, QStringLiteral("Extension")), PicOpStatus::Done);
    // A name with no extension sorts first. a.JPG and c.jpg compare equal without regard to case
    // and keep their order.
    EXPECT_EQ(namesOf(state), "d b.bmp a.JPG c.jpg");

    ControlState areas = openAlbum({"wide", "tall", "small"});
    areas.Pictures[0].PicWidth = 640, areas.Pictures[0].PicHeight = 480;
    areas.Pictures[1].PicWidth = 480, areas.Pictures[1].PicHeight = 640;
    areas.Pictures[2].PicWidth = 10, areas.Pictures[2].PicHeight = 10;
    ASSERT_EQ(ChangeOrder(areas, QStringLiteral("PicArea")), PicOpStatus::Done);
    // wide and tall have equal areas, 307200 each, so they keep their order in both directions
    // while small moves.
    EXPECT_EQ(namesOf(areas), "small wide tall");
    ASSERT_EQ(ChangeOrder(areas, QStringLiteral("PicArea"), true), PicOpStatus::Done);
    EXPECT_EQ(namesOf(areas), "wide tall small");
}

TEST(ChangeOrder, DatesInOneSecondAreSeparateGroupsThatCompareEqual)
{
    // Dates are counted in days, so one second is 1/86400 of a day.
    const double second = 1.0 / 86400;
    ControlState state = openAlbum({"B1", "B2", "A"});
    state.Pictures[0].TakeDate = 38000.5;
    state.Pictures[1].TakeDate = 38000.5 + 0.3 * second;
    state.Pictures[2].TakeDate = 38000.5 - 5 * second;
    // Dates less than a second apart compare equal, and five seconds apart give -1 or 1.
    EXPECT_EQ(CompareDates(state.Pictures[0].TakeDate, state.Pictures[1].TakeDate), 0);
    EXPECT_EQ(CompareDates(state.Pictures[2].TakeDate, state.Pictures[0].TakeDate), -1);
    EXPECT_EQ(CompareDates(state.Pictures[0].TakeDate, state.Pictures[2].TakeDate), 1);
    ASSERT_EQ(ChangeOrder(state, QStringLiteral("TakeDate")), PicOpStatus::Done);
    // The earlier A comes first, and the two B pictures, which CompareDates calls equal, come out
    // as B2 then B1.
    EXPECT_EQ(namesOf(state), "A B2 B1");
}

TEST(ChangeOrder, UnknownKeyOnlyMarksEditedAndReadOnlyIsRefused)
{
    ControlState state = openAlbum({"E", "D", "C"});
    // An unknown key leaves the order as it was but still returns Done and sets Edited.
    ASSERT_EQ(ChangeOrder(state, QStringLiteral("Size")), PicOpStatus::Done);
    EXPECT_EQ(namesOf(state), "E D C");
    EXPECT_TRUE(state.Edited);

    ControlState readOnly = openAlbum({"E", "D", "C"}, false, kModeReadOnly);
    EXPECT_EQ(ChangeOrder(readOnly, QStringLiteral("FileName")), PicOpStatus::Refused);
    EXPECT_EQ(namesOf(readOnly), "E D C");
    EXPECT_FALSE(readOnly.Edited);
}

TEST(ChangeOrder, SelectionTravelsAndChangedFileMarksStay)
{
    ControlState state = openAlbum({"E", "D", "C"});
    state.Pictures[0].Selected = true;
    state.InvDispFile[0] = true;
    // Sorting on FILENAME moves each record's Selected flag with it. InvDispFile is kept per slot
    // and does not move with the records.
    ASSERT_EQ(ChangeOrder(state, QStringLiteral("FILENAME")), PicOpStatus::Done);
    EXPECT_EQ(namesOf(state), "C D E");
    EXPECT_TRUE(state.Pictures[2].Selected);
    EXPECT_FALSE(state.Pictures[0].Selected);
    EXPECT_TRUE(state.InvDispFile[0]);
    EXPECT_FALSE(state.InvDispFile[2]);
}

} // namespace
