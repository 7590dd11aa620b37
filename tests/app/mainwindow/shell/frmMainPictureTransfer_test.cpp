// The picture transfer inside the real main window: the Edit menu's marks and their
// release, and thumbnails dragged from the open album and dropped on another album's
// card in the album lists.

#include "app/foundation/starttables.h"
#include "app/foundation/startupvalues.h"
#include "app/mainwindow/navigation/albumlistview.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainLeftPane.h"
#include "app/mainwindow/shell/frmMainNavigation.h"
#include "app/mainwindow/shell/frmMainPictureTransfer.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "control/IORVI.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QSettings>

namespace zv {
namespace {

// Each test gets a shown, started window with expert mode on and the three mark items visible, and
// builds its albums with album(). registry is filled at construction, before SetUp reads the
// startup values from it.
class PictureTransferWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startup.readAtStart(*registry);
        tables.InitTables();
        window = std::make_unique<test::StartedMainWindow>(startup, tables, *registry);
        ASSERT_TRUE(window->Form_Load());
        window->settings().NewAlbumMakeDescription = 0;
        // An expert's Edit menu: the marks and their release are offered.
        window->settings().ExpertMode = 1;
        // The three mark items are also made visible by hand; item() must find each one.
        for (const char* name : {"mnuEditMoveSetMove", "mnuEditMoveSetCopy", "mnuEditReleseSet"})
            item(name)->setVisible(true);
        // The window is shown at a set size so that the album cards have real places under the
        // drag positions.
        window->resize(900, 700);
        window->show();
        nav = window->findChild<frmMainNavigation*>();
        ASSERT_NE(nav, nullptr);
        ASSERT_NE(window->findChild<frmMainPictureTransfer*>(), nullptr);
    }
    void TearDown() override
    {
        if (window) {
            window->Form_Unload();
            window.reset();
        }
    }
    // Makes the folder, even for zero pictures, and writes name_1.jpg to name_N.jpg into it.
    // Returns the folder path.
    QString album(const QString& name, int pictures)
    {
        const QString folder = test::tempDir() + QLatin1Char('/') + name;
        QDir().mkpath(folder);
        for (int i = 1; i <= pictures; ++i)
            test::writeFile(folder + QStringLiteral("/%1_%2.jpg").arg(name).arg(i),
                            test::tinyJpeg(40, 30, 0x204060u * i));
        return folder;
    }
    QAction* item(const char* name) { return window->menus().item(QString::fromLatin1(name)); }

    StartupValues startup;
    std::unique_ptr<QSettings> registry = openRegistry();
    StartTables tables;
    std::unique_ptr<test::StartedMainWindow> window;
    frmMainNavigation* nav = nullptr;
};

TEST_F(PictureTransferWindow, EditMenuMarksPicturesAndReleasesTheMark)
{
    // OpenAlbum returns 0 on success.
    ASSERT_EQ(nav->opening().OpenAlbum(album(QStringLiteral("a"), 2), false, false, false), 0);
    // Marking for copy sets the mode and turns the release item on; releasing clears both.
    item("mnuEditMoveSetCopy")->trigger();
    EXPECT_EQ(window->pendingPaste().MoveSetMode, PendingPasteState::PictureCopy);
    EXPECT_TRUE(item("mnuEditReleseSet")->isEnabled());
    item("mnuEditReleseSet")->trigger();
    EXPECT_EQ(window->pendingPaste().MoveSetMode, PendingPasteState::NoMark);
    EXPECT_FALSE(item("mnuEditReleseSet")->isEnabled());
}

TEST_F(PictureTransferWindow, ThumbnailsDroppedOnAnotherAlbumsCardAreCopiedWithCtrl)
{
    const QString target = album(QStringLiteral("target"), 1);
    const QString source = album(QStringLiteral("source"), 3);
    // The target is opened first and the source last, so the source is the open album.
    ASSERT_EQ(nav->opening().OpenAlbum(target, false, false, false), 0);
    ASSERT_EQ(nav->opening().OpenAlbum(source, false, false, false), 0);
    // Picture 2 counts from zero and is source_3.jpg, the one the drop should copy.
    window->ORVI1().setSelected(2, true);
    window->openAlbum().FocusPicNo = 2;
    // The recently opened list: the source's card first, the target's second.
    auto* pane = window->findChild<frmMainLeftPane*>();
    ASSERT_NE(pane, nullptr);
    pane->cmdListItem_MouseDown(2, Qt::LeftButton);
    AlbumListView* cards = pane->listView();
    ASSERT_NE(cards, nullptr);
    // A left-button drag of the thumbnails is under way.
    window->pendingPaste().thumbnailDragStarting(1);

    QMimeData data;
    data.setData(QStringLiteral("application/x-zendravolist-pictures"), "2");
    const QPointF onSource(50, 50), onTarget(109 + 50, 50);
    QDragEnterEvent enter(onSource.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::ControlModifier);
    // The enter is taken for the list as a whole; each move then decides by the card under its
    // point.
    QApplication::sendEvent(cards, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent overSource(onSource.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                              Qt::ControlModifier);
    QApplication::sendEvent(cards, &overSource);
    EXPECT_FALSE(overSource.isAccepted()); // the open album's own card
    QDragMoveEvent overTarget(onTarget.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                              Qt::ControlModifier);
    QApplication::sendEvent(cards, &overTarget);
    EXPECT_TRUE(overTarget.isAccepted());
    // With Ctrl held, the move picks a copy and records it as the pending operation before any
    // drop.
    EXPECT_EQ(overTarget.dropAction(), Qt::CopyAction);
    EXPECT_EQ(window->pendingPaste().PasteOperation, PendingPasteState::PastePictureCopy);

    // Cancel answers the question asked after the copy, so the target is not opened and the source
    // stays the open album.
    test::prompt().queueAnswer(MsgResult::Cancel); // do not open the target afterwards
    QDropEvent drop(onTarget, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(cards, &drop);
    // The copy may finish only after later events. Up to 20 event rounds are pumped while the file
    // is still missing.
    for (int i = 0; i < 20 && !QFileInfo::exists(target + QStringLiteral("/source_3.jpg")); ++i)
        QApplication::processEvents();
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/source_3.jpg")));
    // Only the selected picture is copied, not the album's first.
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/source_1.jpg")));
    EXPECT_EQ(window->ORVI1().PicN(), 3); // a copy
    // After the drop, no operation is pending.
    EXPECT_EQ(window->pendingPaste().PasteOperation, PendingPasteState::PasteNone);
}

} // namespace
} // namespace zv
