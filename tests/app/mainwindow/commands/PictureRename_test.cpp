// Renaming one picture and restoring its origin name on a real album: the refusals ask
// again, the picture file and its thumbnails follow the new name, read-only files are
// asked about, and nothing is renamed for a refused name.

#include "app/mainwindow/commands/PictureRename.h"
#include "platform/fs/attributes.h"
#include "tests/app/mainwindow/commands/pictureeditfixture.h"

namespace zv::test {
namespace {

class PictureRenameTest : public PictureEditAlbum
{
protected:
    // A thumbnail's path is the picture's stem with the dot removed plus "s.jpg", in sFolder under
    // the album info folder: IMG_0002.jpg gives sFolder/IMG_0002jpgs.jpg.
    QString thumb(const QString& stem) const { return orvi().AlbInfoFolder() + "/sFolder/" + stem + "s.jpg"; }
    orvi::IORVI& orvi() const { return *control; }
};

// "sea.png" is typed, but the picture keeps its own .jpg, so it becomes sea.jpg. Its thumbnail
// moves to seajpgs.jpg and the origin name stays IMG_0002.jpg. Only the input box is shown, with
// no confirmation, and its text gives the number as FocusPicNo + 1 = 2.
TEST_F(PictureRenameTest, NewNameKeepsTheExtensionAndMovesTheThumbnails)
{
    openAlbum(3);
    state.FocusPicNo = 1;
    ASSERT_TRUE(exists(thumb("IMG_0002jpg")));
    prompt().queueInput(QStringLiteral("sea.png"));
    PictureRename(*ctx).mnuChangeFileName_Click();
    EXPECT_EQ(orvi().FileName(1), QStringLiteral("sea.jpg"));
    EXPECT_TRUE(exists(path("sea.jpg")));
    EXPECT_FALSE(exists(path("IMG_0002.jpg")));
    EXPECT_TRUE(exists(thumb("seajpg")));
    EXPECT_EQ(orvi().OriginFileName(1), QStringLiteral("IMG_0002.jpg"));
    ASSERT_EQ(prompt().shown().size(), 1);
    const auto& box = prompt().shown()[0];
    EXPECT_TRUE(box.isInput);
    EXPECT_EQ(box.title, QStringLiteral("ファイル名変更"));
    EXPECT_EQ(box.defaultText, QStringLiteral("IMG_0002.jpg"));
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("写真番号 2 番の\r\n")));
    EXPECT_TRUE(host.has(QStringLiteral("UpdateAlbumRecords(0)")));
    EXPECT_TRUE(host.has(QStringLiteral("ArrangeWindowLayout")));
    EXPECT_TRUE(errors.isEmpty());
}

// stray.jpg is on disk but not in the album, IMG_0003.jpg is in the album but not on disk, and
// folder.jpg is a directory. Every one of them must block its name.
TEST_F(PictureRenameTest, RefusedNamesAreAskedAgainAndRenameNothing)
{
    openAlbum(3);
    addPicture(QStringLiteral("stray.jpg"));
    // Picture 3's file is gone: its name is still taken by the album.
    ASSERT_TRUE(QFile::remove(path("IMG_0003.jpg")));
    ASSERT_TRUE(QDir().mkdir(path("folder.jpg")));
    state.FocusPicNo = 0;
    struct Case
    {
        const char* answer;
        const char* refusal; // a text the refusal box holds
    };
    // "a/b" gets the same refusal as a backslash. "img_0001" differs from picture 1's name only in
    // case and counts as the same name. "folder" meets the directory and gets the
    // invalid-character text.
    const Case cases[] = {
        {"a\\b", "ファイル名に \"\\\" を含むことは出来ません。"},
        {"a/b", "ファイル名に \"\\\" を含むことは出来ません。"},
        {"img_0001", "と同じです。"},
        {"stray", "このファイルは既に存在します。入力しなおしてください。"},
        {"IMG_0003", "このファイル名は \"3\" 番目の"},
        {"a:b", "不適当な文字を含んでいます。"},
        {"folder", "不適当な文字を含んでいます。"},
    };
    for (const Case& c : cases) {
        prompt().clear();
        prompt().queueInput(QString::fromUtf8(c.answer));
        prompt().queueAnswer(MsgResult::OK);
        // The answers are queued in order: the name, OK to the refusal box, then an empty input
        // that cancels the box shown again, three boxes in all.
        prompt().queueInput(QString()); // then Cancel
        PictureRename(*ctx).mnuChangeFileName_Click();
        ASSERT_EQ(prompt().shown().size(), 3) << c.answer;
        EXPECT_TRUE(prompt().shown()[1].text.contains(QString::fromUtf8(c.refusal))) << c.answer;
        // The box comes back with the name as it was typed.
        EXPECT_EQ(prompt().shown()[2].defaultText, QString::fromUtf8(c.answer)) << c.answer;
        EXPECT_EQ(orvi().FileName(0), QStringLiteral("IMG_0001.jpg")) << c.answer;
        EXPECT_TRUE(exists(path("IMG_0001.jpg"))) << c.answer;
    }
    // None of the refused names led to a layout redraw.
    EXPECT_FALSE(host.has(QStringLiteral("ArrangeWindowLayout")));
}

TEST_F(PictureRenameTest, ReadOnlyFileIsAskedAbout)
{
    openAlbum(2);
    ASSERT_TRUE(setFileAttributes(path("IMG_0001.jpg"), Attr::ReadOnly).ok());
    // No at the Yes/No box, whose default button is 2, ends the command at once: no input box, and
    // the file stays read-only.
    prompt().queueAnswer(MsgResult::No);
    PictureRename(*ctx).mnuChangeFileName_Click();
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(prompt().shown()[0].defaultButton, 2);
    EXPECT_EQ(host.calls.last(), QStringLiteral("RefreshViews(0)"));
    EXPECT_NE(fileAttributes(path("IMG_0001.jpg")) & Attr::ReadOnly, 0);

    prompt().clear();
    prompt().queueAnswer(MsgResult::Yes);
    // After Yes, only the name is queued, since a single rename asks for no confirmation; the
    // read-only flag is gone from the renamed file.
    prompt().queueInput(QStringLiteral("first"));
    PictureRename(*ctx).mnuChangeFileName_Click();
    EXPECT_EQ(orvi().FileName(0), QStringLiteral("first.jpg"));
    EXPECT_EQ(fileAttributes(path("first.jpg")) & Attr::ReadOnly, 0);
}

TEST_F(PictureRenameTest, LeavesTheFullFrameViewAndRefusesDuringASlideShow)
{
    openAlbum(2);
    // While host.slide is nonzero, neither command shows any box.
    host.slide = 3;
    PictureRename(*ctx).mnuChangeFileName_Click();
    PictureRename(*ctx).mnuBackFileName_Click();
    EXPECT_TRUE(prompt().shown().isEmpty());
    host.slide = 0;
    host.fullFrame = true;
    // Even when the input box is cancelled, the command has already left the full-frame view
    // before asking.
    prompt().queueInput(QString()); // Cancel
    PictureRename(*ctx).mnuChangeFileName_Click();
    EXPECT_TRUE(host.has(QStringLiteral("leaveFullFrame")));
}

TEST_F(PictureRenameTest, OriginNameIsRestored)
{
    openAlbum(3);
    state.FocusPicNo = 0;
    ASSERT_TRUE(PictureRename::pictureFilePath(album, "IMG_0001.jpg").endsWith("IMG_0001.jpg"));
    // The rename is done on the control directly, so the origin name differs from the file name
    // without going through the command.
    orvi().PicFileRename(0, QStringLiteral("renamed.jpg"));
    ASSERT_EQ(orvi().FileName(0), QStringLiteral("renamed.jpg"));
    prompt().queueAnswer(MsgResult::OK);
    PictureRename(*ctx).mnuBackFileName_Click();
    EXPECT_EQ(orvi().FileName(0), QStringLiteral("IMG_0001.jpg"));
    EXPECT_TRUE(exists(path("IMG_0001.jpg")));
    EXPECT_TRUE(state.AlbEdited);
    ASSERT_EQ(prompt().shown().size(), 1);
    // The confirmation title gives FocusPicNo + 1 = 1, and its default button is 2.
    EXPECT_EQ(prompt().shown()[0].title, QStringLiteral("元のファイル名に戻す　写真番号 : 1"));
    EXPECT_EQ(prompt().shown()[0].defaultButton, 2);
}

TEST_F(PictureRenameTest, OriginNameRefusals)
{
    openAlbum(3);
    state.FocusPicNo = 0;
    // Unchanged name.
    PictureRename(*ctx).mnuBackFileName_Click();
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown()[0].text, QStringLiteral("このファイル名は変更されていません。"));

    // The origin name is now another picture's name.
    orvi().PicFileRename(0, QStringLiteral("x.jpg"));
    // Picture 2 now holds picture 1's origin name, so restoring picture 1 is refused with a single
    // box and x.jpg stays.
    orvi().PicFileRename(1, QStringLiteral("IMG_0001.jpg"));
    ASSERT_EQ(orvi().FileName(1), QStringLiteral("IMG_0001.jpg"));
    prompt().clear();
    PictureRename(*ctx).mnuBackFileName_Click();
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_TRUE(prompt().shown()[0].text.startsWith(QStringLiteral("元のファイル名　: IMG_0001.jpg\r\n")));
    EXPECT_EQ(orvi().FileName(0), QStringLiteral("x.jpg"));

    // Only a file outside the album has it: tried, refused by the control, nothing lost.
    state.FocusPicNo = 2;
    orvi().PicFileRename(2, QStringLiteral("y.jpg"));
    addPicture(QStringLiteral("IMG_0003.jpg"), 10, 10);
    const QByteArray stray = readFile(path("IMG_0003.jpg"));
    prompt().clear();
    // Here OK is queued, so the restore goes ahead. The control refuses it with one error, y.jpg
    // is kept, and the stray file's bytes are untouched.
    prompt().queueAnswer(MsgResult::OK);
    PictureRename(*ctx).mnuBackFileName_Click();
    EXPECT_EQ(orvi().FileName(2), QStringLiteral("y.jpg"));
    EXPECT_EQ(readFile(path("IMG_0003.jpg")), stray);
    EXPECT_TRUE(exists(path("y.jpg")));
    EXPECT_EQ(errors.size(), 1);
}

} // namespace
} // namespace zv::test
