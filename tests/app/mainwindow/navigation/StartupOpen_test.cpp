/*
 * Tests the startup step `Timer4_Timer`, which opens an album from a command-line path, or with an
 * empty line reopens the last album or searches for a newer one. A fixture supplies the settings,
 * album, host call log, prompt, fake drives and lists, and each test sets settings before calling
 * `startup.Timer4_Timer`. It then reads the result from `album.OpenAlbFolder`,
 * `orvi().AlbOpened()` and the recorded host calls. `FindNewerAlbumFolder` is also checked
 * directly against faked folder creation times.
 */
#include "navigationfixture.h"

#include <QDateTime>

using namespace zv;
using namespace zv::test;

namespace {

class StartupOpenTest : public NavigationTest
{
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        settings.NewAlbumMakeDescription = 0;
    }
};

} // namespace

TEST_F(StartupOpenTest, CommandLineResolution)
{
    const QString trip = makePictures(QStringLiteral("Trip"), 1);
    writeFile(trip + QStringLiteral("/notes.txt"), "notes");
    QDir().mkpath(base + QStringLiteral("/Photos.2024"));
    writeFile(base + QStringLiteral("/Photos.2024/a.jpg"), tinyJpeg(8, 8));
    // One command-line text and the folder expected in `album.OpenAlbFolder` after it is handled.
    struct Case
    {
        QString line;
        QString opened; // "" for nothing
    };
    // A folder, the folder with a trailing slash, or a picture, missing picture or
    // TextPicInfo3.txt inside it all open the folder. A text file, a missing folder, a quoted path
    // and the Photos.2024 folder, though it holds a picture, open nothing.
    const Case cases[] = {
        {trip, trip},
        {trip + QStringLiteral("/"), trip},
        {trip + QStringLiteral("/IMG_0001.jpg"), trip},
        {trip + QStringLiteral("/missing.JPG"), trip},
        {trip + QStringLiteral("/TextPicInfo3.txt"), trip},
        {trip + QStringLiteral("/notes.txt"), QString()},
        {base + QStringLiteral("/Gone"), QString()},
        {QLatin1Char('"') + trip + QLatin1Char('"'), QString()},
        {base + QStringLiteral("/Photos.2024"), QString()},
    };
    for (const Case& c : cases) {
        // Closes the previous case's album so an empty expectation is not met by a leftover
        // `OpenAlbFolder`.
        if (orvi().AlbOpened())
            commands.mnuFileClose_Click();
        // The prompt and the host call log are emptied so the checks below see only this case's
        // call.
        prompt().clear();
        host.calls.clear();
        startup.Timer4_Timer(c.line);
        EXPECT_EQ(album.OpenAlbFolder, c.opened) << qPrintable(c.line);
        EXPECT_TRUE(prompt().shown().isEmpty()) << qPrintable(c.line);
        // While a command line is given, no case builds the folder tree.
        EXPECT_FALSE(host.calls.join(',').contains(QStringLiteral("buildFolderTree"))) << qPrintable(c.line);
    }
}

TEST_F(StartupOpenTest, WithoutCommandLineTheTreeIsBuiltAndTheLastAlbumReopened)
{
    const QString trip = makePictures(QStringLiteral("Trip"), 1);
    // The last album is reopened at startup, with the tree reproduced from its saved state.
    settings.m_LastOpenAlbum = trip;
    settings.ReOpenLastOpenAlbum = 1;
    settings.m_ListIndexNo = 0;
    settings.ReproduceTreeView = 1;
    startup.Timer4_Timer(QString());
    // The pane is shown, then the tree is built with its saved expansion.
    EXPECT_EQ(host.calls.mid(0, 2), (QStringList{"showListPaneFrame(1)", "buildFolderTree(1)"}));
    EXPECT_EQ(album.OpenAlbFolder, trip);
    // The host logs a reveal of the reopened album as "Reveal " followed by its path.
    EXPECT_TRUE(host.calls.contains(QStringLiteral("Reveal ") + trip));
    EXPECT_TRUE(settings.m_ListOverlay);
}

TEST_F(StartupOpenTest, LastAlbumOnARemovableDiskIsReopenedOnlyWhenAllowed)
{
    const QString card = base + QStringLiteral("/card");
    const QString trip = makePictures(QStringLiteral("card/Trip"), 1);
    drives.fake.addDrive(card, DriveType::Removable, 0x42, QStringLiteral("CARD"));
    settings.m_LastOpenAlbum = trip;
    settings.ReOpenLastOpenAlbum = 1;
    // With `ReproduceOnlyHDD` set, the removable card's album stays closed. Once it is cleared,
    // the same startup opens it.
    settings.ReproduceOnlyHDD = 1;
    startup.Timer4_Timer(QString());
    EXPECT_FALSE(orvi().AlbOpened());
    settings.ReproduceOnlyHDD = 0;
    startup.Timer4_Timer(QString());
    EXPECT_EQ(album.OpenAlbFolder, trip);
}

TEST_F(StartupOpenTest, FindsTheAlbumCreatedNextAfterTheNewestListedOne)
{
    const QString photos = base + QStringLiteral("/photos");
    const QDateTime t0(QDate(2026, 1, 1), QTime(12, 0));
    // Makes a folder under photos, with one picture if asked, and fakes its creation time as t0
    // plus the given minutes.
    auto folder = [&](const QString& name, int minutes, bool pictures) {
        const QString f = photos + QLatin1Char('/') + name;
        QDir().mkpath(f);
        if (pictures)
            writeFile(f + QStringLiteral("/a.jpg"), tinyJpeg(8, 8));
        drives.fake.setFolderCreated(f, t0.addSecs(60 * minutes));
        return f;
    };
    const QString listed = folder(QStringLiteral("2026-01"), 0, true);
    folder(QStringLiteral("older"), -10, true);
    const QString later = folder(QStringLiteral("2026-03"), 20, true);
    const QString next = folder(QStringLiteral("2026-02"), 10, true);
    folder(QStringLiteral("no pictures"), 5, false);
    const QString favourite = folder(QStringLiteral("fav"), 3, true);
    // The folder at minute 0 is in list 2 and "fav" at minute 3 is in list 0.
    lists.AddList(2, listed, QString(), 45000, 1, QString(), 0, 0, 0, 0);
    lists.AddList(0, favourite, QString(), 45000, 1, QString(), 0, 0, 0, 0);

    // Later folders are "fav" at 3 (listed), "no pictures" at 5 (no picture), "2026-02" at 10 and
    // "2026-03" at 20. The nearest one that counts is "2026-02".
    EXPECT_EQ(startup.FindNewerAlbumFolder(listed), next);
    // An empty folder gives an empty result.
    EXPECT_EQ(startup.FindNewerAlbumFolder(QString()), QString());
    // A folder directly below a drive root has no parent to search.
    drives.fake.addDrive(photos, DriveType::Fixed, 0, QString());
    EXPECT_EQ(startup.FindNewerAlbumFolder(listed), QString());
    (void)later;
}

TEST_F(StartupOpenTest, TheSearchRunsOnlyForAFixedDisk)
{
    const QString photos = base + QStringLiteral("/photos");
    const QString listed = makePictures(QStringLiteral("photos/2026-01"), 1);
    const QString next = makePictures(QStringLiteral("photos/2026-02"), 1);
    drives.fake.setFolderCreated(listed, QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    drives.fake.setFolderCreated(next, QDateTime(QDate(2026, 2, 1), QTime(0, 0)));
    lists.AddList(2, listed, QString(), 45000, 1, QString(), 0, 0, 0, 0);
    // With `ResearchNewAlbum` on, startup opens the folder created after the newest album in list
    // 2 and logs "searching(1)".
    settings.ResearchNewAlbum = 1;
    startup.Timer4_Timer(QString());
    EXPECT_EQ(album.OpenAlbFolder, next);
    EXPECT_TRUE(host.calls.contains(QStringLiteral("searching(1)")));

    commands.mnuFileClose_Click();
    host.calls.clear();
    // Once photos is marked a removable drive, no search runs and nothing opens.
    drives.fake.addDrive(photos, DriveType::Removable, 1, QStringLiteral("CARD"));
    startup.Timer4_Timer(QString());
    EXPECT_FALSE(orvi().AlbOpened());
    EXPECT_FALSE(host.calls.contains(QStringLiteral("searching(1)")));
}
