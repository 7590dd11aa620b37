// What a maker may delete: the record of what it wrote against what is there, and the
// old files moved aside and deleted on threads.
#include "app/foundation/madefiles/asidedeletion.h"
#include "app/foundation/madefiles/maderecord.h"
#include "app/foundation/madefiles/maderecordfile.h"

#include "platform/fs/safewrite.h"
#include "tests/support/inplacewrite.h"
#include "tests/support/madenotes.h"
#include "tests/support/testenv.h"
#include "tests/support/treedigest.h"
#include "tests/support/windowgap.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

using namespace zv;

namespace {

// A made page: R/page.htm and R/page/ with a picture, a sub-folder and its record inside.
struct MadePage
{
    QString root = test::tempDir() + QStringLiteral("/R");
    MadeScope scope{
        root, root + QStringLiteral("/page/.zvmade"), {QStringLiteral("page.htm"), QStringLiteral("page")}, false};

    MadePage()
    {
        QDir(root).removeRecursively(); // each case's changes are its own
        test::writeFile(root + QStringLiteral("/page.htm"), "<html>");
        test::writeFile(root + QStringLiteral("/page/image/a.jpg"), "picture");
        test::writeFile(root + QStringLiteral("/page/LeftArrow.bmp"), "bitmap");
        QDir().mkpath(root + QStringLiteral("/page/empty"));
        // The user's own file beside the page is no part of it.
        test::writeFile(root + QStringLiteral("/index.htm"), "mine");
    }
};

} // namespace

// A recorded page may go; whatever the record does not prove the maker's stops the maker,
// named with why.
TEST(MadeRecord, OnlyWhatTheRecordNamesWithItsSizeIsTheMakers)
{
    const struct
    {
        const char* what;
        std::function<void(const QString& root)> change;
        const char* foreign; // relative to the root; null: still the maker's
        const char* why;
    } cases[] = {
        {"as recorded", [](const QString&) {}, nullptr, nullptr},
        {"a temporary of a killed make",
         [](const QString& r) { test::writeFile(r + QStringLiteral("/page/image/.zvtmp-0a1b2c3d4e5f"), "part"); },
         nullptr, nullptr},
        // The program draws twelve hex digits: a shorter name of the prefix is a user's.
        {"a file of a temporary's prefix and a user's date",
         [](const QString& r) { test::writeFile(r + QStringLiteral("/page/image/.zvtmp-2024"), "mine"); },
         "page/image/.zvtmp-2024", "このプログラムで作成したものではない"},
        // Only a journal proves a file of a merge backup's name ours, and a probe's name on a
        // folder is nobody's sign.
        {"a file of a merge backup's name",
         [](const QString& r) { test::writeFile(r + QStringLiteral("/page/image/.zv-replaced-1-a.jpg"), "mine"); },
         "page/image/.zv-replaced-1-a.jpg", "このプログラムで作成したものではない"},
        {"a folder of a probe's name",
         [](const QString& r) { test::writeFile(r + QStringLiteral("/page/FDWC1.TMP/mine.jpg"), "mine"); },
         "page/FDWC1.TMP", "このプログラムで作成したものではない"},
        {"a file added", [](const QString& r) { test::writeFile(r + QStringLiteral("/page/image/holiday.jpg"), "x"); },
         "page/image/holiday.jpg", "このプログラムで作成したものではない"},
        {"a file changed", [](const QString& r) { test::writeFile(r + QStringLiteral("/page.htm"), "<html> edited"); },
         "page.htm", "作成した後で変更されている"},
        // An editor that keeps the length and puts the time back: the change time tells.
        {"a file edited in place, its time put back",
         [](const QString& r) {
             const QByteArray path = QFile::encodeName(r + QStringLiteral("/page.htm"));
             struct stat before = {};
             ::stat(path.constData(), &before);
             std::this_thread::sleep_for(std::chrono::milliseconds(20));
             const int fd = ::open(path.constData(), O_WRONLY);
             const QByteArray edited = QByteArray(before.st_size, 'x');
             [[maybe_unused]] const ssize_t written = ::write(fd, edited.constData(), size_t(edited.size()));
             const struct timespec times[2] = {before.st_atim, before.st_mtim};
             ::futimens(fd, times);
             ::close(fd);
         },
         "page.htm", "作成した後で変更されている"},
        {"a folder added", [](const QString& r) { QDir().mkpath(r + QStringLiteral("/page/mine")); }, "page/mine",
         "このプログラムで作成したものではない"},
        {"a file made read-only",
         [](const QString& r) { QFile::setPermissions(r + QStringLiteral("/page/LeftArrow.bmp"), QFile::ReadOwner); },
         "page/LeftArrow.bmp", "読み取り専用"},
        {"a folder replaced by a link",
         [](const QString& r) {
             QDir(r + QStringLiteral("/page/image")).removeRecursively();
             QFile::link(r, r + QStringLiteral("/page/image"));
         },
         "page/image", "このプログラムで作成したものではない"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MadePage page;
        ASSERT_EQ(RecordMadeFiles(page.scope, test::notesOfEverything(page.root)), QString());
        c.change(page.root);
        const MadeCheck check = CheckMadeFiles(page.scope);
        if (!c.foreign) {
            EXPECT_EQ(check.state, MadeCheck::Made);
            EXPECT_EQ(check.present,
                      (QStringList{page.root + QStringLiteral("/page.htm"), page.root + QStringLiteral("/page")}));
            continue;
        }
        EXPECT_EQ(check.state, MadeCheck::Foreign);
        EXPECT_EQ(check.foreign, page.root + QLatin1Char('/') + QLatin1String(c.foreign));
        EXPECT_TRUE(check.why.contains(QString::fromUtf8(c.why))) << check.why.toStdString();
        const QString refusal = MadeRefusalText(check);
        EXPECT_TRUE(refusal.startsWith(check.foreign)) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(check.why)) << refusal.toStdString();
        QFile::setPermissions(page.root + QStringLiteral("/page/LeftArrow.bmp"), QFile::ReadOwner | QFile::WriteOwner);
    }
}

// The record names only what the maker noted it wrote: a file the user put among them, or a
// folder the maker wrote into without making it, is never recorded and stops the deletion,
// named; what an earlier record still proves stays recorded (a maker that adds to its files).
TEST(MadeRecord, TheRecordNamesOnlyWhatTheMakerNoted)
{
    MadePage page;
    MadeNotes wrote = test::notesOfEverything(page.root);
    test::writeFile(page.root + QStringLiteral("/page/image/mine.jpg"), "the user's");
    ASSERT_EQ(RecordMadeFiles(page.scope, wrote), QString());
    MadeCheck check = CheckMadeFiles(page.scope);
    EXPECT_EQ(check.state, MadeCheck::Foreign);
    EXPECT_EQ(check.foreign, page.root + QStringLiteral("/page/image/mine.jpg"));
    QString failed;
    EXPECT_FALSE(DeleteMadeFiles(page.scope, check, &failed).ok());
    EXPECT_EQ(test::readFile(page.root + QStringLiteral("/page/image/mine.jpg")), QByteArray("the user's"));

    // Without the user's file everything the maker wrote is proved and goes; a path noted
    // outside the scope's entries (the user's index beside the page) stays.
    QFile::remove(page.root + QStringLiteral("/page/image/mine.jpg"));
    ASSERT_EQ(RecordMadeFiles(page.scope, wrote), QString());
    EXPECT_TRUE(DeleteMadeFiles(page.scope, CheckMadeFiles(page.scope)).ok());
    EXPECT_EQ(QDir(page.root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("index.htm")});

    // A file written into a folder the maker found there: the folder is not the maker's.
    MadePage again;
    MadeNotes some;
    some.note(again.root + QStringLiteral("/page.htm"));
    some.note(again.root + QStringLiteral("/page"));
    some.note(again.root + QStringLiteral("/page/LeftArrow.bmp"));
    some.note(again.root + QStringLiteral("/page/image/a.jpg"));
    ASSERT_EQ(RecordMadeFiles(again.scope, some), QString());
    check = CheckMadeFiles(again.scope);
    EXPECT_EQ(check.state, MadeCheck::Foreign);
    EXPECT_EQ(check.foreign, again.root + QStringLiteral("/page/empty")); // the first by name
    QDir(again.root + QStringLiteral("/page/empty")).removeRecursively();
    EXPECT_EQ(CheckMadeFiles(again.scope).foreign, again.root + QStringLiteral("/page/image"));

    // Recorded again with new notes only: what the record before proved is still recorded,
    // a recorded file changed since is not.
    some.note(again.root + QStringLiteral("/page/image"));
    ASSERT_EQ(RecordMadeFiles(again.scope, some), QString());
    test::writeFile(again.root + QStringLiteral("/page/LeftArrow.bmp"), "changed by the user");
    MadeNotes more;
    more.note(again.root + QStringLiteral("/page/image/b.jpg"));
    test::writeFile(again.root + QStringLiteral("/page/image/b.jpg"), "new");
    ASSERT_EQ(RecordMadeFiles(again.scope, more), QString());
    check = CheckMadeFiles(again.scope);
    EXPECT_EQ(check.foreign, again.root + QStringLiteral("/page/LeftArrow.bmp"));
    QFile::remove(again.root + QStringLiteral("/page/LeftArrow.bmp"));
    EXPECT_EQ(CheckMadeFiles(again.scope).state, MadeCheck::Made);
}

// Jobs on several threads note into one set, and none is lost.
TEST(MadeRecord, NotesFromManyThreadsAreAllKept)
{
    MadeNotes notes;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&notes, t] {
            for (int i = 0; i < 500; ++i)
                notes.note(QStringLiteral("/x/%1/%2").arg(t).arg(i));
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(notes.paths().size(), 8 * 500);
}

// Without a record the entries are counted for the question, and go to the desktop trash
// whole; a scope whose entries are missing (or empty folders only) holds nothing to lose.
TEST(MadeRecord, AnUnrecordedPlaceIsCountedAndGoesToTheTrashWhole)
{
    MadePage page;
    const auto before = test::treeDigest(page.root + QStringLiteral("/page"));
    MadeCheck check = CheckMadeFiles(page.scope);
    EXPECT_EQ(check.state, MadeCheck::Unrecorded);
    EXPECT_EQ(check.files, 3);
    EXPECT_EQ(check.folders, 3);
    const QString question = UnrecordedQuestionText(check, check.present);
    EXPECT_TRUE(question.startsWith(page.root + QStringLiteral("/page.htm\r\n") + page.root + QStringLiteral("/page")))
        << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("ファイル 3 個とフォルダ 3 個をごみ箱に移動")))
        << question.toStdString();

    ASSERT_EQ(TrashUnrecorded(check), QString());
    EXPECT_FALSE(QFileInfo::exists(page.root + QStringLiteral("/page")));
    EXPECT_FALSE(QFileInfo::exists(page.root + QStringLiteral("/page.htm")));
    EXPECT_EQ(test::treeDigest(test::desktopTrashFiles() + QStringLiteral("/page")), before);
    EXPECT_EQ(test::readFile(test::desktopTrashFiles() + QStringLiteral("/page.htm")), QByteArray("<html>"));
    EXPECT_EQ(test::readFile(page.root + QStringLiteral("/index.htm")), QByteArray("mine"));
    EXPECT_EQ(CheckMadeFiles(page.scope).state, MadeCheck::DeleteWithoutAsking);

    QDir().mkpath(page.root + QStringLiteral("/page/image"));
    EXPECT_EQ(CheckMadeFiles(page.scope).state, MadeCheck::DeleteWithoutAsking);
}

// A whole folder as the scope, its hidden entries too unless they are nobody's concern (a
// mount point's own trash, say); a damaged record proves nothing.
TEST(MadeRecord, AWholeFolderAndItsHiddenEntries)
{
    const QString root = test::tempDir() + QStringLiteral("/D");
    test::writeFile(root + QStringLiteral("/BK001/album/p.jpg"), "picture");
    MadeScope scope{root, root + QStringLiteral("/.zvmade"), {}, false};
    ASSERT_EQ(RecordMadeFiles(scope, test::notesOfEverything(root)), QString());
    EXPECT_EQ(CheckMadeFiles(scope).state, MadeCheck::Made);

    test::writeFile(root + QStringLiteral("/.Trash-1000/files/x"), "trashed");
    EXPECT_EQ(CheckMadeFiles(scope).state, MadeCheck::Foreign);
    scope.visibleOnly = true;
    EXPECT_EQ(CheckMadeFiles(scope).state, MadeCheck::Made);

    test::writeFile(scope.recordPath, "not a record");
    EXPECT_EQ(CheckMadeFiles(scope).state, MadeCheck::Unrecorded);
}

// Deleting what a record proves: nothing while something there is not the maker's; then
// exactly the recorded entries and the record, at once or aside, the user's file beside them
// kept.
TEST(MadeRecord, DeletingTakesExactlyTheProvedEntriesThenTheRecord)
{
    MadePage page;
    ASSERT_EQ(RecordMadeFiles(page.scope, test::notesOfEverything(page.root)), QString());
    const QString mine = page.root + QStringLiteral("/page/image/mine.jpg");
    test::writeFile(mine, "the user's");
    QString failed;
    EXPECT_FALSE(DeleteMadeFiles(page.scope, CheckMadeFiles(page.scope), &failed).ok());
    EXPECT_EQ(failed, mine);
    EXPECT_TRUE(QFileInfo::exists(page.root + QStringLiteral("/page.htm")));
    EXPECT_TRUE(QFileInfo::exists(page.scope.recordPath));

    QFile::remove(mine);
    EXPECT_TRUE(DeleteMadeFiles(page.scope, CheckMadeFiles(page.scope)).ok());
    EXPECT_EQ(QDir(page.root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("index.htm")});

    // A whole folder: its record beside the entries goes with them, the folder stays.
    const QString site = test::tempDir() + QStringLiteral("/site");
    test::writeFile(site + QStringLiteral("/a.html"), "page");
    test::writeFile(site + QStringLiteral("/imageF/1.jpg"), "picture");
    const MadeScope whole = WholeFolderScope(site);
    ASSERT_EQ(RecordMadeFiles(whole, test::notesOfEverything(site)), QString());
    AsideDeletion old;
    ASSERT_TRUE(TakeMadeFilesAside(whole, CheckMadeFiles(whole), old).ok());
    EXPECT_TRUE(old.finish().ok());
    EXPECT_TRUE(QFileInfo(site).isDir());
    EXPECT_TRUE(QDir(site).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// A check the maker acted on may be old (its question stood open): a file put into a proved
// folder since then stops the deletion, at once or aside, and stays with everything else.
TEST(MadeRecord, WhatCameSinceTheCheckStopsTheDeletion)
{
    const std::function<FsResult(const MadeScope&, const MadeCheck&, QString*)> deleters[] = {
        [](const MadeScope& s, const MadeCheck& c, QString* failed) { return DeleteMadeFiles(s, c, failed); },
        [](const MadeScope& s, const MadeCheck& c, QString* failed) {
            AsideDeletion old;
            const FsResult taken = TakeMadeFilesAside(s, c, old, failed);
            return taken.ok() ? old.finish() : taken;
        },
    };
    for (const auto& deleteMade : deleters) {
        MadePage page;
        ASSERT_EQ(RecordMadeFiles(page.scope, test::notesOfEverything(page.root)), QString());
        const MadeCheck asked = CheckMadeFiles(page.scope);
        ASSERT_EQ(asked.state, MadeCheck::Made);
        const QString mine = page.root + QStringLiteral("/page/image/mine.jpg");
        test::writeFile(mine, "the user's");
        QString failed;
        EXPECT_FALSE(deleteMade(page.scope, asked, &failed).ok());
        EXPECT_EQ(failed, mine);
        EXPECT_EQ(test::readFile(mine), QByteArray("the user's"));
        EXPECT_TRUE(QFileInfo::exists(page.root + QStringLiteral("/page.htm")));
        EXPECT_TRUE(QFileInfo::exists(page.scope.recordPath));
        QDir(page.root).removeRecursively();
    }
}

// Files and folders taken aside leave their places at once and are gone when finish()
// returns, with the folders they were kept in.
TEST(AsideDeletion, WhatIsTakenIsGoneWithItsBins)
{
    const QString root = test::tempDir() + QStringLiteral("/site");
    for (const char* file : {"a.html", "b.html", "imageF/1.jpg", "imageF/2.jpg", "imageE/1.jpg", "css/keep.css"})
        test::writeFile(root + QLatin1Char('/') + QLatin1String(file), "x");
    AsideDeletion old;
    for (const char* taken : {"a.html", "b.html", "imageF", "imageE/1.jpg"}) {
        const QString path = root + QLatin1Char('/') + QLatin1String(taken);
        QStringList files, folders;
        (QFileInfo(path).isDir() ? folders : files) << path;
        if (QFileInfo(path).isDir())
            files << path + QStringLiteral("/1.jpg") << path + QStringLiteral("/2.jpg");
        ASSERT_TRUE(old.take(path, files, folders).ok()) << taken;
        EXPECT_FALSE(QFileInfo::exists(path)) << taken;
    }
    old.start();
    EXPECT_TRUE(old.finish().ok());
    EXPECT_EQ(test::treeDigest(root).keys(), QStringList{QStringLiteral("css/keep.css")});
    EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("css"), QStringLiteral("imageE")}));
    EXPECT_FALSE(old.take(root + QStringLiteral("/none"), {}, {}).ok());
}

// A big deletion on a slow disk: the window that waits for it goes on handling its events.
TEST(AsideDeletion, TheWindowAnswersWhileItWaitsForTheDeletion)
{
    const QString root = test::tempDir() + QStringLiteral("/site");
    for (int i = 0; i < 400; ++i)
        test::writeFile(root + QStringLiteral("/image/%1.jpg").arg(i), "x");
    AsideDeletion old;
    QStringList files;
    for (int i = 0; i < 400; ++i)
        files << root + QStringLiteral("/image/%1.jpg").arg(i);
    ASSERT_TRUE(old.take(root + QStringLiteral("/image"), files, {root + QStringLiteral("/image")}).ok());
    // Each file the deleting thread removes takes 5 ms.
    setFileStepHookForTests([] {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    test::WindowGapProbe probe;
    probe.start();
    const FsResult finished = old.finish();
    probe.stop();
    setFileStepHookForTests(nullptr);
    EXPECT_TRUE(finished.ok());
    EXPECT_GE(probe.ticks(), 10);
    EXPECT_TRUE(probe.answered());
    EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// A record near the largest the program reads takes seconds to read and compare: the check
// runs beside the window, which goes on handling its events.
TEST(MadeRecord, ALargeRecordIsCheckedBesideTheWindow)
{
    const QString root = test::tempDir() + QStringLiteral("/site");
    const MadeScope scope = WholeFolderScope(root);
    ASSERT_TRUE(test::writeFile(root + QStringLiteral("/index.html"), "page"));
    ASSERT_EQ(RecordMadeFiles(scope, test::notesOfEverything(root)), QString());
    QFile record(scope.recordPath);
    ASSERT_TRUE(record.open(QIODevice::Append));
    QByteArray lines;
    for (int i = 0; i < 20000; ++i)
        lines +=
            "F\t5\t1\t2\t3\tgone/" + QByteArray::number(i) + "/%E5%86%99%E7%9C%9F%E3%81%AE%E3%83%95%E3%82%A1.jpg\n";
    while (record.size() < 48LL * 1024 * 1024)
        record.write(lines);
    record.close();
    test::WindowGapProbe probe;
    probe.start();
    const MadeCheck check = CheckMadeFiles(scope);
    probe.stop();
    EXPECT_EQ(check.state, MadeCheck::Made);
    EXPECT_GE(probe.ticks(), 2);
    EXPECT_TRUE(probe.answered());
}

// A record of the kind before: what its lines name as it named it (no change times), and a
// path it was about to write proves a folder there, never what came into it since.
TEST(MadeRecord, ARecordOfTheKindBeforeProvesNoContentBelowAPendingPath)
{
    const QString root = test::tempDir() + QStringLiteral("/site");
    const MadeScope scope = WholeFolderScope(root);
    ASSERT_TRUE(test::writeFile(root + QStringLiteral("/index.html"), "page"));
    QDir().mkpath(root + QStringLiteral("/imageFE"));
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(root + QStringLiteral("/index.html")).constData(), &st), 0);
    const QByteArray index = "F\t4\t" +
                             QByteArray::number(qint64(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec) + '\t' +
                             QByteArray::number(qulonglong(st.st_ino)) + "\tindex.html\n";
    ASSERT_TRUE(test::writeFile(scope.recordPath, "zvmade 2\nP\t\t\t\timageFE\nD\t\t\t\timageFE\n" + index));
    EXPECT_EQ(CheckMadeFiles(scope).state, MadeCheck::Made);
    const QString mine = root + QStringLiteral("/imageFE/mine.jpg");
    ASSERT_TRUE(test::writeFile(mine, "the user's"));
    const MadeCheck check = CheckMadeFiles(scope);
    EXPECT_EQ(check.state, MadeCheck::Foreign);
    EXPECT_EQ(check.foreign, mine);
    EXPECT_FALSE(DeleteMadeFiles(scope, check).ok());
    EXPECT_EQ(test::readFile(mine), QByteArray("the user's"));
}

// A make killed after a file took its name but before its change time was recorded (another
// thread's step, or the kill landing between the two) knows the file only as its temporary
// was: size, time and inode, which a write in place with its length and time put back keeps.
// Such a file is not proved the maker's: it is refused as interrupted, named, and kept.
TEST(MadeRecord, AFileKnownOnlyFromBeforeItTookItsNameIsRefusedAsInterrupted)
{
    MadePage page;
    ASSERT_EQ(RecordMadeFiles(page.scope, test::notesOfEverything(page.root)), QString());
    {
        MadeNotes make;
        ASSERT_EQ(BeginMadeFiles(page.scope, make), QString());
        const QString target = page.root + QStringLiteral("/page/image/b.jpg");
        const QString temporary = page.root + QStringLiteral("/page/image/b.jpg.part");
        make.expect(target);
        ASSERT_TRUE(test::writeFile(temporary, "picture b"));
        MadeNotes::witnessRename(temporary, target);
        ASSERT_EQ(::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()), 0);
        // Killed here: the finished line never came.
    }
    const QString b = page.root + QStringLiteral("/page/image/b.jpg");
    ASSERT_TRUE(test::overwriteKeepingLengthAndTime(b));
    const MadeCheck check = CheckMadeFiles(page.scope);
    ASSERT_EQ(check.state, MadeCheck::Foreign);
    ASSERT_EQ(check.refused.size(), 1);
    EXPECT_EQ(check.refused[0].path, b);
    EXPECT_EQ(check.refused[0].why, madefile::interruptedReason());
    EXPECT_FALSE(DeleteMadeFiles(page.scope, check).ok());
    EXPECT_EQ(test::readFile(b), QByteArray(9, 'u'));
    // Nor does the next record carry it over as the maker's.
    ASSERT_EQ(RecordMadeFiles(page.scope, MadeNotes()), QString());
    EXPECT_EQ(CheckMadeFiles(page.scope).refused.value(0).path, b);
}
