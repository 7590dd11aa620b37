// A make of an HTML page killed part way (kill -9), and what the user then puts into the
// partial page. In a program of its own: a child forked after other tests ran their jobs would
// find no workers for its own.
#include "app/foundation/makerautosave.h"
#include "platform/fs/safewrite.h"
#include "tests/app/web/htmlmaker/pagemaker.h"
#include "tests/control/spareuser.h"
#include "tests/support/inplacewrite.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <algorithm>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zv;

namespace {

using Page = test::MadePage;
using test::setPage;

QString g_killWhenFilled;

// Kills the make (as kill -9) at its first file step once the folder holds a file.
void killOnceFilled()
{
    if (!QDir(g_killWhenFilled).isEmpty(QDir::Files))
        ::raise(SIGKILL);
}

QStringList bins(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".zvtmp-*")}, QDir::AllEntries | QDir::Hidden);
}

// True when the refusal names the path or a folder above it (below the root) as not made.
bool namesAsNotMade(const QString& told, const QString& path, const QString& root)
{
    for (QString p = path; p.size() > root.size(); p = p.left(p.lastIndexOf(QLatin1Char('/')))) {
        if (told.contains(QStringLiteral("  ") + p + QStringLiteral("\r\n")) &&
            told.contains(QStringLiteral("このプログラムで作成したものではない")))
            return true;
    }
    return false;
}

// The page's make, in a child killed once the page's folder of originals holds a file.
void killMakePartWay(frmHtmlPageMaker& maker, const Page& f)
{
    maker.Timer2_Timer();
    // The work album's copies and the work's save in flight end before the fork: a child has
    // none of its parent's threads.
    f.session.workCopies->finish();
    maker.workSave().settle();
    setPage(maker, f.out, QStringLiteral("album"));
    g_killWhenFilled = f.out + QStringLiteral("/album/originalbum");
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        setFileStepHookForTests(killOnceFilled);
        maker.CreateHtmlPage();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "killed part way";
}

} // namespace

// A make killed part way leaves its partial page proved by its record, each entry as it was
// made, never what the user later puts into it: the user's pictures in the half-made page's
// folders are refused by name at the next make and keep their bytes; taken away, the next
// make replaces the partial page. Run as an ordinary user.
TEST(HtmlPageMadeFiles, AKilledMakesPartialPageNeverProvesWhatTheUserPutsIntoIt)
{
    Page f;
    bool passed = false;
    const bool ran = orvi::test::runUnprivileged(
        QFileInfo(test::tempDir()).absolutePath(),
        [&] {
            frmHtmlPageMaker maker(f.host, f.session);
            ASSERT_NO_FATAL_FAILURE(killMakePartWay(maker, f));
            const QStringList mine{f.out + QStringLiteral("/album/originalbum/mine/holiday.jpg"),
                                   f.out + QStringLiteral("/album/originalbum/sea.jpg")};
            for (const QString& picture : mine)
                ASSERT_TRUE(test::writeFile(picture, "the user's picture"));
            test::prompt().clear();
            test::prompt().queueAnswer(MsgResult::Cancel);
            EXPECT_FALSE(maker.CreateHtmlPage());
            const QString told = test::prompt().shownTexts().join(QStringLiteral("|"));
            EXPECT_TRUE(std::any_of(mine.begin(), mine.end(), [&](const QString& p) {
                return namesAsNotMade(told, p, f.out);
            })) << told.toStdString();
            for (const QString& picture : mine)
                EXPECT_EQ(test::readFile(picture), QByteArray("the user's picture")) << picture.toStdString();

            QDir(f.out + QStringLiteral("/album/originalbum/mine")).removeRecursively();
            QFile::remove(mine[1]);
            test::prompt().clear();
            test::prompt().queueAnswer(MsgResult::OK);
            EXPECT_TRUE(maker.CreateHtmlPage()) << test::prompt().shownTexts().join(QStringLiteral("|")).toStdString();
            EXPECT_TRUE(QFileInfo::exists(f.out + QStringLiteral("/album/originalbum/AJPG.JPG")));
            EXPECT_TRUE(bins(f.out).isEmpty());
            maker.reject();
        },
        passed);
    if (!ran)
        GTEST_SKIP() << "the test's folders cannot be given to a user without privileges";
    EXPECT_TRUE(passed);
}

// A make killed just after a file of the page took its name had recorded it only as about to
// take it (its size, time and inode, not yet the change time its rename gives it), which alone
// proved whatever of that size and time stood there: a user's file written in place at that
// name with its time put back went with the next make, without a box. The file is recorded as
// it stands once it took its name, and that line is the word on its path: the user's file is
// refused, named, and keeps its bytes. Run as an ordinary user.
TEST(HtmlPageMadeFiles, AFileOfAKilledMakeWrittenOverKeepingItsLengthAndTimeIsRefused)
{
    Page f;
    bool passed = false;
    const bool ran = orvi::test::runUnprivileged(
        QFileInfo(test::tempDir()).absolutePath(),
        [&] {
            frmHtmlPageMaker maker(f.host, f.session);
            ASSERT_NO_FATAL_FAILURE(killMakePartWay(maker, f));
            // The files that had taken their names when the make stopped: the copies run
            // side by side, so more than one may have, and any of them may be the one
            // recorded only as about to take its name.
            const QStringList arrived = QDir(g_killWhenFilled).entryList(QDir::Files);
            ASSERT_FALSE(arrived.isEmpty());
            QStringList users;
            QList<QByteArray> bytes;
            for (const QString& name : arrived) {
                users << g_killWhenFilled + QLatin1Char('/') + name;
                ASSERT_TRUE(test::overwriteKeepingLengthAndTime(users.last()));
                bytes << test::readFile(users.last());
            }

            test::prompt().clear();
            test::prompt().queueAnswer(MsgResult::Cancel);
            EXPECT_FALSE(maker.CreateHtmlPage());
            const QString told = test::prompt().shownTexts().join(QStringLiteral("|"));
            // The box names five of a reason and counts the rest.
            const auto named =
                std::count_if(users.begin(), users.end(), [&](const QString& u) { return told.contains(u); });
            EXPECT_EQ(named, std::min<qsizetype>(users.size(), 5)) << users.join(QLatin1Char(' ')).toStdString() << "\n"
                                                                   << told.toStdString();
            for (qsizetype i = 0; i < users.size(); ++i)
                EXPECT_EQ(test::readFile(users[i]), bytes[i]) << users[i].toStdString();
            maker.reject();
        },
        passed);
    if (!ran)
        GTEST_SKIP() << "the test's folders cannot be given to a user without privileges";
    EXPECT_TRUE(passed);
}
