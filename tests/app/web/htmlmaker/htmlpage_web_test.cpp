// A made HTML photo page as a browser shows it: the thumbnail page and a display page loaded
// offscreen in the web engine, their code page, their images, their links, and what user
// texts become once parsed.
#include "app/web/htmlmaker/htmlcreate.h"
#include "app/web/htmlmaker/htmlentries.h"
#include "control/base/derivednames.h"
#include "tests/app/web/htmlmaker/twopictures.h"
#include "tests/support/testenv.h"
#include "tests/support/webprobe.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>

#include <gtest/gtest.h>

#include <memory>

using namespace zv;

namespace {

// What the page shows, gathered after all of it loaded.
const char* kProbe = R"(JSON.stringify({
  charset: document.characterSet,
  title: document.title,
  text: document.body ? document.body.innerText : "",
  scripts: document.querySelectorAll("script").length,
  bolds: Array.from(document.querySelectorAll("b")).map(e => e.textContent),
  italics: Array.from(document.querySelectorAll("i")).map(e => e.textContent),
  images: Array.from(document.images).map(i => ({src: i.getAttribute("src"), done: i.complete,
      w: i.naturalWidth, h: i.naturalHeight, aw: i.getAttribute("width"), ah: i.getAttribute("height")})),
  links: Array.from(document.querySelectorAll("a[href]")).map(a => ({raw: a.getAttribute("href"), url: a.href}))
}))";

QJsonObject probe(const QString& path)
{
    QWebEnginePage page;
    return test::probePage(page, path, QString::fromLatin1(kProbe));
}

// Two 1600x1200 pictures A.JPG and B.JPG of album X made into OUT/name with the builders.
struct WebPage : test::TwoPictureAlbum
{
    std::unique_ptr<HtmlEntryList> list = std::make_unique<HtmlEntryList>();
    HtmlPageCondition cond;
    HtmlMakerPaths maker;

    WebPage()
    {
        maker = HtmlMakerPaths::forDataFolder(data);
        HtmlPicturesToAdd chosen;
        chosen.SelPicN = 2;
        chosen.SelPics = pics.get();
        chosen.source.OpenAlbFolder = album;
        chosen.source.AlbumInfoFolder = album;
        if (maker.prepare())
            AddChosenPictures(*list, chosen, maker, data);
        cond.PageFolder = out;
        cond.PageName = QStringLiteral("album");
    }

    bool write()
    {
        EntryDispSizes sizes{};
        return list->EntryN > 0 &&
               WriteHtmlPage(cond, *list, maker, test::tempDir() + QStringLiteral("/program"), sizes);
    }
};

// The checks every made page passes in a browser: Shift_JIS, each image loaded at the size
// the page states, each local link an existing file.
void expectSound(const QJsonObject& shown)
{
    EXPECT_EQ(shown.value("charset").toString(), QStringLiteral("Shift_JIS"));
    for (const QJsonValue& v : shown.value("images").toArray()) {
        const QJsonObject image = v.toObject();
        SCOPED_TRACE(image.value("src").toString().toStdString());
        EXPECT_TRUE(image.value("done").toBool());
        // A broken image is "complete" too, with no natural size.
        EXPECT_GT(image.value("w").toInt(), 0);
        if (!image.value("aw").isNull()) {
            EXPECT_EQ(QString::number(image.value("w").toInt()), image.value("aw").toString());
        }
        if (!image.value("ah").isNull()) {
            EXPECT_EQ(QString::number(image.value("h").toInt()), image.value("ah").toString());
        }
    }
    for (const QJsonValue& v : shown.value("links").toArray()) {
        const QJsonObject link = v.toObject();
        const QString raw = link.value("raw").toString();
        if (raw.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
            raw.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive) ||
            raw.startsWith(QStringLiteral("javascript:"), Qt::CaseInsensitive))
            continue;
        const QUrl url(link.value("url").toString());
        EXPECT_TRUE(url.isLocalFile()) << raw.toStdString();
        EXPECT_TRUE(QFileInfo(url.toLocalFile()).isFile()) << raw.toStdString();
    }
}

// The natural sizes of the images whose source ends with tail.
QList<QSize> imageSizes(const QJsonObject& shown, const QString& tail)
{
    QList<QSize> sizes;
    for (const QJsonValue& v : shown.value("images").toArray()) {
        const QJsonObject image = v.toObject();
        if (image.value("src").toString().endsWith(tail))
            sizes << QSize(image.value("w").toInt(), image.value("h").toInt());
    }
    return sizes;
}

} // namespace

TEST(HtmlPageInABrowser, TheDefaultPageLoadsWithItsImagesAndLinks)
{
    WebPage f;
    ASSERT_EQ(f.list->EntryN, 2);
    ASSERT_TRUE(f.write());

    const QJsonObject thumbs = probe(f.out + QStringLiteral("/album.htm"));
    ASSERT_FALSE(thumbs.isEmpty());
    expectSound(thumbs);
    EXPECT_EQ(thumbs.value("title").toString(), QStringLiteral("album"));
    EXPECT_EQ(imageSizes(thumbs, QStringLiteral("imgthumb/S_AJPG.jpg")), QList<QSize>{QSize(160, 120)});
    EXPECT_EQ(imageSizes(thumbs, QStringLiteral("imgthumb/S_BJPG.jpg")), QList<QSize>{QSize(160, 120)});
    QStringList targets;
    for (const QJsonValue& v : thumbs.value("links").toArray())
        targets << v.toObject().value("raw").toString();
    EXPECT_TRUE(targets.contains(QStringLiteral("album/AJPG.htm"))) << targets.join(' ').toStdString();
    EXPECT_TRUE(targets.contains(QStringLiteral("album/BJPG.htm"))) << targets.join(' ').toStdString();

    const QJsonObject display = probe(f.out + QStringLiteral("/album/AJPG.htm"));
    ASSERT_FALSE(display.isEmpty());
    expectSound(display);
    EXPECT_EQ(imageSizes(display, QStringLiteral("image/AJPG.jpg")), QList<QSize>{QSize(632, 474)});
    EXPECT_TRUE(display.value("text").toString().contains(QStringLiteral("1/2")));
    EXPECT_GE(display.value("links").toArray().size(), 2);
}

TEST(HtmlPageInABrowser, UserTitlesShowAsTextWhileTextAreasKeepTheirMarkup)
{
    WebPage f;
    ASSERT_EQ(f.list->EntryN, 2);
    const QString hostile = QStringLiteral("<b>x</b> & <script>document.title='x'</script>");
    f.cond.PageTitle = hostile;
    f.cond.PageComment = hostile;
    f.list->EntryPics[0].Title = hostile;
    f.list->EntryPics[0].Comment = hostile;
    // Title and comment as HTML text on the display pages, not drawn into the picture.
    f.cond.DispTextInner = 0;
    ASSERT_TRUE(InsertHtmlTextArea(*f.list, 1, 0));
    f.list->EntryTextAreas[1].Text = QStringLiteral("<i>y</i>\r\n行");
    ASSERT_TRUE(f.write());

    const QJsonObject thumbs = probe(f.out + QStringLiteral("/album.htm"));
    ASSERT_FALSE(thumbs.isEmpty());
    expectSound(thumbs);
    EXPECT_EQ(thumbs.value("scripts").toInt(), 0);
    // The page title's own bold stays; the typed one is text.
    EXPECT_FALSE(thumbs.value("bolds").toArray().contains(QStringLiteral("x")));
    EXPECT_EQ(thumbs.value("title").toString(), QStringLiteral("album"));
    const QString text = thumbs.value("text").toString();
    EXPECT_EQ(text.count(hostile), 3) << text.toStdString();
    EXPECT_EQ(thumbs.value("italics").toArray(), QJsonArray{QStringLiteral("y")});
    EXPECT_TRUE(text.contains(QStringLiteral("y\n行"))) << text.toStdString();

    // The display pages skip the text area (which counts in their numbers) and stay sound.
    const struct
    {
        const char* page;
        QString number;
        int hostiles;
    } pages[] = {{"/album/AJPG.htm", QStringLiteral("1/3"), 2}, {"/album/BJPG.htm", QStringLiteral("3/3"), 0}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        const QJsonObject display = probe(f.out + QLatin1String(p.page));
        ASSERT_FALSE(display.isEmpty());
        expectSound(display);
        EXPECT_EQ(display.value("scripts").toInt(), 0);
        EXPECT_FALSE(display.value("bolds").toArray().contains(QStringLiteral("x")));
        EXPECT_EQ(display.value("title").toString(), QStringLiteral("album"));
        const QString shown = display.value("text").toString();
        EXPECT_TRUE(shown.contains(p.number)) << shown.toStdString();
        EXPECT_EQ(shown.count(hostile), p.hostiles) << shown.toStdString();
    }
}
