/*
 * Tests the drive-property rules as plain functions (size texts, drive kind names, usage bar
 * positions in twips, label byte limits) and then frmDrvProperty, fed DriveFacts directly or read
 * through the fake drive service. The dialog tests queue answers for the messages the dialog
 * shows, click its Command1 buttons inside the modal loop, and check labels, title, layout and the
 * ChangeVolumeLabel and VolumeLabel results after it closes.
 */
#include "app/dialogs/drvpropertyrules.h"
#include "app/dialogs/frmDrvProperty.h"
#include "platform/drives/fakedriveservice.h"
#include "tests/app/dialogs/dialogtest.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace zv;
using zv::test::child;
using zv::test::execWith;

TEST(DrvPropertyRules, SizeTexts)
{
    struct Row
    {
        double bytes;
        const char* text;
    } rows[] = {{0, "0 B"},
                {512, "512 B"},
                {999, "999 B"},
                {1000, "0.97 KB"},
                {1500, "1.46 KB"},
                {999.0 * 1024, "999 KB"},
                {999.6 * 1024, "0.97 MB"},
                {1000.0 * 1024, "0.97 MB"},
                {12.3 * 1024 * 1024, "12.3 MB"},
                {976.5625 * 1024 * 1024, "976 MB"},
                {2.5 * 1024 * 1024 * 1024, "2.50 GB"},
                {5000.0 * 1024 * 1024 * 1024, "5000 GB"}};
    for (const Row& r : rows)
        EXPECT_EQ(DrvPropertyRules::FormatDriveSize(r.bytes), QString::fromLatin1(r.text)) << r.bytes;
    EXPECT_EQ(DrvPropertyRules::byteCountText(1234567890), QStringLiteral("1,234,567,890 バイト"));
    EXPECT_EQ(DrvPropertyRules::byteCountText(0), QStringLiteral("0 バイト"));
}

TEST(DrvPropertyRules, DriveKinds)
{
    EXPECT_EQ(DrvPropertyRules::DriveKindText(DriveType::Fixed), QStringLiteral("ローカルディスク"));
    EXPECT_EQ(DrvPropertyRules::DriveKindText(DriveType::CdRom), QStringLiteral("CDディスク"));
    EXPECT_EQ(DrvPropertyRules::DriveKindText(DriveType::Unknown), QStringLiteral("タイプ不明"));
    // A value outside the named drive types falls to the catch-all text.
    EXPECT_EQ(DrvPropertyRules::DriveKindText(DriveType(9)), QStringLiteral("その他"));
}

// For half use, the used part is 2647.5, half of a 5295-wide bar, and free starts 360 further
// right. The free label sits at the middle of the free part less 180, but never left of 4080:
// (2647.5 + 5295) / 2 - 180 = 3791.25, which is raised to 4080, plus 360 gives 4440. A full bar
// hides the free label and the 100 mark, a 2% bar hides the 0 mark, and a zero total gives "0%".
TEST(DrvPropertyRules, UsageBar)
{
    const auto full = DrvPropertyRules::usageBar(100, 100);
    EXPECT_FALSE(full.freeLabelShown);
    EXPECT_FALSE(full.hundredShown);
    EXPECT_EQ(full.percentText, QStringLiteral("100%"));
    const auto little = DrvPropertyRules::usageBar(2, 100);
    EXPECT_FALSE(little.zeroShown);
    EXPECT_TRUE(little.hundredShown);
    EXPECT_EQ(little.percentText, QStringLiteral("2%"));
    const auto half = DrvPropertyRules::usageBar(50, 100);
    EXPECT_FLOAT_EQ(half.used, 2647.5f);
    EXPECT_FLOAT_EQ(half.freeLeft, 360 + 2647.5f);
    EXPECT_FLOAT_EQ(half.freeLabelLeft, 360 + std::max((2647.5f + 5295) / 2 - 180, 4080.0f));
    EXPECT_EQ(DrvPropertyRules::usageBar(0, 0).percentText, QStringLiteral("0%"));
}

TEST(DrvPropertyRules, LabelBytes)
{
    // Eleven ASCII letters fit. Six kanji are two bytes each, 12 bytes, and are reported as one
    // over. Half-width kana count one byte each.
    EXPECT_TRUE(DrvPropertyRules::labelTooLongMessage(QStringLiteral("ABCDEFGHIJK")).isEmpty());
    EXPECT_EQ(DrvPropertyRules::labelTooLongMessage(QStringLiteral("写真写真写真")),
              QStringLiteral("文字数が 1 文字オーバーです。"));
    EXPECT_EQ(DrvPropertyRules::labelBytes(QStringLiteral("ｼｬｼﾝ")), 4) << "half-width kana are one byte";
    EXPECT_EQ(DrvPropertyRules::labelBytes(QStringLiteral("写A")), 3);
}

namespace {

// The serial 0xF234ABCD becomes negative as int32_t, which is why Label8 is expected to start with
// a minus sign.
DriveFacts usb(qint64 total, qint64 free)
{
    DriveFacts f;
    f.info.root = QStringLiteral("/media/user/PHOTO");
    f.info.fileSystem = QStringLiteral("vfat");
    f.info.type = DriveType::Removable;
    f.info.serialNumber = int32_t(0xF234ABCD);
    f.info.volumeName = QStringLiteral("PHOTO");
    f.totalSize = total;
    f.freeSpace = free;
    return f;
}

} // namespace

// The first Open with a 12-byte label shows the over-length message and leaves the dialog open.
// The second shows the confirmation with default button 2, which is answered OK and closes the
// dialog. 2684354560 bytes is 2.5 × 1024³, shown as "2.50 GB".
TEST(frmDrvProperty, ShowsTheFactsAndConfirmsANewLabel)
{
    frmDrvProperty dlg;
    dlg.setPathName(QStringLiteral("/media/user/PHOTO/2003"));
    dlg.setAllowChangeVolumeLabel(true);
    dlg.setDriveFacts(usb(2684354560, 1000));
    zv::test::prompt().queueAnswer(MsgResult::OK); // the over-length message
    zv::test::prompt().queueAnswer(MsgResult::OK); // the confirmation
    execWith(dlg, [&] {
        auto* text = child<QLineEdit>(dlg, "Text1");
        text->setText(QStringLiteral("写真写真写真"));
        child<QPushButton>(dlg, "Command1", 0)->click();
        text->setText(QStringLiteral("TRIP2003"));
        child<QPushButton>(dlg, "Command1", 0)->click();
    });
    EXPECT_EQ(dlg.windowTitle(),
              QStringLiteral("リムーバブルディスク (/media/user/PHOTO)のプロパティ  ボリウムラベル変更"));
    EXPECT_EQ(child<QLabel>(dlg, "Label8")->text(), QString::number(int32_t(0xF234ABCD)));
    EXPECT_TRUE(child<QLabel>(dlg, "Label8")->text().startsWith('-'));
    EXPECT_EQ(child<QLabel>(dlg, "lblTotalSize2")->text(), QStringLiteral("2.50 GB"));
    EXPECT_EQ(child<QLabel>(dlg, "lblFreeSpace2")->text(), QStringLiteral("0.97 KB"));
    EXPECT_EQ(child<QLabel>(dlg, "lblTotalSize")->text(), QStringLiteral("2,684,354,560 バイト"));
    const auto& shown = zv::test::prompt().shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].title, QStringLiteral("ボリウムラベルの変更"));
    EXPECT_EQ(shown[0].text, QStringLiteral("文字数が 1 文字オーバーです。"));
    EXPECT_EQ(shown[1].title, QStringLiteral("ボリウムラベル変更"));
    EXPECT_EQ(shown[1].defaultButton, 2);
    EXPECT_EQ(
        shown[1].text,
        QStringLiteral("ボリウムラベルを以下の様に変更します。\n\n現在 : PHOTO\n変更 : TRIP2003\n\nよろしいですか？"));
    EXPECT_FALSE(dlg.ChangeVolumeLabel());
    EXPECT_EQ(dlg.VolumeLabel(), QStringLiteral("TRIP2003"));
}

// Only one answer is queued. NEWNAME draws the confirmation, which is refused, and the dialog
// stays open. "photo" differs from PHOTO only in case, so it closes without another prompt and
// leaves the label as PHOTO.
TEST(frmDrvProperty, CaseOnlyChangeAndRefusedConfirmationChangeNothing)
{
    frmDrvProperty dlg;
    dlg.setAllowChangeVolumeLabel(true);
    dlg.setDriveFacts(usb(1000, 500));
    zv::test::prompt().queueAnswer(MsgResult::Cancel);
    bool openAfterCancel = false;
    execWith(dlg, [&] {
        auto* text = child<QLineEdit>(dlg, "Text1");
        text->setText(QStringLiteral("NEWNAME"));
        child<QPushButton>(dlg, "Command1", 0)->click();
        openAfterCancel = dlg.isVisible();
        text->setText(QStringLiteral("photo"));
        child<QPushButton>(dlg, "Command1", 0)->click();
    });
    EXPECT_TRUE(openAfterCancel);
    EXPECT_TRUE(dlg.ChangeVolumeLabel());
    EXPECT_EQ(dlg.VolumeLabel(), QStringLiteral("PHOTO"));
}

// The label cannot be changed here. Command1(2) shows the only message of the test, and
// Command1(0) closes the dialog. Text1 is expected at 360 twips, 24 pixels at 15 twips each. A
// free space of 0 hides Label5.
TEST(frmDrvProperty, FixedDiskWithoutLabelChange)
{
    DriveFacts f = usb(100, 0);
    f.info.type = DriveType::Fixed;
    f.info.root = QStringLiteral("/");
    frmDrvProperty dlg;
    dlg.setDriveFacts(f);
    execWith(dlg, [&] {
        child<QPushButton>(dlg, "Command1", 2)->click();
        child<QPushButton>(dlg, "Command1", 0)->click();
    });
    EXPECT_FALSE(child<QLabel>(dlg, "Label8")->isVisibleTo(&dlg));
    EXPECT_EQ(child<QLineEdit>(dlg, "Text1")->y(), 360 / 15);
    EXPECT_FALSE(child<QLineEdit>(dlg, "Text1")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(dlg, "Command1", 1)->isVisibleTo(&dlg));
    EXPECT_EQ(child<QPushButton>(dlg, "Command1", 0)->x(), 200);
    EXPECT_FALSE(child<QLabel>(dlg, "Label5")->isVisibleTo(&dlg)) << "no free space";
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("ローカルディスク (/)のプロパティ"));
    ASSERT_EQ(zv::test::prompt().shown().size(), 1);
    EXPECT_EQ(zv::test::prompt().shown()[0].text, QStringLiteral("ドライブの使用状況が表示されています。"));
    EXPECT_TRUE(dlg.ChangeVolumeLabel());
}

TEST(frmDrvProperty, ReadsTheDriveServicesFacts)
{
    // ScopedFakeDrives puts a fake drive service in place for this scope. A path below the fake
    // drive's root is expected to yield that drive's type and volume name.
    ScopedFakeDrives fakes;
    const QString root = zv::test::tempDir();
    fakes.fake.addDrive(root, DriveType::CdRom, 0x1234ABCD, QStringLiteral("PHOTO"));
    const DriveFacts f = DriveFacts::read(root + QStringLiteral("/sub"));
    EXPECT_EQ(f.info.type, DriveType::CdRom);
    EXPECT_EQ(f.info.volumeName, QStringLiteral("PHOTO"));
    EXPECT_GT(f.totalSize, 0);
}
