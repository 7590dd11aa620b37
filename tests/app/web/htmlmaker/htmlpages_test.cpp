// The texts and sizes of a made page: links, the thumbnail page, both display page forms,
// display-area limits, image sizes and the quality factor.
#include "app/web/htmlmaker/htmlpages.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zv;

namespace {

// Each non-empty base becomes a picture entry: work name base + ".JPG", made name base + ".jpg",
// title "t" + base. An empty base becomes a text area with the default settings. EntryN counts
// every base, so {"A", "", ""} gives three entries, of which only entry 0 is a picture.
std::unique_ptr<HtmlEntryList> pictures(const QStringList& bases)
{
    auto list = std::make_unique<HtmlEntryList>();
    for (int i = 0; i < bases.size(); ++i) {
        if (bases[i].isEmpty()) {
            list->EntryTextAreas[size_t(i)] = HtmlTextArea::defaults();
            continue;
        }
        list->EntryPics[size_t(i)].FileName = bases[i] + QStringLiteral(".JPG");
        list->EntryCreateNames[size_t(i)] = bases[i] + QStringLiteral(".jpg");
        list->EntryPics[size_t(i)].Title = QStringLiteral("t") + bases[i];
    }
    list->EntryN = int(bases.size());
    return list;
}

// Every line must end with CR LF, so splitting leaves one empty piece after the last ending. That
// piece is checked and dropped, and the list then holds exactly the page's lines. Empty text gives
// an empty list.
QStringList lines(const QString& text)
{
    QStringList l = text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(l.last(), QString()) << "every line ends with CR LF";
    l.removeLast();
    return l;
}

} // namespace

// The folder match ignores case, but the target's own case is kept. A sibling folder is reached
// through "../". A URL with a scheme in any case comes back as it is. Spaces and non-ASCII
// characters are percent-encoded as UTF-8. A target that has neither a leading "/" nor a scheme
// gives no link at all (nullopt), while the two other odd cases give an empty string.
TEST(HtmlPageTexts, RelativeLinks)
{
    const struct
    {
        const char* target;
        const char* base;
        std::optional<QString> expected;
    } cases[] = {
        {"/web/index.htm", "/web/album.htm", QStringLiteral("index.htm")},
        {"/web/2002/p2.htm", "/web/album.htm", QStringLiteral("2002/p2.htm")},
        {"/WEB/Index.htm", "/web/album.htm", QStringLiteral("Index.htm")},
        {"/out/web2/top.htm", "/out/web/album.htm", QStringLiteral("../web2/top.htm")},
        {"/web/index.htm", "/web/2002/album.htm", QStringLiteral("../index.htm")},
        {"HTTP://example.com/a", "/web/album.htm", QStringLiteral("HTTP://example.com/a")},
        {"https://example.com/b", "/web/album.htm", QStringLiteral("https://example.com/b")},
        {"/a", "/web/album.htm", QStringLiteral("")},
        {"/web/album.htm", "/web/album.htm", QStringLiteral("")},
        {"/web/写真 1.htm", "/web/album.htm", QStringLiteral("%E5%86%99%E7%9C%9F%201.htm")},
        {"xweb/top.htm", "/web/album.htm", std::nullopt},
    };
    // The target is streamed so that a failing case names itself.
    for (const auto& c : cases)
        EXPECT_EQ(MakeRelativeLink(QString::fromUtf8(c.target), QString::fromUtf8(c.base)), c.expected) << c.target;
}

// The default display area is 848 x 474; with no frame and a border it is 966 wide. The quality
// factor falls as the JPEG quality rises.
TEST(HtmlPageTexts, SizesAndQuality)
{
    HtmlPageCondition c;
    const DisplayLimits defaults = HtmlDisplayLimits(c);
    EXPECT_EQ(defaults.W, 848);
    EXPECT_EQ(defaults.H, 474);
    c.FrameUse = 0;
    c.DispBorder = 1;
    EXPECT_EQ(HtmlDisplayLimits(c).W, 966);

    EXPECT_EQ(JpegQualityFactor(70), 78);
    EXPECT_EQ(JpegQualityFactor(100), 2);
    EXPECT_EQ(JpegQualityFactor(10), 230);

    // 1600 x 1200 into 848 x 474: the height binds, so the width is 474 * 1600 / 1200 = 632.
    const DisplayImagePlan fitted = PlanDisplayImage(1600, 1200, defaults, HtmlPageCondition{});
    EXPECT_EQ(fitted.mode, DisplayImagePlan::Fit);
    EXPECT_EQ(fitted.w, 632);
    EXPECT_EQ(fitted.h, 474);

    HtmlPageCondition trim;
    trim.DispTriming = 1;
    // With trimming, 3000 x 2000 is resized to the full width of 966, giving a height of 2000 *
    // 966 / 3000 = 644. The 44 extra rows are split evenly, so 22 are cut from the top.
    const DisplayImagePlan trimmed = PlanDisplayImage(3000, 2000, {966, 600}, trim);
    EXPECT_EQ(trimmed.mode, DisplayImagePlan::Trim);
    EXPECT_EQ(trimmed.resizeW, 966);
    EXPECT_EQ(trimmed.resizeH, 644);
    EXPECT_EQ(trimmed.cropTop, 22);
    // With OverScan 1.0 the picture is not trimmed but fitted: the height binds, and the width is
    // 600 * 3000 / 2000 = 900.
    trim.OverScan = 1.0f;
    const DisplayImagePlan notTrimmed = PlanDisplayImage(3000, 2000, {966, 600}, trim);
    EXPECT_EQ(notTrimmed.w, 900);
    EXPECT_EQ(notTrimmed.h, 600);
    // A picture already inside the area is kept as it is.
    EXPECT_EQ(PlanDisplayImage(640, 480, {966, 600}, trim).mode, DisplayImagePlan::Keep);
    HtmlPageCondition noPages;
    noPages.FullFramePage = 0;
    // With FullFramePage 0, even 1200 x 500, which is wider than 966, is kept.
    EXPECT_EQ(PlanDisplayImage(1200, 500, {966, 600}, noPages).mode, DisplayImagePlan::Keep);

    // 900 x 600 into 160 x 120: the width binds, and 600 * 160 / 900 = 106.7 rounds to 107. For
    // 600 x 900 the height binds: 600 * 120 / 900 = 80. An exact 4:3 picture fills the whole box.
    EXPECT_EQ(ThumbnailSize(900, 600, 160, 120), (std::array<int, 2>{160, 107}));
    EXPECT_EQ(ThumbnailSize(600, 900, 160, 120), (std::array<int, 2>{80, 120}));
    EXPECT_EQ(ThumbnailSize(632, 474, 160, 120), (std::array<int, 2>{160, 120}));
}

TEST(HtmlPageTexts, ThumbnailPageOfTwoPictures)
{
    HtmlPageCondition c;
    c.PageFolder = QStringLiteral("/out");
    c.PageName = QStringLiteral("album");
    c.PageTitle = QStringLiteral("<b>x</b> & <script>document.title='x'</script>");
    auto list = pictures({QStringLiteral("AJPG"), QStringLiteral("BJPG")});
    // Links are made relative to the page's own path. The pictures' pages and thumbnails are
    // expected in a folder named after the page ("album/...").
    const auto page = BuildThumbnailPage(c, *list, QStringLiteral("/out/album.htm"));
    ASSERT_TRUE(page);
    const QStringList l = lines(*page);
    EXPECT_EQ(l.size(), 47);
    EXPECT_EQ(l[6], QStringLiteral("<TITLE>album</TITLE>"));
    EXPECT_FALSE(page->contains(QStringLiteral("<script>")));
    EXPECT_TRUE(page->contains(QStringLiteral("&lt;b&gt;x&lt;/b&gt; &amp; &lt;script&gt;")));
    EXPECT_TRUE(
        l.contains(QStringLiteral("      <TD align=\"center\" width=\"160\" height=\"120\"><A href=\"album/AJPG.htm\" "
                                  "name=\"AJPG\" target=\"_self\"><IMG src=\"album/imgthumb/S_AJPG.jpg\" "
                                  "border=\"0\"></A></TD>")));
    EXPECT_EQ(l[10], QStringLiteral("<TABLE width=\"640\" cellpadding=\"0\" border=\"1\">"));

    // Without a frame the root link is written relative to the page.
    c.FrameUse = 0;
    // Seen from /out/album.htm, /out2/top.htm becomes ../out2/top.htm.
    c.RootLink = QStringLiteral("/out2/top.htm");
    const auto rooted = BuildThumbnailPage(c, *list, QStringLiteral("/out/album.htm"));
    ASSERT_TRUE(rooted);
    EXPECT_TRUE(rooted->contains(QStringLiteral("href=\"../out2/top.htm\"")));
}

TEST(HtmlPageTexts, TextAreasKeepTheirMarkupAndTheirOwnTags)
{
    HtmlPageCondition c;
    c.PageName = QStringLiteral("p");
    auto list = pictures({QStringLiteral("A"), QString(), QString()});
    // The markup in the text is kept, and each CR LF becomes <BR>. A font flag of -1 wraps the
    // text in its tag: bold gives <B>, and italic with strikethrough gives <I><S> in that order.
    list->EntryTextAreas[1].Text = QStringLiteral("<i>y</i>\r\nz\r\n");
    list->EntryTextAreas[1].FontBold = -1;
    list->EntryTextAreas[2].Text = QStringLiteral("w");
    list->EntryTextAreas[2].FontItalic = -1;
    list->EntryTextAreas[2].FontStrikethru = -1;
    const auto page = BuildThumbnailPage(c, *list, QStringLiteral("/out/p.htm"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->contains(QStringLiteral(
        "<TD><B><FONT color=\"#000000\" face=\"ＭＳ Ｐゴシック\" size=\"2\"><i>y</i><BR>z<BR></FONT></B></TD>")));
    EXPECT_TRUE(page->contains(
        QStringLiteral("<TD><I><S><FONT color=\"#000000\" face=\"ＭＳ Ｐゴシック\" size=\"2\">w</FONT></S></I></TD>")));
    // The picture's cell beside the text areas spans two rows and keeps the thumbnail size.
    EXPECT_TRUE(page->contains(QStringLiteral("      <TD rowspan=\"2\" align=\"center\" valign=\"middle\" "
                                              "bgcolor=\"#FFFFFF\" width=\"160\" height=\"120\">")));
}

TEST(HtmlPageTexts, DisplayPages)
{
    HtmlPageCondition c;
    c.PageName = QStringLiteral("album");
    auto two = pictures({QStringLiteral("AJPG"), QStringLiteral("BJPG")});
    // This is the table form of the display page for the first of two pictures; its counter reads
    // "1/2".
    const QStringList table = lines(BuildTableDisplayPage(c, *two, 0));
    EXPECT_EQ(table.size(), 48);
    EXPECT_EQ(table[27], QStringLiteral("            <TD>1/2</TD>"));
    EXPECT_EQ(table[38], QStringLiteral("<TABLE cellspacing=\"0\" cellpadding=\"0\" border=\"0\" > "));

    // Text areas are skipped by the arrows but counted in the number.
    auto twelve = pictures({"E1", "E2", "", "E4", "E5", "E6", "E7", "E8", "E9", "E10", "E11", "E12"});
    // Entry 2 is a text area, so the next arrow from entry 1 goes to E4. The count of 12 still
    // includes the text area.
    const QString second = BuildTableDisplayPage(c, *twelve, 1);
    EXPECT_TRUE(second.contains(QStringLiteral("<A href=\"E4.htm\"")));
    EXPECT_TRUE(second.contains(QStringLiteral("<TD>2/12</TD>")));
    // Going back from E4 skips the text area and lands on E2. Going back from the first entry
    // wraps round to E12.
    EXPECT_TRUE(BuildTableDisplayPage(c, *twelve, 3).contains(QStringLiteral("<A href=\"E2.htm\"")));
    EXPECT_TRUE(BuildTableDisplayPage(c, *twelve, 0).contains(QStringLiteral("<A href=\"E12.htm\"")));

    HtmlPageCondition layer;
    layer.PageName = QStringLiteral("album");
    layer.StyleSheet = 1;
    layer.FrameUse = 0;
    layer.DispBorder = 1;
    layer.DispCellpadding = 4;
    // In the layer form the positions come from the width and height passed in. At 900 wide the
    // picture's DIV sits at left 37; at 1200 a block sits at left 8 instead.
    const QString page = BuildLayerDisplayPage(layer, *two, 0, 900, 500);
    EXPECT_TRUE(page.contains(QStringLiteral("top : 13px;left : 837px;\r\n  position : absolute;\r\n  z-index : 3;")));
    EXPECT_TRUE(page.contains(QStringLiteral("top : 13px;left : 912px;")));
    EXPECT_TRUE(page.contains(QStringLiteral("top : 13px;left : 867px;")));
    EXPECT_TRUE(page.contains(QStringLiteral("<DIV style=\"top : 8px;left : 37px;")));
    EXPECT_TRUE(BuildLayerDisplayPage(layer, *two, 0, 1200, 500).contains(QStringLiteral("left : 8px;")));
}

TEST(HtmlPageTexts, PageBytesAreCp932WithReferencesForTheRest)
{
    // Characters CP932 has are written as its bytes ("あ" is 0x82 0xA0). The rest become decimal
    // references: U+1F600 is written &#128512;.
    EXPECT_EQ(PageBytes(QStringLiteral("あA")), QByteArray("\x82\xA0"
                                                           "A"));
    EXPECT_EQ(PageBytes(QStringLiteral("x😀y")), QByteArray("x&#128512;y"));
}
