// A built site as a browser shows it: every page of a three-picture site loaded offscreen
// in the web engine, its code page, its texts, its images and its links.
#include "sitefixture.h"

#include "app/web/exhibition/builder/sitetext.h"
#include "tests/support/webprobe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QRectF>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

using namespace zv;
using namespace zv::exhibition;
using zv::exhibition::test::SiteFixture;

namespace {

// What the page shows, gathered after all of it loaded.
const char* kProbe = R"(JSON.stringify({
  charset: document.characterSet,
  title: document.title,
  text: document.body ? document.body.innerText : "",
  images: Array.from(document.images).map(i => ({src: i.getAttribute("src"), done: i.complete,
      w: i.naturalWidth, h: i.naturalHeight, aw: i.getAttribute("width"), ah: i.getAttribute("height")})),
  links: Array.from(document.querySelectorAll("a[href]")).map(a => ({href: a.getAttribute("href"),
      img: a.querySelector("img") ? a.querySelector("img").getAttribute("src") : ""})),
  sheets: Array.from(document.styleSheets).filter(s => s.href).length
}))";

// The JSON text script gives on the page once all of it loaded; an empty object when it did not load.
QJsonObject evaluate(const QString& path, const char* script)
{
    // A view of a desktop browser's size: the page is laid out at its width.
    QWebEngineView view;
    // The page is laid out 1280 CSS pixels wide, so where the long titles and the comment wrap in
    // the box test depends on this size; the thumbnail test reads the screen's size instead, which
    // this does not set.
    view.resize(1280, 960);
    view.show();
    // The view is local, so each call loads the page into a fresh view and throws it away on
    // return; nothing carries over from one page to the next.
    return zv::test::probePage(*view.page(), path, QString::fromLatin1(script));
}

// Gathers what a reader sees on one page through kProbe: its code page, title, body text, images
// with their natural and declared sizes, links and the number of linked style sheets.
QJsonObject probe(const QString& path)
{
    return evaluate(path, kProbe);
}

// Clicks every thumbnail of the page and gathers the pages the site's script opens.
const char* kThumbnailClicks = R"(JSON.stringify((() => {
  const opened = [];
  window.open = (page) => { opened.push(page); return {focus() {}}; };
  document.querySelectorAll("a[onclick]").forEach(a => a.click());
  return {opened: opened, screen: [screen.width, screen.height]};
})()))";

} // namespace

TEST(SitePagesInABrowser, EveryPageLoadsWithItsImagesAndLinks)
{
    SiteFixture site({qRgb(0, 0, 255), qRgb(0, 255, 0), qRgb(255, 0, 0)});
    // The title holds a quote, a tag and an ampersand; the first display page's title and the
    // thumbnail page's text must show them back as written, which only happens if the builder
    // escapes them.
    site.pics[0].Title = QStringLiteral("\"<b>&");
    // A comment with a CR LF inside; the second picture's page must show it as two lines.
    site.pics[1].Comment = QStringLiteral("海の色\r\n二行目");
    ASSERT_TRUE(site.build());
    const QStringList pages = site.rootFiles();
    // For three pictures the builder writes 19 files into the root; a page added or dropped by the
    // builder changes this count.
    ASSERT_EQ(pages.size(), 19);
    for (const QString& name : pages) {
        SCOPED_TRACE(name.toStdString());
        const QJsonObject shown = probe(site.root + QLatin1Char('/') + name);
        ASSERT_FALSE(shown.isEmpty());
        // The pages are written through the code page and must declare it, or the full-width
        // digits and the Japanese comment would come out garbled.
        EXPECT_EQ(shown.value("charset").toString(), QStringLiteral("Shift_JIS"));
        // The page's picture number in full-width digits came through the code page.
        const QString number = name.contains(QStringLiteral("th")) ? QStringLiteral("1") : name.mid(4, 1);
        // Thumbnail pages are checked for picture 1; a display page holds its number right after
        // the four-character prefix, so "pic-2F.html" gives "2" and its text must contain "２、".
        // This only reads single-digit numbers after "pic-".
        EXPECT_TRUE(shown.value("text").toString().contains(ToFullWidthDigits(number) + QStringLiteral("、")));
        // Only sheets loaded from an href count, so styles written inline into the page do not
        // satisfy this.
        EXPECT_GE(shown.value("sheets").toInt(), 1);
        for (const QJsonValue& v : shown.value("images").toArray()) {
            const QJsonObject image = v.toObject();
            SCOPED_TRACE(image.value("src").toString().toStdString());
            // complete with a natural width above zero means the file was found and decoded, not
            // just that the tag is there.
            EXPECT_TRUE(image.value("done").toBool());
            EXPECT_GT(image.value("w").toInt(), 0);
            // An image without a width attribute gives null from getAttribute and is skipped; one
            // that declares a size must declare exactly its natural size, so the page never scales
            // the file.
            if (!image.value("aw").isNull()) {
                EXPECT_EQ(QString::number(image.value("w").toInt()), image.value("aw").toString());
                EXPECT_EQ(QString::number(image.value("h").toInt()), image.value("ah").toString());
            }
        }
        for (const QJsonValue& v : shown.value("links").toArray()) {
            const QString href = v.toObject().value("href").toString();
            // Script links open pages through the site's script and are checked by the thumbnail
            // test; every other href is relative to the root and must name an existing file.
            if (href.isEmpty() || href.startsWith(QStringLiteral("javascript:")))
                continue;
            EXPECT_TRUE(QFileInfo::exists(site.root + QLatin1Char('/') + href)) << href.toStdString();
        }
    }

    // The first picture's page for the largest screen class, where the wrap-around of the arrow
    // buttons shows.
    const QJsonObject first = probe(site.root + QStringLiteral("/pic-1F.html"));
    EXPECT_EQ(first.value("title").toString(), QStringLiteral("１、\"<b>&"));
    QString left, right;
    for (const QJsonValue& v : first.value("links").toArray()) {
        const QJsonObject link = v.toObject();
        // The arrows are told apart by their button images, not by position on the page.
        if (link.value("img").toString() == QLatin1String("image/pds_leftbtn.gif"))
            left = link.value("href").toString();
        if (link.value("img").toString() == QLatin1String("image/pds_rightbtn.gif"))
            right = link.value("href").toString();
    }
    // From picture 1 the left arrow wraps to the last picture and the right arrow goes on to
    // picture 2.
    EXPECT_EQ(left, QStringLiteral("pic-3F.html"));
    EXPECT_EQ(right, QStringLiteral("pic-2F.html"));
    // innerText gives the comment's line break as "\n", so this holds only if the CR LF became a
    // break on the page.
    EXPECT_TRUE(probe(site.root + QStringLiteral("/pic-2E.html"))
                    .value("text")
                    .toString()
                    .contains(QStringLiteral("海の色\n二行目")));
    // The thumbnail page shows the same escaped title after the picture's full-width number.
    EXPECT_TRUE(probe(site.root + QStringLiteral("/pic-th1.html"))
                    .value("text")
                    .toString()
                    .contains(QStringLiteral("１、\"<b>&")));
}

TEST(SitePagesInABrowser, EachThumbnailOpensItsPicturesDisplayPage)
{
    SiteFixture site({qRgb(0, 0, 255), qRgb(0, 255, 0), qRgb(255, 0, 0)});
    ASSERT_TRUE(site.build());
    // The probe replaces window.open before clicking, so each click records the page it asked for
    // and no window opens; it also returns the screen size the page's script sees.
    const QJsonObject clicked = evaluate(site.root + QStringLiteral("/pic-th1.html"), kThumbnailClicks);
    const QJsonArray screen = clicked.value("screen").toArray();
    const int w = screen.at(0).toInt(), h = screen.at(1).toInt();
    // The same thresholds as the site's script: 1920 x 1080 gives F, 1024 x 768 gives E, 800 x 600
    // gives L. The test mirrors them so that it passes on any screen the engine reports.
    const QString screenClass = w >= 1280 && h >= 960   ? QStringLiteral("F")
                                : w >= 1024 && h >= 768 ? QStringLiteral("E")
                                                        : QStringLiteral("L");
    QStringList opened;
    for (const QJsonValue& v : clicked.value("opened").toArray())
        opened << v.toString();
    QStringList expected;
    // One click per thumbnail in document order, so the expected list runs from picture 1 to 3.
    for (int n = 1; n <= 3; ++n)
        expected << QStringLiteral("pic-%1%2.html").arg(n).arg(screenClass);
    EXPECT_EQ(opened, expected);
    // Each page the script opens must be one the builder wrote.
    for (const QString& page : opened)
        EXPECT_TRUE(QFileInfo::exists(site.root + QLatin1Char('/') + page)) << page.toStdString();
}

namespace {

// The laid-out boxes of the page's parts: a selector's first element as [left, top, right,
// bottom] in CSS pixels, and the logo's backing colour.
const char* kBoxes = R"(JSON.stringify((() => {
  const box = (selector) => {
    const e = document.querySelector(selector);
    if (!e) return null;
    const r = e.getBoundingClientRect();
    return [r.left, r.top, r.right, r.bottom];
  };
  // The rectangles of a box's words, line by line.
  const words = (selector) => {
    const e = document.querySelector(selector);
    if (!e) return [];
    const range = document.createRange();
    range.selectNodeContents(e);
    return Array.from(range.getClientRects()).filter(r => r.width > 0).map(r => [r.left, r.top, r.right, r.bottom]);
  };
  const logo = document.querySelector(".logo");
  return {title: words("#title h1"), subtitle: words("#title h2"), commentWords: words("#topcomment"),
          comment: box("#topcomment"), head: box("#title"),
          bar: box("#bar"), logo: box(".logo"), logoDone: logo ? logo.complete : false,
          logoBack: logo ? getComputedStyle(logo).backgroundColor : ""};
})()))";

// A box the page lacked comes back as null, which is not a four-element array, and becomes an
// empty rectangle that the tests stop on with isEmpty.
QRectF rectFrom(const QJsonArray& a)
{
    if (a.size() != 4)
        return {};
    return QRectF(QPointF(a[0].toDouble(), a[1].toDouble()), QPointF(a[2].toDouble(), a[3].toDouble()));
}

QRectF rectOf(const QJsonObject& boxes, const char* name)
{
    return rectFrom(boxes.value(QLatin1String(name)).toArray());
}

// One rectangle per line of words; lines of zero width were already dropped in the page.
QList<QRectF> rectsOf(const QJsonObject& boxes, const char* name)
{
    QList<QRectF> rects;
    for (const QJsonValue& v : boxes.value(QLatin1String(name)).toArray())
        rects << rectFrom(v.toArray());
    return rects;
}

} // namespace

// Long texts keep to their own boxes: the album title and the subtitle beside the page's top
// comment, the comment inside the title band; a tall logo inside the display page's bar, on
// the white it was made on, at every screen class.
TEST(SitePagesInABrowser, LongTitlesCommentsAndTallLogosKeepToTheirBoxes)
{
    // Square pictures, so the first one used as the logo is as tall as it is wide.
    SiteFixture site({qRgb(0, 0, 255), qRgb(0, 255, 0)}, 720, 720);
    // A title too long for one line at the view's width, so that it wraps next to the comment.
    site.album.AlbTitle = QStringLiteral("2026年 秋の京都・奈良 撮影旅行～紅葉と古都の風景～ 二日目と三日目の記録");
    site.records->PdsPages[0].SubTitle = QStringLiteral("その－１ 嵐山と嵯峨野の竹林");
    site.records->PdsPages[0].TopComment =
        QStringLiteral("十一月の三連休を使って京都と奈良を巡りました。紅葉の見頃に重なり、どこも大変な人出でしたが、"
                       "早朝を中心に撮影しています。");
    // The logo is given both as picture number 1 and as its file name.
    site.records->PdsInfo.DispLogoPicNo = 1;
    site.records->PdsInfo.DispLogoFile = QStringLiteral("pic1.jpg");
    ASSERT_TRUE(site.build());

    // The title band and the top comment are checked on the first thumbnail page.
    const QJsonObject thumbs = evaluate(site.root + QStringLiteral("/pic-th1.html"), kBoxes);
    ASSERT_FALSE(thumbs.isEmpty());
    const QRectF comment = rectOf(thumbs, "comment"), head = rectOf(thumbs, "head");
    ASSERT_FALSE(comment.isEmpty() || head.isEmpty());
    const QList<QRectF> commentWords = rectsOf(thumbs, "commentWords");
    // With a single line the comment's one rectangle would say little about wrapping; two or more
    // show that the wrapped lines also keep clear of the titles.
    ASSERT_GE(commentWords.size(), 2) << "the comment wraps";
    // Every line of the title and of the subtitle must miss every line of the comment's words;
    // comparing whole boxes would fail even when no text overlaps.
    for (const char* part : {"title", "subtitle"}) {
        const QList<QRectF> lines = rectsOf(thumbs, part);
        ASSERT_FALSE(lines.isEmpty()) << part;
        for (const QRectF& line : lines)
            for (const QRectF& words : commentWords)
                EXPECT_FALSE(line.intersects(words)) << part << " line " << line.left() << "," << line.top() << "-"
                                                     << line.right() << "," << line.bottom() << " over the comment";
    }
    // The comment must end inside the title band and start no further left than it.
    EXPECT_LE(comment.bottom(), head.bottom()) << "the comment runs out of the title band";
    EXPECT_GE(comment.left(), head.left());

    // The first picture's display page at each of the three screen classes, in both its plain and
    // its E-suffixed form.
    for (const char* page :
         {"/pic-1F.html", "/pic-1E.html", "/pic-1L.html", "/pic-1FE.html", "/pic-1EE.html", "/pic-1LE.html"}) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(QFileInfo::exists(site.root + QLatin1String(page)));
        const QJsonObject shown = evaluate(site.root + QLatin1String(page), kBoxes);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_TRUE(shown.value("logoDone").toBool());
        const QRectF bar = rectOf(shown, "bar"), logo = rectOf(shown, "logo");
        ASSERT_FALSE(bar.isEmpty() || logo.isEmpty());
        // The logo's whole box must lie inside the bar; a tall logo that spills over fails here.
        EXPECT_TRUE(bar.contains(logo)) << "logo " << logo.left() << "," << logo.top() << "-" << logo.right() << ","
                                        << logo.bottom() << " bar " << bar.left() << "," << bar.top() << "-"
                                        << bar.right() << "," << bar.bottom();
        // The computed backing colour of the logo must be white.
        EXPECT_EQ(shown.value("logoBack").toString(), QStringLiteral("rgb(255, 255, 255)"));
    }
}
