// The journal of the multi-file operations on its own: the records it carries survive
// its file, a damaged journal is set aside with one message, one whose folders are not
// there waits, a move stopped before its files left is taken back, a finished album move
// is recognised as finished, and no journal reaches outside the folders of its operation.

#include "app/foundation/albumfiles.h"
#include "app/foundation/internaltrash.h"
#include "app/foundation/journal/operationjournal.h"
#include "control/base/albuminfofiles.h"
#include "control/base/binaryinfofile.h"
#include "platform/fs/fileops.h"
#include "platform/fs/safewrite.h"
#include "tests/app/foundation/journal/journaltestalbums.h"
#include "tests/support/handover.h"
#include "tests/support/othermount.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <optional>

namespace zv {
namespace {

using test::tempDir;

using namespace journaltest;

// The move of the picture L1.jpg, titled 一, from one album to another.
OperationJournal pictureMoveOfL1(const QString& source, const QString& target, int phase)
{
    // Phase is the caller's choice. These tests complete a phase-1 journal into the target and
    // take a phase-0 journal back. Each album keeps its information in its own folder, because
    // both info folders equal the album folders. The one file step is numbered 0, the same value
    // the album-move test gives its first picture step.
    OperationJournal j;
    j.kind = OperationJournal::Kind::PictureMove;
    j.phase = phase;
    j.sourceFolder = j.sourceInfoFolder = source;
    j.targetFolder = j.targetInfoFolder = target;
    // The picture keeps its name in the target. Its last field is the trash number, which the
    // round-trip test reads back as trashNo; here it is -1 because no trash is involved.
    j.pictures = {{QStringLiteral("L1.jpg"), QStringLiteral("L1.jpg"), -1}};
    j.records = {record(QStringLiteral("L1.jpg"), QStringLiteral("一"))};
    // The step is not derived. The crafted cases set derived to true to build a step through a
    // link.
    j.files = {{source + QStringLiteral("/L1.jpg"), target + QStringLiteral("/L1.jpg"), 0, false}};
    return j;
}

// A made folder as a journal of an older version recorded it: its device and inode alone.
FileIdentity byDeviceAndInode(const FolderIdentity& id)
{
    // The identity carries no file-system name, so named() on it is false. After writeJournal and
    // readJournal, the same folder comes back named, because the writer adds that name.
    FileIdentity older;
    older.state = FileIdentity::State::Present;
    older.type = 'd';
    older.device = id.device;
    older.inode = id.inode;
    return older;
}

// A folder copy of tempDir()/trip into top, its folder made at `made` and recorded by device
// and inode (none where it cannot be looked at).
OperationJournal folderCopyInto(const QString& top, const QString& made)
{
    // The source folder under tempDir() is never created by this helper. Only the madeFolder
    // record matters to the recovery tests that use it.
    OperationJournal j;
    j.kind = OperationJournal::Kind::FolderCopy;
    j.phase = 1;
    j.sourceFolder = tempDir() + QStringLiteral("/trip");
    j.targetFolder = top + QStringLiteral("/trip");
    // If folderIdentity cannot look at the path, madeFolder stays as default-constructed. Callers
    // check for that with madeFolder.made() before they write the journal.
    if (const std::optional<FolderIdentity> id = folderIdentity(made))
        j.madeFolder = {made, byDeviceAndInode(*id)};
    return j;
}

// Every recovery in these tests runs with the same context, built from the data folder alone. The
// trash folders lie under it, jpg is the only listed extension, and the remaining fields are zero
// and an empty string.
RecoveryContext contextFor(const QString& data)
{
    return {data, TrashFolders::inDataFolder(data), {QStringList{QStringLiteral("jpg")}, 0}, QString()};
}

// The journal is encoded and decoded in memory, with no file involved. The folder name and the
// record text are non-ASCII, so they must survive the encoding unchanged.
TEST(OperationJournal, RecordsAndStepsSurviveTheFile)
{
    OperationJournal j;
    j.kind = OperationJournal::Kind::TrashDelete;
    j.phase = 1;
    j.sourceFolder = QStringLiteral("/a/旅行");
    j.pictures = {{QStringLiteral("L1.jpg"), QStringLiteral("L1.jpg"), 7}};
    j.records = {record(QStringLiteral("L1.jpg"), QStringLiteral("夏の海"))};
    j.files = {{QStringLiteral("/a/旅行/L1.jpg"), QStringLiteral("/t/L1{0007}.jpg"), 0, false}};
    // decode returns an empty optional for anything it does not accept. The check just below uses
    // this for the first 40 bytes of a valid encoding.
    const std::optional<OperationJournal> back = OperationJournal::decode(j.encode());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, j.kind);
    EXPECT_EQ(back->phase, 1);
    EXPECT_EQ(back->sourceFolder, j.sourceFolder);
    ASSERT_EQ(back->records.size(), 1);
    EXPECT_EQ(back->records[0].Title, QStringLiteral("夏の海"));
    EXPECT_EQ(back->records[0].Comment, QStringLiteral("夏の海の説明"));
    EXPECT_EQ(back->records[0].TakeDate, 38000.5);
    // The third field of the pictures entry, 7, returns as trashNo. The trash name L1{0007}.jpg in
    // the file step carries the same number as four digits.
    EXPECT_EQ(back->pictures[0].trashNo, 7);
    ASSERT_EQ(back->files.size(), 1);
    EXPECT_EQ(back->files[0].to, QStringLiteral("/t/L1{0007}.jpg"));
    // A file cut short while it was written is no journal.
    EXPECT_FALSE(OperationJournal::decode(j.encode().left(40)));

    // A merge step keeps the size of the file it set aside, beyond 32 bits too; a size that
    // is no whole number of bytes makes the journal damaged.
    OperationJournal merge;
    // This merge step names a backup path under the .zv-replaced-0- prefix. Its aside size is
    // 5,000,000,000, which is above 4,294,967,295, the largest value 32 bits can hold.
    merge.kind = OperationJournal::Kind::FolderMerge;
    merge.files = {{QStringLiteral("/a/L1.jpg"), QStringLiteral("/b/L1.jpg"), -1, false,
                    QStringLiteral("/b/.zv-replaced-0-L1.jpg"), 5000000000}};
    const std::optional<OperationJournal> merged = OperationJournal::decode(merge.encode());
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->files[0].asideSize, 5000000000);
    // Three wrong sizes are tried: text, a negative number and a fraction. Each one must make
    // decode fail rather than be rounded or converted.
    for (const QJsonValue& size : {QJsonValue(QStringLiteral("7")), QJsonValue(-3), QJsonValue(2.5)}) {
        // Each pass starts again from the valid encoding, so exactly one field differs from a
        // journal that decodes.
        QJsonObject o = QJsonDocument::fromJson(merge.encode()).object();
        QJsonArray files = o.value(QStringLiteral("files")).toArray();
        QJsonObject step = files[0].toObject();
        step.insert(QStringLiteral("asideSize"), size);
        files[0] = step;
        o.insert(QStringLiteral("files"), files);
        EXPECT_FALSE(OperationJournal::decode(QJsonDocument(o).toJson())) << size.toVariant().toString().toStdString();
    }
}

// A merge's journal keeps its albums' own records as their information held them, every field;
// a journal of an older version, which saved none, still reads, and records that are no album
// information make the journal damaged.
TEST(OperationJournal, AMergeKeepsItsAlbumsOwnRecordsAndAnOlderOneStillReads)
{
    // The album gets two records. The first also sets RotAngle and Gamma, which record() leaves
    // alone, so a round trip that kept only the common fields would fail the checks below.
    const QString album = tempDir() + QStringLiteral("/旅行");
    orvi::PictureInfo summer = record(QStringLiteral("L1.jpg"), QStringLiteral("夏の海"));
    summer.RotAngle = 9000;
    summer.Gamma = 12;
    writeAlbum(album, {summer, record(QStringLiteral("L2.jpg"), QStringLiteral("冬の山"))});
    OperationJournal merge;
    merge.kind = OperationJournal::Kind::FolderMerge;
    merge.sourceFolder = album;
    merge.targetFolder = tempDir() + QStringLiteral("/b/旅行");
    // The folder and its destination come first. The fields after them are set the same way in
    // every album entry of this file.
    JournalAlbum a{album, merge.targetFolder, true, -1, QString(), QByteArray()};
    a.ownInfo = true;
    // A picture folder without information, and an album kept in a stock folder, save none.
    JournalAlbum plain{tempDir() + QStringLiteral("/plain"),
                       tempDir() + QStringLiteral("/b/plain"),
                       false,
                       -1,
                       QString(),
                       QByteArray()};
    plain.ownInfo = true;
    // This copy has the same folder and the same information on disk as a. Only ownInfo differs,
    // so it shows that ownInfo alone decides whether records are saved.
    JournalAlbum stocked = a;
    stocked.ownInfo = false;
    merge.albums = {a, plain, stocked};
    // saveAlbumRecords reads each album's information from disk into its records field. It writes
    // into merge.albums, not into the local copies made above.
    saveAlbumRecords(merge);
    // a is read again from the journal, because the local a was copied before saveAlbumRecords
    // filled in the records.
    a = merge.albums[0];
    ASSERT_FALSE(a.records.isEmpty());
    EXPECT_TRUE(merge.albums[1].records.isEmpty());
    EXPECT_TRUE(merge.albums[2].records.isEmpty());
    const std::optional<OperationJournal> back = OperationJournal::decode(merge.encode());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->albums.size(), 3);
    EXPECT_EQ(back->albums[0].records, a.records);
    orvi::AlbumInfo info;
    auto table = std::make_unique<orvi::PictureTable>();
    // The saved records decode with decodePicInfo3 into an album of 2 pictures. This shows that
    // they hold the album information's own bytes and not a summary of them.
    ASSERT_TRUE(orvi::decodePicInfo3(back->albums[0].records, info, *table));
    ASSERT_EQ(info.PicN, 2);
    EXPECT_EQ((*table)[0].FileName, QStringLiteral("L1.jpg"));
    EXPECT_EQ((*table)[0].Title, QStringLiteral("夏の海"));
    EXPECT_EQ((*table)[0].Comment, QStringLiteral("夏の海の説明"));
    EXPECT_EQ((*table)[0].RotAngle, 9000);
    EXPECT_EQ((*table)[0].Gamma, 12);
    EXPECT_EQ((*table)[1].Title, QStringLiteral("冬の山"));

    // The lambda rebuilds the encoded merge with the first album's records key replaced by the
    // given value, or removed when it gets nullopt, and then decodes the result.
    const auto withRecords = [&](const std::optional<QJsonValue>& value) {
        QJsonObject o = QJsonDocument::fromJson(merge.encode()).object();
        QJsonArray albums = o.value(QStringLiteral("albums")).toArray();
        QJsonObject first = albums[0].toObject();
        if (value)
            first.insert(QStringLiteral("records"), *value);
        else
            first.remove(QStringLiteral("records"));
        albums[0] = first;
        o.insert(QStringLiteral("albums"), albums);
        return OperationJournal::decode(QJsonDocument(o).toJson());
    };
    // With no records key at all, the journal is read as one from an older version: it decodes and
    // its records are empty.
    const std::optional<OperationJournal> older = withRecords(std::nullopt);
    ASSERT_TRUE(older) << "a journal of an older version";
    EXPECT_TRUE(older->albums[0].records.isEmpty());
    EXPECT_EQ(older->albums[0].folder, album);
    // Three damaged values are tried: a number instead of text, text that is not base64, and valid
    // base64 of bytes that are no album information. Each must make the whole journal fail to
    // decode.
    for (const QJsonValue& damaged : {QJsonValue(3), QJsonValue(QStringLiteral("not base64!")),
                                      QJsonValue(QString::fromLatin1(QByteArray("no album").toBase64()))})
        EXPECT_FALSE(withRecords(damaged)) << damaged.toVariant().toString().toStdString();
}

// A tree of many full albums: their records are saved up to a bound, so that the journal stays
// well within what its reader takes; the albums past it save none and the journal still reads.
TEST(OperationJournal, AMergeOfManyFullAlbumsSavesTheirRecordsWithinABound)
{
    // This fills an album to kMaxPictures records, each with a 400-character comment of one
    // repeated character, so that one album's information exceeds 200 KiB.
    QList<orvi::PictureInfo> full;
    for (int i = 0; i < orvi::kMaxPictures; ++i) {
        orvi::PictureInfo p = record(QStringLiteral("L%1.jpg").arg(i), QStringLiteral("題名%1").arg(i));
        p.Comment = QString(400, QChar(0x3042));
        full.append(p);
    }
    const QString first = tempDir() + QStringLiteral("/Photos/A0");
    writeAlbum(first, full);
    // writeAlbum saved the information under sFolder/PicInfo3.afi. That file is read back so its
    // bytes can be copied to the other albums.
    const QByteArray info = test::readFile(first + QStringLiteral("/sFolder/PicInfo3.afi"));
    // At more than 200 KiB each, the 80 albums below come to more than 16,000 KiB of information
    // together. That is enough to pass the bound the saved records must stay under.
    ASSERT_GT(info.size(), 200 * 1024);
    OperationJournal merge;
    merge.kind = OperationJournal::Kind::FolderMerge;
    merge.sourceFolder = tempDir() + QStringLiteral("/Photos");
    merge.targetFolder = tempDir() + QStringLiteral("/b/Photos");
    constexpr int kAlbums = 80;
    for (int i = 0; i < kAlbums; ++i) {
        const QString folder = merge.sourceFolder + QStringLiteral("/A%1").arg(i);
        // For i == 0 the check short-circuits, because A0 already has its information from
        // writeAlbum. Every other album gets a byte copy of that file and never calls writeAlbum
        // itself.
        ASSERT_TRUE(i == 0 || test::writeFile(folder + QStringLiteral("/sFolder/PicInfo3.afi"), info));
        // Each album is sent to the same-named folder under the target, for example Photos/A7 to
        // b/Photos/A7.
        JournalAlbum a{folder, merge.targetFolder + QStringLiteral("/A%1").arg(i), false, -1, QString(), QByteArray()};
        a.ownInfo = true;
        merge.albums.append(a);
    }
    saveAlbumRecords(merge);
    // The sizes of the saved records are added up across all albums to check the 16 MiB bound.
    qint64 saved = 0;
    for (const JournalAlbum& a : std::as_const(merge.albums))
        saved += a.records.size();
    EXPECT_FALSE(merge.albums.first().records.isEmpty());
    // The last album saving nothing shows the bound was reached before the list ended, rather than
    // each album's records being cut short.
    EXPECT_TRUE(merge.albums.last().records.isEmpty()) << "the bound was passed";
    EXPECT_LE(saved, 16LL * 1024 * 1024);
    const QByteArray bytes = merge.encode();
    // The encoding carries the records as base64 text, which is a third larger. At most 16 MiB of
    // records therefore comes to about 21.3 MiB, under the 32 MiB checked here.
    EXPECT_LT(bytes.size(), 32LL * 1024 * 1024);
    const std::optional<OperationJournal> back = OperationJournal::decode(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->albums.first().records, merge.albums.first().records);
}

// A folder copy's journal names its folder, once made, by its file system's name beside the
// device and inode it was made with; a journal of an older version, without that name, is still
// read, and a name written for another folder than the device and inode say is a damaged journal.
TEST(OperationJournal, AFolderCopysFolderIsNamedByItsFileSystemAndOlderJournalsStillRead)
{
    // The made folder is a real folder, so folderIdentity can read its device and inode.
    const QString data = tempDir() + QStringLiteral("/made-data");
    const QString made = tempDir() + QStringLiteral("/made/.zvtmp-0a1b2c3d");
    ASSERT_TRUE(QDir().mkpath(data));
    ASSERT_TRUE(QDir().mkpath(made));
    const std::optional<FolderIdentity> id = folderIdentity(made);
    ASSERT_TRUE(id);
    OperationJournal j;
    j.kind = OperationJournal::Kind::FolderCopy;
    j.phase = 1;
    j.sourceFolder = tempDir() + QStringLiteral("/trip");
    j.targetFolder = tempDir() + QStringLiteral("/made/trip");
    // The journal is given the folder's device and inode only. writeJournal must add the
    // file-system name itself, which the named() check after reading shows.
    j.madeFolder = {made, byDeviceAndInode(*id)};
    // This round trip goes through the journal file, unlike the in-memory decode tests above.
    ASSERT_TRUE(writeJournal(data, j));
    const std::optional<OperationJournal> read = readJournal(data);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->madeFolder.path, made);
    EXPECT_EQ(read->madeFolder.identity.device, id->device);
    EXPECT_TRUE(read->madeFolder.identity.named());
    EXPECT_EQ(read->madeFolder.identity.type, 'd');
    EXPECT_EQ(read->madeFolder.identity.inode, id->inode);
    // The journal file is removed, so the data folder holds no pending journal. The rest of the
    // test works on encoded bytes alone.
    removeJournal(data);

    // written is the encoding of a journal that carries the file-system name. Every variant below
    // starts from it.
    const QJsonObject written = QJsonDocument::fromJson(read->encode()).object();
    const QJsonObject madeWritten = written.value(QStringLiteral("madeFolder")).toObject();
    // The lambda replaces only the madeFolder object and leaves every other field as written.
    const auto withMade = [&](const QJsonObject& m) {
        QJsonObject o = written;
        o.insert(QStringLiteral("madeFolder"), m);
        return QJsonDocument(o).toJson();
    };
    // Without its id text, madeFolder still holds the device and inode under their own keys. So
    // the older form stays made() and keeps those numbers, but it is not named.
    QJsonObject older = madeWritten;
    older.remove(QStringLiteral("id"));
    const std::optional<OperationJournal> olderRead = OperationJournal::decode(withMade(older));
    ASSERT_TRUE(olderRead) << "a journal of an older version is read";
    EXPECT_TRUE(olderRead->madeFolder.made());
    EXPECT_FALSE(olderRead->madeFolder.identity.named());
    EXPECT_EQ(olderRead->madeFolder.identity.device, id->device);
    EXPECT_EQ(olderRead->madeFolder.identity.inode, id->inode);
    // Only the separate inode key is raised by one, for example from 812 to 813, while the id text
    // still holds the old inode. decode refuses the journal because the two disagree.
    QJsonObject otherInode = madeWritten;
    otherInode.insert(QStringLiteral("inode"), QString::number(id->inode + 1));
    EXPECT_FALSE(OperationJournal::decode(withMade(otherInode))) << "a name of another folder's";
    QJsonObject unnamed = madeWritten;
    // This id text carries the right device and inode but none of the file-system name the writer
    // records. decode refuses it instead of treating it as the older unnamed form.
    unnamed.insert(QStringLiteral("id"), QStringLiteral("d:%1:%2:0:0").arg(id->device).arg(id->inode));
    EXPECT_FALSE(OperationJournal::decode(withMade(unnamed))) << "an identity without its file system";
}

// A folder copy killed on a drive that is not there at the start: where the copy went to the top
// of the drive, the folder its journal names stands on another file system (the empty folder
// the drive is mounted on). The journal waits for the drive instead of being dropped, which
// would leave the copy's folder on the drive for good; once the drive is back it is cleaned.
TEST(OperationJournal, AFolderCopyOnADriveThatIsAwayWaitsForIt)
{
    const QString data = tempDir() + QStringLiteral("/away-data");
    const QString top = tempDir() + QStringLiteral("/away-drive");
    const QString made = top + QStringLiteral("/.zvtmp-0a1b2c3d");
    ASSERT_TRUE(QDir().mkpath(data));
    ASSERT_TRUE(QDir().mkpath(made));
    // The folder exists when the journal is written, so writeJournal can record the file system of
    // the target's parent, which the named() check confirms.
    const OperationJournal j = folderCopyInto(top, made);
    ASSERT_TRUE(j.madeFolder.made());
    ASSERT_TRUE(writeJournal(data, j));
    std::optional<OperationJournal> written = readJournal(data);
    ASSERT_TRUE(written);
    ASSERT_TRUE(written->targetParent.named());
    // A copy of the journal as it was written on the drive is kept, to be restored once the drive
    // is back.
    const OperationJournal onTheDrive = *written;
    // The drive is away: its folder is not there, and the one that stands names another file system.
    ASSERT_TRUE(QDir(made).removeRecursively());
    // With the folder gone and both identities naming a file system that is not mounted, the
    // recovery cannot tell the drive is here. This is the case where it must wait instead of
    // setting the journal aside.
    written->targetParent.fileSystem = QStringLiteral("uuid:the card that is away");
    written->madeFolder.identity.fileSystem = written->targetParent.fileSystem;
    // The journal is written straight to its path, because writeJournal would record the
    // identities the folders have now.
    ASSERT_TRUE(test::writeFile(journalPath(data), written->encode()));
    // recoverPendingOperation finds the journal but does not finish it. It moves the journal to a
    // waiting name, so journalPending is false while waitingJournals lists one entry.
    RecoveryReport r = recoverPendingOperation(contextFor(data));
    EXPECT_TRUE(r.found);
    EXPECT_FALSE(r.finished);
    EXPECT_FALSE(journalPending(data)) << "other operations go on meanwhile";
    ASSERT_EQ(waitingJournals(data).size(), 1) << "the journal waits for the drive";

    // The drive is back, its folder with it.
    ASSERT_TRUE(QDir().mkpath(made));
    // The folder made again has its own inode, so the journal's identity is rebuilt from it.
    const std::optional<FolderIdentity> back = folderIdentity(made);
    ASSERT_TRUE(back);
    OperationJournal returned = onTheDrive;
    // Only madeFolder changes. targetParent keeps the name recorded while the drive was mounted,
    // which matches the file system that holds the folder now.
    returned.madeFolder = {made, byDeviceAndInode(*back)};
    // The waiting file is overwritten in place, so the recovery finds the edited journal under the
    // name it gave it.
    ASSERT_TRUE(test::writeFile(waitingJournals(data).first(), returned.encode()));
    // recoverAtStart tries waiting journals again. Here the drive is back, so the copy's folder is
    // removed and nothing stays pending.
    r = recoverAtStart(contextFor(data));
    EXPECT_TRUE(r.finished);
    EXPECT_FALSE(journalPending(data));
    EXPECT_FALSE(QFileInfo::exists(made)) << "the copy's folder went";
}

// A folder copy killed half-way, then the user renames the folder the copy went into, on a drive
// that is there: the copy's folder went with it, out of the journal's reach. The start sets the
// journal aside at once, naming the folder that is gone; it waits for no drive and leaves what
// the renamed folder holds as it is.
TEST(OperationJournal, AFolderCopyWhoseFolderWentFromADriveThatIsThereIsSetAsideAtOnce)
{
    const QString data = tempDir() + QStringLiteral("/gone-data");
    // top is the folder the copy went into. renamed is where the user moves it, on the same file
    // system.
    const QString top = tempDir() + QStringLiteral("/copies"), renamed = tempDir() + QStringLiteral("/copies-2023");
    const QString made = top + QStringLiteral("/.zvtmp-0a1b2c3d");
    ASSERT_TRUE(QDir().mkpath(data));
    ASSERT_TRUE(QDir().mkpath(tempDir() + QStringLiteral("/trip")));
    // A file inside the copy's folder must still be there under the renamed folder after the
    // recovery.
    ASSERT_TRUE(test::writeFile(made + QStringLiteral("/L1.jpg"), "copied"));
    const OperationJournal j = folderCopyInto(top, made);
    ASSERT_TRUE(j.madeFolder.made());
    ASSERT_TRUE(writeJournal(data, j));
    // After this rename, the parent named in the journal is gone while its drive is mounted. The
    // recovery must tell this apart from a drive that is away.
    ASSERT_TRUE(QDir().rename(top, renamed));

    // The prompt is cleared so that the size checks below count only this recovery's messages.
    test::prompt().clear();
    const RecoveryReport r = recoverAtStart(contextFor(data));
    EXPECT_TRUE(r.found && r.finished);
    EXPECT_FALSE(journalPending(data));
    EXPECT_TRUE(waitingJournals(data).isEmpty()) << "no drive to wait for";
    // The journal is set aside under a .damaged- name, which is how a journal that cannot be
    // carried out is kept.
    EXPECT_EQ(QDir(data).entryList({QStringLiteral("OperationJournal.json.damaged-*")}).size(), 1);
    ASSERT_EQ(test::prompt().shown().size(), 1);
    const QString told = test::prompt().shown().first().text;
    // The message names the missing top folder and does not ask for a drive to be connected,
    // because the drive is there.
    EXPECT_TRUE(told.contains(top + QStringLiteral(" : このフォルダがありません"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("ドライブを接続"))) << told.toStdString();
    EXPECT_EQ(test::readFile(renamed + QStringLiteral("/.zvtmp-0a1b2c3d/L1.jpg")), "copied");
}

TEST(OperationJournal, AJournalCutShortIsSetAsideAndOneWhoseFolderIsMissingWaits)
{
    const QString data = tempDir() + QStringLiteral("/data");
    // The text is JSON cut off in the middle, as a kill during the write leaves it.
    ASSERT_TRUE(test::writeFile(journalPath(data), "{\"kind\":\"pictureMo"));
    RecoveryReport r = recoverPendingOperation(contextFor(data));
    EXPECT_TRUE(r.found && r.finished);
    EXPECT_FALSE(QFileInfo::exists(journalPath(data)));
    const QStringList aside = QDir(data).entryList({QStringLiteral("OperationJournal.json.damaged-*")});
    ASSERT_EQ(aside.size(), 1);
    // The damaged journal is kept byte for byte under its new name, not rewritten or parsed.
    EXPECT_EQ(test::readFile(data + QLatin1Char('/') + aside.first()), "{\"kind\":\"pictureMo");
    EXPECT_EQ(test::prompt().shown().size(), 1);
    // The first message is cleared so the waiting case below starts with none shown.
    test::prompt().clear();

    // The target lies on a drive that is not mounted now: nothing is touched, the journal stays.
    const QString source = tempDir() + QStringLiteral("/src"), target = tempDir() + QStringLiteral("/usb/dst");
    // The source is a real album holding L1. The target folder is never made, which stands for a
    // drive that is not mounted.
    writeAlbum(source, {record(QStringLiteral("L1.jpg"), QStringLiteral("一"))});
    ASSERT_TRUE(test::writeFile(source + QStringLiteral("/L1.jpg"), "picture"));
    // In phase 1 the journal is completed into the target, so the recovery needs the target to
    // exist.
    OperationJournal j = pictureMoveOfL1(source, target, 1);
    ASSERT_TRUE(writeJournal(data, j));
    r = recoverPendingOperation(contextFor(data));
    EXPECT_TRUE(r.found);
    EXPECT_FALSE(r.finished);
    EXPECT_EQ(waitingJournals(data).size(), 1);
    // The source album still lists L1, because nothing is touched while the journal waits.
    EXPECT_EQ(namesIn(source), QStringList{QStringLiteral("L1.jpg:一")});
    // settleOperationOnFolder returns false for the source: a new operation on a folder of the
    // waiting journal is held. A folder the journal does not name is not held.
    EXPECT_FALSE(settleOperationOnFolder(data, source)) << "its albums wait with it";
    EXPECT_TRUE(settleOperationOnFolder(data, tempDir() + QStringLiteral("/other"))) << "others do not";
    // The hold text names the target folder, the one the journal waits for.
    EXPECT_TRUE(pendingHoldText(pendingOperationHold(data)).contains(target));

    // Once the drive is back, the move is completed with its record.
    QDir().mkpath(target);
    // recoverAtStart retries the waiting journal now that the target exists. It completes the
    // move, record and file together.
    r = recoverAtStart(contextFor(data));
    EXPECT_TRUE(r.completed && r.finished);
    EXPECT_FALSE(journalPending(data));
    // The record, with its title, moved from the source's information to the target's, and the
    // source's list is now empty.
    EXPECT_EQ(namesIn(target), QStringList{QStringLiteral("L1.jpg:一")});
    EXPECT_EQ(namesIn(source), QStringList());
    EXPECT_EQ(test::readFile(target + QStringLiteral("/L1.jpg")), "picture");
}

// Files in the data folder under waiting names that no operation of the program gives (a number
// past what it counts to, none, a negative one): a journal that then waits for its drive is still
// found, blocks its albums and is tried again; the stray files are left as they are.
TEST(OperationJournal, AStrayWaitingNameNeitherHidesNorTakesAWaitingJournal)
{
    const QString data = tempDir() + QStringLiteral("/stray-data");
    const QString source = tempDir() + QStringLiteral("/stray-src"), target = tempDir() + QStringLiteral("/usb2/dst");
    ASSERT_TRUE(QDir().mkpath(data));
    // The stray waiting names carry the largest int value, a number past 32 bits, a negative
    // number, and no number at all. The program never gives any of these names itself.
    const QStringList strays{QStringLiteral(".waiting-2147483647"), QStringLiteral(".waiting-99999999999"),
                             QStringLiteral(".waiting--3"), QStringLiteral(".waiting-")};
    for (const QString& stray : strays)
        ASSERT_TRUE(test::writeFile(journalPath(data) + stray, "not a journal"));
    writeAlbum(source, {record(QStringLiteral("L1.jpg"), QStringLiteral("一"))});
    ASSERT_TRUE(test::writeFile(source + QStringLiteral("/L1.jpg"), "picture"));
    ASSERT_TRUE(writeJournal(data, pictureMoveOfL1(source, target, 1)));

    const RecoveryReport r = recoverPendingOperation(contextFor(data));
    EXPECT_FALSE(r.finished);
    EXPECT_FALSE(journalPending(data));
    const QStringList waiting = waitingJournals(data);
    ASSERT_EQ(waiting.size(), 1) << "the journal waits under a name the program finds again";
    // The waiting name the recovery chose reads back as a journal. It is a name of its own and not
    // one of the strays.
    EXPECT_TRUE(readJournalFile(waiting.first())) << waiting.first().toStdString();
    EXPECT_FALSE(settleOperationOnFolder(data, source)) << "its album waits with it";
    // Each stray keeps its bytes: the recovery neither read it as a journal nor set it aside.
    for (const QString& stray : strays)
        EXPECT_EQ(test::readFile(journalPath(data) + stray), "not a journal") << stray.toStdString();

    QDir().mkpath(target);
    // Once the target exists, the waiting journal is found and completed despite the strays beside
    // it.
    EXPECT_TRUE(recoverAtStart(contextFor(data)).completed);
    EXPECT_TRUE(waitingJournals(data).isEmpty());
    EXPECT_EQ(namesIn(target), QStringList{QStringLiteral("L1.jpg:一")});
}

// A picture move that cannot be completed at the start (another picture of its name stands
// in the target) is set aside; the message names the file and why, and both pictures stay.
TEST(OperationJournal, AMoveThatCannotBeCompletedSaysWhichFileAndWhy)
{
    const QString data = tempDir() + QStringLiteral("/data");
    QDir().mkpath(data);
    const QString source = tempDir() + QStringLiteral("/src"), target = tempDir() + QStringLiteral("/dst");
    writeAlbum(source, {record(QStringLiteral("L1.jpg"), QStringLiteral("一"))});
    ASSERT_TRUE(test::writeFile(source + QStringLiteral("/L1.jpg"), "ours"));
    // The target already lists an L1 of its own with another title, and holds another L1.jpg file.
    writeAlbum(target, {record(QStringLiteral("L1.jpg"), QStringLiteral("他"))});
    ASSERT_TRUE(test::writeFile(target + QStringLiteral("/L1.jpg"), "another picture"));
    // Phase 1 means the recovery must complete the move into the target, where the name is already
    // taken.
    ASSERT_TRUE(writeJournal(data, pictureMoveOfL1(source, target, 1)));

    const RecoveryReport r = recoverAtStart(contextFor(data));
    EXPECT_TRUE(r.found && r.finished);
    ASSERT_EQ(test::prompt().shown().size(), 1);
    const QString told = test::prompt().shown().first().text;
    // The message names the target file and systemReasonText(EEXIST), the system's own wording for
    // a file that already exists.
    EXPECT_TRUE(told.contains(target + QStringLiteral("/L1.jpg : ") + systemReasonText(EEXIST))) << told.toStdString();
    // Both pictures keep their bytes, because a refused completion changes neither side.
    EXPECT_EQ(test::readFile(source + QStringLiteral("/L1.jpg")), "ours");
    EXPECT_EQ(test::readFile(target + QStringLiteral("/L1.jpg")), "another picture");
}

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
    // Phase 0 makes the recovery take the move back instead of completing it.
    OperationJournal j = pictureMoveOfL1(source, target, 0);
    ASSERT_TRUE(writeJournal(data, j));
    // A half-written copy under a temporary name in the target is removed as part of taking the
    // move back.
    ASSERT_TRUE(test::writeFile(target + QStringLiteral("/.zvtmp-00000000005e"), "half a copy"));

    const RecoveryReport r = recoverAtStart(contextFor(data));
    EXPECT_TRUE(r.found && r.finished);
    EXPECT_FALSE(r.completed);
    // The source keeps its L1 record and the target's list loses the L1 record written for the
    // arriving picture, leaving only D1.
    EXPECT_EQ(namesIn(source), QStringList{QStringLiteral("L1.jpg:一")});
    EXPECT_EQ(namesIn(target), QStringList{QStringLiteral("D1.jpg:的")});
    EXPECT_TRUE(QFileInfo::exists(source + QStringLiteral("/L1.jpg")));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/.zvtmp-00000000005e")));
}

// treeState is declared here so tests above its definition can compare whole folders before and
// after a recovery.
QMap<QString, QByteArray> treeState(const QString& root);

// The one-journal rule holds in the writer: a pending journal of another operation (or one that
// cannot be read) is never written over; the same operation's journal is rewritten.
TEST(OperationJournal, TheWriterNeverWritesOverAnotherOperationsPendingJournal)
{
    const QString data = tempDir() + QStringLiteral("/data");
    const QString source = tempDir() + QStringLiteral("/src"), target = tempDir() + QStringLiteral("/dst");
    writeAlbum(source, {record(QStringLiteral("L1.jpg"), QStringLiteral("一"))});
    writeAlbum(target, {});
    ASSERT_TRUE(test::writeFile(source + QStringLiteral("/L1.jpg"), "picture"));
    QDir().mkpath(data);
    // Writing phase 0 and then phase 1 of the same move must succeed, because the writer rewrites
    // a journal of the same operation.
    ASSERT_TRUE(writeJournal(data, pictureMoveOfL1(source, target, 0)));
    ASSERT_TRUE(writeJournal(data, pictureMoveOfL1(source, target, 1))) << "the same operation goes on";
    // The pending bytes are kept so that each refused write below can be shown to have left the
    // file unchanged.
    const QByteArray pending = test::readFile(journalPath(data));
    const struct
    {
        const char* what;
        OperationJournal journal;
    } others[] = {{"another pair of albums", pictureMoveOfL1(target, source, 0)},
                  {"another kind", [&] {
                       OperationJournal j = pictureMoveOfL1(source, target, 0);
                       j.kind = OperationJournal::Kind::PictureCopy;
                       return j;
                   }()}};
    for (const auto& other : others) {
        SCOPED_TRACE(other.what);
        EXPECT_FALSE(writeJournal(data, other.journal));
        EXPECT_EQ(test::readFile(journalPath(data)), pending);
    }
    // A journal that cannot be read is also never written over, even by the same operation that
    // wrote it before.
    ASSERT_TRUE(test::writeFile(journalPath(data), "damaged"));
    EXPECT_FALSE(writeJournal(data, pictureMoveOfL1(source, target, 1)));
    EXPECT_EQ(test::readFile(journalPath(data)), "damaged");
}

// A journal of an older version named its folders by device number alone: once the drive was
// mounted again under another number, it is set aside with why, and nothing changes.
TEST(OperationJournal, AnOlderJournalWhoseDriveWasMountedAgainChangesNothingAndSaysWhy)
{
    const QString data = tempDir() + QStringLiteral("/data");
    const QString source = tempDir() + QStringLiteral("/files/src"), target = tempDir() + QStringLiteral("/files/dst");
    writeAlbum(source, {record(QStringLiteral("L1.jpg"), QStringLiteral("一"))});
    writeAlbum(target, {record(QStringLiteral("D1.jpg"), QStringLiteral("的"))});
    ASSERT_TRUE(test::writeFile(source + QStringLiteral("/L1.jpg"), "picture"));
    ASSERT_TRUE(test::writeFile(target + QStringLiteral("/D1.jpg"), "theirs"));
    QDir().mkpath(data);
    // The journal is written as the current version writes it, then its ids are cut down to the
    // older form.
    ASSERT_TRUE(writeJournal(data, pictureMoveOfL1(source, target, 1)));
    // As the older version wrote it: type, device, inode, size and time; the source's device
    // number another than the one it has now.
    QJsonObject o = QJsonDocument::fromJson(test::readFile(journalPath(data))).object();
    // The lambda keeps the first five colon-separated fields of an id text. With otherDevice it
    // raises the second field, the device, by one, so "d:64:812:…" becomes "d:65:812:…".
    const auto older = [](const QString& text, bool otherDevice) {
        QStringList parts = text.split(QLatin1Char(':')).mid(0, 5);
        if (parts.size() == 5 && otherDevice)
            parts[1] = QString::number(parts[1].toULongLong() + 1);
        return parts.join(QLatin1Char(':'));
    };
    // Only sourceId gets another device number. The other ids keep theirs in the older form.
    for (const char* key : {"sourceId", "targetId", "targetParentId"})
        o.insert(QLatin1String(key), older(o.value(QLatin1String(key)).toString(), QByteArray(key) == "sourceId"));
    QJsonArray files = o.value(QStringLiteral("files")).toArray();
    QJsonObject step = files[0].toObject();
    // The file step's ids are cut to the older form too, with their device numbers unchanged.
    for (const char* key : {"fromId", "replacedId"})
        step.insert(QLatin1String(key), older(step.value(QLatin1String(key)).toString(), false));
    files[0] = step;
    o.insert(QStringLiteral("files"), files);
    ASSERT_TRUE(test::writeFile(journalPath(data), QJsonDocument(o).toJson()));
    // The whole files tree is taken before the recovery, so any change to the source or target
    // fails the comparison.
    const QMap<QString, QByteArray> before = treeState(tempDir() + QStringLiteral("/files"));

    const RecoveryReport r = recoverAtStart(contextFor(data));
    EXPECT_TRUE(r.found && r.finished);
    EXPECT_FALSE(journalPending(data));
    EXPECT_EQ(treeState(tempDir() + QStringLiteral("/files")), before);
    ASSERT_EQ(test::prompt().shown().size(), 1);
    const QString told = test::prompt().shown().first().text;
    // The message names the source folder and says its drive was connected again.
    EXPECT_TRUE(told.contains(source) && told.contains(QStringLiteral("接続し直された"))) << told.toStdString();
}

// A merge recorded before its drive was mounted again under another device number: its files
// are still the recorded ones (by their file system's name), the merge is completed, and the
// temporary copy a move of a step's source made under the device number it has now (a
// recovery killed in turn) goes by its exact name; a user's file of that shape elsewhere stays.
TEST(OperationJournal, AMergeRecordedBeforeItsDriveWasMountedAgainIsCompletedWithItsTemporaries)
{
    const QString data = tempDir() + QStringLiteral("/data"), root = tempDir() + QStringLiteral("/files");
    const QString src = root + QStringLiteral("/albums/Trip"), dst = root + QStringLiteral("/other/Trip");
    writeAlbum(src, {record(QStringLiteral("L1.jpg"), QStringLiteral("一"))});
    writeAlbum(dst, {record(QStringLiteral("D1.jpg"), QStringLiteral("的"))});
    ASSERT_TRUE(test::writeFile(src + QStringLiteral("/L1.jpg"), "ours one"));
    ASSERT_TRUE(test::writeFile(dst + QStringLiteral("/D1.jpg"), "theirs"));
    QDir().mkpath(data);
    OperationJournal j;
    j.kind = OperationJournal::Kind::FolderMerge;
    j.sourceFolder = src;
    j.targetFolder = dst;
    // The step has no backup path, because no file stands at L1.jpg in the target.
    j.files = {{src + QStringLiteral("/L1.jpg"), dst + QStringLiteral("/L1.jpg"), -1, false, QString()}};
    j.albums = {{src, dst, true, 45000.0, QString(), QByteArray()}};
    ASSERT_TRUE(writeJournal(data, j));
    // Every identity as recorded under another device number than the drive has now.
    QJsonObject o = QJsonDocument::fromJson(test::readFile(journalPath(data))).object();
    // Only id texts with at least 9 fields are changed, with 7 added to the device. Shorter or
    // empty values pass through as they were.
    const auto otherDevice = [](const QJsonValue& v) {
        QStringList parts = v.toString().split(QLatin1Char(':'));
        if (parts.size() >= 9)
            parts[1] = QString::number(parts[1].toULongLong() + 7);
        return parts.join(QLatin1Char(':'));
    };
    for (const char* key : {"sourceId", "targetId", "targetParentId"})
        o.insert(QLatin1String(key), otherDevice(o.value(QLatin1String(key))));
    QJsonArray files = o.value(QStringLiteral("files")).toArray();
    QJsonObject step = files[0].toObject();
    step.insert(QStringLiteral("fromId"), otherDevice(step.value(QStringLiteral("fromId"))));
    files[0] = step;
    o.insert(QStringLiteral("files"), files);
    // Each entry of folders is a pair of path and id. Only the id is rewritten and the path is
    // kept.
    QJsonArray folders;
    for (const QJsonValue& f : o.value(QStringLiteral("folders")).toArray())
        folders.append(QJsonArray{f.toArray()[0], otherDevice(f.toArray()[1])});
    o.insert(QStringLiteral("folders"), folders);
    ASSERT_TRUE(test::writeFile(journalPath(data), QJsonDocument(o).toJson()));
    // The source file's current device, inode, size and modification time are read with lstat.
    struct stat st = {};
    ASSERT_EQ(::lstat(QFile::encodeName(src + QStringLiteral("/L1.jpg")).constData(), &st), 0);
    // moveTemporaryName gives the name a move of this step makes now. Its time is in nanoseconds:
    // 12 seconds and 5 nanoseconds give 12000000005.
    const QString temp = moveTemporaryName(dst + QStringLiteral("/L1.jpg"), st.st_dev, st.st_ino, st.st_size,
                                           qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec);
    // This temporary stands where a recovery killed in turn would have left its copy.
    ASSERT_TRUE(test::writeFile(temp, "half a copy"));
    // A file with the same name sits in a folder the journal never names, and must survive.
    const QString usersOwn = root + QStringLiteral("/outside/") + QFileInfo(temp).fileName();
    ASSERT_TRUE(test::writeFile(usersOwn, "the user's"));

    const RecoveryReport r = recoverAtStart(contextFor(data));
    // If completion fails, the shown messages are printed to make the failure readable.
    EXPECT_TRUE(r.found && r.completed) << test::prompt().shownTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(test::prompt().shown().isEmpty());
    EXPECT_EQ(test::readFile(dst + QStringLiteral("/L1.jpg")), "ours one");
    EXPECT_FALSE(QFileInfo::exists(src + QStringLiteral("/L1.jpg")));
    // The temporary goes because its exact name is the one this step's source gives now, not
    // because of its shape.
    EXPECT_FALSE(QFileInfo::exists(temp)) << "the temporary of the step goes";
    EXPECT_EQ(test::readFile(usersOwn), "the user's");
}

// Killed after the old folder of a moved album was removed and before the journal was: the
// move is finished, whatever folder it removed; the start cleans the moved album's
// temporaries and later operations are not held up.
TEST(OperationJournal, AnAlbumMoveKilledAfterItsOldFolderWentIsFinishedAtTheStart)
{
    const QString root = tempDir();
    const QString data = root + QStringLiteral("/data");
    QDir().mkpath(data);
    QDir().mkpath(root + QStringLiteral("/Photos"));
    // The source folder is never made: it is the old folder the move already removed.
    const QString source = root + QStringLiteral("/Photos/Trip"), target = root + QStringLiteral("/Albums/Trip");
    writeAlbum(target, {record(QStringLiteral("L1.jpg"), QStringLiteral("一")),
                        record(QStringLiteral("L2.jpg"), QStringLiteral("二"))});
    ASSERT_TRUE(test::writeFile(target + QStringLiteral("/L1.jpg"), "one"));
    ASSERT_TRUE(test::writeFile(target + QStringLiteral("/L2.jpg"), "two"));
    OperationJournal j;
    j.kind = OperationJournal::Kind::AlbumMove;
    j.phase = 1;
    j.sourceFolder = j.sourceInfoFolder = source;
    j.targetFolder = j.targetInfoFolder = target;
    j.pictures = {{QStringLiteral("L1.jpg"), QStringLiteral("L1.jpg"), -1},
                  {QStringLiteral("L2.jpg"), QStringLiteral("L2.jpg"), -1}};
    // The steps cover the two pictures, the text information file and sFolder. L1 and L2 get the
    // numbers 0 and 1, their places in j.pictures, and the other two get -1.
    for (const QString& name : {QStringLiteral("L1.jpg"), QStringLiteral("L2.jpg"), QStringLiteral("TextPicInfo3.txt"),
                                QStringLiteral("sFolder")})
        j.files.append({source + QLatin1Char('/') + name, target + QLatin1Char('/') + name,
                        name.startsWith(QLatin1Char('L')) ? int(j.files.size()) : -1, false});
    ASSERT_TRUE(writeJournal(data, j));
    // One temporary lies in the album itself and one in its sFolder. Both belong to the moved
    // album and must go.
    ASSERT_TRUE(test::writeFile(target + QStringLiteral("/.zvtmp-00000000007a"), "half a copy"));
    ASSERT_TRUE(test::writeFile(target + QStringLiteral("/sFolder/.zvtmp-00000000007b"), "half a save"));

    const RecoveryReport r = recoverAtStart(contextFor(data));
    EXPECT_TRUE(r.found && r.finished && r.completed);
    // The report names the move's two folders and that the album kept its own information, so the
    // program can update what points at the old folder.
    EXPECT_EQ(r.movedAlbumFrom, source);
    EXPECT_EQ(r.movedAlbumTo, target);
    EXPECT_TRUE(r.movedAlbumOwnInfo);
    EXPECT_FALSE(journalPending(data));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/.zvtmp-00000000007a")));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/sFolder/.zvtmp-00000000007b")));
    EXPECT_EQ(namesIn(target), (QStringList{QStringLiteral("L1.jpg:一"), QStringLiteral("L2.jpg:二")}));
    EXPECT_EQ(test::readFile(target + QStringLiteral("/L2.jpg")), "two");
    EXPECT_TRUE(test::prompt().shown().isEmpty());
    // No journal was set aside, so a finished move is not mistaken for a damaged one.
    EXPECT_TRUE(QDir(data).entryList({QStringLiteral("*.damaged-*")}).isEmpty());
    // settlePendingOperation succeeds, so later operations are not held by this journal.
    EXPECT_TRUE(settlePendingOperation(data));
}

// Every entry below a folder with what it holds (links by where they lead, not followed).
QMap<QString, QByteArray> treeState(const QString& root)
{
    // Keys are paths relative to root with their leading slash, so /t/files/a/b.jpg under /t/files
    // becomes /a/b.jpg. Values are MD5 digests of the contents.
    QMap<QString, QByteArray> state;
    // Without FollowSymlinks the iterator does not descend into linked folders, so a link counts
    // only as itself.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString rel = info.filePath().mid(root.size());
        // isSymLink is checked first, because isDir would follow a link to a folder.
        if (info.isSymLink())
            state.insert(rel, "link:" + info.symLinkTarget().toUtf8());
        else if (info.isDir())
            state.insert(rel, "folder");
        else
            state.insert(rel, QCryptographicHash::hash(test::readFile(info.filePath()), QCryptographicHash::Md5));
    }
    return state;
}

// The folders of a crafted journal: two albums, and beside them a folder of someone else's
// files (with album information of its own) that no recovery may touch.
struct Crafted
{
    // data is the data folder, src and dst the two albums, and outside the folder of someone
    // else's files.
    QString data, src, dst, outside;
    // mount is filled from test::otherMount(), which is empty unless the case runs again with a
    // file system mounted.
    QString mount = {}; // an album that is a mount point of its own file system (its cases only)

    OperationJournal move() const { return pictureMoveOfL1(src, dst, 1); }

    // The source folder moved onto the same-named target: a picture and the information
    // that replaces the target's, which waits under its backup name.
    OperationJournal merge() const
    {
        // The merge has two steps: the picture, and the information file that replaces the
        // target's.
        OperationJournal j;
        j.kind = OperationJournal::Kind::FolderMerge;
        j.sourceFolder = src;
        j.targetFolder = dst;
        const QString info = QStringLiteral("/sFolder/PicInfo3.afi");
        // The backup size is read from the target's information file when merge() is called. The
        // case that raises it by one relies on this.
        j.files = {{src + QStringLiteral("/L1.jpg"), dst + QStringLiteral("/L1.jpg"), -1, false, QString()},
                   {src + info, dst + info, -1, false, dst + QStringLiteral("/sFolder/.zv-replaced-0-PicInfo3.afi"),
                    QFileInfo(dst + info).size()}};
        // The album entry carries a saved name and saved bytes, which one case points out of the
        // work folder.
        j.albums = {{src, dst, true, 45000.0, QStringLiteral("0000PicInfo3.afi"), QByteArray("saved")}};
        return j;
    }
};

QByteArray withFields(const QByteArray& json, const QJsonObject& changes)
{
    // Each given key replaces the top-level value of the same name, which lets a case give a field
    // the wrong type.
    QJsonObject o = QJsonDocument::fromJson(json).object();
    for (auto it = changes.begin(); it != changes.end(); ++it)
        o.insert(it.key(), it.value());
    return QJsonDocument(o).toJson();
}

// The journal as the program writes it: with the identities of what its steps find now, so
// that only the rule about its folders may refuse it.
QByteArray recorded(const OperationJournal& j, const Crafted& c)
{
    // The journal is written by writeJournal into a scratch data folder beside the real one, so
    // the identities are those of the files as they stand now.
    const QString scratch = c.data + QStringLiteral("-recording");
    QDir().mkpath(scratch);
    // EXPECT is used instead of ASSERT because gtest's ASSERT macros return from the function,
    // which only a void function may do.
    EXPECT_TRUE(writeJournal(scratch, j));
    const QByteArray bytes = test::readFile(journalPath(scratch));
    // The scratch folder is removed again so that only the returned bytes remain. The real data
    // folder gets the journal from the test itself.
    QDir(scratch).removeRecursively();
    return bytes;
}

// A folder merge of one file onto a file of the user's, which the step sets aside.
OperationJournal mergeOnto(const QString& source, const QString& target, const QString& from, const QString& onto)
{
    OperationJournal j;
    j.kind = OperationJournal::Kind::FolderMerge;
    j.sourceFolder = source;
    j.targetFolder = target;
    // The file being merged onto is looked at now: its folder gives the backup path and its size
    // becomes the step's backup size.
    const QFileInfo replaced(onto);
    // The backup lies beside the replaced file with the prefix .zv-replaced-0- in front of its
    // name.
    j.files = {{from, onto, -1, false, replaced.path() + QStringLiteral("/.zv-replaced-0-") + replaced.fileName(),
                replaced.size()}};
    j.albums = {{source, target, true, 45000.0, QString(), QByteArray()}};
    return j;
}

// A merge of an older version that moved the source's L1.jpg into a user's folder holding no
// album, where a picture of its record's size stands now; existed: the journal says the folder
// stood before the merge (else that the merge made it). The journal saved the album's records.
QByteArray mergeOfL1Into(const Crafted& c, const QString& folder, bool existed)
{
    // The picture written is 100 bytes, the FileSize record() gives every record, so its size
    // matches the record the journal saved.
    test::writeFile(folder + QStringLiteral("/L1.jpg"), QByteArray(100, 'p'));
    // Without the source's L1, the step looks already done.
    QFile::remove(c.src + QStringLiteral("/L1.jpg"));
    OperationJournal j =
        mergeOnto(c.src, folder, c.src + QStringLiteral("/L1.jpg"), folder + QStringLiteral("/L1.jpg"));
    // Clearing the backup path and setting the size to -1 gives the step the form an older version
    // wrote, with no file set aside.
    j.files[0].aside.clear();
    j.files[0].asideSize = -1;
    j.albums[0].ownInfo = true;
    // destinationExisted says whether the journal claims the folder stood before the merge, which
    // is the difference between the two cases that use this.
    j.albums[0].destinationExisted = existed;
    saveAlbumRecords(j);
    return j.encode();
}

// The file at path replaced at once by a new one of the same size and modification time, as a
// restore by cp -p or tar makes it (the freed inode is often given to it again).
void replaceKeepingTimes(const QString& path, const QByteArray& bytes)
{
    struct stat st = {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
    // The new bytes must be as long as the old, so the file keeps its size as well as its times.
    ASSERT_EQ(st.st_size, bytes.size());
    // Removing and writing again gives a new file, even where it gets the freed inode number back.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(test::writeFile(path, bytes));
    // utimensat takes the access time first and the modification time second, so both old times
    // return.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    // AT_SYMLINK_NOFOLLOW sets the times on the path itself and would not follow a link.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

struct CraftedCase
{
    const char* what;
    std::function<QByteArray(const Crafted&)> journal;
    bool mountPoint = false; // the case needs a file system mounted on c.mount
};

// Each case returns the journal bytes the recovery must refuse. Whatever files a case writes first
// are made before the tree is taken, so they count as the user's.
const CraftedCase kCrafted[] = {
    {"a picture taken from outside",
     [](const Crafted& c) {
         OperationJournal j = c.move();
         // The step takes its picture from the outside folder instead of the source album.
         j.files[0].from = c.outside + QStringLiteral("/L1.jpg");
         return j.encode();
     }},
    {"a picture sent outside",
     [](const Crafted& c) {
         OperationJournal j = c.move();
         j.files[0].to = c.outside + QStringLiteral("/new.jpg");
         return j.encode();
     }},
    {"../ out of the source",
     [](const Crafted& c) {
         OperationJournal j = c.move();
         // As text the path starts in the source, but its two .. parts lead it to outside/L1.jpg.
         j.files[0].from = c.src + QStringLiteral("/../../outside/L1.jpg");
         return j.encode();
     }},
    {"../ out of the target",
     [](const Crafted& c) {
         OperationJournal j = c.move();
         // The step is marked derived and its target leads through .. into a sub-folder of
         // outside.
         j.files[0].to = c.dst + QStringLiteral("/../../outside/sub/deep.jpg");
         j.files[0].derived = true;
         return j.encode();
     }},
    {"../ in an album folder",
     [](const Crafted& c) {
         OperationJournal j = c.move();
         // The album folder itself leads out through .., so each step inside it leads out too.
         j.targetFolder = j.targetInfoFolder = c.dst + QStringLiteral("/../../outside");
         j.files[0].to = c.outside + QStringLiteral("/L1.jpg");
         return j.encode();
     }},
    {"a relative path",
     [](const Crafted& c) {
         OperationJournal j = c.move();
         // A path without a leading slash has no fixed place and must be refused.
         j.files[0].to = QStringLiteral("outside/L1.jpg");
         return j.encode();
     }},
    {"a symbolic link out of the target",
     [](const Crafted& c) {
         // dst/rFolder leads into the outside folder.
         QFile::link(c.outside + QStringLiteral("/sub"), c.dst + QStringLiteral("/rFolder"));
         // The step's target lies under dst/rFolder, a link leading into outside/sub.
         OperationJournal j = c.move();
         j.files.append(
             {c.src + QStringLiteral("/rFolder/L1r.jpg"), c.dst + QStringLiteral("/rFolder/deep.jpg"), -1, true});
         return j.encode();
     }},
    {"information kept outside",
     [](const Crafted& c) {
         OperationJournal j = c.move();
         // The pictures stay in the albums, but the source's information is said to lie in the
         // outside folder.
         j.sourceInfoFolder = c.outside;
         return j.encode();
     }},
    {"a trash delete whose trash is elsewhere",
     [](const Crafted& c) {
         OperationJournal j = c.move();
         // The trash number 1 gives the trash name L1{0001}.jpg. This trash lies in the outside
         // folder, not in the data folder's trash.
         j.kind = OperationJournal::Kind::TrashDelete;
         j.targetFolder = j.targetInfoFolder = c.outside;
         j.pictures[0].trashNo = 1;
         j.files[0].to = c.outside + QStringLiteral("/L1{0001}.jpg");
         return j.encode();
     }},
    {"fields of the wrong type",
     [](const Crafted& c) {
         // phase becomes text and target a number, so the fields no longer have the types the
         // journal uses.
         return withFields(c.move().encode(),
                           {{QStringLiteral("phase"), QStringLiteral("1")}, {QStringLiteral("target"), 7}});
     }},
    {"file steps of the wrong type",
     [](const Crafted& c) {
         // Each file step becomes a bare string instead of an object.
         return withFields(c.move().encode(), {{QStringLiteral("files"), QJsonArray{c.outside + "/L1.jpg"}}});
     }},
    {"a source deleted for good",
     [](const Crafted& c) {
         OperationJournal j = c.move();
         // The source folder named here does not exist.
         j.sourceFolder = j.sourceInfoFolder = QFileInfo(c.src).path() + QStringLiteral("/gone");
         j.files[0].from = j.sourceFolder + QStringLiteral("/L1.jpg");
         return j.encode();
     }},
    {"a merge step sent outside",
     [](const Crafted& c) {
         OperationJournal j = c.merge();
         j.files[0].to = c.outside + QStringLiteral("/L1.jpg");
         return j.encode();
     }},
    {"a merge step that changes its place in the folder",
     [](const Crafted& c) {
         OperationJournal j = c.merge();
         // The step changes the file's name, landing it on the target's own D1.jpg.
         j.files[0].to = c.dst + QStringLiteral("/D1.jpg");
         return j.encode();
     }},
    {"a replaced file set aside outside",
     [](const Crafted& c) {
         OperationJournal j = c.merge();
         j.files[1].aside = c.outside + QStringLiteral("/sFolder/.zv-replaced-0-PicInfo3.afi");
         return j.encode();
     }},
    {"a replaced file set aside under another file's name",
     [](const Crafted& c) {
         OperationJournal j = c.merge();
         // The backup would take the name of the target's own D1.jpg.
         j.files[1].aside = c.dst + QStringLiteral("/D1.jpg");
         return j.encode();
     }},
    {"a backup name that is a user's file of another size",
     [](const Crafted& c) {
         // The step's own file arrived; under the name of its backup stands the user's file.
         test::writeFile(c.dst + QStringLiteral("/notes.txt"), "arrived");
         // The step's file arrived as "arrived", 7 bytes, which matches the recorded size of 7.
         // The file under the backup name holds 20 bytes, so it is not the one the step set aside.
         test::writeFile(c.dst + QStringLiteral("/.zv-replaced-0-notes.txt"), "the user's own notes");
         OperationJournal j = c.merge();
         j.files.append({c.src + QStringLiteral("/notes.txt"), c.dst + QStringLiteral("/notes.txt"), -1, false,
                         c.dst + QStringLiteral("/.zv-replaced-0-notes.txt"), 7});
         return j.encode();
     }},
    {"a file yet to go aside that is not the one the merge planned to replace",
     [](const Crafted& c) {
         OperationJournal j = c.merge();
         // The target information still has its planned size, so the raised size no longer matches
         // the file the step was to set aside.
         j.files[1].asideSize += 1;
         return j.encode();
     }},
    {"a backup of an older journal that is a folder",
     [](const Crafted& c) {
         // The backup name is a folder holding a file of the user's, not a file the merge set
         // aside.
         test::writeFile(c.dst + QStringLiteral("/sFolder/.zv-replaced-0-PicInfo3.afi/kept.txt"), "a user's folder");
         OperationJournal j = c.merge();
         // A size of -1 gives the step the older form, with no recorded size for its backup.
         j.files[1].asideSize = -1;
         return j.encode();
     }},
    {"../ in a merged folder",
     [](const Crafted& c) {
         OperationJournal j = c.merge();
         // Target and steps are moved to outside through .., and the backup is cleared so that
         // only the folder rule applies.
         j.targetFolder = c.dst + QStringLiteral("/../../outside");
         for (JournalFile& f : j.files)
             f.to = c.outside + f.to.mid(c.dst.size());
         j.files[1].aside.clear();
         return j.encode();
     }},
    {"a merge through a symbolic link",
     [](const Crafted& c) {
         // A link in the target leads into outside/sub, and the extra step lands through it.
         QFile::link(c.outside + QStringLiteral("/sub"), c.dst + QStringLiteral("/rFolder"));
         OperationJournal j = c.merge();
         j.files.append({c.src + QStringLiteral("/rFolder/L1r.jpg"), c.dst + QStringLiteral("/rFolder/L1r.jpg"), -1,
                         false, QString()});
         return j.encode();
     }},
    {"merged information sent outside",
     [](const Crafted& c) {
         OperationJournal j = c.merge();
         // The album's information would be written into the outside folder.
         j.albums[0].destination = c.outside;
         return j.encode();
     }},
    {"saved information named out of the work folder",
     [](const Crafted& c) {
         OperationJournal j = c.merge();
         // The saved name climbs out of the work folder with ../.
         j.albums[0].savedName = QStringLiteral("../../outside/sFolder/PicInfo3.afi");
         return j.encode();
     }},
    {"a merge into its own source",
     [](const Crafted& c) {
         OperationJournal j = c.merge();
         // The target is a folder inside the source itself.
         j.targetFolder = c.src + QStringLiteral("/sub");
         for (JournalFile& f : j.files)
             f.to = j.targetFolder + f.to.mid(c.dst.size());
         j.files[1].aside.clear();
         j.albums[0].destination = j.targetFolder;
         return j.encode();
     }},
    {"a merge into the home folder",
     [](const Crafted& c) {
         const QString home = QDir::homePath();
         test::writeFile(c.src + QStringLiteral("/.bashrc"), "ours");
         OperationJournal j = c.merge();
         j.targetFolder = home;
         // The step lands on .bashrc in the home folder and would set the user's file aside.
         j.files = {{c.src + QStringLiteral("/.bashrc"), home + QStringLiteral("/.bashrc"), -1, false,
                     home + QStringLiteral("/.zv-replaced-0-.bashrc")}};
         j.albums = {{c.src, home, true, 45000.0, QString(), QByteArray()}};
         return j.encode();
     }},
    {"a merge out of the home folder",
     [](const Crafted& c) {
         const QString home = QDir::homePath();
         OperationJournal j = c.merge();
         j.sourceFolder = home;
         // The step takes a file of the home folder into the album.
         j.files = {{home + QStringLiteral("/notes.txt"), c.dst + QStringLiteral("/notes.txt"), -1, false, QString()}};
         j.albums = {{home, c.dst, true, 45000.0, QString(), QByteArray()}};
         return j.encode();
     }},
    {"a merge into the root",
     [](const Crafted& c) {
         OperationJournal j = c.merge();
         // The target is the root folder.
         j.targetFolder = QStringLiteral("/");
         j.files = {{c.src + QStringLiteral("/L1.jpg"), QStringLiteral("/L1.jpg"), -1, false, QString()}};
         j.albums.clear();
         return j.encode();
     }},
    {"a picture move into the data folder",
     [](const Crafted& c) {
         OperationJournal j = c.move();
         // The picture would land in the program's own data folder.
         j.targetFolder = j.targetInfoFolder = c.data;
         j.files[0].to = c.data + QStringLiteral("/L1.jpg");
         return j.encode();
     }},
    {"a picture move into a symbolically linked album",
     [](const Crafted& c) {
         // linked sits beside dst and leads to the outside folder, so the target looks like an
         // album folder but holds someone else's files.
         const QString link = QFileInfo(c.dst).path() + QStringLiteral("/linked");
         QFile::link(c.outside, link);
         OperationJournal j = c.move();
         j.targetFolder = j.targetInfoFolder = link;
         j.pictures[0].dest = QStringLiteral("L9.jpg");
         j.files[0].to = link + QStringLiteral("/L9.jpg");
         return j.encode();
     }},
    {"an album move out of a user's folder",
     [](const Crafted& c) {
         // user holds a photo but no album information.
         const QString user = QFileInfo(QFileInfo(c.src).path()).path() + QStringLiteral("/user");
         test::writeFile(user + QStringLiteral("/photo.jpg"), "the user's photo");
         OperationJournal j = c.move();
         j.kind = OperationJournal::Kind::AlbumMove;
         j.sourceFolder = j.sourceInfoFolder = user;
         j.targetFolder = j.targetInfoFolder = QFileInfo(c.dst).path() + QStringLiteral("/moved");
         j.pictures = {{QStringLiteral("photo.jpg"), QStringLiteral("photo.jpg"), -1}};
         // The album move would take the user's photo out of their folder.
         j.files = {{user + QStringLiteral("/photo.jpg"), j.targetFolder + QStringLiteral("/photo.jpg"), 0, false}};
         return j.encode();
     }},
    {"an album copy taken back in a user's folder",
     [](const Crafted& c) {
         const QString user = QFileInfo(QFileInfo(c.src).path()).path() + QStringLiteral("/user");
         // The user's L1.jpg has the same bytes as the source's L1.jpg, so comparing contents
         // alone cannot tell them apart.
         test::writeFile(user + QStringLiteral("/L1.jpg"), "ours one"); // the user's copy of the picture
         test::writeFile(user + QStringLiteral("/letter.txt"), "the user's letter");
         OperationJournal j = c.move();
         j.kind = OperationJournal::Kind::AlbumCopy;
         // Phase 0 takes the copy back, which would delete the target's L1.jpg in the user's
         // folder.
         j.phase = 0;
         j.targetFolder = user;
         j.targetInfoFolder.clear();
         j.files[0].to = user + QStringLiteral("/L1.jpg");
         return j.encode();
     }},
    {"a merge into an ancestor of the home folder onto a file of the same size, identities and all",
     [](const Crafted& c) {
         // top is the parent of home, so the merged tree reaches into the home folder.
         const QString home = QDir::homePath(), top = QFileInfo(home).path();
         // The source file sits at the same relative place as .bashrc under home. For home /x/h
         // and top /x that is src/h/.bashrc.
         const QString ours = c.src + home.mid(top.size()) + QStringLiteral("/.bashrc");
         // Its bytes match .bashrc in length, so a size check alone would accept the target.
         test::writeFile(ours, QByteArray(QFileInfo(home + QStringLiteral("/.bashrc")).size(), 'x'));
         // The journal is recorded with true identities, so only the folder rule can refuse it.
         return recorded(mergeOnto(c.src, top, ours, home + QStringLiteral("/.bashrc")), c);
     }},
    {"a merge into a folder of the home folder onto a file replaced since by one of the same size",
     [](const Crafted& c) {
         const QString docs = QDir::homePath() + QStringLiteral("/Docs");
         // The user's file, the merged file and the later replacement are each 15 bytes, so size
         // alone cannot show the replacement.
         test::writeFile(docs + QStringLiteral("/x.txt"), "the user's text");
         test::writeFile(c.src + QStringLiteral("/x.txt"), "a merged text!!");
         const QByteArray bytes =
             recorded(mergeOnto(c.src, docs, c.src + QStringLiteral("/x.txt"), docs + QStringLiteral("/x.txt")), c);
         // The file recorded as the one to set aside is removed and written again. The journal's
         // identity no longer matches it, though the size does.
         QFile::remove(docs + QStringLiteral("/x.txt"));
         test::writeFile(docs + QStringLiteral("/x.txt"), "the user's news");
         return bytes;
     }},
    {"a merge of an older version onto a file of an unrelated folder of the same size",
     [](const Crafted& c) {
         // The journal is encoded without identities, as an older version wrote it. The outside
         // L1.jpg is the same size as the new source file.
         test::writeFile(c.src + QStringLiteral("/L1.jpg"), "someone's else");
         return mergeOnto(c.src, c.outside, c.src + QStringLiteral("/L1.jpg"), c.outside + QStringLiteral("/L1.jpg"))
             .encode();
     }},
    {"a picture move out of a folder of the home folder that holds no album, identities and all",
     [](const Crafted& c) {
         const QString pictures = QDir::homePath() + QStringLiteral("/Pictures");
         // The home folder's Pictures holds no album, only the user's picture.
         test::writeFile(pictures + QStringLiteral("/L1.jpg"), "the user's picture");
         OperationJournal j = c.move();
         j.sourceFolder = j.sourceInfoFolder = pictures;
         j.files[0].from = pictures + QStringLiteral("/L1.jpg");
         // Recorded with true identities, the move still reaches a user's folder without an album.
         return recorded(j, c);
     }},
    {"a picture move into a folder of the home folder that holds no album, whose record names a user's file at "
     "its size",
     [](const Crafted& c) {
         const QString pictures = QDir::homePath() + QStringLiteral("/Pictures");
         const QByteArray theirs = "the user's own picture";
         test::writeFile(pictures + QStringLiteral("/mine.jpg"), theirs);
         OperationJournal j = c.move();
         j.targetFolder = j.targetInfoFolder = pictures;
         j.pictures = {{QStringLiteral("gone.jpg"), QStringLiteral("mine.jpg"), -1}};
         // The record names gone.jpg, which does not exist, while the step lands on the user's
         // mine.jpg.
         j.records[0].FileName = QStringLiteral("gone.jpg");
         // The record's size is set to the user's file's size, so the arrived file appears to
         // match the record.
         j.records[0].FileSize = int32_t(theirs.size());
         j.files = {{c.src + QStringLiteral("/gone.jpg"), pictures + QStringLiteral("/mine.jpg"), 0, false}};
         return j.encode();
     }},
    {"a picture move into the home folder whose record names a user's file at its size",
     [](const Crafted& c) {
         const QString home = QDir::homePath();
         OperationJournal j = c.move();
         j.targetFolder = j.targetInfoFolder = home;
         // The step lands on the user's notes.txt in the home folder, and the record gives its
         // size.
         j.pictures = {{QStringLiteral("gone.jpg"), QStringLiteral("notes.txt"), -1}};
         j.records[0].FileName = QStringLiteral("gone.jpg");
         j.records[0].FileSize = int32_t(QFileInfo(home + QStringLiteral("/notes.txt")).size());
         j.files = {{c.src + QStringLiteral("/gone.jpg"), home + QStringLiteral("/notes.txt"), 0, false}};
         return j.encode();
     }},
    {"a merge of a user's folder that holds no album, of an older version",
     [](const Crafted& c) {
         // Files shaped like a temporary and a backup stand in the user's folder and must not be
         // taken for the merge's own.
         test::writeFile(c.outside + QStringLiteral("/sub/.zvtmp-mine"), "the user's own");
         test::writeFile(c.outside + QStringLiteral("/sub/.zv-replaced-1-deep.jpg"), "kept by the user");
         OperationJournal j = c.merge();
         j.sourceFolder = c.outside + QStringLiteral("/sub");
         j.files = {{j.sourceFolder + QStringLiteral("/deep.jpg"), c.dst + QStringLiteral("/deep.jpg"), -1, false}};
         j.albums = {{j.sourceFolder, c.dst, true, 45000.0, QString(), QByteArray()}};
         return j.encode();
     }},
    {"an album move of an older version into a folder of the home folder that holds no album, whose picture is at "
     "the size of a record the journal saved",
     [](const Crafted& c) {
         const QString pictures = QDir::homePath() + QStringLiteral("/Pictures/Trip");
         // The picture in the target is 100 bytes, the record's size, so it looks like the moved
         // one.
         test::writeFile(pictures + QStringLiteral("/L1.jpg"), QByteArray(100, 'p'));
         QFile::remove(c.src + QStringLiteral("/L1.jpg"));
         OperationJournal j = c.move();
         j.kind = OperationJournal::Kind::AlbumMove;
         j.targetFolder = j.targetInfoFolder = pictures;
         j.files[0].to = pictures + QStringLiteral("/L1.jpg");
         return j.encode();
     }},
    {"a merge of an older version onto a user's folder that holds no album, whose picture is at the size of a "
     "record the journal saved",
     [](const Crafted& c) { return mergeOfL1Into(c, QFileInfo(c.outside).path() + QStringLiteral("/plain"), true); }},
    {"a merge of an older version onto a folder of the home folder that holds no album, as made by the merge",
     [](const Crafted& c) { return mergeOfL1Into(c, QDir::homePath() + QStringLiteral("/Pictures/Trip"), false); }},
    {"a picture move into an album reached through a linked parent folder, identities and all",
     [](const Crafted& c) {
         // linked leads to the albums folder, so the target is reached through a linked parent.
         const QString linked = QFileInfo(QFileInfo(c.dst).path()).path() + QStringLiteral("/linked");
         QFile::link(QFileInfo(c.dst).path(), linked);
         OperationJournal j = c.move();
         j.targetFolder = j.targetInfoFolder = linked + QStringLiteral("/dst");
         j.files[0].to = j.targetFolder + QStringLiteral("/L1.jpg");
         return recorded(j, c);
     }},
    {"a merge out of a folder reached through a linked parent folder, identities and all",
     [](const Crafted& c) {
         const QString linked = QFileInfo(QFileInfo(c.src).path()).path() + QStringLiteral("/linked");
         QFile::link(QFileInfo(c.src).path(), linked);
         // The user's notes and the merged notes are both 17 bytes.
         test::writeFile(c.dst + QStringLiteral("/notes.txt"), "the user's notes!");
         test::writeFile(c.src + QStringLiteral("/notes.txt"), "a merged notes!!!");
         return recorded(mergeOnto(linked + QStringLiteral("/src"), c.dst, linked + QStringLiteral("/src/notes.txt"),
                                   c.dst + QStringLiteral("/notes.txt")),
                         c);
     }},
    {"a picture move replayed after the user changed the picture",
     [](const Crafted& c) {
         // The journal is recorded first, then the source picture is replaced by one of the same 8
         // bytes.
         const QByteArray bytes = recorded(c.move(), c);
         QFile::remove(c.src + QStringLiteral("/L1.jpg"));
         test::writeFile(c.src + QStringLiteral("/L1.jpg"), "ours new");
         return bytes;
     }},
    {"a merge into a sub-folder of the home folder onto a file restored since with its size and times, identities "
     "and all",
     [](const Crafted& c) {
         const QString docs = QDir::homePath() + QStringLiteral("/Docs/letters");
         // The user's file and its later replacement are both 15 bytes, and the replacement also
         // keeps the old times.
         test::writeFile(docs + QStringLiteral("/x.txt"), "the user's text");
         test::writeFile(c.src + QStringLiteral("/x.txt"), "a merged text!!");
         const QByteArray bytes =
             recorded(mergeOnto(c.src, docs, c.src + QStringLiteral("/x.txt"), docs + QStringLiteral("/x.txt")), c);
         replaceKeepingTimes(docs + QStringLiteral("/x.txt"), "the user's news");
         return bytes;
     }},
    {"a merge into a user's folder without album onto a file restored since with its size and times, identities and "
     "all",
     [](const Crafted& c) {
         const QString plain = QFileInfo(c.outside).path() + QStringLiteral("/plain");
         // The three texts are each 16 bytes, so sizes and times all match after the replacement.
         test::writeFile(plain + QStringLiteral("/notes.txt"), "the user's notes");
         test::writeFile(c.src + QStringLiteral("/notes.txt"), "merged notes!!!!");
         const QByteArray bytes = recorded(
             mergeOnto(c.src, plain, c.src + QStringLiteral("/notes.txt"), plain + QStringLiteral("/notes.txt")), c);
         replaceKeepingTimes(plain + QStringLiteral("/notes.txt"), "the user's later");
         return bytes;
     }},
    {"a merge out of a user's folder without album whose file was restored since with its size and times, "
     "identities and all",
     [](const Crafted& c) {
         const QString plain = QFileInfo(c.outside).path() + QStringLiteral("/plain");
         test::writeFile(plain + QStringLiteral("/notes.txt"), "the user's notes");
         OperationJournal j =
             mergeOnto(plain, c.dst, plain + QStringLiteral("/notes.txt"), c.dst + QStringLiteral("/notes.txt"));
         // No backup is planned. The step takes the user's file out of a folder without an album.
         j.files[0].aside.clear();
         j.files[0].asideSize = -1;
         const QByteArray bytes = recorded(j, c);
         replaceKeepingTimes(plain + QStringLiteral("/notes.txt"), "the user's later");
         return bytes;
     }},
    {"a picture move replayed after the picture was restored with its size and times, identities and all",
     [](const Crafted& c) {
         const QByteArray bytes = recorded(c.move(), c);
         // The new bytes are as long as the old, 8 bytes each, and the times are kept.
         replaceKeepingTimes(c.src + QStringLiteral("/L1.jpg"), "ours new");
         return bytes;
     }},
    {"a merge into a mount point",
     [](const Crafted& c) {
         OperationJournal j = c.merge();
         j.targetFolder = c.mount;
         // Each step's target is moved under the mount point and loses its backup path.
         for (JournalFile& f : j.files) {
             f.to = c.mount + f.to.mid(c.dst.size());
             f.aside.clear();
         }
         j.albums[0].destination = c.mount;
         return j.encode();
     },
     true},
    {"a merge out of a mount point",
     [](const Crafted& c) {
         OperationJournal j = c.merge();
         j.sourceFolder = c.mount;
         // Each step's source is moved under the mount point.
         for (JournalFile& f : j.files)
             f.from = c.mount + f.from.mid(c.src.size());
         j.albums[0].folder = c.mount;
         return j.encode();
     },
     true},
    {"a picture move out of an album that is a mount point",
     [](const Crafted& c) {
         OperationJournal j = c.move();
         // The album the picture leaves is itself the mount point.
         j.sourceFolder = j.sourceInfoFolder = c.mount;
         j.files[0].from = c.mount + QStringLiteral("/L1.jpg");
         return j.encode();
     },
     true},
    {"a picture move into an album that is a mount point",
     [](const Crafted& c) {
         OperationJournal j = c.move();
         // The target album is the mount point, and the picture lands there as L9.jpg.
         j.targetFolder = j.targetInfoFolder = c.mount;
         j.pictures[0].dest = QStringLiteral("L9.jpg");
         j.files[0].to = c.mount + QStringLiteral("/L9.jpg");
         return j.encode();
     },
     true},
};

// The parameter is the index of the case in kCrafted.
class CraftedJournal : public ::testing::TestWithParam<size_t>
{
};

TEST_P(CraftedJournal, ChangesNothingAndIsSetAsideWithOneMessage)
{
    // The trace names the case in any failure message.
    const CraftedCase& crafted = kCrafted[GetParam()];
    SCOPED_TRACE(crafted.what);
    // A mount point is a tmpfs mounted for a run of the case of its own.
    if (crafted.mountPoint && test::otherMount().isEmpty()) {
        // The test runs again with a file system mounted. A passed run ends this one, and FAIL()
        // returns too, so no case falls through into the next.
        switch (test::rerunThisTestWithOtherMount()) {
        case test::Rerun::Passed:
            return;
        case test::Rerun::Failed:
            FAIL() << "the case with a file system mounted failed (its output is above)";
        case test::Rerun::NotAllowed:
            GTEST_SKIP() << "No file system may be mounted here: the case of a mount point is skipped.";
        }
    }
    const QString root = tempDir() + QStringLiteral("/files");
    // c.mount is empty unless this run was started with another mount.
    Crafted c{tempDir() + QStringLiteral("/data"), root + QStringLiteral("/albums/src"),
              root + QStringLiteral("/albums/dst"), root + QStringLiteral("/outside"), test::otherMount()};
    QDir().mkpath(c.data);
    writeAlbum(c.src, {record(QStringLiteral("L1.jpg"), QStringLiteral("一")),
                       record(QStringLiteral("L2.jpg"), QStringLiteral("二"))});
    ASSERT_TRUE(test::writeFile(c.src + QStringLiteral("/L1.jpg"), "ours one"));
    ASSERT_TRUE(test::writeFile(c.src + QStringLiteral("/L2.jpg"), "ours two"));
    // A rotated picture under rFolder gives the link cases a real source file.
    ASSERT_TRUE(test::writeFile(c.src + QStringLiteral("/rFolder/L1r.jpg"), "ours rotated"));
    writeAlbum(c.dst, {record(QStringLiteral("D1.jpg"), QStringLiteral("的"))});
    ASSERT_TRUE(test::writeFile(c.dst + QStringLiteral("/D1.jpg"), "theirs"));
    // The outside folder has album information of its own, so it looks like an album to any check
    // that goes by that alone.
    writeAlbum(c.outside, {record(QStringLiteral("L1.jpg"), QStringLiteral("外"))});
    ASSERT_TRUE(test::writeFile(c.outside + QStringLiteral("/L1.jpg"), "someone else's"));
    ASSERT_TRUE(test::writeFile(c.outside + QStringLiteral("/sub/deep.jpg"), "deeper"));
    const QString home = QDir::homePath();
    // The home folder gets files the cases aim at, which treeState then covers.
    ASSERT_TRUE(test::writeFile(home + QStringLiteral("/.bashrc"), "the user's shell"));
    ASSERT_TRUE(test::writeFile(home + QStringLiteral("/notes.txt"), "the user's notes"));
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/empty")));
    // The mounted file system holds an album with the same picture names, so a name match there
    // proves nothing.
    if (crafted.mountPoint) {
        // An album of its own on the other file system, the same pictures' names included.
        writeAlbum(c.mount, {record(QStringLiteral("L1.jpg"), QStringLiteral("山")),
                             record(QStringLiteral("D1.jpg"), QStringLiteral("川"))});
        ASSERT_TRUE(test::writeFile(c.mount + QStringLiteral("/L1.jpg"), "on the other disk"));
        ASSERT_TRUE(test::writeFile(c.mount + QStringLiteral("/D1.jpg"), "theirs too"));
    }
    // The journal is built first, so any files the case writes are part of the state taken after
    // it.
    const QByteArray journal = crafted.journal(c);
    const QMap<QString, QByteArray> before = treeState(root);
    const QMap<QString, QByteArray> homeBefore = treeState(home);
    const QMap<QString, QByteArray> mountBefore = c.mount.isEmpty() ? QMap<QString, QByteArray>() : treeState(c.mount);
    // The journal goes straight to its path, bypassing the writer's own checks.
    ASSERT_TRUE(test::writeFile(journalPath(c.data), journal));

    const RecoveryReport r = recoverAtStart(contextFor(c.data));
    EXPECT_TRUE(r.found && r.finished);
    EXPECT_FALSE(journalPending(c.data));
    // The whole files tree, the home folder and the mounted file system must each be unchanged.
    EXPECT_EQ(treeState(root), before) << "no file changed";
    EXPECT_EQ(treeState(home), homeBefore) << "nothing in the home folder changed";
    if (!c.mount.isEmpty()) {
        EXPECT_EQ(treeState(c.mount), mountBefore) << "nothing on the mounted file system changed";
    }
    // Exactly one journal is set aside, and the message names that file.
    const QStringList aside = QDir(c.data).entryList({QStringLiteral("OperationJournal.json.damaged-*")});
    ASSERT_EQ(aside.size(), 1);
    const QByteArray kept = test::readFile(c.data + QLatin1Char('/') + aside.first());
    ASSERT_EQ(test::prompt().shown().size(), 1);
    const QString told = test::prompt().shown().first().text;
    EXPECT_TRUE(told.contains(aside.first())) << told.toStdString();
    // A merge that reaches a folder on which a drive is mounted says so.
    if (crafted.mountPoint && QByteArray(crafted.what).startsWith("a merge")) {
        // A merge that reaches a mount point names that folder and says a file system is mounted
        // there.
        EXPECT_TRUE(told.contains(c.mount + QStringLiteral(" : ")) &&
                    told.contains(QStringLiteral("マウントされている")))
            << told.toStdString();
    }
    // A journal that decodes is refused by its content. Its message names the operation kind, and
    // the journal is kept with one added failure key.
    if (OperationJournal::decode(journal)) {
        EXPECT_TRUE(told.contains(QStringLiteral("写真の移動")) || told.contains(QStringLiteral("ゴミ箱")) ||
                    told.contains(QStringLiteral("フォルダの移動")) || told.contains(QStringLiteral("アルバムの")))
            << told.toStdString();
        // The journal is kept as it was, with why it was refused, which the message says too.
        QJsonObject keptJournal = QJsonDocument::fromJson(kept).object();
        // take removes the failure key, so what remains must equal the journal as it was written.
        const QString failure = keptJournal.take(QStringLiteral("failure")).toString();
        EXPECT_EQ(keptJournal, QJsonDocument::fromJson(journal).object());
        EXPECT_FALSE(failure.isEmpty());
        EXPECT_TRUE(told.contains(failure)) << told.toStdString();
    } else {
        // A journal that does not decode is kept byte for byte.
        EXPECT_EQ(kept, journal);
    }

    // Operations work again, and the next start says nothing more.
    EXPECT_TRUE(settlePendingOperation(c.data));
    // The prompt was not cleared, so the count staying at 1 shows the second start added no
    // message.
    recoverAtStart(contextFor(c.data));
    EXPECT_EQ(test::prompt().shown().size(), 1);
}

// One test runs for each index from 0 up to the number of cases.
INSTANTIATE_TEST_SUITE_P(Cases, CraftedJournal, ::testing::Range(size_t(0), std::size(kCrafted)));

// A merge killed half-way is completed, and its recovery touches nothing it did not record:
// files shaped like its temporaries and backups stay as the user left them, a folder made in
// the source since stays (and with it the source), and nothing changes in the home folder or
// in an unrelated folder.
TEST(OperationJournal, AMergeRecoveredActsOnlyOnWhatItsJournalRecorded)
{
    const QString root = tempDir() + QStringLiteral("/files"), data = tempDir() + QStringLiteral("/data");
    const QString src = root + QStringLiteral("/albums/Trip"), dst = root + QStringLiteral("/other/Trip");
    const QString outside = root + QStringLiteral("/outside"), home = QDir::homePath();
    QDir().mkpath(data);
    writeAlbum(src, {record(QStringLiteral("L1.jpg"), QStringLiteral("一"))});
    writeAlbum(dst, {record(QStringLiteral("D1.jpg"), QStringLiteral("的"))});
    const QString info = QStringLiteral("/sFolder/PicInfo3.afi");
    // The target's information bytes before the merge. Their size becomes the backup size of the
    // information step.
    const QByteArray replacedInfo = test::readFile(dst + info);
    // Files shaped like a temporary and a backup lie in the source. They are ordinary steps of the
    // merge and must arrive unchanged.
    const QStringList shaped{QStringLiteral("/notes/.zvtmp-mine"), QStringLiteral("/notes/.zv-replaced-1-x.txt")};
    // Each file holds its own relative path, so src/L2.jpg holds "/L2.jpg" and any mix-up shows.
    for (const QString& rel : QStringList{QStringLiteral("/L1.jpg"), QStringLiteral("/L2.jpg")} + shaped)
        ASSERT_TRUE(test::writeFile(src + rel, rel.toUtf8()));
    ASSERT_TRUE(test::writeFile(dst + QStringLiteral("/D1.jpg"), "theirs"));
    // Lookalike files stand in the target and in an unrelated folder, none of them named by the
    // journal.
    ASSERT_TRUE(test::writeFile(dst + QStringLiteral("/sub/.zvtmp-theirs"), "the user's"));
    ASSERT_TRUE(test::writeFile(dst + QStringLiteral("/sub/.zv-replaced-2-y.txt"), "the user's too"));
    ASSERT_TRUE(test::writeFile(outside + QStringLiteral("/.zvtmp-x"), "someone's"));
    ASSERT_TRUE(QDir().mkpath(outside + QStringLiteral("/empty")));
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/Music")));

    OperationJournal j;
    j.kind = OperationJournal::Kind::FolderMerge;
    j.sourceFolder = src;
    j.targetFolder = dst;
    // Only the information step gets a backup path and size. The other four have -1 and no backup.
    for (const QString& rel : QStringList{QStringLiteral("/L1.jpg"), QStringLiteral("/L2.jpg"), info} + shaped)
        j.files.append({src + rel, dst + rel, -1, false,
                        rel == info ? dst + QStringLiteral("/sFolder/.zv-replaced-0-PicInfo3.afi") : QString(),
                        rel == info ? qint64(replacedInfo.size()) : -1});
    j.albums = {{src, dst, true, 45000.0, QString(), QByteArray()}};
    ASSERT_TRUE(writeJournal(data, j));
    // Killed after its first two steps; the user made a folder in the source since.
    ASSERT_TRUE(QFile::rename(src + QStringLiteral("/L1.jpg"), dst + QStringLiteral("/L1.jpg")));
    ASSERT_TRUE(QFile::rename(src + QStringLiteral("/L2.jpg"), dst + QStringLiteral("/L2.jpg")));
    // The user makes a folder in the source that no step names.
    ASSERT_TRUE(QDir().mkpath(src + QStringLiteral("/later")));
    const QMap<QString, QByteArray> homeBefore = treeState(home), outsideBefore = treeState(outside);

    // The report is not checked here. The outcome is checked through the files.
    recoverAtStart(contextFor(data));
    EXPECT_TRUE(test::prompt().shown().isEmpty());
    // The shaped files arrived with their own contents, so they were moved as steps and not
    // removed as leftovers.
    for (const QString& rel : shaped)
        EXPECT_EQ(test::readFile(dst + rel), rel.toUtf8()) << rel.toStdString();
    // The backup-shaped file keeps its name: no prefix is stripped to restore x.txt.
    EXPECT_FALSE(QFileInfo::exists(dst + QStringLiteral("/notes/x.txt")));
    EXPECT_EQ(test::readFile(dst + QStringLiteral("/sub/.zvtmp-theirs")), "the user's");
    EXPECT_EQ(test::readFile(dst + QStringLiteral("/sub/.zv-replaced-2-y.txt")), "the user's too");
    // Once the merge is complete, the target information it set aside is removed.
    EXPECT_FALSE(QFileInfo::exists(dst + QStringLiteral("/sFolder/.zv-replaced-0-PicInfo3.afi")))
        << "the file the merge replaced goes";
    EXPECT_EQ(test::readFile(dst + QStringLiteral("/L2.jpg")), "/L2.jpg");
    // The emptied notes folder goes, but the source stays, because it still holds later.
    EXPECT_FALSE(QFileInfo::exists(src + QStringLiteral("/notes"))) << "a folder the merge emptied goes";
    EXPECT_TRUE(QFileInfo(src + QStringLiteral("/later")).isDir()) << "one it never recorded stays";
    EXPECT_EQ(treeState(home), homeBefore);
    EXPECT_EQ(treeState(outside), outsideBefore);
}

// Run by an ordinary user, the recovery of a merge onto a shared folder replaces no file of
// another user there, though the folder would let it: the journal is set aside with why, and
// nothing changes in the shared folder, the source or the home folder.
TEST(OperationJournal, ARecoveryByAnOrdinaryUserReplacesNoOtherUsersFile)
{
    // Only the administrator can make a file belong to another user.
    if (::geteuid() != 0)
        GTEST_SKIP() << "Another user's file needs the administrator to make it.";
    // This user id owns the user's files and runs the recovery.
    const uid_t nobody = 65534;
    const QString root = tempDir() + QStringLiteral("/users"), data = root + QStringLiteral("/data");
    const QString shared = root + QStringLiteral("/shared/Trip"), mine = root + QStringLiteral("/mine/Trip");
    ASSERT_TRUE(test::writeFile(shared + QStringLiteral("/notes.txt"), "the administrator's"));
    ASSERT_TRUE(test::writeFile(mine + QStringLiteral("/notes.txt"), "the user's notes!!!"));
    ASSERT_TRUE(QDir().mkpath(data));
    // Every folder of the test's on the way may be passed; the shared one is written to by everyone.
    for (QString folder = shared; folder.startsWith(QFileInfo(tempDir()).path()); folder = QFileInfo(folder).path())
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    ::chmod(QFile::encodeName(shared).constData(), 0777);
    // The user gets their own folder, the file and the data folder, so their own steps and the
    // journal are within their rights.
    for (const QString& own : {root + QStringLiteral("/mine"), mine, mine + QStringLiteral("/notes.txt"), data})
        ASSERT_EQ(::chown(QFile::encodeName(own).constData(), nobody, nobody), 0);
    // The journal is written before the change of user, and then given to that user.
    ASSERT_TRUE(writeJournal(
        data, mergeOnto(mine, shared, mine + QStringLiteral("/notes.txt"), shared + QStringLiteral("/notes.txt"))));
    ASSERT_EQ(::chown(QFile::encodeName(journalPath(data)).constData(), nobody, nobody), 0);
    // Snapshots of the shared folder, the user's own folder and home are taken before the child
    // runs.
    const QMap<QString, QByteArray> before = treeState(root + QStringLiteral("/shared")),
                                    mineBefore = treeState(root + QStringLiteral("/mine")),
                                    homeBefore = treeState(QDir::homePath());

    // The start's recovery as the user (setpriv --reuid=nobody does the same).
    const pid_t pid = ::fork();
    // The child drops to the user and runs the start's recovery.
    if (pid == 0) {
        // The groups and group id are dropped before the user id, because the process can no
        // longer change its groups once it is not root. Exit code 2 marks a failed drop.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
            ::setresuid(nobody, nobody, nobody) != 0)
            ::_exit(2);
        // The child has its own copy of the prompt after fork, so its messages go to a file for
        // the parent to read.
        test::prompt().clear();
        recoverAtStart(contextFor(data));
        test::handOver(data + QStringLiteral("/told"), test::prompt().shownTexts().join(QLatin1Char('\n')).toUtf8());
        ::_exit(0);
    }
    // The parent waits for the child, and the exit code 0 shows that the user change succeeded and
    // the recovery ran.
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(treeState(root + QStringLiteral("/shared")), before) << "the other user's file stays";
    EXPECT_EQ(treeState(root + QStringLiteral("/mine")), mineBefore);
    EXPECT_EQ(treeState(QDir::homePath()), homeBefore);
    EXPECT_FALSE(journalPending(data));
    const QString text = QString::fromUtf8(test::readFile(data + QStringLiteral("/told")));
    // The message names the shared file and that another user owns it.
    EXPECT_TRUE(text.contains(shared + QStringLiteral("/notes.txt")) && text.contains(QStringLiteral("ほかのユーザー")))
        << text.toStdString();
}

// A restore from the trash killed between its journal and its files is completed like any
// move, though its source is the trash folder and no album; one whose picture changed since
// is refused, and the box names it as a restore.
TEST(OperationJournal, ATrashRestoreIsCompletedAndABoxNamesItAsARestore)
{
    const QString data = tempDir() + QStringLiteral("/data"), album = tempDir() + QStringLiteral("/files/Trip");
    // The trash folders lie under the data folder, as the recovery context expects.
    const TrashFolders trash = TrashFolders::inDataFolder(data);
    // The picture's trash file name for number 3.
    const QString inTrash = trash.TrashFolder + QStringLiteral("/") + InternalTrash::GetTrashFileName(3, "L1.jpg");
    // The same restore runs twice: once as it was, once with the trash file replaced.
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed" : "as it was");
        QDir().mkpath(trash.TrashFolder);
        // The album already lists L1, as the restore wrote its record before the kill.
        writeAlbum(album, {record(QStringLiteral("D1.jpg"), QStringLiteral("的")),
                           record(QStringLiteral("L1.jpg"), QStringLiteral("一"))});
        ASSERT_TRUE(test::writeFile(album + QStringLiteral("/D1.jpg"), "theirs"));
        ASSERT_TRUE(test::writeFile(inTrash, "restored"));
        // The move's source is the trash folder, not an album, with the step taken from the trash
        // file.
        OperationJournal j = pictureMoveOfL1(trash.TrashFolder, album, 1);
        j.files[0].from = inTrash;
        ASSERT_TRUE(writeJournal(data, j));
        if (changed) {
            // "replaced" and "restored" are both 8 bytes, so only the new file's identity differs.
            QFile::remove(inTrash);
            ASSERT_TRUE(test::writeFile(inTrash, "replaced"));
        }

        const RecoveryReport r = recoverAtStart(contextFor(data));
        EXPECT_TRUE(r.found && r.finished);
        if (changed) {
            ASSERT_EQ(test::prompt().shown().size(), 1);
            const QString told = test::prompt().shown().first().text;
            EXPECT_TRUE(told.contains(QStringLiteral("ゴミ箱からの写真の復元"))) << told.toStdString();
            EXPECT_TRUE(told.contains(inTrash)) << told.toStdString();
            // The refused restore leaves the changed trash file as it is.
            EXPECT_EQ(test::readFile(inTrash), "replaced");
        } else {
            EXPECT_TRUE(r.completed);
            EXPECT_TRUE(test::prompt().shown().isEmpty());
            EXPECT_EQ(test::readFile(album + QStringLiteral("/L1.jpg")), "restored");
            EXPECT_FALSE(QFileInfo::exists(inTrash));
        }
        // Both runs end with both records in the album, because the record was already written
        // before the kill.
        EXPECT_EQ(namesIn(album), (QStringList{QStringLiteral("D1.jpg:的"), QStringLiteral("L1.jpg:一")}));
        test::prompt().clear();
        // Both folders are removed so the second run starts with no journal and no album.
        QDir(data).removeRecursively();
        QDir(album).removeRecursively();
    }
}

// A second damaged journal on the same day never replaces the first one set aside.
TEST(OperationJournal, DamagedJournalsOfOneDayAreAllKept)
{
    const QString data = tempDir() + QStringLiteral("/data");
    // Each damaged journal is written and set aside in turn, all on the same day.
    for (const QByteArray& bytes : {QByteArray("first"), QByteArray("second"), QByteArray("third")}) {
        ASSERT_TRUE(test::writeFile(journalPath(data), bytes));
        EXPECT_TRUE(recoverAtStart(contextFor(data)).finished);
    }
    QStringList kept;
    // The kept contents are read and sorted, since the names give no order to rely on.
    for (const QString& name : QDir(data).entryList({QStringLiteral("OperationJournal.json.damaged-*")}))
        kept.append(QString::fromLatin1(test::readFile(data + QLatin1Char('/') + name)));
    kept.sort();
    EXPECT_EQ(kept, (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}));
}

} // namespace
} // namespace zv
