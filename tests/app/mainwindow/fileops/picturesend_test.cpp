// Copying the open album's selected pictures out into a folder (File menu).

#include "albumcommandfixture.h"

#include "app/mainwindow/fileops/PictureSendCommand.h"
#include "app/mainwindow/fileops/picturesendrules.h"
#include "app/mainwindow/state/appfolders.h"
#include "control/base/derivednames.h"
#include "platform/exif/shootingdate.h"
#include "platform/fs/attributes.h"
#include "platform/text/datevalue.h"

using namespace zv;
using namespace zv::test;

namespace {

const QStringList kPicExt{"jpg", "gif", "bmp", "wmf", "ico", "cur", "tif", "png", "jpeg", "tiff"};

// Builds on AlbumCommandTest and adds a target folder, Out, which the host's folder chooser
// returns, plus an edit-lock list that the tests can fill.
class PictureSendTest : public AlbumCommandTest
{
protected:
    void SetUp() override
    {
        AlbumCommandTest::SetUp();
        // Places the documents folder inside the temporary tree, so the target Out lies outside
        // it.
        appFolders.MyDocumentsPath = base + QStringLiteral("/docs");
        // The journal and the trash live here; an empty folder would put them beside
        // whatever the process runs in, shared with every other test.
        appFolders.DataFolder = dataFolder;
        // The target exists before any command runs, and the chooser answer points at it, so a
        // command copies there without any dialog input.
        target = base + QStringLiteral("/Out");
        QDir().mkpath(target);
        albumHost.chosenFolder = target;
    }

    // Opens an album of `count` pictures and selects the listed ones.
    void openAndSelect(int count, const QList<int>& selected)
    {
        openPictures(QStringLiteral("Trip"), count);
        // Picture numbers are passed to the control as int16_t. An empty list leaves every picture
        // unselected.
        for (int i : selected)
            control.setSelected(int16_t(i), true);
    }
    QString albumFile(int picNo) const
    {
        // The const_cast is needed because FileName is called on the control from a const helper.
        // The result is the path of the album's own file, which the tests compare with the copies.
        return album.OpenAlbFolder + QLatin1Char('/') + const_cast<orvi::ORVI&>(control).FileName(int16_t(picNo));
    }
    QString out(const QString& name) const { return target + QLatin1Char('/') + name; }
    // Lists files only, sorted by name. Hidden entries such as a dot file are not included, which
    // the missing-picture test relies on.
    QStringList outNames() const { return QDir(target).entryList(QDir::Files, QDir::Name); }

    AppFolders appFolders;
    QString target;
    // The command's edit-lock check asks whether a folder is in this list. Adding the target makes
    // it a locked album.
    QStringList lockedFolders;
    // Declared after appFolders and lockedFolders, so both exist when the command is built. SetUp
    // fills appFolders only afterwards.
    PictureSendCommand send{control, album, settings, appFolders, kPicExt, albumHost, [this](const QString& f) {
                                return lockedFolders.contains(f);
                            }};
};

// The `what` field labels a case in failure output, and facts is what sendTargetRefusal judges.
// firstLine is the prefix the refusal's first line must start with; an empty one means the target
// is accepted.
struct RefusalCase
{
    const char* what;
    SendTargetFacts facts;
    const char* firstLine;
};

} // namespace

TEST(PictureSendRules, TheFirstFailingCheckNamesTheRefusal)
{
    const RefusalCase cases[] = {
        {"accepted", {}, ""},
        {"outside the documents folder with limited rights",
         {true, false, true, false, true},
         "コピー先は書き込みの権限"},
        {"outside the documents folder with full rights", {false, false, false, true, false}, ""},
        {"the album's own folder", {false, true, true, false, true}, "コピー先のフォルダがコピー元の"},
        {"a folder that cannot be written",
         {false, true, false, false, true},
         "コピー先のドライブは書き込み出来ません"},
        {"an edit-locked album", {false, true, false, true, true}, "コピー先のアルバムが編集不可"},
    };
    for (const RefusalCase& c : cases) {
        // Only the first line (up to the first CRLF) is compared, and it is cut to the prefix's
        // length, so the rest of a multi-line message need not be spelled out.
        const QString refusal = sendTargetRefusal(c.facts);
        EXPECT_EQ(refusal.section(QStringLiteral("\r\n"), 0, 0).left(int(QString::fromUtf8(c.firstLine).size())),
                  QString::fromUtf8(c.firstLine))
            << c.what;
        // Without this check an empty prefix would match any refusal, because left(0) is always
        // empty.
        EXPECT_EQ(refusal.isEmpty(), *c.firstLine == 0) << c.what;
    }
    // The comparison ignores letter case, and a subfolder counts as inside. A sibling that merely
    // shares the prefix (Documents2) does not count, and neither does the parent, so the check
    // respects path component boundaries.
    EXPECT_TRUE(insideDocumentsFolder(QStringLiteral("/home/u/Documents"), QStringLiteral("/home/u/documents")));
    EXPECT_TRUE(insideDocumentsFolder(QStringLiteral("/home/u/Documents/A"), QStringLiteral("/home/u/Documents")));
    EXPECT_FALSE(insideDocumentsFolder(QStringLiteral("/home/u/Documents2"), QStringLiteral("/home/u/Documents")));
    EXPECT_FALSE(insideDocumentsFolder(QStringLiteral("/home/u"), QStringLiteral("/home/u/Documents")));
}

TEST(PictureSendRules, ThreeHundredPicturesGoOnWithoutAQuestionAndSizesAreInThousands)
{
    // 290 + 10 = 300 stays within the limit, so no question is asked. 290 + 11 = 301 goes over it
    // and produces the question.
    EXPECT_TRUE(sendOverLimitQuestion(290, 10).isEmpty());
    EXPECT_EQ(sendOverLimitQuestion(290, 11),
              QStringLiteral(
                  "コピー先のフォルダには写真が 290枚、\r\nコピー予定の写真が 11枚で、\r\n合計 301枚になります。\r\n"
                  "写真枚数がこのプログラムで扱える 300枚を\r\n超えますが、実行してよろしいですか？"));
    // Sizes are divided by 1000 and rounded, then grouped: 1234567 becomes 1234.567, shown as
    // 1,235. 400 becomes 0.4, shown as 0.
    EXPECT_EQ(kiloBytesText(1234567), QStringLiteral("1,235"));
    EXPECT_EQ(kiloBytesText(400), QStringLiteral("0"));
}

TEST(PictureSendRules, TheShownCopyOfACorrectedPictureIsItsCorrectedCopyAndOnlyJpegCopiesGetTheDate)
{
    const QString corrected = QStringLiteral("/i/rFolder/IMG_0001JPGr.jpg");
    SendItem shown =
        planSendItem(SendKind::Shown, QStringLiteral("/a"), QStringLiteral("IMG_0001.JPG"), true, corrected, 1);
    // The Shown kind takes the corrected file and its name. It writes the date because that copy
    // ends in .jpg.
    EXPECT_EQ(shown.source, corrected);
    EXPECT_EQ(shown.name, QStringLiteral("IMG_0001JPGr.jpg"));
    EXPECT_TRUE(shown.writeDate);
    SendItem source =
        planSendItem(SendKind::Source, QStringLiteral("/a"), QStringLiteral("IMG_0001.JPG"), true, corrected, 1);
    // The Source kind always takes folder plus file name and never writes the date, even for a
    // JPG.
    EXPECT_EQ(source.source, QStringLiteral("/a/IMG_0001.JPG"));
    EXPECT_EQ(source.name, QStringLiteral("IMG_0001.JPG"));
    EXPECT_FALSE(source.writeDate);
    // The JPEG test ignores letter case and accepts .JPEG but not .gif. The last argument set to 0
    // turns the date off even for .jpg.
    EXPECT_TRUE(planSendItem(SendKind::Shown, QStringLiteral("/a"), QStringLiteral("b.JPEG"), false, {}, 1).writeDate);
    EXPECT_FALSE(planSendItem(SendKind::Shown, QStringLiteral("/a"), QStringLiteral("b.gif"), false, {}, 1).writeDate);
    EXPECT_FALSE(planSendItem(SendKind::Shown, QStringLiteral("/a"), QStringLiteral("b.jpg"), false, {}, 0).writeDate);
}

TEST_F(PictureSendTest, TheShownCopiesCarryTheAlbumsShootingDateAndTheSourceCopiesAreUnchanged)
{
    openAndSelect(3, {0, 2});
    // 4:05:06 is ((4 × 60 + 5) × 60 + 6) × 1000 = 14,706,000 ms on 2001-02-03.
    const double shot = joinDateValue(QDate(2001, 2, 3), ((4 * 60 + 5) * 60 + 6) * 1000);
    control.setTakeDate(0, shot);
    // mnuPicSend_Click is the Shown command. Only the selected pictures 0 and 2 arrive.
    send.mnuPicSend_Click();

    ASSERT_EQ(outNames(), (QStringList{QStringLiteral("IMG_0001.jpg"), QStringLiteral("IMG_0003.jpg")}));
    // The date is read back from the copy's EXIF, parsed and converted, and must round-trip
    // exactly to the value set on picture 0.
    const auto date = exif::parseShootingDate(exif::shootingDateText(readFile(out(QStringLiteral("IMG_0001.jpg")))));
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(dateValueFromDateTime(*date), shot);
    EXPECT_EQ(albumHost.progress.first(), QStringLiteral("ﾌｧｲﾙｺﾋﾟｰ中: 0/2 1"));
    EXPECT_EQ(albumHost.progress.last(), QStringLiteral("ﾌｧｲﾙｺﾋﾟｰ中: 0/2 0"));
    // The album's own files are never touched.
    EXPECT_TRUE(exif::shootingDateText(readFile(albumFile(0))).isEmpty());

    // The target is emptied and recreated between runs, so no overwrite question is asked.
    QDir(target).removeRecursively();
    QDir().mkpath(target);
    send.mnuFileSend_Click();
    // The Source command copies the album file byte for byte.
    EXPECT_EQ(readFile(out(QStringLiteral("IMG_0001.jpg"))), readFile(albumFile(0)));

    QDir(target).removeRecursively();
    QDir().mkpath(target);
    // With the setting at 0 the Shown command copies without writing a date, so picture 3 is
    // identical to its album file.
    settings.TakeDateCopyEnable = 0;
    send.mnuPicSend_Click();
    EXPECT_EQ(readFile(out(QStringLiteral("IMG_0003.jpg"))), readFile(albumFile(2)));
    // Even a successful send ends by refreshing the views and clearing the busy state.
    EXPECT_TRUE(albumHost.calls.endsWith(QStringLiteral("RefreshViews(0)")));
    EXPECT_FALSE(albumHost.busyNow);
}

TEST_F(PictureSendTest, ARotatedPictureArrivesAsItsCorrectedCopyOnlyThroughTheShownCommand)
{
    openAndSelect(1, {0});
    // The correction marks picture 0 as modified, so it now has a corrected copy.
    control.CompenSation(0, false, 9000, 0, 0, 0, 0, 0, 0, 0, false, 0);
    ASSERT_TRUE(control.PicModified(0));
    send.mnuPicSend_Click();
    // The corrected copy's name is the base name, the extension, r, then .jpg, as with
    // IMG_0001JPGr.jpg above.
    EXPECT_EQ(outNames(), QStringList{QStringLiteral("IMG_0001jpgr.jpg")});
    EXPECT_EQ(exif::shootingDateText(readFile(out(QStringLiteral("IMG_0001jpgr.jpg")))).isEmpty(), false);

    QDir(target).removeRecursively();
    QDir().mkpath(target);
    // The Source command ignores the correction and copies the file under its own name.
    send.mnuFileSend_Click();
    EXPECT_EQ(outNames(), QStringList{QStringLiteral("IMG_0001.jpg")});
}

TEST_F(PictureSendTest, NothingSelectedStillExplainsFirstAndATickedBoxSilencesBothCommands)
{
    openAndSelect(2, {});
    // The fixture's explanation box comes back with its tick set.
    albumHost.explainTicks = true;
    send.mnuFileSend_Click();
    // The explanation appears before the nothing-selected message. The tick is stored as
    // FileCopyDescription 0.
    ASSERT_EQ(albumHost.explained.size(), 1);
    EXPECT_TRUE(albumHost.explained[0].startsWith(QStringLiteral("選択写真の元画像をコピー|")));
    EXPECT_EQ(prompt().shownTexts(), QStringList{QStringLiteral("コピーするファイルを選択してください。")});
    EXPECT_EQ(prompt().shown()[0].title, QStringLiteral("選択写真の元画像をコピー"));
    EXPECT_EQ(settings.FileCopyDescription, 0);

    // The second command shares the setting, so it shows no explanation, and it opens no chooser
    // because nothing is selected.
    send.mnuPicSend_Click();
    EXPECT_EQ(albumHost.explained.size(), 1);
    EXPECT_TRUE(albumHost.chooserCalls.isEmpty());
}

TEST_F(PictureSendTest, TheShownCommandWaitsForTheFullFrameViewAndTheSlideShowButTheSourceCommandDoesNot)
{
    openAndSelect(1, {0});
    // A nonzero slide value and then the full-frame view each make the Shown command return before
    // any host call.
    albumHost.slide = 11;
    send.mnuPicSend_Click();
    albumHost.slide = 0;
    albumHost.fullFrame = true;
    send.mnuPicSend_Click();
    EXPECT_TRUE(albumHost.calls.isEmpty());
    // The Source command still copies while the full-frame view is on.
    send.mnuFileSend_Click();
    EXPECT_EQ(outNames(), QStringList{QStringLiteral("IMG_0001.jpg")});
}

TEST_F(PictureSendTest, TheAlbumsOwnFolderAndALockedAlbumAreRefusedBeforeAnythingIsCopied)
{
    openAndSelect(1, {0});
    albumHost.chosenFolder = album.OpenAlbFolder;
    send.mnuPicSend_Click();
    EXPECT_EQ(prompt().shownTexts(),
              QStringList{QStringLiteral("コピー先のフォルダがコピー元の\r\nフォルダーと同じになっています。")});
    // The chooser opens at the album's folder. Its recorded call joins the start folder, a flag
    // and the caption.
    EXPECT_EQ(albumHost.chooserCalls[0], album.OpenAlbFolder + QStringLiteral("|1|") + sendFolderCaption());

    prompt().clear();
    albumHost.chosenFolder = target;
    lockedFolders << target;
    send.mnuPicSend_Click();
    EXPECT_EQ(
        prompt().shownTexts(),
        QStringList{QStringLiteral("コピー先のアルバムが編集不可に設定されて\r\nいますのでコピーができません。")});
    // Both refusals come before any copy or progress.
    EXPECT_TRUE(outNames().isEmpty());
    EXPECT_TRUE(albumHost.progress.isEmpty());
}

TEST_F(PictureSendTest, MoreThan300PicturesInAllAskFirstAndCancelCopiesNothing)
{
    openAndSelect(11, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // The 290 .gif files count as pictures and notes.txt does not, so the total is 290 + 11 = 301.
    for (int i = 0; i < 290; ++i)
        writeFile(out(QStringLiteral("x%1.gif").arg(i)), "GIF89a");
    writeFile(out(QStringLiteral("notes.txt")), "text");
    prompt().queueAnswer(MsgResult::Cancel);
    send.mnuPicSend_Click();
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_TRUE(prompt().shown()[0].text.contains(QStringLiteral("合計 301枚")));
    // The question defaults to its second button, and Cancel leaves the target without copies.
    EXPECT_EQ(prompt().shown()[0].defaultButton, 2);
    EXPECT_FALSE(QFileInfo::exists(out(QStringLiteral("IMG_0001.jpg"))));
}

TEST_F(PictureSendTest, AnExistingFileIsReplacedOnlyAfterYesAndAReadOnlyOneIsReported)
{
    openAndSelect(3, {0, 1, 2});
    // 1,234,567 bytes is what the question reports as 1,235 k.
    writeFile(out(QStringLiteral("IMG_0001.jpg")), QByteArray(1234567, 'x'));
    writeFile(out(QStringLiteral("IMG_0002.jpg")), "keep me");
    ASSERT_TRUE(setFileAttributes(out(QStringLiteral("IMG_0002.jpg")), Attr::ReadOnly).ok());
    writeFile(out(QStringLiteral("IMG_0003.jpg")), "old");
    // Answers are taken in order: No to replacing IMG_0001, OK to the read-only report for
    // IMG_0002, Yes to replacing IMG_0003.
    prompt().queueAnswer(MsgResult::No);
    prompt().queueAnswer(MsgResult::OK);
    prompt().queueAnswer(MsgResult::Yes);
    send.mnuFileSend_Click();

    ASSERT_EQ(prompt().shown().size(), 3);
    const ScriptedPrompt::Shown& ask = prompt().shown()[0];
    EXPECT_EQ(ask.title, QStringLiteral("オーバーライト確認"));
    EXPECT_EQ(ask.buttons, MsgButtons::YesNo);
    EXPECT_EQ(ask.defaultButton, 2);
    EXPECT_TRUE(ask.text.startsWith(QStringLiteral("選択されたフォルダには既に \"IMG_0001.jpg\" が存在します。")));
    EXPECT_TRUE(ask.text.contains(QStringLiteral("    サイズ : 1,235 k バイト")));
    EXPECT_EQ(prompt().shown()[1].text, sendReadOnlyText(QStringLiteral("IMG_0002.jpg")));
    // IMG_0001 keeps its old size, IMG_0002 keeps its content, and only IMG_0003 is replaced.
    EXPECT_EQ(readFile(out(QStringLiteral("IMG_0001.jpg"))).size(), 1234567);
    EXPECT_EQ(readFile(out(QStringLiteral("IMG_0002.jpg"))), QByteArray("keep me"));
    EXPECT_EQ(readFile(out(QStringLiteral("IMG_0003.jpg"))), readFile(albumFile(2)));
}

TEST_F(PictureSendTest, AMissingPictureInTheMiddleIsReportedAndTheOthersAreCopied)
{
    openAndSelect(3, {0, 1, 2});
    // Picture 2's file is gone, so copying it fails in the middle of the run.
    ASSERT_TRUE(QFile::remove(albumFile(1)));
    // A dot file is absent from outNames but counted below. Two copies plus this file make 3, so
    // no leftover temporary file exists.
    writeFile(out(QStringLiteral(".IMG_0003.jpg")), "dot file");
    send.mnuFileSend_Click();
    ASSERT_EQ(prompt().shown().size(), 1);
    EXPECT_EQ(prompt().shown()[0].text, QStringLiteral("\"IMG_0002.jpg\" のコピー中にエラーが発生しました。"));
    EXPECT_EQ(prompt().shown()[0].icon, MsgIcon::Critical);
    EXPECT_EQ(outNames(), (QStringList{QStringLiteral("IMG_0001.jpg"), QStringLiteral("IMG_0003.jpg")}));
    // No temporary file is left behind by the failed copy.
    EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST_F(PictureSendTest, AHiddenFileOfTheCopysNameIsNeverReplaced)
{
    openAndSelect(1, {0});
    writeFile(out(QStringLiteral("IMG_0001.jpg")), "hidden");
    // The file is hidden rather than read-only, and it gets a report instead of the overwrite
    // question.
    ASSERT_TRUE(setFileAttributes(out(QStringLiteral("IMG_0001.jpg")), Attr::Hidden).ok());
    send.mnuPicSend_Click();
    EXPECT_EQ(prompt().shownTexts(), QStringList{sendHiddenText(QStringLiteral("IMG_0001.jpg"))});
    EXPECT_EQ(readFile(out(QStringLiteral("IMG_0001.jpg"))), QByteArray("hidden"));
}
