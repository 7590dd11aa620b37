/*
 * Checks the splash and About windows through SplashAboutTexts, which builds the version strings,
 * the month-picture path and the upgrade notice, and through the two forms that show those texts.
 * frmSplash takes a picture folder and a date and picks the picture by the date's month. frmAbout
 * takes a released version text and shows the notice in lblDisclaimer. Forms are inspected by
 * object name via child, and message boxes are read back from the test prompt recorder.
 */
#include "app/dialogs/frmAbout.h"
#include "app/dialogs/frmSplash.h"
#include "app/dialogs/splashabouttexts.h"
#include "platform/picturebox/picturebox.h"
#include "tests/app/dialogs/dialogtest.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace zv;
using zv::test::child;
using zv::test::execWith;

TEST(SplashAboutTexts, MonthPictureHasNoLeadingZero)
{
    // The month number is appended unpadded: 3 gives SplashPic3, and 12 gives SplashPic12.
    EXPECT_EQ(SplashAboutTexts::splashPicturePath(QStringLiteral("/p"), 3), QStringLiteral("/p/SplashPic3.jpg"));
    EXPECT_EQ(SplashAboutTexts::splashPicturePath(QStringLiteral("/p"), 12), QStringLiteral("/p/SplashPic12.jpg"));
}

TEST(SplashAboutTexts, VersionTexts)
{
    EXPECT_EQ(SplashAboutTexts::splashVersion(), QStringLiteral("Version 5.2.9"));
    EXPECT_EQ(SplashAboutTexts::aboutVersion(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ 5.2.9(作成日時 : 2011/08/12 14:30:00)"));
    EXPECT_EQ(SplashAboutTexts::aboutCaption(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報  Zendravolist"));
}

TEST(SplashAboutTexts, NoticeOnlyForANewerReadableVersion)
{
    // Empty, equal, older, unparsable and single-part versions give no notice; only a readable
    // newer one, such as 5.3.0 against 5.2.9, produces text.
    for (const char* v : {"", "5.2.9", "4.9.9", "5.x.1", "6"})
        EXPECT_TRUE(SplashAboutTexts::newerVersionNotice(QString::fromLatin1(v)).isEmpty()) << v;
    EXPECT_EQ(
        SplashAboutTexts::newerVersionNotice(QStringLiteral("5.3.0")),
        QStringLiteral("このプログラムのバージョン(5.2.9)よりも\n新しいプログラム(5.3.0)がリリースされています。\n"
                       "バージョンアップをされることをお勧めします。"));
}

TEST(frmSplash, DrawsTheMonthsPictureAndTheName)
{
    const QString folder = zv::test::tempDir();
    // A solid red 20×20 JPEG serves as March's picture. Pixel (5,5) is then checked for high red
    // and low green, allowing for JPEG loss.
    QImage red(20, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(folder + QStringLiteral("/SplashPic3.jpg")));

    frmSplash march(nullptr, folder, QDate(2026, 3, 15));
    EXPECT_TRUE(march.pictureShown());
    const QImage shot = child<PictureBox>(march, "picLogo")->grab().toImage();
    EXPECT_GT(qRed(shot.pixel(5, 5)), 200);
    EXPECT_LT(qGreen(shot.pixel(5, 5)), 60);
    EXPECT_EQ(child<QLabel>(march, "lblVersion")->text(), QStringLiteral("Version 5.2.9"));
    EXPECT_EQ(child<QLabel>(march, "lblProductName")->text(), QStringLiteral("Zendravolist"));

    // April has no picture in the folder, so pictureShown is false while picturePath still names
    // SplashPic4.jpg.
    frmSplash april(nullptr, folder, QDate(2026, 4, 1));
    EXPECT_FALSE(april.pictureShown());
    EXPECT_TRUE(april.picturePath().endsWith(QStringLiteral("/SplashPic4.jpg")));
    // Without a picture the yellow name is still drawn.
    const QImage plain = child<PictureBox>(april, "picLogo")->grab().toImage();
    // Scans pixels until one is near pure yellow: red and green above 220, blue below 40.
    bool yellow = false;
    for (int y = 0; y < plain.height() && !yellow; ++y)
        for (int x = 0; x < plain.width() && !yellow; ++x) {
            const QRgb c = plain.pixel(x, y);
            yellow = qRed(c) > 220 && qGreen(c) > 220 && qBlue(c) < 40;
        }
    EXPECT_TRUE(yellow);
}

TEST(frmAbout, ShowsVersionNoticeAndSystemInformationMessage)
{
    // 5.3.0 is newer than 5.2.9, so the disclaimer carries the notice, and cmdSysInfo must raise
    // exactly one message.
    frmAbout box(nullptr, QStringLiteral("5.3.0"));
    execWith(box, [&] {
        child<QPushButton>(box, "cmdSysInfo")->click();
        child<QPushButton>(box, "cmdOK")->click();
    });
    EXPECT_EQ(box.windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報  Zendravolist"));
    EXPECT_TRUE(child<QLabel>(box, "lblDisclaimer")->text().contains(QStringLiteral("新しいプログラム(5.3.0)")));
    ASSERT_EQ(zv::test::prompt().shown().size(), 1);
    EXPECT_EQ(zv::test::prompt().shown()[0].text, QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません"));

    // An empty version text leaves the disclaimer empty. Escape alone must hide the box, which is
    // recorded before close() runs.
    frmAbout current(nullptr, QString());
    bool closedByEscape = false;
    execWith(current, [&] {
        QTest::keyClick(&current, Qt::Key_Escape);
        closedByEscape = !current.isVisible();
        current.close();
    });
    EXPECT_TRUE(closedByEscape);
    EXPECT_TRUE(child<QLabel>(current, "lblDisclaimer")->text().isEmpty());
}
