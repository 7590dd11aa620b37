// The recovery of a folder tree moved file by file, onto a same-named folder (a merge) or to
// another file system: a move killed at any point is completed at the next start into the
// folder made for it, with its symbolic links moved as links and its empty folders kept,
// and nothing of a temporary copy left; a merge whose drive comes back while the program
// runs is settled whole, its albums' information and lists included. The cards are ext4 file
// systems of their own on loop devices (the administrator only; skipped elsewhere), taken away
// by a lazy unmount that leaves the folder they were mounted on.

#include "app/foundation/albumfiles.h"
#include "app/foundation/journal/operationjournal.h"
#include "control/base/albuminfofiles.h"
#include "platform/fs/safewrite.h"
#include "tests/support/loopdisk.h"
#include "tests/support/testenv.h"
#include "tests/support/treedigest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <unistd.h>

#include <cerrno>
#include <memory>

namespace zv {
namespace {

using test::readFile;
using test::tempDir;
using test::writeFile;

RecoveryContext contextFor(const QString& data)
{
    return {data, TrashFolders::inDataFolder(data), {QStringList{QStringLiteral("jpg")}, 0}, QString()};
}

QByteArray linkText(const QString& path)
{
    char buffer[512] = {};
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    return n < 0 ? QByteArray() : QByteArray(buffer, int(n));
}

QStringList leftoversBelow(const QString& root)
{
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (isLeftoverName(QFileInfo(path).fileName()))
            found.append(path);
    }
    return found;
}

// The main window's part, as the recovery sees it: what it was asked to carry and to follow.
class RecordingFollower : public FolderMergeFollower
{
public:
    explicit RecordingFollower(const QString& work) : m_work(work) { setFolderMergeFollower(this); }
    ~RecordingFollower() override { setFolderMergeFollower(nullptr); }

    QString workFolder() const override { return m_work; }
    bool carryInformation(const JournalAlbum& album, const QString& savedFile) override
    {
        carried.append(album.destination + QStringLiteral(" <- ") +
                       (savedFile.isEmpty() ? QStringLiteral("nothing") : QString::fromUtf8(readFile(savedFile))));
        return true;
    }
    void albumsMoved(const QList<JournalAlbum>& albums) override
    {
        for (const JournalAlbum& a : albums)
            moved.append(a.folder + QStringLiteral(" -> ") + a.destination + (a.ownInfo ? " (own)" : ""));
    }

    QStringList carried, moved;

private:
    QString m_work;
};

// An album's information holding the pictures (name, title), each with the size of its file.
void writeAlbum(const QString& folder, const QList<std::pair<QString, QString>>& pictures)
{
    orvi::AlbumInfo album;
    auto table = std::make_unique<orvi::PictureTable>();
    for (int i = 0; i < pictures.size(); ++i) {
        orvi::PictureInfo& p = (*table)[size_t(i)];
        p.FileName = pictures[i].first;
        p.FileType = QStringLiteral("jpg");
        p.Title = pictures[i].second;
        p.Comment = pictures[i].second + QStringLiteral("の説明");
        p.FileSize = int32_t(QFileInfo(folder + QLatin1Char('/') + p.FileName).size());
    }
    album.PicN = int16_t(pictures.size());
    album.IndexPicNo = 0;
    ASSERT_TRUE(SaveAlbumInfo(folder, album, *table));
}

// The titles an album's information gives its pictures, as "name:title:comment".
QStringList titlesIn(const QString& folder)
{
    orvi::AlbumInfo album;
    auto table = std::make_unique<orvi::PictureTable>();
    bool old = false;
    orvi::OpenAlbumInfo(folder, album, *table, old);
    QStringList titles;
    for (int i = 0; i < album.PicN; ++i) {
        const orvi::PictureInfo& p = (*table)[size_t(i)];
        titles.append(p.FileName + QLatin1Char(':') + p.Title + QLatin1Char(':') + p.Comment);
    }
    titles.sort();
    return titles;
}

// A card mounted on folder: a labelled ext4 file system of its own on a loop device. Empty when
// it is there, else why it may not be.
QString mountCard(test::LoopDisk& card, const QString& folder)
{
    if (::geteuid() != 0)
        return QStringLiteral("loop devices need the administrator");
    QDir().mkpath(folder);
    if (const QString why = card.mountOn(folder); !why.isEmpty())
        return why;
    return card.label(QStringLiteral("CARD"));
}

// The album Trip on a card: three pictures titled 海, 山 and 川, each of bytes of its own.
void writeCardAlbum(const QString& src)
{
    for (const char* name : {"L1.jpg", "L2.jpg", "L3.jpg"})
        ASSERT_TRUE(writeFile(src + QLatin1Char('/') + QLatin1String(name), QByteArray(name).repeated(7)));
    writeAlbum(src, {{QStringLiteral("L1.jpg"), QStringLiteral("海")},
                     {QStringLiteral("L2.jpg"), QStringLiteral("山")},
                     {QStringLiteral("L3.jpg"), QStringLiteral("川")}});
}

// A merge of the card's album Trip (root/card/Trip, the card mounted on root/card) onto the
// album Albums/Trip (a picture M1 titled 空), stopped after L1 and L2 went; the card then goes
// away (its mount folder left) and the journal waits for it. saved: the journal saved the
// album's records (else it is of an older version).
void mergeWaitingForTheCard(test::LoopDisk& card, const QString& root, bool saved)
{
    const QString data = root + QStringLiteral("/data"), src = root + QStringLiteral("/card/Trip"),
                  dst = root + QStringLiteral("/Albums/Trip");
    QDir().mkpath(data);
    writeCardAlbum(src);
    ASSERT_TRUE(writeFile(dst + QStringLiteral("/M1.jpg"), "theirs"));
    writeAlbum(dst, {{QStringLiteral("M1.jpg"), QStringLiteral("空")}});
    OperationJournal j;
    j.kind = OperationJournal::Kind::FolderMerge;
    j.sourceFolder = src;
    j.targetFolder = dst;
    for (const char* name : {"L1.jpg", "L2.jpg", "L3.jpg"})
        j.files.append({src + QLatin1Char('/') + QLatin1String(name), dst + QLatin1Char('/') + QLatin1String(name), -1,
                        false, QString()});
    j.albums = {{src, dst, true, 45000.0, QString(), QByteArray(), true}};
    if (saved)
        saveAlbumRecords(j);
    ASSERT_TRUE(writeJournal(data, j));
    for (const char* name : {"L1.jpg", "L2.jpg"})
        ASSERT_TRUE(
            QFile::rename(src + QLatin1Char('/') + QLatin1String(name), dst + QLatin1Char('/') + QLatin1String(name)));
    ASSERT_TRUE(card.detach());
    EXPECT_TRUE(settlePendingOperation(data));
    ASSERT_EQ(waitingJournals(data).size(), 1) << "the drive is not there";
}

// How far the move had come when it was killed.
enum class KilledAt { JournalWritten, FolderMade, HalfTheFiles, AllFiles };

class KilledFolderMove : public ::testing::TestWithParam<KilledAt>
{
};

// An album with a picture, its information, an empty folder and a link that leads out of it
// (to a read-only file someone else keeps) moves to another file system.
TEST_P(KilledFolderMove, IsCompletedIntoItsNewFolderAtTheStart)
{
    const QString root = tempDir();
    const QString data = root + QStringLiteral("/data"), src = root + QStringLiteral("/disk1/Trip"),
                  dst = root + QStringLiteral("/disk2/Trip"), outside = root + QStringLiteral("/outside/theirs.jpg");
    QDir().mkpath(data);
    QDir().mkpath(root + QStringLiteral("/disk2"));
    ASSERT_TRUE(writeFile(outside, "theirs"));
    QFile::setPermissions(outside, QFile::ReadOwner);
    const QFile::Permissions outsidePermissions = QFile::permissions(outside);
    const QStringList files{QStringLiteral("/L1.jpg"), QStringLiteral("/sFolder/PicInfo3.afi"),
                            QStringLiteral("/links/cover.lnk")};
    ASSERT_TRUE(writeFile(src + files[0], "picture"));
    ASSERT_TRUE(writeFile(src + files[1], "information"));
    ASSERT_TRUE(QDir().mkpath(src + QStringLiteral("/links")));
    ASSERT_TRUE(QFile::link(outside, src + files[2]));
    ASSERT_TRUE(QDir().mkpath(src + QStringLiteral("/empty")));

    OperationJournal j;
    j.kind = OperationJournal::Kind::FolderMove;
    j.sourceFolder = src;
    j.targetFolder = dst;
    for (const QString& f : files)
        j.files.append({src + f, dst + f, -1, false, QString()});
    j.albums = {{src, dst, false, 45000.0, QString(), QByteArray(), true}};
    ASSERT_TRUE(writeJournal(data, j));

    const KilledAt at = GetParam();
    if (at != KilledAt::JournalWritten) {
        ASSERT_TRUE(QDir().mkpath(dst + QStringLiteral("/sFolder")));
    }
    const int moved = at == KilledAt::HalfTheFiles ? 1 : at == KilledAt::AllFiles ? 3 : 0;
    for (int i = 0; i < moved; ++i) {
        QDir().mkpath(QFileInfo(dst + files[i]).path());
        ASSERT_TRUE(QFile::rename(src + files[i], dst + files[i]));
    }
    // The copy of the next file was under way beside its target.
    if (at == KilledAt::HalfTheFiles) {
        ASSERT_TRUE(writeFile(dst + QStringLiteral("/sFolder/.zvtmp-000000003f0a"), "infor"));
    }

    RecordingFollower follower(root + QStringLiteral("/work"));
    const RecoveryReport r = recoverAtStart(contextFor(data));
    EXPECT_TRUE(r.found && r.completed && r.finished);
    EXPECT_FALSE(journalPending(data));
    EXPECT_TRUE(test::prompt().shown().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(src)) << "the album is in one place";
    EXPECT_EQ(readFile(dst + files[0]), "picture");
    EXPECT_EQ(readFile(dst + files[1]), "information");
    EXPECT_TRUE(QFileInfo(dst + files[2]).isSymLink());
    EXPECT_EQ(linkText(dst + files[2]), QFile::encodeName(outside));
    EXPECT_TRUE(QFileInfo(dst + QStringLiteral("/empty")).isDir());
    EXPECT_EQ(readFile(outside), "theirs");
    EXPECT_EQ(QFile::permissions(outside), outsidePermissions) << "nothing is done through the link";
    EXPECT_EQ(leftoversBelow(root), QStringList());
    EXPECT_EQ(follower.carried, QStringList{dst + QStringLiteral(" <- nothing")});
    EXPECT_TRUE(follower.moved.isEmpty()) << "at the start the lists follow once they are read";
    ASSERT_EQ(r.mergedAlbums.size(), 1);
    EXPECT_TRUE(r.mergedAlbums[0].ownInfo);
}

INSTANTIATE_TEST_SUITE_P(Points, KilledFolderMove,
                         ::testing::Values(KilledAt::JournalWritten, KilledAt::FolderMade, KilledAt::HalfTheFiles,
                                           KilledAt::AllFiles));

// The drive of a merge's target was not there at the start: the journal waited. When it is
// back, the next operation's settle completes the files, merges the information with the
// target's saved one and takes the lists along, so that the operation may go on.
TEST(FolderMergeRecovery, AMergeWaitingForItsDriveIsSettledWholeWhileTheProgramRuns)
{
    const QString root = tempDir();
    const QString data = root + QStringLiteral("/data"), src = root + QStringLiteral("/Photos/Trip"),
                  dst = root + QStringLiteral("/usb/Trip"), work = root + QStringLiteral("/work");
    QDir().mkpath(data);
    test::LoopDisk usb;
    if (const QString why = mountCard(usb, root + QStringLiteral("/usb")); !why.isEmpty())
        GTEST_SKIP() << "No card may be mounted here (" << why.toStdString() << ").";
    ASSERT_TRUE(writeFile(src + QStringLiteral("/L1.jpg"), "ours"));
    ASSERT_TRUE(writeFile(src + QStringLiteral("/PicInfo3.afi"), "our information"));
    ASSERT_TRUE(writeFile(dst + QStringLiteral("/D1.jpg"), "theirs"));
    ASSERT_TRUE(writeFile(dst + QStringLiteral("/PicInfo3.afi"), "their information"));
    OperationJournal j;
    j.kind = OperationJournal::Kind::FolderMerge;
    j.sourceFolder = src;
    j.targetFolder = dst;
    j.files = {{src + QStringLiteral("/L1.jpg"), dst + QStringLiteral("/L1.jpg"), -1, false, QString()},
               {src + QStringLiteral("/PicInfo3.afi"), dst + QStringLiteral("/PicInfo3.afi"), -1, false,
                dst + QStringLiteral("/.zv-replaced-0-PicInfo3.afi"), qint64(sizeof "their information" - 1)}};
    j.albums = {{src, dst, true, 45000.0, QStringLiteral("0001PicInfo3.afi"), QByteArray("their information"), true}};
    ASSERT_TRUE(writeJournal(data, j));
    ASSERT_TRUE(usb.detach());

    RecordingFollower follower(work);
    EXPECT_TRUE(settlePendingOperation(data)) << "other operations go on while it waits";
    EXPECT_EQ(waitingJournals(data).size(), 1) << "the drive is not there";
    EXPECT_FALSE(settleOperationOnFolder(data, src));
    EXPECT_EQ(readFile(src + QStringLiteral("/L1.jpg")), "ours");

    ASSERT_TRUE(usb.mountAgain());
    EXPECT_TRUE(settlePendingOperation(data));
    EXPECT_FALSE(journalPending(data));
    EXPECT_TRUE(waitingJournals(data).isEmpty());
    EXPECT_TRUE(test::prompt().shown().isEmpty());
    EXPECT_EQ(readFile(dst + QStringLiteral("/L1.jpg")), "ours");
    EXPECT_EQ(readFile(dst + QStringLiteral("/D1.jpg")), "theirs");
    EXPECT_EQ(readFile(dst + QStringLiteral("/PicInfo3.afi")), "our information");
    EXPECT_FALSE(QFileInfo::exists(src));
    EXPECT_EQ(follower.carried, QStringList{dst + QStringLiteral(" <- their information")});
    EXPECT_EQ(follower.moved, QStringList{src + QStringLiteral(" -> ") + dst + QStringLiteral(" (own)")});
    EXPECT_EQ(QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(leftoversBelow(root), QStringList());
}

// A merge from a card whose drive went away after two of its three pictures arrived: the user
// stops waiting. No file moves, and the two pictures get their titles and comments in the album
// they joined from the records the journal saved when the merge began (the card's information
// is out of reach). A journal of an older version, which saved none, is still read and set aside
// the same way.
TEST(FolderMergeRecovery, StoppingTheWaitGivesThePicturesThatWentTheTitlesTheJournalSaved)
{
    for (const bool saved : {true, false}) {
        SCOPED_TRACE(saved ? "records saved" : "older journal");
        const QString root = tempDir() + (saved ? QStringLiteral("/saved") : QStringLiteral("/older"));
        const QString data = root + QStringLiteral("/data"), dst = root + QStringLiteral("/Albums/Trip");
        test::LoopDisk card;
        if (const QString why = mountCard(card, root + QStringLiteral("/card")); !why.isEmpty())
            GTEST_SKIP() << "No card may be mounted here (" << why.toStdString() << ").";
        mergeWaitingForTheCard(card, root, saved);
        if (HasFatalFailure())
            return;
        const auto pictures = [&] {
            QMap<QString, QByteArray> all;
            for (const QString& folder : {root + QStringLiteral("/Albums"), root + QStringLiteral("/card")}) {
                const QMap<QString, QByteArray> digests = test::treeDigest(folder);
                for (auto it = digests.cbegin(); it != digests.cend(); ++it)
                    if (it.key().endsWith(QLatin1String(".jpg")))
                        all.insert(folder + QLatin1Char('/') + it.key(), it.value());
            }
            return all;
        };
        const auto before = pictures();
        test::prompt().clear();
        EXPECT_TRUE(stopWaiting(data, waitingJournals(data).first()));
        EXPECT_TRUE(waitingJournals(data).isEmpty());
        EXPECT_FALSE(journalPending(data));
        EXPECT_EQ(pictures(), before) << "no picture file moved";
        ASSERT_EQ(test::prompt().shown().size(), 1);
        const QString told = test::prompt().shown().first().text;
        EXPECT_TRUE(told.contains(QStringLiteral("フォルダの移動"))) << "the journal was read: " << told.toStdString();
        if (!saved)
            continue;
        EXPECT_TRUE(told.contains(dst + QStringLiteral(" : L1.jpg (海), L2.jpg (山)"))) << told.toStdString();
        EXPECT_EQ(titlesIn(dst),
                  (QStringList{QStringLiteral("L1.jpg:海:海の説明"), QStringLiteral("L2.jpg:山:山の説明"),
                               QStringLiteral("M1.jpg:空:空の説明")}));
    }
}

// A merge from a card in which the user let same-named pictures of the same size be replaced (two
// cameras' IMG_0001.JPG), its card gone after one replace step and one plain step: the user stops
// waiting. The picture that arrived over its namesake gets the title the journal saved for it,
// never the one of the picture it replaced, and the namesake whose step never came keeps its own.
// Where the journal saved none for it (an older version), the replaced one's record leaves it all
// the same: the album gives it one of its own.
TEST(FolderMergeRecovery, APictureThatReplacedItsNamesakeNeverGetsTheReplacedOnesTitle)
{
    for (const bool saved : {true, false}) {
        SCOPED_TRACE(saved ? "records saved" : "older journal");
        const QString root = tempDir() + (saved ? QStringLiteral("/saved") : QStringLiteral("/older"));
        const QString data = root + QStringLiteral("/data"), src = root + QStringLiteral("/card/Trip"),
                      dst = root + QStringLiteral("/Albums/Trip");
        QDir().mkpath(data);
        test::LoopDisk card;
        if (const QString why = mountCard(card, root + QStringLiteral("/card")); !why.isEmpty())
            GTEST_SKIP() << "No card may be mounted here (" << why.toStdString() << ").";
        writeCardAlbum(src);
        // The namesakes of the same size, of bytes of their own.
        for (const char* name : {"L1.jpg", "L2.jpg"})
            ASSERT_TRUE(
                writeFile(dst + QLatin1Char('/') + QLatin1String(name), QByteArray(name).toUpper().repeated(7)));
        ASSERT_TRUE(writeFile(dst + QStringLiteral("/M1.jpg"), "theirs"));
        writeAlbum(dst, {{QStringLiteral("L1.jpg"), QStringLiteral("空")},
                         {QStringLiteral("L2.jpg"), QStringLiteral("星")},
                         {QStringLiteral("M1.jpg"), QStringLiteral("月")}});
        OperationJournal j;
        j.kind = OperationJournal::Kind::FolderMerge;
        j.sourceFolder = src;
        j.targetFolder = dst;
        const auto step = [&](const QString& name, bool replaces) {
            return JournalFile{src + QLatin1Char('/') + name,
                               dst + QLatin1Char('/') + name,
                               -1,
                               false,
                               replaces ? dst + QStringLiteral("/.zv-replaced-0-") + name : QString(),
                               replaces ? qint64(QFileInfo(dst + QLatin1Char('/') + name).size()) : qint64(-1)};
        };
        j.files = {step(QStringLiteral("L1.jpg"), true), step(QStringLiteral("L2.jpg"), true),
                   step(QStringLiteral("L3.jpg"), false)};
        j.albums = {{src, dst, true, 45000.0, QStringLiteral("0001PicInfo3.afi"),
                     readFile(dst + QStringLiteral("/sFolder/PicInfo3.afi")), true}};
        if (saved)
            saveAlbumRecords(j);
        ASSERT_TRUE(writeJournal(data, j));
        ASSERT_TRUE(QFile::rename(dst + QStringLiteral("/L1.jpg"), j.files[0].aside));
        ASSERT_TRUE(QFile::rename(src + QStringLiteral("/L1.jpg"), dst + QStringLiteral("/L1.jpg")));
        ASSERT_TRUE(QFile::rename(src + QStringLiteral("/L3.jpg"), dst + QStringLiteral("/L3.jpg")));
        ASSERT_TRUE(card.detach());

        EXPECT_TRUE(settlePendingOperation(data));
        ASSERT_EQ(waitingJournals(data).size(), 1) << "the drive is not there";
        test::prompt().clear();
        EXPECT_TRUE(stopWaiting(data, waitingJournals(data).first()));
        EXPECT_EQ(readFile(dst + QStringLiteral("/L1.jpg")), QByteArray("L1.jpg").repeated(7))
            << "no picture file moved";
        const QStringList own{QStringLiteral("L1.jpg:海:海の説明"), QStringLiteral("L2.jpg:星:星の説明"),
                              QStringLiteral("L3.jpg:川:川の説明"), QStringLiteral("M1.jpg:月:月の説明")};
        const QStringList untitledL1L3{QStringLiteral("L2.jpg:星:星の説明"), QStringLiteral("M1.jpg:月:月の説明")};
        EXPECT_EQ(titlesIn(dst), saved ? own : untitledL1L3);
        // The card back: the titles saved went already; a journal that saved none gives the pictures
        // that went the titles of the card's own information once the album opens.
        ASSERT_TRUE(card.mountAgain());
        EXPECT_TRUE(settleOperationOnFolder(data, dst));
        EXPECT_EQ(titlesIn(dst), own);
    }
}

// A merge from a card stopped after two pictures went, one of which was edited since (a new size:
// a new picture by the album's rule): the user stops waiting. The box names the picture whose
// saved title was not written and says the journal kept it, naming the journal's file.
TEST(FolderMergeRecovery, APictureEditedSinceItWentIsNamedWithWhereItsSavedTitleIsKept)
{
    const QString root = tempDir();
    const QString data = root + QStringLiteral("/data"), dst = root + QStringLiteral("/Albums/Trip");
    test::LoopDisk card;
    if (const QString why = mountCard(card, root + QStringLiteral("/card")); !why.isEmpty())
        GTEST_SKIP() << "No card may be mounted here (" << why.toStdString() << ").";
    mergeWaitingForTheCard(card, root, true);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(writeFile(dst + QStringLiteral("/L2.jpg"), "edited elsewhere"));
    test::prompt().clear();
    EXPECT_TRUE(stopWaiting(data, waitingJournals(data).first()));
    ASSERT_EQ(test::prompt().shown().size(), 1);
    const QString told = test::prompt().shown().first().text;
    EXPECT_TRUE(told.contains(dst + QStringLiteral(" : L1.jpg (海)"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("  ") + dst + QStringLiteral("/L2.jpg (山)"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("操作の記録に残してあります"))) << told.toStdString();
    // The journal kept beside the pending one's place, under a name of its own (and named in the
    // index of those with titles left for the card).
    const QStringList aside = QDir(data).entryList(
        {QFileInfo(journalPath(data)).fileName() + QStringLiteral(".stopped-*")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(told.contains(aside.first())) << "the box names where the titles are kept: " << told.toStdString();
    EXPECT_EQ(titlesIn(dst), (QStringList{QStringLiteral("L1.jpg:海:海の説明"), QStringLiteral("M1.jpg:空:空の説明")}));
}

// A merge of Photos/Trip onto the album Albums/Trip, its journal to be filled with its steps.
struct PendingMerge
{
    PendingMerge()
    {
        QDir().mkpath(data);
        journal.kind = OperationJournal::Kind::FolderMerge;
        journal.sourceFolder = src;
        journal.targetFolder = dst;
        journal.albums = {{src, dst, true, 45000.0, QString(), QByteArray(), true}};
    }

    QString root = tempDir();
    QString data = root + QStringLiteral("/data"), src = root + QStringLiteral("/Photos/Trip"),
            dst = root + QStringLiteral("/Albums/Trip");
    OperationJournal journal;
};

// A merge killed after some of its files arrived: a file it set aside goes once its step is
// complete, or back to its name where the step's file never came; a journal of an older
// version, which recorded nothing to tell the files by, changes nothing and is set aside.
TEST(FolderMergeRecovery, DeletesOnlyTheBackupsItRecordedAndAnOlderJournalChangesNothing)
{
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "older" : "recorded");
        PendingMerge m;
        const QString &root = m.root, &data = m.data, &src = m.src, &dst = m.dst;
        OperationJournal& j = m.journal;
        for (const char* name : {"L1.jpg", "L3.jpg", "L4.jpg"})
            ASSERT_TRUE(writeFile(src + QLatin1Char('/') + QLatin1String(name), name));
        ASSERT_TRUE(writeFile(dst + QStringLiteral("/L1.jpg"), "old one"));
        ASSERT_TRUE(writeFile(dst + QStringLiteral("/L4.jpg"), "old four"));
        for (const char* name : {"L1.jpg", "L4.jpg", "L3.jpg"}) {
            const QString to = dst + QLatin1Char('/') + QLatin1String(name);
            const bool replaces = QFileInfo::exists(to);
            j.files.append({src + QLatin1Char('/') + QLatin1String(name), to, -1, false,
                            replaces ? dst + QStringLiteral("/.zv-replaced-0-") + QLatin1String(name) : QString(),
                            replaces ? QFileInfo(to).size() : -1});
        }
        if (older)
            ASSERT_TRUE(writeFile(journalPath(data), j.encode()));
        else
            ASSERT_TRUE(writeJournal(data, j));
        // L1 went aside and its file arrived; L4 went aside and its file was lost on the way.
        ASSERT_TRUE(QFile::rename(dst + QStringLiteral("/L1.jpg"), dst + QStringLiteral("/.zv-replaced-0-L1.jpg")));
        ASSERT_TRUE(QFile::rename(src + QStringLiteral("/L1.jpg"), dst + QStringLiteral("/L1.jpg")));
        ASSERT_TRUE(QFile::rename(dst + QStringLiteral("/L4.jpg"), dst + QStringLiteral("/.zv-replaced-0-L4.jpg")));
        ASSERT_TRUE(QFile::remove(src + QStringLiteral("/L4.jpg")));
        const QMap<QString, QByteArray> before = test::treeDigest(root + QStringLiteral("/Albums"));

        RecordingFollower follower(root + QStringLiteral("/work"));
        const RecoveryReport r = recoverAtStart(contextFor(data));
        EXPECT_TRUE(r.found && r.finished);
        EXPECT_FALSE(journalPending(data));
        if (older) {
            EXPECT_EQ(test::treeDigest(root + QStringLiteral("/Albums")), before);
            EXPECT_EQ(test::prompt().shown().size(), 1);
            EXPECT_EQ(QDir(data).entryList({QStringLiteral("OperationJournal.json.damaged-*")}).size(), 1);
        } else {
            EXPECT_TRUE(test::prompt().shown().isEmpty());
            EXPECT_EQ(readFile(dst + QStringLiteral("/L1.jpg")), "L1.jpg");
            EXPECT_FALSE(QFileInfo::exists(dst + QStringLiteral("/.zv-replaced-0-L1.jpg")));
            EXPECT_EQ(readFile(dst + QStringLiteral("/L4.jpg")), "old four");
            EXPECT_FALSE(QFileInfo::exists(dst + QStringLiteral("/.zv-replaced-0-L4.jpg")));
            EXPECT_EQ(readFile(dst + QStringLiteral("/L3.jpg")), "L3.jpg");
        }
        test::prompt().clear();
        for (const char* folder : {"/data", "/Photos", "/Albums", "/work"})
            QDir(root + QLatin1String(folder)).removeRecursively();
    }
}

// A merge that fails again at the start (a file stands where a folder of the merged tree
// must be made) is set aside; the message and the kept journal say what failed and why.
TEST(FolderMergeRecovery, AMergeThatFailsAgainIsSetAsideWithWhatFailedAndWhy)
{
    PendingMerge m;
    const QString &root = m.root, &data = m.data, &src = m.src, &dst = m.dst;
    ASSERT_TRUE(writeFile(src + QStringLiteral("/Day1/L1.jpg"), "one"));
    ASSERT_TRUE(writeFile(dst + QStringLiteral("/Day1"), "a file in the way"));
    m.journal.files = {
        {src + QStringLiteral("/Day1/L1.jpg"), dst + QStringLiteral("/Day1/L1.jpg"), -1, false, QString()}};
    ASSERT_TRUE(writeJournal(data, m.journal));

    RecordingFollower follower(root + QStringLiteral("/work"));
    const RecoveryReport r = recoverAtStart(contextFor(data));
    EXPECT_TRUE(r.found && r.finished);
    EXPECT_FALSE(journalPending(data));
    const QString why = dst + QStringLiteral("/Day1: ") + systemReasonText(EEXIST);
    ASSERT_EQ(test::prompt().shown().size(), 1);
    const QString told = test::prompt().shown().first().text;
    EXPECT_TRUE(told.contains(QStringLiteral("フォルダの移動")) && told.contains(why)) << told.toStdString();
    const QStringList aside = QDir(data).entryList({QStringLiteral("OperationJournal.json.damaged-*")});
    ASSERT_EQ(aside.size(), 1);
    const QJsonObject kept = QJsonDocument::fromJson(readFile(data + QLatin1Char('/') + aside.first())).object();
    EXPECT_EQ(kept.value(QStringLiteral("failure")).toString(), why);
    EXPECT_TRUE(OperationJournal::decode(readFile(data + QLatin1Char('/') + aside.first())));
    EXPECT_EQ(readFile(src + QStringLiteral("/Day1/L1.jpg")), "one");
}

} // namespace
} // namespace zv
