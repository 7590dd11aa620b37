/*
 * Builds whole exhibition sites through SiteFixture, an album of solid-colour pictures with its
 * site records and root folder. The tests check the files written, their sizes and pixels, the
 * values stored back into the records, and the messages the test prompt records. Several tests
 * cover the build's record of made files: a rebuild replaces only what an earlier build recorded,
 * refuses before touching a root that holds anything else, and asks before sending a root without
 * a record to the trash. Others stop the build with a missing or broken picture, template or
 * resource and check the message shown and what is left on disk.
 */
#include "app/foundation/madefiles/maderecord.h"
#include "sitefixture.h"

#include "app/web/exhibition/builder/siteimages.h"
#include "app/web/exhibition/builder/siteresources.h"
#include "app/web/exhibition/builder/sitetext.h"
#include "platform/text/cp932.h"
#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/treedigest.h"

#include <QDirIterator>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>

using namespace zv;
using namespace zv::exhibition;
using zv::exhibition::test::SiteFixture;

namespace {

// In this order, pictures 1, 2 and 3 are blue, green and red, and the pixel probes below rely on
// that.
const QList<QRgb> kBlueGreenRed = {qRgb(0, 0, 255), qRgb(0, 255, 0), qRgb(255, 0, 0)};

QSize imageSize(const QString& path)
{
    return QImage(path).size();
}

// JPEG output shifts colours a little, so by default each channel may differ by up to 16.
bool near(QRgb a, QRgb b, int tolerance = 16)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Adds the size of every file below root, subfolders included, for comparison with the
// TotalSiteBytes the build stores.
qint64 bytesUnder(const QString& root)
{
    qint64 total = 0;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

// The program's temporaries (".zvtmp-" files and folders) anywhere below the folder.
QStringList temporariesUnder(const QString& folder)
{
    // Hidden and system entries are listed too, because the temporaries' names start with a dot;
    // folders are matched as well as files.
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.fileName().startsWith(QStringLiteral(".zvtmp-")))
            found << it.filePath();
    }
    return found;
}

// The template holds only the 28 placeholders <<0>> to <<27>> joined by '|', so a built F page
// split on '|' gives back the display values in order.
void writeEchoTemplate(const QString& dataFolder)
{
    QStringList entries;
    for (int n = 0; n <= 27; ++n)
        entries << QStringLiteral("<<%1>>").arg(n);
    QFile file(dataFolder + QStringLiteral("/pds_F.txt"));
    // A failed ASSERT here returns only from this helper; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(entries.join(QLatin1Char('|')).toLatin1());
}

} // namespace

TEST(SiteBuild, ThreePicturesWithDefaults)
{
    SiteFixture site(kBlueGreenRed);
    // On failure, every message shown during the build is printed.
    ASSERT_TRUE(site.build()) << zv::test::prompt().shownTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(zv::test::prompt().shown().isEmpty());

    // Each picture has six pages (F, E, L and their enlarged FE, EE, LE), so three pictures give
    // 18 pages, plus one thumbnail page.
    QStringList pages;
    for (int n = 1; n <= 3; ++n)
        for (const char* k : {"F", "E", "L", "FE", "EE", "LE"})
            pages << QStringLiteral("pic-%1%2.html").arg(n).arg(QLatin1String(k));
    pages << QStringLiteral("pic-th1.html");
    pages.sort();
    EXPECT_EQ(site.rootFiles(), pages);
    EXPECT_EQ(site.filesIn("css").size(), 7);
    EXPECT_EQ(site.filesIn("java"), QStringList{QStringLiteral("pds_script.js")});
    EXPECT_EQ(site.filesIn("image"),
              (QStringList{"dlogo.gif", "pds_closebtn.gif", "pds_largerbtn.gif", "pds_leftbtn.gif", "pds_returnbtn.gif",
                           "pds_rightbtn.gif", "slogo.gif"}));

    const struct
    {
        const char* folder;
        const char* ending;
        QSize size;
    } images[] = {
        {"imageF", "F", {716, 546}},   {"imageE", "E", {556, 424}},   {"imageL", "L", {416, 317}},
        {"imageTH", "th", {275, 210}}, {"imageFE", "FE", {860, 573}}, {"imageEE", "EE", {668, 445}},
        {"imageLE", "LE", {500, 333}},
    };
    // Every image folder holds one image per picture. The F, E and L sizes match the framed sizes
    // stored below. The enlarged heights follow the picture: 860 × 2000 / 3000 gives 573.
    for (const auto& image : images) {
        SCOPED_TRACE(image.folder);
        EXPECT_EQ(site.filesIn(QLatin1String(image.folder)).size(), 3);
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(imageSize(site.root + QStringLiteral("/%1/pic-%2%3.jpg")
                                                .arg(QLatin1String(image.folder))
                                                .arg(n)
                                                .arg(QLatin1String(image.ending))),
                      image.size);
    }
    const QImage f1(site.root + QStringLiteral("/imageF/pic-1F.jpg"));
    // The same probes as the composer's mat test, with the tolerance JPEG needs.
    EXPECT_TRUE(near(f1.pixel(358, 273), qRgb(0, 0, 255)));
    EXPECT_TRUE(near(f1.pixel(60, 273), qRgb(238, 238, 238)));
    EXPECT_TRUE(near(f1.pixel(300, 102), qRgb(163, 163, 163)));
    EXPECT_TRUE(near(f1.pixel(300, 445), qRgb(221, 221, 221)));
    // Picture 3 is red, and 250,160 lies inside its 500×333 enlarged image.
    EXPECT_TRUE(near(QImage(site.root + QStringLiteral("/imageLE/pic-3LE.jpg")).pixel(250, 160), qRgb(255, 0, 0)));

    const PdsPictureSetting& pic = site.records->PdsPictures[0];
    EXPECT_EQ(pic.FramedW, (PdsTriple16{716, 556, 416}));
    EXPECT_EQ(pic.FramedH, (PdsTriple16{546, 424, 317}));
    EXPECT_EQ(pic.PicW, (PdsTriple16{509, 395, 296}));
    EXPECT_EQ(pic.PicH, (PdsTriple16{339, 263, 197}));
    EXPECT_EQ(pic.ThumbImageW, 275);
    EXPECT_EQ(pic.ThumbImageH, 210);
    EXPECT_EQ(pic.EnlargedW, (PdsTriple16{860, 668, 500}));
    // The same aspect the composer test expects for the default fitted mat.
    EXPECT_EQ(pic.FrameAspect, 1.3106796f);

    // The byte total counts every file but the four style sheets copied unchanged.
    qint64 uncounted = 0;
    for (const char* sheet : {"pds_maincss.css", "pds_FEcss.css", "pds_EEcss.css", "pds_LEcss.css"})
        uncounted += QFileInfo(site.root + QStringLiteral("/css/") + QLatin1String(sheet)).size();
    EXPECT_EQ(site.records->PdsInfo.TotalSiteBytes, bytesUnder(site.root) - uncounted);

    // The thumbnail page is declared as Shift_JIS and keeps no placeholder unexpanded.
    const QString th = site.page(QStringLiteral("pic-th1.html"));
    EXPECT_TRUE(th.contains(QStringLiteral("charset=Shift_JIS")));
    EXPECT_TRUE(th.contains(QStringLiteral("MM_openBrWindow4('pic-3');")));
    EXPECT_TRUE(th.contains(QStringLiteral("<img src=\"imageTH/pic-2th.jpg\" width=\"275\" height=\"210\"")));
    EXPECT_FALSE(th.contains(QStringLiteral("<<")));
}

TEST(SiteBuild, DisplayPageValuesThroughAnEchoTemplate)
{
    SiteFixture site(kBlueGreenRed);
    writeEchoTemplate(site.ownDataFolder());
    ASSERT_TRUE(site.build());
    const QStringList f1 = site.page(QStringLiteral("pic-1F.html")).split(QLatin1Char('|'));
    ASSERT_EQ(f1.size(), 28);
    // Entry 0 is the title part with an empty title, 1 the kind, 2 the top margin, and 3 and 4 the
    // stored framed F size 716×546.
    EXPECT_EQ(f1.mid(0, 5), (QStringList{"１、", "F", "139", "716", "546"}));
    EXPECT_EQ(f1[9], QStringLiteral("90"));
    EXPECT_EQ(f1[17], QStringLiteral("F4(32×23cm)"));
    EXPECT_EQ(f1.mid(19, 3), (QStringList{"1/3", "pic-3F.html", "pic-2F.html"}));
    EXPECT_EQ(f1[24], QStringLiteral("background-color : #EEEEEE;"));
    // The E page gets its own top margin, 104.
    EXPECT_EQ(site.page(QStringLiteral("pic-1E.html")).split(QLatin1Char('|')).value(2), QStringLiteral("104"));
    // The class sheets were expanded with the last display page's values: they hold none.
    EXPECT_FALSE(site.page(QStringLiteral("css/pds_Fcss.css")).contains(QStringLiteral("<<")));
}

TEST(SiteBuild, PrefixNamesPagesAndImages)
{
    // A single 400×300 picture, smaller than the enlarged base width of 860.
    SiteFixture site({qRgb(0, 0, 255)}, 400, 300);
    site.records->PdsInfo.FilePrefix = QStringLiteral("album07");
    ASSERT_TRUE(site.build());
    EXPECT_TRUE(site.rootFiles().contains(QStringLiteral("album071F.html")));
    // The thumbnail page name is expected to use "album" without the prefix's trailing digits.
    EXPECT_TRUE(site.rootFiles().contains(QStringLiteral("albumth1.html")));
    EXPECT_EQ(site.filesIn("imageFE"), QStringList{QStringLiteral("album071FE.jpg")});
    // A small picture is enlarged to the base size.
    EXPECT_EQ(imageSize(site.root + QStringLiteral("/imageFE/album071FE.jpg")), QSize(860, 645));
    // The only picture links to itself both ways.
    EXPECT_TRUE(site.page(QStringLiteral("album071F.html")).contains(QStringLiteral("href=\"album071F.html\"")));
}

TEST(SiteBuild, UserTextsAreEscapedAndKept)
{
    SiteFixture site({qRgb(0, 0, 255), qRgb(0, 255, 0)});
    site.pics[0].Title = QStringLiteral("\"<b>&");
    site.pics[0].Comment = QStringLiteral("一行目\r\n<i>二行目</i> \u2603");
    site.album.AlbTitle = QStringLiteral("旅 & 山");
    ASSERT_TRUE(site.build());
    const QString f1 = site.page(QStringLiteral("pic-1F.html"));
    // Quotes, angle brackets and the ampersand become entities, the snowman becomes the numeric
    // reference 9731, and the line break becomes <br />.
    EXPECT_TRUE(f1.contains(QStringLiteral("<title>１、&quot;&lt;b&gt;&amp;</title>")));
    EXPECT_TRUE(f1.contains(QStringLiteral("一行目<br />&lt;i&gt;二行目&lt;/i&gt; &#9731;")));
    EXPECT_FALSE(f1.contains(QStringLiteral("<b>")));
    // The album title is escaped on the thumbnail page as well.
    EXPECT_TRUE(site.page(QStringLiteral("pic-th1.html")).contains(QStringLiteral("<h1>旅 &amp; 山</h1>")));
}

// A rebuild replaces everything an earlier build recorded, also the files of a build of
// another prefix and with a background the new one has not, and leaves none of its own
// temporaries.
TEST(SiteBuild, RebuildClearsTheRootAndTheImageFolders)
{
    SiteFixture site(kBlueGreenRed);
    ASSERT_TRUE(site.build());
    // The first build's total and file list are what the third build must reproduce.
    const qint32 firstTotal = site.records->PdsInfo.TotalSiteBytes;
    const QStringList firstFiles = zv::test::treeDigest(site.root).keys();
    const QString prefix = site.records->PdsInfo.FilePrefix;
    // The second build, with another prefix and a page background, writes files the third build
    // does not make: the old* pages and sbg-3.jpg.
    site.records->PdsInfo.FilePrefix = QStringLiteral("old");
    site.records->PdsPages[0].BgPicNo = 3;
    ASSERT_TRUE(site.build());
    ASSERT_TRUE(site.rootFiles().contains(QStringLiteral("old1LE.html")));
    ASSERT_TRUE(site.filesIn("image").contains(QStringLiteral("sbg-3.jpg")));
    site.records->PdsInfo.FilePrefix = prefix;
    site.records->PdsPages[0].BgPicNo = 0;
    zv::test::prompt().clear();
    // Back to the first settings, the rebuild must remove those recorded files without asking
    // anything.
    ASSERT_TRUE(site.build());
    EXPECT_TRUE(zv::test::prompt().shown().isEmpty());
    EXPECT_EQ(site.records->PdsInfo.TotalSiteBytes, firstTotal);
    EXPECT_EQ(zv::test::treeDigest(site.root).keys(), firstFiles);
    // The old site was moved aside and deleted while the new images were made: nothing of
    // that is left.
    EXPECT_EQ(temporariesUnder(site.root), QStringList());
    for (const char* folder : {"imageF", "imageE", "imageL", "imageTH", "imageFE", "imageEE", "imageLE"})
        EXPECT_EQ(site.filesIn(QLatin1String(folder)).size(), 3) << folder;
}

// A file the user puts into the site while it is built is no part of it: the record leaves it
// out, so the next build stops naming it and it stays. Everything the build wrote is in the
// record: without the user's file the site goes whole.
TEST(SiteBuild, AFileTheUserPutsIntoTheSiteDuringTheBuildIsNotRecorded)
{
    SiteFixture site(kBlueGreenRed);
    SiteContext ctx = site.context();
    const QString mine = site.root + QStringLiteral("/imageF/mine.jpg");
    // The callback runs at each progress step. From 94 on the pages are being made, and the file
    // is written only once.
    ctx.progress = [&](double v) {
        if (v >= 94 && !QFileInfo::exists(mine)) // the pages are being made
            zv::test::writeFile(mine, "the user's");
    };
    ExhibitionSiteBuilder builder(ctx);
    ASSERT_TRUE(builder.buildSite());
    const MadeScope scope = WholeFolderScope(site.root);
    // The made-files check reports the user's file as the foreign entry.
    EXPECT_EQ(CheckMadeFiles(scope).foreign, mine);

    zv::test::prompt().clear();
    // The next build refuses with one message that names the file, and it leaves the file's
    // content as it was.
    EXPECT_FALSE(site.build());
    ASSERT_EQ(zv::test::prompt().shown().size(), 1);
    EXPECT_TRUE(zv::test::prompt().shown()[0].text.contains(QStringLiteral("  ") + mine + QStringLiteral("\r\n")) &&
                zv::test::prompt().shown()[0].text.contains(QStringLiteral("このプログラムで作成したものではない")))
        << zv::test::prompt().shown()[0].text.toStdString();
    EXPECT_EQ(zv::test::readFile(mine), QByteArray("the user's"));
    zv::test::prompt().clear();

    QFile::remove(mine);
    // Without the user's file the root is exactly what the build recorded, so deleting the made
    // files empties it.
    ASSERT_EQ(CheckMadeFiles(scope).state, MadeCheck::Made);
    ASSERT_TRUE(DeleteMadeFiles(scope, CheckMadeFiles(scope)).ok());
    EXPECT_TRUE(QDir(site.root).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// Empty folders standing in the root (nothing anybody could lose) are made anew by the build,
// so that its record names them and the next build replaces the site without a word.
TEST(SiteBuild, EmptyFoldersInTheRootBecomeTheBuildsOwn)
{
    SiteFixture site(kBlueGreenRed);
    // An empty css folder, and an empty folder inside imageF, stand in the root before the first
    // build.
    QDir().mkpath(site.root + QStringLiteral("/css"));
    QDir().mkpath(site.root + QStringLiteral("/imageF/old"));
    zv::test::prompt().clear();
    ASSERT_TRUE(site.build());
    // The empty subfolder is gone because the build makes the folders anew.
    EXPECT_FALSE(QFileInfo::exists(site.root + QStringLiteral("/imageF/old")));
    EXPECT_EQ(CheckMadeFiles(WholeFolderScope(site.root)).state, MadeCheck::Made);
    // The second build finds only recorded entries and shows nothing.
    ASSERT_TRUE(site.build());
    EXPECT_TRUE(zv::test::prompt().shown().isEmpty())
        << zv::test::prompt().shownTexts().join(QStringLiteral("|")).toStdString();
}

// An old image made read-only stops the rebuild before anything of the old site goes,
// named with why.
TEST(SiteBuild, AReadOnlyOldImageStopsTheRebuild)
{
    SiteFixture site(kBlueGreenRed);
    ASSERT_TRUE(site.build());
    const QString locked = site.root + QStringLiteral("/imageEE/pic-2EE.jpg");
    // Owner and user read only: the build cannot delete this old image.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    const auto before = zv::test::treeDigest(site.root);
    zv::test::prompt().clear();
    EXPECT_FALSE(site.build());
    ASSERT_EQ(zv::test::prompt().shown().size(), 1);
    const QString told = zv::test::prompt().shown()[0].text;
    EXPECT_TRUE(told.contains(locked)) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("読み取り専用のファイルのため削除できません。"))) << told.toStdString();
    // Nothing of the old site changed before the refusal.
    EXPECT_EQ(zv::test::treeDigest(site.root), before);
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    zv::test::prompt().clear();
}

// Album pictures of other types than JPEG are read by the picture loader as before.
TEST(SiteBuild, PngAndBitmapPicturesAreRead)
{
    SiteFixture site(kBlueGreenRed);
    const struct
    {
        int index;
        const char* name;
        const char* format;
    } others[] = {{0, "pic1.png", "PNG"}, {1, "pic2.bmp", "BMP"}};
    for (const auto& other : others) {
        // Each PNG or BMP is written beside the fixture's JPEG, and the picture's FileName is
        // pointed at it.
        QImage picture(3000, 2000, QImage::Format_RGB32);
        picture.fill(kBlueGreenRed[other.index]);
        ASSERT_TRUE(picture.save(site.albumFolder + QLatin1Char('/') + QLatin1String(other.name), other.format));
        site.pics[size_t(other.index)].FileName = QLatin1String(other.name);
    }
    ASSERT_TRUE(site.build()) << zv::test::prompt().shownTexts().join(QLatin1Char('\n')).toStdString();
    for (int n = 1; n <= 3; ++n) {
        const QImage framed(site.root + QStringLiteral("/imageF/pic-%1F.jpg").arg(n));
        EXPECT_TRUE(near(framed.pixel(358, 273), kBlueGreenRed[n - 1])) << n;
    }
}

// A root that holds anything the builds' record does not name is refused before anything
// is written, naming it: a file of the user's, a folder of the user's in an image folder, a
// hidden file, a link; and a root that holds the album.
TEST(SiteBuild, ARootHoldingTheUsersFilesIsRefusedWhole)
{
    const struct
    {
        const char* what;
        std::function<QString(SiteFixture&)> arrange; // the entry named
        const char* told;
    } cases[] = {
        {"the folder above the album",
         [](SiteFixture& s) { return s.records->PdsInfo.RootFolder = zv::test::tempDir(); },
         "アルバムのフォルダにはページを作成できません。"},
        {"a note",
         [](SiteFixture& s) {
             zv::test::writeFile(s.root + QStringLiteral("/notes.txt"), "keep me");
             return s.root + QStringLiteral("/notes.txt");
         },
         "このプログラムで作成したものではない"},
        {"a folder in an image folder",
         [](SiteFixture& s) {
             zv::test::writeFile(s.root + QStringLiteral("/imageF/keep/a.jpg"), "mine");
             return s.root + QStringLiteral("/imageF/keep");
         },
         "このプログラムで作成したものではない"},
        {"a hidden file",
         [](SiteFixture& s) {
             zv::test::writeFile(s.root + QStringLiteral("/.mine"), "mine");
             return s.root + QStringLiteral("/.mine");
         },
         "このプログラムで作成したものではない"},
        {"a page changed by hand",
         [](SiteFixture& s) {
             zv::test::writeFile(s.root + QStringLiteral("/pic-th1.html"), "<html>mine</html>");
             return s.root + QStringLiteral("/pic-th1.html");
         },
         "作成した後で変更されている"},
        {"a link in place of an image folder",
         [](SiteFixture& s) {
             const QString elsewhere = zv::test::tempDir() + QStringLiteral("/mine");
             zv::test::writeFile(elsewhere + QStringLiteral("/a.jpg"), "mine");
             QDir(s.root + QStringLiteral("/imageE")).removeRecursively();
             QFile::link(elsewhere, s.root + QStringLiteral("/imageE"));
             return s.root + QStringLiteral("/imageE");
         },
         "このプログラムで作成したものではない"},
    };
    for (const auto& c : cases) {
        SiteFixture site(kBlueGreenRed);
        // Each case starts from a fresh site built once, so the root holds a build record before
        // the case adds its entry.
        ASSERT_TRUE(site.build()) << c.what;
        // arrange returns the path the message must name. The first case instead moves the root to
        // the temporary folder that holds the album, and returns that folder.
        const QString named = c.arrange(site);
        const QString root = site.records->PdsInfo.RootFolder;
        // A refusal must leave the root and the album as these digests record them.
        const auto before = zv::test::treeDigest(root);
        const auto album = zv::test::treeDigest(site.albumFolder);
        zv::test::prompt().clear();
        EXPECT_FALSE(site.build()) << c.what;
        ASSERT_EQ(zv::test::prompt().shown().size(), 1) << c.what;
        const QString text = zv::test::prompt().shown()[0].text;
        EXPECT_TRUE(text.contains(named)) << c.what;
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.told))) << c.what << text.toStdString();
        // Every line but the paths fits the message box, which a 1280-pixel screen keeps
        // within 800 pixels, beside its icon.
        const QFontMetrics metrics{QFont()};
        // Lines holding a '/' carry paths and are exempt; every other line must measure at most
        // 640 pixels in the default font.
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (!line.contains(QLatin1Char('/'))) {
                EXPECT_LE(metrics.horizontalAdvance(line), 640) << line.toStdString();
            }
        }
        EXPECT_EQ(zv::test::treeDigest(root), before) << c.what;
        EXPECT_EQ(zv::test::treeDigest(site.albumFolder), album) << c.what;
        zv::test::prompt().clear();
        // Clears the temporary folder before the next case.
        QDir(zv::test::tempDir()).removeRecursively();
    }
}

// A root without the builds' record (a site of an older version, the user's own files) is
// emptied only after a question naming it and how much goes; then into the desktop trash.
TEST(SiteBuild, ARootWithoutARecordGoesToTheTrashAfterAQuestion)
{
    SiteFixture site(kBlueGreenRed);
    // Three files in two folders (imageF and css) plus the root, and no build record.
    zv::test::writeFile(site.root + QStringLiteral("/pic-1F.html"), "<html>mine</html>");
    zv::test::writeFile(site.root + QStringLiteral("/imageF/pic-1F.jpg"), "mine");
    zv::test::writeFile(site.root + QStringLiteral("/css/pds_Fcss.css"), "mine");
    const auto before = zv::test::treeDigest(site.root);
    // Cancel must leave every entry as it was.
    zv::test::prompt().queueAnswer(MsgResult::Cancel);
    EXPECT_FALSE(site.build());
    ASSERT_EQ(zv::test::prompt().shown().size(), 1);
    const QString asked = zv::test::prompt().shown()[0].text;
    // The question starts with the root path and two line breaks, then counts three files and two
    // folders.
    EXPECT_TRUE(asked.startsWith(site.root + QStringLiteral("\r\n\r\n"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("ファイル 3 個とフォルダ 2 個をごみ箱に移動"))) << asked.toStdString();
    EXPECT_EQ(zv::test::treeDigest(site.root), before);

    zv::test::prompt().clear();
    // With OK, the old entries go to the desktop trash, and each is found there with its content
    // under its relative key.
    zv::test::prompt().queueAnswer(MsgResult::OK);
    ASSERT_TRUE(site.build()) << zv::test::prompt().shownTexts().join(QLatin1Char('\n')).toStdString();
    QMap<QString, QByteArray> trashed;
    const auto inTrash = zv::test::treeDigest(zv::test::desktopTrashFiles());
    // Only the keys of the old tree are looked up, so other entries already in the trash do not
    // matter.
    for (auto it = before.begin(); it != before.end(); ++it)
        trashed.insert(it.key(), inTrash.value(it.key()));
    EXPECT_EQ(trashed, before);
    EXPECT_EQ(site.filesIn("imageF").size(), 3);
    // Made by the build, the site is then rebuilt without a question.
    zv::test::prompt().clear();
    ASSERT_TRUE(site.build());
    EXPECT_TRUE(zv::test::prompt().shown().isEmpty());
}

// A picture gone from the album (or unreadable) stops a rebuild before the old site is
// touched: every file of it stays as it was.
TEST(SiteBuild, ARebuildStoppedByAMissingPictureLeavesTheOldSiteWhole)
{
    // Two ways of losing a picture: the file itself removed, or PicModified set with no corrected
    // copy.
    for (const bool modified : {false, true}) {
        SiteFixture site(kBlueGreenRed);
        ASSERT_TRUE(site.build());
        const auto before = zv::test::treeDigest(site.root);
        // More than 30 entries show the site was whole before the rebuild.
        ASSERT_GT(before.size(), 30);
        if (modified)
            site.pics[2].PicModified = true; // its corrected copy is missing
        else
            QFile::remove(site.albumFolder + QStringLiteral("/pic3.jpg"));
        zv::test::prompt().clear();
        EXPECT_FALSE(site.build());
        ASSERT_EQ(zv::test::prompt().shown().size(), 1);
        // The modified case is reported with the missing-image message, the removed file by its
        // path.
        EXPECT_TRUE(zv::test::prompt().shown()[0].text.contains(
            modified ? QStringLiteral("画像ファイルがありません。") : site.albumFolder + QStringLiteral("/pic3.jpg")))
            << zv::test::prompt().shown()[0].text.toStdString();
        EXPECT_EQ(zv::test::treeDigest(site.root), before);
        zv::test::prompt().clear();
        QDir(zv::test::tempDir()).removeRecursively();
    }
}

TEST(SiteBuild, StoppingFailuresNameTheFile)
{
    {
        SiteFixture site(kBlueGreenRed);
        // A failing build leaves the stored total as it was, here 1234.
        site.records->PdsInfo.TotalSiteBytes = 1234;
        QFile::remove(site.albumFolder + QStringLiteral("/pic2.jpg"));
        EXPECT_FALSE(site.build());
        EXPECT_EQ(site.records->PdsInfo.TotalSiteBytes, 1234);
        ASSERT_EQ(zv::test::prompt().shown().size(), 1);
        EXPECT_TRUE(zv::test::prompt().shown()[0].text.contains(site.albumFolder + QStringLiteral("/pic2.jpg")));
        // With picture 2 missing, the build stops before it writes the first image.
        EXPECT_TRUE(site.filesIn("imageF").isEmpty()) << "stopped before any image was written";
        EXPECT_TRUE(site.rootFiles().isEmpty());
        zv::test::prompt().clear();
    }
    {
        SiteFixture site(kBlueGreenRed);
        site.pics[1].PicModified = true; // no corrected copy in either naming
        EXPECT_FALSE(site.build());
        ASSERT_EQ(zv::test::prompt().shown().size(), 1);
        // The message title names the display-image step.
        EXPECT_EQ(zv::test::prompt().shown()[0].title, QStringLiteral("表示画像作成"));
        EXPECT_TRUE(zv::test::prompt().shown()[0].text.startsWith(QStringLiteral("画像ファイルがありません。")));
        zv::test::prompt().clear();
    }
    {
        SiteFixture site(kBlueGreenRed);
        const QString data = site.ownDataFolder();
        // <<28>> is one past the 28 display values, so the expansion fails and the message names
        // the template and the placeholder.
        zv::test::writeFile(data + QStringLiteral("/pds_F.txt"), "<html><<28>></html>");
        EXPECT_FALSE(site.build());
        EXPECT_EQ(site.records->PdsInfo.TotalSiteBytes, 0);
        ASSERT_EQ(zv::test::prompt().shown().size(), 1);
        EXPECT_TRUE(zv::test::prompt().shown()[0].text.contains(QStringLiteral("pds_F.txt")));
        EXPECT_TRUE(zv::test::prompt().shown()[0].text.contains(QStringLiteral("<<28>>")));
        EXPECT_TRUE(site.rootFiles().isEmpty());
        zv::test::prompt().clear();
    }
    {
        // A picture that cannot be decoded (its header cut short) stops the build with the
        // file and why.
        SiteFixture site(kBlueGreenRed);
        const QString pic2 = site.albumFolder + QStringLiteral("/pic2.jpg");
        QFile in(pic2);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        // The first 40 bytes keep the start of the JPEG and lose the rest.
        const QByteArray head = in.read(40);
        in.close();
        ASSERT_TRUE(zv::test::writeFile(pic2, head));
        EXPECT_FALSE(site.build());
        ASSERT_EQ(zv::test::prompt().shown().size(), 1);
        const QString text = zv::test::prompt().shown()[0].text;
        EXPECT_TRUE(text.contains(pic2)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("JPEG のデータが途中で終わっています"))) << text.toStdString();
        zv::test::prompt().clear();
    }
    {
        // The mat composer needs its frame bitmap: the build stops there.
        SiteFixture site(kBlueGreenRed);
        QFile::remove(site.ownDataFolder() + QStringLiteral("/pds_frame3.bmp"));
        EXPECT_FALSE(site.build());
        ASSERT_EQ(zv::test::prompt().shown().size(), 1);
        EXPECT_TRUE(zv::test::prompt().shown()[0].text.contains(QStringLiteral("pds_frame3.bmp")));
        zv::test::prompt().clear();
    }
    {
        SiteFixture site(kBlueGreenRed);
        // A missing button resource stops the build after four files reached the image folder and
        // before any page was written.
        QFile::remove(site.ownDataFolder() + QStringLiteral("/pds_closebtn.gif"));
        EXPECT_FALSE(site.build());
        EXPECT_TRUE(site.rootFiles().isEmpty());
        EXPECT_EQ(site.filesIn("image").size(), 4);
        zv::test::prompt().clear();
    }
}

TEST(SiteBuild, ContinuingFailuresAreListedAtTheEnd)
{
    SiteFixture site(kBlueGreenRed);
    // Without pds_frame3.bmp, the two no-mat pictures with the default frame width fail but the
    // build goes on. Picture 3, with width 0, needs no bitmap and gets its image.
    QFile::remove(site.ownDataFolder() + QStringLiteral("/pds_frame3.bmp"));
    site.records->PdsPictures[1].NoMat = 1; // without a mat the picture is passed over
    site.records->PdsPictures[0].NoMat = 1;
    site.records->PdsPictures[2].NoMat = 1;
    site.records->PdsPictures[2].FrameWidthMm = 0; // needs no frame bitmap
    EXPECT_TRUE(site.build());
    EXPECT_EQ(site.filesIn("imageF"), QStringList{QStringLiteral("pic-3F.jpg")});
    // The failures come together in one message at the end, naming pic1 and pic2 only.
    ASSERT_EQ(zv::test::prompt().shown().size(), 1);
    const QString text = zv::test::prompt().shown()[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("pic1.jpg")));
    EXPECT_TRUE(text.contains(QStringLiteral("pic2.jpg")));
    EXPECT_FALSE(text.contains(QStringLiteral("pic3.jpg")));
}

TEST(SiteBuild, LogosAndBackgroundsFromAlbumPictures)
{
    SiteFixture site(kBlueGreenRed);
    // Picture 2 as the display logo is copied as dlogo.jpg in place of dlogo.gif.
    site.records->PdsInfo.DispLogoPicNo = 2;
    site.records->PdsInfo.DispLogoFile = QStringLiteral("pic2.jpg");
    site.records->PdsPages[0].BgPicNo = 3;
    site.records->PdsPictures[0].BgPicNo = 3;
    site.records->PdsPictures[1].BgPicNo = 3;
    site.records->PdsPictures[2].BgPicNo = 9; // beyond the album: nothing to copy
    ASSERT_TRUE(site.build());
    EXPECT_EQ(site.filesIn("image"),
              (QStringList{"dbg-3.jpg", "dlogo.jpg", "pds_closebtn.gif", "pds_largerbtn.gif", "pds_leftbtn.gif",
                           "pds_returnbtn.gif", "pds_rightbtn.gif", "sbg-3.jpg", "slogo.gif"}));
    // Page backgrounds are named sbg-<n> and display backgrounds dbg-<n>, and the names are stored
    // back into the records. Two pictures sharing background 3 give one dbg-3.jpg.
    EXPECT_EQ(site.records->PdsPages[0].BgSiteFile, QStringLiteral("sbg-3.jpg"));
    EXPECT_EQ(site.records->PdsPictures[1].BgSiteFile, QStringLiteral("dbg-3.jpg"));
    EXPECT_TRUE(
        site.page(QStringLiteral("pic-1F.html")).contains(QStringLiteral("background : url(image/dbg-3.jpg);")));
    EXPECT_TRUE(site.page(QStringLiteral("pic-1F.html")).contains(QStringLiteral("image/dlogo.jpg")));
    EXPECT_TRUE(
        site.page(QStringLiteral("pic-th1.html")).contains(QStringLiteral("url(./image/sbg-3.jpg) left top repeat;")));
}

TEST(SiteBuild, ProgressRunsThroughTheSteps)
{
    SiteFixture site(kBlueGreenRed);
    SiteContext ctx = site.context();
    QList<double> seen;
    ctx.progress = [&](double v) { seen << v; };
    ExhibitionSiteBuilder builder(ctx);
    ASSERT_TRUE(builder.buildSite());
    // Ten calls: 2, 32 and 62 for the three pictures' images, then 94 rising by two thirds per
    // step, and 98 last.
    ASSERT_EQ(seen.size(), 3 + 3 + 3 + 1);
    EXPECT_EQ(seen.mid(0, 3), (QList<double>{2, 32, 62}));
    EXPECT_NEAR(seen[3], 94, 1e-4);
    EXPECT_NEAR(seen[4], 94.6667, 1e-4);
    EXPECT_NEAR(seen[5], 95.3333, 1e-4);
    EXPECT_NEAR(seen[9], 98, 1e-4);
}

TEST(SiteBuild, TheAlbumFolderIsNoRoot)
{
    SiteFixture site(kBlueGreenRed);
    // With the album folder as root, the build is refused with one message naming it. No image
    // folder is made and the pictures stay.
    site.records->PdsInfo.RootFolder = site.albumFolder;
    EXPECT_FALSE(site.build());
    ASSERT_EQ(zv::test::prompt().shown().size(), 1);
    EXPECT_TRUE(zv::test::prompt().shown()[0].text.contains(site.albumFolder));
    EXPECT_EQ(QDir(site.albumFolder).entryList(QDir::Files).size(), 3) << "the album keeps its pictures";
    EXPECT_FALSE(QFileInfo::exists(site.albumFolder + QStringLiteral("/imageF")));
}

namespace {

// The colour a sheet gives the first rule starting with `selector`.
QColor sheetBackground(const QString& sheet, const QString& selector)
{
    // Lines are read whole, so a rule must sit on one line that begins with "selector {".
    for (const QString& rule : sheet.split(QLatin1Char('\n'))) {
        if (!rule.startsWith(selector + QStringLiteral(" {")))
            continue;
        const qsizetype at = rule.indexOf(QStringLiteral("background-color : "));
        // 19 is the length of "background-color : ", and the next 7 characters are a #RRGGBB
        // colour. A rule without that text gives an invalid colour.
        return at < 0 ? QColor() : QColor(rule.mid(at + 19, 7));
    }
    return {};
}

} // namespace

// The default display logo stands on the bar of every display page with the backing the
// sheet gives logos: no pixel of it shows the backing's white beside its rounded frame.
TEST(SiteBuild, TheDefaultDisplayLogoShowsNoWhiteCornersOnTheBar)
{
    SiteFixture site(kBlueGreenRed);
    ASSERT_TRUE(site.build()) << zv::test::prompt().shownTexts().join(QLatin1Char('\n')).toStdString();
    QImage logo(site.root + QStringLiteral("/image/dlogo.gif"));
    ASSERT_FALSE(logo.isNull());
    // ARGB32 so that qAlpha reads each pixel's transparency.
    logo = logo.convertToFormat(QImage::Format_ARGB32);
    for (const char* name : {"pds_Fcss.css", "pds_Ecss.css", "pds_Lcss.css"}) {
        SCOPED_TRACE(name);
        const QString sheet =
            QString::fromLatin1(zv::test::readFile(site.root + QStringLiteral("/css/") + QLatin1String(name)));
        const QColor bar = sheetBackground(sheet, QStringLiteral("#bar"));
        const QColor backing = sheetBackground(sheet, QStringLiteral("#bar .logo"));
        ASSERT_TRUE(bar.isValid());
        // A corner as the browser paints it: the logo's pixel over its backing, else over the bar.
        for (const QPoint corner : {QPoint(0, 0), QPoint(logo.width() - 1, 0), QPoint(0, logo.height() - 1),
                                    QPoint(logo.width() - 1, logo.height() - 1)}) {
            const QRgb px = logo.pixel(corner);
            // Where the sheet gives the logo no backing of its own, the bar shows through.
            const QColor under = backing.isValid() ? backing : bar;
            const int a = qAlpha(px);
            // An integer alpha blend: a fully transparent corner (alpha 0) shows exactly the
            // colour under it, which must equal the bar's.
            const QColor shown((qRed(px) * a + under.red() * (255 - a)) / 255,
                               (qGreen(px) * a + under.green() * (255 - a)) / 255,
                               (qBlue(px) * a + under.blue() * (255 - a)) / 255);
            EXPECT_EQ(shown.name(), bar.name()) << corner.x() << "," << corner.y();
        }
    }
}

TEST(SiteBuild, TestSiteResourcesAreCopiedOnce)
{
    SiteFixture site(kBlueGreenRed);
    site.records->PdsInfo.DispLogoPicNo = 2;
    site.records->PdsPictures[0].BgPicNo = 3;
    site.records->PdsPictures[0].BgSiteFile = QStringLiteral("dbg-3.jpg");
    // A separate test root that already holds a css sheet of the user's before the copy.
    const QString test = zv::test::tempDir() + QStringLiteral("/TestRootFolder");
    QDir().mkpath(test);
    zv::test::writeFile(test + QStringLiteral("/css/pds_Fcss.css"), "mine");
    MadeNotes made;
    // Copies the test resources for page kind 0 into the test root and collects the paths it made
    // in made.
    EXPECT_TRUE(CopyTestSiteResources(site.context(), test, 0, made));
    EXPECT_EQ(zv::test::readFile(test + QStringLiteral("/css/pds_Fcss.css")), QByteArray("mine"));
    // What it found there (the css folder and the file in it) is not among what it wrote.
    const QSet<QString> wrote = made.paths();
    EXPECT_FALSE(wrote.contains(test + QStringLiteral("/css")));
    EXPECT_FALSE(wrote.contains(test + QStringLiteral("/css/pds_Fcss.css")));
    for (const char* path : {"/css/pds_Ecss.css", "/java", "/java/pds_script.js", "/image", "/image/dlogo.gif"})
        EXPECT_TRUE(wrote.contains(test + QLatin1String(path))) << path;
    // Three sheets in css: the user's one, kept, and two that were written.
    EXPECT_EQ(QDir(test + QStringLiteral("/css")).entryList(QDir::Files).size(), 3);
    // The image folder gets the display background, the logo and three button images.
    EXPECT_EQ(QDir(test + QStringLiteral("/image")).entryList(QDir::Files, QDir::Name),
              (QStringList{"dbg-3.jpg", "dlogo.gif", "pds_Ebutton.gif", "pds_Fbutton.gif", "pds_Lbutton.gif"}));
    EXPECT_TRUE(QFileInfo::exists(test + QStringLiteral("/java/pds_script.js")));
    // Copying the test resources leaves the site total untouched.
    EXPECT_EQ(site.records->PdsInfo.TotalSiteBytes, 0);
}

namespace zv::exhibition::test {
namespace {

// A picture whose colour changes across it, so that a part or a scale taken wrongly shows.
void writeGradientPicture(const QString& path, int width, int height)
{
    // Red rises across the picture and green down it, with blue fixed at 90; saved as a quality-95
    // JPEG.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 90));
    image.save(path, "JPEG", 95);
}

using zv::test::meanDifference;

} // namespace

// The pictures are decoded reduced, each only as far as its largest output needs, the
// frame picture (here a portrait one, turned for a landscape picture) as far as the framed
// image needs: the images equal those composed from the whole pictures.
TEST(SiteBuild, ReducedDecodesGiveTheImagesOfTheWholePictures)
{
    // Two pictures of 3600×2400; picture 2 is then replaced by a 2000×4000 portrait, and its table
    // size is updated to match.
    SiteFixture site({qRgb(0, 0, 255), qRgb(0, 255, 0)}, 3600, 2400);
    writeGradientPicture(site.albumFolder + QStringLiteral("/pic1.jpg"), 3600, 2400);
    writeGradientPicture(site.albumFolder + QStringLiteral("/pic2.jpg"), 2000, 4000);
    site.pics[1].PicWidth = 2000;
    site.pics[1].PicHeight = 4000;
    // Picture 2 becomes the frame picture of picture 1, so the framed image needs it turned.
    site.records->PdsPictures[0].FramePicNo = 2;
    ASSERT_TRUE(site.build());

    const SiteContext ctx = site.context();
    QString file;
    bool missing = false;
    // LoadSitePicture yields the whole pictures at full size as the reference; file and missing
    // receive the loader's reports.
    const QImage source = LoadSitePicture(ctx, 0, &file, &missing);
    const QImage frame = LoadSitePicture(ctx, 1, &file, &missing);
    ASSERT_EQ(source.size(), QSize(3600, 2400));
    ASSERT_EQ(frame.size(), QSize(2000, 4000));
    // Recomposes picture 1 from the whole decodes, with the inputs frameInputsOf derives from the
    // same context.
    const Composition whole = composeFramedImage(FrameKind::FramePicture, frameInputsOf(ctx, 0, source, frame), source,
                                                 frame, ctx.programFolder);
    ASSERT_TRUE(whole.ok()) << whole.error.toStdString();
    const QImage framed(site.root + QStringLiteral("/imageF/pic-1F.jpg"));
    ASSERT_EQ(framed.size(), whole.canvas.size());
    // A mean difference under 3 allows for JPEG rounding and the reduced decode.
    EXPECT_LT(meanDifference(framed, whole.canvas), 3.0);
    const PdsPictureSetting& pic = site.records->PdsPictures[0];
    const QImage enlarged(site.root + QStringLiteral("/imageFE/pic-1FE.jpg"));
    ASSERT_EQ(enlarged.size(), QSize(pic.EnlargedW[0], pic.EnlargedH[0]));
    // The enlarged image must match the whole source scaled smoothly to its stored enlarged size.
    EXPECT_LT(meanDifference(enlarged, source.scaled(enlarged.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
              3.0);
}

} // namespace zv::exhibition::test
