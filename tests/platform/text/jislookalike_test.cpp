/*
 * Checks that toWindowsLookAlikes replaces each listed typed character with its Windows
 * counterpart inside surrounding text, that CP932 then encodes the result with the expected bytes
 * and decodes it back unchanged, and that other characters pass through.
 */
#include "platform/text/cp932.h"
#include "platform/text/jislookalike.h"

#include <gtest/gtest.h>

namespace {

// The typed character, the one it must become, and the bytes CP932 holds that one as.
struct LookAlike
{
    char16_t typed;
    char16_t stored;
    QByteArray cp932;
};

// Each typed character becomes the Windows one, which CP932 holds as these bytes.
const LookAlike kLookAlikes[] = {
    {u'\u301C', u'\uFF5E', QByteArray("\x81\x60", 2)}, {u'\u2016', u'\u2225', QByteArray("\x81\x61", 2)},
    {u'\u2212', u'\uFF0D', QByteArray("\x81\x7C", 2)}, {u'\u00A2', u'\uFFE0', QByteArray("\x81\x91", 2)},
    {u'\u00A3', u'\uFFE1', QByteArray("\x81\x92", 2)}, {u'\u00AC', u'\uFFE2', QByteArray("\x81\xCA", 2)},
};

TEST(JisLookAlike, TypedCharactersBecomeTheWindowsOnesThatCp932Holds)
{
    for (const LookAlike& l : kLookAlikes) {
        const QString typed = QStringLiteral("10時") + QChar(l.typed) + QStringLiteral("12時");
        const QString stored = zv::toWindowsLookAlikes(typed);
        EXPECT_EQ(stored, QStringLiteral("10時") + QChar(l.stored) + QStringLiteral("12時")) << int(l.typed);
        const auto bytes = zv::toCp932(stored);
        ASSERT_TRUE(bytes.has_value()) << int(l.typed);
        // Containment rather than equality, since the text around the character encodes to bytes
        // of its own.
        EXPECT_TRUE(bytes->contains(l.cp932)) << int(l.typed);
        // What is read back is what was stored.
        EXPECT_EQ(zv::fromCp932(*bytes), stored);
    }
}

TEST(JisLookAlike, EveryOtherCharacterStaysAsItIs)
{
    // Already converted Windows forms and the ASCII tilde, hyphen and bar must not be taken for
    // typed characters.
    const QString text = QStringLiteral("Café ～∥－￠￡￢ 旅行 a-b|c ~");
    EXPECT_EQ(zv::toWindowsLookAlikes(text), text);
    EXPECT_EQ(zv::toWindowsLookAlikes(QString()), QString());
}

} // namespace
