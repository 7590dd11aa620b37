/*
 * Tests the album commands of the main window's navigation against the NavigationTest fixture,
 * which supplies the control, the opening logic, the command object, a host that records its
 * calls, the settings and the album lists. Each test opens folders of pictures through
 * opening.OpenAlbum or a command and then checks the open album state, the host's recorded calls,
 * the caption and the prompts shown. The commands covered are close, open, new, open recent,
 * reopen, favourites, list clearing and card removal, the title switch and the bookshelf choice. A
 * last test checks the caption text on its own.
 */
#include "navigationfixture.h"

#include "platform/text/datevalue.h"

#include <QDateTime>

using namespace zv;
using namespace zv::test;

namespace {

class AlbumCommandsTest : public NavigationTest
{
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        // Every test here runs with NewAlbumMakeDescription at 0, set after the base SetUp.
        settings.NewAlbumMakeDescription = 0;
    }
};

} // namespace

TEST_F(AlbumCommandsTest, CloseEmptiesTheWindowsViewOfTheAlbum)
{
    const QString trip = makePictures(QStringLiteral("Trip"), 2);
    ASSERT_EQ(opening.OpenAlbum(trip, false, false, false), AlbumOpening::kOpened);
    // The opening's own calls are cleared so that only the calls made by close are compared.
    host.calls.clear();
    commands.mnuFileClose_Click();
    EXPECT_FALSE(orvi().AlbOpened());
    EXPECT_TRUE(album.OpenAlbFolder.isEmpty());
    EXPECT_EQ(host.caption, QStringLiteral("Zendravolist "));
    EXPECT_EQ(host.panels.value(1), QString());
    EXPECT_EQ(host.panels.value(2), QString());
    // Close makes exactly three host calls, in this order: a tree refresh at the album path, a
    // node image for it, then layout 0.
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("RefreshTreeAtPath ") + trip,
                                       QStringLiteral("NodeImage %1 0 -1").arg(trip), "ArrangeWindowLayout(0)"}));
    // Without an album nothing more happens.
    host.calls.clear();
    commands.mnuFileClose_Click();
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(AlbumCommandsTest, OpenStartsInTheLatestAlbumAndOpensTheChoice)
{
    // With no album opened yet, the chooser starts from an empty folder ("|0|" plus the title),
    // and because no folder is chosen nothing opens.
    commands.mnuFileOpen_Click();
    EXPECT_EQ(host.chooserCalls, QStringList{QStringLiteral("|0|アルバムを開く")});
    EXPECT_FALSE(orvi().AlbOpened());

    const QString first = makePictures(QStringLiteral("First"), 1);
    const QString second = makePictures(QStringLiteral("Second"), 1);
    host.chosenFolder = first;
    commands.mnuFileOpen_Click();
    EXPECT_EQ(album.OpenAlbFolder, first);
    EXPECT_EQ(album.OpenAlbumRequest, first);
    host.chosenFolder = second;
    commands.mnuFileOpen_Click();
    // The second open starts its chooser in the album opened last, and the recent list then holds
    // both albums, newest first.
    EXPECT_EQ(host.chooserCalls.last(), first + QStringLiteral("|0|アルバムを開く"));
    EXPECT_EQ(album.OpenAlbFolder, second);
    EXPECT_EQ(commands.recentAlbums(), (QStringList{second, first}));
    EXPECT_EQ(host.recent, (QStringList{second, first}));
}

TEST_F(AlbumCommandsTest, NewAlbumRefusesReservedNamesAndAsksBeforeAnExistingOne)
{
    // A folder named PFOLDER is refused with a single message and opens nothing.
    const QString reserved = base + QStringLiteral("/x/PFOLDER");
    QDir().mkpath(reserved);
    host.chosenFolder = reserved;
    commands.mnuFileNew_Click();
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown().at(0).text,
              QStringLiteral("このフォルダ名 : PFOLDER は\r\nゼンドラボリストでは使用できま"
                             "せん。\r\n\r\n名前を変えてください。"));
    EXPECT_FALSE(orvi().AlbOpened());

    prompt().clear();
    const QString pictures = makePictures(QStringLiteral("Pictures"), 1);
    host.chosenFolder = pictures;
    commands.mnuFileNew_Click(); // Cancel is the default answer
    // A folder that already holds pictures gets one question naming the folder; with the Cancel
    // default nothing opens.
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown().at(0).title, QStringLiteral("新規アルバム作成"));
    EXPECT_EQ(prompt().shown().at(0).defaultButton, 2);
    EXPECT_TRUE(prompt().shown().at(0).text.startsWith(QStringLiteral("アルバム名(ﾌｵﾙﾀﾞ) : ") + pictures));
    EXPECT_FALSE(orvi().AlbOpened());

    prompt().clear();
    const QString fresh = base + QStringLiteral("/Fresh");
    QDir().mkpath(fresh);
    host.chosenFolder = fresh;
    // Taken two seconds before now, so the new album's date must be no older than that.
    const double before = dateValueFromDateTime(QDateTime::currentDateTime().addSecs(-2));
    commands.mnuFileNew_Click();
    EXPECT_TRUE(prompt().shown().isEmpty());
    EXPECT_EQ(album.OpenAlbFolder, fresh);
    EXPECT_GE(orvi().AlbDate(), before);
    // The same folder again does nothing.
    host.calls.clear();
    commands.mnuFileNew_Click();
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(AlbumCommandsTest, RecentAlbumThatIsGoneGivesTheNotFoundMessage)
{
    // An open-recent entry whose folder no longer exists shows the not-found message under the
    // album-open title.
    commands.mnuFileMRU_Click(base + QStringLiteral("/Gone"));
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown().at(0).title, QStringLiteral("アルバムオープン"));
    EXPECT_EQ(prompt().shown().at(0).text, AlbumOpening::notFoundMessage(0));
}

TEST_F(AlbumCommandsTest, ReopenClosesAndOpensTheSameFolder)
{
    // With nothing open, reopen leaves nothing open.
    commands.mnuFileReOpen_Click();
    EXPECT_FALSE(orvi().AlbOpened());
    const QString trip = makePictures(QStringLiteral("Trip"), 1);
    ASSERT_EQ(opening.OpenAlbum(trip, false, false, false), AlbumOpening::kOpened);
    host.calls.clear();
    commands.mnuFileReOpen_Click();
    EXPECT_TRUE(orvi().AlbOpened());
    EXPECT_EQ(album.OpenAlbFolder, trip);
    // Layout 0 then layout 1 in the calls shows the album was closed and opened again.
    EXPECT_TRUE(host.calls.contains(QStringLiteral("ArrangeWindowLayout(0)")));
    EXPECT_TRUE(host.calls.contains(QStringLiteral("ArrangeWindowLayout(1)")));
}

TEST_F(AlbumCommandsTest, FavouritesTakeTheOpenAlbumOnce)
{
    commands.mnuEditFavorits_Click();
    // Favourites with no album open add nothing to list 0.
    EXPECT_EQ(lists.ListN(0), 0);
    const QString trip = makePictures(QStringLiteral("Trip"), 2);
    ASSERT_EQ(opening.OpenAlbum(trip, false, false, false), AlbumOpening::kOpened);
    commands.mnuEditFavorits_Click();
    orvi().setAlbTitle(QStringLiteral("夏"));
    // The second click keeps list 0 at one entry, and that entry carries the title set between the
    // clicks.
    commands.mnuEditFavorits_Click();
    ASSERT_EQ(lists.ListN(0), 1);
    EXPECT_EQ(lists.AlbTitle(0, 0), QStringLiteral("夏"));
    EXPECT_EQ(lists.ThumbnailFileName(0, 0), trip + QStringLiteral("/sFolder/IMG_0001jpgs"));
    EXPECT_TRUE(exists(lists.listThumbPath(0, 0) + QStringLiteral(".jpg")));
    EXPECT_TRUE(host.stale.contains(0));
}

TEST_F(AlbumCommandsTest, ListClearAndCardRemovalActOnlyOnAListTab)
{
    const QString trip = makePictures(QStringLiteral("Trip"), 1);
    ASSERT_EQ(opening.OpenAlbum(trip, false, false, false), AlbumOpening::kOpened);
    // Tab 0 is not a list tab, so neither command asks or removes anything, and list 1 still holds
    // the album just opened. Tab numbers map to lists one lower: tab 2 to list 1 and tab 3 to list
    // 2.
    settings.m_ListIndexNo = 0;
    commands.mnuFileListClear_Click();
    commands.mnuDelList_Click(0);
    EXPECT_TRUE(prompt().shown().isEmpty());
    EXPECT_EQ(lists.ListN(1), 1);

    settings.m_ListIndexNo = 2; // recently opened
    // With the list display off, clearing does nothing even on a list tab.
    settings.m_ListDisplay = false;
    commands.mnuFileListClear_Click();
    EXPECT_TRUE(prompt().shown().isEmpty());

    settings.m_ListDisplay = true;
    commands.mnuFileListClear_Click(); // Cancel
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown().at(0).title, QStringLiteral("アルバムリストクリアー"));
    EXPECT_EQ(prompt().shown().at(0).text, QStringLiteral("「最近開いたアルバム」を\r\nすべてクリアーしまか？"));
    EXPECT_EQ(lists.ListN(1), 1);
    // Only an OK answer empties the list.
    prompt().queueAnswer(MsgResult::OK);
    commands.mnuFileListClear_Click();
    EXPECT_EQ(lists.ListN(1), 0);

    settings.m_ListIndexNo = 3; // newest
    // Removing a card on the newest tab asks nothing.
    commands.mnuDelList_Click(0);
    EXPECT_EQ(lists.ListN(2), 0);
}

TEST_F(AlbumCommandsTest, TitleSwitchRedrawsCardsOnlyOnAListTab)
{
    // Each click flips the checked state; only on a list tab (tab 1 here) are the cards redrawn.
    settings.m_ListIndexNo = 0;
    commands.mnuFileListTitleDisp_Click();
    EXPECT_FALSE(settings.mnuFileListTitleDispChecked);
    EXPECT_FALSE(host.calls.contains(QStringLiteral("redrawAllListCards")));
    settings.m_ListIndexNo = 1;
    commands.mnuFileListTitleDisp_Click();
    EXPECT_TRUE(settings.mnuFileListTitleDispChecked);
    EXPECT_TRUE(host.calls.contains(QStringLiteral("redrawAllListCards")));
}

TEST_F(AlbumCommandsTest, BookShelfChoiceOpensWithTheFoundPictureSelected)
{
    const QString trip = makePictures(QStringLiteral("Trip"), 3);
    // No choice: nothing opens, and a new title for the open album is still applied.
    ASSERT_EQ(opening.OpenAlbum(makePictures(QStringLiteral("Home"), 1), false, false, false), AlbumOpening::kOpened);
    album.OpenAlbumRequest = trip; // left over from an earlier command
    // This bookshelf run only changes the title, so the stale request must not open Trip; Home
    // stays open, and the new title 家 shows in the caption.
    host.bookShelf = [&] {
        album.ShelfNewAlbTitle = QStringLiteral("家");
        album.ShelfAlbTitleChanged = true;
    };
    commands.mnuFileBookShelf_Click();
    EXPECT_EQ(album.OpenAlbFolder, base + QStringLiteral("/Home"));
    EXPECT_EQ(host.caption, QStringLiteral("Zendravolist  アルバムフォルダ名:Home  写真枚数:1  家"));

    host.bookShelf = [&] {
        // A request with picture number 1 opens Trip with picture 1 selected instead of picture 0,
        // and marks the album edited.
        album.OpenAlbumRequest = trip;
        album.OpenAlbumRequestPicNo = 1;
    };
    commands.mnuFileBookShelf_Click();
    ASSERT_EQ(album.OpenAlbFolder, trip);
    EXPECT_FALSE(orvi().Selected(0));
    EXPECT_TRUE(orvi().Selected(1));
    EXPECT_TRUE(album.AlbEdited);
}

TEST(AlbumCaption, NamesFolderCountTitleAndAnUnusualMode)
{
    // The caption shows the folder's last path part and the picture count, then the title. With
    // "Writable" nothing about the mode is added; with "ReadOnly" and an empty title,
    // "(OpenMode:ReadOnly)" stands where the title would be.
    EXPECT_EQ(AlbumCommands::albumCaption("Zendravolist ", "/home/u/Trip", 25, "Summer", "Writable"),
              QStringLiteral("Zendravolist  アルバムフォルダ名:Trip  写真枚数:25  Summer"));
    EXPECT_EQ(AlbumCommands::albumCaption("Zendravolist ", "/home/u/Trip", 3, "", "ReadOnly"),
              QStringLiteral("Zendravolist  アルバムフォルダ名:Trip  写真枚数:3  (OpenMode:ReadOnly)"));
}
