// Titles and comments survive what the disk and the host do to an album: file times with
// fractions of a second, information folders without write permission, a folder move that
// merges two albums, a picture file damaged in place, a stock folder whose album is gone.

#include "platform/fs/attributes.h"
#include "tests/control/scenarios/hostfixture.h"
#include "tests/control/spareuser.h"

#include <QDirIterator>

namespace {

using namespace orvi;
using namespace orvi::scenario;
using orvi::test::runUnprivileged;
using zv::DriveType;

class KeepInformation : public HostScenario
{
protected:
    // A picture file of the album with the given modification time.
    void addFile(const QString& album, const QString& name, const QDateTime& modified, unsigned colour = 0x405060)
    {
        writePicture(album + QLatin1Char('/') + name, zv::test::tinyJpeg(8, 6, colour), modified);
    }

    // Opens, sets the album title and the pictures' titles (in order), closes.
    void entitle(const QString& album, const QString& title, const QStringList& titles, int16_t bMode = 0)
    {
        open(album, bMode);
        ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
        orvi().setAlbTitle(title);
        for (int16_t i = 0; i < titles.size() && i < orvi().PicN(); ++i)
            orvi().setTitle(i, titles[i]);
        ASSERT_TRUE(orvi().AlbumClose());
    }

    QDateTime at(int hour, int minute, int second, int ms) const
    {
        return QDateTime(QDate(2026, 5, 2), QTime(hour, minute, second, ms));
    }

    // The test's whole folder (HOME, data and work folders).
    static QString testRoot() { return QFileInfo(zv::test::tempDir()).absolutePath(); }
};

// A picture copied onto ext4 keeps the fraction of its time: added at 10:00:00.7, it is still
// the same picture at the next open, with its title.
TEST_F(KeepInformation, PictureAddedWithAFractionOfASecondKeepsItsTitle)
{
    const QString album = makeAlbum(base + QStringLiteral("/Pictures/夕日"), 1);
    open(album);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    addFile(album, QStringLiteral("IMG_0100.jpg"), at(10, 0, 0, 700));
    orvi().AddNewPicFile(1, {album + QStringLiteral("/IMG_0100.jpg")});
    ASSERT_EQ(orvi().PicN(), 2);
    orvi().setTitle(1, QStringLiteral("海に沈む"));
    ASSERT_TRUE(orvi().AlbumClose());

    quitProgram();
    control = startProgram();
    open(album);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    ASSERT_EQ(orvi().PicN(), 2);
    EXPECT_EQ(orvi().FileName(1), QStringLiteral("IMG_0100.jpg"));
    EXPECT_EQ(orvi().Title(1), QStringLiteral("海に沈む"));
    EXPECT_FALSE(orvi().InvDispFile(1));
    EXPECT_FALSE(orvi().Edited());
    ASSERT_TRUE(orvi().AlbumClose());
    EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char('|')).toStdString();
}

// Moved into the stock, an album takes in the pictures that arrived meanwhile in listing
// order; whatever the fractions of their times, the next steps keep that order and the
// pictures' information.
TEST_F(KeepInformation, AlbumMovedIntoTheStockKeepsItsPicturesInOrder)
{
    const QString root = base + QStringLiteral("/media/usb");
    const QString album = makeAlbum(root + QStringLiteral("/photos"), 2);
    drives.fake.addDrive(root, DriveType::Removable, 0x77, QStringLiteral("STICK"));
    entitle(album, QStringLiteral("旅"), {QStringLiteral("一"), QStringLiteral("二")});

    addFile(album, QStringLiteral("IMG_0000.jpg"), at(9, 0, 0, 700), 0x112233);
    addFile(album, QStringLiteral("IMG_0003.jpg"), at(9, 30, 0, 200), 0x332211);
    open(album, 1);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    ASSERT_EQ(orvi().AlbOpenMode(), QStringLiteral("Temporary"));
    EXPECT_EQ(fileNames(), (QStringList{QStringLiteral("IMG_0001.jpg"), QStringLiteral("IMG_0002.jpg"),
                                        QStringLiteral("IMG_0000.jpg"), QStringLiteral("IMG_0003.jpg")}));
    EXPECT_EQ(orvi().Title(1), QStringLiteral("二"));
    orvi().setTitle(2, QStringLiteral("三"));
    ASSERT_TRUE(orvi().AlbumClose());

    open(album, 1);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    EXPECT_EQ(orvi().FileName(2), QStringLiteral("IMG_0000.jpg"));
    EXPECT_EQ(orvi().Title(2), QStringLiteral("三"));
    ASSERT_TRUE(orvi().AlbumClose());
    EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char('|')).toStdString();
}

// An album copied from a CD with its modes kept: its information folders and files are
// read-only, but they are the user's own; the open with a new picture and the save of a
// session's edits write into them all the same.
TEST_F(KeepInformation, ReadOnlyInformationFoldersOfTheUsersOwnAreWritten)
{
    bool passed = false;
    const bool ran = runUnprivileged(
        testRoot(),
        [&] {
            const QString album = makeAlbum(base + QStringLiteral("/Pictures/CD"), 2);
            entitle(album, QStringLiteral("CDから"), {QStringLiteral("最初")});
            for (const QString& folder : {QStringLiteral("/sFolder"), QStringLiteral("/rFolder")})
                ASSERT_TRUE(QFile::setPermissions(album + folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                                      QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                                      QFileDevice::ReadOther | QFileDevice::ExeOther));
            for (const QString& file : {QStringLiteral("/sFolder/PicInfo3.afi"), QStringLiteral("/TextPicInfo3.txt")})
                ASSERT_TRUE(QFile::setPermissions(album + file, QFileDevice::ReadOwner | QFileDevice::ReadOther));
            addFile(album, QStringLiteral("IMG_0003.jpg"), shotAt.addSecs(600));

            open(album);
            ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
            EXPECT_EQ(orvi().AlbOpenMode(), QStringLiteral("Writable"));
            ASSERT_EQ(orvi().PicN(), 3);
            EXPECT_TRUE(exists(album + QStringLiteral("/sFolder/IMG_0003jpgsj.jpg")));
            orvi().setTitle(1, QStringLiteral("二枚目"));
            EXPECT_TRUE(orvi().AlbumClose());
            EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char('|')).toStdString();

            const Seen seen = peek(album);
            EXPECT_EQ(seen.title, QStringLiteral("CDから"));
            EXPECT_EQ(seen.titles, (QStringList{QStringLiteral("最初"), QStringLiteral("二枚目"), QString()}));
            // The text file kept its hidden mark.
            EXPECT_TRUE(zv::fileAttributes(album + QStringLiteral("/TextPicInfo3.txt")) & zv::Attr::Hidden);
        },
        passed);
    if (!ran)
        GTEST_SKIP() << "the test's folders cannot be given to a user without privileges";
    EXPECT_TRUE(passed);
}

// Copies a folder tree over another as the shell's merging move does (files of the same name
// replaced), then removes the source.
void mergeMove(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(path, target)) << target.toStdString();
    }
    QDir(from).removeRecursively();
}

// The host moves a folder of two albums onto a folder that holds two albums of the same
// names. Before the move it saves each destination's information file in its work folder
// (numbered by the album's place in its list); the move replaces the destinations' files
// with the sources'; the control then merges each saved file back.
TEST_F(KeepInformation, FolderMoveMergesBothDestinationsWithTheirFormerTitles)
{
    const QStringList albums{QStringLiteral("春"), QStringLiteral("夏")};
    const QString source = base + QStringLiteral("/old/2026");
    const QString target = base + QStringLiteral("/new/2026");
    for (const QString& name : albums) {
        const QString dst = makeAlbum(target + QLatin1Char('/') + name, 2);
        entitle(dst, name + QStringLiteral("の写真"), {name + QStringLiteral("1"), name + QStringLiteral("2")});
        const QString src = source + QLatin1Char('/') + name;
        QDir().mkpath(src);
        addFile(src, QStringLiteral("DSC_0001.jpg"), shotAt.addSecs(3600), 0x101010);
        entitle(src, name + QStringLiteral("の追加"), {name + QStringLiteral("追加")});
    }
    const QString work = dataFolder + QStringLiteral("/MoveWorkFolder");
    ASSERT_TRUE(QDir().mkpath(work));
    QStringList backups;
    for (int i = 0; i < albums.size(); ++i) {
        backups << work + QStringLiteral("/%1PicInfo3.afi").arg(i, 4, 10, QLatin1Char('0'));
        ASSERT_TRUE(QFile::copy(target + QLatin1Char('/') + albums[i] + QStringLiteral("/sFolder/PicInfo3.afi"),
                                backups.last()));
    }
    mergeMove(source, target);

    for (int i = 0; i < albums.size(); ++i) {
        EXPECT_TRUE(orvi().MoveAlbInfo(2, source + QLatin1Char('/') + albums[i], target + QLatin1Char('/') + albums[i],
                                       true, -1, backups[i]));
        // The other album's backup is untouched.
        for (const QString& backup : backups)
            EXPECT_TRUE(exists(backup)) << backup.toStdString();
    }
    for (const QString& name : albums) {
        const Seen seen = peek(target + QLatin1Char('/') + name);
        EXPECT_EQ(seen.title, name + QStringLiteral("の追加"));
        EXPECT_EQ(seen.files, (QStringList{QStringLiteral("IMG_0001.jpg"), QStringLiteral("IMG_0002.jpg"),
                                           QStringLiteral("DSC_0001.jpg")}));
        EXPECT_EQ(seen.titles,
                  (QStringList{name + QStringLiteral("1"), name + QStringLiteral("2"), name + QStringLiteral("追加")}));
    }
    EXPECT_TRUE(zv::test::prompt().shown().isEmpty());
    EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char('|')).toStdString();
}

// A picture file damaged in place (same length and time, its data garbage) cannot give a
// thumbnail; the picture keeps its record, title and place in the album.
TEST_F(KeepInformation, PictureWhoseFileWasDamagedKeepsItsTitle)
{
    const QString album = makeAlbum(base + QStringLiteral("/Pictures/傷"), 3);
    entitle(album, QStringLiteral("傷"), {QStringLiteral("一"), QStringLiteral("壊れる"), QStringLiteral("三")});
    const QString damaged = album + QStringLiteral("/IMG_0002.jpg");
    const QByteArray garbage(int(QFileInfo(damaged).size()), '\x5a');
    writePicture(damaged, garbage, shotAt.addSecs(120));
    QFile::remove(album + QStringLiteral("/sFolder/IMG_0002jpgs.jpg"));
    QFile::remove(album + QStringLiteral("/sFolder/IMG_0002jpgsj.jpg"));

    open(album);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    ASSERT_EQ(orvi().PicN(), 3);
    EXPECT_EQ(orvi().FileName(1), QStringLiteral("IMG_0002.jpg"));
    EXPECT_EQ(orvi().Title(1), QStringLiteral("壊れる"));
    EXPECT_EQ(orvi().ThumbW(1), 0);
    ASSERT_TRUE(orvi().AlbumClose());
    EXPECT_EQ(peek(album).titles, (QStringList{QStringLiteral("一"), QStringLiteral("壊れる"), QStringLiteral("三")}));
    EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char('|')).toStdString();
}

// The host brings a stock folder home before deleting an album folder that is already gone:
// the information has nowhere to go, so the stock folder and its row stay.
TEST_F(KeepInformation, StockFolderStaysWhenItsAlbumFolderIsGone)
{
    const QString album = makeAlbum(base + QStringLiteral("/Pictures/消えた"), 2);
    entitle(album, QStringLiteral("消えた"), {QStringLiteral("残す")}, 1);
    ASSERT_EQ(orvi().StockN(), 1);
    const QString stock = orvi().SearchStockFolder(album);
    ASSERT_FALSE(stock.isEmpty());
    // Only the text information file is left in the stock folder; it holds everything.
    QDir(stock + QStringLiteral("/sFolder")).removeRecursively();
    QDir(stock + QStringLiteral("/rFolder")).removeRecursively();
    QDir(album).removeRecursively();

    EXPECT_TRUE(orvi().MoveStockFolder(1, album));
    EXPECT_EQ(orvi().StockN(), 1);
    EXPECT_TRUE(exists(stock + QStringLiteral("/TextPicInfo3.txt")));
}

// A save killed half-way leaves its temporary files in the album; the next open removes them,
// and only them.
TEST_F(KeepInformation, OpenRemovesTheTemporariesOfASaveCutShort)
{
    const QString album = makeAlbum(base + QStringLiteral("/Pictures/中断"), 2);
    entitle(album, QStringLiteral("中断"), {QStringLiteral("一")});
    const QStringList strays{QStringLiteral("/TextPicInfo3.txt.AbCdEf"), QStringLiteral("/.hidden.XyZabc"),
                             QStringLiteral("/sFolder/.hidden.QwErTy")};
    const QString mine = QStringLiteral("/TextPicInfo3.txt.mine");
    for (const QString& name : strays + QStringList{mine})
        ASSERT_TRUE(zv::test::writeFile(album + name, "x"));

    open(album);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    for (const QString& name : strays)
        EXPECT_FALSE(exists(album + name)) << name.toStdString();
    EXPECT_TRUE(exists(album + mine));
    EXPECT_EQ(orvi().Title(0), QStringLiteral("一"));
    ASSERT_TRUE(orvi().AlbumClose());
}

} // namespace
