// The main program's writer of album information: the bytes of the control's writer,
// plus the main program's differences (album date from the index picture, hidden sFolder,
// spare values kept, no refusal), and the two folder tests.

#include "app/foundation/albumfiles.h"

#include "control/base/albuminfofiles.h"
#include "control/base/infofileoptions.h"
#include "platform/fs/attributes.h"
#include "platform/text/cp932.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <memory>

#include <unistd.h>

using namespace zv;
using orvi::AlbumInfo;
using orvi::PictureTable;

namespace {

// Gives each test its own album folder under the shared temporary directory, named after the
// argument, and creates it before returning its path.
QString album(const char* name)
{
    const QString folder = zv::test::tempDir() + QLatin1Char('/') + QString::fromUtf8(name);
    QDir().mkpath(folder);
    return folder;
}

// Fills the first n entries of a fresh table, each with a JPEG name, a spare value and a shooting
// date of 38000.5 plus its index, so entry 2 carries 38002.5. With n of 0 the table stays as
// constructed.
std::unique_ptr<PictureTable> pictures(int n)
{
    auto table = std::make_unique<PictureTable>();
    for (int i = 0; i < n; ++i) {
        (*table)[i].FileName = QStringLiteral("IMG_%1.JPG").arg(i);
        (*table)[i].FileType = QStringLiteral("jpg");
        (*table)[i].TakeDate = 38000.5 + i;
        (*table)[i].OpPicInfo3 = QStringLiteral("spare%1").arg(i);
    }
    return table;
}

// The album date is left as the record's default. The caller chooses the picture count and the
// index picture, and the two spare album values are set so the tests can look for them in the
// written text.
AlbumInfo albumWith(int picN, int indexPicNo)
{
    AlbumInfo a;
    a.AlbTitle = QStringLiteral("旅行");
    a.PicN = int16_t(picN);
    a.IndexPicNo = int16_t(indexPicNo);
    a.ExAlbInfo0 = QStringLiteral("spareA");
    a.ExAlbInfo1 = QStringLiteral("spareB");
    return a;
}

// The main program's writer and the control's writer, given the same record and table, must
// produce identical files.
TEST(MainAlbumFiles, WritesTheControlsBytesWithTheIndexPicturesDate)
{
    const QString mine = album("mine");
    const QString control = album("control");
    AlbumInfo a = albumWith(3, 2);
    auto table = pictures(3);
    ASSERT_TRUE(SaveAlbumInfo(mine, a, *table));
    // The index picture is entry 2, whose date is 38000.5 + 2 = 38002.5; the writer stores it back
    // into the caller's record, not just into the file.
    EXPECT_EQ(a.AlbDate, 38002.5); // the caller's record too
    EXPECT_EQ(a.ExAlbInfo0, QVariant(QStringLiteral("spareA")));
    EXPECT_EQ((*table)[1].OpPicInfo3, QVariant(QStringLiteral("spare1")));

    // The control gets a copy of the record taken after the main save, so it starts from the same
    // album date. It also gets its own copy of the table, so neither writer sees changes made by
    // the other.
    AlbumInfo b = a;
    auto copy = std::make_unique<PictureTable>(*table);
    ASSERT_TRUE(orvi::SaveAlbumInfo(control, b, *copy, true, orvi::InfoFileOptions::mainProgram({})).ok());
    // The binary file sits inside sFolder and the text file at the album's top. The non-empty
    // check keeps two failed reads from passing as equal.
    for (const char* file : {"/sFolder/PicInfo3.afi", "/TextPicInfo3.txt"}) {
        SCOPED_TRACE(file);
        const QByteArray bytes = zv::test::readFile(mine + QLatin1String(file));
        EXPECT_FALSE(bytes.isEmpty());
        EXPECT_EQ(bytes, zv::test::readFile(control + QLatin1String(file)));
    }
    // The text file is read back through CP932. Both album-level and picture-level spare values
    // must survive the save.
    const QString text = fromCp932(zv::test::readFile(mine + QStringLiteral("/TextPicInfo3.txt")));
    for (const char* spare : {"spareA", "spareB", "spare0", "spare2"})
        EXPECT_TRUE(text.contains(QLatin1String(spare))) << spare;
    // The folder and the text file are marked hidden, while the binary file inside keeps normal
    // attributes.
    EXPECT_TRUE(fileAttributes(mine + QStringLiteral("/sFolder")) & Attr::Hidden);
    EXPECT_TRUE(fileAttributes(mine + QStringLiteral("/TextPicInfo3.txt")) & Attr::Hidden);
    EXPECT_EQ(fileAttributes(mine + QStringLiteral("/sFolder/PicInfo3.afi")), Attr::Normal);
}

// With no pictures, an index picture number of 5 points at nothing, yet the save succeeds and the
// album date stays 0. Compare the failure when an index of 300 is used with two pictures.
TEST(MainAlbumFiles, AnEmptyAlbumKeepsDateZero)
{
    const QString folder = album("empty");
    AlbumInfo a = albumWith(0, 5);
    auto table = pictures(0);
    ASSERT_TRUE(SaveAlbumInfo(folder, a, *table));
    EXPECT_EQ(a.AlbDate, 0);
    AlbumInfo back;
    auto readBack = std::make_unique<PictureTable>();
    // The reader sets this flag as an out value; the test does not check it.
    bool old = false;
    EXPECT_EQ(orvi::OpenAlbumInfo(folder, back, *readBack, old), orvi::kInfoPicInfo3);
    EXPECT_EQ(back.PicN, 0);
}

// The four older files are made read-only first, so their removal shows that it overrides that
// attribute.
TEST(MainAlbumFiles, OlderFilesGoOnlyAfterASuccessfulSave)
{
    const QString folder = album("older");
    const QStringList older{QStringLiteral("/sFolder/PicInfo2.afi"), QStringLiteral("/sFolder/PicInfo.afi"),
                            QStringLiteral("/TextPicInfo2.txt"), QStringLiteral("/TextPicInfo.txt")};
    for (const QString& f : older) {
        ASSERT_TRUE(zv::test::writeFile(folder + f, "old"));
        setFileAttributes(folder + f, Attr::ReadOnly);
    }
    // An index picture outside the table with date 0 fails before anything is written.
    AlbumInfo bad = albumWith(2, 300);
    auto table = pictures(2);
    // The failed save leaves the caller's date untouched and writes no new binary file.
    EXPECT_FALSE(SaveAlbumInfo(folder, bad, *table));
    EXPECT_EQ(bad.AlbDate, 0);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/sFolder/PicInfo3.afi")));
    for (const QString& f : older)
        EXPECT_TRUE(QFileInfo::exists(folder + f)) << f.toStdString();

    // Index picture 0 gives the date 38000.5, and this time the save goes through, so all four
    // older files are removed.
    AlbumInfo good = albumWith(2, 0);
    ASSERT_TRUE(SaveAlbumInfo(folder, good, *table));
    for (const QString& f : older)
        EXPECT_FALSE(QFileInfo::exists(folder + f)) << f.toStdString();
    // A read-only former file is rewritten; a missing album folder fails.
    setFileAttributes(folder + QStringLiteral("/sFolder/PicInfo3.afi"), Attr::ReadOnly);
    EXPECT_TRUE(SaveAlbumInfo(folder, good, *table));
    // The writer does not create a missing album folder, so saving there reports failure.
    EXPECT_FALSE(SaveAlbumInfo(folder + QStringLiteral("/missing"), good, *table));
}

// A text information file and an empty sFolder are not enough; only a visible binary file inside
// sFolder marks an album.
TEST(MainAlbumFiles, IsAlbumFolderCountsOnlyBinaryFiles)
{
    const QString textOnly = album("textOnly");
    ASSERT_TRUE(zv::test::writeFile(textOnly + QStringLiteral("/TextPicInfo3.txt"), "x"));
    QDir().mkpath(textOnly + QStringLiteral("/sFolder"));
    EXPECT_FALSE(IsAlbumFolder(textOnly));

    // The mixed case in the file names and in SFOLDER shows that matching ignores case. A hidden
    // folder still counts, but a hidden file does not.
    for (const char* name : {"PicInfo3.afi", "picinfo2.AFI", "PicInfo.afi"}) {
        const QString folder = album(name);
        ASSERT_TRUE(zv::test::writeFile(folder + QStringLiteral("/SFOLDER/") + QLatin1String(name), "x"));
        setFileAttributes(folder + QStringLiteral("/SFOLDER"), Attr::Hidden);
        EXPECT_TRUE(IsAlbumFolder(folder)) << name;
        setFileAttributes(folder + QStringLiteral("/SFOLDER/") + QLatin1String(name), Attr::Hidden);
        EXPECT_FALSE(IsAlbumFolder(folder)) << name << " hidden";
    }
    EXPECT_FALSE(IsAlbumFolder(album("plain")));
    EXPECT_FALSE(IsAlbumFolder(QString()));
}

// After the check, the folder must still be there and must be the only entry in the temporary
// directory, so the test leaves nothing renamed or extra behind.
TEST(MainAlbumFiles, CanRenameFolder)
{
    const QString folder = album("renamable");
    EXPECT_TRUE(CanRenameFolder(folder));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(QDir(zv::test::tempDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"renamable"});

    ASSERT_TRUE(zv::test::writeFile(zv::test::tempDir() + QStringLiteral("/file.txt"), "x"));
    EXPECT_FALSE(CanRenameFolder(zv::test::tempDir() + QStringLiteral("/file.txt")));
    EXPECT_FALSE(CanRenameFolder(zv::test::tempDir() + QStringLiteral("/missing")));
    EXPECT_FALSE(CanRenameFolder(QString()));
    EXPECT_FALSE(CanRenameFolder(QStringLiteral("/")));
    EXPECT_FALSE(CanRenameFolder(QStringLiteral("/proc"))); // a mount point
}

// The result depends on write permission on the parent folder: without it the check fails, and
// once permission is restored it succeeds.
TEST(MainAlbumFiles, CanRenameFolderRespectsTheFolderAbove)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser renames anything";
    const QString locked = zv::test::tempDir() + QStringLiteral("/locked");
    QDir().mkpath(locked + QStringLiteral("/album"));
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(CanRenameFolder(locked + QStringLiteral("/album")));
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(CanRenameFolder(locked + QStringLiteral("/album")));
}

} // namespace
