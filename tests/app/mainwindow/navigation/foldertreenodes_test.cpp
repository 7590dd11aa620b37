// The folder tree's node model: which sub-folders a node shows and in what order, the
// image keys by kind, the drives of the computer node, and the key chains.

#include "app/mainwindow/navigation/FolderFacts.h"
#include "app/mainwindow/navigation/foldertreenodes.h"
#include "app/mainwindow/navigation/foldertreeview.h"
#include "control/album/ORVI.h"
#include "platform/drives/fakedriveservice.h"
#include "platform/fs/attributes.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <optional>

using namespace zv;

namespace {

// Creates the folder with any missing parents; an ASSERT inside a void helper returns only from
// mk, so the calling test goes on and fails at its later checks.
void mk(const QString& path)
{
    ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
}

// Keeps the listing's order, so comparing with a QStringList checks both which children were shown
// and their order.
QStringList names(const QList<TreeFolderEntry>& list)
{
    QStringList out;
    for (const TreeFolderEntry& e : list)
        out.append(e.name);
    return out;
}

// A control whose albums opened from now on are kept in the stock under `base`.
void prepareStock(orvi::IORVI& c, const QString& base)
{
    // The user and document folders both sit under base, so each test keeps its stock inside its
    // own temporary folder.
    c.SetCurrentUserFolder(base + QStringLiteral("/data"));
    c.setMyDocumentFolder(base + QStringLiteral("/docs"));
    c.setStockNMax(3000);
    c.ReOpenStockInfo();
    c.setB_Mode(1);
}

} // namespace

TEST(FolderTreeNodes, ChildrenSortedWithoutInformationHiddenAndLinkedFolders)
{
    const QString root = test::tempDir() + QStringLiteral("/tree");
    // Of these ten folders only Zoo, Photos and album are expected back; the rest are dropped by
    // their name, by a leading dot, or by the hidden list set on the next line.
    for (const char* n : {"Zoo", "Photos", "album", "sFolder", "RFOLDER", "pFolder", ".hidden-dir", "Listed",
                          "System Volume Information", "recycler"})
        mk(root + QLatin1Char('/') + QLatin1String(n));
    ASSERT_TRUE(setHiddenListed(root, QStringLiteral("Listed"), true).ok());
    // Link points at Zoo but must not appear, and file.jpg is not a folder, so neither adds to the
    // three names expected.
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/Zoo"), root + QStringLiteral("/Link")));
    test::writeFile(root + QStringLiteral("/file.jpg"), "x");
    mk(root + QStringLiteral("/Photos/2004"));
    mk(root + QStringLiteral("/album/sFolder"));

    // The classifier gets each child's whole path; here it marks only the path ending in album as
    // kind 1.
    const QList<TreeFolderEntry> kids =
        ListTreeChildren(root, [](const QString& p) { return p.endsWith(QLatin1String("album")) ? 1 : 0; });
    // The order ignores case: album comes before Photos, although a plain code-point sort would
    // put the capital P first.
    EXPECT_EQ(names(kids), (QStringList{QStringLiteral("album"), QStringLiteral("Photos"), QStringLiteral("Zoo")}));
    // Keys are whole paths; only folders with a shown sub-folder get the placeholder.
    EXPECT_EQ(kids[1].path, root + QStringLiteral("/Photos"));
    EXPECT_TRUE(kids[1].hasSubFolders);
    EXPECT_FALSE(kids[0].hasSubFolders) << "an album with only sFolder shows no sub-folders";
    EXPECT_EQ(kids[0].kind, 1);
    // A path that does not exist, and the computer node's key, both give no children instead of
    // failing.
    EXPECT_TRUE(ListTreeChildren(root + QStringLiteral("/missing"), {}).isEmpty());
    EXPECT_TRUE(ListTreeChildren(QStringLiteral("MyComputer"), {}).isEmpty());
}

TEST(FolderTreeNodes, AListingGivesEachChildTheKindAndSubFoldersItHasAlone)
{
    // A listing reads each child once and asks the drive once for all of them; the answers
    // are the ones each child gets when asked alone, on the real drives.
    const QString base = test::tempDir();
    const QString root = base + QStringLiteral("/tree");
    mk(base + QStringLiteral("/data"));
    mk(root + QStringLiteral("/Album/sFolder"));
    // PicInfo3.afi inside sFolder makes Album an album, yet sFolder itself is never shown, so
    // Album has no sub-folders.
    test::writeFile(root + QStringLiteral("/Album/sFolder/PicInfo3.afi"), "x");
    test::writeFile(root + QStringLiteral("/TextAlbum/TextPicInfo3.txt"), "x");
    // TextAlbum is still an album when its text information file is on the folder's hidden list.
    ASSERT_TRUE(setHiddenListed(root + QStringLiteral("/TextAlbum"), QStringLiteral("TextPicInfo3.txt"), true).ok());
    test::writeFile(root + QStringLiteral("/Pictures/a.JPG"), "x");
    // A real JPEG, unlike the one-byte files, lets AlbumOpen below create the album and store it
    // in the stock.
    test::writeFile(root + QStringLiteral("/Stocked/b.jpg"), test::tinyJpeg(8, 6));
    mk(root + QStringLiteral("/Parent/Kid"));
    mk(root + QStringLiteral("/OnlyHidden/.dot"));
    mk(root + QStringLiteral("/OnlyHidden/Listed"));
    // OnlyHidden holds only a dot folder and a listed-hidden one, so it is expected to show no
    // sub-folders.
    ASSERT_TRUE(setHiddenListed(root + QStringLiteral("/OnlyHidden"), QStringLiteral("Listed"), true).ok());
    mk(root + QStringLiteral("/.dot"));
    mk(root + QStringLiteral("/Listed"));
    ASSERT_TRUE(setHiddenListed(root, QStringLiteral("Listed"), true).ok());
    // Two-digit names, Plain00 to Plain11, make the case-ignoring name order match the number
    // order.
    for (int i = 0; i < 12; ++i)
        mk(root + QStringLiteral("/Plain%1").arg(i, 2, 10, QLatin1Char('0')));

    // An album whose information is kept in the stock: the stock table is not empty.
    orvi::ORVI control;
    orvi::IORVI& c = control;
    prepareStock(c, base);
    // Opening and closing the album leaves an entry in the stock; Stocked holds no information
    // file of its own, so the stock is what makes it an album.
    c.AlbumOpen(root + QStringLiteral("/Stocked"), true);
    ASSERT_TRUE(c.AlbOpened());
    c.AlbumClose();
    ASSERT_GT(c.StockN(), 0);

    // The file a.JPG makes Pictures a picture folder with only lower-case jpg listed, so extension
    // matching ignores case.
    const PictureTypes types{{"jpg", "gif", "png"}, 0};
    const FolderFacts facts(c, types);
    const QList<TreeFolderEntry> kids =
        ListTreeChildren(root, [&](const QString& p) { return facts.ClassifyFolder(p); });
    // The dot folder and the listed-hidden one are missing here, as are the shown children in
    // case-ignoring order.
    QStringList expected{QStringLiteral("Album"), QStringLiteral("OnlyHidden"), QStringLiteral("Parent"),
                         QStringLiteral("Pictures")};
    for (int i = 0; i < 12; ++i)
        expected << QStringLiteral("Plain%1").arg(i, 2, 10, QLatin1Char('0'));
    expected << QStringLiteral("Stocked") << QStringLiteral("TextAlbum");
    ASSERT_EQ(names(kids), expected);
    const QHash<QString, QPair<int, bool>> marks{
        {QStringLiteral("Album"), {kAlbumFolder, false}},   {QStringLiteral("OnlyHidden"), {kPlainFolder, false}},
        {QStringLiteral("Parent"), {kPlainFolder, true}},   {QStringLiteral("Pictures"), {kPictureFolder, false}},
        {QStringLiteral("Stocked"), {kAlbumFolder, false}}, {QStringLiteral("TextAlbum"), {kAlbumFolder, false}}};
    for (const TreeFolderEntry& e : kids) {
        // Any name not in marks, the twelve Plain folders, must be a plain folder without
        // sub-folders.
        const QPair<int, bool> mark = marks.value(e.name, {kPlainFolder, false});
        EXPECT_EQ(e.kind, mark.first) << qPrintable(e.name);
        EXPECT_EQ(e.hasSubFolders, mark.second) << qPrintable(e.name);
        // A listing asks about all children at once; these two lines check that each answer equals
        // the one the child gets when asked alone.
        EXPECT_EQ(e.kind, facts.ClassifyFolder(e.path)) << qPrintable(e.name);
        EXPECT_EQ(e.hasSubFolders, HasTreeSubFolder(e.path)) << qPrintable(e.name);
    }
}

TEST(FolderTreeNodes, AListingOnAllCoresGivesWhatEachChildGivesAlone)
{
    // Enough children for many jobs, of every sort the listing tells apart, some of them
    // albums kept in the stock: each child's kind and sub-folders are those it gets when asked
    // alone, outside any listing. Once on the real drives (fixed: the stock goes by path) and
    // once on a removable one (the stock also goes by each folder's creation date).
    for (const bool removable : {false, true}) {
        SCOPED_TRACE(removable ? "removable drive" : "real drives");
        std::optional<ScopedFakeDrives> fake;
        // Each pass has its own base folder, so the two passes never share a tree or a stock.
        const QString base = test::tempDir() + (removable ? QStringLiteral("/removable") : QStringLiteral("/fixed"));
        const QString root = base + QStringLiteral("/tree");
        mk(base + QStringLiteral("/data"));
        mk(root);
        if (removable) {
            fake.emplace();
            // The optional keeps the fake drive service alive until the end of this pass, so only
            // the removable pass sees base as a removable drive.
            fake->fake.addDrive(base, DriveType::Removable, 0x2468ACE, QStringLiteral("CARD"));
        }
        QStringList stocked;
        for (int i = 0; i < 300; ++i) {
            // Names run from F000 to F299; each of the twelve cases below occurs 25 times.
            const QString child = root + QStringLiteral("/F%1").arg(i, 3, 10, QLatin1Char('0'));
            switch (i % 12) {
            case 0:
                test::writeFile(child + QStringLiteral("/sFolder/PicInfo3.afi"), "x");
                break;
            case 1:
                test::writeFile(child + QStringLiteral("/a.JPG"), "x");
                mk(child + QStringLiteral("/2004"));
                break;
            case 2:
                test::writeFile(child + QStringLiteral("/TextPicInfo3.txt"), "x");
                ASSERT_TRUE(setHiddenListed(child, QStringLiteral("TextPicInfo3.txt"), true).ok());
                break;
            case 3:
                mk(child + QStringLiteral("/.dot"));
                mk(child + QStringLiteral("/Listed"));
                ASSERT_TRUE(setHiddenListed(child, QStringLiteral("Listed"), true).ok());
                break;
            case 4:
                mk(child);
                // Case 4 holds a link back to root and a file whose name only contains png, so it
                // is neither a picture folder nor a linked folder that is shown.
                ASSERT_TRUE(QFile::link(root, child + QStringLiteral("/up")));
                test::writeFile(child + QStringLiteral("/b.png.txt"), "x");
                break;
            case 5:
                mk(child + QStringLiteral("/Kid"));
                // Case 5 folders lose all permissions, so the listing has to cope with a child it
                // cannot read; they get their rights back at the end of the pass.
                ASSERT_TRUE(QFile::setPermissions(child, QFile::Permissions()));
                break;
            case 6:
                test::writeFile(child + QStringLiteral("/c.jpg"), test::tinyJpeg(8, 6));
                // Only F006 is stocked: i%12 and i%100 are both 6 only when i is 6 more than a
                // multiple of 300, and i stays below 300.
                if (i % 100 == 6)
                    stocked << child;
                break;
            case 7:
                // Case 7 children are links to F001, so they are left out of the listing.
                ASSERT_TRUE(QFile::link(root + QStringLiteral("/F001"), child));
                break;
            case 8:
                mk(child + QStringLiteral("/SFOLDER"));
                mk(child + QStringLiteral("/RECYCLER"));
                break;
            case 9:
                mk(child);
                // Case 9 children are put on root's hidden list by name, so they are left out too.
                ASSERT_TRUE(setHiddenListed(root, child.mid(root.size() + 1), true).ok());
                break;
            default:
                mk(child);
            }
        }
        orvi::ORVI control;
        orvi::IORVI& c = control;
        prepareStock(c, base);
        for (const QString& album : stocked) {
            c.AlbumOpen(album, true);
            ASSERT_TRUE(c.AlbOpened()) << qPrintable(album);
            c.AlbumClose();
            // SearchStockFolder finding the folder confirms that the stock entry exists before the
            // listing is asked.
            ASSERT_FALSE(c.SearchStockFolder(album).isEmpty()) << qPrintable(album);
        }

        const PictureTypes types{{"jpg", "png"}, 0};
        const FolderFacts facts(c, types);
        const QList<TreeFolderEntry> kids =
            ListTreeChildren(root, [&](const QString& p) { return facts.ClassifyFolder(p); });
        QStringList expected;
        QHash<int, int> kinds;
        for (int i = 0; i < 300; ++i) {
            // Leaving out cases 7 and 9 removes 50 of the 300 names, so 250 children are expected.
            if (i % 12 != 7 && i % 12 != 9)
                expected << QStringLiteral("F%1").arg(i, 3, 10, QLatin1Char('0'));
        }
        ASSERT_EQ(names(kids), expected);
        for (const TreeFolderEntry& e : kids) {
            EXPECT_EQ(e.path, root + QLatin1Char('/') + e.name);
            EXPECT_EQ(e.kind, facts.ClassifyFolder(e.path)) << qPrintable(e.name);
            EXPECT_EQ(e.hasSubFolders, HasTreeSubFolder(e.path)) << qPrintable(e.name);
            ++kinds[e.kind];
        }
        // Every sort of child was there: albums (their own and the stocked ones), picture
        // folders and plain ones, with and without sub-folders shown.
        EXPECT_EQ(kinds.value(kAlbumFolder), 25 + 25 + stocked.size());
        // Of the 25 case-6 picture folders, the stocked one counts as an album instead, so 25 from
        // case 1 plus 24 make 49.
        EXPECT_EQ(kinds.value(kPictureFolder), 25 + 25 - stocked.size());
        // F001 comes right after F000, and its 2004 sub-folder must give it a placeholder.
        EXPECT_EQ(kids[1].name, QStringLiteral("F001"));
        EXPECT_TRUE(kids[1].hasSubFolders);

        // The tree's node shows them at once, in that order. The rows on screen have their
        // kind's pictures and expand arrows before they are painted, any other child the moment
        // it is asked, and the rest come while the window answers.
        FolderTreeView view(base, QString(), [&](const QString& p) { return facts.ClassifyFolder(p); });
        view.resize(300, 240);
        view.show();
        QCoreApplication::processEvents();
        view.BuildTreeRoot();
        ASSERT_TRUE(view.RevealFolderInTree(root));
        QTreeWidgetItem* node = view.node(root);
        ASSERT_NE(node, nullptr);
        node->setExpanded(true);
        view.scrollToItem(node, QAbstractItemView::PositionAtTop);
        // A synchronous repaint gives the visible rows their facts before the checks below, with
        // no event loop run between.
        view.viewport()->repaint();
        ASSERT_EQ(node->childCount(), kids.size());
        int painted = 0;
        for (int i = 0; i < node->childCount(); ++i) {
            const QRect row = view.visualItemRect(node->child(i));
            // Rows that lie above or below the 240-pixel viewport are skipped, since only painted
            // rows must have their facts yet.
            if (row.bottom() < 0 || row.top() >= view.viewport()->height())
                continue;
            ++painted;
            EXPECT_EQ(node->child(i)->childCount(), kids[i].hasSubFolders ? 1 : 0) << qPrintable(kids[i].name);
        }
        EXPECT_GE(painted, 5);
        // Most of the 250 children are still waiting, which shows that the rows on screen did not
        // pull in the whole listing.
        EXPECT_GT(view.childrenAwaitingFacts(), 200);
        // Picks the last album, far below the visible rows, to check that asking for its kind
        // answers at once.
        int last = int(kids.size()) - 1;
        while (last > 0 && kids[last].kind != kAlbumFolder)
            --last;
        ASSERT_GT(last, 200);
        EXPECT_EQ(view.nodeKind(node->child(last)), TreeNodeKind::AlbumFolder);
        EXPECT_EQ(node->child(last)->childCount(), kids[last].hasSubFolders ? 1 : 0);
        QDeadlineTimer deadline(60000); // a guard against a hang only
        // Each event loop turn lets the pending facts come in until none are left or the guard
        // expires.
        while (view.childrenAwaitingFacts() > 0 && !deadline.hasExpired())
            QCoreApplication::processEvents();
        ASSERT_EQ(view.childrenAwaitingFacts(), 0);

        // Each child once, with its key, its kind's pictures and a placeholder where it has
        // sub-folders.
        for (int i = 0; i < node->childCount(); ++i) {
            QTreeWidgetItem* item = node->child(i);
            const TreeFolderEntry& e = kids[i];
            EXPECT_EQ(FolderTreeView::keyOf(item), e.path);
            EXPECT_EQ(item->text(0), e.name);
            EXPECT_EQ(view.node(e.path), item);
            EXPECT_EQ(item->childCount(), e.hasSubFolders ? 1 : 0) << qPrintable(e.name);
            QString open, closed;
            FolderImageKeys(e.kind, open, closed);
            EXPECT_EQ(view.imageKeyOf(item, false), closed) << qPrintable(e.name);
            EXPECT_EQ(view.imageKeyOf(item, true), open) << qPrintable(e.name);
        }

        // A node emptied before its children's facts are in leaves none awaiting.
        node->setExpanded(false);
        // Collapsing, emptying and adding one placeholder puts the node back into the state in
        // which expanding it lists the children again.
        view.RemoveNodeChildren(node, true);
        view.AddDummyChild(node);
        node->setExpanded(true);
        EXPECT_EQ(node->childCount(), kids.size());
        EXPECT_GT(view.childrenAwaitingFacts(), 200);
        view.RemoveNodeChildren(node, true);
        // Removing the children while over 200 still wait for facts must cancel those waits, so
        // nothing stays pending for items that no longer exist.
        EXPECT_EQ(view.childrenAwaitingFacts(), 0);
        QCoreApplication::processEvents();
        // Gives the case-5 folders F005, F017 up to F293 their owner rights back, so they can be
        // listed and removed again.
        for (int i = 0; i < 300; i += 12)
            ASSERT_TRUE(QFile::setPermissions(root + QStringLiteral("/F%1").arg(i + 5, 3, 10, QLatin1Char('0')),
                                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
}

TEST(FolderTreeNodes, ImageKeysByKind)
{
    struct Case
    {
        int kind;
        const char* open;
        const char* closed;
    };
    // Kind 7 matches no special kind and gets the plain folder keys, just as kind 0 does.
    for (const Case& c : {Case{1, "OpenFolder_Alb", "CloseFolder_Alb"}, Case{2, "OpenFolder_Pic", "CloseFolder_Pic"},
                          Case{0, "OpenFolder", "CloseFolder"}, Case{7, "OpenFolder", "CloseFolder"}}) {
        QString open, closed;
        FolderImageKeys(c.kind, open, closed);
        EXPECT_EQ(open, QLatin1String(c.open)) << c.kind;
        EXPECT_EQ(closed, QLatin1String(c.closed)) << c.kind;
    }
    // KindImageKey swaps the kind suffix of a key: _Alb becomes _Pic for kind 2, and kind 0 drops
    // the suffix altogether.
    EXPECT_EQ(KindImageKey(QStringLiteral("Drive1_Alb"), 2), QStringLiteral("Drive1_Pic"));
    EXPECT_EQ(KindImageKey(QStringLiteral("MyDocument_Pic"), 0), QStringLiteral("MyDocument"));
}

TEST(FolderTreeNodes, DrivesOfTheComputerNode)
{
    ScopedFakeDrives drives;
    const QString media = test::tempDir();
    // The fake service makes "/" a fixed drive and the temporary folder a removable one labelled
    // CAMERA.
    drives.fake.addDrive(QStringLiteral("/"), DriveType::Fixed, 0, QString());
    drives.fake.addDrive(media, DriveType::Removable, 0x1234, QStringLiteral("CAMERA"));
    // Four mounts are given: the proc mount is dropped, and the other three come back sorted by
    // mount point, so /home comes before /media/usb.
    const QByteArray info = "21 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                            "22 21 0:5 / /proc rw - proc proc rw\n"
                            "23 21 8:17 / /media/usb rw - vfat /dev/sdb1 rw\n"
                            "24 21 8:18 / /home rw - ext4 /dev/sda2 rw\n";
    const QList<TreeDrive> list = TreeDrivesFromMountInfo(info, QStringLiteral("/home/user"));
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].root, QStringLiteral("/"));
    // A fixed drive without a label is shown as its type name with its mount point in parentheses.
    EXPECT_EQ(list[0].text, QStringLiteral("ローカルディスク (/)"));
    EXPECT_EQ(list[1].root, QStringLiteral("/home"));
    EXPECT_EQ(list[2].root, QStringLiteral("/media/usb"));
    EXPECT_EQ(DriveNodeText(QStringLiteral("CAMERA"), 1, QStringLiteral("/media/usb")),
              QStringLiteral("CAMERA (/media/usb)"));
    // With no label, the type name for kind 1 takes the label's place.
    EXPECT_EQ(DriveNodeText(QString(), 1, QStringLiteral("/media/e")),
              QStringLiteral("リムーバブルディスク (/media/e)"));
    const QStringList typeNames{QStringLiteral("タイプ不明"),
                                QStringLiteral("リムーバブルディスク"),
                                QStringLiteral("ローカルディスク"),
                                QStringLiteral("ネットワーク ドライブ"),
                                QStringLiteral("CDディスク"),
                                QStringLiteral("RAMディスク"),
                                QStringLiteral("その他")};
    // Type numbers 0 to 6 each map, in order, to one of these seven names.
    for (int t = 0; t < typeNames.size(); ++t)
        EXPECT_EQ(DriveTypeName(t), typeNames[t]);
}

TEST(FolderTreeNodes, KeyChainsAndRenamedKeys)
{
    const QStringList roots{QStringLiteral("/"), QStringLiteral("/media/usb")};
    const QString docs = QStringLiteral("/home/u/Documents");
    // Inside the documents folder the chain starts at that folder instead of at "/", with one key
    // for each further level.
    EXPECT_EQ(RevealKeyChain(QStringLiteral("/home/u/Documents/Trip/Day1"), docs, roots),
              (QStringList{docs, docs + QStringLiteral("/Trip"), docs + QStringLiteral("/Trip/Day1")}));
    // Both roots are prefixes of /media/usb/A; the chain starts at the longer one, /media/usb.
    EXPECT_EQ(RevealKeyChain(QStringLiteral("/media/usb/A"), docs, roots),
              (QStringList{QStringLiteral("/media/usb"), QStringLiteral("/media/usb/A")}));
    EXPECT_EQ(RevealKeyChain(QStringLiteral("/srv/x"), docs, roots),
              (QStringList{QStringLiteral("/"), QStringLiteral("/srv"), QStringLiteral("/srv/x")}));
    // A name that only begins like the documents folder is not inside it.
    EXPECT_EQ(RevealKeyChain(QStringLiteral("/home/u/Documents2"), docs, roots).first(), QStringLiteral("/"));
    // An empty path gives an empty chain, not one that holds only "/".
    EXPECT_TRUE(RevealKeyChain(QString(), docs, roots).isEmpty());

    // The renamed part is replaced only when it is followed by a separator, so /a/AB keeps its
    // key.
    EXPECT_EQ(RenamedDescendantKey(QStringLiteral("/a/A/X/Y"), QStringLiteral("/a/A"), QStringLiteral("/a/B")),
              QStringLiteral("/a/B/X/Y"));
    EXPECT_EQ(RenamedDescendantKey(QStringLiteral("/a/AB"), QStringLiteral("/a/A"), QStringLiteral("/a/B")),
              QStringLiteral("/a/AB"));
    EXPECT_EQ(RenamedDescendantKey(QStringLiteral("/a/a/X"), QStringLiteral("/a/A"), QStringLiteral("/a/B")),
              QStringLiteral("/a/a/X"))
        << "keys are compared exactly";
}
