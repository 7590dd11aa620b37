/*
 * Checks that fontFamilyFor maps Japanese gothic face names, whether written full-width or in
 * lower-case ASCII, to Noto CJK families and returns an unknown family unchanged.
 */
#include "platform/text/fontalias.h"

#include <gtest/gtest.h>

using namespace zv;

TEST(FontAlias, JapaneseGothicFacesMapToNoto)
{
    EXPECT_EQ(fontFamilyFor(QStringLiteral("ＭＳ Ｐゴシック")), QStringLiteral("Noto Sans CJK JP"));
    EXPECT_EQ(fontFamilyFor(QStringLiteral("ms pgothic")), QStringLiteral("Noto Sans CJK JP"));
    EXPECT_EQ(fontFamilyFor(QStringLiteral("ＭＳ ゴシック")), QStringLiteral("Noto Sans Mono CJK JP"));
    EXPECT_EQ(fontFamilyFor(QStringLiteral("DejaVu Serif")), QStringLiteral("DejaVu Serif"));
}
