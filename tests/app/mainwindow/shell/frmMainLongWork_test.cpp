// The main window's own long operations on an album of 300 pictures, through the menu items a
// user chooses, and the album's first open: the window handles its events all through them and its progress moves.

#include "app/dialogs/frmDirSelectBox.h"
#include "app/mainwindow/navigation/foldertreeview.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainLeftPane.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "app/mainwindow/thumbnails/thumbcanvas.h"
#include "control/IORVI.h"
#include "platform/fs/fileops.h"
#include "platform/fs/lookupdelay.h"
#include "platform/prompt/scriptedprompt.h"
#include "tests/app/mainwindow/endbysignal.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/testenv.h"
#include "tests/support/windowgap.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

namespace zv {
namespace {

class MainWindowLongWork : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(main.window->Form_Load());
        main.window->settings().TrashMoveDescription = 0;
        ASSERT_NO_FATAL_FAILURE(test::openPhotoAlbum(main, kPictures));
        main.window->show();
    }
    void TearDown() override
    {
        main.window->ORVI1().AlbumClose(QString(), QString(), true);
        main.window->Form_Unload();
    }
    frmMain& window() { return *main.window; }
    QAction* item(const char* name) { return window().menus().item(QString::fromLatin1(name)); }
    struct Figures
    {
        bool answered;
        int progressValues;
    };
    // Runs the menu item with a probe reading the window's progress bar.
    Figures run(const char* name)
    {
        auto* bar = window().findChild<QProgressBar*>();
        test::WindowGapProbe probe([bar] { return bar ? bar->value() : -1; });
        probe.start();
        item(name)->trigger();
        probe.stop();
        return {probe.answered(), probe.progressValuesSeen()};
    }

    // Chooses the folder in the folder box the command shows.
    static void chooseFolder(const QString& folder)
    {
        auto* box = qobject_cast<frmDirSelectBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->findChild<QComboBox*>(QStringLiteral("Combo1"))->setEditText(folder);
        box->findChild<QPushButton*>(QStringLiteral("Command1(0)"))->click();
        if (box->isVisible())
            box->reject();
    }

    static constexpr int kPictures = 300;
    test::MainWindowUnderTest main;
};

// The reduced album of 300 camera-sized photos: each is decoded, reduced and written.
TEST_F(MainWindowLongWork, ThreeHundredPicturesMakeAReducedAlbum)
{
    const QString target = test::tempDir() + QStringLiteral("/Small");
    QDir().mkpath(target);
    window().settings().AlbumResizeDescription = 0;
    test::prompt().queueInput(QStringLiteral("640,480"));
    test::prompt().queueAnswer(MsgResult::Yes); // the size
    test::prompt().queueAnswer(MsgResult::No);  // not opened afterwards
    QTimer::singleShot(0, [&] { chooseFolder(target); });
    const Figures probe = run("mnuAlbumResize");
    EXPECT_EQ(QDir(target).entryList({QStringLiteral("*.JPG")}, QDir::Files).size(), kPictures)
        << test::prompt().shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(probe.answered);
    EXPECT_GE(probe.progressValues, 3);
}

// The copy of the open album of 300 camera-sized photos into another folder.
TEST_F(MainWindowLongWork, AnAlbumOfThreeHundredPicturesIsCopied)
{
    const QString chosen = test::tempDir() + QStringLiteral("/Copies");
    QDir().mkpath(chosen);
    window().settings().AlbumCopyDescription = 0;
    test::prompt().queueAnswer(MsgResult::No); // not opened afterwards
    QTimer::singleShot(0, [&] { chooseFolder(chosen); });
    const Figures probe = run("mnuAlbumCopy");
    EXPECT_EQ(QDir(chosen + QStringLiteral("/photos")).entryList({QStringLiteral("*.JPG")}, QDir::Files).size(),
              kPictures)
        << test::prompt().shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(probe.answered);
    EXPECT_GE(probe.progressValues, 3);
}

// 300 camera-sized photos copied, or moved, into another album, which is opened afterwards.
// The copy writes every byte again and takes seconds; the move renames and is short, and its
// end opens the album it filled, whose canvas of 300 cells is made as the window handles its
// events. The case on a busy machine is the window-gap bench's (bench/windowgap).
struct TransferCase
{
    const char* name;
    const char* item;
    int progressValues; // at least, as the bar counts the pictures
    bool busyMachine;
};
class MainWindowTransfer : public MainWindowLongWork, public ::testing::WithParamInterface<TransferCase>
{
};

TEST_P(MainWindowTransfer, ThreeHundredPicturesGoToAnotherAlbum)
{
    const TransferCase c = GetParam();
    const QString target = test::tempDir() + QStringLiteral("/") + QString::fromLatin1(c.item);
    QDir().mkpath(target);
    for (int i = 0; i < kPictures; ++i)
        window().ORVI1().setSelected(i, true);
    test::prompt().clear();
    for (int k = 0; k < 4; ++k)
        test::prompt().queueAnswer(MsgResult::OK);
    QTimer::singleShot(0, [&] { chooseFolder(target); });
    std::optional<test::BusyProcessors> load;
    if (c.busyMachine)
        load.emplace();
    const Figures probe = run(c.item);
    load.reset();
    EXPECT_EQ(QDir(target).entryList({QStringLiteral("*.JPG")}, QDir::Files).size(), kPictures)
        << test::prompt().shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(window().openAlbum().OpenAlbFolder, target);
    EXPECT_EQ(window().ORVI1().PicN(), kPictures);
    EXPECT_TRUE(probe.answered);
    EXPECT_GE(probe.progressValues, c.progressValues);
}

INSTANTIATE_TEST_SUITE_P(Items, MainWindowTransfer,
                         ::testing::Values(TransferCase{"Copied", "mnuEditMoveCopy", 3, false},
                                           TransferCase{"Moved", "mnuEditMoveMove", 1, false},
                                           TransferCase{"MovedOnABusyMachine", "mnuEditMoveMove", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every picture moved out, the album stays open and its window is laid out again with a new
// canvas, made slowly here as a loaded machine makes a large one: the window handles its
// events while that canvas is made (its timer fires), as at every other step of the move.
TEST_F(MainWindowLongWork, TheEndOfAMoveMakesItsNewCanvasAsTheWindowAnswers)
{
    const QString target = test::tempDir() + QStringLiteral("/MovedOut");
    QDir().mkpath(target);
    for (int i = 0; i < kPictures; ++i)
        window().ORVI1().setSelected(i, true);
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::Cancel); // the target album is not opened
    test::prompt().queueAnswer(MsgResult::OK);     // the notice of a narrow screen, as the window is laid out
    int ticksWhileMade = 0;
    QTimer tick;
    tick.setInterval(20);
    QObject::connect(&tick, &QTimer::timeout, [&] { ticksWhileMade += canvasBeingMade() ? 1 : 0; });
    struct SlowCanvas
    {
        SlowCanvas() { setCanvasMakingDelayForTests(600); }
        ~SlowCanvas() { setCanvasMakingDelayForTests(0); }
    } slow;
    QTimer::singleShot(0, [&] { chooseFolder(target); });
    tick.start();
    item("mnuEditMoveMove")->trigger();
    tick.stop();
    EXPECT_EQ(QDir(target).entryList({QStringLiteral("*.JPG")}, QDir::Files).size(), kPictures)
        << test::prompt().shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_NE(window().openAlbum().OpenAlbFolder, target);
    EXPECT_EQ(window().ORVI1().PicN(), 0);
    EXPECT_GT(ticksWhileMade, 0) << "the window handled no event while the canvas was made";
}

// The open album of 300 camera-sized photos moved to another disk: each file is copied,
// checked and deleted, one after another as the journal lists them.
TEST_F(MainWindowLongWork, AnAlbumOfThreeHundredPicturesMovesToAnotherDisk)
{
    const QString chosen = test::tempDir() + QStringLiteral("/OtherDisk");
    QDir().mkpath(chosen);
    window().settings().AlbumCopyDescription = 0;
    QTimer::singleShot(0, [&] { chooseFolder(chosen); });
    setForceCrossDeviceForTests(true);
    const Figures probe = run("mnuAlbumMove");
    setForceCrossDeviceForTests(false);
    EXPECT_EQ(window().openAlbum().OpenAlbFolder, chosen + QStringLiteral("/photos"))
        << test::prompt().shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(QDir(chosen + QStringLiteral("/photos")).entryList({QStringLiteral("*.JPG")}, QDir::Files).size(),
              kPictures);
    EXPECT_TRUE(probe.answered);
    EXPECT_GE(probe.progressValues, 3);
}

// Every picture of the album of 300 renamed, numbered and with the shooting date: each goes
// through a temporary name to its new one, with its thumbnails beside it.
TEST_F(MainWindowLongWork, ThreeHundredPicturesAreRenamed)
{
    const struct
    {
        const char* item;
        const char* answer;
        const char* first; // the first picture's new name
    } cases[] = {{"mnuEditAllNameChange", "trip", "trip1.jpg"}, {"mnuEditDateFileName", "day", "day"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        test::prompt().clear();
        test::prompt().queueInput(QString::fromLatin1(c.answer));
        test::prompt().queueAnswer(MsgResult::OK);
        const Figures probe = run(c.item);
        const QString album = window().openAlbum().OpenAlbFolder;
        ASSERT_EQ(window().ORVI1().PicN(), kPictures);
        const QString first = window().ORVI1().FileName(0);
        EXPECT_TRUE(first.startsWith(QString::fromLatin1(c.first)))
            << first.toStdString() << " " << test::prompt().shownTexts().join(QLatin1Char('|')).toStdString();
        for (int i = 0; i < kPictures; ++i)
            ASSERT_TRUE(QFileInfo::exists(album + QLatin1Char('/') + window().ORVI1().FileName(int16_t(i)))) << i;
        EXPECT_EQ(QDir(album).entryList({QStringLiteral("*.jpg")}, QDir::Files).size(), kPictures);
        EXPECT_TRUE(probe.answered);
    }
}

// The first open of a folder of pictures: each is read, its thumbnails made and the
// information files written, on all cores, while the window handles its events and the
// control's bar counts the pictures. A folder of more pictures than an album holds is
// listed and counted before the notice says so, several times over, which on a slow disk
// takes seconds; the window answers all through that too.
struct FirstOpenCase
{
    const char* name;
    int files;
    bool cameraSized;  // camera photos; else tiny pictures, so that thousands stay cheap
    bool overTheLimit; // the notice of too many pictures is asked before the album shows
    int lookupDelayUs; // each entry of a folder listed takes this long, as on a network share
    // The bar rises at least this often, read and painted, before the notice (or the end): the
    // slow disk's listing and reading take seconds, a quick open's count depends on the machine.
    int risesBeforeNotice;
    // As many busy processes as processors run beside it: the jobs wait for processors, and
    // a window thread that sleeps on them shows it.
    bool busyMachine;
};

void PrintTo(const FirstOpenCase& c, std::ostream* out)
{
    *out << c.name;
}

class MainWindowAlbumOpen : public ::testing::TestWithParam<FirstOpenCase>
{
};

// The control's bar as the window's thread sees it: its value read at every tick of the
// probe (every 50 ms), the values it was painted with, and every value it took. Each reading
// and painting remembers how many values the bar had taken by then, so that it is placed
// before or after the making of the album's start exactly, whatever the readings missed.
class BarWatch : public QObject
{
public:
    explicit BarWatch(QProgressBar* bar) : m_bar(bar)
    {
        m_clock.start();
        bar->installEventFilter(this);
        // Every value the bar takes, however far apart the probe's readings come.
        connect(bar, &QProgressBar::valueChanged, this, [this](int value) { m_taken << value; });
    }
    ~BarWatch() override { m_bar->removeEventFilter(this); }
    struct Sample
    {
        qint64 ms;
        int value;
        qsizetype taken; // how many values the bar had taken by then
    };
    int read()
    {
        m_read << Sample{m_clock.elapsed(), m_bar->value(), m_taken.size()};
        return m_bar->value();
    }
    // Marks the end of what counts as before the notice.
    void markNotice()
    {
        if (m_takenAtNotice < 0)
            m_takenAtNotice = m_taken.size();
    }
    QList<Sample> readAll() const { return m_read; }
    QList<int> takenAll() const { return m_taken; }
    // The values taken before the notice (all of them when none came).
    QList<int> takenBeforeNotice() const { return m_taken.mid(0, m_takenAtNotice < 0 ? -1 : m_takenAtNotice); }
    // The values read, or painted, while the bar had taken between `from` and `to` values.
    QList<int> readBetween(qsizetype from, qsizetype to) const { return between(m_read, from, to); }
    QList<int> paintedBetween(qsizetype from, qsizetype to) const { return between(m_painted, from, to); }
    qsizetype takenAtNotice() const { return m_takenAtNotice < 0 ? m_taken.size() : m_takenAtNotice; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_bar && event->type() == QEvent::Paint)
            m_painted << Sample{m_clock.elapsed(), m_bar->value(), m_taken.size()};
        return false;
    }

private:
    static QList<int> between(const QList<Sample>& samples, qsizetype from, qsizetype to)
    {
        QList<int> values;
        for (const Sample& sample : samples) {
            if (sample.taken > from && sample.taken <= to)
                values << sample.value;
        }
        return values;
    }
    QProgressBar* m_bar;
    QElapsedTimer m_clock;
    QList<Sample> m_read;
    QList<Sample> m_painted;
    QList<int> m_taken;
    qsizetype m_takenAtNotice = -1;
};

// How often the values rise one after another.
int rises(const QList<int>& values)
{
    int n = 0;
    for (qsizetype k = 1; k < values.size(); ++k)
        n += values[k] > values[k - 1] ? 1 : 0;
    return n;
}

// Where the values first fall (their size when they never do).
qsizetype firstFall(const QList<int>& values)
{
    for (qsizetype k = 1; k < values.size(); ++k) {
        if (values[k] < values[k - 1])
            return k;
    }
    return values.size();
}

// Records whether the window had answered when the notice of too many pictures is asked, and
// marks the bar's samples then.
class NoticeWatch : public PromptService
{
public:
    NoticeWatch(const test::WindowGapProbe& probe, BarWatch& bar) : m_probe(probe), m_bar(bar) {}
    ~NoticeWatch() override { setPromptService(&test::prompt()); }
    MsgResult messageBox(const MessageBoxRequest& request) override
    {
        if (request.text.contains(QStringLiteral("３００枚を超えて")) && !m_asked) {
            m_asked = true;
            m_answeredAtNotice = m_probe.ticks() > 0;
            m_bar.markNotice();
        }
        return test::prompt().messageBox(request);
    }
    QString inputBox(const InputBoxRequest& request) override { return test::prompt().inputBox(request); }
    bool asked() const { return m_asked; }
    bool answeredAtNotice() const { return m_answeredAtNotice; }

private:
    const test::WindowGapProbe& m_probe;
    BarWatch& m_bar;
    bool m_asked = false;
    bool m_answeredAtNotice = false;
};

TEST_P(MainWindowAlbumOpen, TheFirstOpenLeavesTheWindowAnswering)
{
    const FirstOpenCase& c = GetParam();
    const QString album = test::tempDir() + QStringLiteral("/fresh");
    const QByteArray photo = c.cameraSized ? test::noisyJpeg(1200, 900) : test::tinyJpeg(16, 12);
    // The files beyond the first are hard links of it: thousands cost no more to make.
    const auto fileName = [&](int i) { return album + QStringLiteral("/IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0')); };
    ASSERT_TRUE(test::writeFile(fileName(1), photo));
    for (int i = 2; i <= c.files; ++i)
        ASSERT_EQ(::link(QFile::encodeName(fileName(1)).constData(), QFile::encodeName(fileName(i)).constData()), 0)
            << i;
    test::MainWindowUnderTest main;
    ASSERT_TRUE(main.window->Form_Load());
    main.window->settings().NewAlbumMakeDescription = 0;
    main.window->show();
    auto* bar = main.window->findChild<QWidget*>(QStringLiteral("ORVI1"))
                    ->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    ASSERT_NE(bar, nullptr);
    BarWatch barWatch(bar);
    test::WindowGapProbe probe([&barWatch] { return barWatch.read(); });
    NoticeWatch notices(probe, barWatch);
    setPromptService(&notices);
    struct SlowDisk
    {
        explicit SlowDisk(int us) { setEntryLookupDelayForTests(us); }
        ~SlowDisk() { setEntryLookupDelayForTests(0); }
    };
    {
        const SlowDisk disk(c.lookupDelayUs);
        std::optional<test::BusyProcessors> load;
        if (c.busyMachine)
            load.emplace();
        probe.start();
        main.openAtStart(album);
        probe.stop();
    }
    const QString shown = test::prompt().shownTexts().join(QLatin1Char('|'));
    EXPECT_EQ(main.window->openAlbum().OpenAlbFolder, album) << shown.toStdString();
    EXPECT_EQ(main.window->ORVI1().PicN(), 300);
    if (c.overTheLimit) {
        ASSERT_TRUE(notices.asked()) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("写真ファイル数 : %1").arg(c.files))) << shown.toStdString();
        EXPECT_TRUE(notices.answeredAtNotice()) << "the window did not answer before the notice";
    } else {
        EXPECT_FALSE(notices.asked()) << shown.toStdString();
    }
    // Every step of the open on the window's thread is short, and it never sleeps on what a job
    // holds (a lock, a condition, a pool): only its wait for a processor is the machine's.
    EXPECT_TRUE(probe.answered());
    // A progress display that stood still for the whole of a long open is a fault; how many
    // values a quick one shows depends on the machine's speed.
    if (probe.ticks() >= 10) {
        EXPECT_GE(probe.progressValuesSeen(), 2);
    } else {
        const std::string skipped = "that the progress display moved (the open took " + std::to_string(probe.ticks()) +
                                    " ticks of the probe, under 10)";
        RecordProperty("not_checked", skipped);
        std::printf("NOT CHECKED on this machine: %s\n", skipped.c_str());
    }
    // The bar goes back only where the making of the album starts it again, and to 0 where it
    // ends; before the notice it rises step by step in both the reading of the folder and the
    // making of the album, never standing still for long once it started, and is painted
    // with the values it takes.
    QStringList texts;
    for (const BarWatch::Sample& sample : barWatch.readAll())
        texts << QString::number(sample.value);
    const std::string seen = texts.join(QLatin1Char(' ')).toStdString();
    // Its falls are judged on every value it took: a reading between the probe's ticks misses
    // the 0 that a fall passes through on a loaded machine.
    const QList<int> values = barWatch.takenAll();
    QStringList takenTexts;
    for (const int value : values)
        takenTexts << QString::number(value);
    const std::string taken = takenTexts.join(QLatin1Char(' ')).toStdString();
    // Beside busy processes the readings come far apart and miss what the bar showed between
    // them (its start at 0 again among it): the quiet cases hold its course, this one the
    // window's answer.
    if (c.busyMachine) {
        main.window->ORVI1().AlbumClose(QString(), QString(), true);
        main.window->Form_Unload();
        return;
    }
    // Work beside the window moves the bar to its latest value, so on a loaded machine the
    // making's start at 0 may have become its first step by the time the window takes it: the
    // first fall may land above 0, every later one lands on 0.
    for (qsizetype k = firstFall(values) + 1; k < values.size(); ++k) {
        if (values[k] < values[k - 1]) {
            EXPECT_EQ(values[k], 0) << taken;
        }
    }
    // The reading of the folder fills the bar before the making of the album starts it at 0
    // again; the making moves it once more. The reading is paced by the slow disk; how many
    // values the making's thumbnails show depends on the machine (300 small ones take a few
    // ticks on six cores), but its own listing of the slow disk and its end are always seen.
    // Which reading or painting falls in which is told by the values the bar had taken then,
    // not by a fall between two readings, which a loaded machine may never show. The bar is
    // painted when Qt next draws the window, which comes less often on a loaded machine: it is
    // painted rising, if less often than it is read.
    const QList<int> before = barWatch.takenBeforeNotice();
    const qsizetype makingStarts = firstFall(before);
    const qsizetype notice = barWatch.takenAtNotice();
    EXPECT_GE(rises(barWatch.readBetween(0, makingStarts)), c.risesBeforeNotice) << seen;
    EXPECT_GE(rises(barWatch.paintedBetween(0, makingStarts)), std::min(c.risesBeforeNotice, 2)) << seen;
    EXPECT_GE(rises(before.mid(makingStarts)), std::min(c.risesBeforeNotice, 2)) << taken;
    if (c.risesBeforeNotice > 0) {
        EXPECT_FALSE(barWatch.readBetween(makingStarts, notice).isEmpty())
            << "the window never read the bar while the album was made: " << seen;
    }
    main.window->ORVI1().AlbumClose(QString(), QString(), true);
    main.window->Form_Unload();
}

INSTANTIATE_TEST_SUITE_P(
    Folders, MainWindowAlbumOpen,
    ::testing::Values(FirstOpenCase{"ThreeHundredPhotos", 300, true, false, 0, 0, false},
                      FirstOpenCase{"ThreeHundredPhotosOnABusyMachine", 300, true, false, 0, 0, true},
                      FirstOpenCase{"ThreeThousandPicturesOnASlowDisk", 3000, true, true, 300, 5, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder of 300 camera-sized photos pasted from the tree's popup onto a folder that holds
// one of its name: the two are merged file by file, as the journal lists them.
TEST(MainWindowFolderMerge, AFolderOfThreeHundredPicturesIsMergedIntoItsNamesake)
{
    const QString docs = QDir::homePath() + QStringLiteral("/Documents");
    const QByteArray photo = test::noisyJpeg(2400, 1800);
    for (int i = 1; i <= 300; ++i)
        test::writeFile(docs + QStringLiteral("/Trip/IMG_%1.JPG").arg(i), photo);
    test::writeFile(docs + QStringLiteral("/Target/Trip/Other.jpg"), photo);
    test::MainWindowUnderTest main;
    ASSERT_TRUE(main.window->Form_Load());
    main.window->settings().NewAlbumMakeDescription = 0;
    main.window->settings().ExpertMode = 1;
    main.window->show();
    auto* pane = main.window->findChild<frmMainLeftPane*>();
    ASSERT_NE(pane, nullptr);
    pane->tree()->node(docs)->setExpanded(true);
    const auto item = [&](const char* name) { return main.window->findChild<QAction*>(QString::fromLatin1(name)); };
    main.window->pendingPaste().treeNodePressed(docs + QStringLiteral("/Trip"), 2);
    item("mnuSetMoveFolder")->trigger();
    main.window->pendingPaste().treeNodePressed(docs + QStringLiteral("/Target"), 2);
    emit main.window->findChild<QMenu*>(QStringLiteral("mnuFolderTreePopUp"))->aboutToShow();
    for (int k = 0; k < 4; ++k)
        test::prompt().queueAnswer(MsgResult::Yes);
    auto* bar = main.window->findChild<QProgressBar*>();
    test::WindowGapProbe probe([bar] { return bar ? bar->value() : -1; });
    setForceCrossDeviceForTests(true);
    probe.start();
    item("mnuDoFolderMove")->trigger();
    probe.stop();
    setForceCrossDeviceForTests(false);
    EXPECT_EQ(QDir(docs + QStringLiteral("/Target/Trip")).entryList(QDir::Files).size(), 301)
        << test::prompt().shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(QFileInfo::exists(docs + QStringLiteral("/Trip")));
    EXPECT_TRUE(probe.answered());
}

} // namespace
} // namespace zv
