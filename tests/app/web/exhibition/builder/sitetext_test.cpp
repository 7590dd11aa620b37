/*
 * Checks the builder's pure text rules case by case, each test a table or list of inputs with the
 * exact string or number expected. How numbers and colours become page text, how a comment's
 * height is reckoned from characters per line, how page and image file names are formed from a
 * prefix, and how numbered placeholders in a page template are filled or refused are each pinned
 * down. None of it touches files or a browser.
 */
#include "app/web/exhibition/builder/pageexpansion.h"
#include "app/web/exhibition/builder/sitenames.h"
#include "app/web/exhibition/builder/sitetext.h"
#include "platform/text/crlf.h"

#include <gtest/gtest.h>

using namespace zv::exhibition;

namespace {
using zv::kCrLf;
}

TEST(SiteText, FullWidthDigitsAndTrims)
{
    // Each digit is mapped on its own, so 10 gives "１０"; an empty string, a string with a letter
    // and a negative number all give an empty result.
    EXPECT_EQ(ToFullWidthDigits(7), QStringLiteral("７"));
    EXPECT_EQ(ToFullWidthDigits(10), QStringLiteral("１０"));
    EXPECT_EQ(ToFullWidthDigits(300), QStringLiteral("３００"));
    EXPECT_EQ(ToFullWidthDigits(QString()), QString());
    EXPECT_EQ(ToFullWidthDigits(QStringLiteral("1a")), QString());
    EXPECT_EQ(ToFullWidthDigits(-1), QString());

    // A leading ideographic space and a trailing ASCII space: TrimBlanks removes both,
    // TrimHalfWidthBlanks only the ASCII one.
    const QString title = QStringLiteral("\u3000夕焼け ");
    EXPECT_EQ(TrimBlanks(title), QStringLiteral("夕焼け"));
    EXPECT_EQ(TrimHalfWidthBlanks(title), QStringLiteral("\u3000夕焼け"));
    // Blanks, CR LF and ideographic spaces together trim to nothing; blanks inside the text stay.
    EXPECT_EQ(TrimBlanks(QStringLiteral(" \r\n \u3000\n")), QString());
    EXPECT_EQ(TrimBlanks(QStringLiteral(" a b\r\n")), QStringLiteral("a b"));
}

TEST(SiteText, LineBreaksAndEscapes)
{
    // Each CR LF becomes "<br />" and trailing CR LF pairs are dropped, so "a, b" and two breaks
    // give "a<br />b". A lone LF or CR is left as it is.
    EXPECT_EQ(LineBreaksToHtml("a" + kCrLf + "b" + kCrLf + kCrLf), QStringLiteral("a<br />b"));
    EXPECT_EQ(LineBreaksToHtml(QStringLiteral("a\nb")), QStringLiteral("a\nb"));
    EXPECT_EQ(LineBreaksToHtml(QStringLiteral("a\rb")), QStringLiteral("a\rb"));
    // The user's markup becomes text; the line breaks still turn into breaks afterwards.
    EXPECT_EQ(LineBreaksToHtml(HtmlText("\"<b>&" + kCrLf + "x")), QStringLiteral("&quot;&lt;b&gt;&amp;<br />x"));
}

// ColorToHashHex takes the colour field by reference and writes the clamped value back, so each
// case checks both the text and the stored field.
TEST(SiteText, ColorToHashHexClampsTheField)
{
    struct Case
    {
        int32_t in;
        const char* text;
        int32_t stored;
    } cases[] = {
        {238 + 233 * 256 + 216 * 65536, "#EEE9D8", 238 + 233 * 256 + 216 * 65536},
        {0x00FF00, "#00FF00", 0x00FF00},
        {0x1000000, "#FFFFFF", 0xFFFFFF},
        {-1, "#000000", 0},
        {int32_t(0x80000005), "#000000", 0},
    };
    // The low byte is red: 238 + 233 x 256 + 216 x 65536 gives "#EEE9D8". Anything above 0xFFFFFF
    // becomes white and any negative value becomes black, and the field is rewritten to match.
    for (const Case& c : cases) {
        int32_t field = c.in;
        EXPECT_EQ(ColorToHashHex(field), QLatin1String(c.text)) << c.in;
        EXPECT_EQ(field, c.stored);
    }
}

TEST(SiteText, NumberTexts)
{
    // Whole values lose their decimals and others keep up to six significant digits, so 1.3106796
    // gives "1.31068"; float, double and integer overloads agree.
    EXPECT_EQ(NumberText(100.0f), QStringLiteral("100"));
    EXPECT_EQ(NumberText(82.5f), QStringLiteral("82.5"));
    EXPECT_EQ(NumberText(1.3106796f), QStringLiteral("1.31068"));
    EXPECT_EQ(NumberText(-3.0f), QStringLiteral("-3"));
    EXPECT_EQ(NumberText(82.5), QStringLiteral("82.5"));
    EXPECT_EQ(NumberText(int64_t(-12)), QStringLiteral("-12"));
}

TEST(SiteText, CommentTextHeight)
{
    // In class F the height is 42 for one line, 65 for two and 87 for three. 40 characters at 18
    // per line need three lines and give 87, and a CR LF ends a line, so "ab", CR LF, "cd" takes
    // two. An unknown class letter gives 20 whatever the text.
    const CommentMetrics beside{100, 98, 600};
    struct Case
    {
        const char* what;
        CommentMetrics m;
        QString text;
        const char* cls;
        bool below;
        int height;
    } cases[] = {
        {"40 characters, 18 per line: 3 lines", beside, QString(40, QLatin1Char('x')), "F", false, 87},
        {"a CR LF ends the first line", beside, "ab" + kCrLf + "cd", "F", false, 65},
        {"empty comment is one line", beside, QString(), "F", false, 42},
        {"18 characters fill one line", beside, QString(18, QLatin1Char('x')), "F", false, 42},
        {"19 characters need two", beside, QString(19, QLatin1Char('x')), "F", false, 65},
        {"other letter", beside, QStringLiteral("abc"), "X", false, 20},
        // Below, class F, image fits: (98 x 8.6 - 10) / 21 = 39.7 -> 40 per line.
        {"below: 40 per line", {100, 98, 700}, QString(40, QLatin1Char('x')), "F", true, 42},
        {"below: 41 need two", {100, 98, 700}, QString(41, QLatin1Char('x')), "F", true, 65},
        // Wider image than the table: (1000 - 10) / 21 = 47.1 -> 47 per line.
        {"below, image wider than the table", {100, 98, 1000}, QString(47, QLatin1Char('x')), "F", true, 42},
        // Half font: c = 10.5, line height 11.183.
        {"font 50 %", {50, 98, 600}, QString(36, QLatin1Char('x')), "F", false, 42},
        {"class L below: 29 per line", {100, 98, 400}, QString(29, QLatin1Char('x')), "L", true, 42},
        {"class L below: 30 need two", {100, 98, 400}, QString(30, QLatin1Char('x')), "L", true, 65},
        {"no room beside the image: one character a line", {100, 50, 600}, QStringLiteral("abc"), "F", false, 87},
    };
    // The class letter is passed as text and the last argument chooses the comment below the image
    // over beside it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CommentTextHeight(c.m, c.text, QLatin1String(c.cls), c.below), c.height);
    }
}

TEST(SiteText, FilePrefixCheck)
{
    // Letters, digits, '-' and '.' pass, as does an empty prefix; each refused prefix holds an
    // underscore, a non-ASCII letter, a blank or a slash.
    for (const char* ok : {"pic-", "Pic01.", "", "A-z.9"})
        EXPECT_TRUE(IsValidFilePrefix(QString::fromUtf8(ok))) << ok;
    for (const char* bad : {"my.album_", "絵", "a b", "a/b"})
        EXPECT_FALSE(IsValidFilePrefix(QString::fromUtf8(bad))) << bad;
}

TEST(SiteNames, PageAndImageNames)
{
    // The picture index is zero-based and written one-based, so index 11 gives "12"; the class
    // letter and the optional suffix follow it.
    EXPECT_EQ(DisplayPageFileName("pic-", 0, "F", ""), QStringLiteral("pic-1F.html"));
    EXPECT_EQ(DisplayPageFileName("pic-", 0, "F", "E"), QStringLiteral("pic-1FE.html"));
    EXPECT_EQ(DisplayPageFileName("pic-", 11, "E", "E"), QStringLiteral("pic-12EE.html"));
    EXPECT_EQ(DisplayPageFileName("album07", 2, "L", ""), QStringLiteral("album073L.html"));
    EXPECT_EQ(ThumbnailPageFileName("pic-", 0), QStringLiteral("pic-th1.html"));
    // The thumbnail name drops the prefix's trailing digits: "album07" gives "album", and "2024"
    // leaves nothing, giving "th1.html".
    EXPECT_EQ(ThumbnailPageFileName("album07", 9), QStringLiteral("albumth10.html"));
    EXPECT_EQ(ThumbnailPageFileName("photo2", 0), QStringLiteral("phototh1.html"));
    EXPECT_EQ(ThumbnailPageFileName("2024", 0), QStringLiteral("th1.html"));
    EXPECT_EQ(imageFileName("pic-", 11, "F.jpg"), QStringLiteral("pic-12F.jpg"));
    // Seven image folders, with the thumbnails' folder last.
    ASSERT_EQ(imageFolders().size(), 7);
    EXPECT_EQ(imageFolders().last().folder, QStringLiteral("imageTH"));
}

TEST(PageExpansion, Placeholders)
{
    // 28 values "v0" to "v27", as many as the highest placeholder a display template may use.
    QStringList values;
    for (int i = 0; i < 28; ++i)
        values << QStringLiteral("v%1").arg(i);
    values[5] = QStringLiteral("<<1>>"); // a value is never scanned again
    struct Case
    {
        const char* what;
        const char* tmpl;
        const char* out;
    } cases[] = {
        {"no placeholder", "<html> a < b > c </html>", "<html> a < b > c </html>"},
        {"twice in a row", "<<3>><<3>>", "v3v3"},
        {"blanks around the digits", "[<< 3 >>]", "[v3]"},
        {"ends with a placeholder", "x<<27>>", "xv27"},
        {"unclosed", "A<<B", "A<<B"},
        {"unclosed after a placeholder", "<<0>>A<<B", "v0A<<B"},
        {"value holding markers", "<<5>>", "<<1>>"},
        {"empty template", "", ""},
        {"one character", "x", "x"},
        {"a lone > after a placeholder", "<<1>>>", "v1>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case is expected to fail only when its output is null; every case listed here expects
        // success.
        const Expansion e = ExpandTemplate(QString::fromUtf8(c.tmpl), values);
        if (c.out) {
            EXPECT_TRUE(e.ok);
            EXPECT_EQ(e.text, QString::fromUtf8(c.out));
        } else {
            EXPECT_FALSE(e.ok);
        }
    }
}

TEST(PageExpansion, UnresolvablePlaceholdersFail)
{
    // A placeholder's number must be below the number of values: 28 values allow <<24>>, 24 do
    // not.
    const QStringList display(28, QStringLiteral("v"));
    const QStringList other(24, QStringLiteral("v"));
    // Each bad placeholder fails the whole expansion, and the Expansion reports it as written,
    // including the extra markers in "<<<<3>>".
    for (const char* bad : {"<<x>>", "<<>>", "<<28>>", "<<-1>>", "<<<<3>>", "<<1.5>>"}) {
        const Expansion e = ExpandTemplate(QStringLiteral("a") + QLatin1String(bad), display);
        EXPECT_FALSE(e.ok) << bad;
        EXPECT_EQ(e.placeholder, QLatin1String(bad));
    }
    EXPECT_TRUE(ExpandTemplate(QStringLiteral("<<24>>"), display).ok);
    EXPECT_FALSE(ExpandTemplate(QStringLiteral("<<24>>"), other).ok);
}
