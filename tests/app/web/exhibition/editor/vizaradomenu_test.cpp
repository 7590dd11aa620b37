// The exhibition site editor as a user reaches it: the menu item of the real main window
// on the open album; the album title typed into the editor reaches the album.
#include "app/mainwindow/shell/mainmenus.h"
#include "app/toolwindows.h"
#include "app/web/exhibition/editor/frmVIZarado.h"
#include "control/IORVI.h"
#include "platform/grid/flexgrid.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>

using namespace zv;

// Ten pictures p01.jpg to p10.jpg. The menu item runs the editor modally, so the queued lambda
// runs inside its loop: it reads page 1's thumbnail count, types a title and closes. After the
// close the settings file exists in the album's s folder and the title has reached ORVI1.
TEST(VIZaradoMenu, TheMenuItemOpensTheEditorOnTheOpenAlbum)
{
    const QString album = test::tempDir() + QStringLiteral("/Trip");
    for (int i = 1; i <= 10; ++i)
        test::writeFile(album + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QLatin1Char('0')), test::tinyJpeg(32, 24));
    test::MainWindowUnderTest p;
    registerToolWindows(*p.window);
    ASSERT_TRUE(p.window->Form_Load());
    p.window->settings().NewAlbumMakeDescription = 0;
    p.openAtStart(album);
    ASSERT_EQ(p.window->openAlbum().OpenAlbFolder, album);

    QString count;
    // Queued before the trigger, so it fires once the modal editor is running. If the active modal
    // widget is not the editor, nothing is done and count stays empty.
    QTimer::singleShot(0, [&] {
        if (auto* editor = qobject_cast<frmVIZarado*>(QApplication::activeModalWidget())) {
            count = editor->findChild<QComboBox*>(QStringLiteral("Combo1_0"))->currentText();
            editor->findChild<QPlainTextEdit*>(QStringLiteral("Text3"))->setPlainText(QStringLiteral("旅の絵"));
            editor->close();
        }
    });
    p.window->menus().item(QStringLiteral("mnuVIZarado"))->trigger();
    EXPECT_EQ(count, QStringLiteral("10"));
    EXPECT_TRUE(QFileInfo::exists(p.window->openAlbum().AlbSFolder + QStringLiteral("/pdsinfo.afi")));
    EXPECT_EQ(p.window->ORVI1().AlbTitle(), QStringLiteral("旅の絵"));
    // No box shown during the run may contain this text.
    EXPECT_FALSE(test::prompt().shownTexts().join(QString()).contains(QStringLiteral("組み込まれていません")));
}

// Pressing picture 2's thumbnail on the comment tab writes one page per screen class (E, F, L)
// into WorkFolderPath/TestRootFolder. The list is read while the editor is still open, and the
// folder is gone after the close.
TEST(VIZaradoMenu, ATestPageIsWrittenIntoTheWorkFolderAndGoesWhenTheEditorCloses)
{
    const QString album = test::tempDir() + QStringLiteral("/Sea");
    for (int i = 1; i <= 3; ++i)
        test::writeFile(album + QStringLiteral("/p%1.jpg").arg(i), test::tinyJpeg(320, 240, 0x2050a0u * i));
    test::MainWindowUnderTest p;
    registerToolWindows(*p.window);
    ASSERT_TRUE(p.window->Form_Load());
    p.window->settings().NewAlbumMakeDescription = 0;
    p.openAtStart(album);
    ASSERT_EQ(p.window->openAlbum().OpenAlbFolder, album);
    const QString root = p.window->folders().WorkFolderPath + QStringLiteral("/TestRootFolder");

    QStringList pages;
    QTimer::singleShot(0, [&] {
        auto* editor = qobject_cast<frmVIZarado*>(QApplication::activeModalWidget());
        if (!editor)
            return;
        editor->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(3);
        auto* g = editor->findChild<FlexGrid*>(QStringLiteral("MSFlexGrid3"));
        // The centre of row 2, column 1, in the grid's own coordinates.
        const int x = g->colPos(1) + g->colWidth(1) / 2, y = g->rowPos(2) + g->rowHeight(2) / 2;
        g->pressAt(x, y);
        g->releaseAt(x, y);
        pages = QDir(root).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
        editor->close();
    });
    p.window->menus().item(QStringLiteral("mnuVIZarado"))->trigger();
    // On failure the boxes shown are printed, one per line.
    EXPECT_EQ(pages, (QStringList{QStringLiteral("pic-2E.html"), QStringLiteral("pic-2F.html"),
                                  QStringLiteral("pic-2L.html")}))
        << test::prompt().shownTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(QFileInfo::exists(root));
}
