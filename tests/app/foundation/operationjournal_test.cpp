// The journal of the multi-file operations on its own: the records it carries survive
// its file, a journal the program could not finish writing is dropped, one whose folders
// are not there waits, and a move stopped before its files left is taken back.

#include "app/foundation/albumfiles.h"
#include "app/foundation/operationjournal.h"
#include "control/base/albuminfofiles.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace zv {
namespace {

using test::tempDir;

// Comment is derived from the title, and TakeDate and FileSize are fixed. A round trip can
// therefore check text, a fractional double and integers in one record.
orvi::PictureInfo record(const QString& name, const QString& title)
{
    orvi::PictureInfo p;
    p.FileName = name;
    p.FileType = QStringLiteral("jpg");
    p.Title = title;
    p.Comment = title + QStringLiteral("の説明");
    p.TakeDate = 38000.5;
    p.FileSize = 100;
    return p;
}

// ASSERT_TRUE in a void helper only returns from the helper, so a failed save stops this function,
// not the calling test. The table is filled by index for the first records.size() slots, and PicN
// tells the album how many of them count.
void writeAlbum(const QString& folder, const QList<orvi::PictureInfo>& records)
{
    QDir().mkpath(folder);
    orvi::AlbumInfo album;
    auto table = std::make_unique<orvi::PictureTable>();
    for (int i = 0; i < records.size(); ++i)
        (*table)[size_t(i)] = records[i];
    album.PicN = int16_t(records.size());
    album.IndexPicNo = 0;
    ASSERT_TRUE(SaveAlbumInfo(folder, album, *table));
}

// Each entry reads "file:title" for the first PicN records. The result of OpenAlbumInfo is not
// checked, so the list comes from whatever album state it leaves.
QStringList namesIn(const QString& folder)
{
    orvi::AlbumInfo album;
    auto table = std::make_unique<orvi::PictureTable>();
    bool old = false;
    orvi::OpenAlbumInfo(folder, album, *table, old);
    QStringList names;
    for (int i = 0; i < album.PicN; ++i)
        names.append((*table)[size_t(i)].FileName + QLatin1Char(':') + (*table)[size_t(i)].Title);
    return names;
}

// The trash folders sit inside the data folder, and jpg is the only picture type, with the movie
// switch off.
RecoveryContext contextFor(const QString& data)
{
    return {data, TrashFolders::inDataFolder(data), {QStringList{QStringLiteral("jpg")}, 0}, QString()};
}

// encode() and decode() must carry every field through unchanged. This includes non-ASCII folder
// names and titles, the derived comment, the fractional TakeDate 38000.5, trash number 7 and the
// file's target path.
TEST(OperationJournal, RecordsAndStepsSurviveTheFile)
{
    OperationJournal j;
    j.kind = OperationJournal::Kind::TrashDelete;
    j.phase = 1;
    j.sourceFolder = QStringLiteral("/a/旅行");
    j.pictures = {{QStringLiteral("L1.jpg"), QStringLiteral("L1.jpg"), 7}};
    j.records = {record(QStringLiteral("L1.jpg"), QStringLiteral("夏の海"))};
    j.files = {{QStringLiteral("/a/旅行/L1.jpg"), QStringLiteral("/t/L1{0007}.jpg"), 0, false}};
    const std::optional<OperationJournal> back = OperationJournal::decode(j.encode());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, j.kind);
    EXPECT_EQ(back->phase, 1);
    EXPECT_EQ(back->sourceFolder, j.sourceFolder);
    ASSERT_EQ(back->records.size(), 1);
    EXPECT_EQ(back->records[0].Title, QStringLiteral("夏の海"));
    EXPECT_EQ(back->records[0].Comment, QStringLiteral("夏の海の説明"));
    EXPECT_EQ(back->records[0].TakeDate, 38000.5);
    EXPECT_EQ(back->pictures[0].trashNo, 7);
    ASSERT_EQ(back->files.size(), 1);
    EXPECT_EQ(back->files[0].to, QStringLiteral("/t/L1{0007}.jpg"));
    // A file cut short while it was written is no journal.
    EXPECT_FALSE(OperationJournal::decode(j.encode().left(40)));
}

// A journal file holding only the start of its text counts as found and finished: recovery deletes
// it and touches no album.
TEST(OperationJournal, AJournalCutShortIsDroppedAndOneWhoseFolderIsMissingWaits)
{
    const QString data = tempDir() + QStringLiteral("/data");
    ASSERT_TRUE(test::writeFile(journalPath(data), "{\"kind\":\"pictureMo"));
    RecoveryReport r = recoverPendingOperation(contextFor(data));
    EXPECT_TRUE(r.found && r.finished);
    EXPECT_FALSE(QFileInfo::exists(journalPath(data)));

    // The target lies on a drive that is not mounted now: nothing is touched, the journal stays.
    const QString source = tempDir() + QStringLiteral("/src"), target = tempDir() + QStringLiteral("/usb/dst");
    writeAlbum(source, {record(QStringLiteral("L1.jpg"), QStringLiteral("一"))});
    ASSERT_TRUE(test::writeFile(source + QStringLiteral("/L1.jpg"), "picture"));
    OperationJournal j;
    j.kind = OperationJournal::Kind::PictureMove;
    j.phase = 1;
    j.sourceFolder = j.sourceInfoFolder = source;
    j.targetFolder = j.targetInfoFolder = target;
    j.pictures = {{QStringLiteral("L1.jpg"), QStringLiteral("L1.jpg"), -1}};
    j.records = {record(QStringLiteral("L1.jpg"), QStringLiteral("一"))};
    j.files = {{source + QStringLiteral("/L1.jpg"), target + QStringLiteral("/L1.jpg"), 0, false}};
    ASSERT_TRUE(writeJournal(data, j));
    // The target folder does not exist, so recovery reports found but not finished. The journal
    // stays pending and the source album still holds its record, ready for a later attempt.
    r = recoverPendingOperation(contextFor(data));
    EXPECT_TRUE(r.found);
    EXPECT_FALSE(r.finished);
    EXPECT_TRUE(journalPending(data));
    EXPECT_EQ(namesIn(source), QStringList{QStringLiteral("L1.jpg:一")});

    // Once the drive is back, the move is completed with its record.
    QDir().mkpath(target);
    // After the target folder appears the same journal completes the move. The record ends up in
    // the target album, the source album has no names left, and the file keeps its bytes.
    r = recoverPendingOperation(contextFor(data));
    EXPECT_TRUE(r.completed && r.finished);
    EXPECT_FALSE(journalPending(data));
    EXPECT_EQ(namesIn(target), QStringList{QStringLiteral("L1.jpg:一")});
    EXPECT_EQ(namesIn(source), QStringList());
    EXPECT_EQ(test::readFile(target + QStringLiteral("/L1.jpg")), "picture");
}

// In phase 0 the file has not yet left the source. recoverAtStart undoes the move rather than
// finishing it, so completed stays false.
TEST(OperationJournal, AMoveStoppedBeforeItsFilesLeftIsTakenBack)
{
    const QString data = tempDir() + QStringLiteral("/data");
    QDir().mkpath(data);
    const QString source = tempDir() + QStringLiteral("/src"), target = tempDir() + QStringLiteral("/dst");
    writeAlbum(source, {record(QStringLiteral("L1.jpg"), QStringLiteral("一"))});
    ASSERT_TRUE(test::writeFile(source + QStringLiteral("/L1.jpg"), "picture"));
    // The target's own picture, and the record that was written for the arriving one just
    // before the program stopped.
    writeAlbum(target, {record(QStringLiteral("D1.jpg"), QStringLiteral("的")),
                        record(QStringLiteral("L1.jpg"), QStringLiteral("一"))});
    ASSERT_TRUE(test::writeFile(target + QStringLiteral("/D1.jpg"), "theirs"));
    OperationJournal j;
    j.kind = OperationJournal::Kind::PictureMove;
    j.phase = 0;
    j.sourceFolder = j.sourceInfoFolder = source;
    j.targetFolder = j.targetInfoFolder = target;
    j.pictures = {{QStringLiteral("L1.jpg"), QStringLiteral("L1.jpg"), -1}};
    j.records = {record(QStringLiteral("L1.jpg"), QStringLiteral("一"))};
    j.files = {{source + QStringLiteral("/L1.jpg"), target + QStringLiteral("/L1.jpg"), 0, false}};
    ASSERT_TRUE(writeJournal(data, j));
    // A leftover partial copy in the target; after the rollback it must be gone.
    ASSERT_TRUE(test::writeFile(target + QStringLiteral("/.zvtmp-5e"), "half a copy"));

    const RecoveryReport r = recoverAtStart(contextFor(data));
    EXPECT_TRUE(r.found && r.finished);
    EXPECT_FALSE(r.completed);
    // The rollback takes out only the arriving record, so the target's own D1 entry survives while
    // the source keeps both its record and its file.
    EXPECT_EQ(namesIn(source), QStringList{QStringLiteral("L1.jpg:一")});
    EXPECT_EQ(namesIn(target), QStringList{QStringLiteral("D1.jpg:的")});
    EXPECT_TRUE(QFileInfo::exists(source + QStringLiteral("/L1.jpg")));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/.zvtmp-5e")));
}

} // namespace
} // namespace zv
