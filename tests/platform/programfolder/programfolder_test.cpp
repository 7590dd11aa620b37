// The program folder: the installed share/zendravolist beside the bin folder when it is
// there, the source tree's data folder otherwise (a program run from its build tree).

#include "platform/programfolder/programfolder.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

TEST(ProgramFolder, InstalledShareFolderBesideTheProgramWins)
{
    const QString prefix = zv::test::tempDir();
    ASSERT_TRUE(QDir().mkpath(prefix + QStringLiteral("/bin")));
    EXPECT_EQ(zv::programFolderFor(prefix + QStringLiteral("/bin")),
              QDir::cleanPath(QStringLiteral(ZV_SOURCE_DATA_DIR)));

    ASSERT_TRUE(QDir().mkpath(prefix + QStringLiteral("/share/zendravolist")));
    EXPECT_EQ(zv::programFolderFor(prefix + QStringLiteral("/bin")), prefix + QStringLiteral("/share/zendravolist"));
}

TEST(ProgramFolder, BuildTreeProgramFindsTheShippedBitmaps)
{
    const QString folder = zv::programFolder();
    EXPECT_FALSE(folder.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/AviThumb.bmp")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/AviThumbs.bmp")));
}
