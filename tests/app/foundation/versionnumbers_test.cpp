/*
 * Tests the version helpers: IsNewerVersion against the running version, CompareVersionStrings,
 * and GetMajorMinorVersion. The expected results are taken from fixed case tables.
 */
#include "app/foundation/versionnumbers.h"

#include <gtest/gtest.h>

using namespace zv;

TEST(VersionNumbers, NewerThanTheRunningVersion)
{
    const struct
    {
        const char* version;
        bool newer;
    } cases[] = {
        {"5.3.0", true},  {"6.0.0", true}, {"5.2.9", false}, {"5.2.8", false}, {"4.9.9", false},  {"5.1.99", false},
        {"5.2.10", true}, {"6", false},    {"5.3", false},   {"6.0", true},    {"5.2.9.1", true}, {"", false},
    };
    for (const auto& c : cases) {
        const auto result = IsNewerVersion(QString::fromLatin1(c.version));
        ASSERT_TRUE(result.has_value()) << c.version;
        EXPECT_EQ(*result, c.newer) << c.version;
    }
    // An empty component or a non-numeric one makes IsNewerVersion return no value at all.
    EXPECT_FALSE(IsNewerVersion(QStringLiteral("5..1")).has_value());
    EXPECT_FALSE(IsNewerVersion(QStringLiteral("5.x.1")).has_value());
}

TEST(VersionNumbers, CompareVersionStrings)
{
    const struct
    {
        const char* a;
        const char* b;
        int result;
    } cases[] = {
        {"5.2.9", "5.0.0", 1}, {"4.8.2", "5.0.0", -1},      {"5.0", "5.0.0", 0},   {"5.2.9.1", "5.2.9", 1},
        {"", "5.0.0", -2},     {"5.0.0", "", -2},           {"5.x.0", "5.0.0", 0}, {"1.0.0", "5.0.0", -1},
        {"70000.0", "5", 0},   {"5.0.0.1.2", "5.0.0.1", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompareVersionStrings(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.result)
            << c.a << " vs " << c.b;
}

TEST(VersionNumbers, MajorMinor)
{
    // Everything up to the second dot is kept; input with fewer than two dots comes back
    // unchanged, including a trailing dot.
    EXPECT_EQ(GetMajorMinorVersion(QStringLiteral("5.2.9")), QStringLiteral("5.2"));
    EXPECT_EQ(GetMajorMinorVersion(QStringLiteral("5.2")), QStringLiteral("5.2"));
    EXPECT_EQ(GetMajorMinorVersion(QStringLiteral("5.2.")), QStringLiteral("5.2."));
    EXPECT_EQ(GetMajorMinorVersion(QStringLiteral("5")), QStringLiteral("5"));
    EXPECT_EQ(GetMajorMinorVersion(QStringLiteral("5.2.9.1")), QStringLiteral("5.2"));
}
