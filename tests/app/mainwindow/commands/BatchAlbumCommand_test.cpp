// The batch creation of albums under a root: the folders it lists and skips, the albums it
// makes, its stop, its refusals, and which bookshelf roots overlap a batch root.

#include "app/mainwindow/commands/BatchAlbumCommand.h"
#include "app/mainwindow/commands/batchalbumrules.h"
#include "app/mainwindow/navigation/FolderFacts.h"
#include "tests/app/mainwindow/commands/pictureeditfixture.h"

namespace zv::test {
namespace {

TEST(BatchAlbumRules, ListingSkipsInformationAndHiddenFoldersAndStopsAtTwentyLevels)
{
    // SFOLDER is skipped like sFolder, so information folders are matched without case; rFolder
    // and dot-named folders are skipped too.
    const QString root = tempDir() + QStringLiteral("/root");
    for (const char* sub : {"a/b", "a/SFOLDER/x", "c", ".hidden/d", "rFolder"})
        ASSERT_TRUE(QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub)));
    QString deep = root + QStringLiteral("/deep");
    for (int i = 1; i <= 21; ++i)
        deep += QStringLiteral("/%1").arg(i);
    ASSERT_TRUE(QDir().mkpath(deep));
    const QStringList all = BatchAlbumRules::listFolders(root);
    // The order is level by level: the root, then its children sorted, then a/b, a grandchild.
    EXPECT_EQ(all.mid(0, 5), (QStringList{root, root + "/a", root + "/c", root + "/deep", root + "/a/b"}));
    EXPECT_FALSE(all.contains(root + "/a/SFOLDER"));
    EXPECT_FALSE(all.contains(root + "/rFolder"));
    EXPECT_FALSE(all.contains(root + "/.hidden"));
    // 20 levels below the root: deep/1/.../19 is the last.
    EXPECT_TRUE(all.contains(deep.left(deep.indexOf(QStringLiteral("/20")))));
    EXPECT_FALSE(all.contains(deep.left(deep.indexOf(QStringLiteral("/21")))));
}

TEST(BatchAlbumRules, ShelfRootsThatOverlapTheBatchRoot)
{
    // Overlap means equal, or one inside the other; "/Photo" is a string prefix of "/Photos" but
    // not its parent, so it does not overlap.
    const QString base = tempDir();
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/Photos/2004")));
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/Photo")));
    const struct
    {
        const char* shelf;
        const char* batch;
        bool renewed;
    } cases[] = {
        {"/Photos", "/Photos/2004", true}, {"/Photos", "/Photos", true},      {"/Photo", "/Photos/2004", false},
        {"/Photos/2004", "/Photos", true}, {"/Photos/2004", "/Photo", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BatchAlbumRules::shelfOverlaps(base + QLatin1String(c.shelf), base + QLatin1String(c.batch)),
                  c.renewed)
            << c.shelf << " " << c.batch;
}

class BatchAlbumTest : public PictureEditAlbum
{
protected:
    // Every callback records what it is given; classify uses FolderFacts with jpg as the only
    // picture type, against the fixture's control.
    BatchAlbumCommand::Setup setup()
    {
        BatchAlbumCommand::Setup s;
        s.chooseFolder = [this](const QString&, const QString& caption) {
            captions << caption;
            return chosen;
        };
        s.setRunning = [this](bool running) { runs << running; };
        s.drawText = [this](const QString& text) { texts << text; };
        s.classify = [this](const QString& folder) {
            return FolderFacts(orvi(), PictureTypes{{"jpg"}, 0}).ClassifyFolder(folder);
        };
        s.renewOverlappingShelves = [this](const QString& root) { renewed << root; };
        s.rebuildTree = [this] { ++rebuilt; };
        return s;
    }
    QString chosen;
    QStringList captions, texts, renewed;
    QList<bool> runs;
    int rebuilt = 0;
};

TEST_F(BatchAlbumTest, MakesTheFolderOfPicturesAndSkipsTheOthers)
{
    const QString root = base + QStringLiteral("/root");
    // An album with information, a folder of pictures without, and an empty folder.
    album = root + QStringLiteral("/album");
    // The album is opened and closed, so it gets its information; it, the root and the empty
    // folder are skipped, leaving a total of 1.
    openAlbum(1);
    orvi().AlbumClose(QString(), QString(), true);
    ASSERT_TRUE(writeFile(root + QStringLiteral("/pictures/a.jpg"), tinyJpeg(16, 12)));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/empty")));
    // The trailing slash is dropped: the text below shows the root without it.
    chosen = root + QLatin1Char('/');
    BatchAlbumCommand command(*ctx, setup());
    command.mnuAlbumAllThumb_Click();

    EXPECT_EQ(captions, QStringList{QStringLiteral("ルートディレクトリ指定(書き込み可能のドライブのみ)")});
    EXPECT_EQ(command.total(), 1);
    EXPECT_EQ(command.done(), 1);
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/pictures/sFolder")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/empty/sFolder")));
    EXPECT_FALSE(orvi().AlbOpened());
    // setRunning brackets the work, true then false; the shelves overlapping the root are renewed
    // once and the tree is rebuilt once.
    EXPECT_EQ(runs, (QList<bool>{true, false}));
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("　ルートフォルダ : ") + root + QStringLiteral("\r\n")));
    EXPECT_TRUE(texts[1].endsWith(QStringLiteral("　フォルダ数 : 1/1 フォルダのサムネールを作成しました。")));
    EXPECT_EQ(renewed, QStringList{root});
    EXPECT_EQ(rebuilt, 1);
    EXPECT_TRUE(prompt().shown().isEmpty());
}

TEST_F(BatchAlbumTest, AStopBeforeTheSecondFolderCountsOne)
{
    const QString root = base + QStringLiteral("/root");
    for (const char* sub : {"p1", "p2", "p3"})
        ASSERT_TRUE(writeFile(root + QLatin1Char('/') + QLatin1String(sub) + QStringLiteral("/a.jpg"), tinyJpeg(8, 6)));
    chosen = root;
    BatchAlbumCommand::Setup s = setup();
    int asked = 0;
    // quitRequested is false on its first ask and true after, so p1 is made and p2 is not, while
    // the total stays 3 and the shelves are still renewed.
    s.quitRequested = [&] { return ++asked > 1; };
    BatchAlbumCommand command(*ctx, s);
    command.mnuAlbumAllThumb_Click();
    EXPECT_EQ(command.total(), 3);
    EXPECT_EQ(command.done(), 1);
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/p1/sFolder")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/p2/sFolder")));
    EXPECT_TRUE(texts.last().endsWith(QStringLiteral("1/3 フォルダのサムネールを作成しました。")));
    EXPECT_EQ(renewed.size(), 1);
}

TEST_F(BatchAlbumTest, RefusalsLeaveItReadyToStartAgain)
{
    // With an album open, the refusal comes before the folder is asked for; only the later three
    // clicks add captions.
    openAlbum(1);
    BatchAlbumCommand::Setup s = setup();
    // Every root counts as a whole drive, so the second click is refused after the chooser.
    s.wholeDrive = [](const QString&) { return true; };
    BatchAlbumCommand command(*ctx, s);
    command.mnuAlbumAllThumb_Click();
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown()[0].text, QStringLiteral("現在開いているアルバムを閉じてからにして下さい。"));
    orvi().AlbumClose(QString(), QString(), true);

    chosen = base;
    command.mnuAlbumAllThumb_Click();
    ASSERT_EQ(prompt().shown().size(), 2);
    EXPECT_TRUE(prompt().shown()[1].text.startsWith(QStringLiteral("固定ディスクの場合とネッワークの場合は")));
    // Cancelled dialog: nothing, and the next start is not blocked.
    chosen.clear();
    // Two cancels in a row each ask again, and the run never starts.
    command.mnuAlbumAllThumb_Click();
    command.mnuAlbumAllThumb_Click();
    EXPECT_EQ(captions.size(), 3);
    EXPECT_TRUE(runs.isEmpty());
}

} // namespace
} // namespace zv::test
