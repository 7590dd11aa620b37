// The lifecycle of the journals that wait for their drive and of those set aside: a waiting
// journal keeps its number through any number of settles, every refusal it makes lets the user
// stop waiting, a journal set aside because the user stopped is named for it, one with titles
// left to carry gives them once its album is there and is then retired, an album's folders
// removed or renamed on a drive that is there are no drive to wait for, and a box says when
// another drive stands where the awaited one was mounted.

#include "app/foundation/internaltrash.h"
#include "app/foundation/journal/operationjournal.h"
#include "platform/fs/safewrite.h"
#include "tests/app/foundation/journal/journaltestalbums.h"
#include "tests/support/othermount.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace zv {
namespace {

using test::prompt;
using test::tempDir;

const QByteArray kPicture(100, 'p'); // the size a record gives

using namespace journaltest;

// An album whose pictures are its records' (of the size they give).
void writeAlbumWithPictures(const QString& folder, const QList<orvi::PictureInfo>& records)
{
    writeAlbum(folder, records);
    for (const orvi::PictureInfo& r : records)
        ASSERT_TRUE(test::writeFile(folder + QLatin1Char('/') + r.FileName, kPicture));
}

// The move of L1.jpg, titled `title`, from the album at source to the one at target.
OperationJournal moveOfL1(const QString& source, const QString& target, const QString& title)
{
    OperationJournal j;
    j.kind = OperationJournal::Kind::PictureMove;
    j.phase = 1;
    j.sourceFolder = j.sourceInfoFolder = source;
    j.targetFolder = j.targetInfoFolder = target;
    j.pictures = {{QStringLiteral("L1.jpg"), QStringLiteral("L1.jpg"), -1}};
    j.records = {record(QStringLiteral("L1.jpg"), title)};
    j.files = {{source + QStringLiteral("/L1.jpg"), target + QStringLiteral("/L1.jpg"), 0, false}};
    return j;
}

RecoveryContext contextFor(const QString& data)
{
    return {data, TrashFolders::inDataFolder(data), {QStringList{QStringLiteral("jpg")}, 0}, QString()};
}

// A picture move from the album at source onto a card that is not there (its folder's parent
// missing), left waiting.
void parkMoveOntoAwayCard(const QString& data, const QString& source, const QString& target, const QString& title)
{
    ASSERT_TRUE(QDir().mkpath(data));
    writeAlbumWithPictures(source, {record(QStringLiteral("L1.jpg"), title)});
    ASSERT_TRUE(writeJournal(data, moveOfL1(source, target, title)));
    recoverPendingOperation(contextFor(data));
    ASSERT_FALSE(journalPending(data)) << "it waits under a name of its own";
}

QStringList setAside(const QString& data, const QString& kind)
{
    return QDir(data).entryList({QStringLiteral("OperationJournal.json.") + kind + QStringLiteral("-*")},
                                QDir::Files | QDir::Hidden);
}

TEST(WaitingJournals, KeepTheirNumbersThroughEverySettleAndEveryRefusalOffersToStopWaiting)
{
    const QString data = tempDir() + QStringLiteral("/data");
    const QString a = tempDir() + QStringLiteral("/a"), b = tempDir() + QStringLiteral("/b");
    parkMoveOntoAwayCard(data, a, tempDir() + QStringLiteral("/cardA/dst"), QStringLiteral("一"));
    parkMoveOntoAwayCard(data, b, tempDir() + QStringLiteral("/cardB/dst"), QStringLiteral("二"));
    const QStringList waiting = waitingJournals(data);
    ASSERT_EQ(waiting, (QStringList{journalPath(data) + QStringLiteral(".waiting-1"),
                                    journalPath(data) + QStringLiteral(".waiting-2")}));

    // Every operation settles the waiting ones first.
    for (int settle = 0; settle < 100000; ++settle)
        ASSERT_TRUE(settlePendingOperation(data)) << "settle " << settle;
    EXPECT_EQ(waitingJournals(data), waiting) << "each waits under its own number still";
    EXPECT_EQ(readJournalFile(waiting[0])->sourceFolder, a);
    EXPECT_EQ(readJournalFile(waiting[1])->sourceFolder, b);

    for (const QString& album : {a, b}) {
        prompt().clear();
        ASSERT_FALSE(settleOperationOnFolder(data, album));
        prompt().queueAnswer(MsgResult::No);
        EXPECT_FALSE(refusedForPendingOperation(data, QStringLiteral("開けません。"), QStringLiteral("開く")));
        ASSERT_EQ(prompt().shown().size(), 1);
        EXPECT_EQ(prompt().shown().first().buttons, MsgButtons::YesNo) << "the box lets the user stop waiting";
    }
    EXPECT_EQ(waitingJournals(data), waiting);
}

// The waiting name cannot be taken (something stands at it): the journal waits where it is, and
// the box still lets the user stop waiting; stopped, it is named for that.
TEST(WaitingJournals, OneThatCannotGoAsideStillLetsTheUserStopWaiting)
{
    const QString data = tempDir() + QStringLiteral("/data");
    const QString source = tempDir() + QStringLiteral("/src"), target = tempDir() + QStringLiteral("/card/dst");
    ASSERT_TRUE(QDir().mkpath(journalPath(data) + QStringLiteral(".waiting-1")));
    writeAlbumWithPictures(source, {record(QStringLiteral("L1.jpg"), QStringLiteral("一"))});
    ASSERT_TRUE(writeJournal(data, moveOfL1(source, target, QStringLiteral("一"))));
    recoverPendingOperation(contextFor(data));
    ASSERT_TRUE(journalPending(data));

    prompt().clear();
    EXPECT_FALSE(settleOperationOnFolder(data, source));
    prompt().queueAnswer(MsgResult::Yes);
    EXPECT_TRUE(refusedForPendingOperation(data, QStringLiteral("開けません。"), QStringLiteral("開く")));
    ASSERT_FALSE(prompt().shown().isEmpty());
    EXPECT_EQ(prompt().shown().first().buttons, MsgButtons::YesNo);
    EXPECT_FALSE(journalPending(data));
    EXPECT_EQ(setAside(data, QStringLiteral("stopped")).size(), 1) << "named for what it is";
    EXPECT_TRUE(setAside(data, QStringLiteral("damaged")).isEmpty());
    EXPECT_TRUE(settleOperationOnFolder(data, source));
    EXPECT_EQ(namesIn(source), QStringList{QStringLiteral("L1.jpg:一")});
}

// A journal set aside while its album's card was away (stopped by the user now, or left by an
// older version under the damaged name with no index beside it): once the album is there its
// opening gives the titles and the journal, with nothing left to carry, is retired. Albums it
// does not name open without it.
TEST(SetAsideJournals, GiveTheirTitlesOnceTheAlbumIsThereAndAreThenRetired)
{
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "left by an older version" : "stopped by the user");
        const QString root = tempDir() + (older ? QStringLiteral("/older") : QStringLiteral("/now"));
        const QString data = root + QStringLiteral("/data"), source = root + QStringLiteral("/src");
        const QString target = root + QStringLiteral("/card/dst");
        parkMoveOntoAwayCard(data, source, target, QStringLiteral("紅葉"));
        prompt().clear();
        ASSERT_FALSE(settleOperationOnFolder(data, target));
        prompt().queueAnswer(MsgResult::Yes);
        ASSERT_TRUE(refusedForPendingOperation(data, QStringLiteral("開けません。"), QStringLiteral("開く")));
        EXPECT_TRUE(prompt().shownTexts().join('\n').contains(QStringLiteral("ドライブを接続した後")))
            << prompt().shownTexts().join('\n').toStdString();
        QStringList kept = setAside(data, QStringLiteral("stopped"));
        ASSERT_EQ(kept.size(), 1);
        if (older) {
            // What an older version left: the damaged name, its own mark, no index.
            const QString damaged = QStringLiteral("OperationJournal.json.damaged-20240101");
            ASSERT_TRUE(QDir(data).rename(kept.first(), damaged));
            for (const QString& other : QDir(data).entryList({QStringLiteral("OperationJournal.json.aside")}))
                ASSERT_TRUE(QFile::remove(data + QLatin1Char('/') + other));
            kept = {damaged};
        }
        EXPECT_TRUE(settleOperationOnFolder(data, root + QStringLiteral("/elsewhere")));
        EXPECT_TRUE(QFileInfo::exists(data + QLatin1Char('/') + kept.first())) << "it waits still";

        // The card is back with the picture that went before the kill.
        writeAlbum(target, {});
        ASSERT_TRUE(test::writeFile(target + QStringLiteral("/L1.jpg"), kPicture));
        prompt().clear();
        EXPECT_TRUE(settleOperationOnFolder(data, target));
        EXPECT_EQ(namesIn(target), QStringList{QStringLiteral("L1.jpg:紅葉")});
        EXPECT_TRUE(prompt().shownTexts().join('\n').contains(target)) << "the box says where the titles went";
        EXPECT_FALSE(QFileInfo::exists(data + QLatin1Char('/') + kept.first())) << "nothing left: retired";
        prompt().clear();
        EXPECT_TRUE(settleOperationOnFolder(data, target));
        EXPECT_TRUE(prompt().shown().isEmpty()) << "nothing is carried twice";
    }
}

// The user removed or renamed the folders that held the target album, on a drive that is there,
// after one of the two pictures went: no drive brings them back, so the start sets the journal
// aside at once and changes no file. The box names the folder that is gone and says that the
// titles of its pictures stay in the journal, which it names and which keeps them; it speaks of
// no drive. The picture left behind keeps its title, and nothing waits or is held. A folder of
// the name made again later is not the album: nothing is written there.
TEST(SetAsideJournals, AnAlbumWhoseFoldersWentFromADriveThatIsThereIsSetAsideAtOnce)
{
    for (const bool renamed : {false, true}) {
        SCOPED_TRACE(renamed ? "renamed" : "removed");
        const QString root = tempDir() + (renamed ? QStringLiteral("/renamed") : QStringLiteral("/removed"));
        const QString data = root + QStringLiteral("/data"), source = root + QStringLiteral("/src");
        const QString target = root + QStringLiteral("/trips/2024/dst");
        ASSERT_TRUE(QDir().mkpath(data));
        writeAlbumWithPictures(source, {record(QStringLiteral("L1.jpg"), QStringLiteral("一")),
                                        record(QStringLiteral("L2.jpg"), QStringLiteral("二"))});
        writeAlbum(target, {});
        OperationJournal j = moveOfL1(source, target, QStringLiteral("一"));
        j.pictures.append({QStringLiteral("L2.jpg"), QStringLiteral("L2.jpg"), -1});
        j.records.append(record(QStringLiteral("L2.jpg"), QStringLiteral("二")));
        j.files.append({source + QStringLiteral("/L2.jpg"), target + QStringLiteral("/L2.jpg"), 1, false});
        ASSERT_TRUE(writeJournal(data, j));
        ASSERT_TRUE(QFile::rename(source + QStringLiteral("/L1.jpg"), target + QStringLiteral("/L1.jpg")));
        const QString trips = root + QStringLiteral("/trips");
        if (renamed)
            ASSERT_TRUE(QDir().rename(trips, root + QStringLiteral("/trips-old")));
        else
            ASSERT_TRUE(QDir(trips).removeRecursively());

        prompt().clear();
        const RecoveryReport r = recoverAtStart(contextFor(data));
        EXPECT_TRUE(r.found && r.finished);
        EXPECT_FALSE(r.completed);
        EXPECT_FALSE(journalPending(data));
        EXPECT_TRUE(waitingJournals(data).isEmpty()) << "no drive to wait for";
        const QStringList kept = setAside(data, QStringLiteral("damaged"));
        ASSERT_EQ(kept.size(), 1);
        ASSERT_EQ(prompt().shown().size(), 1);
        const QString shown = prompt().shown().first().text;
        EXPECT_TRUE(shown.contains(target + QStringLiteral(" : このフォルダがありません"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("名前が変わった"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("次のフォルダはないため")) &&
                    shown.contains(QStringLiteral("操作の記録に残しました")))
            << "what was kept where: " << shown.toStdString();
        EXPECT_TRUE(shown.contains(kept.first())) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("ドライブを接続"))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("接続を待って"))) << shown.toStdString();
        const std::optional<OperationJournal> aside = readJournalFile(data + QLatin1Char('/') + kept.first());
        ASSERT_TRUE(aside) << "the journal keeps what it saved";
        ASSERT_EQ(aside->records.size(), 2);
        EXPECT_EQ(aside->records[0].Title, QStringLiteral("一"));
        EXPECT_EQ(aside->records[0].Comment, QStringLiteral("一の説明"));
        EXPECT_EQ(pendingOperationHold(data).cause, PendingHold::Cause::None);

        EXPECT_TRUE(settleOperationOnFolder(data, source)) << "nothing holds the album";
        EXPECT_EQ(test::readFile(source + QStringLiteral("/L2.jpg")), kPicture) << "no file moved";
        EXPECT_FALSE(QFileInfo::exists(source + QStringLiteral("/L1.jpg")));
        EXPECT_TRUE(namesIn(source).contains(QStringLiteral("L2.jpg:二")));
        if (renamed) {
            EXPECT_EQ(test::readFile(root + QStringLiteral("/trips-old/2024/dst/L1.jpg")), kPicture);
            EXPECT_EQ(namesIn(root + QStringLiteral("/trips-old/2024/dst")), QStringList()) << "out of its reach";
        }

        // A folder of the name made again later is not the album: nothing is written there.
        writeAlbum(target, {});
        ASSERT_TRUE(test::writeFile(target + QStringLiteral("/L1.jpg"), kPicture));
        prompt().clear();
        EXPECT_TRUE(settleOperationOnFolder(data, target));
        EXPECT_TRUE(prompt().shown().isEmpty()) << prompt().shownTexts().join('\n').toStdString();
        EXPECT_EQ(namesIn(target), QStringList());
    }
}

// A card formatted in a camera keeps its label but is another file system: where the awaited
// card was mounted another one is now, and the box says so rather than that PHOTOS is away.
TEST(WaitingJournals, TheBoxSaysThatTheDriveMountedWhereTheCardWasIsAnotherOne)
{
    if (test::otherMount().isEmpty()) {
        switch (test::rerunThisTestWithOtherMount()) {
        case test::Rerun::Passed:
            return;
        case test::Rerun::Failed:
            FAIL() << "the run with a file system mounted failed (its output is above)";
        case test::Rerun::NotAllowed:
            GTEST_SKIP() << "No file system may be mounted here.";
        }
    }
    const QString card = test::otherMount();
    const QString data = tempDir() + QStringLiteral("/data"), source = tempDir() + QStringLiteral("/src");
    const QString target = card + QStringLiteral("/DCIM/trip");
    ASSERT_TRUE(QDir().mkpath(data));
    writeAlbumWithPictures(source, {record(QStringLiteral("L1.jpg"), QStringLiteral("一"))});
    writeAlbum(target, {});
    ASSERT_TRUE(writeJournal(data, moveOfL1(source, target, QStringLiteral("一"))));
    // As it was recorded before the camera formatted the card: another file system, the same label.
    std::optional<OperationJournal> j = readJournal(data);
    ASSERT_TRUE(j && j->targetRoot.named());
    const QString before = j->targetRoot.fileSystem;
    for (FileIdentity* id : {&j->targetRoot, &j->targetParent})
        if (id->fileSystem == before)
            id->fileSystem = QStringLiteral("uuid:0000-the-card-before");
    j->drives = {{QStringLiteral("uuid:0000-the-card-before"), QStringLiteral("PHOTOS"), card}};
    ASSERT_TRUE(writeFileAtomically(journalPath(data), j->encode()));
    ASSERT_TRUE(QDir(card + QStringLiteral("/DCIM")).removeRecursively());

    recoverPendingOperation(contextFor(data));
    ASSERT_EQ(waitingJournals(data).size(), 1);
    const QString text = pendingHoldText(pendingOperationHold(data));
    EXPECT_TRUE(text.contains(QStringLiteral("PHOTOS"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("別のドライブ"))) << text.toStdString();
}

} // namespace
} // namespace zv
