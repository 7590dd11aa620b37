// Targets a folder or the open album cannot go to, refused in the real main window before
// anything moves: a full drive is told as full (a read-only one keeps its own words), and an
// album is not moved or copied into a system folder (a tmpfs under /dev), where it would open
// without its information.

#include "app/dialogs/frmDirSelectBox.h"
#include "app/mainwindow/fileops/FolderOperations.h"
#include "app/mainwindow/navigation/ProtectedFolders.h"
#include "app/mainwindow/shell/frmMainFolderOperations.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "control/IORVI.h"
#include "control/base/pathhelpers.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/othermount.h"
#include "tests/support/testenv.h"
#include "tests/support/treedigest.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/mount.h>

namespace zv::test {
namespace {

struct Refusal
{
    const char* how; // a menu item of the album, or the folder's move or copy
    const char* title;
    const char* text;
};

class TransferTargets : public ::testing::Test
{
protected:
    // The real window with an album of three pictures open, and a plain folder to move.
    void SetUp() override
    {
        ASSERT_TRUE(main.window->Form_Load());
        main.window->settings().NewAlbumMakeDescription = 0;
        main.window->settings().AlbumCopyDescription = 0;
        album = tempDir() + QStringLiteral("/trip");
        for (int i = 1; i <= 3; ++i)
            ASSERT_TRUE(writeFile(album + QStringLiteral("/P%1.jpg").arg(i), tinyJpeg(8 + i, 8)));
        main.openAtStart(album);
        ASSERT_EQ(main.window->openAlbum().OpenAlbFolder, album);
        folder = tempDir() + QStringLiteral("/papers");
        ASSERT_TRUE(writeFile(folder + QStringLiteral("/a.txt"), "a"));
        albumBefore = treeDigest(album);
    }
    void TearDown() override
    {
        main.window->ORVI1().AlbumClose(QString(), QString(), true);
        main.window->close();
    }

    // The folder chosen in the folder box the album command shows.
    static void chooseFolder(const QString& chosen)
    {
        auto* box = qobject_cast<frmDirSelectBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->findChild<QComboBox*>(QStringLiteral("Combo1"))->setEditText(chosen);
        box->findChild<QPushButton*>(QStringLiteral("Command1(0)"))->click();
        if (box->isVisible())
            box->reject();
    }

    // What one transfer to `target` showed: the last box's title and text.
    std::pair<QString, QString> transfer(const QString& how, const QString& target)
    {
        prompt().clear();
        if (how.startsWith(QLatin1String("mnu"))) {
            QTimer::singleShot(0, [target] { chooseFolder(target); });
            main.window->menus().item(how)->trigger();
        } else {
            main.window->findChild<frmMainFolderOperations*>()->operations().MoveCopyDeleteFolder(
                how == QLatin1String("folder move") ? FolderOperations::kMove : FolderOperations::kCopy, folder,
                target);
        }
        if (prompt().shown().isEmpty())
            return {};
        return {prompt().shown().last().title, prompt().shown().last().text};
    }

    // Nothing moved: the album is open where it was, whole, and the folder is where it was.
    void nothingMoved()
    {
        EXPECT_EQ(main.window->openAlbum().OpenAlbFolder, album);
        EXPECT_TRUE(main.window->ORVI1().AlbOpened());
        EXPECT_EQ(treeDigest(album).keys(), albumBefore.keys());
        EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/a.txt")));
    }

    // Each transfer to the target refused with its box, and nothing moved.
    template <size_t N> void expectRefusals(const Refusal (&refusals)[N], const QString& target)
    {
        for (const Refusal& r : refusals) {
            SCOPED_TRACE(r.how);
            const auto [title, text] = transfer(QString::fromUtf8(r.how), target);
            EXPECT_EQ(title, QString::fromUtf8(r.title));
            EXPECT_EQ(text, QString::fromUtf8(r.text));
            nothingMoved();
        }
    }

    MainWindowUnderTest main;
    QString album;
    QString folder;
    QMap<QString, QByteArray> albumBefore;
};

// A small tmpfs of this test's own, filled up, then made read-only.
TEST_F(TransferTargets, AFullDriveIsToldFullAndAReadOnlyOneReadOnly)
{
    if (otherMount().isEmpty()) {
        switch (rerunThisTestWithOtherMount()) {
        case Rerun::Passed:
            return;
        case Rerun::Failed:
            ADD_FAILURE() << "the run with a file system of its own failed (its output is above)";
            return;
        case Rerun::NotAllowed:
            GTEST_SKIP() << "no file system may be mounted here";
        }
    }
    // The mount namespace outlives a repeat of the test: each run mounts on a folder of its own
    // and takes its mount away again.
    const QTemporaryDir holder(otherMount() + QStringLiteral("/small-XXXXXX"));
    ASSERT_TRUE(holder.isValid());
    const QString small = holder.path();
    ASSERT_EQ(::mount("zvfull", QFile::encodeName(small).constData(), "tmpfs", 0, "size=64k"), 0);
    const struct Unmount
    {
        QByteArray path;
        ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
    } unmount{QFile::encodeName(small)};
    QFile filler(small + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    ASSERT_FALSE(orvi::IsFolderWritable(small)) << "the drive is full";

    const Refusal full[] = {
        {"folder move", "移動先ドライブの空き容量確認", "移動先ドライブの空き容量が不足しています。"},
        {"folder copy", "コピー先ドライブの空き容量確認", "コピー先ドライブの空き容量が不足しています。"},
        {"mnuAlbumMove", "アルバム全体を移動", "このドライブの空き容量は不足しています。"},
        {"mnuAlbumCopy", "アルバム全体をコピー", "このドライブの空き容量は不足しています。"},
    };
    expectRefusals(full, small);

    ASSERT_EQ(::mount(nullptr, QFile::encodeName(small).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    const Refusal readOnly[] = {
        {"folder move", "ドライブがリードオンリーてないか確認", "移動先ドライブは書き込みできません。"},
        {"folder copy", "ドライブがリードオンリーてないか確認", "コピー先のドライブは書き込みできません。"},
        {"mnuAlbumMove", "アルバム全体を移動", "このドライブは書き込み出来ません。"},
    };
    expectRefusals(readOnly, small);
}

// /dev/shm is a tmpfs anyone may write to, and a system folder for the album opening.
TEST_F(TransferTargets, AnAlbumIsNotMovedOrCopiedWhereItWouldOpenWithoutItsInformation)
{
    const QString shm = QStringLiteral("/dev/shm");
    if (!QFileInfo(shm).isDir() || !QFileInfo(shm).isWritable())
        GTEST_SKIP() << "no /dev/shm here";
    ASSERT_FALSE(QFileInfo::exists(shm + QStringLiteral("/trip"))) << "a folder of the album's name is there";
    const struct
    {
        const char* item;
        const char* title;
        const char* first;
    } cases[] = {{"mnuAlbumMove", "アルバム全体を移動", "このフォルダにはアルバムを移動できません。"},
                 {"mnuAlbumCopy", "アルバム全体をコピー", "このフォルダにはアルバムをコピーできません。"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const auto [title, text] = transfer(QString::fromUtf8(c.item), shm);
        EXPECT_EQ(title, QString::fromUtf8(c.title));
        EXPECT_EQ(text, QString::fromUtf8(c.first) + QStringLiteral("\r\n\r\n") + ProtectedFolders::protectedNotice());
        const bool arrived = QFileInfo::exists(shm + QStringLiteral("/trip"));
        EXPECT_FALSE(arrived);
        if (arrived)
            QDir(shm + QStringLiteral("/trip")).removeRecursively();
        nothingMoved();
    }
}

} // namespace
} // namespace zv::test
