/*
 * Tests the exhibition site editor's rules and checks without opening a window. Album builds an
 * album record and picture table in memory. defaults() runs SetDefaultPdsSettings on that album,
 * and passing() adds a real root folder and top page so that CheckPdsParameters gets past its
 * folder checks. The remaining tests cover screen classes, parsing and limiting of typed numbers,
 * re-cutting pages after a picture-count change, dealing thumbnail counts, recognising an existing
 * site, and the parameter and picture-size checks. The checks are judged by what test::prompt()
 * recorded, cleared before each run, and any answers queued on it decide the questions those
 * checks ask.
 */
#include "app/foundation/madefiles/maderecord.h"
#include "app/web/exhibition/editor/vizaradologic.h"

#include "tests/support/madenotes.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>

#include <memory>

using namespace zv;

namespace {

// A test album held in memory: album only points at record and pics, so an Album is used where it
// was built, as a local of each test.
struct Album
{
    orvi::AlbumInfo record;
    std::unique_ptr<orvi::PictureTable> pics = std::make_unique<orvi::PictureTable>();
    PdsAlbum album;

    // Gives n pictures the names p1.jpg to pn.jpg and the type jpg; PicN is stored as int16_t, and
    // every other field keeps its default.
    explicit Album(int n)
    {
        record.PicN = int16_t(n);
        for (int i = 0; i < n; ++i) {
            (*pics)[size_t(i)].FileName = QStringLiteral("p%1.jpg").arg(i + 1);
            (*pics)[size_t(i)].FileType = QStringLiteral("jpg");
        }
        album.AlbumRecord = &record;
        album.AlbumPics = pics.get();
    }
};

// The settings SetDefaultPdsSettings makes for the album; for 20 pictures these are pages of 8, 8
// and 4 thumbnails.
std::unique_ptr<PdsRecords> defaults(const Album& a)
{
    auto r = std::make_unique<PdsRecords>();
    SetDefaultPdsSettings(*r, a.album);
    return r;
}

// The thumbnail count of each of the PageCount pages, in page order; perRow below does the same
// for thumbnails per row.
std::vector<int> counts(const PdsRecords& r)
{
    std::vector<int> v;
    for (int p = 0; p < r.PageCount; ++p)
        v.push_back(r.PdsPages[size_t(p)].ThumbCount);
    return v;
}

std::vector<int> perRow(const PdsRecords& r)
{
    std::vector<int> v;
    for (int p = 0; p < r.PageCount; ++p)
        v.push_back(r.PdsPages[size_t(p)].ThumbsPerRow);
    return v;
}

// Settings that pass every check: an existing root folder and top page.
std::unique_ptr<PdsRecords> passing(const Album& a)
{
    auto r = defaults(a);
    r->PdsInfo.RootFolder = test::tempDir() + QStringLiteral("/site");
    QDir().mkpath(r->PdsInfo.RootFolder);
    r->PdsInfo.TopLinkFile = test::tempDir() + QStringLiteral("/index.html");
    test::writeFile(r->PdsInfo.TopLinkFile, "<html></html>");
    return r;
}

} // namespace

// A screen needs both sides at or above 1280 x 960 for class F, or at or above 1024 x 768 for E,
// and is L otherwise: 1279 x 960 is E and 1023 x 768 is L.
TEST(VIZaradoRules, ScreenClassesTotalTextAndColumnWidths)
{
    struct Case
    {
        int w, h;
        const char* cls;
    };
    for (const Case& c : {Case{1280, 960, "F"}, Case{1920, 1080, "F"}, Case{1279, 960, "E"}, Case{1280, 959, "E"},
                          Case{1024, 768, "E"}, Case{1023, 768, "L"}, Case{1024, 767, "L"}})
        EXPECT_EQ(ScreenClassFor(c.w, c.h), QString::fromLatin1(c.cls)) << c.w << "x" << c.h;

    // Thousands are grouped with commas, so 1234567 reads 1,234,567.
    EXPECT_EQ(TotalSizeText(0), QStringLiteral("全ページ容量 : 0 バイト"));
    EXPECT_EQ(TotalSizeText(999), QStringLiteral("全ページ容量 : 999 バイト"));
    EXPECT_EQ(TotalSizeText(1234567), QStringLiteral("全ページ容量 : 1,234,567 バイト"));

    // The page column is 890 wide for totals up to 10485 and 1042 at 12000.
    EXPECT_EQ(PageColumnWidth(5000), 890);
    EXPECT_EQ(PageColumnWidth(10485), 890);
    EXPECT_EQ(PageColumnWidth(12000), 1042);
}

TEST(VIZaradoRules, TypedNumbersAreRoundedHalfToEvenThenLimited)
{
    struct Size
    {
        const char* typed;
        int stored;
    };
    for (const Size& c : {Size{"abc", 1}, Size{"0", 1}, Size{"3500", 3000}, Size{"12.5", 12}, Size{"13.5", 14},
                          Size{"450", 450}, Size{"", 1}, Size{"7e2", 700}})
        EXPECT_EQ(PictureSizeEntry(QString::fromLatin1(c.typed)), c.stored) << c.typed;

    // NumericValue accepts surrounding spaces and exponent form, and gives no value for trailing
    // letters or for inf.
    EXPECT_EQ(NumericValue(QStringLiteral("7e2")), 700.0);
    EXPECT_EQ(NumericValue(QStringLiteral(" -3.5 ")), -3.5);
    EXPECT_FALSE(NumericValue(QStringLiteral("12abc")));
    EXPECT_FALSE(NumericValue(QStringLiteral("inf")));

    struct Bulk
    {
        const char* answer;
        int low, high;
        std::optional<int> result;
    };
    // BulkNumberAnswer rounds half to even and then clamps to low..high; 16.5 with 2..16 rounds to
    // 16 and 0.4 with 0..12 rounds to 0. An empty or non-numeric answer gives nullopt.
    const Bulk cases[] = {
        {"5", 10, 200, 10},
        {"250", 10, 200, 200},
        {"12.5", 10, 200, 12},
        {"", 10, 200, std::nullopt},
        {"x", 10, 200, {}},
        {"2.5", 2, 16, 2},
        {"16.5", 2, 16, 16},
        {"-4", 0, 12, 0},
        {"0.4", 0, 12, 0},
        {"99", 0, 12, 12},
        // The picture sizes' column: 1 to 3000 mm.
        {"0", 1, 3000, 1},
        {"5000", 1, 3000, 3000},
        {"2.5", 1, 3000, 2},
        {"3.5", 1, 3000, 4},
    };
    for (const Bulk& c : cases)
        EXPECT_EQ(BulkNumberAnswer(QString::fromLatin1(c.answer), c.low, c.high), c.result) << c.answer;
}

// Cutting 20 pictures (8, 8, 4) to 10 keeps the first page and leaves 2 on a second. Growing back
// to 20 restores 8, 8, 4 at 4 per row.
TEST(VIZaradoRules, PictureCountChangesRecutThePages)
{
    Album a(20);
    auto r = defaults(a);
    ASSERT_EQ(counts(*r), (std::vector<int>{8, 8, 4}));
    CutPagesTo(*r, 10);
    EXPECT_EQ(r->PdsInfo.PicCount, 10);
    EXPECT_EQ(counts(*r), (std::vector<int>{8, 2}));

    // Index 12 lies beyond the 10 pictures kept, so this value is left over from before the cut.
    r->PdsPictures[12].PicSizeMm = 999; // a setting left from before the cut
    ASSERT_TRUE(GrowPagesTo(*r, a.album, 20));
    EXPECT_EQ(r->PdsInfo.PicCount, 20);
    EXPECT_EQ(counts(*r), (std::vector<int>{8, 8, 4}));
    EXPECT_EQ(perRow(*r), (std::vector<int>{4, 4, 4}));
    // The grow writes the regrown picture's setting afresh, so 320 replaces the 999 left behind.
    EXPECT_EQ(r->PdsPictures[12].PicSizeMm, 320);
    EXPECT_EQ(r->PdsPictures[19].FileName, QStringLiteral("p20.jpg"));

    // Not beyond the first movie.
    (*a.pics)[14].FileType = QStringLiteral("avi");
    // With picture 15 an avi, growing to 20 stops before it: 14 pictures on pages of 8 and 6.
    CutPagesTo(*r, 10);
    ASSERT_TRUE(GrowPagesTo(*r, a.album, 20));
    EXPECT_EQ(r->PdsInfo.PicCount, 14);
    EXPECT_EQ(counts(*r), (std::vector<int>{8, 6}));
}

// 30 pictures. Each case shows the counts and rows after one page's choice. Page 0 set to 16
// leaves 14 on a second page. Page 1 set to 2 keeps page 0's 8 and has 2 per row. Page 3 set to 16
// can hold only the 6 left.
TEST(VIZaradoRules, ThumbnailCountChoicesDealTheRest)
{
    Album a(30);
    struct Case
    {
        int page, value;
        std::vector<int> counts;
        std::vector<int> perRow;
    };
    const Case cases[] = {
        {0, 16, {16, 14}, {4, 4}},
        {1, 2, {8, 2, 16, 4}, {4, 2, 4, 4}},
        {3, 16, {8, 8, 8, 6}, {4, 4, 4, 4}},
        {1, 16, {8, 16, 6}, {4, 4, 4}},
    };
    for (const Case& c : cases) {
        auto r = defaults(a);
        ASSERT_TRUE(ChooseThumbCount(*r, c.page, c.value));
        EXPECT_EQ(counts(*r), c.counts) << c.page << " " << c.value;
        EXPECT_EQ(perRow(*r), c.perRow) << c.page << " " << c.value;
    }

    // 30 pictures at 7 each make four pages of 7 and one of 2.
    auto r = defaults(a);
    SetAllThumbCounts(*r, 7);
    EXPECT_EQ(counts(*r), (std::vector<int>{7, 7, 7, 7, 2}));
    EXPECT_EQ(perRow(*r), (std::vector<int>{4, 4, 4, 4, 1})); // the fifth page had none in a row

    // An album with no pictures still has one page, with 0 thumbnails and 1 per row.
    Album none(0);
    auto e = defaults(none);
    SetAllThumbCounts(*e, 8);
    EXPECT_EQ(counts(*e), (std::vector<int>{0}));
    EXPECT_EQ(perRow(*e), (std::vector<int>{1}));
}

// Files made before are there when a build recorded them; files of the builder's names
// that no build recorded are no site.
TEST(VIZaradoRules, ExistingSiteFilesAreTheFilesABuildRecorded)
{
    // Files with the builder's names count as a site only after RecordMadeFiles has recorded them.
    // An unrecorded file beside them changes nothing, and removing the recorded files makes the
    // answer false again.
    const QString root = test::tempDir() + QStringLiteral("/site");
    EXPECT_FALSE(HasExistingSiteFiles(root));
    test::writeFile(root + QStringLiteral("/imageLE/a.jpg"), "x");
    test::writeFile(root + QStringLiteral("/pic-1.html"), "x");
    EXPECT_FALSE(HasExistingSiteFiles(root));
    // The test requires an empty string back from the recording.
    ASSERT_EQ(RecordMadeFiles(WholeFolderScope(root), test::notesOfEverything(root)), QString());
    EXPECT_TRUE(HasExistingSiteFiles(root));
    test::writeFile(root + QStringLiteral("/notes.txt"), "mine");
    EXPECT_TRUE(HasExistingSiteFiles(root));
    QDir(root + QStringLiteral("/imageLE")).removeRecursively();
    QFile::remove(root + QStringLiteral("/pic-1.html"));
    QFile::remove(root + QStringLiteral("/notes.txt"));
    EXPECT_FALSE(HasExistingSiteFiles(root));
}

// Each case changes one setting of passing() settings. CheckPdsParameters must then return result
// and show at most that one box, titled パラメータチェック. An empty root is reported before a prefix that
// is also wrong. A zero reference size fails with no box at all.
TEST(VIZaradoChecks, SiteChecksStopAtTheFirstProblem)
{
    Album a(3);
    struct Case
    {
        const char* what;
        std::function<void(PdsRecords&)> change;
        bool result;
        QString message; // the text the first box holds; empty for none
    };
    const QString prefixMessage = QStringLiteral("ファイル名の先頭文字がホームページ用として不適当です。\r\n全角文字、"
                                                 "\"-\"以外の記号は使えません。\r\n変更してください。");
    const std::vector<Case> cases{
        {"defaults", [](PdsRecords&) {}, true, {}},
        {"letters, digits, periods and hyphens", [](PdsRecords& r) { r.PdsInfo.FilePrefix = "My.Album-2"; }, true, {}},
        {"empty root, however wrong the rest",
         [](PdsRecords& r) {
             r.PdsInfo.RootFolder.clear();
             r.PdsInfo.FilePrefix.clear();
         },
         false, QStringLiteral("HTMLファイルを保存するルートフォルダを指定してください。")},
        {"missing root", [](PdsRecords& r) { r.PdsInfo.RootFolder += "/gone"; }, false,
         QStringLiteral("指定のルートディレクトリが存在しません。")},
        {"underscore", [](PdsRecords& r) { r.PdsInfo.FilePrefix = "my.album_"; }, false, prefixMessage},
        {"empty prefix", [](PdsRecords& r) { r.PdsInfo.FilePrefix.clear(); }, false, prefixMessage},
        {"full-width", [](PdsRecords& r) { r.PdsInfo.FilePrefix = QStringLiteral("ａ"); }, false, prefixMessage},
        {"bad per-row count first",
         [](PdsRecords& r) {
             r.PdsPages[0].ThumbsPerRow = 0;
             r.PdsPages[0].ThumbCount = 0;
         },
         false, QStringLiteral("1 ページの一段のサムネール数が不適当です。\r\nデフォルト値に変更します。")},
        {"bad thumbnail count", [](PdsRecords& r) { r.PdsPages[0].ThumbCount = 4; }, false,
         QStringLiteral("1 ページのサムネール数が不適当です。\r\nデフォルト値に変更します。")},
        {"no-mat picture above the reference",
         [](PdsRecords& r) {
             r.PdsPictures[1].NoMat = 1;
             r.PdsPictures[1].PicSizeMm = 700;
         },
         false,
         QStringLiteral(
             "2 番目の絵が基準よりも大くなっています。\r\n(最大許容幅 : 650 mm)\r\n"
             "マットがある絵との大きさのバランスを取るために\r\n上記の値以上にはできないようになっています。")},
        {"zero reference size: no message", [](PdsRecords& r) { r.PdsInfo.ReferenceSize = 0; }, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = passing(a);
        c.change(*r);
        // Cleared so that shown holds only this run's boxes.
        test::prompt().clear();
        EXPECT_EQ(CheckPdsParameters(*r), c.result);
        const auto& shown = test::prompt().shown();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(shown.isEmpty());
        } else {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown[0].text, c.message);
            EXPECT_EQ(shown[0].title, QStringLiteral("パラメータチェック"));
        }
    }

    // A reset count stays; the next run reports the next problem.
    auto r = passing(a);
    r->PdsPages[0].ThumbsPerRow = 0;
    r->PdsPages[0].ThumbCount = 0;
    EXPECT_FALSE(CheckPdsParameters(*r));
    // The failed check writes the default 4 back into the per-row count but leaves the thumbnail
    // count at 0.
    EXPECT_EQ(r->PdsPages[0].ThumbsPerRow, 4);
    EXPECT_EQ(r->PdsPages[0].ThumbCount, 0);
    test::prompt().clear();
    EXPECT_FALSE(CheckPdsParameters(*r)); // 4 per row with 3 pictures is reported again
    EXPECT_TRUE(test::prompt().shownTexts().join(QString()).contains(QStringLiteral("一段")));
}

// A missing top page is a Yes/No question whose default is the second button; No fails the check
// and Yes passes it.
TEST(VIZaradoChecks, MissingTopPageAndFrameMixAreQuestions)
{
    Album a(2);
    auto r = passing(a);
    r->PdsInfo.TopLinkFile.clear();
    test::prompt().queueAnswer(MsgResult::No);
    EXPECT_FALSE(CheckPdsParameters(*r));
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(test::prompt().shown()[0].defaultButton, 2);
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::Yes);
    EXPECT_TRUE(CheckPdsParameters(*r));

    // Constant mode with a ready-made frame and an album-picture frame: asked once, last.
    r = passing(a);
    // A ready-made frame (FrameSizeMm) together with an album-picture frame under the defaults'
    // frame width mode is asked about after every other check. Cancel fails, OK passes, and
    // FrameWidthMode 1 asks nothing.
    r->PdsPictures[1].FramePicNo = 1;
    r->PdsPictures[1].FrameSizeMm = 500;
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::Cancel);
    EXPECT_FALSE(CheckPdsParameters(*r));
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_TRUE(test::prompt().shown()[0].text.startsWith(QStringLiteral("既製の額縁幅が")));
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::OK);
    EXPECT_TRUE(CheckPdsParameters(*r));
    r->PdsInfo.FrameWidthMode = 1;
    test::prompt().clear();
    EXPECT_TRUE(CheckPdsParameters(*r));
    EXPECT_TRUE(test::prompt().shown().isEmpty());

    // An album with no pictures passes.
    Album none(0);
    auto e = passing(none);
    test::prompt().clear();
    EXPECT_TRUE(CheckPdsParameters(*e));
}

// CheckPictureSizes on picture 0 returns true exactly when no box is shown. The case names give
// the mode and sizes. The 420 mm picture fits with a proportional frame width but needs a frame
// width of at most 15 when constant.
TEST(VIZaradoChecks, PictureSizesOfEachFrameKind)
{
    Album a(1);
    struct Case
    {
        const char* what;
        std::function<void(PdsPictureSetting&, PdsSettings&)> change;
        QString longMessage; // empty: passes
    };
    const QString matHead =
        QStringLiteral("1 番目の絵が額縁よりも大くなっています。\r\n(額縁幅、マットの傾斜部分の幅考慮)");
    const QString tail = QStringLiteral(
        "\r\nマットがある絵との大きさのバランスを取るために\r\n上記の値以上にはできないようになっています。");
    const std::vector<Case> cases{
        {"420 mm, proportional", [](auto& p, auto& s) { p.PicSizeMm = 420, s.FrameWidthMode = 1; }, {}},
        {"420 mm, constant", [](auto& p, auto&) { p.PicSizeMm = 420; },
         matHead + QStringLiteral("\r\n額縁幅の最大許容値は 15です。")},
        {"440 mm, proportional", [](auto& p, auto& s) { p.PicSizeMm = 440, s.FrameWidthMode = 1; },
         matHead + QStringLiteral("\r\n額縁幅の最大許容値は 4です。")},
        {"no mat, 700 mm",
         [](auto& p, auto&) {
             p.NoMat = 1;
             p.PicSizeMm = 700;
         },
         QStringLiteral("1 番目の絵が基準よりも大くなっています。\r\n(最大許容幅 : 650 mm)\r\n"
                        "(逆にこの絵を表示するには : 700 mm の標準サイズにする必要がある)") +
             tail},
        {"no mat, 620 mm with a 17 mm edge",
         [](auto& p, auto&) {
             // With a 17 mm edge each side, 620 + 34 = 654 mm, which is 4 mm over the 650 mm
             // reference.
             p.NoMat = 1;
             p.PicSizeMm = 620;
         },
         QStringLiteral(
             "1 番目の絵が基準よりも大くなっています。\r\n絵の幅 + 額縁幅x2 の最大値 が標準幅以下の必要があります。\r\n"
             "この場合 4 mm 超えています。") +
             tail},
        {"album frame 445 mm",
         [](auto& p, auto&) {
             // A 445 mm album frame around a 440 mm picture is refused; 446 mm passes.
             p.FramePicNo = 1;
             p.FrameSizeMm = 445;
             p.PicSizeMm = 440;
         },
         QStringLiteral("1 番目の額縁が絵よりも大きくなっています。\r\n(額縁幅は考慮されていません。\r\n"
                        "更に額縁幅だけ小さい絵にするか、\r\n逆に額縁サイズを大きくしてください。\r\n"
                        "それで標準サイズを超える場合には\r\n標準サイズを修正してください。)")},
        {"album frame 446 mm",
         [](auto& p, auto&) {
             p.FramePicNo = 1;
             p.FrameSizeMm = 446;
             p.PicSizeMm = 440;
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = defaults(a);
        c.change(r->PdsPictures[0], r->PdsInfo);
        test::prompt().clear();
        EXPECT_EQ(CheckPictureSizes(*r, 0), c.longMessage.isEmpty());
        if (c.longMessage.isEmpty()) {
            EXPECT_TRUE(test::prompt().shown().isEmpty());
        } else {
            ASSERT_EQ(test::prompt().shown().size(), 1);
            EXPECT_EQ(test::prompt().shown()[0].text, c.longMessage);
        }
    }
}

// Positions are in twips. The box goes right of the cell: x = 1000 + 3000 + 90 + 890 = 4980, and y
// = 2000 + 1260 = 3260.
TEST(VIZaradoRules, BulkInputBoxOpensBesideTheColumnWithinTheWorkArea)
{
    BulkBoxPlace p;
    p.gridLeft = 3000;
    p.gridTop = 2000;
    p.cellLeft = 1000;
    p.cellTop = 1260;
    p.cellWidth = 890;
    p.cellHeight = 900;
    p.workRight = 19200;
    p.workBottom = 15360;
    EXPECT_EQ(BulkInputPosition(p), QPoint(1000 + 3090 + 890, 3260)); // right of the cell

    BulkBoxPlace right = p;
    right.cellLeft = 12000; // a box 6225 twips wide would pass the right edge
    // From 15980 the box would pass workRight 19200, so it opens left of the cell at 8745.
    EXPECT_EQ(BulkInputPosition(right), QPoint(12000 + 3090 - 890 - 6345 + 890, 3260));

    BulkBoxPlace low = p;
    low.gridTop = 12100; // less than 2100 twips below
    // 13360 is 2000 twips above workBottom 15360, under 2100, so the box is lifted to 13360 - 900
    // - 1650 = 10810.
    EXPECT_EQ(BulkInputPosition(low), QPoint(4980, 13360 - 900 - 1650));

    BulkBoxPlace edge = p; // the picture tables near the screen's right edge
    edge.screenWidth = 5000;
    // With screenWidth 5000 the x becomes 2400.
    EXPECT_EQ(BulkInputPosition(edge).x(), 1000 + 510 + 890);
}
