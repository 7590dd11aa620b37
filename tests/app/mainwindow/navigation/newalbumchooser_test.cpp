// File > New album in the real main window, as a user types a folder into the chooser:
// the typed folder becomes the album; "/" and the home folder itself are refused.

#include "app/dialogs/frmDirSelectBox.h"
#include "app/mainwindow/shell/frmMain.h"
#include "app/mainwindow/shell/mainmenus.h"
#include "control/IORVI.h"
#include "tests/app/mainwindow/mainwindowfixture.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

using namespace zv;

namespace {

// Runs File > New album, typing `typed` into the chooser and pressing 開く; returns the
// folder the chooser showed first.
QString newAlbumTyping(frmMain& window, const QString& typed)
{
    QString shownFirst;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<frmDirSelectBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        auto* combo = box->findChild<QComboBox*>(QStringLiteral("Combo1"));
        shownFirst = combo->currentText();
        combo->setEditText(typed);
        box->findChild<QPushButton*>(QStringLiteral("Command1(0)"))->click();
        if (box->isVisible())
            box->reject();
    });
    window.menus().item(QStringLiteral("mnuFileNew"))->trigger();
    return shownFirst;
}

} // namespace

TEST(NewAlbumChooser, TheTypedFolderBecomesTheAlbumAndRootAndHomeAreRefused)
{
    test::MainWindowUnderTest p;
    ASSERT_TRUE(p.window->Form_Load());
    frmMain& window = *p.window;
    window.settings().NewAlbumMakeDescription = 0;
    const QString typed = test::tempDir() + QStringLiteral("/New Album");
    QDir().mkpath(typed);
    test::writeFile(typed + QStringLiteral("/P1.jpg"), test::tinyJpeg(16, 12));
    test::prompt().queueAnswer(MsgResult::OK); // "already holds pictures: open it?"

    // No album was opened before: the chooser starts in the home folder.
    EXPECT_EQ(newAlbumTyping(window, typed), QDir::homePath());
    ASSERT_TRUE(window.ORVI1().AlbOpened());
    EXPECT_EQ(window.openAlbum().OpenAlbFolder, typed);
    EXPECT_TRUE(QFileInfo::exists(typed + QStringLiteral("/TextPicInfo3.txt")));

    const bool rootHadInformation =
        QFileInfo::exists(QStringLiteral("/sFolder")) || QFileInfo::exists(QStringLiteral("/TextPicInfo3.txt"));
    for (const QString& refused : {QStringLiteral("/"), QDir::homePath()}) {
        SCOPED_TRACE(refused.toStdString());
        test::prompt().clear();
        newAlbumTyping(window, refused);
        EXPECT_EQ(window.openAlbum().OpenAlbFolder, typed); // the open album stays
        ASSERT_FALSE(test::prompt().shown().isEmpty());
        EXPECT_EQ(test::prompt().shown().last().title, QStringLiteral("フォルダ書き込み/削除の制限"));
        EXPECT_FALSE(QFileInfo::exists(QDir::homePath() + QStringLiteral("/sFolder")));
        EXPECT_FALSE(QFileInfo::exists(QDir::homePath() + QStringLiteral("/TextPicInfo3.txt")));
    }
    if (!rootHadInformation) {
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/sFolder")));
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/TextPicInfo3.txt")));
    }
    window.close();
}
