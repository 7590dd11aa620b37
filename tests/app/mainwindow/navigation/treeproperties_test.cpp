// The Properties texts of the folder tree: a folder with and without album information,
// a path broken after the documents folder, and the internal trash.

#include "app/mainwindow/navigation/treeproperties.h"

#include <gtest/gtest.h>

using namespace zv;

TEST(TreeProperties, FolderText)
{
    FolderPropertyFacts f;
    f.path = QStringLiteral("/home/u/Documents/Trip");
    f.documentsName = QStringLiteral("Documents");
    f.hasAlbum = true;
    f.stockInfo = true;
    f.title = QStringLiteral("旅行");
    f.comment = QStringLiteral("c");
    f.dateText = QStringLiteral("2004/05/06");
    f.pictureCount = 3;
    f.pictureBytes = 2000;
    f.fileCount = 5;
    f.hasSubFolders = true;
    f.totalBytes = 5000;
    f.totalAtLimit = true;
    f.createdText = QStringLiteral("2004/05/06 10:00");
    const QStringList lines = FolderPropertiesText(f).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 16);
    EXPECT_EQ(lines[0], QStringLiteral("フルパス : /home/u/Documents"));
    EXPECT_EQ(lines[1], QString(16, QLatin1Char(' ')) + QStringLiteral("Trip"));
    EXPECT_EQ(lines[3], QStringLiteral("アルバムフォルダ(B)"));
    EXPECT_EQ(lines[4], QStringLiteral("    タイトル : 旅行"));
    EXPECT_EQ(lines[8], QStringLiteral("      画像ファイル数 : 3"));
    EXPECT_EQ(lines[11], QStringLiteral("         下位フォルダ : あり(隠しフォルダ含む)"));
    EXPECT_TRUE(lines[13].endsWith(QStringLiteral(" 以上(隠しフォルダ含む)")));
    EXPECT_EQ(lines[15], QStringLiteral("作成日時 : 2004/05/06 10:00"));
    EXPECT_EQ(lines.last(), QString());

    FolderPropertyFacts plain;
    plain.path = QStringLiteral("/data/x");
    plain.pictureCount = -1;
    plain.createdText = QStringLiteral("0");
    // With no album and a picture count of -1, only the path, two empty lines and the created line
    // remain; the title uses the last path component.
    EXPECT_EQ(FolderPropertiesText(plain), QStringLiteral("フルパス : /data/x\r\n\r\n\r\n作成日時 : 0\r\n"));
    EXPECT_EQ(FolderPropertiesTitle(QStringLiteral("/data/x")), QStringLiteral("x のプロパティ"));
}

TEST(TreeProperties, TrashText)
{
    EXPECT_TRUE(
        TrashPropertiesText(3, 1000).startsWith(QStringLiteral("内部ゴミ箱の画像ファイル数 : 3\r\n\r\n全容量 : ")));
    // A negative byte count prints 不明 in place of a size.
    EXPECT_EQ(TrashPropertiesText(0, -1), QStringLiteral("内部ゴミ箱の画像ファイル数 : 0\r\n\r\n全容量 : 不明\r\n"));
}
