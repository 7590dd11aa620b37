// A built site as a browser shows it: every page of a three-picture site loaded offscreen
// in the web engine, its code page, its texts, its images and its links.
#include "sitefixture.h"

#include "app/web/exhibition/builder/sitetext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>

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
    QWebEnginePage page;
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.load(QUrl::fromLocalFile(path));
    if (!loaded.wait(30000) || !loaded.first().first().toBool())
        return {};
    QString json;
    bool done = false;
    page.runJavaScript(QString::fromLatin1(script), [&](const QVariant& v) {
        json = v.toString();
        done = true;
    });
    for (int k = 0; k < 300 && !done; ++k)
        QTest::qWait(20);
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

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
    site.pics[0].Title = QStringLiteral("\"<b>&");
    site.pics[1].Comment = QStringLiteral("海の色\r\n二行目");
    ASSERT_TRUE(site.build());
    const QStringList pages = site.rootFiles();
    ASSERT_EQ(pages.size(), 19);
    for (const QString& name : pages) {
        SCOPED_TRACE(name.toStdString());
        const QJsonObject shown = probe(site.root + QLatin1Char('/') + name);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.value("charset").toString(), QStringLiteral("Shift_JIS"));
        // The page's picture number in full-width digits came through the code page.
        const QString number = name.contains(QStringLiteral("th")) ? QStringLiteral("1") : name.mid(4, 1);
        EXPECT_TRUE(shown.value("text").toString().contains(ToFullWidthDigits(number) + QStringLiteral("、")));
        EXPECT_GE(shown.value("sheets").toInt(), 1);
        for (const QJsonValue& v : shown.value("images").toArray()) {
            const QJsonObject image = v.toObject();
            SCOPED_TRACE(image.value("src").toString().toStdString());
            EXPECT_TRUE(image.value("done").toBool());
            EXPECT_GT(image.value("w").toInt(), 0);
            if (!image.value("aw").isNull()) {
                EXPECT_EQ(QString::number(image.value("w").toInt()), image.value("aw").toString());
                EXPECT_EQ(QString::number(image.value("h").toInt()), image.value("ah").toString());
            }
        }
        for (const QJsonValue& v : shown.value("links").toArray()) {
            const QString href = v.toObject().value("href").toString();
            if (href.isEmpty() || href.startsWith(QStringLiteral("javascript:")))
                continue;
            EXPECT_TRUE(QFileInfo::exists(site.root + QLatin1Char('/') + href)) << href.toStdString();
        }
    }

    const QJsonObject first = probe(site.root + QStringLiteral("/pic-1F.html"));
    EXPECT_EQ(first.value("title").toString(), QStringLiteral("１、\"<b>&"));
    QString left, right;
    for (const QJsonValue& v : first.value("links").toArray()) {
        const QJsonObject link = v.toObject();
        if (link.value("img").toString() == QLatin1String("image/pds_leftbtn.gif"))
            left = link.value("href").toString();
        if (link.value("img").toString() == QLatin1String("image/pds_rightbtn.gif"))
            right = link.value("href").toString();
    }
    EXPECT_EQ(left, QStringLiteral("pic-3F.html"));
    EXPECT_EQ(right, QStringLiteral("pic-2F.html"));
    EXPECT_TRUE(probe(site.root + QStringLiteral("/pic-2E.html"))
                    .value("text")
                    .toString()
                    .contains(QStringLiteral("海の色\n二行目")));
    EXPECT_TRUE(probe(site.root + QStringLiteral("/pic-th1.html"))
                    .value("text")
                    .toString()
                    .contains(QStringLiteral("１、\"<b>&")));
}

TEST(SitePagesInABrowser, EachThumbnailOpensItsPicturesDisplayPage)
{
    SiteFixture site({qRgb(0, 0, 255), qRgb(0, 255, 0), qRgb(255, 0, 0)});
    ASSERT_TRUE(site.build());
    const QJsonObject clicked = evaluate(site.root + QStringLiteral("/pic-th1.html"), kThumbnailClicks);
    const QJsonArray screen = clicked.value("screen").toArray();
    const int w = screen.at(0).toInt(), h = screen.at(1).toInt();
    const QString screenClass = w >= 1280 && h >= 960   ? QStringLiteral("F")
                                : w >= 1024 && h >= 768 ? QStringLiteral("E")
                                                        : QStringLiteral("L");
    QStringList opened;
    for (const QJsonValue& v : clicked.value("opened").toArray())
        opened << v.toString();
    QStringList expected;
    for (int n = 1; n <= 3; ++n)
        expected << QStringLiteral("pic-%1%2.html").arg(n).arg(screenClass);
    EXPECT_EQ(opened, expected);
    for (const QString& page : opened)
        EXPECT_TRUE(QFileInfo::exists(site.root + QLatin1Char('/') + page)) << page.toStdString();
}
