/*
 * Checks the file-select dialog at two levels: the pure rules that split a filter string and
 * decide what an OK press returns, and the live frmFileSelectBox driven through its named child
 * widgets inside execWith. Each fixture test starts from a temporary folder holding three
 * pictures, a text file and a hidden picture, plus a SettingsStore through which the dialog reads
 * and writes its recent list (FBeforePathCount, FBeforePath0). Properties are set before execWith,
 * the lambda acts while the dialog is open, and FileCount, File, Folder and the store are read
 * after it closes.
 */
#include "app/dialogs/fileselectrules.h"
#include "app/dialogs/folderbuttons.h"
#include "app/dialogs/folderlistbox.h"
#include "app/dialogs/frmFileSelectBox.h"
#include "app/dialogs/twips.h"
#include "app/foundation/settingsstore.h"
#include "tests/app/dialogs/dialogtest.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace zv;
using zv::test::child;
using zv::test::execWith;

// Fallback picture pattern: an empty filter becomes a picture entry built from it plus an
// all-files entry, as the third parse row shows.
const QString kPic = QStringLiteral("*.jpg;*.jpeg;*.bmp");

TEST(FileFilter, ParsesDescriptionsAndPatterns)
{
    struct Row
    {
        const char* filter;
        QStringList descriptions;
        QStringList patterns;
    } rows[] = {
        {"JPGファイル(*.jpg)|*.jpg", {QStringLiteral("JPGファイル(*.jpg)")}, {QStringLiteral("*.jpg")}},
        {"HTMLファイル(*.htm;*.html)|*.htm;*.html|すべてのファイル(*.*)|*.*",
         {QStringLiteral("HTMLファイル(*.htm;*.html)"), QStringLiteral("すべてのファイル(*.*)")},
         {QStringLiteral("*.htm;*.html"), QStringLiteral("*.*")}},
        {"",
         {QStringLiteral("画像ファイル(*.jpg;*.jpeg;*.bmp)"), QStringLiteral("すべてのファイル(*.*)")},
         {kPic, QStringLiteral("*.*")}},
        {"説明|*.a|*.b", {QStringLiteral("説明")}, {QStringLiteral("*.a"), QStringLiteral("*.b")}},
    };
    // Each row is parsed with kPic as fallback, and streaming r.filter names a failing row. The
    // last row shows that a trailing pattern without a description still becomes a pattern, so the
    // two lists can differ in length.
    for (const Row& r : rows) {
        const FileFilter f = FileFilter::parse(QString::fromUtf8(r.filter), kPic);
        EXPECT_EQ(f.descriptions, r.descriptions) << r.filter;
        EXPECT_EQ(f.patterns, r.patterns) << r.filter;
    }
    // Each semicolon-separated pattern is tried and case is ignored, so Index.HTML fits *.html.
    EXPECT_TRUE(FileFilter::matches(QStringLiteral("*.htm;*.html"), QStringLiteral("Index.HTML")));
    EXPECT_FALSE(FileFilter::matches(QStringLiteral("*.htm;*.html"), QStringLiteral("a.jpg")));
}

TEST(FileOpenRules, Table)
{
    // Rows whose result folder is cur show that a plain name resolves against the current folder.
    const QString cur = QStringLiteral("/c");
    // selected is the clicked list, recent the chosen recent-list entry, and updateRecent whether
    // the recent list is rewritten.
    struct Row
    {
        const char* what;
        QStringList selected;
        QString nameBox;
        QString recent;
        bool chosen;
        QString folder;
        QStringList files;
        bool updateRecent;
    } rows[] = {
        {"empty name box: cancelled", {}, {}, {}, false, {}, {}, false},
        {"proposed name, no click", {}, QStringLiteral("trim.jpg"), {}, true, cur, {QStringLiteral("trim.jpg")}, false},
        {"clicked files",
         {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")},
         QStringLiteral("A.JPG, b.jpg"),
         {},
         true,
         cur,
         {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")},
         true},
        {"recent entry",
         {},
         QStringLiteral("/r/x.jpg"),
         QStringLiteral("/r/x.jpg"),
         true,
         QStringLiteral("/r"),
         {QStringLiteral("x.jpg")},
         true},
        {"typed over a click",
         {QStringLiteral("a.jpg")},
         QStringLiteral("new.jpg"),
         {},
         true,
         cur,
         {QStringLiteral("new.jpg")},
         false},
    };
    for (const Row& r : rows) {
        // The same selected list is passed as the clicked files and as the last argument. A name
        // box listing them case-insensitively ("A.JPG, b.jpg") counts as the click, while a
        // differing typed name ("new.jpg") wins and leaves the recent list alone.
        const auto res = FileOpenRules::open(r.selected, r.nameBox, r.recent, cur, r.selected);
        EXPECT_EQ(res.chosen, r.chosen) << r.what;
        EXPECT_EQ(res.folder, r.folder) << r.what;
        EXPECT_EQ(res.files, r.files) << r.what;
        EXPECT_EQ(res.updateRecent, r.updateRecent) << r.what;
    }
    // A name climbing out with .. sets refusedName and chooses nothing.
    const auto traversal = FileOpenRules::open({}, QStringLiteral("../escape.jpg"), {}, cur, {});
    EXPECT_TRUE(traversal.refusedName);
    EXPECT_FALSE(traversal.chosen);
}

class frmFileSelectBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = zv::test::tempDir();
        // Every file holds one byte; .hidden.jpg matches *.jpg by pattern, so the expected count
        // of three rests on hidden files being dropped, not on the filter.
        for (const char* n : {"a.jpg", "b.jpg", "c.jpg", "notes.txt", ".hidden.jpg"})
            zv::test::writeFile(folder + QLatin1Char('/') + QString::fromLatin1(n), "x");
    }
    SettingsStore store;
    QString folder;
};

TEST_F(frmFileSelectBoxTest, ThreeFilesChosenWithMultiSelect)
{
    frmFileSelectBox dlg(store, kPic);
    dlg.setInitDir(folder);
    dlg.setMultiSelect(true);
    execWith(dlg, [&] {
        // File1 exists twice: index 1 is the multi-select list shown after setMultiSelect(true),
        // and index 0 is the hidden single-select list.
        QListWidget* list = child<QListWidget>(dlg, "File1", 1);
        EXPECT_TRUE(list->isVisible());
        EXPECT_FALSE(child<QListWidget>(dlg, "File1", 0)->isVisible());
        ASSERT_EQ(list->count(), 3) << "pictures only, hidden ones left out";
        for (int i = 0; i < 3; ++i)
            list->item(i)->setSelected(true);
        // Selecting items fills Combo1 with their names joined by a comma and a space.
        EXPECT_EQ(child<QComboBox>(dlg, "Combo1")->currentText(), QStringLiteral("a.jpg, b.jpg, c.jpg"));
        child<QPushButton>(dlg, "Command1", 0)->click();
    });
    EXPECT_EQ(dlg.FileCount(), 3);
    EXPECT_EQ(dlg.File(2), QStringLiteral("c.jpg"));
    EXPECT_EQ(dlg.Folder(), folder);
    // A multi-file OK stores one recent entry, the first chosen file's full path, and a count of
    // 1.
    EXPECT_EQ(store.GetSettingValue(QStringLiteral("FBeforePath0")).toString(), folder + QStringLiteral("/a.jpg"));
    EXPECT_EQ(store.GetSettingValue(QStringLiteral("FBeforePathCount")).toInt(), 1);
}

TEST_F(frmFileSelectBoxTest, ProposedNameComesBackWithoutTouchingTheRecentList)
{
    frmFileSelectBox dlg(store, kPic);
    dlg.setFilter(QStringLiteral("JPGファイル(*.jpg)|*.jpg"));
    dlg.setInitDir(folder);
    dlg.setFileCount(1);
    dlg.setFile(0, QStringLiteral("trimmed.jpg"));
    execWith(dlg, [&] {
        // A one-pattern filter gives Combo2 exactly one entry.
        EXPECT_EQ(child<QComboBox>(dlg, "Combo2")->count(), 1);
        child<QPushButton>(dlg, "Command1", 0)->click();
    });
    EXPECT_EQ(dlg.FileCount(), 1);
    EXPECT_EQ(dlg.File(0), QStringLiteral("trimmed.jpg"));
    EXPECT_EQ(dlg.Folder(), folder);
    // The default 0 covers an absent key: accepting a proposed name unchanged must not write the
    // recent list.
    EXPECT_EQ(store.GetSettingValue(QStringLiteral("FBeforePathCount"), 0).toInt(), 0);
}

TEST_F(frmFileSelectBoxTest, RecentEntryWinsEvenWithFolderFix)
{
    // Seed one recent entry outside the fixture folder.
    store.SetSettingValue(QStringLiteral("FBeforePathCount"), 1);
    store.SetSettingValue(QStringLiteral("FBeforePath0"), QStringLiteral("/elsewhere/old.jpg"));
    frmFileSelectBox dlg(store, kPic);
    dlg.setInitDir(folder);
    dlg.setFolderFix(true);
    dlg.setMakeFolder(true);
    execWith(dlg, [&] {
        // The dialog's timer fixes the folder a moment after it shows; a loaded machine runs it late.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !child<FolderListBox>(dlg, "Dir1")->isEnabled(); }, 60000))
            << "the folder list was never fixed";
        // With the folder fixed, Command2 buttons 0 and 2 stay hidden despite setMakeFolder(true),
        // and goUp leaves Dir1 where it was.
        EXPECT_FALSE(child<QToolButton>(dlg, "Command2", 0)->isVisible());
        EXPECT_FALSE(child<QToolButton>(dlg, "Command2", 2)->isVisible());
        dlg.folderButtons()->goUp();
        EXPECT_EQ(child<FolderListBox>(dlg, "Dir1")->path(), folder) << "Up does nothing";
        auto* combo = child<QComboBox>(dlg, "Combo1");
        // Index 0 of Combo1 is the seeded recent path, and choosing it overrides the fixed folder
        // with /elsewhere and old.jpg.
        combo->setCurrentIndex(0);
        child<QPushButton>(dlg, "Command1", 0)->click();
    });
    EXPECT_EQ(dlg.Folder(), QStringLiteral("/elsewhere"));
    EXPECT_EQ(dlg.File(0), QStringLiteral("old.jpg"));
}

TEST_F(frmFileSelectBoxTest, CancelCloseAndEmptyNameReturnNothing)
{
    // how 0 presses Command1 button 1, how 1 closes the window, and how 2 presses Command1 button
    // 0 with nothing chosen. All three must leave no files and an empty folder.
    for (int how = 0; how < 3; ++how) {
        frmFileSelectBox dlg(store, kPic);
        dlg.setInitDir(folder);
        execWith(dlg, [&] {
            if (how == 0)
                child<QPushButton>(dlg, "Command1", 1)->click();
            else if (how == 1)
                dlg.close();
            else
                child<QPushButton>(dlg, "Command1", 0)->click();
        });
        EXPECT_EQ(dlg.FileCount(), 0) << how;
        EXPECT_TRUE(dlg.Folder().isEmpty()) << how;
    }
}

TEST_F(frmFileSelectBoxTest, WideningSharesTheExtraWidth)
{
    frmFileSelectBox dlg(store, kPic);
    dlg.setInitDir(folder);
    int dirBefore = 0, dirAfter = 0, comboBefore = 0, comboAfter = 0;
    execWith(dlg, [&] {
        // Sizes are given in twips. The second resize adds 2000 twips of width, of which Dir1
        // should gain half (1000) and Combo1 all 2000, each within a pixel of rounding.
        dlg.resize(twipsToPixels(9750), twipsToPixels(5310));
        dirBefore = child<FolderListBox>(dlg, "Dir1")->width();
        comboBefore = child<QComboBox>(dlg, "Combo1")->width();
        dlg.resize(twipsToPixels(9750 + 2000), twipsToPixels(5310));
        dirAfter = child<FolderListBox>(dlg, "Dir1")->width();
        comboAfter = child<QComboBox>(dlg, "Combo1")->width();
        // Shrinking to 10×10 pixels must still leave the dialog at least as wide as its starting
        // width, checked after it closes.
        dlg.resize(10, 10);
        child<QPushButton>(dlg, "Command1", 1)->click();
    });
    EXPECT_NEAR(dirAfter - dirBefore, twipsToPixels(1000), 1);
    EXPECT_NEAR(comboAfter - comboBefore, twipsToPixels(2000), 1);
    EXPECT_GE(dlg.width(), twipsToPixels(9750));
}
