// The numbers of the selected pictures and the focus picture as the paste captions and the
// questions show them: runs as ranges, 1-based, cut with ", ･･･".

#include "app/mainwindow/commands/selectednumbers.h"
#include "tests/app/mainwindow/thumbnails/thumbfixture.h"

namespace zv {
namespace {

class SelectedNumbersTest : public test::ThumbAlbum
{
};

TEST_F(SelectedNumbersTest, SelectedPicturesAndTheIncludedOneAsRanges)
{
    openAlbum(12);
    struct Case
    {
        QList<int> selected;
        int include;
        const char* text;
    } cases[] = {
        {{0, 2, 3, 4}, -1, "1, 3-5"},
        {{0, 1, 3}, -1, "1-2, 4"},
        {{4}, -1, "5"},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, -1, "1-10"},
        {{}, 7, "8"},
        {{3}, 2, "3-4"},
        {{}, -1, ""},
        {{11}, 0, "1, 12"},
    };
    for (const Case& c : cases) {
        for (int16_t i = 0; i < 12; ++i)
            orvi().setSelected(i, c.selected.contains(i));
        EXPECT_EQ(FormatSelectedNumbers(orvi(), c.include, 80), QString::fromUtf8(c.text)) << c.text;
    }
}

TEST_F(SelectedNumbersTest, LongTextIsCutAtTheLimit)
{
    openAlbum(60);
    for (int16_t i = 0; i < 60; i += 2)
        orvi().setSelected(i, true);
    const QString full = FormatSelectedNumbers(orvi(), -1, 0);
    ASSERT_GT(full.size(), 80);
    EXPECT_EQ(FormatSelectedNumbers(orvi(), -1, 80), full.left(80) + QStringLiteral(", ･･･"));
}

} // namespace
} // namespace zv
