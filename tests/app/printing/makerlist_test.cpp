/*
 * Checks how the maker list copies album pictures into its work folder, names the copies, refuses
 * pictures it cannot take, and deletes what it made. Albums builds album folders with pictures and
 * their thumbnails, a work folder with its sFolder, and a picture table that from() fills to hand
 * pictures over. Each test adds through AddPicturesToMakerList, then reads back the list's fields,
 * the files on disk and the messages collected by test::prompt(). Removal, moving and copies
 * parsing are checked against the same lists.
 */
#include "app/printing/makerlist.h"

#include "platform/fs/safewrite.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using namespace zv;

namespace {

struct Albums
{
    QString work = test::tempDir() + QStringLiteral("/data/PrintMaker3");
    QString data = test::tempDir() + QStringLiteral("/data");
    // The one table every PicturesToAdd points at: each from() call overwrites its first entries,
    // so a batch has to be added before the next from() is made.
    std::unique_ptr<orvi::PictureTable> pics = std::make_unique<orvi::PictureTable>();

    // The work folder and its sFolder exist before any add.
    Albums() { QDir().mkpath(work + QStringLiteral("/sFolder")); }

    // An album folder with pictures (and their thumbnails) of the given names.
    QString album(const QString& name, const QStringList& files)
    {
        const QString folder = test::tempDir() + QLatin1Char('/') + name;
        for (const QString& f : files) {
            test::writeFile(folder + QLatin1Char('/') + f, test::tinyJpeg(16, 12));
            // Thumbnail base name, from the name without its last extension plus that extension:
            // "IMG_0001.JPG" gives "IMG_0001JPG", written as "sFolder/IMG_0001JPGsj.jpg".
            const QString base = f.section(QLatin1Char('.'), 0, -2) + f.section(QLatin1Char('.'), -1);
            test::writeFile(folder + QStringLiteral("/sFolder/") + base + QStringLiteral("sj.jpg"),
                            test::tinyJpeg(8, 6));
        }
        return folder;
    }
    PicturesToAdd from(const QString& folder, const QStringList& names)
    {
        // Only the first names.size() entries are reset; entries past them keep older values, and
        // the count handed over leaves them out.
        for (int i = 0; i < names.size(); ++i) {
            (*pics)[size_t(i)] = orvi::PictureInfo{};
            (*pics)[size_t(i)].FileName = names[i];
        }
        // The album folder is given for both of the two folder arguments.
        return PicturesToAdd{int(names.size()), pics.get(), folder, folder};
    }
};

QStringList workNames(const PrintList& list)
{
    QStringList n;
    // Reads back only the first PrintN entries' work file names.
    for (int i = 0; i < list.PrintN; ++i)
        n << list.PrintPics[size_t(i)].FileName;
    return n;
}

} // namespace

TEST(MakerList, SameNamesFromTwoAlbumsAndACorrectedCopy)
{
    Albums a;
    const QString albumA =
        a.album(QStringLiteral("A"), {QStringLiteral("IMG_0001.JPG"), QStringLiteral("IMG_0002.JPG")});
    const QString albumB = a.album(QStringLiteral("B"), {QStringLiteral("IMG_0001.JPG")});
    test::writeFile(albumA + QStringLiteral("/rFolder/IMG_0002JPGr.jpg"), test::tinyJpeg(12, 16));
    auto list = std::make_unique<PrintList>();
    AddPicturesToMakerList(*list, a.from(albumA, {QStringLiteral("IMG_0001.JPG")}), a.work, a.data);
    AddPicturesToMakerList(*list, a.from(albumB, {QStringLiteral("IMG_0001.JPG")}), a.work, a.data);
    PicturesToAdd corrected = a.from(albumA, {QStringLiteral("IMG_0002.JPG")});
    (*a.pics)[0].PicModified = true;
    AddPicturesToMakerList(*list, corrected, a.work, a.data);
    // Each work name joins the base and the extension: IMG_0001.JPG from album A becomes
    // IMG_0001JPG.JPG, and the same name from album B gets "[1]". The corrected copy keeps its
    // rFolder file's lower-case extension.
    EXPECT_EQ(workNames(*list), QStringList({QStringLiteral("IMG_0001JPG.JPG"), QStringLiteral("IMG_0001JPG[1].JPG"),
                                             QStringLiteral("IMG_0002JPG.jpg")}));
    // The second entry still remembers its picture's own name and album B as its album.
    EXPECT_EQ(list->PrintFileNames[1], QStringLiteral("IMG_0001.JPG"));
    EXPECT_EQ(list->PrintAlbFolders[1], albumB);
    EXPECT_EQ(list->PrintCopies[2], 1);
    EXPECT_TRUE(QFileInfo::exists(a.work + QStringLiteral("/IMG_0001JPG[1].JPG")));
    // The thumbnail follows the renamed copy: "IMG_0001JPG[1]" plus "JPG" plus "sj.jpg".
    EXPECT_TRUE(QFileInfo::exists(a.work + QStringLiteral("/sFolder/IMG_0001JPG[1]JPGsj.jpg")));
    // 12 by 16 is the rFolder file's size; the album's picture is 16 by 12.
    EXPECT_EQ(QImage(a.work + QStringLiteral("/IMG_0002JPG.jpg")).size(), QSize(12, 16)) << "the corrected copy";
    EXPECT_TRUE(test::prompt().shown().isEmpty());

    // The same picture of the same album again adds nothing and says nothing.
    AddPicturesToMakerList(*list, a.from(albumA, {QStringLiteral("img_0001.jpg")}), a.work, a.data);
    EXPECT_EQ(list->PrintN, 3);
    EXPECT_TRUE(test::prompt().shown().isEmpty());

    // A stray file of the work folder is never replaced by a new copy.
    test::writeFile(a.work + QStringLiteral("/IMG_0009JPG.JPG"), "keep");
    const QString albumC = a.album(QStringLiteral("C"), {QStringLiteral("IMG_0009.JPG")});
    AddPicturesToMakerList(*list, a.from(albumC, {QStringLiteral("IMG_0009.JPG")}), a.work, a.data);
    // The stray file holds the plain name, so the new copy takes "[1]" and the stray file's
    // content is left as it was.
    EXPECT_EQ(list->PrintPics[3].FileName, QStringLiteral("IMG_0009JPG[1].JPG"));
    EXPECT_EQ(test::readFile(a.work + QStringLiteral("/IMG_0009JPG.JPG")), QByteArray("keep"));
}

TEST(MakerList, FullListsMissingPicturesAndUnsafeNames)
{
    Albums a;
    const QString album =
        a.album(QStringLiteral("A"), {QStringLiteral("P1.jpg"), QStringLiteral("P2.jpg"), QStringLiteral("P3.jpg"),
                                      QStringLiteral("P4.jpg"), QStringLiteral("P5.jpg")});
    auto list = std::make_unique<PrintList>();
    // The list is set to 298 entries without filling them, so of five pictures only two fit under
    // the 300 limit, and one message tells of it.
    list->PrintN = 298;
    AddPicturesToMakerList(*list,
                           a.from(album, {QStringLiteral("P1.jpg"), QStringLiteral("P2.jpg"), QStringLiteral("P3.jpg"),
                                          QStringLiteral("P4.jpg"), QStringLiteral("P5.jpg")}),
                           a.work, a.data);
    EXPECT_EQ(list->PrintN, 300);
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_TRUE(test::prompt().shown()[0].text.endsWith(QStringLiteral("最初の2枚のみを追加しました。")));
    test::prompt().clear();
    // On a list that is already full, one more picture adds nothing and brings a different
    // message.
    AddPicturesToMakerList(*list, a.from(album, {QStringLiteral("P1.jpg")}), a.work, a.data);
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_TRUE(test::prompt().shown()[0].text.contains(QStringLiteral("になっています。")));
    test::prompt().clear();

    // A picture missing from its album is left out and named; the ones after are still added.
    auto second = std::make_unique<PrintList>();
    AddPicturesToMakerList(
        *second, a.from(album, {QStringLiteral("P1.jpg"), QStringLiteral("gone.jpg"), QStringLiteral("P3.jpg")}),
        a.work, a.data);
    // gone.jpg is skipped, so P3.jpg moves up into slot 1 right after P1.jpg.
    EXPECT_EQ(second->PrintN, 2);
    EXPECT_EQ(second->PrintFileNames[1], QStringLiteral("P3.jpg"));
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_TRUE(test::prompt().shown()[0].text.contains(QStringLiteral("gone.jpg: 写真のファイルがありません。")));
    test::prompt().clear();
    // Pictures of an album whose folder the list file cannot name are refused once, with the
    // character and the folder named: the list stays one that can be saved.
    const QString foreign = a.album(QStringLiteral("Café"), {QStringLiteral("P1.jpg")});
    test::prompt().clear();
    const QStringList filesBefore = QDir(a.work).entryList(QDir::Files);
    // The album folder's name holds "é"; the add is refused with one message, and the work
    // folder's files are compared to show that no copy was made.
    AddPicturesToMakerList(*second, a.from(foreign, {QStringLiteral("P1.jpg")}), a.work, a.data);
    EXPECT_EQ(second->PrintN, 2);
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_TRUE(test::prompt().shown()[0].text.contains(QStringLiteral("「é」")))
        << test::prompt().shown()[0].text.toStdString();
    EXPECT_TRUE(test::prompt().shown()[0].text.contains(foreign));
    EXPECT_EQ(QDir(a.work).entryList(QDir::Files), filesBefore);
    test::prompt().clear();
    // A record whose name would reach outside the album is left out the same way.
    AddPicturesToMakerList(*second, a.from(album, {QStringLiteral("../A/P2.jpg")}), a.work, a.data);
    EXPECT_EQ(second->PrintN, 2);
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_TRUE(test::prompt().shown()[0].text.contains(QStringLiteral("../A/P2.jpg: ")));
}

// A file of the maker's that cannot be deleted is named with the system's reason; every other
// file of the maker's still goes.
// Pictures marked read-only (from a CD, say): the work copies are the maker's own, its owner's
// to write, so "delete all" leaves none of them behind.
TEST(MakerList, ReadOnlyPicturesLeaveWorkCopiesTheMakerCanDelete)
{
    Albums a;
    const QString album = a.album(QStringLiteral("A"), {QStringLiteral("P1.jpg"), QStringLiteral("P2.jpg")});
    // The originals and one thumbnail are made read-only for everyone.
    for (const char* name : {"/P1.jpg", "/P2.jpg", "/sFolder/P1jpgsj.jpg"})
        ASSERT_TRUE(QFile::setPermissions(album + QLatin1String(name), QFile::ReadOwner | QFile::ReadOther));
    auto list = std::make_unique<PrintList>();
    AddPicturesToMakerList(*list, a.from(album, {QStringLiteral("P1.jpg"), QStringLiteral("P2.jpg")}), a.work, a.data);
    ASSERT_EQ(list->PrintN, 2);
    for (const char* copy : {"/P1jpg.jpg", "/P2jpg.jpg"})
        EXPECT_TRUE(QFileInfo(a.work + QLatin1String(copy)).permissions() & QFile::WriteOwner) << copy;
    // An empty string from RemoveAllMakerEntries means every file went.
    EXPECT_EQ(RemoveAllMakerEntries(*list, a.work, {}), QString());
    EXPECT_FALSE(QFileInfo::exists(a.work + QStringLiteral("/P1jpg.jpg")));
    EXPECT_FALSE(QFileInfo::exists(a.work + QStringLiteral("/P2jpg.jpg")));
    // Removal leaves the album's own picture read-only.
    EXPECT_EQ(QFileInfo(album + QStringLiteral("/P1.jpg")).permissions() & QFile::WriteOwner, 0);
}

TEST(MakerList, AFileThatCannotBeDeletedIsNamedWithWhy)
{
    Albums a;
    const QString album = a.album(QStringLiteral("A"), {QStringLiteral("P1.jpg"), QStringLiteral("P2.jpg")});
    auto list = std::make_unique<PrintList>();
    AddPicturesToMakerList(*list, a.from(album, {QStringLiteral("P1.jpg"), QStringLiteral("P2.jpg")}), a.work, a.data);
    ASSERT_EQ(list->PrintN, 2);
    const QString info = a.work + QStringLiteral("/sFolder/PrintInfo.afi");
    ASSERT_TRUE(test::writeFile(info, "x"));
    const QString locked = a.work + QStringLiteral("/P1jpg.jpg");
    // The work copy is made read-only for its owner alone, and the test expects it to survive the
    // delete.
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner));
    // The message starts with its heading, then names the locked path with the same reason text
    // that failureReason gives for a permission failure.
    const QString told = RemoveAllMakerEntries(*list, a.work, {info});
    EXPECT_TRUE(told.startsWith(QStringLiteral("次のファイルを削除できませんでした。"))) << told.toStdString();
    EXPECT_TRUE(told.contains(locked)) << told.toStdString();
    EXPECT_TRUE(told.contains(failureReason(FsResult::failure(FsError::Permission, locked)))) << told.toStdString();
    EXPECT_TRUE(QFileInfo::exists(locked));
    // The other copy and the information file still go, and the list is emptied even though one
    // delete failed.
    EXPECT_FALSE(QFileInfo::exists(a.work + QStringLiteral("/P2jpg.jpg")));
    EXPECT_FALSE(QFileInfo::exists(info));
    EXPECT_EQ(list->PrintN, 0);
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner);
    // The information file is already gone here, so a file that no longer exists must not count as
    // a failure.
    EXPECT_EQ(DeleteMakerFiles(a.work, {QStringLiteral("P1.jpg")}, {info}), QString()); // nothing left that fails
}

TEST(MakerList, RemovingMovingAndTypedCopies)
{
    Albums a;
    const QString album =
        a.album(QStringLiteral("A"), {QStringLiteral("P1.jpg"), QStringLiteral("P2.jpg"), QStringLiteral("P3.jpg"),
                                      QStringLiteral("P4.jpg"), QStringLiteral("P5.jpg")});
    auto list = std::make_unique<PrintList>();
    AddPicturesToMakerList(*list,
                           a.from(album, {QStringLiteral("P1.jpg"), QStringLiteral("P2.jpg"), QStringLiteral("P3.jpg"),
                                          QStringLiteral("P4.jpg"), QStringLiteral("P5.jpg")}),
                           a.work, a.data);
    ASSERT_EQ(list->PrintN, 5);
    // Moving entry 0 to slot 3 shifts P2 to P4 up by one, so P2 lands in slot 0; the move back
    // restores the order.
    MoveMakerEntry(*list, 0, 3);
    EXPECT_EQ(list->PrintFileNames[3], QStringLiteral("P1.jpg"));
    EXPECT_EQ(list->PrintFileNames[0], QStringLiteral("P2.jpg"));
    MoveMakerEntry(*list, 3, 0);
    EXPECT_EQ(list->PrintFileNames[0], QStringLiteral("P1.jpg"));

    // The thumbnail of work copy P2jpg.jpg is "P2jpg" plus "jpg" plus "sj.jpg".
    ASSERT_TRUE(QFileInfo::exists(a.work + QStringLiteral("/sFolder/P2jpgjpgsj.jpg")));
    // Removes P2 and P3: P4 moves into slot 1, and slot 3, now past the end, is cleared.
    RemoveMakerEntries(*list, 1, 2, a.work);
    EXPECT_EQ(list->PrintN, 3);
    EXPECT_EQ(list->PrintFileNames[1], QStringLiteral("P4.jpg"));
    EXPECT_TRUE(list->PrintFileNames[3].isEmpty());
    EXPECT_FALSE(QFileInfo::exists(a.work + QStringLiteral("/P2jpg.jpg")));
    EXPECT_FALSE(QFileInfo::exists(a.work + QStringLiteral("/sFolder/P2jpgjpgsj.jpg")));
    EXPECT_TRUE(QFileInfo::exists(a.work + QStringLiteral("/P4jpg.jpg")));
    // Emptying the list deletes what the maker made, its information file included, and
    // leaves a file of the user's in its folders.
    const QString info = a.work + QStringLiteral("/sFolder/PrintInfo.afi");
    // Files the maker did not make: emptying the list has to leave them, and their content
    // unchanged.
    const QStringList users{a.work + QStringLiteral("/memo.txt"), a.work + QStringLiteral("/sFolder/note.jpg")};
    for (const QString& f : users + QStringList{info})
        ASSERT_TRUE(test::writeFile(f, "x"));
    RemoveAllMakerEntries(*list, a.work, {info});
    EXPECT_EQ(list->PrintN, 0);
    EXPECT_EQ(QDir(a.work).entryList(QDir::Files), QStringList{QStringLiteral("memo.txt")});
    EXPECT_EQ(QDir(a.work + QStringLiteral("/sFolder")).entryList(QDir::Files),
              QStringList{QStringLiteral("note.jpg")});
    for (const QString& f : users)
        EXPECT_EQ(test::readFile(f), QByteArray("x")) << f.toStdString();

    // Copies typed as text: 2.5 gives 2 and 3.5 gives 4, so halves go to the even neighbour. 0.5
    // rounds below 1 and 301 is above 300, so both are out of range. Spaces around a number are
    // ignored.
    struct Case
    {
        const char* text;
        CopiesInput result;
        int copies;
    } cases[] = {{"2.5", CopiesInput::Valid, 2},      {"3.5", CopiesInput::Valid, 4},
                 {" 7 ", CopiesInput::Valid, 7},      {"0.5", CopiesInput::OutOfRange, 0},
                 {"301", CopiesInput::OutOfRange, 0}, {"abc", CopiesInput::NotNumeric, 0},
                 {"", CopiesInput::Empty, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int copies = 0;
        EXPECT_EQ(ParseCopies(QString::fromUtf8(c.text), copies), c.result);
        // The copies value is checked only when the text is valid.
        if (c.result == CopiesInput::Valid) {
            EXPECT_EQ(copies, c.copies);
        }
    }
}
