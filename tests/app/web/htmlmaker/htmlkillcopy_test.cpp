// The work album's copies made after 作成 killed part way (kill -9). In a process of its own: a
// child forked after the process ran image work would find no workers in Qt's pool.
#include "app/web/htmlmaker/htmloriginals.h"
#include "platform/fs/safewrite.h"
#include "tests/app/web/htmlmaker/pagemaker.h"
#include "tests/support/rerun.h"
#include "tests/support/testenv.h"
#include "tests/support/treedigest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zv;

namespace {

QString g_killWhenFilled;

// Kills the process (as kill -9) at a file step once the folder holds a picture.
void killOnceFilled()
{
    if (!QDir(g_killWhenFilled).entryList({QStringLiteral("*.JPG")}, QDir::Files).isEmpty())
        ::raise(SIGKILL);
}

} // namespace

// The page is complete and the album untouched when the copies begin; a kill between the work
// album's first copy and the rest leaves every picture where it was: the album's files and the
// page as they were, the work album holding only whole copies, and the pictures it lacks still
// recorded. The next 作成 takes those from the album and the others from the work album, and
// the work album's copies then complete it.
TEST(HtmlWorkCopies, AKillBetweenTheWorkAlbumsCopiesLosesNothing)
{
    if (!test::runsAlone()) {
        EXPECT_EQ(test::rerunThisTestAlone(), test::Rerun::Passed);
        return;
    }
    test::MadePage f;
    const QList<QByteArray> chosen{test::readFile(f.album + QStringLiteral("/A.JPG")),
                                   test::readFile(f.album + QStringLiteral("/B.JPG"))};
    const QStringList names{QStringLiteral("AJPG.JPG"), QStringLiteral("BJPG.JPG")};
    const auto album = test::treeDigest(f.album);
    {
        frmHtmlPageMaker maker(f.host, f.session);
        maker.Timer2_Timer();
        test::setPage(maker, f.out, QStringLiteral("album"));
        g_killWhenFilled = maker.paths().WorkAlbumFolder;
        std::fflush(stdout);
        const pid_t child = ::fork();
        if (child == 0) {
            if (!maker.CreateHtmlPage())
                ::_exit(2);
            setFileStepHookForTests(killOnceFilled);
            f.session.workCopies->finish();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "killed part way";
        maker.reject();
    }
    const HtmlMakerPaths paths = HtmlMakerPaths::forDataFolder(f.data);
    EXPECT_EQ(test::treeDigest(f.album), album);
    int copied = 0;
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(test::readFile(f.out + QStringLiteral("/album/originalbum/") + names[k]), chosen[k]);
        const QString work = paths.WorkAlbumFolder + QLatin1Char('/') + names[k];
        if (QFileInfo::exists(work)) {
            EXPECT_EQ(test::readFile(work), chosen[k]);
            ++copied;
        }
    }
    EXPECT_EQ(copied, 1);
    // The record was not rewritten: both pictures are still recorded as chosen.
    EXPECT_EQ(LoadPendingOriginals(paths).size(), 2);
    for (const QString& left : QDir(paths.WorkAlbumFolder).entryList(QDir::Files | QDir::Hidden))
        EXPECT_TRUE(left == QStringLiteral(".hidden") || names.contains(left) || isDrawnTemporaryName(left))
            << left.toStdString();

    // The maker opened again on its saved work area.
    f.host.SelPicN = 0;
    frmHtmlPageMaker maker(f.host, f.session);
    maker.Timer2_Timer();
    ASSERT_EQ(maker.entries().EntryN, 2);
    test::setPage(maker, f.out, QStringLiteral("again"));
    test::prompt().clear();
    ASSERT_TRUE(maker.CreateHtmlPage()) << test::prompt().shownTexts().join(QStringLiteral("|")).toStdString();
    f.session.workCopies->finish();
    EXPECT_EQ(f.session.workCopies->copiedCount(), 1);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(test::readFile(f.out + QStringLiteral("/again/originalbum/") + names[k]), chosen[k]);
        EXPECT_EQ(test::readFile(paths.WorkAlbumFolder + QLatin1Char('/') + names[k]), chosen[k]);
    }
    EXPECT_FALSE(QFileInfo::exists(PendingOriginalsPath(paths)));
    EXPECT_EQ(test::treeDigest(f.album), album);
    maker.reject();
}
