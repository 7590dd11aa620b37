// The picture commands inside the real main window: a file dropped on the thumbnails (and
// on the window beside them) goes through the drop check, the explanation box and the
// clash question into the album; a clipboard picture pasted on the thumbnails is named in
// frmAddPicNaming and added; the grid, the counter and the caption follow.

#include "app/foundation/starttables.h"
#include "app/foundation/startupvalues.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/frmMainThumbnails.h"
#include "app/mainwindow/shell/frmMainViewing.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "app/mainwindow/thumbnails/thumbnailpane.h"
#include "control/IORVI.h"
#include "tests/app/mainwindow/thumbgridfixture.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QSettings>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace zv {
namespace {

// Gives a short way to the window's album control. Each test here reads the picture count, file
// names and selection through it.
struct Window : test::ThumbGridWindow
{
    orvi::IORVI& orvi() { return window->ORVI1(); }
};

// Presses the named button of the next modal dialog of that object name once it is shown
// (looking for it for a minute at least, which only a dialog that never comes outlasts).
void answerDialog(const QString& dialog, const QString& button, QString* seenText = nullptr, int tries = 1200)
{
    // The dialog opens inside a call that returns only once it closes. So this timer is armed
    // before that call and fires from within the dialog's own event loop. It re-arms itself every
    // 50 ms, and 1200 tries make the minute.
    QTimer::singleShot(50, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        // A modal dialog of another name, or none yet, is passed over rather than answered.
        if (!modal || modal->objectName() != dialog) {
            if (tries > 0)
                answerDialog(dialog, button, seenText, tries - 1);
            return;
        }
        // The offered text is read before the click, because the click closes the dialog.
        if (seenText)
            if (auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("Text1")))
                *seenText = edit->text();
        if (auto* b = modal->findChild<QAbstractButton*>(button))
            b->click();
    });
}

// Sends a drag enter and then a drop of the given local files to one widget, both delivered at
// once rather than queued.
void drop(QWidget* target, const QStringList& files)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& f : files)
        urls << QUrl::fromLocalFile(f);
    data.setUrls(urls);
    // As a real drag does: the enter picks the target that then gets the drop.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A refused enter ends only this helper; the calling test goes on, and its later checks find
    // no picture added.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// The album holds img_0001.jpg and the dropped file is IMG_0001.JPG. The names differ only in case
// yet still count as a clash, so the question offers IMG_0001[1].JPG and the copy is stored under
// that name.
TEST(frmMainPictureCommands, DroppedFileIsAddedUnderANewNameAfterTheClashQuestion)
{
    const QString album = test::tempDir() + QStringLiteral("/album");
    test::writeFile(album + QStringLiteral("/img_0001.jpg"), test::tinyJpeg(64, 48, 0x2040c0));
    const QString source = test::tempDir() + QStringLiteral("/camera/IMG_0001.JPG");
    test::writeFile(source, test::tinyJpeg(64, 48, 0xc04020));
    Window w;
    ASSERT_TRUE(w.open(album));
    ASSERT_EQ(w.orvi().PicN(), 1);
    EXPECT_TRUE(w.window->windowTitle().contains(QStringLiteral("写真枚数:1")));

    // Both answers are set up before the drop. The explanation box is a real dialog answered by
    // the timer, while the clash question goes through the scripted prompt and takes the queued
    // OK.
    answerDialog(QStringLiteral("frmExpMsgBox"), QStringLiteral("OKButton"));
    test::prompt().queueAnswer(MsgResult::OK);
    drop(w.thumbs->pane().picDisplay(), {source});

    // Only the clash question is counted here, since the explanation box is a dialog of its own
    // outside the scripted prompt.
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown().first().title, QStringLiteral("ファイル名重複のチェック"));
    EXPECT_TRUE(test::prompt().shown().first().text.contains(QStringLiteral("IMG_0001.JPG  →  IMG_0001[1].JPG")));
    EXPECT_EQ(test::readFile(album + QStringLiteral("/IMG_0001[1].JPG")), test::readFile(source));
    ASSERT_EQ(w.orvi().PicN(), 2);
    // Index 1 is the second picture: the added one comes after the one already there.
    EXPECT_EQ(w.orvi().FileName(1), QStringLiteral("IMG_0001[1].JPG"));
    EXPECT_TRUE(w.window->windowTitle().contains(QStringLiteral("写真枚数:2")));
    EXPECT_TRUE(w.window->panelText(1).endsWith(QStringLiteral("/2")));

    // A drop beside the thumbnails takes the same way; the explanation box stays away once ticked off.
    w.window->settings().DropFileAddDescription = 0;
    w.thumbs->arrange(false);
    const QString second = test::tempDir() + QStringLiteral("/camera/IMG_0002.JPG");
    test::writeFile(second, test::tinyJpeg(64, 48, 0x20c040));
    test::prompt().clear();
    // IMG_0002.JPG clashes with nothing, so no question is asked and no answer is queued; the
    // empty list checks that.
    drop(w.window.get(), {second});
    EXPECT_TRUE(test::prompt().shown().isEmpty());
    EXPECT_EQ(w.orvi().PicN(), 3);
    EXPECT_TRUE(w.window->windowTitle().contains(QStringLiteral("写真枚数:3")));
}

TEST(frmMainPictureCommands, PastedClipboardPictureIsNamedAndAdded)
{
    const QString album = test::tempDir() + QStringLiteral("/album");
    test::writeFile(album + QStringLiteral("/P1.jpg"), test::tinyJpeg(64, 48, 0x2040c0));
    Window w;
    ASSERT_TRUE(w.open(album));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QGuiApplication::clipboard()->setImage(picture);

    QString proposed;
    // Command1(0) accepts the naming dialog. Its Text1 box is first read into proposed, which then
    // holds the name the dialog offers.
    answerDialog(QStringLiteral("frmAddPicNaming"), QStringLiteral("Command1(0)"), &proposed);
    QWidget* view = w.thumbs->pane().picDisplay();
    // A point 8 pixels in from the view's lower right corner, taken as clear of the single
    // thumbnail.
    const QPointF empty(view->width() - 8, view->height() - 8);
    // A right button press alone, with no release, brings the paste. The naming dialog opens and
    // is answered within this call.
    QMouseEvent press(QEvent::MouseButtonPress, empty, view->mapToGlobal(empty), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view, &press);

    EXPECT_EQ(proposed, QStringLiteral("AddPicFile.jpg"));
    ASSERT_EQ(w.orvi().PicN(), 2);
    EXPECT_EQ(w.orvi().FileName(1), QStringLiteral("AddPicFile.jpg"));
    // The stored file starts with the JPEG start-of-image bytes.
    EXPECT_TRUE(test::readFile(album + QStringLiteral("/AddPicFile.jpg")).startsWith("\xFF\xD8"));
    EXPECT_FALSE(QFileInfo::exists(w.window->folders().DataFolder + QStringLiteral("/TmpPicFile.jpg")));
    EXPECT_TRUE(w.window->windowTitle().contains(QStringLiteral("写真枚数:2")));
}

TEST(frmMainPictureCommands, EditMenuCutAndPasteMoveThePicture)
{
    const QString album = test::tempDir() + QStringLiteral("/album");
    for (int i = 1; i <= 3; ++i)
        test::writeFile(album + QStringLiteral("/P%1.jpg").arg(i), test::tinyJpeg(64, 48, 0x102030u * unsigned(i)));
    Window w;
    ASSERT_TRUE(w.open(album));
    const MainMenus& menus = w.window->menus();
    // Focus numbers count from zero, so 2 is P3.jpg. Setting it directly picks the picture without
    // a click.
    w.window->openAlbum().FocusPicNo = 2;
    menus.item(QStringLiteral("mnuEditCut"))->trigger();
    EXPECT_TRUE(menus.item(QStringLiteral("mnuEditPaste"))->isEnabled());
    w.window->openAlbum().FocusPicNo = 0;
    menus.item(QStringLiteral("mnuEditPaste"))->trigger();
    EXPECT_EQ(w.orvi().FileName(0), QStringLiteral("P3.jpg"));
    EXPECT_FALSE(menus.item(QStringLiteral("mnuEditPaste"))->isEnabled());
    // After the paste, -1 shows that no cut is pending, and the paste item is off again.
    EXPECT_EQ(w.window->shellState().m_CutPicNo, -1);
    menus.item(QStringLiteral("mnuEditAllSelect"))->trigger();
    EXPECT_TRUE(w.orvi().Selected(1));
}

TEST(frmMainPictureCommands, ToolBarAddingLeavesThePicturePaneForTheFileDialog)
{
    const QString album = test::tempDir() + QStringLiteral("/album");
    test::writeFile(album + QStringLiteral("/P1.jpg"), test::tinyJpeg(64, 48, 0x2040c0));
    Window w;
    ASSERT_TRUE(w.open(album));
    // DisplayType 5 with a focus picture opens the full-frame view, checked through the viewing
    // part's state.
    w.window->settings().DisplayType = 5;
    w.window->openAlbum().FocusPicNo = 0;
    w.window->ShowFocusPicture();
    auto* viewing = w.window->findChild<frmMainViewing*>();
    ASSERT_TRUE(viewing && viewing->state().FullFrameShown);

    QAction* add = w.window->tbToolBar()->findChild<QAction*>(QStringLiteral("アルバムに写真を追加"));
    ASSERT_NE(add, nullptr);
    // Armed before the trigger, which waits in the file dialog; Command1(1) cancels it.
    answerDialog(QStringLiteral("frmFileSelectBox"), QStringLiteral("Command1(1)")); // cancelled
    add->trigger();
    EXPECT_FALSE(viewing->state().FullFrameShown);
    EXPECT_TRUE(w.window->findChild<QWidget*>(QStringLiteral("fraFullFrame"))->isHidden());
    EXPECT_EQ(w.orvi().PicN(), 1);
    // Even when cancelled, the command leaves the album folder as the remembered source folder and
    // no busy cursor behind.
    EXPECT_EQ(w.window->settings().m_SrcPhotoDefFolder, album);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace zv
