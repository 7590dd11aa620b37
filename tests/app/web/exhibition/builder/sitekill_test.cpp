// A build of the exhibition site killed part way (kill -9), and what the user then puts into
// the partial site. In a program of its own: a child forked after other tests ran their jobs
// would find no workers for its own.
#include "app/foundation/madefiles/maderecord.h"
#include "sitefixture.h"

#include "platform/fs/safewrite.h"
#include "tests/control/spareuser.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zv;
using namespace zv::exhibition;
using zv::exhibition::test::SiteFixture;

namespace {

const QList<QRgb> kBlueGreenRed = {qRgb(0, 0, 255), qRgb(0, 255, 0), qRgb(255, 0, 0)};

// The program's temporaries (".zvtmp-" files and folders) anywhere below the folder.
QStringList temporariesUnder(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.fileName().startsWith(QStringLiteral(".zvtmp-")))
            found << it.filePath();
    }
    return found;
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

} // namespace

namespace {

QString g_killWhenFilled;

// Kills the build (as kill -9) at its first file step once the folder holds a file.
void killOnceFilled()
{
    if (!QDir(g_killWhenFilled).isEmpty(QDir::Files))
        ::raise(SIGKILL);
}

} // namespace

// A build killed part way leaves its partial site proved by its record, each entry as it was
// made, never what the user later puts into it: the user's pictures in a half-made image
// folder are refused by name at the next build and keep their bytes; taken away, the next
// build replaces the partial site. Run as an ordinary user.
TEST(SiteBuild, AKilledBuildsPartialSiteNeverProvesWhatTheUserPutsIntoIt)
{
    SiteFixture site(kBlueGreenRed, 600, 400);
    bool passed = false;
    const bool ran = orvi::test::runUnprivileged(
        QFileInfo(zv::test::tempDir()).absolutePath(),
        [&] {
            g_killWhenFilled = site.root + QStringLiteral("/imageFE");
            std::fflush(stdout);
            const pid_t child = ::fork();
            if (child == 0) {
                setFileStepHookForTests(killOnceFilled);
                site.build();
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "killed part way";
            const QStringList mine{site.root + QStringLiteral("/imageFE/mine.jpg"),
                                   site.root + QStringLiteral("/imageFE/holiday/beach.jpg")};
            for (const QString& picture : mine)
                ASSERT_TRUE(zv::test::writeFile(picture, "the user's picture"));
            zv::test::prompt().clear();
            zv::test::prompt().queueAnswer(MsgResult::Cancel);
            EXPECT_FALSE(site.build());
            ASSERT_GE(zv::test::prompt().shown().size(), 1);
            const QString told = zv::test::prompt().shown()[0].text;
            EXPECT_TRUE(std::any_of(mine.begin(), mine.end(), [&](const QString& p) {
                return namesAsNotMade(told, p, site.root);
            })) << told.toStdString();
            for (const QString& picture : mine)
                EXPECT_EQ(zv::test::readFile(picture), QByteArray("the user's picture")) << picture.toStdString();

            for (const QString& picture : mine)
                QFile::remove(picture);
            QDir().rmdir(site.root + QStringLiteral("/imageFE/holiday"));
            zv::test::prompt().clear();
            zv::test::prompt().queueAnswer(MsgResult::OK);
            EXPECT_TRUE(site.build()) << zv::test::prompt().shownTexts().join('|').toStdString();
            EXPECT_EQ(site.filesIn(QStringLiteral("imageFE")).size(), 3);
            EXPECT_EQ(temporariesUnder(site.root), QStringList());
        },
        passed);
    if (!ran)
        GTEST_SKIP() << "the test's folders cannot be given to a user without privileges";
    EXPECT_TRUE(passed);
}
