// The program killed (kill -9) with the exhibition site editor open: the album title, the
// pictures' titles (one still being typed in its cell) and a comment typed in the editor are in
// the album's own files, as the editor's close would have left them, and the next start opens
// the album with them.
#include "app/dialogs/frmTextInput.h"
#include "app/toolwindows.h"
#include "app/web/exhibition/editor/frmVIZarado.h"
#include "control/IORVI.h"
#include "tests/app/dialogs/dialogtest.h"
#include "tests/app/mainwindow/killwithwindowopen.h"
#include "tests/support/gridclicks.h"
#include "tests/support/rerun.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace zv;

namespace {

const QString kAlbumTitle = QStringLiteral("湖畔の旅 Lac");
const QString kTitle1 = QStringLiteral("Cafe du Lac");
const QString kTitle2 = QStringLiteral("湖の朝"); // typed, its cell not left
const QString kComment = QStringLiteral("夕方の港");

// Types as the user does, the keys going where the focus is.
void typeHere(QWidget& window, const QString& text)
{
    QWidget* focus = window.focusWidget();
    ASSERT_NE(focus, nullptr);
    test::typeInto(focus, text);
}

void typeIntoEditor(QWidget& window)
{
    auto& editor = static_cast<frmVIZarado&>(window);
    auto* tabs = editor.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    // The comment, in its dialog: the keys go into its text as it opens.
    tabs->setCurrentIndex(3);
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<frmTextInput*>(QApplication::activeModalWidget());
        if (!box)
            return;
        typeHere(*box, kComment);
        box->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    test::clickCell(*editor.findChild<FlexGrid*>(QStringLiteral("MSFlexGrid3")), 1, 17);
    tabs->setCurrentIndex(0);
    auto* albumTitle = editor.findChild<QPlainTextEdit*>(QStringLiteral("Text3"));
    albumTitle->setFocus();
    albumTitle->selectAll();
    typeHere(editor, kAlbumTitle);
    tabs->setCurrentIndex(2);
    auto* frames = editor.findChild<FlexGrid*>(QStringLiteral("MSFlexGrid2"));
    test::clickCell(*frames, 1, 11);
    typeHere(editor, kTitle1);
    QTest::keyClick(editor.focusWidget(), Qt::Key_Return);
    test::clickCell(*frames, 2, 11);
    typeHere(editor, kTitle2);
}

bool allTyped(const test::AlbumOnDisk& d)
{
    return d.read && d.album.AlbTitle == kAlbumTitle && (*d.pictures)[0].Title == kTitle1 &&
           (*d.pictures)[1].Title == kTitle2 && (*d.pictures)[0].Comment == kComment;
}

// Everything typed, and nothing else changed.
void expectTyped(const test::AlbumOnDisk& d, const char* where)
{
    SCOPED_TRACE(where);
    ASSERT_TRUE(d.read);
    EXPECT_EQ(d.album.AlbTitle, kAlbumTitle);
    EXPECT_EQ((*d.pictures)[0].Title, kTitle1);
    EXPECT_EQ((*d.pictures)[1].Title, kTitle2);
    EXPECT_EQ((*d.pictures)[0].Comment, kComment);
    EXPECT_EQ((*d.pictures)[2].Title, QString());
}

} // namespace

TEST(VIZaradoKill, AKillWithTheEditorOpenLosesNoTitleOrCommentTypedInIt)
{
    if (!test::runsAlone()) {
        EXPECT_EQ(test::rerunThisTestAlone(), test::Rerun::Passed);
        return;
    }
    const QString album = test::folderOfPictures(QStringLiteral("Lac"), 3);
    test::WindowOpenKill run;
    run.album = album;
    run.menuItem = QStringLiteral("mnuVIZarado");
    run.windowName = QStringLiteral("frmVIZarado");
    run.setUp = [](frmMain& window) { registerToolWindows(window); };
    run.type = typeIntoEditor;
    run.typedOnDisk = allTyped;
    expectTyped(test::killWithWindowOpen(run), "the album's files");
    expectTyped(test::albumAtNextStart(album), "the next start");
}
