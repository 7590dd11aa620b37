/*
 * Checks conversion between OLE colour integers and QColor. A plain value holds red in its low
 * byte, then green, then blue. A value with the top bit set is a system colour, looked up in the
 * given palette by its index, with black for an unknown index. readableBackground keeps a sample's
 * background unless the text colour cannot be read on it.
 */
#include "platform/text/olecolor.h"

#include <gtest/gtest.h>

using namespace zv;

TEST(OleColor, RedIsTheLowByte)
{
    EXPECT_EQ(oleColorToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(oleColorToQColor(0xFF0000), QColor(0, 0, 255));
    // 0x123456 splits from the low end into 0x56, 0x34 and 0x12, so red is 0x56 and blue is 0x12;
    // the next line packs it back the same way.
    EXPECT_EQ(oleColorToQColor(0x123456), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(qColorToOleColor(QColor(0x56, 0x34, 0x12)), 0x123456);
    // Without the top bit, 0xFFFFFF is a plain colour however high its value.
    EXPECT_FALSE(isSystemColor(0xFFFFFF));
}

TEST(OleColor, SystemColoursComeFromThePalette)
{
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::Button, QColor(1, 2, 3));
    palette.setColor(QPalette::Active, QPalette::Text, QColor(4, 5, 6));
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(7, 8, 9));
    EXPECT_TRUE(isSystemColor(int32_t(0x8000000F)));
    EXPECT_EQ(oleColorToQColor(int32_t(0x8000000F), palette), QColor(1, 2, 3));   // button face
    EXPECT_EQ(oleColorToQColor(int32_t(0x80000008), palette), QColor(4, 5, 6));   // window text
    EXPECT_EQ(oleColorToQColor(int32_t(0x8000000D), palette), QColor(7, 8, 9));   // highlight
    EXPECT_EQ(oleColorToQColor(int32_t(0x800000FE), palette), QColor(Qt::black)); // unknown index
}

// The sample keeps its background unless the text colour cannot be read on it; then it
// stands on black or white, whichever the text shows on.
TEST(OleColor, SampleBackgroundKeepsTheTextReadable)
{
    const QColor face(0xf0, 0xf0, 0xf0);
    const struct
    {
        const char* what;
        QColor text, background, drawnOn;
    } cases[] = {
        {"red on the button face", Qt::red, face, face},
        {"black on the button face", Qt::black, face, face},
        {"white on the button face", Qt::white, face, Qt::black},
        {"yellow on the button face", Qt::yellow, face, Qt::black},
        {"the button face on white", face, Qt::white, Qt::black},
        {"navy on a dark face", QColor(0, 0, 0x80), QColor(0x20, 0x20, 0x20), Qt::white},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readableBackground(c.text, c.background), c.drawnOn) << c.what;
}
