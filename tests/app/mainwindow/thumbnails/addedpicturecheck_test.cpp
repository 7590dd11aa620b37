/*
 * Checks CheckAddedPictureFiles on files written to a temp folder. A readable JPEG passes with a
 * second argument of 0 or -1, while text under a .jpg name, an empty file or a missing path fails.
 * A movie name passes without being read only when the third argument is nonzero.
 */
#include "app/mainwindow/thumbnails/addedpicturecheck.h"

#include "tests/support/testenv.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(CheckAddedPictureFiles, PicturesPassOthersDoNot)
{
    const QString dir = test::tempDir();
    ASSERT_TRUE(test::writeFile(dir + QStringLiteral("/a.jpg"), test::tinyJpeg(16, 12)));
    ASSERT_TRUE(test::writeFile(dir + QStringLiteral("/text.jpg"), "just text"));
    ASSERT_TRUE(test::writeFile(dir + QStringLiteral("/empty.jpg"), QByteArray()));
    EXPECT_TRUE(CheckAddedPictureFiles(dir + QStringLiteral("/a.jpg"), 0, 0));
    EXPECT_TRUE(CheckAddedPictureFiles(dir + QStringLiteral("/a.jpg"), -1, 0));
    EXPECT_FALSE(CheckAddedPictureFiles(dir + QStringLiteral("/text.jpg"), 0, 0));
    EXPECT_FALSE(CheckAddedPictureFiles(dir + QStringLiteral("/empty.jpg"), 0, 0));
    EXPECT_FALSE(CheckAddedPictureFiles(dir + QStringLiteral("/missing.jpg"), 0, 0));
}

TEST(CheckAddedPictureFiles, MoviesPassUnreadOnlyWhileEnabled)
{
    // Upper-case extension and no file at all, so passing can only come from the name.
    const QString movie = test::tempDir() + QStringLiteral("/clip.AVI"); // not even there
    EXPECT_TRUE(CheckAddedPictureFiles(movie, 0, 1));
    EXPECT_FALSE(CheckAddedPictureFiles(movie, 0, 0));
}

} // namespace
} // namespace zv
