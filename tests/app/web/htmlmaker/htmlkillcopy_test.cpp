// The work album's copies of the chosen pictures killed part way (kill -9). In a process of its own: a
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

// The work album's copies begin once the pictures are listed; a kill between the first copy and
// the rest leaves every picture where it was: the album's files as they were, the work album
// holding only whole copies of the chosen bytes, and the pictures it lacks still recorded. The
// next 作成 takes those from the album, the others from the work album, and the record then
// ends.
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
        // The pictures chosen and the list saved; the work album's copies not made yet, as
        // when the program ended before they were.
        frmHtmlPageMaker maker(f.host, f.session);
        maker.Timer2_Timer();
        f.session.workCopies->finish();
        maker.reject();
        PendingOriginals chosenFiles;
        for (int k = 0; k < 2; ++k) {
            const auto original = ChooseOriginal(f.album + (k ? QStringLiteral("/B.JPG") : QStringLiteral("/A.JPG")));
            ASSERT_TRUE(original.has_value());
            chosenFiles.insert(names[k], *original);
            ASSERT_TRUE(QFile::remove(maker.paths().WorkAlbumFolder + QLatin1Char('/') + names[k]));
        }
        ASSERT_TRUE(SavePendingOriginals(maker.paths(), chosenFiles, names));
    }
    f.host.SelPicN = 0;
    {
        frmHtmlPageMaker maker(f.host, f.session);
        g_killWhenFilled = maker.paths().WorkAlbumFolder;
        std::fflush(stdout);
        const pid_t child = ::fork();
        if (child == 0) {
            setFileStepHookForTests(killOnceFilled);
            maker.Timer2_Timer();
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

    // The maker opened again on its saved work area; the album's picture the kill left out
    // changed its mode meanwhile, which changes none of its bytes.
    for (const QString& name : {QStringLiteral("/A.JPG"), QStringLiteral("/B.JPG")})
        ASSERT_TRUE(QFile::setPermissions(f.album + name, QFile::permissions(f.album + name)));
    frmHtmlPageMaker maker(f.host, f.session);
    maker.Timer2_Timer();
    f.session.workCopies->stop();
    ASSERT_EQ(maker.entries().EntryN, 2);
    test::setPage(maker, f.out, QStringLiteral("again"));
    test::prompt().clear();
    ASSERT_TRUE(maker.CreateHtmlPage()) << test::prompt().shownTexts().join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(test::prompt().shown().isEmpty());
    f.session.workCopies->finish();
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(test::readFile(f.out + QStringLiteral("/again/originalbum/") + names[k]), chosen[k]);
        EXPECT_EQ(test::readFile(paths.WorkAlbumFolder + QLatin1Char('/') + names[k]), chosen[k]);
    }
    EXPECT_FALSE(QFileInfo::exists(PendingOriginalsPath(paths)));
    EXPECT_EQ(test::treeDigest(f.album), album);
    maker.reject();
}
