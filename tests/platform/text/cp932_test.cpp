#include "platform/text/cp932.h"

#include <gtest/gtest.h>

using namespace zv;

TEST(Cp932, EncodesJapaneseAndAsciiExactly)
{
    EXPECT_EQ(toCp932(QStringLiteral("旅行")), QByteArray::fromHex("97b78d73"));
    EXPECT_EQ(toCp932(QStringLiteral("IMG_0001.JPG")), QByteArray("IMG_0001.JPG"));
    EXPECT_EQ(toCp932(QStringLiteral("ｱ")), QByteArray::fromHex("b1")); // half-width katakana: one byte
    EXPECT_EQ(toCp932(QString()), QByteArray());
}

TEST(Cp932, RoundTripsEveryKindOfCharacter)
{
    const QString text = QStringLiteral("アルバム 写真①～ｶﾒﾗ\r\n髙 a,b:c");
    const auto bytes = toCp932(text);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(fromCp932(*bytes), text);
}

TEST(Cp932, RefusesWhatItCannotHoldInsteadOfReplacing)
{
    for (const QString& text :
         {QStringLiteral("Café.jpg"), QStringLiteral("写真😀"), QStringLiteral("한국"), QStringLiteral("a\u00e9")}) {
        EXPECT_FALSE(toCp932(text).has_value()) << text.toStdString();
        EXPECT_FALSE(isCp932Encodable(text));
    }
    EXPECT_TRUE(isCp932Encodable(QStringLiteral("旅行")));
}

TEST(Cp932, RefusesLookAlikesThatWouldReadBackAsAnotherCharacter)
{
    // The Windows code page holds the full-width tilde and the backslash; the wave dash and
    // the yen sign would come back as those, so a file name holding them would no longer match.
    EXPECT_EQ(toCp932(QStringLiteral("a～b")), QByteArray::fromHex("618160") + "b");
    EXPECT_FALSE(toCp932(QStringLiteral("a\u301Cb")).has_value());
    EXPECT_FALSE(toCp932(QStringLiteral("\u00A5100")).has_value());
    EXPECT_EQ(toCp932(QStringLiteral("C:\\x")), QByteArray("C:\\x"));
}

TEST(Cp932, DamagedBytesKeepTheRestOfTheText)
{
    // 0x80 is no CP932 character; a lead byte at the very end is incomplete.
    EXPECT_EQ(fromCp932(QByteArray("a\x80"
                                   "b")),
              QStringLiteral("a\uFFFDb"));
    EXPECT_EQ(fromCp932(QByteArray::fromHex("97b78d")), QStringLiteral("旅\uFFFD"));
    EXPECT_EQ(fromCp932(QByteArray()), QString());
}
