// Derived file names: the display-copy names with both markers, the maker-copy names, the
// thumbnail paths, and the pFolder look-up and clean-up on real folders.

#include "app/foundation/derivednames.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using namespace zv;

namespace {

// The dot before the extension is dropped and the extension joins the stem; the folder part of the
// name is discarded. Grade 1 alone gives the "_ph_" marker, so grade 2 falls back to "_p_". For
// example, "IMG_0001.JPG" at 800 by 600 with grade 1 becomes "IMG_0001JPG_ph_800_600.jpg".
TEST(DerivedNames, ResizedCopyPath)
{
    const QString f = QStringLiteral("/album/.info/pFolder");
    const struct
    {
        const char* name;
        int w, h, grade;
        const char* expected; // after the folder and "/"; nullptr: empty result
    } cases[] = {
        {"IMG_0001.JPG", 800, 600, 0, "IMG_0001JPG_p_800_600.jpg"},
        {"IMG_0001.JPG", 800, 600, 1, "IMG_0001JPG_ph_800_600.jpg"},
        {"IMG_0001.JPG", 800, 600, 2, "IMG_0001JPG_p_800_600.jpg"},
        {"/pics/a.b.jpeg", 1, 2, 0, "a.bjpeg_p_1_2.jpg"},
        {"long.extension", 5, 6, 0, "long_p_5_6.jpg"}, // an extension over four characters is left out
        {"noDot", 800, 600, 0, nullptr},
        {".hidden", 800, 600, 0, nullptr},
        {"/pics/.x", 800, 600, 0, nullptr},
        {"", 800, 600, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString got = GetResizedCopyPath(f, QString::fromUtf8(c.name), c.w, c.h, c.grade);
        EXPECT_EQ(got, c.expected ? f + QLatin1Char('/') + QString::fromUtf8(c.expected) : QString());
    }
    // An empty folder gives an empty result even for a usable name.
    EXPECT_TRUE(GetResizedCopyPath(QString(), QStringLiteral("a.jpg"), 1, 1, 0).isEmpty());
}

// Only a dot in the last path component counts, as "/a.b/readme" gives an empty result. An
// extension of up to four characters is kept and a longer one is dropped: "IMG.jpeg" becomes
// "IMGjpeg", but "x.toolong" becomes "x".
TEST(DerivedNames, PathWithoutDot)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"IMG_0001.JPG", "IMG_0001JPG"},
        {"/a/b.c/IMG.jpeg", "/a/b.c/IMGjpeg"},
        {"a.b.gif", "a.bgif"},
        {"x.toolong", "x"},
        {"/a.b/readme", ""},
        {"noDot", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPathWithoutDot(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// The bookshelf number is padded to five digits, so 42 becomes 00042. The list number is padded to
// two, so 7 becomes 07 while 123 stays whole. A trailing slash on the data folder is not doubled.
TEST(DerivedNames, ThumbnailPaths)
{
    EXPECT_EQ(GetBookShelfThumbPath(QStringLiteral("/d/Shelf0"), 42), QStringLiteral("/d/Shelf0/BThumbnail-00042"));
    EXPECT_EQ(GetListThumbPath(QStringLiteral("/data"), 1, 7),
              QStringLiteral("/data/ListFolder3/ListThumbFolder-1/Thumbnail-07"));
    EXPECT_EQ(GetListThumbPath(QStringLiteral("/data/"), 2, 123),
              QStringLiteral("/data/ListFolder3/ListThumbFolder-2/Thumbnail-123"));
}

// m_p is the pFolder inside m_info. FindDerivedFile takes the pFolder itself, while
// DeletePFolderFiles takes the folder above it.
class PFolder : public testing::Test
{
protected:
    void SetUp() override
    {
        m_info = zv::test::tempDir() + QStringLiteral("/info");
        m_p = m_info + QStringLiteral("/pFolder");
        QDir().mkpath(m_p);
    }
    void make(const char* name) { ASSERT_TRUE(zv::test::writeFile(m_p + QLatin1Char('/') + name, "x")); }
    // Hidden files are listed too, sorted by name, so a deletion that missed a hidden file would
    // still show.
    QStringList files() const { return QDir(m_p).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QString m_info;
    QString m_p;
};

// Both copies of IMG_0001 match regardless of case, and the lower-case one is the expected result.
// A name without a dot, or an empty folder, finds nothing.
TEST_F(PFolder, FindsTheFirstDisplayCopyInListingOrder)
{
    make("IMG_0001JPG_p_800_600.jpg");
    make("img_0001jpg_p_640_480.jpg");
    make("IMG_0002JPG_p_800_600.jpg");
    EXPECT_EQ(FindDerivedFile(m_p, QStringLiteral("IMG_0001.JPG")), m_p + QStringLiteral("/img_0001jpg_p_640_480.jpg"));
    EXPECT_TRUE(FindDerivedFile(m_p, QStringLiteral("IMG_0003.JPG")).isEmpty());
    EXPECT_TRUE(FindDerivedFile(m_p, QStringLiteral("noDot")).isEmpty());
    EXPECT_TRUE(FindDerivedFile(QString(), QStringLiteral("IMG_0001.JPG")).isEmpty());
}

// "*" in a name is matched as a plain character, so neither the look-up nor the deletion touches
// "aJPG_p_1_1.jpg".
TEST_F(PFolder, WildcardCharactersInANameAreText)
{
    make("aJPG_p_1_1.jpg");
    EXPECT_TRUE(FindDerivedFile(m_p, QStringLiteral("*.JPG")).isEmpty());
    DeletePFolderFiles(m_info, QStringLiteral("*.jpg"));
    EXPECT_EQ(files(), QStringList{QStringLiteral("aJPG_p_1_1.jpg")});
}

// For "IMG.jpg", the ".jpg" files whose names follow the bare stem with "p" are removed. The
// current display copy, which keeps "jpg" in its stem, and the ".bmp" file both stay.
TEST_F(PFolder, DeletesFilesNamedFromTheBaseAlone)
{
    make("IMGp_800_600.jpg");
    make("IMGp.jpg");
    make("IMGjpg_p_800_600.jpg"); // the current display copy of IMG.jpg
    make("IMGp_800_600.bmp");
    DeletePFolderFiles(m_info, QStringLiteral("IMG.jpg"));
    EXPECT_EQ(files(), (QStringList{QStringLiteral("IMGjpg_p_800_600.jpg"), QStringLiteral("IMGp_800_600.bmp")}));
}

// Neither a ".png" nor a ".gif" name removes anything. A name without a dot and a missing
// information folder also delete nothing, and neither call fails.
TEST_F(PFolder, KeepsTheDisplayCopiesOfAPngPicture)
{
    make("IMGpng_p_800_600.jpg");
    make("IMGp_1_1.jpg");
    DeletePFolderFiles(m_info, QStringLiteral("IMG.png"));
    DeletePFolderFiles(m_info, QStringLiteral("IMG.gif"));
    EXPECT_EQ(files().size(), 2);
    DeletePFolderFiles(m_info, QStringLiteral("noDot"));
    DeletePFolderFiles(zv::test::tempDir() + QStringLiteral("/missing"), QStringLiteral("IMG.jpg"));
    EXPECT_EQ(files().size(), 2);
}

} // namespace
