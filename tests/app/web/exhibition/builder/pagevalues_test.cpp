/*
 * Checks the page-value builders of the exhibition site. DisplayPageValues and EnlargedPageValues
 * return fixed-length lists of strings (28 and 24 entries), one per template entry, and
 * ThumbnailPageValues returns the entries of a thumbnail page; all are taken from the PdsRecords
 * settings and the album's picture table. The display builder also writes the comment width,
 * comment font and background colour it settles on back into the picture's settings, and the tests
 * read them from there afterwards. TopPageLink makes the relative link from the site root to a top
 * page.
 */
#include "app/web/exhibition/builder/pagevalues.h"

#include "platform/text/crlf.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zv;
using namespace zv::exhibition;

namespace {

using zv::kCrLf;

// Minimal records for a test: PicCount, the file prefix "pic-", and default picture settings for
// the first picCount entries. The picture table is value-initialised and the album is left at its
// defaults.
struct Values
{
    std::unique_ptr<PdsRecords> records = std::make_unique<PdsRecords>();
    orvi::AlbumInfo album;
    orvi::PictureTable pics{};

    explicit Values(int picCount)
    {
        records->PdsInfo.PicCount = int16_t(picCount);
        records->PdsInfo.FilePrefix = QStringLiteral("pic-");
        for (int i = 0; i < picCount; ++i)
            records->PdsPictures[size_t(i)] = PdsPictureSetting{};
    }
    PdsPictureSetting& pic(int i) { return records->PdsPictures[size_t(i)]; }
    // Stores the framed sizes for the three display kinds in F, E, L order. The smaller two are
    // scaled by 668/860 and 500/860 with integer division, so a width of 715 gives 715, 555 and
    // 415.
    void framed(int i, int w, int h)
    {
        pic(i).FramedW = {int16_t(w), int16_t(w * 668 / 860), int16_t(w * 500 / 860)};
        pic(i).FramedH = {int16_t(h), int16_t(h * 668 / 860), int16_t(h * 500 / 860)};
    }
};

} // namespace

TEST(DisplayPageValues, TopMarginAndLayout)
{
    // Heights 602 and 601 mark where the comment moves from beside the picture to below it.
    // Heights 700 and 701 show that the margin may end in a half. The manual row expects 98, the
    // width the beside rows also show.
    struct Case
    {
        const char* what;
        int w, h, auto_;
        QString comment;
        const char* margin;
        int width;
        float font;
    } cases[] = {
        {"below, one-line comment", 715, 536, 1, QStringLiteral("短い説明"), "144", 90, 100},
        {"beside", 500, 700, 1, QString(), "83", 98, 100},
        {"beside, odd height gives a half", 500, 701, 1, QString(), "82.5", 98, 100},
        {"height 602 is beside", 500, 602, 1, QString(), "132", 98, 100},
        {"height 601 is below", 500, 601, 1, QString(), "111", 75, 100},
        {"manual keeps the stored width", 715, 536, 0, QStringLiteral("短い説明"), "144", 98, 100},
        // Too tall for any comment below it: the font falls by 5 to 5, the margin stays 0.
        {"no room below", 900, 850, 1, QStringLiteral("x"), "0", 100, 5},
        {"a long comment rises the width, then lowers the font", 715, 536, 1, QString(3000, QChar(0x3042)), "16", 98,
         40},
    };
    // Each case reads slot 0 of the width and font percents, the slot the F page uses. e[2] is the
    // top margin, e[9] the comment width and e[22] the comment font.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Values v(3);
        v.records->PdsInfo.AutoCommentLayout = int16_t(c.auto_);
        v.framed(0, c.w, c.h);
        v.pics[0].Comment = c.comment;
        const QStringList e = DisplayPageValues(*v.records, v.pics, 0, QStringLiteral("F"));
        ASSERT_EQ(e.size(), 28);
        EXPECT_EQ(e[2], QLatin1String(c.margin));
        EXPECT_EQ(e[9], QString::number(c.width));
        // The computed width and font are written back into the setting, so they are found there
        // after the call.
        EXPECT_EQ(v.pic(0).CommentWidthPercent[0], c.width);
        EXPECT_EQ(v.pic(0).CommentFontPercent[0], c.font);
        EXPECT_EQ(e[22], QString::number(c.font));
        // Entries 5 and 8 stay "0", and 6, 7 and 10 stay empty, whatever the layout.
        EXPECT_EQ(e[5], QStringLiteral("0"));
        EXPECT_EQ(e[8], QStringLiteral("0"));
        EXPECT_TRUE(e[6].isEmpty() && e[7].isEmpty() && e[10].isEmpty());
    }
}

TEST(DisplayPageValues, CommentCellAndLinks)
{
    Values v(12);
    v.framed(0, 500, 700); // beside
    // The F page reads slot 0: vertical 1 becomes valign middle and horizontal 2 becomes align
    // right in the cell checked below.
    v.pic(0).CommentVPos[0] = 1;
    v.pic(0).CommentHPos[0] = 2;
    v.pics[0].Comment = QStringLiteral(" 一行\r\n二行\r\n");
    v.pics[0].Title = QStringLiteral("\u3000夕日 ");
    // The comment loses its leading blank and its trailing line break, and its inner CRLF becomes
    // <br />. The title loses its ideographic and ASCII blanks and gains the full-width number
    // "１、".
    QStringList e = DisplayPageValues(*v.records, v.pics, 0, QStringLiteral("F"));
    EXPECT_EQ(e[15], QStringLiteral("<td valign=\"middle\" align=\"right\"><p>一行<br />二行</p></td>") + kCrLf);
    EXPECT_EQ(e[0], QStringLiteral("１、夕日"));
    EXPECT_EQ(e[11], QStringLiteral("pic-1FE.html"));
    EXPECT_EQ(e[12], QStringLiteral("imageF/pic-1F.jpg"));
    EXPECT_EQ(e[18], QStringLiteral("image/dlogo.gif"));
    // This is picture 1 of 12, so the previous link wraps round to picture 12 and the next link
    // goes to picture 2.
    EXPECT_EQ(e[19], QStringLiteral("1/12"));
    EXPECT_EQ(e[20], QStringLiteral("pic-12F.html"));
    EXPECT_EQ(e[21], QStringLiteral("pic-2F.html"));
    // The last three entries link to picture 1's own L, E and F pages.
    EXPECT_EQ(e.mid(25, 3), (QStringList{"pic-1L.html", "pic-1E.html", "pic-1F.html"}));

    // Below the picture the cell opens a row of its own; blanks alone give no cell.
    v.framed(11, 715, 536);
    v.pics[11].Comment = QStringLiteral("x");
    // Slot 2 serves the L page. The value 7 in both positions gives a bare <td> with no alignment.
    v.pic(11).CommentVPos[2] = 7;
    v.pic(11).CommentHPos[2] = 7;
    e = DisplayPageValues(*v.records, v.pics, 11, QStringLiteral("L"));
    EXPECT_EQ(e[15], QStringLiteral("</tr>") + kCrLf + QStringLiteral("<tr>") + kCrLf +
                         QStringLiteral("<td><p>x</p></td>") + kCrLf);
    // From the last picture, the next link wraps round to the first.
    EXPECT_EQ(e[21], QStringLiteral("pic-1L.html"));
    v.pics[11].Comment = QStringLiteral(" \u3000\r\n");
    EXPECT_TRUE(DisplayPageValues(*v.records, v.pics, 11, QStringLiteral("L"))[15].isEmpty());

    v.records->PdsInfo.CopyrightText.clear();
    v.pic(0).BgColor = -5;
    e = DisplayPageValues(*v.records, v.pics, 0, QStringLiteral("E"));
    EXPECT_TRUE(e[23].isEmpty());
    EXPECT_EQ(e[24], QStringLiteral("background-color : #000000;"));
    EXPECT_EQ(v.pic(0).BgColor, 0);
}

TEST(EnlargedPageValues, Entries)
{
    Values v(12);
    v.framed(0, 700, 536);
    v.pic(0).EnlargedH = {573, 501, 333};
    v.pic(0).EnlargedW = {860, 668, 500};
    // For the E page, e[1] names the enlarged kind "EE", the image lies in imageEE, and e[13] is
    // the E slot of EnlargedW, 668.
    const QStringList e = EnlargedPageValues(*v.records, v.pics, 0, QStringLiteral("E"));
    ASSERT_EQ(e.size(), 24);
    EXPECT_EQ(e[1], QStringLiteral("EE"));
    EXPECT_EQ(e[2], QStringLiteral("83"));
    // A landscape framed size (700×536) gives padding only above and below; the portrait picture 2
    // at the end gets padding on all four sides.
    EXPECT_EQ(e[8], QStringLiteral("1px 0 1px 0"));
    EXPECT_EQ(e[11], QStringLiteral("pic-1E.html"));
    EXPECT_EQ(e[12], QStringLiteral("imageEE/pic-1EE.jpg"));
    EXPECT_EQ(e[13], QStringLiteral("668"));
    EXPECT_EQ(e[19], QStringLiteral("1/12"));
    EXPECT_EQ(e[20], QStringLiteral("pic-12E.html"));
    EXPECT_EQ(e[21], QStringLiteral("pic-2E.html"));
    // These entries stay empty on an enlarged page.
    for (int n : {3, 4, 5, 6, 7, 10, 15, 22})
        EXPECT_TRUE(e[n].isEmpty()) << n;
    v.framed(1, 536, 700);
    EXPECT_EQ(EnlargedPageValues(*v.records, v.pics, 1, QStringLiteral("L"))[8], QStringLiteral("1px 1px 1px 1px"));
}

TEST(ThumbnailPageValues, NavigationTablesAndRules)
{
    // 19 pictures are split over pages of 8, 8 and 3, four thumbnails to a row, each 160×120.
    Values v(19);
    PdsRecords& r = *v.records;
    r.PageCount = 3;
    const int counts[] = {8, 8, 3};
    for (int p = 0; p < 3; ++p) {
        r.PdsPages[size_t(p)] = PdsPageSetting{};
        r.PdsPages[size_t(p)].ThumbCount = int16_t(counts[p]);
        r.PdsPages[size_t(p)].ThumbsPerRow = 4;
        r.PdsPages[size_t(p)].ButtonTitle = QStringLiteral("その%1").arg(p + 1);
        r.PdsPages[size_t(p)].ButtonFontPercent = 100;
    }
    r.PdsPages[2].ButtonFontPercent = 80;
    r.PdsPages[2].ButtonSubTitle = QStringLiteral("sub");
    for (int i = 0; i < 19; ++i) {
        v.pic(i).ThumbImageW = 160;
        v.pic(i).ThumbImageH = 120;
    }
    v.pics[8].Title = QStringLiteral("a<b");

    // Page index 1 is the second page: its title part reads "(2/3)" and its thumbnails are
    // pictures 9 to 16.
    QStringList e = ThumbnailPageValues(r, v.album, v.pics, 1);
    EXPECT_EQ(e[1], QStringLiteral("(2/3)"));
    const QStringList nav = e[6].split(kCrLf, Qt::SkipEmptyParts);
    // With these settings the navigation holds a top-page item with an empty href and one item per
    // page. The current page is plain text and the others are links; a page's subtitle keeps its
    // own font percent.
    ASSERT_EQ(nav.size(), 4);
    EXPECT_EQ(nav[0], QStringLiteral("<li><a href=\"\" class=\"nav\">トップページ</a></li>"));
    EXPECT_EQ(nav[1], QStringLiteral("<li><a href=\"pic-th1.html\" class=\"nav\">その1<span></span></a></li>"));
    EXPECT_EQ(nav[2], QStringLiteral("<li>その2<span></span></li>"));
    EXPECT_EQ(
        nav[3],
        QStringLiteral(
            "<li><a href=\"pic-th3.html\" class=\"nav\">その3<span style = \"font-size : 80% ;\">sub</span></a></li>"));
    // Eight thumbnails at four a row make two tables. Picture 17 belongs to the next page and is
    // absent, and the title is HTML-escaped in the alt text.
    EXPECT_EQ(e[7].count(QStringLiteral("<table>")), 2);
    EXPECT_TRUE(e[7].contains(QStringLiteral("MM_openBrWindow4('pic-9');")));
    EXPECT_TRUE(e[7].contains(QStringLiteral("MM_openBrWindow4('pic-16');")));
    EXPECT_FALSE(e[7].contains(QStringLiteral("'pic-17'")));
    EXPECT_TRUE(e[7].contains(QStringLiteral("alt=\"９、a&lt;b\"")));
    // Both thumbnail classes get the same padding when a row is full.
    EXPECT_EQ(e[10], QStringLiteral(".album_img1{") + kCrLf +
                         QStringLiteral("padding : 35px 42px 10px 43px;/*絵の上の隙間*/") + kCrLf +
                         QStringLiteral("}") + kCrLf + QStringLiteral(".album_img2{") + kCrLf +
                         QStringLiteral("padding : 35px 42px 10px 43px;/*絵の上の隙間*/") + kCrLf +
                         QStringLiteral("}") + kCrLf);
    EXPECT_TRUE(e[15].isEmpty());
    EXPECT_EQ(e[11], QStringLiteral("#FFFFFF;"));
    EXPECT_EQ(e[12], QStringLiteral("font-size : 180%;"));
    EXPECT_EQ(e[13], QStringLiteral("font-size : 140%;"));

    // The last page: one short row, its gap from the three widths over twice four.
    e = ThumbnailPageValues(r, v.album, v.pics, 2);
    // Three thumbnails make three cells in one short row, and the side padding widens to 62 and
    // 63.
    EXPECT_EQ(e[7].count(QStringLiteral("<td ")), 3);
    EXPECT_TRUE(e[10].contains(QStringLiteral("padding : 35px 62px 10px 63px;")));
    EXPECT_TRUE(e[15].isEmpty());
    // With three a row the last page fills its row, and e[15] then carries a fixed height of
    // 550px.
    r.PdsPages[2].ThumbsPerRow = 3;
    EXPECT_EQ(ThumbnailPageValues(r, v.album, v.pics, 2)[15], QStringLiteral("height:550px;"));
}

TEST(ThumbnailPageValues, TopPageLink)
{
    // The link climbs from the root to the common parent and goes down to the top page. From
    // /home/u/web/a/b it climbs three folders to reach /home/u/index.html; a top page inside the
    // root itself is reached by climbing one folder and coming back down.
    EXPECT_EQ(TopPageLink(QStringLiteral("/web/album1"), QStringLiteral("/web/index.html")),
              QStringLiteral("../index.html"));
    EXPECT_EQ(TopPageLink(QStringLiteral("/web/album1"), QStringLiteral("/web/album1/top.html")),
              QStringLiteral("../album1/top.html"));
    EXPECT_EQ(TopPageLink(QStringLiteral("/home/u/web/a/b"), QStringLiteral("/home/u/index.html")),
              QStringLiteral("../../../index.html"));
    // A root typed with a closing slash is the same folder: its pages link to the same file.
    EXPECT_EQ(TopPageLink(QStringLiteral("/web/album1/"), QStringLiteral("/web/index.html")),
              QStringLiteral("../index.html"));
    EXPECT_EQ(TopPageLink(QStringLiteral("/web/album1//"), QStringLiteral("/web/album1/top.html")),
              QStringLiteral("../album1/top.html"));
}
