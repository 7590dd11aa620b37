// The questions before a folder delete, move or copy, and the listing of what a delete
// takes beyond the album's own files, on real folder trees.

#include "app/mainwindow/fileops/folderopquestions.h"
#include "platform/drives/fakedriveservice.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>

namespace zv::test {
namespace {

void touch(const QString& path)
{
    // Each file gets one byte of content.
    writeFile(path, QByteArray("x"));
}

class ExtrasTest : public ::testing::Test
{
protected:
    // The album holds two pictures beside TextPicInfo3.txt, Thumbs.db, a hidden file and the
    // sFolder and rFolder sub-folders; the first test shows that none of these count as extras.
    void SetUp() override
    {
        folder = tempDir() + QStringLiteral("/Album");
        QDir().mkpath(folder + QStringLiteral("/sFolder"));
        QDir().mkpath(folder + QStringLiteral("/rFolder"));
        for (const char* n : {"a.jpg", "b.jpg", "TextPicInfo3.txt", "Thumbs.db", ".hidden"})
            touch(folder + QLatin1Char('/') + QLatin1String(n));
    }
    QString folder;
    // B.JPG differs in case from the b.jpg on disk, yet nothing is listed, so picture names match
    // regardless of letter case.
    const QStringList pictures{QStringLiteral("a.jpg"), QStringLiteral("B.JPG")};
};

TEST_F(ExtrasTest, AnAlbumOfItsOwnFilesListsNothing)
{
    EXPECT_EQ(FolderOpQuestions::ListFolderExtras(folder, pictures), QString());
    // An empty listing gives a question with empty text.
    EXPECT_EQ(FolderOpQuestions::deleteExtras(QString()).text, QString());
}

TEST_F(ExtrasTest, WithoutAlbumInformationEveryFileCounts)
{
    // With no album information, only the pictures join the listing; the other files stay out, and
    // each line starts with CR LF.
    EXPECT_EQ(FolderOpQuestions::ListFolderExtras(folder, std::nullopt),
              QStringLiteral("\r\nファイル : a.jpg\r\nファイル : b.jpg\r\n"));
}

TEST_F(ExtrasTest, FilesStopAtFiveWithTheDotsLine)
{
    struct Case
    {
        int others;
        int listed;
    };
    // Seven notes list five plus the dots line, exactly five also get the dots, and four list all
    // four without them.
    for (const Case c : {Case{7, 5}, Case{5, 5}, Case{4, 4}}) {
        const QString f = tempDir() + QStringLiteral("/F%1").arg(c.others);
        QDir().mkpath(f);
        for (int i = 0; i < c.others; ++i)
            touch(f + QStringLiteral("/note%1.txt").arg(i));
        const QString listing = FolderOpQuestions::ListFolderExtras(f, QStringList());
        EXPECT_EQ(listing.count(QStringLiteral("ファイル : ")), c.listed) << c.others;
        EXPECT_EQ(listing.contains(QStringLiteral("\r\n         ・・・")), c.others >= 5) << c.others;
    }
}

TEST_F(ExtrasTest, FolderAndSubFolderLinesStopAtFiveTogether)
{
    for (const char* top : {"X", "Y", "Z"})
        for (const char* sub : {"1", "2", "3"})
            QDir().mkpath(folder + QLatin1Char('/') + QLatin1String(top) + QLatin1Char('/') + QLatin1String(sub));
    // Folders and sub-folders share a budget of five lines: X, Y and Z, then two sub-folder lines,
    // then the dots.
    EXPECT_EQ(FolderOpQuestions::ListFolderExtras(folder, pictures),
              QStringLiteral("\r\nフォルダ : X\r\nフォルダ : Y\r\nフォルダ : Z"
                             "\r\nサブフォルダ : 1\r\nサブフォルダ : 2\r\n ・・・"));
}

TEST_F(ExtrasTest, DeleteQuestionWrapsTheListing)
{
    touch(folder + QStringLiteral("/memo.txt"));
    const auto q = FolderOpQuestions::deleteExtras(FolderOpQuestions::ListFolderExtras(folder, pictures));
    EXPECT_EQ(q.title, QStringLiteral("同時に削除されるファイル/フォルダの確認"));
    // The listing sits between the opening sentence and the closing question, with blank lines on
    // both sides.
    EXPECT_EQ(q.text, QStringLiteral("このフォルダには、以下のファイルやサブフォルダが存在します。\r\n\r\n"
                                     "\r\nファイル : memo.txt\r\n\r\n\r\n"
                                     "が存在します。\r\nこれ等も共に削除されますが、よろしいですか？"));
}

TEST(FolderOpQuestions, EditLockNumbersTenThenDots)
{
    QStringList locked;
    for (int i = 1; i <= 13; ++i)
        locked.append(QStringLiteral("/p/A%1").arg(i));
    const auto q = FolderOpQuestions::editLock(FolderOpChecks::kMove, locked, QStringLiteral("Documents"));
    EXPECT_EQ(q.title, QStringLiteral("フォルダ移動"));
    EXPECT_TRUE(q.text.startsWith(QStringLiteral("以下のアルバムが編集不可に設定されています。\r\n\r\n"
                                                 "かまわず移動しますか？\r\n\r\nアルバム総数 : 13\r\n1 : /p/A1\r\n")));
    EXPECT_TRUE(q.text.endsWith(QStringLiteral("\r\n10 : /p/A10\r\n ･･･")));
}

TEST(FolderOpQuestions, EditLockOfOneAlbumNamesItAlone)
{
    const auto q = FolderOpQuestions::editLock(FolderOpChecks::kDelete, {QStringLiteral("/p/A")}, QString());
    EXPECT_EQ(q.title, QStringLiteral("フォルダ削除"));
    // A single album is named without a count or a number, and an empty list gives empty text.
    EXPECT_EQ(q.text,
              QStringLiteral("以下のアルバムが編集不可に設定されています。\r\n\r\nかまわず削除しますか？\r\n\r\n/p/A"));
    EXPECT_EQ(FolderOpQuestions::editLock(FolderOpChecks::kCopy, {}, QString()).text, QString());
}

TEST(FolderOpQuestions, InformationLossOnAnAnonymousRemovableDisk)
{
    ScopedFakeDrives drives;
    const QString usb = tempDir() + QStringLiteral("/usb");
    const QString named = tempDir() + QStringLiteral("/named");
    QDir().mkpath(usb + QStringLiteral("/A"));
    QDir().mkpath(named);
    // The usb drive is removable with an empty label; the named drive carries PHOTO.
    drives.fake.addDrive(usb, DriveType::Removable, 0, QString());
    drives.fake.addDrive(named, DriveType::Removable, 0, QStringLiteral("PHOTO"));
    const QStringList destinations{usb + QStringLiteral("/A"), usb + QStringLiteral("/Holiday/Beach"),
                                   named + QStringLiteral("/B")};
    const QStringList lost = FolderOpQuestions::unidentifiableFolders(destinations);
    // Only the existing folder on the unlabelled drive is expected; the missing Holiday/Beach path
    // and the labelled drive's folder are left out.
    EXPECT_EQ(lost, QStringList{usb + QStringLiteral("/A")});

    const auto q = FolderOpQuestions::informationLoss(FolderOpChecks::kCopy, lost);
    EXPECT_EQ(q.title, QStringLiteral("アルバム情報が消失"));
    // The text ends with the total count line, then one path per line.
    EXPECT_TRUE(q.text.endsWith(QStringLiteral("かまわずコピーしますか？\r\n\r\n　合計 : 1 ファイル\r\n\r\n") + usb +
                                QStringLiteral("/A")));
}

TEST(FolderOpQuestions, InformationLossListsTenThenDots)
{
    QStringList lost;
    for (int i = 0; i < 12; ++i)
        lost.append(QStringLiteral("/m/%1").arg(i));
    const QString text = FolderOpQuestions::informationLoss(FolderOpChecks::kMove, lost).text;
    EXPECT_TRUE(text.contains(QStringLiteral("　合計 : 12 ファイル")));
    // Twelve paths show a total of 12 but list only /m/0 to /m/9 before the dots; an empty list
    // gives empty text.
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n/m/9\r\n･･")));
    EXPECT_EQ(FolderOpQuestions::informationLoss(FolderOpChecks::kMove, {}).text, QString());
}

} // namespace
} // namespace zv::test
