// The HTML page maker's own files against what stood or stays in its place: an empty folder
// that stood where the page goes, read-only pictures, and a make killed once the old page was
// moved aside.
#include "app/foundation/makerautosave.h"
#include "platform/fs/safewrite.h"
#include "tests/app/web/htmlmaker/pagemaker.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zv;

namespace {

using Page = test::MadePage;
using test::setPage;

// Makes the page again after the maker's own question, answered OK.
bool makeAgain(frmHtmlPageMaker& maker)
{
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::OK);
    return maker.CreateHtmlPage();
}

QStringList bins(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".zvtmp-*")}, QDir::AllEntries | QDir::Hidden);
}

QString g_pageFolder;

// The kill comes at the first file step once the old page folder has gone aside.
void killOnceAside()
{
    if (!QFileInfo::exists(g_pageFolder))
        ::_exit(0);
}

} // namespace

// An empty folder standing where the page goes is no one's loss: the page is made in its
// place, recorded whole, and made again as often as asked.
TEST(HtmlPageMadeFiles, AnEmptyFolderThatStoodThereIsReplacedAndThePageMadeAgain)
{
    Page f;
    frmHtmlPageMaker maker(f.host, f.session);
    maker.Timer2_Timer();
    ASSERT_TRUE(QDir().mkpath(f.out + QStringLiteral("/album/image")));
    setPage(maker, f.out, QStringLiteral("album"));
    ASSERT_TRUE(maker.CreateHtmlPage()) << test::prompt().shownTexts().join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(test::prompt().shown().isEmpty());
    for (int again = 0; again < 2; ++again) {
        ASSERT_TRUE(makeAgain(maker)) << test::prompt().shownTexts().join(QStringLiteral("|")).toStdString();
        ASSERT_EQ(test::prompt().shown().size(), 1);
        EXPECT_TRUE(test::prompt().shown().first().text.contains(QStringLiteral("このHTMLページは既に存在します。")));
    }
    EXPECT_TRUE(QFileInfo::exists(f.out + QStringLiteral("/album/originalbum/AJPG.JPG")));
    EXPECT_TRUE(bins(f.out).isEmpty());
    maker.reject();
}

// Pictures marked read-only (from a CD, say): the maker's copies are its own to replace, so the
// page is made again, and its copies of the pictures can be written by their owner.
TEST(HtmlPageMadeFiles, ReadOnlyPicturesNeverMakeThePageUndeletable)
{
    Page f;
    for (const char* name : {"/A.JPG", "/B.JPG"})
        ASSERT_EQ(::chmod(QFile::encodeName(f.album + QLatin1String(name)).constData(), 0444), 0);
    frmHtmlPageMaker maker(f.host, f.session);
    maker.Timer2_Timer();
    setPage(maker, f.out, QStringLiteral("album"));
    ASSERT_TRUE(maker.CreateHtmlPage()) << test::prompt().shownTexts().join(QStringLiteral("|")).toStdString();
    const QString copy = f.out + QStringLiteral("/album/originalbum/AJPG.JPG");
    ASSERT_TRUE(QFileInfo::exists(copy));
    EXPECT_TRUE(QFileInfo(copy).permissions() & QFileDevice::WriteOwner);
    ASSERT_TRUE(makeAgain(maker)) << test::prompt().shownTexts().join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(test::prompt().shown().first().text.contains(QStringLiteral("このHTMLページは既に存在します。")));
    maker.reject();
}

// A make killed once it moved the old page aside leaves the old page in a bin beside it whose
// own record proves it, and its new page's first files recorded as they came: the next make
// removes the bin and replaces the partial page, and nothing the program made stays hidden.
TEST(HtmlPageMadeFiles, AMakeKilledAfterTheOldPageWentAsideLeavesNothingBehind)
{
    Page f;
    frmHtmlPageMaker maker(f.host, f.session);
    maker.Timer2_Timer();
    setPage(maker, f.out, QStringLiteral("album"));
    ASSERT_TRUE(maker.CreateHtmlPage());
    // The work album's copies and the work's save in flight end before the fork: a child has
    // none of its parent's threads.
    f.session.workCopies->finish();
    maker.workSave().settle();
    ASSERT_TRUE(test::writeFile(f.out + QStringLiteral("/mine.htm"), "the user's"));
    g_pageFolder = f.out + QStringLiteral("/album");
    const pid_t child = ::fork();
    if (child == 0) {
        test::prompt().queueAnswer(MsgResult::OK);
        setFileStepHookForTests(killOnceAside);
        maker.CreateHtmlPage();
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child stopped once the page went aside";
    ASSERT_EQ(bins(f.out).size(), 1);

    test::prompt().clear();
    ASSERT_TRUE(maker.CreateHtmlPage()) << test::prompt().shownTexts().join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(bins(f.out).isEmpty()) << bins(f.out).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(QFileInfo::exists(f.out + QStringLiteral("/album.htm")));
    EXPECT_EQ(test::readFile(f.out + QStringLiteral("/mine.htm")), QByteArray("the user's"));
    maker.reject();
}
