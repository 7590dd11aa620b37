// The File menu's adding of chosen picture files: the checks of the chosen files, the
// shooting-date order, the 300-picture limit, the overwrite question and a failed copy.

#include "app/mainwindow/commands/AlbumFileAdder.h"
#include "tests/app/mainwindow/commands/commandsfixture.h"
#include "tests/support/fifoguard.h"

#include <QFile>
#include <QFileInfo>

namespace zv {
namespace {

class AlbumFileAdderTest : public test::CommandsAlbum
{
protected:
    // A picture in the source folder modified at the given time.
    QString dated(const QString& name, const QDateTime& modified, int w = 40)
    {
        // The picture itself is written by the fixture's outside(); w sets its width, so a test
        // can give a replacement picture contents that differ from the one already in the album.
        const QString path = outside(name, w, 30);
        QFile f(path);
        // The file is opened only to set its modification time, which the adder sorts by, so the
        // order of dated() calls need not match the order the test expects.
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        EXPECT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
        return path;
    }
    void choose(const QStringList& names)
    {
        // The names are given relative to this folder, the way the host's chooser hands them to
        // the command.
        host.chosen.folder = base + QStringLiteral("/source");
        host.chosen.files = names;
    }
};

TEST_F(AlbumFileAdderTest, ChosenFilesAreCheckedAndAddedInDateOrder)
{
    open(1);
    const QDateTime day(QDate(2004, 5, 1), QTime(12, 0));
    // The files are made in the order c, a, b, with dates a < b < c, so the file order checked
    // below can only come from sorting by date.
    dated(QStringLiteral("c.jpg"), day.addDays(2));
    dated(QStringLiteral("a.jpg"), day);
    dated(QStringLiteral("b.jpg"), day.addDays(1));
    // Three bad choices follow: a wrong extension, a .jpg that is no picture, and an empty .jpg.
    // Each one is refused with its own message and none is copied, which gives the three texts
    // checked below.
    test::writeFile(base + QStringLiteral("/source/note.txt"), "text");
    test::writeFile(base + QStringLiteral("/source/fake.jpg"), "not a picture");
    test::writeFile(base + QStringLiteral("/source/empty.jpg"), "");
    // With full-frame view on, the first host call must be the one leaving it, made before the
    // chooser is asked.
    host.fullFrame = true;
    choose({QStringLiteral("c.jpg"), QStringLiteral("note.txt"), QStringLiteral("a.jpg"), QStringLiteral("fake.jpg"),
            QStringLiteral("b.jpg"), QStringLiteral("empty.jpg")});

    commands->mnuFileAddPicture_Click();
    EXPECT_EQ(host.calls.first(), QStringLiteral("leaveFullFrameView"));
    EXPECT_EQ(host.askedInitDir, album) << "the remembered folder starts as the album's";
    EXPECT_EQ(host.askedFilter, QStringLiteral("画像ファイル(*.jpg;*.jpeg)|*.jpg;*.jpeg|すべてのファイル(*.*)|*.*"));
    // Only the three real pictures follow the album's IMG_0001.jpg, in date order, whatever order
    // they were chosen in.
    EXPECT_EQ(fileNames(), (QStringList{QStringLiteral("IMG_0001.jpg"), QStringLiteral("a.jpg"),
                                        QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}));
    const QStringList texts = test::prompt().shownTexts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], QStringLiteral("note.txt\r\n\r\nこのファイルはこのプログラムで扱える\r\n"
                                       "画像ファイルの拡張子を持っていませんので、\r\n追加できません。"));
    EXPECT_EQ(texts[1], QStringLiteral("fake.jpg\r\n\r\nこのファイルはこのプログラムで\r\n"
                                       "画像ファイルとして扱えませんので、\r\n追加できません。"));
    EXPECT_TRUE(texts[2].startsWith(QStringLiteral("empty.jpg\r\n")));
    EXPECT_EQ(test::prompt().shown().first().title, QStringLiteral("追加ファイルのチェック"));
    EXPECT_EQ(settings.m_SrcPhotoDefFolder, base + QStringLiteral("/source"));
    EXPECT_TRUE(host.calls.contains(QStringLiteral("UpdateAlbumRecords(1,0)")));
    EXPECT_TRUE(host.calls.contains(QStringLiteral("ArrangeWindowLayout(1)")));
    EXPECT_EQ(host.calls.last(), QStringLiteral("panel2:") + orvi().AlbComment());
    // The first progress text counts the 3 pictures to copy and the last one reads 0/0, so the
    // exact text is pinned at both ends.
    EXPECT_EQ(host.progress.first(), QStringLiteral("ｺﾋﾟｰ中: 0/3 1"));
    EXPECT_EQ(host.progress.last(), QStringLiteral("ｺﾋﾟｰ中: 0/0 0"));
    EXPECT_FALSE(host.busy);
}

// A named pipe chosen under a picture's name is refused like any file that is no picture,
// without waiting on it, and the pictures chosen with it are added.
TEST_F(AlbumFileAdderTest, AChosenNamedPipeIsRefusedWithoutWaiting)
{
    open(1);
    outside(QStringLiteral("a.jpg"), 40, 30);
    const QString pipe = base + QStringLiteral("/source/pipe.jpg");
    // A read of a named pipe blocks until a writer opens it, so a content check of pipe.jpg would
    // hang; the guard's finish() tells whether the add waited on it.
    ASSERT_TRUE(test::makeFifo(pipe));
    test::FifoGuard guard(pipe);
    choose({QStringLiteral("pipe.jpg"), QStringLiteral("a.jpg")});

    commands->mnuFileAddPicture_Click();
    EXPECT_FALSE(guard.finish()) << "the add waited on the pipe";
    EXPECT_EQ(fileNames(), (QStringList{QStringLiteral("IMG_0001.jpg"), QStringLiteral("a.jpg")}));
    EXPECT_FALSE(QFileInfo::exists(album + QStringLiteral("/pipe.jpg")));
    ASSERT_FALSE(test::prompt().shownTexts().isEmpty());
    EXPECT_TRUE(test::prompt().shownTexts().first().startsWith(QStringLiteral("pipe.jpg\r\n")));
}

TEST_F(AlbumFileAdderTest, OwnFolderCancelledDialogAndTooManyFilesAddNothing)
{
    // The album's own folder is chosen, which gives one refusal and no copy.
    open(2);
    host.chosen.folder = album;
    host.chosen.files = {QStringLiteral("IMG_0001.jpg")};
    commands->mnuFileAddPicture_Click();
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown().first().title, QStringLiteral("同一アルバムからのコピー禁止"));
    EXPECT_EQ(test::prompt().shown().first().text,
              QStringLiteral(
                  "現在開いているフォルダーのファイルが指定されています。\r\n同一アルバムからのコピーは出来ません。"));

    test::prompt().clear();
    // An empty choice stands for a cancelled chooser: no message, nothing added.
    host.chosen = {};
    commands->mnuFileAddPicture_Click();
    QStringList many;
    // 301 names are chosen but only p0.jpg exists, yet no message is shown, so going over 300
    // refuses the whole choice before any file is checked.
    for (int i = 0; i < 301; ++i)
        many << QStringLiteral("p%1.jpg").arg(i);
    outside(QStringLiteral("p0.jpg"));
    choose(many);
    commands->mnuFileAddPicture_Click();
    EXPECT_EQ(orvi().PicN(), 2);
    EXPECT_TRUE(test::prompt().shown().isEmpty());
    EXPECT_EQ(settings.m_SrcPhotoDefFolder, album) << "changed only when copying ran";
    // All three clicks (own folder, cancelled, too many) end in RefreshViews(0), hence the count
    // of 3.
    EXPECT_EQ(host.calls.count(QStringLiteral("RefreshViews(0)")), 3);
}

TEST_F(AlbumFileAdderTest, CopyingStopsAtThreeHundredPictures)
{
    // 298 pictures plus 5 chosen: only n0 and n1 (the earliest two) fit under 300, and n2 on are
    // left out with a single message saying 2 were added.
    open(298);
    QStringList names;
    for (int i = 0; i < 5; ++i)
        names << QFileInfo(dated(QStringLiteral("n%1.jpg").arg(i), QDateTime(QDate(2004, 5, 1 + i), QTime(9, 0))))
                     .fileName();
    choose(names);
    commands->mnuFileAddPicture_Click();
    EXPECT_EQ(orvi().PicN(), 300);
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown().first().title, QStringLiteral("ファイル数オーバーの確認"));
    EXPECT_EQ(test::prompt().shown().first().text,
              QStringLiteral("2 枚の画像ファイルを追加しましたが、\r\nこれ以降の画像ファイルは、このプログラムで\r\n"
                             "扱える写真枚数、300 枚を\r\n超えるために追加できません。"));
    EXPECT_FALSE(QFileInfo::exists(album + QStringLiteral("/n2.jpg")));
    EXPECT_TRUE(host.calls.contains(QStringLiteral("ArrangeWindowLayout(1)")));
}

TEST_F(AlbumFileAdderTest, ExistingNamesAreReplacedOnlyAfterTheQuestion)
{
    open(3);
    orvi().setTitle(0, QStringLiteral("old title"));
    const QDateTime day(QDate(2004, 5, 1), QTime(12, 0));
    // img_0001.jpg differs from the album's IMG_0001.jpg only in case, yet it draws the question,
    // so names are compared without case.
    dated(QStringLiteral("img_0001.jpg"), day, 50);
    dated(QStringLiteral("IMG_0002.jpg"), day.addDays(1), 50);
    dated(QStringLiteral("IMG_0003.jpg"), day.addDays(2), 50);
    dated(QStringLiteral("z.jpg"), day.addDays(3), 50);
    choose({QStringLiteral("img_0001.jpg"), QStringLiteral("IMG_0002.jpg"), QStringLiteral("IMG_0003.jpg"),
            QStringLiteral("z.jpg")});
    // The answers are used in order: Yes replaces img_0001, No keeps IMG_0002, and Cancel at
    // IMG_0003 ends the run, so z.jpg is never copied though no file clashes with it.
    test::prompt().queueAnswer(MsgResult::Yes);
    test::prompt().queueAnswer(MsgResult::No);
    test::prompt().queueAnswer(MsgResult::Cancel);
    commands->mnuFileAddPicture_Click();

    ASSERT_EQ(test::prompt().shown().size(), 3);
    const auto& first = test::prompt().shown().first();
    EXPECT_EQ(first.title, QStringLiteral("オーバーライト確認"));
    EXPECT_EQ(first.buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(first.defaultButton, 2);
    EXPECT_TRUE(first.text.startsWith(QStringLiteral("選択されたﾌｫﾙﾀﾞｰには既に img_0001.jpg ﾌｧｲﾙが存在します。\r\n\r\n"
                                                     "現在のﾌｧｲﾙ： ｻｲｽﾞ: ")));
    EXPECT_TRUE(first.text.endsWith(QStringLiteral("\r\n\r\nｵｰﾊﾞｰﾗｲﾄしますか？")));
    // Yes: the picture moved to the end as a new record; No kept IMG_0002; Cancel stopped.
    EXPECT_EQ(fileNames(), (QStringList{QStringLiteral("IMG_0002.jpg"), QStringLiteral("IMG_0003.jpg"),
                                        QStringLiteral("img_0001.jpg")}));
    // The replaced picture sits at the end as a new record, so the old title "old title" is gone.
    EXPECT_TRUE(orvi().Title(2).isEmpty());
    EXPECT_EQ(test::readFile(album + QStringLiteral("/img_0001.jpg")),
              test::readFile(base + QStringLiteral("/source/img_0001.jpg")));
    EXPECT_FALSE(QFileInfo::exists(album + QStringLiteral("/IMG_0001.jpg")));
    EXPECT_FALSE(QFileInfo::exists(album + QStringLiteral("/z.jpg")));
    EXPECT_NE(test::readFile(album + QStringLiteral("/IMG_0002.jpg")),
              test::readFile(base + QStringLiteral("/source/IMG_0002.jpg")));
    EXPECT_EQ(settings.m_SrcPhotoDefFolder, base + QStringLiteral("/source"));
    // No .AddPicWork work entry is left in the album, hidden ones included, even after a Cancel.
    EXPECT_TRUE(
        QDir(album).entryList(QStringList{QStringLiteral(".AddPicWork*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

TEST_F(AlbumFileAdderTest, FileThatIsNoAlbumPictureIsKeptUnlessTheUserSaysReplace)
{
    open(1);
    // The file at the target name is none of the album's pictures; with the answer No its contents
    // stay and PicN stays 1.
    test::writeFile(album + QStringLiteral("/.mine.jpg"), "the user's own file");
    test::writeFile(base + QStringLiteral("/source/.mine.jpg"), test::tinyJpeg(20, 10));
    choose({QStringLiteral(".mine.jpg")});
    test::prompt().queueAnswer(MsgResult::No);
    commands->mnuFileAddPicture_Click();
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::readFile(album + QStringLiteral("/.mine.jpg")), QByteArray("the user's own file"));
    EXPECT_EQ(orvi().PicN(), 1);
}

TEST_F(AlbumFileAdderTest, FailedCopyKeepsWhatArrivedAndSaysSo)
{
    open(1);
    const QDateTime day(QDate(2004, 5, 1), QTime(12, 0));
    dated(QStringLiteral("a.jpg"), day);
    dated(QStringLiteral("b.jpg"), day.addDays(1));
    dated(QStringLiteral("c.jpg"), day.addDays(2));
    // A folder holding a subfolder stands at b.jpg, so after Yes the copy of b.jpg fails. a.jpg,
    // copied first, stays, and c.jpg is not added.
    QDir().mkpath(album + QStringLiteral("/b.jpg/inside"));
    choose({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")});
    test::prompt().queueAnswer(MsgResult::Yes); // replace what stands at b.jpg: the copy fails
    commands->mnuFileAddPicture_Click();
    EXPECT_EQ(fileNames(), (QStringList{QStringLiteral("IMG_0001.jpg"), QStringLiteral("a.jpg")}));
    const QStringList texts = test::prompt().shownTexts();
    ASSERT_EQ(texts.size(), 2);
    // The message names the cause on a line of its own.
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("コピー中にエラーが発生しました。\r\n"))) << texts[1].toStdString();
    // The error message carries the same title as the question before it.
    EXPECT_EQ(test::prompt().shown()[1].title, QStringLiteral("オーバーライト確認"));
    EXPECT_EQ(settings.m_SrcPhotoDefFolder, album);
    EXPECT_TRUE(host.calls.contains(QStringLiteral("ArrangeWindowLayout(1)")));
    EXPECT_FALSE(host.busy);
}

TEST(AlbumFileAdderRules, DateOrderKeepsEqualDatesAndComparesToTheSecond)
{
    QStringList names{QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a2")};
    // Dates are in days, so this is one second; a2 is 0.4 s after a, which counts as the same
    // date, and a2 keeps its place after a.
    const double second = 1.0 / 86400;
    QList<double> dates{38110.0 + 2, 38110.0, 38110.0 + 1, 38110.0 + second * 0.4};
    AlbumFileAdder::sortByDate(names, dates);
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("a"), QStringLiteral("a2"), QStringLiteral("b"), QStringLiteral("c")}));
}

TEST(AlbumFileAdderRules, SameFolderIsTheSamePathOrTheSameFolderBehindALink)
{
    const QString dir = test::tempDir() + QStringLiteral("/Album");
    QDir().mkpath(dir);
    QFile::link(dir, test::tempDir() + QStringLiteral("/link"));
    // A trailing slash is ignored and a link is followed to its folder; a different case, or a
    // subfolder, is not the same folder.
    EXPECT_TRUE(AlbumFileAdder::sameFolder(dir, dir + QStringLiteral("/")));
    EXPECT_TRUE(AlbumFileAdder::sameFolder(test::tempDir() + QStringLiteral("/link"), dir));
    EXPECT_FALSE(AlbumFileAdder::sameFolder(test::tempDir() + QStringLiteral("/album"), dir));
    EXPECT_FALSE(AlbumFileAdder::sameFolder(dir + QStringLiteral("/sub"), dir));
}

} // namespace
} // namespace zv
