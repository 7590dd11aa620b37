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
#include "tests/support/treedigest.h"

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

    // Every operation settles the waiting ones first. Each settle leaves the data folder's
    // files as they were, so no number climbs towards the last a waiting name may take and
    // nothing grows towards a reader's bound, however many settles come.
    const QMap<QString, QByteArray> before = test::treeDigest(data);
    for (int settle = 0; settle < 5000; ++settle) {
        ASSERT_TRUE(settlePendingOperation(data)) << "settle " << settle;
        ASSERT_EQ(test::treeDigest(data), before) << "settle " << settle;
    }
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

// An album moved onto a card into the folder the move made there, killed once L1 went; the card
// then away (its folders missing) and the user stopped waiting. L1 waits for the card in stash.
struct CardHalf
{
    QString data, source, target, stash;
};

CardHalf splitOntoAwayCard(const QString& root)
{
    const CardHalf h{root + QStringLiteral("/data"), root + QStringLiteral("/src"),
                     root + QStringLiteral("/card/DCIM/trip"), root + QStringLiteral("/stash")};
    EXPECT_TRUE(QDir().mkpath(h.data) && QDir().mkpath(h.stash));
    writeAlbumWithPictures(h.source, {record(QStringLiteral("L1.jpg"), QStringLiteral("一")),
                                      record(QStringLiteral("L2.jpg"), QStringLiteral("二"))});
    OperationJournal j;
    j.kind = OperationJournal::Kind::AlbumMove;
    j.phase = 1;
    j.sourceFolder = j.sourceInfoFolder = h.source;
    j.targetFolder = j.targetInfoFolder = h.target;
    for (const char* name : {"L1.jpg", "L2.jpg"}) {
        const QString n = QString::fromLatin1(name);
        j.files.append(
            {h.source + QLatin1Char('/') + n, h.target + QLatin1Char('/') + n, int(j.pictures.size()), false});
        j.pictures.append({n, n, -1});
    }
    j.records = {record(QStringLiteral("L1.jpg"), QStringLiteral("一")),
                 record(QStringLiteral("L2.jpg"), QStringLiteral("二"))};
    EXPECT_TRUE(writeJournal(h.data, j));
    EXPECT_TRUE(QFile::rename(h.source + QStringLiteral("/L1.jpg"), h.stash + QStringLiteral("/L1.jpg")));
    recoverPendingOperation(contextFor(h.data));
    EXPECT_EQ(waitingJournals(h.data).size(), 1) << "the move waits for the card";
    EXPECT_FALSE(settleOperationOnFolder(h.data, h.source));
    prompt().clear();
    prompt().queueAnswer(MsgResult::Yes);
    EXPECT_TRUE(refusedForPendingOperation(h.data, QStringLiteral("開けません。"), QStringLiteral("開く")));
    return h;
}

// The card is back with the folder the move made and the picture that went.
void cardBack(const CardHalf& h)
{
    ASSERT_TRUE(QDir().mkpath(h.target));
    ASSERT_TRUE(QFile::rename(h.stash + QStringLiteral("/L1.jpg"), h.target + QStringLiteral("/L1.jpg")));
}

// The temporary copy a killed move across file systems of L2 left in the card's half, under the
// exact name its step recorded.
QString l2sTemporary(const CardHalf& h)
{
    const QStringList kept = setAside(h.data, QStringLiteral("stopped"));
    if (kept.size() != 1)
        return {};
    const std::optional<OperationJournal> j = readJournalFile(h.data + QLatin1Char('/') + kept.first());
    if (!j || j->files.size() != 2)
        return {};
    const FileIdentity& id = j->files[1].source;
    return moveTemporaryName(j->files[1].to, id.device, id.inode, id.size, id.modifiedNs);
}

struct StrayCase
{
    const char* name;
    QStringList files;  // written into the card's half while it was away
    bool moveTemporary; // and the temporary of a killed move of L2
};

class CardsHalf : public ::testing::TestWithParam<StrayCase>
{
};

// Whatever appeared in the folder the move made on the card (a desktop's own file, what a killed
// write of its information left, what a killed move left), it is the album's: the picture that
// went there gets its title at the start once the card is back, and the journal, with nothing
// left to carry, is retired. A killed move's temporary goes, by the name its step recorded; a
// file of that shape the step never made stays.
TEST_P(CardsHalf, GetsItsTitlesWhateverElseAppearedThere)
{
    const StrayCase& c = GetParam();
    const CardHalf h = splitOntoAwayCard(tempDir() + QLatin1Char('/') + QLatin1String(c.name));
    ASSERT_EQ(setAside(h.data, QStringLiteral("stopped")).size(), 1);
    const QString temporary = c.moveTemporary ? l2sTemporary(h) : QString();
    cardBack(h);
    for (const QString& file : c.files) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(h.target + QLatin1Char('/') + file).path()));
        ASSERT_TRUE(test::writeFile(h.target + QLatin1Char('/') + file, "stray\n"));
    }
    if (c.moveTemporary) {
        ASSERT_FALSE(temporary.isEmpty());
        ASSERT_TRUE(test::writeFile(temporary, kPicture.left(40)));
    }

    prompt().clear();
    recoverAtStart(contextFor(h.data));
    EXPECT_EQ(namesIn(h.target), QStringList{QStringLiteral("L1.jpg:一")})
        << prompt().shownTexts().join('\n').toStdString();
    EXPECT_TRUE(prompt().shownTexts().join('\n').contains(h.target + QStringLiteral(" : ")));
    EXPECT_TRUE(setAside(h.data, QStringLiteral("stopped")).isEmpty()) << "nothing left: retired";
    if (c.moveTemporary)
        EXPECT_FALSE(QFileInfo::exists(temporary)) << "the killed move's temporary went";
    for (const QString& file : c.files)
        if (!file.startsWith(QStringLiteral("sFolder/")))
            EXPECT_TRUE(QFileInfo::exists(h.target + QLatin1Char('/') + file))
                << "not the program's: " << file.toStdString();
    EXPECT_TRUE(namesIn(h.source).contains(QStringLiteral("L2.jpg:二"))) << "the half left keeps its own";
}

INSTANTIATE_TEST_SUITE_P(
    Stray, CardsHalf,
    ::testing::Values(
        StrayCase{"desktop", {QStringLiteral(".DS_Store")}, false},
        StrayCase{"killedInfo", {QStringLiteral(".hidden"), QStringLiteral("sFolder/.zvtmp-0123456789ab")}, false},
        StrayCase{"killedMove", {}, true},
        StrayCase{"killedMoveAndUsers", {QStringLiteral(".zvtmp-mv-holiday")}, true}),
    [](const ::testing::TestParamInfo<StrayCase>& info) { return std::string(info.param.name); });

// The start that finds the card back cannot write the titles there (a folder stands where the
// album information goes): the box says so and the journal keeps its job; once that folder is
// out of the way, the next start writes them.
TEST(SetAsideJournals, KeepTheirTitlesUntilTheyAreWritten)
{
    const CardHalf h = splitOntoAwayCard(tempDir() + QStringLiteral("/unwritable"));
    ASSERT_EQ(setAside(h.data, QStringLiteral("stopped")).size(), 1);
    cardBack(h);
    const QString blocking = h.target + QStringLiteral("/sFolder/PicInfo3.afi");
    ASSERT_TRUE(QDir().mkpath(blocking + QStringLiteral("/in-the-way")));
    prompt().clear();
    recoverAtStart(contextFor(h.data));
    EXPECT_TRUE(prompt().shownTexts().join('\n').contains(QStringLiteral("書き込めませんでした")))
        << prompt().shownTexts().join('\n').toStdString();
    ASSERT_EQ(setAside(h.data, QStringLiteral("stopped")).size(), 1) << "it keeps its titles";

    ASSERT_TRUE(QDir(blocking).removeRecursively());
    prompt().clear();
    recoverAtStart(contextFor(h.data));
    EXPECT_EQ(namesIn(h.target), QStringList{QStringLiteral("L1.jpg:一")});
    EXPECT_TRUE(setAside(h.data, QStringLiteral("stopped")).isEmpty());
}

// The user stops waiting while the data disk is full: neither the index nor the journal's own
// mark can be saved, so nothing is set aside and nothing promised. The box says why, and the move
// waits on under its number. Once there is room, the stop goes through (its box speaks of the
// stop just made), and the titles reach the card's half when it is back.
TEST(SetAsideJournals, AStopThatCannotBeRecordedKeepsWaiting)
{
    const QString data = tempDir() + QStringLiteral("/full-stop/data");
    const QString source = tempDir() + QStringLiteral("/full-stop/src");
    const QString target = tempDir() + QStringLiteral("/full-stop/card/dst");
    parkMoveOntoAwayCard(data, source, target, QStringLiteral("雪"));
    const QStringList waiting = waitingJournals(data);
    ASSERT_EQ(waiting.size(), 1);
    ASSERT_FALSE(settleOperationOnFolder(data, source));

    prompt().clear();
    prompt().queueAnswer(MsgResult::Yes);
    setWriteFailureForTests(ENOSPC);
    const bool stopped = refusedForPendingOperation(data, QStringLiteral("開けません。"), QStringLiteral("開く"));
    setWriteFailureForTests(0);
    EXPECT_FALSE(stopped);
    const QString box = prompt().shown().isEmpty() ? QString() : prompt().shown().last().text;
    EXPECT_TRUE(box.contains(QStringLiteral("ドライブを待つのをやめられませんでした"))) << box.toStdString();
    EXPECT_FALSE(box.contains(QStringLiteral("ドライブを接続した後"))) << "nothing promised: " << box.toStdString();
    EXPECT_EQ(waitingJournals(data), waiting) << "it waits on under its number";
    EXPECT_TRUE(setAside(data, QStringLiteral("stopped")).isEmpty());
    EXPECT_FALSE(journalPending(data));
    EXPECT_EQ(pendingOperationHold(data).journal, waiting.first());

    prompt().clear();
    ASSERT_FALSE(settleOperationOnFolder(data, source));
    prompt().queueAnswer(MsgResult::Yes);
    EXPECT_TRUE(refusedForPendingOperation(data, QStringLiteral("開けません。"), QStringLiteral("開く")));
    const QString lead = prompt().shown().last().text;
    EXPECT_TRUE(lead.startsWith(QStringLiteral("中断されていた写真の移動を取りやめました。"))) << lead.toStdString();
    EXPECT_FALSE(lead.contains(QStringLiteral("前回"))) << lead.toStdString();
    ASSERT_EQ(setAside(data, QStringLiteral("stopped")).size(), 1);
    writeAlbum(target, {});
    ASSERT_TRUE(test::writeFile(target + QStringLiteral("/L1.jpg"), kPicture));
    recoverAtStart(contextFor(data));
    EXPECT_EQ(namesIn(target), QStringList{QStringLiteral("L1.jpg:雪")});
}

// The index beside the set-aside journals is lost and the journal's own mark with it (as an older
// version let a full disk do): the index made again at the start still takes the titles a
// stopped journal holds for its card.
TEST(SetAsideJournals, AnIndexMadeAgainTakesTheTitlesAStoppedJournalHolds)
{
    const CardHalf h = splitOntoAwayCard(tempDir() + QStringLiteral("/lost-index"));
    const QStringList kept = setAside(h.data, QStringLiteral("stopped"));
    ASSERT_EQ(kept.size(), 1);
    const QString aside = h.data + QLatin1Char('/') + kept.first();
    QJsonObject o = QJsonDocument::fromJson(test::readFile(aside)).object();
    ASSERT_TRUE(o.value(QStringLiteral("carryLater")).toBool());
    o.remove(QStringLiteral("carryLater"));
    ASSERT_TRUE(test::writeFile(aside, QJsonDocument(o).toJson()));
    ASSERT_TRUE(QFile::remove(journalPath(h.data) + QStringLiteral(".aside")));

    recoverAtStart(contextFor(h.data)); // the card still away
    EXPECT_TRUE(QFileInfo::exists(aside));
    cardBack(h);
    prompt().clear();
    recoverAtStart(contextFor(h.data));
    EXPECT_EQ(namesIn(h.target), QStringList{QStringLiteral("L1.jpg:一")});
    EXPECT_FALSE(QFileInfo::exists(aside)) << "retired once its titles are written";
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
