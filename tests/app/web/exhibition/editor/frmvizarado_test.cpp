// The exhibition site editor as a user drives it: the settings it shows and saves, the
// command row, the picture count and the build with a recording builder.
#include "vizaradofixture.h"

#include "app/dialogs/typedfield.h"
#include "app/foundation/madefiles/maderecord.h"
#include "app/web/exhibition/editor/frmFrameSelect.h"
#include "app/web/exhibition/editor/frmPDSLogo.h"
#include "platform/fs/safewrite.h"
#include "platform/text/cp932.h"
#include "tests/support/madenotes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace zv;
using namespace zv::test::vizarado;

TEST(frmVIZarado, TenPicturesShowTheDefaultsAndCloseWritesThem)
{
    // The number is the album's picture count, as the stored PicCount of 10 shows.
    Editor e(10);
    {
        frmVIZarado w(e.input, e.builder);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("絵の展示ページ作成"));
        EXPECT_EQ(child<QLineEdit>(w, "Text7")->text(), QStringLiteral("全ページ容量 : 0 バイト"));
        EXPECT_EQ(child<QLineEdit>(w, "Text8")->text(), QStringLiteral("pic-"));
        EXPECT_EQ(child<QComboBox>(w, "Combo1_0")->currentText(), QStringLiteral("10"));
        EXPECT_EQ(child<QComboBox>(w, "Combo1_1")->currentText(), QStringLiteral("なし"));
        EXPECT_EQ(child<QLabel>(w, "Label8")->text(), QStringLiteral("650"));
        EXPECT_EQ(child<QComboBox>(w, "Combo3")->currentText(), QStringLiteral("0.50"));
        EXPECT_EQ(w.screenClass(), QStringLiteral("F"));
        // No settings file exists while the window is open: the first write happens at the close.
        EXPECT_FALSE(QFileInfo::exists(e.file()));
        // Command1_Click(2) is the close; leaving the block then destroys the window.
        w.Command1_Click(2);
    }
    auto r = e.stored();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->PdsInfo.PicCount, 10);
    // Ten pictures give pages of eight and two.
    EXPECT_EQ(counts(*r), (std::vector<int>{8, 2}));
    // Saving the settings alone does not mark the album edited.
    EXPECT_FALSE(e.shared.PdsAlbumEdited);

    // p10 deleted: the editor reopens with pages of 8 and 1.
    e.setPictures(9);
    {
        frmVIZarado w(e.input, e.builder);
        EXPECT_EQ(counts(w.records()), (std::vector<int>{8, 1}));
        EXPECT_EQ(child<QComboBox>(w, "Combo1_0")->currentText(), QStringLiteral("9"));
    }
}

// What a killed editor left in the folders it writes (its settings file's folder, the album
// folder, and in the test site and the site the folders their records name) is gone when it
// opens again; every other file there stays, a user's ".zvtmp-" names below the site too.
TEST(frmVIZarado, OpeningRemovesTheTemporariesAKilledRunLeft)
{
    Editor e(4);
    // With a work folder set, the test site lives in its TestRootFolder, which the loop below
    // treats like the real root.
    e.input.WorkFolderPath = test::tempDir() + QStringLiteral("/work");
    QString root;
    {
        frmVIZarado w(e.input, e.builder);
        root = w.records().PdsInfo.RootFolder;
        // The close saves the settings, so root is the root folder the next opening reads back.
        w.Command1_Click(2);
    }
    ASSERT_FALSE(root.isEmpty());
    // The sites as their builds recorded them.
    const QString testRoot = e.input.WorkFolderPath + QStringLiteral("/TestRootFolder");
    for (const QString& site : {testRoot, root}) {
        ASSERT_TRUE(test::writeFile(site + QStringLiteral("/pics/pic-1.html"), "page"));
        // Each site gets one page and a record of everything in it, so the record names pics as a
        // folder the editor wrote; an empty string from RecordMadeFiles is success.
        ASSERT_EQ(RecordMadeFiles(WholeFolderScope(site), test::notesOfEverything(site)), QString());
    }
    // Temporaries: .zvtmp- plus a twelve-character hex string, placed directly in each of the
    // written folders the comment above lists.
    const QStringList left{e.input.AlbSFolder + QStringLiteral("/.zvtmp-0000000a1b2c"),
                           e.input.OpenAlbFolder + QStringLiteral("/.zvtmp-0000003d4e5f"),
                           testRoot + QStringLiteral("/pics/.zvtmp-0000006a7b8c"),
                           root + QStringLiteral("/pics/.zvtmp-0000009d0e1f")};
    // Kept: ordinary files, a folder whose name only starts with .zvtmp-, and a temporary-looking
    // name inside mystuff, a folder no record names.
    const QStringList kept{e.input.OpenAlbFolder + QStringLiteral("/p01.jpg"),
                           root + QStringLiteral("/pics/pic-1.html"),
                           e.input.PdsBaseFolder + QStringLiteral("/.zvtmp-notours/keep.txt"),
                           root + QStringLiteral("/mystuff/.zvtmp-holiday/beach.jpg"),
                           root + QStringLiteral("/mystuff/.zvtmp-0000000a1b2c")};
    for (const QString& f : left + kept)
        ASSERT_TRUE(test::writeFile(f, "x"));
    {
        // Opening the editor alone, with no build or close, must clear the temporaries.
        frmVIZarado w(e.input, e.builder);
        for (const QString& f : left)
            EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
        for (const QString& f : kept)
            EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
    }
}

TEST(frmVIZarado, TypedSettingsAndTheAlbumTitleReachTheFileAndTheAlbum)
{
    Editor e(3);
    {
        frmVIZarado w(e.input, e.builder);
        child<QLineEdit>(w, "Text8")->setText(QStringLiteral("tour-"));
        child<QLineEdit>(w, "Text5")->setText(QStringLiteral("(c) me"));
        EXPECT_FALSE(e.shared.PdsAlbumEdited);
        // Setting the album title marks the album edited at once, before the close.
        w.findChild<QWidget*>(QStringLiteral("Text3"))->setProperty("plainText", QStringLiteral("旅行"));
        EXPECT_TRUE(e.shared.PdsAlbumEdited);
        // The reference size: 7e2 is a number; a word changes nothing.
        auto* label = child<QLabel>(w, "Label8");
        auto* box = child<QLineEdit>(w, "Text6");
        w.show();
        // A click on the size label opens the Text6 box, and Return in it commits the value.
        QTest::mouseClick(label, Qt::LeftButton);
        // 7e2 is read as a number in exponent notation, giving 700.
        box->setText(QStringLiteral("7e2"));
        emit box->returnPressed();
        EXPECT_EQ(label->text(), QStringLiteral("700"));
        QTest::mouseClick(label, Qt::LeftButton);
        // A word is refused and the label keeps 700.
        box->setText(QStringLiteral("big"));
        emit box->returnPressed();
        EXPECT_EQ(label->text(), QStringLiteral("700"));
        // The frame-width mode alternates.
        auto* mode = child<QLabel>(w, "Label10");
        // One click switches the mode from its default to 比例, stored as FrameWidthMode 1.
        QTest::mouseClick(mode, Qt::LeftButton);
        EXPECT_EQ(mode->text(), QStringLiteral("比例"));
        w.Command1_Click(2);
    }
    EXPECT_EQ(e.records.AlbumRecord.AlbTitle, QStringLiteral("旅行"));
    auto r = e.stored();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->PdsInfo.FilePrefix, QStringLiteral("tour-"));
    EXPECT_EQ(r->PdsInfo.CopyrightText, QStringLiteral("(c) me"));
    EXPECT_EQ(r->PdsInfo.ReferenceSize, 700);
    EXPECT_EQ(r->PdsInfo.FrameWidthMode, 1);
}

TEST(frmVIZarado, LoweringThePictureCountAsksAndCancelRestores)
{
    // Twenty pictures give pages of 8, 8 and 4.
    Editor e(20);
    frmVIZarado w(e.input, e.builder);
    auto* combo = child<QComboBox>(w, "Combo1_0");
    test::prompt().queueAnswer(MsgResult::Cancel);
    // setCurrentIndex does not emit activated, so the test emits it by hand as a user's choice
    // would; index 9 is the entry 10.
    combo->setCurrentIndex(9);
    emit combo->activated(9);
    EXPECT_EQ(test::prompt().shown().last().title, QStringLiteral("絵の枚数減少"));
    // Cancel puts the box back to 20 and leaves the pages as they were.
    EXPECT_EQ(combo->currentText(), QStringLiteral("20"));
    EXPECT_EQ(counts(w.records()), (std::vector<int>{8, 8, 4}));

    test::prompt().queueAnswer(MsgResult::OK);
    combo->setCurrentIndex(9);
    emit combo->activated(9);
    EXPECT_EQ(w.records().PdsInfo.PicCount, 10);
    // OK cuts the album to ten pictures, again split 8 and 2.
    EXPECT_EQ(counts(w.records()), (std::vector<int>{8, 2}));
}

TEST(frmVIZarado, BuildRunsChecksSaveAndBuilderThenOpensTheFirstPage)
{
    Editor e(4);
    frmVIZarado w(e.input, e.builder);
    PdsSettings& s = w.records().PdsInfo;
    // A top-link file that exists, so that check does not stop the build.
    s.TopLinkFile = test::tempDir() + QStringLiteral("/top.html");
    test::writeFile(s.TopLinkFile, "<html></html>");

    // The root folder is missing: OK makes it. A bad prefix then stops the build before
    // the save and the builder.
    s.FilePrefix = QStringLiteral("my.album_");
    test::prompt().queueAnswer(MsgResult::OK);
    w.Command1_Click(1);
    EXPECT_TRUE(QFileInfo(s.RootFolder).isDir());
    EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("フォルダ作成確認"));
    EXPECT_TRUE(test::prompt().shownTexts().last().startsWith(
        QStringLiteral("ファイル名の先頭文字がホームページ用として不適当です。")));
    // The prefix check comes before the save, the builder and the page opener: none of them ran.
    EXPECT_TRUE(e.builder.calls.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(e.file()));
    EXPECT_EQ(s.TotalSiteBytes, 0);
    EXPECT_TRUE(e.opener.pages.isEmpty());

    // A failing builder step ends the build where it failed.
    s.FilePrefix = QStringLiteral("pic-");
    // The recording builder fails at the step named here; steps run in the order images,
    // resources, pages and stop at the failing one.
    e.builder.failAt = QStringLiteral("resources");
    w.Command1_Click(1);
    EXPECT_EQ(e.builder.calls, (QStringList{"images", "resources"}));
    // A failed build leaves the site size at 0 and opens no page.
    EXPECT_EQ(s.TotalSiteBytes, 0);
    EXPECT_TRUE(e.opener.pages.isEmpty());

    e.builder.calls.clear();
    e.builder.failAt.clear();
    w.Command1_Click(1);
    EXPECT_EQ(e.builder.calls, (QStringList{"images", "resources", "pages"}));
    EXPECT_EQ(e.builder.screenClass, QStringLiteral("F"));
    // After a full build the site size comes from the builder and is shown with a thousands
    // separator.
    EXPECT_EQ(s.TotalSiteBytes, 3000);
    EXPECT_EQ(child<QLineEdit>(w, "Text7")->text(), QStringLiteral("全ページ容量 : 3,000 バイト"));
    ASSERT_EQ(e.opener.pages.size(), 1);
    // The page opened is the prefix with 1 in the root folder.
    EXPECT_EQ(e.opener.pages[0], s.RootFolder + QStringLiteral("/pic-1.html"));

    // Files the last build recorded: No shows them without building.
    test::writeFile(s.RootFolder + QStringLiteral("/pic-1.html"), "<html></html>");
    // Once files are recorded as made, the next build first asks whether to build again.
    ASSERT_EQ(RecordMadeFiles(WholeFolderScope(s.RootFolder), test::notesOfEverything(s.RootFolder)), QString());
    e.builder.calls.clear();
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::No);
    // No opens the existing first page without calling the builder; Cancel after that neither
    // builds nor opens.
    w.Command1_Click(1);
    EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("再作成確認"));
    EXPECT_TRUE(e.builder.calls.isEmpty());
    EXPECT_EQ(e.opener.pages.size(), 2);
    test::prompt().queueAnswer(MsgResult::Cancel);
    w.Command1_Click(1);
    EXPECT_EQ(e.opener.pages.size(), 2);
}

TEST(frmVIZarado, AWindowAtItsLeastSizeIsAsLargeAfterABuildAsBefore)
{
    Editor e(4);
    frmVIZarado w(e.input, e.builder);
    PdsSettings& s = w.records().PdsInfo;
    s.TopLinkFile = test::tempDir() + QStringLiteral("/top.html");
    test::writeFile(s.TopLinkFile, "<html></html>");
    s.FilePrefix = QStringLiteral("pic-");
    w.show();
    // At its least size the window has no room for the progress bar, which makes it taller.
    w.resize(w.minimumSizeHint());
    QApplication::processEvents();
    const QSize before = w.size();
    test::prompt().queueAnswer(MsgResult::OK); // the root folder is made
    w.Command1_Click(1);
    QApplication::processEvents();
    EXPECT_EQ(e.builder.calls, (QStringList{"images", "resources", "pages"}));
    EXPECT_TRUE(child<QProgressBar>(w, "ProgressBar1")->isHidden());
    // The bar is hidden again and the window's size matches the size before the build, so no
    // height is left over from the bar.
    EXPECT_EQ(w.size(), before) << "no empty band where the bar was";
}

TEST(frmVIZarado, NewAndDeleteAllAskFirst)
{
    Editor e(3);
    {
        frmVIZarado w(e.input, e.builder);
        // A non-default prefix, saved by the close and read back by the next window.
        w.records().PdsInfo.FilePrefix = QStringLiteral("kept-");
        w.Command1_Click(2);
    }
    frmVIZarado w(e.input, e.builder);
    ASSERT_EQ(w.records().PdsInfo.FilePrefix, QStringLiteral("kept-"));
    test::prompt().queueAnswer(MsgResult::Cancel);
    // Command1_Click(0) is New; Cancel keeps the settings.
    w.Command1_Click(0);
    EXPECT_EQ(test::prompt().shown().last().title, QStringLiteral("絵の展示ページ作成"));
    EXPECT_EQ(w.records().PdsInfo.FilePrefix, QStringLiteral("kept-"));
    test::prompt().queueAnswer(MsgResult::OK);
    w.Command1_Click(0);
    // OK restores the default prefix in the window only; the settings file still holds kept- until
    // the close.
    EXPECT_EQ(child<QLineEdit>(w, "Text8")->text(), QStringLiteral("pic-"));
    EXPECT_TRUE(test::readFile(e.file()).contains("kept-")); // the file changes at close

    test::prompt().queueAnswer(MsgResult::Cancel);
    // Command1_Click(4) deletes the settings file after asking; only OK removes it.
    w.Command1_Click(4);
    EXPECT_EQ(test::prompt().shown().last().title, QStringLiteral("絵の展示情報削除"));
    EXPECT_TRUE(QFileInfo::exists(e.file()));
    test::prompt().queueAnswer(MsgResult::OK);
    w.Command1_Click(4);
    EXPECT_FALSE(QFileInfo::exists(e.file()));
}

// A save that fails at the close says why and asks; No keeps the window with its edits,
// and the next close saves them. Yes closes without them and the file stays as it was.
TEST(frmVIZarado, FailedSaveAtCloseIsReportedAndKeepsTheEdits)
{
    Editor e(3);
    {
        frmVIZarado w(e.input, e.builder);
        w.Command1_Click(2);
    }
    const QByteArray before = test::readFile(e.file());
    {
        frmVIZarado w(e.input, e.builder);
        w.show();
        w.records().PdsInfo.FilePrefix = QStringLiteral("new-");
        setWriteFailureForTests(28); // the disk is full
        test::prompt().clear();
        test::prompt().queueAnswer(MsgResult::No);
        w.Command1_Click(2);
        ASSERT_EQ(test::prompt().shown().size(), 1);
        EXPECT_EQ(test::prompt().shown().last().title, QStringLiteral("パラメータ保存"));
        const QString text = test::prompt().shown().last().text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("パラメータを保存中にエラーを起こしました。")))
            << text.toStdString();
        // The message names the settings file's path.
        EXPECT_TRUE(text.contains(e.file())) << text.toStdString();
        EXPECT_TRUE(w.isVisible());
        // The failed save leaves the previous file byte for byte.
        EXPECT_EQ(test::readFile(e.file()), before);
        // With writes working again, the same close saves and hides the window.
        setWriteFailureForTests(0);
        w.Command1_Click(2);
        EXPECT_FALSE(w.isVisible());
    }
    auto r = e.stored();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->PdsInfo.FilePrefix, QStringLiteral("new-"));
    {
        frmVIZarado w(e.input, e.builder);
        w.show();
        const QByteArray saved = test::readFile(e.file());
        w.records().PdsInfo.FilePrefix = QStringLiteral("lost-");
        setWriteFailureForTests(28);
        test::prompt().clear();
        test::prompt().queueAnswer(MsgResult::Yes);
        w.Command1_Click(2);
        setWriteFailureForTests(0);
        EXPECT_FALSE(w.isVisible());
        // Compared with the bytes read after this window opened, so neither opening nor the
        // refused close changed the file.
        EXPECT_EQ(test::readFile(e.file()), saved);
    }
}

TEST(frmVIZarado, LogoButtonsGiveTheirReasons)
{
    struct Case
    {
        const char* what;
        std::function<void(Editor&)> change;
        QString reason;
    };
    // Every refusal ends with this second line after the case's own reason.
    const QString tail = QStringLiteral("\r\nロゴファイルは作成できません。");
    const std::vector<Case> cases{
        {"write-protected", [](Editor& e) { e.records.AlbumRecord.ReadOnlyAlb = true; },
         QStringLiteral("このアルバムは書き込み禁止に設定されています。") + tail},
        {"opened read-only", [](Editor& e) { e.input.AlbumOpenMode = QStringLiteral("ReadOnly"); },
         QStringLiteral("このアルバムはリードオンリーで開かれています。") + tail},
        {"opened temporarily", [](Editor& e) { e.input.AlbumOpenMode = QStringLiteral("Temporary"); },
         QStringLiteral("このアルバムはテンポラリーオープンされています。") + tail},
        {"no such folder", [](Editor& e) { e.input.OpenAlbFolder += QStringLiteral("/gone"); },
         QStringLiteral("このアルバムは書き込みできないドライブです。") + tail},
        {"300 pictures", [](Editor& e) { e.setPictures(300); },
         QStringLiteral("このアルバムには画像枚数が 300 あり、\r\nこのプログラムの制限数を超えるので、") + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor e(3);
        // Each case starts from a fresh three-picture editor and changes one thing before the
        // window is built.
        c.change(e);
        frmVIZarado w(e.input, e.builder);
        test::prompt().clear();
        w.Command4_Click(0);
        ASSERT_EQ(test::prompt().shown().size(), 1);
        EXPECT_EQ(test::prompt().shown()[0].title, QStringLiteral("ロゴファイル作成"));
        // The whole text is compared, so the reason and the tail must match exactly, CR LF
        // included.
        EXPECT_EQ(test::prompt().shown()[0].text, c.reason);
    }
}

TEST(frmVIZarado, HelpGoesToThePageOpener)
{
    Editor e(2);
    frmVIZarado w(e.input, e.builder);
    w.Command1_Click(3);
    ASSERT_EQ(e.opener.pages.size(), 1);
    // The help page is opened from the program folder through the page opener.
    EXPECT_EQ(e.opener.pages[0], e.input.ProgramFolder + QStringLiteral("/VIZaradoHelp.htm"));
    // The help file that the path names is present in the source tree's data folder.
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral(ZV_SOURCE_DIR "/data/VIZaradoHelp.htm")));
}

TEST(frmVIZarado, WithoutALogoPictureThePreviewsShowTheProgramsOwnLogos)
{
    Editor e(3);
    // Points the program folder at the source data folder, where the previews find the program's
    // own logos.
    e.input.ProgramFolder = QStringLiteral(ZV_SOURCE_DIR "/data");
    frmVIZarado w(e.input, e.builder);
    w.show();
    for (const char* name : {"Image1", "Image2"}) {
        const QPixmap shown = child<QLabel>(w, name)->pixmap();
        ASSERT_FALSE(shown.isNull()) << name;
        EXPECT_GT(shown.width(), shown.height()) << name; // the wide name plate
    }
    // "なし" chosen again in the list shows the logo the pages will carry.
    child<QLabel>(w, "Image2")->clear();
    auto* combo = child<QComboBox>(w, "Combo1_2");
    ASSERT_EQ(combo->itemText(0), QStringLiteral("なし"));
    combo->setCurrentIndex(0);
    // activated is emitted by hand because setCurrentIndex does not emit it; 0 in DispLogoPicNo
    // means no logo picture.
    emit combo->activated(0);
    EXPECT_FALSE(child<QLabel>(w, "Image2")->pixmap().isNull());
    EXPECT_EQ(w.records().PdsInfo.DispLogoPicNo, 0);
}

TEST(frmVIZarado, ReadyMadeFrameChoiceRunsTheChooserForTheMarkedPictures)
{
    Editor e(4);
    e.input.ProgramFolder = QStringLiteral(ZV_SOURCE_DIR "/data");
    frmVIZarado w(e.input, e.builder);
    w.resize(1000, 700);
    w.show();
    child<QTabWidget>(w, "SSTab1")->setCurrentIndex(2);
    auto* g = child<FlexGrid>(w, "MSFlexGrid2");
    auto* list = child<QListWidget>(w, "List2");
    // Pictures 2 and 3 (indexes 1 and 2) start with frame picture 2, so the change to 0 below is
    // visible.
    w.records().PdsPictures[1].FramePicNo = 2;
    w.records().PdsPictures[2].FramePicNo = 2;

    // Cancelled: nothing changes.
    w.setFrameChooserHook([](frmFrameSelect& chooser) { chooser.reject(); });
    pressCell(g, 2, 3);
    emit list->itemClicked(list->item(0));
    EXPECT_EQ(w.records().PdsPictures[1].FramePicNo, 2);

    // Confirmed with shape 6 for pictures 2 and 3 (the list on row 2, Shift on row 3).
    w.setFrameChooserHook([](frmFrameSelect& chooser) {
        chooser.findChild<QPushButton*>(QStringLiteral("Image1_6"))->click();
        chooser.confirm();
    });
    pressCell(g, 2, 3);
    // A Shift-press on row 3, with the list opened from row 2, marks pictures 2 and 3; grid row r
    // holds picture index r − 1.
    g->pressAt(g->colPos(3) + 10, g->rowPos(3) + 10, 1, 1);
    g->releaseAt(g->colPos(3) + 10, g->rowPos(3) + 10, 1, 1);
    emit list->itemClicked(list->item(0));
    for (int i : {1, 2}) {
        EXPECT_EQ(w.records().PdsPictures[size_t(i)].FramePicNo, 0) << i;
        EXPECT_EQ(w.records().PdsPictures[size_t(i)].FrameShape, 6) << i;
        EXPECT_EQ(g->textMatrix(i + 1, 3), QStringLiteral("既製"));
    }
    // Pictures outside the marked range keep the default shape 3.
    EXPECT_EQ(w.records().PdsPictures[0].FrameShape, 3);
    EXPECT_EQ(w.records().PdsPictures[3].FrameShape, 3);
}

TEST(frmVIZarado, AMadeLogoBecomesTheSitesLogoAndClosesTheEditor)
{
    Editor e(12);
    frmVIZarado w(e.input, e.builder);
    // A rejected maker saves no logo, and since the editor stays open no settings file is written.
    w.setLogoMakerHook([](frmPDSLogo& maker) { maker.reject(); });
    w.Command4_Click(0);
    EXPECT_FALSE(w.LogoSaved());
    EXPECT_FALSE(QFileInfo::exists(e.file()));

    w.setLogoMakerHook([](frmPDSLogo& maker) { maker.create(); });
    // With twelve pictures the new logo is pic-13.gif, and the shared logo count goes to 1.
    w.Command4_Click(1);
    EXPECT_TRUE(w.LogoSaved());
    EXPECT_EQ(e.shared.PdsLogoN, 1);
    EXPECT_TRUE(QFileInfo::exists(e.input.OpenAlbFolder + QStringLiteral("/pic-13.gif")));
    auto r = e.stored(); // the close saved the settings with the new logo
    ASSERT_TRUE(r);
    // The new logo's picture number and file become the site's display logo.
    EXPECT_EQ(r->PdsInfo.DispLogoPicNo, 13);
    EXPECT_EQ(r->PdsInfo.DispLogoFile, QStringLiteral("pic-13.gif"));
}

// A fresh account has no documents folder: OK to the question makes the default root with
// every folder above it, and a folder that cannot be made is named with the reason.
TEST(frmVIZarado, TheDefaultRootIsMadeWithItsParentsOrTheFolderThatFailedIsNamed)
{
    {
        Editor e(2);
        // A documents folder that does not exist yet, under a fresh home.
        e.input.PdsBaseFolder = test::tempDir() + QStringLiteral("/freshhome/Documents");
        frmVIZarado w(e.input, e.builder);
        PdsSettings& s = w.records().PdsInfo;
        // The default root is My HomePages in the base folder, and it is set even though no folder
        // exists.
        ASSERT_EQ(s.RootFolder, e.input.PdsBaseFolder + QStringLiteral("/My HomePages"));
        s.TopLinkFile = test::tempDir() + QStringLiteral("/top.html");
        test::writeFile(s.TopLinkFile, "<html></html>");
        s.FilePrefix = QStringLiteral("pic-");
        test::prompt().clear();
        test::prompt().queueAnswer(MsgResult::OK);
        w.Command1_Click(1);
        EXPECT_TRUE(QFileInfo(s.RootFolder).isDir());
        EXPECT_EQ(e.builder.calls, (QStringList{"images", "resources", "pages"}));
        ASSERT_EQ(e.opener.pages.size(), 1);
    }
    Editor e(2);
    QFile::remove(e.file()); // the settings saved above name the root made there
    // A plain file where a parent folder must be makes the folder creation fail.
    const QString blocker = test::tempDir() + QStringLiteral("/plainfile");
    test::writeFile(blocker, "not a folder");
    e.input.PdsBaseFolder = blocker + QStringLiteral("/Documents");
    frmVIZarado w(e.input, e.builder);
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::OK);
    w.Command1_Click(1);
    // Two messages: the creation question, then the error.
    ASSERT_EQ(test::prompt().shown().size(), 2);
    const auto& failed = test::prompt().shown()[1];
    EXPECT_EQ(failed.title, QStringLiteral("フォルダ作成エラー"));
    EXPECT_TRUE(
        failed.text.startsWith(blocker + QStringLiteral("/Documents\r\nのフォルダを作成できませんでした。\r\n")))
        << failed.text.toStdString();
    EXPECT_GT(failed.text.size(),
              (blocker + QStringLiteral("/Documents\r\nのフォルダを作成できませんでした。\r\n")).size())
        << "the system's reason follows";
    // A failed folder creation stops the build before the builder and the opener.
    EXPECT_TRUE(e.builder.calls.isEmpty());
    EXPECT_TRUE(e.opener.pages.isEmpty());
}

// Enter typed in a text box of the settings tab takes the box's value and presses no button:
// no button of the editor is a default button (the root folder's 参照 once was).
TEST(frmVIZarado, EnterInASettingsBoxTakesTheValueAndPressesNoButton)
{
    Editor e(2);
    frmVIZarado w(e.input, e.builder);
    w.show();
    QStringList pressed;
    // No push button is the default, and each click is logged, so any button that Enter pressed
    // would show up.
    for (QPushButton* b : w.findChildren<QPushButton*>()) {
        EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
        QObject::connect(b, &QPushButton::clicked, [&pressed, b] { pressed << b->objectName(); });
    }
    auto* prefix = child<QLineEdit>(w, "Text8");
    prefix->setFocus();
    prefix->clear();
    QTest::keyClicks(prefix, QStringLiteral("tour-"));
    // Return in the prefix box stores FilePrefix at once, without the close.
    QTest::keyClick(prefix, Qt::Key_Return);
    EXPECT_EQ(w.records().PdsInfo.FilePrefix, QStringLiteral("tour-"));

    auto* size = child<QLineEdit>(w, "Text6");
    QTest::mouseClick(child<QLabel>(w, "Label8"), Qt::LeftButton);
    size->setFocus();
    size->clear();
    QTest::keyClicks(size, QStringLiteral("720"));
    // Key_Enter is the keypad key, tested beside Return above; the size reaches both the label and
    // the settings.
    QTest::keyClick(size, Qt::Key_Enter);
    EXPECT_EQ(child<QLabel>(w, "Label8")->text(), QStringLiteral("720"));
    EXPECT_EQ(w.records().PdsInfo.ReferenceSize, 720);

    // Neither key pressed a button, and the window is still open.
    EXPECT_TRUE(pressed.isEmpty()) << pressed.join(u' ').toStdString();
    EXPECT_TRUE(w.isVisible());
    w.Command1_Click(2);
}

// Every typed setting that goes into the site's information file, given a character CP932
// cannot hold (an emoji, an é, as in "/tmp/x/Café site" or "Café Müller"): the character
// is left out as it is given, named with the field in a note beside the box (no message
// box), the rest kept and stored; the close then saves every edit of the session without a
// complaint.
struct TypedSetting
{
    // box is the line edit's object name; field is the label the note must name.
    const char* box;
    const char* field;
};

class VIZaradoTypedText : public ::testing::TestWithParam<std::tuple<TypedSetting, const char*>>
{
};

TEST_P(VIZaradoTypedText, IsLeftOutAtEntryAndTheEditsAreSaved)
{
    // bad is one character in UTF-8, an emoji or é.
    const auto [typed, bad] = GetParam();
    const QString character = QString::fromUtf8(bad);
    const bool prefixField = QLatin1String(typed.box) == QLatin1String("Text8");
    Editor e(3);
    {
        frmVIZarado w(e.input, e.builder);
        w.show();
        // Another edit of the session: the file prefix (or, for the prefix, the copyright).
        child<QLineEdit>(w, prefixField ? "Text5" : "Text8")
            ->setText(prefixField ? QStringLiteral("(c) 野家") : QStringLiteral("tour-"));
        auto* box = child<QLineEdit>(w, typed.box);
        ASSERT_NE(box, nullptr);
        const QString before = box->text();
        test::prompt().clear();
        // The refused character sits inside the added text: /Caf, the character, then a space and
        // site.
        box->setText(before + QStringLiteral("/Caf") + character + QStringLiteral(" site"));
        EXPECT_TRUE(test::prompt().shown().isEmpty()) << test::prompt().shownTexts().join('|').toStdString();
        const QString text = ShownTypedNote(box);
        EXPECT_TRUE(text.contains(QString::fromUtf8(typed.field))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("「") + character + QStringLiteral("」"))) << text.toStdString();
        // Only the refused character is gone; everything else given stays.
        EXPECT_EQ(box->text(), before + QStringLiteral("/Caf site"));
        test::prompt().clear();
        w.Command1_Click(2);
        // The close saves without a message, since the refused character is no longer in the box.
        EXPECT_TRUE(test::prompt().shown().isEmpty()) << test::prompt().shownTexts().join('|').toStdString();
    }
    auto r = e.stored();
    ASSERT_TRUE(r);
    if (prefixField)
        EXPECT_EQ(r->PdsInfo.CopyrightText, QStringLiteral("(c) 野家"));
    else
        EXPECT_EQ(r->PdsInfo.FilePrefix, QStringLiteral("tour-"));
    // The file is written in CP932, so the other edit is looked for as its CP932 bytes; toCp932
    // returns an optional, dereferenced here because both texts can be encoded.
    EXPECT_TRUE(test::readFile(e.file()).contains(
        *toCp932(prefixField ? QStringLiteral("(c) 野家") : QStringLiteral("tour-"))));
}

// Four boxes times two characters: eight runs.
INSTANTIATE_TEST_SUITE_P(Settings, VIZaradoTypedText,
                         ::testing::Combine(::testing::Values(TypedSetting{"Text1", "ルートフォルダ"},
                                                              TypedSetting{"Text2", "トップリンクファイル"},
                                                              TypedSetting{"Text8", "ファイル名の先頭文字"},
                                                              TypedSetting{"Text5", "著作権記述"}),
                                            ::testing::Values("😀", "é")));

// A documents folder the information file cannot hold gives no default root: the build
// asks for one instead of failing to save.
TEST(frmVIZarado, ADefaultRootTheFileCannotHoldIsLeftEmpty)
{
    Editor e(3);
    // é cannot be held by the information file, so this base folder gives no default root.
    e.input.PdsBaseFolder = test::tempDir() + QStringLiteral("/rené");
    QDir().mkpath(e.input.PdsBaseFolder);
    frmVIZarado w(e.input, e.builder);
    EXPECT_EQ(child<QLineEdit>(w, "Text1")->text(), QString());
    test::prompt().clear();
    // With the root empty, the close still saves without a message.
    w.Command1_Click(2);
    EXPECT_TRUE(test::prompt().shown().isEmpty()) << test::prompt().shownTexts().join('|').toStdString();
    EXPECT_TRUE(QFileInfo::exists(e.file()));
}
