/*
 * Tests AlbumSync::SyncAlbumWithFolder, which reconciles an album's picture records with the
 * picture files in its folder. It also reconciles the thumbnails and corrected copies kept in the
 * info folders. Each test builds a fresh album folder, writes tiny JPEGs with chosen pixel sizes,
 * lengths and modification times, and appends records that match or no longer match them. It then
 * runs one sync against FakeAlbumServices. The assertions check the resulting record table, the
 * flags on the ControlState, and the fake's counters of decodes, saves, deletions, thumbnail and
 * corrected-copy slots, prompts and progress values. Parameterised suites vary one kind of change
 * at a time: growth, time, pixel size, renames, letter case and damage done elsewhere.
 */
#include "control/album/albumsync.h"
#include "platform/text/datevalue.h"
#include "tests/control/album/fakealbumservices.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cmath>
#include <functional>

using namespace orvi;
using orvi::test::FakeAlbumServices;

namespace {

// Default modification time given to every written file, and the ModifiedDate every record made by
// addRecord stores, so a file written at another time no longer matches its record.
const QDateTime kBase(QDate(2024, 3, 10), QTime(10, 30, 0));

// Fixture shared by every suite here; the parameterised fixtures below derive from it to reuse its
// helpers and per-test state.
class AlbumSyncTest : public ::testing::Test
{
protected:
    // Each test gets its own album folder under the test temp directory. The state returned by
    // writableAlbumState supplies the InfoSFolder and InfoRFolder that tests drop derived files
    // into.
    void SetUp() override
    {
        album = zv::test::tempDir() + QStringLiteral("/album");
        s = orvi::test::writableAlbumState(album);
    }

    // Album-relative names are joined with a slash; a name such as "../outside.jpg" is not cleaned
    // here, which the last test relies on.
    QString path(const QString& name) const { return album + QLatin1Char('/') + name; }

    // Writes a JPEG (padded with trailing bytes) with the given modification time.
    void writePicture(const QString& name, QSize size, const QDateTime& time = kBase, int padding = 0)
    {
        // The zero padding makes the file longer without changing its decoded pixel size, so
        // length and pixels can be varied independently.
        QByteArray bytes = zv::test::tinyJpeg(size.width(), size.height());
        bytes.append(QByteArray(padding, '\0'));
        ASSERT_TRUE(zv::test::writeFile(path(name), bytes));
        // The time is set after writing, because writing the bytes would otherwise leave the file
        // with the current time.
        setTime(name, time);
    }
    void setTime(const QString& name, const QDateTime& time)
    {
        // The file is opened read-write because setFileTime needs an open handle to change the
        // modification time.
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
    }

    // Appends a record that matches the file as it is now, with both thumbnails present.
    PictureInfo& addRecord(const QString& name, QSize size, const QString& title = QString())
    {
        // The record goes into the next free slot, index PicN. Its size comes from the file as it
        // is now, so calling this after the last writePicture of a file is what makes the record
        // match.
        PictureInfo& rec = s.Pictures[s.Album.PicN];
        rec.FileName = name;
        rec.OriginFileName = name;
        rec.Title = title;
        // ModifiedDate is always kBase, whatever time the file actually has.
        rec.ModifiedDate = zv::dateValueFromDateTime(kBase);
        rec.FileSize = int32_t(QFileInfo(path(name)).size());
        rec.PicWidth = int16_t(size.width());
        rec.PicHeight = int16_t(size.height());
        // Both thumbnails are created under the base path the fake service reports, as base plus
        // ".jpg" and base plus "j.jpg", so an untouched record counts as complete.
        const QString base = svc.thumbnailBasePath(s, album, rec);
        FakeAlbumServices::touch(base + QStringLiteral(".jpg"));
        FakeAlbumServices::touch(base + QStringLiteral("j.jpg"));
        // PicN and TotalSize are kept in step with the appended record; MendTest breaks TotalSize
        // on purpose to see it corrected.
        ++s.Album.PicN;
        s.Album.TotalSize += rec.FileSize;
        return rec;
    }

    // The sync runs in whatever open mode the state currently holds; tests change AlbOpenMode or
    // call SyncAlbumWithFolder directly to try other modes.
    bool sync() { return AlbumSync::SyncAlbumWithFolder(s, svc, s.AlbOpenMode); }

    // File names of the live records in table order, that is slots 0 to PicN-1, used to assert
    // both membership and order.
    QStringList names() const
    {
        QStringList out;
        for (int i = 0; i < s.Album.PicN; ++i)
            out << s.Pictures[i].FileName;
        return out;
    }

    // Absolute path of the album folder made in SetUp.
    QString album;
    ControlState s;
    FakeAlbumServices svc;
};

} // namespace

// Three files with matching records, including an upper-case extension and a PNG. The sync must
// open the album without decoding a picture, remaking a derived file, deleting or saving anything.
TEST_F(AlbumSyncTest, UnchangedAlbumDecodesNothingAndWritesNothing)
{
    for (const char* name : {"a.jpg", "b.JPG", "c.png"}) {
        writePicture(QString::fromLatin1(name), QSize(64, 48));
        addRecord(QString::fromLatin1(name), QSize(64, 48));
    }
    ASSERT_TRUE(sync());
    EXPECT_TRUE(s.AlbOpened);
    EXPECT_FALSE(s.Edited);
    EXPECT_EQ(svc.saves, 0);
    EXPECT_EQ(svc.pixelSizeCalls.load(), 0);
    EXPECT_EQ(svc.rightPicCalls, 0);
    EXPECT_TRUE(svc.thumbnailSlots.isEmpty());
    EXPECT_TRUE(svc.correctedSlots.isEmpty());
    EXPECT_TRUE(svc.deletedFiles.isEmpty());
    EXPECT_EQ(s.Album.PicN, 3);
    // No record is flagged for its display to be refreshed.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(s.InvDispFile[i]);
    // With no new pictures, progress goes straight from 2 to 100 and is then reset to 0.
    EXPECT_EQ(svc.progressValues, (QList<int>{0, 2, 100, 0}));
}

// Each folder is listed once however many records look into it, and the derived files the
// listings show with bytes are checked for a readable header in one batch.
TEST_F(AlbumSyncTest, UnchangedAlbumListsEachFolderOnce)
{
    // Twenty matching records; only the first is marked as having a corrected copy, and that copy
    // is created next.
    for (int i = 0; i < 20; ++i) {
        const QString name = QStringLiteral("p%1.jpg").arg(i);
        writePicture(name, QSize(64, 48));
        addRecord(name, QSize(64, 48)).PicModified = i == 0;
    }
    FakeAlbumServices::touch(s.InfoRFolder + QStringLiteral("/p0jpgr.jpg"));
    ASSERT_TRUE(sync());
    QStringList listed = svc.listedFolders;
    listed.sort();
    // The album folder and both info folders appear once each, compared after sorting because
    // listing order is not fixed.
    EXPECT_EQ(listed, (QStringList{album, s.InfoRFolder, s.InfoSFolder}));
    // 41 header checks: two thumbnails for each of the 20 records, plus the one corrected copy of
    // p0.jpg.
    EXPECT_EQ(svc.intactChecks.size(), 41);
    EXPECT_TRUE(svc.thumbnailSlots.isEmpty());
    EXPECT_TRUE(svc.correctedSlots.isEmpty());
}

// A derived file left empty or unreadable (written without a sync, then a crash) is made again;
// the record keeps its title.
TEST_F(AlbumSyncTest, EmptyOrUnreadableDerivedFilesAreMadeAgain)
{
    // Four records, all sharing one title so that keeping it can be checked after the remake.
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) {
        writePicture(QString::fromLatin1(name), QSize(64, 48));
        addRecord(QString::fromLatin1(name), QSize(64, 48), QStringLiteral("題"));
    }
    // Record d gets a corrected copy, which is then created and marked broken below.
    s.Pictures[3].PicModified = true;
    FakeAlbumServices::touch(s.InfoRFolder + QStringLiteral("/djpgr.jpg"));
    // The small thumbnail of a is truncated to zero bytes; the large thumbnail of b and the
    // corrected copy of d are reported unreadable by the fake.
    ASSERT_TRUE(QFile::resize(s.InfoSFolder + QStringLiteral("/ajpgsj.jpg"), 0));
    svc.brokenDerived.insert(QStringLiteral("bjpgs.jpg"));
    svc.brokenDerived.insert(QStringLiteral("djpgr.jpg"));
    ASSERT_TRUE(sync());
    // Slot 0 (empty small thumbnail) and slot 1 (unreadable large thumbnail) get thumbnails again;
    // slot 3 gets its corrected copy again. Slot 2 is untouched.
    EXPECT_EQ(svc.thumbnailSlots, (QList<int>{0, 1}));
    EXPECT_EQ(svc.correctedSlots, QList<int>{3});
    EXPECT_FALSE(svc.intactChecks.contains(QStringLiteral("ajpgsj.jpg"))) << "an empty file is not read";
    EXPECT_EQ(s.Album.PicN, 4);
    EXPECT_EQ(s.Pictures[0].Title, QStringLiteral("題"));
    // Remaking derived files counts as a change, so the album is saved once.
    EXPECT_EQ(svc.saves, 1);
}

// The folder's picture count left to the synchronisation is made from what it learnt: an
// unchanged record's file and each probed new file are not read again; only the rest is.
TEST_F(AlbumSyncTest, PictureCountReadsOnlyFilesItDoesNotKnow)
{
    // a stays unchanged. b is rewritten 3 s later and 40 bytes longer, new.jpg has no record, and
    // text.jpg holds bytes that are not a picture.
    writePicture(QStringLiteral("a.jpg"), QSize(64, 48));
    addRecord(QStringLiteral("a.jpg"), QSize(64, 48));
    writePicture(QStringLiteral("b.jpg"), QSize(64, 48));
    addRecord(QStringLiteral("b.jpg"), QSize(64, 48));
    writePicture(QStringLiteral("b.jpg"), QSize(64, 48), kBase.addSecs(3), 40); // re-saved
    writePicture(QStringLiteral("new.jpg"), QSize(64, 48));
    ASSERT_TRUE(zv::test::writeFile(path(QStringLiteral("text.jpg")), QByteArray("not a picture")));
    for (const char* name : {"a.jpg", "b.jpg", "new.jpg", "text.jpg"})
        s.PicFilesUncounted << path(QString::fromLatin1(name));
    // The folder count the sync starts from includes all four uncounted paths; the expected result
    // is 3 because text.jpg is not a picture.
    s.PicNoInFolder = 4;
    ASSERT_TRUE(sync());
    EXPECT_EQ(s.PicNoInFolder, 3);
    // Only b.jpg is read for the count: a matches its record and new.jpg was already probed as a
    // new file.
    EXPECT_EQ(svc.countedFiles, QStringList{QStringLiteral("b.jpg")});
    EXPECT_TRUE(s.PicFilesUncounted.isEmpty());

    // The unchanged album the next time: no file is read for the count.
    s.AlbOpened = false;
    svc.countedFiles.clear();
    s.PicFilesUncounted = QStringList{path(QStringLiteral("a.jpg")), path(QStringLiteral("b.jpg")),
                                      path(QStringLiteral("new.jpg")), path(QStringLiteral("text.jpg"))};
    ASSERT_TRUE(sync());
    EXPECT_EQ(s.PicNoInFolder, 3);
    EXPECT_TRUE(svc.countedFiles.isEmpty()) << "the text file was probed as a new file again";
}

// The file time moves by exactly one hour, as a daylight-saving change would show it. The sync
// keeps the stored time, does not flag the display and does not save.
TEST_F(AlbumSyncTest, SummerTimeShiftKeepsTheStoredTime)
{
    writePicture(QStringLiteral("a.jpg"), QSize(64, 48));
    const double stored = addRecord(QStringLiteral("a.jpg"), QSize(64, 48)).ModifiedDate;
    setTime(QStringLiteral("a.jpg"), kBase.addSecs(3600));
    ASSERT_TRUE(sync());
    EXPECT_EQ(s.Pictures[0].ModifiedDate, stored);
    EXPECT_FALSE(s.InvDispFile[0]);
    EXPECT_EQ(svc.saves, 0);
}

// a has a corrected copy and its title; b's record stores the pixels as 48x64 while the file is
// 64x48.
TEST_F(AlbumSyncTest, ResavedAndRotatedFilesAreUpdatedAndRemade)
{
    writePicture(QStringLiteral("a.jpg"), QSize(64, 48));
    writePicture(QStringLiteral("b.jpg"), QSize(64, 48));
    addRecord(QStringLiteral("a.jpg"), QSize(64, 48), QStringLiteral("海")).PicModified = true;
    addRecord(QStringLiteral("b.jpg"), QSize(48, 64), QStringLiteral("山"));
    // The length before the rewrite is taken so that the padding below adds exactly one twentieth
    // of it.
    const qint64 length = QFileInfo(path(QStringLiteral("a.jpg"))).size();
    // Both files are rewritten 2 s later and about 5% longer. That is within what the sync treats
    // as the same picture re-saved, so the records are updated in place.
    writePicture(QStringLiteral("a.jpg"), QSize(64, 48), kBase.addSecs(2), int(length / 20));
    writePicture(QStringLiteral("b.jpg"), QSize(64, 48), kBase.addSecs(2), int(length / 20));

    ASSERT_TRUE(sync());
    ASSERT_EQ(s.Album.PicN, 2);
    const PictureInfo& a = s.Pictures[0];
    EXPECT_EQ(a.Title, QStringLiteral("海"));
    EXPECT_EQ(a.FileSize, QFileInfo(path(QStringLiteral("a.jpg"))).size());
    // a takes the new length and time; the corrected copy of slot 0 and the thumbnails of both
    // slots are remade.
    EXPECT_EQ(a.ModifiedDate, zv::dateValueFromDateTime(kBase.addSecs(2)));
    EXPECT_TRUE(s.InvDispFile[0]);
    const PictureInfo& b = s.Pictures[1];
    EXPECT_EQ(b.Title, QStringLiteral("山"));
    // b takes the file's pixel size, so the swapped width and height are corrected.
    EXPECT_EQ(b.PicWidth, 64);
    EXPECT_EQ(b.PicHeight, 48);
    EXPECT_TRUE(s.InvDispFile[1]);

    EXPECT_EQ(svc.correctedSlots, QList<int>{0});
    EXPECT_EQ(svc.thumbnailSlots, (QList<int>{0, 1}));
    EXPECT_EQ(svc.saves, 1);
    // The single save goes to the album folder, and Edited stays false because the change was
    // written out.
    EXPECT_EQ(svc.saveFolders.first(), album);
    EXPECT_FALSE(s.Edited);
    EXPECT_EQ(s.Album.TotalSize, a.FileSize + b.FileSize);
}

// One way a picture can change by more than a re-save allows.
struct ChangeCase
{
    const char* what;
    QSize pixels; // of the file as it is now
    int secondsLater;
    // For example, 1.2 makes the file one fifth longer than the length the record stores.
    double growth; // length now / stored length
};

class ChangedTooMuchTest : public AlbumSyncTest, public ::testing::WithParamInterface<ChangeCase>
{
};

// Record a is overwritten with a file differing in one respect, so its old record is dropped and
// the file is appended after b as a new picture.
TEST_P(ChangedTooMuchTest, ComesBackAsANewPicture)
{
    const ChangeCase& c = GetParam();
    writePicture(QStringLiteral("a.jpg"), QSize(64, 48));
    writePicture(QStringLiteral("b.jpg"), QSize(64, 48));
    addRecord(QStringLiteral("a.jpg"), QSize(64, 48), QStringLiteral("old title"));
    addRecord(QStringLiteral("b.jpg"), QSize(64, 48));
    const qint64 length = QFileInfo(path(QStringLiteral("a.jpg"))).size();
    QByteArray bytes = zv::test::tinyJpeg(c.pixels.width(), c.pixels.height());
    // Padding that brings the file to the chosen ratio of the stored length; with a stored 1000
    // bytes and growth 1.05 the file becomes exactly 1050 bytes. A picture larger than that target
    // fails the assertion below.
    const qint64 padding = qint64(std::ceil(double(length) * c.growth)) - bytes.size();
    ASSERT_GE(padding, 0) << c.what;
    bytes.append(QByteArray(int(padding), '\0'));
    ASSERT_TRUE(zv::test::writeFile(path(QStringLiteral("a.jpg")), bytes));
    setTime(QStringLiteral("a.jpg"), kBase.addSecs(c.secondsLater));

    ASSERT_TRUE(sync());
    EXPECT_EQ(names(), (QStringList{"b.jpg", "a.jpg"})) << c.what;
    // The picture read again keeps the title its name held.
    EXPECT_EQ(s.Pictures[1].Title, QStringLiteral("old title")) << c.what;
    EXPECT_EQ(s.Pictures[1].PicWidth, c.pixels.width()) << c.what;
    EXPECT_EQ(s.Pictures[1].FileSize, bytes.size()) << c.what;
    EXPECT_FALSE(s.InvDispFile[1]);
    EXPECT_EQ(svc.thumbnailSlots, QList<int>{1}) << c.what;
    EXPECT_EQ(svc.saves, 1);
}

// Each case goes past one bound that the re-saved test stays inside: 20% growth against 5%, 10 s
// later against 2 s, and width 56 against 64.
INSTANTIATE_TEST_SUITE_P(AlbumSync, ChangedTooMuchTest,
                         ::testing::Values(ChangeCase{"20 % larger", QSize(64, 48), 2, 1.2},
                                           ChangeCase{"10 s newer", QSize(64, 48), 10, 1.05},
                                           ChangeCase{"another pixel size", QSize(56, 48), 2, 1.05}));

// A picture changed by another program after the album was closed: an edit comes back as a new
// picture at the end with its title and comment; a file left empty or unreadable keeps its
// record where it was. One notice names them.
struct ElsewhereCase
{
    // Label printed with failures.
    const char* what;
    // Receives the length a.jpg had when its record was made and returns the bytes written in its
    // place.
    std::function<QByteArray(qint64 storedLength)> bytes; // what the other program left
    int daysLater;
    // Selects the expected outcome: the file appended at the end as a new picture, or its record
    // kept in slot 0.
    bool readAgain; // at the end as a new picture; else kept in its place
};

class ChangedElsewhereTest : public AlbumSyncTest, public ::testing::WithParamInterface<ElsewhereCase>
{
};

TEST_P(ChangedElsewhereTest, KeepsTheTextsItsNameHeld)
{
    const ElsewhereCase& c = GetParam();
    // Three pictures with distinct titles; a also carries a comment, so both texts can be followed
    // to wherever a ends up.
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        writePicture(QString::fromLatin1(name), QSize(64, 48));
    addRecord(QStringLiteral("a.jpg"), QSize(64, 48), QStringLiteral("朝の海")).Comment = QStringLiteral("浜辺で");
    addRecord(QStringLiteral("b.jpg"), QSize(64, 48), QStringLiteral("山"));
    addRecord(QStringLiteral("c.jpg"), QSize(64, 48), QStringLiteral("川"));
    const qint64 stored = QFileInfo(path(QStringLiteral("a.jpg"))).size();
    // a.jpg is overwritten and dated whole days later.
    ASSERT_TRUE(zv::test::writeFile(path(QStringLiteral("a.jpg")), c.bytes(stored)));
    setTime(QStringLiteral("a.jpg"), kBase.addDays(c.daysLater));
    // Nothing can be made of what the file now holds.
    if (!c.readAgain)
        svc.thumbnailFails.insert(QStringLiteral("a.jpg"));
    // Prompts queued or recorded by earlier tests are cleared so that exactly one notice can be
    // counted.
    zv::test::prompt().clear();

    ASSERT_TRUE(sync()) << c.what;
    ASSERT_EQ(s.Album.PicN, 3) << c.what;
    // Slot where a's texts are expected: last when read again, first when kept.
    const int at = c.readAgain ? 2 : 0;
    EXPECT_EQ(names(),
              c.readAgain ? QStringList({"b.jpg", "c.jpg", "a.jpg"}) : QStringList({"a.jpg", "b.jpg", "c.jpg"}))
        << c.what;
    EXPECT_EQ(s.Pictures[at].Title, QStringLiteral("朝の海")) << c.what;
    EXPECT_EQ(s.Pictures[at].Comment, QStringLiteral("浜辺で")) << c.what;
    EXPECT_EQ(s.Pictures[c.readAgain ? 0 : 1].Title, QStringLiteral("山")) << c.what;
    if (c.readAgain) {
        EXPECT_EQ(s.Pictures[at].FileSize, QFileInfo(path(QStringLiteral("a.jpg"))).size()) << c.what;
    } else {
        // The record stays as it was, so the picture put back is known again; its thumbnails
        // are made anew (and fail), so no view shows the picture that is gone.
        EXPECT_EQ(s.Pictures[at].FileSize, stored) << c.what;
        EXPECT_TRUE(s.InvDispFile[at]) << c.what;
        // The large thumbnail is gone after the failed remake.
        EXPECT_FALSE(QFile::exists(svc.thumbnailBasePath(s, album, s.Pictures[at]) + QStringLiteral("j.jpg")))
            << c.what;
    }
    // What the notice says is saved.
    ASSERT_FALSE(svc.savedTables.isEmpty()) << c.what;
    // The saved table already holds the title at the expected slot, so a crash after the notice
    // loses nothing it announced.
    EXPECT_EQ(svc.savedTables.last()[at].Title, QStringLiteral("朝の海")) << c.what;
    // One notice only, naming a.jpg and not b.jpg. Its wording for being read again appears only
    // in the read-again cases, and its mention of title and comment appears in all of them.
    ASSERT_EQ(zv::test::prompt().shown().size(), 1) << c.what;
    const QString notice = zv::test::prompt().shownTexts().first();
    EXPECT_TRUE(notice.contains(QStringLiteral("a.jpg"))) << c.what;
    EXPECT_FALSE(notice.contains(QStringLiteral("b.jpg"))) << c.what;
    EXPECT_EQ(notice.contains(QStringLiteral("新しい写真として読み直し")), c.readAgain) << c.what;
    EXPECT_TRUE(notice.contains(QStringLiteral("タイトルとコメント"))) << c.what;

    // A second open finds everything as the first left it and says nothing.
    zv::test::prompt().clear();
    // A second sync must leave the order as it is, keep the title, and in the read-again cases
    // show no notice.
    const QStringList before = names();
    ASSERT_TRUE(sync()) << c.what;
    EXPECT_EQ(names(), before) << c.what;
    EXPECT_EQ(s.Pictures[at].Title, QStringLiteral("朝の海")) << c.what;
    if (c.readAgain) {
        EXPECT_TRUE(zv::test::prompt().shown().isEmpty()) << c.what;
    }
}

// Gives each case a readable test name. The array is indexed by position in the Values list below,
// so it must grow and keep order with that list.
std::string elsewhereCaseName(const ::testing::TestParamInfo<ElsewhereCase>& info)
{
    static const char* const names[] = {"Brightened", "Cropped", "Emptied", "Junk"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(
    AlbumSync, ChangedElsewhereTest,
    ::testing::Values(ElsewhereCase{"brightened, saved days later",
                                    [](qint64 stored) {
                                        // A picture with the same pixel size but different
                                        // content, padded so it ends 7 bytes longer than the
                                        // stored length and is dated 3 days later.
                                        QByteArray b = zv::test::tinyJpeg(64, 48, 0xf0f0f0u);
                                        b.append(QByteArray(int(std::max<qint64>(0, stored + 7 - b.size())), '\0'));
                                        return b;
                                    },
                                    3, true},
                      ElsewhereCase{"cropped", [](qint64) { return zv::test::tinyJpeg(40, 30); }, 1, true},
                      ElsewhereCase{"emptied", [](qint64) { return QByteArray(); }, 1, false},
                      ElsewhereCase{"overwritten with junk",
                                    [](qint64 stored) { return QByteArray(int(stored), '\x5a'); }, 1, false}),
    elsewhereCaseName);

// With OldAlbum set, a file 5 days newer and 50000 bytes longer still keeps its record exactly,
// field for field, and is not flagged.
TEST_F(AlbumSyncTest, OlderAlbumKeepsEveryPresentPicture)
{
    writePicture(QStringLiteral("a.jpg"), QSize(64, 48));
    const PictureInfo before = addRecord(QStringLiteral("a.jpg"), QSize(64, 48), QStringLiteral("t"));
    writePicture(QStringLiteral("a.jpg"), QSize(64, 48), kBase.addDays(5), 50000);
    s.OldAlbum = true;
    ASSERT_TRUE(sync());
    ASSERT_EQ(s.Album.PicN, 1);
    EXPECT_EQ(s.Pictures[0], before);
    EXPECT_FALSE(s.InvDispFile[0]);
}

// Answers typed into the rename question in order, the message boxes expected between them, and
// whether the record survives.
struct RenameScript
{
    const char* what;
    QStringList answers;
    QStringList messages; // texts of the message boxes expected between the questions
    bool kept;
};

class RenameTest : public AlbumSyncTest, public ::testing::WithParamInterface<RenameScript>
{
};

// The record's file is renamed, so its name is missing while another file of the same length and
// pixels appears. The sync must ask which file the record became.
TEST_P(RenameTest, AsksWhichFileTheRecordBecame)
{
    const RenameScript& script = GetParam();
    writePicture(QStringLiteral("old.jpg"), QSize(64, 48));
    addRecord(QStringLiteral("old.jpg"), QSize(64, 48), QStringLiteral("旅行"));
    ASSERT_TRUE(QFile::rename(path(QStringLiteral("old.jpg")), path(QStringLiteral("new.jpg"))));
    for (const QString& answer : script.answers)
        zv::test::prompt().queueInput(answer);

    ASSERT_TRUE(sync());
    const auto& shown = zv::test::prompt().shown();
    ASSERT_FALSE(shown.isEmpty());
    // The first box is an input box titled with the question title, defaulting to "1" and listing
    // the one candidate as "1 : new.jpg".
    EXPECT_TRUE(shown[0].isInput);
    EXPECT_EQ(shown[0].title, QStringLiteral("変更ファイル名選択"));
    EXPECT_EQ(shown[0].defaultText, QStringLiteral("1"));
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("\r\n1 : new.jpg\r\n")));
    QStringList messages;
    // Every non-input box is an OK message under the same title; their texts are collected in
    // order and compared with the script.
    for (const auto& box : shown) {
        if (!box.isInput) {
            messages << box.text;
            EXPECT_EQ(box.title, QStringLiteral("変更ファイル名選択"));
            EXPECT_EQ(box.buttons, zv::MsgButtons::OK);
        }
    }
    EXPECT_EQ(messages, script.messages) << script.what;
    // Each answer consumes one input box and each error one message, so the totals must add up
    // exactly.
    EXPECT_EQ(shown.size(), script.answers.size() + script.messages.size()) << script.what;

    ASSERT_EQ(s.Album.PicN, 1);
    EXPECT_EQ(s.Pictures[0].FileName, QStringLiteral("new.jpg"));
    // Whichever way the questions end, new.jpg is in the album. Only a chosen candidate brings
    // back the title and flags the display; a cancel leaves it as a new, untitled picture.
    EXPECT_EQ(s.Pictures[0].Title, script.kept ? QStringLiteral("旅行") : QString()) << script.what;
    EXPECT_EQ(s.InvDispFile[0], script.kept);
    EXPECT_EQ(svc.saves, 1);
}

// An answer of "2" with one candidate gives the range message and asks again. A non-numeric answer
// gives the half-width digits message. An empty answer cancels.
INSTANTIATE_TEST_SUITE_P(
    AlbumSync, RenameTest,
    ::testing::Values(
        RenameScript{"one", {"1"}, {}, true},
        RenameScript{"out of range, then one",
                     {"2", "1"},
                     {QStringLiteral("範囲オーバーです。\r\n\r\n1 ～ 1 の範囲にして下さい。")},
                     true},
        RenameScript{"not a number, then cancel", {"a", ""}, {QStringLiteral("数値を半角で入力して下さい。")}, false},
        RenameScript{"cancel", {""}, {}, false}));

// Two renamed records, each with its old name as title. The first question lists both new files
// and the answer 2 assigns new2.jpg to old1.jpg's record.
TEST_F(AlbumSyncTest, AChosenFileIsNoCandidateForALaterRecord)
{
    for (const char* name : {"old1.jpg", "old2.jpg"}) {
        writePicture(QString::fromLatin1(name), QSize(64, 48));
        addRecord(QString::fromLatin1(name), QSize(64, 48), QString::fromLatin1(name));
    }
    ASSERT_TRUE(QFile::rename(path(QStringLiteral("old1.jpg")), path(QStringLiteral("new1.jpg"))));
    ASSERT_TRUE(QFile::rename(path(QStringLiteral("old2.jpg")), path(QStringLiteral("new2.jpg"))));
    zv::test::prompt().queueInput(QStringLiteral("2"));
    zv::test::prompt().queueInput(QStringLiteral("1"));

    ASSERT_TRUE(sync());
    const auto& shown = zv::test::prompt().shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("ファイル名       : old1.jpg\r\n")));
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("\r\n\r\n1 : new1.jpg\r\n2 : new2.jpg\r\n\r\n")));
    // The second question lists only new1.jpg, because a file chosen once is no longer offered.
    EXPECT_TRUE(shown[1].text.contains(QStringLiteral("\r\n\r\n1 : new1.jpg\r\n\r\n"))) << "new2.jpg was taken";
    // The records come out as new2 then new1, each with the title of the record it was matched to.
    EXPECT_EQ(names(), (QStringList{"new2.jpg", "new1.jpg"}));
    EXPECT_EQ(s.Pictures[0].Title, QStringLiteral("old1.jpg"));
    EXPECT_EQ(s.Pictures[1].Title, QStringLiteral("old2.jpg"));
}

// The record's file is deleted and a file of another pixel size appears. It is no candidate, so no
// question is asked, the record is dropped and the file is added as new.
TEST_F(AlbumSyncTest, RenamedFileIsNoCandidateWhenItsLengthOrPixelsDiffer)
{
    writePicture(QStringLiteral("old.jpg"), QSize(64, 48));
    addRecord(QStringLiteral("old.jpg"), QSize(64, 48));
    QFile::remove(path(QStringLiteral("old.jpg")));
    writePicture(QStringLiteral("other.jpg"), QSize(32, 48));
    ASSERT_TRUE(sync());
    EXPECT_TRUE(zv::test::prompt().shown().isEmpty());
    EXPECT_EQ(names(), QStringList{"other.jpg"});
}

struct SpellingCase
{
    const char* what;
    bool resaved;       // the file was also re-saved
    bool renameRefused; // the derived files cannot be renamed
    bool remade;        // thumbnails and corrected copy are made again
};

class SpellingTest : public AlbumSyncTest, public ::testing::WithParamInterface<SpellingCase>
{
};

// A record matched to a file whose name differs only in letter case takes the name on disk,
// and its derived files follow it, so that the exact paths open on a case-sensitive disk.
TEST_P(SpellingTest, RecordTakesTheNameOnDisk)
{
    // Record IMG_1.JPG has a corrected copy and is then renamed on disk to img_1.jpg. Optionally
    // the file is also re-saved 5% longer, and optionally the fake refuses to rename derived
    // files.
    const SpellingCase& c = GetParam();
    writePicture(QStringLiteral("IMG_1.JPG"), QSize(64, 48));
    addRecord(QStringLiteral("IMG_1.JPG"), QSize(64, 48), QStringLiteral("海")).PicModified = true;
    FakeAlbumServices::touch(s.InfoRFolder + QStringLiteral("/IMG_1JPGr.jpg"));
    const qint64 length = QFileInfo(path(QStringLiteral("IMG_1.JPG"))).size();
    ASSERT_TRUE(QFile::rename(path(QStringLiteral("IMG_1.JPG")), path(QStringLiteral("img_1.jpg"))));
    if (c.resaved)
        writePicture(QStringLiteral("img_1.jpg"), QSize(64, 48), kBase.addSecs(2), int(length / 20));
    svc.failRenames = c.renameRefused;

    ASSERT_TRUE(sync()) << c.what;
    ASSERT_EQ(s.Album.PicN, 1) << c.what;
    EXPECT_EQ(s.Pictures[0].FileName, QStringLiteral("img_1.jpg"));
    EXPECT_EQ(s.Pictures[0].Title, QStringLiteral("海"));
    // The display is flagged only when the file content changed.
    EXPECT_EQ(s.InvDispFile[0], c.resaved);
    // Under the lower-case spelling both thumbnails and the corrected copy exist in every case,
    // either renamed or made again.
    for (const char* derived : {"/sFolder/img_1jpgs.jpg", "/sFolder/img_1jpgsj.jpg", "/rFolder/img_1jpgr.jpg"})
        EXPECT_TRUE(QFileInfo(album + QString::fromLatin1(derived)).isFile()) << c.what << derived;
    EXPECT_EQ(svc.thumbnailSlots.isEmpty(), !c.remade) << c.what;
    EXPECT_EQ(svc.correctedSlots.isEmpty(), !c.remade) << c.what;
    // When renaming worked, the upper-case derived files no longer exist.
    if (!c.renameRefused) {
        EXPECT_FALSE(QFileInfo::exists(s.InfoSFolder + QStringLiteral("/IMG_1JPGsj.jpg"))) << c.what;
        EXPECT_FALSE(QFileInfo::exists(s.InfoRFolder + QStringLiteral("/IMG_1JPGr.jpg"))) << c.what;
    }
    // The new spelling alone is a change, so exactly one save records it.
    ASSERT_EQ(svc.saves, 1) << "the new name is saved";
    EXPECT_EQ(svc.savedTables.last()[0].FileName, QStringLiteral("img_1.jpg"));
}

INSTANTIATE_TEST_SUITE_P(AlbumSync, SpellingTest,
                         ::testing::Values(SpellingCase{"unchanged", false, false, false},
                                           SpellingCase{"renames refused", false, true, true},
                                           SpellingCase{"re-saved too", true, false, true}));

// With both a.jpg and A.JPG present, the record named A.JPG stays on its exact spelling. No rename
// happens and nothing is saved.
TEST_F(AlbumSyncTest, ExactSpellingIsPreferredOverAnotherCase)
{
    writePicture(QStringLiteral("a.jpg"), QSize(64, 48));
    writePicture(QStringLiteral("A.JPG"), QSize(64, 48));
    addRecord(QStringLiteral("A.JPG"), QSize(64, 48), QStringLiteral("upper"));
    ASSERT_TRUE(sync());
    EXPECT_EQ(names(), QStringList{"A.JPG"});
    EXPECT_TRUE(svc.renamedTo.isEmpty());
    EXPECT_EQ(svc.saves, 0);
}

// Five records but only two files; the names differ only in case. All records are given the same
// FileSize so only the name decides the match.
TEST_F(AlbumSyncTest, SecondRecordOfTheSameFileIsDropped)
{
    writePicture(QStringLiteral("a.jpg"), QSize(64, 48));
    writePicture(QStringLiteral("B.jpg"), QSize(64, 48));
    const qint64 size = QFileInfo(path(QStringLiteral("a.jpg"))).size();
    for (const char* name : {"a.jpg", "A.JPG", "B.jpg", "b.JPG", "A.jpg"})
        addRecord(QString::fromLatin1(name), QSize(64, 48), QString::fromLatin1(name)).FileSize = int32_t(size);
    ASSERT_TRUE(sync());
    // The first record reaching each file wins: a.jpg for the first file and B.jpg for the second.
    // TotalSize is recomputed from the two kept records.
    ASSERT_EQ(s.Album.PicN, 2);
    EXPECT_EQ(s.Pictures[0].Title, QStringLiteral("a.jpg"));
    EXPECT_EQ(s.Pictures[1].Title, QStringLiteral("B.jpg"));
    EXPECT_EQ(s.Album.TotalSize, s.Pictures[0].FileSize + s.Pictures[1].FileSize);
}

// 320 files in an album opened as non-stock with a folder count of 320. The sync must warn once
// and keep 300 records.
TEST_F(AlbumSyncTest, MoreThan300PicturesKeepsTheFirst300SortedByDate)
{
    s.NonStockOpen = true;
    s.PicNoInFolder = 320;
    for (int i = 0; i < 320; ++i) {
        // Later names are older, so the date order reverses the listing order.
        writePicture(QStringLiteral("p%1.jpg").arg(i, 3, 10, QLatin1Char('0')), QSize(8, 8), kBase.addSecs(-60 * i));
    }
    ASSERT_TRUE(sync());
    const auto& shown = zv::test::prompt().shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("写真枚数オーバー"));
    EXPECT_TRUE(shown[0].text.endsWith(QStringLiteral("写真ファイル数 : 320")));
    ASSERT_EQ(s.Album.PicN, 300);
    // The kept files are p000 to p299, ordered oldest first, so p299 lands in slot 0 and p000 in
    // slot 299.
    EXPECT_EQ(s.Pictures[0].FileName, QStringLiteral("p299.jpg"));
    EXPECT_EQ(s.Pictures[299].FileName, QStringLiteral("p000.jpg"));
    EXPECT_EQ(svc.saves, 0) << "a non-saving album is never written";
    // Edited stays set, since a non-saving album holds changes that were not written.
    EXPECT_TRUE(s.Edited);
    EXPECT_TRUE(s.AlbOpened);
}

TEST_F(AlbumSyncTest, NewPicturesAreOrderedByShootingDateOrFileTime)
{
    // Album-level texts and the read-only flag are set before any picture exists and must survive
    // the sync.
    s.Album.AlbTitle = QStringLiteral("古い題");
    s.Album.AlbComment = QStringLiteral("古い説明");
    s.Album.ReadOnlyAlb = true;
    writePicture(QStringLiteral("a.jpg"), QSize(64, 48), kBase.addDays(3));
    writePicture(QStringLiteral("b.jpg"), QSize(64, 48), kBase.addDays(1));
    writePicture(QStringLiteral("c.png"), QSize(30, 20), kBase.addDays(2));
    // a.jpg carries a shooting date before every file time.
    svc.takeDates.insert(QStringLiteral("a.jpg"), zv::dateValueFromDateTime(kBase));
    ASSERT_TRUE(sync());
    EXPECT_EQ(names(), (QStringList{"a.jpg", "b.jpg", "c.png"}));
    // The album's own record is the user's: an album titled before it had pictures keeps it.
    EXPECT_EQ(s.Album.AlbTitle, QStringLiteral("古い題"));
    EXPECT_EQ(s.Album.AlbComment, QStringLiteral("古い説明"));
    EXPECT_TRUE(s.Album.ReadOnlyAlb);
    EXPECT_EQ(s.Album.IndexPicNo, 0);
    // The album date comes from the earliest picture, kBase, and the index picture becomes slot 0.
    EXPECT_EQ(s.Album.AlbDate, zv::dateValueFromDateTime(kBase));
    EXPECT_EQ(s.Pictures[2].FileType, QStringLiteral("png"));
    EXPECT_EQ(s.Pictures[2].PicWidth, 30);
    // Without a shooting date, the PNG's TakeDate falls back to its file time.
    EXPECT_EQ(s.Pictures[2].TakeDate, zv::dateValueFromDateTime(kBase.addDays(2)));
    EXPECT_EQ(svc.thumbnailSlots.size(), 3);
    EXPECT_EQ(svc.saves, 1);
    // Progress rises by 32 for each of the three new pictures, 34, 66 and 98, between 2 and 100.
    EXPECT_EQ(svc.progressValues, (QList<int>{0, 2, 34, 66, 98, 100, 0}));
}

// The only record's file is deleted. The album is saved empty, and the index and work picture
// numbers are reset to -1.
TEST_F(AlbumSyncTest, AllRecordsGoneLeavesAnEmptySavedAlbum)
{
    writePicture(QStringLiteral("a.jpg"), QSize(64, 48));
    addRecord(QStringLiteral("a.jpg"), QSize(64, 48));
    QFile::remove(path(QStringLiteral("a.jpg")));
    s.Album.IndexPicNo = 0;
    s.WorkPicNo = 5;
    ASSERT_TRUE(sync());
    EXPECT_EQ(s.Album.PicN, 0);
    EXPECT_EQ(s.Album.IndexPicNo, -1);
    EXPECT_EQ(s.WorkPicNo, -1);
    EXPECT_EQ(s.Album.TotalSize, 0);
    EXPECT_EQ(svc.saves, 1);
    // The emptied slot is reset to a default record rather than left holding the old data.
    EXPECT_EQ(s.Pictures[0], PictureInfo());
}

TEST_F(AlbumSyncTest, StrayDerivedFilesAreDeletedEvenWhenReadOnly)
{
    writePicture(QStringLiteral("a.jpg"), QSize(64, 48));
    addRecord(QStringLiteral("a.jpg"), QSize(64, 48));
    const QString sf = s.InfoSFolder + QLatin1Char('/');
    const QString rf = s.InfoRFolder + QLatin1Char('/');
    // Two .afi names in differing case, a hidden file, a corrected copy of a live record, and
    // three derived files of a name with no record.
    for (const QString& p : {sf + "PicInfo3.afi", sf + "PicInfo2.AFI", sf + "gonejpgsj.jpg", sf + "gonejpgs.jpg",
                             sf + ".hiddenthumb.jpg", rf + "ajpgr.jpg", rf + "gonejpgr.jpg"})
        FakeAlbumServices::touch(p);
    // One stray is made read-only for its owner; it is still expected to be deleted.
    QFile::setPermissions(sf + "gonejpgsj.jpg", QFileDevice::ReadOwner);
    ASSERT_TRUE(sync());
    svc.deletedFiles.sort();
    // Only the three files derived from the missing name are deleted; the .afi files, the hidden
    // file and a's copy stay.
    EXPECT_EQ(svc.deletedFiles, (QStringList{"gonejpgr.jpg", "gonejpgs.jpg", "gonejpgsj.jpg"}));
    EXPECT_TRUE(QFile::exists(sf + "PicInfo3.afi"));
    EXPECT_TRUE(QFile::exists(sf + "PicInfo2.AFI"));
    EXPECT_TRUE(QFile::exists(sf + ".hiddenthumb.jpg"));
    EXPECT_TRUE(QFile::exists(rf + "ajpgr.jpg")) << "a corrected copy of a record is kept";
    EXPECT_FALSE(QFile::exists(sf + "gonejpgsj.jpg"));
}

TEST_F(AlbumSyncTest, TooManyStrayFilesFailsBeforeDeletingAny)
{
    // 1001 stray files: the sync fails without deleting any, leaves the album closed and resets
    // progress to 0.
    for (int i = 0; i < 1001; ++i)
        FakeAlbumServices::touch(s.InfoSFolder + QStringLiteral("/stray%1.jpg").arg(i));
    EXPECT_FALSE(sync());
    EXPECT_FALSE(s.AlbOpened);
    EXPECT_TRUE(svc.deletedFiles.isEmpty());
    EXPECT_EQ(svc.progressValues.last(), 0);
}

// A picture whose name starts with a dot is treated as missing, so its record is dropped and the
// file is not added.
TEST_F(AlbumSyncTest, HiddenPictureIsMissingAndNeverAdded)
{
    writePicture(QStringLiteral(".secret.jpg"), QSize(64, 48));
    addRecord(QStringLiteral(".secret.jpg"), QSize(64, 48));
    ASSERT_TRUE(sync());
    EXPECT_EQ(s.Album.PicN, 0);
}

TEST_F(AlbumSyncTest, MoviesFollowTheMovieSwitch)
{
    // 500 bytes under an upper-case AVI extension; with movies enabled it is added with type "avi"
    // and a 160x120 size.
    ASSERT_TRUE(zv::test::writeFile(path(QStringLiteral("clip.AVI")), QByteArray(500, 'm')));
    s.B_AviExcuteEnable = 1;
    ASSERT_TRUE(sync());
    ASSERT_EQ(s.Album.PicN, 1);
    EXPECT_EQ(s.Pictures[0].FileType, QStringLiteral("avi"));
    EXPECT_EQ(s.Pictures[0].PicWidth, 160);
    EXPECT_EQ(s.Pictures[0].PicHeight, 120);

    // The same album with movies switched off: the record is dropped, the movie not added.
    s.B_AviExcuteEnable = 0;
    s.AlbOpened = false;
    ASSERT_TRUE(sync());
    EXPECT_EQ(s.Album.PicN, 0);
}

TEST_F(AlbumSyncTest, PictureWithoutThumbnailIsDropped)
{
    writePicture(QStringLiteral("a.jpg"), QSize(64, 48));
    writePicture(QStringLiteral("b.jpg"), QSize(64, 48), kBase.addSecs(10));
    writePicture(QStringLiteral("c.jpg"), QSize(64, 48), kBase.addSecs(20));
    // b.jpg's thumbnail fails, so b is dropped. a and c keep their time order, and c moves up to
    // slot 1 in the saved table.
    svc.thumbnailFails.insert(QStringLiteral("b.jpg"));
    ASSERT_TRUE(sync());
    EXPECT_EQ(names(), (QStringList{"a.jpg", "c.jpg"}));
    // Any large thumbnail written for b before the failure is removed along with the other stray
    // files.
    EXPECT_FALSE(QFile::exists(s.InfoSFolder + QStringLiteral("/bjpgs.jpg")))
        << "the large thumbnail made before the failure is a stray";
    ASSERT_FALSE(svc.savedTables.isEmpty());
    EXPECT_EQ(svc.savedTables.last()[1].FileName, QStringLiteral("c.jpg"));
}

// One way to spoil an otherwise matching record, and whether mending it needs a new thumbnail.
struct MendCase
{
    const char* what;
    std::function<void(ControlState&)> spoil;
    bool thumbnailMade;
};

class MendTest : public AlbumSyncTest, public ::testing::WithParamInterface<MendCase>
{
};

// One stale item of an otherwise unchanged album is mended and the album saved.
TEST_P(MendTest, MendsAndSaves)
{
    const MendCase& c = GetParam();
    writePicture(QStringLiteral("a.jpg"), QSize(64, 48));
    addRecord(QStringLiteral("a.jpg"), QSize(64, 48));
    // The spoiling runs after addRecord, so only that one item is stale.
    c.spoil(s);
    ASSERT_TRUE(sync());
    // The original name, total size and small thumbnail are each restored. The display is not
    // flagged and one save is made.
    EXPECT_EQ(s.Pictures[0].OriginFileName, QStringLiteral("a.jpg")) << c.what;
    EXPECT_EQ(s.Album.TotalSize, s.Pictures[0].FileSize) << c.what;
    EXPECT_TRUE(QFile::exists(s.InfoSFolder + QStringLiteral("/ajpgsj.jpg"))) << c.what;
    EXPECT_EQ(svc.thumbnailSlots.isEmpty(), !c.thumbnailMade) << c.what;
    EXPECT_FALSE(s.InvDispFile[0]);
    EXPECT_EQ(svc.saves, 1) << c.what;
    EXPECT_FALSE(s.Edited);
}

INSTANTIATE_TEST_SUITE_P(
    AlbumSync, MendTest,
    ::testing::Values(MendCase{"blank original name",
                               [](ControlState& s) { s.Pictures[0].OriginFileName = QStringLiteral("　"); }, false},
                      MendCase{"wrong total size", [](ControlState& s) { s.Album.TotalSize += 7; }, false},
                      MendCase{"small thumbnail missing",
                               [](ControlState& s) { QFile::remove(s.InfoSFolder + QStringLiteral("/ajpgsj.jpg")); },
                               true}));

TEST_F(AlbumSyncTest, StockKeptAlbumAddsItsGrowthToTheStockTotal)
{
    // A stock-style folder with its own derived subfolders, used as the info folder in temporary
    // mode.
    const QString stock = zv::test::tempDir() + QStringLiteral("/stock/StocFolder0003");
    QDir().mkpath(stock + QStringLiteral("/sFolder"));
    QDir().mkpath(stock + QStringLiteral("/rFolder"));
    FakeAlbumServices::touch(stock + QStringLiteral("/TextPicInfo3.txt"));
    s.AlbOpenMode = kModeTemporary;
    s.AlbInfoFolder = stock;
    s.InfoSFolder = stock + QStringLiteral("/sFolder");
    s.InfoRFolder = stock + QStringLiteral("/rFolder");
    // Stored as a QVariant holding int32_t; the test reads it back as a double.
    s.TotalStockSize = QVariant::fromValue<int32_t>(1000);
    writePicture(QStringLiteral("a.jpg"), QSize(64, 48));
    ASSERT_TRUE(sync());
    EXPECT_EQ(svc.saveFolders, QStringList{stock});
    // 1000 plus the two new one-byte thumbnails, and the save goes to the stock folder rather than
    // the album.
    EXPECT_EQ(s.TotalStockSize.toDouble(), 1002.0) << "two one-byte thumbnails were made";
    EXPECT_TRUE(QFile::exists(stock + QStringLiteral("/sFolder/ajpgsj.jpg")));
}

TEST_F(AlbumSyncTest, FailuresEndTheSyncWithoutOpening)
{
    writePicture(QStringLiteral("a.jpg"), QSize(64, 48));
    // A failed save ends the sync with false, leaves the album closed and resets progress to 0.
    svc.failSave = true;
    EXPECT_FALSE(sync());
    EXPECT_FALSE(s.AlbOpened);
    EXPECT_EQ(svc.progressValues.last(), 0);

    // A second fake that cannot list the corrected-copy folder also makes the sync fail.
    FakeAlbumServices other;
    other.unlistable.insert(s.InfoRFolder);
    EXPECT_FALSE(AlbumSync::SyncAlbumWithFolder(s, other, kModeWritable));
    EXPECT_FALSE(s.AlbOpened);
}

TEST_F(AlbumSyncTest, OtherModesDoNothing)
{
    writePicture(QStringLiteral("a.jpg"), QSize(64, 48));
    // Read-only mode returns false without touching the records or checking a picture.
    s.AlbOpenMode = kModeReadOnly;
    EXPECT_FALSE(sync());
    EXPECT_EQ(s.Album.PicN, 0);
    EXPECT_EQ(svc.rightPicCalls, 0);
    // The literal mode string "temporary" returns true.
    EXPECT_TRUE(AlbumSync::SyncAlbumWithFolder(s, svc, QStringLiteral("temporary")));
}

TEST_F(AlbumSyncTest, DamagedPictureCountStaysWithinTheTable)
{
    writePicture(QStringLiteral("a.jpg"), QSize(64, 48));
    // A picture count larger than the record table; the sync still ends with only the one real
    // file.
    s.Album.PicN = 400;
    ASSERT_TRUE(sync());
    EXPECT_EQ(names(), QStringList{"a.jpg"});
}

TEST_F(AlbumSyncTest, MissingCorrectedCopyIsMadeWithItsThumbnails)
{
    writePicture(QStringLiteral("a.jpg"), QSize(64, 48));
    writePicture(QStringLiteral("b.jpg"), QSize(64, 48));
    // Both records have corrected copies, but only b's exists, and a's small thumbnail is also
    // missing.
    addRecord(QStringLiteral("a.jpg"), QSize(64, 48)).PicModified = true;
    addRecord(QStringLiteral("b.jpg"), QSize(64, 48)).PicModified = true;
    FakeAlbumServices::touch(s.InfoRFolder + QStringLiteral("/bjpgr.jpg"));
    QFile::remove(s.InfoSFolder + QStringLiteral("/ajpgsj.jpg"));
    ASSERT_TRUE(sync());
    EXPECT_EQ(svc.correctedSlots, QList<int>{0});
    // Remaking a's corrected copy also makes its thumbnails, so no separate thumbnail slot is
    // recorded.
    EXPECT_TRUE(svc.thumbnailSlots.isEmpty()) << "the copy made the thumbnails";
    EXPECT_EQ(svc.saves, 1);
}

TEST_F(AlbumSyncTest, NameWithAFolderPartNeverReachesOutsideTheAlbum)
{
    // A real picture one folder above the album, named by the record as "../outside.jpg" with a
    // matching size.
    ASSERT_TRUE(zv::test::writeFile(zv::test::tempDir() + QStringLiteral("/outside.jpg"), zv::test::tinyJpeg(8, 8)));
    PictureInfo& rec = s.Pictures[0];
    rec.FileName = QStringLiteral("../outside.jpg");
    rec.FileSize = int32_t(QFileInfo(zv::test::tempDir() + QStringLiteral("/outside.jpg")).size());
    s.Album.PicN = 1;
    ASSERT_TRUE(sync());
    // The record is dropped without the outside file's pixel size ever being read.
    EXPECT_EQ(s.Album.PicN, 0);
    EXPECT_EQ(svc.pixelSizeCalls.load(), 0);
}
