// The resized album of the Album menu: a new album or an addition made of the selected
// pictures, reduced into a box.

#include "albumcommandfixture.h"

#include "app/foundation/albumfiles.h"
#include "app/mainwindow/fileops/ResizedAlbumCommand.h"
#include "app/mainwindow/fileops/resizedalbumrules.h"
#include "app/mainwindow/state/appfolders.h"
#include "control/base/albuminfofiles.h"
#include "platform/fs/attributes.h"

#include <QImage>

using namespace zv;
using namespace zv::test;

namespace {

// Builds on AlbumCommandTest with a target folder, Small, that the chooser returns.
class ResizedAlbumTest : public AlbumCommandTest
{
protected:
    void SetUp() override
    {
        AlbumCommandTest::SetUp();
        appFolders.DataFolder = dataFolder;
        target = base + QStringLiteral("/Small");
        QDir().mkpath(target);
        albumHost.chosenFolder = target;
    }

    // An album of pictures of the given sizes (name -> size), all of them selected.
    void openAlbumOf(const QList<QPair<QString, QSize>>& pictures)
    {
        // Pictures are generated at the given sizes, and the save format follows each name's
        // extension.
        const QString folder = base + QStringLiteral("/Trip");
        QDir().mkpath(folder);
        for (const auto& [name, size] : pictures) {
            QImage image(size, QImage::Format_RGB32);
            image.fill(QColor(40, 90, 160));
            ASSERT_TRUE(image.save(folder + QLatin1Char('/') + name));
        }
        // After opening, every picture is selected, and the host's and the prompt's records are
        // cleared, so only the command's own output remains.
        ASSERT_EQ(opening.OpenAlbum(folder, false, false, false), AlbumOpening::kOpened);
        for (int16_t i = 0; i < control.PicN(); ++i)
            control.setSelected(i, true);
        albumHost.calls.clear();
        prompt().clear();
    }
    // The size question answered with a box, confirmed.
    void answerBox(const QString& box)
    {
        // The input is consumed first, as the box answer ("64,48" or a single number), and Yes
        // then confirms it.
        prompt().queueInput(box);
        prompt().queueAnswer(MsgResult::Yes);
    }
    // Reads the target album's information from its files. A target the command has written reads
    // back as 1, the value resizeTargetKind treats as Append.
    int readTarget(orvi::AlbumInfo& info, orvi::PictureTable& pics) const
    {
        bool old = false;
        return orvi::OpenAlbumInfo(target, info, pics, old);
    }

    AppFolders appFolders;
    QString target;
    QStringList locked;
    // The command stores the last box text here (64,48 in the first album test).
    QString lastEntry;
    ResizedAlbumCommand resize{control,
                               album,
                               settings,
                               appFolders,
                               lastEntry,
                               albumHost,
                               [this](const QString& f) { return locked.contains(f); }};
};

} // namespace

TEST(ResizedAlbumRules, TheTargetsInformationVersionDecidesHowItIsUsed)
{
    // Versions 1 and 2 take additions, 3 to 6 are refused as old, and negative results make a new
    // album.
    EXPECT_EQ(resizeTargetKind(1), ResizeTargetKind::Append);
    EXPECT_EQ(resizeTargetKind(2), ResizeTargetKind::Append);
    for (int v : {3, 4, 5, 6})
        EXPECT_EQ(resizeTargetKind(v), ResizeTargetKind::OldVersion) << v;
    EXPECT_EQ(resizeTargetKind(-1), ResizeTargetKind::NewAlbum);
    EXPECT_EQ(resizeTargetKind(-2), ResizeTargetKind::NewAlbum);
    // Unlike sending, a resized album over 300 pictures is refused outright, not asked about.
    EXPECT_EQ(
        resizedAlbumOverLimit(290, 11),
        QStringLiteral("作成先のアルバムには写真が 290枚、\r\n作成予定の写真が 11枚で、\r\n合計 301枚になります。\r\n"
                       "写真枚数がこのプログラムで扱える 300枚を\r\n超えますのでコピーができません。"));
}

TEST_F(ResizedAlbumTest, AnEmptyFolderBecomesANewAlbumOfReducedAndCopiedPictures)
{
    // a.b.jpg is 300 × 200 and too large for the box. small.jpg (40 × 30) fits, and tall.jpg (300
    // × 400) is limited by its height.
    openAlbumOf({{QStringLiteral("a.b.jpg"), QSize(300, 200)},
                 {QStringLiteral("small.jpg"), QSize(40, 30)},
                 {QStringLiteral("tall.jpg"), QSize(300, 400)}});
    control.setTitle(1, QStringLiteral("小さい"));
    const double firstDate = control.TakeDate(0);
    answerBox(QStringLiteral("64,48"));
    // This No answers the last question, whether to open the new album.
    prompt().queueAnswer(MsgResult::No);
    resize.mnuAlbumResize_Click();

    orvi::AlbumInfo info;
    auto pics = std::make_unique<orvi::PictureTable>();
    ASSERT_EQ(readTarget(info, *pics), 1);
    ASSERT_EQ(info.PicN, 3);
    EXPECT_EQ(info.AlbTitle, QString());
    // The album's date comes from the first picture's take date.
    EXPECT_EQ(info.AlbDate, firstDate);
    EXPECT_EQ(info.IndexPicNo, 0);
    // The reduced copy drops everything after the first dot and adds the box: a.b.jpg becomes
    // a-64-48.jpg.
    EXPECT_EQ((*pics)[0].FileName, QStringLiteral("a-64-48.jpg"));
    // The scale is min(64 / 300, 48 / 200) = 0.2133, so 300 × 200 becomes 64 × 42.67, rounded to
    // 43.
    EXPECT_EQ(QSize((*pics)[0].PicWidth, (*pics)[0].PicHeight), QSize(64, 43));
    EXPECT_EQ(QImage(target + QStringLiteral("/a-64-48.jpg")).size(), QSize(64, 43));
    // A picture that already fits is copied byte for byte under its own name and keeps its title.
    EXPECT_EQ((*pics)[1].FileName, QStringLiteral("small.jpg"));
    EXPECT_EQ((*pics)[1].Title, QStringLiteral("小さい"));
    EXPECT_EQ(readFile(target + QStringLiteral("/small.jpg")), readFile(base + QStringLiteral("/Trip/small.jpg")));
    // The scale is min(64 / 300, 48 / 400) = 0.12, so 300 × 400 becomes 36 × 48.
    EXPECT_EQ(QSize((*pics)[2].PicWidth, (*pics)[2].PicHeight), QSize(36, 48));
    EXPECT_TRUE((*pics)[2].Selected);
    // TotalSize is the sum of the file sizes the table records.
    EXPECT_EQ(info.TotalSize, (*pics)[0].FileSize + (*pics)[1].FileSize + (*pics)[2].FileSize);
    // The new picture's thumbnail is written into sFolder, and that folder is hidden.
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/sFolder/a-64-48jpgsj.jpg")));
    EXPECT_TRUE(fileAttributes(target + QStringLiteral("/sFolder")) & Attr::Hidden);
    // No answered the last question: the open album stays; the tree shows the new folder.
    EXPECT_EQ(album.OpenAlbFolder, base + QStringLiteral("/Trip"));
    // The tree refreshes the target's parent, base.
    EXPECT_TRUE(albumHost.calls.contains(QStringLiteral("RefreshNode ") + base));
    EXPECT_EQ(albumHost.progress.first(), QStringLiteral("作成中: 0/3 1"));
    EXPECT_EQ(albumHost.progress.last(), QStringLiteral("作成中: 3/3 0"));
    // The box answer is kept for the next time the command runs.
    EXPECT_EQ(lastEntry, QStringLiteral("64,48"));
}

TEST_F(ResizedAlbumTest, PicturesAreAddedToAnAlbumOfTheCurrentVersionAndYesOpensIt)
{
    openAlbumOf({{QStringLiteral("p.jpg"), QSize(100, 100)}});
    answerBox(QStringLiteral("64,48"));
    prompt().queueAnswer(MsgResult::Yes);
    resize.mnuAlbumResize_Click();
    // Yes opened the new album in place of Trip, so Trip is reopened and reselected for the second
    // run.
    ASSERT_EQ(album.OpenAlbFolder, target);
    ASSERT_EQ(opening.OpenAlbum(base + QStringLiteral("/Trip"), false, false, false), AlbumOpening::kOpened);
    control.setSelected(0, true);
    prompt().clear();

    // The same picture again: its name is taken, so the clash check numbers it after OK.
    answerBox(QStringLiteral("64,48"));
    // The answer order is box, Yes, OK to the notice, OK to the renaming, then No.
    prompt().queueAnswer(MsgResult::OK); // the folder already holds files
    prompt().queueAnswer(MsgResult::OK); // the renaming
    prompt().queueAnswer(MsgResult::No);
    resize.mnuAlbumResize_Click();
    orvi::AlbumInfo info;
    auto pics = std::make_unique<orvi::PictureTable>();
    ASSERT_EQ(readTarget(info, *pics), 1);
    ASSERT_EQ(info.PicN, 2);
    EXPECT_EQ((*pics)[0].FileName, QStringLiteral("p-64-48.jpg"));
    // The clashing name gets [1] before its extension.
    EXPECT_EQ((*pics)[1].FileName, QStringLiteral("p-64-48[1].jpg"));
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/p-64-48[1].jpg")));
}

TEST_F(ResizedAlbumTest, AFolderWithFilesButNoInformationIsRefusedAfterTheQuestionAndASubFolderWithoutIt)
{
    openAlbumOf({{QStringLiteral("p.jpg"), QSize(100, 100)}});
    // The target holds a non-picture file and no album information.
    writeFile(target + QStringLiteral("/notes.txt"), "mine");
    answerBox(QStringLiteral("8"));
    prompt().queueAnswer(MsgResult::OK);
    resize.mnuAlbumResize_Click();
    // The four boxes are the input, the confirmation, the add question answered OK, and the
    // refusal.
    ASSERT_EQ(prompt().shown().size(), 4);
    EXPECT_EQ(prompt().shown()[2].text, resizedAlbumAddQuestion());
    EXPECT_EQ(prompt().shown()[3].text, resizedAlbumNotEmpty());

    prompt().clear();
    QFile::remove(target + QStringLiteral("/notes.txt"));
    // A bare subfolder is refused without the add question. No sFolder or progress appears, and
    // the command still ends by refreshing the views.
    QDir().mkpath(target + QStringLiteral("/Sub"));
    answerBox(QStringLiteral("8"));
    resize.mnuAlbumResize_Click();
    EXPECT_EQ(prompt().shown().size(), 3);
    EXPECT_EQ(prompt().shown().last().text, resizedAlbumNotEmpty());
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/sFolder")));
    EXPECT_TRUE(albumHost.progress.isEmpty());
    EXPECT_EQ(albumHost.calls.last(), QStringLiteral("RefreshViews(0)"));
}

TEST_F(ResizedAlbumTest, TheOwnFolderALockedAlbumAndAFullAlbumAreRefused)
{
    openAlbumOf({{QStringLiteral("p.jpg"), QSize(100, 100)}, {QStringLiteral("q.jpg"), QSize(10, 10)}});
    // Choosing the album's own folder gives the same-folder refusal, and a locked target gives the
    // locked refusal.
    albumHost.chosenFolder = album.OpenAlbFolder;
    answerBox(QStringLiteral("8"));
    resize.mnuAlbumResize_Click();
    EXPECT_EQ(prompt().shown().last().text, resizedAlbumSameFolder());

    albumHost.chosenFolder = target;
    locked << target;
    answerBox(QStringLiteral("8"));
    resize.mnuAlbumResize_Click();
    EXPECT_EQ(prompt().shown().last().text, resizedAlbumLocked());
    locked.clear();

    // An album of 299 pictures takes one more, not two.
    orvi::AlbumInfo full;
    // A saved album of 299 pictures plus 2 selected makes 301, over the limit.
    full.PicN = 299;
    auto pics = std::make_unique<orvi::PictureTable>();
    for (int i = 0; i < 299; ++i)
        (*pics)[size_t(i)].FileName = QStringLiteral("x%1.jpg").arg(i);
    ASSERT_TRUE(SaveAlbumInfo(target, full, *pics));
    answerBox(QStringLiteral("8"));
    resize.mnuAlbumResize_Click();
    EXPECT_EQ(prompt().shown().last().text, resizedAlbumOverLimit(299, 2));
}

TEST_F(ResizedAlbumTest, NothingSelectedIsToldAfterTheExplanationWhichATickSilences)
{
    openAlbumOf({{QStringLiteral("p.jpg"), QSize(100, 100)}});
    // With its only picture unselected, the album has nothing to resize. The explanation is shown
    // once, its tick is stored as 0, and then the nothing-selected message follows.
    control.setSelected(0, false);
    albumHost.explainTicks = true;
    resize.mnuAlbumResize_Click();
    EXPECT_EQ(albumHost.explained.size(), 1);
    EXPECT_EQ(settings.AlbumResizeDescription, 0);
    EXPECT_EQ(prompt().shownTexts(), QStringList{resizedAlbumNothingSelected()});

    // In the full-frame view the command makes no host call at all.
    albumHost.fullFrame = true;
    albumHost.calls.clear();
    resize.mnuAlbumResize_Click();
    EXPECT_TRUE(albumHost.calls.isEmpty());
}

TEST_F(ResizedAlbumTest, APictureThatCannotBeReadInTheMiddleEndsTheCommandWithTheTargetUnchanged)
{
    openAlbumOf({{QStringLiteral("a.jpg"), QSize(100, 100)},
                 {QStringLiteral("b.jpg"), QSize(100, 100)},
                 {QStringLiteral("c.jpg"), QSize(100, 100)}});
    // The second of three pictures is gone, so reading it fails partway through.
    ASSERT_TRUE(QFile::remove(base + QStringLiteral("/Trip/b.jpg")));
    answerBox(QStringLiteral("64,48"));
    resize.mnuAlbumResize_Click();
    EXPECT_EQ(prompt().shown().last().text, resizedAlbumFailure());
    // The target has no entries at all, hidden ones included, so nothing partial reaches it, and
    // progress still closes at 3/3.
    EXPECT_TRUE(QDir(target).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_EQ(albumHost.progress.last(), QStringLiteral("作成中: 3/3 0"));
    // The work folder keeps what was made before the failure.
    EXPECT_TRUE(QFileInfo::exists(resize.workFolder() + QStringLiteral("/a-64-48.jpg")));
    EXPECT_FALSE(albumHost.busyNow);
}

TEST_F(ResizedAlbumTest, TooLittleRoomLeavesTheTargetUnchanged)
{
    openAlbumOf({{QStringLiteral("a.jpg"), QSize(100, 100)}});
    // A small free space on the fake drive leads to the no-room refusal, with the target left
    // empty.
    drives.fake.setFreeSpace(50000);
    answerBox(QStringLiteral("64,48"));
    resize.mnuAlbumResize_Click();
    EXPECT_EQ(prompt().shown().last().text, resizedAlbumNoRoom());
    EXPECT_TRUE(QDir(target).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_EQ(albumHost.progress.last(), QStringLiteral("作成中: 1/1 0"));
}

TEST_F(ResizedAlbumTest, ACorrectedPictureArrivesAsItsCorrectedCopyWithoutProcessingValues)
{
    openAlbumOf({{QStringLiteral("a.jpg"), QSize(40, 30)}, {QStringLiteral("b.png"), QSize(120, 90)}});
    // Both turned a quarter: the small one's corrected copy (30 x 40) fits the box as it is.
    control.CompenSation(0, false, 9000, 0, 0, 0, 0, 0, 0, 0, false, 0);
    control.CompenSation(1, false, 9000, 0, 0, 0, 0, 0, 0, 0, false, 0);
    ASSERT_TRUE(control.PicModified(0));
    // The quarter turn swaps 40 × 30 to 30 × 40.
    ASSERT_EQ(QSize(control.PicWidth(0), control.PicHeight(0)), QSize(30, 40));
    answerBox(QStringLiteral("64,48"));
    prompt().queueAnswer(MsgResult::No);
    resize.mnuAlbumResize_Click();

    orvi::AlbumInfo info;
    auto pics = std::make_unique<orvi::PictureTable>();
    ASSERT_EQ(readTarget(info, *pics), 1);
    ASSERT_EQ(info.PicN, 2);
    const orvi::PictureInfo& small = (*pics)[0];
    EXPECT_EQ(small.FileName, QStringLiteral("a.jpg"));
    // The copy is stored already turned, so it carries no correction: PicModified is false and
    // RotAngle is 0.
    EXPECT_FALSE(small.PicModified);
    EXPECT_EQ(small.RotAngle, 0);
    EXPECT_EQ(QImage(target + QStringLiteral("/a.jpg")).size(), QSize(30, 40));
    const orvi::PictureInfo& big = (*pics)[1];
    // b.png turned is 90 × 120. The scale is min(64 / 90, 48 / 120) = 0.4, which gives 36 × 48,
    // saved as .jpg.
    EXPECT_EQ(big.FileName, QStringLiteral("b-64-48.jpg"));
    EXPECT_EQ(big.RotAngle, 0);
    EXPECT_EQ(QImage(target + QStringLiteral("/b-64-48.jpg")).size(), QSize(36, 48));
}
