/*
 * Tests how reduced display copies of large pictures are planned, written, reused and replaced.
 * planDisplayCopy turns a screen context and a picture's size into a DisplayCopyPlan saying
 * whether a copy is wanted and its path in pFolder, and loadForView shows the picture through that
 * plan, making or reusing the copy. finishDisplayCopies is called before each look at the disk, so
 * the check sees what earlier loads wrote. A file-step hook can hold the writer after its
 * temporary file exists and before the copy is in place, so a copy can be seen half written.
 * viewSourcePath picks the file a picture is shown from.
 */
#include "app/mainwindow/viewing/displaycopies.h"

#include "platform/fs/attributes.h"
#include "platform/fs/safewrite.h"
#include "platform/imaging/imagesave.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <atomic>
#include <chrono>
#include <thread>

namespace zv {
namespace {

// A 1280 x 1024 screen: the threshold is 1.67 times its 1,310,720 pixels, about 2,188,902, and the
// full-screen box is 1288 x 1032.
DisplayCopyContext screen1280(const QString& pFolder, const QString& mode = QStringLiteral("Writable"))
{
    DisplayCopyContext c;
    c.albumOpenMode = mode;
    c.copyThreshold = 1280.0 * 1024 * 1.67;
    c.fullScreenWidth = 1288;
    c.fullScreenHeight = 1032;
    c.overScan = 1.2f;
    c.pFolder = pFolder;
    return c;
}

// The first case fills the screen's height: 4000 x 1032 / 3000 gives 1376 x 1032. With nonOverScan
// it fits whole at 1288 x 966. 3000 x 4000 fits at 774 x 1032 and 6000 x 1000 at 1288 x 215. The
// name is the picture's name without its dot, then _p_ and the size.
TEST(DisplayCopyPlan, WhenAndAtWhatSize)
{
    struct
    {
        int w, h;
        bool nonOverScan;
        const char* mode;
        int heightGrade;
        // Compared with the plan's path, which is empty when no copy is wanted.
        const char* name; // "" when no copy is wanted
    } cases[] = {
        {4000, 3000, false, "Writable", 0, "IMG_0001JPG_p_1376_1032.jpg"},
        {4000, 3000, true, "Writable", 0, "IMG_0001JPG_p_1288_966.jpg"},
        {3000, 4000, false, "Temporary", 0, "IMG_0001JPG_p_774_1032.jpg"},
        {6000, 1000, false, "Writable", 0, "IMG_0001JPG_p_1288_215.jpg"},
        {1600, 1200, false, "Writable", 0, ""}, // 1,920,000 pixels: below 1.67 x the screen
        {4000, 3000, false, "ReadOnly", 0, ""},
        {4000, 3000, false, "readonly", 0, ""},
        {4000, 3000, false, "Writable", 1, ""},
    };
    for (const auto& c : cases) {
        DisplayCopyContext context = screen1280(QStringLiteral("/a/pFolder"), QString::fromLatin1(c.mode));
        context.heightGradeDispPicture = c.heightGrade;
        const DisplayCopyPlan p = planDisplayCopy(context, c.w, c.h, c.nonOverScan, QStringLiteral("IMG_0001.JPG"));
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(p.wanted, !name.isEmpty()) << c.w << "x" << c.h << " " << c.mode;
        EXPECT_EQ(p.path, name.isEmpty() ? QString() : QStringLiteral("/a/pFolder/") + name) << c.w << "x" << c.h;
    }
    // Exactly 1.67 times the screen's pixels is not more.
    DisplayCopyContext exact = screen1280(QStringLiteral("/a/pFolder"));
    // With the threshold set to 2,000,000, 2000 x 1000 equals it and is refused, and 2001 x 1000
    // (2,001,000) is over it.
    exact.copyThreshold = 2000.0 * 1000;
    EXPECT_FALSE(planDisplayCopy(exact, 2000, 1000, false, QStringLiteral("a.jpg")).wanted);
    EXPECT_TRUE(planDisplayCopy(exact, 2001, 1000, false, QStringLiteral("a.jpg")).wanted);
}

class DisplayCopyFiles : public ::testing::Test
{
protected:
    // A plain 4000 x 3000 JPEG with little red, so a red marker or a red replacement shows in one
    // pixel. pFolder itself is not made here.
    void SetUp() override
    {
        album = test::tempDir() + QStringLiteral("/album");
        pFolder = album + QStringLiteral("/pFolder");
        QDir().mkpath(album);
        source = album + QStringLiteral("/IMG_0001.JPG");
        QImage image(4000, 3000, QImage::Format_RGB32);
        image.fill(QColor(40, 90, 160));
        ASSERT_TRUE(image.save(source, "JPEG", 80));
    }
    QString album, pFolder, source;
};

TEST_F(DisplayCopyFiles, MadeOnceReusedAndRemadeWhenTheSourceIsNewer)
{
    const DisplayCopyPlan plan =
        planDisplayCopy(screen1280(pFolder), 4000, 3000, false, QStringLiteral("IMG_0001.JPG"));
    ASSERT_TRUE(plan.wanted);
    ViewPicture v = loadForView(plan, source, {});
    ASSERT_TRUE(v.ok());
    EXPECT_EQ(v.pixelSize, QSize(1376, 1032));
    finishDisplayCopies();
    const QString copy = pFolder + QStringLiteral("/IMG_0001JPG_p_1376_1032.jpg");
    ASSERT_TRUE(QFileInfo(copy).isFile());
    EXPECT_EQ(QImage(copy).size(), QSize(1376, 1032));
    // The copy folder is listed as hidden in the album.
    EXPECT_TRUE(hiddenList(album).contains(QStringLiteral("pFolder")));

    // Reused: a marker written into the copy survives the next showing.
    QFile::remove(copy);
    // The marked copy is dated a minute ahead so it counts as newer than the source, and is shown
    // instead of a new decode.
    QImage marked(1376, 1032, QImage::Format_RGB32);
    marked.fill(Qt::red);
    ASSERT_TRUE(marked.save(copy, "JPEG"));
    {
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    }
    v = loadForView(plan, source, {});
    EXPECT_GT(qRed(v.image.pixel(10, 10)), 200);

    // A source newer than the copy makes it again.
    {
        // Two minutes ahead, the source is now newer than the copy.
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime::currentDateTime().addSecs(120), QFileDevice::FileModificationTime);
    }
    v = loadForView(plan, source, {});
    EXPECT_LT(qRed(v.image.pixel(10, 10)), 100);
    finishDisplayCopies();
    EXPECT_LT(qRed(QImage(copy).pixel(10, 10)), 100);
}

TEST_F(DisplayCopyFiles, AnotherSizeReplacesTheOldCopy)
{
    const QString name = QStringLiteral("IMG_0001.JPG");
    // The first showing leaves the 1376 x 1032 copy; the two files written next stand beside it.
    loadForView(planDisplayCopy(screen1280(pFolder), 4000, 3000, false, name), source, {});
    finishDisplayCopies();
    ASSERT_TRUE(test::writeFile(pFolder + QStringLiteral("/IMG_0001JPGx.jpg"), "x"));
    ASSERT_TRUE(test::writeFile(pFolder + QStringLiteral("/IMG_0002JPG_p_1376_1032.jpg"), "x"));
    // The nonOverScan plan wants 1288 x 966. Every file of this picture's stem goes, even one
    // without a size, while IMG_0002's copy stays.
    loadForView(planDisplayCopy(screen1280(pFolder), 4000, 3000, true, name), source, {});
    finishDisplayCopies();
    const QStringList left = QDir(pFolder).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(left, (QStringList{QStringLiteral("IMG_0001JPG_p_1288_966.jpg"),
                                 QStringLiteral("IMG_0002JPG_p_1376_1032.jpg")}));
}

QStringList temporaries(const QString& folder)
{
    // Temporaries start with a dot, so QDir::Hidden is needed to list them.
    return QDir(folder).entryList({QStringLiteral(".zvtmp-*")}, QDir::Files | QDir::Hidden);
}

// Holds the copy writer between writing its temporary and renaming it into place, so the
// tests can look at a copy that is being written.
std::atomic<bool> g_hold{false}, g_held{false};
// Read by the writer's thread through holdWriter; only the flags are atomic.
QString g_pFolder;

// Installed as the file-step hook. It waits only once a temporary exists, and sets g_held so the
// test thread knows the writer is stopped.
void holdWriter()
{
    if (!g_hold || temporaries(g_pFolder).isEmpty())
        return;
    g_held = true;
    while (g_hold)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The writer encodes the copy on its own thread first: a minute bounds only a hang.
bool waitUntilHeld()
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!g_held && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return g_held;
}

class DisplayCopyWriting : public DisplayCopyFiles
{
protected:
    // The hold is raised before the hook is installed, so the writer cannot pass its first step
    // unheld.
    void SetUp() override
    {
        DisplayCopyFiles::SetUp();
        g_hold = true;
        g_held = false;
        g_pFolder = pFolder;
        setFileStepHookForTests(&holdWriter);
    }
    void TearDown() override
    {
        // The hold is lifted before finishDisplayCopies so that a writer still waiting can go on.
        g_hold = false;
        finishDisplayCopies();
        setFileStepHookForTests(nullptr);
    }
    // Begins with a slash, to be appended to pFolder.
    const QString copy = QStringLiteral("/IMG_0001JPG_p_1376_1032.jpg");
};

TEST_F(DisplayCopyWriting, ShownAgainWhileWrittenThenOnDiskWithTheCopysBytes)
{
    const DisplayCopyPlan plan =
        planDisplayCopy(screen1280(pFolder), 4000, 3000, false, QStringLiteral("IMG_0001.JPG"));
    const ViewPicture first = loadForView(plan, source, {});
    ASSERT_TRUE(first.ok());
    ASSERT_TRUE(waitUntilHeld());

    // Half-way: the temporary is written, the copy is not in place; the second show gets
    // the same picture and neither reads nor makes a second copy.
    EXPECT_EQ(temporaries(pFolder).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(pFolder + copy));
    // The second load comes while the first copy is held, and must return the same pixels.
    const ViewPicture second = loadForView(plan, source, {});
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second.pixelSize, QSize(1376, 1032));
    EXPECT_EQ(second.image, first.image);

    g_hold = false;
    finishDisplayCopies();
    // The copy on disk is the shown image encoded as JPEG at quality 20, byte for byte.
    SaveOptions options;
    options.qualityFactor = 20;
    const auto expected = encodeImage(first.image, SaveFormat::Jpeg, options);
    ASSERT_TRUE(expected);
    EXPECT_EQ(test::readFile(pFolder + copy), *expected);
    EXPECT_TRUE(temporaries(pFolder).isEmpty());
    EXPECT_TRUE(hiddenList(album).contains(QStringLiteral("pFolder")));

    // From now on the copy on disk is what is shown.
    const ViewPicture third = loadForView(plan, source, {});
    EXPECT_EQ(third.image.size(), QSize(1376, 1032));
    EXPECT_TRUE(temporaries(pFolder).isEmpty());
}

TEST_F(DisplayCopyWriting, ACopyOfASourceChangedMeanwhileIsNotKept)
{
    const DisplayCopyPlan plan =
        planDisplayCopy(screen1280(pFolder), 4000, 3000, false, QStringLiteral("IMG_0001.JPG"));
    ASSERT_TRUE(loadForView(plan, source, {}).ok());
    ASSERT_TRUE(waitUntilHeld());
    // The picture is replaced (corrected, say) while its old copy is being written.
    QImage red(4000, 3000, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(source, "JPEG", 80));
    g_hold = false;
    finishDisplayCopies();
    EXPECT_FALSE(QFileInfo::exists(pFolder + copy)) << "a copy of the old picture would pass for the new one";
    EXPECT_TRUE(temporaries(pFolder).isEmpty());
    // The next load decodes the new red source, and its copy is then made red.
    const ViewPicture v = loadForView(plan, source, {});
    EXPECT_GT(qRed(v.image.pixel(10, 10)), 200);
    finishDisplayCopies();
    EXPECT_GT(qRed(QImage(pFolder + copy).pixel(10, 10)), 200);
}

TEST_F(DisplayCopyFiles, ReadOnlyAlbumWritesNothingAndDecodesReduced)
{
    const DisplayCopyPlan plan = planDisplayCopy(screen1280(pFolder, QStringLiteral("ReadOnly")), 4000, 3000, false,
                                                 QStringLiteral("IMG_0001.JPG"));
    // No copy: the decode is reduced. At 1/2 scale 4000 x 3000 gives 2000 x 1500, which still
    // covers 1288 x 1032, while 1/4 (1000 x 750) would not.
    const ViewPicture v = loadForView(plan, source, QSize(1288, 1032));
    ASSERT_TRUE(v.ok());
    EXPECT_EQ(v.pixelSize, QSize(4000, 3000)) << "the layout works with the picture's own size";
    EXPECT_EQ(v.image.size(), QSize(2000, 1500)) << "decoded at the DCT scale that covers the screen";
    EXPECT_FALSE(QFileInfo::exists(pFolder));
}

TEST(ViewSource, CorrectedCopyOrNothing)
{
    const QString info = test::tempDir();
    // Not corrected: the picture in the album folder. Corrected with no corrected copy: an empty
    // path.
    EXPECT_EQ(viewSourcePath(QStringLiteral("/alb"), info, QStringLiteral("a.jpg"), false, 0),
              QStringLiteral("/alb/a.jpg"));
    EXPECT_TRUE(viewSourcePath(QStringLiteral("/alb"), info, QStringLiteral("a.jpg"), true, 0).isEmpty());
    // The corrected copy of a.jpg is looked for in rFolder under the info folder, named ajpgr.jpg.
    ASSERT_TRUE(test::writeFile(info + QStringLiteral("/rFolder/ajpgr.jpg"), test::tinyJpeg(8, 8)));
    EXPECT_EQ(viewSourcePath(QStringLiteral("/alb"), info, QStringLiteral("a.jpg"), true, 0),
              info + QStringLiteral("/rFolder/ajpgr.jpg"));
}

} // namespace
} // namespace zv
