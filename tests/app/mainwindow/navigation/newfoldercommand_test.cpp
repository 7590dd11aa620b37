// The tree's new-folder and new-album-folder commands: the name checks and their
// messages, and the album information a new album folder gets.

#include "app/mainwindow/navigation/newfoldercommand.h"
#include "platform/fs/attributes.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using namespace zv;

// The queued "Trip" answers the name prompt. With the second argument true, the new folder gets a
// hidden sFolder holding PicInfo3.afi plus TextPicInfo3.txt, and exactly one prompt is shown.
TEST(NewFolderCommand, NewAlbumFolderGetsHiddenSFolderWithInformation)
{
    const QString parent = test::tempDir();
    test::prompt().queueInput(QStringLiteral("Trip"));
    const QString made = MakeTreeFolder(parent, true);
    EXPECT_EQ(made, parent + QStringLiteral("/Trip"));
    EXPECT_TRUE(QFileInfo::exists(made + QStringLiteral("/sFolder/PicInfo3.afi")));
    EXPECT_TRUE(QFileInfo::exists(made + QStringLiteral("/TextPicInfo3.txt")));
    EXPECT_TRUE(fileAttributes(made + QStringLiteral("/sFolder")) & Attr::Hidden);
    const auto& shown = test::prompt().shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("新規アルバムフォルダ作成"));
    EXPECT_EQ(shown[0].defaultText, QStringLiteral("新しいアルバムフォルダ"));
    EXPECT_EQ(shown[0].text, QStringLiteral("ルートフォルダ\r\n\r\n  ") + parent +
                                 QStringLiteral("\r\n\r\nの下に新しいアルバムフォルダを作成できます。\r\n\r\n"
                                                "作成するアルバムフォルダ名を入力してください。"));
}

// Each refused name is followed by an OK to its message box, after which the name prompt returns,
// so prompts and messages alternate: 0 prompt, 1 reserved-name message, 2 prompt repeating that
// message with the refused name as default, 3 same-name message, 4 prompt, 5 unsuitable-name
// message, 6 prompt. Both SFOLDER and PHOTO.jpg are refused though they differ in case from
// sFolder and photo.JPG, and the existing entry is a file, yet the folder message is used.
TEST(NewFolderCommand, RefusedNamesAskAgainWithTheirMessages)
{
    const QString parent = test::tempDir();
    test::writeFile(parent + QStringLiteral("/photo.JPG"), "x");
    auto& p = test::prompt();
    p.queueInput(QStringLiteral("SFOLDER"));
    p.queueAnswer(MsgResult::OK);
    p.queueInput(QStringLiteral("PHOTO.jpg")); // an existing file's name in other case
    p.queueAnswer(MsgResult::OK);
    p.queueInput(QStringLiteral("a/b")); // not one path component
    p.queueAnswer(MsgResult::OK);
    p.queueInput(QStringLiteral("Plain"));
    EXPECT_EQ(MakeTreeFolder(parent, false), parent + QStringLiteral("/Plain"));
    // With the second argument false the folder is made without album information.
    EXPECT_FALSE(QFileInfo::exists(parent + QStringLiteral("/Plain/sFolder")));
    EXPECT_FALSE(QFileInfo::exists(parent + QStringLiteral("/a")));
    const QStringList texts = p.shownTexts();
    const QString reserved = QStringLiteral(
        "このフォルダ名 : SFOLDER は\r\nゼンドラボリストでは使用できません。\r\n\r\n名前を変えてください。");
    ASSERT_GE(texts.size(), 7);
    EXPECT_EQ(texts[1], reserved);
    EXPECT_EQ(texts[2], reserved) << "the message becomes the prompt";
    EXPECT_EQ(p.shown()[2].defaultText, QStringLiteral("SFOLDER"));
    EXPECT_EQ(texts[3], QStringLiteral("同名のフォルダが既に存在します。\r\n名前を変更してください。"));
    EXPECT_TRUE(texts[5].startsWith(QStringLiteral("フォルダ名として不適当です。\r\n名前を変更してください。(")));
}

// An empty answer to the prompt returns an empty path and leaves the parent with no entries at
// all.
TEST(NewFolderCommand, CancelCreatesNothing)
{
    const QString parent = test::tempDir();
    test::prompt().queueInput(QString());
    EXPECT_TRUE(MakeTreeFolder(parent, true).isEmpty());
    EXPECT_TRUE(QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// The folder keeps only owner read and execute. If a probe file still opens, permissions are not
// enforced for this user and the test is skipped. Only the one message appears, with no name
// prompt before it.
TEST(NewFolderCommand, UnwritableParentCreatesNothing)
{
    const QString parent = test::tempDir();
    const QString ro = parent + QStringLiteral("/ro");
    QDir().mkpath(ro);
    QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFile(ro + QStringLiteral("/probe")).open(QIODevice::WriteOnly))
        GTEST_SKIP() << "running with privileges";
    test::prompt().clear();
    EXPECT_TRUE(MakeTreeFolder(ro, false).isEmpty());
    EXPECT_EQ(test::prompt().shownTexts(), QStringList{QStringLiteral("このドライブは書き込みできません。")});
    QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
