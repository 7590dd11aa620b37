// The reduction window's rules: sizes, quality, the name box, the checks of an execution
// (answered through the scripted prompt) and the copies it writes.

#include "app/picturetools/editing/shrinkrules.h"
#include "control/base/albuminfofiles.h"
#include "platform/imaging/imagingcomponent.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace zv {
namespace {

// Category 1 fits the picture into the box while keeping its shape, and enlarges small pictures
// too: 640x480 becomes 1024x768. A portrait 1200x1600 becomes 600 × 1200 / 1600 = 450 wide. For
// 3000x2000, 2000 × 800 / 3000 = 533.3 gives 533. Category 0 multiplies by the fraction: 1600 × 2
// / 3 = 1066.7 gives 1067.
TEST(ShrinkSizes, RatioAndBoxSizes)
{
    // The numerator may be fractional, as the {0.5, 1} row shows; that row halves the picture.
    const ShrinkFraction twoThirds{2, 3};
    const struct
    {
        int w, h, category;
        ShrinkFraction ratio;
        QSize box, expected;
    } cases[] = {
        {1600, 1200, 1, {}, {800, 600}, {800, 600}}, {1200, 1600, 1, {}, {800, 600}, {450, 600}},
        {3000, 2000, 1, {}, {800, 600}, {800, 533}}, {640, 480, 1, {}, {1024, 768}, {1024, 768}},
        {600, 450, 1, {}, {800, 600}, {800, 600}},   {1600, 1200, 0, twoThirds, {}, {1067, 800}},
        {1600, 1200, 0, {0.5, 1}, {}, {800, 600}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shrinkOutputSize(c.w, c.h, c.category, c.ratio, c.box), c.expected) << c.w << "x" << c.h;
}

TEST(ShrinkSizes, QualityFactorAndRatioTexts)
{
    const struct
    {
        double quality;
        int factor;
    } cases[] = {{100, 2}, {80, 53}, {50, 128}, {0, 255}};
    // The factor falls as the quality rises, from 255 at quality 0 to 2 at quality 100.
    for (const auto& c : cases)
        EXPECT_EQ(shrinkQualityFactor(c.quality), c.factor) << c.quality;
    // A ratio is either "n/d" or a plain decimal, and a plain decimal gets denominator 1. A word,
    // or a denominator that is not a number, gives no ratio.
    ASSERT_TRUE(parseShrinkRatio(QStringLiteral("3/8")));
    EXPECT_DOUBLE_EQ(parseShrinkRatio(QStringLiteral("3/8"))->numerator, 3);
    EXPECT_DOUBLE_EQ(parseShrinkRatio(QStringLiteral("0.5"))->denominator, 1);
    EXPECT_FALSE(parseShrinkRatio(QStringLiteral("half")));
    EXPECT_FALSE(parseShrinkRatio(QStringLiteral("1/x")));
}

TEST(ShrinkNames, LinesNumbersAndTypeChange)
{
    // The "number:" prefix is stripped from each line, and lines without one are kept whole. A
    // trailing CRLF leaves a final empty entry.
    EXPECT_EQ(shrinkNameLines(QStringLiteral("12:abc.jpg\r\nplain.jpg\r\n")),
              (QStringList{QStringLiteral("abc.jpg"), QStringLiteral("plain.jpg"), QString()}));
    // Renumbering counts from 1 whatever numbers were there, so 5 becomes 2, and gives a number to
    // a line that had none. It replaces every extension with the lower-cased type, so tiff becomes
    // bmp. Lines are joined with CRLF, with no trailing one.
    EXPECT_EQ(renumberedNames(QStringLiteral("1:IMG_0001_sr.jpg\r\n5:x.jpg\r\nsample.tiff"), QStringLiteral("BMP")),
              QStringLiteral("1:IMG_0001_sr.bmp\r\n2:x.bmp\r\n3:sample.bmp"));
    QStringList twelve;
    for (int i = 1; i <= 12; ++i)
        twelve << QStringLiteral("p%1.jpg").arg(i);
    // The confirmation lists only the first nine names. A list longer than nine gets a closing
    // line with the total, here 12; a list of exactly nine gets none.
    const QString confirm = shrinkConfirmText(twelve);
    EXPECT_TRUE(confirm.contains(QStringLiteral(" 9 : p9.jpg\r\n -------- 全部で 12 枚\r\n")));
    EXPECT_FALSE(confirm.contains(QStringLiteral("p10.jpg")));
    EXPECT_FALSE(shrinkConfirmText(twelve.mid(0, 9)).contains(QStringLiteral("全部で")));
    // Either slash, "." or "..", an empty name and a bare extension are all unfit. A further dot
    // inside the name is accepted.
    for (const char* bad : {"a/b.jpg", "a\\b.jpg", ".", "..", "", ".jpg"})
        EXPECT_TRUE(isUnfitFileName(QString::fromUtf8(bad))) << bad;
    EXPECT_FALSE(isUnfitFileName(QStringLiteral("a.b.jpg")));
}

// Each test starts with three tiny JPEGs in a fresh album folder, each with a matching PictureInfo
// record. That folder serves as the open album, the info folder and the save folder. The form asks
// for category 1 into an 80x60 box at quality 80, with one name line per picture. The scripted
// prompt is cleared, so no answers are queued and no texts are recorded.
class ShrinkRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        album = test::tempDir() + QStringLiteral("/album");
        QDir().mkpath(album);
        const struct
        {
            const char* name;
            int w, h;
        } pics[] = {{"A.jpg", 160, 120}, {"B.jpg", 120, 160}, {"C.jpg", 300, 200}};
        for (const auto& p : pics) {
            test::writeFile(album + QLatin1Char('/') + QString::fromUtf8(p.name), test::tinyJpeg(p.w, p.h));
            orvi::PictureInfo rec;
            rec.FileName = QString::fromUtf8(p.name);
            rec.FileType = QStringLiteral("jpg");
            rec.PicWidth = int16_t(p.w);
            rec.PicHeight = int16_t(p.h);
            input.SelPics << rec;
        }
        input.OpenAlbFolder = album;
        input.AlbumInfoFolder = album;
        input.PicExt = {QStringLiteral("jpg"), QStringLiteral("bmp")};
        form.category = 1;
        form.boxText = QStringLiteral("80,60");
        form.jpgQualityText = QStringLiteral("80");
        form.bmpBitsText = QStringLiteral("24");
        form.folderText = album;
        form.namesText = QStringLiteral("1:A_sr.jpg\n2:B_sr.jpg\n3:C_sr.jpg");
        test::prompt().clear();
    }
    // Reads the written file's dimensions back through ImagingComponent. The check is non-fatal,
    // so a missing file reports its name and the test goes on.
    QSize sizeOf(const QString& name)
    {
        ImagingComponent lead;
        EXPECT_TRUE(lead.fileInfo(album + QLatin1Char('/') + name).ok()) << qPrintable(name);
        return {lead.infoWidth(), lead.infoHeight()};
    }

    QString album;
    ShrinkInput input;
    ShrinkForm form;
};

TEST_F(ShrinkRun, ConfirmedCopiesFitTheBox)
{
    // A single OK answers the confirmation, the only prompt this form raises.
    test::prompt().queueAnswer(MsgResult::OK);
    ShrinkPlan plan;
    ASSERT_TRUE(CheckShrinkParameters(input, form, plan));
    EXPECT_EQ(
        test::prompt().shownTexts().last(),
        QStringLiteral("以下の縮小画像を作成します。\r\n\r\n 1 : A_sr.jpg\r\n 2 : B_sr.jpg\r\n 3 : C_sr.jpg\r\n\r\n"
                       "よろしいですか？"));
    // Quality 80 gives 53, as in the factor table above.
    EXPECT_EQ(plan.qualityFactor, 53);
    ASSERT_TRUE(MakeShrinkFiles(input, form, plan));
    // 160x120 fills the 80x60 box. 120x160 is limited by the height, so 120 × 60 / 160 = 45.
    // 300x200 is limited by the width, so 200 × 80 / 300 = 53.
    EXPECT_EQ(sizeOf(QStringLiteral("A_sr.jpg")), QSize(80, 60));
    EXPECT_EQ(sizeOf(QStringLiteral("B_sr.jpg")), QSize(45, 60));
    EXPECT_EQ(sizeOf(QStringLiteral("C_sr.jpg")), QSize(80, 53));
    // Nothing but the copies is left in the folder.
    EXPECT_EQ(QDir(album).entryList(QDir::Files).size(), 6);
}

// Choosing BMP makes the .png name in the first line be corrected first. That correction is its
// own prompt, so two OK answers are queued, in the order the prompts appear.
TEST_F(ShrinkRun, EightBitBmpCopies)
{
    form.fileType = 1;
    form.bmpBitsText = QStringLiteral("8");
    form.namesText = QStringLiteral("1:A_sr.png\n2:B_sr.bmp\n3:C_sr.bmp");
    test::prompt().queueAnswer(MsgResult::OK); // extension corrected
    test::prompt().queueAnswer(MsgResult::OK); // confirmation
    ShrinkPlan plan;
    ASSERT_TRUE(CheckShrinkParameters(input, form, plan));
    EXPECT_TRUE(test::prompt().shownTexts().first().startsWith(QStringLiteral("以下のファイルの拡張子を修正します。")));
    EXPECT_EQ(plan.names.first(), QStringLiteral("A_sr.bmp"));
    ASSERT_TRUE(MakeShrinkFiles(input, form, plan));
    const QByteArray bmp = test::readFile(album + QStringLiteral("/A_sr.bmp"));
    ASSERT_GT(bmp.size(), 30);
    // In a BMP file, the bits-per-pixel field of the info header starts at byte 28. The size check
    // first makes sure that byte exists.
    EXPECT_EQ(int(uchar(bmp[28])), 8);
}

// Each row copies the fixture's form, breaks one entry, and expects the check to fail with that
// row's message as the first text shown. Afterwards the folder still holds only the three sources,
// so no refused check writes a file.
TEST_F(ShrinkRun, RefusalsChangeNothing)
{
    const struct
    {
        const char* what;
        std::function<void(ShrinkForm&)> change;
        QString message;
    } cases[] = {
        {"quality", [](ShrinkForm& f) { f.jpgQualityText = QStringLiteral("101"); },
         QStringLiteral("画質が数値が範囲オーバーです")},
        {"quality text", [](ShrinkForm& f) { f.jpgQualityText = QStringLiteral("good"); },
         QStringLiteral("画質が数値ではありません")},
        {"box limit", [](ShrinkForm& f) { f.boxText = QStringLiteral("5001,100"); },
         QStringLiteral("出力画像の大きさが限界値(5000)を超えています。")},
        {"ratio limit",
         [](ShrinkForm& f) {
             // Category 0 switches to the ratio. Forty times the widest picture's 300 pixels is
             // 12000, past the 5000 limit.
             f.category = 0;
             f.ratioText = QStringLiteral("40/1");
         },
         QStringLiteral("出力画像の大きさが限界値(5000)を超えています。")},
        {"box zero", [](ShrinkForm& f) { f.boxText = QStringLiteral("0,0"); },
         QStringLiteral("出力画像サイズが不適当です")},
        {"folder", [](ShrinkForm& f) { f.folderText += QStringLiteral("/none"); },
         QStringLiteral("保存するフォルダが見つかりません")},
        {"lines", [](ShrinkForm& f) { f.namesText += QStringLiteral("\n"); },
         QStringLiteral("保存するファイルの数があっていません")},
        {"duplicate", [](ShrinkForm& f) { f.namesText = QStringLiteral("1:x.jpg\n2:X.jpg\n3:y.jpg"); },
         QStringLiteral("ファイル名\r\n\r\nX.jpg\r\n\r\nはファイル名として不適当です。")},
        {"outside", [](ShrinkForm& f) { f.namesText = QStringLiteral("1:../x.jpg\n2:a.jpg\n3:b.jpg"); },
         QStringLiteral("ファイル名\r\n\r\n../x.jpg\r\n\r\nはファイル名として不適当です。")},
    };
    // The prompt is cleared for each row, so value(0) is that row's first message. The "duplicate"
    // row shows that names are compared without case: X.jpg is refused after x.jpg. The "lines"
    // row adds a fourth name line for three pictures.
    for (const auto& c : cases) {
        test::prompt().clear();
        ShrinkForm f = form;
        c.change(f);
        ShrinkPlan plan;
        EXPECT_FALSE(CheckShrinkParameters(input, f, plan)) << c.what;
        EXPECT_EQ(test::prompt().shownTexts().value(0), c.message) << c.what;
    }
    EXPECT_EQ(QDir(album).entryList(QDir::Files).size(), 3);
}

TEST_F(ShrinkRun, FullAlbumIsRefusedAndOverwritesAreAsked)
{
    // Into the open album 298 + 3 pictures are too many.
    for (int i = 0; i < 295; ++i)
        QFile(album + QStringLiteral("/f%1.jpg").arg(i)).open(QIODevice::WriteOnly);
    // The open album now holds 295 empty files and 3 pictures, so 3 more copies would make 301,
    // above 300.
    ShrinkPlan plan;
    EXPECT_FALSE(CheckShrinkParameters(input, form, plan));
    EXPECT_EQ(test::prompt().shownTexts().value(0),
              QStringLiteral("画像枚数が制限枚数(300)を超えますので実行できません"));
    // Elsewhere the user is asked; an existing name asks before it is overwritten.
    test::prompt().clear();
    // With the open album elsewhere, the same count only raises a question. The first OK answers
    // it, and the Cancel refuses overwriting f1.jpg, which fails the check. The overwrite question
    // is therefore the second text shown.
    input.OpenAlbFolder = test::tempDir() + QStringLiteral("/other");
    form.namesText = QStringLiteral("1:f1.jpg\n2:x.jpg\n3:y.jpg");
    test::prompt().queueAnswer(MsgResult::OK);
    test::prompt().queueAnswer(MsgResult::Cancel);
    EXPECT_FALSE(CheckShrinkParameters(input, form, plan));
    EXPECT_TRUE(test::prompt().shownTexts().value(1).contains(QStringLiteral("f1.jpg\r\n\r\nが既に存在します。")))
        << qPrintable(test::prompt().shownTexts().join(QStringLiteral("|")));
}

// Many selected pictures take seconds: the window that asked keeps painting (its posted
// and timer events run) and sees the count of pictures done rise to the end.
TEST_F(ShrinkRun, TheWindowPaintsWhileTheCopiesAreMade)
{
    test::prompt().queueAnswer(MsgResult::OK);
    ShrinkPlan plan;
    ASSERT_TRUE(CheckShrinkParameters(input, form, plan));
    QList<double> done;
    int doneBeforeTimer = -1;
    // The timer is queued before the run. Once MakeShrinkFiles returns, no event loop runs, so
    // doneBeforeTimer leaves -1 only if the run itself processes pending events.
    QTimer::singleShot(0, [&] { doneBeforeTimer = int(done.size()); });
    ASSERT_TRUE(MakeShrinkFiles(input, form, plan, [&](double part) { done.append(part); }));
    EXPECT_GE(doneBeforeTimer, 0) << "the window's events waited for the end of the run";
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
    // value() on an empty list returns 0.0, so a run that never reported progress also fails here.
    // The last report must be exactly 1.0.
    EXPECT_EQ(done.value(done.size() - 1), 1.0);
    EXPECT_EQ(sizeOf(QStringLiteral("C_sr.jpg")), QSize(80, 53));
}

// A picture that cannot be read stops the run: the message names it with the reason, and
// the copies that were written (those before it at least) are the ones handed back.
TEST_F(ShrinkRun, AFailedPictureIsNamedAndTheCopiesWrittenAreHandedBack)
{
    test::prompt().queueAnswer(MsgResult::OK);
    ShrinkPlan plan;
    ASSERT_TRUE(CheckShrinkParameters(input, form, plan));
    // The source is spoiled after the checks pass, so only the run itself meets the unreadable
    // picture, at index 1.
    test::writeFile(album + QStringLiteral("/B.jpg"), "not a picture");
    ShrinkStop stop;
    ASSERT_FALSE(MakeShrinkFiles(input, form, plan, {}, &stop));
    EXPECT_EQ(stop.index, 1);
    EXPECT_EQ(stop.source, album + QStringLiteral("/B.jpg"));
    ASSERT_FALSE(stop.made.isEmpty());
    // stop.index and stop.made count from 0, while the message below counts from 1 ("2 枚目", the
    // second picture). Each name exists on disk exactly when its index is in stop.made.
    EXPECT_EQ(stop.made.first(), 0);
    EXPECT_FALSE(stop.made.contains(1));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(QFileInfo::exists(album + QLatin1Char('/') + plan.names[i]), stop.made.contains(i)) << i;
    EXPECT_EQ(QDir(album).entryList(QDir::Files).size(), 3 + stop.made.size()); // no temporaries
    // The second argument is the total number of selected pictures, which the message quotes next
    // to the number of copies made.
    EXPECT_EQ(ShrinkStopMessage(stop, 3),
              QStringLiteral("2 枚目の画像\r\n") + stop.source +
                  QStringLiteral("\r\nで縮小画像の作成を中止しました。\r\n\r\n画像ファイルを読み込めません。\r\n\r\n"
                                 "それまでに作成した %1 枚(全 3 枚中)は登録します。")
                      .arg(stop.made.size()));
}

} // namespace
} // namespace zv
