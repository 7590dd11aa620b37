#include "app/backup/frmDiskBackupMaker.h"

#include "app/dialogs/typedfield.h"
#include "app/foundation/settingsstore.h"
#include "platform/drives/fakedriveservice.h"
#include "platform/fs/attributes.h"
#include "platform/fs/safewrite.h"
#include "platform/grid/flexgrid.h"
#include "tests/app/backup/backupfixture.h"
#include "tests/support/treedigest.h"
#include "tests/support/windowgap.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

#include <algorithm>
#include <atomic>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using namespace zv;
using namespace zv::test;

namespace {

const QString kStarted = QStringLiteral("全てのコピーが完成しました(所要時間 : 00:00:");

// One dialog over a stock root with an empty table; explanations are recorded.
struct Backup
{
    QString base = tempDir();
    SettingsStore store;
    DiskBackupInput input;
    std::unique_ptr<frmDiskBackupMaker> dialog;
    QStringList explained;

    Backup()
    {
        input.store = &store;
        input.StockRootFolder = base + "/stock";
        input.types = backupPictureTypes();
        writeStockTable(input.StockRootFolder, {});
        open();
    }
    void open()
    {
        dialog = std::make_unique<frmDiskBackupMaker>(input);
        dialog->setExplainer([this](const QString&, const QString& text) { explained.append(text); });
        dialog->show();
    }
    QLineEdit* text(int i) const { return dialog->findChild<QLineEdit*>(QStringLiteral("Text1_%1").arg(i)); }
    QComboBox* diskSize() const { return dialog->findChild<QComboBox*>(QStringLiteral("Combo1")); }
    QComboBox* order() const { return dialog->findChild<QComboBox*>(QStringLiteral("Combo2")); }
    QCheckBox* thumbs() const { return dialog->findChild<QCheckBox*>(QStringLiteral("Check1")); }
    void click(int i) const { dialog->findChild<QPushButton*>(QStringLiteral("Command1_%1").arg(i))->click(); }
    FlexGrid& grid() const { return *dialog->findChild<FlexGrid*>(QStringLiteral("MSFlexGrid1")); }
    QString cell(int r, int c) const { return grid().textMatrix(r, c); }
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 1; r < grid().rows() - 2; ++r)
            out.append(cell(r, c));
        return out;
    }
    void setInputs(const QString& source, const QString& size, const QString& name, const QString& first, int orderNo)
    {
        text(0)->setText(source);
        diskSize()->setEditText(size);
        text(2)->setText(name);
        text(3)->setText(first);
        order()->setCurrentIndex(orderNo);
    }
    void makeTable() { click(0); }
    void copyTo(const QString& destination)
    {
        text(1)->setText(destination);
        click(1);
    }
};

// The files a copy left, without its record of what it wrote.
QStringList files(const QString& folder)
{
    QStringList out = treeContents(folder).keys();
    out.removeAll(QStringLiteral(".zvmade"));
    return out;
}

} // namespace

TEST(DiskBackupMaker, MakesTheTableAndCopiesEachDiskIntoItsFolder)
{
    Backup b;
    const QString s = makeSixFolderSource(b.base);
    const QString d = b.base + "/D";
    QDir().mkpath(d);
    const auto before = treeContents(s);
    b.setInputs(s, "1", "BK", "998", 3);
    b.makeTable();
    EXPECT_EQ(b.column(1), (QStringList{"BK998", "BK999", "BK000"}));
    EXPECT_EQ(b.column(2), (QStringList{"1", "2", "4"}));
    EXPECT_EQ(b.column(3), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(b.column(4), (QStringList{"f", "a, b", "c, d, e"}));
    EXPECT_EQ(b.column(5), (QStringList{"0.9", "0.8", "0.5"}));
    EXPECT_EQ(b.column(6), (QStringList{"×", "", ""}));
    EXPECT_EQ(b.cell(4, 4), QStringLiteral(" ----  "));
    EXPECT_EQ(b.cell(5, 1), QStringLiteral("合計"));
    EXPECT_EQ(b.cell(5, 3), QStringLiteral("6"));
    EXPECT_EQ(b.cell(5, 5), QStringLiteral("2.2"));
    EXPECT_EQ(b.dialog->panelText(1), QStringLiteral("7/7"));
    EXPECT_TRUE(prompt().shown().isEmpty());

    b.copyTo(d);
    EXPECT_TRUE(prompt().shown().isEmpty()) << prompt().shownTexts().join('|').toStdString();
    EXPECT_EQ(files(d), (QStringList{"BK000/c/p.jpg", "BK000/d/p.jpg", "BK000/e/p.jpg", "BK998/f/p.jpg",
                                     "BK999/a/p.jpg", "BK999/b/p.jpg"}));
    EXPECT_EQ(readFile(d + "/BK999/a/p.jpg"), readFile(s + "/a/p.jpg"));
    EXPECT_EQ(b.column(7), (QStringList{"○", "○", "○"}));
    EXPECT_TRUE(b.dialog->panelText(2).startsWith(kStarted)) << b.dialog->panelText(2).toStdString();
    EXPECT_TRUE(b.dialog->panelText(2).endsWith(QStringLiteral("[時:分:秒])")));
    EXPECT_EQ(b.dialog->panelText(1), QStringLiteral("6/6"));
    EXPECT_EQ(treeContents(s), before);

    // Closing after a complete copy asks nothing and stores the seven settings.
    b.click(4);
    EXPECT_TRUE(prompt().shown().isEmpty());
    EXPECT_FALSE(b.dialog->isVisible());
    expectSevenSettings(b.store, s, d);
    // The next opening shows them again.
    b.open();
    EXPECT_EQ(b.text(0)->text(), s);
    EXPECT_EQ(b.text(1)->text(), d);
    EXPECT_EQ(b.text(3)->text(), QStringLiteral("998"));
    EXPECT_EQ(b.diskSize()->currentText(), QStringLiteral("1"));
}

TEST(DiskBackupMaker, AlbumsCarryTheirInformationAndOnRequestTheirThumbnailsAndCorrections)
{
    ScopedFakeDrives drives;
    Backup b;
    const QString s = b.base + "/S";
    const QString own = makeAlbumFolder(s + "/own", {"a.jpg", "b.jpg"}, 2000);
    writeFile(own + "/rFolder/ajpgr.jpg", jpegOfLength(100));
    writeFile(own + "/pFolder/display.jpg", jpegOfLength(100));
    writeFile(own + "/notes.txt", "not a picture");
    // An album kept in the stock: pictures from the album folder, information from the stock.
    const QString kept = s + "/kept";
    writePictures(kept, {"k.jpg"}, 1000);
    writeAlbumInfo(b.input.StockRootFolder + "/StocFolder0003", {"k.jpg"});
    orvi::StockEntry row;
    row.FolderName = kept;
    row.DriveType = orvi::kFixedDrive;
    row.FolderNo = 3;
    writeStockTable(b.input.StockRootFolder, {row});
    writePictures(s + "/plain", {"x.jpg"}, 1000);

    b.setInputs(s, "650", "BK", "1", 1);
    b.makeTable();
    EXPECT_EQ(b.cell(1, 4), QStringLiteral("plain, own, kept"));
    const QString d = b.base + "/D";
    QDir().mkpath(d);
    b.copyTo(d);
    EXPECT_EQ(b.column(7), (QStringList{"○"}));
    const QStringList copied = files(d);
    for (const char* path : {"BK001/own/a.jpg", "BK001/own/b.jpg", "BK001/own/TextPicInfo3.txt",
                             "BK001/own/sFolder/PicInfo3.afi", "BK001/own/rFolder/ajpgr.jpg", "BK001/kept/k.jpg",
                             "BK001/kept/TextPicInfo3.txt", "BK001/kept/sFolder/PicInfo3.afi", "BK001/plain/x.jpg"})
        EXPECT_TRUE(copied.contains(QString::fromLatin1(path))) << path;
    for (const char* path : {"BK001/own/pFolder/display.jpg", "BK001/own/notes.txt", "BK001/plain/TextPicInfo3.txt"})
        EXPECT_FALSE(copied.contains(QString::fromLatin1(path))) << path;
    EXPECT_EQ(readFile(d + "/BK001/kept/TextPicInfo3.txt"),
              readFile(b.input.StockRootFolder + "/StocFolder0003/TextPicInfo3.txt"));

    // Without the check box the information travels only as its text file. The second
    // copy into the same destination asks before the old disk folders go.
    b.thumbs()->click();
    b.makeTable();
    prompt().queueAnswer(MsgResult::OK);
    b.copyTo(d);
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown()[0].text,
              QStringLiteral("作成するルートフォルダには既にファイルが存在します。\r\n\r\n削除してよろしいですか？"));
    EXPECT_EQ(prompt().shown()[0].defaultButton, 2);
    EXPECT_TRUE(files(d).contains("BK001/own/TextPicInfo3.txt"));
    for (const QString& path : files(d)) {
        EXPECT_FALSE(path.contains("sFolder")) << path.toStdString();
        EXPECT_FALSE(path.contains("rFolder")) << path.toStdString();
    }
}

TEST(DiskBackupMaker, TheSameFolderWrittenAnotherWayOrAFolderAboveOrBelowIsRefused)
{
    Backup b;
    const QString s = makeSixFolderSource(b.base);
    QDir().mkpath(s + "/a/inner");
    QFile::link(s, b.base + "/linkToS");
    const auto before = treeContents(s);
    b.setInputs(s, "650", "BK", "1", 3);
    b.makeTable();
    const QString same = QStringLiteral("作成するルートフォルダが、元のルートフォルダと同じです。");
    const QString below =
        QStringLiteral("作成するルートフォルダが、元のルートフォルダの\r\n下にあります。分けてください。");
    const QString above =
        QStringLiteral("作成するルートフォルダが、元のルートフォルダの\r\n上にあります。分けてください。");
    const struct
    {
        QString destination;
        QString message;
    } cases[] = {
        {s + "/", same},
        {s + "/a/..", same},
        {b.base + "/linkToS", same},
        {s + "/a", below},
        {s + "/a/inner", below},
        {b.base, above},
        {QString(), QStringLiteral("作成するルートフォルダを入力してください。")},
        {b.base + "/missing", QStringLiteral("作成するルートフォルダが見つかりません。")},
        {QStringLiteral("relative/D"), QStringLiteral("作成するルートフォルダが見つかりません。")},
    };
    for (const auto& c : cases) {
        prompt().clear();
        // Were anything asked, the answer would be to delete.
        prompt().queueAnswer(MsgResult::OK);
        b.copyTo(c.destination);
        ASSERT_FALSE(prompt().shown().isEmpty()) << c.destination.toStdString();
        EXPECT_EQ(prompt().shown().size(), 1) << c.destination.toStdString();
        EXPECT_EQ(prompt().shown().last().text, c.message) << c.destination.toStdString();
        EXPECT_EQ(prompt().shown().last().title, QStringLiteral("コピー"));
        EXPECT_EQ(treeContents(s), before) << c.destination.toStdString();
    }
    EXPECT_TRUE(QFileInfo(s + "/a/inner").isDir());
}

TEST(DiskBackupMaker, FreeSpaceMustHoldTheTableAndAHundredMillionBytes)
{
    ScopedFakeDrives drives;
    Backup b;
    const QString s = makeSixFolderSource(b.base);
    const QString d = b.base + "/D";
    QDir().mkpath(d);
    b.setInputs(s, "1", "BK", "998", 3);
    b.makeTable();
    drives.fake.setFreeSpace(2200000 + 100000000 - 1);
    b.copyTo(d);
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown()[0].text, QStringLiteral("空き容量が不足しています。"));
    EXPECT_TRUE(files(d).isEmpty());
    prompt().clear();
    drives.fake.setFreeSpace(2200000 + 100000000);
    b.copyTo(d);
    EXPECT_TRUE(prompt().shown().isEmpty());
    EXPECT_EQ(files(d).size(), 6);
}

TEST(DiskBackupMaker, AlbumsOfOneDiskWithTheSameNameArriveNumbered)
{
    Backup b;
    const QString s = b.base + "/S";
    writePictures(s + "/2004/Trip", {"a.jpg"}, 3000);
    writePictures(s + "/2005/Trip", {"b.jpg"}, 2000);
    writePictures(s + "/2006/trip", {"c.jpg"}, 1000);
    const QString d = b.base + "/D";
    QDir().mkpath(d);
    b.setInputs(s, "650", "BK", "1", 3);
    b.makeTable();
    b.copyTo(d);
    EXPECT_EQ(files(d), (QStringList{"BK001/Trip(2)/b.jpg", "BK001/Trip/a.jpg", "BK001/trip(3)/c.jpg"}));
    // The completion names the renamed albums.
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_TRUE(prompt().shown()[0].text.contains(s + "/2005/Trip"));
    EXPECT_TRUE(prompt().shown()[0].text.contains(QStringLiteral("BK001/Trip(2)")));
    EXPECT_TRUE(prompt().shown()[0].text.contains(QStringLiteral("BK001/trip(3)")));
    EXPECT_EQ(b.column(7), (QStringList{"○"}));
}

TEST(DiskBackupMaker, AFailedStepEndsTheCopyNamingThePathAndLeavesTheSourceAlone)
{
    Backup b;
    const QString s = makeSixFolderSource(b.base);
    const QString d = b.base + "/D";
    QDir().mkpath(d);
    const auto before = treeContents(s);
    b.setInputs(s, "1", "BK", "998", 3);
    b.makeTable();
    // Something takes the name of the second disk's first album folder meanwhile.
    b.dialog->setStepHook([&] {
        if (QFileInfo(d + "/BK999").isDir() && !QFileInfo::exists(d + "/BK999/a"))
            writeFile(d + "/BK999/a", "in the way");
    });
    b.copyTo(d);
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown()[0].title, QStringLiteral("コピー"));
    EXPECT_TRUE(prompt().shown()[0].text.contains(d + "/BK999/a")) << prompt().shown()[0].text.toStdString();
    // ... and the system's reason.
    EXPECT_TRUE(prompt().shown()[0].text.contains(QString::fromLocal8Bit(std::strerror(EEXIST))));
    EXPECT_EQ(b.column(7), (QStringList{"○", "", ""}));
    EXPECT_EQ(b.dialog->panelText(2), QStringLiteral("コピーできませんでした。"));
    EXPECT_EQ(treeContents(s), before);
    // A copy that did not finish leaves the closing question.
    prompt().clear();
    prompt().queueAnswer(MsgResult::Cancel);
    b.click(4);
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown()[0].title, QStringLiteral("終了確認"));
    EXPECT_TRUE(b.dialog->isVisible());
}

// The completion text of one copy never stands over a later copy that failed (a full disk,
// or refused before it began) or was stopped: the status bar says what became of it.
TEST(DiskBackupMaker, AFailedOrStoppedCopyAfterACompleteOneSaysWhatHappened)
{
    Backup b;
    const QString s = makeSixFolderSource(b.base);
    const QString d = b.base + "/D";
    QDir().mkpath(d);
    b.setInputs(s, "1", "BK", "998", 3);
    b.makeTable();
    b.copyTo(d);
    ASSERT_TRUE(b.dialog->panelText(2).startsWith(kStarted));

    prompt().clear();
    prompt().queueAnswer(MsgResult::OK); // empty the destination
    setWriteFailureForTests(ENOSPC);
    b.copyTo(d);
    setWriteFailureForTests(0);
    EXPECT_EQ(b.dialog->panelText(2), QStringLiteral("コピーできませんでした。"));
    EXPECT_TRUE(prompt().shownTexts().join('|').contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
        << prompt().shownTexts().join('|').toStdString();

    prompt().clear();
    prompt().queueAnswer(MsgResult::OK);
    b.dialog->setStepHook([&] {
        if (QFileInfo::exists(d + "/BK998/f/p.jpg"))
            b.click(2);
    });
    b.copyTo(d);
    b.dialog->setStepHook({});
    EXPECT_EQ(b.dialog->panelText(2), QStringLiteral("コピーを中止しました。"));

    // A copy refused before it begins (the destination inside the source) says so too.
    b.copyTo(s + "/a");
    EXPECT_EQ(b.dialog->panelText(2), QStringLiteral("コピーできませんでした。"));
}

TEST(DiskBackupMaker, StopDuringTheCopyKeepsTheFinishedDisksUnshown)
{
    Backup b;
    const QString s = makeSixFolderSource(b.base);
    const QString d = b.base + "/D";
    QDir().mkpath(d);
    b.setInputs(s, "1", "BK", "998", 3);
    b.makeTable();
    int steps = 0;
    b.dialog->setStepHook([&] {
        // While the copy runs a second table making and the help are ignored.
        if (++steps == 2) {
            b.click(0);
            b.click(3);
        }
        if (QFileInfo::exists(d + "/BK999/a/p.jpg"))
            b.click(2);
    });
    b.copyTo(d);
    EXPECT_TRUE(prompt().shown().isEmpty());
    EXPECT_EQ(b.dialog->table().diskCount(), 3);
    EXPECT_EQ(b.dialog->table().m_DiskDone, (QList<bool>{true, false, false}));
    EXPECT_EQ(b.column(7), (QStringList{"", "", ""}));
    EXPECT_FALSE(QFileInfo::exists(d + "/BK000"));
    EXPECT_FALSE(b.dialog->busy());
    // Stop while idle does nothing; a new copy starts from the first disk again.
    b.dialog->setStepHook({});
    b.click(2);
    prompt().queueAnswer(MsgResult::OK);
    b.copyTo(d);
    EXPECT_EQ(b.column(7), (QStringList{"○", "○", "○"}));
}

TEST(DiskBackupMaker, ADestinationIsEmptiedOfEarlierDiskFoldersOnlyWhenTheUserAgrees)
{
    Backup b;
    const QString s = makeSixFolderSource(b.base);
    const QString d = b.base + "/D";
    writeFile(d + "/.hiddenfile", "hidden");
    b.setInputs(s, "650", "BK", "1", 3);
    b.makeTable();
    // Hidden files only: used as it is.
    b.copyTo(d);
    EXPECT_TRUE(prompt().shown().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(d + "/BK001/f/p.jpg"));
    // The earlier disk folder the copy recorded asks; Cancel ends without a word and deletes
    // nothing but the temporary a stopped copy left in a folder the record proves its own.
    const auto earlier = treeContents(d);
    const QString part = d + "/BK001/" + temporaryNameBeside("x").section('/', -1);
    writeFile(part, "part");
    prompt().queueAnswer(MsgResult::Cancel);
    b.copyTo(d);
    EXPECT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(treeContents(d), earlier);
    EXPECT_FALSE(QFileInfo::exists(part));
    // OK replaces it; the hidden file of someone else stays.
    prompt().clear();
    prompt().queueAnswer(MsgResult::OK);
    b.copyTo(d);
    EXPECT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(files(d).size(), 7); // the six pictures and the hidden file
    EXPECT_EQ(readFile(d + "/.hiddenfile"), QByteArray("hidden"));

    // Anything else visible is the user's: the copy is refused, naming it and why, and
    // nothing is deleted unless the user moves it to the desktop trash.
    QFile::link(s, b.base + "/linkToSource");
    const struct
    {
        const char* entry;
        const char* plant;
    } foreign[] = {
        {"old", "old/keep.txt"},                  // a folder of another name
        {"notes.txt", "notes.txt"},               // a file
        {"BK002", "BK002/keep.txt"},              // a disk name holding a file
        {"BK003", "BK003/album/inner/keep.txt"},  // an album holding a folder of its own
        {"BK1", "BK1/album/keep.jpg"},            // not a disk name
        {"BK004", nullptr},                       // a link named as a disk
        {"BK001/f/mine.jpg", "BK001/f/mine.jpg"}, // a file put among the copy's
    };
    const auto source = treeContents(s);
    for (const auto& c : foreign) {
        const QString entry = d + "/" + QString::fromLatin1(c.entry);
        if (c.plant)
            writeFile(d + "/" + QString::fromLatin1(c.plant), "mine");
        else
            QFile::link(s, entry);
        const auto before = treeContents(d);
        prompt().clear();
        prompt().queueAnswer(MsgResult::Cancel);
        b.copyTo(d);
        ASSERT_EQ(prompt().shown().size(), 1) << c.entry;
        EXPECT_TRUE(prompt().shown()[0].text.contains("  " + entry + "\r\n")) << prompt().shown()[0].text.toStdString();
        EXPECT_EQ(prompt().shown()[0].title, QStringLiteral("コピー"));
        EXPECT_EQ(prompt().shown()[0].defaultButton, 2);
        EXPECT_EQ(treeContents(d), before) << c.entry;
        if (c.plant && QFileInfo(entry).isDir())
            QDir(entry).removeRecursively();
        else if (c.plant)
            QFile::remove(entry);
        else
            QFile::remove(entry);
    }
    EXPECT_EQ(treeContents(s), source);
}

// A file the user puts among the copy's while it copies is not recorded as the copy's: the
// next copy is refused naming it and it stays. Everything the copy wrote is recorded, the
// folders where empty ones stood before too (made anew): once the user's file is gone the
// next copy replaces it all after its usual question.
TEST(DiskBackupMaker, AFileTheUserPutsIntoTheCopyWhileItRunsIsNotRecorded)
{
    Backup b;
    const QString s = makeSixFolderSource(b.base);
    const QString d = b.base + "/D";
    QDir().mkpath(d + "/BK001/f/old");
    b.setInputs(s, "650", "BK", "1", 3);
    b.makeTable();
    const QString mine = d + "/BK001/f/mine.jpg";
    b.dialog->setStepHook([&] {
        if (QFileInfo(d + "/BK001/f").isDir() && !QFileInfo::exists(mine))
            writeFile(mine, "mine");
    });
    b.copyTo(d);
    b.dialog->setStepHook({});
    ASSERT_TRUE(QFileInfo::exists(d + "/BK001/f/p.jpg"));
    ASSERT_EQ(readFile(mine), QByteArray("mine"));

    prompt().clear();
    prompt().queueAnswer(MsgResult::Cancel);
    b.copyTo(d);
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_TRUE(prompt().shown()[0].text.contains("  " + mine + "\r\n")) << prompt().shown()[0].text.toStdString();
    EXPECT_EQ(readFile(mine), QByteArray("mine"));

    QFile::remove(mine);
    prompt().clear();
    prompt().queueAnswer(MsgResult::OK);
    b.copyTo(d);
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_TRUE(
        prompt().shown()[0].text.startsWith(QStringLiteral("作成するルートフォルダには既にファイルが存在します。")))
        << prompt().shown()[0].text.toStdString();
    EXPECT_EQ(files(d).size(), 6);
}

// A backup whose permissions the user changed since (chmod -R before handing it on changes the
// change time of everything it holds): every file the copy made is refused, in one question that
// lists them by why, instead of one copy refused per file. Cancel changes nothing; OK moves
// them to the desktop trash, from where the user can take them back, and the copy goes on.
TEST(DiskBackupMaker, AllOfAChangedBackupIsRefusedInOneQuestionThatOffersTheDesktopTrash)
{
    Backup b;
    const QString s = makeSixFolderSource(b.base);
    const QString d = b.base + "/D";
    QDir().mkpath(d);
    b.setInputs(s, "650", "BK", "1", 3);
    b.makeTable();
    b.copyTo(d);
    ASSERT_TRUE(QFileInfo::exists(d + "/BK001/f/p.jpg"));
    const QStringList copied = files(d);
    ASSERT_EQ(copied.size(), 6);
    // chmod -R a+r: the same bits, a new change time (the clock moves on first).
    QThread::msleep(20);
    QDirIterator it(d, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), QFileInfo(path).isDir() ? 0755 : 0644), 0);
    }
    const auto before = treeContents(d);

    prompt().clear();
    prompt().queueAnswer(MsgResult::Cancel);
    b.copyTo(d);
    ASSERT_EQ(prompt().shown().size(), 1) << prompt().shownTexts().join("|").toStdString();
    const ScriptedPrompt::Shown asked = prompt().shown()[0];
    EXPECT_EQ(asked.title, QStringLiteral("コピー"));
    EXPECT_EQ(asked.buttons, MsgButtons::OKCancel);
    EXPECT_EQ(asked.defaultButton, 2);
    EXPECT_TRUE(asked.text.contains(QStringLiteral("削除できない項目が 6 個あります"))) << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains(QStringLiteral("作成した後で変更されているため、削除できません。（6 個）")))
        << asked.text.toStdString();
    EXPECT_EQ(asked.text.count(QStringLiteral("  ") + d + "/"), 5) << "the first five named";
    EXPECT_TRUE(asked.text.contains(QStringLiteral("…ほか 1 個"))) << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains(QStringLiteral("デスクトップのゴミ箱に移動"))) << asked.text.toStdString();
    EXPECT_EQ(treeContents(d), before);

    prompt().clear();
    prompt().queueAnswer(MsgResult::OK);
    b.copyTo(d);
    EXPECT_EQ(prompt().shown().size(), 1) << prompt().shownTexts().join("|").toStdString();
    EXPECT_EQ(files(d), copied) << "copied anew";
    for (const QString& file : copied)
        EXPECT_EQ(readFile(d + "/" + file), readFile(s + "/" + file.section('/', 1))) << file.toStdString();
    // The six changed copies wait in the trash, each with its bytes.
    QList<QByteArray> trashed = treeContents(desktopTrashFiles()).values();
    QList<QByteArray> sources;
    for (const QString& file : copied)
        sources << readFile(s + "/" + file.section('/', 1));
    std::sort(trashed.begin(), trashed.end());
    std::sort(sources.begin(), sources.end());
    EXPECT_EQ(trashed, sources);
}

// A destination holding folders no copy recorded (the user's own, named as the copy names
// its disks) is emptied only after a question naming it and how much goes, into the desktop
// trash: Cancel keeps every byte, OK copies with the user's files in the trash as they were.
TEST(DiskBackupMaker, AUsersFolderNamedAsADiskGoesOnlyToTheTrashAfterAQuestion)
{
    Backup b;
    const QString s = makeSixFolderSource(b.base);
    const QString d = b.base + "/D";
    writeFile(d + "/BK001/Holiday/photo.jpg", jpegOfLength(3000, 0x445566));
    writeFile(d + "/BK001/Holiday/notes.txt", "my notes");
    const auto mine = treeContents(d);
    b.setInputs(s, "650", "BK", "1", 3);
    b.makeTable();
    prompt().queueAnswer(MsgResult::Cancel);
    b.copyTo(d);
    ASSERT_EQ(prompt().shown().size(), 1);
    const QString asked = prompt().shown()[0].text;
    EXPECT_TRUE(asked.startsWith(d + "\r\n\r\n")) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("ファイル 2 個とフォルダ 2 個をごみ箱に移動"))) << asked.toStdString();
    EXPECT_FALSE(asked.contains(QStringLiteral("既にファイルが存在します"))) << asked.toStdString();
    EXPECT_EQ(prompt().shown()[0].defaultButton, 2);
    EXPECT_EQ(treeContents(d), mine);

    prompt().clear();
    prompt().queueAnswer(MsgResult::OK);
    b.copyTo(d);
    EXPECT_EQ(prompt().shown().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(d + "/BK001/f/p.jpg"));
    EXPECT_FALSE(QFileInfo::exists(d + "/BK001/Holiday"));
    EXPECT_EQ(treeContents(desktopTrashFiles()), mine);
}

TEST(DiskBackupMaker, InputsAreCheckedInTurnAndTakenAsTheyPass)
{
    Backup b;
    const QString s = makeSixFolderSource(b.base);
    const QString param = QStringLiteral("パラメータ決定");
    const struct
    {
        QString size, source, name, first;
        QString message;
    } cases[] = {
        {"abc", s, "BK", "1", "ディスク容量が数値ではありません"},
        {"650", "", "BK", "1", "元のルートフォルダを入力してください。"},
        {"650", b.base + "/missing", "BK", "1", "元のルートフォルダが見つかりません。"},
        {"650", "S", "BK", "1", "元のルートフォルダが見つかりません。"},
        {"650", s, "写真写真写", "1", "作成するフォルダの文字数がオーバーしています。"},
        {"650", s, "ABCDEFGHI", "1", "作成するフォルダの文字数がオーバーしています。"},
        {"650", s, "", "1", "作成するフォルダの文字を入力してください。"},
        {"650", s, "BK", "x", "作成するフォルダの番号が数値ではありません。"},
        {"650", s, "BK", "-1", "作成するフォルダの初期番号がオーバーしています。"},
        {"650", s, "BK", "1000", "作成するフォルダの初期番号がオーバーしています。"},
        {"650", s, "a/b", "1", "ディスクのフォルダ名がフォルダ名として不適当です。\r\n名前を変更してください。"},
        {"650", s, ".", "1", "ディスクのフォルダ名がフォルダ名として不適当です。\r\n名前を変更してください。"},
        {"650", s, "..", "1", "ディスクのフォルダ名がフォルダ名として不適当です。\r\n名前を変更してください。"},
        {"650", s, "a:b", "1", "ディスクのフォルダ名がフォルダ名として不適当です。\r\n名前を変更してください。"},
    };
    for (const auto& c : cases) {
        prompt().clear();
        b.setInputs(c.source, c.size, c.name, c.first, 3);
        b.click(0);
        ASSERT_EQ(prompt().shown().size(), 1) << c.message.toStdString();
        EXPECT_EQ(prompt().shown()[0].text, c.message);
        EXPECT_EQ(prompt().shown()[0].title, param);
    }
    // Values are taken as their own checks pass: a bad first number keeps size, source and name.
    prompt().clear();
    b.setInputs(s, "4700", "写真写真", "x", 0);
    b.click(0);
    EXPECT_EQ(b.dialog->m_DiskSize, 4700);
    EXPECT_EQ(b.dialog->m_SrcRootPath, s);
    EXPECT_EQ(b.dialog->m_DiskFolderName, QStringLiteral("写真写真"));
    EXPECT_EQ(b.dialog->m_FolderOderNo, 3);
    EXPECT_EQ(b.dialog->table().diskCount(), 0);
    // Four full-width characters make a table.
    b.text(3)->setText("7");
    b.click(0);
    EXPECT_EQ(b.cell(1, 1), QStringLiteral("写真写真007"));
    EXPECT_EQ(b.dialog->m_FolderOderNo, 0);
    // A table made before stays when the inputs are refused.
    prompt().clear();
    ASSERT_TRUE(QDir().rename(s, s + "moved"));
    b.click(0);
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown()[0].text, QStringLiteral("元のルートフォルダが見つかりません。"));
    EXPECT_EQ(b.dialog->table().diskCount(), 1);
    EXPECT_EQ(b.cell(1, 1), QStringLiteral("写真写真007"));
}

TEST(DiskBackupMaker, FirstOpeningAndTheClosingQuestion)
{
    Backup b;
    EXPECT_EQ(b.dialog->windowTitle(),
              QStringLiteral("ディスクバックアップメーカー(CD-R/DVD-R等に書き込むフォルダを作成する)"));
    for (int i : {0, 1, 2})
        EXPECT_TRUE(b.text(i)->text().isEmpty());
    EXPECT_EQ(b.text(3)->text(), QStringLiteral("1"));
    EXPECT_EQ(b.diskSize()->currentText(), QStringLiteral("650"));
    EXPECT_EQ(b.order()->currentText(), QStringLiteral("サイズ順"));
    EXPECT_TRUE(b.thumbs()->isChecked());
    EXPECT_EQ(b.grid().rows(), 3);
    EXPECT_EQ(b.cell(0, 4), QStringLiteral("アルバム名"));
    EXPECT_EQ(b.cell(1, 4), QStringLiteral(" ----  "));
    EXPECT_EQ(b.cell(2, 3), QStringLiteral("0"));
    EXPECT_EQ(b.cell(2, 5), QStringLiteral("0.0"));

    // The help box has the window's caption and twenty lines.
    b.click(3);
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown()[0].title, b.dialog->windowTitle());
    EXPECT_EQ(prompt().shown()[0].text.split(QStringLiteral("\r\n")).size(), 20);

    // Closing right after opening asks; Cancel keeps the dialog and stores nothing.
    prompt().clear();
    b.text(0)->setText(b.base);
    prompt().queueAnswer(MsgResult::Cancel);
    b.click(4);
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown()[0].text,
              QStringLiteral("まだバックアップファイルが完成していませんが\r\n終了してよろしいですか？"
                             "\r\n\r\nこのまま終了すると再度初めからの作業が必要です。"));
    EXPECT_EQ(prompt().shown()[0].icon, MsgIcon::Information);
    EXPECT_EQ(prompt().shown()[0].defaultButton, 2);
    EXPECT_TRUE(b.dialog->isVisible());
    EXPECT_FALSE(b.store.GetSettingValue("m_FolderOderNo").isValid());
    // Escape asks the same; OK closes and stores the variables, not the typed source.
    prompt().clear();
    prompt().queueAnswer(MsgResult::OK);
    b.dialog->reject();
    EXPECT_EQ(prompt().shown().size(), 1);
    EXPECT_FALSE(b.dialog->isVisible());
    EXPECT_EQ(b.store.GetSettingValue("m_SrcRootPath"), QVariant(QString()));
    EXPECT_EQ(b.store.GetSettingValue("m_DiskSize"), QVariant(0.0));

    // A stored size that is not in the list shows as typed.
    b.store.SetSettingValue("m_DiskSize", 700.0);
    b.store.SetSettingValue("m_FolderOderNo", qint16(1));
    b.store.SetSettingValue("m_IncThumbRot", qint16(0));
    b.open();
    EXPECT_EQ(b.diskSize()->currentText(), QStringLiteral("700"));
    EXPECT_EQ(b.order()->currentText(), QStringLiteral("ﾌｫﾙﾀﾞ名順"));
    EXPECT_FALSE(b.thumbs()->isChecked());
}

// A disk folder name that begins with a dot would make hidden disk folders, which the copy
// leaves alone as nobody's concern (a disk's own trash): it is refused where it is typed, also
// when it comes from the settings, and the user's hidden folder of that name keeps its files.
TEST(DiskBackupMaker, AHiddenDiskFolderNameIsRefusedWhereItIsTyped)
{
    Backup b;
    const QString s = makeSixFolderSource(b.base);
    const QString d = b.base + "/D";
    ASSERT_TRUE(writeFile(d + "/.BK001/AlbA/Aqua.jpg", jpegOfLength(5000, 0x00ffff)));
    ASSERT_TRUE(writeFile(d + "/.BK001/notes.txt", "the user's notes"));
    const auto before = treeContents(d);
    const QString refusal = QStringLiteral("フォルダ名の先頭に「.」は使えません。\r\n"
                                           "先頭が「.」のフォルダは隠しフォルダになります。名前を変更してください。");
    for (const QString& name : {QStringLiteral(".BK"), QStringLiteral(".")}) {
        prompt().clear();
        b.setInputs(s, "650", name, "1", 3);
        b.makeTable();
        ASSERT_EQ(prompt().shown().size(), 1);
        EXPECT_EQ(prompt().shown()[0].text,
                  name == "."
                      ? QStringLiteral("ディスクのフォルダ名がフォルダ名として不適当です。\r\n名前を変更してください。")
                      : refusal);
        EXPECT_EQ(prompt().shown()[0].title, QStringLiteral("パラメータ決定"));
        EXPECT_EQ(b.dialog->table().diskCount(), 0);
    }
    prompt().clear();
    b.copyTo(d);
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown()[0].text, QStringLiteral("配置表作成がされていません。"));
    // Stored by an older version, the name is refused as the table is made.
    b.store.SetSettingValue("m_DiskFolderName", QStringLiteral(".BK"));
    b.open();
    EXPECT_EQ(b.text(2)->text(), QStringLiteral(".BK"));
    prompt().clear();
    b.text(0)->setText(s);
    b.makeTable();
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown()[0].text, refusal);
    EXPECT_EQ(treeContents(d), before);
    // A visible name copies beside the hidden folder, which stays as it was.
    prompt().clear();
    b.setInputs(s, "650", "BK", "1", 3);
    b.makeTable();
    b.copyTo(d);
    EXPECT_TRUE(b.dialog->table().allDone());
    EXPECT_EQ(readFile(d + "/BK001/f/p.jpg"), readFile(s + "/f/p.jpg"));
    EXPECT_EQ(readFile(d + "/.BK001/AlbA/Aqua.jpg"), before.value(".BK001/AlbA/Aqua.jpg"));
    EXPECT_EQ(readFile(d + "/.BK001/notes.txt"), QByteArray("the user's notes"));
}

// The include box's caption stands below its frame's title, whole, in a size that reads.
TEST(DiskBackupMaker, TheIncludeBoxCaptionStandsWholeBelowItsFrameTitle)
{
    Backup b;
    b.dialog->show();
    auto* frame = b.dialog->findChild<QGroupBox*>(QStringLiteral("fraFileSelect"));
    auto* caption = b.dialog->findChild<QLabel*>(QStringLiteral("Check1Caption"));
    ASSERT_TRUE(frame && caption);
    EXPECT_GE(caption->font().pointSizeF(), 8.5);
    const QWidget* box = caption->parentWidget();
    EXPECT_GE(box->y(), QFontMetrics(frame->font()).height()) << "under the frame's title";
    EXPECT_LE(box->geometry().bottom(), frame->height() - 1);
    const QSize need = QFontMetrics(caption->font()).size(0, caption->text());
    EXPECT_LE(need.height(), caption->height());
    EXPECT_LE(need.width(), caption->width());
    EXPECT_GE(caption->text().count(QLatin1Char('\n')), 2) << "three lines";
}

TEST(DiskBackupMaker, ChangesOfTheInputsEmptyTheTableButTheDestinationDoesNot)
{
    Backup b;
    const QString s = makeSixFolderSource(b.base);
    const std::function<void()> changes[] = {
        [&] { b.text(0)->setText(s + "/"); },   [&] { b.text(2)->setText("BX"); },
        [&] { b.text(3)->setText("2"); },       [&] { b.diskSize()->setEditText("4700"); },
        [&] { b.order()->setCurrentIndex(0); }, [&] { b.thumbs()->click(); },
    };
    for (const auto& change : changes) {
        b.setInputs(s, "650", "BK", "1", 3);
        b.makeTable();
        ASSERT_EQ(b.dialog->table().diskCount(), 1);
        b.text(1)->setText(b.base + "/elsewhere");
        EXPECT_EQ(b.dialog->table().diskCount(), 1);
        change();
        EXPECT_EQ(b.dialog->table().diskCount(), 0);
        EXPECT_EQ(b.grid().rows(), 3);
    }
}

TEST(DiskBackupMaker, DisagreeingAndLeftOutFoldersAreExplained)
{
    Backup b;
    const QString s = b.base + "/S";
    QStringList bad;
    for (int i = 0; i < 6; ++i) {
        const QString folder = makeAlbumFolder(s + QStringLiteral("/bad%1").arg(i), {"a.jpg"});
        writePictures(folder, {"unknown.jpg"});
        bad.append(folder);
    }
    b.setInputs(s, "650", "BK", "1", 3);
    b.makeTable();
    ASSERT_EQ(b.explained.size(), 1);
    const QStringList lines = b.explained[0].split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], QStringLiteral("以下のアルバムが、アルバム情報と実在する画像ファイルが一致しません。"));
    EXPECT_EQ(lines.mid(3, 5), bad.mid(0, 5));
    EXPECT_EQ(lines[8], QStringLiteral(" ･･･"));
    EXPECT_EQ(b.dialog->table().diskCount(), 0);

    // Mended, the table is made; a folder of too many pictures is named afterwards.
    for (const QString& folder : bad)
        QFile::remove(folder + "/unknown.jpg");
    QStringList many;
    for (int i = 0; i < 301; ++i)
        many.append(QStringLiteral("p%1.jpg").arg(i));
    writePictures(s + "/many", many);
    b.explained.clear();
    b.makeTable();
    EXPECT_EQ(b.dialog->table().albumCount(), 6);
    ASSERT_EQ(b.explained.size(), 1);
    EXPECT_TRUE(b.explained[0].contains(s + "/many"));
}

TEST(DiskBackupMaker, AStoppedAllocationShowsItsTableButCannotBeCopied)
{
    Backup b;
    const QString s = b.base + "/S";
    makeAlbumFolder(s + "/one", {"a.jpg"}, 100);
    makeAlbumFolder(s + "/two", {"b.jpg"}, 200);
    QFile::remove(s + "/one/TextPicInfo3.txt");
    b.setInputs(s, "650", "BK", "1", 3);
    b.makeTable();
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown()[0].title, QStringLiteral("ディスクへの割り当て"));
    EXPECT_EQ(prompt().shown()[0].text,
              QStringLiteral("以下のアルバム情報ファイルがありません。\r\n\r\n") + s + QStringLiteral("/one\r\n"));
    EXPECT_EQ(b.column(5), (QStringList{"0.0"}));
    prompt().clear();
    QDir().mkpath(b.base + "/D");
    b.copyTo(b.base + "/D");
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown()[0].text, QStringLiteral("配置表作成がされていません。"));
    EXPECT_TRUE(files(b.base + "/D").isEmpty());
}

TEST(DiskBackupMaker, StopDuringTheScanLeavesNoTable)
{
    Backup b;
    const QString s = makeSixFolderSource(b.base);
    b.setInputs(s, "650", "BK", "1", 3);
    int steps = 0;
    b.dialog->setStepHook([&] {
        if (++steps == 3)
            b.click(2);
    });
    b.makeTable();
    EXPECT_EQ(b.dialog->table().diskCount(), 0);
    EXPECT_EQ(b.dialog->panelText(1), QStringLiteral("3/7"));
    EXPECT_TRUE(prompt().shown().isEmpty());
    b.dialog->setStepHook({});
    b.makeTable();
    EXPECT_EQ(b.dialog->table().albumCount(), 6);
}

TEST(DiskBackupMaker, AStockTableThatCannotBeReadIsToldAndTheTableMadeAnyway)
{
    Backup b;
    const QString s = makeSixFolderSource(b.base);
    b.setInputs(s, "650", "BK", "1", 3);
    const QString file = b.input.StockRootFolder + "/StockInfo.afi";
    const struct
    {
        const char* what;
        std::function<void()> arrange;
        bool told;
    } cases[] = {
        {"readable", [] {}, false},
        {"damaged", [&] { writeFile(file, "not a stock table"); }, true},
        {"missing", [&] { QFile::remove(file); }, false},
    };
    for (const auto& c : cases) {
        c.arrange();
        prompt().clear();
        b.makeTable();
        EXPECT_EQ(prompt().shownTexts().contains(QStringLiteral("ストック情報が開けませんでした。")), c.told) << c.what;
        EXPECT_EQ(b.dialog->table().albumCount(), 6) << c.what;
    }
}

TEST(DiskBackupMaker, FoldersChosenWithTheBrowseButtonsBecomeTheRoots)
{
    Backup b;
    const QString s = makeSixFolderSource(b.base);
    QStringList asked;
    QString answer;
    b.dialog->setFolderChooser([&](const QString& caption, const QString& initDir, bool makeFolder) {
        asked.append(caption + "|" + initDir + "|" + (makeFolder ? "new" : "-"));
        return answer;
    });
    const auto browse = [&](int i) {
        b.dialog->findChild<QPushButton*>(QStringLiteral("Command2_%1").arg(i))->click();
    };
    answer = s;
    browse(0);
    EXPECT_EQ(b.text(0)->text(), s);
    EXPECT_EQ(b.dialog->m_SrcRootPath, s);
    b.setInputs(s, "650", "BK", "1", 3);
    b.makeTable();
    answer = b.base + "/D";
    browse(1);
    EXPECT_EQ(b.text(1)->text(), b.base + "/D");
    EXPECT_EQ(b.dialog->table().diskCount(), 1);
    // A cancelled choice changes nothing; a new source empties the table.
    answer.clear();
    browse(0);
    EXPECT_EQ(b.text(0)->text(), s);
    EXPECT_EQ(b.dialog->table().diskCount(), 1);
    answer = b.base;
    browse(0);
    EXPECT_EQ(b.dialog->table().diskCount(), 0);
    EXPECT_EQ(asked, (QStringList{"元のルートフォルダ選択||-", "作成するルートフォルダ選択/作成||new",
                                  "元のルートフォルダ選択|" + s + "|-", "元のルートフォルダ選択|" + s + "|-"}));
}

TEST(DiskBackupMaker, ClosingTheWindowDuringACopyStopsItFirst)
{
    Backup b;
    const QString s = makeSixFolderSource(b.base);
    const QString d = b.base + "/D";
    QDir().mkpath(d);
    b.setInputs(s, "1", "BK", "998", 3);
    b.makeTable();
    int steps = 0;
    b.dialog->setStepHook([&] {
        if (++steps == 3) {
            prompt().queueAnswer(MsgResult::OK);
            b.dialog->close();
            EXPECT_TRUE(b.dialog->isVisible());
        }
    });
    b.copyTo(d);
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown()[0].title, QStringLiteral("終了確認"));
    EXPECT_FALSE(b.dialog->isVisible());
    EXPECT_FALSE(QFileInfo::exists(d + "/BK000"));
    EXPECT_EQ(b.store.GetSettingValue("m_DstRootPath").toString(), d);
}

TEST(DiskBackupMaker, TheProgramsDataAndStockFoldersAreNeverADestination)
{
    Backup b;
    const QString outer = b.base + "/outer";
    b.input.DataFolder = outer + "/data";
    writeFile(b.input.DataFolder + "/SettingInfo.afi", "settings");
    QDir().mkpath(b.input.DataFolder + "/inside");
    b.open();
    const QString s = makeSixFolderSource(b.base);
    b.setInputs(s, "650", "BK", "1", 3);
    b.makeTable();
    const QString overlap = QStringLiteral("作成するルートフォルダが、アルバム情報やプログラムのデータを\r\n"
                                           "保管しているフォルダと重なっています。分けてください。");
    for (const QString& destination :
         {outer, b.input.DataFolder, b.input.DataFolder + "/inside", b.input.StockRootFolder}) {
        prompt().clear();
        prompt().queueAnswer(MsgResult::OK);
        b.copyTo(destination);
        ASSERT_EQ(prompt().shown().size(), 1) << destination.toStdString();
        EXPECT_TRUE(prompt().shown()[0].text.startsWith(overlap)) << destination.toStdString();
    }
    EXPECT_EQ(readFile(b.input.DataFolder + "/SettingInfo.afi"), QByteArray("settings"));
    EXPECT_TRUE(QFileInfo::exists(b.input.StockRootFolder + "/StockInfo.afi"));
}

TEST(DiskBackupMaker, ADiskFolderThatCameOutLargerThanTheDiskIsMarkedAndNamed)
{
    Backup b;
    const QString s = b.base + "/S";
    // The corrected pictures travel with the album but are not part of the table's sizes.
    const QString album = makeAlbumFolder(s + "/big", {"a.jpg"}, 700000);
    writeFile(album + "/rFolder/ajpgr.jpg", jpegOfLength(400000));
    const QString d = b.base + "/D";
    QDir().mkpath(d);
    b.setInputs(s, "1", "BK", "1", 3);
    b.makeTable();
    EXPECT_EQ(b.column(6), (QStringList{""}));
    b.copyTo(d);
    EXPECT_EQ(b.column(6), (QStringList{"×"}));
    EXPECT_EQ(b.column(7), (QStringList{"○"}));
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown()[0].text,
              QStringLiteral("以下のディスクフォルダが、ディスク容量を超えています。\r\n\r\nBK001"));
}

// The two roots and the folder name are kept in the settings file: typed with a character
// CP932 cannot hold, the character is left out and named with the field in a note beside the
// box (no message box takes the keyboard), the box showing what is kept; a picked folder the
// file cannot hold is refused, and the box (and the root the window holds) stays as it was.
TEST(DiskBackupMaker, RootsAndTheFolderNameTheSettingsCannotHoldAreLeftOutOrRefused)
{
    const struct
    {
        int box;
        QString field;
    } fields[] = {{0, "元のルートフォルダ"}, {1, "作成するルートフォルダ"}, {2, "フォルダ名"}};
    for (const auto& f : fields) {
        for (const QString bad : {QStringLiteral("😀"), QStringLiteral("é")}) {
            Backup b;
            const QString before = b.text(f.box)->text();
            prompt().clear();
            b.text(f.box)->setText(before + "Caf" + bad + "e");
            EXPECT_TRUE(prompt().shown().isEmpty()) << f.field.toStdString();
            const QString text = ShownTypedNote(b.text(f.box));
            EXPECT_TRUE(text.startsWith("「" + f.field + "」")) << text.toStdString();
            EXPECT_TRUE(text.contains("「" + bad + "」")) << text.toStdString();
            EXPECT_EQ(b.text(f.box)->text(), before + "Cafe");
        }
    }
    Backup b;
    b.dialog->setFolderChooser([&](const QString&, const QString&, bool) { return b.base + "/rené"; });
    prompt().clear();
    b.dialog->findChild<QPushButton*>(QStringLiteral("Command2_1"))->click();
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_TRUE(prompt().shown().first().text.startsWith("「作成するルートフォルダ」"));
    EXPECT_TRUE(b.text(1)->text().isEmpty());
    EXPECT_TRUE(b.dialog->m_DstRootPath.isEmpty());
}

namespace {

// A slow disk: each of the first file steps (a copy written, a rename) takes g_slowMs.
std::atomic<int> g_slowSteps{0};
std::atomic<int> g_slowMs{1500};
void slowDisk()
{
    if (g_slowSteps.fetch_sub(1) > 0)
        QThread::msleep(g_slowMs.load());
}

} // namespace

// The copy onto a slow disk: the dialog handles its events all through it (a file is copied
// beside the window, not on its thread), and the copy completes.
TEST(DiskBackupMaker, ASlowDiskKeepsTheDialogAnswering)
{
    Backup b;
    const QString s = makeSixFolderSource(b.base);
    const QString d = b.base + "/D";
    QDir().mkpath(d);
    b.setInputs(s, "1", "BK", "998", 3);
    b.makeTable();
    test::WindowGapProbe probe;
    g_slowSteps = 3;
    setFileStepHookForTests(&slowDisk);
    probe.start();
    b.copyTo(d);
    probe.stop();
    setFileStepHookForTests(nullptr);
    EXPECT_TRUE(prompt().shown().isEmpty()) << prompt().shownTexts().join('|').toStdString();
    EXPECT_EQ(b.column(7), (QStringList{"○", "○", "○"}));
    EXPECT_EQ(files(d).size(), 6);
    EXPECT_TRUE(probe.answered());
}

// One album of twelve pictures onto a slow disk: the bar moves with its pictures, not only
// from album to album.
TEST(DiskBackupMaker, TheBarMovesWithThePicturesOfALargeAlbum)
{
    Backup b;
    QStringList names;
    for (int i = 1; i <= 12; ++i)
        names << QStringLiteral("p%1.jpg").arg(i);
    const QString s = b.base + "/S";
    writePictures(s + "/trip", names, 20000);
    const QString d = b.base + "/D";
    QDir().mkpath(d);
    b.setInputs(s, "1", "BK", "1", 3);
    b.makeTable();
    auto* bar = b.dialog->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    ASSERT_NE(bar, nullptr);
    test::WindowGapProbe probe([bar] { return bar->value(); });
    g_slowSteps = 24;
    g_slowMs = 120;
    setFileStepHookForTests(&slowDisk);
    probe.start();
    b.copyTo(d);
    probe.stop();
    setFileStepHookForTests(nullptr);
    g_slowMs = 1500;
    EXPECT_TRUE(prompt().shown().isEmpty()) << prompt().shownTexts().join('|').toStdString();
    EXPECT_EQ(files(d).size(), 12);
    EXPECT_GE(probe.progressValuesSeen(), 8);
}
