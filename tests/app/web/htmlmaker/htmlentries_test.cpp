// The entry list operations and the adding of chosen pictures into the work album.
#include "app/web/htmlmaker/htmlentries.h"
#include "app/web/htmlmaker/htmloriginals.h"
#include "control/base/derivednames.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <memory>

using namespace zv;

namespace {

// Entries whose titles are their original positions 1..n.
std::unique_ptr<HtmlEntryList> numbered(int n)
{
    // Each row i gets values built from its position i+1 in all four tables, e.g. i = 0 gives file
    // P1JPG.JPG, title 1, source P1.JPG and create name P1JPG.jpg, so after a delete or move the
    // title shows where a row came from.
    auto list = std::make_unique<HtmlEntryList>();
    for (int i = 0; i < n; ++i) {
        list->EntryPics[size_t(i)].FileName = QStringLiteral("P%1JPG.JPG").arg(i + 1);
        list->EntryPics[size_t(i)].Title = QString::number(i + 1);
        list->EntrySourceFiles[size_t(i)] = QStringLiteral("P%1.JPG").arg(i + 1);
        list->EntryCreateNames[size_t(i)] = QStringLiteral("P%1JPG.jpg").arg(i + 1);
    }
    list->EntryN = n;
    return list;
}

// Reads the titles of the first EntryN rows, which with numbered() give the current order as
// original positions, such as 1, 5, 6.
QStringList titles(const HtmlEntryList& list)
{
    QStringList t;
    for (int i = 0; i < list.EntryN; ++i)
        t << list.EntryPics[size_t(i)].Title;
    return t;
}

// An album folder with pictures and their thumbnails in its sFolder.
QString makeAlbum(const QString& name, const QStringList& files, bool thumbnails = true)
{
    // A second call with the same name writes into the same folder, which lets one test put
    // pictures with and without thumbnails side by side.
    const QString folder = test::tempDir() + QStringLiteral("/albums/") + name;
    for (const QString& f : files) {
        test::writeFile(folder + QLatin1Char('/') + f, test::tinyJpeg(32, 24));
        // Pictures are 32 by 24 and thumbnails 16 by 12; a thumbnail's path is the album's
        // thumbnail base for the file plus j.jpg.
        if (thumbnails)
            test::writeFile(orvi::GetThumbnailBasePath(folder, f) + QStringLiteral("j.jpg"), test::tinyJpeg(16, 12));
    }
    return folder;
}

// Owns the picture table that add.SelPics points into, so a Selection must outlive every
// AddChosenPictures call that uses its add.
struct Selection
{
    std::unique_ptr<orvi::PictureTable> pics = std::make_unique<orvi::PictureTable>();
    HtmlPicturesToAdd add;
    Selection(const QString& album, const QStringList& files)
    {
        // Chosen files fill rows 0 to n-1 in the given order, and SelPicN says how many rows
        // count.
        for (int i = 0; i < files.size(); ++i)
            (*pics)[size_t(i)].FileName = files[i];
        add.SelPicN = int(files.size());
        add.SelPics = pics.get();
        add.source.OpenAlbFolder = album;
        add.source.AlbumInfoFolder = album;
    }
};

HtmlMakerPaths workArea()
{
    const HtmlMakerPaths paths = HtmlMakerPaths::forDataFolder(test::tempDir() + QStringLiteral("/data"));
    // EXPECT, not ASSERT, since gtest's fatal assertions can only be used in functions returning
    // void.
    EXPECT_TRUE(paths.prepare());
    return paths;
}

} // namespace

TEST(HtmlEntryOperations, DeletingAndMovingKeepTheTablesAligned)
{
    auto list = numbered(6);
    // The two indices are the first and last rows to delete, both included: from six rows, 1 to 3
    // removes titles 2, 3 and 4, and titles 5 and 6 move up to rows 1 and 2.
    DeletePhotoEntries(*list, 1, 3, test::tempDir());
    EXPECT_EQ(titles(*list), (QStringList{"1", "5", "6"}));
    EXPECT_EQ(list->EntryCreateNames[1], QStringLiteral("P5JPG.jpg"));
    // Rows left past the new end are emptied rather than keeping their old values.
    EXPECT_TRUE(list->EntryPics[3].FileName.isEmpty() && list->EntryCreateNames[5].isEmpty());

    // Each case moves the row at from so that it ends at to: 1 to 4 takes title 2 out and puts it
    // after 5, 4 to 1 brings title 5 up behind 1, and a move onto itself changes nothing.
    const struct
    {
        int from, to;
        QStringList order;
    } moves[] = {
        {1, 4, {"1", "3", "4", "5", "2", "6"}},
        {4, 1, {"1", "5", "2", "3", "4", "6"}},
        {2, 2, {"1", "2", "3", "4", "5", "6"}},
    };
    for (const auto& m : moves) {
        auto l = numbered(6);
        MovePhotoEntry(*l, m.from, m.to);
        EXPECT_EQ(titles(*l), m.order) << m.from << "->" << m.to;
        for (int i = 0; i < 6; ++i) // the source name travels with its record
            EXPECT_EQ(l->EntrySourceFiles[size_t(i)], QStringLiteral("P%1.JPG").arg(l->EntryPics[size_t(i)].Title));
    }
}

TEST(HtmlEntryOperations, DeletingRemovesOnlyTheDeletedPicturesFiles)
{
    const HtmlMakerPaths paths = workArea();
    auto list = numbered(3);
    for (int i = 0; i < 3; ++i) {
        const QString name = list->EntryPics[size_t(i)].FileName;
        test::writeFile(paths.WorkAlbumFolder + QLatin1Char('/') + name, "x");
        // The deleted entry's thumbnail ends in .bmp while the kept ones end in j.jpg, so deletion
        // is checked to reach a thumbnail of that other ending too.
        test::writeFile(orvi::GetThumbnailBasePath(paths.WorkAlbumFolder, name) + (i == 1 ? ".bmp" : "j.jpg"), "t");
    }
    DeletePhotoEntries(*list, 1, 1, paths.WorkAlbumFolder);
    EXPECT_FALSE(QFileInfo::exists(paths.WorkAlbumFolder + QStringLiteral("/P2JPG.JPG")));
    // These paths take the thumbnail base of P2JPG.JPG to be WorkSFolder/P2JPGJPGs.
    EXPECT_FALSE(QFileInfo::exists(paths.WorkSFolder + QStringLiteral("/P2JPGJPGs.bmp")));
    EXPECT_TRUE(QFileInfo::exists(paths.WorkAlbumFolder + QStringLiteral("/P1JPG.JPG")));
    EXPECT_TRUE(QFileInfo::exists(paths.WorkSFolder + QStringLiteral("/P3JPGJPGsj.jpg")));

    // Clearing leaves EntryN at zero and both work folders in place but without files.
    ClearPhotoEntries(*list, paths.WorkAlbumFolder);
    EXPECT_EQ(list->EntryN, 0);
    EXPECT_TRUE(QFileInfo(paths.WorkSFolder).isDir());
    EXPECT_TRUE(QDir(paths.WorkAlbumFolder).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(paths.WorkSFolder).entryList(QDir::Files).isEmpty());
}

TEST(HtmlEntryOperations, NumberingRestoringAndInsertingTextAreas)
{
    auto list = numbered(2);
    // The text area goes in at row 1 and takes the given number as its TakeDate; the picture that
    // stood there moves down to row 2.
    ASSERT_TRUE(InsertHtmlTextArea(*list, 1, 45000.25));
    EXPECT_EQ(list->EntryN, 3);
    EXPECT_TRUE(list->isTextArea(1));
    EXPECT_EQ(list->EntryPics[1].TakeDate, 45000.25);
    EXPECT_EQ(list->EntryTextAreas[1], HtmlTextArea::defaults());
    EXPECT_EQ(list->EntryPics[2].Title, QStringLiteral("2"));

    // Only pictures are numbered, from 001 with three digits and a .jpg ending; the text area gets
    // an empty name and uses no number, so row 2 is abc002.jpg.
    NumberCreateNames(*list, QStringLiteral("abc"));
    EXPECT_EQ(list->EntryCreateNames[0], QStringLiteral("abc001.jpg"));
    EXPECT_EQ(list->EntryCreateNames[1], QString());
    EXPECT_EQ(list->EntryCreateNames[2], QStringLiteral("abc002.jpg"));

    // Restoring builds each picture's create name from its work file name with the ending made
    // .jpg, keeping a [1] suffix, and leaves text areas empty.
    list->EntryPics[2].FileName = QStringLiteral("IMG_0001JPG[1].JPG");
    RestoreCreateNames(*list);
    EXPECT_EQ(list->EntryCreateNames[0], QStringLiteral("P1JPG.jpg"));
    EXPECT_EQ(list->EntryCreateNames[1], QString());
    EXPECT_EQ(list->EntryCreateNames[2], QStringLiteral("IMG_0001JPG[1].jpg"));

    // 299 pictures plus one text area reach the limit of 300; a further insert is refused, leaves
    // EntryN at 300 and shows a message naming that maximum.
    auto full = numbered(299);
    ASSERT_TRUE(InsertHtmlTextArea(*full, 0, 1));
    EXPECT_EQ(full->EntryN, 300);
    EXPECT_TRUE(full->isTextArea(0));
    test::prompt().clear();
    EXPECT_FALSE(InsertHtmlTextArea(*full, 0, 1));
    EXPECT_EQ(full->EntryN, 300);
    EXPECT_TRUE(test::prompt().shownTexts().join(QString()).contains(QStringLiteral("最大値(300)を超えますので、")));
}

TEST(HtmlEntryOperations, TypedNamesToCreateAreOnePlainUnusedName)
{
    auto list = numbered(3);
    const QString data = test::tempDir();
    const struct
    {
        const char* name;
        CreateNameCheck expected;
    } cases[] = {
        {"abc", CreateNameCheck::Accepted},
        {"holiday.jpg", CreateNameCheck::Accepted},
        {"P1JPG.JPG2", CreateNameCheck::Accepted},
        {"../x.jpg", CreateNameCheck::BadName},
        {"a/b.jpg", CreateNameCheck::BadName},
        {"a:b.jpg", CreateNameCheck::BadName},
        {"..", CreateNameCheck::BadName},
        {"p3jpg.JPG", CreateNameCheck::Duplicate}, // another entry's name to create
        {"P3JPG.JPG", CreateNameCheck::Duplicate}, // another entry's work file
    };
    // A name with a folder part, a colon or only dots is BadName; p3jpg.JPG clashing with row 2's
    // P3JPG.jpg shows the comparison ignores letter case.
    for (const auto& c : cases)
        EXPECT_EQ(CheckCreateName(*list, 0, QString::fromUtf8(c.name), data), c.expected) << c.name;
    EXPECT_EQ(CheckCreateName(*list, 0, QStringLiteral("P1JPG.jpg"), data), CreateNameCheck::Accepted)
        << "an entry may keep its own name";
    EXPECT_TRUE(QDir(data).entryList(QDir::Files).isEmpty()) << "the check leaves no file behind";
    EXPECT_TRUE(CheckNumberingName(QStringLiteral("abc"), data));
    EXPECT_FALSE(CheckNumberingName(QStringLiteral("../abc"), data));
}

TEST(HtmlAddPictures, SameNamesFromTwoAlbumsGetNumberedWorkNames)
{
    const HtmlMakerPaths paths = workArea();
    auto list = std::make_unique<HtmlEntryList>();
    const QString x = makeAlbum(QStringLiteral("X"), {QStringLiteral("A.JPG")});
    const QString y = makeAlbum(QStringLiteral("Y"), {QStringLiteral("A.JPG"), QStringLiteral("B.GIF")});
    Selection fromX(x, {QStringLiteral("A.JPG")});
    Selection fromY(y, {QStringLiteral("A.JPG"), QStringLiteral("B.GIF")});

    // The work name joins the file name with its ending's letters and keeps the ending, so A.JPG
    // becomes AJPG.JPG, and Y's A.JPG, whose name is then taken, becomes AJPG[1].JPG.
    EXPECT_TRUE(AddChosenPictures(*list, fromX.add, paths, test::tempDir()));
    EXPECT_TRUE(AddChosenPictures(*list, fromY.add, paths, test::tempDir()));
    ASSERT_EQ(list->EntryN, 3);
    const QStringList work{list->EntryPics[0].FileName, list->EntryPics[1].FileName, list->EntryPics[2].FileName};
    EXPECT_EQ(work, (QStringList{"AJPG.JPG", "AJPG[1].JPG", "BGIF.GIF"}));
    const QStringList create{list->EntryCreateNames[0], list->EntryCreateNames[1], list->EntryCreateNames[2]};
    // Names to create are the work names with the ending made .jpg, the GIF included.
    EXPECT_EQ(create, (QStringList{"AJPG.jpg", "AJPG[1].jpg", "BGIF.jpg"}));
    EXPECT_EQ(list->EntrySourceFolders[1], y);
    // Each picture's file is recorded as it stands, and copied only when a page is made.
    const PendingOriginals pending = LoadPendingOriginals(paths);
    const QStringList from{x + QStringLiteral("/A.JPG"), y + QStringLiteral("/A.JPG"), y + QStringLiteral("/B.GIF")};
    for (int k = 0; k < 3; ++k) {
        // Pending originals are keyed by work name and hold the source path and size; the work
        // album gets no copy yet, while the thumbnails are already made.
        EXPECT_EQ(pending.value(work[k]).path, from[k]) << work[k].toStdString();
        EXPECT_EQ(pending.value(work[k]).size, QFileInfo(from[k]).size()) << work[k].toStdString();
        EXPECT_FALSE(QFileInfo::exists(paths.WorkAlbumFolder + QLatin1Char('/') + work[k])) << work[k].toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(paths.WorkSFolder + QStringLiteral("/AJPGJPGsj.jpg")));
    EXPECT_TRUE(QFileInfo::exists(paths.WorkSFolder + QStringLiteral("/AJPG[1]JPGsj.jpg")));

    // The same selection again adds nothing and says nothing.
    test::prompt().clear();
    // Y's pictures are already in the list, so the repeat adds nothing, returns false and shows no
    // message.
    EXPECT_FALSE(AddChosenPictures(*list, fromY.add, paths, test::tempDir()));
    EXPECT_EQ(list->EntryN, 3);
    EXPECT_TRUE(test::prompt().shown().isEmpty());
}

TEST(HtmlAddPictures, AFullListStopsWithItsMessage)
{
    const HtmlMakerPaths paths = workArea();
    const QString x = makeAlbum(QStringLiteral("X"), {"N1.JPG", "N2.JPG", "N3.JPG", "N4.JPG", "N5.JPG"});
    Selection five(x, {"N1.JPG", "N2.JPG", "N3.JPG", "N4.JPG", "N5.JPG"});

    auto almost = numbered(298);
    test::prompt().clear();
    // With 298 rows only 2 of the 5 fit under the limit of 300: the first two are added, the call
    // returns true and a message reports that only those 2 went in.
    EXPECT_TRUE(AddChosenPictures(*almost, five.add, paths, test::tempDir()));
    EXPECT_EQ(almost->EntryN, 300);
    EXPECT_TRUE(test::prompt().shownTexts().join(QString()).contains(QStringLiteral("最初の2枚のみを追加しました。")));

    test::prompt().clear();
    // At 300 nothing fits, so the call returns false with a message that nothing could be added.
    EXPECT_FALSE(AddChosenPictures(*almost, five.add, paths, test::tempDir()));
    EXPECT_TRUE(test::prompt().shownTexts().join(QString()).contains(QStringLiteral("追加は出来ませんでした。")));
}

TEST(HtmlAddPictures, APictureWithoutThumbnailIsLeftOutAndNamedWithoutStoppingTheRest)
{
    const HtmlMakerPaths paths = workArea();
    const QString x = makeAlbum(QStringLiteral("X"), {QStringLiteral("A.JPG"), QStringLiteral("C.JPG")});
    // Same album name, so B.JPG lies beside A.JPG and C.JPG but has no thumbnail; NOEXT is never
    // written at all.
    const QString bare = makeAlbum(QStringLiteral("X"), {QStringLiteral("B.JPG")}, false);
    ASSERT_EQ(x, bare);
    // A name without an extension cannot be given a work name: it is left out too.
    Selection four(
        x, {QStringLiteral("A.JPG"), QStringLiteral("B.JPG"), QStringLiteral("C.JPG"), QStringLiteral("NOEXT")});
    auto list = std::make_unique<HtmlEntryList>();
    test::prompt().clear();
    EXPECT_TRUE(AddChosenPictures(*list, four.add, paths, test::tempDir()));
    // A and C become rows 0 and 1; B and NOEXT are left out while the rest go on.
    ASSERT_EQ(list->EntryN, 2);
    EXPECT_EQ(list->EntrySourceFiles[1], QStringLiteral("C.JPG"));
    // All left-out pictures share one message rather than one each.
    ASSERT_EQ(test::prompt().shown().size(), 1);
    // One message names both, in the order they were chosen.
    const QString text = test::prompt().shown()[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("B.JPG: サムネールがありません。")));
    EXPECT_GT(text.indexOf(QStringLiteral("NOEXT: ")), text.indexOf(QStringLiteral("B.JPG: ")));
    // The picture left out is not recorded for a later copy.
    EXPECT_FALSE(QFileInfo::exists(paths.WorkAlbumFolder + QStringLiteral("/BJPG.JPG")));
    EXPECT_EQ(LoadPendingOriginals(paths).keys().size(), 2);
    EXPECT_FALSE(LoadPendingOriginals(paths).contains(QStringLiteral("BJPG.JPG")));
}

TEST(HtmlAddPictures, ACorrectedPictureIsTakenFromItsCorrectedCopy)
{
    const HtmlMakerPaths paths = workArea();
    const QString x = makeAlbum(QStringLiteral("X"), {QStringLiteral("A.GIF")});
    // The corrected copy lies at the album's rotated path for A.GIF with argument 0 and is a 24 by
    // 32 JPEG.
    const QString corrected = orvi::GetRotatedFilePath(x, QStringLiteral("A.GIF"), 0);
    ASSERT_TRUE(test::writeFile(corrected, test::tinyJpeg(24, 32)));
    Selection one(x, {QStringLiteral("A.GIF")});
    (*one.pics)[0].PicModified = true;
    auto list = std::make_unique<HtmlEntryList>();
    EXPECT_TRUE(AddChosenPictures(*list, one.add, paths, test::tempDir()));
    ASSERT_EQ(list->EntryN, 1);
    // The work name ends in .jpg instead of .GIF, and the thumbnail name follows it as
    // AGIFjpgsj.jpg.
    EXPECT_EQ(list->EntryPics[0].FileName, QStringLiteral("AGIF.jpg"));
    EXPECT_EQ(LoadPendingOriginals(paths).value(QStringLiteral("AGIF.jpg")).path, corrected);
    EXPECT_TRUE(QFileInfo::exists(paths.WorkSFolder + QStringLiteral("/AGIFjpgsj.jpg")));
}

// Pictures of an album whose folder path CP932 cannot hold: the list file and the pages
// name each entry's album in CP932, so nothing is added and the user is told which
// character stops it and that renaming the folder helps.
struct UnstorableFolder
{
    // Album folder name under the test albums folder; a slash makes nested folders.
    const char* folder;
    // The character the refusal is expected to quote.
    const char* character;
};

class HtmlAddFromUnstorableFolder : public ::testing::TestWithParam<UnstorableFolder>
{
};

TEST_P(HtmlAddFromUnstorableFolder, IsRefusedNamingTheFolderAndTheCharacter)
{
    const HtmlMakerPaths paths = workArea();
    const QString album = makeAlbum(QString::fromUtf8(GetParam().folder), {QStringLiteral("A.JPG")});
    Selection one(album, {QStringLiteral("A.JPG")});
    auto list = std::make_unique<HtmlEntryList>();
    test::prompt().clear();

    // The refusal adds no row, leaves the work album without the picture and returns false.
    EXPECT_FALSE(AddChosenPictures(*list, one.add, paths, test::tempDir()));

    EXPECT_EQ(list->EntryN, 0);
    EXPECT_FALSE(QFileInfo::exists(paths.WorkAlbumFolder + QStringLiteral("/AJPG.JPG")));
    // Exactly one box, under the add-pictures title, quotes the character in 「」, names the album's
    // full path and suggests renaming the folder.
    ASSERT_EQ(test::prompt().shown().size(), 1);
    const QString text = test::prompt().shown()[0].text;
    EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("HTMLページ写真追加"));
    EXPECT_TRUE(text.contains(QStringLiteral("「") + QString::fromUtf8(GetParam().character) + QStringLiteral("」")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(album)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("フォルダ名を変更"))) << text.toStdString();
}

// Three cases: an accented Latin letter, an umlaut in a nested folder, and a Hangul name whose
// first character is the one named.
INSTANTIATE_TEST_SUITE_P(HtmlAddPictures, HtmlAddFromUnstorableFolder,
                         ::testing::Values(UnstorableFolder{"Café", "é"}, UnstorableFolder{"Müller/2024", "ü"},
                                           UnstorableFolder{"한글", "한"}));
