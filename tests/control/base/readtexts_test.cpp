#include "control/base/readtexts.h"

#include <gtest/gtest.h>

using namespace orvi;

namespace {

QString damagedText(int n)
{
    return QStringLiteral("読%1").arg(n) + QChar(QChar::ReplacementCharacter);
}

QByteArray damagedBytes(int n)
{
    return zv::toCp932(QStringLiteral("読%1").arg(n)).value() + "\x80";
}

} // namespace

// A file full of damaged texts cannot make the table grow without end: the texts kept longest
// ago give way to new ones, and a text CP932 can write is never kept.
TEST(DamagedTexts, KeepsTheLatestTextsWithinItsBounds)
{
    const int count = DamagedTexts::kMaxTexts + 10;
    for (int n = 0; n < count; ++n)
        DamagedTexts::keep(damagedText(n), damagedBytes(n));
    EXPECT_FALSE(DamagedTexts::bytesOf(damagedText(0)).has_value());
    EXPECT_FALSE(DamagedTexts::bytesOf(damagedText(9)).has_value());
    EXPECT_EQ(DamagedTexts::bytesOf(damagedText(10)), damagedBytes(10));
    EXPECT_EQ(DamagedTexts::bytesOf(damagedText(count - 1)), damagedBytes(count - 1));

    // The first bytes kept for a text stay.
    DamagedTexts::keep(damagedText(count - 1), QByteArray("\xFD"));
    EXPECT_EQ(DamagedTexts::bytesOf(damagedText(count - 1)), damagedBytes(count - 1));

    DamagedTexts::keep(QStringLiteral("読"), QByteArray("\x93\xC7"));
    EXPECT_FALSE(DamagedTexts::bytesOf(QStringLiteral("読")).has_value());

    const QString huge = QString(DamagedTexts::kMaxBytes / 2, QChar(u'a')) + QChar(QChar::ReplacementCharacter);
    DamagedTexts::keep(huge, QByteArray(DamagedTexts::kMaxBytes / 2, 'a') + "\x80");
    EXPECT_FALSE(DamagedTexts::bytesOf(huge).has_value());
    EXPECT_TRUE(DamagedTexts::bytesOf(damagedText(count - 1)).has_value());
}
