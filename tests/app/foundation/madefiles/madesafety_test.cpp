// What a maker may delete, against what a user can do to its places: folders the owner closed,
// files changed keeping their length, temporaries of a user's name, a make or a take killed
// halfway, files written while the deletion runs, and records that are not records. Cases
// that depend on permissions run the program's part as a user without privileges.
#include "app/foundation/madefiles/asidedeletion.h"
#include "app/foundation/madefiles/maderecord.h"

#include "platform/fs/safewrite.h"
#include "platform/text/crlf.h"
#include "tests/control/spareuser.h"
#include "tests/support/fifoguard.h"
#include "tests/support/madenotes.h"
#include "tests/support/othermount.h"
#include "tests/support/testenv.h"
#include "tests/support/treedigest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

using namespace zv;

namespace {

QString entryIn(const QString& folder, const char* relative)
{
    return folder + QLatin1Char('/') + QLatin1String(relative);
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The test's own folder, which the part run without privileges is given.
QString testRoot()
{
    return QFileInfo(test::tempDir()).absolutePath();
}

mode_t modeOf(const QString& path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The places of the makers: the HTML page's (its page file and folder beside the user's
// files), the backup's destination (its disk folders, dot names nobody's concern) and a
// site's whole root. made() lays out what a make of it writes.
struct Maker
{
    const char* name;
    std::function<MadeScope(const QString& root)> scope;
    const char* made[3];   // files a make writes, relative to the root
    const char* userPlace; // where the user's folder is dropped when nothing is recorded
    const char* inside;    // where it is dropped inside the made tree when it is recorded
};

const Maker kMakers[] = {
    {"html page",
     [](const QString& r) {
         return MadeScope{
             r, r + QStringLiteral("/page/.zvmade"), {QStringLiteral("page.htm"), QStringLiteral("page")}, false};
     },
     {"page.htm", "page/image/a.jpg", "page/originalbum/a.jpg"},
     "page",
     "page/image/mine"},
    {"backup",
     [](const QString& r) {
         return MadeScope{r, r + QStringLiteral("/.zvmade"), {}, true};
     },
     {"BK001/trip/a.jpg", "BK001/trip/.afi", "BK002/home/b.jpg"},
     "BK001",
     "BK001/trip/mine"},
    {"exhibition site",
     [](const QString& r) { return WholeFolderScope(r); },
     {"index.html", "imageF/1.jpg", "imageE/1.jpg"},
     "mystuff",
     "imageF/mine"},
};

struct ClosedCase
{
    int maker;
    mode_t mode;
    bool recorded;
};

std::string caseName(const testing::TestParamInfo<ClosedCase>& info)
{
    std::string name = kMakers[info.param.maker].name;
    for (char& c : name)
        if (c == ' ')
            c = '_';
    return name + "_" + QString::number(info.param.mode, 8).rightJustified(3, QLatin1Char('0')).toStdString() +
           (info.param.recorded ? "_recorded" : "_unrecorded");
}

class ClosedUserFolder : public testing::TestWithParam<ClosedCase>
{
};

} // namespace

// A user's folder holding pictures, closed by its owner in any way, at a maker's place with or
// without a record: it is asked about (no record) or refused naming it (a record), and neither
// the check, the deletion nor the beginning of a make deletes a file or changes its permissions.
TEST_P(ClosedUserFolder, IsNeverTakenForEmptyNorDeleted)
{
    const ClosedCase c = GetParam();
    const Maker& maker = kMakers[c.maker];
    const QString root = test::tempDir() + QStringLiteral("/place");
    const MadeScope scope = maker.scope(root);
    for (const char* file : maker.made)
        ASSERT_TRUE(test::writeFile(entryIn(root, file), file));
    // The files are the user's as the part runs, before they are recorded (a change of owner is a change).
    orvi::test::giveTreeAhead(testRoot());
    if (c.recorded)
        ASSERT_EQ(RecordMadeFiles(scope, test::notesOfEverything(root)), QString());
    else
        QDir(root).removeRecursively();
    const QString folder = entryIn(root, c.recorded ? maker.inside : maker.userPlace);
    const QStringList pictures{folder + QStringLiteral("/p1.jpg"), folder + QStringLiteral("/sub/p2.jpg")};
    for (const QString& picture : pictures)
        ASSERT_TRUE(test::writeFile(picture, "the user's picture"));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.mode), 0);

    bool passed = false;
    const bool ran = orvi::test::runUnprivileged(
        testRoot(),
        [&] {
            const MadeCheck check = CheckMadeFiles(scope);
            EXPECT_EQ(check.state, c.recorded ? MadeCheck::Foreign : MadeCheck::Unrecorded);
            if (c.recorded) {
                EXPECT_TRUE(check.foreign.startsWith(folder)) << check.foreign.toStdString();
                EXPECT_FALSE(check.why.isEmpty());
            } else {
                // A folder that can be listed is counted through; one that cannot is named apart
                // as what cannot be looked into, never counted as a file.
                const bool listable = (c.mode & 0500) == 0500;
                EXPECT_EQ(check.files, listable ? 2 : 0);
                EXPECT_EQ(check.unseen, listable ? QStringList() : QStringList{folder});
                EXPECT_EQ(
                    UnrecordedQuestionText(check, {root}).contains(QStringLiteral("中を確かめられないフォルダ 1 個")),
                    !listable);
            }
            // Told to delete by a check that says otherwise, the deletion checks again.
            MadeCheck stale = check;
            stale.state = c.recorded ? MadeCheck::Made : MadeCheck::DeleteWithoutAsking;
            QString failed;
            const FsResult deleted = DeleteMadeFiles(scope, stale, &failed);
            EXPECT_FALSE(deleted.ok());
            EXPECT_TRUE(failed.startsWith(c.recorded ? folder : root)) << failed.toStdString();
            EXPECT_FALSE(deleted.text.contains(QStringLiteral("not permitted"))) << deleted.text.toStdString();
            AsideDeletion aside;
            EXPECT_FALSE(TakeMadeFilesAside(scope, stale, aside).ok());
            EXPECT_TRUE(aside.finish().ok());
            MadeNotes notes;
            BeginMadeFiles(scope, notes);
            RemoveMadeLeftovers(scope);
        },
        passed);
    if (!ran)
        GTEST_SKIP() << "the test's folders cannot be given to a user without privileges";
    EXPECT_TRUE(passed);
    EXPECT_EQ(modeOf(folder), c.mode) << "the owner's folder keeps its permissions";
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    for (const QString& picture : pictures)
        EXPECT_EQ(test::readFile(picture), QByteArray("the user's picture")) << picture.toStdString();
    for (const char* file : maker.made) {
        if (c.recorded) {
            EXPECT_EQ(test::readFile(entryIn(root, file)), QByteArray(file)) << file;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMakerEveryMode, ClosedUserFolder, testing::ValuesIn([] {
                             std::vector<ClosedCase> cases;
                             for (int m = 0; m < int(std::size(kMakers)); ++m)
                                 for (mode_t mode : {0000, 0100, 0300, 0500, 0600})
                                     for (bool recorded : {false, true})
                                         cases.push_back({m, mode, recorded});
                             return cases;
                         }()),
                         caseName);

// An empty folder its owner closed is still something that cannot be looked into; one it can
// list holds nothing anybody could lose, and goes when a make begins (its record then names
// every folder it writes into, so the next make may replace it).
TEST(MadeSafety, EmptyFoldersAtTheMakersPlace)
{
    const QString root = test::tempDir() + QStringLiteral("/R");
    const MadeScope scope{
        root, root + QStringLiteral("/page/.zvmade"), {QStringLiteral("page.htm"), QStringLiteral("page")}, false};
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/page/image")));
    bool passed = false;
    const bool ran = orvi::test::runUnprivileged(
        testRoot(),
        [&] {
            ASSERT_EQ(::chmod(QFile::encodeName(root + QStringLiteral("/page/image")).constData(), 0300), 0);
            EXPECT_EQ(CheckMadeFiles(scope).state, MadeCheck::Unrecorded);
            ASSERT_EQ(::chmod(QFile::encodeName(root + QStringLiteral("/page/image")).constData(), 0500), 0);
            const MadeCheck check = CheckMadeFiles(scope);
            EXPECT_EQ(check.state, MadeCheck::DeleteWithoutAsking);
            EXPECT_EQ(check.files, 0);

            MadeNotes made;
            ASSERT_EQ(BeginMadeFiles(scope, made), QString());
            EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/page"))) << "the empty folders went first";
            ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/page/image")));
            made.note(root + QStringLiteral("/page"));
            made.note(root + QStringLiteral("/page/image"));
            ASSERT_TRUE(test::writeFile(root + QStringLiteral("/page/image/a.jpg"), "made"));
            made.note(root + QStringLiteral("/page/image/a.jpg"));
            ASSERT_TRUE(test::writeFile(root + QStringLiteral("/page.htm"), "<html>"));
            made.note(root + QStringLiteral("/page.htm"));
            ASSERT_EQ(RecordMadeFiles(scope, made), QString());
            const MadeCheck again = CheckMadeFiles(scope);
            EXPECT_EQ(again.state, MadeCheck::Made) << again.foreign.toStdString();
            EXPECT_TRUE(DeleteMadeFiles(scope, again).ok());
            EXPECT_EQ(entriesOf(root), QStringList());
        },
        passed);
    if (!ran)
        GTEST_SKIP() << "the test's folders cannot be given to a user without privileges";
    EXPECT_TRUE(passed);
}

// A maker's output the user made read-only whole (chmod -R a-w), as its owner: everything it
// made is refused and offered to the trash in one question; OK cannot move a file out of a
// folder nobody may write, and the box says so in the user's words, naming the folder to make
// writable again. Nothing is moved or changed.
TEST(MadeSafety, AReadOnlyOutputOfferedToTheTrashNamesTheFolderToMakeWritable)
{
    for (const Maker& maker : kMakers) {
        SCOPED_TRACE(maker.name);
        const QString root = test::tempDir() + QStringLiteral("/place-") + QString::number(&maker - kMakers);
        const MadeScope scope = maker.scope(root);
        for (const char* file : maker.made)
            ASSERT_TRUE(test::writeFile(entryIn(root, file), file));
        orvi::test::giveTreeAhead(testRoot());
        ASSERT_EQ(RecordMadeFiles(scope, test::notesOfEverything(root)), QString());
        const auto before = test::treeDigest(root);
        auto chmodTree = [&](bool writable) {
            QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            QStringList paths{root};
            while (it.hasNext())
                paths << it.next();
            for (const QString& path : paths) {
                const mode_t mode = modeOf(path);
                ::chmod(QFile::encodeName(path).constData(), writable ? mode | S_IWUSR : mode & ~0222);
            }
        };
        bool passed = false;
        const bool ran = orvi::test::runUnprivileged(
            testRoot(),
            [&] {
                chmodTree(false);
                const MadeCheck check = CheckMadeFiles(scope);
                ASSERT_EQ(check.state, MadeCheck::Foreign);
                test::prompt().clear();
                test::prompt().queueAnswer(MsgResult::OK);
                QString failure;
                EXPECT_FALSE(AskToTrashRefused(check, QStringLiteral("作成"), &failure));
                EXPECT_TRUE(failure.contains(QStringLiteral("書き込む権限がありません"))) << failure.toStdString();
                EXPECT_TRUE(failure.contains(QStringLiteral("が読み取り専用になっています。\r\n  ") + root + kCrLf +
                                             QStringLiteral("このフォルダに書き込めるように戻してから")))
                    << failure.toStdString();
                chmodTree(true);
            },
            passed);
        if (!ran)
            GTEST_SKIP() << "the test's folders cannot be given to a user without privileges";
        EXPECT_TRUE(passed);
        EXPECT_EQ(test::treeDigest(root), before);
    }
}

// A file is the maker's only as it was recorded: edited keeping its length, or put in the
// place of a recorded one at its size, it is the user's. A record of the older kind, without
// the times, proves nothing: the maker asks.
TEST(MadeSafety, AFileIsTheMakersOnlyAsItWasRecorded)
{
    const QString root = test::tempDir() + QStringLiteral("/site");
    const MadeScope scope = WholeFolderScope(root);
    const struct
    {
        const char* what;
        std::function<void()> change;
        MadeCheck::State state;
    } cases[] = {
        {"as made", [] {}, MadeCheck::Made},
        {"edited keeping its length",
         [&] {
             QFile file(root + QStringLiteral("/index.html"));
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             file.write("EDITED");
             file.close();
             const struct timespec later[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
             ::utimensat(AT_FDCWD, QFile::encodeName(file.fileName()).constData(), later, 0);
         },
         MadeCheck::Foreign},
        {"replaced by a file of the same size",
         [&] {
             ASSERT_TRUE(test::writeFile(root + QStringLiteral("/other"), "<html>index</html>"));
             ASSERT_TRUE(QFile::remove(root + QStringLiteral("/index.html")));
             ASSERT_TRUE(QFile::rename(root + QStringLiteral("/other"), root + QStringLiteral("/index.html")));
         },
         MadeCheck::Foreign},
        {"recorded by an older version",
         [&] {
             ASSERT_TRUE(
                 test::writeFile(scope.recordPath, "zvmade 1\nF\t18\tindex.html\nD\t\timageF\nF\t7\timageF/1.jpg\n"));
         },
         MadeCheck::Unrecorded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(root).removeRecursively();
        ASSERT_TRUE(test::writeFile(root + QStringLiteral("/index.html"), "<html>index</html>"));
        ASSERT_TRUE(test::writeFile(root + QStringLiteral("/imageF/1.jpg"), "picture"));
        ASSERT_EQ(RecordMadeFiles(scope, test::notesOfEverything(root)), QString());
        c.change();
        const MadeCheck check = CheckMadeFiles(scope);
        EXPECT_EQ(check.state, c.state);
        if (c.state == MadeCheck::Foreign) {
            EXPECT_EQ(check.foreign, root + QStringLiteral("/index.html"));
            EXPECT_TRUE(check.why.contains(QStringLiteral("変更されている"))) << check.why.toStdString();
        }
        if (c.state != MadeCheck::Made) {
            EXPECT_FALSE(DeleteMadeFiles(scope, check).ok());
        }
        EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/index.html")));
    }
}

// Leftovers are known by their exact shape and, where the maker writes, by its record: a user's
// ".zvtmp-holiday" anywhere and a ".zvtmp-" folder of the drawn shape the record does not name
// stay; a temporary of the drawn shape in a recorded folder goes. Without a record nothing goes.
TEST(MadeSafety, LeftoversAreKnownByTheirShapeAndTheRecord)
{
    const QString root = test::tempDir() + QStringLiteral("/site");
    const MadeScope scope = WholeFolderScope(root);
    ASSERT_TRUE(test::writeFile(root + QStringLiteral("/imageF/1.jpg"), "picture"));
    ASSERT_EQ(RecordMadeFiles(scope, test::notesOfEverything(root)), QString());
    const QStringList users{
        root + QStringLiteral("/mystuff/.zvtmp-holiday/p.jpg"), root + QStringLiteral("/imageF/.zvtmp-holiday/p.jpg"),
        root + QStringLiteral("/.zvtmp-keep/p.jpg"), root + QStringLiteral("/mystuff/.zvtmp-0a1b2c3d4e5f")};
    for (const QString& file : users)
        ASSERT_TRUE(test::writeFile(file, "the user's"));
    const QString left = root + QStringLiteral("/imageF/.zvtmp-3d4e5f0a1b2c");
    ASSERT_TRUE(test::writeFile(left, "half a picture"));
    RemoveMadeLeftovers(scope);
    EXPECT_FALSE(QFileInfo::exists(left));
    for (const QString& file : users)
        EXPECT_EQ(test::readFile(file), QByteArray("the user's")) << file.toStdString();
    const MadeCheck check = CheckMadeFiles(scope);
    EXPECT_EQ(check.state, MadeCheck::Foreign);
    EXPECT_FALSE(DeleteMadeFiles(scope, check).ok());
    for (const QString& file : users)
        EXPECT_EQ(test::readFile(file), QByteArray("the user's")) << file.toStdString();

    // A backup destination without a record: its ".zvtmp-keep" is the user's, asked about.
    const QString destination = test::tempDir() + QStringLiteral("/backup");
    const MadeScope backup{destination, destination + QStringLiteral("/.zvmade"), {}, false};
    ASSERT_TRUE(test::writeFile(destination + QStringLiteral("/.zvtmp-keep/p.jpg"), "the user's"));
    ASSERT_TRUE(test::writeFile(destination + QStringLiteral("/.zvtmp-0a1b2c3d4e5f"), "drawn shape, no record"));
    EXPECT_EQ(RemoveMadeLeftovers(backup), 0);
    EXPECT_EQ(CheckMadeFiles(backup).state, MadeCheck::Unrecorded);
    EXPECT_EQ(test::readFile(destination + QStringLiteral("/.zvtmp-keep/p.jpg")), QByteArray("the user's"));
    EXPECT_TRUE(QFileInfo::exists(destination + QStringLiteral("/.zvtmp-0a1b2c3d4e5f")));
}

namespace {

QString g_intruder;
bool g_intruded = false;

// At the deletion's first file step, a file of the user's comes into a recorded folder.
void intrude()
{
    if (!g_intruded) {
        g_intruded = true;
        test::writeFile(g_intruder, "written meanwhile");
    }
}

} // namespace

// The deletion after the check deletes only the proved paths: a file written into a recorded
// folder while it runs survives, is named, and the record that proves the rest stays.
TEST(MadeSafety, AFileWrittenDuringTheDeletionSurvivesAndIsNamed)
{
    const QString root = test::tempDir() + QStringLiteral("/site");
    const MadeScope scope = WholeFolderScope(root);
    for (const char* file : {"index.html", "imageF/1.jpg", "imageF/2.jpg", "imageE/1.jpg"})
        ASSERT_TRUE(test::writeFile(entryIn(root, file), file));
    ASSERT_EQ(RecordMadeFiles(scope, test::notesOfEverything(root)), QString());
    const MadeCheck check = CheckMadeFiles(scope);
    ASSERT_EQ(check.state, MadeCheck::Made);
    g_intruder = root + QStringLiteral("/imageF/mine.jpg");
    g_intruded = false;
    setFileStepHookForTests(intrude);
    QString failed;
    const FsResult deleted = DeleteMadeFiles(scope, check, &failed);
    setFileStepHookForTests(nullptr);
    EXPECT_FALSE(deleted.ok());
    EXPECT_EQ(failed, g_intruder);
    EXPECT_TRUE(failureText(deleted).contains(QStringLiteral("このプログラムで作成したものではない")))
        << failureText(deleted).toStdString();
    EXPECT_EQ(test::readFile(g_intruder), QByteArray("written meanwhile"));
    EXPECT_TRUE(QFileInfo::exists(scope.recordPath));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/imageF/1.jpg")));
}

// A check the maker acted on went stale: the refusal gives the record's reason in the user's
// words, never the system's English.
TEST(MadeSafety, TheRecheckRefusalGivesTheRecordsReason)
{
    const QString root = test::tempDir() + QStringLiteral("/site");
    const MadeScope scope = WholeFolderScope(root);
    ASSERT_TRUE(test::writeFile(root + QStringLiteral("/imageF/1.jpg"), "picture"));
    ASSERT_EQ(RecordMadeFiles(scope, test::notesOfEverything(root)), QString());
    const MadeCheck asked = CheckMadeFiles(scope);
    ASSERT_TRUE(test::writeFile(root + QStringLiteral("/imageF/mine.jpg"), "the user's"));
    for (bool aside : {false, true}) {
        QString failed;
        AsideDeletion old;
        const FsResult refused =
            aside ? TakeMadeFilesAside(scope, asked, old, &failed) : DeleteMadeFiles(scope, asked, &failed);
        EXPECT_FALSE(refused.ok());
        EXPECT_EQ(failed, root + QStringLiteral("/imageF/mine.jpg"));
        const QString told = failureNaming(failed, refused, QStringLiteral("\r\n"));
        EXPECT_TRUE(told.contains(QStringLiteral("このプログラムで作成したものではないため"))) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("not permitted"))) << told.toStdString();
    }
    EXPECT_EQ(test::readFile(root + QStringLiteral("/imageF/mine.jpg")), QByteArray("the user's"));
}

// A make killed halfway leaves its files proved its own: each is recorded as it is noted,
// before the make's final record.
TEST(MadeSafety, AnInterruptedMakeLeavesItsFilesProvedItsOwn)
{
    const QString root = test::tempDir() + QStringLiteral("/backup");
    const MadeScope scope{root, root + QStringLiteral("/.zvmade"), {}, true};
    ASSERT_TRUE(QDir().mkpath(root));
    MadeNotes made;
    ASSERT_EQ(BeginMadeFiles(scope, made), QString());
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/BK001/trip")));
    made.note(root + QStringLiteral("/BK001"));
    made.note(root + QStringLiteral("/BK001/trip"));
    ASSERT_TRUE(test::writeFile(root + QStringLiteral("/BK001/trip/a.jpg"), "copied"));
    made.note(root + QStringLiteral("/BK001/trip/a.jpg"));
    // Killed here: no final record.
    const MadeCheck check = CheckMadeFiles(scope);
    EXPECT_EQ(check.state, MadeCheck::Made) << check.foreign.toStdString() << check.why.toStdString();
    // A file the copy had not noted yet is not proved.
    ASSERT_TRUE(test::writeFile(root + QStringLiteral("/BK001/trip/b.jpg"), "half"));
    EXPECT_EQ(CheckMadeFiles(scope).state, MadeCheck::Foreign);
}

// The old files a make moved aside go by the record of their bin, also when the make was
// killed before it deleted them; a bin that holds something else stays with it.
TEST(MadeSafety, AKilledTakeLeavesABinItsRecordCleans)
{
    const QString root = test::tempDir() + QStringLiteral("/R");
    const MadeScope scope{
        root, root + QStringLiteral("/page/.zvmade"), {QStringLiteral("page.htm"), QStringLiteral("page")}, false};
    auto bins = [&] { return QDir(root).entryList({QStringLiteral(".zvtmp-*")}, QDir::Dirs | QDir::Hidden); };
    for (bool userFileInBin : {false, true}) {
        SCOPED_TRACE(userFileInBin ? "a user's file in the bin" : "only the old page");
        QDir(root).removeRecursively();
        for (const char* file : {"page.htm", "page/image/a.jpg", "page/originalbum/a.jpg"})
            ASSERT_TRUE(test::writeFile(entryIn(root, file), file));
        ASSERT_TRUE(test::writeFile(root + QStringLiteral("/index.htm"), "the user's"));
        MadeNotes page;
        page.note(root + QStringLiteral("/page.htm"));
        page.note(root + QStringLiteral("/page"));
        page.add(test::notesOfEverything(root + QStringLiteral("/page")));
        ASSERT_EQ(RecordMadeFiles(scope, page), QString());
        ASSERT_EQ(CheckMadeFiles(scope).state, MadeCheck::Made);
        // The make is killed once the old page is aside, before its deletion ran.
        const pid_t child = ::fork();
        if (child == 0) {
            auto* old = new AsideDeletion; // never finished: the kill comes first
            const FsResult taken = TakeMadeFilesAside(scope, CheckMadeFiles(scope), *old);
            ::_exit(taken.ok() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ASSERT_EQ(bins().size(), 1);
        const QString bin = root + QLatin1Char('/') + bins().first();
        if (userFileInBin) {
            ASSERT_TRUE(test::writeFile(bin + QStringLiteral("/page/image/mine.jpg"), "the user's"));
        }
        // The next make begins: the bin goes by its record.
        MadeNotes next;
        ASSERT_EQ(BeginMadeFiles(scope, next), QString());
        EXPECT_EQ(bins().size(), userFileInBin ? 1 : 0);
        if (userFileInBin) {
            EXPECT_EQ(test::readFile(bin + QStringLiteral("/page/image/mine.jpg")), QByteArray("the user's"));
        }
        EXPECT_EQ(test::readFile(root + QStringLiteral("/index.htm")), QByteArray("the user's"));
    }
}

// Records that are not the program's: a named pipe is never opened so that it could block,
// and a file larger than any record the program writes is not read; neither proves anything.
TEST(MadeSafety, ARecordThatIsNoRecordProvesNothingAndNeverHangs)
{
    const QString root = test::tempDir() + QStringLiteral("/site");
    const MadeScope scope = WholeFolderScope(root);
    ASSERT_TRUE(test::writeFile(root + QStringLiteral("/index.html"), "page"));
    ASSERT_TRUE(test::makeFifo(scope.recordPath));
    test::FifoGuard guard(scope.recordPath);
    EXPECT_EQ(CheckMadeFiles(scope).state, MadeCheck::Unrecorded);
    RemoveMadeLeftovers(scope);
    MadeNotes notes;
    EXPECT_FALSE(BeginMadeFiles(scope, notes).isEmpty()) << "a pipe at the record's name is not written through";
    EXPECT_FALSE(guard.finish()) << "a reader was stuck on the pipe";
    EXPECT_TRUE(QFileInfo::exists(scope.recordPath));
    EXPECT_FALSE(QFileInfo(scope.recordPath).isFile());

    ASSERT_TRUE(QFile::remove(scope.recordPath));
    QFile big(scope.recordPath);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write("zvmade 2\nF\t4\t0\t0\tindex.html\n");
    ASSERT_TRUE(big.resize(200LL * 1024 * 1024)); // sparse: no room taken
    big.close();
    EXPECT_EQ(CheckMadeFiles(scope).state, MadeCheck::Unrecorded);
    EXPECT_EQ(test::readFile(root + QStringLiteral("/index.html")), QByteArray("page"));
}

// The file system's own "lost+found" at a disk's root, root's and usually closed, is no part
// of a backup's destination there: neither the user's nor the maker's, it neither stops the
// copy nor goes. Anywhere else a folder of that name is an entry like any other.
TEST(MadeSafety, TheDisksOwnLostAndFoundIsNoPartOfTheDestination)
{
    const QString disk = test::otherMount();
    if (disk.isEmpty()) {
        const QString elsewhere = test::tempDir() + QStringLiteral("/D");
        ASSERT_TRUE(QDir().mkpath(elsewhere + QStringLiteral("/lost+found")));
        EXPECT_EQ(CheckMadeFiles(MadeScope{elsewhere, elsewhere + QStringLiteral("/.zvmade"), {}, true}).present,
                  QStringList{elsewhere + QStringLiteral("/lost+found")});
        switch (test::rerunThisTestWithOtherMount()) {
        case test::Rerun::Passed:
            return;
        case test::Rerun::Failed:
            FAIL() << "the run on a disk of its own failed";
        case test::Rerun::NotAllowed:
            GTEST_SKIP() << "no file system of its own can be mounted here";
        }
    }
    const QString lostFound = disk + QStringLiteral("/lost+found");
    ASSERT_TRUE(QDir().mkpath(lostFound));
    ASSERT_EQ(::chmod(QFile::encodeName(lostFound).constData(), 0700), 0);
    ASSERT_EQ(::geteuid(), 0u) << "the disk's run makes lost+found as root";
    const MadeScope scope{disk, disk + QStringLiteral("/.zvmade"), {}, true};
    EXPECT_EQ(CheckMadeFiles(scope).state, MadeCheck::DeleteWithoutAsking);
    MadeNotes made;
    ASSERT_EQ(BeginMadeFiles(scope, made), QString());
    ASSERT_TRUE(QDir().mkpath(disk + QStringLiteral("/BK001")));
    made.note(disk + QStringLiteral("/BK001"));
    ASSERT_TRUE(test::writeFile(disk + QStringLiteral("/BK001/p.jpg"), "copied"));
    made.note(disk + QStringLiteral("/BK001/p.jpg"));
    ASSERT_EQ(RecordMadeFiles(scope, made), QString());
    const MadeCheck check = CheckMadeFiles(scope);
    EXPECT_EQ(check.state, MadeCheck::Made);
    EXPECT_TRUE(DeleteMadeFiles(scope, check).ok());
    EXPECT_TRUE(QFileInfo(lostFound).isDir());
    EXPECT_EQ(entriesOf(disk), QStringList{QStringLiteral("lost+found")});
}
