#include "control/base/derivednames.h"

#include <gtest/gtest.h>

using namespace orvi;

namespace {

const QStringList kPicExt{"jpg", "gif", "bmp", "wmf", "ico", "cur", "tif", "png", "jpeg", "tiff"};

struct NameCase
{
    const char* file;
    int avi;
    const char* large;     // sFolder name of the large thumbnail
    const char* small;     // ... of the small one
    const char* corrected; // rFolder name
    const char* olderSmall;
    const char* oldest;    // "" for none
    const char* olderCopy; // "" for none
};

class DerivedNames : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(DerivedNames, FollowTheNamingTable)
{
    const NameCase& c = GetParam();
    const QString base = GetThumbnailBasePath(QStringLiteral("/alb"), QString::fromUtf8(c.file));
    EXPECT_EQ(base + ".jpg", QStringLiteral("/alb/sFolder/") + c.large);
    EXPECT_EQ(base + "j.jpg", QStringLiteral("/alb/sFolder/") + c.small);
    EXPECT_EQ(base + ".bmp", QStringLiteral("/alb/sFolder/") + c.olderSmall);
    EXPECT_EQ(GetRotatedFilePath("/alb", QString::fromUtf8(c.file), c.avi),
              QStringLiteral("/alb/rFolder/") + c.corrected);
    const QString oldest = GetOldThumbnailBasePath("/alb", QString::fromUtf8(c.file));
    EXPECT_EQ(oldest.isEmpty() ? QString() : oldest + ".bmp",
              *c.oldest ? QStringLiteral("/alb/sFolder/") + c.oldest : QString());
    const QString olderCopy = GetOldRotatedFilePath("/alb", QString::fromUtf8(c.file));
    EXPECT_EQ(olderCopy, *c.olderCopy ? QStringLiteral("/alb/rFolder/") + c.olderCopy : QString());
}

INSTANTIATE_TEST_SUITE_P(
    Names, DerivedNames,
    ::testing::Values(NameCase{"IMG_0001.JPG", 0, "IMG_0001JPGs.jpg", "IMG_0001JPGsj.jpg", "IMG_0001JPGr.jpg",
                               "IMG_0001JPGs.bmp", "IMG_0001s.bmp", "IMG_0001r.jpg"},
                      NameCase{"trip.2004.jpeg", 0, "trip.2004jpegs.jpg", "trip.2004jpegsj.jpg", "trip.2004jpegr.jpg",
                               "trip.2004jpegs.bmp", "trip.2004s.bmp", "trip.2004r.jpg"},
                      NameCase{"MOV01.AVI", 1, "MOV01AVIs.jpg", "MOV01AVIsj.jpg", "MOV01AVIr.avi", "MOV01AVIs.bmp",
                               "MOV01s.bmp", "MOV01r.jpg"},
                      NameCase{"clip.Avi", 0, "clipAvis.jpg", "clipAvisj.jpg", "clipAvir.jpg", "clipAvis.bmp",
                               "clips.bmp", "clipr.jpg"},
                      NameCase{"clip.Avi", 2, "clipAvis.jpg", "clipAvisj.jpg", "clipAvir.jpg", "clipAvis.bmp",
                               "clips.bmp", "clipr.jpg"},
                      // An extension of five characters counts as none.
                      NameCase{"scan.jpeg2", 0, "scans.jpg", "scansj.jpg", "scanr.jpg", "scans.bmp", "scans.bmp",
                               "scanr.jpg"},
                      // Only dot first: the base is the whole name and the older names are none.
                      NameCase{".jpg", 0, ".jpgjpgs.jpg", ".jpgjpgsj.jpg", ".jpgjpgr.jpg", ".jpgjpgs.bmp", "", ""},
                      NameCase{"README", 0, "READMEs.jpg", "READMEsj.jpg", "READMEr.jpg", "READMEs.bmp", "", ""}));

TEST(DerivedNames, SpellingsOfOneCopyNameTheSameFileIgnoringCase)
{
    const QString fromRecord = GetRotatedFilePath("/alb", QStringLiteral("IMG_0001.JPG"), 0);
    const QString fromPath = GetCurrentRotatedFilePath("/alb", QStringLiteral("/pics/IMG_0001.JPG"), kPicExt, 0);
    EXPECT_EQ(fromPath, QStringLiteral("/alb/rFolder/IMG_0001jpgr.jpg"));
    EXPECT_EQ(fromPath.compare(fromRecord, Qt::CaseInsensitive), 0);
    // Movies keep "r.jpg" here; a path without a dot uses its whole last part.
    EXPECT_EQ(GetCurrentRotatedFilePath("/alb", "/pics/m.avi", kPicExt, 1), QStringLiteral("/alb/rFolder/mavir.jpg"));
    EXPECT_EQ(GetCurrentRotatedFilePath("/alb", "/pics/noext", kPicExt, 0), QStringLiteral("/alb/rFolder/noextr.jpg"));
    EXPECT_EQ(GetRotatedFilePathOfName("/alb/rFolder", "/pics/IMG_0001.JPG", kPicExt, 0),
              QStringLiteral("/alb/rFolder/IMG_0001jpgr.jpg"));
    EXPECT_TRUE(GetRotatedFilePathOfName("/alb/rFolder", "/pics/noext", kPicExt, 0).isEmpty());
}

TEST(DerivedNames, EmptyFolderOrNameGivesNoPath)
{
    for (const QString& folder : {QString(), QStringLiteral("/alb")}) {
        const QString name = folder.isEmpty() ? QStringLiteral("a.jpg") : QString();
        EXPECT_TRUE(GetThumbnailBasePath(folder, name).isEmpty());
        EXPECT_TRUE(GetRotatedFilePath(folder, name, 0).isEmpty());
        EXPECT_TRUE(GetCurrentRotatedFilePath(folder, name, kPicExt, 0).isEmpty());
        EXPECT_TRUE(GetOldThumbnailBasePath(folder, name).isEmpty());
        EXPECT_TRUE(GetOldRotatedFilePath(folder, name).isEmpty());
    }
}

TEST(DerivedNames, FileNameAndBaseName)
{
    EXPECT_EQ(GetFileName("/a/b/c.jpg"), "c.jpg");
    EXPECT_EQ(GetFileName("c.jpg"), "c.jpg");
    EXPECT_EQ(GetFileName("/a/b/"), "");
    EXPECT_EQ(GetFileName(""), "");
    EXPECT_EQ(GetFileBaseName(QStringLiteral("photo.01.jpg")), "photo.01");
    EXPECT_EQ(GetFileBaseName(QStringLiteral("/x.y/photo.jpg")), "photo");
}

TEST(DerivedNames, PlainAndTypedFileNames)
{
    for (const char* bad : {"", ".", "..", "a/b.jpg", "/x.jpg"}) {
        EXPECT_FALSE(IsPlainFileName(QString::fromUtf8(bad))) << bad;
        EXPECT_FALSE(IsTypedFileName(QString::fromUtf8(bad))) << bad;
    }
    const QString withNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b.jpg");
    EXPECT_FALSE(IsPlainFileName(withNul));
    EXPECT_FALSE(IsTypedFileName(withNul));
    // A backslash is an ordinary character of a file name here, but never typed as one.
    EXPECT_TRUE(IsPlainFileName(QStringLiteral("a\\b.jpg")));
    EXPECT_FALSE(IsTypedFileName(QStringLiteral("a\\b.jpg")));
    for (const char* good : {"a.jpg", ".hidden.jpg", "...", "写真 1.JPG"}) {
        EXPECT_TRUE(IsPlainFileName(QString::fromUtf8(good))) << good;
        EXPECT_TRUE(IsTypedFileName(QString::fromUtf8(good))) << good;
    }
    // Plain names of files that exist, but no name to give a picture: FAT and NTFS cannot
    // hold them, or the information files cannot (CP932).
    for (const char* foreign :
         {"a?.jpg", "a:b.jpg", "a*.jpg", "a\"b.jpg", "a<b>.jpg", "a|b.jpg", "a\tb.jpg", "Café.jpg"}) {
        EXPECT_TRUE(IsPlainFileName(QString::fromUtf8(foreign))) << foreign;
        EXPECT_FALSE(IsTypedFileName(QString::fromUtf8(foreign))) << foreign;
    }
}

// The limit is 255 bytes for every derived name: the display copy adds 19 bytes to the
// name's base and extension, the trash's number 6 bytes to the name. Bytes, not characters.
struct FitCase
{
    QString name;
    bool fits;
};

class DerivedNamesFitTable : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(DerivedNamesFitTable, CountsTheBytesOfTheLongestDerivedName)
{
    EXPECT_EQ(DerivedNamesFit(GetParam().name), GetParam().fits) << GetParam().name.toUtf8().size();
}

INSTANTIATE_TEST_SUITE_P(Names, DerivedNamesFitTable,
                         ::testing::Values(FitCase{QStringLiteral("IMG_0001.JPG"), true},
                                           // base and extension 236 bytes: the display copy is 255 bytes
                                           FitCase{QString(233, QLatin1Char('a')) + QStringLiteral(".jpg"), true},
                                           FitCase{QString(234, QLatin1Char('a')) + QStringLiteral(".jpg"), false},
                                           // a 253-byte name fits the folder itself but not its derived files
                                           FitCase{QString(249, QLatin1Char('a')) + QStringLiteral(".jpg"), false},
                                           // 78 three-byte characters: 234 bytes of base
                                           FitCase{QString(77, QChar(0x5199)) + QStringLiteral(".jpg"), true},
                                           FitCase{QString(78, QChar(0x5199)) + QStringLiteral(".jpg"), false},
                                           // a long extension counts only its last four characters in derived names,
                                           // but the whole name carries the trash's number
                                           FitCase{QStringLiteral("a.") + QString(247, QLatin1Char('x')), true},
                                           FitCase{QStringLiteral("a.") + QString(248, QLatin1Char('x')), false}));

} // namespace
