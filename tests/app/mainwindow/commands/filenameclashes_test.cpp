// The name-clash check of pictures copied into an album: which names clash (album names
// in any letter case, earlier new names, hidden files and other files of the folder), the
// "[n]" names it proposes, the question and its answers.

#include "app/mainwindow/commands/filenameclashes.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>

namespace zv {
namespace {

// One scenario of the clash check, run with OK answered.
struct ClashCase
{
    const char* what;
    QStringList folderFiles; // files on disk (".hidden" lists hidden ones)
    QStringList albumNames;  // the album's pictures
    QStringList added;       // proposed names
    QStringList expected;    // the added names after the check
    int result;              // with OK answered
};

class FileNameClashes : public ::testing::TestWithParam<ClashCase>
{
};

TEST_P(FileNameClashes, RenamesClashingNamesAfterTheUsersOk)
{
    const ClashCase& c = GetParam();
    // The ".hidden" file is written with "Thumbs.db" as its content, which lists that file as
    // hidden. Every other file just holds "x".
    const QString folder = test::tempDir() + QStringLiteral("/album");
    QDir().mkpath(folder);
    for (const QString& f : c.folderFiles)
        ASSERT_TRUE(
            test::writeFile(folder + QLatin1Char('/') + f, f == QLatin1String(".hidden") ? "Thumbs.db\n" : "x"));
    // The album's names come first and the proposed ones follow. The check gets both counts and
    // renames the proposed names in place.
    QStringList names = c.albumNames + c.added;
    test::prompt().queueAnswer(MsgResult::OK);
    EXPECT_EQ(CheckFileNameClashes(folder, int(c.albumNames.size()), names, int(c.added.size())), c.result);
    EXPECT_EQ(names.mid(c.albumNames.size()), c.expected);
    EXPECT_EQ(names.mid(0, c.albumNames.size()), c.albumNames) << "the album's own names never change";
    // A question is shown only when something is renamed, that is, when the result is positive.
    EXPECT_EQ(test::prompt().shown().size(), c.result > 0 ? 1 : 0);
}

// For example, with "a.jpg" and "a[1].jpg" taken, a new "a.jpg" becomes "a[2].jpg": the "[n]" goes
// before the extension, and the new name keeps its own letter case.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileNameClashes,
    ::testing::Values(
        ClashCase{
            "album name in other case", {"img_0001.jpg"}, {"img_0001.jpg"}, {"IMG_0001.JPG"}, {"IMG_0001[1].JPG"}, 1},
        ClashCase{"no clash", {"a.jpg"}, {"a.jpg"}, {"b.jpg"}, {"b.jpg"}, 0},
        ClashCase{"two new files of one name", {}, {}, {"p.jpg", "P.JPG"}, {"p.jpg", "P[1].JPG"}, 1},
        ClashCase{"hidden file", {"a.jpg", "Thumbs.db", ".hidden"}, {"a.jpg"}, {"Thumbs.db"}, {"Thumbs[1].db"}, 1},
        ClashCase{
            "file that is no album picture", {"a.jpg", "notes.jpg"}, {"a.jpg"}, {"notes.jpg"}, {"notes[1].jpg"}, 1},
        ClashCase{"album picture whose file is gone", {}, {"a.jpg"}, {"A.jpg"}, {"A[1].jpg"}, 1},
        ClashCase{"next free number", {"a.jpg", "a[1].jpg"}, {"a.jpg", "a[1].jpg"}, {"a.jpg"}, {"a[2].jpg"}, 1}),
    [](const ::testing::TestParamInfo<ClashCase>& info) {
        // Spaces become underscores, because gtest test names cannot hold spaces.
        QString name = QString::fromUtf8(info.param.what);
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        return name.toStdString();
    });

TEST(FileNameClashCheck, QuestionListsTheRenamingsAndCancelKeepsNothing)
{
    const QString folder = test::tempDir();
    // The album holds "img_0001.jpg", and the one added name differs from it only in letter case.
    QStringList names{QStringLiteral("img_0001.jpg"), QStringLiteral("IMG_0001.JPG")};
    test::prompt().queueAnswer(MsgResult::Cancel);
    // Answering Cancel makes the check return -1.
    EXPECT_EQ(CheckFileNameClashes(folder, 1, names, 1), -1);
    ASSERT_EQ(test::prompt().shown().size(), 1);
    const auto& box = test::prompt().shown().first();
    EXPECT_EQ(box.title, QStringLiteral("ファイル名重複のチェック"));
    EXPECT_EQ(box.buttons, MsgButtons::OKCancel);
    EXPECT_EQ(box.defaultButton, 2);
    EXPECT_EQ(box.text,
              QStringLiteral("コピー先にコピーしようとしている写真と同じファイル名の写真があります。\r\n"
                             "(拡張子のみ異なるファイルは、変換後はjpgになるため、同一ファイル名となります)\r\n"
                             "ファイル名を\r\n\r\n"
                             "IMG_0001.JPG  →  IMG_0001[1].JPG\r\n"
                             "\r\nのように変更してよろしいですか？\r\n\r\n変更しない場合にはこの操作はできません。"));
}

TEST(FileNameClashCheck, ElevenRenamingsListTenAndTheTotal)
{
    QList<QPair<QString, QString>> renamings;
    for (int i = 1; i <= 11; ++i)
        renamings.append({QStringLiteral("p%1.jpg").arg(i), QStringLiteral("p%1[1].jpg").arg(i)});
    // Only the first ten of eleven renamings are listed, followed by a dashed line and the total
    // of 11.
    const QString text = fileNameClashMessage(renamings);
    EXPECT_TRUE(text.contains(QStringLiteral("p10.jpg  →  p10[1].jpg\r\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("p11.jpg")));
    EXPECT_TRUE(text.contains(QStringLiteral("p10[1].jpg\r\n                ----------------\r\n"
                                             "        -------- 以下全部で 11 個 --------\r\n\r\nのように")));
}

TEST(FileNameClashCheck, NameWithoutAFreeNumberRefusesInsteadOfOverwriting)
{
    const QString folder = test::tempDir();
    QStringList names{QStringLiteral("a.jpg")};
    // "a[1]" to "a[300]" are all taken, so no number is left for the new "A.JPG".
    for (int n = 1; n <= 300; ++n)
        names.append(QStringLiteral("a[%1].jpg").arg(n));
    const int existing = int(names.size());
    names.append(QStringLiteral("A.JPG"));
    EXPECT_EQ(CheckFileNameClashes(folder, existing, names, 1), -1);
    // The refused name is left as it was, and the only box shown has a single OK button.
    EXPECT_EQ(names.last(), QStringLiteral("A.JPG"));
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown().first().buttons, MsgButtons::OK);
}

TEST(FileNameClashCheck, FolderThatCannotBeListedEndsTheCheck)
{
    QStringList names{QStringLiteral("a.jpg")};
    // A folder that cannot be listed ends the check with -1 and no question.
    EXPECT_EQ(CheckFileNameClashes(test::tempDir() + QStringLiteral("/missing"), 0, names, 1), -1);
    EXPECT_TRUE(test::prompt().shown().isEmpty());
}

} // namespace
} // namespace zv
