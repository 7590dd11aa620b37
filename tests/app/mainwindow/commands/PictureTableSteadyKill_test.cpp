// A user fills 写真情報一覧's title cells one after another with real keys, a cell every 1.3 to
// 1.8 s, never pausing long; the program is killed (kill -9) about 10 s in. Every title typed
// 5 s before the kill is in the album's files, and the next start opens the album with it: the
// table hands its texts back every couple of seconds, and the album's save comes a few seconds
// after the first unsaved one however steadily they come.
//
// The program runs in a process of its own (this test program started again on its own X
// server), which types into the table through xdotool and notes when each title was read by
// the window; this process kills it and reads the files.
#include "app/picturetools/info/frmPicsTable.h"
#include "platform/grid/flexgrid.h"
#include "tests/app/mainwindow/killwithwindowopen.h"
#include "tests/support/eventwait.h"
#include "tests/support/handover.h"
#include "tests/support/xserver.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <signal.h>
#include <time.h>

using namespace zv;

namespace {

constexpr char kAlbumVariable[] = "ZV_STEADY_TABLE_ALBUM";
constexpr char kLogVariable[] = "ZV_STEADY_TABLE_LOG";
constexpr int kPictures = 8;
constexpr qint64 kKillAfterMs = 10000;
constexpr qint64 kOnDiskAfterMs = 5000;

QString titleOf(int row)
{
    return QStringLiteral("Lac du Bourget %1").arg(row);
}

// A steady clock that both processes read alike.
qint64 now()
{
    timespec t = {};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The middle of a cell of the grid, on the screen (the grid shows every row).
QPoint cellOnScreen(FlexGrid& grid, int row, int col)
{
    const double x = grid.colPos(col) + grid.colWidth(col) / 2;
    const double y = grid.rowPos(row) + grid.rowHeight(row) / 2;
    const QPoint onGrid(int(x / grid.twipsPerPixel()), int(y / grid.twipsPerPixel()));
    return grid.viewport()->mapToGlobal(grid.viewport()->mapFrom(&grid, onGrid));
}

// The user at the table: a click into each title cell in turn, the title typed at typing pace,
// the next cell 1.3 or 1.8 s after the last (by turns); each title noted with the time the window
// had read its last key. The log is handed over whole at each note, so that the test, which
// reads it while this runs and after the kill, never reads half a line.
void typeSteadily(QWidget& window, const QString& logPath)
{
    auto* grid = window.findChild<FlexGrid*>(QStringLiteral("MSFlexGrid1"));
    auto* box = window.findChild<QWidget*>(QStringLiteral("Text1"));
    if (!grid || !box)
        ::_exit(4);
    window.activateWindow();
    test::runEventsUntil([&] { return window.isActiveWindow(); }, 20000);
    test::KeysRead read(box);
    qint64 next = now();
    QByteArray log = QStringLiteral("start %1\n").arg(next).toUtf8();
    if (!test::handOver(logPath, log))
        ::_exit(2);
    for (int row = 1; row <= kPictures; ++row) {
        test::runEventsUntil([&] { return now() >= next; }, 60000);
        next += row % 2 ? 1300 : 1800;
        const QPoint at = cellOnScreen(*grid, row, 4);
        if (!test::xdotoolBesideWindow({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                        QStringLiteral("click"), QStringLiteral("1")}) ||
            !test::runEventsUntil([&] { return box->isVisible() && box->hasFocus(); }, 20000))
            ::_exit(5);
        const QString title = titleOf(row);
        if (!test::xdotoolBesideWindow({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"),
                                        QStringLiteral("--"), title}) ||
            !read.arrived(title))
            ::_exit(6);
        log += QStringLiteral("%1 %2\n").arg(row).arg(now()).toUtf8();
        if (!test::handOver(logPath, log))
            ::_exit(2);
    }
    // The user reads what he typed until the program is killed.
    test::runEventsUntil([] { return false; }, 120000);
    ::_exit(7);
}

// The program's run in the child: the album opened, the table opened by its menu item and
// filled; it ends only by the kill.
[[noreturn]] void runProgram(const QString& album, const QString& logPath)
{
    test::MainWindowUnderTest p;
    if (!p.window->Form_Load())
        ::_exit(2);
    p.window->settings().NewAlbumMakeDescription = 0;
    p.openAtStart(album);
    std::function<void()> poll;
    poll = [&] {
        QWidget* window = QApplication::activeModalWidget();
        if (!window || window->objectName() != QStringLiteral("frmPicsTable") || !window->isVisible()) {
            QTimer::singleShot(20, poll);
            return;
        }
        typeSteadily(*window, logPath);
    };
    QTimer::singleShot(0, poll);
    p.window->show();
    p.window->menus().item(QStringLiteral("mnuEditTableList"))->trigger();
    ::_exit(3);
}

struct Typed
{
    qint64 start = -1;
    QMap<int, qint64> rows; // the row's title, when the window had read it
};

Typed readLog(const QByteArray& log)
{
    Typed typed;
    for (const QByteArray& line : log.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 2)
            continue;
        if (parts[0] == "start")
            typed.start = parts[1].toLongLong();
        else
            typed.rows.insert(parts[0].toInt(), parts[1].toLongLong());
    }
    return typed;
}

} // namespace

TEST(PictureTableSteadyKill, KilledTenSecondsInTheTitlesTypedFiveSecondsBeforeAreOnDisk)
{
    ASSERT_TRUE(test::ownXServerRunning()) << "no X server for real input";
    if (qEnvironmentVariableIsSet(kAlbumVariable))
        runProgram(qEnvironmentVariable(kAlbumVariable), qEnvironmentVariable(kLogVariable));

    const QString album = test::folderOfPictures(QStringLiteral("Lac"), kPictures);
    const QString logPath = test::tempDir() + QStringLiteral("/typed.log");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"GTEST_REPEAT", "GTEST_SHUFFLE", "GTEST_RANDOM_SEED", "GTEST_FILTER", "GTEST_OUTPUT"})
        env.remove(QString::fromLatin1(name));
    env.insert(QString::fromLatin1(kAlbumVariable), album);
    env.insert(QString::fromLatin1(kLogVariable), logPath);
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.setProcessEnvironment(env);
    program.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=PictureTableSteadyKill.*")});
    ASSERT_TRUE(program.waitForStarted(20000));

    // The kill about 10 s after the first click, the typing never paused for long.
    const std::optional<QByteArray> started = test::awaitHandedOver(
        logPath, 120000, [](const QByteArray& log) { return readLog(log).start >= 0; },
        [&] { return program.state() == QProcess::Running; });
    ASSERT_TRUE(started) << "the table never opened";
    Typed typed = readLog(*started);
    while (now() < typed.start + kKillAfterMs && program.state() == QProcess::Running)
        QThread::msleep(10);
    ::kill(pid_t(program.processId()), SIGKILL);
    const qint64 killedAt = now();
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit) << "killed with the table open: " << program.exitCode();
    typed = readLog(test::handedOver(logPath).value_or(QByteArray()));
    QList<int> due;
    for (auto it = typed.rows.cbegin(); it != typed.rows.cend(); ++it)
        if (it.value() <= killedAt - kOnDiskAfterMs)
            due << it.key();
    ASSERT_GE(due.size(), 2) << "the user typed too slowly for the test to judge: " << typed.rows.size();

    const auto expectDue = [&](const test::AlbumOnDisk& d, const char* where) {
        SCOPED_TRACE(where);
        ASSERT_TRUE(d.read);
        for (const int row : due)
            EXPECT_EQ((*d.pictures)[size_t(row - 1)].Title, titleOf(row))
                << "typed " << killedAt - typed.rows.value(row) << " ms before the kill";
        // Nothing that was not typed.
        for (int row = typed.rows.size() + 2; row <= kPictures; ++row)
            EXPECT_EQ((*d.pictures)[size_t(row - 1)].Title, QString()) << row;
    };
    expectDue(test::albumOnDisk(album), "the album's files");
    expectDue(test::albumAtNextStart(album), "the next start");
}
