#pragma once
// The kill tests' fixture: the albums every run starts from, an operation of the real main
// window run in a child process that stops itself at a chosen step (as kill -9 would), the
// next start, and the check that every picture is in exactly one place with its title and
// comment. Included by one test file each (its helpers live in an unnamed namespace, one copy
// a test program).

#include "app/foundation/internaltrash.h"
#include "app/foundation/journal/operationjournal.h"
#include "app/foundation/startupvalues.h"
#include "app/foundation/versionnumbers.h"
#include "app/mainwindow/fileops/AlbumTransferCommand.h"
#include "app/mainwindow/fileops/FolderOperations.h"
#include "app/mainwindow/fileops/PictureTransfer.h"
#include "app/mainwindow/fileops/ShellOperations.h"
#include "app/mainwindow/navigation/AlbumOpening.h"
#include "app/mainwindow/navigation/clsListView.h"
#include "app/mainwindow/shell/frmMainFolderOperations.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "app/mainwindow/shell/frmMainPictureEdits.h"
#include "app/mainwindow/shell/frmMainPictureTransfer.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "control/IORVI.h"
#include "control/album/ORVI.h"
#include "control/base/albuminfofiles.h"
#include "control/base/infofileoptions.h"
#include "platform/fs/fileops.h"
#include "platform/fs/safewrite.h"
#include "tests/app/mainwindow/fileops/albumcommandfixture.h"
#include "tests/app/mainwindow/fileops/startinchild.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/app/testcontrol.h"
#include "tests/support/handover.h"
#include "tests/support/loopdisk.h"
#include "tests/support/othermount.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>

#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <iostream>

namespace zv::test {
namespace {

enum class Op { PictureMove, TrashDelete, AlbumMove, FolderMerge, FolderMove, TrashRestore, FolderCopy };
// Kill: as kill -9; DiskFull: every later write finds the disk full; Detach: the drive mounted
// on g_detachFolder is detached (a lazy unmount), the folder it was mounted on left standing.
enum class Stop { Kill, DiskFull, Detach };

long g_steps = 0;
long g_stopAt = -1;
bool g_writeFailed = false;
Stop g_stop = Stop::Kill;
QString g_detachFolder;
// Called in the child once the operation returned, with the window it ran in (nothing: none).
std::function<void(frmMain&, const QString& run)> g_afterOperation;

// A folder where the run stops (as kill -9 would) at the step when a temporary of the program
// stands in it for the nth time; empty: none.
QString g_killWhenTemporaryIn;
int g_temporarySeen = 0;
int g_killAtTemporary = 0;

bool holdsTemporary(const QString& folder)
{
    return !QDir(folder)
                .entryList({QStringLiteral(".zvtmp-*")}, QDir::AllEntries | QDir::Hidden | QDir::System)
                .isEmpty();
}

void onStep()
{
    if (!g_killWhenTemporaryIn.isEmpty() && holdsTemporary(g_killWhenTemporaryIn) &&
        ++g_temporarySeen == g_killAtTemporary)
        ::raise(SIGKILL);
    if (++g_steps != g_stopAt)
        return;
    if (g_stop == Stop::Kill)
        ::raise(SIGKILL);
    if (g_stop == Stop::Detach) {
        ::umount2(QFile::encodeName(g_detachFolder).constData(), MNT_DETACH);
        return;
    }
    setWriteFailureForTests(ENOSPC);
}

// The disk fills up once every file of a tree has left it (the files of a merge moved, its
// information not merged yet).
QString g_fillWhenEmpty;

void fillWhenEmpty()
{
    QDirIterator it(g_fillWhenEmpty, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        if (!QFileInfo(it.next()).isDir() || it.fileInfo().isSymLink())
            return;
    setWriteFailureForTests(ENOSPC);
}

// The drive mounted on g_unplug goes (a lazy unmount, as when it is pulled out, its mount folder
// left) once every file of a tree has left it, before the information of its albums is merged.
QString g_unplug;

void unplugWhenEmpty()
{
    QDirIterator it(g_fillWhenEmpty, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        if (!QFileInfo(it.next()).isDir() || it.fileInfo().isSymLink())
            return;
    if (!g_unplug.isEmpty() && ::umount2(QFile::encodeName(g_unplug).constData(), MNT_DETACH) == 0)
        g_unplug.clear();
}

// Mounts a disk of its own on folder (an overlay, which the program takes for a fixed disk,
// its files kept on the test's other file system). Only where the test runs in a mount
// namespace.
bool mountDisk(const QString& folder)
{
    static int disks = 0;
    const QString keep = otherMount() + QStringLiteral("/disks/%1").arg(++disks);
    for (const char* sub : {"/lower", "/upper", "/work"})
        if (!QDir().mkpath(keep + QLatin1String(sub)))
            return false;
    const QByteArray options =
        QStringLiteral("lowerdir=%1/lower,upperdir=%1/upper,workdir=%1/work,userxattr").arg(keep).toLocal8Bit();
    return ::mount("overlay", QFile::encodeName(folder).constData(), "overlay", 0, options.constData()) == 0;
}

// Puts a disk of its own on folder, holding what the folder held: a card or partition mounted
// where an album is.
bool mountNewDisk(const QString& folder)
{
    const QString held = folder + QStringLiteral(".held");
    if (!QDir().rename(folder, held) || !QDir().mkpath(folder) || !mountDisk(folder))
        return false;
    for (const QString& name :
         QDir(held).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (!copyTree(held + QLatin1Char('/') + name, folder + QLatin1Char('/') + name))
            return false;
    return deleteTree(held).ok();
}

// An operation is pending: its journal in its place, or waiting for its drive beside it.
bool operationPending(const QString& data)
{
    return journalPending(data) || !waitingJournals(data).isEmpty();
}

int envNumber(const char* name, int fallback)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(name, &ok);
    return ok && n > 0 ? n : fallback;
}

QString titleOf(int i)
{
    return QStringLiteral("題名%1").arg(i);
}
QString commentOf(int i)
{
    return QStringLiteral("コメント%1 ") + QString(i % 7, QChar(0x3042));
}

QByteArray hashOf(const QString& path)
{
    return QCryptographicHash::hash(readFile(path), QCryptographicHash::Md5);
}

bool movesFolders(Op op)
{
    return op == Op::FolderMerge || op == Op::FolderMove;
}

// Where the folders a folder move or merge goes to lie: on the other file system when this
// run has one mounted, else beside the others (the moves are then forced across file systems).
QString otherSide(const QString& run)
{
    const QString mounted = otherMount();
    return mounted.isEmpty() ? run : mounted + QLatin1Char('/') + QFileInfo(run).fileName();
}

// The symbolic link a moved folder holds, in a sub-folder of its own, and where it leads.
const QString kLink = QStringLiteral("/links/cover.lnk");
const QString kLinkTarget = QStringLiteral("../L001.jpg");
// A plain file in a plain sub-folder (no album) of a moved folder.
const QString kReadme = QStringLiteral("/docs/readme.txt");
const QByteArray kReadmeBytes = QByteArray("read me first\n").repeated(300);

class KillRecovery : public ::testing::Test
{
protected:
    // The albums every run starts from: the source with its titled pictures, a target
    // album with two pictures of its own, the empty parent of a moved album, and a
    // same-named album on the merge's side with pictures of its own and one of the
    // source's names (a picture the merge replaces).
    void SetUp() override
    {
        pictureCount = envNumber("ZV_KILL_PICTURES", 16);
        points = envNumber("ZV_KILL_POINTS", 5);
        templ = tempDir() + QStringLiteral("/template");
        makeAlbum(templ + QStringLiteral("/src"), QStringLiteral("L"), pictureCount, 0);
        makeAlbum(templ + QStringLiteral("/dst"), QStringLiteral("D"), 2, 1000);
        QDir().mkpath(templ + QStringLiteral("/moved"));
        makeAlbum(templ + QStringLiteral("/merge/src"), QStringLiteral("M"), 3, 2000, 1);
    }

    // replacing: that many pictures named as the source's first ones (ids first + 100 + i).
    void makeAlbum(const QString& folder, const QString& prefix, int n, int first, int replacing = 0)
    {
        auto idOf = [&](const QString& name) {
            return (name.startsWith(prefix) ? first : first + 100) + name.mid(1, 3).toInt();
        };
        for (int i = 1; i <= n + replacing; ++i) {
            const QString name = (i <= n ? prefix : QStringLiteral("L")) +
                                 QStringLiteral("%1.jpg").arg(i <= n ? i : i - n, 3, 10, QChar('0'));
            const int id = idOf(name);
            // Each picture's bytes are its own (a size of its own), so it is found by content.
            const QString path = folder + QLatin1Char('/') + name;
            ASSERT_TRUE(writeFile(path, tinyJpeg(8 + id % 40, 8 + id / 40, 0x1020a0u + unsigned(id) * 0x030507u)));
            original.insert(hashOf(path), id);
            if (i > n)
                replaced.insert(id);
        }
        orvi::ORVI control;
        prepareControl(control, tempDir() + QStringLiteral("/setup-data"), tempDir());
        control.AlbumOpen(folder, true, false);
        ASSERT_TRUE(control.AlbOpened());
        ASSERT_EQ(control.PicN(), n + replacing);
        for (int16_t p = 0; p < n + replacing; ++p) {
            const int id = idOf(control.FileName(p));
            control.setTitle(p, titleOf(id));
            control.setComment(p, commentOf(id));
        }
        ASSERT_TRUE(control.AlbumClose(QString(), QString(), true));
    }

    // One run in a child process: the operation, stopped at step stopAt (-1: never). The
    // child writes how many steps it made and whether the user was told of a failure.
    struct ChildEnd
    {
        bool killed = false;
        long steps = 0;
        bool told = false;
        bool writeFailed = false; // a write of the operation failed
    };
    ChildEnd runChild(Op op, const QString& run, long stopAt, Stop stop, bool crossDevice)
    {
        const QString report = run + QStringLiteral("-report");
        const pid_t pid = ::fork();
        if (pid == 0) {
            g_steps = 0;
            g_stopAt = stopAt;
            g_stop = stop;
            qputenv("XDG_DATA_HOME", (run + QStringLiteral("/xdg")).toLocal8Bit());
            const int shownBefore = int(prompt().shown().size());
            operate(op, run, crossDevice);
            bool told = false;
            for (int i = shownBefore; i < prompt().shown().size(); ++i)
                told = told || prompt().shown()[i].text.contains(QStringLiteral("できません")) ||
                       prompt().shown()[i].text.contains(QStringLiteral("エラー")) ||
                       prompt().shown()[i].text.contains(QStringLiteral("不足"));
            handOver(report, QByteArray::number(qlonglong(g_steps)) + (told ? " told" : " quiet") +
                                 (g_writeFailed ? " failed" : " written"));
            handOver(run + QStringLiteral("-shown"),
                     prompt().shownTexts().mid(shownBefore).join(QLatin1Char('\n')).toUtf8());
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ChildEnd end;
        end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        const QList<QByteArray> words = readFile(report).split(' ');
        if (!end.killed && words.size() == 3) {
            end.steps = words[0].toLong();
            end.told = words[1] == "told";
            end.writeFailed = words[2] == "failed";
        }
        return end;
    }

    // The operation as a user starts it in the main window (runs in the child).
    void operate(Op op, const QString& run, bool crossDevice)
    {
        MainWindowUnderTest m;
        frmMain& w = *m.window;
        if (!w.Form_Load())
            return;
        w.settings().TrashMoveDescription = 0;
        w.settings().NewAlbumMakeDescription = 0;
        auto* nav = w.findChild<frmMainNavigation*>();
        const QString src = run + sourceAlbum;
        // The folders are moved from the tree, with no album open.
        if (!nav || (!movesFolders(op) && nav->opening().OpenAlbum(src, false, false, false) != 0))
            return;
        orvi::IORVI& c = w.ORVI1();
        if (op == Op::TrashRestore) {
            // The pictures the restore brings back went to the trash first, in one piece.
            for (int16_t i = 1; i < c.PicN(); i += 2)
                c.setSelected(i, true);
            w.openAlbum().FocusPicNo = 1;
            prompt().queueAnswer(MsgResult::OK);
            w.menus().item(QStringLiteral("mnuEditDeleteInAlb"))->trigger();
        }
        setForceCrossDeviceForTests(crossDevice);
        setFileStepHookForTests(&onStep);
        g_steps = 0;
        const int failuresBefore = writeFailureCount();
        if (op == Op::PictureMove) {
            QList<int16_t> list;
            for (int16_t i = 0; i < c.PicN(); i += 2)
                list.append(i);
            w.findChild<frmMainPictureTransfer*>()->transfer().MoveCopyDeletePictures(2, int(list.size()), list,
                                                                                      run + targetAlbum);
        } else if (op == Op::TrashDelete) {
            for (int16_t i = 1; i < c.PicN(); i += 2)
                c.setSelected(i, true);
            w.openAlbum().FocusPicNo = 1;
            prompt().queueAnswer(MsgResult::OK);
            w.menus().item(QStringLiteral("mnuEditDeleteInAlb"))->trigger();
        } else if (op == Op::TrashRestore) {
            auto* edits = w.findChild<frmMainPictureEdits*>();
            QList<int> all;
            for (int i = 0; i < edits->trash().TrashN(); ++i)
                all.append(i);
            edits->restoreFromTrash(all);
        } else if (op == Op::FolderMerge) {
            prompt().queueAnswer(MsgResult::Yes); // replace the picture of the same name
            w.findChild<frmMainFolderOperations*>()->operations().MoveCopyDeleteFolder(
                FolderOperations::kMove, src, otherSide(run) + QStringLiteral("/merge"));
        } else if (op == Op::FolderCopy) {
            w.findChild<frmMainFolderOperations*>()->operations().MoveCopyDeleteFolder(FolderOperations::kCopy, src,
                                                                                       run + QStringLiteral("/copies"));
        } else if (op == Op::FolderMove) {
            w.findChild<frmMainFolderOperations*>()->operations().MoveCopyDeleteFolder(
                FolderOperations::kMove, src, otherSide(run) + QStringLiteral("/moved"));
        } else {
            ShellOperations shell(c, w.openAlbum(), w.folders().StockRootFolder);
            RecordingAlbumHost host;
            host.chosenFolder = run + QStringLiteral("/moved");
            AlbumTransferCommand command(c, w.openAlbum(), w.settings(), w.folders(), m.tables.PicExt, shell, host);
            command.mnuAlbumMove_Click();
        }
        // What the window writes when it closes afterwards is not the operation's.
        g_writeFailed = writeFailureCount() != failuresBefore;
        setFileStepHookForTests(nullptr);
        if (g_afterOperation)
            g_afterOperation(w, run);
    }

    // The program's whole start in a child process (the merge's information needs the
    // control): the messages it showed, one a line.
    QStringList startProgram(const QString& run) { return startProgramInChild(run); }

    // The next start's recovery, then every promise checked.
    void startAndCheck(Op op, const QString& run, const QString& what)
    {
        SCOPED_TRACE(what.toStdString());
        const QString data = run + QStringLiteral("/xdg/VELMORAN/Zendravolist");
        const TrashFolders trash = TrashFolders::inDataFolder(data);
        if (movesFolders(op)) {
            const QStringList shown = startProgram(run);
            EXPECT_TRUE(shown.isEmpty()) << "the start says nothing: " << shown.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(QDir(data).entryList({QStringLiteral("OperationJournal.*")}), QStringList());
            EXPECT_EQ(QDir(data + QStringLiteral("/MoveWorkFolder"))
                          .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                      QStringList());
            EXPECT_TRUE(settlePendingOperation(data)) << "nothing is blocked";
        } else {
            const RecoveryReport report =
                recoverAtStart({data, trash, {QStringList{QStringLiteral("jpg")}, 0}, data + "/TmpOpenStockFolder33"});
            EXPECT_FALSE(report.found && !report.finished) << "the journal was dealt with";
        }
        checkPictures(op, run);
    }

    // Every picture once with its record, the link once, and nothing left behind.
    void checkPictures(Op op, const QString& run)
    {
        const QString data = run + QStringLiteral("/xdg/VELMORAN/Zendravolist");
        const TrashFolders trash = TrashFolders::inDataFolder(data);
        EXPECT_FALSE(QFileInfo::exists(journalPath(data)));

        QMap<int, int> seen;
        QStringList albums{run + QStringLiteral("/src"), run + QStringLiteral("/dst"), run + targetAlbum,
                           otherSide(run) + QStringLiteral("/moved/src"),
                           otherSide(run) + QStringLiteral("/merge/src")};
        albums.removeDuplicates();
        for (const QString& folder : std::as_const(albums)) {
            const QString& album = folder;
            if (!QFileInfo(folder).isDir())
                continue;
            orvi::AlbumInfo info;
            auto table = std::make_unique<orvi::PictureTable>();
            bool old = false;
            const int read = orvi::OpenAlbumInfo(folder, info, *table, old);
            const QStringList files = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files);
            if (files.isEmpty() && read < 0)
                continue;
            EXPECT_EQ(read, orvi::kInfoPicInfo3) << album.toStdString() << ": its information is readable";
            for (int i = 0; i < info.PicN; ++i)
                EXPECT_TRUE(files.contains((*table)[size_t(i)].FileName))
                    << album.toStdString() << " lists " << (*table)[size_t(i)].FileName.toStdString()
                    << " without its file";
            for (const QString& name : files) {
                const int id = original.value(hashOf(folder + QLatin1Char('/') + name), -1);
                ASSERT_GE(id, 0) << name.toStdString() << " is none of the pictures";
                ++seen[id];
                int at = -1;
                for (int i = 0; i < info.PicN && at < 0; ++i)
                    if ((*table)[size_t(i)].FileName == name)
                        at = i;
                ASSERT_GE(at, 0) << album.toStdString() << "/" << name.toStdString() << " has no record";
                EXPECT_EQ((*table)[size_t(at)].Title, titleOf(id)) << name.toStdString();
                EXPECT_EQ((*table)[size_t(at)].Comment, commentOf(id)) << name.toStdString();
            }
        }
        TrashNumbers numbers{};
        InternalTrash bin(trash, numbers, PictureTypes{QStringList{QStringLiteral("jpg")}, 0});
        bin.LoadTrashInfo();
        const QStringList trashed = QDir(trash.TrashFolder).entryList({QStringLiteral("*.jpg")}, QDir::Files);
        if (!trashed.isEmpty()) {
            EXPECT_EQ(bin.TrashN(), trashed.size()) << "TrashInfo.afi is readable and lists every picture";
        }
        for (const QString& name : trashed) {
            const int id = original.value(hashOf(trash.TrashFolder + QLatin1Char('/') + name), -1);
            ASSERT_GE(id, 0);
            ++seen[id];
            int at = -1;
            for (int i = 0; i < bin.TrashN() && at < 0; ++i)
                if (InternalTrash::GetTrashFileName(bin.TrashNos()[size_t(i)],
                                                    bin.Entries()[size_t(i)].PicInfo.FileName) == name)
                    at = i;
            ASSERT_GE(at, 0) << name.toStdString() << " has no entry in the trash";
            EXPECT_EQ(bin.Entries()[size_t(at)].PicInfo.Title, titleOf(id));
            EXPECT_EQ(bin.Entries()[size_t(at)].PicInfo.Comment, commentOf(id));
            EXPECT_EQ(bin.Entries()[size_t(at)].OriginFolder, run + QStringLiteral("/src"));
        }
        for (auto it = original.cbegin(); it != original.cend(); ++it) {
            // A picture the merge replaced is gone once the merge began.
            if (replaced.contains(it.value())) {
                EXPECT_LE(seen.value(it.value()), 1) << "picture " << it.value() << " is found at most once";
            } else {
                EXPECT_EQ(seen.value(it.value()), 1) << "picture " << it.value() << " is found once";
            }
        }
        if (op == Op::FolderMerge && !QFileInfo::exists(run + QStringLiteral("/src"))) {
            for (int id : std::as_const(replaced))
                EXPECT_EQ(seen.value(id), 0) << "picture " << id << " was replaced";
        }
        if (movesFolders(op)) {
            // The link is in one place, as a link to where it led.
            const QString moved =
                otherSide(run) + (op == Op::FolderMerge ? QStringLiteral("/merge/src") : QStringLiteral("/moved/src"));
            int links = 0;
            for (const QString& folder : {run + QStringLiteral("/src"), moved}) {
                const QFileInfo link(folder + kLink);
                if (!link.isSymLink())
                    continue;
                ++links;
                char target[256] = {};
                EXPECT_GT(::readlink(QFile::encodeName(link.filePath()).constData(), target, sizeof target - 1), 0);
                EXPECT_EQ(QString::fromUtf8(target), kLinkTarget);
            }
            EXPECT_EQ(links, 1) << "the link is in one place";
            int readmes = 0;
            for (const QString& folder : {run + QStringLiteral("/src"), moved})
                if (QFileInfo::exists(folder + kReadme)) {
                    ++readmes;
                    EXPECT_EQ(readFile(folder + kReadme), kReadmeBytes);
                }
            EXPECT_EQ(readmes, 1) << "the file of the plain sub-folder is in one place";
        }

        for (const QString& side : QSet<QString>{run, otherSide(run)}) {
            QDirIterator all(side, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
            while (all.hasNext()) {
                const QString path = all.next();
                // No name of these trees is a user's of the temporaries' prefix.
                EXPECT_FALSE(isLeftoverName(QFileInfo(path).fileName()) ||
                             QFileInfo(path).fileName().startsWith(QStringLiteral(".zvtmp-")))
                    << path.toStdString() << " was left";
            }
        }
    }

    // A copy of the albums for one run; a folder that is moved holds a link, and a plain
    // sub-folder with a file.
    QString freshRun(Op op, const QString& name)
    {
        const QString dir = tempDir() + QLatin1Char('/') + name;
        EXPECT_TRUE(copyTree(templ, dir));
        if (!mountedAlbum.isEmpty()) {
            EXPECT_TRUE(mountNewDisk(dir + mountedAlbum)) << "a disk mounted on " << mountedAlbum.toStdString();
        }
        if (otherSide(dir) != dir) {
            for (const QString& sub : {QStringLiteral("/merge"), QStringLiteral("/moved")}) {
                EXPECT_TRUE(QDir().mkpath(otherSide(dir)));
                EXPECT_TRUE(copyTree(dir + sub, otherSide(dir) + sub));
                EXPECT_TRUE(deleteTree(dir + sub));
            }
        }
        if (movesFolders(op)) {
            EXPECT_TRUE(QDir().mkpath(dir + QStringLiteral("/src/links")));
            EXPECT_TRUE(QFile::link(kLinkTarget, dir + QStringLiteral("/src") + kLink));
            EXPECT_TRUE(writeFile(dir + QStringLiteral("/src") + kReadme, kReadmeBytes));
        }
        return dir;
    }

    // A folder of a run becomes a drive of its own (a labelled ext4 file system on a loop device)
    // mounted there, holding what it held. Empty when it is, else why it may not be.
    static QString putOnDrive(LoopDisk& disk, const QString& folder, const QString& label = QStringLiteral("ZVCARD"))
    {
        const QString held = folder + QStringLiteral(".held");
        if (!QDir().rename(folder, held))
            return QStringLiteral("rename");
        if (const QString why = disk.mountOn(folder); !why.isEmpty())
            return why;
        if (const QString why = disk.label(label); !why.isEmpty())
            return why;
        for (const QString& name :
             QDir(held).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            if (!copyTree(held + QLatin1Char('/') + name, folder + QLatin1Char('/') + name))
                return QStringLiteral("copy");
        return deleteTree(held).ok() ? QString() : QStringLiteral("delete");
    }

    // A run of the operation killed half-way, with the first list naming the album in its old
    // folder; this version ran before, so the start keeps its lists. prepare: what the run's
    // folders get before the operation (a drive of their own), empty when done, else why not.
    QString killedHalfWayWithAList(Op op, const QString& name,
                                   const std::function<QString(const QString&)>& prepare = {})
    {
        const ChildEnd whole = runChild(op, freshRun(op, name + QStringLiteral("-counted")), -1, Stop::Kill, true);
        EXPECT_GT(whole.steps, 3);
        const QString run = freshRun(op, name);
        if (prepare)
            if (const QString why = prepare(run); !why.isEmpty()) {
                m_unprepared = why;
                return run;
            }
        const QString data = run + QStringLiteral("/xdg/VELMORAN/Zendravolist");
        EXPECT_TRUE(runChild(op, run, whole.steps / 2, Stop::Kill, true).killed);
        EXPECT_TRUE(journalPending(data));
        EXPECT_TRUE(QDir().mkpath(data + QStringLiteral("/ListFolder3")));
        clsListView lists(data);
        lists.ListOpen();
        lists.AddList(0, run + QStringLiteral("/src"), QStringLiteral("旅"), 45000, pictureCount, QString(), 0, 0, 0,
                      0);
        lists.ListClose();
        openRegistry()->setValue(QStringLiteral("Settings/BeforRunVersion"), QString::fromLatin1(kRunningVersion));
        return run;
    }

    // A merge killed half-way as above, the folder it merges into (merge) a drive of its own
    // mounted there; where no such drive may be, m_unprepared says why.
    QString mergeKilledHalfWayOnADrive(LoopDisk& disk, const QString& name)
    {
        if (::geteuid() != 0) {
            m_unprepared = QStringLiteral("loop devices need the administrator");
            return {};
        }
        return killedHalfWayWithAList(Op::FolderMerge, name, [&](const QString& each) {
            return putOnDrive(disk, each + QStringLiteral("/merge"));
        });
    }

    // The whole run of one operation: once to count its steps, then stopped at points
    // spread over them (the first and last steps always among them).
    void exercise(Op op, Stop stop)
    {
        // A folder goes to another file system for real where this test may mount one.
        const bool realDisks = movesFolders(op) && stop == Stop::Kill;
        if (realDisks && otherMount().isEmpty()) {
            switch (rerunThisTestWithOtherMount()) {
            case Rerun::Passed:
                std::cout << "Ran across two real file systems (a tmpfs mounted for the run).\n";
                return;
            case Rerun::Failed:
                ADD_FAILURE() << "the run across two real file systems failed (its output is above)";
                return;
            case Rerun::NotAllowed:
                std::cout << "No file system may be mounted here: the moves are made to cross file systems on one.\n";
                break;
            }
        }
        auto fresh = [&] { return freshRun(op, QStringLiteral("run%1").arg(++runs)); };
        // Moves across file systems (copy, check, delete) make more steps than renames; on two
        // real file systems they cross by themselves.
        const bool mounted = !otherMount().isEmpty();
        const QList<bool> modes =
            op == Op::AlbumMove || movesFolders(op) ? QList<bool>{!mounted} : QList<bool>{true, false};
        QMap<bool, long> total;
        for (bool crossDevice : modes) {
            const QString counted = fresh();
            if (mounted) {
                ASSERT_FALSE(sameFileSystem(counted, otherSide(counted))) << "two file systems";
            }
            const ChildEnd whole = runChild(op, counted, -1, stop, crossDevice);
            ASSERT_FALSE(whole.killed);
            ASSERT_GT(whole.steps, 3) << "the operation ran";
            total[crossDevice] = whole.steps;
            startAndCheck(op, counted, QStringLiteral("uninterrupted"));
        }

        QRandomGenerator random(28 + int(op) * 7 + int(stop));
        const int runPoints = op == Op::FolderMerge  ? std::max(points, mounted ? 60 : 200)
                              : op == Op::FolderMove ? std::max(points, 60)
                                                     : points;
        for (int i = 0; i < runPoints; ++i) {
            const bool crossDevice = modes[i % modes.size()];
            const long steps = total[crossDevice];
            // The first and the last step of each kind of run are always among the points.
            const long stopAt =
                i < 2 * modes.size() ? (i / modes.size() == 0 ? 1 : steps) : 1 + long(random.bounded(quint32(steps)));
            const QString dir = fresh();
            const ChildEnd end = runChild(op, dir, stopAt, stop, crossDevice);
            if (stop == Stop::Kill) {
                EXPECT_TRUE(end.killed) << "stopped at step " << stopAt;
            } else {
                EXPECT_FALSE(end.killed);
                // Whatever failed for the full disk, the user hears of it; only a disk that
                // filled after the operation's last write (its last steps, which free room)
                // leaves nothing to tell.
                EXPECT_TRUE(end.told || !end.writeFailed)
                    << "the user is told (step " << stopAt << " of " << steps << ")";
            }
            startAndCheck(op, dir,
                          QStringLiteral("step %1 of %2%3")
                              .arg(stopAt)
                              .arg(steps)
                              .arg(crossDevice ? QStringLiteral(", across file systems") : QString()));
            if (HasFatalFailure() || ::testing::Test::HasFailure())
                return;
            QDir(dir).removeRecursively();
        }
    }

    // A case that mounts disks of its own runs again where it may (true in that run); where no
    // disk may be mounted it is skipped.
    bool inRunWithDisks()
    {
        if (!otherMount().isEmpty())
            return true;
        switch (rerunThisTestWithOtherMount()) {
        case Rerun::Passed:
            break;
        case Rerun::Failed:
            ADD_FAILURE() << "the run with disks mounted failed (its output is above)";
            break;
        case Rerun::NotAllowed:
            [] { GTEST_SKIP() << "No file system may be mounted here: the case is not tried."; }();
            break;
        }
        return false;
    }

    int runs = 0;
    QString m_unprepared; // why the latest killedHalfWayWithAList could not prepare its run
    QString mountedAlbum; // "/src" or "/dst": the album is a file system mounted on its folder
    // Where the album the operation acts on lies in a run (a case that moves it there first).
    QString sourceAlbum = QStringLiteral("/src");
    // The album a picture move goes into (a folder the move makes where none stands there).
    QString targetAlbum = QStringLiteral("/dst");
    int pictureCount = 24;
    int points = 8;
    QString templ;
    QMap<QByteArray, int> original;
    QSet<int> replaced;
};

} // namespace
} // namespace zv::test
