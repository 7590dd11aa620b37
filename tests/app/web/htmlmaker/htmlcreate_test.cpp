// Making a page from the window: the files of the page folder, the copy for re-editing,
// and the questions that guard files the user already has.
#include "app/foundation/makerautosave.h"
#include "app/web/htmlmaker/frmHtmlPageMaker.h"
#include "app/web/htmlmaker/htmlpages.h"
#include "control/base/derivednames.h"
#include "platform/fs/attributes.h"
#include "platform/fs/safewrite.h"
#include "tests/app/web/htmlmaker/pagemaker.h"
#include "tests/support/eventwait.h"
#include "tests/support/madenotes.h"
#include "tests/support/testenv.h"
#include "tests/support/treedigest.h"
#include "tests/support/windowgap.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

using namespace zv;

namespace {

using test::MadePage;
using test::setPage;

// The maker on the two pictures, with the page "album" made once in the output folder.
class HtmlPageRemake : public ::testing::Test
{
protected:
    void SetUp() override
    {
        maker.Timer2_Timer();
        setPage(maker, f.out, QStringLiteral("album"));
        ASSERT_TRUE(maker.CreateHtmlPage());
        // The work album's copies, made beside the window after the page, are in.
        f.session.workCopies->finish();
    }
    void TearDown() override { maker.reject(); }

    MadePage f;
    frmHtmlPageMaker maker{f.host, f.session};
};

int lineCount(const QString& path)
{
    return int(test::readFile(path).count("\r\n"));
}

QSize imageSize(const QString& path)
{
    return QImage(path).size();
}

// A picture that differs everywhere (gradients and waves, smooth enough to survive any
// reduction), so that a display image taken from a wrong part or scale of it differs
// clearly from the expected one.
QByteArray detailedPicture(int width, int height, const char* format)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] =
                qRgb(x * 255 / width, y * 255 / height, int(128 + 100 * std::sin(x / 150.0) * std::cos(y / 110.0)));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return bytes;
}

// Mean difference per channel between two images of one size (255 when the sizes differ),
// over the middle rows: the top and bottom carry the texts drawn into display images.
double meanDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 255;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    const int first = x.height() / 4, last = x.height() * 3 / 4;
    for (int row = first; row < last; ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            sum += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col])) +
                   std::abs(qBlue(p[col]) - qBlue(q[col]));
    }
    return sum / (3.0 * x.width() * std::max(1, last - first));
}

} // namespace

// The pictures of a page are made on several threads, each from one decode no larger than
// its display image needs: every display image and thumbnail keeps the size and the part of
// the picture that the full picture gives, whatever its shape, type or record.
TEST(HtmlPageCreation, DisplayImagesFromReducedDecodesMatchTheWholePicture)
{
    MadePage f;
    const struct
    {
        const char* name;
        int w, h;
        const char* format;
        bool sizeInRecord;
    } pictures[] = {
        {"LAND.JPG", 2600, 1950, "JPEG", true},  // reduced by 1/2 inside the decoder
        {"TALL.JPG", 1500, 3000, "JPEG", true},  // portrait
        {"WIDE.JPG", 3200, 1000, "JPEG", false}, // no size in its record: read from the header
        {"SMALL.JPG", 300, 200, "JPEG", true},   // kept at its own size
        {"FLAT.PNG", 1400, 1000, "PNG", true},   // not a JPEG: decoded whole
    };
    const int n = int(std::size(pictures));
    for (int i = 0; i < n; ++i) {
        const auto& p = pictures[i];
        const QString name = QLatin1String(p.name);
        test::writeFile(f.album + QLatin1Char('/') + name, detailedPicture(p.w, p.h, p.format));
        test::writeFile(orvi::GetThumbnailBasePath(f.album, name) + QStringLiteral("j.jpg"), test::tinyJpeg(160, 120));
        (*f.pics)[size_t(i)] = orvi::PictureInfo{};
        (*f.pics)[size_t(i)].FileName = name;
        (*f.pics)[size_t(i)].PicWidth = p.sizeInRecord ? p.w : 0;
        (*f.pics)[size_t(i)].PicHeight = p.sizeInRecord ? p.h : 0;
    }
    f.host.SelPicN = n;
    {
        frmHtmlPageMaker maker(f.host, f.session);
        maker.Timer2_Timer();
        ASSERT_EQ(maker.entries().EntryN, n);
        maker.cond().DispTextInner = 0;
        maker.cond().DispTriming = 0;
        maker.cond().JpgLevel = 100; // the best quality: what differs is the picture, not its coding
        const QString pageName = QStringLiteral("fitted");
        setPage(maker, f.out, pageName);
        test::prompt().clear();
        ASSERT_TRUE(maker.CreateHtmlPage());
        const QString page = f.out + QLatin1Char('/') + pageName;
        const DisplayLimits limits = HtmlDisplayLimits(maker.cond());
        for (int i = 0; i < n; ++i) {
            const auto& p = pictures[i];
            SCOPED_TRACE(p.name);
            const QString out = maker.entries().EntryCreateNames[size_t(i)];
            // What the whole picture gives, as it was made before.
            const DisplayImagePlan plan = PlanDisplayImage(p.w, p.h, limits, maker.cond());
            QImage expected =
                QImage(f.album + QLatin1Char('/') + QLatin1String(p.name)).convertToFormat(QImage::Format_RGB32);
            if (plan.mode != DisplayImagePlan::Keep) {
                expected = expected.scaled(plan.resizeW, plan.resizeH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                if (plan.mode == DisplayImagePlan::Trim)
                    expected = expected.copy(plan.cropLeft, plan.cropTop, plan.w, plan.h);
            }
            const QImage display(page + QStringLiteral("/image/") + out);
            ASSERT_EQ(display.size(), QSize(plan.w, plan.h));
            EXPECT_LT(meanDifference(display, expected), 4.0);
            const auto thumb = ThumbnailSize(plan.w, plan.h, maker.cond().ThumbWidth, maker.cond().ThumbHeight);
            const QImage thumbnail(page + QStringLiteral("/imgthumb/S_") + orvi::GetFileBaseName(out) +
                                   QStringLiteral(".jpg"));
            EXPECT_EQ(thumbnail.size(), QSize(thumb[0], thumb[1]));
            EXPECT_LT(meanDifference(thumbnail, expected.scaled(thumb[0], thumb[1], Qt::IgnoreAspectRatio,
                                                                Qt::SmoothTransformation)),
                      5.0);
        }
        maker.reject();
    }
}

namespace {

// The album of the largest page, 300 camera-sized pictures with their thumbnails, all chosen.
void chooseThreeHundred(MadePage& f)
{
    const int n = kMaxHtmlEntries;
    const QByteArray photo = test::noisyJpeg(2400, 1800);
    const QByteArray thumb = test::tinyJpeg(160, 120);
    for (int i = 0; i < n; ++i) {
        const QString name = QStringLiteral("P%1.JPG").arg(i + 1, 3, 10, QLatin1Char('0'));
        test::writeFile(f.album + QLatin1Char('/') + name, photo);
        test::writeFile(orvi::GetThumbnailBasePath(f.album, name) + QStringLiteral("j.jpg"), thumb);
        (*f.pics)[size_t(i)] = orvi::PictureInfo{};
        (*f.pics)[size_t(i)].FileName = name;
        (*f.pics)[size_t(i)].PicWidth = 2400;
        (*f.pics)[size_t(i)].PicHeight = 1800;
    }
    f.host.SelPicN = n;
}

// Records what the work album held when the window was first painted.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(const QString& workAlbum) : m_workAlbum(workAlbum) {}
    int picturesThen = -1; // -1: not painted yet

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && picturesThen < 0)
            picturesThen = int(QDir(m_workAlbum).entryList({QStringLiteral("*.JPG")}, QDir::Files).size());
        return QObject::eventFilter(watched, event);
    }

private:
    QString m_workAlbum;
};

} // namespace

// Opening the maker on 300 pictures: the window is painted before their copies begin and
// handles its events all through their load (the copies and their flush run beside it), its
// progress moving; it counts as started once every picture is in the list. The add's jobs only
// read, hash and copy files: they leave Qt's image work pool to the window's painting, which
// finds the pool as it was (its threads sampled by a timer of the window all through). The
// case on a busy machine is the window-gap bench's (bench/windowgap).
class HtmlMakerOpening : public ::testing::TestWithParam<bool>
{
};

TEST_P(HtmlMakerOpening, ThreeHundredPicturesKeepTheWindowAnswering)
{
    MadePage f;
    chooseThreeHundred(f);
    frmHtmlPageMaker maker(f.host, f.session);
    auto* bar = maker.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    ASSERT_NE(bar, nullptr);
    FirstPaint painted(maker.paths().WorkAlbumFolder);
    maker.installEventFilter(&painted);
    QThreadPool& qtPool = qtImageWorkPool();
    qtPool.waitForDone();
    const int qtPoolBefore = qtPool.activeThreadCount();
    int qtPoolMost = qtPoolBefore;
    QTimer sampler;
    sampler.setInterval(20);
    QObject::connect(&sampler, &QTimer::timeout,
                     [&] { qtPoolMost = std::max(qtPoolMost, qtPool.activeThreadCount()); });
    std::optional<test::BusyProcessors> load;
    if (GetParam())
        load.emplace();
    test::WindowGapProbe probe([bar] { return bar->isVisible() ? bar->value() : -1; });
    // The window appears some time after it was made (a display answers later than a timer).
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    probe.start();
    sampler.start();
    maker.show();
    ASSERT_TRUE(test::runEventsUntil([&] { return maker.started(); }));
    sampler.stop();
    probe.stop();
    load.reset();
    EXPECT_EQ(painted.picturesThen, 0);
    EXPECT_TRUE(probe.answered());
    // Hidden, on its way, full.
    EXPECT_GE(probe.progressValuesSeen(), 3);
    EXPECT_EQ(maker.entries().EntryN, kMaxHtmlEntries);
    // Qt's pool holds at most the table's thumbnails being decoded (a run of image jobs, one a
    // processor) and the window's own image work (the probe's four parts) just leaving it.
    EXPECT_LE(qtPoolMost, qtPoolBefore + usableCores() + 4) << "the add's jobs took threads of Qt's image work pool";
    maker.reject();
}

INSTANTIATE_TEST_SUITE_P(Machines, HtmlMakerOpening, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "OnABusyMachine" : "Quiet"); });

// A page of 300 camera-sized pictures: the window handles its events all through the
// making (its jobs leave Qt's pool to the window's painting), and its progress moves.
TEST(HtmlPageCreation, ThreeHundredPicturesKeepTheWindowAnswering)
{
    MadePage f;
    chooseThreeHundred(f);
    const int n = kMaxHtmlEntries;
    frmHtmlPageMaker maker(f.host, f.session);
    maker.show();
    maker.Timer2_Timer();
    ASSERT_EQ(maker.entries().EntryN, n);
    setPage(maker, f.out, QStringLiteral("many"));
    auto* bar = maker.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    ASSERT_NE(bar, nullptr);
    test::WindowGapProbe probe([bar] { return bar->value(); });
    test::prompt().clear();
    probe.start();
    ASSERT_TRUE(maker.CreateHtmlPage());
    probe.stop();
    EXPECT_TRUE(probe.answered());
    EXPECT_GE(probe.progressValuesSeen(), 10);
    EXPECT_EQ(QDir(f.out + QStringLiteral("/many/imgthumb")).entryList(QDir::Files).size(), n);
    EXPECT_EQ(QDir(f.out + QStringLiteral("/many/image")).entryList(QDir::Files).size(), n);
    maker.reject();
}

// A picture that cannot be read among many is found before anything of the page made before
// is touched, named with why in the one question: stopped, the previous page stays byte for
// byte; made without it, the page has the rest and the entry stays.
TEST(HtmlPageCreation, AnUnreadablePictureAmongManyLeavesThePreviousPageByteForByte)
{
    MadePage f;
    const int n = 12;
    for (int i = 0; i < n; ++i) {
        const QString name = QStringLiteral("P%1.JPG").arg(i);
        test::writeFile(f.album + QLatin1Char('/') + name, test::tinyJpeg(800, 600));
        test::writeFile(orvi::GetThumbnailBasePath(f.album, name) + QStringLiteral("j.jpg"), test::tinyJpeg(160, 120));
        (*f.pics)[size_t(i)] = orvi::PictureInfo{};
        (*f.pics)[size_t(i)].FileName = name;
        (*f.pics)[size_t(i)].PicWidth = 800;
        (*f.pics)[size_t(i)].PicHeight = 600;
    }
    f.host.SelPicN = n;
    frmHtmlPageMaker maker(f.host, f.session);
    maker.Timer2_Timer();
    ASSERT_EQ(maker.entries().EntryN, n);
    setPage(maker, f.out, QStringLiteral("album"));
    ASSERT_TRUE(maker.CreateHtmlPage());
    f.session.workCopies->finish();
    const auto page = test::treeDigest(f.out);
    test::writeFile(maker.paths().WorkAlbumFolder + QLatin1Char('/') + maker.entries().EntryPics[7].FileName,
                    "not a picture");
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::Cancel);
    EXPECT_FALSE(maker.CreateHtmlPage());
    const QString said = test::prompt().shownTexts().join(QString());
    // Which picture, and why in the user's words.
    EXPECT_TRUE(said.contains(QStringLiteral("写真 : P7.JPG"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("対応していない形式のファイルです"))) << said.toStdString();
    EXPECT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::treeDigest(f.out), page);

    // OK, and OK to the page made before being made again.
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::OK);
    test::prompt().queueAnswer(MsgResult::OK);
    ASSERT_TRUE(maker.CreateHtmlPage());
    EXPECT_EQ(QDir(f.out + QStringLiteral("/album/imgthumb")).entryList(QDir::Files).size(), n - 1);
    EXPECT_EQ(maker.entries().EntryN, n);
    EXPECT_TRUE(maker.pageEdited());
    maker.reject();
}

TEST(HtmlPageCreation, TwoPicturesWithTheDefaults)
{
    MadePage f;
    frmHtmlPageMaker maker(f.host, f.session);
    maker.Timer2_Timer();
    setPage(maker, f.out, QStringLiteral("album"));
    test::prompt().clear();
    ASSERT_TRUE(maker.CreateHtmlPage());
    EXPECT_FALSE(maker.pageEdited());
    EXPECT_TRUE(test::prompt().shown().isEmpty())
        << test::prompt().shownTexts().join(QStringLiteral("|")).toStdString();

    const QString page = f.out + QStringLiteral("/album");
    EXPECT_EQ(lineCount(f.out + QStringLiteral("/album.htm")), 47);
    EXPECT_EQ(lineCount(page + QStringLiteral("/AJPG.htm")), 48);
    EXPECT_EQ(imageSize(page + QStringLiteral("/image/AJPG.jpg")), QSize(632, 474));
    EXPECT_EQ(imageSize(page + QStringLiteral("/imgthumb/S_AJPG.jpg")), QSize(160, 120));
    for (const char* bitmap : {"LeftArrow.bmp", "RightArrow.bmp", "HomeButton.bmp", "UpArrow.bmp"})
        EXPECT_FALSE(QImage(page + QLatin1Char('/') + QLatin1String(bitmap)).isNull()) << bitmap;
    EXPECT_TRUE(QFileInfo::exists(page + QStringLiteral("/originalbum/AJPG.JPG")));
    EXPECT_TRUE(QFileInfo::exists(page + QStringLiteral("/originalbum/sFolder/AJPGJPGsj.jpg")));
    EXPECT_TRUE(QFileInfo::exists(page + QStringLiteral("/originalbum/sFolder/HtmlInfo.afi")));
    EXPECT_TRUE(fileAttributes(page + QStringLiteral("/originalbum/sFolder")) & Attr::Hidden);

    // Made again: the page's own file is there, so the user is asked; Cancel keeps it.
    maker.cond().PageTitle = QStringLiteral("changed");
    const QByteArray before = test::readFile(f.out + QStringLiteral("/album.htm"));
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::Cancel);
    EXPECT_FALSE(maker.CreateHtmlPage());
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_TRUE(test::prompt().shown().first().text.contains(QStringLiteral("このHTMLページは既に存在します。")));
    EXPECT_EQ(test::readFile(f.out + QStringLiteral("/album.htm")), before);
    maker.reject();
}

// Files where the page would go that no record of the maker names are the user's: a
// folder of files named as the maker names its own, the user's own NAME.htm, an album, a
// folder holding a link. The question names them and how much goes, never says a page is
// there; Cancel keeps every file, OK moves them to the desktop trash whole before the page is
// made, and a page the maker recorded is then made again with its own question only.
TEST(HtmlPageCreation, FilesNoRecordNamesGoToTheTrashOnlyAfterAQuestionNamingThem)
{
    MadePage f;
    frmHtmlPageMaker maker(f.host, f.session);
    maker.Timer2_Timer();
    const QString albumFolder = f.out + QStringLiteral("/holiday");
    for (const char* name : {"IMG_0001.JPG", "IMG_0002.JPG", "TextPicInfo3.txt", ".hidden"})
        test::writeFile(albumFolder + QLatin1Char('/') + QLatin1String(name), test::tinyJpeg(8, 8));
    const QString linked = f.out + QStringLiteral("/linked");
    test::writeFile(linked + QStringLiteral("/originalbum/A.JPG"), test::tinyJpeg(8, 8));
    QFile::link(albumFolder, linked + QStringLiteral("/image"));
    const QString site = f.out + QStringLiteral("/site");
    test::writeFile(site + QStringLiteral("/index.htm"), "<html>mine</html>");
    test::writeFile(site + QStringLiteral("/image/holiday.jpg"), test::tinyJpeg(8, 8));
    test::writeFile(site + QStringLiteral("/originalbum/mine.jpg"), test::tinyJpeg(9, 9));
    test::writeFile(f.out + QStringLiteral("/site.htm"), "<html>my own page</html>");
    test::writeFile(f.out + QStringLiteral("/notes.htm"), "<html>my notes</html>");
    const struct
    {
        const char* name;
        QStringList named;
        const char* counts;
    } cases[] = {
        {"holiday", {albumFolder}, "ファイル 4 個とフォルダ 1 個"},
        {"linked", {linked}, "ファイル 2 個とフォルダ 2 個"},
        {"notes", {f.out + QStringLiteral("/notes.htm")}, "ファイル 1 個とフォルダ 0 個"},
        {"site", {f.out + QStringLiteral("/site.htm"), site}, "ファイル 4 個とフォルダ 3 個"},
    };
    const auto before = test::treeDigest(f.out);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setPage(maker, f.out, QLatin1String(c.name));
        test::prompt().clear();
        test::prompt().queueAnswer(MsgResult::Cancel);
        EXPECT_FALSE(maker.CreateHtmlPage());
        ASSERT_EQ(test::prompt().shown().size(), 1);
        const QString text = test::prompt().shown().first().text;
        EXPECT_TRUE(text.startsWith(c.named.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.counts))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("ごみ箱"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("既に存在します"))) << text.toStdString();
        EXPECT_EQ(test::prompt().shown().first().defaultButton, 2);
        EXPECT_EQ(test::treeDigest(f.out), before);
    }

    // OK: the user's files are in the trash as they were, and the page is made in their place.
    const auto siteFiles = test::treeDigest(site);
    setPage(maker, f.out, QStringLiteral("site"));
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::OK);
    ASSERT_TRUE(maker.CreateHtmlPage()) << test::prompt().shownTexts().join(QStringLiteral("|")).toStdString();
    EXPECT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::treeDigest(test::desktopTrashFiles() + QStringLiteral("/site")), siteFiles);
    EXPECT_EQ(test::readFile(test::desktopTrashFiles() + QStringLiteral("/site.htm")),
              QByteArray("<html>my own page</html>"));
    EXPECT_FALSE(QFileInfo::exists(site + QStringLiteral("/index.htm")));
    EXPECT_TRUE(QFileInfo::exists(site + QStringLiteral("/originalbum/AJPG.JPG")));
    EXPECT_EQ(test::readFile(f.out + QStringLiteral("/notes.htm")), QByteArray("<html>my notes</html>"));

    // The page the maker made and recorded is made again after its own question alone.
    maker.cond().PageTitle = QStringLiteral("changed");
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::OK);
    ASSERT_TRUE(maker.CreateHtmlPage());
    EXPECT_EQ(test::prompt().shown().size(), 1);
    EXPECT_TRUE(test::prompt().shown().first().text.contains(QStringLiteral("このHTMLページは既に存在します。")));
    EXPECT_TRUE(test::readFile(f.out + QStringLiteral("/site.htm")).contains("changed"));
    maker.reject();
}

// A page the maker recorded that holds a file of the user's, or one the user changed, is
// not made again: the file is named and every file stays as it was.
TEST_F(HtmlPageRemake, ARecordedPageWithFilesOfTheUsersIsRefusedNamingThem)
{
    const QString page = f.out + QStringLiteral("/album");
    const struct
    {
        QString path;
        QByteArray bytes;
        const char* why;
    } cases[] = {
        {page + QStringLiteral("/image/holiday.jpg"), "mine", "このプログラムで作成したものではない"},
        {page + QStringLiteral("/originalbum/mine.jpg"), "mine", "このプログラムで作成したものではない"},
        {f.out + QStringLiteral("/album.htm"), "<html>edited by hand</html>", "作成した後で変更されている"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QByteArray kept = test::readFile(c.path);
        test::writeFile(c.path, c.bytes);
        const auto before = test::treeDigest(f.out);
        test::prompt().clear();
        test::prompt().queueAnswer(MsgResult::Cancel);
        EXPECT_FALSE(maker.CreateHtmlPage());
        ASSERT_EQ(test::prompt().shown().size(), 1);
        const QString text = test::prompt().shown().first().text;
        EXPECT_TRUE(text.contains(QStringLiteral("  ") + c.path + QStringLiteral("\r\n"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.why))) << text.toStdString();
        EXPECT_EQ(test::treeDigest(f.out), before);
        if (kept.isEmpty())
            QFile::remove(c.path);
        else
            test::writeFile(c.path, kept);
    }
}

// Files the user drops into the page while it is made are no part of it: the record leaves
// them out, so the next making stops naming the first and every file stays. Everything the
// maker wrote is recorded: without them the page goes whole.
TEST_F(HtmlPageRemake, FilesTheUserPutsIntoThePageWhileItIsMadeAreNotRecorded)
{
    const QString page = f.out + QStringLiteral("/album");
    const QStringList mine{page + QStringLiteral("/image/holiday.jpg"),
                           page + QStringLiteral("/originalbum/sFolder/notes.txt")};
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::OK); // the page made before is replaced
    EntryDispSizes sizes{};
    QString failure;
    ASSERT_TRUE(WriteHtmlPage(
        maker.cond(), maker.entries(), maker.paths(), f.host.ProgramFolder, sizes,
        [&](int, const QString& caption) {
            if (caption == QStringLiteral("HTMLファイル作成"))
                for (const QString& path : mine)
                    test::writeFile(path, "the user's");
        },
        &failure))
        << failure.toStdString();
    const MadeScope scope = HtmlPageScope(HtmlPagePathsFor(maker.cond()));
    const MadeCheck check = CheckMadeFiles(scope);
    EXPECT_EQ(check.state, MadeCheck::Foreign);
    EXPECT_TRUE(mine.contains(check.foreign)) << check.foreign.toStdString();

    EntryDispSizes again{};
    QString refused;
    EXPECT_FALSE(
        WriteHtmlPage(maker.cond(), maker.entries(), maker.paths(), f.host.ProgramFolder, again, {}, &refused));
    EXPECT_TRUE(refused.startsWith(check.foreign + QStringLiteral("\r\n"))) << refused.toStdString();
    for (const QString& path : mine)
        EXPECT_EQ(test::readFile(path), QByteArray("the user's")) << path.toStdString();

    for (const QString& path : mine)
        QFile::remove(path);
    ASSERT_EQ(CheckMadeFiles(scope).state, MadeCheck::Made);
    ASSERT_TRUE(DeleteMadeFiles(scope, CheckMadeFiles(scope)).ok());
    EXPECT_FALSE(QFileInfo::exists(page));
    EXPECT_FALSE(QFileInfo::exists(f.out + QStringLiteral("/album.htm")));
}

// Each page's copy of the work album is its own: the user's edit of one page's picture in
// place (an editor that keeps the file) changes neither another page, nor the work file, nor
// the next page made.
TEST_F(HtmlPageRemake, APagesCopyEditedInPlaceChangesNoOtherPageNorTheWorkFile)
{
    setPage(maker, f.out, QStringLiteral("second"));
    ASSERT_TRUE(maker.CreateHtmlPage());
    f.session.workCopies->finish();
    const QString work = maker.paths().WorkAlbumFolder + QStringLiteral("/AJPG.JPG");
    const QString first = f.out + QStringLiteral("/album/originalbum/AJPG.JPG");
    const QString second = f.out + QStringLiteral("/second/originalbum/AJPG.JPG");
    const QByteArray original = test::readFile(work);
    ASSERT_FALSE(original.isEmpty());
    ASSERT_EQ(test::readFile(first), original);
    {
        QFile edit(first);
        ASSERT_TRUE(edit.open(QIODevice::ReadWrite)) << edit.errorString().toStdString();
        ASSERT_TRUE(edit.seek(original.size() / 2));
        ASSERT_EQ(edit.write("edited by the user"), 18);
    }
    ASSERT_NE(test::readFile(first), original);
    EXPECT_EQ(test::readFile(second), original);
    EXPECT_EQ(test::readFile(work), original);
    setPage(maker, f.out, QStringLiteral("third"));
    ASSERT_TRUE(maker.CreateHtmlPage());
    EXPECT_EQ(test::readFile(f.out + QStringLiteral("/third/originalbum/AJPG.JPG")), original);
}

TEST(HtmlPageCreation, FoldersTheUserHasAreGuarded)
{
    MadePage f;
    frmHtmlPageMaker maker(f.host, f.session);
    maker.Timer2_Timer();

    // The open album's folder, or a folder holding it, never becomes a page folder.
    for (const QString& folder : {f.album, QFileInfo(f.album).path()}) {
        const auto before = test::treeDigest(f.album);
        setPage(maker, QFileInfo(folder).path(), QFileInfo(folder).fileName());
        test::prompt().clear();
        test::prompt().queueAnswer(MsgResult::OK);
        EXPECT_FALSE(maker.CreateHtmlPage());
        EXPECT_TRUE(test::prompt().shownTexts().join(QString()).contains(
            QStringLiteral("アルバムのフォルダにはHTMLページを作成できません。")));
        EXPECT_EQ(test::treeDigest(f.album), before);
    }

    // The maker's own folder never takes a page.
    f.session.workCopies->finish();
    const auto work = test::treeDigest(maker.paths().WorkAlbumFolder);
    setPage(maker, f.data + QStringLiteral("/HtmlMaker3"), QStringLiteral("originalbum"));
    test::prompt().clear();
    EXPECT_FALSE(maker.CreateHtmlPage());
    EXPECT_TRUE(
        QFileInfo::exists(orvi::GetThumbnailBasePath(maker.paths().WorkAlbumFolder, QStringLiteral("AJPG.JPG")) +
                          QStringLiteral("j.jpg")));
    EXPECT_EQ(test::treeDigest(maker.paths().WorkAlbumFolder), work);

    // A root folder whose parent is missing, and a name with a folder in it.
    const struct
    {
        QString folder, name, message;
    } refusals[] = {
        {f.out + QStringLiteral("/no/such"), QStringLiteral("p"),
         QStringLiteral("保存するルートフォルダーが見つかりません。")},
        {f.out, QStringLiteral("../p"), QStringLiteral("不適当です。")},
        {f.out, QString(), QStringLiteral("ファイル名を設定してください。")},
    };
    for (const auto& r : refusals) {
        setPage(maker, r.folder, r.name);
        test::prompt().clear();
        EXPECT_FALSE(maker.CreateHtmlPage()) << r.name.toStdString();
        EXPECT_TRUE(test::prompt().shownTexts().join(QString()).contains(r.message)) << r.message.toStdString();
    }
    // A new root folder made by the checks goes again when a later check fails.
    setPage(maker, f.out + QStringLiteral("/fresh"), QString());
    EXPECT_FALSE(maker.CreateHtmlPage());
    EXPECT_FALSE(QFileInfo::exists(f.out + QStringLiteral("/fresh")));
    maker.reject();
}

// A picture gone from the work folder (its copy made, so no longer recorded) is asked about
// before the old page or its copy for re-editing is touched: stopped, the old page stays byte
// for byte; no box advises deleting the entry.
TEST_F(HtmlPageRemake, APictureGoneFromTheWorkFolderIsNamedByItsAlbumName)
{
    const auto page = test::treeDigest(f.out);
    ASSERT_GE(page.size(), 17);
    ASSERT_TRUE(QFile::remove(maker.paths().WorkAlbumFolder + QStringLiteral("/BJPG.JPG")));
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::Cancel);
    EXPECT_FALSE(maker.CreateHtmlPage());
    EXPECT_EQ(test::treeDigest(f.out), page);
    const QString asked = test::prompt().shownTexts().join(QString());
    EXPECT_TRUE(asked.contains(QStringLiteral("写真 : B.JPG\r\nアルバム : ") + f.album +
                               QStringLiteral("\r\nこの写真がHTMLページメーカーの作業フォルダーにありません。")))
        << asked.toStdString();
    EXPECT_FALSE(asked.contains(QStringLiteral("削除"))) << asked.toStdString();
    // Made without the window's question, the page is refused naming it.
    EntryDispSizes sizes{};
    QString failure;
    EXPECT_FALSE(
        WriteHtmlPage(maker.cond(), maker.entries(), maker.paths(), f.host.ProgramFolder, sizes, {}, &failure));
    EXPECT_TRUE(failure.startsWith(QStringLiteral("写真 : B.JPG"))) << failure.toStdString();
    EXPECT_EQ(test::treeDigest(f.out), page);
}

// A page made again replaces every file of the page before, also what a killed make left in
// it (its temporaries and the old files it was deleting), and writes the bytes it always
// wrote: pages, bitmaps, display images and thumbnails, the copy of the work album.
TEST(HtmlPageCreation, APageMadeAgainWritesTheBytesItAlwaysWrote)
{
    MadePage f;
    test::writeFile(f.album + QStringLiteral("/A.JPG"), detailedPicture(1600, 1200, "JPG"));
    test::writeFile(f.album + QStringLiteral("/B.JPG"), detailedPicture(1200, 1600, "JPG"));
    (*f.pics)[1].PicWidth = 1200;
    (*f.pics)[1].PicHeight = 1600;
    (*f.pics)[0].Title = QStringLiteral("題名");
    frmHtmlPageMaker maker(f.host, f.session);
    maker.Timer2_Timer();
    setPage(maker, f.out, QStringLiteral("album"));
    ASSERT_TRUE(maker.CreateHtmlPage());
    const QString page = f.out + QStringLiteral("/album");
    const auto first = test::treeDigest(f.out);

    const QStringList stale{QStringLiteral("/image/OLD.jpg"), QStringLiteral("/imgthumb/S_OLD.jpg"),
                            QStringLiteral("/originalbum/OLD.JPG"), QStringLiteral("/OLD.htm")};
    for (const QString& name : stale)
        test::writeFile(page + name, "old");
    // The page made before had them too.
    ASSERT_EQ(RecordMadeFiles(HtmlPageScope(HtmlPagePathsFor(maker.cond())), test::notesOfEverything(f.out)),
              QString());
    for (const char* left : {"/image/.zvtmp-0000000a1b2c/AJPG.jpg", "/originalbum/.zvtmp-0000003d4e5f",
                             "/.zvtmp-0000006a7b8c/x.htm", "/originalbum/sFolder/.zvtmp-0000009d0e1f"})
        test::writeFile(page + QLatin1String(left), "left by a killed make");
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::OK);
    ASSERT_TRUE(maker.CreateHtmlPage()) << test::prompt().shownTexts().join(QStringLiteral("|")).toStdString();
    // The record notes each file's time and place on the disk too, which a new make changes.
    auto withoutRecords = [](QMap<QString, QByteArray> digest) {
        digest.removeIf([](const auto& it) { return it.key().endsWith(QLatin1String(".zvmade")); });
        return digest;
    };
    const auto again = test::treeDigest(f.out);
    EXPECT_EQ(withoutRecords(again), withoutRecords(first));

    QStringList files;
    for (auto it = again.begin(); it != again.end(); ++it) {
        // The work files record where the page and the work area are, and so do the sizes in
        // the maker's record of the page.
        if (!it.key().endsWith(QLatin1String(".afi")) && !it.key().endsWith(QLatin1String(".zvmade")))
            files << it.key() + QLatin1Char(' ') + QString::fromLatin1(it.value());
    }
    EXPECT_EQ(files.join(QLatin1Char('\n')).toStdString(),
              "album.htm 2e87493cfbf1727a3113808e5da6bff6\n"
              "album/AJPG.htm 5c6927b95b634b414071ba2adcb12ffe\n"
              "album/BJPG.htm cb49a2e25d05b90160036fdb9ec40603\n"
              "album/HomeButton.bmp 55f670fbcfaad437b4b6ef7a1dc3eb3d\n"
              "album/LeftArrow.bmp 5eaa20def7e2459f8c3a16de2dea18d8\n"
              "album/RightArrow.bmp d95402fbc880aaa774072d85b9e760a9\n"
              "album/UpArrow.bmp f2274b25b1caec4f96423f0c66a58d80\n"
              "album/image/AJPG.jpg 401ed07a71ea20507bce34cd0437e7dc\n"
              "album/image/BJPG.jpg 1b3ec1f97f2e0ec77804c3c07f950754\n"
              "album/imgthumb/S_AJPG.jpg 3b0dd1d2f1cdde4caf022fc690bff6ca\n"
              "album/imgthumb/S_BJPG.jpg 0444b13ee46359a3e18712ffa2c441b8\n"
              "album/originalbum/.hidden 8a77b85dbe2e5a87ec5ce9a7cb1c6388\n"
              "album/originalbum/AJPG.JPG 3cf3913929e749be43c7042261271478\n"
              "album/originalbum/BJPG.JPG 8d681e1d742d4e54ea1ecb143ef77734\n"
              "album/originalbum/sFolder/AJPGJPGsj.jpg 25766d9868a3c56b248988c57495c993\n"
              "album/originalbum/sFolder/BJPGJPGsj.jpg 25766d9868a3c56b248988c57495c993");

    // A read-only file the page holds is not deleted: the page is not made again and stays
    // as it was.
    ASSERT_TRUE(QFile::setPermissions(page + QStringLiteral("/imgthumb/S_BJPG.jpg"), QFile::ReadOwner));
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::Cancel);
    EXPECT_FALSE(maker.CreateHtmlPage());
    const QString told = test::prompt().shownTexts().join(QString());
    EXPECT_TRUE(told.contains(page + QStringLiteral("/imgthumb/S_BJPG.jpg"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("読み取り専用"))) << told.toStdString();
    EXPECT_EQ(test::treeDigest(f.out), again);
}

// A disk that fills up at any step of the making stops it with the file or the picture that
// could not be written and the system's reason.
TEST(HtmlPageCreation, AFullDiskIsToldWithTheFileAndTheReason)
{
    MadePage f;
    frmHtmlPageMaker maker(f.host, f.session);
    maker.Timer2_Timer();
    setPage(maker, f.out, QStringLiteral("album"));
    ASSERT_TRUE(maker.CreateHtmlPage());
    const QString full = systemReasonText(ENOSPC);
    const struct
    {
        const char* step;
        QString named;
    } cases[] = {
        // The navigation bitmaps are the first of the jobs that write the images.
        {"表示画像、サムネール作成 1/2", f.out + QStringLiteral("/album/LeftArrow.bmp")},
        {"HTMLファイル作成", f.out + QStringLiteral("/album.htm")},
        {"オリジナル画像ファイルコピー", f.out + QStringLiteral("/album/originalbum/sFolder/HtmlInfo.afi")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        EntryDispSizes sizes{};
        QString failure;
        const bool made = WriteHtmlPage(
            maker.cond(), maker.entries(), maker.paths(), f.host.ProgramFolder, sizes,
            [&](int, const QString& caption) {
                if (caption == QString::fromUtf8(c.step))
                    setWriteFailureForTests(ENOSPC);
            },
            &failure);
        setWriteFailureForTests(0);
        EXPECT_FALSE(made);
        EXPECT_TRUE(failure.contains(c.named)) << failure.toStdString();
        EXPECT_TRUE(failure.endsWith(full)) << failure.toStdString();
        // What was written before the disk filled was recorded as it came: the partial page
        // is still known as the maker's and is replaced by the next make.
        EXPECT_EQ(CheckMadeFiles(HtmlPageScope(HtmlPagePathsFor(maker.cond()))).state, MadeCheck::Made);
    }
    // The disk has room again: the page is made whole.
    EntryDispSizes sizes{};
    EXPECT_TRUE(WriteHtmlPage(maker.cond(), maker.entries(), maker.paths(), f.host.ProgramFolder, sizes));
    maker.reject();
}

// A folder put in the place of the page's file while the page is made stops the making with
// its name and the reason in the user's words, not the system's own text.
TEST(HtmlPageCreation, AFolderInThePlaceOfThePageIsToldInTheUsersWords)
{
    MadePage f;
    frmHtmlPageMaker maker(f.host, f.session);
    maker.Timer2_Timer();
    setPage(maker, f.out, QStringLiteral("album"));
    // 作成 stops the work album's copies before the page reads them; written directly, the page
    // waits until they are made.
    f.session.workCopies->finish();
    const QString blocked = f.out + QStringLiteral("/album.htm");
    EntryDispSizes sizes{};
    QString failure;
    EXPECT_FALSE(WriteHtmlPage(
        maker.cond(), maker.entries(), maker.paths(), f.host.ProgramFolder, sizes,
        [&](int, const QString& caption) {
            if (caption == QStringLiteral("HTMLファイル作成"))
                QDir().mkpath(blocked + QStringLiteral("/inside"));
        },
        &failure));
    EXPECT_TRUE(failure.contains(blocked)) << failure.toStdString();
    EXPECT_TRUE(failure.endsWith(systemReasonText(EISDIR))) << failure.toStdString();
    EXPECT_FALSE(failure.contains(QString::fromLocal8Bit(std::strerror(EISDIR)))) << failure.toStdString();
    EXPECT_TRUE(QFileInfo(blocked + QStringLiteral("/inside")).isDir());
    maker.reject();
}

// The page keeps a copy of the work files for re-editing: when they cannot be saved the page
// is not made, the user is told why, and the close asks before it leaves the edits behind.
TEST(HtmlPageCreation, WorkFilesThatCannotBeSavedStopTheCreationAndTheCloseAsks)
{
    MadePage f;
    frmHtmlPageMaker maker(f.host, f.session);
    maker.Timer2_Timer();
    setPage(maker, f.out, QStringLiteral("album"));
    // The work area's information folder went while the window was open (its copies made, and
    // the list of the pictures just added written).
    f.session.workCopies->finish();
    maker.workSave().settle();
    const QString sFolder = maker.paths().WorkSFolder;
    ASSERT_TRUE(QDir(sFolder).removeRecursively());
    test::prompt().clear();
    EXPECT_FALSE(maker.CreateHtmlPage());
    ASSERT_EQ(test::prompt().shown().size(), 1);
    const QString told = test::prompt().shown()[0].text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("HTMLページの編集内容を保存できませんでした。"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("作業フォルダーが見つかりません。"))) << told.toStdString();
    EXPECT_FALSE(QFileInfo::exists(f.out + QStringLiteral("/album.htm")));
    // The close tries again and asks; No keeps the window and its edits.
    maker.show();
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::No);
    maker.reject();
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_TRUE(test::prompt().shown()[0].text.endsWith(QStringLiteral("編集内容を保存せずに閉じますか？")));
    EXPECT_TRUE(maker.isVisible());
    test::prompt().queueAnswer(MsgResult::Yes);
    maker.reject();
    EXPECT_FALSE(maker.isVisible());
}

TEST(HtmlPageReedit, AMadePageComesBackForEditing)
{
    MadePage f;
    {
        frmHtmlPageMaker maker(f.host, f.session);
        maker.Timer2_Timer();
        setPage(maker, f.out, QStringLiteral("album"));
        ASSERT_TRUE(maker.CreateHtmlPage());
        // A new page empties the work area.
        test::prompt().queueAnswer(MsgResult::Yes);
        maker.Command1_Click(4);
        ASSERT_EQ(maker.entries().EntryN, 0);
        maker.reject();
    }
    f.host.SelPicN = 0;
    frmHtmlPageMaker maker(f.host, f.session);
    maker.Timer2_Timer();
    const QString page = f.out + QStringLiteral("/album.htm");

    const struct
    {
        QString path, message;
    } refusals[] = {
        {f.out + QStringLiteral("/x.html"), QStringLiteral("拡張子が\"htm\"ではありません。")},
        {f.out + QStringLiteral("/none/x.htm"), QStringLiteral("指定のHTMLファイルが見つかりません。")},
        {f.out + QStringLiteral("/other.htm"), QStringLiteral("指定のHTMLページは異常があるため再編集できません。")},
    };
    for (const auto& r : refusals) {
        test::prompt().clear();
        EXPECT_FALSE(maker.ReeditHtmlPageShown(r.path));
        EXPECT_EQ(test::prompt().shownTexts(), QStringList{r.message});
        EXPECT_EQ(maker.entries().EntryN, 0);
    }

    // A copy that cannot be made whole (here: the disk is full) keeps the work area, says
    // why and leaves no part of the copy behind.
    test::writeFile(maker.paths().WorkAlbumFolder + QStringLiteral("/kept.txt"), "k");
    const QStringList makerFiles = QDir(maker.paths().HtmlMakerFolder).entryList(QDir::AllEntries | QDir::Hidden);
    test::prompt().clear();
    setWriteFailureForTests(ENOSPC);
    EXPECT_FALSE(maker.ReeditHtmlPageShown(page));
    setWriteFailureForTests(0);
    const QString told = test::prompt().shownTexts().join(QString());
    EXPECT_TRUE(told.startsWith(QStringLiteral("指定のHTMLページは異常があるため再編集できません。\r\n\r\n")))
        << told.toStdString();
    EXPECT_TRUE(told.endsWith(systemReasonText(ENOSPC))) << told.toStdString();
    EXPECT_TRUE(QFileInfo::exists(maker.paths().WorkAlbumFolder + QStringLiteral("/kept.txt")));
    EXPECT_EQ(QDir(maker.paths().HtmlMakerFolder).entryList(QDir::AllEntries | QDir::Hidden), makerFiles);
    EXPECT_EQ(maker.entries().EntryN, 0);

    // The pictures are copied beside the window, which goes on painting (its timers run)
    // while each file takes its time.
    test::prompt().clear();
    bool ranMeanwhile = false;
    QTimer::singleShot(0, &maker, [&] { ranMeanwhile = true; });
    setFileStepHookForTests([] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
    const bool reedited = maker.ReeditHtmlPageShown(page);
    setFileStepHookForTests(nullptr);
    ASSERT_TRUE(reedited);
    EXPECT_TRUE(ranMeanwhile);
    EXPECT_TRUE(test::prompt().shown().isEmpty());
    EXPECT_EQ(maker.windowTitle(), QStringLiteral("HTMLページメーカー　写真枚数 : 2　HTMLページ : album"));
    EXPECT_FALSE(maker.pageEdited());
    EXPECT_TRUE(QFileInfo::exists(maker.paths().WorkAlbumFolder + QStringLiteral("/AJPG.JPG")));
    EXPECT_FALSE(QFileInfo::exists(maker.paths().WorkAlbumFolder + QStringLiteral("/kept.txt")));
    EXPECT_TRUE(fileAttributes(maker.paths().WorkSFolder) & Attr::Hidden);

    // A source picture gone from its album is asked about; No changes nothing.
    QFile::remove(f.album + QStringLiteral("/B.JPG"));
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::No);
    EXPECT_FALSE(maker.ReeditHtmlPageShown(page));
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown().first().title, QStringLiteral("元画像のチェック"));
    test::prompt().queueAnswer(MsgResult::Yes);
    ASSERT_TRUE(maker.ReeditHtmlPageShown(page));
    EXPECT_EQ(maker.entries().EntrySourceFiles[1], QString());
    EXPECT_EQ(maker.entries().EntrySourceFiles[0], QStringLiteral("A.JPG"));
    maker.reject();
}

// A re-edit killed while it replaced the work album leaves its unfinished copy and the work
// album it was replacing under names of the program's own: when the maker opens, the copy
// is deleted and the old work album, whose new one had not come, gets its name back.
TEST(HtmlPageReedit, WhatAKilledReeditLeftIsCleanedWhenTheMakerOpens)
{
    MadePage f;
    {
        // The two chosen pictures become the work area, saved when the window closes, with
        // the work album's copies made beside it.
        frmHtmlPageMaker maker(f.host, f.session);
        maker.Timer2_Timer();
        maker.reject();
        f.session.workCopies->finish();
    }
    const HtmlMakerPaths paths = HtmlMakerPaths::forDataFolder(f.data);
    const auto workArea = test::treeDigest(paths.WorkAlbumFolder);
    const QString waiting = paths.HtmlMakerFolder + QStringLiteral("/.zv-replaced-1-originalbum");
    ASSERT_TRUE(QDir().rename(paths.WorkAlbumFolder, waiting));
    const QString unfinished = paths.HtmlMakerFolder + QStringLiteral("/.zvtmp-0000000a1b2c");
    test::writeFile(unfinished + QStringLiteral("/AJPG.JPG"), "half a copy");

    f.host.SelPicN = 0;
    frmHtmlPageMaker maker(f.host, f.session);
    maker.Timer2_Timer();
    EXPECT_EQ(QDir(paths.HtmlMakerFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("originalbum")});
    EXPECT_EQ(test::treeDigest(paths.WorkAlbumFolder), workArea);
    EXPECT_EQ(maker.entries().EntryN, 2);
    maker.reject();
}

// The work album's copies of the chosen pictures are made beside the window once they are
// added, and the record of the album's files ends with them: the page is made from the work
// album, also with the album's files gone.
TEST(HtmlPageOriginals, TheWorkAlbumCopiesTheChosenFilesAndThePageTakesThem)
{
    MadePage f;
    frmHtmlPageMaker maker(f.host, f.session);
    maker.Timer2_Timer();
    const HtmlMakerPaths& paths = maker.paths();
    const QStringList names{QStringLiteral("AJPG.JPG"), QStringLiteral("BJPG.JPG")};
    const QList<QByteArray> chosen{test::readFile(f.album + QStringLiteral("/A.JPG")),
                                   test::readFile(f.album + QStringLiteral("/B.JPG"))};
    f.session.workCopies->finish();
    EXPECT_EQ(f.session.workCopies->copiedCount(), 2);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(test::readFile(paths.WorkAlbumFolder + QLatin1Char('/') + names[k]), chosen[k]);
        EXPECT_TRUE(
            QFileInfo::exists(orvi::GetThumbnailBasePath(paths.WorkAlbumFolder, names[k]) + QStringLiteral("j.jpg")));
    }
    EXPECT_FALSE(QFileInfo::exists(PendingOriginalsPath(paths)));

    ASSERT_TRUE(QFile::remove(f.album + QStringLiteral("/A.JPG")));
    ASSERT_TRUE(QFile::remove(f.album + QStringLiteral("/B.JPG")));
    setPage(maker, f.out, QStringLiteral("album"));
    test::prompt().clear();
    ASSERT_TRUE(maker.CreateHtmlPage()) << test::prompt().shownTexts().join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(test::prompt().shown().isEmpty());
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(test::readFile(f.out + QStringLiteral("/album/originalbum/") + names[k]), chosen[k]);
        EXPECT_EQ(imageSize(f.out + QStringLiteral("/album/image/") + maker.entries().EntryCreateNames[size_t(k)]),
                  QSize(632, 474));
    }
    maker.reject();
}
