/*
 * Tests AlbumFolderRename, which renames an album folder either directly through RenameAlbumFolder
 * or from the menu handler, which asks for the name in an input box. The fixture builds the rename
 * on an AlbumPathFixup that shares its shelves, lists and album state. A successful rename is
 * therefore checked on disk, in the open album, in the stock entries, on the shelves, in the lists
 * and in the folder tree. Refusals are read back from the fake prompt's record of shown boxes, and
 * a failed rename must leave disk and state as they were before the call.
 */
#include "app/mainwindow/fileops/AlbumFolderRename.h"

#include "app/mainwindow/state/PendingPasteState.h"
#include "foldercommandfixture.h"

using namespace zv;
using namespace zv::test;

namespace {

class AlbumFolderRenameTest : public FolderCommandTest
{
protected:
    void SetUp() override
    {
        FolderCommandTest::SetUp();
        // The work folder is passed to the rename; after refused names the test at the end of the
        // refusal cases expects it to hold nothing.
        work = base + QStringLiteral("/data/work");
        QDir().mkpath(work);
        album.AlbVolumeName = QStringLiteral("DATA");
        // Both shelves are open on the DATA volume. Shelf 1 is rooted at base/Elsewhere, which
        // never holds Parent, so its books must keep their old paths after a rename of Parent.
        shelves.shelves[0] = {true, base, QStringLiteral("DATA"), {}};
        shelves.shelves[1] = {true, base + QStringLiteral("/Elsewhere"), QStringLiteral("DATA"), {}};
    }

    // Only the volume and folder are set, because the tests compare shelves through
    // shelves.folders alone.
    ShelfBook book(const QString& folder)
    {
        ShelfBook b;
        b.VolumeName = QStringLiteral("DATA");
        b.AlbFolder = folder;
        return b;
    }

    // Both helpers return an empty QString when no box was shown, so an expectation on a silent
    // path fails as a plain mismatch instead of calling last() on an empty list.
    QString lastTitle() const { return prompt().shown().isEmpty() ? QString() : prompt().shown().last().title; }
    QString lastText() const { return prompt().shown().isEmpty() ? QString() : prompt().shown().last().text; }

    QString work;
    RootedShelves shelves;
    PendingPasteState pending;
    // Members are initialized in declaration order: fixup refers to shelves, and rename refers to
    // fixup, pending and work, so these must stay declared above them.
    AlbumPathFixup fixup{shelves, lists, album, host, types};
    AlbumFolderRename rename{control, album, settings, facts, fixup, pending, folderHost, work};
};

} // namespace

TEST_F(AlbumFolderRenameTest, TypedNamesLoseTheirBlanks)
{
    const struct
    {
        const char* answer;
        bool proceeds;
        const char* name;
    } cases[] = {
        {"", false, ""},
        {" ", true, ""},
        {"\u3000", true, ""},
        {"Trip", false, ""},
        {"TRIP", false, ""},
        {" New ", true, "New"},
        {"\u3000New Year\u3000 ", true, "New Year"},
        {"  ", true, "  "},
        {" \u3000", true, " \u3000"},
        {" Trip", false, ""},
        {" trip", true, "trip"},
    };
    for (const auto& c : cases) {
        // The name is preset so a proceeding case that never writes it would show "unset"; it is
        // compared only when the call proceeds.
        QString name = QStringLiteral("unset");
        EXPECT_EQ(AlbumFolderRename::TypedFolderName(QString::fromUtf8(c.answer), QStringLiteral("Trip"), name),
                  c.proceeds)
            << c.answer;
        if (c.proceeds)
            EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.answer;
    }
}

// Each case clears the prompt record, then checks the result and the last box. The reserved
// SFOLDER name and unsuitable names (empty, containing '/' or ':', or "..") give NameRefused under
// the folder-rename title. The folder on a removable drive gives Refused under a different title.
TEST_F(AlbumFolderRenameTest, UnsuitableNamesAndFoldersAreRefused)
{
    const QString trip = makePictures(QStringLiteral("Trip"), 1);
    const QString card = base + QStringLiteral("/Card");
    QDir().mkpath(card);
    // The fake drive list marks the card folder as removable, which is what leads to the
    // write-permission refusal in the second case.
    drives.fake.addDrive(card, DriveType::Removable, 0x1234, QStringLiteral("CARD"));
    const struct
    {
        QString folder;
        QString name;
        const char* title;
        QString text;
        FolderRenameResult result; // a refused name lets the caller ask for another
    } cases[] = {
        {trip, QStringLiteral("SFOLDER"), "フォルダ名変更",
         QStringLiteral(
             "このフォルダ名 : SFOLDER は\r\nゼンドラボリストでは使用できません。\r\n\r\n名前を変えてください。"),
         FolderRenameResult::NameRefused},
        {card, QStringLiteral("Other"), "書き込み権限確認",
         QStringLiteral("このフォルダには名前変更の権限がありません。"), FolderRenameResult::Refused},
        {trip, QString(), "フォルダ名変更", QStringLiteral("このフォルダ名 :  はフォルダ名として不適当です。"),
         FolderRenameResult::NameRefused},
        {trip, QStringLiteral("a/b"), "フォルダ名変更",
         QStringLiteral("このフォルダ名 : a/b はフォルダ名として不適当です。"), FolderRenameResult::NameRefused},
        {trip, QStringLiteral("a:b"), "フォルダ名変更",
         QStringLiteral("このフォルダ名 : a:b はフォルダ名として不適当です。"), FolderRenameResult::NameRefused},
        {trip, QStringLiteral(".."), "フォルダ名変更",
         QStringLiteral("このフォルダ名 : .. はフォルダ名として不適当です。"), FolderRenameResult::NameRefused},
    };
    for (const auto& c : cases) {
        prompt().clear();
        EXPECT_EQ(rename.RenameAlbumFolder(c.folder, c.name), c.result) << c.text.toStdString();
        EXPECT_EQ(lastTitle(), QString::fromUtf8(c.title)) << c.text.toStdString();
        EXPECT_EQ(lastText(), c.text);
    }
    // None of the refusals touched either folder, and the work folder is empty again.
    EXPECT_TRUE(exists(trip));
    EXPECT_TRUE(exists(card));
    EXPECT_TRUE(QDir(work).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty()) << "the name probe is removed";
}

// Parent holds the open album Trip, a stock-kept album two levels down, a folder of loose pictures
// and an empty folder. After the rename, the open album, the stock entry, the shelf books under
// shelf 0's root, list 0, the folder tree and the marked paste node must all follow to Renamed.
TEST_F(AlbumFolderRenameTest, RenamingTheFolderAboveTheOpenAlbumCarriesEverythingBelow)
{
    const QString parent = base + QStringLiteral("/Parent");
    const QString trip = makeAlbum(QStringLiteral("Parent/Trip"), 2);
    const QString stocked = makeAlbum(QStringLiteral("Parent/Deep/Stocked"), 1, true);
    const QString pics = makePictures(QStringLiteral("Parent/Pics"), 1);
    QDir().mkpath(parent + QStringLiteral("/Plain"));
    // This precondition matters because the test later expects this entry to be gone and to
    // reappear under Renamed/Deep/Stocked.
    ASSERT_FALSE(control.SearchStockFolder(stocked).isEmpty());
    ASSERT_EQ(opening.OpenAlbum(trip, false, false, false), AlbumOpening::kOpened);
    lists.AddList(0, stocked, QString(), 1, 1, QString(), 0, 0, 0, 0);
    lists.AddList(0, trip, QString(), 1, 1, QString(), 0, 0, 0, 0);
    shelves.shelves[0].books = {book(pics), book(trip)};
    shelves.shelves[1].books = {book(trip)};
    // A marked paste node inside the renamed tree is expected to be cleared by the rename.
    pending.m_MarkedNode = trip;
    // Clearing stale here means the later check sees only the list refresh caused by the rename.
    host.stale.clear();

    ASSERT_EQ(rename.RenameAlbumFolder(parent, QStringLiteral("Renamed")), FolderRenameResult::Renamed);
    const QString renamed = base + QStringLiteral("/Renamed");
    EXPECT_FALSE(exists(parent));
    EXPECT_TRUE(exists(renamed + QStringLiteral("/Trip/IMG_0001.jpg")));
    EXPECT_TRUE(control.AlbOpened());
    EXPECT_EQ(album.OpenAlbFolder, renamed + QStringLiteral("/Trip"));
    EXPECT_EQ(control.PicN(), 2);
    EXPECT_TRUE(control.SearchStockFolder(stocked).isEmpty());
    EXPECT_FALSE(control.SearchStockFolder(renamed + QStringLiteral("/Deep/Stocked")).isEmpty())
        << "the stock-kept information stays with its album";
    EXPECT_EQ(shelves.folders(0), (QStringList{renamed + QStringLiteral("/Pics"), renamed + QStringLiteral("/Trip")}));
    // Shelf 1's root is base/Elsewhere, which does not contain Parent, so its book keeps the old
    // path.
    EXPECT_EQ(shelves.folders(1), QStringList{trip}) << "a shelf whose root does not hold the folder";
    // The open album's entry moved to the front of list 1 when it was opened again.
    QStringList listed;
    for (int e = 0; e < lists.ListN(0); ++e)
        listed.append(lists.AlbFolder(0, e));
    EXPECT_TRUE(listed.contains(renamed + QStringLiteral("/Deep/Stocked")));
    EXPECT_TRUE(listed.contains(renamed + QStringLiteral("/Trip")));
    EXPECT_FALSE(listed.contains(trip));
    // List 0 held the moved entries, so it must be marked for redrawing.
    EXPECT_TRUE(host.stale.contains(0));
    EXPECT_TRUE(folderHost.calls.contains(QStringLiteral("renameTreeNode %1 %2").arg(parent, renamed)));
    EXPECT_TRUE(pending.m_MarkedNode.isEmpty());
    EXPECT_TRUE(prompt().shown().isEmpty());
}

// Renaming Parent to the existing Taken is refused as a name. Every step must then be reversed:
// the pictures stay under Parent, Taken stays empty, the stock entry and the open album point at
// the old folders, and the tree is not told of a rename.
TEST_F(AlbumFolderRenameTest, AFailedRenameSetsEverythingBack)
{
    const QString parent = base + QStringLiteral("/Parent");
    const QString trip = makeAlbum(QStringLiteral("Parent/Trip"), 1);
    const QString stocked = makeAlbum(QStringLiteral("Parent/Stocked"), 1, true);
    QDir().mkpath(base + QStringLiteral("/Taken"));
    ASSERT_EQ(opening.OpenAlbum(trip, false, false, false), AlbumOpening::kOpened);
    lists.AddList(0, trip, QString(), 1, 1, QString(), 0, 0, 0, 0);

    EXPECT_EQ(rename.RenameAlbumFolder(parent, QStringLiteral("Taken")), FolderRenameResult::NameRefused);
    EXPECT_EQ(lastTitle(), QStringLiteral("フォルダ名変更"));
    EXPECT_TRUE(exists(trip + QStringLiteral("/IMG_0001.jpg")));
    EXPECT_TRUE(QDir(base + QStringLiteral("/Taken")).isEmpty());
    EXPECT_FALSE(control.SearchStockFolder(stocked).isEmpty()) << "the stock entry names the folder again";
    EXPECT_TRUE(control.AlbOpened());
    EXPECT_EQ(album.OpenAlbFolder, trip);
    EXPECT_EQ(lists.AlbFolder(0, 0), trip);
    EXPECT_FALSE(folderHost.calls.contains(QStringLiteral("renameTreeNode %1 %2").arg(parent, base + "/Taken")));
}

TEST_F(AlbumFolderRenameTest, TheMenuRenamesTheOpenAlbum)
{
    const QString trip = makeAlbum(QStringLiteral("Trip"), 1);
    ASSERT_EQ(opening.OpenAlbum(trip, false, false, false), AlbumOpening::kOpened);
    // With explainTicks set, the fake host ticks the option not to show the explanation again.
    // That sets AlbumNameChangeDescription to 0, and the second click then shows no explanation.
    folderHost.explainTicks = true;
    prompt().queueInput(QStringLiteral("\u3000Summer "));
    rename.mnuAlbumFolderRename_Click();
    ASSERT_EQ(folderHost.explained.size(), 1);
    EXPECT_TRUE(folderHost.explained.first().startsWith(
        QStringLiteral("アルバムフォルダ名の変更|現在開いているアルバムのフォルダ名を変更します。")));
    EXPECT_EQ(settings.AlbumNameChangeDescription, 0);
    ASSERT_EQ(prompt().shown().size(), 1);
    const auto& box = prompt().shown().first();
    EXPECT_TRUE(box.isInput);
    EXPECT_EQ(box.title, QStringLiteral("アルバムフォルダ名の変更"));
    EXPECT_EQ(box.defaultText, QStringLiteral("Trip"));
    // The input box ends by naming the original folder, taken from the open album's folder name.
    EXPECT_TRUE(box.text.endsWith(QStringLiteral("元のアルバムフォルダ名は Trip です。")));
    EXPECT_EQ(album.OpenAlbFolder, base + QStringLiteral("/Summer"));
    // The host must not be left busy after the rename finishes.
    EXPECT_FALSE(folderHost.busyNow);

    // The same name in other letters is not applied from the menu.
    prompt().clear();
    prompt().queueInput(QStringLiteral("SUMMER"));
    rename.mnuAlbumFolderRename_Click();
    EXPECT_EQ(album.OpenAlbFolder, base + QStringLiteral("/Summer"));
    EXPECT_EQ(prompt().shown().size(), 1);
    EXPECT_TRUE(folderHost.explained.size() == 1) << "the ticked explanation is not shown again";

    // One blank is the empty name: refused as unsuitable, and the box comes back holding it.
    prompt().clear();
    prompt().queueInput(QStringLiteral(" "));
    prompt().queueInput(QString()); // Cancel
    rename.mnuAlbumFolderRename_Click();
    // Three boxes are shown: the input, the refusal of the empty name, and the input again with
    // the single blank as its default.
    ASSERT_EQ(prompt().shown().size(), 3);
    EXPECT_EQ(prompt().shown().at(1).text, QStringLiteral("このフォルダ名 :  はフォルダ名として不適当です。"));
    EXPECT_EQ(prompt().shown().at(2).defaultText, QStringLiteral(" "));
    EXPECT_EQ(album.OpenAlbFolder, base + QStringLiteral("/Summer"));
}

// A name the rename refuses once the box has closed comes back in the box as it was typed, with
// the refusal said first; the next name typed renames the album. Cancelling leaves it as it was.
TEST_F(AlbumFolderRenameTest, ANameRefusedAfterTheBoxClosedComesBackAsTyped)
{
    // This is not const because each round renames the album; it is reassigned at the end of the
    // loop to the folder now open.
    QString trip = makeAlbum(QStringLiteral("Trip"), 1);
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/Taken")));
    ASSERT_EQ(opening.OpenAlbum(trip, false, false, false), AlbumOpening::kOpened);
    // The three refusals are a reserved name (reached only after trimming the ideographic and
    // trailing blanks), an unsuitable name with ':', and an existing folder. After each one the
    // queued name Autumn1, Autumn2 or Autumn3 succeeds.
    const struct
    {
        QString typed;
        QString refusal;
    } cases[] = {
        {QStringLiteral("\u3000rFolder "),
         QStringLiteral("このフォルダ名 : rFolder は\r\nゼンドラボリストでは使用できません。")},
        {QStringLiteral("夏 a:b"), QStringLiteral("このフォルダ名 : 夏 a:b はフォルダ名として不適当です。")},
        {QStringLiteral("Taken"),
         QStringLiteral("このフォルダ名 : Taken と同じ名前のフォルダまたはファイルが既にあります。")},
    };
    int renamed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The ++renamed gives each round a fresh target name, so a round never tries the name
        // already applied by the previous one.
        const QString next = QStringLiteral("Autumn%1").arg(++renamed);
        prompt().clear();
        prompt().queueInput(c.typed);
        prompt().queueInput(next);
        rename.mnuAlbumFolderRename_Click();
        ASSERT_EQ(prompt().shown().size(), 3);
        // Only the start of the message is checked, since the refusal may carry further text after
        // it.
        EXPECT_TRUE(prompt().shown().at(1).text.startsWith(c.refusal)) << prompt().shown().at(1).text.toStdString();
        EXPECT_TRUE(prompt().shown().at(2).isInput);
        EXPECT_EQ(prompt().shown().at(2).defaultText, c.typed) << "everything typed comes back";
        EXPECT_EQ(album.OpenAlbFolder, base + QLatin1Char('/') + next);
        EXPECT_TRUE(exists(base + QLatin1Char('/') + next));
        EXPECT_FALSE(exists(trip));
        trip = album.OpenAlbFolder;
    }
    EXPECT_TRUE(exists(base + QStringLiteral("/Taken"))) << "the folder of that name is left alone";

    // Refused, then cancelled: nothing renamed.
    prompt().clear();
    // Taken is refused again, and the cancelled second box keeps the album at the last Autumn
    // name.
    prompt().queueInput(QStringLiteral("Taken"));
    prompt().queueInput(QString()); // Cancel
    rename.mnuAlbumFolderRename_Click();
    ASSERT_EQ(prompt().shown().size(), 3);
    EXPECT_EQ(prompt().shown().at(2).defaultText, QStringLiteral("Taken"));
    EXPECT_EQ(album.OpenAlbFolder, trip);
    EXPECT_TRUE(exists(trip));
}

// An album opened in a protected RECYCLER folder runs in non-stock mode. Renaming it is refused
// with an information box, and the folder and the open album stay unchanged.
TEST_F(AlbumFolderRenameTest, AnAlbumOpenWithoutSavingItsInformationIsNotRenamed)
{
    const QString trip = makePictures(QStringLiteral("RECYCLER/Trip"), 1);
    prompt().queueAnswer(MsgResult::OK); // the notice on the protected folder
    ASSERT_EQ(opening.OpenAlbum(trip, false, false, false), AlbumOpening::kOpened);
    ASSERT_TRUE(control.NonStockOpen());
    prompt().clear();
    EXPECT_EQ(rename.RenameAlbumFolder(trip, QStringLiteral("Other")), FolderRenameResult::Refused);
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(lastTitle(), QStringLiteral("アルバム名変更"));
    EXPECT_EQ(prompt().shown().first().icon, MsgIcon::Information);
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("現在アルバム情報を保存しないモードで開かれて\r\n")));
    EXPECT_TRUE(exists(trip));
    EXPECT_TRUE(control.AlbOpened());
    EXPECT_EQ(album.OpenAlbFolder, trip);
}
