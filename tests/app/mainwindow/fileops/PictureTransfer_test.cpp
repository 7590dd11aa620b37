/*
 * Tests the picture transfer operations MoveCopyDeletePictures and MovePicturesToChosenFolder on
 * real folders built by the TransferAlbums fixture. A test opens a source album with openSource,
 * often builds a target with makeAlbum, and queues answers for the scripted prompt, which are used
 * in the order the boxes appear. It then runs one transfer and checks the files and thumbnails on
 * disk, the target's information read back with readInfo, the open album's records and the host's
 * recorded calls. As these tests use it, the first argument 1 sends pictures to the trash, 2 moves
 * and 3 copies; the second equals the number of picture indices passed.
 */
#include "tests/app/mainwindow/fileops/picturetransferfixture.h"

#include "platform/text/datevalue.h"

#include "platform/fs/fileops.h"
#include "platform/fs/safewrite.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <functional>

#include <sys/mount.h>

namespace zv {
namespace {

using test::TransferAlbums;

// A small file system of its own mounted in the test's folder, which the test fills to the
// last byte; not mounted (empty path) where the test may not mount one.
struct SmallDisk
{
    // Stays empty when the mount fails; callers test this and skip.
    QString path;
    explicit SmallDisk(const QString& at)
    {
        QDir().mkpath(at);
        // A 512 KiB tmpfs needs the right to mount, which a normal user lacks. On failure path is
        // left empty, so the destructor unmounts nothing.
        if (::mount("zvsmall", QFile::encodeName(at).constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=512k") == 0)
            path = at;
    }
    ~SmallDisk()
    {
        // Only a disk this object mounted is unmounted. MNT_DETACH lets the unmount go ahead even
        // if a file on it is still open.
        if (!path.isEmpty())
            ::umount2(QFile::encodeName(path).constData(), MNT_DETACH);
    }
    // Copying is deleted so that two objects never unmount the same mount.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    // Write to the disk's root until it is full; if the filler file cannot be opened, the disk is
    // left as it was.
    void fill() const
    {
        QFile filler(path + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(4096, 'x');
        // QFile buffers its writes, so a write can report a full block while the bytes are still
        // in memory; the flush makes a full disk show up as a failure that ends the loop.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
};

// Titles of every box the scripted prompt has shown, in the order they were shown.
QStringList titles(const ScriptedPrompt& p)
{
    QStringList out;
    for (const auto& s : p.shown())
        out.append(s.title);
    return out;
}

// Source pictures are named IMG_000(n+1), so indices 1, 2 and 4 of 5 are IMG_0002, IMG_0003 and
// IMG_0005. Their records must follow the target's 10 records at rows 10 to 12, giving a count of
// 13.
TEST_F(TransferAlbums, MovingThreePicturesAppendsTheirRecordsToTheTargetAlbum)
{
    const QString target = base + QStringLiteral("/target");
    makeAlbum(target, QStringLiteral("T_"), 10);
    openSource(5);
    for (int16_t i : {1, 2, 4}) {
        orvi().setTitle(i, QStringLiteral("題%1").arg(i));
        orvi().setComment(i, QStringLiteral("説明%1").arg(i));
    }
    // Taken before the transfer, while the three records are still in the open album.
    const int32_t sizeMoved = orvi().FileSize(1) + orvi().FileSize(2) + orvi().FileSize(4);
    // The only box expected after a move succeeds asks whether to open the target; Cancel keeps
    // the source open.
    test::prompt().queueAnswer(MsgResult::Cancel); // do not open the target

    ASSERT_TRUE(transfer->MoveCopyDeletePictures(2, 3, {1, 2, 4}, target));

    auto album = std::make_unique<orvi::AlbumInfo>();
    auto pics = std::make_unique<orvi::PictureTable>();
    ASSERT_EQ(readInfo(target, *album, *pics), 1);
    ASSERT_EQ(album->PicN, 13);
    const QStringList moved{"IMG_0002.jpg", "IMG_0003.jpg", "IMG_0005.jpg"};
    for (int k = 0; k < 3; ++k) {
        // Row 10 + k; k = 2 is the record of index 4, so its title is 題4, while k = 0 and 1 carry
        // 題1 and 題2.
        const orvi::PictureInfo& rec = (*pics)[size_t(10 + k)];
        EXPECT_EQ(rec.FileName, moved[k]);
        EXPECT_EQ(rec.Title, QStringLiteral("題%1").arg(k == 2 ? 4 : k + 1));
        EXPECT_TRUE(exists(target + QLatin1Char('/') + moved[k]));
        EXPECT_FALSE(exists(source + QLatin1Char('/') + moved[k]));
        EXPECT_TRUE(exists(thumb(target, moved[k])));
        EXPECT_TRUE(exists(thumb(target, moved[k], "j.jpg")));
        EXPECT_FALSE(exists(thumb(source, moved[k])));
    }
    // The open album lost the three records only after the target was written.
    EXPECT_EQ(orvi().PicN(), 2);
    // Of the five records, index 0 (IMG_0001) and index 3 (IMG_0004) stay, in their old order.
    EXPECT_EQ(orvi().FileName(0), QStringLiteral("IMG_0001.jpg"));
    EXPECT_EQ(orvi().FileName(1), QStringLiteral("IMG_0004.jpg"));
    EXPECT_TRUE(state.AlbEdited);
    // Cancel: the target's book shows its new count; the source is recorded as it is now.
    ASSERT_EQ(shelves.books.size(), 1);
    EXPECT_EQ(shelves.books[0].AlbFolder, target);
    EXPECT_EQ(shelves.books[0].PicN, 13);
    EXPECT_TRUE(host->calls.contains(QStringLiteral("UpdateAlbumRecords")));
    EXPECT_EQ(host->ended, 1);
    EXPECT_EQ(titles(test::prompt()), QStringList{QStringLiteral("移動先のアルバムオープン")});
    (void)sizeMoved;
    // At least the moved bytes, because the target also counts its own 10 pictures.
    EXPECT_GE(album->TotalSize, sizeMoved);
}

// A move into a folder that does not exist yet creates an album whose records are only the moved
// pictures, in the order they were listed.
TEST_F(TransferAlbums, MovingIntoANewFolderMakesInformationOfTheMovedPicturesOnly)
{
    openSource(3);
    const double shot = dateValueFromDateTime(QDateTime(QDate(2021, 5, 3), QTime(10, 0, 0)));
    orvi().setTakeDate(2, shot);
    const QString target = base + QStringLiteral("/new album");
    test::prompt().queueAnswer(MsgResult::Cancel);

    // The list {2, 0} puts IMG_0003 first, so its record is row 0 and its shooting date becomes
    // the album date.
    ASSERT_TRUE(transfer->MoveCopyDeletePictures(2, 2, {2, 0}, target));

    auto album = std::make_unique<orvi::AlbumInfo>();
    auto pics = std::make_unique<orvi::PictureTable>();
    ASSERT_EQ(readInfo(target, *album, *pics), 1);
    EXPECT_EQ(album->PicN, 2);
    EXPECT_EQ(album->IndexPicNo, 0);
    EXPECT_EQ(album->AlbDate, shot); // the first listed picture's shooting date
    EXPECT_TRUE(album->AlbTitle.isEmpty());
    EXPECT_EQ((*pics)[0].FileName, QStringLiteral("IMG_0003.jpg"));
    EXPECT_EQ((*pics)[1].FileName, QStringLiteral("IMG_0001.jpg"));
    EXPECT_TRUE(exists(target + QStringLiteral("/pFolder")));
    // One of the three source records remains.
    EXPECT_EQ(orvi().PicN(), 1);
}

// The target's existing file differs from IMG_0001.jpg only in case, yet it counts as a clash. The
// offered name appends [1] before the extension, and button 2 is the default.
TEST_F(TransferAlbums, CopyNumbersClashingNamesAfterTheQuestionAndLeavesTheAlbumAlone)
{
    const QString target = base + QStringLiteral("/plain");
    QDir().mkpath(target);
    ASSERT_TRUE(test::writeFile(target + QStringLiteral("/img_0001.JPG"), test::tinyJpeg(8, 8)));
    openSource(2);
    orvi().setTitle(0, QStringLiteral("元"));
    const QByteArray before = test::readFile(target + QStringLiteral("/img_0001.JPG"));

    // Declined: nothing is copied.
    test::prompt().queueAnswer(MsgResult::Cancel);
    // Declining the rename question stops the copy before any file or information folder is
    // written.
    EXPECT_FALSE(transfer->MoveCopyDeletePictures(3, 2, {0, 1}, target));
    EXPECT_FALSE(exists(target + QStringLiteral("/IMG_0002.jpg")));
    EXPECT_FALSE(exists(target + QStringLiteral("/sFolder")));
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("同名確認と名前変更"));
    EXPECT_TRUE(test::prompt().shown()[0].text.contains(QStringLiteral("変更後のファイル名 : IMG_0001[1].jpg")));
    EXPECT_EQ(test::prompt().shown()[0].defaultButton, 2);

    test::prompt().clear();
    // Two boxes now: the rename question, then the question about opening the target.
    test::prompt().queueAnswer(MsgResult::OK);     // numbered names
    test::prompt().queueAnswer(MsgResult::Cancel); // do not open
    ASSERT_TRUE(transfer->MoveCopyDeletePictures(3, 2, {0, 1}, target));
    // The existing file keeps its bytes; the copy goes under the numbered name.
    EXPECT_EQ(test::readFile(target + QStringLiteral("/img_0001.JPG")), before);
    EXPECT_TRUE(exists(target + QStringLiteral("/IMG_0001[1].jpg")));
    EXPECT_TRUE(exists(thumb(target, QStringLiteral("IMG_0001[1].jpg"))));
    EXPECT_TRUE(exists(target + QStringLiteral("/IMG_0002.jpg")));
    auto album = std::make_unique<orvi::AlbumInfo>();
    auto pics = std::make_unique<orvi::PictureTable>();
    ASSERT_EQ(readInfo(target, *album, *pics), 1);
    EXPECT_EQ(album->PicN, 2);
    EXPECT_EQ((*pics)[0].FileName, QStringLiteral("IMG_0001[1].jpg"));
    // The copied record keeps its title under its new file name.
    EXPECT_EQ((*pics)[0].Title, QStringLiteral("元"));
    // The copy leaves the open album and its files as they were.
    EXPECT_EQ(orvi().PicN(), 2);
    EXPECT_TRUE(exists(source + QStringLiteral("/IMG_0001.jpg")));
    EXPECT_TRUE(exists(thumb(source, QStringLiteral("IMG_0001.jpg"))));
    EXPECT_FALSE(state.AlbEdited);
    // A copy into a folder without information renews its node and the shelves only.
    EXPECT_TRUE(host->calls.contains(QStringLiteral("UpdateFolderNodeImage ") + target));
    EXPECT_EQ(shelves.books.size(), 1);
}

// When the target's information cannot be written after the pictures moved, the transfer puts the
// pictures and thumbnails back. The source keeps all three records and the target keeps its old
// information.
TEST_F(TransferAlbums, TargetInformationThatCannotBeWrittenPutsTheFilesBack)
{
    const QString target = base + QStringLiteral("/target");
    makeAlbum(target, QStringLiteral("T_"), 2);
    // The text information file cannot be replaced: a folder stands in its place.
    QFile::remove(target + QStringLiteral("/TextPicInfo3.txt"));
    // The folder holds a child, so it is not empty and a file cannot be put in its place.
    QDir().mkpath(target + QStringLiteral("/TextPicInfo3.txt/x"));
    openSource(3);

    EXPECT_FALSE(transfer->MoveCopyDeletePictures(2, 2, {0, 2}, target));

    for (const char* name : {"IMG_0001.jpg", "IMG_0003.jpg"}) {
        EXPECT_TRUE(exists(source + QLatin1Char('/') + QLatin1String(name))) << name;
        EXPECT_TRUE(exists(thumb(source, QLatin1String(name)))) << name;
        EXPECT_FALSE(exists(target + QLatin1Char('/') + QLatin1String(name))) << name;
    }
    EXPECT_EQ(orvi().PicN(), 3);
    auto album = std::make_unique<orvi::AlbumInfo>();
    auto pics = std::make_unique<orvi::PictureTable>();
    ASSERT_EQ(readInfo(target, *album, *pics), 1);
    EXPECT_EQ(album->PicN, 2); // the target's information as it was
    ASSERT_FALSE(test::prompt().shown().isEmpty());
    EXPECT_TRUE(test::prompt().shown().last().text.contains(QStringLiteral("元に戻しました")));
    EXPECT_EQ(host->ended, 1);
}

// A target whose information cannot be read is refused before anything moves. The truncated binary
// file stays byte for byte as it was, and one box is shown.
TEST_F(TransferAlbums, UnreadableTargetInformationIsNeverReplaced)
{
    const QString target = base + QStringLiteral("/target");
    makeAlbum(target, QStringLiteral("T_"), 2);
    // A cut binary file and no text file: the information cannot be read.
    QFile::remove(target + QStringLiteral("/TextPicInfo3.txt"));
    const QString afi = target + QStringLiteral("/sFolder/PicInfo3.afi");
    // Keeping the first 300 bytes makes the binary file cut short.
    const QByteArray cut = test::readFile(afi).left(300);
    ASSERT_TRUE(test::writeFile(afi, cut));
    openSource(1);
    EXPECT_FALSE(transfer->MoveCopyDeletePictures(2, 1, {0}, target));
    EXPECT_TRUE(exists(source + QStringLiteral("/IMG_0001.jpg")));
    EXPECT_EQ(test::readFile(afi), cut);
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("移動先のフォルダ確認"));
}

// Answering OK to the open question opens the target in place of the source. The shelves then hold
// the source's book with one picture left.
TEST_F(TransferAlbums, MoveAnsweredOkOpensTheTargetAlbum)
{
    const QString target = base + QStringLiteral("/target");
    makeAlbum(target, QStringLiteral("T_"), 1);
    openSource(2);
    test::prompt().queueAnswer(MsgResult::OK);
    ASSERT_TRUE(transfer->MoveCopyDeletePictures(2, 1, {1}, target));
    EXPECT_TRUE(host->calls.contains(QStringLiteral("OpenAlbum ") + target));
    EXPECT_TRUE(host->calls.contains(QStringLiteral("UpdateFolderNodeImage ") + source));
    ASSERT_TRUE(orvi().AlbOpened());
    EXPECT_EQ(orvi().PicN(), 2); // the target's picture and the one moved in
    ASSERT_EQ(shelves.books.size(), 1);
    EXPECT_EQ(shelves.books[0].AlbFolder, source); // the source's book without the moved picture
    EXPECT_EQ(shelves.books[0].PicN, 1);
}

// The delete operation asks first. A Cancel leaves files and records alone; an OK sends indices 1
// and 2 (IMG_0002, IMG_0003) to the desktop trash and removes their records.
TEST_F(TransferAlbums, DeleteSendsThePictureFilesToTheTrashAndRemovesTheirRecords)
{
    openSource(4);
    // Index picture 2 is among the deleted pictures, so afterwards it must fall back to 0.
    orvi().setIndexPicNo(2);
    const QString picture = source + QStringLiteral("/IMG_0003.jpg");

    test::prompt().queueAnswer(MsgResult::Cancel); // the trash question declined
    // The target argument names the trash rather than a folder.
    EXPECT_FALSE(transfer->MoveCopyDeletePictures(1, 2, {1, 2}, QStringLiteral("TrashBox")));
    EXPECT_TRUE(exists(picture));
    EXPECT_EQ(orvi().PicN(), 4);

    test::prompt().queueAnswer(MsgResult::OK);
    ASSERT_TRUE(transfer->MoveCopyDeletePictures(1, 2, {1, 2}, QStringLiteral("TrashBox")));
    EXPECT_FALSE(exists(picture));
    EXPECT_FALSE(exists(source + QStringLiteral("/IMG_0002.jpg")));
    EXPECT_FALSE(exists(thumb(source, QStringLiteral("IMG_0003.jpg"))));
    EXPECT_EQ(orvi().PicN(), 2);
    EXPECT_EQ(orvi().IndexPicNo(), 0); // the index picture was among them
    EXPECT_TRUE(state.AlbEdited);
    EXPECT_TRUE(host->calls.contains(QStringLiteral("refreshTreeNode ") + source));
    // The file is in the desktop's trash, not gone for good.
    QStringList trashed = QDir(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files")).entryList();
    EXPECT_TRUE(trashed.contains(QStringLiteral("IMG_0003.jpg"))) << trashed.join(',').toStdString();
}

// Each refusal shows exactly one box (none when no album is open), leaves the source and its
// records alone and ends the host's pending operation once. Four refusals plus the first give 5
// endings.
TEST_F(TransferAlbums, RefusalsChangeNothingAndEndThePendingOperation)
{
    // No album open.
    EXPECT_FALSE(transfer->MoveCopyDeletePictures(2, 1, {0}, base + QStringLiteral("/t")));
    EXPECT_EQ(host->ended, 1);
    EXPECT_TRUE(test::prompt().shown().isEmpty());

    openSource(2);
    struct Case
    {
        int op;
        QString target;
        QString title;
    };
    // The host reports this folder as locked, which the transfer refuses as a copy target.
    host->locked = QStringList{base + QStringLiteral("/locked")};
    QDir().mkpath(base + QStringLiteral("/locked"));
    // In order: a system folder, the source album's own folder, the locked folder, and a target
    // whose parent does not exist.
    const QList<Case> cases{
        {2, QStringLiteral("/usr/share/photos"), QStringLiteral("ファイルの移動/コピーの制限")},
        {2, source, QStringLiteral("画像ファイル移動")},
        {3, base + QStringLiteral("/locked"), QStringLiteral("コピー先のフォルダ確認")},
        {2, base + QStringLiteral("/no/such/parent"), QStringLiteral("移動先ドライブ書き込みチェック")},
    };
    for (const Case& c : cases) {
        test::prompt().clear();
        EXPECT_FALSE(transfer->MoveCopyDeletePictures(c.op, 1, {0}, c.target)) << c.target.toStdString();
        ASSERT_EQ(test::prompt().shown().size(), 1) << c.target.toStdString();
        EXPECT_EQ(test::prompt().shown()[0].title, c.title) << c.target.toStdString();
        EXPECT_EQ(orvi().PicN(), 2);
        EXPECT_TRUE(exists(source + QStringLiteral("/IMG_0001.jpg")));
    }
    // One ending for the call with no album open and one for each of the four cases.
    EXPECT_EQ(host->ended, 1 + 4);
    // Every box stood over views kept drawn, and they went back to normal drawing.
    EXPECT_FALSE(host->refreshed.isEmpty());
    EXPECT_FALSE(host->refreshed.last());
}

// A move into an album whose disk is full is refused for the lack of room, not as a drive
// that cannot be written; nothing moves.
TEST_F(TransferAlbums, AMoveOntoAFullDiskGivesTheFreeSpaceMessage)
{
    // Skipped rather than failed where tmpfs cannot be mounted.
    SmallDisk disk(base + QStringLiteral("/small"));
    if (disk.path.isEmpty())
        GTEST_SKIP() << "may not mount a file system here";
    const QString target = disk.path + QStringLiteral("/target");
    makeAlbum(target, QStringLiteral("T_"), 1);
    openSource(2);
    // Filled only after the target album and source exist, so that building them still had room.
    disk.fill();

    // The full disk must be reported with the free space message under the target folder check
    // title, not as a drive that cannot be written.
    EXPECT_FALSE(transfer->MoveCopyDeletePictures(2, 1, {0}, target));
    ASSERT_EQ(test::prompt().shown().size(), 1) << test::prompt().shownTexts().join(u'|').toStdString();
    EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("移動先のフォルダ確認"));
    EXPECT_TRUE(test::prompt().shown()[0].text.startsWith(QStringLiteral("移動先の空き容量が不足しています。\r\n"
                                                                         "不足容量 : ")))
        << test::prompt().shown()[0].text.toStdString();
    EXPECT_EQ(orvi().PicN(), 2);
    EXPECT_TRUE(exists(source + QStringLiteral("/IMG_0001.jpg")));
    EXPECT_FALSE(exists(target + QStringLiteral("/IMG_0001.jpg")));
}

// A read-only album refuses deletes (1) and moves (2) with the same box and text. A copy (3) still
// runs, creating the target folder and answering the open question with Cancel.
TEST_F(TransferAlbums, ReadOnlyAlbumGivesCopiesButNoMovesOrDeletes)
{
    openSource(2);
    orvi().setReadOnlyAlb(true); // the edit lock opens it "ReadOnly"
    ASSERT_EQ(orvi().AlbOpenMode(), QStringLiteral("ReadOnly"));
    for (int op : {1, 2}) {
        test::prompt().clear();
        EXPECT_FALSE(transfer->MoveCopyDeletePictures(op, 1, {0}, base + QStringLiteral("/t")));
        ASSERT_EQ(test::prompt().shown().size(), 1);
        EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("画像移動/削除"));
        EXPECT_EQ(test::prompt().shown()[0].text,
                  QStringLiteral("リードオンリーでオープンされて\r\nいますので、移動/削除できません。"));
    }
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::Cancel);
    EXPECT_TRUE(transfer->MoveCopyDeletePictures(3, 1, {0}, base + QStringLiteral("/t")));
    EXPECT_TRUE(exists(base + QStringLiteral("/t/IMG_0001.jpg")));
}

// host->chosen answers the folder dialogs in turn. The first answer is the source's own folder,
// which brings a message box whose OK opens the dialog again, and the second answer is the target.
// With nothing selected, only the focus picture, index 2 (IMG_0003), is copied.
TEST_F(TransferAlbums, ChosenFolderTakesTheSelectionOrTheFocusPicture)
{
    openSource(3);
    state.FocusPicNo = 2;
    const QString target = base + QStringLiteral("/chosen");
    // The open album's own folder first: the message and the dialog again.
    host->chosen = QStringList{source, target};
    test::prompt().queueAnswer(MsgResult::OK);
    test::prompt().queueAnswer(MsgResult::Cancel);
    // Operation 3 copies, so the source keeps all three pictures.
    transfer->MovePicturesToChosenFolder(3);
    ASSERT_GE(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("コピー先のフォルダ指定"));
    EXPECT_EQ(test::prompt().shown()[0].text,
              QStringLiteral("コピー先のフォルダが現在開いているフォルダになっています。"));
    // The first recorded dialog starts in the open album's folder and carries the copy prompt
    // text.
    EXPECT_TRUE(host->calls[0].endsWith(QStringLiteral("コピー先のフォルダを指定又は作成してください")));
    EXPECT_TRUE(host->calls[0].startsWith(QStringLiteral("chooseFolder ") + source));
    EXPECT_TRUE(exists(target + QStringLiteral("/IMG_0003.jpg"))); // the focus picture alone
    EXPECT_FALSE(exists(target + QStringLiteral("/IMG_0001.jpg")));

    // A cancelled dialog does nothing; the next dialog starts in the last chosen folder.
    orvi().setSelected(0, true);
    host->calls.clear();
    // host->chosen was used up by the first call, so this dialog gives no folder and the move of
    // the selected picture never runs.
    transfer->MovePicturesToChosenFolder(2);
    ASSERT_EQ(host->calls.size(), 1);
    EXPECT_TRUE(host->calls[0].startsWith(QStringLiteral("chooseFolder ") + target));
    EXPECT_EQ(orvi().PicN(), 3);
    // Even a cancelled dialog ends with the views back to normal drawing.
    EXPECT_FALSE(host->refreshed.last());
}

} // namespace
} // namespace zv

namespace zv {
namespace {

// A target whose information lives in a stock folder gets the copied picture's thumbnails and
// records in that stock folder. It gets no thumbnails or display copy in the folder itself, and
// the stock total grows by exactly the two thumbnail files.
TEST_F(TransferAlbums, TargetKeptInTheStockGetsDerivedFilesThereAndNoDisplayCopies)
{
    const QString target = base + QStringLiteral("/stocked");
    // B_Mode 1 only while the target is built, so its information goes to the stock; the source
    // album is then made with B_Mode 0.
    orvi().setB_Mode(1);
    makeAlbum(target, QStringLiteral("T_"), 1);
    orvi().setB_Mode(0);
    const QString stock = orvi().SearchStockFolder(target);
    ASSERT_FALSE(stock.isEmpty());
    openSource(2);
    // A display copy in the source's pFolder, which the copy must not carry into the target.
    ASSERT_TRUE(test::writeFile(state.AlbPFolder + QStringLiteral("/IMG_0001jpg_p_640_480.jpg"), "display"));
    const double stockBefore = orvi().TotalStockSize().toDouble();
    test::prompt().queueAnswer(MsgResult::Cancel);

    ASSERT_TRUE(transfer->MoveCopyDeletePictures(3, 1, {0}, target));

    EXPECT_TRUE(exists(target + QStringLiteral("/IMG_0001.jpg")));
    EXPECT_TRUE(exists(thumb(stock, QStringLiteral("IMG_0001.jpg"))));
    EXPECT_FALSE(exists(thumb(target, QStringLiteral("IMG_0001.jpg"))));
    EXPECT_FALSE(exists(target + QStringLiteral("/pFolder/IMG_0001jpg_p_640_480.jpg")));
    const qint64 thumbs = QFileInfo(thumb(stock, QStringLiteral("IMG_0001.jpg"))).size() +
                          QFileInfo(thumb(stock, QStringLiteral("IMG_0001.jpg"), "j.jpg")).size();
    EXPECT_EQ(orvi().TotalStockSize().toDouble(), stockBefore + double(thumbs));
    auto album = std::make_unique<orvi::AlbumInfo>();
    auto pics = std::make_unique<orvi::PictureTable>();
    ASSERT_EQ(readInfo(stock, *album, *pics), 1);
    EXPECT_EQ(album->PicN, 2);
    // The target folder holds no binary information file; the album's information is in the stock.
    EXPECT_FALSE(exists(target + QStringLiteral("/sFolder/PicInfo3.afi")));
}

} // namespace
} // namespace zv

namespace zv {
namespace {

// What stops the second of two pictures half way: another program's file of its name in
// the target, or a disk that fills (the move crossing file systems).
struct HalfWayCase
{
    // Names the case; the test compares it with "full disk" to choose its checks, and the suite
    // uses it to name the case.
    const char* what;
    // Run while the transfer is under way, just before the second picture is written.
    std::function<void(const QString& target)> stop;
    const char* reason; // what the message says after the file's name
};

// TearDown clears both test hooks, so a case that fails part way does not leave writes failing or
// moves forced across devices in later tests.
class PictureBlockedHalfWay : public TransferAlbums, public ::testing::WithParamInterface<HalfWayCase>
{
protected:
    void TearDown() override
    {
        setWriteFailureForTests(0);
        setForceCrossDeviceForTests(false);
        TransferAlbums::TearDown();
    }
};

// A move of two pictures is stopped at the second one. The first arrives and leaves the album; the
// second keeps its file, thumbnail, record and title, and a box lists it with the reason.
TEST_P(PictureBlockedHalfWay, StaysInTheAlbumWithItsRecordAndTheMessageSaysWhy)
{
    const QString target = base + QStringLiteral("/target");
    makeAlbum(target, QStringLiteral("T_"), 1);
    openSource(3);
    orvi().setTitle(1, QStringLiteral("残る"));
    // The expected results show that progress 2 comes after the first picture arrived and before
    // the second is written, so the stop lands between them.
    host->onProgress = [&](int n, int) {
        if (n == 2)
            GetParam().stop(target);
    };
    const bool diskFull = std::string(GetParam().what) == "full disk";
    // The list of files that stayed is one box; the open question follows it.
    test::prompt().queueAnswer(MsgResult::OK);     // the list of files that stayed
    test::prompt().queueAnswer(MsgResult::Cancel); // do not open the target

    EXPECT_FALSE(transfer->MoveCopyDeletePictures(2, 2, {0, 1}, target));
    // Cleared right after the transfer as well, so the checks below run without forced write
    // failures.
    setWriteFailureForTests(0);

    EXPECT_TRUE(exists(source + QStringLiteral("/IMG_0002.jpg")));
    EXPECT_TRUE(exists(thumb(source, QStringLiteral("IMG_0002.jpg"))));
    EXPECT_TRUE(exists(target + QStringLiteral("/IMG_0001.jpg")));
    EXPECT_FALSE(exists(source + QStringLiteral("/IMG_0001.jpg")));
    // Only the picture that arrived left the album.
    ASSERT_EQ(orvi().PicN(), 2);
    EXPECT_EQ(orvi().FileName(0), QStringLiteral("IMG_0002.jpg"));
    EXPECT_EQ(orvi().Title(0), QStringLiteral("残る"));
    // Only the name-taken case checks that the other program's file is untouched and that the
    // target's information gained the one moved record after its own.
    if (!diskFull) {
        EXPECT_EQ(test::readFile(target + QStringLiteral("/IMG_0002.jpg")), QByteArray("someone else's"));
        auto album = std::make_unique<orvi::AlbumInfo>();
        auto pics = std::make_unique<orvi::PictureTable>();
        ASSERT_EQ(readInfo(target, *album, *pics), 1);
        ASSERT_EQ(album->PicN, 2);
        EXPECT_EQ((*pics)[1].FileName, QStringLiteral("IMG_0001.jpg"));
    }
    const auto shown = test::prompt().shown();
    // Found by its opening text, not by position, since other boxes may be shown before it.
    const auto box = std::find_if(shown.begin(), shown.end(), [](const auto& s) {
        return s.text.startsWith(QStringLiteral("次のファイルは移動できませんでした。"));
    });
    ASSERT_NE(box, shown.end()) << test::prompt().shownTexts().join(u'|').toStdString();
    EXPECT_EQ(box->title, QStringLiteral("移動先のフォルダ確認"));
    EXPECT_TRUE(box->text.contains(QStringLiteral("IMG_0002.jpg : ") + QString::fromUtf8(GetParam().reason)))
        << box->text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Transfer, PictureBlockedHalfWay,
                         ::testing::Values(HalfWayCase{"name taken",
                                                       [](const QString& target) {
                                                           test::writeFile(target + QStringLiteral("/IMG_0002.jpg"),
                                                                           "someone else's");
                                                       },
                                                       "同じ名前のファイルが既にあります。"},
                                           HalfWayCase{"full disk",
                                                       [](const QString&) {
                                                           // Forcing a move across devices makes it copy the
                                                           // bytes, so the forced ENOSPC write failure takes
                                                           // effect.
                                                           setForceCrossDeviceForTests(true);
                                                           setWriteFailureForTests(ENOSPC);
                                                       },
                                                       "ディスクの空き容量が不足しています。"}),
                         [](const auto& info) {
                             // Case names for the test output, chosen from what.
                             return info.param.what == std::string("full disk") ? "FullDisk" : "NameTaken";
                         });

} // namespace
} // namespace zv
