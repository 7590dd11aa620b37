/*
 * Tests PicFileRename, which renames a picture file together with its thumbnails and corrected
 * copy and updates the picture's entry. The fixture builds a three-picture album in which
 * IMG_0001.JPG has four derived files. Each test renames that picture or its neighbours, then
 * checks both the entries and the disk. A call may take a RenameNames object, which carries the
 * folders' names across a run of renames. Later calls in the run then see the names that earlier
 * ones freed or took.
 */
#include "control/pictures/picturerename.h"
#include "tests/control/pictures/albumfixture.h"

#include <gtest/gtest.h>

#include <QFileInfo>

using namespace orvi;
using zv::test::openAlbum;
using zv::test::writeFile;

namespace {

bool exists(const QString& path)
{
    return QFileInfo::exists(path);
}

class PicFileRenameTest : public ::testing::Test
{
protected:
    // Each derived name drops the dot from the picture's name and adds a suffix. Two JPEG
    // thumbnails and a bitmap thumbnail go in sFolder, and the corrected copy goes in rFolder.
    void SetUp() override
    {
        state = openAlbum({"a.jpg", "b.jpg", "IMG_0001.JPG"}, true);
        dir = state.OpenAlbFolder;
        writeFile(dir + "/sFolder/IMG_0001JPGs.jpg", "L");
        writeFile(dir + "/sFolder/IMG_0001JPGsj.jpg", "S");
        writeFile(dir + "/sFolder/IMG_0001JPGs.bmp", "B");
        writeFile(dir + "/rFolder/IMG_0001JPGr.jpg", "R");
    }
    ControlState state;
    QString dir;
};

TEST_F(PicFileRenameTest, NameWithoutExtensionTakesTheOldOneAndDerivedFilesFollow)
{
    // Given no extension, the old ".JPG" is appended in lower case, giving holiday.jpg.
    // OriginFileName keeps the name the picture came in with.
    ASSERT_EQ(PicFileRename(state, 2, QStringLiteral("holiday")), PicOpStatus::Done);
    EXPECT_EQ(state.Pictures[2].FileName, "holiday.jpg");
    EXPECT_EQ(state.Pictures[2].OriginFileName, "IMG_0001.JPG");
    EXPECT_TRUE(state.Edited);
    EXPECT_TRUE(state.ErrMsg.isEmpty());
    EXPECT_TRUE(exists(dir + "/holiday.jpg"));
    EXPECT_FALSE(exists(dir + "/IMG_0001.JPG"));
    for (const char* name : {"/sFolder/holidayjpgs.jpg", "/sFolder/holidayjpgsj.jpg", "/sFolder/holidayjpgs.bmp",
                             "/rFolder/holidayjpgr.jpg"})
        EXPECT_TRUE(exists(dir + name)) << name;
    EXPECT_FALSE(exists(dir + "/sFolder/IMG_0001JPGs.jpg"));
}

// One rename that is refused or has no effect: the new name, the expected status and the exact
// ErrMsg it must leave.
struct RenameCase
{
    const char* what;
    const char* newName;
    PicOpStatus status;
    const char* errMsg;
};

class PicFileRenameRefusals : public PicFileRenameTest, public ::testing::WithParamInterface<RenameCase>
{
};

// Each case runs twice, once alone and once with a fresh RenameNames, and both runs must answer
// alike. ErrMsg is cleared between them so the second message is its own. Afterwards the file, its
// derived files and the entry must be as before, and Edited must still be false.
TEST_P(PicFileRenameRefusals, LeaveEverythingAsItWas)
{
    const RenameCase& c = GetParam();
    EXPECT_EQ(PicFileRename(state, 2, QString::fromUtf8(c.newName)), c.status) << c.what;
    EXPECT_EQ(state.ErrMsg, QString::fromUtf8(c.errMsg)) << c.what;
    // The same answer from a run's names, read once.
    RenameNames names;
    state.ErrMsg.clear();
    EXPECT_EQ(PicFileRename(state, 2, QString::fromUtf8(c.newName), names), c.status) << c.what;
    EXPECT_EQ(state.ErrMsg, QString::fromUtf8(c.errMsg)) << c.what;
    EXPECT_EQ(state.Pictures[2].FileName, "IMG_0001.JPG");
    EXPECT_FALSE(state.Edited);
    EXPECT_TRUE(exists(dir + "/IMG_0001.JPG"));
    EXPECT_TRUE(exists(dir + "/sFolder/IMG_0001JPGs.jpg"));
    EXPECT_TRUE(exists(dir + "/rFolder/IMG_0001JPGr.jpg"));
}

const char* const kRenameError = "3番のファイルのリネームでエラーを起こしました";

// Only a changed extension has its own message; every other case shares kRenameError. A name that
// differs only in case reports Done, yet it still sets that message and renames nothing. Names
// with separators, the dot names, characters outside CP932 or FAT, and the empty name all fail.
INSTANTIATE_TEST_SUITE_P(
    Rename, PicFileRenameRefusals,
    ::testing::Values(RenameCase{"other extension", "holiday.png", PicOpStatus::Failed, "拡張子は変更できません。"},
                      RenameCase{"only the case differs", "img_0001.jpg", PicOpStatus::Done, kRenameError},
                      RenameCase{"existing file", "a.jpg", PicOpStatus::Failed, kRenameError},
                      RenameCase{"existing file in another case", "A.JPG", PicOpStatus::Failed, kRenameError},
                      RenameCase{"separator", "sub/holiday.jpg", PicOpStatus::Failed, kRenameError},
                      RenameCase{"backslash", "..\\holiday.jpg", PicOpStatus::Failed, kRenameError},
                      RenameCase{"parent", "..", PicOpStatus::Failed, kRenameError},
                      RenameCase{"current", ".", PicOpStatus::Failed, kRenameError},
                      RenameCase{"not held by CP932", "Café", PicOpStatus::Failed, kRenameError},
                      RenameCase{"not held by FAT", "what?", PicOpStatus::Failed, kRenameError},
                      RenameCase{"empty", "", PicOpStatus::Failed, kRenameError}));

TEST_F(PicFileRenameTest, AStrayDerivedFileOfTheNewNameRefusesTheWholeRename)
{
    // A derived file that already bears the new name blocks the rename, with or without a run's
    // names. That file is left with its contents.
    writeFile(dir + "/rFolder/holidayjpgr.jpg", "stray");
    RenameNames names;
    EXPECT_EQ(PicFileRename(state, 2, QStringLiteral("holiday.jpg"), names), PicOpStatus::Failed);
    EXPECT_EQ(PicFileRename(state, 2, QStringLiteral("holiday.jpg")), PicOpStatus::Failed);
    EXPECT_EQ(state.Pictures[2].FileName, "IMG_0001.JPG");
    EXPECT_TRUE(exists(dir + "/IMG_0001.JPG"));
    EXPECT_FALSE(exists(dir + "/holiday.jpg"));
    EXPECT_TRUE(exists(dir + "/sFolder/IMG_0001JPGs.jpg"));
    EXPECT_EQ(zv::test::readFile(dir + "/rFolder/holidayjpgr.jpg"), "stray");
}

// A run reads each folder once: the names its own renames free are free to the next ones, and
// the names they take are taken, in any case, with the derived files alike.
TEST_F(PicFileRenameTest, ARunFollowsItsOwnRenames)
{
    writeFile(dir + "/sFolder/ajpgs.jpg", "A");
    RenameNames names;
    // Traced: IMG_0001.JPG becomes t.jpg, which frees its name for b.jpg to take as img_0001.jpg.
    // T.JPG then clashes with t.jpg whatever the case. a.jpg may take the freed b.jpg, carrying
    // ajpgs.jpg to bjpgs.jpg. That move frees a's names for t.jpg to become A.jpg.
    ASSERT_EQ(PicFileRename(state, 2, QStringLiteral("t.jpg"), names), PicOpStatus::Done);
    ASSERT_EQ(PicFileRename(state, 1, QStringLiteral("img_0001.jpg"), names), PicOpStatus::Done);
    EXPECT_EQ(PicFileRename(state, 0, QStringLiteral("T.JPG"), names), PicOpStatus::Failed);
    EXPECT_EQ(PicFileRename(state, 0, QStringLiteral("b.jpg"), names), PicOpStatus::Done);
    EXPECT_EQ(PicFileRename(state, 2, QStringLiteral("A.jpg"), names), PicOpStatus::Done);
    EXPECT_EQ(state.Pictures[0].FileName, "b.jpg");
    EXPECT_EQ(state.Pictures[1].FileName, "img_0001.jpg");
    EXPECT_EQ(state.Pictures[2].FileName, "A.jpg");
    for (const char* name : {"/b.jpg", "/img_0001.jpg", "/A.jpg", "/sFolder/Ajpgsj.jpg", "/sFolder/Ajpgs.bmp",
                             "/rFolder/Ajpgr.jpg", "/sFolder/bjpgs.jpg"})
        EXPECT_TRUE(exists(dir + name)) << name;
    for (const char* name : {"/a.jpg", "/t.jpg", "/IMG_0001.JPG", "/sFolder/tjpgs.jpg", "/sFolder/ajpgs.jpg"})
        EXPECT_FALSE(exists(dir + name)) << name;
}

TEST_F(PicFileRenameTest, RefusedCallsChangeNothing)
{
    // Index 3 lies past the three pictures and -1 lies before them. A read-only album refuses as
    // well, and none of these calls sets ErrMsg.
    EXPECT_EQ(PicFileRename(state, 3, QStringLiteral("x")), PicOpStatus::Refused);
    EXPECT_EQ(PicFileRename(state, -1, QStringLiteral("x")), PicOpStatus::Refused);
    state.AlbOpenMode = kModeReadOnly;
    EXPECT_EQ(PicFileRename(state, 2, QStringLiteral("x")), PicOpStatus::Refused);
    EXPECT_TRUE(state.ErrMsg.isEmpty());
    EXPECT_TRUE(exists(dir + "/IMG_0001.JPG"));
}

} // namespace
