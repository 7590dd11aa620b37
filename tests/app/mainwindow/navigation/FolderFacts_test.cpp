/*
 * Tests for FolderFacts. ClassifyFolder reports a folder's kind, where its information lies and
 * how many pictures it holds, and is run over parameterised cases that each build files in a fresh
 * folder. GetFolderDriveInfo reads drive facts from the fake drive service, and CollectSubFolders
 * lists subfolders. Every classification is run twice, with count -1 to skip counting and with
 * count 0 to count.
 */
#include "app/mainwindow/navigation/FolderFacts.h"

#include "control/album/ORVI.h"
#include "platform/drives/fakedriveservice.h"
#include "platform/fs/attributes.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace zv;

namespace {

// The "pictures only" case shows matching is case-insensitive ("b.PNG" counts) and on the last
// extension only ("e.jpg.bak" does not).
const QStringList kPicExt{"jpg", "gif", "bmp", "wmf", "ico", "cur", "tif", "png", "jpeg", "tiff"};

// ASSERT_TRUE inside a void helper only returns from the helper; the test goes on after a failed
// write.
void touch(const QString& path, const QByteArray& bytes = "x")
{
    ASSERT_TRUE(test::writeFile(path, bytes));
}

// Sets the hidden attribute through the platform layer and shows the error text on failure.
void hide(const QString& path)
{
    const FsResult r = setFileAttributes(path, Attr::Hidden);
    ASSERT_TRUE(r.ok()) << qPrintable(r.text);
}

struct ClassifyCase
{
    const char* what;
    std::function<void(const QString&)> make;
    // Second member of PictureTypes; the two movie cases show that 0 leaves .avi files uncounted
    // and 1 counts them.
    int avi;
    int kind;        // with PicCount -1
    int countedKind; // with PicCount 0
    int counted;
    // -1 when no information is found, 0 for information in the folder, 1 for information in the
    // stock folder, as the stock test shows.
    int infoPlace;
    const char* infoFile; // relative to the folder, "" for none
};

class ClassifyFolderTest : public ::testing::TestWithParam<ClassifyCase>
{
};

} // namespace

TEST_P(ClassifyFolderTest, KindInformationAndCount)
{
    const ClassifyCase& c = GetParam();
    const QString folder = test::tempDir() + QStringLiteral("/folder");
    QDir().mkpath(folder);
    c.make(folder);
    orvi::ORVI control;
    PictureTypes types{kPicExt, c.avi};
    FolderFacts facts(control, types);

    // place and file start with stale values so the test shows that both are overwritten,
    // including to -1 and empty.
    int count = -1;
    int place = 7;
    QString file = QStringLiteral("stale");
    EXPECT_EQ(facts.ClassifyFolder(folder, count, place, file), c.kind);
    EXPECT_EQ(count, -1);

    count = 0;
    EXPECT_EQ(facts.ClassifyFolder(folder, count, place, file), c.countedKind);
    EXPECT_EQ(count, c.counted);
    EXPECT_EQ(place, c.infoPlace);
    EXPECT_EQ(file, *c.infoFile ? folder + QLatin1Char('/') + QLatin1String(c.infoFile) : QString());
    // FolderHasPictures must agree with a nonzero count.
    EXPECT_EQ(facts.FolderHasPictures(folder), c.counted > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ClassifyFolderTest,
    ::testing::Values(
        ClassifyCase{"empty folder", [](const QString&) {}, 0, 0, 0, 0, -1, ""},
        ClassifyCase{"pictures only",
                     [](const QString& f) {
                         // a.jpg, b.PNG and d.tiff count, giving 3; c.txt and e.jpg.bak do not.
                         for (const char* n : {"/a.jpg", "/b.PNG", "/c.txt", "/d.tiff", "/e.jpg.bak"})
                             touch(f + n);
                     },
                     0, 2, 2, 3, -1, ""},
        ClassifyCase{"album with five pictures",
                     [](const QString& f) {
                         // The binary information in sFolder makes this an album, kind 1,
                         // alongside the five counted pictures.
                         touch(f + "/sFolder/PicInfo3.afi");
                         for (int i = 0; i < 5; ++i)
                             touch(f + QStringLiteral("/p%1.jpg").arg(i));
                     },
                     0, 1, 1, 5, 0, "sFolder/PicInfo3.afi"},
        ClassifyCase{"only the oldest text information", [](const QString& f) { touch(f + "/TextPicInfo.txt"); }, 0, 1,
                     1, 0, 0, "TextPicInfo.txt"},
        ClassifyCase{"binary information wins over newer text",
                     [](const QString& f) {
                         // The binary PicInfo2.afi is reported even though a newer-numbered text
                         // file exists.
                         touch(f + "/sFolder/PicInfo2.afi");
                         touch(f + "/TextPicInfo3.txt");
                     },
                     0, 1, 1, 0, 0, "sFolder/PicInfo2.afi"},
        ClassifyCase{"hidden TextPicInfo3.txt counts",
                     [](const QString& f) {
                         touch(f + "/TextPicInfo3.txt");
                         // A hidden TextPicInfo3.txt is still found, while a hidden
                         // TextPicInfo2.txt below is not.
                         hide(f + "/TextPicInfo3.txt");
                     },
                     0, 1, 1, 0, 0, "TextPicInfo3.txt"},
        ClassifyCase{"hidden TextPicInfo2.txt does not",
                     [](const QString& f) {
                         touch(f + "/TextPicInfo2.txt");
                         hide(f + "/TextPicInfo2.txt");
                     },
                     0, 0, 0, 0, -1, ""},
        ClassifyCase{"hidden picture alone",
                     [](const QString& f) {
                         touch(f + "/a.jpg");
                         // A hidden picture is neither counted nor makes the folder a picture
                         // folder.
                         hide(f + "/a.jpg");
                     },
                     0, 0, 0, 0, -1, ""},
        ClassifyCase{"movie while movies are off", [](const QString& f) { touch(f + "/m.avi"); }, 0, 0, 0, 0, -1, ""},
        ClassifyCase{"movie while movies are on", [](const QString& f) { touch(f + "/m.AVI"); }, 1, 2, 2, 1, -1, ""}));

TEST(FolderFacts, StockInformationWinsOverFilesInTheFolder)
{
    ScopedFakeDrives drives;
    const QString base = test::tempDir();
    const QString album = base + QStringLiteral("/Trip");
    QDir().mkpath(base + QStringLiteral("/data"));
    touch(album + QStringLiteral("/a.jpg"), test::tinyJpeg(8, 6));
    touch(album + QStringLiteral("/TextPicInfo3.txt"), "");
    orvi::ORVI control;
    orvi::IORVI& c = control;
    c.SetCurrentUserFolder(base + QStringLiteral("/data"));
    c.setMyDocumentFolder(base + QStringLiteral("/docs"));
    c.setStockNMax(3000);
    c.ReOpenStockInfo();
    // The control opens and closes the album without TextPicInfo3.txt in the folder, and
    // SearchStockFolder finds a stock folder for it afterwards.
    QFile::remove(album + QStringLiteral("/TextPicInfo3.txt"));
    c.setB_Mode(1);
    c.AlbumOpen(album, true);
    ASSERT_TRUE(c.AlbOpened());
    c.AlbumClose();
    touch(album + QStringLiteral("/TextPicInfo3.txt"), "");
    const QString stock = c.SearchStockFolder(album);
    ASSERT_FALSE(stock.isEmpty());

    PictureTypes types{kPicExt, 0};
    int count = 0;
    int place = -1;
    QString file;
    // Even with TextPicInfo3.txt back in the album folder, the stock PicInfo3.afi wins: place 1
    // and the one picture counted.
    EXPECT_EQ(FolderFacts(c, types).ClassifyFolder(album, count, place, file), kAlbumFolder);
    EXPECT_EQ(place, 1);
    EXPECT_EQ(file, stock + QStringLiteral("/sFolder/PicInfo3.afi"));
    EXPECT_EQ(count, 1);
}

TEST(FolderFacts, DriveInfoTellsTheDriveAndItsRoot)
{
    ScopedFakeDrives drives;
    const QString card = test::tempDir() + QStringLiteral("/card");
    QDir().mkpath(card + QStringLiteral("/DCIM"));
    drives.fake.addDrive(card, DriveType::Removable, 0x1234ABCD, QStringLiteral("PHOTO"));

    struct Case
    {
        QString path;
        int type;
        int root;
    };
    // The drive root gives root -1 with or without a trailing slash, and a folder one level below
    // gives 0. Every case reports type 1 with the fake's serial and label.
    const Case cases[] = {{card, 1, -1}, {card + "/", 1, -1}, {card + "/DCIM", 1, 0}};
    for (const Case& c : cases) {
        double date = 0;
        int32_t serial = 0;
        QString label;
        int root = 5;
        EXPECT_EQ(FolderFacts::GetFolderDriveInfo(c.path, date, serial, label, root), c.type) << qPrintable(c.path);
        EXPECT_EQ(root, c.root) << qPrintable(c.path);
        EXPECT_EQ(serial, 0x1234ABCD);
        EXPECT_EQ(label, QStringLiteral("PHOTO"));
        EXPECT_GT(date, 40000);
    }
    // An empty or missing path returns 0 and leaves every output parameter as it was.
    for (const QString& nothing : {QString(), card + QStringLiteral("/missing")}) {
        double date = 1;
        int32_t serial = 2;
        QString label = QStringLiteral("keep");
        int root = 3;
        EXPECT_EQ(FolderFacts::GetFolderDriveInfo(nothing, date, serial, label, root), 0);
        EXPECT_EQ(date, 1);
        EXPECT_EQ(serial, 2);
        EXPECT_EQ(label, QStringLiteral("keep"));
        EXPECT_EQ(root, 3);
    }
}

TEST(FolderFacts, CollectSubFoldersLevelByLevelWithoutInformationOrHiddenFolders)
{
    const QString top = test::tempDir() + QStringLiteral("/top");
    // sFolder, the dotted folder, the hidden Shown folder and RECYCLER are skipped together with
    // everything below them.
    for (const char* f : {"/A/B/D", "/A/sFolder/X", "/C", "/.dotted/E", "/Shown/F", "/RECYCLER/G"})
        QDir().mkpath(top + f);
    hide(top + QStringLiteral("/Shown"));
    touch(top + QStringLiteral("/A/file.jpg"));
    // The link C/loop points back to A; it does not appear in the result, so the walk stays
    // finite.
    ASSERT_TRUE(QFile::link(top + QStringLiteral("/A"), top + QStringLiteral("/C/loop")));

    QStringList folders;
    FolderFacts::CollectSubFolders(top, folders);
    QStringList relative;
    for (const QString& f : folders)
        relative.append(f.mid(top.size()));
    // Breadth-first order: the first level A and C, then A/B, then A/B/D. The file in A is not
    // listed.
    EXPECT_EQ(relative, (QStringList{"/A", "/C", "/A/B", "/A/B/D"}));

    QStringList none;
    FolderFacts::CollectSubFolders(top + QStringLiteral("/missing"), none);
    EXPECT_TRUE(none.isEmpty());
}
