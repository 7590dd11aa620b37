/*
 * Checks the page list's editing functions, which keep each entry's picture record, its file name
 * and its numbered image file under PageMakerPaths in step while entries are moved, inserted,
 * removed, deleted or added from an album. A Work object prepares the maker's folders in a
 * temporary directory. Its fill gives entries images whose contents name their entry, so reading
 * an index's image shows which entry's image landed there. Page titles and comments are kept apart
 * from entries and are cleared only when the whole list is. The last test checks that a named pipe
 * under one of the maker's file names is neither deleted, overwritten nor opened.
 */
#include "app/printing/pagemaker/pagelist.h"
#include "app/printing/pagemaker/pagemakertexts.h"

#include "app/foundation/makerpictures.h"
#include "control/base/derivednames.h"
#include "tests/support/fifoguard.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace zv;

namespace {

struct Work
{
    // The paths point into the temporary directory, and prepare runs before any image is written
    // there.
    PageMakerPaths paths = PageMakerPaths::forDataFolder(test::tempDir());
    PageList list;
    PageTexts texts;

    Work() { paths.prepare(); }

    // n entries named E0.. (a picture record per entry) with images at the given indexes,
    // each image holding its entry's name.
    void fill(int n, std::initializer_list<int> images)
    {
        // The picture record and the file name array get the same name, and only the indexes
        // listed in images get a file.
        for (int k = 0; k < n; ++k) {
            list.PagePics[size_t(k)].FileName = QStringLiteral("E%1.JPG").arg(k);
            list.PageFileNames[size_t(k)] = QStringLiteral("E%1.JPG").arg(k);
        }
        list.PageN = n;
        for (int k : images)
            test::writeFile(paths.EntryThumbPath(k), QStringLiteral("E%1").arg(k).toUtf8());
    }

    // Reads the image at index k as text, or gives an empty string when there is no such file, so
    // a missing image and an empty one look alike.
    QString imageAt(int k) const
    {
        QFile f(paths.EntryThumbPath(k));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString nameAt(int k) const { return list.PagePics[size_t(k)].FileName; }
};

} // namespace

// Moving entry 1 to 4 shifts entries 2..4 down one place and puts E1 at 4. Entry 1's image follows
// it to index 4 by way of the parking name at index kMaxMakerEntries. Page titles belong to pages,
// not entries, so they stay.
TEST(PageList, MovingAnEntryCarriesItsImageToItsNewIndex)
{
    Work w;
    w.fill(6, {1});
    w.texts.PageTitles[0] = QStringLiteral("page one");
    MovePageListEntry(w.list, w.texts, 1, 4, w.paths);
    EXPECT_EQ(w.nameAt(1), QStringLiteral("E2.JPG"));
    EXPECT_EQ(w.nameAt(3), QStringLiteral("E4.JPG"));
    EXPECT_EQ(w.nameAt(4), QStringLiteral("E1.JPG"));
    EXPECT_FALSE(QFileInfo::exists(w.paths.EntryThumbPath(1)));
    EXPECT_EQ(w.imageAt(4), QStringLiteral("E1"));
    EXPECT_FALSE(QFileInfo::exists(w.paths.EntryThumbPath(kMaxMakerEntries))) << "the parking name is free again";
    EXPECT_EQ(w.texts.PageTitles[0], QStringLiteral("page one"));

    // Back again: every image moves with its entry.
    test::writeFile(w.paths.EntryThumbPath(2), "E3");
    MovePageListEntry(w.list, w.texts, 4, 1, w.paths);
    EXPECT_EQ(w.nameAt(1), QStringLiteral("E1.JPG"));
    EXPECT_EQ(w.imageAt(1), QStringLiteral("E1"));
    EXPECT_EQ(w.imageAt(3), QStringLiteral("E3"));
    EXPECT_FALSE(QFileInfo::exists(w.paths.EntryThumbPath(2)));

    // An image never replaces a file in its way: with the parking name taken, the moved
    // entry's image stays where it was and both files are kept.
    test::writeFile(w.paths.EntryThumbPath(kMaxMakerEntries), "parked");
    MovePageListEntry(w.list, w.texts, 1, 2, w.paths);
    EXPECT_EQ(w.imageAt(1), QStringLiteral("E1"));
    EXPECT_EQ(w.imageAt(2), QStringLiteral("parked"));
}

// Inserting a text area at 1 shifts entries 1..4 up one place together with their images (1 to 2,
// 3 to 4). The area is stored in the same slot of PageTextAreas.
TEST(PageList, InsertingAndRemovingTextAreasKeepImagesWithTheirEntries)
{
    Work w;
    w.fill(5, {1, 3});
    const PageTextArea area = NewPageTextArea();
    ASSERT_TRUE(InsertTextArea(w.list, w.texts, 1, area, w.paths));
    EXPECT_EQ(w.list.PageN, 6);
    EXPECT_TRUE(IsTextArea(w.list, 1));
    EXPECT_EQ(w.texts.PageTextAreas[1], area);
    EXPECT_EQ(w.nameAt(2), QStringLiteral("E1.JPG"));
    EXPECT_FALSE(QFileInfo::exists(w.paths.EntryThumbPath(1)));
    EXPECT_EQ(w.imageAt(2), QStringLiteral("E1"));
    EXPECT_EQ(w.imageAt(4), QStringLiteral("E3"));

    // Removing the area shifts everything back down. The slot freed at the old end, index 5, is
    // reset to an empty PageTextArea rather than to NewPageTextArea().
    RemovePageEntry(w.list, w.texts, 1, w.paths);
    EXPECT_EQ(w.list.PageN, 5);
    EXPECT_EQ(w.nameAt(1), QStringLiteral("E1.JPG"));
    EXPECT_EQ(w.imageAt(1), QStringLiteral("E1"));
    EXPECT_EQ(w.imageAt(3), QStringLiteral("E3"));
    EXPECT_EQ(w.texts.PageTextAreas[5], PageTextArea{}) << "the freed slot is emptied, not a new area";

    // The last entry takes its own image with it and moves no other.
    test::writeFile(w.paths.EntryThumbPath(4), "E4");
    RemovePageEntry(w.list, w.texts, 4, w.paths);
    EXPECT_FALSE(QFileInfo::exists(w.paths.EntryThumbPath(4)));
    EXPECT_EQ(w.imageAt(3), QStringLiteral("E3"));
}

// 300 entries fill the list, the maximum the full-list message below names. Insertion is refused
// before anything moves: entry 0 keeps its name, the last image stays at 299 and no parking file
// is left.
TEST(PageList, AFullListTakesNoTextAreaAndChangesNothing)
{
    Work w;
    w.fill(kMaxMakerEntries, {299});
    EXPECT_FALSE(InsertTextArea(w.list, w.texts, 0, NewPageTextArea(), w.paths));
    EXPECT_EQ(w.list.PageN, kMaxMakerEntries);
    EXPECT_EQ(w.nameAt(0), QStringLiteral("E0.JPG"));
    EXPECT_EQ(w.imageAt(299), QStringLiteral("E299"));
    EXPECT_FALSE(QFileInfo::exists(w.paths.EntryThumbPath(kMaxMakerEntries)));
}

// Deleting entries 1 and 2 of four moves E3 to index 1 with its image, deletes E1's picture file
// from PageFolder, keeps E3's and clears slot 2. Titles stay with their pages.
TEST(PageList, DeletingEntriesLeavesTitlesAndDeletingEverythingEmptiesThem)
{
    Work w;
    w.fill(4, {3});
    for (int k = 0; k < 4; ++k)
        test::writeFile(w.paths.PageFolder + QStringLiteral("/E%1.JPG").arg(k), "jpeg");
    w.texts.PageTitles[1] = QStringLiteral("second page");
    DeletePageEntries(w.list, w.texts, 1, 2, w.paths);
    EXPECT_EQ(w.list.PageN, 2);
    EXPECT_EQ(w.nameAt(1), QStringLiteral("E3.JPG"));
    EXPECT_EQ(w.imageAt(1), QStringLiteral("E3"));
    EXPECT_FALSE(QFileInfo::exists(w.paths.PageFolder + QStringLiteral("/E1.JPG")));
    EXPECT_TRUE(QFileInfo::exists(w.paths.PageFolder + QStringLiteral("/E3.JPG")));
    EXPECT_TRUE(w.nameAt(2).isEmpty());
    EXPECT_EQ(w.texts.PageTitles[1], QStringLiteral("second page"));

    // Emptying the list deletes what the maker made (pictures, entry images, its information
    // files) and leaves a file of the user's in its folders.
    const QStringList users{w.paths.PageFolder + QStringLiteral("/memo.txt"),
                            w.paths.PageInfoFolder + QStringLiteral("/note.jpg")};
    for (const QString& f : users + QStringList{w.paths.PageInfoPath, w.paths.PageConditionPath})
        ASSERT_TRUE(test::writeFile(f, "x"));
    // Titles are cleared only by DeleteAllPageEntries. Afterwards each folder listing must hold
    // exactly the one file of the user's written above.
    DeleteAllPageEntries(w.list, w.texts, w.paths);
    EXPECT_EQ(w.list.PageN, 0);
    EXPECT_TRUE(w.texts.PageTitles[1].isEmpty());
    EXPECT_FALSE(QFileInfo::exists(w.paths.PageFolder + QStringLiteral("/E3.JPG")));
    EXPECT_EQ(QDir(w.paths.PageFolder).entryList(QDir::Files), QStringList{QStringLiteral("memo.txt")});
    EXPECT_EQ(QDir(w.paths.PageInfoFolder).entryList(QDir::Files), QStringList{QStringLiteral("note.jpg")});
    for (const QString& f : users)
        EXPECT_EQ(test::readFile(f), QByteArray("x")) << f.toStdString();
    EXPECT_TRUE(QFileInfo(w.paths.PageInfoFolder).isDir()) << "the folders stay";
}

// The same album picture added twice is listed once. From a second album the name is already
// taken, so the copy gets a [1] suffix and its file appears under that name in PageFolder. The
// list name is the album name with its dot dropped and .JPG added, and the picture record's title
// is carried over.
TEST(PageList, AddedPicturesAreSkippedWhenListedAndRenamedWhenTheirNameIsTaken)
{
    Work w;
    const QString albumA = test::tempDir() + QStringLiteral("/A"), albumB = test::tempDir() + QStringLiteral("/B");
    auto pics = std::make_unique<orvi::PictureTable>();
    (*pics)[0].FileName = QStringLiteral("IMG_0001.JPG");
    (*pics)[0].Title = QStringLiteral("kept");
    // Both albums get a real JPEG under the same name, so each addition has a file to copy.
    for (const QString& album : {albumA, albumB})
        test::writeFile(album + QStringLiteral("/IMG_0001.JPG"), test::tinyJpeg(8, 6));
    PicturesToAdd add{1, pics.get(), albumA, albumA};
    AddSelectedPicturesToPageList(w.list, w.texts, add, w.paths, test::tempDir());
    AddSelectedPicturesToPageList(w.list, w.texts, add, w.paths, test::tempDir());
    add.OpenAlbFolder = add.AlbumInfoFolder = albumB;
    AddSelectedPicturesToPageList(w.list, w.texts, add, w.paths, test::tempDir());
    ASSERT_EQ(w.list.PageN, 2);
    EXPECT_EQ(w.nameAt(0), QStringLiteral("IMG_0001JPG.JPG"));
    EXPECT_EQ(w.nameAt(1), QStringLiteral("IMG_0001JPG[1].JPG"));
    EXPECT_EQ(w.list.PagePics[0].Title, QStringLiteral("kept"));
    EXPECT_TRUE(QFileInfo::exists(w.paths.PageFolder + QStringLiteral("/IMG_0001JPG[1].JPG")));
    EXPECT_TRUE(test::prompt().shown().empty());

    // A full list says so under the page maker's own title.
    w.fill(kMaxMakerEntries, {});
    AddSelectedPicturesToPageList(w.list, w.texts, add, w.paths, test::tempDir());
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("ページメーカー写真追加"));
    EXPECT_TRUE(test::prompt().shown()[0].text.contains(QStringLiteral("最大値(300)になっています。")));
}

TEST(PageTitles, RowsPictureNumbersAndDeletion)
{
    PageTexts texts;
    // PageTitleRows gives at least the minimum passed, 2 here, or the count of rows up to the last
    // page with a title or a comment: a title at 4 gives 5, a comment at 6 gives 7.
    EXPECT_EQ(PageTitleRows(texts, 2), 2);
    texts.PageTitles[4] = QStringLiteral("five");
    EXPECT_EQ(PageTitleRows(texts, 2), 5);
    texts.PageComments[6] = QStringLiteral("seven");
    EXPECT_EQ(PageTitleRows(texts, 2), 7);
    // PagePictureNumbers gives the range of pictures, counted from 1, on a page counted from 0.
    // Page 1 at 12 per page is 13-24.
    EXPECT_EQ(PagePictureNumbers(1, 12), QStringLiteral("13-24"));
    EXPECT_EQ(PagePictureNumbers(2, 12), QStringLiteral("25-36"));

    PageTexts five;
    for (int i = 0; i < 5; ++i)
        five.PageTitles[size_t(i)] = QString::number(i + 1);
    // The selection's ends are rows counted from 1 and may come in either order. Rows 2 and 3 go,
    // later titles move up and the rows freed at the end are emptied.
    DeletePageTitles(five, 3, 2, 5); // selected upward
    const QStringList after{QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("5"), QString(), QString()};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(five.PageTitles[size_t(i)], after[i]) << i;
}

// An empty answer is not stored and leaves the value as it was. A single half-width or full-width
// space clears the value. Anything else, even two spaces, is stored as typed.
TEST(PageTitles, TypedAnswers)
{
    struct Case
    {
        QString answer;
        bool stored;
        QString value;
    } cases[] = {
        {QString(), false, QString()},
        {QStringLiteral(" "), true, QString()},
        {QString(QChar(0x3000)), true, QString()},
        {QStringLiteral("  "), true, QStringLiteral("  ")},
        {QStringLiteral("旅行"), true, QStringLiteral("旅行")},
    };
    for (const Case& c : cases) {
        QString value = QStringLiteral("old");
        EXPECT_EQ(TypedTextAnswer(c.answer, value), c.stored) << c.answer.toStdString();
        EXPECT_EQ(value, c.stored ? c.value : QStringLiteral("old"));
    }
}

// A named pipe under a maker's file name is not the maker's: it is neither deleted with the
// entry nor copied as the picture's corrected copy (opening it would wait for a writer).
TEST(PageList, ANamedPipeUnderAnEntrysNameIsNeverTakenForItsFile)
{
    Work w;
    w.fill(3, {0, 2});
    ASSERT_TRUE(test::makeFifo(w.paths.EntryThumbPath(1)));
    test::FifoGuard guard(w.paths.EntryThumbPath(1));
    // The pipe at image 1 stays where it is when entry 1 is removed. Entry 2's image is not moved
    // down onto the pipe's name, so E2's image stays at index 2.
    RemovePageEntry(w.list, w.texts, 1, w.paths);
    EXPECT_EQ(w.list.PageN, 2);
    EXPECT_TRUE(QFileInfo(w.paths.EntryThumbPath(1)).exists()) << "the pipe stays where it was";
    EXPECT_EQ(w.imageAt(2), QStringLiteral("E2")) << "no image is moved onto the pipe's name";

    const QString work = test::tempDir() + QStringLiteral("/work");
    ASSERT_TRUE(QDir().mkpath(work));
    const QString pipe = orvi::GetThumbnailBasePath(work, QStringLiteral("AJPG.JPG")) + QStringLiteral("j.jpg");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(pipe).path()));
    ASSERT_TRUE(test::makeFifo(pipe));
    test::FifoGuard pipeGuard(pipe);
    // The folder and entry name given here lead to the thumbnail path the pipe occupies, and the
    // pipe must survive the deletion.
    DeleteEntryFiles(work, QStringLiteral("AJPG.JPG"));
    EXPECT_TRUE(QFileInfo(pipe).exists());

    // The corrected copy's name holds a pipe: the picture has no copy to take.
    const QString album = test::tempDir() + QStringLiteral("/album");
    orvi::PictureInfo pic;
    pic.FileName = QStringLiteral("A.JPG");
    pic.PicModified = true;
    // PicModified marks the picture as having a corrected copy at the path GetRotatedFilePath
    // gives. With a pipe there, MakerPictureSourcePath returns an empty path and
    // CopyMakerPictureFiles fails with a reason.
    const MakerPictureSource source{album, album, false, false};
    const QString copy = orvi::GetRotatedFilePath(album, pic.FileName, 0);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).path()));
    ASSERT_TRUE(test::makeFifo(copy));
    test::FifoGuard copyGuard(copy);
    EXPECT_EQ(MakerPictureSourcePath(pic, source), QString());
    QString why;
    EXPECT_FALSE(CopyMakerPictureFiles(pic, source, work, QStringLiteral("AJPG.JPG"), true, false, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(guard.finish() || pipeGuard.finish() || copyGuard.finish()) << "nothing waited on a pipe";
}
