/*
 * These tests check AlbumEditLock on top of FolderCommandTest: reading the lock from an album
 * folder or its stock-kept copy, locking and unlocking an open album, and deleting an album's
 * information. Deleted information goes to the desktop trash. The tests also cover a trash that
 * refuses the files and albums kept in stock, where a three-way question asks about the folder's
 * own information. Before each click, a test queues the prompt's answers, which are used in order.
 * The test then checks the recorded boxes, the control's open mode, the host's menus and calls,
 * and the files left on disk.
 */
#include "app/mainwindow/fileops/AlbumEditLock.h"

#include "control/base/albuminfo.h"
#include "control/base/albuminfofiles.h"
#include "control/base/pictureinfo.h"
#include "foldercommandfixture.h"
#include "platform/fs/attributes.h"

#include <QDir>

using namespace zv;
using namespace zv::test;

namespace {

// The lock works on the base fixture's control, album state and folder host, and on a documents
// string that this class holds.
class AlbumEditLockTest : public FolderCommandTest
{
protected:
    // The album folder's own information written beside the stock-kept one.
    void addOwnInformation(const QString& folder)
    {
        // An empty AlbumInfo and an empty picture table are saved into the folder itself. The
        // assert proves that the file landed in its sFolder.
        orvi::AlbumInfo info;
        auto pictures = std::make_unique<orvi::PictureTable>();
        orvi::SaveAlbumInfo(folder, info, *pictures, true);
        ASSERT_TRUE(exists(folder + QStringLiteral("/sFolder/PicInfo3.afi")));
    }

    QString documents = QStringLiteral("docs");
    // documents is declared above lock, so it is initialized before lock's constructor receives
    // it.
    AlbumEditLock lock{control, album, folderHost, documents};
};

} // namespace

TEST_F(AlbumEditLockTest, LockIsReadFromTheFolderAndElseFromItsStockCopy)
{
    const QString plain = makePictures(QStringLiteral("Plain"), 1);
    const QString open = makeAlbum(QStringLiteral("Open"), 1);
    const QString locked = makeAlbum(QStringLiteral("Locked"), 1, false, true);
    const QString stockLocked = makeAlbum(QStringLiteral("StockLocked"), 1, true, true);
    const QString stockOpen = makeAlbum(QStringLiteral("StockOpen"), 1, true, false);
    // This check makes sure StockLocked really has a stock copy, so its expected lock comes from
    // that copy.
    ASSERT_FALSE(control.SearchStockFolder(stockLocked).isEmpty());
    // Own information without the lock beside a locked stock copy.
    const QString both = makeAlbum(QStringLiteral("Both"), 1, true, true);
    {
        orvi::AlbumInfo info;
        auto pictures = std::make_unique<orvi::PictureTable>();
        // Both now holds its own information, saved without the lock, and a locked stock copy.
        ASSERT_TRUE(orvi::SaveAlbumInfo(both, info, *pictures, true).status == orvi::SaveStatus::Saved);
    }
    const QString damaged = makePictures(QStringLiteral("Damaged"), 1);
    // The information file exists but cannot be read as information.
    writeFile(damaged + QStringLiteral("/sFolder/PicInfo3.afi"), "not an information file");

    const struct
    {
        QString folder;
        bool locked;
    } cases[] = {{plain, false}, {open, false},    {locked, true},     {stockLocked, true},       {stockOpen, false},
                 {both, true},   {damaged, false}, {QString(), false}, {base + "/Missing", false}};
    for (const auto& c : cases)
        EXPECT_EQ(lock.IsEditLockedAlbum(c.folder), c.locked) << c.folder.toStdString();
}

TEST_F(AlbumEditLockTest, LockingReopensTheAlbumReadOnlyAndUnlockingBringsItBack)
{
    const QString trip = makeAlbum(QStringLiteral("Trip"), 2);
    ASSERT_EQ(opening.OpenAlbum(trip, false, false, false), AlbumOpening::kOpened);

    // The queued OK answers the single confirmation. The album is then reopened read-only and the
    // two menu items swap.
    prompt().queueAnswer(MsgResult::OK);
    lock.mnuAlbumEditDisable_Click();
    ASSERT_EQ(prompt().shown().size(), 1);
    const auto& box = prompt().shown().first();
    EXPECT_EQ(box.title, QStringLiteral("アルバムの編集設定(編集不可にする)"));
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("このアルバムを編集不可に設定できます。\r\n\r\n")));
    EXPECT_EQ(box.buttons, MsgButtons::OKCancel);
    EXPECT_EQ(box.defaultButton, 2);
    EXPECT_TRUE(control.AlbOpened());
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("ReadOnly"));
    EXPECT_TRUE(control.ReadOnlyAlb());
    EXPECT_EQ(album.OpenAlbFolder, trip);
    EXPECT_EQ(album.AlbumOpenMode, QStringLiteral("ReadOnly"));
    EXPECT_TRUE(folderHost.menus.value(QStringLiteral("mnuAlbumEditEnable")));
    EXPECT_FALSE(folderHost.menus.value(QStringLiteral("mnuAlbumEditDisable"), true));
    EXPECT_TRUE(lock.IsEditLockedAlbum(trip)) << "the lock is saved";
    EXPECT_FALSE(folderHost.busyNow);

    // Locked: a second lock does nothing.
    prompt().clear();
    // Once the album is read-only, this command shows no box at all.
    lock.mnuAlbumEditDisable_Click();
    EXPECT_TRUE(prompt().shown().isEmpty());

    prompt().queueAnswer(MsgResult::OK);
    // Unlocking reopens the album writable and saves the folder without the lock.
    lock.mnuAlbumEditEnable_Click();
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown().first().title, QStringLiteral("アルバムの編集設定(編集可能にする)"));
    EXPECT_EQ(
        prompt().shown().first().text,
        QStringLiteral("このアルバムは編集不可に設定されています。\r\n\r\nこのアルバムを編集可能に戻しますか？。"));
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Writable"));
    EXPECT_FALSE(control.ReadOnlyAlb());
    EXPECT_FALSE(lock.IsEditLockedAlbum(trip));
    EXPECT_TRUE(folderHost.menus.value(QStringLiteral("mnuAlbumEditDisable")));
    EXPECT_FALSE(folderHost.menus.value(QStringLiteral("mnuAlbumEditEnable"), true));
}

TEST_F(AlbumEditLockTest, CancelFullFrameOrNoAlbumChangeNothing)
{
    // No album is open yet, so neither command asks anything.
    lock.mnuAlbumEditDisable_Click();
    lock.mnuAlbumDelete_Click();
    EXPECT_TRUE(prompt().shown().isEmpty());

    const QString trip = makeAlbum(QStringLiteral("Trip"), 1);
    ASSERT_EQ(opening.OpenAlbum(trip, false, false, false), AlbumOpening::kOpened);
    // While the full frame shows, both commands return before any box.
    folderHost.fullFrame = true;
    lock.mnuAlbumEditDisable_Click();
    lock.mnuAlbumDelete_Click();
    EXPECT_TRUE(prompt().shown().isEmpty());
    folderHost.fullFrame = false;

    // After a Cancel, the mode and the menus stay as they were, and the host has seen exactly one
    // RefreshViews(0) so far in this test.
    prompt().queueAnswer(MsgResult::Cancel);
    lock.mnuAlbumEditDisable_Click();
    EXPECT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(control.AlbOpenMode(), QStringLiteral("Writable"));
    EXPECT_FALSE(control.ReadOnlyAlb());
    EXPECT_TRUE(folderHost.menus.isEmpty());
    EXPECT_EQ(folderHost.calls.count(QStringLiteral("RefreshViews(0)")), 1);
}

TEST_F(AlbumEditLockTest, DeletingAWritableAlbumsInformationTrashesItAndKeepsThePictures)
{
    const QString trip = makeAlbum(QStringLiteral("Trip"), 2);
    ASSERT_EQ(opening.OpenAlbum(trip, false, false, false), AlbumOpening::kOpened);
    // The album is entered in list 0, so ListN(0) can show whether the delete removes it.
    lists.AddList(0, trip, QString(), 1, 2, QString(), 0, 0, 0, 0);

    // No at the second question: nothing happens.
    prompt().queueAnswer(MsgResult::Yes);
    prompt().queueAnswer(MsgResult::No);
    lock.mnuAlbumDelete_Click();
    ASSERT_EQ(prompt().shown().size(), 2);
    const auto& first = prompt().shown().at(0);
    EXPECT_EQ(first.title, QStringLiteral("アルバム情報削除"));
    EXPECT_TRUE(
        first.text.startsWith(QStringLiteral("現在開いているアルバム : \r\n\r\n  ") + trip +
                              QStringLiteral("\r\n\r\n\r\nのアルバム情報を削除しまか？\r\n\r\nアルバム情報を")));
    EXPECT_TRUE(first.text.endsWith(QStringLiteral("ダに写真ファイルが入っているだけの状態に戻りま\r\nす。")));
    EXPECT_EQ(first.buttons, MsgButtons::YesNo);
    EXPECT_EQ(first.defaultButton, 2);
    EXPECT_EQ(first.icon, MsgIcon::Information);
    const auto& again = prompt().shown().at(1);
    EXPECT_TRUE(again.text.startsWith(QStringLiteral("再度確認です。")));
    EXPECT_EQ(again.icon, MsgIcon::None);
    EXPECT_TRUE(control.AlbOpened());
    EXPECT_TRUE(exists(trip + QStringLiteral("/sFolder")));

    prompt().clear();
    prompt().queueAnswer(MsgResult::Yes);
    prompt().queueAnswer(MsgResult::Yes);
    lock.mnuAlbumDelete_Click();
    EXPECT_FALSE(control.AlbOpened());
    EXPECT_TRUE(album.OpenAlbFolder.isEmpty());
    // sFolder, rFolder and TextPicInfo3.txt must each leave the album folder and turn up in the
    // trash, while the pictures stay.
    for (const char* gone : {"sFolder", "rFolder", "TextPicInfo3.txt"}) {
        EXPECT_FALSE(exists(trip + QLatin1Char('/') + QLatin1String(gone))) << gone;
        EXPECT_TRUE(exists(trashed(QLatin1String(gone)))) << gone;
    }
    EXPECT_TRUE(exists(trip + QStringLiteral("/IMG_0001.jpg")));
    EXPECT_TRUE(exists(trip + QStringLiteral("/IMG_0002.jpg")));
    EXPECT_EQ(lists.ListN(0), 0);
    // The tree node for the album is redrawn, and the last action is a refresh of the views.
    EXPECT_TRUE(folderHost.calls.contains(QStringLiteral("NodeImage %1 0 -1").arg(trip)));
    EXPECT_EQ(folderHost.calls.last(), QStringLiteral("RefreshViews(0)"));
    EXPECT_FALSE(folderHost.busyNow);
}

// A desktop trash that refuses the information leaves it in place: the user is told which
// files stayed, and the album keeps its place in the lists and the tree.
TEST_F(AlbumEditLockTest, InformationTheTrashRefusesIsNamedAndTheAlbumStaysListed)
{
    const QString trip = makeAlbum(QStringLiteral("Trip"), 1);
    ASSERT_EQ(opening.OpenAlbum(trip, false, false, false), AlbumOpening::kOpened);
    lists.AddList(0, trip, QString(), 1, 1, QString(), 0, 0, 0, 0);
    // A file where the trash keeps its files: the desktop's trash cannot take anything.
    const QString trashFolder = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash");
    QDir(trashFolder).removeRecursively();
    QDir().mkpath(trashFolder + QStringLiteral("/info"));
    ASSERT_TRUE(writeFile(trashFolder + QStringLiteral("/files"), "not a folder"));

    prompt().queueAnswer(MsgResult::Yes);
    prompt().queueAnswer(MsgResult::Yes);
    lock.mnuAlbumDelete_Click();
    EXPECT_TRUE(exists(trip + QStringLiteral("/sFolder/PicInfo3.afi")));
    // The two confirmations are followed by a third box that names the files that stayed.
    ASSERT_EQ(prompt().shown().size(), 3);
    const auto& told = prompt().shown().at(2);
    EXPECT_EQ(told.title, QStringLiteral("アルバム情報削除"));
    EXPECT_TRUE(told.text.startsWith(QStringLiteral("次のファイルはデスクトップのゴミ箱に移動できませんでした。")));
    EXPECT_TRUE(told.text.contains(trip + QStringLiteral("/sFolder"))) << told.text.toStdString();
    // The list entry and the tree node are left alone when the information could not be moved.
    EXPECT_EQ(lists.ListN(0), 1);
    EXPECT_FALSE(folderHost.calls.contains(QStringLiteral("NodeImage %1 0 -1").arg(trip)));
    EXPECT_FALSE(folderHost.busyNow);
    // The blocked trash is removed so that later tests start with a working one.
    QDir(trashFolder).removeRecursively();
}

TEST_F(AlbumEditLockTest, DeletingAStockKeptAlbumsInformation)
{
    struct Case
    {
        const char* what;
        bool ownInfoToo;
        MsgResult answerB; // the three-way question, when the folder has its own information
        bool ownGone;
    };
    const Case cases[] = {
        {"stock only", false, MsgResult::Yes, false},
        {"own information kept", true, MsgResult::No, false},
        {"own information deleted too", true, MsgResult::Yes, true},
    };
    for (const Case& c : cases) {
        // The third argument true gives an album kept in stock. The assert below confirms that the
        // stock copy exists.
        const QString trip = makeAlbum(QString::fromLatin1(c.what), 1, true);
        ASSERT_FALSE(control.SearchStockFolder(trip).isEmpty()) << c.what;
        // With every ABMode set to 1, the album opens as Temporary with AlbBMode 1, which the next
        // asserts check.
        settings.ABMode.fill(1);
        ASSERT_EQ(opening.OpenAlbum(trip, false, false, false), AlbumOpening::kOpened) << c.what;
        ASSERT_EQ(album.AlbumOpenMode, QStringLiteral("Temporary")) << c.what;
        ASSERT_EQ(album.AlbBMode, 1) << c.what;
        if (c.ownInfoToo)
            addOwnInformation(trip);
        prompt().clear();
        // The first answer goes to the first box, which is the three-way question only when own
        // information was added. The second answer confirms the delete.
        prompt().queueAnswer(c.answerB);
        prompt().queueAnswer(MsgResult::Yes);
        lock.mnuAlbumDelete_Click();
        ASSERT_EQ(prompt().shown().size(), 2) << c.what;
        const auto& first = prompt().shown().first();
        if (c.ownInfoToo) {
            EXPECT_EQ(first.buttons, MsgButtons::YesNoCancel) << c.what;
            EXPECT_EQ(first.defaultButton, 3) << c.what;
            EXPECT_TRUE(first.text.contains(QStringLiteral("には\"A\"方式で開かれたアルバム情報も存在しまが、")))
                << c.what;
        } else {
            EXPECT_TRUE(first.text.contains(QStringLiteral("\r\n\r\n\r\nのアルバム情報を削除しますか？"))) << c.what;
        }
        EXPECT_FALSE(control.AlbOpened()) << c.what;
        EXPECT_TRUE(control.SearchStockFolder(trip).isEmpty()) << c.what;
        // sFolder stays only when the folder had its own information and the answer was No.
        EXPECT_EQ(exists(trip + QStringLiteral("/sFolder")), c.ownInfoToo && !c.ownGone) << c.what;
        EXPECT_TRUE(exists(trip + QStringLiteral("/IMG_0001.jpg"))) << c.what;
        settings.ABMode.fill(0);
    }
}

TEST_F(AlbumEditLockTest, TheThreeWayQuestionsCancelEndsTheDelete)
{
    const QString trip = makeAlbum(QStringLiteral("Trip"), 1, true);
    settings.ABMode.fill(1);
    ASSERT_EQ(opening.OpenAlbum(trip, false, false, false), AlbumOpening::kOpened);
    // The older text form of the album's own information counts too.
    writeFile(trip + QStringLiteral("/TextPicInfo3.txt"), "own");
    // The text form is written and hidden, and it still makes the first box the three-way
    // question.
    setFileAttributes(trip + QStringLiteral("/TextPicInfo3.txt"), Attr::Hidden);
    // Cancel on the three-way question leaves the album open and its stock copy in place, after
    // one box.
    prompt().queueAnswer(MsgResult::Cancel);
    lock.mnuAlbumDelete_Click();
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown().first().buttons, MsgButtons::YesNoCancel);
    EXPECT_TRUE(control.AlbOpened());
    EXPECT_FALSE(control.SearchStockFolder(trip).isEmpty());
}
