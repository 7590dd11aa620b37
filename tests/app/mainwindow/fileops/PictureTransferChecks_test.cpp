/*
 * Tests the checks made before a picture move or copy. check() turns a set of TransferFacts into a
 * refusal whose title and text name the first rule broken, destinationNames() numbers source names
 * that clash with names already taken, renameQuestion() words the question asked before such
 * renaming, and gather() reads the facts from folders on disk. The tables show the order in which
 * check() applies its rules and which rules a copy or a new target skips. The gather tests feed
 * its results back into destinationNames() and check(), the path the facts take in use.
 */
#include "app/mainwindow/fileops/PictureTransferChecks.h"

#include "app/foundation/pathhelpers.h"
#include "control/album/ORVI.h"
#include "platform/drives/fakedriveservice.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>

namespace zv {
namespace {

// --- The refusals in their order ---

struct CheckCase
{
    const char* what;
    PictureOp op;
    // True when the target folder is the source folder.
    bool sameFolder;
    // Number of pictures to transfer, added to the target's count for the count rule.
    int count;
    // Changes the facts from the test's defaults; left empty when the defaults are enough.
    std::function<void(TransferFacts&)> facts;
    const char* title; // "" when the check passes
    // Expected start of the refusal text; only compared when the case is refused.
    const char* textStart;
};

// Builds n distinct names P0.jpg, P1.jpg and so on, used as a target's picture list of a given
// size.
QStringList pictures(int n)
{
    QStringList names;
    for (int i = 0; i < n; ++i)
        names.append(QStringLiteral("P%1.jpg").arg(i));
    return names;
}

class CheckTable : public ::testing::TestWithParam<CheckCase>
{
};

TEST_P(CheckTable, RefusesInOrder)
{
    const CheckCase& c = GetParam();
    TransferFacts f;
    // Every case starts from an existing target, so the target rules run unless a case clears
    // this.
    f.targetExists = true;
    if (c.facts)
        c.facts(f);
    const TransferRefusal r = PictureTransferChecks::check(c.op, c.sameFolder, c.count, f);
    EXPECT_EQ(r.title, QString::fromUtf8(c.title)) << c.what;
    // A refusal is expected exactly when the expected title is non-empty.
    EXPECT_EQ(r.refused(), *c.title != '\0') << c.what;
    if (r.refused())
        EXPECT_TRUE(r.text.startsWith(QString::fromUtf8(c.textStart))) << c.what << ": " << r.text.toStdString();
}

const auto M = PictureOp::Move;
const auto C = PictureOp::Copy;

// Each case sets the facts that break one rule, or a mix that must pass. In the count rule the
// target's pictures plus those transferred may reach 300 but not exceed it: 290 + 10 = 300 passes,
// 290 + 11 = 301 refuses, and the text quotes both counts and their sum.
INSTANTIATE_TEST_SUITE_P(Rules, CheckTable,
                         ::testing::Values(
                             CheckCase{"move into the source folder",
                                       M,
                                       true,
                                       1,
                                       {},
                                       "画像ファイル移動",
                                       "移動先が移動元と同一です"},
                             CheckCase{"copy into the source folder",
                                       C,
                                       true,
                                       1,
                                       {},
                                       "画像ファイルコピー",
                                       "コピー先がコピー元と同一です"},
                             CheckCase{"same folder comes before every other refusal", M, true, 1,
                                       [](TransferFacts& f) { f.sourceWritable = false; }, "画像ファイル移動",
                                       "移動先が"},
                             CheckCase{"move from a read-only source", M, false, 1,
                                       [](TransferFacts& f) { f.sourceWritable = false; }, "移動画像のフォルダ確認",
                                       "このドライブは書き換えできません。"},
                             CheckCase{"a copy makes no check of the source", C, false, 1,
                                       [](TransferFacts& f) {
                                           // A copy leaves the source untouched, so a read-only,
                                           // locked or no-information source must not refuse it.
                                           f.sourceWritable = false;
                                           f.sourceLocked = true;
                                           f.sourceNonStockOpen = true;
                                       },
                                       "", ""},
                             CheckCase{"move from an album kept without information", M, false, 1,
                                       [](TransferFacts& f) {
                                           f.sourceNonStockOpen = true;
                                           // With 300 pictures in the source folder the move is
                                           // refused.
                                           f.sourcePicNoInFolder = 300;
                                       },
                                       "移動画像のフォルダ確認",
                                       "現在このアルバムはアルバム情報を\r\n保存しないモード"},
                             CheckCase{"an album kept without information for its 301 pictures may give some away", M,
                                       false, 1,
                                       [](TransferFacts& f) {
                                           f.sourceNonStockOpen = true;
                                           // One more picture in the source folder than the case
                                           // above, and the move passes.
                                           f.sourcePicNoInFolder = 301;
                                       },
                                       "", ""},
                             CheckCase{"move from a locked album", M, false, 1,
                                       [](TransferFacts& f) { f.sourceLocked = true; }, "移動画像のフォルダ確認",
                                       "移動画像のフォルダが編集不可に\r\n設定されています。"},
                             CheckCase{"move, parent of the target not writable", M, false, 1,
                                       [](TransferFacts& f) { f.targetParentWritable = false; },
                                       "移動先ドライブ書き込みチェック", "移動先のドライブは書き込みできません。"},
                             CheckCase{"copy, parent of the target not writable", C, false, 1,
                                       [](TransferFacts& f) { f.targetParentWritable = false; },
                                       "コピー先ドライブ書き込みチェック", "コピー先のドライブは書き込みできません。"},
                             CheckCase{"a new target skips the drive, write, lock and count checks", M, false, 300,
                                       [](TransferFacts& f) {
                                           // With no target folder yet, the drive identity, write,
                                           // lock and count facts are ignored, though each would
                                           // refuse an existing target (10 + 300 = 310 pictures
                                           // would break the count rule).
                                           f.targetExists = false;
                                           f.targetDriveWithoutIdentity = true;
                                           f.targetWritable = false;
                                           f.targetLocked = true;
                                           f.targetPictureNames = pictures(10);
                                       },
                                       "", ""},
                             CheckCase{"move onto a drive without identity", M, false, 1,
                                       [](TransferFacts& f) { f.targetDriveWithoutIdentity = true; },
                                       "アルバム上消失の可能性チェック",
                                       "移動先のドライブは、アルバム情報を保存しない\r\n"},
                             CheckCase{"copy onto a drive without identity", C, false, 1,
                                       [](TransferFacts& f) { f.targetDriveWithoutIdentity = true; },
                                       "アルバム上消失の可能性チェック", "コピー先のドライブは、"},
                             CheckCase{"a full disk is left to the free-space check, not called read-only", M, false, 1,
                                       [](TransferFacts& f) {
                                           // With targetFull set, neither write rule refuses,
                                           // leaving the lack of space to the free-space check.
                                           f.targetParentWritable = false;
                                           f.targetWritable = false;
                                           f.targetFull = true;
                                       },
                                       "", ""},
                             CheckCase{"a full disk still meets the lock check", C, false, 1,
                                       [](TransferFacts& f) {
                                           // Being full does not hide a lock: the lock refusal
                                           // still comes.
                                           f.targetWritable = false;
                                           f.targetFull = true;
                                           f.targetLocked = true;
                                       },
                                       "コピー先のフォルダ確認", "コピー先のフォルダが編集不可に"},
                             CheckCase{"move into a read-only target", M, false, 1,
                                       [](TransferFacts& f) { f.targetWritable = false; }, "移動先のフォルダ確認",
                                       "このドライブは書き換えできません。"},
                             CheckCase{"copy into a locked target", C, false, 1,
                                       [](TransferFacts& f) { f.targetLocked = true; }, "コピー先のフォルダ確認",
                                       "コピー先のフォルダが編集不可に\r\n設定されています。"},
                             CheckCase{"move into a locked target", M,
                                       false, 1, [](TransferFacts& f) { f.targetLocked = true; },
                                       "移動先のフォルダ確認", "移動画像のフォルダが編集不可に"},
                             CheckCase{"an unreadable information file of the target", M,
                                       false, 1, [](TransferFacts& f) { f.targetInfoRead = -2; },
                                       "移動先のフォルダ確認", "移動先のアルバム情報を読み込めません"},
                             CheckCase{"290 pictures take 10 more", M,
                                       false, 10, [](TransferFacts& f) { f.targetPictureNames = pictures(290); }, "",
                                       ""},
                             CheckCase{"290 pictures refuse 11 more", M,
                                       false, 11, [](TransferFacts& f) { f.targetPictureNames = pictures(290); },
                                       "移動先の写真枚数確認",
                                       "移動先のアルバムには写真が 290枚、\r\n移動予定の写真が 11枚で、\r\n合計 "
                                       "301枚になります。\r\n"
                                       "写真枚数がこのプログラムで扱える 300枚を\r\n超えますので移動ができません。"},
                             CheckCase{"copy count text", C,
                                       false, 2, [](TransferFacts& f) { f.targetPictureNames = pictures(299); },
                                       "コピー先の写真枚数確認",
                                       "コピー先のアルバムには写真が 299枚、\r\nコピー予定の写真が 2枚で、"},
                             CheckCase{
                                 "information listing more pictures than the folder counts", C, false, 5,
                                 [](TransferFacts& f) {
                                     f.targetPictureNames = pictures(100);
                                     // Once the information file has been read (1), its count of
                                     // 298 is used rather than the 100 names in the folder: 298 +
                                     // 5 = 303 exceeds 300, and the text quotes 298.
                                     f.targetInfoRead = 1;
                                     f.targetInfoPicN = 298;
                                 },
                                 "コピー先の写真枚数確認", "コピー先のアルバムには写真が 298枚、"}));

// --- Names in the target ---

struct NamesCase
{
    const char* what;
    QStringList sources;
    // Names already in the target; clashes ignore case.
    QStringList taken;
    // Names the sources get in the target, in source order.
    QStringList expected;
    // Index of the first source that had to be renamed, or -1 when none was.
    int firstNumbered;
};

class NamesTable : public ::testing::TestWithParam<NamesCase>
{
};

TEST_P(NamesTable, NumbersClashes)
{
    const NamesCase& c = GetParam();
    const DestinationNames d = PictureTransferChecks::destinationNames(c.sources, c.taken);
    EXPECT_EQ(d.names, c.expected) << c.what;
    EXPECT_EQ(d.firstNumbered, c.firstNumbered) << c.what;
}

// A name clashing, ignoring case, with a taken name or with a name already given to an earlier
// source gets a bracketed number before the extension: a trailing [n] counts up from n+1, any
// other name gets [1] and upwards, and the first free number is taken. Brackets holding letters or
// nothing stay, with the number added after them. For {"A.JPG", "A[1].JPG"} against {"A.JPG"},
// A.JPG becomes A[1].JPG, which then takes A[1] from the second name, so it becomes A[2].JPG.
INSTANTIATE_TEST_SUITE_P(
    Rules, NamesTable,
    ::testing::Values(NamesCase{"no clash", {"A.JPG", "B.JPG"}, {"c.jpg"}, {"A.JPG", "B.JPG"}, -1},
                      NamesCase{"a clash ignoring case", {"A.JPG", "B.JPG"}, {"a.jpg"}, {"A[1].JPG", "B.JPG"}, 0},
                      NamesCase{"a number in brackets goes up", {"X[7].JPG"}, {"x[7].jpg"}, {"X[8].JPG"}, 0},
                      NamesCase{"letters in brackets stay", {"X[a].JPG"}, {"X[a].JPG"}, {"X[a][1].JPG"}, 0},
                      NamesCase{"the next free number", {"A.JPG"}, {"A.JPG", "A[1].JPG"}, {"A[2].JPG"}, 0},
                      NamesCase{"earlier names of the list are taken too",
                                {"A.JPG", "A[1].JPG"},
                                {"A.JPG", "A[1].JPG"},
                                {"A[2].JPG", "A[3].JPG"},
                                0},
                      NamesCase{"a name that only meets an earlier numbered name",
                                {"A.JPG", "A[1].JPG"},
                                {"A.JPG"},
                                {"A[1].JPG", "A[2].JPG"},
                                0},
                      NamesCase{"two source names differing in case", {"a.jpg", "A.JPG"}, {}, {"a.jpg", "A[1].JPG"}, 1},
                      NamesCase{
                          "first numbered is the first clash", {"B.JPG", "A.JPG"}, {"A.JPG"}, {"B.JPG", "A[1].JPG"}, 1},
                      NamesCase{"empty brackets are no number", {"A[].jpg"}, {"A[].jpg"}, {"A[][1].jpg"}, 0}));

// The question quotes the old and new names of the first renamed picture; move and copy differ in
// wording and in the half-width spaces before the first colon.
TEST(PictureTransferChecks, RenameQuestionsNameTheFirstNumberedPicture)
{
    const QString move = PictureTransferChecks::renameQuestion(PictureOp::Move, "A.JPG", "A[1].JPG");
    EXPECT_EQ(move, QStringLiteral("移動先に同名のファイルがありますので、名前を変更します。\r\n\r\n"
                                   "元のファイル名　　   : A.JPG\r\n\r\n変更後のファイル名 : A[1].JPG\r\n\r\n"
                                   "上記以外も同名のファイルは同様に変更します。\r\n\r\nよろしいですか？\r\n\r\n"
                                   "変更しない場合にはファイル移動は出来ません。"));
    const QString copy = PictureTransferChecks::renameQuestion(PictureOp::Copy, "A.JPG", "A[1].JPG");
    EXPECT_TRUE(copy.startsWith(QStringLiteral("コピー先に同名のファイルがありますので")));
    EXPECT_TRUE(copy.contains(QStringLiteral("元のファイル名　　 : A.JPG")));
    EXPECT_TRUE(copy.endsWith(QStringLiteral("変更しない場合にはファイルコピーは出来ません。")));
}

// --- Facts from the disk ---

class GatherFacts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        base = test::tempDir();
        QDir().mkpath(base + "/data");
        // The user folder and the stock limit are set before ReOpenStockInfo is called.
        control.SetCurrentUserFolder(base + "/data");
        control.setStockNMax(3000);
        control.ReOpenStockInfo();
        // The extensions that gather counts as pictures; b.txt in the test below is outside them.
        types.PicExt = QStringList{"jpg", "gif", "bmp", "png", "jpeg", "tif", "tiff"};
    }
    ScopedFakeDrives drives;
    orvi::ORVI control;
    PictureTypes types;
    QString base;
};

TEST_F(GatherFacts, CountsPlainPictureFilesAndKeepsOtherNamesTaken)
{
    const QString target = base + "/target";
    // A folder whose name looks like a picture.
    QDir().mkpath(target + "/sub.jpg");
    test::writeFile(target + "/a.jpg", test::tinyJpeg(8, 8));
    test::writeFile(target + "/b.txt", "x");
    // A hidden picture file, named with a leading dot.
    test::writeFile(target + "/.c.jpg", test::tinyJpeg(8, 8));
    QStringList locked;
    // The callback records every folder gather asks about and answers locked for each.
    const TransferFacts f = PictureTransferChecks::gather(PictureOp::Copy, control, base + "/src", target, types,
                                                          [&](const QString& folder) {
                                                              locked.append(folder);
                                                              return true;
                                                          });
    EXPECT_TRUE(f.targetExists);
    EXPECT_TRUE(f.targetWritable);
    EXPECT_TRUE(f.targetLocked);
    EXPECT_EQ(locked, QStringList{target}); // a copy asks nothing of the source
    // Only a.jpg counts: b.txt has no picture extension, while the hidden file and the folder are
    // kept apart as other taken names.
    EXPECT_EQ(f.targetPictureNames, QStringList{"a.jpg"});
    EXPECT_TRUE(f.targetOtherNames.contains(".c.jpg"));
    EXPECT_TRUE(f.targetOtherNames.contains("sub.jpg"));
    // Expected for this target, where nothing but these four entries was written.
    EXPECT_EQ(f.targetInfoRead, -1);
    // The hidden picture and the folder named like a picture are never written over.
    const DestinationNames d = PictureTransferChecks::destinationNames({".c.jpg", "sub.jpg", "a.jpg"},
                                                                       f.targetPictureNames + f.targetOtherNames);
    // Each source clashes with one entry of the combined list and gets [1].
    EXPECT_EQ(d.names, (QStringList{".c[1].jpg", "sub[1].jpg", "a[1].jpg"}));
}

TEST_F(GatherFacts, MissingTargetIsOnlyCheckedForItsParent)
{
    // The lock callback answers false, and neither the target nor its parent exists.
    const TransferFacts f = PictureTransferChecks::gather(PictureOp::Move, control, base, base + "/new/deeper", types,
                                                          [](const QString&) { return false; });
    EXPECT_FALSE(f.targetExists);
    EXPECT_FALSE(f.targetParentWritable); // base/new does not exist
    EXPECT_TRUE(f.sourceWritable);
    // With the target missing, check() reaches the parent write rule and refuses there.
    EXPECT_EQ(PictureTransferChecks::check(PictureOp::Move, false, 1, f).title,
              QStringLiteral("移動先ドライブ書き込みチェック"));
}

TEST_F(GatherFacts, UnidentifiableMediumIsRefused)
{
    const QString card = base + "/card";
    QDir().mkpath(card);
    // gather reports a drive registered with these values as without identity.
    drives.fake.addDrive(card, DriveType::Removable, 0, QString());
    QDir().mkpath(card + "/a");
    // No lock callback is given here.
    const TransferFacts f = PictureTransferChecks::gather(PictureOp::Copy, control, base, card + "/a", types, {});
    EXPECT_TRUE(f.targetDriveWithoutIdentity);
    // Registering the same card again with a different value makes it identifiable.
    drives.fake.addDrive(card, DriveType::Removable, 0x1234, QString());
    EXPECT_FALSE(PictureTransferChecks::gather(PictureOp::Copy, control, base, card + "/a", types, {})
                     .targetDriveWithoutIdentity);
}

} // namespace
} // namespace zv
