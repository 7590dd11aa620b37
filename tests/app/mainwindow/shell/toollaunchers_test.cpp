/*
 * Tests ToolLaunchers, the menu commands that open tool windows, against a fake host and a factory
 * whose openers only record the kind of window asked for. Each test builds a launcher from the
 * fixture's control, records, shared state, factory and host, then clicks one or more commands. It
 * checks the recorded openings, the boxes the scripted prompt showed and the host's counters.
 * Tests that open an album close it again at their end.
 */
#include "app/mainwindow/shell/toollaunchers.h"

#include "control/IORVI.h"
#include "control/album/ORVI.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace zv;

namespace {

// Stands in for the main window: each override only records or counts its call, so a test can see
// which host services a launcher used. onReopen, when set, runs inside reopenAlbum.
struct FakeHost : ToolLaunchHost
{
    bool fullFrame = false;
    QStringList helpPages;
    int reopened = 0, menuUpdates = 0, textsChanged = 0;
    std::function<void()> onReopen;

    bool fullFrameShown() const override { return fullFrame; }
    void openHelpPage(const QString& path) override { helpPages.append(path); }
    void albumTextsChanged() override { ++textsChanged; }
    void reopenAlbum() override
    {
        ++reopened;
        if (onReopen)
            onReopen();
    }
    void updateAlbumMenuState() override { ++menuUpdates; }
    // No parent is given, since the factory's openers here ignore it and build no widget.
    QWidget* parentWindow() override { return nullptr; }
};

class Launchers : public ::testing::Test
{
protected:
    // Makes a data folder and a four-picture album under a temporary folder, and points the
    // control at the data folder. It registers an opener for each of the five tool kinds, and each
    // opener appends its kind to opened.
    void SetUp() override
    {
        base = test::tempDir();
        QDir().mkpath(base + QStringLiteral("/data"));
        album = base + QStringLiteral("/album");
        for (int i = 0; i < 4; ++i)
            test::writeFile(album + QStringLiteral("/IMG_%1.jpg").arg(i), test::tinyJpeg(8, 6));
        control.SetCurrentUserFolder(base + QStringLiteral("/data"));
        for (ToolWindow kind : {ToolWindow::PrintMaker, ToolWindow::PageMaker, ToolWindow::HtmlPageMaker,
                                ToolWindow::VIZarado, ToolWindow::DiskBackupMaker})
            factory.registerWindow(kind, [this, kind](ToolRecords&, ToolShared& s, QWidget*) {
                opened.append(kind);
                // Only a VIZarado opening that is the first of all openings sets LogoSaved.
                // TheExhibitionOpensAgainAfterALogoWasSaved expects exactly two openings and one
                // reopen from this.
                if (kind == ToolWindow::VIZarado && opened.size() == 1)
                    s.LogoSaved = true; // the first showing saves a logo picture
            });
    }
    ToolLaunchers launchers()
    {
        // With "/prog" as the program folder, the exhibition's help page without an album is
        // "/prog/VIZaradoHelp.htm".
        return ToolLaunchers(control, records, shared, factory, host, base + "/data", "/prog");
    }

    QString base, album;
    orvi::ORVI control;
    ToolRecords records;
    ToolShared shared;
    ToolWindowFactory factory;
    FakeHost host;
    QList<ToolWindow> opened;
};

} // namespace

TEST_F(Launchers, NothingOpensWhileOnePictureFillsTheWindow)
{
    control.AlbumOpen(album, true);
    ASSERT_TRUE(control.AlbOpened());
    // Every command is tried while one picture fills the window; none may open a window or show a
    // box.
    host.fullFrame = true;
    ToolLaunchers l = launchers();
    l.mnuFilePrintMaker_Click();
    l.mnuFilePagemaker_Click();
    l.mnuToolsPhotopage_Click();
    l.mnuVIZarado_Click();
    l.mnuMakeDiskBackup_Click();
    l.mnuToolsNewPhotopage_Click();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(test::prompt().shown().isEmpty());
    // The new page stays requested for the next continued page.
    EXPECT_TRUE(shared.HtmlPageNew);
    control.AlbumClose(QString(), QString(), true);
}

TEST_F(Launchers, WithoutAnAlbumTheExhibitionShowsItsHelpAndTheBackupOpens)
{
    ToolLaunchers l = launchers();
    l.mnuVIZarado_Click();
    EXPECT_EQ(host.helpPages, QStringList{QStringLiteral("/prog/VIZaradoHelp.htm")});
    l.mnuMakeDiskBackup_Click();
    l.mnuFilePagemaker_Click();
    EXPECT_EQ(opened, (QList<ToolWindow>{ToolWindow::DiskBackupMaker, ToolWindow::PageMaker}));
    EXPECT_EQ(records.SelPicN, 0);
}

TEST_F(Launchers, ANewPageOverAPageBeingEditedAsksFirst)
{
    // A file under HtmlMaker3/originalbum makes the new-page command ask first. No opens nothing
    // and leaves HtmlPageNew false; Yes opens the maker and sets it.
    test::writeFile(base + QStringLiteral("/data/HtmlMaker3/originalbum/a.jpg"), "x");
    ToolLaunchers l = launchers();
    test::prompt().queueAnswer(MsgResult::No);
    l.mnuToolsNewPhotopage_Click();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(shared.HtmlPageNew);
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("新規HTMLページ作成"));
    EXPECT_EQ(test::prompt().shown()[0].buttons, MsgButtons::YesNo);
    test::prompt().queueAnswer(MsgResult::Yes);
    l.mnuToolsNewPhotopage_Click();
    EXPECT_EQ(opened, QList<ToolWindow>{ToolWindow::HtmlPageMaker});
    EXPECT_TRUE(shared.HtmlPageNew);
}

TEST_F(Launchers, TheExhibitionOpensAgainAfterALogoWasSaved)
{
    control.AlbumOpen(album, true);
    ASSERT_TRUE(control.AlbOpened());
    ToolLaunchers l = launchers();
    l.mnuVIZarado_Click();
    // The first opening saved a logo, so the launcher reopened the album and opened the exhibition
    // a second time.
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(host.reopened, 1);
    EXPECT_EQ(host.menuUpdates, 1);
    EXPECT_EQ(host.textsChanged, 0); // nothing edited: nothing written back
    control.AlbumClose(QString(), QString(), true);
}

TEST_F(Launchers, AnEmptyAlbumHasNoExhibition)
{
    const QString empty = base + QStringLiteral("/empty");
    QDir().mkpath(empty);
    control.AlbumOpen(empty, true);
    ASSERT_TRUE(control.AlbOpened());
    // An open album with no pictures gives only the one message and no opening.
    launchers().mnuVIZarado_Click();
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown()[0].text, QStringLiteral("画像ファイルがありません。"));
    control.AlbumClose(QString(), QString(), true);
}
