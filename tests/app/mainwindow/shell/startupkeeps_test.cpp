// What a start keeps when files of the previous runs are damaged or lost: an unreadable
// settings file, a lost registry file, the user's addresses, and a start that cannot go on.

#include "app/foundation/settingsstore.h"
#include "app/foundation/startupvalues.h"
#include "app/mainwindow/navigation/AlbumOpening.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "control/IORVI.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

using namespace zv;

namespace {

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/VELMORAN/Zendravolist");
}

QString registryFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/VELMORAN/Zendravolist.conf");
}

// One run of the program: start, an optional change, close.
void run(const std::function<void(frmMain&)>& during = {})
{
    test::MainWindowUnderTest p;
    ASSERT_TRUE(p.window->Form_Load());
    if (during)
        during(*p.window);
    p.window->close();
}

} // namespace

// A truncated settings file is kept beside under a new name, the user is told once, and
// the settings of the run are saved in a complete new file at the close.
TEST(StartupKeeps, ATruncatedSettingsFileIsKeptAsideAndTheNextCloseWritesANewOne)
{
    run([](frmMain& w) { w.settings().LargeThumbMax = 200; });
    const QString file = dataFolder() + QStringLiteral("/SettingInfo.afi");
    QByteArray damaged = test::readFile(file);
    ASSERT_GT(damaged.size(), 100);
    damaged.truncate(damaged.size() / 2);
    ASSERT_TRUE(test::writeFile(file, damaged));
    test::prompt().clear();

    run([](frmMain& w) {
        EXPECT_EQ(w.settings().LargeThumbMax, 300); // the defaults, as nothing could be read
        w.settings().LargeThumbMax = 250;
    });
    ASSERT_EQ(test::prompt().shown().size(), 1);
    const QString kept = file + QStringLiteral(".damaged-") + QDate::currentDate().toString(u"yyyyMMdd");
    EXPECT_TRUE(test::prompt().shown()[0].text.contains(kept));
    EXPECT_EQ(test::readFile(kept), damaged);

    SettingsStore store(file);
    store.LoadSettingInfo();
    ASSERT_TRUE(store.loadSucceeded());
    EXPECT_EQ(store.GetSettingValue(QStringLiteral("LargeThumbMax")).toInt(), 250);
    EXPECT_EQ(store.SettingN(), 118);

    // The next start reads it and says nothing.
    test::prompt().clear();
    run([](frmMain& w) { EXPECT_EQ(w.settings().LargeThumbMax, 250); });
    EXPECT_TRUE(test::prompt().shown().isEmpty());
}

// A stock table that cannot be read at start, beside a stock folder holding another
// album's information: a stock-mode open in the real window takes a folder of its own,
// and neither that open, the stock clean-up at the close nor a later run (whose table no
// longer names that folder) changes the other album's file.
TEST(StartupKeeps, ADamagedStockTableLeavesAnotherAlbumsStockFolderAlone)
{
    const auto makeAlbum = [](const QString& name) {
        const QString album = test::tempDir() + QLatin1Char('/') + name;
        for (int i = 1; i <= 2; ++i)
            test::writeFile(album + QStringLiteral("/P%1.jpg").arg(i), test::tinyJpeg(16, 12, 0x102030u * unsigned(i)));
        return album;
    };
    // Opens the album with its information kept in the stock, titles it and closes.
    const auto keepInStock = [](const QString& album, const QString& title) {
        return [album, title](frmMain& w) {
            w.settings().ABMode.fill(1);
            w.settings().NewAlbumMakeDescription = 0;
            w.settings().StockCheckDate = 0; // the clean-up runs at this close
            auto* navigation = w.findChild<frmMainNavigation*>();
            ASSERT_NE(navigation, nullptr);
            ASSERT_EQ(navigation->opening().OpenAlbum(album, false, false, false), 0);
            ASSERT_TRUE(w.ORVI1().AlbOpened());
            EXPECT_NE(w.ORVI1().AlbInfoFolder(), album);
            w.ORVI1().setAlbTitle(title);
        };
    };
    const QString stockRoot = dataFolder() + QStringLiteral("/TmpOpenStockFolder33");
    run(keepInStock(makeAlbum(QStringLiteral("Other")), QStringLiteral("another album")));
    const QString otherInfo = stockRoot + QStringLiteral("/StocFolder0000/sFolder/PicInfo3.afi");
    const QByteArray before = test::readFile(otherInfo);
    ASSERT_FALSE(before.isEmpty());
    ASSERT_TRUE(before.contains(QByteArray("another album")));

    const QString table = stockRoot + QStringLiteral("/StockInfo.afi");
    QByteArray damaged = test::readFile(table);
    ASSERT_GT(damaged.size(), 40);
    damaged.truncate(40);
    ASSERT_TRUE(test::writeFile(table, damaged));

    const QString own = makeAlbum(QStringLiteral("Own"));
    run(keepInStock(own, QStringLiteral("own album")));
    EXPECT_EQ(test::readFile(otherInfo), before);
    EXPECT_EQ(test::readFile(stockRoot + QStringLiteral("/StockInfo.afi.damaged-") +
                             QDate::currentDate().toString(u"yyyyMMdd")),
              damaged);

    run([&](frmMain& w) {
        w.settings().StockCheckDate = 0;
        int16_t row = -1;
        const QString ownStock = w.ORVI1().SearchStockFolder(own, row);
        EXPECT_FALSE(ownStock.isEmpty());
        EXPECT_FALSE(ownStock.endsWith(QStringLiteral("StocFolder0000")));
    });
    EXPECT_EQ(test::readFile(otherInfo), before);
}

// The registry file and the data folder are lost separately: without the registry but
// with the start counter, this is no first start, and the shelves and lists stay.
TEST(StartupKeeps, ALostRegistryFileKeepsTheShelvesAndLists)
{
    run();
    const QString shelf = dataFolder() + QStringLiteral("/BookShelf3/BookShelf-0/kept.jpg");
    const QString lists = dataFolder() + QStringLiteral("/ListFolder3/ListThumbFolder-0/kept.jpg");
    ASSERT_TRUE(test::writeFile(shelf, "shelf of the user"));
    ASSERT_TRUE(test::writeFile(lists, "favourites of the user"));
    ASSERT_TRUE(QFile::remove(registryFile()));

    run();
    EXPECT_EQ(test::readFile(shelf), QByteArray("shelf of the user"));
    EXPECT_EQ(test::readFile(lists), QByteArray("favourites of the user"));
}

// A real first start (no start counter either) and an upgrade still start them afresh.
TEST(StartupKeeps, AFirstStartOrAnUpgradeStillStartsShelvesAfresh)
{
    const struct
    {
        const char* what;
        bool removeCounter;
        const char* version; // registry's BeforRunVersion; null: the registry file is gone
    } cases[] = {
        {"registry and counter lost", true, nullptr},
        {"another version ran before", false, "5.1.9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run();
        const QString shelf = dataFolder() + QStringLiteral("/BookShelf3/BookShelf-0/old.jpg");
        ASSERT_TRUE(test::writeFile(shelf, "old shelf"));
        if (c.removeCounter)
            ASSERT_TRUE(QFile::remove(dataFolder() + QStringLiteral("/StartupNo.afi")));
        if (c.version)
            openRegistry()->setValue(QStringLiteral("Settings/BeforRunVersion"), QString::fromLatin1(c.version));
        else
            ASSERT_TRUE(QFile::remove(registryFile()));
        run();
        EXPECT_FALSE(QFileInfo::exists(shelf));
    }
}

// The user's addresses survive the start counter's rebuild of the registry section, and
// one still kept where older runs had it is moved, not lost.
TEST(StartupKeeps, TheUsersAddressesSurviveTheStartCounter)
{
    {
        const auto registry = openRegistry();
        registry->setValue(QStringLiteral("Settings/VersionInfoAddress"), QStringLiteral("https://example.org/v.txt"));
        registry->setValue(QStringLiteral("Addresses/HomePageAddress"), QStringLiteral("https://example.org/"));
        registry->sync();
    }
    // A start whose counter file is missing rebuilds the section (a first start).
    run();
    run();
    const auto registry = openRegistry();
    EXPECT_EQ(programAddress(*registry, QStringLiteral("VersionInfoAddress")),
              QStringLiteral("https://example.org/v.txt"));
    EXPECT_EQ(programAddress(*registry, QStringLiteral("HomePageAddress")), QStringLiteral("https://example.org/"));
    EXPECT_TRUE(registry->contains(QStringLiteral("Settings/BeforRunVersion")));
}

// A start-up step that cannot be done on its folder says which and where, and the load
// fails (the program then ends).
TEST(StartupKeeps, AFailedStartStepNamesTheStepAndTheFolder)
{
    const QString outside = test::tempDir() + QStringLiteral("/elsewhere");
    QDir().mkpath(outside);
    QDir().mkpath(dataFolder());
    const QString work = dataFolder() + QStringLiteral("/WorkFolder");
    ASSERT_TRUE(QFile::link(outside, work));
    test::prompt().clear();
    test::MainWindowUnderTest p;
    EXPECT_FALSE(p.window->Form_Load());
    ASSERT_EQ(test::prompt().shown().size(), 1);
    const QString text = test::prompt().shown()[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("作業フォルダの準備")));
    EXPECT_TRUE(text.contains(work));
    EXPECT_TRUE(QFileInfo(work).isSymLink()); // left as it was
}

// A data folder that cannot be made (a file where a folder of its path should be) is
// reported with the system's reason, not mistaken for a second instance.
TEST(StartupKeeps, ADataFolderThatCannotBeMadeGivesTheSystemsReason)
{
    const QString file = test::tempDir() + QStringLiteral("/not-a-folder");
    ASSERT_TRUE(test::writeFile(file, "x"));
    SingleInstanceLock lock(file + QStringLiteral("/VELMORAN/Zendravolist"));
    EXPECT_FALSE(lock.acquire());
    EXPECT_TRUE(lock.folderFailure().contains(file)) << lock.folderFailure().toStdString();
    EXPECT_FALSE(lock.folderFailure().isEmpty());
    const QString text = dataFolderFailureText(file + QStringLiteral("/VELMORAN/Zendravolist"), lock.folderFailure());
    EXPECT_TRUE(text.contains(file + QStringLiteral("/VELMORAN/Zendravolist")));
    EXPECT_TRUE(text.contains(lock.folderFailure()));

    SingleInstanceLock fine(test::tempDir() + QStringLiteral("/data"));
    EXPECT_TRUE(fine.acquire());
    EXPECT_TRUE(fine.folderFailure().isEmpty());
}
